/*
 * Checks how texts travel from a language file through the localizer to the labels on screen. The
 * localizer parses the file into a key store, and a text component reads its label's content as a
 * key, registers with the localizer and gets the translation put in its place. The fixture points
 * the asset path at a private folder, so a test writes its language file before it first touches
 * the localizer. The localizer, the scenes, the routines and the clock are shared state and are
 * reset around each test. The last tests cover the plain label wrapper and the font swappers,
 * which work on the same labels without translation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "data/LocalizationKeys.h"
#include "data/WzChangeFont.h"
#include "data/WzChangeRichFont.h"
#include "data/WzLocalizerText.h"
#include "data/WzText.h"
#include "data/theLocalizer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/FileSystem.h"
#include "platform/ui/RichText.h"

namespace {

// A label of either kind, standing in for the UI toolkit's text components.
class TestLabel final : public Component, public TextTarget {
public:
    // Public fields let the tests read what was written to the label directly, without going
    // through the component under test.
    explicit TestLabel(TextKind kind, std::string text = {}) : m_kind(kind), m_text(std::move(text)) { }

    TextKind GetTextKind() const override { return m_kind; }
    std::string GetTargetText() const override { return m_text; }
    void SetTargetText(std::string_view text) override { m_text = text; }
    Color GetTargetColor() const override { return m_color; }
    void SetTargetColor(Color color) override { m_color = color; }
    void SetTargetFont(const std::shared_ptr<Font>& font) override { m_font = font; }

    TextKind m_kind;
    std::string m_text;
    Color m_color { 0, 0, 0, 1 };
    std::shared_ptr<Font> m_font;
};

// Gives each test a new localizer by resetting the scenes, and a private asset folder for its
// language files.
class LocalizerTest : public testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        // The choice of key store is static and outlives the localizer object, so it is set back
        // both before and after each test.
        theLocalizer::SetUseDictionary(true);
        m_savedAssets = FileSystem::AssetPath();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path() / ("localizer-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Text" / "Eng");
    }
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        theLocalizer::SetUseDictionary(true);
        // Restored before the folder is removed, so the asset path does not keep pointing at a
        // directory that is gone.
        FileSystem::SetAssetPath(m_savedAssets);
        std::filesystem::remove_all(m_folder);
    }
    // Serves the language file (and any other resource) from a private asset folder.
    void UseLanguageFile(const std::string& text, const std::string& resource = "Text/Eng/Menu")
    {
        // The resource name has no extension, as in the localizer's own calls; ".txt" is added
        // here for the file on disk.
        ASSERT_TRUE(FileSystem::WriteAll((m_folder / (resource + ".txt")).string(), text));
        FileSystem::SetAssetPath(m_folder.string());
    }
    GameObject* LabelObject(std::string name, std::optional<std::string> basic, std::optional<std::string> rich)
    {
        // An empty optional leaves that kind of label out, while an empty string would still
        // create one. Labels are added before the object is returned, so a text component added by
        // the caller finds them at once.
        GameObject* object = GameObject::Create(std::move(name));
        if (basic) {
            object->AddComponent<TestLabel>(TextKind::Basic, *basic);
        }
        if (rich) {
            object->AddComponent<TestLabel>(TextKind::Rich, *rich);
        }
        return object;
    }
    // Both kinds share one component class, so the labels are told apart by their kind. The result
    // is null when the object has none of that kind.
    TestLabel* Label(GameObject* object, TextKind kind)
    {
        std::vector<TestLabel*> labels;
        object->GetComponents(labels);
        for (TestLabel* label : labels) {
            if (label->m_kind == kind) {
                return label;
            }
        }
        return nullptr;
    }

    Application m_app;
    std::filesystem::path m_folder;
    std::string m_savedAssets;
};

// An unknown key gives an empty text without any error, so a key missing from the packaged file
// would show up as a blank label. This test collects the keys from the sources and asks for each
// one.
TEST_F(LocalizerTest, PackagedLanguageFileHoldsEveryKeyTheCodeAsksFor)
{
    FileSystem::SetAssetPath(FRANDLE_TEST_ASSET_DIR);
    theLocalizer& localizer = theLocalizer::I();
    // Keys that reach GetText through a constant or a variable are not found by the source scan,
    // so the known lists are put in by hand. The set drops duplicates.
    std::set<std::string> keys(LocalizationKeys::MB_TEXT.begin(), LocalizationKeys::MB_TEXT.end());
    keys.insert(LocalizationKeys::MENU_PP_REDEEM_NEEDED_DESC_TEXT);

    // Every literal key handed to the localiser anywhere in the code must be in the file too.
    const std::regex lookup(R"re(theLocalizer\s*::\s*I\s*\(\s*\)\s*\.\s*GetText\s*\(\s*"([^"]+)")re");
    for (const char* folder : { "core", "cash", "cash_sdk", "ads", "framework", "crosspromo", "ui", "services", "app", "data" }) {
        std::filesystem::path root = std::filesystem::path(FRANDLE_SOURCE_DIR) / folder;
        // A folder that does not exist is skipped, because iterating over it would throw.
        if (!std::filesystem::exists(root)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            // Kept in a named variable because the regex iterators point into it while they run.
            std::string text = FileSystem::ReadAll(entry.path().string()).value_or("");
            for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it) {
                // Group 1 is the key between the quotes.
                keys.insert((*it)[1].str());
            }
        }
    }
    for (const std::string& key : keys) {
        EXPECT_FALSE(localizer.GetText(key).empty()) << key << " is missing from Text/Eng/Menu";
    }
    EXPECT_EQ(localizer.GetText("MB_WATCH"), "WATCH");
    const std::string redeem = localizer.GetText(LocalizationKeys::MENU_PP_REDEEM_NEEDED_DESC_TEXT);
    EXPECT_NE(redeem.find("{0}"), std::string::npos) << redeem;
    EXPECT_NE(redeem.find('\n'), std::string::npos) << "the backslash-n of the file is a line break";
    EXPECT_EQ(localizer.GetText("NOT_A_KEY"), "");
}

// The rules for single lines: a later duplicate replaces the earlier text, a key without a text
// gives an empty one, an unquoted text ends at the first space, nested blocks are not read, and
// keys are case-sensitive.
TEST_F(LocalizerTest, LanguageFileRules)
{
    // The doubled backslash puts the two characters backslash and n into the file; turning them
    // into a line break is the localizer's work.
    UseLanguageFile("Menu\n{\n"
                    "TWO_LINES \"first\\nsecond\"\n"
                    "DUP \"old\"\n"
                    "NO_TEXT\n"
                    "BARE word other\n"
                    "Inner\n{\nHIDDEN \"x\"\n}\n"
                    "DUP \"new\"\n"
                    "}\n");
    theLocalizer& localizer = theLocalizer::I();
    EXPECT_EQ(localizer.GetText("TWO_LINES"), "first\nsecond");
    EXPECT_EQ(localizer.GetText("DUP"), "new");
    EXPECT_EQ(localizer.GetText("NO_TEXT"), "");
    EXPECT_EQ(localizer.GetText("BARE"), "word");
    EXPECT_EQ(localizer.GetText("HIDDEN"), "");
    EXPECT_EQ(localizer.GetText("dup"), "");
    // The two DUP lines share one entry, so they add one to the count and not two.
    EXPECT_EQ(localizer.m_dTags.size(), 4u);
}

// With true, Add collects the lines in a temporary list and leaves the store alone; with false it
// stores them over existing keys. The answer is false for an empty block, an unreadable text and a
// missing file alike.
TEST_F(LocalizerTest, AddReportsWhetherTheFileGaveLines)
{
    UseLanguageFile("Menu\n{\nA \"a\"\n}\n");
    UseLanguageFile("Extra\n{\nB \"b\\nc\"\nA \"replaced\"\n}\n", "Text/Eng/Extra");
    UseLanguageFile("Empty\n{\n}\n", "Text/Eng/Empty");
    UseLanguageFile("# not a tag file\n", "Text/Eng/Broken");
    theLocalizer& localizer = theLocalizer::I();

    EXPECT_TRUE(localizer.Add("Text/Eng/Extra", true));
    // Collected texts keep the backslash-n as written. The conversion to a line break shows in the
    // stored text further down.
    EXPECT_EQ(localizer.m_tempList, (std::vector<LocalizerTemp> { { "B", "b\\nc" }, { "A", "replaced" } }));
    EXPECT_EQ(localizer.GetText("A"), "a") << "collected texts are not stored";
    EXPECT_TRUE(localizer.Add("Text/Eng/Extra", false));
    EXPECT_EQ(localizer.GetText("A"), "replaced");
    EXPECT_EQ(localizer.GetText("B"), "b\nc");
    EXPECT_FALSE(localizer.Add("Text/Eng/Empty", false));
    EXPECT_FALSE(localizer.Add("Text/Eng/Broken", false));
    EXPECT_FALSE(localizer.Add("Text/Eng/Missing", false));
    EXPECT_EQ(localizer.m_dTags.size(), 2u);
}

// The static switch decides which store GetText reads and AddText writes. A text put into one is
// not visible through the other, and both keep their content when the switch changes.
TEST_F(LocalizerTest, TheTwoKeyStoresAreSeparate)
{
    UseLanguageFile("Menu\n{\nA \"from file\"\n}\n");
    theLocalizer& localizer = theLocalizer::I();
    theLocalizer::SetUseDictionary(false);
    EXPECT_FALSE(theLocalizer::UseDictionary());
    // The file's texts went into the dictionary, since the localizer was created while that was
    // selected.
    EXPECT_EQ(localizer.GetText("A"), "");
    localizer.AddText("A", "hashed");
    EXPECT_EQ(localizer.GetText("A"), "hashed");
    theLocalizer::SetUseDictionary(true);
    EXPECT_EQ(localizer.GetText("A"), "from file");
    EXPECT_EQ(localizer.m_hTags.at("A"), "hashed");
}

TEST_F(LocalizerTest, OneInstanceThatSurvivesSceneLoads)
{
    UseLanguageFile("Menu\n{\nA \"a\"\n}\n");
    theLocalizer& first = theLocalizer::Initialize();
    EXPECT_EQ(&theLocalizer::Initialize(), &first);
    EXPECT_EQ(&theLocalizer::I(), &first);
    EXPECT_EQ(first.GetGameObject().GetName(), "theLocalizer");
    EXPECT_EQ(first.GetGameObject().GetScene(), &SceneManager::PersistentScene());

    // A second localizer removes its whole object within a frame, and the first stays the one that
    // I() returns. Without that, registered texts could be split between two instances.
    GameObject* second = GameObject::Create("AnotherLocalizer");
    second->AddComponent<theLocalizer>();
    m_app.Step(1.f / 60);
    EXPECT_EQ(GameObject::Find("AnotherLocalizer"), nullptr);
    EXPECT_EQ(&theLocalizer::I(), &first);
    EXPECT_EQ(SceneManager::FindObjectsOfType<theLocalizer>().size(), 1u);
}

TEST_F(LocalizerTest, MissingLanguageFileLeavesEverythingEmpty)
{
    FileSystem::SetAssetPath(m_folder.string());
    theLocalizer& localizer = theLocalizer::I();
    EXPECT_TRUE(localizer.m_dTags.empty());
    EXPECT_EQ(localizer.GetText("MB_YES"), "");
    // With no file, the label is emptied rather than left showing its raw key.
    GameObject* object = LabelObject("Caption", "MB_YES", std::nullopt);
    object->AddComponent<WzLocalizerText>();
    EXPECT_EQ(Label(object, TextKind::Basic)->m_text, "");
}

// The swap happens inside AddComponent, so the label must already exist and hold its key by then.
// The component remembers the key as its tag, since the label no longer shows it.
TEST_F(LocalizerTest, LocalizedTextSwapsItsKeyAtCreation)
{
    UseLanguageFile("Menu\n{\nMB_YES \"YES\"\nMB_NO \"NO\"\n}\n");
    GameObject* basicOnly = LabelObject("Yes", "MB_YES", std::nullopt);
    auto* yes = basicOnly->AddComponent<WzLocalizerText>();
    EXPECT_EQ(Label(basicOnly, TextKind::Basic)->m_text, "YES");
    EXPECT_EQ(yes->GetTag(), "MB_YES");
    EXPECT_EQ(yes->GetText(), std::optional<std::string>("YES"));

    GameObject* richOnly = LabelObject("No", std::nullopt, "MB_NO");
    richOnly->AddComponent<WzLocalizerText>();
    EXPECT_EQ(Label(richOnly, TextKind::Rich)->m_text, "NO");

    GameObject* unknown = LabelObject("Unknown", "NOT_IN_FILE", std::nullopt);
    auto* missing = unknown->AddComponent<WzLocalizerText>();
    EXPECT_EQ(Label(unknown, TextKind::Basic)->m_text, "");
    // An empty text and no text differ here: the label exists and is blank, so the result holds an
    // empty string.
    EXPECT_EQ(missing->GetText(), std::optional<std::string>(""));
}

// When both kinds sit on one object, text and colour go to the basic label, and the rich one keeps
// its key and its colour untouched.
TEST_F(LocalizerTest, BasicTextTakesPrecedenceOverRichText)
{
    UseLanguageFile("Menu\n{\nMB_YES \"YES\"\nMB_NO \"NO\"\n}\n");
    GameObject* both = LabelObject("Both", "MB_YES", "MB_NO");
    auto* text = both->AddComponent<WzLocalizerText>();
    EXPECT_EQ(Label(both, TextKind::Basic)->m_text, "YES");
    EXPECT_EQ(Label(both, TextKind::Rich)->m_text, "MB_NO");
    text->SetColor({ 1, 0, 0, 1 });
    EXPECT_EQ(Label(both, TextKind::Basic)->m_color, (Color { 1, 0, 0, 1 }));
    EXPECT_EQ(Label(both, TextKind::Rich)->m_color, (Color { 0, 0, 0, 1 }));
    EXPECT_EQ(text->GetColor(), (Color { 1, 0, 0, 1 }));
}

// Registering is what translates a text, so doing it again must not overwrite what a screen has
// set since. UpdateText is the explicit way back and translates from the remembered key.
TEST_F(LocalizerTest, RegisteringTwiceLeavesTheTextAlone)
{
    UseLanguageFile("Menu\n{\nMB_OK \"OK\"\n}\n");
    GameObject* object = LabelObject("Ok", "MB_OK", std::nullopt);
    auto* text = object->AddComponent<WzLocalizerText>();
    text->SetText("changed by a screen");
    theLocalizer::I().Register(text);
    EXPECT_EQ(Label(object, TextKind::Basic)->m_text, "changed by a screen");
    EXPECT_EQ(theLocalizer::I().m_localizeTexts.size(), 1u);
    text->UpdateText();
    EXPECT_EQ(Label(object, TextKind::Basic)->m_text, "OK");
    // A destroyed text drops out of the list at the next registration.
    GameObject::DestroyImmediate(object);
    GameObject* other = LabelObject("Other", "MB_OK", std::nullopt);
    other->AddComponent<WzLocalizerText>();
    // The count stays at one because the destroyed entry was dropped as the new one came in; a
    // plain append would give two.
    EXPECT_EQ(theLocalizer::I().m_localizeTexts.size(), 1u);
}

// If there is no label yet when the component is added, the translation is made up for on the
// first frame. Until then the raw key stays in the label.
TEST_F(LocalizerTest, LabelAddedAfterwardsIsLocalizedOnTheFirstFrame)
{
    UseLanguageFile("Menu\n{\nMB_LATER \"LATER\"\n}\n");
    GameObject* object = GameObject::Create("Later");
    object->AddComponent<WzLocalizerText>();
    object->AddComponent<TestLabel>(TextKind::Basic, "MB_LATER");
    EXPECT_EQ(Label(object, TextKind::Basic)->m_text, "MB_LATER");
    m_app.Step(1.f / 60);
    EXPECT_EQ(Label(object, TextKind::Basic)->m_text, "LATER");
}

// The toolkit's own rich label must be recognised as the rich kind, both when it stands alone and
// when it loses to a basic one.
TEST_F(LocalizerTest, ToolkitRichTextLabelsAreTheRichKind)
{
    UseLanguageFile("Menu\n{\nMB_RATE \"RATE\"\nMB_WATCH \"WATCH\"\n}\n");
    GameObject* object = GameObject::Create("Rate");
    auto* label = object->AddComponent<RichText>();
    label->SetText("MB_RATE");
    auto* text = object->AddComponent<WzLocalizerText>();
    EXPECT_EQ(label->GetText(), "RATE");
    EXPECT_EQ(text->GetRichText(), label);
    text->SetColor({ 0, 1, 0, 1 });
    EXPECT_EQ(label->GetColor(), (Color { 0, 1, 0, 1 }));

    // A basic label on the same object still comes first.
    GameObject* both = LabelObject("Both", "MB_WATCH", std::nullopt);
    auto* rich = both->AddComponent<RichText>();
    rich->SetText("MB_RATE");
    both->AddComponent<WzLocalizerText>();
    EXPECT_EQ(Label(both, TextKind::Basic)->m_text, "WATCH");
    EXPECT_EQ(rich->GetText(), "MB_RATE");
}

// The wrapper tolerates an object without labels: reading gives no value, writing does nothing and
// the colour is white. With both kinds present it follows the same order as the localized text,
// basic before rich.
TEST_F(LocalizerTest, WzTextWrapsWhicheverLabelThereIs)
{
    GameObject* bare = GameObject::Create("Bare");
    auto* none = bare->AddComponent<WzText>();
    EXPECT_EQ(none->GetText(), std::nullopt);
    none->SetText("ignored");
    EXPECT_EQ(none->GetColor(), Color::White());

    GameObject* both = LabelObject("Both", "basic", "rich");
    auto* text = both->AddComponent<WzText>();
    EXPECT_EQ(text->GetText(), std::optional<std::string>("basic"));
    text->SetText("Title");
    EXPECT_EQ(Label(both, TextKind::Basic)->m_text, "Title");
    EXPECT_EQ(Label(both, TextKind::Rich)->m_text, "rich");

    // The validation hook looks the components up again, once per request.
    EXPECT_TRUE(text->OnValidate());
    // The first call used up the request, so the second does nothing and says so.
    EXPECT_FALSE(text->OnValidate());
    GameObject::DestroyImmediate(Label(both, TextKind::Basic));
    // Reading already falls back to the rich label once the basic one is destroyed, before any new
    // lookup is made.
    EXPECT_EQ(text->GetText(), std::optional<std::string>("rich"));
    // Makes a new request by hand, after which the lookup finds just the rich label.
    text->m_validate = true;
    EXPECT_TRUE(text->OnValidate());
    EXPECT_EQ(text->GetBasicText(), nullptr);
    EXPECT_EQ(text->GetRichText(), Label(both, TextKind::Rich));
}

TEST_F(LocalizerTest, FontSwappersReachEveryLabelOfTheirKind)
{
    // The fonts are compared by address alone, so the addresses of two local integers are enough
    // to tell them apart. The shared pointers own nothing and would free nothing; the fonts must
    // not be dereferenced.
    int markerA = 0;
    int markerB = 0;
    auto fontA = std::shared_ptr<Font>(std::shared_ptr<int>(), reinterpret_cast<Font*>(&markerA));
    auto fontB = std::shared_ptr<Font>(std::shared_ptr<int>(), reinterpret_cast<Font*>(&markerB));
    GameObject* active = LabelObject("Active", "a", "b");
    GameObject* hidden = LabelObject("Hidden", "c", "d");
    // Labels on inactive objects have to be changed too, or a page hidden during the swap would
    // open later with the old font.
    hidden->SetActive(false);

    GameObject* actions = GameObject::Create("Actions");
    actions->AddComponent<WzChangeFont>()->m_newFont = fontA;
    actions->AddComponent<WzChangeRichFont>()->m_newAsset = fontB;
    actions->GetComponent<WzChangeFont>()->ChangeFont();
    actions->GetComponent<WzChangeRichFont>()->ChangeFont();
    for (GameObject* object : { active, hidden }) {
        EXPECT_EQ(Label(object, TextKind::Basic)->m_font, fontA) << object->GetName();
        EXPECT_EQ(Label(object, TextKind::Rich)->m_font, fontB) << object->GetName();
    }
}

} // namespace

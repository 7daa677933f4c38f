/*
 * Drives a text field the way a user would, with taps, typed text and keys, and checks its text,
 * focus, placeholder and requests for the on-screen keyboard. The fixture creates an event system
 * and one centred field, and installs a keyboard hook that records the last request. Typing
 * reaches the field only after a tap has focused it, while SetText works without focus.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        InputField::SetKeyboardHook([this](bool show, InputField::KeyboardType type) {
            keyboardShown = show;
            keyboardType = type;
        });
        UiFactory::CreateEventSystem(SceneManager::CreationScene());
        GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
        canvas->AddComponent<RectRaycaster>();
        field = UiFactory::CreateInputField("Email", canvas->GetTransform(), "Email Address");
        field->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 800, 120 });
        Frames(1);
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture goes away.
        InputField::SetKeyboardHook({ });
        UiFixture::TearDown();
    }
    void Type(std::string text)
    {
        Script([text] { Input::FeedText(text); });
        Frames(1);
    }
    // The method has the same name as the key enum, so the parameter type needs the leading ::. In
    // Key(Key::Left) the inner name still finds the enum, because lookup before :: ignores
    // functions.
    void Key(::Key key)
    {
        Script([key] {
            Input::FeedKeyDown(key);
            Input::FeedKeyUp(key);
        });
        Frames(1);
    }
    bool PlaceholderShown() const { return field->GetPlaceholder()->GetGameObject().IsActiveSelf(); }

    InputField* field { nullptr };
    bool keyboardShown { false };
    InputField::KeyboardType keyboardType { InputField::KeyboardType::Default };
};

TEST_F(InputFieldTest, TapFocusesTypingEditsReturnEnds)
{
    field->SetContentType(InputField::ContentType::EmailAddress);
    std::string ended;
    field->OnEndEdit().AddListener([&](const std::string& text) { ended = text; });
    EXPECT_TRUE(PlaceholderShown());

    Tap({ 540, 960 });
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(keyboardShown);
    EXPECT_EQ(keyboardType, InputField::KeyboardType::EmailAddress);
    EXPECT_EQ(EventSystem::Current()->GetCurrentSelectedGameObject(), &field->GetGameObject());

    Type("ann@example.com");
    EXPECT_EQ(field->GetText(), "ann@example.com");
    EXPECT_EQ(field->GetTextComponent()->GetText(), "ann@example.com");
    EXPECT_FALSE(PlaceholderShown());

    Key(Key::Backspace);
    Key(Key::Left);
    Type("x");
    EXPECT_EQ(field->GetText(), "ann@example.cxo");

    Key(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(keyboardShown);
    EXPECT_EQ(ended, "ann@example.cxo");
}

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped)
{
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    // The e-mail type drops the space, the second @ and the angle brackets; the integer type keeps
    // a minus only at the front.
    const Case cases[] = {
        { InputField::ContentType::EmailAddress, "a b@c@d.e<f>", "ab@cd.ef" },
        { InputField::ContentType::IntegerNumber, "-12a3-4", "-1234" },
        { InputField::ContentType::Standard, "héllo <b>", "héllo <b>" },
    };
    for (const Case& c : cases) {
        // Cleared before the type changes, so text from the previous case never meets the new
        // filter.
        field->SetText("");
        field->SetContentType(c.type);
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.kept) << c.typed;
    }
    field->SetContentType(InputField::ContentType::Standard);
    field->SetCharacterLimit(3);
    field->SetText("abcdef");
    EXPECT_EQ(field->GetText(), "abc");
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEditAndRestoresThePlaceholder)
{
    Tap({ 540, 960 });
    Type("x");
    Key(Key::Backspace);
    // The placeholder depends on the text being empty, not on focus: it is back before the edit
    // ends.
    EXPECT_TRUE(PlaceholderShown());
    // The field covers x 140 to 940 and y 900 to 1020, so this tap lands outside it.
    Tap({ 100, 100 });
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(EventSystem::Current()->GetCurrentSelectedGameObject(), nullptr);
}

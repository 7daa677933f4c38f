/*
 * Taps buttons and an input field and checks what WzEventSysHandler reports about the object last
 * pressed. The fixture lays out three targets that do not overlap, Tap sends a touch to them, and
 * Check compares the handler's different questions with one expected answer, so they cannot
 * contradict each other. The handler depends on an event system, either on its own object or found
 * in the scene, and I() names the current handler.
 */
#include "tests/platform/ui/UiFixture.h"

#include "framework/WzEventSysHandler.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace {

// Screen 1080 x 1920 at scale 1: canvas units are screen pixels. Two buttons and an input field on
// a raycast canvas, touched through the real input path.
class WzEventSysHandlerTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
        // Without a raycaster on the canvas a touch would find none of the targets.
        canvas->AddComponent<RectRaycaster>();
        m_play = Place(UiFactory::CreateButton("PlayButton", canvas->GetTransform(), "Play", Color::FromRgb(0x3366CC))->GetGameObject(),
            { 300, 1500 });
        m_home = Place(UiFactory::CreateButton("HomeButton", canvas->GetTransform(), "Home", Color::FromRgb(0x3366CC))->GetGameObject(),
            { 780, 1500 });
        m_field = Place(UiFactory::CreateInputField("Email", canvas->GetTransform(), "e-mail")->GetGameObject(), { 540, 900 });
    }
    // With the pivot in the middle the anchored position is the rectangle's centre. The play
    // button at (300, 1500), 300 by 120 in size, covers x 150 to 450 and y 1440 to 1560, clear of
    // the home button, which begins at x 630.
    static GameObject* Place(GameObject& o, Vector2 centre)
    {
        RectTransform* rt = o.GetComponent<RectTransform>();
        rt->Place({ 0, 0 }, { 300, 120 }, centre);
        rt->SetPivot({ 0.5f, 0.5f });
        rt->SetAnchoredPosition(centre);
        return &o;
    }
    // A null clicked means that no object counts as pressed. The name is then one the handler must
    // refuse, so it can be that of the object pressed before.
    struct Expect {
        const GameObject* clicked;
        const char* name;
    };
    // Puts every question to the handler for one state. The three targets were created in SetUp
    // and are not null, so comparing them with a null clicked gives false, as it should.
    void Check(WzEventSysHandler& h, const Expect& e, const std::string& what)
    {
        EXPECT_EQ(h.GetClickedObj(), e.clicked) << what;
        EXPECT_EQ(h.IsDoNotClickedAnyObject(), e.clicked == nullptr) << what;
        for (const GameObject* o : { m_play, m_home, m_field }) {
            EXPECT_EQ(h.IsClickedOn(o), o == e.clicked) << what << ": " << o->GetName();
        }
        EXPECT_FALSE(h.IsClickedOn(nullptr)) << what << ": none is never the clicked object";
        EXPECT_EQ(h.IsClickedOnObjectName(e.name), e.clicked != nullptr) << what;
        EXPECT_EQ(h.IsClickedOnObjectType<Button>(), e.clicked == m_play || e.clicked == m_home) << what;
        EXPECT_EQ(h.IsClickedOnObjectType<InputField>(), e.clicked == m_field) << what;
    }

    GameObject* m_play { nullptr };
    GameObject* m_home { nullptr };
    GameObject* m_field { nullptr };
};

} // namespace

TEST_F(WzEventSysHandlerTest, AnswersAboutTheObjectLastPressed)
{
    GameObject* es = UiFactory::CreateEventSystem(SceneManager::CreationScene());
    WzEventSysHandler* h = es->AddComponent<WzEventSysHandler>();
    ASSERT_EQ(WzEventSysHandler::I(), h);
    EXPECT_EQ(h->GetEventSystem(), es->GetComponent<EventSystem>()) << "the event system on its own object";
    Frames(1);

    struct Step {
        const char* what;
        Vector2 tap;
        Expect expect;
    };
    // The steps build on each other. The last one taps (540, 200), outside all three rectangles,
    // just after the field was pressed, and so proves that an empty tap clears the old answer,
    // name included.
    const Step steps[] = {
        { "play tapped", { 300, 1500 }, { m_play, "PlayButton" } },
        { "home tapped", { 780, 1500 }, { m_home, "HomeButton" } },
        { "field tapped", { 540, 900 }, { m_field, "Email" } },
        { "empty screen tapped", { 540, 200 }, { nullptr, "Email" } },
    };
    Check(*h, { nullptr, "PlayButton" }, "before any touch");
    for (const Step& s : steps) {
        Tap(s.tap);
        Check(*h, s.expect, s.what);
    }
    // The loop ended with nothing pressed, so a button is tapped again to give ResetMe something
    // to clear.
    Tap({ 300, 1500 });
    h->ResetMe();
    Check(*h, { nullptr, "PlayButton" }, "after ResetMe");

    // The current handler has to give up its place when destroyed, or I() would return a dangling
    // pointer.
    GameObject::DestroyImmediate(&h->GetGameObject());
    EXPECT_EQ(WzEventSysHandler::I(), nullptr);
}

TEST_F(WzEventSysHandlerTest, FindsTheScenesEventSystemOrNone)
{
    GameObject* holder = GameObject::Create("Handler");
    // Created while the scene has no event system: the handler must live with null and answer
    // "none" to each question.
    WzEventSysHandler* lonely = holder->AddComponent<WzEventSysHandler>();
    EXPECT_EQ(lonely->GetEventSystem(), nullptr);
    Tap({ 300, 1500 });
    Check(*lonely, { nullptr, "PlayButton" }, "no event system anywhere");
    lonely->ResetMe(); // nothing to clear, nothing breaks

    GameObject* es = UiFactory::CreateEventSystem(SceneManager::CreationScene());
    EXPECT_EQ(lonely->GetEventSystem(), es->GetComponent<EventSystem>()) << "one made later is the current one";
    WzEventSysHandler* found = GameObject::Create("Second")->AddComponent<WzEventSysHandler>();
    // Reads the field itself, because GetEventSystem can also find an event system made later, as
    // it just did for the first handler, and would hide a missed lookup at creation.
    EXPECT_EQ(found->m_eventSys.Get(), es->GetComponent<EventSystem>()) << "taken from the scene at creation";
    EXPECT_EQ(WzEventSysHandler::I(), found) << "the newest handler is current";
    // The older handler is no longer the current one, so its end must not clear I().
    GameObject::DestroyImmediate(holder);
    EXPECT_EQ(WzEventSysHandler::I(), found) << "destroying an older one leaves the current one";
    Frames(1);
    Tap({ 780, 1500 });
    Check(*found, { m_home, "HomeButton" }, "through the found event system");
}

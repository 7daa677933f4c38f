/*
 * Checks the page manager's two records: m_menuStack, the history that GotoMenu and PopMenu walk,
 * and m_activedMenus, the enabled pages with the topmost in front. A page enabled directly enters
 * only the second, so the tests choose between GotoMenu and Enable on purpose. The modal tests
 * check which raycasters stay on as pages open and close, and the last ones cover the click sound
 * and the reduced manager. Pages are added before Start, because the manager wakes up with the
 * pages already under its object.
 */
#include "tests/ui/PageFixture.h"

#include "platform/audio/AudioSource.h"
#include "services/WzMusicSave.h"

#include "ui/UIHandlerB.h"

class UIHandlerTest : public PageFixture {
protected:
    // Gives the stack bottom first as plain pointers, so a whole history can be compared with a
    // literal list.
    std::vector<UIPage*> Stack(UIHandler* m) const
    {
        std::vector<UIPage*> out;
        for (const auto& h : m->m_menuStack) {
            out.push_back(h.Get());
        }
        return out;
    }
};

TEST_F(UIHandlerTest, RegistryByExactClass)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    UIHandler* m = Start();
    ASSERT_EQ(m, root->GetComponent<UIHandler>());
    EXPECT_EQ(m->GetMenu<PageA>(), a);
    EXPECT_EQ(m->GetMenu(typeid(PageB)), b);
    EXPECT_EQ(m->GetMenu(typeid(RecordingPage)), nullptr) << "no base-class match";
    EXPECT_EQ(m->GetMenu(typeid(PagePopup)), nullptr);
    // Indices count from zero in the order the pages were added.
    EXPECT_EQ(b->GetIndex(), 1);
    // No PagePopup was added here, so the lookup behind the navigation finds nothing and must
    // leave the stack alone.
    m->GotoMenu<PagePopup>();
    EXPECT_TRUE(m->m_menuStack.empty()) << "navigating to a missing page does nothing";
}

TEST_F(UIHandlerTest, GotoAndPopWalkTheStack)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    UIHandler* m = Start();

    m->PopMenu();
    EXPECT_TRUE(m->m_menuStack.empty()) << "popping an empty stack changes nothing";

    m->GotoMenu<PageA>();
    m->GotoMenu<PageB>();
    EXPECT_EQ(Stack(m), (std::vector<UIPage*> { a, b }));
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_TRUE(m->IsCurrMenu(typeid(PageB)));
    // A is disabled and not current at this point, and is still found.
    EXPECT_EQ(m->GetUIPage<PageA>(), a);

    m->GotoMenu<PageB>();
    EXPECT_EQ(Stack(m), (std::vector<UIPage*> { a, b })) << "the current page stays once on top";
    EXPECT_TRUE(b->IsEnabled());

    m->PopMenu();
    EXPECT_EQ(Stack(m), (std::vector<UIPage*> { a }));
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_FALSE(b->IsEnabled());
    // A was enabled before B and so had the lower order. It can only be higher now because popping
    // enabled it anew.
    EXPECT_GT(a->GetSortingOrder(), b->GetSortingOrder()) << "the page popped back to is raised";

    m->PopMenu();
    EXPECT_TRUE(m->m_menuStack.empty());
    EXPECT_EQ(m->GetCurrMenu(), nullptr);
    EXPECT_FALSE(a->IsEnabled()) << "popping the last page enables nothing";
}

TEST_F(UIHandlerTest, ReplaceStackKeepsOnePageAndLeavesOverlaysAlone)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    PagePopup* overlay = AddPage<PagePopup>("Overlay");
    UIHandler* m = Start();
    m->GotoMenu<PageA>();
    overlay->Enable(true); // enabled directly, outside the stack
    // The flag clears the whole history, so A leaves the stack and B is its only entry. The
    // overlay was never on the stack and stays enabled.
    m->GotoMenu<PageB>(true);
    EXPECT_EQ(Stack(m), (std::vector<UIPage*> { b }));
    EXPECT_TRUE(overlay->IsEnabled());
    EXPECT_TRUE(m->IsMenuEnabled(typeid(PagePopup)));

    // With the first flag off and the second on, only the top entry is exchanged, here B for A.
    m->GotoMenu<PageA>(false, true);
    EXPECT_EQ(Stack(m), (std::vector<UIPage*> { a })) << "replace-last swaps the top";

    // Unlike a replacing GotoMenu this reaches the overlay as well. No frame runs before the
    // checks, so the pages must be hidden at once, without a fade.
    m->HideAllMenus();
    EXPECT_TRUE(m->m_menuStack.empty());
    EXPECT_TRUE(m->m_activedMenus.empty());
    EXPECT_FALSE(overlay->IsShowing());
}

TEST_F(UIHandlerTest, ModalPageBlocksThePagesBelowUntilItCloses)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    // The `true` adds the DarkPanel child. Nothing else about the page's setup differs from the
    // other two, so the panel is what makes it modal.
    PagePopup* popup = AddPage<PagePopup>("Popup", true);
    AddButton(a, "PlayButton", { 200, 200 });
    AddButton(b, "PauseButton", { 900, 1800 });
    AddButton(popup, "OkButton", { 540, 960 });
    UIHandler* m = Start();
    a->Enable(true);
    b->Enable(true);
    EXPECT_FALSE(m->HaveModalNode());
    EXPECT_TRUE(RaycasterOn(a));
    EXPECT_TRUE(RaycasterOn(b));

    popup->Enable(true);
    Frames(30);
    EXPECT_TRUE(m->HaveModalNode());
    EXPECT_TRUE(popup->IsModalUI());
    EXPECT_TRUE(RaycasterOn(popup));
    EXPECT_FALSE(RaycasterOn(a));
    EXPECT_FALSE(RaycasterOn(b));
    EXPECT_EQ(m->m_lasMenu.Get(), popup);

    Tap({ 200, 200 });
    Tap({ 900, 1800 });
    EXPECT_TRUE(a->clicks.empty()) << "the dimmed pages take no touches";
    EXPECT_TRUE(b->clicks.empty());
    Tap({ 540, 960 });
    EXPECT_EQ(popup->clicks, (std::vector<std::string> { "OkButton" }));

    // The raycasters below must come back within this call. The popup is still fading out then,
    // but no longer counts as modal.
    popup->Enable(false);
    EXPECT_FALSE(m->HaveModalNode());
    EXPECT_TRUE(RaycasterOn(a));
    EXPECT_TRUE(RaycasterOn(b));
    Tap({ 200, 200 });
    Tap({ 900, 1800 });
    EXPECT_EQ(a->clicks, (std::vector<std::string> { "PlayButton" }));
    EXPECT_EQ(b->clicks, (std::vector<std::string> { "PauseButton" }));
}

TEST_F(UIHandlerTest, ModalInTheMiddleBlocksOnlyWhatIsBelowIt)
{
    PageA* a = AddPage<PageA>("A");
    PagePopup* popup = AddPage<PagePopup>("Popup", true);
    PageB* b = AddPage<PageB>("B");
    UIHandler* m = Start();
    a->Enable(true);
    popup->Enable(true);
    b->Enable(true); // above the popup
    EXPECT_TRUE(RaycasterOn(b));
    EXPECT_TRUE(RaycasterOn(popup));
    EXPECT_FALSE(RaycasterOn(a));
    // The front of the list is the topmost page. Going back from it, B and the popup keep their
    // raycasters, and only A, behind the popup, loses its own.
    EXPECT_EQ(m->m_activedMenus.front().Get(), b);
}

TEST_F(UIHandlerTest, DestroyedPagesArePruned)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    UIHandler* m = Start();
    m->GotoMenu<PageA>();
    m->GotoMenu<PageB>();
    // B is the current page, so both lists refer to a destroyed object until CheckNull removes it.
    GameObject::DestroyImmediate(&b->GetGameObject());
    m->CheckNull();
    EXPECT_EQ(Stack(m), (std::vector<UIPage*> { a }));
    for (const auto& h : m->m_activedMenus) {
        EXPECT_TRUE(h) << "no destroyed page stays in the active list";
    }
    // A is the only entry left, so one pop empties the stack; a leftover entry for B would take a
    // second one.
    m->PopMenu();
    EXPECT_TRUE(m->m_menuStack.empty());
    EXPECT_EQ(m->GetMenu<PageB>(), nullptr);
}

TEST_F(UIHandlerTest, ClickSoundNeedsAManager)
{
    // SetUp has already installed the sound hook, so the count stays at zero for want of a manager
    // and not of a hook.
    UIHandler::ButtonClicked();
    EXPECT_EQ(clickSounds, 0);
    Start();
    UIHandler::ButtonClicked();
    EXPECT_EQ(clickSounds, 1);
}

// With an audio source of its own the manager plays the click there, while the sound switch is on,
// so a burst of game sounds on the shared channels cannot cut it.
TEST_F(UIHandlerTest, TheClickPlaysFromTheManagersOwnSource)
{
    // Added before Start so that the manager finds it on its own object when it wakes up.
    AudioSource* own = root->AddComponent<AudioSource>();
    UIHandler* m = Start();
    ASSERT_EQ(m->m_audio.Get(), own);
    const uint64_t before = own->GetPlaySerial();
    UIHandler::ButtonClicked();
    EXPECT_EQ(own->GetPlaySerial(), before + 1);
    EXPECT_EQ(clickSounds, 0) << "not through the shared player";
    // The switch is global to the program, so it is turned back on right after the call; left off,
    // it would silence later tests.
    WzMusicSave::SoundIsOn = false;
    UIHandler::ButtonClicked();
    WzMusicSave::SoundIsOn = true;
    EXPECT_EQ(own->GetPlaySerial(), before + 1) << "silent while the sound switch is off";
}

TEST_F(UIHandlerTest, ReducedManagerOnlyHidesAndDoesNotReshow)
{
    // A second root with the reduced manager and its own pages.
    GameObject* other = UiFactory::CreateCanvas("UIHandlerB", 0);
    other->SetActive(false);
    // AddPage puts pages under `root`, so the second canvas takes that place while its pages are
    // made. Swapping back lets Start add the full manager to the fixture's own canvas.
    std::swap(root, other);
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    root->AddComponent<UIHandlerB>();
    root->SetActive(true);
    std::swap(root, other);
    Start();
    Frames(1);
    UIHandlerB* m = UIHandlerB::I();
    ASSERT_NE(m, nullptr);
    m->GotoMenu<PageA>();
    m->GotoMenu<PageB>();
    EXPECT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(PageB))) << "pages report to the full manager";
    // The full manager empties its stack and active list in this call. This one only stops the
    // page showing, so PopMenu below still has a history to go back through.
    m->HideAllMenus();
    EXPECT_FALSE(b->IsShowing());
    EXPECT_TRUE(b->IsEnabled()) << "hidden but still enabled";
    EXPECT_EQ(m->GetCurrMenu(), b) << "the stack is kept";
    m->PopMenu();
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_EQ(m->GetCurrMenu(), a);
}

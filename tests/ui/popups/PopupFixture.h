#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Device.h"
#include "platform/store/SettingsStore.h"
#include "tests/ui/PageFixture.h"
#include "ui/popups/PopupLinks.h"
#include "ui/popups/PopupPageBuilders.h"
#include "ui/popups/UITextPopupMenu.h"
#include "ui/popups/UIWzMessageBox.h"
#include "ui/popups/UIWzRateMenu.h"
#include "ui/popups/UIWzRatePopup.h"

// A game page under the popups: it records the answers of message boxes it opened and the clicks
// of its own button, which sits in the lower-left corner where the popups' dimming panels are.
class GamePage final : public RecordingPage {
public:
    std::vector<std::pair<MB, std::string>> answers;
    void OnMessageReceiver(MB mbSent, const std::string& id) override { answers.emplace_back(mbSent, id); }
};

// The UI root as the template makes it: a game page first, then the four popups from their
// builders, under a page manager that wakes up with all of them.
class PopupFixture : public PageFixture {
protected:
    static constexpr Vector2 CORNER { 80, 80 };

    void SetUp() override
    {
        PageFixture::SetUp();
        SettingsStore::I().DeleteAll();
        UIWzRatePopup::RateCount = 0;
        Device::ResetRecords();
        PrepareOutput();
        BuildUi();
    }

    // Runs before the UI is built (a test that draws opens its renderer here, so labels get its fonts).
    virtual void PrepareOutput() { }
    // Adds the game page's own content before the manager wakes up.
    virtual void DecorateGamePage() { }

    void TearDown() override
    {
        PopupLinks::SetGameIconSource({ });
        PopupLinks::SetIgnoreInterstitialHook({ });
        PageFixture::TearDown();
        SettingsStore::Close(); // a test's store file goes with its folder; the next test starts in memory
    }

    void BuildUi()
    {
        game = AddPage<GamePage>("GamePage");
        AddButton(game, "PlayButton", CORNER, false, { 160, 160 });
        DecorateGamePage();
        BuildPopupPages(root->GetTransform());
        Start();
        game->Enable(true);
        box = UIWzMessageBox::instance;
        notice = UITextPopupMenu::instance;
        rate = UIWzRatePopup::i;
        rateMenu = UIWzRateMenu::instance;
        Frames(2);
    }

    // A fresh process: the store is committed and closed, the runtime and the UI are made again,
    // and the store file is opened anew.
    void Relaunch(const std::string& storePath)
    {
        SettingsStore::Close();
        PageFixture::TearDown();
        PageFixture::SetUp();
        UIWzRatePopup::RateCount = 0;
        ASSERT_TRUE(SettingsStore::Open(storePath));
        BuildUi();
    }

    // The centre of a named object below `page`, in screen pixels (the layout of the last frame).
    Vector2 CentreOf(UIPage* page, std::string_view name)
    {
        Transform* t = page->GetTransform().Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->GetGameObject().GetComponent<RectTransform>()->GetWorldBounds().Center() : Vector2 { };
    }

    // The first active object of that name below `page`.
    GameObject* ActiveNamed(UIPage* page, std::string_view name)
    {
        for (Button* b : page->GetGameObject().GetComponentsInChildren<Button>(false)) {
            if (b->GetName() == name) {
                return &b->GetGameObject();
            }
        }
        return nullptr;
    }

    void TapButton(UIPage* page, std::string_view name)
    {
        GameObject* button = ActiveNamed(page, name);
        ASSERT_NE(button, nullptr) << name << " is not showing";
        Tap(button->GetComponent<RectTransform>()->GetWorldBounds().Center());
    }

    GamePage* game { nullptr };
    UIWzMessageBox* box { nullptr };
    UITextPopupMenu* notice { nullptr };
    UIWzRatePopup* rate { nullptr };
    UIWzRateMenu* rateMenu { nullptr };
};

/*
 * Closes the menu on the back key or a closing button, and sends the player to the store on the
 * rate button; each path plays the click before it disables the page.
 */
#include "ui/popups/UIWzRateMenu.h"

#include "framework/WzHelper.h"
#include "platform/runtime/Input.h"
#include "services/WzSoundManager.h"
#include "ui/popups/PopupLinks.h"

void UIWzRateMenu::Awake()
{
    instance = this;
    UIPage::Awake();
}

void UIWzRateMenu::OnDestroy()
{
    // Only the current holder clears the pointer, so a menu that awoke later stays registered when
    // an older one is destroyed.
    if (instance == this) {
        instance = nullptr;
    }
}

void UIWzRateMenu::Update()
{
    UIPage::Update();
    if (Input::GetBackKeyDown() && IsEnabled()) {
        WzSoundManager::Click();
        Enable(false);
    }
}

void UIWzRateMenu::OnButtonClicked(Button& button)
{
    if (IsName(button, "MainMenuButton") || IsName(button, "BackButton") || IsName(button, "DarkPanel")) {
        WzSoundManager::Click();
        Enable(false);
    } else if (IsName(button, "RateButton")) {
        WzSoundManager::Click();
        WzHelper::RateUs(true);
        Enable(false);
        // Back from the store, the player should not meet an interstitial first.
        PopupLinks::IgnoreInterstitial();
    }
}

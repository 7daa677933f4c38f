/*
 * Opens the home menu once the daily reward check is made and the pages it waits for are closed.
 */
#include "core/HomeManager.h"

#include "ads/UIShowingIAd.h"
#include "cash/UIPPAdd.h"
#include "platform/runtime/SceneManager.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UISign.h"

void HomeManager::Load()
{
    SceneManager::LoadScene(HOME_SCENE);
    if (UIHandler* handler = UIHandler::I()) {
        handler->HideAllMenus();
    }
}

void HomeManager::Start() { StartRoutine(ShowHome()); }

Routine HomeManager::ShowHome()
{
    if (UIHandler* handler = UIHandler::I()) {
        handler->HideAllMenus();
    }
    UISign::CheckDailyReward();
    co_await WaitEndOfFrame {};
    // Polled only after the frame has ended, so a page that the reward check opens during this
    // frame is still waited for.
    while (UISign::IsOpen() || UIPPAdd::IsEnabled() || UIShowingIAd::IsEnabled()) {
        co_await WaitFrame {};
    }
    if (UIHandler* handler = UIHandler::I()) {
        handler->GotoMenu<UIHome>(false, false);
    }
}

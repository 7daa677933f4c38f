/*
 * Three small components that run each frame beside the game: one toggles the pause page from the
 * keyboard, one records which pages were seen, and one keeps the music going.
 */
#include "app/DevicePlay.h"

#include <algorithm>

#include "core/LevelManager.h"
#include "platform/runtime/Input.h"
#include "services/GameAudio.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"
#include "ui/UIPause.h"

void KeyboardPlay::Update()
{
    LevelManager* flow = LevelManager::I();
    UIHandler* handler = UIHandler::I();
    const bool playing = flow && flow->IsState(GameState::Playing);
    if (Input::GetKeyDown(Key::Escape) && playing && handler) {
        if (handler->IsCurrMenu(typeid(UIPause))) {
            // Closing is tested first; opening also requires that no modal is up and that the HUD
            // is enabled and takes buttons.
            handler->PopMenu();
        } else if (!handler->HaveModalNode() && handler->IsMenuEnabled(typeid(UIHud)) && UIHud::TakesButtons()) {
            handler->GotoMenu<UIPause>(false, false);
        }
    }
}

void PageWatcher::LateUpdate()
{
    UIHandler* handler = UIHandler::I();
    if (!handler) {
        return;
    }
    for (const Handle<UIPage>& page : handler->GetActivedMenus()) {
        // A name is added once, so reopening a page does not change the order.
        if (page && std::find(s_pages.begin(), s_pages.end(), page->GetName()) == s_pages.end()) {
            s_pages.push_back(page->GetName());
        }
    }
}

void MusicKeeper::Update()
{
    LevelManager* flow = LevelManager::I();
    if (flow && flow->IsState(GameState::GameOver)) {
        return;
    }
    // Called on every frame outside game over, even without a LevelManager, so StartMusic must
    // tolerate music that is already playing.
    GameAudio::StartMusic();
}

/*
 * Answers the claim button by requesting 10 diamonds at the button's position in the world, then
 * closes the page whether or not a coin handler was found.
 */
#include "ui/UIWin.h"

#include "cash/UIGiveCoinHandler.h"
#include "platform/render/Camera.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"

void UIWin::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (!IsName(button, "ClaimButton")) {
        return;
    }
    Vector3 position = Camera::Main().ScreenToWorldPoint(button.GetTransform().GetPosition());
    position.z = -3;
    if (auto* coins = SceneManager::FindObjectOfType<UIGiveCoinHandler>()) {
        coins->GiveDiamonds(position, 10, false);
    }
    Enable(false);
}

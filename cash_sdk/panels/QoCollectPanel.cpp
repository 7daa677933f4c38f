/*
 * Shows one offer and pays it out at most once per showing. ShowCollectPanel resets the state and
 * picks the button group from pickCondition. A click then either goes straight to ShowCollectAnim
 * or asks the callback manager for a video, with ShowCollectAnim as the entry point for a finished
 * one. hasCollect blocks a second payout, and m_doubled carries the choice to double across the
 * video.
 */
#include "cash_sdk/panels/QoCollectPanel.h"

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/panels/UICollectAnim.h"
#include "platform/runtime/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RichText.h"

void QoCollectPanel::Start()
{
    if (GameObject* button = collectButton.Get()) {
        // The burst's origin is read once here, so later moves of the button are not followed.
        worldFromPos = button->GetTransform().GetPosition();
    }
}

void QoCollectPanel::ShowCollectPanel(const std::string& name, const CanShowResult& result)
{
    hasCollect = false;
    m_doubled = false;
    currentEvent = name;
    canShowResult = result;
    GetGameObject().SetActive(true);
    if (RichText* amount = amountText.Get()) {
        amount->SetText("$" + QoBase::CentToString(result.value));
    }
    const bool isDouble = result.pickCondition == PickCondition::doubleRule;
    if (GameObject* doubles = doubleButtonGroups.Get()) {
        doubles->SetActive(isDouble);
    }
    if (GameObject* plain = clickOrThankGroups.Get()) {
        plain->SetActive(!isDouble);
    }
    if (GameObject* adMark = clickOrThankAdImage.Get()) {
        adMark->SetActive(!isDouble && result.pickCondition == PickCondition::ad);
    }
}

void QoCollectPanel::RequestVideo()
{
    if (qoCallbackManager) {
        qoCallbackManager->TryToPlayAd(currentEvent);
    }
}

void QoCollectPanel::ClickButton()
{
    if (hasCollect) {
        return;
    }
    if (canShowResult.pickCondition == PickCondition::ad) {
        RequestVideo();
    } else {
        ShowCollectAnim();
    }
}

void QoCollectPanel::ClickDoubleAdButtion()
{
    if (hasCollect) {
        return;
    }
    // Set before the request, because ShowCollectAnim reads it when the video has finished;
    // VideoNotCompleted clears it again.
    m_doubled = true;
    RequestVideo();
}

void QoCollectPanel::ClickDoubleCollectButtion()
{
    if (hasCollect) {
        return;
    }
    // An earlier request to double may have left this set, and the plain collect must pay the
    // single amount.
    m_doubled = false;
    ShowCollectAnim();
}

void QoCollectPanel::ClickNoThink()
{
    const std::string flag = hasCollect ? "True" : "False";
    QoBase::Log("click no think" + flag);
    // After a collect the click is just logged, and closing is left to the end of ShowCollectAnim.
    if (!hasCollect) {
        QoBase::Log("click no think and CloseCollectPanel " + flag);
        GetGameObject().SetActive(false);
    }
}

void QoCollectPanel::ShowCollectAnim()
{
    if (hasCollect) {
        return;
    }
    // Set before the payout, so a call that comes back in during CollectCash cannot pay a second
    // time.
    hasCollect = true;
    // An offer of 150 cents pays 300 when doubled.
    const int32_t value = m_doubled ? canShowResult.value * 2 : canShowResult.value;
    if (qoCallbackManager) {
        qoCallbackManager->CollectCash(value);
    }
    Handle<GameObject> self(&GetGameObject());
    const auto close = [self] {
        if (GameObject* panel = self.Get()) {
            panel->SetActive(false);
        }
    };
    UICollectAnim* anim = collectAnim.Get();
    // With no active animation to run `close` at its end, the panel has to be closed right here.
    if (!anim || !anim->GetGameObject().IsActiveInHierarchy()) {
        close();
        return;
    }
    // The pieces travel from the button's position to the same x at a y equal to the screen
    // height; `close` is handed over to hide the panel afterwards.
    anim->BoombToCollectCurrency(
        worldFromPos, { worldFromPos.x, static_cast<float>(Camera::Main().GetScreenHeight()), 0 }, BURST_PIECES, close);
}

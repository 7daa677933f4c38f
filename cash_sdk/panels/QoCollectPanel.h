#pragma once
#include <string>

#include "cash_sdk/CanShowResult.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class QoCallbackManager;
class RichText;
class UICollectAnim;

// The SDK's collect panel: an offer the pop rules allowed, collected directly, after a video, or
// (for a double offer) once as offered or twice after a video. A collect adds to the SDK balance
// once, bursts the currency and closes the panel.
class QoCollectPanel : public Component {
public:
    static constexpr int BURST_PIECES = 20;

    Handle<GameObject> collectButton;
    Handle<RichText> amountText;
    Handle<GameObject> clickOrThankGroups;
    Handle<GameObject> clickOrThankAdImage;
    Handle<GameObject> doubleButtonGroups;
    Handle<UICollectAnim> collectAnim;
    QoCallbackManager* qoCallbackManager { nullptr };
    std::string currentEvent;
    CanShowResult canShowResult;
    Vector3 worldFromPos { 0, 0, 0 };
    bool hasCollect { false };

    void ShowCollectPanel(const std::string& name, const CanShowResult& result);
    void ClickButton();
    void ClickNoThink();
    void ClickDoubleCollectButtion();
    void ClickDoubleAdButtion();
    // A finished video (or a direct collect): grants the offer, doubled when a double video was asked.
    void ShowCollectAnim();
    // The video did not complete: a double request falls back to the offer as it was.
    void VideoNotCompleted() { m_doubled = false; }

protected:
    void Start() override;

private:
    void RequestVideo();

    bool m_doubled { false };
};

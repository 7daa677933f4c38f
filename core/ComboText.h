#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class CanvasGroup;

// One prepared combo caption: it pops in with a damped wobble, holds, then grows while it fades out.
class ComboText : public Component {
public:
    explicit ComboText(int comboId = 0) : m_comboID(comboId) { }

    void Show();
    int GetComboId() const { return m_comboID; }

    int m_comboID { 0 };
    Handle<CanvasGroup> m_canvasGroup;

protected:
    void Awake() override;
    void Update() override;

private:
    float m_stateTimer { 0 };
    float m_delayTimer { -1 };
};

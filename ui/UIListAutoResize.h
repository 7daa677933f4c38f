#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class RectTransform;

// Keeps a list's width in step with its content: the content's width less one item plus an
// extra margin, never below a minimum.
class UIListAutoResize : public Component {
public:
    Handle<RectTransform> m_holderList;
    Handle<RectTransform> m_rect;
    float m_minWidth { 450 };
    float m_fItemSize { 0 };
    float m_fExtra { 0 };

protected:
    void Awake() override;
    void Update() override;
};

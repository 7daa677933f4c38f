#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class RichText;

// The coin label: jumps to the stored coins and bounces once on every change.
class CoinText : public Component {
public:
    int GetShownCoins() const { return m_coins; }

    Handle<RichText> m_text;
    Handle<GameObject> m_holder;

protected:
    void Start() override;
    void Update() override;

private:
    int m_coins { -1 };
    Vector2 m_orgLocalPos { };
    float m_timer { -1 };
};

#pragma once
#include "platform/runtime/Component.h"

// The animated visual child of a cell: appear, pop, squash, drop-in and disappear. It only moves,
// scales and turns its own transform, whose rest state is local position zero, scale one and no
// rotation; m_isInMotion lets the board wait for the pop and the drop-in.
class TileAnim : public Component {
public:
    static constexpr float DROP_IN_HEIGHT = 500.f;
    static constexpr float SQUASH_DEPTH = -85.f * 0.2f;

    void StartEffect();
    void MergeEffect();
    void DropEffect(float delay);
    void MaginStartEffect();
    void HideEffect();
    bool IsInMotion() const { return m_isInMotion; }
    // Back to the rest state at once, stopping any animation.
    void ResetMe();

private:
    Routine Appear();
    Routine Pop();
    Routine Squash(float delay);
    Routine DropIn();
    Routine Disappear();
    void Run(Routine routine);
    static float RandomSign();

    bool m_isInMotion { false };
};

#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class CombineEffect;
class ComboText;

// Celebrates a combo between blocks with one of the prepared captions and a particle burst, then
// (with the cash feature on) raises the "Merge" reward.
class ComboHandler : public Component {
public:
    // False for a combo of 0 or less; otherwise shows a caption for it and answers true.
    bool ShowCombo(int combo);
    bool IsShowing() const { return static_cast<bool>(m_currText); }
    ComboText* GetCurrentText() const { return m_currText.Get(); }

    Handle<CombineEffect> m_comboEffect;
    std::vector<Handle<ComboText>> m_texts;

protected:
    void Awake() override;

private:
    Routine ComboRoutine();

    Handle<ComboText> m_currText;
};

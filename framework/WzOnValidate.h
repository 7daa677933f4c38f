#pragma once
#include "platform/runtime/Component.h"

// A one-shot refresh flag for components whose references are looked up from their children: the
// first OnValidate() after construction (or after the flag is set again) answers true, later ones false.
class WzOnValidate : public Component {
public:
    bool OnValidate()
    {
        if (!m_validate) {
            return false;
        }
        m_validate = false;
        return true;
    }
    void RequestValidate() { m_validate = true; }

protected:
    bool m_validate { true };
};

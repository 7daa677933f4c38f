#pragma once
#include "platform/runtime/Component.h"

// The entry icon: its child "Amount" shows the balance every frame.
class QoCenterIcon : public Component {
protected:
    void Update() override;
};

#pragma once
#include "platform/runtime/Component.h"

class GameObject;

// A component that fills its own references in SetUp: at creation with editor = false (fill only
// what is missing), and with editor = true when a tool asks it to look everything up again.
class PreSet : public Component {
public:
    virtual void SetUp(bool editor) { (void)editor; }

    // SetUp(true) on every PreSet below `object` (inactive ones included), or in every loaded
    // scene when `object` is none.
    static void SetUpS(GameObject* object);

protected:
    void Awake() override { SetUp(false); }
};

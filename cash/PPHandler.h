#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

// Shows its holder exactly while the cash feature is on.
class PPHandler : public Component {
public:
    Handle<GameObject> m_holder;

protected:
    void Awake() override;
    void Update() override;
};

#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

// The place the banner takes at the bottom edge. Exactly one instance lives across scene loads: the
// first becomes the static instance and persists; a later one destroys its own object.
class UIBanner final : public Component {
public:
    static UIBanner* I() { return s_instance.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Handle<UIBanner> s_instance;
};

#pragma once
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class ObjectTemplate;
struct Sprite;

// The loader of every playable scene: makes sure the process-wide services exist (progress store,
// sound switches, localiser, analytics and remote configuration, cross promotion, ads, the UI root)
// before the scene's own components use them. Safe to run on every load: what exists is kept.
class WzGameLoader : public Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    static inline bool GA_hasInitializeBeenCalled { false };

    static WzGameLoader* I() { return s_instance.Get(); }
    // The game's icon for the rating popup, or none without a loader.
    static std::shared_ptr<Sprite> GameIcon();

    const ObjectTemplate* m_uiRootTemplate { nullptr };
    std::shared_ptr<Sprite> m_gameIcon;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Handle<WzGameLoader> s_instance;
};

// The game's loader; it adds nothing to the base.
class GameLoader final : public WzGameLoader { };

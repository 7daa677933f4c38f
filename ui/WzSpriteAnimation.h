#pragma once
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class UiImage;
struct Sprite;

// A flip-book on an image: each sprite shows for m_timer seconds; without m_loop the object
// deactivates after the last frame. Enabling the object restarts it.
class WzSpriteAnimation : public Component {
public:
    Handle<UiImage> m_spriteRender;
    float m_timer { 0.1f };
    bool m_loop { true };
    std::vector<std::shared_ptr<Sprite>> m_list;
    float m_time { 0 };
    int m_currentFrame { 0 };

    void ShowAnim();

protected:
    void OnEnable() override { ShowAnim(); }
    void Update() override;

private:
    void ShowFrame();
};

#pragma once
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class RectTransform;
class UiImage;
struct Sprite;

// Keeps an image's aspect ratio when its sprite is swapped: when enabled with a new sprite, the
// element's scale is set so the sprite's longer side keeps the authored scale.
class UIFixedSize : public Component {
public:
    Handle<UiImage> m_image;
    Handle<RectTransform> m_transform;
    Vector3 m_vOrgScale { 1, 1, 1 };
    std::shared_ptr<Sprite> m_overrideSprite;

    void UpdateSize();

protected:
    void Awake() override;
    void OnEnable() override { UpdateSize(); }
};

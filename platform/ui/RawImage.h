#pragma once
#include <memory>

#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

// A texture drawn as it is, for pictures that change every frame (video frames, captures).
class RawImage final : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    const UvRect& GetUvRect() const { return m_uvRect; }
    void SetUvRect(const UvRect& uv) { m_uvRect = uv; }

protected:
    void OnDraw(const UiDrawContext& context, Color color) override;

private:
    std::shared_ptr<Texture> m_texture;
    UvRect m_uvRect { };
};

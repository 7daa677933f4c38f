#include "platform/ui/RawImage.h"

#include "platform/render/Renderer.h"

void RawImage::OnDraw(const UiDrawContext& context, Color color)
{
    if (!context.renderer) {
        return;
    }
    if (m_texture && m_texture->IsValid()) {
        context.renderer->DrawTexture(*m_texture, context.rect, m_uvRect, color, context.transform);
    } else {
        // Without a texture it shows its colour, so an empty video frame is still a visible area.
        context.renderer->FillRect(context.rect, color, context.transform);
    }
}

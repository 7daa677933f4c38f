/*
 * Counts each frame's time down and swaps the image's sprite when it runs out.
 */
#include "ui/WzSpriteAnimation.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/UiImage.h"

void WzSpriteAnimation::ShowFrame()
{
    if (!m_spriteRender) {
        m_spriteRender = GetComponent<UiImage>();
    }
    UiImage* image = m_spriteRender.Get();
    if (image && m_currentFrame >= 0 && m_currentFrame < int(m_list.size())) {
        image->SetSprite(m_list[size_t(m_currentFrame)]);
    }
}

void WzSpriteAnimation::ShowAnim()
{
    m_time = m_timer;
    m_currentFrame = 0;
    ShowFrame();
    // On an inactive object this leads to OnEnable and a second ShowAnim, which just sets the same
    // values again.
    GetGameObject().SetActive(true);
}

void WzSpriteAnimation::Update()
{
    m_time -= Clock::DeltaTime();
    if (m_time >= 0) {
        return;
    }
    // The overshoot is dropped, so one update advances at most one frame, however long it took.
    m_time = m_timer;
    ++m_currentFrame;
    if (m_currentFrame >= int(m_list.size())) {
        if (!m_loop) {
            GetGameObject().SetActive(false);
            return;
        }
        m_currentFrame = 0;
    }
    ShowFrame();
}

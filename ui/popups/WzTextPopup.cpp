/*
 * Runs one floating text from a single timer. ShowText sets the text, colour, speed and delay and
 * resets the timer; Update then waits out the delay and derives opacity, rise and scale from the
 * time since. Once the opacity runs out the object is deactivated, and the next ShowText starts it
 * afresh.
 */
#include "ui/popups/WzTextPopup.h"

#include <algorithm>

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"

void WzTextPopup::Awake() { FindText(); }

void WzTextPopup::FindText()
{
    if (m_text) {
        return;
    }
    const auto& children = GetGameObject().Children();
    if (!children.empty() && !children.front()->IsDestroyed()) {
        m_text = children.front()->GetComponent<RichText>();
    }
}

void WzTextPopup::ApplyColor(float alpha)
{
    if (RichText* text = m_text.Get()) {
        // Update's last alpha can fall below 0 by up to one frame time, hence the clamp.
        text->SetColor(m_color.WithAlpha(std::max(alpha, 0.f)));
    }
}

void WzTextPopup::ShowText(Vector3 pos, std::string_view text, Color c, float speed, float delay)
{
    GetGameObject().SetActive(true);
    FindText();
    m_delayTimer = delay;
    GetTransform().SetPosition(pos);
    m_color = c;
    ApplyColor(c.a);
    if (RichText* label = m_text.Get()) {
        label->SetText(text);
    }
    m_stateTimer = 0;
    m_speed = speed;
    GetTransform().localScale = Vector3::Zero();
}

void WzTextPopup::ShowText(std::string_view text, Color c, float speed, float delay)
{
    GetGameObject().SetActive(true);
    FindText();
    m_delayTimer = delay;
    m_color = c;
    ApplyColor(c.a);
    if (RichText* label = m_text.Get()) {
        label->SetText(text);
    }
    // The scale left as it is here lasts only until the delay ends; Update then sets it from the
    // restarted timer.
    m_stateTimer = 0;
    m_speed = speed;
}

Routine WzTextPopup::OnShow(float delay)
{
    co_await WaitSeconds { delay };
    GetGameObject().SetActive(true);
}

void WzTextPopup::Update()
{
    const float dt = Clock::DeltaTime();
    m_delayTimer -= dt;
    if (m_delayTimer > 0) {
        return;
    }
    GetGameObject().SetActive(true);
    m_stateTimer += dt;
    const float t = m_stateTimer;
    // Before dt comes off, this is 1 up to 0.5 s and 0.5 at 0.75 s; with dt at 0.02 the result
    // reaches 0 at 0.99 s.
    const float alpha = Mathf::Clamp01((1 - t) * 2) - dt;
    ApplyColor(alpha);
    Vector3 position = GetTransform().GetPosition();
    position.y += m_speed * dt * alpha * 2.5f;
    GetTransform().SetPosition(position);
    const float scale = Mathf::Clamp01(t * 10);
    GetTransform().localScale = { scale, scale, scale };
    if (alpha <= 0) {
        GetGameObject().SetActive(false);
    }
}

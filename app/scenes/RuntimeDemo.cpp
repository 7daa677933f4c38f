/*
 * Fills a scene with six coloured, labelled quads and draws them through an engine callback. Each
 * quad enters a shared list when enabled and leaves it when disabled, bobs from a routine that
 * resumes each frame, and tilts in its update. The draw callback walks that list, so the list is
 * the only link between the two entry points: without the callback the quads move unseen, and
 * without quads the callback draws nothing.
 */
#include "app/scenes/RuntimeDemo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/SceneManager.h"

namespace {

class DemoQuad final : public Component {
public:
    DemoQuad(Color color, std::string label, float phase) : m_color(color), m_label(std::move(label)), m_phase(phase) { }

    void Draw(Renderer& r) const
    {
        const Affine2D world = GetTransform().LocalToWorld();
        RoundedRectStyle style;
        style.radius = 28;
        style.borderWidth = 6;
        style.borderColor = Color::White().WithAlpha(0.85f);
        style.hasShadow = true;
        style.shadow.offset = { 0, -10 };
        style.shadow.blur = 22;
        style.shadow.color = Color::Black().WithAlpha(0.45f);
        r.DrawRoundedRect({ -90, -90, 180, 180 }, style, m_color, world);
        if (Font* font = r.GetDefaultFont()) {
            const float size = 64;
            const float width = font->MeasureRun(m_label, size);
            r.DrawTextRun(*font, size, m_label, { -width / 2, -22 }, Color::White(), world);
        }
    }

    // The enabled quads, kept as they come and go, so the game's frames search no scene for them.
    static std::vector<const DemoQuad*>& Live()
    {
        static std::vector<const DemoQuad*> live;
        return live;
    }

protected:
    void OnEnable() override { Live().push_back(this); }
    void OnDisable() override { std::erase(Live(), this); }
    void Start() override { StartRoutine(Bob()); }
    // The angle is set outright from the clock, not added to, so it swings between -8 and 8
    // without drifting. The phase keeps the quads out of step.
    void Update() override { GetTransform().localEulerAngles.z = 8.f * std::sin(static_cast<float>(Clock::GameTime()) * 1.5f + m_phase); }

private:
    Routine Bob()
    {
        // Read once, before the loop: reading it each frame would stack every offset on the last
        // one.
        const float baseY = GetTransform().localPosition.y;
        for (;;) {
            GetTransform().localPosition.y = baseY + 24.f * std::sin(static_cast<float>(Clock::GameTime()) * 2.f + m_phase);
            // Hands control back until the next frame; without it the endless loop would never
            // return.
            co_await WaitFrame {};
        }
    }

    Color m_color;
    std::string m_label;
    float m_phase;
};

} // namespace

void BuildRuntimeDemoScene(Scene&)
{
    struct Look {
        const char* label;
        uint32_t rgb;
    };
    const Look looks[] = { { "2", 0x3b82f6 }, { "4", 0x10b981 }, { "8", 0xf59e0b }, { "16", 0xef4444 }, { "32", 0x8b5cf6 }, { "64", 0xec4899 } };
    const Vector2 screen = Application::ScreenSize();
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create(std::string("Quad") + looks[i].label);
        const float col = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
        go->GetTransform().localPosition = { screen.x * (0.3f + 0.4f * col), screen.y * (0.75f - 0.25f * row) };
        // On a screen 540 wide the scale is 0.9, so a 180 quad covers 162 while the columns stand
        // 216 apart.
        const float scale = screen.x / 540.f * 0.9f;
        go->GetTransform().localScale = { scale, scale, 1 };
        go->AddComponent<DemoQuad>(Color::FromRgb(looks[i].rgb), looks[i].label, static_cast<float>(i));
    }
}

void InstallRuntimeDemoDrawing(Engine& engine)
{
    engine.AddDrawCallback([](Renderer& r) {
        if (!r.IsDrawingFrame()) {
            return;
        }
        for (const DemoQuad* quad : DemoQuad::Live()) {
            quad->Draw(r);
        }
    });
}

#pragma once
#include "platform/runtime/Affine2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class Camera;
class Canvas;
class RectTransform;
class Renderer;

// What a graphic needs to draw itself.
struct UiDrawContext {
    Renderer* renderer { nullptr };
    // The graphic's local coordinates to output pixels.
    Affine2D transform { };
    // Canvas-group alpha multiplied down to this graphic.
    float alpha { 1 };
    // The graphic's local rect.
    Rect rect { };
};

// Base of everything a canvas draws. A graphic registers with its nearest canvas while enabled;
// touches hit it when it is a raycast target and no canvas group or filter above it says no.
class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    bool IsRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    // Tint applied on top of the colour by a control (a button's pressed or disabled state).
    Color GetTint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    // Place in the last drawn frame (later = on top); -1 until drawn.
    int GetDepth() const { return m_depth; }

    RectTransform& GetRectTransform();
    Canvas* GetCanvas();

    // The screen point in this graphic's local coordinates (through the canvas's camera if any).
    Vector2 ScreenToLocal(Vector2 screenPoint);
    // Plain rectangle test.
    bool ContainsScreenPoint(Vector2 screenPoint);
    // The hit filter: canvas groups that let touches through and RaycastFilter components above.
    bool PassesRaycastFilters(Vector2 screenPoint, Camera* eventCamera);
    // False when flipped away from the viewer by tilts about x or y.
    bool FacesViewer() const;

    // An optional settings component a raycaster module keeps for this graphic (touch radii),
    // cached here so touches need no component search. It is looked up once on first use and
    // set directly by settings components that arrive later.
    Component* GetTouchSettings() const { return m_touchSettings.Get(); }
    void SetTouchSettings(Component* settings);
    bool IsTouchSettingsSearched() const { return m_touchSettingsSearched; }

    // Runtime internals.
    void SetDepth(int depth) { m_depth = depth; }
    void ForgetCanvas(Canvas& canvas);
    // Re-registers with `canvas` when the graphic was moved under another one while enabled.
    void EnsureCanvas(Canvas& canvas);
    void Draw(const UiDrawContext& context);

protected:
    // The colour to draw with already has tint and alpha applied.
    virtual void OnDraw(const UiDrawContext& context, Color color) = 0;

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    virtual void OnGraphicAwake() { }
    virtual void OnGraphicEnable() { }
    virtual void OnGraphicDisable() { }

private:
    Color m_color { Color::White() };
    Color m_tint { Color::White() };
    bool m_raycastTarget { true };
    int m_depth { -1 };
    RectTransform* m_rectTransform { nullptr };
    Handle<Canvas> m_canvas;
    Handle<Component> m_touchSettings;
    bool m_touchSettingsSearched { false };
};

#pragma once
#include <vector>

#include "platform/runtime/Affine2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class Camera;
class Graphic;
class RectTransform;

enum class CanvasRenderMode {
    // Drawn straight onto the screen: world = screen pixels.
    ScreenOverlay,
    // Placed in front of a camera and drawn through it (a camera shake moves it). Without a
    // camera it behaves as a screen overlay.
    Camera,
};

// A surface that UI graphics draw on. Every canvas, nested or not, draws as a unit of its own in
// sorting order (ties: hierarchy order). A root canvas (no canvas above it) takes its rect from the
// screen and its CanvasScaler; a nested canvas lays out like any element and reads the render mode
// and scale factor of its root.
class Canvas final : public Component {
public:
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    CanvasRenderMode GetRenderMode() const;
    void SetRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }
    Camera* GetWorldCamera() const { return m_worldCamera; }
    void SetWorldCamera(Camera* camera) { m_worldCamera = camera; }
    float GetPlaneDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float distance) { m_planeDistance = distance; }

    bool IsRootCanvas() const;
    Canvas* GetRootCanvas();
    // Canvas units to screen pixels of the root canvas (1 without a scaler).
    float GetScaleFactor();
    // True when drawn as a screen overlay, which includes camera mode without a camera.
    bool IsScreenOverlay();
    // The camera screen points go through: none for a screen overlay.
    Camera* GetEventCamera();
    // World points to output pixels (identity for a screen overlay).
    Affine2D WorldToScreenMatrix();
    Vector2 ScreenToWorldPoint(Vector2 screen);

    RectTransform& GetRectTransform();
    // Position of this canvas in the last drawn frame's canvas order (0 = drawn first).
    int GetRenderOrder() const { return m_renderOrder; }

    // The enabled graphics whose nearest canvas is this one, in the order they were enabled.
    const std::vector<Graphic*>& GetGraphics() const { return m_graphics; }

    // Every canvas alive, in creation order.
    static const std::vector<Canvas*>& All();

    // Runtime internals.
    void RegisterGraphic(Graphic& graphic);
    void UnregisterGraphic(Graphic& graphic);
    void SetRenderOrder(int order) { m_renderOrder = order; }
    // Looks the root canvas up again (the layout pass does, as nesting can change).
    void RefreshRoot();
    // Root canvases: sizes the rect from the screen and the scaler and places the transform.
    void UpdateRootLayout(Vector2 screenSize);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_sortingOrder { 0 };
    CanvasRenderMode m_renderMode { CanvasRenderMode::ScreenOverlay };
    Camera* m_worldCamera { nullptr };
    float m_planeDistance { 100 };
    float m_scaleFactor { 1 };
    int m_renderOrder { 0 };
    RectTransform* m_rect { nullptr };
    // The root canvas as of the last layout (or first use): touches ask for it per graphic.
    Handle<Canvas> m_root;
    GameObject* m_rootParent { nullptr };
    std::vector<Graphic*> m_graphics;
};

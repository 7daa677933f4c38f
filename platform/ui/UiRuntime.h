#pragma once
#include "platform/runtime/Vector.h"

class Application;
class OverlayDrawer;
class Renderer;

// The UI's two entry points into the frame loop.
//
//   Input phase, after the pointer and keys have been fed to Input:
//       UiRuntime::ProcessInput();          // raycasts, press/release/click, drag, selection
//   Draw phase, between Renderer::BeginFrame and Renderer::EndFrame:
//       UiRuntime::Draw(Renderer::I());     // layout, then every canvas in sorting order
//
// Draw also works with no renderer: it still lays out and gives graphics their depths, which
// touches need, so headless logic behaves exactly as on screen. Install() registers both on an
// Application for hosts that begin and end the renderer's frame themselves.
class UiRuntime {
public:
    static void ProcessInput();
    static void Layout();
    // Lays out one root canvas's subtree now (a canvas does so when it wakes, so the creation
    // hooks of its children see their real positions).
    static void LayoutCanvas(class Canvas& root);
    static void Draw(Renderer* renderer);
    // Adds ProcessInput to the Input phase and Draw(Renderer::I()) to the Draw phase.
    static void Install(Application& app);

    static void AddOverlay(OverlayDrawer* overlay);
    static void RemoveOverlay(OverlayDrawer* overlay);

    // Graphics visited by the last Draw, drawn or not (alpha 0 still counts).
    static int GetLastGraphicCount();
};

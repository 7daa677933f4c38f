#pragma once

class Engine;
class Scene;

// A scene that exercises the runtime and the drawing path: rounded, labelled quads that bob with
// routines and turn with per-frame hooks.
void BuildRuntimeDemoScene(Scene& scene);
void InstallRuntimeDemoDrawing(Engine& engine);

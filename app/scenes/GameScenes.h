#pragma once

// The game's scenes: the bootstrap scene (first of the build), "LoadingScene", "HomeScene" and
// "IngameScene". Registers them with the scene manager.
namespace GameScenes {
constexpr const char* BOOTSTRAP = "Bootstrap";
void Register();
// Every canvas of the given scene keeps the 9:16 reference area, letterboxed on other shapes.
void LetterboxCanvases();
} // namespace GameScenes

#pragma once

// The game's scenes: the bootstrap scene (first of the build), "LoadingScene", "HomeScene" and
// "IngameScene". Registers them with the scene manager.
namespace GameScenes {
constexpr const char* BOOTSTRAP = "Bootstrap";
// A developer scene ("--scene popup-preview"): the notice, then the rating popup.
constexpr const char* POPUP_PREVIEW = "popup-preview";
void Register();
// Every canvas of the given scene keeps the 9:16 reference area, letterboxed on other shapes.
void LetterboxCanvases();
} // namespace GameScenes

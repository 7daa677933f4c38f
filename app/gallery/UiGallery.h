#pragma once

class Scene;

// The UI gallery: every widget of the toolkit on one screen. Pages at three sorting orders (a
// home page, a HUD above it and a modal popup dimming both), buttons in their normal, pressed and
// disabled states, rich text with size and colour tags, an input field with its placeholder, a
// grid, sliced, filled and raw images. Register it as a scene ("ui-gallery").
void BuildUiGalleryScene(Scene& scene);

#pragma once

class GameBroadManager;
class Scene;

// The in-game scene's board content: the board with its 35 cells, the next-block preview, the
// target display, the score and coin counters, the level intro and level-clear overlays, combo
// captions and particle effects, and the scene's flow controller (LevelManager) that starts play.
// Tile art is painted on the first call (through the renderer when there is one).
void BuildIngameBoardScene(Scene& scene);

// The same, with the flow controller waiting in Prepare until its StartGame() is called.
void BuildIngameBoardSceneHeld(Scene& scene);

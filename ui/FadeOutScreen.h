#pragma once
#include <memory>
#include <string>

#include "framework/Singleton.h"
#include "platform/ui/OverlayDrawer.h"

class AsyncOperation;
class Texture;

// A full-screen black fade drawn over everything, and scene switches behind it: the next scene is
// loaded in the background with its activation held back, the screen goes black, the scene is
// let in, and the black fades away over the new scene. One instance, kept across scene loads.
//
// Direction 1 fades to black, -1 back to clear; the alpha moves by m_fFadeSpeed per second
// (times the speed factor) in every drawing pass.
class FadeOutScreen : public Singleton<FadeOutScreen>, public OverlayDrawer {
public:
    std::shared_ptr<Texture> m_fadeOutTexture;
    float m_fFadeSpeed { 2 };
    float m_fSpeedFactor { 1 };
    float m_fDrawDept { -1000 };
    float m_fAlpha { 1 };
    int m_nFadeDir { -1 };
    std::shared_ptr<AsyncOperation> m_async;
    std::string m_sceneToLoad;

    static FadeOutScreen* I() { return Instance(); }

    // Answers how long the fade takes.
    float BeginFade(int direction, float fSpeedFactor);
    bool IsDir(int nDir) const { return m_nFadeDir == nDir; }
    bool IsFinished(int nDir) const;
    // Starts the background load now and switches behind black once it is ready; answers the
    // time of the fade-out it starts with (0 for an empty name).
    float LoadScene(const std::string& sScene, float speed);
    // Fades to black first, then loads in the background and switches.
    void LoadSceneAsync(const std::string& sScene, float speed);
    void Reset(float fAlpla) { m_fAlpha = fAlpla; }
    // "Textures/black_bg" from the assets, or a black texture made on the spot.
    void LoadTexture();

    int GetOverlayDepth() const override { return int(m_fDrawDept); }
    void DrawOverlay(Renderer* renderer, Vector2 screenSize) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnSingletonDestroy() override;
};

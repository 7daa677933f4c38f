/*
 * Registers a builder function for each of the game's scenes; loading a scene by name runs its
 * builder, which creates the objects in code. The builders share two helpers, one for the gradient
 * canvas and one for the loader object with the game and sound managers. Each builder ends by
 * switching the canvases made so far to keep their reference area. Two small components live here
 * as well: one drives the loading bar, the other plays through a preview of popups.
 */
#include "ui/UiStyle.h"
#include "app/art/GameIconArt.h"
#include "app/scenes/GameScenes.h"

#include <algorithm>
#include <string>

#include "app/scenes/IngameBoard.h"
#include "app/ui/GamePages.h"
#include "app/ui/PageKit.h"
#include "core/GameManager.h"
#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "framework/startup/LoadingGame.h"
#include "framework/startup/WzFirstLoader.h"
#include "framework/startup/WzGameLoader.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "services/GameAudio.h"
#include "services/SoundManager.h"
#include "platform/runtime/Routine.h"
#include "ui/UIHandler.h"
#include "ui/popups/UITextPopupMenu.h"
#include "ui/popups/UIWzRatePopup.h"

namespace {

constexpr Color BACKDROP_TOP = UiStyle::BACKDROP_TOP;
constexpr Color BACKDROP_BOTTOM = UiStyle::BACKDROP_BOTTOM;

// Returns the canvas's transform so that a caller can add content above the gradient, which itself
// takes no touches.
Transform& Backdrop(const std::string& name)
{
    GameObject* canvas = UiFactory::CreateCanvas(name, 0);
    UiImage* backdrop = UiFactory::CreateImage("Backdrop", canvas->GetTransform(), Color::White());
    backdrop->SetGradient(QuadColors::Vertical(BACKDROP_BOTTOM, BACKDROP_TOP));
    backdrop->SetRaycastTarget(false);
    return canvas->GetTransform();
}

// The loading screen's bar follows the pending scene load.
class LoadingBar final : public Component {
public:
    Handle<UiImage> m_fill;
    Handle<LoadingGame> m_loading;

protected:
    void Update() override
    {
        // Either handle is empty until BuildLoading has set it, and again once its object is
        // destroyed; the bar then keeps its last fill.
        if (!m_fill || !m_loading) {
            return;
        }
        const auto& op = m_loading->GetOperation();
        // Progress and the minimum time both gate the switch; show the slower of the two.
        const float progress = op ? op->progress / 0.9f : 0.f;
        const float time = m_loading->GetTimer() / LoadingGame::MIN_SECONDS;
        // Dividing by 0.9 makes a load progress of 0.9 count as full. At progress 0.45 the load
        // gives 0.5; with a quarter of the minimum time gone, the bar shows 0.25. Before the load
        // has started, progress is 0 and the bar stays empty.
        m_fill->SetFillAmount(std::min(progress, time));
    }
};

// Used by the home, in-game and preview scenes, so each of them can be loaded directly. The
// GameLoader gets its UI template and icon here, right after it is added.
GameObject* Loader()
{
    GameObject* loader = GameObject::Create("GameLoader");
    auto* gameLoader = loader->AddComponent<GameLoader>();
    gameLoader->m_uiRootTemplate = &UiRootTemplate();
    gameLoader->m_gameIcon = GameIconArt::IconSprite();
    loader->AddComponent<GameManager>();
    GameAudio::Fill(*loader->AddComponent<SoundManager>());
    return loader;
}

void BuildBootstrap(Scene&)
{
    Backdrop("BootCanvas");
    GameObject::Create("FirstLoader")->AddComponent<WzFirstLoader>();
    // This comes last in every builder, because it reaches only the canvas scalers that exist when
    // it is called.
    GameScenes::LetterboxCanvases();
}

void BuildLoading(Scene&)
{
    Transform& canvas = Backdrop("LoadingCanvas");
    PageKit::Label(canvas, "Title", "FRANDLE", 170, PageKit::GOLD, { 1000, 220 }, { 0, 200 });
    PageKit::Label(canvas, "Status", "Loading...", 56, PageKit::MUTED, { 800, 80 }, { 0, -120 });
    UiImage* track = UiFactory::CreatePanel("BarTrack", canvas, Color { 1, 1, 1, 0.12f }, 22);
    track->GetRectTransform().Place({ 0.5f, 0.5f }, { 700, 44 }, { 0, -220 });
    UiImage* fill = UiFactory::CreatePanel("BarFill", track->GetTransform(), PageKit::GREEN, 22);
    fill->SetType(UiImage::Type::Filled);
    fill->SetFillMethod(UiImage::FillMethod::Horizontal);
    // Starts empty, so the bar does not flash full before the first Update.
    fill->SetFillAmount(0);
    GameObject* flow = GameObject::Create("Loading");
    auto* loading = flow->AddComponent<LoadingGame>();
    auto* bar = flow->AddComponent<LoadingBar>();
    // The bar gets its two handles only now, after both the fill image and the LoadingGame
    // component exist.
    bar->m_fill = fill;
    bar->m_loading = loading;
    GameScenes::LetterboxCanvases();
}

void BuildHome(Scene&)
{
    Loader();
    Backdrop("HomeCanvas");
    GameObject::Create("HomeManager")->AddComponent<HomeManager>();
    GameScenes::LetterboxCanvases();
}

void BuildIngame(Scene& scene)
{
    Loader();
    BuildIngameBoardScene(scene);
    GameScenes::LetterboxCanvases();
}

// A developer's look at the framework popups no game flow opens on its own: the "no video"
// notice, then (once it is closed) the rating popup, over the game's backdrop.
class PopupPreview final : public Component {
protected:
    void Start() override { StartRoutine(Run()); }

private:
    Routine Run()
    {
        // Waiting one frame lets the objects created with the scene start first, so the menus
        // hidden below are already there.
        co_await WaitFrame {};
        if (UIHandler* handler = UIHandler::I()) {
            handler->HideAllMenus();
        }
        if (UITextPopupMenu::instance) {
            UITextPopupMenu::instance->ShowText("ADS NOT AVAILABLE!", "OK", nullptr);
            // One frame passes before the popup is polled, which gives it time to open. The loop
            // checks the instance again each frame, since the popup may be destroyed during the
            // wait.
            co_await WaitFrame {};
            while (UITextPopupMenu::instance && UITextPopupMenu::instance->IsEnabled()) {
                co_await WaitFrame {};
            }
        }
        // The rating popup's first stage opens on the second request of a process.
        for (int i = 0; i < 2 && !(UIWzRatePopup::i && UIWzRatePopup::i->IsEnabled()); ++i) {
            // At most two requests are made, and none if the popup is already open.
            UIWzRatePopup::ShowRatePopup();
        }
    }
};

void BuildPopupPreview(Scene&)
{
    Loader();
    Backdrop("PreviewCanvas");
    GameObject::Create("PopupPreview")->AddComponent<PopupPreview>();
    GameScenes::LetterboxCanvases();
}

} // namespace

// Only links names to builders; no scene is built here. Most names come from the classes that own
// them, so a scene is registered under the same constant they use.
void GameScenes::Register()
{
    SceneManager::Register(BOOTSTRAP, BuildBootstrap);
    SceneManager::Register(WzFirstLoader::LOADING_SCENE, BuildLoading);
    SceneManager::Register(HomeManager::HOME_SCENE, BuildHome);
    SceneManager::Register(LevelManager::INGAME_SCENE, BuildIngame);
    SceneManager::Register(POPUP_PREVIEW, BuildPopupPreview);
}

void GameScenes::LetterboxCanvases()
{
    for (CanvasScaler* scaler : SceneManager::FindObjectsOfType<CanvasScaler>(true)) {
        scaler->keepReferenceArea = true;
    }
}

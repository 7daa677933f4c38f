/*
 * Joins the engine to the game at start-up. Install registers the scenes, hangs input, drawing,
 * suspend and pause callbacks on the engine, fills the hooks through which board, UI, audio and
 * ads code reach each other, adds the run report's fields and creates an object for components
 * that must outlive a scene change. Little of this runs at once: the callbacks are stored, and
 * those that need the level manager or the UI handler look it up on each call and cope with its
 * absence. Saving rests on the settings store, flushed both on suspend and in Shutdown.
 */
#include "app/GameSetup.h"

#include <filesystem>

#include "app/Autoplay.h"
#include "app/art/TileArt.h"
#include "app/CommandLine.h"
#include "app/DevicePlay.h"
#include "app/RunReport.h"
#include "app/StoreNotices.h"
#include "app/gallery/UiGallery.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/QoDemoScene.h"
#include "app/scenes/RuntimeDemo.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "cash/UIWinPP.h"
#include "cash_sdk/QoAchievementManager.h"
#include "core/BoardHooks.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/Tile.h"
#include "core/UserData.h"
#include "crosspromo/views/UIWzCrossPromotionBanner.h"
#include "framework/DeploymentConfig.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiRuntime.h"
#include "services/GameAudio.h"
#include "services/GameSoundBank.h"
#include "services/WzMusicSave.h"
#include "ads/Norakit.h"
#include "ads/WzAnalytics.h"
#include "ads/WzAdsHandler.h"
#include "ads/WzNorakitHelper.h"
#include "framework/startup/WzGameLoader.h"
#include "ui/UIHandler.h"
#include "ui/popups/PopupLinks.h"
#include "ui/popups/UITextPopupMenu.h"

namespace GameSetup {

namespace {

// Gives the report a readable state. There is no default case, so a compiler that checks switches
// can point out a state added later; until then it comes out as "Unknown".
const char* StateName(GameState state)
{
    switch (state) {
    case GameState::Prepare: return "Prepare";
    case GameState::Playing: return "Playing";
    case GameState::Paused: return "Paused";
    case GameState::PreGameOver: return "PreGameOver";
    case GameState::GameOver: return "GameOver";
    }
    return "Unknown";
}

// The slots assigned here are simply overwritten if this runs again. The listener and the report
// fields are appended instead, which is why those two functions below keep a once-only flag.
void WireHooks()
{
    UIHandler::SetClickSoundHook([] { GameAudio::PlayClick(); });
    // A hold that arrives while there is no level manager or no board is dropped, not remembered
    // for the next board.
    UIPPAdd::boardHold = [](bool hold) {
        LevelManager* flow = LevelManager::I();
        if (GameBroadManager* board = flow ? flow->m_boardManager.Get() : nullptr) {
            hold ? board->Pause() : board->Resume();
        }
    };
    // A cleared level shows the level-reward page and waits for the player's tap.
    BoardHooks::showWinPage = [] {
        if (UIHandler* handler = UIHandler::I()) {
            handler->GotoMenu<UIWinPP>(false, false);
        }
    };
    // Must ask about the same page type that showWinPage opens; if one of the two is changed
    // alone, the board would be told about the wrong page.
    BoardHooks::isWinPageEnabled = [] {
        UIHandler* handler = UIHandler::I();
        return handler && handler->IsMenuEnabled(typeid(UIWinPP));
    };
    // Reads the setting on each call, so a switch flipped during play counts from the next
    // question on.
    BoardHooks::soundIsOn = [] { return WzMusicSave::SoundIsOn; };
    BoardHooks::stopMusic = [] { GameAudio::StopMusic(); };
    // With no UI handler the answer is false, as there can be no modal page to wait for.
    BoardHooks::haveModalNode = [] { return UIHandler::I() && UIHandler::I()->HaveModalNode(); };
    GameEvents::onMerge = [](int number) { GameAudio::PlayMerge(number); };
    GameEvents::onDrop = [] { GameAudio::PlayDrop(); };
    // The combo's size is not passed on, unlike a merge's number, so every combo asks for the same
    // sound.
    GameEvents::onCombo = [](int) { GameAudio::PlayCombo(); };
    GameEvents::onLevelClear = [] { GameAudio::PlayLevelClear(); };
    GameEvents::onGameOver = [] { GameAudio::PlayGameOver(); };
    PopupLinks::SetGameIconSource([] { return WzGameLoader::GameIcon(); });
    // Only raises the flag; this hook never lowers it again.
    PopupLinks::SetIgnoreInterstitialHook([] { WzAdsHandler::IgnoreInterstitial = true; });
    UIWzCrossPromotionBanner::SetDesignEventSink([](const std::string& name) { WzAnalytics::NewDesignEvent(name); });
    // A message is lost when no popup exists at that moment, because nothing here keeps it for
    // later.
    GameManager::showTextPopup = [](std::string_view text, std::string_view button) {
        if (UITextPopupMenu* popup = UITextPopupMenu::instance) {
            popup->ShowText(text, button);
        }
    };
}

// What the ads did in this run: shows counted by the SDK host, records by the SDK's queue.
nlohmann::ordered_json AdsReport()
{
    nlohmann::ordered_json ads;
    const WzNorakitHelper::Counters shows = WzNorakitHelper::Instance().GetCounters();
    Norakit* sdk = Norakit::Instance();
    // Without an SDK instance a fresh set of counters stands in, so the report has the same keys
    // either way.
    const NorakitAnalytics::Counters records = sdk ? sdk->Analytics().GetCounters() : NorakitAnalytics::Counters {};
    ads["interstitials_shown"] = shows.interstitialsShown;
    ads["rewarded_started"] = shows.rewardedStarted;
    ads["rewarded_completed"] = shows.rewardedCompleted;
    ads["banner_shown"] = shows.bannerShown;
    ads["events_recorded"] = records.recorded;
    ads["events_uploaded"] = records.uploaded;
    ads["batches_failed"] = records.batchesFailed;
    // Stays JSON null until there is an SDK instance with attribution info, which keeps "not
    // known" apart from a network name.
    ads["attribution"] = sdk && sdk->GetAttributionInfo() ? nlohmann::ordered_json(sdk->GetAttributionInfo()->network) : nlohmann::ordered_json();
    return ads;
}

void KeepLastGoodCopy()
{
    // A second Install must not add a second listener, or each level start would ask for two
    // backups. The flag has no lock, so calls are expected from one thread.
    static bool added = false;
    if (added) {
        return;
    }
    added = true;
    // A level start is a safe moment: the board was just saved whole. The copy is written in the
    // background: its writes and syncs took 2.5-4.5 ms of the level's first frame here, more on
    // phone storage.
    LevelManager::AddGameStateChanged([](GameState now, GameState) {
        // Only the new state is tested, so any announced change into Playing asks for a copy,
        // whatever state came before it.
        if (now == GameState::Playing) {
            SettingsStore::I().BackupIfDue(SettingsStore::BackupWait::InBackground);
        }
    });
}

// The functions added here run when RunReport::Build calls them, so the figures date from the
// report and not from start-up. The flag matters because AddField appends without looking for an
// equal name: a second round would work out each value twice.
void AddReportFields()
{
    static bool added = false;
    if (added) {
        return;
    }
    added = true;
    RunReport::AddField("scenes", [] { return nlohmann::ordered_json(SceneManager::LoadHistory()); });
    RunReport::AddField("state", [] {
        LevelManager* flow = LevelManager::I();
        // "none" means there is no level manager, while "Unknown" means there is one whose state
        // has no name above.
        return nlohmann::ordered_json(flow ? StateName(flow->GetState()) : "none");
    });
    RunReport::AddField("score", [] { return nlohmann::ordered_json(UserData::GetScore()); });
    RunReport::AddField("best", [] { return nlohmann::ordered_json(UserData::GetBestScore()); });
    RunReport::AddField("target", [] { return nlohmann::ordered_json(UserData::GetTargetNumber()); });
    RunReport::AddField("blocks_spawned", [] { return nlohmann::ordered_json(GameEvents::GetCounters().blocksSpawned); });
    RunReport::AddField("merges", [] { return nlohmann::ordered_json(GameEvents::GetCounters().merges); });
    RunReport::AddField("max_tile", [] {
        // Takes the larger of the counter and the saved cells. With a counter at 64 and a 512 in
        // the saved grid, the report says 512.
        int best = GameEvents::GetCounters().maxTile;
        for (int i = 0; i < UserData::GRID_SIZE; ++i) {
            best = std::max(best, UserData::GetNumber(i));
        }
        return nlohmann::ordered_json(best);
    });
    RunReport::AddField("levels_cleared", [] { return nlohmann::ordered_json(GameEvents::GetCounters().levelsCleared); });
    RunReport::AddField("game_overs", [] { return nlohmann::ordered_json(GameEvents::GetCounters().gameOvers); });
    RunReport::AddField("sound_bank_bytes", [] { return nlohmann::ordered_json(GameSoundBank::Shared().HeldBytes()); });
    RunReport::AddField("cash", [] {
        // Offers the reward popup opened and what was collected, against both balances.
        nlohmann::ordered_json cash;
        cash["feature_on"] = QuillonPPCardHandler::IsPPEnabled();
        int collected = 0;
        int granted = 0;
        // Starts as an empty object and not as null: value() throws on null, and a run without
        // offers then reports {}.
        nlohmann::ordered_json byEvent = nlohmann::ordered_json::object();
        nlohmann::ordered_json collectedByEvent = nlohmann::ordered_json::object();
        for (const UIPPAdd::Offer& offer : UIPPAdd::Offers()) {
            // Counts offers per event, starting from 0 for a name not seen yet: two offers of one
            // event go 0 to 1, then 1 to 2.
            byEvent[offer.eventName] = byEvent.value(offer.eventName, 0) + 1;
            if (offer.collected) {
                ++collected;
                // Only collected offers add to the sum. Offers of 50, 30 and 20 cents with the 30
                // left uncollected give 3 shown, 2 collected and 70 cents granted.
                granted += offer.cents;
                collectedByEvent[offer.eventName] = collectedByEvent.value(offer.eventName, 0) + 1;
            }
        }
        cash["offers_shown"] = UIPPAdd::Offers().size();
        cash["offers_collected"] = collected;
        cash["cents_granted"] = granted;
        cash["balance_cents"] = UserData::GetUSD();
        cash["sdk_cash_cents"] = QoAchievementManager().GetCash();
        cash["offers_by_event"] = std::move(byEvent);
        cash["collected_by_event"] = std::move(collectedByEvent);
        return cash;
    });
    RunReport::AddField("pages_shown", [] { return nlohmann::ordered_json(PageWatcher::PagesShown()); });
    RunReport::AddField("ads", [] { return AdsReport(); });
    RunReport::AddField("grid", [] {
        // The board on screen when there is one, else the saved board it would be built from.
        nlohmann::ordered_json grid = nlohmann::ordered_json::array();
        LevelManager* flow = LevelManager::I();
        GameBroadManager* board = flow ? flow->m_boardManager.Get() : nullptr;
        for (int i = 0; i < UserData::GRID_SIZE; ++i) {
            // Cells run row by row: were MAX_COL 5, index 7 would be row 1, column 2. The saved
            // grid is read with the same index, so both must keep this order. The choice falls
            // cell by cell, and a cell without a tile takes its saved number.
            const Tile* tile = board && board->IsBuilt() ? board->GetTile(i / GameBroadManager::MAX_COL, i % GameBroadManager::MAX_COL) : nullptr;
            grid.push_back(tile ? tile->GetNumber() : UserData::GetNumber(i));
        }
        return grid;
    });
}

} // namespace

std::string DefaultAssetDir(const char* argv0)
{
    // The build copies the packaged assets beside the executable's build tree.
    return FileSystem::AssetPathBesideExecutable(argv0);
}

void Install(Engine& engine, const CommandLine& commandLine)
{
    // Comes first, so that whatever reads the deployment settings further down finds the chosen
    // file. An empty option leaves the path as it was.
    if (!commandLine.configFile.empty()) {
        DeploymentConfig::SetFilePath(commandLine.configFile);
    }
    // Started early to give the worker thread a head start; a board that needs the pictures sooner
    // waits for them.
    TileArt::StartPainting();
    GameScenes::Register();
    SceneManager::Register("ui-gallery", BuildUiGalleryScene);
    SceneManager::Register("runtime-demo", BuildRuntimeDemoScene);
    SceneManager::Register("qo-demo", BuildQoDemoScene);
    InstallRuntimeDemoDrawing(engine);

    engine.AddInputCallback([] { UiRuntime::ProcessInput(); });
    engine.AddDrawCallback([](Renderer& renderer) {
        if (!renderer.IsDrawingFrame()) {
            // Still laid out: touches and the board read the cells' positions.
            UiRuntime::Draw(nullptr);
            return;
        }
        UiRuntime::Draw(&renderer);
        // Drawn after the UI, with the matrix the main camera has at this point of the frame.
        ParticleSystem::DrawAll(renderer, Camera::Main().WorldToScreenMatrix());
    });
    // A suspended process may be ended by the system without ever reaching Shutdown, so changes
    // must be written out now.
    engine.AddSuspendCallback([] { SettingsStore::I().Flush(); });
    engine.AddPauseCallback([](bool isPaused) {
        // A pause that comes while there is no ads handler is ignored.
        if (WzAdsHandler* ads = WzAdsHandler::Existing()) {
            ads->OnApplicationPause(isPaused);
        }
    });

    GameAudio::Install();
    WireHooks();
    KeepLastGoodCopy();
    AddReportFields();

    // Lives in the persistent scene because its components have to go on working while game scenes
    // are swapped. StoreNotices, for one, may have to wait for a popup that a later scene brings.
    GameObject* tools = GameObject::Create("DesktopPlay", SceneManager::PersistentScene());
    tools->AddComponent<KeyboardPlay>();
    tools->AddComponent<PageWatcher>();
    tools->AddComponent<MusicKeeper>();
    tools->AddComponent<StoreNotices>();
    if (commandLine.autoplay) {
        tools->AddComponent<Autoplay>();
    }
}

// Install must have run before this scene is loaded, since the scenes are registered there.
std::string FirstScene() { return GameScenes::BOOTSTRAP; }

// Covers an ordinary exit, which need not be preceded by a suspend.
void Shutdown(Engine&) { SettingsStore::I().Flush(); }

} // namespace GameSetup

/*
 * Builds the game's main pages and joins them with the cash, popup, ad and promotion pages into
 * one UI root template. Each builder here makes a page component under the handler, lays out its
 * labels and buttons, stores the labels and marks the page needs later, and gives some parts an
 * entrance animation. The root recipe runs the builders in turn on one canvas and then puts the
 * page manager on that same object. This code attaches no listeners to the buttons, so the object
 * names are what tells them apart.
 */
#include "app/ui/GamePages.h"

#include <string>

#include "app/ui/AdPages.h"
#include "app/ui/CashPages.h"
#include "app/ui/CrossPromotionPages.h"
#include "app/ui/HomePromotion.h"
#include "app/ui/PageKit.h"
#include "cash/PPHandler.h"
#include "cash/UIContinuePlayingPopup.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/RadiusRaycastHandler.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UIHud.h"
#include "ui/UILose.h"
#include "ui/UIPause.h"
#include "ui/UISign.h"
#include "ui/UITapToStart.h"
#include "ui/UIWin.h"
#include "ui/WzScaleOnEnable.h"
#include "services/GameSoundBank.h"
#include "ui/popups/PopupPageBuilders.h"

using namespace PageKit;
using Shape = ShapeIcon::Shape;

namespace {

// Named constants again, because the icon is passed to PillButton by address.
constexpr Shape PLAY = Shape::Play;
constexpr Shape RESTART = Shape::Restart;
constexpr Shape HOME = Shape::Home;

// The cash-out buttons exist on their pages but stay hidden while the cash feature is off.
void CashButton(Transform& parent, Vector2 position, Vector2 anchor, float diameter)
{
    Button* paypal = RoundButton(parent, "PaypalButton", Shape::Cash, GREEN, diameter, position, anchor);
    paypal->GetGameObject().SetActive(false);
    // The handler goes on the parent, not on the button it controls, because the button is hidden.
    // The home page passes the same parent here and to BuildCashBar, so it carries two handlers,
    // each with its own holder.
    parent.GetGameObject().AddComponent<PPHandler>()->m_holder = &paypal->GetGameObject();
}

// Lays out four tiles as a loose, hand-placed row around the height y, each one tilted and popping
// in after the one before it.
void LogoTiles(Transform& parent, float y)
{
    struct Tile {
        const char* text;
        uint32_t rgb;
    };
    const Tile tiles[] = { { "2", 0x3B82F6 }, { "4", 0x10B981 }, { "8", 0xF59E0B }, { "16", 0xEF4444 } };
    for (int i = 0; i < 4; ++i) {
        UiImage* tile = UiFactory::CreatePanel(std::string("LogoTile") + tiles[i].text, parent, Color::FromRgb(tiles[i].rgb), 30);
        tile->SetRaycastTarget(false);
        // Tiles 170 wide stand 190 apart, centred at -285, -95, 95 and 285, so the row is
        // symmetric with gaps of 20. Odd indexes sit 18 above y and even ones 18 below.
        tile->GetRectTransform().Place({ 0.5f, 0.5f }, { 170, 170 }, { -285.f + 190.f * static_cast<float>(i), y + (i % 2 ? 18.f : -18.f) });
        tile->GetTransform().localEulerAngles.z = i % 2 ? 4.f : -4.f;
        Label(tile->GetTransform(), "Text", tiles[i].text, 90, INK, { 160, 120 }, {});
        // The delays are 0.10, 0.17, 0.24 and 0.31, which makes the tiles appear from left to
        // right.
        UiStyle::PopIn(tile->GetGameObject(), 0.1f + 0.07f * static_cast<float>(i));
    }
}

} // namespace

void BuildHomePage(Transform& handler)
{
    auto* home = MakePage<UIHome>(handler, "UIHome", false);
    Transform& t = home->GetTransform();
    RichText* title = Label(t, "Title", "FRANDLE", 170, GOLD, { 1000, 220 }, { 0, 620 });
    // The first vector repeats the position the title was given on the line above. Move the title
    // and both have to change, or the slide ends somewhere else.
    UiStyle::SlideIn(title->GetGameObject(), { 0, 620 }, { 0, 260 });
    Label(t, "Tagline", "drop, merge, reach the goal", 50, MUTED, { 900, 80 }, { 0, 490 });
    LogoTiles(t, 280);

    UiImage* best = Panel(t, "BestPanel", { 560, 200 }, { 0, 10 });
    UiStyle::PopIn(best->GetGameObject(), 0.3f);
    Label(best->GetTransform(), "BestCaption", "BEST SCORE", 44, MUTED, { 500, 60 }, { 0, 50 });
    // The zero is only a starting text; the page keeps the label so that it can write the real
    // score.
    home->m_bestScoreText = Label(best->GetTransform(), "BestScoreText", "0", 90, INK, { 500, 110 }, { 0, -30 });

    Button* play = PillButton(t, "PlayButton", "PLAY", GREEN, { 660, 200 }, { 0, -270 }, { 0.5f, 0.5f }, &PLAY);
    UiStyle::SlideIn(play->GetGameObject(), { 0, -270 }, { 0, -700 }, 0.26f);

    Button* sound = RoundButton(t, "SoundButton", Shape::Speaker, BLUE, 160, { -230, -560 });
    // OffMark returns the mark it puts on the button, and the page keeps it to show whether the
    // setting is off. The vibrate button below works the same way.
    home->m_soundOffIcon = OffMark(*sound, "SoundOffIcon");
    Button* vibrate = RoundButton(t, "VibrateButton", Shape::Vibrate, BLUE, 160, { 0, -560 });
    home->m_vibrateOffIcon = OffMark(*vibrate, "VibrateOffIcon");
    Button* rate = RoundButton(t, "RateButton", Shape::Star, ORANGE, 160, { 230, -560 });
    float delay = 0.35f;
    // Carries on after the best-score panel at 0.3: the three buttons pop in at 0.35, 0.43 and
    // 0.51.
    for (Button* round : { sound, vibrate, rate }) {
        UiStyle::PopIn(round->GetGameObject(), delay);
        delay += 0.08f;
    }
    CashButton(t, { 0, -780 }, { 0.5f, 0.5f }, 150);
    BuildCashBar(t, 840);
}

void BuildHudPage(Transform& handler)
{
    auto* hud = MakePage<UIHud>(handler, "UIHud", false);
    Transform& t = hud->GetTransform();
    // Beside the next-block preview, clear of the board and the counters.
    RoundButton(t, "PauseButton", Shape::Pause, BLUE, 120, { 120, 1510 }, { 0, 0 });
    // Mirrors the pause button: the same height and size, anchored to the bottom right corner and
    // not the bottom left, so both keep their distance from the sides on any width.
    CashButton(t, { -120, 1510 }, { 1, 0 }, 120);
}

void BuildPausePage(Transform& handler)
{
    auto* pause = MakePage<UIPause>(handler, "UIPause", true);
    UiImage* panel = Panel(pause->GetTransform(), "Panel", { 860, 1120 });
    // The panel rests at the centre, so the position to slide to is zero. The buttons and labels
    // are its children and travel with it.
    UiStyle::SlideIn(panel->GetGameObject(), {}, { 0, 420 });
    Transform& t = panel->GetTransform();
    Label(t, "Title", "PAUSED", 110, INK, { 760, 140 }, { 0, 420 });
    // Names and captions differ on this page: ExitButton reads RESUME and PlayButton reads RELOAD.
    // Renaming an object to match its caption would change what the page is told was pressed.
    PillButton(t, "ExitButton", "RESUME", GREEN, { 640, 160 }, { 0, 220 }, { 0.5f, 0.5f }, &PLAY);
    PillButton(t, "PlayButton", "RELOAD", BLUE, { 640, 160 }, { 0, 10 }, { 0.5f, 0.5f }, &RESTART);
    PillButton(t, "HomeButton", "HOME", GREY, { 640, 160 }, { 0, -200 }, { 0.5f, 0.5f }, &HOME);
    Button* vibrate = RoundButton(t, "VibrateButton", Shape::Vibrate, BLUE, 150, { 0, -400 });
    pause->m_vibrateOffIcon = OffMark(*vibrate, "VibrateOffIcon");
    // The vibrate button stays centred and this one stands 200 to its right, so the row still
    // looks right while the cash button is hidden.
    CashButton(t, { 200, -400 }, { 0.5f, 0.5f }, 150);
}

void BuildLosePage(Transform& handler)
{
    auto* lose = MakePage<UILose>(handler, "UILose", true);
    UiImage* panel = Panel(lose->GetTransform(), "Panel", { 860, 1060 });
    UiStyle::SlideIn(panel->GetGameObject(), {}, { 0, 900 }, 0.28f);
    Transform& t = panel->GetTransform();
    RichText* title = Label(t, "Title", "GAME OVER", 110, UiStyle::DANGER, { 780, 140 }, { 0, 380 });
    // The title starts at 0.25 and the score at 0.4, so the result is revealed in two steps.
    UiStyle::PopIn(title->GetGameObject(), 0.25f);
    Label(t, "ScoreCaption", "SCORE", 48, MUTED, { 600, 70 }, { 0, 230 });
    lose->m_scoreText = Label(t, "ScoreText", "0", 160, INK, { 760, 190 }, { 0, 100 });
    UiStyle::PopIn(lose->m_scoreText->GetGameObject(), 0.4f);
    // The starting text already has the shape of the full line, prefix included, so whoever
    // rewrites this label has to supply the prefix too.
    lose->m_bestScoreText = Label(t, "BestScoreText", "BEST: 0", 56, GOLD, { 760, 80 }, { 0, -40 });
    PillButton(t, "RestartButton", "RESTART", GREEN, { 640, 160 }, { 0, -200 }, { 0.5f, 0.5f }, &RESTART);
    PillButton(t, "HomeButton", "HOME", GREY, { 640, 160 }, { 0, -405 }, { 0.5f, 0.5f }, &HOME);
}

void BuildWinPage(Transform& handler)
{
    auto* win = MakePage<UIWin>(handler, "UIWin", true);
    UiImage* panel = Panel(win->GetTransform(), "Panel", { 860, 860 });
    // The panel pops in at once, the trophy at 0.2 and the title at 0.3. The later two are
    // children of the panel, so starting them sooner would blend their motion into its own.
    UiStyle::PopIn(panel->GetGameObject());
    Transform& t = panel->GetTransform();
    GameObject* trophy = UiFactory::CreateRect("Trophy", t);
    trophy->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 220, 220 }, { 0, 230 });
    trophy->AddComponent<ShapeIcon>(Shape::Trophy)->SetColor(GOLD);
    UiStyle::PopIn(*trophy, 0.2f);
    RichText* title = Label(t, "Title", "YOU WIN!", 110, GOLD, { 760, 140 }, { 0, 40 });
    UiStyle::PopIn(title->GetGameObject(), 0.3f);
    PillButton(t, "ClaimButton", "CLAIM", GREEN, { 600, 170 }, { 0, -240 });
}

void BuildTapToStartPage(Transform& handler)
{
    auto* tap = MakePage<UITapToStart>(handler, "UITapToStart", false);
    Transform& t = tap->GetTransform();
    UiStyle::PopIn(Label(t, "Hint", "TAP TO START", 96, INK, { 900, 140 }, { 0, -200 })->GetGameObject());
    PillButton(t, "StartGameButton", "START", GREEN, { 520, 160 }, { 0, -400 }, { 0.5f, 0.5f }, &PLAY);
}

void BuildContinuePopup(Transform& handler)
{
    auto* popup = MakePage<UIContinuePlayingPopup>(handler, "UIContinuePlayingPopup", true);
    UiImage* panel = Panel(popup->GetTransform(), "Panel", { 860, 820 });
    UiStyle::PopIn(panel->GetGameObject());
    Transform& t = panel->GetTransform();
    // At 620 wide the title ends 310 from the centre of a panel that reaches 430, which leaves 120
    // on each side and keeps the text off the close button.
    Label(t, "Title", "WELCOME BACK", 90, INK, { 620, 120 }, { 0, 270 });
    Label(t, "Message", "Your last board is waiting.\nContinue it or start over?", 50, MUTED, { 760, 160 }, { 0, 120 });
    PillButton(t, "ContinueButton", "CONTINUE", GREEN, { 620, 150 }, { 0, -70 }, { 0.5f, 0.5f }, &PLAY);
    PillButton(t, "RestartButton", "NEW GAME", BLUE, { 620, 150 }, { 0, -265 }, { 0.5f, 0.5f }, &RESTART);
    UiStyle::CloseButton(t);
}

void BuildSignPage(Transform& handler)
{
    auto* sign = MakePage<UISign>(handler, "UISign", true);
    UiImage* panel = Panel(sign->GetTransform(), "Panel", { 900, 1160 });
    UiStyle::PopIn(panel->GetGameObject());
    Transform& t = panel->GetTransform();
    // The title keeps clear of the close button in the panel's corner.
    Label(t, "Title", "DAILY REWARD", 90, GOLD, { 620, 120 }, { 0, 470 });
    Label(t, "Message", "Come back every day for cash!", 48, MUTED, { 780, 80 }, { 0, 360 });
    // Passes the page along with the panel, because the rows have to be stored in its m_nodes as
    // well as drawn. The two lines of cells reach from 230 down to -230, between the message at
    // 360 and the claim button at -440.
    BuildSignRows(t, *sign);
    PillButton(t, "ClaimButton", "CLAIM", GREEN, { 560, 160 }, { 0, -440 });
    UiStyle::CloseButton(t);
}

// Returns one shared template, set up on the first call. The lambda is the full recipe for the UI
// tree, and its order matters where a component relies on objects made before it.
const ObjectTemplate& UiRootTemplate()
{
    static const ObjectTemplate root("UIRoot", [](GameObject& rootObject) {
        GameObject::Create("EventSystem", &rootObject.GetTransform())->AddComponent<EventSystem>();
        GameObject::Create("RadiusRaycastHandler", &rootObject.GetTransform())->AddComponent<RadiusRaycastHandler>();
        GameObject* handler = UiFactory::CreateCanvas("UIHandler", 10, &rootObject.GetTransform());
        if (auto* scaler = handler->GetComponent<CanvasScaler>()) {
            scaler->keepReferenceArea = true;
        }
        Transform& t = handler->GetTransform();
        BuildHomePage(t);
        BuildHudPage(t);
        BuildPausePage(t);
        BuildLosePage(t);
        BuildWinPage(t);
        BuildTapToStartPage(t);
        BuildContinuePopup(t);
        BuildSignPage(t);
        BuildCashPages(t);
        BuildPopupPages(t);
        BuildShowingAdPage(t);
        // The click sound's source sits on the same object as the page manager and is added before
        // it, so it is already present when the manager arrives.
        handler->AddComponent<AudioSource>()->SetClip(GameSoundBank::Shared().Get(GameSound::Click));
        BuildCrossPromotionPages(t);
        // Added once every page is a child of this canvas, the promotion pages included. A new
        // page belongs above this line, so that the manager does not come up without it.
        handler->AddComponent<UIHandler>();
        rootObject.AddComponent<HomePromotion>();
        // Floating texts have a canvas of their own beside the page manager, whose children are all pages.
        BuildTextPopupLayer(&rootObject.GetTransform());
        BuildBannerSpace(rootObject.GetTransform());
    });
    return root;
}

/*
 * Assembles the in-game screen in code: panels, labels, tiles and overlays are created under one
 * canvas, and the components that run the game are then handed pointers to the parts they drive.
 * Build does the work, with small helpers above it for tiles, captions and effects. Two objects,
 * the board and the flow controller, stay inactive until their fields are filled, and the board is
 * activated first. Canvas children draw in creation order, so moving a block of code changes what
 * covers what. The tile styles and the two templates are statics that outlive a single build and
 * are shared by later ones.
 */
#include "ui/UiStyle.h"
#include "app/scenes/IngameBoard.h"

#include <memory>
#include <string>

#include "app/art/TileArt.h"
#include "app/ui/CashPages.h"
#include "cash/FlyingPPCard.h"
#include "cash/UIGiveCoinHandler.h"
#include "core/AutoGridLayout.h"
#include "core/CoinText.h"
#include "core/ComboHandler.h"
#include "core/ComboText.h"
#include "core/CombineEffect.h"
#include "core/EffectParticles.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/ScoreText.h"
#include "core/Tile.h"
#include "core/TileAnim.h"
#include "core/TilePickup.h"
#include "core/TileStyleHolder.h"
#include "core/UILevelClear.h"
#include "core/UIOrder.h"
#include "core/UITargetNumber.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace {

constexpr Color BACKDROP_TOP = UiStyle::BACKDROP_TOP;
constexpr Color BACKDROP_BOTTOM = UiStyle::BACKDROP_BOTTOM;
// The board sits a shade deeper than the pages' panels, so a page over it stands out.
constexpr Color PANEL = Color::FromRgb(0x1E2246);
constexpr Color SLOT = Color::FromRgb(0x2C3163);
constexpr Color CAPTION = UiStyle::INK_SOFT;
constexpr Color INK = UiStyle::INK;

// The board stands clear of the ad banner's strip along the bottom edge (170 reference units), and
// its cells stay square: 5 columns and 7 rows of 168 with 14 between them and 12 of padding, whole
// pixels at the half and full reference sizes.
constexpr float BOARD_WIDTH = 920;
// Both sizes follow from the cell arithmetic: 12 + 5*168 + 4*14 + 12 = 920 across and 12 + 7*168 +
// 6*14 + 12 = 1284 up. A change to the padding, the spacing or the number of cells means working
// them out again, and the same 12 and 14 are repeated where Build sets up TileHolder and its grid.
constexpr float BOARD_HEIGHT = 1284;
// The NEXT row is positioned from this as well: 190 + 1284 + 20 puts it at 1494, which is 20 above
// the board.
constexpr float BOARD_BOTTOM = 190;

// Touches must reach the board: nothing drawn on it catches a raycast.
template<typename T>
T* Quiet(T* graphic)
{
    // Returning the same pointer lets a creation call be wrapped in place and still be assigned or
    // passed on.
    graphic->SetRaycastTarget(false);
    return graphic;
}

// Dereferences without a test, so the object must already have a RectTransform. The callers pass
// objects made by UiFactory, or ones that BuildTile has just given the component.
RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }

// A cell: an optional slot panel, the animated child with the picture "Icon" and the number label.
void BuildTile(GameObject& root, bool withSlot)
{
    // The root must arrive without a RectTransform, since one is added here. The 180 by 180 is a
    // starting size, which FreeTile replaces with its caller's.
    root.AddComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 180, 180 });
    if (withSlot) {
        UiImage* slot = Quiet(root.AddComponent<UiImage>());
        slot->SetColor(SLOT);
        slot->SetCornerRadius(22);
    }
    // The picture and the number both hang under Anim, so moving or scaling that child carries
    // them along while the slot on the root stays where it is.
    GameObject* anim = UiFactory::CreateRect("Anim", root.GetTransform());
    anim->AddComponent<TileAnim>();
    UiImage* icon = Quiet(UiFactory::CreateImage("Icon", anim->GetTransform(), Color::White()));
    // The picture and the label both start disabled, so a fresh tile shows at most its empty slot
    // until one of them is enabled.
    icon->SetEnabled(false);
    RichText* text = Quiet(UiFactory::CreateText("Text", anim->GetTransform(), "", 76, INK));
    text->SetAutoSize(true, 34);
    // With wrapping off, a long number has to fit on one line, so auto-size is on to let it shrink
    // within the margins of 10 set below.
    text->SetWrap(false);
    text->SetEnabled(false);
    Rt(text->GetGameObject()).Stretch(10, 10, 10, 10);
    // Tile goes on last, when Anim, Icon and Text already exist, and it is handed no pointers to
    // them here.
    root.AddComponent<Tile>();
}

const ObjectTemplate& CellTemplate()
{
    // A function-local static is built on the first call and kept until the program ends, so each
    // scene build instantiates from the same template.
    static const ObjectTemplate cell("Tile", [](GameObject& root) { BuildTile(root, true); });
    return cell;
}

const ObjectTemplate& PickupTemplate()
{
    // This has to be static: Build stores its address in m_pickupTemplate, and a local object
    // would leave the board with a dangling pointer.
    static const ObjectTemplate pickup("Pickup", [](GameObject& root) {
        root.AddComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 180, 180 });
        GameObject* anim = UiFactory::CreateRect("Anim", root.GetTransform());
        anim->AddComponent<TileAnim>();
        UiImage* icon = Quiet(UiFactory::CreateImage("Icon", anim->GetTransform(), Color::White()));
        Rt(icon->GetGameObject()).Stretch(40, 40, 40, 40);
        // Without an initialised renderer no texture can be made, so the icon keeps its plain
        // white image and the pickup still gets its full set of components.
        if (Renderer* renderer = Renderer::I(); renderer && renderer->IsInitialised()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->texture = renderer->CreateTexture(TileArt::PickupPicture());
            icon->SetSprite(sprite);
        }
        root.AddComponent<TilePickup>();
    });
    return pickup;
}

CombineEffect* BuildEffect(const std::string& name, Transform& parent, ParticleSettings settings)
{
    GameObject* root = UiFactory::CreateRect(name, parent);
    GameObject* system = UiFactory::CreateRect(name + "Particles", root->GetTransform());
    // The settings were taken by value, so they can be moved into the particle component. They
    // must not be read after this point.
    system->AddComponent<EffectParticles>(std::move(settings));
    CombineEffect* effect = root->AddComponent<CombineEffect>();
    // The particle child is switched off together with its parent. The returned pointer stays
    // usable, because deactivating an object does not remove its components.
    root->SetActive(false);
    return effect;
}

RichText* Caption(const std::string& name, Transform& parent, const std::string& text, float size, Color color)
{
    RichText* label = Quiet(UiFactory::CreateText(name, parent, text, size, color));
    // Captions stay on one line unless the caller turns wrapping back on, as the combo captions do
    // for their two-line text.
    label->SetWrap(false);
    return label;
}

Tile* FreeTile(const std::string& name, Transform& parent, TileStyleHolder* styles, Vector2 size)
{
    GameObject* o = GameObject::Create(name, &parent);
    // This has to come first: it adds the RectTransform that is resized next and the Tile that is
    // fetched after that.
    BuildTile(*o, false);
    Rt(*o).Place({ 0.5f, 0.5f }, size);
    Tile* tile = o->GetComponent<Tile>();
    // Build passes the holder that the board also uses, so loose tiles and the board take their
    // looks from one set of styles.
    tile->SetStyles(styles);
    return tile;
}

void Build(Scene& scene, bool autoStart)
{
    static std::vector<TileStyle> styles;
    static bool painted = false;
    Renderer* renderer = Renderer::I();
    // Painting happens on the first build, and again when an initialised renderer is present but
    // the first style has no valid icon. For example, a first build without a renderer sets
    // painted; if that left styles[0] without an icon, a later build with a renderer paints again.
    // The first entry stands for the whole set, and the others are not tested.
    if (!painted || (renderer && renderer->IsInitialised() && (styles.empty() || !styles[0].Icon || !styles[0].Icon->IsValid()))) {
        styles = TileArt::BuildStyles(renderer);
        painted = true;
    }

    GameObject* canvasObject = UiFactory::CreateCanvas("BoardCanvas", 0, scene);
    Transform& canvas = canvasObject->GetTransform();

    UiImage* backdrop = Quiet(UiFactory::CreateImage("Backdrop", canvas, Color::White()));
    backdrop->SetGradient(QuadColors::Vertical(BACKDROP_BOTTOM, BACKDROP_TOP));

    // The board object is built inactive so its references are in place before it wakes.
    GameObject* boardObject = GameObject::Create("Board", &canvas);
    boardObject->SetActive(false);
    boardObject->AddComponent<RectTransform>()->Stretch();
    auto* styleHolder = boardObject->AddComponent<TileStyleHolder>();
    styleHolder->TileStyles = styles;
    auto* coins = boardObject->AddComponent<UIGiveCoinHandler>();
    auto* board = boardObject->AddComponent<GameBroadManager>();

    // Heads-up row: score, target, coins.
    UiImage* scorePanel = Quiet(UiFactory::CreatePanel("ScorePanel", canvas, PANEL, 28));
    // Score and coins mirror each other: both panels are 300 by 190, anchored to opposite top
    // corners, with the horizontal offset going from 50 to -50.
    Rt(scorePanel->GetGameObject()).Place({ 0, 1 }, { 300, 190 }, { 50, -60 });
    Rt(Caption("ScoreCaption", scorePanel->GetTransform(), "SCORE", 36, CAPTION)->GetGameObject()).Place({ 0.5f, 1 }, { 280, 50 }, { 0, -18 });
    // The bouncing holders rest at local zero inside a centred box.
    GameObject* scoreBox = UiFactory::CreateRect("ScoreBox", scorePanel->GetTransform());
    Rt(*scoreBox).Place({ 0.5f, 0.5f }, { 280, 90 }, { 0, -26 });
    GameObject* scoreHolder = UiFactory::CreateRect("ScoreHolder", scoreBox->GetTransform());
    RichText* scoreLabel = Caption("ScoreText", scoreHolder->GetTransform(), "0", 72, INK);
    scoreLabel->SetAutoSize(true, 30);
    auto* scoreText = scorePanel->GetGameObject().AddComponent<ScoreText>();
    scoreText->m_text = scoreLabel;
    scoreText->m_holder = scoreHolder;

    UiImage* coinPanel = Quiet(UiFactory::CreatePanel("CoinPanel", canvas, PANEL, 28));
    Rt(coinPanel->GetGameObject()).Place({ 1, 1 }, { 300, 190 }, { -50, -60 });
    Rt(Caption("CoinCaption", coinPanel->GetTransform(), "COINS", 36, CAPTION)->GetGameObject()).Place({ 0.5f, 1 }, { 280, 50 }, { 0, -18 });
    GameObject* coinBox = UiFactory::CreateRect("CoinBox", coinPanel->GetTransform());
    Rt(*coinBox).Place({ 0.5f, 0.5f }, { 280, 90 }, { 0, -26 });
    GameObject* coinHolder = UiFactory::CreateRect("CoinHolder", coinBox->GetTransform());
    UiImage* coinIcon = Quiet(UiFactory::CreateImage("CoinIcon", coinHolder->GetTransform(), Color::White()));
    Rt(coinIcon->GetGameObject()).Place({ 0.5f, 0.5f }, { 76, 76 }, { -80, 0 });
    if (renderer && renderer->IsInitialised()) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = renderer->CreateTexture(TileArt::PickupPicture());
        coinIcon->SetSprite(sprite);
    } else {
        // Without a renderer a plain gold disc takes the picture's place: a radius of 38 is half
        // of the 76 side, which rounds the square into a circle.
        coinIcon->SetColor(Color::FromRgb(0xFFC83D));
        coinIcon->SetCornerRadius(38);
    }
    RichText* coinLabel = Caption("CoinText", coinHolder->GetTransform(), "0", 64, INK);
    Rt(coinLabel->GetGameObject()).Place({ 0.5f, 0.5f }, { 170, 90 }, { 40, 0 });
    coinLabel->SetAutoSize(true, 28);
    auto* coinText = coinPanel->GetGameObject().AddComponent<CoinText>();
    coinText->m_text = coinLabel;
    coinText->m_holder = coinHolder;

    GameObject* targetObject = UiFactory::CreateRect("TargetDisplay", canvas);
    Rt(*targetObject).Place({ 0.5f, 1 }, { 300, 250 }, { 0, -40 });
    // This one component is later handed to the order overlay, the level-clear overlay and the
    // board, so all three work on the same target display.
    auto* target = targetObject->AddComponent<UITargetNumber>();
    GameObject* targetHolder = UiFactory::CreateRect("Holder", targetObject->GetTransform());
    UiImage* targetPanel = Quiet(UiFactory::CreatePanel("TargetPanel", targetHolder->GetTransform(), Color::FromRgb(0xFFD54F), 30));
    Rt(targetPanel->GetGameObject()).Stretch(0, 0, 0, 0);
    Rt(Caption("GoalCaption", targetHolder->GetTransform(), "GOAL", 38, Color::FromRgb(0x3A2A00))->GetGameObject())
        .Place({ 0.5f, 1 }, { 280, 56 }, { 0, -16 });
    RichText* targetLabel = Caption("TargetText", targetHolder->GetTransform(), "", 92, Color::FromRgb(0x1B1B1F));
    Rt(targetLabel->GetGameObject()).Place({ 0.5f, 0.5f }, { 280, 120 }, { 0, -24 });
    targetLabel->SetAutoSize(true, 36);
    // The marker is a sibling of Holder and not its child, so it keeps its place when the holder
    // is moved, scaled or hidden.
    GameObject* centerMarker = UiFactory::CreateRect("CenterMarker", targetObject->GetTransform());
    Rt(*centerMarker).Place({ 0.5f, 0.5f }, { 10, 10 }, { 0, -10 });
    target->m_holder = targetHolder;
    target->m_centerMarker = centerMarker;
    target->m_text = targetLabel;

    // The next block.
    GameObject* nextPanel = UiFactory::CreateRect("NextPanel", canvas);
    Rt(*nextPanel).Place({ 0.5f, 0 }, { 400, 150 }, { 0, BOARD_BOTTOM + BOARD_HEIGHT + 20 });
    Rt(Caption("NextCaption", nextPanel->GetTransform(), "NEXT", 40, CAPTION)->GetGameObject()).Place({ 0, 0.5f }, { 150, 60 }, { 40, 0 });
    Tile* nextTile = FreeTile("NextTile", nextPanel->GetTransform(), styleHolder, { 130, 130 });
    // FreeTile has already centred the tile, so it is placed a second time to shift it 60 to the
    // right, away from the NEXT caption.
    Rt(nextTile->GetGameObject()).Place({ 0.5f, 0.5f }, { 130, 130 }, { 60, 0 });

    // The board.
    UiImage* boardPanel = Quiet(UiFactory::CreatePanel("BoardPanel", canvas, PANEL, 36));
    Rt(boardPanel->GetGameObject()).Place({ 0.5f, 0 }, { BOARD_WIDTH, BOARD_HEIGHT }, { 0, BOARD_BOTTOM });
    // Created before TileHolder, so the faint strip lies behind the cells. At 175 it is slightly
    // wider than a 168 cell, and its height of 1268 leaves 8 free at each end of the panel.
    UiImage* indicator = Quiet(UiFactory::CreatePanel("IndicatorLine", boardPanel->GetTransform(), Color { 1, 1, 1, 0.08f }, 24));
    Rt(indicator->GetGameObject()).Place({ 0.5f, 0.5f }, { 175, BOARD_HEIGHT - 16 });
    GameObject* holder = UiFactory::CreateRect("TileHolder", boardPanel->GetTransform());
    Rt(*holder).Stretch(12, 12, 12, 12);
    auto* grid = holder->AddComponent<AutoGridLayout>();
    grid->m_IsColumn = true;
    // The column count comes from the board's own constant, while BOARD_WIDTH was worked out for 5
    // columns. The two have to agree for the cells to stay square.
    grid->m_Column = GameBroadManager::MAX_COL;
    grid->SetSpacing({ 14, 14 });
    // Added after TileHolder, so whatever is placed in here draws over the cells.
    GameObject* pickups = UiFactory::CreateRect("TileTempHolder", boardPanel->GetTransform());

    GameObject* templateHost = UiFactory::CreateRect("Templates", canvas);
    // The source cell is put in a host that is then switched off, so it stays out of sight while
    // the board holds it as tileRandom.
    GameObject* cellSource = CellTemplate().Instantiate(&templateHost->GetTransform());
    cellSource->SetName("TileRandom");
    templateHost->SetActive(false);

    // Effects and captions above the board.
    CombineEffect* dropEffect = BuildEffect("DropEffect", canvas, ParticleSettings::DropBurst());
    CombineEffect* mergeEffect = BuildEffect("MergeEffect", canvas, ParticleSettings::MergeBurst(Color::FromRgb(0xFFE082)));
    GameObject* comboObject = UiFactory::CreateRect("Combo", canvas);
    Rt(*comboObject).Place({ 0.5f, 0.5f }, { 900, 200 }, { 0, 200 });
    auto* combo = comboObject->AddComponent<ComboHandler>();
    // The burst is parented to Combo and not to the canvas, so it shares the captions' position
    // and is hidden with them when Combo is.
    combo->m_comboEffect = BuildEffect("ComboEffect", comboObject->GetTransform(), ParticleSettings::ComboBurst());
    const char* words[] = { "Nice!", "Great!", "Amazing!", "Incredible!", "Unbelievable!" };
    // Each pass makes one caption for level i + 1: i = 0 gives ComboText1 with "Nice!" and "Combo
    // x1", and i = 4 gives ComboText5 with "Combo x5+". They are appended in rising order, so
    // index 0 of m_texts holds level 1.
    for (int i = 0; i < 5; ++i) {
        GameObject* captionObject = UiFactory::CreateRect(std::string("ComboText") + std::to_string(i + 1), comboObject->GetTransform());
        captionObject->AddComponent<CanvasGroup>();
        RichText* words0 = Caption("Words", captionObject->GetTransform(),
            std::string("<b>") + words[i] + "</b>\n<size=60%>Combo x" + std::to_string(i + 1) + (i == 4 ? "+" : "") + "</size>",
            110, Color::FromRgb(0xFFE066));
        words0->SetWrap(true);
        auto* text = captionObject->AddComponent<ComboText>(i + 1);
        combo->m_texts.emplace_back(text);
        captionObject->SetActive(false);
    }

    // Overlays.
    GameObject* orderObject = UiFactory::CreateRect("OrderOverlay", canvas);
    auto* order = orderObject->AddComponent<UIOrder>();
    GameObject* orderHolder = UiFactory::CreateRect("Holder", orderObject->GetTransform());
    Rt(*orderHolder).Place({ 0.5f, 0.5f }, { 300, 300 });
    order->m_orderTile = FreeTile("OrderTile", orderHolder->GetTransform(), styleHolder, { 300, 300 });
    order->m_holder = orderHolder;
    order->m_target = target;

    GameObject* clearObject = UiFactory::CreateRect("LevelClearOverlay", canvas);
    auto* clear = clearObject->AddComponent<UILevelClear>();
    // Drawn in this order: the dim, the win burst, the caption over the burst, the tile over both.
    UiImage* dim = Quiet(UiFactory::CreateImage("Background", clearObject->GetTransform(), Color { 0.02f, 0.02f, 0.08f, 0.72f }));
    // The burst and the caption are children of the dim, so they show and hide with the object
    // stored as m_bgHolder. The tile's holder is a separate sibling and can be animated on its
    // own.
    clear->m_winEffect = BuildEffect("WinEffect", dim->GetTransform(), ParticleSettings::WinBurst());
    Rt(Caption("ClearCaption", dim->GetTransform(), "<b>LEVEL CLEAR!</b>", 96, Color::FromRgb(0xFFE066))->GetGameObject())
        .Place({ 0.5f, 0.5f }, { 1000, 140 }, { 0, 330 });
    GameObject* clearHolder = UiFactory::CreateRect("Holder", clearObject->GetTransform());
    Rt(*clearHolder).Place({ 0.5f, 0.5f }, { 300, 300 });
    clear->m_orderTile = FreeTile("WinTile", clearHolder->GetTransform(), styleHolder, { 300, 300 });
    clear->m_holder = clearHolder;
    clear->m_bgHolder = &dim->GetGameObject();
    clear->m_target = target;

    // The board receives its parts from here on. They must be set before the object is activated
    // below, since its startup code may use them; a new reference belongs above that call.
    board->tileRandom = cellSource->GetComponent<Tile>();
    board->m_nextTile = nextTile;
    board->m_pickupTemplate = &PickupTemplate();
    board->m_tileHolder = holder;
    board->m_tileTempHolder = pickups;
    board->m_indicatorLine = &indicator->GetGameObject();
    board->m_tileStyles = styleHolder;
    board->m_targetNumberHandler = target;
    board->m_orderUI = order;
    board->m_levelClearUI = clear;
    board->m_coinHandler = coins;
    board->m_comboHandler = combo;
    board->m_dropEffect = dropEffect;
    board->m_mergeEffect = mergeEffect;
    boardObject->SetActive(true);

    // The same pattern again: the object stays inactive while the board, the card and the start
    // mode are set. It is activated after the board, so a flow that starts play at once finds the
    // board already awake.
    GameObject* flowObject = GameObject::Create("LevelManager", scene);
    flowObject->SetActive(false);
    auto* card = flowObject->AddComponent<FlyingPPCard>();
    BuildFlyingCard(canvas, *card);
    auto* flow = flowObject->AddComponent<LevelManager>();
    flow->m_boardManager = board;
    flow->m_flyingPPHandler = card;
    flow->m_autoStart = autoStart;
    flowObject->SetActive(true);
}

} // namespace

void BuildIngameBoardScene(Scene& scene) { Build(scene, true); }

// Goes through the same Build, so the objects and their wiring are identical and just m_autoStart
// differs.
void BuildIngameBoardSceneHeld(Scene& scene) { Build(scene, false); }

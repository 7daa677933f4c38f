/*
 * Builds the gallery scene in code: a background canvas, then one root canvas holding the home,
 * HUD and popup pages, each with its own canvas. The section builders place widgets at fixed
 * coordinates measured from the top-left corner. A controller receives handles to the finished
 * pages, opens them in order when it starts and writes their sorting orders into the badges. After
 * that, the HUD and popup pages answer clicks by opening and closing the popup, which the HUD
 * finds through the UIHandler's list of menus.
 */
#include "app/gallery/UiGallery.h"

#include <string>
#include <vector>

#include "app/gallery/GalleryArt.h"
#include "app/gallery/GalleryPages.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/RadiusRaycastHandler.h"
#include "ui/RadiusRaycaster.h"
#include "ui/RadiusTouchUI.h"
#include "ui/UIHandler.h"
#include "ui/UiStyle.h"

// After the base class has handled the click, the pause button looks for the popup by its type
// among the handler's menus, so the two pages need no pointer to each other. Without a UIHandler
// the click opens nothing.
void GalleryHudPage::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "PauseButton")) {
        if (UIHandler* manager = UIHandler::I()) {
            for (const auto& page : manager->m_menus) {
                if (auto* popup = dynamic_cast<GalleryPopupPage*>(page.Get())) {
                    popup->Enable(true);
                }
            }
        }
    }
}

void GalleryPopupPage::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    // Both buttons only close the popup; the page object stays, so the HUD's pause button can
    // enable it again.
    if (IsName(button, "OkButton") || IsName(button, "LaterButton")) {
        Enable(false);
    }
}

namespace {

// The gallery shows the toolkit in the game's one style.
constexpr Color INK = UiStyle::INK;
constexpr Color MUTED = UiStyle::INK_SOFT;
constexpr Color SECTION = UiStyle::INK_SOFT;
constexpr Color ACCENT = UiStyle::SECONDARY;
constexpr Color PANEL_DARK = UiStyle::PANEL;

// Places an element by its top-left corner, in reference units from the parent's top-left.
RectTransform* PlaceTopLeft(GameObject& o, float x, float top, float w, float h)
{
    // The object must already have a RectTransform, since the result is used without a check.
    auto* rt = o.GetComponent<RectTransform>();
    rt->SetAnchors({ 0, 1 }, { 0, 1 });
    rt->SetPivot({ 0, 1 });
    rt->SetSizeDelta({ w, h });
    // Callers measure downwards while the y axis points up, hence the minus: top = 330 becomes y =
    // -330.
    rt->SetAnchoredPosition({ x, -top });
    return rt;
}

// Creates the text and gives it a fixed box, so the alignment works inside w x h. Callers may
// restretch the returned label afterwards, which replaces this placement.
RichText* Label(Transform& parent, const char* name, std::string_view text, float x, float top, float w, float h, float size,
                Color color, Alignment alignment = Alignment::MiddleLeft)
{
    RichText* label = UiFactory::CreateText(name, parent, text, size, color, alignment);
    PlaceTopLeft(label->GetGameObject(), x, top, w, h);
    return label;
}

void Section(Transform& parent, const char* title, float top)
{
    Label(parent, "Section", title, 60, top, 960, 44, 32, SECTION);
    UiImage* rule = UiFactory::CreateImage("Rule", parent, SECTION.WithAlpha(0.35f));
    // Decoration is taken out of raycasts throughout the gallery, so it cannot catch touches meant
    // for the controls.
    rule->SetRaycastTarget(false);
    PlaceTopLeft(rule->GetGameObject(), 60, top + 46, 960, 3);
}

// Makes a full-size page under the root. The canvas gives the page its own sorting order and the
// CanvasGroup is what the controller later sets to full alpha. The caller adds the UIPage
// component once the content is in place.
Transform* MakePage(Transform& root, const char* name, bool modal)
{
    GameObject* o = GameObject::Create(name, &root);
    o->AddComponent<RectTransform>()->Stretch();
    o->AddComponent<Canvas>();
    o->AddComponent<CanvasGroup>();
    o->AddComponent<RadiusRaycaster>();
    if (modal) {
        UiStyle::DarkPanel(*o, false);
    }
    return &o->GetTransform();
}

// UiStyle builds the button with its size and look; the placement then re-anchors it to the
// parent's top-left corner, as for every other element here.
Button* MakeButton(Transform& parent, const char* name, std::string_view label, float x, float top, float w, float h, Color color)
{
    Button* b = UiStyle::MakeButton(parent, name, label, color, { w, h }, {});
    PlaceTopLeft(b->GetGameObject(), x, top, w, h);
    b->GetGameObject().AddComponent<RadiusTouchUI>();
    return b;
}

void BuildButtons(Transform& page)
{
    Section(page, "BUTTONS", 330);
    MakeButton(page, "NormalButton", "Play", 60, 390, 300, 120, ACCENT);
    Button* pressed = MakeButton(page, "PressedButton", "Play", 390, 390, 300, 120, ACCENT);
    // The state is forced so that the pressed look shows without a finger on the button. The three
    // buttons share one row: each is 300 wide with a gap of 30, running from 60 to 1020.
    pressed->ForceState(Selectable::State::Pressed);
    Button* disabled = MakeButton(page, "DisabledButton", "Play", 720, 390, 300, 120, ACCENT);
    disabled->SetInteractable(false);
    Label(page, "Caption", "normal", 60, 516, 300, 40, 32, MUTED, Alignment::MiddleCenter);
    Label(page, "Caption", "pressed", 390, 516, 300, 40, 32, MUTED, Alignment::MiddleCenter);
    Label(page, "Caption", "disabled", 720, 516, 300, 40, 32, MUTED, Alignment::MiddleCenter);
}

void BuildRichText(Transform& page)
{
    Section(page, "RICH TEXT", 575);
    Label(page, "Tags",
          "Sizes <size=70%>small</size> and <size=130%>large</size>, <color=#FFD54A>gold</color>, "
          "<color=#5CE1E6>cyan</color>, <color=#FF6B8B80>half clear</color> and <b>bold</b>",
          60, 635, 960, 120, 44, INK, Alignment::UpperLeft);
    Label(page, "Cash", "$12.50<size=50%> USD</size>", 60, 760, 440, 110, 92, Color::FromRgb(0x7CFF9B));
    UiImage* box = UiFactory::CreatePanel("AutoSizeBox", page, Color::White().WithAlpha(0.06f), 18);
    box->SetRaycastTarget(false);
    PlaceTopLeft(box->GetGameObject(), 540, 760, 480, 110);
    RichText* fit = Label(box->GetTransform(), "AutoSize", "Auto-size shrinks this long caption until it fits its box",
                          0, 0, 480, 110, 60, INK, Alignment::MiddleCenter);
    // Stretching replaces the fixed 480 x 110 placement from Label with insets, so the text is
    // fitted to the box less its margins and not to the full box.
    fit->GetRectTransform().Stretch(16, 8, 16, 8);
    fit->SetAutoSize(true, 18);
}

void BuildInput(Transform& page)
{
    Section(page, "INPUT FIELD", 895);
    InputField* field = UiFactory::CreateInputField("EmailInput", page, "Email Address", 44);
    PlaceTopLeft(field->GetGameObject(), 60, 955, 960, 110);
    field->SetContentType(InputField::ContentType::EmailAddress);
}

void BuildGridAndImages(Transform& page)
{
    Section(page, "GRID AND IMAGES", 1095);

    // A 3 x 3 grid of number tiles.
    static constexpr uint32_t TILE_COLORS[] = { 0xF4E9DC, 0xF1DDB8, 0xF7B267, 0xF79D65, 0xF4845F,
                                                0xF25C54, 0xE9C46A, 0x2A9D8F, 0x6A4C93 };
    GameObject* grid = UiFactory::CreateRect("Grid", page);
    // The side follows from the cells: 3 x 116 plus 2 gaps of 16 is 380. Changing the cell size,
    // spacing or column count means changing this size too.
    PlaceTopLeft(*grid, 60, 1160, 380, 380);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({ 116, 116 });
    layout->SetSpacing({ 16, 16 });
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    int number = 2;
    // The number doubles along with the index, so the nine tiles read 2, 4, 8 up to 512. The loop
    // bound must match the nine entries of TILE_COLORS.
    for (int i = 0; i < 9; ++i, number *= 2) {
        UiImage* tile = UiFactory::CreatePanel("Tile", grid->GetTransform(), Color::FromRgb(TILE_COLORS[i]), 20);
        tile->SetRaycastTarget(false);
        // The first two tiles are pale, so they take dark digits; the stronger colours after them
        // take white.
        const Color text = i < 2 ? Color::FromRgb(0x5B4B3A) : Color::White();
        RichText* label = UiFactory::CreateText("Number", tile->GetTransform(), std::to_string(number), 52, text);
        label->SetAutoSize(true, 20);
        label->GetRectTransform().Stretch(8, 8, 8, 8);
    }

    // A round progress: a disc filled radially, with a hole and its percentage.
    auto disc = GalleryArt::Disc();
    GameObject* ring = UiFactory::CreateRect("Ring", page);
    PlaceTopLeft(*ring, 490, 1160, 220, 220);
    // The order of creation is the stacking order: the fill covers the track, the hole covers the
    // middle of both, and the percentage is added last to stay readable on top.
    UiImage* track = UiFactory::CreateImage("Track", ring->GetTransform(), Color::FromRgb(0x2A2F55));
    UiImage* fill = UiFactory::CreateImage("Fill", ring->GetTransform(), Color::FromRgb(0x5CE1E6));
    fill->SetType(UiImage::Type::Filled);
    fill->SetFillMethod(UiImage::FillMethod::Radial360);
    fill->SetFillOrigin(2);
    fill->SetFillAmount(0.7f);
    UiImage* hole = UiFactory::CreateImage("Hole", ring->GetTransform(), PANEL_DARK);
    // An inset of 34 on each side of the 220 square leaves a hole 152 wide, so the visible band is
    // 34 thick.
    hole->GetRectTransform().Stretch(34, 34, 34, 34);
    for (UiImage* image : { track, fill, hole }) {
        image->SetRaycastTarget(false);
        image->SetSprite(disc);
        if (!disc) {
            // Without a renderer there is no disc sprite. A corner radius of 110, half of the 220
            // side, then rounds the plain square into a circle.
            image->SetCornerRadius(110);
        }
    }
    UiFactory::CreateText("Percent", ring->GetTransform(), "70%", 44, INK);

    // A linear bar filled to 60 %.
    UiImage* bar = UiFactory::CreatePanel("BarTrack", page, Color::FromRgb(0x2A2F55), 18);
    PlaceTopLeft(bar->GetGameObject(), 490, 1410, 220, 36);
    UiImage* barFill = UiFactory::CreatePanel("BarFill", bar->GetTransform(), Color::FromRgb(0x7CFF9B), 18);
    barFill->SetType(UiImage::Type::Filled);
    // The fill method is left at the component's default here, unlike the ring above, which
    // selects the radial one.
    barFill->SetFillAmount(0.6f);
    bar->SetRaycastTarget(false);
    barFill->SetRaycastTarget(false);
    Label(page, "Caption", "filled", 490, 1456, 220, 40, 32, MUTED, Alignment::MiddleCenter);

    // A raw image (a video frame's place) and a nine-sliced panel.
    RawImage* video = GameObject::Create("Video", &page)->AddComponent<RawImage>();
    // This object is created by hand with only a RawImage added, and PlaceTopLeft uses the
    // RectTransform it finds without a check, so the transform is requested first.
    video->GetRectTransform();
    PlaceTopLeft(video->GetGameObject(), 760, 1160, 260, 146);
    video->SetTexture(GalleryArt::VideoFrame());
    // White leaves the texture's own colours as they are; with no texture a flat blue-grey marks
    // the place. The 260 x 146 box keeps the card's 16:9 shape to within a unit.
    video->SetColor(video->GetTexture() ? Color::White() : Color::FromRgb(0x444A70));
    video->SetRaycastTarget(false);
    Label(page, "Caption", "raw image", 760, 1310, 260, 40, 32, MUTED, Alignment::MiddleCenter);

    UiImage* sliced = UiFactory::CreateImage("SlicedPanel", page, Color::White());
    sliced->SetSprite(GalleryArt::SlicedPanel());
    sliced->SetType(UiImage::Type::Sliced);
    // When no sprite could be made, a corner radius of 22 keeps the panel rounded like the picture
    // it replaces.
    if (!sliced->GetSprite()) {
        sliced->SetCornerRadius(22);
    }
    sliced->SetRaycastTarget(false);
    PlaceTopLeft(sliced->GetGameObject(), 760, 1366, 260, 130);
    UiFactory::CreateText("Text", sliced->GetTransform(), "9-slice", 40, Color::FromRgb(0x2E3558));
}

void BuildHome(Transform& page)
{
    // The title starts at 160 to clear the 130-high top bar, which belongs to the HUD page and
    // lies over this one.
    Label(page, "Title", "<b>UI Gallery</b>", 60, 160, 960, 110, 88, INK);
    Label(page, "Subtitle", "Every widget of the toolkit on one screen", 60, 262, 960, 50, 36, MUTED);
    BuildButtons(page);
    BuildRichText(page);
    BuildInput(page);
    BuildGridAndImages(page);
}

void BuildHud(Transform& page)
{
    UiImage* bar = UiFactory::CreateImage("TopBar", page, Color::FromRgb(0x0E1024).WithAlpha(0.92f));
    bar->SetRaycastTarget(false);
    // The bar is first placed with a fixed width, then its anchors are spread over the parent's
    // full width. From then on the size delta is added to the parent's width, so the next line
    // must set it to 0 or the bar would be 1080 too wide.
    PlaceTopLeft(bar->GetGameObject(), 0, 0, 1080, 130)->SetAnchors({ 0, 1 }, { 1, 1 });
    bar->GetRectTransform().SetSizeDelta({ 0, 130 });
    Label(bar->GetTransform(), "Brand", "<b>Frandle</b> <color=#9AA6D6><size=70%>UI toolkit</size></color>", 40, 0, 600, 130, 48, INK);
    UiImage* coins = UiFactory::CreatePanel("Coins", bar->GetTransform(), Color::FromRgb(0xFFD54A), 32);
    coins->SetRaycastTarget(false);
    auto* coinsRect = coins->GetComponent<RectTransform>();
    coinsRect->SetAnchors({ 1, 0.5f }, { 1, 0.5f });
    coinsRect->SetPivot({ 1, 0.5f });
    coinsRect->SetSizeDelta({ 230, 72 });
    // Both items hang from the bar's right edge. The pause button takes 40 to 132 from that edge,
    // so an offset of 160 leaves a gap of 28 before the coins.
    coinsRect->SetAnchoredPosition({ -160, 0 });
    UiFactory::CreateText("Amount", coins->GetTransform(), "<b>1,250</b>", 40, Color::FromRgb(0x3A2A00));
    Button* pause = UiStyle::MakeButton(bar->GetTransform(), "PauseButton", "II", ACCENT, { 92, 84 }, {});
    auto* pauseRect = pause->GetComponent<RectTransform>();
    pauseRect->SetAnchors({ 1, 0.5f }, { 1, 0.5f });
    pauseRect->SetPivot({ 1, 0.5f });
    pauseRect->SetSizeDelta({ 92, 84 });
    pauseRect->SetAnchoredPosition({ -40, 0 });
    pause->GetGameObject().AddComponent<RadiusTouchUI>();
}

void BuildPopup(Transform& page)
{
    UiImage* panel = UiStyle::Panel(page, "Panel", { 960, 330 });
    auto* rt = panel->GetComponent<RectTransform>();
    // The panel is anchored to the bottom centre and raised by 36, which keeps most of the dimmed
    // home page in view above it.
    rt->SetAnchors({ 0.5f, 0 }, { 0.5f, 0 });
    rt->SetPivot({ 0.5f, 0 });
    rt->SetSizeDelta({ 960, 330 });
    rt->SetAnchoredPosition({ 0, 36 });
    Transform& p = panel->GetTransform();
    Label(p, "Title", "<b>Modal popup</b>", 50, 26, 560, 64, 52, INK);
    Label(p, "Message", "The pages below are dimmed and take no touches until this popup closes.", 50, 94, 860, 96, 36,
          MUTED, Alignment::UpperLeft);
    // Two buttons of 420 with a gap of 20 fill the panel's 960 between margins of 50: 50 to 470
    // and 490 to 910.
    MakeButton(p, "LaterButton", "Later", 50, 204, 420, 100, UiStyle::NEUTRAL);
    MakeButton(p, "OkButton", "OK", 490, 204, 420, 100, UiStyle::PRIMARY);
    Label(p, "OrderBadge", "sorting order", 560, 26, 350, 64, 30, MUTED, Alignment::MiddleRight);
}

// Opens the pages once the scene is up and shows them at full strength from the first frame,
// so a screenshot of any frame shows the finished screen.
class UiGalleryController final : public Component {
public:
    // Handles in opening order, filled by BuildUiGalleryScene once the pages exist and before
    // Start reads them. A page that has gone resolves to null and is skipped.
    std::vector<Handle<UIPage>> pages;

protected:
    void Start() override
    {
        for (const Handle<UIPage>& h : pages) {
            if (UIPage* page = h.Get()) {
                page->Enable(true);
            }
        }
        // A second pass, because the sorting orders are read only after all pages have been
        // opened; reading them in the first loop could show an order that a later page still
        // changes.
        for (const Handle<UIPage>& h : pages) {
            UIPage* page = h.Get();
            if (!page) {
                continue;
            }
            // The transition is set to its end and the group to full alpha, so no opening fade is
            // visible.
            page->SetTransitionFactor(1);
            if (CanvasGroup* group = page->m_canvasGroup.Get()) {
                group->SetAlpha(1);
            }
            if (Transform* badge = page->GetTransform().Find("OrderBadge")) {
                if (auto* text = badge->GetGameObject().GetComponent<RichText>()) {
                    text->SetText("sorting order " + std::to_string(page->GetSortingOrder()));
                }
            }
        }
    }
};

// Adds a badge with placeholder text. Its object name must stay "OrderBadge", since the controller
// looks the badge up by that name to write the real order.
void OrderBadge(Transform& parent, float x, float top, float w, Alignment alignment)
{
    Label(parent, "OrderBadge", "sorting order", x, top, w, 40, 30, MUTED.WithAlpha(0.9f), alignment);
}

} // namespace

void BuildUiGalleryScene(Scene& scene)
{
    // The event system and the raycast handler are created only if none exists yet, so loading the
    // gallery again does not add a second one.
    if (!EventSystem::Current()) {
        UiFactory::CreateEventSystem(scene);
    }
    if (!RadiusRaycastHandler::I()) {
        GameObject::Create("RadiusRaycastHandler", scene)->AddComponent<RadiusRaycastHandler>();
    }

    // The order of -100 puts the gradient behind the pages' root canvas, which has order 0.
    GameObject* background = UiFactory::CreateCanvas("GalleryBackground", -100, scene);
    UiImage* gradient = UiFactory::CreateImage("Gradient", background->GetTransform(), Color::White());
    gradient->SetGradient(QuadColors::Vertical(UiStyle::BACKDROP_BOTTOM, UiStyle::BACKDROP_TOP));
    gradient->SetRaycastTarget(false);

    auto* controller = GameObject::Create("UiGalleryController", scene)->AddComponent<UiGalleryController>();

    // The page manager's object goes last: it moves itself to the persistent scene at creation.
    GameObject* root = UiFactory::CreateCanvas("UiGalleryPages", 0, scene);
    Transform* home = MakePage(root->GetTransform(), "GalleryHome", false);
    BuildHome(*home);
    OrderBadge(*home, 60, 1506, 960, Alignment::MiddleRight);
    auto* homePage = home->GetGameObject().AddComponent<GalleryHomePage>();

    Transform* hud = MakePage(root->GetTransform(), "GalleryHud", false);
    BuildHud(*hud);
    OrderBadge(*hud, 40, 134, 1000, Alignment::MiddleRight);
    auto* hudPage = hud->GetGameObject().AddComponent<GalleryHudPage>();

    Transform* popup = MakePage(root->GetTransform(), "GalleryPopup", true);
    BuildPopup(*popup);
    auto* popupPage = popup->GetGameObject().AddComponent<GalleryPopupPage>();

    // The order of this list is the order in which the pages are opened: home, then HUD, then
    // popup.
    controller->pages = { Handle<UIPage>(homePage), Handle<UIPage>(hudPage), Handle<UIPage>(popupPage) };
    // The handler is added after all three pages hang under its object, and only when no other
    // handler is alive.
    if (!UIHandler::I()) {
        root->AddComponent<UIHandler>();
    }
}

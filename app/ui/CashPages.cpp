/*
 * Assembles the cash feature's interface in code: balance bar, reward popup, redeem page,
 * level-reward page, sign-in rows and flying card. The page builders first make the page
 * component, then lay out its children and store in its fields the parts the page has to reach
 * later. Alternatives that share one place are all built up front, and some of them start
 * inactive. The balance bar and the seven rows are each made by one helper and used in two places,
 * so a change to either shows in both.
 */
#include "app/ui/CashPages.h"

#include <string>
#include <vector>

#include "app/ui/PageKit.h"
#include "cash/FlyingPPCard.h"
#include "cash/PPBarBehaviour.h"
#include "cash/PPHandler.h"
#include "cash/UIDiamond.h"
#include "cash/UIGivePPHandler.h"
#include "cash/UIPPAdd.h"
#include "cash/UIPPRedeem.h"
#include "cash/UIPPText.h"
#include "cash/UIWinPP.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/DailyRewardNode.h"
#include "ui/UIDailyRewardList.h"
#include "ui/UISign.h"
#include "ui/WzScaleOnEnable.h"

using namespace PageKit;
using Shape = ShapeIcon::Shape;

namespace {

// Kept as named constants because PillButton takes its icon by pointer, and an enumerator itself
// has no address.
constexpr Shape PLAY = Shape::Play;
constexpr Shape CASH = Shape::Cash;
constexpr float ICON_SIZE = 64;

// Makes an undrawn rectangle that groups its children, so they can be shown, hidden or moved as
// one. The position counts from the parent's centre.
GameObject* Holder(Transform& parent, std::string name, Vector2 size = { 1080, 1920 }, Vector2 position = {})
{
    GameObject* holder = UiFactory::CreateRect(std::move(name), parent);
    holder->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, size, position);
    return holder;
}

GameObject* Icon(Transform& parent, std::string name, Shape shape, Color color, float size, Vector2 position)
{
    GameObject* icon = UiFactory::CreateRect(std::move(name), parent);
    icon->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { size, size }, position);
    icon->AddComponent<ShapeIcon>(shape)->SetColor(color);
    return icon;
}

// One flying cash icon: a gold coin with the cash mark.
const ObjectTemplate& CashIconTemplate()
{
    // A function-local static: the template is set up on the first call, and later calls return
    // the same one. The lambda holds the recipe for the icon's object tree.
    static const ObjectTemplate icon("PPIcon", [](GameObject& root) {
        root.AddComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { ICON_SIZE, ICON_SIZE });
        // A corner radius of half the side, 32 for a side of 64, turns the square panel into a
        // round coin.
        UiImage* coin = UiFactory::CreatePanel("Coin", root.GetTransform(), GOLD, ICON_SIZE / 2);
        coin->SetRaycastTarget(false);
        coin->GetRectTransform().Stretch();
        Icon(root.GetTransform(), "Mark", CASH, Color::FromRgb(0x1E6B3A), ICON_SIZE * 0.7f, {});
        root.AddComponent<UIDiamond>();
    });
    return icon;
}

// The balance bar: a panel with the cash mark and the balance label, wobbling for attention.
UIPPText* CashBarContent(Transform& parent, std::string name, Vector2 position, GameObject** marker)
{
    UiImage* bar = Panel(parent, std::move(name), { 420, 120 }, position);
    bar->SetRaycastTarget(false);
    bar->GetGameObject().AddComponent<PPBarBehaviour>();
    GameObject* mark = Icon(bar->GetTransform(), "CashIcon", CASH, GOLD, 84, { -150, 0 });
    // The marker is optional: the reward popup asks for the cash mark as a target for its flying
    // icons, while the plain bar passes null.
    if (marker) {
        *marker = mark;
    }
    // The label starts with the text for a zero balance, made by the same function of UIPPText, so
    // the format matches before the first update.
    auto* text = Label(bar->GetTransform(), "USDText", UIPPText::GetUSDText(0), 60, INK, { 290, 100 }, { 40, 0 });
    auto* label = bar->GetGameObject().AddComponent<UIPPText>();
    label->m_text = text;
    return label;
}

} // namespace

void BuildCashBar(Transform& parent, float y)
{
    GameObject* holder = Holder(parent, "PPHolder", { 440, 140 }, { 0, y });
    CashBarContent(holder->GetTransform(), "PPBar", {}, nullptr);
    // The handler sits beside the holder, so it keeps running while the holder is hidden.
    parent.GetGameObject().AddComponent<PPHandler>()->m_holder = holder;
}

void BuildPPAddPage(Transform& handler)
{
    auto* popup = MakePage<UIPPAdd>(handler, "UIPPAdd", true);
    Transform& t = popup->GetTransform();

    GameObject* holder = Holder(t, "Holder");
    UiImage* panel = Panel(holder->GetTransform(), "Panel", { 860, 980 }, { 0, -40 });
    // The scaling sits on the panel, not on the page or the holder, so the balance bar, which
    // hangs directly under the page, is not carried along with it.
    panel->GetGameObject().AddComponent<WzScaleOnEnable>();
    Transform& p = panel->GetTransform();
    Label(p, "Title", "CASH REWARD", 84, GOLD, { 760, 120 }, { 0, 370 });
    Icon(p, "CashIcon", CASH, GOLD, 220, { 0, 170 });
    popup->m_plusText = Label(p, "PlusText", "$0.00", 130, INK, { 760, 170 }, { 0, -20 });
    Label(p, "Caption", "PayPal cash for your balance", 46, MUTED, { 760, 70 }, { 0, -130 });

    // This holder and the next one share the same spot at -270, and both are left active here. The
    // page receives both, because the choice between the plain and the video button is made there.
    GameObject* plain = Holder(p, "CollectHolder", { 760, 200 }, { 0, -270 });
    PillButton(plain->GetTransform(), "CollectButton", "COLLECT", GREEN, { 620, 170 }, {}, { 0.5f, 0.5f }, &CASH);
    GameObject* video = Holder(p, "CollectWithAdHolder", { 760, 200 }, { 0, -270 });
    Button* withAd = PillButton(video->GetTransform(), "CollectWithAdButton", "COLLECT", BLUE, { 620, 170 }, {}, { 0.5f, 0.5f }, &PLAY);
    withAd->GetGameObject().AddComponent<WzScaleOnEnable>();
    // The face has zero alpha, so only the muted text shows, yet the object is still a full button
    // with a 400 by 90 area.
    Button* noThanks = UiFactory::CreateButton("NoThanksButton", p, "No thanks", Color { 0, 0, 0, 0 }, MUTED, 46, 0);
    noThanks->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 400, 90 }, { 0, -420 });

    popup->m_holder = holder;
    popup->m_collectHolder = plain;
    popup->m_collectWithAdHolder = video;
    // This field takes the button itself, while the holder field above takes the group around it.
    // The two are different objects, so hiding one is not the same as hiding the other.
    popup->m_collectWithAdBehavior = &withAd->GetGameObject();

    // The balance the icons fly to stays while they fly, after the offer itself has gone.
    GameObject* marker = nullptr;
    // This call fills marker through its last argument, so it has to come before the flight
    // settings below, which would otherwise receive a null target.
    popup->m_ppText = CashBarContent(t, "PPBar", { 0, 840 }, &marker);
    auto* icons = popup->GetGameObject().AddComponent<UIGivePPHandler>();
    icons->m_flight.m_template = CashIconTemplate();
    icons->m_flight.m_diamondWorldMarker = marker;
    popup->m_ppHandler = icons;
}

void BuildRedeemPage(Transform& handler)
{
    auto* redeem = MakePage<UIPPRedeem>(handler, "UIPPRedeem", true);
    UiImage* panel = Panel(redeem->GetTransform(), "Panel", { 900, 1200 });
    panel->GetGameObject().AddComponent<WzScaleOnEnable>();
    Transform& p = panel->GetTransform();

    // The three bars each have the full size of the panel and lie on top of one another. Each has
    // its own title and its own way out, so just one of them should be active at a time.
    GameObject* main = Holder(p, "MainBar", { 900, 1200 });
    Transform& m = main->GetTransform();
    Label(m, "Title", "CASH OUT", 96, GOLD, { 780, 130 }, { 0, 480 });
    Icon(m, "CashIcon", CASH, GOLD, 200, { 0, 300 });
    redeem->m_needText = Label(m, "NeedText", "", 56, INK, { 800, 170 }, { 0, 110 });
    redeem->m_needMoreText = Label(m, "NeedMoreText", "", 52, GOLD, { 800, 90 }, { 0, -40 });
    PillButton(m, "CashOutButton", "CASH OUT", GREEN, { 620, 170 }, { 0, -230 }, { 0.5f, 0.5f }, &CASH);
    PillButton(m, "NoThanksButton", "LATER", GREY, { 620, 150 }, { 0, -420 });
    RoundButton(m, "InfoButton", Shape::Star, BLUE, 110, { -380, 520 });
    // The panel reaches 450 and 600 from its centre. A button 110 wide centred at 380, 520 ends at
    // 435 and 575, just inside the corner; a larger one would stick out.
    RoundButton(m, "ExitButton", Shape::Close, GREY, 110, { 380, 520 });

    GameObject* rules = Holder(p, "RuleBar", { 900, 1200 });
    Transform& r = rules->GetTransform();
    Label(r, "Title", "RULES", 96, GOLD, { 780, 130 }, { 0, 480 });
    redeem->m_rulesText = Label(r, "RulesText",
        "Collect cash rewards while you play.\nOnce your balance reaches the target,\ncash out to your PayPal account.\nRewards are reviewed before payout.",
        48, INK, { 800, 600 }, { 0, 60 });
    PillButton(r, "RuleExitButton", "BACK", BLUE, { 560, 160 }, { 0, -440 });

    GameObject* tips = Holder(p, "TipsBar", { 900, 1200 });
    Transform& tp = tips->GetTransform();
    Label(tp, "Title", "ALMOST THERE", 90, GOLD, { 780, 130 }, { 0, 480 });
    Label(tp, "TipsText", "Keep merging blocks to collect\nmore cash. You can cash out as soon\nas your balance reaches the target.", 48, INK,
        { 800, 500 }, { 0, 80 });
    PillButton(tp, "TipsGotItButton", "GOT IT", GREEN, { 560, 160 }, { 0, -300 });
    RoundButton(tp, "TipsExitButton", Shape::Close, GREY, 110, { 380, 520 });

    redeem->m_mainBar = main;
    redeem->m_ruleBar = rules;
    redeem->m_tipsBar = tips;
    // Main is the one bar left active, so it is the view a freshly built page shows. A new view
    // added to this stack needs the same treatment, or it covers main.
    rules->SetActive(false);
    tips->SetActive(false);
}

// Nothing is stored in the page component, because the texts are fixed. No button is made either:
// the hint asks for a tap on the page itself.
void BuildWinPPPage(Transform& handler)
{
    auto* page = MakePage<UIWinPP>(handler, "UIWinPP", true);
    UiImage* panel = Panel(page->GetTransform(), "Panel", { 820, 560 });
    panel->GetGameObject().AddComponent<WzScaleOnEnable>();
    Transform& p = panel->GetTransform();
    Label(p, "Title", "LEVEL REWARD", 84, GOLD, { 740, 120 }, { 0, 170 });
    Icon(p, "CashIcon", CASH, GOLD, 160, { 0, 10 });
    Label(p, "Hint", "Tap to continue", 48, MUTED, { 700, 80 }, { 0, -180 });
}

namespace {

// Builds one day's cell. The id counts from zero while the object name and the label count from
// one, so id 6 becomes Day7 and "DAY 7". The contents are sized from the cell, which lets the same
// code serve the six small cells and the wide last one.
DailyRewardNode* SignRow(Transform& parent, int id, Vector2 position, Vector2 size)
{
    UiImage* row = UiFactory::CreatePanel("Day" + std::to_string(id + 1), parent, PANEL_EDGE, 26);
    row->SetRaycastTarget(false);
    row->GetRectTransform().Place({ 0.5f, 0.5f }, size, position);
    row->GetGameObject().AddComponent<CanvasGroup>();
    auto* node = row->GetGameObject().AddComponent<DailyRewardNode>();
    node->m_id = id;
    // The group was added to the row just above, so this lookup finds it; the two lines must keep
    // that order.
    node->m_canvasGroup = row->GetGameObject().GetComponent<CanvasGroup>();
    node->m_dayText = Label(row->GetTransform(), "DayText", "DAY " + std::to_string(id + 1), 40, INK, { size.x - 20, 56 }, { 0, size.y / 2 - 40 });
    // The mark grows with the cell's width: 76.5 in a cell 170 wide, 162 in one 360 wide.
    Icon(row->GetTransform(), "Reward", CASH, GOLD, size.x * 0.45f, { 0, -6 });
    // Despite its name this is a plain panel with raycasts off, so it marks the current day and
    // takes no taps itself. It starts hidden, and the node holds it to show it.
    UiImage* claimMark = UiFactory::CreatePanel("GetButton", row->GetTransform(), Color::FromRgb(0x1B7F45), 20);
    claimMark->SetRaycastTarget(false);
    claimMark->GetRectTransform().Place({ 0.5f, 0 }, { size.x - 30, 54 }, { 0, 36 });
    Label(claimMark->GetTransform(), "Text", "TODAY", 36, INK, { size.x - 40, 50 }, {});
    claimMark->GetGameObject().SetActive(false);
    node->m_getButton = &claimMark->GetGameObject();
    // Placed 34 in from the right and bottom edges: in a 170 by 220 cell that is 51, -76 from the
    // centre. The shape drawn is a star.
    GameObject* tick = Icon(row->GetTransform(), "Tick", Shape::Star, GOLD, 64, { size.x / 2 - 34, -size.y / 2 + 34 });
    tick->SetActive(false);
    node->m_tickIcon = tick;
    return node;
}

// Returns the nodes in day order, so index and id agree. The top argument is the centre height of
// the first line of cells; the second line lies 240 below it.
std::vector<Handle<DailyRewardNode>> SevenRows(Transform& parent, float top)
{
    std::vector<Handle<DailyRewardNode>> nodes;
    const Vector2 small { 170, 220 };
    for (int i = 0; i < 6; ++i) {
        // Four cells to a line, 190 apart: the columns are centred at -285, -95, 95 and 285. Index
        // 5 gives 5 % 4 = 1 and 5 / 4 = 1, so it lands at -95 on the second line.
        const float x = -285.f + 190.f * static_cast<float>(i % 4);
        const float y = top - 240.f * static_cast<float>(i / 4);
        nodes.emplace_back(SignRow(parent, i, { x, y }, small));
    }
    // The seventh cell takes the last two columns of the second line. At 360 wide and centred at
    // 190 it runs from 10 to 370, the same edges as the two small cells above it.
    nodes.emplace_back(SignRow(parent, 6, { 190, top - 240 }, { 360, 220 }));
    return nodes;
}

} // namespace

void BuildSignRows(Transform& panel, UISign& page) { page.m_nodes = SevenRows(panel, 120); }

void BuildDailyRewardListPage(Transform& handler)
{
    auto* list = MakePage<UIDailyRewardList>(handler, "UIDailyRewardList", true);
    UiImage* panel = Panel(list->GetTransform(), "Panel", { 900, 1000 });
    Transform& p = panel->GetTransform();
    Label(p, "Title", "DAILY REWARDS", 84, GOLD, { 780, 120 }, { 0, 400 });
    // With a top of 200 the lines are centred at 200 and -40, higher than on the sign page, where
    // 120 gives 120 and -120.
    list->m_rewardNodes = SevenRows(p, 200);
    GameObject* claimHolder = Holder(p, "ClaimHolder", { 620, 160 }, { 0, -360 });
    Button* collect = PillButton(claimHolder->GetTransform(), "CollectButton", "", GREEN, { 620, 160 }, {});
    // The button's own caption is left empty and this label is laid over it, so the page has a
    // label it can rewrite through its field.
    list->m_claimText = Label(collect->GetTransform(), "ClaimText", "CLAIM DAY 1", 58, INK, { 560, 120 }, {});
    // Only the holder is switched off. The button inside stays active, so showing the holder is
    // enough to bring it back.
    claimHolder->SetActive(false);
}

GameObject* BuildFlyingCard(Transform& canvas, FlyingPPCard& card)
{
    Button* button = UiFactory::CreateButton("FlyingPPCard", canvas, "", GREEN, INK, 10, 30);
    // Anchored to the middle of the right edge, so the card keeps its distance from that side
    // whatever the canvas width.
    button->GetComponent<RectTransform>()->Place({ 1, 0.5f }, { 200, 130 }, { -140, 260 });
    Icon(button->GetTransform(), "CashIcon", CASH, GOLD, 96, { 0, 0 });
    // The listener belongs to the button and may outlive the card component, so it captures a
    // handle and checks it on each click. A captured reference would dangle once the card is
    // destroyed.
    Handle<FlyingPPCard> handle(&card);
    button->OnClick().AddListener([handle] {
        if (FlyingPPCard* c = handle.Get()) {
            c->OnClicked();
        }
    });
    card.m_flyingPPObj = &button->GetGameObject();
    button->GetGameObject().SetActive(false);
    return &button->GetGameObject();
}

void BuildCashPages(Transform& handler)
{
    BuildPPAddPage(handler);
    BuildRedeemPage(handler);
    BuildWinPPPage(handler);
    BuildDailyRewardListPage(handler);
}

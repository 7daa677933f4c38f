/*
 * Builds the cash-out panels in code, and a small harness scene to try them in. BuildQoPanels
 * creates an inactive root, fills it with the entry button, the centre canvas with its two target
 * views and forms, and the collect popup, and activates it once the references are set. The
 * harness creates the SDK object first, then the panels, then three buttons that call QoDemo or
 * flip the view type. Click handlers hold Handles and test them on each click, so a button does
 * nothing once its target is gone. Object names matter as well as pointers, since several blank
 * labels are not stored in a field.
 */
#include "app/scenes/QoDemoScene.h"

#include <string>

#include "app/ui/PageKit.h"
#include "cash_sdk/QoDemo.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/QoSdk.h"
#include "cash_sdk/panels/QoAmountTargetImpl.h"
#include "cash_sdk/panels/QoCenterIcon.h"
#include "cash_sdk/panels/QoCollectPanel.h"
#include "cash_sdk/panels/QoMulitTargetImpl.h"
#include "cash_sdk/panels/QoUICenterCanvas.h"
#include "cash_sdk/panels/QoUIImpl.h"
#include "cash_sdk/panels/QoUISpin.h"
#include "cash_sdk/panels/UICollectAnim.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace PageKit;
using Shape = ShapeIcon::Shape;

namespace {

// Anchored to the parent's centre, so a position is an offset from the middle with y pointing up:
// { 0, 220 } lies above the centre and { 0, -180 } below it.
GameObject* PlaceRect(Transform& parent, std::string name, Vector2 size, Vector2 position = {})
{
    GameObject* object = UiFactory::CreateRect(std::move(name), parent);
    object->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, size, position);
    return object;
}

GameObject* Layer(Transform& parent, std::string name)
{
    GameObject* layer = UiFactory::CreateRect(std::move(name), parent);
    layer->GetComponent<RectTransform>()->Stretch();
    // The dim is the first child, so whatever the caller adds later draws on top of it. It accepts
    // raycasts, so touches that miss the layer's own controls stop here and do not reach what lies
    // behind.
    UiImage* dim = UiFactory::CreateImage("Dim", layer->GetTransform(), DIM);
    dim->SetRaycastTarget(true);
    return layer;
}

// Returns the button it was given, so that creating it, wiring it and storing it in a field fit in
// one expression.
template<typename F>
Button* Action(Button* button, F&& action)
{
    button->OnClick().AddListener(std::forward<F>(action));
    return button;
}

// The text is looked up once, while the label is being built. A later change of language does not
// reach strings that were already passed on.
std::string Text(const char* id) { return QoLanguage::GetText(id); }

// A dialog panel with a title and a close button that closes the panel itself.
UiImage* Dialog(Transform& parent, std::string name, Vector2 size, const std::string& title, QoCenterCanvas& canvas)
{
    // The caller gets the panel back and not this layer, so that content can be added in panel
    // coordinates. To store the whole dialog with its dim, callers take the panel's parent, as
    // BuildForms does.
    GameObject* layer = Layer(parent, std::move(name));
    UiImage* panel = Panel(layer->GetTransform(), "Panel", size);
    Label(panel->GetTransform(), "Title", title, 72, GOLD, { size.x - 100, 100 }, { 0, size.y / 2 - 90 });
    Handle<QoCenterCanvas> center(&canvas);
    // Positions are derived from the size: for 900 by 1300 the button lands at { 380, 580 } and
    // the title at y = 560.
    Button* close = RoundButton(panel->GetTransform(), "CloseButton", Shape::Close, GREY, 100, { size.x / 2 - 70, size.y / 2 - 70 });
    Handle<GameObject> closeObject(&close->GetGameObject());
    // The listener outlives this call, so it captures Handles by value. Either the canvas or the
    // button may have been destroyed by the time a click is handled.
    Action(close, [center, closeObject] {
        // The close button sits on the panel; the panel's layer is what closes.
        if (QoCenterCanvas* c = center.Get(); c && closeObject) {
            if (Transform* panelT = closeObject->GetTransform().GetParent()) {
                c->CloseParent(panelT->GetGameObject());
            }
        }
    });
    return panel;
}

// The component goes on the layer before its children exist, and its fields are filled as the
// parts are made. That relies on an inactive object further up, which BuildQoPanels provides;
// under an active parent the component could wake with empty fields.
void BuildAmountTarget(Transform& parent, QoCenterCanvas& canvas)
{
    GameObject* root = Layer(parent, "AmountTarget");
    auto* impl = root->AddComponent<QoAmountTargetImpl>();
    UiImage* panel = Panel(root->GetTransform(), "Panel", { 900, 1300 });
    Transform& p = panel->GetTransform();
    Label(p, "Title", Text("CenterCanvas_TargetAmount_TopTitle"), 72, MUTED, { 800, 100 }, { 0, 540 });
    impl->amountText = Label(p, "AmountText", "0.00", 150, INK, { 800, 190 }, { 0, 380 });
    GameObject* tips = PlaceRect(p, "MiddleTips", { 800, 100 }, { 0, 220 });
    // The label itself is not stored: middleTips gets the parent object, which leads to it through
    // the child name.
    Label(tips->GetTransform(), "Text", "", 56, GOLD, { 800, 100 }, {});
    impl->middleTips = tips;
    impl->tipsAmountText = Label(p, "TipsAmount", "", 48, INK, { 800, 90 }, { 0, 90 });
    Handle<QoAmountTargetImpl> self(impl);
    // Both payout buttons call the same ClickCashOut without an argument, so the call does not
    // carry which of the two was pressed.
    impl->paypalCashOutButton = Action(PillButton(p, "PaypalCashOutButton", "PAYPAL", BLUE, { 640, 160 }, { 0, -90 }),
        [self] { if (QoAmountTargetImpl* a = self.Get()) { a->ClickCashOut(); } });
    impl->awsCashOutButton = Action(PillButton(p, "AwsCashOutButton", "GIFT CARD", BLUE, { 640, 160 }, { 0, -280 }),
        [self] { if (QoAmountTargetImpl* a = self.Get()) { a->ClickCashOut(); } });
    Action(PillButton(p, "RuleButton", Text("CenterCanvas_TargetAmount_RuleTitle"), GREY, { 400, 120 }, { 0, -460 }),
        [self] { if (QoAmountTargetImpl* a = self.Get()) { a->OpenRule(); } });
    Handle<QoCenterCanvas> center(&canvas);
    // Unlike the close button made by Dialog, this one closes the whole centre. Its { 380, 580 }
    // is the corner Dialog would work out for the same 900 by 1300 panel.
    Action(RoundButton(p, "ReturnButton", Shape::Close, GREY, 100, { 380, 580 }), [center] {
        if (QoCenterCanvas* c = center.Get()) { c->CloseCenter(); }
    });
    // Parented to the view's root and added after the main panel, so it covers that panel when
    // shown and disappears together with the view.
    GameObject* rule = Layer(root->GetTransform(), "RulePanel");
    UiImage* rulePanel = Panel(rule->GetTransform(), "Panel", { 860, 900 });
    Label(rulePanel->GetTransform(), "Text",
        "Reach the target balance to cash out.\nRequests are reviewed before payout.", 48, INK, { 760, 500 }, { 0, 60 });
    Action(PillButton(rulePanel->GetTransform(), "CloseRuleButton", "OK", GREEN, { 400, 140 }, { 0, -340 }),
        [self] { if (QoAmountTargetImpl* a = self.Get()) { a->CloseRule(); } });
    rule->SetActive(false);
    impl->rulePanel = rule;
    canvas.amountTarget = impl;
}

void BuildMulitTarget(Transform& parent, QoCenterCanvas& canvas)
{
    GameObject* root = Layer(parent, "MulitTarget");
    auto* impl = root->AddComponent<QoMulitTargetImpl>();
    Handle<QoMulitTargetImpl> self(impl);
    Handle<QoCenterCanvas> center(&canvas);

    UiImage* top = Panel(root->GetTransform(), "Top", { 1000, 150 }, { 0, 820 });
    Action(RoundButton(top->GetTransform(), "ReturnButton", Shape::Close, GREY, 100, { -420, 0 }), [center] {
        if (QoCenterCanvas* c = center.Get()) { c->CloseCenter(); }
    });
    impl->amountText = Label(top->GetTransform(), "AmountText", "$0.00", 80, INK, { 600, 120 }, { 60, 0 });

    GameObject* buttons = PlaceRect(root->GetTransform(), "Buttons", { 960, 1000 }, { 0, 120 });
    for (int i = 0; i < QoMulitTargetImpl::ITEM_COUNT; ++i) {
        // The buttons fill two columns, left to right and then down, with integer division giving
        // the row. For i = 3, which is odd, x is 235 and 3 / 2 = 1 gives y = 0; i = 4 starts the
        // next row at x = -235, y = -320. At 440 by 280 each, the buttons stay 30 apart across and
        // 40 apart down.
        const float x = i % 2 == 0 ? -235.f : 235.f;
        const float y = 320.f - 320.f * static_cast<float>(i / 2);
        // The index is kept just in the name, "g0", "g1" and so on. The click handler below passes
        // the pressed object to ClickDH and no number.
        Button* item = UiFactory::CreateButton("g" + std::to_string(i), buttons->GetTransform(), "", PANEL, INK, 10, 40);
        item->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 440, 280 }, { x, y });
        GameObject* mark = PlaceRect(item->GetTransform(), "Icon", { 110, 110 }, { 0, 50 });
        mark->AddComponent<ShapeIcon>(Shape::Cash)->SetColor(GOLD);
        // CreateButton supplies a label child called Text. It is moved down to y = -70 to make
        // room for the icon at 50, and the null tests skip this step if the child or its RichText
        // is not found.
        if (Transform* text = item->GetTransform().Find("Text")) {
            text->GetGameObject().GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 400, 90 }, { 0, -70 });
            if (RichText* label = text->GetGameObject().GetComponent<RichText>()) {
                label->SetFontSize(64);
            }
        }
        // A fresh Handle is made in each pass, so each listener keeps its own button.
        Handle<GameObject> pressed(&item->GetGameObject());
        Action(item, [self, pressed] {
            if (QoMulitTargetImpl* m = self.Get(); m && pressed) { m->ClickDH(*pressed.Get()); }
        });
    }
    impl->buttons = buttons;

    UiImage* detail = Dialog(root->GetTransform(), "ItemDetail", { 900, 1300 }, Text("CenterCanvas_ItemDetail_TopText"), canvas);
    Transform& d = detail->GetTransform();
    Label(d, "TopIconAmount", "$0.00", 110, INK, { 800, 150 }, { 0, 380 });
    GameObject* conditions = PlaceRect(d, "ConditionCenter", { 820, 620 }, { 0, -20 });
    // The bound is inclusive, so there is one row more than SHOWN_CONDITIONS. Rows step down by
    // 120 from y = 250, which puts row 2 at 10, and their height of 110 leaves 10 between them.
    for (int i = 0; i <= QoMulitTargetImpl::SHOWN_CONDITIONS; ++i) {
        GameObject* row = PlaceRect(conditions->GetTransform(), "Condition" + std::to_string(i), { 820, 110 }, { 0, 250 - 120.f * static_cast<float>(i) });
        // Head and Tail start blank and are not stored, so they have to be reached by name under
        // Condition0, Condition1 and so on. Renaming them would break such a lookup without a
        // compile error.
        Label(row->GetTransform(), "Head", "", 40, INK, { 560, 100 }, { -120, 0 });
        Label(row->GetTransform(), "Tail", "", 40, INK, { 260, 100 }, { 280, 0 });
    }
    Action(PillButton(d, "ClickButton", Text("CenterCanvas_ItemDetail_ClickButton"), GREEN, { 560, 150 }, { 0, -520 }), [center] {
        if (QoCenterCanvas* c = center.Get()) { c->ShowQoPanel(); }
    });
    // Shares its place, size and caption with ClickButton, so the pair reads as one button in an
    // open and a locked state. This one has no listener and is not interactable.
    Button* locked = PillButton(d, "UnClickButton", Text("CenterCanvas_ItemDetail_ClickButton"), GREY, { 560, 150 }, { 0, -520 });
    locked->SetInteractable(false);
    // The layer is stored here and not the panel, so that switching it takes the dim along. Hiding
    // the panel alone would leave the dim catching touches over the view.
    impl->itemDetailPanel = &detail->GetTransform().GetParent()->GetGameObject();
    canvas.mulitTarget = impl;
}

void BuildForms(Transform& parent, QoCenterCanvas& canvas)
{
    Handle<QoCenterCanvas> center(&canvas);
    UiImage* form = Dialog(parent, "QoPanel", { 900, 1000 }, Text("CenterCanvas_QoPanel_Title"), canvas);
    Transform& f = form->GetTransform();
    Label(f, "Text", Text("CenterCanvas_QoPanel_Text"), 44, MUTED, { 780, 130 }, { 0, 250 });
    InputField* account = UiFactory::CreateInputField("AccountInput", f, Text("CenterCanvas_QoPanel_Account_Placeholder"));
    account->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 760, 120 }, { 0, 90 });
    InputField* email = UiFactory::CreateInputField("EmailInput", f, Text("CenterCanvas_QoPanel_Email_Placeholder"));
    email->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 760, 120 }, { 0, -70 });
    // SubmitInfo takes no arguments, so the canvas is given the two input fields below as its way
    // to the typed text.
    Action(PillButton(f, "SubmitButton", Text("CenterCanvas_QoPanel_SubmitButton"), GREEN, { 560, 150 }, { 0, -300 }), [center] {
        if (QoCenterCanvas* c = center.Get()) { c->SubmitInfo(); }
    });
    canvas.qoPanel = &form->GetTransform().GetParent()->GetGameObject();
    canvas.accountInput = account;
    canvas.emailInput = email;

    // This layer has no close button and its dim catches touches, so while it is shown the form
    // behind it cannot be pressed. It is created after the form in order to draw over it.
    GameObject* wait = Layer(parent, "WaitPanel");
    GameObject* spinner = PlaceRect(wait->GetTransform(), "Spinner", { 200, 200 }, { 0, 60 });
    spinner->AddComponent<ShapeIcon>(Shape::Restart)->SetColor(GOLD);
    spinner->AddComponent<QoUISpin>();
    Label(wait->GetTransform(), "Text", "...", 60, INK, { 600, 100 }, { 0, -120 });
    canvas.waitPanel = wait;

    // The two result dialogs are created after the wait layer, so they draw over both it and the
    // form.
    UiImage* success = Dialog(parent, "SuccessPanel", { 860, 800 }, Text("CenterCanvas_SuccessPanel_Title"), canvas);
    Label(success->GetTransform(), "Text", Text("CenterCanvas_SuccessPanel_Text"), 46, MUTED, { 760, 130 }, { 0, 100 });
    // Built blank and not stored in a field, so its name under the panel is the way to find it
    // when there is something to show.
    Label(success->GetTransform(), "ReviewId", "", 52, GOLD, { 760, 90 }, { 0, -60 });
    canvas.successPanel = &success->GetTransform().GetParent()->GetGameObject();

    // The title is empty as well as the message, so the dialog says nothing until its text is
    // filled in.
    UiImage* fail = Dialog(parent, "FailPanel", { 860, 760 }, "", canvas);
    Label(fail->GetTransform(), "Text", "", 46, INK, { 760, 260 }, { 0, -20 });
    canvas.failPanel = &fail->GetTransform().GetParent()->GetGameObject();
}

// Like the target views, this must run while the parent is inactive: both components are added to
// the root first, and their references are assigned at the end.
void BuildCollectPanel(Transform& parent, QoUIImpl& ui)
{
    GameObject* root = Layer(parent, "QoCollectCanvas");
    auto* collect = root->AddComponent<QoCollectPanel>();
    auto* anim = root->AddComponent<UICollectAnim>();
    Handle<QoCollectPanel> self(collect);
    UiImage* panel = Panel(root->GetTransform(), "Panel", { 860, 900 });
    Transform& p = panel->GetTransform();
    Label(p, "Title", "CASH REWARD", 80, GOLD, { 760, 110 }, { 0, 340 });
    collect->amountText = Label(p, "Amount", "$0.00", 130, INK, { 760, 170 }, { 0, 150 });

    // ClickOrThank and DoubleGroup take the same place on the panel, as two alternative sets of
    // buttons. Each has its own parent object, so a single switch shows or hides both buttons of a
    // set.
    GameObject* plain = PlaceRect(p, "ClickOrThank", { 800, 400 }, { 0, -180 });
    Button* collectButton = Action(PillButton(plain->GetTransform(), "CollectButton", "COLLECT", GREEN, { 600, 160 }, { 0, 80 }),
        [self] { if (QoCollectPanel* c = self.Get()) { c->ClickButton(); } });
    // The mark is a child of the collect button, so it moves and hides with it. It is also stored
    // separately, so it can be switched without touching the button.
    GameObject* adMark = PlaceRect(collectButton->GetTransform(), "AdMark", { 90, 90 }, { 240, 0 });
    adMark->AddComponent<ShapeIcon>(Shape::Play)->SetColor(GOLD);
    Action(PillButton(plain->GetTransform(), "NoThanksButton", "NO THANKS", GREY, { 440, 120 }, { 0, -100 }),
        [self] { if (QoCollectPanel* c = self.Get()) { c->ClickNoThink(); } });

    GameObject* doubles = PlaceRect(p, "DoubleGroup", { 800, 400 }, { 0, -180 });
    Action(PillButton(doubles->GetTransform(), "DoubleAdButton", "DOUBLE IT", BLUE, { 600, 160 }, { 0, 80 }),
        [self] { if (QoCollectPanel* c = self.Get()) { c->ClickDoubleAdButtion(); } });
    Action(PillButton(doubles->GetTransform(), "CollectOnceButton", "COLLECT", GREEN, { 440, 120 }, { 0, -100 }),
        [self] { if (QoCollectPanel* c = self.Get()) { c->ClickDoubleCollectButtion(); } });

    // The template holds a recipe and not an object placed in this scene. The lambda captures
    // nothing, so it can run long after this function has returned.
    anim->piece = ObjectTemplate("Piece", [](GameObject& piece) {
        piece.AddComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 60, 60 });
        piece.AddComponent<ShapeIcon>(Shape::Cash)->SetColor(GOLD);
    });

    collect->collectButton = &collectButton->GetGameObject();
    collect->clickOrThankGroups = plain;
    collect->clickOrThankAdImage = adMark;
    collect->doubleButtonGroups = doubles;
    collect->collectAnim = anim;
    ui.qoCollectPanel = collect;
}

} // namespace

QoUIImpl* BuildQoPanels(Transform& parent, CenterCanvasType type)
{
    GameObject* root = UiFactory::CreateRect("QoUI", parent);
    // Components added under an inactive root do not wake, so none of them starts with half its
    // fields unset. Whatever the Build functions add also lies under this root, and a new part
    // belongs before the root is activated at the end.
    root->SetActive(false);
    root->GetComponent<RectTransform>()->Stretch();

    Button* enter = UiFactory::CreateButton("QoEnterIcon", root->GetTransform(), "", GREEN, INK, 10, 50);
    enter->GetComponent<RectTransform>()->Place({ 1, 1 }, { 330, 120 }, { -200, -110 });
    GameObject* icon = PlaceRect(enter->GetTransform(), "Icon", { 84, 84 }, { -110, 0 });
    icon->AddComponent<ShapeIcon>(Shape::Cash)->SetColor(GOLD);
    Label(enter->GetTransform(), "Amount", "$0.00", 54, INK, { 220, 100 }, { 40, 0 });
    enter->GetGameObject().AddComponent<QoCenterIcon>();

    // Sibling order sets the layering: the centre canvas covers the enter icon, and the collect
    // panel, which is built last, covers both.
    GameObject* centerObject = UiFactory::CreateRect("QoCenterCanvas", root->GetTransform());
    centerObject->GetComponent<RectTransform>()->Stretch();
    auto* center = centerObject->AddComponent<QoCenterCanvas>();
    centerObject->AddComponent<QoUICenterCanvas>();
    BuildAmountTarget(centerObject->GetTransform(), *center);
    BuildMulitTarget(centerObject->GetTransform(), *center);
    BuildForms(centerObject->GetTransform(), *center);

    auto* ui = root->AddComponent<QoUIImpl>();
    ui->qoEnterIcon = &enter->GetGameObject();
    ui->centerCanvasType = type;
    ui->qoCenterCanvas = center;
    BuildCollectPanel(root->GetTransform(), *ui);
    root->SetActive(true);
    // The pointer refers to a component on the QoUI object, which belongs to the hierarchy under
    // parent. Code that keeps it for later should hold a Handle, as the harness does for its view
    // switch.
    return ui;
}

void BuildQoDemoScene(Scene& scene)
{
    UiFactory::CreateEventSystem(scene);
    GameObject* canvas = UiFactory::CreateCanvas("QoDemoCanvas", 0, scene);
    UiImage* backdrop = UiFactory::CreateImage("Backdrop", canvas->GetTransform(), Color::FromRgb(0x1A1E45));
    backdrop->SetRaycastTarget(false);
    Label(canvas->GetTransform(), "Title", "CASH-OUT SDK", 90, GOLD, { 900, 120 }, { 0, 600 });

    // Created before the panels, so the SDK object exists when activating their root wakes them.
    // It goes in the persistent scene, so it stays when this scene is left.
    GameObject* sdkObject = GameObject::Create("QoSdk", SceneManager::PersistentScene());
    sdkObject->AddComponent<QoSdk>(true);

    QoUIImpl* ui = BuildQoPanels(canvas->GetTransform(), CenterCanvasType::MulitTarget);
    GameObject* demoObject = GameObject::Create("QoDemo", scene);
    auto* demo = demoObject->AddComponent<QoDemo>();
    demo->ui = ui;
    Handle<QoDemo> self(demo);
    Handle<QoUIImpl> panels(ui);
    Action(PillButton(canvas->GetTransform(), "LevelUpButton", "LEVEL UP", BLUE, { 620, 150 }, { 0, 200 }),
        [self] { if (QoDemo* d = self.Get()) { d->ClickLevelUp(); } });
    Action(PillButton(canvas->GetTransform(), "MissionButton", "MISSION COMPLETE", BLUE, { 620, 150 }, { 0, 20 }),
        [self] { if (QoDemo* d = self.Get()) { d->ClickMissionComplete(); } });
    Action(PillButton(canvas->GetTransform(), "VariantButton", "SWITCH VIEW", GREY, { 620, 150 }, { 0, -160 }), [panels] {
        if (QoUIImpl* p = panels.Get()) {
            // MulitTarget becomes AmountTarget, and any other value becomes MulitTarget, so
            // repeated clicks alternate between the two. This sets the field and nothing more: no
            // view is opened or closed here.
            p->centerCanvasType = p->centerCanvasType == CenterCanvasType::MulitTarget ? CenterCanvasType::AmountTarget : CenterCanvasType::MulitTarget;
        }
    });
    // The panels draw above the harness buttons.
    ui->GetTransform().SetAsLastSibling();
}

// The cash-out SDK's own panels, registered as its UI against frandle-services on loopback: both
// center variants with their item rows and failure panels, the double offer, the currency burst.
#include "tests/cash/CashGameFixture.h"

#include "app/scenes/QoDemoScene.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/panels/QoAmountTargetImpl.h"
#include "cash_sdk/panels/QoCollectPanel.h"
#include "cash_sdk/panels/QoMulitTargetImpl.h"
#include "cash_sdk/panels/QoUIImpl.h"
#include "cash_sdk/panels/UICollectAnim.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace {

class QoPanels : public CashGameFixture {
protected:
    void OpenWith(const nlohmann::json& rules, CenterCanvasType type)
    {
        GameObject* canvas = UiFactory::CreateCanvas("PanelCanvas", 5);
        // An event system is added only when none is current, so an existing one is not doubled.
        if (!EventSystem::Current()) {
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        }
        m_ui = BuildQoPanels(canvas->GetTransform(), type);
        ServicesProcess::Options options;
        // The service and the SDK are given the same secret, here and below, so that both sides of
        // a request agree on it.
        options.args = { "--secret", SECRET };
        std::string error;
        m_services = ServicesProcess::Start(options, &error);
        ASSERT_TRUE(m_services) << error;
        // The rules have to be in place before Init, because the SDK works with the rules it
        // opened with.
        ASSERT_TRUE(m_services->SetRules(rules.dump()));
        QoSdk::SetHost(m_services->Url());
        QoSdk::SetSecret(SECRET);
        // Placed in the persistent scene, so the SDK object does not depend on the scene a test
        // happens to be in.
        GameObject::Create("QoSdk", SceneManager::PersistentScene())->AddComponent<QoSdk>();
        // Registered before Init, so the SDK already has an interface whose entry icon it can show
        // when it opens.
        QoSdk::SetQoUIInterface(m_ui);
        // The result is reported inside the request itself, so a video is over by the time the
        // button handler returns. m_videoCompletes is read at that moment, which lets a test
        // change the outcome from one press to the next.
        QoSdk::SetShowAdDelegate([this](const std::string& name) {
            m_videos.push_back(name);
            QoSdk::CollectAdFinish(m_videoCompletes);
        });
        QoSdk::Init(QoDemo::DevelopmentInitInfo(), {}, {});
        // Init returns before the service has answered, so the test steps frames until the SDK
        // reports that it is open.
        ASSERT_TRUE(RunUntil([] { return QoSdk::qoStatus == QoStatus::QO_OPEN; }));
        ASSERT_TRUE(m_ui->qoEnterIcon->IsActiveSelf()) << "the entry shows once the SDK opened";
    }

    void SetCash(int32_t cents) { QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, cents); }

    QoCenterCanvas& Center() { return *m_ui->qoCenterCanvas.Get(); }
    // Goes through the entry icon as a player would. Pressing it while the center is already open
    // refreshes the numbers, which tests use after changing the balance.
    void OpenCenter()
    {
        m_ui->qoEnterIcon->GetComponent<Button>()->Press();
        engine->StepFrames(2);
        ASSERT_TRUE(Center().GetGameObject().IsActiveSelf());
    }
    // A missing child or label gives a marker text instead of a null access, so a wrong path shows
    // up as a readable mismatch.
    std::string ChildText(GameObject& parent, const char* child)
    {
        Transform* t = parent.GetTransform().Find(child);
        RichText* label = t ? t->GetGameObject().GetComponent<RichText>() : nullptr;
        return label ? label->GetText() : "<none>";
    }
    void Fill(const char* email, const char* account)
    {
        Center().emailInput->SetText(email);
        Center().accountInput->SetText(account);
    }

    // Set by OpenWith and null until then. The panels belong to the scene's canvas, not to the
    // fixture.
    QoUIImpl* m_ui { nullptr };
    bool m_videoCompletes { true };
    // Names of the videos asked for, in order, whether or not they were completed.
    std::vector<std::string> m_videos;
};

TEST_F(QoPanels, TheOneTargetVariantOffersTheCashOutOnlyOnceTheBalanceCoversTheTarget)
{
    OpenWith(DevRules(), CenterCanvasType::AmountTarget);
    // 750 of the 1000 cents needed leaves 250, shown as 2.50.
    SetCash(750);
    OpenCenter();
    QoAmountTargetImpl& target = *Center().amountTarget.Get();
    EXPECT_FALSE(target.canCash);
    EXPECT_FALSE(target.paypalCashOutButton->IsInteractable());
    EXPECT_FALSE(target.awsCashOutButton->IsInteractable());
    ASSERT_TRUE(target.middleTips->IsActiveSelf());
    EXPECT_EQ(ChildText(*target.middleTips.Get(), "Text"), "2.50 more to cash out");
    EXPECT_EQ(target.tipsAmountText->GetText(), "You need to have 10.00 USD to cash out.");
    EXPECT_EQ(target.amountText->GetText(), "7.50");
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse
    // while the balance is short.
    target.ClickCashOut();
    EXPECT_FALSE(Center().qoPanel->IsActiveSelf()) << "not before the target is reached";

    SetCash(1200);
    // The center is still open from before; opening it again makes the page take in the new
    // balance.
    OpenCenter();
    EXPECT_TRUE(target.canCash);
    EXPECT_TRUE(target.paypalCashOutButton->IsInteractable());
    EXPECT_FALSE(target.middleTips->IsActiveSelf());
    EXPECT_EQ(target.tipsAmountText->GetText(), "You can cash out right now.");
    engine->StepSeconds(0.3f);
    Keep("qo_center_one_target");
    target.paypalCashOutButton->Press();
    ASSERT_TRUE(Center().qoPanel->IsActiveSelf());

    struct Case {
        const char* email;
        const char* account;
        const char* text;
    };
    // Each case has one bad field and one good one, so the text on the panel can be traced to the
    // field that was refused. The title is the same for both.
    for (const Case c : { Case { "not an address", "pay.me@example.com", "CenterCanvas_FailPanel_EmailFormatError" },
             Case { "player@example.com", "pay me", "CenterCanvas_FailPanel_PayPalFormatError" } }) {
        Fill(c.email, c.account);
        Center().SubmitInfo();
        ASSERT_TRUE(Center().failPanel->IsActiveSelf());
        EXPECT_EQ(ChildText(*Center().failPanel.Get(), "Title"), QoLanguage::GetText("CenterCanvas_FailPanel_InputError"));
        EXPECT_EQ(ChildText(*Center().failPanel.Get(), "Text"), QoLanguage::GetText(c.text));
        EXPECT_TRUE(m_services->Requests("/v1/cash/review")["requests"].empty()) << "nothing is sent";
    }
    engine->StepSeconds(0.3f);
    Keep("qo_center_one_target_fail");
    // The panel is closed by hand, so the successful submit below starts from a clear page.
    Center().failPanel->SetActive(false);

    Fill("player@example.com", "pay.me@example.com");
    Center().SubmitInfo();
    // Read straight after the submit, while the answer is still on its way.
    EXPECT_TRUE(Center().waitPanel->IsActiveSelf());
    ASSERT_TRUE(RunUntil([this] { return Center().successPanel->IsActiveSelf(); }));
    EXPECT_FALSE(Center().waitPanel->IsActiveSelf());
    const std::string id = ChildText(*Center().successPanel.Get(), "ReviewId");
    // The id on the panel has to be the one the service stored, which ties the page to the request
    // that was really made.
    EXPECT_EQ(m_services->Requests()["reviews"][0]["review_id"], id);
    // The accepted review took the 1000 cents off: 1200 less 1000 leaves 2.00, and the page shows
    // it without being reopened.
    EXPECT_EQ(target.amountText->GetText(), "2.00") << "the new balance on the success panel";
}

TEST_F(QoPanels, TheSixItemVariantShowsAndTestsOnlyTheFirstFourConditionsOfAnItem)
{
    nlohmann::json rules = DevRules();
    // g1: four passing conditions and a fifth that would fail.
    rules["data"]["items"][1]["item_conditions"] = {
        { { "name", "Merge" }, { "param", 2 }, { "text_id", "t" }, { "op", "more" } },
        { { "name", "PassLevel" }, { "param", 1 }, { "text_id", "t" }, { "op", "equal" } },
        { { "name", "active_day" }, { "param", 5 }, { "text_id", "t" }, { "op", "lessThan" } },
        { { "name", "show_ad_number" }, { "param", 0 }, { "text_id", "t" }, { "op", "moreThan" } },
        { { "name", "get_cash_number" }, { "param", 999 }, { "text_id", "t" }, { "op", "moreThan" } },
    };
    OpenWith(rules, CenterCanvasType::MulitTarget);
    SetCash(2500);
    QoAchievementManager().SetAchievement("Merge", 3).SetAchievement("PassLevel", 1).SetAchievement("show_ad_number", 1);
    OpenCenter();
    QoMulitTargetImpl& multi = *Center().mulitTarget.Get();
    GameObject& buttons = *multi.buttons.Get();
    const char* values[] = { "$10.00", "$20.00", "$50.00", "$100.00", "$200.00", "$500.00" };
    for (int i = 0; i < 6; ++i) {
        // The buttons are named g0 to g5 after the index of their item in the rules, so g1 is the
        // item edited above.
        GameObject& button = buttons.GetTransform().Find("g" + std::to_string(i))->GetGameObject();
        EXPECT_EQ(ChildText(button, "Text"), values[i]) << i;
    }
    EXPECT_EQ(multi.amountText->GetText(), "$25.00");
    engine->StepSeconds(0.3f);
    Keep("qo_center_six_targets");

    buttons.GetTransform().Find("g1")->GetGameObject().GetComponent<Button>()->Press();
    GameObject& detail = *multi.itemDetailPanel.Get();
    ASSERT_TRUE(detail.IsActiveSelf());
    EXPECT_EQ(ChildText(detail, "TopIconAmount"), "$20.00");
    // Row 0 is the price of the item, checked against the balance; the item's own conditions start
    // at row 1. The tail shows the current value over the needed one, green once it is met and red
    // while it is not.
    EXPECT_EQ(ChildText(detail, "Panel/ConditionCenter/Condition0/Head"), "cash need to reached 20.00");
    EXPECT_EQ(ChildText(detail, "Panel/ConditionCenter/Condition0/Tail"), "(<color=#00FF01FF>25.00</color>/20.00)");
    EXPECT_EQ(ChildText(detail, "Panel/ConditionCenter/Condition1/Head"), "Merge needs 2");
    EXPECT_EQ(ChildText(detail, "Panel/ConditionCenter/Condition1/Tail"), "(<color=#00FF01FF>3</color>/2)");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(detail.GetTransform().Find("Condition" + std::to_string(i))->GetGameObject().IsActiveSelf()) << i;
    }
    EXPECT_TRUE(multi.CanRedeemShownItem()) << "the fifth condition is neither shown nor tested";
    EXPECT_TRUE(detail.GetTransform().Find("ClickButton")->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(detail.GetTransform().Find("UnClickButton")->GetGameObject().IsActiveSelf());

    // An item with two conditions hides the other rows; a failing one locks the redeem.
    QoAchievementManager().SetAchievement("Merge", 0);
    // The detail panel takes its values when an item is pressed, so the same item is pressed again
    // after the counter changed.
    buttons.GetTransform().Find("g1")->GetGameObject().GetComponent<Button>()->Press();
    EXPECT_FALSE(multi.CanRedeemShownItem());
    EXPECT_EQ(ChildText(detail, "Panel/ConditionCenter/Condition1/Tail"), "(<color=#F70707FF>0</color>/2)");
    buttons.GetTransform().Find("g0")->GetGameObject().GetComponent<Button>()->Press();
    EXPECT_FALSE(detail.GetTransform().Find("Condition3")->GetGameObject().IsActiveSelf());

    // A redeem the service cannot answer: the failure panel with the submit texts.
    QoAchievementManager().SetAchievement("Merge", 3);
    buttons.GetTransform().Find("g1")->GetGameObject().GetComponent<Button>()->Press();
    ASSERT_TRUE(multi.CanRedeemShownItem());
    // Moves on from the item's details to the account form, which is why the detail panel is gone
    // afterwards.
    Center().ShowQoPanel();
    EXPECT_FALSE(detail.IsActiveSelf());
    // The fault makes the review route answer with status 400, so well-formed input still ends on
    // the failure panel.
    ASSERT_TRUE(m_services->SetFault("/v1/cash/review", { { "status", 400 } }));
    Fill("player@example.com", "pay.me@example.com");
    Center().SubmitInfo();
    ASSERT_TRUE(RunUntil([this] { return Center().failPanel->IsActiveSelf(); }));
    EXPECT_EQ(ChildText(*Center().failPanel.Get(), "Title"), QoLanguage::GetText("CenterCanvas_FailPanel_SubmitError_Title"));
    EXPECT_EQ(ChildText(*Center().failPanel.Get(), "Text"), QoLanguage::GetText("CenterCanvas_FailPanel_ServerNoResponse"));
    // A refused review costs nothing: the balance is still the 2500 it started with.
    EXPECT_EQ(QoAchievementManager().GetCash(), 2500);
    engine->StepSeconds(0.3f);
    Keep("qo_center_six_targets_fail");
}

TEST_F(QoPanels, ADoubleOfferShowsHalfPaysItOnceOrTwiceItAfterAWatchedVideo)
{
    // 31 is odd so that the rounding shows: half of it is 15 in whole cents, and doubling pays 2 *
    // 15 = 30, not 31.
    OpenWith(RulesWith({ FixedRule("PassLevel", 31, "double") }), CenterCanvasType::AmountTarget);
    QoCollectPanel& panel = *m_ui->qoCollectPanel.Get();
    struct Case {
        const char* name;
        bool videoCompletes;
        bool doubleVideo;
        int32_t added;
    };
    const Case cases[] = {
        { "collect once", true, false, 15 },
        { "double with a watched video", true, true, 30 },
        { "double video cancelled, then collect once", false, true, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel from the previous case stays up until its burst is over, and the next offer
        // needs it closed.
        ASSERT_TRUE(RunUntil([&] { return !panel.GetGameObject().IsActiveSelf(); }));
        const int32_t before = QoAchievementManager().GetCash();
        QoSdk::ShowCollectWithEvent("PassLevel");
        ASSERT_TRUE(panel.GetGameObject().IsActiveSelf());
        EXPECT_EQ(panel.amountText->GetText(), "$0.15");
        EXPECT_TRUE(panel.doubleButtonGroups->IsActiveSelf());
        EXPECT_FALSE(panel.clickOrThankGroups->IsActiveSelf());
        // Set before the video button is pressed, as the delegate answers during that press.
        m_videoCompletes = c.videoCompletes;
        if (c.doubleVideo) {
            panel.ClickDoubleAdButtion();
        }
        // Skipped when a completed video has already paid the double. After a cancelled one the
        // offer is still open, and the plain collect pays its 15.
        if (!c.videoCompletes || !c.doubleVideo) {
            panel.ClickDoubleCollectButtion();
        }
        // Both buttons are pressed once more on a spent offer, which must change nothing.
        panel.ClickDoubleCollectButtion();
        panel.ClickDoubleAdButtion();
        EXPECT_EQ(QoAchievementManager().GetCash(), before + c.added) << "once, whatever is pressed after";
    }
    // Two cases pressed the video button on an open offer. The extra presses on spent offers
    // started no video, or there would be more.
    EXPECT_EQ(m_videos.size(), 2u);
}

TEST_F(QoPanels, TheHarnessSceneStartsTheSdkAndItsButtonsBringOffersToCollect)
{
    ServicesProcess::Options options;
    options.args = { "--secret", SECRET };
    std::string error;
    m_services = ServicesProcess::Start(options, &error);
    ASSERT_TRUE(m_services) << error;
    // The address and the secret are set before the scene is loaded, because the scene starts the
    // SDK itself.
    QoSdk::SetHost(m_services->Url());
    QoSdk::SetSecret(SECRET);
    ASSERT_TRUE(SceneManager::LoadSceneNow("qo-demo"));
    ASSERT_TRUE(RunUntil([] { return QoSdk::qoStatus == QoStatus::QO_OPEN; }));
    QoUIImpl* ui = SceneManager::FindObjectOfType<QoUIImpl>();
    ASSERT_NE(ui, nullptr);
    QoCollectPanel& panel = *ui->qoCollectPanel.Get();

    GameObject* levelUp = GameObject::Find("LevelUpButton");
    ASSERT_NE(levelUp, nullptr);
    levelUp->GetComponent<Button>()->Press();
    ASSERT_TRUE(panel.GetGameObject().IsActiveSelf()) << "level_up offers a direct collect";
    // The amount is drawn from the rules and not known here, so it is read from the panel and must
    // be above zero for the balance check to mean anything.
    const int32_t offered = panel.canShowResult.value;
    EXPECT_GT(offered, 0);
    engine->StepSeconds(0.3f);
    Keep("qo_demo_collect");
    panel.ClickButton();
    // The balance began at zero, so it equals the offer, and it does so before the burst has
    // finished.
    EXPECT_EQ(QoAchievementManager().GetCash(), offered);
    ASSERT_TRUE(RunUntil([&] { return !panel.GetGameObject().IsActiveSelf(); })) << "the burst ends and the panel closes";

    GameObject::Find("MissionButton")->GetComponent<Button>()->Press();
    ASSERT_TRUE(panel.GetGameObject().IsActiveSelf());
    EXPECT_TRUE(panel.doubleButtonGroups->IsActiveSelf());
    // For a double offer the held value is already the half, so the watched video adds it twice.
    const int32_t half = panel.canShowResult.value;
    panel.ClickDoubleAdButtion(); // the harness's videos complete at once
    EXPECT_EQ(QoAchievementManager().GetCash(), offered + 2 * half);
}

TEST_F(QoPanels, OverlappingBurstsMakeOneAnimationAndOnlyTheFirstCallerHearsItsEnd)
{
    GameObject* canvas = UiFactory::CreateCanvas("BurstCanvas", 5);
    GameObject* host = UiFactory::CreateRect("Burst", canvas->GetTransform());
    auto* anim = host->AddComponent<UICollectAnim>();
    anim->piece = ObjectTemplate("Piece", [](GameObject& piece) { piece.AddComponent<RectTransform>(); });
    engine->StepFrames(1);
    int first = 0;
    int second = 0;
    // Both bursts start without a frame between them. The second finds one running, so it adds no
    // pieces, and there are 20 below, not 40. Its callback is dropped.
    anim->BoombToCollectCurrency({ 100, 100, 0 }, { 100, 900, 0 }, 20, [&] { ++first; });
    anim->BoombToCollectCurrency({ 300, 300, 0 }, { 100, 900, 0 }, 20, [&] { ++second; });
    ASSERT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->GetParentOfCurrency()->GetTransform().GetChildCount(), 20);
    int parents = 0;
    // Counted by name among the host's children, since a second container would not show through
    // GetParentOfCurrency, which returns a single one.
    for (int i = 0; i < host->GetTransform().GetChildCount(); ++i) {
        parents += host->GetTransform().GetChild(i)->GetGameObject().GetName() == "parentOfCurrency";
    }
    EXPECT_EQ(parents, 1);
    ASSERT_TRUE(RunUntil([&] { return !anim->isPlaying(); }));
    // Two more frames give a late or repeated callback the chance to show itself before the counts
    // are read.
    engine->StepFrames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // A new burst can start once the previous one has ended. This one is stopped before any frame
    // runs, which removes its container at once.
    anim->BoombToCollectCurrency({ 100, 100, 0 }, { 100, 900, 0 }, 5, [&] { ++first; });
    anim->StopAni();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetParentOfCurrency(), nullptr);
    // Steps on for two seconds, so a callback left behind by the stopped burst would have time to
    // raise the count above 1.
    engine->StepSeconds(2);
    EXPECT_EQ(first, 1) << "a stopped burst never reports its end";
}

} // namespace

// The reward popup from a raised event to a grown balance: free and video offers, one grant per
// offer, the icon flight and its count-up, the balance mirror, the flying card.
#include "tests/cash/CashGameFixture.h"

#include <algorithm>

#include "cash/FlyingPPCard.h"
#include "cash/IconFlight.h"
#include "cash/UIDiamond.h"
#include "cash/UIGiveCoinHandler.h"
#include "cash/UIGivePPHandler.h"
#include "cash/UIPPText.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/QoStore.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Clock.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// Follows a reward from a raised event to a grown balance. Raising an event opens the popup with
// an amount in cents, collecting credits the SDK's cash counter straight away, and icons then
// carry shares of that amount to the label, which counts up while they land. The popup closes
// itself once that is over, so a test waits for it before raising the next offer. The game's own
// balance mirrors the SDK counter, which is why the two are compared after a change. Coins use the
// same flight, but there the balance moves as the icons arrive.
class CashReward : public CashGameFixture {
protected:
    UIPPAdd& Popup() { return *UIPPAdd::I(); }
    bool PopupOpen() { return UIPPAdd::IsEnabled(); }
    // Presses nothing: it waits for the popup to close itself after a collect and gives back
    // whether that happened in time.
    bool CloseAll() { return RunUntil([] { return !UIPPAdd::IsEnabled(); }); }

    // Does not check that the popup opened, so callers that need it open assert that themselves.
    void Raise(const char* event)
    {
        UIPPAdd::ShowPPUI(event);
        engine->StepSeconds(0.6f); // the pop-in settles
    }
};

TEST_F(CashReward, TheFirstTwoOffersAreFreeUnderFreePPAndTheThirdAsksForAVideoUnderItsOwnName)
{
    LoadHome();
    // The two amounts differ so that the text shows which rule priced an offer: $0.40 comes from
    // FreePP and $0.60 from PPBlock, whose ad mode asks for a video.
    StartCash(RulesWith({ FixedRule("FreePP", 40), FixedRule("PPBlock", 60, "ad") }));
    ASSERT_EQ(UserData::GetFreeCollectNumber(), 2);

    for (int i = 0; i < 2; ++i) {
        Raise("PPBlock");
        ASSERT_TRUE(PopupOpen()) << i;
        EXPECT_TRUE(IsShown(Popup(), "CollectButton"));
        EXPECT_FALSE(IsShown(Popup(), "CollectWithAdButton"));
        EXPECT_EQ(Popup().m_plusText->GetText(), "$0.40");
        if (i == 0) {
            Keep("cash_reward_free");
        }
        Press(Popup(), "CollectButton");
        // The next offer is raised only after this one has closed, so the two rounds cannot
        // overlap.
        ASSERT_TRUE(CloseAll());
    }
    EXPECT_EQ(UserData::GetFreeCollectNumber(), 0);

    Raise("PPBlock");
    ASSERT_TRUE(PopupOpen());
    EXPECT_FALSE(IsShown(Popup(), "CollectButton"));
    EXPECT_TRUE(IsShown(Popup(), "CollectWithAdButton"));
    EXPECT_EQ(Popup().m_plusText->GetText(), "$0.60");
    Keep("cash_reward_video");
    // No rewarded video is loaded: the button says no and the offer stays, ungranted.
    Press(Popup(), "CollectWithAdButton");
    engine->StepFrames(2);
    EXPECT_TRUE(PopupOpen());
    // The 80 cents are the two free offers of 40; the refused video added nothing.
    EXPECT_EQ(UserData::GetUSD(), 80);
    Press(Popup(), "NoThanksButton");
    engine->StepFrames(2);
    EXPECT_FALSE(PopupOpen());

    // The log holds one entry per opened offer in the order they came, under the name the offer
    // was priced with. The first two were raised as PPBlock and are therefore listed as FreePP.
    const auto& offers = UIPPAdd::Offers();
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].eventName, "FreePP");
    EXPECT_EQ(offers[1].eventName, "FreePP");
    EXPECT_EQ(offers[2].eventName, "PPBlock");
    EXPECT_FALSE(offers[0].withVideo);
    EXPECT_FALSE(offers[1].withVideo);
    EXPECT_TRUE(offers[2].withVideo);
    EXPECT_FALSE(offers[2].collected);
    // Each raise counted under the name the SDK was asked with.
    EXPECT_EQ(QoAchievementManager().GetAchievement("FreePP"), 2);
    EXPECT_EQ(QoAchievementManager().GetAchievement("PPBlock"), 1);
    EXPECT_EQ(UserData::GetUSD(), SdkCash());
}

TEST_F(CashReward, AnOpenedPopupIsPutOnTheMainCameraAndStaysWhereThePageManagerDrawsIt)
{
    LoadHome();
    StartCash(RulesWith({ FixedRule("FreePP", 40) }));
    Canvas* canvas = Popup().m_canvas.Get();
    ASSERT_NE(canvas, nullptr);
    // Clearing the camera first means the check below can pass only if opening the popup sets it
    // again.
    canvas->SetWorldCamera(nullptr);
    Raise("PPBlock");
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(canvas->GetWorldCamera(), &Camera::Main());
    // Nested under the page manager's screen canvas: drawn as before, straight onto the screen.
    EXPECT_FALSE(canvas->IsRootCanvas());
    EXPECT_TRUE(canvas->IsScreenOverlay());
}

TEST_F(CashReward, AnOfferFliesAtLeastFiveIconsAndAtMostTwoHundredAndGrantsExactlyItsValue)
{
    struct Case {
        int cents;
        int icons;
        int eachShare;
        int lastShare;
    };
    LoadHome();
    StartCash(RulesWith({ FixedRule("FreePP", 3) }));
    UIGivePPHandler* icons = Popup().m_ppHandler.Get();
    ASSERT_NE(icons, nullptr);
    // Icons are limited to between 5 and 200. For 1234 cents, 1234 / 200 gives 6 for each of the
    // first 199 icons, 1194 together, and the last one carries the remaining 40. For 3 cents the
    // lower limit applies, and five icons carry 1 each.
    for (const Case c : { Case { 3, 5, 1, 1 }, Case { 1000, 200, 5, 5 }, Case { 1234, 200, 6, 1234 - 199 * 6 } }) {
        SCOPED_TRACE(c.cents);
        ASSERT_TRUE(m_services->SetRules(RulesWith({ FixedRule("FreePP", c.cents) }).dump()));
        // The SDK keeps the rules it opened with; a fresh offer is drawn from them, so the case
        // amounts go through the popup's own entry instead.
        CanShowResult offer = CanShowResult::Success(PickCondition::direct, c.cents);
        // Each collect uses up a free offer, and three cases would run through the two there are,
        // so the count is put back for each case.
        SettingsStore::I().SetInt(UserData::FREE_USD_COLLECT_NUMBER, 2);
        Popup().ShowCollectPanel("FreePP", offer);
        engine->StepSeconds(0.6f);
        const int32_t before = UserData::GetUSD();
        Press(Popup(), "CollectButton");
        // The balance has its full value here, before the flight is over; the icons are a display
        // and do not decide the grant.
        EXPECT_EQ(UserData::GetUSD(), before + c.cents);
        EXPECT_EQ(SdkCash(), UserData::GetUSD());
        ASSERT_EQ(icons->GetCount(), c.icons);
        std::vector<int> shares;
        // Icons are listed in launch order, so the front holds the first share and the back holds
        // the one that takes the remainder.
        for (const Handle<UIDiamond>& icon : icons->m_flight.m_inFlight) {
            shares.push_back(icon->GetCoins());
        }
        EXPECT_EQ(shares.front(), c.eachShare);
        EXPECT_EQ(shares.back(), c.lastShare);
        int sum = 0;
        for (int s : shares) {
            sum += s;
        }
        // For 3 cents the shares add up to 5, as five icons cannot carry less than 1 each, while
        // the grant above stays at 3. For the larger cases the sum is the amount itself.
        EXPECT_EQ(sum, std::max(c.cents, 5));
        if (c.cents == 1000) {
            engine->StepSeconds(0.8f);
            Keep("cash_icon_flight");
        }
        ASSERT_TRUE(CloseAll());
        EXPECT_TRUE(icons->IsDone());
    }
}

TEST_F(CashReward, CollectingTwiceGrantsOnceAndTheLabelCountsUpToExactlyTheNewBalance)
{
    LoadHome();
    StartCash(RulesWith({ FixedRule("FreePP", 100) }));
    UserData::SetUSD(0);
    // The game balance was just set to 0, so reading 120 from it proves that it follows the SDK
    // counter and does not keep its own value.
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 120);
    ASSERT_EQ(UserData::GetUSD(), 120) << "the mirror follows a direct write of the SDK counter";
    Raise("Merge");
    ASSERT_TRUE(PopupOpen());
    // Two presses with no wait between them: the second meets an offer that is already spent, so
    // 120 grows by 100 once, to 220.
    Press(Popup(), "CollectButton");
    Press(Popup(), "CollectButton");
    EXPECT_EQ(UserData::GetUSD(), 220);
    EXPECT_EQ(SdkCash(), 220);
    EXPECT_EQ(QoAchievementManager().GetAchievement(QoAchievementManager::GET_CASH_NUMBER), 1);
    // A pending amount of -1 marks the offer as spent.
    EXPECT_EQ(Popup().m_payPallAdd, -1);

    RichText* label = Popup().m_ppText->m_text.Get();
    std::vector<int> shown;
    // Turns a label such as 1.20 followed by its size tag back into cents: the text is cut at the
    // tag, then 1 * 100 + 20 gives 120. This relies on two digits after the point.
    auto cents = [](const std::string& text) {
        const std::string number = text.substr(0, text.find('<'));
        const size_t dot = number.find('.');
        return std::stoi(number.substr(0, dot)) * 100 + std::stoi(number.substr(dot + 1));
    };
    ASSERT_TRUE(RunUntil([&] {
        // The label is sampled before the popup is tested, so the frame in which it closes is
        // recorded as well and the last sample is the final text.
        shown.push_back(cents(label->GetText()));
        return !UIPPAdd::IsEnabled();
    }));
    ASSERT_FALSE(shown.empty());
    // The label still starts from the old balance although the store already holds 220.
    EXPECT_EQ(shown.front(), 120);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the label only counts up";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 120 && v < 220; }))
        << "it passes through the amounts between: " << testing::PrintToString(shown);
    EXPECT_EQ(shown.back(), 220);
    EXPECT_EQ(label->GetText(), UIPPText::GetUSDText(220));
    // Pressing the gone offer's button again grants nothing.
    Press(Popup(), "CollectButton");
    EXPECT_EQ(UserData::GetUSD(), 220);
}

TEST_F(CashReward, AnOfferOfNothingOpensNothingAndWithoutTheFeatureNothingIsCounted)
{
    LoadHome();
    // No configuration has been started at this point, so raising an event has to end before it
    // counts anything.
    UIPPAdd::ShowPPUI("Merge");
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(QoStore::GetAll().empty()) << "no counter is touched while no configuration is held";
    StartCash(RulesWith({ FixedRule("FreePP", 10) }));
    // Zero and negative amounts are both refused before the popup opens, and the check after the
    // loop shows that neither used up a free offer.
    for (const int32_t value : { 0, -5 }) {
        Popup().ShowCollectPanel("FreePP", CanShowResult::Success(PickCondition::direct, value));
        EXPECT_FALSE(PopupOpen()) << value;
    }
    EXPECT_EQ(UserData::GetFreeCollectNumber(), 2);
}

TEST_F(CashReward, TheMirrorFollowsTheDebitOfAnAcceptedRedeem)
{
    LoadHome();
    StartCash(RulesWith({ FixedRule("FreePP", 10) }));
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1234);
    ASSERT_EQ(UserData::GetUSD(), 1234);
    bool done = false;
    std::string id;
    // The review is answered later, so both callbacks end the wait. Just the success one fills the
    // id, which makes an empty id mean that the request failed.
    QoSdk::instance->qoCallbackManager->SendReview(
        *QoSdk::instance, "player@example.com", "pay.me@example.com", *QuillonPPCardHandler::GetConfig()->GetQoItemByIndex(0),
        [&](const std::string& reviewId) {
            id = reviewId;
            done = true;
        },
        [&](int64_t, const std::string&) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_FALSE(id.empty());
    // The first item costs 1000 cents, and 1234 less 1000 leaves 234 in the SDK counter and in its
    // mirror.
    EXPECT_EQ(SdkCash(), 234);
    EXPECT_EQ(UserData::GetUSD(), 234);
}

TEST_F(CashReward, TheFlyingCardShowsThirtySecondsAfterThePopupClosedAndNeverWhileItIsOpen)
{
    LoadHome();
    StartCash(RulesWith({ FixedRule("FreePP", 10), FixedRule("FlyPP", 20) }));
    GameObject* host = GameObject::Create("CardHost");
    GameObject* cardObject = GameObject::Create("FlyingPPCardObject", &host->GetTransform());
    cardObject->AddComponent<RectTransform>();
    // The host is inactive while the component is added, so the card has its object in place by
    // the time it first becomes active.
    host->SetActive(false);
    auto* card = host->AddComponent<FlyingPPCard>();
    card->m_flyingPPObj = cardObject;
    host->SetActive(true);
    // Game time runs ten times faster than the frames, so half a minute takes few frames; the
    // card reads game time only.
    Clock::SetTimeScale(10);
    // Takes a length in game time and steps a tenth of it in frame time, which the time scale
    // stretches back to the full length.
    const auto gameSeconds = [this](float s) { engine->StepSeconds(s / 10); };
    UIPPAdd::ResetLastShowTime();
    // Forty seconds is well past the thirty, so it is the missing Enable call that keeps the card
    // hidden.
    gameSeconds(40);
    EXPECT_FALSE(card->IsShown()) << "disarmed";

    card->Enable();
    // Restarts the thirty seconds. 29 is just short of them, and 1.5 more makes 30.5.
    UIPPAdd::ResetLastShowTime();
    gameSeconds(29);
    EXPECT_FALSE(card->IsShown());
    gameSeconds(1.5f);
    ASSERT_TRUE(card->IsShown());

    card->OnClicked();
    EXPECT_FALSE(card->IsShown());
    engine->StepFrames(2);
    ASSERT_TRUE(PopupOpen()) << "a tap raises an offer";
    // The wait is longer than thirty seconds on purpose: with the popup open, time alone must not
    // bring the card up.
    gameSeconds(45);
    EXPECT_FALSE(card->IsShown()) << "never while the popup is open";
    Press(Popup(), "CollectButton");
    ASSERT_TRUE(CloseAll());
    // The count starts again when the popup closes: 28 seconds is too early, and 3 more makes 31.
    gameSeconds(28);
    EXPECT_FALSE(card->IsShown());
    gameSeconds(3);
    EXPECT_TRUE(card->IsShown());
    EXPECT_EQ(UIPPAdd::RaisedEvents().front(), "FlyPP");

    card->Disable();
    EXPECT_FALSE(card->IsShown());
    // The card is armed again after the configuration is gone, so being armed is not enough
    // without the feature.
    QuillonPPCardHandler::ClearQoConfig();
    card->Enable();
    gameSeconds(40);
    EXPECT_FALSE(card->IsShown()) << "the feature off, the card never shows";
    // The time scale is shared by the whole process, so it goes back to normal for whatever runs
    // next.
    Clock::SetTimeScale(1);
}

TEST_F(CashReward, CoinsRiseIconByIconAndAMinusFlightTakesThemAway)
{
    LoadHome();
    GameObject* host = GameObject::Create("Coins");
    host->AddComponent<RectTransform>();
    GameObject* marker = GameObject::Create("Marker", &host->GetTransform());
    marker->AddComponent<RectTransform>();
    auto* coins = host->AddComponent<UIGiveCoinHandler>();
    // The marker is where the icons land and the template is what each icon is made from; both are
    // wired by hand because no scene provides them here.
    coins->m_flight.m_diamondWorldMarker = marker;
    coins->m_flight.m_template = ObjectTemplate("Coin", [](GameObject& root) {
        root.AddComponent<RectTransform>();
        root.AddComponent<UIDiamond>();
    });
    UserData::SetCoins(10);
    // The start lies well away from the marker, so the icons need several frames to arrive and
    // values between 10 and 17 can be seen.
    const Vector3 from = marker->GetTransform().GetPosition() + Vector3 { 300, -400, 0 };
    // The result is the number of icons launched. Seven coins fit under the upper limit, so each
    // icon carries one.
    EXPECT_EQ(coins->GiveDiamonds(from, 7, false), 7);
    std::vector<int> seen;
    ASSERT_TRUE(RunUntil([&] {
        seen.push_back(UserData::GetCoins());
        return coins->IsDone();
    }));
    EXPECT_EQ(UserData::GetCoins(), 17);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int v) { return v > 10 && v < 17; })) << "rising as icons land";
    // The last argument turns the flight into a debit: 17 less 4 leaves 13.
    EXPECT_EQ(coins->GiveDiamonds(from, 4, true), 4);
    ASSERT_TRUE(RunUntil([&] { return coins->IsDone(); }));
    EXPECT_EQ(UserData::GetCoins(), 13);
    // Seven icons were in the air together, so the pool keeps at least that many, and the second
    // flight of four could draw on them.
    EXPECT_GE(coins->m_flight.m_pool.size(), 7u) << "icons are reused, never destroyed";
}

TEST(IconFlightShares, SharesAddUpToTheWholeReward)
{
    struct Case {
        int number;
        int count;
    };
    // The cases sit around the limit of 200 icons. With 201, the first 199 icons carry 1 and the
    // last carries 2, so the remainder is never lost.
    for (const Case c : { Case { 1, 1 }, Case { 7, 7 }, Case { 199, 199 }, Case { 200, 200 }, Case { 201, 200 }, Case { 99999, 200 } }) {
        int sum = 0;
        for (int i = 0; i < c.count; ++i) {
            // Share is given the sum handed out so far, from which the last icon gets its
            // remainder, so the calls have to go in index order.
            const int share = IconFlight::Share(c.number, c.count, i, sum);
            EXPECT_GE(share, 1) << c.number;
            sum += share;
        }
        EXPECT_EQ(sum, c.number);
    }
}

} // namespace

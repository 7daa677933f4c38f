/*
 * Builds a countdown page, whose two changing labels are handed to the page component, and a strip
 * for the banner on a canvas of its own.
 */
#include "app/ui/AdPages.h"

#include "ads/UIBanner.h"
#include "ads/UIShowingIAd.h"
#include "app/ui/PageKit.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace PageKit;

void BuildShowingAdPage(Transform& handler)
{
    auto* page = MakePage<UIShowingIAd>(handler, "UIShowingIAd", true);
    UiImage* panel = Panel(page->GetTransform(), "Panel", { 820, 620 });
    Transform& t = panel->GetTransform();
    page->m_showAdsText = Label(t, "ShowAdsText", UIShowingIAd::SHOWING_TEXT, 84, INK, { 760, 140 }, { 0, 170 });
    page->m_countText = Label(t, "CountText", "3", 220, GOLD, { 400, 260 }, { 0, -90 });
    Label(t, "Hint", "The game continues right after.", 44, MUTED, { 760, 80 }, { 0, -250 });
}

void BuildBannerSpace(Transform& root)
{
    GameObject* canvas = UiFactory::CreateCanvas("BannerCanvas", 5, &root);
    GameObject* space = UiFactory::CreateRect("UIBanner", canvas->GetTransform());
    // The anchors span the bottom edge from left to right, so the width follows the canvas while
    // the height stays 170. The offset of 85 is half that height, which rests the strip on the
    // edge.
    space->GetComponent<RectTransform>()->SetLayout({ 0, 0 }, { 1, 0 }, { 0, 170 }, { 0, 85 });
    space->AddComponent<UIBanner>();
}

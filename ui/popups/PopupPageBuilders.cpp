/*
 * Assembles the popups' object trees in code: a page object, its dark panel, a card with a pop-in,
 * the labels and buttons, and last the page component. The page classes find their parts and
 * recognise clicks by object name, so a name changed here has to change there too. Texts that the
 * message box or the notice rewrites carry a WzText, the type those pages write through.
 * BuildTextPopupLayer has another shape: a canvas with a pool of text items, and the handler added
 * after them.
 */
#include "ui/popups/PopupPageBuilders.h"

#include <string>

#include "data/WzLocalizerText.h"
#include "data/WzText.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiImage.h"
#include "ui/UiStyle.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupWidgets.h"
#include "ui/popups/UITextPopupMenu.h"
#include "ui/popups/UIWzMessageBox.h"
#include "ui/popups/UIWzRateMenu.h"
#include "ui/popups/UIWzRatePopup.h"
#include "ui/popups/WzTextPopup.h"
#include "ui/popups/WzTextPopupHandler.h"

namespace {

using Look = PopupWidgets::ButtonLook;

// Anchors are fractions of the parent with y pointing up, and the pivot sits on the same point.
// Offsets from TOP are therefore negative to go down and offsets from BOTTOM positive to go up:
// TOP with y = -56 puts an element's upper edge 56 units below the card's.
constexpr Vector2 TOP { 0.5f, 1 };
constexpr Vector2 MIDDLE { 0.5f, 0.5f };
constexpr Vector2 BOTTOM { 0.5f, 0 };

// The label of a button, for a text wrapper on it.
GameObject& CaptionOf(Button& button) { return button.GetTransform().Find("Text")->GetGameObject(); }

// An empty rectangle that groups parts, so that one SetActive shows or hides them together.
GameObject& Holder(const std::string& name, Transform& parent) { return *UiFactory::CreateRect(name, parent); }

} // namespace

GameObject* BuildMessageBoxPage(Transform& uiRoot)
{
    GameObject* page = PopupWidgets::CreatePage("UIWzMessageBox", uiRoot);
    // Tappable, because UIWzMessageBox takes a click on DarkPanel as the first answer.
    PopupWidgets::CreateDarkPanel(*page, true);
    // The card is 880 high. Measured from its top, the message fills 190 to 490. Measured from its
    // bottom, the first answer fills 60 to 210 and the side answers 252 to 382, so their upper
    // edge is 498 from the top. That leaves 8 units below the message: a taller message box needs
    // a taller card.
    Transform& card = PopupWidgets::CreateCard("Panel", page->GetTransform(), { 920, 880 })->GetTransform();
    UiStyle::PopIn(card.GetGameObject());

    PopupWidgets::CreateLabel("TitleText", card, "", PopupStyle::TITLE_SIZE, PopupStyle::INK, TOP, { 820, 120 },
                              { 0, -56 }, true)
        ->GetGameObject()
        .AddComponent<WzText>();
    RichText* message = PopupWidgets::CreateLabel("MessageText", card, "", PopupStyle::MESSAGE_SIZE,
                                                  PopupStyle::INK_SOFT, TOP, { 800, 300 }, { 0, -190 }, false);
    message->GetGameObject().AddComponent<WzText>();

    // The second and third answers share a row; either one alone moves to its middle.
    Button* secondary = PopupWidgets::CreateButton("SecondaryButton", card, "NO", Look::Secondary, BOTTOM, { 390, 130 },
                                                   { -210, 252 });
    // The WzText goes on the label child, which the page finds by searching below the button's
    // name. The side buttons span -405 to -15 and 15 to 405, so the middle of their places is x =
    // 0.
    CaptionOf(*secondary).AddComponent<WzText>();
    Button* tertiary = PopupWidgets::CreateButton("TertiaryButton", card, "CANCEL", Look::Secondary, BOTTOM,
                                                  { 390, 130 }, { 210, 252 });
    CaptionOf(*tertiary).AddComponent<WzText>();
    // The first answer's caption is the template's own, a key the localiser fills in.
    Button* primary = PopupWidgets::CreateButton("PrimaryButton", card, "MB_OK", Look::Primary, BOTTOM, { 620, 150 },
                                                 { 0, 60 });
    CaptionOf(*primary).AddComponent<WzLocalizerText>();

    // The page's Awake stores the side buttons' positions as their home places, so they must be
    // created and placed before it runs.
    page->AddComponent<UIWzMessageBox>();
    return page;
}

GameObject* BuildTextPopupMenuPage(Transform& uiRoot)
{
    GameObject* page = PopupWidgets::CreatePage("UITextPopupMenu", uiRoot);
    // Not tappable: UITextPopupMenu closes from GotItButton and has no case for the background.
    PopupWidgets::CreateDarkPanel(*page, false);
    Transform& card = PopupWidgets::CreateCard("Panel", page->GetTransform(), { 880, 720 })->GetTransform();
    UiStyle::PopIn(card.GetGameObject());

    // A ribbon across the card's top edge.
    UiImage* bar = PopupWidgets::CreateCard("Bar", card, { 640, 128 });
    bar->SetColor(PopupStyle::ACCENT);
    // The shape is edited as a copy and takes effect when SetShape hands it back. A radius of 64
    // is half the bar's height of 128, which makes the ends fully round.
    RoundedRectStyle barStyle = bar->GetShape();
    barStyle.radius = 64;
    barStyle.borderColor = PopupStyle::ACCENT_LIP;
    barStyle.shadow.blur = 18;
    barStyle.shadow.offset = { 0, -8 };
    barStyle.shadow.color = { 0, 0, 0, 0.3f };
    bar->SetShape(barStyle);
    // The bar is decoration, so it must not catch taps.
    bar->SetRaycastTarget(false);
    // CreateCard centred the bar; this moves it to the top edge. With the pivot on its upper edge
    // and y = 64, half of its 128 units stand above the card and half overlap it.
    bar->GetRectTransform().Place(TOP, { 640, 128 }, { 0, 64 });
    PopupWidgets::CreateLabel("BarText", bar->GetTransform(), "NOTICE", 60, PopupStyle::LABEL, MIDDLE, { 560, 100 },
                              { }, true);

    RichText* text = PopupWidgets::CreateLabel("PopupText", card, "", 64, PopupStyle::INK, MIDDLE, { 780, 300 },
                                               { 0, 60 }, true);
    text->GetGameObject().AddComponent<WzText>();

    // The rules panel covers 90 to 530 from the card's top and PopupText covers 150 to 450, so the
    // two overlap. The page fills one at a time: ShowCrownRule blanks the text, ShowText hides
    // this panel.
    GameObject& rules = Holder("CrownRule", card);
    rules.GetComponent<RectTransform>()->Place(TOP, { 800, 440 }, { 0, -90 });
    PopupWidgets::CreateLabel("RuleTitle", rules.GetTransform(), "\u265B  HOW TO PLAY  \u265B", 56, PopupStyle::INK,
                              TOP, { 780, 90 }, { 0, 0 }, true);
    PopupWidgets::CreateLabel("RuleLines", rules.GetTransform(),
                              "Drag the falling block to a column.\nEqual numbers merge and double.\n"
                              "Reach the target to clear the level!",
                              46, PopupStyle::INK_SOFT, TOP, { 780, 320 }, { 0, -110 }, false);
    // Hidden until ShowCrownRule activates it.
    rules.SetActive(false);

    Button* gotIt = PopupWidgets::CreateButton("GotItButton", card, "OK", Look::Primary, BOTTOM, { 560, 150 }, { 0, 64 });
    CaptionOf(*gotIt).AddComponent<WzText>();

    page->AddComponent<UITextPopupMenu>();
    return page;
}

GameObject* BuildRatePopupPage(Transform& uiRoot)
{
    GameObject* page = PopupWidgets::CreatePage("UIWzRatePopup", uiRoot);
    // Built without the tap-to-click option, so a choice is made with the buttons.
    PopupWidgets::CreateDarkPanel(*page, false);
    Transform& card = PopupWidgets::CreateCard("Panel", page->GetTransform(), { 900, 1120 })->GetTransform();
    // The rate popup stops the game's time; its pop runs on the fixed step.
    UiStyle::PopInUnscaled(card.GetGameObject());

    // The card holds two groups, the question whether the player likes the game and the request
    // for a rating. Both are left active here, unlike CrownRule above.
    GameObject& like = Holder("DoYouLikeBar", card);
    PopupWidgets::CreateIcon("GameIcon", like.GetTransform(), TOP, 300, { 0, -80 });
    PopupWidgets::CreateLabel("RateText", like.GetTransform(), "", 70, PopupStyle::INK, TOP, { 800, 240 }, { 0, -420 },
                              true);
    PopupWidgets::CreateButton("YesButton", like.GetTransform(), "YES!", Look::Primary, BOTTOM, { 600, 150 }, { 0, 236 });
    PopupWidgets::CreateButton("ExitButton", like.GetTransform(), "NOT REALLY", Look::Secondary, BOTTOM, { 600, 130 },
                               { 0, 64 });

    GameObject& rate = Holder("RateBar", card);
    PopupWidgets::CreateIcon("GameIconRate", rate.GetTransform(), TOP, 220, { 0, -56 });
    PopupWidgets::CreateLabel("RateTitle", rate.GetTransform(), "RATE US", PopupStyle::TITLE_SIZE, PopupStyle::INK, TOP,
                              { 800, 110 }, { 0, -296 }, true);
    PopupWidgets::CreateStars(rate.GetTransform(), TOP, { 0, -404 }, 100);
    PopupWidgets::CreateLabel("RateMessage", rate.GetTransform(), "Glad you like it!\nA 5-star rating helps us a lot.",
                              46, PopupStyle::INK_SOFT, TOP, { 800, 130 }, { 0, -540 }, false);
    PopupWidgets::CreateButton("RateButton", rate.GetTransform(), "RATE NOW", Look::Accent, BOTTOM, { 600, 150 },
                               { 0, 236 });
    // This button shares its name, size and offset with the one in DoYouLikeBar. A check on the
    // name alone cannot tell the two apart, so both have to mean the same thing.
    PopupWidgets::CreateButton("ExitButton", rate.GetTransform(), "NO, THANKS", Look::Secondary, BOTTOM, { 600, 130 },
                               { 0, 64 });

    page->AddComponent<UIWzRatePopup>();
    return page;
}

GameObject* BuildRateMenuPage(Transform& uiRoot)
{
    GameObject* page = PopupWidgets::CreatePage("UIWzRateMenu", uiRoot);
    PopupWidgets::CreateDarkPanel(*page, true);
    Transform& card = PopupWidgets::CreateCard("Panel", page->GetTransform(), { 900, 1000 })->GetTransform();
    UiStyle::PopIn(card.GetGameObject());

    PopupWidgets::CreateLabel("TitleText", card, "RATE US", PopupStyle::TITLE_SIZE, PopupStyle::INK, TOP, { 760, 110 },
                              { 0, -70 }, true);
    // At font size 120 the star row is 156 high and fills 200 to 356 from the top, just clear of
    // the message that starts at 380. A larger size needs the message moved down.
    PopupWidgets::CreateStars(card, TOP, { 0, -200 }, 120);
    PopupWidgets::CreateLabel("MessageText", card, "Enjoying Frandle?\nTell everyone in the store!",
                              PopupStyle::MESSAGE_SIZE, PopupStyle::INK_SOFT, TOP, { 800, 180 }, { 0, -380 }, false);
    PopupWidgets::CreateButton("RateButton", card, "RATE NOW", Look::Primary, BOTTOM, { 600, 150 }, { 0, 236 });
    PopupWidgets::CreateButton("BackButton", card, "LATER", Look::Secondary, BOTTOM, { 600, 130 }, { 0, 64 });

    Button* close = UiStyle::CloseButton(card);
    // Clicks are told apart by object name, so the shared close button is renamed to one that
    // belongs to this page.
    close->GetGameObject().SetName("MainMenuButton");

    page->AddComponent<UIWzRateMenu>();
    return page;
}

void BuildPopupPages(Transform& uiRoot)
{
    BuildMessageBoxPage(uiRoot);
    BuildTextPopupMenuPage(uiRoot);
    BuildRatePopupPage(uiRoot);
    BuildRateMenuPage(uiRoot);
}

// A poolSize of zero or less builds the canvas and its handler with no texts. The default of 8
// gives TextPopup0 to TextPopup7, all stacked at the middle of the layer.
GameObject* BuildTextPopupLayer(Transform* parent, int poolSize)
{
    GameObject* layer = UiFactory::CreateCanvas("WzTextPopupHandler", PopupStyle::TEXT_LAYER_ORDER, parent);
    for (int n = 0; n < poolSize; ++n) {
        GameObject* item = UiFactory::CreateRect("TextPopup" + std::to_string(n), layer->GetTransform());
        item->GetComponent<RectTransform>()->Place(MIDDLE, { 700, 140 });
        RichText* text = UiFactory::CreateText("Text", item->GetTransform(), "", 80, Color::White());
        text->SetFont(UiFont::Bold());
        // Without wrapping, a long text stays on one line even when it is wider than the item's
        // 700 units.
        text->SetWrap(false);
        item->AddComponent<WzTextPopup>();
    }
    // Added after the loop, so the whole pool exists before the handler does.
    layer->AddComponent<WzTextPopupHandler>();
    return layer;
}

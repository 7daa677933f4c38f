/*
 * Runs the one-button notice: SetUp finds the parts, a Show call writes the texts, enables the
 * page and remembers which page comes next, and the button closes the notice and enables that
 * page. A new Show call replaces the remembered page, and both modes share the same objects, so
 * each sets the rules panel explicitly.
 */
#include "ui/popups/UITextPopupMenu.h"

#include "data/WzText.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "ui/popups/PageParts.h"

using PageParts::FindBelow;
using PageParts::SetShown;

namespace {
void Write(const Handle<WzText>& text, std::string_view s)
{
    if (WzText* t = text.Get()) {
        t->SetText(s);
    }
}
} // namespace

void UITextPopupMenu::SetUp(bool editor)
{
    UIPage::SetUp(editor);
    // At run time a lookup fills in a handle that is still empty and keeps one already set; in the
    // editor all are looked up again.
    if (editor || !m_popupText) {
        m_popupText = FindBelow<WzText>(*this, "PopupText");
    }
    if (editor || !m_buttonText) {
        m_buttonText = FindBelow<WzText>(*this, "GotItButton");
    }
    if (editor || !m_bar) {
        m_bar = FindBelow<UiImage>(*this, "Bar");
    }
    if (editor || !m_crownRule) {
        Transform* t = GetTransform().Find("CrownRule");
        m_crownRule = t ? &t->GetGameObject() : nullptr;
    }
}

void UITextPopupMenu::Awake()
{
    instance = this;
    UIPage::Awake();
}

void UITextPopupMenu::OnDestroy()
{
    // A newer notice may have taken over the pointer in its Awake, and destroying the old one must
    // not clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

void UITextPopupMenu::ShowText(std::string_view sText, std::string_view buttonText, UIPage* nextPage)
{
    Write(m_popupText, sText);
    Write(m_buttonText, buttonText);
    Enable(true);
    // Stored even when null, so a page left from an earlier notice is not enabled by this one.
    m_nextPage = nextPage;
    SetShown(m_crownRule, false);
}

void UITextPopupMenu::ShowCrownRule(UIPage* nextPage)
{
    // The rules panel lies over the text area, so the old text is blanked.
    Write(m_popupText, "");
    Write(m_buttonText, GOT_IT_TEXT);
    Enable(true);
    SetShown(m_crownRule, true);
    m_nextPage = nextPage;
}

void UITextPopupMenu::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "GotItButton")) {
        Enable(false);
        Show(false);
        // Gone at once; the next notice fades in from nothing rather than popping up at full alpha.
        m_fTransitionFactor = 0;
        m_fVelocity = 0;
        if (CanvasGroup* group = m_canvasGroup.Get()) {
            group->SetAlpha(0);
        }
        // The handle is empty when no page was waiting or when it is gone; the notice then just
        // closes.
        if (UIPage* next = m_nextPage.Get()) {
            next->Enable(true);
        }
    }
}

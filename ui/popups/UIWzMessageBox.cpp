/*
 * Runs the message box from question to answer. ShowMessage stores the question and its receiver,
 * and UpdateBox turns those fields into captions, visible buttons and positions. A click is
 * matched by button name and goes to Answer, which tells the receiver and closes the box. The side
 * buttons' home places are read once in Awake, and every later placement is computed from them, so
 * repeated moves never add up.
 */
#include "ui/popups/UIWzMessageBox.h"

#include "data/WzText.h"
#include "data/theLocalizer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/popups/PageParts.h"

using PageParts::SetShown;

namespace {

RectTransform* FindRect(const UIPage& page, std::string_view name) { return PageParts::FindOn<RectTransform>(page, name); }
WzText* FindLabel(const UIPage& page, std::string_view name) { return PageParts::FindBelow<WzText>(page, name); }

bool IsShown(const Handle<RectTransform>& button)
{
    // Reads the button's own active flag, so the result does not depend on whether its parents are
    // active. A missing button counts as hidden.
    const RectTransform* rt = button.Get();
    return rt && rt->GetGameObject().IsActiveSelf();
}

void MoveTo(const Handle<RectTransform>& button, Vector3 position)
{
    if (RectTransform* rt = button.Get()) {
        rt->SetAnchoredPosition(position.XY());
    }
}

void Write(const Handle<WzText>& text, std::string_view s)
{
    if (WzText* t = text.Get()) {
        t->SetText(s);
    }
}

} // namespace

std::optional<std::string> UIWzMessageBox::CaptionOf(MB answer)
{
    // Answers come from callers; a value past the key table must not read beyond it.
    const int index = static_cast<int>(answer);
    // The table has ten entries, so 0 to 9 have a key, while -1 or 10 gives no caption.
    if (index < 0 || index >= static_cast<int>(l_szMBText.size())) {
        return std::nullopt;
    }
    return theLocalizer::I().GetText(l_szMBText[static_cast<size_t>(index)]);
}

void UIWzMessageBox::SetUp(bool editor)
{
    UIPage::SetUp(editor);
    if (editor || !m_primaryButton) {
        m_primaryButton = FindRect(*this, "PrimaryButton");
    }
    if (editor || !m_secondaryButton) {
        m_secondaryButton = FindRect(*this, "SecondaryButton");
    }
    if (editor || !m_tertiaryButton) {
        m_tertiaryButton = FindRect(*this, "TertiaryButton");
    }
    if (editor || !m_titleText) {
        m_titleText = FindLabel(*this, "TitleText");
    }
    if (editor || !m_messageText) {
        m_messageText = FindLabel(*this, "MessageText");
    }
    if (editor || !m_secondaryText) {
        // The label is looked up through the button's name, because FindLabel searches the
        // button's object and everything below it. The first button has no such handle: its
        // caption is not written by this class.
        m_secondaryText = FindLabel(*this, "SecondaryButton");
    }
    if (editor || !m_tertiaryText) {
        m_tertiaryText = FindLabel(*this, "TertiaryButton");
    }
}

void UIWzMessageBox::Awake()
{
    instance = this;
    UIPage::Awake();
    // Must run before PlaceSideButtons first moves a button, or a shifted place would be stored as
    // its home.
    if (RectTransform* rt = m_secondaryButton.Get()) {
        m_vSecondaryOrgPos = rt->GetAnchoredPosition();
    }
    if (RectTransform* rt = m_tertiaryButton.Get()) {
        m_vTertiaryOrgPos = rt->GetAnchoredPosition();
    }
}

void UIWzMessageBox::OnDestroy()
{
    // Leaves the pointer alone when another box has replaced it since.
    if (instance == this) {
        instance = nullptr;
    }
}

void UIWzMessageBox::ShowMessage(std::string_view sHeader, std::string_view sMessage, MB primary, MB secondary,
                                 MB tertirary, UIPage* receiver, std::string_view sID)
{
    Enable(true);
    // The header, message and ID are copied into strings, so the caller's buffers need not outlive
    // the call.
    m_sHeader = sHeader;
    m_sMessage = sMessage;
    m_primary = primary;
    m_secondary = secondary;
    m_terriary = tertirary;
    m_receiver = receiver;
    m_sReceiverID = sID;
    // Needs the fields above, as it reads the question from them and not from arguments.
    UpdateBox();
    UpdateSortingOrder();
}

// Rebuilds the box from the stored fields alone, so it can be repeated after changing them without
// naming the receiver again.
void UIWzMessageBox::UpdateBox()
{
    SetTitleText(m_sHeader);
    SetMessageText(m_sMessage);
    // With no caption the label keeps its former text. For INVALID that stays unseen, since the
    // button is hidden below.
    if (const auto caption = CaptionOf(m_secondary)) {
        SetSecondaryText(*caption);
    }
    if (const auto caption = CaptionOf(m_terriary)) {
        SetTertiaryText(*caption);
    }

    // Starts from all buttons hidden and at home, so nothing carries over from the previous
    // question.
    SetShown(m_primaryButton, false);
    SetShown(m_secondaryButton, false);
    SetShown(m_tertiaryButton, false);
    MoveTo(m_secondaryButton, m_vSecondaryOrgPos);
    MoveTo(m_tertiaryButton, m_vTertiaryOrgPos);
    SetShown(m_primaryButton, m_primary != MB::INVALID);
    SetShown(m_secondaryButton, m_secondary != MB::INVALID);
    SetShown(m_tertiaryButton, m_terriary != MB::INVALID);
    PlaceSideButtons();

    Log::Info(std::string("message box answers: ") + MBName(m_primary) + ", " + MBName(m_secondary) + ", "
              + MBName(m_terriary));
}

void UIWzMessageBox::PlaceSideButtons()
{
    // With the built template the homes are (-210, 252) and (210, 252), so the middle is (0, 252).
    // A second answer without a third goes there; with both present, each takes its own home.
    const Vector3 middle = (m_vSecondaryOrgPos + m_vTertiaryOrgPos) * 0.5f;
    if (m_secondary != MB::INVALID) {
        MoveTo(m_secondaryButton, m_terriary == MB::INVALID ? middle : m_vSecondaryOrgPos);
    }
    if (m_terriary != MB::INVALID) {
        MoveTo(m_tertiaryButton, m_secondary == MB::INVALID ? middle : m_vTertiaryOrgPos);
    }
}

void UIWzMessageBox::Update()
{
    UIPage::Update();
    // Repeated on every update, so a position set from elsewhere is overwritten. To move a shown
    // side button for good, change its stored home place.
    PlaceSideButtons();
}

void UIWzMessageBox::SetTitleText(std::string_view s) { Write(m_titleText, s); }
void UIWzMessageBox::SetMessageText(std::string_view s) { Write(m_messageText, s); }
void UIWzMessageBox::SetSecondaryText(std::string_view s) { Write(m_secondaryText, s); }
void UIWzMessageBox::SetTertiaryText(std::string_view s) { Write(m_tertiaryText, s); }

void UIWzMessageBox::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    // The background stands in for the first button, so it must not answer while that button is
    // hidden; otherwise a tap would send INVALID.
    if (IsName(button, "PrimaryButton") || (IsName(button, "DarkPanel") && IsShown(m_primaryButton))) {
        Answer(m_primary);
    } else if (IsName(button, "SecondaryButton")) {
        Answer(m_secondary);
    } else if (IsName(button, "TertiaryButton")) {
        Answer(m_terriary);
    }
}

void UIWzMessageBox::Answer(MB answer)
{
    // The receiver is told before the box closes. If it is gone or was never given, the answer is
    // dropped and the box still closes.
    if (UIPage* receiver = m_receiver.Get()) {
        receiver->OnMessageReceiver(answer, m_sReceiverID);
    }
    // An answer always closes the box, also when the receiver opened it again from the answer:
    // the next question has to be asked after the answer, not from inside it.
    Enable(false);
}

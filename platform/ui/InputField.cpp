/*
 * Holds one line of UTF-8 text with the caret as a byte offset, and turns key state and typed text
 * into edits. Typed and assigned text both pass through Insert, which filters and limits it, while
 * Backspace and Delete change the string directly. Each edit then runs UpdateDisplay, which
 * refreshes placeholder, label and alignment and ends in UpdateCaret. ActivateInputField and
 * DeactivateInputField bracket an edit with m_focused. The caret must stay on a code point
 * boundary between 0 and the text's size.
 */
#include "platform/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "platform/render/Utf8.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"

namespace {

// A function-local static is built on first use, so a hook can be set from another file's static
// initialiser.
InputField::KeyboardHook& Hook()
{
    static InputField::KeyboardHook hook;
    return hook;
}

void ShowKeyboard(bool show, InputField::KeyboardType type)
{
    if (Hook()) {
        Hook()(show, type);
        return;
    }
    // SDL2 has no keyboard kinds; the kind is for a native bridge that replaces this hook.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (show) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool IsEmailCharacter(char32_t cp)
{
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) {
        return true;
    }
    constexpr std::string_view SPECIAL = "!#$%&'*+-/=?^_`{|}~.@";
    // The range test must come before the cast: U+0140 narrowed to a char becomes 0x40, which is
    // '@', and would be accepted.
    return cp < 128 && SPECIAL.find(char(cp)) != std::string_view::npos;
}

std::size_t PreviousCodePoint(const std::string& s, std::size_t pos)
{
    if (pos == 0) {
        return 0;
    }
    --pos;
    // UTF-8 continuation bytes have the form 10xxxxxx, so the loop backs up to a lead byte. In a
    // two-byte "é" (C3 A9), position 2 goes to 1, sees A9 and ends at 0.
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) {
        --pos;
    }
    return pos;
}

std::size_t NextCodePoint(const std::string& s, std::size_t pos)
{
    if (pos >= s.size()) {
        return s.size();
    }
    Utf8::Next(s, pos);
    return pos;
}

} // namespace

void InputField::SetKeyboardHook(KeyboardHook hook) { Hook() = std::move(hook); }

InputField::KeyboardType InputField::GetKeyboardType() const
{
    switch (m_contentType) {
    case ContentType::EmailAddress: return KeyboardType::EmailAddress;
    case ContentType::IntegerNumber: return KeyboardType::NumberPad;
    default: return KeyboardType::Default;
    }
}

bool InputField::Accepts(char32_t cp, const std::string& current) const
{
    // Control characters are dropped for every content type, which also keeps line breaks out of
    // the single line. Bytes that decode to the replacement character are dropped too.
    if (cp < 0x20 || cp == 0x7F || cp == Utf8::REPLACEMENT) {
        return false;
    }
    switch (m_contentType) {
    case ContentType::EmailAddress:
        if (cp == '@' && current.find('@') != std::string::npos) {
            return false;
        }
        return IsEmailCharacter(cp);
    case ContentType::IntegerNumber:
        // A minus sign is taken only while the text is empty, so "5" followed by "-" stays "5".
        return (cp >= '0' && cp <= '9') || (cp == '-' && current.empty());
    default:
        return true;
    }
}

void InputField::Insert(std::string_view utf8)
{
    bool changed = false;
    // A refused code point is skipped and the rest still tried, but reaching the limit ends the
    // loop. With a limit of 3 and the text "ab", inserting "cde" adds only "c". Accepts sees the
    // text as it grows, so a second '@' in one paste is refused.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t cp = Utf8::Next(utf8, pos);
        if (!Accepts(cp, m_text)) {
            continue;
        }
        if (m_characterLimit > 0 && int(Utf8::Length(m_text)) >= m_characterLimit) {
            break;
        }
        m_text.insert(m_caret, utf8.substr(start, pos - start));
        m_caret += pos - start;
        changed = true;
    }
    // Listeners get one event per call, however many code points went in.
    if (changed) {
        UpdateDisplay();
        m_onValueChanged.Invoke(m_text);
    }
}

void InputField::SetText(std::string_view text)
{
    // Insert announces a non-empty result itself, even one equal to the old text. The old text is
    // kept only to detect a change to empty, which Insert does not report.
    const std::string before = m_text;
    m_text.clear();
    m_caret = 0;
    Insert(text);
    m_caret = m_text.size();
    if (m_text.empty()) {
        UpdateDisplay();
    }
    if (before != m_text && m_text.empty()) {
        m_onValueChanged.Invoke(m_text);
    }
}

void InputField::SetTextComponent(RichText* text)
{
    m_textComponent = text;
    // The label's alignment is remembered because UpdateDisplay overrides it during overflow and
    // must be able to put it back; -1 means there is none to restore.
    m_authoredAlignment = text ? int(text->GetAlignment()) : -1;
    if (text) {
        text->SetRichText(false);
        text->SetRaycastTarget(false);
    }
    UpdateDisplay();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    m_placeholder = placeholder;
    if (placeholder) {
        placeholder->SetRaycastTarget(false);
    }
    UpdateDisplay();
}

void InputField::SetContentType(ContentType type)
{
    m_contentType = type;
    // The existing text is filtered again under the new type. It is passed as a copy because
    // SetText clears m_text before reading its argument, and a view of m_text would lose its
    // contents.
    SetText(std::string(m_text));
}

void InputField::SetCharacterLimit(int limit)
{
    m_characterLimit = limit < 0 ? 0 : limit;
    SetText(std::string(m_text));
}

void InputField::OnSelectableAwake() { UpdateDisplay(); }

void InputField::OnSelectableDisable()
{
    if (m_focused) {
        DeactivateInputField();
    }
}

void InputField::ActivateInputField()
{
    if (m_focused || !IsInteractable()) {
        return;
    }
    // Set before the selection changes, so a nested activation returns at the first check.
    m_focused = true;
    m_caret = m_text.size();
    m_focusTime = Clock::UnscaledTime();
    if (EventSystem* es = EventSystem::Current(); es && es->GetCurrentSelectedGameObject() != &GetGameObject()) {
        es->SetSelectedGameObject(&GetGameObject());
    }
    ShowKeyboard(true, GetKeyboardType());
    UpdateDisplay();
}

void InputField::DeactivateInputField()
{
    if (!m_focused) {
        return;
    }
    // Cleared before the hook and the listeners run, so a nested call returns early and the
    // end-edit event fires once per edit.
    m_focused = false;
    ShowKeyboard(false, GetKeyboardType());
    UpdateDisplay();
    m_onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect()
{
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnUpdateSelected()
{
    if (!m_focused) {
        return;
    }
    // A field that stops being interactable during an edit ends it here, before this frame's keys
    // are read.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    bool moved = false;
    if (Input::GetKeyDown(Key::Backspace) && m_caret > 0) {
        // The whole code point before the caret is erased, not one byte, and the caret moves to
        // where it began.
        const std::size_t start = PreviousCodePoint(m_text, m_caret);
        m_text.erase(start, m_caret - start);
        m_caret = start;
        UpdateDisplay();
        m_onValueChanged.Invoke(m_text);
    }
    if (Input::GetKeyDown(Key::Delete) && m_caret < m_text.size()) {
        const std::size_t end = NextCodePoint(m_text, m_caret);
        m_text.erase(m_caret, end - m_caret);
        UpdateDisplay();
        m_onValueChanged.Invoke(m_text);
    }
    if (Input::GetKeyDown(Key::Left)) {
        m_caret = PreviousCodePoint(m_text, m_caret);
        moved = true;
    }
    if (Input::GetKeyDown(Key::Right)) {
        m_caret = NextCodePoint(m_text, m_caret);
        moved = true;
    }
    if (Input::GetKeyDown(Key::Home)) {
        m_caret = 0;
        moved = true;
    }
    if (Input::GetKeyDown(Key::End)) {
        m_caret = m_text.size();
        moved = true;
    }
    if (!Input::TextInput().empty()) {
        Insert(Input::TextInput());
    }
    if (moved) {
        // Restarting the blink clock shows the caret at once after a move, so it can be followed
        // while a key is held or tapped.
        m_focusTime = Clock::UnscaledTime();
    }
    UpdateCaret();
    // Handled last, so text typed in the same frame is part of what the end-edit event carries.
    // The selection is cleared only if this field still holds it, since a listener may have
    // selected another object.
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        if (EventSystem* es = EventSystem::Current(); es && es->GetCurrentSelectedGameObject() == &GetGameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
}

void InputField::UpdateDisplay()
{
    if (Graphic* placeholder = m_placeholder.Get()) {
        placeholder->GetGameObject().SetActive(m_text.empty());
    }
    RichText* text = m_textComponent.Get();
    if (text) {
        if (m_contentType == ContentType::Password) {
            text->SetText(std::string(Utf8::Length(m_text), '*'));
        } else {
            text->SetText(m_text);
        }
        // While editing a text longer than the field, its end (where the caret is) stays in view.
        if (m_authoredAlignment >= 0) {
            const auto authored = Alignment(m_authoredAlignment);
            // Alignment values are used as row * 3 + column, with column 2 on the right. A value
            // of 4 is row 1, so overflow gives 5 and the vertical placement is kept.
            const int row = m_authoredAlignment / 3;
            const auto rightAligned = Alignment(row * 3 + 2);
            const bool overflow = m_focused && text->GetTextExtent().x > text->GetRectTransform().GetCachedRect().width;
            text->SetAlignment(overflow ? rightAligned : authored);
        }
    }
    UpdateCaret();
}

UiImage* InputField::EnsureCaret()
{
    if (UiImage* caret = m_caretImage.Get()) {
        return caret;
    }
    RichText* text = m_textComponent.Get();
    if (!text) {
        return nullptr;
    }
    GameObject* object = GameObject::Create("Caret", &text->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    // Both anchors and the pivot at zero make the anchored position an offset from the text
    // rectangle's lower-left corner, which UpdateCaret relies on.
    rect->SetAnchors({ 0, 0 }, { 0, 0 });
    rect->SetPivot({ 0, 0 });
    auto* image = object->AddComponent<UiImage>();
    image->SetRaycastTarget(false);
    m_caretImage = image;
    return image;
}

void InputField::UpdateCaret()
{
    RichText* text = m_textComponent.Get();
    if (!m_focused || !text) {
        if (UiImage* caret = m_caretImage.Get()) {
            caret->GetGameObject().SetActive(false);
        }
        return;
    }
    UiImage* caret = EnsureCaret();
    if (!caret) {
        return;
    }
    const double elapsed = Clock::UnscaledTime() - m_focusTime;
    // The caret is on for the first half of each cycle. At 0.85 blinks per second a cycle lasts
    // about 1.18 seconds, with the caret showing for about 0.59.
    const bool visible = caretBlinkRate <= 0 || std::fmod(elapsed * caretBlinkRate, 1.0) < 0.5;
    caret->GetGameObject().SetActive(visible);
    caret->SetColor(caretColor);
    // A password label holds one single-byte asterisk per code point, so the byte offset must
    // become a code point count: after "é" the caret is at byte 2 but at offset 1 in the label.
    const std::size_t displayOffset = m_contentType == ContentType::Password ? Utf8::Length(m_text.substr(0, m_caret)) : m_caret;
    const float x = text->GetCaretX(displayOffset);
    float bottom = 0, top = 0;
    text->GetFirstLineSpan(bottom, top);
    const Rect rect = text->GetRectTransform().GetCachedRect();
    RectTransform& caretRect = caret->GetRectTransform();
    caretRect.SetSizeDelta({ caretWidth, top - bottom });
    // Subtracting the rectangle's origin turns local coordinates into offsets from its corner, and
    // half the width centres the caret. With x = -40, rect.x = -100 and width 4, the result is 58.
    caretRect.SetAnchoredPosition({ x - rect.x - caretWidth / 2, bottom - rect.y });
}

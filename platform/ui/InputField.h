#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/Handle.h"
#include "platform/ui/ClickEvent.h"
#include "platform/ui/Selectable.h"

class Graphic;
class RichText;
class UiImage;

// A single-line text entry. A tap focuses it (it becomes the selected object and asks the
// platform for its on-screen keyboard and text input); typed text comes from Input::TextInput(),
// editing keys from Input. The placeholder shows while the text is empty; a blinking caret shows
// while focused. Return, or selecting anything else, ends the edit.
class InputField final : public Selectable, public PointerClickHandler, public UpdateSelectedHandler {
public:
    enum class ContentType { Standard, EmailAddress, IntegerNumber, Password };
    enum class KeyboardType { Default, EmailAddress, NumberPad };
    // Shows (true) or hides the platform keyboard of the given kind.
    using KeyboardHook = std::function<void(bool show, KeyboardType type)>;

    const std::string& GetText() const { return m_text; }
    // Filtered by the content type and cut to the character limit.
    void SetText(std::string_view text);
    RichText* GetTextComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(RichText* text);
    Graphic* GetPlaceholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type);
    KeyboardType GetKeyboardType() const;
    // Code points; 0 = no limit.
    int GetCharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    Color caretColor { 0.2f, 0.2f, 0.25f, 1 };
    float caretWidth { 4 };
    // Blinks per second; 0 keeps the caret on.
    float caretBlinkRate { 0.85f };

    bool IsFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Byte offset of the caret in the text.
    std::size_t GetCaretPosition() const { return m_caret; }

    UiEvent<const std::string&>& OnValueChanged() { return m_onValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return m_onEndEdit; }

    // Replaces how the platform keyboard is shown (a native bridge); empty restores the default,
    // which starts and stops SDL text input.
    static void SetKeyboardHook(KeyboardHook hook);

    void OnPointerClick(PointerEventData& data) override;
    void OnUpdateSelected() override;
    void OnDeselect() override;

protected:
    void OnSelectableAwake() override;
    void OnSelectableDisable() override;

private:
    bool Accepts(char32_t cp, const std::string& current) const;
    void Insert(std::string_view utf8);
    void UpdateDisplay();
    void UpdateCaret();
    UiImage* EnsureCaret();

    std::string m_text;
    std::size_t m_caret { 0 };
    Handle<RichText> m_textComponent;
    Handle<Graphic> m_placeholder;
    Handle<UiImage> m_caretImage;
    ContentType m_contentType { ContentType::Standard };
    int m_characterLimit { 0 };
    bool m_focused { false };
    double m_focusTime { 0 };
    int m_authoredAlignment { -1 };
    UiEvent<const std::string&> m_onValueChanged;
    UiEvent<const std::string&> m_onEndEdit;
};

#pragma once
#include <string_view>

#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class GameObject;
class UiImage;
class WzText;

// A one-button notice ("ADS NOT AVAILABLE!"). It always blocks the pages below it. Its button is
// named "GotItButton" whatever its caption says; it closes the notice at once, without a fade, and
// enables the page that was waiting for it. The same page can show a fixed rules panel instead of
// a text.
//
// The template supplies a WzText on "PopupText", the button's WzText label, the header bar
// "Bar" and the rules panel "CrownRule".
class UITextPopupMenu : public UIPage {
public:
    static constexpr const char* GOT_IT_TEXT = "GOT IT";
    static inline UITextPopupMenu* instance { nullptr };

    Handle<WzText> m_popupText;
    Handle<WzText> m_buttonText;
    Handle<UiImage> m_bar;
    Handle<UIPage> m_nextPage;
    Handle<GameObject> m_crownRule;

    void ShowText(std::string_view sText, std::string_view buttonText, UIPage* nextPage = nullptr);
    void ShowCrownRule(UIPage* nextPage = nullptr);

    bool IsModalUI() override { return true; }
    void SetUp(bool editor) override;
    void OnButtonClicked(Button& button) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

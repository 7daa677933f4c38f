#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/LocalizationKeys.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"
#include "ui/UIPage.h"

class RectTransform;
class WzText;

// A message box with up to three answer buttons. The page that opens it gets the chosen answer
// through OnMessageReceiver, with the tag it passed in. A button whose answer is INVALID is hidden;
// when only one of the second and third is shown it moves to the middle of their two places. A tap
// on the dimmed background counts as the first answer, but only while the first button is shown.
//
// The template supplies the children by name: "PrimaryButton", "SecondaryButton" and
// "TertiaryButton" (the last two with a WzText label below them), a WzText on "TitleText" and on
// "MessageText", and the "DarkPanel" button behind the box.
class UIWzMessageBox : public UIPage {
public:
    // The text keys of the answers, by answer value.
    static constexpr std::array<const char*, 10> l_szMBText = LocalizationKeys::MB_TEXT;
    static inline UIWzMessageBox* instance { nullptr };

    Handle<RectTransform> m_primaryButton;
    Handle<RectTransform> m_secondaryButton;
    Handle<RectTransform> m_tertiaryButton;
    Handle<WzText> m_titleText;
    Handle<WzText> m_messageText;
    Handle<WzText> m_secondaryText;
    Handle<WzText> m_tertiaryText;
    Handle<UIPage> m_receiver;
    std::string m_sReceiverID;
    MB m_primary { MB::INVALID };
    MB m_secondary { MB::INVALID };
    MB m_terriary { MB::INVALID };
    std::string m_sHeader;
    std::string m_sMessage;
    // Authored places of the second and third buttons (anchored positions).
    Vector3 m_vSecondaryOrgPos { };
    Vector3 m_vTertiaryOrgPos { };

    void ShowMessage(std::string_view sHeader, std::string_view sMessage, MB primary, MB secondary, MB tertirary,
                     UIPage* receiver = nullptr, std::string_view sID = {});
    void UpdateBox();

    void SetTitleText(std::string_view s);
    void SetMessageText(std::string_view s);
    void SetSecondaryText(std::string_view s);
    void SetTertiaryText(std::string_view s);

    // The localised caption of an answer; none for values without a caption key (INVALID, COUNT).
    static std::optional<std::string> CaptionOf(MB answer);

    void SetUp(bool editor) override;
    void OnButtonClicked(Button& button) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The second and third buttons at their places, or in the middle when the other one is hidden.
    void PlaceSideButtons();
    void Answer(MB answer);
};

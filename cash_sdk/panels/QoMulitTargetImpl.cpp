/*
 * Lists the items, opens the detail of one and judges whether it can be redeemed. ClickDH turns
 * the pressed button's name into currentClickIndex and calls ShowItemDetail, which fills the
 * condition rows and keeps the verdict in m_canRedeem. GetSubmitItem reads the same index later,
 * so the item submitted is the one clicked last. Widgets are looked up by child name, so names
 * such as "g0" and "Condition0" have to match the UI objects.
 */
#include "cash_sdk/panels/QoMulitTargetImpl.h"

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/panels/QoPanelText.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"

namespace {

// Replaces just the first match; text without `what` comes back unchanged.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with)
{
    if (const size_t at = text.find(what); at != std::string::npos) {
        text.replace(at, what.size(), with);
    }
    return text;
}

} // namespace

void QoMulitTargetImpl::Init(QoCenterCanvas& canvas, const QoConfig& cfg)
{
    m_canvas = &canvas;
    qoConfig = cfg;
    GetGameObject().SetActive(true);
    if (GameObject* list = buttons.Get()) {
        for (int i = 0; i < ITEM_COUNT; ++i) {
            const std::optional<QoItem> item = cfg.GetQoItemByIndex(i);
            if (GameObject* button = QoPanelText::FindChild(*list, "g" + std::to_string(i))) {
                // An index without an item still gets a label, with an amount of zero.
                QoPanelText::SetChildText(*button, "Text", "$" + QoBase::CentToString(item ? item->value : 0));
            }
        }
    }
    if (GameObject* detail = itemDetailPanel.Get()) {
        detail->SetActive(false);
    }
}

void QoMulitTargetImpl::UpdateAmount()
{
    if (RichText* text = amountText.Get()) {
        text->SetText("$" + QoBase::CentToString(QoAchievementManager().GetCash()));
    }
}

void QoMulitTargetImpl::ClickDH(GameObject& pressed)
{
    const std::string& name = pressed.GetName();
    QoBase::Log("click button " + name);
    if (name.size() < 2) {
        return;
    }
    // The first character is dropped without being checked: "g3" gives index 3, and "g6" is turned
    // away by the range test below. A name of one character has already been refused.
    const std::optional<int32_t> index = QoBase::ParseInt(std::string_view(name).substr(1));
    if (!index || *index < 0 || *index >= ITEM_COUNT) {
        return;
    }
    currentClickIndex = *index;
    ShowItemDetail();
}

void QoMulitTargetImpl::SetItemDetailCondition(
    GameObject& row, const std::string& name, const std::string& text, bool pass, const std::string& now, const std::string& target)
{
    row.SetActive(true);
    // The name has to go in first, because "$name" itself starts with "$". "$name needs $" with
    // "level" and "5" becomes "level needs $" and then "level needs 5"; the other order would give
    // "5name needs $".
    QoPanelText::SetChildText(row, "Head", ReplaceFirst(ReplaceFirst(text, "$name", name), "$", target));
    // The colour tag wraps just the current value, green for a pass and red for a fail; the target
    // keeps the label's own colour.
    QoPanelText::SetChildText(row, "Tail", "(<color=" + std::string(pass ? PASS_COLOR : FAIL_COLOR) + ">" + now + "</color>/" + target + ")");
}

void QoMulitTargetImpl::ShowItemDetail()
{
    GameObject* detail = itemDetailPanel.Get();
    if (!detail || !qoConfig) {
        return;
    }
    const std::optional<QoItem> found = qoConfig->GetQoItemByIndex(currentClickIndex);
    // A missing item is shown as a default one, so the steps below need no separate case for it.
    const QoItem item = found.value_or(QoItem {});
    QoAchievementManager achievements;
    const int32_t cash = achievements.GetCash();
    QoPanelText::SetChildText(*detail, "TopIconAmount", "$" + QoBase::CentToString(item.value));
    GameObject* center = QoPanelText::FindChild(*detail, "ConditionCenter");
    // A worthless item is never redeemable, whatever its rows say.
    bool all = item.IsRedeemable() && cash >= item.value;
    if (center) {
        if (GameObject* row = QoPanelText::FindChild(*center, "Condition0")) {
            SetItemDetailCondition(*row, "cash", QoLanguage::GetText("CenterCanvas_ConditionText_Amount"), cash >= item.value,
                QoBase::CentToString(cash), QoBase::CentToString(item.value));
        }
        for (int i = 0; i < SHOWN_CONDITIONS; ++i) {
            // Row 0 belongs to the cash balance, so conditions are shifted by one: conditions[0]
            // goes into "Condition1" and conditions[3] into "Condition4".
            GameObject* row = QoPanelText::FindChild(*center, "Condition" + std::to_string(i + 1));
            if (!row) {
                continue;
            }
            if (i >= static_cast<int>(item.conditions.size())) {
                // An item shown earlier may have had more conditions, and its rows would stay
                // visible without this.
                row->SetActive(false);
                continue;
            }
            const QoItemCondition& c = item.conditions[static_cast<size_t>(i)];
            const int32_t current = achievements.GetAchievement(c.name);
            const bool pass = QoBase::JudgeOp(current, c.op, c.value);
            // One failed condition keeps the verdict false, but the loop goes on so that the
            // remaining rows are filled too.
            all = all && pass;
            SetItemDetailCondition(*row, c.name, "$name needs $", pass, std::to_string(current), std::to_string(c.value));
        }
    }
    m_canRedeem = all;
    // The two children show opposite states of the same verdict, so the usable and the unusable
    // button are not shown together.
    QoPanelText::SetChildShown(*detail, "ClickButton", all);
    QoPanelText::SetChildShown(*detail, "UnClickButton", !all);
    detail->SetActive(true);
}

// Puts the detail away before the input panel opens. currentClickIndex is left alone, since
// GetSubmitItem still needs it when the user submits.
void QoMulitTargetImpl::BeforeShowQoPanel()
{
    if (GameObject* detail = itemDetailPanel.Get()) {
        detail->SetActive(false);
    }
}

QoItem QoMulitTargetImpl::GetSubmitItem()
{
    if (qoConfig) {
        // The index starts at 0, so before a valid click this is the first item.
        if (std::optional<QoItem> item = qoConfig->GetQoItemByIndex(currentClickIndex)) {
            return *item;
        }
    }
    return {};
}

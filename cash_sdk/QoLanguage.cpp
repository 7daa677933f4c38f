/*
 * Holds the two text tables and pushes their entries into registered labels. SetLanguage, FindText
 * and GetText look ids up in the table chosen by the shared lang. Callers register labels under a
 * text id with AddText, and SetLanguage later walks that map to rewrite them. The map holds plain
 * pointers it does not own, so a label must be removed before it is destroyed, or the next switch
 * writes through a dangling pointer.
 */
#include "cash_sdk/QoLanguage.h"

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoTextTarget.h"

namespace {

// The ids link the tables to the labels: a key must match the registered id exactly, including
// case, to be found.
QoLanguage::Table English()
{
    return {
        { "CenterCanvas_ItemDetail_TopText", "It will be delivered within 72h" },
        { "CenterCanvas_ItemDetail_ClickButton", "Redeem" },
        { "CenterCanvas_QoPanel_Title", "Redeem" },
        { "CenterCanvas_QoPanel_Text", "Please enter your PayPal account and email address" },
        { "CenterCanvas_QoPanel_Account_Placeholder", "PayPal Account" },
        { "CenterCanvas_QoPanel_Email_Placeholder", "Email Address" },
        { "CenterCanvas_QoPanel_SubmitButton", "Submit" },
        { "CenterCanvas_SuccessPanel_Title", "Submitted" },
        { "CenterCanvas_SuccessPanel_Text", "Your redeem request has been submitted" },
        { "CenterCanvas_FailPanel_SubmitError_Title", "Fail to submit" },
        { "CenterCanvas_FailPanel_ServerNoResponse", "Server not responding" },
        { "CenterCanvas_FailPanel_InputError", "Input error" },
        { "CenterCanvas_FailPanel_PayPalFormatError", "Incorrect PayPal account format. It should be user@example.com aaa" },
        { "CenterCanvas_FailPanel_EmailFormatError", "Incorrect email address format. It should be user@example.com" },
        { "CollectCanvas_TopText", "Congratulations" },
        { "CollectCanvas_Adbutton", "Collect" },
        { "CollectCanvas_NoThanks", "No, thanks" },
        { "CenterCanvas_ConditionText_Amount", "cash need to reached $" },
        { "CenterCanvas_TargetAmount_TipsAmount", "You need to have $ USD to cash out." },
        { "CenterCanvas_TargetAmount_TipsAmount_Success", "You can cash out right now." },
        { "CenterCanvas_TargetAmount_MiddleTips", "$ more to cash out" },
        { "CenterCanvas_TargetAmount_TopTitle", "BANLANCE" },
        { "CenterCanvas_TargetAmount_RuleTitle", "Rule" },
        { "CenterCanvas_TargetAmount_RuleContent",
            "1. A certain amount of cash will be rewarded when reached the required level.\n\n"
            "2. Cash rewards remain accumulation and can be cashed out or redeemed for Amazon gift cards when aggregate of "
            "cash reaches a certain amount.\n\n"
            "3. The cash rewards can be cashed out by PayPal or exchanged into Amazon Gift Card after it reaches the cash-out "
            "standard.\n\n"
            "4. We own the right of final interpretation and the cash reward supplies by relevant Game App. Apple (Apple Inc) "
            "is not a sponsor." },
    };
}

QoLanguage::Table Chinese()
{
    // An id absent here is not looked up in English instead: FindText returns nothing for it even
    // when English() has the text.
    return {
        { "CenterCanvas_ItemDetail_TopText", "将会在72小时内送达" },
        { "CenterCanvas_ItemDetail_ClickButton", "兑 换" },
        { "CenterCanvas_QoPanel_Title", "兑 换" },
        { "CenterCanvas_QoPanel_Text", "请输入PayPal账号和联系邮箱" },
        { "CenterCanvas_QoPanel_Account_Placeholder", "Paypal账号邮箱" },
        { "CenterCanvas_QoPanel_Email_Placeholder", "联系邮箱" },
        { "CenterCanvas_QoPanel_SubmitButton", "提交" },
        { "CenterCanvas_SuccessPanel_Title", "提 交 成 功" },
        { "CenterCanvas_SuccessPanel_Text", "你的兑换请求已经提交" },
        { "CenterCanvas_FailPanel_SubmitError_Title", "提 交 失 败" },
        { "CenterCanvas_FailPanel_ServerNoResponse", "服务器没响应" },
        { "CenterCanvas_FailPanel_InputError", "输 入 错 误" },
        { "CenterCanvas_FailPanel_PayPalFormatError", "paypal账号格式不正确，要求格式为 user@example.com" },
        { "CenterCanvas_FailPanel_EmailFormatError", "Email格式不正确，要求格式为 user@example.com" },
        { "CollectCanvas_TopText", "恭 喜 大 吉" },
        { "CollectCanvas_Adbutton", "收 集" },
        { "CollectCanvas_NoThanks", "谢 谢 不 用 了" },
        { "CenterCanvas_ConditionText_Amount", "需要金钱达到$" },
        { "CenterCanvas_TargetAmount_TipsAmount", "你需要 $ USD 才能提取." },
        { "CenterCanvas_TargetAmount_TipsAmount_Success", "你现在就可以提取!!" },
        { "CenterCanvas_TargetAmount_MiddleTips", "你还需要 $ 才能提取" },
        { "CenterCanvas_TargetAmount_TopTitle", "兑 换" },
        { "CenterCanvas_TargetAmount_RuleContent", "1. 中文xxxx\n2.xxxx\n3.xxx" },
    };
}

} // namespace

const std::map<QO_LANGUAGE, QoLanguage::Table>& QoLanguage::Config()
{
    // A static local, built on the first call, so the references handed out stay valid. The
    // callers use at(), which needs an entry for every QO_LANGUAGE value; a new language without a
    // table would make them throw.
    static const std::map<QO_LANGUAGE, Table> config { { QO_LANGUAGE::en, English() }, { QO_LANGUAGE::zh, Chinese() } };
    return config;
}

void QoLanguage::SetLanguage(QO_LANGUAGE language)
{
    // Stored before the labels are touched, so GetLanguage in the log line below names the new
    // language.
    lang = language;
    const Table& table = Config().at(lang);
    for (const auto& [id, label] : languageText) {
        const auto it = table.find(id);
        if (it == table.end()) {
            QoBase::Log("no text " + id + " in " + GetLanguage() + ", the label keeps its text");
            // One missing id must not stop the rest, so the loop goes on to the next label.
            continue;
        }
        label->SetText(it->second);
    }
}

// Tells a missing id (nullopt) from one whose text is empty, and leaves logging to the caller.
std::optional<std::string> QoLanguage::FindText(const std::string& textId)
{
    const Table& table = Config().at(lang);
    const auto it = table.find(textId);
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string QoLanguage::GetText(const std::string& textId)
{
    if (std::optional<std::string> text = FindText(textId)) {
        return *text;
    }
    QoBase::Log("no text " + textId + " in " + GetLanguage());
    return {};
}

std::string QoLanguage::GetLanguage() { return lang == QO_LANGUAGE::zh ? "zh" : "en"; }

// Only records the label: its text stays as it is until the next SetLanguage. A null label is
// ignored and leaves an earlier registration in place.
void QoLanguage::AddText(const std::string& name, QoTextTarget* label)
{
    if (label) {
        languageText[name] = label;
    }
}

void QoLanguage::RemoveText(const std::string& name, QoTextTarget* label)
{
    const auto it = languageText.find(name);
    // The pointer is compared because an id can be registered again: if label B replaced label A
    // under one id, A's late removal must not drop B.
    if (it != languageText.end() && it->second == label) {
        languageText.erase(it);
    }
}

/*
 * Runs the redeem dialog by switching a set of panels on and off. ShowCenter resets the panels,
 * picks a variant and shows the canvas; ShowQoPanel opens the input panel, and SubmitInfo checks
 * the input and sends the request through the callback manager. The reply ends in SubmitSuccess or
 * SubmitFail, which both take down the wait panel. Init sets currentInterface and
 * qoCallbackManager, and SubmitInfo does nothing until both are there.
 */
#include "cash_sdk/panels/QoCenterCanvas.h"

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/panels/QoAmountTargetImpl.h"
#include "cash_sdk/panels/QoCenterCanvasInterface.h"
#include "cash_sdk/panels/QoMulitTargetImpl.h"
#include "cash_sdk/panels/QoPanelText.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/InputField.h"

namespace {

void SetShown(const Handle<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

} // namespace

void QoCenterCanvas::Init(CenterCanvasType type, const QoConfig& cfg, QoCallbackManager& manager)
{
    // Both variants are switched off first, because the chosen one activates itself in its own
    // Init. Without this, changing the type would leave the earlier variant visible too.
    if (QoAmountTargetImpl* a = amountTarget.Get()) {
        a->GetGameObject().SetActive(false);
    }
    if (QoMulitTargetImpl* m = mulitTarget.Get()) {
        m->GetGameObject().SetActive(false);
    }
    // Clears what an earlier visit left open, such as a failure panel, so the dialog starts again
    // from its variant.
    for (const Handle<GameObject>* panel : { &qoPanel, &waitPanel, &successPanel, &failPanel }) {
        SetShown(*panel, false);
    }
    // A plain pointer that is not owned: the manager has to outlive its use by this canvas.
    qoCallbackManager = &manager;
    qoConfig = cfg;
    if (type == CenterCanvasType::AmountTarget) {
        currentInterface = Handle<QoCenterCanvasInterface>(amountTarget.Get());
    } else {
        currentInterface = Handle<QoCenterCanvasInterface>(mulitTarget.Get());
    }
    if (QoCenterCanvasInterface* current = currentInterface.Get()) {
        current->Init(*this, *qoConfig);
    }
}

void QoCenterCanvas::ShowCenter(CenterCanvasType type, const QoConfig& cfg, QoCallbackManager& manager)
{
    Init(type, cfg, manager);
    // The balance is filled in before the canvas turns active, so an outdated amount is not shown
    // first.
    if (QoCenterCanvasInterface* current = currentInterface.Get()) {
        current->UpdateAmount();
    }
    GetGameObject().SetActive(true);
}

void QoCenterCanvas::CloseCenter() { GetGameObject().SetActive(false); }

void QoCenterCanvas::CloseParent(GameObject& pressed)
{
    if (Transform* parent = pressed.GetTransform().GetParent()) {
        parent->GetGameObject().SetActive(false);
    }
}

void QoCenterCanvas::ShowQoPanel()
{
    // Gives the variant a chance to put away its own panels; the six-item one hides its item
    // detail here.
    if (QoCenterCanvasInterface* current = currentInterface.Get()) {
        current->BeforeShowQoPanel();
    }
    SetShown(qoPanel, true);
}

void QoCenterCanvas::SubmitInfo()
{
    QoCenterCanvasInterface* current = currentInterface.Get();
    if (!current || !qoCallbackManager) {
        return;
    }
    const QoItem item = current->GetSubmitItem();
    const std::string email = emailInput ? emailInput->GetText() : std::string();
    const std::string account = accountInput ? accountInput->GetText() : std::string();
    if (!QoBase::CheckEmail(email)) {
        ShowFailWithTextID("CenterCanvas_FailPanel_InputError", "CenterCanvas_FailPanel_EmailFormatError");
        return;
    }
    // The PayPal account has to pass the same e-mail check. It is looked at after the e-mail, so
    // when both are wrong the user sees the e-mail message.
    if (!QoBase::CheckEmail(account)) {
        ShowFailWithTextID("CenterCanvas_FailPanel_InputError", "CenterCanvas_FailPanel_PayPalFormatError");
        return;
    }
    // Must happen before sending: the test after SendReview takes a visible failure panel as a
    // refusal, and one left from an earlier attempt would be mistaken for it.
    SetShown(failPanel, false);
    // The reply can come after the canvas is gone, so the callbacks hold a handle in place of
    // `this` and do nothing once it no longer resolves.
    Handle<QoCenterCanvas> self(this);
    qoCallbackManager->SendReview(
        *this, email, account, item,
        [self](const std::string& id) {
            if (QoCenterCanvas* c = self.Get()) {
                c->SubmitSuccess(id);
            }
        },
        [self](int64_t code, const std::string& message) {
            if (QoCenterCanvas* c = self.Get()) {
                c->SubmitFail(code, message);
            }
        });
    // A refusal before sending (a worthless item) has already shown the failure panel.
    if (!failPanel || !failPanel->IsActiveSelf()) {
        SetShown(qoPanel, false);
        SetShown(waitPanel, true);
    }
}

void QoCenterCanvas::SubmitSuccess(const std::string& result)
{
    SetShown(waitPanel, false);
    if (GameObject* success = successPanel.Get()) {
        QoPanelText::SetChildText(*success, "ReviewId", result);
    }
    // Redraws the balance through the variant, as it may have changed with the redeem.
    if (QoCenterCanvasInterface* current = currentInterface.Get()) {
        current->UpdateAmount();
    }
    SetShown(successPanel, true);
}

void QoCenterCanvas::SubmitFail(int64_t code, const std::string& message)
{
    SetShown(waitPanel, false);
    // The code and message go to the log, while the user gets the same text for every failure
    // reported here.
    QoBase::Log("submit faile " + std::to_string(code) + " " + message);
    ShowFailWithTextID("CenterCanvas_FailPanel_SubmitError_Title", "CenterCanvas_FailPanel_ServerNoResponse");
}

// Both arguments are text ids, not finished text; QoLanguage turns them into what is shown. The
// texts are set before the panel appears.
void QoCenterCanvas::ShowFailWithTextID(const std::string& title, const std::string& text)
{
    GameObject* fail = failPanel.Get();
    if (!fail) {
        return;
    }
    QoPanelText::SetChildText(*fail, "Title", QoLanguage::GetText(title));
    QoPanelText::SetChildText(*fail, "Text", QoLanguage::GetText(text));
    fail->SetActive(true);
}

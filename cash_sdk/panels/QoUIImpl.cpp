/*
 * Connects the SDK's calls to the entry icon, the center panel and the collect panel. Awake fills
 * in panel handles that were left empty and hides all three parts. OpenQo then shows the icon,
 * ties the center panel to its click and gives the collect panel its callback manager. The other
 * calls go straight to the collect panel, and a missing part is skipped.
 */
#include "cash_sdk/panels/QoUIImpl.h"

#include "cash_sdk/panels/QoCollectPanel.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"

void QoUIImpl::Awake()
{
    if (GameObject* icon = qoEnterIcon.Get()) {
        icon->SetActive(false);
    }
    if (!qoCenterCanvas) {
        if (Transform* center = GetTransform().Find("QoCenterCanvas")) {
            qoCenterCanvas = center->GetGameObject().GetComponent<QoCenterCanvas>();
        }
    }
    if (!qoCollectPanel) {
        if (Transform* collect = GetTransform().Find("QoCollectCanvas")) {
            qoCollectPanel = collect->GetGameObject().GetComponent<QoCollectPanel>();
        }
    }
    // Hiding comes after the lookups, so that panels found by name are hidden too.
    if (QoCenterCanvas* center = qoCenterCanvas.Get()) {
        center->GetGameObject().SetActive(false);
    }
    if (QoCollectPanel* collect = qoCollectPanel.Get()) {
        collect->GetGameObject().SetActive(false);
    }
}

void QoUIImpl::OpenQo(const QoConfig& config, QoCallbackManager& manager)
{
    if (GameObject* icon = qoEnterIcon.Get()) {
        icon->SetActive(true);
        if (Button* button = icon->GetComponent<Button>()) {
            // The click can come long after this call, so the listener tests a handle to this
            // component and owns a copy of the config. The manager is held by pointer and must
            // outlive the listener.
            Handle<QoUIImpl> self(this);
            QoConfig cfg = config;
            QoCallbackManager* callbacks = &manager;
            button->OnClick().AddListener([self, cfg, callbacks] {
                if (QoUIImpl* ui = self.Get(); ui && ui->qoCenterCanvas) {
                    ui->qoCenterCanvas->ShowCenter(ui->centerCanvasType, cfg, *callbacks);
                }
            });
        }
    }
    if (QoCollectPanel* collect = qoCollectPanel.Get()) {
        collect->qoCallbackManager = &manager;
    }
}

void QoUIImpl::ShowCollectPanel(const std::string& name, const CanShowResult& result)
{
    if (QoCollectPanel* collect = qoCollectPanel.Get()) {
        collect->ShowCollectPanel(name, result);
    }
}

void QoUIImpl::CollectAdFinish(bool isSuccess)
{
    QoCollectPanel* collect = qoCollectPanel.Get();
    if (!collect) {
        return;
    }
    if (isSuccess) {
        collect->ShowCollectAnim();
    } else {
        collect->VideoNotCompleted();
    }
}

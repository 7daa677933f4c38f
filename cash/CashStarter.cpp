/*
 * Polls from Update until UIPPAdd exists, then decides once: leave an existing SDK object alone,
 * or create one and initialise it with callbacks that set or clear QuillonPPCardHandler's
 * configuration.
 */
#include "cash/CashStarter.h"

#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "cash_sdk/QoDemo.h"
#include "cash_sdk/QoSdk.h"
#include "core/UserData.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"

void CashStarter::Update()
{
    if (m_started || !UIPPAdd::I()) {
        return;
    }
    // Set before the instance check, so finding an SDK already there also ends the polling for
    // good.
    m_started = true;
    if (QoSdk::instance) {
        return; // the attribution path owns the SDK
    }
    GameObject* object = GameObject::Create("QoSdk", SceneManager::PersistentScene());
    object->AddComponent<QoSdk>();
    QuillonPPCardHandler::Start();
    QoSdk::Init(
        QoDemo::DevelopmentInitInfo(),
        [](const QoConfig& cfg) {
            // The configuration goes in first, so GetCash(0) is read with it in place.
            QuillonPPCardHandler::SetQoConfig(cfg);
            UserData::SetUSD(QuillonPPCardHandler::GetCash(0));
        },
        [](const std::string&) { QuillonPPCardHandler::ClearQoConfig(); });
}

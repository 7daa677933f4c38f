/*
 * Rewrites the amount text from the current balance at each Update, so balance changes need no
 * notification.
 */
#include "cash_sdk/panels/QoCenterIcon.h"

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/panels/QoPanelText.h"
#include "platform/runtime/GameObject.h"

void QoCenterIcon::Update() { QoPanelText::SetChildText(GetGameObject(), "Amount", "$" + QoBase::CentToString(QoAchievementManager().GetCash())); }

/*
 * Hides the holder on waking, then polls the cash feature each frame and switches the holder only
 * when its state differs.
 */
#include "cash/PPHandler.h"

#include "cash/QuillonPPCardHandler.h"
#include "platform/runtime/GameObject.h"

void PPHandler::Awake()
{
    if (GameObject* holder = m_holder.Get()) {
        holder->SetActive(false);
    }
}

void PPHandler::Update()
{
    GameObject* holder = m_holder.Get();
    const bool on = QuillonPPCardHandler::IsPPEnabled();
    if (holder && holder->IsActiveSelf() != on) {
        holder->SetActive(on);
    }
}

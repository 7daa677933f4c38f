#include "core/TileEntity.h"

#include "core/TileAnim.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

void TileEntity::Validate()
{
    if (OnValidate()) {
        OnValidateRefs();
    }
}

void TileEntity::OnValidateRefs()
{
    if (!m_animHandler) {
        m_animHandler = GetComponentInChildren<TileAnim>(true);
    }
    if (Transform* icon = GetTransform().Find("Icon")) {
        m_iconObject = &icon->GetGameObject();
    }
}

void TileEntity::CopyRectSize(const TileEntity&) { }

void TileEntity::SetAnim(TileAnim* anim) { m_animHandler = anim; }

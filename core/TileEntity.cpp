#include "core/TileEntity.h"

#include "core/TileAnim.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"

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

void TileEntity::CopyRectSize(const TileEntity& other)
{
    RectTransform* mine = GetComponent<RectTransform>();
    RectTransform* theirs = other.GetComponent<RectTransform>();
    if (!mine || !theirs || mine == theirs) {
        return;
    }
    // The other rectangle's resolved size, given as a fixed size: the two live under different
    // parents, so stretched anchors would mean different things.
    const Vector3 position = GetTransform().GetPosition();
    const Vector2 size = theirs->GetSize();
    const Vector2 centre = (mine->GetAnchorMin() + mine->GetAnchorMax()) * 0.5f;
    mine->SetAnchors(centre, centre);
    mine->SetSizeDelta(size);
    GetTransform().SetPosition(position);
}

void TileEntity::SetAnim(TileAnim* anim) { m_animHandler = anim; }

#pragma once
#include "framework/WzOnValidate.h"
#include "platform/runtime/Handle.h"

class GameObject;
class TileAnim;

// What a board cell and a pickup share: the animated visual child and the picture object "Icon".
class TileEntity : public WzOnValidate {
public:
    TileAnim* GetAnim() const { return m_animHandler.Get(); }
    void SetAnim(TileAnim* anim);
    GameObject* GetIconObject() const { return m_iconObject.Get(); }

    // Looks the references up from the children when the validate flag is set.
    void Validate();
    // Takes over the other entity's rectangle size, so both cover the same area.
    void CopyRectSize(const TileEntity& other);

protected:
    void Awake() override { Validate(); }
    virtual void OnValidateRefs();

    Handle<TileAnim> m_animHandler;
    Handle<GameObject> m_iconObject;
};

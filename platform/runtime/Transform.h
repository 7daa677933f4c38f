#pragma once
#include <string_view>
#include <vector>

#include "platform/runtime/Affine2D.h"
#include "platform/runtime/Vector.h"

class GameObject;

// Position, scale and rotation of a GameObject relative to its parent. The hierarchy itself is owned
// by GameObject; Transform answers the spatial questions. Rotation is Euler degrees: z turns in the
// plane, x and y tilt (drawn as a foreshortening, which is what page flips need).
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) { }

    GameObject& GetGameObject() const { return m_owner; }
    Transform* GetParent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // The first descendant with that name, at any depth, inactive ones included; a '/' path walks
    // direct children by name.
    Transform* Find(std::string_view nameOrPath) const;

    Vector3 localPosition { 0, 0, 0 };
    Vector3 localScale { 1, 1, 1 };
    Vector3 localEulerAngles { 0, 0, 0 };

    Vector3 GetPosition() const;
    void SetPosition(Vector3 world);
    Vector3 GetLossyScale() const;
    float GetWorldRotationZ() const;
    void SetWorldRotationZ(float degrees);
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Local to parent, and local to world (2D part; z is carried separately).
    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }

private:
    GameObject& m_owner;
};

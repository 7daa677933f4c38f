/*
 * Answers where an object is in the world and changes its place in the tree, storing only local
 * values. World queries walk up the parents each time, so a changed local field shows in the next
 * answer. The 2D part goes through Affine2D matrices, while z is only added and subtracted,
 * without scale or rotation. Moves in the tree pass the owning pointer from one list to another,
 * because the parent or the scene owns the object.
 */
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"

Transform* Transform::GetParent() const
{
    GameObject* parent = m_owner.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

int Transform::GetChildCount() const { return static_cast<int>(m_owner.Children().size()); }

Transform* Transform::GetChild(int index) const
{
    const auto& children = m_owner.Children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return nullptr;
    }
    return &children[static_cast<size_t>(index)]->GetTransform();
}

// Searches the parent's children, or the scene's roots for an object without a parent. An object
// in neither gets 0, the same answer as a first sibling.
int Transform::GetSiblingIndex() const
{
    const std::vector<std::unique_ptr<GameObject>>* siblings = nullptr;
    if (GameObject* parent = m_owner.GetParent()) {
        siblings = &parent->Children();
    } else if (Scene* scene = m_owner.GetScene()) {
        siblings = &scene->Roots();
    }
    if (!siblings) {
        return 0;
    }
    for (size_t i = 0; i < siblings->size(); ++i) {
        if ((*siblings)[i].get() == &m_owner) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index)
{
    GameObject* parent = m_owner.GetParent();
    if (parent) {
        // The object leaves the list first, so the index applies to the remaining siblings;
        // SetAsLastSibling passes -1 for the end.
        auto owned = parent->DetachChild(&m_owner);
        parent->AttachChild(std::move(owned), index);
    } else if (Scene* scene = m_owner.GetScene()) {
        auto owned = scene->RemoveRoot(&m_owner);
        scene->AddRoot(std::move(owned), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(-1); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// With worldPositionStays, position, scale and z rotation are read under the old parent and turned
// into local values under the new one. Without it the local fields stay as they are, so the object
// takes its place relative to the new parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == GetParent() || parent == this) {
        return;
    }
    // Refuse to make an object its own descendant.
    for (Transform* p = parent; p; p = p->GetParent()) {
        if (p == this) {
            return;
        }
    }
    const Vector3 worldPosition = GetPosition();
    const Vector3 worldScale = GetLossyScale();
    const float worldRotation = GetWorldRotationZ();
    const bool wasActive = m_owner.IsActiveInHierarchy();
    // Read before detaching, since it names the root list to leave and the one to return to when
    // parent is null.
    Scene* scene = m_owner.GetScene();

    std::unique_ptr<GameObject> owned;
    if (GameObject* oldParent = m_owner.GetParent()) {
        owned = oldParent->DetachChild(&m_owner);
    } else if (scene) {
        owned = scene->RemoveRoot(&m_owner);
    }
    if (!owned) {
        return;
    }
    if (parent) {
        parent->GetGameObject().AttachChild(std::move(owned));
    } else {
        (scene ? *scene : SceneManager::CreationScene()).AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        const Vector3 parentScale = parent ? parent->GetLossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        // Divides out the new parent's scale: world scale 2 under a parent of 4 gives 0.5. Where
        // the parent's scale is almost zero, the world value is kept instead of dividing.
        localScale = { safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z) };
        SetWorldRotationZ(worldRotation);
    }
    const bool nowActive = m_owner.IsActiveInHierarchy();
    if (wasActive != nowActive) {
        m_owner.PropagateActivation(nowActive);
    }
}

// In a path such as "a/b" the first live child that matches each part is final; a second "a" is
// not tried if the first has no "b". A plain name is tested on all direct children before any
// subtree is entered.
Transform* Transform::Find(std::string_view nameOrPath) const
{
    if (nameOrPath.find('/') != std::string_view::npos) {
        const Transform* node = this;
        size_t start = 0;
        while (node && start <= nameOrPath.size()) {
            size_t end = nameOrPath.find('/', start);
            std::string_view part = nameOrPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            const Transform* next = nullptr;
            for (const auto& child : node->m_owner.Children()) {
                if (!child->IsDestroyed() && child->GetName() == part) {
                    next = &child->GetTransform();
                    break;
                }
            }
            node = next;
            if (end == std::string_view::npos) {
                return const_cast<Transform*>(node);
            }
            start = end + 1;
        }
        return nullptr;
    }
    for (const auto& child : m_owner.Children()) {
        if (!child->IsDestroyed() && child->GetName() == nameOrPath) {
            return &child->GetTransform();
        }
    }
    for (const auto& child : m_owner.Children()) {
        if (child->IsDestroyed()) {
            continue;
        }
        if (Transform* found = child->GetTransform().Find(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

// Scale acts first, then rotation, then translation. A y tilt of 60 degrees halves the width, 90
// makes it zero and 180 mirrors it.
Affine2D Transform::LocalMatrix() const
{
    // Tilts about x and y foreshorten the other axis, which is how a card flip reads on a flat screen.
    const float sx = localScale.x * std::cos(localEulerAngles.y * Mathf::DEG2RAD);
    const float sy = localScale.y * std::cos(localEulerAngles.x * Mathf::DEG2RAD);
    return Affine2D::Translation(localPosition.x, localPosition.y) * Affine2D::Rotation(localEulerAngles.z) * Affine2D::Scale(sx, sy);
}

Affine2D Transform::LocalToWorld() const
{
    Affine2D m = LocalMatrix();
    for (Transform* p = GetParent(); p; p = p->GetParent()) {
        // Parents multiply from the left, so the object's own matrix acts first and the root's
        // last.
        m = p->LocalMatrix() * m;
    }
    return m;
}

Vector3 Transform::GetPosition() const
{
    float z = localPosition.z;
    for (Transform* p = GetParent(); p; p = p->GetParent()) {
        z += p->localPosition.z;
    }
    // localPosition is measured in the parent's space, so the parent's matrix applies, not this
    // object's own.
    const Vector2 xy = GetParent() ? GetParent()->LocalToWorld().Apply(localPosition.XY()) : localPosition.XY();
    return { xy.x, xy.y, z };
}

void Transform::SetPosition(Vector3 world)
{
    Transform* parent = GetParent();
    if (!parent) {
        localPosition = world;
        return;
    }
    const Vector2 local = parent->WorldToLocal().Apply(world.XY());
    localPosition = { local.x, local.y, world.z - parent->GetPosition().z };
}

// Multiplies the scale fields alone; the foreshortening that LocalMatrix derives from tilts is not
// included.
Vector3 Transform::GetLossyScale() const
{
    Vector3 s = localScale;
    for (Transform* p = GetParent(); p; p = p->GetParent()) {
        s = { s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z };
    }
    return s;
}

float Transform::GetWorldRotationZ() const
{
    float r = localEulerAngles.z;
    for (Transform* p = GetParent(); p; p = p->GetParent()) {
        r += p->localEulerAngles.z;
    }
    return r;
}

void Transform::SetWorldRotationZ(float degrees)
{
    const float parentRotation = GetParent() ? GetParent()->GetWorldRotationZ() : 0.f;
    // A world angle of 90 under parents that add up to 30 leaves 60 here.
    localEulerAngles.z = degrees - parentRotation;
}

Vector3 Transform::TransformPoint(Vector3 local) const
{
    const Vector2 xy = LocalToWorld().Apply(local.XY());
    return { xy.x, xy.y, GetPosition().z + local.z };
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    const Vector2 xy = WorldToLocal().Apply(world.XY());
    return { xy.x, xy.y, world.z - GetPosition().z };
}

/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle and a Transform
 * position, resolving parents before children. Setters store new values and most resolve at once,
 * while readers such as GetWorldCorners resolve first. Position changes made directly on the
 * Transform are folded back into the anchored position by SyncFromTransform. While a QueryBatch is
 * open, its number marks rectangles and matrices already computed, so each can be reused until the
 * batch ends.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"

namespace {
unsigned g_batchDepth = 0;
unsigned g_epoch = 0; // the open batch's number; 0 outside batches
unsigned g_lastEpoch = 0;

// The same mapping as Transform::LocalMatrix, without trigonometry for unrotated elements.
Affine2D LocalMatrixOf(const Transform& t)
{
    const Vector3& e = t.localEulerAngles;
    if (e.x == 0 && e.y == 0 && e.z == 0) {
        return { t.localScale.x, 0, 0, t.localScale.y, t.localPosition.x, t.localPosition.y };
    }
    return t.LocalMatrix();
}
} // namespace

RectTransform::QueryBatch::QueryBatch()
{
    if (g_batchDepth++ == 0) {
        // Only the outermost batch takes a number; nested ones share it. When the counter wraps to
        // 0 it steps on to 1, because 0 means that no batch is open.
        g_epoch = ++g_lastEpoch == 0 ? ++g_lastEpoch : g_lastEpoch;
    }
}

RectTransform::QueryBatch::~QueryBatch()
{
    if (--g_batchDepth == 0) {
        g_epoch = 0;
    }
}

Affine2D RectTransform::GetLocalToWorld()
{
    if (g_epoch != 0 && m_worldEpoch == g_epoch) {
        return m_world;
    }
    Affine2D parentWorld = Affine2D::Identity();
    if (RectTransform* parent = GetParentRect()) {
        // Ancestors' matrices are built from their current local positions, which this method does
        // not resolve. Callers that need the layout applied call Resolve first.
        parentWorld = parent->GetLocalToWorld();
    } else if (Transform* t = GetTransform().GetParent()) {
        parentWorld = t->LocalToWorld();
    }
    m_world = parentWorld * LocalMatrixOf(GetTransform());
    m_worldEpoch = g_epoch;
    return m_world;
}

Vector2 RectTransform::GetAnchoredPosition()
{
    SyncFromTransform();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v)
{
    Invalidate();
    m_anchorMin = v;
    Resolve();
}

void RectTransform::SetAnchorMax(Vector2 v)
{
    Invalidate();
    m_anchorMax = v;
    Resolve();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    Invalidate();
    m_anchorMin = min;
    m_anchorMax = max;
    Resolve();
}

void RectTransform::SetPivot(Vector2 v)
{
    Invalidate();
    SyncFromTransform();
    m_pivot = v;
    Resolve();
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    Invalidate();
    m_sizeDelta = v;
    Resolve();
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    Invalidate();
    // A direct move of the Transform must be absorbed before the new value is stored. If 10 was
    // written and the Transform now reads 15, the later sync would otherwise add 5 to the position
    // just set.
    SyncFromTransform();
    m_anchoredPosition = v;
    Resolve();
}

Vector2 RectTransform::GetOffsetMin()
{
    SyncFromTransform();
    // The offsets are the lower-left and upper-right corners relative to their anchors. With
    // position 10, size delta 100 and pivot 0.5 they are -40 and 60; SetOffsets turns these back
    // into 100 and 10.
    return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::GetOffsetMax()
{
    SyncFromTransform();
    return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2 { 1 - m_pivot.x, 1 - m_pivot.y });
}

void RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax)
{
    Invalidate();
    SyncFromTransform();
    m_sizeDelta = offsetMax - offsetMin;
    m_anchoredPosition = offsetMin + Vector2::Scale(m_sizeDelta, m_pivot);
    Resolve();
}

void RectTransform::Stretch(float left, float bottom, float right, float top)
{
    m_anchorMin = { 0, 0 };
    m_anchorMax = { 1, 1 };
    // The arguments are insets, so right and top are negated: an inset of 10 puts that edge 10
    // before the parent's.
    SetOffsets({ left, bottom }, { -right, -top });
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position)
{
    Invalidate();
    SyncFromTransform();
    m_anchorMin = anchor;
    m_anchorMax = anchor;
    m_pivot = anchor;
    m_sizeDelta = size;
    m_anchoredPosition = position;
    Resolve();
}

// Unlike the other setters this does not resolve, so the rectangle and the Transform position
// follow at the next Resolve.
void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition)
{
    Invalidate();
    SyncFromTransform();
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_sizeDelta = sizeDelta;
    m_anchoredPosition = anchoredPosition;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Invalidate();
    Resolve();
    const Vector2 parentSize = m_parentRect.Size();
    if (axis == Axis::Horizontal) {
        // The size delta is what the anchors do not already span. In a parent 400 wide with
        // anchors at 0.25 and 0.75 they span 200, so a size of 300 needs a delta of 100.
        m_sizeDelta.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    } else {
        m_sizeDelta.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    }
    Resolve();
}

Rect RectTransform::GetRect() { return Resolve(); }

void RectTransform::GetWorldCorners(Vector2 (&corners)[4])
{
    const Rect r = Resolve();
    const Affine2D m = GetLocalToWorld();
    corners[0] = m.Apply({ r.XMin(), r.YMin() });
    corners[1] = m.Apply({ r.XMax(), r.YMin() });
    corners[2] = m.Apply({ r.XMax(), r.YMax() });
    corners[3] = m.Apply({ r.XMin(), r.YMax() });
}

Rect RectTransform::GetWorldBounds()
{
    Vector2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

Vector2 RectTransform::WorldToLocalPoint(Vector2 world)
{
    Resolve();
    return GetLocalToWorld().Inverse().Apply(world);
}

RectTransform* RectTransform::GetParentRect()
{
    GameObject* parent = GetGameObject().GetParent();
    if (!parent) {
        return nullptr;
    }
    // The lookup is repeated when the parent changes and also while the handle is empty, so a
    // RectTransform added to the same parent later is found.
    if (parent != m_cachedParentObject || (!m_cachedParent && m_cachedParentObject)) {
        m_cachedParentObject = parent;
        m_cachedParent = parent->GetComponent<RectTransform>();
    }
    return m_cachedParent.Get();
}

Rect RectTransform::Resolve()
{
    if (g_epoch != 0 && m_resolvedEpoch == g_epoch) {
        return m_rect;
    }
    m_resolvedEpoch = g_epoch;
    if (m_driven) {
        return ResolveIn({ });
    }
    RectTransform* parent = GetParentRect();
    // Outside a batch this climbs to the root or to a driven ancestor on every call, rewriting the
    // local positions on the way. Without a parent rectangle the anchors refer to an empty one.
    return ResolveIn(parent ? parent->Resolve() : Rect { });
}

Rect RectTransform::ResolveIn(const Rect& parentRect)
{
    SyncFromTransform();
    m_parentRect = parentRect;
    if (m_driven) {
        m_rect = { -m_pivot.x * m_drivenSize.x, -m_pivot.y * m_drivenSize.y, m_drivenSize.x, m_drivenSize.y };
        return m_rect;
    }
    const Vector2 pMin { parentRect.XMin(), parentRect.YMin() };
    const Vector2 pSize = parentRect.Size();
    const Vector2 aMin = pMin + Vector2::Scale(m_anchorMin, pSize);
    const Vector2 aMax = pMin + Vector2::Scale(m_anchorMax, pSize);
    const Vector2 size = (aMax - aMin) + m_sizeDelta;
    // The pivot picks the reference point between the anchors. For a parent from -100 to 100,
    // anchors 0 and 1, pivot 0.5 and size delta -20, the size is 180, the reference 0 and the
    // rectangle starts at -90.
    const Vector2 reference = aMin + Vector2::Scale(aMax - aMin, m_pivot);
    const Vector2 position = reference + m_anchoredPosition;
    Transform& t = GetTransform();
    t.localPosition.x = position.x;
    t.localPosition.y = position.y;
    m_written = position;
    m_hasWritten = true;
    m_rect = { -m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y };
    return m_rect;
}

void RectTransform::SetDrivenSize(Vector2 size)
{
    Invalidate();
    m_driven = true;
    m_drivenSize = size;
    // The layout no longer writes a driven element's position, so there is no earlier value to
    // compare the Transform with.
    m_hasWritten = false;
    m_rect = { -m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y };
}

void RectTransform::SyncFromTransform()
{
    if (!m_hasWritten || m_driven) {
        return;
    }
    const Vector3& local = GetTransform().localPosition;
    // Exact comparison works because m_written holds the very values that were stored. Updating it
    // after the shift keeps a second call from adding the same move twice.
    if (local.x != m_written.x || local.y != m_written.y) {
        m_anchoredPosition.x += local.x - m_written.x;
        m_anchoredPosition.y += local.y - m_written.y;
        m_written = { local.x, local.y };
    }
}

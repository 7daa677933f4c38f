#pragma once
#include "platform/runtime/Affine2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

// The rectangle of a UI element, laid out against its parent's rectangle: anchors (fractions of the
// parent rectangle), a pivot (fraction of its own), a size delta and an anchored position. The rect
// is computed on demand and written to the object's Transform as its local position, so world
// positions come from the Transform as everywhere else. Code that moves the Transform directly (the
// page movers) is honoured: the move is folded into the anchored position at the next resolve.
//
// Local rects have their origin at the pivot, y up: GetRect().x is the left edge, .y the bottom.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 GetAnchorMin() const { return m_anchorMin; }
    Vector2 GetAnchorMax() const { return m_anchorMax; }
    Vector2 GetPivot() const { return m_pivot; }
    Vector2 GetSizeDelta() const { return m_sizeDelta; }
    Vector2 GetAnchoredPosition();
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // Edges relative to the anchors: offsetMin is the lower-left corner's, offsetMax the upper-right's.
    Vector2 GetOffsetMin();
    Vector2 GetOffsetMax();
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
    // Anchors on the parent's corners and the given insets (left, bottom, right, top) from its edges.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Fixed size at one anchor point of the parent (pivot too), offset by `position`.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = { });
    // Sets everything a layout group drives in one go; the rect resolves on the next query.
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in local coordinates, resolved against the parent chain now.
    Rect GetRect();
    Vector2 GetSize() { return GetRect().Size(); }
    // Corners in world pixels: bottom-left, bottom-right, top-right, top-left.
    void GetWorldCorners(Vector2 (&corners)[4]);
    // The axis-aligned bounds of the world corners.
    Rect GetWorldBounds();
    // A world point in this element's local coordinates (origin at the pivot).
    Vector2 WorldToLocalPoint(Vector2 world);

    // Resolves against the parent chain: every ancestor rect is brought up to date on the way.
    Rect Resolve();
    // Resolves against a parent rect the caller already has (the layout pass walks top-down).
    Rect ResolveIn(const Rect& parentRect);
    // The last resolved rect, without resolving again (draw and hit tests right after a layout pass).
    const Rect& GetCachedRect() const { return m_rect; }

    // The root canvas drives its own rect: a size around the pivot; anchors and position are ignored.
    void SetDrivenSize(Vector2 size);
    bool IsDriven() const { return m_driven; }

    // The RectTransform of the parent object, or nullptr.
    RectTransform* GetParentRect();
    // Local to world, as Transform::LocalToWorld (memoised inside a query batch).
    Affine2D GetLocalToWorld();

    // While a batch is open nothing may move, so rects and world matrices are worked out once per
    // element: hit tests of one pointer event open one. Batches nest.
    class QueryBatch {
    public:
        QueryBatch();
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;
    };

private:
    void SyncFromTransform();
    void Invalidate() { m_resolvedEpoch = 0; m_worldEpoch = 0; }

    Vector2 m_anchorMin { 0.5f, 0.5f };
    Vector2 m_anchorMax { 0.5f, 0.5f };
    Vector2 m_pivot { 0.5f, 0.5f };
    Vector2 m_sizeDelta { 100, 100 };
    Vector2 m_anchoredPosition { 0, 0 };
    Rect m_rect { -50, -50, 100, 100 };
    Rect m_parentRect { };
    Vector2 m_written { };
    bool m_hasWritten { false };
    bool m_driven { false };
    Vector2 m_drivenSize { };
    GameObject* m_cachedParentObject { nullptr };
    Handle<RectTransform> m_cachedParent;
    unsigned m_resolvedEpoch { 0 };
    unsigned m_worldEpoch { 0 };
    Affine2D m_world { };
};

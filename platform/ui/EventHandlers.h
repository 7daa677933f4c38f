#pragma once

struct PointerEventData;

// Interfaces a component implements to receive events from the event system. An event goes to
// the nearest object, from the hit object up through its parents, with an enabled component that
// implements the interface.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// A press and a release on the same object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Drag: begins once the pointer has moved past the drag threshold while held.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) { }
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData&) { }
};

class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

// Called every frame on the selected object (text entry).
class UpdateSelectedHandler {
public:
    virtual ~UpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

#pragma once
#include "framework/WzMarker.h"
#include "platform/runtime/Vector.h"

class Camera;

// A marker that sits on the middle of one screen edge, on the world plane the main camera looks at
// (z = 0 for a camera on the z axis), and follows the edge when the screen changes size.
class WzScreenMarker : public WzMarker {
public:
    enum class Marker { Top = 0, Left = 1, Bottom = 2, Right = 3 };

    explicit WzScreenMarker(Marker edge = Marker::Top) : marker(edge) { }

    // The world position set by the last update.
    Vector3 GetPos() const { return m_lastPos; }

    Marker marker { Marker::Top };

protected:
    void Awake() override;
    void Start() override;
    // After the frame's updates, so whatever moved the camera this frame is taken into account.
    void LateUpdate() override;

private:
    void UpdateMe();

    Camera* m_camera { nullptr };
    float m_zOffest { 10 };
    Vector3 m_lastPos { };
};

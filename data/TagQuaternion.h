#pragma once

// A rotation as the four components x, y, z, w that tag files store; the identity by default.
struct TagQuaternion {
    float x { 0 };
    float y { 0 };
    float z { 0 };
    float w { 1 };

    constexpr bool operator==(const TagQuaternion&) const = default;
};

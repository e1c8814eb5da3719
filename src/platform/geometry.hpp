// Plain value types of the scene: colours and positions.
#pragma once

namespace platform {

// Red, green, blue, alpha; nominally 0 to 1 but never clamped when stored.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

// A world position; y grows upwards, so a move "down" subtracts from y.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 p, Vec3 q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

}

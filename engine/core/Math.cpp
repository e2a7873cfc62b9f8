/*
 * Converts between Euler angles in degrees and quaternions; both functions rely on the same Y, X,
 * Z order and have to change together.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ht {

Quat EulerDegrees(float x, float y, float z) {
    // Z first, then X, then Y: q = qy * qx * qz.
    Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of EulerDegrees (YXZ order).
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Column 2 is (sin y cos x, -sin x, cos y cos x), so it gives x here and y below.
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or 270 degrees, y and z turn about the same axis, so y takes the whole
        // turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        while (deg < 0)
            deg += 360.f;
        while (deg >= 360.f)
            deg -= 360.f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace ht

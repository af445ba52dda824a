#ifndef TS_EMFXMATH_H_INCLUDED
#define TS_EMFXMATH_H_INCLUDED

// The animation kit's own small maths: vectors, quaternions and 4x4
// matrices. Matrices are row-major and act on row vectors (p' = p * M, the
// translation in the last row), so a node's world matrix is its local
// matrix times its parent's world matrix. Quaternions are Hamilton
// quaternions; the matrix of q rotates a row vector the way q * v * conj(q)
// rotates a column vector, so Mul(a, b) as matrices is the quaternion b * a.

#include <cstdint>

#include "emfx_export.h"

namespace AnimKit
{
    struct Vec3
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        Vec3() = default;
        Vec3(float a_fX, float a_fY, float a_fZ) : x(a_fX), y(a_fY), z(a_fZ) {}
    };

    struct Vec4
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 0.0f;
    };

    struct Quat
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 1.0f;

        Quat() = default;
        Quat(float a_fX, float a_fY, float a_fZ, float a_fW) : x(a_fX), y(a_fY), z(a_fZ), w(a_fW) {}
    };

    struct Mat44
    {
        float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

        static Mat44 Identity() { return Mat44(); }
        static Mat44 Zero();
    };

    // An axis-aligned box; invalid (empty) until a point is added.
    struct Box
    {
        Vec3 min;
        Vec3 max;
        bool valid = false;

        void Add(Vec3 const & a_Point);
    };

    inline Vec3 operator+(Vec3 const & a, Vec3 const & b)
    {
        return Vec3(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    inline Vec3 operator-(Vec3 const & a, Vec3 const & b)
    {
        return Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    inline Vec3 operator*(Vec3 const & a, float f)
    {
        return Vec3(a.x * f, a.y * f, a.z * f);
    }
    inline float Dot(Vec3 const & a, Vec3 const & b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    inline Vec3 Cross(Vec3 const & a, Vec3 const & b)
    {
        return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    EMFX_EXPORT float Length(Vec3 const & a);
    // Zero for a zero vector.
    EMFX_EXPORT Vec3 Normalized(Vec3 const & a);
    EMFX_EXPORT Vec3 Lerp(Vec3 const & a, Vec3 const & b, float t);

    // Hamilton product a * b.
    EMFX_EXPORT Quat Mul(Quat const & a, Quat const & b);
    EMFX_EXPORT Quat Conjugate(Quat const & a);
    // The identity for a zero quaternion.
    EMFX_EXPORT Quat Normalized(Quat const & a);
    // Spherical interpolation on the shorter arc; linear (then normalised) when the two are almost equal.
    EMFX_EXPORT Quat Slerp(Quat const & a, Quat const & b, float t);
    EMFX_EXPORT Quat FromAxisAngle(Vec3 const & a_Axis, float a_fRadians);
    // Rotates v by q.
    EMFX_EXPORT Vec3 Rotate(Quat const & q, Vec3 const & v);
    // Rotation part of a matrix whose first three rows are orthogonal (scale is divided out).
    EMFX_EXPORT Quat QuatFromMatrix(Mat44 const & a_Matrix);
    // Euler angles (x, y, z) of q for the order "z, then x, then y" of the look-at limits, and back.
    EMFX_EXPORT Vec3 ToEuler(Quat const & q);
    EMFX_EXPORT Quat FromEuler(Vec3 const & a_Angles);

    // Scale, then rotation, then translation: S * R * T.
    EMFX_EXPORT Mat44 FromTRS(Vec3 const & a_Pos, Quat const & a_Rot, Vec3 const & a_Scale);
    // a * b: a point goes through a first, then through b.
    EMFX_EXPORT Mat44 Mul(Mat44 const & a, Mat44 const & b);
    // General inverse; the identity for a singular matrix.
    EMFX_EXPORT Mat44 Inverse(Mat44 const & a);
    EMFX_EXPORT Vec3  TransformPoint(Vec3 const & p, Mat44 const & a_Matrix);
    inline Vec3       Translation(Mat44 const & a_Matrix)
    {
        return Vec3(a_Matrix.m[3][0], a_Matrix.m[3][1], a_Matrix.m[3][2]);
    }
    inline void SetTranslation(Mat44 & a_Matrix, Vec3 const & p)
    {
        a_Matrix.m[3][0] = p.x;
        a_Matrix.m[3][1] = p.y;
        a_Matrix.m[3][2] = p.z;
    }
} // namespace AnimKit

#endif

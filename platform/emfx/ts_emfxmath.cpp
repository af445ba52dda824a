/*
 * Implements the vector, quaternion, matrix and box operations as free functions that keep no
 * state between calls. Rotations move between three forms: angles or an axis become a quaternion,
 * FromTRS turns a quaternion into matrix rows, and QuatFromMatrix and ToEuler lead back.
 * Degenerate input mostly falls back to a neutral value, such as a zero vector or an identity, so
 * callers get no error signal and must test beforehand if the difference matters.
 */
#include "platform/emfx/ts_emfxmath.h"

#include <cmath>

namespace AnimKit
{
    Mat44 Mat44::Zero()
    {
        Mat44 Result;
        for (auto & Row : Result.m)
            for (float & f : Row)
                f = 0.0f;
        return Result;
    }

    void Box::Add(Vec3 const & a_Point)
    {
        // The first point has to replace both corners, because the default corners at the origin
        // would otherwise stretch the box to include (0, 0, 0).
        if (!valid)
        {
            min   = a_Point;
            max   = a_Point;
            valid = true;
            return;
        }
        min.x = std::fmin(min.x, a_Point.x);
        min.y = std::fmin(min.y, a_Point.y);
        min.z = std::fmin(min.z, a_Point.z);
        max.x = std::fmax(max.x, a_Point.x);
        max.y = std::fmax(max.y, a_Point.y);
        max.z = std::fmax(max.z, a_Point.z);
    }

    float Length(Vec3 const & a)
    {
        return std::sqrt(Dot(a, a));
    }

    Vec3 Normalized(Vec3 const & a)
    {
        float const fLength = Length(a);
        // The comparison is also false for a NaN length, so that case gives the zero vector too.
        return fLength > 0.0f ? a * (1.0f / fLength) : Vec3();
    }

    Vec3 Lerp(Vec3 const & a, Vec3 const & b, float t)
    {
        return a + (b - a) * t;
    }

    // As a rotation the right operand acts first: rotating by Mul(a, b) equals rotating by b and
    // then by a. Swapping the arguments changes the result in general.
    Quat Mul(Quat const & a, Quat const & b)
    {
        return Quat(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                    a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    }

    // This equals the inverse only for a unit quaternion, since nothing is divided by the squared
    // length.
    Quat Conjugate(Quat const & a)
    {
        return Quat(-a.x, -a.y, -a.z, a.w);
    }

    Quat Normalized(Quat const & a)
    {
        float const fLength = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w);
        // Written as a negated test so that NaN is caught along with zero; the second test catches
        // components so large that the sum of squares overflows.
        if (!(fLength > 0.0f) || !std::isfinite(fLength))
            return Quat();
        float const f = 1.0f / fLength;
        return Quat(a.x * f, a.y * f, a.z * f, a.w * f);
    }

    Quat Slerp(Quat const & a, Quat const & b, float t)
    {
        float fDot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        Quat  End  = b;
        // q and -q are the same rotation, so a negative dot product means b is the far one of the
        // two. Negating it makes the blend take the shorter arc.
        if (fDot < 0.0f)
        {
            fDot = -fDot;
            End  = Quat(-b.x, -b.y, -b.z, -b.w);
        }
        float fA = 1.0f - t;
        float fB = t;
        // Above this limit the angle is under about 0.032 radians and dividing by its sine loses
        // precision, so the linear weights stay. The test also keeps acos away from arguments
        // above 1 caused by rounding. For a dot product of 0 and t = 0.5, both weights become
        // sin(45°) / sin(90°), about 0.707.
        if (fDot < 0.9995f)
        {
            float const fAngle = std::acos(fDot);
            float const fSin   = std::sin(fAngle);
            fA                 = std::sin((1.0f - t) * fAngle) / fSin;
            fB                 = std::sin(t * fAngle) / fSin;
        }
        return Normalized(
            Quat(a.x * fA + End.x * fB, a.y * fA + End.y * fB, a.z * fA + End.z * fB, a.w * fA + End.w * fB));
    }

    Quat FromAxisAngle(Vec3 const & a_Axis, float a_fRadians)
    {
        // A zero axis stays zero here, which leaves only w and therefore no turn. A quarter turn
        // about z gives about (0, 0, 0.707, 0.707).
        Vec3 const  Axis = Normalized(a_Axis);
        float const fSin = std::sin(a_fRadians * 0.5f);
        return Quat(Axis.x * fSin, Axis.y * fSin, Axis.z * fSin, std::cos(a_fRadians * 0.5f));
    }

    Vec3 Rotate(Quat const & q, Vec3 const & v)
    {
        // The vector travels as a quaternion with w = 0. q must have unit length, otherwise the
        // result is also scaled by the squared length of q.
        Quat const Result = Mul(Mul(q, Quat(v.x, v.y, v.z, 0.0f)), Conjugate(q));
        return Vec3(Result.x, Result.y, Result.z);
    }

    Quat QuatFromMatrix(Mat44 const & a_Matrix)
    {
        // The rows are the images of the axes; R (column form) is their transpose.
        float r[3][3];
        for (int i = 0; i < 3; ++i)
        {
            Vec3 const  Row(a_Matrix.m[i][0], a_Matrix.m[i][1], a_Matrix.m[i][2]);
            float const fLength = Length(Row);
            float const fScale  = fLength > 0.0f ? 1.0f / fLength : 0.0f;
            // The swapped indices do the transposing, and the row's scale is removed in the same
            // step; a row of zero length stays zero.
            for (int j = 0; j < 3; ++j)
                r[j][i] = a_Matrix.m[i][j] * fScale;
        }
        Quat        q;
        float const fTrace = r[0][0] + r[1][1] + r[2][2];
        // Each branch divides by s, which is four times one quaternion component, so the branch is
        // picked to keep that component well away from zero. The identity has trace 3, giving s =
        // 4 and w = 1. A half turn about x has diagonal (1, -1, -1) and trace -1, so the next
        // branch runs with s = 4 and x = 1.
        if (fTrace > 0.0f)
        {
            float const s = std::sqrt(fTrace + 1.0f) * 2.0f;
            q             = Quat((r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s);
        }
        else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
        {
            float const s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
            q             = Quat(0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s);
        }
        else if (r[1][1] > r[2][2])
        {
            float const s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
            q             = Quat((r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s);
        }
        else
        {
            float const s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
            q             = Quat((r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s);
        }
        return Normalized(q);
    }

    // q = qY * qX * qZ: z first, then x, then y.
    Quat FromEuler(Vec3 const & a_Angles)
    {
        return Mul(Mul(FromAxisAngle(Vec3(0, 1, 0), a_Angles.y), FromAxisAngle(Vec3(1, 0, 0), a_Angles.x)),
                   FromAxisAngle(Vec3(0, 0, 1), a_Angles.z));
    }

    // Reads the angles from five entries of the column-form rotation matrix, where r12 is -sin(x)
    // and the other four carry a factor cos(x) that cancels inside atan2. x comes back within ±90
    // degrees, y and z within ±180, so angles given to FromEuler may return as a different but
    // equivalent triple.
    Vec3 ToEuler(Quat const & a_Rot)
    {
        Quat const  q   = Normalized(a_Rot);
        float const r12 = 2.0f * (q.y * q.z - q.x * q.w);
        float const r02 = 2.0f * (q.x * q.z + q.y * q.w);
        float const r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float const r10 = 2.0f * (q.x * q.y + q.z * q.w);
        float const r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        float const s   = std::fmax(-1.0f, std::fmin(1.0f, -r12));
        return Vec3(std::asin(s), std::atan2(r02, r22), std::atan2(r10, r11));
    }

    Mat44 FromTRS(Vec3 const & a_Pos, Quat const & a_Rot, Vec3 const & a_Scale)
    {
        Quat const  q  = Normalized(a_Rot);
        float const xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float const xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float const xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
        Mat44       Result;
        // Each row is the image of one axis, so multiplying a whole row by one scale component
        // applies the scale before the rotation. The fourth column keeps its default values from
        // the identity.
        Result.m[0][0] = (1.0f - 2.0f * (yy + zz)) * a_Scale.x;
        Result.m[0][1] = 2.0f * (xy + zw) * a_Scale.x;
        Result.m[0][2] = 2.0f * (xz - yw) * a_Scale.x;
        Result.m[1][0] = 2.0f * (xy - zw) * a_Scale.y;
        Result.m[1][1] = (1.0f - 2.0f * (xx + zz)) * a_Scale.y;
        Result.m[1][2] = 2.0f * (yz + xw) * a_Scale.y;
        Result.m[2][0] = 2.0f * (xz + yw) * a_Scale.z;
        Result.m[2][1] = 2.0f * (yz - xw) * a_Scale.z;
        Result.m[2][2] = (1.0f - 2.0f * (xx + yy)) * a_Scale.z;
        SetTranslation(Result, a_Pos);
        return Result;
    }

    Mat44 Mul(Mat44 const & a, Mat44 const & b)
    {
        Mat44 Result;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                Result.m[i][j] =
                    a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        return Result;
    }

    Mat44 Inverse(Mat44 const & a_Matrix)
    {
        // Gauss-Jordan with partial pivoting.
        double a[4][8];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                // The left half holds the input and the right half the identity. The row
                // operations that turn the left half into the identity turn the right half into
                // the inverse.
                a[i][j]     = a_Matrix.m[i][j];
                a[i][j + 4] = i == j ? 1.0 : 0.0;
            }
        for (int c = 0; c < 4; ++c)
        {
            int iPivot = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[iPivot][c]))
                    iPivot = r;
            // The limit is absolute, not relative to the matrix: a uniform scale of 1e-13 already
            // counts as singular. The negated form also stops on a NaN pivot.
            if (!(std::fabs(a[iPivot][c]) > 1e-12))
                return Mat44();
            if (iPivot != c)
                for (int j = 0; j < 8; ++j)
                {
                    double const d = a[c][j];
                    a[c][j]        = a[iPivot][j];
                    a[iPivot][j]   = d;
                }
            // Taken before the loop, because the loop overwrites the pivot itself with 1.
            double const dInv = 1.0 / a[c][c];
            for (int j = 0; j < 8; ++j)
                a[c][j] *= dInv;
            // Clearing the column above the pivot as well as below it makes a separate back
            // substitution unnecessary.
            for (int r = 0; r < 4; ++r)
                if (r != c && a[r][c] != 0.0)
                {
                    double const dFactor = a[r][c];
                    for (int j = 0; j < 8; ++j)
                        a[r][j] -= dFactor * a[c][j];
                }
        }
        Mat44 Result;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                Result.m[i][j] = static_cast<float>(a[i][j + 4]);
        return Result;
    }

    Vec3 TransformPoint(Vec3 const & p, Mat44 const & m)
    {
        // Treats the point as having w = 1 and ignores the fourth column, so there is no
        // perspective divide.
        return Vec3(p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                    p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                    p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]);
    }
} // namespace AnimKit

#ifndef TS_D3DXMATH_H_INCLUDED
#define TS_D3DXMATH_H_INCLUDED

// The D3DX three-component vector and its normalisation, as the tools use
// them (part of the D3DX interface of ts_d3dx9.h; kept apart so that a tool
// that needs only the vector includes nothing of the device). Normalising
// multiplies by 1 / length in single precision; a zero vector stays zero.
// The square root is the compiler's built-in (what std::sqrt of a float
// is), so that the many files with a vector do not parse <cmath>.

struct D3DXVECTOR3
{
    float x;
    float y;
    float z;

    D3DXVECTOR3() = default;
    constexpr D3DXVECTOR3(float a_fX, float a_fY, float a_fZ) : x(a_fX), y(a_fY), z(a_fZ) {}

    D3DXVECTOR3   operator+(D3DXVECTOR3 const & a_vec) const { return {x + a_vec.x, y + a_vec.y, z + a_vec.z}; }
    D3DXVECTOR3   operator-(D3DXVECTOR3 const & a_vec) const { return {x - a_vec.x, y - a_vec.y, z - a_vec.z}; }
    D3DXVECTOR3   operator*(float a_f) const { return {x * a_f, y * a_f, z * a_f}; }
    D3DXVECTOR3 & operator+=(D3DXVECTOR3 const & a_vec)
    {
        x += a_vec.x;
        y += a_vec.y;
        z += a_vec.z;
        return *this;
    }
    bool operator==(D3DXVECTOR3 const & a_vec) const { return x == a_vec.x && y == a_vec.y && z == a_vec.z; }
    bool operator!=(D3DXVECTOR3 const & a_vec) const { return !(*this == a_vec); }
};

inline D3DXVECTOR3 * D3DXVec3Normalize(D3DXVECTOR3 * a_pOut, D3DXVECTOR3 const * a_pIn)
{
    float const fLength = __builtin_sqrtf(a_pIn->x * a_pIn->x + a_pIn->y * a_pIn->y + a_pIn->z * a_pIn->z);
    if (fLength == 0.0f)
    {
        *a_pOut = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        return a_pOut;
    }
    float const fInverse = 1.0f / fLength;
    *a_pOut              = D3DXVECTOR3(a_pIn->x * fInverse, a_pIn->y * fInverse, a_pIn->z * fInverse);
    return a_pOut;
}

inline float D3DXVec3Dot(D3DXVECTOR3 const * a_pA, D3DXVECTOR3 const * a_pB)
{
    return a_pA->x * a_pB->x + a_pA->y * a_pB->y + a_pA->z * a_pB->z;
}

inline D3DXVECTOR3 * D3DXVec3Cross(D3DXVECTOR3 * a_pOut, D3DXVECTOR3 const * a_pA, D3DXVECTOR3 const * a_pB)
{
    D3DXVECTOR3 const vecCross(a_pA->y * a_pB->z - a_pA->z * a_pB->y, a_pA->z * a_pB->x - a_pA->x * a_pB->z,
                               a_pA->x * a_pB->y - a_pA->y * a_pB->x);
    *a_pOut = vecCross;
    return a_pOut;
}

#endif

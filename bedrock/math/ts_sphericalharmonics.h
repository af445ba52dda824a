#ifndef TS_SPHERICALHARMONICS_H_INCLUDED
#define TS_SPHERICALHARMONICS_H_INCLUDED

// bTSphericalHarmonics3<T>: third-order spherical harmonics, nine
// coefficients of T, in the order of their basis terms for a unit
// direction (x, y, z):
//
//   0 constant, 1 x, 2 y, 3 z, 4 x·z, 5 y·z, 6 x·y, 7 3z² − 1, 8 x² − y²
//
// Lighting uses T = bCVector4 (red, green, blue in x, y, z; w is
// accumulated alike but never packed); T = float serves single channels.
// A new container is all zero; it is a plain value.
//
// AddDirectionalLight projects a light arriving from a unit direction with
// the single-precision factors 4/17, 8/17, 15/17, 5/68 and 15/68.
// ToShaderConstants packs a bCVector4 container into seven shader
// constants: for channel k (0 red, 1 green, 2 blue)
//
//   constant k     = (c1, c2, c3, c0 − c7) of channel k
//   constant k + 3 = (c6, c5, 3·c7, c4)    of channel k
//   constant 6     = (c8.r, c8.g, c8.b, w left as it was)
//
// so that dot(constant k, (n, 1)) + dot(constant k + 3, (nx·ny, ny·nz,
// nz², nz·nx)) + constant 6's component × (nx² − ny²) evaluates the
// channel for a unit normal n.

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"

namespace bNSphericalHarmonics
{
    inline constexpr TSF32 g_fFactor0  = 4.0f / 17.0f;  // 0.23529412
    inline constexpr TSF32 g_fFactor1  = 8.0f / 17.0f;  // 0.47058824
    inline constexpr TSF32 g_fFactor2  = 15.0f / 17.0f; // 0.88235295
    inline constexpr TSF32 g_fFactor7  = 5.0f / 68.0f;  // 0.073529415
    inline constexpr TSF32 g_fFactor8  = 15.0f / 68.0f; // 0.22058824
    inline constexpr int   g_iCount    = 9;
    inline constexpr int   g_iConstant = 7;

    // The nine basis terms of a unit direction, in coefficient order, each
    // scaled by its projection factor.
    inline void DirectionTerms(bCVector const & a_vecDirection, TSF32 (&a_arrTerms)[g_iCount])
    {
        TSF32 const x = a_vecDirection.GetX(), y = a_vecDirection.GetY(), z = a_vecDirection.GetZ();
        a_arrTerms[0] = g_fFactor0;
        a_arrTerms[1] = g_fFactor1 * x;
        a_arrTerms[2] = g_fFactor1 * y;
        a_arrTerms[3] = g_fFactor1 * z;
        a_arrTerms[4] = g_fFactor2 * (x * z);
        a_arrTerms[5] = g_fFactor2 * (y * z);
        a_arrTerms[6] = g_fFactor2 * (x * y);
        a_arrTerms[7] = g_fFactor7 * (3.0f * (z * z) - 1.0f);
        a_arrTerms[8] = g_fFactor8 * (x * x - y * y);
    }

    inline TSF32 Zero(TSF32 *)
    {
        return 0.0f;
    }
    inline bCVector4 Zero(bCVector4 *)
    {
        return bCVector4(0.0f);
    }
    inline TSF32 Scaled(TSF32 a_fValue, TSF32 a_fFactor)
    {
        return a_fValue * a_fFactor;
    }
    inline bCVector4 Scaled(bCVector4 const & a_vecValue, TSF32 a_fFactor)
    {
        return bCVector4(a_vecValue[0] * a_fFactor, a_vecValue[1] * a_fFactor, a_vecValue[2] * a_fFactor,
                         a_vecValue[3] * a_fFactor);
    }
    inline void Add(TSF32 & a_fTo, TSF32 a_fValue)
    {
        a_fTo += a_fValue;
    }
    inline void Add(bCVector4 & a_vecTo, bCVector4 const & a_vecValue)
    {
        for (int i = 0; i < 4; ++i)
            a_vecTo[i] += a_vecValue[i];
    }
} // namespace bNSphericalHarmonics

template <typename T> class bTSphericalHarmonics3
{
public:
    static constexpr int ms_iCoefficientCount = bNSphericalHarmonics::g_iCount;
    static constexpr int ms_iConstantCount    = bNSphericalHarmonics::g_iConstant;

public:
    bTSphericalHarmonics3() { Clear(); }

    void Clear()
    {
        for (T & Coefficient : m_arrCoefficients)
            Coefficient = bNSphericalHarmonics::Zero(static_cast<T *>(nullptr));
    }

    T &       operator[](int a_iIndex) { return m_arrCoefficients[a_iIndex]; }
    T const & operator[](int a_iIndex) const { return m_arrCoefficients[a_iIndex]; }

    // Adds a light arriving from the unit direction a_vecDirection with the
    // colour a_Colour (every component scaled alike).
    void AddDirectionalLight(bCVector const & a_vecDirection, T const & a_Colour)
    {
        TSF32 arrTerms[ms_iCoefficientCount];
        bNSphericalHarmonics::DirectionTerms(a_vecDirection, arrTerms);
        for (int i = 0; i < ms_iCoefficientCount; ++i)
            bNSphericalHarmonics::Add(m_arrCoefficients[i], bNSphericalHarmonics::Scaled(a_Colour, arrTerms[i]));
    }

    // Packs a colour container into seven shader constants (see above);
    // the w of a_pOut[6] is not written.
    static void ToShaderConstants(bTSphericalHarmonics3<bCVector4> const & a_SH, bCVector4 * a_pOut)
    {
        for (int k = 0; k < 3; ++k)
        {
            a_pOut[k]     = bCVector4(a_SH[1][k], a_SH[2][k], a_SH[3][k], a_SH[0][k] - a_SH[7][k]);
            a_pOut[k + 3] = bCVector4(a_SH[6][k], a_SH[5][k], 3.0f * a_SH[7][k], a_SH[4][k]);
            a_pOut[6][k]  = a_SH[8][k];
        }
    }

private:
    T m_arrCoefficients[ms_iCoefficientCount];
};

#endif

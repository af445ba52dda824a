#ifndef TS_TEXCOORDSRCMATH_H_INCLUDED
#define TS_TEXCOORDSRCMATH_H_INCLUDED

// What the transforming texture-coordinate sources share: the 3 x 3 forms
// of a row vector (u, v, 1) (a shift, the ordinary product whose left
// factor acts first), the fraction taken in double precision, and the
// vertex expression that applies a transform held in three registers.

#include <cmath>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix3.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderregisterreference.h"

// 2π in single precision.
inline constexpr TSF32 g_fTexCoord2PI = 6.2831855f;

// The identity with (a, b, 1) as its last row: a shift by (a, b).
inline bCMatrix3 g_TexCoordShift(TSF32 a_fA, TSF32 a_fB)
{
    bCMatrix3 matShift;
    matShift.SetIdentity();
    matShift.AccessElement(2, 0) = a_fA;
    matShift.AccessElement(2, 1) = a_fB;
    return matShift;
}

// A·B: with row vectors, A acts first.
inline bCMatrix3 g_TexCoordProduct(bCMatrix3 const & a_matA, bCMatrix3 const & a_matB)
{
    bCMatrix3 matOut;
    for (TSI32 i = 0; i < 3; ++i)
        for (TSI32 j = 0; j < 3; ++j)
        {
            TSF32 fSum = 0.0f;
            for (TSI32 k = 0; k < 3; ++k)
                fSum += a_matA.GetElement(i, k) * a_matB.GetElement(k, j);
            matOut.AccessElement(i, j) = fSum;
        }
    return matOut;
}

inline TSF32 g_TexCoordFrac(TSF32 a_fValue)
{
    return static_cast<TSF32>(static_cast<double>(a_fValue) - std::floor(static_cast<double>(a_fValue)));
}

// "mul( float3( input, 1.0f ), transpose( float3x3( r0.xyz, r1.xyz, r2.xyz ) ) ).xy".
inline bCString g_TexCoordTransformCode(bCString const & a_strInput, eSShaderRegisterReference const & a_Register)
{
    bCString strMatrix;
    strMatrix.Format("transpose( float3x3( %s.xyz, %s.xyz, %s.xyz ) )", a_Register.GetName(0).GetText(),
                     a_Register.GetName(1).GetText(), a_Register.GetName(2).GetText());
    bCString strCode;
    strCode.Format("mul( float3( %s, 1.0f ), %s ).xy", a_strInput.GetText(), strMatrix.GetText());
    return strCode;
}

// The members a source with one "TexCoord" input and a 3 x 3 transform in
// three vertex registers defines alike: the registers taken at each update
// (written at the next time) and the vertex expression applying them.
#define TS_TEXCOORDSRC_TRANSFORM(CLASS)                                                                                \
    void CLASS::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,         \
                                      eCShaderSamplerPool & a_Samplers)                                                \
    {                                                                                                                  \
        m_Register.Take(a_VertexPool, 3);                                                                              \
        eCTexCoordSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);                               \
    }                                                                                                                  \
    bool CLASS::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode, \
                                    TSI32 a_iIndex, bool a_bAdvanced)                                                  \
    {                                                                                                                  \
        bCString strInput;                                                                                             \
        if (!m_TexCoord.GetVSImplementation(a_arrDeclarations, strInput, a_iIndex, a_bAdvanced))                       \
            return false;                                                                                              \
        a_strCode = g_TexCoordTransformCode(strInput, m_Register);                                                     \
        return true;                                                                                                   \
    }

#endif

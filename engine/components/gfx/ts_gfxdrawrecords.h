#ifndef TS_GFXDRAWRECORDS_H_INCLUDED
#define TS_GFXDRAWRECORDS_H_INCLUDED

// The records of geometry and fixed-function state: one element of a vertex
// declaration, one light, the material block the device takes, the
// dimensions of the stock meshes and the attribute weights of a mesh
// simplification. Values are the Direct3D 9 codes of the same meaning.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/gfx/ts_gfxapi.h"

// One element of a vertex declaration. A list ends with g_EndDclElement.
struct eCGfxShared::eSGfxDclElement
{
    TSU16 m_u16Stream;
    TSU16 m_u16Offset;
    TSU8  m_u8Type; // 1 two floats, 2 three floats, 4 packed colour, 17 end of the list
    TSU8  m_u8Method;
    TSU8  m_u8Usage; // 0 position, 3 normal, 5 texture coordinate, 6 tangent, 10 colour
    TSU8  m_u8UsageIndex;
};
static_assert(sizeof(eCGfxShared::eSGfxDclElement) == 8, "the platform's vertex element");

// The element that ends every declaration list: stream 255, type 17.
constexpr eCGfxShared::eSGfxDclElement g_EndDclElement = {255, 0, 17, 0, 0, 0};

// One fixed-function light; type 1 point, 2 spot, 3 directional.
struct eCGfxShared::eSGfxLightData
{
    TSU32             m_u32Type = 0;
    bCFloatAlphaColor m_Diffuse{0.0f, 0.0f, 0.0f, 0.0f};
    bCFloatAlphaColor m_Specular{0.0f, 0.0f, 0.0f, 0.0f};
    bCFloatAlphaColor m_Ambient{0.0f, 0.0f, 0.0f, 0.0f};
    bCVector          m_vecPosition{0.0f, 0.0f, 0.0f};
    bCVector          m_vecDirection{0.0f, 0.0f, 0.0f};
    TSF32             m_fRange                = 0.0f;
    TSF32             m_fFalloff              = 0.0f;
    TSF32             m_fAttenuationConstant  = 0.0f;
    TSF32             m_fAttenuationLinear    = 0.0f;
    TSF32             m_fAttenuationQuadratic = 0.0f;
    TSF32             m_fInnerCone            = 0.0f;
    TSF32             m_fOuterCone            = 0.0f;
};

// What the device's SetMaterial takes.
struct eCAPIDevice::eSAPIMaterial
{
    bCFloatAlphaColor m_Diffuse{0.0f, 0.0f, 0.0f, 0.0f};
    bCFloatAlphaColor m_Ambient{0.0f, 0.0f, 0.0f, 0.0f};
    bCFloatAlphaColor m_Specular{0.0f, 0.0f, 0.0f, 0.0f};
    bCFloatAlphaColor m_Emissive{0.0f, 0.0f, 0.0f, 0.0f};
    TSF32             m_fPower = 0.0f;
};

struct eCGfxShared::eSGfxBoxData
{
    TSF32 m_fWidth  = 1.0f;
    TSF32 m_fHeight = 1.0f;
    TSF32 m_fDepth  = 1.0f;
};
struct eCGfxShared::eSGfxCylinderData
{
    TSF32 m_fRadius1  = 1.0f;
    TSF32 m_fRadius2  = 1.0f;
    TSF32 m_fLength   = 1.0f;
    TSU32 m_u32Slices = 8;
    TSU32 m_u32Stacks = 1;
};
struct eCGfxShared::eSGfxPolygonData
{
    TSF32 m_fLength  = 1.0f;
    TSU32 m_u32Sides = 3;
};
struct eCGfxShared::eSGfxSphereData
{
    TSF32 m_fRadius   = 1.0f;
    TSU32 m_u32Slices = 8;
    TSU32 m_u32Stacks = 8;
};
struct eCGfxShared::eSGfxTorusData
{
    TSF32 m_fInnerRadius = 0.5f;
    TSF32 m_fOuterRadius = 1.0f;
    TSU32 m_u32Sides     = 8;
    TSU32 m_u32Rings     = 8;
};
// The font selected into the device context makes the glyphs.
struct eCGfxShared::eSGfxTextData
{
    HDC          m_hDC        = nullptr;
    char const * m_pcText     = nullptr;
    TSF32        m_fDeviation = 0.0f;
    TSF32        m_fExtrusion = 0.0f;
};

// Weights of a simplification: position, boundary, normal, diffuse,
// specular, eight texture coordinates, tangent, binormal.
struct eCGfxShared::eSGfxAttributeWeigths
{
    TSF32 m_fPosition      = 1.0f;
    TSF32 m_fBoundary      = 1.0f;
    TSF32 m_fNormal        = 1.0f;
    TSF32 m_fDiffuse       = 0.0f;
    TSF32 m_fSpecular      = 0.0f;
    TSF32 m_arrTexCoord[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    TSF32 m_fTangent       = 0.0f;
    TSF32 m_fBinormal      = 0.0f;
};

#endif

#ifndef TS_SHADERRENDERSTATES_H_INCLUDED
#define TS_SHADERRENDERSTATES_H_INCLUDED

// eSShaderRenderStates: the render states a material (or a bracket of the
// admin) hands to the admin in one record. Factors and compare functions
// are the render device's (Direct3D 9 numbering): blend 1 zero, 2 one,
// 5 source alpha, 6 inverse source alpha; compare 4 less or equal,
// 5 greater, 8 always. Depth write 1 off, 2 on; render mode 0 takes the
// admin's fill mode.

#include "engine/components/gfx/ts_gfxshared.h"

struct eSShaderRenderStates
{
    eCGfxShared::eSGfxAlphaTestData m_AlphaTest = {0, 8};
    // 1: the device tests; 2: the shader also clips against the mask
    // reference.
    TSU32 m_u32AlphaTestMode    = 1;
    TSU8  m_u8AlphaBlending     = 0;
    TSU8  m_u8ColorWriting      = 1;
    TSU8  m_u8AlphaWriting      = 0;
    TSU32 m_u32SourceBlend      = 2;
    TSU32 m_u32DestinationBlend = 1;
    TSU32 m_u32DepthWrite       = 0;
    TSU32 m_u32RenderMode       = 0;
    TSU32 m_u32DepthCompare     = 0;
};

#endif

#ifndef TS_GFXSHADERSOURCE_H_INCLUDED
#define TS_GFXSHADERSOURCE_H_INCLUDED

// The records a shader or an effect is compiled from, and the description of
// one constant of a compiled shader.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/gfx/ts_gfxshared.h"

// One macro: name and definition texts. An array of them ends with a pair of
// nulls.
struct eCGfxShared::eSGfxMacro
{
    char const * m_pcName       = nullptr;
    char const * m_pcDefinition = nullptr;
};

// HLSL source: the text itself, or a virtual path when from-file is set; the
// profile index picks the profile (0-7 pixel, 8-11 vertex).
struct eCGfxShared::eSGfxHLSLShaderSrc
{
    bCString     m_strSource;
    eSGfxMacro * m_pMacros = nullptr;
    bCString     m_strEntryPoint;
    TSU32        m_u32ProfileIndex = 0;
    TSU32        m_u32CompileFlags = 0;
    bool         m_bFromFile       = false;
};

struct eCGfxShared::eSGfxEffectSource
{
    bCString     m_strText;
    TSU32        m_u32Length       = 0;
    TSU32        m_u32CompileFlags = 0;
    eSGfxMacro * m_pMacros         = nullptr;
};

struct eCGfxShared::eSGfxEffectFileSource
{
    bCString     m_strPath;
    TSU32        m_u32CompileFlags = 0;
    eSGfxMacro * m_pMacros         = nullptr;
};

// The name belongs to the constant table it was read from.
struct eCGfxShared::eSGfxHLSLConstantDesc
{
    char const * m_pcName           = nullptr;
    void *       m_pHandle          = nullptr;
    TSU32        m_u32RegisterSet   = 0;
    TSU32        m_u32Class         = 0;
    TSU32        m_u32Type          = 0;
    TSU32        m_u32Rows          = 0;
    TSU32        m_u32Columns       = 0;
    TSU32        m_u32Elements      = 0;
    TSU32        m_u32Members       = 0;
    TSU32        m_u32Bytes         = 0;
    TSU32        m_u32RegisterIndex = 0;
    TSU32        m_u32RegisterCount = 0;
};

#endif

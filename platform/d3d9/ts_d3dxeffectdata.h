#ifndef TS_D3DXEFFECTDATA_H_INCLUDED
#define TS_D3DXEFFECTDATA_H_INCLUDED

// Inside of the stand-in's effects: the parsed form of an effect, which is
// also what the compiled-effect format holds (see ts_d3dxeffect.h), the
// parser of effect text and the writer and reader of the compiled form.

#include "d3d9_export.h"
#include "ts_d3dxeffect.h"

#include <string>
#include <vector>

namespace d3d9
{
    // A parameter or an annotation.
    struct SEffectValue
    {
        std::string               m_strName;
        std::string               m_strSemantic;
        TSU32                     m_u32Class    = D3DXPC_SCALAR;
        TSU32                     m_u32Type     = D3DXPT_FLOAT;
        TSU32                     m_u32Rows     = 1;
        TSU32                     m_u32Columns  = 1;
        TSU32                     m_u32Elements = 0;
        std::vector<SEffectValue> m_arrAnnotations;
        // 4 bytes per component for numbers, the text for strings.
        std::vector<TSU8> m_arrValue;
        // A sampler's texture parameter and its sampler states (state,
        // value pairs).
        std::string        m_strTexture;
        std::vector<TSU32> m_arrSamplerStates;
        // A structure's members, in their order (a structure only).
        std::vector<SEffectValue> m_arrMembers;

        bool  IsNumeric() const { return m_u32Class <= D3DXPC_MATRIX_COLUMNS; }
        bool  IsTexture() const { return m_u32Type >= D3DXPT_TEXTURE && m_u32Type <= D3DXPT_TEXTURECUBE; }
        bool  IsSampler() const { return m_u32Type >= D3DXPT_SAMPLER && m_u32Type <= D3DXPT_SAMPLERCUBE; }
        bool  IsStruct() const { return m_u32Class == D3DXPC_STRUCT; }
        TSU32 GetComponents() const
        {
            return IsNumeric() ? m_u32Rows * m_u32Columns * (m_u32Elements ? m_u32Elements : 1) : 0;
        }
    };

    enum EEffectStateKind : TSU32
    {
        EEffectState_Render       = 0,
        EEffectState_VertexShader = 1,
        EEffectState_PixelShader  = 2
    };

    constexpr TSU32 g_u32NoEffectShader = 0xFFFFFFFFu;

    struct SEffectState
    {
        TSU32 m_u32Kind  = EEffectState_Render;
        TSU32 m_u32Index = 0;
        TSU32 m_u32Value = 0;
    };

    struct SEffectPass
    {
        std::string               m_strName;
        std::vector<SEffectValue> m_arrAnnotations;
        std::vector<SEffectState> m_arrStates;
    };

    struct SEffectTechnique
    {
        std::string               m_strName;
        std::vector<SEffectValue> m_arrAnnotations;
        std::vector<SEffectPass>  m_arrPasses;
    };

    struct SEffectShader
    {
        TSU32              m_u32Kind = 0; // 0 vertex, 1 pixel
        std::vector<TSU32> m_arrTokens;
    };

    struct SEffectData
    {
        std::vector<SEffectValue>     m_arrParameters;
        std::vector<SEffectShader>    m_arrShaders;
        std::vector<SEffectTechnique> m_arrTechniques;
    };

    // A shader a pass asks for, compiled from the effect's own code.
    struct SEffectShaderRequest
    {
        TSU32       m_u32Kind = 0;
        std::string m_strProfile;
        std::string m_strEntry;
        TSU32       m_u32Line = 0;
    };

    struct SParsedEffect
    {
        // Without shader code: the shaders are m_arrRequests, by number.
        SEffectData                       m_Data;
        std::vector<SEffectShaderRequest> m_arrRequests;
        // The text with every effect-only part blanked (lines kept), for
        // the shader compiler.
        std::string m_strShaderText;
    };

    // Parses preprocessed effect text; false with error lines
    // "(source)(LINE): error: MESSAGE" when it is not a valid effect.
    D3D9_EXPORT bool ParseEffect(std::string const & a_strText, SParsedEffect & a_Effect, std::string & a_strErrors);

    // The compiled form, and back; the reader checks every count and size
    // against the bytes that remain and the format's limits, and refuses
    // states, shader numbers and texture names that do not resolve.
    D3D9_EXPORT std::vector<TSU8> WriteEffect(SEffectData const & a_Data);
    D3D9_EXPORT bool              ReadEffect(void const * a_pData, std::size_t a_Size, SEffectData & a_Data,
                                             std::string & a_strError);
    // True when the bytes start with the compiled form's magic.
    D3D9_EXPORT bool IsCompiledEffect(void const * a_pData, std::size_t a_Size);

    constexpr TSU32 g_u32EffectMagic = 0x3158464Bu; // "KFX1"
} // namespace d3d9

#endif

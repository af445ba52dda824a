#ifndef TS_DX9HLSLSHADER_H_INCLUDED
#define TS_DX9HLSLSHADER_H_INCLUDED

// eCDX9HLSLShader: one HLSL vertex or pixel shader of the Direct3D 9 device:
// its compiled code, the Direct3D shader object made from it, the constant
// tables opened on the code and its stream form.
//
// Compilation takes the source text, or with the from-file flag the file of
// that virtual path read whole (10: missing or does not open, 4: read
// short); #include lines are served from the virtual file system under the
// name as written. The profile index picks profile and shader type:
//
//   0-7   ps_1_1 ps_1_2 ps_1_3 ps_1_4 ps_2_0 ps_2_a ps_2_b ps_3_0
//         types 0x0101 0x0201 ... 0x0801
//   8-11  vs_1_1 vs_2_0 vs_2_a vs_3_0, types 0x0100 0x0200 0x0300 0x0400
//
// any other index type 0 (a vertex shader of no version), for which the
// compilation fails. Bit 0 of the type tells a pixel shader.
//
// Stream record, little-endian: u32 code size, then (only when it is not
// 0) the code and the u32 shader type. Reading refuses a size larger than
// the bytes the stream has left and a record that ends early (0, the shader
// left empty) rather than trusting the size.
//
// Constant tables are the compiler's (ts_d3dxcompile.h) passed as untyped
// pointers; each one the shader hands out holds one reference that
// DestroyConstantTable gives back. Main thread only.

#include "engine/components/gfx/dx9/ts_dx9device.h"

class ENGINE_EXPORT eCDX9HLSLShader : public eCAPIHLSLShader
{
public:
    // Serves #include lines from the virtual file system: the file of the
    // name as written, whatever the include's kind or the including file;
    // E_FAIL (0x80004005) when it is missing, does not open or reads short.
    // The file's bytes live in a block of the memory admin until Close.
    class ENGINE_EXPORT eCGfxDX9Include : public ID3DXInclude
    {
    public:
        eCGfxDX9Include() = default;
        virtual ~eCGfxDX9Include();
        HRESULT Open(D3DXINCLUDE_TYPE a_enuType, char const * a_pcFileName, void const * a_pParentData,
                     void const ** a_ppData, TSU32 * a_pu32Bytes) override;
        HRESULT Close(void const * a_pData) override;
    };

    // The profile text and the shader type of a profile index; null and 0
    // outside the table.
    static char const *           sGetProfile(TSU32 a_u32ProfileIndex);
    static G::eEGfxHLSLShaderType sGetShaderType(TSU32 a_u32ProfileIndex);
    // Reads the source of a compilation into a_arrBytes: the text itself,
    // or the file at its virtual path. 1; 10 for a file that is missing or
    // does not open (a host path is no file of the virtual file system), 4
    // for a short read. `a_pbFound` tells whether the file was found.
    static bEResult sReadSource(G::eSGfxHLSLShaderSrc const & a_Source, bTValArray<char> & a_arrBytes,
                                bool * a_pbFound = nullptr);

    explicit eCDX9HLSLShader(eCDX9Device * a_pDevice);
    ~eCDX9HLSLShader() override;

    bEResult Compile(G::eSGfxHLSLShaderSrc const & a_Source) override;
    void *   CreateConstantTable() override;
    bEResult DestroyConstantTable(void * a_pTable) override;
    bEResult GetShaderByteCodeSize(TSI32 & a_iSize) override;
    bEResult GetFunctionData(void ** a_ppData, TSU32 & a_u32Size) override;
    bEResult GetShaderType(G::eEGfxHLSLShaderType & a_enuType) override;
    bEResult GetShaderVersion(void * a_pTable, TSU32 & a_u32Version) override;
    bEResult GetConstantCount(void * a_pTable, TSU32 & a_u32Count) override;
    bEResult GetConstantDescription(void * a_pTable, void * a_pConstant, TSU32 a_u32Index,
                                    G::eSGfxHLSLConstantDesc & a_Desc, bool a_bElement) override;
    bEResult SetConstant(void * a_pTable, void * a_pConstant, void * a_pData, TSU32 a_u32Bytes) override;
    bEResult SetConstantMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix) override;
    bEResult SetConstantTransposedMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix) override;
    bEResult SetConstantBoolArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues,
                                  TSU32 a_u32Count) override;
    bEResult SetConstantFloatArray(void * a_pTable, void * a_pConstant, TSF32 const * a_pfValues,
                                   TSU32 a_u32Count) override;
    bEResult SetConstantIntArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues,
                                 TSU32 a_u32Count) override;
    bEResult SetConstantMatrixArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                    TSU32 a_u32Count) override;
    bEResult SetConstantMatrixPtrArray(void * a_pTable, void * a_pConstant, bCMatrix const ** a_ppMatrices,
                                       TSU32 a_u32Count) override;
    bEResult SetConstantMatrixTransposeArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                             TSU32 a_u32Count) override;
    bEResult SetConstantVectorArray(void * a_pTable, void * a_pConstant, bCVector4 const * a_pVectors,
                                    TSU32 a_u32Count) override;
    bEResult GetSamplerIndex(void * a_pTable, void * a_pConstant, TSU32 & a_u32Index) override;
    // Binds the shader object through the device's shader cache.
    bEResult Execute() override;
    // Drops only the shader object; CreateShader makes it again from the
    // kept code (after a device reset).
    bEResult DestroyShader() override;
    bEResult CreateShader() override;
    bEResult Read(bCIStream & a_Stream) override;
    bEResult Write(bCOStream & a_Stream) override;

    TSI32 GetShaderSize();
    bool  IsValid() const { return m_pCode != nullptr; }
    // Takes the code (one reference added) and its type, then makes the
    // shader object; 1 exactly when a shader object exists afterwards.
    bEResult Create(ID3DXBuffer * a_pCode, G::eEGfxHLSLShaderType a_enuType);

protected:
    // Releases the code and the shader object.
    void Destroy();

private:
    eCDX9Device *          m_pDevice;
    IDirect3DDevice9 *     m_pD3DDevice;
    ID3DXBuffer *          m_pCode   = nullptr;
    G::eEGfxHLSLShaderType m_enuType = G::eEGfxHLSLShaderType_None;
    IUnknown *             m_pShader = nullptr; // the vertex or pixel shader, by bit 0 of the type
};

#endif

#ifndef TS_GFXHLSLSHADER_H_INCLUDED
#define TS_GFXHLSLSHADER_H_INCLUDED

// eCGfxHLSLShader: one compiled HLSL shader of the device, with its constant
// tables. It holds an interface shader from construction on, asked of the
// device current at that time; without a device it stays empty and every
// creation fails (0) instead of reaching for a device that is not there.
// Create() always starts again from a new, empty interface shader.
// Operations forward to the interface shader and give its result, or 0
// (null) without one. It does not follow the execute scheme: Execute binds
// its shader at once. Main thread only.

#include "engine/components/gfx/ts_gfxobject.h"
#include "engine/components/gfx/ts_gfxshared.h"

class eCAPIHLSLShader;
class bCMatrix;
class bCVector4;

class ENGINE_EXPORT eCGfxHLSLShader : public eCGfxObject
{
public:
    typedef eCGfxShared G;

    eCGfxHLSLShader();
    // A copy has its own, empty interface shader.
    eCGfxHLSLShader(eCGfxHLSLShader const & a_Source);
    // Two objects owning one interface shader would both release it.
    eCGfxHLSLShader & operator=(eCGfxHLSLShader const &) = delete;
    ~eCGfxHLSLShader() override;

    // Destroy, then a new interface shader of the current device and the
    // base creation; 0 without a device or when the device gives no shader.
    bEResult Create() override;
    // Create(), then the source compiled into the interface shader.
    virtual bEResult Create(G::eSGfxHLSLShaderSrc const & a_Source);

    // The interface shader's stream form. Reading starts from a new shader;
    // a failed write is reported as such.
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    bEResult CreateShader();
    bEResult DestroyShader();
    bEResult Execute() override;

    void *   CreateConstantTable();
    bEResult DestroyConstantTable(void * a_pTable);
    bEResult GetShaderByteCodeSize(TSI32 & a_iSize);
    bEResult GetFunctionData(void ** a_ppData, TSU32 & a_u32Size);
    bEResult GetShaderType(G::eEGfxHLSLShaderType & a_enuType);
    bEResult GetShaderVersion(void * a_pTable, TSU32 & a_u32Version);
    bEResult GetConstantDescription(void * a_pTable, void * a_pConstant, TSU32 a_u32Index,
                                    G::eSGfxHLSLConstantDesc & a_Desc, bool a_bElement);
    bEResult GetConstantCount(void * a_pTable, TSU32 & a_u32Count);
    bEResult SetConstant(void * a_pTable, void * a_pConstant, void * a_pData, TSU32 a_u32Bytes);
    bEResult SetConstantMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix);
    bEResult SetConstantTransposedMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix);
    bEResult SetConstantBoolArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues, TSU32 a_u32Count);
    bEResult SetConstantFloatArray(void * a_pTable, void * a_pConstant, TSF32 const * a_pfValues, TSU32 a_u32Count);
    bEResult SetConstantIntArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues, TSU32 a_u32Count);
    bEResult SetConstantMatrixArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                    TSU32 a_u32Count);
    bEResult SetConstantMatrixPtrArray(void * a_pTable, void * a_pConstant, bCMatrix const ** a_ppMatrices,
                                       TSU32 a_u32Count);
    bEResult SetConstantMatrixTransposeArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                             TSU32 a_u32Count);
    bEResult SetConstantVectorArray(void * a_pTable, void * a_pConstant, bCVector4 const * a_pVectors,
                                    TSU32 a_u32Count);
    bEResult GetSamplerIndex(void * a_pTable, void * a_pConstant, TSU32 & a_u32Index);

    void Invalidate();
    void Destroy() override;

    eCAPIHLSLShader * GetAPIShader() const { return m_pShader; }

private:
    // The construction steps: a new interface shader of the current device
    // and the base creation.
    bEResult MakeShader();

private:
    eCAPIHLSLShader * m_pShader = nullptr;
};

#endif

/*
 * Owns one reference to a device shader and passes the shader operations on to it. MakeShader is
 * the one place that obtains that reference: the constructors call it directly, while both Create
 * overloads and OnRead reach it after Destroy has cleared the old state. The destructor,
 * MakeShader and Destroy give the reference back, and m_pShader is null whenever nothing is held.
 * Compiling, reading and writing need that pointer, so they check the creation result or the
 * pointer first.
 */
#include "engine/components/gfx/ts_gfxhlslshader.h"

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"

// The result of MakeShader is dropped here, so a failure shows only as a null m_pShader. A later
// Create() can still fill the object.
eCGfxHLSLShader::eCGfxHLSLShader()
{
    MakeShader();
}

// The base is default-constructed and m_pShader starts as null, so the source's pointer is never
// taken over. MakeShader runs before CopyConstructFrom, so the copy already has its own shader by
// then.
eCGfxHLSLShader::eCGfxHLSLShader(eCGfxHLSLShader const & a_Source) : eCGfxObject()
{
    MakeShader();
    CopyConstructFrom(a_Source);
}

eCGfxHLSLShader::~eCGfxHLSLShader()
{
    if (m_pShader)
        m_pShader->Release();
    m_pShader = nullptr;
}

bEResult eCGfxHLSLShader::MakeShader()
{
    // Within Create() this finds null, because Destroy has already run. The check keeps a direct
    // call from losing a held reference.
    if (m_pShader)
        m_pShader->Release();
    // Cleared before the device is asked, so that a failure below leaves the object empty and not
    // pointing at a released shader.
    m_pShader                 = nullptr;
    eCAPIDevice *     pDevice = eCGfxContextAdmin::sGetAPIDevice();
    eCAPIHLSLShader * pNew    = nullptr;
    if (!pDevice || pDevice->CreateHLSLShader(&pNew) != bEResult_Ok || !pNew)
    {
        // Reached also when the device reports a failure but still filled pNew; that reference is
        // given back here because m_pShader never receives it.
        if (pNew)
            pNew->Release();
        return bEResult_False;
    }
    m_pShader = pNew;
    // The shader is stored first, and the result is that of the base creation alone.
    return eCGfxObject::Create();
}

// The old shader goes before the new one is requested. With shader A held and no device available,
// A is released, the result is 0 and the object ends up empty; A is not restored.
bEResult eCGfxHLSLShader::Create()
{
    Destroy();
    return MakeShader();
}

bEResult eCGfxHLSLShader::Create(G::eSGfxHLSLShaderSrc const & a_Source)
{
    if (Create() != bEResult_Ok)
        return bEResult_False;
    // m_pShader needs no check, since MakeShader reports success only after storing a non-null
    // pointer. If compiling fails, the new shader stays in place and the previous one is already
    // gone.
    return m_pShader->Compile(a_Source);
}

// The previous shader is given up before the stream is touched, so a failed read does not bring it
// back.
TSBool eCGfxHLSLShader::OnRead(bCIStream & a_Stream)
{
    if (Create() != bEResult_Ok)
        return TSFalse;
    return m_pShader->Read(a_Stream) == bEResult_Ok ? TSTrue : TSFalse;
}

TSBool eCGfxHLSLShader::OnWrite(bCOStream & a_Stream)
{
    // The comparison binds tighter than &&, and && tighter than ?:, so a null shader gives TSFalse
    // without calling Write.
    return m_pShader && m_pShader->Write(a_Stream) == bEResult_Ok ? TSTrue : TSFalse;
}

// Forwarding to the interface shader: 0 without one.
#define TS_HLSL_FORWARD(CALL) return m_pShader ? m_pShader->CALL : bEResult_False;

// The macro supplies the whole return statement with its semicolon, so each body consists of the
// macro alone. The forwarded call is evaluated only when a shader is held.
bEResult eCGfxHLSLShader::CreateShader(){TS_HLSL_FORWARD(CreateShader())} bEResult eCGfxHLSLShader::DestroyShader(){
    TS_HLSL_FORWARD(DestroyShader())} bEResult eCGfxHLSLShader::Execute()
{
    TS_HLSL_FORWARD(Execute())
}
// Written out because the macro's fallback is a bEResult, while this method returns a pointer.
void * eCGfxHLSLShader::CreateConstantTable()
{
    return m_pShader ? m_pShader->CreateConstantTable() : nullptr;
}
// The table pointer is not stored in this class, so the caller keeps it and hands it to each call
// that needs it. Neither Destroy nor the destructor calls DestroyConstantTable for tables still
// held by the caller.
bEResult eCGfxHLSLShader::DestroyConstantTable(void * a_pTable){
    TS_HLSL_FORWARD(DestroyConstantTable(a_pTable))} bEResult eCGfxHLSLShader::GetShaderByteCodeSize(TSI32 & a_iSize){
    // Without a shader the reference parameters of these getters are not written: a size variable
    // holding 5 still holds 5 after the 0 result, so the result must be checked first.
    TS_HLSL_FORWARD(GetShaderByteCodeSize(a_iSize))} bEResult eCGfxHLSLShader::GetFunctionData(void ** a_ppData,
                                                                                               TSU32 & a_u32Size){
    TS_HLSL_FORWARD(GetFunctionData(a_ppData, a_u32Size))} bEResult
    eCGfxHLSLShader::GetShaderType(G::eEGfxHLSLShaderType & a_enuType){
        TS_HLSL_FORWARD(GetShaderType(a_enuType))} bEResult eCGfxHLSLShader::GetShaderVersion(void *  a_pTable,
                                                                                              TSU32 & a_u32Version){
        TS_HLSL_FORWARD(GetShaderVersion(a_pTable, a_u32Version))} bEResult
    eCGfxHLSLShader::GetConstantDescription(void * a_pTable, void * a_pConstant, TSU32 a_u32Index,
                                            G::eSGfxHLSLConstantDesc & a_Desc, bool a_bElement){
        TS_HLSL_FORWARD(GetConstantDescription(a_pTable, a_pConstant, a_u32Index, a_Desc, a_bElement))} bEResult
    eCGfxHLSLShader::GetConstantCount(void * a_pTable, TSU32 & a_u32Count){
        TS_HLSL_FORWARD(GetConstantCount(a_pTable, a_u32Count))} bEResult
    eCGfxHLSLShader::SetConstant(void * a_pTable, void * a_pConstant, void * a_pData, TSU32 a_u32Bytes){
        TS_HLSL_FORWARD(SetConstant(a_pTable, a_pConstant, a_pData, a_u32Bytes))} bEResult
    eCGfxHLSLShader::SetConstantMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix){
        TS_HLSL_FORWARD(SetConstantMatrix(a_pTable, a_pConstant, a_pMatrix))} bEResult
    eCGfxHLSLShader::SetConstantTransposedMatrix(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrix){
        TS_HLSL_FORWARD(SetConstantTransposedMatrix(a_pTable, a_pConstant, a_pMatrix))} bEResult
    eCGfxHLSLShader::SetConstantBoolArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues,
                                          TSU32 a_u32Count){
        TS_HLSL_FORWARD(SetConstantBoolArray(a_pTable, a_pConstant, a_piValues, a_u32Count))} bEResult
    eCGfxHLSLShader::SetConstantFloatArray(void * a_pTable, void * a_pConstant, TSF32 const * a_pfValues,
                                           TSU32 a_u32Count){
        TS_HLSL_FORWARD(SetConstantFloatArray(a_pTable, a_pConstant, a_pfValues, a_u32Count))} bEResult
    eCGfxHLSLShader::SetConstantIntArray(void * a_pTable, void * a_pConstant, TSI32 const * a_piValues,
                                         TSU32 a_u32Count){
        TS_HLSL_FORWARD(SetConstantIntArray(a_pTable, a_pConstant, a_piValues, a_u32Count))} bEResult
    eCGfxHLSLShader::SetConstantMatrixArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                            TSU32 a_u32Count){
        TS_HLSL_FORWARD(SetConstantMatrixArray(a_pTable, a_pConstant, a_pMatrices, a_u32Count))} bEResult
    eCGfxHLSLShader::SetConstantMatrixPtrArray(void * a_pTable, void * a_pConstant, bCMatrix const ** a_ppMatrices,
                                               TSU32 a_u32Count){
        TS_HLSL_FORWARD(SetConstantMatrixPtrArray(a_pTable, a_pConstant, a_ppMatrices, a_u32Count))} bEResult
    eCGfxHLSLShader::SetConstantMatrixTransposeArray(void * a_pTable, void * a_pConstant, bCMatrix const * a_pMatrices,
                                                     TSU32 a_u32Count){
        TS_HLSL_FORWARD(SetConstantMatrixTransposeArray(a_pTable, a_pConstant, a_pMatrices, a_u32Count))} bEResult
    eCGfxHLSLShader::SetConstantVectorArray(void * a_pTable, void * a_pConstant, bCVector4 const * a_pVectors,
                                            TSU32 a_u32Count){
        TS_HLSL_FORWARD(SetConstantVectorArray(a_pTable, a_pConstant, a_pVectors, a_u32Count))} bEResult
    eCGfxHLSLShader::GetSamplerIndex(void * a_pTable, void * a_pConstant, TSU32 & a_u32Index)
{
    TS_HLSL_FORWARD(GetSamplerIndex(a_pTable, a_pConstant, a_u32Index))
}
#undef TS_HLSL_FORWARD

// Forgets the pointer without releasing it. Whoever calls this must have settled the reference
// first, as Destroy does.
void eCGfxHLSLShader::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pShader = nullptr;
}

void eCGfxHLSLShader::Destroy()
{
    // The release has to come before Invalidate, which clears the pointer and would leave nothing
    // to release. A second Destroy finds null and skips this step.
    if (m_pShader)
        m_pShader->Release();
    Invalidate();
    eCGfxObject::Destroy();
}

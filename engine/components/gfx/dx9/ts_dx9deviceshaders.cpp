// The device's shader services: the HLSL shader factory, preprocessing,
// assembly, and the raw vertex and pixel programs with their registers.
// Programs are known by 32-bit handles into the device's tables (a pointer
// does not fit); each program holds one reference more than Direct3D gave,
// and its destruction releases it until none remains.

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/dx9/ts_dx9hlslshader.h"

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "platform/d3d9/ts_d3dxcompile.h"

namespace
{
    // Any success code counts as Ok, not just D3D_OK.
    bEResult Result(HRESULT a_Result)
    {
        return SUCCEEDED(a_Result) ? bEResult_Ok : bEResult_False;
    }

    void Call(eCAPIDevice::eFRegisterCall a_pfnHook)
    {
        if (a_pfnHook)
            a_pfnHook();
    }

    // The cast relies on eSGfxMacro having the layout of D3DXMACRO, a name pointer followed by a
    // definition pointer, with a null pair ending the list. Adding or reordering fields on the
    // engine's side would break it. A null list stays null.
    D3DXMACRO const * ToD3DX(eCGfxShared::eSGfxMacro const * a_pMacros)
    {
        return reinterpret_cast<D3DXMACRO const *>(a_pMacros);
    }

    // "eCDX9HLSLShader::Compile - <start><path><end>" on a line of the
    // debug output.
    void Report(char const * a_pcStart, bCString const & a_strPath, char const * a_pcEnd)
    {
        bCString strLine = "eCDX9HLSLShader::Compile - ";
        strLine += a_pcStart;
        strLine += a_strPath;
        strLine += a_pcEnd;
        strLine += "\n";
        g_OutputDebugString(strLine.GetText());
    }

    // The buffers of the shader tools go out as untyped pointers.
    void HandOut(ID3DXBuffer * a_pBuffer, void ** a_ppOut)
    {
        // Ownership goes to the caller, who has to release the buffer as an ID3DXBuffer. Without
        // an out pointer it is released here so that it does not leak.
        if (a_ppOut)
            *a_ppOut = a_pBuffer;
        else if (a_pBuffer)
            a_pBuffer->Release();
    }

    // Stores a program in the first empty slot, or at the end, and returns the index plus one,
    // which keeps 0 free for "no program". With slots {A, null, C} the new program gets handle 2;
    // with three full slots it gets 4. A destroyed program's handle can therefore come back for
    // another one.
    template <typename T> TSU32 AddProgram(bTPtrArray<T *> & a_arrPrograms, T * a_pProgram)
    {
        for (TSI32 i = 0; i < a_arrPrograms.GetCount(); ++i)
            if (!a_arrPrograms[i])
            {
                a_arrPrograms[i] = a_pProgram;
                return static_cast<TSU32>(i) + 1;
            }
        a_arrPrograms.Add(a_pProgram);
        return static_cast<TSU32>(a_arrPrograms.GetCount());
    }

    // The program of a handle; null for 0, a handle beyond the table or a
    // destroyed program.
    template <typename T> T * FindProgram(bTPtrArray<T *> const & a_arrPrograms, TSU32 a_u32Program)
    {
        // Both tests come before the subtraction, since 0 - 1 would wrap round to a huge unsigned
        // index.
        if (a_u32Program == 0 || a_u32Program > static_cast<TSU32>(a_arrPrograms.GetCount()))
            return nullptr;
        return a_arrPrograms[static_cast<TSI32>(a_u32Program - 1)];
    }

    bEResult NoProgram(TSU32 * a_pu32Program)
    {
        if (a_pu32Program)
            *a_pu32Program = 0;
        return bEResult_False;
    }

    // A program from Direct3D's creation call, given one reference more and
    // a handle; the creation hook runs first.
    template <typename T, typename F>
    bEResult CreateProgram(bTPtrArray<T *> & a_arrPrograms, eCAPIDevice::eFRegisterCall a_pfnHook, void * a_pCode,
                           TSU32 * a_pu32Program, F a_fnCreate)
    {
        // Bad arguments are refused before the hook runs, so the hook stands for a real creation
        // attempt.
        if (!a_pu32Program || !a_pCode)
            return NoProgram(a_pu32Program);
        *a_pu32Program = 0;
        Call(a_pfnHook);
        T * pShader = nullptr;
        // The handle was set to 0 above, so a refusal by Direct3D leaves the caller with 0 and the
        // table unchanged.
        if (FAILED(a_fnCreate(static_cast<TSU32 const *>(a_pCode), &pShader)) || !pShader)
            return bEResult_False;
        // The program now has two references, the one from the creation and this one.
        // DestroyProgram does not count on the number; it releases until the count is 0.
        pShader->AddRef();
        *a_pu32Program = AddProgram(a_arrPrograms, pShader);
        return bEResult_Ok;
    }

    // Releases a program until no reference remains, and frees its slot. A
    // cache holds no reference: `a_fnUnbind` clears it when it holds the
    // program.
    template <typename T, typename F>
    bEResult DestroyProgram(bTPtrArray<T *> & a_arrPrograms, TSU32 a_u32Program, F a_fnUnbind)
    {
        // Destroying handle 0 is a success with nothing to do. An unknown handle fails, and so
        // does a second destruction as long as the slot has not been given out again.
        if (a_u32Program == 0)
            return bEResult_Ok;
        T * const pProgram = FindProgram(a_arrPrograms, a_u32Program);
        if (!pProgram)
            return bEResult_False;
        // Unbinding comes first, while the pointer is still valid. The caches compare addresses:
        // if the old one stayed in the cache, a later shader created at the same address would be
        // taken for already bound and never sent.
        a_fnUnbind(pProgram);
        a_arrPrograms[static_cast<TSI32>(a_u32Program - 1)] = nullptr;
        // The loop also drops references taken elsewhere, so nothing may use the program's pointer
        // once its handle has been destroyed.
        while (pProgram->Release() > 0)
        {
        }
        return bEResult_Ok;
    }

    template <typename T> bEResult GetProgramData(T * a_pProgram, void * a_pData, TSU32 * a_pu32Size)
    {
        if (!a_pProgram)
            return bEResult_False;
        // Direct3D's usual two-step query works through here: with null data it writes only the
        // size needed, and a second call with a buffer of that size fetches the code.
        a_pProgram->GetFunction(a_pData, a_pu32Size);
        return bEResult_Ok;
    }
} // namespace

bEResult eCDX9Device::CreateHLSLShader(eCAPIHLSLShader ** a_ppShader)
{
    // The out pointer is cleared before the device test, so the failure without a device leaves
    // null.
    if (!a_ppShader)
        return bEResult_False;
    *a_ppShader = nullptr;
    if (!m_pDevice)
        return bEResult_False;
    *a_ppShader = new eCDX9HLSLShader(this);
    return bEResult_Ok;
}

bEResult eCDX9Device::PreprocessShader(G::eSGfxHLSLShaderSrc const & a_Source, bCString & a_strResult)
{
    if (!m_pDevice)
        return bEResult_False;
    // `bFound` separates a file that does not exist from one that exists but could not be opened;
    // both return the reader's own result and leave `a_strResult` as it was.
    bTValArray<char> arrSource;
    bool             bFound  = false;
    bEResult const   enuRead = eCDX9HLSLShader::sReadSource(a_Source, arrSource, &bFound);
    if (enuRead != bEResult_Ok)
    {
        if (bFound)
            Report("Could not open file:", a_Source.m_strSource, " for read access!");
        else
            Report("Shader file:", a_Source.m_strSource, " not found on disk!");
        return enuRead;
    }
    // The include handler lets D3DX resolve #include lines in the source. It has to live only as
    // long as the call below.
    eCDX9HLSLShader::eCGfxDX9Include Include;
    ID3DXBuffer *                    pText   = nullptr;
    ID3DXBuffer *                    pErrors = nullptr;
    HRESULT const Preprocessed = D3DXPreprocessShader(arrSource.GetArray(), static_cast<TSU32>(arrSource.GetCount()),
                                                      ToD3DX(a_Source.m_pMacros), &Include, &pText, &pErrors);
    // Messages can come with a success too, so the buffer is released before the result is looked
    // at. Their text is not passed on.
    if (pErrors)
        pErrors->Release();
    if (FAILED(Preprocessed) || !pText)
    {
        if (pText)
            pText->Release();
        return bEResult_False;
    }
    // The text has to be taken before the Release, which ends the buffer's memory.
    a_strResult = static_cast<char const *>(pText->GetBufferPointer());
    pText->Release();
    return bEResult_Ok;
}

bEResult eCDX9Device::AssembleShaderProgram(char * a_pcText, TSU32 a_u32Length, G::eSGfxMacro * a_pMacros,
                                            void ** a_ppErrors, void ** a_ppCode)
{
    // Both out pointers are cleared first, so a caller can test them after any early return.
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    if (a_ppCode)
        *a_ppCode = nullptr;
    if (!m_pDevice || !a_pcText)
        return bEResult_False;
    ID3DXBuffer * pCode   = nullptr;
    ID3DXBuffer * pErrors = nullptr;
    // No include handler and no flags are given, unlike in PreprocessShader, so the text has to be
    // complete in itself.
    HRESULT const Assembled =
        D3DXAssembleShader(a_pcText, a_u32Length, ToD3DX(a_pMacros), nullptr, 0, &pCode, &pErrors);
    // Both buffers go out before the result is judged, because the messages are most useful when
    // the assembly failed. The caller releases each one that is not null.
    HandOut(pCode, a_ppCode);
    HandOut(pErrors, a_ppErrors);
    return Result(Assembled);
}

bEResult eCDX9Device::AssembleShaderProgramFromFile(char const * a_pcPath, G::eSGfxMacro * a_pMacros,
                                                    void ** a_ppErrors, void ** a_ppCode)
{
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    if (a_ppCode)
        *a_ppCode = nullptr;
    if (!m_pDevice || !a_pcPath)
        return bEResult_False;
    // The path names a file of the virtual file system, never one of the
    // host: data cannot make the engine read files outside its folders.
    G::eSGfxHLSLShaderSrc Source;
    Source.m_strSource = a_pcPath;
    Source.m_bFromFile = true;
    bTValArray<char> arrText;
    // The out pointers are already null here, so a file that cannot be read returns the reader's
    // result without any message buffer.
    bEResult const   enuRead = eCDX9HLSLShader::sReadSource(Source, arrText);
    if (enuRead != bEResult_Ok)
        return enuRead;
    // The terminator makes the text a proper C string, while the length passed leaves it out: a
    // file of 10 characters gives 11 entries and a length of 10. An empty file still has one
    // entry.
    arrText.Add('\0');
    return AssembleShaderProgram(arrText.GetArray(), static_cast<TSU32>(arrText.GetCount() - 1), a_pMacros, a_ppErrors,
                                 a_ppCode);
}

// --- vertex programs ------------------------------------------------------------------------

bEResult eCDX9Device::CreateVertexProgram(void *, void * a_pCode, TSU32 * a_pu32Program, bool)
{
    // The first and last parameters are unnamed and have no effect. Without a device the handle is
    // still cleared.
    if (!m_pDevice)
        return NoProgram(a_pu32Program);
    // Vertex and pixel programs share CreateProgram and differ in the table, the hook and the
    // Direct3D call wrapped in the lambda. The tables count separately, so handle 1 can name a
    // vertex program and a pixel program at once.
    return CreateProgram(m_arrVertexPrograms, ms_pRegVertexShaderCreate, a_pCode, a_pu32Program,
                         [this](TSU32 const * a_pFunction, IDirect3DVertexShader9 ** a_ppShader)
                         { return m_pDevice->CreateVertexShader(a_pFunction, a_ppShader); });
}

bEResult eCDX9Device::DestroyVertexProgram(TSU32 a_u32Program)
{
    if (!m_pDevice)
        return bEResult_False;
    return DestroyProgram(m_arrVertexPrograms, a_u32Program,
                          [this](IDirect3DVertexShader9 * a_pShader)
                          {
                              // Going through the cached setter clears the device's binding
                              // together with the cache entry.
                              if (m_pVertexShader == a_pShader)
                                  SetCachedVertexShader(nullptr);
                          });
}

bEResult eCDX9Device::GetVertexProgramData(TSU32 a_u32Program, void * a_pData, TSU32 * a_pu32Size)
{
    return m_pDevice ? GetProgramData(FindProgram(m_arrVertexPrograms, a_u32Program), a_pData, a_pu32Size)
                     : bEResult_False;
}

// The register access: Direct3D's own calls.
#define TS_DX9_PROGRAM_REGISTERS(NAME, TYPE, CALL)                                                                     \
    bEResult eCDX9Device::NAME(TSU32 a_u32Start, TYPE a_pValues, TSU32 a_u32Count)                                     \
    {                                                                                                                  \
        if (!m_pDevice)                                                                                                \
            return bEResult_False;                                                                                     \
        return Result(m_pDevice->CALL(a_u32Start, a_pValues, a_u32Count));                                             \
    }

TS_DX9_PROGRAM_REGISTERS(SetVertexProgramRegisterF, TSF32 const *, SetVertexShaderConstantF)
TS_DX9_PROGRAM_REGISTERS(SetVertexProgramRegisterI, TSI32 const *, SetVertexShaderConstantI)
TS_DX9_PROGRAM_REGISTERS(SetVertexProgramRegisterB, TSI32 const *, SetVertexShaderConstantB)
TS_DX9_PROGRAM_REGISTERS(GetVertexProgramRegisterF, TSF32 *, GetVertexShaderConstantF)
TS_DX9_PROGRAM_REGISTERS(GetVertexProgramRegisterI, TSI32 *, GetVertexShaderConstantI)
TS_DX9_PROGRAM_REGISTERS(GetVertexProgramRegisterB, TSI32 *, GetVertexShaderConstantB)
TS_DX9_PROGRAM_REGISTERS(SetPixelProgramRegisterF, TSF32 const *, SetPixelShaderConstantF)
TS_DX9_PROGRAM_REGISTERS(SetPixelProgramRegisterI, TSI32 const *, SetPixelShaderConstantI)
TS_DX9_PROGRAM_REGISTERS(SetPixelProgramRegisterB, TSI32 const *, SetPixelShaderConstantB)
TS_DX9_PROGRAM_REGISTERS(GetPixelProgramRegisterF, TSF32 *, GetPixelShaderConstantF)
TS_DX9_PROGRAM_REGISTERS(GetPixelProgramRegisterI, TSI32 *, GetPixelShaderConstantI)
TS_DX9_PROGRAM_REGISTERS(GetPixelProgramRegisterB, TSI32 *, GetPixelShaderConstantB)
#undef TS_DX9_PROGRAM_REGISTERS

bEResult eCDX9Device::SetVertexProgram(TSU32 a_u32ProgramOrFormat, bool a_bIsFormat, bool a_bSetFormat)
{
    // The first argument has two readings: a program handle, or a vertex format code when
    // `a_bIsFormat` is set.
    if (!m_pDevice)
        return bEResult_False;
    if (!a_bIsFormat)
    {
        // Handle 0 is valid and leads to a null shader, which unbinds the current one. An unknown
        // handle is refused before any device state changes.
        IDirect3DVertexShader9 * const pShader = FindProgram(m_arrVertexPrograms, a_u32ProgramOrFormat);
        if (a_u32ProgramOrFormat && !pShader)
            return bEResult_False;
        m_pDevice->SetFVF(0);
        Call(ms_pRegVertexShaderSwitch);
        return Result(SetCachedVertexShader(pShader));
    }
    if (a_bSetFormat)
    {
        // SetFVF replaces the device's vertex declaration behind the cache's back. If the old
        // pointer stayed cached, setting the same declaration again later would be skipped and the
        // format would remain in force. With `a_bSetFormat` false, format and declaration are left
        // alone and just the shader goes.
        SetCachedVertexDeclaration(nullptr);
        if (FAILED(m_pDevice->SetFVF(a_u32ProgramOrFormat)))
            return bEResult_False;
    }
    Call(ms_pRegVertexShaderSwitch);
    // The fixed-function pipeline runs without a vertex shader.
    return Result(SetCachedVertexShader(nullptr));
}

// --- pixel programs -------------------------------------------------------------------------

bEResult eCDX9Device::CreatePixelProgram(void * a_pCode, TSU32 * a_pu32Program)
{
    if (!m_pDevice)
        return NoProgram(a_pu32Program);
    return CreateProgram(m_arrPixelPrograms, ms_pRegPixelShaderCreate, a_pCode, a_pu32Program,
                         [this](TSU32 const * a_pFunction, IDirect3DPixelShader9 ** a_ppShader)
                         { return m_pDevice->CreatePixelShader(a_pFunction, a_ppShader); });
}

bEResult eCDX9Device::DestroyPixelProgram(TSU32 a_u32Program)
{
    if (!m_pDevice)
        return bEResult_False;
    // The lambda compares with the pixel shader cache, so destroying a program that is not bound
    // leaves the current shader in place.
    return DestroyProgram(m_arrPixelPrograms, a_u32Program,
                          [this](IDirect3DPixelShader9 * a_pShader)
                          {
                              if (m_pPixelShader == a_pShader)
                                  SetCachedPixelShader(nullptr);
                          });
}

bEResult eCDX9Device::GetPixelProgramData(TSU32 a_u32Program, void * a_pData, TSU32 * a_pu32Size)
{
    return m_pDevice ? GetProgramData(FindProgram(m_arrPixelPrograms, a_u32Program), a_pData, a_pu32Size)
                     : bEResult_False;
}

bEResult eCDX9Device::SetPixelProgram(TSU32 a_u32Program)
{
    if (!m_pDevice)
        return bEResult_False;
    // Same rule as for vertex programs: 0 unbinds, an unknown handle fails before the hook runs.
    IDirect3DPixelShader9 * const pShader = FindProgram(m_arrPixelPrograms, a_u32Program);
    if (a_u32Program && !pShader)
        return bEResult_False;
    Call(ms_pRegPixelShaderSwitch);
    return Result(SetCachedPixelShader(pShader));
}

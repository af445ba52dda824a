/*
 * Gives shader versions their common machinery: compiling variants from source files, drawing
 * special passes, and sending constants to the device. A version is tied to its eCShaderBase by
 * Create, and most work here stops early without that shader. Special passes pick a shader pair by
 * slot, compile it on demand and then send the constants, the shader's own first and the version's
 * after them. The last constant set sent is remembered across all versions so that repeated use
 * can write less.
 */
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/admin/ts_shaderrenderstates.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_lightingshaderconstants.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    TSU16 const g_u16FrameVersion            = 1;
    TSU16 const g_u16VersionBaseClassVersion = 1;
} // namespace

// One pointer for all versions, because they write to the same device registers. Here it serves
// for comparison and is not dereferenced.
eCShaderConstantsBase * eCShaderVersionBase::ms_pLastConstants = nullptr;

eCShaderVersionBase::eCShaderVersionBase() = default;

eCShaderVersionBase::~eCShaderVersionBase() = default;

void eCShaderVersionBase::Create(eCShaderBase * a_pShader)
{
    // Releases the shaders of an earlier Create first, so the object can be set up again. Enabling
    // all slots below also gives variants that failed before another try.
    Destroy();
    m_pShader = a_pShader;
    m_pAdmin  = eCShaderMaterialAdmin::GetInstance();
    for (bool & bEnabled : m_arrSpecialPassEnabled)
        bEnabled = true;
}

void eCShaderVersionBase::Destroy()
{
    for (TSI32 i = 0; i < ms_iSpecialPassSlotCount; ++i)
    {
        m_arrSpecialVertexShaders[i].Release();
        m_arrSpecialPixelShaders[i].Release();
    }
    m_pShader = nullptr;
}

bool eCShaderVersionBase::ExecuteSpecialPass(bool a_bOption)
{
    if (!m_pAdmin)
        return false;
    TSI32 const iType = m_pAdmin->GetSpecialPassType();
    if (iType < 0 || iType >= eEShaderMaterialSpecialPassType_None)
        return false;
    TSI32 const iSlot = iType * 2 + (a_bOption ? 1 : 0);
    // This also checks the slot's range, so it has to come before the slot indexes the two shader
    // arrays.
    if (!IsSpecialPassEnabled(iSlot))
        return false;
    eCShaderPoolEllementProxy & Vertex = m_arrSpecialVertexShaders[iSlot];
    eCShaderPoolEllementProxy & Pixel  = m_arrSpecialPixelShaders[iSlot];
    // Both halves are needed, so one missing shader causes the pair to be compiled again.
    if (!Vertex.IsValid() || !Pixel.IsValid())
    {
        // A failing variant is not tried again on every draw.
        if (!CompileSpecialPass(static_cast<eEShaderMaterialSpecialPassType>(iType),
                                static_cast<eEShaderMaterialSpecialPassOption>(a_bOption ? 1 : 0), true))
        {
            DisableSpecialPass(iSlot);
            return false;
        }
    }
    // A failure leaves before the constants are sent; the pixel shader is not tried if the vertex
    // shader fails.
    if (!Vertex.Execute() || !Pixel.Execute())
        return false;
    ExecuteShaders(Vertex.Get(), Pixel.Get());
    return true;
}

bool eCShaderVersionBase::ExecuteRadiosityPass(eERadiosityLightmapType)
{
    return false;
}

void eCShaderVersionBase::SetRenderStates(eSShaderMaterialPass const &)
{
    // The versions drawn through this form serve materials without a
    // per-object alpha: they blend at full alpha.
    SetBaseRenderStates(1.0f);
}

void eCShaderVersionBase::SetBaseRenderStates(TSF32 a_fAlpha)
{
    // Both pointers are needed below: the shader supplies the blending and the admin receives the
    // finished states.
    if (!m_pShader || !m_pAdmin)
        return;
    eSShaderRenderStates States;
    States.m_u8ColorWriting  = 1;
    States.m_u8AlphaWriting  = 0;
    States.m_u32DepthCompare = 4;
    m_pShader->FillBlendingRenderStates(States, false, a_fAlpha);
    States.m_u32DepthWrite = (m_pShader->IsBlended() && !m_pShader->IsRefracted()) ? 1 : 0;
    States.m_u32RenderMode = 0;
    m_pAdmin->SetCurrentRenderStates(States);
}

bool eCShaderVersionBase::CompileSpecialPass(eEShaderMaterialSpecialPassType   a_enuType,
                                             eEShaderMaterialSpecialPassOption a_enuOption, bool a_bForce)
{
    TSI32 const iSlot = GetSpecialPassSlot(a_enuType, a_enuOption);
    if (!IsSpecialPassEnabled(iSlot))
        return false;
    // The base compiles nothing and just reports whether a pair is already there.
    // ExecuteSpecialPass asks with a_bForce set, so a version that keeps this form gets false, and
    // the slot stays disabled until the next Create.
    return !a_bForce && m_arrSpecialVertexShaders[iSlot].IsValid() && m_arrSpecialPixelShaders[iSlot].IsValid();
}

eCShaderConstantsBase * eCShaderVersionBase::GetShaderConstants()
{
    return nullptr;
}

bool eCShaderVersionBase::Read(bCIStream & a_Stream)
{
    TSU16 u16Class = 0;
    TSU16 u16Frame = 0;
    // Takes the two numbers in the order Write puts them, class version and then frame version.
    // They are read to move the stream past them and are not compared with anything.
    a_Stream.Read(u16Class);
    a_Stream.Read(u16Frame);
    return true;
}

bool eCShaderVersionBase::Write(bCOStream & a_Stream)
{
    a_Stream.Write(GetClassVersion());
    a_Stream.Write(g_u16FrameVersion);
    return true;
}

TSU16 eCShaderVersionBase::GetClassVersion() const
{
    return g_u16VersionBaseClassVersion;
}

void eCShaderVersionBase::ResetConstantCache()
{
    // With null remembered, the next set of constants differs from it and is written in full. The
    // lighting cache is dropped with it, as both describe what the registers hold.
    ms_pLastConstants = nullptr;
    eCLightingShaderConstants::ResetCache();
}

eCShaderPoolEllementProxy * eCShaderVersionBase::GetSpecialVertexShader(TSI32 a_iSlot)
{
    return (a_iSlot >= 0 && a_iSlot < ms_iSpecialPassSlotCount) ? &m_arrSpecialVertexShaders[a_iSlot] : nullptr;
}

eCShaderPoolEllementProxy * eCShaderVersionBase::GetSpecialPixelShader(TSI32 a_iSlot)
{
    return (a_iSlot >= 0 && a_iSlot < ms_iSpecialPassSlotCount) ? &m_arrSpecialPixelShaders[a_iSlot] : nullptr;
}

bool eCShaderVersionBase::IsSpecialPassEnabled(TSI32 a_iSlot) const
{
    return a_iSlot >= 0 && a_iSlot < ms_iSpecialPassSlotCount && m_arrSpecialPassEnabled[a_iSlot];
}

TSI32 eCShaderVersionBase::GetSpecialPassSlot(eEShaderMaterialSpecialPassType   a_enuType,
                                              eEShaderMaterialSpecialPassOption a_enuOption)
{
    // Two neighbouring slots per type, the option choosing between them: type 3 has slots 6 and 7.
    // ExecuteSpecialPass uses the same formula, so the two must change together.
    return static_cast<TSI32>(a_enuType) * 2 + static_cast<TSI32>(a_enuOption);
}

void eCShaderVersionBase::DisableSpecialPass(TSI32 a_iSlot)
{
    if (a_iSlot >= 0 && a_iSlot < ms_iSpecialPassSlotCount)
        m_arrSpecialPassEnabled[a_iSlot] = false;
}

void eCShaderVersionBase::ExecuteShaders(TSU16 a_u16SamplerMask)
{
    if (m_pShader)
        m_pShader->ExecuteShaderConstants(a_u16SamplerMask);
    ExecuteVersionConstants();
}

void eCShaderVersionBase::ExecuteShaders(eCShaderPoolEllement *, eCShaderPoolEllement * a_pPixelShader)
{
    // Takes the sampler mask from the pixel shader; without one the mask is 0. The vertex shader
    // is not used.
    if (m_pShader)
        m_pShader->ExecuteShaderConstants(a_pPixelShader ? a_pPixelShader->GetSamplerMask() : 0);
    ExecuteVersionConstants();
}

void eCShaderVersionBase::ExecuteVersionConstants()
{
    // The pixel block, then the vertex block: in full when another class's
    // set (or none) went last.
    eCShaderConstantsBase * pConstants = GetShaderConstants();
    if (pConstants)
        pConstants->Execute(pConstants != ms_pLastConstants);
    // Stored even when null, so a version without constants makes the next set go out in full. For
    // sets A, A, B, A the calls are full, partial, full, full.
    ms_pLastConstants = pConstants;
}

bool eCShaderVersionBase::CompileVariant(eCShaderPoolEllementProxy &               a_Proxy,
                                         bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bool a_bAdvanced,
                                         bool a_bRemap, char const * a_pcFile, char const * a_pcEntry,
                                         TSU32 a_u32Profile, bool a_bPreview)
{
    a_Proxy.Release();
    if (!m_pShader)
        return false;
    // The order matters. Updating the constants comes first because sources such as Scale take
    // their register there and later put its name into shader text. The declarations must be
    // collected before the macros, which are built from them.
    m_pShader->UpdateShaderConstants();
    TSI32 iCounter = 0;
    m_pShader->GetDeclarations(a_arrDeclarations, iCounter, a_bAdvanced);
    eCShaderMacroList Macros;
    m_pShader->SetupShaderMacros(Macros, a_arrDeclarations, a_bRemap);
    // The macro list is a local object that outlives this call, so the pointer CompileSource takes
    // from it stays valid during the compilation.
    return CompileSource(a_Proxy, Macros, a_pcFile, a_pcEntry, a_u32Profile, a_bPreview);
}

bool eCShaderVersionBase::CompileSource(eCShaderPoolEllementProxy & a_Proxy, eCShaderMacroList const & a_Macros,
                                        char const * a_pcFile, char const * a_pcEntry, TSU32 a_u32Profile,
                                        bool a_bPreview)
{
    // Released before any check, so after a failure the proxy does not still hold the earlier
    // shader. CompileVariant has done this already, but a direct call needs it.
    a_Proxy.Release();
    if (!HasSourceFile(a_pcFile))
        return false;
    bCString const                  strFile(a_pcFile);
    eCGfxShared::eSGfxHLSLShaderSrc Source;
    Source.m_strSource       = strFile;
    // The source record wants a non-const pointer, hence the cast; the macros still belong to
    // a_Macros.
    Source.m_pMacros         = const_cast<eCGfxShared::eSGfxMacro *>(a_Macros.GetMacros());
    Source.m_strEntryPoint   = bCString(a_pcEntry);
    Source.m_u32ProfileIndex = a_u32Profile;
    Source.m_u32CompileFlags = 0;
    Source.m_bFromFile       = true;
    // A preview is compiled from the source record alone, without the shader, material version or
    // system dependencies that the normal path passes along.
    if (a_bPreview)
        return a_Proxy.CompilePreview(Source);
    TSU32 const u32Dependencies = m_pAdmin ? m_pAdmin->GetSystemDependencies() : 0;
    return a_Proxy.Compile(m_pShader, Source, GetMaterialVersion(), u32Dependencies);
}

void eCShaderVersionBase::BeginCompileCall()
{
    // Counts nested calls, so the file check is shared by everything compiled between the
    // outermost Begin and its End.
    ++m_iCompileCalls;
}

void eCShaderVersionBase::EndCompileCall()
{
    // Testing for a positive count first keeps a surplus End from going below zero. With two
    // Begins, the first End leaves the cached check alone and the second clears it.
    if (m_iCompileCalls > 0 && --m_iCompileCalls == 0)
    {
        m_bFileChecked = false;
        m_strCheckedFile.clear();
    }
}

bool eCShaderVersionBase::HasSourceFile(char const * a_pcFile)
{
    char const * const pcFile = a_pcFile ? a_pcFile : "";
    // Remembers one path, the last one checked, and a missing file as well as a found one. Outside
    // a Begin/End pair the archive is asked on each call, so a file added in between is noticed.
    if (m_iCompileCalls > 0 && m_bFileChecked && m_strCheckedFile == pcFile)
        return m_bFileFound;
    eCArchiveFile File;
    // GetFile must succeed and also leave a valid file; success alone is not taken as proof.
    bool const    bFound = eCArchiveManager::GetInstance().GetFile(bCString(pcFile), File) && File.IsValid();
    if (m_iCompileCalls > 0)
    {
        m_bFileChecked   = true;
        m_bFileFound     = bFound;
        m_strCheckedFile = pcFile;
    }
    return bFound;
}

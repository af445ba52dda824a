/*
 * Holds one compiled shader with its key, source file name, file time and a mask of the sampler
 * registers it uses. An element is filled by Create, which compiles, or by Read, which loads a
 * stored body; both let go of the old shader first. Execute binds it through a file-wide pair of
 * last-set pointers, so a repeated bind is skipped. Those pointers hold no reference, so they must
 * be cleared whenever their shader is released or its device side destroyed.
 */
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"

#include "bedrock/kernel/ts_md5.h"
#include "bedrock/kernel/ts_stream.h"
#include "engine/components/gfx/ts_gfxhlslshader.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    // The constant table's register set of samplers.
    TSU32 const g_u32SamplerSet = 3;
    TSU32 const g_u32Samplers   = 16;
    // Structure members nest; deeper than this is no table of ours.
    TSI32 const g_iMaxMemberDepth = 8;

    // One last-set shader per kind (0 vertex, 1 pixel).
    eCGfxHLSLShader * g_arrLastShaders[2] = {nullptr, nullptr};

    // Gives the index into g_arrLastShaders. Only the low byte of the type decides: zero gives 0,
    // anything else 1.
    TSU32 KindOf(eCGfxHLSLShader & a_Shader)
    {
        eCGfxShared::eEGfxHLSLShaderType enuType = eCGfxShared::eEGfxHLSLShaderType_None;
        a_Shader.GetShaderType(enuType);
        return (static_cast<TSU32>(enuType) & 0xFF) != 0 ? 1u : 0u;
    }

    // Walks one level of the constant table and calls itself for structure members, with the
    // structure's handle as parent; the top level has a null parent. Bits are only added, so the
    // caller clears the mask first.
    void AddSamplers(eCGfxHLSLShader & a_Shader, void * a_pTable, void * a_pParent, TSU32 a_u32Count, TSI32 a_iDepth,
                     TSU16 & a_u16Mask)
    {
        for (TSU32 i = 0; i < a_u32Count; ++i)
        {
            eCGfxShared::eSGfxHLSLConstantDesc Desc;
            if (a_Shader.GetConstantDescription(a_pTable, a_pParent, i, Desc, false) != bEResult_Ok)
                continue;
            if (Desc.m_u32Members && a_iDepth < g_iMaxMemberDepth)
                AddSamplers(a_Shader, a_pTable, Desc.m_pHandle, Desc.m_u32Members, a_iDepth + 1, a_u16Mask);
            if (Desc.m_u32RegisterSet != g_u32SamplerSet)
                continue;
            // An array covers every register of its range, so that each of
            // its samplers is bound.
            TSU32 const u32Count = Desc.m_u32RegisterCount ? Desc.m_u32RegisterCount : 1;
            // Register 2 with a count of 3 sets bits 2, 3 and 4 (0x1C); register 14 with a count
            // of 4 sets only bits 14 and 15.
            for (TSU32 r = Desc.m_u32RegisterIndex; r < Desc.m_u32RegisterIndex + u32Count && r < g_u32Samplers; ++r)
                a_u16Mask = static_cast<TSU16>(a_u16Mask | (1u << r));
        }
    }
} // namespace

eCShaderPoolEllement::eCShaderPoolEllement() = default;

eCShaderPoolEllement::~eCShaderPoolEllement()
{
    ReleaseShader();
}

void eCShaderPoolEllement::ReleaseShader()
{
    if (!m_pShader)
        return;
    // A stale entry would let a later shader allocated at the same address pass for already bound
    // in Execute.
    for (eCGfxHLSLShader *& pLast : g_arrLastShaders)
        if (pLast == m_pShader)
            pLast = nullptr;
    m_pShader->ReleaseReference();
    m_pShader = nullptr;
}

// The digest runs over the byte code and then the file name, so equal byte code from two files
// gives two keys.
bCPropertyID eCShaderPoolEllement::MakeKey(void const * a_pCode, TSU32 a_u32Size, bCString const & a_strFileName)
{
    bCMd5 Digest;
    Digest.Create();
    Digest.Append(a_pCode, a_u32Size);
    Digest.Append(a_strFileName.GetText(), static_cast<TSU32>(a_strFileName.GetLength()));
    Digest.Finish();
    bCPropertyID Key;
    Key.CreateFromMd5(Digest);
    return Key;
}

bCDateTime eCShaderPoolEllement::GetCurrentFileTime(bCString const & a_strFileName)
{
    eCArchiveFile File;
    if (a_strFileName.IsEmpty() || !eCArchiveManager::GetInstance().GetFile(a_strFileName, File) || !File.IsValid())
        return bCDateTime();
    return File.GetFileTime();
}

bEResult eCShaderPoolEllement::Create(G::eSGfxHLSLShaderSrc const & a_Source)
{
    ReleaseShader();
    eCGfxHLSLShader * pShader = new eCGfxHLSLShader;
    bEResult const    enuMade = pShader->Create(a_Source);
    if (enuMade != bEResult_Ok)
    {
        pShader->ReleaseReference();
        eCShaderMaterialAdmin::Trace(
            "eCShaderPoolEllement::Create - Could not compile function: %s in shader:%s! With following definitions!",
            a_Source.m_strEntryPoint.GetText(), a_Source.m_strSource.GetText());
        TSI32 iMacro = 1;
        // The list carries no count; an entry with a null name ends it.
        for (G::eSGfxMacro const * pMacro = a_Source.m_pMacros; pMacro && pMacro->m_pcName; ++pMacro, ++iMacro)
            eCShaderMaterialAdmin::Trace("Macro%i: %s %s", iMacro, pMacro->m_pcName,
                                         pMacro->m_pcDefinition ? pMacro->m_pcDefinition : "");
        return enuMade;
    }
    void * pCode   = nullptr;
    TSU32  u32Size = 0;
    if (pShader->GetFunctionData(&pCode, u32Size) != bEResult_Ok || !pCode)
    {
        pShader->ReleaseReference();
        return bEResult_False;
    }
    // The members change only once the byte code is in hand. The mask comes last because
    // ComputeSamplerMask reads m_pShader.
    m_strFileName = a_Source.m_strSource;
    m_Key         = MakeKey(pCode, u32Size, m_strFileName);
    m_FileTime    = GetCurrentFileTime(m_strFileName);
    m_pShader     = pShader;
    ComputeSamplerMask();
    return bEResult_Ok;
}

void eCShaderPoolEllement::ComputeSamplerMask()
{
    m_u16SamplerMask = 0;
    if (!m_pShader)
        return;
    void * const pTable = m_pShader->CreateConstantTable();
    if (!pTable)
        return;
    TSU32 u32Count = 0;
    if (m_pShader->GetConstantCount(pTable, u32Count) == bEResult_Ok)
        AddSamplers(*m_pShader, pTable, nullptr, u32Count, 0, m_u16SamplerMask);
    m_pShader->DestroyConstantTable(pTable);
}

bEResult eCShaderPoolEllement::Read(bCIStream & a_Stream)
{
    ReleaseShader();
    TSU16 u16Version = 0;
    // Versions 1 and 2 pass. On a short read or another number the old shader is already gone.
    if (a_Stream.Read(u16Version) != 2 || u16Version < 1 || u16Version > ms_u16Version)
        return bEResult_False;
    m_Key.Read(a_Stream);
    a_Stream.Read(m_strFileName);
    if (a_Stream.Read(m_FileTime) != 8)
        return bEResult_False;
    // A changed effect file is compiled again: the rest is not read.
    if (m_FileTime < GetCurrentFileTime(m_strFileName))
        return ms_enuStale;
    eCGfxHLSLShader * pShader = new eCGfxHLSLShader;
    if (!pShader->OnRead(a_Stream))
    {
        pShader->ReleaseReference();
        return bEResult_False;
    }
    m_pShader = pShader;
    // Version 2 stores the mask after the shader record; for version 1 it is computed, which needs
    // m_pShader set above.
    if (u16Version >= 2)
        return a_Stream.Read(m_u16SamplerMask) == 2 ? bEResult_Ok : bEResult_False;
    ComputeSamplerMask();
    return bEResult_Ok;
}

// The order of the fields must stay the one Read expects, and a change to it needs a new version
// number.
bEResult eCShaderPoolEllement::Write(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    m_Key.Write(a_Stream);
    a_Stream.Write(m_strFileName);
    a_Stream.Write(m_FileTime);
    if (!m_pShader || !m_pShader->OnWrite(a_Stream))
        return bEResult_False;
    return a_Stream.Write(m_u16SamplerMask) == 2 ? bEResult_Ok : bEResult_False;
}

void eCShaderPoolEllement::Release()
{
    if (m_u16References == 0)
        return;
    if (m_u16References > 1)
    {
        --m_u16References;
        return;
    }
    m_u16References = 0;
    // The destructor releases the shader and clears its last-set entry; the caller must not use
    // the element afterwards.
    delete this;
}

bool eCShaderPoolEllement::Execute()
{
    if (!m_pShader)
        return false;
    TSU32 const u32Kind = KindOf(*m_pShader);
    if (g_arrLastShaders[u32Kind] == m_pShader)
        return true;
    if (m_pShader->Execute() != bEResult_Ok)
        return false;
    // Recorded only after a successful bind, so a failed one is tried again on the next call.
    g_arrLastShaders[u32Kind] = m_pShader;
    return true;
}

void eCShaderPoolEllement::ResetLastShaders()
{
    g_arrLastShaders[0] = nullptr;
    g_arrLastShaders[1] = nullptr;
}

bEResult eCShaderPoolEllement::DestroyDeviceShader()
{
    // The shader object outlives its device shader and keeps its address, so without this Execute
    // would skip the bind after a restore.
    for (eCGfxHLSLShader *& pLast : g_arrLastShaders)
        if (pLast == m_pShader)
            pLast = nullptr;
    return m_pShader ? m_pShader->DestroyShader() : bEResult_False;
}

bEResult eCShaderPoolEllement::RestoreDeviceShader()
{
    return m_pShader ? m_pShader->CreateShader() : bEResult_False;
}

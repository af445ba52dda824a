// The admin's compiled-shader pools: the three-level lookup, the failed
// sources, the preview map and the pool files.

#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_md5.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    // The process's last pool generation (see GetShaderPoolGeneration).
    TSU64 NextPoolGeneration()
    {
        // Counting up before returning makes the first generation 1. The counter is shared by the
        // whole process, so two admins never get the same number, and a result cached under one
        // generation cannot match the pools of another admin.
        static std::atomic<TSU64> s_u64Last{0};
        return ++s_u64Last;
    }
} // namespace

// Everything the pools own. Finding an element takes two steps: a source key or code key gives an
// element key, and the element map gives the element for it. Index 0 is Master and 1 is User
// throughout, and a key found in one pool is resolved only in that same pool.
struct eCShaderMaterialAdmin::SShaderPools
{
    // Drawn when the set is made, so pools destroyed and built again count as new even before
    // anything is read into them.
    TSU64                         m_u64Generation = NextPoolGeneration();
    // Holds raw pointers and one reference for each element. Whatever empties or deletes these
    // maps has to go through ReleaseAll first.
    eCEllementMap                 m_arrEllements[2];
    eCKeyMap                      m_arrSources[2];
    // Filled only by compiles and by copying another admin's keys. The pool file carries no code
    // keys, so this map is empty after a load.
    eCKeyMap                      m_arrCodes[2];
    // Used as a set of source keys: only the presence of a key matters, not the number stored with
    // it.
    bTValMap<bCPropertyID, TSU32> m_Failed;
    // Kept apart from both pools: the lookups by source, code or element key do not search it, and
    // SaveShaderPool does not write it.
    eCEllementMap                 m_Preview;
    // Set when a compile adds an element or a new source key; cleared once SaveShaderPool has
    // succeeded.
    bool                          m_bChanged = false;
};

namespace
{
    TSI32 const g_iPoolBuckets = 257;
    // Smallest entry: dependencies, size and an empty body; smallest pair:
    // two identifiers.
    TSI64 const g_i64MinEntryBytes = 8;
    // The pair count is checked against this size before the pairs are read, so it has to follow
    // the stored size of an identifier: 2 x 20 bytes.
    TSI64 const g_i64MinPairBytes  = 40;
    // No compiled function of ours comes near this.
    TSU32 const g_u32MaxBodyBytes = 16u << 20;

    // Also part of the pool file names, for reading and for saving. A changed name here means that
    // existing files are no longer found.
    char const * const g_arrPoolNames[] = {"Master", "User"};

    // Maps 0 to Master and every other value to User, so an index into the two-element arrays
    // stays in range whatever number comes in.
    TSI32 PoolIndex(TSI32 a_iPool)
    {
        return a_iPool == 0 ? 0 : 1;
    }

    // Gives back the map's reference on each element, then empties the map so that no released
    // pointer stays behind. Null values are passed over.
    void ReleaseAll(eCShaderMaterialAdmin::eCEllementMap & a_Map)
    {
        for (auto & Node : a_Map)
            if (Node.GetValue())
                Node.GetValue()->Release();
        a_Map.RemoveAll();
    }

    void AppendText(bCMd5 & a_Digest, bCString const & a_strText)
    {
        a_Digest.Append(a_strText.GetText(), static_cast<TSU32>(a_strText.GetLength()));
    }

    // A null text adds nothing to the digest, which lets a macro without a definition take part by
    // its name alone.
    void AppendText(bCMd5 & a_Digest, char const * a_pcText)
    {
        if (a_pcText)
            a_Digest.Append(a_pcText, static_cast<TSU32>(std::strlen(a_pcText)));
    }

    // The part both kinds of key share: source text, entry point and target profile. The same code
    // compiled for another profile therefore gets another key.
    void AppendHead(bCMd5 & a_Digest, eCGfxShared::eSGfxHLSLShaderSrc const & a_Source)
    {
        AppendText(a_Digest, a_Source.m_strSource);
        AppendText(a_Digest, a_Source.m_strEntryPoint);
        // The profile index goes in byte by byte, lowest first, so the digest does not depend on
        // the machine's byte order: 0x00000102 is added as 02 01 00 00. Source keys are stored in
        // the pool files, so a change to this layout makes the stored ones miss.
        TSU8 const arrTarget[4] = {
            static_cast<TSU8>(a_Source.m_u32ProfileIndex), static_cast<TSU8>(a_Source.m_u32ProfileIndex >> 8),
            static_cast<TSU8>(a_Source.m_u32ProfileIndex >> 16), static_cast<TSU8>(a_Source.m_u32ProfileIndex >> 24)};
        a_Digest.Append(arrTarget, 4);
    }

    // Closes the digest and turns it into an identifier. Nothing may be appended to the digest
    // afterwards.
    bCPropertyID Finish(bCMd5 & a_Digest)
    {
        a_Digest.Finish();
        bCPropertyID Key;
        Key.CreateFromMd5(a_Digest);
        return Key;
    }

    // Moves the stream to a_i64Target (forward only for a one-way stream);
    // false when it cannot get there.
    bool MoveTo(bCIStream & a_Stream, TSI64 a_i64Now, TSI64 a_i64Target)
    {
        // A seekable stream may move either way. The position is compared as well, so a seek that
        // ends short of the target counts as a failure.
        if (bCIOStream * pSeek = a_Stream.AsSeekable())
            return pSeek->Seek(a_i64Target, bEStreamSeekMode_Begin) && pSeek->GetPosition() == a_i64Target;
        if (a_i64Target < a_i64Now)
            return false;
        // A one-way stream is moved by reading and discarding. Skipping 1300 bytes takes steps of
        // 512, 512 and 276, and a short read ends the attempt.
        TSU8  arrSkip[512];
        TSI64 i64Left = a_i64Target - a_i64Now;
        while (i64Left > 0)
        {
            TSU32 const u32Step = static_cast<TSU32>(i64Left < 512 ? i64Left : 512);
            if (a_Stream.Read(arrSkip, u32Step) != u32Step)
                return false;
            i64Left -= u32Step;
        }
        return true;
    }
} // namespace

eCShaderMaterialAdmin::SShaderPools & eCShaderMaterialAdmin::Pools() const
{
    // The pools are made on first use, also from const getters, which is why the pointer is set
    // through a const_cast. Code that must not create them tests m_pPools itself.
    if (!m_pPools)
    {
        SShaderPools * pPools = new SShaderPools;
        for (eCEllementMap & Map : pPools->m_arrEllements)
            Map.SetSize(g_iPoolBuckets);
        pPools->m_Preview.SetSize(g_iPoolBuckets);
        const_cast<eCShaderMaterialAdmin *>(this)->m_pPools = pPools;
    }
    return *m_pPools;
}

void eCShaderMaterialAdmin::DestroyShaderPools()
{
    if (!m_pPools)
        return;
    // The maps hold plain pointers, so deleting the set would not let the elements go; they are
    // released first.
    for (eCEllementMap & Map : m_pPools->m_arrEllements)
        ReleaseAll(Map);
    ReleaseAll(m_pPools->m_Preview);
    delete m_pPools;
    // With the pointer cleared, the next call of Pools builds an empty set with a new generation.
    m_pPools = nullptr;
}

char const * eCShaderMaterialAdmin::GetShaderPoolName(TSI32 a_iPool)
{
    return g_arrPoolNames[PoolIndex(a_iPool)];
}

TSU32 eCShaderMaterialAdmin::GetCurrentSystemMask() const
{
    // A version not yet chosen (-1) counts as version 0, which keeps the shift valid. Quality 2
    // with version 3 gives 1024 | 8 = 1032; quality 0 with no version gives 256 | 1 = 257.
    TSI32 const iVersion = m_iCurrentShaderVersion < 0 ? 0 : m_iCurrentShaderVersion;
    return GetSystemDependencies() | (1u << (iVersion & 3));
}

void eCShaderMaterialAdmin::CopyShaderPoolKeysFrom(eCShaderMaterialAdmin const & a_Source)
{
    // A source that never made pools has no keys to pass on, and this admin then makes its own set
    // on first use.
    if (!a_Source.m_pPools)
        return;
    // Fresh maps of the default size; the element maps stay empty, so a
    // lookup through a copied key misses and compiles into this admin's
    // own pool.
    SShaderPools * pPools = new SShaderPools;
    // The new set has a generation of its own, so what was cached for the source admin does not
    // pass as valid here.
    for (TSI32 i = 0; i < 2; ++i)
    {
        pPools->m_arrSources[i] = a_Source.m_pPools->m_arrSources[i];
        pPools->m_arrCodes[i]   = a_Source.m_pPools->m_arrCodes[i];
    }
    pPools->m_Failed = a_Source.m_pPools->m_Failed;
    m_pPools         = pPools;
}

eCShaderMaterialAdmin::eCEllementMap & eCShaderMaterialAdmin::AccessShaderPoolEllements(eEShaderPool a_enuPool)
{
    return Pools().m_arrEllements[PoolIndex(a_enuPool)];
}

eCShaderMaterialAdmin::eCKeyMap & eCShaderMaterialAdmin::AccessShaderPoolSources(eEShaderPool a_enuPool)
{
    return Pools().m_arrSources[PoolIndex(a_enuPool)];
}

eCShaderMaterialAdmin::eCKeyMap & eCShaderMaterialAdmin::AccessShaderPoolCodes(eEShaderPool a_enuPool)
{
    return Pools().m_arrCodes[PoolIndex(a_enuPool)];
}

TSU64 eCShaderMaterialAdmin::GetShaderPoolGeneration() const
{
    return Pools().m_u64Generation;
}

bool eCShaderMaterialAdmin::IsShaderPoolChanged() const
{
    // Asks the pointer directly: pools that were never made cannot have changed, and the question
    // does not create them.
    return m_pPools && m_pPools->m_bChanged;
}

void eCShaderMaterialAdmin::SetActiveShaderPool(eEShaderPool a_enuPool)
{
    m_iActivePool = PoolIndex(a_enuPool);
}

// The key of a source as written, before any preprocessing. Macros count in the order they are
// listed, so the same macros in another order give another key; such a source can still meet the
// first one through its code key.
bCPropertyID eCShaderMaterialAdmin::MakeSourceKey(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source)
{
    bCMd5 Digest;
    Digest.Create();
    AppendHead(Digest, a_Source);
    // The macro list ends at the first entry with a null name; a null list simply adds nothing.
    for (eCGfxShared::eSGfxMacro const * pMacro = a_Source.m_pMacros; pMacro && pMacro->m_pcName; ++pMacro)
    {
        AppendText(Digest, pMacro->m_pcName);
        AppendText(Digest, pMacro->m_pcDefinition);
    }
    return Finish(Digest);
}

// The key of what the preprocessor leaves. Macros take no part of their own, only through the text
// they produce, so a macro the code never uses does not split the variants.
bCPropertyID eCShaderMaterialAdmin::MakeCodeKey(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source,
                                                bCString const &                        a_strPreprocessed)
{
    bCMd5 Digest;
    Digest.Create();
    AppendHead(Digest, a_Source);
    // White space takes no part: only the code decides.
    std::vector<char> arrCode;
    arrCode.reserve(static_cast<std::size_t>(a_strPreprocessed.GetLength()));
    // "return a ;" and "return a;" followed by a line break both become "returna;" and so share
    // one key.
    for (char const * p = a_strPreprocessed.GetText(); *p; ++p)
        if (*p != ' ' && *p != '\r' && *p != '\n' && *p != '\t')
            arrCode.push_back(*p);
    if (!arrCode.empty())
        Digest.Append(arrCode.data(), static_cast<TSU32>(arrCode.size()));
    return Finish(Digest);
}

eCShaderPoolEllement *
eCShaderMaterialAdmin::CompileShaderPoolEllement(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source,
                                                 eCEllementMap &                         a_Map)
{
    // Compiles first and compares afterwards, because the element key is known only once the
    // element has been created.
    eCShaderPoolEllement * pNew = new eCShaderPoolEllement;
    if (pNew->Create(a_Source) != bEResult_Ok)
    {
        pNew->Release();
        return nullptr;
    }
    eCShaderPoolEllement * pOld = nullptr;
    if (a_Map.Lookup(pNew->GetKey(), pOld) && pOld)
    {
        // Another source already gave the same element. The new one is dropped and the one in the
        // map is returned, so pointers handed out earlier stay valid.
        pNew->Release();
        return pOld;
    }
    // The map takes over the reference from new. No further one is added for the caller, so the
    // returned pointer lasts only as long as the map keeps the element.
    a_Map.SetAt(pNew->GetKey(), pNew);
    return pNew;
}

eCShaderPoolEllement *
eCShaderMaterialAdmin::CompilePreviewShaderPoolEllement(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source)
{
    return CompileShaderPoolEllement(a_Source, Pools().m_Preview);
}

// The lookups run from cheap to expensive, and each later hit stores the key that was missing, so
// the same source is found at the first step next time.
eCShaderPoolEllement *
eCShaderMaterialAdmin::CompileShaderPoolEllement(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source,
                                                 eEShaderMaterialVersion, TSU32 a_u32Dependencies)
{
    SShaderPools &     P         = Pools();
    bCPropertyID const SourceKey = MakeSourceKey(a_Source);
    // A remembered source ends here without a preprocessor run and without raising the failure
    // count again.
    if (P.m_Failed.Contains(SourceKey))
        return nullptr;

    // By source key: no file is touched.
    for (TSI32 i = 0; i < 2; ++i)
    {
        bCPropertyID           EllementKey;
        eCShaderPoolEllement * pFound = nullptr;
        // Both lookups have to succeed: an admin that copied its keys holds source keys whose
        // elements it does not have, and these must fall through to a compile.
        if (P.m_arrSources[i].Lookup(SourceKey, EllementKey) && P.m_arrEllements[i].Lookup(EllementKey, pFound) &&
            pFound)
        {
            pFound->AddDependencies(a_u32Dependencies);
            return pFound;
        }
    }

    // By code key: one preprocessor run.
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    bCString     strCode;
    // A failed preprocessor run is counted but not remembered, so the next request for this source
    // tries again. This also covers the time before a graphics admin exists.
    if (!pGfx || pGfx->GetAccessToAssistant().PreprocessShader(a_Source, strCode) != bEResult_Ok)
    {
        ++m_iFailedCompiles;
        return nullptr;
    }
    bCPropertyID const CodeKey = MakeCodeKey(a_Source, strCode);
    for (TSI32 i = 0; i < 2; ++i)
    {
        bCPropertyID           EllementKey;
        eCShaderPoolEllement * pFound = nullptr;
        if (P.m_arrCodes[i].Lookup(CodeKey, EllementKey) && P.m_arrEllements[i].Lookup(EllementKey, pFound) && pFound)
        {
            pFound->AddDependencies(a_u32Dependencies);
            // The source key goes into the pool that holds the element, not the active one, since
            // a key is resolved only within its own pool.
            P.m_arrSources[i].SetAt(SourceKey, EllementKey);
            P.m_bChanged = true;
            return pFound;
        }
    }

    // Compiled into the active pool.
    TSI32 const            iActive   = PoolIndex(m_iActivePool);
    // May return an element the pool already had. After a load, for example, the code keys are
    // gone, so a new source with known code is compiled once more and then meets the loaded
    // element here.
    eCShaderPoolEllement * pEllement = CompileShaderPoolEllement(a_Source, P.m_arrEllements[iActive]);
    if (!pEllement)
    {
        ++m_iFailedCompiles;
        // With error handling off, a failed source is not remembered, so each request compiles it
        // again and an edited include file can take effect.
        if (m_bErrorHandling)
            P.m_Failed.SetAt(SourceKey, 1);
        return nullptr;
    }
    pEllement->AddDependencies(a_u32Dependencies);
    // The key is taken from the returned element, which may be an older shared one, so that both
    // key maps lead to an element that is really in the map.
    P.m_arrSources[iActive].SetAt(SourceKey, pEllement->GetKey());
    P.m_arrCodes[iActive].SetAt(CodeKey, pEllement->GetKey());
    P.m_bChanged = true;
    return pEllement;
}

TSI32 eCShaderMaterialAdmin::GetFailedSourceCount() const
{
    return m_pPools ? m_pPools->m_Failed.GetCount() : 0;
}

eCShaderPoolEllement * eCShaderMaterialAdmin::GetShaderPoolEllement(bCPropertyID const & a_Key, eEShaderMaterialVersion)
{
    for (eCEllementMap & Map : Pools().m_arrEllements)
    {
        eCShaderPoolEllement * pFound = nullptr;
        if (Map.Lookup(a_Key, pFound) && pFound)
            return pFound;
    }
    return nullptr;
}

void eCShaderMaterialAdmin::ReadShaderPool()
{
    // The live materials drop their compiled variants first, so the next
    // frame finds or compiles them for the new setting.
    for (eCShaderBase * pShader : m_arrShaders)
        pShader->ClearConstantTables();
    SShaderPools & P  = Pools();
    // Changed before the elements go, so that a pointer remembered under the old generation is no
    // longer taken for a current one.
    P.m_u64Generation = NextPoolGeneration();
    for (TSI32 i = 0; i < 2; ++i)
    {
        ReleaseAll(P.m_arrEllements[i]);
        P.m_arrEllements[i].SetSize(g_iPoolBuckets);
        // The keys go with the elements; a key left behind would only lead to a failed second
        // lookup.
        P.m_arrSources[i].RemoveAll();
        P.m_arrCodes[i].RemoveAll();
    }
    for (TSI32 i = 0; i < 2; ++i)
    {
        bCString strName;
        strName.Format("ShaderMaterialPool_%s.smp", g_arrPoolNames[i]);
        eCArchiveFile File;
        // A pool file that is missing or does not open is no error: that pool stays empty and
        // fills as shaders are compiled.
        if (!eCArchiveManager::GetInstance().GetFile(strName, File) || !File.IsValid())
            continue;
        if (!File.Open(bEArchiveFileAccessMode_Read, TSTrue))
            continue;
        char const * const pcVersion = GetShaderVersionName(m_iCurrentShaderVersion);
        Trace("eCShaderMaterialAdmin::ReadShaderPool - Begin load shader pool for sm: %s !", pcVersion);
        // The result is not evaluated: entries read before any damage stay usable, and the rest is
        // compiled on demand. The filter keeps out variants for other versions and qualities.
        ReadShaderPool(File, P.m_arrEllements[i], P.m_arrSources[i], true);
        File.Close();
        Trace("eCShaderMaterialAdmin::ReadShaderPool - Shader pool: %s loaded %i shaders!", g_arrPoolNames[i],
              P.m_arrEllements[i].GetCount());
    }
}

// Adds to the maps it is given and does not empty them. On a damaged result they keep what was
// read up to then, so the caller decides whether to use it.
bEResult eCShaderMaterialAdmin::ReadShaderPool(bCIStream & a_Stream, eCEllementMap & a_Ellements, eCKeyMap & a_Sources,
                                               bool a_bFilter)
{
    TSU32 u32Magic   = 0;
    TSU16 u16Version = 0;
    if (a_Stream.Read(u32Magic) != 4 || u32Magic != ms_u32PoolMagic)
        return ms_enuPoolBadMagic;
    if (a_Stream.Read(u16Version) != 2 || u16Version != ms_u16PoolVersion)
        return ms_enuPoolBadVersion;
    TSU32 u32SubSys = 0, u32Revision = 0, u32Count = 0;
    if (a_Stream.Read(u32SubSys) != 4 || a_Stream.Read(u32Revision) != 4 || a_Stream.Read(u32Count) != 4)
        return ms_enuPoolDamaged;

    // Positions are counted here, so that a one-way stream skips as well.
    TSI64       i64Position  = 18;
    // The 18 bytes are the header: 4 + 2 + 4 + 4 + 4. Counting starts at 0, and MoveTo uses these
    // numbers as absolute positions on a seekable stream, so the pool has to begin at the start of
    // the stream.
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    TSI64 const i64End       = i64Remaining >= 0 ? i64Position + i64Remaining : -1;
    // Left shrinks as the position advances. A stream that cannot tell its length reports a
    // negative remainder, and 2^40 then stands in as a limit that no 32-bit size reaches.
    auto const  Left         = [&]() { return i64End >= 0 ? i64End - i64Position : TSI64(1) << 40; };
    // The count is checked before the loop trusts it: with 80 bytes left, at most 10 entries of 8
    // bytes can follow.
    if (u32Count > ms_u32PoolEntryCap || static_cast<TSI64>(u32Count) > Left() / g_i64MinEntryBytes)
        return ms_enuPoolDamaged;

    TSU32 const       u32System = GetCurrentSystemMask();
    bool              bDamaged  = false;
    bCMemoryStream    Body;
    std::vector<TSU8> arrBody;
    for (TSU32 n = 0; n < u32Count; ++n)
    {
        TSU32 u32Dependencies = 0, u32Size = 0;
        if (a_Stream.Read(u32Dependencies) != 4 || a_Stream.Read(u32Size) != 4)
            return ms_enuPoolDamaged;
        i64Position += 8;
        // Checked before the buffer is resized, so a wrong size in the file cannot ask for more
        // memory than the stream has bytes, where its length is known.
        if (static_cast<TSI64>(u32Size) > Left())
            return ms_enuPoolDamaged;
        TSI64 const i64Next = i64Position + u32Size;
        // All bits of the mask must be present, quality and version alike. With a mask of 1032, an
        // entry tagged 1792 | 8 is loaded, while one tagged 512 | 8 is skipped because it lacks
        // 1024.
        if (a_bFilter && (u32Dependencies & u32System) != u32System)
        {
            // Another version or quality: skipped by its size.
            if (!MoveTo(a_Stream, i64Position, i64Next))
                return ms_enuPoolDamaged;
            i64Position = i64Next;
            continue;
        }
        // The body is read within its own bytes, so that it can neither
        // reach into the next entry nor leave bytes of its own behind.
        if (u32Size > g_u32MaxBodyBytes)
        {
            // An oversized body costs only its own entry: the result becomes damaged, but the
            // entries behind it are still read.
            bDamaged = true;
            if (!MoveTo(a_Stream, i64Position, i64Next))
                return ms_enuPoolDamaged;
            i64Position = i64Next;
            continue;
        }
        arrBody.resize(u32Size);
        TSU32 const u32Got = u32Size ? a_Stream.Read(arrBody.data(), u32Size) : 0;
        i64Position += u32Got;
        if (u32Got != u32Size)
            return ms_enuPoolDamaged;
        // The stream is reused for every entry, so the contents and the failed state of the
        // previous body both have to go, or one bad element would fail all that follow.
        Body.Clear();
        Body.ClearFailed();
        if (u32Size)
            Body.Write(arrBody.data(), u32Size);
        Body.Seek(0, bEStreamSeekMode_Begin);

        eCShaderPoolEllement * pEllement = new eCShaderPoolEllement;
        bEResult const         enuRead   = pEllement->Read(Body);
        // Bytes left over count as a failure too: an element that read less than its stored size
        // was not understood correctly.
        if (enuRead != bEResult_Ok || Body.IsFailed() || Body.GetRemainingSize() != 0)
        {
            // A stale element is compiled again; any other failure is damage.
            bDamaged = true;
            pEllement->Release();
            continue;
        }
        pEllement->SetDependencies(u32Dependencies);
        // The first element with a key wins, whether it came from this file or was in the map
        // before; a later one is released.
        if (a_Ellements.Contains(pEllement->GetKey()))
        {
            pEllement->Release();
            continue;
        }
        a_Ellements.SetAt(pEllement->GetKey(), pEllement);
    }

    TSU32 u32Pairs = 0;
    if (a_Stream.Read(u32Pairs) != 4)
        return ms_enuPoolDamaged;
    i64Position += 4;
    // Up to 16 source keys are allowed for each possible entry, 1048576 in all, and 40 bytes must
    // remain for each pair.
    if (u32Pairs > ms_u32PoolEntryCap * 16u || static_cast<TSI64>(u32Pairs) > Left() / g_i64MinPairBytes)
        return ms_enuPoolDamaged;
    for (TSU32 m = 0; m < u32Pairs; ++m)
    {
        bCPropertyID SourceKey, EllementKey;
        SourceKey.Read(a_Stream);
        EllementKey.Read(a_Stream);
        if (a_Stream.IsFailed())
            return ms_enuPoolDamaged;
        // Pairs whose element was filtered out or unreadable are dropped, so a loaded source key
        // always leads to an element in the map.
        if (a_Ellements.Contains(EllementKey))
            a_Sources.SetAt(SourceKey, EllementKey);
    }
    return bDamaged ? ms_enuPoolDamaged : bEResult_Ok;
}

bEResult eCShaderMaterialAdmin::WriteShaderPool(bCOStream & a_Stream, eCEllementMap & a_Ellements, eCKeyMap & a_Sources)
{
    // The size of an element is known only after it is written, so the writer has to go back and
    // fill it in; a one-way stream is refused before anything is written.
    bCIOStream * pSeek = a_Stream.AsSeekable();
    if (!pSeek)
        return bEResult_False;
    // Both stay 0 without a graphics admin or a context description. The reader accepts any value
    // in these two fields.
    TSU32 u32SubSys = 0, u32Revision = 0;
    if (eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance())
    {
        eCGfxShared::eSGfxContextDesc Context = {};
        if (pGfx->GetAccessToContext().GetContextDescription(Context) == bEResult_Ok)
        {
            u32SubSys   = Context.m_AdapterDesc.m_u32SubSysID;
            u32Revision = Context.m_AdapterDesc.m_u32Revision;
        }
    }
    bool bOk = a_Stream.Write(ms_u32PoolMagic) == 4 && a_Stream.Write(ms_u16PoolVersion) == 2 &&
               a_Stream.Write(u32SubSys) == 4 && a_Stream.Write(u32Revision) == 4 &&
               a_Stream.Write(static_cast<TSU32>(a_Ellements.GetCount())) == 4;
    for (auto & Node : a_Ellements)
    {
        eCShaderPoolEllement * pEllement = Node.GetValue();
        if (!bOk || !pEllement)
            break;
        bOk                   = a_Stream.Write(pEllement->GetDependencies()) == 4;
        // Remembers where the size field begins. A zero holds its place, the body follows, and the
        // real size is then written over it. With the field at 100 and the body ending at 404, the
        // size is 404 - 100 - 4 = 300.
        TSI64 const i64SizeAt = pSeek->GetPosition();
        bOk                   = bOk && a_Stream.Write(TSU32(0)) == 4 && pEllement->Write(a_Stream) == bEResult_Ok;
        TSI64 const i64End    = pSeek->GetPosition();
        bOk                   = bOk && pSeek->Seek(i64SizeAt, bEStreamSeekMode_Begin) &&
              a_Stream.Write(static_cast<TSU32>(i64End - i64SizeAt - 4)) == 4 &&
              pSeek->Seek(i64End, bEStreamSeekMode_Begin);
    }
    bOk = bOk && a_Stream.Write(static_cast<TSU32>(a_Sources.GetCount())) == 4;
    for (auto & Node : a_Sources)
    {
        if (!bOk)
            break;
        Node.GetKey().Write(a_Stream);
        Node.GetValue().Write(a_Stream);
    }
    return bOk ? bEResult_Ok : bEResult_False;
}

bEResult eCShaderMaterialAdmin::SaveShaderPool()
{
    SShaderPools & P       = Pools();
    TSI32 const    iActive = PoolIndex(m_iActivePool);
    // The pool is built completely in memory first, so a failure while writing it leaves the file
    // on disk untouched.
    bCMemoryStream Stream;
    if (WriteShaderPool(Stream, P.m_arrEllements[iActive], P.m_arrSources[iActive]) != bEResult_Ok)
        return bEResult_False;
    bCString strPath;
    // The file name must stay the one ReadShaderPool asks the archive manager for, or a saved pool
    // is not found again.
    strPath.Format("Data/Compiled/Materials/ShaderMaterialPool_%s.smp", g_arrPoolNames[iActive]);
    TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
    Stream.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Stream.GetBuffer(u32Size);
    if (!pBytes || !eCArchiveManager::GetInstance().SaveChangedFile(strPath, pBytes, u32Size))
        return bEResult_False;
    // Cleared only after the file was accepted, so a failed save leaves the pool marked as
    // changed.
    P.m_bChanged = false;
    return bEResult_Ok;
}

// Lets go of the device shaders only. The elements and their keys stay in the pool, so
// RestoreShaderPool can bring the shaders back without a lookup or a new generation.
void eCShaderMaterialAdmin::ResetShaderPool(eEShaderPool a_enuPool)
{
    if (!m_pPools)
        return;
    for (auto & Node : m_pPools->m_arrEllements[PoolIndex(a_enuPool)])
        if (Node.GetValue())
            Node.GetValue()->DestroyDeviceShader();
}

void eCShaderMaterialAdmin::RestoreShaderPool(eEShaderPool a_enuPool)
{
    // Pools that were never made hold nothing to restore, and they are not created for this.
    if (!m_pPools)
        return;
    for (auto & Node : m_pPools->m_arrEllements[PoolIndex(a_enuPool)])
        if (Node.GetValue())
            Node.GetValue()->RestoreDeviceShader();
}

#include "game/focus/ts_focussystem2.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/session/ts_session.h"

namespace
{
    // The score as an unsigned number of the same order (negative zero as
    // zero, which it equals).
    TSU32 ScoreOrder(TSF32 a_fScore)
    {
        TSU32 u32Bits = 0;
        std::memcpy(&u32Bits, &a_fScore, sizeof(u32Bits));
        if (u32Bits == 0x80000000u)
            u32Bits = 0;
        return (u32Bits & 0x80000000u) ? ~u32Bits : (u32Bits | 0x80000000u);
    }
} // namespace

gCFocusSystem2::gCFocusSystem2() = default;

gCFocusSystem2::~gCFocusSystem2()
{
    Clear();
}

bool gCFocusSystem2::LoadLibrary()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_focus";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = c_pcFocusRawPath;
    Config.m_arrRawExts.Add(gCFocusCollector2::GetClassRawExt());
    Config.m_arrRawExts.Add(gCFocusIndicator2::GetClassRawExt());
    Config.m_arrRawExts.Add(gCFocusMode2::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    bool const bLoaded = Archive.Load();
    m_Collectors.ReadFromArchive(Archive);
    m_Indicators.ReadFromArchive(Archive);
    m_Modes.ReadFromArchive(Archive);
    return bLoaded;
}

void gCFocusSystem2::Clear()
{
    // The current mode's indicators let go of what they hold while they are
    // still loaded: cleared first, they would no longer be reached.
    m_Modes.ResetCurrentMode();
    m_Collectors.Clear();
    m_Indicators.Clear();
    m_Modes.Clear();
}

gSFocusContext gCFocusSystem2::MakeContext(bCMatrix const * a_pMatrix)
{
    gSFocusContext        Context;
    gCCameraAdmin const * pCameraAdmin = gCCameraAdmin::GetInstance();
    Context.Camera                     = pCameraAdmin ? pCameraAdmin->GetCamera() : nullptr;
    gCSession const * pSession         = gCSession::GetInstance();
    Context.Player                     = pSession ? pSession->GetPlayer() : nullptr;
    if (a_pMatrix)
        Context.Matrix = *a_pMatrix;
    else
        Context.Matrix.SetIdentity();
    return Context;
}

void gCFocusSystem2::UpdateFocus(bCMatrix const * a_pMatrix)
{
    UpdateFocus(MakeContext(a_pMatrix));
}

void gCFocusSystem2::UpdateTarget()
{
    UpdateTarget(MakeContext(nullptr));
}

void gCFocusSystem2::UpdateFocus(gSFocusContext const & a_Context)
{
    m_iFocusIndex = 0;
    m_arrFocusCandidates.SetCount(0);
    m_Modes.CollectFocus(a_Context, m_arrFocusCandidates);
    if (m_arrFocusCandidates.IsEmpty())
        return;
    // Higher scores first; of equal scores the entity of the lower ID, so
    // that a tie names the same entity in every run (an order by address
    // would change with the allocator's and make saves and replays differ).
    // A candidate whose entity is gone goes after the others of its score.
    // The sort orders plain keys, the score's order above the candidate's
    // index, and the candidates then move into place in one pass.
    TSI32 const iCount = m_arrFocusCandidates.GetCount();
    m_arrSortKeys.SetCount(iCount);
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrSortKeys[i] = static_cast<TSU64>(~ScoreOrder(m_arrFocusCandidates[i].Score)) << 32 | static_cast<TSU32>(i);
    std::sort(m_arrSortKeys.begin(), m_arrSortKeys.end());
    // Only runs of equal scores need their entities, resolved once each.
    auto const IsBefore = [](gSFocusTieKey const & a_Left, gSFocusTieKey const & a_Right)
    {
        if (!a_Left.Entity || !a_Right.Entity)
            return a_Left.Entity && !a_Right.Entity;
        return std::memcmp(a_Left.Entity->GetID().GetCore().m_arrBytes, a_Right.Entity->GetID().GetCore().m_arrBytes,
                           sizeof(bCPropertyID::bSCore::m_arrBytes)) < 0;
    };
    for (TSI32 iBegin = 0; iBegin < iCount;)
    {
        TSU64 const u64Score = m_arrSortKeys[iBegin] >> 32;
        TSI32       iEnd     = iBegin + 1;
        while (iEnd < iCount && m_arrSortKeys[iEnd] >> 32 == u64Score)
            ++iEnd;
        if (iEnd - iBegin > 1)
        {
            m_arrTieKeys.SetCount(iEnd - iBegin);
            for (TSI32 i = iBegin; i < iEnd; ++i)
            {
                TSI32 const iIndex       = static_cast<TSI32>(m_arrSortKeys[i] & 0xFFFFFFFFu);
                m_arrTieKeys[i - iBegin] = {m_arrFocusCandidates[iIndex].Entity.GetEntity(), iIndex};
            }
            std::sort(m_arrTieKeys.begin(), m_arrTieKeys.end(), IsBefore);
            for (TSI32 i = iBegin; i < iEnd; ++i)
                m_arrSortKeys[i] = u64Score << 32 | static_cast<TSU32>(m_arrTieKeys[i - iBegin].Index);
        }
        iBegin = iEnd;
    }
    // Position i takes the candidate at the key's index: each cycle of that
    // permutation is walked once, its candidates exchanged along it (an
    // exchange of references registers and lets go nothing), and each
    // position done is marked as its own index.
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSI32 iAt = i;
        for (;;)
        {
            TSI32 const iFrom  = static_cast<TSI32>(m_arrSortKeys[iAt] & 0xFFFFFFFFu);
            m_arrSortKeys[iAt] = static_cast<TSU32>(iAt);
            if (iFrom == i)
                break;
            gSFocusCandidate & At   = m_arrFocusCandidates[iAt];
            gSFocusCandidate & From = m_arrFocusCandidates[iFrom];
            At.Entity.Swap(From.Entity);
            std::swap(At.Score, From.Score);
            iAt = iFrom;
        }
    }
}

void gCFocusSystem2::UpdateTarget(gSFocusContext const & a_Context)
{
    m_iTargetIndex = 0;
    m_arrTargetCandidates.SetCount(0);
    m_Modes.CollectTargets(a_Context, m_arrTargetCandidates);
    if (m_arrTargetCandidates.IsEmpty())
        return;
    std::sort(m_arrTargetCandidates.begin(), m_arrTargetCandidates.end(),
              [](gSTargetCandidate const & a_Left, gSTargetCandidate const & a_Right)
              { return a_Left.Score > a_Right.Score; });
}

eCEntity * gCFocusSystem2::GetFocusEntity() const
{
    if (static_cast<TSU32>(m_iFocusIndex) >= static_cast<TSU32>(m_arrFocusCandidates.GetCount()))
        return nullptr;
    return m_arrFocusCandidates[m_iFocusIndex].Entity.GetEntity();
}

void gCFocusSystem2::SetFocusEntity(eCEntity * a_pEntity)
{
    m_arrFocusCandidates.RemoveAll();
    m_iFocusIndex = 0;
    if (!a_pEntity)
        return;
    gSFocusCandidate & Candidate = m_arrFocusCandidates.AddNew();
    Candidate.Entity.SetEntity(a_pEntity);
    Candidate.Score = 0.0f;
}

bool gCFocusSystem2::GetTargetPoint(bCVector & a_vecPoint) const
{
    if (static_cast<TSU32>(m_iTargetIndex) < static_cast<TSU32>(m_arrTargetCandidates.GetCount()))
    {
        gSTargetCandidate const & Candidate = m_arrTargetCandidates[m_iTargetIndex];
        a_vecPoint                          = Candidate.Position;
        return Candidate.Score > 0.0f;
    }
    gCSession const *        pSession = gCSession::GetInstance();
    eCEntity *               pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    eCGeometryEntity const * pGeom    = pPlayer ? pPlayer->QueryGeometryEntity() : nullptr;
    a_vecPoint                        = pGeom ? pGeom->GetWorldMatrix().GetTranslation() : bCVector(0.0f);
    return false;
}

gSFocusCandidate gCFocusSystem2::GetCurrentFocusCandidate() const
{
    if (static_cast<TSU32>(m_iFocusIndex) < static_cast<TSU32>(m_arrFocusCandidates.GetCount()))
        return m_arrFocusCandidates[m_iFocusIndex];
    return gSFocusCandidate();
}

gSTargetCandidate gCFocusSystem2::GetCurrentTargetCandidate() const
{
    if (static_cast<TSU32>(m_iTargetIndex) < static_cast<TSU32>(m_arrTargetCandidates.GetCount()) &&
        m_arrTargetCandidates[m_iTargetIndex].IsValid())
        return m_arrTargetCandidates[m_iTargetIndex];
    gSTargetCandidate Default;
    Default.Position = bCVector(0.0f);
    Default.Normal   = bCVector::GetUp();
    Default.Score    = 0.0f;
    return Default;
}

void gCFocusSystem2::OnFileChanged(TSI32 a_iSpecIndex, bCString const & a_strTitle)
{
    switch (a_iSpecIndex)
    {
    case 0:
        m_Modes.OnFileChanged(a_strTitle);
        break;
    case 1:
        m_Collectors.OnFileChanged(a_strTitle);
        break;
    case 2:
        m_Indicators.OnFileChanged(a_strTitle);
        break;
    default:
        break;
    }
}

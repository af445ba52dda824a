#include "game/focus/ts_focussystem2.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/session/ts_session.h"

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
    TSI32 const iCount = m_arrFocusCandidates.GetCount();
    m_arrSortKeys.SetCount(iCount);
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrSortKeys[i] = {m_arrFocusCandidates[i].Score, nullptr, i};
    std::sort(m_arrSortKeys.begin(), m_arrSortKeys.end(),
              [](gSFocusSortKey const & a_Left, gSFocusSortKey const & a_Right)
              { return a_Left.Score > a_Right.Score; });
    // Only runs of equal scores need their entities, resolved once each.
    auto const IsBefore = [](eCEntity const * a_pLeft, eCEntity const * a_pRight)
    {
        if (!a_pLeft || !a_pRight)
            return a_pLeft && !a_pRight;
        return std::memcmp(a_pLeft->GetID().GetCore().m_arrBytes, a_pRight->GetID().GetCore().m_arrBytes,
                           sizeof(bCPropertyID::bSCore::m_arrBytes)) < 0;
    };
    for (TSI32 iBegin = 0; iBegin < iCount;)
    {
        TSI32 iEnd = iBegin + 1;
        while (iEnd < iCount && m_arrSortKeys[iEnd].Score == m_arrSortKeys[iBegin].Score)
            ++iEnd;
        if (iEnd - iBegin > 1)
        {
            for (TSI32 i = iBegin; i < iEnd; ++i)
                m_arrSortKeys[i].Entity = m_arrFocusCandidates[m_arrSortKeys[i].Index].Entity.GetEntity();
            std::sort(m_arrSortKeys.begin() + iBegin, m_arrSortKeys.begin() + iEnd,
                      [&IsBefore](gSFocusSortKey const & a_Left, gSFocusSortKey const & a_Right)
                      { return IsBefore(a_Left.Entity, a_Right.Entity); });
        }
        iBegin = iEnd;
    }
    m_arrSorted.SetCount(iCount);
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrSorted[i] = std::move(m_arrFocusCandidates[m_arrSortKeys[i].Index]);
    // Back into the list's own storage, which it keeps.
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrFocusCandidates[i] = std::move(m_arrSorted[i]);
    m_arrSorted.SetCount(0);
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

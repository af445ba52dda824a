#include "game/focus/ts_focussystem2.h"

#include <algorithm>
#include <functional>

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
    m_iFocusIndex = 0;
    m_arrFocusCandidates.SetCount(0);
    gSFocusContext const Context = MakeContext(a_pMatrix);
    m_Modes.CollectFocus(Context, m_arrFocusCandidates);
    if (m_arrFocusCandidates.IsEmpty())
        return;
    // Higher scores first; of equal scores the entity at the higher address.
    std::greater<eCEntity const *> const IsHigher;
    std::sort(m_arrFocusCandidates.begin(), m_arrFocusCandidates.end(),
              [&IsHigher](gSFocusCandidate const & a_Left, gSFocusCandidate const & a_Right)
              {
                  if (a_Left.Score != a_Right.Score)
                      return a_Left.Score > a_Right.Score;
                  return IsHigher(a_Left.Entity.GetEntity(), a_Right.Entity.GetEntity());
              });
}

void gCFocusSystem2::UpdateTarget()
{
    m_iTargetIndex = 0;
    m_arrTargetCandidates.SetCount(0);
    gSFocusContext const Context = MakeContext(nullptr);
    m_Modes.CollectTargets(Context, m_arrTargetCandidates);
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

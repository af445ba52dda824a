/*
 * Turns the camera's view into a single target point by casting one ray through the physics scene.
 * PostInitializeProperties sets the jitter defaults; each CollectTargets call then builds the
 * direction, may bend it by the jitter offset, traces it and rewrites the caller's list. The
 * traced direction and the camera's own Z axis are kept apart: the first decides what is hit, the
 * second where the final point lies from there.
 */
#include "game/focus/ts_focuslookatcollector2.h"

#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusLookAtCollector2, gCFocusCollector2)
{
    TS_PROPERTY_MEMBER(gCFocusLookAtCollector2, m_bJitterEnabled, "JitterEnabled", "Jitter", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCFocusLookAtCollector2, m_fJitterStrength, "JitterStrength", "Jitter", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusLookAtCollector2, m_fJitterRadiusX, "JitterRadiusX", "Jitter", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCFocusLookAtCollector2, m_fJitterRadiusY, "JitterRadiusY", "Jitter", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCFocusLookAtCollector2, m_iJitterSmoothness, "JitterSmoothness", "Jitter", "",
                       bEPropertyType_Default, 0);
}

gCFocusLookAtCollector2::gCFocusLookAtCollector2() = default;

gCFocusLookAtCollector2::~gCFocusLookAtCollector2() = default;

bEResult gCFocusLookAtCollector2::PostInitializeProperties()
{
    m_bJitterEnabled    = false;
    m_fJitterStrength   = 0.00001f;
    m_fJitterRadiusX    = 1.0f;
    m_fJitterRadiusY    = 1.0f;
    m_iJitterSmoothness = 0;
    // The offset is not registered as a property above, so it is zeroed here. With a smoothness
    // above 0 it stays zero until a call with smoothness 0 or less replaces it.
    m_vecJitterOffset   = bCVector(0.0f);
    return gCFocusCollector2::PostInitializeProperties();
}

void gCFocusLookAtCollector2::CollectTargets(gSFocusContext const &          a_Context,
                                             bTObjArray<gSTargetCandidate> & a_arrCandidates)
{
    eCGeometryEntity * pPlayer = a_Context.Player ? a_Context.Player->QueryGeometryEntity() : nullptr;
    eCGeometryEntity * pCamera = a_Context.Camera ? a_Context.Camera->QueryGeometryEntity() : nullptr;
    if (!pPlayer || !pCamera)
    {
        a_arrCandidates.SetCount(0);
        return;
    }
    bCMatrix const & matCamera = pCamera->GetWorldMatrix();
    bCVector const   vecOrigin = matCamera.GetTranslation();
    bCVector const   vecView   = matCamera.GetZAxis();
    bCVector         vecDir    = vecView * a_Context.Matrix;
    // One factor at zero or below turns the jitter off, and then no random number is drawn.
    if (m_bJitterEnabled && m_fJitterStrength > 0.0f && m_fJitterRadiusX > 0.0f && m_fJitterRadiusY > 0.0f)
    {
        bCMersenneTwister & Random  = bCMersenneTwister::GetInstance();
        TSF32 const         fR1     = Random.RandF();
        bCVector const      vecOffY = matCamera.GetYAxis() * (fR1 * m_fJitterStrength * m_fJitterRadiusY);
        TSF32 const         fR2     = Random.RandF();
        bCVector const      vecOffX = matCamera.GetXAxis() * (fR2 * m_fJitterStrength * m_fJitterRadiusX);
        // Both numbers are drawn before this test, so the shared generator moves on even when the
        // old offset is kept. With fR1 at 0.5, strength 0.00001 and radius 1, the Y part is
        // 0.000005.
        if (m_iJitterSmoothness <= 0)
            m_vecJitterOffset = vecOffX + vecOffY;
        vecDir += m_vecJitterOffset;
        vecDir.Normalize();
    }
    // This point stands when there is no scene or no hit. It follows vecView, so neither the
    // context's matrix nor the jitter shifts it.
    bCVector         vecPoint = vecOrigin + vecView * ms_fFarAhead;
    eCPhysicsScene * pScene   = eCPhysicsScene::GetInstance();
    if (pScene && pScene->TraceRayNearestHit(vecOrigin, vecDir, pPlayer, ms_u32TraceFlags, pPlayer,
                                             static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0)))
    {
        eCPhysicQueryReport const * pReport = pScene->GetQueryReport();
        // For a camera at the origin looking along (0, 0, 1) with an unbent ray, an impact at z
        // 500 gives a target at z 700.
        if (pReport && pReport->m_bHit)
            vecPoint = pReport->m_vecImpact + vecView * ms_fBeyondHit;
    }
    a_arrCandidates.SetCount(1);
    gSTargetCandidate & Candidate = a_arrCandidates[0];
    Candidate.Position            = vecPoint;
    Candidate.Normal              = bCVector::GetUp();
    Candidate.Score               = 1.0f;
}

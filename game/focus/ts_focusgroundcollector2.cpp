/*
 * Turns the camera's view ray into the single ground target of the frame. CollectTargets runs the
 * whole sequence: a long trace, the capsule test, the slope test with up to two short downward
 * traces, then the script. The helpers in the unnamed namespace copy each hit out of the scene's
 * query report, so the steps work on their own values while further traces run. Position, normal
 * and score gather in one local candidate, which is written to the list at the very end, after the
 * script has had its chance to change it.
 */
#include "game/focus/ts_focusgroundcollector2.h"

#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusGroundCollector2, gCFocusCollector2)
{
    TS_PROPERTY_MEMBER(gCFocusGroundCollector2, m_bTestForFreeSpace, "TestForFreeSpace", "FreeSpaceTest", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusGroundCollector2, m_fTestCapsuleRadius, "TestCapsuleRadius", "FreeSpaceTest", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusGroundCollector2, m_fTestCapsuleHeight, "TestCapsuleHeight", "FreeSpaceTest", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusGroundCollector2, m_OnRateTarget, "OnRateTarget", "Script", "", bEPropertyType_Default,
                       0);
}

namespace
{
    struct gSFocusHit
    {
        bCVector Position;
        bCVector Normal;
    };

    // The nearest hit of the ray that ignores the player; false without a
    // scene or a hit.
    bool FocusGroundTrace(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const * a_pPlayer,
                          gSFocusHit & a_Hit)
    {
        // The ray vector carries direction and length together, so the caller scales it before the
        // call. a_Hit stays untouched when the answer is false.
        eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
        if (!pScene ||
            !pScene->TraceRayNearestHit(a_vecOrigin, a_vecRay, a_pPlayer, gCFocusGroundCollector2::ms_u32TraceFlags,
                                        nullptr, static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0)))
            return false;
        eCPhysicQueryReport const * pReport = pScene->GetQueryReport();
        if (!pReport || !pReport->m_bHit)
            return false;
        a_Hit.Position = pReport->m_vecImpact;
        // The trace asks for the face normal (0x20), which the scene's
        // closest-hit trace writes as the face normal, not the normal.
        a_Hit.Normal = pReport->m_vecFaceNormal;
        return true;
    }

    // The angle is measured from straight up: a level floor gives 0 degrees, a vertical wall 90.
    // Exactly 49 still counts as walkable.
    bool FocusWalkable(bCVector const & a_vecNormal)
    {
        return a_vecNormal.GetAngleUnitDeg(bCVector::GetUp()) <= gCFocusGroundCollector2::ms_fWalkableDeg;
    }
} // namespace

gCFocusGroundCollector2::gCFocusGroundCollector2() = default;

gCFocusGroundCollector2::~gCFocusGroundCollector2() = default;

bEResult gCFocusGroundCollector2::PostInitializeProperties()
{
    // These repeat the member initialisers of the header, so a changed default has to be changed
    // in both places.
    m_bTestForFreeSpace  = true;
    m_fTestCapsuleRadius = 50.0f;
    m_fTestCapsuleHeight = 100.0f;
    m_OnRateTarget       = bCString();
    return gCFocusCollector2::PostInitializeProperties();
}

bool gCFocusGroundCollector2::TestFreeSpace(bCVector const & a_vecPoint) const
{
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    // Without a physics scene nothing can be found in the way, so the space counts as free.
    if (!pScene)
        return true;
    // The lowest 65 cm are left out of the test, so low obstacles do not block the point. The
    // default height of 100 leaves 35.
    TSF32 fHeight = m_fTestCapsuleHeight - ms_fStepDown;
    // Heights of 65 or less end at 0 here, and so does NaN, because the comparison is negated.
    if (!(fHeight > 0.0f))
        fHeight = 0.0f;
    bCCapsule Capsule;
    Capsule.SetHeight(fHeight);
    Capsule.SetRadius(m_fTestCapsuleRadius);
    bCMatrix3 matUpright;
    matUpright.SetIdentity();
    Capsule.SetOrientation(matUpright);
    // With the defaults the centre lies 65 + 17.5 + 50 + 1 = 133.5 above the point. If the height
    // measures the part between the round ends, the capsule starts 66 above the ground; the extra
    // 1 keeps it clear of the step height.
    Capsule.SetCenter(a_vecPoint + bCVector(0.0f, ms_fStepDown + fHeight * 0.5f + m_fTestCapsuleRadius + 1.0f, 0.0f));
    return !pScene->CollectEntitiesInCapsule(Capsule, TSFalse, nullptr, nullptr, ms_u32FreeSpaceShapes, TSTrue,
                                             static_cast<eEPropertySetType>(0), 0);
}

void gCFocusGroundCollector2::CollectTargets(gSFocusContext const &          a_Context,
                                             bTObjArray<gSTargetCandidate> & a_arrCandidates)
{
    eCGeometryEntity * pPlayer = a_Context.Player ? a_Context.Player->QueryGeometryEntity() : nullptr;
    eCGeometryEntity * pCamera = a_Context.Camera ? a_Context.Camera->QueryGeometryEntity() : nullptr;
    gSTargetCandidate  Candidate;
    Candidate.Position = pPlayer ? pPlayer->GetWorldMatrix().GetTranslation() : bCVector(0.0f);
    Candidate.Normal   = bCVector::GetUp();
    Candidate.Score    = 0.0f;
    gSFocusHit First;
    if (pPlayer && pCamera &&
        FocusGroundTrace(pCamera->GetWorldMatrix().GetTranslation(),
                         pCamera->GetWorldMatrix().GetZAxis() * ms_fRayLength, pPlayer, First))
    {
        // Taken over before the point is known to be valid: a rejected hit still reports its place
        // and normal, with score 0.
        Candidate.Normal   = First.Normal;
        Candidate.Position = First.Position;
        bool bValid        = false;
        // Only the point hit by the camera ray is tested for space; ground found further down is
        // not tested again.
        if (!m_bTestForFreeSpace || TestFreeSpace(Candidate.Position))
        {
            if (FocusWalkable(Candidate.Normal))
                bValid = true;
            else
            {
                // Walkable ground just below, in front of the steep surface.
                bCVector const vecDown = bCVector::GetUp() * -ms_fStepDown;
                // Starts at the first hit so that the second search has an origin even when the
                // first one finds nothing.
                gSFocusHit     Last{First.Position, bCVector::GetUp()};
                gSFocusHit     Below;
                bool bHit = FocusGroundTrace(First.Position + First.Normal * ms_fFirstStepOut, vecDown, pPlayer, Below);
                if (bHit)
                    Last = Below;
                if (!bHit || !FocusWalkable(Last.Normal))
                {
                    Last.Normal = bCVector::GetUp();
                    // Continues from the steep ground the first search hit, or from the camera's
                    // hit if it missed. On a vertical wall hit at height 100, the first search
                    // covers 100 to 35 at 5 cm out; if it meets a steep face at 60, this one
                    // covers 60 to -5 at 25 cm out.
                    bHit = FocusGroundTrace(Last.Position + First.Normal * ms_fSecondStepOut, vecDown, pPlayer, Below);
                    if (bHit)
                        Last = Below;
                }
                if (bHit && FocusWalkable(Last.Normal))
                {
                    bValid           = true;
                    // Only the normal comes from the lower ground; the position stays where the
                    // camera ray hit.
                    Candidate.Normal = Last.Normal;
                }
            }
        }
        if (bValid)
        {
            // Set before the script runs, so the script sees the score and its own value is the
            // one that lasts.
            Candidate.Score = 1.0f;
            if (m_OnRateTarget.IsValid())
                m_OnRateTarget.CallScript(a_Context.Player, nullptr, reinterpret_cast<std::intptr_t>(&Candidate));
        }
    }
    a_arrCandidates.SetCount(1);
    a_arrCandidates[0] = Candidate;
}

/*
 * Advances a camera state by one step: it flies a free camera from input flags or hands the state
 * to its camera type, then clears the one-shot requests and lets the clocks run. The frame record
 * holds pose, lens, clocks and pushes and writes them to the main camera; the target record turns
 * distance and angles into a position and a look-at point. A probe sweeps boxes around the camera
 * and feeds smoothed pushes, which persist in the frame record between calls. Main camera, target
 * entity and frame time come from engine singletons, not from the state.
 */
#include "game/camera/ts_camerastate.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/movement/ts_charactermovement_ps.h"

namespace
{
    TSF32 const s_fNoDistanceLimit  = -1.0f;
    TSF32 const s_fResetFieldOfView = 120.0f;
    // The jump clocks count seconds and go back to zero on a jump, so a start at 1000 reads as a
    // jump long past.
    TSF32 const s_fClockAtRest      = 1000.0f;

    bCMatrix RotationAxisY(TSF32 a_fDegrees)
    {
        bCMatrix matResult;
        matResult.SetToRotationAxisY(a_fDegrees * g_fDegToRad);
        return matResult;
    }

    bCMatrix RotationAxisX(TSF32 a_fDegrees)
    {
        bCMatrix matResult;
        matResult.SetToRotationAxisX(a_fDegrees * g_fDegToRad);
        return matResult;
    }

    TSF32 CameraStateFrameTime()
    {
        return eCTimer::GetInstance().GetFrameTimeInSeconds();
    }

    eCCameraBase * CameraStateMainCamera()
    {
        eCApplication * const pApplication = eCApplication::GetInstance();
        return pApplication ? pApplication->GetMainCamera() : nullptr;
    }

    // The camera recomputes its view matrix (it has a graphics camera and
    // the graphics admin runs); otherwise its view matrix stands still.
    bool ComputesItsView(eCCameraBase const & a_Camera)
    {
        return a_Camera.GetGfxCamera() && eCGfxAdmin::GetInstance();
    }

    // The camera admin's dialogue or fixed camera is running: the probes of
    // the player's camera stay out of the way.
    bool DirectedCameraActive()
    {
        gCCameraAdmin const * const pAdmin = gCCameraAdmin::GetInstance();
        return pAdmin && (pAdmin->IsDialogCameraActive() || pAdmin->IsFixCameraActive());
    }

    // The target comes from the camera admin, not from a gSCameraState, so sweeps made for
    // different states ignore the same entity. Null when there is no admin or no target.
    eCGeometryEntity const * CameraTargetGeometry()
    {
        gCCameraAdmin const * const pAdmin  = gCCameraAdmin::GetInstance();
        eCEntity const * const      pTarget = pAdmin ? pAdmin->GetTarget() : nullptr;
        return pTarget ? const_cast<eCEntity *>(pTarget)->QueryGeometryEntity() : nullptr;
    }

    gCCharacterMovement_PS * CameraTargetMovement()
    {
        gCCameraAdmin const * const pAdmin  = gCCameraAdmin::GetInstance();
        eCEntity const * const      pTarget = pAdmin ? pAdmin->GetTarget() : nullptr;
        if (!pTarget)
            return nullptr;
        eCEntityPropertySet * const pSet =
            const_cast<eCEntity *>(pTarget)->GetPropertySet(eEPropertySetType_CharacterMovement);
        // The set is fetched by its property-set type, so its class is checked before the
        // downcast; a set of another class yields null.
        return pSet && pSet->IsKindOf(&gCCharacterMovement_PS::GetThisType())
                   ? static_cast<gCCharacterMovement_PS *>(pSet)
                   : nullptr;
    }

    // The main camera takes the record's field of view (degrees) and focal
    // range and recomputes its projection.
    void ApplyLens(eCCameraBase & a_Camera, gSCameraFrameData const & a_Frame)
    {
        a_Camera.SetFieldOfView(a_Frame.FieldOfView * g_fDegToRad);
        a_Camera.SetFocalRange(a_Frame.CurrentFocalRange);
        a_Camera.UpdateProjection(TSTrue);
    }
} // namespace

// gSCameraFrameData

gSCameraFrameData::gSCameraFrameData()
{
    // A new record needs the full reset, because Reset alone would leave LastPose, LookAt and
    // TargetOffset unset.
    ResetAll();
}

gSCameraFrameData::gSCameraFrameData(gSCameraFrameData const & a_Source) = default;

gSCameraFrameData::~gSCameraFrameData() = default;

gSCameraFrameData & gSCameraFrameData::operator=(gSCameraFrameData const & a_Source) = default;

// gSCameraState::Reset goes through here, so LastPose, LookAt and TargetOffset survive a state
// reset.
void gSCameraFrameData::Reset()
{
    Pose.SetIdentity();
    MoveVelocity         = bCVector(0.0f, 0.0f, 0.0f);
    MoveAcceleration     = bCVector(0.0f, 0.0f, 0.0f);
    WantedPosition       = bCVector(0.0f, 0.0f, 0.0f);
    WantedLookAt         = bCVector(0.0f, 0.0f, 0.0f);
    CurrentFocalRange    = bCVector(0.0f, 0.0f, 0.0f);
    FocalRangeSpeed      = bCVector(0.0f, 0.0f, 0.0f);
    RotationSpeed        = 0.0f;
    RotationAcceleration = 0.0f;
    FieldOfViewSpeed     = 0.0f;
    WarmUpClock          = 0.0f;
    FieldOfView          = s_fResetFieldOfView;
    JumpClock            = s_fClockAtRest;
    JumpLookClock        = s_fClockAtRest;
    std::fill(std::begin(CollisionPush), std::end(CollisionPush), 0.0f);
}

void gSCameraFrameData::ResetAll()
{
    Reset();
    LastPose.SetIdentity();
    LookAt       = bCVector(0.0f, 0.0f, 0.0f);
    TargetOffset = bCVector(0.0f, 0.0f, 0.0f);
}

// Places the camera and stores the resulting world pose in Pose. When the camera computes its own
// view the order matters: position and look-at go in first, UpdateViewport follows, and only then
// is the view matrix read back. The answer is TSTrue on every path, and LookAt is stored even
// without a main camera.
TSBool gSCameraFrameData::ApplyToMainCamera(bCVector const & a_vecPosition, bCVector const & a_vecLookAt)
{
    LookAt                       = a_vecLookAt;
    eCCameraBase * const pCamera = CameraStateMainCamera();
    if (!pCamera || !ComputesItsView(*pCamera))
    {
        // Without a main camera that computes its view (a headless tool or
        // test) the pose is the look-at frame itself, upright.
        if (pCamera)
        {
            pCamera->SetPosition(a_vecPosition);
            pCamera->LookAt(a_vecLookAt);
        }
        bCVector const vecView = a_vecLookAt - a_vecPosition;
        // A view of zero length has no direction to normalize, so the previous rotation stays and
        // only the translation changes.
        if (vecView.GetSquareMagnitude() > 0.0f)
        {
            Pose.SetIdentity();
            Pose.LookAt(vecView.GetNormalized(), bCVector(0.0f, 1.0f, 0.0f));
        }
        Pose.ModifyTranslation(a_vecPosition);
        return TSTrue;
    }
    pCamera->SetPosition(a_vecPosition);
    pCamera->LookAt(a_vecLookAt);
    pCamera->UpdateViewport(TSTrue);
    // The view matrix maps the world into camera space, so its inverse is the camera's pose in the
    // world.
    Pose = pCamera->GetViewMatrix().GetInverted();
    ApplyLens(*pCamera, *this);
    return TSTrue;
}

namespace
{
    // One oriented-box sweep of the near-plane probe: against the static
    // shapes (group 1), ignoring the camera target, with the query's ignore
    // list and filter cleared first. The answer is the hit's fraction of
    // the motion and its normal.
    bool SweepProbe(eCPhysicsScene & a_Scene, bCOrientedBox const & a_Box, bCVector const & a_vecMotion,
                    TSF32 & a_fFraction, bCVector & a_vecNormal)
    {
        bTPtrArray<eCGeometryEntity *> arrNone;
        a_Scene.SetQueryIgnoreEntities(arrNone);
        a_Scene.SetQueryFilterCallback(nullptr);
        bTValArray<eEShapeGroup> arrGroups;
        arrGroups.Add(eEShapeGroup_Static);
        if (!a_Scene.SweepTestOBB(a_Box, a_vecMotion, CameraTargetGeometry(), &arrGroups, nullptr))
            return false;
        eCPhysicQueryReport const * const pReport = a_Scene.GetQueryReport();
        TSF32 const                       fLength = a_vecMotion.GetMagnitude();
        // The report holds a distance, so dividing by the motion's length gives the fraction: 15
        // cm into a 75 cm sweep is 0.2. A motion of zero length would divide by zero and counts as
        // no hit. On a false answer both outputs keep their old values.
        if (!pReport || !(fLength > 0.0f))
            return false;
        a_fFraction = pReport->m_fDistance / fLength;
        a_vecNormal = pReport->m_vecFaceNormal;
        return true;
    }

    bool AnyEntityIn(eCPhysicsScene & a_Scene, bCOrientedBox const & a_Box, eCGeometryEntity const * a_pIgnore)
    {
        return a_Scene.CollectEntitiesInOBB(a_Box, TSFalse, a_pIgnore, nullptr, 3, TSTrue,
                                            static_cast<eEPropertySetType>(0), 0);
    }

    bCOrientedBox OrientedBox(bCVector const & a_vecMin, bCVector const & a_vecMax, bCMatrix3 const & a_matBasis,
                              bCVector const & a_vecAt)
    {
        bCOrientedBox Box(bCBox(a_vecMin, a_vecMax), a_matBasis);
        // The corners need not be centred on zero: a_vecAt is added to the centre the box already
        // has.
        Box.SetCenter(Box.GetCenter() + a_vecAt);
        return Box;
    }
} // namespace

// Works in three stages: a box test finds out whether anything is near, sweeps turn nearby
// surfaces into a wanted push share per side, and g_SmoothCollisionPush moves the stored pushes
// towards those shares and shifts the position. With nothing near, the wanted shares stay zero and
// old pushes fade out. TSTrue means that a dialogue or fixed camera runs and nothing was touched,
// or that a push came with a steep top or right hit; TSFalse can still mean that the position has
// moved.
TSBool gSCameraFrameData::TestNearObstruction(bCVector & a_vecPosition, bCVector & a_vecLookAt,
                                              bCRect const & a_NearRect, gSCameraState & a_State, bool a_bNoMargin)
{
    (void)a_State;
    if (DirectedCameraActive())
        return TSTrue;
    TSF32 const dt = CameraStateFrameTime();

    bCVector const  vecF       = (a_vecLookAt - a_vecPosition).GetNormalized();
    bCVector const  vecRt      = bCVector(vecF.GetZ(), 0.0f, -vecF.GetX());
    bCVector const  vecUp      = vecF.GetCrossProduct(vecRt);
    bCVector const  arrRows[3] = {vecRt, vecUp, vecF};
    bCMatrix3 const matBasis(arrRows);
    bCVector        vecBase = a_vecPosition + vecF * 10.0f;

    // The boxes below use left and bottom as minimum and right and top as maximum, so the
    // rectangle must lie around zero with its bottom below its top.
    TSF32 const    fLeft      = static_cast<TSF32>(a_NearRect.GetLeft());
    TSF32 const    fTop       = static_cast<TSF32>(a_NearRect.GetTop());
    TSF32 const    fRight     = static_cast<TSF32>(a_NearRect.GetRight());
    TSF32 const    fBottom    = static_cast<TSF32>(a_NearRect.GetBottom());
    bCVector const vecTopC    = vecUp * fTop;
    bCVector const vecBottomC = vecUp * fBottom;
    bCVector const vecLeftC   = vecRt * fLeft;
    bCVector const vecRightC  = vecRt * fRight;
    bCVector const vecBack    = vecF * -75.0f;
    // With the margin, an edge sweep starts 0.1 edge vectors on the far side of the centre and
    // runs 1.1 of them, so it ends on the edge. r = 0.1 / 1.1, about 0.091, is the fraction of the
    // sweep used up on reaching the centre.
    TSF32 const    m          = a_bNoMargin ? 0.0f : 0.1f;
    TSF32 const    q          = 1.0f + m;
    TSF32 const    r          = m / q;

    TSF32 arrWanted[gECameraPushSide_Count] = {};
    bool  arrMarked[gECameraPushSide_Count] = {};
    bool  bSteep                            = false;

    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    // The box reaches from 5 cm behind the camera (70 - 75) to 70 cm ahead, the same stretch the
    // back sweeps cover. It does not leave out the camera target, so the target alone can start
    // the sweeps, which then ignore it.
    bool const             bSomething =
        pScene && AnyEntityIn(*pScene,
                              OrientedBox(bCVector(fLeft, fBottom, -75.0f), bCVector(fRight, fTop, 0.0f), matBasis,
                                          a_vecPosition + vecF * 70.0f),
                              nullptr);
    if (bSomething)
    {
        // The back: a plate swept towards the camera from 70 cm ahead, or,
        // when that meets nothing, away from it from 5 cm behind.
        TSF32          t = 0.0f;
        bCVector       vecNormal(0.0f, 0.0f, 0.0f);
        bCVector const vecPlateMin(-10.0f, -10.0f, -0.1f);
        bCVector const vecPlateMax(10.0f, 10.0f, 0.0f);
        bool bHit = SweepProbe(*pScene, OrientedBox(vecPlateMin, vecPlateMax, matBasis, a_vecPosition + vecF * 70.0f),
                               vecBack, t, vecNormal);
        // The second sweep runs the other way over the same stretch, so its fraction is turned
        // round to keep t measured from 70 cm ahead. A hit at 0.2 lies 10 cm ahead (-5 + 15) and
        // becomes t = 0.8, the value the first sweep has for that point (70 - 60).
        if (!bHit && SweepProbe(*pScene, OrientedBox(vecPlateMin, vecPlateMax, matBasis, a_vecPosition - vecF * 5.0f),
                                -vecBack, t, vecNormal))
        {
            bHit = true;
            t    = 1.0f - t;
        }
        // The limit widens from 90 degrees at t = 0 to 150 at t = 1, so close to the camera a
        // surface may face it more. An accepted hit at t = 0.8 asks for 0.2 of the 75 cm back
        // vector, which is 15 cm forwards.
        if (bHit && vecF.GetAngleDeg(vecNormal) <= 90.0f + 60.0f * t)
        {
            arrWanted[gECameraPushSide_Back] = std::max(1.0f - t, 0.0f);
            vecBase -= vecBack * t;
        }

        // The edges: two thin slabs along the rectangle's centre line,
        // each swept from just inside towards one corner.
        // The edges: two thin slabs (0.1 cm) over the two halves of the
        // rectangle's centre line, each swept from just inside the centre
        // out to the edge on its corner's side.
        struct SEdge
        {
            gECameraPushSide eSide;
            bCVector         vecEdge;
            bool             bHorizontal; // the slabs lie along the horizontal centre line
            bool             bSetsFlag;
        };
        // Only the top and right edges can set bSteep, and with it the answer after a push.
        SEdge const arrEdges[4] = {
            {gECameraPushSide_Top, vecTopC, true, true},
            {gECameraPushSide_Bottom, vecBottomC, true, false},
            {gECameraPushSide_Right, vecRightC, false, true},
            {gECameraPushSide_Left, vecLeftC, false, false},
        };
        TSF32 const fHalf = 0.05f;
        for (SEdge const & Edge : arrEdges)
        {
            // The larger value of the two halves counts, so an obstacle over one half is enough. A
            // half adds nothing when its sweep misses or when the surface it meets faces the
            // camera to within 30 degrees.
            TSF32 fBest = 0.0f;
            for (int iHalf = 0; iHalf < 2; ++iHalf)
            {
                // The halves towards the right and left (horizontal line) or
                // the top and bottom (vertical line).
                bCVector vecMin(-fHalf, -fHalf, -fHalf);
                bCVector vecMax(fHalf, fHalf, fHalf);
                if (Edge.bHorizontal)
                {
                    vecMin.SetX(iHalf == 0 ? 0.0f : fLeft);
                    vecMax.SetX(iHalf == 0 ? fRight : 0.0f);
                }
                else
                {
                    vecMin.SetY(iHalf == 0 ? 0.0f : fBottom);
                    vecMax.SetY(iHalf == 0 ? fTop : 0.0f);
                }
                TSF32    fT = 0.0f;
                bCVector vecHitNormal(0.0f, 0.0f, 0.0f);
                if (!SweepProbe(*pScene, OrientedBox(vecMin, vecMax, matBasis, vecBase - Edge.vecEdge * m),
                                Edge.vecEdge * q, fT, vecHitNormal))
                    continue;
                TSF32 const fAngle = vecF.GetAngleDeg(vecHitNormal);
                if (!(fAngle < 150.0f))
                    continue;
                if (Edge.bSetsFlag && fAngle > 45.0f)
                    bSteep = true;
                // Turns the sweep fraction into the share of the way from the centre to the edge
                // and takes what is left of it. With the margin, fT = 0.5 gives 0.5 * 1.1 - 0.1 =
                // 0.45 and so a push of 0.55; a hit at the very start gives 1.1, one at the edge
                // 0.
                TSF32 const fValue = 1.0f - (fT - r) * q;
                if (fValue > 0.0f && fValue > fBest)
                    fBest = fValue;
            }
            arrWanted[Edge.eSide] = fBest;
        }

        // A mark lets a side rise at its fast rate in g_SmoothCollisionPush. Shares up to 0.1 at
        // the back and up to 0.2 at the edges stay unmarked and creep in slowly.
        arrMarked[gECameraPushSide_Back] = arrWanted[gECameraPushSide_Back] > 0.1f;
        bool bAnyMark                    = arrMarked[gECameraPushSide_Back];
        for (gECameraPushSide eSide :
             {gECameraPushSide_Top, gECameraPushSide_Bottom, gECameraPushSide_Left, gECameraPushSide_Right})
        {
            arrMarked[eSide] = arrWanted[eSide] > 0.2f;
            bAnyMark         = bAnyMark || arrMarked[eSide];
        }
        if (bAnyMark)
        {
            // Something right at the camera, turned a quarter to its side:
            // the camera stands in a gap, and nothing pushes fast.
            bCMatrix matYaw;
            // The box is 40 cm wide, 20 cm high and 20 cm deep. If it meets an entity other than
            // the target, only the marks are cleared; the wanted shares stay, so the pushes still
            // build up, but at the slow rate.
            matYaw.SetToRotationAxisY(-45.0f * g_fDegToRad);
            bCMatrix3 const matTurned = matBasis.GetProduct(bCMatrix3(matYaw));
            if (AnyEntityIn(*pScene,
                            OrientedBox(bCVector(-20.0f, -10.0f, 0.0f), bCVector(20.0f, 10.0f, 20.0f), matTurned,
                                        a_vecPosition),
                            CameraTargetGeometry()))
                std::fill(std::begin(arrMarked), std::end(arrMarked), false);
        }
    }

    // The |= operator evaluates each call, so all five stored pushes advance whichever side pushes
    // first; with || the later sides would be skipped. Each call shifts a_vecPosition in turn, so
    // the shifts add up.
    bool bPushed = false;
    bPushed |= g_SmoothCollisionPush(*this, gECameraPushSide_Top, arrWanted[gECameraPushSide_Top], vecTopC,
                                     arrMarked[gECameraPushSide_Top], true, a_vecPosition, dt) != TSFalse;
    bPushed |= g_SmoothCollisionPush(*this, gECameraPushSide_Bottom, arrWanted[gECameraPushSide_Bottom], vecBottomC,
                                     arrMarked[gECameraPushSide_Bottom], false, a_vecPosition, dt) != TSFalse;
    bPushed |= g_SmoothCollisionPush(*this, gECameraPushSide_Left, arrWanted[gECameraPushSide_Left], vecLeftC,
                                     arrMarked[gECameraPushSide_Left], a_bNoMargin, a_vecPosition, dt) != TSFalse;
    bPushed |= g_SmoothCollisionPush(*this, gECameraPushSide_Right, arrWanted[gECameraPushSide_Right], vecRightC,
                                     arrMarked[gECameraPushSide_Right], a_bNoMargin, a_vecPosition, dt) != TSFalse;
    bPushed |= g_SmoothCollisionPush(*this, gECameraPushSide_Back, arrWanted[gECameraPushSide_Back], vecBack,
                                     arrMarked[gECameraPushSide_Back], false, a_vecPosition, dt) != TSFalse;
    if (!bPushed)
        return TSFalse;

    // The look-at point moves along with the shifted camera, 10 cm ahead in the old direction, so
    // a push changes the position but not the view direction. Pose is not written here.
    a_vecLookAt = a_vecPosition + vecF * 10.0f;
    if (eCCameraBase * const pCamera = CameraStateMainCamera())
    {
        pCamera->SetPosition(a_vecPosition);
        pCamera->LookAt(a_vecLookAt);
        pCamera->UpdateViewport(TSTrue);
        ApplyLens(*pCamera, *this);
    }
    return bSteep ? TSTrue : TSFalse;
}

// Each call starts from the render option, so blends do not build up: an option of 20, a wanted
// distance of 4 and a blend of 0.5 give 12. A negative distance or a blend of zero or less
// restores the option's value. The blend is not clamped, so above 1 it overshoots.
TSBool g_SetMainCameraNearClip(TSF32 a_fNearClip, TSF32 a_fBlend)
{
    TSF32 fNear = eSRenderOptions::GetInstance().m_zNear.Get();
    if (a_fNearClip >= 0.0f && a_fBlend > 0.0f)
        fNear += a_fBlend * (a_fNearClip - fNear);
    if (eCCameraBase * const pCamera = CameraStateMainCamera())
    {
        // The depth pair is read first so that its other component is written back unchanged.
        bCVector2 vecDepth = pCamera->GetClipDepth();
        vecDepth.SetX(fNear);
        pCamera->SetClipDepth(vecDepth);
        pCamera->UpdateProjection(TSTrue);
    }
    return TSTrue;
}

// gSCameraTargetData

gSCameraTargetData::gSCameraTargetData()
{
    Reset();
}

gSCameraTargetData::gSCameraTargetData(gSCameraTargetData const & a_Source) = default;

gSCameraTargetData::~gSCameraTargetData() = default;

gSCameraTargetData & gSCameraTargetData::operator=(gSCameraTargetData const & a_Source) = default;

void gSCameraTargetData::Reset()
{
    ResetFrameFlags();
    TargetAirborne         = false;
    DistanceLimit          = s_fNoDistanceLimit;
    DistanceLimitImmediate = false;
    Distance               = 0.0f;
    DistanceSpeed          = 0.0f;
    DistanceAcceleration   = 0.0f;
    LastWantedDistance     = 0.0f;
    WantedDistance         = 0.0f;
    FixRotationDistance    = 0.0f;
    TargetSpace.SetIdentity();
    CollisionIgnoreList.RemoveAll();
    OcclusionIgnoreList.RemoveAll();
    Angles.Clear();
    Mirrored = false;
}

// TargetAirborne and DistanceLimit are not touched here; Reset and gSCameraState::Update set them
// on their own. ExternalCamera goes off, so a free camera has to be requested again before the
// next update.
void gSCameraTargetData::ResetFrameFlags()
{
    CameraChanged          = false;
    OverlayEffectChanged   = false;
    ResetPending           = false;
    DistanceLimitImmediate = false;
    ExternalCamera         = false;
    ExternalCameraFrozen   = false;
    MoveForward            = false;
    MoveBackward           = false;
    MoveLeft               = false;
    MoveRight              = false;
    MoveUp                 = false;
    MoveDown               = false;
    MoveFast               = false;
    FreeAngles.Clear();
}

// Setting current, wanted and last wanted distance together leaves no gap to travel. Speed and
// acceleration stay, so a caller that wants a standstill zeroes them too, as gSCameraState::Update
// does on a reset.
void gSCameraTargetData::SetDistance(TSF32 a_fDistance)
{
    WantedDistance     = a_fDistance;
    Distance           = a_fDistance;
    LastWantedDistance = a_fDistance;
    DistanceLimit      = a_fDistance;
}

TSBool gSCameraTargetData::IsEqual(gSCameraTargetData const & a_Other) const
{
    // A missing limit on either side matches any limit: 300 and -1 count as equal, 300 and 200 do
    // not. The other values are compared exactly, without a tolerance; the ignore lists and the
    // movement flags are not compared.
    bool const bLimitsMatch = DistanceLimit == a_Other.DistanceLimit || DistanceLimit == s_fNoDistanceLimit ||
                              a_Other.DistanceLimit == s_fNoDistanceLimit;
    return TargetSpace == a_Other.TargetSpace && WantedDistance == a_Other.WantedDistance &&
           DistanceLimitImmediate == a_Other.DistanceLimitImmediate && Angles.GetYaw() == a_Other.Angles.GetYaw() &&
           Angles.GetPitch() == a_Other.Angles.GetPitch() && Angles.GetRoll() == a_Other.Angles.GetRoll() &&
           Mirrored == a_Other.Mirrored && FixRotationDistance == a_Other.FixRotationDistance &&
           Distance == a_Other.Distance && DistanceSpeed == a_Other.DistanceSpeed &&
           DistanceAcceleration == a_Other.DistanceAcceleration && LastWantedDistance == a_Other.LastWantedDistance &&
           bLimitsMatch;
}

// Puts the camera Distance behind the target along the turned view direction. With an unrotated
// target at the origin, zero angles and a Distance of 300, the position is (0, 0, -300) and the
// look-at point the origin. Distance counts here, not WantedDistance, and the roll is not used.
TSBool gSCameraTargetData::ComputeWantedCamera(bCVector & a_vecPosition, bCVector & a_vecLookAt,
                                               gSCameraState const * a_pState)
{
    TSF32 const fSign = Mirrored ? -1.0f : 1.0f;
    // The type's fixed rotation overwrites the stored yaw and pitch, so this call changes the
    // record and the angles remain for later readers.
    if (a_pState && a_pState->Type && a_pState->Type->GetFixTargetRotation())
    {
        TSF32 fPitch = 0.0f;
        TSF32 fYaw   = 0.0f;
        a_pState->Type->GetFixTargetRotation(FixRotationDistance, fPitch, fYaw);
        Angles.SetYaw(fYaw);
        Angles.SetPitch(fPitch);
    }
    TSF32 const fYaw   = Angles.GetYaw();
    TSF32 const fPitch = Angles.GetPitch();

    bCMatrix const matTurn     = RotationAxisY(fYaw * fSign) * RotationAxisX(fPitch);
    bCMatrix const matRotation = TargetSpace.GetRotation() * matTurn;
    bCVector const vecForward  = matRotation.GetZAxis();
    bCVector const vecTarget   = TargetSpace.GetTranslation();

    a_vecPosition = vecTarget - vecForward * Distance;
    a_vecLookAt   = vecTarget;
    // At distance zero both points coincide and would give no view direction, so the look-at point
    // moves one unit forwards.
    if (Distance == 0.0f)
        a_vecLookAt += vecForward;
    return TSTrue;
}

// gSCameraState

gSCameraState::gSCameraState() = default;

gSCameraState::gSCameraState(gSCameraState const & a_Source) = default;

gSCameraState::~gSCameraState() = default;

gSCameraState & gSCameraState::operator=(gSCameraState const & a_Source) = default;

void gSCameraState::Reset()
{
    Name.Clear();
    Type = nullptr;
    Frame.Reset();
    Target.Reset();
}

// JumpLookClock goes to rest only when the type object changes; a new name for the same type lets
// it run on. Warm-up and pushes carry over into the new type unless the caller asks otherwise.
void gSCameraState::SetCameraType(bCString const & a_strName, gCCameraTypeBase * a_pType, bool a_bRestartWarmUp,
                                  bool a_bClearPushes)
{
    Name = a_strName;
    if (a_pType != Type)
        Frame.JumpLookClock = s_fClockAtRest;
    Type = a_pType;
    if (a_bRestartWarmUp)
        Frame.WarmUpClock = 0.0f;
    if (a_bClearPushes)
        std::fill(std::begin(Frame.CollisionPush), std::end(Frame.CollisionPush), 0.0f);
}

// One latch serves the whole program, so copies of a state share it. It is allocated and not
// freed, which keeps it usable while other static objects are being destroyed.
bool & gSCameraState::AccessJumpLatch()
{
    static bool & s_bLatch = *new bool(false);
    return s_bLatch;
}

// Without a type the answer is TSFalse and pending requests stay for a later call. Otherwise the
// requests are cleared only after the type has run, because it is handed this state with them
// still set. With a_bFullStep false the camera is still updated, but the clocks do not advance.
TSBool gSCameraState::Update(bool a_bFullStep)
{
    if (!Type)
        return TSFalse;
    if (Target.ExternalCamera)
    {
        // A frozen free camera keeps both of its flags, so it holds still until other code clears
        // them. An unfrozen one must move before the flags are cleared, because MoveFreeCamera
        // reads them.
        if (!Target.ExternalCameraFrozen)
        {
            Frame.FieldOfView       = Type->GetFreeCamFOV();
            Frame.CurrentFocalRange = Type->GetFocalRange();
            MoveFreeCamera(Type->GetFreeCamSpeed(), Type->GetFreeCamSpeedModifier());
            Target.ResetFrameFlags();
        }
    }
    else
    {
        if (Target.ResetPending)
        {
            Target.Distance             = 0.0f;
            Target.DistanceSpeed        = 0.0f;
            Target.DistanceAcceleration = 0.0f;
            Target.LastWantedDistance   = 0.0f;
            TSF32 const fMin            = Type->GetCamTargetMinDistance();
            // Starts a third of the way into the type's range: a minimum of 100 and a maximum of
            // 400 give 100 + 0.33 * 300 = 199.
            Target.SetDistance(fMin + 0.33f * (Type->GetCamTargetMaxDistance() - fMin));
        }
        // The jump clocks stand still while the target is in the air.
        if (Target.TargetAirborne)
        {
            bool bDone = false;
            if (gCCharacterMovement_PS * const pMovement = CameraTargetMovement())
            {
                // A plain jump holds JumpLookClock at zero for as long as it lasts, and so does
                // JumpUp while the climb result is neither 2 nor 3. In other modes that clock runs
                // on.
                gECharMovementMode const enuMode = pMovement->GetMovementMode();
                if (enuMode == gECharMovementMode_Jump)
                    Frame.JumpLookClock = 0.0f;
                else if (enuMode == gECharMovementMode_JumpUp)
                {
                    gSClimbTestReport const & Report = pMovement->GetLastClimbTestReport();
                    if (Report.m_iResult != 2 && Report.m_iResult != 3)
                        Frame.JumpLookClock = 0.0f;
                    else if (Report.m_iCount > 1)
                    {
                        // While m_iCount stays above 1, JumpLookClock restarts once and then runs
                        // on, and the latch remembers that it did. A count of 1 or less releases
                        // the latch for the next restart.
                        if (!AccessJumpLatch())
                        {
                            AccessJumpLatch()   = true;
                            Frame.JumpLookClock = 0.0f;
                            Frame.JumpClock     = 0.0f;
                            bDone               = true;
                        }
                    }
                    else
                        AccessJumpLatch() = false;
                }
            }
            if (!bDone)
                Frame.JumpClock = 0.0f;
        }
        Type->UpdateCamera(*this, a_bFullStep);
    }
    // These values hold for one update, also with a free camera, so a distance limit or the
    // airborne flag must be set again before each call.
    Target.CameraChanged          = false;
    Target.OverlayEffectChanged   = false;
    Target.ResetPending           = false;
    Target.DistanceLimitImmediate = false;
    Target.TargetAirborne         = false;
    Target.DistanceLimit          = s_fNoDistanceLimit;
    // The clocks advance after the type has run, so in the update that restarts a clock the type
    // finds exactly zero.
    if (a_bFullStep)
    {
        TSF32 const dt = CameraStateFrameTime();
        Frame.WarmUpClock += dt;
        Frame.JumpClock += dt;
        Frame.JumpLookClock += dt;
    }
    return TSTrue;
}

// A speed of zero stands for 400 and a factor of zero for 6, so a frame of 0.02 s gives a step of
// 8, or 48 with MoveFast. Each direction held adds a full step: forward and backward cancel out.
void gSCameraState::MoveFreeCamera(TSF32 a_fSpeed, TSF32 a_fSpeedFactor)
{
    TSF32 const fSpeed  = a_fSpeed == 0.0f ? 400.0f : a_fSpeed;
    TSF32 const fFactor = a_fSpeedFactor == 0.0f ? 6.0f : a_fSpeedFactor;
    TSF32       fYaw    = Target.FreeAngles.GetYaw();
    TSF32 const fPitch  = Target.FreeAngles.GetPitch();
    if (Frame.Pose.GetYAxis().GetY() < 0.0f)
        fYaw = -fYaw;
    TSF32 const fStep = CameraStateFrameTime() * fSpeed * (Target.MoveFast ? fFactor : 1.0f);

    bCVector   vecPosition = Frame.Pose.GetTranslation();
    auto const Move        = [&](bCVector a_vecDirection)
    {
        a_vecDirection.Normalize();
        vecPosition += a_vecDirection * fStep;
    };
    bCVector const vecX = Frame.Pose.GetXAxis();
    bCVector const vecZ = Frame.Pose.GetZAxis();
    if (Target.MoveForward)
        Move(vecZ);
    if (Target.MoveBackward)
        Move(-vecZ);
    // Sideways steps take only the horizontal part of the X axis, so a rolled camera does not
    // drift up or down. Move normalizes that part, which keeps the step at full length.
    if (Target.MoveLeft)
        Move(bCVector(-vecX.GetX(), 0.0f, -vecX.GetZ()));
    if (Target.MoveRight)
        Move(bCVector(vecX.GetX(), 0.0f, vecX.GetZ()));
    if (Target.MoveUp)
        Move(bCVector(0.0f, 1.0f, 0.0f));
    if (Target.MoveDown)
        Move(bCVector(0.0f, -1.0f, 0.0f));

    Frame.Pose.ModifyTranslation(vecPosition);
    if (eCCameraBase * const pCamera = CameraStateMainCamera())
    {
        pCamera->SetPosition(vecPosition);
        pCamera->RotateAngularRel(bCVector(fYaw * g_fDegToRad, -fPitch * g_fDegToRad, 0.0f));
        pCamera->UpdateViewport(TSTrue);
        // Only a camera that computes its view can hand the new rotation back; otherwise Pose has
        // the new position and its old rotation.
        if (ComputesItsView(*pCamera))
            Frame.Pose = pCamera->GetViewMatrix().GetInverted();
        ApplyLens(*pCamera, Frame);
    }
    // These arguments bring back the render option's near distance, undoing an earlier blend.
    g_SetMainCameraNearClip(-1.0f, 0.0f);
}

// The rise, decay and slow-rise rates of each side, and the difference
// below which a marked side rises at its full rate.
namespace
{
    struct SPushRates
    {
        // A share of the remaining gap per second, so the rise slows down as the gap closes.
        TSF32 fRise;
        // An absolute amount per second: at 0.3, a push of 0.6 is gone after two seconds.
        TSF32 fDecay;
        // Also an absolute amount per second, used for sides without a mark.
        TSF32 fSlow;
        // The probe's gaps stay far below 1000, so with that bound a marked side does not reach
        // the jumps in g_SmoothCollisionPush.
        TSF32 fSmallBound;
    };

    SPushRates const s_PushRates[gECameraPushSide_Count] = {
        {8.0f, 0.3f, 0.3f, 1000.0f},  // top
        {8.0f, 0.3f, 0.3f, 1000.0f},  // bottom
        {8.0f, 0.3f, 0.3f, 0.3f},     // left
        {8.0f, 0.3f, 0.3f, 0.3f},     // right
        {12.0f, 2.0f, 0.6f, 1000.0f}, // back
    };
} // namespace

// CollisionPush keeps each side's share between calls. The share moves towards the wanted one,
// then the position shifts by it against a_vecDirection: 0.4 of the 75 cm back vector moves the
// camera 30 cm forwards. TSFalse, for a side out of range or a share of zero, leaves the position
// alone.
TSBool g_SmoothCollisionPush(gSCameraFrameData & a_Frame, gECameraPushSide a_eSide, TSF32 a_fWanted,
                             bCVector const & a_vecDirection, bool a_bMarked, bool a_bFast, bCVector & a_vecPosition,
                             TSF32 a_fFrameTime)
{
    if (a_eSide < gECameraPushSide_Top || a_eSide >= gECameraPushSide_Count)
        return TSFalse;
    SPushRates const & Rates   = s_PushRates[a_eSide];
    TSF32              fWanted = a_fWanted;
    // With the margin an edge can ask for up to 1.1; the cap keeps vertical shifts within one edge
    // vector. Left and right are not capped.
    if (a_eSide == gECameraPushSide_Top || a_eSide == gECameraPushSide_Bottom)
        fWanted = std::min(fWanted, 1.0f);

    TSF32 &     fPush = a_Frame.CollisionPush[a_eSide];
    TSF32 const fGap  = fWanted - fPush;
    if (fGap < 0.0f)
    {
        // The push falls at a steady rate and stops at the wanted share instead of dropping below
        // it.
        fPush = std::max(fWanted, fPush - Rates.fDecay * a_fFrameTime);
    }
    else
    {
        TSF32 fStep = Rates.fSlow * a_fFrameTime;
        if (a_bMarked && fGap > 0.0f)
        {
            // A gap of 0.5 at rate 8 over 0.02 s closes by 0.08. A marked left or right side that
            // is not fast jumps from a gap of 0.3 upwards, whatever the frame time: a gap of 0.4
            // closes by 0.25 at once, one of 0.9 by 0.65, and the rest is eased in.
            if (a_bFast || fGap < Rates.fSmallBound)
                fStep = a_fFrameTime * fGap * Rates.fRise;
            else if (fGap - 0.25f < 0.25f)
                fStep = 0.25f;
            else
                fStep = fGap - 0.25f;
        }
        // In a long frame the step can exceed the gap, for example 8 * 0.2 s = 1.6 gaps, so it is
        // held to the gap and the push does not overshoot.
        fPush += std::min(fGap, fStep);
    }

    if (fPush <= 0.0f)
        return TSFalse;
    a_vecPosition -= a_vecDirection * fPush;
    return TSTrue;
}

// Without a type the player keeps control, so a state not yet set up does not block input.
TSBool gSCameraState::GetCameraControlEnabledAxisX() const
{
    return Type ? Type->GetCamControl_AxisX() : TSTrue;
}

TSBool gSCameraState::GetCameraControlEnabledAxisY() const
{
    return Type ? Type->GetCamControl_AxisY() : TSTrue;
}

TSBool gSCameraState::GetCameraControlEnabledAxisZ() const
{
    return Type ? Type->GetCamControl_AxisZ() : TSTrue;
}

TSBool gSCameraState::IsCharacterControlMoveEnabled() const
{
    return Type ? Type->GetCharacterControlMove() : TSTrue;
}

TSBool gSCameraState::IsCharacterControlRotationEnabled() const
{
    return Type ? Type->GetCharacterControlRotation() : TSTrue;
}

// Unlike the other queries here, this one answers TSFalse without a type, while rotation in camera
// space defaults to TSTrue.
TSBool gSCameraState::IsCharacterMoveInCameraSpaceEnabled() const
{
    return Type ? Type->GetCharacterMoveInCameraSpace() : TSFalse;
}

TSBool gSCameraState::IsCharacterRotationInCameraSpaceEnabled() const
{
    return Type ? Type->GetCharacterRotationInCameraSpace() : TSTrue;
}

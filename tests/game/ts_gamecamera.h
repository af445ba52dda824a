/*
 * Stands in for the camera admin by splitting each override into one of two roles. Calls that
 * would change the camera are appended to a vector or counted and alter nothing else, while
 * queries return the public fields as they stand. No recorded call feeds back into an answer, so a
 * test sets the fields first, runs the game code, then reads the records. Order is kept within one
 * vector, but not between different vectors or counters.
 */
#ifndef TS_GAMECAMERA_H_INCLUDED
#define TS_GAMECAMERA_H_INCLUDED

// A camera admin for the game's tests: registered under the camera admin's
// name while it lives, it records the actions it hears and answers what the
// test sets (the free-fly camera, the camera matrix, the camera type's
// character control switches, by default as without a camera type).

#include <cmath>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/movement/ts_movementtypes.h"

class CTestCameraAdmin : public gCCameraAdmin
{
public:
    // The camera admin registers itself; this one runs no camera frames.
    CTestCameraAdmin() { m_matCamera.SetIdentity(); }

    // Left empty so that a frame cannot move the matrix or change a switch between a test's setup
    // and its checks.
    void   Process() override {}
    // Only counts: m_pCamera stays null after this call unless the test assigns it, so GetCamera
    // does not reflect the creation.
    void   CreateCameraEntity() override { ++m_iCameraEntities; }
    // This flag and the frozen one are independent; a test can report a frozen camera while
    // free-fly is off.
    TSBool IsFreeFlyCamEnabled() const override { return m_bFreeFly; }
    TSBool IsFreeFlyCamFrozen() const override { return m_bFrozen; }
    TSBool GetCameraMatrix(bCMatrix & a_matOut) const override
    {
        // The matrix is written even when m_bHasMatrix is TSFalse, so the return value alone tells
        // a caller whether there is a camera matrix.
        a_matOut = m_matCamera;
        return m_bHasMatrix;
    }
    TSI32 OnAction(gSAction const & a_Action) override
    {
        m_arrActions.push_back(a_Action);
        // Every action gets the same answer, whatever it holds, so a test cannot steer its caller
        // through this value.
        return -1;
    }
    void              ResetCameraEntity() override { ++m_iCameraResets; }
    eCDynamicEntity * GetCamera() const override { return m_pCamera; }
    TSBool            IsCharacterControlMoveEnabled() const override { return m_bMove; }
    TSBool            IsCharacterControlRotationEnabled() const override { return m_bRotation; }
    TSBool            IsCharacterMoveInCameraSpaceEnabled() const override { return m_bMoveInCameraSpace; }
    TSBool            IsCharacterRotationInCameraSpaceEnabled() const override { return m_bRotationInCameraSpace; }
    void SetDialogRoles(eCEntity * a_pFirst, eCEntity * a_pSecond, bool a_bFirstFlag, bool a_bSecondFlag) override
    {
        m_arrDialogRoles.push_back({a_pFirst, a_pSecond, a_bFirstFlag, a_bSecondFlag});
    }

    void SetFixCamera(bCMatrix const & a_matPose, TSF32 a_fBest, TSF32 a_fMin, TSF32 a_fMax,
                      bCEulerAngles const & a_eaAngles, bool a_bForce, TSF32 a_fFOV, TSF32 a_fFOVChangeSpeedMax,
                      TSF32 a_fMoveSpeedMax, TSF32 a_fRotationSpeedMax, TSF32 a_fMoveAcceleration,
                      TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration, TSF32 a_fRotationDecceleration,
                      bool a_bSync) override
    {
        // The braces fill SFixCamera by position. Many neighbours share the type TSF32, so a
        // swapped pair would still compile and only show up as wrong values in a test; keep this
        // list and the struct in step.
        m_arrFixCameras.push_back(
            {false,
             a_matPose,
             bCVector(0.0f, 0.0f, 0.0f),
             a_fBest,
             a_fMin,
             a_fMax,
             a_eaAngles.GetYaw(),
             a_eaAngles.GetPitch(),
             a_eaAngles.GetRoll(),
             a_bForce,
             {a_fFOV, a_fFOVChangeSpeedMax, a_fMoveSpeedMax, a_fRotationSpeedMax, a_fMoveAcceleration,
              a_fMoveDecceleration, a_fRotationAcceleration, a_fRotationDecceleration},
             a_bSync});
    }
    void SetFixCamera(bCMatrix const & a_matPose, bCVector const & a_vecPoint, bool a_bForce, TSF32 a_fFOV,
                      TSF32 a_fFOVChangeSpeedMax, TSF32 a_fMoveSpeedMax, TSF32 a_fRotationSpeedMax,
                      TSF32 a_fMoveAcceleration, TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration,
                      TSF32 a_fRotationDecceleration, bool a_bSync) override
    {
        // The six zeros stand for fBest, fMin, fMax, fYaw, fPitch and fRoll, which this form does
        // not receive. Zero is also a possible real value in the other form, so check
        // bPositionForm before reading them.
        m_arrFixCameras.push_back(
            {true,
             a_matPose,
             a_vecPoint,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             a_bForce,
             {a_fFOV, a_fFOVChangeSpeedMax, a_fMoveSpeedMax, a_fRotationSpeedMax, a_fMoveAcceleration,
              a_fMoveDecceleration, a_fRotationAcceleration, a_fRotationDecceleration},
             a_bSync});
    }
    void SetCameraTargets(eCEntity const * a_pFirst, eCEntity const * a_pSecond, bool a_bFlag,
                          bCVector const & a_vecOffset, bool a_bForced, eCEntity const * a_pThird,
                          TSF32 a_fTime) override
    {
        m_arrTargets.push_back({a_pFirst, a_pSecond, a_bFlag, a_vecOffset, a_bForced, a_pThird, a_fTime});
    }
    // Leaves m_arrFixCameras untouched; a test that expects a stop compares this counter, not the
    // size of that vector.
    void   StopFixCamera() override { ++m_iFixCameraStops; }
    TSBool StartCameraEffect(bCMatrix const & a_matPlacement, bCString const & a_strName, TSF32 a_fWeight,
                             TSF32 a_fDuration, TSF32 a_fWarmUp, TSF32 a_fCoolDown, TSF32 a_fOuterRadius,
                             TSF32 a_fInnerRadius) override
    {
        // The name is stored as a std::string, which holds its own copy of the text, so the record
        // stays readable after the caller's string is gone.
        m_arrCameraEffects.push_back({a_matPlacement, a_strName.GetText(), a_fWeight, a_fDuration, a_fWarmUp,
                                      a_fCoolDown, a_fOuterRadius, a_fInnerRadius});
        return TSTrue;
    }
    TSBool StopCameraEffect(bCString const & a_strName) override
    {
        m_arrCameraEffectStops.push_back(a_strName.GetText());
        // Answers success even for a name that was never started, and the matching entry in
        // m_arrCameraEffects remains.
        return TSTrue;
    }

    // The camera looks along the yaw (degrees, turning right is positive).
    void LookAlong(TSF32 a_fYawDegrees)
    {
        // std::cos and std::sin take radians; 90 degrees becomes about 1.5708.
        TSF32 const fRad = a_fYawDegrees * 3.14159265358979f / 180.0f;
        // Starting from identity discards the previous pose, position included, so repeated calls
        // do not add up: 30 and then 90 gives a yaw of 90.
        m_matCamera.SetIdentity();
        // Both axes are unit length and perpendicular, since cos*sin - sin*cos is 0. A yaw of 90
        // gives about (0, 0, -1) for X and (1, 0, 0) for Z, so the view turns from +Z towards +X.
        m_matCamera.ModifyXAxis(bCVector(std::cos(fRad), 0.0f, -std::sin(fRad)));
        m_matCamera.ModifyZAxis(bCVector(std::sin(fRad), 0.0f, std::cos(fRad)));
    }

    // The entity pointers are borrowed: a record does not keep its entities alive, so compare them
    // freely but follow them only while the entities exist.
    struct SDialogRoles
    {
        eCEntity * pFirst;
        eCEntity * pSecond;
        bool       bFirstFlag;
        bool       bSecondFlag;
    };
    // One SetFixCamera call: the position form has the point, the other the
    // distances and angles; the eight speeds in the order of the call.
    struct SFixCamera
    {
        bool     bPositionForm;
        bCMatrix matPose;
        bCVector vecPoint;
        TSF32    fBest, fMin, fMax, fYaw, fPitch, fRoll;
        bool     bForce;
        // Index 0 holds the field of view itself and 1 its maximum change speed; 2 and 3 are the
        // move and rotation maxima, 4 and 5 the move acceleration and deceleration, 6 and 7 the
        // same pair for rotation.
        TSF32    afSpeeds[8];
        bool     bSync;
    };
    struct STargets
    {
        eCEntity const * pFirst;
        eCEntity const * pSecond;
        bool             bFlag;
        bCVector         vecOffset;
        bool             bForced;
        eCEntity const * pThird;
        TSF32            fTime;
    };
    // One StartCameraEffect call, radii in the order of the call.
    struct SCameraEffect
    {
        bCMatrix    matPlacement;
        std::string strName;
        TSF32       fWeight, fDuration, fWarmUp, fCoolDown, fOuter, fInner;
    };
    // The records grow for as long as the object lives; a test with several phases clears the
    // vectors and resets the counters itself.
    std::vector<SCameraEffect> m_arrCameraEffects;
    std::vector<std::string>   m_arrCameraEffectStops;
    std::vector<SFixCamera>    m_arrFixCameras;
    std::vector<STargets>      m_arrTargets;
    TSI32                      m_iFixCameraStops = 0;
    std::vector<SDialogRoles>  m_arrDialogRoles;
    std::vector<gSAction>      m_arrActions;
    bCMatrix                   m_matCamera;
    // Together with the identity set in the constructor, this makes a fresh object report a valid,
    // unrotated camera at the origin.
    TSBool                     m_bHasMatrix             = TSTrue;
    TSBool                     m_bFreeFly               = TSFalse;
    TSBool                     m_bFrozen                = TSFalse;
    TSBool                     m_bMove                  = TSTrue;
    TSBool                     m_bRotation              = TSTrue;
    TSBool                     m_bMoveInCameraSpace     = TSFalse;
    eCDynamicEntity *          m_pCamera                = nullptr;
    TSBool                     m_bRotationInCameraSpace = TSFalse;
    TSI32                      m_iCameraEntities        = 0;
    TSI32                      m_iCameraResets          = 0;
};

#endif

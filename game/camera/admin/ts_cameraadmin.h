#ifndef TS_CAMERAADMIN_H_INCLUDED
#define TS_CAMERAADMIN_H_INCLUDED

// gCCameraAdmin: the game's camera module. Only what the session, the front
// end and the player's input ask of it is declared so far, with the answers
// of a camera admin that has no camera and no camera type; the game makes
// no camera module yet. GetInstance finds a registered module of this class
// name (null while there is none), and every caller takes null as "no
// camera" (no camera entity is made, the free-fly camera is off, a spawn
// without a pose has no view to go by, actions go to nobody first, and the
// character control switches answer as without a camera type). The
// camera's own work fills this class in, in place.

#include "bedrock/kernel/ts_types.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class bCEulerAngles;
class bCString;
class bCMatrix;
class bCVector;
class eCEntity;
struct gSAction;

class GAME_EXPORT gCCameraAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraAdmin, eCEngineComponentBase)

public:
    // The registered camera module; null while there is none.
    static gCCameraAdmin * GetInstance();

    ~gCCameraAdmin() override;

public:
    // The camera entity of a starting game (none here).
    virtual void CreateCameraEntity();
    // Looks the camera entity up again in the current world; the front end
    // calls it after a world load (nothing here).
    virtual void ResetCameraEntity();
    // The free-fly camera is on; it is frozen (it holds still while the
    // player moves). Both false here.
    virtual TSBool IsFreeFlyCamEnabled() const;
    virtual TSBool IsFreeFlyCamFrozen() const;
    // The camera's world matrix (its position and view direction); false
    // without a camera, as here.
    virtual TSBool GetCameraMatrix(bCMatrix & a_matOut) const;
    // Hears every player action before anybody else; answers -1, and the
    // action admin does not use the answer.
    virtual TSI32 OnAction(gSAction const & a_Action);
    // The current camera type's switches; without a type (as here) all
    // answer true but IsCharacterMoveInCameraSpaceEnabled.
    virtual TSBool GetCameraControlEnabledAxisX() const;
    virtual TSBool GetCameraControlEnabledAxisY() const;
    virtual TSBool GetCameraControlEnabledAxisZ() const;
    virtual TSBool IsCharacterControlMoveEnabled() const;
    virtual TSBool IsCharacterControlRotationEnabled() const;
    virtual TSBool IsCharacterMoveInCameraSpaceEnabled() const;
    virtual TSBool IsCharacterRotationInCameraSpaceEnabled() const;
    // Gives the dialogue camera its two roles (the flags select its
    // setting); nothing here, without a dialogue camera.
    virtual void SetDialogRoles(eCEntity * a_pFirst, eCEntity * a_pSecond, bool a_bFirstFlag, bool a_bSecondFlag);
    // The fixed camera ("cam_cinema") looks at the pose from the distance
    // and angles, within the limits, speeds and accelerations given; the
    // flag selects it anew and takes the field of view and distance at
    // once. Nothing here, without a camera.
    virtual void SetFixCamera(bCMatrix const & a_matPose, TSF32 a_fBest, TSF32 a_fMin, TSF32 a_fMax,
                              bCEulerAngles const & a_eaAngles, bool a_bForce, TSF32 a_fFOV, TSF32 a_fFOVChangeSpeedMax,
                              TSF32 a_fMoveSpeedMax, TSF32 a_fRotationSpeedMax, TSF32 a_fMoveAcceleration,
                              TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration, TSF32 a_fRotationDecceleration,
                              bool a_bSync);
    // The same from a camera point: distance, yaw and pitch come from the
    // point as seen from the levelled pose. Nothing here.
    virtual void SetFixCamera(bCMatrix const & a_matPose, bCVector const & a_vecPoint, bool a_bForce, TSF32 a_fFOV,
                              TSF32 a_fFOVChangeSpeedMax, TSF32 a_fMoveSpeedMax, TSF32 a_fRotationSpeedMax,
                              TSF32 a_fMoveAcceleration, TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration,
                              TSF32 a_fRotationDecceleration, bool a_bSync);
    // The entities the camera frames; while the fixed camera is active only
    // a forced call changes them. Nothing here.
    virtual void SetCameraTargets(eCEntity const * a_pFirst, eCEntity const * a_pSecond, bool a_bFlag,
                                  bCVector const & a_vecOffset, bool a_bForced, eCEntity const * a_pThird,
                                  TSF32 a_fTime);
    // Ends the fixed camera. Nothing here.
    virtual void StopFixCamera();
    // From SetFixCamera until StopFixCamera; false here.
    virtual TSBool IsFixCameraActive() const;
    // The debug keys' switches of the fixed and the free-fly camera;
    // nothing here, without a camera.
    virtual void OnToggleFixedCam();
    virtual void OnToggleFreeFlyCam();
    // Queues the camera effect of the name at the placement with its weight,
    // duration, warm-up and cool-down times and its outer and inner radius
    // (the outer first); false here, without camera effects.
    virtual TSBool StartCameraEffect(bCMatrix const & a_matPlacement, bCString const & a_strName, TSF32 a_fWeight,
                                     TSF32 a_fDuration, TSF32 a_fWarmUp, TSF32 a_fCoolDown, TSF32 a_fOuterRadius,
                                     TSF32 a_fInnerRadius);
    // Ends every camera effect of exactly that name; nothing here.
    virtual void StopCameraEffect(bCString const & a_strName);
};

#endif

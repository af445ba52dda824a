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

class bCMatrix;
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
};

#endif

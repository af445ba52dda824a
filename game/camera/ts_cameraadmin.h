#ifndef TS_CAMERAADMIN_H_INCLUDED
#define TS_CAMERAADMIN_H_INCLUDED

// gCCameraAdmin: the game's camera module. Only what the session and the
// player's input ask of it is declared so far, and the game makes no camera
// module yet: GetInstance finds a registered module of this class name
// (null while there is none), and every caller takes null as "no camera"
// (no camera entity is made, the free-fly camera is off, a spawn without a
// pose has no view to go by, actions go to nobody first, and the character
// control switches answer as without a camera type). The camera's own work
// fills this class in.

#include "bedrock/kernel/ts_types.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class bCMatrix;
struct gSAction;

class GAME_EXPORT gCCameraAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraAdmin, eCEngineComponentBase)

public:
    // The registered camera module; null while there is none.
    static gCCameraAdmin * GetInstance();

    ~gCCameraAdmin() override;

public:
    // The camera entity of a starting game.
    virtual void CreateCameraEntity() = 0;
    // The free-fly camera is on; it is frozen (it holds still while the
    // player moves).
    virtual TSBool IsFreeFlyCamEnabled() const = 0;
    virtual TSBool IsFreeFlyCamFrozen() const  = 0;
    // The camera's world matrix (its position and view direction); false
    // without a camera.
    virtual TSBool GetCameraMatrix(bCMatrix & a_matOut) const = 0;
    // Hears every player action before anybody else; the answer is not
    // used.
    virtual TSBool OnAction(gSAction const & a_Action) = 0;
    // The current camera type's switches; without a type all answer true
    // but IsCharacterMoveInCameraSpaceEnabled.
    virtual TSBool IsCharacterControlMoveEnabled() const           = 0;
    virtual TSBool IsCharacterControlRotationEnabled() const       = 0;
    virtual TSBool IsCharacterMoveInCameraSpaceEnabled() const     = 0;
    virtual TSBool IsCharacterRotationInCameraSpaceEnabled() const = 0;
};

#endif

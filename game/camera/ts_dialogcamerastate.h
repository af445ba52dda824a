#ifndef TS_DIALOGCAMERASTATE_H_INCLUDED
#define TS_DIALOGCAMERASTATE_H_INCLUDED

// gSDialogCameraState: the camera admin's dialogue camera. It keeps the
// speaker and listener of the dialogue line and whether a dialogue shot
// runs and is taken from the other side. Choosing the shots is the dialogue
// camera's own work; this record only keeps the roles.

#include "bedrock/kernel/ts_types.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

class eCEntity;
class gCCameraAdmin;

struct GAME_EXPORT gSDialogCameraState
{
    gSDialogCameraState();

    // A dialogue shot or the start-up shot runs.
    TSBool IsActive() const { return Active; }
    // The current shot is taken from the other side.
    TSBool IsMirrored() const { return Mirrored; }
    // No roles, inactive, not mirrored.
    void Reset();
    // Ends the dialogue camera: the roles are cleared and the admin's
    // auto-focus overwrite is off with a target size of 0.
    void Stop(gCCameraAdmin & a_Admin);
    // Starts the dialogue camera with its current roles (no shot is chosen).
    void Start(gCCameraAdmin & a_Admin);
    // Records the roles of a new dialogue line and the kind of shot asked.
    void UpdateRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener, bool a_bChoiceShot, bool a_bStartShot,
                     gCCameraAdmin & a_Admin);
    // Rates the shots for the roles; none is rated yet.
    void RateCameras(gCCameraAdmin & a_Admin);

    eCEntityProxy Speaker;
    eCEntityProxy Listener;
    bool          ChoiceShot = false;
    bool          StartShot  = false;
    bool          Active     = false;
    bool          Mirrored   = false;
};

#endif

#ifndef TS_DIALOGCAMERASTATE_H_INCLUDED
#define TS_DIALOGCAMERASTATE_H_INCLUDED

// gSDialogCameraState: the camera admin's dialogue camera. When the roles
// of a conversation change it frames the two heads: at the start of a
// sequence, and whenever the speaking side changes, it rates every camera
// configuration of the library ("cam_dialog_player_<n>_far" marks
// configuration n; "cam_dialog_<role>_<n>_<size>" its shots, far to
// closeup) by solving each shot for the participants and testing the view
// to both heads, and keeps, for the npc side and the player side, the
// names from the widest to the tightest working shot of the best
// configuration. Later lines walk these lists. A role without a working
// configuration falls back to "cam_dialog_<role>_0_closeup".
//
// While a sequence runs the FX and Ambient sounds play at half volume;
// the volumes saved and whether they are lowered are process-wide.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

class eCEntity;
class gCCameraAdmin;

struct GAME_EXPORT gSDialogCameraState
{
    gSDialogCameraState();

    // A sequence runs or the start-up shot is shown.
    TSBool IsActive() const { return Running || StartupShown; }
    // The rated camera set is the mirrored one.
    TSBool IsMirrored() const { return Mirrored; }
    // Not running, nothing shown, no lists; the roles stay.
    void Reset();
    // A change of the speaking roles (the work of the admin's
    // SetDialogRoles): rates when needed and shows the next shot.
    void UpdateRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener, bool a_bRestart, bool a_bStart,
                     gCCameraAdmin * a_pAdmin);
    // Starts a sequence: rates the cameras, lowers the volumes once and
    // tells the scripts. False without an admin or when the rating fails.
    TSBool Start(gCCameraAdmin * a_pAdmin, bCMatrix const & a_matTargetSpace, bool a_bKeepMirror);
    // Ends the sequence: tells the scripts, restores the volumes, turns the
    // admin's auto-focus overwrite off with size 0 and forgets the roles.
    void Stop(gCCameraAdmin * a_pAdmin);
    // Builds both camera lists for the current roles; false without admin.
    TSBool RateCameras(gCCameraAdmin * a_pAdmin, bCMatrix const & a_matTargetSpace, bool a_bKeepMirror);

    // The head point of the entity: its head bone, or 170 above its place
    // (140 for a creature that is no human); the origin for no entity.
    static bCVector GetDialogHeadPoint(eCEntity * a_pEntity);
    // The six rays from the camera to both heads are free.
    static TSBool IsDialogViewFree(bCVector const & a_vecCamera, bTObjArray<eCEntityProxy> const & a_arrSpeaker,
                                   bTObjArray<eCEntityProxy> const & a_arrListener,
                                   bTObjArray<eCEntityProxy> const & a_arrBoth, bCVector const & a_vecSpeakerHead,
                                   bCVector const & a_vecListenerHead);
    // The ray from the head back to the camera is free; it takes whatever
    // ignore list the physics scene holds.
    static TSBool IsDialogLineFree(bCVector const & a_vecCamera, eCEntity * a_pEntity, bCVector const & a_vecHead);
    // The process-wide saved volumes return to 1 and are not lowered (for
    // tests).
    static void   ResetSavedVolumes();
    static TSBool AreVolumesLowered();

    eCEntityProxy        Speaker;
    eCEntityProxy        Listener;
    bTObjArray<bCString> PlayerCameras;
    bTObjArray<bCString> NpcCameras;
    TSI32                PlayerIndex  = -1;
    TSI32                NpcIndex     = -1;
    bool                 Running      = false;
    bool                 StartupShown = false;
    bool                 NpcHasSpoken = false;
    bool                 Mirrored     = false;
};

#endif

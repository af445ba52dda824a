#include "game/camera/ts_dialogcamerastate.h"

#include "game/camera/admin/ts_cameraadmin.h"

gSDialogCameraState::gSDialogCameraState()
{
    Reset();
}

void gSDialogCameraState::Reset()
{
    Speaker.SetEntity(static_cast<eCEntity *>(nullptr));
    Listener.SetEntity(static_cast<eCEntity *>(nullptr));
    ChoiceShot = false;
    StartShot  = false;
    Active     = false;
    Mirrored   = false;
}

void gSDialogCameraState::Stop(gCCameraAdmin & a_Admin)
{
    Speaker.SetEntity(static_cast<eCEntity *>(nullptr));
    Listener.SetEntity(static_cast<eCEntity *>(nullptr));
    Active = false;
    a_Admin.DisableAutoFocusTargetOverwrite();
    a_Admin.SetAutoFocusTargetSize(0.0f);
}

void gSDialogCameraState::Start(gCCameraAdmin &) {}

void gSDialogCameraState::UpdateRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener, bool a_bChoiceShot,
                                      bool a_bStartShot, gCCameraAdmin &)
{
    Speaker.SetEntity(a_pSpeaker);
    Listener.SetEntity(a_pListener);
    ChoiceShot = a_bChoiceShot;
    StartShot  = a_bStartShot;
}

void gSDialogCameraState::RateCameras(gCCameraAdmin &) {}

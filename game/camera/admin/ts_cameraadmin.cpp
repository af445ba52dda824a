#include "game/camera/admin/ts_cameraadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/admin/ts_findmodule.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCCameraAdmin, eCEngineComponentBase)

gCCameraAdmin * gCCameraAdmin::GetInstance()
{
    return g_FindModule<gCCameraAdmin>();
}

gCCameraAdmin::~gCCameraAdmin() = default;

void gCCameraAdmin::CreateCameraEntity() {}

void gCCameraAdmin::ResetCameraEntity() {}

TSBool gCCameraAdmin::IsFreeFlyCamEnabled() const
{
    return TSFalse;
}

TSBool gCCameraAdmin::IsFreeFlyCamFrozen() const
{
    return TSFalse;
}

TSBool gCCameraAdmin::GetCameraMatrix(bCMatrix &) const
{
    return TSFalse;
}

TSI32 gCCameraAdmin::OnAction(gSAction const &)
{
    return -1;
}

TSBool gCCameraAdmin::GetCameraControlEnabledAxisX() const
{
    return TSTrue;
}

TSBool gCCameraAdmin::GetCameraControlEnabledAxisY() const
{
    return TSTrue;
}

TSBool gCCameraAdmin::GetCameraControlEnabledAxisZ() const
{
    return TSTrue;
}

TSBool gCCameraAdmin::IsCharacterControlMoveEnabled() const
{
    return TSTrue;
}

TSBool gCCameraAdmin::IsCharacterControlRotationEnabled() const
{
    return TSTrue;
}

TSBool gCCameraAdmin::IsCharacterMoveInCameraSpaceEnabled() const
{
    return TSFalse;
}

TSBool gCCameraAdmin::IsCharacterRotationInCameraSpaceEnabled() const
{
    return TSTrue;
}

void gCCameraAdmin::SetDialogRoles(eCEntity *, eCEntity *, bool, bool) {}

void gCCameraAdmin::SetFixCamera(bCMatrix const &, TSF32, TSF32, TSF32, bCEulerAngles const &, bool, TSF32, TSF32,
                                 TSF32, TSF32, TSF32, TSF32, TSF32, TSF32, bool)
{
}

void gCCameraAdmin::SetFixCamera(bCMatrix const &, bCVector const &, bool, TSF32, TSF32, TSF32, TSF32, TSF32, TSF32,
                                 TSF32, TSF32, bool)
{
}

void gCCameraAdmin::SetCameraTargets(eCEntity const *, eCEntity const *, bool, bCVector const &, bool, eCEntity const *,
                                     TSF32)
{
}

void gCCameraAdmin::StopFixCamera() {}

TSBool gCCameraAdmin::IsFixCameraActive() const
{
    return TSFalse;
}

void gCCameraAdmin::OnToggleFixedCam() {}

void gCCameraAdmin::OnToggleFreeFlyCam() {}

TSBool gCCameraAdmin::StartCameraEffect(bCMatrix const &, bCString const &, TSF32, TSF32, TSF32, TSF32, TSF32, TSF32)
{
    return TSFalse;
}

void gCCameraAdmin::StopCameraEffect(bCString const &) {}

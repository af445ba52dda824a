#include "game/camera/ts_cameraadmin.h"

gCCameraAdmin * gCCameraAdmin::GetInstance()
{
    return nullptr;
}

gCCameraAdmin::~gCCameraAdmin() = default;

/*
 * Points the game camera at an entity during a dialogue and releases it again. The start command
 * resolves its target keyword, builds a pose from the target's world matrix plus an offset, and
 * then gives the camera admin either distances and angles or the world position of a second named
 * entity. The stop command holds no data and only tells the camera admin to let go. Both start the
 * script state first unless resumed, and both finish in one call whatever happens. The entities
 * found are cached in two proxies until ResetProxies clears them.
 */
#include "game/infos/ts_infocommandfixcamera.h"

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_runtimeinfo.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandStartFixCamera, gCInfoCommand)
{
    // The two entity keywords are registered with their own converter, while the other properties
    // use the default one.
    TS_PROPERTY_MEMBER_CONV(gCInfoCommandStartFixCamera, m_strCameraTarget, gCPropertyTypeConverterInfoEntityName,
                            "CameraTarget", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCInfoCommandStartFixCamera, m_strCameraPosition, gCPropertyTypeConverterInfoEntityName,
                            "CameraPosition", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_vecTargetOffset, "TargetOffset", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fBestDistance, "BestDistance", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fMinDistance, "MinDistance", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fMaxDistance, "MaxDistance", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fCameraYawAngle, "CameraYawAngle", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fCameraPitchAngle, "CameraPitchAngle", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fFOV, "FOV", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fFOVChangeSpeed, "FOVChangeSpeed", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fMoveSpeedMax, "MoveSpeedMax", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fRotationSpeedMax, "RotationSpeedMax", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fMoveAcceleration, "MoveAcceleration", "", "",
                       bEPropertyType_Default, 0);
    // The double c belongs to the registered name. SetMoveDecceleration notifies with the same
    // string, as does its rotation counterpart, so a change of spelling has to be made in both
    // places.
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fMoveDecceleration, "MoveDecceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fRotationAcceleration, "RotationAcceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_fRotationDecceleration, "RotationDecceleration", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandStartFixCamera, m_bForceCameraReset, "ForceCameraReset", "", "",
                       bEPropertyType_Default, 0);
}

gCInfoCommandStartFixCamera::gCInfoCommandStartFixCamera()
{
    // As the class registry's binding leaves a new object.
    SetStartValues();
}

gCInfoCommandStartFixCamera::~gCInfoCommandStartFixCamera() = default;

// The base class goes first, and the start values are written only if it succeeds; on any other
// result the fields stay as they are and the result is passed on.
bEResult gCInfoCommandStartFixCamera::PostInitializeProperties()
{
    bEResult const enuResult = gCInfoCommand::PostInitializeProperties();
    if (enuResult == bEResult_Ok)
        SetStartValues();
    return enuResult;
}

// Writes the fields directly, without change notifications. OnAttachedToInfo repeats the same
// fifteen values through the setters, so a changed default has to be changed in both lists. The
// two entity keywords are left alone.
void gCInfoCommandStartFixCamera::SetStartValues()
{
    m_vecTargetOffset        = bCVector(0.0f, 0.0f, 0.0f);
    // With all three distances at 500 the permitted range has no width until one of the limits is
    // changed.
    m_fBestDistance          = 500.0f;
    m_fMinDistance           = 500.0f;
    m_fMaxDistance           = 500.0f;
    m_fCameraYawAngle        = 180.0f;
    m_fCameraPitchAngle      = 20.0f;
    m_fFOV                   = 60.0f;
    m_fFOVChangeSpeed        = 30.0f;
    m_fMoveSpeedMax          = 500.0f;
    m_fRotationSpeedMax      = 360.0f;
    m_fMoveAcceleration      = 1000.0f;
    m_fMoveDecceleration     = 1000.0f;
    m_fRotationAcceleration  = 30.0f;
    m_fRotationDecceleration = 180.0f;
    m_bForceCameraReset      = true;
}

// Goes through the setters so that each value is announced. It overwrites whatever these fields
// held before, so a command's own values have to be set after it is attached. The keywords for
// target and position survive.
void gCInfoCommandStartFixCamera::OnAttachedToInfo(gCInfo const &)
{
    SetTargetOffset(bCVector(0.0f, 0.0f, 0.0f));
    SetBestDistance(500.0f);
    SetMinDistance(500.0f);
    SetMaxDistance(500.0f);
    SetCameraYawAngle(180.0f);
    SetCameraPitchAngle(20.0f);
    SetFOV(60.0f);
    SetFOVChangeSpeed(30.0f);
    SetMoveSpeedMax(500.0f);
    SetRotationSpeedMax(360.0f);
    SetMoveAcceleration(1000.0f);
    SetMoveDecceleration(1000.0f);
    SetRotationAcceleration(30.0f);
    SetRotationDecceleration(180.0f);
    SetForceCameraReset(true);
}

gEInfoCommand gCInfoCommandStartFixCamera::GetCommandType()
{
    return gEInfoCommand_StartFixCamera;
}

// The lookup runs only while the proxy has no entity and the keyword isn't empty. A failed lookup
// is therefore tried again on the next call, while a successful one is kept, and a keyword changed
// later takes effect once ResetProxies has run. The reference is always valid, but the entity
// inside may be null, so callers test GetEntity.
eCEntityProxy & gCInfoCommandStartFixCamera::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    if (!m_TargetProxy.GetEntity() && !m_strCameraTarget.IsEmpty())
        m_TargetProxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(m_strCameraTarget));
    return m_TargetProxy;
}

// Works like GetEntityProxy1, with the position keyword. Execute asks for it only if that keyword
// isn't empty.
eCEntityProxy & gCInfoCommandStartFixCamera::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    if (!m_PositionProxy.GetEntity() && !m_strCameraPosition.IsEmpty())
        m_PositionProxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(m_strCameraPosition));
    return m_PositionProxy;
}

void gCInfoCommandStartFixCamera::ResetProxies()
{
    m_TargetProxy.Clear();
    m_PositionProxy.Clear();
}

bool gCInfoCommandStartFixCamera::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // A refused start leaves the camera untouched and the command finished.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance();
    eCEntity *      pTarget = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    // The target is needed even when a camera position is named, because both camera calls below
    // take its pose.
    if (!pCamera || !pTarget)
        return true;
    bCMatrix matPose;
    // The identity stays in use for a target that isn't a geometry entity. The camera then looks
    // at the world origin plus the offset, so an offset of (0, 50, 0) gives exactly that point.
    matPose.SetIdentity();
    if (pTarget->IsKindOf(&eCGeometryEntity::GetThisType()))
        matPose = static_cast<eCGeometryEntity *>(pTarget)->GetWorldMatrix();
    // The offset is added to the translation alone, along the world axes, and doesn't turn with
    // the target. A target at (100, 0, 200) with an offset of (0, 50, 0) gives (100, 50, 200)
    // whichever way it faces. The matrix is a local copy, so the entity itself doesn't move.
    matPose.AccessTranslation() += m_vecTargetOffset;
    // The keyword decides, not the resolved entity. Otherwise a position that can't be found would
    // fall back to distances and angles.
    if (m_strCameraPosition.IsEmpty())
    {
        // This is the only use of the three distances and the two angles; by default 500 for each
        // distance, a yaw of 180 and a pitch of 20. The third angle is fixed at zero.
        pCamera->SetFixCamera(matPose, m_fBestDistance, m_fMinDistance, m_fMaxDistance,
                              bCEulerAngles(m_fCameraYawAngle, m_fCameraPitchAngle, 0.0f), m_bForceCameraReset, m_fFOV,
                              m_fFOVChangeSpeed, m_fMoveSpeedMax, m_fRotationSpeedMax, m_fMoveAcceleration,
                              m_fMoveDecceleration, m_fRotationAcceleration, m_fRotationDecceleration, false);
    }
    else
    {
        eCEntity * pPosition = GetEntityProxy2(a_RuntimeInfo).GetEntity();
        // A named position that is not there leaves the camera as it is.
        if (!pPosition)
            return true;
        // A position entity without geometry has no world position to read here, so the world
        // origin stands in for it.
        bCVector vecPoint(0.0f, 0.0f, 0.0f);
        if (pPosition->IsKindOf(&eCGeometryEntity::GetThisType()))
            vecPoint = static_cast<eCGeometryEntity *>(pPosition)->GetWorldPosition();
        pCamera->SetFixCamera(matPose, vecPoint, m_bForceCameraReset, m_fFOV, m_fFOVChangeSpeed, m_fMoveSpeedMax,
                              m_fRotationSpeedMax, m_fMoveAcceleration, m_fMoveDecceleration, m_fRotationAcceleration,
                              m_fRotationDecceleration, false);
    }
    // Runs after either form of SetFixCamera, with null for each entity pointer. The early returns
    // above skip it, so the camera targets change only together with the fixed camera.
    pCamera->SetCameraTargets(nullptr, nullptr, false, bCVector(0.0f, 0.0f, 0.0f), true, nullptr, -1.0f);
    return true;
}

// Accepts every setting, including keywords that name nobody; Execute deals with those when it
// runs.
bool gCInfoCommandStartFixCamera::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandStartFixCamera::Destroy() {}

// Changes the keyword only and leaves m_TargetProxy as it is. The string in both notifications
// must match the registered property name, here and in the setters that follow.
void gCInfoCommandStartFixCamera::SetCameraTarget(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("CameraTarget", TSFalse);
    m_strCameraTarget = a_strValue;
    NotifyPropertyValueChangedExitEx("CameraTarget", TSFalse);
}

void gCInfoCommandStartFixCamera::SetCameraPosition(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("CameraPosition", TSFalse);
    m_strCameraPosition = a_strValue;
    NotifyPropertyValueChangedExitEx("CameraPosition", TSFalse);
}

void gCInfoCommandStartFixCamera::SetTargetOffset(bCVector const & a_vecValue)
{
    NotifyPropertyValueChangedEnterEx("TargetOffset", TSFalse);
    m_vecTargetOffset = a_vecValue;
    NotifyPropertyValueChangedExitEx("TargetOffset", TSFalse);
}

// Nothing here compares the value with the minimum or maximum. The three distances are stored
// independently, and Execute passes them on unchanged.
void gCInfoCommandStartFixCamera::SetBestDistance(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("BestDistance", TSFalse);
    m_fBestDistance = a_fValue;
    NotifyPropertyValueChangedExitEx("BestDistance", TSFalse);
}

void gCInfoCommandStartFixCamera::SetMinDistance(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("MinDistance", TSFalse);
    m_fMinDistance = a_fValue;
    NotifyPropertyValueChangedExitEx("MinDistance", TSFalse);
}

void gCInfoCommandStartFixCamera::SetMaxDistance(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("MaxDistance", TSFalse);
    m_fMaxDistance = a_fValue;
    NotifyPropertyValueChangedExitEx("MaxDistance", TSFalse);
}

void gCInfoCommandStartFixCamera::SetCameraYawAngle(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("CameraYawAngle", TSFalse);
    m_fCameraYawAngle = a_fValue;
    NotifyPropertyValueChangedExitEx("CameraYawAngle", TSFalse);
}

void gCInfoCommandStartFixCamera::SetCameraPitchAngle(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("CameraPitchAngle", TSFalse);
    m_fCameraPitchAngle = a_fValue;
    NotifyPropertyValueChangedExitEx("CameraPitchAngle", TSFalse);
}

void gCInfoCommandStartFixCamera::SetFOV(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("FOV", TSFalse);
    m_fFOV = a_fValue;
    NotifyPropertyValueChangedExitEx("FOV", TSFalse);
}

void gCInfoCommandStartFixCamera::SetFOVChangeSpeed(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("FOVChangeSpeed", TSFalse);
    m_fFOVChangeSpeed = a_fValue;
    NotifyPropertyValueChangedExitEx("FOVChangeSpeed", TSFalse);
}

void gCInfoCommandStartFixCamera::SetMoveSpeedMax(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("MoveSpeedMax", TSFalse);
    m_fMoveSpeedMax = a_fValue;
    NotifyPropertyValueChangedExitEx("MoveSpeedMax", TSFalse);
}

void gCInfoCommandStartFixCamera::SetRotationSpeedMax(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("RotationSpeedMax", TSFalse);
    m_fRotationSpeedMax = a_fValue;
    NotifyPropertyValueChangedExitEx("RotationSpeedMax", TSFalse);
}

void gCInfoCommandStartFixCamera::SetMoveAcceleration(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("MoveAcceleration", TSFalse);
    m_fMoveAcceleration = a_fValue;
    NotifyPropertyValueChangedExitEx("MoveAcceleration", TSFalse);
}

void gCInfoCommandStartFixCamera::SetMoveDecceleration(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("MoveDecceleration", TSFalse);
    m_fMoveDecceleration = a_fValue;
    NotifyPropertyValueChangedExitEx("MoveDecceleration", TSFalse);
}

void gCInfoCommandStartFixCamera::SetRotationAcceleration(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("RotationAcceleration", TSFalse);
    m_fRotationAcceleration = a_fValue;
    NotifyPropertyValueChangedExitEx("RotationAcceleration", TSFalse);
}

void gCInfoCommandStartFixCamera::SetRotationDecceleration(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("RotationDecceleration", TSFalse);
    m_fRotationDecceleration = a_fValue;
    NotifyPropertyValueChangedExitEx("RotationDecceleration", TSFalse);
}

void gCInfoCommandStartFixCamera::SetForceCameraReset(bool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("ForceCameraReset", TSFalse);
    m_bForceCameraReset = a_bValue;
    NotifyPropertyValueChangedExitEx("ForceCameraReset", TSFalse);
}

// With no properties to register, the class uses the plain form of the macro, without a property
// list.
TS_IMPLEMENT_PROPERTYOBJECT(gCInfoCommandStopFixCamera, gCInfoCommand)

gCInfoCommandStopFixCamera::gCInfoCommandStopFixCamera() = default;

gCInfoCommandStopFixCamera::~gCInfoCommandStopFixCamera() = default;

gEInfoCommand gCInfoCommandStopFixCamera::GetCommandType()
{
    return gEInfoCommand_StopFixCamera;
}

bool gCInfoCommandStopFixCamera::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // No check is made whether a fixed camera is active, so the stop request is sent even if no
    // start command ran before. Without a camera admin the command just finishes.
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->StopFixCamera();
    return true;
}

bool gCInfoCommandStopFixCamera::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandStopFixCamera::Destroy() {}

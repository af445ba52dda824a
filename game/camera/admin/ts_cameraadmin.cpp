/*
 * Runs the game camera. Each frame Process reloads changed library files, places the target space
 * at the followed entity, lets the current camera state move the camera, and then serves the
 * running effects, the camera entity and the audio listener. Nearly all of it works on m_Current,
 * whose target data is written by input, dialogue, fixed and free-fly cameras and whose frame data
 * holds the resulting pose; m_Test is a separate state for trial runs. Camera types and effects
 * are found in two maps by lower-case name, so ReadCameraDocs has to fill them before a camera can
 * be set. File notices only queue names under the camera lock for the next Process.
 */
#include "game/camera/admin/ts_cameraadmin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "archivist/ts_node.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/admin/ts_findmodule.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/camera/ts_cameradump.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/movement/ts_movementtypes.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCCameraAdmin, eCEngineComponentBase)

namespace
{
    char const * const s_pcCameraEntity  = "PC_Camera";
    char const * const s_pcNormalCamera  = "cam_normal";
    char const * const s_pcCinemaCamera  = "cam_cinema";
    char const * const s_pcSourceFile    = "ts_cameraadmin";
    // Stands first in the save chunk. ReadSaveGame takes the sixteen matrix elements only when the
    // stored number equals this one, so a changed chunk layout needs a new number here.
    TSU32 const        s_u32ChunkVersion = 2;

    // The values of the target step that live from frame to frame, shared
    // by every camera state; never destroyed.
    struct SProcessValues
    {
        // World height of the target space at the end of the last UpdateCameraActions;
        // MovementCorrections holds a jumping or falling target at or near it.
        TSF32 fLastTargetY = 0.0f;
        // True from the first iteration of a slide on, so that the warm-up clock is cleared once
        // per slide.
        bool  bSlideLatch  = false;
        // Set when a falling target is further from the camera than half the jump-on distance;
        // from then on its height is no longer held. It stays set until a jump, a target without a
        // movement set, or a fall out of None, Stand or RagDoll clears it.
        bool  bLongFall    = false;
    };

    SProcessValues & ProcessValues()
    {
        // Allocated at the first call and not freed, so the order in which statics are destroyed
        // at exit cannot leave a caller with a dead object.
        static SProcessValues & s_Values = *new SProcessValues();
        return s_Values;
    }

    // The admin's listener at the file system: it holds nothing and lives
    // for the process, so a notification that arrives late finds it.
    class CFileChangeListener : public IRKFileChangeListener2
    {
    public:
        // Looks the admin up for each notice instead of keeping a pointer; a notice for which no
        // admin is found is dropped.
        void OnFileChanged(SRKFileChangeEx const & a_Change) override
        {
            if (gCCameraAdmin * const pAdmin = gCCameraAdmin::GetInstance())
                pAdmin->OnFileChanged(a_Change.Name);
        }
    };

    CFileChangeListener & FileChangeListener()
    {
        static CFileChangeListener & s_Listener = *new CFileChangeListener();
        return s_Listener;
    }

    // Makes the key for both library maps. Each Find on them goes through it, so a name matches
    // whatever its case.
    bCString Lower(bCString const & a_strName)
    {
        bCString strKey = a_strName;
        strKey.ToLower();
        return strKey;
    }

    TSF32 FrameTime()
    {
        return eCTimer::GetInstance().GetFrameTimeInSeconds();
    }

    // Null while there is no application or it has no main camera; callers have to allow for that.
    eCCameraBase * MainCamera()
    {
        eCApplication * const pApplication = eCApplication::GetInstance();
        return pApplication ? pApplication->GetMainCamera() : nullptr;
    }

    bool EditorRunning()
    {
        eCApplication * const pApplication = eCApplication::GetInstance();
        return pApplication && pApplication->IsEditorRunning();
    }

    // Every value one camera iteration after the first of a frame reads
    // from the iteration before it and writes for the next, as bytes, so
    // that two iterations compare bit for bit. The ignore lists are not in
    // it: each iteration clears and rebuilds them from the admin's entities
    // before anything reads them. Nor is the active overlay effect, which
    // only the first iteration (the full step) starts or stops.
    class CIterationValues
    {
    public:
        // Refills the buffer from its start in a fixed order, so that the same offset in two
        // objects holds the same value. A new value that one iteration hands to the next has to be
        // added here; left out, the loop in Process could stop while that value is still changing.
        void Take(gSCameraState const & a_State, SProcessValues const & a_Process, bCVector const & a_vecHeadOffset,
                  bCVector const & a_vecTargetOffset, eCCameraBase const * a_pMainCamera)
        {
            m_iSize                      = 0;
            m_bOverflow                  = false;
            gSCameraFrameData const &  F = a_State.Frame;
            gSCameraTargetData const & T = a_State.Target;
            Put(F.Pose);
            Put(F.LastPose);
            Put(F.MoveVelocity);
            Put(F.MoveAcceleration);
            Put(F.RotationSpeed);
            Put(F.RotationAcceleration);
            Put(F.FieldOfView);
            Put(F.FieldOfViewSpeed);
            Put(F.WantedPosition);
            Put(F.WantedLookAt);
            Put(F.WarmUpClock);
            Put(F.JumpClock);
            Put(F.JumpLookClock);
            Put(F.LookAt);
            Put(F.TargetOffset);
            Put(F.CollisionPush);
            Put(F.CurrentFocalRange);
            Put(F.FocalRangeSpeed);
            Put(T.TargetSpace);
            Put(T.WantedDistance);
            Put(T.DistanceLimit);
            Put(T.DistanceLimitImmediate);
            Put(T.Angles);
            Put(T.Mirrored);
            Put(T.FixRotationDistance);
            Put(T.Distance);
            Put(T.DistanceSpeed);
            Put(T.DistanceAcceleration);
            Put(T.LastWantedDistance);
            // An array of bool has no padding, so its bytes depend on the flags alone.
            bool const arrFlags[] = {T.CameraChanged,  T.OverlayEffectChanged,
                                     T.ResetPending,   T.TargetAirborne,
                                     T.ExternalCamera, T.ExternalCameraFrozen,
                                     T.MoveForward,    T.MoveBackward,
                                     T.MoveLeft,       T.MoveRight,
                                     T.MoveUp,         T.MoveDown,
                                     T.MoveFast};
            Put(arrFlags);
            Put(T.FreeAngles);
            // Stored as an address: two iterations with different type objects do not compare
            // equal, while changes inside one type object go unseen here.
            Put(a_State.Type);
            // The iso step raises the type's maximum distance.
            TSF32 const fMaxDistance = a_State.Type ? a_State.Type->GetCamTargetMaxDistance() : 0.0f;
            Put(fMaxDistance);
            Put(a_Process.fLastTargetY);
            Put(a_Process.bSlideLatch);
            Put(a_Process.bLongFall);
            Put(gSCameraState::AccessJumpLatch());
            Put(a_vecHeadOffset);
            Put(a_vecTargetOffset);
            bool const bCamera = a_pMainCamera != nullptr;
            Put(bCamera);
            if (a_pMainCamera)
            {
                Put(a_pMainCamera->GetViewMatrix());
                Put(a_pMainCamera->GetProjectionMatrix());
                Put(a_pMainCamera->GetPosition());
                Put(a_pMainCamera->GetRotation());
                Put(a_pMainCamera->GetClipDepth());
                Put(a_pMainCamera->GetFieldOfView());
                Put(a_pMainCamera->GetFocalRange());
            }
        }
        // Values that did not all fit never compare equal.
        bool operator==(CIterationValues const & a_Other) const
        {
            // The sizes are compared before memcmp, so only bytes that both objects have filled
            // are read; the rest of the array is uninitialised. Comparing bytes is stricter than
            // comparing floats: 0.0 and -0.0 differ here.
            return !m_bOverflow && !a_Other.m_bOverflow && m_iSize == a_Other.m_iSize &&
                   std::memcmp(m_arrBytes, a_Other.m_arrBytes, m_iSize) == 0;
        }

    private:
        // Appends the bytes of one value. A value that no longer fits is dropped and sets
        // m_bOverflow, which makes the comparison fail; the frame then simply runs all its
        // iterations.
        template <typename T> void Put(T const & a_Value)
        {
            static_assert(std::is_trivially_copyable<T>::value, "values are compared as bytes");
            if (m_iSize + sizeof(T) > sizeof(m_arrBytes))
            {
                m_bOverflow = true;
                return;
            }
            std::memcpy(m_arrBytes + m_iSize, &a_Value, sizeof(T));
            m_iSize += sizeof(T);
        }

        std::size_t   m_iSize     = 0;
        bool          m_bOverflow = false;
        // If Take outgrows this size the camera still works, but a reset frame no longer stops
        // early.
        unsigned char m_arrBytes[1024];
    };

    // A null entity gives null, so the entity of an unset proxy can be passed in without a test.
    eCGeometryEntity * Geometry(eCEntity const * a_pEntity)
    {
        return a_pEntity ? const_cast<eCEntity *>(a_pEntity)->QueryGeometryEntity() : nullptr;
    }

    // Gives the property set as T only when it exists and its runtime type is T or derived from T.
    // The IsKindOf test is what makes the static_cast valid; a missing entity, a missing set or
    // another type gives null.
    template <typename T> T * Component(eCEntity const * a_pEntity, eEPropertySetType a_enuType)
    {
        if (!a_pEntity)
            return nullptr;
        eCEntityPropertySet * const pSet = const_cast<eCEntity *>(a_pEntity)->GetPropertySet(a_enuType);
        return pSet && pSet->IsKindOf(&T::GetThisType()) ? static_cast<T *>(pSet) : nullptr;
    }

    bCMatrix RotationOf(bCMatrix const & a_matSource)
    {
        bCMatrix matResult = a_matSource.GetRotation();
        // Without a translation the result turns an offset but does not shift it, which is what
        // the callers rely on when they transform offsets with it.
        matResult.ModifyTranslation(bCVector(0.0f, 0.0f, 0.0f));
        return matResult;
    }

    void AddIgnored(bTObjArray<eCEntityProxy> & a_arrList, eCEntity * a_pEntity)
    {
        eCEntityProxy Proxy;
        Proxy.SetEntity(a_pEntity);
        a_arrList.Add(Proxy);
    }

    // The length of a_vecRay is the reach of the test, so callers pass a direction times a
    // distance. a_fDistance is written only when the result is true.
    bool RayHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, TSU32 a_u32Flags, TSF32 & a_fDistance)
    {
        eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
        if (!pScene || !pScene->TraceRayNearestHit(a_vecOrigin, a_vecRay, nullptr, a_u32Flags, nullptr,
                                                   static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0)))
            return false;
        eCPhysicQueryReport const * const pReport = pScene->GetQueryReport();
        if (!pReport)
            return false;
        a_fDistance = pReport->m_fDistance;
        return true;
    }

    // Degrees between two directions, the cosine clamped.
    TSF32 AngleDeg(bCVector a_vecA, bCVector a_vecB)
    {
        a_vecA.Normalize();
        a_vecB.Normalize();
        // Rounding can push the dot product of two unit vectors slightly past 1, and acos would
        // then give NaN. The result lies between 0 and 180 and carries no sign; callers work that
        // out themselves.
        TSF32 const fCos = std::min(std::max(a_vecA.GetDotProduct(a_vecB), -1.0f), 1.0f);
        return std::acos(fCos) / g_fDegToRad;
    }
} // namespace

// --- the processor -----------------------------------------------------------------------------

gCCameraAdmin::CProcessor::~CProcessor()
{
    // Register was given the address of this object, so it has to be taken back before the object
    // dies.
    Detach();
}

void gCCameraAdmin::CProcessor::OnProcess()
{
    if (m_pAdmin)
        m_pAdmin->OnProcess();
}

void gCCameraAdmin::CProcessor::Attach(gCCameraAdmin * a_pAdmin)
{
    // A second Attach must not leave the object registered twice.
    if (m_pAdmin)
        eCProcessor::GetInstance().Unregister(this);
    m_pAdmin = a_pAdmin;
    eCProcessor::GetInstance().Register(this);
}

void gCCameraAdmin::CProcessor::Detach()
{
    // Detach may run twice: the admin's destructor calls it, and the processor's own destructor
    // calls it again. The test turns the second call into a mere clearing of the pointer.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pAdmin = nullptr;
}

// --- module life -------------------------------------------------------------------------------

gCCameraAdmin * gCCameraAdmin::GetInstance()
{
    return g_FindModule<gCCameraAdmin>();
}

bCCriticalSection & gCCameraAdmin::GetCameraLock()
{
    // Guards the two lists of changed file names. It is not freed, so a notice that comes late in
    // the process still finds a lock.
    static bCCriticalSection & s_Lock = *new bCCriticalSection();
    return s_Lock;
}

// Clears what all camera states share, including the jump latch that lives in gSCameraState.
// Invalidate does not touch these values.
void gCCameraAdmin::ResetProcessValues()
{
    ProcessValues()                  = SProcessValues();
    gSCameraState::AccessJumpLatch() = false;
}

gCCameraAdmin::gCCameraAdmin()
{
    // The members get their start values before the admin can be reached through the component
    // registry and the processor.
    Invalidate();
    g_RegisterGameComponent(*this, "gCCameraAdmin");
    m_Processor.Attach(this);
}

gCCameraAdmin::~gCCameraAdmin()
{
    // Detached first, so that no frame call reaches the admin while it is being torn down.
    m_Processor.Detach();
    // Shutdown unregisters the listener and clears the flag, so this runs only when Shutdown did
    // not.
    if (m_bListenerRegistered)
        eCVirtualFileSystem::GetInstance().UnregisterFileChangeListener(&FileChangeListener());
}

TSU16 gCCameraAdmin::GetVersion() const
{
    return 2;
}

bEResult gCCameraAdmin::Create()
{
    return eCEngineComponentBase::Create();
}

void gCCameraAdmin::Destroy()
{
    Invalidate();
    eCEngineComponentBase::Destroy();
}

bEResult gCCameraAdmin::Initialize()
{
    return bEResult_Ok;
}

bEResult gCCameraAdmin::PostInitialize()
{
    ReadCameraDocs();
    // With the editor running no listener is registered, and changed files are not picked up
    // through it. The flag records whether the registration succeeded, and unregistering later
    // depends on it.
    if (!EditorRunning() && !m_bListenerRegistered)
        m_bListenerRegistered =
            eCVirtualFileSystem::GetInstance().RegisterFileChangeListener(&FileChangeListener()) != TSFalse;
    return bEResult_Ok;
}

bEResult gCCameraAdmin::Shutdown()
{
    m_mapCameraTypes.RemoveAll();
    m_mapCameraEffects.RemoveAll();
    // The states hold plain pointers to the types. With the maps emptied these could point at
    // released objects, so they are cleared here.
    m_Current.Type = nullptr;
    m_Test.Type    = nullptr;
    if (m_bListenerRegistered)
        eCVirtualFileSystem::GetInstance().UnregisterFileChangeListener(&FileChangeListener());
    m_bListenerRegistered = false;
    Destroy();
    return bEResult_Ok;
}

// Puts the camera's running state back to its start values, both for a new admin and when Destroy
// is called. The library maps, the lists of changed files and the listener flag are left alone.
void gCCameraAdmin::Invalidate()
{
    m_CameraEntity.SetEntity(static_cast<eCEntity *>(nullptr));
    m_bExternalCamera        = false;
    m_bExternalCameraFrozen  = false;
    m_vecHeadOffset          = bCVector(0.0f, 0.0f, 0.0f);
    m_vecWantedTargetOffset  = bCVector(0.0f, 0.0f, 0.0f);
    m_vecCurrentTargetOffset = bCVector(0.0f, 0.0f, 0.0f);
    m_bUseHeadBone           = true;
    // A negative speed means that a new target offset takes effect at once instead of gliding.
    m_fTargetOffsetSpeed     = -1.0f;
    m_Current.Reset();
    m_Test.Reset();
    m_arrRunningEffects.RemoveAll();
    m_bFixCameraActive     = false;
    m_fAutoFocusTargetSize = 0.0f;
    m_bAutoFocusOverwrite  = false;
    m_bRestoreTargetSpace  = false;
    m_matSavedTargetSpace.SetIdentity();
    m_bIsoCameraEnabled = false;
    m_iDialogueHold     = 0;
    m_bCameraHasRun     = false;
}

bEResult gCCameraAdmin::WorldActivate()
{
    return eCEngineComponentBase::WorldActivate();
}

bEResult gCCameraAdmin::WorldDeactivate()
{
    // Process copies the current target space into this member. Identity keeps the space of the
    // world being left out of a save until the next Process fills it again.
    m_matSavedTargetSpace.SetIdentity();
    return eCEngineComponentBase::WorldDeactivate();
}

eCStatistic * gCCameraAdmin::CreateStatistics()
{
    return new gCCameraDumpMain();
}

// --- the save game -----------------------------------------------------------------------------

bEResult gCCameraAdmin::WriteSaveGame(bCOStream & a_Stream)
{
    // The chunk is the version, sixteen floats and then the data of the base class; ReadSaveGame
    // reads them in the same order. The matrix is the copy that Process made at the end of the
    // last frame, not the live target space.
    a_Stream.Write(s_u32ChunkVersion);
    for (TSI32 i = 0; i < 16; ++i)
        a_Stream.Write(m_matSavedTargetSpace.GetElement(i));
    return eCEngineComponentBase::WriteSaveGame(a_Stream);
}

bEResult gCCameraAdmin::ReadSaveGame(bCIStream & a_Stream)
{
    TSU32 u32Version = 0;
    a_Stream.Read(u32Version);
    // A chunk that ends early is reported but still answered with Ok, so that loading goes on. The
    // base class is not called, since the stream has already failed.
    if (a_Stream.IsFailed())
    {
        m_matSavedTargetSpace.SetIdentity();
        m_bRestoreTargetSpace = false;
        bCErrorAdmin::GetInstance().CallFaultError("gCCameraAdmin::ReadSaveGame - the camera chunk ends early",
                                                   s_pcSourceFile, __LINE__);
        return bEResult_Ok;
    }
    // For another version no layout is assumed: the target space is dropped, and
    // CreateCameraEntity later starts the camera at the player.
    if (u32Version != s_u32ChunkVersion)
    {
        m_matSavedTargetSpace.SetIdentity();
        m_bRestoreTargetSpace = false;
        return eCEngineComponentBase::ReadSaveGame(a_Stream);
    }
    // The elements go into a local array and the stream is tested after all sixteen, so a short
    // chunk cannot leave a half-read matrix in the member.
    TSF32 arrElements[16] = {};
    for (TSF32 & fElement : arrElements)
        a_Stream.Read(fElement);
    if (a_Stream.IsFailed())
    {
        m_matSavedTargetSpace.SetIdentity();
        m_bRestoreTargetSpace = false;
        bCErrorAdmin::GetInstance().CallFaultError("gCCameraAdmin::ReadSaveGame - the camera chunk ends early",
                                                   s_pcSourceFile, __LINE__);
        return bEResult_Ok;
    }
    m_matSavedTargetSpace = bCMatrix(arrElements);
    // Tells CreateCameraEntity to start from this space instead of the player; it clears the flag
    // once it has done so.
    m_bRestoreTargetSpace = true;
    return eCEngineComponentBase::ReadSaveGame(a_Stream);
}

// --- the camera entity -------------------------------------------------------------------------

void gCCameraAdmin::CreateCameraEntity()
{
    // Finds the camera entity and then starts the normal camera in one of two ways: from a target
    // space loaded with a save game, or aimed at the player. If the library has no normal camera
    // type, it stops after finding the entity.
    eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
    eCEntity *           pCamera = nullptr;
    if (pScene)
    {
        bCString const strName(s_pcCameraEntity);
        // A second entity of this name is reported and not refused; the one the scene returns by
        // name is used. The check is skipped while the editor runs.
        if (!EditorRunning() && pScene->GetNumEntitiesByName(strName) > 1)
            bCErrorAdmin::GetInstance().CallFaultError("gCCameraAdmin::CreateCameraEntity - current world has more "
                                                       "than one camera entity with name 'PC_Camera' ! ",
                                                       s_pcSourceFile, __LINE__);
        pCamera = pScene->GetEntityByName(strName);
    }
    // UpdateCameraHelper moves the camera as a dynamic entity, so any other kind of entity under
    // this name counts as no camera.
    m_CameraEntity.SetEntity(pCamera && pCamera->QueryDynamicEntity() ? pCamera : nullptr);

    gCCameraTypeBase * const pType = m_mapCameraTypes.Find(Lower(bCString(s_pcNormalCamera)));
    if (!pType)
        return;
    ApplyCameraType(bCString(s_pcNormalCamera), pType);
    if (m_bRestoreTargetSpace)
    {
        // Null targets leave the target space alone, and UpdateCameraActions then finds no entity
        // whose position would overwrite the loaded space.
        SetCameraTargets(nullptr, nullptr, false, bCVector(0.0f, 0.0f, 0.0f), false, nullptr, -1.0f);
        m_Current.Target.CameraChanged = true;
        ResetCurrentCamera();
        StopAllCameraEffects();
        m_Current.Target.TargetSpace = m_matSavedTargetSpace.GetOrthonormalized();
        // Must follow the copy above, because Process overwrites m_matSavedTargetSpace at its end.
        // With the reset pending it runs up to 50 iterations, which gives the camera time to
        // settle at the loaded space.
        Process();
        m_bRestoreTargetSpace = false;
        return;
    }
    TargetPlayer();
    m_Current.Target.CameraChanged = true;
    ResetCurrentCamera();
    StopAllCameraEffects();
}

// a_pType must not be null; both callers look it up and test it first. The field of view is
// written straight into the frame data, so it starts at the value of the type.
void gCCameraAdmin::ApplyCameraType(bCString const & a_strName, gCCameraTypeBase * a_pType)
{
    m_Current.Target.FixRotationDistance = -1.0f;
    m_Current.SetCameraType(a_strName, a_pType, true, true);
    m_Current.Frame.FieldOfView = a_pType->GetCamFOV();
}

void gCCameraAdmin::TargetPlayer()
{
    gCSession * const pSession = gCSession::GetInstance();
    eCEntity * const  pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    // The call is not forced, so it changes nothing while a fixed or a dialogue camera is active.
    // StopFixCamera therefore clears its flag before it comes here.
    SetCameraTargets(pPlayer, pPlayer, false, bCVector(0.0f, 170.0f, 0.0f), false, nullptr, -1.0f);
}

// Looks the entity up again but leaves the camera type, the targets and the angles as they are,
// unlike CreateCameraEntity.
void gCCameraAdmin::ResetCameraEntity()
{
    eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
    eCEntity * const     pCamera = pScene ? pScene->GetEntityByName(bCString(s_pcCameraEntity)) : nullptr;
    m_CameraEntity.SetEntity(pCamera && pCamera->QueryDynamicEntity() ? pCamera : nullptr);
}

eCDynamicEntity * gCCameraAdmin::GetCamera() const
{
    eCEntity * const pEntity = m_CameraEntity.GetEntity();
    return pEntity ? pEntity->QueryDynamicEntity() : nullptr;
}

void gCCameraAdmin::UpdateCameraHelper()
{
    eCDynamicEntity * const pCamera = GetCamera();
    // The entity follows the pose only while the camera is upright. With the Y axis level or
    // pointing down it keeps the last matrix it was given.
    if (pCamera && m_Current.Frame.Pose.GetYAxis().GetY() > 0.0f)
        pCamera->SetLocalMatrix(m_Current.Frame.Pose);
}

// --- queries -----------------------------------------------------------------------------------

TSBool gCCameraAdmin::GetCameraMatrix(bCMatrix & a_matOut) const
{
    // The matrix is filled in even when the result is false; false means that no camera update has
    // succeeded since the last Invalidate.
    a_matOut = m_Current.Frame.Pose;
    return m_bCameraHasRun ? TSTrue : TSFalse;
}

TSBool gCCameraAdmin::GetCameraControlEnabledAxisX() const
{
    return m_Current.GetCameraControlEnabledAxisX();
}

TSBool gCCameraAdmin::GetCameraControlEnabledAxisY() const
{
    return m_Current.GetCameraControlEnabledAxisY();
}

TSBool gCCameraAdmin::GetCameraControlEnabledAxisZ() const
{
    return m_Current.GetCameraControlEnabledAxisZ();
}

TSBool gCCameraAdmin::IsCharacterControlMoveEnabled() const
{
    return m_Current.IsCharacterControlMoveEnabled();
}

TSBool gCCameraAdmin::IsCharacterControlRotationEnabled() const
{
    return m_Current.IsCharacterControlRotationEnabled();
}

TSBool gCCameraAdmin::IsCharacterMoveInCameraSpaceEnabled() const
{
    return m_Current.IsCharacterMoveInCameraSpaceEnabled();
}

TSBool gCCameraAdmin::IsCharacterRotationInCameraSpaceEnabled() const
{
    return m_Current.IsCharacterRotationInCameraSpaceEnabled();
}

TSBool gCCameraAdmin::IsCameraInDestinationPose() const
{
    // While a reset is pending the camera has still to be placed, even if both speeds happen to be
    // zero.
    if (m_Current.Target.ResetPending)
        return TSFalse;
    // The test is for exactly zero, so a speed that has merely become small still counts as
    // moving.
    return m_Current.Frame.MoveVelocity.GetSquareMagnitude() == 0.0f && m_Current.Frame.RotationSpeed == 0.0f;
}

TSBool gCCameraAdmin::IsCameraTargetOriented() const
{
    return !IsDialogCameraActive() && !m_bFixCameraActive;
}

TSBool gCCameraAdmin::IsFreeFlyCamEnabled() const
{
    return m_bExternalCamera;
}

TSBool gCCameraAdmin::IsFreeFlyCamFrozen() const
{
    return m_bExternalCameraFrozen;
}

TSBool gCCameraAdmin::IsFixCameraActive() const
{
    return m_bFixCameraActive;
}

eCEntity const * gCCameraAdmin::GetTarget() const
{
    return m_Target.GetEntity();
}

eCEntity * gCCameraAdmin::GetCameraTargets(eCEntityProxy & a_RotationEntity, bool & a_bUseHeadBone,
                                           bCVector & a_vecOffset)
{
    // a_vecOffset receives the wanted offset and not the one gliding towards it, so a caller can
    // keep these values and hand them back to SetCameraTargets later.
    a_RotationEntity = m_RotationEntity;
    a_bUseHeadBone   = m_bUseHeadBone;
    a_vecOffset      = m_vecWantedTargetOffset;
    return m_Target.GetEntity();
}

// --- targets -----------------------------------------------------------------------------------

void gCCameraAdmin::SetCameraTargets(eCEntity const * a_pTarget, eCEntity const * a_pRotationEntity,
                                     bool a_bUseHeadBone, bCVector const & a_vecOffset, bool a_bForce,
                                     eCEntity const * a_pIgnoreEntity, TSF32 a_fOffsetSpeed)
{
    // While a fixed camera is active only forced calls get through. While a dialogue camera is
    // active without a fixed one, no call gets through, forced or not.
    if (m_bFixCameraActive && !a_bForce)
        return;
    if (!m_bFixCameraActive && IsDialogCameraActive())
        return;
    // A zero head offset makes CalculateTargetPositionOffset measure the head bone anew; the
    // offset of the previous target must not be used for this one.
    m_vecHeadOffset          = bCVector(0.0f, 0.0f, 0.0f);
    m_bUseHeadBone           = a_bUseHeadBone;
    // With a speed of 0 or more the glide starts from the offset wanted so far, so this line has
    // to stand before the next one overwrites it. Going from a height of 170 to 100 at speed 50
    // takes about 1.4 seconds; with a negative speed the new offset holds at once.
    m_vecCurrentTargetOffset = a_fOffsetSpeed < 0.0f ? a_vecOffset : m_vecWantedTargetOffset;
    m_vecWantedTargetOffset  = a_vecOffset;
    m_fTargetOffsetSpeed     = a_fOffsetSpeed;
    m_Target.SetEntity(const_cast<eCEntity *>(a_pTarget));
    m_RotationEntity.SetEntity(const_cast<eCEntity *>(a_pRotationEntity));
    m_IgnoreEntity.SetEntity(const_cast<eCEntity *>(a_pIgnoreEntity));

    // Without a geometry entity, a null target included, the proxies and offsets have changed but
    // the target space, distance and angles stay. Fixed cameras and a loaded target space rely on
    // this.
    eCGeometryEntity const * const pTarget = Geometry(a_pTarget);
    if (!pTarget)
        return;
    gSCameraTargetData & Target = m_Current.Target;
    // The point the camera was heading for stays where it is while the
    // target space moves to the new target.
    if (Target.WantedDistance < 1.0f)
        Target.WantedDistance = 1.0f;
    // The rotation of the old space combined with the wanted yaw and pitch; its Z axis points from
    // the camera towards the target.
    bCMatrix const matTurn = RotationOf(Target.TargetSpace) * [&]
    {
        bCMatrix matYaw;
        matYaw.SetToRotationAxisY(Target.Angles.GetYaw() * g_fDegToRad);
        bCMatrix matPitch;
        matPitch.SetToRotationAxisX(Target.Angles.GetPitch() * g_fDegToRad);
        return matYaw * matPitch;
    }();
    // The point the camera was heading for: back from the old target along the view direction.
    // With an unrotated space at the origin, zero angles and a wanted distance of 300 it is (0, 0,
    // -300).
    bCVector const vecG = Target.TargetSpace.GetTranslation() - matTurn.GetZAxis() * Target.WantedDistance;

    bCMatrix                 matSpace  = pTarget->GetWorldMatrix();
    eCGeometryEntity const * pRotate   = Geometry(a_pRotationEntity);
    // The position comes from the target but the orientation from the rotation entity; without one
    // the space is aligned with the world axes.
    bCMatrix const           matRotate = pRotate ? RotationOf(pRotate->GetWorldMatrix())
                                                 : []
    {
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        return matIdentity;
    }();
    // The new space sits at the point the frame step orbits (the head bone
    // or the target offset above the target), not at the target's feet: the
    // head offset was just cleared, and a space at the feet would steepen
    // the pitch and lengthen the distance by the offset on every call, so
    // the camera would climb each time the targets are set again.
    bCVector const vecTargetPosition = matSpace.GetTranslation();
    matSpace                         = matRotate;
    matSpace.ModifyTranslation(vecTargetPosition);
    // CalculateTargetPositionOffset reads m_Target, so the proxy must already be set here. It is
    // given the space at the target's own origin and answers with an offset in world axes.
    bCVector const vecPosition = vecTargetPosition + CalculateTargetPositionOffset(matSpace);
    matSpace.ModifyTranslation(vecPosition);
    Target.TargetSpace = matSpace.GetOrthonormalized();

    bCVector const vecCentre = Target.TargetSpace.GetTranslation();
    // Measured from where the camera stands now, whereas the wanted distance below is measured
    // from the point it was heading for.
    Target.SetDistance((vecCentre - m_Current.Frame.Pose.GetTranslation()).GetMagnitude());
    // If that point is (0, 0, -300) and the new centre is (0, 0, 100), the wanted distance becomes
    // 400 and yaw and pitch come out as 0, so the camera keeps heading for the same place.
    Target.WantedDistance = (vecCentre - vecG).GetMagnitude();

    bCVector const vecA = vecCentre - vecG;
    bCVector const vecZ = Target.TargetSpace.GetZAxis();
    bCVector const vecFlat(vecA.GetX(), 0.0f, vecA.GetZ());
    // A view straight up or down has no horizontal direction; the yaw is then 0, and AngleDeg is
    // not asked to normalise a zero vector.
    TSF32          fYaw = vecFlat.GetSquareMagnitude() > 0.0f ? AngleDeg(vecZ, vecFlat) : 0.0f;
    // AngleDeg has no sign, so the cross product supplies it: with Z as forward, a direction along
    // +X gives a positive Y and a yaw of +90, one along -X gives -90.
    if (vecZ.GetCrossProduct(vecFlat).GetY() < 0.0f)
        fYaw = -fYaw;
    // The angle from straight up, less 90: a level view gives 0, and a view direction of (0, -1,
    // 1) gives 135 - 90 = 45. A positive pitch thus means that the camera stands above the target
    // and looks down.
    TSF32 const fPitch =
        vecA.GetSquareMagnitude() > 0.0f ? AngleDeg(Target.TargetSpace.GetYAxis(), vecA) - 90.0f : 0.0f;
    Target.Angles.SetYaw(fYaw);
    Target.Angles.SetPitch(fPitch);
}

// When the orbit point had to be pulled in, the camera behind it may stand
// in a wall: the point gives way backwards, to 5 cm before what is behind it,
// but only when a step of the same length to one side (left first) is free,
// and no further than the way from that side to the backward point allows.
bCVector gCCameraAdmin::ShoulderStepBack(bCVector const & a_vecEnd, bCMatrix const & a_matTarget,
                                         bCVector const & a_vecSide, TSF32 a_fStep) const
{
    bCVector const vecNone(0.0f, 0.0f, 0.0f);
    // The comparison is negated so that a step that is not a number is turned away along with zero
    // and negative ones.
    if (!(a_fStep > 0.0f))
        return vecNone;
    bCMatrix matPitch;
    matPitch.SetToRotationAxisX(m_Current.Target.Angles.GetPitch() * g_fDegToRad);
    // Backwards here comes from the target space and the wanted pitch; the yaw takes no part in
    // it.
    bCVector const vecBack = -(RotationOf(a_matTarget) * matPitch).GetZAxis().GetNormalized();
    TSF32          fBack   = 0.0f;
    // With nothing behind the point within the step there is nothing to give way to, and the point
    // stays where it is.
    if (!RayHit(a_vecEnd, vecBack * a_fStep, 257, fBack))
        return vecNone;
    // A hit at 30 leaves a way of 25; a hit nearer than 5 leaves none.
    TSF32 fWay = std::max(fBack - 5.0f, 0.0f);

    TSF32    fSideHit = 0.0f;
    // The side opposite to a_vecSide is tried first. The step back is given up only when both
    // sides are blocked within a_fStep.
    bCVector vecFree  = -a_vecSide;
    if (RayHit(a_vecEnd, vecFree * a_fStep, 1, fSideHit))
    {
        vecFree = a_vecSide;
        if (RayHit(a_vecEnd, vecFree * a_fStep, 1, fSideHit))
            return vecNone;
    }
    bCVector const vecFrom   = a_vecEnd + vecFree * a_fStep;
    // Runs from the free side point to the backward point. The two legs are at right angles, so
    // for a step of 80 this ray is about 113 long.
    bCVector const vecToBack = a_vecEnd + vecBack * a_fStep - vecFrom;
    TSF32          fAcross   = 0.0f;
    // The smaller of the two ways counts: hits at 30 behind and at 20 on this ray give 25 and 15,
    // and the point moves back by 15.
    if (RayHit(vecFrom, vecToBack, 257, fAcross))
        fWay = std::min(fWay, std::max(fAcross - 5.0f, 0.0f));
    return vecBack * fWay;
}

// Gives the offset, in world axes, from the target's origin to the point the camera orbits: first
// the head bone or the target offset is chosen, then walls pull it in for the player, then water
// lifts it. It is no pure query, since a call may store a head offset and moves the gliding target
// offset on by one frame's step.
bCVector gCCameraAdmin::CalculateTargetPositionOffset(bCMatrix const & a_matTarget)
{
    eCEntity const * const         pTarget   = m_Target.GetEntity();
    eCGeometryEntity const * const pGeometry = Geometry(pTarget);
    if (!pGeometry)
        return bCVector(0.0f, 0.0f, 0.0f);
    // Local offsets are kept in the target's own axes, even when another entity supplies the
    // rotation of the target space.
    bCMatrix const matR = RotationOf(pGeometry->GetWorldMatrix());

    // The target offset, moving towards the wanted one at its speed.
    auto const TargetOffset = [this]() -> bCVector
    {
        if (m_fTargetOffsetSpeed < 0.0f)
            return m_vecWantedTargetOffset;
        bCVector const vecWay    = m_vecWantedTargetOffset - m_vecCurrentTargetOffset;
        TSF32 const    fLength   = vecWay.GetMagnitude();
        TSF32 const    fStep     = m_fTargetOffsetSpeed * FrameTime();
        // The first condition makes the last step land exactly on the wanted offset, and the
        // second keeps a zero length out of the division. With 10 left to go, speed 120 and a
        // frame of 1/60 second, the step is 2 and the offset moves by a fifth of the way.
        m_vecCurrentTargetOffset = fLength <= fStep || !(fLength > 0.0f)
                                       ? m_vecWantedTargetOffset
                                       : m_vecCurrentTargetOffset + vecWay * (fStep / fLength);
        return m_vecCurrentTargetOffset;
    };

    bCVector               vecLocal;
    eCAnimation_PS * const pAnimation = Component<eCAnimation_PS>(pTarget, eEPropertySetType_Animation);
    // Zero stands for a head offset not measured yet. Once found it is reused until
    // SetCameraTargets clears it, so the orbit point does not follow the head through the
    // animation. If the bone is not found it stays zero, and the next call tries again.
    bool const             bHeadZero  = m_vecHeadOffset.GetSquareMagnitude() == 0.0f;
    if (pAnimation && m_bUseHeadBone && bHeadZero)
    {
        pAnimation->GetActorWrapper().UpdateTransformations(0.0001f, TSTrue);
        // Updating the skeleton changes something that CIterationValues does not record, so the
        // flag keeps Process from stopping early after this iteration.
        m_bStepMovedWorld = true;
        bCMatrix matBone;
        // A bone lying exactly at the world origin is taken as not available. The distance from
        // the target's origin is turned back by the inverse rotation, so that the stored offset
        // can turn with the target later.
        if (pAnimation->GetBoneMatrix(bCString("Bone_Head_Head_1"), matBone) &&
            matBone.GetTranslation().GetSquareMagnitude() != 0.0f)
            m_vecHeadOffset =
                (matBone.GetTranslation() - a_matTarget.GetTranslation()).GetTransformed(matR.GetInverted());
        // As long as the bone cannot be found the head offset is zero, and the target offset alone
        // places the point.
        vecLocal = m_vecHeadOffset + TargetOffset();
    }
    else if (pAnimation && m_bUseHeadBone)
        vecLocal = m_vecHeadOffset;
    else
        vecLocal = TargetOffset();

    bCVector vecOffset = vecLocal.GetTransformed(matR);

    // The player's shoulder: the orbit point stays clear of walls behind and
    // beside him.
    gCSession * const pSession = gCSession::GetInstance();
    if (m_Current.Type && m_Current.Type->GetAxisCorrectionAllowedForPlayerTarget() && pSession &&
        pSession->GetPlayer() && !pSession->GetOriginalPlayer() && pTarget == pSession->GetPlayer())
    {
        bCVector const vecOrigin = a_matTarget.GetTranslation();
        bCVector const vecSide   = a_matTarget.GetXAxis().GetNormalized();
        bCVector       vecCorrection(0.0f, 0.0f, 0.0f);
        bCVector const vecHalf = vecOffset * 0.5f;
        TSF32 const    fHalf   = vecHalf.GetMagnitude();
        TSF32          fHit    = 0.0f;
        // Offsets of up to 50 in length are not tested. The condition also keeps the division
        // below away from zero.
        if (fHalf > 25.0f)
        {
            bCVector const vecDir = vecHalf / fHalf;
            // The ray starts halfway along the offset and reaches 25 past its end. For an offset
            // of 170 straight up it starts at 85 and is 110 long; a hit at 60 keeps 35, so the
            // point comes down to 120 and the step back may use min(4 * 50, 80) = 80.
            if (RayHit(vecOrigin + vecHalf, vecDir * (fHalf + 25.0f), 257, fHit))
            {
                TSF32 const fKept = std::max(fHit - 25.0f, 0.0f);
                vecOffset         = vecHalf + vecDir * fKept;
                vecCorrection     = ShoulderStepBack(vecOrigin + vecOffset, a_matTarget, vecSide,
                                                     std::min(4.0f * (fHalf - fKept), 80.0f));
            }
        }
        // Keeps 40 free on both sides: a wall 30 away on the +X side moves the point 10 towards
        // -X. The sum is added only after the loop, so both rays start from the same point and
        // walls on both sides push against each other.
        for (TSF32 fSign : {1.0f, -1.0f})
            if (RayHit(vecOrigin + vecOffset, vecSide * (40.0f * fSign), 257, fHit))
                vecCorrection -= vecSide * (fSign * (40.0f - fHit));
        vecOffset += vecCorrection;
    }

    // Under water the orbit point stays above the surface.
    if (gCNavigation_PS const * const pNavigation = Component<gCNavigation_PS>(pTarget, eEPropertySetType_Navigation))
    {
        TSF32 const fDepth = std::fabs(pNavigation->GetUnderWaterDepth());
        // The height of the offset and the depth both count from the target's origin: at a depth
        // of 200 an offset height of 170 is raised to 250.
        if (fDepth > 0.1f && vecOffset.GetY() < fDepth + 50.0f)
            vecOffset.SetY(fDepth + 50.0f);
    }
    return vecOffset;
}

// --- the frame ---------------------------------------------------------------------------------

TSI32 gCCameraAdmin::GetIterationCount(bool a_bResetPending, TSF32 a_fFrameTime)
{
    // A normal frame makes one step. A reset makes as many as fit into two seconds, at least 1 and
    // at most 50: a frame time of 0.0625 gives 32, one of 0.015625 would give 128 and is cut to
    // 50, and one of 3 seconds gives 1.
    if (!a_bResetPending)
        return 1;
    // Very short frame times, zero included, skip the division and get the full 50 steps.
    if (a_fFrameTime > 0.01f)
    {
        TSF32 const fSteps = std::floor(2.0f / a_fFrameTime);
        if (fSteps < 50.0f)
            return std::max(1, static_cast<TSI32>(fSteps));
    }
    return 50;
}

void gCCameraAdmin::Process()
{
    // Done before anything else, so that the whole frame works with the reloaded types.
    if (ReloadDirtyFiles())
    {
        // The type is looked up and set again, since a reload may have changed its values. If its
        // name is no longer in the map the state goes on with no type at all.
        gCCameraTypeBase * const pType = m_mapCameraTypes.Find(Lower(m_Current.Name));
        if (pType)
            m_Current.SetCameraType(m_Current.Name, pType, true, true);
        else
            m_Current.SetCameraType(bCString("NO_CAMERA"), nullptr, true, true);
    }

    // The count is fixed before the loop, so a change of ResetPending during an iteration does not
    // shorten it.
    TSI32 const iCount = GetIterationCount(m_Current.Target.ResetPending, FrameTime());
    // A reset frame repeats the iteration towards a target that stands
    // still; once an iteration after the first (the full step) gives back
    // every value it was given, each further one would too, and the frame
    // goes on with them. Only a type whose update depends on those values
    // alone may stop early.
    bool const       bMaySettle = iCount > 2 && m_Current.Type && m_Current.Type->IsUpdateSettledByState();
    CIterationValues arrValues[2];
    bool             bHaveLast = false;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // Cleared for each iteration; CalculateTargetPositionOffset sets it again when it updates
        // the target's skeleton.
        m_bStepMovedWorld = false;
        UpdateCameraActions();
        // The target data must be up to date before Update uses it, so the two calls stay in this
        // order in each iteration. Once one update has succeeded, m_bCameraHasRun stays true for
        // the rest of the frames until Invalidate.
        if (m_Current.Update(i == 0))
            m_bCameraHasRun = true;
        if (!bMaySettle)
            continue;
        // The lowest bit of i switches between the two slots: iteration 4 fills slot 0 and is
        // compared with what iteration 3 left in slot 1. Nothing has to be copied from one to the
        // other.
        CIterationValues & Now  = arrValues[i & 1];
        CIterationValues & Last = arrValues[(i + 1) & 1];
        Now.Take(m_Current, ProcessValues(), m_vecHeadOffset, m_vecCurrentTargetOffset, MainCamera());
        // Now holds the values after this iteration and Last those after the one before, so
        // equality means that this iteration changed nothing.
        if (i > 0 && bHaveLast && !m_bStepMovedWorld && Now == Last)
            break;
        bHaveLast = true;
    }
    // The effects are handed m_Current, so they run before the camera entity and the audio
    // listener take over its pose.
    RunCameraEffects();
    UpdateCameraHelper();
    UpdateCameraAudioListener();
    // WriteSaveGame writes this copy, so it is refreshed at the end of each frame.
    m_matSavedTargetSpace = m_Current.Target.TargetSpace;
    // SetDialogRoles sets the hold to 2, and it runs out after two calls of Process.
    if (m_iDialogueHold > 0)
        --m_iDialogueHold;
}

void gCCameraAdmin::IsoStep()
{
    // Looks for the name of the normal camera anywhere in the current one, so cameras whose names
    // merely contain it are treated the same way.
    if (!m_bIsoCameraEnabled || !m_Current.Name.Contains(s_pcNormalCamera))
        return;
    bCEulerAngles & Angles = m_Current.Target.Angles;
    // A pitch of 20 becomes 35 and one of 60 becomes 55, which keeps the view at a steep angle
    // from above.
    Angles.SetPitch(std::min(std::max(Angles.GetPitch(), 35.0f), 55.0f));
    // Written into the camera type itself, not into the state, and nothing here lowers it again
    // when the iso camera is switched off.
    if (m_Current.Type && !(m_Current.Type->GetCamTargetMaxDistance() > 1000.0f))
        m_Current.Type->SetCamTargetMaxDistance(1000.0f);
}

// Prepares what the camera update reads about its target: the ignore lists, the mirror flag and
// the target space. It runs before the update in each iteration of a frame.
void gCCameraAdmin::UpdateCameraActions()
{
    IsoStep();
    gSCameraTargetData & Target = m_Current.Target;
    Target.ExternalCamera       = m_bExternalCamera;
    Target.ExternalCameraFrozen = m_bExternalCameraFrozen;
    Target.Mirrored             = false;
    // Both lists are rebuilt from nothing; otherwise they would grow with each iteration and keep
    // entities that no longer matter.
    Target.CollisionIgnoreList.RemoveAll();
    Target.OcclusionIgnoreList.RemoveAll();
    if (eCDynamicEntity * const pCamera = GetCamera())
    {
        AddIgnored(Target.CollisionIgnoreList, pCamera);
        AddIgnored(Target.OcclusionIgnoreList, pCamera);
    }
    if (eCEntity * const pIgnore = m_IgnoreEntity.GetEntity())
    {
        AddIgnored(Target.CollisionIgnoreList, pIgnore);
        AddIgnored(Target.OcclusionIgnoreList, pIgnore);
    }
    // A fixed camera goes before a dialogue. The branch below then normally finds no target,
    // because SetFixCamera clears it, and the fixed target space stays untouched.
    if (IsDialogCameraActive() && !m_bFixCameraActive)
    {
        // The two speakers are ignored for occlusion only, so they still count for collision.
        AddIgnored(Target.OcclusionIgnoreList, m_Dialogue.Speaker.GetEntity());
        AddIgnored(Target.OcclusionIgnoreList, m_Dialogue.Listener.GetEntity());
        Target.Mirrored = m_Dialogue.IsMirrored() != TSFalse;
    }
    else if (eCEntity * const pTarget = m_Target.GetEntity(); pTarget && !Target.ExternalCamera)
    {
        if (eCGeometryEntity const * const pGeometry = pTarget->QueryGeometryEntity())
        {
            eCGeometryEntity const * const pRotate = Geometry(m_RotationEntity.GetEntity());
            bCMatrix                       matSpace;
            if (pRotate)
                matSpace = RotationOf(pRotate->GetWorldMatrix());
            else
                matSpace.SetIdentity();
            matSpace.ModifyTranslation(pGeometry->GetWorldMatrix().GetTranslation());
            Target.TargetSpace = matSpace;
            AddIgnored(Target.CollisionIgnoreList, pTarget);
            AddIgnored(Target.OcclusionIgnoreList, pTarget);
            // The offset is worked out from the space at the target's own origin; only afterwards
            // is the target space moved up to the orbit point.
            bCVector const vecOffset = CalculateTargetPositionOffset(matSpace);
            Target.TargetSpace.ModifyTranslation(matSpace.GetTranslation() + vecOffset);
            // Comes last because it may replace the position just stored.
            MovementCorrections(*pTarget, vecOffset);
        }
    }
    // Stored whether or not an entity is followed. The next iteration reads it as the height
    // before the move.
    ProcessValues().fLastTargetY = Target.TargetSpace.GetTranslation().GetY();
}

// Adjusts the position of the target space to the movement mode, so that jumps and short falls do
// not jerk the view. The blocks depend on their order: a fall or a failed climb test may return
// before the ground and slide steps. Each works on vecPosition, and a change counts only once
// Store has written it back.
void gCCameraAdmin::MovementCorrections(eCEntity const & a_Target, bCVector const & a_vecOffset)
{
    SProcessValues &               Values = ProcessValues();
    gSCameraTargetData &           Target = m_Current.Target;
    gCCharacterMovement_PS * const pMovement =
        Component<gCCharacterMovement_PS>(&a_Target, eEPropertySetType_CharacterMovement);
    gECharMovementMode const enuMode     = pMovement ? pMovement->GetMovementMode() : gECharMovementMode_None;
    bCVector                 vecPosition = Target.TargetSpace.GetTranslation();
    auto const               Store       = [&] { Target.TargetSpace.ModifyTranslation(vecPosition); };
    if (!pMovement)
        Values.bLongFall = false;
    if (enuMode == gECharMovementMode_Jump || enuMode == gECharMovementMode_JumpUp)
    {
        Values.bLongFall      = false;
        Target.TargetAirborne = true;
    }
    if (enuMode == gECharMovementMode_Fall)
    {
        gECharMovementMode const enuLast = pMovement->GetLastMovementMode();
        // After one of these modes the camera follows the fall down directly: the height is not
        // held and the target is not marked as airborne.
        if (enuLast == gECharMovementMode_None || enuLast == gECharMovementMode_Stand ||
            enuLast == gECharMovementMode_RagDoll)
        {
            Values.bLongFall = false;
            return;
        }
        // With a jump-on distance of 800 the fall counts as long once the target is more than 400
        // from the camera. Without a camera type the limit is 0, so any distance at all makes it
        // long.
        TSF32 const fJumpOn = m_Current.Type ? m_Current.Type->GetCamJumpOnDistance() : 0.0f;
        if (fJumpOn * 0.5f < (vecPosition - m_Current.Frame.Pose.GetTranslation()).GetMagnitude())
            Values.bLongFall = true;
        if (Values.bLongFall)
        {
            Values.bSlideLatch = false;
            return;
        }
        Target.TargetAirborne = true;
        // In a short fall the target space may sink but not rise.
        if (vecPosition.GetY() > Values.fLastTargetY)
        {
            vecPosition.SetY(Values.fLastTargetY);
            Store();
        }
    }
    if (enuMode == gECharMovementMode_JumpUp && pMovement->GetLastClimbTestReport().m_iResult != 1)
    {
        gSClimbTestReport const & Report = pMovement->GetLastClimbTestReport();
        // With a count of 2 or more the target space goes straight to the climb position, raised
        // by the head offset in world axes; with less it keeps its place. In both cases the ground
        // step below is skipped.
        if (Report.m_iCount >= 2)
        {
            eCGeometryEntity const * const pGeometry = const_cast<eCEntity &>(a_Target).QueryGeometryEntity();
            bCMatrix                       matR;
            matR.SetIdentity();
            if (pGeometry)
                matR = RotationOf(pGeometry->GetWorldMatrix());
            vecPosition = Report.m_vecClimbPosition + m_vecHeadOffset.GetTransformed(matR);
            Store();
        }
        Values.bSlideLatch = false;
        return;
    }
    if (enuMode == gECharMovementMode_Jump || enuMode == gECharMovementMode_JumpUp)
    {
        TSF32 fGround = 0.0f;
        // The offset is taken off again, because the distance to the ground is measured from the
        // target's origin and not from the raised orbit point.
        if (pMovement->GetDistToGround(vecPosition - a_vecOffset, fGround, TSTrue))
        {
            TSF32 const fStep   = 400.0f * FrameTime();
            // Taking off the distance to the ground gives the height the orbit point would have if
            // the target were standing. It may change by 400 a second and not fall below the last
            // height: with a last height of 300 and a frame of 0.02 seconds the step is 8, so 320
            // becomes 308 and 290 becomes 300.
            TSF32       fHeight = vecPosition.GetY() - fGround;
            fHeight             = std::min(std::max(fHeight, Values.fLastTargetY - fStep), Values.fLastTargetY + fStep);
            fHeight             = std::max(fHeight, Values.fLastTargetY);
            vecPosition.SetY(fHeight);
            Store();
        }
    }
    if (enuMode == gECharMovementMode_Slide)
    {
        // Only the first iteration of a slide clears the clock; without the latch it would be held
        // at zero for as long as the slide lasts.
        if (!Values.bSlideLatch)
        {
            m_Current.Frame.WarmUpClock = 0.0f;
            Values.bSlideLatch          = true;
        }
    }
    else
        Values.bSlideLatch = false;
}

void gCCameraAdmin::UpdateCameraAudioListener()
{
    eCCameraBase * const pCamera = MainCamera();
    if (!pCamera)
        return;
    // The inverse of the view matrix is the camera's own matrix in the world. Both spaces start
    // from it, so the cases not treated below, such as free flight or a fixed camera, are heard
    // from the camera itself.
    bCMatrix matListener = pCamera->GetViewMatrix().GetInverted();
    bCMatrix matReverb   = matListener;
    if (IsDialogCameraActive())
    {
        matListener.ModifyTranslation(m_Current.Frame.Pose.GetTranslation());
        gCSession * const              pSession = gCSession::GetInstance();
        eCGeometryEntity const * const pPlayer  = pSession ? Geometry(pSession->GetPlayer()) : nullptr;
        // Without a player the reverb space stays at the main camera.
        if (pPlayer)
            matReverb.ModifyTranslation(pPlayer->GetWorldPosition() + bCVector(0.0f, 100.0f, 0.0f));
    }
    else if (!m_bExternalCamera && !m_bFixCameraActive && m_Target.GetEntity())
    {
        // A point three quarters of the way from the camera to the target: with the camera 400
        // away, it lies 100 from the target. Only the position is replaced, so left and right
        // still follow the view.
        bCVector const vecPosition =
            m_Current.Target.TargetSpace.GetTranslation() * 0.75f + m_Current.Frame.Pose.GetTranslation() * 0.25f;
        matListener.ModifyTranslation(vecPosition);
        matReverb.ModifyTranslation(vecPosition);
    }
    pCamera->SetAudioListenerSpace(matListener);
    pCamera->SetAudioReverbSpace(matReverb);
}

// --- cameras by name ---------------------------------------------------------------------------

TSBool gCCameraAdmin::SetCurrentCameraByName(bCString const & a_strName, bool a_bJump, bool a_bKeepDialogue)
{
    // The dialogue is stopped before the name is looked up, so it ends even if the name is unknown
    // and the result is false.
    if (IsDialogCameraActive() && !a_bKeepDialogue)
        m_Dialogue.Stop(this);
    gCCameraTypeBase * const pType = m_mapCameraTypes.Find(Lower(a_strName));
    if (!pType)
        return TSFalse;
    // A type can ask for a jump itself, and the caller cannot turn that off.
    bool const bJump = pType->GetCamJumpOnStart() || a_bJump;
    m_Current.SetCameraType(a_strName, pType, true, bJump);
    m_Current.Target.CameraChanged       = true;
    m_Current.Target.FixRotationDistance = 0.0f;
    // Without a jump there is no reset: the angles and the field of view stay as they are.
    if (bJump)
        ResetCurrentCamera();
    return TSTrue;
}

// Does not place the camera itself; it leaves the mark that makes the next Process run its many
// iterations. The yaw goes to 0 and the pitch to 25, so the camera will look down on the target
// from behind.
TSBool gCCameraAdmin::ResetCurrentCamera()
{
    m_Current.Target.ResetPending = true;
    m_Current.Target.Angles.Clear();
    m_Current.Target.Angles.SetPitch(25.0f);
    if (m_Current.Type)
        m_Current.Frame.FieldOfView = m_Current.Type->GetCamFOV();
    return TSTrue;
}

// Tries a camera out in m_Test, so that the running camera is not disturbed. The type object is
// the shared one from the library, but the ignore lists are copies and the caller's lists do not
// receive the camera entity.
TSBool gCCameraAdmin::TestCurrentCameraByName(bCString const & a_strName, bCMatrix const & a_matTargetSpace,
                                              bTObjArray<eCEntityProxy> const & a_arrCollisionIgnore,
                                              bTObjArray<eCEntityProxy> const & a_arrOcclusionIgnore,
                                              TSF32 a_fFixRotationDistance, bool a_bMirrored, bCVector * a_pPosition,
                                              bCVector * a_pLookAt)
{
    gCCameraTypeBase * const pType = m_mapCameraTypes.Find(Lower(a_strName));
    if (!pType)
        return TSFalse;
    // Values left over from an earlier test must not enter this one.
    m_Test.Reset();
    m_Test.SetCameraType(a_strName, pType, true, true);
    m_Test.Target.TargetSpace         = a_matTargetSpace;
    m_Test.Target.Mirrored            = a_bMirrored;
    m_Test.Target.CollisionIgnoreList = a_arrCollisionIgnore;
    m_Test.Target.OcclusionIgnoreList = a_arrOcclusionIgnore;
    if (eCDynamicEntity * const pCamera = GetCamera())
    {
        AddIgnored(m_Test.Target.CollisionIgnoreList, pCamera);
        AddIgnored(m_Test.Target.OcclusionIgnoreList, pCamera);
    }
    m_Test.Target.FixRotationDistance = a_fFixRotationDistance;
    return pType->TestCamera(m_Test, a_pPosition, a_pLookAt);
}

TSBool gCCameraAdmin::UpdateOverlayImageEffect(bCString const & a_strName)
{
    // For any other camera nothing happens, and the result is still TSTrue.
    if (a_strName == m_Current.Name)
        m_Current.Target.OverlayEffectChanged = true;
    return TSTrue;
}

TSBool gCCameraAdmin::SetCameraTargetSpace(bCMatrix const & a_matSpace)
{
    // Lasts only while no entity is followed; otherwise the next UpdateCameraActions sets the
    // target space from that entity.
    m_Current.Target.TargetSpace = a_matSpace.GetOrthonormalized();
    return TSTrue;
}

TSBool gCCameraAdmin::SetCameraDistanceForFixTargetRotation(TSF32 a_fDistance)
{
    m_Current.Target.FixRotationDistance = a_fDistance;
    return TSTrue;
}

// --- fixed cameras -----------------------------------------------------------------------------

void gCCameraAdmin::SetFixCamera(bCMatrix const & a_matTargetSpace, TSF32 a_fDistance, TSF32 a_fMinDistance,
                                 TSF32 a_fMaxDistance, bCEulerAngles const & a_eaAngles, bool a_bJump, TSF32 a_fFOV,
                                 TSF32 a_fFOVSpeed, TSF32 a_fMoveSpeed, TSF32 a_fRotationSpeed,
                                 TSF32 a_fMoveAcceleration, TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration,
                                 TSF32 a_fRotationDecceleration, bool a_bSync)
{
    // Forced, because a fixed camera may already be active and would refuse an ordinary call.
    SetCameraTargets(nullptr, nullptr, false, bCVector(0.0f, 0.0f, 0.0f), true, nullptr, -1.0f);
    // The cinema camera is set anew only for a jump or when another camera is current, so a move
    // from one fixed view to the next keeps the camera state. Setting it also ends a running
    // dialogue.
    if (a_bJump || !(m_Current.Name == bCString(s_pcCinemaCamera)))
        SetCurrentCameraByName(bCString(s_pcCinemaCamera), a_bJump, false);
    m_Current.Target.TargetSpace         = a_matTargetSpace.GetOrthonormalized();
    m_Current.Target.FixRotationDistance = -1.0f;
    if (gCCameraTypeBase * const pType = m_Current.Type)
    {
        // The shot is written into the camera type that is now current. Giving the value, its
        // minimum and its maximum the same number pins yaw and pitch, while the distance may still
        // vary between its two limits.
        pType->SetFixTargetRotation(true);
        pType->SetFixTargetRotationDistance(a_fDistance);
        pType->SetFixTargetRotationYaw(a_eaAngles.GetYaw());
        pType->SetFixTargetRotationYawMin(a_eaAngles.GetYaw());
        pType->SetFixTargetRotationYawMax(a_eaAngles.GetYaw());
        pType->SetFixTargetRotationPitch(a_eaAngles.GetPitch());
        pType->SetFixTargetRotationPitchMin(a_eaAngles.GetPitch());
        pType->SetFixTargetRotationPitchMax(a_eaAngles.GetPitch());
        pType->SetFixTargetRotationDistanceMin(a_fMinDistance);
        pType->SetCamTargetMinDistance(a_fMinDistance);
        pType->SetFixTargetRotationDistanceMax(a_fMaxDistance);
        pType->SetCamTargetMaxDistance(a_fMaxDistance);
        pType->SetCamFOV(a_fFOV);
        pType->SetCamFOVChangeSpeedMax(a_fFOVSpeed);
        pType->SetCamMoveSpeedMax(a_fMoveSpeed);
        pType->SetCamRotationSpeedMax(a_fRotationSpeed);
        pType->SetCamMoveAcceleration(a_fMoveAcceleration);
        pType->SetCamMoveDecceleration(a_fMoveDecceleration);
        pType->SetCamRotationAcceleration(a_fRotationAcceleration);
        pType->SetCamRotationDecceleration(a_fRotationDecceleration);
        pType->SetCamMoveAndRotationSync(a_bSync);
    }
    m_Current.Target.Angles = a_eaAngles;
    // On a jump the field of view and the distance take their values at once; otherwise only the
    // wanted distance is set, and the camera moves there with the speeds given above.
    if (a_bJump)
    {
        m_Current.Frame.FieldOfView = a_fFOV;
        m_Current.Target.SetDistance(a_fDistance);
    }
    else
        m_Current.Target.WantedDistance = a_fDistance;
    m_bFixCameraActive = true;
    // Needed a second time: while a dialogue camera was running the first call was refused, and
    // now that m_bFixCameraActive is set the forced call gets through.
    SetCameraTargets(nullptr, nullptr, false, bCVector(0.0f, 0.0f, 0.0f), true, nullptr, -1.0f);
}

// Turns a look-at space and a camera position into the target space, distance, yaw and pitch that
// the other overload takes.
void gCCameraAdmin::SetFixCamera(bCMatrix const & a_matLookAtSpace, bCVector const & a_vecCameraPosition, bool a_bJump,
                                 TSF32 a_fFOV, TSF32 a_fFOVSpeed, TSF32 a_fMoveSpeed, TSF32 a_fRotationSpeed,
                                 TSF32 a_fMoveAcceleration, TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration,
                                 TSF32 a_fRotationDecceleration, bool a_bSync)
{
    // The space made upright: its Y axis is world up.
    bCMatrix       matSpace = a_matLookAtSpace;
    bCVector const vecY(0.0f, 1.0f, 0.0f);
    bCVector       vecX = matSpace.GetXAxis();
    bCVector       vecZ = matSpace.GetZAxis();
    // A Z axis within about 8 degrees of straight up has no usable horizontal direction; then X is
    // flattened instead and Z is derived from it. Both branches use the order of the cross product
    // that keeps the handedness of the axes.
    if (vecZ.GetY() < 0.99f)
    {
        vecZ.SetY(0.0f);
        vecZ.Normalize();
        vecX = vecY.GetCrossProduct(vecZ);
    }
    else
    {
        vecX.SetY(0.0f);
        vecX.Normalize();
        vecZ = vecX.GetCrossProduct(vecY);
    }
    matSpace.SetXAxis(vecX);
    matSpace.SetYAxis(vecY);
    matSpace.SetZAxis(vecZ);

    // Points from the camera to the look-at point. With that point at the origin and the camera at
    // (0, 100, -100), the vector is (0, -100, 100): the distance is about 141.4, the yaw 0 for a
    // space facing +Z, and the pitch 135 - 90 = 45.
    bCVector const vecView   = matSpace.GetTranslation() - a_vecCameraPosition;
    TSF32 const    fDistance = vecView.GetMagnitude();
    bCVector const vecR      = vecView.GetNormalized();
    bCVector const vecH      = bCVector(vecR.GetX(), 0.0f, vecR.GetZ()).GetNormalized();
    TSF32          fYaw      = std::acos(std::min(std::max(vecZ.GetDotProduct(vecH), -1.0f), 1.0f)) / g_fDegToRad;
    // As in SetCameraTargets, acos gives no sign and the cross product supplies it.
    if (vecZ.GetCrossProduct(vecH).GetY() < 0.0f)
        fYaw = -fYaw;
    TSF32 const   fPitch = std::acos(std::min(std::max(vecY.GetDotProduct(vecR), -1.0f), 1.0f)) / g_fDegToRad - 90.0f;
    bCEulerAngles Angles;
    Angles.Clear();
    Angles.SetYaw(fYaw);
    Angles.SetPitch(fPitch);
    // Limits of one unit to either side keep the distance practically fixed.
    SetFixCamera(matSpace, fDistance, fDistance - 1.0f, fDistance + 1.0f, Angles, a_bJump, a_fFOV, a_fFOVSpeed,
                 a_fMoveSpeed, a_fRotationSpeed, a_fMoveAcceleration, a_fMoveDecceleration, a_fRotationAcceleration,
                 a_fRotationDecceleration, a_bSync);
}

void gCCameraAdmin::StopFixCamera()
{
    // Must come first, since TargetPlayer makes an unforced call that would be refused while the
    // flag is set.
    m_bFixCameraActive = false;
    // During a dialogue the normal camera is not brought back over the dialogue camera.
    if (IsDialogCameraActive())
        return;
    gCCameraTypeBase * const pType = m_mapCameraTypes.Find(Lower(bCString(s_pcNormalCamera)));
    if (!pType)
        return;
    ApplyCameraType(bCString(s_pcNormalCamera), pType);
    TargetPlayer();
    m_Current.Target.CameraChanged = true;
    ResetCurrentCamera();
}

// --- dialogue camera ---------------------------------------------------------------------------

void gCCameraAdmin::SetDialogRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener, bool a_bChoiceShot, bool a_bStartShot)
{
    // Both entities need a navigation set; if either lacks one or is null, the roles stay as they
    // were.
    if (!Component<gCNavigation_PS>(a_pSpeaker, eEPropertySetType_Navigation) ||
        !Component<gCNavigation_PS>(a_pListener, eEPropertySetType_Navigation))
        return;
    m_Dialogue.UpdateRoles(a_pSpeaker, a_pListener, a_bChoiceShot, a_bStartShot, this);
    // Only a plain change of roles, neither a choice shot nor a start shot, sets the hold, which
    // Process counts down.
    m_iDialogueHold = !a_bChoiceShot && !a_bStartShot ? 2 : 0;
}

// --- free-fly, frozen and iso cameras ----------------------------------------------------------

void gCCameraAdmin::OnToggleFreeFlyCam()
{
    // Ends a fixed camera before the switch, so that its flag and its cleared target do not stay
    // behind the free flight.
    if (m_bFixCameraActive)
        StopFixCamera();
    m_bExternalCamera              = !m_bExternalCamera;
    m_bExternalCameraFrozen        = false;
    m_Current.Target.CameraChanged = true;
    if (m_bExternalCamera)
    {
        // Free flight begins where the camera stands now.
        m_Current.Target.TargetSpace = m_Current.Frame.Pose;
        return;
    }
    // Back at the target: its own matrix serves until the next UpdateCameraActions puts the orbit
    // point in place.
    if (eCGeometryEntity const * const pTarget = Geometry(m_Target.GetEntity()))
        m_Current.Target.TargetSpace = pTarget->GetWorldMatrix();
    ResetCurrentCamera();
}

void gCCameraAdmin::OnToggleFixedCam()
{
    // This only switches on, however often it is called; a following OnToggleFreeFlyCam clears
    // both flags again.
    m_bExternalCamera       = true;
    m_bExternalCameraFrozen = true;
}

void gCCameraAdmin::SetFreeCamSpeed(TSF32 a_fSpeed)
{
    // The value is kept in the current camera type, so it does not carry over to a camera of
    // another type. Without a type the call does nothing; the three setters below work the same
    // way.
    if (m_Current.Type)
        m_Current.Type->SetFreeCamSpeed(a_fSpeed);
}

void gCCameraAdmin::SetFreeCamSpeedModifier(TSF32 a_fModifier)
{
    if (m_Current.Type)
        m_Current.Type->SetFreeCamSpeedModifier(a_fModifier);
}

void gCCameraAdmin::SetFreeCamFOV(TSF32 a_fFOV)
{
    if (m_Current.Type)
        m_Current.Type->SetFreeCamFOV(a_fFOV);
}

void gCCameraAdmin::SetFreeCamTurnSpeedFactor(TSF32 a_fLeftRight, TSF32 a_fUpDown)
{
    if (!m_Current.Type)
        return;
    m_Current.Type->SetFreeCamTurnSpeedFactorLeftRight(a_fLeftRight);
    m_Current.Type->SetFreeCamTurnSpeedFactorUpDown(a_fUpDown);
}

// --- actions -----------------------------------------------------------------------------------

TSI32 gCCameraAdmin::OnAction(gSAction const & a_Action)
{
    // The result is -1 in every case, whether the action was used or not.
    eCApplication * const pApplication = eCApplication::GetInstance();
    if (pApplication && pApplication->GetConsole2().IsVisible())
        return -1;
    // In the editor the camera reacts only while the game runs inside it.
    if (pApplication && pApplication->IsEditorRunning() && !pApplication->IsGameRunning())
        return -1;
    if (IsDialogCameraActive() || m_bFixCameraActive)
        return -1;
    gCSession * const pSession = gCSession::GetInstance();
    // A pause stops the normal camera but still lets the free-fly camera move.
    if (pSession && pSession->IsPaused() && !m_bExternalCamera)
        return -1;

    gSCameraTargetData & Target  = m_Current.Target;
    TSF32 const          dt      = FrameTime();
    TSU32 const          u32Kind = a_Action.m_u32Kind;
    // Held counts like pressed, so a key goes on working for as long as it is reported. Axis
    // values are amounts already, which is why they are not multiplied by the frame time below.
    bool const           bDown   = u32Kind == gEActionKind_Pressed || u32Kind == gEActionKind_Held;
    bool const           bAxis   = u32Kind == gEActionKind_Axis;
    TSF32 const          fValue  = a_Action.m_fValue;
    gCCameraTypeBase *   pType   = m_Current.Type;

    // The order must match the action keys from MoveForward to MoveDown, because the distance from
    // the first key is used as the index.
    bool * const arrMoveFlags[6] = {&Target.MoveForward, &Target.MoveBackward, &Target.MoveLeft,
                                    &Target.MoveRight,   &Target.MoveUp,       &Target.MoveDown};
    TSU32 const  u32Key          = a_Action.m_u32ActionKey;
    if (u32Key >= gEActionKey_MoveForward && u32Key <= gEActionKey_MoveDown)
    {
        if (bDown)
            *arrMoveFlags[u32Key - gEActionKey_MoveForward] = true;
        else if (u32Kind == gEActionKind_Released)
            *arrMoveFlags[u32Key - gEActionKey_MoveForward] = false;
        return -1;
    }
    if (u32Key == gEActionKey_Walk)
    {
        if (bDown)
            Target.MoveFast = true;
        else if (u32Kind == gEActionKind_Released)
            Target.MoveFast = false;
        return -1;
    }
    // Releases end here. The movement keys are handled above this line because they need the
    // release to clear their flags.
    if (!bDown && !bAxis)
        return -1;

    // When the free-fly camera hangs upside down, left and right are swapped so that the turn
    // looks right on the screen.
    bool const  bUpsideDown = m_Current.Frame.Pose.GetYAxis().GetY() < 0.0f;
    // The turn factors apply to keys in free flight only; axis input and the normal camera use 1.
    TSF32 const fTurnX      = m_bExternalCamera && pType && bDown ? pType->GetFreeCamTurnSpeedFactorLeftRight() : 1.0f;
    TSF32 const fTurnY      = m_bExternalCamera && pType && bDown ? pType->GetFreeCamTurnSpeedFactorUpDown() : 1.0f;
    // Free flight has its own angles. Otherwise the yaw turns if the camera allows it; if not, it
    // is set to 0 unless the type prescribes a fixed rotation.
    auto const  Yaw         = [&](TSF32 b)
    {
        if (m_bExternalCamera)
            Target.FreeAngles.SetYaw(Target.FreeAngles.GetYaw() + 0.025f * b * (bUpsideDown ? -1.0f : 1.0f));
        else if (m_Current.GetCameraControlEnabledAxisX())
            Target.Angles.SetYaw(Target.Angles.GetYaw() + 0.075f * b);
        else if (pType && !pType->GetFixTargetRotation())
            Target.Angles.SetYaw(0.0f);
    };
    // The normal camera's pitch stays between -65 and 75, short of the vertical on both ends; the
    // pitch in free flight is not limited here.
    auto const Pitch = [&](TSF32 c)
    {
        if (m_bExternalCamera)
            Target.FreeAngles.SetPitch(Target.FreeAngles.GetPitch() + 0.025f * c);
        else if (m_Current.GetCameraControlEnabledAxisY())
            Target.Angles.SetPitch(std::min(std::max(Target.Angles.GetPitch() + 0.075f * c, -65.0f), 75.0f));
    };
    // Keeps the wanted distance from going below 0; no upper limit is applied here.
    auto const Zoom = [&](TSF32 z)
    {
        if (m_Current.GetCameraControlEnabledAxisZ())
            Target.WantedDistance = std::max(Target.WantedDistance + z, 0.0f);
    };
    switch (u32Key)
    {
    case gEActionKey_TurnLeft:
        Yaw(bAxis ? -fValue : dt * fValue * -550.0f * fTurnX);
        break;
    case gEActionKey_TurnRight:
        // A key held with value 1 for a frame of 0.02 seconds passes 11, which turns the normal
        // camera by 0.825 degrees, or 41.25 degrees a second.
        Yaw(bAxis ? fValue : dt * fValue * 550.0f * fTurnX);
        break;
    case gEActionKey_TurnUp:
        Pitch(bAxis ? -fValue : dt * fValue * -50.0f * fTurnY);
        break;
    case gEActionKey_TurnDown:
        // Turning down raises the pitch, so the camera climbs and looks further down on the
        // target.
        Pitch(bAxis ? fValue : dt * fValue * 50.0f * fTurnY);
        break;
    case gEActionKey_ZoomIn:
        // Keys ignore the value of the action and zoom by 1000 a second, which is 20 in a frame of
        // 0.02 seconds.
        Zoom(bAxis ? -fValue : dt * -1000.0f);
        break;
    case gEActionKey_ZoomOut:
        Zoom(bAxis ? fValue : dt * 1000.0f);
        break;
    default:
        break;
    }
    return -1;
}

// --- camera effects ----------------------------------------------------------------------------

TSBool gCCameraAdmin::StartCameraEffect(bCMatrix const & a_matOrigin, bCString const & a_strName, TSF32 a_fWeight,
                                        TSF32 a_fDuration, TSF32 a_fWarmUp, TSF32 a_fCoolDown, TSF32 a_fOuterRadius,
                                        TSF32 a_fInnerRadius)
{
    // The name is not checked here; an effect that the library does not know is dropped by the
    // next RunCameraEffects. Each call adds an entry, so the same effect can run several times at
    // once.
    gSRunningCameraEffect Running;
    Running.Name        = a_strName;
    Running.Weight      = a_fWeight;
    Running.Duration    = a_fDuration;
    Running.WarmUp      = a_fWarmUp;
    Running.CoolDown    = a_fCoolDown;
    Running.OuterRadius = a_fOuterRadius;
    Running.InnerRadius = a_fInnerRadius;
    Running.Origin      = a_matOrigin;
    Running.Elapsed     = 0.0f;
    m_arrRunningEffects.Add(Running);
    return TSTrue;
}

TSBool gCCameraAdmin::StopCameraEffect(bCString const & a_strName)
{
    // Goes backwards, so that removing an entry does not shift those still to be looked at. All
    // entries with the name are removed.
    for (TSI32 i = m_arrRunningEffects.GetCount(); i-- > 0;)
        if (m_arrRunningEffects[i].Name == a_strName)
            m_arrRunningEffects.RemoveAt(i);
    return TSTrue;
}

TSBool gCCameraAdmin::StopAllCameraEffects()
{
    m_arrRunningEffects.RemoveAll();
    return TSTrue;
}

void gCCameraAdmin::RunCameraEffects()
{
    TSF32 const dt = FrameTime();
    for (TSI32 i = m_arrRunningEffects.GetCount(); i-- > 0;)
    {
        // The reference points into the array and must not be used once RemoveAt has run.
        gSRunningCameraEffect &    Running = m_arrRunningEffects[i];
        gCCameraEffectBase * const pEffect = m_mapCameraEffects.Find(Lower(Running.Name));
        // The time is added before the effect runs, so its first run already sees one frame's time
        // and not 0.
        Running.Elapsed += dt;
        // An effect ends when its own RunEffect returns false or when the library no longer holds
        // its name.
        if (!pEffect || !pEffect->RunEffect(m_Current, Running))
            m_arrRunningEffects.RemoveAt(i);
    }
}

// --- auto focus --------------------------------------------------------------------------------

void gCCameraAdmin::EnableAutoFocusTargetOverwrite(bCVector const & a_vecPoint)
{
    m_bAutoFocusOverwrite = true;
    m_vecAutoFocusPoint   = a_vecPoint;
}

TSBool gCCameraAdmin::GetAutoFocusTargetOverwrite(bCVector & a_vecPoint) const
{
    // a_vecPoint is written only while the overwrite is on, so a caller can fill it with a default
    // beforehand.
    if (m_bAutoFocusOverwrite)
        a_vecPoint = m_vecAutoFocusPoint;
    return m_bAutoFocusOverwrite ? TSTrue : TSFalse;
}

// --- library and reloading ---------------------------------------------------------------------

TSBool gCCameraAdmin::ReadCameraDocs()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_camera";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = "#K4:/data/raw/library/camera/";
    Config.m_arrRawExts.Add(gCCameraTypeBase::GetClassRawExt());
    Config.m_arrRawExts.Add(gCCameraEffectBase::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    // A failed load leaves the maps and the current camera as they were.
    if (!Archive.Load())
        return TSFalse;
    // The type pointers are cleared before the maps are emptied, since the types may go with them.
    m_Current.Type = nullptr;
    m_Test.Type    = nullptr;
    m_mapCameraTypes.RemoveAll();
    m_mapCameraEffects.RemoveAll();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * const pDocument = arrDocuments[i];
        if (!pDocument)
            continue;
        bCString const strKey = pDocument->GetFileKey();
        // A document without a key could not be found by name, so it is left out.
        if (strKey.IsEmpty())
            continue;
        if (pDocument->IsKindOf(&gCCameraTypeBase::GetThisType()))
        {
            // The loop runs from the last document to the first and keeps the first one found, so
            // of two documents with the same key the later one in the archive stays.
            if (!m_mapCameraTypes.Find(Lower(strKey)))
                m_mapCameraTypes.Add(static_cast<gCCameraTypeBase *>(pDocument));
        }
        else if (pDocument->IsKindOf(&gCCameraEffectBase::GetThisType()))
        {
            if (!m_mapCameraEffects.Find(Lower(strKey)))
                m_mapCameraEffects.Add(static_cast<gCCameraEffectBase *>(pDocument));
        }
    }
    // The current camera finds its type again by name.
    m_Current.Type = m_mapCameraTypes.Find(Lower(m_Current.Name));
    return TSTrue;
}

void gCCameraAdmin::LoadRawCameraType(bCString const & a_strName, bool a_bReload)
{
    gCCameraTypeBase * const pStored = m_mapCameraTypes.Find(Lower(a_strName));
    // A stored type is read again in place: the object remains the same, so the pointer in
    // m_Current.Type stays valid.
    if (a_bReload && pStored)
        pStored->ReloadRaw();
    gCCameraTypeBase * const pLoaded = gCCameraTypeBase::LoadRaw(a_strName + gCCameraTypeBase::GetClassRawExt());
    if (!pLoaded)
        return;
    if (!pStored)
    {
        // Add is given no key, so the title has to be set before it; later lookups go by this
        // name.
        pLoaded->SetFileTitleA(a_strName);
        m_mapCameraTypes.Add(pLoaded);
    }
    // Drops this method's own reference. If the type was already stored, that is all that happens
    // to the loaded object.
    pLoaded->ReleaseReference();
}

// The same path as LoadRawCameraType, for effects. RunCameraEffects looks its effect up by name in
// each frame, so no running effect holds a pointer that a reload would have to mend.
void gCCameraAdmin::LoadRawCameraEffect(bCString const & a_strName, bool a_bReload)
{
    gCCameraEffectBase * const pStored = m_mapCameraEffects.Find(Lower(a_strName));
    if (a_bReload && pStored)
        pStored->ReloadRaw();
    gCCameraEffectBase * const pLoaded = gCCameraEffectBase::LoadRaw(a_strName + gCCameraEffectBase::GetClassRawExt());
    if (!pLoaded)
        return;
    if (!pStored)
    {
        pLoaded->SetFileTitleA(a_strName);
        m_mapCameraEffects.Add(pLoaded);
    }
    pLoaded->ReleaseReference();
}

namespace
{
    // Several notices for one file between two frames lead to a single reload. The list is shared,
    // so the callers hold the camera lock here.
    void AppendOnce(bTObjArray<bCString> & a_arrList, bCString const & a_strName)
    {
        for (TSI32 i = 0; i < a_arrList.GetCount(); ++i)
            if (a_arrList[i] == a_strName)
                return;
        a_arrList.Add(a_strName);
    }
} // namespace

// Only notes the name. The loading is left to ReloadDirtyFiles at the start of Process, when no
// camera step is using the types.
void gCCameraAdmin::SetCameraTypeFileDirty(bCString const & a_strName)
{
    bCCriticalSection & Lock = GetCameraLock();
    // Release is a plain call, so nothing between the two may leave the method.
    Lock.Acquire();
    AppendOnce(m_arrDirtyCameraTypes, a_strName);
    Lock.Release();
}

void gCCameraAdmin::SetCameraEffectFileDirty(bCString const & a_strName)
{
    bCCriticalSection & Lock = GetCameraLock();
    Lock.Acquire();
    AppendOnce(m_arrDirtyCameraEffects, a_strName);
    Lock.Release();
}

void gCCameraAdmin::OnFileChanged(bCString const & a_strPath)
{
    // The file's title and extension from its path.
    TSI32 const    iSlash  = std::max(a_strPath.ReverseFind('/'), a_strPath.ReverseFind('\\'));
    // For a path such as a/b/cam_normal.xyz the file part is cam_normal.xyz, the title cam_normal
    // and the extension .xyz; forward and backward slashes both count.
    bCString const strFile = a_strPath.Mid(iSlash + 1);
    TSI32 const    iDot    = strFile.ReverseFind('.');
    // Without a dot, or with the dot as the first character, there is no title to look up.
    if (iDot <= 0)
        return;
    bCString const strTitle = strFile.Left(iDot);
    // The dot stays with the extension, because the extensions of the two classes carry it as
    // well.
    bCString const strExt   = strFile.Mid(iDot);
    if (strExt.CompareNoCase(gCCameraTypeBase::GetClassRawExt()) == 0)
        SetCameraTypeFileDirty(strTitle);
    else if (strExt.CompareNoCase(gCCameraEffectBase::GetClassRawExt()) == 0)
        SetCameraEffectFileDirty(strTitle);
}

// The lists are copied and emptied under the lock, and the files are read after its release. A
// notice that arrives meanwhile does not wait for the reading; it is queued for the next frame.
TSBool gCCameraAdmin::ReloadDirtyFiles()
{
    bTObjArray<bCString> arrTypes;
    bTObjArray<bCString> arrEffects;
    bCCriticalSection &  Lock = GetCameraLock();
    Lock.Acquire();
    arrTypes   = m_arrDirtyCameraTypes;
    arrEffects = m_arrDirtyCameraEffects;
    m_arrDirtyCameraTypes.RemoveAll();
    m_arrDirtyCameraEffects.RemoveAll();
    Lock.Release();
    for (TSI32 i = 0; i < arrTypes.GetCount(); ++i)
        LoadRawCameraType(arrTypes[i], true);
    for (TSI32 i = 0; i < arrEffects.GetCount(); ++i)
        LoadRawCameraEffect(arrEffects[i], true);
    // Tells of types only, because Process has to set a reloaded type again, while effects are
    // looked up by name each time.
    return arrTypes.GetCount() > 0 ? TSTrue : TSFalse;
}

// --- camera dumps ------------------------------------------------------------------------------

namespace
{
    char const * const s_pcDumpFolder = "#K4:/appdata/";
    char const * const s_pcDumpExt    = ".xdmp";

    // A name the virtual paths accept: not empty, no "..", no NUL.
    bool DumpNameAccepted(bCString const & a_strName, TSI32 a_iUnits)
    {
        // a_iUnits is the length of the name before it was converted; a shorter result means that
        // it was cut off at a NUL. A name with ".." could lead out of the dump folder.
        return !a_strName.IsEmpty() && a_strName.GetLength() == a_iUnits && !a_strName.Contains("..");
    }

    // The dump is written as ISO 8859-1 and says so: the XML reader takes a
    // text without a declaration as UTF-8 and refuses its bytes above 0x7F.
    char const * const s_pcDumpDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

    // Wide text as ISO 8859-1: what lies above 0xFF becomes '?'; false on
    // a NUL.
    bool Latin1(bCUnicodeString const & a_strText, bCString & a_strOut)
    {
        std::string strBytes;
        for (TSI32 i = 0; i < a_strText.GetLength(); ++i)
        {
            TSWChar const c = a_strText.GetAt(i);
            // The text goes through c_str below, where a NUL would cut it short without notice.
            if (c == 0)
                return false;
            strBytes += c > 0xFF ? '?' : static_cast<char>(c);
        }
        a_strOut = bCString(strBytes.c_str());
        return true;
    }

    // True when XML can carry every character of the text: the control
    // characters below 0x20 other than tab, line feed and carriage return
    // are no XML characters, written or as references.
    bool XMLCarries(bCString const & a_strText)
    {
        for (TSI32 i = 0; i < a_strText.GetLength(); ++i)
        {
            // Where char is signed, bytes above 0x7F would be negative and pass for control
            // characters; the cast prevents that.
            unsigned char const c = static_cast<unsigned char>(a_strText.GetText()[i]);
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
        }
        return true;
    }

    // Three numbers separated by ';' (white space around them allowed).
    bool ParseTriple(bCString const & a_strText, TSF32 (&a_arrOut)[3])
    {
        // Reads "1; 2.5 ;3" as 1, 2.5 and 3: strtod skips white space before a number, and the
        // loop below skips blanks and tabs after it. Text after the third number is not looked at.
        char const * pc = a_strText.GetText();
        for (TSI32 i = 0; i < 3; ++i)
        {
            char *       pcEnd  = nullptr;
            double const dValue = std::strtod(pc, &pcEnd);
            // A number past the floats would be kept as infinity, which
            // writes a dump that no longer reads.
            if (pcEnd == pc || !std::isfinite(dValue) || !std::isfinite(static_cast<TSF32>(dValue)))
                return false;
            // When a later number fails, the earlier ones are already stored, so callers use the
            // array only on success.
            a_arrOut[i] = static_cast<TSF32>(dValue);
            pc          = pcEnd;
            while (*pc == ' ' || *pc == '\t')
                ++pc;
            if (i < 2)
            {
                if (*pc != ';')
                    return false;
                ++pc;
            }
        }
        return true;
    }
} // namespace

TSBool gCCameraAdmin::WriteDumpText(bCVector const & a_vecPosition, bCEulerAngles const & a_Angles,
                                    bCUnicodeString const & a_strDescription, bCString & a_strText)
{
    // Cleared first, so a refused description leaves no old text behind.
    a_strText.Clear();
    bCString strDescription;
    if (!Latin1(a_strDescription, strDescription) || !XMLCarries(strDescription))
        return TSFalse;
    bCXMLParserNode Root;
    Root.SetTag(bCString("CameraDump"));
    // %g keeps six significant digits, so a position of 12345.678 is written as 12345.7.
    Root.SetAttribute(bCString("Pos"), bCString::GetFormattedString("%g; %g; %g", a_vecPosition.GetX(),
                                                                    a_vecPosition.GetY(), a_vecPosition.GetZ()));
    Root.SetAttribute(bCString("Rot"),
                      // In double: a float quotient near the largest float
                      // could round to infinity, which would not read back.
                      bCString::GetFormattedString("%g; %g; %g", static_cast<TSF64>(a_Angles.GetYaw()) / g_fDegToRad,
                                                   static_cast<TSF64>(a_Angles.GetPitch()) / g_fDegToRad,
                                                   static_cast<TSF64>(a_Angles.GetRoll()) / g_fDegToRad));
    Root.SetAttribute(bCString("Description"), strDescription);
    bCString strElement;
    if (!Root.GetXML(strElement, 0, TSTrue))
        return TSFalse;
    // An XML declaration must be the very first thing in a file.
    a_strText = bCString(s_pcDumpDeclaration) + strElement;
    return TSTrue;
}

TSBool gCCameraAdmin::ReadDumpNode(bCXMLParserNode const & a_Root, gSCameraDumpData & a_Data)
{
    bCString        strPos;
    bCString        strRot;
    bCUnicodeString strDescription;
    TSF32           arrPos[3] = {};
    TSF32           arrRot[3] = {};
    // The reader hands over every text as UTF-8, whatever encoding the file
    // declares (a dump declares ISO 8859-1; a file without a declaration is
    // UTF-8): the description is decoded from UTF-8.
    if (!a_Root.GetAttribute(bCString("Pos"), strPos) || !a_Root.GetAttribute(bCString("Rot"), strRot) ||
        !a_Root.GetAttribute(bCString("Description"), strDescription) || !ParseTriple(strPos, arrPos) ||
        !ParseTriple(strRot, arrRot))
        return TSFalse;
    // Filled only after everything has been read and parsed, so a_Data is unchanged on failure.
    a_Data.Description = strDescription;
    a_Data.Position    = bCVector(arrPos[0], arrPos[1], arrPos[2]);
    // The file holds degrees in the order yaw, pitch, roll, as WriteDumpText writes them; in
    // memory the angles are radians.
    a_Data.Rotation    = bCEulerAngles(arrRot[0] * g_fDegToRad, arrRot[1] * g_fDegToRad, arrRot[2] * g_fDegToRad);
    return TSTrue;
}

TSBool gCCameraAdmin::SaveDump(bCUnicodeString const & a_strName, bCUnicodeString const & a_strDescription)
{
    bCString strName;
    if (!Latin1(a_strName, strName) || !DumpNameAccepted(strName, a_strName.GetLength()))
        return TSFalse;

    bCMatrix matPose = m_Current.Frame.Pose;
    // The entity can differ from the pose, because UpdateCameraHelper leaves it alone while the
    // camera is upside down. The dump takes the entity when there is one.
    if (eCDynamicEntity * const pCamera = GetCamera())
        matPose = pCamera->GetWorldMatrix();
    bCEulerAngles Angles;
    Angles.SetEulerAngles(matPose);
    // A description the file cannot carry is refused rather than written
    // as a file that does not read back.
    bCString strText;
    if (!WriteDumpText(matPose.GetTranslation(), Angles, a_strDescription, strText))
    {
        bCErrorAdmin::TraceF("gCCameraAdmin::SaveDump - the description of the dump \"%s\" holds a character a "
                             "dump cannot store; nothing is written\n",
                             strName.GetText());
        return TSFalse;
    }
    // The length counts the text without its closing NUL, so that byte does not get into the file.
    return eCArchiveManager::GetInstance().SaveFile(bCString(s_pcDumpFolder) + strName + s_pcDumpExt, strText.GetText(),
                                                    static_cast<TSU32>(strText.GetLength()));
}

TSBool gCCameraAdmin::LoadDump(bCString const & a_strName, gSCameraDumpData * a_pData)
{
    if (!DumpNameAccepted(a_strName, a_strName.GetLength()) || !a_pData)
        return TSFalse;
    bCString strPath = bCString(s_pcDumpFolder) + a_strName;
    // The name may be given with or without the extension; it is added only if it does not occur
    // in the name.
    if (!a_strName.Contains(s_pcDumpExt))
        strPath = strPath + s_pcDumpExt;
    eCXMLFile File;
    if (!File.Load(strPath) || !File.GetRootNode())
        return TSFalse;
    return ReadDumpNode(*File.GetRootNode(), *a_pData);
}

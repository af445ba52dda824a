#ifndef TS_CAMERAADMIN_H_INCLUDED
#define TS_CAMERAADMIN_H_INCLUDED

// gCCameraAdmin: the game's camera module. It keeps the library of camera
// types and camera effects, binds the world's camera entity "PC_Camera",
// and once a frame turns the camera targets the game sets (normally the
// player) into a target space, lets the current camera type move the
// camera, runs the camera effects, writes the pose into the camera entity
// and places the audio listener. The rest of the game steers it by camera
// names, fixed cameras, dialogue roles, the free-fly and iso debug cameras
// and the player's camera actions.
//
// Everything runs on the main thread but the file-change listener, which
// queues the names of changed raw camera files under the camera lock;
// Process takes the queues out under the lock and loads after releasing it.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/camera/ts_cameraeffectbase.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/camera/ts_dialogcamerastate.h"
#include "game_export.h"

class bCCriticalSection;
class bCXMLParserNode;
class bCEulerAngles;
class bCIStream;
class bCOStream;
class eCDynamicEntity;
class eCEntity;
struct gSAction;

// A stored camera view: where the camera stood, how it was turned (yaw,
// pitch, roll in radians) and what the dump's author said of it.
struct GAME_EXPORT gSCameraDumpData
{
    bCUnicodeString Description;
    bCVector        Position{0.0f, 0.0f, 0.0f};
    bCEulerAngles   Rotation{0.0f, 0.0f, 0.0f};
};

class GAME_EXPORT gCCameraAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraAdmin, eCEngineComponentBase)

public:
    // The per-frame processible: priority 85, mask 8 (normal play and the
    // single-step time freeze).
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8  GetProcessingPriority() const override { return 85; }
        TSU32 GetProcessingMask() const override { return 8; }
        void  OnProcess() override;
        void  Attach(gCCameraAdmin * a_pAdmin);
        void  Detach();

    private:
        gCCameraAdmin * m_pAdmin = nullptr;
    };

    // The registered camera module; null while there is none.
    static gCCameraAdmin * GetInstance();
    // The process-wide camera lock, shared with the file-change listener.
    static bCCriticalSection & GetCameraLock();
    // Clears the process-wide values of the target step (the last target
    // height, the slide latch, the long-fall flag) and the jump latch.
    static void ResetProcessValues();

    // Registers with the module registry (level 40) and attaches the
    // processor.
    gCCameraAdmin();
    ~gCCameraAdmin() override;

public:
    TSU16         GetVersion() const override; // 2
    bEResult      Create() override;
    void          Destroy() override;
    bEResult      Initialize() override;
    bEResult      PostInitialize() override;
    bEResult      Shutdown() override;
    bEResult      WorldActivate() override;
    bEResult      WorldDeactivate() override;
    void          Process() override;
    eCStatistic * CreateStatistics() override;
    // The chunk: u32 version 2, the saved target space (16 floats), then the
    // component base's data. Another version or a short chunk clears the
    // saved space; a short chunk is a fault and restores nothing.
    bEResult ReadSaveGame(bCIStream & a_Stream) override;
    bEResult WriteSaveGame(bCOStream & a_Stream) override;

    // Every member to its start value (the library and the listener stay).
    void Invalidate();

public:
    // --- the camera entity ----------------------------------------------------------------
    // Binds "PC_Camera" of a starting game and puts "cam_normal" behind the
    // player (or at the target space of a loaded game).
    virtual void CreateCameraEntity();
    // Looks the camera entity up again in the current world (after a load).
    virtual void ResetCameraEntity();
    // The bound camera entity; null before a game binds one (virtual: a
    // test's camera admin gives its own).
    virtual eCDynamicEntity * GetCamera() const;
    // The pose into the camera entity, unless the camera is upside down.
    void UpdateCameraHelper();

    // --- targets and queries --------------------------------------------------------------
    virtual void SetCameraTargets(eCEntity const * a_pTarget, eCEntity const * a_pRotationEntity, bool a_bUseHeadBone,
                                  bCVector const & a_vecOffset, bool a_bForce, eCEntity const * a_pIgnoreEntity,
                                  TSF32 a_fOffsetSpeed);
    eCEntity *   GetCameraTargets(eCEntityProxy & a_RotationEntity, bool & a_bUseHeadBone, bCVector & a_vecOffset);
    eCEntity const * GetTarget() const;
    // The world offset from the target's position to the point the camera
    // orbits: head bone and target offset, the shoulder correction for the
    // player and the water surface.
    bCVector                             CalculateTargetPositionOffset(bCMatrix const & a_matTarget);
    bCMatrix const &                     GetCameraPose() const { return m_Current.Frame.Pose; }
    bCMatrix const &                     GetCameraTargetSpace() const { return m_Current.Target.TargetSpace; }
    bCString &                           GetCurrentCameraName() { return m_Current.Name; }
    eTDocObjectMap<gCCameraTypeBase> &   GetCameraTypes() { return m_mapCameraTypes; }
    eTDocObjectMap<gCCameraEffectBase> & GetCameraEffects() { return m_mapCameraEffects; }
    gSCameraState &                      AccessCurrentState() { return m_Current; }
    bCMatrix const &                     GetSavedTargetSpace() const { return m_matSavedTargetSpace; }
    // The camera's world matrix (its pose); false before any camera type
    // has run.
    virtual TSBool        GetCameraMatrix(bCMatrix & a_matOut) const;
    virtual TSBool        GetCameraControlEnabledAxisX() const;
    virtual TSBool        GetCameraControlEnabledAxisY() const;
    virtual TSBool        GetCameraControlEnabledAxisZ() const;
    virtual TSBool        IsCharacterControlMoveEnabled() const;
    virtual TSBool        IsCharacterControlRotationEnabled() const;
    virtual TSBool        IsCharacterMoveInCameraSpaceEnabled() const;
    virtual TSBool        IsCharacterRotationInCameraSpaceEnabled() const;
    TSBool                IsCameraInDestinationPose() const;
    TSBool                IsCameraTargetOriented() const;
    TSBool                IsExternalCamera() const { return m_bExternalCamera; }
    TSBool                IsExternalCameraFreezed() const { return m_bExternalCameraFrozen; }
    virtual TSBool        IsFreeFlyCamEnabled() const;
    virtual TSBool        IsFreeFlyCamFrozen() const;
    virtual TSBool        IsFixCameraActive() const;
    TSBool                IsDialogCameraActive() const { return m_Dialogue.IsActive(); }
    gSDialogCameraState & AccessDialogue() { return m_Dialogue; }
    TSI32                 GetDialogHold() const { return m_iDialogueHold; }

    // --- frame steps ---------------------------------------------------------------------
    // How many camera iterations this frame runs: 1, 50 while a reset is
    // pending, or floor(2 / frame time) when that is below 50.
    static TSI32 GetIterationCount(bool a_bResetPending, TSF32 a_fFrameTime);
    void         UpdateCameraActions();
    void         UpdateCameraAudioListener();

    // --- cameras by name ------------------------------------------------------------------
    TSBool SetCurrentCameraByName(bCString const & a_strName, bool a_bJump, bool a_bKeepDialogue);
    TSBool ResetCurrentCamera();
    TSBool TestCurrentCameraByName(bCString const & a_strName, bCMatrix const & a_matTargetSpace,
                                   bTObjArray<eCEntityProxy> const & a_arrCollisionIgnore,
                                   bTObjArray<eCEntityProxy> const & a_arrOcclusionIgnore, TSF32 a_fFixRotationDistance,
                                   bool a_bMirrored, bCVector * a_pPosition, bCVector * a_pLookAt);
    TSBool UpdateOverlayImageEffect(bCString const & a_strName);
    TSBool SetCameraTargetSpace(bCMatrix const & a_matSpace);
    TSBool SetCameraDistanceForFixTargetRotation(TSF32 a_fDistance);
    TSF32  GetCameraDistanceForFixTargetRotation() const { return m_Current.Target.FixRotationDistance; }

    // --- fixed cameras --------------------------------------------------------------------
    // "cam_cinema" looks at the target space from the distance and angles,
    // within the limits, speeds and accelerations given; jump selects it
    // anew and takes the field of view and distance at once.
    virtual void SetFixCamera(bCMatrix const & a_matTargetSpace, TSF32 a_fDistance, TSF32 a_fMinDistance,
                              TSF32 a_fMaxDistance, bCEulerAngles const & a_eaAngles, bool a_bJump, TSF32 a_fFOV,
                              TSF32 a_fFOVSpeed, TSF32 a_fMoveSpeed, TSF32 a_fRotationSpeed, TSF32 a_fMoveAcceleration,
                              TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration, TSF32 a_fRotationDecceleration,
                              bool a_bSync);
    // The same from a camera position looking at the space's translation.
    virtual void SetFixCamera(bCMatrix const & a_matLookAtSpace, bCVector const & a_vecCameraPosition, bool a_bJump,
                              TSF32 a_fFOV, TSF32 a_fFOVSpeed, TSF32 a_fMoveSpeed, TSF32 a_fRotationSpeed,
                              TSF32 a_fMoveAcceleration, TSF32 a_fMoveDecceleration, TSF32 a_fRotationAcceleration,
                              TSF32 a_fRotationDecceleration, bool a_bSync);
    virtual void StopFixCamera();

    // --- dialogue camera ------------------------------------------------------------------
    virtual void SetDialogRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener, bool a_bChoiceShot, bool a_bStartShot);

    // --- free-fly, frozen and iso cameras ---------------------------------------------------
    virtual void OnToggleFreeFlyCam();
    virtual void OnToggleFixedCam();
    void         SetFreeCamSpeed(TSF32 a_fSpeed);
    void         SetFreeCamSpeedModifier(TSF32 a_fModifier);
    void         SetFreeCamFOV(TSF32 a_fFOV);
    void         SetFreeCamTurnSpeedFactor(TSF32 a_fLeftRight, TSF32 a_fUpDown);
    void         SetIsoCameraEnabled(bool a_bEnabled) { m_bIsoCameraEnabled = a_bEnabled; }
    TSBool       GetIsoCameraEnabled() const { return m_bIsoCameraEnabled; }
    void         SetDebugMode(bool) {}
    TSBool       GetDebugMode() const { return TSFalse; }

    // --- actions --------------------------------------------------------------------------
    // Hears every player action before anybody else; answers -1.
    virtual TSI32 OnAction(gSAction const & a_Action);

    // --- camera effects -------------------------------------------------------------------
    // Virtual: a test's camera admin records what the game's effects ask.
    virtual TSBool StartCameraEffect(bCMatrix const & a_matOrigin, bCString const & a_strName, TSF32 a_fWeight,
                                     TSF32 a_fDuration, TSF32 a_fWarmUp, TSF32 a_fCoolDown, TSF32 a_fOuterRadius,
                                     TSF32 a_fInnerRadius);
    virtual TSBool StopCameraEffect(bCString const & a_strName);
    TSBool         StopAllCameraEffects();
    void           RunCameraEffects();
    bTObjArray<gSRunningCameraEffect> const & GetRunningCameraEffects() const { return m_arrRunningEffects; }

    // --- auto focus -----------------------------------------------------------------------
    void   EnableAutoFocusTargetOverwrite(bCVector const & a_vecPoint);
    void   DisableAutoFocusTargetOverwrite() { m_bAutoFocusOverwrite = false; }
    TSBool GetAutoFocusTargetOverwrite(bCVector & a_vecPoint) const;
    void   SetAutoFocusTargetSize(TSF32 a_fSize) { m_fAutoFocusTargetSize = a_fSize; }
    TSF32  GetAutoFocusTargetSize() const { return m_fAutoFocusTargetSize; }

    // --- library and reloading ------------------------------------------------------------
    // Fills both maps from the compiled camera library; false (maps kept)
    // when it does not load.
    TSBool ReadCameraDocs();
    void   LoadRawCameraType(bCString const & a_strName, bool a_bReload);
    void   LoadRawCameraEffect(bCString const & a_strName, bool a_bReload);
    // Queue a changed raw file's title (once) under the camera lock; any
    // thread.
    void SetCameraTypeFileDirty(bCString const & a_strName);
    void SetCameraEffectFileDirty(bCString const & a_strName);
    // A changed file's path: ".xcat" (any case) queues its title as a camera
    // type, ".xcae" as a camera effect; other files are ignored.
    void OnFileChanged(bCString const & a_strPath);
    // Takes both queues out under the lock and loads them after releasing
    // it, each name once in queue order; whether a type was reloaded.
    TSBool ReloadDirtyFiles();

    // --- camera dumps ---------------------------------------------------------------------
    // Writes "#K4:/appdata/<name>.xdmp": the camera entity's position and
    // rotation (the pose's without one) and the description as 8-bit text
    // (ISO 8859-1, '?' for what it cannot hold), in a file that declares
    // that encoding. A name that is empty, holds ".." or a NUL is refused
    // (false), and so is a description XML cannot carry (a NUL or another
    // control character than tab, line feed and carriage return).
    TSBool SaveDump(bCUnicodeString const & a_strName, bCUnicodeString const & a_strDescription);
    // Reads "#K4:/appdata/<name>" (".xdmp" appended unless the name holds
    // it); true only when "Pos", "Rot" (three numbers each, "; " between)
    // and "Description" are there; the data is left alone otherwise.
    TSBool LoadDump(bCString const & a_strName, gSCameraDumpData * a_pData);
    // The text of a dump file of this position, rotation (radians) and
    // description; false, with no text, for a description it cannot carry.
    static TSBool WriteDumpText(bCVector const & a_vecPosition, bCEulerAngles const & a_Angles,
                                bCUnicodeString const & a_strDescription, bCString & a_strText);
    // The data of a dump file's root element, by the rules of LoadDump;
    // false, with the data left alone, when it does not read.
    static TSBool ReadDumpNode(bCXMLParserNode const & a_Root, gSCameraDumpData & a_Data);

protected:
    void     ApplyCameraType(bCString const & a_strName, gCCameraTypeBase * a_pType);
    void     TargetPlayer();
    void     IsoStep();
    void     MovementCorrections(eCEntity const & a_Target, bCVector const & a_vecOffset);
    bCVector ShoulderStepBack(bCVector const & a_vecEnd, bCMatrix const & a_matTarget, bCVector const & a_vecSide,
                              TSF32 a_fStep) const;

private:
    CProcessor                         m_Processor;
    bool                               m_bExternalCamera       = false;
    bool                               m_bExternalCameraFrozen = false;
    eCEntityProxy                      m_Target;
    eCEntityProxy                      m_RotationEntity;
    eCEntityProxy                      m_IgnoreEntity;
    bCVector                           m_vecHeadOffset{0.0f, 0.0f, 0.0f};
    bool                               m_bUseHeadBone = true;
    bCVector                           m_vecWantedTargetOffset{0.0f, 0.0f, 0.0f};
    bCVector                           m_vecCurrentTargetOffset{0.0f, 0.0f, 0.0f};
    TSF32                              m_fTargetOffsetSpeed = -1.0f;
    bCVector                           m_vecAutoFocusPoint{0.0f, 0.0f, 0.0f};
    TSF32                              m_fAutoFocusTargetSize = 0.0f;
    bool                               m_bAutoFocusOverwrite  = false;
    bTObjArray<bCString>               m_arrDirtyCameraTypes;
    bTObjArray<bCString>               m_arrDirtyCameraEffects;
    bool                               m_bListenerRegistered = false;
    eTDocObjectMap<gCCameraTypeBase>   m_mapCameraTypes;
    eTDocObjectMap<gCCameraEffectBase> m_mapCameraEffects;
    bool                               m_bRestoreTargetSpace = false;
    bCMatrix                           m_matSavedTargetSpace;
    eCEntityProxy                      m_CameraEntity;
    gSCameraState                      m_Current;
    gSCameraState                      m_Test;
    gSDialogCameraState                m_Dialogue;
    TSI32                              m_iDialogueHold     = 0;
    bool                               m_bFixCameraActive  = false;
    bool                               m_bIsoCameraEnabled = false;
    bool                               m_bCameraHasRun     = false;
    // The iteration of the frame moved something of the world (the target's
    // animation, to read its head bone), so that the next one may find it
    // changed even where the camera's own values are the same.
    bool                              m_bStepMovedWorld = false;
    bTObjArray<gSRunningCameraEffect> m_arrRunningEffects;
};

#endif

#ifndef TS_SCRIPTENTITY_H_INCLUDED
#define TS_SCRIPTENTITY_H_INCLUDED

// Entity: the scripting library's value handle of one world entity, or of
// none (None, also what default construction gives). Handles compare by the
// entity they refer to; a handle whose entity was destroyed refers to none.
// Every handle of one entity shares one reference record, which holds the
// entity's one registration in the scene's identifier registry: copying,
// passing, comparing and dropping handles registers nothing. A record whose
// last handle went is kept, with its registration, for the next handle of
// its entity until the frame ends (the engine timer's master frame) or
// ClearEntityLists, 256 at most (when full, one goes for each new one). A
// handle made for an entity whose record refers to none any more (the
// entity went, another came at its address) gets a fresh record.
//
// Beside the handle, the world questions script code asks:
// - GetPlayer: the session's player; GetEntity: the entity of that name.
// - GetPlayingTimeInSeconds: the session's playing time (the world clock's
//   seconds played), the clock of every time stamp scripts keep.
// - GetWorldTime: the hour of "World_MCP"'s clock, 0 to 24, minutes as
//   fractions of the hour; 0 without a world.
// - GetRandomNumber(n): 0 ... n - 1 from the base library's shared
//   generator (0 for n <= 0); tests seed it or have it play a sequence.
// - GetDistanceTo: the distance in centimetres between the two entities'
//   world positions; 3.4e38 when either handle refers to none, so that a
//   missing entity is never near.
// - HasInFOV: our own rule, a cone of 60 degrees either side of the
//   entity's forward axis (its world matrix's z axis); an entity at the same
//   place is in view. Tests may decide a pair either way.
// - IsFreeLOS: what a test decided for the pair (either order), else the
//   entity's line of sight through the physics scene (a ray between the
//   two eye points that hits nothing; free without a physics scene);
//   false when either handle refers to none or to no geometry.
// - GetRoom: the room a test gave the entity, else the world's portal room
//   that holds its position (as GetRoom(position)); None outside every room.
// - GetPosition: the world position; the origin for none.
// - SetGroundBias(None): the character's movement keeps no ground bias (0);
//   what bias an interaction object would give is not known to the game
//   yet, so any entity clears it as None does.
// - IsInAreaWithProperty: whether the entity stands in an area with that
//   property name: one a test placed it in, or one of the world's areas
//   the area admin keeps.
// - GetName: the entity's name; empty for none.
// - IsStanding: the velocity (GetVelocity) is zero.
//   IsClimbing and IsFalling: its movement mode is JumpUp resp. Fall.
// - HasInfo: the info system offers a dialogue info of the entity (for the
//   player); false without an info system. HasImportantInfo, HasNewsInfo
//   and HasRefuseInfo the same for an info of that kind (tests may decide
//   them per entity, InfoSystem::SetInfoKinds).
// - SetCameraTarget: hands the entities to the camera admin and logs
//   "SetCameraTarget:first:second"; SetCurrentCameraByName switches the
//   camera admin's camera (at once with 1; a running dialogue camera ends)
//   and logs "SetCurrentCameraByName:self:name:0|1".
// - EnableRendering, EnableCollision, SetAlignmentTarget: on the entity
//   (its geometry's collision, its character movement) as the game has
//   them; EnableTraceRay and SetCollisionGroup on its collision shapes,
//   EnableDCC (dynamic character collision) on its navigation,
//   SetLookAtTarget on its skeleton; ResetInteractAnimation is only logged
//   (ScriptLog). Each call is recorded, also for none.
// - SetHighlighted/IsHighlighted: the entity's highlight flag, the look of
//   a warning (false for none).
//
// Main thread only.

#include <cstddef>
#include <vector>

#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_propertysetchanges.h"
#include "game/session/ts_playerchanges.h"
#include "script_export.h"

class bCMatrix;
class bCString;
class bCMatrix;
class Template;
class eCEntity;
class eCEntityPropertySet;

class EntityList;

class SCRIPT_EXPORT Entity
{
public:
    Entity();
    Entity(eCEntity * a_pEntity);
    // Copies share the record (no call, no registration).
    Entity(Entity const & a_Source) : m_pHandle(a_Source.m_pHandle)
    {
        if (m_pHandle)
            ++m_pHandle->m_uShares;
    }
    Entity & operator=(Entity const & a_Source)
    {
        SHandleHead * const pOld = m_pHandle;
        m_pHandle                = a_Source.m_pHandle;
        if (m_pHandle)
            ++m_pHandle->m_uShares;
        if (pOld && --pOld->m_uShares == 0)
            Release(pOld);
        return *this;
    }
    ~Entity()
    {
        if (m_pHandle && --m_pHandle->m_uShares == 0)
            Release(m_pHandle);
    }

public:
    static Entity GetPlayer();
    static Entity GetEntity(bCString const & a_strName);
    static float  GetPlayingTimeInSeconds();
    // The engine timer's time stamp in seconds (since the program began;
    // it stands still while the game is paused).
    static float GetTimeStampInSeconds();
    static float GetWorldTime();
    // The playing time in hours, and setting it (the session's seconds
    // played); the world clock's date moves by the same amount, so that the
    // hour of the day and the day follow.
    static float GetPlayingTime();
    static void  SetPlayingTime(float a_fHours);
    static int   GetRandomNumber(int a_iCount);
    // Every dynamic entity of the scene that is not killed, ordered by name
    // (entities of one name in the scene's registry order); GetNPCs those
    // of them with a character component. Both lists are gathered once a
    // frame (the engine timer's master frame) and kept; they are gathered
    // again when the scene's registry grew or shrank since, and always
    // while the frame mark is 0 (no frame has run, or after
    // ClearEntityLists).
    // The lists are handed out as views of the kept lists, never copied: a
    // view stays whole while it is held, also when the lists are gathered
    // anew meanwhile (the new lists then go to a new block).
    static EntityList GetEntities();
    static EntityList GetNPCs();
    // The roam anchors (anchor type Roam) named so, in the order of the
    // entity list; and the patrol anchor of the same name that follows a
    // patrol anchor (the next higher "PatrolIndex", after the highest the
    // lowest; the point itself when it is alone, None when it is no patrol
    // anchor).
    static std::vector<Entity> GetRoamingPointsByName(bCString const & a_strName);
    static Entity              GetNextPatrolPoint(Entity const & a_Point);
    // Empties the kept lists and sets the frame mark to 0 (a new game).
    static void ClearEntityLists();
    // The session's invisibility cheat ("CheatInvisibleEnabled").
    static bool IsCheatInvisibleEnabled();
    // The session's god cheat ("CheatGodEnabled").
    static bool IsCheatGodEnabled();
    // The engine timer's last frame time in seconds (or what a test
    // injected).
    static float GetLastFrameTimeInSeconds();
    // The story's chapter: the quest manager's, which a save keeps (the
    // library's own without a manager, or below 0); a change is logged
    // ("SetCurrentChapter:None:n") and handed to the manager.
    static int  GetCurrentChapter();
    static void SetCurrentChapter(int a_iChapter);
    // The combat mode (a gECombatMode value) the player returns to once he
    // is back in his routine, kept by the library for the player states
    // (None, 0, at first); nothing of it is saved.
    static int  GetRestorePlayerCombatMode();
    static void SetRestorePlayerCombatMode(int a_iMode);
    // The world torch: the torch entity the player lit, and its burn timer
    // in seconds. ResetWorldTorchTimer sets the timer; ProcessWorldTorchTimer
    // lowers it by the last frame time and answers the whole seconds left
    // (truncated; -1 once put out, which a reset to -1 does); a timer at or
    // below 0 stays. RestoreWorldTorch forgets the torch and puts the timer
    // out: nothing of it is saved, so a loaded game starts without one.
    static Entity GetWorldTorch();
    static void   SetWorldTorch(Entity const & a_Torch);
    static void   ResetWorldTorchTimer(int a_iValue);
    static int    ProcessWorldTorchTimer();
    static void   RestoreWorldTorch();
    // A new entity of the template in the current world, at that pose; None
    // without a world or template.
    static Entity Spawn(Template const & a_Template, bCMatrix const & a_matPose);
    // Whether a dialogue camera is active: what a test set, else the camera
    // admin's dialogue camera (false without a camera admin).
    static bool IsDialogCameraActive();
    static void SetCameraTarget(Entity const & a_First, Entity const & a_Second, bool a_bFlag,
                                bCVector const & a_vecOffset, bool a_bForced, Entity const & a_Third, float a_fTime);
    // The offset the last SetCameraTarget gave (zero before any), for
    // tests that run without a camera.
    static bCVector GetLastCameraOffset();

    // --- test controls ------------------------------------------------------------------------------
    static void SetRandomSeed(unsigned int a_uSeed);
    // The next numbers GetRandomNumber gives (each taken modulo its count).
    static void PlayRandomNumbers(std::vector<int> const & a_arrNumbers);
    static void SetRoom(Entity const & a_Entity, Entity const & a_Room);
    static void SetInFOV(Entity const & a_Viewer, Entity const & a_Target, bool a_bInView);
    static void BlockLOS(Entity const & a_First, Entity const & a_Second, bool a_bBlocked);
    static void SetInAreaWithProperty(Entity const & a_Entity, bCString const & a_strProperty, bool a_bInArea);
    static void SetVelocity(Entity const & a_Entity, bCVector const & a_vecVelocity);
    static void SetListOfPropertyNames(Entity const & a_Entity, std::vector<bCString> const & a_arrNames);
    // A playing time in seconds that answers in place of the session's (a
    // benchmark without a world); below 0 gives the session's back.
    static void InjectPlayingTime(float a_fSeconds);
    // A frame time in seconds that answers in place of the timer's; below 0
    // gives the timer's back.
    static void InjectFrameTime(float a_fSeconds);
    // A time stamp in seconds that answers in place of the timer's; below 0
    // gives the timer's back.
    static void InjectTimeStamp(float a_fSeconds);
    static void SetWaterContact(Entity const & a_Entity, bool a_bContact);
    static void SetStateGraphState(Entity const & a_Entity, bCString const & a_strState);
    static void SetDialogCameraActive(bool a_bActive);
    // An hour of the world clock that answers in place of the clock's;
    // below 0 gives the clock's back.
    static void InjectWorldTime(float a_fHours);
    // Forgets every test control.
    static void ResetTestControls();

public:
    void AttachTo(eCEntity * a_pEntity);
    // What the record resolved to, while no registry entry changed since;
    // else the registry is asked anew.
    eCEntity * GetInstance() const
    {
        if (!m_pHandle)
            return nullptr;
        if (m_pHandle->m_u32Generation == g_u32EntityEntryGeneration)
            return m_pHandle->m_pResolved;
        return Refresh();
    }
         operator eCEntity *() const { return GetInstance(); }
    bool operator==(Entity const & a_Other) const
    {
        return m_pHandle == a_Other.m_pHandle || GetInstance() == a_Other.GetInstance();
    }
    bool operator!=(Entity const & a_Other) const { return !(*this == a_Other); }

    // The sets scripts ask of nearly every entity they judge, many times a
    // frame: the character, script routine, navigation, party and
    // interaction components.
    enum EKeptSet
    {
        EKeptSet_NPC,
        EKeptSet_Routine,
        EKeptSet_Navigation,
        EKeptSet_Party,
        EKeptSet_Interaction,
        EKeptSet_Count
    };
    // The entity's set of the kind, as its GetPropertySet answers (null for
    // none). A dynamic entity's answers are kept in the shared record, each
    // from its first ask, while the registry's entries and the count of set
    // changes stand: the usual ask is two reads from the handle. Any other
    // entity is asked each time.
    eCEntityPropertySet * GetKeptPropertySet(EKeptSet a_enuSet) const
    {
        SHandleHead const * const pHead = m_pHandle;
        if (pHead && (pHead->m_uKeptSets >> a_enuSet & 1u) != 0 &&
            pHead->m_u32SetsGeneration == g_u32EntityEntryGeneration &&
            pHead->m_u32SetChanges == g_u32PropertySetChanges)
            return pHead->m_arrKeptSets[a_enuSet];
        return KeepPropertySet(a_enuSet);
    }

    bCVector GetPosition() const;
    void     SetGroundBias(Entity const & a_Source);
    float    GetDistanceTo(Entity const & a_Other) const;
    bCVector GetDirectionTo(Entity const & a_Other) const;
    bool     HasInFOV(Entity const & a_Other) const;
    bool     IsFreeLOS(Entity const & a_Other, bool a_bFlag) const;
    // Whether the entity is the session's player (false for none). The
    // answer is kept in the shared record while the session's player
    // changes, the registry's entries and the module departures stand: the
    // usual ask is a few reads from the handle.
    bool IsPlayer() const
    {
        SHandleHead const * const pHead = m_pHandle;
        if (pHead && pHead->m_u32PlayerChanges == g_u32SessionPlayerChanges &&
            pHead->m_u32Generation == g_u32EntityEntryGeneration &&
            pHead->m_u32PlayerDepartures == __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE))
            return pHead->m_bPlayer;
        return KeepIsPlayer();
    }
    Entity GetRoom() const;
    // The room whose space holds the position (a sphere a test gave with
    // SetRoomArea; the first one given wins), else the portal room of the
    // world whose space holds it; None outside every room.
    static Entity GetRoom(bCVector const & a_vecPosition);
    // The template the entity was made from; none for an empty handle or
    // an entity made from none.
    Template GetTemplate() const;
    bool     IsInAreaWithProperty(bCString const & a_strProperty) const;
    // Whether the point lies in an area with that property: a sphere a
    // test set with SetAreaWithProperty, or one of the world's areas.
    bool IsInAreaWithProperty(bCString const & a_strProperty, bCVector const & a_vecPoint) const;
    // What a test gave, else the character movement's velocity; zero for
    // an entity without either.
    bCVector GetVelocity() const;
    // The designer's marker names of the entity: as a test gave them, else
    // the property names of every world area it stands in, each once, the
    // first area's first; none for an empty handle.
    std::vector<bCString> GetListOfPropertyNames() const;
    // Whether that list holds the name (equal strings); a test's list is
    // searched without a copy.
    bool HasPropertyName(bCString const & a_strName) const;
    // The index of the first of the names (in their order) that list
    // holds, from one look-up of the list for all of them; a_uCount when
    // it holds none, as for an empty handle.
    std::size_t FindFirstPropertyName(bCString const * a_pNames, std::size_t a_uCount) const;
    // The security level (0 none ... 4) that the entity's AI zone rates
    // itself with: the zone's "SecurityLevelFunc" called with the zone's
    // entity as self; 0 without a zone or a script.
    int GetAIZoneSecurityLevel() const;
    // The group of the entity's AI zone (an area that rates itself); empty
    // without a zone.
    bCString GetAIZoneGroup() const;
    // A standard voice line of the speaker's voice said to the listener,
    // logged as "StartSaySVM:self:listener:line:0|1:0|1". The first flag
    // shows its subtitle on the talk page (the table key "SVM_<voice>_
    // <line>"), the second says it in a conversation: the dialogue camera
    // takes speaker and listener when the player is one of them, and the
    // voice plays as a dialogue line. The sound is the line's sample of the
    // speaker's voice, of the common "NPC" voice when the speaker has none
    // or lacks the recording; it plays through the speaker's script routine
    // (none: silent). Nothing for an empty line or no speaker.
    void StartSaySVM(Entity const & a_Listener, bCString const & a_strLine, bool a_bFirst, bool a_bSecond) const;
    // Nearest to this entity first; equally near ones keep their order.
    void SortEntityListByDistanceTo(std::vector<Entity> & a_arrEntities) const;
    // Animation names of our own that spell out their arguments
    // (ts_scriptanimation.h); EnableCollisionWith is logged
    // ("EnableCollisionWith:self:other:0|1"). StartPlayAni plays the motion
    // of the name once on the body channel (motion type 0), taking the
    // whole body, backwards when reversed, at the speed (a direct play,
    // ts_scriptanimation.h; logged "StartPlayAni:self:name:speed:0|1").
    bCString GetAni(bCString const & a_strAction, int a_iLeftUse, int a_iRightUse, bCString const & a_strPhase,
                    int a_iDirection, bool a_bFlag, int a_iPose, int a_iAniState, bool a_bBabe) const;
    bCString GetAni(bCString const & a_strAction, bCString const & a_strPhase, int a_iDirection, bool a_bFlag,
                    int a_iPose, int a_iAniState) const;
    void     StartPlayAni(bCString const & a_strName, float a_fSpeed, bool a_bReversed) const;
    // An animation played a number of times (-1: endlessly) on the channel
    // of the motion type, backwards with the first flag, taking the whole
    // body (the other body channels stop) with the second; logged as
    // "StartPlayAni:self:name:loops:0|1:speed:0|1:motion type".
    void StartPlayAni(bCString const & a_strName, int a_iLoops, bool a_bFirst, float a_fSpeed, bool a_bSecond,
                      int a_iMotionType) const;
    // Whether this entity and the other collide: the physics scene
    // remembers the pair (and tells the skeletons); nothing without a
    // scene, or when either has no place in the world.
    void EnableCollisionWith(Entity const & a_Other, bool a_bEnable) const;
    // The sample title of a line key: the key without its table (the part
    // after the last ":"), which names the line's sound ("info:INFO_Hello"
    // is spoken as the sound "INFO_Hello");
    // the facial animation plays the motion named as the sample title,
    // looping on motion type 7, until StopFacialAni ends it (a direct play,
    // ts_scriptanimation.h; logged "StartFacialAni:self:title",
    // "StopFacialAni:self"); a resource prefetches unless a test made it
    // missing (SetResourceMissing).
    bCString    GetSampleTitle(bCString const & a_strLine) const;
    void        StartFacialAni(bCString const & a_strTitle) const;
    void        StopFacialAni() const;
    bool        PrefetchResource(bCString const & a_strFile) const;
    static void SetResourceMissing(bCString const & a_strFile, bool a_bMissing);
    // Hold and overlay animation names of our own ("HoldAni_...",
    // "HoldOverlayAni_...", "OverlayAni_<action>_<phase>_L<use>_P<pose>");
    // the world torch is kept (see GetWorldTorch) and logged
    // ("SetWorldTorch:torch").
    bCString GetHoldAni(bCString const & a_strAction, int a_iLeftHold, int a_iRightHold, bCString const & a_strPhase,
                        int a_iDirection, bool a_bFlag, int a_iPose) const;
    bCString GetHoldOverlayAni(bCString const & a_strAction, int a_iLeftHold, int a_iRightHold,
                               bCString const & a_strPhase, int a_iDirection, bool a_bFlag, int a_iPose) const;
    bCString GetOverlayAni(bCString const & a_strAction, int a_iUse, bCString const & a_strPhase, int a_iPose) const;

    bCString GetName() const;
    // Name walks for completing typed names, each the smallest name above
    // the current text (ignoring case) or the current text itself when none
    // follows: the characters' names beginning with the prefix (ignoring
    // case), the entity's property sets by class name, and the attributes
    // of one of them.
    static bCString FindNextNPC(bCString const & a_strCurrent, bCString const & a_strPrefix);
    bCString        FindNextPropertySet(bCString const & a_strCurrent) const;
    bCString        FindNextPropertySetAttribute(bCString const & a_strSet, bCString const & a_strCurrent) const;
    // An attribute of one of the entity's property sets as text (empty when
    // there is no such set or attribute), and set from text (false then, or
    // when the text does not convert).
    bCString GetPropertySetAttribute(bCString const & a_strSet, bCString const & a_strAttribute) const;
    bool     SetPropertySetAttribute(bCString const & a_strSet, bCString const & a_strAttribute,
                                     bCString const & a_strValue);
    bool     IsStanding() const;
    bool     IsClimbing() const;
    bool     IsFalling() const;
    bool     HasInfo(Entity const & a_Other) const;
    bool     HasImportantInfo(Entity const & a_Other) const;
    bool     HasNewsInfo(Entity const & a_Other) const;
    bool     HasRefuseInfo(Entity const & a_Other) const;
    void     SetCurrentCameraByName(bCString const & a_strName, bool a_bAtOnce);
    // The direction animations are chosen for; logged as
    // "SetCurrentAniDirection:self:direction".
    void SetCurrentAniDirection(int a_iDirection);
    // The direction last set (1 while none was).
    int GetCurrentAniDirection() const;
    // Renames the entity (nothing for none); logged as "SetName:self:name"
    // with the new name.
    void SetName(bCString const & a_strName);
    // Puts the entity at the other's place, keeping its facing; logged as
    // "Teleport:self:other". Nothing moves when either has no place.
    void Teleport(Entity const & a_Other);
    void EnableRendering(bool a_bEnable);
    // Triggers the entity as a trigger zone would, the other entity the
    // cause (None for none); logged ("Trigger:self:other").
    void Trigger(Entity const & a_Other) const;
    // Takes the trigger back (logged "UnTrigger:self:other").
    void UnTrigger(Entity const & a_Other) const;
    void EnableCollision(bool a_bEnable);
    // The dynamic collision circle of the entity's navigation on or off
    // (logged "EnableDCC:self:0|1"); nothing without one.
    void EnableDCC(bool a_bEnable);
    // The collision group (eECollisionGroup) of the whole entity, which its
    // actor in the physics scene takes (logged "SetCollisionGroup:self:
    // group"); nothing without collision shapes or for a number that is no
    // group.
    void SetCollisionGroup(int a_iGroup);
    // The head of the entity's skeleton turns to the target (None: it turns
    // back); logged "SetLookAtTarget:self:target". Nothing without an
    // animation component with a skeleton.
    void SetLookAtTarget(Entity const & a_Target);
    void SetAlignmentTarget(Entity const & a_Target);
    void ResetInteractAnimation(float a_fBlendOut, float a_fBlendIn);
    // The dialogue camera between this entity (the player, listening) and
    // the other (speaking) starts with its start-up shot; logged as
    // "StartDialogCamera:self:other". Nothing without the camera admin or
    // when either is no character with a navigation component.
    void StartDialogCamera(Entity const & a_Other);
    // A looping animation (loops -1: endless) on the body channel, taking
    // the whole body (a direct play, ts_scriptanimation.h), logged as
    // "StartPlayAniLoop:self:name:speed:loops".
    void StartPlayAniLoop(bCString const & a_strName, float a_fSpeed, int a_iLoops) const;
    // Whether the entity is within the processing range (false for none).
    bool IsProcessingRangeEntered() const;
    // A line of text spoken toward the listener; logged as "StartSay:self:
    // listener:text key:0|1:0|1". The flags as for StartSaySVM: the
    // subtitle of the key, and the line said in a conversation; the sound
    // is the key's sample title. Nothing for an empty key or no speaker.
    void StartSay(Entity const & a_Listener, bCString const & a_strTextID, bool a_bFirst, bool a_bSecond) const;
    // The pose and position of a bone of the entity's skeleton: the node of
    // that name of its animation's actor, in the world; a bone its actor
    // does not have (or an entity without one) is at the entity's own pose
    // (the identity for none).
    bCMatrix GetBonePose(bCString const & a_strBone) const;
    bCVector GetBonePosition(bCString const & a_strBone) const;
    // The fixed camera of the game's camera module (nothing without one),
    // looking from the pose at the point; started and stopped are logged
    // ("StartFixCam:self:x:y:z:force:fov", "StopFixCam:self").
    void StartFixCam(bCMatrix const & a_matPose, bCVector const & a_vecPoint, bool a_bForce, float a_fFOV,
                     float a_fFOVChangeSpeedMax, float a_fMoveSpeedMax, float a_fRotationSpeedMax,
                     float a_fMoveAcceleration, float a_fMoveDecceleration, float a_fRotationAcceleration,
                     float a_fRotationDecceleration, bool a_bSync) const;
    void StopFixCam() const;
    // The dialogue camera frames the speaker talking to the listener
    // (logged "SetDialogRoles:speaker:listener"); nothing more without a
    // camera module.
    static void SetDialogRoles(Entity const & a_Speaker, Entity const & a_Listener);
    bool        IsFixCamActive() const;
    // A point of the navigation within the radius round the centre that
    // the entity can stand at (the navigation admin's); zero when none or
    // without the admin.
    bCVector GetRandomNavigationPoint(bCVector const & a_vecCentre, float a_fRadius) const;
    // Puts the entity where the target is, as the other form does; logged
    // ("Teleport:self:target").
    void Teleport(Entity const & a_Target) const;
    // The application's advanced test mode.
    static bool IsAdvancedTestModeEnabled();
    // The camera's pose; false (the pose untouched) without a camera.
    static bool GetCameraPose(bCMatrix & a_matPose);
    // Test control: the pose GetCameraPose answers until the controls are
    // reset.
    static void SetTestCameraPose(bCMatrix const & a_matPose);
    // Logged only ("MoveTo:self:x:y:z"); the entity stays where it is (a
    // shot arrow moved by it stops flying at once, not understood yet).
    // SetPose moves an entity.
    void MoveTo(bCMatrix const & a_matPose);
    // The entity becomes the camera's target, its space turned by the
    // target given: the static form with the entity first (logged as it
    // logs). The camera's name is logged: "SetCurrentCameraByName:self:name".
    void SetCameraTarget(Entity const & a_Target, bool a_bUseHeadBone, bCVector const & a_vecOffset, bool a_bForced,
                         Entity const & a_Ignore, int a_iOffsetSpeed);
    void SetCurrentCameraByName(bCString const & a_strName);
    // Killed (logged "Kill:self"); nothing for None.
    void Kill();
    void SetTemporary();
    // Runtime effects at the entity, kept by its effect component
    // (PSEffect): the named effect starts in the effect system unless it
    // runs there already; all of them stop and decay. Nothing for an entity
    // without the component. Traced ("StartRuntimeEffect:self:name",
    // "StopAllRuntimeEffects:self").
    void StartRuntimeEffect(bCString const & a_strName) const;
    void StopAllRuntimeEffects() const;
    // A character's movement's water contact, else what a test set.
    bool HasWaterContact() const;
    // Whether this entity may use the object in that way (a
    // gEInteractionType value): this entity's interaction component asks
    // the object's interactions; false without it.
    bool CanInteractWith(Entity const & a_Object, int a_iType) const;
    // The entity put at that pose, logged ("SetPose:self:x:y:z", the
    // translation).
    void SetPose(bCMatrix const & a_matPose);
    // The vertical component of the rigid body's pivot velocity; 0 without
    // a rigid body.
    float GetPivotVelocityY() const;
    // The current state of its state-graph component (empty without one);
    // an entity without the component answers what a test set
    // (SetStateGraphState), empty by default.
    bCString GetStateGraphState() const;
    // Hands the entity's rigid body to its AI or gives it back, as
    // PSRigidBody::EnableControlByAI does; nothing without a rigid body.
    // Traced as "SetRigidBodyControlledByAI:self:0|1".
    void SetRigidBodyControlledByAI(bool a_bControlled);
    // The state graphs' class-wide debug switch.
    static bool GetStateGraphRenderDebug();
    static void SetStateGraphRenderDebug(bool a_bRender);
    // The entity's world pose; the identity for None or an entity without
    // a place in the world.
    bCMatrix GetPose() const;
    // Sets the character walking to the target in the walk mode (a
    // gEWalkMode value) without waiting for it (its navigation's goto);
    // false without navigation or target.
    bool StartGoto(Entity const & a_Target, int a_iWalkMode) const;
    // Whether rays hit the entity's collision shapes (logged
    // "EnableTraceRay:self:0|1"); nothing without shapes.
    void EnableTraceRay(bool a_bEnable);
    void SetHighlighted(bool a_bHighlighted);
    bool IsHighlighted() const;
    // The entity is left to decay (logged "Decay:self"; the world removes
    // decayed entities in its own time). Nothing for None.
    void Decay();
    // Marks the entity visibly burned or not: its entity flag, which its
    // animated meshes draw with the burned look. Traced ("SetBurned:self:
    // 0|1"); nothing for None. IsBurned reads the flag (false for None).
    void SetBurned(bool a_bBurned);
    bool IsBurned() const;
    // Marks the entity frozen or thawed: its "Frozen" flag, which its
    // drawing passes to the materials for the frozen overlay (traced as
    // "SetFrozen:self:0|1"). Nothing for None. IsFrozen reads the flag
    // (false for None).
    void SetFrozen(bool a_bFrozen);
    bool IsFrozen() const;
    // The entity's bounding sphere in world space: a test sphere when one
    // is set, else its node's sphere (the position and 0 without geometry).
    void        GetBoundingSphere(bCVector & a_vecCentre, float & a_fRadius) const;
    static void SetTestBoundingSphere(Entity const & a_Entity, bCVector const & a_vecCentre, float a_fRadius);
    static void SetAreaWithProperty(bCString const & a_strProperty, bCVector const & a_vecCentre, float a_fRadius);
    static void SetRoomArea(Entity const & a_Room, bCVector const & a_vecCentre, float a_fRadius);
    // The entity takes over the player's control, and hands it back to the
    // player's own entity (logged "StartTakeOver:self", "EndTakeOver:self").
    void StartTakeOver();
    void EndTakeOver();
    // The player's own entity while he steers another, else the player.
    static Entity GetOriginalPlayer();
    // The name of the camera in use; empty without a camera.
    static bCString GetCurrentCameraName();
    // The effect a water entity shows for a kind ("enter", "leave") and a
    // size ("medium", "big"): "eff_water_<kind>_<size>" of the water's
    // effect material when it has one, else of plain water; empty for None.
    // With two empty texts it is the water's base effect name,
    // "eff_<material>_" ("eff_lava_" for lava, "eff_water_" without one).
    bCString GetWaterEffect(bCString const & a_strKind, bCString const & a_strSize) const;
    // The ring emitter of a water entity (its water zone's emitter, spawned
    // from the zone's emitter template when it has none); None without a
    // water zone or a template. After DestroyWaterEmitter (logged
    // "DestroyWaterEmitter:self") the next GetWaterEmitter gives a fresh one.
    Entity GetWaterEmitter() const;
    void   DestroyWaterEmitter() const;
    // A point of deep water within the range (horizontal centimetres) of
    // this entity: the nearest centre of a water surface of the navigation
    // admin's water zones whose depth range reaches 250 or more. The point
    // is left as it was, and the answer is false, when no such surface
    // lies in range.
    bool FindDeepPoint(float a_fRange, bCVector & a_vecPoint) const;
    // Ends the animations StartPlayAni and its siblings started on the
    // entity, on each channel still playing them (logged "StopPlayAni:self";
    // nothing for none).
    void StopPlayAni() const;

    // The handles that share this handle's record (0 for none); for tests.
    unsigned int GetShareCount() const;
    // The number of reference records held by handles (kept records not
    // counted); for tests.
    static unsigned int GetHandleRecordCount();

    // The shared record of a handle, the host's own (with the registration).
    struct SHandle;

private:
    // The part of the shared record that copies and questions read inline.
    struct SHandleHead
    {
        eCEntity *   m_pResolved     = nullptr;
        TSU32        m_u32Generation = 0;
        unsigned int m_uShares       = 0;
        // Whether m_pResolved is a dynamic entity (false for none).
        bool m_bDynamic = false;
        // What GetKeptPropertySet answered, taken at that generation and
        // count of set changes: bit k of m_uKeptSets tells that slot k
        // holds its kind's answer (none for an entity that is not a dynamic
        // one).
        TSU32                 m_u32SetsGeneration           = 0;
        TSU32                 m_u32SetChanges               = 0;
        unsigned int          m_uKeptSets                   = 0;
        eCEntityPropertySet * m_arrKeptSets[EKeptSet_Count] = {};
        // What IsPlayer answered, taken at that count of the session's
        // player changes and of module departures, and at m_u32Generation
        // (a new resolution sets m_u32PlayerChanges to 0: nothing kept).
        TSU32 m_u32PlayerChanges    = 0;
        TSU32 m_u32PlayerDepartures = 0;
        bool  m_bPlayer             = false;
    };
    // The record of the entity, shared (one share more), taken back from
    // the kept records, or made; null for null. Release keeps a record whose
    // last share went, or lets it go. Acquire is reached from the library's
    // own constructors only: not exported, so that they reach it directly.
    SCRIPT_NO_EXPORT static SHandleHead * Acquire(eCEntity * a_pEntity);
    static void                           Release(SHandleHead * a_pHandle);
    eCEntity *                            Refresh() const;
    // Asks the entity for the set of the kind, and keeps the answer where
    // GetKeptPropertySet may (the others kept go once the generation or the
    // count moved).
    eCEntityPropertySet * KeepPropertySet(EKeptSet a_enuSet) const;
    // Asks the session whether the entity is the player, and keeps the
    // answer where IsPlayer may while a session answers.
    bool KeepIsPlayer() const;

    SHandleHead * m_pHandle = nullptr;
};

SCRIPT_EXPORT extern Entity const None;

// A read-only view of one of the host's kept entity lists (see
// Entity::GetEntities). Copying a view copies no handles; a view converts
// to a vector of its own where a caller wants to change the list.
class SCRIPT_EXPORT EntityList
{
public:
    EntityList();
    EntityList(EntityList const & a_Source);
    EntityList & operator=(EntityList const & a_Source);
    ~EntityList();

    Entity const * begin() const;
    Entity const * end() const;
    std::size_t    size() const;
    bool           empty() const { return size() == 0; }
    Entity const & operator[](std::size_t a_uIndex) const { return begin()[a_uIndex]; }
    Entity const & front() const { return *begin(); }
    Entity const & back() const { return end()[-1]; }
                   operator std::vector<Entity>() const { return std::vector<Entity>(begin(), end()); }

    // The indices, ascending, of the list's entities that may lie within
    // the reach of the origin: every entity whose GetDistanceTo from the
    // origin is not above the reach is among them (a few farther ones may
    // be too), so that a search of the nearest asks only those. False (and
    // no indices) when the list cannot tell: an empty view, an origin
    // without a finite position, a reach not in [0, 1e8]; the caller then
    // walks the whole list. The positions are kept in a grid of the list,
    // made on the first question and kept in step with every move.
    bool CollectNear(Entity const & a_Origin, float a_fReach, std::vector<TSU32> & a_arrIndices) const;
    // The indices, ascending, of the list's entries that resolve to one of
    // the entities given (a null one names the entries that resolve to
    // none), each once. False (and no indices) when the list cannot tell:
    // an empty view, or a list that holds an entity twice; the caller then
    // walks the whole list. The places are kept in a map of the list, made
    // on the first question and made anew when the registry's entries
    // change (a handle may then resolve elsewhere).
    bool CollectIndicesOf(std::vector<eCEntity *> const & a_arrEntities, std::vector<TSU32> & a_arrIndices) const;
    // With false, CollectNear answers false until switched on again, so
    // that a test compares the searches with the whole walk; on at start.
    static void EnableNearQuestions(bool a_bEnable);

    // The list's storage, shared by every view of it; for the host.
    struct SBlock;
    explicit EntityList(SBlock * a_pBlock);

private:
    SBlock * m_pBlock = nullptr;
};

#endif

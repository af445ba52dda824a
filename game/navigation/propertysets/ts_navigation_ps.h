#ifndef TS_NAVIGATION_PS_H_INCLUDED
#define TS_NAVIGATION_PS_H_INCLUDED

// gCNavigation_PS: the navigation component of every moving character
// (type 5). It holds the character's routines with their routine points,
// the goto under way (destination poses, the way the path search built, the
// current target, the goto status), the zone or path the character stands
// in, the trail it left, its last position on walkable ground per net of
// the map, its water contact and the water scripts.
//
// Stored form: the properties, then the class data, one u16 (40), without
// the base's. Older data: version 1 carries nothing more; below 37 four old
// arrays follow (destination and next poses, evasion and passed points);
// below 38 the routines are rebuilt from the retired properties read with
// the object ("RoutineNames", "WorkingPoint(s)", "RelaxingPoint(s)",
// "SleepingPoint(s)", "Routine", "LastUseableNavigationZoneID"). Those
// belong to the object being read: data without them takes nothing of an
// earlier object.
//
// The record arrays ("Routines", "VisitedNavClusters", "BackTrail") stream
// as u8 1, u32 count, then per element u16 1 and the fields: a routine's
// name and three entity references; a net index (i32) and a vector; a trail
// element's 28-byte pose, u32 movement mode and u8 flag. A count that the
// bytes left cannot hold (13, 18 and 35 bytes at least per element) or
// above the cap (1,024 routines, 4,096 nets) fails the read; a trail longer
// than 600 elements keeps its newest 600.
//
// Save block: u16 40 | start position | i32 current routine | routines |
// destination point | current zone | last zone | last useable position |
// its zone | bool it is a path | bool water contact | nets | back trail.
// Below 40 no nets follow (the list is emptied); below 39 the trail is an
// array of 28-byte poses (mode 0, flag false). A block cut short or refused
// fails the read.
//
// A goto's paths and the preferred path's record are not owned: a path or
// record that goes is taken out of every character's (ForgetArea) first.
// The destination's interaction object is held by identifier. Main thread
// only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/movement/ts_movementtypes.h"
#include "game/npc/ts_walkmode.h"
#include "game_export.h"

class gCPrefPath_PSObj;
class gCNavPath_PS;
class gCDynamicCollisionCircle_PS;
class gCCharacterMovement_PS;

// Where a character's goto stands.
enum gEGotoStatus : TSI32
{
    gEGotoStatus_GotoIdle                   = 0,
    gEGotoStatus_GotoRunning                = 1,
    gEGotoStatus_GotoRunningToSpecialTarget = 2,
    gEGotoStatus_GotoRunningToPlayer        = 3,
    gEGotoStatus_GotoReset                  = 4,
    gEGotoStatus_GotoFree                   = 5,
    gEGotoStatus_GotoBlockedAtTarget        = 6,
    gEGotoStatus_GotoStartOutsideArea       = 7,
    gEGotoStatus_GotoTargetOutsideArea      = 8,
    gEGotoStatus_GotoTargetInOtherNet       = 9,
    gEGotoStatus_GotoNoWay                  = 10,
    gEGotoStatus_GotoArrivedTooFar          = 11,
    gEGotoStatus_GotoNoMovement             = 12,
    gEGotoStatus_GotoNoTarget               = 13,
    gEGotoStatus_GotoCancelled              = 14,
    gEGotoStatus_GotoKilledByDeadlock       = 15
};

class GAME_EXPORT gCNavigation_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNavigation_PS, eCEntityPropertySet, eEPropertySetType_Navigation)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 40;
    // The most elements a stored record array may hold.
    static constexpr TSU32 ms_u32RoutineCap        = 1024;
    static constexpr TSU32 ms_u32VisitedClusterCap = 4096;
    static constexpr TSU32 ms_u32BackTrailCap      = 600;
    // Debug line colours (ARGB), translucent then opaque.
    static constexpr TSU32 ms_arrSleepingColors[2] = {0x800000FF, 0xFF0000FF};
    static constexpr TSU32 ms_arrWorkingColors[2]  = {0x80FF0000, 0xFFFF0000};
    static constexpr TSU32 ms_arrRelaxingColors[2] = {0x80FFFF00, 0xFFFFFF00};

    // One routine and the entities where the character works, relaxes and
    // sleeps in it.
    struct GAME_EXPORT gSRoutine
    {
        bCString      m_strName;
        eCEntityProxy m_WorkingPoint;
        eCEntityProxy m_RelaxingPoint;
        eCEntityProxy m_SleepingPoint;

        bCOStream & operator>>(bCOStream & a_Stream) const;
        bCIStream & operator<<(bCIStream & a_Stream);
    };

    // The last useable position in one net of the map.
    struct GAME_EXPORT gSVisitedNavCluster
    {
        TSI32    m_iNetIndex   = 0;
        bCVector m_vecPosition = bCVector(0.0f, 0.0f, 0.0f);

        bCOStream & operator>>(bCOStream & a_Stream) const;
        bCIStream & operator<<(bCIStream & a_Stream);
    };

    // A pose the character left behind, its movement mode then (6 in a
    // free-navigation jump) and whether a walk back has passed it.
    struct GAME_EXPORT gSTrailElement
    {
        bCMotion           m_Pose;
        gECharMovementMode m_enuMovementMode = gECharMovementMode_None;
        bool               m_bFlag           = false;

        bCOStream & operator>>(bCOStream & a_Stream) const;
        bCIStream & operator<<(bCIStream & a_Stream);
    };

    // The remembered side of an evasion around one obstacle; cleared, the
    // identifier is invalid and the switch false.
    struct gSObstacleEvadeSwitch
    {
        bCPropertyID m_ObstacleID;
        bool         m_bSwitch = false;
        void         Clear()
        {
            m_ObstacleID.Invalidate();
            m_bSwitch = false;
        }
    };

    // The per-frame hook while the character is in the processing range:
    // priority 64, application state 16.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 64;
        static constexpr TSU32 ms_u32Mask    = 16;

        explicit CProcessor(gCNavigation_PS & a_Owner) : m_Owner(a_Owner) {}
        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        // The owner's OnProcess while the class-wide switch is on.
        void OnProcess() override;

    private:
        gCNavigation_PS & m_Owner;
    };

public:
    gCNavigation_PS();
    gCNavigation_PS(gCNavigation_PS const & a_Source);
    ~gCNavigation_PS() override;

public:
    TSU16                  GetVersion() const override; // 40
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    bEResult               PostInitializeProperties() override;
    TSBool                 HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                                    bCIStream & a_Stream) override;
    TSBool                 OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool                 OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSI32                  GetNativePropertyCount() const override; // 1: "StartRoutine"
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    TSBool                 IsReferencedByTemplate() const override;    // false
    TSBool                 IsEntityListener() const override;          // true
    TSBool                 SupportsRenderDebugOutput() const override; // true
    bEResult               ReadSaveGame(bCIStream & a_Stream) override;
    bEResult               WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance  GetSaveGameRelevance() override; // its own data
    void                   OnSaveGameEntityPostRead() override;
    TSBool                 IsClassProcessible() const override; // true
    TSBool                 IsClassProcessingEnabled() const override;
    void                   EnableClassProcessing(TSBool a_bEnable) override;
    void                   EnterProcessingRange() override;
    void                   ExitProcessingRange() override;
    void                   OnEnterProcessingRange() override;
    void                   OnExitProcessingRange() override;
    // Lines from the character to the current routine's points, twice
    // (translucent, then opaque), while the camera's debug drawing is on.
    void   OnRenderDebug() override;
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override; // invalid
    void   OnProcess() override;
    void   OnPostRead() override;
    void   OnPostCopy(eCEntityPropertySet const & a_Source) override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // --- routines ---
    // The current routine's name; empty for an invalid index.
    bCString const & GetRoutine() const;
    // Makes the first routine of the name current; false (unchanged) when
    // none has it.
    TSBool     SetRoutine(bCString const & a_strName);
    eCEntity * GetCurrentWorkingPoint() const;
    eCEntity * GetCurrentRelaxingPoint() const;
    eCEntity * GetCurrentSleepingPoint() const;
    // False (nothing changed) for an invalid routine index.
    TSBool SetCurrentWorkingPoint(eCEntity * a_pPoint);
    TSBool SetCurrentRelaxingPoint(eCEntity * a_pPoint);
    TSBool SetCurrentSleepingPoint(eCEntity * a_pPoint);
    // The current routine's relaxing, working or sleeping point (in that
    // order) has a roam or patrol anchor, its own or its interaction's
    // anchor point's.
    TSBool HasRoutinePointRoamOrPatrol() const;

    // --- the character's other components ---
    // Looked up once, only while a character movement exists; the circle is
    // told both components.
    gCDynamicCollisionCircle_PS * GetDCC();
    void                          SetDCC(gCDynamicCollisionCircle_PS * a_pCircle) { m_pDCC = a_pCircle; }
    gCCharacterMovement_PS *      GetCharacterMovement();
    void SetCharacterMovement(gCCharacterMovement_PS * a_pMovement) { m_pCharacterMovement = a_pMovement; }
    // Takes the circle out of the current zone's and path's lists and
    // forgets it.
    void DeregisterDCC();

    // --- the goto ---
    gEGotoStatus GetGotoStatus() const { return m_enuGotoStatus; }
    // Status 15 also marks the character killed by a deadlock.
    void   SetGotoStatus(gEGotoStatus a_enuStatus);
    TSBool GetKilledByDeadlock() const { return m_bKilledByDeadlock; }
    void   SetKilledByDeadlock(TSBool a_bKilled) { m_bKilledByDeadlock = a_bKilled; }
    TSBool GetEnabled() const { return m_bEnabled; }
    // Forwarded to the circle.
    void SetEnabled(TSBool a_bEnabled);

    // The simplified movement out of range: a goal pose, valid once given
    // and pending until reached.
    void             SetGoalPose(bCMotion const & a_Pose, TSBool a_bReached);
    bCMotion const & GetGoalPose() const { return m_GoalPose; }
    void             SetGoalReached() { m_bGoalPending = TSFalse; }
    TSBool           GetGoalReached() const { return !m_bGoalPending; }
    TSBool           GetGoalPoseValid() const { return m_bGoalPoseValid; }
    void             UpdateSimpleMovementTime(TSF32 a_fSeconds, TSBool a_bClear);
    TSF32            GetSimpleMovementTime() const { return m_fSimpleMovementTime; }

    TSBool GetIsOnDestination() const { return m_bIsOnDestination; }
    // Also recomputes the interaction object.
    void  SetIsOnDestination(TSBool a_bOnDestination);
    TSU32 GetIsOnDestinationTimeStamp() const { return m_u32IsOnDestinationTimeStamp; }
    void  SetIsOnDestinationTimeStamp(TSU32 a_u32Stamp) { m_u32IsOnDestinationTimeStamp = a_u32Stamp; }
    // The destination point's entity while the character stands on it, if
    // it carries an interaction and a collision circle; else null. Held by
    // identifier: an entity that is gone answers null.
    eCEntity *   GetInteractObject() const { return m_InteractObject.GetEntity(); }
    void         SetInteractObject(eCEntity * a_pObject) { m_InteractObject.SetEntity(a_pObject); }
    virtual void UpdateInteractObject();

    // Forwarded to the admin (internal holes rejected); false without one.
    TSBool CanCorrectTarget(bCVector const & a_vecPoint);
    // True for the species that may not use limited navigation paths.
    TSBool           GetDontUseLimitedNavPaths() const;
    bCVector const & GetLastUseableNavPosition() const { return m_vecLastUseableNavigationPosition; }
    // The identifier of the last useable zone; true when it is a path.
    TSBool GetLastUseableNavZoneID(bCPropertyID & a_ID) const;
    void   ResetFreeGotoTrail() { m_arrFreeGotoTrail.RemoveAll(); }

    // Ends the goto (see the stored-state notes in the source); the
    // obstacle switch is cleared on request, the zones updated and the
    // characters' switch cleared with them.
    void Reset(TSBool a_bClearPassed, TSBool a_bUpdateZones, TSBool a_bClearObstacleSwitch);
    // Back to the unbound state.
    void Invalidate();
    // Prepares a component read from a world or a save game.
    void GameReset();
    // A path or preferred-path record that goes: every reference to it is
    // dropped, and a goto that used the path ends.
    void ForgetArea(gCNavPath_PS const * a_pPath);
    void ForgetArea(gCPrefPath_PSObj const * a_pRecord);

    // --- movement along the way (the per-frame navigation completes these)
    // Looks the zone or path the character stands in up again while a game
    // runs; a change of area is announced (and the position passed on
    // request).
    virtual void UpdateZoneIDs(TSBool a_bInsertPassed);
    // The last useable position and its area; the area's net keeps one
    // visited position (nets in the order first visited).
    void SetLastUseableNavPosition(bCVector const & a_vecPosition, bCPropertyID const & a_Zone, TSBool a_bIsPath);
    // The trail of where the character went (everywhere for the player,
    // outside the area for the others): a new element each 25 cm, the
    // first at the last useable position; at most 200 for the player and
    // 600 for the others (the oldest go).
    void UpdateBackTrail();
    // The poses along the current navigation path between the two points,
    // inserted at the front of Next; false without a path, when it
    // declines or when its point indices lie outside its points.
    TSBool FillNextForNavigationPath(bCVector const & a_vecFrom, bCVector const & a_vecTo);
    // The poses along the preferred path's record from its entry to its
    // exit (Evade and Next emptied first); false without one, when it
    // declines or when its indices lie outside its points (Next unchanged).
    TSBool FillNextForPreferredPath();
    // The record's value for the way from the newest passed point to the
    // last next pose; -1 when it does not serve or something is missing.
    TSF32  TestPreferredPathUse(gCPrefPath_PSObj * a_pRecord);
    TSBool TestNextOnPreferredPath();
    // The stepped movement of a character the admin does not navigate
    // fully: its entity is placed towards the pending goal pose by the
    // distance of the time it waited (at once when that time is 0); false
    // without a pending goal. In the processing range nothing moves: the
    // entry is run again (the floor is looked for anew) and the answer is
    // true.
    TSBool RunSimpleMovement();
    // Places a character outside the area back at its last useable
    // position (of the wanted net, when it visited that one), without a
    // turn, and ends its goto: only while a game runs, not the player, with
    // a last useable area, 10 cm away or more (or 100 cm in height), its
    // movement its own, its floor not fixed and no goto under way.
    virtual TSBool RunNPCTeleportToNavArea(TSI32 a_iNetIndex);
    // Puts a character that entered the processing range onto the ground
    // below (or above) it, off other characters' circles, and resumes its
    // goto; tried again each frame until it succeeds.
    void RunHeightCorrectionInProcessingRange();
    // The goto started again from where the character stands: final pose,
    // wished mode, status and wished target kept (a reset without one).
    void ReissueGoto();

    // --- free navigation: following the player or the party leader where
    // the map cannot help (one character a frame, by the admin's token) ---
    // True while the free goto goes on; false when it ended (status 0 or 5).
    TSBool RunFreeNavigation(TSF32 & a_fReAimDistance);
    TSBool ActivateNextFreeGoal(eCGeometryEntity * a_pTarget);
    TSBool RunNextFreeGotoStep(eCGeometryEntity * a_pTarget, TSBool a_bForce, TSBool a_bImmediate);
    TSBool ExtendFreeGotoTrail(eCGeometryEntity * a_pTarget, TSBool & a_bStarted, TSBool a_bFollower);
    // False when the target counts as reached (within both circles + 11 cm).
    TSBool GoalCorrectionForFreeGoto(TSF32 & a_fReAimDistance, TSF32 a_fDistance, bCVector & a_vecDirection,
                                     eCGeometryEntity * a_pTarget);
    // Bridges a run of jump elements of the trail within the scripts'
    // limits when the rays find the way free; the landing index (or -1)
    // into the last argument.
    TSBool ActivateFreeNavigationJump(bCVector const & a_vecReference, TSBool a_bEndsAtBackTrail, TSI32 & a_iChosen);
    TSBool WaitingForNextFreeGoalReached();

public:
    // --- the properties ---
    eCScriptProxyScript const &   GetOnEnterWater() const { return m_OnEnterWater; }
    eCScriptProxyScript &         AccessOnEnterWater() { return m_OnEnterWater; }
    void                          SetOnEnterWater(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const &   GetOnLeaveWater() const { return m_OnLeaveWater; }
    eCScriptProxyScript &         AccessOnLeaveWater() { return m_OnLeaveWater; }
    void                          SetOnLeaveWater(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const &   GetOnWater() const { return m_OnWater; }
    eCScriptProxyScript &         AccessOnWater() { return m_OnWater; }
    void                          SetOnWater(eCScriptProxyScript const & a_Script);
    bCVector const &              GetStartPosition() const { return m_vecStartPosition; }
    bCVector &                    AccessStartPosition() { return m_vecStartPosition; }
    void                          SetStartPosition(bCVector const & a_vecPosition);
    TSI32 const &                 GetCurrentRoutine() const { return m_iCurrentRoutine; }
    TSI32 &                       AccessCurrentRoutine() { return m_iCurrentRoutine; }
    void                          SetCurrentRoutine(TSI32 const & a_iRoutine);
    bTObjArray<gSRoutine> const & GetRoutines() const { return m_arrRoutines; }
    bTObjArray<gSRoutine> &       AccessRoutines() { return m_arrRoutines; }
    void                          SetRoutines(bTObjArray<gSRoutine> const & a_arrRoutines);
    eCEntityProxy const &         GetCurrentDestinationPointProxy() const { return m_CurrentDestinationPointProxy; }
    eCEntityProxy &               AccessCurrentDestinationPointProxy() { return m_CurrentDestinationPointProxy; }
    void                          SetCurrentDestinationPointProxy(eCEntityProxy const & a_Proxy);
    eCEntityProxy const &         GetCurrentZoneEntityProxy() const { return m_CurrentZoneEntityProxy; }
    eCEntityProxy &               AccessCurrentZoneEntityProxy() { return m_CurrentZoneEntityProxy; }
    void                          SetCurrentZoneEntityProxy(eCEntityProxy const & a_Proxy);
    eCEntityProxy const &         GetLastZoneEntityProxy() const { return m_LastZoneEntityProxy; }
    eCEntityProxy &               AccessLastZoneEntityProxy() { return m_LastZoneEntityProxy; }
    void                          SetLastZoneEntityProxy(eCEntityProxy const & a_Proxy);
    bCVector const &      GetLastUseableNavigationPosition() const { return m_vecLastUseableNavigationPosition; }
    bCVector &            AccessLastUseableNavigationPosition() { return m_vecLastUseableNavigationPosition; }
    void                  SetLastUseableNavigationPosition(bCVector const & a_vecPosition);
    eCEntityProxy const & GetLastUseableNavigationZoneProxy() const { return m_LastUseableNavigationZoneProxy; }
    eCEntityProxy &       AccessLastUseableNavigationZoneProxy() { return m_LastUseableNavigationZoneProxy; }
    void                  SetLastUseableNavigationZoneProxy(eCEntityProxy const & a_Proxy);
    TSBool const &        GetLastUseableNavigationZoneIsPath() const { return m_bLastUseableNavigationZoneIsPath; }
    TSBool &              AccessLastUseableNavigationZoneIsPath() { return m_bLastUseableNavigationZoneIsPath; }
    void                  SetLastUseableNavigationZoneIsPath(TSBool const & a_bIsPath);
    bTObjArray<gSVisitedNavCluster> const & GetVisitedNavClusters() const { return m_arrVisitedNavClusters; }
    bTObjArray<gSVisitedNavCluster> &       AccessVisitedNavClusters() { return m_arrVisitedNavClusters; }
    void                               SetVisitedNavClusters(bTObjArray<gSVisitedNavCluster> const & a_arrClusters);
    bTObjArray<gSTrailElement> const & GetBackTrail() const { return m_arrBackTrail; }
    bTObjArray<gSTrailElement> &       AccessBackTrail() { return m_arrBackTrail; }
    void                               SetBackTrail(bTObjArray<gSTrailElement> const & a_arrTrail);
    bTPropertyContainer<gEWalkMode> const & GetGuideWalkMode() const { return m_enuGuideWalkMode; }
    bTPropertyContainer<gEWalkMode> &       AccessGuideWalkMode() { return m_enuGuideWalkMode; }
    void                                    SetGuideWalkMode(bTPropertyContainer<gEWalkMode> const & a_enuMode);

    // --- the run-time state ---
    bTValArray<bCMotion> const & GetDestination() const { return m_arrDestination; }
    bTValArray<bCMotion> &       AccessDestination() { return m_arrDestination; }
    void SetDestination(bTValArray<bCMotion> const & a_arrPoses) { m_arrDestination = a_arrPoses; }
    bTValArray<bCVector> const &     GetEvade() const { return m_arrEvade; }
    bTValArray<bCVector> &           AccessEvade() { return m_arrEvade; }
    void                             SetEvade(bTValArray<bCVector> const & a_arrPoints) { m_arrEvade = a_arrPoints; }
    bTValArray<bCMotion> const &     GetNext() const { return m_arrNext; }
    bTValArray<bCMotion> &           AccessNext() { return m_arrNext; }
    void                             SetNext(bTValArray<bCMotion> const & a_arrPoses) { m_arrNext = a_arrPoses; }
    bTValArray<bCVector> const &     GetPassed() const { return m_arrPassed; }
    bTValArray<bCVector> &           AccessPassed() { return m_arrPassed; }
    void                             SetPassed(bTValArray<bCVector> const & a_arrPoints) { m_arrPassed = a_arrPoints; }
    bTValArray<bCVector> const &     GetCurrentDestination() const { return m_arrCurrentDestination; }
    bTValArray<bCVector> &           AccessCurrentDestination() { return m_arrCurrentDestination; }
    bTObjArray<bCPropertyID> const & GetCurrentDestinationID() const { return m_arrCurrentDestinationID; }
    bTObjArray<bCPropertyID> &       AccessCurrentDestinationID() { return m_arrCurrentDestinationID; }
    bTValArray<gCNavPath_PS *> const & GetCurrentNavPath() const { return m_arrCurrentNavPath; }
    bTValArray<gCNavPath_PS *> &       AccessCurrentNavPath() { return m_arrCurrentNavPath; }
    void SetCurrentNavPath(bTValArray<gCNavPath_PS *> const & a_arrPaths) { m_arrCurrentNavPath = a_arrPaths; }
    bCVector const &             GetCurrentTarget() const { return m_vecCurrentTarget; }
    void                         SetCurrentTarget(bCVector const & a_vecTarget) { m_vecCurrentTarget = a_vecTarget; }
    bTValArray<bCMotion> const & GetCurrentInterPose() const { return m_arrCurrentInterPose; }
    bTValArray<bCMotion> &       AccessCurrentInterPose() { return m_arrCurrentInterPose; }
    TSBool                       GetNewInterPose() const { return m_bNewInterPose; }
    void                         SetNewInterPose(TSBool a_bNew) { m_bNewInterPose = a_bNew; }
    eCEntityProxy const &        GetWishedTargetEntityProxy() const { return m_WishedTargetEntityProxy; }
    void SetWishedTargetEntityProxy(eCEntityProxy const & a_Proxy) { m_WishedTargetEntityProxy = a_Proxy; }
    eCEntityProxy const & GetReachedTargetEntityProxy() const { return m_ReachedTargetEntityProxy; }
    void SetReachedTargetEntityProxy(eCEntityProxy const & a_Proxy) { m_ReachedTargetEntityProxy = a_Proxy; }
    eCEntityProxy const & GetLastWaterContactEntityProxy() const { return m_LastWaterContact; }
    void                  SetLastWaterContactEntityProxy(eCEntityProxy const & a_Zone) { m_LastWaterContact = a_Zone; }
    gEDirection           GetCurrentAniDirection() const { return m_enuCurrentAniDirection; }
    void        SetCurrentAniDirection(gEDirection a_enuDirection) { m_enuCurrentAniDirection = a_enuDirection; }
    gEDirection GetNextAniDirection() const { return m_enuNextAniDirection; }
    void        SetNextAniDirection(gEDirection a_enuDirection) { m_enuNextAniDirection = a_enuDirection; }
    // The character's depth below the water surface at the last water test
    // (negative under the surface, 0 outside water).
    TSF32                GetUnderWaterDepth() const { return m_fUnderWaterDepth; }
    void                 SetUnderWaterDepth(TSF32 a_fDepth) { m_fUnderWaterDepth = a_fDepth; }
    TSBool               GetHasWaterContact() const { return m_bHasWaterContact; }
    void                 SetHasWaterContact(TSBool a_bContact) { m_bHasWaterContact = a_bContact; }
    TSI32                GetLastNegZoneStake() const { return m_iLastNegZoneStake; }
    TSI32 &              AccessLastNegZoneStake() { return m_iLastNegZoneStake; }
    void                 SetLastNegZoneStake(TSI32 a_iStake) { m_iLastNegZoneStake = a_iStake; }
    bCPropertyID const & GetLastObstacleID() const { return m_LastObstacleID; }
    bCPropertyID &       AccessLastObstacleID() { return m_LastObstacleID; }
    void                 SetLastObstacleID(bCPropertyID const & a_ID) { m_LastObstacleID = a_ID; }
    TSBool               GetOnTheWay() const { return m_bOnTheWay; }
    void                 SetOnTheWay(TSBool a_bOnTheWay) { m_bOnTheWay = a_bOnTheWay; }
    TSBool               GetFinalTargetDetected() const { return m_bFinalTargetDetected; }
    void                 SetFinalTargetDetected(TSBool a_bDetected) { m_bFinalTargetDetected = a_bDetected; }
    TSBool               GetHasFinalTarget() const { return m_bHasFinalTarget; }
    void                 SetHasFinalTarget(TSBool a_bHas) { m_bHasFinalTarget = a_bHas; }
    // The preferred path's record the character follows, the path it walks
    // on and the paths its way crosses; none of them owned.
    gCPrefPath_PSObj * GetPreferredPathPSObject() const { return m_pPreferredPathPSObject; }
    void               SetPreferredPathPSObject(gCPrefPath_PSObj * a_pPath) { m_pPreferredPathPSObject = a_pPath; }
    gCNavPath_PS *     GetNavigationPath() const { return m_pNavigationPath; }
    void               SetNavigationPath(gCNavPath_PS * a_pPath) { m_pNavigationPath = a_pPath; }
    TSBool             GetIsInProcessingRange() const { return m_bIsInProcessingRange; }
    void               SetIsInProcessingRange(TSBool a_bIn) { m_bIsInProcessingRange = a_bIn; }
    TSBool             GetIsFloorDetectionFailed() const { return m_bIsFloorDetectionFailed; }
    void               SetIsFloorDetectionFailed(TSBool a_bFailed) { m_bIsFloorDetectionFailed = a_bFailed; }
    gECharMovementMode GetWishedMovementMode() const { return m_enuWishedMovementMode; }
    void               SetWishedMovementMode(gECharMovementMode a_enuMode) { m_enuWishedMovementMode = a_enuMode; }
    gSObstacleEvadeSwitch const & GetObstacleEvadeSwitch() const { return m_ObstacleEvadeSwitch; }
    gSObstacleEvadeSwitch &       AccessObstacleEvadeSwitch() { return m_ObstacleEvadeSwitch; }
    void SetObstacleEvadeSwitch(gSObstacleEvadeSwitch const & a_Switch) { m_ObstacleEvadeSwitch = a_Switch; }
    gSObstacleEvadeSwitch const & GetNPCEvadeSwitch() const { return m_NPCEvadeSwitch; }
    gSObstacleEvadeSwitch &       AccessNPCEvadeSwitch() { return m_NPCEvadeSwitch; }
    void     SetNPCEvadeSwitch(gSObstacleEvadeSwitch const & a_Switch) { m_NPCEvadeSwitch = a_Switch; }
    TSBool   GetResetWanted() const { return m_bResetWanted; }
    void     SetResetWanted(TSBool a_bWanted) { m_bResetWanted = a_bWanted; }
    TSBool   GetJumpToNextNavPointWanted() const { return m_bJumpToNextNavPointWanted; }
    TSBool & AccessJumpToNextNavPointWanted() { return m_bJumpToNextNavPointWanted; }
    void     SetJumpToNextNavPointWanted(TSBool a_bWanted) { m_bJumpToNextNavPointWanted = a_bWanted; }
    TSI32    GetWantedNetIndex() const { return m_iWantedNetIndex; }
    void     SetWantedNetIndex(TSI32 a_iNet) { m_iWantedNetIndex = a_iNet; }
    TSBool   IsNavigateBackModusActive() const { return m_bNavigateBackModusActive; }
    void     SetNavigateBackModusActive(TSBool a_bActive) { m_bNavigateBackModusActive = a_bActive; }
    bTObjArray<gSTrailElement> const & GetFreeGotoTrail() const { return m_arrFreeGotoTrail; }
    bTObjArray<gSTrailElement> &       AccessFreeGotoTrail() { return m_arrFreeGotoTrail; }
    TSU32                              GetFreeNavigationTicket() const { return m_u32FreeNavigationTicket; }
    void   SetFreeNavigationTicket(TSU32 a_u32Ticket) { m_u32FreeNavigationTicket = a_u32Ticket; }
    TSBool GetZoneEntryPending() const { return m_bZoneEntryPending; }
    void   SetZoneEntryPending(TSBool a_bPending) { m_bZoneEntryPending = a_bPending; }
    TSBool GetRestoredFromSaveGame() const { return m_bRestoredFromSaveGame; }
    TSBool IsProcessorAttached() const { return m_Processor.IsRegistered(); }

public:
    eCScriptProxyScript             m_OnEnterWater;
    eCScriptProxyScript             m_OnLeaveWater;
    eCScriptProxyScript             m_OnWater;
    bCVector                        m_vecStartPosition = bCVector(0.0f, 0.0f, 0.0f);
    TSI32                           m_iCurrentRoutine  = 0;
    bTObjArray<gSRoutine>           m_arrRoutines;
    eCEntityProxy                   m_CurrentDestinationPointProxy;
    eCEntityProxy                   m_CurrentZoneEntityProxy;
    eCEntityProxy                   m_LastZoneEntityProxy;
    bCVector                        m_vecLastUseableNavigationPosition = bCVector(0.0f, 0.0f, 0.0f);
    eCEntityProxy                   m_LastUseableNavigationZoneProxy;
    TSBool                          m_bLastUseableNavigationZoneIsPath = TSFalse;
    bTObjArray<gSVisitedNavCluster> m_arrVisitedNavClusters;
    bTObjArray<gSTrailElement>      m_arrBackTrail;
    bTPropertyContainer<gEWalkMode> m_enuGuideWalkMode;

private:
    // The retired properties of older data, kept for the read in progress.
    struct gSRetired
    {
        bCPropertyID             m_WorkingPoint;
        bCPropertyID             m_RelaxingPoint;
        bCPropertyID             m_SleepingPoint;
        bCPropertyID             m_LastUseableNavigationZoneID;
        bCString                 m_strRoutine;
        bTObjArray<bCPropertyID> m_arrWorkingPoints;
        bTObjArray<bCPropertyID> m_arrSleepingPoints;
        bTObjArray<bCPropertyID> m_arrRelaxingPoints;
        bTObjArray<bCString>     m_arrRoutineNames;
        void                     Clear();
    };

    eCEntityProxy const * GetRoutinePoint(TSI32 a_iWhich) const;
    TSBool                SetRoutinePoint(TSI32 a_iWhich, eCEntity * a_pPoint);
    void                  OnZoneChanged();
    void                  RebuildRoutinesFromRetired();
    void                  InvalidateRunTimeState();
    bCVector              GetOwnPosition() const;
    // The free goto goes on with its wished target: status 5.
    void ReissueKeepingTarget();
    // The goal for the movement, in the wished mode.
    void GiveFreeGoal(bCMotion const & a_Goal, TSBool a_bOnTheWay);

private:
    static TSBool ms_bClassProcessingEnabled;

    CProcessor                    m_Processor;
    gSRetired                     m_Retired;
    bTValArray<bCMotion>          m_arrDestination;
    bTValArray<bCVector>          m_arrEvade;
    bCPropertyID                  m_LastObstacleID;
    bTValArray<bCMotion>          m_arrNext;
    bTValArray<bCVector>          m_arrPassed;
    eCEntityProxy                 m_WishedTargetEntityProxy;
    eCEntityProxy                 m_ReachedTargetEntityProxy;
    eCEntityProxy                 m_LastWaterContact;
    gEDirection                   m_enuCurrentAniDirection      = gEDirection_Forward;
    gEDirection                   m_enuNextAniDirection         = gEDirection_Forward;
    TSF32                         m_fUnderWaterDepth            = 0.0f;
    TSBool                        m_bHasWaterContact            = TSFalse;
    TSBool                        m_bIsOnDestination            = TSFalse;
    TSU32                         m_u32IsOnDestinationTimeStamp = 0;
    bTValArray<bCVector>          m_arrCurrentDestination;
    bTObjArray<bCPropertyID>      m_arrCurrentDestinationID;
    bTValArray<gCNavPath_PS *>    m_arrCurrentNavPath;
    bCVector                      m_vecCurrentTarget = bCVector(0.0f, 0.0f, 0.0f);
    bTValArray<bCMotion>          m_arrCurrentInterPose;
    TSBool                        m_bNewInterPose           = TSFalse;
    TSI32                         m_iLastNegZoneStake       = -1;
    TSBool                        m_bOnTheWay               = TSFalse;
    TSBool                        m_bFinalTargetDetected    = TSFalse;
    TSBool                        m_bHasFinalTarget         = TSFalse;
    gCPrefPath_PSObj *            m_pPreferredPathPSObject  = nullptr;
    gCNavPath_PS *                m_pNavigationPath         = nullptr;
    gCDynamicCollisionCircle_PS * m_pDCC                    = nullptr;
    gCCharacterMovement_PS *      m_pCharacterMovement      = nullptr;
    TSBool                        m_bIsInProcessingRange    = TSFalse;
    TSBool                        m_bIsFloorDetectionFailed = TSFalse;
    TSF32                         m_fSimpleMovementTime     = 0.0f;
    bCMotion                      m_GoalPose;
    TSBool                        m_bGoalPoseValid           = TSFalse;
    TSBool                        m_bGoalPending             = TSFalse;
    TSBool                        m_bNavigateBackModusActive = TSFalse;
    eCEntityProxy                 m_InteractObject;
    gECharMovementMode            m_enuWishedMovementMode = gECharMovementMode_Run;
    gEGotoStatus                  m_enuGotoStatus         = gEGotoStatus_GotoIdle;
    gSObstacleEvadeSwitch         m_ObstacleEvadeSwitch;
    gSObstacleEvadeSwitch         m_NPCEvadeSwitch;
    TSBool                        m_bEnabled                  = TSTrue;
    TSBool                        m_bKilledByDeadlock         = TSFalse;
    TSBool                        m_bResetWanted              = TSFalse;
    TSBool                        m_bJumpToNextNavPointWanted = TSFalse;
    TSI32                         m_iWantedNetIndex           = -1;
    bTObjArray<gSTrailElement>    m_arrFreeGotoTrail;
    TSU32                         m_u32FreeNavigationTicket = 0;
    TSBool                        m_bZoneEntryPending       = TSTrue;
    TSBool                        m_bRestoredFromSaveGame   = TSFalse;
};

TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gCNavigation_PS::gSRoutine)
TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gCNavigation_PS::gSVisitedNavCluster)
TS_DECLARE_PROPERTY_STRUCT_TYPENAME(gCNavigation_PS::gSTrailElement)

// The stored record arrays check their counts against the bytes left and
// their caps before anything is allocated.
template <> GAME_EXPORT bCIStream & bTObjArray<gCNavigation_PS::gSRoutine>::operator<<(bCIStream & a_Stream);
template <> GAME_EXPORT bCIStream & bTObjArray<gCNavigation_PS::gSVisitedNavCluster>::operator<<(bCIStream & a_Stream);
template <> GAME_EXPORT bCIStream & bTObjArray<gCNavigation_PS::gSTrailElement>::operator<<(bCIStream & a_Stream);

#endif

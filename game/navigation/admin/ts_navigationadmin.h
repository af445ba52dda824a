#ifndef TS_NAVIGATIONADMIN_H_INCLUDED
#define TS_NAVIGATIONADMIN_H_INCLUDED

// gCNavigationAdmin: the game module (level 40) that owns the navigation map
// and where every navigation object registers when its entity takes it into
// the world. The map's registrations are forwarded and answer what the map
// answers; water zones, doors, anchors, the characters' navigation
// components and the components in the processing range are kept in lists
// of the admin's own with the same rule (0 when already listed; removal from
// the end keeping the order, 0 when not listed). The lists hold pointers
// they do not own.
//
// Create makes the map's three workers: the compiler, the path search
// (gCNavigationMapNavigator) and the tester. Each frame while a game runs
// (priority 48, state mask 16) Process copies the entities' enabled flags
// when asked, updates the doors' paths, serves one routine script out of
// range, re-issues every goto after a reset, runs the path search for the
// characters in range, the stepped movement for at most 20 out of it, and
// keeps the characters' circles in range from overlapping. Paused stops the
// last three. Free navigation is granted to one character per frame.
//
// The game-time figures of a frame (the profile ticks and the 15 ms budget
// of the stepped movement) read the game time, which advances once per
// frame: inside Process they do not change, so the budget never cuts within
// a frame and both ticks are 0. The counts of the stepped movement bound its
// work.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game_export.h"

class bCVector;
class gCWaterZone_PS;
class gCDoor_PS;
class gCAnchor_PS;
class gCNavigation_PS;
class gCNavigationMapTester;
class gCNavigationMapCompiler;
class gCNavigationMapNavigator;
class gCDynamicCollisionCircle_PS;
class eCDynamicEntity;
class eCEntity;
class eCEntityProxy;
class gCCharacterMovement_PS;

// A depth or distance handed to a script as an integer: cut toward zero;
// values no 32-bit integer holds give the smallest one.
GAME_EXPORT TSI32 g_NavScriptDepth(TSF32 a_fDepth);

class GAME_EXPORT gCNavigationAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCNavigationAdmin, eCEngineComponentBase)

public:
    // The per-frame hook: priority 48, application state 16.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 48;
        static constexpr TSU32 ms_u32Mask    = 16;

        explicit CProcessor(gCNavigationAdmin & a_Owner) : m_Owner(a_Owner) {}
        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

    private:
        gCNavigationAdmin & m_Owner;
    };

public:
    // Null while the application is not initialised or the admin is absent.
    static gCNavigationAdmin * GetInstance();

    // Registers with the module registry (level 40) and attaches the
    // processor.
    gCNavigationAdmin();
    ~gCNavigationAdmin() override;

public:
    TSU16         GetVersion() const override; // 1
    TSBool        IsValid() const override;
    bEResult      Create() override;
    void          Destroy() override;
    bEResult      Initialize() override;     // 1 when created, else 5
    bEResult      PostInitialize() override; // 1
    bEResult      Shutdown() override;       // Destroy, 1
    void          Process() override;
    virtual TSU32 GetProfileLastTicksFirst() const { return m_u32ProfileTicksFirst; }
    virtual TSU32 GetProfileLastTicksSecond() const { return m_u32ProfileTicksSecond; }

    // Compiles (or reads) the navigation scene of the current world, binds
    // every door to the path it stands on and puts every character into its
    // zone (only announces the zones it has with keepZones). 0 without a
    // compiler, else 1.
    virtual bEResult CompileNavigationScene(TSBool a_bPreCompile, bCString const & a_strFolder, TSBool a_bKeepZones);
    // The report of the characters without a zone or path and the doors
    // without a path, "_CriticalNPCs.txt" under "Data/Compiled/Navigation/"
    // after "_" and the world's file base name; the forced compilation
    // writes it, as the compiler's reports. The folder is not used; 1.
    bEResult WriteCriticalNPCs(bCString & a_strFolder, bTObjArray<bCString> & a_arrNpcLines,
                               bTObjArray<bCString> & a_arrDoorLines);

    gCNavigationMap &       GetNavigationMap() { return m_Map; }
    gCNavigationMap const & GetNavigationMap() const { return m_Map; }
    // The workers; null before Create.
    gCNavigationMapTester *    GetNavigationMapTester() { return m_pTester; }
    gCNavigationMapCompiler *  GetNavigationMapCompiler() { return m_pCompiler; }
    gCNavigationMapNavigator * GetNavigationMapNavigator() { return m_pNavigator; }
    // Replaces the path search (the admin owns the new one; null leaves the
    // admin without, which stops its frame work).
    void InstallNavigator(gCNavigationMapNavigator * a_pNavigator);

    // --- control ---
    bEResult PauseProcessing(TSBool a_bPause);
    void     PauseNavigation() { m_bPaused = !m_bPaused; }
    TSBool   IsPaused() const { return m_bPaused; }
    bEResult ResetProcessing();
    void     ResetNavigation() { m_bResetPending = TSTrue; }
    TSBool   IsResetPending() const { return m_bResetPending; }
    void     UpdateEnabledFlags() { m_bEnabledFlagsDirty = TSTrue; }
    TSBool   AreEnabledFlagsDirty() const { return m_bEnabledFlagsDirty; }
    // Each listed component takes its entity's enabled flag, then the map's
    // circles theirs.
    bEResult UpdateNavigationEnabledFlags();
    // Each door's path is open exactly while the door is open (doors from
    // the last to the first).
    void UpdateDoorOpenStatus();
    // One character a frame may run free navigation: the holder, or else
    // (queue) the refused one with the smallest ticket becomes the next
    // frame's holder.
    TSBool            FreeNavigationAllowedForNPC(gCNavigation_PS * a_pNavigation, TSU32 a_u32Ticket, TSBool a_bQueue);
    void              UpdateFreeNavigationOpt();
    void              ResetFreeNavigationOpt();
    gCNavigation_PS * GetFreeNavigationHolder() const { return m_pFreeNavigationHolder; }
    gCNavigation_PS * GetFreeNavigationCandidate() const { return m_pFreeNavigationCandidate; }
    void              WalkAnimationMixing();
    bEResult          RunIntersectionDetection(TSBool a_bZoneA, gCNavPath_PS * a_pPath, gCNavZone_PS * a_pZone);
    TSBool            GetDynamicNavigationOn() const { return m_bDynamicNavigationOn; }
    void              SetDynamicNavigationOn(TSBool a_bOn) { m_bDynamicNavigationOn = a_bOn; }
    TSF32             GetWantedPoseTimeSpan() const { return m_fWantedPoseTimeSpan; }

    // --- the frame's steps (Process runs them in this order) ---
    // Serves the routine of at most one character out of range, examining
    // at most 100 entries from the cursor on.
    void CallTheNextOnProcessRoutine();
    // Every goto starts again from where its character stands, keeping its
    // destination, mode, status and wished target.
    void     ReissueGotos();
    void     RunAdvancedNavigation(TSI32 & a_iCount);
    void     RunSimpleNavigation(TSI32 & a_iMoved, TSI32 & a_iServed, TSU32 a_u32StartTime);
    bEResult RunDynamicNavigation();
    // The circle of the component at a_iCount of the range list against the
    // player's and those before it in the list; 1.
    bEResult CheckAllControlledDCCs(TSI32 a_iCount, gCNavigation_PS * a_pNavigation,
                                    gCDynamicCollisionCircle_PS * a_pCircle, TSBool a_bStopAtFirst);
    TSBool   TestDCCAgainstOtherDCC(TSI32 a_iIndex, gCNavigation_PS * a_pNavA, gCDynamicCollisionCircle_PS * a_pCircleA,
                                    gCNavigation_PS * a_pNavB, gCDynamicCollisionCircle_PS * a_pCircleB,
                                    TSBool a_bStopAtFirst);
    TSI32    GetRoutineCursor() const { return m_iRoutineCursor; }
    TSI32    GetSimpleNavigationCursor() const { return m_iSimpleCursor; }

    bEResult RegisterNavZonePS(gCNavZone_PS * a_pZone) { return m_Map.RegisterNavZonePS(a_pZone); }
    bEResult DeregisterNavZonePS(gCNavZone_PS * a_pZone) { return m_Map.DeregisterNavZonePS(a_pZone); }
    bEResult RegisterNavPathPS(gCNavPath_PS * a_pPath) { return m_Map.RegisterNavPathPS(a_pPath); }
    bEResult DeregisterNavPathPS(gCNavPath_PS * a_pPath) { return m_Map.DeregisterNavPathPS(a_pPath); }
    bEResult RegisterNegZonePS(gCNegZone_PS * a_pZone) { return m_Map.RegisterNegZonePS(a_pZone); }
    bEResult DeregisterNegZonePS(gCNegZone_PS * a_pZone) { return m_Map.DeregisterNegZonePS(a_pZone); }
    bEResult RegisterCollisionCirclePS(gCCollisionCircle_PS * a_pCircle)
    {
        return m_Map.RegisterCollisionCirclePS(a_pCircle);
    }
    bEResult DeregisterCollisionCirclePS(gCCollisionCircle_PS * a_pCircle)
    {
        return m_Map.DeregisterCollisionCirclePS(a_pCircle);
    }
    bEResult RegisterPrefPathPS(gCPrefPath_PS * a_pPath) { return m_Map.RegisterPrefPathPS(a_pPath); }
    bEResult DeregisterPrefPathPS(gCPrefPath_PS * a_pPath) { return m_Map.DeregisterPrefPathPS(a_pPath); }
    bEResult RegisterFreePointPS(gCAIHelper_FreePoint_PS * a_pPoint) { return m_Map.RegisterFreePointPS(a_pPoint); }
    bEResult DeregisterFreePointPS(gCAIHelper_FreePoint_PS * a_pPoint) { return m_Map.DeregisterFreePointPS(a_pPoint); }
    bEResult RegisterNavOffsetPS(gCNavOffset_PS * a_pOffset) { return m_Map.RegisterNavOffsetPS(a_pOffset); }
    bEResult DeregisterNavOffsetPS(gCNavOffset_PS * a_pOffset) { return m_Map.DeregisterNavOffsetPS(a_pOffset); }
    bEResult RegisterInteractionPS(gCInteraction_PS * a_pInteraction)
    {
        return m_Map.RegisterInteractionPS(a_pInteraction);
    }
    bEResult DeregisterInteractionPS(gCInteraction_PS * a_pInteraction)
    {
        return m_Map.DeregisterInteractionPS(a_pInteraction);
    }
    bTValArray<gCNavZone_PS *> const & GetNavZonePSList() const { return m_Map.GetNavZonePSList(); }

    bEResult RegisterWaterZonePS(gCWaterZone_PS * a_pZone);
    bEResult DeregisterWaterZonePS(gCWaterZone_PS * a_pZone);
    bEResult RegisterDoorPS(gCDoor_PS * a_pDoor);
    bEResult DeregisterDoorPS(gCDoor_PS * a_pDoor);
    bEResult RegisterAnchorPS(gCAnchor_PS * a_pAnchor);
    bEResult DeregisterAnchorPS(gCAnchor_PS * a_pAnchor);
    // While a game runs the character is put into the zone or path at its
    // position (none on an uncompiled map), its last zones emptied and its
    // start position set when it has none.
    bEResult RegisterNavigationPS(gCNavigation_PS * a_pNavigation);
    bEResult DeregisterNavigationPS(gCNavigation_PS * a_pNavigation);
    bEResult RegisterNavigationPSInROI(gCNavigation_PS * a_pNavigation);
    bEResult DeregisterNavigationPSInROI(gCNavigation_PS * a_pNavigation);

    // The water test of a point: the water zones are visited in
    // registration order and each zone's surfaces in index order; a surface
    // is touched when the point passes its rectangle and radius tests, lies
    // below it (depth d < 0) by less than the zone's depth range, and passes
    // its polygon test. For the first one touched the component (when
    // given) keeps d and the zone's entity, the depth (when asked) is d, and
    // the answer true; the zone's "OnContact" script (when it names one)
    // runs with the character as both entities and the depth cut to an
    // integer (g_NavScriptDepth). Without contact the component's depth and the depth
    // are 0, and the answer false.
    TSBool DetectWaterContact(gCNavigation_PS * a_pNavigation, bCVector const & a_vecPosition, TSF32 * a_pDepth);

    bTValArray<gCWaterZone_PS *> const &  GetWaterZonePSList() const { return m_arrWaterZones; }
    bTValArray<gCDoor_PS *> const &       GetDoorPSList() const { return m_arrDoors; }
    bTValArray<gCAnchor_PS *> const &     GetAnchorPSList() const { return m_arrAnchors; }
    bTValArray<gCNavigation_PS *> const & GetNavigationPSList() const { return m_arrNavigations; }
    bTValArray<gCNavigation_PS *> const & GetNavigationPSInROIList() const { return m_arrInRange; }

    // --- queries ---
    // The map's zone or path of the entity, of the point (any area, no
    // minimum radius) and of every area within the radius.
    bEResult             GetZone(eCEntity const & a_Entity, eCEntityProxy & a_Zone, bool & a_bIsPath,
                                 TSBool a_bRejectInternalNegZones);
    bEResult             GetZone(bCVector const & a_vecPoint, bCPropertyID & a_Zone, bool & a_bIsPath,
                                 TSBool a_bRejectInternalNegZones);
    bEResult             GetZone(bCVector const & a_vecPoint, TSF32 a_fRadius, bTObjArray<bCPropertyID> & a_arrZones,
                                 bTValArray<bool> & a_arrIsPath, TSBool a_bRejectInternalNegZones, bCVector * a_pHitPoint);
    bCPropertyID const & GetOutOfNavAreaID() const { return m_Map.GetOutOfNavAreaID(); }
    // Both outputs null first; the area's component goes to the one of its
    // kind.
    bEResult GetNavArea(bCPropertyID const & a_ID, gCNavZone_PS *& a_pZone, gCNavPath_PS *& a_pPath);
    bEResult GetNearestFleePoint(eCEntity const & a_Entity, eCEntity * a_pThreat, eCEntity *& a_pPoint,
                                 TSF32 a_fDistance);
    // The path search's answers; false without one.
    TSBool CanGoto(eCEntity const & a_Entity, eCEntity const & a_Target, TSBool a_bA, TSBool a_bB, TSBool a_bC);
    TSBool CanGoto(eCEntity const & a_Entity, bCVector const & a_vecPoint, TSBool a_bA, TSBool a_bB);
    TSBool CanEvade(eCEntity const & a_Entity, bCVector const & a_vecPoint, TSBool a_bA);
    TSBool CanCorrectTarget(gCNavigation_PS * a_pNavigation, bCVector const & a_vecTarget,
                            TSBool a_bRejectInternalNegZones);
    // False while the editor runs; true while a game runs on compiled data.
    TSBool UsePSObjectsForDummyColl() const;
    // The map's run-time objects of each kind in the area, in list order.
    bEResult GetCollisionCirclePSObjectsInArea(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                               bTPtrArray<gCCollisionCircle_PSObj *> & a_arrFound);
    bEResult GetNegZonePSObjectsInArea(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                       bTPtrArray<gCNegZone_PSObj *> & a_arrFound);
    bEResult GetPrefPathPSObjectsInArea(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                        bTPtrArray<gCPrefPath_PSObj *> & a_arrFound);
    // The room a character needs from free points: its circle's "Radius" +
    // 70 cm (30 without a circle), at least 100 cm.
    static TSF32 GetClearanceRadius(eCEntity const & a_Entity);
    // A point at the radius round the centre, in the centre's area and
    // clear for the entity (5 random directions; one try for a radius of 0
    // or less); the zero vector when none.
    bCVector GetRandomNavigationPoint(eCEntity const & a_Entity, bCVector const & a_vecCentre, TSF32 a_fRadius);
    // The nearest such point on rings of 100 cm steps up to the radius
    // (five probes a ring, at most 100,000 rings); the zero vector when
    // none, for a negative radius and for one that is no number.
    bCVector GetNearestNavigationPoint(eCEntity const & a_Entity, bCVector const & a_vecCentre, TSF32 a_fMaxRadius);
    // Horizontal and 3D distance to the nearest ocean surface (zones whose
    // owner's mesh is an "_Oceanmesh_"), +infinity without one.
    TSF32 GetDistanceToOcean(bCVector const & a_vecPosition, TSF32 & a_fHorizontal);
    // The smallest distance to a river surface's centre ("_Rivermesh_") as
    // a share of 1.25 x its radius, +infinity outside every one; surfaces
    // without a radius are skipped.
    TSF32 GetDistanceToRiver(bCVector const & a_vecPosition);
    // The current camera's ground-plane axes; without a camera forward is
    // (0, 0, 1) and right (1, 0, 0).
    void GetLocalXZCameraVectors(bCVector & a_vecRight, bCVector & a_vecForward);
    // "/Engine/Scene/EntityROI" read anew, cut toward zero to 0 ...
    // 4,294,967,295 (no number: 0).
    TSU32 GetMaxFreePlayerGotoDistance(TSBool a_bUnused);

protected:
    void Invalidate();

private:
    // The zone look-up of a character's (re)start: zone or path at its
    // position, last zones emptied, start position set when zero.
    void PlaceIntoZone(gCNavigation_PS & a_Navigation);
    void FollowPlayerZone(gCNavigation_PS & a_Navigation, gCCharacterMovement_PS & a_Movement);
    // A door that ends without a path gives a report line.
    void BindDoors(bTObjArray<bCString> & a_arrDoorLines);

    CProcessor                    m_Processor;
    gCNavigationMap               m_Map;
    gCNavigationMapCompiler *     m_pCompiler  = nullptr;
    gCNavigationMapNavigator *    m_pNavigator = nullptr;
    gCNavigationMapTester *       m_pTester    = nullptr;
    bTValArray<gCWaterZone_PS *>  m_arrWaterZones;
    bTValArray<gCDoor_PS *>       m_arrDoors;
    bTValArray<gCAnchor_PS *>     m_arrAnchors;
    bTValArray<gCNavigation_PS *> m_arrNavigations;
    bTValArray<gCNavigation_PS *> m_arrInRange;
    TSBool                        m_bEnabledFlagsDirty       = TSFalse;
    TSBool                        m_bPaused                  = TSFalse;
    TSBool                        m_bResetPending            = TSTrue;
    TSU32                         m_u32ProfileTicksSecond    = 0;
    TSU32                         m_u32ProfileTicksFirst     = 0;
    TSBool                        m_bDynamicNavigationOn     = TSTrue;
    TSF32                         m_fWantedPoseTimeSpan      = 1.0f;
    eCDynamicEntity *             m_pPlayerEntity            = nullptr;
    gCDynamicCollisionCircle_PS * m_pPlayerDCC               = nullptr;
    gCNavigation_PS *             m_pPlayerNavigation        = nullptr;
    gCNavigation_PS *             m_pFreeNavigationHolder    = nullptr;
    gCNavigation_PS *             m_pFreeNavigationCandidate = nullptr;
    TSU32                         m_u32CandidateTicket       = 0;
    // The two round-robin cursors (one admin exists).
    TSI32 m_iRoutineCursor = 0;
    TSI32 m_iSimpleCursor  = 0;
};

#endif

#ifndef TS_NAVIGATIONMAP_NAVIGATOR_H_INCLUDED
#define TS_NAVIGATIONMAP_NAVIGATOR_H_INCLUDED

// gCNavigationMapNavigator: the path search over a navigation map. The
// admin runs one navigation step per character through it each frame and
// asks it to resolve the overlap of two characters' circles; the queries
// ask whether a character can reach a target or evade to a point.
//
// The way search runs over the map's graph of links: a best-first search
// over partial ways with the remaining distance weighted 2.0 after the first
// pick, pruning of ways that end at the same link and a guard of 3000 ms
// read every 1000 steps from the engine timer (whose time source tests
// replace). The build operations turn a found way into the navigation
// component's destination lists and goto status.
//
// The goto preparation places start and goal on the map, handles the gotos
// that need no search (the player walking straight to an object, a target
// outside the area, a character that left the area) and builds the way;
// CanGoto and CanEvade answer the admin's reachability questions. The
// per-frame step hands the way to the movement one pose at a time, walks
// round obstacles on the stretch to the next point, places the final pose
// at the target and reports the goto's outcome in its status; the overlap
// correction decides which of two meeting characters steps aside. The
// per-frame step, the overlap correction and the goto queries are virtual
// so that the tests' navigators replace them.

#include <cstddef>

#include "bedrock/kernel/ts_result.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "game/navigation/admin/ts_navigationmaptypes.h"
#include "game_export.h"

template <typename T> class bTPtrArray;
class bCString;
class bCVector;
class bCVector2;
class bCMotion;
class bCStretch;
class eCEntity;
class eCEntityProxy;
class gCAIHelper_FreePoint_PS;
class gCNavOffset_PS;
class gCNavZone_PS;
class gCCollisionCircle_PSObj;
class gCCharacterMovement_PS;
class gCDynamicCollisionCircle_PS;
class gCNavigation_PS;
class gCNavigationAdmin;
class gCNavigationMap;

class GAME_EXPORT gCNavigationMapNavigator
{
public:
    explicit gCNavigationMapNavigator(gCNavigationMap & a_Map) : m_Map(a_Map) {}
    gCNavigationMapNavigator(gCNavigationMapNavigator const &)             = delete;
    gCNavigationMapNavigator & operator=(gCNavigationMapNavigator const &) = delete;
    virtual ~gCNavigationMapNavigator();
    // From the memory admin; no block is a fatal error (ts_navallocation.h).
    static void * operator new(std::size_t a_Size) noexcept;
    static void * operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void   operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;

public:
    // One navigation step of the character; a_bInRange: it is in the
    // processing range (the movement carries the goal out), else its own
    // goal pose is set for the stepped movement.
    virtual bEResult RunNPCNavigation(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement,
                                      TSBool a_bInRange);
    // Gives one of the two overlapping circles corrected poses; a_iIndex is
    // -1 when B is the player, else the index of A in the range list.
    virtual bEResult CorrectDCCPositions(gCNavigationAdmin * a_pAdmin, TSI32 a_iIndex, gCNavigation_PS * a_pNavA,
                                         gCDynamicCollisionCircle_PS * a_pCircleA, gCNavigation_PS * a_pNavB,
                                         gCDynamicCollisionCircle_PS * a_pCircleB);
    virtual TSBool CanGoto(eCEntity const & a_Entity, eCEntity const & a_Target, TSBool a_bA, TSBool a_bB, TSBool a_bC);
    virtual TSBool CanGoto(eCEntity const & a_Entity, bCVector const & a_vecPoint, eCEntity const * a_pTarget,
                           TSBool a_bA, TSBool a_bB, TSBool a_bC);
    virtual TSBool CanEvade(eCEntity const & a_Entity, bCVector const & a_vecPoint, TSBool a_bA);

    // Prepares the goto to the first destination and builds its way;
    // a_bFreeGotoWanted: the character stands outside the area and first
    // walks straight back to its last useable position.
    bEResult FindWay(gCNavigation_PS * a_pNavigation, TSBool & a_bFreeGotoWanted);

    gCNavigationMap & GetMap() { return m_Map; }

    // The steps after which the search reads the time, and the time it may
    // take (ms).
    static constexpr TSI32 ms_iTimeCheckSteps = 1000;
    static constexpr TSU32 ms_u32TimeLimit    = 3000;

protected:
    using gSNavArea        = gCNavigationMapTypes::gSNavArea;
    using gSNavWay         = gCNavigationMapTypes::gSNavWay;
    using gSWayAreaElement = gCNavigationMapTypes::gSWayAreaElement;

    // The search between two areas: the steps from start to goal, empty when
    // both are one component. Fails without a status when a component does
    // not resolve, an area is not in the map, no way exists or the time ran
    // out (a_bTimedOut).
    bEResult FindWay(bCVector const & a_vecStart, bCVector const & a_vecGoal, gSNavArea const & a_StartArea,
                     gSNavArea const & a_GoalArea, bTObjArray<gSWayAreaElement> & a_arrWay, TSBool & a_bTimedOut,
                     TSBool const & a_bNoLimitedPaths, TSBool a_bPlayerPathsAllowed);
    // One way for each link of the search start's area that may be used.
    void InitializeWayList(bTPtrArray<gSNavWay *> & a_arrOpen, bCVector const & a_vecFrom, bCVector const & a_vecTo,
                           gSNavArea const & a_FromArea, gSNavArea const & a_ToArea, TSI32 const & a_iFromIndex,
                           TSI32 const & a_iToIndex, TSBool const & a_bNoLimitedPaths, TSBool a_bPlayerPathsAllowed);
    // The search loop; on success the way found stands in slot 0, or the
    // list is empty when there is none.
    bEResult FindTheShortestWay(bTPtrArray<gSNavWay *> & a_arrOpen, TSBool const & a_bForward,
                                bCVector const & a_vecStart, bCVector const & a_vecGoal, gSNavArea const & a_ToArea,
                                TSBool & a_bTimedOut, TSBool const & a_bNoLimitedPaths, TSBool a_bPlayerPathsAllowed);
    // Appends the steps of the way in slot 0, from start to goal.
    void CopyWay(TSBool const & a_bForward, gSNavArea const & a_StartArea, bTPtrArray<gSNavWay *> const & a_arrOpen,
                 bTObjArray<gSWayAreaElement> & a_arrWay);
    // Start and goal in one area.
    bEResult FindAndBuildWaySimple(gCNavigation_PS * a_pNavigation, bCPropertyID const & a_AreaID,
                                   bCVector const & a_vecStart, bCVector const & a_vecGoal, TSBool const & a_bIsPath,
                                   bCString const & a_strTargetName);
    // Start and goal in different areas.
    bEResult FindAndBuildWayAdvanced(gCNavigation_PS * a_pNavigation, bCPropertyID const & a_StartAreaID,
                                     bCPropertyID const & a_GoalAreaID, bCVector const & a_vecStart,
                                     bCVector const & a_vecGoal, TSBool const & a_bStartIsPath,
                                     TSBool const & a_bGoalIsPath, bCString const & a_strTargetName,
                                     TSBool a_bPlayerPathsAllowed);

    // --- goto preparation ---
    // The player walks straight to the target (no offset, or its one pose
    // on the player's side).
    TSBool DetectSpecialPlayerGoto(gCNavigation_PS * a_pNavigation);
    // One offset pose becomes the goal (false); other pose counts: whether
    // the target or a child is a door.
    TSBool   DetectDoorAsInteractObject(gCNavigation_PS * a_pNavigation, bCVector & a_vecGoal);
    bEResult PrepareSpecialTargetGoto(gCNavigation_PS * a_pNavigation, bCVector const & a_vecStart,
                                      bCVector & a_vecGoal, bCPropertyID & a_GoalID, TSBool & a_bGoalIsPath,
                                      bCString const & a_strTargetName, TSBool & a_bDone);
    bEResult PrepareSpecialPlayerGoto(gCNavigation_PS * a_pNavigation, bCVector const & a_vecGoal,
                                      bCString const & a_strTargetName);

    // --- per-frame navigation ---
    // True when the pose being walked to has been reached.
    TSBool ProceedWithTraveling(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement,
                                TSBool a_bAdvanced);
    TSBool ProceedWithStandardTraveling(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement,
                                        TSBool a_bAdvanced);
    // A closed path ahead without an open way.
    TSBool TestNewWayIsNeeded(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement, TSBool);
    TSBool SetCurrentTarget(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement, TSBool a_bAdvanced);
    bEResult DetectNextNavPoint(gCNavigation_PS * a_pNavigation, TSBool a_bAdvanced);
    bEResult RunPreferredPath(gCNavigation_PS * a_pNavigation, TSBool a_bAgain);
    bEResult RunNavPathEnterAndExitCorrection(gCNavigation_PS * a_pNavigation, TSBool a_bAdvanced);
    void     RemoveCurrentDestination(gCNavigation_PS * a_pNavigation);
    void     RunArrivedAtFinalDestination(gCNavigation_PS * a_pNavigation, bCVector const & a_vecLastPassed);
    // Status 16 leaves the goto status as it is.
    void CancelNavigation(gCNavigation_PS * a_pNavigation, TSBool a_bOnDestination, TSBool a_bClearNext,
                          TSI32 a_iStatus);
    // The world clock's seconds for the arrival stamp; 0 without a clock.
    TSU32 GetWorldClockSeconds();

    // --- final target ---
    // 0: the last leg has not begun; 1: done or nothing to do; -1: failure.
    signed char DetectFinalTarget(gCNavigation_PS * a_pNavigation, TSBool a_bAdvanced);
    TSBool      DetectFinalTargetAsOffset(gCNavigation_PS * a_pNavigation, gCNavOffset_PS * a_pOffset,
                                          eCEntityProxy & a_Target, TSBool a_bAdvanced);
    TSBool      DetectFinalTargetAsOffsetOnCircle(gCNavigation_PS * a_pNavigation, gCNavOffset_PS * a_pOffset,
                                                  eCEntityProxy & a_Target, TSBool a_bAdvanced);
    TSBool      DetectFinalTargetAsNPC(gCNavigation_PS * a_pNavigation, gCNavigation_PS * a_pTargetNavigation,
                                       eCEntityProxy & a_Target, TSBool a_bAdvanced);
    TSBool      DetectFinalTargetAsFreePoint(gCNavigation_PS * a_pNavigation, gCAIHelper_FreePoint_PS * a_pFreePoint,
                                             eCEntityProxy & a_Target, TSBool a_bAdvanced);
    TSBool      DetectFinalTargetAsCollisionCircleOffset(gCNavigation_PS * a_pNavigation, TSBool a_bAdvanced,
                                                         TSF32 a_fDistance);
    // The zone that holds the target (not a path) may add a pose round its
    // collision circles.
    void AddCollisionCircleOffset(bTValArray<bCMotion> & a_arrPoses, bCVector const & a_vecTarget,
                                  bCVector const & a_vecFrom, TSBool a_bUseFrom);

    // --- obstacle evasion ---
    // The first obstacle on the stretch (default: the current target to the
    // first destination) puts an evade point into Evade.
    bEResult DetectEvades(gCNavigation_PS * a_pNavigation, bCVector const * a_pFrom, bCVector const * a_pTo, TSBool);
    TSBool   TestNavZone(gCNavigation_PS * a_pNavigation, bCVector & a_vecEvade, TSBool & a_bFound,
                         bCPropertyID & a_ObstacleID, bCStretch & a_Stretch, gCNavZone_PS * a_pZone);
    TSBool   TestNegZones(gCNavigation_PS * a_pNavigation, bCVector & a_vecEvade, TSBool & a_bFound,
                          bCPropertyID & a_ObstacleID, bCStretch & a_Stretch, gCNavZone_PS * a_pZone);
    TSBool   TestEntityObstacles(gCNavigation_PS * a_pNavigation, bCVector & a_vecEvade, TSBool & a_bFound,
                                 bCPropertyID & a_ObstacleID, bCStretch & a_Stretch, gCNavZone_PS * a_pZone,
                                 signed char & a_iSide);
    // The nearest qualifying collision circle on the stretch (a_iIndex in
    // the zone's list, -1 for none).
    void     DetectObstacleIntersection(gCNavigation_PS * a_pNavigation, gCNavZone_PS * a_pZone,
                                        bCPropertyID & a_ObstacleID, bCStretch & a_Stretch, TSBool & a_bFound,
                                        TSI32 & a_iIndex);
    bEResult ExpandCollisionCircleCluster(bCPropertyID const & a_ZoneID, gCCollisionCircle_PSObj * a_pCircle,
                                          bTValArray<gCCollisionCircle_PSObj *> & a_arrCluster,
                                          gCNavigation_PS *                       a_pNavigation);
    void     RunSingleObstacleNavigation(TSI32 const & a_iIndex, gCNavZone_PS * a_pZone, signed char & a_iSide,
                                         bCVector & a_vecEvade, bCPropertyID & a_ObstacleID, bCVector2 const & a_vecStart);
    TSBool   TestNPCToCorDCCStretch(gCNavigation_PS * a_pNavigation, gCDynamicCollisionCircle_PS * a_pCircle);

private:
    gCNavigationMap & m_Map;
    // The world clock's entity, looked up again when it no longer resolves.
    bCPropertyID m_WorldClockID;
};

#endif

#ifndef TS_NAVIGATION_PS_H_INCLUDED
#define TS_NAVIGATION_PS_H_INCLUDED

// gCNavigation_PS: the navigation component of a character (type 5). Only
// what zones and obstacle records read and write of the asking character is
// here so far: the stake of the last negative zone passed (-1 for none),
// the last obstacle met (invalid for none) and the two remembered evasion
// sides (against static obstacles and against characters); the goto's
// status and the stuck character's wish to be placed at its next goal,
// which the character movement sets; what a script's combat move resets:
// the reached-destination flag and the interaction object; the preferred
// path's record and the paths the character walks on, which the paths and
// records clear as they go; and the water test's depth and zone, and the
// zone look-up a combat move's end asks for. The character navigation work
// completes the class in place.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class gCPrefPath_PSObj;
class gCNavPath_PS;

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

public:
    gCNavigation_PS();
    ~gCNavigation_PS() override;

public:
    TSI32                         GetLastNegZoneStake() const { return m_iLastNegZoneStake; }
    TSI32 &                       AccessLastNegZoneStake() { return m_iLastNegZoneStake; }
    void                          SetLastNegZoneStake(TSI32 a_iStake) { m_iLastNegZoneStake = a_iStake; }
    bCPropertyID const &          GetLastObstacleID() const { return m_LastObstacleID; }
    bCPropertyID &                AccessLastObstacleID() { return m_LastObstacleID; }
    void                          SetLastObstacleID(bCPropertyID const & a_ID) { m_LastObstacleID = a_ID; }
    gSObstacleEvadeSwitch const & GetObstacleEvadeSwitch() const { return m_ObstacleEvadeSwitch; }
    gSObstacleEvadeSwitch &       AccessObstacleEvadeSwitch() { return m_ObstacleEvadeSwitch; }
    void SetObstacleEvadeSwitch(gSObstacleEvadeSwitch const & a_Switch) { m_ObstacleEvadeSwitch = a_Switch; }
    gSObstacleEvadeSwitch const & GetNPCEvadeSwitch() const { return m_NPCEvadeSwitch; }
    gSObstacleEvadeSwitch &       AccessNPCEvadeSwitch() { return m_NPCEvadeSwitch; }
    void SetNPCEvadeSwitch(gSObstacleEvadeSwitch const & a_Switch) { m_NPCEvadeSwitch = a_Switch; }

    gEGotoStatus GetGotoStatus() const { return m_enuGotoStatus; }
    void         SetGotoStatus(gEGotoStatus a_enuStatus) { m_enuGotoStatus = a_enuStatus; }
    TSBool       GetJumpToNextNavPointWanted() const { return m_bJumpToNextNavPointWanted; }
    TSBool &     AccessJumpToNextNavPointWanted() { return m_bJumpToNextNavPointWanted; }
    void         SetJumpToNextNavPointWanted(TSBool a_bWanted) { m_bJumpToNextNavPointWanted = a_bWanted; }

    TSBool GetIsOnDestination() const { return m_bIsOnDestination; }
    void   SetIsOnDestination(TSBool a_bOnDestination) { m_bIsOnDestination = a_bOnDestination; }
    // The object the character walks to for an interaction; none by default.
    eCEntity * GetInteractObject() const { return m_InteractObject.GetEntity(); }
    void       SetInteractObject(eCEntity * a_pObject) { m_InteractObject.SetEntity(a_pObject); }
    // Tells the interaction object that the character's approach changed;
    // nothing to tell before interactions exist.
    virtual void UpdateInteractObject();

    // The character's depth below the water surface at the last water test
    // of the navigation admin (negative under the surface, 0 outside
    // water) and the entity of the water zone it last touched.
    TSF32                 GetUnderWaterDepth() const { return m_fUnderWaterDepth; }
    void                  SetUnderWaterDepth(TSF32 a_fDepth) { m_fUnderWaterDepth = a_fDepth; }
    eCEntityProxy const & GetLastWaterContactEntityProxy() const { return m_LastWaterContact; }
    void                  SetLastWaterContactEntityProxy(eCEntityProxy const & a_Zone) { m_LastWaterContact = a_Zone; }
    // Looks the zone or path the character stands in up again (insert
    // passed: the zone left joins the passed ones). Only a compiled map
    // finds one, and none is compiled before the map compiler exists:
    // nothing changes.
    virtual void UpdateZoneIDs(TSBool a_bInsertPassed);

    // Ends the goto: the paths and the preferred path's record are let go
    // of, the last negative-zone stake and obstacle forgotten, the character
    // is no longer at its destination and the status is "reset" (4); the
    // obstacle switch is cleared on request, the characters' one with the
    // zones. What else a goto holds comes with the character navigation.
    void Reset(TSBool a_bClearPassed, TSBool a_bUpdateZones, TSBool a_bClearObstacleSwitch);

    // The preferred path's record the character follows, the path it walks
    // on and the paths its way crosses; none of them owned. A record or a
    // path that goes is taken out of every character's here first.
    gCPrefPath_PSObj * GetPreferredPathPSObject() const { return m_pPreferredPathPSObject; }
    void               SetPreferredPathPSObject(gCPrefPath_PSObj * a_pPath) { m_pPreferredPathPSObject = a_pPath; }
    gCNavPath_PS *     GetNavigationPath() const { return m_pNavigationPath; }
    void               SetNavigationPath(gCNavPath_PS * a_pPath) { m_pNavigationPath = a_pPath; }
    bTValArray<gCNavPath_PS *> const & GetCurrentNavPath() const { return m_arrCurrentNavPath; }
    bTValArray<gCNavPath_PS *> &       AccessCurrentNavPath() { return m_arrCurrentNavPath; }
    void SetCurrentNavPath(bTValArray<gCNavPath_PS *> const & a_arrPaths) { m_arrCurrentNavPath = a_arrPaths; }

private:
    TSI32                      m_iLastNegZoneStake         = -1;
    gEGotoStatus               m_enuGotoStatus             = gEGotoStatus_GotoIdle;
    TSBool                     m_bJumpToNextNavPointWanted = TSFalse;
    bCPropertyID               m_LastObstacleID;
    gSObstacleEvadeSwitch      m_ObstacleEvadeSwitch;
    gSObstacleEvadeSwitch      m_NPCEvadeSwitch;
    TSBool                     m_bIsOnDestination = TSFalse;
    eCEntityProxy              m_InteractObject;
    gCPrefPath_PSObj *         m_pPreferredPathPSObject = nullptr;
    gCNavPath_PS *             m_pNavigationPath        = nullptr;
    bTValArray<gCNavPath_PS *> m_arrCurrentNavPath;
    TSF32                      m_fUnderWaterDepth = 0.0f;
    eCEntityProxy              m_LastWaterContact;
};

#endif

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
// Registration and the water test are here so far; the per-frame
// navigation, the compilation and the other queries come with the map
// compiler and the path search.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game_export.h"

class bCVector;
class gCWaterZone_PS;
class gCDoor_PS;
class gCAnchor_PS;
class gCNavigation_PS;
class gCNavigationMapTester;

// A depth or distance handed to a script as an integer: cut toward zero;
// values no 32-bit integer holds give the smallest one.
GAME_EXPORT TSI32 g_NavScriptDepth(TSF32 a_fDepth);

class GAME_EXPORT gCNavigationAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCNavigationAdmin, eCEngineComponentBase)

public:
    // Null while the application is not initialised or the admin is absent.
    static gCNavigationAdmin * GetInstance();

    // Registers with the module registry (level 40).
    gCNavigationAdmin();
    ~gCNavigationAdmin() override;

public:
    TSU16 GetVersion() const override; // 1

    // Compiles the navigation scene of the current world (and binds doors
    // to their paths); 1 when it compiled. No compiler yet: 0, and the
    // game starts without a compiled navigation scene.
    virtual TSI32 CompileNavigationScene(TSBool a_bForce, bCString const & a_strFile, TSBool a_bKeepZones);

    gCNavigationMap &       GetNavigationMap() { return m_Map; }
    gCNavigationMap const & GetNavigationMap() const { return m_Map; }
    // The tester of the admin's map.
    gCNavigationMapTester & GetNavigationMapTester() { return *m_pTester; }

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
    // The character's zone is looked up on registration while a game runs;
    // an uncompiled map finds none.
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

private:
    gCNavigationMap               m_Map;
    gCNavigationMapTester *       m_pTester;
    bTValArray<gCWaterZone_PS *>  m_arrWaterZones;
    bTValArray<gCDoor_PS *>       m_arrDoors;
    bTValArray<gCAnchor_PS *>     m_arrAnchors;
    bTValArray<gCNavigation_PS *> m_arrNavigations;
    bTValArray<gCNavigation_PS *> m_arrInRange;
};

#endif

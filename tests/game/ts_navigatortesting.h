/*
 * Builds a small navigation world before each test and hands out characters and targets to place
 * in it. SetUp registers zones and a path with the admin's map, compiles them, and then installs a
 * navigator on that map. A test places a character, gives it a goal with GoTo and calls the
 * navigator's steps directly. Placed entities go into the list shared with the base fixture, so
 * the pointers handed out here are borrowed.
 */
#ifndef TS_NAVIGATORTESTING_H_INCLUDED
#define TS_NAVIGATORTESTING_H_INCLUDED

// The fixture of the navigator's goto tests: a game with a compiled map of
// three zones (A and B joined by a path, C apart in a net of its own), the
// admin's navigator replaced by one whose steps the tests call, and
// characters with a navigation and a recording movement component.

#include <gtest/gtest.h>

#include <vector>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/session/ts_session.h"
#include "ts_navadmintesting.h"
#include "ts_navmapentities.h"
#include "ts_navtesting.h"
#include "ts_testmovement.h"

// Overrides nothing: the using declarations let a test call single steps, which still run the base
// class's code. The constructor is inherited as well, so SetUp can build it from the map.
class CGotoNavigator : public gCNavigationMapNavigator
{
public:
    using gCNavigationMapNavigator::CancelNavigation;
    using gCNavigationMapNavigator::DetectEvades;
    using gCNavigationMapNavigator::DetectFinalTarget;
    using gCNavigationMapNavigator::DetectNextNavPoint;
    using gCNavigationMapNavigator::DetectSpecialPlayerGoto;
    using gCNavigationMapNavigator::gCNavigationMapNavigator;
    using gCNavigationMapNavigator::ProceedWithStandardTraveling;
    using gCNavigationMapNavigator::RemoveCurrentDestination;
    using gCNavigationMapNavigator::RunArrivedAtFinalDestination;
    using gCNavigationMapNavigator::RunNavPathEnterAndExitCorrection;
    using gCNavigationMapNavigator::RunPreferredPath;
};

struct SGotoCharacter
{
    // Borrowed pointers: the components' references pass to the entity, and the entity stands in
    // m_arrEntities.
    eCDynamicEntity *    m_pEntity     = nullptr;
    gCNavigation_PS *    m_pNavigation = nullptr;
    CRecordingMovement * m_pMovement   = nullptr;
};

class CNavigatorGotoTest : public CNavAdminGameTest
{
protected:
    void SetUp() override
    {
        CNavAdminGameTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // lines below could use an admin that was never set up.
        if (HasFatalFailure())
            return;
        gCNavigationMap & Map = m_pAdmin->GetNavigationMap();
        // A spans x 0 to 1000 and B x 3000 to 4000, so the path ends at 900 and 3100 lie 100
        // inside their zones. Zones come first because the path names their entities.
        m_pA                  = &g_NavMapAddZone(Map, m_arrEntities, 0, 0, 1000);
        m_pB                  = &g_NavMapAddZone(Map, m_arrEntities, 3000, 0, 1000);
        m_pC                  = &g_NavMapAddZone(Map, m_arrEntities, 0, 5000, 1000);
        m_pAB =
            &g_NavMapAddPath(Map, m_arrEntities, {bCVector(900, 0, 500), bCVector(3100, 0, 500)}, 50.0f, m_pA, m_pB);
        // Compiles after everything is registered, so that the map covers all three zones and the
        // path.
        ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
        m_pNavigator = new CGotoNavigator(Map);
        m_pAdmin->InstallNavigator(m_pNavigator);
    }
    void TearDown() override
    {
        // Replaces whatever player a test has set before the base class takes the game down.
        gCSession::GetInstance()->SetPlayer(eCEntityProxy());
        CNavAdminGameTest::TearDown();
    }

    SGotoCharacter Character(bCVector const & a_vecAt)
    {
        SGotoCharacter Result;
        Result.m_pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
        Result.m_pMovement   = new CRecordingMovement;
        Result.m_pEntity     = g_NavMapPlace(m_arrEntities, a_vecAt, {Result.m_pNavigation, Result.m_pMovement});
        return Result;
    }
    static void GoTo(SGotoCharacter const & a_Who, bCVector const & a_vecGoal, eCEntity * a_pTarget = nullptr)
    {
        // Appends to the destinations, so a second call queues a further goal instead of replacing
        // the first.
        a_Who.m_pNavigation->AccessDestination().Add(bCMotion(a_vecGoal, bCQuaternion(0, 0, 0, 1)));
        a_Who.m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(a_pTarget));
    }
    // An entity with a navigation offset of the poses given (in its space).
    eCDynamicEntity * OffsetTarget(bCVector const & a_vecAt, std::vector<bCVector> const & a_arrPoses,
                                   TSBool a_bCircle = TSFalse)
    {
        gCNavOffset_PS * const pOffset = new gCNavOffset_PS;
        pOffset->AccessOffsetCircle()  = a_bCircle;
        // The entity is placed without rotation, so a pose of (100, 0, 0) on a target at (500, 0,
        // 500) means the world point (600, 0, 500).
        for (bCVector const & vecPose : a_arrPoses)
            pOffset->AccessOffsetPose().Add(bCMotion(vecPose, bCQuaternion(0, 0, 0, 1)));
        return g_NavMapPlace(m_arrEntities, a_vecAt, {pOffset});
    }
    // Gives the identifier of the entity, not of the component, so the component must already be
    // attached.
    static bCPropertyID const & IDOf(eCEntityPropertySet * a_pSet) { return a_pSet->GetEntity()->GetID(); }

    gCNavZone_PS *   m_pA         = nullptr;
    gCNavZone_PS *   m_pB         = nullptr;
    gCNavZone_PS *   m_pC         = nullptr;
    gCNavPath_PS *   m_pAB        = nullptr;
    CGotoNavigator * m_pNavigator = nullptr;
};

#endif

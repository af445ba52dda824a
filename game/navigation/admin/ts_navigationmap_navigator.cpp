#include "game/navigation/admin/ts_navigationmap_navigator.h"

#include "game/navigation/admin/ts_navallocation.h"

gCNavigationMapNavigator::~gCNavigationMapNavigator() = default;

bEResult gCNavigationMapNavigator::RunNPCNavigation(gCNavigation_PS *, gCCharacterMovement_PS *, TSBool)
{
    return bEResult_Ok;
}

bEResult gCNavigationMapNavigator::CorrectDCCPositions(gCNavigationAdmin *, TSI32, gCNavigation_PS *,
                                                       gCDynamicCollisionCircle_PS *, gCNavigation_PS *,
                                                       gCDynamicCollisionCircle_PS *)
{
    return bEResult_Ok;
}

TSBool gCNavigationMapNavigator::CanGoto(eCEntity const &, eCEntity const &, TSBool, TSBool, TSBool)
{
    return TSFalse;
}

TSBool gCNavigationMapNavigator::CanGoto(eCEntity const &, bCVector const &, eCEntity const *, TSBool, TSBool, TSBool)
{
    return TSFalse;
}

TSBool gCNavigationMapNavigator::CanEvade(eCEntity const &, bCVector const &, TSBool)
{
    return TSFalse;
}

TS_NAV_DEFINE_ALLOCATION(gCNavigationMapNavigator, "game\\navigation/admin/ts_navigationmap_navigator")

/*
 * Defines the integer codes of two enumerations and attaches a text name to the codes of the
 * first. The name-filling helper is a template over the property's type, so classes of different
 * kinds can pass their own declared property through the same list. A verdict lives in two places
 * that must agree: the enumerator and its entry in the helper.
 */
#ifndef TS_NAVTESTRESULT_H_INCLUDED
#define TS_NAVTESTRESULT_H_INCLUDED

// The verdicts the navigation map tester gives navigation objects, stored as
// "NavTestResult" on zones, negative zones, paths, preferred paths, offsets
// and free points, and the kind of an obstacle circle. 15 has no name: its
// text form is the enumeration's type name.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

// The underlying type and the values are written out because stored data carries them: a new
// verdict takes an unused number and an entry in g_AddNavTestResultNames, and the existing numbers
// stay put.
enum gENavTestResult : TSI32
{
    gENavTestResult_Succeeded                        = 0,
    gENavTestResult_NavPathWithOneDeadEnd            = 1,
    gENavTestResult_NavPathWithTwoDeadEnds           = 2,
    gENavTestResult_NavPathBlockedByCollisionCircle  = 3,
    gENavTestResult_NavPathIllegalBuild              = 4,
    gENavTestResult_PrefPathOutOfNavZone             = 5,
    gENavTestResult_PrefPathBlockedByCollisionCircle = 6,
    gENavTestResult_PrefPathIllegalBuild             = 7,
    gENavTestResult_NavZoneInConflict                = 8,
    gENavTestResult_NavZoneIllegalBuild              = 9,
    gENavTestResult_NegZoneOutOfNavZone              = 10,
    gENavTestResult_NegZoneIllegalBuild              = 11,
    gENavTestResult_FreePointOutOfNavArea            = 12,
    gENavTestResult_FreePointInNegZone               = 13,
    gENavTestResult_FreePointInCollisionCircle       = 14,
    // Needs its explicit value: counted on from 14 it would become 15, the code without a name.
    gENavTestResult_NavOffsetOutOfNavArea            = 16
};
TS_DECLARE_PROPERTY_ENUM(gENavTestResult)

enum gENavObstacleType : TSI32
{
    gENavObstacleType_Obstacle  = 0,
    gENavObstacleType_Climbable = 1
};
TS_DECLARE_PROPERTY_ENUM(gENavObstacleType)

// Fills a declared "NavTestResult" property's value names (the shared
// default 0 is claimed first). Each class with the property calls it.
template <typename PROPERTY> void g_AddNavTestResultNames(PROPERTY & a_Property)
{
    // SetDefault is a static call on the container type, not on a_Property, so the default belongs
    // to the enumeration; repeated calls from several classes set the same 0 again.
    bTPropertyContainer<gENavTestResult>::SetDefault(gENavTestResult_Succeeded);
    // The calls chain on what AddEnumValue returns. The compiler does not compare a string with
    // the enumerator beside it, so a misspelt name would show up in the text form, not in the
    // build.
    a_Property.AddEnumValue("gENavTestResult_Succeeded", gENavTestResult_Succeeded)
        .AddEnumValue("gENavTestResult_NavPathWithOneDeadEnd", gENavTestResult_NavPathWithOneDeadEnd)
        .AddEnumValue("gENavTestResult_NavPathWithTwoDeadEnds", gENavTestResult_NavPathWithTwoDeadEnds)
        .AddEnumValue("gENavTestResult_NavPathBlockedByCollisionCircle",
                      gENavTestResult_NavPathBlockedByCollisionCircle)
        .AddEnumValue("gENavTestResult_NavPathIllegalBuild", gENavTestResult_NavPathIllegalBuild)
        .AddEnumValue("gENavTestResult_PrefPathOutOfNavZone", gENavTestResult_PrefPathOutOfNavZone)
        .AddEnumValue("gENavTestResult_PrefPathBlockedByCollisionCircle",
                      gENavTestResult_PrefPathBlockedByCollisionCircle)
        .AddEnumValue("gENavTestResult_PrefPathIllegalBuild", gENavTestResult_PrefPathIllegalBuild)
        .AddEnumValue("gENavTestResult_NavZoneInConflict", gENavTestResult_NavZoneInConflict)
        .AddEnumValue("gENavTestResult_NavZoneIllegalBuild", gENavTestResult_NavZoneIllegalBuild)
        .AddEnumValue("gENavTestResult_NegZoneOutOfNavZone", gENavTestResult_NegZoneOutOfNavZone)
        .AddEnumValue("gENavTestResult_NegZoneIllegalBuild", gENavTestResult_NegZoneIllegalBuild)
        .AddEnumValue("gENavTestResult_FreePointOutOfNavArea", gENavTestResult_FreePointOutOfNavArea)
        .AddEnumValue("gENavTestResult_FreePointInNegZone", gENavTestResult_FreePointInNegZone)
        .AddEnumValue("gENavTestResult_FreePointInCollisionCircle", gENavTestResult_FreePointInCollisionCircle)
        .AddEnumValue("gENavTestResult_NavOffsetOutOfNavArea", gENavTestResult_NavOffsetOutOfNavArea);
}

#endif

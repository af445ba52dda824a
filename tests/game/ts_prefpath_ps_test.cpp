// Preferred paths: the corridor point test (no heights, common length of
// points and radii), the boundary, legality, the record built in world
// coordinates and its lifetime (it leaves every zone before it is deleted),
// the stored form with its migrations and the retired zone identifier, and
// bad stored data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // Exercises a preferred path component as stored data, as a corridor that answers point tests,
    // and as the source of a world-space record shared with zones and characters. MakeCorridor
    // gives the tests a common two-point shape, so a changed count or point shows which data
    // replaced it. The record test drives one path through an entity, a zone and a follower, and
    // checks each of them whenever the record is rebuilt or dropped. The two reading tests feed
    // hand-built bytes straight to OnRead, which takes the component's own block behind the
    // properties. The derived class makes Invalidate callable from here.
    class CPrefPath : public gCPrefPath_PS
    {
    public:
        using gCPrefPath_PS::Invalidate;
    };

    // The two-point path along X with radius 100 at both ends.
    void MakeCorridor(gCPrefPath_PS & a_Path)
    {
        // Three axes matter in what follows: X runs along the path, Z is sideways and Y is height.
        // The segment covers X 0 to 1000.
        a_Path.AccessPoint()       = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(1000, 0, 0)});
        a_Path.AccessPointRadius() = g_NavList<TSF32>({100, 100});
    }
} // namespace

TEST(PrefPath, ANewPathAndItsStoredForm)
{
    // The object is made by class name through the type registry, so this also shows that the
    // class is registered. The check for null comes first because the cast below is used without
    // another test.
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCPrefPath_PS");
    ASSERT_NE(pObject, nullptr);
    gCPrefPath_PS * const pPath = static_cast<gCPrefPath_PS *>(pObject);
    EXPECT_EQ(pPath->GetPropertySetType(), eEPropertySetType_PrefPath);
    // This version is not the one in the component's own data: the block written further down
    // starts with 39, while this call answers 1.
    EXPECT_EQ(pPath->GetVersion(), 1);
    EXPECT_FALSE(pPath->IsReferencedByTemplate());
    EXPECT_TRUE(pPath->IsEntityListener());
    EXPECT_EQ(pPath->GetPoint().GetCount(), 0);
    EXPECT_EQ(pPath->GetPointRadius().GetCount(), 0);
    EXPECT_EQ(pPath->GetRadius(), 0.0f);
    EXPECT_EQ(pPath->GetRadiusOffset(), bCVector(0, 0, 0));
    EXPECT_FALSE(pPath->GetZoneEntityProxy().IsEntityIDValid());
    EXPECT_EQ(pPath->GetNavTestResult().GetValue(), gENavTestResult_Succeeded);
    EXPECT_EQ(pPath->GetPSObject(), nullptr);
    EXPECT_EQ(pPath->GetLastModificationTime().GetDateTime(), 0u);

    bCPropertyObjectTypeBase const & Type       = gCPrefPath_PS::GetThisType();
    // The order counts as well as the names, since the loop compares by index.
    char const * const               arrNames[] = {"Point",        "PointRadius",     "Radius",
                                                   "RadiusOffset", "ZoneEntityProxy", "NavTestResult"};
    // Fatal, because the loop reads six entries by index and would run past a shorter list.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 6);
    for (TSI32 i = 0; i < 6; ++i)
        EXPECT_STREQ(Type.GetPropertyType(i).GetPropertyName().GetText(), arrNames[i]);

    // Its own data is the version and the time, nothing of the base's.
    bCMemoryStream Data;
    EXPECT_TRUE(pPath->OnWrite(Data));
    // Two bytes of version 39, then eight bytes of time, still 0 because nothing has been changed
    // yet. Points and radii are absent from this block; they travel with the properties.
    EXPECT_EQ(g_NavContents(Data), CNavBytes().U16(39).U64(0).Get());

    MakeCorridor(*pPath);
    // 612.5 has an exact float form, so the comparison after the round trip can ask for equality.
    // It also differs from the default of 0, as does the blocked test result below, so a property
    // that was not stored would show.
    pPath->AccessRadius()        = 612.5f;
    pPath->AccessNavTestResult() = gENavTestResult_PrefPathBlockedByCollisionCircle;
    bCMemoryStream Stream;
    pPath->Write(Stream);
    // Writing leaves the position at the end; without going back to the start the copy would find
    // nothing to read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    CPrefPath Copy;
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    // Nothing may be left over: the reader has to take exactly the bytes the writer produced, or
    // whatever follows a component in a stream would be read from the wrong place.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    ASSERT_EQ(Copy.GetPoint().GetCount(), 2);
    EXPECT_EQ(Copy.GetPoint()[1], bCVector(1000, 0, 0));
    ASSERT_EQ(Copy.GetPointRadius().GetCount(), 2);
    EXPECT_EQ(Copy.GetPointRadius()[1], 100.0f);
    EXPECT_EQ(Copy.GetRadius(), 612.5f);
    EXPECT_EQ(Copy.GetNavTestResult().GetValue(), gENavTestResult_PrefPathBlockedByCollisionCircle);
    // Gives up the reference the test received with the new object.
    pPath->ReleaseReference();

    // A live change stamps the time, also for an unchanged value.
    CPrefPath Fresh;
    // Writes back the 0 it just read, so it is the call to the setter that stamps the time and not
    // a difference in value.
    Fresh.SetRadius(Fresh.GetRadius());
    EXPECT_NE(Fresh.GetLastModificationTime().GetDateTime(), 0u);
}

TEST(PrefPath, TheCorridorHoldsPointsWhateverTheirHeight)
{
    struct Case
    {
        char const * pcWhat;
        bCVector     vecPoint;
        bool         bOnPath;
    };
    // With the height left out, the distances to the segment are 50 for the first row although Y
    // is 900, 150 for the second, about 84.9 for the third (60 and 60 off the first point) and 150
    // for the last. The radius of 100 divides them, and the third row shows that the ends are
    // round.
    Case const arrTwo[] = {
        {"above the middle", bCVector(500, 900, 50), true},
        {"beside the corridor", bCVector(500, 0, 150), false},
        {"round the first point", bCVector(-60, 0, 60), true},
        {"past the last point", bCVector(1150, 0, 0), false},
    };
    CPrefPath Path;
    MakeCorridor(Path);
    for (Case const & Row : arrTwo)
        EXPECT_EQ(bool(Path.Test3DPointOnPath(Row.vecPoint)), Row.bOnPath) << Row.pcWhat;

    // One point: strictly within its radius.
    CPrefPath Single;
    // A single point has no segment, so its circle alone decides: (30, 30) is about 42.4 away and
    // inside 50, (40, 40) is about 56.6 away. Exactly 50 fails, which fixes the comparison as
    // strictly less.
    Single.AccessPoint()       = g_NavList<bCVector>({bCVector(0, 0, 0)});
    Single.AccessPointRadius() = g_NavList<TSF32>({50});
    EXPECT_TRUE(Single.Test3DPointOnPath(bCVector(30, 0, 30)));
    EXPECT_FALSE(Single.Test3DPointOnPath(bCVector(40, 0, 40)));
    EXPECT_FALSE(Single.Test3DPointOnPath(bCVector(50, 0, 0))) << "the rim is outside";

    // Radii shorter than the points: the path ends where the radii end.
    CPrefPath Short;
    // Three points but two radii: the common length is 2, so the segment from 1000 to 2000 does
    // not exist. X 500 lies on the first segment, while 1500 is 500 past the last point that
    // counts.
    Short.AccessPoint()       = g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(2000, 0, 0)});
    Short.AccessPointRadius() = g_NavList<TSF32>({100, 100});
    EXPECT_TRUE(Short.Test3DPointOnPath(bCVector(500, 0, 0)));
    EXPECT_FALSE(Short.Test3DPointOnPath(bCVector(1500, 0, 0)));
    bCBox Box;
    Short.GetBoundary(Box, TSFalse);
    // The box follows the same common length. Its far side is 1000 + 100 = 1100, not 2100, and
    // each used point is widened by its radius on every axis, height included, although the point
    // test ignores height.
    EXPECT_EQ(Box.GetMin(), bCVector(-100, -100, -100));
    EXPECT_EQ(Box.GetMax(), bCVector(1100, 100, 100));
    CPrefPath Empty;
    // Without points even the origin is outside, so an empty path needs no special handling by a
    // caller.
    EXPECT_FALSE(Empty.Test3DPointOnPath(bCVector(0, 0, 0)));

    // Legality asks for two points when strict.
    EXPECT_TRUE(Single.IsPathIllegal(TSTrue));
    // The same single point passes when the test is not strict, so the argument alone makes the
    // difference here.
    EXPECT_FALSE(Single.IsPathIllegal(TSFalse));
    EXPECT_FALSE(Path.IsPathIllegal(TSTrue));
}

TEST(PrefPath, TheRecordIsBuiltInWorldCoordinatesAndLeavesItsZonesBeforeItGoes)
{
    CGameSandbox Game;
    // The game has to run first: the navigation admin fetched below is part of what the start sets
    // up.
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);

    eCDynamicEntity * const pZoneEntity = new eCDynamicEntity;
    pZoneEntity->Create();
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    ASSERT_TRUE(pZoneEntity->AddPropertySet(pZone));
    // The entity holds its own reference now, so the test drops the one it got from new. The raw
    // pointer stays usable while the component is on the entity.
    pZone->ReleaseReference();

    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCPropertyID const PathID = g_NavRandomID();
    // Set before the record is built, because the record carries the identifier of the owning
    // entity and is compared with it below.
    pEntity->SetID(PathID);
    // Moves the owner 1000 along X, so local and world coordinates differ and a forgotten
    // transformation would show in each check below.
    pEntity->SetWorldMatrix(g_NavTranslation(1000, 0, 0));
    CPrefPath * const pPath = new CPrefPath;
    MakeCorridor(*pPath);
    pPath->AccessRadius()       = 600.0f;
    pPath->AccessRadiusOffset() = bCVector(500, 0, 0);
    bCPropertyID const ZoneID   = g_NavRandomID();
    pPath->AccessZoneEntityProxy().SetEntity(ZoneID);
    pPath->AccessNavTestResult() = gENavTestResult_PrefPathOutOfNavZone;
    ASSERT_TRUE(pEntity->AddPropertySet(pPath));
    pPath->ReleaseReference();
    // Adding the component to the entity was enough to enter it in the admin's map; the test never
    // registers the path itself.
    ASSERT_EQ(pAdmin->GetNavigationMap().GetPrefPathPSList().GetCount(), 1);
    // The point is given in world coordinates. The corridor now covers X 1000 to 2000, so 1500 is
    // inside, while 500, which would be inside in local coordinates, is 500 short of the start.
    EXPECT_TRUE(pPath->Test3DPointOnPath(bCVector(1500, 0, 50)));
    EXPECT_FALSE(pPath->Test3DPointOnPath(bCVector(500, 0, 50)));

    pPath->CreatePSObject();
    gCPrefPath_PSObj const * const pRecord = pPath->GetPSObject();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->GetEntityID(), PathID);
    ASSERT_EQ(pRecord->GetWorldPoint().GetCount(), 2);
    EXPECT_EQ(pRecord->GetWorldPoint()[0], bCVector(1000, 0, 0));
    EXPECT_EQ(pRecord->GetWorldPoint()[1], bCVector(2000, 0, 0));
    EXPECT_EQ(pRecord->GetPointRadius()[1], 100.0f);
    EXPECT_EQ(pRecord->GetRadius(), 600.0f);
    // The offset is a position and moves with the owner: 500 + 1000 = 1500. The radius above is a
    // length and stays 600.
    EXPECT_EQ(pRecord->GetWorldRadiusOffset(), bCVector(1500, 0, 0));
    EXPECT_EQ(pRecord->GetNavZoneEntityID(), ZoneID);
    EXPECT_EQ(pRecord->GetNavTestResult(), gENavTestResult_PrefPathOutOfNavZone);

    // A scaled owner scales the points, not the radii.
    bCMatrix matScaled      = g_NavTranslation(1000, 0, 0);
    // Doubles the X axis and keeps the translation: the second point goes to 1000 + 2 * 1000 =
    // 3000 and the first stays at 1000.
    matScaled.AccessXAxis() = bCVector(2, 0, 0);
    pEntity->SetWorldMatrix(matScaled);
    // The zone keeps a pointer to the record. Rebuilding must take the old record out of the zone
    // before deleting it, or the zone would be left with a dangling pointer.
    ASSERT_EQ(pZone->RegisterPrefPathPSObject(pPath->GetPSObject()), bEResult_Ok);
    pPath->CreatePSObject();
    // The new record is not entered in its place; a rebuilt record has to be registered again, as
    // the test does further down.
    EXPECT_EQ(pZone->GetPrefPathPSObjects().GetCount(), 0) << "the first record left the zone";
    EXPECT_EQ(pPath->GetPSObject()->GetWorldPoint()[1], bCVector(3000, 0, 0));
    EXPECT_EQ(pPath->GetPSObject()->GetPointRadius()[0], 100.0f);

    // A character that follows the record lets go of it when it goes.
    gCNavigation_PS * const pFollower = new gCNavigation_PS;
    // This follower sits on no entity, so the test registers it with the admin by hand and takes
    // it out again before releasing it.
    ASSERT_EQ(pAdmin->RegisterNavigationPS(pFollower), bEResult_Ok);
    pFollower->SetPreferredPathPSObject(pPath->GetPSObject());
    pPath->CreatePSObject();
    // The follower is reset to null and not moved on to the new record.
    EXPECT_EQ(pFollower->GetPreferredPathPSObject(), nullptr);
    // Follows the new record, so that Invalidate below has both a zone and a follower to clear.
    pFollower->SetPreferredPathPSObject(pPath->GetPSObject());

    // Invalidate, Destroy and the removal from the entity: the record leaves
    // the zone each time and the component holds none.
    ASSERT_EQ(pZone->RegisterPrefPathPSObject(pPath->GetPSObject()), bEResult_Ok);
    pPath->Invalidate();
    EXPECT_EQ(pPath->GetPSObject(), nullptr);
    EXPECT_EQ(pZone->GetPrefPathPSObjects().GetCount(), 0);
    EXPECT_EQ(pFollower->GetPreferredPathPSObject(), nullptr);
    // Deregistered while it still exists; the release after it drops the test's reference, and the
    // admin must not be left pointing to the component.
    EXPECT_EQ(pAdmin->DeregisterNavigationPS(pFollower), bEResult_Ok);
    pFollower->ReleaseReference();
    pPath->CreatePSObject();
    ASSERT_EQ(pZone->RegisterPrefPathPSObject(pPath->GetPSObject()), bEResult_Ok);
    // Removal drops the entity's reference. This extra one keeps the component alive, because the
    // test goes on using it until the release after Destroy.
    pPath->AddReference();
    ASSERT_TRUE(pEntity->RemovePropertySet(pPath));
    EXPECT_EQ(pPath->GetPSObject(), nullptr);
    EXPECT_EQ(pZone->GetPrefPathPSObjects().GetCount(), 0);
    EXPECT_EQ(pAdmin->GetNavigationMap().GetPrefPathPSList().GetCount(), 0);
    // The component has no entity at this point and still builds a record, so Destroy has
    // something to take out of the zone.
    pPath->CreatePSObject();
    ASSERT_EQ(pZone->RegisterPrefPathPSObject(pPath->GetPSObject()), bEResult_Ok);
    pPath->Destroy();
    EXPECT_EQ(pZone->GetPrefPathPSObjects().GetCount(), 0);
    pPath->ReleaseReference();

    // Assignment takes the properties, not the other's record.
    CPrefPath Source;
    MakeCorridor(Source);
    Source.CreatePSObject();
    CPrefPath Target;
    // The target has no record yet and gets none from the assignment; copying the pointer would
    // give one record two owners.
    Target = Source;
    EXPECT_EQ(Target.GetPSObject(), nullptr);
    EXPECT_EQ(Target.GetPoint().GetCount(), 2);
    Target.CreatePSObject();
    gCPrefPath_PSObj const * const pOwn = Target.GetPSObject();
    // A second assignment, now onto a path with a record of its own: the same address afterwards
    // shows that it was neither replaced nor shared.
    Target                              = Source;
    EXPECT_EQ(Target.GetPSObject(), pOwn) << "each keeps its own record";
    EXPECT_NE(Target.GetPSObject(), Source.GetPSObject());

    pEntity->Destroy();
    pEntity->ReleaseReference();
    pZoneEntity->Destroy();
    pZoneEntity->ReleaseReference();
}

TEST(PrefPath, ReadingOlderDataMigratesByVersionAndTheRetiredZoneIdentifierBelongsToItsOwnRead)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    bCPropertyID const RetiredID = g_NavRandomID();
    bCPropertyID const StoredID  = g_NavRandomID();
    struct Case
    {
        // Each row describes what a stored component of that version holds; the flags steer how
        // the bytes are built and what is expected back.
        TSU16 u16Version;
        bool  bLegacy;  // the two old arrays follow the version
        bool  bTime;    // a time follows
        bool  bRetired; // the body carried "ZoneEntityID"
        int   iZone;    // 0 empty, 1 the retired one, 2 the stored proxy kept
    };
    // Read together, the rows place the changes: the arrays come with 36 but not 37, the time from
    // 38 on, and the retired identifier counts up to 38. From 39 on the stored proxy wins, even
    // when a retired identifier was met.
    Case const arrCases[] = {
        {36, true, false, true, 1},  {37, false, false, true, 1}, {38, false, true, true, 1},
        {38, false, true, false, 0}, {39, false, true, true, 2},  {40, false, true, false, 2},
    };
    for (Case const & Row : arrCases)
    {
        CPrefPath Path;
        // A read begins: whatever an earlier read left is forgotten.
        {
            bCMemoryStream Earlier;
            // Plants an identifier through one read, to be forgotten by the next. The fourth row
            // depends on it: with no identifier in its own body it must end with an empty zone,
            // not with this one.
            Earlier << RetiredID;
            Earlier.Seek(0, bEStreamSeekMode_Begin);
            ASSERT_TRUE(Path.HandleDeprecatedProperty("ZoneEntityID", "bCPropertyID", Earlier));
            bCMemoryStream Empty;
            // The outcome is not checked; what counts is that a new read has begun.
            Path.Read(Empty);
        }
        MakeCorridor(Path);
        // Stands for the proxy that the properties would have filled in before OnRead runs, so the
        // test can tell whether the migration keeps, replaces or clears it.
        Path.AccessZoneEntityProxy().SetEntity(StoredID);
        if (Row.bRetired)
        {
            bCMemoryStream Value;
            Value << RetiredID;
            Value.Seek(0, bEStreamSeekMode_Begin);
            // Keeps the order of a real read: a property without a place in the class is offered
            // here first, and OnRead decides afterwards, by version, whether its value is used.
            EXPECT_TRUE(Path.HandleDeprecatedProperty("ZoneEntityID", "bCPropertyID", Value));
        }
        CNavBytes Bytes;
        Bytes.U16(Row.u16Version);
        if (Row.bLegacy)
            Bytes.U8(1).U32(3).Vec(1, 2, 3).Vec(4, 5, 6).Vec(7, 8, 9).U8(1).U32(3).F32(10).F32(20).F32(30);
        if (Row.bTime)
            Bytes.U64(g_u64NavTestTime);
        bCMemoryStream Stream;
        g_NavFill(Stream, Bytes.Get());
        ASSERT_TRUE(Path.OnRead(Stream)) << Row.u16Version;
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Row.u16Version;
        // Three entries if the old arrays were read, which replace the two of the corridor;
        // otherwise the corridor is untouched.
        ASSERT_EQ(Path.GetPoint().GetCount(), Row.bLegacy ? 3 : 2) << Row.u16Version;
        ASSERT_EQ(Path.GetPointRadius().GetCount(), Row.bLegacy ? 3 : 2) << Row.u16Version;
        if (Row.bLegacy)
        {
            EXPECT_EQ(Path.GetPoint()[2], bCVector(7, 8, 9));
            EXPECT_EQ(Path.GetPointRadius()[1], 20.0f);
        }
        // Versions without a stored time end with 0, so migrating old data does not count as a
        // change made now.
        EXPECT_EQ(Path.GetLastModificationTime().GetDateTime(), Row.bTime ? g_u64NavTestTime : 0u) << Row.u16Version;
        bCPropertyID const & Zone = Path.GetZoneEntityProxy().GetEntityID();
        if (Row.iZone == 0)
            EXPECT_FALSE(Zone.IsValid()) << Row.u16Version;
        else
            EXPECT_EQ(Zone, Row.iZone == 1 ? RetiredID : StoredID) << Row.u16Version;
    }
    CPrefPath      Other;
    bCMemoryStream Value;
    Value << RetiredID;
    Value.Seek(0, bEStreamSeekMode_Begin);
    // One letter more than the retired name, and the property is refused: the match is on the
    // whole name, not its beginning.
    EXPECT_FALSE(Other.HandleDeprecatedProperty("ZoneEntityIDs", "bCPropertyID", Value));
}

TEST(PrefPath, BadStoredDataFailsTheReadWithoutAllocatingOrChangingThePoints)
{
    struct Case
    {
        char const * pcWhat;
        std::string  strBytes;
    };
    // Each count is set against the bytes behind it: 0xFFFFFFFF points with none, two points (24
    // bytes) with 12, 1000 radii (4000 bytes) with 4, and a time of 8 bytes with 4. Trusting the
    // count would mean a huge allocation before the first failed read.
    Case const arrCases[] = {
        {"empty", ""},
        {"four billion points", CNavBytes().U16(36).U8(1).U32(0xFFFFFFFFu).Get()},
        {"more points than bytes", CNavBytes().U16(36).U8(1).U32(2).Vec(1, 1, 1).Get()},
        {"more radii than bytes", CNavBytes().U16(36).U8(1).U32(1).Vec(1, 1, 1).U8(1).U32(1000).F32(5).Get()},
        {"the radii missing", CNavBytes().U16(36).U8(1).U32(1).Vec(1, 1, 1).Get()},
        {"a time cut short", CNavBytes().U16(39).U32(7).Get()},
    };
    for (Case const & Row : arrCases)
    {
        CPrefPath Path;
        // Gives the path two points beforehand. The rows that hold one complete point would leave
        // a count of 1 if the points were taken over before the radii had been read.
        MakeCorridor(Path);
        bCMemoryStream Stream;
        g_NavFill(Stream, Row.strBytes);
        EXPECT_FALSE(Path.OnRead(Stream)) << Row.pcWhat;
        // The stream has to be marked as failed too, so a caller that looks at the stream instead
        // of the return value also learns of it.
        EXPECT_TRUE(Stream.IsFailed()) << Row.pcWhat;
        EXPECT_EQ(Path.GetPoint().GetCount(), 2) << Row.pcWhat;
        EXPECT_EQ(Path.GetPointRadius().GetCount(), 2) << Row.pcWhat;
    }
}

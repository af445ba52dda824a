// Collision circles: the class and its properties, the circle-count rules,
// the boundary with and without a visual, registration with the navigation
// admin by the obstacle flag, the record
// built in world coordinates and its lifetime, and the stored form with its
// migrations, the retired zone list and bad stored data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // The using declaration makes Invalidate callable from the tests. The class serves both as a
    // stack object and, in the record test, as a component that an entity takes over by reference.
    class CCircle : public gCCollisionCircle_PS
    {
    public:
        // A new component as the class registry makes it.
        CCircle()
        {
            // A component made with plain new gets neither step by itself. The tests that use
            // gCCollisionCircle_PS directly go without them or call Create on their own.
            Create();
            PostInitializeProperties();
        }
        using gCCollisionCircle_PS::Invalidate;
    };

    // The retired zone list as old data carried it: array version, count,
    // twenty bytes an identifier.
    std::string RetiredZoneList(std::vector<bCPropertyID> const & a_arrIDs)
    {
        // The layout is one byte, a 32-bit count, then the identifiers, so a list of two takes 1 +
        // 4 + 40 = 45 bytes. The rows of damaged lists in the last test write the same layout by
        // hand.
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU8>(1));
        Stream.Write(static_cast<TSU32>(a_arrIDs.size()));
        for (bCPropertyID const & ID : a_arrIDs)
            Stream << ID;
        return g_NavContents(Stream);
    }
} // namespace

// Three views of the same class: the property table by index, an object made from its class name,
// and a copy filled from the bytes that object wrote.
TEST(CollisionCircle, ClassPropertiesAndANewComponent)
{
    struct SProperty
    {
        char const * pcName;
        char const * pcDescription;
        // Bit 2 stands for patchable and bit 1 for read-only, as the loop below decodes them. The
        // zone list with 1 is read-only and not patchable; the obstacle flag with 0 is neither.
        TSU8         u8Attributes;
    };
    // The rows are compared by index, so they must stand in the order in which the class lists its
    // properties. A property added in between shifts the rows after it.
    SProperty const arrProperties[] = {
        {"EnabledAsObstacle", "Enables collision circle as navigation obstacle", 0},
        {"CircleCount", "Number of circles", 2},
        {"DefaultRadius", "Default radius of the circles", 2},
        {"Offset", "Offset positions of the circle centers", 2},
        {"Radius", "Radii of the circles", 2},
        {"Type", "Obstacle type", 2},
        {"ZoneEntityProxies", "All zone entities", 1},
    };
    bCPropertyObjectTypeBase const & Type = gCCollisionCircle_PS::GetThisType();
    // This has to stop the test on a mismatch, because the loop indexes both the class's
    // properties and the seven rows with the same counter.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 7);
    for (TSI32 i = 0; i < 7; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrProperties[i].pcName);
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), "Intern");
        EXPECT_STREQ(Property.GetPropertyDescription().GetText(), arrProperties[i].pcDescription);
        EXPECT_EQ(Property.IsPatchable(), (arrProperties[i].u8Attributes & 2) != 0) << arrProperties[i].pcName;
        EXPECT_EQ(Property.IsReadOnly(), (arrProperties[i].u8Attributes & 1) != 0) << arrProperties[i].pcName;
    }
    bCPropertyTypeBase const * const pType = Type.FindPropertyTemplate(bCString("Type"));
    ASSERT_NE(pType, nullptr);
    // The entries are read by index right after this, so a wrong count must end the test here.
    ASSERT_EQ(pType->GetEnumCount(), 2);
    EXPECT_STREQ(pType->GetEnumEntry(0)->m_strName.GetText(), "gENavObstacleType_Obstacle");
    EXPECT_STREQ(pType->GetEnumEntry(1)->m_strName.GetText(), "gENavObstacleType_Climbable");
    EXPECT_EQ(pType->GetEnumEntry(1)->m_iValue, 1);

    // The object comes from the class name alone, which works only if the class is registered. The
    // test holds a reference to it and gives it back at the end.
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCCollisionCircle_PS");
    ASSERT_NE(pObject, nullptr);
    gCCollisionCircle_PS * const pCircle = static_cast<gCCollisionCircle_PS *>(pObject);
    EXPECT_EQ(pCircle->GetPropertySetType(), eEPropertySetType_CollisionCircle);
    // This is the version of the class, which is separate from the number 40 that heads the
    // component's own data further down.
    EXPECT_EQ(pCircle->GetVersion(), 1);
    EXPECT_FALSE(pCircle->IsReferencedByTemplate());
    EXPECT_TRUE(pCircle->IsEntityListener());
    EXPECT_TRUE(pCircle->GetEnabledAsObstacle());
    EXPECT_EQ(pCircle->GetDefaultRadius(), 200.0f);
    EXPECT_EQ(pCircle->GetCircleCount(), 0u);
    EXPECT_EQ(pCircle->GetOffset().GetCount(), 0);
    EXPECT_EQ(pCircle->GetType().GetValue(), gENavObstacleType_Obstacle);
    // Creating the component builds no record; that takes a call to CreatePSObject.
    EXPECT_EQ(pCircle->GetPSObject(), nullptr);

    // Its own data is the version and the time, nothing of the base's; the
    // whole body reads back.
    bCMemoryStream Data;
    // Ten bytes are expected: 40 in sixteen bits, then a 64-bit time that is still zero. Offsets,
    // radii and zones are not among them; they travel as properties in the full Write below.
    EXPECT_TRUE(pCircle->OnWrite(Data));
    EXPECT_EQ(g_NavContents(Data), CNavBytes().U16(40).U64(0).Get());
    // The lists are filled through the accessors and not through SetOffset, so bringing the circle
    // count in line is left to OnPostRead on the copy.
    pCircle->AccessOffset() = g_NavList<bCVector>({bCVector(10, 0, 0), bCVector(-10, 0, 0)});
    pCircle->AccessRadius() = g_NavList<TSF32>({30, 40});
    pCircle->AccessType()   = gENavObstacleType_Climbable;
    pCircle->AccessZoneEntityProxies().AddNew().SetEntity(g_NavRandomID());
    bCMemoryStream Stream;
    pCircle->Write(Stream);
    // Writing leaves the position at the end, so without the rewind the copy would find nothing to
    // read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    CCircle Copy;
    // Read reports an overwrite method and not a plain boolean, so the result is compared with the
    // enumerator.
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    // Nothing left over shows that the reader takes exactly the bytes the writer produced; a
    // surplus would shift whatever follows the component in a larger stream.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    ASSERT_EQ(Copy.GetOffset().GetCount(), 2);
    EXPECT_EQ(Copy.GetRadius()[1], 40.0f);
    // The test calls OnPostRead itself, and the count is checked only after it.
    Copy.OnPostRead();
    EXPECT_EQ(Copy.GetCircleCount(), 2u) << "the count follows the offsets after a read";
    EXPECT_EQ(Copy.GetType().GetValue(), gENavObstacleType_Climbable);
    ASSERT_EQ(Copy.GetZoneEntityProxies().GetCount(), 1);
    EXPECT_EQ(Copy.GetZoneEntityProxies()[0].GetEntityID(), pCircle->GetZoneEntityProxies()[0].GetEntityID());
    // This comes last because the comparison above still reads the zone identifier through
    // pCircle.
    pCircle->ReleaseReference();
}

// Each row sets up offsets and radii, asks for a count and compares both lists. The count finally
// stored is that of the offsets, which can differ from the number asked for.
TEST(CollisionCircle, TheCircleCountAddsAndRemovesCirclesAndEndsAsTheNumberOfOffsets)
{
    struct Case
    {
        char const *          pcWhat;
        std::vector<bCVector> arrOffsets; // before
        std::vector<TSF32>    arrRadii;
        // This is the argument of SetCircleCount, not the expected count: "three empties" asks for
        // 3 and ends with 0, and "one on three is refused" asks for 1 and ends with 3.
        TSU32                 u32Asked;
        std::vector<bCVector> arrResult;
        std::vector<TSF32>    arrResultRadii;
    };
    // With the default radius of 200, two new circles go to plus and minus 2 * 200 = 400. A second
    // circle added to one goes to twice the sum of the first radius and the default: 2 * (150 +
    // 200) = 700. A missing first radius counts as 0, giving 400, and the first centre's own x of
    // 5 is not added. That row also ends with one radius for two centres, since adding a circle
    // appends one radius and does not fill the gap.
    Case const arrCases[] = {
        {"one on none", {}, {}, 1, {bCVector(0, 0, 0)}, {200}},
        {"two on none", {}, {}, 2, {bCVector(400, 0, 0), bCVector(-400, 0, 0)}, {200, 200}},
        {"two on one", {bCVector(0, 0, 0)}, {150}, 2, {bCVector(0, 0, 0), bCVector(700, 0, 0)}, {150, 200}},
        {"two on one without a radius", {bCVector(5, 0, 0)}, {}, 2, {bCVector(5, 0, 0), bCVector(400, 0, 0)}, {200}},
        {"one on two", {bCVector(1, 0, 0), bCVector(2, 0, 0)}, {10, 20}, 1, {bCVector(1, 0, 0)}, {10}},
        {"one on three is refused",
         {bCVector(1, 0, 0), bCVector(2, 0, 0), bCVector(3, 0, 0)},
         {10, 20, 30},
         1,
         {bCVector(1, 0, 0), bCVector(2, 0, 0), bCVector(3, 0, 0)},
         {10, 20, 30}},
        {"two on three is refused",
         {bCVector(1, 0, 0), bCVector(2, 0, 0), bCVector(3, 0, 0)},
         {10, 20, 30},
         2,
         {bCVector(1, 0, 0), bCVector(2, 0, 0), bCVector(3, 0, 0)},
         {10, 20, 30}},
        {"three empties", {bCVector(1, 0, 0)}, {10}, 3, {}, {}},
        {"none empties", {bCVector(1, 0, 0), bCVector(2, 0, 0)}, {10, 20}, 0, {}, {}},
    };
    for (Case const & Row : arrCases)
    {
        CCircle Circle;
        Circle.AccessOffset()      = g_NavList<bCVector>(Row.arrOffsets);
        Circle.AccessRadius()      = g_NavList<TSF32>(Row.arrRadii);
        // The accessors do not derive the count, so it is set by hand to match the offsets before
        // the call under test.
        Circle.AccessCircleCount() = static_cast<TSU32>(Row.arrOffsets.size());
        Circle.SetCircleCount(Row.u32Asked);
        // The length check must stop the test, because the loop after it indexes the component's
        // list by the expected size.
        ASSERT_EQ(Circle.GetOffset().GetCount(), static_cast<TSI32>(Row.arrResult.size())) << Row.pcWhat;
        for (std::size_t i = 0; i < Row.arrResult.size(); ++i)
            EXPECT_EQ(Circle.GetOffset()[static_cast<TSI32>(i)], Row.arrResult[i]) << Row.pcWhat << " " << i;
        // Radii are compared apart from offsets because the two lists may differ in length, as in
        // the row without a radius.
        ASSERT_EQ(Circle.GetRadius().GetCount(), static_cast<TSI32>(Row.arrResultRadii.size())) << Row.pcWhat;
        for (std::size_t i = 0; i < Row.arrResultRadii.size(); ++i)
            EXPECT_EQ(Circle.GetRadius()[static_cast<TSI32>(i)], Row.arrResultRadii[i]) << Row.pcWhat << " " << i;
        // The expectation is taken from the resulting offsets and not from u32Asked, so the
        // refused rows must put the old count back.
        EXPECT_EQ(Circle.GetCircleCount(), static_cast<TSU32>(Row.arrResult.size())) << Row.pcWhat;
    }

    // One, then two: the second circle lies beyond the first one's rim.
    CCircle Grown;
    Grown.SetCircleCount(1);
    Grown.SetCircleCount(2);
    ASSERT_EQ(Grown.GetOffset().GetCount(), 2);
    // Both radii are 200, so the second centre lies at 2 * (200 + 200) = 800, which leaves 400
    // units between the rims.
    EXPECT_EQ(Grown.GetOffset()[1], bCVector(800, 0, 0));
    // New offsets set the count.
    Grown.SetOffset(g_NavList<bCVector>({bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(2, 0, 0)}));
    // Three circles can come in through SetOffset, although asking SetCircleCount for three
    // empties the lists.
    EXPECT_EQ(Grown.GetCircleCount(), 3u);
}

// Without a visual the box is made from the circles; once the entity carries a mesh, the same call
// must leave the caller's box as it was.
TEST(CollisionCircle, TheBoundaryIsFlatAtTheCentresUnlessTheOwnerHasAVisual)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
    // There are three centres but two radii, and the heights differ, so the box shows both which
    // circles count and how height is treated.
    pCircle->AccessOffset() = g_NavList<bCVector>({bCVector(0, 50, 0), bCVector(300, 80, 0), bCVector(900, 0, 0)});
    pCircle->AccessRadius() = g_NavList<TSF32>({100, 20});
    ASSERT_TRUE(pEntity->AddPropertySet(pCircle));
    // The entity holds its own reference after AddPropertySet, so the test gives up the one from
    // new. pCircle stays usable for as long as the component is attached.
    pCircle->ReleaseReference();
    bCBox Box;
    // In x the first circle gives -100 to 100 and the second 280 to 320, so the box runs from -100
    // to 320. In z the larger radius wins with 100 either way. In y just the centres count, 50 to
    // 80, with no radius added. The third centre at 900 would show at once if it were merged.
    pCircle->GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMin(), bCVector(-100, 50, -100)) << "a centre without a radius adds nothing";
    EXPECT_EQ(Box.GetMax(), bCVector(320, 80, 100));

    eCMesh_PS * const pMesh = new eCMesh_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pMesh));
    pMesh->ReleaseReference();
    bCBox Given;
    // The box is emptied first so that the two merged points alone decide its corners.
    Given.Invalidate();
    Given.Merge(bCVector(-1, -2, -3));
    Given.Merge(bCVector(4, 5, 6));
    // The circles reach from -100 to 320 in x, so a merge would push both corners outward.
    // Unchanged corners show that the circles stay out of it.
    pCircle->GetBoundary(Given, TSFalse);
    EXPECT_EQ(Given.GetMin(), bCVector(-1, -2, -3));
    EXPECT_EQ(Given.GetMax(), bCVector(4, 5, 6));
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

TEST(CollisionCircle, OnlyAnEnabledCircleRegistersAndTheFlagTellsTheAdminAndTheDummyCollector)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // This is a reference to the map's own list, so the counts below follow every change without
    // fetching it again.
    bTValArray<gCCollisionCircle_PS *> const & arrListed = pAdmin->GetNavigationMap().GetCollisionCirclePSList();

    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
    pCircle->Create();
    // The flag is true on a new component, so it has to be cleared before the component is added;
    // otherwise arriving at the entity could already list it.
    pCircle->AccessEnabledAsObstacle() = TSFalse;
    ASSERT_TRUE(pEntity->AddPropertySet(pCircle));
    pCircle->ReleaseReference();
    EXPECT_EQ(arrListed.GetCount(), 0) << "a disabled circle is not listed";

    // Setting the flag on an attached component lists it at once, with no need to add it again.
    pCircle->SetEnabledAsObstacle(TSTrue);
    ASSERT_EQ(arrListed.GetCount(), 1);
    EXPECT_EQ(arrListed[0], pCircle);
    // Repeating the same value must not add a second entry, which a later removal might leave
    // behind.
    pCircle->SetEnabledAsObstacle(TSTrue);
    EXPECT_EQ(arrListed.GetCount(), 1) << "listed once";

    // Off and on again: listed once. A record built meanwhile stays in its
    // zone until the next compilation.
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pCircle->AccessOffset()    = g_NavList<bCVector>({bCVector(0, 0, 0)});
    pCircle->AccessRadius()    = g_NavList<TSF32>({100});
    pCircle->CreatePSObject();
    // The record is put into the zone by hand here; the flag changes below act on the admin's list
    // of components, which is a different list from the zone's list of records.
    ASSERT_EQ(pZone->RegisterCollisionCirclePSObject(pCircle->GetPSObject()), bEResult_Ok);
    pCircle->SetEnabledAsObstacle(TSFalse);
    EXPECT_EQ(arrListed.GetCount(), 0);
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 1) << "the record stays until the next compilation";
    pCircle->SetEnabledAsObstacle(TSTrue);
    EXPECT_EQ(arrListed.GetCount(), 1);
    // The record is taken out by hand while both it and the zone still exist, because switching
    // the flag off did not do so.
    pZone->DeregisterCollisionCirclePSObject(pCircle->GetPSObject());

    // Another component's arrival answers false; the circle's removal
    // deregisters it and deletes its record.
    eSEntityListenerEvent const Other(eSEntityListenerEvent::eEEvent_PropertySetAdded,
                                      static_cast<eCEntityPropertySet *>(pZone));
    // The listener is called directly with an event that names the zone component, so the false
    // answer and the unchanged list depend on the component in the event and not on the kind of
    // event alone.
    EXPECT_FALSE(pCircle->OnListenEntityEvent(Other));
    EXPECT_EQ(arrListed.GetCount(), 1);
    // The zone may go only now, since the event above carries a pointer to it.
    pZone->ReleaseReference();
    // Removal drops the entity's reference. This extra one keeps the component alive so that its
    // record pointer can still be read afterwards.
    pCircle->AddReference();
    ASSERT_TRUE(pEntity->RemovePropertySet(pCircle));
    EXPECT_EQ(arrListed.GetCount(), 0);
    EXPECT_EQ(pCircle->GetPSObject(), nullptr);
    pCircle->ReleaseReference();
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

// A record is a copy taken when CreatePSObject runs. The test moves the owner between builds to
// show that, then goes through each way a record ends while a zone lists it.
TEST(CollisionCircle, TheRecordIsASnapshotInWorldCoordinatesAndLeavesItsZonesBeforeItGoes)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    eCDynamicEntity * const pZoneEntity = new eCDynamicEntity;
    pZoneEntity->Create();
    bCPropertyID const ZoneID = g_NavRandomID();
    // The identifier is set before the circle's proxy refers to it, so the proxy and the record
    // can both name this zone.
    pZoneEntity->SetID(ZoneID);
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    ASSERT_TRUE(pZoneEntity->AddPropertySet(pZone));
    pZone->ReleaseReference();

    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCPropertyID const CircleID = g_NavRandomID();
    pEntity->SetID(CircleID);
    // The axes get length 2, so the matrix scales by 2 and then moves by (1000, 30, 0). That makes
    // scaling and translation visible separately in the record.
    bCMatrix matWorld      = g_NavTranslation(1000, 30, 0);
    matWorld.AccessXAxis() = bCVector(2, 0, 0);
    matWorld.AccessYAxis() = bCVector(0, 2, 0);
    matWorld.AccessZAxis() = bCVector(0, 0, 2);
    // The build brings the entity up to date first: its place is the local
    // matrix (the entity stands at the top).
    pEntity->SetLocalMatrix(matWorld);
    CCircle * const pCircle = new CCircle;
    pCircle->AccessOffset() = g_NavList<bCVector>({bCVector(10, 0, 0), bCVector(-10, 0, 5)});
    pCircle->AccessRadius() = g_NavList<TSF32>({30, 40});
    pCircle->AccessType()   = gENavObstacleType_Climbable;
    pCircle->AccessZoneEntityProxies().AddNew().SetEntity(ZoneID);
    ASSERT_TRUE(pEntity->AddPropertySet(pCircle));
    pCircle->ReleaseReference();

    pCircle->CreatePSObject();
    // This pointer belongs to the component and is good only until the record is rebuilt or
    // deleted, so later steps ask for the record again.
    gCCollisionCircle_PSObj * const pRecord = pCircle->GetPSObject();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->GetEntityID(), CircleID);
    EXPECT_EQ(pRecord->GetWorldPositionY(), 30.0f);
    ASSERT_EQ(pRecord->GetWorldOffset().GetCount(), 2);
    // Offsets are scaled and then moved: 1000 + 2 * 10 = 1020 here. The second gives 1000 - 2 * 10
    // = 980 in x and 2 * 5 = 10 in z.
    EXPECT_EQ(pRecord->GetWorldOffset()[0], bCVector(1020, 30, 0));
    EXPECT_EQ(pRecord->GetWorldOffset()[1], bCVector(980, 30, 10));
    ASSERT_EQ(pRecord->GetRadius().GetCount(), 2);
    EXPECT_EQ(pRecord->GetRadius()[0], 60.0f) << "the owner's scaling";
    EXPECT_EQ(pRecord->GetRadius()[1], 80.0f);
    EXPECT_EQ(pRecord->GetNavObstacleType(), gENavObstacleType_Climbable);
    ASSERT_EQ(pRecord->GetNavZoneEntityIDs().GetCount(), 1);
    EXPECT_EQ(pRecord->GetNavZoneEntityIDs()[0], ZoneID);

    // A moved owner changes nothing until the next build, which first takes
    // the old record out of its zone.
    pEntity->SetLocalMatrix(g_NavTranslation(0, 0, 0));
    EXPECT_EQ(pRecord->GetWorldOffset()[0], bCVector(1020, 30, 0));
    // The old record is listed on purpose, so that the rebuild has something to take out of the
    // zone.
    ASSERT_EQ(pZone->RegisterCollisionCirclePSObject(pRecord), bEResult_Ok);
    pCircle->CreatePSObject();
    // Zero also shows that the rebuild does not list the new record by itself; registering stays a
    // separate step.
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 0);
    // The new matrix has no scaling and no translation, so the world centre equals the local
    // offset.
    EXPECT_EQ(pCircle->GetPSObject()->GetWorldOffset()[0], bCVector(10, 0, 0));

    // An owner placed only through its world matrix (its local matrix left
    // as it was) keeps that place in the record: bringing the entity up to
    // date must not put it back where its local matrix says.
    pEntity->SetWorldMatrix(g_NavTranslation(-500, 12, 700));
    pCircle->CreatePSObject();
    ASSERT_NE(pCircle->GetPSObject(), nullptr);
    EXPECT_EQ(pCircle->GetPSObject()->GetWorldPositionY(), 12.0f);
    // The centre is -500 + 10 = -490 at the owner's height and depth. The radius stays 30, because
    // this matrix does not scale.
    EXPECT_EQ(pCircle->GetPSObject()->GetWorldOffset()[0], bCVector(-490, 12, 700));
    EXPECT_EQ(pCircle->GetPSObject()->GetWorldOffset()[1], bCVector(-510, 12, 705));
    EXPECT_EQ(pCircle->GetPSObject()->GetRadius()[0], 30.0f);

    // Invalidate, Destroy and the removal delete the record; none stays in
    // the zone.
    ASSERT_EQ(pZone->RegisterCollisionCirclePSObject(pCircle->GetPSObject()), bEResult_Ok);
    pCircle->Invalidate();
    EXPECT_EQ(pCircle->GetPSObject(), nullptr);
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 0);
    // A component can build again after Invalidate, and the new record is needed to try the next
    // way out, the removal.
    pCircle->CreatePSObject();
    ASSERT_EQ(pZone->RegisterCollisionCirclePSObject(pCircle->GetPSObject()), bEResult_Ok);
    // The component must outlive its removal here, because it is built and destroyed once more
    // below.
    pCircle->AddReference();
    ASSERT_TRUE(pEntity->RemovePropertySet(pCircle));
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 0);
    // True means that no circle holds the point; the zone walks its list after the record has
    // gone.
    EXPECT_TRUE(pZone->TestPointAgainstCollCircles(bCVector(10, 0, 0), TSFalse, nullptr, TSFalse));
    // The component has no entity at this point, yet it still builds a record that the zone
    // accepts. That leaves Destroy a listed record to take out.
    pCircle->CreatePSObject();
    ASSERT_EQ(pZone->RegisterCollisionCirclePSObject(pCircle->GetPSObject()), bEResult_Ok);
    pCircle->Destroy();
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 0);
    pCircle->ReleaseReference();

    pEntity->Destroy();
    pEntity->ReleaseReference();
    pZoneEntity->Destroy();
    pZoneEntity->ReleaseReference();
}

// Each row feeds one stored version through the retired property and OnRead, in the order a load
// would use, and checks lists, time, zones and flag together.
TEST(CollisionCircle, ReadingOlderDataMigratesByVersion)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    bCPropertyID const ZoneA = g_NavRandomID();
    bCPropertyID const ZoneB = g_NavRandomID();
    struct Case
    {
        TSU16 u16Version;
        bool  bLegacy;  // two old arrays follow the version
        bool  bTime;    // a time follows
        bool  bRetired; // the body carried "ZoneEntityIDs"
        int   iZones;   // the zones expected: 0 none, 2 the retired pair, 1 the stored one kept
        bool  bEnabled; // the flag after the read (stored false)
    };
    // Version 36 carries the old arrays, and a time follows from 38 on. Up to 38 the zones come
    // from the retired list, and without one the stored zone is dropped; from 39 on the stored
    // zones stay, even if a retired list is present. Up to 39 the flag is forced on, and from 40
    // on the stored value holds. Version 41, above the 40 that is written, reads like 40.
    Case const arrCases[] = {
        {36, true, false, true, 2, true},   {37, false, false, true, 2, true}, {38, false, true, true, 2, true},
        {38, false, true, false, 0, true},  {39, false, true, true, 1, true},  {40, false, true, false, 1, false},
        {41, false, true, false, 1, false},
    };
    for (Case const & Row : arrCases)
    {
        CCircle Circle;
        // What an earlier read left is forgotten when this one begins.
        {
            bCMemoryStream Earlier;
            g_NavFill(Earlier, RetiredZoneList({ZoneB}));
            ASSERT_TRUE(Circle.HandleDeprecatedProperty("ZoneEntityIDs", "bTValArray<class bCPropertyID>", Earlier));
            bCMemoryStream Empty;
            // The result is ignored, since an empty stream holds no component. What matters is
            // that starting a read drops the list remembered above; the version 38 row without a
            // retired list would otherwise end with ZoneB.
            Circle.Read(Empty);
        }
        Circle.AccessOffset()            = g_NavList<bCVector>({bCVector(1, 0, 0)});
        Circle.AccessRadius()            = g_NavList<TSF32>({10});
        // The flag is stored as false so that a true after the read can only come from the
        // migration.
        Circle.AccessEnabledAsObstacle() = TSFalse;
        Circle.AccessZoneEntityProxies().RemoveAll();
        Circle.AccessZoneEntityProxies().AddNew().SetEntity(ZoneA);
        if (Row.bRetired)
        {
            bCMemoryStream Value;
            g_NavFill(Value, RetiredZoneList({ZoneB, ZoneA}));
            // The handler keeps the list until OnRead knows the version, so it has to run first.
            // ZoneB stands before ZoneA to make the order visible in the result.
            EXPECT_TRUE(Circle.HandleDeprecatedProperty("ZoneEntityIDs", "bTValArray<class bCPropertyID>", Value));
        }
        CNavBytes Bytes;
        Bytes.U16(Row.u16Version);
        // Each old array is a version byte, a 32-bit count and its elements: two centres, then the
        // radii 70 and 80.
        if (Row.bLegacy)
            Bytes.U8(1).U32(2).Vec(1, 2, 3).Vec(4, 5, 6).U8(1).U32(2).F32(70).F32(80);
        if (Row.bTime)
            Bytes.U64(g_u64NavTestTime);
        bCMemoryStream Stream;
        g_NavFill(Stream, Bytes.Get());
        ASSERT_TRUE(Circle.OnRead(Stream)) << Row.u16Version;
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Row.u16Version;
        // Two and not three: the old arrays replace the offset set above and are not appended to
        // it.
        EXPECT_EQ(Circle.GetOffset().GetCount(), Row.bLegacy ? 2 : 1) << Row.u16Version;
        EXPECT_EQ(Circle.GetRadius()[0], Row.bLegacy ? 70.0f : 10.0f) << Row.u16Version;
        // Versions without a stored time must end with zero.
        EXPECT_EQ(Circle.GetLastModificationTime().GetDateTime(), Row.bTime ? g_u64NavTestTime : 0u) << Row.u16Version;
        bTObjArray<eCEntityProxy> const & arrZones = Circle.GetZoneEntityProxies();
        if (Row.iZones == 2)
        {
            ASSERT_EQ(arrZones.GetCount(), 2) << Row.u16Version;
            EXPECT_EQ(arrZones[0].GetEntityID(), ZoneB);
            EXPECT_EQ(arrZones[1].GetEntityID(), ZoneA);
        }
        else if (Row.iZones == 1)
        {
            ASSERT_EQ(arrZones.GetCount(), 1) << Row.u16Version;
            EXPECT_EQ(arrZones[0].GetEntityID(), ZoneA);
        }
        else
            EXPECT_EQ(arrZones.GetCount(), 0) << Row.u16Version;
        EXPECT_EQ(bool(Circle.GetEnabledAsObstacle()), Row.bEnabled) << Row.u16Version;
    }

    // After a read the count follows the offsets and a zero default radius
    // is mended.
    CCircle Read;
    Read.AccessOffset()        = g_NavList<bCVector>({bCVector(1, 0, 0), bCVector(2, 0, 0)});
    // A count of 7 for two offsets is a deliberate mismatch, so the check shows that OnPostRead
    // derives the count and does not trust the stored one.
    Read.AccessCircleCount()   = 7;
    Read.AccessDefaultRadius() = 0.0f;
    Read.OnPostRead();
    EXPECT_EQ(Read.GetCircleCount(), 2u);
    EXPECT_EQ(Read.GetDefaultRadius(), 200.0f);
    // A default radius other than zero must pass through unchanged; 50 stays 50.
    Read.AccessDefaultRadius() = 50.0f;
    Read.OnPostRead();
    EXPECT_EQ(Read.GetDefaultRadius(), 50.0f);

    CCircle        Other;
    bCMemoryStream Value;
    g_NavFill(Value, RetiredZoneList({ZoneA}));
    // The singular name is not the retired list, so the handler must decline it whatever bytes
    // come with it.
    EXPECT_FALSE(Other.HandleDeprecatedProperty("ZoneEntityID", "bCPropertyID", Value));
}

// Counts in stored data are checked against the bytes that are left. A row passes when the stream
// is marked failed and the lists set beforehand still have one entry.
TEST(CollisionCircle, BadStoredDataFailsTheReadWithoutAllocating)
{
    struct Case
    {
        char const * pcWhat;
        std::string  strBytes;
        bool         bRetiredList; // the bytes are a retired zone list
    };
    // Each count asks for more than is there: nine radii need 36 bytes and 4 follow, three
    // identifiers need 60 and 40 follow. The time has four of its eight bytes, and the last row
    // has two of the four bytes of a count.
    Case const arrCases[] = {
        {"empty", "", false},
        {"four billion offsets", CNavBytes().U16(36).U8(1).U32(0xFFFFFFFFu).Get(), false},
        {"more radii than bytes", CNavBytes().U16(36).U8(1).U32(1).Vec(1, 1, 1).U8(1).U32(9).F32(5).Get(), false},
        {"a time cut short", CNavBytes().U16(40).U32(1).Get(), false},
        {"a zone list longer than its bytes", CNavBytes().U8(1).U32(3).Bytes(std::string(40, '\0')).Get(), true},
        {"a zone list of four billion", CNavBytes().U8(1).U32(0xFFFFFFFFu).Get(), true},
        {"a zone list without its count", CNavBytes().U8(1).U16(2).Get(), true},
    };
    for (Case const & Row : arrCases)
    {
        CCircle Circle;
        Circle.AccessOffset() = g_NavList<bCVector>({bCVector(1, 0, 0)});
        Circle.AccessRadius() = g_NavList<TSF32>({10});
        bCMemoryStream Stream;
        g_NavFill(Stream, Row.strBytes);
        // The two paths report differently. The handler answers true because it knows the name,
        // even when the value is damaged, so the failure shows on the stream alone; OnRead also
        // returns false.
        if (Row.bRetiredList)
            EXPECT_TRUE(Circle.HandleDeprecatedProperty("ZoneEntityIDs", "bTValArray<class bCPropertyID>", Stream))
                << Row.pcWhat;
        else
            EXPECT_FALSE(Circle.OnRead(Stream)) << Row.pcWhat;
        EXPECT_TRUE(Stream.IsFailed()) << Row.pcWhat;
        EXPECT_EQ(Circle.GetOffset().GetCount(), 1) << Row.pcWhat;
        EXPECT_EQ(Circle.GetRadius().GetCount(), 1) << Row.pcWhat;
    }
}

// The collision-shape component: its properties, building and removing
// shapes, its queries, its stream and save block, its reactions to property
// changes and reading, the touching list and the point-shape sweeps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_filesandbox.h"
#include "ts_geometrytesting.h"

// A probe that stands for a rigid body (type 13).
class gCProbeRigidBody_PS : public gCProbe_PS
{
    // The third argument is the type under which an entity files the probe, so an entity given
    // this probe answers as one with a rigid body. The item test depends on that when it attaches
    // the probe next to an item probe.
    TS_DECLARE_PROPERTYSET(gCProbeRigidBody_PS, gCProbe_PS, eEPropertySetType_RigidBody)
};
TS_IMPLEMENT_PROPERTYOBJECT(gCProbeRigidBody_PS, gCProbe_PS)

namespace
{
    // CreateObject returns a base pointer and the caller owns one reference to the new object. A
    // caller must pair this with ReleaseReference, either directly or after AddPropertySet has
    // made an entity the second holder.
    eCCollisionShape_PS * NewComponent()
    {
        return static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    }

    // The new shape starts with one reference that belongs to the test. AddShape takes a second
    // one, so the test still has to release its own or the shape outlives its component.
    eCCollisionShape * NewShape()
    {
        return static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject());
    }

    // A component that is released at the end of the scope.
    struct SComponent
    {
        // The holder owns exactly the one reference that NewComponent gives it. It must not be
        // copied, since two holders of one pointer would release it twice; helpers take the
        // component by reference through operator* instead.
        SComponent() : m_p(NewComponent()) {}
        ~SComponent() { m_p->ReleaseReference(); }
        eCCollisionShape_PS * operator->() const { return m_p; }
        eCCollisionShape_PS & operator*() const { return *m_p; }
        eCCollisionShape_PS * m_p;
    };

    // A sphere shape of the group, added to the component; the component
    // holds the only reference.
    eCCollisionShape * AddSphere(eCCollisionShape_PS & a_Component, eEShapeGroup a_enuGroup, TSF32 a_fRadius = 1.0f)
    {
        // The group and the sphere are set before the shape is added, so nothing that AddShape
        // triggers sees a half-built shape.
        eCCollisionShape * pShape = NewShape();
        pShape->SetShape(bCSphere(bCVector(0.0f), a_fRadius));
        pShape->SetGroup(a_enuGroup);
        // EXPECT is used here because an ASSERT macro returns without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_EQ(a_Component.AddShape(pShape), bEResult_Ok);
        // After this release the pointer returned is borrowed. It stays valid as long as the
        // component lists the shape or someone else holds a reference, so a test must not use it
        // after a removal that drops the last entry.
        pShape->ReleaseReference();
        return pShape;
    }

    // Turns the shape list into plain enum values in list order, so one comparison checks the
    // count, the kinds and the order together.
    std::vector<eECollisionShapeType> Kinds(eCCollisionShape_PS const & a_Component)
    {
        std::vector<eECollisionShapeType> arrKinds;
        // GetValue unwraps the enum property wrapper. Without it the vector would hold wrappers
        // rather than the enumerators the expected lists are made of.
        for (eCCollisionShape * pShape : a_Component.GetShapes())
            arrKinds.push_back(pShape->GetShapeType().GetValue());
        return arrKinds;
    }

    // Returns the component's own block as a byte string. A test can compare two of these to show
    // that reading and writing again loses nothing.
    std::string WriteComponent(eCCollisionShape_PS & a_Component)
    {
        bCMemoryStream Stream;
        EXPECT_TRUE(a_Component.OnWrite(Stream));
        return g_StreamBytes(Stream);
    }

    // The accessor writes a full object record: a header with size frames, followed by the same
    // block that the shape's OnWrite produces. OldRecord depends on that block being the last part
    // of the record.
    std::string ShapeRecord(eCCollisionShape * a_pShape)
    {
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(a_pShape)).Write(Stream);
        return g_StreamBytes(Stream);
    }

    // The bytes are copied as they lie in memory. Expected streams built from U16 and U32
    // therefore match only as long as the stream stores integers in the machine's own byte order.
    std::string U16(TSU16 a_u16)
    {
        return std::string(reinterpret_cast<char const *>(&a_u16), 2);
    }
    std::string U32(TSU32 a_u32)
    {
        return std::string(reinterpret_cast<char const *>(&a_u32), 4);
    }

    // The record of a shape whose block is of an older version: the block
    // ends the record, so its version is patched there, the fields that
    // version lacks are cut, and every size frame that reaches the end of
    // the record is shortened by the bytes cut.
    std::string OldRecord(eCCollisionShape * a_pShape, TSU16 a_u16Version, std::size_t a_uKeep)
    {
        // The block is written a second time on its own just to learn its length. Subtracting that
        // length from the record's gives the place where the block starts, without knowing
        // anything about the header's layout.
        bCMemoryStream Block;
        a_pShape->OnWrite(Block);
        std::string const        strBlock  = g_StreamBytes(Block);
        std::string              strRecord = ShapeRecord(a_pShape);
        std::size_t const        uStart    = strRecord.size() - strBlock.size();
        // The 2 stands for the version word, which stays in place. For a block of 24 bytes and
        // a_uKeep of 16 the cut is 24 - 2 - 16 = 6 bytes. a_uKeep must not exceed the block size
        // less 2, or this unsigned subtraction wraps.
        std::size_t const        uCut      = strBlock.size() - 2 - a_uKeep;
        std::vector<std::size_t> arrFrames;
        // The search covers each byte offset whose four bytes lie wholly before the block, because
        // the header's layout is not assumed here. Offsets inside the block are left out so that
        // shape data cannot be taken for a frame.
        for (std::size_t p = 0; p + 4 <= uStart; ++p)
        {
            TSU32 u32Size = 0;
            // The offset may be unaligned, so the value is copied out instead of being read
            // through a cast pointer.
            std::memcpy(&u32Size, strRecord.data() + p, 4);
            // A size frame is recognised by its value: it counts exactly the bytes from behind
            // itself to the end of the record. In a record of 60 bytes a frame at offset 10 holds
            // 60 - 10 - 4 = 46.
            if (u32Size == strRecord.size() - p - 4)
                arrFrames.push_back(p);
        }
        // With no frame found the record would be shortened while its sizes still claimed the old
        // length, and the reader would then run into the record that follows.
        EXPECT_FALSE(arrFrames.empty());
        strRecord.replace(uStart, 2, U16(a_u16Version));
        // The tail goes after the version is patched and before the frames are corrected. Both
        // replacements swap equal lengths, so the offsets collected above still point at the
        // frames.
        strRecord.erase(uStart + 2 + a_uKeep);
        for (std::size_t p : arrFrames)
        {
            TSU32 u32Size = 0;
            std::memcpy(&u32Size, strRecord.data() + p, 4);
            // Keeps the frame's rule true for the shorter record. In the example with 6 bytes cut,
            // the frame at offset 10 goes from 46 to 40, which is 54 - 10 - 4.
            u32Size -= static_cast<TSU32>(uCut);
            strRecord.replace(p, 4, U32(u32Size));
        }
        return strRecord;
    }

    // Hands back OnRead's own verdict, so broken streams can be tested as well as good ones. A
    // test that needs to know how far the reading went has to keep its own stream.
    TSBool ReadComponent(eCCollisionShape_PS & a_Component, std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        g_FillStream(Stream, a_strBytes);
        return a_Component.OnRead(Stream);
    }
} // namespace

// ---------------------------------------------------------------------------
// Properties and building
// ---------------------------------------------------------------------------

TEST(CollisionShapeComponent, DeclaresItsPropertiesInOrderWithTheirDefaults)
{
    // A fresh component is checked before anything is set, so the first answers are the declared
    // defaults. The processing range is among them, and a later test depends on it when it expects
    // no physic object at cache-in.
    SComponent Component;
    EXPECT_EQ(Component->GetPropertySetType(), eEPropertySetType_CollisionShape);
    // This is the same number that the stream and save-game tests expect in the first two bytes.
    // Raising the version means changing those expected bytes too.
    EXPECT_EQ(Component->GetVersion(), 63);
    EXPECT_EQ(Component->GetGroup(), eECollisionGroup_Static);
    EXPECT_EQ(Component->GetRange(), eEPhysicRangeType_ProcessingRange);
    EXPECT_FALSE(Component->GetIsUnique());
    // Following the template is the opposite of being unique: the answer is true while IsUnique is
    // false and turns false as soon as the flag is set two lines below.
    EXPECT_TRUE(Component->IsReferencedByTemplate());
    Component->SetIsUnique(true);
    EXPECT_FALSE(Component->IsReferencedByTemplate());
    EXPECT_EQ(Component->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);

    bCPropertyObjectTypeBase const & Type       = eCCollisionShape_PS::GetThisType();
    char const * const               arrNames[] = {
                      "Group",    "Range",       "DisableCollision", "DisableResponse", "IgnoredByTraceRay",
                      "IsUnique", "IsClimbable", "HitByProjectile"};
    // This one is an ASSERT because the loop below reads eight property types by index and must
    // not run past a shorter list.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 8);
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyName(), bCString(arrNames[i])) << i;
    // The interface base declares nothing and answers as an empty component.
    EXPECT_EQ(eCCollisionShapeBase_PS::GetThisType().GetPropertyTypeCount(), 0);
    // The base is created through its own CreateObject, so its default answers are reached without
    // the overrides of the real component.
    auto * pBase = static_cast<eCCollisionShapeBase_PS *>(eCCollisionShapeBase_PS::CreateObject());
    EXPECT_EQ(pBase->AddShape(bCString("x._xcom")), bEResult_False);
    EXPECT_EQ(pBase->GetNumShapes(), 0u);
    EXPECT_FALSE(pBase->IsEditorRelevant());
    pBase->ReleaseReference();
}

// The one size vector means something different for each kind. With (4, 6, 8) the box takes all
// three as half sizes, the capsule takes y = 6 as height and x = 4 as radius, and the sphere takes
// x = 4 as radius.
TEST(CollisionShapeComponent, AddShapeBuildsEachKindFromCentreAndSize)
{
    SComponent     Component;
    bCVector const vecCenter(1, 2, 3);
    bCVector const vecSize(4, 6, 8);
    EXPECT_EQ(Component->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, vecCenter, vecSize), bEResult_Ok);
    EXPECT_EQ(Component->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Movement, vecCenter, vecSize),
              bEResult_Ok);
    EXPECT_EQ(Component->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, vecCenter, vecSize), bEResult_Ok);
    // Both mesh kinds can be built this way, but they get no resource: the hull's name is checked
    // to be empty further down. SetShape with a name has to supply the mesh later.
    EXPECT_EQ(Component->AddShape(eECollisionShapeType_ConvexHull, eEShapeGroup_Static, vecCenter, vecSize),
              bEResult_Ok);
    EXPECT_EQ(Component->AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, vecCenter, vecSize), bEResult_Ok);
    // A point has no size, so its position comes from the centre and the size is ignored.
    EXPECT_EQ(Component->AddShape(eECollisionShapeType_Point, eEShapeGroup_MeleeWeapon, vecCenter, vecSize),
              bEResult_Ok);
    // A plane cannot be built this way: nothing is added.
    EXPECT_EQ(Component->AddShape(eECollisionShapeType_Plane, eEShapeGroup_Static, vecCenter, vecSize), bEResult_False);
    // The kinds are compared before any shape is fetched by index. If the plane had left an entry,
    // or a kind had failed, the test stops here instead of using a null shape.
    ASSERT_EQ(Kinds(*Component),
              (std::vector<eECollisionShapeType>{eECollisionShapeType_Box, eECollisionShapeType_Capsule,
                                                 eECollisionShapeType_Sphere, eECollisionShapeType_ConvexHull,
                                                 eECollisionShapeType_TriMesh, eECollisionShapeType_Point}));
    eCCollisionShape * pBox = Component->GetShapeAtIndex(0);
    // GetExtent gives half sizes, so the box built from (4, 6, 8) is 8 by 12 by 16 units across.
    EXPECT_EQ(pBox->GetBox().GetExtent(), vecSize);
    EXPECT_EQ(pBox->GetCenter(), vecCenter);
    EXPECT_EQ(pBox->GetGroup(), eEShapeGroup_Dynamic);
    eCCollisionShape * pCapsule = Component->GetShapeAtIndex(1);
    EXPECT_EQ(pCapsule->GetCapsule().GetHeight(), 6.0f);
    EXPECT_EQ(pCapsule->GetCapsule().GetRadius(), 4.0f);
    EXPECT_EQ(pCapsule->GetCenter(), vecCenter);
    EXPECT_EQ(Component->GetShapeAtIndex(2)->GetSphere().GetRadius(), 4.0f);
    EXPECT_EQ(Component->GetShapeAtIndex(2)->GetCenter(), vecCenter);
    EXPECT_EQ(Component->GetShapeAtIndex(3)->GetMeshResourceName(), bCString());
    EXPECT_EQ(Component->GetShapeAtIndex(5)->GetPoint(), vecCenter);
    EXPECT_EQ(Component->GetShapeAtIndex(5)->GetGroup(), eEShapeGroup_MeleeWeapon);
    // Indexes outside the list (compared unsigned) give none.
    EXPECT_EQ(Component->GetShapeAtIndex(-1), nullptr);
    // Six shapes were added, which makes 5 the last valid index and 6 the first one past the end.
    EXPECT_EQ(Component->GetShapeAtIndex(6), nullptr);

    // The three queries depend on what is in the list at the moment, so the removals below change
    // their answers without any further call.
    EXPECT_TRUE(Component->HasTriangleMesh());
    EXPECT_TRUE(Component->HasConvexMesh());
    EXPECT_TRUE(Component->HasScalableMesh());
    EXPECT_TRUE(Component->HasGroup(eEShapeGroup_Movement));
    EXPECT_FALSE(Component->HasGroup(eEShapeGroup_Door));
    Component->RemoveShapes(eECollisionShapeType_TriMesh);
    EXPECT_FALSE(Component->HasTriangleMesh());
    // The triangle mesh has just gone and the convex hull alone keeps this true. It turns false
    // after the hull is removed as well, though a box, a capsule, a sphere and a point are still
    // listed.
    EXPECT_TRUE(Component->HasScalableMesh());
    Component->RemoveShapes(eECollisionShapeType_ConvexHull);
    EXPECT_FALSE(Component->HasScalableMesh());
}

// AddDynamicShape takes no centre or size: it builds a primitive from the fixed value 10 at the
// origin and stores the group, adapt mode and scale it is given.
TEST(CollisionShapeComponent, DynamicShapesAreTenUnitPrimitivesThatAdapt)
{
    SComponent Component;
    struct
    {
        eECollisionShapeType m_enuType;
        bEResult             m_enuResult;
    } const arrCases[] = {
        {eECollisionShapeType_Box, bEResult_Ok},           {eECollisionShapeType_Capsule, bEResult_Ok},
        {eECollisionShapeType_Sphere, bEResult_Ok},        {eECollisionShapeType_None, bEResult_Ok},
        {eECollisionShapeType_TriMesh, bEResult_False},    {eECollisionShapeType_Plane, bEResult_False},
        {eECollisionShapeType_ConvexHull, bEResult_False}, {eECollisionShapeType_Point, bEResult_False},
    };
    // All eight kinds go to the same component, so the refused ones also have to leave the list
    // alone. Four are accepted, and the index checks below count on the order of those four.
    for (auto const & Case : arrCases)
        EXPECT_EQ(Component->AddDynamicShape(Case.m_enuType, eEShapeGroup_Camera, eEShapeAABBAdapt_LocalTree, 0.5f),
                  Case.m_enuResult)
            << Case.m_enuType;
    ASSERT_EQ(Component->GetNumShapes(), 4u);
    // The width is the full size while 10 is the half size, hence 20. The capsule uses 10 for both
    // its height and its radius.
    EXPECT_EQ(Component->GetShapeAtIndex(0)->GetWidth(), 20.0f);
    EXPECT_EQ(Component->GetShapeAtIndex(0)->GetCenter(), bCVector(0.0f));
    EXPECT_EQ(Component->GetShapeAtIndex(1)->GetCapsule().GetHeight(), 10.0f);
    EXPECT_EQ(Component->GetShapeAtIndex(1)->GetCapsule().GetRadius(), 10.0f);
    EXPECT_EQ(Component->GetShapeAtIndex(2)->GetSphere().GetRadius(), 10.0f);
    // The kind None is accepted here and leaves an entry that has no geometry. RemoveShapes treats
    // the same value differently and does nothing with it.
    EXPECT_EQ(Component->GetShapeAtIndex(3)->GetShapeType(), eECollisionShapeType_None);
    for (eCCollisionShape * pShape : Component->GetShapes())
    {
        EXPECT_EQ(pShape->GetGroup(), eEShapeGroup_Camera);
        EXPECT_EQ(pShape->GetShapeAABBAdaptMode(), eEShapeAABBAdapt_LocalTree);
        EXPECT_EQ(pShape->GetAdaptScale(), 0.5f);
        // Built by the component, not taken from outside: no source.
        EXPECT_EQ(pShape->GetSourceShapePS(), nullptr);
    }
}

// Follows the reference count through both ways of putting a shape into a component, and shows
// which of them gives up the shapes already there.
TEST(CollisionShapeComponent, AddingAShapeTakesAReferenceAndANullShapeFails)
{
    SComponent         Component;
    eCCollisionShape * pShape = NewShape();
    EXPECT_EQ(Component->AddShape(pShape), bEResult_Ok);
    // One reference is the test's and the other the list's.
    EXPECT_EQ(pShape->GetReferenceCount(), 2u);
    // Taking a shape from outside also links it back to the component. Shapes that the component
    // builds itself through AddDynamicShape carry no such link.
    EXPECT_EQ(pShape->GetSourceShapePS(), Component.m_p);
    // The cast selects the overload that takes a shape pointer, since a bare nullptr does not say
    // which AddShape is meant.
    EXPECT_EQ(Component->AddShape(static_cast<eCCollisionShape *>(nullptr)), bEResult_False);
    EXPECT_EQ(Component->GetNumShapes(), 1u);
    // SetShape replaces the list.
    eCCollisionShape * pOther = NewShape();
    EXPECT_EQ(Component->SetShape(pOther), bEResult_Ok);
    EXPECT_EQ(Component->GetNumShapes(), 1u);
    EXPECT_EQ(Component->GetShapeAtIndex(0), pOther);
    // Replacing the list gave back the component's reference to the first shape. The test's own
    // reference is the one left, which is why the shape can still be asked here.
    EXPECT_EQ(pShape->GetReferenceCount(), 1u);
    pShape->ReleaseReference();
    pOther->ReleaseReference();
}

TEST(CollisionShapeComponent, RemovalByGroupKindShapeAndIndex)
{
    // A case holds a plain function pointer, which lambdas without captures convert to. They
    // cannot capture the shape to remove, so it is passed to them as the second argument.
    struct SCase
    {
        char const * m_pcName;
        void (*m_pfnRemove)(eCCollisionShape_PS &, eCCollisionShape *);
        std::vector<eEShapeGroup> m_arrLeft;
    };
    // The list: Static, Dynamic, Static (the same shape as the first), Movement.
    SCase const arrCases[] = {
        {"group Static",
         [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShapes(eEShapeGroup_Static); },
         {eEShapeGroup_Dynamic, eEShapeGroup_Movement}},
        {"group 0 does nothing",
         [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShapes(eEShapeGroup_Undefined); },
         {eEShapeGroup_Static, eEShapeGroup_Dynamic, eEShapeGroup_Static, eEShapeGroup_Movement}},
        {"kind None does nothing",
         [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShapes(eECollisionShapeType_None); },
         {eEShapeGroup_Static, eEShapeGroup_Dynamic, eEShapeGroup_Static, eEShapeGroup_Movement}},
        {"kind Sphere",
         [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShapes(eECollisionShapeType_Sphere); },
         {}},
        {"every entry of one shape",
         [](eCCollisionShape_PS & c, eCCollisionShape * s) { c.RemoveShape(s); },
         {eEShapeGroup_Dynamic, eEShapeGroup_Movement}},
        {"a null shape",
         [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShape(nullptr); },
         {eEShapeGroup_Static, eEShapeGroup_Dynamic, eEShapeGroup_Static, eEShapeGroup_Movement}},
        {"index 1",
         [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShapeAt(1); },
         {eEShapeGroup_Static, eEShapeGroup_Static, eEShapeGroup_Movement}},
        {"index -1 and 4",
         [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShapeAt(-1), c.RemoveShapeAt(4); },
         {eEShapeGroup_Static, eEShapeGroup_Dynamic, eEShapeGroup_Static, eEShapeGroup_Movement}},
        {"all", [](eCCollisionShape_PS & c, eCCollisionShape *) { c.RemoveShapes(); }, {}},
    };
    // A new component is built for each case, so what one removal leaves behind cannot affect the
    // next one.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        SComponent         Component;
        eCCollisionShape * pFirst = AddSphere(*Component, eEShapeGroup_Static);
        AddSphere(*Component, eEShapeGroup_Dynamic);
        // The same object is added a second time and makes a second entry rather than being
        // refused. The list is then four entries long with three different shapes in it.
        EXPECT_EQ(Component->AddShape(pFirst), bEResult_Ok);
        AddSphere(*Component, eEShapeGroup_Movement);
        // After this call pFirst may be gone, because several cases remove both of its entries and
        // the component held the only references. The check below reads just the shapes still in
        // the list.
        Case.m_pfnRemove(*Component, pFirst);
        // Groups are collected instead of pointers, so the result can be compared with the table
        // although the shapes are created anew in each round.
        std::vector<eEShapeGroup> arrLeft;
        for (eCCollisionShape * pShape : Component->GetShapes())
            arrLeft.push_back(pShape->GetGroup());
        EXPECT_EQ(arrLeft, Case.m_arrLeft);
    }
}

// The component has no entity here, so these calls can be seen only in the engine's shapes. What
// happens on the SDK side is tested separately with bound shapes.
TEST(CollisionShapeComponent, ShapeGroupChangesReachOnlyThatGroup)
{
    SComponent Component;
    // An empty list takes no change.
    Component->SetShapeGroup(eEShapeGroup_Static, eEShapeGroup_Door);
    EXPECT_EQ(Component->GetNumShapes(), 0u);
    eCCollisionShape * pA = AddSphere(*Component, eEShapeGroup_Static);
    eCCollisionShape * pB = AddSphere(*Component, eEShapeGroup_Dynamic);
    Component->SetShapeGroup(eEShapeGroup_Static, eEShapeGroup_Door);
    EXPECT_EQ(pA->GetGroup(), eEShapeGroup_Door);
    EXPECT_EQ(pB->GetGroup(), eEShapeGroup_Dynamic);
    // The second argument says whether to enable, while the shape stores whether collision is
    // disabled, so false sets the flag and true clears it again.
    Component->EnableShapeGroupCollision(eEShapeGroup_Dynamic, false, 7);
    EXPECT_FALSE(pA->GetDisableCollision());
    EXPECT_TRUE(pB->GetDisableCollision());
    Component->EnableShapeGroupCollision(eEShapeGroup_Dynamic, true, 0);
    EXPECT_FALSE(pB->GetDisableCollision());
}

// ---------------------------------------------------------------------------
// Stream, save game, copy
// ---------------------------------------------------------------------------

TEST(CollisionShapeComponent, StreamKeepsTheShapesInOrderButNotLazyOnes)
{
    // The lazy sphere sits between two ordinary shapes. If it were written after all, or left a
    // gap, the count, the kinds or the indexes of the shapes behind it would come out wrong.
    SComponent Component;
    Component->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(1, 2, 3), bCVector(4, 5, 6));
    AddSphere(*Component, eEShapeGroup_Static, 7.0f)->SetIsLazyGenerated(true);
    // For a capsule the size is radius, height and an unused part, so (2, 9, 0) gives radius 2 and
    // the height of 9 that is checked after reading.
    Component->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Movement, bCVector(0.0f), bCVector(2, 9, 0));
    std::string const strBytes = WriteComponent(*Component);
    // Version and the count of the shapes written.
    EXPECT_EQ(strBytes.substr(0, 6), U16(63) + U32(2));

    SComponent Read;
    // An ASSERT, since the checks below index into the list that this read has to fill.
    ASSERT_TRUE(ReadComponent(*Read, strBytes));
    ASSERT_EQ(Kinds(*Read),
              (std::vector<eECollisionShapeType>{eECollisionShapeType_Box, eECollisionShapeType_Capsule}));
    EXPECT_EQ(Read->GetShapeAtIndex(0)->GetBox().GetExtent(), bCVector(4, 5, 6));
    EXPECT_EQ(Read->GetShapeAtIndex(0)->GetCenter(), bCVector(1, 2, 3));
    EXPECT_EQ(Read->GetShapeAtIndex(1)->GetCapsule().GetHeight(), 9.0f);
    for (eCCollisionShape * pShape : Read->GetShapes())
    {
        // The source link points at the component that read the shapes, not at the one that wrote
        // them.
        EXPECT_EQ(pShape->GetSourceShapePS(), Read.m_p);
        EXPECT_FALSE(pShape->GetIsCachedIn());
    }
    // Writing the copy again must give the same bytes. That also covers fields which no single
    // check above looks at.
    EXPECT_EQ(WriteComponent(*Read), strBytes);
}

TEST(CollisionShapeComponent, ReadingDropsOutdatedLazyAndWeaponTriggerShapes)
{
    // Five shapes are prepared that differ in one respect each: a plain one, a lazy one, one in
    // the weapon-trigger group, and two whose records are turned into an older version further
    // down.
    eCCollisionShape * pKept    = NewShape();
    eCCollisionShape * pLazy    = NewShape();
    eCCollisionShape * pTrigger = NewShape();
    eCCollisionShape * pOld     = NewShape();
    eCCollisionShape * pOldMesh = NewShape();
    pKept->SetShape(bCSphere(bCVector(0.0f), 1.0f));
    pLazy->SetShape(bCSphere(bCVector(0.0f), 2.0f));
    pLazy->SetIsLazyGenerated(true);
    pTrigger->SetShape(bCSphere(bCVector(0.0f), 3.0f));
    pTrigger->SetGroup(eEShapeGroup_WeaponTrigger);
    pOld->SetShape(bCSphere(bCVector(0.0f), 4.0f));
    // The last argument picks the mesh kind: TSFalse gives a triangle mesh, while TSTrue gives a
    // convex hull in the other tests.
    pOldMesh->SetShape(bCString("rock_COL._xcom"), 0, TSFalse);

    // The count of 6 covers the dropped records too, because it counts what the stream holds. The
    // plain shape is written first and last, so the last one is found only if each dropped record
    // was consumed to its end. The name rock_COL._xcom has 14 characters, and another name would
    // need another length in the 2 + 14.
    std::string const strBytes = U16(63) + U32(6) + ShapeRecord(pKept) + ShapeRecord(pLazy) + ShapeRecord(pTrigger) +
                                 OldRecord(pOld, 29, 16) + OldRecord(pOldMesh, 29, 2 + 14) + ShapeRecord(pKept);
    SComponent Component;
    ASSERT_TRUE(ReadComponent(*Component, strBytes));
    // A mesh of an old block stays; a primitive of one below 30 does not.
    ASSERT_EQ(Kinds(*Component),
              (std::vector<eECollisionShapeType>{eECollisionShapeType_Sphere, eECollisionShapeType_TriMesh,
                                                 eECollisionShapeType_Sphere}));
    EXPECT_EQ(Component->GetShapeAtIndex(0)->GetSphere().GetRadius(), 1.0f);
    // The mesh keeps the version its own record was written with, although the component's stream
    // has version 63.
    EXPECT_EQ(Component->GetShapeAtIndex(1)->GetFileVersion(), 29);
    EXPECT_EQ(Component->GetShapeAtIndex(1)->GetMeshResourceName(), bCString("rock_COL._xcom"));
    EXPECT_EQ(Component->GetShapeAtIndex(2)->GetSphere().GetRadius(), 1.0f);
    // The component was built from bytes and made its own shapes, so these five still have just
    // the test's reference.
    for (eCCollisionShape * p : {pKept, pLazy, pTrigger, pOld, pOldMesh})
        p->ReleaseReference();
}

TEST(CollisionShapeComponent, OlderStreamsCarryADiscardedListAndFlag)
{
    // A single shape serves as the list's content and as the content of the dropped list, which
    // makes it easy to see that the second one does not end up in the component.
    eCCollisionShape * pShape = NewShape();
    pShape->SetShape(bCSphere(bCVector(0.0f), 5.0f));
    std::string const strShape = ShapeRecord(pShape);
    struct
    {
        TSU16       m_u16Version;
        std::string m_strTail;
        TSBool      m_bRead;
    } const arrCases[] = {
        // Version 40: the list alone; anything after it is not read.
        {40, "", TSTrue},
        // 41 to 61: a list of objects that is read and dropped.
        {50, U32(1) + strShape, TSTrue},
        // 62: that list and one flag.
        {62, U32(0) + std::string(1, '\1'), TSTrue},
        {62, U32(1) + strShape + std::string(1, '\0'), TSTrue},
        // A dropped list longer than the bytes left fails at once.
        {50, U32(0x7FFFFFFF), TSFalse},
        // A dropped list that ends early fails.
        {50, U32(2) + strShape, TSFalse},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u16Version);
        // Each stream is the version, a count of 1, the shape, and then the tail from the table.
        // The version 62 case with an empty list thus ends in four zero bytes and one flag byte.
        std::string const strBytes = U16(Case.m_u16Version) + U32(1) + strShape + Case.m_strTail;
        // The stream is kept in the test instead of going through ReadComponent, because the
        // number of bytes left over is checked at the end.
        bCMemoryStream    Stream;
        g_FillStream(Stream, strBytes);
        SComponent Component;
        EXPECT_EQ(Component->OnRead(Stream), Case.m_bRead);
        // A failed read promises nothing about what the component holds, so the failing cases stop
        // at the result.
        if (!Case.m_bRead)
            continue;
        ASSERT_EQ(Component->GetNumShapes(), 1u);
        EXPECT_EQ(Component->GetShapeAtIndex(0)->GetSphere().GetRadius(), 5.0f);
        // Nothing may be left unread. For versions 50 and 62 this shows that the dropped list, and
        // the flag of version 62, were consumed and not just ignored.
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
    }
    pShape->ReleaseReference();
}

TEST(CollisionShapeComponent, BrokenStreamsFailOrSkipWithoutCrashing)
{
    // Another class's object in the list is skipped through its frame.
    SComponent  Other;
    // A whole component is written as a record of its own. It is well formed and has a valid size,
    // but its class is not the one that a shape list holds.
    std::string strForeign;
    {
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(Other.m_p)).Write(Stream);
        strForeign = g_StreamBytes(Stream);
    }
    eCCollisionShape * pShape = NewShape();
    pShape->SetShape(bCVector(1, 2, 3));
    std::string const strShape = ShapeRecord(pShape);
    pShape->ReleaseReference();
    {
        SComponent Component;
        // The count is 2 and one shape comes out. The point behind the foreign record is read
        // correctly only if the reader jumps by the size in that record's frame.
        ASSERT_TRUE(ReadComponent(*Component, U16(63) + U32(2) + strForeign + strShape));
        ASSERT_EQ(Component->GetNumShapes(), 1u);
        EXPECT_EQ(Component->GetShapeAtIndex(0)->GetPoint(), bCVector(1, 2, 3));
    }
    std::string const arrBroken[] = {
        "",                                       // nothing at all
        U16(63),                                  // no count
        U16(63) + U32(0x40000000),                // a count the bytes cannot hold
        U16(63) + U32(2) + strShape,              // a shape missing
        U16(63) + U32(1) + strShape.substr(0, 9), // a shape cut short
    };
    for (std::string const & strBytes : arrBroken)
    {
        SComponent Component;
        // The byte count is printed on failure to tell the cases apart: the first three streams
        // are 0, 2 and 6 bytes long.
        EXPECT_FALSE(ReadComponent(*Component, strBytes)) << strBytes.size();
    }
}

// The save game holds far less than the stream: the version, the group and three flags, with no
// shapes. A component that reads it keeps the shapes it already has.
TEST(CollisionShapeComponent, SaveGameKeepsGroupAndFlagsAndRefusesAnUnknownGroup)
{
    SComponent Component;
    Component->SetGroup(eECollisionGroup_Mover);
    Component->SetDisableCollision(true);
    Component->SetIgnoredByTraceRay(true);
    bCMemoryStream Stream;
    EXPECT_EQ(Component->WriteSaveGame(Stream), bEResult_Ok);
    std::string const strBytes = g_StreamBytes(Stream);
    // The three bytes are DisableCollision, DisableResponse and IgnoredByTraceRay in that order,
    // so 1, 0, 1 matches what was set above. The length 3 must be given because the literal
    // contains a zero byte, at which the string would otherwise end.
    EXPECT_EQ(strBytes, U16(63) + U16(17) + std::string("\1\0\1", 3));

    SComponent     Read;
    bCMemoryStream Saved;
    g_FillStream(Saved, strBytes);
    ASSERT_EQ(Read->ReadSaveGame(Saved), bEResult_Ok);
    EXPECT_EQ(Read->GetGroup(), eECollisionGroup_Mover);
    EXPECT_TRUE(Read->GetDisableCollision());
    EXPECT_FALSE(Read->GetDisableResponse());
    EXPECT_TRUE(Read->GetIgnoredByTraceRay());

    // Group 0 and 20 are not offered: the current group stays.
    for (TSU16 u16Group : {TSU16(0), TSU16(20), TSU16(0xFFFF)})
    {
        // The flags in these blocks are the reverse of those read before. That separates the two
        // outcomes: the group is refused while the flags behind it are still taken.
        bCMemoryStream Bad;
        g_FillStream(Bad, U16(63) + U16(u16Group) + std::string("\0\1\0", 3));
        // An unknown group is no read error. The call succeeds and the group from the good block
        // above stays in force.
        ASSERT_EQ(Read->ReadSaveGame(Bad), bEResult_Ok);
        EXPECT_EQ(Read->GetGroup(), eECollisionGroup_Mover) << u16Group;
        EXPECT_TRUE(Read->GetDisableResponse());
    }
    // A block cut short fails.
    bCMemoryStream Short;
    // The block ends after the group, before the first flag byte.
    g_FillStream(Short, U16(63) + U16(3));
    EXPECT_EQ(Read->ReadSaveGame(Short), bEResult_False);
}

TEST(CollisionShapeComponent, CopyClonesTheShapesForTheNewComponent)
{
    // Copying goes through the copy constructor and then through OnCopyFrom directly, since the
    // two differ in what the target already holds.
    SComponent Source;
    Source->SetGroup(eECollisionGroup_Tree);
    Source->SetHitByProjectile(true);
    eCCollisionShape * pSphere = AddSphere(*Source, eEShapeGroup_Tree_Trunk, 3.0f);
    Source->AddPointShape(eEShapeGroup_Static, bCVector(4, 5, 6));

    // This copy is a local object that ends with the scope, so it is neither put in an SComponent
    // nor released.
    eCCollisionShape_PS Copy(*Source);
    EXPECT_EQ(Copy.GetGroup(), eECollisionGroup_Tree);
    EXPECT_TRUE(Copy.GetHitByProjectile());
    ASSERT_EQ(Copy.GetNumShapes(), 2u);
    eCCollisionShape * pCopied = Copy.GetShapeAtIndex(0);
    // The shapes are cloned and not shared. With a shared shape the source link checked below
    // could point at just one of the two components.
    EXPECT_NE(pCopied, pSphere);
    EXPECT_EQ(pCopied->GetSphere().GetRadius(), 3.0f);
    EXPECT_EQ(pCopied->GetGroup(), eEShapeGroup_Tree_Trunk);
    EXPECT_EQ(pCopied->GetSourceShapePS(), &Copy);
    EXPECT_EQ(Copy.GetShapeAtIndex(1)->GetPoint(), bCVector(4, 5, 6));
    // The copy is its own: changing it leaves the source alone.
    pCopied->SetSphere(bCSphere(bCVector(0.0f), 9.0f));
    EXPECT_EQ(pSphere->GetSphere().GetRadius(), 3.0f);
    // Copying again appends.
    Copy.OnCopyFrom(*Source);
    // The two shapes from construction stay and two more clones are added, which gives 4. A caller
    // that wants a plain replacement has to remove the old shapes first.
    EXPECT_EQ(Copy.GetNumShapes(), 4u);
}

// ---------------------------------------------------------------------------
// On an entity
// ---------------------------------------------------------------------------

namespace
{
    // Passes the SDK's requests straight to the C runtime. The fixture keeps it as a member so
    // that it stays alive as long as the SDK, which holds a pointer to it.
    class SAllocator : public NxUserAllocator
    {
    public:
        // The file name and line that the debug variant supplies are not used, so both variants
        // give memory that the same free can take back.
        void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
        void * malloc(size_t size) override { return std::malloc(size); }
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override { std::free(p); }
    };
} // namespace

// Puts a recording physics scene and a separate SDK with a scene under each test. Components work
// with entities made by the base fixture, while Bind and NewSDKShape supply SDK shapes where a
// test needs them. Much of the state is shared by the process, such as the gizmo table, the SDK
// access and the physics scene, so SetUp and TearDown have to set it and put it back.
class CollisionShapeEntityTest : public DynamicTest
{
protected:
    void SetUp() override
    {
        DynamicTest::SetUp();
        // The collision shape's type is not in the default table: an editor
        // host enables it.
        eCGizmoBase::EnableGizmoForPropertySet(eEPropertySetType_CollisionShape, TSTrue);
        // The scene is one shared object that outlives the tests, so anything a test stores in it,
        // such as hit entities or frozen-state exceptions, has to be taken out again.
        m_pScene = &g_PhysicsScene();
        m_pScene->Create();
        m_pScene->AccessIsPhysicsEnabled() = TSTrue;
        // The reset comes before the SDK is created, so what an earlier test left in the SDK's
        // counters and settings does not carry over. The synchronous mode has to follow it, or the
        // reset could undo it.
        PhysXTest_Reset();
        PhysXTest_RunSynchronously(true);
        m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
        // A fatal failure ends SetUp but TearDown still runs, which is why the pointers there are
        // tested before use.
        ASSERT_NE(m_pSDK, nullptr);
        m_pSDKScene = m_pSDK->createScene(NxSceneDesc());
        ASSERT_NE(m_pSDKScene, nullptr);
        // The SDK stands for the physics scene's.
        ms_pSDK = m_pSDK;
        // The accessor is a lambda without captures and cannot reach the fixture's members. It
        // reads the static pointer, so that pointer has to be set before anything asks for the
        // SDK.
        eCCollisionMeshResource2::SetSDKAccess([]() { return ms_pSDK; });
    }
    void TearDown() override
    {
        // Restores the default table, since SetUp switched on a type that is off by default and
        // the table is shared with other tests.
        eCGizmoBase::InitializeGizmoForPropertySet();
        // The access is withdrawn before the SDK is released, so no engine code can fetch a
        // pointer to an SDK that is gone.
        eCCollisionMeshResource2::SetSDKAccess(nullptr);
        ms_pSDK = nullptr;
        // The scene belongs to the SDK and is released through it, so it goes first.
        if (m_pSDK && m_pSDKScene)
            m_pSDK->releaseScene(*m_pSDKScene);
        if (m_pSDK)
            m_pSDK->release();
        PhysXTest_Reset();
        DynamicTest::TearDown();
    }

    // Binds the shape to a new SDK sphere whose actor names the entity, as
    // the physic object binds the shapes it builds.
    void Bind(eCCollisionShape & a_Shape, eCEntity & a_Entity)
    {
        // The descriptions are read during createActor and may be locals. Without a body
        // description the actor is static.
        NxSphereShapeDesc Sphere;
        Sphere.radius = 1.0f;
        NxActorDesc Actor;
        Actor.pushShape(&Sphere);
        NxActor * pActor = m_pSDKScene->createActor(Actor);
        // In a helper an ASSERT leaves just the helper. The test itself goes on, so a test that
        // depends on the binding should check the shape afterwards.
        ASSERT_NE(pActor, nullptr);
        // The links from the SDK to the engine are filled in before SetProprietaryShape, so code
        // that runs during the binding can already get from the SDK shape to the entity.
        pActor->userData = &a_Entity;
        NxShape * pShape = pActor->getShapes()[0];
        pShape->userData = &a_Shape;
        a_Shape.SetProprietaryShape(pShape);
    }

    // A dynamic entity with a collision-shape component; the test releases
    // the entity.
    eCDynamicEntity * NewShapedEntity(eCCollisionShape_PS *& a_pComponent)
    {
        // The component comes back through the reference parameter as a borrowed pointer: after
        // the release below the entity holds it, and it ends with the entity.
        eCDynamicEntity * pEntity = NewEntity();
        a_pComponent              = NewComponent();
        EXPECT_TRUE(pEntity->AddPropertySet(a_pComponent));
        a_pComponent->ReleaseReference();
        return pEntity;
    }

    // A new SDK shape of the description on an actor of the entity
    // (dynamic when a_bDynamic).
    NxShape * NewSDKShape(NxShapeDesc & a_Shape, eCEntity & a_Entity, TSBool a_bDynamic)
    {
        // The body is declared outside the condition because the actor description stores a
        // pointer to it, and that pointer has to be valid until createActor returns.
        NxBodyDesc  Body;
        NxActorDesc Actor;
        Actor.pushShape(&a_Shape);
        if (a_bDynamic)
        {
            Actor.body    = &Body;
            // A body description needs a mass or a density to be valid. With a density the SDK
            // works the mass out from the shape.
            Actor.density = 1.0f;
        }
        NxActor * pActor = m_pSDKScene->createActor(Actor);
        // EXPECT reports the failure and the test below it returns null, because this function has
        // to return a value. Callers check the result before using it.
        EXPECT_NE(pActor, nullptr);
        if (!pActor)
            return nullptr;
        pActor->userData = &a_Entity;
        return pActor->getShapes()[0];
    }
    // Gives the number of skeletons that exist now. Tests compare it with a value taken just
    // before the step, so skeletons left from earlier steps do not matter.
    static NxU32 LiveSkeletons()
    {
        PhysXTestCounters Counters{};
        PhysXTest_GetCounters(&Counters);
        return Counters.ccdSkeletons;
    }

    // Static because the access lambda has to read it. It is shared by the tests of this fixture,
    // so TearDown sets it back to null.
    static inline NxPhysicsSDK * ms_pSDK  = nullptr;
    eCRecordingPhysicsScene *    m_pScene = nullptr;
    SAllocator                   m_Allocator;
    NxPhysicsSDK *               m_pSDK      = nullptr;
    NxScene *                    m_pSDKScene = nullptr;
};

// Each case goes through three steps: the range arrives as if read from a stream, is set as a user
// would, and goes back to the processing range. The existence of the physic object is checked
// after each.
TEST_F(CollisionShapeEntityTest, RangeChangesCreateThePhysicObjectButNeverDestroyIt)
{
    struct
    {
        char const *      m_pcName;
        eEPhysicRangeType m_enuRange;
        TSBool            m_bCachedIn;
        TSBool            m_bCreated;
    } const arrCases[] = {
        {"World", eEPhysicRangeType_World, TSFalse, TSTrue},
        {"Visibility, not cached in", eEPhysicRangeType_VisibilityRange, TSFalse, TSFalse},
        {"Visibility, cached in", eEPhysicRangeType_VisibilityRange, TSTrue, TSTrue},
        {"ProcessingRange", eEPhysicRangeType_ProcessingRange, TSTrue, TSFalse},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCCollisionShape_PS * pComponent = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        // The flag is set directly without a cache-in. The range reaction is then tested alone,
        // since OnCacheIn can make a physic object itself.
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, Case.m_bCachedIn);
        // Read from a stream, a value takes no reaction.
        pComponent->NotifyPropertyValueChangedEnterEx("Range", TSTrue);
        // AccessRange writes the value without any notification. The calls around it play the part
        // of the property system, and their TSTrue marks the change as coming from a stream.
        pComponent->AccessRange() = Case.m_enuRange;
        pComponent->NotifyPropertyValueChangedExitEx("Range", TSTrue);
        EXPECT_EQ(pEntity->GetPhysicObject(), nullptr);
        // The field already holds this value from the lines above, and the object is created all
        // the same. The setter therefore reacts to the call and does not skip an equal value.
        pComponent->SetRange(Case.m_enuRange);
        EXPECT_EQ(pEntity->GetPhysicObject() != nullptr, Case.m_bCreated);
        // Back to the processing range: the object stays.
        pComponent->SetRange(eEPhysicRangeType_ProcessingRange);
        EXPECT_EQ(pEntity->GetPhysicObject() != nullptr, Case.m_bCreated);
        // The entity was never really cached in, so the flag is cleared before the release to keep
        // its end from acting on it.
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
        pEntity->ReleaseReference();
    }
}

// Both rounds have a rigid body and differ in the item alone, so the changes to the static shape
// can be put down to the two together.
TEST_F(CollisionShapeEntityTest, ReadingAWorldShapeCreatesThePhysicObjectAndAnItemBodyBecomesDynamic)
{
    for (TSBool bItem : {TSFalse, TSTrue})
    {
        SCOPED_TRACE(bItem ? "item with a rigid body" : "rigid body alone");
        eCCollisionShape_PS * pComponent = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        AttachProbe<gCProbeRigidBody_PS>(*pEntity, "body");
        if (bItem)
            AttachProbe<gCProbeItem_PS>(*pEntity, "item");
        // Set without a notification, because SetRange would create the physic object here and the
        // check after OnPostRead would then prove nothing.
        pComponent->AccessRange()    = eEPhysicRangeType_World;
        eCCollisionShape * pStatic   = AddSphere(*pComponent, eEShapeGroup_Static);
        // This shape is outside the static group and has a material of its own, to show that the
        // conversion neither changes its group nor overwrites its material.
        eCCollisionShape * pMovement = AddSphere(*pComponent, eEShapeGroup_Movement);
        pMovement->SetMaterial(eEShapeMaterial_Metal);
        pStatic->SetAdaptToAABB(true);
        pComponent->OnPostRead();
        EXPECT_NE(pEntity->GetPhysicObject(), nullptr);
        // With the item the static shape changes in three ways at once: its group becomes dynamic,
        // its empty material becomes wood, and its adaption to the box is switched off.
        EXPECT_EQ(pStatic->GetGroup(), bItem ? eEShapeGroup_Dynamic : eEShapeGroup_Static);
        EXPECT_EQ(pStatic->GetMaterial(), bItem ? eEShapeMaterial_Wood : eEShapeMaterial_None);
        EXPECT_EQ(pStatic->GetAdaptToAABB(), !bItem);
        EXPECT_EQ(pMovement->GetGroup(), eEShapeGroup_Movement);
        EXPECT_EQ(pMovement->GetMaterial(), eEShapeMaterial_Metal);
        pEntity->ReleaseReference();
    }
}

TEST_F(CollisionShapeEntityTest, PointShapesStartAtTheEntityAndClimbingFollowsTheTemplate)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // The position is set before the shape is added, because a point shape takes its starting
    // position when it is added.
    pEntity->SetWorldPosition(bCVector(10, 20, 30));
    pComponent->AddPointShape(eEShapeGroup_Static, bCVector(1, 0, 0));
    // The last position is that of the entity, without the shape's own offset. With the offset it
    // would be (11, 20, 30).
    EXPECT_EQ(pComponent->GetShapeAtIndex(0)->GetLastPosition(), bCVector(10, 20, 30));
    // An entity made without template is always climbable.
    EXPECT_FALSE(pComponent->GetIsClimbable());
    // IsClimbable and GetIsClimbable are different questions. The flag itself is still false here;
    // the answer is true because the entity has no template.
    EXPECT_TRUE(pComponent->IsClimbable());
    // Without an entity there is no template to follow, so the component's own flag decides.
    SComponent Detached;
    EXPECT_FALSE(Detached->IsClimbable());
    Detached->SetIsClimbable(true);
    EXPECT_TRUE(Detached->IsClimbable());
    pEntity->ReleaseReference();
}

TEST_F(CollisionShapeEntityTest, BoundaryOfAnEntityWithoutVisualIsEveryShapeScaled)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    pComponent->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(1, 0, 0));
    pComponent->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(10, 0, 0), bCVector(2, 0, 0));
    // The box starts far away from the shapes. If the call merged into it instead of replacing it,
    // the minimum would stay at -100.
    bCBox Box(bCVector(-100.0f), bCVector(-99.0f));
    pComponent->GetBoundary(Box, TSFalse);
    // The spheres have radius 1 at the origin and radius 2 at x = 10. Together they reach from -1
    // to 10 + 2 = 12 along x, while the larger radius decides y and z.
    EXPECT_EQ(Box.GetMin(), bCVector(-1, -2, -2));
    EXPECT_EQ(Box.GetMax(), bCVector(12, 2, 2));

    // Without an entity only the shapes that override the entity's box are
    // merged, into the box as it was.
    SComponent Detached;
    Detached->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(1, 0, 0));
    Detached->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(10, 0, 0), bCVector(2, 0, 0));
    Detached->GetShapeAtIndex(1)->SetOverrideEntityAABB(true);
    bCBox Start(bCVector(-5.0f), bCVector(-4.0f));
    Detached->GetBoundary(Start, TSFalse);
    // The minimum of the starting box survives. The marked sphere covers 8 to 12 along x, so
    // merging raises the maximum to 12 and leaves -5 alone.
    EXPECT_EQ(Start.GetMin(), bCVector(-5.0f));
    EXPECT_EQ(Start.GetMax(), bCVector(12, 2, 2));
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Touching
// ---------------------------------------------------------------------------

TEST_F(CollisionShapeEntityTest, TouchingListTakesEachShapeOnceAndDropsTheOthersShapes)
{
    // Two entities are needed, because the list of one component holds shapes that belong to the
    // other entity's component.
    eCCollisionShape_PS * pComponent = nullptr;
    eCCollisionShape_PS * pOtherPart = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    eCDynamicEntity *     pOther     = NewShapedEntity(pOtherPart);
    eCCollisionShape *    pTouching  = AddSphere(*pOtherPart, eEShapeGroup_Static);

    // A contact of another type only sets the touch type.
    eCContactIterator Damage(eEPropertySetType_Item, bCVector(0.0f), pTouching);
    // The contact is for an item, so the component notes its type but leaves the list empty,
    // although the iterator carries a shape.
    pComponent->OnPreTouch(pOther, Damage);
    EXPECT_EQ(pComponent->GetTouchType(), eEPropertySetType_Item);
    EXPECT_EQ(pComponent->GetTouchingShapeAtIndex(0), nullptr);

    Bind(*pTouching, *pOther);
    eCContactIterator Contacts(eEPropertySetType_CollisionShape, bCVector(1, 2, 3), pTouching);
    pComponent->OnPreTouch(pOther, Contacts);
    // The first call walked the iterator to its end. Without the reset the second call would find
    // no contact, and the check that a shape is listed once would test nothing.
    Contacts.ResetIterator();
    pComponent->OnPreTouch(pOther, Contacts);
    EXPECT_EQ(pComponent->GetTouchType(), eEPropertySetType_CollisionShape);
    EXPECT_EQ(pComponent->GetTouchingShapeAtIndex(0), pTouching);
    EXPECT_EQ(pComponent->GetTouchingShapeAtIndex(1), nullptr);
    // The SDK shape is looked up through the listed engine shape, which has one because Bind ran
    // before the touch.
    EXPECT_NE(pComponent->GetProprietaryTouchingShape(0), nullptr);
    // The list holds its own reference.
    EXPECT_EQ(pTouching->GetReferenceCount(), 2u);
    // Two touches by the same shape give one entry. The reference count of 2 above says the same:
    // one for the other component and one for this list.
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 1u);

    // A shape whose SDK shape went stays listed until the list is marked
    // dirty; then the count drops it.
    pTouching->SetProprietaryShape(nullptr);
    // Counting alone does not look at the entries again while the list is clean, so the shape
    // without an SDK shape is still counted.
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 1u);
    pComponent->SetTouchingShapesDirty();
    // It is this count that tidies up a dirty list and gives back the reference, which the next
    // line confirms. A query that looks read-only can thus change the list.
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 0u);
    EXPECT_EQ(pTouching->GetReferenceCount(), 1u);

    EXPECT_FALSE(pComponent->AddTouchingShape(nullptr));
    // Adding the shape directly works without an SDK shape. Adding it again also reports success,
    // so the result says that the shape is listed and not that it is new.
    EXPECT_TRUE(pComponent->AddTouchingShape(pTouching));
    EXPECT_TRUE(pComponent->AddTouchingShape(pTouching));
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 1u);
    // An untouch by a third entity keeps it, by its own entity drops it.
    eCContactIterator Untouch(eEPropertySetType_CollisionShape);
    // The entity passed here is the component's own, which owns none of the listed shapes. Entries
    // are matched by the entity that owns the shape.
    pComponent->OnPreUntouch(pEntity, Untouch);
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 1u);
    pComponent->OnPreUntouch(pOther, Untouch);
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 0u);
    pComponent->AddTouchingShape(pTouching);
    pComponent->RemoveTouchingShape(pTouching);
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 0u);

    // Switching the component's collision off empties the list.
    pComponent->AddTouchingShape(pTouching);
    // It has to be the setter, because the clearing happens in the reaction to the property change
    // and a write through the accessor would not start it.
    pComponent->SetDisableCollision(true);
    EXPECT_EQ(pComponent->GetNumTouchingShapes(), 0u);
    pEntity->ReleaseReference();
    pOther->ReleaseReference();
}

namespace
{
    // An animation component that records what its skeleton is told.
    class eCSkeletonRecorder : public eCAnimation_PS
    {
    public:
        // The call is recorded and not passed on, so the component needs no real skeleton.
        void                EnableSkeletonCollision(TSBool a_bEnable) override { m_arrCalls.push_back(a_bEnable); }
        std::vector<TSBool> m_arrCalls;
    };
} // namespace

TEST_F(CollisionShapeEntityTest, DisableCollisionSwitchesTheSkeletonOfTheAnimationComponent)
{
    // The first pair of switches runs before the animation component exists. The recorder must not
    // see them, which the exact list of calls further down confirms.
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // Without an animation component only the shapes are switched.
    pComponent->SetDisableCollision(true);
    pComponent->SetDisableCollision(false);

    // The recorder is a class of the test and is made with new, so the two steps that finish a
    // property object are called by hand before it goes to the entity.
    auto * pAnimation = new eCSkeletonRecorder;
    pAnimation->PostInitializeProperties();
    pAnimation->Create();
    ASSERT_TRUE(pEntity->AddPropertySet(pAnimation));
    pAnimation->ReleaseReference();
    pComponent->SetDisableCollision(true);
    pComponent->SetDisableCollision(false);
    // Another property leaves the skeleton alone.
    pComponent->SetDisableResponse(true);
    // The values are the reverse of the property: disabling collision sends TSFalse to the
    // skeleton and enabling it again sends TSTrue. The change to DisableResponse adds no entry.
    EXPECT_EQ(pAnimation->m_arrCalls, (std::vector<TSBool>{TSFalse, TSTrue}));
    // A value read from a stream is no change to react to.
    pComponent->NotifyPropertyValueChangedExitEx("DisableCollision", TSTrue);
    EXPECT_EQ(pAnimation->m_arrCalls.size(), 2u);
    pEntity->ReleaseReference();
}

TEST_F(CollisionShapeEntityTest, RayTestOutsideTheEditorHitsBoxesAndSpheresAndAnswersTheLastHit)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // A sphere of radius 10 at y = 100; a 100 x 40 x 40 box at z = 500
    // turned so that its long axis runs along z (it spans z 450 to 550);
    // a capsule on the x axis, which the test skips.
    bCVector const arrRows[3] = {bCVector(0, 0, 1), bCVector(0, 1, 0), bCVector(-1, 0, 0)};
    // The rows of the matrix are the box's axes, so its x axis points along z. The long side of
    // 100 then lies along the z axis of the world.
    bCOrientedBox  Box(g_Box(-50, -20, -20, 50, 20, 20), bCMatrix3(arrRows));
    Box.SetCenter(bCVector(0, 0, 500));
    // The extents are measured along the box's own axes and do not change with the rotation. Along
    // z the box covers 500 - 50 = 450 to 550.
    ASSERT_EQ(Box.GetExtent(), bCVector(50, 20, 20));
    eCCollisionShape * pSphere = AddSphere(*pComponent, eEShapeGroup_Static, 10.0f);
    pSphere->SetCenter(bCVector(0, 100, 0));
    // A plain box is added first just to get an entry in the list. The oriented box then takes its
    // place, since AddShape with a centre and size cannot carry a rotation.
    pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f), bCVector(10.0f));
    ASSERT_EQ(pComponent->GetShapeAtIndex(1)->SetShape(Box), bEResult_Ok);
    pComponent->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Static, bCVector(300, 0, 0), bCVector(30, 100, 0));
    ASSERT_EQ(pComponent->GetNumShapes(), 3u);

    // Sends a ray from the origin and returns the distances found, or an empty list for a miss.
    // The local and the world ray are the same because the matrix passed in is the identity.
    auto Test = [&](bCVector const & a_vecDirection, TSU32 a_u32Mode, eSRayIntersectionDesc & a_Desc)
    {
        a_Desc.m_LocalRay = bCUnitedRay(bCVector(0.0f), a_vecDirection, bCUnitedRay::bERayExtension_Positive);
        a_Desc.m_WorldRay = a_Desc.m_LocalRay;
        a_Desc.m_HitMode  = a_u32Mode;
        // The output must be overwritten, hit or not.
        eCCollisionDesc * const pStale = reinterpret_cast<eCCollisionDesc *>(&a_Desc);
        // The output starts as a marker address that is compared and never followed. Leaving it
        // untouched can then be told apart from setting it to null.
        eCCollisionDesc *       pOut   = pStale;
        TSBool const            bHit   = pComponent->IntersectsRay(a_Desc, bCMatrix::GetIdentity(), &pOut);
        std::vector<TSF32>      arrDistances;
        // Leaves before the code below could treat the marker as a description and release it.
        if (pOut == pStale)
        {
            ADD_FAILURE() << "output left as it was";
            return arrDistances;
        }
        // The return value and the output have to agree, so a caller can rely on either of them.
        EXPECT_EQ(bHit, pOut != nullptr);
        if (pOut)
        {
            EXPECT_EQ(pOut->GetCollisionDescType(), eCCollisionDesc::eECollisionDescType_Primitive);
            auto * pPrimitive = static_cast<eCPrimitiveCollisionDesc *>(pOut);
            for (TSU32 i = 0; i < pPrimitive->GetIntersectionCount(); ++i)
                arrDistances.push_back(pPrimitive->GetIntersectionDistance(static_cast<TSI32>(i)));
            // The description is created for the caller, who has to release it.
            pOut->ReleaseReference();
        }
        return arrDistances;
    };
    struct
    {
        char const *       m_pcName;
        bCVector           m_vecDirection;
        std::vector<TSF32> m_arrDistances;
    } const arrCases[] = {
        {"the sphere", bCVector(0, 1, 0), {90.0f}},
        {"the turned box, along its long axis", bCVector(0, 0, 1), {450.0f}},
        {"the capsule is skipped", bCVector(1, 0, 0), {}},
        {"nothing", bCVector(0, -1, 0), {}},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eSRayIntersectionDesc Desc;
        std::vector<TSF32>    arrDistances = Test(Case.m_vecDirection, 0, Desc);
        // The number of hits is checked before the loop, because it indexes both lists. For the
        // sphere the ray along y enters at 100 - 10 = 90.
        ASSERT_EQ(arrDistances.size(), Case.m_arrDistances.size());
        for (std::size_t i = 0; i < arrDistances.size(); ++i)
            EXPECT_NEAR(arrDistances[i], Case.m_arrDistances[i], 1e-3f);
        EXPECT_EQ(Desc.m_fMaxDistance, g_fPosInfinity); // kept outside the nearest-hit mode
    }

    // Nearest-hit mode writes the distance to the description too; with two
    // shapes on the ray the last one in the list answers.
    eSRayIntersectionDesc Nearest;
    EXPECT_EQ(Test(bCVector(0, 0, 1), 2, Nearest).size(), 1u);
    EXPECT_NEAR(Nearest.m_fMaxDistance, 450.0f, 1e-3f);
    // The new sphere is entered at 50 - 10 = 40 and lies on the same ray as the box at 450. It is
    // the last entry in the list and its distance alone comes back, so hits are not collected over
    // several shapes.
    AddSphere(*pComponent, eEShapeGroup_Static, 10.0f)->SetCenter(bCVector(0, 0, 50));
    eSRayIntersectionDesc Both;
    std::vector<TSF32>    arrBoth = Test(bCVector(0, 0, 1), 0, Both);
    ASSERT_EQ(arrBoth.size(), 1u);
    EXPECT_NEAR(arrBoth[0], 40.0f, 1e-3f);

    // Ignored by traces: nothing at all.
    pComponent->AccessIgnoredByTraceRay() = true;
    eSRayIntersectionDesc Ignored;
    // The direction is the one that hit the sphere in the table, so the empty answer comes from
    // the flag.
    EXPECT_TRUE(Test(bCVector(0, 1, 0), 0, Ignored).empty());
    pEntity->ReleaseReference();
}

namespace
{
    // The using declarations make two protected functions public in this class, so the test can
    // call the SDK side without going through the setters.
    class eCExposedShapes : public eCCollisionShape_PS
    {
    public:
        using eCCollisionShape_PS::EnableShapeGroupCollisionInternal;
        using eCCollisionShape_PS::SetShapeGroupInternal;
    };
} // namespace

TEST_F(CollisionShapeEntityTest, TheSDKSideOfGroupAndCollisionChangesReachesOnlyTheMatchingShapes)
{
    eCDynamicEntity * pEntity    = NewEntity();
    // CreateObject would give the ordinary component, so the derived one is made with new and
    // finished by hand.
    auto *            pComponent = new eCExposedShapes;
    pComponent->PostInitializeProperties();
    pComponent->Create();
    ASSERT_TRUE(pEntity->AddPropertySet(pComponent));
    pComponent->ReleaseReference();
    eCCollisionShape * pStatic  = AddSphere(*pComponent, eEShapeGroup_Static);
    eCCollisionShape * pDynamic = AddSphere(*pComponent, eEShapeGroup_Dynamic);
    // This shape is in the group that gets switched but has no SDK shape. The loop over the shapes
    // must skip it instead of following a null pointer.
    eCCollisionShape * pUnbound = AddSphere(*pComponent, eEShapeGroup_Static);
    Bind(*pStatic, *pEntity);
    Bind(*pDynamic, *pEntity);
    NxShape * const pStaticSDK  = pStatic->GetProprietaryShape();
    NxShape * const pDynamicSDK = pDynamic->GetProprietaryShape();
    ASSERT_TRUE(pStaticSDK && pDynamicSDK);
    ASSERT_EQ(pUnbound->GetProprietaryShape(), nullptr);
    // The SDK groups are set here explicitly, because the group change further down looks at them
    // and not at the engine shapes.
    pStaticSDK->setGroup(static_cast<NxCollisionGroup>(eEShapeGroup_Static));
    pDynamicSDK->setGroup(static_cast<NxCollisionGroup>(eEShapeGroup_Dynamic));

    // By the engine shape's group; the unbound shape is passed over.
    pComponent->EnableShapeGroupCollisionInternal(eEShapeGroup_Static, false, 7);
    // The argument was false for enable, so the SDK's disable flag is set. The dynamic shape stays
    // free of it, which shows that the group was compared.
    EXPECT_TRUE(pStaticSDK->getFlag(NX_SF_DISABLE_COLLISION));
    EXPECT_FALSE(pDynamicSDK->getFlag(NX_SF_DISABLE_COLLISION));
    pComponent->EnableShapeGroupCollisionInternal(eEShapeGroup_Static, true, 0);
    EXPECT_FALSE(pStaticSDK->getFlag(NX_SF_DISABLE_COLLISION));

    // By the SDK shape's own group, whatever the engine shape says.
    pComponent->SetShapeGroupInternal(eEShapeGroup_Dynamic, eEShapeGroup_Movement);
    EXPECT_EQ(pDynamicSDK->getGroup(), static_cast<NxCollisionGroup>(eEShapeGroup_Movement));
    EXPECT_EQ(pStaticSDK->getGroup(), static_cast<NxCollisionGroup>(eEShapeGroup_Static));
    // The engine shape still says dynamic after its SDK shape has moved to another group. A caller
    // that wants both sides to agree has to change both.
    EXPECT_EQ(pDynamic->GetGroup(), eEShapeGroup_Dynamic);
    // The engine shapes are unbound before the entity and its component go, while their SDK shapes
    // still exist.
    pStatic->SetProprietaryShape(nullptr);
    pDynamic->SetProprietaryShape(nullptr);
    pEntity->ReleaseReference();
}

// The touch is delivered through the entity, so both halves run: OnPreTouch fills the list and the
// step after the touch removes what should not stay.
TEST_F(CollisionShapeEntityTest, AfterATouchTheListKeepsOnlyPairsThatReportTheirEnd)
{
    struct
    {
        char const * m_pcName;
        TSU32        m_u32Flags;
        TSBool       m_bPoint;
        TSU32        m_u32Left;
    } const arrCases[] = {
        {"no end-of-touch report", 0x02, TSFalse, 0},
        {"end-of-touch report", 0x04 | 0x02, TSFalse, 1},
        {"a point shape always ends at once", 0x04, TSTrue, 0},
    };
    // The bit 0x04 makes the difference between the first two cases: 0x02 leaves no shape and 0x06
    // leaves one. The third case has the bit as well and still ends with none, because the shape
    // is a point.
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // The scene answers with these flags when it is asked what a pair should report. It is
        // shared, so the value is set anew for each case.
        m_pScene->m_u32NotifyFlags       = Case.m_u32Flags;
        eCCollisionShape_PS * pComponent = nullptr;
        eCCollisionShape_PS * pOtherPart = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        eCDynamicEntity *     pOther     = NewShapedEntity(pOtherPart);
        pEntity->CreatePhysicObject();
        eCCollisionShape * pTouching = AddSphere(*pOtherPart, eEShapeGroup_Static);
        if (Case.m_bPoint)
            pTouching->SetShape(bCVector(0.0f));
        Bind(*pTouching, *pOther);
        eCContactIterator Contacts(eEPropertySetType_CollisionShape, bCVector(0.0f), pTouching);
        // Through the entity, as the contact report delivers it.
        pEntity->OnTouch(pOther, Contacts);
        EXPECT_EQ(pComponent->GetTouchType(), eEPropertySetType_CollisionShape);
        EXPECT_EQ(pComponent->GetNumTouchingShapes(), Case.m_u32Left);
        pTouching->SetProprietaryShape(nullptr);
        pEntity->ReleaseReference();
        pOther->ReleaseReference();
    }
}

// The touching list has two shapes that belong to one entity. That shows that the messages follow
// the shapes, not the entities.
TEST_F(CollisionShapeEntityTest, LeavingTheProcessingRangeUntouchesEveryDynamicToucher)
{
    for (TSBool bPhysics : {TSTrue, TSFalse})
    {
        SCOPED_TRACE(bPhysics ? "physics on" : "physics off");
        // The setting lives in the shared scene. The second round leaves it off, and SetUp
        // switches it on again for the next test.
        m_pScene->AccessIsPhysicsEnabled() = bPhysics;
        eCCollisionShape_PS * pComponent   = nullptr;
        eCCollisionShape_PS * pOtherPart   = nullptr;
        eCDynamicEntity *     pEntity      = NewShapedEntity(pComponent);
        eCDynamicEntity *     pOther       = NewShapedEntity(pOtherPart);
        // The probe writes a line to the scene log when the entity is told of the untouch, which
        // is how the test sees the message.
        AttachProbe<gCProbe_PS>(*pOther, "other");
        pComponent->AddTouchingShape(AddSphere(*pOtherPart, eEShapeGroup_Static));
        pComponent->AddTouchingShape(AddSphere(*pOtherPart, eEShapeGroup_Dynamic));
        // Building the entities can write to the log as well, so it is emptied right before the
        // step under test.
        g_SceneLog().clear();
        pComponent->OnExitProcessingRange();
        if (bPhysics)
        {
            // One message per touching shape, with an invalid contact that
            // holds nothing to walk.
            EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"other:OnUntouch used", "other:OnUntouch used"}));
            EXPECT_EQ(pComponent->GetNumTouchingShapes(), 0u);
        }
        else
        {
            EXPECT_TRUE(g_SceneLog().empty());
            // With physics off nothing is sent and nothing is dropped, so the list stays as it
            // was.
            EXPECT_EQ(pComponent->GetNumTouchingShapes(), 2u);
        }
        pEntity->ReleaseReference();
        pOther->ReleaseReference();
    }
}

// ---------------------------------------------------------------------------
// Point-shape sweeps
// ---------------------------------------------------------------------------

TEST_F(CollisionShapeEntityTest, PointShapesSweepFromBehindTheirLastPosition)
{
    struct
    {
        char const *     m_pcName;
        eECollisionGroup m_enuComponentGroup;
        eEShapeGroup     m_enuShapeGroup;
        bCVector         m_vecMove;
        TSBool           m_bTraced;
        bCVector         m_vecOrigin;
    } const arrCases[] = {
        {"moving", eECollisionGroup_Dynamic, eEShapeGroup_Static, bCVector(50, 0, 0), TSTrue, bCVector(-100, 0, 0)},
        {"a weapon starts where it was", eECollisionGroup_Dynamic, eEShapeGroup_MeleeWeapon, bCVector(0, 0, 30), TSTrue,
         bCVector(0.0f)},
        {"not moving", eECollisionGroup_Dynamic, eEShapeGroup_Static, bCVector(0.0f), TSFalse, bCVector(0.0f)},
        {"an item in the world", eECollisionGroup_Item_World, eEShapeGroup_Static, bCVector(50, 0, 0), TSFalse,
         bCVector(0.0f)},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCCollisionShape_PS * pComponent = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        // The group is written without a notification, so a reaction to the change cannot disturb
        // the sweep.
        pComponent->AccessGroup()        = Case.m_enuComponentGroup;
        pComponent->AddPointShape(Case.m_enuShapeGroup, bCVector(0.0f));
        // A dirty touching list whose shape has no SDK shape: a sweep shrinks it.
        eCCollisionShape * pStale = NewShape();
        // The list takes its own reference and the test gives up its own below. Shrinking the list
        // may then destroy the shape, so the end of the test asks for index 0 and does not touch
        // pStale.
        pComponent->AddTouchingShape(pStale);
        pComponent->SetTouchingShapesDirty();
        pStale->ReleaseReference();
        m_pScene->m_arrNearestRays.clear();
        // For the case without movement the matrix update is called directly with two equal
        // matrices. The sweep code is then entered for certain, whether or not setting an
        // unchanged position would reach it.
        if (Case.m_vecMove == bCVector(0.0f))
            pComponent->OnUpdatedWorldMatrix(pEntity->GetWorldMatrix(), pEntity->GetWorldMatrix());
        else
            pEntity->SetWorldPosition(Case.m_vecMove);
        eCCollisionShape * pPoint = pComponent->GetShapeAtIndex(0);
        if (Case.m_bTraced)
        {
            // Nothing hit: the item trace, then the world trace, same ray.
            ASSERT_EQ(m_pScene->m_arrNearestRays.size(), 2u);
            EXPECT_EQ(m_pScene->m_arrNearestRays[0].m_u32Flags, 0x482u);
            EXPECT_EQ(m_pScene->m_arrNearestRays[0].m_iIgnored, eEPropertySetType_Item);
            EXPECT_EQ(m_pScene->m_arrNearestRays[1].m_u32Flags, 0x493u);
            EXPECT_EQ(m_pScene->m_arrNearestRays[1].m_iIgnored, 0);
            for (auto const & Ray : m_pScene->m_arrNearestRays)
            {
                // The ordinary point starts 100 units behind its last position, against the
                // direction of movement. Moving by (50, 0, 0) from the origin gives the start
                // (-100, 0, 0).
                EXPECT_EQ(Ray.m_vecOrigin, Case.m_vecOrigin);
                // The ray includes the part behind the start: 50 - (-100) = 150 units along x. The
                // weapon has no such part, so its ray is just the move of 30 along z.
                EXPECT_EQ(Ray.m_vecRay, Case.m_vecMove - Case.m_vecOrigin);
            }
            // The position is carried forward even though nothing was hit, so the next sweep
            // starts where this one ended.
            EXPECT_EQ(pPoint->GetLastPosition(), Case.m_vecMove);
        }
        else
        {
            EXPECT_TRUE(m_pScene->m_arrNearestRays.empty());
            // For the item in the world the entity did move by 50, yet the last position stays at
            // the origin, since that group leaves the sweep before anything is updated.
            EXPECT_EQ(pPoint->GetLastPosition(), bCVector(0.0f));
        }
        // Item_World does not even shrink the list.
        EXPECT_EQ(pComponent->GetTouchingShapeAtIndex(0) != nullptr,
                  Case.m_enuComponentGroup == eECollisionGroup_Item_World);
        pEntity->ReleaseReference();
    }
}

TEST_F(CollisionShapeEntityTest, PointShapesTouchItemsAndWorldButNotNPCs)
{
    struct
    {
        char const * m_pcName;
        TSU32        m_u32HitFlags; // the trace that hits
        TSBool       m_bNPC;
        TSBool       m_bOtherParent;
        TSBool       m_bTouched;
    } const arrCases[] = {
        {"an item under another parent", 0x482, TSFalse, TSTrue, TSTrue},
        {"an item under the same parent falls to the world trace", 0x482, TSFalse, TSFalse, TSFalse},
        {"the world", 0x493, TSFalse, TSFalse, TSTrue},
        {"an NPC", 0x493, TSTrue, TSFalse, TSFalse},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCCollisionShape_PS * pComponent = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        // The moving entity gets a probe too, so its own OnTouch shows up in the log with the name
        // self.
        AttachProbe<gCProbeItem_PS>(*pEntity, "self");
        eCDynamicEntity * pHit = NewEntity();
        AttachProbe<gCProbeItem_PS>(*pHit, "hit");
        if (Case.m_bNPC)
            AttachProbe<gCProbe_PS>(*pHit, "npc");
        // Neither entity has a parent unless one is made here. Two entities without a parent count
        // as being under the same one, which is what the second case depends on.
        eCDynamicEntity * pParent = nullptr;
        if (Case.m_bOtherParent)
        {
            pParent = NewEntity();
            pParent->AttachChild(pHit);
        }
        pComponent->AddPointShape(eEShapeGroup_MeleeWeapon, bCVector(0.0f));
        // The map gives the hit entity for one set of trace flags, so the other trace misses. In
        // the second case the item trace hits and is rejected, and the world trace then finds
        // nothing.
        m_pScene->m_mapNearestHits   = {{Case.m_u32HitFlags, pHit}};
        m_pScene->m_vecNearestImpact = bCVector(7, 0, 0);
        g_SceneLog().clear();
        pEntity->SetWorldPosition(bCVector(10, 0, 0));
        std::vector<std::string> arrTouches;
        // A log line has the name, the event and more text behind a space, so cutting at the first
        // space leaves for example self:OnTouch. Other events are skipped; OnUntouch does not
        // contain the text searched for.
        for (std::string const & strLine : g_SceneLog())
            if (strLine.find(":OnTouch") != std::string::npos)
                arrTouches.push_back(strLine.substr(0, strLine.find(' ')));
        // The moving entity first, then the one it passed through.
        if (Case.m_bTouched)
            EXPECT_EQ(arrTouches, (std::vector<std::string>{"self:OnTouch", "hit:OnTouch"}));
        else
            EXPECT_TRUE(arrTouches.empty());
        // The map holds a plain pointer to the hit entity and the scene outlives the test, so the
        // entry has to go before the entity is released.
        m_pScene->m_mapNearestHits.clear();
        if (pParent)
            pParent->ReleaseReference();
        pHit->ReleaseReference();
        pEntity->ReleaseReference();
    }
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

namespace
{
    // Reaches the component's protected gizmo operations through member
    // pointers taken in a derived class.
    struct SGizmoAccess : eCCollisionShape_PS
    {
        // C++ allows a pointer to a protected member to be formed only through the derived class.
        // Its type still names the class that declares the member, so it can be used on an
        // ordinary component and no SGizmoAccess object is ever needed.
        static constexpr auto ms_pfnScaling  = &SGizmoAccess::GetGizmoScaling;
        static constexpr auto ms_pfnFrame    = &SGizmoAccess::GetGizmoTrafoSpaceWorldMatrix;
        static constexpr auto ms_pfnSetData  = &SGizmoAccess::SetGizmoData;
        static constexpr auto ms_pfnGetData  = &SGizmoAccess::GetGizmoData;
        static constexpr auto ms_pfnEditable = &SGizmoAccess::IsGizmoEditingAllowed;
    };

    // A translate-and-scale gizmo that is hit where the test says and whose
    // drag moves its local data along x.
    class CTestGizmo : public eCGizmoTranslateAndScale
    {
    public:
        // The position asked about is recorded whether or not it is a hit, so a test can see which
        // shapes were offered and in what order.
        TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc &, eSGizmoPickInfo *) override
        {
            m_arrPicked.push_back(a_matGizmo.GetTranslation());
            // An exact comparison is enough, since the positions used are whole numbers without
            // any rotation.
            return a_matGizmo.GetTranslation() == m_vecHit;
        }
        TSBool OnMove(bCMatrix const &, eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &, TSF32) override
        {
            // The change goes into the gizmo's local data and not into a shape. The shape moves
            // only if the component loads it into the gizmo before the drag and reads it back
            // afterwards.
            m_matLocal.AccessTranslation() += bCVector(5, 0, 0);
            return TSTrue;
        }
        bCVector              m_vecHit = bCVector(0.0f);
        std::vector<bCVector> m_arrPicked;
    };

    void ExpectNear(bCVector const & a_vecA, bCVector const & a_vecB, char const * a_pcWhat)
    {
        // The components are compared one by one with a tolerance, because the matrices go through
        // multiplications and square roots that leave rounding errors.
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecA[i], a_vecB[i], 1e-4f) << a_pcWhat << " [" << i << "]";
    }

    // A quarter turn about z: the x axis goes to y and the y axis to minus x. The rows are the
    // axes, which is how the tests read the matrix back.
    bCMatrix3 RotationZ90()
    {
        bCMatrix3 mat;
        mat.SetIdentity();
        mat.SetRow(0, bCVector(0, 1, 0));
        mat.SetRow(1, bCVector(-1, 0, 0));
        return mat;
    }
} // namespace

TEST_F(CollisionShapeEntityTest, ShapeToGizmoAndBackKeepsTheShapeAndFloorsASphere)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // The entity is moved away from the origin so that the shape's own centre and the centre in
    // the parent's space differ by 100.
    pEntity->SetWorldPosition(bCVector(100, 0, 0));
    pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(1, 2, 3), bCVector(4, 5, 6));
    eCCollisionShape * pBox = pComponent->GetShapeAtIndex(0);
    pBox->SetOrientation(RotationZ90());
    eCGizmoTranslateAndScale Gizmo;
    (pComponent->*SGizmoAccess::ms_pfnSetData)(pBox, &Gizmo);
    bCMatrix matData;
    Gizmo.GetLocalData(matData);
    // The centre in the entity's parent space, the axes scaled by the sizes.
    ExpectNear(matData.GetTranslation(), bCVector(101, 2, 3), "gizmo centre");
    // The length of each axis is the full size, twice the extent: 4, 5 and 6 become 8, 10 and 12.
    // The directions are those of the rotated box.
    ExpectNear(matData.GetXAxis(), bCVector(0, 8, 0), "gizmo x axis");
    ExpectNear(matData.GetYAxis(), bCVector(-10, 0, 0), "gizmo y axis");
    ExpectNear(matData.GetZAxis(), bCVector(0, 0, 12), "gizmo z axis");

    // Another shape's values, then back from the gizmo.
    pBox->SetCenter(bCVector(0.0f));
    // The values are wiped first. Without this the checks below would pass even if reading from
    // the gizmo did nothing.
    pBox->SetWidth(1), pBox->SetHeight(1), pBox->SetDepth(1);
    (pComponent->*SGizmoAccess::ms_pfnGetData)(pBox, &Gizmo);
    // The way back reverses both steps: 101 - 100 = 1 for the centre and 8 / 2 = 4 for the extent.
    ExpectNear(pBox->GetCenter(), bCVector(1, 2, 3), "box centre");
    ExpectNear(pBox->GetBox().GetExtent(), bCVector(4, 5, 6), "box extent");
    ExpectNear(pBox->GetOrientation().GetXAxis(), bCVector(0, 1, 0), "box x axis");

    // A sphere scaled to almost nothing keeps a radius of 0.2.
    pComponent->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(3, 0, 0));
    eCCollisionShape * pSphere = pComponent->GetShapeAtIndex(1);
    bCMatrix           matTiny;
    matTiny.SetIdentity();
    // Axes of length 0.01 describe a sphere far below the limit, so the radius found afterwards
    // can only come from the floor.
    matTiny.AccessXAxis()       = bCVector(0.01f, 0, 0);
    matTiny.AccessYAxis()       = bCVector(0, 0.01f, 0);
    matTiny.AccessZAxis()       = bCVector(0, 0, 0.01f);
    matTiny.AccessTranslation() = bCVector(100, 0, 0);
    Gizmo.SetLocalData(matTiny);
    (pComponent->*SGizmoAccess::ms_pfnGetData)(pSphere, &Gizmo);
    EXPECT_NEAR(pSphere->GetSphere().GetRadius(), 0.2f, 1e-6f);
    ExpectNear(pSphere->GetCenter(), bCVector(0.0f), "sphere centre");
    // Without a camera the gizmo keeps its size; far away it grows.
    EXPECT_EQ((pComponent->*SGizmoAccess::ms_pfnScaling)(nullptr), 1.0f);
    // The entity has no template here, so nothing restricts the editing.
    EXPECT_TRUE((pComponent->*SGizmoAccess::ms_pfnEditable)());
    pEntity->ReleaseReference();
}

TEST_F(CollisionShapeEntityTest, GizmoFrameFollowsTheEntityInLocalSpaceAndTheWorldInWorldSpace)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // The entity is both turned and moved. With the shape off its origin the three spaces can then
    // give different frames.
    bCMatrix              matWorld;
    matWorld.SetIdentity();
    matWorld.AccessXAxis()       = bCVector(0, 1, 0);
    matWorld.AccessYAxis()       = bCVector(-1, 0, 0);
    matWorld.AccessTranslation() = bCVector(10, 20, 30);
    pEntity->SetWorldMatrix(matWorld);
    pComponent->AddPointShape(eEShapeGroup_Static, bCVector(1, 0, 0));
    eCCollisionShape * pPoint = pComponent->GetShapeAtIndex(0);
    struct
    {
        eETransformSpace m_enuSpace;
        bCVector         m_vecXAxis;
        bCVector         m_vecOrigin;
    } const arrCases[] = {
        // The shape's centre goes with the entity's rotation, or not.
        {eETransformSpace_Local, bCVector(0, 1, 0), bCVector(10, 21, 30)},
        {eETransformSpace_World, bCVector(1, 0, 0), bCVector(11, 20, 30)},
        // Without a parent the parent's frame is the world's.
        {eETransformSpace_Parent, bCVector(1, 0, 0), bCVector(11, 20, 30)},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_enuSpace);
        // The transform space is one setting for the whole program, so it is set for each case and
        // put back to local after the loop.
        eCGizmoBase::SetTransformSpace(Case.m_enuSpace);
        bCMatrix matFrame;
        matFrame.SetIdentity();
        (pComponent->*SGizmoAccess::ms_pfnFrame)(nullptr, pPoint, matFrame);
        // In local space the offset (1, 0, 0) is turned to (0, 1, 0) and gives (10, 21, 30). In
        // world space it is added unturned and gives (11, 20, 30).
        ExpectNear(matFrame.GetXAxis(), Case.m_vecXAxis, "x axis");
        ExpectNear(matFrame.GetTranslation(), Case.m_vecOrigin, "origin");
    }
    eCGizmoBase::SetTransformSpace(eETransformSpace_Local);
    pEntity->ReleaseReference();
}

TEST_F(CollisionShapeEntityTest, PickingRecordsTheShapeAndTheDragMovesIt)
{
    CTestGizmo            Gizmo;
    // The test's gizmo is a local object in a global table. The former instance is kept and put
    // back at the end, or the table would point at a destroyed object.
    eCGizmoBase * const   pBefore    = eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScale, &Gizmo);
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // The mesh takes index 0, so the points have the indexes 1 and 2. Positions in the list and
    // positions among the pickable shapes are then different numbers.
    pComponent->AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pComponent->AddPointShape(eEShapeGroup_Static, bCVector(1, 0, 0));
    pComponent->AddPointShape(eEShapeGroup_Static, bCVector(2, 0, 0));
    Gizmo.m_vecHit = bCVector(2, 0, 0);

    eSRayIntersectionDesc Desc;
    eSGizmoPickInfo       Info;
    // Without a place to store the result the pick fails before any gizmo is asked. The list
    // checked below has just the two entries from the second call.
    EXPECT_FALSE(pComponent->PickGizmo(Desc, nullptr, 0));
    ASSERT_TRUE(pComponent->PickGizmo(Desc, &Info, 0));
    // The mesh has no gizmo; the two points are asked in list order.
    EXPECT_EQ(Gizmo.m_arrPicked, (std::vector<bCVector>{bCVector(1, 0, 0), bCVector(2, 0, 0)}));
    EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_TranslateAndScale);
    EXPECT_EQ(Info.m_enuPropertySetType, eEPropertySetType_CollisionShape);
    EXPECT_EQ(Info.m_Entity.GetEntity(), pEntity);
    // The index is the position in the shape list, with the mesh counted. OnMoveGizmo finds its
    // shape through this static value, so picking has to come before dragging.
    EXPECT_EQ(eCGizmoBase::s_iLastHelperIndex, 2);

    bCPoint const Mouse(0, 0);
    ASSERT_TRUE(pComponent->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0));
    // The point was loaded at x = 2, the gizmo added 5, and the result 7 was written back.
    ExpectNear(pComponent->GetShapeAtIndex(2)->GetCenter(), bCVector(7, 0, 0), "moved point");
    ExpectNear(pComponent->GetShapeAtIndex(1)->GetCenter(), bCVector(1, 0, 0), "other point");

    // A stale index, and gizmos switched off, move nothing.
    pComponent->RemoveShapeAt(2);
    // The index still says 2 while the list has two entries left, so it now points past the end.
    EXPECT_FALSE(pComponent->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0));
    // A valid index is set first. The refusal that follows then comes from the switched-off gizmos
    // and not from the index.
    eCGizmoBase::s_iLastHelperIndex = 1;
    eCGizmoBase::EnableGizmoForPropertySets(TSFalse);
    EXPECT_FALSE(pComponent->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0));
    EXPECT_FALSE(pComponent->PickGizmo(Desc, &Info, 0));
    eCGizmoBase::EnableGizmoForPropertySets(TSTrue);
    ExpectNear(pComponent->GetShapeAtIndex(1)->GetCenter(), bCVector(1, 0, 0), "untouched point");

    // The index and the gizmo table are shared with other tests, so both are put back before the
    // local gizmo ends.
    eCGizmoBase::s_iLastHelperIndex = -1;
    eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScale, pBefore);
    pEntity->ReleaseReference();
}

namespace
{
    // A template of the name with a collision-shape component; the shapes
    // are boxes at the centres given. The caller releases the template.
    eCTemplateEntity * NewShapedTemplate(char const * a_pcName, std::vector<bCVector> const & a_arrCenters)
    {
        // The caller owns the template's one reference. An entity that names it as creator has to
        // be detached before that reference is released.
        eCTemplateEntity * const    pTemplate  = new eCTemplateEntity;
        eCCollisionShape_PS * const pComponent = NewComponent();
        pTemplate->SetName(bCString(a_pcName));
        EXPECT_TRUE(pTemplate->AddPropertySet(pComponent));
        pComponent->ReleaseReference();
        for (bCVector const & vecCenter : a_arrCenters)
            pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, vecCenter, bCVector(1.0f));
        return pTemplate;
    }

    eCCollisionShape_PS * ShapesOf(eCEntity & a_Entity)
    {
        // The result is null when the entity has no such component, because casting a null pointer
        // leaves it null. A caller has to check it.
        return static_cast<eCCollisionShape_PS *>(a_Entity.GetPropertySet(eEPropertySetType_CollisionShape));
    }

    // A gizmo that counts what it is asked and is hit by every pick.
    class CCountingGizmo : public eCGizmoTranslateAndScale
    {
    public:
        TSBool Pick(bCMatrix const &, eSRayIntersectionDesc &, eSGizmoPickInfo *) override
        {
            // Each pick is a hit, so a search over several shapes ends at the first one and the
            // count stays at 1.
            ++m_iPicks;
            return TSTrue;
        }
        TSBool OnMove(bCMatrix const &, eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &, TSF32) override
        {
            ++m_iMoves;
            return TSTrue;
        }
        void RenderAlpha(bCMatrix const &) override { ++m_iHandles; }
        using eCGizmoTranslateAndScale::RenderShape;
        // Overriding one RenderShape hides the base class's other overloads of the name, which is
        // why the using declaration stands above. The colour is kept because it tells an editing
        // outline from a debug one.
        void RenderShape(bCMatrix const &, TSU32 a_u32Colour) override
        {
            ++m_iOutlines;
            m_arrColours.push_back(a_u32Colour);
        }
        // Clears what earlier calls left, so one gizmo object can serve all the cases of a test.
        void Reset()
        {
            m_iPicks = m_iMoves = m_iHandles = m_iOutlines = 0;
            m_arrColours.clear();
        }
        TSI32              m_iPicks = 0, m_iMoves = 0, m_iHandles = 0, m_iOutlines = 0;
        std::vector<TSU32> m_arrColours; // of the outlines, in order
    };
} // namespace

TEST_F(CollisionShapeEntityTest, AGizmoEditReachesTheTemplateShapeOfTheSameIndexOnlyWhenAskedTo)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // The entity is placed away from the origin: the template takes the
    // shape's own centre, not the centre in the entity's parent space.
    pEntity->SetWorldPosition(bCVector(100, 0, 0));
    // The centres 1, 2 and 3 differ from the negative ones in the templates. If a shape of the
    // wrong index were changed, the comparison would show which.
    for (TSF32 fX : {1.0f, 2.0f, 3.0f})
        pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(fX, 0, 0), bCVector(1.0f));
    // The gizmo's edit: centre (7, 8, 9) in the parent's space, turned a
    // quarter about z, sized 4 by 6 by 8.
    bCMatrix matEdit;
    // The axis lengths 4, 6 and 8 are full sizes and give the extents 2, 3 and 4. The x
    // translation of 107 less the entity's 100 gives the centre 7.
    matEdit.SetIdentity();
    matEdit.AccessXAxis()       = bCVector(0, 4, 0);
    matEdit.AccessYAxis()       = bCVector(-6, 0, 0);
    matEdit.AccessZAxis()       = bCVector(0, 0, 8);
    matEdit.AccessTranslation() = bCVector(107, 8, 9);
    eCGizmoTranslateAndScale Gizmo;

    struct
    {
        char const *          m_pcName;
        TSBool                m_bApply;
        std::vector<bCVector> m_arrTemplateCenters;
        TSBool                m_bThirdFollows;
    } const arrCases[] = {
        {"applied, the template has a third shape",
         TSTrue,
         {bCVector(-1.0f), bCVector(-2.0f), bCVector(-3.0f)},
         TSTrue},
        {"not applied", TSFalse, {bCVector(-1.0f), bCVector(-2.0f), bCVector(-3.0f)}, TSFalse},
        {"applied, the template has two shapes", TSTrue, {bCVector(-1.0f), bCVector(-2.0f)}, TSFalse},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // The template is made anew for each case, since an applied edit changes it.
        eCTemplateEntity * pTemplate = NewShapedTemplate("Crate", Case.m_arrTemplateCenters);
        pEntity->SetCreator(pTemplate);
        ASSERT_EQ(pEntity->GetCreator(), pTemplate);
        // The switch is global, so it is on just for the one call that reads the gizmo and is
        // turned off right after.
        eCGizmoBase::s_bApplyToTemplateEnabled = Case.m_bApply;
        // The gizmo is loaded again for each case, so each starts from the same edit.
        Gizmo.SetLocalData(matEdit);
        (pComponent->*SGizmoAccess::ms_pfnGetData)(pComponent->GetShapeAtIndex(2), &Gizmo);
        eCGizmoBase::s_bApplyToTemplateEnabled = TSFalse;

        // The entity's own shape always takes the edit.
        eCCollisionShape * pOwn = pComponent->GetShapeAtIndex(2);
        ExpectNear(pOwn->GetCenter(), bCVector(7, 8, 9), "own centre");
        ExpectNear(pOwn->GetBox().GetExtent(), bCVector(2, 3, 4), "own extent");

        eCCollisionShape_PS * pTemplateShapes = ShapesOf(*pTemplate);
        ASSERT_NE(pTemplateShapes, nullptr);
        // The count must stay as it was. With two shapes in the template the edit of the third has
        // no counterpart, and none is added for it.
        ASSERT_EQ(pTemplateShapes->GetNumShapes(), Case.m_arrTemplateCenters.size());
        // Only the shape at the same index follows; the others keep theirs.
        for (TSU32 i = 0; i < pTemplateShapes->GetNumShapes(); ++i)
        {
            eCCollisionShape * pShape   = pTemplateShapes->GetShapeAtIndex(static_cast<TSI32>(i));
            // The index 2 is that of the edited shape. Case 1 alone expects the template to
            // follow; the other two fail on the switch or on the missing shape.
            TSBool const       bFollows = Case.m_bThirdFollows && i == 2;
            ExpectNear(pShape->GetCenter(), bFollows ? bCVector(7, 8, 9) : Case.m_arrTemplateCenters[i],
                       "template centre");
            ExpectNear(pShape->GetBox().GetExtent(), bFollows ? bCVector(2, 3, 4) : bCVector(1.0f), "template extent");
            ExpectNear(pShape->GetOrientation().GetXAxis(), bFollows ? bCVector(0, 1, 0) : bCVector(1, 0, 0),
                       "template x axis");
        }
        // Back to the entity's starting shape for the next case.
        pOwn->SetCenter(bCVector(3, 0, 0));
        // The entity must let go of the template before the test releases it.
        pEntity->SetCreator(nullptr);
        pTemplate->ReleaseReference();
    }
    pEntity->ReleaseReference();
}

TEST_F(CollisionShapeEntityTest, ANonUniqueComponentOfAReadOnlyTemplateIsNeitherPickedNorMovedAndDrawsOnlyOutlines)
{
    // Template files in a mounted data folder; the locked ones read-only.
    CEngineFileSandbox Sandbox;
    // The folder is made before the mount so that the template can be saved into it.
    Sandbox.MakeFolder("data/templates");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));

    CCountingGizmo             Gizmo;
    // Boxes and points use different gizmo kinds. The same counting object is registered for both,
    // so its counters cover the two shapes of each entity together.
    eEGizmoType const          arrKinds[] = {eEGizmoType_TransformOBBCollisionShape, eEGizmoType_TranslateAndScale};
    std::vector<eCGizmoBase *> arrBefore;
    for (eEGizmoType enuKind : arrKinds)
        arrBefore.push_back(eCGizmoBase::SetInstance(enuKind, &Gizmo));

    struct
    {
        char const * m_pcName;
        char const * m_pcTemplate; // null: no creator
        TSBool       m_bUnique;
        TSBool       m_bEditable;
    } const arrCases[] = {
        {"no template", nullptr, TSFalse, TSTrue},
        {"writable template", "Open.tple", TSFalse, TSTrue},
        {"read-only template, following it", "LockedFollowing.tple", TSFalse, TSFalse},
        {"read-only template, unique", "LockedUnique.tple", TSTrue, TSTrue},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCCollisionShape_PS * pComponent = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        eCTemplateEntity *    pTemplate  = nullptr;
        if (Case.m_pcTemplate)
        {
            pTemplate                   = NewShapedTemplate(Case.m_pcTemplate, {bCVector(0.0f)});
            std::string const strFile   = std::string("data/templates/") + Case.m_pcTemplate;
            // The table has no column for a read-only file. It follows from the other two: a
            // template that blocks editing is read-only, and so is the one whose component is
            // unique and can be edited in spite of it.
            bool const        bReadOnly = !Case.m_bEditable || Case.m_bUnique;
            // The file has to exist before its permissions can be taken away, so the template is
            // saved first.
            ASSERT_EQ(pTemplate->Save(bCString(("#K4:/" + strFile).c_str())), bEResult_Ok);
            if (bReadOnly)
            {
                ASSERT_EQ(::chmod(Sandbox.Path(strFile).c_str(), 0444), 0);
            }
            // Confirms that the template really sees the file's state. Otherwise the cases with a
            // locked file could pass for the wrong reason.
            ASSERT_EQ(pTemplate->IsReadOnly(), bReadOnly);
            pEntity->SetCreator(pTemplate);
        }
        pComponent->SetIsUnique(Case.m_bUnique);
        pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(1, 0, 0), bCVector(1.0f));
        pComponent->AddPointShape(eEShapeGroup_Static, bCVector(2, 0, 0));
        Gizmo.Reset();
        EXPECT_EQ((pComponent->*SGizmoAccess::ms_pfnEditable)(), Case.m_bEditable);

        eSRayIntersectionDesc Desc;
        eSGizmoPickInfo       Info;
        // Index 0 is set beforehand so that the static value is known, whatever an earlier case or
        // test left in it.
        eCGizmoBase::s_iLastHelperIndex = 0;
        EXPECT_EQ(pComponent->PickGizmo(Desc, &Info, 0), Case.m_bEditable);
        // The box is the first shape and is hit at once, so the point is not asked and one pick is
        // counted. Where editing is refused no gizmo is asked at all.
        EXPECT_EQ(Gizmo.m_iPicks, Case.m_bEditable ? 1 : 0);
        // Set again because a refused pick may leave any index behind. The move is then refused
        // for the missing permission and not for a bad index.
        eCGizmoBase::s_iLastHelperIndex = 0;
        bCPoint const Mouse(0, 0);
        EXPECT_EQ(pComponent->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0), Case.m_bEditable);
        EXPECT_EQ(Gizmo.m_iMoves, Case.m_bEditable ? 1 : 0);

        // Drawing: the box always shows its outline, its handles only where
        // it may be edited; the point's gizmo has no outline and always draws.
        pComponent->RenderGizmo(nullptr, 0);
        // One outline, from the box. The point adds none in any of the four cases.
        EXPECT_EQ(Gizmo.m_iOutlines, 1);
        EXPECT_EQ(Gizmo.m_arrColours, std::vector<TSU32>{0x3FFF00FF}); // the editing outline
        // Two handles mean box and point, one means the point alone.
        EXPECT_EQ(Gizmo.m_iHandles, Case.m_bEditable ? 2 : 1);

        pEntity->SetCreator(nullptr);
        pEntity->ReleaseReference();
        if (pTemplate)
            pTemplate->ReleaseReference();
    }
    eCGizmoBase::s_iLastHelperIndex = -1;
    // The two tables run in parallel: arrBefore was filled in the order of arrKinds, so the same
    // index restores the right kind.
    for (std::size_t i = 0; i < arrBefore.size(); ++i)
        eCGizmoBase::SetInstance(arrKinds[i], arrBefore[i]);
}

namespace
{
    class eCEditorModeApplication : public eCTestApplication
    {
    public:
        // The two flags are independent: editor alone, game alone, and a game inside the editor
        // can all be set up. Creating the object makes it the running application for as long as
        // it lives.
        eCEditorModeApplication(bool a_bEditor, bool a_bGame) : m_bEditor(a_bEditor), m_bGame(a_bGame)
        {
            SetInitialised(TSTrue);
        }
        TSBool IsEditorRunning() override { return m_bEditor; }
        TSBool IsGameRunning() override { return m_bGame; }

    private:
        bool m_bEditor, m_bGame;
    };
} // namespace

namespace
{
    // A shape gizmo that is hit where the test says, at the distance of its
    // frame's origin along x.
    class CShapeTestGizmo : public eCGizmoTranslateAndScale
    {
    public:
        TSBool PickShape(bCMatrix const &           a_matGizmo, eSRayIntersectionDesc &,
                         eCPrimitiveCollisionDesc & a_Collision) override
        {
            // Recorded before the hit test, so the list also shows the shapes that were asked and
            // missed.
            m_arrAsked.push_back(a_matGizmo.GetTranslation());
            for (bCVector const & vecHit : m_arrHits)
                if (a_matGizmo.GetTranslation() == vecHit)
                {
                    // The x coordinate doubles as the distance. A result of 20 therefore says that
                    // the shape at x = 20 answered.
                    a_Collision.GetIntersectionDistances().Add(vecHit.GetX());
                    return TSTrue;
                }
            return TSFalse;
        }
        std::vector<bCVector> m_arrHits;
        std::vector<bCVector> m_arrAsked;
    };
} // namespace

TEST_F(CollisionShapeEntityTest, DebugDrawingOutlinesTheShapesOfAnEntityWithoutVisualOutsideTheGame)
{
    CCountingGizmo    Gizmo;
    eEGizmoType const arrKinds[] = {eEGizmoType_TransformOBBCollisionShape, eEGizmoType_TransformCapsuleCollisionShape,
                                    eEGizmoType_TransformSphereCollisionShape, eEGizmoType_TranslateAndScale};
    // The former gizmos are kept in the order of the kinds, because the local gizmo has to leave
    // the table before it is destroyed.
    std::vector<eCGizmoBase *> arrBefore;
    for (eEGizmoType enuKind : arrKinds)
        arrBefore.push_back(eCGizmoBase::SetInstance(enuKind, &Gizmo));
    struct
    {
        char const * m_pcName;
        bool         m_bGame;
        TSBool       m_bGizmos;
        TSI32        m_iOutlines;
    } const arrCases[] = {
        // A box, a capsule and a sphere; the point and the mesh have none.
        {"editor", false, TSTrue, 3},
        {"game running", true, TSTrue, 0},
        {"gizmos off", false, TSFalse, 0},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Each case has its own application, which ends with the round and does not leave its mode
        // to the next one.
        eCEditorModeApplication Application(true, Case.m_bGame);
        eCCollisionShape_PS *   pComponent = nullptr;
        eCDynamicEntity *       pEntity    = NewShapedEntity(pComponent);
        // One shape of each drawable kind is added along with a point and a mesh. The expected 3
        // outlines therefore also show which two kinds are left out.
        pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
        pComponent->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Static, bCVector(0.0f), bCVector(1, 4, 0));
        pComponent->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, bCVector(0.0f), bCVector(1, 0, 0));
        pComponent->AddPointShape(eEShapeGroup_Static, bCVector(0.0f));
        pComponent->AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
        eCGizmoBase::EnableGizmoForPropertySets(Case.m_bGizmos);
        Gizmo.Reset();
        pComponent->OnRenderDebug();
        EXPECT_EQ(Gizmo.m_iOutlines, Case.m_iOutlines);
        // Debug drawing is red.
        EXPECT_EQ(Gizmo.m_arrColours, std::vector<TSU32>(static_cast<std::size_t>(Case.m_iOutlines), 0x3FFF0000));
        // Debug drawing shows shapes and offers no editing, so no handle may be drawn.
        EXPECT_EQ(Gizmo.m_iHandles, 0);
        // Restored inside the loop, since the switch is global and would otherwise stay off after
        // the last case.
        eCGizmoBase::EnableGizmoForPropertySets(TSTrue);
        pEntity->ReleaseReference();
    }
    for (std::size_t i = 0; i < arrBefore.size(); ++i)
        eCGizmoBase::SetInstance(arrKinds[i], arrBefore[i]);
}

TEST_F(CollisionShapeEntityTest, RayTestInTheEditorAsksTheShapeGizmosAndAnswersTheLastHit)
{
    // The editor runs without a game, and that selects the way through the gizmos. The test above
    // without this application takes the geometric way.
    eCEditorModeApplication Application(true, false);
    CShapeTestGizmo         Gizmo;
    eEGizmoType const arrKinds[] = {eEGizmoType_TransformOBBCollisionShape, eEGizmoType_TransformCapsuleCollisionShape,
                                    eEGizmoType_TransformSphereCollisionShape, eEGizmoType_TranslateAndScale};
    std::vector<eCGizmoBase *> arrBefore;
    for (eEGizmoType enuKind : arrKinds)
        arrBefore.push_back(eCGizmoBase::SetInstance(enuKind, &Gizmo));
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // The shapes stand at x = 10, 20, 30 and 40, so both the positions asked and the distances
    // returned identify a shape.
    AddSphere(*pComponent, eEShapeGroup_Static, 1.0f)->SetCenter(bCVector(10, 0, 0));
    pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(20, 0, 0), bCVector(1.0f));
    pComponent->AddPointShape(eEShapeGroup_Static, bCVector(30, 0, 0));
    pComponent->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Static, bCVector(40, 0, 0), bCVector(1, 4, 0));
    pComponent->AccessIgnoredByTraceRay() = true; // counts only outside the editor

    auto Test = [&](std::vector<bCVector> const & a_arrHits)
    {
        // Each call sets which positions count as hits and forgets which shapes were asked before.
        Gizmo.m_arrHits = a_arrHits;
        Gizmo.m_arrAsked.clear();
        eSRayIntersectionDesc   Desc;
        // The same marker as in the ray test outside the editor: an address that is compared but
        // never read through.
        eCCollisionDesc * const pStale = reinterpret_cast<eCCollisionDesc *>(&Desc);
        eCCollisionDesc *       pOut   = pStale;
        TSBool const            bHit   = pComponent->IntersectsRay(Desc, bCMatrix::GetIdentity(), &pOut);
        std::vector<TSF32>      arrDistances;
        if (pOut == pStale)
        {
            ADD_FAILURE() << "output left as it was";
            return arrDistances;
        }
        EXPECT_EQ(bHit, pOut != nullptr);
        if (pOut)
        {
            for (TSU32 i = 0; i < static_cast<eCPrimitiveCollisionDesc *>(pOut)->GetIntersectionCount(); ++i)
                arrDistances.push_back(
                    static_cast<eCPrimitiveCollisionDesc *>(pOut)->GetIntersectionDistance(static_cast<TSI32>(i)));
            pOut->ReleaseReference();
        }
        return arrDistances;
    };
    struct
    {
        char const *          m_pcName;
        std::vector<bCVector> m_arrHits;
        std::vector<TSF32>    m_arrDistances;
    } const arrCases[] = {
        {"the box only", {bCVector(20, 0, 0)}, {20.0f}},
        {"sphere and capsule: the capsule, last in the list", {bCVector(10, 0, 0), bCVector(40, 0, 0)}, {40.0f}},
        {"the point's gizmo is not asked", {bCVector(30, 0, 0)}, {}},
        {"nothing", {}, {}},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        EXPECT_EQ(Test(Case.m_arrHits), Case.m_arrDistances);
        // The list is the same in each case, hits or not. The search does not stop at a hit, which
        // is why the last hit is the one that answers. The point at x = 30 is missing from it.
        EXPECT_EQ(Gizmo.m_arrAsked,
                  (std::vector<bCVector>{bCVector(10, 0, 0), bCVector(20, 0, 0), bCVector(40, 0, 0)}));
    }

    // Gizmos switched off: none, and no gizmo is asked.
    eCGizmoBase::EnableGizmoForPropertySets(TSFalse);
    EXPECT_TRUE(Test({bCVector(20, 0, 0)}).empty());
    // The switch is looked at before the shapes, so the empty answer is not just a miss.
    EXPECT_TRUE(Gizmo.m_arrAsked.empty());
    eCGizmoBase::EnableGizmoForPropertySets(TSTrue);

    for (std::size_t i = 0; i < arrBefore.size(); ++i)
        eCGizmoBase::SetInstance(arrKinds[i], arrBefore[i]);
    pEntity->ReleaseReference();
}

TEST_F(CollisionShapeEntityTest, EditorEntriesListTheShapesAndNewAddsByName)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // An entity with an empty local box: 100-unit shapes at the origin.
    ASSERT_EQ(pComponent->GetNativePropertyCount(), 1);
    // With no shapes yet the one entry is New. Setting its value to a text is how the editor adds
    // a shape.
    bCPropertyConverterPtr pNew = pComponent->GetNativePropertyAt(0);
    ASSERT_TRUE(pNew.IsValid());
    EXPECT_EQ(pNew->GetPropertyName(), bCString("New"));
    // The text is compared without regard to case: box here, and Sphere and POINT below, are all
    // understood.
    EXPECT_TRUE(pNew->SetValueFromString(bCString("box")));
    ASSERT_EQ(pComponent->GetNumShapes(), 1u);
    EXPECT_EQ(pComponent->GetShapeAtIndex(0)->GetBox().GetExtent(), bCVector(100.0f));
    EXPECT_EQ(pComponent->GetShapeAtIndex(0)->GetCenter(), bCVector(0.0f));

    // With a local box: its centre and half its size.
    pEntity->SetLocalNodeBoundary(g_Box(0, 0, 0, 20, 40, 60));
    EXPECT_TRUE(pComponent->AddShapeByChoice(bCString("Sphere")));
    // The local box from (0, 0, 0) to (20, 40, 60) has its centre at (10, 20, 30) and half sizes
    // of the same numbers. The sphere takes the x part, 10, as its radius.
    EXPECT_EQ(pComponent->GetShapeAtIndex(1)->GetCenter(), bCVector(10, 20, 30));
    EXPECT_EQ(pComponent->GetShapeAtIndex(1)->GetSphere().GetRadius(), 10.0f);
    EXPECT_TRUE(pComponent->AddShapeByChoice(bCString("POINT")));
    // A point does not use the entity's box and stays at the origin, unlike the sphere above.
    EXPECT_EQ(pComponent->GetShapeAtIndex(2)->GetPoint(), bCVector(0.0f));
    EXPECT_TRUE(pComponent->AddShapeByChoice(bCString("ConvexMesh")));
    EXPECT_EQ(pComponent->GetShapeAtIndex(3)->GetShapeType(), eECollisionShapeType_ConvexHull);
    // Another text is a resource name; one that names nothing adds nothing.
    EXPECT_FALSE(pComponent->AddShapeByChoice(bCString("no_such_rock._xcom")));
    // No tree component: nothing from a tree.
    EXPECT_FALSE(pComponent->AddShapeByChoice(bCString("From SpeedTree_PS")));
    // The two refused texts must not leave an entry behind; the names below are counted from these
    // four shapes.
    ASSERT_EQ(pComponent->GetNumShapes(), 4u);

    char const * const arrNames[] = {"00: Box", "01: Sphere", "02: Point", "03: ConvexMesh", "New"};
    // Four shapes and the New entry, which comes last. Its index therefore moves with the number
    // of shapes.
    ASSERT_EQ(pComponent->GetNativePropertyCount(), 5);
    for (TSI32 i = 0; i < 5; ++i)
    {
        bCPropertyConverterPtr pEntry = pComponent->GetNativePropertyAt(i);
        ASSERT_TRUE(pEntry.IsValid()) << i;
        EXPECT_EQ(pEntry->GetPropertyName(), bCString(arrNames[i])) << i;
        bCString strCategory;
        pEntry->GetPropertyCategory(strCategory);
        EXPECT_EQ(strCategory, bCString("Shapes")) << i;
    }
    // The count is 5, so 5 is the first index past the end. Both bad indexes give an empty
    // converter pointer instead of failing.
    EXPECT_FALSE(pComponent->GetNativePropertyAt(5).IsValid());
    EXPECT_FALSE(pComponent->GetNativePropertyAt(-1).IsValid());

    // An entry shows the shape and its properties; it follows IsUnique.
    bCPropertyConverterPtr pSphere = pComponent->GetNativePropertyAt(1);
    EXPECT_EQ(pSphere->GetValueObject(), pComponent->GetShapeAtIndex(1));
    EXPECT_GT(pSphere->GetChildCount(), 0);
    // The component follows its template while it is not unique, so its shapes may not be edited
    // here. After the flag is set the entry is fetched again and can be changed.
    EXPECT_TRUE(pSphere->IsReadOnly());
    pComponent->SetIsUnique(true);
    EXPECT_FALSE(pComponent->GetNativePropertyAt(1)->IsReadOnly());
    // Through the list: a shape object goes in and out; other values are refused.
    bCPropertyConverterPtr pList = pSphere->GetParent();
    ASSERT_TRUE(pList.IsValid());
    // Index 4 is the New entry, which stands for a choice of text and holds no shape object.
    EXPECT_FALSE(pList->AddElement(pComponent->GetNativePropertyAt(4).GetInstance()));
    EXPECT_TRUE(pList->RemoveElement(pSphere.GetInstance()));
    EXPECT_EQ(pComponent->GetNumShapes(), 3u);
    // The entry still works after its shape was taken out of the list, so it keeps the shape alive
    // by itself.
    EXPECT_TRUE(pList->AddElement(pSphere.GetInstance()));
    ASSERT_EQ(pComponent->GetNumShapes(), 4u);
    // The sphere comes back at the end, at index 3, and not at its former index 1.
    EXPECT_EQ(pComponent->GetShapeAtIndex(3)->GetShapeType(), eECollisionShapeType_Sphere);
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Continuous collision
// ---------------------------------------------------------------------------

TEST_F(CollisionShapeEntityTest, AMovementCapsuleKeepsItsSkeletonAcrossSDKShapes)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // EnableCCD is not set on this capsule. Belonging to the movement group is enough for it to
    // get a skeleton.
    pComponent->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Movement, bCVector(0.0f), bCVector(30, 100, 0));
    eCCollisionShape * pShape  = pComponent->GetShapeAtIndex(0);
    // Skeletons are counted relative to this value, so those that other objects may hold do not
    // matter.
    NxU32 const        uBefore = LiveSkeletons();

    NxCapsuleShapeDesc Capsule;
    NxShape *          pFirst = NewSDKShape(Capsule, *pEntity, TSTrue);
    ASSERT_NE(pFirst, nullptr);
    // Binding is the moment at which the skeleton is made and attached to the SDK shape.
    pShape->SetProprietaryShape(pFirst);
    NxCCDSkeleton * const pSkeleton = pFirst->getCCDSkeleton();
    ASSERT_NE(pSkeleton, nullptr);
    EXPECT_EQ(LiveSkeletons(), uBefore + 1);
    // Unbound and bound to a new SDK shape: the same skeleton, none made.
    pFirst->setCCDSkeleton(nullptr);
    // The shape gives up its SDK shape but keeps the skeleton. The next line shows that it still
    // exists though no SDK shape uses it.
    pShape->SetProprietaryShape(nullptr);
    EXPECT_EQ(LiveSkeletons(), uBefore + 1);
    NxShape * pSecond = NewSDKShape(Capsule, *pEntity, TSTrue);
    pShape->SetProprietaryShape(pSecond);
    // The pointer is the same as before, so the skeleton was reused. The unchanged count also
    // rules out that another was made and dropped.
    EXPECT_EQ(pSecond->getCCDSkeleton(), pSkeleton);
    EXPECT_EQ(LiveSkeletons(), uBefore + 1);
    pSecond->setCCDSkeleton(nullptr);
    pShape->SetProprietaryShape(nullptr);
    pEntity->ReleaseReference();
}

TEST_F(CollisionShapeEntityTest, ContinuousCollisionMakesASkeletonOnlyForDynamicActorsAndDropsItWhenUnbound)
{
    struct
    {
        char const * m_pcName;
        TSBool       m_bDynamic;
        TSBool       m_bEnableCCD;
        TSBool       m_bSkeleton;
    } const arrCases[] = {
        {"dynamic with EnableCCD", TSTrue, TSTrue, TSTrue},
        {"static with EnableCCD", TSFalse, TSTrue, TSFalse},
        {"dynamic without EnableCCD", TSTrue, TSFalse, TSFalse},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCCollisionShape_PS * pComponent = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        eCCollisionShape *    pShape     = AddSphere(*pComponent, eEShapeGroup_Dynamic, 50.0f);
        // Set before the binding, because whether a skeleton is made is decided when the SDK shape
        // arrives.
        pShape->SetEnableCCD(Case.m_bEnableCCD);
        NxU32 const       uBefore = LiveSkeletons();
        NxSphereShapeDesc Sphere;
        Sphere.radius  = 0.5f;
        NxShape * pSDK = NewSDKShape(Sphere, *pEntity, Case.m_bDynamic);
        ASSERT_NE(pSDK, nullptr);
        pShape->SetProprietaryShape(pSDK);
        // A skeleton needs both conditions. The static actor has the setting and the third case
        // has the dynamic actor, and neither gets one.
        EXPECT_EQ(pSDK->getCCDSkeleton() != nullptr, Case.m_bSkeleton);
        EXPECT_EQ(LiveSkeletons(), uBefore + (Case.m_bSkeleton ? 1 : 0));
        // Unbound, a shape that is no movement shape gives its skeleton back.
        pSDK->setCCDSkeleton(nullptr);
        pShape->SetProprietaryShape(nullptr);
        // Unlike the movement capsule in the test above, this shape releases its skeleton on
        // unbinding, so the count returns to where it began.
        EXPECT_EQ(LiveSkeletons(), uBefore);
        // Made again and unbound while the scene's SDK is no longer the one
        // that made it: forgotten, not released through a dead SDK.
        if (Case.m_bSkeleton)
        {
            pShape->SetProprietaryShape(pSDK);
            pSDK->setCCDSkeleton(nullptr);
            // Taking the access away makes the engine see no SDK at all, which stands for a scene
            // whose SDK has changed since the skeleton was made.
            eCCollisionMeshResource2::SetSDKAccess(nullptr);
            pShape->SetProprietaryShape(nullptr);
            // The skeleton is still counted because the shape dropped its pointer without a
            // release. The next case reads its own starting count, so this one does not disturb
            // it.
            EXPECT_EQ(LiveSkeletons(), uBefore + 1);
            eCCollisionMeshResource2::SetSDKAccess([]() { return ms_pSDK; });
        }
        pEntity->ReleaseReference();
    }
}

TEST_F(CollisionShapeEntityTest, AnEntityTheEditorHoldsStillGetsNoSkeleton)
{
    struct
    {
        char const * m_pcName;
        bool         m_bGame;
        bool         m_bSimulated;
        TSBool       m_bSkeleton;
    } const arrCases[] = {
        {"editor, not simulated: frozen", false, false, TSFalse},
        {"editor, simulated", false, true, TSTrue},
        {"game inside the editor", true, false, TSTrue},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // The application reports the editor as running in all three cases. They differ in whether
        // a game runs inside it and whether the scene lists the entity as simulated.
        eCEditorModeApplication Application(true, Case.m_bGame);
        eCCollisionShape_PS *   pComponent = nullptr;
        eCDynamicEntity *       pEntity    = NewShapedEntity(pComponent);
        eCCollisionShape *      pShape     = AddSphere(*pComponent, eEShapeGroup_Dynamic, 50.0f);
        pShape->SetEnableCCD(TSTrue);
        if (Case.m_bSimulated)
            m_pScene->AddEditorSimulationEntity(*pEntity);
        // Checks the starting condition itself: an entity is frozen when no game runs and it is
        // not in the scene's list. If this were wrong, the skeleton checks below would say
        // nothing.
        ASSERT_EQ(m_pScene->IsEntityFrozen(*pEntity), !Case.m_bGame && !Case.m_bSimulated);
        NxU32 const       uBefore = LiveSkeletons();
        NxSphereShapeDesc Sphere;
        Sphere.radius  = 0.5f;
        NxShape * pSDK = NewSDKShape(Sphere, *pEntity, TSTrue);
        ASSERT_NE(pSDK, nullptr);
        pShape->SetProprietaryShape(pSDK);
        // Bound either way; only the skeleton depends on the freeze.
        EXPECT_EQ(pShape->GetProprietaryShape(), pSDK);
        EXPECT_EQ(pSDK->getCCDSkeleton() != nullptr, Case.m_bSkeleton);
        EXPECT_EQ(LiveSkeletons(), uBefore + (Case.m_bSkeleton ? 1 : 0));
        pSDK->setCCDSkeleton(nullptr);
        pShape->SetProprietaryShape(nullptr);
        EXPECT_EQ(LiveSkeletons(), uBefore);
        // The shared scene would otherwise keep an entry for an entity that is about to be
        // released.
        if (Case.m_bSimulated)
            m_pScene->RemoveEditorSimulationEntity(*pEntity);
        pEntity->ReleaseReference();
    }
}

TEST_F(CollisionShapeEntityTest, AVisibilityRangeObjectLivesFromCacheInToCacheOutOutsideTheProcessingRange)
{
    // The two rounds differ in the state at cache-out alone; the object is made at cache-in in
    // both.
    for (TSBool bInRange : {TSFalse, TSTrue})
    {
        SCOPED_TRACE(bInRange ? "in the processing range" : "outside the processing range");
        eCCollisionShape_PS * pComponent = nullptr;
        eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
        // Written without a notification, so the object asserted below comes from OnCacheIn and
        // not from the reaction to a new range.
        pComponent->AccessRange()        = eEPhysicRangeType_VisibilityRange;
        pComponent->OnCacheIn();
        ASSERT_NE(pEntity->GetPhysicObject(), nullptr);
        // The flag is set between the two calls, so cache-in has already run in the same way for
        // both rounds.
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, bInRange);
        pComponent->OnCacheOut();
        // In the processing range the entity owns the object's end.
        EXPECT_EQ(pEntity->GetPhysicObject() != nullptr, bInRange);
        // The entity did not really enter the range, so the flag is cleared before its release.
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
        pEntity->ReleaseReference();
    }
    // A processing-range component makes none at cache-in.
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    // The range was not touched here, so the component still has its default, the processing
    // range.
    pComponent->OnCacheIn();
    EXPECT_EQ(pEntity->GetPhysicObject(), nullptr);
    pEntity->ReleaseReference();
}

// In the editor a component added to an entity takes the unique flag of its
// template's component; other events, other components, template entities
// and runs outside the editor change nothing.
TEST_F(CollisionShapeEntityTest, InTheEditorAnAddedComponentTakesTheUniqueFlagOfItsTemplates)
{
    eCCollisionShape_PS * pComponent = nullptr;
    eCDynamicEntity *     pEntity    = NewShapedEntity(pComponent);
    eCTemplateEntity *    pTemplate  = NewShapedTemplate("Crate", {bCVector(0.0f)});
    eCCollisionShape_PS * pOwn       = ShapesOf(*pTemplate);
    // Set through the accessor, so no reaction to the change can carry the flag anywhere. The one
    // way for the entity's component to get it is the event below.
    pOwn->AccessIsUnique()           = true;
    pEntity->SetCreator(pTemplate);
    typedef eSEntityListenerEvent E;
    E const                       Added(E::eEEvent_PropertySetAdded, pComponent);
    {
        // The game runs without the editor, and the event is passed over. The answer is still
        // TRUE, so ignoring an event does not count as a failure.
        eCEditorModeApplication Application(false, true);
        EXPECT_FALSE(pComponent->IsEntityListener());
        EXPECT_TRUE(pComponent->OnListenEntityEvent(Added));
        EXPECT_FALSE(pComponent->GetIsUnique());
    }
    {
        eCEditorModeApplication Application(true, false);
        // Whether the component listens depends on the mode at the moment of asking. The same
        // component said no a few lines above.
        EXPECT_TRUE(pComponent->IsEntityListener());
        EXPECT_TRUE(pComponent->OnListenEntityEvent(E(E::eEEvent_NameChanged, pComponent)));
        EXPECT_FALSE(pComponent->GetIsUnique());
        // This event names the template's component and not the one that is asked. It is answered
        // with FALSE, while an event of another kind is answered with TRUE, and neither changes
        // the flag.
        EXPECT_FALSE(pComponent->OnListenEntityEvent(E(E::eEEvent_PropertySetAdded, pOwn)));
        EXPECT_FALSE(pComponent->GetIsUnique());
        // The event names this very component, it tells of an added property set, and the editor
        // runs. With these together the flag is copied from the template's component.
        EXPECT_TRUE(pComponent->OnListenEntityEvent(Added));
        EXPECT_TRUE(pComponent->GetIsUnique());
        // The template's own component follows nothing.
        pOwn->AccessIsUnique() = false;
        // The template has no creator to take a flag from, so the value set just above stays.
        EXPECT_TRUE(pOwn->OnListenEntityEvent(E(E::eEEvent_PropertySetAdded, pOwn)));
        EXPECT_FALSE(pOwn->GetIsUnique());
    }
    // The applications above ended the initialised state with them; the
    // scene admin answers only while it holds.
    eCTestApplication::SetInitialised(TSTrue);
    // The link to the template goes first, so the entity does not hold a template that has been
    // released.
    pEntity->SetCreator(nullptr);
    pTemplate->ReleaseReference();
    pEntity->ReleaseReference();
}

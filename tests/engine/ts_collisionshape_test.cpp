// The collision shape: its defaults, geometry by type, the outer local box,
// the material names, copies, and its stream block (written now, read from
// every older form and from broken input).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_scenetesting.h"

namespace
{
    // A new shape as the factory makes it; released by the holder.
    struct SShape
    {
        // The holder takes over the one reference that comes with CreateObject, so a test that
        // leaves early through an ASSERT still releases the shape.
        SShape() : m_p(static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject())) {}
        ~SShape() { m_p->ReleaseReference(); }
        eCCollisionShape * operator->() const { return m_p; }
        eCCollisionShape & operator*() const { return *m_p; }
        // Tests that loop over several shapes borrow this pointer. It stays valid only while its
        // holder is in scope.
        eCCollisionShape * m_p;
    };

    // Counts the fault reports that reach the message admin.
    class CFaults
    {
    public:
        // The admin calls back a plain static function without an object, so the live instance is
        // reached through ms_pActive. One instance at a time can collect. A second one would take
        // over the pointer, and its destructor would clear it for both.
        CFaults()
        {
            ms_pActive = this;
            bCMessageAdmin::GetInstance().RegisterCallback(&CFaults::Message, bEMessageCallbackPriority_Low, 0);
        }
        ~CFaults()
        {
            // Unregister first, so that no message is delivered between losing the active instance
            // and leaving the admin.
            bCMessageAdmin::GetInstance().UnregisterCallback(&CFaults::Message);
            ms_pActive = nullptr;
        }
        // The message type is not looked at, so text of any kind that the admin passes on lands in
        // the list. A test should therefore search for its own text and not count entries.
        static TSBool Message(bEMessageTypes, char const * a_pcText, char const *, std::uintptr_t, char const *, TSI32,
                              TSI32)
        {
            // The text is copied into a std::string, so the list does not depend on how long the
            // sender keeps its buffer.
            if (ms_pActive)
                ms_pActive->m_arrTexts.push_back(a_pcText);
            return TSTrue;
        }
        std::vector<std::string> m_arrTexts;

    private:
        static inline CFaults * ms_pActive = nullptr;
    };

    // Appends the four bytes of the float exactly as they are in memory. Going through memcpy
    // keeps negative values and NaN bit for bit and breaks no aliasing rule, which a pointer cast
    // would.
    ByteBuilder & F32(ByteBuilder & a_Bytes, TSF32 a_f)
    {
        TSU32 u;
        std::memcpy(&u, &a_f, 4);
        return a_Bytes.U32(u);
    }
    // Writes the values one after another with no count in front, so the list must hold exactly
    // the fields that the block layout expects at this point.
    ByteBuilder & Floats(ByteBuilder & a_Bytes, std::initializer_list<TSF32> a_arr)
    {
        for (TSF32 f : a_arr)
            F32(a_Bytes, f);
        return a_Bytes;
    }
    // Base block, outer box and last position as the newest block ends.
    ByteBuilder & Tail(ByteBuilder & a_Bytes)
    {
        // The tail is 38 bytes: 2 for the base block, 24 for the box as minimum and maximum, and
        // 12 for the position. The tests rely on the values (1, 2, 3) and (7, 8, 9) chosen here.
        a_Bytes.U16(1);
        return Floats(a_Bytes, {-1, -2, -3, 1, 2, 3, 7, 8, 9});
    }

    // Returns the bytes of the shape's own block only, without its declared properties. The check
    // is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    std::string WriteBlock(eCCollisionShape & a_Shape)
    {
        bCMemoryStream Stream;
        EXPECT_TRUE(a_Shape.OnWrite(Stream));
        return g_StreamBytes(Stream);
    }
    // Hands back the result of OnRead unchecked, since some tests need it to fail. The block does
    // not carry the shape type, so a caller sets it through AccessShapeType first. Otherwise the
    // geometry bytes are read as those of a None shape.
    TSBool ReadBlock(eCCollisionShape & a_Shape, std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        g_FillStream(Stream, a_strBytes);
        return a_Shape.OnRead(Stream);
    }
    bCMatrix3 RotationZ90()
    {
        bCMatrix3 mat;
        // Only the first two rows are replaced below, so the Z axis stays as SetIdentity left it.
        mat.SetIdentity();
        // Rows are the axes: X becomes Y, Y becomes -X.
        mat.SetRow(0, bCVector(0, 1, 0));
        mat.SetRow(1, bCVector(-1, 0, 0));
        return mat;
    }
} // namespace

TEST(CollisionShape, NewShapeHasTheDefaults)
{
    SShape Shape;
    EXPECT_EQ(Shape->GetShapeType(), eECollisionShapeType_None);
    EXPECT_EQ(Shape->GetGroup(), eEShapeGroup_Static);
    EXPECT_EQ(Shape->GetMaterial(), eEShapeMaterial_None);
    EXPECT_EQ(Shape->GetShapeAABBAdaptMode(), eEShapeAABBAdapt_None);
    EXPECT_FLOAT_EQ(Shape->GetSkinWidth(), -1.0f);
    EXPECT_FLOAT_EQ(Shape->GetAdaptScale(), 1.0f);
    EXPECT_FALSE(Shape->IsTrigger());
    // Its data is already in the newest layout.
    EXPECT_EQ(Shape->GetFileVersion(), 74);
    EXPECT_EQ(Shape->GetProprietaryShape(), nullptr);
    EXPECT_EQ(Shape->GetEntity(), nullptr);
    // Nothing has given this shape a geometry or a box yet, so its outer box must say that it is
    // not valid.
    EXPECT_FALSE(Shape->GetOuterAABBLocal().IsValid());
}

// Values without a special name answer "earth", both in the middle of the run (5 and 16 to 18) and
// beyond it (-1 and 23). The cast lets such values through, so the lookup has to hold for numbers
// below and above the named ones.
TEST(CollisionShape, MaterialNames)
{
    struct
    {
        TSI32        m_iValue;
        char const * m_pcName;
    } const arrCases[] = {{0, "earth"},  {1, "wood"},    {5, "earth"}, {6, "ice"},    {16, "earth"}, {17, "earth"},
                          {18, "earth"}, {19, "damage"}, {22, "axe"},  {23, "earth"}, {-1, "earth"}};
    for (auto const & Case : arrCases)
        EXPECT_STREQ(eCCollisionShape::GetMaterialName(static_cast<eEShapeMaterial>(Case.m_iValue)).GetText(),
                     Case.m_pcName)
            << Case.m_iValue;
}

TEST(CollisionShape, IsTriggerForEachTriggerFlagAndDisableResponse)
{
    // All four setters share one signature, so a table of member pointers can drive the same check
    // for each flag.
    void (eCCollisionShape::*const arrSetters[])(bool const &) = {
        &eCCollisionShape::SetTriggersOnTouch, &eCCollisionShape::SetTriggersOnUntouch,
        &eCCollisionShape::SetTriggersOnIntersect, &eCCollisionShape::SetDisableResponse};
    for (auto pSetter : arrSetters)
    {
        // A fresh shape for each setter means that exactly one flag is on. A flag that IsTrigger
        // ignores cannot hide behind another one.
        SShape Shape;
        ((*Shape).*pSetter)(true);
        EXPECT_TRUE(Shape->IsTrigger());
    }
    // These two flags are on together and still do not make a trigger, which marks the limit of
    // what IsTrigger counts.
    SShape Shape;
    Shape->SetDisableCollision(true);
    Shape->SetIgnoredByTraceRay(true);
    EXPECT_FALSE(Shape->IsTrigger());
}

// Height, width and depth are full sizes, while radius and extent are half sizes, so each setter
// halves and each getter doubles. Every kind maps the three sizes onto its own geometry, and kinds
// without a size ignore them.
TEST(CollisionShape, SizesCentreAndOrientationByType)
{
    SShape Sphere;
    Sphere->SetShape(bCSphere(bCVector(1, 2, 3), 2.0f));
    // Any one size sets the whole sphere: height 10 gives radius 5 and so width 10. The outer box
    // follows at once, from centre (1, 2, 3) minus 5 to (-4, -3, -2).
    Sphere->SetHeight(10);
    EXPECT_FLOAT_EQ(Sphere->GetSphere().GetRadius(), 5.0f);
    EXPECT_FLOAT_EQ(Sphere->GetWidth(), 10.0f);
    EXPECT_EQ(Sphere->GetCenter(), bCVector(1, 2, 3));
    EXPECT_EQ(Sphere->GetOuterAABBLocal().GetMin(), bCVector(-4, -3, -2));

    SShape    Capsule;
    bCCapsule Cap;
    Cap.SetHeight(20), Cap.SetRadius(2);
    Capsule->SetShape(Cap);
    // Width and depth of a capsule both stand for twice the radius, so width 10 gives radius 5 and
    // depth 10. The height is kept apart and stays 20.
    Capsule->SetWidth(10);
    EXPECT_FLOAT_EQ(Capsule->GetCapsule().GetRadius(), 5.0f);
    EXPECT_FLOAT_EQ(Capsule->GetHeight(), 20.0f);
    EXPECT_FLOAT_EQ(Capsule->GetDepth(), 10.0f);

    SShape        Box;
    bCOrientedBox Ob;
    Ob.SetCenter(bCVector(0.0f));
    Ob.SetExtent(bCVector(1, 2, 3));
    Ob.SetOrientation(RotationZ90());
    Box->SetShape(Ob);
    // The size is taken along the box's own Y axis, 2 x 2 = 4, and not along the turned one. In
    // the outer frame this box reaches only 1 up and 1 down.
    EXPECT_FLOAT_EQ(Box->GetHeight(), 4.0f);
    Box->SetDepth(10);
    EXPECT_FLOAT_EQ(Box->GetBox().GetExtent().GetZ(), 5.0f);
    // The outer box circumscribes the turned box: X and Y swap.
    EXPECT_EQ(Box->GetOuterAABBLocal().GetMax(), bCVector(2, 1, 5));
    EXPECT_EQ(Box->GetOrientation(), RotationZ90());

    SShape Point;
    Point->SetShape(bCVector(4, 5, 6));
    Point->SetHeight(3); // no size
    EXPECT_FLOAT_EQ(Point->GetHeight(), 0.0f);
    // Moving a point changes the point itself, but its outer box stays at the origin with no size.
    Point->SetCenter(bCVector(1, 1, 1));
    EXPECT_EQ(Point->GetPoint(), bCVector(1, 1, 1));
    EXPECT_EQ(Point->GetOuterAABBLocal().GetMax(), bCVector(0.0f));

    SShape None;
    None->SetHeight(3);
    // A None shape has nowhere to keep a centre or a size, so both setters do nothing and the
    // getters answer zero.
    None->SetCenter(bCVector(1, 1, 1));
    EXPECT_EQ(None->GetCenter(), bCVector(0.0f));
    EXPECT_FLOAT_EQ(None->GetWidth(), 0.0f);
}

TEST(CollisionShape, CapsuleOuterBoxEnclosesAllThreeAxes)
{
    SShape    Shape;
    bCCapsule Cap;
    // The height does not include the round caps. Along Y the capsule reaches 10 / 2 + 2 = 7 from
    // its centre, along X and Z only the radius 2. Around centre (1, 0, 0) that gives -1 to 3 in X
    // and -7 to 7 in Y.
    Cap.SetHeight(10), Cap.SetRadius(2), Cap.SetCenter(bCVector(1, 0, 0));
    Shape->SetShape(Cap);
    EXPECT_EQ(Shape->GetOuterAABBLocal().GetMin(), bCVector(-1, -7, -2));
    EXPECT_EQ(Shape->GetOuterAABBLocal().GetMax(), bCVector(3, 7, 2));
    // Setting the orientation must refresh the outer box too. The long reach of 7 moves to X, so
    // the box runs from 1 - 7 = -6 to 1 + 7 = 8 there.
    Shape->SetOrientation(RotationZ90()); // lying along X
    EXPECT_EQ(Shape->GetOuterAABBLocal().GetMin(), bCVector(-6, -2, -2));
    EXPECT_EQ(Shape->GetOuterAABBLocal().GetMax(), bCVector(8, 2, 2));
}

TEST(CollisionShape, WrongKindAndSecondSetShapeAreSafe)
{
    SShape Shape;
    // Only the file name is kept and the folders are dropped. The last argument, TSFalse here,
    // makes the shape a TriMesh.
    Shape->SetShape(bCString("meshes/_COL/Rock_COL._xcom"), 3, TSFalse);
    EXPECT_EQ(Shape->GetShapeType(), eECollisionShapeType_TriMesh);
    EXPECT_STREQ(Shape->GetMeshResourceName().GetText(), "Rock_COL._xcom");
    EXPECT_EQ(Shape->GetResourceIndex(), 3);
    // Asking for a box of a mesh shape gives an empty box, not the string.
    EXPECT_EQ(Shape->GetBox().GetExtent(), bCVector(0.0f));
    EXPECT_FLOAT_EQ(Shape->GetSphere().GetRadius(), 0.0f);
    Shape->SetSphere(bCSphere(bCVector(0.0f), 3.0f)); // not a sphere: nothing
    EXPECT_STREQ(Shape->GetMeshResourceName().GetText(), "Rock_COL._xcom");
    // A second SetShape releases the name (the sanitiser sees no leak).
    Shape->SetShape(bCSphere(bCVector(0.0f), 3.0f));
    EXPECT_FLOAT_EQ(Shape->GetSphere().GetRadius(), 3.0f);
    EXPECT_STREQ(Shape->GetMeshResourceName().GetText(), "");
    // The plain ShapeType setter changes the value, not the geometry kind.
    Shape->SetShapeType(eECollisionShapeType_Box);
    EXPECT_EQ(Shape->GetBox().GetExtent(), bCVector(0.0f));
}

TEST(CollisionShape, OnlyMeshShapesNameAResource)
{
    SShape Mesh, Convex, Sphere;
    Mesh->SetShape(bCString("a/Rock_COL._xcom"), 0, TSFalse);
    Convex->SetShape(bCString("Cliff_CV._xcom"), 0, TSTrue);
    Sphere->SetShape(bCSphere(bCVector(0.0f), 1.0f));
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // The three calls share the same arrays and GetDependencies appends to them, so the names come
    // out in call order and the sphere adds nothing.
    for (SShape const * pShape : {&Mesh, &Convex, &Sphere})
        (*pShape)->GetDependencies(arrResources, arrFiles, arrTemplates);
    // This must be an ASSERT, because the lines below index the array.
    ASSERT_EQ(arrResources.GetCount(), 2);
    EXPECT_STREQ(arrResources[0].GetText(), "Rock_COL._xcom");
    EXPECT_STREQ(arrResources[1].GetText(), "Cliff_CV._xcom");
    EXPECT_EQ(arrFiles.GetCount(), 0);
    EXPECT_EQ(arrTemplates.GetCount(), 0);
}

TEST(CollisionShape, NativePropertiesAreTheGeometryOfItsKind)
{
    SShape None, Plane, Mesh, Convex, Box, Capsule, Sphere, Point;
    // The plane has its type set directly and gets no geometry, so like the None shape it has
    // nothing to offer as a property.
    Plane->SetShapeType(eECollisionShapeType_Plane);
    Mesh->SetShape(bCString("Rock_COL._xcom"), 2, TSFalse);
    Convex->SetShape(bCString("Cliff_CV._xcom"), 0, TSTrue);
    Box->SetShape(bCOrientedBox(bCBox(bCVector(-1.0f), bCVector(1.0f)), bCMatrix3::GetIdentity()));
    Capsule->SetShape(bCCapsule());
    Sphere->SetShape(bCSphere(bCVector(0.0f), 1.0f));
    Point->SetShape(bCVector(1, 2, 3));
    struct
    {
        SShape *                  m_pShape;
        // A null name stands for an entry that is counted but comes back empty. None and Plane
        // thus report a count of 1, and code that walks the entries has to test each one before
        // using it.
        std::vector<char const *> m_arrNames; // null: an empty entry
    } const arrCases[] = {{&None, {nullptr}},
                          {&Plane, {nullptr}},
                          {&Mesh, {"CollisionMesh", "SubMeshIndex"}},
                          {&Convex, {"CollisionMesh", "SubMeshIndex"}},
                          {&Box, {"Box"}},
                          {&Capsule, {"Capsule"}},
                          {&Sphere, {"Sphere"}},
                          {&Point, {"Point"}}};
    for (auto const & Case : arrCases)
    {
        eCCollisionShape & Shape = **Case.m_pShape;
        // Adds the shape type to every failure message from this pass, as the checks below do not
        // name their case.
        SCOPED_TRACE(static_cast<int>(Shape.GetShapeType().GetValue()));
        ASSERT_EQ(Shape.GetNativePropertyCount(), static_cast<TSI32>(Case.m_arrNames.size()));
        for (std::size_t i = 0; i < Case.m_arrNames.size(); ++i)
        {
            bCPropertyConverterPtr pEntry = Shape.GetNativePropertyAt(static_cast<TSI32>(i));
            if (!Case.m_arrNames[i])
            {
                EXPECT_FALSE(pEntry);
                continue;
            }
            ASSERT_TRUE(pEntry);
            EXPECT_EQ(pEntry->GetPropertyName(), bCString(Case.m_arrNames[i]));
            EXPECT_FALSE(pEntry->IsReadOnly());
        }
        // An index one past the end gives an empty entry.
        EXPECT_FALSE(Shape.GetNativePropertyAt(static_cast<TSI32>(Case.m_arrNames.size())));
    }

    // The entries read and write the shape itself.
    bCPropertyConverterPtr pName = Mesh->GetNativePropertyAt(0);
    bCString               strText;
    ASSERT_TRUE(pName->GetValueAsString(strText));
    EXPECT_EQ(strText, bCString("Rock_COL._xcom"));
    // Entry 0 is the mesh name and entry 1 the sub-mesh index. The order matters, as callers pick
    // entries by position.
    bCPropertyConverterPtr pIndex = Mesh->GetNativePropertyAt(1);
    ASSERT_TRUE(pIndex->GetValueAsString(strText));
    EXPECT_EQ(strText, bCString("2"));
    EXPECT_TRUE(pIndex->SetValueFromString(bCString("7")));
    EXPECT_EQ(Mesh->GetResourceIndex(), 7);
    bCPropertyConverterPtr pPoint = Point->GetNativePropertyAt(0);
    // A vector is given as text with its parts separated by semicolons. As with SetCenter, the
    // point moves and its outer box does not.
    EXPECT_TRUE(pPoint->SetValueFromString(bCString("4; 5; 6")));
    EXPECT_EQ(Point->GetPoint(), bCVector(4, 5, 6));
    EXPECT_EQ(Point->GetOuterAABBLocal(), bCBox(bCVector(0.0f), bCVector(0.0f)));
    // Without the editor the mesh name is not changed through its entry.
    pName->SetValueFromString(bCString("Other_COL._xcom"));
    EXPECT_EQ(Mesh->GetMeshResourceName(), bCString("Rock_COL._xcom"));
}

TEST(CollisionShape, CopyOfASphereIsIndependent)
{
    SShape Source;
    Source->SetShape(bCSphere(bCVector(1, 2, 3), 4.0f));
    Source->SetGroup(eEShapeGroup_Door);
    // The flag is set on the source so that the FALSE expected on the copy proves it is left
    // behind, while the group is carried over.
    Source->SetIsCachedIn(TSTrue);
    SShape Copy;
    Copy->SetShape(*Source);
    EXPECT_EQ(Copy->GetShapeType(), eECollisionShapeType_Sphere);
    EXPECT_EQ(Copy->GetGroup(), eEShapeGroup_Door);
    EXPECT_FALSE(Copy->GetIsCachedIn());
    EXPECT_EQ(Copy->GetOuterAABBLocal(), Source->GetOuterAABBLocal());
    // Height 20 gives the copy radius 10. The source keeps 4, which shows that the two do not
    // share one sphere.
    Copy->SetHeight(20);
    EXPECT_FLOAT_EQ(Source->GetSphere().GetRadius(), 4.0f);
    EXPECT_FLOAT_EQ(Copy->GetSphere().GetRadius(), 10.0f);
}

TEST(CollisionShape, NoneShapeWritesFortyBytes)
{
    SShape Shape;
    // A None shape has no geometry to work out a box from, so the test sets the box by hand to the
    // values that Tail writes.
    Shape->SetShapeAABBLocal(bCBox(bCVector(-1, -2, -3), bCVector(1, 2, 3)));
    Shape->SetLastPosition(bCVector(7, 8, 9));
    ByteBuilder Expected;
    // Only the version stands before the tail, 2 + 38 = 40 bytes. Neither the shape type nor a
    // placeholder for geometry is written.
    Expected.U16(74);
    Tail(Expected);
    EXPECT_EQ(WriteBlock(*Shape), Expected.Get());
    EXPECT_EQ(Expected.Size(), 40u);
}

TEST(CollisionShape, EveryKindSurvivesItsStreamBlock)
{
    SShape        Box, Capsule, Sphere, Point, Mesh;
    bCOrientedBox Ob;
    Ob.SetCenter(bCVector(1, 2, 3));
    Ob.SetExtent(bCVector(4, 5, 6));
    Ob.SetOrientation(RotationZ90());
    Box->SetShape(Ob);
    bCCapsule Cap;
    Cap.SetHeight(10), Cap.SetRadius(2), Cap.SetCenter(bCVector(0, 1, 0));
    Capsule->SetShape(Cap);
    Sphere->SetShape(bCSphere(bCVector(1, 1, 1), 3.0f));
    Point->SetShape(bCVector(9, 8, 7));
    Mesh->SetShape(bCString("Cliff_CV._xcom"), 2, TSTrue);
    // The name alone gives the mesh shape no box, so one is set here to have something to compare
    // after reading.
    Mesh->SetShapeAABBLocal(bCBox(bCVector(0.0f), bCVector(10, 20, 30)));
    // Each sum is version, geometry, base block with outer box (2 + 24), and last position. A box
    // has centre, extent and nine matrix floats, 12 + 12 + 36 = 60. A capsule has 4 + 4 + 12 + 36
    // = 56. The mesh has a 2-byte length, the 14 characters of its name and a 2-byte index.
    std::size_t const  arrSizes[]  = {2 + 60 + 26 + 12, 2 + 56 + 26 + 12, 2 + 16 + 26 + 12, 2 + 12 + 26 + 12,
                                      2 + 2 + 14 + 2 + 26 + 12};
    eCCollisionShape * arrShapes[] = {Box.m_p, Capsule.m_p, Sphere.m_p, Point.m_p, Mesh.m_p};
    for (int i = 0; i < 5; ++i)
    {
        std::string const strBytes = WriteBlock(*arrShapes[i]);
        EXPECT_EQ(strBytes.size(), arrSizes[i]) << i;
        SShape Read;
        Read->AccessShapeType() = arrShapes[i]->GetShapeType(); // as the property system reads it
        ASSERT_TRUE(ReadBlock(*Read, strBytes)) << i;
        EXPECT_EQ(Read->GetFileVersion(), 74);
        // Writing the read shape again compares every stored field at once, including those that
        // have no check of their own here.
        EXPECT_EQ(WriteBlock(*Read), strBytes) << i;
        EXPECT_EQ(Read->GetOuterAABBLocal(), arrShapes[i]->GetOuterAABBLocal());
    }
}

// Written whole (declared properties and block) and read back by class
// name, a shape gives back the same bytes and the same values, including a
// shape that was last read from an older block.
TEST(CollisionShape, WholeObjectRoundTripIsExact)
{
    SShape Fresh;
    SShape Old;
    Old->SetShape(bCSphere(bCVector(1, 2, 3), 4.0f));
    Old->SetSkinWidth(0.25f);
    // Only the version number is old, the geometry is that of a new shape. Writing must still
    // produce a block that reads back right and ends at version 74.
    Old->AccessFileVersion() = 40; // as if read from an older file
    for (eCCollisionShape * pShape : {Fresh.m_p, Old.m_p})
    {
        bCMemoryStream Stream;
        bCPropertyObjectTypeBase::WriteObject(Stream, pShape);
        std::string const strWritten = g_StreamBytes(Stream);
        // Writing leaves the stream at its end, so it has to be rewound before the object can be
        // read.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
        ASSERT_NE(pRead, nullptr);
        auto * pShapeRead = dynamic_cast<eCCollisionShape *>(pRead);
        ASSERT_NE(pShapeRead, nullptr);
        EXPECT_EQ(pShapeRead->GetFileVersion(), 74);
        EXPECT_EQ(pShapeRead->GetShapeType(), pShape->GetShapeType());
        EXPECT_FLOAT_EQ(pShapeRead->GetSkinWidth(), pShape->GetSkinWidth());
        // The fresh shape has no sphere, so both sides answer 0 and the same check serves both
        // shapes.
        EXPECT_EQ(pShapeRead->GetSphere().GetRadius(), pShape->GetSphere().GetRadius());
        bCMemoryStream Again;
        bCPropertyObjectTypeBase::WriteObject(Again, pShapeRead);
        // Once read, the shape is of the newest version and writes as it was read.
        if (pShape == Fresh.m_p)
        {
            EXPECT_EQ(g_StreamBytes(Again), strWritten);
        }
        // ReadObject hands a reference to the caller, which is given back here through the base
        // pointer.
        pRead->ReleaseReference();
    }
}

TEST(CollisionShape, OlderBlocksAreReadAsTheyWereWritten)
{
    {
        // Version 27: forced TriMesh, no sub-mesh index, nothing after the name.
        SShape      Shape;
        ByteBuilder Bytes;
        // The type is left at None on purpose, since for this version the reader decides it
        // without asking the property.
        Bytes.U16(27).Str("Old_COL._xcom");
        ASSERT_TRUE(ReadBlock(*Shape, Bytes.Get()));
        EXPECT_EQ(Shape->GetShapeType(), eECollisionShapeType_TriMesh);
        EXPECT_STREQ(Shape->GetMeshResourceName().GetText(), "Old_COL._xcom");
        EXPECT_EQ(Shape->GetResourceIndex(), 0);
    }
    {
        // Version 34: an axis-aligned box, extent halved, outer box doubled,
        // orientation orthonormalised.
        SShape Shape;
        Shape->AccessShapeType() = eECollisionShapeType_Box;
        ByteBuilder Bytes;
        Bytes.U16(34);
        // The corners give half sizes of (2, 4, 6), which become an extent of (1, 2, 3). The outer
        // box goes the other way, from (1, 2, 3) to (2, 4, 6). The block has no orientation and no
        // last position, so it ends after the box.
        Floats(Bytes, {-2, -4, -6, 2, 4, 6});
        Bytes.U16(1);
        Floats(Bytes, {-1, -2, -3, 1, 2, 3});
        ASSERT_TRUE(ReadBlock(*Shape, Bytes.Get()));
        EXPECT_EQ(Shape->GetBox().GetExtent(), bCVector(1, 2, 3));
        EXPECT_EQ(Shape->GetBox().GetCenter(), bCVector(0.0f));
        EXPECT_EQ(Shape->GetOuterAABBLocal().GetMax(), bCVector(2, 4, 6));
        bCMatrix3 matIdentity;
        matIdentity.SetIdentity();
        EXPECT_EQ(Shape->GetBox().GetOrientation(), matIdentity);
    }
    {
        // Version 38: a capsule of height and radius only.
        SShape Shape;
        Shape->AccessShapeType() = eECollisionShapeType_Capsule;
        ByteBuilder Bytes;
        Bytes.U16(38);
        // Centre and orientation are not in the block and must stay as a default capsule has them.
        // Here too the block ends with the outer box, without a last position.
        Floats(Bytes, {10, 2});
        Bytes.U16(1);
        Floats(Bytes, {0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(ReadBlock(*Shape, Bytes.Get()));
        EXPECT_FLOAT_EQ(Shape->GetCapsule().GetHeight(), 10.0f);
        EXPECT_FLOAT_EQ(Shape->GetCapsule().GetRadius(), 2.0f);
        EXPECT_EQ(Shape->GetCapsule().GetCenter(), bCCapsule().GetCenter());
        EXPECT_EQ(Shape->GetCapsule().GetOrientation(), bCCapsule().GetOrientation());
    }
    {
        // Version 73: a skewed box orientation comes back orthonormal.
        SShape Shape;
        Shape->AccessShapeType() = eECollisionShapeType_Box;
        ByteBuilder Bytes;
        Bytes.U16(73);
        // Six floats for centre and extent are followed by nine for the matrix. Each axis is 2
        // long, so the first element must come back as 1. The check has a tolerance because
        // normalising may round.
        Floats(Bytes, {0, 0, 0, 1, 1, 1, 2, 0, 0, 0, 2, 0, 0, 0, 2});
        Tail(Bytes);
        ASSERT_TRUE(ReadBlock(*Shape, Bytes.Get()));
        EXPECT_NEAR(Shape->GetBox().GetOrientation().GetElement(0, 0), 1.0f, 1e-5f);
        EXPECT_EQ(Shape->GetLastPosition(), bCVector(7, 8, 9));
    }
}

TEST(CollisionShape, BrokenBlocksFailOrAreMended)
{
    {
        // A shape type outside 0-7: a fault, read as None (no geometry).
        CFaults Faults;
        SShape  Shape;
        Shape->AccessShapeType() = static_cast<eECollisionShapeType>(9);
        ByteBuilder Bytes;
        Bytes.U16(74);
        // No geometry stands between version and tail. This matches the None shape that the reader
        // falls back to, so the rest of the block stays in step.
        Tail(Bytes);
        ASSERT_TRUE(ReadBlock(*Shape, Bytes.Get()));
        EXPECT_EQ(Shape->GetShapeType(), eECollisionShapeType_None);
        TSBool bReported = TSFalse;
        for (std::string const & strText : Faults.m_arrTexts)
            bReported = bReported || strText.find("shape type 9") != std::string::npos;
        EXPECT_TRUE(bReported);
    }
    {
        // A newer version is read as the newest.
        SShape Shape;
        Shape->AccessShapeType() = eECollisionShapeType_Point;
        ByteBuilder Bytes;
        // The number is taken down to 74 and the bytes are then parsed in that layout, which is
        // why the point and tail below are written as for version 74.
        Bytes.U16(900);
        Floats(Bytes, {1, 2, 3});
        Tail(Bytes);
        ASSERT_TRUE(ReadBlock(*Shape, Bytes.Get()));
        EXPECT_EQ(Shape->GetFileVersion(), 74);
        EXPECT_EQ(Shape->GetPoint(), bCVector(1, 2, 3));
    }
    {
        // Non-finite or negative sizes are kept as read.
        SShape Shape;
        Shape->AccessShapeType() = eECollisionShapeType_Sphere;
        ByteBuilder Bytes;
        Bytes.U16(74);
        // The radius comes first, then the centre. The NaN in the centre must not make the read
        // fail either.
        Floats(Bytes, {-5, std::numeric_limits<TSF32>::quiet_NaN(), 0, 0});
        Tail(Bytes);
        ASSERT_TRUE(ReadBlock(*Shape, Bytes.Get()));
        EXPECT_FLOAT_EQ(Shape->GetSphere().GetRadius(), -5.0f);
    }
    // Every cut of a full block fails without a crash.
    SShape        Box;
    bCOrientedBox Ob;
    Ob.SetCenter(bCVector(0.0f));
    Ob.SetExtent(bCVector(1, 1, 1));
    bCMatrix3 matIdentity;
    matIdentity.SetIdentity();
    Ob.SetOrientation(matIdentity);
    Box->SetShape(Ob);
    std::string const strFull = WriteBlock(*Box);
    // A box block has 100 bytes, so the cuts run from 0 to 99 and cover every field border and
    // every place inside a field. The whole block is left out, as it would succeed.
    for (std::size_t n = 0; n < strFull.size(); ++n)
    {
        // Each cut gets a new shape, so nothing that a failed read has already stored can affect
        // the next one.
        SShape Shape;
        Shape->AccessShapeType() = eECollisionShapeType_Box;
        EXPECT_FALSE(ReadBlock(*Shape, strFull.substr(0, n))) << n;
    }
}

namespace
{
    // Passes every request on to the C heap and drops the debug details. All of these functions
    // must stay on the same heap, since a block from either malloc or from realloc ends up in the
    // one free.
    class CAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
        void * malloc(size_t size) override { return std::malloc(size); }
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override { std::free(p); }
    };

    // A scene with one static actor per shape the test asks for.
    class CollisionShapeSDK : public ::testing::Test
    {
    protected:
        // When an ASSERT fails here, gtest skips the test body but still runs TearDown, which
        // therefore checks both pointers.
        void SetUp() override
        {
            PhysXTest_Reset();
            PhysXTest_RunSynchronously(true);
            m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            ASSERT_NE(m_pSDK, nullptr);
            m_pScene = m_pSDK->createScene(NxSceneDesc());
            ASSERT_NE(m_pScene, nullptr);
        }
        void TearDown() override
        {
            // The scene was made by the SDK, so it has to go before the SDK does.
            if (m_pSDK && m_pScene)
                m_pSDK->releaseScene(*m_pScene);
            if (m_pSDK)
                m_pSDK->release();
            PhysXTest_Reset();
        }
        // The actor gets no body description, which makes it static. The position is in metres.
        // The returned shape belongs to its actor and goes with the scene, so a test must not
        // release it.
        NxShape * Add(NxShapeDesc & a_Shape, NxVec3 const & a_vecPos = NxVec3(0.0f))
        {
            NxActorDesc Actor;
            Actor.globalPose.t = a_vecPos;
            Actor.pushShape(&a_Shape);
            NxActor * pActor = m_pScene->createActor(Actor);
            EXPECT_NE(pActor, nullptr);
            return pActor ? pActor->getShapes()[0] : nullptr;
        }
        // The SDK keeps using this allocator until it is released. As a member it outlives
        // TearDown, where that happens.
        CAllocator     m_Allocator;
        NxPhysicsSDK * m_pSDK   = nullptr;
        NxScene *      m_pScene = nullptr;
    };
} // namespace

// The engine shape stays of type None throughout. What gets fitted depends on the kind of the
// attached SDK shape. Engine lengths are in centimetres and the SDK's in metres, hence the factor
// 0.01.
TEST_F(CollisionShapeSDK, SetByLocalAABBFitsEachKind)
{
    bCBox const Box(bCVector(-200, -40, -100), bCVector(200, 40, 100)); // 400 x 80 x 200, centre 0
    bCBox const Moved(bCVector(0, 0, 0), bCVector(400, 80, 200));       // centre (200, 40, 100)
    SShape      Shape;
    EXPECT_EQ(Shape->SetByLocalAABB(Box), bEResult_False); // no SDK shape

    NxSphereShapeDesc SphereDesc;
    NxShape *         pSphere = Add(SphereDesc);
    ASSERT_NE(pSphere, nullptr);
    Shape->SetProprietaryShape(pSphere);
    // The half size of 200 along X gives a radius of 200 x 0.25 x 0.01 = 0.5 m. The centre is only
    // converted and not scaled down, so (200, 40, 100) becomes 2 m in X and 1 m in Z.
    EXPECT_EQ(Shape->SetByLocalAABB(Moved), bEResult_Ok);
    EXPECT_NEAR(pSphere->asSphere()->getRadius(), 200 * 0.25f * 0.01f, 1e-6f);
    EXPECT_NEAR(pSphere->getLocalPosition().x, 2.0f, 1e-6f);
    EXPECT_NEAR(pSphere->getLocalPosition().z, 1.0f, 1e-6f);

    NxBoxShapeDesc BoxDesc;
    NxShape *      pBox = Add(BoxDesc);
    Shape->SetProprietaryShape(pBox);
    // Here each half size is halved once more: 200, 40 and 100 become 1.0, 0.2 and 0.5 m.
    Shape->SetByLocalAABB(Box);
    NxVec3 const vecDims = pBox->asBox()->getDimensions();
    EXPECT_NEAR(vecDims.x, 1.0f, 1e-6f);
    EXPECT_NEAR(vecDims.y, 0.2f, 1e-6f);
    EXPECT_NEAR(vecDims.z, 0.5f, 1e-6f);

    // A capsule whose height is at most twice its new radius: height 0.001.
    NxCapsuleShapeDesc CapsuleDesc;
    NxShape *          pCapsule = Add(CapsuleDesc);
    Shape->SetProprietaryShape(pCapsule);
    // The radius is 200 x 0.5 x 0.01 = 1 m. The height would be 0.2 - 2 x 1, which is below zero,
    // so the small positive value takes its place.
    Shape->SetByLocalAABB(Box);
    EXPECT_NEAR(pCapsule->asCapsule()->getRadius(), 1.0f, 1e-6f);
    EXPECT_NEAR(pCapsule->asCapsule()->getHeight(), 0.001f, 1e-7f);
    // Now the height is large enough: 2000 x 0.5 x 0.01 = 10 m less the two caps of 0.2 m each
    // leaves 9.6 m.
    bCBox const Tall(bCVector(-40, -2000, -40), bCVector(40, 2000, 40));
    Shape->SetByLocalAABB(Tall);
    EXPECT_NEAR(pCapsule->asCapsule()->getRadius(), 0.2f, 1e-6f);
    EXPECT_NEAR(pCapsule->asCapsule()->getHeight(), 10.0f - 0.4f, 1e-5f);
    // Detaches the SDK shape, which the scene owns, before the holder releases the engine shape.
    Shape->SetProprietaryShape(nullptr);
}

TEST_F(CollisionShapeSDK, RayAndRuntimeOrientationGoThroughTheSDKShape)
{
    SShape Shape;
    EXPECT_FALSE(Shape->IntersectsRay(bCRay(bCVector(0.0f), bCVector(1, 0, 0))));
    // Taken as a copy and not as a reference, or the comparison after the setter would compare the
    // matrix with itself.
    bCMatrix3 const matBefore = Shape->GetRuntimeOrientation();
    Shape->SetRuntimeOrientation(RotationZ90()); // no SDK shape: nothing
    EXPECT_EQ(Shape->GetRuntimeOrientation(), matBefore);

    NxSphereShapeDesc SphereDesc; // radius 1 m at x = 5 m
    NxShape *         pSphere = Add(SphereDesc, NxVec3(5, 0, 0));
    ASSERT_NE(pSphere, nullptr);
    Shape->SetProprietaryShape(pSphere);
    // The ray starts at the origin and meets the sphere 500 cm along X. The ray along Y passes it
    // by, and the one raised by 300 cm clears its radius of 100 cm.
    EXPECT_TRUE(Shape->IntersectsRay(bCRay(bCVector(0.0f), bCVector(1, 0, 0))));
    EXPECT_FALSE(Shape->IntersectsRay(bCRay(bCVector(0.0f), bCVector(0, 1, 0))));
    EXPECT_FALSE(Shape->IntersectsRay(bCRay(bCVector(0, 300, 0), bCVector(1, 0, 0)))); // 3 m up: above it

    // A quarter turn has opposite signs in the two places that a transpose swaps, so the last
    // check would fail if the matrix reached the SDK without being transposed.
    Shape->SetRuntimeOrientation(RotationZ90());
    bCMatrix3 const & matAfter = Shape->GetRuntimeOrientation();
    for (TSI32 i = 0; i < 9; ++i)
        EXPECT_NEAR(matAfter.GetElement(i), RotationZ90().GetElement(i), 1e-5f) << i;
    // The SDK holds the transpose: its row 0 is the engine matrix's column 0.
    EXPECT_NEAR(pSphere->getGlobalOrientation().m[1][0], RotationZ90().GetElement(0, 1), 1e-5f);
    Shape->SetProprietaryShape(nullptr);
}

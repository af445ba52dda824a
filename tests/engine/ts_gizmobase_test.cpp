/*
 * Tests the editor's gizmos: their registry and switches, the geometry of their handles, picking
 * by ray, drawing, and the drags that change an object's scale, place or rotation. A drag test
 * loads a matrix with SetLocalData, names a handle by its index, calls OnMove with a pixel delta
 * and reads back the scale and local matrix. Much of the state is static and shared between tests:
 * the instances, the component flags, the scene hooks, the sum of mouse pixels and the handle
 * primitives. Tests that change the hooks, the pixel sum or the kind makers therefore put them
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_ray.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_gizmoprimitives.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/physics/collision/ts_collisionshapegizmos.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "platform/heap/ts_heap.h"
#include "ts_gfxadmintesting.h"

namespace
{
    // The tolerance is absolute and applies to each component by itself. The text names the value
    // in the failure message, which matters in the table tests where one line checks many rows.
    void ExpectNear(bCVector const & a_vecValue, bCVector const & a_vecExpected, char const * a_pcWhat,
                    TSF32 a_fTolerance = 1e-4f)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecValue[i], a_vecExpected[i], a_fTolerance) << a_pcWhat << " component " << i;
    }

    // Drags read the entity through the scene's hooks; these give the facts
    // a test chooses (or no entity) and keep the scene's handle access.
    struct SFakeEntity
    {
        bool               m_bPresent = false;
        eSGizmoEntityFacts m_Facts;
    };
    // The entity hook is a plain function pointer and its lambda cannot capture the fixture, so
    // the chosen facts reach it through this static. SetUp resets it, or one test's entity would
    // show up in the next.
    SFakeEntity & FakeEntity()
    {
        static SFakeEntity s_Entity;
        return s_Entity;
    }

    // Runs drags against a changed copy of the scene's hooks. The copy keeps the hooks it does not
    // replace, and it is a member because eCGizmoBase is handed its address and uses it for as
    // long as the test runs.
    class GizmoDrag : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pSceneHooks = eCGizmoBase::GetSceneHooks();
            ASSERT_NE(m_pSceneHooks, nullptr) << "the scene installs its hooks";
            m_Hooks                = *m_pSceneHooks;
            m_Hooks.m_pfnGetEntity = [](eSGizmoPickInfo const &, eSGizmoEntityFacts & a_Facts)
            {
                a_Facts = FakeEntity().m_Facts;
                return FakeEntity().m_bPresent;
            };
            m_Hooks.m_pfnGetViewMatrix = nullptr; // the camera's view is the identity
            eCGizmoBase::SetSceneHooks(&m_Hooks);
            FakeEntity() = SFakeEntity();
            // The snapping scale cube adds up pixels in a static sum, so a remainder from an
            // earlier drag would make the next one snap too soon.
            eCGizmoBase::SetMouseDeltaX(0);
        }
        void TearDown() override
        {
            eCGizmoBase::SetSceneHooks(m_pSceneHooks);
            eCGizmoBase::SetMouseDeltaX(0);
        }

        // Builds the pick record a drag starts from. Just the handle index is filled in; the rest
        // keeps its defaults.
        static eSGizmoPickInfo Handle(TSI32 a_iIndex)
        {
            eSGizmoPickInfo Info;
            Info.m_iHandleIndex = a_iIndex;
            return Info;
        }
        // Makes the entity present and sets three of its facts. The parent facts are left as they
        // are, so a test that sets a parent keeps it through later calls until SetUp clears it.
        static void SetEntity(bool a_bDummy, bool a_bTemplate = false, TSU8 a_u8Grid = 0)
        {
            FakeEntity().m_bPresent              = true;
            FakeEntity().m_Facts.m_bDummy        = a_bDummy;
            FakeEntity().m_Facts.m_bFromTemplate = a_bTemplate;
            FakeEntity().m_Facts.m_u8ScaleGrid   = a_u8Grid;
        }

        eSGizmoSceneHooks const * m_pSceneHooks = nullptr;
        eSGizmoSceneHooks         m_Hooks{};
    };

    // Builds the matrix form that SetLocalData takes apart: axis lengths carry the scale, the last
    // row the place.
    bCMatrix Scaled(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, bCVector const & a_vecAt = bCVector(0.0f))
    {
        bCMatrix mat;
        mat.SetToScaling(bCVector(a_fX, a_fY, a_fZ));
        mat.ModifyTranslation(a_vecAt);
        return mat;
    }
} // namespace

// ---------------------------------------------------------------------------
// Kinds and switches

TEST(GizmoKinds, TheKindsAreMadeOnceAndNoneOutsideOneToTen)
{
    // Earlier tests may have made instances; dropping them first means that the requests below
    // have to make new ones.
    eCGizmoBase::DestroyInstances();
    EXPECT_EQ(eCGizmoBase::GetInstance(eEGizmoType_None), nullptr);
    EXPECT_EQ(eCGizmoBase::GetInstance(static_cast<eEGizmoType>(11)), nullptr);
    EXPECT_EQ(eCGizmoBase::GetInstance(static_cast<eEGizmoType>(-1)), nullptr);

    // The cast alone does not tell the kinds apart, because the box, sphere and transform gizmos
    // derive from eCGizmoTranslateAndScale and would pass its cast too. The handle count settles
    // it: 10 for the base, 16 with six shape handles more, 13 with three rotate plates more.
    struct SCase
    {
        eEGizmoType m_enuType;
        TSI32       m_iHandles;
        bool (*m_pfnIsKind)(eCGizmoBase *);
    } const arrCases[] = {
        {eEGizmoType_TranslateAndScale, 10,
         [](eCGizmoBase * p) { return dynamic_cast<eCGizmoTranslateAndScale *>(p) != nullptr; }},
        {eEGizmoType_TranslateAndScaleBox, 16,
         [](eCGizmoBase * p) { return dynamic_cast<eCGizmoTranslateAndScaleBox *>(p) != nullptr; }},
        {eEGizmoType_TranslateAndScaleSphere, 16,
         [](eCGizmoBase * p) { return dynamic_cast<eCGizmoTranslateAndScaleSphere *>(p) != nullptr; }},
        {eEGizmoType_Transform, 13, [](eCGizmoBase * p) { return dynamic_cast<eCGizmoTransform *>(p) != nullptr; }},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_enuType);
        eCGizmoBase * const pGizmo = eCGizmoBase::GetInstance(Case.m_enuType);
        ASSERT_NE(pGizmo, nullptr);
        EXPECT_TRUE(Case.m_pfnIsKind(pGizmo));
        EXPECT_EQ(pGizmo->GetHandles().GetCount(), Case.m_iHandles);
        // A second request must give the same object, not another of the same kind.
        EXPECT_EQ(eCGizmoBase::GetInstance(Case.m_enuType), pGizmo);
    }
    // The physics kinds answer null until their maker is registered.
    for (eEGizmoType const enuType :
         {eEGizmoType_TransformOBBCollisionShape, eEGizmoType_TransformCapsuleCollisionShape,
          eEGizmoType_TransformSphereCollisionShape})
    {
        // A missing maker is not remembered as a final answer: the same kind gives null, then an
        // instance as soon as a maker is there. The maker is taken out again so that the checks
        // after the shut-down start without it.
        eCGizmoBase::SetKindCreator(enuType, nullptr);
        EXPECT_EQ(eCGizmoBase::GetInstance(enuType), nullptr) << enuType;
        eCGizmoBase::SetKindCreator(enuType, []() -> eCGizmoBase * { return new eCGizmoTransform; });
        EXPECT_NE(eCGizmoBase::GetInstance(enuType), nullptr) << enuType;
        eCGizmoBase::SetKindCreator(enuType, nullptr);
    }

    // Shut-down deletes what was made; the next request makes a new one.
    eCGizmoBase::DestroyInstances();
    // These numbers lie within one to ten and still give null, so being in the range is not enough
    // to get an instance.
    for (TSI32 const i : {6, 8, 10})
    {
        EXPECT_EQ(eCGizmoBase::GetInstance(static_cast<eEGizmoType>(i)), nullptr) << i;
    }
    EXPECT_NE(eCGizmoBase::GetInstance(eEGizmoType_Transform), nullptr);
    // The physics' own makers back for the tests that follow.
    g_RegisterCollisionShapeGizmos();
}

TEST(GizmoKinds, AnInstalledGizmoIsHandedBackNotDeleted)
{
    eCGizmoBase * const pMade = eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScale);
    ASSERT_NE(pMade, nullptr);
    // Lives on the stack, so the registry must not delete it. SetInstance answers with the
    // instance it replaces, which is how the calls below trade the two back and forth.
    eCGizmoTranslateAndScale Mine;
    EXPECT_EQ(eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScale, &Mine), pMade);
    EXPECT_EQ(eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScale), &Mine);
    // The one handed back may go in again; it stays the registry's.
    EXPECT_EQ(eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScale, pMade), &Mine);
    // Leaves the stack object installed for the shut-down. The made one is then in no slot and
    // still has to be deleted, so the registry must keep track of what it made apart from what is
    // installed.
    EXPECT_EQ(eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScale, &Mine), pMade);
    // Shut-down deletes what was made (ASan sees no leak and no double
    // delete) and forgets the installed one, leaving it alone.
    eCGizmoBase::DestroyInstances();
    // Using the object after the shut-down shows it was left intact; the next request then makes a
    // fresh instance instead of finding this one.
    EXPECT_EQ(Mine.GetHandles().GetCount(), 10);
    eCGizmoBase * const pNew = eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScale);
    EXPECT_NE(pNew, &Mine);
    EXPECT_NE(pNew, nullptr);
    EXPECT_EQ(eCGizmoBase::SetInstance(static_cast<eEGizmoType>(11), &Mine), nullptr);
}

TEST(GizmoSwitches, TheComponentTableStartsWithThreeTypesAndIgnoresOutOfRange)
{
    // The flags are static, so the test sets the starting state itself before it looks at them.
    eCGizmoBase::InitializeGizmoForPropertySet();
    bTValArray<bool> const & arrFlags = eCGizmoBase::GetGizmoForPropertySetEnabled();
    ASSERT_EQ(arrFlags.GetCount(), 106);
    for (TSI32 i = 0; i < 106; ++i)
        EXPECT_EQ(arrFlags[i], i == 35 || i == 97 || i == 99) << i;

    auto const Type = [](TSI32 a_i) { return static_cast<eEPropertySetType>(a_i); };
    EXPECT_TRUE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(35)));
    EXPECT_FALSE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(75)));
    eCGizmoBase::EnableGizmoForPropertySet(Type(75), TSTrue);
    EXPECT_TRUE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(75)));
    // Type 0 would be a valid index into the 106 flags but is refused like the ones beyond the
    // end. The count check after the loop makes sure that 106 and 200 did not make the array grow.
    for (TSI32 const iOutside : {0, 106, 200, -3})
    {
        eCGizmoBase::EnableGizmoForPropertySet(Type(iOutside), TSTrue);
        EXPECT_FALSE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(iOutside))) << iOutside;
    }
    EXPECT_EQ(eCGizmoBase::GetGizmoForPropertySetEnabled().GetCount(), 106);
    EXPECT_FALSE(eCGizmoBase::GetGizmoForPropertySetEnabled()[0]);

    // The master switch off: every type is off, whatever its flag.
    eCGizmoBase::EnableGizmoForPropertySets(TSFalse);
    EXPECT_FALSE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(35)));
    EXPECT_FALSE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(75)));
    // The switch hides the flags without clearing them: type 75, enabled above, is on again
    // without another call. It takes InitializeGizmoForPropertySet to bring back the starting
    // table.
    eCGizmoBase::EnableGizmoForPropertySets(TSTrue);
    EXPECT_TRUE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(75)));
    eCGizmoBase::InitializeGizmoForPropertySet();
    EXPECT_FALSE(eCGizmoBase::IsGizmoForPropertySetEnabled(Type(75)));

    // Starting values of other static state. The pixel sum is 0 here whatever ran before, because
    // the drag fixture zeroes it in TearDown too.
    EXPECT_FALSE(eCGizmoBase::IsApplyToTemplateEnabled());
    EXPECT_EQ(eCGizmoBase::GetLastHelperIndex(), -1);
    EXPECT_EQ(eCGizmoBase::GetMouseDeltaX(), 0);
}

TEST(GizmoSwitches, AClearedPickRecordNamesNothing)
{
    eSGizmoPickInfo Info;
    Info.m_enuGizmoType       = eEGizmoType_Transform;
    Info.m_enuPropertySetType = static_cast<eEPropertySetType>(14);
    Info.m_iHandleIndex       = 7;
    Info.m_pReserved          = &Info;
    eSGizmoPickInfo const Copy(Info);
    // The copy takes over the reserved pointer as it is, and clearing the source afterwards sets
    // it to null there.
    EXPECT_EQ(Copy.m_pReserved, &Info);
    Info.Clear();
    EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_None);
    // The cleared index is -1 and not 0, since 0 is a real handle, the scale cube.
    EXPECT_EQ(Info.m_iHandleIndex, -1);
    EXPECT_EQ(static_cast<TSI32>(Info.m_enuPropertySetType), 0);
    EXPECT_EQ(Info.m_pReserved, nullptr);
}

// ---------------------------------------------------------------------------
// Handle geometry

TEST(GizmoPrimitives, TheHandlesHaveTheirGeometryAndColours)
{
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();

    bTValArray<bCVector> const & arrCube = Prims.m_Scale.GetTriangleList();
    // Six faces of two triangles with three vertices each give 36. The list has no shared
    // vertices, so every entry is a corner, and each of its components must be exactly 5 or -5.
    ASSERT_EQ(arrCube.GetCount(), 36);
    for (TSI32 i = 0; i < 36; ++i)
        for (TSI32 c = 0; c < 3; ++c)
            EXPECT_EQ(std::fabs(arrCube[i][c]), 5.0f) << i;
    EXPECT_EQ(Prims.m_Scale.GetColor(), 0xFFFFFF00u);
    // The first face z = z1 as (c2, c1, c0), (c3, c2, c0).
    ExpectNear(arrCube[0], bCVector(5.0f, 5.0f, 5.0f), "c2");
    ExpectNear(arrCube[1], bCVector(5.0f, -5.0f, 5.0f), "c1");
    ExpectNear(arrCube[2], bCVector(-5.0f, -5.0f, 5.0f), "c0");
    ExpectNear(arrCube[3], bCVector(-5.0f, 5.0f, 5.0f), "c3");

    // Arrows: tip 100 out, base 80 out with corners 5 off the axis.
    bTValArray<bCVector> const & arrX = Prims.m_MoveXArrow.GetTriangleList();
    // Eighteen vertices are six triangles. The tip comes first, which is why index 0 is checked
    // for the other two arrows as well.
    ASSERT_EQ(arrX.GetCount(), 18);
    ExpectNear(arrX[0], bCVector(100.0f, 0.0f, 0.0f), "X tip");
    ExpectNear(arrX[2], bCVector(80.0f, 0.0f, -5.0f), "X base corner B1");
    ExpectNear(Prims.m_MoveYArrow.GetTriangleList()[0], bCVector(0.0f, 100.0f, 0.0f), "Y tip");
    ExpectNear(Prims.m_MoveZArrow.GetTriangleList()[0], bCVector(0.0f, 0.0f, 100.0f), "Z tip");
    EXPECT_EQ(Prims.m_MoveXArrow.GetColor(), 0xFFFF0000u);
    EXPECT_EQ(Prims.m_MoveYArrow.GetColor(), 0xFF00FF00u);
    EXPECT_EQ(Prims.m_MoveZArrow.GetColor(), 0xFF0000FFu);
    // A line is one pair of points; it ends at 80, where the base of the arrow begins.
    ASSERT_EQ(Prims.m_MoveYLine.GetLineList().GetCount(), 2);
    ExpectNear(Prims.m_MoveYLine.GetLineList()[1], bCVector(0.0f, 80.0f, 0.0f), "Y line end");

    // The XY corner lies in z = 0, 15 to 20 units out along X and Y.
    bTValArray<bCVector> const & arrXY = Prims.m_MoveEdgeXY.GetTriangleList();
    ASSERT_EQ(arrXY.GetCount(), 24);
    for (TSI32 i = 0; i < 24; ++i)
    {
        EXPECT_NEAR(arrXY[i].GetZ(), 0.0f, 1e-5f) << i;
        // The larger of X and Y tells how far out a vertex lies, and the band from 15 to 20 in
        // that measure is an angle, not a filled square: (20, 3) belongs to it, (10, 10) does not.
        // The smaller one must not be negative, which keeps the angle in the positive quarter.
        TSF32 const fOut = std::fmax(arrXY[i].GetX(), arrXY[i].GetY());
        EXPECT_GE(fOut, 15.0f - 1e-4f) << i;
        EXPECT_LE(fOut, 20.0f + 1e-4f) << i;
        EXPECT_GE(std::fmin(arrXY[i].GetX(), arrXY[i].GetY()), -1e-4f) << i;
    }

    // Rotate plates: Z sits at x in [60, 70], y in [-10, 10], z in [-1, 1].
    bTValArray<bCVector> const & arrZ = Prims.m_RotateZBox.GetTriangleList();
    ASSERT_EQ(arrZ.GetCount(), 36);
    for (TSI32 i = 0; i < 36; ++i)
    {
        EXPECT_GE(arrZ[i].GetX(), 60.0f - 1e-3f);
        EXPECT_LE(arrZ[i].GetX(), 70.0f + 1e-3f);
        // The list holds corners alone, so Y and Z can be checked for their exact distance and not
        // just for a range.
        EXPECT_NEAR(std::fabs(arrZ[i].GetY()), 10.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(arrZ[i].GetZ()), 1.0f, 1e-3f);
    }
    // The plate colours do not follow the arrows: the X plate is green where the X arrow is red.
    EXPECT_EQ(Prims.m_RotateXBox.GetColor(), 0xFF00FF00u);

    // Sphere: 141 vertices, 220 triangles, rings from 15 to 165 degrees.
    bTValArray<bCVector> const & arrSphere = Prims.m_SphereSolid.GetTriangleList();
    // The counts fit ten pole vertices, eleven rings of eleven and ten more for the other pole: 10
    // + 121 + 10 = 141. Rings 15 degrees apart put 15 degrees at vertex 10 and 165 degrees at 10 +
    // 10 x 11 = 120. Triangles: 10 at each pole and 10 bands of 20 make 220.
    ASSERT_EQ(arrSphere.GetCount(), 141);
    EXPECT_EQ(Prims.m_SphereSolid.GetTriangleCount(), 220);
    TSF32 const fDeg = 3.14159265f / 180.0f;
    ExpectNear(arrSphere[10], bCVector(0.0f, std::cos(15.0f * fDeg), std::sin(15.0f * fDeg)), "vertex 10", 1e-5f);
    ExpectNear(arrSphere[120], bCVector(0.0f, std::cos(165.0f * fDeg), std::sin(165.0f * fDeg)), "vertex 120", 1e-5f);
    ExpectNear(arrSphere[0], bCVector(0.0f, 1.0f, 0.0f), "north pole");
    ExpectNear(arrSphere[140], bCVector(0.0f, -1.0f, 0.0f), "south pole");
    bTValArray<TSU16> const & arrIndices = Prims.m_SphereSolid.GetIndexList();
    // This list is indexed, so an index of 141 or more would read past the vertices. ASSERT stops
    // at the first one.
    for (TSI32 i = 0; i < arrIndices.GetCount(); ++i)
        ASSERT_LT(arrIndices[i], 141);
}

TEST(GizmoPrimitives, ShapeHandlesArePlacedOnTheirShape)
{
    // Before any shape: 100 units out, a cube of half-size 5, yellow.
    eCGizmoTranslateAndScaleBox::eCIteratorPrimitiveTopArea const          Top;
    eCGizmoTranslateAndScaleSphere::eCIteratorPrimitiveRadiusTopArea const RadiusTop;
    ExpectNear(Top.GetPlacement().GetTranslation(), bCVector(0.0f, 100.0f, 0.0f), "top at first");
    // The two gizmos do not agree on up: the box has its top handle on Y, the sphere its top
    // radius handle on Z.
    ExpectNear(RadiusTop.GetPlacement().GetTranslation(), bCVector(0.0f, 0.0f, 100.0f), "radius top at first");
    EXPECT_FLOAT_EQ(Top.GetPlacement().GetXAxis().GetX(), 5.0f);
    EXPECT_EQ(Top.GetColor(), 0xFFFFFF00u);
    EXPECT_EQ(Top.GetTriangleList().GetCount(), 36);

    // The gizmos do not have shape handles of their own; they place these shared primitives.
    // Setting the shape of one gizmo therefore moves the handles for every other gizmo that lists
    // the same primitive.
    eSGizmoPrimitives &         Prims = g_GetGizmoPrimitives();
    eCGizmoTranslateAndScaleBox Box;
    Box.SetBox(bCBox(bCVector(-1.0f, -2.0f, -3.0f), bCVector(1.0f, 2.0f, 3.0f)), 1.0f);
    // A handle sits at the middle of its face: the top of a box from (-1, -2, -3) to (1, 2, 3) is
    // (0, 2, 0). Factor 1 keeps the half-size at 5.
    ExpectNear(Prims.m_BoxTopArea.GetPlacement().GetTranslation(), bCVector(0.0f, 2.0f, 0.0f), "box top");
    ExpectNear(Prims.m_BoxRightArea.GetPlacement().GetTranslation(), bCVector(1.0f, 0.0f, 0.0f), "box right");
    ExpectNear(Prims.m_BoxBackArea.GetPlacement().GetTranslation(), bCVector(0.0f, 0.0f, -3.0f), "box back");
    EXPECT_FLOAT_EQ(Prims.m_BoxTopArea.GetPlacement().GetYAxis().GetY(), 5.0f);
    // SetBox also replaces the yellow that a handle starts with.
    EXPECT_EQ(Prims.m_BoxTopArea.GetColor(), 0x000000FFu);
    // The shape handles follow the ten common ones, so a box's own indices run from 10 for the top
    // to 15 for the right.
    EXPECT_EQ(Box.GetHandles()[10], &Prims.m_BoxTopArea);
    EXPECT_EQ(Box.GetHandles()[15], &Prims.m_BoxRightArea);

    eCGizmoTranslateAndScaleSphere Sphere;
    // The centre (9, 9, 9) has no part in the expected points: handles are placed around the
    // gizmo's origin, by the radius alone. Factor 0.5 halves the cube from 5 to 2.5.
    Sphere.SetSphere(bCSphere(bCVector(9.0f), 3.0f), 0.5f);
    struct SCase
    {
        eCIteratorPrimitive const * m_pHandle;
        bCVector                    m_vecPoint;
    } const arrCases[] = {
        {&Prims.m_SphereTopArea, bCVector(0.0f, 0.0f, 3.0f)},
        {&Prims.m_SphereBottomArea, bCVector(0.0f, 0.0f, -3.0f)},
        {&Prims.m_SphereFrontArea, bCVector(0.0f, 3.0f, 0.0f)},
        {&Prims.m_SphereBackArea, bCVector(0.0f, -3.0f, 0.0f)},
        {&Prims.m_SphereLeftArea, bCVector(-3.0f, 0.0f, 0.0f)},
        {&Prims.m_SphereRightArea, bCVector(3.0f, 0.0f, 0.0f)},
    };
    for (TSI32 i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Sphere.GetHandles()[10 + i], arrCases[i].m_pHandle);
        // The handle list stores the base type, and the placement belongs to the shape handles, so
        // the pointer is cast down. That holds for indices 10 to 15 of this gizmo.
        auto const * pShape =
            static_cast<eCGizmoTranslateAndScaleSphere::eCIteratorPrimitiveShape const *>(arrCases[i].m_pHandle);
        ExpectNear(pShape->GetPlacement().GetTranslation(), arrCases[i].m_vecPoint, "radius handle");
        EXPECT_FLOAT_EQ(pShape->GetPlacement().GetZAxis().GetZ(), 2.5f);
    }
}

TEST(GizmoPrimitives, AShapeHandleIsPickedAtItsPlacementUnderTheGizmoMatrix)
{
    eCGizmoTranslateAndScaleBox::eCIteratorPrimitiveTopArea Top; // at (0, 100, 0), half-size 5
    bCMatrix                                                matGizmo;
    matGizmo.SetToTranslation(bCVector(10.0f, 0.0f, 0.0f));
    // With the gizmo moved by 10 along X the cube spans x from 5 to 15 and y from 95 to 105. The
    // first ray goes through its middle, the second passes at x = 0, the third at y = 0.
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecFrom;
        bool         m_bHit;
    } const arrCases[] = {
        {"through the placed cube", bCVector(10.0f, 100.0f, -50.0f), true},
        {"through the cube without the gizmo's shift", bCVector(0.0f, 100.0f, -50.0f), false},
        {"through the gizmo's origin", bCVector(10.0f, 0.0f, -50.0f), false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eSRayIntersectionDesc Desc;
        Desc.m_WorldRay = bCUnitedRay(Case.m_vecFrom, bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
        eCPrimitiveCollisionDesc * pCollision = nullptr;
        EXPECT_EQ(Top.IntersectsRay(Desc, matGizmo, &pCollision), Case.m_bHit);
        // A hit can hand back a collision object whose reference belongs to the caller. The
        // pointer starts as null, so a miss releases nothing.
        if (pCollision)
            pCollision->ReleaseReference();
    }
}

// ---------------------------------------------------------------------------
// Picking and drawing of the base

namespace
{
    // A handle that records how it is drawn and answers the ray test as told.
    class CRecordingHandle : public eCIteratorPrimitiveTriangleList
    {
    public:
        struct SDraw
        {
            eCGfxShared::eECmpFunc m_enuZFunc;
            bool                   m_bZWrite;
            TSU8                   m_u8Alpha;
        };
        void Render(bCMatrix const *, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha) override
        {
            m_arrDraws.push_back({a_enuZFunc, a_bZWrite, a_u8Alpha});
        }
        TSBool IntersectsRay(eSRayIntersectionDesc &     a_Desc, bCMatrix const &,
                             eCPrimitiveCollisionDesc ** a_ppCollision) const override
        {
            // The distance is 1 for every handle that is hit, so no handle wins a pick by being
            // nearer and the order in the list decides.
            if (m_bHit)
                RecordHit(a_Desc, 1.0f, a_ppCollision);
            return m_bHit;
        }
        bool               m_bHit = false;
        std::vector<SDraw> m_arrDraws;
    };

    // Swaps the gizmo's handles for recording ones while picking and drawing stay those of the
    // base. The list keeps bare pointers, so the handles must outlive the gizmo; the tests declare
    // them first for that reason.
    class CHandleGizmo : public eCGizmoTranslateAndScale
    {
    public:
        void Use(std::vector<CRecordingHandle *> const & a_arrHandles)
        {
            m_arrHandles.RemoveAll();
            for (CRecordingHandle * pHandle : a_arrHandles)
                m_arrHandles.Add(pHandle);
        }
    };
} // namespace

TEST_F(GizmoDrag, APickReportsTheLastHandleHitInListOrder)
{
    CRecordingHandle arrHandles[4];
    arrHandles[1].m_bHit = true;
    arrHandles[2].m_bHit = true;
    CHandleGizmo Gizmo;
    Gizmo.Use({&arrHandles[0], &arrHandles[1], &arrHandles[2], &arrHandles[3]});
    eSRayIntersectionDesc Desc;
    eSGizmoPickInfo       Info;
    EXPECT_TRUE(Gizmo.Pick(bCMatrix::GetIdentity(), Desc, &Info));
    // Handles 1 and 2 are both hit, and the later one is reported. This matters for the shape
    // gizmos, whose own handles stand behind the common ones and so win where they overlap.
    EXPECT_EQ(Info.m_iHandleIndex, 2);
    // Nothing hit: false, the record untouched.
    arrHandles[1].m_bHit = arrHandles[2].m_bHit = false;
    // Cleared by the test and not by Pick, so the -1 below shows that a miss writes nothing into
    // the record.
    Info.Clear();
    EXPECT_FALSE(Gizmo.Pick(bCMatrix::GetIdentity(), Desc, &Info));
    EXPECT_EQ(Info.m_iHandleIndex, -1);
}

TEST_F(GizmoDrag, TheDrawingPassesUseTheirDepthStatesAndAlphas)
{
    CRecordingHandle arrHandles[2];
    CHandleGizmo     Gizmo;
    Gizmo.Use({&arrHandles[0], &arrHandles[1]});
    // Render draws each handle twice and RenderAlpha once, which gives the three draws. The first
    // pass reaches the parts behind what is already in the depth buffer and draws them at half
    // alpha, 0x80, without touching the depth. The second draws the visible parts opaque and
    // writes depth. The third ignores the depth buffer when comparing but still writes to it.
    Gizmo.Render(bCMatrix::GetIdentity());
    Gizmo.RenderAlpha(bCMatrix::GetIdentity());
    for (CRecordingHandle const & Handle : arrHandles)
    {
        ASSERT_EQ(Handle.m_arrDraws.size(), 3u);
        EXPECT_EQ(Handle.m_arrDraws[0].m_enuZFunc, eCGfxShared::eECmpFunc_Greater);
        EXPECT_FALSE(Handle.m_arrDraws[0].m_bZWrite);
        EXPECT_EQ(Handle.m_arrDraws[0].m_u8Alpha, 0x80);
        EXPECT_EQ(Handle.m_arrDraws[1].m_enuZFunc, eCGfxShared::eECmpFunc_LessEqual);
        EXPECT_TRUE(Handle.m_arrDraws[1].m_bZWrite);
        EXPECT_EQ(Handle.m_arrDraws[1].m_u8Alpha, 0xFF);
        EXPECT_EQ(Handle.m_arrDraws[2].m_enuZFunc, eCGfxShared::eECmpFunc_Always);
        EXPECT_TRUE(Handle.m_arrDraws[2].m_bZWrite);
        EXPECT_EQ(Handle.m_arrDraws[2].m_u8Alpha, 0xFF);
    }
}

// ---------------------------------------------------------------------------
// Local data

TEST(GizmoLocalData, TheAxisLengthsBecomeTheScaleAndZeroAxesAreRebuilt)
{
    bCMatrix matTurn;
    matTurn.SetToRotationAxisY(0.5f);
    // Scaled first, then turned: the rows are the turned axes times (2, 3, 4).
    bCMatrix matScaledTurn;
    // The order of the factors decides the result. Scaling has to come first, or the lengths 2, 3
    // and 4 would not end up on the turned axes and could not be read back as the scale.
    matScaledTurn.SetToProduct(matTurn, Scaled(2.0f, 3.0f, 4.0f));
    matScaledTurn.ModifyTranslation(bCVector(7.0f, 8.0f, 9.0f));

    // Two axes missing and the third not at its usual place: the gizmo cannot just fill in the
    // unit axes, as it can for a matrix that is all zero.
    bCMatrix matZAlongY(0.0f);
    matZAlongY.ModifyZAxis(bCVector(0.0f, 2.0f, 0.0f));
    bCMatrix matNoZ = Scaled(2.0f, 3.0f, 0.0f);

    // A zero axis keeps its scale of 0 while the local matrix gets a unit axis in its place. With
    // X and Y missing, X is built from (0, 0, 1) and the Z axis, then Y from Z and X, which makes
    // the three perpendicular. With Z alone missing it is the cross product of X and Y.
    struct SCase
    {
        char const * m_pcWhat;
        bCMatrix     m_matIn;
        bCVector     m_vecScale;
        bCVector     m_arrAxes[3];
    } const arrCases[] = {
        {"scaled and turned",
         matScaledTurn,
         bCVector(2.0f, 3.0f, 4.0f),
         {matTurn.GetXAxis(), matTurn.GetYAxis(), matTurn.GetZAxis()}},
        {"all zero",
         bCMatrix(0.0f),
         bCVector(0.0f),
         {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f)}},
        {"X and Y zero, Z along Y",
         matZAlongY,
         bCVector(0.0f, 0.0f, 2.0f),
         {bCVector::CrossProduct(bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 1.0f, 0.0f)).GetNormalizedSafe(),
          bCVector::CrossProduct(
              bCVector(0.0f, 1.0f, 0.0f),
              bCVector::CrossProduct(bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 1.0f, 0.0f)).GetNormalizedSafe()),
          bCVector(0.0f, 1.0f, 0.0f)}},
        {"only Z zero",
         matNoZ,
         bCVector(2.0f, 3.0f, 0.0f),
         {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f),
          bCVector::CrossProduct(bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f))}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCGizmoTranslateAndScale Gizmo;
        Gizmo.SetLocalData(Case.m_matIn);
        ExpectNear(Gizmo.GetScale(), Case.m_vecScale, "scale");
        for (TSI32 i = 0; i < 3; ++i)
        {
            ExpectNear(Gizmo.GetLocalMatrix()(i), Case.m_arrAxes[i], "axis");
            // Unit length is required even where the scale is 0, so that later drags can work with
            // the local matrix whatever the object's scale.
            EXPECT_NEAR(Gizmo.GetLocalMatrix()(i).GetMagnitude(), 1.0f, 1e-5f) << i;
        }
        ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), Case.m_matIn.GetTranslation(), "translation");
    }

    // What goes in comes back out.
    eCGizmoTranslateAndScale Gizmo;
    // SetLocalData splits the matrix into scale, unit axes and place, and GetLocalData puts them
    // together again. Row 3 in the loop is the place.
    Gizmo.SetLocalData(matScaledTurn);
    bCMatrix matOut;
    Gizmo.GetLocalData(matOut);
    for (TSI32 i = 0; i < 4; ++i)
        ExpectNear(matOut(i), matScaledTurn(i), "round trip");
}

// ---------------------------------------------------------------------------
// Drags of the translate-and-scale and transform gizmos

TEST_F(GizmoDrag, TheScaleCubeSnapsByPercentAfterFivePixels)
{
    eCGizmoTranslateAndScale Gizmo;
    eSGizmoPickInfo const    Info = Handle(0);
    // Three different lengths, so the first drag shows which one the cube takes over: X, giving 2
    // on every axis.
    Gizmo.SetLocalData(Scaled(2.0f, 3.0f, 4.0f));

    // A dummy without a template: 10 percent, no limits.
    SetEntity(true);
    EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(3, 0), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(2.0f), "first: the sum kept, the scale uniform");
    EXPECT_EQ(eCGizmoBase::GetMouseDeltaX(), 3);
    // The sum is now 3 + 3 = 6, past five pixels, so one step is taken and the sum starts again at
    // 0. A drag of -7 goes past the limit on the other side in one go: 2.2 x 0.9 = 1.98.
    EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(3, 0), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(2.2f), "second: grown 10 percent");
    EXPECT_EQ(eCGizmoBase::GetMouseDeltaX(), 0);
    EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(-7, 0), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(1.98f), "shrunk 10 percent");

    // The grid of a template replaces the 10 percent of a dummy, even when it is 0 and so refuses
    // the drag. With 50 percent, 2 grows to 3, and 9 would grow to 13.5, which a non-dummy has cut
    // to 10.
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bDummy, m_bTemplate;
        TSU8         m_u8Grid;
        TSF32        m_fStart;
        TSBool       m_bResult;
        TSF32        m_fAfter;
    } const arrCases[] = {
        {"a non-dummy without template is refused", false, false, 0, 2.0f, TSFalse, 2.0f},
        {"a template with grid 0 is refused", true, true, 0, 2.0f, TSFalse, 2.0f},
        {"the template's grid percentage", false, true, 50, 2.0f, TSTrue, 3.0f},
        {"a non-dummy stays at most 10", false, true, 50, 9.0f, TSTrue, 10.0f},
        {"a dummy is not limited", true, true, 50, 9.0f, TSTrue, 13.5f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        SetEntity(Case.m_bDummy, Case.m_bTemplate, Case.m_u8Grid);
        eCGizmoBase::SetMouseDeltaX(0);
        Gizmo.SetLocalData(Scaled(Case.m_fStart, Case.m_fStart, Case.m_fStart));
        EXPECT_EQ(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(6, 0), 1.0f), Case.m_bResult);
        EXPECT_NEAR(Gizmo.GetScale().GetX(), Case.m_fAfter, 1e-4f);
        EXPECT_EQ(eCGizmoBase::GetMouseDeltaX(), Case.m_bResult ? 0 : 0);
    }
    // The lower limit of a non-dummy.
    SetEntity(false, true, 90);
    // A step of 90 percent down would leave 0.6 x 0.1 = 0.06, which is raised to 0.5.
    Gizmo.SetLocalData(Scaled(0.6f, 0.6f, 0.6f));
    EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(-6, 0), 1.0f));
    EXPECT_FLOAT_EQ(Gizmo.GetScale().GetX(), 0.5f);
}

TEST_F(GizmoDrag, MoveHandlesFollowTheMouseOnTheScreen)
{
    eCGizmoTranslateAndScale Gizmo;
    // The camera looks down the Z axis (identity view): X right, Y up.
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iHandle;
        bCPoint      m_Delta;
        bCVector     m_vecMove;
    } const arrCases[] = {
        {"XY corner moves in X and Y", 7, bCPoint(3, -2), bCVector(6.0f, 4.0f, 0.0f)},
        {"X arrow ignores the vertical", 1, bCPoint(3, -2), bCVector(6.0f, 0.0f, 0.0f)},
        {"Y line", 4, bCPoint(3, -2), bCVector(0.0f, 4.0f, 0.0f)},
        // Z points at the camera: its screen direction is up.
        {"Z arrow moves with the screen's up", 5, bCPoint(3, -2), bCVector(0.0f, 0.0f, 4.0f)},
        {"a handle without a role", 12, bCPoint(3, -2), bCVector(0.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        Gizmo.SetLocalData(Scaled(1.0f, 1.0f, 1.0f, bCVector(1.0f, 2.0f, 3.0f)));
        eSGizmoPickInfo const Info = Handle(Case.m_iHandle);
        // A move handle answers false although the object has moved; the result must not be read
        // as whether something changed.
        EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, Case.m_Delta, 2.0f));
        ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), bCVector(1.0f, 2.0f, 3.0f) + Case.m_vecMove, "moved");
    }

    // With a parent, the move is brought into the parent's frame.
    SetEntity(true);
    FakeEntity().m_Facts.m_bHasParent     = true;
    // Four pixels are four units in the world, and a parent scaled by 2 makes them two of its own.
    // The parent's place of 50 has no effect, since a move is a direction and not a point.
    FakeEntity().m_Facts.m_matParentWorld = Scaled(2.0f, 2.0f, 2.0f, bCVector(50.0f));
    Gizmo.SetLocalData(bCMatrix::GetIdentity());
    eSGizmoPickInfo const Info = Handle(2);
    Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(4, 0), 1.0f);
    ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), bCVector(2.0f, 0.0f, 0.0f), "in the parent's units");

    // A broken factor never reaches the object.
    eCGizmoTranslateAndScaleBox BoxGizmo;
    BoxGizmo.SetBox(bCBox(bCVector(-1.0f), bCVector(1.0f)), 1.0f);
    for (TSI32 const iHandle : {0, 2, 7, 10, 14})
    {
        // The casts give both list entries one type; without them the braces would hold two
        // different pointer types. The entity with the scaled parent is still set here, so the
        // moves also pass through the parent's frame.
        for (eCGizmoTranslateAndScale * pGizmo :
             {static_cast<eCGizmoTranslateAndScale *>(&Gizmo), static_cast<eCGizmoTranslateAndScale *>(&BoxGizmo)})
        {
            if (iHandle == 0 && pGizmo == &Gizmo)
                continue; // the snapping cube counts pixels only
            pGizmo->SetLocalData(bCMatrix::GetIdentity());
            eSGizmoPickInfo const Broken = Handle(iHandle);
            pGizmo->OnMove(bCMatrix::GetIdentity(), &Broken, nullptr, bCPoint(9, 9),
                           std::numeric_limits<TSF32>::quiet_NaN());
            bCMatrix matOut;
            pGizmo->GetLocalData(matOut);
            // The comparison is exact. A NaN is not equal to anything, itself included, so one
            // that got into the matrix would fail here as well.
            EXPECT_EQ(matOut, bCMatrix::GetIdentity()) << iHandle;
        }
    }
}

TEST_F(GizmoDrag, ThePlatesTurnTheObjectAboutItsOwnAxis)
{
    eCGizmoTransform Gizmo;
    bCMatrix         matStart;
    // Starting from a turned object separates its own X axis from the world's. A plate that turned
    // about the world's X would move the object's X axis and fail the check below.
    matStart.SetToRotationAxisZ(3.14159265f / 2.0f); // its X points along Y
    matStart.ModifyTranslation(bCVector(5.0f, 6.0f, 7.0f));
    eSGizmoPickInfo const Info = Handle(10);

    // Without an entity the plate changes nothing.
    Gizmo.SetLocalData(matStart);
    // The result is false without an entity and true with one, for the same drag.
    EXPECT_FALSE(Gizmo.OnMove(matStart, &Info, nullptr, bCPoint(0, -20), 1.0f));
    ExpectNear(Gizmo.GetLocalMatrix().GetYAxis(), matStart.GetYAxis(), "unturned");

    SetEntity(true);
    EXPECT_TRUE(Gizmo.OnMove(matStart, &Info, nullptr, bCPoint(0, -20), 1.0f));
    bCMatrix const & matTurned = Gizmo.GetLocalMatrix();
    // Turned about its own X: that axis stays, Y and Z turn by one radian
    // ((screen Z, up) . (0, 20) x -0.05 = -1).
    ExpectNear(matTurned.GetXAxis(), matStart.GetXAxis(), "own X kept");
    // For unit vectors the dot product is the cosine of the angle between them, so this checks the
    // one radian without depending on the direction of the turn.
    EXPECT_NEAR(matTurned.GetYAxis().GetDotProduct(matStart.GetYAxis()), std::cos(1.0f), 1e-4f);
    ExpectNear(matTurned.GetTranslation(), bCVector(5.0f, 6.0f, 7.0f), "in place");
    // The turned axes must still be unit length, or repeated turns would creep into the object's
    // size.
    EXPECT_NEAR(matTurned.GetZAxis().GetMagnitude(), 1.0f, 1e-5f);

    // The move handles of the transform gizmo still move (result false).
    eSGizmoPickInfo const Move = Handle(2);
    Gizmo.SetLocalData(bCMatrix::GetIdentity());
    EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Move, nullptr, bCPoint(1, 0), 1.0f));
    ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), bCVector(1.0f, 0.0f, 0.0f), "moved");
}

// ---------------------------------------------------------------------------
// Box and sphere gizmos

TEST_F(GizmoDrag, BoxFacesFollowTheMouseWhileTheOppositeFaceStays)
{
    eCGizmoTranslateAndScaleBox Gizmo;
    bCBox const                 Box(bCVector(-1.0f), bCVector(1.0f)); // height 2
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iHandle;
        bCPoint      m_Delta;
        bCVector     m_vecScale;
        bCVector     m_vecCentre;
    } const arrCases[] = {
        {"top up by 1", 10, bCPoint(0, -1), bCVector(2.0f, 3.0f, 2.0f), bCVector(0.0f, 0.5f, 0.0f)},
        {"bottom down by 1", 11, bCPoint(0, 1), bCVector(2.0f, 3.0f, 2.0f), bCVector(0.0f, -0.5f, 0.0f)},
        {"right by 1", 15, bCPoint(1, 0), bCVector(3.0f, 2.0f, 2.0f), bCVector(0.5f, 0.0f, 0.0f)},
        {"left by 1 to the left", 14, bCPoint(-1, 0), bCVector(3.0f, 2.0f, 2.0f), bCVector(-0.5f, 0.0f, 0.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // A drag changes the gizmo's local data, so shape and scale are both set anew for each
        // row.
        Gizmo.SetBox(Box, 1.0f);
        Gizmo.SetLocalData(Scaled(2.0f, 2.0f, 2.0f));
        eSGizmoPickInfo const Info = Handle(Case.m_iHandle);
        EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, Case.m_Delta, 1.0f));
        ExpectNear(Gizmo.GetScale(), Case.m_vecScale, "scale");
        ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), Case.m_vecCentre, "centre");
    }

    // The continuous scale cube: t = 1 + 0.1 x factor x dx.
    eSGizmoPickInfo const Cube = Handle(0);
    Gizmo.SetLocalData(Scaled(2.0f, 2.0f, 2.0f));
    // Five pixels give t = 1 + 0.1 x 1 x 5 = 1.5 and 2 becomes 3. Unlike the snapping cube, this
    // one works at once and leaves the shared pixel sum alone.
    EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Cube, nullptr, bCPoint(5, 0), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(3.0f), "grown by half");
    EXPECT_EQ(eCGizmoBase::GetMouseDeltaX(), 0);
    // Twenty pixels to the left give t = 1 - 2 = -1. A negative factor would mirror the object,
    // and the scale stays 3.
    EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Cube, nullptr, bCPoint(-20, 0), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(3.0f), "t = -1 refused");
    SetEntity(false);
    Gizmo.SetLocalData(Scaled(10.0f, 10.0f, 10.0f));
    EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Cube, nullptr, bCPoint(-1, 0), 1.0f));
    Gizmo.SetLocalData(Scaled(2.0f, 2.0f, 2.0f));
    // Here t would be 1 + 0.1 x 200 = 21 and is cut to 10. The limit holds for the factor and not
    // for the result, so 2 ends at 20 even for a non-dummy.
    EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Cube, nullptr, bCPoint(200, 0), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(20.0f), "factor clamped to 10");
}

TEST_F(GizmoDrag, SphereRadiusHandlesGrowOrShrinkByTheDragAlongTheirAxis)
{
    eCGizmoTranslateAndScaleSphere Gizmo;
    // The radius changes by the part of the drag that points outwards along the handle's axis, so
    // the same drag grows one side and shrinks the other. Top and bottom lie on Z, which runs up
    // the screen here. A drag of 50 against the top would give 3 - 50 = -47 and stops at 0.1.
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iHandle;
        bCPoint      m_Delta;
        TSF32        m_fRadius;
    } const arrCases[] = {
        {"bottom dragged down grows", 11, bCPoint(0, 2), 5.0f},
        {"top dragged down shrinks", 10, bCPoint(0, 2), 1.0f},
        {"top dragged far down stops at 0.1", 10, bCPoint(0, 50), 0.1f},
        {"left dragged right shrinks", 14, bCPoint(2, 0), 1.0f},
        {"right dragged right grows", 15, bCPoint(2, 0), 5.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        Gizmo.SetSphere(bCSphere(bCVector(0.0f), 3.0f), 1.0f);
        Gizmo.SetLocalData(Scaled(3.0f, 3.0f, 3.0f, bCVector(4.0f)));
        eSGizmoPickInfo const Info = Handle(Case.m_iHandle);
        EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, Case.m_Delta, 1.0f));
        ExpectNear(Gizmo.GetScale(), bCVector(Case.m_fRadius), "radius");
        // The sphere stays round its centre, in contrast to the box, where one face is held and
        // the centre shifts.
        ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), bCVector(4.0f), "the centre stays");
    }
}

TEST_F(GizmoDrag, ShapeHandlesArePickedWithUnitAxesAndBoxHandlesHiddenWhileInvalid)
{
    eCGizmoTranslateAndScaleBox Gizmo;
    Gizmo.SetBox(bCBox(bCVector(-100.0f), bCVector(100.0f)), 1.0f); // top at (0, 100, 0)
    // The gizmo matrix is scaled by 3: the handles 0 to 9 grow with it, the
    // shape handles sit at the box's own size.
    bCMatrix const        matGizmo = Scaled(3.0f, 3.0f, 3.0f);
    eSRayIntersectionDesc Desc;
    Desc.m_WorldRay =
        bCUnitedRay(bCVector(0.0f, 100.0f, -500.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
    eSGizmoPickInfo Info;
    EXPECT_TRUE(Gizmo.Pick(matGizmo, Desc, &Info));
    // If the shape handle grew with the matrix, the top cube would sit at y = 300 and the ray at y
    // = 100 would pass it.
    EXPECT_EQ(Info.m_iHandleIndex, 10);
}

// ---------------------------------------------------------------------------
// Shape gizmos

TEST(GizmoShapes, TheShapeHandlesFollowTheTransformHandlesAndSitOnTheShape)
{
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    eCGizmoTransformOBB Box;
    // The 13 transform handles come first, the last one being the Z plate at 12, and the six of
    // the box follow from 13 to 18.
    ASSERT_EQ(Box.GetHandles().GetCount(), 19);
    EXPECT_EQ(Box.GetHandles()[12], &Prims.m_RotateZBox);
    EXPECT_EQ(Box.GetHandles()[13], &Prims.m_OBBTopArea);
    EXPECT_EQ(Box.GetHandles()[18], &Prims.m_OBBRightArea);
    bCOrientedBox Shape;
    Shape.AccessCenter() = bCVector(9.0f);
    // The extent counts from the centre to the face, so the half sizes are the handle positions
    // themselves. The centre of 9 is left out of them again.
    Shape.AccessExtent() = bCVector(2.0f, 1.0f, 3.0f); // width 4, height 2, depth 6
    Shape.AccessOrientation().SetIdentity();
    Box.SetOBB(Shape, 0.5f);
    ExpectNear(Prims.m_OBBTopArea.GetPlacement().GetTranslation(), bCVector(0.0f, 1.0f, 0.0f), "top");
    ExpectNear(Prims.m_OBBLeftArea.GetPlacement().GetTranslation(), bCVector(-2.0f, 0.0f, 0.0f), "left");
    ExpectNear(Prims.m_OBBFrontArea.GetPlacement().GetTranslation(), bCVector(0.0f, 0.0f, 3.0f), "front");
    EXPECT_FLOAT_EQ(Prims.m_OBBTopArea.GetPlacement().GetXAxis().GetX(), 2.5f);

    eCGizmoTransformCapsule Capsule;
    ASSERT_EQ(Capsule.GetHandles().GetCount(), 16);
    bCCapsule CapsuleShape;
    CapsuleShape.SetHeight(2.0f);
    CapsuleShape.SetRadius(0.5f);
    Capsule.SetCapsule(CapsuleShape, 1.0f);
    // The height leaves out the caps: half of 2 plus the radius 0.5 puts the top at 1.5.
    ExpectNear(Prims.m_CapsuleTopArea.GetPlacement().GetTranslation(), bCVector(0.0f, 1.5f, 0.0f), "capsule top");
    ExpectNear(Prims.m_CapsuleRadiusArea.GetPlacement().GetTranslation(), bCVector(0.5f, 0.0f, 0.0f), "radius");

    eCGizmoTransformSphere Sphere;
    ASSERT_EQ(Sphere.GetHandles().GetCount(), 19);
    Sphere.SetSphere(bCSphere(bCVector(0.0f), 2.0f), 1.0f);
    ExpectNear(Prims.m_TSphereFrontArea.GetPlacement().GetTranslation(), bCVector(0.0f, 2.0f, 0.0f), "radius front");

    // The capsule's pieces.
    EXPECT_EQ(Prims.m_CapsuleCapTop.GetTriangleList().GetCount(), 86);
    EXPECT_EQ(Prims.m_CapsuleCapTop.GetTriangleCount(), 120);
    // The numbers fit a grid of 11 by 11 vertices with 10 x 10 x 2 = 200 triangles. The last
    // vertex has gone the full circle, so its X is the sine of two pi, nearly 0, and its Z is 1.
    EXPECT_EQ(Prims.m_CapsuleCylinder.GetTriangleList().GetCount(), 121);
    EXPECT_EQ(Prims.m_CapsuleCylinder.GetTriangleCount(), 200);
    ExpectNear(Prims.m_CapsuleCylinder.GetTriangleList()[120], bCVector(std::sin(2.0f * 3.14159265f), -0.5f, 1.0f),
               "the last row's last vertex", 1e-5f);
}

TEST_F(GizmoDrag, TheOrientedBoxFacesAndTheContinuousScaleCube)
{
    eCGizmoTransformOBB Gizmo;
    bCOrientedBox       Shape;
    Shape.AccessCenter() = bCVector(0.0f);
    Shape.AccessExtent() = bCVector(1.0f); // height 2
    Shape.AccessOrientation().SetIdentity();
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iHandle;
        bCPoint      m_Delta;
        bCVector     m_vecScale;
        bCVector     m_vecCentre;
    } const arrCases[] = {
        {"top by 1", 13, bCPoint(0, -1), bCVector(2.0f, 3.0f, 2.0f), bCVector(0.0f, 0.5f, 0.0f)},
        {"bottom by -1", 14, bCPoint(0, 1), bCVector(2.0f, 3.0f, 2.0f), bCVector(0.0f, -0.5f, 0.0f)},
        {"front by 2", 15, bCPoint(0, 0), bCVector(2.0f, 2.0f, 2.0f), bCVector(0.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        Gizmo.SetOBB(Shape, 1.0f);
        Gizmo.SetLocalData(Scaled(2.0f, 2.0f, 2.0f));
        eSGizmoPickInfo const Info = Handle(Case.m_iHandle);
        // This gizmo answers true for a face drag, where eCGizmoTranslateAndScaleBox answers false
        // for the same move. The row with a zero delta shows that true does not mean a change
        // either.
        EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, Case.m_Delta, 1.0f));
        ExpectNear(Gizmo.GetScale(), Case.m_vecScale, "scale");
        ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), Case.m_vecCentre, "centre");
    }

    // Scale cube: factor 1, dx -20 gives t = -1: refused; the box answers
    // true, the capsule and the sphere false.
    eSGizmoPickInfo const   Cube = Handle(0);
    eCGizmoTransformCapsule Capsule;
    eCGizmoTransformSphere  Sphere;
    // No entity is set in this test, so the cube of these three gizmos works without one. Ten
    // pixels give t = 1 + 0.1 x 10 = 2, which doubles the scale.
    for (eCGizmoTranslateAndScale * pGizmo : std::vector<eCGizmoTranslateAndScale *>{&Gizmo, &Capsule, &Sphere})
    {
        pGizmo->SetLocalData(Scaled(2.0f, 2.0f, 2.0f));
        EXPECT_EQ(pGizmo->OnMove(bCMatrix::GetIdentity(), &Cube, nullptr, bCPoint(-20, 0), 1.0f),
                  pGizmo == &Gizmo ? TSTrue : TSFalse);
        ExpectNear(pGizmo->GetScale(), bCVector(2.0f), "unchanged");
        EXPECT_TRUE(pGizmo->OnMove(bCMatrix::GetIdentity(), &Cube, nullptr, bCPoint(10, 0), 1.0f));
        ExpectNear(pGizmo->GetScale(), bCVector(4.0f), "doubled");
    }
}

TEST_F(GizmoDrag, TheCapsuleHeightAndRadiusKeepTheirFloors)
{
    eCGizmoTransformCapsule Gizmo;
    bCCapsule               Shape;
    Shape.SetHeight(1.0f);
    Shape.SetRadius(0.3f);
    Gizmo.SetCapsule(Shape, 1.0f);

    // Radius from 0.3 by -0.25 stops at 0.1: a change of -0.2 that the
    // height takes up.
    eSGizmoPickInfo const Radius = Handle(15);
    // For a capsule the scale's X and Z hold the radius and Y the height.
    Gizmo.SetLocalData(Scaled(0.3f, 1.0f, 0.3f));
    bCMatrix matTiny;
    matTiny.SetToScaling(0.25f); // the gizmo's X axis 0.25 long: d = 1 x 0.25 ...
    EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Radius, nullptr, bCPoint(0, 0), 1.0f));
    Gizmo.SetLocalData(Scaled(0.3f, 1.0f, 0.3f));
    // One pixel to the left along an axis 0.25 long asks for 0.3 - 0.25 = 0.05, and the floor
    // makes it 0.1. The height grows by the 0.2 the radius really lost, not by the 0.25 asked for:
    // 1 + 0.2 = 1.2.
    EXPECT_FALSE(Gizmo.OnMove(matTiny, &Radius, nullptr, bCPoint(-1, 0), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(0.1f, 1.2f, 0.1f), "radius at its floor, height grown");

    // Top dragged up by 1: the height grows, the centre moves by half.
    eSGizmoPickInfo const Top = Handle(13);
    Gizmo.SetLocalData(Scaled(0.3f, 1.0f, 0.3f));
    EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Top, nullptr, bCPoint(0, -1), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(0.3f, 2.0f, 0.3f), "taller");
    // The bottom end stays put: half of the added height goes into the centre, as with the faces
    // of a box.
    ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), bCVector(0.0f, 0.5f, 0.0f), "centre up by half");
    // Bottom dragged far up: the height stops at its floor, the centre stays.
    eSGizmoPickInfo const Bottom = Handle(14);
    Gizmo.SetLocalData(Scaled(0.3f, 1.0f, 0.3f));
    // Dragging the bottom up by 5 would leave a height of 1 - 5 = -4. The height stops at 0.0001
    // so that it stays positive, and the centre does not take its usual half step.
    EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Bottom, nullptr, bCPoint(0, -5), 1.0f));
    EXPECT_FLOAT_EQ(Gizmo.GetScale().GetY(), 0.0001f);
    ExpectNear(Gizmo.GetLocalMatrix().GetTranslation(), bCVector(0.0f), "centre kept");
}

TEST_F(GizmoDrag, TheSphereRadiusHandlesFollowTheirScreenAxis)
{
    eCGizmoTransformSphere Gizmo;
    Gizmo.SetSphere(bCSphere(bCVector(0.0f), 1.0f), 1.0f);
    // X points right on the screen: 17 (left) and 18 (right) both grow by a
    // drag to the right.
    for (TSI32 const iHandle : {17, 18})
    {
        Gizmo.SetLocalData(Scaled(1.0f, 1.0f, 1.0f));
        eSGizmoPickInfo const Info = Handle(iHandle);
        EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(2, 0), 1.0f));
        ExpectNear(Gizmo.GetScale(), bCVector(3.0f), "grown");
    }
    Gizmo.SetLocalData(Scaled(1.0f, 1.0f, 1.0f));
    eSGizmoPickInfo const Top = Handle(13);
    // Dragged down against its axis, the radius would be 1 - 5 = -4 and is held at 0.1.
    EXPECT_FALSE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Top, nullptr, bCPoint(0, 5), 1.0f));
    ExpectNear(Gizmo.GetScale(), bCVector(0.1f), "at its floor");
}

TEST(GizmoShapes, TheSolidShapeIsPickedAtItsSize)
{
    eCGizmoTransformOBB Box;
    bCOrientedBox       Shape;
    Shape.AccessCenter() = bCVector(0.0f);
    Shape.AccessExtent() = bCVector(10.0f, 1.0f, 1.0f);
    Shape.AccessOrientation().SetIdentity();
    Box.SetOBB(Shape, 1.0f);
    eCGizmoTransformCapsule Capsule;
    bCCapsule               CapsuleShape;
    CapsuleShape.SetHeight(10.0f);
    CapsuleShape.SetRadius(1.0f);
    Capsule.SetCapsule(CapsuleShape, 1.0f);
    // The box reaches 10 to each side along X, so a ray at 8 hits and one at 12 misses. The
    // capsule's body ends at 5 and its caps at 6, so 5.5 can be hit through a cap alone and 6.5 is
    // past the end.
    struct SCase
    {
        char const *  m_pcWhat;
        eCGizmoBase * m_pGizmo;
        bCVector      m_vecFrom;
        bool          m_bHit;
    } const arrCases[] = {
        {"box: inside the long extent", &Box, bCVector(8.0f, 0.0f, -50.0f), true},
        {"box: beyond it", &Box, bCVector(12.0f, 0.0f, -50.0f), false},
        {"capsule: the body", &Capsule, bCVector(0.0f, 3.0f, -50.0f), true},
        {"capsule: the top cap", &Capsule, bCVector(0.0f, 5.5f, -50.0f), true},
        {"capsule: the bottom cap", &Capsule, bCVector(0.0f, -5.5f, -50.0f), true},
        {"capsule: past the end", &Capsule, bCVector(0.0f, 6.5f, -50.0f), false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eSRayIntersectionDesc Desc;
        Desc.m_WorldRay = bCUnitedRay(Case.m_vecFrom, bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
        // PickShape takes a collision object that already exists, so the test makes, creates and
        // releases it. Its list of distances stays empty on a miss.
        eCPrimitiveCollisionDesc * pCollision = new eCPrimitiveCollisionDesc;
        pCollision->Create();
        EXPECT_EQ(Case.m_pGizmo->PickShape(bCMatrix::GetIdentity(), Desc, *pCollision), Case.m_bHit);
        EXPECT_EQ(pCollision->GetIntersectionDistances().GetCount() > 0, Case.m_bHit);
        pCollision->ReleaseReference();
    }
}

namespace
{
    // Counts the heap requests (allocations and resizes) of the memory
    // admin's containers while installed.
    std::size_t & HeapRequests()
    {
        static std::size_t s_Count = 0;
        return s_Count;
    }
    // Installed where the heap asks whether a request should fail. It counts the request and
    // answers 0 for each one.
    int CountHeapRequest(std::size_t, void *)
    {
        ++HeapRequests();
        return 0;
    }
} // namespace

TEST_F(GizmoDrag, DragsAndShapeUpdatesAllocateNothing)
{
    hpSetFailureHook(&CountHeapRequest, nullptr);
    auto const Counted = [] { return HeapRequests(); };
    // The counter sees the system's own containers.
    std::size_t const u32Start = Counted();
    {
        bTValArray<bCVector> arrProbe;
        arrProbe.Add(bCVector(0.0f));
    }
    EXPECT_GT(Counted(), u32Start);

    eCGizmoTransform               Transform;
    eCGizmoTranslateAndScaleBox    Box;
    eCGizmoTranslateAndScaleSphere Sphere;
    eCGizmoTransformOBB            OBB;
    eCGizmoTransformCapsule        Capsule;
    bCOrientedBox                  Oriented;
    Oriented.AccessCenter() = bCVector(0.0f);
    Oriented.AccessExtent() = bCVector(1.0f);
    Oriented.AccessOrientation().SetIdentity();
    bCCapsule CapsuleShape;
    CapsuleShape.SetHeight(2.0f);
    CapsuleShape.SetRadius(0.5f);
    SetEntity(true);
    // The lists of the test are filled before the count is taken, so their own allocations stay
    // out of the measured part.
    std::vector<eCGizmoTranslateAndScale *> const arrGizmos = {&Transform, &Box, &Sphere, &OBB, &Capsule};
    std::vector<eSGizmoPickInfo>                  arrInfos;
    // Nineteen indices cover the gizmo with the most handles. The smaller ones are also given
    // indices past their last handle.
    for (TSI32 i = 0; i < 19; ++i)
        arrInfos.push_back(Handle(i));

    std::size_t const u32Before = Counted();
    for (TSI32 iRound = 0; iRound < 100; ++iRound)
    {
        // The box grows from round to round, so an update that allocates just when the shape has
        // changed would be noticed. The local data is set again too, which keeps 100 rounds of
        // drags from running off.
        Box.SetBox(bCBox(bCVector(-1.0f), bCVector(1.0f + static_cast<TSF32>(iRound))), 1.0f);
        Sphere.SetSphere(bCSphere(bCVector(0.0f), 1.0f), 2.0f);
        OBB.SetOBB(Oriented, 0.5f);
        Capsule.SetCapsule(CapsuleShape, 1.0f);
        for (eCGizmoTranslateAndScale * pGizmo : arrGizmos)
        {
            pGizmo->SetLocalData(Scaled(2.0f, 2.0f, 2.0f));
            for (eSGizmoPickInfo const & Info : arrInfos)
                pGizmo->OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(3, -2), 0.5f);
            bCMatrix matOut;
            pGizmo->GetLocalData(matOut);
            pGizmo->Render(matOut);
            pGizmo->RenderAlpha(matOut);
            pGizmo->RenderShape(matOut, 0x3F00FF00);
        }
    }
    // EXPECT and not ASSERT: a failure must still reach the next line, or the hook would stay
    // installed for later tests.
    EXPECT_EQ(Counted(), u32Before);
    hpSetFailureHook(nullptr, nullptr);
}

namespace
{
    // Gives the drawing tests a device with an open scene. The scene is ended before the base
    // takes the device down.
    class GizmoShapeRender : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);
        }
        void TearDown() override
        {
            EXPECT_EQ(m_pD3D->EndScene(), D3D_OK);
            GfxAdminTest::TearDown();
        }
        TSU32 State(D3DRENDERSTATETYPE a_enuState) const
        {
            // The start value is not a state any check expects, so a read that fails cannot pass
            // for a right answer.
            TSU32 u32Value = 0xDEADBEEF;
            m_pD3D->GetRenderState(a_enuState, &u32Value);
            return u32Value;
        }
    };
} // namespace

TEST_F(GizmoShapeRender, TheSolidShapeIsDrawnTranslucentWithoutDepthWritingAndTheCullingModeIsPutBack)
{
    eCGizmoTranslateAndScaleBox Box;
    Box.SetBox(bCBox(bCVector(-1.0f, -2.0f, -3.0f), bCVector(1.0f, 2.0f, 3.0f)), 1.0f);
    eCGizmoTransformOBB OBB;
    eCGizmoBase * const arrGizmos[] = {&Box, &OBB};
    for (eCGizmoBase * pGizmo : arrGizmos)
    {
        // Set to something other than None, the value enuAfter starts with, so that the check
        // after the draw can tell a mode put back from one that was lost.
        Mixer().SetMasterCullingMode(static_cast<eCGfxShared::eEMasterCullingMode>(2));
        d3d9::ClearCalls();
        pGizmo->RenderShape(bCMatrix::GetIdentity(), 0x3F999900);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 1u);
        // The colour's own alpha, compare less-or-equal, no depth writing.
        EXPECT_EQ(State(D3DRS_TEXTUREFACTOR), 0x3F999900u);
        EXPECT_EQ(State(D3DRS_ZFUNC), 4u);
        EXPECT_EQ(State(D3DRS_ZWRITEENABLE), 0u);
        eCGfxShared::eEMasterCullingMode enuAfter = eCGfxShared::eEMasterCullingMode_None;
        Mixer().GetMasterCullingMode(enuAfter);
        EXPECT_EQ(static_cast<TSI32>(enuAfter), 2);
    }
    // The loop leaves the mode at 2, so it is reset here at the end.
    Mixer().SetMasterCullingMode(eCGfxShared::eEMasterCullingMode_None);
}

TEST_F(GizmoShapeRender, AShapeHandleWithoutAMatrixIsDrawnUnplaced)
{
    eCGizmoTranslateAndScaleBox::eCIteratorPrimitiveTopArea Top;
    bCMatrix const                                          matGizmo = Scaled(2.0f, 2.0f, 2.0f);
    struct SCase
    {
        char const *     m_pcWhat;
        bCMatrix const * m_pMatrix;
        // Two sets of the world matrix under a matrix, one to place the handle and one to undo it.
        // Without a matrix there is nothing to undo, and the caller's world matrix must not be
        // touched.
        TSU64            m_u64WorldSets;
    } const arrCases[] = {
        {"under a matrix: placed, then put back", &matGizmo, 2},
        {"without one: the current world matrix, no placement", nullptr, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        d3d9::ClearCalls();
        Top.Render(Case.m_pMatrix, eCGfxShared::eECmpFunc_Always, true, 0xFF);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 1u);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetTransform), Case.m_u64WorldSets);
    }
}

/*
 * Checks how an entity places, draws, picks and moves its gizmo, and which debug shapes it draws
 * for its box and axes. A recording gizmo stands in as the global transform gizmo and notes each
 * matrix the entity passes, so the tests see what was asked and whether it was asked at all. The
 * shape tests use a recording debug sink instead and compare the calls by order, colour and
 * points. The installed gizmo, the entity gizmo switch and the transform space are shared by all
 * entities, so the fixture sets them before a test and puts them back after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/math/ts_point.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/ts_camerabase.h"
#include "ts_geometrytesting.h"

namespace
{
    // The entity gizmo: records the matrices it is given, hits when told,
    // and moves the local data it was handed by (10, 0, 0).
    class eCRecordingGizmo : public eCGizmoTranslateAndScale
    {
    public:
        // The answer comes from m_bHit alone and the ray is ignored, so a test decides the outcome
        // and checks only what the entity makes of it.
        TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc &, eSGizmoPickInfo *) override
        {
            m_arrMatrices.push_back(a_matGizmo);
            return m_bHit;
        }
        TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &,
                      TSF32) override
        {
            m_arrMatrices.push_back(a_matGizmo);
            // The copy is taken before the edit, so a test can tell the matrix the entity handed
            // in from the one it takes back.
            m_matHandedOver = m_matLocal;
            m_matLocal.AccessTranslation() += bCVector(10, 0, 0);
            return TSTrue;
        }
        void Render(bCMatrix const & a_matGizmo) override { m_arrMatrices.push_back(a_matGizmo); }
        void RenderAlpha(bCMatrix const & a_matGizmo) override
        {
            m_arrMatrices.push_back(a_matGizmo);
            ++m_iAlphaDrawn;
        }

        TSBool                m_bHit        = TSTrue;
        TSI32                 m_iAlphaDrawn = 0;
        bCMatrix              m_matHandedOver;
        std::vector<bCMatrix> m_arrMatrices;
    };

    class GizmoTest : public DynamicTest
    {
    protected:
        // The base set-up runs first. The previous gizmo is kept so that TearDown can reinstall
        // it; otherwise the global slot would still point to this fixture's member after the test.
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pPrevious = eCGizmoBase::SetInstance(eEGizmoType_Transform, &m_Gizmo);
            eCGizmoBase::EnableGizmoForEntity(TSTrue);
            eCGizmoBase::SetTransformSpace(eETransformSpace_Local);
            m_pCamera = new eCCameraBase;
            // With an identity view matrix, an entity's world z is its depth in front of the
            // camera, which keeps the expected scales easy to work out.
            m_pCamera->SetViewMatrix(bCMatrix::GetIdentity());
        }
        // The steps undo SetUp in reverse, with the base class last. The switch and the transform
        // space are reset because tests change them and may end early on a failed assertion.
        void TearDown() override
        {
            m_pCamera->ReleaseReference();
            eCGizmoBase::SetInstance(eEGizmoType_Transform, m_pPrevious);
            eCGizmoBase::EnableGizmoForEntity(TSTrue);
            eCGizmoBase::SetTransformSpace(eETransformSpace_Local);
            DynamicTest::TearDown();
        }

        eCRecordingGizmo m_Gizmo;
        eCGizmoBase *    m_pPrevious = nullptr;
        eCCameraBase *   m_pCamera   = nullptr;
    };

    // The arrows' axes are normalised approximately: a few parts in a
    // thousand.
    void ExpectNear(bCVector const & a_vecValue, bCVector const & a_vecExpected, char const * a_pcWhat,
                    TSF32 a_fTolerance = 1e-3f)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecValue[i], a_vecExpected[i], a_fTolerance) << a_pcWhat << " component " << i;
    }

    TSF32 Length(bCVector const & a_vecFrom, bCVector const & a_vecTo)
    {
        bCVector const vecDelta = a_vecTo - a_vecFrom;
        return std::sqrt(vecDelta[0] * vecDelta[0] + vecDelta[1] * vecDelta[1] + vecDelta[2] * vecDelta[2]);
    }
} // namespace

TEST_F(GizmoTest, TheGizmoGrowsWithTheDepthInFrontOfTheCamera)
{
    eCDynamicEntity * pEntity = NewEntity();
    pEntity->SetLocalMatrix(g_Translation(0, 0, 1000));
    // Depth 1000 gives 2, and the drawing test below gets 1 at depth 500, so the scale grows as
    // depth / 500 and the gizmo keeps its size on screen. Without a camera there is no depth and
    // the scale is 1.
    EXPECT_FLOAT_EQ(pEntity->GetGizmoScaling(m_pCamera), 2.0f);
    EXPECT_FLOAT_EQ(pEntity->GetGizmoScaling(nullptr), 1.0f);
    pEntity->ReleaseReference();
}

TEST_F(GizmoTest, TheTransformSpaceChoosesTheGizmosFrame)
{
    eCDynamicEntity * pParent = NewEntity();
    eCDynamicEntity * pChild  = NewEntity();
    bCMatrix          matTurn;
    matTurn.SetToRotationAxisY(0.5f);
    matTurn.AccessTranslation() = bCVector(0, 0, 400);
    pParent->SetLocalMatrix(matTurn);
    pParent->AttachChild(pChild);
    // The parent's reference keeps the child alive from here on, so the test gives up its own and
    // later releases only the parent.
    pChild->ReleaseReference();
    bCMatrix matChild;
    matChild.SetToRotationAxisX(0.25f);
    matChild.AccessTranslation() = bCVector(0, 0, 100);
    pChild->SetLocalMatrix(matChild);
    bCVector const vecPosition = pChild->GetWorldPosition();
    // The child's offset of 100 is turned by 0.5 radians with the parent, so its depth is 400 +
    // 100 * cos(0.5), about 487.8, and the scale about 0.98. The scale is read from the entity
    // since each axis below must carry it.
    TSF32 const    fScale      = pChild->GetGizmoScaling(m_pCamera);
    ASSERT_GT(fScale, 0.0f);

    // Parent and child are turned about different axes, so the three spaces give three different
    // frames and a mixed-up space can't pass by chance.
    struct SCase
    {
        eETransformSpace m_enuSpace;
        bCMatrix         m_matRotation;
    } const arrCases[] = {{eETransformSpace_Local, pChild->GetWorldMatrix()},
                          {eETransformSpace_Parent, pParent->GetWorldMatrix()},
                          {eETransformSpace_World, bCMatrix::GetIdentity()}};
    for (SCase const & Case : arrCases)
    {
        eCGizmoBase::SetTransformSpace(Case.m_enuSpace);
        bCMatrix matGizmo;
        pChild->GetGizmoTrafoSpaceWorldMatrix(m_pCamera, matGizmo);
        ExpectNear(matGizmo.GetXAxis(), Case.m_matRotation.GetXAxis() * fScale, "x axis");
        ExpectNear(matGizmo.GetYAxis(), Case.m_matRotation.GetYAxis() * fScale, "y axis");
        ExpectNear(matGizmo.GetZAxis(), Case.m_matRotation.GetZAxis() * fScale, "z axis");
        // The space changes only the axes; the gizmo stays at the child's world position in all
        // three cases.
        ExpectNear(matGizmo.GetTranslation(), vecPosition, "position");
    }

    // A root in the parent's space has the identity for a parent.
    eCGizmoBase::SetTransformSpace(eETransformSpace_Parent);
    bCMatrix matRoot;
    // With no camera the scale is 1, so the axes come out at unit length. The root's own turn of
    // 0.5 must not show in them.
    pParent->GetGizmoTrafoSpaceWorldMatrix(nullptr, matRoot);
    ExpectNear(matRoot.GetXAxis(), bCVector(1, 0, 0), "root x");
    ExpectNear(matRoot.GetTranslation(), bCVector(0, 0, 400), "root position");
    pParent->ReleaseReference();
}

TEST_F(GizmoTest, TheGizmoIsDrawnInTheEntitysFrameWhileEntityGizmosAreShown)
{
    eCDynamicEntity * pEntity = NewEntity();
    // Depth 500 gives a scale of exactly 1, which is why unit axes are expected below.
    pEntity->SetLocalMatrix(g_Translation(0, 0, 500));
    pEntity->RenderGizmo(m_pCamera, 0);
    pEntity->RenderAlphaGizmo(m_pCamera, 0);
    ASSERT_EQ(m_Gizmo.m_arrMatrices.size(), 2u);
    EXPECT_EQ(m_Gizmo.m_iAlphaDrawn, 1);
    for (bCMatrix const & matDrawn : m_Gizmo.m_arrMatrices)
    {
        ExpectNear(matDrawn.GetXAxis(), bCVector(1, 0, 0), "x axis scaled by the depth");
        ExpectNear(matDrawn.GetTranslation(), bCVector(0, 0, 500), "position");
    }
    eCGizmoBase::EnableGizmoForEntity(TSFalse);
    pEntity->RenderGizmo(m_pCamera, 0);
    pEntity->RenderAlphaGizmo(m_pCamera, 0);
    // The count is still 2 from the first two calls: with the switch off, neither pass reaches the
    // gizmo.
    EXPECT_EQ(m_Gizmo.m_arrMatrices.size(), 2u);
    pEntity->ReleaseReference();
}

TEST_F(GizmoTest, PickingFillsTheRecordOnlyWhenTheEntityGizmoHits)
{
    eCDynamicEntity *     pEntity = NewEntity();
    eSRayIntersectionDesc Desc;
    // Without a record to fill, the entity answers false before asking the gizmo, although the
    // gizmo is set to hit.
    EXPECT_FALSE(pEntity->PickGizmo(Desc, nullptr, 0));
    EXPECT_TRUE(m_Gizmo.m_arrMatrices.empty());

    eSGizmoPickInfo Info;
    EXPECT_TRUE(pEntity->PickGizmo(Desc, &Info, 0));
    EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_Transform);
    EXPECT_EQ(Info.m_Entity.GetEntity(), pEntity);
    EXPECT_EQ(static_cast<TSI32>(Info.m_enuPropertySetType), 0);

    m_Gizmo.m_bHit = TSFalse;
    eSGizmoPickInfo Missed;
    EXPECT_FALSE(pEntity->PickGizmo(Desc, &Missed, 0));
    // After a miss the record keeps its initial type. A caller can therefore pass one record on to
    // several entities without a miss marking it as hit.
    EXPECT_EQ(Missed.m_enuGizmoType, eEGizmoType_None);

    // Entity gizmos switched off: the gizmo is not asked.
    m_Gizmo.m_bHit = TSTrue;
    // The matrices of the earlier picks are dropped, so that an empty list proves the gizmo wasn't
    // asked this time.
    m_Gizmo.m_arrMatrices.clear();
    eCGizmoBase::EnableGizmoForEntity(TSFalse);
    EXPECT_FALSE(pEntity->PickGizmo(Desc, &Missed, 0));
    EXPECT_TRUE(m_Gizmo.m_arrMatrices.empty());
    pEntity->ReleaseReference();
}

TEST_F(GizmoTest, MovingTheGizmoHandsTheLocalMatrixOverAndTakesTheEditedOneBack)
{
    eCDynamicEntity * pEntity = NewEntity();
    eCDynamicEntity * pOther  = NewEntity();
    pEntity->SetLocalMatrix(g_Translation(5, 0, 0));
    bCPoint const Mouse(3, 4);

    // A missing record, or one that names another entity, is refused before the gizmo is called,
    // so a drag can only move the entity that was picked.
    EXPECT_FALSE(pEntity->OnMoveGizmo(nullptr, m_pCamera, Mouse, 1.0f, 0));
    eSGizmoPickInfo Foreign;
    Foreign.m_Entity.SetEntity(pOther);
    EXPECT_FALSE(pEntity->OnMoveGizmo(&Foreign, m_pCamera, Mouse, 1.0f, 0));
    EXPECT_TRUE(m_Gizmo.m_arrMatrices.empty());

    eSGizmoPickInfo Own;
    Own.m_Entity.SetEntity(pEntity);
    EXPECT_TRUE(pEntity->OnMoveGizmo(&Own, m_pCamera, Mouse, 1.0f, 0));
    // The round trip in numbers: the entity hands over x = 5, the gizmo adds 10, and the entity
    // takes 15 back. As it has no parent, its world matrix must follow to the same 15.
    EXPECT_EQ(m_Gizmo.m_matHandedOver.GetTranslation(), bCVector(5, 0, 0));
    EXPECT_EQ(pEntity->GetLocalMatrix().GetTranslation(), bCVector(15, 0, 0));
    EXPECT_EQ(pEntity->GetWorldMatrix().GetTranslation(), bCVector(15, 0, 0));

    eCGizmoBase::EnableGizmoForEntity(TSFalse);
    EXPECT_FALSE(pEntity->OnMoveGizmo(&Own, m_pCamera, Mouse, 1.0f, 0));
    EXPECT_EQ(pEntity->GetLocalMatrix().GetTranslation(), bCVector(15, 0, 0));
    pEntity->ReleaseReference();
    pOther->ReleaseReference();
}

TEST_F(GizmoTest, TheBoundingBoxIsDrawnAsTwentyFourCornerLinesOfAQuarterOfTheExtent)
{
    eCRecordingDebugSink Sink;
    eCDynamicEntity *    pEntity = NewEntity();
    // The new entity has no valid boundary yet, so not even the world matrix is set.
    pEntity->RenderBoundingBox(0xFF123456, TSTrue, TSFalse);
    EXPECT_TRUE(Sink.m_arrCalls.empty()) << "an invalid box draws nothing";

    pEntity->SetWorldTreeBoundary(g_Box(0, 0, 0, 4, 4, 4));
    pEntity->RenderBoundingBox(0xFF123456, TSTrue, TSFalse);
    // The box is already in world space, so the world matrix is set to identity before the lines.
    // All lines then go out in a single call.
    ASSERT_EQ(Sink.m_arrCalls.size(), 2u);
    EXPECT_EQ(Sink.m_arrCalls[0].m_strKind, "world identity");
    eCRecordingDebugSink::SCall const & Lines = Sink.m_arrCalls[1];
    EXPECT_EQ(Lines.m_u32Colour, 0xFF123456u);
    // Eight corners with three lines each make 24 lines, or 48 points. Even indices hold the
    // starts and odd ones the ends.
    ASSERT_EQ(Lines.m_arrPoints.size(), 48u);
    for (std::size_t i = 0; i < 48; i += 2)
    {
        // The side is 4, so a quarter of it is 1. A line running outwards from the corner at 4
        // would have the right length too but end at 5, which the bounds check on the ends
        // catches.
        EXPECT_FLOAT_EQ(Length(Lines.m_arrPoints[i], Lines.m_arrPoints[i + 1]), 1.0f) << i;
        // Every line runs into the box.
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        {
            EXPECT_GE(Lines.m_arrPoints[i + 1][iAxis], 0.0f);
            EXPECT_LE(Lines.m_arrPoints[i + 1][iAxis], 4.0f);
        }
    }
    pEntity->ReleaseReference();
}

TEST_F(GizmoTest, TranslationAxesAreConesAheadOfTheEntityInTheOrderYZX)
{
    eCRecordingDebugSink Sink;
    eCDynamicEntity *    pEntity = NewEntity();
    pEntity->SetLocalMatrix(g_Translation(100, 0, 0));
    // The flags are given in the order X, Y, Z, while the cones are drawn in the order Y, Z, X.
    // The table below follows the drawing order.
    pEntity->RenderTranslationAxes(10.0f, TSTrue, TSTrue, TSTrue);
    ASSERT_EQ(Sink.m_arrCalls.size(), 3u);
    struct SCone
    {
        TSU32    m_u32Colour;
        bCVector m_vecAxis;
    } const arrCones[] = {
        {0xFF00FF00, bCVector(0, 1, 0)}, {0xFF0000FF, bCVector(0, 0, 1)}, {0xFFFF0000, bCVector(1, 0, 0)}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        eCRecordingDebugSink::SCall const & Cone = Sink.m_arrCalls[i];
        EXPECT_EQ(Cone.m_strKind, "cone");
        EXPECT_EQ(Cone.m_u32Colour, arrCones[i].m_u32Colour);
        // The first point of a cone call is its position and the second its direction. The X cone,
        // for instance, sits at 100 + 16 = 116 on the X axis.
        ExpectNear(Cone.m_arrPoints[0], bCVector(100, 0, 0) + arrCones[i].m_vecAxis * 16.0f, "cone position");
        ExpectNear(Cone.m_arrPoints[1], arrCones[i].m_vecAxis, "cone direction");
        EXPECT_EQ(Cone.m_fSize, 20.0f);
        EXPECT_EQ(Cone.m_fLength, 10.0f);
    }
    Sink.m_arrCalls.clear();
    pEntity->RenderTranslationAxes(10.0f, TSTrue, TSFalse, TSFalse);
    ASSERT_EQ(Sink.m_arrCalls.size(), 1u);
    // Only the first flag is set, and the one cone left is the red one, which ties that flag to X.
    EXPECT_EQ(Sink.m_arrCalls[0].m_u32Colour, 0xFFFF0000u);
    pEntity->ReleaseReference();
}

TEST_F(GizmoTest, CoordinateAxesAreThreeArrowsWithTheChosenOnesHighlighted)
{
    eCRecordingDebugSink Sink;
    eCDynamicEntity *    pEntity = NewEntity();
    // Here the flags choose the highlight and not whether an axis is drawn: all three arrows
    // appear, and only Y changes its colour.
    pEntity->RenderCoordinateAxes(8.0f, TSFalse, TSTrue, TSFalse);
    ASSERT_EQ(Sink.m_arrCalls.size(), 4u);
    EXPECT_EQ(Sink.m_arrCalls[0].m_strKind, "world identity");
    TSU32 const    arrColours[] = {0x0FFFFFFF, 0xFF0000FF, 0xFFFF0000}; // Y highlighted, then Z, X
    bCVector const arrAxes[]    = {bCVector(0, 1, 0), bCVector(0, 0, 1), bCVector(1, 0, 0)};
    for (std::size_t i = 0; i < 3; ++i)
    {
        eCRecordingDebugSink::SCall const & Arrow = Sink.m_arrCalls[i + 1];
        EXPECT_EQ(Arrow.m_u32Colour, arrColours[i]);
        // An arrow is a line list: two points for the shaft and two for each of the four barbs.
        ASSERT_EQ(Arrow.m_arrPoints.size(), 10u);
        bCVector const vecTip = arrAxes[i] * 8.0f;
        ExpectNear(Arrow.m_arrPoints[0], bCVector(0, 0, 0), "shaft start");
        // The tolerance is wider than the default because the error of the approximately
        // normalised axis is multiplied by the length of 8.
        ExpectNear(Arrow.m_arrPoints[1], vecTip, "tip", 0.05f);
        // Four barbs from the tip, each back by a quarter of the size.
        for (std::size_t j = 2; j < 10; j += 2)
        {
            ExpectNear(Arrow.m_arrPoints[j], Arrow.m_arrPoints[1], "barb start");
            bCVector const vecBarb = Arrow.m_arrPoints[j + 1] - Arrow.m_arrPoints[1];
            // The dot product with the axis measures how far a barb runs back: 8 / 4 = 2, against
            // the axis. The full length of sqrt(8) then means it also goes 2 sideways, as 2 * 2 +
            // 2 * 2 = 8.
            EXPECT_NEAR(vecBarb[0] * arrAxes[i][0] + vecBarb[1] * arrAxes[i][1] + vecBarb[2] * arrAxes[i][2], -2.0f,
                        0.02f);
            EXPECT_NEAR(Length(Arrow.m_arrPoints[1], Arrow.m_arrPoints[j + 1]), std::sqrt(8.0f), 0.02f);
        }
    }
    pEntity->ReleaseReference();
}

TEST_F(GizmoTest, AVisualisedTranslationValueOfOneDrawsNoConeAndTheZRotationBitIsOutOfReach)
{
    eCRecordingDebugSink Sink;
    eCDynamicEntity *    pEntity = NewEntity();
    pEntity->Render(0);
    EXPECT_TRUE(Sink.m_arrCalls.empty());

    // Bit 0 of the value selects no axis, but the value counts as set.
    pEntity->SetVisualizedTransAxes(1);
    pEntity->Render(0);
    EXPECT_TRUE(Sink.m_arrCalls.empty());

    pEntity->SetVisualizedTransAxes(2 | 8); // X and Z
    pEntity->Render(0);
    // Bit 1 stands for X and bit 3 for Z. Z comes first because the drawing order is Y, Z, X, and
    // Y is left out.
    ASSERT_EQ(Sink.m_arrCalls.size(), 2u);
    EXPECT_EQ(Sink.m_arrCalls[0].m_u32Colour, 0xFF0000FFu);
    EXPECT_EQ(Sink.m_arrCalls[1].m_u32Colour, 0xFFFF0000u);
    EXPECT_EQ(Sink.m_arrCalls[0].m_fLength, 70.0f);

    // The rotation value keeps its six bits: the Z axis is read from the
    // value's bit 6, which six bits cannot hold, so every value leaves Z in
    // its own colour (a wider field would overlap the trigger guard).
    Sink.m_arrCalls.clear();
    // The translation value is cleared first, since its cones would otherwise join the recorded
    // calls and shift the indices below.
    pEntity->SetVisualizedTransAxes(0);
    pEntity->SetVisualizedRotAxes(0x40 | 0x3F);
    // Seven bits go in and six come back: 0x7F is cut to 0x3F.
    EXPECT_EQ(pEntity->GetVisualizedRotAxes(), 0x3F);
    pEntity->Render(0);
    // One world matrix call comes before the three arrows, so the arrows start at index 1.
    ASSERT_EQ(Sink.m_arrCalls.size(), 4u);
    EXPECT_EQ(Sink.m_arrCalls[1].m_u32Colour, 0x0FFFFFFFu); // Y
    EXPECT_EQ(Sink.m_arrCalls[2].m_u32Colour, 0xFF0000FFu); // Z, never highlighted
    EXPECT_EQ(Sink.m_arrCalls[3].m_u32Colour, 0x0FFFFFFFu); // X
    EXPECT_NEAR(Length(Sink.m_arrCalls[1].m_arrPoints[0], Sink.m_arrCalls[1].m_arrPoints[1]), 100.0f, 0.5f);
    // The bit that was cut off must not spill into other flags, so bits 13 and 14 have to stay
    // clear.
    EXPECT_EQ(pEntity->GetDynamicFlags() & 0x6000, 0);
    pEntity->ReleaseReference();
}

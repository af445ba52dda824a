// The billboard component: its properties, the generation of its quads
// around a target (tiles, sizes, centres, angles, the order of the random
// draws, placement on surface points) and how its render context hands
// the set to the billboard module.
#include "engine/components/environment/ts_billboard_ps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/core/ts_componenttable.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    class eCBillboardTestEntity : public eCGeometryEntity
    {
    };

    // An animation component whose surface points are the ones a test gives.
    class eCBillboardTestAnimation : public eCEntityPropertySet
    {
        // Holds no points itself. It puts a property set of the animation type on an entity, so
        // that placement on the target has an animation to ask; the points come from
        // TestSurfacePoints.
        TS_DECLARE_PROPERTYSET(eCBillboardTestAnimation, eCEntityPropertySet, eEPropertySetType_Animation)
    };

    // Global because the hook is a plain function pointer with no context argument to carry a
    // test's data.
    std::vector<bCVector> g_arrSurfacePoints;
    // Plays the part of the engine's surface sampling: it writes at most a_iCount points and
    // returns how many it wrote, ignoring the set, the second array and the last number. Asked for
    // 10 with three points stored it returns 3, and the component then keeps only three quads.
    TSI32 TestSurfacePoints(eCEntityPropertySet *, bCVector * a_pPoints, TSI32 a_iCount, bCVector *, TSF32)
    {
        TSI32 const iFound = std::min(a_iCount, static_cast<TSI32>(g_arrSurfacePoints.size()));
        for (TSI32 i = 0; i < iFound; ++i)
            a_pPoints[i] = g_arrSurfacePoints[static_cast<size_t>(i)];
        return iFound;
    }

    class BillboardComponent : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            for (eCBillboardTestEntity * pEntity : m_arrEntities)
                pEntity->ReleaseReference();
        }
        // An entity at the position (scaled uniformly) holding a new component.
        eCBillboard_PS * AddBillboard(bCVector const & a_vecAt, TSF32 a_fScale = 1.0f)
        {
            // The world matrix is set before the component is attached, so its quads are made
            // around the final place. Row 3 holds the translation.
            eCBillboardTestEntity * pEntity = new eCBillboardTestEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetIdentity();
            matWorld.SetRow(0, bCVector(a_fScale, 0.0f, 0.0f));
            matWorld.SetRow(1, bCVector(0.0f, a_fScale, 0.0f));
            matWorld.SetRow(2, bCVector(0.0f, 0.0f, a_fScale));
            matWorld.SetRow(3, a_vecAt);
            pEntity->SetWorldMatrix(matWorld);
            m_arrEntities.push_back(pEntity);
            eCBillboard_PS * pSet = static_cast<eCBillboard_PS *>(eCBillboard_PS::CreateObject());
            pSet->PostInitializeProperties();
            // EXPECT and not ASSERT, because the fatal form can only be used in functions
            // returning void.
            EXPECT_TRUE(pEntity->AddPropertySet(pSet));
            // The entity holds its own reference by now; released any earlier, the set would be
            // gone before it was attached. The returned pointer is therefore borrowed and good
            // until TearDown releases the entity.
            pSet->ReleaseReference();
            return pSet;
        }
        static eCBillboard::eSBillboardVertex const & Corner(eCBillboard_PS const & a_Set, TSI32 a_iQuad,
                                                             TSI32 a_iCorner)
        {
            return a_Set.GetBillboard().GetMeshes()[a_iQuad].m_arrVertices[a_iCorner];
        }

        std::vector<eCBillboardTestEntity *> m_arrEntities;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCBillboardTestAnimation, eCEntityPropertySet)

TEST_F(BillboardComponent, DeclaresItsPropertiesWithTheirDescriptionsAndEnumNames)
{
    // m_iIndex is the place of a property in the type's list, so a property inserted or moved
    // shifts the rows after it.
    struct Case
    {
        TSI32        m_iIndex;
        char const * m_pcName;
        char const * m_pcCategory;
        char const * m_pcDescription;
    };
    // The texts are compared letter by letter with the declared ones, spelling included.
    Case const arrCases[] = {
        {0, "ImageOrMaterial", "Material", "Image or material resource"},
        {2, "UniformSizeVariation", "Location", "Determines weather the size variation is uniform or not"},
        {9, "Rotation", "Location", "The rotation of the bilboard"},
        {15, "BlendMode", "Texture", ""},
        {19, "TargetMode", "Placement", "The desired target mode to place the billboard with"},
        {22, "MeshFaceDirTollerance", "Placement", "The desired face direction tollerance"},
    };
    bCPropertyObjectTypeBase const & Type = eCBillboard_PS::GetThisType();
    // Fatal, because the rows go up to index 22 and a shorter list would be read past its end.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 23);
    for (Case const & C : arrCases)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(C.m_iIndex);
        EXPECT_EQ(Property.GetPropertyName(), C.m_pcName);
        EXPECT_EQ(Property.GetPropertyCategory(), C.m_pcCategory) << C.m_pcName;
        EXPECT_EQ(Property.GetPropertyDescription(), C.m_pcDescription) << C.m_pcName;
    }

    eCBillboard_PS * pSet = AddBillboard(bCVector(0.0f));
    EXPECT_EQ(pSet->GetPropertySetType(), 94);
    EXPECT_EQ(pSet->GetVersion(), 1);
    EXPECT_EQ(pSet->GetBillboardCount(), 1);
    EXPECT_EQ(pSet->GetSize().GetX(), 10.0f);
    EXPECT_TRUE(pSet->IsVisual());
    pSet->SetEditorBillboard(TSTrue);
    EXPECT_FALSE(pSet->IsVisual()) << "an editor billboard is drawn only by the editor";
    EXPECT_EQ(pSet->CreateRenderContext(), nullptr);

    // The enumerations' value names go both ways through the property view.
    struct SEnum
    {
        TSI32        m_iIndex;
        TSI32        m_iValue;
        char const * m_pcText;
    };
    SEnum const arrEnums[] = {
        {15, eEShaderMaterialBlendMode_Normal, "eEShaderMaterialBlendMode_Normal"},
        {15, eEShaderMaterialBlendMode_Invisible, "eEShaderMaterialBlendMode_Invisible"},
        {19, eEBillboardTargetMode_Parent, "eEBillboardTargetMode_Parent"},
        {19, eEBillboardTargetMode_Target, "eEBillboardTargetMode_Target"},
    };
    for (SEnum const & E : arrEnums)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(E.m_iIndex);
        // The name goes in as text, comes back as text and is then checked through the typed
        // getter, so two names swapped in both directions would still be caught by the value.
        EXPECT_TRUE(Property.SetValueFromText(pSet, bCString(E.m_pcText))) << E.m_pcText;
        bCString strText;
        EXPECT_TRUE(Property.GetValueAsText(pSet, strText));
        EXPECT_EQ(strText, E.m_pcText);
        TSI32 const iValue =
            E.m_iIndex == 15 ? static_cast<TSI32>(pSet->GetBlendMode()) : static_cast<TSI32>(pSet->GetTargetMode());
        EXPECT_EQ(iValue, E.m_iValue) << E.m_pcText;
    }

    // The own data: version 1 written, any read.
    bCMemoryStream Own;
    EXPECT_TRUE(pSet->OnWrite(Own));
    // Two bytes are the whole of the component's own data. The position is then set back to the
    // start, as writing has left it at the end.
    EXPECT_EQ(Own.GetSize(), 2u);
    Own.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pSet->OnRead(Own));
}

TEST_F(BillboardComponent, TilesSizesAndTheCountAreBounded)
{
    // A is where the tile starts in the texture and B its extent, both as fractions. For 4 x 2
    // tiles and index 5 the column is 5 % 4 = 1 and the row 5 / 4 = 1, so A is (0.25, 0.5) and B
    // is (1/4, 1/2). Index 9 is first clamped to 4 * 2 - 1 = 7, which is column 3 of row 1.
    struct Case
    {
        char const * m_pcName;
        TSI32        m_iX, m_iY, m_iIndex;
        TSF32        m_fAX, m_fAY, m_fBX, m_fBY;
    };
    // Zero counts must not lead to a division by zero, and a negative index must not pick a tile
    // outside the texture. 70,000 x 70,000 is 4.9e9, past 32 bits, and index 5 must still be
    // column 5 of row 0.
    Case const arrCases[] = {
        {"4 × 2, index 9 clamped to 7", 4, 2, 9, 0.75f, 0.5f, 0.25f, 0.5f},
        {"4 × 2, index 5", 4, 2, 5, 0.25f, 0.5f, 0.25f, 0.5f},
        {"no tiles: the whole texture", 0, 0, 3, 0.0f, 0.0f, 1.0f, 1.0f},
        {"a negative index: the first tile", 2, 2, -4, 0.0f, 0.0f, 0.5f, 0.5f},
        {"counts whose product passes 32 bits", 70000, 70000, 5, 5.0f / 70000.0f, 0.0f, 1.0f / 70000.0f,
         1.0f / 70000.0f},
    };
    eCBillboard_PS * pSet = AddBillboard(bCVector(0.0f));
    for (Case const & C : arrCases)
    {
        pSet->SetTileCountX(C.m_iX);
        pSet->SetTileCountY(C.m_iY);
        pSet->SetTileIndex(C.m_iIndex);
        ASSERT_EQ(pSet->GetBillboard().GetBillboardCount(), 1) << C.m_pcName;
        // Corner 2 holds the start A, corner 0 A + B.
        eCBillboard::eSBillboardVertex const & Start = Corner(*pSet, 0, 2);
        eCBillboard::eSBillboardVertex const & End   = Corner(*pSet, 0, 0);
        EXPECT_FLOAT_EQ(Start.m_vecTexCoord.GetX(), C.m_fAX) << C.m_pcName;
        EXPECT_FLOAT_EQ(Start.m_vecTexCoord.GetY(), C.m_fAY) << C.m_pcName;
        EXPECT_FLOAT_EQ(End.m_vecTexCoord.GetX() - Start.m_vecTexCoord.GetX(), C.m_fBX) << C.m_pcName;
        EXPECT_FLOAT_EQ(End.m_vecTexCoord.GetY() - Start.m_vecTexCoord.GetY(), C.m_fBY) << C.m_pcName;
    }

    struct SCount
    {
        TSI32 m_iWanted;
        TSI32 m_iMade;
    };
    // 1,000 is the most a set makes, and a negative count makes none. The order of the requests
    // also shows that a full set shrinks again.
    for (SCount const & C : {SCount{3, 3}, SCount{1001, 1000}, SCount{-3, 0}, SCount{0, 0}})
    {
        pSet->SetBillboardCount(C.m_iWanted);
        EXPECT_EQ(pSet->GetBillboard().GetBillboardCount(), C.m_iMade) << C.m_iWanted;
    }
}

TEST_F(BillboardComponent, EachBillboardDrawsItsRandomNumbersInAFixedOrder)
{
    eCBillboard_PS * pSet           = AddBillboard(bCVector(100.0f, 0.0f, 0.0f));
    pSet->AccessOffset()            = bCVector(0.0f, 5.0f, 0.0f);
    pSet->AccessOffsetVariation()   = bCVector(1.0f, 2.0f, 3.0f);
    pSet->AccessSizeVariation()     = bCVector2(4.0f, 2.0f);
    pSet->AccessCenterVariation()   = bCVector2(0.5f, 0.25f);
    pSet->AccessRotationVariation() = 1.0f;
    // The seed goes in directly before SetBillboardCount, the call that makes the quads, so the
    // first number drawn belongs to the first quad. All variations are above zero, so each draw
    // leaves a trace in the result.
    bCMersenneTwister::SetSeed(77);
    pSet->SetBillboardCount(2);

    // The same draws from the same seed: offset x, y, z, size x, y,
    // centre x, y, angle.
    bCMersenneTwister::SetSeed(77);
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    for (TSI32 i = 0; i < 2; ++i)
    {
        TSF32 arrS[7];
        for (TSF32 & s : arrS)
            s = 0.0f;
        // Seven draws are spread from 0..1 to -1..1. The eighth, the angle, is not, and it covers
        // a full turn because the rotation variation is 1.
        for (TSI32 k = 0; k < 7; ++k)
            arrS[k] = 2.0f * Random.RandF() - 1.0f;
        TSF32 const    fAngle = Random.RandF() * g_f2PI;
        bCVector const vecAt(100.0f + arrS[0], 5.0f + 2.0f * arrS[1], 3.0f * arrS[2]);
        TSF32 const    fW  = 10.0f + 4.0f * arrS[3];
        TSF32 const    fH  = 10.0f + 2.0f * arrS[4];
        // The centre moves by a share of the size already varied, not of the base size. With
        // arrS[3] = 1 and arrS[5] = 1 the width is 14 and the shift 7, so the rect below runs from
        // -7 to 21 in x.
        TSF32 const    fCX = 0.5f * arrS[5] * fW;
        TSF32 const    fCY = 0.25f * arrS[6] * fH;
        // Built with eCBillboard itself, so what is judged here is the values the component passes
        // on, not the turning of the corners.
        eCBillboard    Expected;
        Expected.SetBillboardCount(1);
        Expected.SetBillboard(0, vecAt, bCVector4(fCX - fW, fCY - fH, fCX + fW, fCY + fH), bCVector2(0.0f, 0.0f),
                              bCVector2(1.0f, 1.0f), fAngle);
        for (TSI32 c = 0; c < 4; ++c)
        {
            eCBillboard::eSBillboardVertex const & Made = Corner(*pSet, i, c);
            eCBillboard::eSBillboardVertex const & Want = Expected.GetMeshes()[0].m_arrVertices[c];
            EXPECT_NEAR(Made.m_vecCentre.GetX(), Want.m_vecCentre.GetX(), 1e-4f) << i << " " << c;
            EXPECT_NEAR(Made.m_vecCentre.GetY(), Want.m_vecCentre.GetY(), 1e-4f) << i << " " << c;
            EXPECT_NEAR(Made.m_vecCentre.GetZ(), Want.m_vecCentre.GetZ(), 1e-4f) << i << " " << c;
            EXPECT_NEAR(Made.m_vecOffset.GetX(), Want.m_vecOffset.GetX(), 1e-4f) << i << " " << c;
            EXPECT_NEAR(Made.m_vecOffset.GetY(), Want.m_vecOffset.GetY(), 1e-4f) << i << " " << c;
        }
    }
}

TEST_F(BillboardComponent, TargetsScalingAndSurfacePoints)
{
    // A target scaled by 2 doubles every size, variation included.
    eCBillboard_PS * pScaled = AddBillboard(bCVector(0.0f), 2.0f);
    pScaled->SetSize(bCVector2(3.0f, 1.0f));
    // Corner 1 has positive x and negative y: (3, -1) doubled by the scale gives (6, -2).
    EXPECT_FLOAT_EQ(Corner(*pScaled, 0, 1).m_vecOffset.GetX(), 6.0f) << "no rotation: the rect as set";
    EXPECT_FLOAT_EQ(Corner(*pScaled, 0, 1).m_vecOffset.GetY(), -2.0f);

    // The parent of an entity without one: no billboards.
    eCBillboard_PS * pOrphan = AddBillboard(bCVector(0.0f));
    pOrphan->SetTargetMode(eEBillboardTargetMode_Parent);
    EXPECT_EQ(pOrphan->GetBillboard().GetBillboardCount(), 0);
    pOrphan->SetTargetMode(eEBillboardTargetMode_Target);
    EXPECT_EQ(pOrphan->GetBillboard().GetBillboardCount(), 0) << "no target entity";
    pOrphan->SetTargetMode(static_cast<eEBillboardTargetMode>(9));
    EXPECT_EQ(pOrphan->GetBillboard().GetBillboardCount(), 0) << "an unknown mode";

    // On a target that yields 3 surface points for 10 billboards: 3, each
    // on its point moved by the target's matrix.
    eCBillboard_PS::SetAnimationPointsHook(&TestSurfacePoints);
    g_arrSurfacePoints = {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 2.0f, 0.0f), bCVector(0.0f, 0.0f, 3.0f)};
    eCBillboard_PS *           pPlaced = AddBillboard(bCVector(10.0f, 0.0f, 0.0f));
    eCBillboardTestAnimation * pBody   = new eCBillboardTestAnimation;
    ASSERT_TRUE(m_arrEntities.back()->AddPropertySet(pBody));
    pBody->ReleaseReference();
    // Only writes the flag; SetBillboardCount on the next line makes the quads, so the flag and
    // the animation must both be in place before it.
    pPlaced->AccessPlaceOnTargetMesh() = TSTrue;
    pPlaced->SetBillboardCount(10);
    ASSERT_EQ(pPlaced->GetBillboard().GetBillboardCount(), 3);
    EXPECT_EQ(pPlaced->GetBillboard().GetPosition(1), bCVector(10.0f, 2.0f, 0.0f));
    EXPECT_EQ(pPlaced->GetBillboard().GetPosition(2), bCVector(10.0f, 0.0f, 3.0f));
    // The hook is shared by the whole program, so it is taken out before another test can reach
    // it.
    eCBillboard_PS::SetAnimationPointsHook(nullptr);

    // The boundary: half the size's length around the offset.
    pPlaced->AccessOffset() = bCVector(1.0f, 2.0f, 3.0f);
    pPlaced->AccessSize()   = bCVector2(6.0f, 8.0f);
    bCBox Box;
    // A size of (6, 8) has length 10, so the box reaches 5 to each side of (1, 2, 3) on every
    // axis, depth included. The entity's own position at x = 10 is not in it: the box is local.
    pPlaced->GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMin(), bCVector(-4.0f, -3.0f, -2.0f));
    EXPECT_EQ(Box.GetMax(), bCVector(6.0f, 7.0f, 8.0f));
}

namespace
{
    class BillboardComponentDrawing : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_pAdmin = new eCBillboardAdmin;
            ASSERT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
        }
        // The entity goes first, then the module, then the base fixture. The test body creates the
        // entity, so the pointer is still null when SetUp fails before it.
        void TearDown() override
        {
            if (m_pEntity)
                m_pEntity->ReleaseReference();
            m_pAdmin->Shutdown();
            m_pAdmin->ReleaseReference();
            GfxAdminTest::TearDown();
        }
        eCBillboardAdmin *      m_pAdmin  = nullptr;
        eCBillboardTestEntity * m_pEntity = nullptr;
    };
} // namespace

TEST_F(BillboardComponentDrawing, OpaqueSetsAreQueuedAndBlendedOrFadingOnesFileAnAlphaOperation)
{
    m_pEntity = new eCBillboardTestEntity;
    m_pEntity->Create();
    eCBillboard_PS * pSet = static_cast<eCBillboard_PS *>(eCBillboard_PS::CreateObject());
    pSet->PostInitializeProperties();
    ASSERT_TRUE(m_pEntity->AddPropertySet(pSet));
    pSet->ReleaseReference();
    pSet->SetBillboardCount(2);
    EXPECT_EQ(pSet->GetMaterial(), m_pAdmin->GetDefaultMaterial()) << "no material of its own";

    // The value 2 in the mask lets a solid set through and the value 4 a blended one: 6 carries
    // both, while 4 and 2 carry just one. A fade below 1 sends even an opaque set down the alpha
    // path.
    struct Case
    {
        char const *              m_pcName;
        eEShaderMaterialBlendMode m_enuBlend;
        TSF32                     m_fFade;
        TSU16                     m_u16Mask;
        TSI32                     m_iQueued;
        TSI32                     m_iAlphaOps;
    };
    Case const arrCases[] = {
        {"opaque: queued", eEShaderMaterialBlendMode_Normal, 1.0f, 6, 1, 0},
        {"masked: queued", eEShaderMaterialBlendMode_Masked, 1.0f, 6, 1, 0},
        {"opaque without the solid bit: nothing", eEShaderMaterialBlendMode_Normal, 1.0f, 4, 0, 0},
        {"blended: an alpha operation", eEShaderMaterialBlendMode_AlphaBlend, 1.0f, 6, 0, 1},
        {"fading by distance: an alpha operation", eEShaderMaterialBlendMode_Normal, 0.5f, 6, 0, 1},
        {"blended without the alpha bit: nothing", eEShaderMaterialBlendMode_AlphaBlend, 1.0f, 2, 0, 0},
    };
    // One context serves all rows, so it has to read the blend mode with each request and not keep
    // the one from its creation.
    eCRenderContext * pContext = pSet->CreateRenderContext();
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->GetPassMask(), 70);
    for (Case const & C : arrCases)
    {
        pSet->AccessBlendMode() = C.m_enuBlend;
        // A new database for each row, so that alpha operations do not add up; the module's queue
        // lives on and is emptied by RenderBillboards below.
        eCFrustumDatabase Database;
        pContext->RequestRenderOps(Database, C.m_fFade, C.m_u16Mask);
        EXPECT_EQ(m_pAdmin->GetRenderQueue().GetCount(), C.m_iQueued) << C.m_pcName;
        EXPECT_EQ(Database.GetRenderElementsAlpha().GetCount(), C.m_iAlphaOps) << C.m_pcName;
        m_pAdmin->RenderBillboards();
        EXPECT_EQ(m_pAdmin->GetRenderQueue().GetCount(), 0) << C.m_pcName;
    }
    delete pContext;
}

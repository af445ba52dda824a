// The vegetation brush: its settings and their value names, the noise and
// colour values clamped to 0..1, and the strokes its entity's moves make on
// a target vegetation component (removal within RubberRadius, recolouring
// weighted from the centre to the edge), none for an empty ID list or a
// move to the same place.
#include "engine/components/environment/ts_vegetationbrush_ps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "ts_geometrytesting.h"

namespace
{
    // The brush starts with no entity, so it suits the tests that read settings or call the Calc
    // methods directly. The caller holds the creation reference and gives it back with
    // ReleaseReference at the end of the test.
    eCVegetationBrush_PS * NewBrush()
    {
        eCVegetationBrush_PS * pBrush = static_cast<eCVegetationBrush_PS *>(eCVegetationBrush_PS::CreateObject());
        pBrush->Create();
        return pBrush;
    }

    // Builds a plant that can go straight into the grid. The empty braces zero what is not set
    // below, so the height is 0 and the rotation reads (0, 0, 0, 1).
    eSVegetationNodeEntry BrushEntry(eSVegetationMeshID a_ID, TSF32 a_fX, TSF32 a_fZ, TSU32 a_u32Color)
    {
        eSVegetationNodeEntry Entry{};
        Entry.m_MeshID         = a_ID;
        Entry.m_arrPosition[0] = a_fX;
        Entry.m_arrPosition[2] = a_fZ;
        Entry.m_arrRotation[3] = 1.0f;
        Entry.m_arrScale[0]    = 1.0f;
        Entry.m_arrScale[1]    = 1.0f;
        Entry.m_u32Color       = a_u32Color;
        return Entry;
    }

    // The colour the grid holds at an (x, z), or 0 when no entry stands there.
    TSU32 BrushColourAt(eCVegetation_Grid & a_Grid, TSF32 a_fX, TSF32 a_fZ)
    {
        // The search hands back whole nodes, whose entries may stand elsewhere, so each entry is
        // compared as well. Comparing floats exactly works because the tests ask for the same
        // literals they planted. The result 0 cannot be mistaken for a plant's colour, since the
        // planted colours have 0xFF in the top byte.
        bTValArray<eCVegetation_GridNode *> arrNodes;
        a_Grid.CollectGridNodes(arrNodes, bCVector2(a_fX, a_fZ), 1.0f);
        for (TSI32 n = 0; n < arrNodes.GetCount(); ++n)
            for (TSI32 e = 0; e < arrNodes[n]->GetEntryCount(); ++e)
            {
                eSVegetationNodeEntry const & Entry = arrNodes[n]->GetEntry(e);
                if (Entry.m_arrPosition[0] == a_fX && Entry.m_arrPosition[2] == a_fZ)
                    return Entry.m_u32Color;
            }
        return 0;
    }

    // Counts the plants of the whole field. The search distance of 1.0e5 around the origin reaches
    // far past the farthest plant of these tests, at x = 500.
    TSI32 BrushEntryCount(eCVegetation_Grid & a_Grid)
    {
        bTValArray<eCVegetation_GridNode *> arrNodes;
        a_Grid.CollectGridNodes(arrNodes, bCVector2(0.0f, 0.0f), 1.0e5f);
        TSI32 iCount = 0;
        for (TSI32 n = 0; n < arrNodes.GetCount(); ++n)
            iCount += arrNodes[n]->GetEntryCount();
        return iCount;
    }
} // namespace

// The order of the names matters beyond this list: the value name table further down addresses the
// properties by their position in it.
TEST(VegetationBrush, SettingsInOrderWithTheirDefaultsAndValueNamesBothWays)
{
    bCPropertyObjectTypeBase const & Type       = eCVegetationBrush_PS::GetThisType();
    char const * const               arrNames[] = {"Mode",
                                                   "Shape",
                                                   "Placement",
                                                   "Size",
                                                   "Density",
                                                   "Variation",
                                                   "UniformDistribution",
                                                   "ProbabilityFunction",
                                                   "ProbabilityNoiseOctaves",
                                                   "ProbabilityNoiseScale",
                                                   "ProbabilityNoiseModify",
                                                   "ProbabilityNoiseTurbulence",
                                                   "MinScaling",
                                                   "MaxScaling",
                                                   "AlignRotation",
                                                   "RandomRotation",
                                                   "ColorSalt",
                                                   "ColorPepper",
                                                   "ColorFunction",
                                                   "ColorNoiseOctaves",
                                                   "ColorNoiseScale",
                                                   "ColorNoiseModify",
                                                   "ColorNoiseTurbulence",
                                                   "RubberRadius",
                                                   "OpacityCenter",
                                                   "OpacityFalloff"};
    TSI32 const                      iNames     = static_cast<TSI32>(sizeof(arrNames) / sizeof(arrNames[0]));
    // A different count ends the test here, before the loop asks for an index the type may not
    // have.
    ASSERT_EQ(Type.GetPropertyTypeCount(), iNames);
    for (TSI32 i = 0; i < iNames; ++i)
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyName(), arrNames[i]) << i;

    eCVegetationBrush_PS * pBrush = NewBrush();
    EXPECT_EQ(pBrush->GetPropertySetType(), 53);
    EXPECT_EQ(pBrush->GetVersion(), 1);
    // A new brush is disabled, so the stroke tests have to call Enable before anything happens on
    // the target.
    EXPECT_FALSE(pBrush->IsEnabled());
    EXPECT_EQ(pBrush->GetSeed(), 665);
    EXPECT_EQ(pBrush->GetMode(), eEVegetationBrushMode_Place);
    EXPECT_EQ(pBrush->GetPlacement(), eEVegetationBrushPlace_RemoveOther);
    EXPECT_EQ(pBrush->GetSize(), 300.0f);
    EXPECT_EQ(pBrush->GetDensity(), 0.2f);
    EXPECT_EQ(pBrush->GetProbabilityFunction(), eEVegetationBrushProbabilityFunction_Shape);
    EXPECT_EQ(pBrush->GetProbabilityNoiseModify(), bCVector2(0.0f, 1.0f));
    EXPECT_EQ(pBrush->GetColorPepper().GetRed(), 0.6f);
    EXPECT_EQ(pBrush->GetColorFunction(), eEVegetationBrushColorFunction_LatticeNoise);
    // This default equals that of Size. A test that must tell the two apart has to set both, as
    // the removal test does with 40 and 1000.
    EXPECT_EQ(pBrush->GetRubberRadius(), 300.0f);
    EXPECT_EQ(pBrush->GetOpacityCenter(), 1.0f);
    EXPECT_EQ(pBrush->GetOpacityFalloff(), 0.0f);
    EXPECT_FALSE(pBrush->IsEditorRelevant());

    struct SName
    {
        TSI32        m_iIndex;
        char const * m_pcText;
    };
    // Each index is a position in arrNames: 7 is ProbabilityFunction, 11 is
    // ProbabilityNoiseTurbulence, 18 is ColorFunction and 22 is ColorNoiseTurbulence. A setting
    // added in the middle of that list shifts the indices after it.
    SName const arrValueNames[] = {
        {0, "eEVegetationBrushMode_Colorize"},
        {1, "eEVegetationBrushShape_Single"},
        {2, "eEVegetationBrushPlace_DistanceOther"},
        {7, "eEVegetationBrushProbabilityFunction_None"},
        {7, "eEVegetationBrushProbabilityFunction_ValueNoise_ValueConvolusion"},
        {11, "bETurbulence_FractalAbsSum"},
        {18, "eEVegetationBrushColorFunction_Random"},
        {18, "eEVegetationBrushColorFunction_CellNoise"},
        {22, "bETurbulence_FractalAbsSum"},
    };
    // Each name goes in as text and must come back letter for letter, so a name missing from
    // either direction shows up.
    for (SName const & Name : arrValueNames)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(Name.m_iIndex);
        EXPECT_TRUE(Property.SetValueFromText(pBrush, bCString(Name.m_pcText))) << Name.m_pcText;
        bCString strText;
        EXPECT_TRUE(Property.GetValueAsText(pBrush, strText));
        EXPECT_EQ(strText, Name.m_pcText);
    }
    // Properties 7 and 18 have two rows each and the later row wins. What is left is the number
    // behind the last name set: 9 for the probability function and 4 for the colour function.
    EXPECT_EQ(pBrush->GetProbabilityFunction(), 9);
    EXPECT_EQ(pBrush->GetColorFunction(), 4);
    pBrush->ReleaseReference();
}

// First checks which noise generator each function value selects, then feeds a generator in
// directly to check the clamping and the blend of the two colours.
TEST(VegetationBrush, FunctionValuesPickTheirNoiseAndStayWithinZeroAndOne)
{
    eCVegetationBrush_PS * pBrush = NewBrush();
    struct SNoise
    {
        TSI32     m_iFunction;
        bCNoise * m_pNoise;
        TSI32     m_iAlgorithm; // -1: none to check
    };
    // Values 0, 1 and 10 give no generator. Value 4 gives one, but has no algorithm to compare.
    // The other rows share two generators, Perlin for 2 and 3 and Peachey for 5 to 9, and differ
    // in the algorithm set on them.
    SNoise const arrNoises[] = {
        {0, nullptr, -1},
        {1, nullptr, -1},
        {2, &bCNoise::GetPerlinNoise(), bCPerlinNoise::bEAlgorithm_Classic},
        {3, &bCNoise::GetPerlinNoise(), bCPerlinNoise::bEAlgorithm_Improved},
        {4, &bCNoise::GetEbertNoise(), -1},
        {5, &bCNoise::GetPeacheyNoise(), bCPeacheyNoise::bEAlgorithm_VNoise},
        {6, &bCNoise::GetPeacheyNoise(), bCPeacheyNoise::bEAlgorithm_GNoise},
        {7, &bCNoise::GetPeacheyNoise(), bCPeacheyNoise::bEAlgorithm_GVNoise},
        {8, &bCNoise::GetPeacheyNoise(), bCPeacheyNoise::bEAlgorithm_SCNoise},
        {9, &bCNoise::GetPeacheyNoise(), bCPeacheyNoise::bEAlgorithm_VCNoise},
        {10, nullptr, -1},
    };
    for (SNoise const & Case : arrNoises)
    {
        pBrush->SetProbabilityFunction(static_cast<eEVegetationBrushProbabilityFunction>(Case.m_iFunction));
        // The generators are shared objects, so the algorithm is read back within the same pass;
        // the next row may set another one on the same generator.
        bCNoise * pNoise = pBrush->GetProbabilityNoise();
        EXPECT_EQ(pNoise, Case.m_pNoise) << Case.m_iFunction;
        if (Case.m_iFunction == 2 || Case.m_iFunction == 3)
        {
            EXPECT_EQ(bCNoise::GetPerlinNoise().GetAlgorithm(), Case.m_iAlgorithm) << Case.m_iFunction;
        }
        else if (Case.m_iAlgorithm >= 0)
        {
            EXPECT_EQ(bCNoise::GetPeacheyNoise().GetAlgorithm(), Case.m_iAlgorithm) << Case.m_iFunction;
        }
    }
    EXPECT_EQ(pBrush->CalcProbabilityAt(nullptr, 12.0f, 34.0f), 1.0f) << "no generator: always kept";

    // Far-off modify pairs clamp; the colour follows salt (0) to pepper (1).
    pBrush->SetColorSalt(bCFloatColor(1.0f, 1.0f, 1.0f));
    // Green runs from 1.0 at the salt to 0.2 at the pepper, so a value v gives 1 - 0.8 * v. The
    // row with 0.25 therefore expects 0.8.
    pBrush->SetColorPepper(bCFloatColor(0.6f, 0.2f, 0.0f));
    bCNoise const * pPerlin = &bCNoise::GetPerlinNoise();
    struct SValue
    {
        // The expected results fit x as an offset and y as the factor of the noise. With (5, 1)
        // the sum lies far above 1 whatever the noise gives, and with (0.25, 0) the noise drops
        // out.
        bCVector2 m_vecModify;
        TSF32     m_fProbability;
        TSF32     m_fGreen;
    };
    // The last row holds the rule for a value that is not a number: it ends as 0, so the
    // probability is 0 and the colour is the salt.
    SValue const arrValues[] = {
        {bCVector2(5.0f, 1.0f), 1.0f, 0.2f},
        {bCVector2(-5.0f, 1.0f), 0.0f, 1.0f},
        {bCVector2(0.25f, 0.0f), 0.25f, 0.8f},
        {bCVector2(0.0f, std::nanf("")), 0.0f, 1.0f},
    };
    for (SValue const & Case : arrValues)
    {
        pBrush->SetProbabilityNoiseModify(Case.m_vecModify);
        pBrush->SetColorNoiseModify(Case.m_vecModify);
        // The probabilities 0, 0.25 and 1 have exact float forms, so they are compared exactly.
        // The green value comes out of a blend and gets the float tolerance.
        EXPECT_EQ(pBrush->CalcProbabilityAt(pPerlin, 123.0f, -45.0f), Case.m_fProbability) << Case.m_vecModify.GetX();
        bCFloatColor Colour;
        pBrush->CalcColorAt(Colour, pPerlin, 123.0f, -45.0f);
        EXPECT_FLOAT_EQ(Colour.GetGreen(), Case.m_fGreen) << Case.m_vecModify.GetX();
    }

    // Random with (0.5, 0): the exact midpoint; value 0: the salt itself.
    pBrush->SetColorFunction(eEVegetationBrushColorFunction_Random);
    // A factor of 0 takes the random draw out of the result, which makes it repeatable: red is
    // (1.0 + 0.6) / 2 = 0.8 and green is (1.0 + 0.2) / 2 = 0.6.
    pBrush->SetColorNoiseModify(bCVector2(0.5f, 0.0f));
    bCFloatColor Colour;
    pBrush->CalcColorAt(Colour, nullptr, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Colour.GetRed(), 0.8f);
    EXPECT_FLOAT_EQ(Colour.GetGreen(), 0.6f);
    // The modify pair is still (0.5, 0). Blue would be 0.5 if it were used here, so 1.0 shows that
    // function value 0 ignores it.
    pBrush->SetColorFunction(static_cast<eEVegetationBrushColorFunction>(0));
    pBrush->CalcColorAt(Colour, nullptr, 0.0f, 0.0f);
    EXPECT_EQ(Colour.GetBlue(), 1.0f);
    pBrush->ReleaseReference();
}

namespace
{
    // A target field with one kind of plant and a brush on its own entity.
    class VegetationBrushStroke : public DynamicTest
    {
    protected:
        // A failed ASSERT leaves SetUp at that point. GoogleTest then skips the test body but
        // still runs TearDown, so the pointers may be null there.
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pField = NewEntity("Field");
            m_pSet   = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
            ASSERT_TRUE(m_pField->AddPropertySet(m_pSet));
            // Gives back the creation reference. The entity now keeps the set alive, and m_pSet
            // stays usable as long as m_pField does.
            m_pSet->ReleaseReference();
            eCVegetation_Mesh * pMesh = m_pSet->CreateMesh();
            ASSERT_NE(pMesh, nullptr);
            // Plants and brush refer to the mesh by this ID: Plant stores it in the entries and
            // Aim puts it on the brush's list.
            m_MeshID       = pMesh->GetMeshID();
            m_pBrushEntity = NewEntity("Brush");
            m_pBrush       = static_cast<eCVegetationBrush_PS *>(eCVegetationBrush_PS::CreateObject());
            ASSERT_TRUE(m_pBrushEntity->AddPropertySet(m_pBrush));
            // As with the vegetation set, the brush now lives as long as its entity, and m_pBrush
            // is a borrowed pointer.
            m_pBrush->ReleaseReference();
            m_pBrush->Create();
        }
        void TearDown() override
        {
            // The brush's entity goes first, while the vegetation set its brush may still aim at
            // exists.
            if (m_pBrushEntity)
                m_pBrushEntity->ReleaseReference();
            if (m_pField)
                m_pField->ReleaseReference();
            DynamicTest::TearDown();
        }

        // Puts the plant straight into the grid, past the brush, so planting makes no stroke. A
        // failed ASSERT here leaves just this helper, and the test goes on.
        void Plant(TSF32 a_fX, TSF32 a_fZ, TSU32 a_u32Color)
        {
            ASSERT_TRUE(m_pSet->GetGrid()->InsertEntry(BrushEntry(m_MeshID, a_fX, a_fZ, a_u32Color)));
        }
        // The target has to be set before the ID is added, because setting a target empties the ID
        // list. Aiming makes no stroke by itself.
        void Aim()
        {
            m_pBrush->SetCurrentVegetationPS(m_pSet);
            m_pBrush->GetVegetationIDs().Add(m_MeshID);
        }

        // The fixture holds a reference to each of the two entities and releases both in TearDown.
        // The set and the brush belong to their entities and are not released again.
        eCDynamicEntity *      m_pField = nullptr;
        eCVegetation_PS *      m_pSet   = nullptr;
        eSVegetationMeshID     m_MeshID;
        eCDynamicEntity *      m_pBrushEntity = nullptr;
        eCVegetationBrush_PS * m_pBrush       = nullptr;
    };
} // namespace

TEST_F(VegetationBrushStroke, ColourizingWeighsFromTheCentreToTheEdgeAndASizeOfZeroMakesNoStroke)
{
    // Black plants; the new colour is white (modify (0, 0): the salt).
    Plant(0.0f, 0.0f, 0xFF000000u);
    // The weight falls with the squared distance: 50² / 100² = 0.25, which leaves 0.75. A linear
    // falloff would give 0.5 here.
    Plant(50.0f, 0.0f, 0xFF000000u);  // a quarter of S² out: weight 0.75
    Plant(0.0f, 100.0f, 0xFF000000u); // at the edge: weight 0
    m_pBrush->SetMode(eEVegetationBrushMode_Colorize);
    m_pBrush->SetSize(100.0f);
    // With both parts 0 the noise has no say, so each plant is blended towards the same colour and
    // the distance alone makes the difference.
    m_pBrush->SetColorNoiseModify(bCVector2(0.0f, 0.0f));
    Aim();
    EXPECT_EQ(m_pBrush->GetCurrentVegetationPS(), m_pSet);
    // Enabling makes the stroke at once, at the entity's place in the origin. Mode, size, colour
    // and target therefore have to be set before it.
    m_pBrush->Enable(true);

    struct SCase
    {
        TSF32 m_fX;
        TSF32 m_fZ;
        TSU32 m_u32Color;
    };
    SCase const arrCases[] = {
        {0.0f, 0.0f, 0xFFFFFFFFu},
        {50.0f, 0.0f, 0xFFBFBFBFu}, // 0.75 × 255 = 191.25
        {0.0f, 100.0f, 0xFF000000u},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(BrushColourAt(*m_pSet->GetGrid(), Case.m_fX, Case.m_fZ), Case.m_u32Color)
            << Case.m_fX << " " << Case.m_fZ;

    // Size 0: no stroke, the colours stay.
    Plant(10.0f, 10.0f, 0xFF102030u);
    // The plant at (10, 10) came after the first stroke and still has its own colour, which is
    // neither the black nor the white used above.
    m_pBrush->SetSize(0.0f);
    // This is a real move of an enabled brush with an ID on its list, so the size is what holds
    // the stroke back.
    m_pBrushEntity->SetWorldPosition(bCVector(10.0f, 0.0f, 10.0f));
    EXPECT_EQ(BrushColourAt(*m_pSet->GetGrid(), 10.0f, 10.0f), 0xFF102030u);
}

// Runs through the conditions one at a time: enabled without IDs, moved to the same place, then
// truly moved.
TEST_F(VegetationBrushStroke, RemovalTakesWhatStandsWithinTheRubberRadiusOnlyOnARealMoveWithIDs)
{
    Plant(0.0f, 0.0f, 0xFF000000u);
    Plant(30.0f, 0.0f, 0xFF000000u);
    Plant(500.0f, 0.0f, 0xFF000000u);
    m_pBrush->SetMode(eEVegetationBrushMode_Remove);
    m_pBrush->SetRubberRadius(40.0f);
    // A size of 1000 would reach all three plants. If removal went by Size, the one at x = 500
    // would go too.
    m_pBrush->SetSize(1000.0f);

    // The bounds follow RubberRadius in remove mode, Size otherwise.
    bCBox Box;
    m_pBrush->GetBoundary(Box, TSTrue);
    EXPECT_EQ(Box.GetMax().GetX(), 40.0f);

    // No IDs: no stroke, in any mode.
    m_pBrush->SetCurrentVegetationPS(m_pSet);
    // With an ID on the list this call would make a stroke at the origin, as the colouring test
    // shows. The empty list stops it.
    m_pBrush->Enable(true);
    EXPECT_EQ(BrushEntryCount(*m_pSet->GetGrid()), 3);

    // The brush is already enabled here. The count stays at 3 until it moves, so adding IDs later
    // does not catch up on the stroke missed before.
    Aim();
    EXPECT_EQ(m_pBrush->GetVegetationIDs().GetCount(), 1);
    // A move to the place it already has does nothing.
    m_pBrushEntity->SetWorldPosition(bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(BrushEntryCount(*m_pSet->GetGrid()), 3);
    // From x = 1 the plants are 1, 29 and 499 away. The first two lie within the radius of 40 and
    // go, and one remains.
    m_pBrushEntity->SetWorldPosition(bCVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(BrushEntryCount(*m_pSet->GetGrid()), 1);
    EXPECT_EQ(BrushColourAt(*m_pSet->GetGrid(), 500.0f, 0.0f), 0xFF000000u) << "the far plant stays";

    // A new target empties the ID list.
    m_pBrush->SetCurrentVegetationPS(nullptr);
    // The list held one ID before. Whoever changes the target has to fill the list again
    // afterwards.
    EXPECT_EQ(m_pBrush->GetVegetationIDs().GetCount(), 0);
    EXPECT_EQ(m_pBrush->GetCurrentVegetationPS(), nullptr);
}

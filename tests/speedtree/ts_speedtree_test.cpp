// The tree-kit stand-in: its tree file read back, scaled, and refused when
// it breaks a rule; its levels of detail, geometry, instances and wind.
#include "platform/speedtree/ts_speedtree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace
{
    // Writes the short form of the file, a box and map names with no geometry. The box is the
    // three minima followed by the three maxima, and its type fixes the length at six. The
    // overload further down takes a whole model instead, so the argument decides which kind of
    // file a test gets.
    std::vector<unsigned char> TreeFile(float const (&a_afBox)[6], TreeKit::MapBank const & a_Maps)
    {
        std::vector<unsigned char> arrBytes;
        TreeKit::SpeedTreeRT::WriteTree(a_afBox, a_Maps, arrBytes);
        return arrBytes;
    }
} // namespace

TEST(SpeedTreeKit, ATreeFileReadsBackItsBoxAndMapsAndComputesAtAScale)
{
    TreeKit::MapBank Maps;
    Maps.m_arrBranchMaps                      = {"textures/bark_diffuse.dds"};
    Maps.m_arrCompositeMaps                   = {"textures/oak_composite.dds"};
    Maps.m_arrLeafMaps                        = {"a.dds", "b.dds"};
    float const                      afBox[6] = {-1.0f, 0.0f, -1.5f, 1.0f, 6.0f, 1.5f};
    // The names differ in count between the groups (one, one, none, two), so a reader that mixed
    // up two groups would fail one of the comparisons below.
    std::vector<unsigned char> const arrFile  = TreeFile(afBox, Maps);
    TreeKit::SpeedTreeRT             Tree;
    EXPECT_FALSE(Tree.Compute(100.0f)) << "nothing loaded";
    // An assertion that stops the test, because every later line reads the loaded tree.
    ASSERT_TRUE(Tree.LoadTree(arrFile.data(), arrFile.size()));
    EXPECT_EQ(Tree.GetMapBank().m_arrBranchMaps, Maps.m_arrBranchMaps);
    EXPECT_EQ(Tree.GetMapBank().m_arrCompositeMaps, Maps.m_arrCompositeMaps);
    // The frond maps were never filled in, so the group must come back empty and must not take the
    // leaf names that follow.
    EXPECT_TRUE(Tree.GetMapBank().m_arrFrondMaps.empty());
    EXPECT_EQ(Tree.GetMapBank().m_arrLeafMaps, Maps.m_arrLeafMaps);
    ASSERT_TRUE(Tree.Compute(100.0f));
    float afOut[6] = {};
    Tree.GetBoundingBox(afOut);
    // Compute multiplies the file's box by its argument: -1 x 100 = -100 for the lowest x, 6 x 100
    // = 600 for the highest y, 1.5 x 100 = 150 for the highest z.
    EXPECT_FLOAT_EQ(afOut[0], -100.0f);
    EXPECT_FLOAT_EQ(afOut[4], 600.0f);
    EXPECT_FLOAT_EQ(afOut[5], 150.0f);
}

TEST(SpeedTreeKit, AFileThatBreaksARuleDoesNotLoadAndLeavesNoTree)
{
    TreeKit::MapBank Maps;
    Maps.m_arrBranchMaps                = {"bark.dds"};
    float const                afBox[6] = {0, 0, 0, 1, 1, 1};
    std::vector<unsigned char> arrGood  = TreeFile(afBox, Maps);
    // Overwrites four bytes at an offset, in the machine's own byte order. The vector comes in by
    // value, so arrGood itself is never changed and each case starts from the same good bytes. The
    // offsets used below are 0 for the magic, 4 for the version and 32 for the number of branch
    // maps, which follows the 24 bytes of the box.
    auto                       Put      = [](std::vector<unsigned char> a_arr, size_t a_nAt, std::uint32_t a_u32)
    {
        std::memcpy(&a_arr[a_nAt], &a_u32, 4);
        return a_arr;
    };
    std::vector<unsigned char> arrTrailing = arrGood;
    // One byte more than the contents need: the loader has to use up the whole buffer, not just
    // find enough in it.
    arrTrailing.push_back(0);
    // These two boxes go through WriteTree like a good one, so the writer does not refuse them and
    // the finite check under test is the loader's.
    float const                afNaN[6]    = {0, std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, 1};
    float const                afInf[6]    = {0, 0, 0, std::numeric_limits<float>::infinity(), 1, 1};
    std::vector<unsigned char> arrLongName = arrGood;
    // The name "bark.dds" has 8 characters. With its low length byte at 0xFF the name claims 255,
    // more than the whole file holds.
    arrLongName[36]                        = 0xFF; // the first name's length, past the bytes left
    struct SCase
    {
        // Names the case in a failure message, since all the cases share the same three
        // expectations.
        char const *               pcName;
        std::vector<unsigned char> arrBytes;
    } const arrCases[] = {
        {"empty", {}},
        {"wrong magic", Put(arrGood, 0, 0x12345678u)},
        {"version 3", Put(arrGood, 4, 3)},
        {"box cut short", std::vector<unsigned char>(arrGood.begin(), arrGood.begin() + 20)},
        {"not a number", TreeFile(afNaN, Maps)},
        {"infinite", TreeFile(afInf, Maps)},
        {"17 branch maps", Put(arrGood, 32, 17)},
        {"a name past the end", arrLongName},
        {"maps cut short", std::vector<unsigned char>(arrGood.begin(), arrGood.end() - 4)},
        {"bytes behind", arrTrailing},
    };
    for (SCase const & Case : arrCases)
    {
        // A new tree for each case, so that IsLoaded answers for this load alone. The empty case
        // also passes a size of 0 with a pointer that may be null, and LoadTree has to refuse that
        // without reading.
        TreeKit::SpeedTreeRT Tree;
        std::string          strError;
        EXPECT_FALSE(Tree.LoadTree(Case.arrBytes.data(), Case.arrBytes.size(), &strError)) << Case.pcName;
        EXPECT_FALSE(strError.empty()) << Case.pcName;
        EXPECT_FALSE(Tree.IsLoaded()) << Case.pcName;
    }
    // The counterpart to the refusals: the unedited bytes load, so each refusal above comes from
    // the one edit made to them.
    TreeKit::SpeedTreeRT Tree;
    EXPECT_TRUE(Tree.LoadTree(arrGood.data(), arrGood.size())) << "the file the cases break";
}

namespace
{
    // A small tree: 4 branch vertices in one strip (levels of 4 and 3
    // indices), one frond level, two leaf levels (2 cards, then 1), a
    // 3-image billboard and a capsule.
    TreeKit::TreeModel SmallTree()
    {
        // The values are chosen so that the tests can tell them apart after scaling. Several tests
        // depend on exact numbers here, and one also on the byte length of the map names, so a
        // change to this model has to be followed through all of them.
        TreeKit::TreeModel Model;
        float const        afBox[6] = {-1, 0, -1, 1, 5, 1};
        std::memcpy(Model.m_afBox, afBox, sizeof(afBox));
        // With this pair GetBillboardTransitionLevel answers 0.25, the level at which the
        // billboard starts to take over in the index table of the level-of-detail test.
        Model.m_fTransitionA            = 0.25f;
        Model.m_fTransitionB            = 0.5f; // m = 0.25
        // One pair for each leaf level. The second number of a pair is what GetLeafRustleScalar
        // returns, 0.7 for level 0.
        Model.m_arrLeafScalars          = {{0.3f, 0.7f}, {0.1f, 0.2f}};
        Model.m_Maps.m_arrBranchMaps    = {"bark_DIFFUSE.dds"};
        Model.m_Maps.m_arrBillboardMaps = {"oak_billboard.dds"};
        Model.m_aafMaterials[0][12]     = 64.0f;
        TreeKit::BranchGeometry & B     = Model.m_Branches;
        for (int i = 0; i < 4; ++i)
        {
            float const fI = static_cast<float>(i);
            // Vertex i lies at (i, 2i, 0), three floats each. Vertex 3 is (3, 6, 0), so its y is
            // element 3 x 3 + 1 = 10 of the array and reads 600 after a scale of 100.
            B.m_arrPositions.insert(B.m_arrPositions.end(), {fI, fI * 2.0f, 0.0f});
            B.m_arrNormals.insert(B.m_arrNormals.end(), {0, 1, 0});
            B.m_arrTangents.insert(B.m_arrTangents.end(), {1, 0, 0});
            B.m_arrBinormals.insert(B.m_arrBinormals.end(), {0, 0, 1});
            // Two floats for each vertex: element 1 is vertex 0's second coordinate, 0.5, and
            // element 2 is vertex 1's first, 0.25. The texture flip test relies on both positions.
            B.m_arrTexCoords.insert(B.m_arrTexCoords.end(), {fI * 0.25f, 0.5f});
            B.m_arrWindWeights.push_back(fI * 0.1f);
            // Gives 0, 1, 2, 0 for the four vertices, which stays within the three wind matrices
            // the wind tests set up.
            B.m_arrWindMatrixIndices.push_back(static_cast<std::uint8_t>(i % 3));
            B.m_arrScalars.push_back(1.0f);
        }
        // Nested as level, then strip, then index. The second level repeats the start of the
        // first, {0, 1, 2} out of {0, 1, 2, 3}. That is a rule of the file: a coarser level that
        // is not a prefix of the finer one is refused.
        B.m_arrLevels              = {{{0, 1, 2, 3}}, {{0, 1, 2}}};
        B.m_fScalar                = 0.75f;
        // Copies the vertices along with the levels. Only the copy's levels are replaced on the
        // next line, so the branches keep their two and the fronds index the same four vertices
        // with one.
        Model.m_Fronds             = B;
        Model.m_Fronds.m_arrLevels = {{{3, 2, 1}}};
        TreeKit::Leaf Leaf;
        Leaf.m_afCentre[1]    = 3.0f;
        // Both levels use the leaf's default map index. There is one card, so a leaf with map
        // index 1 would make the file invalid, which one of the refusal cases uses.
        Model.m_arrLeafLevels = {{Leaf, Leaf}, {Leaf}};
        TreeKit::LeafCard Card;
        Card.m_fWidth                 = 0.5f;
        Card.m_fHeight                = 0.25f;
        // Not zero on purpose: the flip has to turn it into -0.5, while a zero would hide a
        // missing negation from the comparison.
        Card.m_afTexCoords[1]         = 0.5f;
        Model.m_arrCards              = {Card};
        Model.m_u32BillboardImages    = 3;
        // Eight floats for each image, 3 x 8 = 24. The count has to move together with the number
        // of images.
        Model.m_arrBillboardTexCoords = std::vector<float>(24, 0.125f);
        Model.m_fBillboardWidth       = 4.0f;
        Model.m_fBillboardHeight      = 6.0f;
        TreeKit::CollisionObject Capsule;
        Capsule.m_u32Type           = 1;
        // Position and dimensions are both lengths, so Compute scales both: 1 becomes 100 here and
        // the 3 below becomes 300.
        Capsule.m_afPosition[1]     = 1.0f;
        Capsule.m_afDimensions[0]   = 0.5f;
        Capsule.m_afDimensions[1]   = 3.0f;
        Model.m_arrCollisionObjects = {Capsule};
        return Model;
    }

    // Writes the full form of the file, with geometry, levels, materials and collision objects.
    // WriteTree does not hold the model to the file's rules, which lets the refusal test write
    // broken models with it.
    std::vector<unsigned char> TreeFile(TreeKit::TreeModel const & a_Model)
    {
        std::vector<unsigned char> arrBytes;
        TreeKit::SpeedTreeRT::WriteTree(a_Model, arrBytes);
        return arrBytes;
    }

    // Texture flip, drop-to-billboard and the camera are set through free functions of the kit,
    // not on a tree, so they would carry over from one test to the next. Resetting before and
    // after each test keeps a test independent of its predecessors and leaves nothing behind for
    // tests that do not use this fixture.
    struct KitFixture : ::testing::Test
    {
        void SetUp() override { TreeKit::ResetGlobals(); }
        void TearDown() override { TreeKit::ResetGlobals(); }

        // Writes the model to bytes, loads them and computes at 100, the scale behind the expected
        // numbers in the tests. The checks are of the kind that goes on after a failure, because
        // the kind that stops needs a function returning void; a failed load therefore still hands
        // back a tree. The bytes are freed on return, so the tree has to hold its own copy of what
        // it needs.
        std::unique_ptr<TreeKit::SpeedTreeRT> Loaded(TreeKit::TreeModel const & a_Model = SmallTree())
        {
            auto                             pTree   = std::make_unique<TreeKit::SpeedTreeRT>();
            std::vector<unsigned char> const arrFile = TreeFile(a_Model);
            std::string                      strError;
            EXPECT_TRUE(pTree->LoadTree(arrFile.data(), arrFile.size(), &strError)) << strError;
            EXPECT_TRUE(pTree->Compute(100.0f));
            return pTree;
        }

        // The tests never give the tree a position, and the camera moves along x alone, so the x
        // passed here is the distance that the level-of-detail cases count on.
        static void PlaceCamera(float a_fX)
        {
            float const afPos[3] = {a_fX, 0, 0}, afDir[3] = {1, 0, 0};
            TreeKit::SetCamera(afPos, afDir);
        }
    };
} // namespace

TEST_F(KitFixture, AVersionTwoFileReadsBackEverythingAndComputesAtTheTransform)
{
    auto const         pTree = Loaded();
    TreeKit::SGeometry Geo;
    pTree->GetGeometry(Geo, TreeKit::EGeometry_All);
    EXPECT_EQ(Geo.m_Branches.GetVertexCount(), 4u);
    EXPECT_FLOAT_EQ(Geo.m_Branches.m_arrPositions[3 * 3 + 1], 600.0f) << "vertex 3's y, scaled by 100";
    EXPECT_FLOAT_EQ(Geo.m_Branches.m_fScalar, 0.75f);
    // Stops the test if the levels are missing, since the next line indexes the second one.
    ASSERT_EQ(Geo.m_Branches.m_arrLevels.size(), 2u);
    EXPECT_EQ(Geo.m_Branches.m_arrLevels[1][0], (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(Geo.m_arrLeafLevels.size(), 2u);
    EXPECT_FLOAT_EQ(Geo.m_arrLeafLevels[0][0].m_afCentre[1], 300.0f);
    EXPECT_FLOAT_EQ(Geo.m_arrCards[0].m_fWidth, 50.0f);
    EXPECT_EQ(Geo.m_u32BillboardImages, 3u);
    EXPECT_FLOAT_EQ(Geo.m_fBillboardHeight, 600.0f);
    EXPECT_EQ(pTree->GetMapBank().m_arrBillboardMaps[0], "oak_billboard.dds");
    // Element 12 of the first material row, the one value SmallTree sets there; it comes back as
    // written, because the scale applies to lengths only.
    EXPECT_FLOAT_EQ(pTree->GetBranchMaterial()[12], 64.0f);
    EXPECT_FLOAT_EQ(pTree->GetLeafRustleScalar(0), 0.7f);
    EXPECT_FLOAT_EQ(pTree->GetBillboardTransitionLevel(), 0.25f);
    ASSERT_EQ(pTree->GetCollisionObjectCount(), 1u);
    EXPECT_FLOAT_EQ(pTree->GetCollisionObject(0)->m_afPosition[1], 100.0f);
    EXPECT_FLOAT_EQ(pTree->GetCollisionObject(0)->m_afDimensions[1], 300.0f);
    // The tree has one collision object, so index 1 is just past the end and gives null instead of
    // reading on.
    EXPECT_EQ(pTree->GetCollisionObject(1), nullptr);
    float afBox[6] = {};
    pTree->GetBoundingBox(afBox);
    EXPECT_FLOAT_EQ(afBox[4], 500.0f);
    // The second Compute must not build on the result of the first: 5 x 100 is 500 again, not 500
    // x 100 = 50000.
    EXPECT_TRUE(pTree->Compute(100.0f));
    pTree->GetBoundingBox(afBox);
    EXPECT_FLOAT_EQ(afBox[4], 500.0f) << "computing again starts from the file";

    // Texture flip: every texcoord delivered afterwards has its second coordinate negated.
    TreeKit::SetTextureFlip(true);
    // Geo still holds everything from the first call. The parts asked for are delivered anew with
    // the flip applied, without another Compute, and the parts left out must be emptied, which the
    // frond check at the end confirms.
    pTree->GetGeometry(Geo, TreeKit::EGeometry_Branches | TreeKit::EGeometry_Leaves);
    EXPECT_FLOAT_EQ(Geo.m_Branches.m_arrTexCoords[1], -0.5f);
    // Element 2 is a first coordinate, vertex 1's 0.25, and the flip leaves it alone.
    EXPECT_FLOAT_EQ(Geo.m_Branches.m_arrTexCoords[2], 0.25f);
    EXPECT_FLOAT_EQ(Geo.m_arrCards[0].m_afTexCoords[1], -0.5f);
    EXPECT_TRUE(Geo.m_Fronds.m_arrLevels.empty()) << "fronds were not asked for";
}

TEST_F(KitFixture, LevelOfDetailFollowsTheCameraAndTheIndexFormula)
{
    auto const pTree = Loaded();
    // Between the limits the level falls evenly from 1 to 0. At 2000 it is (3000 - 2000) / (3000 -
    // 1000) = 0.5; nearer than 1000 it stays 1 and beyond 3000 it stays 0.
    pTree->SetLodLimits(1000.0f, 3000.0f);
    struct SCase
    {
        float m_fCameraX;
        float m_fLevel;
    } const arrDistances[] = {{0, 1}, {1000, 1}, {2000, 0.5f}, {3000, 0}, {9000, 0}};
    for (SCase const & Case : arrDistances)
    {
        PlaceCamera(Case.m_fCameraX);
        // Moving the camera alone does not change a tree's level; it is worked out here from the
        // camera's present place.
        pTree->ComputeLodLevel();
        EXPECT_FLOAT_EQ(pTree->GetLodLevel(), Case.m_fLevel) << Case.m_fCameraX;
    }
    // Equal limits leave a span of zero to divide by, so the level has to become a plain step: 1
    // up to and at 1000, 0 just beyond it.
    pTree->SetLodLimits(1000.0f, 1000.0f);
    for (SCase const & Case : {SCase{1000, 1}, SCase{1000.5f, 0}})
    {
        PlaceCamera(Case.m_fCameraX);
        pTree->ComputeLodLevel();
        EXPECT_FLOAT_EQ(pTree->GetLodLevel(), Case.m_fLevel) << "near = far at " << Case.m_fCameraX;
    }
    // A level set by hand is held to the range 0 to 1 and not refused.
    pTree->SetLodLevel(1.5f);
    EXPECT_FLOAT_EQ(pTree->GetLodLevel(), 1.0f);
    pTree->SetLodLevel(-2.0f);
    EXPECT_FLOAT_EQ(pTree->GetLodLevel(), 0.0f);

    // Branches 2 levels, fronds 1, leaves 2; m = 0.25.
    TreeKit::SetDropToBillboard(true);
    // An index of -1 means that nothing of that kind is drawn. The second leaf index is used only
    // while two leaf levels fade into each other, as at 0.75. Below 0.25 all geometry is gone and
    // the billboard fades in its place. That fade is not a straight line from 0.25 to 0, which
    // would give (0.25 - 0.2) / 0.25 = 0.2 at level 0.2, where the table has 0.3.
    struct SIndexCase
    {
        float m_fLevel;
        int   m_nBranch;
        int   m_nFrond;
        int   m_nLeaf0;
        int   m_nLeaf1;
        float m_fFadeOut;
    } const arrIndices[] = {
        {1.0f, 0, 0, 0, -1, 0.0f},  {0.75f, 0, 0, 0, 1, 0.0f},    {0.5f, 1, 0, 1, -1, 0.0f},
        {0.25f, 1, 0, 1, -1, 0.0f}, {0.2f, -1, -1, -1, -1, 0.3f}, {0.0f, -1, -1, -1, -1, 1.0f},
    };
    for (SIndexCase const & Case : arrIndices)
    {
        TreeKit::SLodValues Values;
        pTree->GetLodValues(Values, Case.m_fLevel);
        EXPECT_EQ(Values.m_nBranchLevel, Case.m_nBranch) << Case.m_fLevel;
        EXPECT_EQ(Values.m_nFrondLevel, Case.m_nFrond) << Case.m_fLevel;
        EXPECT_EQ(Values.m_anLeafLevels[0], Case.m_nLeaf0) << Case.m_fLevel;
        EXPECT_EQ(Values.m_anLeafLevels[1], Case.m_nLeaf1) << Case.m_fLevel;
        EXPECT_NEAR(Values.m_fBillboardFadeOut, Case.m_fFadeOut, 1e-5f) << Case.m_fLevel;
        // Only a slot that names a leaf level has an alpha test value to check; slots at -1 are
        // passed over.
        for (int i = 0; i < 2; ++i)
            if (Values.m_anLeafLevels[i] >= 0)
            {
                EXPECT_GT(Values.m_afLeafAlphaTestValues[i], 0.0f) << Case.m_fLevel;
                EXPECT_LE(Values.m_afLeafAlphaTestValues[i], 255.0f) << Case.m_fLevel;
            }
    }
    TreeKit::SLodValues Values;
    pTree->GetLodValues(Values, 0.75f);
    // Halfway through the cross-fade both values meet: 84 + 85.5 = 169.5 and 255 - 85.5 = 169.5.
    EXPECT_FLOAT_EQ(Values.m_afLeafAlphaTestValues[0], 84.0f + 171.0f * 0.5f) << "the two leaf levels cross-fade";
    EXPECT_FLOAT_EQ(Values.m_afLeafAlphaTestValues[1], 255.0f - 171.0f * 0.5f);
    TreeKit::SetDropToBillboard(false);
    // The same level 0 gave -1 in the table above. With the switch off, the branches stay at index
    // 1, the last of their two levels.
    pTree->GetLodValues(Values, 0.0f);
    EXPECT_EQ(Values.m_nBranchLevel, 1) << "without drop-to-billboard the coarsest level stays";
}

TEST_F(KitFixture, AnInstanceSharesTheModelAndKeepsItsOwnLevelAndDistances)
{
    auto const pTree = Loaded();
    pTree->SetLodLimits(10.0f, 20.0f);
    // Taken after the tree was made, so the differences below count only what this test does from
    // here on. Comparing with a snapshot also spares the test from knowing the absolute counts.
    TreeKit::Counters const Before    = TreeKit::GetCounters();
    auto                    pInstance = pTree->MakeInstance();
    ASSERT_TRUE(pInstance);
    EXPECT_EQ(TreeKit::GetCounters().m_u32Created, Before.m_u32Created + 1);
    float fNear = 0, fFar = 0;
    // The instance starts out with the limits its model had when it was made.
    pInstance->GetLodLimits(fNear, fFar);
    EXPECT_FLOAT_EQ(fFar, 20.0f);
    pInstance->SetLodLimits(1.0f, 2.0f);
    pInstance->SetLodLevel(0.3f);
    // Read back from the model after the instance changed its own: the limits are still 10 and 20,
    // and the level is still the 1 it began with, not 0.3.
    pTree->GetLodLimits(fNear, fFar);
    EXPECT_FLOAT_EQ(fFar, 20.0f);
    EXPECT_FLOAT_EQ(pTree->GetLodLevel(), 1.0f);
    TreeKit::SGeometry Geo;
    pInstance->GetGeometry(Geo, TreeKit::EGeometry_Branches);
    // Element 4 is vertex 1's y, 2 x 100 = 200. The instance was never computed, so the number can
    // only come from the model.
    EXPECT_FLOAT_EQ(Geo.m_Branches.m_arrPositions[4], 200.0f) << "the model's computed geometry";
    EXPECT_FALSE(pInstance->Compute(2.0f)) << "an instance computes nothing of its own";
    // Destroyed while the model is still alive, because the instance reads the model's geometry.
    pInstance.reset();
    EXPECT_EQ(TreeKit::GetCounters().m_u32Destroyed, Before.m_u32Destroyed + 1);
    // One GetGeometry call was made since the snapshot, the one through the instance.
    EXPECT_EQ(TreeKit::GetCounters().m_u32Geometries, Before.m_u32Geometries + 1);
}

TEST_F(KitFixture, AVersionTwoFileThatBreaksARuleDoesNotLoad)
{
    TreeKit::TreeModel Model  = SmallTree();
    // Builds a new small tree, lets the case spoil one thing in it and writes it out. The
    // parameter is generic because each case passes a lambda of its own type.
    auto               Broken = [](auto a_fnBreak)
    {
        TreeKit::TreeModel M = SmallTree();
        a_fnBreak(M);
        return TreeFile(M);
    };
    std::vector<unsigned char> const arrGood = TreeFile(Model);
    // The cases either cut the bytes or spoil one rule of the model. The cut at 400 lands after
    // the branch vertex count, which sits at byte 273, so the head, maps and materials read well
    // and the data runs out later. The index 9 is too large because the vertices end at 3.
    struct SCase
    {
        char const *               pcName;
        std::vector<unsigned char> arrBytes;
    } const arrCases[] = {
        {"cut short", std::vector<unsigned char>(arrGood.begin(), arrGood.end() - 1)},
        {"cut in the geometry", std::vector<unsigned char>(arrGood.begin(), arrGood.begin() + 400)},
        {"index beyond the vertices", Broken([](TreeKit::TreeModel & M) { M.m_Branches.m_arrLevels[0][0][1] = 9; })},
        {"coarser level not a prefix", Broken(
                                           [](TreeKit::TreeModel & M) {
                                               // Has the right length, three indices, but the finer
                                               // level starts 0, 1, 2, so only the prefix rule is
                                               // broken.
                                               M.m_Branches.m_arrLevels[1][0] = {1, 2, 3};
                                           })},
        {"nine levels", Broken([](TreeKit::TreeModel & M) { M.m_Branches.m_arrLevels.resize(9); })},
        {"map index without card", Broken([](TreeKit::TreeModel & M) { M.m_arrLeafLevels[1][0].m_u32MapIndex = 1; })},
        {"257 images", Broken(
                           [](TreeKit::TreeModel & M)
                           {
                               // The coordinates grow along with the image count, 8 for each
                               // image, so the two still agree and the limit on the number of
                               // images is what refuses the file.
                               M.m_u32BillboardImages = 257;
                               M.m_arrBillboardTexCoords.resize(257 * 8);
                           })},
        {"a box that is not finite",
         Broken([](TreeKit::TreeModel & M) { M.m_afBox[2] = std::numeric_limits<float>::infinity(); })},
    };
    for (SCase const & Case : arrCases)
    {
        TreeKit::SpeedTreeRT Tree;
        std::string          strError;
        EXPECT_FALSE(Tree.LoadTree(Case.arrBytes.data(), Case.arrBytes.size(), &strError)) << Case.pcName;
        EXPECT_FALSE(strError.empty()) << Case.pcName;
        EXPECT_FALSE(Tree.IsLoaded()) << Case.pcName;
    }
    // A vertex count claiming far more than the bytes left fails at once, without a huge allocation.
    std::vector<unsigned char> arrHuge = arrGood;
    // Head, box, a and b, 2 leaf scalars, the maps (one branch name of 16 bytes,
    // one billboard name of 17), the materials: then the branch vertex count.
    std::size_t const   nAt    = 8 + 24 + 8 + (4 + 16) + (4 + 2 + 16) + 4 + 4 + 4 + (4 + 2 + 17) + 156;
    // The sum above comes to 273 and holds only while SmallTree keeps its two leaf scalars and its
    // two map names at 16 and 17 characters. The positions of 60000 vertices alone would take
    // 60000 x 12 = 720000 bytes, far beyond what the file holds.
    std::uint32_t const u32Big = 60000;
    std::memcpy(&arrHuge[nAt], &u32Big, 4);
    TreeKit::SpeedTreeRT Tree;
    EXPECT_FALSE(Tree.LoadTree(arrHuge.data(), arrHuge.size()));
}

TEST_F(KitFixture, WindBendsAboutTheAxisAcrossTheWindContinuouslyInTime)
{
    TreeKit::SpeedWind Wind;
    // Three wind matrices, so the valid indices are 0 to 2, and four leaf angles.
    Wind.SetQuantities(3, 4);
    Wind.SetStrength(2.0f);
    EXPECT_FLOAT_EQ(Wind.GetParams().m_fStrength, 1.0f) << "strength clamps to 1";
    // The direction is brought to length 1, so (2, 0, 0) is kept as (1, 0, 0).
    Wind.SetDirection(2.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Wind.GetParams().m_afDirection[0], 1.0f);
    Wind.SetMaxBendAngle(20.0f);
    // At strength 1 the last number of each of these four calls is the speed in force, and for
    // rocking and rustling the second number is the amplitude. The expected values below use 2 and
    // 3 for the branches, 5 degrees at speed 5 for rocking and 8 degrees at speed 5 for rustling.
    Wind.SetBranchHorizontal(0.3f, 4.0f, 1.0f, 2.0f);
    Wind.SetBranchVertical(0.1f, 5.0f, 2.0f, 3.0f);
    Wind.SetLeafRocking(2.0f, 5.0f, 1.0f, 5.0f);
    Wind.SetLeafRustling(7.0f, 8.0f, 3.0f, 5.0f);
    // The first argument is the time and the second asks for the matrices to be updated too.
    Wind.Advance(1.0f, true, false, 1, 0, 0);
    float const * pfM = Wind.GetWindMatrix(0);
    ASSERT_NE(pfM, nullptr);
    EXPECT_EQ(Wind.GetWindMatrix(3), nullptr);
    // Wind along x bends about z: the z row stays (0, 0, 1) and the angle is strength x bend x oscillation.
    EXPECT_NEAR(pfM[10], 1.0f, 1e-6f);
    // Two sines add up to between -2 and 2, so this stays between 0 and 1 and the bend never
    // passes its maximum. At time 1 it is 0.5 + 0.25 x (0.909 + 0.141) = 0.763, a bend of about
    // 15.3 degrees out of 20.
    float const fOsc   = 0.5f + 0.25f * (std::sin(2.0f * 1.0f) + std::sin(3.0f * 1.0f));
    float const fAngle = 20.0f * fOsc * 3.14159265f / 180.0f;
    EXPECT_NEAR(pfM[0], std::cos(fAngle), 1e-5f);
    // Compares the size only; which way the turn runs is left open here.
    EXPECT_NEAR(std::fabs(pfM[1]), std::sin(fAngle), 1e-5f);
    EXPECT_NEAR(Wind.GetRockAngles()[0], 5.0f * std::sin(5.0f), 1e-4f) << "rock angle in degrees";
    // Angle 1 runs a quarter turn ahead of angle 0, hence the added half pi.
    EXPECT_NEAR(Wind.GetRustleAngles()[1], 8.0f * std::sin(5.0f + 1.5707963f), 1e-4f);

    // Continuous in t, and the same t advances nothing.
    std::vector<float> const arrBefore(pfM, pfM + 16);
    // The earlier matrix was copied out before this call, because pfM points into the wind and
    // would show whatever the wind holds now.
    Wind.Advance(1.0f, true, false, 1, 0, 0);
    EXPECT_EQ(std::vector<float>(Wind.GetWindMatrix(0), Wind.GetWindMatrix(0) + 16), arrBefore);
    // A step of 0.001 can turn this bend by at most 0.349 x 0.25 x (2 + 3) x 0.001, about 0.0004
    // radians, so the tolerance of 0.001 allows for the motion but not for a jump.
    Wind.Advance(1.001f, true, false, 1, 0, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(Wind.GetWindMatrix(0)[i], arrBefore[static_cast<std::size_t>(i)], 1e-3f) << i;

    // Blending: the weighted mean of the parameters.
    TreeKit::SpeedWind Other, Blended;
    // Equal weights give plain means: the bend is (20 + 40) / 2 = 30 and the strength (1 + 0) / 2
    // = 0.5. Other never sets its rocking, which counts as 0, so the amplitude is (5 + 0) / 2 =
    // 2.5.
    Other.SetMaxBendAngle(40.0f);
    Other.SetStrength(0.0f);
    TreeKit::SpeedWind const * apWinds[2]   = {&Wind, &Other};
    float const                afWeights[2] = {1.0f, 1.0f};
    Blended.BlendParams(apWinds, afWeights, 2);
    EXPECT_FLOAT_EQ(Blended.GetParams().m_fMaxBendAngle, 30.0f);
    EXPECT_FLOAT_EQ(Blended.GetParams().m_fStrength, 0.5f);
    EXPECT_FLOAT_EQ(Blended.GetParams().m_afLeafRocking[1], 2.5f);
}

TEST_F(KitFixture, ABlendIsEachParametersWeightedSumDividedByTheWeightsToTheBit)
{
    // Sums of weights that are powers of two (with a normal reciprocal) and
    // sums that are not, one of them negative: every parameter but the
    // renormalised direction is the sum in wind order divided by the sum
    // of the weights, bit for bit.
    struct SCase
    {
        float m_afWeights[4];
    };
    // Multiplying by a reciprocal equals dividing only when the reciprocal is exact: 1/4 is, 1/3
    // is not and may leave the last bit off. The sums here are 4, 1, 3, about 3, -4, 6e37, 2e-38
    // and 8. With the weights of 3e37 the bend term 3e37 x 17.3 goes beyond the float range, so
    // that case also asks for the same infinity.
    SCase const arrCases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}},     {{0.5f, 0.25f, 0.125f, 0.125f}}, {{1.0f, 1.0f, 1.0f, 0.0f}},
        {{0.3f, 0.7f, 1.1f, 0.9f}},     {{-1.0f, -1.0f, 0.0f, -2.0f}},   {{3e37f, 3e37f, 0.0f, 0.0f}},
        {{1e-38f, 1e-38f, 0.0f, 0.0f}}, {{2.0f, 2.0f, 2.0f, 2.0f}},
    };
    TreeKit::SpeedWind aWinds[4];
    for (int w = 0; w < 4; ++w)
    {
        float const f = static_cast<float>(w);
        // Gives 0.1, 0.33, 0.56 and 0.79, all below the clamp at 1, so that the four winds differ
        // in strength.
        aWinds[w].SetStrength(0.1f + 0.23f * f);
        aWinds[w].SetMaxBendAngle(10.0f + 7.3f * f);
        aWinds[w].SetExponents(1.0f + 0.37f * f, 2.0f - 0.11f * f);
        aWinds[w].SetGusting(0.1f * f, 0.9f + f, 3.3f, 0.7f * f, 1.9f);
        aWinds[w].SetBranchHorizontal(0.3f + f, 4.1f, 1.0f / (f + 3.0f), 2.0f);
        aWinds[w].SetBranchVertical(0.1f, 5.0f * f, 2.0f, 3.7f);
        aWinds[w].SetLeafRocking(2.0f, 5.0f + f, 1.0f, 5.0f / (f + 7.0f));
        aWinds[w].SetLeafRustling(7.0f * f, 8.0f, 3.0f, 5.0f);
    }
    TreeKit::SpeedWind const * apWinds[4] = {&aWinds[0], &aWinds[1], &aWinds[2], &aWinds[3]};
    // Treats the parameters as one flat row of floats. That holds only as long as the struct has
    // nothing but floats in it; a member of another type would be compared as if it were one.
    constexpr std::size_t      nFloats    = sizeof(TreeKit::SpeedWind::SParams) / sizeof(float);
    for (SCase const & Case : arrCases)
    {
        TreeKit::SpeedWind Blended;
        Blended.BlendParams(apWinds, Case.m_afWeights, 4);
        float afSum[nFloats] = {};
        float fWeights       = 0.0f;
        for (int w = 0; w < 4; ++w)
        {
            // Adds up in the order of the winds, starting from zero. Rounding depends on the order
            // of additions, so any other order could differ in the last bit from what BlendParams
            // is held to.
            float afParams[nFloats];
            std::memcpy(afParams, &aWinds[w].GetParams(), sizeof(afParams));
            for (std::size_t k = 0; k < nFloats; ++k)
                afSum[k] = afSum[k] + afParams[k] * Case.m_afWeights[w];
            fWeights += Case.m_afWeights[w];
        }
        float afBlended[nFloats];
        std::memcpy(afBlended, &Blended.GetParams(), sizeof(afBlended));
        // The position of the direction counted in floats. Its three parts are skipped because the
        // blend brings them back to length 1, so they are not the plain quotient.
        std::size_t const nDirection = offsetof(TreeKit::SpeedWind::SParams, m_afDirection) / sizeof(float);
        for (std::size_t k = 0; k < nFloats; ++k)
        {
            if (k >= nDirection && k < nDirection + 3)
                continue;
            float const fQuotient = afSum[k] / fWeights;
            // Compares bytes because == would take 0 and -0 as equal and would never match a NaN
            // with itself.
            EXPECT_EQ(std::memcmp(&afBlended[k], &fQuotient, sizeof(float)), 0)
                << "parameter " << k << " with weights summing to " << fWeights << ": " << afBlended[k] << " against "
                << fQuotient;
        }
    }
}

TEST_F(KitFixture, ABlendAgainFollowsEveryChangeOfItsSourcesItsWeightsAndItself)
{
    // A wind blended again from the same winds must show what a fresh
    // blend of them shows, whatever changed between the two blends: a
    // source's parameters through any setter, a weight, the blended wind's
    // own parameters, a source made anew in the place of a freed one.
    auto const Fill = [](TreeKit::SpeedWind & a_Wind, float a_f)
    {
        a_Wind.SetStrength(0.2f + 0.1f * a_f);
        a_Wind.SetDirection(1.0f, 0.0f, a_f);
        a_Wind.SetMaxBendAngle(10.0f + 3.0f * a_f);
        a_Wind.SetLeafRocking(1.0f, 2.0f + a_f, 3.0f, 4.0f);
    };
    // True only if every parameter has the same bits, which is stricter than comparing the floats.
    auto const Same = [](TreeKit::SpeedWind const & a_Left, TreeKit::SpeedWind const & a_Right)
    { return std::memcmp(&a_Left.GetParams(), &a_Right.GetParams(), sizeof(TreeKit::SpeedWind::SParams)) == 0; };
    // Raw, aligned storage for the second source, so that a case can destroy that wind and build
    // another at the very same address. A blend that recognised its sources by address alone would
    // then miss the change.
    alignas(TreeKit::SpeedWind) unsigned char aPlace[sizeof(TreeKit::SpeedWind)];
    struct SCase
    {
        char const *                                                                                         m_pcWhat;
        // Gets the first source, the second by a reference to its pointer so that a case may
        // replace it, the blended wind and the weights. It runs between the two blends.
        std::function<void(TreeKit::SpeedWind &, TreeKit::SpeedWind *&, TreeKit::SpeedWind &, float (&)[2])> m_Change;
    };
    SCase const arrCases[] = {
        {"nothing", [](TreeKit::SpeedWind &, TreeKit::SpeedWind *&, TreeKit::SpeedWind &, float(&)[2]) {}},
        {"a source's strength", [](TreeKit::SpeedWind & a_First, TreeKit::SpeedWind *&, TreeKit::SpeedWind &,
                                   float(&)[2]) { a_First.SetStrength(0.9f); }},
        {"a source's direction", [](TreeKit::SpeedWind &, TreeKit::SpeedWind *& a_pSecond, TreeKit::SpeedWind &,
                                    float(&)[2]) { a_pSecond->SetDirection(0.0f, 0.0f, 1.0f); }},
        {"a source's bend", [](TreeKit::SpeedWind & a_First, TreeKit::SpeedWind *&, TreeKit::SpeedWind &, float(&)[2])
         { a_First.SetMaxBendAngle(80.0f); }},
        {"a source's rustling", [](TreeKit::SpeedWind &, TreeKit::SpeedWind *& a_pSecond, TreeKit::SpeedWind &,
                                   float(&)[2]) { a_pSecond->SetLeafRustling(5.0f, 6.0f, 7.0f, 8.0f); }},
        {"a source blended from others",
         [](TreeKit::SpeedWind & a_First, TreeKit::SpeedWind *& a_pSecond, TreeKit::SpeedWind &, float(&)[2])
         {
             // Gone when the case returns, so First has to carry the result itself. Its bend
             // becomes (16 x 1 + 55 x 3) / 4 = 45.25, with 16 coming from the second source.
             TreeKit::SpeedWind Other;
             Other.SetMaxBendAngle(55.0f);
             TreeKit::SpeedWind const * apFrom[2] = {a_pSecond, &Other};
             float const                afFrom[2] = {1.0f, 3.0f};
             a_First.BlendParams(apFrom, afFrom, 2);
         }},
        {"a weight", [](TreeKit::SpeedWind &, TreeKit::SpeedWind *&, TreeKit::SpeedWind &, float(&a_afWeights)[2])
         { a_afWeights[1] = 3.0f; }},
        {"the blended wind itself", [](TreeKit::SpeedWind &, TreeKit::SpeedWind *&, TreeKit::SpeedWind & a_Blended,
                                       float(&)[2]) { a_Blended.SetMaxBendAngle(1.0f); }},
        {"a source made anew in the same place",
         [&aPlace, &Fill](TreeKit::SpeedWind &, TreeKit::SpeedWind *& a_pSecond, TreeKit::SpeedWind &, float(&)[2])
         {
             // The old wind has to end before a new one is built in its storage. The address stays
             // the same while the parameters change, for example the bend from 16 to 31.
             a_pSecond->~SpeedWind();
             a_pSecond = new (aPlace) TreeKit::SpeedWind;
             Fill(*a_pSecond, 7.0f);
         }},
    };
    for (SCase const & Case : arrCases)
    {
        TreeKit::SpeedWind   First;
        TreeKit::SpeedWind * pSecond = new (aPlace) TreeKit::SpeedWind;
        Fill(First, 1.0f);
        Fill(*pSecond, 2.0f);
        float              afWeights[2] = {1.0f, 1.0f};
        TreeKit::SpeedWind Blended;
        {
            // This list lives in its own block and ends there. The one for the second blend is
            // made after the change, because a case may have given pSecond a new wind.
            TreeKit::SpeedWind const * apWinds[2] = {&First, pSecond};
            Blended.BlendParams(apWinds, afWeights, 2);
        }
        Case.m_Change(First, pSecond, Blended, afWeights);
        TreeKit::SpeedWind const * apWinds[2] = {&First, pSecond};
        Blended.BlendParams(apWinds, afWeights, 2);
        // Has no earlier blend to reuse, so it shows what the sources and weights give right now.
        TreeKit::SpeedWind Fresh;
        Fresh.BlendParams(apWinds, afWeights, 2);
        EXPECT_TRUE(Same(Blended, Fresh)) << Case.m_pcWhat;
        // The wind was built in storage that new did not allocate, so it is ended by hand and not
        // deleted. In the case that rebuilds it, the first wind was already ended there, so each
        // is ended once.
        pSecond->~SpeedWind();
    }
}

TEST_F(KitFixture, AStrengthOrDirectionTheWindHasAlreadyLeavesItAndAnyOtherIsTakenToTheBit)
{
    // The bits of a float, which tell 0 from -0 where == does not.
    auto const Bits = [](float a_f)
    {
        std::uint32_t u32 = 0;
        std::memcpy(&u32, &a_f, sizeof(u32));
        return u32;
    };
    // The strength the wind has, the one then set and the one it must hold afterwards.
    struct SStrength
    {
        float m_fHas;
        float m_fSet;
        float m_fThen;
    };
    float const     fNaN           = std::numeric_limits<float>::quiet_NaN();
    // Values outside 0 to 1 are clamped, -0 replaces 0 and the other way round, and NaN becomes 0.
    // The last row starts from 0.7 to show that NaN is turned into 0 and not simply ignored.
    SStrength const arrStrengths[] = {
        {0.5f, 0.5f, 0.5f},  {1.0f, 2.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, -0.0f, -0.0f},
        {-0.0f, 0.0f, 0.0f}, {0.0f, fNaN, 0.0f}, {0.3f, 0.7f, 0.7f},  {0.7f, fNaN, 0.0f},
    };
    for (SStrength const & Case : arrStrengths)
    {
        TreeKit::SpeedWind Wind;
        Wind.SetStrength(Case.m_fHas);
        Wind.SetStrength(Case.m_fSet);
        EXPECT_EQ(Bits(Wind.GetParams().m_fStrength), Bits(Case.m_fThen)) << Case.m_fHas << " set to " << Case.m_fSet;
    }
    struct SDirection
    {
        float m_afHas[3];
        float m_afSet[3];
        float m_afThen[3];
    };
    // The zero vector has no direction, so the fourth row keeps the old one. The third row differs
    // from what the wind has only in the sign of a zero and must still be taken. The last row
    // shows the length being removed: -3 becomes -1.
    SDirection const arrDirections[] = {
        {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, {1.0f, -0.0f, 0.0f}, {1.0f, -0.0f, 0.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -1.0f}},
    };
    for (SDirection const & Case : arrDirections)
    {
        TreeKit::SpeedWind Wind;
        Wind.SetDirection(Case.m_afHas[0], Case.m_afHas[1], Case.m_afHas[2]);
        Wind.SetDirection(Case.m_afSet[0], Case.m_afSet[1], Case.m_afSet[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Bits(Wind.GetParams().m_afDirection[i]), Bits(Case.m_afThen[i]))
                << "axis " << i << " of (" << Case.m_afSet[0] << ", " << Case.m_afSet[1] << ", " << Case.m_afSet[2]
                << ")";
    }
}

TEST_F(KitFixture, AWindShowsTheParametersAndTimeOfItsLastAdvanceAndKeepsAStillOwedMatrixUpdate)
{
    // Sets everything but the direction, so two winds set up by it differ only in the bend and the
    // rocking amplitude passed in.
    auto Bent = [](TreeKit::SpeedWind & a_Wind, float a_fBend, float a_fRock)
    {
        a_Wind.SetQuantities(3, 6);
        a_Wind.SetStrength(1.0f);
        a_Wind.SetMaxBendAngle(a_fBend);
        a_Wind.SetBranchHorizontal(0.3f, 4.0f, 1.0f, 2.0f);
        a_Wind.SetBranchVertical(0.1f, 5.0f, 2.0f, 3.0f);
        a_Wind.SetLeafRocking(2.0f, a_fRock, 1.0f, 5.0f);
        a_Wind.SetLeafRustling(7.0f, 8.0f, 3.0f, 5.0f);
    };
    auto Matrix = [](TreeKit::SpeedWind const & a_Wind, int a_nIndex)
    {
        // Copies the sixteen floats, since the pointer leads to the wind's own storage and a later
        // advance may change it.
        float const * pf = a_Wind.GetWindMatrix(a_nIndex);
        return std::vector<float>(pf, pf + 16);
    };
    // Parameters set after an advance show at the next one only.
    TreeKit::SpeedWind Wind, Reference;
    Bent(Wind, 20.0f, 5.0f);
    Bent(Reference, 20.0f, 5.0f);
    Wind.Advance(1.5f, true, false, 1, 0, 0);
    Reference.Advance(1.5f, true, false, 1, 0, 0);
    std::vector<float> const arrMatrix = Matrix(Reference, 2);
    // Changed before any matrix of Wind was read. If the matrix is worked out only on reading, it
    // still has to use the bend of 20 that was in force at the advance.
    Wind.SetMaxBendAngle(60.0f);
    Wind.SetLeafRocking(2.0f, 50.0f, 1.0f, 5.0f);
    EXPECT_EQ(Matrix(Wind, 2), arrMatrix);
    EXPECT_EQ(Wind.GetRockAngles()[0], Reference.GetRockAngles()[0]);
    // The same time as before, so an advance may not skip its work because the time stands still
    // when the parameters have changed.
    Wind.Advance(1.5f, true, false, 1, 0, 0);
    EXPECT_NE(Matrix(Wind, 2), arrMatrix) << "the larger bend at the next advance";
    // The rocking amplitude went from 5 to 50 at the same time and speed, so the angle is ten
    // times as large.
    EXPECT_NEAR(Wind.GetRockAngles()[0], 10.0f * Reference.GetRockAngles()[0], 1e-3f);

    // An advance that leaves the matrices keeps the update the one before
    // it still owed, at that one's time; the angles move on.
    TreeKit::SpeedWind Late;
    Bent(Late, 20.0f, 5.0f);
    Late.Advance(1.5f, true, false, 1, 0, 0);
    // The false leaves the matrices alone. Nothing has read them since the advance at 1.5, so this
    // checks that the matrix for 1.5 still appears, while the rocking angle already follows 2.5.
    Late.Advance(2.5f, false, false, 1, 0, 0);
    EXPECT_EQ(Matrix(Late, 2), arrMatrix);
    EXPECT_NEAR(Late.GetRockAngles()[0], 5.0f * std::sin(5.0f * 2.5f), 1e-4f);

    // The angles run a quarter turn apart, also beyond the fourth.
    float const * pfRock       = Reference.GetRockAngles();
    float const   fA           = 5.0f * 1.5f; // the rocking speed times the time
    // Four quarter turns make a full one, so entries 4 and 5 repeat entries 0 and 1.
    float const arrExpected[6] = {std::sin(fA), std::cos(fA), -std::sin(fA), -std::cos(fA), std::sin(fA), std::cos(fA)};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(pfRock[k], 5.0f * arrExpected[k], 1e-4f) << k;
}

TEST_F(KitFixture, LeafAnglesOfEveryCountAreTheAmplitudeTimesTheQuarterTurnsToTheBit)
{
    // Counts below, at and beyond a multiple of four: each angle is the
    // amplitude times sin, cos, -sin or -cos of the speed times the time,
    // with the library's sine and cosine, bit for bit.
    for (int nAngles : {1, 3, 4, 5, 8, 9, 64})
    {
        TreeKit::SpeedWind Wind;
        Wind.SetQuantities(3, nAngles);
        Wind.SetStrength(1.0f);
        Wind.SetLeafRocking(2.0f, 5.0f, 1.0f, 5.0f);
        Wind.SetLeafRustling(7.0f, 8.0f, 3.0f, 6.0f);
        // Exact in binary, and so are the products below, 5 x 1.75 = 8.75 and 6 x 1.75 = 10.5, so
        // the arguments of the sines carry no rounding of their own.
        float const fTime = 1.75f;
        Wind.Advance(fTime, true, false, 1, 0, 0);
        // Stops the test if the count is wrong, because the loop below reads that many angles
        // through bare pointers.
        ASSERT_EQ(Wind.GetNumLeafAngles(), nAngles);
        float const   fRock = 5.0f * fTime, fRust = 6.0f * fTime;
        float const   afRock[4] = {std::sin(fRock), std::cos(fRock), -std::sin(fRock), -std::cos(fRock)};
        float const   afRust[4] = {std::sin(fRust), std::cos(fRust), -std::sin(fRust), -std::cos(fRust)};
        float const * pfRock    = Wind.GetRockAngles();
        float const * pfRust    = Wind.GetRustleAngles();
        for (int k = 0; k < nAngles; ++k)
        {
            // Exact equality on purpose, with k % 4 choosing among the four quarter turns; a
            // tolerance would hide a sine worked out in another way.
            EXPECT_EQ(pfRock[k], 5.0f * afRock[k % 4]) << nAngles << " angles, rock " << k;
            EXPECT_EQ(pfRust[k], 8.0f * afRust[k % 4]) << nAngles << " angles, rustle " << k;
        }
    }
}

TEST_F(KitFixture, EveryParameterChangedAfterAnAdvanceWaitsForTheNextOne)
{
    auto Bent = [](TreeKit::SpeedWind & a_Wind)
    {
        a_Wind.SetQuantities(3, 4);
        // Half strength, which leaves room for the strength case to raise it and for the blend to
        // change it to 1.
        a_Wind.SetStrength(0.5f);
        a_Wind.SetMaxBendAngle(20.0f);
        a_Wind.SetBranchHorizontal(0.3f, 4.0f, 1.0f, 2.0f);
        a_Wind.SetBranchVertical(0.1f, 5.0f, 2.0f, 3.0f);
        a_Wind.SetLeafRocking(2.0f, 5.0f, 1.0f, 5.0f);
        a_Wind.SetLeafRustling(7.0f, 8.0f, 3.0f, 5.0f);
    };
    auto Matrix = [](TreeKit::SpeedWind const & a_Wind)
    {
        float const * pf = a_Wind.GetWindMatrix(1);
        return std::vector<float>(pf, pf + 16);
    };
    TreeKit::SpeedWind Other;
    Bent(Other);
    // Differs from the winds under test in strength and direction, so a blend from it alone at
    // weight 1 must change both.
    Other.SetStrength(1.0f);
    Other.SetDirection(0.0f, 0.0f, 1.0f);
    TreeKit::SpeedWind const * const apOthers[] = {&Other};
    float const                      afWeight[] = {1.0f};
    struct SCase
    {
        char const * m_pcWhat;
        // A plain function pointer, so the cases cannot capture anything and the other wind and
        // its weight are passed in as arguments.
        void (*m_pfnChange)(TreeKit::SpeedWind &, TreeKit::SpeedWind const * const *, float const *);
    } const arrCases[] = {
        {"strength", [](TreeKit::SpeedWind & a_Wind, TreeKit::SpeedWind const * const *, float const *)
         { a_Wind.SetStrength(0.9f); }},
        {"direction", [](TreeKit::SpeedWind & a_Wind, TreeKit::SpeedWind const * const *, float const *)
         { a_Wind.SetDirection(0.0f, 0.0f, 2.0f); }},
        {"bend", [](TreeKit::SpeedWind & a_Wind, TreeKit::SpeedWind const * const *, float const *)
         { a_Wind.SetMaxBendAngle(45.0f); }},
        {"branch speeds", [](TreeKit::SpeedWind & a_Wind, TreeKit::SpeedWind const * const *, float const *)
         { a_Wind.SetBranchHorizontal(0.3f, 4.0f, 7.0f, 9.0f); }},
        {"a blend", [](TreeKit::SpeedWind & a_Wind, TreeKit::SpeedWind const * const * a_ppOthers,
                       float const * a_pfWeights) { a_Wind.BlendParams(a_ppOthers, a_pfWeights, 1); }},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        TreeKit::SpeedWind Wind, Reference;
        Bent(Wind);
        Bent(Reference);
        Wind.Advance(1.25f, true, false, 1, 0, 0);
        Reference.Advance(1.25f, true, false, 1, 0, 0);
        // Made before the first read of Wind's matrix, so the check that follows catches a matrix
        // worked out late with the new values.
        Case.m_pfnChange(Wind, apOthers, afWeight);
        EXPECT_EQ(Matrix(Wind), Matrix(Reference)) << "read after the change: the advance's parameters";
        Wind.Advance(1.25f, true, false, 1, 0, 0);
        EXPECT_NE(Matrix(Wind), Matrix(Reference)) << "the change shows at the next advance";
        // Setting the same values again after an advance changes nothing.
        Reference.SetStrength(0.5f);
        // The direction was never set on this wind, so this also relies on (1, 0, 0) being the one
        // a wind starts with.
        Reference.SetDirection(1.0f, 0.0f, 0.0f);
        Reference.Advance(1.25f, true, false, 1, 0, 0);
        // Advanced only once, with no values set in between, as the measure for the wind that had
        // its own values set again.
        TreeKit::SpeedWind Fresh;
        Bent(Fresh);
        Fresh.Advance(1.25f, true, false, 1, 0, 0);
        EXPECT_EQ(Matrix(Reference), Matrix(Fresh));
    }
}

TEST_F(KitFixture, AVersionOneFileStillLoadsWithoutGeometry)
{
    TreeKit::MapBank Maps;
    Maps.m_arrBranchMaps          = {"bark.dds"};
    float const          afBox[6] = {0, 0, 0, 1, 2, 1};
    auto const           arrFile  = TreeFile(afBox, Maps);
    TreeKit::SpeedTreeRT Tree;
    ASSERT_TRUE(Tree.LoadTree(arrFile.data(), arrFile.size()));
    // A file without geometry can still be computed, because its box is there to be scaled.
    ASSERT_TRUE(Tree.Compute(100.0f));
    EXPECT_EQ(Tree.GetNumBranchLodLevels(), 0);
    EXPECT_EQ(Tree.GetNumLeafLodLevels(), 0);
    EXPECT_EQ(Tree.GetCollisionObjectCount(), 0u);
    // Filled by a call that names no parts; with nothing in the file, the result must be empty
    // geometry and not an error.
    TreeKit::SGeometry Geo;
    Tree.GetGeometry(Geo);
    EXPECT_EQ(Geo.m_Branches.GetVertexCount(), 0u);
    EXPECT_EQ(Geo.m_u32BillboardImages, 0u);
}

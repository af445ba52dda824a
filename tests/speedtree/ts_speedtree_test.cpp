// The tree-kit stand-in: its tree file read back, scaled, and refused when
// it breaks a rule.
#include "platform/speedtree/ts_speedtree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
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
    std::vector<unsigned char> const arrFile  = TreeFile(afBox, Maps);
    TreeKit::SpeedTreeRT             Tree;
    EXPECT_FALSE(Tree.Compute(100.0f)) << "nothing loaded";
    ASSERT_TRUE(Tree.LoadTree(arrFile.data(), arrFile.size()));
    EXPECT_EQ(Tree.GetMapBank().m_arrBranchMaps, Maps.m_arrBranchMaps);
    EXPECT_EQ(Tree.GetMapBank().m_arrCompositeMaps, Maps.m_arrCompositeMaps);
    EXPECT_TRUE(Tree.GetMapBank().m_arrFrondMaps.empty());
    EXPECT_EQ(Tree.GetMapBank().m_arrLeafMaps, Maps.m_arrLeafMaps);
    ASSERT_TRUE(Tree.Compute(100.0f));
    float afOut[6] = {};
    Tree.GetBoundingBox(afOut);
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
    auto                       Put      = [](std::vector<unsigned char> a_arr, size_t a_nAt, std::uint32_t a_u32)
    {
        std::memcpy(&a_arr[a_nAt], &a_u32, 4);
        return a_arr;
    };
    std::vector<unsigned char> arrTrailing = arrGood;
    arrTrailing.push_back(0);
    float const                afNaN[6]    = {0, std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, 1};
    float const                afInf[6]    = {0, 0, 0, std::numeric_limits<float>::infinity(), 1, 1};
    std::vector<unsigned char> arrLongName = arrGood;
    arrLongName[36]                        = 0xFF; // the first name's length, past the bytes left
    struct SCase
    {
        char const *               pcName;
        std::vector<unsigned char> arrBytes;
    } const arrCases[] = {
        {"empty", {}},
        {"wrong magic", Put(arrGood, 0, 0x12345678u)},
        {"version 2", Put(arrGood, 4, 2)},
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
        TreeKit::SpeedTreeRT Tree;
        std::string          strError;
        EXPECT_FALSE(Tree.LoadTree(Case.arrBytes.data(), Case.arrBytes.size(), &strError)) << Case.pcName;
        EXPECT_FALSE(strError.empty()) << Case.pcName;
        EXPECT_FALSE(Tree.IsLoaded()) << Case.pcName;
    }
    TreeKit::SpeedTreeRT Tree;
    EXPECT_TRUE(Tree.LoadTree(arrGood.data(), arrGood.size())) << "the file the cases break";
}

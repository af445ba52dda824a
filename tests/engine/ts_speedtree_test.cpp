// Trees over the kit: the wrapper's load, levels of detail and fade
// distances; the tree component's cache-in, spare instance, diagnostics,
// boundary and stream; the wind component and the tree module's wind step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_speedtreecollisiondesc.h"
#include "engine/components/environment/ts_speedtreerenderbuffer.h"
#include "engine/components/environment/ts_speedtreewind_ps.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "platform/speedtree/ts_speedtree.h"

#include "ts_animationtesting.h"

namespace
{
    // Two branch levels, two leaf levels, transition values giving m = 0.25.
    std::vector<unsigned char> SampleTreeFile(float a_fRock = 0.3f)
    {
        TreeKit::TreeModel Model;
        // The box is in the file's units. The kit computes at a scale of 100, so the top of 5 here
        // is the 500 that the boundary checks expect.
        float const        afBox[6] = {-1, 0, -1, 1, 5, 1};
        std::memcpy(Model.m_afBox, afBox, sizeof(afBox));
        Model.m_fTransitionA         = 0.25f;
        Model.m_fTransitionB         = 0.5f;
        // One pair of scalars for each leaf level. The wrapper's rock and rustle scaler answers
        // the first pair, and the second pair has other values so that a read from the wrong level
        // would show.
        Model.m_arrLeafScalars       = {{a_fRock, 0.7f}, {0.1f, 0.2f}};
        Model.m_Maps.m_arrBranchMaps = {"bark.dds"};
        TreeKit::BranchGeometry & B  = Model.m_Branches;
        // Positions are a flat run of three floats for each vertex, so every vertex adds three
        // values there and exactly one wind weight. The four points lie on one line and serve the
        // level and loading tests, not hit tests.
        for (int i = 0; i < 4; ++i)
        {
            float const fI = static_cast<float>(i);
            B.m_arrPositions.insert(B.m_arrPositions.end(), {fI, fI, 0.0f});
            B.m_arrWindWeights.push_back(0.0f);
        }
        // Each level is a list of strips, and each strip a list of vertex indices: one strip of
        // four at level 0 and one of three at level 1.
        B.m_arrLevels = {{{0, 1, 2, 3}}, {{0, 1, 2}}};
        TreeKit::Leaf Leaf;
        Model.m_arrLeafLevels      = {{Leaf}, {Leaf}};
        Model.m_arrCards           = {TreeKit::LeafCard()};
        Model.m_u32BillboardImages = 2;
        // Two images share 16 floats, 8 for each image, so this size has to change together with
        // the image count above.
        Model.m_arrBillboardTexCoords.assign(16, 0.5f);
        std::vector<unsigned char> arrBytes;
        // The model is turned into the bytes of a tree file, so the tests load it through
        // ReadFromMemory and the parser is covered as well.
        TreeKit::SpeedTreeRT::WriteTree(Model, arrBytes);
        return arrBytes;
    }

    // Puts the kit's camera on the x axis. The wrapper tests keep their tree at the origin, so the
    // x value is also the distance from which the level of detail is computed.
    void PlaceTreeCamera(float a_fX)
    {
        float const afPosition[3] = {a_fX, 0, 0}, afDirection[3] = {1, 0, 0};
        TreeKit::SetCamera(afPosition, afDirection);
    }

    // Gives each test a master wrapper loaded from the sample file. Texture flip, camera and wind
    // matrix count belong to the kit as a whole and not to one tree, so they are reset before the
    // load and again afterwards; otherwise one test's settings would reach the next.
    struct TreeWrapper : ::testing::Test
    {
        void SetUp() override
        {
            TreeKit::ResetGlobals();
            std::vector<unsigned char> const arrFile = SampleTreeFile();
            ASSERT_TRUE(m_Master.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())));
        }
        void TearDown() override { TreeKit::ResetGlobals(); }

        eCWraper_SpeedTreeRT m_Master;
    };
} // namespace

// The first checks read kit-wide settings that loading must have made, the later ones values taken
// from the file. A failed load has to leave a wrapper that can still be called.
TEST_F(TreeWrapper, LoadingSetsUpTheKitAndABadFileHoldsNoTree)
{
    EXPECT_TRUE(m_Master.IsValid());
    EXPECT_TRUE(TreeKit::GetTextureFlip());
    EXPECT_TRUE(TreeKit::GetDropToBillboard());
    EXPECT_EQ(TreeKit::GetNumWindMatrices(), 3);
    EXPECT_TRUE(m_Master.GetSpeedTree()->GetWind());
    EXPECT_EQ(m_Master.GetSpeedTree()->GetNumLeafRockingGroups(), 1);
    EXPECT_FLOAT_EQ(m_Master.GetLeafRockAndRustleScaler()[0], 0.3f);
    EXPECT_FLOAT_EQ(m_Master.GetLeafRockAndRustleScaler()[1], 0.7f);
    bCBox Box;
    m_Master.GetBoundary(Box);
    EXPECT_EQ(Box.GetMax(), bCVector(100.0f, 500.0f, 100.0f)) << "computed at a scale of 100";
    EXPECT_EQ(m_Master.GetMapBank().m_arrBranchMaps[0], "bark.dds");

    eCWraper_SpeedTreeRT Bad;
    // The junk begins with four letters and then holds no tree data, and sizeof counts the closing
    // zero as well, so 20 bytes are handed over.
    char const           acJunk[] = "KXST but not a tree";
    EXPECT_FALSE(Bad.ReadFromMemory(acJunk, sizeof(acJunk)));
    EXPECT_FALSE(Bad.IsValid());
    // An update without a tree must return quietly and keep the branch level at -1, the same value
    // that stands for no branches at the far distance.
    Bad.UpdateLoD(bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Bad.GetCurrentLoDValues().m_nBranchLevel, -1);
}

// The level is the part of the range still ahead of the camera: (far x factor - distance) / ((far
// - near) x factor), held between 0 and 1. With limits 1000 and 3000, a factor of 2 and a distance
// of 4000 this is (6000 - 4000) / 4000 = 0.5.
TEST_F(TreeWrapper, TheFactorScalesTheDistancesOnlyWhileTheLevelIsComputed)
{
    eCWraper_SpeedTreeRT Instance;
    Instance.CopyFrom(m_Master);
    Instance.SetLoDLimits(1000.0f, 3000.0f);
    struct SCase
    {
        float m_fFactor;
        float m_fCameraX;
        float m_fLevel;
        int   m_nBranch;
        float m_fFadeOut;
    } const arrCases[] = {
        {1.0f, 900.0f, 1.0f, 0, 0.0f},   // inside near
        {1.0f, 2000.0f, 0.5f, 1, 0.0f},  // half way
        {2.0f, 4000.0f, 0.5f, 1, 0.0f},  // the same half way at twice the distances
        {2.0f, 1900.0f, 1.0f, 0, 0.0f},  // inside twice near
        {1.0f, 3000.0f, 0.0f, -1, 1.0f}, // at far: the billboard alone
    };
    // One instance runs through all the cases in turn, and the factor goes from 1 to 2 and back to
    // 1. A factor multiplied into the stored limits for good would therefore spoil the cases after
    // it.
    for (SCase const & Case : arrCases)
    {
        Instance.SetLoDFactor(Case.m_fFactor);
        PlaceTreeCamera(Case.m_fCameraX);
        // The factor and the camera must be set before this call, because the level is worked out
        // here from both and then kept until the next update.
        Instance.UpdateLoD(bCVector(0.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(Instance.GetLodLevel(), Case.m_fLevel) << Case.m_fCameraX;
        EXPECT_EQ(Instance.GetCurrentLoDValues().m_nBranchLevel, Case.m_nBranch) << Case.m_fCameraX;
        EXPECT_FLOAT_EQ(Instance.GetCurrentLoDValues().m_fBillboardFadeOut, Case.m_fFadeOut) << Case.m_fCameraX;
        TSF32 fNear = 0.0f, fFar = 0.0f;
        Instance.GetLoDLimits(fNear, fFar);
        EXPECT_EQ(fNear, 1000.0f) << "the kit's own limits are restored";
        EXPECT_EQ(fFar, 3000.0f);
    }
    // This reads what the last case of the table left behind, the camera at the far distance, so
    // the order of the cases matters.
    EXPECT_EQ(Instance.GetCurrentLoDValues().m_anLeafLevels[0], -1) << "no leaf level at the farthest";

    // The wrapper and the kit tree each hold a level. A value above 1 makes them differ: the
    // wrapper answers 1.5 while its tree works with 1.
    Instance.SetLoD(1.5f);
    EXPECT_EQ(Instance.GetLodLevel(), 1.5f) << "stored as given";
    EXPECT_EQ(Instance.GetSpeedTree()->GetLodLevel(), 1.0f) << "the kit clamps its own";
    EXPECT_FLOAT_EQ(m_Master.GetSpeedTree()->GetLodLevel(), 1.0f) << "the master keeps its own level";
}

// The billboard's fade is (1 - level / m) x 1.5, clamped to 1. It starts at level m and is
// complete at level m / 3, where (1 - 1/3) x 1.5 = 1. Turned into distances with limits 1000 and
// 3000, that is 2500 for the start and about 2833 for the end.
TEST_F(TreeWrapper, FadeDistancesAndBillboardsFollowTheTransitionValues)
{
    m_Master.SetLoDLimits(1000.0f, 3000.0f);
    m_Master.SetLoDFactor(1.0f);
    TSF32 fStart = 0.0f, fEnd = 0.0f;
    m_Master.GetBillboardFadeValues(fStart, fEnd);
    // m = 2 x 0.25 x (1 - 0.5) = 0.25.
    EXPECT_FLOAT_EQ(fStart, 1000.0f + 2000.0f * 0.75f);
    EXPECT_FLOAT_EQ(fEnd, 1000.0f + 2000.0f * (1.0f - 0.25f / 3.0f));
    m_Master.SetLoDFactor(2.0f);
    m_Master.GetBillboardFadeValues(fStart, fEnd);
    // The factor stretches the near distance and the range alike: 2000 + 4000 x 0.75 = 5000, twice
    // the 2500 found at factor 1.
    EXPECT_FLOAT_EQ(fStart, 2000.0f + 4000.0f * 0.75f);

    TreeKit::SGeometry Billboard;
    // Asking for the billboard changes the tree: its level is set to 0.01 to bring the billboard
    // out and is not put back. Code that needs the earlier level has to set it again. The fade
    // comes to 0.96 x 1.5 = 1.44 and is cut to 1.
    m_Master.GetBillboardGeometry(Billboard);
    EXPECT_EQ(Billboard.m_u32BillboardImages, 2u);
    EXPECT_FLOAT_EQ(m_Master.GetSpeedTree()->GetLodLevel(), 0.01f) << "left at 0.01";
    EXPECT_FLOAT_EQ(Billboard.m_fBillboardFadeOut, 1.0f) << "(1 - 0.01 / 0.25) x 1.5, clamped";
}

// A wrapper owns one kit tree at a time. The second copy must destroy the tree made by the first,
// otherwise each repeated copy would leave one behind.
TEST_F(TreeWrapper, CopyingTwiceHoldsOneKitTree)
{
    eCWraper_SpeedTreeRT    Instance;
    // The counters run for the whole kit and already include the master's load, so the test
    // compares differences from this point and not absolute numbers.
    TreeKit::Counters const Before = TreeKit::GetCounters();
    Instance.CopyFrom(m_Master);
    Instance.CopyFrom(m_Master);
    TreeKit::Counters const After = TreeKit::GetCounters();
    EXPECT_EQ(After.m_u32Created - Before.m_u32Created, 2u);
    EXPECT_EQ(After.m_u32Destroyed - Before.m_u32Destroyed, 1u);
    // The scaler is kept in the wrapper beside the tree, so a copy has to bring it along as well.
    EXPECT_FLOAT_EQ(Instance.GetLeafRockAndRustleScaler()[1], 0.7f);
    Instance.Destroy();
    EXPECT_FALSE(Instance.IsValid());
    EXPECT_EQ(TreeKit::GetCounters().m_u32Destroyed - Before.m_u32Destroyed, 2u);
}

namespace
{
    // The capture is handed over as a plain function with no object behind it, so the collected
    // texts live at file scope and are cleared in SetUp before each test.
    std::vector<std::string> s_arrTreeDiagnostics;
    void                     CaptureTreeDiagnostic(char const * a_pcText)
    {
        s_arrTreeDiagnostics.emplace_back(a_pcText);
    }

    // Tests of the tree component with resource files in the mounted test folder. The fixture
    // holds the reference of each tree made through NewTree, so a test must not release one
    // itself.
    class TreeComponent : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            TreeKit::ResetGlobals();
            s_arrTreeDiagnostics.clear();
            eCSpeedTree_PS::SetDiagnosticCapture(&CaptureTreeDiagnostic);
        }
        void TearDown() override
        {
            // The components go first, while the kit and the resource system are still up. The
            // shared spare belongs to no single tree, so releasing them does not free it and it
            // needs the call of its own that follows.
            for (eCSpeedTree_PS * pTree : m_arrTrees)
                pTree->ReleaseReference();
            eCSpeedTree_PS::DestroySpareInstance();
            // The capture is taken out again so that no later test writes into this fixture's
            // list.
            eCSpeedTree_PS::SetDiagnosticCapture(nullptr);
            TreeKit::ResetGlobals();
            CAnimationTest::TearDown();
        }
        // Writes the sample tree as a compiled resource under the given name and rescans the
        // folder so that a lookup by path finds it. The failure check inside ends this helper
        // alone, not the test that called it.
        void WriteTree(char const * a_pcName)
        {
            std::vector<unsigned char> const arrFile = SampleTreeFile();
            eCSpeedTreeResource2             Resource;
            eCResourceOutputStream2          Data;
            eCSpeedTreeResource2::WriteDataBlock(arrFile.data(), static_cast<TSU32>(arrFile.size()), Data);
            // The sample's box times 100, stored with the resource in the units that the kit
            // computes in.
            Resource.AccessBoundary() = bCBox(bCVector(-100.0f, 0.0f, -100.0f), bCVector(100.0f, 500.0f, 100.0f));
            ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_pcName + "._xspt", "",
                                                    SRKFileTime{}, Data));
            Rescan();
        }
        // Makes a component with its path set but not cached in, so the test decides when the
        // resource is looked up. The path may be empty or name a file that does not exist.
        eCSpeedTree_PS * NewTree(char const * a_pcPath)
        {
            auto * pTree = static_cast<eCSpeedTree_PS *>(eCSpeedTree_PS::CreateObject());
            pTree->SetResourceFilePath(bCString(a_pcPath));
            m_arrTrees.push_back(pTree);
            return pTree;
        }

        std::vector<eCSpeedTree_PS *> m_arrTrees;
    };
} // namespace

// No tree file is written here. The path is plain data until cache-in, so defaults and streaming
// work without the resource.
TEST_F(TreeComponent, DefaultsAndTheStreamReadBack)
{
    eCSpeedTree_PS * pTree = NewTree("oak._xspt");
    EXPECT_EQ(pTree->GetPropertySetType(), eEPropertySetType_SpeedTree);
    EXPECT_TRUE(pTree->GetEnableWind());
    EXPECT_TRUE(pTree->GetInfluenceGlobalAmbientOcclusion());
    EXPECT_EQ(pTree->GetLoDNearDistance(), 5000.0f);
    EXPECT_EQ(pTree->GetLoDFarDistance(), 20000.0f);
    EXPECT_EQ(pTree->GetLoDFactor(), 1.0f);
    EXPECT_TRUE(pTree->IsVisual());
    EXPECT_FALSE(pTree->IsReferencedByTemplate());
    // Two values are moved off their defaults so that the read has something to prove, while the
    // far distance stays as it was and shows that untouched values survive the trip too.
    pTree->SetLoDFactor(0.5f);
    pTree->SetEnableWind(false);
    bCMemoryStream Out;
    ASSERT_TRUE(pTree->Write(Out));
    // Writing leaves the position at the end of the stream, so without going back to the start the
    // read would find nothing.
    Out.SetPosition(0, bEStreamSeekMode_Begin);
    // The reader starts with an empty path, so the path it answers afterwards can have come from
    // the stream alone.
    eCSpeedTree_PS * pRead = NewTree("");
    ASSERT_TRUE(pRead->Read(Out));
    EXPECT_EQ(std::string(pRead->GetResourceFilePath().GetText()), "oak._xspt");
    EXPECT_EQ(pRead->GetLoDFactor(), 0.5f);
    EXPECT_FALSE(pRead->GetEnableWind());
    EXPECT_EQ(pRead->GetLoDFarDistance(), 20000.0f);
}

// A component without a usable resource must still accept cache-in, cache-out and queries. What
// differs is the answer: null, an invalid box or no hit, together with a text for the diagnostic
// output.
TEST_F(TreeComponent, AMissingOrEmptyPathLeavesNoInstanceAndTellsTheDiagnosticOutput)
{
    eCSpeedTree_PS * pMissing = NewTree("birch._xspt");
    pMissing->OnCacheIn();
    pMissing->OnCacheOut();
    // The second cache-in shows that a failed lookup is tried again and reported again, which
    // accounts for the two equal texts at the head of the expected list.
    pMissing->OnCacheIn();
    EXPECT_EQ(pMissing->GetSpeedTreeInstance(), nullptr);
    EXPECT_FALSE(pMissing->IsResourceLoaded());
    bCBox Box;
    pMissing->GetBoundary(Box, TSFalse);
    EXPECT_FALSE(Box.IsValid());
    EXPECT_EQ(pMissing->GetInstanceImmediate(), nullptr);
    // The box is two million units wide, so a miss cannot be a matter of position.
    bTVolume<bCBox> Everything(bCBox(bCVector(-1e6f), bCVector(1e6f)));
    EXPECT_FALSE(pMissing->IntersectsVolume(Everything, bCMatrix::GetIdentity(), nullptr, TSFalse))
        << "without a tree nothing is met";
    eCSpeedTree_PS * pEmpty = NewTree("");
    pEmpty->OnCacheIn();
    std::vector<std::string> const arrExpected = {
        "eCSpeedTree_PS::OnCacheIn - SpeedTree resource 'birch._xspt' not found!",
        "eCSpeedTree_PS::OnCacheIn - SpeedTree resource 'birch._xspt' not found!",
        "eCSpeedTree_PS::GetInstanceImmediate - could not find resource 'birch._xspt'",
        "eCSpeedTree_PS::OnCacheIn - SpeedTreePS in entity ' has empty resource file path.",
    };
    // The whole list is compared, in call order. That also proves that cache-out, the boundary and
    // the volume query report nothing, since a text from any of them would lengthen the list.
    EXPECT_EQ(s_arrTreeDiagnostics, arrExpected);
}

// Follows one component through its life: values stored before cache-in, applied at cache-in,
// passed on at once while an instance exists, and the resource lock given back at cache-out.
TEST_F(TreeComponent, CacheInLocksTakesAnInstanceAndAppliesTheDistances)
{
    WriteTree("oak");
    eCSpeedTree_PS * pTree = NewTree("oak._xspt");
    pTree->SetLoDFactor(3.0f);
    EXPECT_EQ(pTree->GetSpeedTreeInstance(), nullptr) << "before cache-in only the value is stored";
    pTree->OnCacheIn();
    eCSpeedTreeResource2 * pResource = pTree->GetSpeedTreeResource();
    ASSERT_NE(pResource, nullptr);
    EXPECT_EQ(pResource->GetLockCount(), 1u);
    EXPECT_TRUE(pTree->IsResourceLoaded());
    eCWraper_SpeedTreeRT * pInstance = pTree->GetSpeedTreeInstance();
    ASSERT_NE(pInstance, nullptr);
    // The component works on a copy of its own and not on the resource's master tree. Distances
    // set on the shared master would otherwise change every tree that uses the same file.
    EXPECT_NE(pInstance, pResource->GetSpeedTreeWrapper());
    TSF32 fNear = 0.0f, fFar = 0.0f;
    pInstance->GetLoDLimits(fNear, fFar);
    EXPECT_EQ(fNear, 5000.0f);
    EXPECT_EQ(fFar, 20000.0f);
    EXPECT_EQ(pInstance->GetLoDFactor(), 3.0f);
    // From here on the setters reach the live instance directly, with no second cache-in: near
    // goes from 5000 to 100 and the factor from 3 to 2.
    pTree->SetLoDNearDistance(100.0f);
    pTree->SetLoDFactor(2.0f);
    pInstance->GetLoDLimits(fNear, fFar);
    EXPECT_EQ(fNear, 100.0f);
    EXPECT_EQ(pInstance->GetLoDFactor(), 2.0f);
    bCBox Box;
    pTree->GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMax(), bCVector(100.0f, 500.0f, 100.0f));
    EXPECT_EQ(pTree->GetInstanceImmediate(), pInstance) << "a cached-in tree answers its own instance";
    // Cache-out lowers the lock count from 1 to 0 and leaves the instance in place, so a non-null
    // instance does not prove that the resource is still locked.
    pTree->OnCacheOut();
    EXPECT_EQ(pResource->GetLockCount(), 0u);
    EXPECT_EQ(pTree->GetSpeedTreeInstance(), pInstance) << "the instance stays";
    EXPECT_TRUE(s_arrTreeDiagnostics.empty());
}

// A tree that is not cached in borrows one wrapper shared by the whole class. Each call fills it
// anew with the caller's tree and distances, so the pointer stays the same while its contents
// change; nobody may rely on it after another tree has asked.
TEST_F(TreeComponent, TreesNotCachedInShareOneSpareThatEachCallReplaces)
{
    WriteTree("oak");
    eCSpeedTree_PS * pFirst  = NewTree("oak._xspt");
    eCSpeedTree_PS * pSecond = NewTree("oak._xspt");
    // Only the second tree gets another far distance, which makes it visible whose values the
    // spare holds.
    pSecond->SetLoDFarDistance(777.0f);
    eCWraper_SpeedTreeRT * pSpare = pFirst->GetInstanceImmediate();
    ASSERT_NE(pSpare, nullptr);
    TSF32 fNear = 0.0f, fFar = 0.0f;
    pSpare->GetLoDLimits(fNear, fFar);
    EXPECT_EQ(fFar, 20000.0f);
    // Taken after the first tree has filled the spare, so the one tree destroyed by the next call
    // is the one the spare held until then.
    TreeKit::Counters const Before = TreeKit::GetCounters();
    EXPECT_EQ(pSecond->GetInstanceImmediate(), pSpare);
    pSpare->GetLoDLimits(fNear, fFar);
    EXPECT_EQ(fFar, 777.0f);
    EXPECT_EQ(TreeKit::GetCounters().m_u32Destroyed - Before.m_u32Destroyed, 1u) << "the old spare tree went";
    eCSpeedTree_PS::DestroySpareInstance();
    EXPECT_EQ(TreeKit::GetCounters().m_u32Destroyed - Before.m_u32Destroyed, 2u);
}

namespace
{
    // Tests of the wind components with a module of their own. The module has to be created and
    // set as the current instance before NewWind is called, because a component registers with it
    // while being created.
    struct TreeWind : ::testing::Test
    {
        void SetUp() override
        {
            TreeKit::ResetGlobals();
            m_Admin.Create();
            eCSpeedTreeAdmin::SetInstance(&m_Admin);
        }
        void TearDown() override
        {
            // The components are released while the module is still the current instance, so that
            // they can sign off from it. Only then is the instance cleared and the module shut
            // down.
            for (eCSpeedTreeWind_PS * pWind : m_arrWinds)
                pWind->ReleaseReference();
            m_arrWinds.clear();
            eCSpeedTreeAdmin::SetInstance(nullptr);
            m_Admin.Shutdown();
            TreeKit::ResetGlobals();
        }
        // Makes a wind component and keeps its reference for TearDown. By the time this returns,
        // the module already counts the new wind.
        eCSpeedTreeWind_PS * NewWind()
        {
            auto * pWind = static_cast<eCSpeedTreeWind_PS *>(eCSpeedTreeWind_PS::CreateObject());
            m_arrWinds.push_back(pWind);
            return pWind;
        }

        eCSpeedTreeAdmin                  m_Admin;
        std::vector<eCSpeedTreeWind_PS *> m_arrWinds;
    };
} // namespace

TEST_F(TreeWind, AWindComponentRegistersWithItsDefaultsAppliedAndLeavesOnDestroy)
{
    eCSpeedTreeWind_PS * pWind = NewWind();
    EXPECT_EQ(pWind->GetPropertySetType(), eEPropertySetType_SpeedTreeWind);
    ASSERT_EQ(m_Admin.GetSpeedWindCount(), 1);
    ASSERT_NE(pWind->GetSpeedWind(), nullptr);
    // This is a reference into the wind itself and not a copy, which is why the rocking angle set
    // further down can be read through it without asking again.
    TreeKit::SpeedWind::SParams const & Params = pWind->GetSpeedWind()->GetParams();
    EXPECT_FLOAT_EQ(Params.m_fStrength, 0.1f);
    EXPECT_FLOAT_EQ(Params.m_fMaxBendAngle, 20.0f);
    EXPECT_FLOAT_EQ(Params.m_afGust[2], 30.0f);
    EXPECT_FLOAT_EQ(Params.m_afBranchY[3], 3.0f);
    EXPECT_FLOAT_EQ(Params.m_afLeafRustling[0], 7.0f);
    EXPECT_EQ(pWind->GetSpeedWind()->GetNumWindMatrices(), 3);
    EXPECT_EQ(pWind->GetSpeedWind()->GetNumLeafAngles(), 4);
    pWind->SetLRockWindAngle(bCVector2(1.0f, 9.0f));
    EXPECT_FLOAT_EQ(Params.m_afLeafRocking[1], 9.0f) << "a change applies at once";

    // A stream of the component brings its values into the wind before the next frame.
    bCMemoryStream Out;
    ASSERT_TRUE(pWind->Write(Out));
    eCSpeedTreeWind_PS * pRead = NewWind();
    Out.SetPosition(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(pRead->Read(Out));
    EXPECT_FLOAT_EQ(pRead->GetSpeedWind()->GetParams().m_afLeafRocking[1], 9.0f);

    // The same component twice: only the later entry goes.
    m_Admin.AddSpeedWindPS(pWind);
    // The three entries are the first component, the one that was read, and the first component
    // again, since adding does not look for duplicates.
    ASSERT_EQ(m_Admin.GetSpeedWindCount(), 3);
    m_Admin.RemoveSpeedWindPS(pWind);
    EXPECT_EQ(m_Admin.GetSpeedWindCount(), 2);
    // Destroying the component takes its remaining entry out, so the reader is the only wind left.
    // The object itself still exists until TearDown releases it, so its wind pointer can be
    // checked for null.
    pWind->Destroy();
    EXPECT_EQ(m_Admin.GetSpeedWindCount(), 1);
    EXPECT_EQ(pWind->GetSpeedWind(), nullptr);
}

// Time moves by the difference to the last step's time, held between 0 and 0.04 seconds. Each
// component's wind gets the same time, and the module's own wind is then the plain average of
// their parameters.
TEST_F(TreeWind, TheStepClampsTheTimeAndBlendsTheWindsWithEqualWeights)
{
    eCCameraBase Camera;
    Camera.SetPosition(bCVector(10.0f, 20.0f, 30.0f));
    // Without wind components the kit camera still follows.
    m_Admin.StepWind(1.0f, &Camera);
    float afPosition[3] = {}, afDirection[3] = {};
    TreeKit::GetCamera(afPosition, afDirection);
    EXPECT_EQ(afPosition[2], 30.0f);
    // Without winds the step returned before keeping its time. The first row of the table can
    // therefore use the same time of 1.0 and still advance.
    EXPECT_EQ(m_Admin.GetWindTime(), 0.0f);

    eCSpeedTreeWind_PS * pCalm  = NewWind();
    eCSpeedTreeWind_PS * pStorm = NewWind();
    pStorm->SetMaxBendAngle(40.0f);
    pStorm->SetWindStrength(2.0f);
    // The module keeps the given time even when it lies in the past. After 6.01 the step to 3.0
    // adds nothing, but the next to 3.02 counts 0.02 from there: 0.09 + 0.02 = 0.11. Measured from
    // 6.01 it would stand still.
    struct SStep
    {
        float m_fTime;
        float m_fWindTime;
    } const arrSteps[] = {
        {1.0f, 0.04f},  // first step: from 0, clamped
        {1.0f, 0.04f},  // the same millisecond advances nothing
        {1.01f, 0.05f}, // 10 ms
        {6.01f, 0.09f}, // a 5 s jump advances 0.04
        {3.0f, 0.09f},  // backwards advances nothing
        {3.02f, 0.11f}, // and on from there
    };
    for (SStep const & Step : arrSteps)
    {
        m_Admin.StepWind(Step.m_fTime, &Camera);
        EXPECT_NEAR(m_Admin.GetWindTime(), Step.m_fWindTime, 1e-5f) << Step.m_fTime;
        EXPECT_FLOAT_EQ(pCalm->GetSpeedWind()->GetTime(), m_Admin.GetWindTime()) << "both winds at one time";
        EXPECT_FLOAT_EQ(pStorm->GetSpeedWind()->GetTime(), m_Admin.GetWindTime());
    }
    EXPECT_FLOAT_EQ(pStorm->GetSpeedWind()->GetParams().m_fStrength, 1.0f) << "2 x power 1 acts as 1";
    TreeKit::SpeedWind::SParams const & Blended = m_Admin.GetBlendedWind()->GetParams();
    // The calm wind has the default bend of 20 and the storm 40, so equal weights give 30.
    EXPECT_FLOAT_EQ(Blended.m_fMaxBendAngle, 30.0f);
    // The average is taken from strengths that have already been limited: the storm enters as 1
    // and not as the 2 that was set, which makes 0.55 instead of 1.05.
    EXPECT_FLOAT_EQ(Blended.m_fStrength, (0.1f + 1.0f) / 2.0f);
    // The module's matrices and leaf angles are the blended wind's.
    float const * pfMatrix = m_Admin.GetBlendedWind()->GetWindMatrix(1);
    EXPECT_FLOAT_EQ(m_Admin.GetWindMatrices()[1].GetXAxis4().GetX(), pfMatrix[0]);
    // The wind holds its rustle angles in degrees and the module offers them in radians, so the
    // conversion belongs to the check.
    EXPECT_FLOAT_EQ(m_Admin.GetLeafAngles()[2].GetY(), m_Admin.GetBlendedWind()->GetRustleAngles()[2] * g_fDegToRad);

    // The wind power scales every component's strength.
    m_Admin.SetWindPower(0.5f);
    // A new power takes effect with the next step and not when it is set. The calm wind's 0.1 then
    // becomes 0.1 x 0.5 = 0.05.
    m_Admin.StepWind(3.03f, &Camera);
    EXPECT_FLOAT_EQ(pCalm->GetSpeedWind()->GetParams().m_fStrength, 0.05f);
}

// The module's order of calls: Create has to come before Initialize, which otherwise fails, and
// Shutdown gives up the blended wind and returns the power to 1.
TEST(TreeModule, CreateMakesItValidAndShutdownResetsThePowerAndTime)
{
    eCSpeedTreeAdmin Admin;
    EXPECT_NE(Admin.Initialize(), bEResult_Ok) << "not valid before Create";
    Admin.Create();
    EXPECT_EQ(Admin.Initialize(), bEResult_Ok);
    ASSERT_NE(Admin.GetBlendedWind(), nullptr);
    EXPECT_EQ(Admin.GetBlendedWind()->GetNumWindMatrices(), 3);
    Admin.SetWindPower(3.0f);
    EXPECT_EQ(Admin.PostInitialize(), bEResult_Ok);
    // Both arrays start with values other than the expected ones, 1 for the position and 0 for the
    // direction, so the checks pass only if PostInitialize has really placed the camera.
    float afPosition[3] = {1, 1, 1}, afDirection[3] = {};
    TreeKit::GetCamera(afPosition, afDirection);
    EXPECT_EQ(afPosition[0], 0.0f);
    EXPECT_EQ(afDirection[0], 1.0f);
    EXPECT_EQ(Admin.Shutdown(), bEResult_Ok);
    EXPECT_EQ(Admin.GetWindPower(), 1.0f);
    EXPECT_EQ(Admin.GetBlendedWind(), nullptr);
    EXPECT_STREQ(g_strSpeedTreeBillboardEntity, "pSpeedTreeBillboardTempEntity");
    TreeKit::ResetGlobals();
}

// Without hardware instancing the number of copies is 500000 / (vertices x size) + 1 in whole
// numbers, at most 50, and then at most as many as keep all vertices within 65535. For 2000
// vertices of size 4 the quotient is 62, cut to 50, and 65535 / 2000 brings it down to 32. No
// vertices means no copies, which also avoids a division by zero.
TEST(TreeRenderBufferLayout, CopiesPerBatchFollowTheMemoryBoundAndTheVertexLimit)
{
    struct SCase
    {
        TSU32 m_u32Vertices;
        TSU32 m_u32Size;
        bool  m_bHardware;
        TSU32 m_u32Copies;
    } const arrCases[] = {
        {1000, 60, false, 9},  // 500000 / 60000 + 1
        {30, 60, false, 50},   // the quotient 277 is above 49
        {1000, 60, true, 50},  // one copy, 50 instances per call
        {40000, 60, false, 1}, // quotient 0
        {2000, 4, false, 32},  // 50 copies would pass 65535 vertices
        {0, 60, false, 0},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(eCSpeedTreeRenderBuffer::CalcCopiesPerBatch(Case.m_u32Vertices, Case.m_u32Size, Case.m_bHardware),
                  Case.m_u32Copies)
            << Case.m_u32Vertices << " x " << Case.m_u32Size;
}

// The four values after the levels are the vertices per copy, the number of copies, whether
// instancing is done in hardware and whether the strips are fronds. One layout object is passed to
// each call, so every call must replace what the last one left.
TEST(TreeRenderBufferLayout, StripLevelsShareRunsAndFrondsReverseWithHardwareInstancing)
{
    std::vector<std::vector<std::vector<std::uint32_t>>> const arrLevels = {
        {{0, 1, 2, 3}}, {{0, 1, 2}}, {{0, 1, 2}}, {}, {{0, 1}}};
    eCSpeedTreeRenderBuffer::eSIndexLayout Layout;
    eCSpeedTreeRenderBuffer::BuildStripIndices(arrLevels, 4, 2, false, false, Layout);
    // The second copy's indices are moved on by the 4 vertices of one copy. Two strips are joined
    // by repeating the last index and the next first one: 0 1 2 3, then 3 4, then 4 5 6 7. The
    // triangles in between have no area and draw nothing.
    std::vector<TSU32> const arrBranches = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, // level 0: 2 x (4 + 2) - 2
                                            0, 1, 2, 2, 4, 4, 5, 6,       // level 1: 2 x (3 + 2) - 2
                                            0, 1, 1, 4, 4, 5};            // level 4
    EXPECT_EQ(Layout.m_arrIndices, arrBranches);
    // Level 1 starts behind the 10 indices of level 0. Level 2 has the same count and shares that
    // run, the empty level 3 takes the last start, and level 4 begins at 10 + 8 = 18.
    TSU32 const au32Starts[5] = {0, 10, 10, 10, 18};
    TSU32 const au32Counts[5] = {4, 3, 3, 0, 2};
    for (int l = 0; l < 5; ++l)
    {
        EXPECT_EQ(Layout.m_au32Starts[l], au32Starts[l]) << "level " << l << ": equal counts share one run";
        EXPECT_EQ(Layout.m_au32Counts[l], au32Counts[l]) << l;
    }

    // With hardware instancing the index list describes one copy, so the 50 copies asked for do
    // not multiply it.
    eCSpeedTreeRenderBuffer::BuildStripIndices(arrLevels, 4, 50, true, false, Layout);
    EXPECT_EQ(Layout.m_arrIndices, (std::vector<TSU32>{0, 1, 2, 3})) << "hardware: level 0's strip alone";
    EXPECT_EQ(Layout.m_au32Starts[1], 0u);

    eCSpeedTreeRenderBuffer::BuildStripIndices(arrLevels, 4, 50, true, true, Layout);
    // Each strip is written back to front, and equal levels are no longer shared: levels 1 and 2
    // both write 2 1 0. The starts follow as 0, 4, 7, 7 and 10.
    EXPECT_EQ(Layout.m_arrIndices, (std::vector<TSU32>{3, 2, 1, 0, 2, 1, 0, 2, 1, 0, 1, 0}));
    EXPECT_EQ(Layout.m_au32Starts[2], 7u) << "fronds write every level";
    EXPECT_EQ(Layout.m_au32Starts[3], 7u) << "an empty level takes the last start";
    EXPECT_EQ(Layout.m_au32Starts[4], 10u);

    // An empty tree must clear the 12 indices still in the layout from the call before.
    eCSpeedTreeRenderBuffer::BuildStripIndices({}, 4, 2, false, false, Layout);
    EXPECT_TRUE(Layout.m_arrIndices.empty());
}

// Sorting with the standard library is undefined if the comparison is no strict weak order, so the
// rules are checked on the comparison itself before its sort is used. The second half covers how
// sorted instances are cut into batches.
TEST(TreeRenderBufferLayout, TheDrawOrderIsAStrictWeakOrderAndBatchesBreakAsTheyShould)
{
    using Key = eCSpeedTreeRenderBuffer::eSInstanceKey;
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937                       Random(7);
    std::vector<Key>                   arrKeys(60);
    // Three values for each field among 60 keys force many ties, and ties are where a faulty
    // comparison shows.
    std::uniform_int_distribution<int> Small(0, 2);
    for (Key & K : arrKeys)
    {
        K.m_fLoD       = static_cast<float>(Small(Random)) * 0.5f;
        // Some values get the top bit of 32 bits. A comparison by signed 32-bit difference would
        // see two keys exactly 0x80000000 apart as each smaller than the other.
        K.m_uLightList = static_cast<std::uintptr_t>(Small(Random)) * 64u + (Small(Random) == 0 ? 0x80000000u : 0u);
        K.m_u8Flag     = static_cast<TSU8>(Small(Random) & 1);
    }
    auto Less = &eCSpeedTreeRenderBuffer::SortsBefore;
    for (Key const & A : arrKeys)
    {
        EXPECT_FALSE(Less(A, A));
        for (Key const & B : arrKeys)
        {
            EXPECT_FALSE(Less(A, B) && Less(B, A));
            for (Key const & C : arrKeys)
            {
                if (Less(A, B) && Less(B, C))
                {
                    EXPECT_TRUE(Less(A, C));
                }
                // Two keys are equivalent when neither sorts before the other. This too must carry
                // over from A and B, and B and C, to A and C, or equal keys could end up apart
                // after the sort.
                bool const bAB = !Less(A, B) && !Less(B, A), bBC = !Less(B, C) && !Less(C, B);
                if (bAB && bBC)
                {
                    EXPECT_TRUE(!Less(A, C) && !Less(C, A)) << "incomparability is transitive";
                }
            }
        }
    }
    eCSpeedTreeRenderBuffer::SortInstanceKeys(arrKeys);
    EXPECT_TRUE(std::is_sorted(arrKeys.begin(), arrKeys.end(), Less));

    // Answers just the batch sizes, in order. A batch is a run of neighbouring keys and nothing is
    // moved here, so the order of the input decides how well it can be grouped.
    auto Sizes = [](std::vector<Key> const & a_arrKeys, TSU32 a_u32Copies, bool a_bIlluminated)
    {
        std::vector<eCSpeedTreeRenderBuffer::eSBatch> arrBatches;
        eCSpeedTreeRenderBuffer::PlanBatches(a_arrKeys, a_u32Copies, a_bIlluminated, arrBatches);
        std::vector<TSU32> arrSizes;
        for (auto const & Batch : arrBatches)
            arrSizes.push_back(Batch.m_u32Count);
        return arrSizes;
    };
    Key Plain;
    Plain.m_u32Count = 30;
    std::vector<Key> const arr120(120, Plain);
    // Nothing but the limit of 50 copies breaks the run of equal keys: 50 + 50 + 20 = 120.
    EXPECT_EQ(Sizes(arr120, 50, true), (std::vector<TSU32>{50, 50, 20}));
    std::vector<Key> arrAlone(6, Plain);
    arrAlone[2].m_bStandAlone = true;
    EXPECT_EQ(Sizes(arrAlone, 50, true), (std::vector<TSU32>{2, 1, 3})) << "alone, and the next starts anew";
    EXPECT_EQ(Sizes(arrAlone, 50, false), (std::vector<TSU32>{6})) << "the depth pass ignores lights";
    std::vector<Key> arrMixed(4, Plain);
    // The third key has another light list, and the fourth returns to the first list but has
    // another count. In the lit pass both break the run, giving 2, 1 and 1. In the depth pass only
    // the count does, giving 3 and 1.
    arrMixed[2].m_uLightList = 8;
    arrMixed[3].m_u32Count   = 12;
    EXPECT_EQ(Sizes(arrMixed, 50, true), (std::vector<TSU32>{2, 1, 1}));
    EXPECT_EQ(Sizes(arrMixed, 50, false), (std::vector<TSU32>{3, 1}));
}

// Type 0 becomes a sphere, type 1 a capsule and type 2 a box. Objects without a usable size or
// with an unknown type give null.
TEST(TreeCollision, KitObjectsBecomeSpheresCapsulesAndBoxesOrNothing)
{
    TreeKit::ResetGlobals();
    TreeKit::TreeModel Model;
    auto               Object = [](std::uint32_t a_u32Type, bCVector const & a_p, bCVector const & a_d)
    {
        TreeKit::CollisionObject O;
        O.m_u32Type = a_u32Type;
        for (int i = 0; i < 3; ++i)
        {
            O.m_afPosition[i]   = a_p[i];
            O.m_afDimensions[i] = a_d[i];
        }
        return O;
    };
    // In the file's metres; the kit computes at 100.
    Model.m_arrCollisionObjects = {
        Object(0, bCVector(0, 0, 0), bCVector(0, 5, 0)),       // no radius: nothing
        Object(0, bCVector(0, 1, 0), bCVector(0.1f, 0, 0.2f)), // sphere of 20
        Object(1, bCVector(0, 1, 0), bCVector(0.5f, 0.8f, 0)), // capsule shorter than its caps
        Object(2, bCVector(1, 0, 0), bCVector(2, 4, 6)),       // box
        Object(2, bCVector(1, 0, 0), bCVector(2, 0, 6)),       // flat box: nothing
        Object(7, bCVector(0, 0, 0), bCVector(1, 1, 1)),       // unknown type
    };
    std::vector<unsigned char> arrFile;
    TreeKit::SpeedTreeRT::WriteTree(Model, arrFile);
    eCWraper_SpeedTreeRT Wrapper;
    ASSERT_TRUE(Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())));
    // Objects that yield no shape are still counted, so the index matches the file's list and a
    // caller looping up to the count has to expect null.
    ASSERT_EQ(Wrapper.GetCollisionShapeCount(), 6);
    // Indices 0, 4 and 5 are the objects without size or of unknown type; 6 and -1 lie just
    // outside the list.
    for (TSI32 i : {0, 4, 5, 6, -1})
        EXPECT_EQ(Wrapper.CreateCollisionShape(i), nullptr) << i;

    eCCollisionShape * pSphere = Wrapper.CreateCollisionShape(1);
    ASSERT_NE(pSphere, nullptr);
    EXPECT_EQ(pSphere->GetShapeType().GetValue(), eECollisionShapeType_Sphere);
    // The radius comes from the 0.2 in the third dimension, times 100. The second dimension does
    // not count: the first object has 5 there and yields nothing.
    EXPECT_FLOAT_EQ(pSphere->GetSphere().GetRadius(), 20.0f);
    EXPECT_EQ(pSphere->GetGroup().GetValue(), eEShapeGroup_Camera_Obstacle);
    EXPECT_TRUE(pSphere->GetDisableResponse());
    // Each shape comes with a reference that the caller has to release.
    pSphere->ReleaseReference();

    eCCollisionShape * pCapsule = Wrapper.CreateCollisionShape(2);
    ASSERT_NE(pCapsule, nullptr);
    EXPECT_FLOAT_EQ(pCapsule->GetCapsule().GetRadius(), 50.0f);
    EXPECT_FLOAT_EQ(pCapsule->GetCapsule().GetHeight(), 0.0001f) << "80 - 2 x 50 is below the least height";
    // The object's position is the foot of the capsule, so the centre lies half the height above
    // it: 1 x 100 plus half of 0.0001.
    EXPECT_FLOAT_EQ(pCapsule->GetCapsule().GetCenter().GetY(), 100.0f + 0.00005f);
    EXPECT_EQ(pCapsule->GetGroup().GetValue(), eEShapeGroup_Tree_Trunk);
    EXPECT_EQ(pCapsule->GetMaterial().GetValue(), eEShapeMaterial_Wood);
    EXPECT_FALSE(pCapsule->GetDisableResponse());
    pCapsule->ReleaseReference();

    eCCollisionShape * pBox = Wrapper.CreateCollisionShape(3);
    ASSERT_NE(pBox, nullptr);
    // Half size (100, 200, 300) with y and z swapped, moved by twice the position (100, 0, 0).
    EXPECT_EQ(pBox->GetBox().GetCenter(), bCVector(200.0f, 0.0f, 0.0f));
    EXPECT_EQ(pBox->GetBox().GetExtent(), bCVector(100.0f, 300.0f, 200.0f));
    // The box is without response like the sphere. Of the three shapes made here, only the trunk's
    // capsule keeps it.
    EXPECT_TRUE(pBox->GetDisableResponse());
    pBox->ReleaseReference();
    TreeKit::ResetGlobals();
}

// The three branch triangles stand in the strip in the order 40, 10, 25, neither rising nor
// falling, so the nearest hit, the first hit and all hits give three different answers.
TEST(TreeCollision, RaysHitTheCurrentBranchLevelNearestOrFirstAndPassFrondsInTheGame)
{
    TreeKit::ResetGlobals();
    // Three branch triangles across the z axis at 0.4, 0.1 and 0.25 (40, 10 and 25 after the scale),
    // joined by degenerate triangles; one frond triangle nearer still, at 0.05.
    TreeKit::TreeModel Model;
    // Appends a triangle facing the z axis at the given height and brings the wind weights up to
    // one for each vertex, three floats of position each.
    auto               AddTriangle = [](TreeKit::BranchGeometry & a_Geo, float a_fZ)
    {
        a_Geo.m_arrPositions.insert(a_Geo.m_arrPositions.end(), {-1, -1, a_fZ, 1, -1, a_fZ, 0, 1, a_fZ});
        a_Geo.m_arrWindWeights.resize(a_Geo.m_arrPositions.size() / 3, 0.0f);
    };
    for (float fZ : {0.4f, 0.1f, 0.25f})
        AddTriangle(Model.m_Branches, fZ);
    // Indices 2 and 3, then 5 and 6, are repeated to link the triangles into one strip. Of its 11
    // index triples only 0 1 2, 3 4 5 and 6 7 8 have an area.
    Model.m_Branches.m_arrLevels = {{{0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8}}};
    AddTriangle(Model.m_Fronds, 0.05f);
    Model.m_Fronds.m_arrLevels = {{{0, 1, 2}}};
    std::vector<unsigned char> arrFile;
    TreeKit::SpeedTreeRT::WriteTree(Model, arrFile);
    eCWraper_SpeedTreeRT Wrapper;
    ASSERT_TRUE(Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())));

    // Fires one ray along the z axis and answers the hits in the order in which they were
    // recorded. The description is new for each shot, so a distance lowered by one shot does not
    // limit the next.
    auto Shoot = [&Wrapper](TSU32 a_u32Mode, TSF32 & a_fBest)
    {
        eSRayIntersectionDesc Desc;
        Desc.m_LocalRay         = bCUnitedRay(bCRay(bCVector(0.0f, 0.0f, -100.0f), bCVector(0.0f, 0.0f, 100.0f)));
        Desc.m_HitMode          = a_u32Mode;
        eCCollisionDesc *  pHit = nullptr;
        std::vector<float> arrDistances;
        bool const         bHit = Wrapper.IntersectsRay(Desc, &pHit);
        if (pHit)
        {
            auto * pTree = static_cast<eCSpeedTreeCollisionDesc *>(pHit);
            EXPECT_EQ(pTree->GetCollisionDescType(), eCCollisionDesc::eECollisionDescType_SpeedTree);
            // The ray starts at z = -100, so taking 100 off a distance leaves the z at which the
            // triangle was hit.
            for (TSU32 i = 0; i < pTree->GetIntersectionCount(); ++i)
                arrDistances.push_back(pTree->GetIntersectionDistance(static_cast<TSI32>(i)) - 100.0f);
            // The hit description is handed over with a reference, which is given back once the
            // distances have been copied.
            pHit->ReleaseReference();
        }
        EXPECT_EQ(bHit, !arrDistances.empty());
        // The maximum distance works both ways: it limits the search and, in nearest mode, comes
        // back as the distance of the best hit, 100 + 10 = 110.
        a_fBest = Desc.m_fMaxDistance;
        return arrDistances;
    };
    TSF32 fBest = 0.0f;
    auto  Near  = [](std::vector<float> const & a_arr, std::vector<float> const & a_arrExpected)
    {
        if (a_arr.size() != a_arrExpected.size())
            return false;
        for (std::size_t i = 0; i < a_arr.size(); ++i)
            if (std::fabs(a_arr[i] - a_arrExpected[i]) > 1e-3f)
                return false;
        return true;
    };
    EXPECT_TRUE(Near(Shoot(2, fBest), {10.0f})) << "nearest: one record";
    EXPECT_NEAR(fBest, 110.0f, 1e-3f) << "and the best distance lowered";
    EXPECT_TRUE(Near(Shoot(1, fBest), {40.0f})) << "first: the first hit in strip order";
    EXPECT_TRUE(Near(Shoot(0, fBest), {40.0f, 10.0f, 25.0f})) << "all hits; fronds not tested in the game";

    // At the farthest level nothing is hit.
    Wrapper.SetLoD(0.0f);
    // Level 0 selects no branch level, so there is no strip to test. The level stays set on the
    // wrapper, so this check comes last.
    EXPECT_TRUE(Shoot(0, fBest).empty());
    TreeKit::ResetGlobals();
}

// Unlike the ray test, the volume test includes fronds. It collects branch triangles before frond
// triangles, and the flag for the first hit ends it after one.
TEST(TreeCollision, VolumesMeetTheCurrentBranchAndFrondLevelsInLocalOrWorldSpace)
{
    TreeKit::ResetGlobals();
    // One branch triangle across the z axis at 0.1 and one frond triangle at
    // 0.4 (10 and 40 after the scale).
    TreeKit::TreeModel Model;
    auto               AddTriangle = [](TreeKit::BranchGeometry & a_Geo, float a_fZ)
    {
        a_Geo.m_arrPositions.insert(a_Geo.m_arrPositions.end(), {-1, -1, a_fZ, 1, -1, a_fZ, 0, 1, a_fZ});
        a_Geo.m_arrWindWeights.resize(a_Geo.m_arrPositions.size() / 3, 0.0f);
        a_Geo.m_arrLevels = {{{0, 1, 2}}};
    };
    AddTriangle(Model.m_Branches, 0.1f);
    AddTriangle(Model.m_Fronds, 0.4f);
    std::vector<unsigned char> arrFile;
    TreeKit::SpeedTreeRT::WriteTree(Model, arrFile);
    eCWraper_SpeedTreeRT Wrapper;
    ASSERT_TRUE(Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())));

    // The slab reaches 200 to each side while the triangles reach 100, so its z range alone
    // decides what it meets.
    auto Slab = [](TSF32 a_fLow, TSF32 a_fHigh)
    { return bTVolume<bCBox>(bCBox(bCVector(-200.0f, -200.0f, a_fLow), bCVector(200.0f, 200.0f, a_fHigh))); };
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fLow, m_fHigh;
        bool         m_bFirst;
        bool         m_bHit;
        TSI32        m_iTriangles;
        TSF32        m_fFirstZ;
    } const arrCases[] = {
        {"the branch level", 5.0f, 15.0f, false, true, 1, 10.0f},
        {"the frond level, in the game too", 35.0f, 45.0f, false, true, 1, 40.0f},
        {"nothing between them", 15.0f, 35.0f, false, false, 0, 0.0f},
        {"both, branches first", 0.0f, 50.0f, false, true, 2, 10.0f},
        {"both, ended at the first", 0.0f, 50.0f, true, true, 1, 10.0f},
    };
    for (SCase const & Case : arrCases)
    {
        bTVolume<bCBox>        Volume = Slab(Case.m_fLow, Case.m_fHigh);
        bTValArray<bCTriangle> arrTriangles;
        EXPECT_EQ(Wrapper.IntersectsVolume(Volume, &arrTriangles, Case.m_bFirst), Case.m_bHit) << Case.m_pcWhat;
        // A wrong count ends the test here, before the first element of a possibly empty array is
        // read.
        ASSERT_EQ(arrTriangles.GetCount(), Case.m_iTriangles) << Case.m_pcWhat;
        if (Case.m_iTriangles > 0)
        {
            EXPECT_NEAR(arrTriangles[0].GetVector(0).GetZ(), Case.m_fFirstZ, 1e-3f) << Case.m_pcWhat;
        }
        // Without an output array only the answer.
        EXPECT_EQ(Wrapper.IntersectsVolume(Volume, nullptr, Case.m_bFirst), Case.m_bHit) << Case.m_pcWhat;
    }

    // A world volume is brought into the tree's space: the tree stands at
    // z = 1000, so the slab around 1010 meets its branch and the one
    // around 10 nothing; the volume given stays where it was.
    bCMatrix matWorld;
    // The tree is moved by 1000 along z. A world slab from 1005 to 1015 becomes 5 to 15 in the
    // tree's space, which holds the branch triangle at 10.
    matWorld.SetToTranslation(bCVector(0.0f, 0.0f, 1000.0f));
    bTVolume<bCBox>        World = Slab(1005.0f, 1015.0f);
    bTValArray<bCTriangle> arrTriangles;
    EXPECT_TRUE(Wrapper.IntersectsVolume(World, matWorld, &arrTriangles, false));
    ASSERT_EQ(arrTriangles.GetCount(), 1);
    EXPECT_NEAR(arrTriangles[0].GetVector(0).GetZ(), 10.0f, 1e-3f) << "the triangles are the tree's own";
    // The volume is converted in a copy, so a caller can test one world volume against many trees.
    EXPECT_EQ(World.GetShape().GetMin().GetZ(), 1005.0f);
    bTVolume<bCBox> Local = Slab(5.0f, 15.0f);
    // Read as a world volume, the slab from 5 to 15 lies at -995 to -985 in the tree's space, far
    // from both triangles.
    EXPECT_FALSE(Wrapper.IntersectsVolume(Local, matWorld, nullptr, false));

    // At the farthest level nothing is met, and a wrapper without a tree
    // meets nothing.
    Wrapper.SetLoD(0.0f);
    // This slab met both triangles in the table above, so the miss comes from the level and not
    // from the position.
    bTVolume<bCBox> All = Slab(0.0f, 50.0f);
    EXPECT_FALSE(Wrapper.IntersectsVolume(All, nullptr, false));
    eCWraper_SpeedTreeRT Empty;
    EXPECT_FALSE(Empty.IntersectsVolume(All, nullptr, false));
    EXPECT_FALSE(Empty.IntersectsVolume(All, matWorld, nullptr, false));
    TreeKit::ResetGlobals();
}

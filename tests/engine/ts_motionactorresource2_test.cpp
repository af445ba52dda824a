// The motion-actor and motion resources: their data blocks (written,
// read back, and refused when a size breaks the bytes left), the look-at
// constraints of the ".xlac" ini file, the import of raw actors and
// motions with their side files, the events file of a motion, the bounds
// flags and the dependencies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/io/physical/ts_configfile.h"
#include "platform/physx/ts_nxu.h"

#include "ts_animationtesting.h"

namespace
{
    // The trace sink is a plain function and carries no context, so the running test's list is
    // reached through this pointer. While it is null, trace lines are dropped.
    std::vector<std::string> * g_pMotionActorLines = nullptr;
    void                       MotionActorCapture(bCString const & a_strLine)
    {
        if (g_pMotionActorLines)
            g_pMotionActorLines->push_back(a_strLine.GetText());
    }

    class MotionActorResource : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            // An ASSERT inside the base SetUp only leaves that function, so this one has to ask
            // whether it stopped before it goes on to use what the base prepares.
            if (SetUpStopped())
                return;
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            // SetTraceSink hands back the sink that was set before; TearDown needs it to restore
            // the state for other tests.
            m_pfnOldSink        = eCMotionActorResource2::SetTraceSink(&MotionActorCapture);
            g_pMotionActorLines = &m_arrLines;
        }
        void TearDown() override
        {
            // The sink is put back before the list pointer is cleared and before the base class
            // tears down, so no line reaches this test's list after that.
            eCMotionActorResource2::SetTraceSink(m_pfnOldSink);
            g_pMotionActorLines = nullptr;
            CAnimationTest::TearDown();
        }

        static std::string ActorFile(AnimKit::Actor const & a_Actor)
        {
            AnimKit::ByteArray arrBytes;
            AnimKit::WriteActor(a_Actor, arrBytes);
            // A std::string serves as the byte buffer here. It is built from the iterators, so
            // zero bytes inside the actor file are kept.
            return std::string(arrBytes.begin(), arrBytes.end());
        }
        // A block of the actor file with the collection and constraints.
        static std::string Block(std::string const & a_strActor, NXU::NxuPhysicsCollection const * a_pRagDolls,
                                 TSU32                                                   a_u32RagDolls,
                                 bTObjArray<eAnimShared::eSLookAtConstraintData> const & a_arrConstraints)
        {
            bCMemoryStream Out;
            eCMotionActorResource2::WriteDataBlock(a_strActor.data(), static_cast<TSU32>(a_strActor.size()),
                                                   a_pRagDolls, a_u32RagDolls, a_arrConstraints, Out);
            return g_AnimationStreamBytes(Out);
        }
        static bool Read(eCMotionActorResource2 & a_Resource, std::string const & a_strBlock)
        {
            return g_ReadAnimationBlock(a_Resource, a_strBlock, "test._xmac");
        }
        static NXU::NxuPhysicsCollection * TwoBodies()
        {
            NXU::NxuPhysicsCollection * pCollection = NXU::createCollection("ragdoll", nullptr);
            NXU::NxuActor               Body;
            Body.name    = "Bip01 Pelvis";
            Body.hasBody = true;
            Body.shapes.push_back(NXU::NxuShape());
            // push_back stores a copy, so the same Body can be renamed and added again without
            // changing the first entry. The caller owns the collection and has to release it.
            pCollection->actors.push_back(Body);
            Body.name = "Bip01 Spine";
            pCollection->actors.push_back(Body);
            return pCollection;
        }
        static eAnimShared::eSLookAtConstraintData Constraint(char const * a_pcName, TSF32 a_fSpeed)
        {
            eAnimShared::eSLookAtConstraintData Data;
            Data.m_strNodeName  = a_pcName;
            Data.m_fSpeed       = a_fSpeed;
            // The angles are sums of powers of two and exact as floats, so a test may compare the
            // vectors for equality after a round trip through a block.
            Data.m_vecMinAngles = bCVector(-0.5f, -0.25f, 0.0f);
            Data.m_vecMaxAngles = bCVector(0.5f, 0.25f, 0.125f);
            return Data;
        }

        std::vector<std::string>            m_arrLines;
        eCMotionActorResource2::eFTraceLine m_pfnOldSink = nullptr;
    };

    // Turns degrees into radians: 30 degrees become about 0.5236.
    TSF32 const g_fMotionActorDegree = 3.14159265358979f / 180.0f;
} // namespace

TEST_F(MotionActorResource, ABlockCarriesTheActorTheRagDollAndTheConstraints)
{
    NXU::NxuPhysicsCollection *                     pRagDolls = TwoBodies();
    bTObjArray<eAnimShared::eSLookAtConstraintData> arrConstraints;
    arrConstraints.Add(Constraint("Bip01 Head", 2.5f));
    arrConstraints.Add(Constraint("Bip01 Neck", 1.0f));
    std::string const strBlock = Block(ActorFile(*Chain(3)), pRagDolls, 2, arrConstraints);
    // The block holds its own bytes of the collection, so the source can go before the block is
    // read.
    NXU::releaseCollection(pRagDolls);

    eCMotionActorResource2 Resource;
    ASSERT_TRUE(Read(Resource, strBlock));
    ASSERT_NE(Resource.GetActor(), nullptr);
    EXPECT_EQ(Resource.GetActor()->GetNumNodes(), 3u);
    // The actor points back to its resource through the custom data. That link is how code holding
    // only the actor can find the resource.
    EXPECT_EQ(Resource.GetActor()->GetCustomData(), &Resource);
    EXPECT_EQ(Resource.GetNumOfRagDollActors(), 2u);
    ASSERT_NE(Resource.GetPhysicsCollection(), nullptr);
    ASSERT_EQ(Resource.GetPhysicsCollection()->actors.size(), 2u);
    EXPECT_EQ(Resource.GetPhysicsCollection()->actors[1].name, "Bip01 Spine");
    ASSERT_EQ(Resource.GetLookAtConstraints().GetCount(), 2);
    eAnimShared::eSLookAtConstraintData const & Head = Resource.GetLookAtConstraints()[0];
    EXPECT_STREQ(Head.m_strNodeName.GetText(), "Bip01 Head");
    EXPECT_FLOAT_EQ(Head.m_fSpeed, 2.5f);
    EXPECT_EQ(Head.m_vecMinAngles, bCVector(-0.5f, -0.25f, 0.0f));
    EXPECT_EQ(Head.m_vecMaxAngles, bCVector(0.5f, 0.25f, 0.125f));
    EXPECT_STREQ(Resource.GetLookAtConstraints()[1].m_strNodeName.GetText(), "Bip01 Neck");

    // Without a mesh: no hook, no mesh node, and the actor is a master actor all the same.
    EXPECT_EQ(Resource.GetMeshNodeIndex(), -1);
    EXPECT_EQ(Resource.GetAnimationRenderHook(), nullptr);
    // FindActorIndex answers a negative number for an unknown actor, so 0 or more means that the
    // load registered this one.
    EXPECT_GE(AnimKit::GetActorManager()->FindActorIndex(Resource.GetActor()), 0);
    ASSERT_FALSE(m_arrLines.empty());
    EXPECT_NE(m_arrLines.back().find("Registering master actor"), std::string::npos);
    EXPECT_NE(m_arrLines.back().find(": no mesh"), std::string::npos) << m_arrLines.back();

    // Several nodes: the root leaves the bounds, every child is in them.
    EXPECT_FALSE(Resource.GetActor()->GetNode(0).m_bIncludeInBounds);
    EXPECT_TRUE(Resource.GetActor()->GetNode(1).m_bIncludeInBounds);
    EXPECT_TRUE(Resource.GetActor()->GetNode(2).m_bIncludeInBounds);

    // Unloading has to clear all four parts of the block, not just the actor: a second load into
    // the same resource would otherwise meet the old rag-dolls and constraints.
    Resource.OnUnloadData();
    EXPECT_EQ(Resource.GetActor(), nullptr);
    EXPECT_EQ(Resource.GetPhysicsCollection(), nullptr);
    EXPECT_EQ(Resource.GetNumOfRagDollActors(), 0u);
    EXPECT_EQ(Resource.GetLookAtConstraints().GetCount(), 0);
}

TEST_F(MotionActorResource, ASingleNodeKeepsItsBoundsFlagAndABareBlockIsTheActorAndTwoZeros)
{
    for (bool bInclude : {false, true})
    {
        AnimKit::Actor * pActor                  = Chain(1);
        // Both values are tried, because a load that always set or always cleared the flag would
        // pass with one of them.
        pActor->AccessNode(0).m_bIncludeInBounds = bInclude;
        std::string const strActor               = ActorFile(*pActor);
        std::string const strBlock = Block(strActor, nullptr, 0, bTObjArray<eAnimShared::eSLookAtConstraintData>());
        // 4 bytes of actor size, the actor file, then two counts of 4 bytes. With no rag-dolls
        // there is no collection size field behind the first count.
        ASSERT_EQ(strBlock.size(), 4 + strActor.size() + 8);
        EXPECT_EQ(strBlock.substr(4, strActor.size()), strActor);
        EXPECT_EQ(strBlock.substr(4 + strActor.size()), std::string(8, '\0')) << "rag-doll and constraint counts";
        eCMotionActorResource2 Resource;
        ASSERT_TRUE(Read(Resource, strBlock));
        // The rule that takes the root out of the bounds applies to several nodes only. With a
        // single node nothing else would be left to give the actor bounds.
        EXPECT_EQ(Resource.GetActor()->GetNode(0).m_bIncludeInBounds, bInclude);
        EXPECT_EQ(Resource.GetPhysicsCollection(), nullptr);
    }
}

TEST_F(MotionActorResource, ABlockThatBreaksARuleFailsTheLoadAndKeepsNothing)
{
    std::string const                               strActor = ActorFile(*Chain(2));
    bTObjArray<eAnimShared::eSLookAtConstraintData> arrOne;
    arrOne.Add(Constraint("Bip01 Head", 1.0f));
    NXU::NxuPhysicsCollection * pRagDolls = TwoBodies();
    std::string const           strGood   = Block(strActor, pRagDolls, 2, arrOne);
    NXU::releaseCollection(pRagDolls);
    // The offsets follow the layout: actor size (4 bytes), actor file, rag-doll count (4),
    // collection size (4), collection, constraint count (4), constraints. Each is worked out from
    // the one before, so the cases hit their fields whatever the actor's length is.
    size_t const nRagDollCount = 4 + strActor.size();
    size_t const nCollection   = nRagDollCount + 4;
    TSU32        u32Collection = 0;
    // Copied with memcpy because the field follows a file of arbitrary length and need not be
    // aligned for a 32-bit read.
    std::memcpy(&u32Collection, &strGood[nCollection], 4);
    size_t const nConstraints = nCollection + 4 + u32Collection;
    // Takes the block by value and returns the changed copy, so strGood stays whole for the next
    // case and for the check at the end.
    auto         Put          = [](std::string a_str, size_t a_nAt, TSU32 a_u32)
    {
        std::memcpy(&a_str[a_nAt], &a_u32, 4);
        return a_str;
    };
    std::string strCorruptActor      = strGood;
    // Byte 4 is the first byte of the actor file, right behind its size field, so the sizes stay
    // right and only the content is broken.
    strCorruptActor[4]               = 'X';
    std::string strCorruptCollection = strGood;
    // XOR with a value other than zero changes the byte whatever it was, while assigning a fixed
    // value might leave it as it is.
    strCorruptCollection[nCollection + 4] ^= 0x5A;
    // The cases break the fields in the order they are read. An actor size equal to the whole
    // block is 4 too many, since the size field itself has already been consumed. The later cases
    // fail after a good actor, and some after a good collection, so the load has to drop parts
    // that it has already read.
    struct SCase
    {
        char const * pcName;
        std::string  strBlock;
    } const arrCases[] = {
        {"empty", ""},
        {"actor size past the end", Put(strGood, 0, static_cast<TSU32>(strGood.size()))},
        {"actor file corrupt", strCorruptActor},
        {"rag-doll count missing", strGood.substr(0, nRagDollCount)},
        {"collection size past the end", Put(strGood, nCollection, 0x7FFFFFF0u)},
        {"collection corrupt", strCorruptCollection},
        {"constraint count huge", Put(strGood, nConstraints, 0xFFFFFFFFu)},
        {"constraint cut short", strGood.substr(0, strGood.size() - 2)},
    };
    for (SCase const & Case : arrCases)
    {
        // A new resource per case, so that nothing from an earlier case can hide or cause a
        // failure.
        eCMotionActorResource2 Resource;
        EXPECT_FALSE(Read(Resource, Case.strBlock)) << Case.pcName;
        EXPECT_EQ(Resource.GetActor(), nullptr) << Case.pcName;
        EXPECT_EQ(Resource.GetPhysicsCollection(), nullptr) << Case.pcName;
        EXPECT_EQ(Resource.GetLookAtConstraints().GetCount(), 0) << Case.pcName;
    }
    eCMotionActorResource2 Resource;
    // Shows that the failures above come from the changes and not from a block that was bad from
    // the start.
    EXPECT_TRUE(Read(Resource, strGood)) << "the block the cases break";
}

TEST_F(MotionActorResource, LookAtConstraintsComeFromTheNamedSectionsInRadians)
{
    auto Parse = [](char const * a_pcText)
    {
        bCMemoryStream Text;
        Text.Write(a_pcText, static_cast<TSU32>(std::strlen(a_pcText)));
        // Writing leaves the stream at its end; without going back to the start the config file
        // would find no text.
        Text.SetPosition(0, bEStreamSeekMode_Begin);
        eCConfigFile File;
        File.ReadFile(static_cast<bCIStream &>(Text));
        bTObjArray<eAnimShared::eSLookAtConstraintData> arrConstraints;
        eCMotionActorResource2::ReadLookAtConstraints(File, arrConstraints);
        return arrConstraints;
    };
    // Keys before the first section header belong to the unnamed section, and that one makes no
    // constraint.
    EXPECT_EQ(Parse("; only the unnamed section\nInterpolationSpeed=3\n").GetCount(), 0);
    bTObjArray<eAnimShared::eSLookAtConstraintData> const arrConstraints =
        Parse("Lead=1\n[Bip01 Head]\nInterpolationSpeed=2.5\nMinConstraints=(-45,-30,-10)\n"
              "MaxConstraints=(45.0f,30,10)\n[Bip01 Neck]\n[Bip01 Spine]\nMinConstraints=broken\n"
              "[Bip01 Jaw]\nInterpolationSpeed=nan\nMinConstraints=(inf,0,0)\nMaxConstraints=(nan,1,1)\n");
    // One constraint for each named section, in the order of the text. "Lead=1" stands before the
    // first header and adds none, while "[Bip01 Neck]" counts although it has no keys.
    ASSERT_EQ(arrConstraints.GetCount(), 4);
    EXPECT_STREQ(arrConstraints[0].m_strNodeName.GetText(), "Bip01 Head");
    EXPECT_FLOAT_EQ(arrConstraints[0].m_fSpeed, 2.5f);
    EXPECT_FLOAT_EQ(arrConstraints[0].m_vecMinAngles.GetX(), -45.0f * g_fMotionActorDegree);
    EXPECT_FLOAT_EQ(arrConstraints[0].m_vecMinAngles.GetZ(), -10.0f * g_fMotionActorDegree);
    // MaxConstraints is written "(45.0f,30,10)". Getting 30 degrees for Y shows that the "f"
    // behind the first number does not spoil the numbers after it.
    EXPECT_FLOAT_EQ(arrConstraints[0].m_vecMaxAngles.GetY(), 30.0f * g_fMotionActorDegree);
    // A section without keys, or with a value that does not parse or is no finite number, takes the defaults.
    for (TSI32 i : {1, 2, 3})
    {
        EXPECT_FLOAT_EQ(arrConstraints[i].m_fSpeed, 1.0f) << i;
        EXPECT_FLOAT_EQ(arrConstraints[i].m_vecMinAngles.GetX(), -360.0f * g_fMotionActorDegree) << i;
        // One bad number discards the whole vector: "(inf,0,0)" has a usable Y of 0, yet the
        // default of -360 degrees is expected here.
        EXPECT_FLOAT_EQ(arrConstraints[i].m_vecMinAngles.GetY(), -360.0f * g_fMotionActorDegree) << i;
        EXPECT_FLOAT_EQ(arrConstraints[i].m_vecMinAngles.GetZ(), 0.0f) << i;
        EXPECT_FLOAT_EQ(arrConstraints[i].m_vecMaxAngles.GetX(), 360.0f * g_fMotionActorDegree) << i;
        // In the same way "(nan,1,1)" gives the default 0 for Z and not 1 degree.
        EXPECT_FLOAT_EQ(arrConstraints[i].m_vecMaxAngles.GetZ(), 0.0f) << i;
    }
}

TEST_F(MotionActorResource, ImportWritesTheRawActorItsConstraintsAndTheBindPoseBox)
{
    std::string const strActor = ActorFile(*Chain(3));
    WriteRaw("raw/Hero_Body.xac", strActor);
    // The side file is found by the raw actor's name with another extension, so the two have to
    // stay beside each other under one stem.
    WriteRaw("raw/Hero_Body.xlac", "[Bip01 Head]\nInterpolationSpeed=2\n");
    WriteRaw("raw/Broken.xac", "not an actor");

    eCResourceInputStream2 Raw;
    ASSERT_TRUE(Raw.Open(bCString("#K4:/data/raw/Hero_Body.xac")));
    eCMotionActorResource2  Resource;
    eCResourceOutputStream2 Out;
    // The import both fills the resource, whose boundary is checked next, and writes the block
    // into Out, which is read back further down.
    ASSERT_TRUE(Resource.OnImportData(Raw, Out));
    // The box of the raw actor's nodes (every node counts at import): 0 to 20 along X.
    EXPECT_EQ(Resource.GetBoundary().GetMin(), bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Resource.GetBoundary().GetMax(), bCVector(20.0f, 0.0f, 0.0f));
    ASSERT_FALSE(m_arrLines.empty());
    EXPECT_EQ(m_arrLines.back(),
              "eCMotionActorResource2::OnImportData -> Writing compiled motion actor (0 rag-dolls, 1 "
              "look-at-constraints): Hero_Body");
    std::string const strBlock = g_AnimationStreamBytes(Out);
    // The raw file begins behind the 4-byte size field and is copied as it is, not written anew
    // from the parsed actor.
    EXPECT_EQ(strBlock.substr(4, strActor.size()), strActor) << "the raw file unchanged";
    // This has to be checked before Loaded is read below, since a successful read registers a
    // master actor of its own.
    EXPECT_EQ(AnimKit::GetActorManager()->GetNumActors(), 0u) << "the import's master actor is gone";
    eCMotionActorResource2 Loaded;
    ASSERT_TRUE(Read(Loaded, strBlock));
    ASSERT_EQ(Loaded.GetLookAtConstraints().GetCount(), 1);
    // The 2 from the side file comes back out of the block, so the constraint was compiled in. The
    // reading resource is given the block alone.
    EXPECT_FLOAT_EQ(Loaded.GetLookAtConstraints()[0].m_fSpeed, 2.0f);
    EXPECT_EQ(Loaded.GetNumOfRagDollActors(), 0u) << "no rag-doll file";

    eCResourceInputStream2 Bad;
    ASSERT_TRUE(Bad.Open(bCString("#K4:/data/raw/Broken.xac")));
    eCResourceOutputStream2 BadOut;
    // The raw text is no actor, so the import fails before the first byte is written and the
    // output stays empty.
    EXPECT_FALSE(eCMotionActorResource2().OnImportData(Bad, BadOut));
    EXPECT_EQ(BadOut.GetSize(), 0) << "nothing written";
}

TEST_F(MotionActorResource, DependenciesAreTheMotionsNamedAfterTheSecondWordOfTheTitle)
{
    // The files are empty because only their names count for this test.
    for (char const * pcName : {"body_walk.xsm", "Body_Run.xsm", "bod.xsm", "head_nod.xsm"})
        WriteRaw((std::string("raw/") + pcName).c_str(), "");
    m_pApplication->m_strRaw = bCString("#K4:/data/raw/");
    // The files and the raw path are in place before this call; the names expected below come from
    // that directory.
    ASSERT_EQ(bEResult_Ok, m_Admin.PostInitialize());
    // "Hero_Body" has "Body" as its second word, which matches body_walk and Body_Run whatever
    // their case; bod.xsm is too short to match. A third word, as in "Hum_Body_Naked", changes
    // nothing, and "Loner" has no second word and so no motions. The names come back with the
    // compiled extension.
    struct SCase
    {
        char const *             pcTitle;
        std::vector<std::string> arrFiles;
    } const arrCases[] = {
        {"Hero_Body", {"body_walk._xmot", "Body_Run._xmot"}},
        {"Hum_Body_Naked", {"body_walk._xmot", "Body_Run._xmot"}},
        {"Orc_Head", {"head_nod._xmot"}},
        {"Loner", {}},
    };
    for (SCase const & Case : arrCases)
    {
        eCMotionActorResource2 Resource;
        // The title is set directly, with no actor loaded, so the dependencies have to follow from
        // the name alone.
        eCResource2TestAccess::SetName(Resource, Case.pcTitle);
        bTObjArray<bCString>              arrFiles;
        bTObjArray<bCString>              arrMore;
        bTObjArray<eCTemplateEntityProxy> arrTemplates;
        Resource.GetDependencies(arrFiles, arrMore, arrTemplates);
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < arrFiles.GetCount(); ++i)
            arrNames.push_back(arrFiles[i].GetText());
        // Both lists are sorted, because the order in which the motions are found is not part of
        // the rule.
        std::sort(arrNames.begin(), arrNames.end());
        std::vector<std::string> arrExpected = Case.arrFiles;
        std::sort(arrExpected.begin(), arrExpected.end());
        EXPECT_EQ(arrNames, arrExpected) << Case.pcTitle;
    }
}

// --- motions --------------------------------------------------------------------------------

namespace
{
    class MotionResource : public CAnimationTest
    {
    protected:
        // The block is the type, the file's size and the file, which puts the file at byte 8. The
        // type is not checked against the file here, so a test can pair them wrongly on purpose.
        static std::string MotionBlock(TSU32 a_u32Type, std::string const & a_strFile)
        {
            bCMemoryStream Out;
            eCMotionResource2::WriteDataBlock(a_u32Type, a_strFile.data(), static_cast<TSU32>(a_strFile.size()), Out);
            return g_AnimationStreamBytes(Out);
        }
        static bool Read(eCMotionResource2 & a_Resource, std::string const & a_strBlock)
        {
            return g_ReadAnimationBlock(a_Resource, a_strBlock, "test._xmot");
        }
        std::string SlideFile()
        {
            AnimKit::ByteArray arrBytes;
            AnimKit::WriteSkeletalMotion(*Slide("b1", 4.0f), arrBytes);
            return std::string(arrBytes.begin(), arrBytes.end());
        }
        // A morph motion with a single key, the counterpart to SlideFile. It serves as good data
        // for type 2 and as wrong data for type 1.
        static std::string BlinkFile()
        {
            AnimKit::ProgressiveMorphMotion Blink;
            Blink.AddTrack("BS_Blink").m_arrKeys.push_back(AnimKit::MorphKey{0.0f, 1.0f});
            EXPECT_TRUE(Blink.Finalize());
            AnimKit::ByteArray arrBytes;
            AnimKit::WriteMorphMotion(Blink, arrBytes);
            return std::string(arrBytes.begin(), arrBytes.end());
        }
        // Turns the effects into pairs that can be compared with a plain list in one step. The
        // 16-bit frame is widened to int, so 65535 stays 65535.
        static std::vector<std::pair<int, std::string>> Effects(bTObjArray<eCMotionResource2::SEffect> const & a_arr)
        {
            std::vector<std::pair<int, std::string>> arrOut;
            for (TSI32 i = 0; i < a_arr.GetCount(); ++i)
                arrOut.emplace_back(a_arr[i].m_u16Frame, a_arr[i].m_strName.GetText());
            return arrOut;
        }
    };
} // namespace

TEST_F(MotionResource, TheEventsFileIsScaledToTwentyFiveFramesAndReadToTheEndOfItsText)
{
    using Effects_t = std::vector<std::pair<int, std::string>>;
    // The text holds the version, for version 2 the frame rate, then the count and lines of frame
    // and quoted name. A frame becomes frame * 25 / rate, cut to a whole number: 10 at rate 50
    // gives 5, and 7 at rate 30 gives 5.83 and so 5. Frame 3000 at rate 1 would be 75000 and is
    // held at 65535. A rate of 0 counts as 25, which also avoids the division by zero.
    struct SCase
    {
        char const * pcName;
        char const * pcText;
        Effects_t    arrEffects;
    } const arrCases[] = {
        {"version 1", "1\n2\n10 \"Step\"\n50 \"Splash\"\n", {{10, "Step"}, {50, "Splash"}}},
        {"version 2 at 50", "2\n50\n2\n10 \"Step\"\n50 \"Splash\"\n", {{5, "Step"}, {25, "Splash"}}},
        {"rate 30 truncates", "2\n30\n1\n7 \"Step\"\n", {{5, "Step"}}},
        {"rate 0 is 25", "2\n0\n1\n40 \"Step\"\n", {{40, "Step"}}},
        {"fewer events than the count", "1\n5\n10 \"Step\"\n", {{10, "Step"}}},
        {"no closing quote", "1\n2\n10 \"Step\"\n20 \"Open\n", {{10, "Step"}}},
        {"frames kept within u16", "2\n1\n1\n3000 \"Far\"\n", {{65535, "Far"}}},
        {"numbers in a name", "1\n2\n3 \"Hit2\"\n4 \"Hit 3\"\n", {{3, "Hit2"}, {4, "Hit 3"}}},
        {"no numbers", "events", {}},
    };
    for (SCase const & Case : arrCases)
    {
        bTObjArray<eCMotionResource2::SEffect> arrEffects;
        // The count in the text is only an upper limit. With a count of 5 and one event the parser
        // stops at the end of the text, and an event whose closing quote is missing is dropped
        // while those before it stay.
        eCMotionResource2::ParseEvents(bCString(Case.pcText), arrEffects);
        EXPECT_EQ(Effects(arrEffects), Case.arrEffects) << Case.pcName;
    }
}

TEST_F(MotionResource, ALoadedMotionCarriesItsEffectsAsKitEvents)
{
    eCMotionResource2                      Resource;
    bTObjArray<eCMotionResource2::SEffect> arrEffects;
    eCMotionResource2::SEffect             Splash;
    Splash.m_u16Frame = 50;
    Splash.m_strName  = "Splash";
    arrEffects.Add(Splash);
    // The effects are set before the block is read, because the load is what turns them into
    // events of the motion.
    Resource.SetEffects(arrEffects);
    ASSERT_TRUE(Read(Resource, MotionBlock(1, SlideFile())));
    ASSERT_NE(Resource.GetSkeletalMotion(), nullptr);
    EXPECT_EQ(Resource.GetEMFX3Motion()->GetCustomData(), &Resource);
    ASSERT_EQ(Resource.GetEMFX3Motion()->GetEvents().size(), 1u);
    AnimKit::MotionEvent const & Event = Resource.GetEMFX3Motion()->GetEvents()[0];
    // Frame 50 at 25 frames a second is 2.0 seconds.
    EXPECT_FLOAT_EQ(Event.m_fStartTime, 2.0f);
    EXPECT_EQ(Event.m_u32Type, 0u);
    EXPECT_EQ(Event.m_strParameters, "Splash");

    eCMotionResource2 Morph;
    ASSERT_TRUE(Read(Morph, MotionBlock(2, BlinkFile())));
    EXPECT_NE(Morph.GetEMFX3Motion(), nullptr);
    // A morph motion is available through the general accessor only; the skeletal one answers
    // null, so callers have to check it.
    EXPECT_EQ(Morph.GetSkeletalMotion(), nullptr);

    std::string const strGood = MotionBlock(1, SlideFile());
    std::string       strLong = strGood;
    // Byte 4 is the low byte of the size field, behind the 4-byte type. Setting it to 0xFF makes
    // the size larger than the file, provided the true low byte is smaller than 0xFF.
    strLong[4]                = static_cast<char>(0xFF);
    // Types 0 and 3 lie just outside the two that load. The morph file under type 1 has a right
    // size and fails on its content, and the last case lacks one byte of what the size claims.
    struct SCase
    {
        char const * pcName;
        std::string  strBlock;
    } const arrCases[] = {
        {"empty", ""},
        {"type 3", MotionBlock(3, SlideFile())},
        {"type 0", MotionBlock(0, SlideFile())},
        {"skeletal type over a morph file", MotionBlock(1, BlinkFile())},
        {"size past the end", strLong},
        {"cut short", strGood.substr(0, strGood.size() - 1)},
    };
    for (SCase const & Case : arrCases)
    {
        eCMotionResource2 Bad;
        EXPECT_FALSE(Read(Bad, Case.strBlock)) << Case.pcName;
        EXPECT_EQ(Bad.GetEMFX3Motion(), nullptr) << Case.pcName;
    }
}

TEST_F(MotionResource, ImportReadsTheMotionByItsExtensionAndTheEventsBesideIt)
{
    std::string const strSlide = SlideFile();
    WriteRaw("raw/walk.xsm", strSlide);
    // The events file carries the motion's stem. Its event at frame 100 with rate 50 becomes frame
    // 50.
    WriteRaw("raw/walk.xsmttf", "2\n50\n1\n100 \"Step\"\n");
    WriteRaw("raw/blink.xpm", BlinkFile());
    // Morph data under the skeletal extension: the extension decides how the file is read, so this
    // import has to fail.
    WriteRaw("raw/blink.xsm", BlinkFile());
    struct SCase
    {
        char const *                             pcPath;
        bool                                     bImports;
        TSU32                                    u32Type;
        std::vector<std::pair<int, std::string>> arrEffects;
    } const arrCases[] = {
        {"#K4:/data/raw/walk.xsm", true, 1, {{50, "Step"}}},
        {"#K4:/data/raw/blink.xpm", true, 2, {}},
        {"#K4:/data/raw/blink.xsm", false, 0, {}}, // any extension but ".xpm" is read as skeletal
    };
    for (SCase const & Case : arrCases)
    {
        eCResourceInputStream2 Raw;
        ASSERT_TRUE(Raw.Open(bCString(Case.pcPath))) << Case.pcPath;
        eCMotionResource2       Resource;
        eCResourceOutputStream2 Out;
        // An ASSERT, because a wrong result here would make the checks of the effects and the
        // block below meaningless.
        ASSERT_EQ(Resource.OnImportData(Raw, Out), Case.bImports) << Case.pcPath;
        if (!Case.bImports)
        {
            EXPECT_EQ(Out.GetSize(), 0) << Case.pcPath;
            continue;
        }
        EXPECT_EQ(Effects(Resource.GetEffects()), Case.arrEffects) << Case.pcPath;
        std::string const strBlock = g_AnimationStreamBytes(Out);
        ASSERT_GE(strBlock.size(), 8u);
        TSU32 au32[2] = {};
        // The first 8 bytes are the type and the size. Copying them into an array avoids a read
        // through a cast pointer.
        std::memcpy(au32, strBlock.data(), 8);
        EXPECT_EQ(au32[0], Case.u32Type) << Case.pcPath;
        // The size counts the file alone and not the 8 bytes of the header.
        EXPECT_EQ(au32[1], strBlock.size() - 8) << Case.pcPath;
        if (Case.u32Type == 1)
        {
            EXPECT_EQ(strBlock.substr(8), strSlide);
        }
    }
}

TEST_F(MotionResource, PrefetchAndDependenciesAskTheEffectSystemForEveryEffect)
{
    eCMotionResource2                      Resource;
    bTObjArray<eCMotionResource2::SEffect> arrEffects;
    for (char const * pcName : {"Step", "Splash"})
    {
        eCMotionResource2::SEffect Effect;
        Effect.m_strName = pcName;
        arrEffects.Add(Effect);
    }
    Resource.SetEffects(arrEffects);
    bTObjArray<bCString>              arrFiles;
    bTObjArray<bCString>              arrMore;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // Without the game's effect module nothing is asked.
    Resource.OnPrefetchData(0);
    // Runs without the module first, on the same arrays that are used again below. They must stay
    // empty, or the later count of 2 would not hold.
    Resource.GetDependencies(arrFiles, arrMore, arrTemplates);
    EXPECT_EQ(arrFiles.GetCount(), 0);

    gCEffectModule Module;
    ASSERT_TRUE(eCModuleAdmin::GetInstance().RegisterModule(Module, 50, bCGuid()));
    // The module is registered with the process-wide registry, so the resource can reach it
    // without being handed a pointer.
    Resource.OnPrefetchData(7);
    Resource.GetDependencies(arrFiles, arrMore, arrTemplates);
    // Each effect is asked for once and in the order of the list. The call made before the module
    // was registered has left no trace here.
    EXPECT_EQ(Module.m_arrPrefetched, (std::vector<std::string>{"Step", "Splash"}));
    ASSERT_EQ(arrFiles.GetCount(), 2);
    // The file names come from the module's answers, one for each effect, and are appended in the
    // same order.
    EXPECT_STREQ(arrFiles[0].GetText(), "Step.fx");
    EXPECT_STREQ(arrFiles[1].GetText(), "Splash.fx");
    eCModuleAdmin::GetInstance().UnregisterModule(Module);
}

// --- the materials of an actor ---------------------------------------------------------------

namespace
{
    class ActorMaterial : public MotionActorResource
    {
    protected:
        // One node with a mesh-less level and the materials.
        eCMotionActorResource2 * Loaded(char const * a_pcName, std::vector<AnimKit::Material> const & a_arrMaterials,
                                        bool a_bMorph = false)
        {
            // Builds the actor, writes it out and gets it back by name from the resource system,
            // so the tests work on an actor that went through a real load and not on the one made
            // here.
            AnimKit::Actor * pActor = Chain(1);
            for (AnimKit::Material const & Material : a_arrMaterials)
                pActor->AccessMaterials().push_back(Material);
            if (a_bMorph)
            {
                AnimKit::MorphTarget Blink;
                Blink.m_strName = "BS_Blink";
                pActor->AccessMorphTargets().push_back(Blink);
            }
            EXPECT_TRUE(pActor->Finalize());
            WriteActor(a_pcName, *pActor);
            eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString(a_pcName));
            EXPECT_NE(pResource, nullptr);
            // ASSERT macros return without a value and cannot be used in a function that returns a
            // pointer. The failure is therefore only recorded, and this check keeps a null pointer
            // from being used.
            if (pResource)
            {
                // Direct mode loads within the call, so the state is final on return and the
                // caller can use the materials at once.
                EXPECT_EQ(pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            }
            return pResource;
        }
        static AnimKit::Material Standard(char const * a_pcName, std::vector<AnimKit::MaterialLayer> a_arrLayers,
                                          float a_fShine = 5.0f)
        {
            AnimKit::Material Material;
            // Type 1 marks a standard material, the only kind that EnsureMaterial turns into an
            // engine material. A test that wants a refusal sets another type.
            Material.m_u32Type  = 1;
            Material.m_strName  = a_pcName;
            Material.m_Specular = AnimKit::Vec3(0.25f, 0.5f, 0.75f);
            Material.m_fShine   = a_fShine;
            Material.m_arrLayers.assign(a_arrLayers.begin(), a_arrLayers.end());
            return Material;
        }
        template <typename T> static T * Input(eCShaderDefault & a_Shader, eCShaderDefault::EInput a_enuInput)
        {
            eCShaderEllementBase * pElement = a_Shader.AccessInput(a_enuInput)->GetShaderEllement();
            // The cast is made only after the kind has been checked. An empty input and an element
            // of another kind both give null, so a test asserts on the result before it uses it.
            return pElement && pElement->IsKindOf(&T::GetThisType()) ? static_cast<T *>(pElement) : nullptr;
        }
        static TSU32 Component(eCShaderDefault & a_Shader, eCShaderDefault::EInput a_enuInput)
        {
            return a_Shader.AccessInput(a_enuInput)->GetColorComponent();
        }
    };
} // namespace

TEST_F(ActorMaterial, OnlyAStandardMaterialOfAKnownNumberAndLevelBecomesAnEngineMaterial)
{
    AnimKit::Material Other;
    Other.m_u32Type                 = 3;
    Other.m_strName                 = "Glass";
    // The order fixes the indices: 0 is the material of type 3 and 1 is the standard one. The
    // actor has a single level, so level 1 is already out of range.
    eCMotionActorResource2 * pActor = Loaded("mixed", {Other, Standard("Skin", {})});
    ASSERT_NE(pActor, nullptr);
    EXPECT_EQ(pActor->EnsureMaterial(0, 0), nullptr) << "not a standard material";
    EXPECT_EQ(pActor->EnsureMaterial(2, 0), nullptr) << "no such material";
    EXPECT_EQ(pActor->EnsureMaterial(1, 1), nullptr) << "no such level";
    EXPECT_NE(pActor->EnsureMaterial(1, 0), nullptr);
    // With no actor loaded there is no material list to look into, and the answer is null as well.
    EXPECT_EQ(eCMotionActorResource2().EnsureMaterial(0, 0), nullptr) << "nothing loaded";
}

TEST_F(ActorMaterial, AMissingMaterialIsMadeFromTheLayersAndKeptInMemoryInAGame)
{
    using Layer                     = AnimKit::MaterialLayer;
    // Layer type 2 ends up in the diffuse input, 4 in opacity and 5 in normal. The three materials
    // differ in shine (7, 3 and 20) to reach the middle and both limits of the specular power.
    eCMotionActorResource2 * pActor = Loaded(
        "hero", {Standard("Skin", {Layer{2, "skin_d.tga"}, Layer{4, "skin_a.tga"}, Layer{5, "skin_n.tga"}}, 7.0f),
                 Standard("Hair", {Layer{2, "hair.tga"}, Layer{4, "hair.tga"}}, 3.0f), Standard("Eyes", {}, 20.0f)});
    ASSERT_NE(pActor, nullptr);
    eCMaterialResource2 * pSkin = pActor->EnsureMaterial(0, 0);
    ASSERT_NE(pSkin, nullptr);
    EXPECT_TRUE(pSkin->IsStatic()) << "a game run writes no file";
    // The second call has to find the material made by the first. Making another would leave two
    // materials under one name.
    EXPECT_EQ(pActor->EnsureMaterial(0, 0), pSkin) << "made once";
    ASSERT_NE(pSkin->GetShader(), nullptr);
    ASSERT_TRUE(pSkin->GetShader()->IsKindOf(&eCShaderDefault::GetThisType()));
    // The cast relies on the kind check just above, which ends the test if the shader is of
    // another class.
    auto & Shader = *static_cast<eCShaderDefault *>(pSkin->GetShader());
    EXPECT_EQ(Shader.GetTransformationType(), eEShaderMaterialTransformation_Skinned);
    EXPECT_EQ(Shader.GetBlendMode(), eEShaderMaterialBlendMode_Normal);
    auto * pDiffuse = Input<eCColorSrcSampler>(Shader, eCShaderDefault::EInput_Diffuse);
    ASSERT_NE(pDiffuse, nullptr);
    EXPECT_STREQ(pDiffuse->GetImageFilePath().GetText(), "skin_d.tga");
    EXPECT_EQ(pDiffuse->GetTexCoordSrc().GetVertexTexCoord(), 0);
    auto * pOpacity = Input<eCColorSrcSampler>(Shader, eCShaderDefault::EInput_Opacity);
    ASSERT_NE(pOpacity, nullptr);
    EXPECT_STREQ(pOpacity->GetImageFilePath().GetText(), "skin_a.tga");
    EXPECT_EQ(Component(Shader, eCShaderDefault::EInput_Opacity), 5u);
    auto * pNormal = Input<eCColorSrcSampler>(Shader, eCShaderDefault::EInput_Normal);
    ASSERT_NE(pNormal, nullptr);
    EXPECT_STREQ(pNormal->GetImageFilePath().GetText(), "skin_n.tga");
    auto * pPower = Input<eCColorSrcConstant>(Shader, eCShaderDefault::EInput_SpecularPower);
    ASSERT_NE(pPower, nullptr);
    EXPECT_EQ(Component(Shader, eCShaderDefault::EInput_SpecularPower), 5u);
    // The power is a tenth of the shine, held between 0.5 and 1.0: 7 gives 0.7, 3 would give 0.3
    // and is raised to 0.5, and 20 would give 2.0 and is lowered to 1.0.
    EXPECT_FLOAT_EQ(pPower->GetAlpha(), 0.7f) << "shine 7";
    EXPECT_FLOAT_EQ(pPower->GetColor().GetGreen(), 0.5f);
    // One constant feeds both inputs: its colour is the specular colour and its alpha the power. A
    // change to it therefore affects both.
    EXPECT_EQ(Input<eCColorSrcConstant>(Shader, eCShaderDefault::EInput_Specular), pPower);

    // An opacity map naming the colour map's file blends by its alpha, with no sampler of its own.
    eCMaterialResource2 * pHair = pActor->EnsureMaterial(1, 0);
    ASSERT_NE(pHair, nullptr);
    auto & Hair = *static_cast<eCShaderDefault *>(pHair->GetShader());
    EXPECT_EQ(Hair.GetBlendMode(), eEShaderMaterialBlendMode_AlphaBlend);
    EXPECT_EQ(Hair.AccessInput(eCShaderDefault::EInput_Opacity)->GetShaderEllement(), nullptr);
    EXPECT_FLOAT_EQ(Input<eCColorSrcConstant>(Hair, eCShaderDefault::EInput_SpecularPower)->GetAlpha(), 0.5f)
        << "shine 3";
    eCMaterialResource2 * pEyes = pActor->EnsureMaterial(2, 0);
    ASSERT_NE(pEyes, nullptr);
    auto & Eyes = *static_cast<eCShaderDefault *>(pEyes->GetShader());
    EXPECT_FLOAT_EQ(Input<eCColorSrcConstant>(Eyes, eCShaderDefault::EInput_SpecularPower)->GetAlpha(), 1.0f)
        << "shine 20";
    // Without a colour layer the diffuse input stays empty; no default texture is put in.
    EXPECT_EQ(Eyes.AccessInput(eCShaderDefault::EInput_Diffuse)->GetShaderEllement(), nullptr);

    // A compiled material of the name wins; an actor with morph targets makes morphed skinning.
    eCMotionActorResource2 * pMorph = Loaded("blinker", {Standard("Face", {})}, true);
    ASSERT_NE(pMorph, nullptr);
    eCMaterialResource2 * pFace = pMorph->EnsureMaterial(0, 0);
    ASSERT_NE(pFace, nullptr);
    EXPECT_EQ(static_cast<eCShaderDefault *>(pFace->GetShader())->GetTransformationType(),
              eEShaderMaterialTransformation_Skinned_Morphed);

    eCResourceCache2 * pMaterials = m_Resources.GetCache(eEResourceType_Material);
    ASSERT_NE(pMaterials, nullptr);
    // Skin, Hair, Eyes and Face: one static entry for each material made in memory.
    EXPECT_EQ(pMaterials->GetStaticCount(), 4);
    // The static materials belong to the data of the actor that made them, so both actors have to
    // be unloaded to reach 0. The test uses none of the material pointers after this.
    pActor->OnUnloadData();
    pMorph->OnUnloadData();
    EXPECT_EQ(pMaterials->GetStaticCount(), 0) << "the made materials go with the data";
}

// A second colour map multiplies the colour map on the second coordinate
// set; a specular map multiplies the specular constant. Each product is one
// combiner, and the effect's inputs carry it as a product of the two.
TEST_F(ActorMaterial, ASecondColourAndASpecularMapAreMultipliedIn)
{
    using Layer = AnimKit::MaterialLayer;
    // What feeds an input, written out: "file@set" for a sampler, "power"
    // for the specular-power constant, "(a x b)" for a multiplying combiner.
    struct SDescribe
    {
        eCShaderEllementBase * m_pPower;
        // Calls itself for both sides of a combiner, so a nested input becomes one line such as
        // "(c.tga@0 x d.tga@1)". The specular-power constant is recognised by its address; any
        // other constant would be described as "other" and fail the comparison.
        std::string            operator()(eCShaderEllementBase * a_pElement) const
        {
            if (!a_pElement)
                return "none";
            if (a_pElement == m_pPower)
                return "power";
            if (a_pElement->IsKindOf(&eCColorSrcSampler::GetThisType()))
            {
                auto * pSampler = static_cast<eCColorSrcSampler *>(a_pElement);
                return std::string(pSampler->GetImageFilePath().GetText()) + "@" +
                       std::to_string(pSampler->GetTexCoordSrc().GetVertexTexCoord());
            }
            if (a_pElement->IsKindOf(&eCColorSrcCombiner::GetThisType()))
            {
                auto *            pCombiner = static_cast<eCColorSrcCombiner *>(a_pElement);
                // Any other combiner type gives " ? ", so a wrong operation shows up in the text
                // instead of passing as a product.
                std::string const strOp =
                    static_cast<TSI32>(pCombiner->GetCombinerType()) == eEColorSrcCombinerType_Multiply ? " x " : " ? ";
                return "(" + (*this)(pCombiner->GetColorSrc1().GetShaderEllement()) + strOp +
                       (*this)(pCombiner->GetColorSrc2().GetShaderEllement()) + ")";
            }
            return "other";
        }
    };
    struct SCase
    {
        char const *       m_pcName;
        std::vector<Layer> m_arrLayers;
        char const *       m_pcDiffuse;
        char const *       m_pcSpecular;
        TSI32              m_iElements;
    };
    // The last number counts the elements of the shader. "Both" has three samplers, two combiners
    // and the power constant, which makes 6. "late.tga" adds nothing, since the first specular map
    // is kept. "SecondAlone" has only the constant, so no sampler is made for a map that goes
    // unused. In "Second" the layers are listed in reverse, yet the colour map is still the left
    // factor.
    SCase const aCases[] = {
        {"ColourOnly", {Layer{2, "c.tga"}}, "c.tga@0", "power", 2},
        {"Second", {Layer{6, "d.tga"}, Layer{2, "c.tga"}}, "(c.tga@0 x d.tga@1)", "power", 4},
        {"Specular", {Layer{2, "c.tga"}, Layer{7, "s.tga"}}, "c.tga@0", "(s.tga@0 x power)", 4},
        {"Both",
         {Layer{7, "s.tga"}, Layer{2, "c.tga"}, Layer{6, "d.tga"}, Layer{7, "late.tga"}},
         "(c.tga@0 x d.tga@1)",
         "(s.tga@0 x power)",
         6},
        // A second colour map needs a colour map to multiply.
        {"SecondAlone", {Layer{6, "d.tga"}}, "none", "power", 1},
    };
    std::vector<AnimKit::Material> arrMaterials;
    // All cases become materials of one actor, in table order, so the index of a case is also its
    // material number below.
    for (SCase const & Case : aCases)
        arrMaterials.push_back(Standard(Case.m_pcName, Case.m_arrLayers, 6.0f));
    eCMotionActorResource2 * pActor = Loaded("layers", arrMaterials);
    ASSERT_NE(pActor, nullptr);
    for (TSU32 i = 0; i < sizeof(aCases) / sizeof(aCases[0]); ++i)
    {
        SCase const &         Case      = aCases[i];
        eCMaterialResource2 * pMaterial = pActor->EnsureMaterial(i, 0);
        ASSERT_NE(pMaterial, nullptr) << Case.m_pcName;
        ASSERT_NE(pMaterial->GetShader(), nullptr) << Case.m_pcName;
        auto & Shader = *static_cast<eCShaderDefault *>(pMaterial->GetShader());
        auto * pPower = Input<eCColorSrcConstant>(Shader, eCShaderDefault::EInput_SpecularPower);
        ASSERT_NE(pPower, nullptr) << Case.m_pcName;
        // Shine 6 gives 0.6. Multiplying in a specular map must leave the power itself unchanged.
        EXPECT_FLOAT_EQ(pPower->GetAlpha(), 0.6f);
        SDescribe const Describe{pPower};
        EXPECT_EQ(Describe(Shader.AccessInput(eCShaderDefault::EInput_Diffuse)->GetShaderEllement()), Case.m_pcDiffuse)
            << Case.m_pcName;
        EXPECT_EQ(Describe(Shader.AccessInput(eCShaderDefault::EInput_Specular)->GetShaderEllement()),
                  Case.m_pcSpecular)
            << Case.m_pcName;
        // An element that feeds an input but is missing from the shader's own list would describe
        // correctly above, so the count is checked separately.
        EXPECT_EQ(Shader.GetShaderEllementCount(), Case.m_iElements)
            << Case.m_pcName << ": every sampler and combiner belongs to the shader";
        // Whether a product is expected is read from the description, so the table needs no
        // further columns for the shader texts.
        bool const bSecond   = std::string(Case.m_pcDiffuse).find(" x ") != std::string::npos;
        bool const bSpecular = std::string(Case.m_pcSpecular).find(" x ") != std::string::npos;

        // The texts the effect file is compiled with.
        Shader.UpdateShaderConstants();
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        TSI32                                   iCounter = 0;
        EXPECT_TRUE(Shader.GetDeclarations(arrDeclarations, iCounter, true)) << Case.m_pcName;
        std::string strDiffuse;
        std::string strSpecular;
        for (TSI32 d = 0; d < arrDeclarations.GetCount(); ++d)
        {
            std::string const strName = arrDeclarations[d].m_strName.GetText();
            if (strName == "XFX_PS_DIFFUSE")
                strDiffuse = arrDeclarations[d].m_strValue.GetText();
            else if (strName == "XFX_PS_SPECULAR")
                strSpecular = arrDeclarations[d].m_strValue.GetText();
        }
        // Compared in both directions: a product must show up in the text, and a case without one
        // must not contain it.
        EXPECT_EQ(strDiffuse.find(") * (") != std::string::npos, bSecond) << Case.m_pcName << ": " << strDiffuse;
        EXPECT_EQ(strSpecular.find(") * (") != std::string::npos, bSpecular) << Case.m_pcName << ": " << strSpecular;
        // The specular input is fed in each case, at least by the power constant, so its text must
        // exist. The diffuse input is empty in "SecondAlone", so no such demand is made of its
        // text.
        EXPECT_FALSE(strSpecular.empty()) << Case.m_pcName;
    }
}

TEST_F(ActorMaterial, TheEditorWritesWhatItMadeUnderTheMaterialPath)
{
    // Editor mode and the material path have to be set before EnsureMaterial runs, because they
    // decide whether the material goes to a file or stays in memory.
    m_pApplication->m_bEditor      = TSTrue;
    m_pApplication->m_strMaterials = bCString("#K4:/data/materials/");
    // The test does not read this file; it puts something under the material path before the
    // editor writes there.
    WriteRaw("materials/keep.txt", "");
    eCMotionActorResource2 * pActor = Loaded("hero", {Standard("Skin", {AnimKit::MaterialLayer{2, "skin_d.tga"}})});
    ASSERT_NE(pActor, nullptr);
    eCMaterialResource2 * pSkin = pActor->EnsureMaterial(0, 0);
    ASSERT_NE(pSkin, nullptr);
    EXPECT_FALSE(pSkin->IsStatic());
    // The material handed out is the same object that a lookup by file name finds, so later users
    // share it and do not load a second one.
    EXPECT_EQ(pSkin, eCResource2::GetMaterial(bCString("Skin._xmat")));
    // ReadFile answers "<missing>" for a file that is not there, so any other text means that the
    // material was written.
    EXPECT_NE(ReadFile("materials/Skin._xmat"), "<missing>");
    // A material that is not static goes through the normal load. This shows that the file just
    // written can be read back and yields a shader.
    ASSERT_EQ(pSkin->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
    ASSERT_NE(pSkin->GetShader(), nullptr);
    // Nothing was kept as an in-memory material, unlike in a game run, where each made material
    // adds one to this count.
    EXPECT_EQ(m_Resources.GetCache(eEResourceType_Material)->GetStaticCount(), 0);
}

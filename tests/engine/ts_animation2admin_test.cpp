// The animation module: the kit's start and stop, the frame, the statistics
// page, the options, the actor factory and the motion cache with its
// variations.
#include "engine/components/animation2/ts_animation2admin.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/components/animation2/ts_actorupdatecallback.h"
#include "engine/components/animation2/ts_animationoptions.h"
#include "engine/core/ts_statistic.h"
#include "engine/core/ts_timer.h"
#include "platform/emfx/ts_emfxcontrol.h"
#include "ts_animationtesting.h"

namespace
{
    // Fixture shared by the tests below. For a raw scan the order is Files first, then ScanRaw,
    // because the cache is filled during PostInitialize from what the folder holds at that moment.
    // ScanRaw leaves out Initialize: the tests that only look names up need no running kit, while
    // those that load motions or create instances call Initialize themselves.
    class Animation2Admin : public CAnimationTest
    {
    protected:
        // Empty files under #K4:/data/<folder>/, each a motion of the cache to be.
        void Files(char const * a_pcFolder, std::initializer_list<char const *> a_Names)
        {
            for (char const * pcName : a_Names)
                WriteRaw((std::string(a_pcFolder) + "/" + pcName).c_str(), "");
        }
        void ScanRaw(char const * a_pcFolder)
        {
            // The folder has to be set before PostInitialize, which reads it for the scan. Files
            // writes with a path relative to the data folder, so "raw" there and "#K4:/data/raw/"
            // here are the same place.
            m_pApplication->m_strRaw = bCString("#K4:/data/") + a_pcFolder + "/";
            ASSERT_EQ(bEResult_Ok, m_Admin.PostInitialize());
        }
        // Returns the titles in index order, so comparing against a literal list checks the
        // sorting too. The titles are lowered here, which means the comparison says nothing about
        // the case in which the cache keeps them.
        std::vector<std::string> Names()
        {
            std::vector<std::string> arrNames;
            for (TSI32 i = 0; i < m_Admin.GetMotionCount(); ++i)
            {
                bCString strName = m_Admin.GetMotionAt(i)->GetFileTitleA();
                strName.ToLower();
                arrNames.emplace_back(strName.GetText());
            }
            return arrNames;
        }
    };

    // The count lives outside the object, so a test can read it without holding on to the callback
    // after handing it to the actor manager. OnUpdate dereferences the pointer unchecked, so
    // m_piCalls must be set before the next update runs.
    struct CountingCallBack : AnimKit::ActorUpdateCallBack
    {
        int * m_piCalls = nullptr;
        void  OnUpdate(AnimKit::ActorInstance *, float) override { ++*m_piCalls; }
    };
} // namespace

TEST(Animation2AdminAccess, IsNullBeforeTheApplicationIsInitialisedAndFoundByItsRegisteredName)
{
    eCAnimation2Admin Admin;
    EXPECT_EQ(eCAnimation2Admin::GetInstance(), nullptr);
    eCTestApplication Application;
    // Admin exists during both look-ups. Only the application and this flag change in between, so
    // the answer moves from null to &Admin because of them.
    eCTestApplication::SetInitialised(TSTrue);
    EXPECT_EQ(eCAnimation2Admin::GetInstance(), &Admin);
    EXPECT_EQ(Admin.GetModuleLevel(), 20);
    EXPECT_EQ(Admin.GetVersion(), 1);
    EXPECT_FLOAT_EQ(Admin.GetStandardAniFadeTime(), 0.2f);
}

TEST_F(Animation2Admin, InitializeStartsTheKitWithTheEnginesObjectsAndShutdownStopsIt)
{
    // The option must be in the configuration before Initialize, which takes the standard fade
    // time from it. The value 0.35 differs from the default 0.2, so the later checks can tell a
    // value that was read from one that was left alone.
    ASSERT_TRUE(
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Animation/DefaultFadeTime"), 0.35f));
    EXPECT_FLOAT_EQ(eSAnimationOptions::GetInstance().m_DefaultFadeTime.Get(), 0.35f);
    // Cleared right before Initialize, so each category count of 1 checked below stems from this
    // one start.
    AnimKit::TestControl::ResetCounters();
    ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
    EXPECT_TRUE(AnimKit::IsCoreStarted());
    EXPECT_FLOAT_EQ(m_Admin.GetStandardAniFadeTime(), 0.35f);
    bCString strAny("anything");
    // The name is arbitrary and no motion is cached, so both blend queries answer with the
    // standard fade time.
    EXPECT_FLOAT_EQ(m_Admin.GetAniIntroBlending(strAny), 0.35f);
    EXPECT_FLOAT_EQ(m_Admin.GetAniExtroBlending(strAny), 0.35f);
    EXPECT_EQ(m_Admin.GetNbProcessorsUsed(), 1);
    EXPECT_EQ(AnimKit::TestControl::GetCategoryCount(603), 1u);
    EXPECT_EQ(AnimKit::TestControl::GetCategoryCount(604), 1u);
    EXPECT_EQ(AnimKit::TestControl::GetCategoryCount(308), 1u);
    ASSERT_NE(m_Admin.GetActorUpdateCallBack(), nullptr);
    EXPECT_EQ(AnimKit::GetActorManager()->GetCallBack(), m_Admin.GetActorUpdateCallBack());
    EXPECT_STREQ(AnimKit::GetEventManager()->GetEventTypeName(0), "EFFECT");
    EXPECT_EQ(bEResult_Ok, m_Admin.Shutdown());
    EXPECT_FALSE(AnimKit::IsSystemStarted());
    EXPECT_FALSE(AnimKit::IsCoreStarted());
    // Destroy puts the fade time back from the configured 0.35 to the built-in 0.2, the value a
    // fresh module has before Initialize.
    m_Admin.Destroy();
    EXPECT_FLOAT_EQ(m_Admin.GetStandardAniFadeTime(), 0.2f);
}

TEST_F(Animation2Admin, AFailingKitStartFailsInitializeAndLeavesTheCoreStopped)
{
    AnimKit::TestControl::FailNextCoreStart();
    EXPECT_NE(bEResult_Ok, m_Admin.Initialize());
    EXPECT_FALSE(AnimKit::IsCoreStarted());
    // The failure armed first was used up by the previous Initialize. This time the core does
    // start and the system start after it fails, so Initialize has to undo the core start before
    // it returns its error.
    AnimKit::TestControl::FailNextSystemStart();
    EXPECT_NE(bEResult_Ok, m_Admin.Initialize());
    EXPECT_FALSE(AnimKit::IsCoreStarted()) << "the core is shut down again";
    EXPECT_FALSE(AnimKit::IsSystemStarted());
}

TEST_F(Animation2Admin, ProcessUpdatesTheKitAndStoresTheFrameSync)
{
    ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
    AnimKit::Actor * pActor = Chain(2);
    // Registration comes first: the factory gives out no instance of an actor it does not know.
    ASSERT_EQ(eCAnimationActorFactory::RegisterMasterActor(pActor), 1);
    AnimKit::ActorInstance * pA = m_Admin.GetActorFactory()->CreateActorInstance(pActor, 1);
    // Two instances, so that one Process later gives a count of exactly 2 and shows one call per
    // instance.
    AnimKit::ActorInstance * pB = m_Admin.GetActorFactory()->CreateActorInstance(pActor, 1);
    ASSERT_NE(pA, nullptr);
    m_Admin.Process();
    EXPECT_EQ(m_Admin.GetFrameSync(), eCTimer::GetInstance().GetMasterFrameCounter());
    EXPECT_EQ(m_Admin.GetActorUpdateCallBack()->GetFrustum(), nullptr) << "the frustum lives only in Process";
    // A callback installed in the module's place is called for each instance; the module lets go of its own.
    int  iCalls          = 0;
    auto pCallBack       = AnimKit::New<CountingCallBack>(603);
    // Set before the callback is installed, since the next Process already counts through this
    // pointer.
    pCallBack->m_piCalls = &iCalls;
    AnimKit::GetActorManager()->SetCallBack(pCallBack);
    EXPECT_EQ(m_Admin.GetActorUpdateCallBack(), nullptr);
    m_Admin.Process();
    EXPECT_EQ(iCalls, 2);
    // The pointer is passed by reference and set to null on release, so the caller keeps no
    // dangling pointer. Releasing a pointer that is already null does nothing harmful and returns
    // 1, as the last check shows.
    m_Admin.GetActorFactory()->ReleaseActorInstance(pA);
    EXPECT_EQ(pA, nullptr);
    m_Admin.GetActorFactory()->ReleaseActorInstance(pB);
    AnimKit::ActorInstance * pNone = nullptr;
    EXPECT_EQ(m_Admin.GetActorFactory()->ReleaseActorInstance(pNone), 1);
}

TEST_F(Animation2Admin, TheStatisticsPageShowsSixLinesInItsColours)
{
    ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
    std::unique_ptr<eCStatistic> pPage(m_Admin.CreateStatistics());
    // The cast is unchecked and relies on CreateStatistics making a text page. The unique_ptr owns
    // the page, and pText only borrows it.
    auto *                       pText = static_cast<eCStatisticText *>(pPage.get());
    // The lines are read after an Update. No instance has been created in this test, so the four
    // counters stand at 0.
    pText->Update();
    // Must stop the test on failure, because the loop below indexes items 0 to 5 without a further
    // check.
    ASSERT_EQ(pText->GetItemCount(), 6);
    // Expected layout: two headings at indent 0, each followed by its two counters at indent 20 in
    // the second colour.
    struct Line
    {
        char const * text;
        TSU32        colour;
        TSI32        indent;
    } const aLines[] = {{"Number of processed animation actors:", 0xFFFFFFFF, 0},
                        {"Root actors (skeletons / monsters): 0", 0xFFFFFF00, 20},
                        {"Attachments (heads / bodys): 0", 0xFFFFFF00, 20},
                        {"Number of visible animation actors:", 0xFFFFFFFF, 0},
                        {"Root actors (skeletons / monsters): 0", 0xFFFFFF00, 20},
                        {"Attachments (heads / bodys): 0", 0xFFFFFF00, 20}};
    for (TSI32 i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(pText->GetItemAt(i).m_strText.GetText(), aLines[i].text) << i;
        EXPECT_EQ(pText->GetItemAt(i).m_u32Color, aLines[i].colour) << i;
        EXPECT_EQ(pText->GetItemAt(i).m_iIndent, aLines[i].indent) << i;
    }
    EXPECT_STREQ(pText->GetTitle().GetText(), "Animation Actors");
}

TEST_F(Animation2Admin, TheOptionsHaveTheirKeysAndDefaults)
{
    // Constructing the options is enough to register their keys; the module is not initialised
    // here. The checks use GetDefault and not Get, so a value set in some configuration layer
    // could not disturb them.
    eSAnimationOptions const Options;
    EXPECT_STREQ(Options.m_DefaultFadeTime.GetKey().GetText(), "/Engine/Animation/DefaultFadeTime");
    EXPECT_FLOAT_EQ(Options.m_DefaultFadeTime.GetDefault(), 0.2f);
    EXPECT_TRUE(Options.m_RagDollManualSleepDetection.GetDefault());
    EXPECT_FLOAT_EQ(Options.m_RagDollSleepDetectInterval.GetDefault(), 0.5f);
    EXPECT_FLOAT_EQ(Options.m_RagDollSleepDetectThreshold.GetDefault(), 0.0005f);
    EXPECT_FLOAT_EQ(Options.m_RagDollDeathPoseThreshold.GetDefault(), 1.0f);
    EXPECT_FLOAT_EQ(Options.m_RagDollDampingThreshold.GetDefault(), 1.0f);
    EXPECT_FLOAT_EQ(Options.m_RagDollStartDampingTime.GetDefault(), 20.0f);
    EXPECT_FLOAT_EQ(Options.m_RagDollDampPerSecond.GetDefault(), 10.0f);
    EXPECT_FLOAT_EQ(Options.m_RagDollMaxDamping.GetDefault(), 100.0f);
    EXPECT_EQ(Options.m_RagDollForceDistribution.GetDefault(), 5);
    EXPECT_STREQ(Options.m_RagDollForceDistribution.GetKey().GetText(), "/Engine/Animation/RagDollForceDistribution");
    // A key no layer held was added with its default.
    TSF32 fValue = 0.0f;
    // The fallback passed is 0, so reading 100 proves that the value comes from the stored key and
    // not from the fallback.
    EXPECT_TRUE(eCConfigAdmin::GetInstance().GetValue(bCString("/Engine/Animation/RagDollMaxDamping"), fValue, 0.0f));
    EXPECT_FLOAT_EQ(fValue, 100.0f);
}

TEST_F(Animation2Admin, TheFactoryMakesInstancesOnlyOfRegisteredActors)
{
    ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
    AnimKit::Actor * pActor = Chain(2);
    EXPECT_EQ(m_Admin.GetActorFactory()->CreateActorInstance(pActor, 1), nullptr) << "not registered";
    EXPECT_EQ(m_Admin.GetActorFactory()->CreateActorInstance(nullptr, 1), nullptr);
    EXPECT_EQ(eCAnimationActorFactory::RegisterMasterActor(pActor), 1);
    // A repeated registration is told apart by its result: 1 for the first, 11 for an actor that
    // is already known.
    EXPECT_EQ(eCAnimationActorFactory::RegisterMasterActor(pActor), 11);
    // One processor is used, so 1 - 1 = 0 copies are made of the actor.
    EXPECT_EQ(AnimKit::GetActorManager()->GetCopyCount(pActor), 0) << "processors used - 1";
    AnimKit::ActorInstance * pInstance = m_Admin.GetActorFactory()->CreateActorInstance(pActor, 1);
    ASSERT_NE(pInstance, nullptr);
    // The second argument of CreateActorInstance arrives unchanged as the create flag.
    EXPECT_EQ(pInstance->GetCreateFlag(), 1);
    EXPECT_EQ(pInstance->GetFlags() & 0x04, 0) << "bit 0x04 cleared";
    // Together with the check above, the lowest three flag bits must read 0x03: the two lower ones
    // set, 0x04 clear.
    EXPECT_EQ(pInstance->GetFlags() & 0x03, 0x03);
    m_Admin.GetActorFactory()->ReleaseActorInstance(pInstance);
}

TEST_F(Animation2Admin, TheCacheTakesLowerCaseNamesCutAtThePercentSignAndSortsThem)
{
    Files("anims/raw", {"Hero_Walk%01.xsm", "b_run.XSM", "A_Idle.xsm", "notes.txt"});
    Files("anims/raw/sub", {"c_jump.xsm"});
    ScanRaw("anims/raw");
    // In plain byte order "Hero_Walk" would come before "b_run", because capitals sort first. Its
    // place at the end shows that the lower-case names are compared. The text file is skipped, the
    // subfolder is searched as well, and the title keeps its "%01" although the look-up name loses
    // it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a_idle", "b_run", "c_jump", "hero_walk%01"}));
    EXPECT_EQ(m_Admin.FindMotionIndex(bCString("HERO_WALK")), 3);
    // FindMotionIndex does not cut its argument. The entry is kept as "hero_walk", so asking with
    // the suffix finds nothing.
    EXPECT_EQ(m_Admin.FindMotionIndex(bCString("hero_walk%01")), -1);
    EXPECT_EQ(m_Admin.FindMotion(bCString("a_idle")), m_Admin.GetMotionAt(0));
    EXPECT_EQ(m_Admin.FindMotion(bCString("nothing")), nullptr);
    // Indices outside the cache answer nothing instead of reading past it.
    EXPECT_EQ(m_Admin.GetMotionAt(4), nullptr);
    EXPECT_EQ(m_Admin.GetMotionAt(-1), nullptr);
    EXPECT_EQ(m_Admin.GetMotionVariationCount(99), 0);
    EXPECT_EQ(m_Admin.GetMotionVariationAt(-3, 0), nullptr);
}

TEST_F(Animation2Admin, WithoutRawFilesTheCompiledFolderIsScannedAndPathsAreQueried)
{
    WriteMotion("Hero_Walk%01", *Slide("b0", 1.0f));
    // A raw folder without motions is what makes PostInitialize turn to the compiled folder, so
    // both must be set before it runs.
    m_pApplication->m_strRaw      = bCString("#K4:/data/empty/");
    m_pApplication->m_strCompiled = bCString("#K4:/data/");
    ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
    ASSERT_EQ(bEResult_Ok, m_Admin.PostInitialize());
    ASSERT_EQ(m_Admin.GetMotionCount(), 1);
    // Folder, extension and case of the query do not matter, and "%01" is no obstacle here, unlike
    // in FindMotionIndex. The entry from the data folder is found and, with direct mode, is loaded
    // by the time the call returns.
    eCMotionResource2 * pMotion =
        m_Admin.QueryMotionDataEntity(bCString("#K4:/elsewhere/HERO_WALK%01.xsm"), eEResourceLoadMode_Direct);
    ASSERT_NE(pMotion, nullptr);
    EXPECT_EQ(pMotion->GetResourceState(), eEResourceState_Loaded);
    ASSERT_NE(pMotion->GetEMFX3Motion(), nullptr);
    // The kit's motion points back to its resource through the custom data, so code holding only
    // the kit object can reach the cache entry.
    EXPECT_EQ(pMotion->GetEMFX3Motion()->GetCustomData(), pMotion);
    EXPECT_FLOAT_EQ(pMotion->GetEMFX3Motion()->GetMaxTime(), 1.0f);
    EXPECT_EQ(m_Admin.QueryMotionDataEntity(bCString("other.xsm"), eEResourceLoadMode_Direct), nullptr);
}

// The script library spells its animation names with '|' between the parts,
// which no file name holds: the files carry '_' there, and every look-up
// finds them by the name as the scripts ask it.
TEST_F(Animation2Admin, NamesWithBarsFindTheFilesWithUnderscoresInTheirPlace)
{
    // Sorted, these take the indices 0, 1 and 2 in the order written. The first name is a prefix
    // of the second, so the look-ups below also show that an exact search does not settle for a
    // longer or shorter name.
    for (char const * pcName : {"Ani_SleepBed_Begin_L0_S2", "Ani_SleepBed_Begin_L0_S20", "Ani_Stand_Begin_L0_S11"})
        WriteMotion(pcName, *Slide("b0", 1.0f));
    m_pApplication->m_strRaw      = bCString("#K4:/data/empty/");
    m_pApplication->m_strCompiled = bCString("#K4:/data/");
    ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
    ASSERT_EQ(bEResult_Ok, m_Admin.PostInitialize());
    ASSERT_EQ(m_Admin.GetMotionCount(), 3);
    EXPECT_EQ(m_Admin.FindMotionIndex(bCString("Ani|SleepBed|Begin|L0|S2")), 0);
    EXPECT_EQ(m_Admin.FindMotion(bCString("ani|stand|begin|l0|s11")), m_Admin.GetMotionAt(2));
    // The play instruction's query: the name with the compiled extension.
    eCMotionResource2 * pMotion =
        m_Admin.QueryMotionDataEntity(bCString("Ani|SleepBed|Begin|L0|S20._xmot"), eEResourceLoadMode_Direct);
    ASSERT_EQ(pMotion, m_Admin.GetMotionAt(1));
    EXPECT_EQ(pMotion->GetResourceState(), eEResourceState_Loaded);
    EXPECT_EQ(m_Admin.FindFirstMotionIndex(bCString("Ani|Stand|")), 2);
    bTValArray<eCMotionResource2 *> arrFound;
    // The array starts empty, so the returned size equals the number of matches, the two SleepBed
    // motions.
    EXPECT_EQ(m_Admin.FindAllMotions(bCString("ANI|SLEEPBED|"), arrFound), 2);
    // Only the bar stands for the underscore: other parts stay as they are.
    EXPECT_EQ(m_Admin.FindMotionIndex(bCString("Ani|SleepBed|Begin|L0|S3")), -1);
    EXPECT_EQ(m_Admin.FindMotionIndex(bCString("Ani/SleepBed/Begin/L0/S2")), -1);
}

TEST_F(Animation2Admin, PrefixLookUpsFindTheLowestMatchAndFindAllIgnoresCase)
{
    Files("raw", {"walk_a.xsm", "walk_b.xsm", "walk_c.xsm", "talk.xsm", "zz.xsm"});
    ScanRaw("raw");
    // The sorted cache is talk 0, walk_a 1, walk_b 2, walk_c 3, zz 4, so the lowest match for the
    // prefix is 1.
    EXPECT_EQ(m_Admin.FindFirstMotionIndex(bCString("WALK")), 1);
    // The start index itself is included: from 2 the answer is 2. To step on, a caller must pass
    // the last hit plus one. The search does not wrap round, so starting at 4 gives -1, as does a
    // start beyond the end.
    EXPECT_EQ(m_Admin.FindNextMotionIndex(2, bCString("walk")), 2);
    EXPECT_EQ(m_Admin.FindNextMotionIndex(4, bCString("walk")), -1);
    EXPECT_EQ(m_Admin.FindNextMotionIndex(99, bCString("walk")), -1);
    EXPECT_EQ(m_Admin.FindFirstMotionIndex(bCString("x")), -1);
    bTValArray<eCMotionResource2 *> arrFound;
    arrFound.Add(nullptr);
    // The result is the size of the array, not the number of hits: one null entry already there
    // plus three walks makes 4.
    EXPECT_EQ(m_Admin.FindAllMotions(bCString("WaLk_"), arrFound), 4) << "appended to what was there";
    EXPECT_EQ(arrFound[1], m_Admin.GetMotionAt(1));
}

TEST_F(Animation2Admin, VariationsAreDrawnAvoidingThePreviousAndClampedToTheirGroup)
{
    // Word 11 of the name is the variation count; the variation digits stand before the last character.
    Files("raw", {"hu_1_2_3_4_5_6_7_8_9_10_2_00a.xsm", "hu_1_2_3_4_5_6_7_8_9_10_2_01a.xsm",
                  "hu_1_2_3_4_5_6_7_8_9_10_2_02a.xsm", "hu_1_2_3_4_5_6_7_8_9_10_9_00b.xsm",
                  "hu_1_2_3_4_5_6_7_8_9_10_9_01b.xsm", "zz_last.xsm"});
    ScanRaw("raw");
    // The index of variation 00 is the group's base. Sorting puts a group's files side by side, so
    // base plus variation number is the cache index: 0 to 2 for "a", 3 and 4 for "b", and zz_last
    // at 5.
    TSI32 const iBase = m_Admin.FindMotionIndex(bCString("hu_1_2_3_4_5_6_7_8_9_10_2_00a"));
    ASSERT_EQ(iBase, 0);
    // Words are counted from 0, with "hu" as word 0, so word 11 is the "2". It gives the highest
    // variation number, and the group therefore has three files, 00 to 02.
    EXPECT_EQ(m_Admin.GetMotionVariationCount(iBase), 2);
    // A variation of -1 asks for a random draw that leaves out the previous one; a previous of -1
    // leaves out nothing. An explicit number is taken as it is or clamped to the group: 5 becomes
    // 2, 1 stays 1.
    struct Case
    {
        TSI32           variation, previous;
        std::set<TSI32> allowed;
    } const aCases[] = {{-1, 2, {0, 1}}, {-1, 1, {0, 2}}, {-1, 0, {1, 2}}, {5, -1, {2}}, {1, -1, {1}}};
    for (Case const & c : aCases)
    {
        std::set<TSI32> setSeen;
        // The draw is random, so it is repeated often enough that missing one of two evenly drawn
        // values is practically impossible.
        for (int i = 0; i < 200; ++i)
        {
            // Built anew in each round because MakeMotionVariation rewrites it: the extension goes
            // and the two digits become those of the pick, so index 2 turns "01a.xsm" into "02a".
            bCString    strName("hu_1_2_3_4_5_6_7_8_9_10_2_01a.xsm");
            TSI32 const iIndex = m_Admin.MakeMotionVariation(strName, c.variation, c.previous);
            ASSERT_TRUE(c.allowed.count(iIndex - iBase)) << c.variation << "/" << c.previous << ": " << iIndex;
            EXPECT_EQ(std::string(strName.GetText()),
                      "hu_1_2_3_4_5_6_7_8_9_10_2_0" + std::to_string(iIndex - iBase) + "a");
            setSeen.insert(iIndex - iBase);
        }
        // The check inside the loop only rules out picks that are not allowed. This one also
        // demands that each allowed pick turned up.
        EXPECT_EQ(setSeen, c.allowed) << c.variation << "/" << c.previous;
    }
    // "b" claims 9 variations and has 1: every pick stays inside its group.
    TSI32 const iB = m_Admin.FindMotionIndex(bCString("hu_1_2_3_4_5_6_7_8_9_10_9_00b"));
    ASSERT_EQ(iB, 3);
    // Unclamped, 3 + 9 = 12 would lie beyond the six cached motions. The request is cut to the
    // group's last variation, index 4.
    EXPECT_EQ(m_Admin.GetMotionVariationAt(iB, 9), m_Admin.GetMotionAt(4));
    // Index 5 is the neighbour right behind the group, the first one a draw trusting the claimed
    // count of 9 could wrongly reach.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(m_Admin.GetMotionVariationAt(iB, -1), m_Admin.GetMotionAt(5));
    bCString strB("hu_1_2_3_4_5_6_7_8_9_10_9_00b");
    // Clamped in the same way through the name: 7 becomes 1, and 3 + 1 = 4.
    EXPECT_EQ(m_Admin.MakeMotionVariation(strB, 7, -1), 4);
    // Names too short for the digits, or of no base, answer -1 and stay as they were.
    bCString strShort("ab");
    EXPECT_EQ(m_Admin.MakeMotionVariation(strShort, 0, -1), -1);
    EXPECT_STREQ(strShort.GetText(), "ab");
    bCString strUnknown("nothing_05x");
    EXPECT_EQ(m_Admin.MakeMotionVariation(strUnknown, 0, -1), -1);
    // The look-up may start from any variation's name, here 02, and still reach variation 0.
    EXPECT_NE(m_Admin.FindMotionVariation(bCString("hu_1_2_3_4_5_6_7_8_9_10_2_02a"), 0), nullptr);
}

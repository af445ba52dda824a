/*
 * Checks the scene compiler from its command line down to single stages. Some tests use the sample
 * project on disk, restart the game after writing an ini file and compare logs, results and files;
 * others build a small world in memory, place entities in its layers and run one stage on it.
 * Killed entities may still be met when a layer is walked, so the helpers leave them out when they
 * count. Totals such as the number of deleted entities last for the whole process and are compared
 * as differences.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "importer/compilers/ts_compileroptions.h"
#include "ts_compilertesting.h"

namespace
{
    // Creates an entity in the layer and places it by a matrix that is the identity apart from its
    // translation. A null layer or a failed creation gives null, which callers check; they don't
    // release the result.
    eCDynamicEntity * SceneTestEntity(gCDynamicLayer * a_pLayer, char const * a_pcName, bCVector const & a_vecAt)
    {
        eCDynamicEntity * pEntity = a_pLayer ? a_pLayer->CreateDynamicEntity() : nullptr;
        if (!pEntity)
            return nullptr;
        pEntity->SetName(bCString(a_pcName));
        bCMatrix matAt            = bCMatrix::GetIdentity();
        matAt.AccessTranslation() = a_vecAt;
        pEntity->SetLocalMatrix(matAt);
        return pEntity;
    }

    // Counts the living entities with exactly this name in the layer's whole context, at any
    // depth. Killed ones are left out, because a stage marks entities as killed while the walk can
    // still reach them.
    int SceneTestCountNamed(gCDynamicLayer * a_pLayer, char const * a_pcName)
    {
        // The visitor is a lambda without captures handed over with a user pointer, so the name
        // and the counter travel in this struct.
        struct SCount
        {
            char const * m_pcName;
            int          m_iCount;
        } Count{a_pcName, 0};
        a_pLayer->GetContext()->EnumEntities(
            [](eCEntity * a_pEntity, void * a_pUser)
            {
                auto * p = static_cast<SCount *>(a_pUser);
                if (!a_pEntity->IsKilled() && a_pEntity->GetName() == p->m_pcName)
                    ++p->m_iCount;
                return true;
            },
            &Count);
        return Count.m_iCount;
    }

    // An entity for the tree builder; with a_bComponent it carries one
    // component (the builder drops entities without any).
    eCDynamicEntity * SceneTestKDEntity(gCDynamicLayer * a_pLayer, char const * a_pcName, bCVector const & a_vecAt,
                                        bool a_bComponent)
    {
        eCDynamicEntity * pEntity = SceneTestEntity(a_pLayer, a_pcName, a_vecAt);
        if (pEntity && a_bComponent)
        {
            // The property set comes with a reference held by its creator. That one is given up
            // after the entity has taken the set; releasing it earlier could destroy the set
            // before the entity holds it.
            auto * pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
            pEntity->AddPropertySet(pSkills);
            pSkills->ReleaseReference();
        }
        return pEntity;
    }

    // Collects the direct children in sibling order without going deeper. Nodes that are no entity
    // and killed entities are left out, so the size is the number of living children.
    std::vector<eCEntity *> SceneTestChildren(eCNode * a_pNode)
    {
        std::vector<eCEntity *> arrChildren;
        for (eCNode * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            if (eCEntity * pEntity = pChild->QueryEntity())
                if (!pEntity->IsKilled())
                    arrChildren.push_back(pEntity);
        return arrChildren;
    }

    // The entities' names as numbers; a grouping node's name gives -1.
    std::vector<int> SceneTestNames(std::vector<eCEntity *> const & a_arrEntities)
    {
        std::vector<int> arrNames;
        for (eCEntity * pEntity : a_arrEntities)
        {
            std::string const strName = pEntity->GetName().GetText();
            // The digits are checked first because std::stoi throws on a name such as "bare" or an
            // empty one.
            bool const bNumber = !strName.empty() && strName.find_first_not_of("0123456789") == std::string::npos;
            arrNames.push_back(bNumber ? std::stoi(strName) : -1);
        }
        return arrNames;
    }

    // Has the entity admin carry out the pending kills; without a scene admin there is nothing to
    // do.
    void ReorganiseTestKillEntities()
    {
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->GetAccessToEntityAdmin().KillEntities();
    }

    using SceneCompiler = CCompilerSandbox;
} // namespace

// Without -compileoptions the value is 0x0FE. As soon as the option is present the value is 0x001
// plus the bit of one stage word, such as 0x010 for navigation, in any case of letters. The value
// is compared as one word: a list of two stages, an unknown word or no word at all leaves 0x001.
TEST(CompileOptions, TheOptionValueFollowsTheOneStageWordOfTheCommandLine)
{
    struct SCase
    {
        char const * m_pcLine;
        TSU32        m_u32Expected;
    } const arrCases[] = {
        {"-compileworld=world", 0x0FE},
        {"-compileworld=world -compileoptions=compilenavigation", 0x011},
        {"-compileworld=world -compileoptions=CompileNavigation", 0x011},
        {"-compileworld=world -compileoptions=compilestatic", 0x002},
        {"-compileworld=world -compileoptions=compilephysicmeshes", 0x041},
        {"-compileworld=world -compileoptions=cleanworld", 0x201},
        {"-compileworld=world -compileoptions=compilenavigation,compilephysicmeshes", 0x001},
        {"-compileworld=world -compileoptions=nosuchstage", 0x001},
        {"-compileworld=world -compileoptions", 0x001},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(static_cast<TSU32>(g_GetCompileOptions(g_CompilerCommandLine(Case.m_pcLine))), Case.m_u32Expected)
            << Case.m_pcLine;
}

// A run of -compileworld, -packfilepathes or -compilelipsync=deleteall alone doesn't count as a
// tool run; adding -skipmain to the first does. The empty line guards against a default of true.
TEST(CompileOptions, ToolSwitchesAreTheLaunchersOwnAndTheCompilersSwitches)
{
    struct SCase
    {
        char const * m_pcLine;
        bool         m_bTool;
    } const arrCases[] = {
        {"-compileworld=world", false},
        {"-compilelipsync=deleteall", false},
        {"-packfilepathes", false},
        {"-skipmain -compileworld=world", true},
        {"-compileoptions=compilestatic", true},
        {"-compilematerials", true},
        {"-builddemo=demo.ini", true},
        {"-compilenavigation", true},
        {"-importimages", true},
        {"", false},
    };
    // TSBool is compared with TSFalse rather than with true, so any non-zero answer counts as yes.
    for (SCase const & Case : arrCases)
        EXPECT_EQ(g_IsToolRun(g_CompilerCommandLine(Case.m_pcLine)) != TSFalse, Case.m_bTool) << Case.m_pcLine;
}

// Without a project the call returns false and prints the same message in all three cases. What
// differs is the run state: idle when no job was asked for, failed when one was. A caller has to
// read the state to tell them apart.
TEST_F(SceneCompiler, WithoutACurrentProjectTheEntryStopsAndIsIdleUnlessAsked)
{
    ASSERT_EQ(gCProject::GetCurrentProject(), nullptr);
    struct SCase
    {
        char const *  m_pcLine;
        iECompilerRun m_enuRun;
    } const arrCases[] = {
        {"", iECompilerRun_Idle},
        {"-compileworld=world", iECompilerRun_Failed},
        {"-packfilepathes", iECompilerRun_Failed},
    };
    for (SCase const & Case : arrCases)
    {
        CTestSceneCompiler Compiler;
        // Starts as true so that the false expected below has to come from the call.
        TSBool             bResult = TSTrue;
        SCompilerLog const Log =
            g_CaptureCompilerLog([&]() { bResult = Compiler.ParseCommandLine(g_CompilerCommandLine(Case.m_pcLine)); });
        EXPECT_FALSE(bResult) << Case.m_pcLine;
        EXPECT_NE(Log.m_strErr.find("No project found. Parsing commandline for scenecompiler aborted !"),
                  std::string::npos)
            << Case.m_pcLine;
        EXPECT_EQ(Compiler.GetRunState(), Case.m_enuRun) << Case.m_pcLine;
    }
}

// Lists the two folders of [PackFilePathes] in lower case and nothing of the section behind it.
// The whole output is compared, so any line from -compileworld, given on the same command line,
// would fail the test.
TEST_F(SceneCompiler, PackFilePathesListsTheSectionLowerCasedAndWinsOverCompileWorld)
{
    m_Game.Files().Write("data/ini/Compilation.ini",
                         "[PackFilePathes]\nData/Common/Meshes\nData/Compiled\n\n[ExcludeSectors]\nVillage\n");
    // The bare name is found among the files of the start.
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    ASSERT_NE(MakeProjectCurrent(), nullptr);
    CTestSceneCompiler Compiler;
    TSBool             bResult = TSFalse;
    SCompilerLog const Log     = g_CaptureCompilerLog(
        [&]() { bResult = Compiler.ParseCommandLine(g_CompilerCommandLine("-packfilepathes -compileworld=world")); });
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Log.m_strOut, "packing filepathcache...\n"
                            "adding 2 to filepathcache.\n"
                            "filepathcache added directory: data/common/meshes...\n"
                            "filepathcache added directory: data/compiled...\n"
                            "Filepathcache saved !\n");
    EXPECT_EQ(Compiler.GetRunState(), iECompilerRun_Ok);
}

// Without the ini file the job still succeeds, with 0 entries, and the cache is saved all the
// same.
TEST_F(SceneCompiler, AMissingCompilationIniListsNothing)
{
    ASSERT_NE(MakeProjectCurrent(), nullptr);
    CTestSceneCompiler Compiler;
    SCompilerLog const Log = g_CaptureCompilerLog(
        [&]() { EXPECT_TRUE(Compiler.ParseCommandLine(g_CompilerCommandLine("-packfilepathes"))); });
    EXPECT_EQ(Log.m_strOut, "packing filepathcache...\nadding 0 to filepathcache.\nFilepathcache saved !\n");
}

TEST_F(SceneCompiler, CompileWorldAnswersByProjectAndWorld)
{
    CTestSceneCompiler Compiler;
    g_CaptureCompilerLog(
        [&]()
        {
            // An empty name gives 3 even while no project is current, whereas a real name gives 0
            // at that point. The name is thus judged before the project.
            EXPECT_EQ(Compiler.CompileWorld(bCString(""), iECompileOptions_None, TSFalse), 3);
            // No current project.
            EXPECT_EQ(Compiler.CompileWorld(bCString("World"), iECompileOptions_None, TSFalse), 0);
            // An ASSERT inside the lambda leaves the lambda only, which is enough here because
            // nothing follows it.
            ASSERT_NE(MakeProjectCurrent(), nullptr);
            EXPECT_EQ(Compiler.CompileWorld(bCString("NoSuchWorld"), iECompileOptions_None, TSFalse), 3);
        });
}

// Default options run the preparation alone: the world's layer files are written again, the
// project file is not, and no navigation is compiled.
TEST_F(SceneCompiler, ThePrepareStageResavesTheLayersAndLeavesTheProjectFile)
{
    ASSERT_NE(MakeProjectCurrent(), nullptr);
    std::string const strProject = Physical("data/common/projects/Projects.prj");
    ASSERT_TRUE(std::filesystem::exists(strProject));
    // An old time stamp shows whether the file was written again.
    auto const Old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    // Set to a day ago, because two writes within one tick of the file clock could otherwise look
    // like none.
    std::filesystem::last_write_time(strProject, Old);
    std::string const strLayer = Physical("data/common/projects/World/World_Village_Dynamic.lrdyn");
    ASSERT_TRUE(std::filesystem::exists(strLayer));
    std::filesystem::last_write_time(strLayer, Old);

    CTestSceneCompiler Compiler;
    bEResult           enuResult = bEResult_False;
    SCompilerLog const Log       = g_CaptureCompilerLog(
        [&]() { enuResult = Compiler.CompileWorld(bCString("world"), iECompileOptions_Default, TSFalse); });
    EXPECT_EQ(enuResult, bEResult_Ok);
    EXPECT_NE(Log.m_strOut.find("Prepare to compile active world: world...\nActivating world...\n"
                                "Prepare compilation for compiled projects folder. World: World.wrl\n"),
              std::string::npos)
        << Log.m_strOut;
    // Sectors last to first, with the share already done.
    EXPECT_NE(Log.m_strOut.find("1 out 2 prepared (50.00) -> Sector: "), std::string::npos) << Log.m_strOut;
    // The share counts the sector just being reported: 1 of 2 is 50.00 and 2 of 2 is 100.00.
    EXPECT_NE(Log.m_strOut.find("2 out 2 prepared (100.00) -> Sector: "), std::string::npos) << Log.m_strOut;
    EXPECT_LT(Log.m_strOut.find("1 out 2 prepared"), Log.m_strOut.find("2 out 2 prepared"));
    EXPECT_EQ(Log.m_strOut.find("Compiling navigation"), std::string::npos);
    EXPECT_EQ(std::filesystem::last_write_time(strProject), Old);
    EXPECT_NE(std::filesystem::last_write_time(strLayer), Old);
}

// In contrast to the preparation alone, this stage writes the project file anew and leaves a
// navigation file named after the world.
TEST_F(SceneCompiler, TheNavigationStageCompilesTheMapAndSavesTheProject)
{
    ASSERT_NE(MakeProjectCurrent(), nullptr);
    std::string const strProject = Physical("data/common/projects/Projects.prj");
    auto const        Old        = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(strProject, Old);
    // The file must be absent beforehand, or its presence at the end would prove nothing.
    ASSERT_FALSE(m_Game.Files().Exists("data/compiled/Navigation/compiled_navigation_World.xnav"));

    CTestSceneCompiler Compiler;
    TSBool             bResult = TSFalse;
    SCompilerLog const Log     = g_CaptureCompilerLog(
        [&]()
        {
            bResult = Compiler.ParseCommandLine(
                    g_CompilerCommandLine("-compileworld=World -compileoptions=compilenavigation"));
        });
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Compiler.GetRunState(), iECompilerRun_Ok) << Log.m_strErr;
    EXPECT_NE(Log.m_strOut.find("Activating world: world\nCompiling navigation secene...\n"
                                "Compiling navigation secene finished !\n"),
              std::string::npos)
        << Log.m_strOut;
    EXPECT_NE(std::filesystem::last_write_time(strProject), Old);
    EXPECT_TRUE(m_Game.Files().Exists("data/compiled/Navigation/compiled_navigation_World.xnav"));
}

// The entry returns true although the world doesn't exist, because the command line itself was
// understood. The failure shows in the run state and in the message with the code 3 of
// CompileWorld.
TEST_F(SceneCompiler, TheEntryReportsAWorldTheProjectLacks)
{
    ASSERT_NE(MakeProjectCurrent(), nullptr);
    CTestSceneCompiler Compiler;
    SCompilerLog const Log = g_CaptureCompilerLog(
        [&]()
        {
            EXPECT_TRUE(Compiler.ParseCommandLine(
                g_CompilerCommandLine("-compileworld=nosuchworld -compileoptions=compilenavigation")));
        });
    EXPECT_EQ(Compiler.GetRunState(), iECompilerRun_Failed);
    EXPECT_NE(Log.m_strErr.find("Compiling world 'nosuchworld' failed (result 3)"), std::string::npos) << Log.m_strErr;
}

TEST_F(SceneCompiler, PhysicMeshesRefuseAnInactiveWorldAndWalkAnActiveOne)
{
    ASSERT_NE(MakeProjectCurrent(), nullptr);
    gCWorld * pWorld = gCProject::GetCurrentProject()->GetWorld(bCString("World"));
    ASSERT_NE(pWorld, nullptr);
    // The refusal below depends on the world being inactive, so this is made certain first.
    ASSERT_FALSE(pWorld->IsActive());
    CTestSceneCompiler Compiler;
    SCompilerLog       Log = g_CaptureCompilerLog([&]() { EXPECT_FALSE(Compiler.CompilePhysicMeshes(pWorld)); });
    // \xB4 is the acute accent as a single byte. Written as an escape it doesn't depend on the
    // encoding of the source file, and the "t" behind it can't be taken for a further hex digit.
    EXPECT_EQ(Log.m_strErr, "World is not active, can\xB4t compile physicmeshes: World.wrl\n");

    // The stage inside CompileWorld still saves the project and answers 1.
    Log = g_CaptureCompilerLog(
        [&]() { EXPECT_EQ(Compiler.CompileWorld(bCString("World"), iECompileOptions_CompilePhysicMesh, TSFalse), 1); });
    // CompileWorld activates the world by itself, which is why the same stage succeeds here after
    // the direct call was refused.
    EXPECT_TRUE(pWorld->IsActive());
    EXPECT_NE(Log.m_strOut.find("Compiling physicmeshes for 2 sectors...\n"), std::string::npos) << Log.m_strOut;
    EXPECT_NE(Log.m_strOut.find("Compiling physicmeshes successfully finished !"), std::string::npos);
    EXPECT_FALSE(Compiler.CompilePhysicEntityRecursive(nullptr));
}

// Entities with the same name and place are duplicates, and the earlier one met is killed. Two
// kinds are spared: entities at the origin, and those that have a child.
TEST_F(SceneCompiler, CleanWorldKillsTheFirstOfEqualEntitiesButNeverOneAtTheOrigin)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    bCVector const vecAt(100.0f, 0.0f, 50.0f);
    ASSERT_NE(SceneTestEntity(pLayer, "Twin", vecAt), nullptr);
    ASSERT_NE(SceneTestEntity(pLayer, "Twin", vecAt), nullptr);
    // The third twin is 0.01 off in X, which is enough to make it a different entity. Of three
    // twins two must remain.
    ASSERT_NE(SceneTestEntity(pLayer, "Twin", vecAt + bCVector(0.01f, 0.0f, 0.0f)), nullptr);
    // Both stand at the origin and are equal in every respect used here, yet both must stay.
    ASSERT_NE(SceneTestEntity(pLayer, "Origin", bCVector(0.0f, 0.0f, 0.0f)), nullptr);
    ASSERT_NE(SceneTestEntity(pLayer, "Origin", bCVector(0.0f, 0.0f, 0.0f)), nullptr);
    // A duplicate with a child stays.
    eCDynamicEntity * pParent = SceneTestEntity(pLayer, "Parent", vecAt);
    ASSERT_NE(SceneTestEntity(pLayer, "Parent", vecAt), nullptr);
    ASSERT_NE(pParent, nullptr);
    eCDynamicEntity * pChild = SceneTestEntity(pLayer, "Child", vecAt);
    ASSERT_NE(pChild, nullptr);
    // Attached to the first "Parent". That one would normally go, so now the second has to go
    // instead and the child keeps its parent.
    pParent->AttachChild(pChild);

    // The counter is static and other tests may have raised it before, so only the difference
    // tells what this run did.
    TSI32 const        iBefore = iCSceneCompiler::GetDeletedEntityCount();
    CTestSceneCompiler Compiler;
    SCompilerLog       Log = g_CaptureCompilerLog([&]() { Compiler.CleanWorld(&World.World()); });
    // One twin of the two equal ones, and the second "Parent" (the first has a child).
    EXPECT_EQ(iCSceneCompiler::GetDeletedEntityCount() - iBefore, 2);
    EXPECT_EQ(SceneTestCountNamed(pLayer, "Twin"), 2);
    EXPECT_EQ(SceneTestCountNamed(pLayer, "Origin"), 2);
    EXPECT_EQ(SceneTestCountNamed(pLayer, "Parent"), 1);
    EXPECT_EQ(SceneTestCountNamed(pLayer, "Child"), 1);
    // The expected text is built from the running total, not from the 2 of this run, because the
    // message prints the total.
    EXPECT_NE(Log.m_strOut.find(bCString::GetFormattedString("Cleaning world successfully finished ! Deleted: %d "
                                                             "entities.",
                                                             iCSceneCompiler::GetDeletedEntityCount())
                                    .GetText()),
              std::string::npos)
        << Log.m_strOut;

    // A second run finds nothing more and reports the process's total.
    Log = g_CaptureCompilerLog([&]() { Compiler.CleanWorld(&World.World()); });
    EXPECT_EQ(iCSceneCompiler::GetDeletedEntityCount() - iBefore, 2);
    EXPECT_NE(
        Log.m_strOut.find(
            bCString::GetFormattedString("Deleted: %d entities.", iCSceneCompiler::GetDeletedEntityCount()).GetText()),
        std::string::npos);
}

TEST_F(SceneCompiler, CleanWorldSweepsEachLayerAgainstEveryLayerInTurnAndCountsEachHit)
{
    // The later sector is cleaned first: its two twins meet each other (the
    // first visited goes), then the earlier sector's twin, which kills the
    // first again and the second; the earlier sector's twin then has no
    // double left and stays.
    CTestWorld World({"Sector_A", "Sector_B"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pA = World.Layer("Sector_A");
    gCDynamicLayer * pB = World.Layer("Sector_B");
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    bCVector const vecAt(300.0f, 0.0f, 20.0f);
    ASSERT_NE(SceneTestEntity(pA, "Twin", vecAt), nullptr);
    ASSERT_NE(SceneTestEntity(pB, "Twin", vecAt), nullptr);
    ASSERT_NE(SceneTestEntity(pB, "Twin", vecAt), nullptr);
    ASSERT_NE(SceneTestEntity(pB, "Single", vecAt), nullptr);
    TSI32 const        iBefore = iCSceneCompiler::GetDeletedEntityCount();
    CTestSceneCompiler Compiler;
    g_CaptureCompilerLog([&]() { Compiler.CleanWorld(&World.World()); });
    // One hit when the later sector is swept against itself and two when it is swept against the
    // earlier one: three in all, although just two entities die. The counter counts hits, and a
    // killed entity can be hit again.
    EXPECT_EQ(iCSceneCompiler::GetDeletedEntityCount() - iBefore, 3);
    EXPECT_EQ(SceneTestCountNamed(pA, "Twin"), 1);
    EXPECT_EQ(SceneTestCountNamed(pB, "Twin"), 0);
    EXPECT_EQ(SceneTestCountNamed(pB, "Single"), 1);
}

// Each entry point answers null or empty input with false instead of following the pointer.
TEST_F(SceneCompiler, TheKDTreeRefusesNullInput)
{
    CTestSceneCompiler            Compiler;
    bTPtrArray<bCObjectRefBase *> arrNone;
    EXPECT_FALSE(Compiler.CollectKDEntities(nullptr, arrNone));
    // A bare nullptr would fit several overloads; the casts choose the one for a sector, an entity
    // or a layer.
    EXPECT_FALSE(Compiler.BuildKDTree(static_cast<gCSector *>(nullptr)));
    EXPECT_FALSE(Compiler.BuildKDTree(static_cast<eCEntity *>(nullptr), TSFalse));
    EXPECT_FALSE(Compiler.BuildKDTree(static_cast<gCLayerBase *>(nullptr)));
    bTPtrArray<bCObjectRefBase *> arrSome;
    // Null for the entity, an empty list and an empty box, for the overload that takes all three.
    EXPECT_FALSE(Compiler.BuildKDTree(nullptr, arrSome, bCBox()));
}

// Up to 12 entities stay in one leaf. With 13 the longest axis of their extent is split, 6 to the
// low side and 7 to the high side, and on a tie X wins over Y.
TEST_F(SceneCompiler, TheKDTreeKeepsASmallLayerAsOneLeafAndSplitsALargerOneAlongItsLongestAxis)
{
    // Entity i of n stands at i times the step of each axis from the base.
    struct SCase
    {
        char const * m_pcName;
        int          m_iEntities;
        bCVector     m_vecBase;
        bCVector     m_vecStep;
        // Names of the entities below the first grouping node, in order;
        // empty: no grouping node, every entity right below the root.
        std::vector<int> m_arrFirst;
    } const arrCases[] = {
        {"twelve make one leaf", 12, bCVector(0.0f, 0.0f, 0.0f), bCVector(100.0f, 10.0f, 0.0f), {}},
        {"thirteen split along X",
         13,
         bCVector(0.0f, 1200.0f, 0.0f),
         bCVector(100.0f, -10.0f, 0.0f),
         {0, 1, 2, 3, 4, 5}},
        {"thirteen split along Y",
         13,
         bCVector(0.0f, 1200.0f, 0.0f),
         bCVector(10.0f, -100.0f, 0.0f),
         {12, 11, 10, 9, 8, 7}},
        {"X and Y equal: X wins",
         13,
         bCVector(0.0f, 1200.0f, 0.0f),
         bCVector(100.0f, -100.0f, 0.0f),
         {0, 1, 2, 3, 4, 5}},
        {"thirteen split along Z",
         13,
         bCVector(120.0f, 0.0f, 0.0f),
         bCVector(-10.0f, 10.0f, 100.0f),
         {0, 1, 2, 3, 4, 5}},
    };
    // In the case along Y, entity i stands at Y = 1200 - 100i, so Y spans 1200 and X only 120.
    // Number 12 at Y = 0 is the lowest, and the first half is therefore 12 down to 7. Along X the
    // numbers rise with the position and the first half is 0 to 5.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // A new world for each case, so that nodes grouped by the previous case don't take part.
        CTestWorld World({"Sector_A"});
        ASSERT_TRUE(World.IsActivated());
        gCDynamicLayer * pLayer = World.Layer("Sector_A");
        ASSERT_NE(pLayer, nullptr);
        std::vector<bCVector> arrAt;
        for (int i = 0; i < Case.m_iEntities; ++i)
        {
            arrAt.push_back(Case.m_vecBase + Case.m_vecStep * static_cast<TSF32>(i));
            ASSERT_NE(SceneTestKDEntity(pLayer, std::to_string(i).c_str(), arrAt.back(), true), nullptr);
        }
        // Two entities without a component, one after the other, go.
        eCDynamicEntity * pBare  = SceneTestKDEntity(pLayer, "bare", bCVector(50.0f, 50.0f, 0.0f), false);
        // The second bare entity follows the first directly. A loop that steps on after removing
        // an entry would pass over it.
        eCDynamicEntity * pBare2 = SceneTestKDEntity(pLayer, "bare", bCVector(60.0f, 50.0f, 0.0f), false);
        eCEntity *        pRoot  = pLayer->GetContext()->GetGraph()->QueryEntity();
        ASSERT_NE(pBare, nullptr);
        ASSERT_NE(pBare2, nullptr);
        ASSERT_NE(pRoot, nullptr);
        // An extra reference keeps both entities alive until IsKilled has been read; without it
        // the build could free them and leave the pointers dangling. The references are given back
        // right after the check.
        pBare->AddReference();
        pBare2->AddReference();
        // The boxes a loaded layer has.
        pRoot->UpdateAll(TSTrue);

        CTestSceneCompiler Compiler;
        // The layer overload is called, so finding the root and dropping the bare entities is part
        // of what is checked.
        EXPECT_TRUE(Compiler.BuildKDTree(pLayer));
        EXPECT_TRUE(pBare->IsKilled());
        EXPECT_TRUE(pBare2->IsKilled());
        pBare->ReleaseReference();
        pBare2->ReleaseReference();
        EXPECT_EQ(SceneTestCountNamed(pLayer, "bare"), 0);

        std::vector<eCEntity *> const arrTop = SceneTestChildren(pRoot);
        std::vector<int>              arrSeen;
        // With a single leaf there is no level in between, and the names are read from the root's
        // own children.
        if (Case.m_arrFirst.empty())
        {
            arrSeen = SceneTestNames(arrTop);
        }
        else
        {
            ASSERT_EQ(arrTop.size(), 2u);
            for (eCEntity * pGroup : arrTop)
            {
                // Grouping nodes carry no components and have an identity matrix, so putting an
                // entity below one leaves its local pose equal to its world pose.
                EXPECT_EQ(pGroup->GetPropertySetCount(), 0);
                ASSERT_NE(pGroup->QueryGeometryEntity(), nullptr);
                EXPECT_TRUE(pGroup->QueryGeometryEntity()->GetLocalMatrix().IsEqual(bCMatrix::GetIdentity()));
            }
            std::vector<int> const arrFirst  = SceneTestNames(SceneTestChildren(arrTop[0]));
            std::vector<int> const arrSecond = SceneTestNames(SceneTestChildren(arrTop[1]));
            std::vector<int>       arrFirstSorted(Case.m_arrFirst);
            std::vector<int>       arrGotSorted(arrFirst);
            // Both lists are sorted before the comparison: what matters is which entities are in
            // the half, not the order of the siblings.
            std::sort(arrFirstSorted.begin(), arrFirstSorted.end());
            std::sort(arrGotSorted.begin(), arrGotSorted.end());
            EXPECT_EQ(arrGotSorted, arrFirstSorted);
            EXPECT_EQ(arrFirst.size(), 6u);
            EXPECT_EQ(arrSecond.size(), 7u);
            // Both halves are joined so that the check below finds a lost entity, one that occurs
            // twice, or a grouping node (-1) among the leaves.
            arrSeen = arrFirst;
            arrSeen.insert(arrSeen.end(), arrSecond.begin(), arrSecond.end());
        }
        // Every entity once, where it stood in the world.
        std::sort(arrSeen.begin(), arrSeen.end());
        std::vector<int> arrAll(static_cast<std::size_t>(Case.m_iEntities));
        for (int i = 0; i < Case.m_iEntities; ++i)
            arrAll[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(arrSeen, arrAll);
        pLayer->GetContext()->EnumEntities(
            [](eCEntity * a_pEntity, void * a_pUser)
            {
                auto const &       arrPlaces = *static_cast<std::vector<bCVector> const *>(a_pUser);
                eCGeometryEntity * pGeometry = a_pEntity->QueryGeometryEntity();
                // Passes over the grouping nodes, which have no components. Their names need not
                // be numbers, and std::stoul would throw on such a name.
                if (pGeometry && a_pEntity->GetPropertySetCount() > 0)
                {
                    std::size_t const uIndex = std::stoul(a_pEntity->GetName().GetText());
                    // The world matrix is read because the entity now hangs below another node.
                    // The number in the name leads back to the place where it was created.
                    bCVector const    vecAt  = pGeometry->GetWorldMatrix().GetTranslation();
                    EXPECT_NEAR(vecAt.GetX(), arrPlaces[uIndex].GetX(), 0.01f) << uIndex;
                    EXPECT_NEAR(vecAt.GetY(), arrPlaces[uIndex].GetY(), 0.01f) << uIndex;
                    EXPECT_NEAR(vecAt.GetZ(), arrPlaces[uIndex].GetZ(), 0.01f) << uIndex;
                }
                return true;
            },
            &arrAt);
        // Carries out the pending kills while this case's world still exists, before the next case
        // builds its own.
        g_CaptureCompilerLog([]() { ReorganiseTestKillEntities(); });
    }
}

// Both the named sector and the system sector are emptied, but only the first may go. A full
// sector is there to show that the sweep doesn't take everything.
TEST_F(SceneCompiler, DeleteEmptySectorsKeepsTheSystemSector)
{
    CTestWorld World({"Sector_Empty", "Sector_Full"});
    ASSERT_TRUE(World.IsActivated());
    gCSector * pEmpty = World.Sector("Sector_Empty");
    ASSERT_NE(pEmpty, nullptr);
    pEmpty->RemoveDynamicLayer(pEmpty->GetDynamicLayerAt(0));
    gCSector * pSystem = World.World().GetSystemSector();
    ASSERT_NE(pSystem, nullptr);
    // Always removes index 0, because the remaining layers move up after each removal.
    while (pSystem->GetDynamicLayerCount() > 0)
        pSystem->RemoveDynamicLayer(pSystem->GetDynamicLayerAt(0));
    CTestSceneCompiler Compiler;
    g_CaptureCompilerLog([&]() { Compiler.DeleteEmptySectors(&World.World()); });
    EXPECT_EQ(World.Sector("Sector_Empty"), nullptr);
    EXPECT_NE(World.Sector("Sector_Full"), nullptr);
    // The same object as before, not a system sector made anew.
    EXPECT_EQ(World.World().GetSystemSector(), pSystem);
}

// An excluded sector keeps its layers and files, any other loses both. "VILLAGE" protects
// World_Village, so a part of the name is enough and case is ignored; "Forest" matches nothing in
// that name.
TEST_F(SceneCompiler, OldDynamicLayersGoWithTheirFilesUnlessTheSectorIsExcluded)
{
    struct SCase
    {
        char const * m_pcExcluded;
        bool         m_bKept;
    } const arrCases[] = {{"Forest", false}, {"VILLAGE", true}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcExcluded);
        // The sample project as written, and the bare name found among the
        // files of the start.
        ASSERT_TRUE(g_WriteSampleWorld());
        m_Game.Files().Write("data/ini/Compilation.ini", std::string("[ExcludeSectors]\n") + Case.m_pcExcluded + "\n");
        m_Game.Stop();
        ASSERT_EQ(m_Game.Start(), bEResult_Ok);
        gCProject * pProject = MakeProjectCurrent();
        ASSERT_NE(pProject, nullptr);
        // Loaded after the sample was rewritten, so that the world is built from the new files.
        pProject->Load();
        gCWorld * pWorld = pProject->GetWorld(bCString("World"));
        ASSERT_NE(pWorld, nullptr);
        ASSERT_TRUE(pWorld->Activate());
        gCSector * pVillage = pWorld->GetSector(bCString("World_Village"));
        ASSERT_NE(pVillage, nullptr);
        ASSERT_TRUE(pVillage->IsActive());
        std::vector<std::string> arrFiles;
        for (TSI32 i = 0; i < pVillage->GetDynamicLayerCount(); ++i)
        {
            gCDynamicLayer * pLayer = pVillage->GetDynamicLayerAt(i);
            // The paths are noted beforehand, because afterwards the layers that could name them
            // are gone.
            arrFiles.push_back(pLayer->GetFilePath().GetText());
            arrFiles.push_back(pLayer->GetDataFilePath().GetText());
        }
        // Two paths, the layer's own file and its data file, mean that the sector has exactly one
        // layer; the expected count of 1 or 0 below rests on that.
        ASSERT_EQ(arrFiles.size(), 2u);
        for (std::string const & strFile : arrFiles)
            ASSERT_TRUE(std::filesystem::exists(strFile)) << strFile;

        CTestSceneCompiler Compiler;
        g_CaptureCompilerLog([&]() { Compiler.DeleteOldDynamicLayers(pWorld); });
        EXPECT_EQ(pVillage->GetDynamicLayerCount(), Case.m_bKept ? 1 : 0);
        for (std::string const & strFile : arrFiles)
            EXPECT_EQ(std::filesystem::exists(strFile), Case.m_bKept) << strFile;
        // The system sector's layer is never touched.
        EXPECT_TRUE(m_Game.Files().Exists("data/common/projects/World/World_SystemLayer.lrdyn"));
        EXPECT_GT(pWorld->GetSystemSector()->GetDynamicLayerCount(), 0);
    }
    // Every layer of a sector goes, not only the first.
    CTestWorld World({"Sector_Three"});
    ASSERT_TRUE(World.IsActivated());
    gCSector * pThree = World.Sector("Sector_Three");
    ASSERT_NE(pThree, nullptr);
    pThree->InsertNewDynamicLayer(bCString("Sector_Three_B"), gEEntityType_Dynamic);
    pThree->InsertNewDynamicLayer(bCString("Sector_Three_C"), gEEntityType_Dynamic);
    // Three layers make a wrong removal loop visible: one that counts upwards while the list
    // shrinks would remove the first and third and leave the second.
    ASSERT_EQ(pThree->GetDynamicLayerCount(), 3);
    CTestSceneCompiler Compiler;
    g_CaptureCompilerLog([&]() { Compiler.DeleteOldDynamicLayers(&World.World()); });
    EXPECT_EQ(pThree->GetDynamicLayerCount(), 0);
}

// Runs the removal of empty sectors on files that really exist. The sector's own file has to go,
// while the folder it shares with the world file and the system sector must stay.
TEST_F(SceneCompiler, AnEmptiedSectorOfTheSampleWorldLosesItsFilesButNotTheWorldFolder)
{
    gCProject * pProject = MakeProjectCurrent();
    ASSERT_NE(pProject, nullptr);
    pProject->Load();
    gCWorld * pWorld = pProject->GetWorld(bCString("World"));
    ASSERT_NE(pWorld, nullptr);
    ASSERT_TRUE(pWorld->Activate());
    gCSector * pVillage = pWorld->GetSector(bCString("World_Village"));
    ASSERT_NE(pVillage, nullptr);
    // Copied into a string now, since the sector can't be asked for its path once it has been
    // deleted.
    std::string const strSector = pVillage->GetFilePath().GetText();
    ASSERT_TRUE(std::filesystem::exists(strSector)) << strSector;
    while (pVillage->GetDynamicLayerCount() > 0)
        pVillage->RemoveDynamicLayer(pVillage->GetDynamicLayerAt(0));
    CTestSceneCompiler Compiler;
    g_CaptureCompilerLog([&]() { Compiler.DeleteEmptySectors(pWorld); });
    // The sector is looked up by name again; pVillage must not be used after the call above.
    EXPECT_EQ(pWorld->GetSector(bCString("World_Village")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(strSector));
    // The folder still holds the world's other files.
    EXPECT_TRUE(m_Game.Files().Exists("data/common/projects/World/World.wrl"));
    EXPECT_TRUE(m_Game.Files().Exists("data/common/projects/World/World_System.sec"));
}

// Entities of ordinary sectors move into the system layer, and the emptied sectors lose their
// dynamic layers. The sector matching "Keep" holds on to its layer and its entity.
TEST_F(SceneCompiler, DynamicGeometryGathersInTheSystemLayerButAnExcludedSectorKeepsItsOwn)
{
    m_Game.Files().Write("data/ini/Compilation.ini", "[ExcludeSectors]\nKeep\n");
    // The bare name is found among the files of the start.
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    CTestWorld World({"Sector_Move", "Sector_Keep"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pMove = World.Layer("Sector_Move");
    gCDynamicLayer * pKeep = World.Layer("Sector_Keep");
    ASSERT_NE(pMove, nullptr);
    ASSERT_NE(pKeep, nullptr);
    bCVector const vecAt(40.0f, 0.0f, 70.0f);
    ASSERT_NE(SceneTestEntity(pMove, "Moved", vecAt), nullptr);
    // Placed 10 units apart, so the two entities of one name aren't duplicates and both must
    // arrive.
    ASSERT_NE(SceneTestEntity(pMove, "Moved", vecAt + bCVector(10.0f, 0.0f, 0.0f)), nullptr);
    ASSERT_NE(SceneTestEntity(pKeep, "Kept", vecAt), nullptr);
    gCDynamicLayer * pSystem = World.World().GetSystemLayer();
    ASSERT_NE(pSystem, nullptr);

    CTestSceneCompiler Compiler;
    SCompilerLog const Log = g_CaptureCompilerLog([&]() { Compiler.OptimizeDynamicGeometry(&World.World()); });
    // This headline goes to the error stream, unlike the progress lines of most other stages here.
    EXPECT_NE(Log.m_strErr.find("Optimizing dynamic geometry..."), std::string::npos) << Log.m_strErr;
    EXPECT_EQ(SceneTestCountNamed(pSystem, "Moved"), 2);
    EXPECT_EQ(SceneTestCountNamed(pSystem, "Kept"), 0);
    EXPECT_EQ(World.Sector("Sector_Move")->GetDynamicLayerCount(), 0);
    ASSERT_EQ(World.Sector("Sector_Keep")->GetDynamicLayerCount(), 1);
    EXPECT_EQ(SceneTestCountNamed(World.Layer("Sector_Keep"), "Kept"), 1);
}

// The fragment "village" is found in the middle of World_Village_East despite the capital V. The
// fragment itself is passed in lower case, as the list has to hold it.
TEST_F(SceneCompiler, ExcludedSectorsMatchALowerCasedFragmentAnywhere)
{
    CTestWorld           World({"World_Village_East", "World_Forest"});
    bTObjArray<bCString> arrFragments;
    arrFragments.Add(bCString("village"));
    EXPECT_TRUE(CTestSceneCompiler::IsExcludedSector(*World.Sector("World_Village_East"), arrFragments));
    EXPECT_FALSE(CTestSceneCompiler::IsExcludedSector(*World.Sector("World_Forest"), arrFragments));
}

// Deleting is refused for an empty path, the data root itself, a path that leads back to the root,
// and paths outside it. Copying needs its target below the root too; a folder properly inside can
// be copied and deleted.
TEST_F(SceneCompiler, PhysicalFoldersAreOnlyTouchedBelowTheDataRoot)
{
    m_Game.Files().Write("data/copyme/a.txt", "a");
    m_Game.Files().Write("data/copyme/sub/b.txt", "b");
    CTestSceneCompiler Compiler;
    // Lies outside the sandbox on purpose. The process id keeps runs that go on at the same time
    // from sharing the folder.
    std::string const  strOutside = ::testing::TempDir() + "kalder_outside_" + std::to_string(::getpid());
    std::filesystem::create_directories(strOutside);
    // "data/.." shows that the path has to be resolved before it is judged: by its letters it lies
    // below the root, but it means the root itself. The last entry climbs out altogether.
    struct SCase
    {
        std::string m_strPath;
        bool        m_bAllowed;
    } const arrCases[] = {
        {"", false},
        {Physical(""), false},
        {Physical("data/.."), false},
        {strOutside, false},
        {Physical("data/../../escape"), false},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(Compiler.DeletePhysicalDir(bCString(Case.m_strPath.c_str())) != TSFalse, Case.m_bAllowed)
            << Case.m_strPath;
    // A refusal alone isn't enough: the outside folder and the files in the sandbox must still be
    // there.
    EXPECT_TRUE(std::filesystem::exists(strOutside));
    EXPECT_TRUE(m_Game.Files().Exists("data/copyme/a.txt"));
    EXPECT_FALSE(Compiler.CopyPhysicalDir(bCString(Physical("data/copyme").c_str()), bCString(strOutside.c_str())));

    EXPECT_TRUE(
        Compiler.CopyPhysicalDir(bCString(Physical("data/copyme").c_str()), bCString(Physical("data/copied").c_str())));
    EXPECT_EQ(m_Game.Files().Read("data/copied/sub/b.txt"), "b");
    auto const Perms = std::filesystem::status(Physical("data/copied/a.txt")).permissions();
    // Copies get the mode 0644, readable by all and writable by the owner, and the comparison is
    // exact: any further bit fails.
    EXPECT_EQ(Perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    EXPECT_TRUE(Compiler.DeletePhysicalDir(bCString(Physical("data/copied").c_str())));
    EXPECT_FALSE(m_Game.Files().Exists("data/copied"));
    // The checks above are all EXPECTs, which don't leave the test, so this cleanup is reached
    // even when one of them fails.
    std::filesystem::remove_all(strOutside);
}

namespace
{
    // A vegetation component on the entity with meshes of the files and
    // one plant of each mesh (in order) at each position.
    eCVegetation_PS * SceneTestVegetation(eCDynamicEntity * a_pEntity, std::vector<char const *> const & a_arrFiles,
                                          std::vector<bCVector> const & a_arrAt)
    {
        // The creator's reference is released once the entity has taken the component, so the
        // returned pointer is valid only as long as the entity keeps it.
        auto * pVegetation = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
        a_pEntity->AddPropertySet(pVegetation);
        pVegetation->ReleaseReference();
        // The meshes come first, because the plants below refer to them by their IDs.
        for (char const * pcFile : a_arrFiles)
        {
            eCVegetation_Mesh * pMesh = pVegetation->CreateMesh();
            pMesh->SetMeshFilePath(bCMeshResourceString(pcFile));
            pMesh->SetWindStrength(0.25f);
        }
        for (bCVector const & vecAt : a_arrAt)
            for (TSI32 m = 0; m < pVegetation->GetMeshCount(); ++m)
            {
                // Starts from zeros, so fields that aren't set here have a defined value.
                eSVegetationNodeEntry Entry = {};
                Entry.m_MeshID              = pVegetation->GetMeshAt(m)->GetMeshID();
                Entry.m_arrPosition[0]      = vecAt.GetX();
                Entry.m_arrPosition[1]      = vecAt.GetY();
                Entry.m_arrPosition[2]      = vecAt.GetZ();
                // With the other three at 0 this is the identity quaternion, real part last: the
                // plant isn't turned.
                Entry.m_arrRotation[3]      = 1.0f;
                // The mesh index goes into the low bits, so plants of different meshes differ in
                // colour.
                Entry.m_u32Color            = 0xFF000000u | static_cast<TSU32>(m);
                pVegetation->GetGrid()->InsertEntry(Entry);
            }
        return pVegetation;
    }

    // Adds up the entries of all grid cells. A cell in which nothing was planted may have no node
    // and is passed over.
    TSI32 SceneTestPlants(eCVegetation_PS const & a_Vegetation)
    {
        TSI32 iPlants = 0;
        for (TSI32 c = 0; c < a_Vegetation.GetGrid()->GetCellCount(); ++c)
            if (eCVegetation_GridNode const * pNode = a_Vegetation.GetGrid()->GetNodeAt(c))
                iPlants += pNode->GetEntryCount();
        return iPlants;
    }
} // namespace

// Merges the plants of three source entities, one of them without vegetation, into a target that
// has none yet. Only plants inside the item's box are taken, meshes of the same file become one,
// and the sources are left as they are.
TEST_F(SceneCompiler, TheVegetationOfSeveralEntitiesInsideABoxBecomesOneComponentWithOneMeshPerFile)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    eCDynamicEntity * pFirst  = SceneTestEntity(pLayer, "Meadow_1", bCVector(0.0f, 0.0f, 0.0f));
    eCDynamicEntity * pSecond = SceneTestEntity(pLayer, "Meadow_2", bCVector(0.0f, 0.0f, 0.0f));
    eCDynamicEntity * pTarget = SceneTestEntity(pLayer, "Static", bCVector(0.0f, 0.0f, 0.0f));
    eCDynamicEntity * pBare   = SceneTestEntity(pLayer, "Bare", bCVector(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pFirst && pSecond && pTarget && pBare);
    // "grass" in both sources; the second also has "flower". Plants at x
    // 100 and 2100 (cells apart), and one of each source outside the box.
    eCVegetation_PS * pGrass = SceneTestVegetation(
        pFirst, {"grass._xmsh"},
        {bCVector(100.0f, 0.0f, 0.0f), bCVector(2100.0f, 0.0f, 0.0f), bCVector(9000.0f, 0.0f, 0.0f)});
    // Two meshes at two positions make four plants. Here the flower is mesh 0 and the grass mesh
    // 1, the reverse of what the merged component will have.
    eCVegetation_PS * pMixed = SceneTestVegetation(pSecond, {"flower._xmsh", "grass._xmsh"},
                                                   {bCVector(150.0f, 0.0f, 50.0f), bCVector(-9000.0f, 0.0f, 0.0f)});

    CTestSceneCompiler                    Compiler;
    iCSceneCompiler::iSStaticBoundaryItem Item;
    // X and Z reach from -3000 to 3000, so the plants at 9000 and -9000 fall outside.
    Item.m_boxBoundary = bCBox(bCVector(-3000.0f, -100.0f, -3000.0f), bCVector(3000.0f, 100.0f, 3000.0f));
    // The order of the sources decides the order of the merged meshes: grass is met first and
    // becomes mesh 0.
    Item.m_arrSources.Add(pFirst);
    Item.m_arrSources.Add(pBare); // no vegetation: passed over
    Item.m_arrSources.Add(pSecond);
    Compiler.OptimizeVegetation(pTarget, Item);

    eCEntityPropertySet * pSet = pTarget->GetPropertySet(eEPropertySetType_Vegetation);
    ASSERT_NE(pSet, nullptr);
    eCVegetation_PS const & Target = *static_cast<eCVegetation_PS const *>(pSet);
    // One mesh per file, in the order the files were met.
    ASSERT_EQ(Target.GetMeshCount(), 2);
    EXPECT_EQ(bCString("grass._xmsh"), Target.GetMeshAt(0)->GetMeshFilePath());
    EXPECT_EQ(bCString("flower._xmsh"), Target.GetMeshAt(1)->GetMeshFilePath());
    // The settings of a mesh are taken over with it; 0.25 is what the helper gave the source mesh.
    EXPECT_EQ(0.25f, Target.GetMeshAt(1)->GetWindStrength());
    // Two grass plants of the first source, a flower and a grass of the
    // second: four inside the box; the ones outside stay behind.
    EXPECT_EQ(SceneTestPlants(Target), 4);
    eCVegetation_GridNode const * pNode = Target.GetGrid()->GetNodeAt(bCVector2(150.0f, 50.0f));
    ASSERT_NE(pNode, nullptr);
    // The cell around (150, 50) holds the grass at 100 from the first source and the flower and
    // the grass at 150 from the second. The plant at 2100 lies in another cell.
    ASSERT_EQ(pNode->GetEntryCount(), 3);
    // Plants must be given the IDs of the merged meshes. In the second source grass was mesh 1 and
    // the flower mesh 0; had the old IDs been kept, the counts of these two checks would be the
    // same in total but swapped for that source's plants.
    EXPECT_EQ(2u, pNode->GetEntryCountFromMeshID(0)); // both sources' grass at x 100 and 150
    EXPECT_EQ(1u, pNode->GetEntryCountFromMeshID(1)); // the flower
    // The sources keep what they had.
    EXPECT_EQ(SceneTestPlants(*pGrass), 3);
    EXPECT_EQ(SceneTestPlants(*pMixed), 4);
    // A null target must simply be passed over; reaching the end of the test without a crash is
    // the check.
    Compiler.OptimizeVegetation(nullptr, Item);
}

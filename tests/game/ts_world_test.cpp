/*
 * Checks worlds, their sectors, layers and entities from activation through saving to release, and
 * plays the sample project through the running game. Three fixtures build on one another: the
 * first starts the game, the second writes the sample project to disk, the third puts a memory
 * sink under the audio and starts the game again. Tests of single rules use a world built in
 * memory, while those about files, loading and components open the project with StartWorld. The
 * current world, the scene admin, the module admin and the event source are shared by the whole
 * process, so tests that register a local object there take it out before it dies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_damage_ps.h"
#include "game/focus/ts_focusfilter2.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_book_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_sectorpersistence_ps.h"
#include "game/world/ts_worldeventsource.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/fmod/ts_fmodcontrol.h"
#include "tools/sampleworld/ts_sample_lockpick.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_talk.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"

namespace
{
    // The components the world entity must have. The test also compares the total count, so a type
    // added to the world entity has to be added here too.
    eEPropertySetType const g_arrWorldEntityTypes[] = {
        eEPropertySetType_Clock,         eEPropertySetType_Skydome,       eEPropertySetType_Precipitation,
        eEPropertySetType_SpeedTreeWind, eEPropertySetType_ScriptRoutine, eEPropertySetType_PhysicsScene,
        eEPropertySetType_Damage,        eEPropertySetType_GameScript,    eEPropertySetType_SectorPersistence};

    // The world's engine messages, "<type>" (with "s" when the parameter is a
    // sector and "w" when it is the world).
    class eCWorldWatcher : public eCEngineComponentBase
    {
    public:
        void EngineMessageProc(eSEngineMessage & a_Message) override
        {
            // Higher types are left before the parameter is read as an object pointer below.
            if (a_Message.m_u32Type > 14)
                return;
            auto *      pObject = reinterpret_cast<bCObjectBase *>(a_Message.m_uParameter);
            std::string strKind;
            // A sector is looked for from type 10 on only, a world in any type that gets this far.
            if (pObject && a_Message.m_u32Type >= 10 && pObject->IsKindOf(&gCSector::GetThisType()))
                strKind = "s";
            if (pObject && pObject->IsKindOf(&gCWorld::GetThisType()))
                strKind = "w";
            // Type 11 for a sector adds "11s " and for the world "11w ". The blank ends each
            // entry, so the tests can search the log for whole entries and their order.
            m_strSeen += std::to_string(a_Message.m_u32Type) + strKind + " ";
        }
        std::string m_strSeen;
    };

    // Listens for as long as it exists, so it must be made before StartWorld to see the first
    // event.
    class CLoadRecorder : public gIWorldEventClient
    {
    public:
        CLoadRecorder() { gCWorldEventSource::GetInstance().RegisterClient(this); }
        ~CLoadRecorder() override { gCWorldEventSource::GetInstance().UnregisterClient(this); }
        void OnWorldEvent(TSU32 a_u32Type, void * a_pSender, void * a_pData) override
        {
            ASSERT_EQ(a_u32Type, 1u);
            ASSERT_EQ(a_pSender, nullptr);
            // The event is copied, so the list stays valid after the sender's data is gone.
            m_arrEvents.push_back(*static_cast<gSWorldEventLoad *>(a_pData));
        }
        std::vector<gSWorldEventLoad> m_arrEvents;
    };

    // The front end's progress of a load event, in percent.
    int Progress(gSWorldEventLoad const & a_Event)
    {
        // The event before the first pass has pass -1 and no items. It counts as 0 percent, and
        // the division by the item count is avoided.
        if (a_Event.m_iPass < 0 || a_Event.m_iItemCount <= 0)
            return 0;
        // An item counts as finished when it is announced. Item 1 of 3 in pass 0 of 3 gives 0 / 3
        // + (2 / 3) / 3, so 22 percent after truncation. The last item of the last pass gives 100.
        // The minimums keep an index past its end from going above that.
        double const dPass  = std::min(a_Event.m_iPass, a_Event.m_iPassCount - 1);
        double const dItem  = std::min(a_Event.m_iItem, a_Event.m_iItemCount - 1) + 1;
        double const dCount = a_Event.m_iPassCount;
        return static_cast<int>(100.0 * (dPass / dCount + (dItem / a_Event.m_iItemCount) / dCount));
    }

    // Adds to the int behind a_pUser and asks for the next entity, so the caller has to set the
    // counter to 0 first.
    bool CountEntity(eCEntity *, void * a_pUser)
    {
        ++*static_cast<int *>(a_pUser);
        return true;
    }

    // True for the first entity and false for the second, which leaves the counter at 2 if the
    // walk stops at once.
    bool StopAtSecond(eCEntity *, void * a_pUser)
    {
        return ++*static_cast<int *>(a_pUser) < 2;
    }

    // The base of all fixtures here. The sandbox starts a new game for each test, and a failed
    // start ends the test before its body.
    class World : public ::testing::Test
    {
    protected:
        void         SetUp() override { ASSERT_EQ(m_Game.Start(), bEResult_Ok); }
        CGameSandbox m_Game;
    };

    // The sample project on disk, written by its generator's writer.
    class SampleWorld : public World
    {
    protected:
        // The files are written before any test body runs, so a body may change single files first
        // and open the project afterwards.
        void SetUp() override
        {
            World::SetUp();
            ASSERT_TRUE(g_WriteSampleWorld());
        }
    };

    // Frames of 100 ms of the engine's clock, each processing what the mask names.
    void WorldTestStepFrames(int a_iFrames, TSU32 a_u32Mask)
    {
        // The timer is shared by the process; what is set on it here has to be undone at the end.
        eCTimer & Timer = eCTimer::GetInstance();
        // A sleep function that does nothing lets the frames follow one another without waiting in
        // real time.
        Timer.SetSleep([](TSU32, void *) {}, nullptr);
        Timer.SetFixedFrameTime(100.0f);
        for (int i = 0; i < a_iFrames; ++i)
        {
            // The frame counter and the time go forward before the components are processed, so
            // each step sees its own frame. 20 frames make two seconds of engine time.
            Timer.IncreaseMasterFrameCounter();
            Timer.Update(TSFalse);
            eCProcessor::GetInstance().Process(a_u32Mask);
        }
        // Back to measured time and the usual sleep, or the next test would run on fixed frames.
        Timer.SetFixedFrameTime(0.0f);
        Timer.SetSleep(nullptr, nullptr);
    }

    // The sample project with the audio stand-in mixing into memory.
    class SampleWorldSound : public SampleWorld
    {
    protected:
        void SetUp() override
        {
            // The library's state is cleared and the memory sink chosen before the game starts,
            // since the game opens the audio system during its start.
            FMODTest_Reset();
            FMODTest_SetSink(FMODTEST_SINK_MEMORY, nullptr, 4800);
            SampleWorld::SetUp();
            // A fatal failure inside the called SetUp returns from that function only, so it has
            // to be asked for here before going on.
            if (HasFatalFailure())
                return;
            // The program finds the sample sound among the files of its
            // start; so does the game when it starts again.
            m_Game.Stop();
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
        }
        // Keeps the memory sink from reaching the tests that follow.
        void TearDown() override { FMODTest_Reset(); }
    };
} // namespace

// Without files: the world is made in memory with two named sectors and has to supply its system
// sector, system layers and world entity itself.
TEST_F(World, AnInMemoryWorldActivatesWithItsSystemLayersAndWorldEntity)
{
    EXPECT_EQ(gCWorld::GetCurrentWorld(), nullptr);
    CTestWorld Test({"Sector_A", "Sector_B"});
    ASSERT_TRUE(Test.IsActivated());
    gCWorld & W = Test.World();
    EXPECT_EQ(gCWorld::GetCurrentWorld(), &W);
    EXPECT_EQ(gCProject::GetCurrentProject(), Test.Project());
    EXPECT_STREQ(Test.Project()->GetActiveWorld().GetText(), "TestWorld");
    EXPECT_TRUE(W.IsActive());
    EXPECT_TRUE(W.HasSystemLayers());
    ASSERT_NE(W.GetSystemSector(), nullptr);
    EXPECT_TRUE(W.GetSystemSector()->IsSysSector());
    // The two named sectors and the system sector.
    EXPECT_EQ(W.GetSectorCount(), 3);
    eCDynamicEntity * pMCP = W.GetWorldEntity();
    ASSERT_NE(pMCP, nullptr);
    EXPECT_STREQ(pMCP->GetName().GetText(), "World_MCP");
    EXPECT_EQ(W.GetSectorForEntity(pMCP), W.GetSystemSector());
    for (eEPropertySetType enuType : g_arrWorldEntityTypes)
        EXPECT_TRUE(pMCP->HasPropertySet(enuType)) << enuType;
    // Exactly the nine listed types, so no component is missing and none is extra.
    EXPECT_EQ(pMCP->GetPropertySetCount(), 9);
    // A second call finds it and adds only what is missing.
    ASSERT_TRUE(pMCP->RemovePropertySet(bCString("gCClock_PS")));
    EXPECT_EQ(W.CreateWorldMCP(), pMCP);
    EXPECT_EQ(pMCP->GetPropertySetCount(), 9);
    EXPECT_TRUE(pMCP->HasPropertySet(eEPropertySetType_Clock));
}

// Upper and lower case are the same, but nothing else is forgiven: a trailing blank makes another
// name, and an empty name finds nothing.
TEST_F(World, SectorsAreFoundByNameWithAsciiCaseFolding)
{
    CTestWorld Test({"Sector_A", "Sector_B"});
    gCWorld &  W = Test.World();
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcFound;
    };
    for (SCase const & Case :
         {SCase{"Sector_A", "Sector_A"}, SCase{"sector_a", "Sector_A"}, SCase{"SECTOR_B", "Sector_B"},
          SCase{"Sector_C", nullptr}, SCase{"", nullptr}, SCase{"Sector_A ", nullptr}})
    {
        gCSector * pSector = W.GetSector(bCString(Case.m_pcName));
        if (!Case.m_pcFound)
            EXPECT_EQ(pSector, nullptr) << Case.m_pcName;
        else
        {
            ASSERT_NE(pSector, nullptr) << Case.m_pcName;
            // The sector keeps its own spelling, whatever case it was asked for in.
            EXPECT_STREQ(pSector->GetFileBaseName().GetText(), Case.m_pcFound);
        }
    }
    // Null and the indices just outside the list, -1 and the count itself, answer null.
    EXPECT_EQ(W.GetSectorForEntity(nullptr), nullptr);
    EXPECT_EQ(W.GetSectorAt(-1), nullptr);
    EXPECT_EQ(W.GetSectorAt(W.GetSectorCount()), nullptr);
}

// Covers the two ways a world refuses, not being active and being told to, and where entities go
// when it doesn't.
TEST_F(World, FactoriesMakeEntitiesWhereTheyBelongAndRefuseWhenTheWorldDoes)
{
    // A world that was never activated has no layer to put an entity in, so each factory answers
    // null.
    gCWorld Inactive;
    Inactive.SetFileBaseName(bCString("Inactive"));
    EXPECT_EQ(Inactive.CreateDynamicEntity(), nullptr);
    EXPECT_EQ(Inactive.CreateTempDynamicEntity(), nullptr);
    EXPECT_EQ(Inactive.CreateWorldMCP(), nullptr);

    CTestWorld        Test;
    gCWorld &         W       = Test.World();
    eCDynamicEntity * pEntity = W.CreateDynamicEntity();
    ASSERT_NE(pEntity, nullptr);
    // Without a layer named, the entity goes to the system sector.
    EXPECT_EQ(W.GetSectorForEntity(pEntity), W.GetSystemSector());
    EXPECT_FALSE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));

    bTObjArray<bCString> arrClasses;
    // Five names lead to two components: the unknown class, the repeated one and the class that
    // isn't a component are passed over, and the entity is still made.
    for (char const * pcClass : {"gCClock_PS", "NoSuchClass", "gCClock_PS", "gCDamage_PS", "gCWorld"})
        arrClasses.Add(bCString(pcClass));
    eCDynamicEntity * pWithSets = W.CreateDynamicEntity(arrClasses);
    ASSERT_NE(pWithSets, nullptr);
    EXPECT_EQ(pWithSets->GetPropertySetCount(), 2);
    EXPECT_TRUE(pWithSets->HasPropertySet(eEPropertySetType_Clock));
    EXPECT_TRUE(pWithSets->HasPropertySet(eEPropertySetType_Damage));

    eCDynamicEntity * pTemp = W.CreateTempDynamicEntity(bCString("gCDamage_PS"));
    ASSERT_NE(pTemp, nullptr);
    // A temporary entity has the flag and belongs to no sector.
    EXPECT_TRUE(pTemp->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
    EXPECT_TRUE(pTemp->HasPropertySet(eEPropertySetType_Damage));
    EXPECT_EQ(W.GetSectorForEntity(pTemp), nullptr);

    // The refusal is a switch: once it is taken back the same call works again.
    W.SetRefuseEntities(TSTrue);
    EXPECT_EQ(W.CreateDynamicEntity(), nullptr);
    EXPECT_EQ(W.CreateTempDynamicEntity(), nullptr);
    W.SetRefuseEntities(TSFalse);
    EXPECT_NE(W.CreateDynamicEntity(), nullptr);
}

// The child needs no layer named for it: its parent decides where it lives, its template what it
// is made from.
TEST_F(World, ChildrenFromTemplatesJoinTheParentsContextAndNameTheTemplate)
{
    CTestWorld         Test;
    gCWorld &          W         = Test.World();
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    pTemplate->SetName(bCString("Child_Template"));

    // Made in Sector_A and not in the system layer, so the child's sector shows that it followed
    // its parent.
    eCDynamicEntity * pParent = Test.Layer("Sector_A")->CreateDynamicEntity();
    ASSERT_NE(pParent, nullptr);
    eCDynamicEntity * pChild = W.CreateChildEntityFromTemplate(pParent, pTemplate);
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetParent(), pParent);
    EXPECT_EQ(pChild->GetCreator(), pTemplate);
    EXPECT_EQ(pChild->GetContext(), pParent->GetContext());
    EXPECT_EQ(W.GetSectorForEntity(pChild), Test.Sector("Sector_A"));

    // Refusals: no parent, no template, a template as parent, a refusing world.
    EXPECT_EQ(W.CreateChildEntityFromTemplate(nullptr, pTemplate), nullptr);
    EXPECT_EQ(W.CreateChildEntityFromTemplate(pParent, nullptr), nullptr);
    W.SetRefuseEntities(TSTrue);
    EXPECT_EQ(W.CreateChildEntityFromTemplate(pParent, pTemplate), nullptr);
    W.SetRefuseEntities(TSFalse);
    // Gives back the reference that creating the template left with the test.
    pTemplate->ReleaseReference();
}

TEST_F(World, ChildrenFromTemplatesStandWhereTheirParentStandsAtOnce)
{
    // A parent that stands still after its child is made: the child's
    // world is the parent's at once, with the template's place under it.
    CTestWorld         Test;
    gCWorld &          W       = Test.World();
    eCDynamicEntity *  pParent = Test.Layer("Sector_A")->CreateDynamicEntity();
    eCTemplateEntity * pAtHand = eCTemplateEntity::CreateNewEntity();
    eCTemplateEntity * pAbove  = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pParent, nullptr);
    ASSERT_NE(pAtHand, nullptr);
    ASSERT_NE(pAbove, nullptr);
    // Only this template has a place of its own; the other one stays at the origin and so lands
    // exactly on the parent.
    pAbove->SetPosition(bCVector(0.0f, 50.0f, 10.0f));
    bCMatrix matParent;
    matParent.SetToTranslation(bCVector(300.0f, 20.0f, -150.0f));
    // Set before the children are made and never touched again, so no later move of the parent can
    // bring them into place.
    pParent->SetToWorldMatrix(matParent);
    struct SCase
    {
        eCTemplateEntity * m_pTemplate;
        // The parent's matrix only shifts, so the places add up: (300, 20, -150) and (0, 50, 10)
        // give (300, 70, -140).
        bCVector           m_vecExpected;
    } const arrCases[] = {{pAtHand, bCVector(300.0f, 20.0f, -150.0f)}, {pAbove, bCVector(300.0f, 70.0f, -140.0f)}};
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity * pChild = W.CreateChildEntityFromTemplate(pParent, Case.m_pTemplate);
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(pChild->GetWorldPosition(), Case.m_vecExpected);
    }
    pAtHand->ReleaseReference();
    pAbove->ReleaseReference();
}

// Spawn takes its place from a matrix or, without one, from a reference entity; both ways are
// tried, and the first entity serves as the reference of the second.
TEST_F(World, SpawnNamesAndPlacesTheNewEntity)
{
    CTestWorld         Test;
    gCWorld &          W         = Test.World();
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    bCMatrix matAt;
    matAt.SetToTranslation(bCVector(100.0f, 20.0f, -5.0f));
    eCDynamicEntity * pSpawned = W.Spawn(pTemplate, nullptr, bCString("Spawned"), &matAt);
    ASSERT_NE(pSpawned, nullptr);
    EXPECT_STREQ(pSpawned->GetName().GetText(), "Spawned");
    EXPECT_EQ(pSpawned->GetCreator(), pTemplate);
    EXPECT_EQ(pSpawned->GetWorldMatrix().GetTranslation(), bCVector(100.0f, 20.0f, -5.0f));
    // Its own matrix holds the place too: an update of what follows from
    // it (a move, its boxes) leaves it there.
    pSpawned->UpdateChildDependencies();
    // If only the world matrix had been set, the update would have computed it again from the
    // entity's own matrix and moved the entity away.
    EXPECT_EQ(pSpawned->GetWorldMatrix().GetTranslation(), bCVector(100.0f, 20.0f, -5.0f));
    // At the reference entity, without a name.
    eCDynamicEntity * pAtReference = W.Spawn(pTemplate, pSpawned, bCString(), nullptr);
    ASSERT_NE(pAtReference, nullptr);
    EXPECT_TRUE(pAtReference->GetName().IsEmpty());
    // No matrix was given, so the place is that of the reference entity.
    EXPECT_EQ(pAtReference->GetWorldMatrix().GetTranslation(), bCVector(100.0f, 20.0f, -5.0f));
    // A name alone isn't enough: without a template nothing is made.
    EXPECT_EQ(W.Spawn(nullptr, nullptr, bCString("None"), nullptr), nullptr);
    pTemplate->ReleaseReference();
}

// A creature of the sample (the walker's actor and the villagers' figure
// mesh): spawned at a place, its boxes and sphere hold both components'
// boundaries there from the start, before anything moves it, as the same
// entity made in a layer and brought up to date there has them; the focus
// reads the same position of both.
TEST_F(SampleWorld, ASpawnedFigureHasItsComponentsBoxAtItsPlaceBeforeItMoves)
{
    // The sample project is needed for the actor and mesh files that the two components load.
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName());
    ASSERT_NE(pWorld, nullptr);
    eCTemplateEntity * pTemplate  = eCTemplateEntity::CreateNewEntity();
    auto *             pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
    // The properties get their initial values before the file path is set, so that the path isn't
    // overwritten by them.
    pAnimation->PostInitializeProperties();
    pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
    ASSERT_TRUE(pTemplate->AddPropertySet(pAnimation));
    // The template holds the component now; the test only gives back its own reference.
    pAnimation->ReleaseReference();
    auto * pMesh = new eCMesh_PS;
    pMesh->SetMeshFileName(bCString("Sample_Villager._xmsh"));
    ASSERT_TRUE(pTemplate->AddPropertySet(pMesh));
    pMesh->ReleaseReference();
    // Read from the component itself as the yardstick. Without a valid box the comparison below
    // would prove nothing.
    bCBox MeshBox;
    pMesh->GetBoundary(MeshBox, TSFalse);
    ASSERT_TRUE(MeshBox.IsValid()) << "the figure mesh is found with its box";

    bCMatrix matAt;
    matAt.SetToTranslation(bCVector(1000.0f, 20.0f, -500.0f));
    eCDynamicEntity * pSpawned = pWorld->Spawn(pTemplate, nullptr, bCString("Spawned"), &matAt);
    ASSERT_NE(pSpawned, nullptr);
    // The same figure made the long way: an empty entity filled from the template, moved, and
    // updated by hand. The spawned one gets no such update, and its boxes must match all the same.
    eCDynamicEntity * pPlaced = pWorld->CreateDynamicEntity();
    ASSERT_NE(pPlaced, nullptr);
    pPlaced->CreateFromTemplate(*pTemplate);
    pPlaced->SetToWorldMatrix(matAt);
    pPlaced->UpdateAll(TSFalse);

    // The mesh's local box carried to the spawn place by the same matrix that Spawn was given.
    bCBox Expected = MeshBox;
    Expected *= matAt;
    bCBox const & Spawned = pSpawned->GetWorldNodeBoundary();
    EXPECT_TRUE(pSpawned->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid));
    // Contained and not equal, because the walker's actor adds its own box to the mesh's.
    EXPECT_TRUE(Spawned.Contains(Expected)) << "the mesh's box, at the spawn place";
    EXPECT_EQ(Spawned.GetMin(), pPlaced->GetWorldNodeBoundary().GetMin());
    EXPECT_EQ(Spawned.GetMax(), pPlaced->GetWorldNodeBoundary().GetMax());
    EXPECT_EQ(pSpawned->GetWorldNodeSphere().GetPosition(), pPlaced->GetWorldNodeSphere().GetPosition());
    EXPECT_EQ(pSpawned->GetWorldNodeSphere().GetRadius(), pPlaced->GetWorldNodeSphere().GetRadius());
    EXPECT_TRUE(pSpawned->GetWorldTreeBoundary().Contains(Spawned));
    bCVector const vecFocus = gCFocusInteractFilter2::GetFocusPosition(pSpawned);
    EXPECT_EQ(vecFocus, gCFocusInteractFilter2::GetFocusPosition(pPlaced));
    // The focus point is the middle of the world box, so a box left at the origin would put the
    // focus there too.
    EXPECT_EQ(vecFocus, Spawned.GetCenter());
    EXPECT_EQ(vecFocus.GetX(), 1000.0f);
    EXPECT_EQ(vecFocus.GetZ(), -500.0f);
    pTemplate->ReleaseReference();
}

// Counts before and after adding three entities, so the world's own entities needn't be known by
// number.
TEST_F(World, EnumEntitiesWalksEverySectorAndStopsWhenAsked)
{
    CTestWorld Test({"Sector_A", "Sector_B"});
    gCWorld &  W       = Test.World();
    int        iBefore = 0;
    ASSERT_TRUE(W.EnumEntities(&CountEntity, &iBefore, 1));
    ASSERT_NE(Test.Layer("Sector_A")->CreateDynamicEntity(), nullptr);
    ASSERT_NE(Test.Layer("Sector_B")->CreateDynamicEntity(), nullptr);
    ASSERT_NE(W.CreateTempDynamicEntity(), nullptr);
    int iAfter = 0;
    ASSERT_TRUE(W.EnumEntities(&CountEntity, &iAfter, 0));
    // Two entities, plus a root for each layer that had none, plus the
    // temporary layer's entity and root.
    EXPECT_EQ(iAfter, iBefore + 6);
    // The walk must end with the second entity although more are there, and its false result tells
    // the caller that it was stopped.
    int iStopped = 0;
    EXPECT_FALSE(W.EnumEntities(&StopAtSecond, &iStopped, 0));
    EXPECT_EQ(iStopped, 2);
    // Without a callback there is nothing to walk for, and the answer is false as for a stopped
    // walk.
    EXPECT_FALSE(W.EnumEntities(nullptr, nullptr, 0));
}

namespace
{
    // Entities without a name are passed over, so the list holds only what a test named and the
    // named parts of the world.
    bool CollectName(eCEntity * a_pEntity, void * a_pUser)
    {
        if (!a_pEntity->GetName().IsEmpty())
            static_cast<std::vector<std::string> *>(a_pUser)->push_back(a_pEntity->GetName().GetText());
        return true;
    }

    // Refuses to go on at the first entity, which needs no counter.
    bool StopAtFirst(eCEntity *, void *)
    {
        return false;
    }
} // namespace

// Temporary has two sources here: an entity marked so in an ordinary layer, and one made in the
// temporary layer. The filter has to leave out both.
TEST_F(World, EnumEntitiesWithThePersistentFlagPassesOverTemporaryEntities)
{
    CTestWorld        Test({"Sector_A"});
    gCWorld &         W        = Test.World();
    eCDynamicEntity * pKept    = Test.Layer("Sector_A")->CreateDynamicEntity();
    eCDynamicEntity * pMarked  = Test.Layer("Sector_A")->CreateDynamicEntity();
    eCDynamicEntity * pTempLyr = W.CreateTempDynamicEntity();
    ASSERT_TRUE(pKept && pMarked && pTempLyr);
    pKept->SetName(bCString("Kept"));
    pMarked->SetName(bCString("Marked"));
    // Marked after its creation; it stays in Sector_A's layer and can be told apart only by its
    // flag.
    pMarked->SetTemporary();
    pTempLyr->SetName(bCString("InTempLayer"));

    struct
    {
        // The expected names are in walking order, with the sector's layer before the temporary
        // one.
        TSU32                    m_u32Flags;
        std::vector<std::string> m_arrExpected;
    } const arrCases[] = {
        {0, {"Kept", "Marked", "InTempLayer"}},
        {gCWorld::ms_u32EnumPersistentOnly, {"Kept"}},
        // Bits without a meaning change nothing.
        {2, {"Kept", "Marked", "InTempLayer"}},
        {gCWorld::ms_u32EnumPersistentOnly | 2, {"Kept"}},
    };
    for (auto const & Case : arrCases)
    {
        std::vector<std::string> arrSeen;
        // True even when entities were filtered out: leaving one out isn't the same as stopping.
        EXPECT_TRUE(W.EnumEntities(&CollectName, &arrSeen, Case.m_u32Flags));
        // The layers' roots and the world entity are walked too.
        for (char const * pcOther : {"DRE", "World_MCP"})
            arrSeen.erase(std::remove(arrSeen.begin(), arrSeen.end(), std::string(pcOther)), arrSeen.end());
        EXPECT_EQ(arrSeen, Case.m_arrExpected) << "flags " << Case.m_u32Flags;
    }
    // The callback still stops the filtered walk, and the walk says so.
    EXPECT_FALSE(W.EnumEntities(&StopAtFirst, nullptr, gCWorld::ms_u32EnumPersistentOnly));
    // The flag doesn't change the answer for a missing callback.
    EXPECT_FALSE(W.EnumEntities(nullptr, nullptr, gCWorld::ms_u32EnumPersistentOnly));
}

// Reads the order of the release from the message log, where the parts are bracketed: the world
// around its sectors, each sector around its layers.
TEST_F(World, ReleaseAnnouncesItselfAndEverySectorAndEndsTheCurrentWorld)
{
    eCWorldWatcher Watcher;
    // Registered before the world is made, so that the activation is logged as well.
    eCModuleAdmin::GetInstance().RegisterModule(Watcher, 30, bCGuid("{8D7B7D2C-5B0B-4C8E-9E2E-0A1B2C3D4E5F}"));
    {
        CTestWorld Test({"Sector_A"});
        EXPECT_NE(Watcher.m_strSeen.find("0w"), std::string::npos) << Watcher.m_strSeen;
        // Drops the messages of the activation, so the positions checked below count from the
        // start of the release.
        Watcher.m_strSeen.clear();
        Test.World().ReleaseData();
        EXPECT_EQ(gCWorld::GetCurrentWorld(), nullptr);
        EXPECT_FALSE(Test.World().HasSystemLayers());
        EXPECT_EQ(Test.World().CreateDynamicEntity(), nullptr);
        // The world's own release brackets deactivation (1), each sector's
        // release (11 before its layers go, 12 after) and the message after
        // deactivation (2).
        std::string const & strSeen = Watcher.m_strSeen;
        // Found at position 0, so these two entries open the release and no sector was announced
        // before them.
        EXPECT_EQ(strSeen.find("11w 1w "), 0u) << strSeen;
        // The text is seven characters long, hence the subtraction; the two entries close the
        // release.
        EXPECT_EQ(strSeen.substr(strSeen.size() - 7), "2w 12w ") << strSeen;
        // Sector_A and the system sector give two "11s " entries; a third would mean that a sector
        // was released twice.
        std::size_t uFirst = strSeen.find("11s ");
        ASSERT_NE(uFirst, std::string::npos) << strSeen;
        std::size_t uSecond = strSeen.find("11s ", uFirst + 1);
        ASSERT_NE(uSecond, std::string::npos) << strSeen;
        EXPECT_EQ(strSeen.find("11s ", uSecond + 1), std::string::npos) << strSeen;
        // The first sector is finished before the second begins, so the releases don't overlap.
        EXPECT_LT(strSeen.find("12s "), uSecond) << strSeen;
        EXPECT_NE(strSeen.find("12s ", uSecond), std::string::npos) << strSeen;
    }
    // The watcher is a local object and must leave the module admin before it is destroyed. The
    // world's scope has ended by then.
    eCModuleAdmin::GetInstance().UnregisterModule(Watcher);
}

// The world isn't released by hand here: taking down the workspace has to do it, while the test
// still holds the world.
TEST_F(World, TheWorkspacesDestructionReleasesTheWorldsData)
{
    CTestWorld Test;
    ASSERT_EQ(gCWorld::GetCurrentWorld(), &Test.World());
    m_Game.App().DestroyWorkspace();
    EXPECT_EQ(gCWorld::GetCurrentWorld(), nullptr);
    EXPECT_FALSE(Test.World().IsActive());
}

// --- sectors and layers ------------------------------------------------------------------------

TEST_F(World, SectorLayersAreFoundInsertedAndRemoved)
{
    // A sector that was only named, without data, can't hold layers; it answers null for both
    // calls.
    gCSector NoData;
    NoData.SetFileBaseName(bCString("NoData"));
    EXPECT_EQ(NoData.InsertNewDynamicLayer(bCString("L"), gEEntityType_Dynamic), nullptr);
    EXPECT_EQ(NoData.GetDynamicLayer(bCString("L")), nullptr);

    CTestWorld       Test;
    gCSector *       pSector = Test.Sector("Sector_A");
    // Found although the case differs from the layer's name.
    gCDynamicLayer * pLayer  = pSector->GetDynamicLayer(bCString("sector_a_dynamic"));
    ASSERT_NE(pLayer, nullptr);
    // Inserting under a name that is taken gives the layer already there, again in any case, so no
    // double can arise.
    EXPECT_EQ(pSector->InsertNewDynamicLayer(bCString("SECTOR_A_DYNAMIC"), gEEntityType_Dynamic), pLayer);
    gCDynamicLayer * pSecond = pSector->InsertNewDynamicLayer(bCString("Second"), gEEntityType_Static);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetEntityType(), gEEntityType_Static);
    EXPECT_EQ(pSector->GetDynamicLayerCount(), 2);
    // An empty name could never be looked up and is refused.
    EXPECT_EQ(pSector->InsertNewDynamicLayer(bCString(""), gEEntityType_Dynamic), nullptr);
    // The second removal of the same layer finds nothing and says so, and the count falls by one
    // only.
    EXPECT_TRUE(pSector->RemoveDynamicLayer(pSecond));
    EXPECT_FALSE(pSector->RemoveDynamicLayer(pSecond));
    EXPECT_EQ(pSector->GetDynamicLayerCount(), 1);
    EXPECT_EQ(pSector->GetDynamicLayerAt(1), nullptr);
}

// Membership is asked of the sector, but it is its layers that hold the entities and that have to
// follow its state.
TEST_F(World, ContainsEntityAndEnableFollowTheLayers)
{
    CTestWorld        Test({"Sector_A", "Sector_B"});
    eCDynamicEntity * pEntity = Test.Layer("Sector_A")->CreateDynamicEntity();
    ASSERT_NE(pEntity, nullptr);
    EXPECT_TRUE(Test.Sector("Sector_A")->ContainsEntity(*pEntity));
    EXPECT_FALSE(Test.Sector("Sector_B")->ContainsEntity(*pEntity));

    // Disabling the sector disables its layer with it.
    Test.Sector("Sector_A")->Enable(TSFalse);
    EXPECT_FALSE(Test.Sector("Sector_A")->IsEnabled());
    EXPECT_FALSE(Test.Layer("Sector_A")->IsEnabled());
    // The switch applies to all sectors. While it is off, Enable marks the sector as enabled but
    // leaves its layer off.
    gCSector::EnableSectorActivation(TSFalse);
    Test.Sector("Sector_A")->Enable(TSTrue);
    EXPECT_TRUE(Test.Sector("Sector_A")->IsEnabled());
    EXPECT_FALSE(Test.Layer("Sector_A")->IsEnabled());
    // Turning the switch on again doesn't reach the layer by itself; the following Enable does. It
    // also restores the state that other tests expect.
    gCSector::EnableSectorActivation(TSTrue);
    Test.Sector("Sector_A")->Enable(TSTrue);
    EXPECT_TRUE(Test.Layer("Sector_A")->IsEnabled());
}

// Tries each name on a world with two sectors, so that changing the wrong one would show.
TEST_F(World, SectorStatusFindsTheSectorWithAsciiCaseFoldingAndSetsIt)
{
    CTestWorld Test({"Sector_A", "Dungeon_Titan"});
    gCWorld &  W = Test.World();
    // The rows build on one another: the third leaves Dungeon_Titan off, and the rows after it
    // check that it stays so.
    struct SCase
    {
        char const * pcName;
        TSBool       bEnabled;
        TSBool       bFound;
        char const * pcSector; // the sector that changes
    } const arrCases[] = {
        {"Dungeon_Titan", TSFalse, TSTrue, "Dungeon_Titan"},
        {"dungeon_titan", TSTrue, TSTrue, "Dungeon_Titan"},
        {"DUNGEON_TITAN", TSFalse, TSTrue, "Dungeon_Titan"},
        {"SECTOR_a", TSFalse, TSTrue, "Sector_A"},
        {"Sector_A", TSTrue, TSTrue, "Sector_A"},
        {"Sector_", TSFalse, TSFalse, nullptr},
        {"Sector_A_", TSFalse, TSFalse, nullptr},
        {"", TSFalse, TSFalse, nullptr},
        {"Dungeon\xC4Titan", TSFalse, TSFalse, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        // Both states are taken before the call, because a row that names no sector must leave
        // both alone.
        TSBool const bTitanBefore = Test.Sector("Dungeon_Titan")->IsEnabled();
        TSBool const bABefore     = Test.Sector("Sector_A")->IsEnabled();
        EXPECT_EQ(W.SetSectorStatus(bCString(Case.pcName), Case.bEnabled), Case.bFound) << Case.pcName;
        // An empty text stands for no change, as it equals neither sector name in the comparisons.
        std::string const strChanged = Case.pcSector ? Case.pcSector : "";
        EXPECT_EQ(Test.Sector("Dungeon_Titan")->IsEnabled(),
                  strChanged == "Dungeon_Titan" ? Case.bEnabled : bTitanBefore)
            << Case.pcName;
        EXPECT_EQ(Test.Sector("Sector_A")->IsEnabled(), strChanged == "Sector_A" ? Case.bEnabled : bABefore)
            << Case.pcName;
        // The status of an unknown sector reads as false, so it can't be told from a disabled one
        // by this call alone.
        EXPECT_EQ(W.GetSectorStatus(bCString(Case.pcName)), Case.bFound && Case.bEnabled) << Case.pcName;
    }
    // Its layers follow.
    ASSERT_TRUE(W.SetSectorStatus(bCString("sector_a"), TSFalse));
    EXPECT_FALSE(Test.Layer("Sector_A")->IsEnabled());
    ASSERT_TRUE(W.SetSectorStatus(bCString("sector_a"), TSTrue));
    EXPECT_TRUE(Test.Layer("Sector_A")->IsEnabled());
}

// Writes a layer's body to memory, looks at its first bytes and reads it into a layer that never
// saw the entity.
TEST_F(World, TheLayerDataStartsWithItsMagicAndVersionAndComesBack)
{
    CTestWorld        Test;
    gCDynamicLayer *  pLayer  = Test.Layer("Sector_A");
    eCDynamicEntity * pEntity = pLayer->CreateDynamicEntity();
    ASSERT_NE(pEntity, nullptr);
    pEntity->SetName(bCString("Kept"));
    bCMemoryStream Stream;
    ASSERT_TRUE(pLayer->WriteBody(Stream));
    std::vector<TSU8> arrBytes(Stream.GetSize());
    // Writing left the position at the end, so it goes back before the bytes are read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    ASSERT_GE(arrBytes.size(), 10u);
    // The head is ten bytes: eight for the magic and a 16-bit version, low byte first, so version
    // 1 is stored as 1 and 0.
    EXPECT_EQ(std::string(arrBytes.begin(), arrBytes.begin() + 8), "TESSELDL");
    EXPECT_EQ(arrBytes[8], 1);
    EXPECT_EQ(arrBytes[9], 0);

    gCDynamicLayer Copy;
    // The copy needs its context before a body can be read into it.
    ASSERT_TRUE(Copy.CreateData());
    bCMemoryStream In;
    In.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    In.Seek(0, bEStreamSeekMode_Begin);
    // The text names the source in reports; there is no file behind it.
    ASSERT_TRUE(Copy.ReadBody(In, bCString("memory")));
    int iEntities = 0;
    Copy.GetContext()->EnumEntities(&CountEntity, &iEntities);
    EXPECT_EQ(iEntities, 2); // the root "DRE" and the entity
    ASSERT_NE(Copy.GetContext()->GetGraph(), nullptr);
    EXPECT_STREQ(Copy.GetContext()->GetGraph()->QueryEntity()->GetName().GetText(), "DRE");
    // The copy belongs to no sector that would release it.
    Copy.ReleaseData();
}

// Good bytes are damaged in one way at a time, and each copy is read into the same filled layer,
// which has to come through all of them unchanged.
TEST_F(World, BadLayerDataFailsWithAReportAndKeepsTheTree)
{
    CTestWorld       Test;
    gCDynamicLayer * pLayer = Test.Layer("Sector_A");
    ASSERT_NE(pLayer->CreateDynamicEntity(), nullptr);
    bCMemoryStream Good;
    ASSERT_TRUE(pLayer->WriteBody(Good));
    std::vector<TSU8> arrGood(Good.GetSize());
    Good.Seek(0, bEStreamSeekMode_Begin);
    Good.Read(arrGood.data(), static_cast<TSU32>(arrGood.size()));

    struct SCase
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrBytes;
        char const *      m_pcReport;
    };
    std::vector<TSU8> arrMagic = arrGood;
    // Index 7 is the last letter of the magic, so a comparison that stops early would miss it.
    arrMagic[7]                = 'X';
    std::vector<TSU8> arrNewer = arrGood;
    // The low byte of the version. Both a newer version and 0 are refused, so only known versions
    // are taken.
    arrNewer[8]                = 2;
    std::vector<TSU8> arrZero  = arrGood;
    arrZero[8]                 = 0;
    std::vector<TSU8> arrCut   = arrGood;
    // The head stays whole and the cut falls behind it, so the failure has to come from the
    // context.
    arrCut.resize(arrGood.size() / 2);
    // A good ten-byte head followed by 40 bytes that are no context.
    std::vector<TSU8> arrBody(arrGood.begin(), arrGood.begin() + 10);
    arrBody.insert(arrBody.end(), 40, 0xEE);
    // The third value is a part of the fault text that tells the causes apart. Nine bytes are the
    // longest input that still can't hold a head.
    std::vector<SCase> const arrCases = {
        {"empty", {}, "too short"},
        {"nine bytes", std::vector<TSU8>(arrGood.begin(), arrGood.begin() + 9), "too short"},
        {"other magic", arrMagic, "TESSELDL"},
        {"newer version", arrNewer, "unknown version 2"},
        {"version 0", arrZero, "unknown version 0"},
        {"cut in the context", arrCut, "no readable context"},
        {"garbage context", arrBody, "no readable context"},
    };
    int iBefore = 0;
    pLayer->GetContext()->EnumEntities(&CountEntity, &iBefore);
    for (SCase const & Case : arrCases)
    {
        // A new capture for each case, so that the report of one can't satisfy the next.
        FaultCapture   Capture;
        bCMemoryStream In;
        // Nothing is written for the empty case, which leaves an empty stream.
        if (!Case.m_arrBytes.empty())
            In.Write(Case.m_arrBytes.data(), static_cast<TSU32>(Case.m_arrBytes.size()));
        In.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_FALSE(pLayer->ReadBody(In, bCString("layer.lrdyn"))) << Case.m_pcName;
        // The stream is left failed as well, so a caller that looks only at the stream still
        // learns of it.
        EXPECT_TRUE(In.IsFailed()) << Case.m_pcName;
        // The report carries the name given to ReadBody, without which nobody could tell which
        // layer was bad.
        EXPECT_TRUE(Capture.Reported("layer.lrdyn")) << Case.m_pcName << ": " << g_strReport;
        EXPECT_TRUE(Capture.Reported(Case.m_pcReport)) << Case.m_pcName << ": " << g_strReport;
        int iAfter = 0;
        pLayer->GetContext()->EnumEntities(&CountEntity, &iAfter);
        // The same number as before: the old tree wasn't cleared for a body that turned out to be
        // unreadable.
        EXPECT_EQ(iAfter, iBefore) << Case.m_pcName;
    }
    // A locked context is never read into.
    pLayer->GetContext()->Lock();
    bCMemoryStream In;
    In.Write(arrGood.data(), static_cast<TSU32>(arrGood.size()));
    In.Seek(0, bEStreamSeekMode_Begin);
    // These are the good bytes, so the lock is the only reason to refuse them.
    EXPECT_FALSE(pLayer->ReadBody(In, bCString("layer.lrdyn")));
    // The lock is taken off again before the test world goes down.
    pLayer->GetContext()->Unlock();
}

// --- world events and the sample project on disk ------------------------------------------------

TEST_F(SampleWorld, TheStartWorldLoadsInThreePassesWithItsEntities)
{
    // In place before the start, as the first event comes before any pass.
    CLoadRecorder Recorder;
    gCWorld *     pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(gCWorld::GetCurrentWorld(), pWorld);
    ASSERT_NE(gCProject::GetCurrentProject(), nullptr);
    EXPECT_STREQ(gCProject::GetCurrentProject()->GetFileBaseName().GetText(), "Projects");
    EXPECT_STREQ(gCProject::GetCurrentProject()->GetActiveWorld().GetText(), "K4_Startup");

    // -1 first, then "World" with its three ini files, the system sector, the
    // one enabled sector; progress rises to 100.
    std::vector<std::string> arrSeen;
    // Each event becomes one line, "pass:item/count pass name item name", so a wrong order shows
    // as a readable difference.
    for (gSWorldEventLoad const & Event : Recorder.m_arrEvents)
    {
        EXPECT_EQ(Event.m_iPassCount, 3);
        arrSeen.push_back(std::to_string(Event.m_iPass) + ":" + std::to_string(Event.m_iItem) + "/" +
                          std::to_string(Event.m_iItemCount) + " " + Event.m_strPassName.GetText() + " " +
                          Event.m_strItemName.GetText());
    }
    std::vector<std::string> const arrExpected = {
        "-1:0/0  ",
        "0:0/3 World K4_Startup_local.ini",
        "0:1/3 World K4_Startup_editor.ini",
        "0:2/3 World K4_Startup_sectors.ini",
        "1:0/1 SystemSectors K4_Startup_System",
        "2:0/1 Sectors K4_Startup_Village",
    };
    EXPECT_EQ(arrSeen, arrExpected);
    int iLast = -1;
    for (gSWorldEventLoad const & Event : Recorder.m_arrEvents)
    {
        // The six events give 0, 11, 22, 33, 66 and 100 percent. Equal values are allowed, a step
        // back isn't.
        EXPECT_GE(Progress(Event), iLast);
        iLast = Progress(Event);
    }
    EXPECT_EQ(iLast, 100);

    gCSector * pVillage = pWorld->GetSector(bCString("K4_Startup_Village"));
    ASSERT_NE(pVillage, nullptr);
    EXPECT_FALSE(pVillage->IsSysSector());
    ASSERT_EQ(pVillage->GetDynamicLayerCount(), 1);
    int iEntities = 0;
    pVillage->GetDynamicLayerAt(0)->GetContext()->EnumEntities(&CountEntity, &iEntities);
    // The one more is the root of the layer.
    EXPECT_EQ(iEntities, g_iSampleEntityCount + 1);
    for (int i = 0; i < g_iSampleEntityCount; ++i)
    {
        // Looked up by name in the scene, so loading the layer must also have made its entities
        // known there.
        eCEntity * pEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_arrSampleEntityNames[i]));
        ASSERT_NE(pEntity, nullptr) << g_arrSampleEntityNames[i];
        EXPECT_EQ(pWorld->GetSectorForEntity(pEntity), pVillage);
    }
    EXPECT_EQ(pWorld->GetStartPosition(), bCVector(0.0f, 0.0f, 300.0f));
    EXPECT_TRUE(pWorld->GetSystemSector()->IsSysSector());
    EXPECT_STREQ(pWorld->GetSystemLayer()->GetFileBaseName().GetText(), "K4_Startup_SystemLayer");
    ASSERT_NE(pWorld->GetWorldEntity(), nullptr);

    // The other world of the project is found by its name in any case.
    gCWorld * pOther = gCProject::GetCurrentProject()->GetWorld(bCString("world"));
    ASSERT_NE(pOther, nullptr);
    EXPECT_STREQ(pOther->GetFileBaseName().GetText(), "World");
    EXPECT_EQ(gCProject::GetCurrentProject()->GetWorld(bCString("NoSuchWorld")), nullptr);

    // The player's template reads back.
    eCTemplateEntity * pHero = eCTemplateEntity::Load(bCString("PC_Hero.tple"), TSTrue);
    ASSERT_NE(pHero, nullptr);
    // A search that may match only at position 0, so the name has to begin with PC_Hero but may go
    // on.
    EXPECT_EQ(std::string(pHero->GetName().GetText()).rfind("PC_Hero", 0), 0u) << pHero->GetName().GetText();
    pHero->ReleaseReference();
}

// Hangs a child under an entity of the sample, writes the layer, loads everything again and looks
// for the child with its parent and template.
TEST_F(SampleWorld, ChildrenFromTemplatesAreSavedWithTheirLayerAndComeBack)
{
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    eCEntity * pWell = eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Sample_Well"));
    ASSERT_NE(pWell, nullptr);
    eCDynamicEntity * pChild = pWorld->CreateChildEntityFromTemplate(pWell, pTemplate);
    ASSERT_NE(pChild, nullptr);
    pChild->SetName(bCString("Well_Bucket"));
    gCSector * pVillage = pWorld->GetSector(bCString("K4_Startup_Village"));
    // Only this layer's data is written. Without it the restart would bring back the old files,
    // and the bucket would be gone.
    ASSERT_TRUE(pVillage->GetDynamicLayerAt(0)->WriteData());

    ASSERT_TRUE(pWorld->Restart());
    // Looked up again, since the restart replaced the entities and pChild no longer stands for a
    // living one.
    eCEntity * pBucket = eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Well_Bucket"));
    ASSERT_NE(pBucket, nullptr);
    ASSERT_NE(pBucket->GetParent(), nullptr);
    EXPECT_STREQ(pBucket->GetParent()->QueryEntity()->GetName().GetText(), "Sample_Well");
    // The creator is the very template object this test still holds, so it is released only after
    // the comparison.
    EXPECT_EQ(pBucket->GetCreator(), pTemplate);
    pTemplate->ReleaseReference();
}

// Tells a written file from an unwritten one by blocking the write: a save that tries a blocked
// file fails, one that leaves it alone succeeds.
TEST_F(SampleWorld, ALayerSavedAgainWritesOnlyTheFilesThatChanged)
{
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    gCDynamicLayer * pLayer = pWorld->GetSector(bCString("K4_Startup_Village"))->GetDynamicLayerAt(0);
    ASSERT_NE(pLayer, nullptr);
    // Saved once beforehand, so that the files on disk match the layer and the later comparisons
    // start from no change.
    ASSERT_TRUE(pLayer->Save());
    std::string const strElement = pLayer->GetFilePath().GetText();
    std::string const strData    = pLayer->GetDataFilePath().GetText();
    // Reads in binary, because the contents are compared byte for byte and line ends mustn't be
    // converted.
    auto const        Read       = [](std::string const & a_strPath)
    {
        std::ifstream In(a_strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    };
    std::string const strElementBytes = Read(strElement);
    std::string const strDataBytes    = Read(strData);
    ASSERT_FALSE(strElementBytes.empty());
    ASSERT_FALSE(strDataBytes.empty());

    // Both temporaries blocked by folders: a file written fails the save.
    std::filesystem::create_directory(strElement + ".new");
    std::filesystem::create_directory(strData + ".new");
    // The plain save proves that the blocking works. Without it, the success of SaveChanged would
    // say nothing.
    EXPECT_FALSE(pLayer->Save()) << "a plain save writes every file";
    EXPECT_TRUE(pLayer->SaveChanged()) << "nothing changed, nothing written";

    // A new child changes the data file alone: its write is tried (and
    // fails here), the files stay as they were.
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    eCEntity * pWell = eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Sample_Well"));
    ASSERT_NE(pWell, nullptr);
    eCDynamicEntity * pChild = pWorld->CreateChildEntityFromTemplate(pWell, pTemplate);
    ASSERT_NE(pChild, nullptr);
    pChild->SetName(bCString("Well_Bucket"));
    // Now there is a change to write and its way is blocked, so the save has to report the
    // failure.
    EXPECT_FALSE(pLayer->SaveChanged());
    // A failed save leaves both old files complete.
    EXPECT_EQ(Read(strElement), strElementBytes);
    EXPECT_EQ(Read(strData), strDataBytes);

    // Only the data file's temporary free: the unchanged element file is
    // not touched, the data file is written, and the child comes back.
    std::filesystem::remove(strData + ".new");
    // The element file's folder is still in the way, so success means that this file wasn't even
    // tried.
    EXPECT_TRUE(pLayer->SaveChanged());
    EXPECT_EQ(Read(strElement), strElementBytes);
    EXPECT_NE(Read(strData), strDataBytes);
    std::filesystem::remove(strElement + ".new");
    // The reload shows that the data file is not only different but readable.
    ASSERT_TRUE(pWorld->Restart());
    EXPECT_NE(eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Well_Bucket")), nullptr);
    pTemplate->ReleaseReference();
}

namespace
{
    // A component that hangs a child made from its template under
    // "Sample_Well" while the world activates ("Bucket_<n>", n counting from
    // 1), as components answering the world's activation do.
    class CBucketMaker : public eCEngineComponentBase
    {
    public:
        // Keeps the bare pointer without a reference of its own, so the template must outlive this
        // component.
        explicit CBucketMaker(eCTemplateEntity const * a_pTemplate) : m_pTemplate(a_pTemplate) {}

        bEResult WorldActivate() override
        {
            // The lookups are made on each activation, because a restart replaces the entities.
            gCWorld *  pWorld = gCWorld::GetCurrentWorld();
            eCEntity * pWell  = eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Sample_Well"));
            // Before the village's layer is loaded there is no well; the failure is returned and
            // nothing is counted.
            if (!pWorld || !pWell)
                return bEResult_False;
            eCDynamicEntity * pChild = pWorld->CreateChildEntityFromTemplate(pWell, m_pTemplate);
            if (!pChild)
                return bEResult_False;
            // Counted only after the child was made, so m_iMade is the number of children and also
            // the number in the newest name.
            pChild->SetName(bCString::GetFormattedString("Bucket_%d", ++m_iMade));
            return bEResult_Ok;
        }

        eCTemplateEntity const * m_pTemplate;
        int                      m_iMade = 0;
    };
} // namespace

// Activation is the delicate moment: the child is made while the world is still coming up and must
// still land in its parent's layer, not in the system layer.
TEST_F(SampleWorld, AChildMadeWhileTheWorldActivatesBelongsToItsParentsLayerAndComesBack)
{
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    CBucketMaker Maker(pTemplate);
    // Registered before the start, or the first activation would pass without it.
    eCModuleAdmin::GetInstance().RegisterModule(Maker, 45, bCGuid("{0B7C3E51-2F44-4D6A-9C1E-6A0D5B3F2E71}"));
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    ASSERT_EQ(Maker.m_iMade, 1);

    gCSector * pVillage = pWorld->GetSector(bCString("K4_Startup_Village"));
    ASSERT_NE(pVillage, nullptr);
    // Captures by reference, so it uses the new value of pVillage after the restart. A fatal
    // failure inside leaves only this lambda.
    auto const CheckBucket = [&](char const * a_pcName)
    {
        eCEntity * pBucket = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(a_pcName));
        ASSERT_NE(pBucket, nullptr) << a_pcName;
        ASSERT_NE(pBucket->GetParent(), nullptr) << a_pcName;
        EXPECT_STREQ(pBucket->GetParent()->QueryEntity()->GetName().GetText(), "Sample_Well") << a_pcName;
        EXPECT_EQ(pBucket->GetCreator(), pTemplate) << a_pcName;
        // Asked from both sides, sector to entity and entity to sector, as the two answers could
        // differ.
        EXPECT_TRUE(pVillage->ContainsEntity(*pBucket)) << a_pcName;
        EXPECT_EQ(pWorld->GetSectorForEntity(pBucket), pVillage) << a_pcName;
    };
    CheckBucket("Bucket_1");

    // Written with the village's layer, it comes back with it; the next
    // activation adds its own.
    ASSERT_TRUE(pVillage->GetDynamicLayerAt(0)->WriteData());
    ASSERT_TRUE(pWorld->Restart());
    // The restart activated the world a second time, and the maker answered with Bucket_2.
    ASSERT_EQ(Maker.m_iMade, 2);
    // Fetched again because the sector from before the restart may not be used any more.
    pVillage = pWorld->GetSector(bCString("K4_Startup_Village"));
    ASSERT_NE(pVillage, nullptr);
    CheckBucket("Bucket_1");
    CheckBucket("Bucket_2");
    // A lookup by name would be content with one of two. Counting all of that name shows a child
    // that was loaded and made again.
    bTPtrArray<eCEntity *> arrFound;
    eCSceneAdmin::GetInstance()->GetEntitiesByName(bCString("Bucket_1"), arrFound);
    EXPECT_EQ(arrFound.GetCount(), 1) << "the saved child comes back once";

    // The world goes first, then the component, then the template, so nothing is released while
    // something still refers to it.
    pWorld->ReleaseData();
    eCModuleAdmin::GetInstance().UnregisterModule(Maker);
    pTemplate->ReleaseReference();
}

// The extra entity is never saved, so the restart must lose it, while the world object itself
// stays the same and current.
TEST_F(SampleWorld, RestartGivesTheFreshStateOfTheFiles)
{
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    eCDynamicEntity * pExtra = pWorld->CreateDynamicEntity();
    ASSERT_NE(pExtra, nullptr);
    pExtra->SetName(bCString("Extra"));
    ASSERT_NE(eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Extra")), nullptr);
    ASSERT_TRUE(pWorld->Restart());
    EXPECT_EQ(eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Extra")), nullptr);
    EXPECT_NE(pWorld->GetWorldEntity(), nullptr);
    EXPECT_EQ(gCWorld::GetCurrentWorld(), pWorld);
}

TEST_F(SampleWorld, DisabledSectorsLoadTheirLayersWhenEnabled)
{
    // Replaces one ini file of the written project. The system sector stays on and the village is
    // known but off.
    m_Game.Files().Write("data/common/projects/K4_Startup/K4_Startup_sectors.ini",
                         "[SystemSectors]\r\nK4_Startup_System=true\r\n[Sectors]\r\nK4_Startup_Village=false\r\n");
    CLoadRecorder Recorder;
    gCWorld *     pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    // Pass 2 loads the enabled sectors. With none enabled it sends no event at all.
    for (gSWorldEventLoad const & Event : Recorder.m_arrEvents)
        EXPECT_NE(Event.m_iPass, 2);
    gCSector * pVillage = pWorld->GetSector(bCString("K4_Startup_Village"));
    ASSERT_NE(pVillage, nullptr);
    EXPECT_FALSE(pVillage->IsEnabled());
    // The sector is in the world, but its layers haven't been loaded yet.
    EXPECT_EQ(pVillage->GetDynamicLayerCount(), 0);
    // Enabling does the loading that the start left out, and the entities are in the scene when
    // the call returns.
    pVillage->Enable(TSTrue);
    EXPECT_EQ(pVillage->GetDynamicLayerCount(), 1);
    EXPECT_NE(eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Sample_Well")), nullptr);
}

// Damages two files of different weight: one sector, which the world can do without, and the
// system layer, which it can't.
TEST_F(SampleWorld, ACorruptSectorIsReportedAndTheWorldStillActivates)
{
    // The sector file ends after nine bytes.
    m_Game.Files().Write("data/common/projects/K4_Startup/K4_Startup_Village.sec", "TESSLFLE\x01");
    m_Game.Files().Write("data/common/projects/K4_Startup/K4_Startup_SystemLayer.lrdyn", "garbage");
    // Set up before the start, because the faults are reported during loading.
    FaultCapture Capture;
    gCWorld *    pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    // The sector that can't be read is left out and not kept as an empty one.
    EXPECT_EQ(pWorld->GetSector(bCString("K4_Startup_Village")), nullptr);
    EXPECT_TRUE(Capture.Reported("K4_Startup_Village.sec")) << g_strReport;
    // The system layer that did not load is replaced by one in memory.
    EXPECT_TRUE(pWorld->HasSystemLayers());
    EXPECT_NE(pWorld->GetWorldEntity(), nullptr);
}

// Follows the sound from the entity to the samples: emitter, processing range, channel, mixer, and
// finally the memory the mixer wrote to.
TEST_F(SampleWorldSound, TheFountainsEmitterPlaysTheSampleSoundThroughTheMixer)
{
    // The world a new game plays.
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName());
    ASSERT_NE(pWorld, nullptr);
    EXPECT_STREQ(pWorld->GetFileBaseName().GetText(), "World");
    eCEntity * pFountain = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleFountainName));
    ASSERT_NE(pFountain, nullptr);
    // The cast relies on the type asked for; GetPropertySet itself returns only the common base.
    auto * pEmitter = static_cast<eCAudioEmitter_PS *>(pFountain->GetPropertySet(eEPropertySetType_AudioEmitter));
    ASSERT_NE(pEmitter, nullptr);
    EXPECT_STREQ(pEmitter->GetSound().GetText(), g_pcSampleSoundName);
    EXPECT_EQ(pEmitter->GetSpawningMode(), eEAudioEmitterMode_Loop);
    // Every frame the application caches the entities around the camera in
    // and the entity admin moves the processing range to the camera; here
    // both go to the fountain's own place.
    auto *            pGeometry = static_cast<eCGeometryEntity *>(pFountain);
    eCPrefetchAdmin & Prefetch  = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
    // First the entities around the place are cached in, then the range is drawn around it.
    // Registration with the processor follows from the second step.
    Prefetch.CacheEntities(pGeometry->GetWorldPosition(), 0, TSTrue, TSTrue);
    Prefetch.UpdateProcessingRange(pGeometry->GetWorldPosition());
    EXPECT_TRUE(pEmitter->GetProcessor().IsRegistered()) << "the fountain lies in the processing range";
    eCAudioModule * pAudio = eCAudioModule::GetInstance();
    ASSERT_NE(pAudio, nullptr);
    ASSERT_NE(pAudio->GetSystem(), nullptr);
    FMOD::System * pLibrary = pAudio->GetSystem()->GetHandle();
    ASSERT_NE(pLibrary, nullptr);
    FMODTest_SetClock(pLibrary, nullptr, nullptr);

    // The sound's data is read asynchronously; the frames go on until it plays.
    for (int i = 0; i < 500 && !(pEmitter->GetAudioChannel() && pEmitter->GetAudioChannel()->IsPlaying()); ++i)
    {
        // At most 500 rounds with a pause of 2 ms each, so a sound that never comes ends the loop
        // after about a second and fails the checks behind it, not hangs.
        eCProcessor::GetInstance().Process(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(pEmitter->GetAudioChannel(), nullptr);
    ASSERT_TRUE(pEmitter->GetAudioChannel()->IsPlaying());
    // The clock is moved by hand, so the amount mixed doesn't depend on the speed of the machine.
    ASSERT_EQ(FMODTest_Advance(pLibrary, 100), FMOD_OK);
    ASSERT_EQ(pLibrary->update(), FMOD_OK);
    // Room for 480 frames of two samples each. The library counts in frames, so the loop below
    // runs to twice uWritten.
    std::vector<float> arrOut(480 * 2);
    unsigned int       uWritten = 0;
    ASSERT_EQ(FMODTest_ReadOutput(pLibrary, arrOut.data(), 480, &uWritten), FMOD_OK);
    float fPeak = 0.0f;
    for (unsigned int i = 0; i < uWritten * 2; ++i)
        fPeak = std::max(fPeak, std::fabs(arrOut[i]));
    // Any value other than silence will do; the loudness isn't tested.
    EXPECT_GT(fPeak, 0.0f);
    // It loops: still playing after more than its half second.
    ASSERT_EQ(FMODTest_Advance(pLibrary, 1000), FMOD_OK);
    ASSERT_EQ(pLibrary->update(), FMOD_OK);
    EXPECT_TRUE(pEmitter->GetAudioChannel()->IsPlaying());
    // One spawn for the whole time: the loop is played by the channel and not by starting the
    // sound again.
    EXPECT_EQ(pEmitter->GetSpawnCount(), 1);
}

// Runs the mover on engine time alone, so the angle reached is known exactly and can be compared
// with the matrix the mover started from.
TEST_F(SampleWorld, TheTurningStonesMoverSpinsItOnceTheProcessingRangeReachesIt)
{
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName());
    ASSERT_NE(pWorld, nullptr);
    eCEntity * pTurner = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleTurnerName));
    ASSERT_NE(pTurner, nullptr);
    auto * pMover = static_cast<eCMover_PS *>(pTurner->GetPropertySet(eEPropertySetType_Mover));
    ASSERT_NE(pMover, nullptr);
    EXPECT_STREQ(pMover->GetDefaultAnimation().GetText(), "Spin");
    // Spin has to be named as the default, as there are two animations to choose from.
    ASSERT_EQ(pMover->GetAnimationCount(), 2);
    auto *         pGeometry = static_cast<eCGeometryEntity *>(pTurner);
    // A copy, because the entity's matrix changes during the frames.
    bCMatrix const matBase   = pMover->GetBaseMatrix();
    EXPECT_TRUE(pGeometry->GetLocalMatrix() == matBase);
    eCPrefetchAdmin & Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
    Prefetch.CacheEntities(pGeometry->GetWorldPosition(), 0, TSTrue, TSTrue);
    Prefetch.UpdateProcessingRange(pGeometry->GetWorldPosition());
    // Fatal if not so: without registration the frames below wouldn't reach the mover.
    ASSERT_TRUE(pMover->GetProcessor().IsRegistered()) << "the stone lies in the processing range";
    // Two seconds of an eight-second turn: a quarter turn about the vertical axis, in place.
    WorldTestStepFrames(20, eCMover_PS::CProcessor::ms_u32Mask);
    EXPECT_TRUE(pMover->IsAnimationPlaying(bCString("Spin")));
    bCMatrix const & matNow = pGeometry->GetLocalMatrix();
    // The position must not change, so the stone turns about its own axis and not around the
    // origin.
    EXPECT_NEAR(matNow.GetTranslation().GetX(), matBase.GetTranslation().GetX(), 1e-3f);
    EXPECT_NEAR(matNow.GetTranslation().GetZ(), matBase.GetTranslation().GetZ(), 1e-3f);
    EXPECT_NEAR(matNow.GetYAxis().GetY(), 1.0f, 1e-4f);
    // 20 frames of 100 ms are 2 of 8 seconds, so 90 degrees: the x axis then points along z. The
    // absolute value leaves the direction of the turn open.
    EXPECT_NEAR(std::fabs(matNow.GetXAxis().GetZ()), 1.0f, 1e-3f);
}

// The walker's mover plays the sway motion on its actor: its spine turns
// about the forward axis, up to 0.2 radians at one second, and carries the
// head 40 cm above it sideways.
TEST_F(SampleWorld, TheWalkersMoverSwaysItsSpineOnceTheProcessingRangeReachesIt)
{
    // Two components work together here: the mover decides which motion plays, and the animation
    // component's actor carries it out.
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName());
    ASSERT_NE(pWorld, nullptr);
    eCEntity * pWalker = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleWalkerName));
    ASSERT_NE(pWalker, nullptr);
    auto * pAnimation = static_cast<eCAnimation_PS *>(pWalker->GetPropertySet(eEPropertySetType_Animation));
    auto * pMover     = static_cast<eCMover_PS *>(pWalker->GetPropertySet(eEPropertySetType_Mover));
    ASSERT_NE(pAnimation, nullptr);
    ASSERT_NE(pMover, nullptr);
    EXPECT_STREQ(pMover->GetDefaultAnimation().GetText(), "Sway");
    auto *            pGeometry = static_cast<eCGeometryEntity *>(pWalker);
    eCPrefetchAdmin & Prefetch  = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
    Prefetch.CacheEntities(pGeometry->GetWorldPosition(), 0, TSTrue, TSTrue);
    Prefetch.UpdateProcessingRange(pGeometry->GetWorldPosition());
    ASSERT_TRUE(pMover->GetProcessor().IsRegistered()) << "the walker lies in the processing range";
    AnimKit::ActorInstance * pInstance = pAnimation->GetActorWrapper().GetInstance();
    // Taken after the range update, since the actor instance doesn't exist before it.
    ASSERT_NE(pInstance, nullptr) << "the actor is made when the processing range reaches it";
    // The kit steps the walker's actor under the frame's camera.
    eCCameraBase * pCamera = new eCCameraBase;
    // The camera stands at the walker, so the actor isn't passed over for being far away.
    pCamera->GoToEntity(*pWalker);
    m_Game.App().SetCurrentCamera(pCamera);
    bCMatrix matHead;
    ASSERT_TRUE(pAnimation->GetBoneMatrix(bCString("Bone_Head"), matHead));
    // The head's place before any motion, as the value to measure the sway from.
    TSF32 const fRestX = matHead.GetTranslation().GetX();
    // One second of the two-second sway.
    WorldTestStepFrames(10, eCMover_PS::CProcessor::ms_u32Mask | eCAnimation2Admin::ms_u32ProcessingMask);
    EXPECT_TRUE(pMover->IsAnimationPlaying(bCString("Sway")));
    // Exactly one motion runs, so the head's movement can come from no other.
    EXPECT_EQ(pInstance->GetMotionSystem().GetNumMotionInstances(), 1u);
    ASSERT_TRUE(pAnimation->GetBoneMatrix(bCString("Bone_Head"), matHead));
    TSF32 const fSideways = std::fabs(matHead.GetTranslation().GetX() - fRestX);
    // The full turn carries the head 40 * sin(0.2), about 7.95 cm. More than 4 shows a real sway,
    // and the upper limit with its small tolerance shows that the angle isn't exceeded.
    EXPECT_GT(fSideways, 4.0f) << "the spine turned the head aside";
    EXPECT_LT(fSideways, 40.0f * std::sin(0.2f) + 0.01f) << "by no more than the sway's angle";
    // The application lets go of the camera before the test releases it.
    m_Game.App().SetCurrentCamera(nullptr);
    pCamera->ReleaseReference();
}

// The first call runs before the sample project is written. After that the project exists and only
// the world name is wrong, so the two refusals have separate causes.
TEST_F(World, AProjectOrWorldWithoutFilesDoesNotStart)
{
    EXPECT_EQ(m_Game.App().StartWorld(bCString("NoProject"), bCString("K4_Startup")), nullptr);
    ASSERT_TRUE(g_WriteSampleWorld());
    EXPECT_EQ(m_Game.App().StartWorld(bCString("Projects"), bCString("NoWorld")), nullptr);
    // Neither attempt left a world behind as the current one.
    EXPECT_EQ(gCWorld::GetCurrentWorld(), nullptr);
}

// --- world events --------------------------------------------------------------------------------

TEST(WorldEventSource, ClientsAreCalledOnceInOrderAndMayLeaveDuringTheWalk)
{
    // Logs its letter with the event type, so "a7" means that client a got event 7. It can also
    // take another client off the list in the middle of an event.
    struct CClient : gIWorldEventClient
    {
        std::string *        m_pLog   = nullptr;
        char                 m_cName  = '?';
        gIWorldEventClient * m_pDrops = nullptr;
        void                 OnWorldEvent(TSU32 a_u32Type, void *, void *) override
        {
            *m_pLog += m_cName + std::to_string(a_u32Type);
            // Runs while the source is walking its list, which is the case under test.
            if (m_pDrops)
                gCWorldEventSource::GetInstance().UnregisterClient(m_pDrops);
        }
    };
    std::string strLog;
    CClient     A, B, C;
    // One log for all three, so that it shows the order of the calls too.
    A.m_pLog = B.m_pLog = C.m_pLog = &strLog;
    A.m_cName = 'a', B.m_cName = 'b', C.m_cName = 'c';
    A.m_pDrops                  = &B;
    gCWorldEventSource & Source = gCWorldEventSource::GetInstance();
    // A game an earlier test of the process left standing may still listen.
    auto const iBefore = Source.GetClientCount();
    EXPECT_FALSE(Source.RegisterClient(nullptr));
    // A is registered twice. The second time is accepted but doesn't enter it again, or the log
    // would show a7 twice.
    for (CClient * pClient : {&A, &B, &A, &C})
        EXPECT_TRUE(Source.RegisterClient(pClient));
    Source.SendWorldEvent(7, nullptr, nullptr);
    // A removed B before its turn, so B isn't called, and C behind it isn't skipped.
    EXPECT_EQ(strLog, "a7c7");
    EXPECT_TRUE(Source.UnregisterClient(&A));
    // B is already off the list, taken out by A during the walk.
    EXPECT_FALSE(Source.UnregisterClient(&B));
    EXPECT_TRUE(Source.UnregisterClient(&C));
    // Compared with the count from before and not with 0, because other listeners may remain.
    EXPECT_EQ(Source.GetClientCount(), iBefore);
}

// --- the world entity's least components ---------------------------------------------------------

TEST_F(World, SectorPersistenceKeepsTheEnabledSectorsAndRefusesBadCounts)
{
    // Saves with Sector_B off, turns it on again and reads, so only the saved data can have turned
    // it off.
    CTestWorld             Test({"Sector_A", "Sector_B"});
    gCSectorPersistence_PS Persistence;
    Test.Sector("Sector_B")->Enable(TSFalse);
    bCMemoryStream Stream;
    ASSERT_EQ(Persistence.WriteSaveGame(Stream), bEResult_Ok);
    Test.Sector("Sector_B")->Enable(TSTrue);
    // The read starts where the write started; the position stood at the end.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(Persistence.ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_TRUE(Test.Sector("Sector_A")->IsEnabled());
    EXPECT_FALSE(Test.Sector("Sector_B")->IsEnabled());

    FaultCapture   Capture;
    bCMemoryStream Bad;
    // The stream holds four bytes in all and claims over a billion entries, so the count must be
    // checked before anything is reserved or read for it.
    Bad.Write(static_cast<TSU32>(0x40000000));
    Bad.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_NE(Persistence.ReadSaveGame(Bad), bEResult_Ok);
    EXPECT_TRUE(Capture.Reported("claims")) << g_strReport;
    // The refused read left the states as the good read had set them.
    EXPECT_FALSE(Test.Sector("Sector_B")->IsEnabled());
}

// The parent has no layer that could take the child, so the world uses its system layer for the
// making and the child then follows its parent out of it.
TEST_F(World, AChildOfAnEntityOutsideEveryContextIsMadeInTheSystemLayerAndMoved)
{
    CTestWorld         Test;
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    eCDynamicEntity * pLoose = new eCDynamicEntity;
    pLoose->Create();
    // The starting condition: an entity made by hand belongs to no context until something adds it
    // to one.
    ASSERT_EQ(pLoose->GetContext(), nullptr);
    eCDynamicEntity * pChild = Test.World().CreateChildEntityFromTemplate(pLoose, pTemplate);
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetParent(), pLoose);
    EXPECT_EQ(pChild->GetCreator(), pTemplate);
    // It left the system layer's tree.
    EXPECT_EQ(Test.World().GetSectorForEntity(pChild), nullptr);
    EXPECT_FALSE(Test.World().GetSystemSector()->ContainsEntity(*pLoose));
    // The child leaves its parent before the parent is released, as no world will clean up either
    // of them.
    pLoose->DetachChild(pChild);
    pLoose->ReleaseReference();
    pTemplate->ReleaseReference();
}

// Here the whole world is saved, where the tests above wrote a single layer.
TEST_F(SampleWorld, SavedEntitiesComeBackAfterARestart)
{
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup"));
    ASSERT_NE(pWorld, nullptr);
    gCDynamicLayer * pLayer = pWorld->GetSector(bCString("K4_Startup_Village"))->GetDynamicLayerAt(0);
    ASSERT_NE(pLayer, nullptr);
    // Made in the village's own layer; an entity made through the world would go to the system
    // layer.
    eCDynamicEntity * pNew = pLayer->CreateDynamicEntity();
    ASSERT_NE(pNew, nullptr);
    pNew->SetName(bCString("Saved_Barrel"));
    ASSERT_TRUE(pWorld->Save());
    ASSERT_TRUE(pWorld->Restart());
    EXPECT_NE(eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Saved_Barrel")), nullptr);
    // The new entity was saved along with the sample's entities and not in place of them.
    for (int i = 0; i < g_iSampleEntityCount; ++i)
        EXPECT_NE(eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_arrSampleEntityNames[i])), nullptr);
    // The world entity was saved with the system layer and is found again.
    EXPECT_NE(pWorld->GetWorldEntity(), nullptr);
}

// The sample's fountain is an interactive object: it comes with the world
// a new game plays and is listed as a fountain while it is in the
// processing range.
TEST_F(SampleWorld, TheFountainIsAnInteractiveObjectListedInTheProcessingRange)
{
    // Starts the default world of a session, the one a new game plays.
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName());
    ASSERT_NE(pWorld, nullptr);
    eCEntity * pFountain = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleFountainName));
    ASSERT_NE(pFountain, nullptr);
    auto * pUse = static_cast<gCInteraction_PS *>(pFountain->GetPropertySet(eEPropertySetType_Interaction));
    ASSERT_NE(pUse, nullptr);
    // The stored type is a wrapped enumeration, so it is turned into a plain integer for the
    // comparison and its failure text.
    EXPECT_EQ(static_cast<TSI32>(pUse->GetUseType()), gEInteractionUseType_Fountain);
    ASSERT_EQ(pUse->GetInteractionCount(), 2);
    EXPECT_EQ(static_cast<TSI32>(pUse->GetInteractionAt(1)->GetType()), gEInteractionType_Interact_Player);
    // The interaction points back to the component that owns it; the link has to be set up again
    // after loading.
    EXPECT_EQ(pUse->GetInteractionAt(0)->GetInteractiveObject(), pUse);

    auto *            pGeometry = static_cast<eCGeometryEntity *>(pFountain);
    eCPrefetchAdmin & Prefetch  = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
    // The interactive objects are listed through the processing range, so the range is moved to
    // the fountain first.
    Prefetch.CacheEntities(pGeometry->GetWorldPosition(), 0, TSTrue, TSTrue);
    Prefetch.UpdateProcessingRange(pGeometry->GetWorldPosition());
    gCInteractionAdmin::gCIterator It(gEInteractionUseType_Fountain);
    // Fatal, as the iterator is dereferenced on the next line.
    ASSERT_TRUE(It.IsValid());
    EXPECT_EQ(*It, pUse);
}

// The sample's chest: the player's chest scripts on its one interaction, its
// five items in three stacks, and the place its user stands to open it: a
// metre before it, on the way from its marker, which the walk of the
// chest's use leads him on to, facing it once the walk turns him round; its
// book carries the three texts its written view draws.
TEST_F(SampleWorld, TheChestHoldsItsItemsAndItsUserStandsAMetreBeforeItPastItsMarker)
{
    // Checks the sample's data only: no script runs and nobody walks, but the places have to fit
    // what the walk needs.
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName());
    ASSERT_NE(pWorld, nullptr);
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    eCEntity *     pChest = pScene->GetEntityByName(bCString(g_pcSampleChestName));
    eCEntity *     pStep  = pScene->GetEntityByName(bCString(g_pcSampleChestStepName));
    ASSERT_NE(pChest, nullptr);
    ASSERT_NE(pStep, nullptr);
    auto * pUse = static_cast<gCInteraction_PS *>(pChest->GetPropertySet(eEPropertySetType_Interaction));
    ASSERT_NE(pUse, nullptr);
    EXPECT_EQ(static_cast<TSI32>(pUse->GetUseType()), gEInteractionUseType_Chest);
    ASSERT_EQ(pUse->GetInteractionCount(), 1);
    gCInteraction const * pInteraction = pUse->GetInteractionAt(0);
    EXPECT_EQ(static_cast<TSI32>(pInteraction->GetType()), gEInteractionType_Interact_Player);
    EXPECT_STREQ(pInteraction->GetCanInteractScript().GetScriptName().GetText(), "CanInteract_Player_Chest");
    EXPECT_STREQ(pInteraction->GetPreInteractScript().GetScriptName().GetText(), "PreInteract_Player_Chest");
    EXPECT_STREQ(pInteraction->GetInteractScript().GetScriptName().GetText(), "Interact_Player_Chest");

    auto const * pInventory = static_cast<gCInventory_PS const *>(pChest->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pInventory, nullptr);
    ASSERT_EQ(pInventory->GetStackCount(), 3);
    TSI32 iItems = 0;
    // Three stacks hold five items, so the number of stacks alone wouldn't show a wrong amount.
    for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
        iItems += pInventory->GetAmount(i);
    EXPECT_EQ(iItems, 5);

    auto const * pStand = static_cast<gCNavOffset_PS const *>(pChest->GetPropertySet(eEPropertySetType_NavOffset));
    ASSERT_NE(pStand, nullptr);
    ASSERT_EQ(pStand->GetOffsetPose().GetCount(), 1);
    auto *         pChestPlace = static_cast<eCGeometryEntity *>(pChest);
    auto *         pStepPlace  = static_cast<eCGeometryEntity *>(pStep);
    // The stored offset is relative to the chest, and the chest's matrix turns it into a place in
    // the world.
    bCVector const vecStand    = pChestPlace->GetWorldMatrix() * pStand->GetOffsetPose()[0].GetPosition();
    bCVector const vecChest    = pChestPlace->GetWorldPosition();
    bCVector const vecStep     = pStepPlace->GetWorldPosition();
    EXPECT_NEAR((vecChest - vecStand).GetMagnitude(), 100.0f, 0.01f);
    // Between the marker and the chest, farther from the marker than a
    // goal's reach (25 cm), so that the use walks him.
    bCVector const vecToChest = (vecChest - vecStep).GetNormalized();
    // A cosine of 1 puts the standing place in the same direction as the chest, and the shorter
    // distance below puts it before the chest and not behind it.
    EXPECT_NEAR((vecStand - vecStep).GetNormalized().GetDotProduct(vecToChest), 1.0f, 0.001f);
    EXPECT_GT((vecStand - vecStep).GetMagnitude(), 25.0f);
    EXPECT_LT((vecStand - vecStep).GetMagnitude(), (vecChest - vecStep).GetMagnitude());
    // A pose looks out from its object: turned round, it faces the chest.
    bCVector const vecOut = pStand->GetOffsetPose()[0].GetRotation().GetMatrix().GetZAxis();
    // A cosine of -1: the pose's forward axis points from the chest towards the marker, against
    // the direction the user walks in.
    EXPECT_NEAR(vecOut.GetDotProduct(vecToChest), -1.0f, 0.001f);

    eCTemplateEntity const * pBook = gCSession::GetInstance()->GetTemplate(bCString(g_pcSampleBookName));
    ASSERT_NE(pBook, nullptr);
    // GetPropertySet can't be called on a const template, so the const is taken off for the lookup
    // only and put back on the result.
    auto const * pPages =
        static_cast<gCBook_PS const *>(const_cast<eCTemplateEntity *>(pBook)->GetPropertySet(eEPropertySetType_Book));
    ASSERT_NE(pPages, nullptr);
    // Text identifiers are compared, not the words shown, so the check doesn't depend on a
    // language.
    EXPECT_STREQ(pPages->GetHeader().GetID().GetText(), "BOOK_Sample_Chest_Header");
    EXPECT_STREQ(pPages->GetLeftText().GetID().GetText(), "BOOK_Sample_Chest_Left");
    EXPECT_STREQ(pPages->GetRightText().GetID().GetText(), "BOOK_Sample_Chest_Right");
}

// The sample's locked chest as the world loads it: locked, no key, a lock
// of difficulty 1 whose four moves are the ones the story's keys make (the
// combination stored in the layer comes back, none drawn anew), the amulet
// inside and the chest's scripts on its use; and a new game's hero carries
// the two lock picks and the lock-pick skill such a lock asks for.
TEST_F(SampleWorld, TheLockedChestKeepsItsMovesAndTheHeroCanPickIt)
{
    // The lock, the content and the hero's equipment are checked together, since the chest can be
    // opened only if they fit one another.
    gCWorld * pWorld = m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName());
    ASSERT_NE(pWorld, nullptr);
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    eCEntity *     pChest = pScene->GetEntityByName(bCString(g_pcSampleLockedChestName));
    ASSERT_NE(pChest, nullptr);
    // The marker's place isn't measured here; it only has to exist.
    ASSERT_NE(pScene->GetEntityByName(bCString(g_pcSampleLockedChestStepName)), nullptr);
    auto const * pLock = static_cast<gCLock_PS const *>(pChest->GetPropertySet(eEPropertySetType_Lock));
    ASSERT_NE(pLock, nullptr);
    EXPECT_EQ(static_cast<TSI32>(pLock->GetStatus()), gELockStatus_Locked);
    // No key entity is set, which leaves picking as the way to open it.
    EXPECT_EQ(pLock->GetKey().GetEntity(), nullptr);
    EXPECT_EQ(static_cast<TSI32>(pLock->GetDifficulty()), 1);
    // Fatal, because the loop below reads four moves by index.
    ASSERT_EQ(pLock->GetLockCombinationCount(), 4);
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<TSI32>(pLock->GetLockCombination(i)), g_arrSampleLockMoves[i]) << i;
    auto const * pUse = static_cast<gCInteraction_PS *>(pChest->GetPropertySet(eEPropertySetType_Interaction));
    ASSERT_NE(pUse, nullptr);
    ASSERT_EQ(pUse->GetInteractionCount(), 1);
    EXPECT_STREQ(pUse->GetInteractionAt(0)->GetPreInteractScript().GetScriptName().GetText(),
                 "PreInteract_Player_Chest");
    auto const * pBox = static_cast<gCInventory_PS const *>(pChest->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pBox, nullptr);
    ASSERT_EQ(pBox->GetStackCount(), 1);
    EXPECT_EQ(pBox->GetAmount(0), 1);
    eCTemplateEntity const * pAmulet = gCSession::GetInstance()->GetTemplate(bCString(g_pcSampleAmuletName));
    ASSERT_NE(pAmulet, nullptr);
    // The stack refers to the session's own template object, so comparing the pointers is enough.
    EXPECT_EQ(pBox->GetStack(0)->GetTemplate().GetEntity(), pAmulet);

    // The hero is looked at as a template, before any player entity has been made from it.
    auto * pHero = const_cast<eCTemplateEntity *>(gCSession::GetInstance()->GetTemplate(bCString("PC_Hero")));
    ASSERT_NE(pHero, nullptr);
    auto const * pSkills = static_cast<gCSkills_PS const *>(pHero->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Misc_Lockpick), 1);
    auto const * pCarried = static_cast<gCInventory_PS const *>(pHero->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pCarried, nullptr);
    eCTemplateEntity const * pPick = gCSession::GetInstance()->GetTemplate(bCString(g_pcSampleLockpickName));
    ASSERT_NE(pPick, nullptr);
    TSI32 iPicks = 0;
    // The amounts are added over all stacks of this template, so it makes no difference how the
    // picks are spread over the inventory.
    for (TSI32 i = 0; i < pCarried->GetStackCount(); ++i)
        if (pCarried->GetStack(i)->GetTemplate().GetEntity() == pPick)
            iPicks += pCarried->GetAmount(i);
    EXPECT_EQ(iPicks, 2);
}

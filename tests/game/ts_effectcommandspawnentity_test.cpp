// The spawn command and the entity commands' spawn and kill operations:
// creation by link, placement, filing under an index, keeping or killing,
// the kill operations over the spawnee map, and the running effect's end
// of what it listed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "engine/components/animation2/ts_actorattachment.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/effects/ts_effectcommandspawnentity.h"
#include "game/session/ts_session.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_effecttesting.h"
#include "ts_gametesting.h"

namespace
{
    // Starts from an identity matrix, so the entity loses any rotation it had and stands unrotated
    // at the given world position.
    void SpawnPlace(eCGeometryEntity * a_pEntity, bCVector const & a_vecAt)
    {
        bCMatrix matPlace;
        matPlace.SetIdentity();
        matPlace.ModifyTranslation(a_vecAt);
        a_pEntity->SetToWorldMatrix(matPlace);
    }

    bCMatrix SpawnTranslation(bCVector const & a_vecAt)
    {
        bCMatrix matAt;
        matAt.SetToTranslation(a_vecAt);
        return matAt;
    }

    // Holds what the calls of one test share: a target at X 100, two templates, and the map and
    // list that an effect would otherwise own. gtest builds a new fixture for each test, so the
    // map and list start empty every time.
    class EffectSpawn : public ::testing::Test
    {
    protected:
        // A failed ASSERT in here keeps gtest from running the test body, so the tests use the
        // target and the templates without checking them again.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pWorld = std::make_unique<CTestWorld>();
            ASSERT_TRUE(m_pWorld->IsActivated());
            m_pTarget = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
            ASSERT_NE(m_pTarget, nullptr);
            // Only X is set. The tests put the effect's matrix on Y and the offset on Z, so each
            // coordinate of a spawnee shows which of the three contributed.
            SpawnPlace(m_pTarget, bCVector(100.0f, 0.0f, 0.0f));
            // A template whose entities never end by themselves, and one
            // whose sound emitter plays once and ends its temporary entity.
            m_pTemplate = eCTemplateEntity::CreateNewEntity();
            m_pTemplate->SetName(bCString("Spark_Template"));
            m_pEnding = eCTemplateEntity::CreateNewEntity();
            m_pEnding->SetName(bCString("Ending_Template"));
            auto * pEmitter                = static_cast<eCAudioEmitter_PS *>(eCAudioEmitter_PS::CreateObject());
            pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Once;
            ASSERT_TRUE(m_pEnding->AddPropertySet(pEmitter));
            // The template has to hold the emitter from here on, since the reference that came
            // from CreateObject is given up.
            pEmitter->ReleaseReference();
        }
        void TearDown() override
        {
            // The templates go before the world does. The map and the list still hold proxies when
            // the world is reset; as members they are destroyed later, with the fixture, but
            // before m_Game, which is declared first.
            m_pTemplate->ReleaseReference();
            m_pEnding->ReleaseReference();
            m_pWorld.reset();
        }
        // Spawns through the entity base with the effect's map and list.
        eCDynamicEntity * Spawn(eCTemplateEntity * a_pTemplate, TSI32 a_iIndex, gEEffectLink a_enuLink,
                                char const * a_pcBone, bCMotion const & a_Offset, eCEntity * a_pTarget,
                                bCMatrix const * a_pMatrix, TSBool a_bTrack)
        {
            // Spawn itself returns nothing that is used here, so the new entity is found by
            // comparing the list's length before and after the call.
            TSI32 const iBefore = m_arrList.GetCount();
            m_Command.Spawn(a_pTemplate, a_iIndex, a_enuLink, bCString(a_pcBone), a_Offset, a_pTarget, nullptr,
                            a_pMatrix, m_mapSpawnees, m_arrList, a_bTrack);
            // With 2 entries before and 3 after, the new one is at index 2. Null therefore means
            // that the list did not grow by exactly one, or that tracking was off; for an
            // untracked call it says nothing about whether an entity was made.
            if (a_bTrack && m_arrList.GetCount() == iBefore + 1)
                return m_arrList.GetAt(iBefore).GetDynamicEntity();
            return nullptr;
        }
        // A zero translation with the identity rotation, so a spawnee placed without an effect
        // matrix stands exactly where its target does.
        static bCMotion NoOffset()
        {
            return bCMotion(bCVector(0.0f, 0.0f, 0.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
        }

        // Declared first and so destroyed last: the proxies and the world below must not outlive
        // the running game.
        CGameSandbox                m_Game;
        std::unique_ptr<CTestWorld> m_pWorld;
        eCDynamicEntity *           m_pTarget   = nullptr;
        eCTemplateEntity *          m_pTemplate = nullptr;
        eCTemplateEntity *          m_pEnding   = nullptr;
        // The map and the list are passed into every call, which lets one command serve several
        // independent sets of spawnees within a test.
        gCTestEntityCommand         m_Command;
        // Holds one entity per index, while the list below takes every tracked spawnee in the
        // order of spawning, with or without an index.
        gCEffectSpawneeMap          m_mapSpawnees;
        bTObjArray<eCEntityProxy>   m_arrList;
    };
} // namespace

// Spawns with the same matrix and offset under each link and compares parent and position. After
// that come the calls that must leave nothing behind: no place to spawn at, no template, and a
// world that refuses entities.
TEST_F(EffectSpawn, TheLinkDecidesWhetherTheSpawneeIsAChildAndThePlacementIsTargetTimesMatrixTimesOffset)
{
    bCMatrix const matEffect = SpawnTranslation(bCVector(0.0f, 10.0f, 0.0f));
    bCMotion const Offset(bCVector(0.0f, 0.0f, 5.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    struct SCase
    {
        char const * pcName;
        gEEffectLink enuLink;
        bool         bTarget;
        bool         bChild;
        bCVector     vecAt;
    };
    // With a target the sum is (100,0,0) + (0,10,0) + (0,0,5) = (100,10,5); without one the X part
    // drops out and (0,10,5) remains. A bone link without a bone name still makes a child of the
    // target. The value 7 matches none of the links used here and must act like the independent
    // one.
    SCase const arrCases[] = {
        {"independent with a target", gEEffectLink_Independent, true, false, bCVector(100.0f, 10.0f, 5.0f)},
        {"target entity", gEEffectLink_TargetEntity, true, true, bCVector(100.0f, 10.0f, 5.0f)},
        {"target bone without a bone name", gEEffectLink_TargetBone, true, true, bCVector(100.0f, 10.0f, 5.0f)},
        {"target bone without a target", gEEffectLink_TargetBone, false, false, bCVector(0.0f, 10.0f, 5.0f)},
        {"an unknown link value", static_cast<gEEffectLink>(7), true, false, bCVector(100.0f, 10.0f, 5.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        // Index -1 is used for every case, so the map must still be empty after the loop although
        // each spawnee was listed.
        eCDynamicEntity * pSpawnee =
            Spawn(m_pTemplate, -1, Case.enuLink, "", Offset, Case.bTarget ? m_pTarget : nullptr, &matEffect, TSTrue);
        ASSERT_NE(pSpawnee, nullptr) << Case.pcName;
        // Comparing the two truth values checks both directions: a linked spawnee must have the
        // target as its parent, and an independent one must not.
        EXPECT_EQ(pSpawnee->GetParent() == m_pTarget, Case.bChild) << Case.pcName;
        // Can be compared directly, since whole numbers this small are exact in a float and no
        // rotation is involved.
        EXPECT_EQ(pSpawnee->GetWorldMatrix().GetTranslation(), Case.vecAt) << Case.pcName;
        EXPECT_STREQ(pSpawnee->GetName().GetText(), "Spark_Template") << Case.pcName;
        EXPECT_TRUE(pSpawnee->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary)) << Case.pcName;
        EXPECT_EQ(pSpawnee->GetInsertType(), eCEntity::eEInsertType_None) << Case.pcName;
        EXPECT_FALSE(pSpawnee->IsKilled()) << Case.pcName;
    }
    EXPECT_EQ(m_mapSpawnees.GetCount(), 0) << "index -1 files nothing";
    // No target and no matrix: the new entity is killed, nothing is kept.
    EXPECT_EQ(Spawn(m_pTemplate, 4, gEEffectLink_Independent, "", Offset, nullptr, nullptr, TSTrue), nullptr);
    // Index 4 was a valid one to file under, so the empty map shows that an entity without a place
    // is dropped before or instead of being filed.
    EXPECT_EQ(m_mapSpawnees.GetCount(), 0);
    // No template, or a world that refuses new entities: nothing at all.
    TSI32 const iListed = m_arrList.GetCount();
    // The target alone would be enough to place an entity, which leaves the missing template as
    // the only reason for null.
    EXPECT_EQ(Spawn(nullptr, 4, gEEffectLink_Independent, "", Offset, m_pTarget, nullptr, TSTrue), nullptr);
    m_pWorld->World().SetRefuseEntities(TSTrue);
    EXPECT_EQ(Spawn(m_pTemplate, 4, gEEffectLink_TargetEntity, "", Offset, m_pTarget, nullptr, TSTrue), nullptr);
    m_pWorld->World().SetRefuseEntities(TSFalse);
    // The helper's null does not rule out an unexpected number of new entries, so the list's
    // length is checked on its own.
    EXPECT_EQ(m_arrList.GetCount(), iListed);
    EXPECT_EQ(m_mapSpawnees.GetCount(), 0);
}

TEST_F(EffectSpawn, AnIndexFilesTheLaterSpawneeAndAnUntrackedSpawneeThatDoesNotEndIsKilled)
{
    // No matrix is passed, but the target supplies a place, so the entity is kept. Both calls use
    // index 2 to make the second one meet an entry that is already filed.
    m_Command.Spawn(m_pTemplate, 2, gEEffectLink_Independent, bCString(), NoOffset(), m_pTarget, nullptr, nullptr,
                    m_mapSpawnees, m_arrList, TSTrue);
    m_Command.Spawn(m_pTemplate, 2, gEEffectLink_Independent, bCString(), NoOffset(), m_pTarget, nullptr, nullptr,
                    m_mapSpawnees, m_arrList, TSTrue);
    ASSERT_EQ(m_arrList.GetCount(), 2);
    // Two entities but one entry: filing under a used index replaces the entry and leaves the
    // entity that stood there alone. Only the list still leads to the earlier one.
    ASSERT_EQ(m_mapSpawnees.GetCount(), 1);
    eCEntity * pEarlier = m_arrList.GetAt(0).GetEntity();
    eCEntity * pLater   = m_arrList.GetAt(1).GetEntity();
    EXPECT_EQ(m_mapSpawnees.Find(2)->GetValue().GetEntity(), pLater);
    EXPECT_FALSE(pEarlier->IsKilled()) << "the earlier one lives on";

    // Untracked: filed, then killed unless it ends by itself (made as a
    // child, so built from the whole template).
    m_Command.Spawn(m_pTemplate, 5, gEEffectLink_Independent, bCString(), NoOffset(), m_pTarget, nullptr, nullptr,
                    m_mapSpawnees, m_arrList, TSFalse);
    ASSERT_NE(m_mapSpawnees.Find(5), nullptr);
    eCEntity * pKilled = m_mapSpawnees.Find(5)->GetValue().GetEntity();
    // The proxy still resolves right after the kill, which is what makes the killed state readable
    // here.
    ASSERT_NE(pKilled, nullptr);
    EXPECT_TRUE(pKilled->IsKilled());
    m_Command.Spawn(m_pEnding, 6, gEEffectLink_TargetEntity, bCString(), NoOffset(), m_pTarget, nullptr, nullptr,
                    m_mapSpawnees, m_arrList, TSFalse);
    ASSERT_NE(m_mapSpawnees.Find(6), nullptr);
    eCEntity * pEnding = m_mapSpawnees.Find(6)->GetValue().GetEntity();
    ASSERT_NE(pEnding, nullptr);
    EXPECT_TRUE(pEnding->IsAutoKillEnabled())
        << "DEBUG sets " << static_cast<eCDynamicEntity *>(pEnding)->GetPropertySetCount() << " template "
        << m_pEnding->GetPropertySetCount();
    // Being set to end by itself and being killed are separate states. An untracked spawnee with
    // the first must be spared the second, or its sound would be cut off at once.
    EXPECT_FALSE(pEnding->IsKilled()) << "it ends by itself";
    EXPECT_EQ(m_arrList.GetCount(), 2) << "untracked spawnees are not listed";
}

// Each case is checked from two sides: which indices are still filed, and which entities were
// killed. An entry removed without a kill, or a kill that leaves its entry, would pass one check
// and fail the other.
TEST_F(EffectSpawn, KillRangeKillsTheInclusiveRangeAndKillAllEmptiesTheMap)
{
    // The entries of arrLeft must stand in the same order as in arrIndices, because the result is
    // collected in that order and compared as a whole vector.
    struct SCase
    {
        char const *       pcName;
        std::vector<TSI32> arrIndices;
        TSI32              iMin;
        TSI32              iMax;
        std::vector<TSI32> arrLeft;
    };
    // Both ends belong to the range: 3 to 5 over 1 to 6 kills 3, 4 and 5 and leaves 1, 2 and 6.
    // Limits given the wrong way round are not swapped and match nothing. 41 to 89 falls between
    // the two filed indices, so the gap is passed over without touching its neighbours.
    SCase const arrCases[] = {
        {"3 to 5 over 1 to 6", {1, 2, 3, 4, 5, 6}, 3, 5, {1, 2, 6}},
        {"0 to 2", {0, 1, 2, 5}, 0, 2, {5}},
        {"everything", {7, 8}, 0, 100, {}},
        {"min above max", {1, 2, 3}, 3, 1, {1, 2, 3}},
        {"an empty range of the map", {40, 90}, 41, 89, {40, 90}},
    };
    for (SCase const & Case : arrCases)
    {
        // Fresh for each case, so that indices filed by the case before cannot show up in the
        // result.
        gCEffectSpawneeMap        mapSpawnees;
        bTObjArray<eCEntityProxy> arrList;
        std::vector<eCEntity *>   arrSpawnees;
        for (TSI32 iIndex : Case.arrIndices)
        {
            m_Command.Spawn(m_pTemplate, iIndex, gEEffectLink_Independent, bCString(), NoOffset(), m_pTarget, nullptr,
                            nullptr, mapSpawnees, arrList, TSTrue);
            // Taken now, because the map no longer leads to the entity once KillRange has removed
            // its entry.
            arrSpawnees.push_back(mapSpawnees.Find(iIndex)->GetValue().GetEntity());
        }
        m_Command.KillRange(mapSpawnees, Case.iMin, Case.iMax, TSFalse);
        std::vector<TSI32> arrLeft;
        for (TSI32 iIndex : Case.arrIndices)
            if (mapSpawnees.Find(iIndex))
                arrLeft.push_back(iIndex);
        EXPECT_EQ(arrLeft, Case.arrLeft) << Case.pcName;
        // Derives the expected kill from the limits, so the entities outside the range are also
        // shown to be alive and not merely still filed.
        for (std::size_t i = 0; i < Case.arrIndices.size(); ++i)
        {
            bool const bInRange = Case.arrIndices[i] >= Case.iMin && Case.arrIndices[i] <= Case.iMax;
            EXPECT_EQ(arrSpawnees[i]->IsKilled(), bInRange) << Case.pcName << " " << Case.arrIndices[i];
        }
    }
    gCEffectSpawneeMap mapEmpty;
    m_Command.KillAll(mapEmpty, TSTrue);
    EXPECT_EQ(mapEmpty.GetCount(), 0);

    // Kill of an index that is not filed, and of an entry whose entity is gone.
    gCEffectSpawneeMap        mapSpawnees;
    bTObjArray<eCEntityProxy> arrList;
    // Nothing is filed under 3 yet. The call has no expectation of its own; it only has to return.
    m_Command.Kill(mapSpawnees, 3, TSFalse);
    // A default proxy leads to no entity, which gives an entry that exists but has nothing left to
    // kill.
    mapSpawnees.SetAt(9, eCEntityProxy());
    m_Command.Spawn(m_pTemplate, 1, gEEffectLink_Independent, bCString(), NoOffset(), m_pTarget, nullptr, nullptr,
                    mapSpawnees, arrList, TSTrue);
    // Fetched before KillAll empties the map, so that the kill can be checked afterwards.
    eCEntity * pOne = mapSpawnees.Find(1)->GetValue().GetEntity();
    m_Command.Kill(mapSpawnees, 9, TSFalse);
    EXPECT_EQ(mapSpawnees.Find(9), nullptr) << "a stale entry is removed";
    m_Command.KillAll(mapSpawnees, TSFalse);
    EXPECT_EQ(mapSpawnees.GetCount(), 0);
    EXPECT_TRUE(pOne->IsKilled());
}

// Goes from the command's defaults over a permanent effect to a one-shot one. Both effects run the
// same sequence, so the permanent flag is what makes their results differ.
TEST_F(EffectSpawn, TheSpawnCommandHandsTheEffectsValuesToSpawnAndListsOnlyForAPermanentEffect)
{
    auto * pSpawn = static_cast<gCEffectCommandSpawnEntity *>(gCEffectCommandSpawnEntity::CreateObject());
    // By default a spawnee is not filed under any index and becomes a child of the target.
    EXPECT_EQ(pSpawn->GetEntityIndex(), -1);
    EXPECT_EQ(pSpawn->GetCoordinateSystem().GetValue(), gEEffectLink_TargetEntity);
    EXPECT_EQ(pSpawn->GetOffset(), NoOffset());
    EXPECT_TRUE(pSpawn->GetBoneName().IsEmpty());
    // Looks the property up by its name in the class's own type, so this also fails if the name,
    // the value type or the category changes while the getter still works.
    bCPropertyTypeBase const * pIndex =
        gCEffectCommandSpawnEntity::GetThisType().FindPropertyTemplate(bCString("EntityIndex"));
    ASSERT_NE(pIndex, nullptr);
    EXPECT_STREQ(pIndex->GetValueTypeName().GetText(), "long");
    EXPECT_STREQ(pIndex->GetPropertyCategory().GetText(), "General");

    // Without a template: no entity, and one empty dependency.
    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrNames;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // A command without a template still adds an entry, so a caller has to expect proxies that
    // lead to no entity.
    pSpawn->GetDependencies(arrResources, arrNames, arrTemplates);
    ASSERT_EQ(arrTemplates.GetCount(), 1);
    EXPECT_EQ(arrTemplates.GetAt(0).GetEntity(), nullptr);
    // Without a template there is nothing to wait for, so the command counts as ready.
    EXPECT_TRUE(pSpawn->Prefetch());

    pSpawn->SetTemplateEntity(eCTemplateEntityProxy(m_pTemplate));
    pSpawn->SetEntityIndex(1);
    pSpawn->SetOffset(bCMotion(bCVector(1.0f, 2.0f, 3.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(pSpawn->Prefetch());
    // The sequence takes over the reference passed to it, as it does for the commands that other
    // tests create in place. This extra one keeps the command alive until its own release at the
    // end.
    pSpawn->AddReference();
    gCEffectCommandSequence2 * pSequence = g_NewSequence("Spawning", {pSpawn});
    {
        // The inner block ends the effect's life before the sequence it runs is released below.
        gCEffect       Permanent;
        bCMatrix const matAt = SpawnTranslation(bCVector(0.0f, 0.0f, 50.0f));
        Permanent.SetCommandSequence(pSequence);
        Permanent.Start(m_pTarget, nullptr, matAt, TSTrue);
        // The command has offset 0 and no pass runs in between, so the spawnee must already exist
        // when Start returns.
        ASSERT_EQ(Permanent.GetSpawnedEntities().GetCount(), 1);
        eCDynamicEntity * pSpawnee = Permanent.GetSpawnedEntities().GetAt(0).GetDynamicEntity();
        ASSERT_NE(pSpawnee, nullptr);
        EXPECT_EQ(pSpawnee->GetParent(), m_pTarget);
        // Target (100,0,0), effect matrix (0,0,50) and offset (1,2,3) add up to (101,2,53).
        EXPECT_EQ(pSpawnee->GetWorldMatrix().GetTranslation(), bCVector(101.0f, 2.0f, 53.0f));
        EXPECT_EQ(Permanent.GetSpawnedEntityMap().Find(1)->GetValue().GetEntity(), pSpawnee);

        // The destruction of an effect kills what it lists.
        auto * pOneShot = new gCEffect;
        // Each effect has its own map, so index 1 can be filed again without displacing the
        // permanent effect's entry.
        pOneShot->SetCommandSequence(pSequence);
        pOneShot->Start(m_pTarget, nullptr, matAt, TSFalse);
        EXPECT_EQ(pOneShot->GetSpawnedEntities().GetCount(), 0) << "one-shot: not listed";
        eCEntity * pUntracked = pOneShot->GetSpawnedEntityMap().Find(1)->GetValue().GetEntity();
        ASSERT_NE(pUntracked, nullptr);
        EXPECT_TRUE(pUntracked->IsKilled()) << "killed in the step";
        delete pOneShot;

        // Still alive after the other effect was deleted: an effect's end reaches only its own
        // spawnees.
        EXPECT_FALSE(pSpawnee->IsKilled());
    }
    pSequence->ReleaseReference();
    pSpawn->ReleaseReference();
}

// Builds a list with a spawned entity, one added by hand and one empty proxy, then stops and
// deletes the effect to see which entities each step reaches.
TEST_F(EffectSpawn, StopDecaysOrKillsTheListedEntitiesLeavesStaleEntriesAndDestructionKillsNothingMore)
{
    auto * pSpawn = static_cast<gCEffectCommandSpawnEntity *>(gCEffectCommandSpawnEntity::CreateObject());
    pSpawn->SetTemplateEntity(eCTemplateEntityProxy(m_pTemplate));
    // Keeps the spawnee from becoming a child of the target. Its index stays -1, so the list is
    // the only way to reach it.
    pSpawn->SetCoordinateSystem(gEEffectLink_Independent);
    gCEffectCommandSequence2 * pSequence = g_NewSequence("Three", {pSpawn});
    auto *                     pEffect   = new gCEffect;
    pEffect->SetCommandSequence(pSequence);
    pEffect->Start(m_pTarget, nullptr, bCMatrix::GetIdentity(), TSTrue);
    // Two more listed entities, one of which goes away.
    eCDynamicEntity * pSecond = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
    eCDynamicEntity * pGone   = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
    // Stop works on whatever is listed, so entities added by hand are treated like those a command
    // spawned.
    pEffect->GetSpawnedEntities().Add(eCEntityProxy(pSecond));
    pEffect->GetSpawnedEntities().Add(eCEntityProxy(pGone));
    pEffect->GetSpawnedEntities().Add(eCEntityProxy());
    ASSERT_EQ(pEffect->GetSpawnedEntities().GetCount(), 4);
    // Fetched before Stop, which takes the entries of killed entities off the list.
    eCEntity * pFirst = pEffect->GetSpawnedEntities().GetAt(0).GetEntity();
    ASSERT_NE(pFirst, nullptr);
    // The list is first, second, gone, empty. Index 2 is pGone, so three entries remain and pGone
    // is no longer the effect's to kill.
    pEffect->GetSpawnedEntities().RemoveAt(2);
    pEffect->Stop(TSFalse);
    EXPECT_TRUE(pFirst->IsKilled());
    EXPECT_TRUE(pSecond->IsKilled());
    // Three entries went in and two led to an entity. Those two are killed and removed; the empty
    // proxy is passed over and kept.
    EXPECT_EQ(pEffect->GetSpawnedEntities().GetCount(), 1) << "the stale entry stays";
    EXPECT_FALSE(pGone->IsKilled()) << "no longer listed";
    delete pEffect;
    EXPECT_FALSE(pGone->IsKilled());
    // No extra reference to the command was taken in this test, so only the sequence is released
    // here.
    pSequence->ReleaseReference();
}

namespace
{
    // The sample world's walker, whose actor is made once the processing
    // range reaches it: its bones place spawnees.
    class EffectSpawnWalker : public ::testing::Test
    {
    protected:
        // The world has to be written before it can be started by name, and the actor exists only
        // after the prefetch calls below. Without an actor there are no bones to place anything
        // at.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName()), nullptr);
            m_pWalker = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleWalkerName));
            ASSERT_NE(m_pWalker, nullptr);
            m_pAnimation = static_cast<eCAnimation_PS *>(m_pWalker->GetPropertySet(eEPropertySetType_Animation));
            ASSERT_NE(m_pAnimation, nullptr);
            eCGeometryEntity * pWalker  = m_pWalker->QueryGeometryEntity();
            eCPrefetchAdmin &  Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
            // Both calls use the walker's own position: the entities around it are cached first,
            // then the processing range is moved there. The check after them makes sure that this
            // really produced the actor.
            Prefetch.CacheEntities(pWalker->GetWorldPosition(), 0, TSTrue, TSTrue);
            Prefetch.UpdateProcessingRange(pWalker->GetWorldPosition());
            ASSERT_NE(m_pAnimation->GetActorWrapper().GetInstance(), nullptr);
            m_pTemplate = eCTemplateEntity::CreateNewEntity();
            m_pTemplate->SetName(bCString("Spark_Template"));
        }
        // Runs while m_Game is still alive, since members are destroyed only after TearDown.
        void TearDown() override { m_pTemplate->ReleaseReference(); }

        CGameSandbox        m_Game;
        eCEntity *          m_pWalker    = nullptr;
        eCAnimation_PS *    m_pAnimation = nullptr;
        eCTemplateEntity *  m_pTemplate  = nullptr;
        gCTestEntityCommand m_Command;
    };
} // namespace

// Runs the three links with the same bone, matrix and offset. The link decides about parent and
// attachment, while the bone's name alone is enough to move the place from the walker to its head.
TEST_F(EffectSpawnWalker, ABoneOnlyPlacesTheSpawneeUnlessTheLinkIsTheBoneWhichAttachesIt)
{
    // Read once and used for every expected position. That holds because no frame is processed in
    // this test, so the pose does not move on.
    bCMatrix matBone;
    ASSERT_TRUE(m_pAnimation->GetBoneMatrix(bCString("Bone_Head"), matBone));
    bCMatrix matEffect;
    matEffect.SetToTranslation(bCVector(0.0f, 10.0f, 0.0f));
    bCMotion const Offset(bCVector(0.0f, 0.0f, 5.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    // Translations only: the placement is the sum, whatever the order.
    bCVector const vecExpected = matBone.GetTranslation() + bCVector(0.0f, 10.0f, 5.0f);
    // Parent and attachment are separate columns because the target entity link gives the first
    // without the second.
    struct SCase
    {
        char const * pcName;
        gEEffectLink enuLink;
        bool         bChild;
        bool         bAttached;
    };
    SCase const arrCases[] = {
        {"independent", gEEffectLink_Independent, false, false},
        {"target entity", gEEffectLink_TargetEntity, true, false},
        {"target bone", gEEffectLink_TargetBone, true, true},
    };
    for (SCase const & Case : arrCases)
    {
        gCEffectSpawneeMap        mapSpawnees;
        bTObjArray<eCEntityProxy> arrList;
        // Counted anew for each case, as the attachments belong to the walker and outlast the
        // loop's map and list.
        TSU32 const               u32Attached = m_pAnimation->GetNumAttachments();
        m_Command.Spawn(m_pTemplate, -1, Case.enuLink, bCString("Bone_Head"), Offset, m_pWalker, nullptr, &matEffect,
                        mapSpawnees, arrList, TSTrue);
        ASSERT_EQ(arrList.GetCount(), 1) << Case.pcName;
        eCDynamicEntity * pSpawnee = arrList.GetAt(0).GetDynamicEntity();
        ASSERT_NE(pSpawnee, nullptr) << Case.pcName;
        EXPECT_EQ(pSpawnee->GetParent() == m_pWalker, Case.bChild) << Case.pcName;
        // An attachment places its entity at once, at the bone times its
        // offset matrix (the effect's): the command's Offset shaped only the
        // placement before it.
        bCVector const vecAt = Case.bAttached ? matBone.GetTranslation() + bCVector(0.0f, 10.0f, 0.0f) : vecExpected;
        // For a head at (x,y,z) this expects (x,y+10,z) when attached and (x,y+10,z+5) otherwise.
        // The bone's position is not a round number, so a small tolerance replaces the direct
        // comparison.
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(pSpawnee->GetWorldMatrix().GetTranslation()[i], vecAt[i], 1e-3f) << Case.pcName << i;
        EXPECT_EQ(m_pAnimation->GetNumAttachments(), u32Attached + (Case.bAttached ? 1u : 0u)) << Case.pcName;
        if (Case.bAttached)
        {
            // A new attachment goes to the end, so the count from before the spawn is its index:
            // with 2 there earlier, the new one is number 2.
            eCActorAttachment const * pAttachment = m_pAnimation->GetAttachment(static_cast<TSI32>(u32Attached));
            ASSERT_NE(pAttachment, nullptr);
            EXPECT_EQ(pAttachment->GetEntity().GetEntity(), pSpawnee);
        }
    }
    // A bone the skeleton does not have places at the walker's own matrix.
    gCEffectSpawneeMap        mapSpawnees;
    bTObjArray<eCEntityProxy> arrList;
    // A missing bone is no failure: the spawnee is still made and listed, only placed from the
    // walker's matrix with the same 10 on Y and 5 on Z added.
    m_Command.Spawn(m_pTemplate, -1, gEEffectLink_Independent, bCString("Bone_Tail"), Offset, m_pWalker, nullptr,
                    &matEffect, mapSpawnees, arrList, TSTrue);
    ASSERT_EQ(arrList.GetCount(), 1);
    bCVector const vecAtWalker =
        m_pWalker->QueryGeometryEntity()->GetWorldMatrix().GetTranslation() + bCVector(0.0f, 10.0f, 5.0f);
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_NEAR(arrList.GetAt(0).GetDynamicEntity()->GetWorldMatrix().GetTranslation()[i], vecAtWalker[i], 1e-3f);
}

// The particle module: made at start-up, its registries of emitters and
// strips, the master emitters of instanced emitters (shared per template,
// killed with the last instance, forgotten when destroyed), the frame's
// profile and the device reset.

#include "engine/components/particles/ts_particlemodule.h"

#include <string>
#include <vector>

#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "ts_scenetesting.h"

namespace
{
    // The reset callback is a plain function pointer without a context argument, so what it
    // records has to live at file level. SetUp clears the list, which keeps one test's records out
    // of the next.
    std::vector<std::string> s_arrStripResets;

    // Notes the strip by its material text, so a test can compare the order of the calls by name.
    // A test therefore gives each strip it registers a different material first.
    void RecordStripReset(eCStrip_PS * a_pStrip)
    {
        s_arrStripResets.push_back(a_pStrip->GetMaterial().GetText());
    }

    // A world: a dynamic-entity context whose root takes the entities, and
    // a template the instanced entities were made from.
    class ParticleModule : public SceneTest
    {
    protected:
        // The scene base comes up first, and only then is the module fetched. The ASSERT leaves
        // only this function, so TearDown still runs after it has failed.
        void SetUp() override
        {
            SceneTest::SetUp();
            m_pModule = eCParticleModule::GetInstance();
            ASSERT_NE(m_pModule, nullptr);
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            m_pContext->Create();
            eCDynamicEntity * pRoot = new eCDynamicEntity;
            pRoot->Create();
            m_pContext->SetGraph(pRoot);
            // SetGraph has run, so the test gives up its own reference and from here on reaches
            // the root only through GetGraph().
            pRoot->ReleaseReference();
            m_pTemplate = new eCTemplateEntity;
            m_pTemplate->SetName(bCString("Torch"));
            s_arrStripResets.clear();
        }
        // The entities go first: each holds an emitter and may name m_pTemplate as its creator.
        // The context is destroyed before its last reference is dropped, and the base, which set
        // up the scene, goes last.
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
                pEntity->ReleaseReference();
            m_pContext->Destroy();
            m_pContext->ReleaseReference();
            m_pTemplate->ReleaseReference();
            SceneTest::TearDown();
        }

        // An entity under the context's root with an emitter; the entity
        // holds the emitter.
        eCParticle_PS * NewEmitterEntity(eCTemplateEntity * a_pCreator, TSBool a_bInstanced = TSTrue)
        {
            // The new entity's own reference goes into m_arrEntities and is dropped in TearDown.
            // Attaching it under the root gives it a place in the tree, which the parent checks of
            // the tests rely on.
            eCDynamicEntity * pEntity = new eCDynamicEntity;
            pEntity->Create();
            m_pContext->GetGraph()->AttachChild(pEntity);
            pEntity->SetCreator(a_pCreator);
            m_arrEntities.push_back(pEntity);
            eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pEmitter));
            // After AddPropertySet the entity keeps the emitter alive, so the creating reference
            // can go. The returned pointer is borrowed: it holds for as long as the entity does,
            // and a test must not release it.
            pEmitter->ReleaseReference();
            // Writes the switch directly instead of calling SetInstanced, so that nothing is
            // registered on the side. The tests call RegisterInstance themselves and can check its
            // result.
            pEmitter->AccessInstanced() = a_bInstanced;
            return pEmitter;
        }

        eCParticleModule *             m_pModule   = nullptr;
        eCEntityDynamicContext *       m_pContext  = nullptr;
        eCTemplateEntity *             m_pTemplate = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

TEST_F(ParticleModule, IsMadeAtStartUpAtLevelThirtyAndProcessesInBucketFortyEight)
{
    eSEngineComponentEntry const * pRow = g_FindEngineComponentEntry("eCParticleModule");
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->m_iLevel, 30);
    EXPECT_STREQ(pRow->m_pcGuid, "{23794263-0157-4643-B2ED-082A58173BFC}");
    EXPECT_EQ(eCModuleAdmin::GetInstance().FindModule(bCString("eCParticleModule")), m_pModule);
    // GetProcessor hands out a const reference, which is why the direct OnProcess call further
    // down needs a const_cast.
    eCParticleModule::CProcessor const & Processor = m_pModule->GetProcessor();
    EXPECT_TRUE(Processor.IsRegistered());
    EXPECT_EQ(Processor.GetOwner(), m_pModule);
    EXPECT_EQ(Processor.GetProcessingPriority(), 48);
    EXPECT_EQ(Processor.GetProcessingMask(), 16u);

    // The profile reports the frame before.
    m_pModule->AddProfileTicksProcess(5);
    m_pModule->AddProfileTicksProcess(7);
    m_pModule->AddProfileTicksRender(3);
    EXPECT_EQ(m_pModule->GetProfileLastTicksFirst(), 0u);
    // One processing closes the frame: the running sums 5 + 7 = 12 and 3 become the last frame's
    // values and start again from zero. The Process call after it has nothing new to report, so
    // both values read 0.
    const_cast<eCParticleModule::CProcessor &>(Processor).OnProcess();
    EXPECT_EQ(m_pModule->GetProfileLastTicksFirst(), 12u);
    EXPECT_EQ(m_pModule->GetProfileLastTicksSecond(), 3u);
    m_pModule->Process();
    EXPECT_EQ(m_pModule->GetProfileLastTicksFirst(), 0u);
    EXPECT_EQ(m_pModule->GetProfileLastTicksSecond(), 0u);

    // The fixture does not initialise the resource module, so no material can be built and the
    // request gives null. Shutdown must still succeed with no material made.
    eCParticleModule::SCreateParticleMaterial Request;
    EXPECT_EQ(m_pModule->CreateParticleMaterial(Request), nullptr);
    EXPECT_EQ(m_pModule->Shutdown(), bEResult_Ok);
}

TEST_F(ParticleModule, EmittersAndStripsRegisterForTheirLife)
{
    // The counts are taken relative to what is registered already, so the test does not depend on
    // an empty module. New emitters are appended, so the next one is expected at index iEmitters.
    TSI32 const     iEmitters = m_pModule->GetEmitterCount();
    eCParticle_PS * pEmitter  = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
    ASSERT_EQ(m_pModule->GetEmitterCount(), iEmitters + 1);
    EXPECT_EQ(m_pModule->GetEmitterAt(iEmitters), pEmitter);
    m_pModule->Register(pEmitter);
    // Register is overloaded for emitters and strips; a bare nullptr would be ambiguous, so the
    // cast picks the emitter's overload.
    m_pModule->Register(static_cast<eCParticle_PS *>(nullptr));
    EXPECT_EQ(m_pModule->GetEmitterCount(), iEmitters + 1) << "once only; null is ignored";
    {
        // The constructor registers this one too. It is taken out twice by hand and then a third
        // time by its destructor at the end of the block, and the count must drop only once.
        eCParticle_PS OnTheStack;
        EXPECT_EQ(m_pModule->GetEmitterCount(), iEmitters + 2);
        m_pModule->Unregister(&OnTheStack);
        m_pModule->Unregister(&OnTheStack);
        EXPECT_EQ(m_pModule->GetEmitterCount(), iEmitters + 1) << "a second unregistration changes nothing";
    }
    EXPECT_EQ(m_pModule->GetEmitterCount(), iEmitters + 1);
    pEmitter->ReleaseReference();
    EXPECT_EQ(m_pModule->GetEmitterCount(), iEmitters) << "the destructor unregisters";

    TSI32 const  iStrips      = m_pModule->GetStripCount();
    eCStrip_PS * pFirst       = static_cast<eCStrip_PS *>(eCStrip_PS::CreateObject());
    eCStrip_PS * pSecond      = static_cast<eCStrip_PS *>(eCStrip_PS::CreateObject());
    pFirst->AccessMaterial()  = "first";
    pSecond->AccessMaterial() = "second";
    ASSERT_EQ(m_pModule->GetStripCount(), iStrips + 2);
    m_pModule->Register(pFirst);
    EXPECT_EQ(m_pModule->GetStripCount(), iStrips + 2);
    eCStrip_PS * pCopy = new eCStrip_PS(*pSecond);
    EXPECT_EQ(m_pModule->GetStripCount(), iStrips + 3) << "a copy registers as well";
    // The copy carries the material \"second\" and has to go before the reset, or the list of
    // recorded strips would hold that name twice.
    pCopy->ReleaseReference();
    eCParticleModule::SetStripDeviceReset(&RecordStripReset);
    EXPECT_EQ(m_pModule->ResetResources(TSTrue), bEResult_Ok);
    EXPECT_EQ(s_arrStripResets, (std::vector<std::string>{"first", "second"})) << "in registration order";
    EXPECT_EQ(m_pModule->RestoreResources(TSTrue), bEResult_Ok);
    pFirst->ReleaseReference();
    EXPECT_EQ(m_pModule->GetStripCount(), iStrips + 1);
    // Removing the first strip closes the gap: the second moves from index iStrips + 1 down to
    // iStrips and keeps its place in the order.
    EXPECT_EQ(m_pModule->GetStripAt(iStrips), pSecond);
    pSecond->ReleaseReference();
    EXPECT_EQ(m_pModule->GetStripCount(), iStrips);
}

TEST_F(ParticleModule, InstancesOfOneTemplateShareOneMasterThatDiesWithTheLast)
{
    eCParticle_PS * pFirst  = NewEmitterEntity(m_pTemplate);
    eCParticle_PS * pSecond = NewEmitterEntity(m_pTemplate);
    // Asking for a master neither registers the emitter nor creates an entry; RegisterInstance has
    // to come first.
    EXPECT_EQ(m_pModule->GetMasterInstance(pFirst), nullptr) << "not registered yet: nothing is made";
    EXPECT_TRUE(m_pModule->RegisterInstance(pFirst));
    EXPECT_FALSE(m_pModule->RegisterInstance(pFirst));
    EXPECT_TRUE(m_pModule->RegisterInstance(pSecond));
    ASSERT_EQ(m_pModule->GetInstanceEntryCount(), 1);
    eCParticleModule::SInstanceEntry const * pEntry = m_pModule->FindInstanceEntry(m_pTemplate);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_arrInstances.size(), 2u);
    // Registration only lists the members. The master is made by the first GetMasterInstance call,
    // so an entry may live without one.
    EXPECT_EQ(pEntry->m_pMaster, nullptr);

    // Both values are set before the master exists, because it is cloned from the emitter that
    // first asks. The size scale must come across, while the 12 seconds must not: the master gets
    // -1.
    pFirst->AccessSecondsBeforeInactive() = 12.0f;
    pFirst->AccessSizeScale().InsertItem(0.5f, bCVector(2.0f));
    eCParticle_PS * pMaster = m_pModule->GetMasterInstance(pFirst);
    ASSERT_NE(pMaster, nullptr);
    EXPECT_NE(pMaster, pFirst);
    EXPECT_EQ(m_pModule->GetMasterInstance(pSecond), pMaster) << "one master per template";
    EXPECT_FALSE(pMaster->GetInstanced()) << "the master simulates itself";
    EXPECT_EQ(pMaster->GetSecondsBeforeInactive(), -1.0f);
    EXPECT_TRUE(pMaster->GetSizeScale() == pFirst->GetSizeScale()) << "a clone with its scales";
    // Kept as a plain pointer so that the killed flag can be read after the module has dropped its
    // entry. The test counts on the killed entity still being there at that moment.
    eCEntity * pMasterEntity = pMaster->GetEntity();
    ASSERT_NE(pMasterEntity, nullptr);
    EXPECT_TRUE(pMasterEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
    EXPECT_FALSE(pMasterEntity->IsRenderingEnabled());
    eCGeometryEntity * pMasterGeometry = pMaster->GetGeometryEntity();
    ASSERT_NE(pMasterGeometry, nullptr);
    EXPECT_EQ(pMasterGeometry->GetParent(), m_pContext->GetGraph()) << "under the graph root";

    // The instance's frame runs the master.
    pFirst->OnProcess();

    // The entry goes only when its member list runs empty: after the first removal pSecond still
    // holds the master, after the second the master is killed and the count is 0.
    EXPECT_TRUE(m_pModule->UnregisterInstance(pFirst));
    EXPECT_FALSE(m_pModule->UnregisterInstance(pFirst));
    EXPECT_FALSE(pMasterEntity->IsKilled());
    EXPECT_TRUE(m_pModule->UnregisterInstance(pSecond));
    EXPECT_TRUE(pMasterEntity->IsKilled()) << "the last instance kills the master";
    EXPECT_EQ(m_pModule->GetInstanceEntryCount(), 0);

    // A new registration makes a fresh entry without master.
    EXPECT_TRUE(m_pModule->RegisterInstance(pSecond));
    ASSERT_NE(m_pModule->FindInstanceEntry(m_pTemplate), nullptr);
    EXPECT_EQ(m_pModule->FindInstanceEntry(m_pTemplate)->m_pMaster, nullptr);
    EXPECT_TRUE(m_pModule->UnregisterInstance(pSecond));
}

TEST_F(ParticleModule, EmittersWithoutKeyAndDestroyedMasters)
{
    // No template, no entity, null: no key.
    eCParticle_PS * pOrphan = NewEmitterEntity(nullptr);
    eCParticle_PS   Loose;
    // The three ways to have no key: an entity without a creator, an emitter without an entity,
    // and null. Each call must turn them down without making an entry.
    for (eCParticle_PS * pEmitter : {pOrphan, &Loose, static_cast<eCParticle_PS *>(nullptr)})
    {
        EXPECT_FALSE(m_pModule->RegisterInstance(pEmitter));
        EXPECT_FALSE(m_pModule->UnregisterInstance(pEmitter));
        EXPECT_EQ(m_pModule->GetMasterInstance(pEmitter), nullptr);
    }

    eCParticle_PS * pInstance = NewEmitterEntity(m_pTemplate);
    ASSERT_TRUE(m_pModule->RegisterInstance(pInstance));
    eCParticle_PS * pMaster = m_pModule->GetMasterInstance(pInstance);
    ASSERT_NE(pMaster, nullptr);
    // An instanced emitter's destruction leaves the master; the master's
    // own (it is not instanced) clears it.
    m_pModule->OnDestroy(pInstance);
    EXPECT_EQ(m_pModule->FindInstanceEntry(m_pTemplate)->m_pMaster, pMaster);
    // OnDestroy is called by hand and the master is not really destroyed. Its memory stays in use,
    // so the later check that the new master has another address cannot fail by reuse.
    m_pModule->OnDestroy(pMaster);
    EXPECT_EQ(m_pModule->FindInstanceEntry(m_pTemplate)->m_pMaster, nullptr);
    eCParticle_PS * pNewMaster = m_pModule->GetMasterInstance(pInstance);
    ASSERT_NE(pNewMaster, nullptr);
    EXPECT_NE(pNewMaster, pMaster);
    EXPECT_TRUE(m_pModule->UnregisterInstance(pInstance));
    EXPECT_TRUE(pNewMaster->GetEntity()->IsKilled());
    EXPECT_FALSE(pMaster->GetEntity()->IsKilled()) << "the forgotten master is no longer the module's";
    // The module kills only the master its entry names at the time, which is the new one. The old
    // one was forgotten, so the test has to kill it itself.
    pMaster->GetEntity()->Kill();
}

TEST_F(ParticleModule, MastersAreKeyedByTheTemplatesAddress)
{
    // A template that goes while its entry lives leaves the entry; a new
    // template at the same address would find it. Entries go with their
    // last instance, so the lists stay sound.
    eCTemplateEntity * pOther = new eCTemplateEntity;
    eCParticle_PS *    pA     = NewEmitterEntity(m_pTemplate);
    eCParticle_PS *    pB     = NewEmitterEntity(pOther);
    ASSERT_TRUE(m_pModule->RegisterInstance(pA));
    ASSERT_TRUE(m_pModule->RegisterInstance(pB));
    EXPECT_EQ(m_pModule->GetInstanceEntryCount(), 2);
    // Holds the bare address for the lookup after the template has gone. It serves as a key only
    // and must not be dereferenced from then on.
    eCTemplateEntity const * pKey = pOther;
    // The creator is cleared before the template's last reference goes, so that the entity does
    // not keep pointing at it.
    static_cast<eCDynamicEntity *>(pB->GetEntity())->SetCreator(nullptr);
    pOther->ReleaseReference();
    EXPECT_NE(m_pModule->FindInstanceEntry(pKey), nullptr) << "the entry of the gone template stays";
    EXPECT_FALSE(m_pModule->UnregisterInstance(pB)) << "without a creator the emitter has no key";
    static_cast<eCDynamicEntity *>(pB->GetEntity())->SetCreator(m_pTemplate);
    // The key is read from the entity's creator at each call, so pB now joins m_pTemplate's entry
    // although the list under pOther's address still names it. Unregistering later removes it from
    // the new entry alone.
    EXPECT_TRUE(m_pModule->RegisterInstance(pB)) << "the same template's entry takes it";
    EXPECT_EQ(m_pModule->FindInstanceEntry(m_pTemplate)->m_arrInstances.size(), 2u);
    EXPECT_TRUE(m_pModule->UnregisterInstance(pA));
    EXPECT_TRUE(m_pModule->UnregisterInstance(pB));
    EXPECT_EQ(m_pModule->GetInstanceEntryCount(), 1) << "only the gone template's entry is left";
}

TEST_F(ParticleModule, InstancedSetterOnAnEntityRegistersWhenCachedIn)
{
    eCParticle_PS * pEmitter = NewEmitterEntity(m_pTemplate, TSFalse);
    pEmitter->SetInstanced(true);
    EXPECT_EQ(m_pModule->GetInstanceEntryCount(), 0) << "the entity is not cached in";
    pEmitter->GetEntity()->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSTrue);
    // The switch is already true here, yet the call registers the emitter: the setter looks at the
    // cached-in flag on each call and does not stop at an unchanged value.
    pEmitter->SetInstanced(true);
    ASSERT_EQ(m_pModule->GetInstanceEntryCount(), 1);
    pEmitter->SetInstanced(false);
    EXPECT_EQ(m_pModule->GetInstanceEntryCount(), 0);
    // The flag was set by hand and the entity never went through a real cache-in, so it is put
    // back before the entity is released.
    pEmitter->GetEntity()->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
}

namespace
{
    // The clock moves only when a test adds to it, which makes the length of a frame independent
    // of real time.
    TSU32 s_u32DecayClock = 1000;
    TSU32 DecayTestClock(void *)
    {
        return s_u32DecayClock;
    }
    // Returns at once, so a timer that wants to wait for the end of a frame costs the test no
    // time.
    void DecayTestSleep(TSU32, void *) {}
} // namespace

TEST_F(ParticleModule, ADecayingInstanceGoesOnWithTheMastersCloudAndLeavesItsTemplatesList)
{
    eCParticle_PS * pFirst  = NewEmitterEntity(m_pTemplate);
    eCParticle_PS * pSecond = NewEmitterEntity(m_pTemplate);
    ASSERT_TRUE(m_pModule->RegisterInstance(pFirst));
    ASSERT_TRUE(m_pModule->RegisterInstance(pSecond));
    eCParticle_PS * pMaster = m_pModule->GetMasterInstance(pFirst);
    ASSERT_NE(pMaster, nullptr);
    eCEntity * pMasterEntity = pMaster->GetEntity();

    // One frame of the master fills its store.
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetClock(&DecayTestClock, nullptr);
    Timer.SetSleep(&DecayTestSleep, nullptr);
    // The clock moves on by the same 40 that is set as the fixed frame time, so the two agree when
    // Update reads them.
    s_u32DecayClock += 40;
    Timer.SetFixedFrameTime(40.0f);
    Timer.Update(TSFalse);
    pMaster->AccessAutomaticSpawning() = true;
    pMaster->DoProcessV2();
    // The timer is put back before the next ASSERT, because a failing ASSERT leaves the test at
    // once and would leave the test clock in place for later tests.
    Timer.SetFixedFrameTime(0.0f);
    Timer.SetClock(nullptr, nullptr);
    Timer.SetSleep(nullptr, nullptr);
    TSI32 const iCount = pMaster->GetParticleCount();
    ASSERT_GT(iCount, 0);

    // Decay turns the instance into an emitter of its own: it copies the master's particles,
    // clears the instanced switch and leaves the template's entry, all in this one call.
    pFirst->Decay();
    EXPECT_FALSE(pFirst->GetInstanced());
    EXPECT_EQ(pFirst->GetDecayState(), eEDecayState_Decaying);
    ASSERT_EQ(pFirst->GetParticleCount(), iCount);
    EXPECT_GE(pFirst->GetParticleCapacity(), pMaster->GetParticleCapacity());
    for (TSI32 i = 0; i < iCount; ++i)
        EXPECT_TRUE(pFirst->GetParticle(i).m_vecPosition == pMaster->GetParticle(i).m_vecPosition) << i;
    eCParticleModule::SInstanceEntry const * pEntry = m_pModule->FindInstanceEntry(m_pTemplate);
    ASSERT_NE(pEntry, nullptr);
    ASSERT_EQ(pEntry->m_arrInstances.size(), 1u) << "the decaying emitter is no member any more";
    EXPECT_EQ(pEntry->m_arrInstances[0], pSecond);
    EXPECT_EQ(pEntry->m_pMaster, pMaster) << "the master goes on for the others";
    EXPECT_FALSE(pMasterEntity->IsKilled());
    EXPECT_FALSE(m_pModule->UnregisterInstance(pFirst));

    // The last member's decay lets the master die.
    pSecond->Decay();
    EXPECT_EQ(pSecond->GetParticleCount(), iCount);
    EXPECT_EQ(m_pModule->GetInstanceEntryCount(), 0);
    EXPECT_TRUE(pMasterEntity->IsKilled());
}

TEST_F(ParticleModule, ADecayingEmitterLeavesItsParentForTheRootOfItsTree)
{
    eCDynamicEntity * pParent = new eCDynamicEntity;
    pParent->Create();
    m_pContext->GetGraph()->AttachChild(pParent);
    m_arrEntities.push_back(pParent);
    eCParticle_PS *    pEmitter = NewEmitterEntity(nullptr, TSFalse);
    eCGeometryEntity * pEntity  = pEmitter->GetGeometryEntity();
    ASSERT_NE(pEntity, nullptr);
    // NewEmitterEntity attached the entity to the root, so it is moved below pParent first.
    // Without this step the check after Decay would hold even if Decay moved nothing.
    pParent->AttachChild(pEntity);
    ASSERT_EQ(pEntity->GetParent(), pParent);

    pEmitter->Decay();
    EXPECT_EQ(pEntity->GetParent(), m_pContext->GetGraph());
    EXPECT_EQ(pEmitter->GetDecayState(), eEDecayState_Decaying);
    // Under the root already, a second decay leaves it there.
    pEmitter->Decay();
    EXPECT_EQ(pEntity->GetParent(), m_pContext->GetGraph());
}

#ifndef TS_ANIMATIONTESTING_H_INCLUDED
#define TS_ANIMATIONTESTING_H_INCLUDED

// What the animation tests share: an initialised test application whose
// animation folders the test sets, the resource module and the animation
// module over #K4:/data, and compiled motion-actor and motion files written
// from kit objects built in the test.

#include <memory>
#include <string>

#include "bedrock/math/ts_random.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_configadmin.h"
#include "platform/emfx/ts_emfxfile.h"
#include "ts_enginetesting.h"
#include "ts_resourcetesting.h"

// A new entity of the class at the position with an animation component
// for the actor (the entity holds the component; the caller holds the
// entity and releases it).
template <typename TEntity>
eCAnimation_PS * g_NewAnimatedEntity(char const * a_pcActor, bCVector const & a_vecPosition, TEntity *& a_pEntity)
{
    a_pEntity = new TEntity;
    a_pEntity->Create();
    bCMatrix matWorld;
    matWorld.SetIdentity();
    matWorld.SetRow(3, a_vecPosition);
    a_pEntity->SetWorldMatrix(matWorld);
    auto * pSet = new eCAnimation_PS;
    pSet->PostInitializeProperties();
    pSet->Create();
    pSet->SetResourceFilePath(bCString(a_pcActor));
    EXPECT_TRUE(a_pEntity->AddPropertySet(pSet));
    pSet->ReleaseReference();
    return pSet;
}

class eCAnimationTestApplication : public eCTestApplication
{
public:
    bCString GetRawAnimationPath() override { return m_strRaw; }
    bCString GetCompiledAnimationPath() override { return m_strCompiled; }
    TSBool   IsEditorRunning() override { return m_bEditor; }

    bCString m_strRaw;
    bCString m_strCompiled;
    TSBool   m_bEditor = TSFalse;
};

class CAnimationTest : public CResourceFolderTest
{
protected:
    void SetUp() override
    {
        CResourceFolderTest::SetUp();
        if (SetUpStopped())
            return;
        bCMersenneTwister::SetSeed(5489);
        eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
        m_pApplication = std::make_unique<eCAnimationTestApplication>();
        eCTestApplication::SetInitialised(TSTrue);
        ASSERT_EQ(bEResult_Ok, m_Resources.Initialize());
        // Asynchronous requests load at once: no read is left in flight when the test ends.
        m_Resources.SetImmediateMode(true);
    }
    void TearDown() override
    {
        for (AnimKit::Actor * pActor : m_arrActors)
            AnimKit::Delete(pActor);
        for (AnimKit::Motion * pMotion : m_arrMotions)
            AnimKit::Delete(pMotion);
        if (AnimKit::IsSystemStarted())
            m_Admin.Shutdown();
        m_Resources.Shutdown();
        m_Resources.SetImmediateMode(false);
        m_pApplication.reset();
        CResourceFolderTest::TearDown();
    }

    // Writes <name>._xmac with the actor as its data block.
    void WriteActor(char const * a_pcName, AnimKit::Actor const & a_Actor)
    {
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteActor(a_Actor, arrBytes);
        Write<eCMotionActorResource2>(std::string(a_pcName) + "._xmac", arrBytes);
    }
    void WriteMotion(char const * a_pcName, AnimKit::SkeletalMotion const & a_Motion)
    {
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteSkeletalMotion(a_Motion, arrBytes);
        Write<eCMotionResource2>(std::string(a_pcName) + "._xmot", arrBytes);
    }
    template <typename TKind> void Write(std::string const & a_strFile, AnimKit::ByteArray const & a_arrBytes)
    {
        TKind                   Resource;
        eCResourceOutputStream2 Data;
        Data.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        ASSERT_TRUE(
            eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_strFile.c_str(), "", SRKFileTime{}, Data));
        Rescan();
    }

    // A chain "b0", "b1", ... of nodes a_fStep apart along +X.
    AnimKit::Actor * Chain(std::uint32_t a_u32Nodes, float a_fStep = 10.0f)
    {
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        m_arrActors.push_back(pActor);
        for (std::uint32_t i = 0; i < a_u32Nodes; ++i)
            pActor->AddNode(("b" + std::to_string(i)).c_str(), static_cast<std::int32_t>(i) - 1,
                            AnimKit::Vec3(i == 0 ? 0.0f : a_fStep, 0.0f, 0.0f));
        EXPECT_TRUE(pActor->Finalize());
        return pActor;
    }
    // One sub-motion on the node, moving it along +Y from 0 to a_fTo over a_fLength seconds.
    AnimKit::SkeletalMotion * Slide(char const * a_pcNode, float a_fLength, float a_fTo = 10.0f)
    {
        auto * pMotion = AnimKit::New<AnimKit::SkeletalMotion>(AnimKit::MemoryCategory_Default);
        m_arrMotions.push_back(pMotion);
        AnimKit::SkeletalSubMotion & Sub = pMotion->AddSubMotion(a_pcNode);
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{0.0f, AnimKit::Vec3(0, 0, 0)});
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{a_fLength, AnimKit::Vec3(0, a_fTo, 0)});
        EXPECT_TRUE(pMotion->Finalize());
        return pMotion;
    }
    // The loaded motion resource of the name.
    eCMotionResource2 * LoadedMotion(char const * a_pcName)
    {
        eCMotionResource2 * pMotion = eCResource2::GetMotion(bCString(a_pcName));
        if (pMotion)
            pMotion->RequestData(eEResourceLoadMode_Direct);
        return pMotion;
    }

    std::unique_ptr<eCAnimationTestApplication> m_pApplication;
    eCResourceModule2                           m_Resources;
    eCAnimation2Admin                           m_Admin;
    std::vector<AnimKit::Actor *>               m_arrActors;
    std::vector<AnimKit::Motion *>              m_arrMotions;
};

#endif

#ifndef TS_ANIMATIONTESTING_H_INCLUDED
#define TS_ANIMATIONTESTING_H_INCLUDED

// What the animation tests share: an initialised test application whose
// animation folders the test sets, the resource module and the animation
// module over #K4:/data, and compiled motion-actor and motion files written
// from kit objects built in the test.

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_effectmodulebase.h"
#include "engine/core/ts_effectsystembase.h"
#include "engine/core/ts_timer.h"
#include "platform/emfx/ts_emfxfile.h"
#include "ts_enginetesting.h"
#include "ts_resourcetesting.h"

// The game's effect module as the engine sees it (registered by the class
// name "gCEffectModule"): it records the effects started, prefetched and
// asked for their dependencies (each adds "<name>.fx" to the files).
class gCEffectModule : public eCEffectModuleBase, public eCEffectSystemBase
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectModule, eCEffectModuleBase)

public:
    eCEffectSystemBase * GetSystemBase() override { return m_bHasSystem ? this : nullptr; }
    void *               StartEffect(bCString const & a_strName, eCEntity * a_pEntity, eCEntity * a_pTarget,
                                     bCMatrix const * a_pTransform, TSBool a_bFlag) override
    {
        m_arrStarted.push_back(a_strName.GetText());
        m_arrEntities.push_back(a_pEntity);
        EXPECT_EQ(a_pTarget, nullptr);
        // Callers that place the effect (the weather's random effects) pass
        // a matrix; the others none.
        if (m_bPlaced)
        {
            EXPECT_NE(a_pTransform, nullptr);
            m_arrPlacedAt.push_back(a_pTransform ? a_pTransform->GetTranslation() : bCVector(0.0f));
        }
        else
            EXPECT_EQ(a_pTransform, nullptr);
        EXPECT_FALSE(a_bFlag);
        return nullptr;
    }
    TSBool PrefetchEffect(bCString const & a_strName) override
    {
        m_arrPrefetched.push_back(a_strName.GetText());
        return TSTrue;
    }
    void GetEffectDependencies(bCString const & a_strName, bTObjArray<bCString> & a_arrResources,
                               bTObjArray<bCString> &, bTObjArray<eCTemplateEntityProxy> &) override
    {
        a_arrResources.Add(a_strName + ".fx");
    }
    TSBool                   m_bHasSystem = TSTrue;
    bool                     m_bPlaced    = false;
    std::vector<bCVector>    m_arrPlacedAt;
    std::vector<std::string> m_arrStarted;
    std::vector<eCEntity *>  m_arrEntities;
    std::vector<std::string> m_arrPrefetched;
};

// The bytes a memory stream holds, from its start.
inline std::string g_AnimationStreamBytes(bCMemoryStream & a_Stream)
{
    std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
    a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    if (!strBytes.empty())
        a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    return strBytes;
}

// The resource's ReadDataBlock over the bytes of a block.
template <typename TResource>
bool g_ReadAnimationBlock(TResource & a_Resource, std::string const & a_strBlock, char const * a_pcSource)
{
    bCMemoryStream In;
    if (!a_strBlock.empty())
        In.Write(a_strBlock.data(), static_cast<TSU32>(a_strBlock.size()));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    return a_Resource.ReadDataBlock(In, bCString(a_pcSource));
}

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
    bCString GetMaterialPath() override { return m_strMaterials; }

    bCString m_strMaterials;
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
        // The global layer SetUp made, and the frames the test ran on the
        // process's timer: the next test finds both as the application's
        // shut-down leaves them.
        eCConfigAdmin::GetInstance().DropLayers();
        eCTimer::GetInstance().Restart();
        CResourceFolderTest::TearDown();
    }

    // Writes <name>._xmac: a data block of the actor alone (no rag-doll,
    // no constraints), with the box of its bind-pose node positions as
    // its boundary.
    void WriteActor(char const * a_pcName, AnimKit::Actor const & a_Actor)
    {
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteActor(a_Actor, arrBytes);
        eCMotionActorResource2  Resource;
        eCResourceOutputStream2 Data;
        eCMotionActorResource2::WriteDataBlock(arrBytes.data(), static_cast<TSU32>(arrBytes.size()), nullptr, 0,
                                               bTObjArray<eAnimShared::eSLookAtConstraintData>(), Data);
        bCBox Boundary;
        Boundary.Invalidate();
        for (TSU32 i = 0; i < a_Actor.GetNumNodes(); ++i)
        {
            AnimKit::Vec3 const Point = AnimKit::Translation(a_Actor.GetBindWorldMatrix(i));
            Boundary.Merge(bCVector(Point.x, Point.y, Point.z));
        }
        Resource.AccessBoundary() = Boundary;
        ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_pcName + "._xmac", "",
                                                SRKFileTime{}, Data));
        Rescan();
    }
    void WriteMotion(char const * a_pcName, AnimKit::SkeletalMotion const & a_Motion)
    {
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteSkeletalMotion(a_Motion, arrBytes);
        eCMotionResource2       Resource;
        eCResourceOutputStream2 Data;
        eCMotionResource2::WriteDataBlock(AnimKit::Motion::Type_Skeletal, arrBytes.data(),
                                          static_cast<TSU32>(arrBytes.size()), Data);
        ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_pcName + "._xmot", "",
                                                SRKFileTime{}, Data));
        Rescan();
    }

    // A chain "b0", "b1", ... of nodes a_fStep apart along +X.
    AnimKit::Actor * Chain(std::uint32_t a_u32Nodes, float a_fStep = 10.0f)
    {
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        m_arrActors.push_back(pActor);
        for (std::uint32_t i = 0; i < a_u32Nodes; ++i)
            pActor->AddNode(std::string("b").append(std::to_string(i)).c_str(), static_cast<std::int32_t>(i) - 1,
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

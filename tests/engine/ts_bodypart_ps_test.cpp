// Body parts (further skins that follow a character's skeleton, blink and
// play motions of their own), actor attachments (entities glued to bones)
// and look-at controllers (nodes turned toward another entity).
#include "engine/components/animation2/ts_bodypart_ps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/math/ts_frustum.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/animation2/ts_actorupdatecallback.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationcollisiondesc.h"
#include "engine/components/animation2/ts_lookatcontroller.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physxcontrol.h"

#include "ts_animationtesting.h"

using namespace eAnimShared;

namespace
{
    // Stands in wherever a test needs a geometry entity that is not a dynamic one: the characters,
    // the carriers of the body parts, and the statue whose attachment must fail.
    class eCBodyPartTestEntity : public eCGeometryEntity
    {
    };

    // A dynamic entity that counts its decays instead of decaying.
    class eCDecayCountingEntity : public eCDynamicEntity
    {
    public:
        // Counting in place of decaying leaves the entity alive and in place, so a test can go on
        // reading its position and can tell one decay from two.
        void  Decay() override { ++m_iDecays; }
        TSI32 m_iDecays = 0;
    };

    // The attachment callback is a plain function pointer without user data, so its call count and
    // its answer have to live in globals. They outlast a test, which is why SetUp resets both.
    TSI32 g_iBodyPartCallbackCalls  = 0;
    bool  g_bBodyPartCallbackAnswer = true;
    bool  BodyPartTestCallback(eCActorAttachment *)
    {
        ++g_iBodyPartCallbackCalls;
        return g_bBodyPartCallbackAnswer;
    }

    eSStartupComponent const g_aBodyPartSceneOnly[] = {{"eCSceneAdmin", &eCSceneAdmin::CreateObject}};

    // Fixture that writes small actors and a motion, loads them back as resources and hands out
    // entities. An entity made through NewEntity or AddCharacter is also listed in m_arrEntities,
    // and TearDown gives back that one reference, so a test must not release it itself.
    class BodyPartTest : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            // The base SetUp may stop early. This one then has to return too, since nothing below
            // would have a base to work on.
            CAnimationTest::SetUp();
            if (SetUpStopped())
                return;
            // Entity references resolve through the scene admin.
            m_Scene.Create(g_aBodyPartSceneOnly, 1);
            ASSERT_NE(eCSceneAdmin::GetInstance(), nullptr);
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            WriteActor("hero", *Chain(3, 10.0f));
            // The head shares the chain's names and adds a jaw below "b2".
            AnimKit::Actor * pHead = Chain(3, 10.0f);
            // The parent is given by index: node 2 is "b2", the last of the three chain nodes. The
            // jaw therefore hangs 5 below it in y and has no counterpart in "hero".
            pHead->AddNode("jaw", 2, AnimKit::Vec3(0.0f, -5.0f, 0.0f));
            AnimKit::MorphTarget Blink;
            Blink.m_strName = "BS_Blink";
            pHead->AccessMorphTargets().push_back(Blink);
            ASSERT_TRUE(pHead->Finalize());
            WriteActor("head", *pHead);
            // Two nodes and no morph target: the counterpart to "head" for checking that a part
            // works without a blink.
            WriteActor("plain", *Chain(2, 10.0f));
            // A shell: the chain's names, a triangle as mesh and as collision mesh at z 50.
            AnimKit::Actor * pShell    = Chain(3, 10.0f);
            auto *           pMesh     = AnimKit::New<AnimKit::Mesh>(AnimKit::MemoryCategory_Default);
            pMesh->m_u32NumOrgVertices = 3;
            pMesh->m_arrPositions      = {AnimKit::Vec3(-100, -100, 50), AnimKit::Vec3(100, -100, 50),
                                          AnimKit::Vec3(0, 100, 50)};
            // Maps each mesh vertex to its original vertex. With three of each the map is the
            // identity, and its entries have to stay below m_u32NumOrgVertices.
            pMesh->m_arrOrgVertices    = {0, 1, 2};
            pMesh->m_arrIndices        = {0, 1, 2};
            AnimKit::SubMesh Sub;
            Sub.m_u32NumVertices = 3;
            Sub.m_u32NumIndices  = 3;
            pMesh->m_arrSubMeshes.push_back(Sub);
            ASSERT_TRUE(pShell->SetMesh(0, 0, pMesh));
            AnimKit::CollisionMesh & Collision = pShell->AccessCollisionMesh(0);
            // The collision mesh hangs on node 0, the chain's root. With the owner at the origin
            // its triangle stays at z 50, which the ray and point tests count on.
            Collision.m_iNode                  = 0;
            Collision.m_arrPositions           = pMesh->m_arrPositions;
            Collision.m_arrIndices             = {0, 1, 2};
            ASSERT_TRUE(pShell->Finalize());
            WriteActor("shell", *pShell);
            WriteMotion("chew", *Slide("jaw", 1.0f));
            m_pChew = LoadedMotion("chew");
            ASSERT_NE(m_pChew, nullptr);
            for (char const * pcName : {"hero", "head", "plain", "shell"})
            {
                eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString(pcName));
                ASSERT_NE(pResource, nullptr) << pcName;
                // The direct mode has the data ready when the call returns, so GetActor can be
                // used on the next line. Each actor is registered as a master actor before a test
                // makes an instance of it.
                ASSERT_EQ(pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded) << pcName;
                eCAnimationActorFactory::RegisterMasterActor(pResource->GetActor());
            }
            g_iBodyPartCallbackCalls  = 0;
            g_bBodyPartCallbackAnswer = true;
        }
        void TearDown() override
        {
            for (eCGeometryEntity * pEntity : m_arrEntities)
            {
                // Some tests never enter the range and others leave it themselves, so the flag
                // decides. An entity still inside has to leave before its reference goes, while
                // the scene admin and the animation admin are still there.
                if (pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange))
                    pEntity->ExitProcessingRange();
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
            // Takes down in the reverse order of SetUp: first the entities, then the scene they
            // were resolved through, then the startup components, and last the base fixture.
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->Destroy();
            m_Scene.Destroy();
            CAnimationTest::TearDown();
        }
        template <typename TEntity> TEntity * NewEntity(bCVector const & a_vecPosition)
        {
            auto * pEntity = new TEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetIdentity();
            // The translation lives in row 3 of the matrix. The tests build their offsets the same
            // way.
            matWorld.SetRow(3, a_vecPosition);
            pEntity->SetWorldMatrix(matWorld);
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }
        // Makes a "hero" that is not yet in the processing range, so it has no actor instance
        // until Enter is called. Several tests use that gap to check what happens before the actor
        // exists.
        eCAnimation_PS * AddCharacter(bCVector const & a_vecPosition = bCVector(0.0f, 0.0f, 0.0f))
        {
            eCBodyPartTestEntity * pEntity = nullptr;
            eCAnimation_PS *       pSet    = g_NewAnimatedEntity("hero", a_vecPosition, pEntity);
            m_arrEntities.push_back(pEntity);
            return pSet;
        }
        eCBodyPart_PS * AddPart(char const * a_pcActor)
        {
            eCBodyPartTestEntity * pEntity = NewEntity<eCBodyPartTestEntity>(bCVector(0.0f, 0.0f, 0.0f));
            auto *                 pPart   = new eCBodyPart_PS;
            pPart->PostInitializeProperties();
            pPart->Create();
            pPart->SetResourceFilePath(bCString(a_pcActor));
            EXPECT_TRUE(pEntity->AddPropertySet(pPart));
            // The entity holds the part from here on, so the creating reference is dropped. The
            // returned pointer is borrowed and is good for as long as the entity keeps the
            // property set.
            pPart->ReleaseReference();
            return pPart;
        }
        static void Enter(eCEntityPropertySet * a_pSet) { a_pSet->GetGeometryEntity()->EnterProcessingRange(); }
        // Looks the node up in the wrapper's own actor, so a part's "jaw" is found although the
        // owner has none. Neither the instance nor the index is checked: call it with a live
        // instance and a name the actor has.
        static AnimKit::Vec3 NodeAt(eCWrapper_emfx3ActorInstance & a_Wrapper, char const * a_pcNode)
        {
            AnimKit::ActorInstance * pInstance = a_Wrapper.GetInstance();
            std::int32_t const       iNode     = pInstance->GetActor()->FindNodeIndex(a_pcNode);
            return AnimKit::Translation(pInstance->GetWorldMatrices()[iNode]);
        }

        eCStartupComponents             m_Scene;
        eCMotionResource2 *             m_pChew = nullptr;
        std::vector<eCGeometryEntity *> m_arrEntities;
    };
} // namespace

// ---------------------------------------------------------------------------
// Body parts
// ---------------------------------------------------------------------------

TEST_F(BodyPartTest, APartFollowsItsOwnersSkeletonFromAttachingToLeaving)
{
    eCBodyPart_PS * pPart = AddPart("head");
    EXPECT_EQ(pPart->GetPropertySetType(), eEPropertySetType_BodyPart);
    // Pins the number behind the enumerator as well as its name, so inserting a value ahead of it
    // in the enumeration makes this fail.
    EXPECT_EQ(static_cast<TSI32>(eEPropertySetType_BodyPart), 101);
    EXPECT_EQ(pPart->GetVersion(), 1);
    EXPECT_EQ(pPart->GetActorWrapper().GetOwnerPS(), pPart);
    bCPropertyObjectTypeBase & Type = eCBodyPart_PS::GetThisType();
    for (char const * pcName : {"ResourceFilePath", "MaterialSwitch"})
        EXPECT_NE(Type.FindPropertyTemplate(bCString(pcName)), nullptr) << pcName;

    eCAnimation_PS * pOwner = AddCharacter(bCVector(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pOwner->AddBodyPart(pPart));
    EXPECT_EQ(pPart->GetOwner(), pOwner);
    EXPECT_EQ(pPart->GetActorWrapper().GetInstance(), nullptr) << "the owner has no actor yet";
    // Adding a part that is already listed still answers true. The count of 1 below shows that no
    // second entry was made.
    EXPECT_TRUE(pOwner->AddBodyPart(pPart));
    EXPECT_EQ(pOwner->GetNumBodyParts(), 1) << "a listed part is left alone";
    // One below the range, the count itself and far beyond it: with one part listed, index 0 is
    // the sole valid one, and both getters answer null for the rest.
    for (TSI32 i : {-1, 1, 1000})
    {
        EXPECT_EQ(pOwner->GetBodyPart(i), nullptr) << i;
        EXPECT_EQ(pOwner->GetBodyPartActorWrapper(i), nullptr) << i;
    }
    EXPECT_EQ(pOwner->GetBodyPartActorWrapper(0), &pPart->GetActorWrapper());

    // The owner's actor brings the part's along, attached as a skin.
    Enter(pOwner);
    AnimKit::ActorInstance * pOwnerInstance = pOwner->GetActorWrapper().GetInstance();
    AnimKit::ActorInstance * pInstance      = pPart->GetActorWrapper().GetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->GetAttachedTo(), pOwnerInstance);
    EXPECT_TRUE(AnimKit::GetActorManager()->IsEnabledInUpdateList(pInstance));
    AnimKit::Vec3 const Head = NodeAt(pPart->GetActorWrapper(), "b2");
    // The owner stands at x 100 and "b2" is two links of 10 along the chain, which gives 120. The
    // part's own entity is at the origin, so a part that used its own placement would give 20.
    EXPECT_FLOAT_EQ(Head.x, 120.0f) << "the skin takes the owner's node matrices";
    EXPECT_FLOAT_EQ(NodeAt(pPart->GetActorWrapper(), "jaw").y, -5.0f) << "its own node hangs below";

    // The boundary takes in the part's box.
    bCBox Box;
    pOwner->GetBoundary(Box, TSFalse);
    // The jaw is at y -5 while the owner's chain runs along y 0, so the lower edge can reach -5
    // through the part's box.
    EXPECT_LE(Box.GetMin().GetY(), -5.0f);

    // Leaving the range releases the part with the owner; entering makes it anew.
    pOwner->GetGeometryEntity()->ExitProcessingRange();
    // The part stays listed with its owner while its instance is gone. That is why entering again
    // brings it back without another AddBodyPart.
    EXPECT_EQ(pPart->GetActorWrapper().GetInstance(), nullptr);
    Enter(pOwner);
    ASSERT_NE(pPart->GetActorWrapper().GetInstance(), nullptr);

    // Removing: unknown parts are refused; a listed one is detached and released.
    EXPECT_FALSE(pOwner->RemoveBodyPart(nullptr));
    EXPECT_TRUE(pOwner->RemoveBodyPart(pPart));
    EXPECT_EQ(pPart->GetOwner(), nullptr);
    EXPECT_EQ(pPart->GetActorWrapper().GetInstance(), nullptr);
    // The owner's actor is still alive here, so this shows that the kit's attachment was taken off
    // it and not just the entry in the owner's list.
    EXPECT_EQ(pOwner->GetActorWrapper().GetInstance()->GetNumAttachments(), 0u);
    EXPECT_FALSE(pOwner->RemoveBodyPart(pPart));

    // Attaching to another owner leaves the first; removing the part's component detaches it.
    eCAnimation_PS * pSecond = AddCharacter();
    Enter(pSecond);
    // The part goes to the first owner and straight on to the second without a RemoveBodyPart
    // between. AddBodyPart has to take it off the first list, or two owners would drive one part.
    // Both owners have a live actor, so the part gets its instance at once.
    pOwner->AddBodyPart(pPart);
    pSecond->AddBodyPart(pPart);
    EXPECT_EQ(pOwner->GetNumBodyParts(), 0);
    EXPECT_EQ(pSecond->GetNumBodyParts(), 1);
    EXPECT_NE(pPart->GetActorWrapper().GetInstance(), nullptr);
    // The test holds no reference to the part, so after this line it asks the owner alone and
    // leaves pPart untouched.
    ASSERT_TRUE(pPart->GetGeometryEntity()->RemovePropertySet(pPart));
    EXPECT_EQ(pSecond->GetNumBodyParts(), 0);
}

TEST_F(BodyPartTest, ABlinkShutsTheEyeAndOpensItOverAFewFrames)
{
    eCAnimation_PS * pOwner = AddCharacter();
    Enter(pOwner);
    eCBodyPart_PS * pPart = AddPart("head");
    pOwner->AddBodyPart(pPart);
    ASSERT_GE(pPart->GetBlinkTarget(), 0);
    AnimKit::MorphSetupInstance & Morph    = pPart->GetActorWrapper().GetInstance()->GetMorphSetup();
    std::uint32_t const           u32Blink = static_cast<std::uint32_t>(pPart->GetBlinkTarget());
    // In manual mode the weight is the one the part sets. Otherwise the morph setup would take it
    // from elsewhere and the blink would not show.
    EXPECT_TRUE(Morph.IsManualMode(u32Blink));

    // While the owner is invisible the timer does not run.
    pOwner->Process(0.0f, TSFalse);
    EXPECT_FALSE(pPart->Process(1.0f));
    EXPECT_FLOAT_EQ(pPart->GetBlinkTimer(), 0.0f);

    pOwner->Process(0.0f, TSTrue);
    TSF32 const        fDelta = 1.0f / 30.0f;
    std::vector<float> arrWeights;
    TSF32              fFirst = -1.0f;
    // 300 frames of 1/30 s are 10 s. The latest blink allowed starts at about 7.03 s, frame 211,
    // so the five samples are in by frame 215. The limit also ends the loop if no blink ever
    // comes.
    for (TSI32 i = 0; i < 300 && arrWeights.size() < 5; ++i)
    {
        EXPECT_TRUE(pPart->Process(fDelta));
        // A phase below 0 means that no blink is running. The frame in which it first reaches 0 or
        // more is noted once, and its weight is already the first sample.
        if (fFirst < 0.0f && pPart->GetBlinkPhase() >= 0.0f)
            fFirst = static_cast<TSF32>(i + 1) * fDelta;
        if (fFirst >= 0.0f)
            arrWeights.push_back(Morph.GetWeight(u32Blink));
    }
    EXPECT_GE(fFirst, 0.5f);
    // The start is drawn from a span, so it is checked against limits. One frame is added on top
    // because a start is noticed at the end of the frame it falls in.
    EXPECT_LE(fFirst, 7.0f + fDelta);
    ASSERT_EQ(arrWeights.size(), 5u);
    // Weights for samples one 1/30 s step apart, so they belong to fDelta. They do not fall
    // steadily: the third sample is down to 0.563, the fourth is back at 1, and the fifth ends the
    // blink at 0.
    float const afExpected[] = {1.0f, 0.996f, 0.563f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(arrWeights[i], afExpected[i], 0.0005f) << "frame " << i;

    // An actor without "BS_Blink" never blinks and otherwise works.
    eCBodyPart_PS * pPlain = AddPart("plain");
    pOwner->AddBodyPart(pPlain);
    EXPECT_EQ(pPlain->GetBlinkTarget(), -1);
    EXPECT_NE(pPlain->GetActorWrapper().GetInstance(), nullptr);
    EXPECT_TRUE(pPlain->Process(fDelta));
}

TEST_F(BodyPartTest, PartMotionsPlayOnTwoSlotsAndStayListedUntilTheyEnd)
{
    eCAnimation_PS * pOwner = AddCharacter();
    eCBodyPart_PS *  pPart  = AddPart("head");
    // The part has no owner yet and so no instance to play on. Both calls must answer false here
    // without touching one.
    EXPECT_FALSE(pPart->PlayMotion(m_pChew, eEMotionTypeBodyPart_Primary)) << "no kit instance";
    EXPECT_FALSE(pPart->StopMotion(eEMotionTypeBodyPart_Primary));
    Enter(pOwner);
    pOwner->AddBodyPart(pPart);
    // There are two slots, so 2 is the first value past them and is refused before any slot is
    // touched.
    EXPECT_FALSE(pPart->PlayMotion(m_pChew, static_cast<eEMotionTypeBodyPart>(2)));
    EXPECT_FALSE(pPart->PlayMotion(nullptr, eEMotionTypeBodyPart_Primary));
    ASSERT_TRUE(pPart->PlayMotion(m_pChew, eEMotionTypeBodyPart_Overlay));
    AnimKit::MotionInstance * pMotion = pPart->GetSlotInstance(eEMotionTypeBodyPart_Overlay);
    ASSERT_NE(pMotion, nullptr);
    EXPECT_EQ(pMotion->GetPriority(), 100u);
    EXPECT_EQ(pMotion->GetNumLoops(), 1);
    EXPECT_FLOAT_EQ(pMotion->GetBlendInTime(), 0.0f);
    EXPECT_FLOAT_EQ(pMotion->GetBlendOutTime(), 0.3f);
    EXPECT_TRUE(pMotion->GetMix());
    // Without this the part could take its owner for invisible and skip its own Process, and the
    // jaw would not move.
    pOwner->Process(0.0f, TSTrue);
    pPart->Process(0.5f);
    // The jaw rests at y -5 and has climbed 10 after 0.5 s. The blend-in time is 0, so the motion
    // counts in full from its first frame and the value needs no allowance for a fade.
    EXPECT_NEAR(NodeAt(pPart->GetActorWrapper(), "jaw").y, 5.0f, 1e-3f) << "half way up the slide";

    // Stopped while running: the kit fades it out and the slot stays filled until it is gone.
    EXPECT_TRUE(pPart->StopMotion(eEMotionTypeBodyPart_Overlay));
    // Stopping does not empty the slot. Code that looks for a free slot right after StopMotion
    // still finds the old instance there.
    EXPECT_EQ(pPart->GetSlotInstance(eEMotionTypeBodyPart_Overlay), pMotion);
    // Ten steps of 0.1 s make 1 s, well over the blend-out time of 0.3 s. Should the slot never
    // empty, the loop still ends and the check after it fails.
    for (TSI32 i = 0; i < 10 && pPart->GetSlotInstance(eEMotionTypeBodyPart_Overlay); ++i)
        pPart->Process(0.1f);
    EXPECT_EQ(pPart->GetSlotInstance(eEMotionTypeBodyPart_Overlay), nullptr);

    // One loop: a motion that ends by itself leaves its slot too.
    ASSERT_TRUE(pPart->PlayMotion(m_pChew, eEMotionTypeBodyPart_Primary));
    for (TSI32 i = 0; i < 30 && pPart->GetSlotInstance(eEMotionTypeBodyPart_Primary); ++i)
        pPart->Process(0.1f);
    EXPECT_EQ(pPart->GetSlotInstance(eEMotionTypeBodyPart_Primary), nullptr);
}

TEST_F(BodyPartTest, TheUpdateCallBackProcessesPartsWithOrWithoutAFrustum)
{
    eCAnimation_PS * pOwner = AddCharacter();
    Enter(pOwner);
    eCBodyPart_PS * pPart = AddPart("head");
    pOwner->AddBodyPart(pPart);
    TSActorUpdateCallBack & CallBack = *m_Admin.GetActorUpdateCallBack();
    CallBack.SetFrustum(nullptr);
    // The counters add up over updates, so they are cleared before each UpdateAll that is to be
    // read on its own.
    CallBack.ResetStatistics();
    AnimKit::GetActorManager()->UpdateAll(0.0f);
    EXPECT_EQ(CallBack.GetProcessedRootActors(), 1u);
    EXPECT_EQ(CallBack.GetProcessedAttachments(), 1u);
    EXPECT_EQ(CallBack.GetVisibleAttachments(), 1u) << "the owner's visible flag stands from its reset";

    // Marks the owner as invisible. The part is still counted as processed on the next update but
    // no longer as visible, so the two counters are independent.
    pOwner->Process(0.0f, TSFalse);
    CallBack.ResetStatistics();
    AnimKit::GetActorManager()->UpdateAll(0.0f);
    EXPECT_EQ(CallBack.GetProcessedAttachments(), 1u);
    EXPECT_EQ(CallBack.GetVisibleAttachments(), 0u);
}

// ---------------------------------------------------------------------------
// Attachments
// ---------------------------------------------------------------------------

TEST_F(BodyPartTest, AnAttachmentSitsAtItsBoneWithItsOffsetAndIsReplacedByTheNext)
{
    eCAnimation_PS *        pOwner = AddCharacter(bCVector(100.0f, 0.0f, 0.0f));
    eCDecayCountingEntity * pSword = NewEntity<eCDecayCountingEntity>(bCVector(0.0f, 0.0f, 0.0f));
    bCMatrix                matOffset;
    matOffset.SetIdentity();
    matOffset.SetRow(3, bCVector(0.0f, 0.0f, 7.0f));

    // Without the actor a node-index attachment is refused; the name form sits at the owner.
    EXPECT_FALSE(pOwner->AddAttachment(pSword, 1u, &matOffset, 0u, TSFalse));
    // The refused call must leave nothing behind. The name form below is accepted in the same
    // state because a name can still be resolved later, while an index cannot be checked without
    // an actor.
    EXPECT_EQ(pOwner->GetNumAttachments(), 0u);
    EXPECT_TRUE(pOwner->AddAttachment(pSword, bCString("b2"), &matOffset, 0u, TSFalse));
    EXPECT_FLOAT_EQ(pSword->GetWorldMatrix().GetTranslation().GetX(), 100.0f);
    EXPECT_EQ(pOwner->GetAttachment(0)->GetBoneNode(), -1);

    Enter(pOwner);
    ASSERT_NE(pOwner->GetActorWrapper().GetInstance(), nullptr);
    // The hero's nodes are 0 to 2, so 3 is the first bad index. The refusal comes before the
    // replacing: the sword's earlier attachment by name is still listed.
    EXPECT_FALSE(pOwner->AddAttachment(pSword, 3u, &matOffset, 0u, TSFalse)) << "the node count itself";
    EXPECT_EQ(pOwner->GetNumAttachments(), 1u);
    // Now that the actor exists, the update resolves the name kept from before: the node goes from
    // -1 to 2 and the sword from x 100 to 120, with the offset's 7 in z.
    pOwner->UpdateAttachments();
    bCVector const vecAt = pSword->GetWorldMatrix().GetTranslation();
    EXPECT_FLOAT_EQ(vecAt.GetX(), 120.0f);
    EXPECT_FLOAT_EQ(vecAt.GetZ(), 7.0f) << "the offset applies in the bone's space";
    eCActorAttachment const * pAttachment = pOwner->GetAttachment(0);
    EXPECT_EQ(pAttachment->GetBoneNode(), 2);
    // The flags are compared as a whole: a life time of 0 and an owned argument of false must
    // leave their bits unset.
    EXPECT_EQ(pAttachment->GetFlags(), eCActorAttachment::ms_u8HasOffset);
    EXPECT_EQ(pOwner->GetAttachment(1), nullptr);
    EXPECT_EQ(pOwner->GetAttachment(-1), nullptr);

    // The same entity again replaces it: by node index, without offset.
    EXPECT_TRUE(pOwner->AddAttachment(pSword, 1u, nullptr, 0u, TSTrue));
    ASSERT_EQ(pOwner->GetNumAttachments(), 1u);
    EXPECT_EQ(pOwner->GetAttachment(0)->GetBoneName(), bCString("b1"));
    EXPECT_EQ(pOwner->GetAttachment(0)->GetFlags(), eCActorAttachment::ms_u8Owned);
    // No UpdateAttachments ran since the replacement, so AddAttachment itself places the entity:
    // 100 plus one link of 10. The z offset is gone along with the old entry.
    EXPECT_FLOAT_EQ(pSword->GetWorldMatrix().GetTranslation().GetX(), 110.0f);

    // A bone no node has keeps the entity at the owner and is looked up again.
    eCDecayCountingEntity * pRing = NewEntity<eCDecayCountingEntity>(bCVector(0.0f, 50.0f, 0.0f));
    // "B1" differs from the node "b1" in case alone and so matches nothing. The call still answers
    // true, and the ring's y going from 50 to 0 proves that it was moved to the owner and not left
    // where it stood.
    EXPECT_TRUE(pOwner->AddAttachment(pRing, bCString("B1"), nullptr, 0u, TSFalse));
    pOwner->UpdateAttachments();
    EXPECT_FLOAT_EQ(pRing->GetWorldMatrix().GetTranslation().GetX(), 100.0f);
    EXPECT_FLOAT_EQ(pRing->GetWorldMatrix().GetTranslation().GetY(), 0.0f);
    EXPECT_EQ(pOwner->GetAttachment(1)->GetBoneNode(), -1);
    EXPECT_EQ(pOwner->GetNumAttachments(), 2u);

    EXPECT_TRUE(pOwner->RemoveAttachment(pRing));
    EXPECT_FALSE(pOwner->RemoveAttachment(pRing));
    EXPECT_EQ(pOwner->GetNumAttachments(), 1u);
}

// A dynamic entity under physics that is glued to a bone is moved by the
// bone: its rigid body goes under AI movement control and it stops
// colliding with its owner, both ways, until the attachment goes. An entity
// without physics changes neither.
TEST_F(BodyPartTest, AnAttachedPhysicsBodyFollowsItsBoneAndCollidesNoMoreWithItsOwnerUntilItGoes)
{
    PhysXTest_Reset();
    PhysXTest_RunSynchronously(true);
    // Set ahead of Initialize, so that the scene comes up with physics enabled. DropLayers at the
    // end takes the setting back out for the tests that follow.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Physics/Disabled"),
                                                      bCString("false")));
    eCPhysicsScene Physics;
    ASSERT_EQ(Physics.Initialize(), bEResult_Ok);
    ASSERT_EQ(eCPhysicsScene::GetInstance(), &Physics);

    eCAnimation_PS *   pOwner      = AddCharacter(bCVector(100.0f, 0.0f, 0.0f));
    eCGeometryEntity & OwnerEntity = *pOwner->GetGeometryEntity();
    Enter(pOwner);
    ASSERT_NE(pOwner->GetActorWrapper().GetInstance(), nullptr);
    eCDynamicEntity * pSword  = NewEntity<eCDynamicEntity>(bCVector(0.0f, 0.0f, 0.0f));
    auto *            pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    ASSERT_TRUE(pSword->AddPropertySet(pShapes));
    pShapes->ReleaseReference();
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(5.0f, 5.0f, 50.0f));
    auto * pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
    ASSERT_TRUE(pSword->AddPropertySet(pBody));
    pBody->ReleaseReference();
    // These three are the state before attaching. If one of them did not hold, the checks after
    // AddAttachment could pass without the attachment having changed anything.
    ASSERT_TRUE(pSword->IsPhysicRelevant());
    ASSERT_FALSE(pBody->IsMovementControledByAI());
    ASSERT_TRUE(Physics.GetEntityPairsCanCollide(OwnerEntity, *pSword));

    EXPECT_TRUE(pOwner->AddAttachment(pSword, bCString("b1"), nullptr, 0u, TSFalse));
    EXPECT_TRUE(pBody->IsMovementControledByAI());
    EXPECT_FALSE(Physics.GetEntityPairsCanCollide(OwnerEntity, *pSword));
    EXPECT_FALSE(Physics.GetEntityPairsCanCollide(*pSword, OwnerEntity));
    pOwner->UpdateAttachments();
    EXPECT_FLOAT_EQ(pSword->GetWorldMatrix().GetTranslation().GetX(), 110.0f) << "the bone moves it";

    // A plain dynamic entity keeps colliding with the owner.
    eCDynamicEntity * pRing = NewEntity<eCDynamicEntity>(bCVector(0.0f, 0.0f, 0.0f));
    // Without shapes and a rigid body the ring is not relevant to physics, so attaching it has to
    // leave the pair's collision alone.
    ASSERT_FALSE(pRing->IsPhysicRelevant());
    EXPECT_TRUE(pOwner->AddAttachment(pRing, bCString("b2"), nullptr, 0u, TSFalse));
    EXPECT_TRUE(Physics.GetEntityPairsCanCollide(OwnerEntity, *pRing));

    EXPECT_TRUE(pOwner->RemoveAttachment(pSword));
    // Removing undoes both changes: the body is given back from AI control, and the pair collides
    // again whichever entity is named first.
    EXPECT_FALSE(pBody->IsMovementControledByAI());
    EXPECT_TRUE(Physics.GetEntityPairsCanCollide(OwnerEntity, *pSword));
    EXPECT_TRUE(Physics.GetEntityPairsCanCollide(*pSword, OwnerEntity));
    EXPECT_TRUE(pOwner->RemoveAttachment(pRing));
    EXPECT_TRUE(Physics.GetEntityPairsCanCollide(OwnerEntity, *pRing));
    Physics.Shutdown();
    eCConfigAdmin::GetInstance().DropLayers();
    PhysXTest_Reset();
}

TEST_F(BodyPartTest, AttachmentsDecayAfterTheirLifeTimeOrWhenTheirCallbackSaysSo)
{
    eCAnimation_PS * pOwner = AddCharacter();
    Enter(pOwner);
    TSU32 const u32Now = eCTimer::GetInstance().GetGameTime();

    // Life time 5000: not at creation + 5000, on the first update later than that.
    eCDecayCountingEntity * pArrow = NewEntity<eCDecayCountingEntity>(bCVector(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pOwner->AddAttachment(pArrow, bCString("b1"), nullptr, 5000u, TSFalse));
    eCActorAttachment & Arrow = const_cast<eCActorAttachment &>(*pOwner->GetAttachment(0));
    // The owned argument was false, yet the owned bit is set: a life time brings ownership with
    // it, since the attachment will have to end the entity itself.
    EXPECT_EQ(Arrow.GetFlags(), eCActorAttachment::ms_u8HasLifeTime | eCActorAttachment::ms_u8Owned);
    EXPECT_EQ(Arrow.GetLifeEnd(), u32Now + 5000u);
    // Process is called directly with chosen times, so no real time has to pass. The limit is
    // exclusive: at the end time itself the arrow stays, and one tick later it decays.
    EXPECT_TRUE(Arrow.Process(u32Now + 5000u));
    EXPECT_EQ(pArrow->m_iDecays, 0);
    EXPECT_TRUE(Arrow.Process(u32Now + 5001u));
    EXPECT_EQ(pArrow->m_iDecays, 1);
    // Process goes on answering true after the decay, so the attachment stays in the owner's list.
    // That is why the count is 2 once the torch has been added.
    EXPECT_TRUE(Arrow.Process(u32Now + 9000u));
    EXPECT_EQ(pArrow->m_iDecays, 1) << "once only";

    // A callback that answers false decays the entity and lets the owner drop the attachment.
    eCDecayCountingEntity * pTorch = NewEntity<eCDecayCountingEntity>(bCVector(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pOwner->AddAttachment(pTorch, bCString("b2"), &BodyPartTestCallback));
    EXPECT_EQ(pOwner->GetNumAttachments(), 2u);
    pOwner->UpdateAttachments();
    EXPECT_EQ(g_iBodyPartCallbackCalls, 1);
    EXPECT_FLOAT_EQ(pTorch->GetWorldMatrix().GetTranslation().GetX(), 20.0f);
    g_bBodyPartCallbackAnswer = false;
    pOwner->UpdateAttachments();
    EXPECT_EQ(pTorch->m_iDecays, 1);
    // The entry left is the arrow's. The torch went in the same update in which its callback
    // answered false, after a single decay.
    EXPECT_EQ(pOwner->GetNumAttachments(), 1u);

    // An entity that is no dynamic entity (none that a reference can hold) is let go of at
    // once, its flags down to the owned bit, and dropped by the owner's next update.
    eCBodyPartTestEntity * pStatue = NewEntity<eCBodyPartTestEntity>(bCVector(0.0f, 0.0f, 0.0f));
    bCMatrix               matOffset;
    matOffset.SetIdentity();
    matOffset.SetRow(3, bCVector(1.0f, 0.0f, 0.0f));
    // The answer is true although the entity cannot be held, so callers cannot tell from it that
    // the attachment will last. The offset passed in leaves no flag either.
    ASSERT_TRUE(pOwner->AddAttachment(pStatue, bCString("b2"), &matOffset, 0u, TSTrue));
    EXPECT_EQ(pOwner->GetNumAttachments(), 2u);
    EXPECT_FALSE(pOwner->GetAttachment(1)->IsEntityValid());
    EXPECT_EQ(pOwner->GetAttachment(1)->GetFlags(), eCActorAttachment::ms_u8Owned);
    pOwner->UpdateAttachments();
    EXPECT_EQ(pOwner->GetNumAttachments(), 1u);
    EXPECT_FLOAT_EQ(pStatue->GetWorldMatrix().GetTranslation().GetX(), 0.0f) << "never placed";
}

// ---------------------------------------------------------------------------
// Look-at
// ---------------------------------------------------------------------------

TEST_F(BodyPartTest, LookAtControllersAreMadeFromTheConstraintsOnTheFirstTargetAndFadeInAndOut)
{
    eCAnimation_PS *         pLooker   = AddCharacter();
    eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString("hero"));
    // The constraints belong to the actor resource, not to this looker, so any character using
    // "hero" would get them. The test removes them again at its end.
    pResource->AccessLookAtConstraints().Add(
        eSLookAtConstraintData{bCString("b2"), 2.0f, bCVector(-1.0f, -0.5f, -0.2f), bCVector(1.0f, 0.3f, 0.4f)});
    pResource->AccessLookAtConstraints().Add(
        eSLookAtConstraintData{bCString("neck"), 1.0f, bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f)});
    eCDynamicEntity * pTarget = NewEntity<eCDynamicEntity>(bCVector(0.0f, 0.0f, 100.0f));
    pLooker->SetLookAtTarget(pTarget, bCString(""));
    EXPECT_EQ(pLooker->GetLookAtTarget(), nullptr) << "no actor: nothing happens";
    EXPECT_FALSE(pLooker->AddLookAtController(bCString("b2"), bCVector(0.0f), bCVector(0.0f), 1.0f));

    Enter(pLooker);
    AnimKit::ActorInstance * pInstance = pLooker->GetActorWrapper().GetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_FALSE(pLooker->AddLookAtController(bCString("B2"), bCVector(0.0f), bCVector(0.0f), 1.0f))
        << "names are case-sensitive";
    EXPECT_EQ(pInstance->GetNumControllers(), 0u);

    // The first target makes one controller per constraint whose node exists, each activated.
    pLooker->SetLookAtTarget(pTarget, bCString("no such bone"));
    EXPECT_EQ(pLooker->GetLookAtTarget(), pTarget);
    EXPECT_EQ(pLooker->GetLookAtTargetNode(), -1);
    // Two constraints give one controller: "neck" names no node of the chain and is passed over
    // without failing the rest.
    ASSERT_EQ(pLooker->GetNumLookAtControllers(), 1);
    eCLookAtController * pController = pLooker->GetLookAtController(0);
    EXPECT_EQ(pLooker->GetLookAtController(1), nullptr);
    EXPECT_EQ(pInstance->GetNumControllers(), 1u);
    EXPECT_EQ(pController->GetNode(), 2u);
    EXPECT_TRUE(pController->IsEngineActive());
    EXPECT_FLOAT_EQ(pController->GetInterpolationSpeed(), 2.0f);
    EXPECT_EQ(pController->GetLimitType(), AnimKit::LookAtController::LimitType_Euler);
    // The limits are stored as a middle and half a range. For y, from -0.5 to 0.3, the middle is
    // (-0.5 + 0.3) / 2 = -0.1 and the half range (0.3 + 0.5) / 2 = 0.4. The z limits, -0.2 and
    // 0.4, become the twist unchanged.
    EXPECT_FLOAT_EQ(pController->GetSwingMiddle().y, -0.1f);
    EXPECT_FLOAT_EQ(pController->GetSwingHalfRange().x, 1.0f);
    EXPECT_FLOAT_EQ(pController->GetSwingHalfRange().y, 0.4f);
    EXPECT_FLOAT_EQ(pController->GetTwistMin(), -0.2f);
    EXPECT_FLOAT_EQ(pController->GetTwistMax(), 0.4f);
    // The post-rotation turns -0.25 rad about Y: (0, sin(-0.125), 0, cos(-0.125)).
    AnimKit::Quat const & Post = pController->GetPostRotation();
    EXPECT_NEAR(Post.y, std::sin(-0.125f), 1e-6f);
    EXPECT_NEAR(Post.w, std::cos(-0.125f), 1e-6f);
    EXPECT_NEAR(Post.x, 0.0f, 1e-6f);

    // Every visible frame aims at the target's centre; the weight fades in over 0.3 s.
    pLooker->Process(0.15f, TSTrue);
    bCVector const & vecCentre = pTarget->GetWorldNodeSphere().GetPosition();
    // The bone name was not found, so its index is -1 and the target entity as a whole is aimed
    // at.
    EXPECT_FLOAT_EQ(pController->GetGoal().z, vecCentre.GetZ());
    EXPECT_NEAR(pController->GetWeight(), 0.5f, 1e-5f);
    // The same target and bone again activate nothing anew: the fade goes on as it was.
    pLooker->SetLookAtTarget(pTarget, bCString("no such bone"));
    pLooker->Process(0.15f, TSTrue);
    // Two steps of 0.15 s complete the 0.3 s fade. Had the repeated call started it over, the
    // weight would read 0.5 here.
    EXPECT_NEAR(pController->GetWeight(), 1.0f, 1e-5f);

    // Clearing fades the controllers out and leaves them; the next target reuses them.
    pLooker->SetLookAtTarget(nullptr, bCString(""));
    EXPECT_FALSE(pController->IsEngineActive());
    // One step of 0.3 s is the whole fade. The controller has to stay alive for it, so clearing
    // the target switches it off and does not delete it.
    pLooker->Process(0.3f, TSTrue);
    EXPECT_FLOAT_EQ(pController->GetWeight(), 0.0f);
    EXPECT_EQ(pLooker->GetNumLookAtControllers(), 1);
    pLooker->SetLookAtTarget(pTarget, bCString(""));
    EXPECT_EQ(pLooker->GetNumLookAtControllers(), 1);
    EXPECT_EQ(pInstance->GetNumControllers(), 1u);
    EXPECT_TRUE(pController->IsEngineActive());

    // Leaving the processing range removes and deletes them.
    pLooker->GetGeometryEntity()->ExitProcessingRange();
    EXPECT_EQ(pLooker->GetNumLookAtControllers(), 0);
    // Has to happen before the next test: constraints left on the resource would give its looker
    // controllers it did not ask for.
    pResource->AccessLookAtConstraints().RemoveAll();
}

TEST_F(BodyPartTest, ABoneOfTheLookersSkeletonNamesTheNodeOfTheSameIndexInTheTarget)
{
    eCAnimation_PS * pLooker = AddCharacter();
    Enter(pLooker);
    // This controller is added by hand, because the resource has no constraints here. The wide
    // limits of 3 rad either way keep the clamping out of the turn measured below.
    ASSERT_TRUE(pLooker->AddLookAtController(bCString("b2"), bCVector(-3.0f), bCVector(3.0f), 1.0f));
    eCLookAtController * pController = pLooker->GetLookAtController(0);

    // A plain entity has no skeleton: with the bone's index set it is not tracked.
    eCDynamicEntity * pPlain = NewEntity<eCDynamicEntity>(bCVector(0.0f, 0.0f, 300.0f));
    pLooker->SetLookAtTarget(pPlain, bCString("b1"));
    EXPECT_EQ(pLooker->GetLookAtTargetNode(), 1);
    // A marker value that no entity here would produce. If it is still there after the frame, the
    // goal was not written.
    pController->SetGoal(AnimKit::Vec3(1.0f, 2.0f, 3.0f));
    pLooker->Process(0.1f, TSTrue);
    EXPECT_FLOAT_EQ(pController->GetGoal().z, 3.0f) << "the goal stays";

    // A target with an animation component: its node 1 is the goal.
    eCDynamicEntity * pOther = NewEntity<eCDynamicEntity>(bCVector(0.0f, 40.0f, 0.0f));
    auto *            pSet   = new eCAnimation_PS;
    pSet->PostInitializeProperties();
    pSet->Create();
    pSet->SetResourceFilePath(bCString("hero"));
    ASSERT_TRUE(pOther->AddPropertySet(pSet));
    pSet->ReleaseReference();
    // This entity never enters the processing range, so its actor is requested directly. The call
    // is paired with the ReleaseResources at the end of the test.
    ASSERT_TRUE(pSet->RequestResources());
    pLooker->SetLookAtTarget(pOther, bCString("b1"));
    pLooker->Process(0.1f, TSTrue);
    // Node 1 of the target is one link of 10 along x from its entity at y 40, so the goal is (10,
    // 40). The name was looked up in the looker's skeleton, and just its index is carried over.
    EXPECT_FLOAT_EQ(pController->GetGoal().x, 10.0f);
    EXPECT_FLOAT_EQ(pController->GetGoal().y, 40.0f);

    // The looking node turns toward the goal by min(1, speed * dt * 6) of the way each frame.
    AnimKit::Quat const Before = pController->GetCurrentRotation();
    // With speed 1 and a step of 1 s the share is min(1, 6) = 1, a full turn to the aim. The frame
    // of 0.1 s before covered 0.6 of the way, so there is still a difference left to measure.
    pLooker->Process(1.0f, TSTrue);
    AnimKit::Quat const After = pController->GetCurrentRotation();
    pLooker->Process(1.0f, TSTrue);
    AnimKit::Quat const Still = pController->GetCurrentRotation();
    EXPECT_GT(std::fabs(Before.x - After.x) + std::fabs(Before.y - After.y) + std::fabs(Before.w - After.w), 1e-3f);
    // The dot product of two unit quaternions is 1 or -1 when they mean the same rotation, hence
    // the absolute value.
    EXPECT_NEAR(std::fabs(After.x * Still.x + After.y * Still.y + After.z * Still.z + After.w * Still.w), 1.0f, 1e-5f)
        << "a whole step reaches the aim at once";
    pSet->ReleaseResources();
}

TEST_F(BodyPartTest, RayTestsAndRandomPointsReachTheBodyPartsWhenTheMainActorHasNone)
{
    eCAnimation_PS * pOwner = AddCharacter();
    Enter(pOwner);
    eCBodyPart_PS * pFirst  = AddPart("shell");
    // Both parts use the same actor and lie on top of each other, so the number of hits alone
    // tells how many parts were asked.
    eCBodyPart_PS * pSecond = AddPart("shell");
    pOwner->AddBodyPart(pFirst);
    pOwner->AddBodyPart(pSecond);
    bCMatrix matLocalToWorld;
    matLocalToWorld.SetIdentity();
    matLocalToWorld.SetRow(3, bCVector(1.0f, 2.0f, 3.0f));
    struct SCase
    {
        TSU32 m_u32Mode;
        TSU32 m_u32Records; // one per part hit
    };
    // The first-hit mode ends at the first part; the all-hits mode asks both.
    for (SCase const & Case : {SCase{1, 1}, SCase{0, 2}})
    {
        eSRayIntersectionDesc Desc;
        Desc.m_WorldRay        = bCUnitedRay(bCVector(0, 0, 0), bCVector(0, 0, 100), bCUnitedRay::bERayExtension_None);
        Desc.m_HitMode         = Case.m_u32Mode;
        eCCollisionDesc * pHit = nullptr;
        ASSERT_TRUE(pOwner->IntersectsRay(Desc, matLocalToWorld, &pHit)) << Case.m_u32Mode;
        ASSERT_NE(pHit, nullptr);
        auto & Record = static_cast<eCAnimationCollisionDesc &>(*pHit);
        EXPECT_EQ(Record.GetIntersectionCount(), Case.m_u32Records) << Case.m_u32Mode;
        // Distances are shares of the ray's vector: it is 100 long and the triangle lies at z 50,
        // which gives 0.5. The matrix's z of 3 does not shift this; the matrix is handed on in the
        // record.
        EXPECT_NEAR(Record.GetIntersectionDistance(0), 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(Record.GetLocalToWorldMatrix().GetTranslation().GetY(), 2.0f);
        // The description is created by IntersectsRay and belongs to the caller, so each round
        // gives its own back.
        pHit->ReleaseReference();
    }
    eSRayIntersectionDesc Miss;
    Miss.m_WorldRay       = bCUnitedRay(bCVector(500, 0, 0), bCVector(0, 0, 100), bCUnitedRay::bERayExtension_None);
    eCCollisionDesc * pNo = nullptr;
    EXPECT_FALSE(pOwner->IntersectsRay(Miss, matLocalToWorld, &pNo));
    // A miss leaves the caller's pointer as it was, so there is nothing to release.
    EXPECT_EQ(pNo, nullptr);

    // The main actor has no mesh: the points come from the first part.
    bCVector aPoints[6];
    EXPECT_EQ(pOwner->GetRandomPointsOnMesh(aPoints, 6, nullptr, 0.0f), 6);
    for (bCVector const & vecPoint : aPoints)
        EXPECT_NEAR(vecPoint.GetZ(), 50.0f, 1e-3f);
}

// The animation component: its reset state and properties, the motion
// channels with their checks, bone matrices, the static pose and the
// save-game record, the pending rag-doll, and the kit callbacks that drive
// it (the per-frame dispatch and "EFFECT" motion events).
#include "engine/components/animation2/ts_animation_ps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/animation2/ts_actorupdatecallback.h"
#include "engine/components/animation2/ts_motioneventhandler.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_effectmodulebase.h"
#include "engine/core/ts_effectsystembase.h"
#include "engine/core/ts_moduleadmin.h"

#include "ts_animationtesting.h"
#include "ts_geometrytesting.h"
#include "ts_scenetesting.h"

using namespace eAnimShared;

// The test effect module (ts_animationtesting.h) is reflective: its class is made here.
TS_IMPLEMENT_PROPERTYOBJECT(gCEffectModule, eCEffectModuleBase)

namespace
{
    // g_NewAnimatedEntity creates one of these for a character and EntityOf casts back to it, so a
    // component handed to EntityOf has to sit on this class.
    class eCAnimTestEntity : public eCGeometryEntity
    {
    };

    // A navigation component: characters with one stand still while nothing moves them.
    class gCTestNavigation_PS : public eCEntityPropertySet
    {
        TS_DECLARE_PROPERTYSET(gCTestNavigation_PS, eCEntityPropertySet, eEPropertySetType_Navigation)
    };

    // The debug output sink is a plain function, so messages reach the running test's m_arrTexts
    // through this pointer. While it is null, CaptureText drops the text.
    std::vector<std::string> * g_pTexts = nullptr;
    void                       CaptureText(void *, char const * a_pcText)
    {
        if (g_pTexts)
            g_pTexts->push_back(a_pcText);
    }

    // Tests start with one actor, "hero", registered as a master actor, and one loaded motion,
    // "walk". Characters come from AddCharacter and start outside the processing range. They have
    // no actor instance until their entity's EnterProcessingRange is called, so a test decides
    // itself which calls run without an actor.
    class AnimationComponent : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            if (SetUpStopped())
                return;
            // The target is set before the sink is installed, so messages from the module's start
            // onwards are kept.
            g_pTexts  = &m_arrTexts;
            m_OldSink = g_SetDebugOutputSink(bSDebugOutputSink{&CaptureText, nullptr});
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            // Three nodes 10 apart put b0 at x = 0, b1 at 10 and b2 at 20 in the actor's space.
            // The bone and pose tests count on these numbers.
            AnimKit::Actor * pActor = Chain(3, 10.0f);
            WriteActor("hero", *pActor);
            // The motion lasts one second. The navigation and event tests stay below that (0.5 +
            // 0.25 = 0.75), so neither an end nor a loop enters their numbers.
            WriteMotion("walk", *Slide("b1", 1.0f));
            m_pWalk = LoadedMotion("walk");
            ASSERT_NE(m_pWalk, nullptr);
            eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString("hero"));
            ASSERT_NE(pResource, nullptr);
            // The load is direct, so the resource's actor is there when it is registered below.
            ASSERT_EQ(pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(pResource->GetActor());
        }
        void TearDown() override
        {
            // Entities still in range leave it before their release, which gives the actor
            // instance back while the animation module is running; the base class shuts the module
            // down afterwards.
            for (eCAnimTestEntity * pEntity : m_arrEntities)
            {
                // A test may have left the range already or not entered it at all; the flag spares
                // those entities the exit call.
                if (pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange))
                    pEntity->ExitProcessingRange();
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
            g_SetDebugOutputSink(m_OldSink);
            g_pTexts = nullptr;
            CAnimationTest::TearDown();
        }
        // An entity at the world position with an animation component for "hero".
        eCAnimation_PS * AddCharacter(bCVector const & a_vecPosition = bCVector(0.0f, 0.0f, 0.0f))
        {
            eCAnimTestEntity * pEntity = nullptr;
            eCAnimation_PS *   pSet    = g_NewAnimatedEntity("hero", a_vecPosition, pEntity);
            // The fixture keeps the reference to the entity until TearDown. The returned component
            // is held by its entity, so tests use it without releasing it.
            m_arrEntities.push_back(pEntity);
            return pSet;
        }
        static eCAnimTestEntity * EntityOf(eCAnimation_PS * a_pSet)
        {
            return static_cast<eCAnimTestEntity *>(a_pSet->GetGeometryEntity());
        }
        static eSMotionPlayBackDesc Endless()
        {
            // The blend-in time is the one field changed; the rest of the description keeps its
            // defaults.
            eSMotionPlayBackDesc Desc;
            Desc.m_fBlendInTime = 0.0f;
            return Desc;
        }
        static std::string Bytes(eCAnimation_PS & a_Set)
        {
            bCMemoryStream Stream;
            EXPECT_EQ(a_Set.WriteSaveGame(Stream), bEResult_Ok);
            return g_StreamBytes(Stream);
        }
        // a_pLeft: the bytes the reader left unread.
        static bEResult Read(eCAnimation_PS & a_Set, std::string const & a_strBytes, TSI64 * a_pLeft = nullptr)
        {
            // The stream holds just these bytes, so what remains after the call shows how far the
            // reader went, on failure too.
            bCMemoryStream Stream;
            g_FillStream(Stream, a_strBytes);
            bEResult const enuResult = a_Set.ReadSaveGame(Stream);
            if (a_pLeft)
                *a_pLeft = Stream.GetRemainingSize();
            return enuResult;
        }

        eCMotionResource2 *             m_pWalk = nullptr;
        std::vector<eCAnimTestEntity *> m_arrEntities;
        std::vector<std::string>        m_arrTexts;
        bSDebugOutputSink               m_OldSink{};
    };
} // namespace
TS_IMPLEMENT_PROPERTYOBJECT(gCTestNavigation_PS, eCEntityPropertySet)

TEST_F(AnimationComponent, AFreshComponentHasTheResetStateAndItsPropertyDefaults)
{
    eCAnimation_PS * pSet = AddCharacter();
    EXPECT_EQ(pSet->GetPropertySetType(), eEPropertySetType_Animation);
    // The number itself is pinned, so an enumerator inserted ahead of this one fails here.
    EXPECT_EQ(static_cast<TSI32>(eEPropertySetType_Animation), 82);
    EXPECT_EQ(pSet->GetVersion(), 1);
    EXPECT_EQ(pSet->GetStateFlags(), 0x80) << "only 'last ambient motion was a loop'";
    EXPECT_TRUE(pSet->IsVisible());
    // -1 means that no rag-doll is counting down; a pending one gets 2 when its entity enters the
    // processing range.
    EXPECT_EQ(pSet->GetRagDollDelay(), -1);
    EXPECT_EQ(pSet->GetMaterialSwitch(), 0);
    EXPECT_FALSE(pSet->GetEnableRepositioning());
    EXPECT_FLOAT_EQ(pSet->GetRagDollMass(), 20.0f);
    EXPECT_EQ(pSet->GetResourceFilePath(), bCString("hero"));
    EXPECT_EQ(pSet->GetActorWrapper().GetOwnerPS(), pSet);
    bCPropertyObjectTypeBase & Type = eCAnimation_PS::GetThisType();
    for (char const * pcName : {"ResourceFilePath", "MaterialSwitch", "EnableRepositioning", "RagDollMass"})
        EXPECT_NE(Type.FindPropertyTemplate(bCString(pcName)), nullptr) << pcName;
    // Owner codes: 2 for every channel, and for any number outside them.
    for (TSI32 i : {0, 7, 8, -1, 100})
        EXPECT_EQ(pSet->GetMotionOwner(static_cast<eEMotionType>(i)), eEMotionOwner_Engine) << i;
    // Channel 8 is one past the last, so this write has to vanish. The owner code itself is not
    // checked: 5 is stored for Overlay1 and read back unchanged.
    pSet->SetMotionOwner(static_cast<eEMotionType>(8), static_cast<eEMotionOwner>(5));
    pSet->SetMotionOwner(eEMotionType_Overlay1, static_cast<eEMotionOwner>(5));
    EXPECT_EQ(pSet->GetMotionOwner(eEMotionType_Overlay1), 5);
    EXPECT_EQ(pSet->GetMotionOwner(static_cast<eEMotionType>(8)), eEMotionOwner_Engine);
}

TEST_F(AnimationComponent, MotionsNeedTheActorAValidTypeAndALivingBody)
{
    eCAnimation_PS * pSet = AddCharacter();
    pSet->SetMotion(eEMotionType_Primary1, m_pWalk);
    EXPECT_FALSE(pSet->HasMotion(eEMotionType_Primary1)) << "no actor yet: the description stays as it was";
    EntityOf(pSet)->EnterProcessingRange();
    ASSERT_NE(pSet->GetActorWrapper().GetInstance(), nullptr);
    // One below the first channel, one past the last and one far outside. PlayMotion has no result
    // to look at here; it must simply return.
    for (TSI32 i : {-1, 8, 1000})
    {
        pSet->SetMotion(static_cast<eEMotionType>(i), m_pWalk);
        EXPECT_FALSE(pSet->HasMotion(static_cast<eEMotionType>(i))) << i;
        pSet->PlayMotion(static_cast<eEMotionType>(i), nullptr, TSFalse);
    }
    pSet->SetMotion(eEMotionType_Primary1, m_pWalk);
    EXPECT_TRUE(pSet->HasMotion(eEMotionType_Primary1));
    eSMotionPlayBackDesc Desc = Endless();
    pSet->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    EXPECT_TRUE(pSet->GetActorWrapper().IsMotionRunning(eEMotionType_Primary1));
    pSet->StopMotion(eEMotionType_Primary1, 0.0f);
    EXPECT_FALSE(pSet->GetActorWrapper().IsMotionRunning(eEMotionType_Primary1));

    // A dead body plays nothing, even on a channel that holds a motion.
    pSet->SetRagDollEnabled(TSTrue, TSTrue, nullptr);
    EXPECT_TRUE(pSet->IsDead());
    EXPECT_FALSE(pSet->HasMotion(eEMotionType_Primary1)) << "dying stops and clears every channel";
    // The motion is set again after death, so that PlayMotion is refused because of the dead body
    // and not because dying had cleared the channel.
    pSet->SetMotion(eEMotionType_Primary1, m_pWalk);
    pSet->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    EXPECT_FALSE(pSet->GetActorWrapper().HasMotionInstance(eEMotionType_Primary1));
    EXPECT_FALSE(pSet->GetRagDollEnabled()) << "no rag-doll collection: dead without physics";
}

TEST_F(AnimationComponent, BoneMatricesFindExactNamesInRangeAndFollowTheMovedEntity)
{
    eCAnimation_PS * pSet = AddCharacter(bCVector(100.0f, 0.0f, 0.0f));
    bCMatrix         matBone;
    EXPECT_FALSE(pSet->GetBoneMatrix(bCString("b1"), matBone)) << "no actor";
    EntityOf(pSet)->EnterProcessingRange();
    ASSERT_TRUE(pSet->GetBoneMatrix(bCString("b1"), matBone));
    // The entity's 100 plus b1's offset of 10; b2 lies another 10 further on, at 120.
    EXPECT_FLOAT_EQ(matBone.GetTranslation().GetX(), 110.0f);
    EXPECT_FALSE(pSet->GetBoneMatrix(bCString("B1"), matBone)) << "names are case-sensitive";
    EXPECT_FALSE(pSet->GetBoneMatrix(bCString("b"), matBone));
    EXPECT_TRUE(pSet->GetBoneMatrix(2, matBone));
    EXPECT_FLOAT_EQ(matBone.GetTranslation().GetX(), 120.0f);
    EXPECT_FALSE(pSet->GetBoneMatrix(3, matBone)) << "the node count itself is out of range";
    EXPECT_FALSE(pSet->GetBoneMatrix(-1, matBone));
    ASSERT_TRUE(pSet->GetLocalBoneMatrix(bCString("b2"), matBone));
    EXPECT_FLOAT_EQ(matBone.GetTranslation().GetX(), 10.0f) << "local: relative to the parent";
    EXPECT_FALSE(pSet->GetLocalBoneMatrix(3, matBone));

    // The entity moves on before the kit updates: the node moves with it.
    bCMatrix matWorld;
    // This replaces the placement at x = 100. No Process call follows, so the result has to come
    // from the entity's present matrix: b1's own 10 in X and the new 50 in Y. A node matrix kept
    // from the old placement would give 110 and 0.
    matWorld.SetIdentity();
    matWorld.SetRow(3, bCVector(0.0f, 50.0f, 0.0f));
    EntityOf(pSet)->SetWorldMatrix(matWorld);
    ASSERT_TRUE(pSet->GetBoneMatrix(bCString("b1"), matBone));
    EXPECT_FLOAT_EQ(matBone.GetTranslation().GetX(), 10.0f);
    EXPECT_FLOAT_EQ(matBone.GetTranslation().GetY(), 50.0f);
}

TEST_F(AnimationComponent, ADeadBodysPoseSurvivesTheSaveGameAndComesBackFrozen)
{
    eCAnimation_PS * pSet = AddCharacter(bCVector(0.0f, 0.0f, 5.0f));
    EntityOf(pSet)->EnterProcessingRange();
    pSet->SetRagDollEnabled(TSTrue, TSTrue, nullptr);
    pSet->SaveStaticPose();
    pSet->SetActorFrozen(TSTrue);
    ASSERT_EQ(pSet->GetStaticPose().GetCount(), 3);
    std::string const strBytes = Bytes(*pSet);
    // The record is a 4-byte state, one byte, a 4-byte matrix count, 64 bytes for each matrix and
    // two one-byte flags: 4 + 1 + 4 + 192 + 2 = 203.
    ASSERT_EQ(strBytes.size(), 4u + 1u + 4u + 3u * 64u + 2u);
    // State 2 is the form that carries a pose. Both closing flags are set for this dead and frozen
    // body.
    EXPECT_EQ(strBytes.substr(0, 9), ByteBuilder().U32(2).U8(1).U32(3).Get());
    EXPECT_EQ(strBytes.substr(strBytes.size() - 2), ByteBuilder().Bool(true).Bool(true).Get());

    eCAnimation_PS * pLoaded = AddCharacter(bCVector(0.0f, 0.0f, 5.0f));
    // The record is read before the entity enters its range, with no actor instance yet. The flags
    // hold at once, while the pose waits until the instance exists.
    ASSERT_EQ(Read(*pLoaded, strBytes), bEResult_Ok);
    EXPECT_TRUE(pLoaded->IsDead());
    EXPECT_TRUE(pLoaded->IsFrozen());
    EXPECT_FALSE(pLoaded->NeedsDeathAnimation());
    EntityOf(pLoaded)->EnterProcessingRange();
    AnimKit::ActorInstance * pInstance = pLoaded->GetActorWrapper().GetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_FALSE(AnimKit::GetActorManager()->IsEnabledInUpdateList(pInstance)) << "a frozen body is not updated";
    bCMatrix matBone;
    ASSERT_TRUE(pLoaded->GetBoneMatrix(2, matBone));
    EXPECT_FLOAT_EQ(matBone.GetTranslation().GetZ(), 5.0f);
    pLoaded->ClearStaticPose();
    EXPECT_TRUE(pLoaded->HasStaticPose()) << "a dead body keeps its pose";

    // The boundary of a body lying in its pose grows by a tenth of its size on each side.
    bCBox Wrapped;
    // The wrapper's box is the reference for the grown one. If it were 20 wide, the component's
    // box would reach 2 further on either side and be 24 wide.
    ASSERT_TRUE(pLoaded->GetActorWrapper().GetBoundary(Wrapped));
    bCBox Grown;
    pLoaded->GetBoundary(Grown, TSFalse);
    bCVector const vecTenth = (Wrapped.GetMax() - Wrapped.GetMin()) * 0.1f;
    EXPECT_FLOAT_EQ(Grown.GetMin().GetX(), Wrapped.GetMin().GetX() - vecTenth.GetX());
    EXPECT_FLOAT_EQ(Grown.GetMax().GetX(), Wrapped.GetMax().GetX() + vecTenth.GetX());

    // Reactivate undoes the death: it drops the pose that ClearStaticPose had to keep and puts the
    // same instance back into the kit's update.
    pLoaded->Reactivate();
    EXPECT_FALSE(pLoaded->IsDead());
    EXPECT_FALSE(pLoaded->HasStaticPose());
    EXPECT_TRUE(AnimKit::GetActorManager()->IsEnabledInUpdateList(pInstance));
}

TEST_F(AnimationComponent, BadSaveGameRecordsFailOrAreRepaired)
{
    // One record with its expected outcome: the reader's result, whether a rag-doll is left
    // pending, and whether the message about an invalid rag-doll state is printed.
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBytes;
        bEResult     m_enuResult;
        TSBool       m_bPending;
        TSBool       m_bRepairText;
    };
    std::string const strMatrix(64, '\0');
    // States 0 and 1 are followed by two flags; state 2 puts a byte, a count and the matrices
    // before them. State 0 with the first flag set contradicts itself, dead with neither a pose
    // nor a pending rag-doll, so the reader prints its message and makes a rag-doll pending. A
    // count of 2 asks for 128 bytes where 66 are left. 0xFFFFFFFF would be -1 as a signed number,
    // and its size in bytes does not fit 32 bits.
    SCase const       aCases[] = {
              {"alive", ByteBuilder().U32(0).Bool(false).Bool(false).Get(), bEResult_Ok, TSFalse, TSFalse},
              {"pending", ByteBuilder().U32(1).Bool(true).Bool(false).Get(), bEResult_Ok, TSTrue, TSFalse},
              {"dead without pose", ByteBuilder().U32(0).Bool(true).Bool(false).Get(), bEResult_Ok, TSTrue, TSTrue},
              {"unknown state reads nothing more", ByteBuilder().U32(7).Bool(false).Bool(false).Get(), bEResult_Ok, TSFalse,
               TSFalse},
              {"truncated", ByteBuilder().U32(0).Bool(false).Get(), bEResult_False, TSFalse, TSFalse},
              {"empty", std::string(), bEResult_False, TSFalse, TSFalse},
              {"count beyond the bytes left", ByteBuilder().U32(2).U8(1).U32(2).Raw(strMatrix).Bool(true).Bool(true).Get(),
               bEResult_False, TSFalse, TSFalse},
              {"huge count", ByteBuilder().U32(2).U8(1).U32(0xFFFFFFFFu).Get(), bEResult_False, TSFalse, TSFalse},
              {"count above the limit", ByteBuilder().U32(2).U8(1).U32(4097).Get(), bEResult_False, TSFalse, TSFalse},
    };
    for (SCase const & Case : aCases)
    {
        // Cleared texts and a new component for each record keep messages and flags of an earlier
        // case out of this one.
        m_arrTexts.clear();
        eCAnimation_PS * pSet  = AddCharacter();
        // -1 cannot be a remaining size, so a value that was not filled in would show.
        TSI64            iLeft = -1;
        EXPECT_EQ(Read(*pSet, Case.m_strBytes, &iLeft), Case.m_enuResult) << Case.m_pcName;
        // One record passes this condition, the count beyond its bytes: it has 75 bytes, so 66
        // must be unread after the 9-byte head. The other two records of state 2 end with their
        // count.
        if (Case.m_strBytes.size() > 9 && Case.m_strBytes[0] == 2)
        {
            EXPECT_EQ(iLeft, static_cast<TSI64>(Case.m_strBytes.size()) - 9)
                << Case.m_pcName << ": a count the bytes cannot hold is refused before any matrix is read";
        }
        // The masked flag is a bit value and need not be 1, so both sides are reduced to a bool
        // before they are compared.
        EXPECT_EQ((pSet->GetStateFlags() & eCAnimation_PS::ms_u8RagDollPending) != 0, Case.m_bPending != 0)
            << Case.m_pcName;
        EXPECT_FALSE(pSet->HasStaticPose()) << Case.m_pcName;
        // Other messages may have been captured as well, so the list is searched for the exact
        // text.
        bool bText = false;
        for (std::string const & strText : m_arrTexts)
            bText = bText || strText == "eCAnimation_PS::ReadSaveGame -  : INVALID RAGDOLL STATE ENCOUNTERED!";
        EXPECT_EQ(bText, Case.m_bRepairText != 0) << Case.m_pcName;
    }
}

TEST_F(AnimationComponent, APoseThatDoesNotFitTheSkeletonIsDroppedForAPendingRagDoll)
{
    eCAnimation_PS * pSet = AddCharacter();
    std::string      strMatrix;
    // Builds an identity matrix: elements 0, 5, 10 and 15 are the diagonal of the 4 x 4 layout,
    // and 0x3F800000 holds the bits of 1.0f.
    for (TSI32 i = 0; i < 16; ++i)
        strMatrix += ByteBuilder().U32(i % 5 == 0 ? 0x3F800000u : 0u).Get();
    // The record agrees with itself, a count of 2 and two matrices, so reading succeeds: without
    // an actor there is no node count to compare with. The mismatch comes out when the entity
    // enters its range.
    ASSERT_EQ(Read(*pSet, ByteBuilder().U32(2).U8(1).U32(2).Raw(strMatrix + strMatrix).Bool(true).Bool(true).Get()),
              bEResult_Ok);
    EXPECT_TRUE(pSet->HasStaticPose());
    EntityOf(pSet)->EnterProcessingRange();
    EXPECT_FALSE(pSet->HasStaticPose()) << "two matrices for three nodes";
    EXPECT_NE(pSet->GetStateFlags() & eCAnimation_PS::ms_u8RagDollPending, 0);
    EXPECT_EQ(pSet->GetRagDollDelay(), 2);
}

TEST_F(AnimationComponent, APendingRagDollStartsOnTheSecondProcessedFrame)
{
    eCAnimation_PS * pSet = AddCharacter();
    // State 1 asks for a rag-doll before there is an instance to start it on. Entering the range
    // sets the delay to 2; the first Process leaves the flag set, the second clears it and the
    // body is dead.
    ASSERT_EQ(Read(*pSet, ByteBuilder().U32(1).Bool(true).Bool(false).Get()), bEResult_Ok);
    EntityOf(pSet)->EnterProcessingRange();
    EXPECT_EQ(pSet->GetRagDollDelay(), 2);
    pSet->Process(0.1f, TSTrue);
    EXPECT_NE(pSet->GetStateFlags() & eCAnimation_PS::ms_u8RagDollPending, 0) << "not on the first frame";
    pSet->Process(0.1f, TSTrue);
    EXPECT_EQ(pSet->GetStateFlags() & eCAnimation_PS::ms_u8RagDollPending, 0);
    EXPECT_TRUE(pSet->IsDead());
}

TEST_F(AnimationComponent, AStandingCharacterWithNavigationKeepsItsPoseUntilAChannelPlays)
{
    eCAnimation_PS * pSet = AddCharacter();
    EntityOf(pSet)->EnterProcessingRange();
    // Primary2 is the channel whose play time is measured. Its motion alone does not count as
    // moving a character with navigation; one on Primary1 does.
    pSet->SetMotion(eEMotionType_Primary2, m_pWalk);
    eSMotionPlayBackDesc Desc = Endless();
    pSet->PlayMotion(eEMotionType_Primary2, &Desc, TSFalse);
    pSet->Process(0.5f, TSTrue);
    TSF64 const fMoved = pSet->GetActorWrapper().GetPlayTime(eEMotionType_Primary2);
    EXPECT_NEAR(fMoved, 0.5, 1e-5) << "without navigation the motion runs";

    auto * pNavigation = new gCTestNavigation_PS;
    ASSERT_TRUE(EntityOf(pSet)->AddPropertySet(pNavigation));
    // The entity holds the set now, so the test gives up its own reference.
    pNavigation->ReleaseReference();
    pSet->Process(0.5f, TSTrue);
    EXPECT_NEAR(pSet->GetActorWrapper().GetPlayTime(eEMotionType_Primary2), fMoved, 1e-5) << "standing still";
    pSet->SetMotion(eEMotionType_Primary1, m_pWalk);
    pSet->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    // Once Primary1 plays, Primary2 advances too: 0.5 + 0.25 = 0.75. The half second spent
    // standing is not made up.
    pSet->Process(0.25f, TSTrue);
    EXPECT_NEAR(pSet->GetActorWrapper().GetPlayTime(eEMotionType_Primary2), fMoved + 0.25, 1e-5);
}

TEST_F(AnimationComponent, TheUpdateCallBackProcessesComponentsOnlyWithAFrustum)
{
    eCAnimation_PS * pNear = AddCharacter();
    eCAnimation_PS * pFar  = AddCharacter(bCVector(0.0f, 0.0f, -100000.0f));
    EntityOf(pNear)->EnterProcessingRange();
    EntityOf(pFar)->EnterProcessingRange();
    pFar->Process(0.0f, TSTrue);
    TSActorUpdateCallBack & CallBack = *m_Admin.GetActorUpdateCallBack();

    // The kit's update as the animation module runs it, with the frustum the test sets.
    CallBack.SetFrustum(nullptr);
    // The counters are reset before each checked update, so the numbers belong to that update
    // alone.
    CallBack.ResetStatistics();
    AnimKit::GetActorManager()->UpdateAll(0.0f);
    // Both root actors pass through the callback even with no frustum. What does not happen is the
    // processing of their components, so pFar keeps the visible flag it had.
    EXPECT_EQ(CallBack.GetProcessedRootActors(), 2u);
    EXPECT_EQ(CallBack.GetVisibleRootActors(), 0u);
    EXPECT_TRUE(pFar->IsVisible()) << "without a frustum the component is not processed";

    // The scene gives entities their world tree boundaries; here the test does.
    EntityOf(pNear)->SetWorldTreeBoundary(bCBox(bCVector(-1.0f, -1.0f, -1.0f), bCVector(1.0f, 1.0f, 1.0f)));
    EntityOf(pFar)->SetWorldTreeBoundary(bCBox(bCVector(-1.0f, -1.0f, -100001.0f), bCVector(1.0f, 1.0f, -99999.0f)));
    bCFrustum const Frustum(bCBox(bCVector(-1000.0f, -1000.0f, -1000.0f), bCVector(1000.0f, 1000.0f, 1000.0f)));
    // These two checks make sure that the frustum really separates the boundaries, so a wrong
    // count further down points to the callback and not to the geometry.
    ASSERT_TRUE(Frustum.Intersects(EntityOf(pNear)->GetWorldTreeBoundary()));
    ASSERT_FALSE(Frustum.Intersects(EntityOf(pFar)->GetWorldTreeBoundary()));
    CallBack.SetFrustum(&Frustum);
    CallBack.ResetStatistics();
    AnimKit::GetActorManager()->UpdateAll(0.0f);
    // The frustum is a local of this test, so the callback gets null again before it goes out of
    // scope.
    CallBack.SetFrustum(nullptr);
    // Being out of view does not lower the processed count; it shows in the visible count and in
    // the component's own flag.
    EXPECT_EQ(CallBack.GetProcessedRootActors(), 2u);
    EXPECT_EQ(CallBack.GetVisibleRootActors(), 1u);
    EXPECT_TRUE(pNear->IsVisible());
    EXPECT_FALSE(pFar->IsVisible());
    EXPECT_EQ(CallBack.GetProcessedAttachments(), 0u);
}

TEST_F(AnimationComponent, EffectEventsStartTheirEffectOnceAtTheStart)
{
    eCAnimation_PS * pSet = AddCharacter();
    EntityOf(pSet)->EnterProcessingRange();
    AnimKit::ActorInstance * pInstance = pSet->GetActorWrapper().GetInstance();
    ASSERT_NE(pInstance, nullptr);
    TSMotionEventHandler Handler;
    // No effect module: nothing happens.
    Handler.OnEvent(0.0f, 0, "Spark", pInstance, nullptr, true);

    // The module is registered after the first event, so that call covers the path on which none
    // is found.
    gCEffectModule Module;
    ASSERT_TRUE(eCModuleAdmin::GetInstance().RegisterModule(Module, 50, bCGuid()));
    ASSERT_EQ(eCEffectModuleBase::Find(), &Module);
    struct SCase
    {
        TSI32        m_iType;
        char const * m_pcParameters;
        bool         m_bStart;
    };
    // Each case misses one condition: the first has type 0 but is an end, the other two are starts
    // of types 1 and 2.
    for (SCase const & Case : {SCase{0, "Step", false}, SCase{1, "Step", true}, SCase{2, "Spark", true}})
        Handler.OnEvent(0.0f, Case.m_iType, Case.m_pcParameters, pInstance, nullptr, Case.m_bStart);
    EXPECT_TRUE(Module.m_arrStarted.empty()) << "ends and other types start nothing";
    // Type 0 together with the start flag works. The event's parameter text names the effect, and
    // the entity comes from the owner of the actor instance.
    Handler.OnEvent(0.0f, 0, "Step", pInstance, nullptr, true);
    ASSERT_EQ(Module.m_arrStarted, std::vector<std::string>{"Step"});
    EXPECT_EQ(Module.m_arrEntities[0], pSet->GetEntity());

    // An instance without an owner, or a module without a system, starts nothing.
    Handler.OnEvent(0.0f, 0, "Step", nullptr, nullptr, true);
    // With this off, GetSystemBase returns null: the module is found but offers nothing to start
    // an effect with.
    Module.m_bHasSystem = TSFalse;
    Handler.OnEvent(0.0f, 0, "Step", pInstance, nullptr, true);
    EXPECT_EQ(Module.m_arrStarted.size(), 1u);

    // Through the kit: a motion carrying an "EFFECT" event at 0.5 s fires it once per pass.
    Module.m_bHasSystem = TSTrue;
    Module.m_arrStarted.clear();
    // The event begins and ends at 0.5 s. The first Process reaches 0.25 and fires nothing; the
    // second goes on to 0.75, crosses 0.5 and fires once.
    m_pWalk->GetEMFX3Motion()->AddEvent(0.5f, 0.5f, 0, "Footstep");
    pSet->SetMotion(eEMotionType_Primary1, m_pWalk);
    eSMotionPlayBackDesc Desc = Endless();
    pSet->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    pSet->Process(0.25f, TSTrue);
    EXPECT_TRUE(Module.m_arrStarted.empty());
    pSet->Process(0.5f, TSTrue);
    EXPECT_EQ(Module.m_arrStarted, std::vector<std::string>{"Footstep"});
    pSet->StopMotion(eEMotionType_Primary1, 0.0f);
}

TEST_F(AnimationComponent, LeavingTheProcessingRangeEndsMotionsAndGivesTheActorBack)
{
    eCAnimation_PS * pSet = AddCharacter();
    EntityOf(pSet)->EnterProcessingRange();
    pSet->SetMotion(eEMotionType_Overlay1, m_pWalk);
    pSet->SetMotionOwner(eEMotionType_Overlay1, static_cast<eEMotionOwner>(4));
    eSMotionPlayBackDesc Desc = Endless();
    pSet->PlayMotion(eEMotionType_Overlay1, &Desc, TSFalse);
    EXPECT_EQ(m_pWalk->GetLockCount(), 2u) << "the description and the running instance";
    // Switching the rag-doll off on a living body changes nothing.
    pSet->SetRagDollEnabled(TSFalse, TSFalse, nullptr);
    EXPECT_EQ(pSet->GetStateFlags(), 0x80);

    // No StopMotion comes first: leaving the range has to end the motion, clear the channel,
    // return both locks and set the owner from 4 back to the engine by itself.
    EntityOf(pSet)->ExitProcessingRange();
    EXPECT_EQ(pSet->GetActorWrapper().GetInstance(), nullptr);
    EXPECT_FALSE(pSet->HasMotion(eEMotionType_Overlay1));
    EXPECT_EQ(pSet->GetMotionOwner(eEMotionType_Overlay1), eEMotionOwner_Engine);
    EXPECT_EQ(m_pWalk->GetLockCount(), 0u) << "no motion of the body is kept loaded";
    EXPECT_FALSE(pSet->IsDead());

    // Out of range, the rag-doll switch does nothing at all.
    pSet->SetRagDollEnabled(TSTrue, TSTrue, nullptr);
    EXPECT_FALSE(pSet->IsDead());
    // Entering again makes an instance for a living body, so the rag-doll call made out of range
    // was not kept for later.
    EntityOf(pSet)->EnterProcessingRange();
    EXPECT_NE(pSet->GetActorWrapper().GetInstance(), nullptr);
    EXPECT_TRUE(pSet->NeedsDeathAnimation());
}

TEST_F(AnimationComponent, DebugDrawingShowsBoneAndSlotLinksSlotAxesAndTheCollisionMesh)
{
    // In the bind pose the pelvis is at (0, 0, 0), the spine at (10, 0, 0), the hand slot at (20,
    // 0, 0) and the tail at (10, 10, 0). Drawing picks nodes by name, which is why the tail has
    // neither prefix.
    auto * pRig = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
    // The fixture's list owns the actor from here on, and TearDown deletes it.
    m_arrActors.push_back(pRig);
    pRig->AddNode("Bone_Pelvis", -1, AnimKit::Vec3(0, 0, 0));
    pRig->AddNode("Bone_Spine", 0, AnimKit::Vec3(10, 0, 0));
    pRig->AddNode("Slot_Hand", 1, AnimKit::Vec3(10, 0, 0));
    pRig->AddNode("Tail", 1, AnimKit::Vec3(0, 10, 0));
    pRig->AccessNode(2).m_u8LodMask    = 0x0E; // not at the first level
    AnimKit::CollisionMesh & Collision = pRig->AccessCollisionMesh(0);
    Collision.m_iNode                  = 0;
    Collision.m_arrPositions           = {AnimKit::Vec3(0, 0, 0), AnimKit::Vec3(10, 0, 0), AnimKit::Vec3(0, 10, 0)};
    Collision.m_arrIndices             = {0, 1, 2};
    ASSERT_TRUE(pRig->Finalize());
    WriteActor("rig", *pRig);
    eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString("rig"));
    ASSERT_NE(pResource, nullptr);
    ASSERT_EQ(pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
    eCAnimationActorFactory::RegisterMasterActor(pResource->GetActor());
    eCAnimation_PS * pSet = AddCharacter();
    // The path is changed from "hero" before the range is entered, because the instance is made on
    // entry.
    pSet->SetResourceFilePath(bCString("rig"));
    EntityOf(pSet)->EnterProcessingRange();
    ASSERT_NE(pSet->GetActorWrapper().GetInstance(), nullptr);

    eCRecordingDebugSink Sink;
    pSet->OnRenderDebug();
    EXPECT_TRUE(Sink.m_arrCalls.empty()) << "both switches are off at start";

    // The switch is static and shared by all components, so it is turned off right after the one
    // call that needs it.
    eCAnimation_PS::SetRenderDebug(TSTrue);
    pSet->OnRenderDebug();
    eCAnimation_PS::SetRenderDebug(TSFalse);
    std::vector<std::pair<std::string, TSU32>> arrKinds;
    for (auto const & Call : Sink.m_arrCalls)
        arrKinds.emplace_back(Call.m_strKind, Call.m_u32Colour);
    // The slot's three axes come first, in green, blue and red, then the link to the spine in
    // white and the link to the hand in magenta. An identity world matrix is set before either
    // group, and the tail adds nothing.
    std::vector<std::pair<std::string, TSU32>> const arrExpected = {
        {"world identity", 0}, {"lines", 0xFF00FF00u}, {"lines", 0xFF0000FFu}, {"lines", 0xFFFF0000u},
        {"world identity", 0}, {"lines", 0xFFFFFFFFu}, {"lines", 0xFFFF00FFu}};
    // A different count ends the test here, before the fixed indices below could run past the
    // recorded calls.
    ASSERT_EQ(arrKinds.size(), arrExpected.size());
    for (std::size_t i = 0; i < arrExpected.size(); ++i)
    {
        EXPECT_EQ(arrKinds[i].first, arrExpected[i].first) << i;
        if (arrExpected[i].first == "lines")
        {
            EXPECT_EQ(arrKinds[i].second, arrExpected[i].second) << i;
        }
    }
    // The Y axis of the slot at (20, 0, 0): the shaft and a head a quarter long.
    std::vector<bCVector> const arrY = {bCVector(20, 0, 0),       bCVector(20, 10, 0),      bCVector(20, 10, 0),
                                        bCVector(22.5f, 7.5f, 0), bCVector(20, 10, 0),      bCVector(17.5f, 7.5f, 0),
                                        bCVector(20, 10, 0),      bCVector(20, 7.5f, 2.5f), bCVector(20, 10, 0),
                                        bCVector(20, 7.5f, -2.5f)};
    // The shaft is 10 long, so the head measures 2.5: from the tip at (20, 10, 0) four strokes run
    // back to y = 7.5 and 2.5 out to either side in X and in Z. Five lines make ten points.
    ASSERT_EQ(Sink.m_arrCalls[1].m_arrPoints.size(), arrY.size());
    for (std::size_t i = 0; i < arrY.size(); ++i)
        EXPECT_LT((Sink.m_arrCalls[1].m_arrPoints[i] - arrY[i]).GetMagnitude(), 0.05f) << i;
    // The spine's link is at the drawn level; the hand's is not; the tail's name is neither.
    EXPECT_EQ(Sink.m_arrCalls[5].m_arrPoints, (std::vector<bCVector>{bCVector(0, 0, 0), bCVector(10, 0, 0)}));
    // A link runs from the parent to the node, here from the spine at 10 to the hand at 20.
    EXPECT_EQ(Sink.m_arrCalls[6].m_arrPoints, (std::vector<bCVector>{bCVector(10, 0, 0), bCVector(20, 0, 0)}));

    Sink.m_arrCalls.clear();
    // The collision mesh has a switch of its own; with bone drawing off, two calls are recorded.
    eCAnimation_PS::SetRenderDebugCM(TSTrue);
    pSet->OnRenderDebug();
    eCAnimation_PS::SetRenderDebugCM(TSFalse);
    ASSERT_EQ(Sink.m_arrCalls.size(), 2u);
    EXPECT_EQ(Sink.m_arrCalls[1].m_u32Colour, 0xFFFFFFFFu);
    // The triangle becomes its edges 0-1, 0-2 and 1-2, two points each. Its node is the pelvis at
    // the origin, so the points equal the mesh's own positions.
    EXPECT_EQ(Sink.m_arrCalls[1].m_arrPoints,
              (std::vector<bCVector>{bCVector(0, 0, 0), bCVector(10, 0, 0), bCVector(0, 0, 0), bCVector(0, 10, 0),
                                     bCVector(10, 0, 0), bCVector(0, 10, 0)}));
}

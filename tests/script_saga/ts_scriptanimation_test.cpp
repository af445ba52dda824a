// The facade's direct plays and stops on an entity's animation component:
// Entity::StartPlayAni (both forms), StartPlayAniLoop, StopPlayAni, the
// facial animation, PSAnimation::StopAni, the ambient variation exclusion
// and the animation direction, each read back from the component, its
// actor's channels and the navigation component.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptanimation.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    using eAnimShared::eEMotionType;

    class DirectAnimation : public CReactionWorld
    {
    protected:
        DirectAnimation() : CReactionWorld({}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            if (HasFatalFailure())
                return;
            PSAnimation::ForgetAnimations();
            g_WriteCombatTestActor(m_Game, {{"aniguy_walk", 1.0f}, {"aniguy_wave", 2.0f}, {"aniguy_face", 1.0f}});
        }
        void TearDown() override
        {
            PSAnimation::ForgetAnimations();
            CReactionWorld::TearDown();
        }
        Entity Body(char const * a_pcName)
        {
            Entity const Result = Character(a_pcName, gEAIMode_Routine);
            g_GiveAnimatedBody(Result);
            return Result;
        }
        // A motion another system put on the channel (the way the play
        // instruction and the combat moves do).
        static void PlayOwn(Entity const & a_Entity, eEMotionType a_enuChannel, char const * a_pcMotion)
        {
            eCAnimation_PS * const    pAnimation = g_BodyOf(a_Entity);
            eCMotionResource2 * const pMotion    = eCAnimation2Admin::GetInstance()->QueryMotionDataEntity(
                   bCString(a_pcMotion) + eCMotionResource2::GetClassCompiledExt(), eEResourceLoadMode_Direct);
            ASSERT_NE(pMotion, nullptr) << a_pcMotion;
            eAnimShared::eSMotionPlayBackDesc Desc;
            pAnimation->SetMotion(a_enuChannel, pMotion);
            pAnimation->PlayMotion(a_enuChannel, &Desc, TSFalse);
            pAnimation->SetMotionOwner(a_enuChannel, static_cast<eAnimShared::eEMotionOwner>(5));
        }
    };
} // namespace

// Each form plays the motion of the name on its channel, with its loops,
// speed and direction of play, as the kit's motion instance has them.
TEST_F(DirectAnimation, PlaysTheNamedMotionOnItsChannel)
{
    struct SCase
    {
        char const *                        pcCase;
        std::function<void(Entity const &)> fnStart;
        eEMotionType                        enuChannel;
        char const *                        pcMotion;
        int                                 iLoops;
        float                               fSpeed;
        AnimKit::PlayMode                   enuMode;
    };
    SCase const arrCases[] = {
        {"once at its speed", [](Entity const & a_Self) { a_Self.StartPlayAni(bCString("aniguy_walk"), 1.5f, false); },
         eAnimShared::eEMotionType_Primary1, "aniguy_walk", 1, 1.5f, AnimKit::PlayMode_Forward},
        {"reversed", [](Entity const & a_Self) { a_Self.StartPlayAni(bCString("aniguy_wave"), 1.0f, true); },
         eAnimShared::eEMotionType_Primary1, "aniguy_wave", 1, 1.0f, AnimKit::PlayMode_Backward},
        {"ten times on motion type 2",
         [](Entity const & a_Self) { a_Self.StartPlayAni(bCString("aniguy_wave"), 10, false, 2.0f, false, 2); },
         eAnimShared::eEMotionType_Primary3, "aniguy_wave", 10, 2.0f, AnimKit::PlayMode_Forward},
        {"endlessly backwards",
         [](Entity const & a_Self) { a_Self.StartPlayAni(bCString("aniguy_walk"), -1, true, 1.0f, true, 0); },
         eAnimShared::eEMotionType_Primary1, "aniguy_walk", -1, 1.0f, AnimKit::PlayMode_Backward},
        {"on the first overlay",
         [](Entity const & a_Self) { a_Self.StartPlayAni(bCString("aniguy_walk"), 3, false, 1.0f, false, 4); },
         eAnimShared::eEMotionType_Overlay1, "aniguy_walk", 3, 1.0f, AnimKit::PlayMode_Forward},
        {"a loop", [](Entity const & a_Self) { a_Self.StartPlayAniLoop(bCString("aniguy_walk"), 0.5f, -1); },
         eAnimShared::eEMotionType_Primary1, "aniguy_walk", -1, 0.5f, AnimKit::PlayMode_Forward},
        {"a loop of no count plays once",
         [](Entity const & a_Self) { a_Self.StartPlayAniLoop(bCString("aniguy_wave"), 1.0f, 0); },
         eAnimShared::eEMotionType_Primary1, "aniguy_wave", 1, 1.0f, AnimKit::PlayMode_Forward},
        {"the face", [](Entity const & a_Self) { a_Self.StartFacialAni(bCString("aniguy_face")); },
         eAnimShared::eEMotionType_Extra, "aniguy_face", -1, 1.0f, AnimKit::PlayMode_Forward},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcCase);
        std::string const strName = "Actor" + std::to_string(iCase++);
        Entity const      Self    = Body(strName.c_str());
        EXPECT_EQ(g_BodyMotion(Self, Case.enuChannel), "none");
        Case.fnStart(Self);
        EXPECT_EQ(g_BodyMotion(Self, Case.enuChannel), Case.pcMotion);
        AnimKit::MotionInstance const * pPlay = g_BodyPlay(Self, Case.enuChannel);
        ASSERT_NE(pPlay, nullptr);
        EXPECT_EQ(pPlay->GetNumLoops(), Case.iLoops);
        EXPECT_FLOAT_EQ(pPlay->GetPlaySpeed(), Case.fSpeed);
        EXPECT_EQ(pPlay->GetPlayMode(), Case.enuMode);
        EXPECT_EQ(g_BodyOf(Self)->GetMotionOwner(Case.enuChannel), eAnimShared::eEMotionOwner_Engine);
        for (int i = 0; i < eAnimShared::eEMotionType_Count; ++i)
            if (i != Case.enuChannel)
                EXPECT_EQ(g_BodyMotion(Self, static_cast<eEMotionType>(i)), "none") << "channel " << i;
    }
}

// A started motion runs with the body's frames: a quarter second on, its
// play time has moved on at its speed.
TEST_F(DirectAnimation, TheMotionRunsWithTheFrames)
{
    Entity const Self = Body("Walker");
    Self.StartPlayAni(bCString("aniguy_wave"), 2.0f, false);
    eCAnimation_PS * const pAnimation = g_BodyOf(Self);
    ASSERT_EQ(g_BodyMotion(Self), "aniguy_wave");
    pAnimation->Process(0.25f, TSTrue);
    EXPECT_NEAR(pAnimation->GetActorWrapper().GetPlayTime(eAnimShared::eEMotionType_Primary1), 0.5, 1e-3);
}

// A play that takes the whole body stops the other body channels; one that
// does not (the second flag false) plays beside them; the overlays play on
// either way.
TEST_F(DirectAnimation, TheWholeBodyStopsTheOtherBodyChannels)
{
    Entity const Self = Body("Titan");
    Self.StartPlayAni(bCString("aniguy_wave"), -1, false, 1.0f, false, 1);
    Self.StartPlayAni(bCString("aniguy_face"), -1, false, 1.0f, false, 4);
    Self.StartPlayAni(bCString("aniguy_walk"), -1, false, 1.0f, false, 0);
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary1), "aniguy_walk");
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary2), "aniguy_wave") << "beside it";
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Overlay1), "aniguy_face");

    Self.StartPlayAni(bCString("aniguy_walk"), 1, false, 1.0f, true, 0);
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary1), "aniguy_walk");
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary2), "none") << "the whole body";
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Overlay1), "aniguy_face");

    Self.StartPlayAni(bCString("aniguy_wave"), -1, false, 1.0f, false, 3);
    Self.StartPlayAni(bCString("aniguy_walk"), 1.0f, false);
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary4), "none") << "the short form takes the body";
}

// StopPlayAni ends what the direct plays started, and only that: a motion
// another system put on a channel since keeps playing.
TEST_F(DirectAnimation, StopPlayAniEndsTheDirectPlaysOnly)
{
    Entity const Self = Body("Mage");
    Self.StartPlayAni(bCString("aniguy_walk"), -1, false, 1.0f, true, 0);
    Self.StartPlayAni(bCString("aniguy_wave"), -1, false, 1.0f, false, 2);
    Self.StartPlayAni(bCString("aniguy_face"), -1, false, 1.0f, false, 4);
    PlayOwn(Self, eAnimShared::eEMotionType_Primary3, "aniguy_walk");
    Self.StopPlayAni();
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary1), "none");
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Overlay1), "none");
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary3), "aniguy_walk") << "another system's";
    EXPECT_EQ(g_BodyOf(Self)->GetMotionOwner(eAnimShared::eEMotionType_Primary3),
              static_cast<eAnimShared::eEMotionOwner>(5));

    // Nothing left to stop, and a body whose plays another system replaced.
    Self.StopPlayAni();
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary3), "aniguy_walk");
    Entity const Other = Body("Other");
    Other.StartPlayAni(bCString("aniguy_wave"), 1.0f, false);
    PlayOwn(Other, eAnimShared::eEMotionType_Primary1, "aniguy_wave");
    Other.StopPlayAni();
    EXPECT_EQ(g_BodyMotion(Other), "aniguy_wave");
}

// StopAni ends the channel it names, over any blend time, and no other;
// a value that names no channel stops nothing.
TEST_F(DirectAnimation, StopAniEndsTheNamedChannel)
{
    struct SCase
    {
        int   iMotion;
        float fBlend;
        bool  bStops;
    };
    SCase const arrCases[] = {
        {2, 0.0f, true},  {2, 0.5f, true},    {2, -1.0f, true},  {2, std::numeric_limits<float>::quiet_NaN(), true},
        {1, 0.0f, false}, {255, 0.0f, false}, {-1, 0.0f, false}, {8, 1.0f, false}};
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.iMotion) + " over " + std::to_string(Case.fBlend));
        std::string const strName = "Stopper" + std::to_string(iCase++);
        Entity const      Self    = Body(strName.c_str());
        Self.StartPlayAni(bCString("aniguy_walk"), -1, false, 1.0f, false, 0);
        Self.StartPlayAni(bCString("aniguy_wave"), -1, false, 1.0f, false, 2);
        PSAnimation(Self).StopAni(Case.iMotion, Case.fBlend);
        EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary3), Case.bStops ? "none" : "aniguy_wave");
        EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Primary1), "aniguy_walk");
    }
}

// The face plays on its own channel over the body's motion, and its stop
// leaves the body playing.
TEST_F(DirectAnimation, TheFaceStopsWithoutTheBody)
{
    Entity const Self = Body("Speaker");
    Self.StartPlayAniLoop(bCString("aniguy_walk"), 1.0f, -1);
    Self.StartFacialAni(bCString("aniguy_face"));
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Extra), "aniguy_face");
    EXPECT_EQ(g_BodyMotion(Self), "aniguy_walk");
    Self.StopFacialAni();
    EXPECT_EQ(g_BodyMotion(Self, eAnimShared::eEMotionType_Extra), "none");
    EXPECT_EQ(g_BodyMotion(Self), "aniguy_walk");
}

// Nothing plays, and nothing breaks, for a name no motion file has, an
// entity without an animation component or actor, and no entity at all.
TEST_F(DirectAnimation, NothingPlaysWithoutAMotionOrABody)
{
    auto const Everything = [](Entity const & a_Self, char const * a_pcMotion)
    {
        bCString const strMotion(a_pcMotion);
        a_Self.StartPlayAni(strMotion, 1.0f, false);
        a_Self.StartPlayAni(strMotion, -1, false, 1.0f, true, 0);
        a_Self.StartPlayAni(strMotion, -1, false, 1.0f, true, 9);
        a_Self.StartPlayAniLoop(strMotion, 1.0f, -1);
        a_Self.StartFacialAni(strMotion);
        PSAnimation Animation(a_Self);
        Animation.StopAni(0, 0.0f);
        Animation.SetDirection(2);
        Animation.UseAmbientVariationExclusionForNextAnimation();
        a_Self.StopFacialAni();
        a_Self.StopPlayAni();
    };
    Entity const Unknown = Body("Unknown");
    Everything(Unknown, "aniguy_missing");
    Everything(Unknown, "");
    for (int i = 0; i < eAnimShared::eEMotionType_Count; ++i)
        EXPECT_EQ(g_BodyMotion(Unknown, static_cast<eEMotionType>(i)), "none") << "channel " << i;

    Entity const Plain = Character("Plain", gEAIMode_Routine);
    Everything(Plain, "aniguy_walk");
    EXPECT_EQ(g_BodyOf(Plain), nullptr);

    Entity const Unmade     = Character("Unmade", gEAIMode_Routine);
    auto * const pAnimation = Add<eCAnimation_PS>(Unmade);
    Everything(Unmade, "aniguy_walk");
    EXPECT_EQ(pAnimation->GetActorWrapper().GetInstance(), nullptr);
    EXPECT_TRUE(pAnimation->GetUseAmbientVariationExclusionForNextAnimation()) << "a flag needs no actor";

    Everything(None, "aniguy_walk");
}

// The exclusion is the component's flag, which the play instruction reads;
// the direction is the navigation's current animation direction.
TEST_F(DirectAnimation, TheExclusionAndTheDirectionReachTheirComponents)
{
    Entity const Self = Body("Ambient");
    EXPECT_FALSE(g_BodyOf(Self)->GetUseAmbientVariationExclusionForNextAnimation());
    PSAnimation(Self).UseAmbientVariationExclusionForNextAnimation();
    EXPECT_TRUE(g_BodyOf(Self)->GetUseAmbientVariationExclusionForNextAnimation());

    auto * const pNavigation =
        static_cast<gCNavigation_PS *>(Self.GetInstance()->GetPropertySet(eEPropertySetType_Navigation));
    ASSERT_NE(pNavigation, nullptr);
    struct SCase
    {
        int         iDirection;
        gEDirection enuAfter;
    };
    SCase const arrCases[] = {{4, gEDirection_Right},          {0, gEDirection_None},
                              {8, gEDirection_BackwardRight},  {9, gEDirection_BackwardRight},
                              {-1, gEDirection_BackwardRight}, {1, gEDirection_Forward}};
    for (SCase const & Case : arrCases)
    {
        PSAnimation(Self).SetDirection(Case.iDirection);
        EXPECT_EQ(pNavigation->GetCurrentAniDirection(), Case.enuAfter) << Case.iDirection;
    }
}

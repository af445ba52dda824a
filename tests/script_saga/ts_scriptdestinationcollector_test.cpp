// Where the destination collector sends a character (the nearest free point
// of a kind, a weighted draw among kinds, the first kind that has one, the
// next point of an anchor or another one of the same kind), and the action
// timer's durations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptdestinationcollector.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "script_saga/ts_scriptworld.h"

namespace
{
    // A point whose current user the test sets.
    class CCollectorPoint : public gCInteraction_PS
    {
    public:
        using gCInteraction_PS::SetCurrentUser;
    };

    class DestinationCollector : public CScriptWorld
    {
    protected:
        DestinationCollector() : CScriptWorld({}) {}

        void SetUp() override
        {
            CScriptWorld::SetUp();
            m_Self = Character("Self", gEAIMode_Routine);
        }

        // An interaction point of the use type on the x axis, on the anchor
        // when one is given.
        Entity Point(char const * a_pcName, gEInteractionUseType a_enuUse, float a_fX, Entity const & a_Anchor = None)
        {
            eCDynamicEntity * pEntity      = Make(a_pcName, bCVector(a_fX, 0.0f, 0.0f));
            auto *            pInteraction = Add<CCollectorPoint>(pEntity);
            pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(a_enuUse));
            if (a_Anchor != None)
                pInteraction->SetAnchorPoint(a_Anchor.GetInstance());
            Entity::ClearEntityLists();
            return Entity(pEntity);
        }
        Entity Anchor(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = Make(a_pcName, bCVector(5000.0f, 0.0f, 0.0f));
            Add<gCAnchor_PS>(pEntity);
            Entity::ClearEntityLists();
            return Entity(pEntity);
        }
        static void Use(Entity const & a_Point, Entity const & a_User)
        {
            static_cast<CCollectorPoint *>(a_Point.GetInstance()->GetPropertySet(eEPropertySetType_Interaction))
                ->SetCurrentUser(a_User.GetInstance());
        }
        static std::string Name(Entity const & a_Entity) { return ScriptLog::NameOf(a_Entity); }

        Entity m_Self;
    };
} // namespace

// The nearest free point of the kind within the radius (the radius
// counting), never the character itself, another kind, a point someone
// else uses or, unless asked for, one of an anchor.
TEST_F(DestinationCollector, PickTakesTheNearestFreePointOfTheKind)
{
    Entity const Other = Character("Other", gEAIMode_Routine);
    Entity const Camp  = Anchor("Camp");
    Point("Bench_Far", gEInteractionUseType_Bench, 900.0f);
    Point("Bench_Near", gEInteractionUseType_Bench, 400.0f);
    Point("Stool_Nearer", gEInteractionUseType_Stool, 100.0f);
    Entity const Anchored = Point("Bench_Anchored", gEInteractionUseType_Bench, 200.0f, Camp);
    Entity const Taken    = Point("Bench_Taken", gEInteractionUseType_Bench, 300.0f);
    Use(Taken, Other);
    Add<gCInteraction_PS>(m_Self);
    Entity::ClearEntityLists();

    struct SCase
    {
        bool         bAnchored;
        int          iUse;
        float        fRadius;
        char const * pcExpected;
    };
    SCase const arrCases[] = {
        {false, gEInteractionUseType_Bench, 1000.0f, "Bench_Near"},
        {false, gEInteractionUseType_Bench, 400.0f, "Bench_Near"},
        {false, gEInteractionUseType_Bench, 399.0f, "None"},
        {true, gEInteractionUseType_Bench, 1000.0f, "Bench_Anchored"},
        {false, gEInteractionUseType_Stool, 1000.0f, "Stool_Nearer"},
        {false, gEInteractionUseType_Fountain, 1000.0f, "None"},
        // The character's own interaction component has use type 0.
        {false, 0, 1000.0f, "None"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(Name(ScriptDestinationCollector(m_Self, Case.bAnchored).Pick(Case.iUse, Case.fRadius)),
                  Case.pcExpected)
            << Case.iUse << " within " << Case.fRadius << (Case.bAnchored ? " with anchors" : "");

    // A point the character uses itself is free for it; for the other it
    // is not.
    Use(Taken, m_Self);
    Use(Entity(Entity::GetEntity(bCString("Bench_Near"))), Other);
    EXPECT_EQ(Name(ScriptDestinationCollector(m_Self).Pick(gEInteractionUseType_Bench, 1000.0f)), "Bench_Taken");
    EXPECT_EQ(Name(ScriptDestinationCollector(Other).Pick(gEInteractionUseType_Bench, 1000.0f)), "Bench_Near");
    EXPECT_EQ(Name(ScriptDestinationCollector(None).Pick(gEInteractionUseType_Bench, 1000.0f)), "None");
}

// Two points equally near: the first in the entity list (by name) wins,
// whichever was made first.
TEST_F(DestinationCollector, OfEquallyNearPointsTheFirstByNameWins)
{
    Point("Stand_B", gEInteractionUseType_Stand, 300.0f);
    Point("Stand_A", gEInteractionUseType_Stand, -300.0f);
    EXPECT_EQ(Name(ScriptDestinationCollector(m_Self).Pick(gEInteractionUseType_Stand, 1000.0f)), "Stand_A");
}

// The draw goes over the weights of the choices that have a point (here 1
// and 3 of a sum of 4: the choice without a point and the one of weight 0
// do not count), and the drawn choice gives its nearest point.
TEST_F(DestinationCollector, ARandomChoiceIsDrawnByWeightAmongTheKindsThatHaveAPoint)
{
    Point("Stool_01", gEInteractionUseType_Stool, 500.0f);
    Point("Stool_02", gEInteractionUseType_Stool, 200.0f);
    Point("Bench_01", gEInteractionUseType_Bench, 600.0f);
    Point("Stand_01", gEInteractionUseType_Stand, 100.0f);
    Point("Waterpipe_Far", gEInteractionUseType_Waterpipe, 1500.0f);
    ScriptDestinationCollector Collector(m_Self);
    Collector.AddChoice(gEInteractionUseType_Waterpipe, 5, 1000.0f);
    Collector.AddChoice(gEInteractionUseType_Stool, 1, 1000.0f);
    Collector.AddChoice(gEInteractionUseType_Stand, 0, 1000.0f);
    Collector.AddChoice(gEInteractionUseType_Bench, 3, 1000.0f);

    struct SCase
    {
        int          iDraw;
        char const * pcExpected;
    };
    SCase const arrCases[] = {{0, "Stool_02"}, {1, "Bench_01"}, {3, "Bench_01"}, {4, "Stool_02"}, {7, "Bench_01"}};
    for (SCase const & Case : arrCases)
    {
        Entity::PlayRandomNumbers({Case.iDraw, 42});
        EXPECT_EQ(Name(Collector.PickRandomChoice()), Case.pcExpected) << "draw " << Case.iDraw;
        EXPECT_EQ(Entity::GetRandomNumber(100), 42) << "one number drawn";
    }

    // Over many seeded draws the weights show: about three benches to a
    // stool, never the stand.
    Entity::PlayRandomNumbers({});
    Entity::SetRandomSeed(7);
    int iStools  = 0;
    int iBenches = 0;
    for (int i = 0; i < 4000; ++i)
    {
        std::string const strPicked = Name(Collector.PickRandomChoice());
        iStools += strPicked == "Stool_02";
        iBenches += strPicked == "Bench_01";
    }
    EXPECT_EQ(iStools + iBenches, 4000);
    EXPECT_NEAR(static_cast<double>(iBenches) / 4000.0, 0.75, 0.03);
}

TEST_F(DestinationCollector, WithoutAPointForAnyWeightedChoiceNothingIsPickedOrDrawn)
{
    Point("Stand_01", gEInteractionUseType_Stand, 100.0f);
    Point("Chest_Far", gEInteractionUseType_Chest, 3000.0f);
    ScriptDestinationCollector Collector(m_Self);
    EXPECT_EQ(Collector.PickRandomChoice(), None) << "no choices";
    EXPECT_EQ(Collector.PickFirstValidChoice(), None) << "no choices";
    Collector.AddChoice(gEInteractionUseType_Chest, 1, 1000.0f);
    Collector.AddChoice(gEInteractionUseType_Stand, 0, 1000.0f);
    Entity::PlayRandomNumbers({13});
    EXPECT_EQ(Collector.PickRandomChoice(), None);
    EXPECT_EQ(Entity::GetRandomNumber(100), 13) << "no number was drawn";
    EXPECT_EQ(Name(Collector.PickFirstValidChoice()), "Stand_01") << "the first valid choice has no weight to ask";
}

// The first added choice with a point, whatever the weights, and no draw;
// each choice keeps its own range.
TEST_F(DestinationCollector, TheFirstValidChoiceIsTheFirstAddedThatHasAPoint)
{
    Point("Fountain_01", gEInteractionUseType_Fountain, 800.0f);
    Point("Chest_01", gEInteractionUseType_Chest, 700.0f);
    Point("Chest_02", gEInteractionUseType_Chest, 300.0f);
    ScriptDestinationCollector Collector(m_Self);
    Collector.AddChoice(gEInteractionUseType_Bench, 9, 1000.0f);
    Collector.AddChoice(gEInteractionUseType_Fountain, 1, 500.0f);
    Collector.AddChoice(gEInteractionUseType_Chest, 1, 1000.0f);
    Collector.AddChoice(gEInteractionUseType_Fountain, 1, 1000.0f);
    Entity::PlayRandomNumbers({29});
    EXPECT_EQ(Name(Collector.PickFirstValidChoice()), "Chest_02");
    EXPECT_EQ(Entity::GetRandomNumber(100), 29) << "no number was drawn";
}

// Variant 0: the next free point of the point's anchor in the anchor's own
// order, round to its start, however far; variant 1: the nearest other
// point of its kind within the range.
TEST_F(DestinationCollector, AnAlternativeIsTheAnchorsNextPointOrAnotherOfTheKind)
{
    Entity const Other  = Character("Other", gEAIMode_Routine);
    Entity const Circle = Anchor("Circle");
    Entity const First  = Point("Circle_C", gEInteractionUseType_Pace, 100.0f, Circle);
    Entity const Second = Point("Circle_B", gEInteractionUseType_Pace, 200.0f, Circle);
    Entity const Third  = Point("Circle_A", gEInteractionUseType_Pace, 9000.0f, Circle);
    Entity const Loose  = Point("Pace_Loose", gEInteractionUseType_Pace, 600.0f);
    Entity const Far    = Point("Pace_Far", gEInteractionUseType_Pace, 1500.0f);

    ScriptDestinationCollector const Collector(m_Self);
    EXPECT_EQ(Collector.GetAlternative(First, 0, 0.0f), Second);
    EXPECT_EQ(Collector.GetAlternative(Second, 0, 0.0f), Third) << "the range does not count";
    EXPECT_EQ(Collector.GetAlternative(Third, 0, 0.0f), First) << "round to the start";
    Use(Second, Other);
    EXPECT_EQ(Collector.GetAlternative(First, 0, 0.0f), Third) << "a point in use is passed by";
    Use(Third, Other);
    Use(First, Other);
    EXPECT_EQ(Collector.GetAlternative(First, 0, 0.0f), None) << "every other point in use";
    Use(First, None);
    EXPECT_EQ(Collector.GetAlternative(Loose, 0, 1000.0f), None) << "a point without an anchor";

    EXPECT_EQ(Collector.GetAlternative(Loose, 1, 1000.0f), None)
        << "the anchor's points are no candidates, Pace_Far is out of range";
    EXPECT_EQ(Collector.GetAlternative(Loose, 1, 1500.0f), Far);
    EXPECT_EQ(Collector.GetAlternative(Far, 1, 1000.0f), Loose);
    EXPECT_EQ(ScriptDestinationCollector(m_Self, true).GetAlternative(Loose, 1, 1000.0f), First)
        << "with anchors: the nearest free one";
    EXPECT_EQ(Collector.GetAlternative(Loose, 2, 1000.0f), None) << "no such variant";
    EXPECT_EQ(Collector.GetAlternative(None, 0, 1000.0f), None);
    EXPECT_EQ(Collector.GetAlternative(None, 1, 1000.0f), None);
    EXPECT_EQ(ScriptDestinationCollector(None).GetAlternative(First, 0, 1000.0f), None);
}

// Each duration is its shortest value plus one draw of the shared
// generator; the test mode leaves them as they are.
TEST_F(DestinationCollector, TheActionTimerDrawsItsDurationsInTheirSpans)
{
    for (bool const bTestMode : {false, true})
    {
        ScriptActionTimer::SetTestMode(bTestMode);
        Entity::PlayRandomNumbers({0, 5, 6, 0, 20, 21, 0, 3, 0, 10});
        EXPECT_EQ(ScriptActionTimer::ActShort(), 5);
        EXPECT_EQ(ScriptActionTimer::ActShort(), 10);
        EXPECT_EQ(ScriptActionTimer::ActShort(), 5) << "6 is past the span";
        EXPECT_EQ(ScriptActionTimer::ActLong(), 20);
        EXPECT_EQ(ScriptActionTimer::ActLong(), 40);
        EXPECT_EQ(ScriptActionTimer::ActLong(), 20);
        EXPECT_EQ(ScriptActionTimer::ActAmbient(true), 3);
        EXPECT_EQ(ScriptActionTimer::ActAmbient(true), 6);
        EXPECT_EQ(ScriptActionTimer::ActAmbient(false), 5);
        EXPECT_EQ(ScriptActionTimer::ActAmbient(false), 15);
        EXPECT_EQ(ScriptActionTimer::GetTestMode(), bTestMode);
    }
    ScriptActionTimer::SetTestMode(false);
}

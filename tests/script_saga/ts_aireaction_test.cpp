// The reaction record: judging a decision, collecting and ordering
// candidates, broadcasting to every NPC, starting a reaction, and the NPC's
// memory of the player.

#include <random>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/session/ts_sessioncheats.h"
#include "ts_scriptworld.h"

namespace
{
    // What the candidate script "Fixture_Assess" decides for an NPC (by
    // name): it fills the current record toward the other entity with the
    // perception test "Fixture_Perceive".
    struct SReactionDecision
    {
        gEAIMode m_enuMode     = gEAIMode_Attack;
        gEReason m_enuReason   = gEReason_Theft;
        gEAIMode m_enuFollower = gEAIMode_None;
        TSU8     m_u8Say       = 0;
        gECrime  m_enuCrime    = gECrime_None;
    };

    class AIReaction : public CScriptWorld
    {
    protected:
        AIReaction()
            : CScriptWorld({"Interrupt", "ResumeTask", "StartSayBeginTask", "StartSayEndAttack", "SendStartDialog",
                            "PerceiveWarning", "ForcePerception", "Fixture_Assess", "Fixture_Perceive", "Fixture_Task"})
        {
        }
        void SetUp() override
        {
            CScriptWorld::SetUp();
            Answer("ForcePerception", 1);
            Answer("Fixture_Perceive", 1);
            Answer("Fixture_Assess",
                   [this](Entity const & a_Self, Entity const & a_Other, std::intptr_t)
                   {
                       auto const It = m_mapDecisions.find(ScriptLog::NameOf(a_Self));
                       if (It == m_mapDecisions.end())
                           return 0;
                       gSAIReaction & Record = gSAIReaction::GetCurrent();
                       Record.SetFields(bCString("Fixture_Perceive"), a_Self, a_Other, It->second.m_enuMode,
                                        It->second.m_enuReason, It->second.m_enuFollower);
                       Record.SetSayArgument(It->second.m_u8Say);
                       Record.SetPlayerCrime(a_Self, a_Other, It->second.m_enuCrime);
                       return 1;
                   });
            gSAIReaction::GetCurrent().Reset();
        }
        void TearDown() override
        {
            gSAIReaction::GetCurrent().Reset();
            CScriptWorld::TearDown();
        }
        // A reaction of the mode and reason toward the other, at their
        // distance.
        static gSAIReaction Decision(Entity const & a_Self, Entity const & a_Other, gEAIMode a_enuMode,
                                     gEReason a_enuReason)
        {
            gSAIReaction Record;
            Record.Set(bCString("Fixture_Perceive"), a_Self, a_Other, a_enuMode, a_enuReason);
            return Record;
        }
        static void SetState(Entity const & a_Npc, gEAIMode a_enuMode, gEReason a_enuReason, Entity const & a_Target)
        {
            Routine(a_Npc)->SetAIMode(a_enuMode);
            PSNpc(a_Npc).PropertyReason = a_enuReason;
            PSNpc(a_Npc).SetCurrentTarget(a_Target);
        }

        std::map<std::string, SReactionDecision> m_mapDecisions;
    };
} // namespace

// A reset record is empty and infinitely far; setting it measures the
// distance and clears crime, comment and say argument but not force. Crime
// and comment are kept only toward the player and when not none.
TEST_F(AIReaction, RecordResetSetAndPlayerValues)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Routine, bCVector(300.0f, 0.0f, 400.0f));
    Entity const Thief = Character("Thief", gEAIMode_Routine, bCVector(0.0f, 0.0f, 100.0f));

    // The record holds its script's entry while it names it.
    eSScriptBase const * const pPerceive = eCScriptFunctionMap::GetInstance().GetScript(bCString("Fixture_Perceive"));
    ASSERT_NE(pPerceive, nullptr);
    TSI32 const iHolders = pPerceive->m_iRefCount;

    gSAIReaction Record;
    EXPECT_TRUE(std::isinf(Record.m_fDistance));
    Record.Set(bCString("Fixture_Perceive"), Guard, Hero, gEAIMode_Attack, gEReason_Theft);
    EXPECT_EQ(pPerceive->m_iRefCount, iHolders + 1);
    EXPECT_FLOAT_EQ(Record.m_fDistance, 500.0f);
    EXPECT_EQ(Record.m_enuFollowerMode, gEAIMode_None);
    Record.SetPlayerCrime(Guard, Thief, gECrime(2));
    Record.SetPlayerComment(Guard, Thief, gEComment(2));
    EXPECT_EQ(Record.m_enuPlayerCrime, gECrime_None) << "not toward the player";
    EXPECT_EQ(Record.m_enuPlayerComment, gEComment_None);
    Record.SetPlayerCrime(Guard, Hero, gECrime(2));
    Record.SetPlayerComment(Guard, Hero, gEComment(3));
    Record.SetPlayerCrime(Guard, Hero, gECrime_None);
    EXPECT_EQ(Record.m_enuPlayerCrime, gECrime(2)) << "none does not overwrite";
    EXPECT_EQ(Record.m_enuPlayerComment, gEComment(3));
    Record.SetSayArgument(7);
    Record.SetForce(true);
    Record.m_KnownEntity = Thief;

    Record.SetFields(bCString("Fixture_Perceive"), Guard, Thief, gEAIMode_Threaten, gEReason_Murder, gEAIMode_Observe);
    EXPECT_FLOAT_EQ(Record.m_fDistance, Guard.GetDistanceTo(Thief));
    EXPECT_EQ(Record.m_enuFollowerMode, gEAIMode_Observe);
    EXPECT_EQ(Record.m_enuPlayerCrime, gECrime_None);
    EXPECT_EQ(Record.m_enuPlayerComment, gEComment_None);
    EXPECT_EQ(Record.m_u8SayArgument, 0);
    EXPECT_EQ(Record.m_u8Force, 1) << "force belongs to the caller";

    Record.Reset();
    EXPECT_EQ(Record.m_Self, None);
    EXPECT_EQ(Record.m_Other, None);
    EXPECT_TRUE(std::isinf(Record.m_fDistance));
    EXPECT_EQ(Record.m_enuAIMode, gEAIMode_None);
    EXPECT_EQ(Record.m_enuReason, gEReason_None);
    EXPECT_EQ(Record.m_u8Force, 0);
    EXPECT_EQ(Record.m_KnownEntity, None);
    EXPECT_FALSE(Record.m_Script.IsValid());
    EXPECT_EQ(pPerceive->m_iRefCount, iHolders) << "the script's entry given back with the decision";
}

// Who may perceive whom: only a navigating NPC that is not the player and
// is awake and free; of a navigating other only one in some AI mode; the
// player not while the invisibility cheat is on.
TEST_F(AIReaction, CanPerceiveTable)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    Entity const Other = Character("Other", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    Entity const Stone(Make("Stone"));

    EXPECT_TRUE(CanPerceive(Guard, Other));
    EXPECT_TRUE(CanPerceive(Guard, Hero));
    EXPECT_TRUE(CanPerceive(Guard, Stone)) << "an other without navigation";
    EXPECT_FALSE(CanPerceive(Guard, Guard));
    EXPECT_FALSE(CanPerceive(Hero, Guard));
    EXPECT_FALSE(CanPerceive(Stone, Guard)) << "no navigation";
    EXPECT_FALSE(CanPerceive(None, Guard));

    for (gEAIMode enuMode : {gEAIMode_None, gEAIMode_Sender, gEAIMode_Talk, gEAIMode_Down, gEAIMode_Dead,
                             gEAIMode_Routine, gEAIMode_Sleep, gEAIMode_Attack})
    {
        SCOPED_TRACE(static_cast<int>(enuMode));
        Routine(Guard)->SetAIMode(enuMode);
        bool const bAwake = enuMode != gEAIMode_None && enuMode != gEAIMode_Sender && enuMode != gEAIMode_Talk &&
                            enuMode != gEAIMode_Down && enuMode != gEAIMode_Dead;
        EXPECT_EQ(CanPerceive(Guard, Other), bAwake);
    }
    Routine(Guard)->SetAIMode(gEAIMode_Routine);
    Routine(Other)->SetAIMode(gEAIMode_None);
    EXPECT_FALSE(CanPerceive(Guard, Other)) << "a navigating other in no mode";

    gCSession::GetInstance()->GetCheats().SetCheatInvisibleEnabled(TSTrue);
    EXPECT_FALSE(CanPerceive(Guard, Hero));
    EXPECT_TRUE(CanPerceive(Guard, Stone));
    gCSession::GetInstance()->GetCheats().SetCheatInvisibleEnabled(TSFalse);
    EXPECT_TRUE(CanPerceive(Guard, Hero));
}

// The priority rule, case by case: force; mode; reason; the same target
// never; else the nearer (or equally near) decision.
TEST_F(AIReaction, BeatsCurrentStateTable)
{
    Entity const Npc  = Character("Npc", gEAIMode_Attack);
    Entity const Near = Character("Near", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    Entity const Mid  = Character("Mid", gEAIMode_Routine, bCVector(0.0f, 0.0f, 200.0f));
    Entity const Mid2 = Character("Mid2", gEAIMode_Routine, bCVector(0.0f, 0.0f, -200.0f));
    Entity const Far  = Character("Far", gEAIMode_Routine, bCVector(300.0f, 0.0f, 0.0f));

    struct SCase
    {
        char const * m_pcWhat;
        gEAIMode     m_enuMode;
        gEReason     m_enuReason;
        Entity       m_Target;
        bool         m_bForce;
        Entity       m_Other;
        bool         m_bBeats;
    };
    SCase const arrCases[] = {
        {"force beats the same attack", gEAIMode_Attack, gEReason_Theft, Mid, true, Mid, true},
        {"higher current mode", gEAIMode_Down, gEReason_None, Far, false, Near, false},
        {"lower current mode, higher reason", gEAIMode_Threaten, gEReason_Kill, Far, false, Far, true},
        {"lower current mode", gEAIMode_Routine, gEReason_Kill, Far, false, Far, true},
        {"higher current reason", gEAIMode_Attack, gEReason_Murder, Far, false, Near, false},
        {"lower current reason", gEAIMode_Attack, gEReason_Ransack, Near, false, Far, true},
        {"same target", gEAIMode_Attack, gEReason_Theft, Mid, false, Mid, false},
        {"other target as near", gEAIMode_Attack, gEReason_Theft, Mid, false, Mid2, true},
        {"other target farther than the current", gEAIMode_Attack, gEReason_Theft, Near, false, Far, false},
        {"other target nearer than the current", gEAIMode_Attack, gEReason_Theft, Far, false, Near, true},
        {"no current target", gEAIMode_Attack, gEReason_Theft, None, false, Far, true},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        SetState(Npc, Case.m_enuMode, Case.m_enuReason, Case.m_Target);
        gSAIReaction Record = Decision(Npc, Case.m_Other, gEAIMode_Attack, gEReason_Theft);
        Record.SetForce(Case.m_bForce);
        EXPECT_EQ(Record.BeatsCurrentState(Npc), Case.m_bBeats);
    }
}

// Random records against random NPC states: the rule as written, and the
// candidate order a strict weak order (irreflexive, asymmetric,
// transitive, with transitive equivalence).
TEST_F(AIReaction, PriorityRuleAndCandidateOrderHoldForRandomStates)
{
    std::vector<Entity> arrTargets;
    for (int i = 0; i < 4; ++i)
        arrTargets.push_back(Character(("T" + std::to_string(i)).c_str(), gEAIMode_Routine,
                                       bCVector(100.0f * static_cast<float>(i % 3), 0.0f, 0.0f)));
    arrTargets.push_back(None);
    Entity const Npc = Character("Npc", gEAIMode_Routine, bCVector(0.0f, 0.0f, 50.0f));

    std::mt19937                       Random(95);
    std::uniform_int_distribution<int> Mode(0, gEAIMode_Count - 1);
    std::uniform_int_distribution<int> Reason(0, 4);
    std::uniform_int_distribution<int> Pick(0, static_cast<int>(arrTargets.size()) - 1);
    std::vector<gSAIReaction>          arrRecords;
    for (int i = 0; i < 300; ++i)
    {
        Entity const   Target  = arrTargets[Pick(Random)];
        gEAIMode const enuMode = static_cast<gEAIMode>(Mode(Random) % 4 + 8);
        gEReason const enuWhy  = static_cast<gEReason>(Reason(Random));
        SetState(Npc, enuMode, enuWhy, Target);
        gSAIReaction Record = Decision(Npc, arrTargets[Pick(Random)], static_cast<gEAIMode>(Mode(Random) % 4 + 8),
                                       static_cast<gEReason>(Reason(Random)));
        Record.SetForce(Pick(Random) == 0);
        bool bExpected;
        if (Record.m_u8Force)
            bExpected = true;
        else if (enuMode != Record.m_enuAIMode)
            bExpected = enuMode < Record.m_enuAIMode;
        else if (enuWhy != Record.m_enuReason)
            bExpected = enuWhy < Record.m_enuReason;
        else if (Target == Record.m_Other)
            bExpected = false;
        else
            bExpected = Record.m_fDistance <= Npc.GetDistanceTo(Target);
        ASSERT_EQ(Record.BeatsCurrentState(Npc), bExpected) << i;
        arrRecords.push_back(Record);
    }
    auto const Less = &gSAIReaction::IsBefore;
    for (size_t a = 0; a < 60; ++a)
        for (size_t b = 0; b < 60; ++b)
        {
            gSAIReaction const & A = arrRecords[a];
            gSAIReaction const & B = arrRecords[b];
            ASSERT_FALSE(Less(A, B) && Less(B, A));
            if (a == b)
            {
                ASSERT_FALSE(Less(A, A));
            }
            for (size_t c = 0; c < 60; c += 7)
            {
                gSAIReaction const & C = arrRecords[c];
                if (Less(A, B) && Less(B, C))
                {
                    ASSERT_TRUE(Less(A, C));
                }
                bool const bAB = !Less(A, B) && !Less(B, A);
                bool const bBC = !Less(B, C) && !Less(C, B);
                if (bAB && bBC)
                {
                    ASSERT_TRUE(!Less(A, C) && !Less(C, A));
                }
            }
        }
}

// CanReact clears the decision but keeps force and the known entity, asks
// the candidate script, refuses a blocked NPC (locked result or a ghost)
// unless the decision is Talk, and judges it by the priority rule.
TEST_F(AIReaction, CanReactKeepsForceAndKnownEntityAndHonoursTheBlock)
{
    Entity const   Guard = Character("Guard", gEAIMode_Attack);
    Entity const   Thief = Character("Thief", gEAIMode_Routine, bCVector(200.0f, 0.0f, 0.0f));
    Entity const   Stone(Make("Stone"));
    gSAIReaction & Record = gSAIReaction::GetCurrent();
    SetState(Guard, gEAIMode_Attack, gEReason_Kill, Thief);

    Record.SetForce(true);
    Record.m_KnownEntity = Stone;
    Record.Set(bCString("Fixture_Perceive"), Stone, Stone, gEAIMode_Dead, gEReason_Kill);
    EXPECT_FALSE(Record.CanReact(Guard, Thief, bCString("Fixture_Assess"))) << "no decision for the guard";
    EXPECT_EQ(Calls(), std::vector<std::string>{"Fixture_Assess:Guard:Thief:0"});
    EXPECT_EQ(Record.m_Self, None);
    EXPECT_EQ(Record.m_enuAIMode, gEAIMode_None);
    EXPECT_TRUE(std::isinf(Record.m_fDistance));
    EXPECT_EQ(Record.m_u8Force, 1);
    EXPECT_EQ(Record.m_KnownEntity, Stone);

    m_mapDecisions["Guard"] = {gEAIMode_Threaten, gEReason_Theft};
    EXPECT_TRUE(Record.CanReact(Guard, Thief, bCString("Fixture_Assess"))) << "forced past the attack";
    EXPECT_EQ(Record.m_enuAIMode, gEAIMode_Threaten);
    Record.SetForce(false);
    EXPECT_FALSE(Record.CanReact(Guard, Thief, bCString("Fixture_Assess"))) << "the attack is stronger";
    Calls();

    Record.SetForce(true);
    Routine(Guard)->SetLockAIResult(true);
    EXPECT_FALSE(Record.CanReact(Guard, Thief, bCString("Fixture_Assess")));
    m_mapDecisions["Guard"] = {gEAIMode_Talk, gEReason_PlayerTalk};
    EXPECT_TRUE(Record.CanReact(Guard, Thief, bCString("Fixture_Assess"))) << "Talk is never blocked";
    Routine(Guard)->SetLockAIResult(false);
    Npc(Guard)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Ghost));
    m_mapDecisions["Guard"] = {gEAIMode_Attack, gEReason_Theft};
    EXPECT_FALSE(Record.CanReact(Guard, Thief, bCString("Fixture_Assess"))) << "a ghost";
    Calls();

    Routine(Guard)->SetAIMode(gEAIMode_Talk);
    EXPECT_FALSE(Record.CanReact(Guard, Thief, bCString("Fixture_Assess")));
    EXPECT_TRUE(Calls().empty()) << "no candidate asked for an NPC that cannot perceive";
}

// Selection: the best candidate whose other is none is taken without its
// perception test; one that fails its test is passed over; the known entity
// counts as perceived. The chosen one carries "ForcePerception".
TEST_F(AIReaction, SelectFromListTakesNoneAndKnownWithoutTheTest)
{
    Entity const   Guard  = Character("Guard", gEAIMode_Routine);
    Entity const   Near   = Character("Near", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    Entity const   Far    = Character("Far", gEAIMode_Routine, bCVector(900.0f, 0.0f, 0.0f));
    gSAIReaction & Record = gSAIReaction::GetCurrent();
    Answer("Fixture_Perceive", 0);

    gSAIReaction::CList arrList;
    Decision(Guard, Far, gEAIMode_Attack, gEReason_Theft).AppendTo(arrList);
    Decision(Guard, None, gEAIMode_Observe, gEReason_Theft).AppendTo(arrList);
    Decision(Guard, Near, gEAIMode_Attack, gEReason_Theft).AppendTo(arrList);
    ASSERT_TRUE(Record.SelectFromList(arrList));
    EXPECT_EQ(Record.m_Other, None);
    EXPECT_EQ(Record.m_enuAIMode, gEAIMode_Observe);
    EXPECT_EQ(Record.m_Script.GetScriptName(), bCString("ForcePerception"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Fixture_Perceive:Guard:Near:0", "Fixture_Perceive:Guard:Far:0"}))
        << "the nearer attack is tested first";

    Record.m_KnownEntity = Far;
    ASSERT_TRUE(Record.SelectFromList(arrList));
    EXPECT_EQ(Record.m_Other, Far);
    EXPECT_EQ(Record.m_KnownEntity, Far) << "the record keeps its known entity";
    Record.m_KnownEntity = None;

    Answer("Fixture_Perceive",
           [&Near](Entity const &, Entity const & a_Other, std::intptr_t) { return a_Other == Near ? 1 : 0; });
    ASSERT_TRUE(Record.SelectFromList(arrList));
    EXPECT_EQ(Record.m_Other, Near);

    gSAIReaction::CList arrNobody;
    Answer("Fixture_Perceive", 0);
    Decision(Guard, Far, gEAIMode_Attack, gEReason_Theft).AppendTo(arrNobody);
    EXPECT_FALSE(Record.SelectFromList(arrNobody));
}

// Three NPCs qualify for Attack with follower mode Threaten and nobody
// targets the subject yet: the two farther start Threaten first, with
// delays 0 and 100, the nearest then Attack with 200.
TEST_F(AIReaction, BroadcastStartsFollowersBeforeTheLeaderWithGrowingDelays)
{
    Entity const Hero   = Player();
    Entity const First  = Character("A_First", gEAIMode_Routine, bCVector(300.0f, 0.0f, 0.0f));
    Entity const Second = Character("B_Second", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    Entity const Third  = Character("C_Third", gEAIMode_Routine, bCVector(0.0f, 0.0f, 200.0f));
    for (char const * pcName : {"A_First", "B_Second", "C_Third"})
        m_mapDecisions[pcName] = {gEAIMode_Attack, gEReason_Theft, gEAIMode_Threaten};

    ASSERT_TRUE(gSAIReaction::GetCurrent().BroadcastToNPCs(Hero, bCString("Fixture_Assess")));
    EXPECT_EQ(Routine(Third)->GetAIMode().GetValue(), gEAIMode_Threaten);
    EXPECT_EQ(Routine(Third)->GetAIDelay(), 0);
    EXPECT_EQ(Routine(First)->GetAIMode().GetValue(), gEAIMode_Threaten);
    EXPECT_EQ(Routine(First)->GetAIDelay(), 100);
    EXPECT_EQ(Routine(Second)->GetAIMode().GetValue(), gEAIMode_Attack);
    EXPECT_EQ(Routine(Second)->GetAIDelay(), 200);
    for (Entity const & Npc : {First, Second, Third})
    {
        EXPECT_EQ(PSNpc(Npc).GetCurrentTarget(), Hero);
        EXPECT_EQ(static_cast<gEReason>(PSNpc(Npc).PropertyReason), gEReason_Theft);
    }
    EXPECT_EQ(CallsOf("Interrupt"), (std::vector<std::string>{"Interrupt:C_Third:None:1", "Interrupt:A_First:None:1",
                                                              "Interrupt:B_Second:None:1"}));
    EXPECT_EQ(CallsOf("StartSayEndAttack").size(), 3u) << "asked while there is no leader";
    EXPECT_TRUE(CallsOf("PerceiveWarning").empty()) << "nobody spoke, so nobody leads";

    // Nobody reacts: false.
    m_mapDecisions.clear();
    EXPECT_FALSE(gSAIReaction::GetCurrent().BroadcastToNPCs(Hero, bCString("Fixture_Assess")));
}

// With one NPC already attacking the subject, a newcomer of that mode joins
// in its follower mode. The first to speak leads; the others are warned by
// it from delay 1000 in their follower mode. Crimes reach the NPCs.
TEST_F(AIReaction, BroadcastLeaderWarnsTheOthers)
{
    Entity const Hero    = Player();
    Entity const Captain = Character("Captain", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    Entity const Soldier = Character("Soldier", gEAIMode_Routine, bCVector(300.0f, 0.0f, 0.0f));
    Entity const Veteran = Character("Veteran", gEAIMode_Attack, bCVector(900.0f, 0.0f, 0.0f));
    PSNpc(Veteran).SetCurrentTarget(Hero);
    PSNpc(Veteran).PropertyReason = gEReason_Kill;
    m_mapDecisions["Captain"]     = {gEAIMode_Attack, gEReason_Theft, gEAIMode_Threaten, 4, gECrime(3)};
    Answer("StartSayBeginTask", 1);

    ASSERT_TRUE(gSAIReaction::GetCurrent().BroadcastToNPCs(Hero, bCString("Fixture_Assess")));
    EXPECT_EQ(Routine(Captain)->GetAIMode().GetValue(), gEAIMode_Threaten) << "the attack is taken already";
    EXPECT_EQ(Npc(Captain)->GetLastPlayerCrime().GetValue(), gECrime(3));
    EXPECT_EQ(CallsOf("StartSayBeginTask"), std::vector<std::string>{"StartSayBeginTask:Captain:PC_Hero:4"});
    ASSERT_EQ(CallsOf("PerceiveWarning").size(), 0u) << "nobody else had a decision";
    Calls();

    // The soldier does not notice the player himself (his perception test
    // fails), but the captain's warning reaches him.
    Routine(Captain)->SetAIMode(gEAIMode_Routine);
    m_mapDecisions["Soldier"] = {gEAIMode_Attack, gEReason_Theft, gEAIMode_Threaten};
    Answer("Fixture_Perceive",
           [&Soldier](Entity const & a_Self, Entity const &, std::intptr_t) { return a_Self == Soldier ? 0 : 1; });
    Answer("PerceiveWarning",
           [&Soldier](Entity const & a_Self, Entity const &, std::intptr_t) { return a_Self == Soldier ? 1 : 0; });
    Answer("StartSayEndAttack",
           [&Captain](Entity const & a_Self, Entity const &, std::intptr_t) { return a_Self == Captain ? 1 : 0; });
    ASSERT_TRUE(gSAIReaction::GetCurrent().BroadcastToNPCs(Hero, bCString("Fixture_Assess")));
    EXPECT_EQ(CallsOf("StartSayEndAttack"), std::vector<std::string>{"StartSayEndAttack:Captain:PC_Hero:0"})
        << "the first to end an attack leads, and is asked no more";
    std::vector<std::string> const arrWarnings = CallsOf("PerceiveWarning");
    EXPECT_NE(std::find(arrWarnings.begin(), arrWarnings.end(), "PerceiveWarning:Soldier:Captain:0"),
              arrWarnings.end());
    EXPECT_EQ(Routine(Soldier)->GetAIMode().GetValue(), gEAIMode_Threaten);
    EXPECT_EQ(Routine(Soldier)->GetAIDelay(), 1000) << "the warning's first delay, in its follower mode";
}

// A decision whose mode or follower mode names no list of the broadcast (a
// value from a save or data) takes no part; the others still start.
TEST_F(AIReaction, BroadcastDropsModesOutsideTheLists)
{
    Entity const Hero      = Player();
    Entity const Odd       = Character("Odd", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    Entity const Bad       = Character("Bad", gEAIMode_Routine, bCVector(200.0f, 0.0f, 0.0f));
    Entity const Good      = Character("Good", gEAIMode_Routine, bCVector(300.0f, 0.0f, 0.0f));
    m_mapDecisions["Odd"]  = {static_cast<gEAIMode>(40), gEReason_Theft};
    m_mapDecisions["Bad"]  = {gEAIMode_Attack, gEReason_Theft, static_cast<gEAIMode>(-3)};
    m_mapDecisions["Good"] = {gEAIMode_Observe, gEReason_Theft};

    EXPECT_TRUE(gSAIReaction::GetCurrent().BroadcastToNPCs(Hero, bCString("Fixture_Assess")));
    EXPECT_EQ(Routine(Odd)->GetAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_EQ(Routine(Bad)->GetAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_EQ(Routine(Good)->GetAIMode().GetValue(), gEAIMode_Observe);
}

// Starting: none does nothing; a new mode interrupts and takes the delay; the
// same mode (or a locked interrupt) stops goto and combo with no delay. The
// last reason against the player follows an attack on him, except that Kill
// stays while a fight runs or was cancelled.
TEST_F(AIReaction, StartAIReactionNoneSameModeAndTheKillMemory)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    ScriptLog::Take();

    EXPECT_FALSE(StartAIReaction(Guard, Hero, gEAIMode_None, gEReason_Theft, 0, 300, bCString("Fixture_Task")));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(ScriptLog::Take().empty());

    Answer("StartSayBeginTask", 1);
    EXPECT_TRUE(StartAIReaction(Guard, Hero, gEAIMode_Attack, gEReason_Theft, 5, 300, bCString("Fixture_Task")));
    std::vector<std::string> arrCalls = Calls();
    ASSERT_EQ(arrCalls.size(), 3u);
    EXPECT_EQ(arrCalls[0], "Interrupt:Guard:None:1");
    EXPECT_EQ(arrCalls[1].substr(0, 19), "Fixture_Task:Guard:");
    EXPECT_EQ(arrCalls[2], "StartSayBeginTask:Guard:PC_Hero:5");
    EXPECT_EQ(Routine(Guard)->GetAIDelay(), 300);
    EXPECT_EQ(Routine(Guard)->GetAIMode().GetValue(), gEAIMode_Attack);
    EXPECT_EQ(Routine(Guard)->GetLastAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_EQ(Npc(Guard)->GetLastPlayerAR().GetValue(), gEReason_Theft);
    EXPECT_EQ(Npc(Guard)->GetReason().GetValue(), gEReason_Theft);
    EXPECT_EQ(PSNpc(Guard).GetCurrentTarget(), Hero);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"SetCurrentTarget:Guard:PC_Hero"});

    // Already attacking: no interruption, no delay.
    Answer("StartSayBeginTask", 0);
    EXPECT_FALSE(StartAIReaction(Guard, Hero, gEAIMode_Attack, gEReason_Murder, 0, 300, bCString("Fixture_Task")));
    EXPECT_TRUE(CallsOf("Interrupt").empty());
    EXPECT_EQ(Routine(Guard)->GetAIDelay(), 0);
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{"StopAIGoto:Guard:1", "StopCurrentCombo:Guard",
                                                           "SetCurrentTarget:Guard:PC_Hero"}));
    Calls();
    // A locked interrupt does the same in another mode.
    Routine(Guard)->SetLockAIInterrupt(true);
    StartAIReaction(Guard, Hero, gEAIMode_Threaten, gEReason_Murder, 0, 300, bCString("Fixture_Task"));
    EXPECT_TRUE(CallsOf("Interrupt").empty());
    EXPECT_EQ(Routine(Guard)->GetAIDelay(), 0);
    Routine(Guard)->SetLockAIInterrupt(false);
    Calls();

    // Kill stays while the fight runs or was cancelled; otherwise the new
    // reason replaces it. Not toward the player, it stays as it was.
    struct SCase
    {
        gEFight  m_enuFight;
        gEReason m_enuExpected;
    };
    for (SCase const & Case : {SCase{gEFight_Running, gEReason_Kill}, SCase{gEFight_Cancel, gEReason_Kill},
                               SCase{gEFight_Won, gEReason_Theft}, SCase{gEFight_None, gEReason_Theft}})
    {
        Routine(Guard)->SetAIMode(gEAIMode_Routine);
        Npc(Guard)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Kill));
        Npc(Guard)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(Case.m_enuFight));
        StartAIReactionThenResume(Guard, Hero, gEAIMode_Attack, gEReason_Theft, 0, 0);
        EXPECT_EQ(Npc(Guard)->GetLastPlayerAR().GetValue(), Case.m_enuExpected) << Case.m_enuFight;
    }
    EXPECT_EQ(CallsOf("ResumeTask").size(), 4u);
    Entity const Thief = Character("Thief", gEAIMode_Routine);
    Npc(Guard)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Duel));
    StartAIReactionDefault(Guard, Thief, gEAIMode_Attack, gEReason_Theft);
    EXPECT_EQ(Npc(Guard)->GetLastPlayerAR().GetValue(), gEReason_Duel);
}

// Changing the AI mode remembers the last, stamps the end of a dialogue and
// of an attack, starts a dialogue on entering Talk and hands the active
// combat status on when the NPC goes down or dies.
TEST_F(AIReaction, ChangeAIModeStampsAndNotifies)
{
    Entity const  Guard   = Character("Guard", gEAIMode_Routine);
    gCDialog_PS * pDialog = Add<gCDialog_PS>(Guard);
    ScriptLog::Take();
    SetPlayingTime(5000.0);

    ChangeAIMode(Guard, gEAIMode_Talk);
    EXPECT_EQ(Routine(Guard)->GetLastAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_EQ(CallsOf("SendStartDialog").size(), 1u);
    Calls();
    SetPlayingTime(5010.0);
    ChangeAIMode(Guard, gEAIMode_Attack);
    EXPECT_FLOAT_EQ(pDialog->GetEndDialogTimestamp(), 5010.0f);
    EXPECT_FLOAT_EQ(Routine(Guard)->GetEndAttackTimestamp(), 0.0f);
    SetPlayingTime(5020.0);
    ChangeAIMode(Guard, gEAIMode_Down);
    EXPECT_FLOAT_EQ(Routine(Guard)->GetEndAttackTimestamp(), 5020.0f);
    EXPECT_FLOAT_EQ(pDialog->GetEndDialogTimestamp(), 5010.0f);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"DelegateActiveStatus:Guard"});
    ChangeAIMode(Guard, gEAIMode_Dead);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"DelegateActiveStatus:Guard"});
    EXPECT_TRUE(Calls().empty());

    StartAIState(Guard, None, gEAIMode_Routine, bCString("ZS_HangAround"));
    EXPECT_EQ(Routine(Guard)->GetAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_EQ(Npc(Guard)->GetReason().GetValue(), gEReason_None);
    EXPECT_EQ(Routine(Guard)->GetCurrentTask(), bCString("ZS_HangAround"));
}

// The memory of the player: crimes only rise, comments are stamped, fights
// are remembered with their time, and a reset keeps Kill while a fight runs
// or was cancelled.
TEST_F(AIReaction, PlayerMemory)
{
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    SetPlayingTime(2000.0);
    RaisePlayerCrime(Guard, gECrime(3));
    RaisePlayerCrime(Guard, gECrime(2));
    EXPECT_EQ(Npc(Guard)->GetLastPlayerCrime().GetValue(), gECrime(3));
    RaisePlayerCrime(Guard, gECrime(4));
    RaisePlayerCrime(Guard, gECrime_None);
    EXPECT_EQ(Npc(Guard)->GetLastPlayerCrime().GetValue(), gECrime(4));
    SetPlayerComment(Guard, gEComment_None);
    EXPECT_FLOAT_EQ(Npc(Guard)->GetLastCommentTimestamp(), 0.0f);
    SetPlayerComment(Guard, gEComment(2));
    EXPECT_EQ(Npc(Guard)->GetLastPlayerComment().GetValue(), gEComment(2));
    EXPECT_FLOAT_EQ(Npc(Guard)->GetLastCommentTimestamp(), 2000.0f);
    RememberFightAgainstPlayer(Guard, gEFight_Running);
    EXPECT_EQ(Npc(Guard)->GetLastFightAgainstPlayer().GetValue(), gEFight_Running);
    EXPECT_FLOAT_EQ(Npc(Guard)->GetLastFightTimestamp(), 2000.0f);

    Npc(Guard)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Kill));
    SetPlayingTime(2100.0);
    ResetPlayerMemory(Guard);
    EXPECT_EQ(Npc(Guard)->GetLastPlayerAR().GetValue(), gEReason_Kill) << "kept: the fight was running";
    EXPECT_EQ(Npc(Guard)->GetLastFightAgainstPlayer().GetValue(), gEFight_None);
    EXPECT_FLOAT_EQ(Npc(Guard)->GetLastFightTimestamp(), 2100.0f);
    EXPECT_EQ(Npc(Guard)->GetLastPlayerCrime().GetValue(), gECrime_None);
    EXPECT_EQ(Npc(Guard)->GetLastPlayerComment().GetValue(), gEComment_None);
    ResetPlayerMemory(Guard);
    EXPECT_EQ(Npc(Guard)->GetLastPlayerAR().GetValue(), gEReason_None) << "no fight any more";
}

// Finding among all NPCs: the best decision of one NPC toward any other
// starts; with nobody to react to, nothing starts. TryStart asks the one
// pair and its perception test.
TEST_F(AIReaction, FindAmongNPCsAndTryStart)
{
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    Entity const Near  = Character("Near", gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
    Character("Far", gEAIMode_Routine, bCVector(900.0f, 0.0f, 0.0f));
    gSAIReaction & Record = gSAIReaction::GetCurrent();

    EXPECT_FALSE(Record.TryStartAmongNPCs(Guard, bCString("Fixture_Assess")));
    m_mapDecisions["Guard"] = {gEAIMode_Observe, gEReason_Nuisance};
    EXPECT_TRUE(Record.TryStartAmongNPCs(Guard, bCString("Fixture_Assess")));
    EXPECT_EQ(PSNpc(Guard).GetCurrentTarget(), Near);
    EXPECT_EQ(Routine(Guard)->GetAIMode().GetValue(), gEAIMode_Observe);
    EXPECT_EQ(CallsOf("ResumeTask").size(), 1u);

    Routine(Guard)->SetAIMode(gEAIMode_Routine);
    Calls();
    Answer("Fixture_Perceive", 0);
    EXPECT_FALSE(Record.TryStart(Guard, Near, bCString("Fixture_Assess"))) << "not perceived";
    EXPECT_TRUE(CallsOf("ResumeTask").empty());
    Answer("Fixture_Perceive", 1);
    EXPECT_TRUE(Record.TryStart(Guard, Near, bCString("Fixture_Assess")));
    EXPECT_EQ(Routine(Guard)->GetAIMode().GetValue(), gEAIMode_Observe);
}

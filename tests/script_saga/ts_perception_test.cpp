// Perception: the senses, the range rule and the perception tests, the
// decision tests, and the assessments with the reaction each one fills.

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/movement/ts_movementtypes.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class Perception : public CReactionWorld
    {
    protected:
        Perception()
            : CReactionWorld({"IsHumanoid", "IsBrave", "IsInPlayerParty", "IsLivestock", "IsAmbientCreature",
                              "IsCriminal", "IsGreedy", "IsUpset", "CanRoar", "WantToEat", "HasDangerousWeapon",
                              "GetAttitude", "GetAttitudeToRoomOf", "AssessPlayerRoom", "ContinueRoutine"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            gSAIReaction::GetCurrent().Reset();
        }

        static gSAIReaction & Record() { return gSAIReaction::GetCurrent(); }
        // The record as "test mode reason other", with the say argument,
        // force, crime and comment where they are set.
        static std::string Decision()
        {
            gSAIReaction const & R         = Record();
            std::string          strResult = std::string(R.m_Script.GetScriptName().GetText()) + " " +
                                    std::to_string(R.m_enuAIMode) + " " + std::to_string(R.m_enuReason) + " " +
                                    ScriptLog::NameOf(R.m_Other);
            if (R.m_enuFollowerMode != gEAIMode_None)
                strResult += " follower " + std::to_string(R.m_enuFollowerMode);
            if (R.m_u8SayArgument)
                strResult += " say";
            if (R.m_u8Force)
                strResult += " force";
            if (R.m_enuPlayerCrime != gECrime_None)
                strResult += " crime " + std::to_string(R.m_enuPlayerCrime);
            if (R.m_enuPlayerComment != gEComment_None)
                strResult += " comment " + std::to_string(R.m_enuPlayerComment);
            return strResult;
        }
        void Attitude(char const * a_pcSelf, char const * a_pcOther, gEAttitude a_enuAttitude)
        {
            AnswerFor("GetAttitude", a_pcSelf, a_pcOther, a_enuAttitude);
        }
        static void Target(Entity const & a_Self, Entity const & a_Target)
        {
            Npc(a_Self)->SetCurrentTargetEntity(eCEntityProxy(a_Target.GetInstance()));
        }
        static void Attacker(Entity const & a_Self, Entity const & a_Attacker)
        {
            Npc(a_Self)->SetCurrentAttackerEntity(eCEntityProxy(a_Attacker.GetInstance()));
        }
        static void Mode(Entity const & a_Self, gEAIMode a_enuMode) { Routine(a_Self)->SetAIMode(a_enuMode); }
        static void Reason(Entity const & a_Self, gEReason a_enuReason)
        {
            Npc(a_Self)->SetReason(bTPropertyContainer<gEReason>(a_enuReason));
        }
    };
} // namespace

// A humanoid looks ahead unless it attacks; a beast sees all around. A
// sleeper sees nothing; a blocked line of sight hides everything but the
// target at home.
TEST_F(Perception, SightDependsOnViewModeAndLineOfSight)
{
    Entity const Guard  = Fighter("Guard");
    Entity const Wolf   = Fighter("Wolf", gESpecies_Wolf);
    Entity const Behind = Fighter("Behind", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, -300));
    Entity const Ahead  = Fighter("Ahead", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 300));
    AnswerFor("IsHumanoid", "Guard", 1);
    EXPECT_EQ(Call("CanSee", Guard, Behind), 0);
    EXPECT_EQ(Call("CanSee", Guard, Ahead), 1);
    EXPECT_EQ(Call("CanSee360Degrees", Guard), 0);
    EXPECT_EQ(Call("CanSee", Wolf, Behind), 1) << "not humanoid";
    Mode(Guard, gEAIMode_Attack);
    EXPECT_EQ(Call("CanSee", Guard, Behind), 1);
    EXPECT_EQ(Call("CanSee360Degrees", Guard), 1);
    Mode(Guard, gEAIMode_Sleep);
    EXPECT_EQ(Call("CanSee", Guard, Ahead), 0);

    Mode(Guard, gEAIMode_Routine);
    Entity::BlockLOS(Guard, Ahead, true);
    EXPECT_EQ(Call("CanSee", Guard, Ahead), 0);
    // The target at home, on the same level and near, is kept in view.
    Target(Guard, Ahead);
    AnswerFor("GetAttitudeToRoomOf", "Guard", gEAttitude_Friendly);
    EXPECT_EQ(Call("CanSee", Guard, Ahead), 1);
    AnswerFor("GetAttitudeToRoomOf", "Guard", gEAttitude_Neutral);
    EXPECT_EQ(Call("CanSee", Guard, Ahead), 0);
}

// Only a moving character that neither sneaks, climbs nor falls is heard,
// and only in the listener's room (none and none is the same room).
TEST_F(Perception, HearingNeedsMovementInTheSameRoom)
{
    Entity const Guard  = Fighter("Guard");
    Entity const Player = Hero(bCVector(0, 0, -200));
    EXPECT_EQ(Call("CanHear", Guard, Player), 0) << "standing";
    Entity::SetVelocity(Player, bCVector(0, 0, 100));
    EXPECT_EQ(Call("CanHear", Guard, Player), 1);
    Routine(Player)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Sneak));
    EXPECT_EQ(Call("CanHear", Guard, Player), 0) << "sneaking";
    Routine(Player)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Stand));
    Entity const House = Make("House");
    Entity::SetRoom(Player, House);
    EXPECT_EQ(Call("CanHear", Guard, Player), 0) << "another room";
    Entity::SetRoom(Guard, House);
    EXPECT_EQ(Call("CanHear", Guard, Player), 1);
}

// The range rule in its order: the target always; beyond the see range
// nothing; seen within it; beyond the room range not seen is nothing;
// within it the same room counts.
TEST_F(Perception, RangeRuleKeepsItsOrder)
{
    Entity const Guard = Fighter("Guard");
    AnswerFor("IsHumanoid", "", 1);
    struct SCase
    {
        float        fZ;
        bool         bTarget;
        bool         bSameRoom;
        TSI32        iResult;
        char const * pcWhy;
    };
    SCase const arrCases[] = {
        {-5000, true, false, 1, "the target, far behind"},
        {2500, false, true, 0, "beyond the see range"},
        {1500, false, false, 1, "seen"},
        {-1500, false, true, 0, "not seen, beyond the room range"},
        {-800, false, true, 1, "not seen, same room"},
        {-800, false, false, 0, "not seen, another room"},
    };
    Entity const House = Make("House");
    int          iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Other" + std::to_string(iCase++);
        Entity const      Other =
            Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, Case.fZ));
        Target(Guard, Case.bTarget ? Other : None);
        Entity::SetRoom(Other, Case.bSameRoom ? None : House);
        EXPECT_EQ(Call("PerceiveAgressor", Guard, Other), Case.iResult) << Case.pcWhy;
    }
}

// The ranges of the other perception tests.
TEST_F(Perception, PerceptionTestsUseTheirRanges)
{
    Entity const Guard = Fighter("Guard");
    struct SCase
    {
        char const * pcTest;
        float        fZ;
        TSI32        iResult;
    };
    SCase const arrCases[] = {
        {"PerceiveActive", 1000, 1},
        {"PerceiveActive", 1001, 0},
        {"PerceiveActive_See", 1000, 1},
        {"PerceiveActive_SeeNear", 700, 1},
        {"PerceiveActive_SeeNear", 701, 0},
        {"PerceiveNearBody", 700, 1},
        {"PerceiveNearBody", 701, 0},
        {"PerceiveItem", -1000, 1},
        {"PerceiveItem", -1001, 0},
        {"PerceiveIllusionBegin", -999, 1},
        {"PerceiveAgressor_Near", 1001, 0},
        {"PerceiveAgressor_Near", 999, 1},
        {"PerceiveLastFightAgainstPlayer", 1000, 1},
        {"ForcePerception", 9000, 1},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Other" + std::to_string(iCase++);
        Entity const      Other =
            Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, Case.fZ));
        EXPECT_EQ(Call(Case.pcTest, Guard, Other), Case.iResult) << Case.pcTest << " at " << Case.fZ;
    }
    // Frost counts the distance to the player, whoever the other is.
    Hero(bCVector(0, 0, 1200));
    EXPECT_EQ(Call("PerceiveFrost", Guard, Guard), 0);
    Entity const Near = Fighter("Near", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 300));
    EXPECT_EQ(Call("PerceiveFrost", Near, Guard), 1);
}

// A victim is perceived when it or its attacker is in range; a warning when
// the leader's target is near and in the leader's or the target's room.
TEST_F(Perception, VictimsAndWarnings)
{
    Entity const Guard  = Fighter("Guard");
    Entity const Victim = Fighter("Victim", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 2500));
    Entity const Thug   = Fighter("Thug", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 1500));
    EXPECT_EQ(Call("PerceiveVictim", Guard, Victim), 0);
    Attacker(Victim, Thug);
    EXPECT_EQ(Call("PerceiveVictim", Guard, Victim), 1) << "the attacker is seen";

    Entity const Leader = Fighter("Leader", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 3000));
    Entity const Near   = Fighter("NearTarget", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 600));
    Target(Leader, Near);
    Entity const House = Make("House");
    Entity::SetRoom(Leader, House);
    EXPECT_EQ(Call("PerceiveWarning", Guard, Leader), 1) << "the target's room (none) is the guard's";
    Entity::SetRoom(Near, House);
    EXPECT_EQ(Call("PerceiveWarning", Guard, Leader), 0);
    Entity::SetRoom(Guard, House);
    EXPECT_EQ(Call("PerceiveWarning", Guard, Leader), 1);
}

// Stray hits of NPCs pass; the player's hit on a friend passes while the
// friend fights someone else or within 2 seconds of its fight.
TEST_F(Perception, IgnoredHits)
{
    Entity const Player = Hero();
    Entity const Friend = Fighter("Friend");
    Entity const Thug   = Fighter("Thug", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Target(Thug, Player);
    EXPECT_EQ(Call("WantToIgnoreHit", Friend, Thug), 1) << "a stray hit";
    Target(Thug, Friend);
    EXPECT_EQ(Call("WantToIgnoreHit", Friend, Thug), 0);

    Attitude("Friend", "PC_Hero", gEAttitude_Friendly);
    EXPECT_EQ(Call("WantToIgnoreHit", Friend, Player), 0);
    Routine(Friend)->SetEndAttackTimestamp(999.0f); // one second ago
    EXPECT_EQ(Call("WantToIgnoreHit", Friend, Player), 1);
    EXPECT_EQ(Call("AssessDamage", Friend, Player), 0) << "the hit is ignored";
    Routine(Friend)->SetEndAttackTimestamp(997.5f);
    EXPECT_EQ(Call("WantToIgnoreHit", Friend, Player), 0);
    Mode(Friend, gEAIMode_Attack);
    Target(Friend, Thug);
    EXPECT_EQ(Call("WantToIgnoreHit", Friend, Player), 1);
    Attitude("Friend", "PC_Hero", gEAttitude_Neutral);
    EXPECT_EQ(Call("WantToIgnoreHit", Friend, Player), 0);
}

// The decision tests on single characters and items.
TEST_F(Perception, DecisionTestsOnCharactersAndItems)
{
    for (auto const & Row : std::vector<std::pair<gEItemUseType, TSI32>>{{gEItemUseType_1H, 1},
                                                                         {gEItemUseType_2H, 1},
                                                                         {gEItemUseType_BS, 1},
                                                                         {gEItemUseType_Bow, 1},
                                                                         {gEItemUseType_CrossBow, 1},
                                                                         {gEItemUseType_Shield, 1},
                                                                         {gEItemUseType_Staff, 1},
                                                                         {gEItemUseType_Axe, 1},
                                                                         {gEItemUseType_Arrow, 0},
                                                                         {gEItemUseType_Torch, 0},
                                                                         {gEItemUseType_Fist, 0}})
    {
        Entity const Item = Make("Item");
        Add<gCItem_PS>(Item)->SetUseType(bTPropertyContainer<gEItemUseType>(Row.first));
        EXPECT_EQ(Call("IsWeapon", Item), Row.second) << Row.first;
    }
    EXPECT_EQ(Call("IsWannabeNormal", Fighter("Pet", gESpecies_Wolf_Tame)), 1);
    EXPECT_EQ(Call("IsWannabeNormal", Fighter("Beast", gESpecies_Wolf)), 0);

    Entity const Gate = Fighter("Gate");
    EXPECT_EQ(Call("IsGateGuard", Gate), 0) << "no guard point";
    Npc(Gate)->SetGuardPoint(eCEntityProxy(Make("Point")));
    EXPECT_EQ(Call("IsGateGuard", Gate), 1);
    Npc(Gate)->SetGuardStatus(bTPropertyContainer<gEGuardStatus>(gEGuardStatus_Inactive));
    EXPECT_EQ(Call("IsGateGuard", Gate), 0);

    // The fair defeats: the winner's last reason, the loser's when the
    // player won.
    Entity const Player  = Hero();
    Entity const Duelist = Fighter("Duelist");
    for (auto const & Row : std::vector<std::pair<gEReason, TSI32>>{
             {gEReason_Duel, 1}, {gEReason_Arena, 1}, {gEReason_Kill, 1}, {gEReason_Murder, 0}, {gEReason_Damage, 0}})
    {
        Npc(Duelist)->SetLastPlayerAR(bTPropertyContainer<gEReason>(Row.first));
        EXPECT_EQ(Call("HasFairlyDefeated", Duelist, Player), Row.second) << Row.first;
        EXPECT_EQ(Call("HasFairlyDefeated", Player, Duelist), Row.second) << Row.first;
    }
}

// The Inquisition is bothered by humanoids it is not friends with, unless
// they stand in a permitted area or the game permits them.
TEST_F(Perception, RaidersOutsidePermittedPlaces)
{
    Entity const Inq    = Fighter("Inq", gESpecies_Human, gEGuild_Inq);
    Entity const Player = Hero();
    AnswerFor("IsHumanoid", "", 1);
    EXPECT_EQ(Call("IsBotheredByRaider", Inq, Player), 1);
    EXPECT_EQ(Call("WantToEnslave", Inq, Player), 1);
    Entity::SetInAreaWithProperty(Player, bCString("Permitted"), true);
    EXPECT_EQ(Call("IsBotheredByRaider", Inq, Player), 0);
    Entity::SetInAreaWithProperty(Player, bCString("Permitted"), false);
    InfoSystem::SetGameVariable(bCString("PERMITTED"), 0);
    EXPECT_EQ(Call("IsBotheredByRaider", Inq, Player), 0) << "the variable exists";
    InfoSystem::RemoveGameVariable(bCString("PERMITTED"));
    Attitude("Inq", "PC_Hero", gEAttitude_Friendly);
    EXPECT_EQ(Call("IsBotheredByRaider", Inq, Player), 0);
    EXPECT_EQ(Call("IsBotheredByRaider", Fighter("Don", gESpecies_Human, gEGuild_Don), Player), 0);
}

// Damage by the attacker: livestock flees, a fighter turns only on a new
// last attacker (or as a passive fighter), others avoid or attack.
TEST_F(Perception, DamageAnswers)
{
    Entity const Thug  = Fighter("Thug");
    Entity const Enemy = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Target(Thug, Enemy); // a hit aimed elsewhere is ignored, so every victim is the thug's target below
    struct SCase
    {
        gESpecies    enuSpecies;
        gEAIMode     enuMode;
        int          iLivestock, iBrave;
        bool         bLastAttacker;
        bool         bTargetIsThug;
        int          iFightAIMode;
        TSI32        iResult;
        char const * pcDecision;
    };
    SCase const arrCases[] = {
        {gESpecies_Chicken, gEAIMode_Routine, 1, 0, false, false, 0, 1, "ForcePerception 8 17 Thug"},
        {gESpecies_Human, gEAIMode_Routine, 0, 1, false, false, 0, 1, "ForcePerception 10 17 Thug"},
        {gESpecies_Human, gEAIMode_Routine, 0, 0, false, false, 0, 1, "ForcePerception 8 17 Thug"},
        {gESpecies_Human, gEAIMode_Watch, 0, 1, false, false, 0, 1, "ForcePerception 8 17 Thug"},
        {gESpecies_Human, gEAIMode_Watch, 0, 1, true, false, 0, 1, "ForcePerception 10 17 Thug"},
        {gESpecies_Human, gEAIMode_Attack, 0, 1, true, false, 0, 1, "ForcePerception 10 17 Thug force"},
        {gESpecies_Human, gEAIMode_Attack, 0, 1, false, false, 1, 1, "ForcePerception 10 17 Thug force"},
        {gESpecies_Human, gEAIMode_Attack, 0, 1, false, false, 0, 0, nullptr},
        {gESpecies_Human, gEAIMode_Attack, 0, 1, true, true, 0, 0, nullptr},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Victim" + std::to_string(iCase++);
        Entity const      Victim  = Fighter(strName.c_str(), Case.enuSpecies, gEGuild_None, Case.enuMode);
        Target(Thug, Victim);
        AnswerFor("IsLivestock", strName, Case.iLivestock);
        AnswerFor("IsBrave", strName, Case.iBrave);
        if (Case.bLastAttacker)
            Npc(Victim)->SetLastAttackerEntity(eCEntityProxy(Thug.GetInstance()));
        if (Case.bTargetIsThug)
            Target(Victim, Thug);
        PSCombatSystem::SetFakeFightAIMode(Victim, Case.iFightAIMode);
        Record().Reset();
        EXPECT_EQ(Call("AssessDamage", Victim, Thug), Case.iResult) << strName;
        if (Case.pcDecision)
        {
            EXPECT_EQ(Decision(), Case.pcDecision) << strName;
        }
    }
}

// A fighter is joined on the side self likes, and only watched by one who
// is friends with both; beasts do not watch.
TEST_F(Perception, FighterIsJoinedOrWatched)
{
    Entity const Red  = Fighter("Red", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 300));
    Entity const Blue = Fighter("Blue", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 400));
    Target(Red, Blue);
    Target(Blue, Red);
    Reason(Red, gEReason_Attacker);
    AnswerFor("IsHumanoid", "", 1);
    struct SCase
    {
        gEAttitude   enuToRed, enuToBlue;
        int          iBrave;
        char const * pcDecision;
    };
    SCase const arrCases[] = {
        {gEAttitude_Friendly, gEAttitude_Friendly, 1, "PerceiveFighter_Near 7 12 Red"},
        {gEAttitude_Friendly, gEAttitude_Neutral, 1, "PerceiveFighter 10 13 Blue say"},
        {gEAttitude_Angry, gEAttitude_Friendly, 1, "PerceiveFighter 10 13 Red say"},
        {gEAttitude_Friendly, gEAttitude_Neutral, 0, "PerceiveFighter_Near 7 12 Red"},
        {gEAttitude_Neutral, gEAttitude_Neutral, 1, "PerceiveFighter_Near 7 12 Red"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Witness" + std::to_string(iCase++);
        Entity const      Witness = Fighter(strName.c_str());
        Attitude(strName.c_str(), "Red", Case.enuToRed);
        Attitude(strName.c_str(), "Blue", Case.enuToBlue);
        AnswerFor("IsBrave", strName, Case.iBrave);
        Record().Reset();
        EXPECT_EQ(Call("AssessFighter", Witness, Red), 1) << strName;
        EXPECT_EQ(Decision(), Case.pcDecision) << strName;
    }
    // A duel is never joined; the side a beast cannot watch is nothing.
    Reason(Red, gEReason_Duel);
    Entity const Wolf = Fighter("Wolf", gESpecies_Wolf);
    AnswerFor("IsHumanoid", "Wolf", 0);
    AnswerFor("IsBrave", "Wolf", 1);
    Attitude("Wolf", "Blue", gEAttitude_Friendly);
    EXPECT_EQ(Call("AssessFighter", Wolf, Red), 0);
    // Who waits for a fleeing target, and fights with self, is passed over.
    Reason(Red, gEReason_Attacker);
    Routine(Red)->SetTaskPosition(3);
    EXPECT_EQ(Call("AssessFighter", Fighter("Late"), Red), 0);
    Routine(Red)->SetTaskPosition(1);
    EXPECT_EQ(Call("AssessFighter", Blue, Red), 0);
    // Not a fighter: its target is down.
    Mode(Blue, gEAIMode_Down);
    EXPECT_EQ(Call("AssessFighter", Fighter("Late2"), Red), 0);
}

// The player kills a chicken: the crime and reason are MurderLivestock; a
// brave farmer who liked the chicken attacks; a criminal witness keeps no
// comment, an honest one the Livestock comment.
TEST_F(Perception, ChickenMurder)
{
    Entity const Player  = Hero(bCVector(0, 0, 300));
    Entity const Chicken = Fighter("Chicken", gESpecies_Chicken, gEGuild_None, gEAIMode_Dead, bCVector(0, 0, 200));
    Attacker(Chicken, Player);
    AnswerFor("IsLivestock", "Chicken", 1);
    AnswerFor("IsHumanoid", "", 1);
    AnswerFor("IsHumanoid", "Chicken", 0);

    Entity const Farmer = Fighter("Farmer", gESpecies_Human, gEGuild_Cit);
    Attitude("Farmer", "Chicken", gEAttitude_Friendly);
    AnswerFor("IsBrave", "Farmer", 1);
    EXPECT_EQ(Call("AssessMurder", Farmer, Chicken), 1);
    EXPECT_EQ(Decision(), "ForcePerception 10 19 PC_Hero crime 1");
    EXPECT_TRUE(Npc(Chicken)->GetRansacked()) << "a friend's body is marked";
    EXPECT_NEAR(Npc(Farmer)->GetPlayerWeaponTimestamp(), 1000.0f, 0.01f) << "near the player";

    Entity const Thief = Fighter("Thief", gESpecies_Human, gEGuild_Don);
    AnswerFor("IsCriminal", "Thief", 1);
    Attitude("Thief", "Chicken", gEAttitude_Neutral);
    EXPECT_EQ(Call("AssessMurder", Thief, Chicken), 1);
    EXPECT_EQ(Decision(), "ForcePerception 4 19 Chicken");

    Entity const Maid = Fighter("Maid", gESpecies_Human, gEGuild_Cit);
    Attitude("Maid", "Chicken", gEAttitude_Neutral);
    EXPECT_EQ(Call("AssessMurder", Maid, Chicken), 1);
    EXPECT_EQ(Decision(), "ForcePerception 4 19 Chicken comment 3");
}

// A murder of a person: the witness who liked the victim attacks with the
// crime Murder when brave; a murderer whose fight was a Kill is excused.
TEST_F(Perception, MurderWitnesses)
{
    Entity const Player = Hero(bCVector(0, 0, 3000));
    Entity const Victim = Fighter("Victim", gESpecies_Human, gEGuild_Cit, gEAIMode_Dead, bCVector(0, 0, 200));
    Attacker(Victim, Player);
    AnswerFor("IsHumanoid", "", 1);
    Entity const Guard = Fighter("Guard", gESpecies_Human, gEGuild_Grd);
    Attitude("Guard", "Victim", gEAttitude_Friendly);
    AnswerFor("IsBrave", "Guard", 1);
    EXPECT_EQ(Call("AssessMurder", Guard, Victim), 1);
    EXPECT_EQ(Decision(), "ForcePerception 10 28 PC_Hero crime 3");
    EXPECT_EQ(Npc(Guard)->GetPlayerWeaponTimestamp(), 0.0f) << "far from the player";

    Npc(Victim)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Kill));
    EXPECT_EQ(Call("AssessMurder", Guard, Victim), 1);
    EXPECT_EQ(Decision(), "ForcePerception 4 28 Victim") << "excused: observed, no crime";
}

// Damage seen: friends of the victim attack its attacker; others observe
// (a criminal stores no comment); a hurt chicken brings the Livestock
// comment and no begin line.
TEST_F(Perception, OtherDamage)
{
    Entity const Player  = Hero(bCVector(0, 0, 300));
    Entity const Chicken = Fighter("Chicken", gESpecies_Chicken, gEGuild_None, gEAIMode_Avoid, bCVector(0, 0, 200));
    Attacker(Chicken, Player);
    AnswerFor("IsLivestock", "Chicken", 1);
    Entity const Farmer = Fighter("Farmer");
    Attitude("Farmer", "Chicken", gEAttitude_Friendly);
    EXPECT_EQ(Call("AssessOtherDamage", Farmer, Chicken), 1);
    EXPECT_EQ(Decision(), "ForcePerception 10 18 PC_Hero comment 3");
    Entity const Thief = Fighter("Thief");
    AnswerFor("IsCriminal", "Thief", 1);
    EXPECT_EQ(Call("AssessOtherDamage", Thief, Chicken), 1);
    EXPECT_EQ(Decision(), "ForcePerception 4 18 PC_Hero say");
    Entity const Friend = Fighter("Friend");
    AnswerFor("IsInPlayerParty", "Friend", 1);
    EXPECT_EQ(Call("AssessOtherDamage", Friend, Chicken), 0) << "the party does not mind the player's hits";
}

// A defeat: the comment Defeat (DefeatInquisition for an Inquisitor),
// stored on the observer's record; a friend of the loser attacks an unfair
// winner.
TEST_F(Perception, DefeatWitnesses)
{
    Entity const Player = Hero(bCVector(0, 0, 500));
    AnswerFor("IsHumanoid", "", 1);
    for (auto const & Row :
         std::vector<std::pair<gEGuild, char const *>>{{gEGuild_Cit, "ForcePerception 4 23 Loser0 comment 4"},
                                                       {gEGuild_Inq, "ForcePerception 4 23 Loser1 comment 1"}})
    {
        std::string const strLoser = std::string("Loser") + (Row.first == gEGuild_Cit ? "0" : "1");
        Entity const Loser = Fighter(strLoser.c_str(), gESpecies_Human, Row.first, gEAIMode_Down, bCVector(0, 0, 200));
        Attacker(Loser, Player);
        Entity const Onlooker = Fighter(("On" + strLoser).c_str());
        Attitude(("On" + strLoser).c_str(), strLoser.c_str(), gEAttitude_Neutral);
        EXPECT_EQ(Call("AssessDefeat", Onlooker, Loser), 1);
        EXPECT_EQ(Decision(), Row.second);
        EXPECT_NEAR(Npc(Onlooker)->GetPlayerWeaponTimestamp(), 1000.0f, 0.01f);
    }
    Entity const Loser  = Fighter("Loser", gESpecies_Human, gEGuild_Cit, gEAIMode_Down, bCVector(0, 0, 200));
    Entity const Winner = Fighter("Winner", gESpecies_Human, gEGuild_Don, gEAIMode_Attack, bCVector(0, 0, 250));
    Attacker(Loser, Winner);
    Target(Winner, Loser);
    Entity const Brother = Fighter("Brother");
    Attitude("Brother", "Loser", gEAttitude_Friendly);
    Attitude("Brother", "Winner", gEAttitude_Angry);
    EXPECT_EQ(Call("AssessDefeat", Brother, Loser), 1);
    EXPECT_EQ(Decision(), "ForcePerception 10 23 Winner");
    Npc(Winner)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Duel));
    EXPECT_EQ(Call("AssessDefeat", Brother, Loser), 1);
    EXPECT_EQ(Decision(), "ForcePerception 4 23 Loser") << "a fair fight is only observed";
}

// Bodies: humanoid friends inspect, human thieves ransack, hungry beasts
// eat; a ransacked body is left alone.
TEST_F(Perception, BodiesAreInspectedRansackedOrEaten)
{
    Entity const Body = Fighter("Body", gESpecies_Human, gEGuild_Cit, gEAIMode_Dead, bCVector(0, 0, 300));
    AnswerFor("IsHumanoid", "", 1);
    Entity const Friend = Fighter("Friend");
    Attitude("Friend", "Body", gEAttitude_Friendly);
    EXPECT_EQ(Call("AssessDead", Friend, Body), 1);
    EXPECT_EQ(Decision(), "ForcePerception 6 24 Body follower 4");
    Entity const Bandit = Fighter("Bandit", gESpecies_Human, gEGuild_Don);
    Attitude("Bandit", "Body", gEAttitude_Angry);
    EXPECT_EQ(Call("AssessDead", Bandit, Body), 1);
    EXPECT_EQ(Decision(), "ForcePerception 6 11 Body follower 4");
    Entity const Wolf = Fighter("Wolf", gESpecies_Wolf);
    AnswerFor("IsHumanoid", "Wolf", 0);
    AnswerFor("WantToEat", "Wolf", 1);
    EXPECT_EQ(Call("AssessDead", Wolf, Body), 1);
    EXPECT_EQ(Decision(), "ForcePerception 6 10 Body follower 4");
    Npc(Body)->SetRansacked(true);
    EXPECT_EQ(Call("AssessDead", Bandit, Body), 0);
}

// The end of an illusion: in Observe the NPC continues its routine and
// starts nothing; in GotoBody it says so and observes, forced.
TEST_F(Perception, IllusionEnd)
{
    Entity const Woman = Fighter("Woman");
    Reason(Woman, gEReason_Illusion);
    Mode(Woman, gEAIMode_Observe);
    Record().Reset();
    EXPECT_EQ(Call("AssessIllusionEnd", Woman, None), 1);
    EXPECT_EQ(Record().m_enuAIMode, gEAIMode_None) << "no reaction";
    EXPECT_TRUE(Logged("StartSaySVM").empty());

    Mode(Woman, gEAIMode_GotoBody);
    AnswerFor("IsHumanoid", "Woman", 1);
    Entity::PlayRandomNumbers({4});
    EXPECT_EQ(Call("AssessIllusionEnd", Woman, None), 1);
    EXPECT_EQ(Decision(), "ForcePerception 4 0 None force");
    EXPECT_EQ(Logged("StartSaySVM"), std::vector<std::string>{"StartSaySVM:Woman:None:IllusionGone01:0:0"})
        << "3 variants";
    Reason(Woman, gEReason_Damage);
    EXPECT_EQ(Call("AssessIllusionEnd", Woman, None), 0);

    // The illusion itself: women observe, men go to it and others follow
    // as observers.
    Entity const Man = Fighter("Man");
    Npc(Woman)->SetGender(bTPropertyContainer<gEGender>(gEGender_Female));
    Entity const Ghost = Fighter("Ghost", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 300));
    Record().Reset(); // the force of the last decision
    EXPECT_EQ(Call("AssessIllusionBegin", Woman, Ghost), 1);
    EXPECT_EQ(Decision(), "PerceiveIllusionBegin 4 21 Ghost");
    EXPECT_EQ(Call("AssessIllusion", Man, Ghost), 1);
    EXPECT_EQ(Decision(), "PerceiveIllusion 6 21 Ghost follower 4");
}

// The single assessments of the table with their conditions.
TEST_F(Perception, SingleAssessments)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self");
    Entity const Other  = Fighter("Other", gESpecies_Wolf, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 200));
    AnswerFor("IsHumanoid", "Self", 1);
    Target(Other, Self);
    AnswerFor("IsBrave", "Self", 1);
    EXPECT_EQ(Call("AssessAttacker", Self, Other), 1);
    EXPECT_EQ(Decision(), "PerceiveActive 10 13 Other");
    AnswerFor("IsLivestock", "Self", 1);
    EXPECT_EQ(Call("AssessAttacker", Self, Other), 0);
    AnswerFor("IsLivestock", "Self", 0);

    Attitude("Self", "Other", gEAttitude_Hostile);
    EXPECT_EQ(Call("AssessEnemy", Self, Other), 1);
    EXPECT_EQ(Decision(), "PerceiveActive 10 27 Other");
    AnswerFor("CanRoar", "Self", 1);
    EXPECT_EQ(Call("AssessEnemy", Self, Other), 1);
    EXPECT_EQ(Decision(), "PerceiveActive 9 27 Other");

    // A humanoid's nuisance: a non-human that targets it, not fighting.
    Attitude("Self", "Other", gEAttitude_Angry);
    Mode(Other, gEAIMode_Routine);
    EXPECT_EQ(Call("AssessNuisance", Self, Other), 1);
    EXPECT_EQ(Decision(), "PerceiveActive 10 14 Other");
    AnswerFor("IsBrave", "Self", 0);
    EXPECT_EQ(Call("AssessNuisance", Self, Other), 1);
    EXPECT_EQ(Decision(), "PerceiveActive 8 14 Other");
    Npc(Other)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
    EXPECT_EQ(Call("AssessNuisance", Self, Other), 0);

    EXPECT_EQ(Call("AssessThreat", Self, Player), 1);
    EXPECT_EQ(Decision(), "ForcePerception 8 14 PC_Hero");

    Npc(Self)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Running));
    Npc(Self)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_PlayerWeapon));
    EXPECT_EQ(Call("AssessRunningFightAgainstPlayer", Self, Player), 1);
    EXPECT_EQ(Decision(), "PerceiveRunningFightAgainstPlayer 10 7 PC_Hero");
    EXPECT_EQ(Call("AssessRunningFightAgainstPlayer", Self, Other), 0);
    EXPECT_EQ(Call("AssessLastFightAgainstPlayer", Self, Player), 0) << "not upset";
    AnswerFor("IsUpset", "Self", 1);
    EXPECT_EQ(Call("AssessLastFightAgainstPlayer", Self, Player), 1);
    EXPECT_EQ(Decision(), "PerceiveLastFightAgainstPlayer 10 7 PC_Hero");

    Attitude("Self", "Other", gEAttitude_Hostile);
    EXPECT_EQ(Call("AssessNearBody", Self, Other), 1);
    EXPECT_EQ(Decision(), "PerceiveNearBody 9 10 Other");

    // Frost: livestock avoid, the last attacker is attacked.
    Entity const Cow = Fighter("Cow", gESpecies_Cow);
    AnswerFor("IsLivestock", "Cow", 1);
    EXPECT_EQ(Call("AssessFrost", Cow, Player), 1);
    EXPECT_EQ(Decision(), "PerceiveFrost 8 16 PC_Hero");
    Npc(Self)->SetLastAttackerEntity(eCEntityProxy(Player.GetInstance()));
    EXPECT_EQ(Call("AssessFrost", Self, Player), 1);
    EXPECT_EQ(Decision(), "PerceiveFrost 10 16 PC_Hero");

    // The transformed player is followed in the same mode and reason.
    Target(Self, Other);
    Mode(Self, gEAIMode_Attack);
    Reason(Self, gEReason_Enemy);
    EXPECT_EQ(Call("AssessTransform", Self, Other), 1);
    EXPECT_EQ(Decision(), "ForcePerception 10 27 PC_Hero force");
    EXPECT_EQ(Call("AssessTransform", Self, Player), 0);
}

// The combined assessments pick the strongest candidate that is still
// perceived, named ForcePerception.
TEST_F(Perception, ActiveAssessmentPicksTheStrongest)
{
    Entity const Self  = Fighter("Self");
    Entity const Other = Fighter("Other", gESpecies_Wolf, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 200));
    Target(Other, Self);
    AnswerFor("IsHumanoid", "Self", 1);
    AnswerFor("IsBrave", "Self", 1);
    Attitude("Self", "Other", gEAttitude_Hostile);
    EXPECT_EQ(Call("AssessActive", Self, Other), 1);
    EXPECT_EQ(Decision(), "ForcePerception 10 27 Other") << "Enemy (27) before Attacker (13)";
    Mode(Other, gEAIMode_Dead);
    EXPECT_EQ(Call("AssessActive", Self, Other), 0);
}

// A fighter far away joins self's perception through its opponent near
// self: self takes the side of its friend against the one it fights (the
// friend 5000 away, its opponent 300 ahead), found among the NPCs as by
// asking each; with the opponent as far as its fighter no reaction is left.
TEST_F(Perception, ActiveSearchFindsAFarFighterThroughItsNearOpponent)
{
    Entity const Self     = Fighter("Self");
    Entity const Opponent = Fighter("Opponent", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 300));
    Entity const Friend   = Fighter("Friend", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 5000));
    Target(Friend, Opponent);
    Target(Opponent, Self);
    Reason(Friend, gEReason_Enemy);
    AnswerFor("IsHumanoid", "Self", 1);
    AnswerFor("IsBrave", "Self", 1);
    Attitude("Self", "Friend", gEAttitude_Friendly);
    Attitude("Self", "Opponent", gEAttitude_Neutral);
    eCScriptProxyScript const & Active = g_ScriptOf("AssessActive");

    struct SCase
    {
        float        m_fOpponentZ;
        bool         m_bFound;
        char const * m_pcDecision;
    };
    SCase const arrCases[] = {{300.0f, true, "ForcePerception 10 27 Opponent say"},
                              {4700.0f, false, "ForcePerception 0 0 None"}};
    for (SCase const & Case : arrCases)
    {
        MoveTo(Opponent, bCVector(0.0f, 0.0f, Case.m_fOpponentZ));
        Record().Reset();
        EXPECT_EQ(Record().FindAmongNPCs(Self, Active), Case.m_bFound) << Case.m_fOpponentZ;
        if (Case.m_bFound)
            EXPECT_EQ(Decision(), Case.m_pcDecision) << Case.m_fOpponentZ;
    }
}

// The search asks only the far fighters and avoiders that the routine
// components' index names, so every way the mode is written keeps it: the
// friend 5000 away enters Attack by the setter, by the property system (by
// name, or its value read from a stream), by a load of the whole component,
// by a save record, by a copy, or through the writable reference, and is
// found through its opponent near self as by asking every NPC. Written back
// to Routine the same way (the reference aside, which cannot tell), it
// leaves the index.
TEST_F(Perception, ActiveSearchFindsAFarFighterWhateverWroteItsMode)
{
    Entity const Self     = Fighter("Self");
    Entity const Opponent = Fighter("Opponent", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 300));
    Entity const Friend   = Fighter("Friend", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 5000));
    Target(Friend, Opponent);
    Target(Opponent, Self);
    Reason(Friend, gEReason_Enemy);
    AnswerFor("IsHumanoid", "Self", 1);
    AnswerFor("IsBrave", "Self", 1);
    Attitude("Self", "Friend", gEAttitude_Friendly);
    Attitude("Self", "Opponent", gEAttitude_Neutral);
    eCScriptProxyScript const & Active = g_ScriptOf("AssessActive");

    gCScriptRoutine_PS * const       pRoutine = Routine(Friend);
    bCPropertyTypeBase const * const pMode    = pRoutine->GetObjectType()->FindPropertyTemplate(bCString("AIMode"));
    ASSERT_NE(pMode, nullptr);
    // A component apart in the mode to take over.
    auto const WithSource = [](gEAIMode a_enuMode, auto const & a_Use)
    {
        auto * pSource = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
        pSource->SetAIMode(a_enuMode);
        a_Use(*pSource);
        pSource->ReleaseReference();
    };
    using FWrite = void (*)(gCScriptRoutine_PS &, bCPropertyTypeBase const &, gEAIMode, decltype(WithSource) const &);
    struct SWriter
    {
        char const * m_pcName;
        FWrite       m_fnWrite;
        bool         m_bLeaves; // written back to Routine, it leaves the index
    };
    SWriter const arrWriters[] = {
        {"setter",
         [](gCScriptRoutine_PS & a_Routine, bCPropertyTypeBase const &, gEAIMode a_enuMode,
            decltype(WithSource) const &) { a_Routine.SetAIMode(a_enuMode); },
         true},
        {"property by name",
         [](gCScriptRoutine_PS & a_Routine, bCPropertyTypeBase const & a_Mode, gEAIMode a_enuMode,
            decltype(WithSource) const &)
         {
             EXPECT_TRUE(a_Mode.SetValueFromText(
                 &a_Routine, bCString(a_enuMode == gEAIMode_Attack ? "gEAIMode_Attack" : "gEAIMode_Routine")));
         },
         true},
        {"property read",
         [](gCScriptRoutine_PS & a_Routine, bCPropertyTypeBase const & a_Mode, gEAIMode a_enuMode,
            decltype(WithSource) const & a_WithSource)
         {
             a_WithSource(a_enuMode,
                          [&](gCScriptRoutine_PS & a_Source)
                          {
                              bCMemoryStream Stream;
                              EXPECT_TRUE(a_Mode.PropertyWrite(Stream, &a_Source));
                              Stream.SetPosition(0, bEStreamSeekMode_Begin);
                              EXPECT_TRUE(a_Mode.PropertyRead(Stream, &a_Routine));
                          });
         },
         true},
        {"component loaded",
         [](gCScriptRoutine_PS & a_Routine, bCPropertyTypeBase const &, gEAIMode a_enuMode,
            decltype(WithSource) const & a_WithSource)
         {
             a_WithSource(a_enuMode,
                          [&](gCScriptRoutine_PS & a_Source)
                          {
                              bCMemoryStream Stream;
                              a_Source.Write(Stream);
                              Stream.SetPosition(0, bEStreamSeekMode_Begin);
                              a_Routine.Read(Stream);
                              EXPECT_FALSE(Stream.IsFailed());
                          });
         },
         true},
        {"save record",
         [](gCScriptRoutine_PS & a_Routine, bCPropertyTypeBase const &, gEAIMode a_enuMode,
            decltype(WithSource) const & a_WithSource)
         {
             a_WithSource(a_enuMode,
                          [&](gCScriptRoutine_PS & a_Source)
                          {
                              bCMemoryStream Stream;
                              EXPECT_EQ(a_Source.WriteSaveGame(Stream), bEResult_Ok);
                              Stream.SetPosition(0, bEStreamSeekMode_Begin);
                              EXPECT_EQ(a_Routine.ReadSaveGame(Stream), bEResult_Ok);
                          });
         },
         true},
        {"copy",
         [](gCScriptRoutine_PS & a_Routine, bCPropertyTypeBase const &, gEAIMode a_enuMode,
            decltype(WithSource) const & a_WithSource)
         { a_WithSource(a_enuMode, [&](gCScriptRoutine_PS & a_Source) { a_Routine.CopyFrom(a_Source, TSFalse); }); },
         true},
        {"reference",
         [](gCScriptRoutine_PS & a_Routine, bCPropertyTypeBase const &, gEAIMode a_enuMode,
            decltype(WithSource) const &) { a_Routine.AccessAIMode() = a_enuMode; },
         false},
    };
    auto const Indexed = [pRoutine]()
    {
        std::vector<gCScriptRoutine_PS *> const & arrFighters = gCScriptRoutine_PS::GetFighters();
        return std::find(arrFighters.begin(), arrFighters.end(), pRoutine) != arrFighters.end();
    };
    for (SWriter const & Writer : arrWriters)
    {
        pRoutine->SetAIMode(gEAIMode_Routine);
        ASSERT_FALSE(Indexed()) << Writer.m_pcName;
        Writer.m_fnWrite(*pRoutine, *pMode, gEAIMode_Attack, WithSource);
        ASSERT_EQ(PSRoutine::GetAIModeOf(Friend), gEAIMode_Attack) << Writer.m_pcName;
        EXPECT_TRUE(Indexed()) << Writer.m_pcName;
        Record().Reset();
        EXPECT_TRUE(Record().FindAmongNPCs(Self, Active)) << Writer.m_pcName;
        EXPECT_EQ(Decision(), "ForcePerception 10 27 Opponent say") << Writer.m_pcName;

        Writer.m_fnWrite(*pRoutine, *pMode, gEAIMode_Routine, WithSource);
        ASSERT_EQ(PSRoutine::GetAIModeOf(Friend), gEAIMode_Routine) << Writer.m_pcName;
        EXPECT_EQ(Indexed(), !Writer.m_bLeaves) << Writer.m_pcName;
        Record().Reset();
        EXPECT_FALSE(Record().FindAmongNPCs(Self, Active)) << Writer.m_pcName;
    }
}

// A character at work perceives only those within 1000, fighters and
// avoiders aside, and a far fighter only through an opponent within 2000 (or
// one known, or self's target): finding among the NPCs passes the others
// over, with the same decision, the same candidate and the record left as
// asking every NPC leaves it. Random villages of mixed modes, targets, kinds
// and attitudes, each self's search against the walk that asks every NPC: a
// small one, and a wide one of far-apart hamlets whose fighters target
// anyone of any hamlet, with a known entity and the player among them.
TEST_F(Perception, ActiveSearchAmongNPCsMatchesTheFullWalk)
{
    struct SVillage
    {
        int  m_iHamlets;    // side of the square of hamlets, 6000 apart
        int  m_iPerHamlet;  // NPCs in each
        int  m_iHamletSize; // the side of a hamlet's square
        bool m_bKnown;      // a random NPC is the known entity of each search
        bool m_bPlayer;     // the player stands among them
    };
    SVillage const arrVillages[] = {{1, 60, 4000, false, false}, {3, 12, 1500, true, true}};

    std::mt19937     Random(20261228);
    gEAIMode const   arrModes[]     = {gEAIMode_Routine, gEAIMode_Routine, gEAIMode_Routine, gEAIMode_Attack,
                                       gEAIMode_Avoid,   gEAIMode_Down,    gEAIMode_Watch};
    gEAttitude const arrAttitudes[] = {gEAttitude_Friendly, gEAttitude_Neutral, gEAttitude_Angry, gEAttitude_Hostile};
    std::vector<Entity> arrVillage;
    int                 iFound = 0, iBeyondReach = 0, iBeyondFighters = 0, iNone = 0;
    for (SVillage const & Village : arrVillages)
    {
        // Each village stands apart from those before it, which stay.
        float const fOrigin = static_cast<float>(&Village - arrVillages) * 100000.0f;
        arrVillage.clear();
        int const iCount = Village.m_iHamlets * Village.m_iHamlets * Village.m_iPerHamlet;
        for (int i = 0; i < iCount; ++i)
        {
            int const         iHamlet    = i / Village.m_iPerHamlet;
            std::string const strName    = "Villager" + std::to_string(i);
            gESpecies const   enuSpecies = Random() % 3 == 0 ? gESpecies_Wolf : gESpecies_Human;
            gEAIMode const    enuMode    = arrModes[Random() % std::size(arrModes)];
            bCVector const    vecPosition(
                   fOrigin + static_cast<float>(iHamlet % Village.m_iHamlets * 6000 + Random() % Village.m_iHamletSize),
                   0.0f, static_cast<float>(iHamlet / Village.m_iHamlets * 6000 + Random() % Village.m_iHamletSize));
            arrVillage.push_back(Fighter(strName.c_str(), enuSpecies, gEGuild_None, enuMode, vecPosition));
            AnswerFor("IsHumanoid", strName, enuSpecies == gESpecies_Human ? 1 : 0);
            AnswerFor("IsBrave", strName, static_cast<TSI32>(Random() % 2));
        }
        if (Village.m_bPlayer)
            arrVillage.push_back(Hero(bCVector(fOrigin + 6000.0f, 0.0f, 6500.0f)));
        for (Entity const & Npc : arrVillage)
        {
            if (Random() % 2)
                Target(Npc, arrVillage[Random() % arrVillage.size()]);
            for (Entity const & Other : arrVillage)
                if (Random() % 3 == 0)
                    Attitude(ScriptLog::NameOf(Npc).c_str(), ScriptLog::NameOf(Other).c_str(),
                             arrAttitudes[Random() % std::size(arrAttitudes)]);
        }

        eCScriptProxyScript const & Active = g_ScriptOf("AssessActive");
        for (Entity const & Self : arrVillage)
        {
            Entity const Known = Village.m_bKnown ? arrVillage[Random() % arrVillage.size()] : None;
            Record().Reset();
            Record().m_KnownEntity = Known;
            gSAIReaction::CList arrCandidates;
            bool                bFarFighter = false;
            for (Entity const & Npc : Entity::GetNPCs())
                if (Record().CollectIfPossible(arrCandidates, Self, Npc, Active) && Self.GetDistanceTo(Npc) > 2000.0f &&
                    PSRoutine::GetAIModeOf(Npc) == gEAIMode_Attack)
                    bFarFighter = true;
            bool bExpected = false;
            if (!arrCandidates.IsEmpty())
            {
                gSAIReaction::Sort(arrCandidates);
                Record().Reset();
                Record().m_KnownEntity = Known;
                Record().SelectFromList(arrCandidates);
                bExpected = Record().m_enuAIMode != gEAIMode_None;
            }
            std::string const strExpected = Decision();
            TSF32 const       fExpected   = Record().m_fDistance;

            Record().Reset();
            Record().m_KnownEntity = Known;
            EXPECT_EQ(Record().FindAmongNPCs(Self, Active), bExpected) << ScriptLog::NameOf(Self);
            EXPECT_EQ(Decision(), strExpected) << ScriptLog::NameOf(Self);
            EXPECT_EQ(Record().m_fDistance, fExpected) << ScriptLog::NameOf(Self);
            if (bFarFighter)
                ++iBeyondFighters;
            if (!bExpected)
                ++iNone;
            else if (Self.GetDistanceTo(Record().m_Other) > 1000.0f || Record().m_Other == None)
                ++iBeyondReach;
            else
                ++iFound;
        }
    }
    // The villages hold every kind of outcome, reactions beyond the reach
    // of the tests among them, and searches where a fighter more than 2000
    // away gave a candidate.
    EXPECT_GT(iFound, 0);
    EXPECT_GT(iBeyondReach, 0);
    EXPECT_GT(iBeyondFighters, 0);
    EXPECT_GT(iNone, 0);

    // AssessActive asks the perception rule once for the pair: the same
    // answer and record as collecting its seven assessments one by one,
    // each behind the rule (pairs the rule refuses among them: a self down,
    // a self with itself).
    char const * const arrSingles[] = {"AssessAttacker", "AssessLastFightAgainstPlayer",
                                       "AssessEnemy",    "AssessRaider",
                                       "AssessNuisance", "AssessFighter",
                                       "AssessAvoider"};
    int                iApplied = 0, iRefused = 0;
    for (std::size_t i = 0; i < arrVillage.size(); ++i)
        for (std::size_t j : {i, (i + 1) % arrVillage.size(), (i + 7) % arrVillage.size()})
        {
            Entity const & Self  = arrVillage[i];
            Entity const & Other = arrVillage[j];
            Record().Reset();
            gSAIReaction::CList arrCandidates;
            for (char const * pcSingle : arrSingles)
                Record().CollectIfPossible(arrCandidates, Self, Other, g_ScriptOf(pcSingle));
            TSI32 const       iExpected   = Record().SelectFromList(arrCandidates) ? 1 : 0;
            std::string const strExpected = Decision();
            Record().Reset();
            EXPECT_EQ(Call("AssessActive", Self, Other), iExpected) << ScriptLog::NameOf(Self) << " " << j;
            EXPECT_EQ(Decision(), strExpected) << ScriptLog::NameOf(Self) << " " << j;
            ++(CanPerceive(Self, Other) ? iApplied : iRefused);
        }
    EXPECT_GT(iApplied, 0);
    EXPECT_GT(iRefused, 0);
}

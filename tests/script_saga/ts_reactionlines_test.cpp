// The reaction voice lines: which line an NPC says when a reaction begins
// or ends, while it watches a fight and when it refuses to talk. The tables
// give each request to the voice-line limiter whole
// ("speaker:listener:line:priority:interval:variants:slot:flag"); what they
// check is what reaches the listener (the line with its variant number, the
// flag), each request made with a fresh limiter and a draw of 4; the last
// test checks the priorities, intervals and slots through the limiter.

#include <cstdio>
#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // The tests work in pairs of steps: Say runs a script function by name and gives its return
    // value, then Said takes the lines it started out of the shared script log. Expected values
    // are written as limiter requests and turned by Heard into the form of the log, so both sides
    // compare as plain vectors of strings.
    class ReactionLines : public CReactionWorld
    {
    protected:
        // These script functions are replaced by stubs whose answers come from AnswerFor. A stub
        // given an answer for some self still returns 0 for a self with no answer of its own,
        // unless there is one under the empty name.
        ReactionLines()
            : CReactionWorld({"IsHumanoid", "IsBrave", "IsInPlayerParty", "IsLivestock", "IsAmbientCreature", "IsUpset",
                              "GetAttitude", "StartSayComment"})
        {
        }

        void SetUp() override
        {
            CReactionWorld::SetUp();
            // The empty name answers for every self, so each character counts as humanoid until a
            // test gives its name an answer of its own, as the wolves and the cow get. The base
            // SetUp runs first because this builds on the world it prepares.
            AnswerFor("IsHumanoid", "", 1);
        }
        // A script call with a fresh limiter and the variant draw 4.
        static TSI32 Say(char const * a_pcName, Entity const & a_Self, Entity const & a_Other, TSI32 a_iArgument = 0)
        {
            // Without the reset, a line spoken by an earlier call could hold back the next one in
            // the same slot until its interval is over, and table rows would depend on their
            // order.
            ResetVoiceLineMemory();
            // The draw is fixed so that the number on a line with variants can be predicted; Heard
            // works with the same 4.
            Entity::PlayRandomNumbers({4});
            return Call(a_pcName, a_Self, a_Other, a_iArgument);
        }
        // The lines started since the last look: "speaker:listener:line:0:flag".
        static std::vector<std::string> Said()
        {
            // Looking empties the log, including entries of other operations, because Logged takes
            // the whole of it. Several calls to Say before one Said therefore show up together, in
            // the order they were made, and a row that skipped its look would leave its line to
            // the next.
            std::vector<std::string> arrLines;
            for (std::string const & strLine : Logged("StartSaySVM"))
                arrLines.push_back(strLine.substr(std::string("StartSaySVM:").size()));
            return arrLines;
        }
        // What a request lets the listener hear.
        static std::string Heard(std::string const & a_strRequest)
        {
            // Splits the request at its colons into eight fields, numbered from 0: speaker,
            // listener, line, priority, interval, variants, slot and flag.
            std::vector<std::string> arrFields;
            std::size_t              uStart = 0;
            for (std::size_t uColon = a_strRequest.find(':'); uColon != std::string::npos;
                 uColon             = a_strRequest.find(':', uStart))
            {
                arrFields.push_back(a_strRequest.substr(uStart, uColon - uStart));
                uStart = uColon + 1;
            }
            // The last field has no colon after it, so the loop leaves it over and it is added
            // here.
            arrFields.push_back(a_strRequest.substr(uStart));
            // A mistyped table entry yields a text that matches no logged line, so the test fails
            // and prints the request.
            if (arrFields.size() != 8)
                return "bad request " + a_strRequest;
            int const   iVariants = std::stoi(arrFields[5]);
            std::string strLine   = arrFields[2];
            // A line with a single variant keeps its bare name. With more, the draw modulo the
            // count is appended in two digits: "KilledEnemy" with 3 variants gives 4 % 3 = 1 and
            // "KilledEnemy01", "WatchFight" with 5 gives 4 % 5 = 4 and "WatchFight04".
            if (iVariants > 1)
            {
                char acNumber[8];
                std::snprintf(acNumber, sizeof(acNumber), "%02d", 4 % iVariants);
                strLine += acNumber;
            }
            // Fields 3, 4 and 6 (priority, interval, slot) are left out, since the log does not
            // show them. "Npc:Wolf:PartyAttack:6:3:3:27:0" becomes "Npc:Wolf:PartyAttack01:0:0".
            return arrFields[0] + ":" + arrFields[1] + ":" + strLine + ":0:" + arrFields[7];
        }
        // Comparing with a vector of one also proves that no second line was started.
        static std::vector<std::string> One(std::string const & a_strRequest) { return {Heard(a_strRequest)}; }
        static std::vector<std::string> Heards(std::vector<std::string> const & a_arrRequests)
        {
            std::vector<std::string> arrHeard;
            for (std::string const & strRequest : a_arrRequests)
                arrHeard.push_back(Heard(strRequest));
            return arrHeard;
        }
        static std::vector<std::string> Nothing() { return {}; }

        // The opening line depends on the change of mode, so both the present and the previous
        // mode are set. With the default, a mode other than Routine counts as newly entered.
        static void Mode(Entity const & a_Self, gEAIMode a_enuMode, gEAIMode a_enuLast = gEAIMode_Routine)
        {
            Routine(a_Self)->SetAIMode(a_enuMode);
            Routine(a_Self)->SetLastAIMode(a_enuLast);
        }
        static void Reason(Entity const & a_Self, gEReason a_enuReason)
        {
            Npc(a_Self)->SetReason(bTPropertyContainer<gEReason>(a_enuReason));
        }
        static void Target(Entity const & a_Self, Entity const & a_Target)
        {
            Npc(a_Self)->SetCurrentTargetEntity(eCEntityProxy(a_Target.GetInstance()));
        }
        // Sets who is fighting a_Self, so the first argument is the one being attacked. The
        // end-of-attack and observer lines read this from the opponent or victim, not from the
        // speaker.
        static void Attacker(Entity const & a_Self, Entity const & a_Attacker)
        {
            Npc(a_Self)->SetCurrentAttackerEntity(eCEntityProxy(a_Attacker.GetInstance()));
        }
        // Holds a stack of that use type in the hand (left for bows and
        // spells, right otherwise).
        void Hold(Entity const & a_Entity, gEItemUseType a_enuUseType, bool a_bLeft = false)
        {
            // The hand is not worked out from the use type: callers pass true themselves for
            // spells. The entity needs an inventory, which Fighter and Hero give it.
            gCInventory_PS * pInventory = Get<gCInventory_PS>(a_Entity);
            // The stack refers to its template by identifier only; the fixture holds the template
            // until TearDown, so it outlives its use in the test.
            TSI32 const      iStack = pInventory->CreateItems(MakeItem("It_Held", a_enuUseType), 1, gEStackType_Normal);
            pInventory->GetStack(iStack)->SetSlot(a_bLeft ? gESlot_LeftHand : gESlot_RightHand);
        }
    };
} // namespace

// No opening line while the mode stays Attack or Watch; the begin line of
// each mode with its priority and interval 3.
TEST_F(ReactionLines, BeginTaskByMode)
{
    Entity const Player  = Hero();
    Entity const Speaker = Fighter("Npc");
    AnswerFor("IsHumanoid", "", 1);
    // Theft would bring "AttackThief" if the attack were new, as a row below shows, so the 0 here
    // comes from the unchanged mode and not from a reason without a line.
    Mode(Speaker, gEAIMode_Attack, gEAIMode_Attack);
    Reason(Speaker, gEReason_Theft);
    EXPECT_EQ(Say("StartSayBeginTask", Speaker, Player), 0);
    Mode(Speaker, gEAIMode_Watch, gEAIMode_Watch);
    EXPECT_EQ(Say("StartSayBeginTask", Speaker, Player), 0);
    // One look covers both calls above, since nothing has emptied the log between them.
    EXPECT_EQ(Said(), Nothing());

    struct SCase
    {
        gEAIMode     enuMode;
        gEReason     enuReason;
        TSI32        iResult;
        // Null means that the row expects silence.
        char const * pcSaid;
    };
    SCase const arrCases[] = {
        {gEAIMode_GotoBody, gEReason_Inspect, 1, "Npc:PC_Hero:Discover:2:3:1:24:0"},
        {gEAIMode_GotoBody, gEReason_Ransack, 0, nullptr},
        {gEAIMode_Avoid, gEReason_Nuisance, 1, "Npc:PC_Hero:LeaveMeAlone:4:3:1:14:0"},
        {gEAIMode_Avoid, gEReason_Frost, 1, "Npc:PC_Hero:WhatTheHell:4:3:1:16:0"},
        {gEAIMode_Avoid, gEReason_Damage, 1, "Npc:PC_Hero:StopThat:4:3:1:17:0"},
        {gEAIMode_Avoid, gEReason_Theft, 0, nullptr},
        {gEAIMode_Threaten, gEReason_PlayerWeapon, 1, "Npc:PC_Hero:WeaponDown:4:3:1:7:0"},
        {gEAIMode_Threaten, gEReason_Enemy, 0, nullptr},
        {gEAIMode_Attack, gEReason_Theft, 1, "Npc:PC_Hero:AttackThief:6:3:1:20:0"},
        {gEAIMode_Observe, gEReason_Theft, 1, "Npc:PC_Hero:ObserveCrime:1:3:1:20:0"},
        {gEAIMode_Routine, gEReason_Theft, 0, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        // The previous mode falls back to Routine in each row, so a row does not inherit the mode
        // of the one before it.
        Mode(Speaker, Case.enuMode);
        Reason(Speaker, Case.enuReason);
        EXPECT_EQ(Say("StartSayBeginTask", Speaker, Player), Case.iResult) << Case.enuMode << "/" << Case.enuReason;
        // The return value and the log are checked separately: the first is what the script
        // reports, the second what was really started. This look also clears the log for the next
        // row.
        EXPECT_EQ(Said(), Case.pcSaid ? One(Case.pcSaid) : Nothing()) << Case.enuMode << "/" << Case.enuReason;
    }
    // A monster nuisance, a player with a spell, and the say argument that
    // turns the attack line into a stop line.
    Entity const Wolf = Fighter("Wolf", gESpecies_Wolf);
    AnswerFor("IsHumanoid", "Wolf", 0);
    Mode(Speaker, gEAIMode_Avoid);
    Reason(Speaker, gEReason_Nuisance);
    EXPECT_EQ(Say("StartSayBeginTask", Speaker, Wolf), 1);
    EXPECT_EQ(Said(), One("Npc:Wolf:LeaveMeMonster:4:3:1:14:0"));
    Hold(Player, gEItemUseType_MagicFireball, true);
    Mode(Speaker, gEAIMode_Threaten);
    Reason(Speaker, gEReason_PlayerWeapon);
    EXPECT_EQ(Say("StartSayBeginTask", Speaker, Player), 1);
    EXPECT_EQ(Said(), One("Npc:PC_Hero:MagicDown:4:3:1:7:0"));
    Mode(Speaker, gEAIMode_Attack);
    Reason(Speaker, gEReason_Theft);
    EXPECT_EQ(Say("StartSayBeginTask", Speaker, Player, 1), 1);
    EXPECT_EQ(Said(), One("Npc:PC_Hero:StopThief:6:3:1:20:0"));
}

// The attack lines by reason, with and without the stop flag.
TEST_F(ReactionLines, BeginAttackByReason)
{
    Entity const Player  = Hero();
    Entity const Wolf    = Fighter("Wolf", gESpecies_Wolf);
    Entity const Speaker = Fighter("Npc");
    AnswerFor("IsHumanoid", "", 1);
    AnswerFor("IsHumanoid", "Wolf", 0);
    struct SCase
    {
        gEReason     enuReason;
        bool         bStop;
        bool         bMonster;
        char const * pcLine; // with its variants
    };
    // The rows hold line, priority, interval and variants; the loop adds the rest. A monster
    // target outweighs the stop flag: Murder with stop gives "StopMurderer" against the player but
    // "AttackMonster" against the wolf. Defeat is silent without the flag and speaks with it.
    SCase const arrCases[] = {
        {gEReason_PlayerWeapon, false, false, "YouAskedForIt:6:3:1"},
        {gEReason_PlayerRoom, true, false, "StopFighter:6:3:1"},
        {gEReason_GateGuard, false, false, "YouAskedForIt:6:3:1"},
        {gEReason_Attacker, false, false, "AttackEnemy:6:3:1"},
        {gEReason_Enemy, false, true, "AttackMonster:6:3:1"},
        {gEReason_Kill, true, false, "StopEnemy:6:3:3"},
        {gEReason_Frost, false, false, "NowWait:6:3:1"},
        {gEReason_Damage, false, false, "NowWait:6:3:1"},
        {gEReason_Damage, true, false, "StopFighter:6:3:1"},
        {gEReason_MurderLivestock, false, false, "AttackSlaughter:6:3:1"},
        {gEReason_DamageLivestock, true, true, "AttackMonster:6:3:1"},
        {gEReason_Theft, false, false, "AttackThief:6:3:1"},
        {gEReason_Theft, true, false, "StopThief:6:3:1"},
        {gEReason_Defeat, false, false, nullptr},
        {gEReason_Defeat, true, false, "StopFighter:6:3:1"},
        {gEReason_Raider, false, false, "AttackRaider:6:3:1"},
        {gEReason_Murder, false, false, "AttackMurderer:6:3:1"},
        {gEReason_Murder, true, false, "StopMurderer:6:3:1"},
        {gEReason_Murder, true, true, "AttackMonster:6:3:1"},
        {gEReason_Duel, true, false, "AttackDuel:6:3:1"},
        {gEReason_Arena, false, false, "AttackDuel:6:3:1"},
        {gEReason_Eat, false, false, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Reason(Speaker, Case.enuReason);
        Entity const & Target = Case.bMonster ? Wolf : Player;
        EXPECT_EQ(Say("StartSayBeginAttack", Speaker, Target, Case.bStop ? 1 : 0), Case.pcLine ? 1 : 0)
            << Case.enuReason << (Case.bStop ? " stop" : "");
        // The slot of a begin-attack line is the number of its reason, so it is built from the
        // enum: the first Theft row becomes "Npc:PC_Hero:AttackThief:6:3:1:20:0". A std::string
        // must not be made from a null pointer, hence the empty text for silent rows, where the
        // result is not used.
        std::string const strExpected = "Npc:" + ScriptLog::NameOf(Target) + ":" + (Case.pcLine ? Case.pcLine : "") +
                                        ":" + std::to_string(Case.enuReason) + ":0";
        EXPECT_EQ(Said(), Case.pcLine ? One(strExpected) : Nothing()) << Case.enuReason << (Case.bStop ? " stop" : "");
    }
    // A brave NPC hit by a melee fighter dares him; the player's side
    // attacks as a party; an upset NPC says so first.
    AnswerFor("IsBrave", "Npc", 1);
    // Both conditions matter: the same reason gave "NowWait" in the table, where the speaker was
    // not brave and the player's hands were empty.
    Hold(Player, gEItemUseType_1H);
    Reason(Speaker, gEReason_Damage);
    Say("StartSayBeginAttack", Speaker, Player, 0);
    EXPECT_EQ(Said(), One("Npc:PC_Hero:YouDareHitMe:6:3:1:17:0"));
    Reason(Speaker, gEReason_Enemy);
    AnswerFor("IsInPlayerParty", "Npc", 1);
    Say("StartSayBeginAttack", Speaker, Wolf, 0);
    EXPECT_EQ(Said(), One("Npc:Wolf:PartyAttack:6:3:3:27:0"));
    // The answers add up: the speaker is still brave and in the player's party here, and being
    // upset comes before both. That is why this case stands last; set earlier, it would hide the
    // others.
    AnswerFor("IsUpset", "Npc", 1);
    Say("StartSayBeginAttack", Speaker, Player, 0);
    EXPECT_EQ(Said(), One("Npc:PC_Hero:Upset:6:3:1:27:0"));
}

// The end of an attack: a lesson for a defeat by most reasons, the kill
// line for enemies, nothing for a duel, arena or raid; the dead get the
// kill line in the murder slot.
TEST_F(ReactionLines, EndAttackByTheOpponentsState)
{
    Entity const Speaker = Fighter("Npc", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Enemy   = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_Down);
    // The speaker gets the closing line only for an opponent whose current attacker he is. The
    // enemy is already down at this point, so the missing attacker is what keeps him silent.
    EXPECT_EQ(Say("StartSayEndAttack", Speaker, Enemy), 0) << "not its attacker";
    Attacker(Enemy, Speaker);
    struct SCase
    {
        gEAIMode     enuMode;
        gEReason     enuReason;
        char const * pcSaid;
    };
    // The mode is the opponent's, the reason the speaker's. Death outweighs the reason: a duel
    // ends silently when the opponent is down but brings "KilledEnemy" when he is dead. The row
    // cast from 40 gets the same lesson as Damage and Attacker.
    SCase const arrCases[] = {
        {gEAIMode_Down, gEReason_Damage, "YouLearnedALesson:7:3:1:23:0"},
        {gEAIMode_Down, gEReason_Attacker, "YouLearnedALesson:7:3:1:23:0"},
        {gEAIMode_Down, gEReason_Enemy, "KilledEnemy:7:3:3:23:0"},
        {gEAIMode_Down, gEReason_Murder, "KilledEnemy:7:3:3:23:0"},
        {gEAIMode_Down, gEReason_Kill, "KilledEnemy:7:3:3:23:0"},
        {gEAIMode_Down, gEReason_Raider, nullptr},
        {gEAIMode_Down, gEReason_Duel, nullptr},
        {gEAIMode_Down, gEReason_Arena, nullptr},
        {gEAIMode_Down, static_cast<gEReason>(40), "YouLearnedALesson:7:3:1:23:0"},
        {gEAIMode_Dead, gEReason_Duel, "KilledEnemy:7:3:3:28:0"},
        {gEAIMode_Routine, gEReason_Enemy, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Routine(Enemy)->SetAIMode(Case.enuMode);
        Reason(Speaker, Case.enuReason);
        EXPECT_EQ(Say("StartSayEndAttack", Speaker, Enemy), Case.pcSaid ? 1 : 0) << Case.enuReason;
        EXPECT_EQ(Said(), Case.pcSaid ? One(std::string("Npc:Enemy:") + Case.pcSaid) : Nothing()) << Case.enuReason;
    }
    Routine(Speaker)->SetAIMode(gEAIMode_Watch);
    EXPECT_EQ(Say("StartSayEndAttack", Speaker, Enemy), 0);
}

// The observe lines; Zur and Ruzided never comment on sneaking.
TEST_F(ReactionLines, BeginObserveByReason)
{
    Entity const Player  = Hero();
    Entity const Speaker = Fighter("Npc");
    struct SCase
    {
        gEReason     enuReason;
        char const * pcSaid;
    };
    // Murder has no line here; StartSayObserveDefeatOrMurder handles it in the next test. The
    // slaughter row carries an interval of 10 instead of 3, which RequestsKeepTheirLimiterSlots
    // checks against the clock.
    SCase const arrCases[] = {
        {gEReason_PlayerSneaking, "ObserveSneaker:1:3:1:6:0"},
        {gEReason_PlayerWeapon, "ObserveWeapon:1:3:1:7:0"},
        {gEReason_PlayerUseBed, "ObserveBedOther:1:3:1:9:0"},
        {gEReason_Damage, "WhatTheHell:1:3:1:17:0"},
        {gEReason_MurderLivestock, "WhatTheHell:1:10:1:19:0"},
        {gEReason_Theft, "ObserveCrime:1:3:1:20:0"},
        {gEReason_Murder, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Reason(Speaker, Case.enuReason);
        EXPECT_EQ(Say("StartSayBeginObserve", Speaker, Player), Case.pcSaid ? 1 : 0) << Case.enuReason;
        EXPECT_EQ(Said(), Case.pcSaid ? One(std::string("Npc:PC_Hero:") + Case.pcSaid) : Nothing()) << Case.enuReason;
    }
    // The two differ from Speaker by name only, and Speaker comments on the same reason in the
    // first row, so the name decides.
    for (char const * pcName : {"Zur", "Ruzided"})
    {
        Entity const Quiet = Fighter(pcName);
        Reason(Quiet, gEReason_PlayerSneaking);
        EXPECT_EQ(Say("StartSayBeginObserve", Quiet, Player), 0) << pcName;
    }
    EXPECT_EQ(Said(), Nothing());
    // The player at the NPC's own bed, and a spell in his hand.
    Entity const Bed = Make("Bed");
    // A routine entry is added before the sleeping point is set. ASSERT_TRUE ends the test if
    // setting it fails, because the next expectation needs the bed to be the speaker's own.
    Get<gCNavigation_PS>(Speaker)->AccessRoutines().Add(gCNavigation_PS::gSRoutine());
    ASSERT_TRUE(Get<gCNavigation_PS>(Speaker)->SetCurrentSleepingPoint(Bed.GetInstance()));
    // The bed in use is the player's current target. As it is also the speaker's sleeping point,
    // the line changes from "ObserveBedOther" to "ObserveBed".
    Npc(Player)->SetCurrentTargetEntity(eCEntityProxy(Bed.GetInstance()));
    Reason(Speaker, gEReason_PlayerUseBed);
    Say("StartSayBeginObserve", Speaker, Player);
    EXPECT_EQ(Said(), One("Npc:PC_Hero:ObserveBed:1:3:1:9:0"));
    Hold(Player, gEItemUseType_Cast, true);
    Reason(Speaker, gEReason_PlayerWeapon);
    Say("StartSayBeginObserve", Speaker, Player);
    EXPECT_EQ(Said(), One("Npc:PC_Hero:ObserveMagic:1:3:1:7:0"));
}

// What an observer says of a defeat or a murder.
TEST_F(ReactionLines, ObserveDefeatOrMurder)
{
    Entity const Speaker = Fighter("Npc");
    Entity const Thug    = Fighter("Thug");
    Entity const Victim  = Fighter("Victim");
    AnswerFor("IsHumanoid", "", 1);
    // The victim needs an attacker other than the observer for the table; the cases below show
    // what changes with none and with the observer himself.
    Attacker(Victim, Thug);
    struct SCase
    {
        gEReason     enuReason;
        gEAttitude   enuAttitude;
        bool         bFemale;
        int          iBrave;
        char const * pcSaid;
    };
    // The attitude is the speaker's towards the victim. Anger makes him approve, but not for a
    // female victim: Defeat falls back to "ObserveDefeatNeutral" and Murder to "WhatTheHell".
    // Bravery turns a neutral "ObserveDefeat" into "ObserveDefeatNeutral".
    SCase const arrCases[] = {
        {gEReason_Defeat, gEAttitude_Angry, false, 0, "ObserveDefeatGood:1:1.5:1:23:0"},
        {gEReason_Defeat, gEAttitude_Angry, true, 0, "ObserveDefeatNeutral:1:1.5:1:23:0"},
        {gEReason_Defeat, gEAttitude_Neutral, false, 1, "ObserveDefeatNeutral:1:1.5:1:23:0"},
        {gEReason_Defeat, gEAttitude_Neutral, false, 0, "ObserveDefeat:1:1.5:1:23:0"},
        {gEReason_Murder, gEAttitude_Angry, false, 0, "ObserveMurderGood:1:1.5:1:28:0"},
        {gEReason_Murder, gEAttitude_Neutral, false, 0, "ObserveMurder:1:1.5:1:28:0"},
        {gEReason_Murder, gEAttitude_Angry, true, 0, "WhatTheHell:1:1.5:1:28:0"},
        {gEReason_Murder, gEAttitude_Neutral, true, 0, "ObserveMurderFemale:1:1.5:1:28:0"},
        {gEReason_Theft, gEAttitude_Neutral, false, 0, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Reason(Speaker, Case.enuReason);
        // Stored under "Npc>Victim", which the stub looks up before the plain name "Npc".
        // Attitude, bravery and gender stay as set until changed, so each row sets all of them
        // anew.
        AnswerFor("GetAttitude", "Npc", "Victim", Case.enuAttitude);
        AnswerFor("IsBrave", "Npc", Case.iBrave);
        Npc(Victim)->SetGender(bTPropertyContainer<gEGender>(Case.bFemale ? gEGender_Female : gEGender_Male));
        EXPECT_EQ(Say("StartSayObserveDefeatOrMurder", Speaker, Victim), Case.pcSaid ? 1 : 0) << Case.enuReason;
        EXPECT_EQ(Said(), Case.pcSaid ? One(std::string("Npc:Victim:") + Case.pcSaid) : Nothing())
            << Case.enuReason << " " << Case.enuAttitude;
    }
    // A murder nobody did; a mage never calls a defeat neutral; the
    // observer's own victim; livestock, ambient creatures and monsters.
    Reason(Speaker, gEReason_Murder);
    Attacker(Victim, None);
    Npc(Victim)->SetGender(bTPropertyContainer<gEGender>(gEGender_Male));
    Say("StartSayObserveDefeatOrMurder", Speaker, Victim);
    EXPECT_EQ(Said(), One("Npc:Victim:Stupid:1:1.5:1:28:0"));
    Npc(Victim)->SetGender(bTPropertyContainer<gEGender>(gEGender_Female));
    // With no attacker, a male victim brings "Stupid" and a female one silence. She stays female
    // for the next check, where a murder by Thug would have brought "ObserveMurderFemale"; making
    // the speaker her attacker silences it.
    EXPECT_EQ(Say("StartSayObserveDefeatOrMurder", Speaker, Victim), 0);
    Attacker(Victim, Speaker);
    EXPECT_EQ(Say("StartSayObserveDefeatOrMurder", Speaker, Victim), 0);
    Entity const Cow = Fighter("Cow", gESpecies_Cow);
    AnswerFor("IsHumanoid", "Cow", 0);
    AnswerFor("IsLivestock", "Cow", 1);
    Say("StartSayObserveDefeatOrMurder", Speaker, Cow);
    Entity const Bird = Fighter("Bird", gESpecies_None);
    AnswerFor("IsHumanoid", "Bird", 0);
    AnswerFor("IsAmbientCreature", "Bird", 1);
    EXPECT_EQ(Say("StartSayObserveDefeatOrMurder", Speaker, Bird), 0);
    Entity const Wolf = Fighter("Wolf", gESpecies_Wolf);
    AnswerFor("IsHumanoid", "Wolf", 0);
    Say("StartSayObserveDefeatOrMurder", Speaker, Wolf);
    // This look reaches back over the two silent calls on the victim as well as the bird, so it
    // also proves that none of them started a line.
    EXPECT_EQ(Said(), Heards({"Npc:Cow:WhatTheHell:1:10:1:28:0", "Npc:Wolf:ObserveMurderMonster:1:1.5:3:28:0"}));
    Entity const Mage = Fighter("Mage", gESpecies_Human, gEGuild_Mag);
    Reason(Mage, gEReason_Defeat);
    // Bravery is what made Npc say "ObserveDefeatNeutral"; the mage is given it too, so that his
    // guild alone accounts for the plain "ObserveDefeat".
    AnswerFor("IsBrave", "Mage", 1);
    Say("StartSayObserveDefeatOrMurder", Mage, Victim);
    EXPECT_EQ(Said(), One("Mage:Victim:ObserveDefeat:1:1.5:1:23:0"));
}

// Cheering: the watcher's line for its target's fight, 1 for humanoids
// whatever the limiter did; the begin form of the line when a watch begins.
TEST_F(ReactionLines, WatchFightLines)
{
    Entity const Player  = Hero();
    Entity const Watcher = Fighter("Watcher");
    Entity const Red     = Fighter("Red", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Wolf    = Fighter("Wolf", gESpecies_Wolf, gEGuild_None, gEAIMode_Attack);
    AnswerFor("IsHumanoid", "", 1);
    AnswerFor("IsHumanoid", "Wolf", 0);
    Target(Watcher, Red);
    // The line depends on whom the watched fighter is fighting: Red against a monster gets the
    // friend's cheer without any attitude being set.
    Target(Red, Wolf);
    EXPECT_EQ(Say("CheerFight", Watcher, Red), 1);
    EXPECT_EQ(Said(), One("Watcher:Red:WatchFightFriend:3:5:5:0:0"));
    // From here Red fights the player. The watcher still speaks to Red, although the friend he
    // cheers for is Red's opponent.
    Target(Red, Player);
    AnswerFor("GetAttitude", "Watcher", "PC_Hero", gEAttitude_Friendly);
    AnswerFor("GetAttitude", "Watcher", "Red", gEAttitude_Hostile);
    Say("CheerFight", Watcher, Red);
    EXPECT_EQ(Said(), One("Watcher:Red:WatchFightFriend:3:5:5:0:0")) << "cheers for its friend the player";
    // With Red no longer hostile, the friendly attitude to the player does not bring a cheer. A
    // watcher who is not brave asks for the fight to stop, a brave one cheers it on neutrally;
    // both calls are read by one look.
    AnswerFor("GetAttitude", "Watcher", "Red", gEAttitude_Neutral);
    Say("CheerFight", Watcher, Red);
    AnswerFor("IsBrave", "Watcher", 1);
    Say("CheerFight", Watcher, Red);
    EXPECT_EQ(Said(), Heards({"Watcher:Red:StopFight:3:5:5:0:0", "Watcher:Red:WatchFight:3:5:5:0:0"}));
    AnswerFor("IsHumanoid", "Watcher", 0);
    EXPECT_EQ(Say("CheerFight", Watcher, Red), 0);
    // Humanoid again, since the cases below need a watcher who speaks.
    AnswerFor("IsHumanoid", "Watcher", 1);

    // The watch begins: the begin form, or the arena's own line when the
    // fight (the player's, through his attacker) is an arena fight.
    Routine(Watcher)->SetAIMode(gEAIMode_Watch);
    Reason(Watcher, gEReason_Fighter);
    EXPECT_EQ(Say("StartSayBeginTask", Watcher, Red), 1);
    EXPECT_EQ(Said(), One("Watcher:Red:WatchFightBegin:3:3:1:12:0"));
    Target(Watcher, Red);
    Reason(Red, gEReason_Enemy);
    // Red fights the wolf again, which brings the begin form of the friend's cheer. The begin
    // lines have a single variant and so carry no number.
    Target(Red, Wolf);
    Say("StartSayBeginTask", Watcher, Red);
    EXPECT_EQ(Said(), One("Watcher:Red:WatchFightFriendBegin:3:3:1:12:0"));
    Target(Red, Player);
    Reason(Red, gEReason_Arena);
    Say("StartSayBeginTask", Watcher, Player);
    EXPECT_EQ(Said(), One("Watcher:PC_Hero:WatchFightBegin:3:3:1:12:0"));
}

// Refusals to talk: nothing and 0 with an info; otherwise 1, with the
// sleeper's line, a comment, or the refusal by attitude.
TEST_F(ReactionLines, RefuseTalk)
{
    Entity const Player  = Hero();
    Entity const Speaker = Fighter("Npc");
    InfoSystem::SetHasInfo(Speaker, true);
    EXPECT_EQ(Say("StartSayRefuseTalk", Speaker, Player), 0);
    EXPECT_EQ(Said(), Nothing());
    InfoSystem::SetHasInfo(Speaker, false);
    Reason(Speaker, gEReason_PlayerTalk);
    EXPECT_EQ(Say("StartSayRefuseTalk", Speaker, Player), 1);
    AnswerFor("GetAttitude", "Npc", "PC_Hero", gEAttitude_Friendly);
    EXPECT_EQ(Say("StartSayRefuseTalk", Speaker, Player), 1);
    // The stub stands for a comment that was made, so the refusal counts as done with 1 but no
    // voice line reaches the log.
    AnswerFor("StartSayComment", "Npc", 1);
    EXPECT_EQ(Say("StartSayRefuseTalk", Speaker, Player), 1);
    // The comment stub still answers 1, yet the sleeper's line is spoken: sleep is decided before
    // the comment.
    Routine(Speaker)->SetAIMode(gEAIMode_Sleep);
    EXPECT_EQ(Say("StartSayRefuseTalk", Speaker, Player), 1);
    // Four refusals but three lines, the one with the comment being absent. With 3 variants and
    // the draw 4 the first two end in "01".
    EXPECT_EQ(Said(), Heards({"Npc:PC_Hero:Refuse:0:0:3:4:0", "Npc:PC_Hero:RefuseFriendly:0:0:3:4:0",
                              "Npc:PC_Hero:RefuseSleep:0:0:1:4:0"}));
}

// Crime refusals: the crime's line, "RefuseGetLost" when the same NPC
// refuses twice in a row; another refuser in between starts over.
TEST_F(ReactionLines, CrimeRefusalAlternates)
{
    Entity const Player = Hero();
    Entity const Judge  = Fighter("Judge");
    Entity const Clerk  = Fighter("Clerk");
    EXPECT_EQ(Say("StartSayCrimeRefuse", Judge, Player), 0) << "no crime";
    Npc(Judge)->SetLastPlayerCrime(bTPropertyContainer<gECrime>(gECrime_Murder));
    Npc(Clerk)->SetLastPlayerCrime(bTPropertyContainer<gECrime>(gECrime_Theft));
    EXPECT_EQ(Say("StartSayCrimeRefuse", Judge, Clerk), 0) << "not the player";
    // Gives murder, get lost, murder: after "RefuseGetLost" the count starts again. Say resets the
    // limiter before each call, so the memory of the last refuser is kept apart from it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Say("StartSayCrimeRefuse", Judge, Player), 1);
    Say("StartSayCrimeRefuse", Clerk, Player);
    // A fourth refusal in a row would have been "RefuseGetLost"; the clerk in between makes it
    // "RefuseMurder" again.
    Say("StartSayCrimeRefuse", Judge, Player);
    EXPECT_EQ(Said(), Heards({"Judge:PC_Hero:RefuseMurder:0:0:1:0:0", "Judge:PC_Hero:RefuseGetLost:0:0:1:0:0",
                              "Judge:PC_Hero:RefuseMurder:0:0:1:0:0", "Clerk:PC_Hero:RefuseTheft:0:0:1:0:0",
                              "Judge:PC_Hero:RefuseMurder:0:0:1:0:0"}));
    Npc(Clerk)->SetLastPlayerCrime(bTPropertyContainer<gECrime>(gECrime_MurderLivestock));
    Say("StartSayCrimeRefuse", Clerk, Player);
    EXPECT_EQ(Said(), One("Clerk:PC_Hero:RefuseSlaughter:0:0:1:0:0"));
    // Locked results and ghosts refuse without a word.
    Routine(Clerk)->SetLockAIResult(true);
    EXPECT_EQ(Say("StartSayCrimeRefuse", Clerk, Player), 0);
    Entity const Ghost = Fighter("Ghost", gESpecies_Ghost);
    // The ghost gets a crime on record so that the 0 comes from its species and not from a missing
    // crime, which also returns 0.
    Npc(Ghost)->SetLastPlayerCrime(bTPropertyContainer<gECrime>(gECrime_Murder));
    EXPECT_EQ(Say("StartSayCrimeRefuse", Ghost, Player), 0);
}

// The priorities, intervals and slots of the requests, through the limiter:
// the end of a fight (priority 7 in the Defeat slot) lets a begin-attack
// line (6) of that slot through but not itself again; an observer's line
// (priority 1, 3 s) waits out its interval, the slaughter line 10 s; the
// refusals (priority 0, interval 0) always pass.
TEST_F(ReactionLines, RequestsKeepTheirLimiterSlots)
{
    Entity const Player = Hero();
    Entity const Winner = Fighter("Winner", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Loser  = Fighter("Loser", gESpecies_Human, gEGuild_None, gEAIMode_Down);
    Attacker(Loser, Winner);
    Reason(Winner, gEReason_Defeat);
    // The one reset in this test. It uses Call directly instead of Say, because the limiter's
    // memory has to last from one request to the next.
    ResetVoiceLineMemory();
    EXPECT_EQ(Call("StartSayEndAttack", Winner, Loser), 1);
    EXPECT_EQ(Call("StartSayEndAttack", Winner, Loser), 0) << "7 does not pass 7 within 3 s";
    // A lower number is the stronger priority. Both lines use the Defeat slot, so the 6 gets
    // through at once although the 7 was just spoken; after it, another 6 must wait.
    EXPECT_EQ(Call("StartSayBeginAttack", Winner, Loser, 1), 1) << "6 passes 7";
    EXPECT_EQ(Call("StartSayBeginAttack", Winner, Loser, 1), 0) << "6 does not pass 6";
    SetPlayingTime(1003.5);
    EXPECT_EQ(Call("StartSayEndAttack", Winner, Loser), 1) << "the interval is over";

    Entity const Watcher = Fighter("Watcher");
    Reason(Watcher, gEReason_Theft);
    EXPECT_EQ(Call("StartSayBeginObserve", Watcher, Player), 1);
    EXPECT_EQ(Call("StartSayBeginObserve", Watcher, Player), 0);
    // 3.1 s after the observer's line at 1003.5, just past its interval of 3 s.
    SetPlayingTime(1006.6);
    EXPECT_EQ(Call("StartSayBeginObserve", Watcher, Player), 1);
    Reason(Watcher, gEReason_MurderLivestock);
    // Passes at once at the same time of 1006.6, because the slaughter line has a slot of its own
    // (19, not 20 as for theft).
    EXPECT_EQ(Call("StartSayBeginObserve", Watcher, Player), 1);
    // 5.4 s after the slaughter line: more than the usual 3 s but less than its 10. At 1017.0 it
    // is 10.4 s, and the line passes.
    SetPlayingTime(1012.0);
    EXPECT_EQ(Call("StartSayBeginObserve", Watcher, Player), 0) << "10 s for slaughter";
    SetPlayingTime(1017.0);
    EXPECT_EQ(Call("StartSayBeginObserve", Watcher, Player), 1);

    Npc(Watcher)->SetLastPlayerCrime(bTPropertyContainer<gECrime>(gECrime_Theft));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Call("StartSayCrimeRefuse", Watcher, Player), 1) << i;
    // Counts the calls that returned 1 since the start of the test: three by Winner, four observer
    // lines and three refusals. The calls that returned 0 must have started nothing.
    EXPECT_EQ(Said().size(), 10u);
}

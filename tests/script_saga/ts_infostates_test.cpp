// The scripts the info system calls by name: the teachers' gold costs, the
// info conditions, and the party commands with their game-log messages.

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_States/ts_infostates.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_States/ts_partycommands.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/session/ts_session.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "ts_scriptworld.h"

namespace
{
    // Fixture for scripts called by name. The constructor writes the text tables, SetUp builds the
    // world, the HUD and the hero on top of them, and the tests read results from return values,
    // property sets and the game log. The log is never emptied; m_iLogStart marks how far it was
    // read.
    class InfoScripts : public CScriptWorld
    {
    protected:
        // The scripts named here are replaced by logging stubs. A derived fixture hands over its
        // own list instead; both lists hold IsHumanoid, which SetUp gives an answer to.
        InfoScripts() : InfoScripts({"SetCurrentDestinationPoint", "IsHumanoid", "Interrupt"}) {}
        explicit InfoScripts(std::vector<std::string> a_arrStubs) : CScriptWorld(std::move(a_arrStubs))
        {
            // The messages' texts and a table for focus names.
            std::string strTexts = "ID|English_Text\r\n";
            // Each text is its own key plus the placeholder, so a log line shows both which
            // message was chosen and which name was put in: GO_PartyJoin with "the Lester" reads
            // "GO_PartyJoin the Lester!". With an empty name the blank stays, as in "GO_NoParty
            // !".
            for (char const * pcKey : {"GO_PartyJoin", "GO_PartyDismiss", "GO_MobJoin", "GO_MobDismiss", "GO_SlaveJoin",
                                       "GO_PartyWait", "GO_NoParty", "GO_NotEnoughGold", "GO_NotEnoughLP"})
                strTexts += std::string(pcKey) + "|" + pcKey + " $(name)!\r\n";
            // The files are written in the constructor because SetUp sets the text language, and
            // the tables must be there by then.
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[strings]\r\nprefix=game\r\ncsv=#K4:/data/compiled/game.csv\r\n"
                                 "bin=#K4:/data/compiled/game.bin\r\n[focus]\r\nprefix=focus\r\n"
                                 "csv=#K4:/data/compiled/focus.csv\r\nbin=#K4:/data/compiled/focus.bin\r\n");
            m_Game.Files().Write("data/compiled/game.csv", strTexts);
            // The focus table has a header and no rows, so the focus names set by Companion turn
            // up in the messages just as they were given.
            m_Game.Files().Write("data/compiled/focus.csv", "ID|English_Text\r\n");
        }
        void SetUp() override
        {
            CScriptWorld::SetUp();
            // The text admin is shut down before GetInstance is called, so the language is set on
            // an instance that starts after the tables were written, and not on one left from
            // earlier.
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            // The game has no HUD module of its own here: the test gives it one.
            m_pHudModule = new gCHudModule2;
            // A fatal failure here leaves SetUp before the pages and the hero exist. TearDown
            // still runs then, which is why it deals with the module on its own and resets a page
            // pointer that may be empty.
            ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            m_pHudPages = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
            Answer("IsHumanoid", 1);
            m_Hero = Player();
            Add<gCParty_PS>(m_Hero);
            // Taken last, so that lines already in the log when the test begins are not counted as
            // the test's own.
            m_iLogStart = HudLogLines(*gCHudSystem2::GetInstance()).GetCount();
        }
        void TearDown() override
        {
            if (m_pHudModule)
            {
                // The module is a raw pointer from new, so its reference is given back by hand
                // after the shutdown. All this comes before the base class takes the world down.
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                m_pHudPages.reset();
            }
            CScriptWorld::TearDown();
            eCLocAdmin2::Shutdown();
        }
        // An NPC that can join: party, dialogue and a focus name.
        Entity Companion(char const * a_pcName)
        {
            // The entity name and the focus name differ on purpose in one word: stub records show
            // "Lester", game-log lines show "the Lester". A mix-up of the two would show at once
            // in the expected strings.
            Entity const Npc = Character(a_pcName, gEAIMode_Routine);
            Add<gCParty_PS>(Npc);
            Add<gCDialog_PS>(Npc)->SetPartyEnabled(true);
            Add<gCInteraction_PS>(Npc)->SetFocusName(bCUnicodeString((std::string("the ") + a_pcName).c_str()));
            return Npc;
        }
        static gCParty_PS * Party(Entity const & a_Entity)
        {
            // The cast is unchecked and the callers use the result directly, so the entity must
            // own a party set. Those from Companion do, and so does the hero after SetUp.
            return static_cast<gCParty_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Party));
        }
        static gEPartyMemberType TypeOf(Entity const & a_Entity) { return Party(a_Entity)->GetPartyMemberType(); }
        static void              InRange(Entity const & a_Entity, bool a_bIn)
        {
            // The flag is set by hand, with no distance worked out; it is what CanJoinPlayerParty
            // is tested against for near and far companions.
            a_Entity.GetInstance()->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, a_bIn);
        }
        // The game-log lines since the last look: "type:text".
        std::vector<std::string> GameLog()
        {
            std::vector<std::string> arrLines;
            CHudLogLines const       arrLog = HudLogLines(*gCHudSystem2::GetInstance());
            // The type is written as its enum number, so "2:GO_PartyWait the Gorn!" checks the
            // kind of message together with its text.
            for (TSI32 i = m_iLogStart; i < arrLog.GetCount(); ++i)
                arrLines.push_back(std::to_string(static_cast<int>(arrLog[i].m_enuType)) + ":" +
                                   arrLog[i].m_strText.GetAnsiText().GetText());
            m_iLogStart = arrLog.GetCount();
            return arrLines;
        }
        gCHudModule2 *                 m_pHudModule = nullptr;
        std::unique_ptr<CHudTestPages> m_pHudPages;
        Entity                         m_Hero;
        // Index of the first log line that GameLog has not returned yet.
        TSI32                          m_iLogStart = 0;
    };
} // namespace

// Raising an attribute from s by n costs (s+1) + ... + (s+n), mana ten a
// point, nothing for no points; a count from data that would overflow is
// held at the largest value instead of looping.
TEST_F(InfoScripts, TeachingGoldCosts)
{
    // Strength and dexterity start from different values, so a cost worked out from the wrong
    // attribute would not match. Strength 10 raised by 3 costs 11 + 12 + 13 = 36.
    gCSkills_PS * pSkills = Add<gCSkills_PS>(m_Hero);
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 10);
    pSkills->SetSkillBaseValue(gESkill_Stat_DEX, 20);
    struct
    {
        char const * pcScript;
        TSI32        iPoints;
        TSI32        iCost;
    } const arrCases[] = {
        {"GetStrengthGoldCost", 3, 36},
        {"GetStrengthGoldCost", 1, 11},
        {"GetStrengthGoldCost", 0, 0},
        {"GetStrengthGoldCost", -5, 0},
        {"GetDexterityGoldCost", 2, 21 + 22},
        {"GetManaGoldCost", 3, 30},
        {"GetManaGoldCost", 0, 0},
        {"GetManaGoldCost", -1, 0},
        {"GetStrengthGoldCost", INT_MAX, INT_MAX},
        {"GetManaGoldCost", INT_MAX, INT_MAX},
        {"GetDexterityGoldCost", 65536, INT_MAX},
    };
    // The points travel as the script's number argument. The last case shows the limit without an
    // extreme count: from 20, 65536 points would cost 65536 * 20 + 65536 * 65537 / 2 = 2148827136,
    // just over INT_MAX (2147483647).
    for (auto const & Case : arrCases)
        EXPECT_EQ(Call(Case.pcScript, m_Hero, None, Case.iPoints), Case.iCost) << Case.pcScript << " " << Case.iPoints;
}

// Four situations never have an info; healing is offered by a companion
// while the player carries a health potion.
TEST_F(InfoScripts, InfoConditions)
{
    Entity const Npc = Companion("Diego");
    // The calls name the NPC as the one asked and the hero as the other, the same way as
    // HasHealInfo below.
    for (char const * pcScript : {"HasFightNews", "HasCrimeRefuse", "HasLongTimeNoSeeInfo", "HasMasterThiefInfo"})
        EXPECT_EQ(Call(pcScript, Npc, m_Hero), 0) << pcScript;

    // The template has to exist before AssureItems can be asked for the potion.
    MakeItemTemplate("It_Potion_Health");
    Add<gCInventory_PS>(m_Hero);
    // From here on one condition changes at a time: neither, then membership alone, then
    // membership with the potion. Only the last gives 1, so both are needed.
    EXPECT_EQ(Call("HasHealInfo", Npc, m_Hero), 0) << "no companion, no potion";
    EXPECT_EQ(Call("JoinPlayerParty", Npc), 1);
    EXPECT_EQ(Call("HasHealInfo", Npc, m_Hero), 0) << "a companion, no potion";
    PSInventory Inventory(m_Hero);
    // A result below 0 counts as failure. The assert stops the test there, since the checks that
    // follow mean nothing without the potion.
    ASSERT_GE(Inventory.AssureItems(Template(bCString("It_Potion_Health")), 1, gEStackType_Normal), 0);
    EXPECT_EQ(Call("HasHealInfo", Npc, m_Hero), 1);
    EXPECT_EQ(Call("HasHealInfo", m_Hero, m_Hero), 0) << "the player is no companion of his own";
    EXPECT_EQ(Call("DismissPlayerParty", Npc), 1);
    // The potion is still in the hero's inventory, so this 0 can only come from the lost
    // membership.
    EXPECT_EQ(Call("HasHealInfo", Npc, m_Hero), 0) << "dismissed";
}

// Each command: its message (the NPC's focus name put in), the player as
// leader or no party, the waiting flags and the member type.
TEST_F(InfoScripts, PartyCommandsSetMembershipAndTellTheLog)
{
    // One NPC goes through all cases, so their order matters: each command starts from the state
    // the one before left. WaitPlayerParty needs the join in front of it, and each kind of
    // membership is ended before the next begins.
    Entity const Npc = Companion("Lester");
    struct
    {
        // The number in front of the line is the message type: 0 for JoinPlayerParty, 2 for the
        // other commands in the table.
        char const *      pcScript;
        char const *      pcLine;
        gEPartyMemberType enuType;
        bool              bInParty;
        bool              bWaiting;
    } const arrCases[] = {
        {"JoinPlayerParty", "0:GO_PartyJoin the Lester!", gEPartyMemberType_Party, true, false},
        {"WaitPlayerParty", "2:GO_PartyWait the Lester!", gEPartyMemberType_Party, true, true},
        {"DismissPlayerParty", "2:GO_PartyDismiss the Lester!", gEPartyMemberType_None, false, false},
        {"JoinPlayerMob", "2:GO_MobJoin the Lester!", gEPartyMemberType_Mob, true, false},
        {"DismissPlayerMob", "2:GO_MobDismiss the Lester!", gEPartyMemberType_None, false, false},
        {"JoinPlayerSlavery", "2:GO_SlaveJoin the Lester!", gEPartyMemberType_Slave, true, false},
        {"DismissPlayerParty", "2:GO_PartyDismiss the Lester!", gEPartyMemberType_None, false, false},
    };
    for (auto const & Case : arrCases)
    {
        // Set to true before each command, so that the false checked at the end is the work of
        // this command and not left over from an earlier one.
        Party(Npc)->SetAutoRejoin(true);
        EXPECT_EQ(Call(Case.pcScript, Npc), 1) << Case.pcScript;
        // The whole list is compared, so a second message from the same command would fail as
        // well.
        EXPECT_EQ(GameLog(), std::vector<std::string>{Case.pcLine}) << Case.pcScript;
        EXPECT_EQ(TypeOf(Npc), Case.enuType) << Case.pcScript;
        EXPECT_EQ(PSParty(Npc).GetPartyLeader() == m_Hero, Case.bInParty) << Case.pcScript;
        // The party name is empty exactly when the NPC is in no party, for all three kinds of
        // membership.
        EXPECT_EQ(Party(Npc)->GetPartyName().IsEmpty(), !Case.bInParty) << Case.pcScript;
        EXPECT_EQ(Party(Npc)->GetWaiting(), Case.bWaiting) << Case.pcScript;
        EXPECT_FALSE(Party(Npc)->GetAutoRejoin()) << Case.pcScript;
    }

    // A waiting companion asked to join only stops waiting: a slave stays
    // a slave.
    EXPECT_EQ(Call("JoinPlayerSlavery", Npc), 1);
    EXPECT_EQ(Call("WaitPlayerParty", Npc), 1);
    // Drops the lines of the slavery and wait commands, so the last check sees the join's message
    // alone.
    GameLog();
    EXPECT_EQ(Call("JoinPlayerParty", Npc), 1);
    // JoinPlayerParty gave gEPartyMemberType_Party to the free NPC in the table. Here it leaves
    // the type as it is, clears the waiting flag and still logs its usual line.
    EXPECT_EQ(TypeOf(Npc), gEPartyMemberType_Slave);
    EXPECT_FALSE(Party(Npc)->GetWaiting());
    EXPECT_EQ(GameLog(), std::vector<std::string>{"0:GO_PartyJoin the Lester!"});
}

// Summoned creatures, slaves and members may always join; an active
// companion nearby blocks a newcomer, companions waiting or far away are
// let go.
TEST_F(InfoScripts, CanJoinPlayerParty)
{
    Entity const Newcomer = Companion("Gorn");
    Entity const Near     = Companion("Milten");
    Entity const Waiting  = Companion("Diego");
    Entity const Summoned = Companion("Golem");
    // The type is put in directly, without a join, so the 1 that follows comes from the type and
    // not from membership in the hero's party.
    Party(Summoned)->SetPartyMemberType(gEPartyMemberType_Summoned);
    EXPECT_EQ(Call("CanJoinPlayerParty", Summoned), 1);
    EXPECT_EQ(Call("CanJoinPlayerParty", Newcomer), 1) << "nobody in the party";

    // Near joins before Waiting, and the check on Waiting below rests on this: the search meets
    // the active companion first and ends there, before it would let the waiting one go.
    Call("JoinPlayerParty", Near);
    Call("JoinPlayerParty", Waiting);
    Call("WaitPlayerParty", Waiting);
    // Both are put in range, so the waiting flag is the only difference between them that counts.
    InRange(Near, true);
    InRange(Waiting, true);
    GameLog();
    EXPECT_EQ(Call("CanJoinPlayerParty", Newcomer), 0) << "an active companion in range";
    EXPECT_EQ(Call("CanJoinPlayerParty", Near), 1) << "a member may";
    // The same active companion still blocks a plain newcomer. The type is changed for this one
    // question and set back, so that the last question is asked by a plain newcomer again.
    Party(Newcomer)->SetPartyMemberType(gEPartyMemberType_Slave);
    EXPECT_EQ(Call("CanJoinPlayerParty", Newcomer), 1) << "a slave may";
    Party(Newcomer)->SetPartyMemberType(gEPartyMemberType_None);
    EXPECT_EQ(TypeOf(Waiting), gEPartyMemberType_Party) << "the search stopped at the active one";

    // Now each companion has one reason to be let go: Near is out of range but not waiting,
    // Waiting is in range but waits.
    InRange(Near, false);
    // The question is not a mere query: when it answers 1 it has also dismissed the companions
    // that stood in the way, each with its own log line.
    EXPECT_EQ(Call("CanJoinPlayerParty", Newcomer), 1);
    EXPECT_EQ(TypeOf(Near), gEPartyMemberType_None) << "out of range: let go";
    EXPECT_EQ(TypeOf(Waiting), gEPartyMemberType_None) << "waiting: let go";
    EXPECT_FALSE(g_IsInPlayerParty(Waiting));
    InRange(Waiting, false);
    std::vector<std::string> arrLog = GameLog();
    // Sorted because the order in which the two are let go is not part of what is tested.
    std::sort(arrLog.begin(), arrLog.end());
    EXPECT_EQ(arrLog, (std::vector<std::string>{"2:GO_PartyDismiss the Diego!", "2:GO_PartyDismiss the Milten!"}));
}

// Every companion of the hero says so, waits and takes the waiting state;
// the hero himself does not.
TEST_F(InfoScripts, WaitAllPlayerParty)
{
    Entity const First  = Companion("Gorn");
    Entity const Second = Companion("Milten");
    // Two kinds of membership, a party member and a mob member, show that the command goes by
    // belonging to the hero and not by one type.
    Call("JoinPlayerParty", First);
    Call("JoinPlayerMob", Second);
    GameLog();
    // Both logs are emptied here, so only what WaitAllPlayerParty itself does is compared below.
    ScriptLog::Take();
    // No entity is handed in: the companions have to be found from the player.
    EXPECT_EQ(Call("WaitAllPlayerParty", None), 1);
    for (Entity const & Member : {First, Second})
    {
        EXPECT_TRUE(Party(Member)->GetWaiting()) << Member.GetName().GetText();
        EXPECT_EQ(Routine(Member)->GetCurrentTask(), bCString("ZS_WaitForPlayer")) << Member.GetName().GetText();
        EXPECT_EQ(Routine(Member)->GetAIMode(), gEAIMode_Routine);
    }
    // The hero has a party set too, so he could be caught by a loop over all members; these two
    // checks keep him out.
    EXPECT_FALSE(Party(m_Hero)->GetWaiting());
    EXPECT_NE(Routine(m_Hero)->GetCurrentTask(), bCString("ZS_WaitForPlayer"));
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"2:GO_PartyWait the Gorn!", "2:GO_PartyWait the Milten!"}));
    std::vector<std::string> arrSaid;
    // The prefix is 12 characters long. The line is cut right after ":PartyWait", which is 10
    // characters, so whatever follows is left out of the comparison. If the text is missing, the
    // position wraps and a short piece remains, which fails the check.
    for (std::string const & strLine : ScriptLog::Take())
        if (strLine.compare(0, 12, "StartSaySVM:") == 0)
            arrSaid.push_back(strLine.substr(0, strLine.find(":PartyWait") + 10));
    // The third fixed slot of the limiter lets one line through in its
    // interval.
    EXPECT_EQ(arrSaid, (std::vector<std::string>{"StartSaySVM:Gorn:PC_Hero:PartyWait"}));
}

// A guide leads with the walk mode given; only a guide stops guiding;
// bringing an NPC ends with its dismissal and no further joining.
TEST_F(InfoScripts, GuideAndBring)
{
    Entity const Guide = Companion("Scout");
    Entity const Goal(Make("Goal"));
    // Empties the list of stub calls, so the next look shows those of StartGuidePlayer alone.
    Calls();
    EXPECT_EQ(Call("StartGuidePlayer", Guide, Goal, 3), 1);
    // The walk mode 3 is not passed on to the destination script, whose number is 0. It is kept in
    // the guide's navigation instead, where the next check finds it.
    EXPECT_EQ(Calls(), std::vector<std::string>{"SetCurrentDestinationPoint:Scout:Goal:0"});
    EXPECT_EQ(PSNavigation(Guide).GetGuideWalkMode(), 3);
    EXPECT_EQ(TypeOf(Guide), gEPartyMemberType_PlayerGuide);
    EXPECT_EQ(Call("StopGuidePlayer", Guide), 1);
    EXPECT_EQ(TypeOf(Guide), gEPartyMemberType_None);

    // Another kind of member, to show that StopGuidePlayer looks at the type first: it returns 0
    // and leaves the type alone instead of clearing whatever it finds.
    Party(Guide)->SetPartyMemberType(gEPartyMemberType_Mob);
    EXPECT_EQ(Call("StopGuidePlayer", Guide), 0) << "not a guide";
    EXPECT_EQ(TypeOf(Guide), gEPartyMemberType_Mob) << "unchanged";

    Entity const Brought = Companion("Lares");
    EXPECT_EQ(Call("StartBringNPC", Brought), 1);
    // This is the first look at the game log in this test, so it shows that starting to bring and
    // both guide commands above wrote nothing.
    EXPECT_EQ(GameLog(), std::vector<std::string>{});
    // StartBringNPC alone is not relied on for membership. The NPC is joined here, so that
    // StopBringNPC has a member to dismiss.
    Call("JoinPlayerParty", Brought);
    GameLog();
    EXPECT_EQ(Call("StopBringNPC", Brought), 1);
    // Companion switched this on, so the false is the work of StopBringNPC. It is what keeps the
    // NPC from being asked to join again.
    EXPECT_FALSE(
        static_cast<gCDialog_PS *>(Brought.GetInstance()->GetPropertySet(eEPropertySetType_Dialog))->GetPartyEnabled());
    EXPECT_FALSE(g_IsInPlayerParty(Brought));
    EXPECT_EQ(TypeOf(Brought), gEPartyMemberType_None);
    // Its own line, then the dismissal's.
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"0:GO_PartyDismiss the Lares!", "2:GO_PartyDismiss the Lares!"}));
}

namespace
{
    // The dialogue states on the dialogue NPC's unit, with the current
    // command put in by the test and the speech commands answered by stubs
    // that log their records.
    class InfoDialogue : public InfoScripts
    {
    protected:
        InfoDialogue()
            : InfoScripts({"IsHumanoid", "Interrupt", "StartSayBeginTask", "EquipBestWeapons", "SelectWeapon",
                           "_AI_SaySVM", "_AI_Say", "_AI_Think", "_AI_SayPickPocket", "_AI_SaySVMPickPocket",
                           "PlayerSleep", "Fixture_AIScript", "_AI_StandUp", "_AI_HoldInventoryItems"})
        {
        }
        void SetUp() override
        {
            InfoScripts::SetUp();
            // The library's own commands of these names may already hold
            // their records from an earlier registration of this process:
            // the stubs are put in for this test and the functions given
            // back after it.
            for (char const * pcName :
                 {"_AI_SaySVM", "_AI_Say", "_AI_Think", "_AI_SayPickPocket", "_AI_SaySVMPickPocket", "_AI_StandUp",
                  "_AI_HoldInventoryItems", "SelectWeapon", "PlayerSleep"})
            {
                // The proxy is kept, not just its record, because TearDown asks the same proxy for
                // the record to put the old function back.
                m_arrForced.push_back(std::make_unique<gCScriptProxyAIFunction>(bCString(pcName)));
                eSScriptBase * pRecord = m_arrForced.back()->GetScript();
                // A missing name ends the set-up with one more entry in m_arrForced than in
                // m_arrWere. TearDown counts by m_arrWere, so it touches only records that were
                // really changed: if the third name fails, entries 0 and 1 are restored.
                ASSERT_NE(pRecord, nullptr) << pcName;
                // Module and function are saved as a pair before either is overwritten, and are
                // later given back as a pair.
                m_arrWere.emplace_back(pRecord->m_pScriptModule, pRecord->m_pfnFunction);
                pRecord->m_pScriptModule = &m_StubsDLL;
                pRecord->m_pfnFunction =
                    reinterpret_cast<eSScriptBase::eFScriptFunction>(scriptworld::FindAIStub(pcName));
            }
            // Reset here and again in TearDown, so that the draws without a repeat start from the
            // same memory in each test, whatever ran before.
            g_ResetInfoStateMemory();
            m_Npc = Companion("Trader");
            // The voice commands carry their text in SvmName, the plain ones in Line. The caller
            // picks the field, so both kinds log in the same form.
            LogRecord<gSArgsFor__AI_SaySVM>("_AI_SaySVM", [](gSArgsFor__AI_SaySVM const & a_Record)
                                            { return SayFields(a_Record, a_Record.SvmName); });
            LogRecord<gSArgsFor__AI_Say>("_AI_Say", [](gSArgsFor__AI_Say const & a_Record)
                                         { return SayFields(a_Record, a_Record.Line); });
            // The pickpocket records have a wait time, logged as one more field at the end: the
            // 10000 in the expected lines.
            LogRecord<gSArgsFor__AI_SayPickPocket>(
                "_AI_SayPickPocket", [](gSArgsFor__AI_SayPickPocket const & a_Record)
                { return SayFields(a_Record, a_Record.Line) + ":" + std::to_string(a_Record.WaitTime); });
            LogRecord<gSArgsFor__AI_SaySVMPickPocket>(
                "_AI_SaySVMPickPocket", [](gSArgsFor__AI_SaySVMPickPocket const & a_Record)
                { return SayFields(a_Record, a_Record.SvmName) + ":" + std::to_string(a_Record.WaitTime); });
            // A thought has no one it is spoken to, so the target and the say parameter are
            // missing here and SayFields cannot be used.
            LogRecord<gSArgsFor__AI_Think>("_AI_Think",
                                           [](gSArgsFor__AI_Think const & a_Record)
                                           {
                                               return ScriptLog::NameOf(a_Record.Self) + ":" +
                                                      a_Record.Gesture.GetText() + ":" + a_Record.Line.GetText() + ":" +
                                                      Flag(a_Record.ShowTalk) + ":" + Flag(a_Record.OutputType3);
                                           });
            // These two take the common argument record, not one of their own. They do not look at
            // m_iYields and finish in the frame they are called.
            for (char const * pcName : {"PlayerSleep", "Fixture_AIScript"})
                scriptworld::AIAnswers()[pcName] =
                    [strName = std::string(pcName)](bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                                    gCScriptProcessingUnit *)
                {
                    // Null arguments and a record of another type both give a null pointer here
                    // and are logged as "no record", so a wrong hand-over shows up as a failed
                    // comparison and not as a crash.
                    auto * pArgs = dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments);
                    scriptworld::CallLog().push_back(
                        strName + ":" +
                        (pArgs ? ScriptLog::NameOf(Entity(pArgs->SelfProxy.GetEntity())) + ":" +
                                     ScriptLog::NameOf(Entity(pArgs->OtherProxy.GetEntity())) + ":" +
                                     std::to_string(pArgs->Param)
                               : std::string("no record")));
                    return TSTrue;
                };
        }
        void TearDown() override
        {
            // The command is set through a static call and would outlast the fixture, so it is
            // taken back before the next test.
            InfoSystem::ClearTestCommand();
            g_ResetInfoStateMemory();
            // Both lists have the same index for the same name. The functions are given back while
            // the proxies still exist; only then is m_arrForced cleared.
            for (std::size_t i = 0; i < m_arrWere.size(); ++i)
            {
                eSScriptBase * pRecord   = m_arrForced[i]->GetScript();
                pRecord->m_pScriptModule = m_arrWere[i].first;
                pRecord->m_pfnFunction   = m_arrWere[i].second;
            }
            m_arrForced.clear();
            InfoScripts::TearDown();
        }
        static std::string                       Flag(bool a_bFlag) { return a_bFlag ? "1" : "0"; }
        template <typename R> static std::string SayFields(R const & a_Record, bCString const & a_strLine)
        {
            // The order is self, target, say parameter, gesture, line, then the two flags:
            // "Trader:PC_Hero:0:Threaten:INFO_1:1:1" is the trader speaking INFO_1 to the hero
            // with the gesture Threaten.
            return ScriptLog::NameOf(a_Record.Self) + ":" + ScriptLog::NameOf(a_Record.Target) + ":" +
                   std::to_string(a_Record.SayParam) + ":" + a_Record.Gesture.GetText() + ":" + a_strLine.GetText() +
                   ":" + Flag(a_Record.ShowTalk) + ":" + Flag(a_Record.OutputType3);
        }
        // The stub of the command logs "name:fields" of its record and
        // finishes, or stays once to be resumed when the test asks.
        template <typename R> void LogRecord(char const * a_pcName, std::function<std::string(R const &)> a_fnFields)
        {
            // The answer holds a pointer to this fixture for the sake of m_iYields, so it must not
            // be run once the fixture is gone. Name and formatter are held by value.
            scriptworld::AIAnswers()[a_pcName] =
                [this, strName = std::string(a_pcName), a_fnFields](bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                                                    gCScriptProcessingUnit *)
            {
                R const * pRecord = g_GetAIArgs<R>(a_Stack);
                scriptworld::CallLog().push_back(strName + ":" + (pRecord ? a_fnFields(*pRecord) : "no record"));
                // Returning TSFalse leaves the command on the stack, and it is called again on
                // resuming. It logs each time, so one yield makes the same line appear twice. The
                // count is shared by all commands set up with LogRecord.
                if (m_iYields > 0)
                {
                    --m_iYields;
                    return TSFalse;
                }
                return TSTrue;
            };
        }
        void Command(InfoTestCommand a_Command)
        {
            // The speaker of the dialogue is filled in here for every command, which is why the
            // tests never set NPC themselves.
            a_Command.NPC = m_Npc;
            InfoSystem::SetTestCommand(a_Command);
        }
        // Runs the state on the NPC's unit for one frame: a command left on
        // top resumes first, then the state; whether the state finished.
        TSBool Frame()
        {
            gCScriptProcessingUnit & Unit   = Routine(m_Npc)->GetSPU();
            gCScriptAdmin *          pAdmin = gCScriptAdmin::GetInstance();
            // The state lies at the bottom of the stack and a command it called lies above it. A
            // command that is not finished ends the frame without running the state; a finished
            // one must have left the stack, or this loop would not end.
            while (Unit.GetStack().GetCount() > 1 && Unit.GetStack().Top().m_AIFunction.IsScriptValid())
                if (!pAdmin->RunScriptFunction(Unit.GetStack().Top().m_AIFunction.GetScript(), Unit.GetStack(), &Unit))
                    return TSFalse;
            return pAdmin->RunScriptState(Unit.GetStack().Top().m_AIState.GetScript(), Unit.GetStack(), &Unit);
        }
        TSBool Start(char const * a_pcState)
        {
            // The self entity has to be in the unit before the state's first frame. The result
            // tells whether the state was already finished in that frame.
            gCScriptProcessingUnit & Unit = Routine(m_Npc)->GetSPU();
            Unit.SetSelfEntity(m_Npc.GetInstance());
            Unit.AISetState(bCString(a_pcState));
            return Frame();
        }
        // Stub calls, stand-in lines and game-log lines since the last look.
        std::vector<std::string> Happened()
        {
            // The lines are grouped by source and not by time: stub calls first, then the script
            // log, then the game log marked "Log:". A "Log:" line at the end of an expected list
            // therefore says nothing about when it was written.
            std::vector<std::string> arrLines = Calls();
            for (std::string const & strLine : ScriptLog::Take())
                arrLines.push_back(strLine);
            for (std::string const & strLine : GameLog())
                arrLines.push_back("Log:" + strLine);
            return arrLines;
        }
        // A man standing with free hands who looks at someone with
        // navigation: he can make every gesture.
        void FullGestures(Entity const & a_Speaker, Entity const & a_Target)
        {
            // All four settings belong together. SayGestures takes away the target's navigation or
            // the male gender and gets no gesture or an ambient one.
            Routine(a_Speaker)->SetAniState(gEAniState_Stand);
            Npc(a_Speaker)->SetSpecies(gESpecies_Human);
            Npc(a_Speaker)->SetGender(gEGender_Male);
            Npc(a_Speaker)->SetCurrentTargetEntity(eCEntityProxy(a_Target.GetInstance()));
        }

        Entity                                                         m_Npc;
        // How many of the coming stub calls stay unfinished. At 0 they all finish at once.
        int                                                            m_iYields = 0;
        std::vector<std::unique_ptr<gCScriptProxyAIFunction>>          m_arrForced;
        std::vector<std::pair<void *, eSScriptBase::eFScriptFunction>> m_arrWere;
    };
} // namespace

// The idle states finish at once and do nothing.
TEST_F(InfoDialogue, IdleStates)
{
    // A command is set although it holds nothing but the NPC, so the idle states are seen to leave
    // even a current command alone.
    Command({});
    Happened();
    for (char const * pcState : {"IS_2_Idle_Closed", "IS_2_Running_SelectInfo"})
    {
        EXPECT_TRUE(Start(pcState)) << pcState;
        EXPECT_EQ(Happened(), std::vector<std::string>{}) << pcState;
    }
}

// The refusals: the player asks, the NPC answers why not (each line may
// take frames), the log tells, and the info ends; the join refusal names
// the companion and ends the dialogue.
TEST_F(InfoDialogue, RefusalStates)
{
    // The variable has the same name as the fixture's method and hides it from this point on, so
    // the method has to be called with its class name.
    Entity const Companion = InfoScripts::Companion("Milten");
    Call("JoinPlayerParty", Companion);
    Command({});
    Happened();
    // One yield, used up by the player's line. The NPC's answer and everything after it then run
    // without a break.
    m_iYields = 1;
    EXPECT_FALSE(Start("IS_2_Running_NoParty")) << "the player's line takes its time";
    EXPECT_EQ(Happened(), std::vector<std::string>{"_AI_SaySVM:PC_Hero:Trader:1:Ambient:Join:1:1"});
    // The first string appears again because the resumed stub logs its record a second time; the
    // player does not speak twice.
    EXPECT_TRUE(Frame());
    // The line resumes and ends, then the rest follows in the same frame.
    EXPECT_EQ(Happened(), (std::vector<std::string>{"_AI_SaySVM:PC_Hero:Trader:1:Ambient:Join:1:1",
                                                    "_AI_SaySVM:Trader:PC_Hero:1:Ambient:RefuseParty:1:1",
                                                    "OnCommandCompleted:None:1", "EndInfoSystem:None:0",
                                                    "Log:1:GO_NoParty the Milten!"}));

    // The name in the message is that of the hero's companion and not of the NPC spoken to, so
    // without a companion it becomes empty.
    Call("DismissPlayerParty", Companion);
    Happened();
    EXPECT_TRUE(Start("IS_2_Running_NoParty"));
    EXPECT_EQ(Happened().back(), "Log:1:GO_NoParty !") << "no companion: no name";

    struct
    {
        char const *             pcState;
        // Who speaks differs: the player asks to join or turns down the pickpocketing, the NPC
        // complains about gold and learning points. Of these four only the party area refusal also
        // ends the info system.
        std::vector<std::string> arrHappened;
    } const arrCases[] = {
        {"IS_2_Running_NotAllowedPartyArea",
         {"_AI_SaySVM:PC_Hero:Trader:1:Ambient:Join:1:1", "_AI_SaySVM:Trader:PC_Hero:1:Ambient:WrongDirection:1:1",
          "OnCommandCompleted:None:1", "EndInfoSystem:None:0"}},
        {"IS_2_Running_NoPickPocket",
         {"_AI_SaySVM:PC_Hero:Trader:1:Ambient:NoPickPocket:1:1", "OnCommandCompleted:None:1"}},
        {"IS_2_Running_NotEnoughGold",
         {"_AI_SaySVM:Trader:PC_Hero:1:Ambient:NotEnoughGold:1:1", "OnCommandCompleted:None:1",
          "Log:1:GO_NotEnoughGold !"}},
        {"IS_2_Running_NotEnoughLP",
         {"_AI_SaySVM:Trader:PC_Hero:1:Ambient:NotEnoughLP:1:1", "OnCommandCompleted:None:1",
          "Log:1:GO_NotEnoughLP !"}},
    };
    // The yield is spent by now, so each state has to finish in its first frame.
    for (auto const & Case : arrCases)
    {
        EXPECT_TRUE(Start(Case.pcState)) << Case.pcState;
        EXPECT_EQ(Happened(), Case.arrHappened) << Case.pcState;
    }
}

// The gesture to a line: none toward a target without navigation; the
// code's own for a man who can make it; ambient ones drawn without a
// repeat, of five or of three.
TEST_F(InfoDialogue, SayGestures)
{
    Entity const Speaker = InfoScripts::Companion("Speaker");
    Entity const Listener(Make("Listener"));
    // Without navigation on the target even a code that names a gesture gives an empty string, so
    // this check comes before the codes are looked at.
    Npc(Speaker)->SetCurrentTargetEntity(eCEntityProxy(Listener.GetInstance()));
    EXPECT_EQ(GetSayGesture(Speaker, 3), bCString()) << "the target has no navigation";
    FullGestures(Speaker, m_Hero);
    EXPECT_EQ(GetSayGesture(Speaker, 3), bCString("Threaten"));
    EXPECT_EQ(GetSayGesture(Speaker, 1), bCString("Me"));
    EXPECT_EQ(GetSayGesture(Speaker, 12), bCString("YouAndMe"));
    // 13 lies past the last code tried and -1 below the first. Both fall back to Ambient00 instead
    // of failing.
    EXPECT_EQ(GetSayGesture(Speaker, 13), bCString("Ambient00"));
    EXPECT_EQ(GetSayGesture(Speaker, -1), bCString("Ambient00"));
    // Code 0 asks for an ambient gesture. The first 4 gives Ambient04; the second repeats it, so 4
    // + 1 = 5 wraps to 0; the 2 is no repeat and is taken as it is.
    Entity::PlayRandomNumbers({4, 4, 2});
    EXPECT_EQ(GetSayGesture(Speaker, 0), bCString("Ambient04"));
    EXPECT_EQ(GetSayGesture(Speaker, 0), bCString("Ambient00")) << "a repeat moves on and wraps at five";
    EXPECT_EQ(GetSayGesture(Speaker, 0), bCString("Ambient02"));
    Npc(Speaker)->SetGender(gEGender_Female);
    // The last gesture is remembered across both sets. The first 2 repeats Ambient02 from above,
    // so 2 + 1 = 3 wraps to 0 in a set of three; the second 2 follows Ambient00 and stands. The
    // codes 3 and 5 no longer choose the gesture.
    Entity::PlayRandomNumbers({2, 2});
    EXPECT_EQ(GetSayGesture(Speaker, 3), bCString("Ambient00")) << "not a man: ambient of three, the 2 was last";
    EXPECT_EQ(GetSayGesture(Speaker, 5), bCString("Ambient02"));
}

// One command after the other: what each kind hands on, then the command
// is reported carried out. Comment infos speak their lines directly,
// without an AI command or gesture, their subtitles on the talk display.
TEST_F(InfoDialogue, ProcessInfoByCommandKind)
{
    FullGestures(m_Npc, m_Hero);
    // The full hit points that the healing further down has to reach.
    Add<gCSkills_PS>(m_Hero)->SetSkillBaseValue(gESkill_Stat_HP, 50);
    Answer("IsHumanoid", 1);
    // Builds a command from the fields the cases differ in; the rest keep their defaults. Inside
    // this test it hides the fixture's own Make.
    auto Make = [](int a_iType, bool a_bComment, Entity a_First, Entity a_Second, char const * a_pcText,
                   char const * a_pcName, int a_iGesture, int a_iNumber)
    {
        InfoTestCommand Command;
        Command.Type    = a_iType;
        Command.Comment = a_bComment;
        Command.Entity1 = a_First;
        Command.Entity2 = a_Second;
        Command.TextID  = bCString(a_pcText);
        Command.Name    = bCString(a_pcName);
        Command.Gesture = a_iGesture;
        Command.Number  = a_iNumber;
        return Command;
    };
    // Ends with 0, while the refusal states report the end of their command with 1.
    std::string const strDone = "OnCommandCompleted:None:0";
    struct
    {
        InfoTestCommand          Command;
        // The cases share the memory of earlier draws, so their order counts. Type 28 turns {1, 2}
        // into PartyConfirm01 and Ambient02; type 29 gets the same numbers, both are repeats now,
        // and it moves on to PartyConfirm02 and Ambient03. Type 30 draws only the line, as its
        // gesture is always Ambient.
        std::vector<int>         arrRandom;
        // The whole trace is compared, except for type 17, where this holds the first line only.
        std::vector<std::string> arrHappened;
    } const arrCases[] = {
        {Make(27, false, m_Npc, m_Hero, "INFO_1", "", 3, 0),
         {},
         {"_AI_Say:Trader:PC_Hero:0:Threaten:INFO_1:1:1", strDone}},
        {Make(27, true, m_Npc, m_Hero, "INFO_1", "", 3, 0),
         {},
         {"StartSay:Trader:PC_Hero:INFO_1:1:1", "StartTalk:Trader:INFO_1", strDone}},
        {Make(54, false, m_Npc, None, "INFO_2", "", 4, 0), {}, {"_AI_Think:Trader:Yes:INFO_2:1:1", strDone}},
        {Make(54, true, m_Npc, None, "INFO_2", "", 4, 0),
         {},
         {"StartSay:Trader:None:INFO_2:1:1", "StartTalk:Trader:INFO_2", strDone}},
        {Make(32, false, m_Npc, m_Hero, "", "Hello", 5, 0), {}, {"_AI_SaySVM:Trader:PC_Hero:0:No:Hello:1:1", strDone}},
        {Make(28, false, m_Npc, m_Hero, "", "", 0, 0),
         {1, 2},
         {"IsHumanoid:Trader:None:0", "_AI_SaySVM:Trader:PC_Hero:0:Ambient02:PartyConfirm01:1:1", strDone}},
        {Make(29, false, m_Npc, m_Hero, "", "", 0, 0),
         {1, 2},
         {"IsHumanoid:Trader:None:0", "_AI_SaySVM:Trader:PC_Hero:0:Ambient03:PartyConfirm02:1:1", strDone}},
        {Make(30, false, m_Npc, m_Hero, "", "", 0, 0),
         {3},
         {"_AI_SaySVM:Trader:PC_Hero:0:Ambient:KeepItUp_03:1:1", strDone}},
        {Make(30, false, m_Hero, m_Npc, "", "", 0, 0), {3}, {strDone}},
        {Make(31, false, m_Npc, None, "", "SND_Laugh", 0, 0),
         {},
         {"PlayAni:Trader:Ani_Say_Ambient_L0_R0_D0_F0_P0_S30_B0:None:0:1:0:0", "Output:Trader:SND_Laugh:3", strDone}},
        {Make(17, false, None, None, "", "", 0, 1500), {}, {"Wait:Trader:1500"}},
        {Make(22, false, m_Npc, m_Hero, "INFO_3", "Steal", 2, 0),
         {},
         {"_AI_SayPickPocket:Trader:PC_Hero:0:You:INFO_3:1:1:10000", strDone}},
        {Make(22, false, m_Npc, m_Hero, "", "Steal", 2, 0),
         {},
         {"_AI_SaySVMPickPocket:Trader:PC_Hero:0:You:Steal:1:1:10000", strDone}},
        {Make(48, false, m_Hero, None, "", "", 0, 7), {}, {"PlayerSleep:PC_Hero:None:7", strDone}},
        {Make(64, false, m_Npc, m_Hero, "", " \tFixture_AIScript  ", 0, 5),
         {},
         {"Fixture_AIScript:Trader:PC_Hero:5", strDone}},
        {Make(61, false, m_Npc, m_Hero, "", "", 0, 0), {}, {strDone}},
        {Make(2, false, m_Npc, m_Hero, "", "", 0, 0), {}, {strDone}},
    };
    // Drops what giving the hero his skills has left in the logs.
    Happened();
    for (auto const & Case : arrCases)
    {
        Command(Case.Command);
        Entity::PlayRandomNumbers(Case.arrRandom);
        TSBool bDone = Start("IS_2_Running_ProcessInfo");
        // A state that did not finish in its first frame gets one more. The stubs do not yield
        // here.
        if (!bDone)
            bDone = Frame();
        EXPECT_TRUE(bDone) << Case.Command.Type;
        std::vector<std::string> arrHappened = Happened();
        // For the wait only the first and the last line are fixed; what may come between them is
        // left open.
        if (Case.Command.Type == 17)
            EXPECT_EQ(arrHappened.front(), Case.arrHappened.front()) << "the wait";
        else
            EXPECT_EQ(arrHappened, Case.arrHappened) << Case.Command.Type;
        if (Case.Command.Type == 17)
        {
            EXPECT_EQ(arrHappened.back(), strDone);
        }
    }

    // A comment's voice line goes through the limiter directly.
    Command(Make(32, true, m_Npc, m_Hero, "", "Hello", 5, 0));
    EXPECT_TRUE(Start("IS_2_Running_ProcessInfo"));
    // Type 32 with the comment flag: StartSaySVM takes the place of the _AI_SaySVM record seen in
    // the table.
    std::vector<std::string> arrHappened = Happened();
    // An assert and not an expect, because the entries are read by index next.
    ASSERT_EQ(arrHappened.size(), 3u);
    EXPECT_EQ(arrHappened[0], "IsHumanoid:Trader:None:0");
    // The first 33 characters run up to the colon after "Hello"; what follows is not compared.
    EXPECT_EQ(arrHappened[1].compare(0, 33, "StartSaySVM:Trader:PC_Hero:Hello:"), 0) << arrHappened[1];

    // Only a humanoid confirms.
    Answer("IsHumanoid", 0);
    Command(Make(28, false, m_Npc, m_Hero, "", "", 0, 0));
    // Same command type as in the table, but with the answer 0 no line is drawn or spoken, and the
    // command is still reported as done.
    EXPECT_TRUE(Start("IS_2_Running_ProcessInfo"));
    EXPECT_EQ(Happened(), (std::vector<std::string>{"IsHumanoid:Trader:None:0", strDone}));

    // Healing: the healed to full hit points, the healer's gesture.
    gCSkills_PS * pSkills = static_cast<gCSkills_PS *>(m_Hero.GetInstance()->GetPropertySet(eEPropertySetType_Skills));
    // Sets the current hit points to 10 while the full value stays 50, so there is something to
    // heal.
    pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 10);
    Happened(); // the hero's skill hook reports the change to the achievements
    Command(Make(16, false, m_Npc, m_Hero, "", "", 0, 0));
    EXPECT_TRUE(Start("IS_2_Running_ProcessInfo"));
    EXPECT_EQ(PSSkills(m_Hero).GetHitPoints(), 50);
    // The change from 10 to 50 is the hero's, the animation is played by the trader: the healed
    // and the healer are not mixed up.
    EXPECT_EQ(Happened(),
              (std::vector<std::string>{"OnHandleSkillBaseChange:None:0:10:50",
                                        "PlayAni:Trader:Ani_Heal_Hit_L0_R0_D0_F0_P0_S30_B0:None:0:1:0:0", strDone}));

    // An attack by the command's reason.
    struct
    {
        char const * pcReason;
        // "Other" stands for a text that is neither Kill nor Enemy and shows what is used then: a
        // duel.
        gEReason     enuReason;
    } const arrReasons[] = {{"Kill", gEReason_Kill}, {"Enemy", gEReason_Enemy}, {"Other", gEReason_Duel}};
    for (auto const & Reason : arrReasons)
    {
        // The attack before has left the NPC in attack mode. Without this step the check on the
        // mode would pass for the later reasons even if nothing happened.
        Routine(m_Npc)->SetAIMode(gEAIMode_Routine);
        Command(Make(1, false, m_Npc, m_Hero, "", Reason.pcReason, 0, 0));
        EXPECT_TRUE(Start("IS_2_Running_ProcessInfo"));
        EXPECT_EQ(Routine(m_Npc)->GetAIMode(), gEAIMode_Attack) << Reason.pcReason;
        EXPECT_EQ(Npc(m_Npc)->GetReason(), Reason.enuReason) << Reason.pcReason;
        EXPECT_EQ(Happened().back(), strDone);
    }

    // Without a current command the state has nothing to do.
    InfoSystem::ClearTestCommand();
    EXPECT_TRUE(Start("IS_2_Running_ProcessInfo"));
    // Not even a completion is reported, since there is no command that could be completed.
    EXPECT_EQ(Happened(), std::vector<std::string>{});
}

// A trade: the camera looks at the trader once, the player is hidden, and
// the state keeps running while the trade page is open, the session still
// dealing with the trader; then the camera stops, the player shows again
// and the trade is over (the session deals with no one).
TEST_F(InfoDialogue, ProcessInfoTradeWaitsForThePage)
{
    // Both have to be in place before the state first runs: the session knows the trader and the
    // trade page is open. Otherwise the state would have no open trade to wait for.
    gCSession::GetInstance()->SetTrader(static_cast<eCDynamicEntity *>(m_Npc.GetInstance()));
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    ASSERT_TRUE(pHud->Open(gEHudPage_Trade));
    InfoTestCommand Trade;
    Trade.Type = 10;
    Command(Trade);
    Happened();
    EXPECT_FALSE(Start("IS_2_Running_ProcessInfo"));
    EXPECT_EQ(Happened(), (std::vector<std::string>{"StartFixCam:PC_Hero:0:0:0:1:60", "EnableRendering:PC_Hero:0"}));
    // Each frame runs the state again, so the start of the camera has to be remembered from one
    // frame to the next. Two frames in a row with an empty trace show that it is.
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame());
    EXPECT_EQ(Happened(), std::vector<std::string>{}) << "the camera is started once";
    EXPECT_TRUE(World::GetTrader() == m_Npc) << "the trade still runs";
    // Closing the page is the only thing that changes between the last unfinished frame and the
    // one that ends the state.
    pHud->Close(gEHudPage_Trade);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(Happened(), (std::vector<std::string>{"StopFixCam:PC_Hero", "EnableRendering:PC_Hero:1",
                                                    "OnCommandCompleted:None:0"}));
    EXPECT_EQ(gCSession::GetInstance()->GetTrader(), nullptr);
}

// The AI functions of info commands: the teacher's praise without a
// repeat; drawing a weapon (a sword given when none is there for close
// combat); putting it away.
TEST_F(InfoDialogue, PraiseAndWeapons)
{
    gCScriptProcessingUnit & Unit = Routine(m_Npc)->GetSPU();
    // The functions are called directly on the unit, without a state, so speaker and hearer have
    // to be set by hand.
    Unit.SetSelfEntity(m_Npc.GetInstance());
    Unit.SetOtherEntity(m_Hero.GetInstance());
    Happened();
    // The first 2 gives YouLearnedWell02. The second would repeat it, so it moves on, wraps at
    // three and gives YouLearnedWell00.
    Entity::PlayRandomNumbers({2, 2});
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("SayYouLearnedWell")), nullptr));
    EXPECT_EQ(Happened(), (std::vector<std::string>{"_AI_SaySVM:Trader:PC_Hero:0:Ambient00:YouLearnedWell02:1:1",
                                                    "_AI_SaySVM:Trader:PC_Hero:0:Ambient00:YouLearnedWell00:1:1"}));

    // DrawWeapon can only hand out a sword whose template exists. The inventory added next is
    // empty, which forces that path.
    MakeItemTemplate("It_1H_Sword");
    Add<gCInventory_PS>(m_Npc);
    EXPECT_TRUE(Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("DrawWeapon")), nullptr));
    std::vector<std::string> arrWeapons;
    // Only lines about weapons and about the trader's look and alignment targets are kept, so
    // other traces of the function do not matter.
    for (std::string const & strLine : Happened())
        if (strLine.find("Weapon") != std::string::npos || strLine.find("Target:Trader") != std::string::npos)
            arrWeapons.push_back(strLine);
    // Equipped again once the sword is there.
    EXPECT_EQ(arrWeapons, (std::vector<std::string>{"EquipBestWeapons:Trader:None:0", "EquipBestWeapons:Trader:None:0",
                                                    "SelectWeapon", "SetLookAtTarget:Trader:None",
                                                    "SetAlignmentTarget:Trader:PC_Hero"}));
    EXPECT_EQ(Routine(m_Npc)->GetAmbientAction(), gEAmbientAction_Listen);
    PSInventory const Inventory(m_Npc);
    // An index of 0 or more means a stack was found, so the sword really lies in the inventory and
    // was not just selected.
    EXPECT_GE(Inventory.FindStackIndex(Template(bCString("It_1H_Sword")), -1, true), 0) << "a sword given";

    EXPECT_TRUE(Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("UndrawWeapon")), nullptr));
    // The stub logs its bare name because no answer with fields was set up for it. The full
    // comparison shows that putting the weapon away leaves no other trace.
    EXPECT_EQ(Happened(), std::vector<std::string>{"_AI_HoldInventoryItems"});
}

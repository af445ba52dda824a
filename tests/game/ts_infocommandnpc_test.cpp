// The pickpocket, combat, attribute, character and end-script commands of
// a dialogue info, each run inside a talk with one character.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandaddinfosystemendscript.h"
#include "game/infos/ts_infocommandaddnpcinfo.h"
#include "game/infos/ts_infocommandcombat.h"
#include "game/infos/ts_infocommandnpc.h"
#include "game/infos/ts_infocommandpickpocket.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamecamera.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    // Reaches the info system's rebuild of the lists by owner.
    struct CNpcCommandSystemAccess : gCInfoSystem
    {
        // The member pointer is named through the derived struct, which is what C++ asks for to
        // reach a protected member of a base. Its type still belongs to gCInfoSystem, so it can be
        // applied to the real system, which is no CNpcCommandSystemAccess.
        static void BuildByOwners(gCInfoSystem & a_System)
        {
            (a_System.*(&CNpcCommandSystemAccess::BuildMapInfosByOwners))();
        }
    };

    // Records each pose it is given.
    class CNpcCommandRigidBody : public eCRigidBodyBase_PS
    {
    public:
        // Stores the matrix and passes nothing on to the base class, so the number of entries is
        // the number of poses set. The MoveTo test relies on that to tell "placed once" from "not
        // placed".
        void                  SetPose(bCMatrix const & a_matPose) override { m_arrPoses.push_back(a_matPose); }
        std::vector<bCMatrix> m_arrPoses;
    };

    // A new game in the start world with the character "Trader" (dialogue
    // component) whose info "Info_Talk" runs: its first command, a Say,
    // waits, so that the commands under test run inside a running info.
    class InfoNpcCommands : public ::testing::Test
    {
    protected:
        // Builds the talk from the outside in: game, info system, world, session, the two
        // partners, HUD, then the info and its start. Later steps use the pointers of earlier
        // ones, so each is asserted first; an ASSERT that fails leaves the remaining members null,
        // which TearDown allows for.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pModule = gCInfoModule::GetInstance();
            ASSERT_NE(m_pModule, nullptr);
            m_pSystem = m_pModule->GetSystem();
            ASSERT_NE(m_pSystem, nullptr);
            // The sample world has to be written before StartWorld, on the next line, opens it.
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
            m_pPlayer = m_pSession->GetPlayer();
            ASSERT_NE(m_pPlayer, nullptr);
            m_pTrader = Character("Trader");
            // The trader gets its dialogue component before StartTalk makes it a partner of the
            // talk.
            m_pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
            ASSERT_TRUE(m_pTrader->AddPropertySet(m_pDialog));
            // Gives up the reference from CreateObject once the entity has taken the component;
            // m_pDialog stays as a borrowed pointer.
            m_pDialog->ReleaseReference();
            eCDynamicEntity * pWorldEntity = gCWorld::GetCurrentWorld()->GetWorldEntity();
            ASSERT_NE(pWorldEntity, nullptr);
            // The dialogue's states are read from the script routine of the world entity, not from
            // that of a partner; WorldState looks at this one.
            m_pWorldRoutine =
                static_cast<gCScriptRoutine_PS *>(pWorldEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
            ASSERT_NE(m_pWorldRoutine, nullptr);
            m_pHudModule = new gCHudModule2;
            ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            m_pHudPages = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
            m_pSkills   = static_cast<gCSkills_PS *>(m_pPlayer->GetPropertySet(eEPropertySetType_Skills));
            ASSERT_NE(m_pSkills, nullptr);
            m_pInfo = TraderInfo("Info_Talk");
            // Index 0 shows that the info was empty, so the Say is its first command. It must be
            // there before StartTalk, since it is the command that keeps the info running.
            ASSERT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_Say), 0);
            ASSERT_TRUE(StartTalk());
            // Borrowed from the info system and valid while this talk lasts. Tests that end the
            // talk or shut the module down must not go on using it.
            m_pRunning = m_pSystem->GetCurrentInfo();
            ASSERT_NE(m_pRunning, nullptr);
        }
        void TearDown() override
        {
            // The scripts point at the fixture's own m_iLibrary, so the pointers are taken back
            // before the fixture and its proxies go away.
            for (auto const & pProxy : m_arrBound)
                pProxy->GetScript()->m_pScriptModule = nullptr;
            // SetUp may have stopped at an ASSERT before this module or the session was made,
            // hence the null checks.
            if (m_pHudModule)
            {
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                // The pages are dropped last, so they are still alive while the system they were
                // built for shuts down.
                m_pHudPages.reset();
            }
            if (m_pSession)
                m_pSession->Stop();
        }

        // Creates a named entity in the current world; commands find it by this name, as with
        // "Wolf" or "Mover". The check is an EXPECT because ASSERT needs a function that returns
        // void.
        eCDynamicEntity * Character(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            EXPECT_NE(pEntity, nullptr);
            pEntity->SetName(bCString(a_pcName));
            return pEntity;
        }
        // Makes an info whose owner text equals the name of m_pTrader, which ties it to that
        // character. The pointer returned is borrowed: after the release the system's list is what
        // keeps the info alive.
        gCInfo * TraderInfo(char const * a_pcName)
        {
            auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
            pInfo->SetName(bCString(a_pcName));
            pInfo->SetFileTitleA(bCString(a_pcName));
            pInfo->SetOwner(bCString("Trader"));
            pInfo->SetType(gEInfoType_Info);
            pInfo->SetConditionType(gEInfoCondType_General);
            m_pSystem->GetAllInfos().Add(pInfo);
            // Must follow the Add above, which leaves the list holding the info.
            pInfo->ReleaseReference();
            return pInfo;
        }
        // TraderInfo adds straight to the list of all infos, so the lists by owner are rebuilt
        // before the start; otherwise a new info would be missing from the trader's list. The
        // trader is passed first and the player second.
        bool StartTalk()
        {
            CNpcCommandSystemAccess::BuildByOwners(*m_pSystem);
            return m_pSystem->StartInfoSystem(*m_pTrader, *m_pPlayer);
        }
        // Gives the name of the script state on top of the world routine's stack, or an empty text
        // when the stack is empty, so that Top is not called on an empty stack.
        std::string WorldState() const
        {
            auto const & Stack = m_pWorldRoutine->GetSPU().GetStack();
            return Stack.GetCount() > 0 ? Stack.Top().m_AIState.GetScriptName().GetText() : "";
        }
        // Creates a command from its class name, outside any info. That also works for KillNPC and
        // AddNPCInfo, which InsertComSeqItem refuses with -1. The caller holds the reference and
        // has to release it.
        template <typename T> T * NewCommand()
        {
            return static_cast<T *>(
                bCPropertyObjectTypeBase::QueryNewObject(T::GetThisType().GetClassName().GetText()));
        }
        // Adds a quest aimed at a_pcTarget and then sets its status. The type can be changed from
        // Kill, which gives the tests a quest with a matching target that must still be left
        // alone. The returned pointer is borrowed from the quest manager.
        gCQuest * KillQuest(char const * a_pcName, char const * a_pcTarget, gEQuestStatus a_enuStatus,
                            gEQuestType a_enuType = gEQuestType_Kill)
        {
            auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
            pQuest->SetFileTitleA(bCString(a_pcName));
            pQuest->SetType(a_enuType);
            pQuest->SetDestinationEntity(bCString(a_pcTarget));
            EXPECT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
            pQuest->SetStatus(a_enuStatus);
            pQuest->ReleaseReference();
            return pQuest;
        }
        // Makes the script count as loaded, so that proxies of the name call
        // it.
        void BindScript(char const * a_pcName)
        {
            // The proxy is kept in m_arrBound so that TearDown can find the script again and
            // unbind it.
            m_arrBound.push_back(std::make_unique<eCScriptProxyScript>(bCString(a_pcName)));
            // The address of a plain int is enough here: it makes the module pointer non-null, and
            // the calls end up in m_Scripts.
            m_arrBound.back()->GetScript()->m_pScriptModule = &m_iLibrary;
        }

        // Declared first and therefore destroyed last, after the recorders and the bound proxies
        // below it.
        CGameSandbox                                      m_Game;
        // Records script calls with their name, self, other and parameter; tests read them through
        // Calls or m_arrCalls.
        gCRecordingScriptAdmin                            m_Scripts;
        // Records the pairs of dialogue roles handed to the camera.
        CTestCameraAdmin                                  m_Camera;
        gCInfoModule *                                    m_pModule       = nullptr;
        gCInfoSystem *                                    m_pSystem       = nullptr;
        gCSession *                                       m_pSession      = nullptr;
        eCDynamicEntity *                                 m_pPlayer       = nullptr;
        eCDynamicEntity *                                 m_pTrader       = nullptr;
        gCDialog_PS *                                     m_pDialog       = nullptr;
        gCScriptRoutine_PS *                              m_pWorldRoutine = nullptr;
        // Created with new in SetUp and released in TearDown, unlike the borrowed pointers around
        // it.
        gCHudModule2 *                                    m_pHudModule    = nullptr;
        std::unique_ptr<CHudTestPages>                    m_pHudPages;
        gCSkills_PS *                                     m_pSkills  = nullptr;
        gCInfo *                                          m_pInfo    = nullptr;
        gCRuntimeInfo *                                   m_pRunning = nullptr;
        std::vector<std::unique_ptr<eCScriptProxyScript>> m_arrBound;
        // Its value is not used, just its address; see BindScript.
        int                                               m_iLibrary = 0;
    };
} // namespace

// --- pickpocket ------------------------------------------------------------------------

// A new pickpocket command: its identity, and the speaker it takes when an
// info appends it (the listener of the last Say, else the player).
TEST_F(InfoNpcCommands, APickpocketTakesTheLastSaysListenerAsItsSpeaker)
{
    auto * pNew = NewCommand<gCInfoCommandPickPocket>();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetCommandType(), gEInfoCommand_PickPocket);
    EXPECT_EQ(pNew->GetCommandTypeForScript(), gEInfoCommand_PickPocket);
    EXPECT_EQ(pNew->GetCommandName(), bCString("PickPocket"));
    EXPECT_EQ(pNew->GetDifficulty(), 0u);
    EXPECT_EQ(pNew->GetGesture().GetValue(), gEInfoGesture_Ambient);
    // A command made by class name has no info to look at, so its speaker stays empty; the default
    // speaker comes with InsertComSeqItem.
    EXPECT_TRUE(pNew->GetSpeaker().IsEmpty());
    pNew->ReleaseReference();

    gCInfo * pLines = TraderInfo("Info_Lines");
    EXPECT_EQ(pLines->InsertComSeqItem(gEInfoCommand_PickPocket), 0);
    // No Say stands before it in this info, so the fallback "player" is taken.
    EXPECT_EQ(static_cast<gCInfoCommandPickPocket *>(pLines->GetComSeqItem(0))->GetSpeaker(), bCString("player"));
    // Two Says with different listeners tell the last from the first: the lines are A to B, then C
    // to D, so the next pickpocket must get D and not B.
    for (auto [pcSpeaker, pcListener] : {std::pair{"A", "B"}, std::pair{"C", "D"}})
    {
        auto * pSay =
            static_cast<gCInfoCommandSay *>(pLines->GetComSeqItem(pLines->InsertComSeqItem(gEInfoCommand_Say)));
        ASSERT_NE(pSay, nullptr);
        pSay->SetSpeaker(bCString(pcSpeaker));
        pSay->SetListener(bCString(pcListener));
    }
    int const iIndex = pLines->InsertComSeqItem(gEInfoCommand_PickPocket);
    // Index 0 is the first pickpocket and 1 and 2 are the Says, so the new one lands at 3.
    ASSERT_EQ(iIndex, 3);
    EXPECT_EQ(static_cast<gCInfoCommandPickPocket *>(pLines->GetComSeqItem(iIndex))->GetSpeaker(), bCString("D"));
}

// The skill test of the command's own step: below the difficulty the
// failure state starts, at it the line's state with the camera roles;
// either way the command waits. Without the player's skills the step is
// skipped.
TEST_F(InfoNpcCommands, APickpocketBelowItsDifficultyStartsTheFailureState)
{
    auto * pPick = NewCommand<gCInfoCommandPickPocket>();
    ASSERT_NE(pPick, nullptr);
    pPick->SetSpeaker(bCString("player"));
    // The skill is fixed at 2 and read back, as the cases below depend on the effective value and
    // not just on the base value.
    m_pSkills->SetSkillBaseValue(gESkill_Misc_Pickpocket, 2);
    ASSERT_EQ(m_pSkills->GetSkillValue(gESkill_Misc_Pickpocket), 2);
    struct SCase
    {
        TSU32        u32Difficulty;
        char const * pcState;
        std::size_t  uRoles;
    };
    // With skill 2, difficulty 3 fails and sets no camera role; 2 is the boundary and passes,
    // since equal is enough; 0 passes as well. The passing cases set one pair of roles each.
    for (SCase const & Case : {SCase{3, "IS_2_Running_NoPickPocket", 0}, SCase{2, "IS_2_Running_ProcessInfo", 1},
                               SCase{0, "IS_2_Running_ProcessInfo", 1}})
    {
        // Cleared for each case, so that the count below belongs to this case alone.
        m_Camera.m_arrDialogRoles.clear();
        pPick->SetDifficulty(Case.u32Difficulty);
        pPick->ResetProxies();
        // The second argument is false for the first call of a step and true for the repeated
        // ones. A result of false means that the command is not done yet.
        EXPECT_FALSE(pPick->Execute(*m_pRunning, false)) << Case.u32Difficulty;
        EXPECT_EQ(WorldState(), Case.pcState) << Case.u32Difficulty;
        ASSERT_EQ(m_Camera.m_arrDialogRoles.size(), Case.uRoles) << Case.u32Difficulty;
        // Repeated calls go on waiting; the command does not finish by being asked again.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(pPick->Execute(*m_pRunning, true));
    }
    // The roles: the player speaks to the other partner.
    EXPECT_EQ(m_Camera.m_arrDialogRoles[0].pFirst, static_cast<eCEntity *>(m_pPlayer));
    // Entry 0 exists because the last case of the loop, difficulty 0, passed the skill test.
    EXPECT_EQ(m_Camera.m_arrDialogRoles[0].pSecond, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(pPick->GetEntityProxy2(*m_pRunning).GetEntity(), static_cast<eCEntity *>(m_pTrader));
    // With the speaker changed to "npc", the second entity turns round and becomes the player.
    pPick->SetSpeaker(bCString("npc"));
    pPick->ResetProxies();
    EXPECT_EQ(pPick->GetEntityProxy2(*m_pRunning).GetEntity(), static_cast<eCEntity *>(m_pPlayer));

    // A difficulty above 2^31 is a negative one: every skill reaches it.
    pPick->SetDifficulty(0x80000000u);
    // Taken as a signed 32-bit number, 0x80000000 is -2147483648, and the skill of 2 is above
    // that.
    EXPECT_FALSE(pPick->IsTooDifficultForPlayer());

    // Without an info system neither state can start: the step is done.
    m_pModule->Shutdown();
    // A runtime info of its own, since m_pRunning belonged to the system that has just been shut
    // down.
    gCRuntimeInfo Loose;
    // Difficulty 0 passes the skill test, so the result below comes from the missing system and
    // not from the player's skill.
    pPick->SetDifficulty(0);
    EXPECT_TRUE(pPick->Execute(Loose, false));
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    // The module is started again and the system pointer fetched anew; the old one is from before
    // the shutdown.
    m_pSystem = m_pModule->GetSystem();

    ASSERT_TRUE(m_pPlayer->RemovePropertySet(m_pSkills));
    m_pSkills = nullptr;
    // Difficulty 6 would be too hard for the skill of 2, and the info system is back, so a result
    // of true here comes from the missing skill component.
    pPick->SetDifficulty(6);
    EXPECT_TRUE(pPick->Execute(Loose, false)) << "no skills: skipped";
    pPick->ReleaseReference();
}

// Before the first command the running info refuses an info whose
// pickpocket the player's skill cannot reach.
TEST_F(InfoNpcCommands, AnInfoWithAPickpocketTooHardIsRefusedBeforeItsFirstCommand)
{
    // Ends the talk begun by SetUp: the waiting Say is reported as completed first, then the
    // system is closed.
    m_pRunning->OnCommandCompleted(false);
    m_pSystem->EndInfoSystem(nullptr, true);
    m_pInfo->RemoveAllComSeqItems();
    // The info has already run once in SetUp; permanent and not marked as given, it can be started
    // again, twice in this test.
    m_pInfo->SetPermanent(true);
    m_pInfo->SetInfoGiven(false);
    ASSERT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_Say), 0);
    ASSERT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_PickPocket), 1);
    auto * pPick = static_cast<gCInfoCommandPickPocket *>(m_pInfo->GetComSeqItem(1));
    // Difficulty 3 against skill 2. The pickpocket is the second command, so a check made just
    // when its turn comes would let the Say run first.
    pPick->SetDifficulty(3);
    m_pSkills->SetSkillBaseValue(gESkill_Misc_Pickpocket, 2);
    ASSERT_TRUE(StartTalk());
    // The failure state is already on top after the start, which shows that the whole command list
    // was looked at beforehand.
    EXPECT_EQ(WorldState(), "IS_2_Running_NoPickPocket");
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_TRUE(pRunning->IsAborted()) << "the Say never ran";
    m_pSystem->EndInfoSystem(nullptr, true);

    // The same info with the difficulty lowered to the skill of 2 is let through.
    pPick->SetDifficulty(2);
    ASSERT_TRUE(StartTalk());
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo") << "the Say runs";
    pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_FALSE(pRunning->IsAborted());
    // Still at index 0: the Say waits and the pickpocket has not been reached.
    EXPECT_EQ(pRunning->GetCurrentCommandIndex(), 0);
}

// Validation: "owner" in any case becomes the info's owner for good; the
// messages are those of the Say command.
TEST_F(InfoNpcCommands, PickpocketValidationReplacesTheOwnerKeywordAndNamesSay)
{
    auto * pPick = NewCommand<gCInfoCommandPickPocket>();
    ASSERT_NE(pPick, nullptr);
    pPick->SetSpeaker(bCString("OWNER"));
    // An owner that no entity bears makes the replaced speaker fail the lookup, so its name shows
    // up in the message.
    m_pInfo->SetOwner(bCString("Nobody_Here"));
    bCString strMessages;
    // IsValid does more than check: it writes the owner's name into the speaker, so the keyword is
    // gone afterwards.
    EXPECT_FALSE(pPick->IsValid(strMessages, *m_pInfo));
    EXPECT_EQ(pPick->GetSpeaker(), bCString("Nobody_Here"));
    // The speaker's message comes first, then that of the text, whose key was never set and is
    // therefore shown as ''.
    EXPECT_STREQ(strMessages.GetText(), "Speaker (Nobody_Here) doesn't exist for command 'Say'\n"
                                        "Text-ID '' for command 'Say' doesn't exist in string table\n");
    // The keyword has to be set again, because the validation above replaced it with
    // "Nobody_Here".
    pPick->SetSpeaker(bCString("Owner"));
    m_pInfo->SetOwner(bCString("PC_Hero"));
    // Messages are appended to the string, so it is emptied before the next validation.
    strMessages.Clear();
    EXPECT_FALSE(pPick->IsValid(strMessages, *m_pInfo));
    EXPECT_EQ(pPick->GetSpeaker(), bCString("PC_Hero"));
    EXPECT_STREQ(strMessages.GetText(), "Text-ID '' for command 'Say' doesn't exist in string table\n")
        << "the player's template exists";
    pPick->ReleaseReference();
}

// The one-line form: speaker, quoted line, quoted stage direction; reading
// takes the first word and the pieces between quotes that exist.
namespace
{
    // The "info" table with one English line.
    char const * const g_pcPickPocketInfoTable = "ID|English_Text|English_StageDir\r\n"
                                                 "INFO_Pick|give me that|\r\n";

    // A smaller fixture than InfoNpcCommands: just the text table in a file sandbox, with no game,
    // world or talk, as reading and writing the line form needs no more.
    class InfoPickPocketText : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, g_LocIni("info"), g_pcPickPocketInfoTable));
            // The language is chosen after the table is mounted, so that its English columns
            // supply the texts.
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        // The text admin is one shared instance, so it is shut down here and does not carry this
        // table into other tests.
        void TearDown() override { eCLocAdmin2::Shutdown(); }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(InfoPickPocketText, TheLineFormHoldsSpeakerLineAndStageDirection)
{
    auto * pPick = static_cast<gCInfoCommandPickPocket *>(gCInfoCommandPickPocket::CreateObject());
    pPick->SetSpeaker(bCString("Keeper"));
    pPick->AccessText().SetID(bCString("INFO_Pick"));
    // The key INFO_Pick is looked up in the table: the text column gives "give me that", and the
    // empty stage direction is still written as a pair of quotes.
    EXPECT_EQ(pPick->ToString(), bCString("Keeper \"give me that\" \"\""));
    struct SCase
    {
        char const * pcLine;
        char const * pcSpeaker;
        char const * pcText;
    };
    // One command runs through all the lines, so what a line lacks stays from the case before.
    // "npc no quotes here" changes the speaker and keeps the text; the blank line keeps both, so
    // the speaker is still "npc"; the unbalanced quote takes the rest of the line as text; the
    // last line replaces text and stage direction. The order of the cases matters.
    for (SCase const & Case : {SCase{"player \"give me that\" \"\"", "player", "player \"give me that\" \"\""},
                               SCase{"npc no quotes here", "npc", "npc \"give me that\" \"\""},
                               SCase{"  ", "npc", "npc \"give me that\" \"\""},
                               SCase{"Diego \"unbalanced", "Diego", "Diego \"unbalanced\" \"\""},
                               SCase{"Diego \"line\" \"(quietly)\"", "Diego", "Diego \"line\" \"(quietly)\""}})
    {
        pPick->FromString(bCString(Case.pcLine));
        EXPECT_EQ(pPick->GetSpeaker(), bCString(Case.pcSpeaker)) << Case.pcLine;
        // Writing the command out again shows the state after reading, including the parts that
        // were kept.
        EXPECT_EQ(pPick->ToString(), bCString(Case.pcText)) << Case.pcLine;
    }
    pPick->ReleaseReference();
}

// --- combat and attributes ---------------------------------------------------------------

// Attack waits for the script state that fights; an empty second entity is
// the other partner, which validation still reports.
TEST_F(InfoNpcCommands, AttackWaitsForTheFightAndTakesTheOtherPartnerByDefault)
{
    auto * pAttack = NewCommand<gCInfoCommandAttack>();
    ASSERT_NE(pAttack, nullptr);
    EXPECT_EQ(pAttack->GetCommandType(), gEInfoCommand_Attack);
    EXPECT_EQ(pAttack->GetCommandTypeForScript(), gEInfoCommand_Attack);
    // Entity 2 is never set, so it follows from entity 1: "player" gives the trader and "npc"
    // gives the player.
    for (auto [pcFirst, pExpected] : {std::pair<char const *, eCEntity *>{"player", m_pTrader},
                                      std::pair<char const *, eCEntity *>{"npc", m_pPlayer}})
    {
        pAttack->SetEntity1(bCString(pcFirst));
        // Reset after the keyword changes, so that the entities are looked up from the new text.
        pAttack->ResetProxies();
        EXPECT_EQ(pAttack->GetEntityProxy2(*m_pRunning).GetEntity(), pExpected) << pcFirst;
    }
    pAttack->SetReason(bCString("Kill"));
    EXPECT_FALSE(pAttack->Execute(*m_pRunning, false));
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    EXPECT_FALSE(pAttack->Execute(*m_pRunning, true));
    // The fields are joined by blanks: "npc", the empty second entity and "Kill" give two blanks
    // in the middle, and one more stands at the end.
    EXPECT_EQ(pAttack->ToString(), bCString("npc  Kill "));

    bCString strMessages;
    // Running the command accepts an empty entity 2, but validation does not, so these results
    // differ on purpose for the same command.
    EXPECT_FALSE(pAttack->IsValid(strMessages, *m_pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity 2 () doesn't exist for command 'Attack'\n");
    pAttack->SetEntity1(bCString("Ghost"));
    // Upper case shows that the keyword is matched without regard to case: the message below names
    // "Ghost" alone.
    pAttack->SetEntity2(bCString("PLAYER"));
    strMessages.Clear();
    EXPECT_FALSE(pAttack->IsValid(strMessages, *m_pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity 1 (Ghost) doesn't exist for command 'Attack'\n");
    pAttack->SetEntity1(bCString("npc"));
    strMessages.Clear();
    EXPECT_TRUE(pAttack->IsValid(strMessages, *m_pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());

    // Without an info system there is no fight: done at once.
    m_pModule->Shutdown();
    // A runtime info of its own, because the talk's info went with the system.
    gCRuntimeInfo Loose;
    EXPECT_TRUE(pAttack->Execute(Loose, false));
    pAttack->ReleaseReference();
    // Started again so that the module is up for the teardown, as SetUp left it.
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
}

// The boost: the attribute by 25 and hit points (strength) or mana by 50,
// without a game-log line; a new command boosts intelligence, an unknown
// target nothing; running twice boosts twice.
TEST_F(InfoNpcCommands, BoostAttribsRaisesOneAttributeAndItsPoints)
{
    auto * pBoost = NewCommand<gCInfoCommandBoostAttribs>();
    ASSERT_NE(pBoost, nullptr);
    // The default target matters below: the first case runs the command without setting one.
    EXPECT_EQ(pBoost->GetBoostTarget().GetValue(), gEBoostTarget_Intelligence);
    pBoost->SetEntity1(bCString("player"));
    // The order of this list is the order of the columns in arrRise.
    std::vector<gESkill> const arrSkills = {gESkill_Stat_STR, gESkill_Stat_DEX, gESkill_Stat_INT, gESkill_Stat_HP,
                                            gESkill_Stat_MP};
    // Gives the rise of each listed skill since a_arrBefore, so a case checks the skills that must
    // stay as well as those that must grow.
    auto const                 Rises     = [&](std::vector<TSI32> const & a_arrBefore)
    {
        std::vector<TSI32> arrRise;
        for (std::size_t i = 0; i < arrSkills.size(); ++i)
            arrRise.push_back(m_pSkills->GetSkillBaseValue(arrSkills[i]) - a_arrBefore[i]);
        return arrRise;
    };
    struct SCase
    {
        // The value -2 is a mark of this test and means "leave the target as it is".
        TSI32              iTarget;
        std::vector<TSI32> arrRise; // STR DEX INT HP MP
    };
    gCHudSystem2 * pHud  = m_pHudModule->GetSystem();
    // Counted before any boost, to compare with the count after all of them; without a HUD system
    // both are 0.
    TSI32 const    iLogs = pHud ? HudLogLines(*pHud).GetCount() : 0;
    // The untouched command raises INT by 25 and MP by 50. Strength raises STR by 25 and HP by 50,
    // while dexterity raises DEX by 25 and MP by 50. Target 7 is none of the three and raises
    // nothing, yet the command still finishes.
    for (SCase const & Case : {SCase{-2, {0, 0, 25, 0, 50}}, SCase{gEBoostTarget_Strength, {25, 0, 0, 50, 0}},
                               SCase{gEBoostTarget_Dexterity, {0, 25, 0, 0, 50}}, SCase{7, {0, 0, 0, 0, 0}}})
    {
        if (Case.iTarget != -2)
            pBoost->AccessBoostTarget() = static_cast<gEBoostTarget>(Case.iTarget);
        // Taken anew for each case, since the boosts add up on the same player.
        std::vector<TSI32> arrBefore;
        for (gESkill enuSkill : arrSkills)
            arrBefore.push_back(m_pSkills->GetSkillBaseValue(enuSkill));
        pBoost->ResetProxies();
        EXPECT_TRUE(pBoost->Execute(*m_pRunning, false));
        EXPECT_EQ(Rises(arrBefore), Case.arrRise) << Case.iTarget;
    }
    pBoost->AccessBoostTarget() = gEBoostTarget_Strength;
    TSI32 const iStrength       = m_pSkills->GetSkillBaseValue(gESkill_Stat_STR);
    // The flag for a repeated call does not hold the boost back: the 25 points are added again.
    EXPECT_TRUE(pBoost->Execute(*m_pRunning, true));
    EXPECT_EQ(m_pSkills->GetSkillBaseValue(gESkill_Stat_STR), iStrength + 25) << "a second run boosts again";
    EXPECT_EQ(pHud ? HudLogLines(*pHud).GetCount() : 0, iLogs) << "no game-log line";
    bCString strMessages;
    EXPECT_TRUE(pBoost->IsValid(strMessages, *m_pInfo));

    // A keyword naming nothing changes nothing.
    pBoost->SetEntity1(bCString("Nobody"));
    // Without the reset the command could go on with the player found for the earlier keyword.
    pBoost->ResetProxies();
    EXPECT_TRUE(pBoost->Execute(*m_pRunning, false));
    EXPECT_EQ(m_pSkills->GetSkillBaseValue(gESkill_Stat_STR), iStrength + 25);
    pBoost->ReleaseReference();
}

// --- characters in the world ----------------------------------------------------------------

// KillNPC calls "Kill" for the character and RemoveNPC takes it out of the
// world; both close the kill quests named by their text: open ones become
// obsolete, running ones cancelled, others stay. "npc" names no quest.
TEST_F(InfoNpcCommands, KillAndRemoveCloseTheKillQuestsOfTheirName)
{
    eCDynamicEntity * pWolf       = Character("Wolf");
    // The array order is the digit order of Statuses: two quests that must change, one already
    // finished, one of another type, one for another character, and one whose target is the
    // literal text "npc".
    gCQuest *         arrQuests[] = {KillQuest("Q_Open", "Wolf", gEQuestStatus_Open),
                                     KillQuest("Q_Running", "Wolf", gEQuestStatus_Running),
                                     KillQuest("Q_Done", "Wolf", gEQuestStatus_Success),
                                     KillQuest("Q_Report", "Wolf", gEQuestStatus_Running, gEQuestType_Report),
                                     KillQuest("Q_Trader", "Trader", gEQuestStatus_Running),
                                     KillQuest("Q_Keyword", "npc", gEQuestStatus_Running)};
    // Writes one digit for each quest, so a single comparison covers those that must change and
    // those that must not. It works as long as the status values are below 10.
    auto const        Statuses    = [&]
    {
        std::string strStatuses;
        for (gCQuest * pQuest : arrQuests)
            strStatuses += static_cast<char>('0' + pQuest->GetStatus().GetValue());
        return strStatuses;
    };
    // Open is 0, Running is 1 and Success is 2.
    ASSERT_EQ(Statuses(), "012111");

    auto * pKill = NewCommand<gCInfoCommandKillNPC>();
    ASSERT_NE(pKill, nullptr);
    EXPECT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_KillNPC), -1) << "made by its class name only";
    EXPECT_EQ(pKill->GetCommandType(), gEInfoCommand_KillNPC);
    pKill->SetNPC(bCString("Nobody"));
    // A character that does not exist is no reason to wait: the command is done without calling
    // the script.
    EXPECT_TRUE(pKill->Execute(*m_pRunning, false));
    EXPECT_TRUE(m_Scripts.Calls("Kill").empty()) << "no such character";
    pKill->SetNPC(bCString("Wolf"));
    pKill->ResetProxies();
    EXPECT_TRUE(pKill->Execute(*m_pRunning, false));
    auto const arrCalls = m_Scripts.Calls("Kill");
    ASSERT_EQ(arrCalls.size(), 1u);
    // The victim is passed as the other, and there is no self.
    EXPECT_EQ(arrCalls[0].pSelf, nullptr);
    EXPECT_EQ(arrCalls[0].pOther, static_cast<eCEntity *>(pWolf));
    EXPECT_EQ(arrCalls[0].iParam, 0);
    // Just the first two digits change: open 0 becomes 4 and running 1 becomes 5. The Report quest
    // for the wolf and the quests for other targets keep theirs.
    EXPECT_EQ(Statuses(), "452111");
    pKill->ReleaseReference();

    auto * pRemove = NewCommand<gCInfoCommandRemoveNPC>();
    ASSERT_NE(pRemove, nullptr);
    pRemove->SetNPC(bCString("npc"));
    // The keyword is used in two ways: as an entity it stands for the trader, who is removed, but
    // the quests are compared with the text "npc" itself. So Q_Keyword goes from 1 to 5 while
    // Q_Trader stays at 1.
    EXPECT_TRUE(pRemove->Execute(*m_pRunning, false));
    EXPECT_TRUE(m_pTrader->IsKilled()) << "the partner goes";
    EXPECT_EQ(Statuses(), "452115") << "the quests of the text \"npc\" close, not the partner's";
    EXPECT_EQ(m_Scripts.Calls("Kill").size(), 1u) << "no death script";
    bCString strMessages;
    EXPECT_TRUE(pRemove->IsValid(strMessages, *m_pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pRemove->ReleaseReference();
}

// FullStop ends the NPC's current AI instruction; an empty keyword does
// nothing and finishes.
TEST_F(InfoNpcCommands, FullStopEndsTheCurrentInstruction)
{
    auto * pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
    // The trader needs a script routine of its own, as its processing unit holds the instruction
    // to be stopped.
    ASSERT_TRUE(m_pTrader->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    gCScriptProcessingUnit & Unit = pRoutine->GetSPU();
    gSAIWaitInstrArgs        Wait{Unit.GetSelfEntity(), 10000};
    // The wait returns false because it is not over, and so stays the current instruction; the
    // next line makes sure of it before anything is stopped.
    ASSERT_FALSE(gCScriptProcessingUnit::sAIWaitInstr(&Wait, &Unit, false));
    ASSERT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIWaitInstr);
    // This command is made by the info, which keeps it, so there is no release at the end of the
    // test.
    auto * pStop =
        static_cast<gCInfoCommandFullStop *>(m_pInfo->GetComSeqItem(m_pInfo->InsertComSeqItem(gEInfoCommand_FullStop)));
    ASSERT_NE(pStop, nullptr);
    EXPECT_TRUE(pStop->Execute(*m_pRunning, false));
    EXPECT_EQ(Unit.GetCurrentInstruction(), &gCScriptProcessingUnit::sAIWaitInstr) << "no keyword: nothing stops";
    pStop->SetEntity1(bCString("npc"));
    EXPECT_TRUE(pStop->Execute(*m_pRunning, false));
    // "npc" now stands for the trader, and the processing unit has no current instruction left.
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
}

// MoveTo puts the mover at the target's world place and turning, also when
// the target hangs below another entity; the physics starts there and the
// path is dropped. An empty second entity is the other partner.
TEST_F(InfoNpcCommands, MoveToTakesTheTargetsWorldPlace)
{
    eCDynamicEntity *  pMover = Character("Mover");
    eCDynamicEntity *  pCart  = Character("Cart");
    eCDynamicEntity *  pSeat  = Character("Seat");
    // A quarter turn about the y axis, since sine and cosine of 45 degrees are both 0.7071.
    bCQuaternion const quatTurn(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    pCart->SetWorldMatrix(bCMatrix(quatTurn, bCVector(100.0f, 0.0f, 50.0f)));
    ASSERT_TRUE(pCart->AttachChild(pSeat));
    // The cart's turn swings the seat's offset of 10 from the x axis to the z axis, so the seat's
    // world place differs from its local one in turning as well as in position.
    pSeat->SetLocalMatrix(bCMatrix(bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f), bCVector(10.0f, 2.0f, 0.0f)));
    bCMatrix const matTarget = pSeat->GetWorldMatrix();
    // If the two matrices were equal, the test could not tell whether MoveTo read the world or the
    // local one.
    ASSERT_NE(matTarget, pSeat->GetLocalMatrix()) << "the seat's world place differs from its local one";
    auto * pBody = new CNpcCommandRigidBody;
    ASSERT_TRUE(pMover->AddPropertySet(pBody));
    pBody->ReleaseReference();
    auto * pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
    ASSERT_TRUE(pMover->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();

    auto * pMove = NewCommand<gCInfoCommandMoveTo>();
    ASSERT_NE(pMove, nullptr);
    pMove->FromString(bCString("Mover Seat"));
    EXPECT_TRUE(pMove->Execute(*m_pRunning, false));
    EXPECT_EQ(pMover->GetWorldMatrix(), matTarget);
    // Exactly one pose: the body is set to the target once, with the same matrix as the entity.
    ASSERT_EQ(pBody->m_arrPoses.size(), 1u);
    EXPECT_EQ(pBody->m_arrPoses[0], matTarget);
    EXPECT_EQ(pNavigation->GetGotoStatus(), gEGotoStatus_GotoReset);

    // No target: nothing moves.
    pMove->FromString(bCString("Mover Nowhere"));
    // Needed so that "Nowhere" is looked up and the seat found before is not used again.
    pMove->ResetProxies();
    EXPECT_TRUE(pMove->Execute(*m_pRunning, false));
    // Still the one pose from the first move, though the command reports that it is done.
    EXPECT_EQ(pBody->m_arrPoses.size(), 1u);

    // The partner gets a place of its own, so that the player's position below can only come from
    // it.
    m_pTrader->SetWorldMatrix(bCMatrix(quatTurn, bCVector(-20.0f, 1.0f, 7.0f)));
    pMove->FromString(bCString("player"));
    // The command still served "Mover Nowhere" before; the second entity is emptied by hand so
    // that the default applies.
    pMove->AccessEntity2().Clear();
    pMove->ResetProxies();
    EXPECT_TRUE(pMove->Execute(*m_pRunning, false));
    EXPECT_EQ(m_pPlayer->GetWorldPosition(), bCVector(-20.0f, 1.0f, 7.0f)) << "the player at the partner's place";
    pMove->ReleaseReference();
}

// --- notes and end scripts -------------------------------------------------------------------

// AddNPCInfo hands the info system a note: an equal one (character,
// location, type) gets the new description, another is appended.
TEST_F(InfoNpcCommands, AddNPCInfoReplacesAnEqualNoteAndAppendsAnother)
{
    auto * pNote = NewCommand<gCInfoCommandAddNPCInfo>();
    ASSERT_NE(pNote, nullptr);
    EXPECT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_AddNPCInfo), -1) << "made by its class name only";
    EXPECT_EQ(pNote->GetLocation().GetValue(), gEInfoLocation_Main);
    EXPECT_EQ(pNote->GetType().GetValue(), gEInfoNPCType_Vendor);
    // The system may hold notes already, so the counts below are relative to this one.
    int const iBefore = static_cast<int>(m_pSystem->GetNPCInfoCount());
    pNote->SetNPC(bCString("npc"));
    pNote->AccessDescription().SetID(bCString("npcInfo:NPCINFO_first"));
    // Both runs have the same character, location and type, so the second finds the first note and
    // swaps its description: one note more, not two.
    EXPECT_TRUE(pNote->Execute(*m_pRunning, false));
    pNote->AccessDescription().SetID(bCString("npcInfo:NPCINFO_second"));
    EXPECT_TRUE(pNote->Execute(*m_pRunning, false));
    ASSERT_EQ(static_cast<int>(m_pSystem->GetNPCInfoCount()), iBefore + 1);
    // A new note goes to the end, so iBefore is its index.
    EXPECT_EQ(m_pSystem->GetNPCInfo(iBefore).m_Description.GetID(), bCString("npcInfo:NPCINFO_second"));
    EXPECT_EQ(m_pSystem->GetNPCInfo(iBefore).m_Entity.GetEntity(), static_cast<eCEntity *>(m_pTrader));
    // Changing the type alone is enough to make the note a different one.
    pNote->AccessType() = gEInfoNPCType_Teacher;
    EXPECT_TRUE(pNote->Execute(*m_pRunning, false));
    EXPECT_EQ(static_cast<int>(m_pSystem->GetNPCInfoCount()), iBefore + 2);
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo") << "the Say's state: the note starts none";
    // A keyword naming nothing gives notes without a character: never equal.
    pNote->SetNPC(bCString("Nobody"));
    EXPECT_TRUE(pNote->Execute(*m_pRunning, false));
    EXPECT_TRUE(pNote->Execute(*m_pRunning, false));
    // Two from before and two without a character. The last two have the same fields and are still
    // kept apart.
    EXPECT_EQ(static_cast<int>(m_pSystem->GetNPCInfoCount()), iBefore + 4);

    // Validation reports every fault; the type's message has no line end.
    pNote->AccessNPC().Clear();
    // The value -1 lies outside both enumerations, so that each field has a fault to report.
    pNote->AccessLocation() = static_cast<gEInfoLocation>(-1);
    pNote->AccessType()     = static_cast<gEInfoNPCType>(-1);
    bCString strMessages;
    EXPECT_FALSE(pNote->IsValid(strMessages, *m_pInfo));
    // Four faults in the order name, location, type, text. The text's message follows the type's
    // on the same line.
    EXPECT_STREQ(strMessages.GetText(),
                 "no NPC name given.\nno valid location given.\ninformation type is not valid."
                 "Text-ID 'npcInfo:NPCINFO_second' for command 'AddNPCInfo' doesn't exist in string table.\n");
    pNote->ReleaseReference();
}

// AddInfoSystemEndScript registers its record and is done at once; two
// records run in their order when the dialogue ends, a script that is not
// loaded is passed over.
TEST_F(InfoNpcCommands, EndScriptsAreRegisteredAndRunInOrderWhenTheDialogueEnds)
{
    // The two scripts are bound so that the system takes them for loaded; the third command below
    // has no script name at all.
    BindScript("OnEndFirst");
    BindScript("OnEndSecond");
    auto * pFirst  = NewCommand<gCInfoCommandAddInfoSystemEndScript>();
    auto * pSecond = NewCommand<gCInfoCommandAddInfoSystemEndScript>();
    auto * pEmpty  = NewCommand<gCInfoCommandAddInfoSystemEndScript>();
    ASSERT_TRUE(pFirst && pSecond && pEmpty);
    EXPECT_EQ(pFirst->GetParam(), 0);
    EXPECT_EQ(pFirst->GetCommandType(), gEInfoCommand_AddInfoSystemEndScript);
    pFirst->SetScript(eCScriptProxyScript(bCString("OnEndFirst")));
    // Self and other are entity names here, looked up when the script runs: "Trader" and "PC_Hero"
    // give the two partners.
    pFirst->SetSelf(bCString("Trader"));
    pFirst->SetOther(bCString("PC_Hero"));
    pFirst->SetParam(7);
    pSecond->SetScript(eCScriptProxyScript(bCString("OnEndSecond")));
    pSecond->SetSelf(bCString("npc"));
    int const iBefore = m_pSystem->GetInfoSystemEndScriptCount();
    // The empty one stands between the others, so a run that stopped at it would never reach
    // OnEndSecond.
    for (gCInfoCommandAddInfoSystemEndScript * pCommand : {pFirst, pEmpty, pSecond})
        EXPECT_TRUE(pCommand->Execute(*m_pRunning, false));
    // The record without a script is counted too; it is passed over when the scripts run, not when
    // they are registered.
    EXPECT_EQ(m_pSystem->GetInfoSystemEndScriptCount(), iBefore + 3);
    bCString strMessages;
    EXPECT_TRUE(pEmpty->IsValid(strMessages, *m_pInfo));

    // Calls made before the end of the dialogue are dropped, so that the size below counts the end
    // scripts alone.
    m_Scripts.m_arrCalls.clear();
    // The waiting Say is completed before the system is ended, as in the other test that closes
    // the talk.
    m_pRunning->OnCommandCompleted(false);
    m_pSystem->EndInfoSystem(nullptr, true);
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 2u);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].strName, "OnEndFirst");
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pSelf, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pOther, static_cast<eCEntity *>(m_pPlayer));
    EXPECT_EQ(m_Scripts.m_arrCalls[0].iParam, 7);
    EXPECT_EQ(m_Scripts.m_arrCalls[1].strName, "OnEndSecond");
    // "npc" was the self of the second command. No entity bears that name, so the script is still
    // called, with a null self.
    EXPECT_EQ(m_Scripts.m_arrCalls[1].pSelf, nullptr) << "a plain name, not a keyword";
    // The records are used up: a later dialogue starts without them.
    EXPECT_EQ(m_pSystem->GetInfoSystemEndScriptCount(), 0);
    for (auto * pCommand : {pFirst, pSecond, pEmpty})
        pCommand->ReleaseReference();
}

// In the editor AddNPCInfo's "Description" offers one sub-property, its key
// ("ID"); writing it sets the description's key through the property.
TEST(InfoNpcCommandEditing, AddNPCInfoOffersTheKeyOfItsDescription)
{
    auto * pNote =
        static_cast<gCInfoCommandAddNPCInfo *>(bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandAddNPCInfo"));
    ASSERT_NE(pNote, nullptr);
    pNote->AccessDescription().SetID(bCString("npcInfo:NPCINFO_first"));
    // The template belongs to the class and describes the property; GetConverter then ties it to
    // this one object.
    bCPropertyTypeBase const * pTemplate =
        gCInfoCommandAddNPCInfo::GetThisType().FindPropertyTemplate(bCString("Description"));
    ASSERT_NE(pTemplate, nullptr);
    bCPropertyConverterPtr const pDescription = pTemplate->GetConverter(pNote);
    ASSERT_TRUE(pDescription.IsValid());
    ASSERT_EQ(pDescription->GetChildCount(), 1);
    // Indices on both sides of the valid one, 1 and -1, give an invalid converter.
    EXPECT_FALSE(pDescription->GetChild(1).IsValid());
    EXPECT_FALSE(pDescription->GetChild(-1).IsValid());
    bCPropertyConverterPtr const pID = pDescription->GetChild(0);
    ASSERT_TRUE(pID.IsValid());
    EXPECT_STREQ(pID->GetPropertyName().GetText(), "ID");
    EXPECT_TRUE(pID->IsChild());
    bCString strValue;
    EXPECT_TRUE(pID->GetValueAsString(strValue));
    EXPECT_STREQ(strValue.GetText(), "npcInfo:NPCINFO_first");
    EXPECT_TRUE(pID->SetValueFromString(bCString("npcInfo:NPCINFO_second")));
    // Read back from the object itself, to show that the write went through the converter into the
    // command.
    EXPECT_STREQ(pNote->GetDescription().GetID().GetText(), "npcInfo:NPCINFO_second");
    // The parent's value as text is the same key, so it shows the change made through the child.
    EXPECT_TRUE(pDescription->GetValueAsString(strValue));
    EXPECT_STREQ(strValue.GetText(), "npcInfo:NPCINFO_second");
    pNote->ReleaseReference();
}

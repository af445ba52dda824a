/*
 * Drives the quest manager, the info system and the HUD log together in a sandbox game, and checks
 * how delivery counters turn into quest statuses, log lines and triggered scripts. A fixture
 * starts the sample world and session, then adds a HUD and one character; its helpers put quests
 * into the manager and give them delivery entities. The tests then raise game events, change
 * inventories or advance frames, and read the results back from the quest and from the log lines
 * added since a remembered index. Nothing here calls a quest's status machine in isolation:
 * manager, session and world have to be up first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_statistic.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_gameoptions.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/navigation/propertysets/ts_arena_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questentityid.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    // Reaches the info system's list by owner, which a dialogue offers from.
    struct CQuestProgressInfoAccess : gCInfoSystem
    {
        // The member pointer is named through the derived struct, which is what C++ asks for to
        // reach a protected member, but it is applied to the plain gCInfoSystem. No object of the
        // access struct is ever created and no cast is needed.
        static void BuildByOwners(gCInfoSystem & a_System)
        {
            (a_System.*(&CQuestProgressInfoAccess::BuildMapInfosByOwners))();
        }
    };

    // Reaches the manager's save block.
    struct CQuestProgressManagerAccess : gCQuestManager
    {
        // Uses the same member pointer technique as the info system's access struct above. The
        // result is handed on unchanged, so the caller must check it.
        static bEResult Write(gCQuestManager & a_Manager, bCOStream & a_Stream)
        {
            return (a_Manager.*(&CQuestProgressManagerAccess::WriteSaveGame))(a_Stream);
        }
        // Reads from the stream's present position. A block that was just written to the same
        // stream must first be rewound to its start.
        static bEResult Read(gCQuestManager & a_Manager, bCIStream & a_Stream)
        {
            return (a_Manager.*(&CQuestProgressManagerAccess::ReadSaveGame))(a_Stream);
        }
    };

    // Reaches the quest's look-ups.
    struct CQuestProgressLookups : gCQuest
    {
        using gCQuest::GetInventory;
        using gCQuest::GetNPC;
        using gCQuest::GetPropertyIDFromString;
        using gCQuest::IsDead;
    };

    // A new game in the sample world with a HUD, a recording script admin
    // and a character "Trader"; quests are added to the game's manager.
    class QuestProgress : public ::testing::Test
    {
    protected:
        // The order matters: the sample world is written before it is started, the session is
        // started before its player is fetched, and the trader comes last because Character
        // creates it in the current world. A failed ASSERT leaves SetUp at once and skips the test
        // body, but googletest still runs TearDown, so the pointers after the failing step are
        // still null there.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
            m_pPlayer = m_pSession->GetPlayer();
            ASSERT_NE(m_pPlayer, nullptr);
            m_pManager = gCQuestManager::GetInstance();
            ASSERT_NE(m_pManager, nullptr);
            m_pSystem = gCInfoModule::GetInstance()->GetSystem();
            ASSERT_NE(m_pSystem, nullptr);
            // The fixture owns the reference that comes with the new object and gives it back in
            // TearDown with ReleaseReference. m_pHud is a plain pointer to this module's system
            // and must not be used after that.
            m_pHudModule = new gCHudModule2;
            ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            m_pHudPages = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
            m_pHud      = m_pHudModule->GetSystem();
            m_pTrader   = Character("Trader");
        }
        void TearDown() override
        {
            // The null checks cover a SetUp that stopped early. After a full SetUp the HUD is
            // taken down first, while the session still runs, and the session is stopped last.
            if (m_pHudModule)
            {
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                m_pHudPages.reset();
            }
            if (m_pSession)
                m_pSession->Stop();
        }

        // Gives the entity a dialogue component and nothing more. Tests build on that: the trader
        // has no inventory until one is added, and no NPC component. The creation reference is
        // dropped once the entity has taken the component. The check on the entity is an EXPECT
        // because ASSERT macros can't be used in a function that returns a value.
        eCDynamicEntity * Character(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            EXPECT_NE(pEntity, nullptr);
            pEntity->SetName(bCString(a_pcName));
            auto * pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pDialog));
            pDialog->ReleaseReference();
            return pEntity;
        }
        // The pointer returned is borrowed, as the creation reference is released here in both
        // cases. When the entity refuses the component the result is null, because after the
        // release nothing else is known to hold the object. Callers therefore test the result
        // before using it.
        template <typename T> static T * AddComponent(eCEntity & a_Entity)
        {
            auto *     pSet   = static_cast<T *>(T::CreateObject());
            bool const bAdded = a_Entity.AddPropertySet(pSet);
            pSet->ReleaseReference();
            return bAdded ? pSet : nullptr;
        }
        // The file title is the name by which infos and other quests refer to this one, so it is
        // set before the manager takes the quest. The local reference is released after adding,
        // which leaves the manager as the holder: the pointer is good only while the quest stays
        // in the manager. A quest from here starts as Open.
        gCQuest * AddQuest(char const * a_pcName, gEQuestType a_enuType)
        {
            auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
            pQuest->SetFileTitleA(bCString(a_pcName));
            pQuest->SetType(a_enuType);
            EXPECT_TRUE(m_pManager->AddQuest(pQuest));
            pQuest->ReleaseReference();
            return pQuest;
        }
        // Appends, so the order of calls fixes the index the tests read later, and several quest
        // types treat index 0 specially. The base for the inventory watch is not set here. A
        // counter equal to the amount makes the entry done from the start.
        static void Deliver(gCQuest & a_Quest, char const * a_pcEntity, TSU32 a_u32Amount, TSU32 a_u32Counter)
        {
            gCQuest::gSDeliveryEntity Entry;
            Entry.m_strEntity  = a_pcEntity;
            Entry.m_u32Amount  = a_u32Amount;
            Entry.m_u32Counter = a_u32Counter;
            a_Quest.AccessDeliveryEntities().Add(Entry);
        }
        std::vector<std::string> LogSince(TSI32 a_iLine) const
        {
            std::vector<std::string> arrLines;
            for (TSI32 i = a_iLine; i < HudLogLines(*m_pHud).GetCount(); ++i)
                arrLines.emplace_back(bCString(HudLogLines(*m_pHud)[i].m_strText).GetText());
            return arrLines;
        }
        TSI32 LogCount() const { return HudLogLines(*m_pHud).GetCount(); }
        // A dialogue with the trader whose one info waits on its first line.
        void StartDialogue()
        {
            // The General condition makes the info fit for the offer without any quest. It must be
            // in the system's list before the owners are rebuilt, or the trader would have nothing
            // to offer. A failed ASSERT in here returns from this helper only; the calling test
            // carries on.
            auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
            pInfo->SetName(bCString("Info_Talk"));
            pInfo->SetFileTitleA(bCString("Info_Talk"));
            pInfo->SetOwner(bCString("Trader"));
            pInfo->SetConditionType(gEInfoCondType_General);
            ASSERT_GE(pInfo->InsertComSeqItem(gEInfoCommand_Say), 0);
            ASSERT_GE(pInfo->InsertComSeqItem(gEInfoCommand_Say), 0);
            m_pSystem->GetAllInfos().Add(pInfo);
            pInfo->ReleaseReference();
            CQuestProgressInfoAccess::BuildByOwners(*m_pSystem);
            // After these three checks the dialogue is in the state in which quest checks have to
            // wait: started, with a current info, and that info processing its commands.
            ASSERT_TRUE(m_pSystem->StartInfoSystem(*m_pTrader, *m_pPlayer));
            ASSERT_NE(m_pSystem->GetCurrentInfo(), nullptr);
            ASSERT_TRUE(m_pSystem->GetCurrentInfo()->IsProcessingEnabled());
        }

        // Members are destroyed in reverse order of declaration, so the sandbox, declared first,
        // outlives the script admin and everything below it. Keep it at the top.
        CGameSandbox                   m_Game;
        gCRecordingScriptAdmin         m_Scripts;
        // The raw pointers from here on are borrowed, except m_pHudModule, whose reference the
        // fixture holds. The null defaults are what TearDown relies on after an incomplete SetUp.
        gCSession *                    m_pSession   = nullptr;
        eCDynamicEntity *              m_pPlayer    = nullptr;
        gCQuestManager *               m_pManager   = nullptr;
        gCInfoSystem *                 m_pSystem    = nullptr;
        gCHudModule2 *                 m_pHudModule = nullptr;
        std::unique_ptr<CHudTestPages> m_pHudPages;
        gCHudSystem2 *                 m_pHud    = nullptr;
        eCDynamicEntity *              m_pTrader = nullptr;
    };
} // namespace

// --- the completion check -------------------------------------------------------------

// With every counter at its amount a quest succeeds by its type: a sparring
// is won, a duel succeeds only while running; an empty list is complete.
// A final quest and the unused types are left alone.
TEST_F(QuestProgress, FullCountersEndTheQuestAsItsTypeAsks)
{
    struct SRow
    {
        // A plain integer rather than gEQuestType, so that the table can also carry 9 and 14,
        // which have no enumerator in use here.
        TSI32         iType;
        gEQuestStatus enuFrom;
        bool          bDelivery;
        gEQuestStatus enuStatus;
    };
    int iQuest = 0;
    for (SRow const & Row : {SRow{gEQuestType_Kill, gEQuestStatus_Running, true, gEQuestStatus_Success},
                             SRow{gEQuestType_HasItems, gEQuestStatus_Open, false, gEQuestStatus_Success},
                             SRow{gEQuestType_Sparring, gEQuestStatus_Running, true, gEQuestStatus_Won},
                             SRow{gEQuestType_Duel, gEQuestStatus_Open, true, gEQuestStatus_Open},
                             SRow{gEQuestType_Duel, gEQuestStatus_Running, true, gEQuestStatus_Success},
                             SRow{9, gEQuestStatus_Running, true, gEQuestStatus_Running},
                             SRow{14, gEQuestStatus_Running, true, gEQuestStatus_Running},
                             SRow{gEQuestType_Kill, gEQuestStatus_Failed, true, gEQuestStatus_Failed}})
    {
        std::string const strName = "Q_Full" + std::to_string(iQuest++);
        // The quest enters the manager as a Kill quest and gets the row's type afterwards by
        // writing the raw value, so the unused numbers need not pass through AddQuest.
        gCQuest *         pQuest  = AddQuest(strName.c_str(), gEQuestType_Kill);
        pQuest->AccessType().SetValue(static_cast<gEQuestType>(Row.iType));
        if (Row.bDelivery)
            Deliver(*pQuest, "Wolf", 2, 2);
        // The status is set before the pending flag is raised, so the check that follows starts
        // from exactly the row's state. A Duel with 2 of 2 wolves stays Open when it was Open, yet
        // goes to Success when it was Running. The failed Kill quest keeps its status.
        pQuest->SetStatus(Row.enuFrom);
        pQuest->SetDeliveryEntitiesStatusCheckTriggered(true);
        pQuest->CheckDeliveryEntitiesStatus();
        // The flag is lowered even where the status does not move, as for the failed quest and the
        // open duel. Types 9 and 14 leave the check before that point, so their flag stays up.
        EXPECT_EQ(pQuest->GetStatus().GetValue(), Row.enuStatus) << strName;
        // Only the unused types keep a pending check.
        EXPECT_EQ(pQuest->GetDeliveryEntitiesStatusCheckTriggered(), Row.iType == 9 || Row.iType == 14) << strName;
    }
}

// Short of its amounts a quest prints its progress: totals with the topic
// when every amount is 1 (one line), else one line per entity that can be
// focused. Report quests, silent quests and retro mode print nothing.
TEST_F(QuestProgress, TheProgressLinesShowTotalsOrOneLinePerFocusedEntity)
{
    // The delivery entities name templates here, so the focus component has to sit on the
    // templates and not on spawned items.
    eCTemplateEntity * pGold  = m_pSession->GetTemplate(bCString("It_Gold"));
    eCTemplateEntity * pSword = m_pSession->GetTemplate(bCString("It_Sword"));
    ASSERT_NE(pGold, nullptr);
    ASSERT_NE(pSword, nullptr);
    gCInteraction_PS * pGoldFocus = AddComponent<gCInteraction_PS>(*pGold);
    // The sample sword has an item use of its own already (a held sword is
    // spawned with it).
    gCInteraction_PS * pSwordFocus =
        pSword->GetPropertySet(eEPropertySetType_Interaction)
            ? static_cast<gCInteraction_PS *>(pSword->GetPropertySet(eEPropertySetType_Interaction))
            : AddComponent<gCInteraction_PS>(*pSword);
    ASSERT_NE(pGoldFocus, nullptr);
    ASSERT_NE(pSwordFocus, nullptr);
    // The expected texts are built from the components' own focus names, so the test doesn't
    // depend on the wording of the sample world.
    std::string const strGold  = bCString(pGoldFocus->GetFocusName()).GetText();
    std::string const strSword = bCString(pSwordFocus->GetFocusName()).GetText();

    gCQuest * pItems = AddQuest("Q_Items", gEQuestType_Kill);
    Deliver(*pItems, "It_Gold", 2, 1);
    Deliver(*pItems, "It_Sword", 1, 1);
    // Names no entity that could be focused, so it gets no line of its own. Its 0 of 3 still keeps
    // the quest from succeeding.
    Deliver(*pItems, "Nothing", 3, 0);
    pItems->SetStatus(gEQuestStatus_Running);
    TSI32 iLine = LogCount();
    pItems->CheckDeliveryEntitiesStatus();
    // The amounts 2, 1 and 3 are not all 1, so the lines go by entity. The sword is listed as
    // well, though its 1 of 1 is already done.
    EXPECT_EQ(LogSince(iLine),
              (std::vector<std::string>{" ( 1 / 2 ) " + strGold + " ", " ( 1 / 1 ) " + strSword + " "}));
    EXPECT_EQ(HudLogLines(*m_pHud)[iLine].m_enuType, static_cast<gELogMessageType>(0));
    EXPECT_EQ(pItems->GetStatus().GetValue(), gEQuestStatus_Running);

    gCQuest * pWolves = AddQuest("Q_Wolves", gEQuestType_Kill);
    pWolves->SetLogTopic(gCQuestLocString(bCString("QUEST_Wolves")));
    Deliver(*pWolves, "Wolf1", 1, 1);
    Deliver(*pWolves, "Wolf2", 1, 0);
    Deliver(*pWolves, "Wolf3", 1, 0);
    iLine = LogCount();
    // All three amounts are 1, so counters and amounts are summed: 1 + 0 + 0 of 1 + 1 + 1 gives
    // the single line "( 1 / 3 )" with the topic.
    pWolves->CheckDeliveryEntitiesStatus();
    std::string const strTopic = bCString(pWolves->GetLogTopic().GetPlainText()).GetText();
    EXPECT_EQ(LogSince(iLine), (std::vector<std::string>{" ( 1 / 3 ) " + strTopic + " "}));

    // Each switch is tried alone: silent is taken back before retro mode goes on, and retro mode
    // is taken back before the type changes. Otherwise one of them could hide that another no
    // longer works. The quest is still short at 1 of 3, so each check would have had a line to
    // print.
    iLine = LogCount();
    pWolves->SetSilent(true);
    pWolves->CheckDeliveryEntitiesStatus();
    pWolves->SetSilent(false);
    m_pManager->SetRetroQuestMessageSystemActivated(true);
    pWolves->CheckDeliveryEntitiesStatus();
    m_pManager->SetRetroQuestMessageSystemActivated(false);
    pWolves->SetType(gEQuestType_Report);
    pWolves->CheckDeliveryEntitiesStatus();
    EXPECT_EQ(LogCount(), iLine) << "silent, retro and report quests print no progress";
}

// While a dialogue processes its info the check waits, flagged on the
// quest and the manager; the manager's frame runs it once the dialogue is
// over and then lowers its flag. A report delivered in the dialogue is
// counted at once and checked after.
TEST_F(QuestProgress, ACheckDuringADialogueWaitsForTheManagersFrameAfterIt)
{
    gCQuest * pReport = AddQuest("Q_Report", gEQuestType_Report);
    Deliver(*pReport, "Trader", 1, 0);
    pReport->SetStatus(gEQuestStatus_Running);
    gCQuest * pOther = AddQuest("Q_Other", gEQuestType_Kill);
    Deliver(*pOther, "Wolf", 1, 0);
    Deliver(*pOther, "Bear", 1, 0);
    StartDialogue();

    // The dialogue had to start with a General info. Only now is the running info turned into a
    // delivery for Q_Report, so that OnDelivery finds that quest. The info's owner is the trader,
    // which is also the entity the report waits for, and its counter goes from 0 to 1.
    auto * pInfo = static_cast<gCInfo *>(m_pSystem->GetCurrentInfo()->GetInfoPS());
    pInfo->SetQuest(bCString("Q_Report"));
    pInfo->SetConditionType(gEInfoCondType_Delivery);
    EXPECT_TRUE(m_pSystem->GetCurrentInfo()->OnDelivery());
    EXPECT_EQ(pReport->GetDeliveryEntities()[0].m_u32Counter, 1u);
    EXPECT_EQ(pReport->GetStatus().GetValue(), gEQuestStatus_Success) << "complete: no need to wait";

    TSI32 const iLine = LogCount();
    // This quest stands at 0 of 2, so the check has only a progress line to give, and that line is
    // held back. The quest's flag marks what is to be checked, the manager's flag that there is
    // something to look for at all.
    pOther->CheckDeliveryEntitiesStatus();
    EXPECT_TRUE(pOther->GetDeliveryEntitiesStatusCheckTriggered());
    EXPECT_TRUE(m_pManager->GetDeliveryEntitiesStatusCheckTriggered());
    EXPECT_EQ(LogCount(), iLine) << "no progress line during the dialogue";
    // Called directly to show that the manager's own pass holds back too while the info is
    // processing. The quest's flag must survive this call, or its check would be lost.
    m_pManager->CheckTriggeredDeliveryEntitiesStatusChecks();
    EXPECT_TRUE(pOther->GetDeliveryEntitiesStatusCheckTriggered()) << "the dialogue still runs";

    m_pSystem->EndInfoSystem(nullptr, true);
    ASSERT_FALSE(m_pSystem->IsRunning());
    // Processing the info system also reaches the manager's frame, which is why the flags are down
    // after this call. The dialogue has to have ended first. Both amounts are 1, so the delayed
    // check prints a single line of totals.
    m_pSystem->Process();
    EXPECT_FALSE(pOther->GetDeliveryEntitiesStatusCheckTriggered());
    EXPECT_FALSE(m_pManager->GetDeliveryEntitiesStatusCheckTriggered());
    EXPECT_EQ(LogSince(iLine).size(), 1u) << "the waiting check printed its line";
}

// The progress counts the delivery entities at their amounts; a quest that
// waits for others finds a report left when a final one of them has an
// available Success, Failed or Won info, and the running infos are the
// dialogue's offer in its order.
TEST_F(QuestProgress, TheProgressCountsDoneEntitiesAndFinishedQuestsFindTheirReportInfos)
{
    gCQuest * pMain = AddQuest("Q_Main", gEQuestType_Kill);
    // The start value -1 is no possible result, so the zeros below prove that the outputs are
    // written even for a quest without delivery entities.
    int       iDone = -1, iTotal = -1;
    EXPECT_EQ(pMain->GetQuestProgress(&iDone, &iTotal), 0);
    EXPECT_EQ(iDone, 0);
    EXPECT_EQ(iTotal, 0);
    Deliver(*pMain, "Wolf", 2, 2);
    Deliver(*pMain, "Bear", 3, 1);
    Deliver(*pMain, "Boar", 1, 0);
    Deliver(*pMain, "Rat", 1, 4);
    // Wolf with 2 of 2 and Rat with 4 of 1 are done, Bear with 1 of 3 and Boar with 0 of 1 are
    // not: 2 of 4. A counter above its amount still counts as one done entity, and partial
    // progress adds nothing.
    EXPECT_EQ(pMain->GetQuestProgress(&iDone, &iTotal), 2);
    EXPECT_EQ(iDone, 2);
    EXPECT_EQ(iTotal, 4);
    EXPECT_EQ(pMain->GetQuestProgress(nullptr, nullptr), 2) << "the outputs are optional";

    gCQuest * pBefore = AddQuest("Q_Before", gEQuestType_Kill);
    gCQuest * pOther  = AddQuest("Q_Other", gEQuestType_Kill);
    // No quest of this name is in the manager. It stands first in the list to show that an unknown
    // name is passed over and doesn't end the search before Q_Before.
    pMain->AccessFinishedQuests().Add(bCString("Q_Missing"));
    pMain->AccessFinishedQuests().Add(bCString("Q_Before"));
    EXPECT_FALSE(pMain->AreInfosForFinishedQuestsAvailable()) << "no info names the quests";
    // The release leaves the system's list as the holder of the info, so the pointers returned
    // stay usable while the list keeps them. Owners are not rebuilt here, which the availability
    // questions below don't need; StartDialogue does it later.
    auto const AddInfo = [&](char const * a_pcName, char const * a_pcQuest, gEInfoCondType a_enuType)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetName(bCString(a_pcName));
        pInfo->SetFileTitleA(bCString(a_pcName));
        pInfo->SetOwner(bCString("Trader"));
        pInfo->SetQuest(bCString(a_pcQuest));
        pInfo->SetConditionType(a_enuType);
        m_pSystem->GetAllInfos().Add(pInfo);
        pInfo->ReleaseReference();
        return pInfo;
    };
    gCInfo * pWon     = AddInfo("Info_OtherWon", "Q_Other", gEInfoCondType_Won);
    gCInfo * pSuccess = AddInfo("Info_BeforeSuccess", "Q_Before", gEInfoCondType_Success);
    gCInfo * pFailed  = AddInfo("Info_BeforeFailed", "Q_Before", gEInfoCondType_Failed);
    AddInfo("Info_BeforeRunning", "Q_Before", gEInfoCondType_Running);
    // Q_Other has a report of its own, so the question about that quest alone is answered with
    // yes. Q_Main doesn't list it among its finished quests and must not pick it up.
    pOther->SetStatus(gEQuestStatus_Won);
    EXPECT_TRUE(m_pSystem->IsSuccessOrFailedInfoAvailable(*pOther));
    EXPECT_FALSE(pMain->AreInfosForFinishedQuestsAvailable()) << "the other quest is not waited for";

    // Running: not final, and its Running info is no report.
    pBefore->SetStatus(gEQuestStatus_Running);
    EXPECT_FALSE(m_pSystem->IsSuccessOrFailedInfoAvailable(*pBefore));
    EXPECT_FALSE(pMain->AreInfosForFinishedQuestsAvailable());
    struct SCase
    {
        gEQuestStatus enuStatus;
        gCInfo *      pGiven;
        bool          bReport;
    };
    // The info has to fit the status. In the second row the Success info is given and the Failed
    // one is not, yet a succeeded quest has no report left. A cancelled quest has none although
    // both infos are still open.
    for (SCase const Case : {SCase{gEQuestStatus_Success, nullptr, true}, SCase{gEQuestStatus_Success, pSuccess, false},
                             SCase{gEQuestStatus_Failed, nullptr, true}, SCase{gEQuestStatus_Failed, pFailed, false},
                             SCase{gEQuestStatus_Cancelled, nullptr, false}})
    {
        // Both marks are written in each round, so the one set by the round before is cleared
        // again.
        pSuccess->SetInfoGiven(Case.pGiven == pSuccess);
        pFailed->SetInfoGiven(Case.pGiven == pFailed);
        pBefore->SetStatus(Case.enuStatus);
        EXPECT_EQ(m_pSystem->IsSuccessOrFailedInfoAvailable(*pBefore), Case.bReport)
            << Case.enuStatus << (Case.pGiven ? " given" : "");
        EXPECT_EQ(pMain->AreInfosForFinishedQuestsAvailable(), Case.bReport)
            << Case.enuStatus << (Case.pGiven ? " given" : "");
    }
    pWon->SetInfoGiven(true);
    EXPECT_FALSE(m_pSystem->IsSuccessOrFailedInfoAvailable(*pOther));

    // The offer of a dialogue is the running list, in its order.
    EXPECT_EQ(m_pSystem->GetRunningInfos().GetCount(), 0);
    StartDialogue();
    ASSERT_EQ(m_pSystem->GetRunningInfos().GetCount(), m_pSystem->GetAvailableInfoCount());
    ASSERT_GE(m_pSystem->GetRunningInfos().GetCount(), 1);
    // Running entries and available infos are different objects. They are compared through
    // GetInfoPS, index by index, so a change in order would fail as well as a missing info.
    for (TSI32 i = 0; i < m_pSystem->GetRunningInfos().GetCount(); ++i)
        EXPECT_EQ(m_pSystem->GetRunningInfos()[i]->GetInfoPS(), m_pSystem->GetAvailableInfo(i)) << i;
    EXPECT_EQ(m_pSystem->GetRunningInfos()[m_pSystem->GetCurrentIndex()], m_pSystem->GetCurrentInfo());
    m_pSystem->EndInfoSystem(nullptr, true);
    EXPECT_EQ(m_pSystem->GetRunningInfos().GetCount(), 0);
}

// --- the inventory watch --------------------------------------------------------------

// A HasItems quest watches its destination's inventory from the frame on
// which it exists: what the destination held before is the base, only
// Normal stacks count, a stack below its base counts nothing, and the
// full amount succeeds the open quest.
TEST_F(QuestProgress, TheDestinationsInventoryCountsNormalStacksAboveTheBase)
{
    gCQuest * pQuest = AddQuest("Q_Gold", gEQuestType_HasItems);
    pQuest->SetDestinationEntity(bCString("Trader"));
    Deliver(*pQuest, "It_Gold", 5, 0);
    // Without an inventory on the destination there is nothing to watch and the call answers
    // false. The quest stays as it is, and a later frame tries again.
    EXPECT_FALSE(pQuest->AddInventoryListener()) << "the trader carries nothing yet";
    auto * pInventory = AddComponent<gCInventory_PS>(*m_pTrader);
    ASSERT_NE(pInventory, nullptr);
    bCPropertyID const Gold = g_GetTemplateEntityIDFromName(bCString("It_Gold"));
    // These 4 pieces are there before the watch begins. They have to become the base, not
    // progress.
    ASSERT_GE(pInventory->CreateItems(Gold, 4, gEStackType_Normal), 0);

    m_pSystem->Process();
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_iBase, 4) << "the frame added the watch";
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u);

    // The index is kept and used for the rest of the test, while the trade and hidden stacks of
    // the same item are created beside it.
    TSI32 const iNormal = pInventory->FindStackIndex(Gold, gEStackType_Normal, -1);
    ASSERT_GE(iNormal, 0);
    ASSERT_GE(pInventory->CreateItems(Gold, 3, gEStackType_Trade), 0);
    ASSERT_GE(pInventory->CreateItems(Gold, 3, gEStackType_Hidden), 0);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u) << "trade and hidden stacks do not count";
    // 6 held less the base of 4 counts 2.
    pInventory->SetAmount(iNormal, 6, TSTrue);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 2u);
    // 1 held less the base of 4 is -3. The counter is unsigned, so without a floor at 0 this would
    // turn into a huge number and complete the quest.
    pInventory->SetAmount(iNormal, 1, TSTrue);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u) << "below the base: nothing, not a full count";
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Open);
    // 40 less 4 would be 36, which is cut to the amount of 5. Reaching it succeeds the quest
    // straight from Open, without it ever having run.
    pInventory->SetAmount(iNormal, 40, TSTrue);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 5u) << "capped at the amount";
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Success);

    // The questions about items in inventories.
    EXPECT_TRUE(pQuest->HasNPCallRequiredItems(m_pTrader->GetID()));
    EXPECT_TRUE(pQuest->HasNPCpartOfRequiredItems(m_pTrader->GetID()));
    // These questions look at what is held now and ignore the base and the counter: 3 of the 5
    // needed is a part but not all.
    pInventory->SetAmount(iNormal, 3, TSTrue);
    EXPECT_FALSE(pQuest->HasNPCallRequiredItems(m_pTrader->GetID()));
    EXPECT_TRUE(pQuest->HasNPCpartOfRequiredItems(m_pTrader->GetID()));
    EXPECT_TRUE(pQuest->HaveNPCsAllRequiredItems(m_pTrader->GetID(), m_pPlayer->GetID())) << "3 and the player's 30";
    // The same inventory passed twice must be counted once. Added up twice, 3 + 3 would reach the
    // 5 needed and give a wrong yes.
    EXPECT_FALSE(pQuest->HaveNPCsAllRequiredItems(m_pTrader->GetID(), m_pTrader->GetID())) << "one inventory once";
    EXPECT_FALSE(pQuest->HasNPCallRequiredItems(bCPropertyID()));
    pQuest->SetType(gEQuestType_Kill);
    EXPECT_FALSE(pQuest->HasNPCpartOfRequiredItems(m_pTrader->GetID())) << "only for HasItems quests";
    EXPECT_TRUE(pQuest->HaveNPCsAllRequiredItems(m_pTrader->GetID(), m_pPlayer->GetID())) << "of any type";
}

// The watch ends with the quest's reset, with a loaded save game and with
// the inventory; a new watch takes fresh bases.
TEST_F(QuestProgress, TheWatchEndsWithTheResetOrTheInventory)
{
    gCQuest * pQuest = AddQuest("Q_Plunder", gEQuestType_Plunder);
    pQuest->SetDestinationEntity(bCString("Trader"));
    Deliver(*pQuest, "It_Sword", 2, 0);
    auto * pInventory = AddComponent<gCInventory_PS>(*m_pTrader);
    ASSERT_NE(pInventory, nullptr);
    bCPropertyID const Sword = g_GetTemplateEntityIDFromName(bCString("It_Sword"));
    // The inventory is still empty, so this watch starts from a base of 0 and the first sword
    // counts as 1.
    ASSERT_TRUE(pQuest->AddInventoryListener());
    ASSERT_GE(pInventory->CreateItems(Sword, 1, gEStackType_Normal), 0);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 1u) << "a new stack counts";
    // The reset clears the counter and ends the watch together. The stack then grows to 2
    // unnoticed, and the watch added after it takes those 2 as its base.
    pQuest->Reset();
    TSI32 const iStack = pInventory->FindStackIndex(Sword, gEStackType_Normal, -1);
    pInventory->SetAmount(iStack, 2, TSTrue);
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u) << "no watch after the reset";
    ASSERT_TRUE(pQuest->AddInventoryListener());
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_iBase, 2);

    // A loaded save game drops the watch; the next one takes the loaded
    // counter into its base.
    {
        bCMemoryStream Block;
        ASSERT_EQ(CQuestProgressManagerAccess::Write(*m_pManager, Block), bEResult_Ok);
        // The block was saved with a counter of 0. Setting it to 1 afterwards makes it visible
        // that loading really overwrites the counter.
        pQuest->AccessDeliveryEntities()[0].m_u32Counter = 1;
        // Writing left the position at the end of the block; reading has to begin where the
        // writing began.
        Block.Seek(0, bEStreamSeekMode_Begin);
        ASSERT_EQ(CQuestProgressManagerAccess::Read(*m_pManager, Block), bEResult_Ok);
        EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u) << "the saved counter";
        pInventory->SetAmount(iStack, 1, TSTrue);
        EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u) << "no watch after the load";
        // The stack was lowered to 1 while no watch was on. With a loaded counter of 0 the new
        // base is simply the 1 sword held.
        ASSERT_TRUE(pQuest->AddInventoryListener());
        EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_iBase, 1);
    }

    // The inventory goes first: the quest forgets its watch and takes one
    // again when the destination carries something anew.
    ASSERT_TRUE(m_pTrader->RemovePropertySet(pInventory));
    EXPECT_FALSE(pQuest->AddInventoryListener());
    ASSERT_NE(AddComponent<gCInventory_PS>(*m_pTrader), nullptr);
    EXPECT_TRUE(pQuest->AddInventoryListener());
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_iBase, 0);
}

// --- game events ----------------------------------------------------------------------

// A kill counts for Kill, Defeat, DriveAway and Duel quests and fails the
// quests that needed the killed one: the destination of an item quest, an
// unreported witness, an unbrought or unguided first entity, the
// destination of a bring quest, an arena opponent. Killing the player
// reaches no quest.
TEST_F(QuestProgress, AKillCountsOrFailsByTheQuestsType)
{
    eCDynamicEntity * pWolf = Character("Wolf");
    struct SRow
    {
        // A row gives the type, the first entity with its counter, the destination, and what the
        // wolf's death must leave behind. The amount is 2 in each row, so a first counter of 2
        // means that this entity is already done.
        gEQuestType   enuType;
        char const *  pcFirst;
        TSU32         u32FirstCounter;
        char const *  pcDestination;
        gEQuestStatus enuStatus;
        TSU32         u32Counter; // the first entity's, after the kill
    };
    int iQuest = 0;
    // The rows come in pairs that differ in one point. An unreported wolf fails a Report quest,
    // one already reported doesn't. The wolf as destination fails a BringNpc quest, but leaves a
    // FollowNpc quest running. A HasItems quest fails through its own destination and not through
    // another character's death.
    for (SRow const & Row : {SRow{gEQuestType_Kill, "Wolf", 0, "", gEQuestStatus_Running, 1},
                             SRow{gEQuestType_Duel, "Wolf", 0, "", gEQuestStatus_Running, 1},
                             SRow{gEQuestType_HasItems, "It_Gold", 0, "Wolf", gEQuestStatus_Failed, 0},
                             SRow{gEQuestType_HasItems, "It_Gold", 0, "Trader", gEQuestStatus_Running, 0},
                             SRow{gEQuestType_Report, "Wolf", 0, "", gEQuestStatus_Failed, 0},
                             SRow{gEQuestType_Report, "Wolf", 2, "", gEQuestStatus_Running, 2},
                             SRow{gEQuestType_BringNpc, "Wolf", 0, "", gEQuestStatus_Failed, 0},
                             SRow{gEQuestType_BringNpc, "Sheep", 0, "Wolf", gEQuestStatus_Failed, 0},
                             SRow{gEQuestType_BringNpc, "Wolf", 2, "", gEQuestStatus_Running, 2},
                             SRow{gEQuestType_FollowNpc, "Wolf", 0, "", gEQuestStatus_Failed, 0},
                             SRow{gEQuestType_FollowNpc, "Sheep", 0, "Wolf", gEQuestStatus_Running, 0},
                             SRow{gEQuestType_Arena, "Wolf", 0, "", gEQuestStatus_Failed, 0},
                             SRow{gEQuestType_EnterArea, "Wolf", 0, "", gEQuestStatus_Running, 0}})
    {
        std::string const strName = "Q_Kill" + std::to_string(iQuest++);
        gCQuest *         pQuest  = AddQuest(strName.c_str(), Row.enuType);
        Deliver(*pQuest, Row.pcFirst, 2, Row.u32FirstCounter);
        // The bear stays at 0 of 2, so no row can complete its quest. Any change of status must
        // then come from the death itself.
        Deliver(*pQuest, "Bear", 2, 0);
        pQuest->SetDestinationEntity(bCString(Row.pcDestination));
        pQuest->SetStatus(gEQuestStatus_Running);
        // The player's death is reported first, on the untouched quest, to show that the call is
        // accepted but changes nothing.
        EXPECT_TRUE(m_pManager->OnNPCKilled(*m_pPlayer));
        EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Running) << strName << ": the player's death";
        EXPECT_TRUE(m_pManager->OnNPCKilled(*pWolf));
        EXPECT_EQ(pQuest->GetStatus().GetValue(), Row.enuStatus) << strName;
        EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, Row.u32Counter) << strName;
        // Takes the quest out before the next row, so that a kill meets one quest at a time. The
        // pointer is not used after this.
        m_pManager->RemoveQuest(pQuest);
    }
    // An open quest that fails becomes obsolete.
    gCQuest * pOpen = AddQuest("Q_KillOpen", gEQuestType_Report);
    Deliver(*pOpen, "Wolf", 1, 0);
    // The same death that fails a running report quest makes this one obsolete, because it was
    // never started.
    m_pManager->OnNPCKilled(*pWolf);
    EXPECT_EQ(pOpen->GetStatus().GetValue(), gEQuestStatus_Obsolete);
}

// An arena fight: running the quest opens the arena; the player beaten by
// an opponent loses it and the arena closes; killing that opponent then
// makes the lost quest obsolete. Leaving the running arena loses a
// sparring; another character leaving reaches no quest.
TEST_F(QuestProgress, AnArenaFightIsLostByDefeatOrLeavingAndEndsWithTheOpponentsDeath)
{
    eCDynamicEntity * pRing    = Character("Ring");
    // The quest knows its arena only by the name of the entity that carries this component, given
    // to it as the destination.
    auto *            pArena   = AddComponent<gCArena_PS>(*pRing);
    eCDynamicEntity * pFighter = Character("Fighter");
    ASSERT_NE(pArena, nullptr);
    gCQuest * pFight = AddQuest("Q_Fight", gEQuestType_Arena);
    pFight->SetDestinationEntity(bCString("Ring"));
    Deliver(*pFight, "Fighter", 1, 0);
    ASSERT_TRUE(m_pManager->RunQuest(pFight));
    EXPECT_EQ(pArena->GetStatus().GetValue(), gEArenaStatus_Running);

    auto * pNPC = static_cast<gCNPC_PS *>(m_pPlayer->GetPropertySet(eEPropertySetType_NPC));
    ASSERT_NE(pNPC, nullptr);
    // The defeat call names only the loser. Who won is read from the attacker stored in the
    // player's NPC component, so it has to be set before the call.
    pNPC->SetCurrentAttackerEntity(eCEntityProxy(pFighter));
    EXPECT_TRUE(m_pManager->OnNPCDefeated(*m_pPlayer));
    EXPECT_EQ(pFight->GetStatus().GetValue(), gEQuestStatus_Lost);
    EXPECT_EQ(pArena->GetStatus().GetValue(), gEArenaStatus_None);
    EXPECT_FALSE(pFight->IsInFinalState()) << "the opponent lives: the fight may be fought again";
    // Lost is not final, so the quest still reacts to the fighter's death, and it goes to Obsolete
    // rather than Failed.
    m_pManager->OnNPCKilled(*pFighter);
    EXPECT_EQ(pFight->GetStatus().GetValue(), gEQuestStatus_Obsolete);

    gCQuest * pSparring = AddQuest("Q_Sparring", gEQuestType_Sparring);
    pSparring->SetDestinationEntity(bCString("Ring"));
    Deliver(*pSparring, "Fighter", 1, 0);
    ASSERT_TRUE(m_pManager->RunQuest(pSparring));
    // The calls return true although they change nothing. The status has to be looked at to see
    // whether a quest was reached.
    EXPECT_TRUE(m_pManager->OnLeave(*pFighter, bCString("Ring")));
    EXPECT_EQ(pSparring->GetStatus().GetValue(), gEQuestStatus_Running) << "only the player's leaving counts";
    EXPECT_TRUE(m_pManager->OnLeave(*m_pPlayer, bCString("Elsewhere")));
    EXPECT_EQ(pSparring->GetStatus().GetValue(), gEQuestStatus_Running);
    EXPECT_TRUE(m_pManager->OnLeave(*m_pPlayer, bCString("Ring")));
    EXPECT_EQ(pSparring->GetStatus().GetValue(), gEQuestStatus_Lost);
    EXPECT_EQ(pArena->GetStatus().GetValue(), gEArenaStatus_None);

    // Defeats count for Defeat quests; a sparring won by the player counts
    // the defeated opponent and is won.
    gCQuest * pDefeat = AddQuest("Q_Defeat", gEQuestType_Defeat);
    Deliver(*pDefeat, "Fighter", 2, 0);
    ASSERT_TRUE(m_pManager->RunQuest(pDefeat));
    ASSERT_TRUE(pSparring->SetStatus(gEQuestStatus_Running, false, false)) << "a lost fight runs again";
    // One defeat reaches two quests: Q_Defeat moves to 1 of 2 and goes on, while the sparring
    // reaches 1 of 1 and is won. Q_Fight names the same fighter but is already obsolete.
    m_pManager->OnNPCDefeated(*pFighter);
    EXPECT_EQ(pDefeat->GetDeliveryEntities()[0].m_u32Counter, 1u);
    EXPECT_EQ(pSparring->GetStatus().GetValue(), gEQuestStatus_Won);
}

// Entering an area counts for the EnterArea quests of that area, only for
// their first entity and only while the game runs.
TEST_F(QuestProgress, EnteringTheAreaCountsTheFirstEntityWhileTheGameRuns)
{
    gCQuest * pCave = AddQuest("Q_Cave", gEQuestType_EnterArea);
    pCave->SetDestinationEntity(bCString("Cave"));
    Deliver(*pCave, "player", 1, 0);
    Deliver(*pCave, "Trader", 1, 0);
    ASSERT_TRUE(m_pManager->RunQuest(pCave));
    // Two near misses before the real event: the trader enters the right area but is the second
    // entity, and the player is the first entity but enters the wrong area.
    m_pManager->OnEnter(*m_pTrader, bCString("Cave"));
    m_pManager->OnEnter(*m_pPlayer, bCString("Forest"));
    EXPECT_EQ(pCave->GetDeliveryEntities()[1].m_u32Counter, 0u) << "the first entity only";
    EXPECT_EQ(pCave->GetDeliveryEntities()[0].m_u32Counter, 0u);
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    m_pManager->OnEnter(*m_pPlayer, bCString("Cave"));
    EXPECT_EQ(pCave->GetDeliveryEntities()[0].m_u32Counter, 0u) << "not while editing";
    // Gives the mode back to the session. Without this the next entry would not count either.
    m_Game.App().SetMode(gCTestGameApp::EMode::FromSession);
    m_pManager->OnEnter(*m_pPlayer, bCString("Cave"));
    EXPECT_EQ(pCave->GetDeliveryEntities()[0].m_u32Counter, 1u);
    // The player's entry is done with 1 of 1, but the trader's 0 of 1 still holds the quest open.
    EXPECT_EQ(pCave->GetStatus().GetValue(), gEQuestStatus_Running);
    // With the trader's entry gone every remaining entity is done. The next entering runs the
    // check again and ends the quest.
    pCave->AccessDeliveryEntities().RemoveAt(1);
    m_pManager->OnEnter(*m_pPlayer, bCString("Cave"));
    EXPECT_EQ(pCave->GetStatus().GetValue(), gEQuestStatus_Success);
}

// The keyword "player" in any case names the session's player.
TEST_F(QuestProgress, ThePlayerKeywordNamesTheSessionsPlayerInAnyCase)
{
    EXPECT_EQ(gCQuest::GetEntityByKeyword(bCString("PLAYER")), static_cast<eCEntity *>(m_pPlayer));
    EXPECT_EQ(gCQuest::GetEntityByKeyword(bCString("Trader")), static_cast<eCEntity *>(m_pTrader));
    // For the template look-up the keyword leads to the player's template, whose name differs from
    // the keyword.
    eCTemplateEntity * pHero = gCQuest::GetTemplateEntityByKeyword(bCString("Player"));
    ASSERT_NE(pHero, nullptr);
    EXPECT_STREQ(pHero->GetName().GetText(), "PC_Hero");
    EXPECT_TRUE(gCQuest::IsEqualEntity(*m_pPlayer, bCString("pLayer")));
    EXPECT_FALSE(gCQuest::IsEqualEntity(*m_pTrader, bCString("player")));
    EXPECT_TRUE(gCQuest::IsEqualEntity(*m_pTrader, bCString("Trader")));
    EXPECT_FALSE(gCQuest::IsEqualEntity(*m_pTrader, bCString("trader"))) << "other names compare exactly";
    EXPECT_TRUE(gCQuest::IsEqualEntity(bCString("player"), bCString("PLAYER")));
    // The keyword also matches when the other side is the player entity's real name, so both ways
    // of naming the player compare as equal.
    EXPECT_TRUE(gCQuest::IsEqualEntity(m_pPlayer->GetName(), bCString("player")));
    EXPECT_FALSE(gCQuest::IsEqualEntity(bCString("Trader"), bCString("player")));
    // Entities and components by name and identifier; a missing entity is
    // dead, one without an NPC component alive.
    EXPECT_EQ(g_GetEntityIDFromName(bCString("Trader")), m_pTrader->GetID());
    EXPECT_FALSE(g_GetEntityIDFromName(bCString("Nobody")).IsValid());
    EXPECT_EQ(CQuestProgressLookups::GetPropertyIDFromString(bCString("Trader")), m_pTrader->GetID());
    EXPECT_EQ(CQuestProgressLookups::GetNPC(m_pPlayer->GetID()),
              static_cast<gCNPC_PS *>(m_pPlayer->GetPropertySet(eEPropertySetType_NPC)));
    // The trader exists but has no inventory, which gives null just as a look-up without a result
    // does.
    EXPECT_EQ(CQuestProgressLookups::GetInventory(bCString("Trader")), nullptr);
    EXPECT_TRUE(CQuestProgressLookups::IsDead(bCString("Nobody")));
    EXPECT_FALSE(CQuestProgressLookups::IsDead(bCString("Trader")));
    EXPECT_FALSE(CQuestProgressLookups::IsDead(m_pPlayer->GetID()));

    gCQuest * pQuest = AddQuest("Q_Keywords", gEQuestType_Report);
    Deliver(*pQuest, "Player", 1, 0);
    // The entry was written with the keyword, and the question is asked with the player's real
    // name. The two must still meet.
    EXPECT_TRUE(pQuest->IsEntityDeliveryEntity(m_pPlayer->GetName()));
    EXPECT_FALSE(pQuest->IsEntityDeliveryEntity(bCString("Trader")));
}

// --- the manager in the game ------------------------------------------------------------

// A new chapter closes the quests it leaves behind through the status
// machine: messages unless told not to, the status scripts; the same
// chapter again does nothing.
TEST_F(QuestProgress, ANewChapterClosesOlderQuestsWithTheirMessages)
{
    // A quest is left behind when the chapter is greater than its end chapter: at 3 this one with
    // 2 is cancelled and the one with 4 is kept, and at 5 both go.
    gCQuest * pRunning = AddQuest("Q_Old", gEQuestType_Kill);
    pRunning->SetEndChapter(2);
    pRunning->AccessCancelledQuestScript() = bCString("OnOldCancelled");
    ASSERT_TRUE(m_pManager->RunQuest(pRunning));
    gCQuest * pQuiet = AddQuest("Q_Quiet", gEQuestType_Kill);
    pQuiet->SetEndChapter(4);
    ASSERT_TRUE(m_pManager->RunQuest(pQuiet));
    // Running the quests may have left calls and lines behind. Both records are started afresh so
    // that the counts below belong to the chapter change alone.
    m_Scripts.m_arrCalls.clear();
    TSI32 iLine = LogCount();
    m_pManager->SetCurrentChapter(3, TSFalse);
    EXPECT_EQ(pRunning->GetStatus().GetValue(), gEQuestStatus_Cancelled);
    EXPECT_EQ(LogSince(iLine).size(), 1u) << "the cancel message";
    EXPECT_EQ(m_Scripts.Calls("OnOldCancelled").size(), 1u);
    // Brings the cancelled quest back to Running, so that a repeated close would show. The line
    // index is taken after that, since these steps can print messages themselves.
    m_pManager->OpenQuest(pRunning);
    m_pManager->RunQuest(pRunning);
    iLine = LogCount();
    m_pManager->SetCurrentChapter(3, TSFalse);
    EXPECT_EQ(pRunning->GetStatus().GetValue(), gEQuestStatus_Running) << "the chapter did not change";
    // The second argument suppresses the messages, not the change: both quests are cancelled and
    // the log stays as long as it was.
    m_pManager->SetCurrentChapter(5, TSTrue);
    EXPECT_EQ(pRunning->GetStatus().GetValue(), gEQuestStatus_Cancelled);
    EXPECT_EQ(pQuiet->GetStatus().GetValue(), gEQuestStatus_Cancelled);
    EXPECT_EQ(LogCount(), iLine) << "no messages";
}

namespace
{
    // Stands in for the timer's sleep and returns at once, so the simulated frames take no real
    // time.
    void QuestProgressNoSleep(TSU32, void *) {}
} // namespace

// In retro mode the quest messages give way to one notice "GO_NewLogText"
// at most once in a second of frame time: two changes half a second apart
// after a quiet second show one notice; a change in a frame below the
// second shows none, and the flag is gone after every frame.
TEST_F(QuestProgress, RetroModeShowsOneNoticeASecondForTheQuestChanges)
{
    // The timer is one instance for the whole process. What is changed on it here would reach
    // later tests, which is why it is restarted further down.
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetMinFPS(0.0f);
    Timer.SetSleep(&QuestProgressNoSleep, nullptr);
    // One simulated frame. The timer has to be updated before RunTextOutputs, because the manager
    // measures the time since its last notice by the frame time.
    auto const Frame = [&](TSF32 a_fMilliseconds)
    {
        Timer.SetFixedFrameTime(a_fMilliseconds);
        Timer.IncreaseMasterFrameCounter();
        Timer.Update(TSFalse);
        m_pManager->RunTextOutputs();
    };
    m_pManager->SetRetroQuestMessageSystemActivated(true);
    gCQuest * pQuest = AddQuest("Q_Retro", gEQuestType_Kill);
    Frame(1000.0f);
    // Makes sure that the full second arrives as frame time and is not shortened on the way. The
    // sums below depend on it.
    ASSERT_FLOAT_EQ(Timer.GetFrameTimeInSeconds(), 1.0f);
    TSI32 const iLine = LogCount();
    ASSERT_TRUE(m_pManager->RunQuest(pQuest));
    EXPECT_EQ(LogCount(), iLine) << "no quest message in retro mode";
    EXPECT_TRUE(m_pManager->GetLogTextAddedForQuest());
    // The quiet second and this half make 1.5 seconds without a notice, so the change is told now
    // and the count begins again.
    Frame(500.0f);
    ASSERT_EQ(LogSince(iLine).size(), 1u);
    EXPECT_EQ(HudLogLines(*m_pHud)[iLine].m_enuType, static_cast<gELogMessageType>(2));
    EXPECT_EQ(LogSince(iLine)[0], bCString(eCLocString(bCString("GO_NewLogText")).GetText()).GetText());
    EXPECT_FALSE(m_pManager->GetLogTextAddedForQuest());
    m_pManager->CloseQuest(pQuest, TSFalse);
    // Only 0.5 seconds have passed since the notice, so the closing is not told, and its flag is
    // dropped all the same.
    Frame(500.0f);
    EXPECT_EQ(LogSince(iLine).size(), 1u) << "half a second since the notice";
    EXPECT_FALSE(m_pManager->GetLogTextAddedForQuest()) << "cleared, not kept for later";
    // By now 1.1 seconds have passed, enough for another notice, but no flag is up. A change that
    // came too early is not made up for later.
    Frame(600.0f);
    EXPECT_EQ(LogSince(iLine).size(), 1u) << "nothing new to tell";

    // Outside retro mode nothing is shown and the flag is cleared too.
    m_pManager->SetRetroQuestMessageSystemActivated(false);
    m_pManager->SetLogTextAddedForQuest();
    // Two seconds would be long enough for a notice, so it is the switched-off mode alone that
    // keeps the log unchanged.
    Frame(2000.0f);
    EXPECT_EQ(LogSince(iLine).size(), 1u);
    EXPECT_FALSE(m_pManager->GetLogTextAddedForQuest());
    Timer.Restart();

    // The setting is read after start-up.
    gSGameOptions::GetInstance().m_RetroQuestMessageSystem.Set(eECfgLayer_Global, true);
    EXPECT_EQ(m_pManager->PostInitialize(), bEResult_Ok);
    EXPECT_TRUE(m_pManager->GetRetroQuestMessageSystemActivated());
    gSGameOptions::GetInstance().m_RetroQuestMessageSystem.Set(eECfgLayer_Global, false);
}

// The statistics page: the counts by type and a list per status and of all
// quests with their topic, type, status and location.
TEST_F(QuestProgress, TheStatisticsListTheQuestsByStatusAndCountThemByType)
{
    gCQuest * pWon = AddQuest("Q_StatWon", gEQuestType_Sparring);
    pWon->SetStatus(gEQuestStatus_Won);
    pWon->SetLocationInfo(gEInfoLocation_Harbor);
    gCQuest * pSilent = AddQuest("Q_StatSilent", gEQuestType_Kill);
    pSilent->SetStatus(gEQuestStatus_Success);
    pSilent->SetSilent(true);
    AddQuest("Q_StatOpen", gEQuestType_Kill);
    // The won sparring is the one that counts here: Won is a success for this number just as
    // Success is.
    EXPECT_EQ(m_pManager->GetQuestCount_Succeeded(), 1) << "the silent success is not counted";

    // The caller owns the page that CreateStatistics returns, and the unique_ptr deletes it. The
    // lists found below are its children and are used only while it lives.
    std::unique_ptr<eCStatistic> pPage(m_pManager->CreateStatistics());
    auto *                       pText = dynamic_cast<eCStatisticText *>(pPage.get());
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(pText->GetTitle().GetText(), "Quests");
    // The lines are read after an update, which brings the counts up to date.
    pText->Update();
    std::vector<std::string> arrLines;
    for (TSI32 i = 0; i < pText->GetItemCount(); ++i)
        arrLines.emplace_back(pText->GetItemAt(i).m_strText.GetText());
    // The silent quest is left out of the succeeded count but not out of these: 2 Kill and 1
    // Sparring make the 3 of "All".
    EXPECT_EQ(arrLines,
              (std::vector<std::string>{"Quests:", "All: 3", "HasItems: 0", "Report: 0", "Kill: 2", "Defeat: 0",
                                        "DriveAway: 0", "Arena: 0", "BringNpc: 0", "FollowNpc: 0", "EnterArea: 0",
                                        "Plunder: 0", "Sparring: 1", "Duel: 0"}));
    std::vector<std::string> arrLists;
    eCStatisticList *        pWonList = nullptr;
    eCStatisticList *        pAll     = nullptr;
    // The children are walked by their sibling links, and their titles are collected in that
    // order, so the comparison below checks the order of the lists too.
    for (eCStatistic * pChild = pText->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        arrLists.emplace_back(pChild->GetTitle().GetText());
        if (arrLists.back() == "Won")
            pWonList = dynamic_cast<eCStatisticList *>(pChild);
        if (arrLists.back() == "All")
            pAll = dynamic_cast<eCStatisticList *>(pChild);
    }
    EXPECT_EQ(arrLists, (std::vector<std::string>{"Open", "Running", "Success", "Failed", "Obsolete", "Cancelled",
                                                  "Lost", "Won", "All"}));
    ASSERT_NE(pWonList, nullptr);
    ASSERT_NE(pAll, nullptr);
    ASSERT_EQ(pWonList->GetColumnCount(), 4);
    EXPECT_STREQ(pWonList->GetColumnName(3).GetText(), "Location");
    // Cells are addressed by column: 1 is the type, 2 the status, 3 the location. The topic in
    // column 0 is not compared.
    bTObjArray<eSStatisticRow> arrRows;
    pWonList->BuildRows(arrRows);
    ASSERT_EQ(arrRows.GetCount(), 1);
    EXPECT_STREQ(arrRows[0].m_arrTexts[1].GetText(), "Sparring");
    EXPECT_STREQ(arrRows[0].m_arrTexts[2].GetText(), "Won");
    EXPECT_STREQ(arrRows[0].m_arrTexts[3].GetText(), "Harbor");
    // The same array is passed again and holds 3 rows afterwards, not 1 + 3: BuildRows replaces
    // the old content instead of adding to it.
    pAll->BuildRows(arrRows);
    EXPECT_EQ(arrRows.GetCount(), 3);
}

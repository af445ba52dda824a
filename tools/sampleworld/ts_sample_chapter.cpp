// The change to the second chapter: a quest whose success runs the script
// library's chapter change, and the talk that succeeds it.

#include "tools/sampleworld/ts_sample_chapter.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandquest.h"
#include "game/infos/ts_infocommandscript.h"
#include "game/infos/ts_infoconditionscript.h"
#include "game/quests/ts_quest.h"
#include "tools/sampleworld/ts_sample_brawl.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleHeraldName       = "Sample_Herald";
char const * const g_pcSampleChapterQuestName = "Sample_ChapterTwo";
char const * const g_pcSampleStewardName      = "Sample_Steward";

namespace
{
    // The herald's line and the player's, each with its sound.
    SSampleVoiceLine const g_arrChapterLines[] = {
        {"INFO_Sample_Herald_News", {230.0, 250.0, 220.0}, 6},
        {"INFO_Sample_Herald_News_Ask", {180.0, 195.0}, 3},
        {"INFO_Sample_Herald_Farewell", {190.0}, 2},
        {"INFO_Sample_Steward_Orders_Ask", {180.0, 200.0}, 2},
        {"INFO_Sample_Steward_Orders", {150.0, 140.0}, 2},
        {"INFO_Sample_Steward_Meal_Ask", {185.0, 170.0}, 2},
        {"INFO_Sample_Steward_Release_Ask", {175.0, 195.0}, 2},
        {"INFO_Sample_Steward_Release", {145.0, 155.0}, 2},
        {"INFO_Sample_Steward_Road_Ask", {190.0, 180.0}, 2},
        {"INFO_Sample_Steward_Duel_Ask", {200.0, 185.0}, 2},
        {"INFO_Sample_Steward_Farewell", {190.0}, 2},
        {"INFO_Sample_Steward_Peace_Ask", {185.0, 205.0}, 3},
        {"INFO_Sample_Steward_Peace", {150.0, 160.0}, 3},
    };

    gCInfo * NewHeraldChoice(gEInfoCondType a_enuCondition, TSU32 a_u32SortID)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(g_pcSampleHeraldName));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        pInfo->SetSortID(a_u32SortID);
        return pInfo;
    }

    gCInfo * NewStewardChoice(gEInfoCondType a_enuCondition, TSU32 a_u32SortID, char const * a_pcAsk)
    {
        gCInfo * pInfo = NewHeraldChoice(a_enuCondition, a_u32SortID);
        pInfo->SetOwner(bCString(g_pcSampleStewardName));
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(a_pcAsk));
        return pInfo;
    }

    // A script of the library the info calls at once for the steward (and
    // the player), with its argument.
    void StewardRun(gCInfo & a_Info, char const * a_pcScript, TSI32 a_iParam = 0, char const * a_pcSelf = "npc")
    {
        auto * pRun = static_cast<gCInfoCommandRunScript *>(gCInfoCommandRunScript::CreateObject());
        pRun->SetScript(eCScriptProxyScript(bCString(a_pcScript)));
        pRun->SetSelf(bCString(a_pcSelf));
        pRun->SetOther(bCString("player"));
        pRun->SetParam(bTPropertyInt<0>(a_iParam));
        a_Info.InsertComSeqItem(pRun);
        pRun->ReleaseReference();
    }

    // The story's item line: the player is handed that many of the item
    // (its template by name), and the HUD's item log names them.
    void StewardGive(gCInfo & a_Info, char const * a_pcTemplate, TSI32 a_iCount)
    {
        auto * pRun = static_cast<gCInfoCommandRunScript *>(gCInfoCommandRunScript::CreateObject());
        pRun->SetScript(eCScriptProxyScript(bCString("CreateItemsLog")));
        pRun->SetSelf(bCString("player"));
        pRun->SetOther(bCString(a_pcTemplate));
        pRun->AccessOtherType().SetValue(gEOtherType_TemplateEntity);
        pRun->SetParam(bTPropertyInt<0>(a_iCount));
        a_Info.InsertComSeqItem(pRun);
        pRun->ReleaseReference();
    }

    // An AI function the steward plays out before the info goes on.
    void StewardPlay(gCInfo & a_Info, char const * a_pcScript, TSI32 a_iParam = -1)
    {
        auto * pPlay = static_cast<gCInfoCommandRunAIScript *>(gCInfoCommandRunAIScript::CreateObject());
        pPlay->SetAIScriptName(bCString(a_pcScript));
        pPlay->SetSelf(bCString("npc"));
        pPlay->SetOther(bCString("player"));
        pPlay->SetParam(bTPropertyInt<-1>(a_iParam));
        a_Info.InsertComSeqItem(pPlay);
        pPlay->ReleaseReference();
    }

    // The choice is offered only while the script answers yes for the
    // steward and the other entity.
    void StewardOnlyIf(gCInfo & a_Info, char const * a_pcScript, char const * a_pcOther)
    {
        auto * pIf              = static_cast<gCInfoConditionScript *>(gCInfoConditionScript::CreateObject());
        pIf->AccessScriptName() = bCString(a_pcScript);
        pIf->AccessSelf()       = bCString("npc");
        pIf->AccessOther()      = bCString(a_pcOther);
        a_Info.InsertCondSeqItem(pIf);
        pIf->ReleaseReference();
    }

    // The steward of the hall: his orders, his meal and his release run the
    // story's small commands on him (his level, his attitude and damage
    // locks, his AI's lock, a tutorial hint, the clock, the music, his
    // routine, his pay, a pending autosave) and darken the hall (a black
    // screen over the frame, from his orders to his release); a question
    // about the road is offered only far from the village's well, those
    // about duels only after one. He also settles the player's quarrel with
    // the brawler, who forgets the fight he lost.
    bool WriteStewardInfos()
    {
        // He watches the player until his release gives him the default
        // routine again.
        bool bDone = g_SampleWriteTalkerTemplate(g_pcSampleStewardName, "Rtn_AmbientObserve");
        {
            gCInfo * pInfo = NewStewardChoice(gEInfoCondType_General, 59, "INFO_Sample_Steward_Peace_Ask");
            g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey("INFO_Sample_Steward_Peace"));
            // The memory cleared is the brawler's, named, not the
            // steward's own: the steward never fought the player.
            StewardRun(*pInfo, "OnQuest_ClearNPCmemory", 0, g_pcSampleBrawlerName);
            bDone = g_SampleSaveInfo(pInfo, "Sample_Steward_Peace") && bDone;
        }
        {
            gCInfo * pInfo = NewStewardChoice(gEInfoCondType_General, 60, "INFO_Sample_Steward_Orders_Ask");
            g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey("INFO_Sample_Steward_Orders"));
            StewardRun(*pInfo, "SetSkillsToLevel", 10);
            StewardRun(*pInfo, "OnQuest_SetAttidudeLock_Friend");
            StewardRun(*pInfo, "OnQuest_SetDamageCalculationType_Immortal");
            StewardRun(*pInfo, "OnQuest_LockAIResult", 1);
            StewardRun(*pInfo, "StartInfoTutorial", 1);
            StewardRun(*pInfo, "JumpPlayerTime", 22);
            StewardPlay(*pInfo, "FadeOutMusic", 300);
            // The hall goes dark, blended in over a second; when it is
            // stopped it ends at once, with no blend-out.
            StewardRun(*pInfo, "StartBlackScreen_AbruptBlendOut");
            bDone = g_SampleSaveInfo(pInfo, "Sample_Steward_Orders") && bDone;
        }
        {
            gCInfo * pInfo = NewStewardChoice(gEInfoCondType_General, 61, "INFO_Sample_Steward_Meal_Ask");
            // The dark ends at once, and comes again for his meal, to
            // fade out when it stops.
            StewardRun(*pInfo, "StopBlackScreen");
            StewardRun(*pInfo, "StartBlackScreen");
            StewardPlay(*pInfo, "DrinkBottle");
            StewardPlay(*pInfo, "DrinkBeer");
            StewardPlay(*pInfo, "EatStew");
            StewardPlay(*pInfo, "EatMeat");
            StewardPlay(*pInfo, "EatPlant");
            StewardPlay(*pInfo, "ReadLetter");
            StewardPlay(*pInfo, "UnholdAll");
            bDone = g_SampleSaveInfo(pInfo, "Sample_Steward_Meal") && bDone;
        }
        {
            gCInfo * pInfo = NewStewardChoice(gEInfoCondType_General, 62, "INFO_Sample_Steward_Release_Ask");
            g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey("INFO_Sample_Steward_Release"));
            StewardRun(*pInfo, "OnQuest_SetAttidudeLock_None");
            StewardRun(*pInfo, "OnQuest_SetDamageCalculationType_Monster");
            StewardRun(*pInfo, "OnQuest_SetDamageCalculationType_Normal");
            StewardRun(*pInfo, "OnQuest_LockAIResult", 0);
            StewardRun(*pInfo, "SetRoutineContinueRoutine");
            // He pays the player five gold for his time.
            StewardGive(*pInfo, "It_Gold", 5);
            StewardRun(*pInfo, "RequestAutosave");
            StewardRun(*pInfo, "StartAutosaveWhenReady");
            StewardPlay(*pInfo, "FadeInMusic", 300);
            StewardRun(*pInfo, "StopBlackScreen");
            bDone = g_SampleSaveInfo(pInfo, "Sample_Steward_Release") && bDone;
        }
        {
            gCInfo * pInfo = NewStewardChoice(gEInfoCondType_General, 63, "INFO_Sample_Steward_Road_Ask");
            pInfo->SetPermanent(true);
            StewardOnlyIf(*pInfo, "IsNot_NearEntity", "Sample_Stone");
            bDone = g_SampleSaveInfo(pInfo, "Sample_Steward_Road") && bDone;
        }
        char const * const arrDuels[][2] = {{"IsDuel_Won", "Sample_Steward_DuelWon"},
                                            {"IsDuel_Lost", "Sample_Steward_DuelLost"},
                                            {"IsDuel_Cancel", "Sample_Steward_DuelCancel"},
                                            {"IsDuel_NotWon", "Sample_Steward_DuelNotWon"}};
        TSU32              u32Sort       = 64;
        for (auto const & arrDuel : arrDuels)
        {
            gCInfo * pInfo = NewStewardChoice(gEInfoCondType_General, u32Sort++, "INFO_Sample_Steward_Duel_Ask");
            StewardOnlyIf(*pInfo, arrDuel[0], "player");
            bDone = g_SampleSaveInfo(pInfo, arrDuel[1]) && bDone;
        }
        {
            gCInfo * pInfo = NewStewardChoice(gEInfoCondType_End, 70, "INFO_Sample_Steward_Farewell");
            pInfo->SetPermanent(true);
            bDone = g_SampleSaveInfo(pInfo, "Sample_Steward_Farewell") && bDone;
        }
        return bDone;
    }
} // namespace

bool g_WriteSampleChapterDocuments()
{
    bool bDone = g_SampleWriteVoiceLines(g_arrChapterLines);
    bDone      = g_SampleWriteTalkerTemplate(g_pcSampleHeraldName) && bDone;
    if (!g_SampleMakeRawFolder(gCQuest::GetClassRawPath()) || !g_SampleMakeRawFolder(gCInfo::GetClassRawPath()))
        return false;
    // The first chapter's end: its success is the change of chapter.
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        pQuest->SetType(bTPropertyContainer<gEQuestType>(gEQuestType_Report));
        pQuest->SetLogTopic(gCQuestLocString(bCString("quest:QUEST_Sample_ChapterTwo")));
        pQuest->SetSucceededQuestScript(eCScriptProxyScript(bCString("OnQuestSuccess_ChangeToChapter2")));
        bDone = pQuest->SaveRawAs(bCString(g_pcSampleChapterQuestName), gCQuest::GetClassRawPath()) && bDone;
        pQuest->ReleaseReference();
    }
    // The news: the player asks, the herald tells of the old mine, and the
    // first chapter is over. Told once.
    {
        gCInfo * pInfo = NewHeraldChoice(gEInfoCondType_General, 50);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrChapterLines[1].m_pcKey));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrChapterLines[0].m_pcKey));
        auto * pSucceed = static_cast<gCInfoCommandSucceedQuest *>(gCInfoCommandSucceedQuest::CreateObject());
        pSucceed->SetQuestName(bCString(g_pcSampleChapterQuestName));
        pInfo->InsertComSeqItem(pSucceed);
        pSucceed->ReleaseReference();
        bDone = g_SampleSaveInfo(pInfo, "Sample_Herald_News") && bDone;
    }
    // The farewell ends the talk, as often as it is chosen.
    {
        gCInfo * pInfo = NewHeraldChoice(gEInfoCondType_End, 51);
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrChapterLines[2].m_pcKey));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Herald_Farewell") && bDone;
    }
    return WriteStewardInfos() && bDone;
}

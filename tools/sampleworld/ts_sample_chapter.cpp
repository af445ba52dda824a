// The change to the second chapter: a quest whose success runs the script
// library's chapter change, and the talk that succeeds it.

#include "tools/sampleworld/ts_sample_chapter.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandquest.h"
#include "game/quests/ts_quest.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleHeraldName       = "Sample_Herald";
char const * const g_pcSampleChapterQuestName = "Sample_ChapterTwo";

namespace
{
    // The herald's line and the player's, each with its sound.
    SSampleVoiceLine const g_arrChapterLines[] = {
        {"INFO_Sample_Herald_News", {230.0, 250.0, 220.0}, 6},
        {"INFO_Sample_Herald_News_Ask", {180.0, 195.0}, 3},
        {"INFO_Sample_Herald_Farewell", {190.0}, 2},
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
    return bDone;
}

#include "ts_sample_talk.h"

#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandaddlogtext.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocommandteach.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"

char const * const g_pcSampleScholarName      = "Sample_Scholar";
char const * const g_pcSampleBooksQuestName   = "Sample_ScholarsBooks";
unsigned const     g_u32SampleBooksExperience = 100;

namespace
{
    char const * const g_pcTalkCourierName = "Sample_Courier";

    // The spoken lines of the scholar, the courier and the player: a sound
    // of each line's key (a line without its sound takes far longer), the
    // scholar's voice between the elder's and the courier's.
    SSampleVoiceLine const g_arrTalkVoiceLines[] = {
        {"INFO_Sample_Scholar_Errand", {200.0, 185.0, 215.0}, 6},
        {"INFO_Sample_Scholar_Lesson", {210.0, 190.0, 220.0, 195.0}, 5},
        {"INFO_Sample_Courier_Books", {245.0, 265.0, 230.0}, 5},
        // The player's own lines, short, in a voice of his.
        {"INFO_Sample_Scholar_Errand_Ask", {180.0, 195.0}, 3},
        {"INFO_Sample_Scholar_Lesson_Ask", {185.0, 175.0}, 3},
        {"INFO_Sample_Scholar_Farewell", {190.0}, 2},
        {"INFO_Sample_Courier_Books_Ask", {180.0, 200.0}, 3},
    };
    void AddTeach(gCInfo & a_Info, gESkill a_enuSkill, TSI32 a_iAmount)
    {
        auto * pTeach = static_cast<gCInfoCommandTeach *>(gCInfoCommandTeach::CreateObject());
        pTeach->SetEntity1(bCString("player"));
        pTeach->SetTeachSkill(gCSkillValue(a_enuSkill, a_iAmount));
        a_Info.InsertComSeqItem(pTeach);
        pTeach->ReleaseReference();
    }

    void AddLogText(gCInfo & a_Info, char const * a_pcKey, char const * a_pcQuest)
    {
        auto * pLog = static_cast<gCInfoCommandAddLogText *>(gCInfoCommandAddLogText::CreateObject());
        pLog->SetText(gCInfoLocString(bCString("info:") + a_pcKey));
        pLog->SetQuestName(bCString(a_pcQuest));
        a_Info.InsertComSeqItem(pLog);
        pLog->ReleaseReference();
    }

    // A choice of the owner's dialogue (an Info), of that condition type.
    gCInfo * NewChoice(char const * a_pcOwner, gEInfoCondType a_enuCondition, char const * a_pcQuest, TSU32 a_u32SortID)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(a_pcOwner));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        if (a_pcQuest)
            pInfo->SetQuest(bCString(a_pcQuest));
        pInfo->SetSortID(a_u32SortID);
        return pInfo;
    }
} // namespace

bool g_SampleSaveInfo(gCInfo * a_pInfo, char const * a_pcName)
{
    bool const bDone = a_pInfo->SaveRawAs(bCString(a_pcName), gCInfo::GetClassRawPath());
    a_pInfo->ReleaseReference();
    return bDone;
}

bCString g_SampleInfoLineKey(char const * a_pcKey)
{
    return bCString("info:") + a_pcKey;
}

void g_SampleAddTalkUse(eCEntity & a_Entity)
{
    auto * pUse = static_cast<gCInteraction_PS *>(a_Entity.GetPropertySet(eEPropertySetType_Interaction));
    if (!pUse)
        return;
    // The player's interaction (which the focus and the processing range
    // ask for), and the same talk as the common one: the player's states
    // begin the use of their focus through the interaction of that type.
    for (gEInteractionType enuType : {gEInteractionType_Interact_Player, gEInteractionType_Interact_NPC})
    {
        auto * pTalk        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
        pTalk->AccessType() = enuType;
        pTalk->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_Talk")));
        pTalk->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_Talk")));
        pUse->AddInteraction(pTalk);
        pTalk->ReleaseReference();
    }
}

// A human of the sample's walker, whom the player talks to; not placed in
// the world (the play script brings him in).
bool g_SampleWriteTalkerTemplate(char const * a_pcName, char const * a_pcRoutine)
{
    eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_pcName);
    if (!pTemplate)
        return false;
    auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
    auto *                      pNpc       = new gCNPC_PS;
    auto *                      pRoutine   = new gCScriptRoutine_PS;
    eCEntityPropertySet * const arrSets[]  = {
         new gCCharacterMovement_PS, pNpc, new gCSkills_PS, pRoutine, new gCNavigation_PS, new gCDialog_PS, pAnimation,
         new gCInventory_PS};
    bool bAdded = true;
    for (eCEntityPropertySet * pSet : arrSets)
    {
        pSet->PostInitializeProperties();
        if (pSet == pAnimation)
            pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
        if (pSet == pNpc)
            pNpc->AccessSpecies() = gESpecies_Human;
        if (pSet == pRoutine && a_pcRoutine)
            pRoutine->SetRoutine(eCScriptProxyScript(bCString(a_pcRoutine)));
        bAdded = bAdded && pTemplate->AddPropertySet(pSet);
        pSet->ReleaseReference();
    }
    g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
    g_SampleAddTalkUse(*pTemplate);
    return g_SampleSaveAndReleaseTemplate(pTemplate, a_pcName) && bAdded;
}

bool g_WriteSampleTalkDocuments()
{
    bool bDone = true;
    bDone      = g_SampleWriteVoiceLines(g_arrTalkVoiceLines) && bDone;
    if (!g_SampleMakeRawFolder(gCQuest::GetClassRawPath()) || !g_SampleMakeRawFolder(gCInfo::GetClassRawPath()))
        return false;
    bDone = g_SampleWriteTalkerTemplate(g_pcSampleScholarName) && bDone;
    // The scholar's books: a report to the courier, which gives
    // experience.
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        pQuest->SetType(bTPropertyContainer<gEQuestType>(gEQuestType_Report));
        pQuest->SetLogTopic(gCQuestLocString(bCString("quest:QUEST_Sample_ScholarsBooks")));
        pQuest->SetExperiencePoints(g_u32SampleBooksExperience);
        bTObjArray<gCQuest::gSDeliveryEntity> arrTo;
        gCQuest::gSDeliveryEntity             Courier;
        Courier.m_strEntity = g_pcTalkCourierName;
        Courier.m_u32Amount = 1;
        arrTo.Add(Courier);
        pQuest->SetDeliveryEntities(arrTo);
        bDone = pQuest->SaveRawAs(bCString(g_pcSampleBooksQuestName), gCQuest::GetClassRawPath()) && bDone;
        pQuest->ReleaseReference();
    }
    // The scholar: the errand (it opens the quest and notes it in the
    // log), the lesson once the quest has succeeded, the farewell.
    {
        gCInfo * pInfo = NewChoice(g_pcSampleScholarName, gEInfoCondType_Activator, g_pcSampleBooksQuestName, 10);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Scholar_Errand_Ask"));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrTalkVoiceLines[0].m_pcKey));
        AddLogText(*pInfo, "INFO_Sample_Log_ScholarsBooks", g_pcSampleBooksQuestName);
        bDone = g_SampleSaveInfo(pInfo, "Sample_Scholar_Errand") && bDone;
    }
    {
        gCInfo * pInfo = NewChoice(g_pcSampleScholarName, gEInfoCondType_Success, g_pcSampleBooksQuestName, 11);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Scholar_Lesson_Ask"));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrTalkVoiceLines[1].m_pcKey));
        AddTeach(*pInfo, gESkill_Combat_Sword, 1);
        bDone = g_SampleSaveInfo(pInfo, "Sample_Scholar_Lesson") && bDone;
    }
    {
        gCInfo * pInfo = NewChoice(g_pcSampleScholarName, gEInfoCondType_End, nullptr, 12);
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Scholar_Farewell"));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Scholar_Farewell") && bDone;
    }
    // The courier: the scholar's message (the quest's report), his only
    // choice: it runs as the talk begins, and his talk ends with it.
    {
        gCInfo * pInfo = NewChoice(g_pcTalkCourierName, gEInfoCondType_Delivery, g_pcSampleBooksQuestName, 20);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey("INFO_Sample_Courier_Books_Ask"));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrTalkVoiceLines[2].m_pcKey));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Courier_Books") && bDone;
    }
    return bDone;
}

/*
 * Runs one info, command by command, and carries out what the info means for the party, its quest
 * and the log. Process drives it: Execute checks and charges the costs before the first command,
 * then runs the current one, and OnCommandCompleted steps on, triggers the delivery and reports
 * the end to the info system. A command that needs more time leaves m_bWaiting set, and the next
 * Process call resumes it. OnEndInfo applies the effects of the info's condition type and writes
 * its lines to the quest log. The info system may delete the object while it is told of the end,
 * so members are not touched afterwards without a test.
 */
#include "game/infos/ts_runtimeinfo.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/admin/ts_trace.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandaddlogtext.h"
#include "game/infos/ts_infocommandpickpocket.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocommandthink.h"
#include "game/infos/ts_infocommandtype.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questentityid.h"
#include "game/quests/ts_questmanager.h"

namespace
{
    // Fetched anew at each use instead of being stored; null while there is no module, which
    // callers have to test.
    gCInfoSystem * RuntimeInfoSystem()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // Calls the script with the entity as self, no other entity and 0;
    // its answer.
    TSI32 CallPartnerScript(char const * a_pcScript, eCEntity * a_pPartner)
    {
        eCScriptProxyScript const Script{bCString(a_pcScript)};
        return Script(a_pPartner, nullptr, 0);
    }

    // Calls the script with the two entities and the parameter.
    void CallScript(char const * a_pcScript, eCEntity * a_pSelf, eCEntity * a_pOther, TSI32 a_iParam)
    {
        eCScriptProxyScript const Script{bCString(a_pcScript)};
        Script(a_pSelf, a_pOther, a_iParam);
    }

    // Whether the player stands in an area with the property of that name;
    // no player or no area admin: in none.
    bool IsPlayerInArea(eCDynamicEntity * a_pPlayer, bCString const & a_strArea)
    {
        eCAreaAdmin * pAreas = eCAreaAdmin::GetInstance();
        return a_pPlayer && pAreas && pAreas->IsInAreaWithProperty(*a_pPlayer, a_strArea);
    }

    // Sets a property of a command from its text form.
    void SetCommandProperty(gCInfoCommand & a_Command, char const * a_pcProperty, char const * a_pcValue)
    {
        // A property name the command's type does not know is passed over silently, and the
        // command keeps its value.
        if (bCPropertyTypeBase const * pProperty =
                a_Command.GetObjectType()->FindPropertyTemplate(bCString(a_pcProperty)))
            pProperty->SetValueFromText(&a_Command, bCString(a_pcValue));
    }
} // namespace

gCRuntimeInfo::gCRuntimeInfo() = default;

gCRuntimeInfo::~gCRuntimeInfo()
{
    Destroy();
}

void gCRuntimeInfo::Create()
{
    Reset();
}

void gCRuntimeInfo::Reset()
{
    // Rewinds the run but keeps m_pInfo and m_bProcessingEnabled, so the same info can start again
    // from its first command.
    m_iCurrentCommandIndex = 0;
    m_bWaiting             = false;
    m_bAborted             = false;
    m_bRefusedWithoutState = false;
    // Invalidate comes here with m_pInfo already null; then only the flags and the index are
    // reset.
    if (!m_pInfo || !m_pInfo->IsValidComSeqIndex(0))
        return;
    for (int i = 0; i < m_pInfo->GetComSeqItemCount(); ++i)
        if (gCInfoCommand * pCommand = m_pInfo->GetComSeqItem(i))
            pCommand->ResetProxies();
}

void gCRuntimeInfo::Invalidate()
{
    // Lets go of the info without calling it. Destroy is the variant that notifies the info first.
    m_bProcessingEnabled = true;
    m_pInfo              = nullptr;
    Reset();
}

void gCRuntimeInfo::Destroy()
{
    // Has to come before Invalidate, which clears the pointer this call needs.
    if (m_pInfo)
        m_pInfo->ResetRuntimeInfo();
    Invalidate();
}

bool gCRuntimeInfo::IsPermanent() const
{
    // Execute uses the answer to decide whether a started info is marked as given: one found
    // permanent here is not marked.
    if (!m_pInfo)
        return false;
    gEInfoType const     enuType      = m_pInfo->GetType();
    gEInfoCondType const enuCondition = m_pInfo->GetConditionType();
    if (enuType == gEInfoType_Refuse || enuType == gEInfoType_Parent)
        return true;
    if (enuCondition == gEInfoCondType_PartDelivery || enuCondition == gEInfoCondType_Back)
        return true;
    if (m_pInfo->GetPermanent())
        return true;
    return m_pInfo->IsOwnerPlayer();
}

bool gCRuntimeInfo::IsChildInfo() const
{
    return m_pInfo && m_pInfo->IsChildInfo();
}

bool gCRuntimeInfo::IsValid(bCString & a_strMessages) const
{
    if (!m_pInfo)
        return true;
    return m_pInfo->IsValidComSeq(a_strMessages, *m_pInfo);
}

void gCRuntimeInfo::Advance()
{
    ++m_iCurrentCommandIndex;
    // The info keeps its own copy of the index, so both are moved together; changing the member
    // alone would let them drift apart.
    if (m_pInfo)
        m_pInfo->SetCurrentInfoCommandIndex(m_iCurrentCommandIndex);
}

bool gCRuntimeInfo::PrepareExecute(bool & a_bOk)
{
    // False means the info must not start, and a_bOk tells why: it is cleared when a refusal state
    // was started for the player, and left as it was when something needed is missing, such as the
    // system or the player's inventory.
    gCInfoSystem * pSystem = RuntimeInfoSystem();
    if (!pSystem || !m_pInfo)
        return false;
    // Trade and loot infos close with the trade or loot screen, once.
    gEInfoCondType const enuCondition = m_pInfo->GetConditionType();
    if ((enuCondition == gEInfoCondType_Trade || enuCondition == gEInfoCondType_MasterThief) &&
        m_pInfo->GetComSeqItemCount() > 0)
    {
        // Looks at the last command only, so an info that already ends in trade or loot gets no
        // second closing command.
        gCInfoCommand * pLast = m_pInfo->GetComSeqItem(m_pInfo->GetComSeqItemCount() - 1);
        TSI32 const     iLast = pLast ? pLast->GetCommandType() : -1;
        if (iLast != gEInfoCommand_DoTrade && iLast != gEInfoCommand_DoLoot)
        {
            int const iIndex = m_pInfo->InsertComSeqItem(
                enuCondition == gEInfoCondType_MasterThief ? gEInfoCommand_DoLoot : gEInfoCommand_DoTrade);
            if (gCInfoCommand * pClosing = m_pInfo->GetComSeqItem(iIndex))
            {
                // The new command gets its two parties through the text form of its properties, as
                // keywords and not as entity names.
                SetCommandProperty(*pClosing, "Entity1", "player");
                SetCommandProperty(*pClosing, "Entity2", "npc");
            }
        }
    }
    auto Refuse = [&](char const * a_pcState)
    {
        // Starts the named refusal state in the info system. The lambda returns false so that each
        // check can leave with it in one statement.
        pSystem->OnInfoStarted(bCString(a_pcState));
        a_bOk = false;
        return false;
    };
    // A pocket the player's skill cannot pick refuses the info before its
    // first line.
    for (int i = 0; i < m_pInfo->GetComSeqItemCount(); ++i)
    {
        // The whole sequence is searched, not just the first command, because a pocket further
        // down must stop the info before anything is charged.
        gCInfoCommand * pCommand = m_pInfo->GetComSeqItem(i);
        if (pCommand && pCommand->IsKindOf(&gCInfoCommandPickPocket::GetThisType()) &&
            static_cast<gCInfoCommandPickPocket *>(pCommand)->IsTooDifficultForPlayer())
            return Refuse("IS_2_Running_NoPickPocket");
    }
    // The price is checked first and charged last: a service the party
    // checks refuse costs nothing.
    TSI32 const       iLearnPoints = m_pInfo->GetLearnPointCost();
    TSI32 const       iGold        = m_pInfo->GetCurrentGoldCost();
    eCDynamicEntity * pPlayer      = gCInfo::GetPlayer();
    bCPropertyID      GoldID;
    if (iGold != 0)
    {
        auto * pInventory =
            pPlayer ? static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
        if (!pInventory)
            return false;
        // The player's gold stack names its template, which the game may
        // not have loaded yet: finding the template's identifier loads it,
        // and the stack is found by that identifier (the name look-up
        // passes over templates without children).
        GoldID                         = g_GetTemplateEntityIDFromName(bCString(g_pcInfoGoldItem));
        gCInventoryStack const * pGold = pInventory->FindStack(GoldID, -1);
        // Having exactly the price is enough: with a cost of 100, a stack of 100 passes and one of
        // 99 is refused.
        if (!pGold || pGold->GetAmount() < iGold)
            return Refuse("IS_2_Running_NotEnoughGold");
    }
    gCSkills_PS * pSkills =
        pPlayer ? static_cast<gCSkills_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
    if (iLearnPoints != 0)
    {
        // No skills at all is not a refusal the player is told of: a_bOk stays untouched, unlike
        // in the test below.
        if (!pSkills)
            return false;
        if (pSkills->GetSkillValue(gESkill_Stat_LP) < iLearnPoints)
            return Refuse("IS_2_Running_NotEnoughLP");
    }
    eCEntity * pPartner = pSystem->GetDialogPartnerNPC();
    // Only Join asks the script, where 0 means no. Joining a mob or as a slave is held back by the
    // area test alone.
    if (enuCondition == gEInfoCondType_Join && CallPartnerScript("CanJoinPlayerParty", pPartner) == 0)
        return Refuse("IS_2_Running_NoParty");
    if (enuCondition == gEInfoCondType_Join || enuCondition == gEInfoCondType_MobJoin ||
        enuCondition == gEInfoCondType_SlaveJoin)
    {
        auto const * pParty =
            pPartner ? static_cast<gCParty_PS const *>(pPartner->GetPropertySet(eEPropertySetType_Party)) : nullptr;
        // An empty area name sets no limit. With a name given, a missing player or area admin
        // counts as outside and refuses the info.
        if (pParty && !pParty->GetPartyArea().IsEmpty() && !IsPlayerInArea(pPlayer, pParty->GetPartyArea()))
            return Refuse("IS_2_Running_NotAllowedPartyArea");
    }
    // Give deletes gold that goes to anyone but the player, so the price leaves the game and does
    // not fill the partner's inventory.
    if (iGold > 0)
        Give(pPlayer ? pPlayer->GetID() : bCPropertyID(), pPartner ? pPartner->GetID() : bCPropertyID(), GoldID,
             static_cast<TSU32>(iGold));
    // The points were checked above, before the party tests, and are taken only now that no
    // refusal can follow.
    if (iLearnPoints > 0 && pSkills)
        pSkills->SetSkillBaseValue(gESkill_Stat_LP, pSkills->GetSkillBaseValue(gESkill_Stat_LP) - iLearnPoints);
    return true;
}

bool gCRuntimeInfo::Execute(gCInfoCommand * a_pCommand, bool a_bResumed)
{
    if (!m_pInfo)
        return false;
    // True from here on means the command is done or the run was aborted, and false means it needs
    // another call. Process tells the first two apart by m_bAborted.
    m_pInfo->SetInfoIsRunnig(true);
    // The index stays 0 while the first command waits, so without the test of a_bResumed every
    // further frame would check and charge the costs again.
    if (m_iCurrentCommandIndex == 0 && !a_bResumed)
    {
        bool bOk = true;
        if (!PrepareExecute(bOk))
        {
            m_bAborted             = true;
            // bOk is still true when no refusal state was started, which is just the case this
            // flag records.
            m_bRefusedWithoutState = bOk;
            return true;
        }
        // Set only after the checks have passed: an info refused for lack of gold is not used up
        // and can be chosen again.
        if (!IsPermanent())
            m_pInfo->SetInfoGiven(true);
    }
    if (!a_pCommand)
        return true;
    // Only a fresh start clears the proxies. A resumed command keeps the entities it was already
    // working with.
    if (!a_bResumed)
        a_pCommand->ResetProxies();
    return a_pCommand->Execute(*this, a_bResumed);
}

void gCRuntimeInfo::Process()
{
    // Covers no info, an aborted run and an index past the end. None of them reports an end to the
    // info system from here.
    if (!m_pInfo || m_bAborted || !m_pInfo->IsValidComSeqIndex(m_iCurrentCommandIndex))
    {
        m_bWaiting = false;
        return;
    }
    gCInfoCommand * pCommand = m_pInfo->GetComSeqItem(m_iCurrentCommandIndex);
    if (!pCommand)
    {
        // An empty slot is stepped over and uses up this call; the command after it starts with
        // the next one.
        Advance();
        if (gCInfoCommand * pNext = m_pInfo->GetComSeqItem(m_iCurrentCommandIndex))
            pNext->ResetProxies();
        m_bWaiting = false;
        return;
    }
    // m_bWaiting doubles as the resume flag: false on a command's first call, and true on later
    // ones once it has answered that it is not finished.
    if (!Execute(pCommand, m_bWaiting))
    {
        m_bWaiting = true;
        return;
    }
    // A refused or aborted run must not reach OnCommandCompleted, which would step on and could
    // trigger the delivery.
    if (m_bAborted)
    {
        m_bWaiting = false;
        return;
    }
    // Finishing may rebuild the offer and delete this running info; a new
    // one may even take its address. The rebuild count tells.
    gCInfoSystem * pSystem     = RuntimeInfoSystem();
    TSU32 const    u32Rebuilds = pSystem ? pSystem->GetRunningInfoRebuildCount() : 0;
    bool const     bGoesOn     = OnCommandCompleted(false);
    pSystem                    = RuntimeInfoSystem();
    // After a rebuild, this may be deleted or be a different info at the same address, so no
    // member may be read or written before all three tests have passed.
    if (!pSystem || pSystem->GetRunningInfoRebuildCount() != u32Rebuilds || !pSystem->IsRunningInfo(this))
        return;
    // Going on, the command now current stays marked as in progress, so
    // that the next frame resumes it.
    m_bWaiting = bGoesOn;
}

bool gCRuntimeInfo::OnCommandCompleted(bool a_bAbort)
{
    gCInfoSystem * pSystem = RuntimeInfoSystem();
    if (a_bAbort)
    {
        if (m_pInfo && (!m_pInfo->GetInfoIsRunnig() || m_iCurrentCommandIndex >= m_pInfo->GetComSeqItemCount()))
            m_pInfo->SetInfoIsRunnig(false);
        // May delete this object, so the function returns at once without using a member again.
        // The same holds for the other calls of OnInfoFinished below.
        if (pSystem)
            pSystem->OnInfoFinished(this);
        return false;
    }
    if (m_pInfo)
    {
        // RunInfo named the next info: this one ends where it is.
        gCInfoCommand * pCurrent = m_pInfo->GetComSeqItem(m_iCurrentCommandIndex);
        if (pCurrent && pCurrent->GetCommandType() == gEInfoCommand_RunInfo)
        {
            // Leaves before Advance, so the index still points at the RunInfo command when the
            // system is told.
            if (pSystem)
                pSystem->OnInfoFinished(this);
            return false;
        }
    }
    Advance();
    m_bWaiting = false;
    // Descriptions only describe the info in the list: passed over.
    while (m_pInfo)
    {
        // Several descriptions in a row are skipped together. The loop ends at the first other
        // command or where no command is found, for instance past the end.
        gCInfoCommand * pNext = m_pInfo->GetComSeqItem(m_iCurrentCommandIndex);
        if (!pNext || pNext->GetCommandType() != gEInfoCommand_Description)
            break;
        Advance();
    }
    // Items change hands and the quest moves on when the index stands at 1 here, before the next
    // command is started.
    if (m_iCurrentCommandIndex == 1 && !m_bAborted)
        OnDelivery();
    if (!m_pInfo)
        return true;
    // With three commands the indices 0 to 2 go on, and reaching 3 falls through to the end of the
    // info.
    if (m_pInfo->GetInfoIsRunnig() && m_iCurrentCommandIndex < m_pInfo->GetComSeqItemCount())
    {
        // An empty slot is left for the next Process call, which steps over it.
        if (!m_pInfo->GetComSeqItem(m_iCurrentCommandIndex) || !pSystem)
            return true;
        // Starts the next command in the same frame. Process and this function call each other, so
        // a run of commands that finish at once goes through in one call, nested one level deeper
        // for each.
        Process();
        return true;
    }
    // The info is put back to its idle state before the system hears of the end, since this object
    // may not exist after that call.
    m_pInfo->SetInfoIsRunnig(false);
    m_pInfo->SetCurrentInfoCommandIndex(0);
    if (pSystem)
        pSystem->OnInfoFinished(this);
    return true;
}

gCQuest * gCRuntimeInfo::GetInfoQuest() const
{
    gCQuestManager * pManager = GetQuestManager();
    // An info without a quest name is an ordinary case and gives null, so every caller has to test
    // the result.
    if (!pManager || !m_pInfo || m_pInfo->GetQuest().IsEmpty())
        return nullptr;
    return pManager->GetQuest(m_pInfo->GetQuest());
}

void gCRuntimeInfo::StopBringingDeliveryEntities(gCQuest & a_Quest, char const * a_pcOperation) const
{
    // The delivered (or given up) characters stop following and can no
    // longer be asked to join.
    for (gCQuest::gSDeliveryEntity const & Entry : a_Quest.GetDeliveryEntities())
    {
        // Entries are looked up by name in the scene. One that is not found is logged and skipped,
        // so the others are still released.
        eCEntity * pEntity = GetEntity(Entry.m_strEntity);
        if (!pEntity)
        {
            g_TraceWarning("%s: Entity %s not found", a_pcOperation, Entry.m_strEntity.GetText());
            continue;
        }
        // A null other entity and 0 are passed because the script only has to stop the one
        // following.
        CallScript("StopBringNPC", pEntity, nullptr, 0);
        if (auto * pDialog = static_cast<gCDialog_PS *>(pEntity->GetPropertySet(eEPropertySetType_Dialog)))
        {
            pDialog->SetPartyEnabled(false);
            pDialog->SetSlaveryEnabled(false);
            pDialog->SetMobEnabled(false);
        }
    }
}

bool gCRuntimeInfo::OnDelivery()
{
    if (!m_pInfo)
        return false;
    gEInfoCondType const enuCondition = m_pInfo->GetConditionType();
    // The two delivery conditions are the only ones that move anything here; for any other type
    // the call does nothing.
    if (enuCondition != gEInfoCondType_Delivery && enuCondition != gEInfoCondType_PartDelivery)
        return false;
    gCQuest * pQuest = GetInfoQuest();
    if (!pQuest)
        return false;
    gEQuestType const enuType = pQuest->GetType();
    if (enuType == gEQuestType_HasItems)
    {
        eCDynamicEntity const * pPlayer  = gCInfo::GetPlayer();
        bCPropertyID const      PlayerID = pPlayer ? pPlayer->GetID() : bCPropertyID();
        // An unknown destination gives an empty identifier instead of stopping here; Give then
        // finds no receiver and returns false.
        bCPropertyID const      To       = GetEntityID(pQuest->GetDestinationEntity());
        for (gCQuest::gSDeliveryEntity const & Entry : pQuest->GetDeliveryEntities())
        {
            // Counters of other quest kinds rise without a cap: one above
            // its amount owes nothing (the unsigned difference would wrap).
            TSU32 const u32Owed = Entry.m_u32Counter < Entry.m_u32Amount ? Entry.m_u32Amount - Entry.m_u32Counter : 0;
            if (u32Owed != 0)
                Give(PlayerID, To, g_GetTemplateEntityIDFromName(Entry.m_strEntity), u32Owed);
        }
    }
    // A part delivery hands over items but leaves the quest's counters and status as they are.
    if (enuCondition == gEInfoCondType_PartDelivery)
        return true;
    switch (enuType)
    {
    case gEQuestType_Report:
    case gEQuestType_DriveAway:
        for (gCQuest::gSDeliveryEntity & Entry : pQuest->AccessDeliveryEntities())
            if (Entry.m_strEntity == m_pInfo->GetOwner())
            {
                ++Entry.m_u32Counter;
                break;
            }
        // Left to the quest to judge, as other characters on its list may still have to be
        // reported to.
        pQuest->CheckDeliveryEntitiesStatus();
        break;
    case gEQuestType_Defeat:
    case gEQuestType_BringNpc:
    case gEQuestType_Duel:
        // These quests succeed at once, whatever the counters of their entries say.
        pQuest->SetStatus(gEQuestStatus_Success, false, false);
        StopBringingDeliveryEntities(*pQuest, "gCRuntimeInfo::OnDelivery");
        break;
    case gEQuestType_FollowNpc:
    {
        pQuest->SetStatus(gEQuestStatus_Success, false, false);
        gCInfoSystem * pSystem = RuntimeInfoSystem();
        CallScript("StopGuidePlayer", pSystem ? pSystem->GetDialogPartnerNPC() : nullptr, nullptr, 0);
        break;
    }
    default:
        break;
    }
    return true;
}

void gCRuntimeInfo::OnEndInfo()
{
    gCInfoSystem * pSystem = RuntimeInfoSystem();
    if (!pSystem || !m_pInfo)
        return;
    eCEntity * pPartner = pSystem->GetDialogPartnerNPC();
    // May be null. The cases that need a quest test for it, and AddLogEntries accepts null as
    // well.
    gCQuest *  pQuest   = GetInfoQuest();
    switch (m_pInfo->GetConditionType())
    {
    case gEInfoCondType_Join:
        CallPartnerScript("JoinPlayerParty", pPartner);
        break;
    case gEInfoCondType_Dismiss:
        CallPartnerScript("DismissPlayerParty", pPartner);
        break;
    case gEInfoCondType_MobJoin:
        CallPartnerScript("JoinPlayerMob", pPartner);
        break;
    case gEInfoCondType_SlaveJoin:
        CallPartnerScript("JoinPlayerSlavery", pPartner);
        break;
    case gEInfoCondType_MobDismiss:
        CallPartnerScript("DismissPlayerMob", pPartner);
        break;
    case gEInfoCondType_Wait:
        CallPartnerScript("WaitPlayerParty", pPartner);
        break;
    case gEInfoCondType_FirstWarn:
    case gEInfoCondType_SecondWarn:
    {
        // The guard remembers the warning and how far the player stood
        // from its post.
        auto * pNPC = pPartner ? static_cast<gCNPC_PS *>(pPartner->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
        // Leaves only the switch, so the lines of the info still reach the log.
        if (!pNPC)
            break;
        // Both warnings share this code; the condition type alone decides which status the guard
        // takes.
        pNPC->SetGuardStatus(m_pInfo->GetConditionType() == gEInfoCondType_FirstWarn ? gEGuardStatus_FirstWarnGiven
                                                                                     : gEGuardStatus_SecondWarnGiven);
        eCGeometryEntity const * pGuardPoint = pNPC->GetGuardPoint().GetGeometryEntity();
        eCDynamicEntity const *  pPlayer     = gCInfo::GetPlayer();
        // The distance is the straight line between the two positions in the world. Without a post
        // or a player the old value stays and a warning is logged.
        if (pGuardPoint && pPlayer)
            pNPC->SetLastDistToGuardPoint(
                (pPlayer->GetWorldPosition() - pGuardPoint->GetWorldPosition()).GetMagnitude());
        else
            g_TraceWarning("gCRuntimeInfo::OnEndInfo: Guard Point not found!");
        break;
    }
    case gEInfoCondType_Duel:
        // The duel is talked over: the fight and the comment are forgotten.
        if (auto * pNPC = pPartner ? static_cast<gCNPC_PS *>(pPartner->GetPropertySet(eEPropertySetType_NPC)) : nullptr)
        {
            pNPC->SetLastFightAgainstPlayer(gEFight_None);
            pNPC->SetLastPlayerComment(gEComment_None);
        }
        break;
    case gEInfoCondType_Activator:
    case gEInfoCondType_Reactivator:
        if (pQuest)
        {
            // Set to running before AddLogEntries is called at the end, because that function
            // announces new log text only for a running quest.
            pQuest->SetStatus(gEQuestStatus_Running, false, false);
            StartQuestOfInfo(*pQuest, pPartner);
        }
        break;
    case gEInfoCondType_DoCancel:
        if (pQuest)
        {
            pQuest->SetCancelled();
            gEQuestType const enuType = pQuest->GetType();
            // Only these quest types have characters to release or a guide to stop; the others are
            // just cancelled.
            if (enuType == gEQuestType_Defeat || enuType == gEQuestType_BringNpc || enuType == gEQuestType_Duel)
                StopBringingDeliveryEntities(*pQuest, "gCRuntimeInfo::OnEndInfo");
            else if (enuType == gEQuestType_FollowNpc)
                CallScript("StopGuidePlayer", pPartner, nullptr, 0);
        }
        break;
    default:
        break;
    }
    // Reached for every condition type, including those the switch does nothing for.
    AddLogEntries(pQuest);
}

void gCRuntimeInfo::StartQuestOfInfo(gCQuest & a_Quest, eCEntity * a_pPartner) const
{
    gEQuestType const enuType     = a_Quest.GetType();
    // Looks the entity up at each call and logs a warning when it is missing; the callers go on
    // with null.
    auto              Destination = [&]() -> eCEntity *
    {
        eCEntity * pDestination = GetEntity(a_Quest.GetDestinationEntity());
        if (!pDestination)
            g_TraceWarning("gCRuntimeInfo::OnEndInfo: Destination entity not found");
        return pDestination;
    };
    auto const & arrEntries = a_Quest.GetDeliveryEntities();
    if (enuType == gEQuestType_FollowNpc)
    {
        if (eCEntity * pDestination = Destination())
        {
            // A single guide of the quest's own leads; else the partner.
            eCEntity * pGuide = arrEntries.GetCount() == 1 ? GetEntity(arrEntries[0].m_strEntity) : nullptr;
            // The quest's walk mode travels as the script's integer parameter. With no entry,
            // several entries or one that is not found, the dialog partner leads.
            CallScript("StartGuidePlayer", pGuide ? pGuide : a_pPartner, pDestination,
                       static_cast<TSI32>(a_Quest.GetGuideWalkMode().GetValue()));
        }
    }
    else if (enuType == gEQuestType_BringNpc)
    {
        eCEntity * pDestination = Destination();
        for (gCQuest::gSDeliveryEntity const & Entry : arrEntries)
            CallScript("StartBringNPC", GetEntity(Entry.m_strEntity), pDestination, 0);
    }
    bool const bArena = enuType == gEQuestType_Arena || enuType == gEQuestType_Sparring;
    // Other quest types need nobody set in motion and stop here.
    if (!bArena && enuType != gEQuestType_BringNpc && enuType != gEQuestType_FollowNpc)
        return;
    eCEntity * pDestination = Destination();
    for (gCQuest::gSDeliveryEntity const & Entry : arrEntries)
    {
        eCEntity * pEntity = GetEntity(Entry.m_strEntity);
        if (!pEntity)
        {
            g_TraceWarning("gCRuntimeInfo::OnEndInfo: Delivery entity not found");
            continue;
        }
        // For quests outside the arena, this loop only logs entries that are missing or cannot
        // navigate; the scripts for them were started above.
        if (!pEntity->GetPropertySet(eEPropertySetType_Navigation))
        {
            g_TraceWarning("gCRuntimeInfo::OnEndInfo: NPC without Navigation propertyset");
            continue;
        }
        if (!bArena)
            continue;
        // Without a destination nobody is sent, but the fighters' routines are still stopped and
        // continued below.
        if (pDestination)
            CallScript("SendToArena", pEntity, pDestination, 0);
        // The fighters leave what they were doing for the arena.
        if (auto * pRoutine =
                static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine)))
        {
            // The stop has to come first: continuing before it would leave the fighter halted.
            pRoutine->AIFullStop();
            pRoutine->AIContinueRoutine();
        }
    }
}

namespace
{
    // A log entry of a spoken line: "FO_" and the speaker's entity name.
    void RuntimeInfoSpeakerEntry(gCRuntimeInfo const & a_RuntimeInfo, gCQuest::SLogEntry & a_Entry,
                                 bCString const & a_strSpeaker, bCString const & a_strText)
    {
        eCEntity const * pSpeaker = a_RuntimeInfo.GetEntityByKeyword(a_strSpeaker);
        // A speaker that cannot be found leaves the bare key "FO_", and the line is logged all the
        // same.
        a_Entry.m_Speaker.SetID(bCString("FO_") + (pSpeaker ? pSpeaker->GetName() : bCString()));
        a_Entry.m_Text.SetID(a_strText);
    }
} // namespace

void gCRuntimeInfo::AddLogEntries(gCQuest * a_pQuest) const
{
    // The lines of the info go to its quest's log, each once; an AddLogText
    // line goes to the quest it names when that quest exists.
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    // Uses m_pInfo without a test; OnEndInfo has made sure of it before calling.
    for (int i = 0; i < m_pInfo->GetComSeqItemCount(); ++i)
    {
        gCInfoCommand * pCommand = m_pInfo->GetComSeqItem(i);
        if (!pCommand)
            continue;
        // Starts out as the info's own quest, which may be null. Then only an AddLogText line
        // naming an existing quest finds a receiver.
        gCQuest *          pReceiver = a_pQuest;
        bool               bLogText  = false;
        gCQuest::SLogEntry Entry;
        switch (pCommand->GetCommandType())
        {
        case gEInfoCommand_Say:
        {
            auto const * pSay = static_cast<gCInfoCommandSay const *>(pCommand);
            RuntimeInfoSpeakerEntry(*this, Entry, pSay->GetSpeaker(), pSay->GetText().GetID());
            break;
        }
        case gEInfoCommand_Think:
        {
            auto const * pThink = static_cast<gCInfoCommandThink const *>(pCommand);
            RuntimeInfoSpeakerEntry(*this, Entry, pThink->GetSpeaker(), pThink->GetText().GetID());
            break;
        }
        case gEInfoCommand_AddLogText:
        {
            // The type number alone is not trusted for the cast below: a command of another class
            // is left out.
            if (!pCommand->IsKindOf(&gCInfoCommandAddLogText::GetThisType()))
                continue;
            auto const * pLogText = static_cast<gCInfoCommandAddLogText const *>(pCommand);
            bLogText              = true;
            if (!pLogText->GetQuestName().IsEmpty() && pManager)
                if (gCQuest * pNamed = pManager->GetQuest(pLogText->GetQuestName()))
                    pReceiver = pNamed;
            Entry.m_Text.SetID(pLogText->GetText().GetID());
            break;
        }
        default:
            // Continues the loop over the commands, so any other kind of command leaves no entry.
            continue;
        }
        if (!pReceiver)
            continue;
        bool bPresent = false;
        // Compares whole entries, so running a permanent info again does not repeat its lines. The
        // check is made against the receiver, so the same line may stand in two quests.
        for (gCQuest::SLogEntry const & Present : pReceiver->GetLogText())
            bPresent = bPresent || Present == Entry;
        if (bPresent)
            continue;
        pReceiver->AccessLogText().Add(Entry);
        // Spoken and thought lines are added quietly; only an AddLogText line on a running quest
        // sets the manager's mark.
        if (bLogText && pManager && pReceiver->GetStatus() == gEQuestStatus_Running)
            pManager->SetLogTextAddedForQuest();
    }
}

bCPropertyID gCRuntimeInfo::GetEntityID(bCString const & a_strName) const
{
    eCEntity const * pEntity = GetEntity(a_strName);
    // An unknown name gives a default identifier, so callers can pass the result on without a null
    // test of their own.
    return pEntity ? pEntity->GetID() : bCPropertyID();
}

gCQuestManager * gCRuntimeInfo::GetQuestManager() const
{
    // Tied to the info system: without one, the quest manager counts as missing too.
    return RuntimeInfoSystem() ? gCQuestManager::GetInstance() : nullptr;
}

eCEntity * gCRuntimeInfo::GetEntityByKeyword(bCString const & a_strKeyword) const
{
    // Keywords such as "player" and "npc" are resolved by the info, so nothing is found without
    // one.
    return m_pInfo ? m_pInfo->GetEntityByKeyword(a_strKeyword) : nullptr;
}

eCEntity * gCRuntimeInfo::GetEntity(bCString const & a_strName) const
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    // Searches by name through the scene, whereas the overload taking an identifier asks for
    // dynamic entities only.
    return pScene ? pScene->GetEntityByName(a_strName) : nullptr;
}

eCEntity * gCRuntimeInfo::GetEntity(bCPropertyID const & a_ID) const
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return nullptr;
    eCNode * pNode = pScene->GetEntity(a_ID, eEEntityType_Dynamic);
    return pNode ? pNode->QueryEntity() : nullptr;
}

eCEntity * gCRuntimeInfo::GetOwnerEntity() const
{
    return m_pInfo ? GetEntity(m_pInfo->GetOwner()) : nullptr;
}

int gCRuntimeInfo::AssureItems(eCEntity * a_pEntity, bCPropertyID const & a_Item, int a_iAmount, gEStackType a_enuType)
{
    auto * pInventory =
        a_pEntity ? static_cast<gCInventory_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    // -1 tells a missing entity or inventory apart from what the inventory itself answers.
    if (!pInventory)
        return -1;
    // A negative amount becomes 0; cast directly, -1 would ask for 4294967295 items.
    return pInventory->AssureItems(a_Item, a_iAmount > 0 ? static_cast<TSU32>(a_iAmount) : 0, a_enuType);
}

bool gCRuntimeInfo::Give(eCEntity * a_pFrom, eCEntity * a_pTo, int a_iStackIndex, int a_iAmount)
{
    // Forwards to the info system, so transfers made by commands follow the same rules for gold
    // and the game log.
    return gCInfoSystem::Give(a_pFrom, a_pTo, a_iStackIndex, a_iAmount);
}

bool gCRuntimeInfo::Give(bCPropertyID const & a_From, bCPropertyID const & a_To, bCPropertyID const & a_Item,
                         TSU32 const & a_u32Amount)
{
    return gCInfoSystem::Give(a_From, a_To, a_Item, a_u32Amount);
}

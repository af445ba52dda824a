/*
 * Passes script calls on to the quest manager singleton, which is fetched afresh in each call, so
 * no pointer is kept between calls. Operations and events go straight to the manager, while
 * cancelling and the status questions first look the quest up through ScriptQuest and then ask the
 * quest object. Each return is a chain of && whose pointer tests come first: a null pointer ends
 * it with false before the forwarded call is made. A plain false therefore does not tell a missing
 * manager from an unknown quest or a refused operation.
 */
#include "Scripts/Script/ts_scriptquestmanager.h"

#include "bedrock/kernel/ts_string.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questactor.h"
#include "game/quests/ts_questmanager.h"

namespace
{
    gCQuest * ScriptQuest(bCString const & a_strQuest)
    {
        gCQuestManager * pManager = gCQuestManager::GetInstance();
        return pManager ? pManager->GetQuest(a_strQuest) : nullptr;
    }
} // namespace

bool QuestManager::RunQuest(bCString const & a_strQuest)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    return pManager && pManager->RunQuest(a_strQuest);
}

bool QuestManager::OpenQuest(bCString const & a_strQuest)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    return pManager && pManager->OpenQuest(a_strQuest);
}

bool QuestManager::SucceedQuest(bCString const & a_strQuest)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    return pManager && pManager->SucceedQuest(a_strQuest);
}

bool QuestManager::FailQuest(bCString const & a_strQuest)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    return pManager && pManager->FailQuest(a_strQuest);
}

bool QuestManager::CloseQuest(bCString const & a_strQuest)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    // The second argument is fixed here, so scripts have no say in it.
    return pManager && pManager->CloseQuest(a_strQuest, TSFalse);
}

bool QuestManager::CancelQuest(bCString const & a_strQuest)
{
    gCQuest * pQuest = ScriptQuest(a_strQuest);
    return pQuest && pQuest->SetCancelled();
}

bool QuestManager::IsRunning(bCString const & a_strQuest)
{
    gCQuest const * pQuest = ScriptQuest(a_strQuest);
    return pQuest && pQuest->GetStatus().GetValue() == gEQuestStatus_Running;
}

bool QuestManager::IsFinished(bCString const & a_strQuest)
{
    gCQuest const * pQuest = ScriptQuest(a_strQuest);
    return pQuest && pQuest->IsInFinalState();
}

bool QuestManager::IsSucceeded(bCString const & a_strQuest)
{
    gCQuest const * pQuest = ScriptQuest(a_strQuest);
    return pQuest && pQuest->IsSucceeded();
}

bool QuestManager::InsertQuestActor(bCString const & a_strQuest, bCString const & a_strEntity, int a_iActorType)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    // The actor is built from the entity's name alone; no entity has to be found here for the call
    // to go through.
    return pManager &&
           pManager->InsertQuestActor(a_strQuest, gCQuestActor(a_strEntity, static_cast<gEQuestActor>(a_iActorType)));
}

bool QuestManager::OnNPCKilled(eCEntity const * a_pEntity)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    // The manager takes the entity by reference, so the null test has to come before the
    // dereference; the three events below keep the same order.
    return pManager && a_pEntity && pManager->OnNPCKilled(*a_pEntity);
}

bool QuestManager::OnNPCDefeated(eCEntity const * a_pEntity)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    return pManager && a_pEntity && pManager->OnNPCDefeated(*a_pEntity);
}

bool QuestManager::OnEnter(eCEntity const * a_pEntity, bCString const & a_strArea)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    return pManager && a_pEntity && pManager->OnEnter(*a_pEntity, a_strArea);
}

bool QuestManager::OnLeave(eCEntity const * a_pEntity, bCString const & a_strArea)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    return pManager && a_pEntity && pManager->OnLeave(*a_pEntity, a_strArea);
}

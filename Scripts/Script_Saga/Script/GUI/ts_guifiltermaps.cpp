/*
 * Answers which map the map page should show, by searching the player's inventory. Each filter is
 * registered under a string name and returns an integer: the address of an item's entity or 0,
 * while the details pair returns a plain 1 or 0. The two local filters share one search, run with
 * or without a request, and the world filter looks up two fixed items instead. No result is kept
 * between calls, so each answer reflects the inventory at that moment.
 */
#include <cstdint>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psmap.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/hud/ts_hudrecords.h"
#include "game/inventory/ts_item_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"

// The map page's filters: which map item to show (its entity's address, 0
// for none) for the world, for where the hero is, or for a picked quest or
// character; and whether the map's details show.

namespace
{
    // These two names serve both the world filter, which looks the items up, and MapsIsWorldMap,
    // which keeps them out of the plain local search.
    char const * const g_pcMapsWorldFirst  = "It_Map_World_OW1";
    char const * const g_pcMapsWorldSecond = "It_Map_World_OW2";
    char const * const g_pcMapsHero        = "PC_Hero";

    // The conversion to eCEntity * comes before the cast to an integer, so whoever reads the
    // number must cast it back to that same type. The number carries no ownership.
    std::intptr_t MapsItemOf(Template const & a_Item)
    {
        return reinterpret_cast<std::intptr_t>(static_cast<eCEntity *>(a_Item.GetInstance()));
    }

    std::intptr_t MapFilter_None(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    std::intptr_t MapFilter_Location_World(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSInventory Inventory(Entity::GetPlayer());
        // The order is the preference: with both maps in the inventory the second one wins, and
        // the first is looked for only when the second is not found.
        for (char const * pcName : {g_pcMapsWorldSecond, g_pcMapsWorldFirst})
        {
            Template const Map(bCString{pcName});
            // A name that yields no valid template counts as not found, so the loop goes on to the
            // next name.
            int const      iStack = Map.IsValid() ? Inventory.FindStackIndex(Map, -1, true) : -1;
            if (iStack >= 0)
                return MapsItemOf(Inventory.GetTemplateItem(iStack));
        }
        return 0;
    }

    bool MapsIsWorldMap(bCString const & a_strName)
    {
        return a_strName == bCString(g_pcMapsWorldFirst) || a_strName == bCString(g_pcMapsWorldSecond);
    }

    // The usable written map of the player's with the hero on it (and what
    // the request names, when it is given) of the highest priority; of
    // equal priorities the later stack. 0 when none.
    std::intptr_t MapsBestLocal(gSMapFilterRequest const * a_pRequest)
    {
        PSInventory    Inventory(Entity::GetPlayer());
        std::intptr_t  iBest         = 0;
        int            iBestPriority = 0;
        bCString const strHero(g_pcMapsHero);
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
        {
            // The cheap category test comes first, so map data is read for written items only.
            if (Inventory.GetCategory(i) != gEItemCategory_Written)
                continue;
            Template const Item = Inventory.GetTemplateItem(i);
            PSMap const    Map(Item);
            if (!Map.IsValid() || !Map.CanUse() || !Map.ContainsEntity(strHero))
                continue;
            // Without a request the world maps are left out, since they have their own filter;
            // with a request they compete like any other map.
            if (!a_pRequest && MapsIsWorldMap(Item.GetName()))
                continue;
            // An empty name in the request sets no condition. When both names are given, the map
            // must contain both.
            if (a_pRequest && !a_pRequest->questName.IsEmpty() && !Map.ContainsQuest(a_pRequest->questName))
                continue;
            if (a_pRequest && !a_pRequest->entityName.IsEmpty() && !Map.ContainsEntity(a_pRequest->entityName))
                continue;
            // The test for 0 lets the first match in whatever its priority, even a negative one.
            // With priorities 5, 3, 5 the first is taken, the second skipped, and the third
            // replaces the first because of >=.
            if (iBest == 0 || Map.PropertyPriority() >= iBestPriority)
            {
                iBest         = MapsItemOf(Item);
                iBestPriority = Map.PropertyPriority();
            }
        }
        return iBest;
    }

    std::intptr_t MapFilter_Local_Priority(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return MapsBestLocal(nullptr);
    }

    // The script integer is the address of a gSMapFilterRequest. A null request, or one with both
    // names empty, gives 0 here and never reaches MapsBestLocal, where null would mean a search
    // without conditions.
    std::intptr_t MapFilter_Local_LogInfo(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iRequest)
    {
        auto const * pRequest = reinterpret_cast<gSMapFilterRequest const *>(a_iRequest);
        if (!pRequest || (pRequest->entityName.IsEmpty() && pRequest->questName.IsEmpty()))
            return 0;
        if (!pRequest->questName.IsEmpty())
        {
            // A quest the player no longer follows has no map to show.
            gCQuestManager const * pManager = gCQuestManager::GetInstance();
            gCQuest const *        pQuest   = pManager ? pManager->GetQuest(pRequest->questName) : nullptr;
            // Only a quest that is found can stop the search; with no manager or an unknown quest
            // name, the maps are still searched for that name.
            if (pQuest && (pQuest->GetSilent() || pQuest->GetStatus().GetValue() != gEQuestStatus_Running))
                return 0;
        }
        return MapsBestLocal(pRequest);
    }

    std::intptr_t MapFilter_Details_Yes(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t MapFilter_Details_No(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    gCScriptRegistration const s_RegMapFilterNone("MapFilter_None", &MapFilter_None, __FILE__);
    gCScriptRegistration const s_RegMapFilterLocationWorld("MapFilter_Location_World", &MapFilter_Location_World,
                                                           __FILE__);
    gCScriptRegistration const s_RegMapFilterLocalPriority("MapFilter_Local_Priority", &MapFilter_Local_Priority,
                                                           __FILE__);
    gCScriptRegistration const s_RegMapFilterLocalLogInfo("MapFilter_Local_LogInfo", &MapFilter_Local_LogInfo,
                                                          __FILE__);
    gCScriptRegistration const s_RegMapFilterDetailsYes("MapFilter_Details_Yes", &MapFilter_Details_Yes, __FILE__);
    gCScriptRegistration const s_RegMapFilterDetailsNo("MapFilter_Details_No", &MapFilter_Details_No, __FILE__);
} // namespace

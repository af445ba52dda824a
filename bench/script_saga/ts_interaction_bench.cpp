// The player's common test of every use of an object.
//
// BM_ScriptSaga_CanInteractPlayerByName: one "CanInteract_Player" per
// iteration through the engine's script proxy (the name resolved once, the
// call's handles made from the raw pointers, the preamble, the body): the
// player carries a forge piece (a recipe item of the forge's category) in
// his left hand to a forge, the passing case every smithing use starts
// with (left-hand stack, its template's recipe, the object's use type, the
// table row). Baseline: the same function called directly through its
// registered address with the handles already made.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/script_saga/ts_benchscriptentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    // Makes an item template with item and interaction sets under a root of its own. The returned
    // pointer is borrowed: the root holds the template, and the root's own reference is never
    // released here, so both stay for the process. A recipe is left to the caller, as only one of
    // the two templates needs it.
    eCTemplateEntity * InteractionBenchTemplate(char const * a_pcName)
    {
        eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
        pRoot->SetAsHelperParent();
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        pTemplate->SetName(bCString(a_pcName));
        pRoot->AttachChild(pTemplate);
        // The root has taken the child by now, so the creator's reference can go. Released before
        // AttachChild, the template could be destroyed while still in use.
        pTemplate->ReleaseReference();
        auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pTemplate->AddPropertySet(pItem);
        pItem->ReleaseReference();
        auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pTemplate->AddPropertySet(pInteraction);
        pInteraction->ReleaseReference();
        return pTemplate;
    }

    struct SInteractionSetup
    {
        // Builds the passing case from the inside out: the scripts, the two templates, the player
        // with the piece in hand, then the forge. Each step uses what an earlier one made.
        SInteractionSetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
            if (!pAdmin)
                pAdmin = new gCScriptAdmin;
            gSScriptRegistry const * pRecord = ScriptInit();
            pAdmin->RegisterScriptDLL(SagaDLL, *pRecord);
            // Looks up the function's address in the same record that was just registered, so the
            // direct call and the call by name reach the same code. If the name is not found,
            // pfnDirect stays null, which the baseline tests before calling.
            for (TSI32 i = 0; i < pRecord->m_arrScripts.m_iCount; ++i)
                if (std::strcmp(pRecord->m_arrScripts.m_pData[i].m_strName.GetText(), "CanInteract_Player") == 0)
                    pfnDirect = reinterpret_cast<gFScript>(pRecord->m_arrScripts.m_pData[i].m_pfnFunction);

            // The blade is made before the recipe because the recipe's result refers to it. Only
            // the piece carries the recipe; the blade is a plain item.
            eCTemplateEntity * pBlade  = InteractionBenchTemplate("Bench_RedHotRawBlade");
            eCTemplateEntity * pPiece  = InteractionBenchTemplate("Bench_RawBlade");
            auto *             pRecipe = static_cast<gCRecipe_PS *>(gCRecipe_PS::CreateObject());
            // This category and the forge's use type below belong together: changing just one of
            // them would turn the passing case into a refusal.
            pRecipe->SetCraft(bTPropertyContainer<gERecipeCategory>(gERecipeCategory_Smith_Forge));
            pRecipe->SetResultItem(eCTemplateEntityProxy(pBlade));
            pPiece->AddPropertySet(pRecipe);
            pRecipe->ReleaseReference();

            pPlayer       = g_BenchScriptEntity(arrEntities, bCString("Bench_Smith"), bCVector(0.0f));
            auto * pHands = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
            pPlayer->AddPropertySet(pHands);
            pHands->ReleaseReference();
            // CreateItems gives the new stack, which goes straight into the left hand. Without
            // this step the player would have the piece but not hold it, and the script looks at
            // the left-hand stack. pHands is still valid after the release because the player
            // holds the set.
            pHands->HoldStackLeftHand(pHands->CreateItems(pPiece, 1, gEStackType_Normal));

            // The forge stands 200 from the player along z, the player being at the origin.
            pForge      = g_BenchScriptEntity(arrEntities, bCString("Bench_Forge"), bCVector(0.0f, 0.0f, 200.0f));
            auto * pUse = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
            pUse->SetUseType(bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Forge));
            pForge->AddPropertySet(pUse);
            pUse->ReleaseReference();
        }

        gSScriptDLL                    SagaDLL;
        std::vector<eCDynamicEntity *> arrEntities;
        eCDynamicEntity *              pPlayer   = nullptr;
        eCDynamicEntity *              pForge    = nullptr;
        // Null until the constructor finds the script in the registry record.
        gFScript                       pfnDirect = nullptr;
    };

    // Both benchmarks share this one world, so the name and direct timings concern the same player
    // and forge. It is built by whichever runs first and never deleted.
    SInteractionSetup & InteractionSetup()
    {
        static SInteractionSetup * s_pSetup = new SInteractionSetup;
        return *s_pSetup;
    }

    void BM_ScriptSaga_CanInteractPlayerByName(benchmark::State & a_State)
    {
        SInteractionSetup &       Setup = InteractionSetup();
        eCScriptProxyScript const Script(bCString("CanInteract_Player"));
        // Checked once before timing, since a refusal would time another path than the one meant.
        // SkipWithError does not leave the function, but it keeps the loop below from running.
        if (Script.CallScript(Setup.pPlayer, Setup.pForge, 0) != 1)
            a_State.SkipWithError("the forge piece was refused at the forge");
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Script.CallScript(Setup.pPlayer, Setup.pForge, 0));
    }
    BENCHMARK(BM_ScriptSaga_CanInteractPlayerByName);

    void BM_Baseline_CanInteractPlayerDirect(benchmark::State & a_State)
    {
        SInteractionSetup & Setup = InteractionSetup();
        // The handles are made once, outside the loop, so their cost is left out here, while the
        // call by name pays for it each time. The script takes them by address, so they must
        // outlive the loop.
        Entity              Player(Setup.pPlayer);
        Entity              Forge(Setup.pForge);
        // The null test comes first, so a missing function is never called here, nor in the loop,
        // which makes no pass after the error. The script runs with a null processing unit.
        if (!Setup.pfnDirect || Setup.pfnDirect(nullptr, &Player, &Forge, 0) != 1)
            a_State.SkipWithError("no passing direct call");
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Setup.pfnDirect(nullptr, &Player, &Forge, 0));
    }
    BENCHMARK(BM_Baseline_CanInteractPlayerDirect);
} // namespace

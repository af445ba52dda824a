#ifndef TS_INTERACTIONTESTING_H_INCLUDED
#define TS_INTERACTIONTESTING_H_INCLUDED

// The script world for the interaction and story scripts: the player with
// an interaction component (his routine resumptions go to the stub
// "ContinueRoutine"), objects of a use type carrying one interaction with
// its pre-interaction and interaction, item and recipe templates, a frame
// driver that runs a character's processing unit for a number of frames
// and hands back what the scripting library logged meanwhile (animations
// end at once, or after a number of frames the test sets), and readers
// of those lines by operation.

#include <string>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/script/ts_scriptplayaniframes.h"
#include "script_saga/ts_reactiontesting.h"

class CInteractionWorld : public CReactionWorld
{
protected:
    explicit CInteractionWorld(std::vector<std::string> a_arrStubs) : CReactionWorld(std::move(a_arrStubs))
    {
        AddStubState("ZS_FixtureRoutine", &FixtureRoutine);
    }

    void SetUp() override
    {
        CReactionWorld::SetUp();
        gSPlayerActionBuffer::Reset();
        ResetVoiceLineMemory();
        Focus::Forget();
        // The user's own page mode, which an ending puts back.
        Panelkit::SetPageMode(1, true);
        ScriptLog::Take();
        // The routine, asked again, puts the character into a state of its
        // own, as a daily routine does.
        Answer("ContinueRoutine",
               [](Entity const & a_Self, Entity const &, std::intptr_t)
               {
                   if (a_Self != None && Routine(a_Self))
                       Routine(a_Self)->GetSPU().SetCurrentAIState(bCString("ZS_FixtureRoutine"));
                   return 1;
               });
    }
    void TearDown() override
    {
        g_SetScriptPlayFramesWithoutMotion(0);
        gSPlayerActionBuffer::Reset();
        ResetVoiceLineMemory();
        Focus::Forget();
        CReactionWorld::TearDown();
    }

    // The player, able to use objects, with an inventory and skills.
    Entity User()
    {
        Entity const Result = Hero();
        Add<gCInteraction_PS>(Result);
        Entity::ClearEntityLists();
        return Result;
    }
    // An object of the use type with one interaction of the type; the
    // names ("" for none) are its pre-interaction and its interaction.
    Entity Object(char const * a_pcName, gEInteractionUseType a_enuUse, char const * a_pcPre = "",
                  char const * a_pcInteract = "", gEInteractionType a_enuType = gEInteractionType_Interact_Player)
    {
        eCDynamicEntity * pEntity      = Make(a_pcName, bCVector(0.0f, 0.0f, 300.0f));
        auto *            pInteraction = Add<gCInteraction_PS>(pEntity);
        pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(a_enuUse));
        auto * pUse        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
        pUse->AccessType() = a_enuType;
        if (*a_pcPre)
            pUse->SetPreInteractScript(gCScriptProxyAIFunction(bCString(a_pcPre)));
        if (*a_pcInteract)
            pUse->SetInteractScript(gCScriptProxyAIFunction(bCString(a_pcInteract)));
        pInteraction->AddInteraction(pUse);
        pUse->ReleaseReference();
        Entity::ClearEntityLists();
        return Entity(pEntity);
    }
    // The user begins to use the object as the player does.
    static bool Begin(Entity const & a_User, Entity const & a_Object)
    {
        return Get<gCInteraction_PS>(a_User)->BeginInteraction(a_Object.GetInstance(),
                                                               gEInteractionType_Interact_Player, 0) != TSFalse;
    }

    // The character's processing unit runs that many frames; the lines the
    // scripting library logged meanwhile.
    static std::vector<std::string> Frames(Entity const & a_Self, int a_iFrames)
    {
        gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
        for (int i = 0; i < a_iFrames; ++i)
        {
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.ProcessScript();
        }
        return ScriptLog::Take();
    }
    // The lines of one operation among them ("SetCurrentCameraByName").
    static std::vector<std::string> Of(std::vector<std::string> const & a_arrLines, std::string const & a_strOperation)
    {
        std::vector<std::string> arrResult;
        for (std::string const & strLine : a_arrLines)
            if (strLine.compare(0, a_strOperation.size() + 1, a_strOperation + ":") == 0)
                arrResult.push_back(strLine);
        return arrResult;
    }
    static bool Has(std::vector<std::string> const & a_arrLines, std::string const & a_strLine)
    {
        for (std::string const & strLine : a_arrLines)
            if (strLine == a_strLine)
                return true;
        return false;
    }

    // A recipe item of the category that makes the result (with the
    // ingredients and amounts given).
    eCTemplateEntity * MakeRecipe(char const * a_pcName, gERecipeCategory a_enuCategory,
                                  eCTemplateEntity const *                                        a_pResult,
                                  std::vector<std::pair<eCTemplateEntity const *, TSU32>> const & a_arrIngredients = {})
    {
        eCTemplateEntity * pTemplate = MakeItem(a_pcName, gEItemUseType_None);
        auto *             pRecipe   = static_cast<gCRecipe_PS *>(gCRecipe_PS::CreateObject());
        pRecipe->SetCraft(bTPropertyContainer<gERecipeCategory>(a_enuCategory));
        pRecipe->SetResultItem(eCTemplateEntityProxy(a_pResult));
        pRecipe->SetResultAmount(1);
        bTObjArray<gCCraftIngredient> arrIngredients;
        for (auto const & Ingredient : a_arrIngredients)
        {
            gCCraftIngredient Item;
            Item.SetItemTemplate(eCTemplateEntityProxy(Ingredient.first));
            Item.SetItemAmount(Ingredient.second);
            arrIngredients.Add(Item);
        }
        pRecipe->SetCraftIngredients(arrIngredients);
        pTemplate->AddPropertySet(pRecipe);
        pRecipe->ReleaseReference();
        return pTemplate;
    }
    // Items of the template into a new stack of the type; its index.
    static TSI32 Give(Entity const & a_Owner, eCTemplateEntity const * a_pTemplate, TSU32 a_u32Amount = 1,
                      gEStackType a_enuType = gEStackType_Normal)
    {
        return Get<gCInventory_PS>(a_Owner)->CreateItems(a_pTemplate, a_u32Amount, a_enuType);
    }
    // How many of the template the owner holds in stacks of the type.
    static TSI32 Held(Entity const & a_Owner, eCTemplateEntity const * a_pTemplate,
                      gEStackType a_enuType = gEStackType_Normal)
    {
        gCInventory_PS const * pInventory = Get<gCInventory_PS>(a_Owner);
        TSI32                  iAmount    = 0;
        for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
            if (pInventory->GetStack(i)->GetTemplate().GetEntity() == a_pTemplate &&
                pInventory->GetStack(i)->GetType().GetValue() == a_enuType)
                iAmount += pInventory->GetAmount(i);
        return iAmount;
    }
    static void SetSkill(Entity const & a_Entity, gESkill a_enuSkill, TSI32 a_iValue)
    {
        Get<gCSkills_PS>(a_Entity)->SetSkillBaseValue(a_enuSkill, a_iValue);
    }
    static TSBool FixtureRoutine(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *) { return TSTrue; }

    // Every animation played from now on lasts that many frames of its
    // character (the test world holds no motions, so a play ends at once
    // otherwise); until the test ends.
    static void PlaysLast(int a_iFrames) { g_SetScriptPlayFramesWithoutMotion(a_iFrames); }

    // The player asks to leave what he uses.
    static void AskToLeave(Entity const & a_Player) { gSPlayerActionBuffer::SetAction(a_Player, 23); }
};

#endif

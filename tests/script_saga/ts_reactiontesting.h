#ifndef TS_REACTIONTESTING_H_INCLUDED
#define TS_REACTIONTESTING_H_INCLUDED

// The script world for the NPC AI scripts that fight, arm and speak: a HUD
// system that keeps its game log, characters with every component those
// scripts read (skills, party and inventory besides the script world's),
// item templates made on the spot, and stub answers that depend on the
// entity a stub runs for. The routine wrapper (PSRoutine) comes with it,
// since every test of these scripts drives a character's routine.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/ts_damage_ps.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/script/ts_scriptproxyaicallback.h"
#include "script_saga/ts_scriptworld.h"
#include "tests/game/hud/ts_hudtestpages.h"

class CReactionWorld : public CScriptWorld
{
protected:
    explicit CReactionWorld(std::vector<std::string> a_arrStubs) : CScriptWorld(std::move(a_arrStubs)) {}

    void SetUp() override
    {
        CScriptWorld::SetUp();
        m_pHudPages = std::make_unique<CHudTestPages>(m_Hud);
        PSCombatSystem::ForgetFakes();
        InfoSystem::ResetTestControls();
    }
    void TearDown() override
    {
        m_Hud.Destroy();
        m_pHudPages.reset();
        PSCombatSystem::ForgetFakes();
        InfoSystem::ResetTestControls();
        // Stacks refer to their templates by identifier only.
        for (eCTemplateEntity * pTemplate : m_arrTemplates)
            pTemplate->ReleaseReference();
        m_arrTemplates.clear();
        CScriptWorld::TearDown();
    }

    // A character of that species and guild with routine, navigation, NPC,
    // skills, party and inventory components, in the AI mode.
    Entity Fighter(char const * a_pcName, gESpecies a_enuSpecies = gESpecies_Human, gEGuild a_enuGuild = gEGuild_None,
                   gEAIMode a_enuMode = gEAIMode_Routine, bCVector const & a_vecPosition = bCVector(0.0f))
    {
        Entity Result = Character(a_pcName, a_enuMode, a_vecPosition);
        Routine(Result)->SetRoutine(eCScriptProxyScript(bCString(gCScriptRoutine_PS::ms_pcDefaultRoutine)));
        Npc(Result)->SetSpecies(bTPropertyContainer<gESpecies>(a_enuSpecies));
        Npc(Result)->SetGuild(bTPropertyContainer<gEGuild>(a_enuGuild));
        Add<gCSkills_PS>(Result);
        Add<gCParty_PS>(Result);
        Add<gCInventory_PS>(Result);
        return Result;
    }
    // The player, a fighter too.
    Entity Hero(bCVector const & a_vecPosition = bCVector(0.0f))
    {
        Entity Result = Fighter("PC_Hero", gESpecies_Human, gEGuild_None, gEAIMode_Routine, a_vecPosition);
        gCSession::GetInstance()->SetPlayer(eCEntityProxy(Result.GetInstance()));
        return Result;
    }

    // A stub's answer for calls that run for that self (by its name), or
    // for that self and other ("self>other"); other calls keep the answer
    // given for every self (""), else 0.
    void AnswerFor(std::string const & a_strName, std::string const & a_strSelf, TSI32 a_iAnswer)
    {
        m_mapAnswers[a_strName][a_strSelf]            = a_iAnswer;
        std::map<std::string, TSI32> const * pAnswers = &m_mapAnswers[a_strName];
        Answer(a_strName,
               [pAnswers](Entity const & a_Self, Entity const & a_Other, std::intptr_t)
               {
                   auto It = pAnswers->find(ScriptLog::NameOf(a_Self) + ">" + ScriptLog::NameOf(a_Other));
                   if (It == pAnswers->end())
                       It = pAnswers->find(ScriptLog::NameOf(a_Self));
                   if (It == pAnswers->end())
                       It = pAnswers->find("");
                   return It == pAnswers->end() ? 0 : It->second;
               });
    }
    void AnswerFor(std::string const & a_strName, std::string const & a_strSelf, std::string const & a_strOther,
                   TSI32 a_iAnswer)
    {
        AnswerFor(a_strName, a_strSelf + ">" + a_strOther, a_iAnswer);
    }

    // An item template of that name and use type; a damage component with
    // the amount when it is not below 0; the skill modifications given.
    eCTemplateEntity * MakeItem(char const * a_pcName, gEItemUseType a_enuUseType, TSI32 a_iDamage = -1,
                                std::initializer_list<std::pair<gESkill, TSI32>> a_Mods = {})
    {
        eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
        pRoot->SetAsHelperParent();
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        pTemplate->SetName(bCString(a_pcName));
        pRoot->AttachChild(pTemplate);
        pTemplate->ReleaseReference();
        auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->SetUseType(a_enuUseType);
        bTObjArray<gCModifySkill> arrMods;
        for (auto const & Mod : a_Mods)
            arrMods.Add(gCModifySkill(Mod.first, Mod.second, gESkillModifier_AddValue));
        pItem->SetModifySkills(arrMods);
        AddTo(pTemplate, pItem);
        // The interaction component an item entity must have.
        AddTo(pTemplate, static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject()));
        if (a_iDamage >= 0)
        {
            auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            pDamage->SetDamageAmount(a_iDamage);
            AddTo(pTemplate, pDamage);
        }
        m_arrTemplates.push_back(pRoot);
        return pTemplate;
    }

    // Runs the AI callback for the entity on its own processing unit, whose
    // self the routine's frame sets before its callbacks run.
    static void RunCallback(char const * a_pcName, Entity const & a_Self)
    {
        gCScriptProxyAICallback const Proxy{bCString(a_pcName)};
        ASSERT_NE(Proxy.GetScript(), nullptr) << a_pcName;
        Routine(a_Self)->GetSPU().SetSelfEntity(a_Self.GetInstance());
        gCScriptAdmin::GetInstance()->RunScriptCallback(const_cast<eSScriptBase *>(Proxy.GetScript()),
                                                        &Routine(a_Self)->GetSPU());
    }
    static std::string State(Entity const & a_Self) { return Routine(a_Self)->GetCurrentState().GetText(); }
    static std::string TaskCallback(Entity const & a_Self)
    {
        return Routine(a_Self)->GetSPU().AIGetTaskCallback().GetText();
    }
    static std::string TargetName(Entity const & a_Self)
    {
        return ScriptLog::NameOf(Entity(static_cast<eCEntityProxy>(Npc(a_Self)->GetCurrentTargetEntity()).GetEntity()));
    }
    // The routine resumptions (the stub "ContinueRoutine") since the last
    // look at the stub calls.
    static std::vector<std::string> Resumed()
    {
        std::vector<std::string> arrResumed;
        for (std::string const & strCall : Calls())
            if (strCall.compare(0, 16, "ContinueRoutine:") == 0)
                arrResumed.push_back(strCall);
        return arrResumed;
    }
    static void Target(Entity const & a_Self, Entity const & a_Target)
    {
        Npc(a_Self)->SetCurrentTargetEntity(eCEntityProxy(a_Target.GetInstance()));
    }
    static void Reason(Entity const & a_Self, gEReason a_enuReason)
    {
        Npc(a_Self)->SetReason(bTPropertyContainer<gEReason>(a_enuReason));
    }
    static void SetTaskTime(Entity const & a_Self, float a_fSeconds)
    {
        Routine(a_Self)->GetSPU().AISetTaskTime(a_fSeconds);
    }
    static float    TaskTime(Entity const & a_Self) { return Routine(a_Self)->GetSPU().AIGetTaskTime(); }
    static gEAIMode ModeOf(Entity const & a_Self) { return Routine(a_Self)->GetAIMode().GetValue(); }
    static gEReason ReasonOf(Entity const & a_Self) { return Npc(a_Self)->GetReason().GetValue(); }
    // Moves the entity to the position.
    static void MoveTo(Entity const & a_Entity, bCVector const & a_vecPosition)
    {
        bCMatrix matWorld;
        matWorld.SetToRotationAxisY(0.0f);
        matWorld.ModifyTranslation(a_vecPosition);
        static_cast<eCDynamicEntity *>(a_Entity.GetInstance())->SetWorldMatrix(matWorld);
    }
    // The voice lines started since the last look (the stand-in's log of
    // other calls is dropped).
    static std::vector<std::string> Spoken()
    {
        std::vector<std::string> arrLines;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.compare(0, 12, "StartSaySVM:") == 0)
                arrLines.push_back(strLine.substr(12));
        return arrLines;
    }

    template <typename PS> static PS * Get(Entity const & a_Entity)
    {
        return static_cast<PS *>(a_Entity.GetInstance()->GetPropertySet(PS::ms_enuPropertySetType));
    }
    static TSI32 CallWith(char const * a_pcName, Entity const & a_Self, Entity const & a_Other,
                          std::intptr_t a_iArgument)
    {
        return eCScriptProxyScript(bCString(a_pcName))
            .CallScript(a_Self.GetInstance(), a_Other.GetInstance(), a_iArgument);
    }
    // The stand-in's log lines of one operation since the last look.
    static std::vector<std::string> Logged(std::string const & a_strOperation)
    {
        std::vector<std::string> arrLines;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.compare(0, a_strOperation.size() + 1, a_strOperation + ":") == 0)
                arrLines.push_back(strLine);
        return arrLines;
    }

    gCHudSystem2                    m_Hud;
    std::unique_ptr<CHudTestPages>  m_pHudPages;
    std::vector<eCTemplateEntity *> m_arrTemplates;

private:
    static void AddTo(eCTemplateEntity * a_pTemplate, eCEntityPropertySet * a_pComponent)
    {
        a_pTemplate->AddPropertySet(a_pComponent);
        a_pComponent->ReleaseReference();
    }

    std::map<std::string, std::map<std::string, TSI32>> m_mapAnswers;
};

#endif

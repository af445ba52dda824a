/*
 * Registers three scripts that prepare and start a sword fight between the player and the player's
 * current target. SetCombatAI and SetCombatSkills find the fighter to change through
 * TestFightOpponent, so their effect depends on the script's self, while StartTestFight ignores
 * its arguments and takes the player and that target directly. Each returns 1 even when there is
 * no one to act on.
 */
#include <cstdint>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skillvalue.h"

// A test dialogue's practice fights between the player and the NPC the
// player has targeted (the opponent; the player itself where the dialogue's
// self is the player): the opponent's combat AI, arming and levelling both
// fighters and starting the fight, the opponent's sword skill.

namespace
{
    // A self that is the player yields the player, which lets a caller aim the same script at
    // either fighter. Any other self, None included, yields the player's target; without a player
    // the result is None.
    Entity TestFightOpponent(Entity const & a_Self)
    {
        Entity const Player = Entity::GetPlayer();
        if (a_Self != None && a_Self == Player)
            return Player;
        return Player != None ? PSNpc(Player).GetCurrentTarget() : None;
    }

    void TestFightAssureSword(Entity const & a_Fighter)
    {
        if (a_Fighter == None)
            return;
        PSInventory(a_Fighter).AssureItems(Template(bCString("It_1H_Sword")), 1, gEStackType_Normal);
    }

    std::intptr_t SetCombatAI(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                              std::intptr_t a_iDifficulty)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const       Opponent = TestFightOpponent(Call.Self);
        char const *       pcAI     = nullptr;
        // Only 1 to 3 name an AI. With another value pcAI stays null and no AI is set.
        switch (a_iDifficulty)
        {
        case 1:
            pcAI = "Easy_Active";
            break;
        case 2:
            pcAI = "Middle_Active";
            break;
        case 3:
            pcAI = "Hard_Active";
            break;
        default:
            break;
        }
        if (pcAI && Opponent != None)
            PSCombatSystem(Opponent).SetActiveFightAI(bCString(pcAI));
        return 1;
    }

    std::intptr_t StartTestFight(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity const Player   = Entity::GetPlayer();
        Entity const Opponent = Player != None ? PSNpc(Player).GetCurrentTarget() : None;
        TestFightAssureSword(Player);
        TestFightAssureSword(Opponent);
        Entity const arrFighters[] = {Opponent, Player};
        for (Entity const & Fighter : arrFighters)
            if (Fighter != None)
                PSSkills(Fighter).SetStrength(20, gESkillModifier_SetToValue);
        for (Entity const & Fighter : arrFighters)
            if (Fighter != None)
                PSSkills(Fighter).SetHitPointsMax(500, gESkillModifier_SetToValue);
        // Has to follow the loop that sets the maximum, because the fill reads the maximum back
        // for each fighter.
        for (Entity const & Fighter : arrFighters)
            if (Fighter != None)
            {
                PSSkills Skills(Fighter);
                Skills.SetHitPoints(Skills.GetHitPointsMax(), gESkillModifier_SetToValue);
            }
        static gCScriptByName const s_Equip("EquipBestMeleeWeapon");
        s_Equip(Opponent, None, 0);
        // A melee weapon the player already wears stays: -1 means the slot holds no stack, and
        // only then is one picked.
        if (Player != None && PSInventory(Player).GetEquipSlotStack(gEEquipSlot_MeleeWeapon) == -1)
            s_Equip(Player, None, 0);
        if (Opponent != None)
            StartAIState(Opponent, Player, gEAIMode_Attack, bCString("ZS_Attack"));
        return 1;
    }

    std::intptr_t SetCombatSkills(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                  std::intptr_t a_iSkill)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        TestFightAssureSword(Entity::GetPlayer());
        Entity const        Opponent = TestFightOpponent(Call.Self);
        // Values below 1 are raised to 1, so 0 and -3 both give 1; there is no upper bound here.
        std::intptr_t const iSkill   = a_iSkill < 1 ? 1 : a_iSkill;
        if (Opponent != None)
            PSSkills(Opponent).SetCombatSword(static_cast<int>(iSkill), gESkillModifier_SetToValue);
        // Runs the script once more with other as self. Called with an NPC as self, the player as
        // other and 2, the first pass sets 2 on the player's target; the second finds the player
        // as opponent and sets 2 there too. Passing None as other ends the chain.
        if (Call.Other != None)
        {
            static gCScriptByName const s_Again("SetCombatSkills");
            s_Again(Call.Other, None, iSkill);
        }
        return 1;
    }

    gCScriptRegistration const s_RegSetCombatAI("SetCombatAI", &SetCombatAI, __FILE__);
    gCScriptRegistration const s_RegStartTestFight("StartTestFight", &StartTestFight, __FILE__);
    gCScriptRegistration const s_RegSetCombatSkills("SetCombatSkills", &SetCombatSkills, __FILE__);
} // namespace

/*
 * Chooses and equips an NPC's weapons, hands experience and levels to the player, and brings an
 * interrupted entity back to a neutral state. Each task is a script registered by name at the end,
 * mostly a thin wrapper that unpacks its arguments into a gSScriptCall and passes Self to a
 * helper. EquipBestWeapons runs the melee, ranged and magic scripts in turn through their names,
 * and Interrupt shares its cleanup with Reset. Experience given by GiveXP is measured against the
 * same threshold that GetXPNext reports and OnSkillChangedCallback tests. Stack indices use -1 for
 * no stack throughout.
 */
#include <algorithm>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_psstrip.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/AI/ts_opencontaineraction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// Upkeep scripts the game and other scripts run by name: an NPC's best
// weapons (with a spare one made when it owns none), the player's
// experience and level, and the neutral state an interrupted NPC returns
// to. Only stacks of type Normal count as weapons an NPC owns; spare bows,
// crystals and fists are kept in hidden stacks.

namespace
{
    // These strings must match the names registered at the end of the file, since EquipBestWeapons
    // reaches the three scripts only through them.
    gCScriptByName const s_UpkeepEquipBestMeleeWeapon("EquipBestMeleeWeapon");
    gCScriptByName const s_UpkeepEquipBestRangedWeapon("EquipBestRangedWeapon");
    gCScriptByName const s_UpkeepEquipBestMagicWeapon("EquipBestMagicWeapon");

    // The combat skill a weapon of that use type trains, or None.
    gESkill UpkeepMeleeSkill(gEItemUseType a_enuUseType)
    {
        // None doubles as the filter in UpkeepBestWeapon: a use type not listed here, a shield for
        // instance, is never considered as a melee weapon.
        switch (a_enuUseType)
        {
        case gEItemUseType_1H:
        case gEItemUseType_2H:
        case gEItemUseType_BS:
            return gESkill_Combat_Sword;
        case gEItemUseType_Staff:
            return gESkill_Combat_Staff;
        case gEItemUseType_Axe:
            return gESkill_Combat_Axe;
        default:
            return gESkill_None;
        }
    }

    // Has the same signature as UpkeepMeleeSkill so that either can be passed to UpkeepBestWeapon;
    // melee use types fall to None here.
    gESkill UpkeepRangedSkill(gEItemUseType a_enuUseType)
    {
        switch (a_enuUseType)
        {
        case gEItemUseType_Bow:
            return gESkill_Combat_Bow;
        case gEItemUseType_CrossBow:
            return gESkill_Combat_CrossBow;
        default:
            return gESkill_None;
        }
    }

    // The best weapon among the Normal stacks: the highest base value of
    // the weapon's skill, then the higher damage, then the earlier stack;
    // -1 without one.
    int UpkeepBestWeapon(Entity const & a_Self, gESkill (*a_pfnSkill)(gEItemUseType))
    {
        PSInventory const Inventory(a_Self);
        PSSkills const    Skills(a_Self);
        int               iBest       = -1;
        int               iBestSkill  = -1;
        // Starting at -1 lets a weapon with skill 0 and damage 0 still win over having none.
        int               iBestDamage = -1;
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
        {
            if (Inventory.GetStackType(i) != gEStackType_Normal)
                continue;
            PSItem const  Item(Inventory.GetTemplateItem(i));
            gESkill const enuSkill = a_pfnSkill(Item.GetUseType());
            if (enuSkill == gESkill_None)
                continue;
            int const iSkill  = Skills.GetBase(enuSkill);
            int const iDamage = Item.GetDamageAmount();
            // Damage decides only between equal skills. With sword 40 and axe 40, an axe of damage
            // 50 beats a sword of damage 30; with sword 60, a sword of damage 10 beats that axe.
            // Both comparisons are strict, so a full tie keeps the earlier stack.
            if (iSkill > iBestSkill || (iSkill == iBestSkill && iDamage > iBestDamage))
            {
                iBest       = i;
                iBestSkill  = iSkill;
                iBestDamage = iDamage;
            }
        }
        return iBest;
    }

    // Returns the stack of the weapon made, or -1 for a non-human or for a human whose guild and
    // courage earn none. The stack is of type Normal, so later searches by UpkeepBestWeapon count
    // it as an owned weapon.
    int UpkeepCreateSpareMeleeWeapon(Entity const & a_Self)
    {
        PSNpc const Npc(a_Self);
        if (Npc.PropertySpecies != gESpecies_Human)
            return -1;
        char const * pcTemplate = nullptr;
        switch (Npc.PropertyGuild.Get())
        {
        case gEGuild_Don:
            // A draw of 30 or more gives the axe, 29 or less the sword, so repeated calls may pick
            // different templates.
            pcTemplate = Entity::GetRandomNumber(100) >= 30 ? "It_Axe_Lumberjack" : "It_1H_Sword_Rusty";
            break;
        case gEGuild_Inq:
            pcTemplate = "It_Staff_Branch";
            break;
        default:
            // The guild is tested first, so IsBrave runs only for humans outside Don, Inq and Grd.
            // Only an answer of exactly 1 counts.
            if (Npc.PropertyGuild == gEGuild_Grd || g_AIIsBrave(a_Self, None) == 1)
                pcTemplate = "It_1H_Club";
            break;
        }
        if (!pcTemplate)
            return -1;
        return PSInventory(a_Self).AssureItems(Template(bCString(pcTemplate)), 1, gEStackType_Normal);
    }

    int UpkeepCreateSpareRangedWeapon(Entity const & a_Self)
    {
        if (PSNpc(a_Self).PropertySpecies != gESpecies_Gnome)
            return -1;
        // The Hidden type keeps this bow out of UpkeepBestWeapon, which looks at Normal stacks
        // only. A gnome without a bow of its own therefore comes back here each time its ranged
        // weapon is chosen.
        return PSInventory(a_Self).AssureItems(Template(bCString("It_Bow_Gnome")), 1, gEStackType_Hidden);
    }

    std::intptr_t CreateSpareMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        return UpkeepCreateSpareMeleeWeapon(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self);
    }

    std::intptr_t CreateSpareRangedWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        return UpkeepCreateSpareRangedWeapon(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self);
    }

    // Picks a shield for the left hand and a weapon for the right, then checks that the pair
    // really gives melee mode before equipping. Returns 0 only when self is in melee mode already,
    // in which case nothing it holds is changed; 1 does not promise that a weapon was found.
    std::intptr_t EquipBestMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const   Call(a_pUnit, a_pSelf, a_pOther);
        PSCombatSystem const Combat(Call.Self);
        if (Combat.GetCombatMode() == gECombatMode_Melee)
            return 0;
        PSInventory Inventory(Call.Self);
        int         iRight = -1;
        int         iLeft  = -1;
        // With no stacks at all there is nothing to search, so the spare weapon is the only
        // candidate and the left hand stays at -1.
        if (Inventory.GetStackCount() == 0)
            iRight = UpkeepCreateSpareMeleeWeapon(Call.Self);
        else
        {
            // The shield that gives the most, by the sum of its skill
            // modifications.
            int iBestShield = -1;
            for (int i = 0; i < Inventory.GetStackCount(); ++i)
            {
                if (Inventory.GetStackType(i) != gEStackType_Normal)
                    continue;
                PSItem const Item(Inventory.GetTemplateItem(i));
                if (Item.GetUseType() != gEItemUseType_Shield)
                    continue;
                bTObjArray<gCModifySkill> const & arrMods = Item.GetModSkills();
                int                               iSum    = 0;
                // The sum is formed in unsigned arithmetic so that extreme amounts wrap instead of
                // overflowing a signed int, which would be undefined.
                for (int j = 0; j < arrMods.GetCount(); ++j)
                    iSum = static_cast<int>(static_cast<unsigned int>(iSum) +
                                            static_cast<unsigned int>(arrMods[j].GetAmount()));
                // The best sum starts at -1, so a shield without modifications (sum 0) is still
                // taken, while one whose sum is negative is passed over. Equal sums keep the
                // earlier stack.
                if (iSum > iBestShield)
                {
                    iBestShield = iSum;
                    iLeft       = i;
                }
            }
            iRight = UpkeepBestWeapon(Call.Self, &UpkeepMeleeSkill);
            // Reached when stacks exist but none is a usable melee weapon, for example an
            // inventory holding only food.
            if (iRight < 0)
                iRight = UpkeepCreateSpareMeleeWeapon(Call.Self);
        }
        if (Combat.GetCombatMode(iLeft, iRight) != gECombatMode_Melee)
        {
            // The pair may fail because of what the left hand holds, or because it is empty, so
            // the weapon is tried once more with the left fist. The fist stack serves only this
            // test: iLeft keeps its value. If melee mode still does not result, the right-hand
            // weapon is given up.
            int const iFist = Inventory.AssureItems(Combat.GetLeftFistItem(), 1, gEStackType_Hidden);
            if (Combat.GetCombatMode(iFist, iRight) != gECombatMode_Melee)
                iRight = -1;
        }
        // Either index may still be -1 here, so EquipStack must accept it.
        Inventory.EquipStack(iRight);
        Inventory.EquipStack(iLeft);
        return 1;
    }

    std::intptr_t EquipBestRangedWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall const   Call(a_pUnit, a_pSelf, a_pOther);
        PSCombatSystem const Combat(Call.Self);
        if (Combat.GetCombatMode() == gECombatMode_Ranged)
            return 0;
        int iBest = UpkeepBestWeapon(Call.Self, &UpkeepRangedSkill);
        // One test covers two cases: no ranged weapon was found (-1), or the one found does not
        // give ranged mode. Both fall back to the spare bow, which is -1 for anyone but a gnome,
        // and that value goes on to EquipStack.
        if (Combat.GetCombatMode(iBest, -1) != gECombatMode_Ranged)
            iBest = UpkeepCreateSpareRangedWeapon(Call.Self);
        PSInventory(Call.Self).EquipStack(iBest);
        return 1;
    }

    // Unlike the other two, this script does not search the inventory: the strongest of three
    // magic skills names the crystal, which is then put into a hidden stack. Returns 0 when self
    // is in magic mode already, has none of the skills, or would not get magic mode from the
    // crystal.
    std::intptr_t EquipBestMagicWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        struct SCrystal
        {
            gESkill      m_enuSkill;
            char const * m_pcTemplate;
        };
        static SCrystal const s_arrCrystals[] = {{gESkill_Magic_Fireball, "It_Crystal_Fire"},
                                                 {gESkill_Magic_Missile, "It_Crystal_Magic"},
                                                 {gESkill_Magic_Frost, "It_Crystal_Frost"}};
        gSScriptCall const    Call(a_pUnit, a_pSelf, a_pOther);
        PSCombatSystem const  Combat(Call.Self);
        if (Combat.GetCombatMode() == gECombatMode_Magic)
            return 0;
        PSSkills const   Skills(Call.Self);
        SCrystal const * pBest  = nullptr;
        int              iTotal = 0;
        for (SCrystal const & Crystal : s_arrCrystals)
        {
            // The total value is compared here, whereas UpkeepBestWeapon goes by the base value.
            int const iValue = Skills.GetTotal(Crystal.m_enuSkill);
            // A skill must exceed 0 to count, and a tie keeps the earlier row: Fireball 30 and
            // Missile 30 give the fire crystal.
            if (iValue > iTotal)
            {
                iTotal = iValue;
                pBest  = &Crystal;
            }
        }
        if (!pBest)
            return 0;
        PSInventory Inventory(Call.Self);
        int const   iStack = Inventory.AssureItems(Template(bCString(pBest->m_pcTemplate)), 1, gEStackType_Hidden);
        // The crystal is already in the inventory at this point, so a failed test leaves it there
        // unequipped.
        if (Combat.GetCombatMode(iStack, -1) != gECombatMode_Magic)
            return 0;
        Inventory.EquipStack(iStack);
        return 1;
    }

    std::intptr_t EquipBestWeapons(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // The player's equipment is left alone, yet the script still answers 1. The results of the
        // three calls are ignored, so a kind that finds nothing does not hold up the next.
        if (!Call.Self.IsPlayer())
        {
            s_UpkeepEquipBestMeleeWeapon(Call.Self, Call.Other);
            s_UpkeepEquipBestRangedWeapon(Call.Self, Call.Other);
            s_UpkeepEquipBestMagicWeapon(Call.Self, Call.Other);
        }
        return 1;
    }

    bool UpkeepIsPlayerPartyOrGuide(Entity const & a_Self)
    {
        // Whether self belongs to the player's side, which GiveXP asks about both victor and
        // defeated. A guide counts by its party member type even when IsInPlayerParty answers 0.
        return a_Self.IsPlayer() || g_AIIsInPlayerParty(a_Self, None) != 0 ||
               PSParty(a_Self).PropertyPartyMemberType == gEPartyMemberType_PlayerGuide;
    }

    std::intptr_t IsPlayerPartyOrGuide(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return UpkeepIsPlayerPartyOrGuide(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self) ? 1 : 0;
    }

    // Self is the one defeated, other the one on the player's side; -1
    // asks for the amount a defeated NPC is worth.
    std::intptr_t GiveXP(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iAmount)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        TSI32              iAmount = static_cast<TSI32>(a_iAmount);
        if (!UpkeepIsPlayerPartyOrGuide(Call.Other))
            return 0;
        // Only the computed amount is refused for someone on the player's own side; an explicit
        // amount is still paid.
        if (iAmount == -1 && UpkeepIsPlayerPartyOrGuide(Call.Self))
            return 0;
        if (iAmount == -1 && PSNpc(Call.Self).IsValid())
        {
            // A level from data or a cheat may be any value: the product
            // wraps as 32-bit arithmetic does.
            TSI32 const iLevel = std::max(PSSkills(Call.Self).GetLevel(), 1);
            iAmount            = static_cast<TSI32>(static_cast<TSU32>(iLevel) * 10u);
            // Ten points per level, with a floor of 50, or 10 for small creatures. Level 3 gives
            // 30, raised to 50 unless the creature is small; level 8 gives 80 for both. The floor
            // also catches a product that wrapped to a negative number.
            iAmount            = std::max(iAmount, g_AIIsSmall(Call.Self, None) == 1 ? 10 : 50);
        }
        bCUnicodeString strText = eCLocString(bCString("GO_XP")).GetText();
        strText += u" + ";
        strText += bCUnicodeString(iAmount);
        Panelkit::PrintGameLog(strText, 2);
        // The experience goes to the player even when a party member or guide was the one passed
        // as other.
        PSSkills(Entity::GetPlayer()).SetExperience(iAmount, gESkillModifier_AddValue);
        return 1;
    }

    TSI32 UpkeepXPNext(Entity const & a_Self)
    {
        TSF64 const dLevel = PSSkills(a_Self).GetLevel();
        // The threshold grows with the level: 500 at level 0, 1500 at level 1, 3000 at level 2.
        // Working in floating point avoids integer overflow at extreme levels before the result is
        // cut to 32 bits.
        return g_TruncToI32((dLevel + 2.0) * 0.5 * 500.0 * (dLevel + 1.0));
    }

    std::intptr_t GetXPNext(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return UpkeepXPNext(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self);
    }

    std::intptr_t GetXPMax(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Ignores the entities it is called with and answers for the player, unlike GetXPNext,
        // which answers for self.
        return UpkeepXPNext(Entity::GetPlayer());
    }

    // One level at most for each change of the experience.
    std::intptr_t OnSkillChangedCallback(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iSkill)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSSkills           Skills(Call.Self);
        // Changes to other skills end here, as does experience below the threshold; reaching it
        // exactly is enough. At level 1, 1499 does nothing and 1500 raises the level. Experience
        // is not spent, because the higher level raises the threshold by itself.
        if (static_cast<TSI32>(a_iSkill) != gESkill_Stat_XP || Skills.GetExperience() < UpkeepXPNext(Call.Self))
            return 1;
        Skills.SetLevel(1, gESkillModifier_AddValue);
        Skills.SetLearnPoints(10, gESkillModifier_AddValue);
        // The maximum and the current hit points rise by the same 12, so a wounded player is not
        // fully healed by a new level.
        Skills.SetMaxHitPoints(12, gESkillModifier_AddValue);
        Skills.SetHitPoints(12, gESkillModifier_AddValue);
        Panelkit::PrintGameLog(eCLocString(bCString("GO_LevelUp")).GetText(), 2, true, "eff_script_levelup_01");
        return 1;
    }

    // Undoes what a broken-off action may have left behind: hidden rendering, disabled collision,
    // look and alignment targets, and active strips on held items. It does not touch the routine's
    // action or stop the AI, which is why Interrupt does both itself.
    void UpkeepReset(Entity & a_Self)
    {
        a_Self.EnableRendering(true);
        PSInventory Inventory(a_Self);
        Inventory.UpdateVisibility();
        PSRoutine(a_Self).PropertyAmbientAction = gEAmbientAction_Ambient;
        a_Self.SetLookAtTarget(None);
        a_Self.SetAlignmentTarget(None);
        a_Self.EnableDCC(true);
        a_Self.EnableCollision(true);
        a_Self.SetCollisionGroup(a_Self.IsPlayer() ? 3 : 4);
        PSStrip Right(Inventory.GetRightHandItem());
        // An empty hand, or an item without a strip, gives an invalid PSStrip, so its property
        // must not be written unchecked.
        if (Right.IsValid())
            Right.PropertyEnabled = false;
        PSStrip Left(Inventory.GetLeftHandItem());
        if (Left.IsValid())
            Left.PropertyEnabled = false;
    }

    std::intptr_t Reset(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        UpkeepReset(Call.Self);
        return 1;
    }

    // A non-zero argument keeps an open container open (the NPC goes on
    // looting it).
    std::intptr_t Interrupt(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iKeep)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine    Routine(Call.Self);
        // The AI is stopped before the cleanup, so that the task being ended does not go on
        // working against the reset state.
        Routine.AIFullStop();
        UpkeepReset(Call.Self);
        // Both conditions are needed: a non-zero argument changes nothing for other actions.
        // Returning here leaves the action string and the interact animation as they are, though
        // the AI has been stopped and the entity reset.
        if (a_iKeep != 0 && IsOpenContainerAction(Routine.PropertyActionString))
            return 1;
        Routine.PropertyActionString = g_strAction_None;
        Call.Self.ResetInteractAnimation(0.2f, 0.5f);
        return 1;
    }

    // Clears the hands of things that are no weapon, guided by the current combat mode. Returns 0
    // when self is in melee, ranged or cast mode, where the hands stay as they are, and otherwise
    // 1, even if nothing had to be put away.
    std::intptr_t RemoveNonCombatItems(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory        Inventory(Call.Self);
        auto const         UseTypeOf = [&Inventory](int a_iStack)
        { return PSItem(Inventory.GetTemplateItem(a_iStack)).GetUseType(); };
        switch (PSCombatSystem(Call.Self).GetCombatMode())
        {
        case gECombatMode_Carry:
            if (UseTypeOf(Inventory.GetLeftHoldStack()) == gEItemUseType_CarryFront)
                Inventory.HoldStacks(-1, -1);
            return 1;
        case gECombatMode_Magic:
            if (UseTypeOf(Inventory.GetRightHoldStack()) == gEItemUseType_MagicAmmo)
                Inventory.HoldStacks(Inventory.GetLeftHoldStack(), -1);
            return 1;
        case gECombatMode_Melee:
        case gECombatMode_Ranged:
        case gECombatMode_Cast:
            return 0;
        default:
            // None, or a mode no table knows.
            Inventory.HoldStacks(-1, -1);
            return 1;
        }
    }

    // These objects register the scripts as they are constructed during static initialisation.
    // Other scripts find them by the quoted names, so renaming a function is harmless while
    // changing its string breaks those calls.
    gCScriptRegistration const s_RegCreateSpareMeleeWeapon("CreateSpareMeleeWeapon", &CreateSpareMeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegCreateSpareRangedWeapon("CreateSpareRangedWeapon", &CreateSpareRangedWeapon,
                                                            __FILE__);
    gCScriptRegistration const s_RegEquipBestMeleeWeapon("EquipBestMeleeWeapon", &EquipBestMeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegEquipBestRangedWeapon("EquipBestRangedWeapon", &EquipBestRangedWeapon, __FILE__);
    gCScriptRegistration const s_RegEquipBestMagicWeapon("EquipBestMagicWeapon", &EquipBestMagicWeapon, __FILE__);
    gCScriptRegistration const s_RegEquipBestWeapons("EquipBestWeapons", &EquipBestWeapons, __FILE__);
    gCScriptRegistration const s_RegIsPlayerPartyOrGuide("IsPlayerPartyOrGuide", &IsPlayerPartyOrGuide, __FILE__);
    gCScriptRegistration const s_RegGiveXP("GiveXP", &GiveXP, __FILE__);
    gCScriptRegistration const s_RegOnSkillChangedCallback("OnSkillChangedCallback", &OnSkillChangedCallback, __FILE__);
    gCScriptRegistration const s_RegGetXPNext("GetXPNext", &GetXPNext, __FILE__);
    gCScriptRegistration const s_RegGetXPMax("GetXPMax", &GetXPMax, __FILE__);
    gCScriptRegistration const s_RegReset("Reset", &Reset, __FILE__);
    gCScriptRegistration const s_RegInterrupt("Interrupt", &Interrupt, __FILE__);
    gCScriptRegistration const s_RegRemoveNonCombatItems("RemoveNonCombatItems", &RemoveNonCombatItems, __FILE__);
} // namespace

/*
 * Decides as registered scripts whether a stack may be equipped, and adjusts skills and
 * neighbouring slots once it is equipped or taken off. The CanEquip scripts answer 1 to allow and
 * 0 to refuse, and several of them first call CanEquipHasRequieredStats by name. The OnEquip
 * scripts apply the item's skill modifiers before they touch other slots, and the unequip scripts
 * take the modifiers back through OnUnEquipUnApplayStats. No state is kept here between calls
 * apart from the by-name handles; what is worn is read from the inventory each time.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/container/array/ts_objarray.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_skills_ps.h"

// Whether a character may equip an item and what follows when it does or
// takes it off: the player's skill requirements with their messages, the
// item's skill modifiers, ammunition that follows the bow or crossbow, the
// weapon and shield that will not go together, one ring per ring slot, and
// the Titanlord pieces that need the Titanlord armour. The inventory calls
// them with self the owner, other the item's template and the stack index.

namespace
{
    // Scripts receive the stack index as a pointer-sized integer, while the inventory takes a
    // TSI32. A value outside 0 to 0x7fffffff becomes -1 instead of being cut to its low bits:
    // 0x100000003 gives -1, where a plain cast would give stack 3.
    TSI32 EquipStackOf(std::intptr_t a_iStack)
    {
        return a_iStack < 0 || a_iStack > 0x7fffffff ? -1 : static_cast<TSI32>(a_iStack);
    }

    // The item component of the stack's item, else of the item passed.
    gCItem_PS const * EquipItemOf(Entity const & a_Owner, Entity const & a_Item, TSI32 a_iStack)
    {
        // The stack goes first because it is the very item being handled; the entity passed to the
        // script is just the fallback, for instance when the index came out as -1. The caller
        // borrows the pointer and has to expect null.
        PSItem const StackItem(PSInventory(a_Owner).GetTemplateItem(a_iStack));
        if (StackItem.IsValid())
            return StackItem.GetComponent();
        PSItem const Passed(a_Item);
        return Passed.GetComponent();
    }

    // Whether the owner meets the item's requirements; the list gets one
    // entry per unmet one. An owner without skills has nothing to check
    // against and meets them.
    bool EquipMeetsRequirements(Entity const & a_Owner, gCItem_PS const * a_pItem,
                                bTObjArray<gSMissingSkill> & a_arrMissing)
    {
        // A null item also counts as met, so a stack without an item component is never refused
        // here. Both tests must come before HasRequiredSkills, which is called through the item
        // pointer.
        if (!a_pItem || !PSSkills(a_Owner).IsValid())
            return true;
        return a_pItem->HasRequiredSkills(a_Owner.GetInstance(), a_arrMissing) != TSFalse;
    }

    // The shared requirement test behind most of the CanEquip scripts. NPCs and a missing owner
    // pass at once, so just the player can be refused or get messages. It writes to the game log
    // as a side effect, so each call for an unmet item logs its lines again.
    std::intptr_t CanEquipHasRequieredStats(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self == None || !Call.Self.IsPlayer())
            return 1;
        bTObjArray<gSMissingSkill> arrMissing;
        // The test fills arrMissing while it works out the answer, so it has to run before the
        // loop below reads the list.
        bool const                 bMeets =
            EquipMeetsRequirements(Call.Self, EquipItemOf(Call.Self, Call.Other, EquipStackOf(a_iStack)), arrMissing);
        for (TSI32 i = 0; i < arrMissing.GetCount(); ++i)
        {
            // The text is fetched afresh for each entry because Replace uses up the $(name)
            // placeholder. With two unmet skills the log gets two lines, each with its own skill
            // name; a copy kept from the first round would repeat the first name.
            bCUnicodeString strText = eCLocString(bCString("HUD_MissingSkill")).GetText();
            strText.Replace(bCUnicodeString("$(name)").GetText(), arrMissing[i].m_Info.m_Name.GetText().GetText());
            Panelkit::PrintGameLog(strText, 1, false, nullptr);
        }
        arrMissing.RemoveAll();
        return bMeets ? 1 : 0;
    }

    // Adds no rule of its own: it passes owner, item and the unconverted index on to the
    // requirement script and returns its answer. Melee weapons and shields are both registered
    // with it, so a change here affects both.
    std::intptr_t CanEquipForward(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                  std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return g_ScriptOf("CanEquipHasRequieredStats")
            .CallScript(Call.Self.GetInstance(), Call.Other.GetInstance(), a_iStack);
    }

    // Tells the player which weapon skill is lacking, judged by the use type of the stack alone;
    // it doesn't test the skill itself. The answer is 1 on every path, so it can't serve as a
    // refusal: CanEquipRangedWeapon ignores it and returns its own 0.
    std::intptr_t PrintEquipMissingSkill(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self == None || !Call.Self.IsPlayer())
            return 1;
        gESkill enuSkill = gESkill_None;
        // One-handed, two-handed and BS weapons share the sword skill, while the other listed
        // types each have their own. A use type not listed leaves through default before any text
        // is built or line spoken, so enuSkill is never gESkill_None further down.
        switch (PSInventory(Call.Self).GetUseType(EquipStackOf(a_iStack)))
        {
        case gEItemUseType_1H:
        case gEItemUseType_2H:
        case gEItemUseType_BS:
            enuSkill = gESkill_Combat_Sword;
            break;
        case gEItemUseType_Axe:
            enuSkill = gESkill_Combat_Axe;
            break;
        case gEItemUseType_Staff:
            enuSkill = gESkill_Combat_Staff;
            break;
        case gEItemUseType_Bow:
            enuSkill = gESkill_Combat_Bow;
            break;
        case gEItemUseType_CrossBow:
            enuSkill = gESkill_Combat_CrossBow;
            break;
        default:
            return 1;
        }
        bCUnicodeString strText = eCLocString(bCString("HUD2_MissingSkill")).GetText();
        // This text takes the skill name at its end, unlike HUD_MissingSkill, which has a
        // placeholder in it. For a bow the name of gESkill_Combat_Bow is appended.
        strText += PSSkills::GetName(enuSkill);
        PlayerSaySVMLine(bCString("MissingSkill"));
        Panelkit::PrintGameLog(strText, 1, false, nullptr);
        return 1;
    }

    // Two tests in a row: the item's requirements, then the combat mode the stack would give. The
    // second applies to NPCs too, although the requirement test lets them through.
    std::intptr_t CanEquipRangedWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iStack)
    {
        static gCScriptByName const s_Requirements("CanEquipHasRequieredStats");
        static gCScriptByName const s_PrintMissing("PrintEquipMissingSkill");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // The check for None is needed because the requirement script answers 1 when there is no
        // owner. When that script refuses it has already logged the unmet skills, so this path
        // adds no message.
        if (Call.Self == None || s_Requirements(Call.Self, Call.Other, a_iStack) == 0)
            return 0;
        // The mode is asked for this stack alone, with -1 in place of a second one. Any result
        // other than 3 refuses, and only then is PrintEquipMissingSkill called.
        if (PSCombatSystem(Call.Self).GetCombatMode(EquipStackOf(a_iStack), -1) == 3)
            return 1;
        s_PrintMissing(Call.Self, Call.Other, a_iStack);
        return 0;
    }

    // Ammunition only beside the weapon that shoots it. When the
    // requirement test itself refuses, the ammunition test lets it be.
    template <gEItemUseType WEAPON>
    std::intptr_t CanEquipAmmunition(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iStack)
    {
        static gCScriptByName const s_Requirements("CanEquipHasRequieredStats");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // An answer of 1 from this script therefore doesn't prove that the requirements are met;
        // it may also mean that the weapon was not looked at.
        if (s_Requirements(Call.Self, Call.Other, a_iStack) == 0)
            return 1;
        PSInventory const Inventory(Call.Self);
        // The slot gives -1 when empty, and that is tested before the use type is asked. Example:
        // for CanEquipArrow WEAPON is the bow, so a crossbow in the slot gives 0, and so does an
        // empty slot.
        int const         iWeapon = Inventory.GetEquipSlotStack(gEEquipSlot_RangedWeapon);
        return iWeapon != -1 && Inventory.GetUseType(iWeapon) == WEAPON ? 1 : 0;
    }

    // Checks the worn armour first and the item's own requirements last, so a player without the
    // right armour gets no lines about missing skills. NPCs and a missing owner pass without
    // either check.
    std::intptr_t CanEquip_TitanlordSet(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iStack)
    {
        static gCScriptByName const s_Requirements("CanEquipHasRequieredStats");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self == None || !Call.Self.IsPlayer())
            return 1;
        PSInventory const Inventory(Call.Self);
        int const         iArmor = Inventory.GetEquipSlotStack(gEEquipSlot_Armor);
        // An empty armour slot refuses silently; the spoken line and the log entry below come only
        // when some other armour is worn.
        if (iArmor == -1)
            return 0;
        // The armour is recognised by its exact template name. With it on, the requirement script
        // has the last word, and its 0 or 1 is returned unchanged.
        if (Inventory.GetTemplateItem(iArmor).GetName() == bCString("It_Armor_Titanlord"))
            return s_Requirements(Call.Self, Call.Other, a_iStack);
        PlayerSaySVMLine(bCString("NeedTitanArmor"));
        Panelkit::PrintGameLog(eCLocString(bCString("STORY_NeedTitanArmor")).GetText(), 0, false, nullptr);
        return 0;
    }

    // Allows without looking at owner, item or requirements.
    std::intptr_t CanEquipCastItem(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    // Refuses without looking at owner or item, and gives no message.
    std::intptr_t CanEquipAmbientItem(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    // Puts the item's skill modifiers on the owner, player or NPC, without testing requirements
    // again. A missing item or owner is skipped and still answers 1. Each call should be matched
    // by one of OnUnEquipUnApplayStats, which takes the same modifiers off.
    std::intptr_t OnEquipApplayStats(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (gCItem_PS const * pItem = EquipItemOf(Call.Self, Call.Other, EquipStackOf(a_iStack)))
            if (Call.Self != None)
                pItem->ApplyModSkills(Call.Self.GetInstance());
        return 1;
    }

    std::intptr_t OnUnEquipUnApplayStats(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iStack)
    {
        gSScriptCall const      Call(a_pUnit, a_pSelf, a_pOther);
        gCItem_PS const * const pItem = EquipItemOf(Call.Self, Call.Other, EquipStackOf(a_iStack));
        if (!pItem || Call.Self == None)
            return 1;
        if (Call.Self.IsPlayer())
        {
            // The requirement test only chooses whether the player speaks a line; the modifiers
            // come off either way. It runs before UnApplyModSkills, so it judges the player before
            // this item's modifiers are removed. The list is needed for the call but not printed.
            bTObjArray<gSMissingSkill> arrMissing;
            if (!EquipMeetsRequirements(Call.Self, pItem, arrMissing))
                PlayerSaySVMLine(bCString("AutoUnequipWeapon"));
            arrMissing.RemoveAll();
        }
        pItem->UnApplyModSkills(Call.Self.GetInstance());
        return 1;
    }

    // Shared first step of the OnEquip scripts for rings, shields, melee weapons and shooters. It
    // goes through the registered name rather than calling the function directly. The index is
    // passed on unconverted, since the script called narrows it itself.
    TSI32 EquipApplyStats(Entity const & a_Owner, Entity const & a_Item, std::intptr_t a_iStack)
    {
        static gCScriptByName const s_Apply("OnEquipApplayStats");
        return s_Apply(a_Owner, a_Item, a_iStack);
    }

    std::intptr_t OnEquipRing(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        EquipApplyStats(Call.Self, Call.Other, a_iStack);
        PSInventory Inventory(Call.Self);
        TSI32 const iStack  = EquipStackOf(a_iStack);
        // Example: with a stack of 5 rings, 4 are split off, which leaves a single one; a stack of
        // 1 is not touched.
        int const   iAmount = Inventory.GetAmount(iStack);
        if (iAmount > 1)
            Inventory.SplitStack(iStack, iAmount - 1);
        return 1;
    }

    // The weapon and the shield that together make no melee pair: the one
    // not just equipped goes.
    void EquipDropUnpaired(Entity const & a_Owner, TSI32 a_iShield, TSI32 a_iWeapon, TSI32 a_iOther)
    {
        // An empty opposite slot gives -1 and leaves nothing to drop. The other two tests cover an
        // index that EquipStackOf turned into -1, so GetCombatMode gets two real stacks.
        if (a_iOther == -1 || a_iShield < 0 || a_iWeapon < 0)
            return;
        // The shield goes first and the weapon second, whichever was equipped last. Example:
        // shield 4 has just been put on beside weapon 7; if GetCombatMode(4, 7) is not 2, stack 7
        // is taken off and the shield stays.
        if (PSCombatSystem(a_Owner).GetCombatMode(a_iShield, a_iWeapon) != 2)
            PSInventory(a_Owner).UnEquipStack(a_iOther);
    }

    std::intptr_t OnEquipShield(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        EquipApplyStats(Call.Self, Call.Other, a_iStack);
        TSI32 const iWeapon = PSInventory(Call.Self).GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
        // The weapon index is passed twice: as half of the pair to test and as the stack to drop
        // if the pair fails.
        EquipDropUnpaired(Call.Self, EquipStackOf(a_iStack), iWeapon, iWeapon);
        return 1;
    }

    std::intptr_t OnEquipMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Tutorial::StopEvent(bCString("equipweapon"), true);
        EquipApplyStats(Call.Self, Call.Other, a_iStack);
        TSI32 const iShield = PSInventory(Call.Self).GetEquipSlotStack(gEEquipSlot_MeleeShield);
        // Mirror of OnEquipShield: here the shield is the one that gives way to the new weapon.
        EquipDropUnpaired(Call.Self, iShield, EquipStackOf(a_iStack), iShield);
        return 1;
    }

    // A bow takes arrows, a crossbow bolts: other ammunition goes, and an
    // empty ammunition slot gets the first stack of the right kind.
    template <gEItemUseType AMMUNITION>
    std::intptr_t OnEquipShooter(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iStack)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        EquipApplyStats(Call.Self, Call.Other, a_iStack);
        PSInventory Inventory(Call.Self);
        int const   iAmmo = Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo);
        // Example: a bow is equipped while bolts are in the slot. Their use type is not
        // AMMUNITION, so they come off, and the block below then finds the slot empty and looks
        // for It_Arrow. Arrows already in place pass both tests and stay.
        if (iAmmo != -1 && Inventory.GetUseType(iAmmo) != AMMUNITION)
            Inventory.UnEquipStack(iAmmo);
        // The slot is read again because iAmmo still holds the old index after the unequip;
        // testing iAmmo would leave the slot empty after a change of weapon.
        if (Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo) == -1)
        {
            // Whatever is not the arrow type counts as bolts, so a third kind of shooter would
            // need its own branch here.
            char const * const pcAmmo = AMMUNITION == gEItemUseType_Arrow ? "It_Arrow" : "It_Bolt";
            Inventory.EquipStack(Inventory.FindStackIndex(Template(bCString(pcAmmo)), -1, true));
        }
        return 1;
    }

    // Only takes back the skill modifiers; a shield worn beside the weapon stays on.
    std::intptr_t OnUnequipMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iStack)
    {
        static gCScriptByName const s_UnApply("OnUnEquipUnApplayStats");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        s_UnApply(Call.Self, Call.Other, a_iStack);
        return 1;
    }

    std::intptr_t OnUnequipRangedWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iStack)
    {
        static gCScriptByName const s_UnApply("OnUnEquipUnApplayStats");
        static gCScriptByName const s_GetQuickSlot("GetCurrentHoldQuickSlot");
        static gCScriptByName const s_SetQuickSlot("SetCurrentHoldQuickSlot");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        s_UnApply(Call.Self, Call.Other, a_iStack);
        // The quick slot is set to 0 only when it currently reads 1; other values are left alone.
        if (s_GetQuickSlot(Call.Self, Call.Other, 0) == 1)
            s_SetQuickSlot(None, None, 0);
        PSInventory Inventory(Call.Self);
        // The ammunition is cleared by slot, not by index or kind, so it comes off with the
        // weapon. That keeps the rule that CanEquipAmmunition enforces when ammunition is put on.
        if (gCInventory_PS * pInventory = Inventory.GetComponent())
            pInventory->UnEquipStackFromSlot(gEEquipSlot_RangedAmmo);
        return 1;
    }

    // The strings are the names by which the gCScriptByName handles above find these functions, so
    // the spelling here and there must change together.
    gCScriptRegistration const s_RegCanEquipHasRequieredStats("CanEquipHasRequieredStats", &CanEquipHasRequieredStats,
                                                              __FILE__);
    gCScriptRegistration const s_RegCanEquipMeleeWeapon("CanEquipMeleeWeapon", &CanEquipForward, __FILE__);
    gCScriptRegistration const s_RegCanEquipShield("CanEquipShield", &CanEquipForward, __FILE__);
    gCScriptRegistration const s_RegCanEquipRangedWeapon("CanEquipRangedWeapon", &CanEquipRangedWeapon, __FILE__);
    // The template argument of the ammunition tests is the weapon that has to be worn; for
    // OnEquipBow and OnEquipCrossbow below it is the ammunition to load. The two are easily
    // swapped, as all of them are use types and would compile.
    gCScriptRegistration const s_RegCanEquipArrow("CanEquipArrow", &CanEquipAmmunition<gEItemUseType_Bow>, __FILE__);
    gCScriptRegistration const s_RegCanEquipBolt("CanEquipBolt", &CanEquipAmmunition<gEItemUseType_CrossBow>, __FILE__);
    gCScriptRegistration const s_RegCanEquip_TitanlordSet("CanEquip_TitanlordSet", &CanEquip_TitanlordSet, __FILE__);
    gCScriptRegistration const s_RegCanEquipCastItem("CanEquipCastItem", &CanEquipCastItem, __FILE__);
    gCScriptRegistration const s_RegCanEquipAmbientItem("CanEquipAmbientItem", &CanEquipAmbientItem, __FILE__);
    gCScriptRegistration const s_RegOnEquipApplayStats("OnEquipApplayStats", &OnEquipApplayStats, __FILE__);
    gCScriptRegistration const s_RegOnUnEquipUnApplayStats("OnUnEquipUnApplayStats", &OnUnEquipUnApplayStats, __FILE__);
    gCScriptRegistration const s_RegOnEquipRing("OnEquipRing", &OnEquipRing, __FILE__);
    gCScriptRegistration const s_RegOnEquipShield("OnEquipShield", &OnEquipShield, __FILE__);
    gCScriptRegistration const s_RegOnEquipMeleeWeapon("OnEquipMeleeWeapon", &OnEquipMeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegOnEquipBow("OnEquipBow", &OnEquipShooter<gEItemUseType_Arrow>, __FILE__);
    gCScriptRegistration const s_RegOnEquipCrossbow("OnEquipCrossbow", &OnEquipShooter<gEItemUseType_Bolt>, __FILE__);
    gCScriptRegistration const s_RegOnUnequipMeleeWeapon("OnUnequipMeleeWeapon", &OnUnequipMeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegOnUnequipRangedWeapon("OnUnequipRangedWeapon", &OnUnequipRangedWeapon, __FILE__);
    gCScriptRegistration const s_RegPrintEquipMissingSkill("PrintEquipMissingSkill", &PrintEquipMissingSkill, __FILE__);
} // namespace

// The upkeep scripts: an NPC's spare and best weapons, the player's
// experience and level, and the neutral state of an interrupted NPC.

#include <string>
#include <vector>

#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/ts_combatenums.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class Upkeep : public CReactionWorld
    {
    protected:
        Upkeep() : CReactionWorld({"IsBrave", "IsSmall", "IsInPlayerParty"}) {}

        static gCInventory_PS * Inventory(Entity const & a_Entity) { return Get<gCInventory_PS>(a_Entity); }
        static gCSkills_PS *    Skills(Entity const & a_Entity) { return Get<gCSkills_PS>(a_Entity); }
        // The template name and type of each stack.
        static std::vector<std::string> Stacks(Entity const & a_Entity)
        {
            std::vector<std::string> arrStacks;
            gCInventory_PS *         pInventory = Inventory(a_Entity);
            for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
            {
                eCTemplateEntity const * pTemplate = pInventory->GetStack(i)->GetTemplate().GetEntity();
                arrStacks.push_back(std::string(pTemplate ? pTemplate->GetName().GetText() : "?") + "/" +
                                    std::to_string(pInventory->GetStack(i)->GetType().GetValue()));
            }
            return arrStacks;
        }
        static TSI32 Give(Entity const & a_Entity, eCTemplateEntity * a_pTemplate, gEStackType a_enuType)
        {
            return Inventory(a_Entity)->CreateItems(a_pTemplate, 1, a_enuType);
        }
        static std::string GameLogLine(TSI32 a_iIndex)
        {
            gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
            if (!pHud || a_iIndex >= HudLogLines(*pHud).GetCount())
                return "(none)";
            return bCString(HudLogLines(*pHud)[a_iIndex].m_strText).GetText();
        }
        static std::string Localised(char const * a_pcKey)
        {
            return bCString(eCLocString(bCString(a_pcKey)).GetText()).GetText();
        }
    };
} // namespace

// The spare melee weapon by guild: a Don draws an axe at 30 or more, a
// rusty sword below; Inq a staff; Grd, or any brave human, a club; other
// humans and every other species none. It is made in a Normal stack.
TEST_F(Upkeep, SpareMeleeWeaponFollowsGuildChanceAndBravery)
{
    for (char const * pcName :
         {"It_Axe_Lumberjack", "It_1H_Sword_Rusty", "It_Staff_Branch", "It_1H_Club", "It_Bow_Gnome"})
        MakeItem(pcName, gEItemUseType_1H);
    struct SCase
    {
        gESpecies    enuSpecies;
        gEGuild      enuGuild;
        int          iRandom;
        int          iBrave;
        char const * pcExpected;
    };
    SCase const arrCases[] = {
        {gESpecies_Human, gEGuild_Don, 30, 0, "It_Axe_Lumberjack/0"},
        {gESpecies_Human, gEGuild_Don, 99, 0, "It_Axe_Lumberjack/0"},
        {gESpecies_Human, gEGuild_Don, 29, 0, "It_1H_Sword_Rusty/0"},
        {gESpecies_Human, gEGuild_Inq, 0, 0, "It_Staff_Branch/0"},
        {gESpecies_Human, gEGuild_Grd, 0, 0, "It_1H_Club/0"},
        {gESpecies_Human, gEGuild_Cit, 0, 1, "It_1H_Club/0"},
        {gESpecies_Human, gEGuild_Cit, 0, 0, nullptr},
        {gESpecies_Ogre, gEGuild_Don, 50, 1, nullptr},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Npc" + std::to_string(iCase++);
        Entity            pNpc    = Fighter(strName.c_str(), Case.enuSpecies, Case.enuGuild);
        AnswerFor("IsBrave", strName.c_str(), Case.iBrave);
        Entity::PlayRandomNumbers({Case.iRandom});
        TSI32 const iResult = Call("CreateSpareMeleeWeapon", pNpc);
        if (!Case.pcExpected)
        {
            EXPECT_EQ(iResult, -1) << strName;
            EXPECT_TRUE(Stacks(pNpc).empty()) << strName;
            continue;
        }
        EXPECT_EQ(iResult, 0) << strName;
        EXPECT_EQ(Stacks(pNpc), std::vector<std::string>{Case.pcExpected}) << strName;
    }
    // Only gnomes get a spare bow, hidden.
    Entity pGnome = Fighter("Gnome", gESpecies_Gnome);
    EXPECT_EQ(Call("CreateSpareRangedWeapon", pGnome), 0);
    EXPECT_EQ(Stacks(pGnome), std::vector<std::string>{"It_Bow_Gnome/2"});
    EXPECT_EQ(Call("CreateSpareRangedWeapon", Fighter("Hunter")), -1);
}

// A Don without any stack is armed with a spare weapon and equips it; a
// citizen who is not brave stays unarmed and equips none (-1, twice).
TEST_F(Upkeep, MeleeChoiceWithoutStacksUsesTheSpareWeapon)
{
    MakeItem("It_Axe_Lumberjack", gEItemUseType_Axe);
    MakeItem("It_1H_Sword_Rusty", gEItemUseType_1H);
    Entity pDon = Fighter("Don", gESpecies_Human, gEGuild_Don);
    Entity::PlayRandomNumbers({45});
    EXPECT_EQ(Call("EquipBestMeleeWeapon", pDon), 1);
    EXPECT_EQ(Stacks(pDon), std::vector<std::string>{"It_Axe_Lumberjack/0"});
    EXPECT_EQ(Logged("EquipStack"), (std::vector<std::string>{"EquipStack:Don:0", "EquipStack:Don:-1"}));

    Entity pCitizen = Fighter("Citizen", gESpecies_Human, gEGuild_Cit);
    EXPECT_EQ(Call("EquipBestMeleeWeapon", pCitizen), 1);
    EXPECT_TRUE(Stacks(pCitizen).empty());
    EXPECT_EQ(Logged("EquipStack"), (std::vector<std::string>{"EquipStack:Citizen:-1", "EquipStack:Citizen:-1"}));
}

// Weapons by the base value of their skill, then by damage, then the first
// stack; the shield that adds the most; stacks that are not Normal, and
// weapons of other kinds, are passed over. Already in melee: nothing (0).
TEST_F(Upkeep, BestMeleeWeaponBySkillThenDamageThenFirstStack)
{
    Entity pNpc = Fighter("Guard", gESpecies_Human, gEGuild_Grd);
    Skills(pNpc)->SetSkillBaseValue(gESkill_Combat_Sword, 5);
    Skills(pNpc)->SetSkillBaseValue(gESkill_Combat_Axe, 3);
    Give(pNpc, MakeItem("It_Sword_Weak", gEItemUseType_1H, 10), gEStackType_Normal);   // 0
    Give(pNpc, MakeItem("It_Axe_Heavy", gEItemUseType_Axe, 90), gEStackType_Normal);   // 1
    Give(pNpc, MakeItem("It_Sword_Good", gEItemUseType_2H, 20), gEStackType_Normal);   // 2
    Give(pNpc, MakeItem("It_Sword_Twin", gEItemUseType_BS, 20), gEStackType_Normal);   // 3
    Give(pNpc, MakeItem("It_Sword_Hidden", gEItemUseType_1H, 99), gEStackType_Hidden); // 4
    Give(pNpc, MakeItem("It_Bow_Long", gEItemUseType_Bow, 99), gEStackType_Normal);    // 5
    Give(pNpc, MakeItem("It_Shield_Small", gEItemUseType_Shield, -1, {{gESkill_Prot_Edge, 5}}), gEStackType_Normal);
    Give(pNpc, MakeItem("It_Shield_Big", gEItemUseType_Shield, -1, {{gESkill_Prot_Edge, 4}, {gESkill_Prot_Blunt, 4}}),
         gEStackType_Normal); // 7
    Give(pNpc, MakeItem("It_Shield_Copy", gEItemUseType_Shield, -1, {{gESkill_Prot_Edge, 8}}), gEStackType_Normal);
    EXPECT_EQ(Call("EquipBestMeleeWeapon", pNpc), 1);
    EXPECT_EQ(Logged("EquipStack"), (std::vector<std::string>{"EquipStack:Guard:2", "EquipStack:Guard:7"}));

    // With the better sword in the right hand the NPC is in melee.
    Inventory(pNpc)->GetStack(2)->SetSlot(gESlot_RightHand);
    EXPECT_EQ(Call("EquipBestMeleeWeapon", pNpc), 0);
    EXPECT_TRUE(Logged("EquipStack").empty());
}

// Without a weapon the fist is made (hidden) for the melee test; a fist
// alone makes no melee, so nothing is equipped in the right hand.
TEST_F(Upkeep, MeleeChoiceFallsBackToTheFist)
{
    Entity pWolf = Fighter("Wolf", gESpecies_Wolf);
    Give(pWolf, MakeItem("It_Meat", gEItemUseType_None), gEStackType_Normal);
    Template const Fist(MakeItem("It_Fist_Wolf", gEItemUseType_Fist));
    PSCombatSystem::SetFakeFistItems(pWolf, Fist, Fist);
    EXPECT_EQ(Call("EquipBestMeleeWeapon", pWolf), 1);
    EXPECT_EQ(Stacks(pWolf), (std::vector<std::string>{"It_Meat/0", "It_Fist_Wolf/2"}));
    EXPECT_EQ(Logged("EquipStack"), (std::vector<std::string>{"EquipStack:Wolf:-1", "EquipStack:Wolf:-1"}));
}

// The ranged choice: the best Normal bow or crossbow by skill; a gnome
// without one takes its hidden spare bow; in ranged mode nothing.
TEST_F(Upkeep, BestRangedWeaponAndTheGnomesSpareBow)
{
    MakeItem("It_Bow_Gnome", gEItemUseType_Bow);
    Entity pHunter = Fighter("Hunter");
    Skills(pHunter)->SetSkillBaseValue(gESkill_Combat_CrossBow, 4);
    Skills(pHunter)->SetSkillBaseValue(gESkill_Combat_Bow, 2);
    Give(pHunter, MakeItem("It_Bow_Short", gEItemUseType_Bow, 30), gEStackType_Normal);
    Give(pHunter, MakeItem("It_CrossBow", gEItemUseType_CrossBow, 10), gEStackType_Normal);
    EXPECT_EQ(Call("EquipBestRangedWeapon", pHunter), 1);
    EXPECT_EQ(Logged("EquipStack"), std::vector<std::string>{"EquipStack:Hunter:1"});
    Inventory(pHunter)->GetStack(1)->SetSlot(gESlot_LeftHand);
    EXPECT_EQ(Call("EquipBestRangedWeapon", pHunter), 0);

    Entity pGnome = Fighter("Gnome", gESpecies_Gnome);
    EXPECT_EQ(Call("EquipBestRangedWeapon", pGnome), 1);
    EXPECT_EQ(Stacks(pGnome), std::vector<std::string>{"It_Bow_Gnome/2"});
    EXPECT_EQ(Logged("EquipStack"), std::vector<std::string>{"EquipStack:Gnome:0"});

    Entity pFarmer = Fighter("Farmer");
    EXPECT_EQ(Call("EquipBestRangedWeapon", pFarmer), 1);
    EXPECT_EQ(Logged("EquipStack"), std::vector<std::string>{"EquipStack:Farmer:-1"});
}

// The magic skill with the greatest total above 0 picks the crystal, the
// earlier of Fireball, Missile, Frost on a tie; no magic skill: no crystal
// and 0; a crystal that gives no magic mode: 0.
TEST_F(Upkeep, MagicWeaponFromTheStrongestMagicSkill)
{
    MakeItem("It_Crystal_Fire", gEItemUseType_MagicFireball);
    MakeItem("It_Crystal_Magic", gEItemUseType_MagicMissile);
    MakeItem("It_Crystal_Frost", gEItemUseType_None);
    struct SCase
    {
        int          iFireball, iMissile, iFrost;
        TSI32        iResult;
        char const * pcStack;
    };
    SCase const arrCases[] = {
        {3, 5, 4, 1, "It_Crystal_Magic/2"},
        {4, 4, 4, 1, "It_Crystal_Fire/2"},
        {0, 0, 0, 0, nullptr},
        {0, 0, 2, 0, "It_Crystal_Frost/2"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Mage" + std::to_string(iCase++);
        Entity            pMage   = Fighter(strName.c_str());
        Skills(pMage)->SetSkillBaseValue(gESkill_Magic_Fireball, Case.iFireball);
        Skills(pMage)->SetSkillBaseValue(gESkill_Magic_Missile, Case.iMissile);
        Skills(pMage)->SetSkillBaseValue(gESkill_Magic_Frost, Case.iFrost);
        EXPECT_EQ(Call("EquipBestMagicWeapon", pMage), Case.iResult) << strName;
        EXPECT_EQ(Stacks(pMage), Case.pcStack ? std::vector<std::string>{Case.pcStack} : std::vector<std::string>{})
            << strName;
        EXPECT_EQ(Logged("EquipStack"),
                  Case.iResult ? std::vector<std::string>{"EquipStack:" + strName + ":0"} : std::vector<std::string>{})
            << strName;
    }
}

// All three choices for an NPC, none for the player.
TEST_F(Upkeep, BestWeaponsForEveryoneButThePlayer)
{
    Entity pPlayer = Hero();
    EXPECT_EQ(Call("EquipBestWeapons", pPlayer), 1);
    EXPECT_TRUE(Logged("EquipStack").empty());
    Entity pNpc = Fighter("Npc", gESpecies_Human, gEGuild_Cit);
    EXPECT_EQ(Call("EquipBestWeapons", pNpc), 1);
    EXPECT_EQ(Logged("EquipStack"),
              (std::vector<std::string>{"EquipStack:Npc:-1", "EquipStack:Npc:-1", "EquipStack:Npc:-1"}));
}

// Experience for a defeated NPC: 10 per level, at least 10 for small and 50
// for other creatures; an explicit amount is given as it stands, even for a
// member of the player's side, who is worth nothing by default; nothing for
// a defeat by someone outside the player's side.
TEST_F(Upkeep, ExperienceForADefeatByThePlayersSide)
{
    Entity pPlayer = Hero();
    Entity pFriend = Fighter("Friend");
    Get<gCParty_PS>(pFriend)->SetPartyMemberType(bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_PlayerGuide));
    struct SCase
    {
        char const *  pcVictim;
        int           iLevel;
        int           iSmall;
        int           iParty;
        std::intptr_t iAmount;
        Entity        pWinner;
        TSI32         iResult;
        int           iGained;
    };
    SCase const arrCases[] = {
        {"Rat", 3, 1, 0, -1, pPlayer, 1, 30},
        {"Bandit", 1, 0, 0, -1, pPlayer, 1, 50},
        {"Ogre", 7, 0, 0, -1, pFriend, 1, 70},
        {"Mouse", 1, 1, 0, -1, pPlayer, 1, 10},
        {"Ally", 4, 0, 1, -1, pPlayer, 0, 0},
        {"Ally2", 4, 0, 1, 25, pPlayer, 1, 25},
        {"Thief", 2, 0, 0, -1, None, 0, 0},
        // A level from data beyond reason: 10 x 429496730 wraps to 4 as
        // 32-bit arithmetic does, and the floor of 50 holds.
        {"Titan", 429496730, 0, 0, -1, pPlayer, 1, 50},
    };
    Entity pStranger = Fighter("Stranger");
    for (SCase const & Case : arrCases)
    {
        Entity pVictim = Fighter(Case.pcVictim);
        Skills(pVictim)->SetSkillBaseValue(gESkill_Stat_LV, Case.iLevel);
        AnswerFor("IsSmall", Case.pcVictim, Case.iSmall);
        AnswerFor("IsInPlayerParty", Case.pcVictim, Case.iParty);
        TSI32 const iBefore = Skills(pPlayer)->GetSkillValue(gESkill_Stat_XP);
        TSI32 const iLines  = HudLogLines(m_Hud).GetCount();
        EXPECT_EQ(
            Call("GiveXP", pVictim, Case.pWinner != None ? Case.pWinner : pStranger, static_cast<TSI32>(Case.iAmount)),
            Case.iResult)
            << Case.pcVictim;
        EXPECT_EQ(Skills(pPlayer)->GetSkillValue(gESkill_Stat_XP) - iBefore, Case.iGained) << Case.pcVictim;
        if (Case.iResult)
        {
            EXPECT_EQ(GameLogLine(iLines), Localised("GO_XP") + " + " + std::to_string(Case.iGained));
            EXPECT_EQ(HudLogLines(m_Hud)[iLines].m_enuType, gELogMessageType(2));
        }
        else
            EXPECT_EQ(HudLogLines(m_Hud).GetCount(), iLines) << Case.pcVictim;
    }
}

// The thresholds 250 (L + 1)(L + 2); a change of experience that reaches
// the threshold raises one level with its gains and a game-log line; other
// skills and experience below the threshold change nothing. Levels beyond
// any data neither overflow nor wrap into a small threshold.
TEST_F(Upkeep, LevelUpAtTheThresholdOneLevelAChange)
{
    Entity        pPlayer = Hero();
    gCSkills_PS * pSkills = Skills(pPlayer);
    for (auto const & Row : {std::pair<int, TSI32>{1, 1500}, {2, 3000}, {3, 5000}, {9, 27500}})
    {
        pSkills->SetSkillBaseValue(gESkill_Stat_LV, Row.first);
        EXPECT_EQ(Call("GetXPNext", pPlayer), Row.second) << Row.first;
        EXPECT_EQ(Call("GetXPMax", None), Row.second) << Row.first;
    }
    pSkills->SetSkillBaseValue(gESkill_Stat_LV, 100000);
    EXPECT_EQ(Call("GetXPNext", pPlayer), INT32_MIN);

    pSkills->SetSkillBaseValue(gESkill_Stat_LV, 1);
    pSkills->SetSkillBaseValue(gESkill_Stat_HP, 100); // the maximum
    pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 40); // the current points
    pSkills->SetSkillBaseValue(gESkill_Stat_LP, 2);
    pSkills->SetSkillBaseValue(gESkill_Stat_XP, 1499);
    EXPECT_EQ(Call("OnSkillChangedCallback", pPlayer, None, gESkill_Stat_XP), 1);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Stat_LV), 1) << "below the threshold";
    pSkills->SetSkillBaseValue(gESkill_Stat_XP, 5000);
    EXPECT_EQ(Call("OnSkillChangedCallback", pPlayer, None, gESkill_Stat_LP), 1);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Stat_LV), 1) << "another skill";
    EXPECT_EQ(Call("OnSkillChangedCallback", pPlayer, None, gESkill_Stat_XP), 1);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Stat_LV), 2);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Stat_LP), 12);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Stat_HP), 112);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Atrib_HP), 52);
    EXPECT_EQ(Call("GetXPNext", pPlayer), 3000);
    ASSERT_EQ(HudLogLines(m_Hud).GetCount(), 1);
    EXPECT_EQ(GameLogLine(0), Localised("GO_LevelUp"));
    EXPECT_EQ(HudLogLines(m_Hud)[0].m_enuType, gELogMessageType(2));
}

// Reset puts rendering, visibility, the ambient action, targets, collision
// and the weapon trails back; the player's collision group is 3, others' 4.
TEST_F(Upkeep, ResetGivesTheNeutralState)
{
    Entity pPlayer = Hero();
    Entity pNpc    = Fighter("Npc");
    // Both lying down with their own group, the NPC's collision circle off.
    std::vector<eCCollisionShape_PS *> arrShapes;
    for (Entity const & Body : {pPlayer, pNpc})
    {
        auto * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        ASSERT_TRUE(Body.GetInstance()->AddPropertySet(pShapes));
        pShapes->ReleaseReference();
        pShapes->SetGroup(eECollisionGroup_DownCharacter);
        arrShapes.push_back(pShapes);
    }
    Add<gCCharacterMovement_PS>(pNpc);
    Add<gCDynamicCollisionCircle_PS>(pNpc);
    gCDynamicCollisionCircle_PS * const pCircle = Get<gCNavigation_PS>(pNpc)->GetDCC();
    ASSERT_NE(pCircle, nullptr);
    pCircle->SetDCCEnabled(false);
    pNpc.GetInstance()->EnableRendering(TSFalse);
    Get<gCScriptRoutine_PS>(pNpc)->SetAmbientAction(bTPropertyContainer<gEAmbientAction>(gEAmbientAction_Listen));
    EXPECT_EQ(Call("Reset", pNpc), 1);
    EXPECT_TRUE(pNpc.GetInstance()->IsRenderingEnabled());
    EXPECT_EQ(Get<gCScriptRoutine_PS>(pNpc)->GetAmbientAction().GetValue(), gEAmbientAction_Ambient);
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"EnableRendering:Npc:1", "UpdateVisibility:Npc", "SetLookAtTarget:Npc:None",
                                        "SetAlignmentTarget:Npc:None", "EnableDCC:Npc:1", "EnableCollision:Npc:1",
                                        "SetCollisionGroup:Npc:4"}));
    EXPECT_EQ(arrShapes[1]->GetGroup().GetValue(), eECollisionGroup_NPC);
    EXPECT_TRUE(pCircle->GetDCCEnabled());
    EXPECT_EQ(arrShapes[0]->GetGroup().GetValue(), eECollisionGroup_DownCharacter) << "the player is not reset yet";
    EXPECT_EQ(Call("Reset", pPlayer), 1);
    EXPECT_EQ(Logged("SetCollisionGroup"), std::vector<std::string>{"SetCollisionGroup:PC_Hero:3"});
    EXPECT_EQ(arrShapes[0]->GetGroup().GetValue(), eECollisionGroup_Player);
}

// Interrupt stops the routine and resets; it closes the current action
// with the interact animation reset, unless asked to keep an open
// container action.
TEST_F(Upkeep, InterruptKeepsAnOpenContainerOnlyWhenAsked)
{
    struct SCase
    {
        char const *  pcAction;
        std::intptr_t iKeep;
        char const *  pcAfter;
    };
    SCase const arrCases[] = {{"OpenChest", 1, "OpenChest"},
                              {"OpenCupboard", 1, "OpenCupboard"},
                              {"DrinkWaterBarrel", 1, "DrinkWaterBarrel"},
                              {"OpenChest", 0, "None"},
                              {"Sweep", 1, "None"}};
    for (SCase const & Case : arrCases)
    {
        Entity pNpc = Fighter("Npc");
        Get<gCScriptRoutine_PS>(pNpc)->SetActionString(bCString(Case.pcAction));
        EXPECT_EQ(Call("Interrupt", pNpc, None, static_cast<TSI32>(Case.iKeep)), 1);
        EXPECT_STREQ(Get<gCScriptRoutine_PS>(pNpc)->GetActionString().GetText(), Case.pcAfter) << Case.pcAction;
        std::vector<std::string> const arrLog = Logged("ResetInteractAnimation");
        if (std::string(Case.pcAfter) == "None")
            EXPECT_EQ(arrLog, std::vector<std::string>{"ResetInteractAnimation:Npc:0.2:0.5"}) << Case.pcAction;
        else
            EXPECT_TRUE(arrLog.empty()) << Case.pcAction;
    }
}

// What stays in the hands by combat mode: nothing out of a fight (or in a
// mode no table knows), no carried load, the spell without its ammunition;
// a fight keeps its weapons (0).
TEST_F(Upkeep, NonCombatItemsLeaveTheHands)
{
    Entity           pNpc   = Fighter("Npc");
    gCInventory_PS * pItems = Inventory(pNpc);
    TSI32 const      iSword = Give(pNpc, MakeItem("It_Sword", gEItemUseType_1H), gEStackType_Normal);
    TSI32 const      iBox   = Give(pNpc, MakeItem("It_Box", gEItemUseType_CarryFront), gEStackType_Normal);
    TSI32 const      iSpell = Give(pNpc, MakeItem("It_Spell", gEItemUseType_MagicFireball), gEStackType_Hidden);
    TSI32 const      iAmmo  = Give(pNpc, MakeItem("It_Ammo", gEItemUseType_MagicAmmo), gEStackType_Hidden);
    TSI32 const      iTorch = Give(pNpc, MakeItem("It_Torch", gEItemUseType_Torch), gEStackType_Normal);
    auto const       Hold   = [pItems](TSI32 a_iLeft, TSI32 a_iRight)
    {
        for (TSI32 i = 0; i < pItems->GetStackCount(); ++i)
            pItems->GetStack(i)->SetSlot(gESlot_None);
        if (a_iLeft >= 0)
            pItems->GetStack(a_iLeft)->SetSlot(gESlot_LeftHand);
        if (a_iRight >= 0)
            pItems->GetStack(a_iRight)->SetSlot(gESlot_RightHand);
    };
    struct SCase
    {
        TSI32        iLeft, iRight;
        TSI32        iResult;
        char const * pcHold;
    };
    SCase const arrCases[] = {
        {-1, -1, 1, "HoldStacks:Npc:-1:-1"},
        {iBox, -1, 1, "HoldStacks:Npc:-1:-1"},
        {iTorch, -1, 1, nullptr},
        {iSpell, iAmmo, 1, "HoldStacks:Npc:2:-1"},
        {iSpell, -1, 1, nullptr},
        {-1, iSword, 0, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Hold(Case.iLeft, Case.iRight);
        EXPECT_EQ(Call("RemoveNonCombatItems", pNpc), Case.iResult) << Case.iLeft << "," << Case.iRight;
        EXPECT_EQ(Logged("HoldStacks"),
                  Case.pcHold ? std::vector<std::string>{Case.pcHold} : std::vector<std::string>{})
            << Case.iLeft << "," << Case.iRight;
    }
}

// The quick slots over a real inventory: what each view mode shows of the
// bound stack, the hold overlay, the empty look, visibility by page mode,
// and the drag payloads with the drop scripts they drive.
#include <gtest/gtest.h>

#include "game/hud/controls/ts_quickpicbox2.h"
#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_skilldropdata.h"
#include "tests/game/hud/ts_hudinventorytesting.h"

namespace
{
    // Puts item stacks into the hero's inventory and checks what a gCQuickPicbox2 makes of the
    // stack bound to its slot number. OnPopulate copies the stack's amount and icon into the
    // slot's text and picture as the view mode asks, while LooksEmpty reads the inventory when it
    // is called. Dragging packs the stack index and its owner into a payload, which the target
    // slot hands to its enter and drop scripts together with its own number. Scripts are recorded
    // by name, so checks of the behaviour without a script have to run before the matching Record
    // call.
    class QuickSlot : public CInventoryScreenWorld
    {
    protected:
        // The number is cast without a range check, so tests can also build slots such as 99 or -5
        // that no stack is bound to.
        gCQuickPicbox2 * Slot(TSI32 a_iSlot, gEViewMode a_enuView = gEViewMode_Icon)
        {
            gCQuickPicbox2 * pSlot = MakeLive<gCQuickPicbox2>();
            pSlot->SetQuickSlot(static_cast<gEQuickSlot>(a_iSlot));
            pSlot->SetViewMode(a_enuView);
            return pSlot;
        }
        // The std::string takes its own copy before the temporary bCString is destroyed at the end
        // of the return statement.
        static std::string Text(eCGuiWindow2 * a_pWindow) { return bCString(a_pWindow->GetText()).GetText(); }
    };

    // The drag result that makes a slot give up its stack; the last test sets it against a
    // different result, which leaves the stack alone.
    constexpr TSU32 s_u32NoTarget = 0x8000FFFF;
} // namespace

TEST_F(QuickSlot, DefaultsAndANewSlotNumberAsText)
{
    gCQuickPicbox2 * pSlot = MakeLive<gCQuickPicbox2>();
    EXPECT_EQ(std::string(pSlot->GetCharacter().GetEntityName().GetText()), "PC_Hero");
    EXPECT_EQ(static_cast<TSI32>(static_cast<gEQuickSlot>(pSlot->GetQuickSlot())), 2);
    EXPECT_EQ(static_cast<TSI32>(pSlot->GetViewMode()), gEViewMode_Icon);
    EXPECT_EQ(static_cast<TSI32>(pSlot->GetVisibleMode()), gEPageMode_UserMin);
    EXPECT_FALSE(pSlot->GetHideEmpty());
    // Setting the number also writes it as the slot's text, with no populate in between.
    pSlot->SetQuickSlot(gEQuickSlot_10);
    EXPECT_EQ(Text(pSlot), "10");
    pSlot->SetQuickSlot(gEQuickSlot_1);
    EXPECT_EQ(Text(pSlot), "1");
}

TEST_F(QuickSlot, ThePageModeShowsTheSlotAtNoneAndFromItsVisibleModeUp)
{
    struct SCase
    {
        gEPageMode m_enuVisible;
        TSI32      m_iMode;
        bool       m_bVisible;
    };
    // Mode 0 shows the slot whatever its visible mode is. Otherwise the mode must reach the
    // visible mode: a UserSlots slot is hidden at 5 and shown at 6 and 7, while a UserMax slot is
    // still hidden at 6. Values outside the enum are compared in the same way, so 99 shows a
    // UserMin slot and -5 hides it.
    for (SCase const & Case :
         {SCase{gEPageMode_UserSlots, 5, false}, SCase{gEPageMode_UserSlots, 0, true},
          SCase{gEPageMode_UserSlots, 6, true}, SCase{gEPageMode_UserSlots, 7, true},
          SCase{gEPageMode_UserMin, 3, false}, SCase{gEPageMode_UserMax, 6, false}, SCase{gEPageMode_UserMax, 0, true},
          SCase{gEPageMode_UserMin, 99, true}, SCase{gEPageMode_UserMin, -5, false}})
    {
        SCOPED_TRACE(std::to_string(Case.m_enuVisible) + " at " + std::to_string(Case.m_iMode));
        gCQuickPicbox2 * pSlot = Slot(2);
        pSlot->SetVisibleMode(Case.m_enuVisible);
        // Starts from the opposite of the expected result, so a message that changed nothing would
        // fail the case.
        pSlot->SetVisible(!Case.m_bVisible);
        EXPECT_FALSE(pSlot->OnGameMessage(0x804D, Case.m_iMode, 0));
        EXPECT_EQ(pSlot->IsVisible() != TSFalse, Case.m_bVisible);
    }
}

TEST_F(QuickSlot, EachViewModeShowsItsPartOfTheBoundStack)
{
    // The arguments are the item, the amount and the quick slot: five arrows on slot 2, a single
    // apple on slot 3.
    AddStack(MakeItem("It_Arrow", gEItemUseType_Arrow, "ICON_ARROW"), 5, 2);
    AddStack(MakeItem("It_Apple", gEItemUseType_None, "ICON_APPLE"), 1, 3);
    struct SCase
    {
        TSI32        m_iSlot;
        gEViewMode   m_enuView;
        char const * m_pcText;
        char const * m_pcPicture;
    };
    // An amount is shown only for more than one item: the five arrows give "5", the single apple
    // gives no text even in a value mode. The name view shows neither text nor picture, and slots
    // 4, 99 and -5 have no stack and come out blank.
    for (SCase const & Case : {SCase{2, gEViewMode_Value, "5", ""}, SCase{2, gEViewMode_Icon, "", "ICON_ARROW"},
                               SCase{2, gEViewMode_IconValue, "5", "ICON_ARROW"}, SCase{2, gEViewMode_Name, "", ""},
                               SCase{3, gEViewMode_Value, "", ""}, SCase{3, gEViewMode_IconValue, "", "ICON_APPLE"},
                               SCase{4, gEViewMode_IconValue, "", ""}, SCase{99, gEViewMode_IconValue, "", ""},
                               SCase{-5, gEViewMode_IconValue, "", ""}})
    {
        SCOPED_TRACE(std::to_string(Case.m_iSlot) + " in view " + std::to_string(Case.m_enuView));
        gCQuickPicbox2 * pSlot = Slot(Case.m_iSlot, Case.m_enuView);
        // Old contents are put in first, so an empty expectation proves that populate clears what
        // it does not fill.
        pSlot->SetText(bCUnicodeString("old"));
        pSlot->SetImgPicture(bCString("OLD"));
        pSlot->OnPopulate();
        EXPECT_EQ(Text(pSlot), Case.m_pcText);
        EXPECT_EQ(std::string(pSlot->GetImgPicture().GetText()), Case.m_pcPicture);
    }
    // A slot whose stack went is cleared at the next populate.
    gCQuickPicbox2 * pSlot = Slot(2, gEViewMode_IconValue);
    pSlot->OnPopulate();
    // -1 unbinds the arrows from slot 2. The slot is not told of it and goes from "5" with an icon
    // to blank only through the second OnPopulate.
    m_pInventory->GetStack(0)->SetQuickSlot(-1);
    pSlot->OnPopulate();
    EXPECT_EQ(Text(pSlot), "");
    EXPECT_EQ(std::string(pSlot->GetImgPicture().GetText()), "");
}

TEST_F(QuickSlot, InHoldModeOnlyTheOverlayFollowsTheHeldSlot)
{
    AddStack(MakeItem("It_Arrow", gEItemUseType_Arrow, "ICON_ARROW"), 5, 2);
    // Without the script no slot is held, not even the first.
    gCQuickPicbox2 * pFirst = Slot(0, gEViewMode_Hold);
    // Switched on beforehand, so the disabled overlay must come from OnPopulate. Slot 0 is the
    // telling number here, because a missing script answer read as 0 would count it as held.
    pFirst->SetOverlayMode(eEOverlayMode_Picture);
    pFirst->OnPopulate();
    EXPECT_EQ(static_cast<TSI32>(static_cast<eEOverlayMode>(pFirst->GetOverlayMode())), eEOverlayMode_Disabled);
    Record("GetCurrentHoldQuickSlot");
    m_mapAnswers["GetCurrentHoldQuickSlot"] = 2;
    struct SCase
    {
        TSI32         m_iSlot;
        eEOverlayMode m_enuOverlay;
    };
    for (SCase const & Case : {SCase{2, eEOverlayMode_Picture}, SCase{3, eEOverlayMode_Disabled}})
    {
        gCQuickPicbox2 * pSlot = Slot(Case.m_iSlot, gEViewMode_Hold);
        // Slot 2 has arrows bound to it, yet this text and picture must survive: in hold mode
        // populate leaves both as they were.
        pSlot->SetText(bCUnicodeString("doc"));
        pSlot->SetImgPicture(bCString("DOC"));
        pSlot->OnPopulate();
        EXPECT_EQ(static_cast<TSI32>(static_cast<eEOverlayMode>(pSlot->GetOverlayMode())), Case.m_enuOverlay);
        EXPECT_EQ(Text(pSlot), "doc");
        EXPECT_EQ(std::string(pSlot->GetImgPicture().GetText()), "DOC");
    }
    // One call for each of the two slots in the loop; the first slot was populated before the
    // script was recorded and does not count.
    EXPECT_EQ(Calls("GetCurrentHoldQuickSlot").size(), 2u);
}

TEST_F(QuickSlot, TheEmptyLookCountsEquippedWeaponsForTheFirstTwoSlots)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pArrow = MakeItem("It_Arrow", gEItemUseType_Arrow);
    eCTemplateEntity * pApple = MakeItem("It_Apple", gEItemUseType_None);
    struct SCase
    {
        char const * m_pcName;
        bool         m_bHideEmpty;
        TSI32        m_iSlot;
        gEEquipSlot  m_enuEquipped; // the sword's
        gEEquipSlot  m_enuAmmo;     // the arrows'
        TSI32        m_iAppleKey;
        bool         m_bEmpty;
    };
    // Slots 0 and 1 go by what is equipped and ignore hot keys, so the apple on key 0 leaves the
    // melee slot empty while the same apple on key 5 fills slot 5. A shield alone fills the melee
    // slot and ammunition alone fills the ranged slot, but neither slot counts the other's
    // equipment.
    for (SCase const & Case : {
             SCase{"never empty without HideEmpty", false, 5, gEEquipSlot_None, gEEquipSlot_None, -1, false},
             SCase{"a free slot", true, 5, gEEquipSlot_None, gEEquipSlot_None, -1, true},
             SCase{"a hot key", true, 5, gEEquipSlot_None, gEEquipSlot_None, 5, false},
             SCase{"melee slot with a weapon", true, 0, gEEquipSlot_MeleeWeapon, gEEquipSlot_None, -1, false},
             SCase{"melee slot with a shield only", true, 0, gEEquipSlot_MeleeShield, gEEquipSlot_None, -1, false},
             SCase{"melee slot bare", true, 0, gEEquipSlot_None, gEEquipSlot_RangedAmmo, -1, true},
             SCase{"melee slot with its hot key only", true, 0, gEEquipSlot_None, gEEquipSlot_None, 0, true},
             SCase{"ranged slot with ammunition", true, 1, gEEquipSlot_None, gEEquipSlot_RangedAmmo, -1, false},
             SCase{"ranged slot with a melee weapon", true, 1, gEEquipSlot_MeleeWeapon, gEEquipSlot_None, -1, true},
         })
    {
        SCOPED_TRACE(Case.m_pcName);
        // The inventory is shared by all cases, so the stacks of the previous case must go or
        // their equipped state and hot keys would carry over.
        while (m_pInventory->GetStackCount() > 0)
            m_pInventory->DeleteStack(0);
        AddStack(pSword, 1, -1, Case.m_enuEquipped);
        AddStack(pArrow, 10, -1, Case.m_enuAmmo);
        AddStack(pApple, 1, Case.m_iAppleKey);
        gCQuickPicbox2 * pSlot = Slot(Case.m_iSlot);
        pSlot->SetHideEmpty(Case.m_bHideEmpty);
        EXPECT_EQ(pSlot->LooksEmpty() != TSFalse, Case.m_bEmpty);
    }
    // A character that names nothing looks empty.
    gCQuickPicbox2 * pNobody = Slot(5);
    // HideEmpty has to be on, since without it the slot would report not empty before the
    // character mattered.
    pNobody->SetHideEmpty(TSTrue);
    pNobody->AccessCharacter().SetEntity(bCString("Nobody"));
    EXPECT_TRUE(pNobody->LooksEmpty());
}

TEST_F(QuickSlot, DragPayloadsCarryTheBoundStackAndTheScriptsDecideDrops)
{
    // The unbound apples go in first, so the arrows are not the first stack added and a payload
    // that merely named the first one would fail.
    AddStack(MakeItem("It_Apple", gEItemUseType_None), 2, -1);
    TSI32 const      iArrows = AddStack(MakeItem("It_Arrow", gEItemUseType_Arrow), 5, 4);
    gCQuickPicbox2 * pFull   = Slot(4);
    gCQuickPicbox2 * pEmpty  = Slot(6);

    IRKGuiDataObject2 * pData = pFull->CreateDragData();
    gCBaseDropData *    pBase = gCBaseDropData::FromDataObject(pData);
    ASSERT_NE(pBase, nullptr);
    EXPECT_EQ(pBase->GetStackIndex(), iArrows);
    EXPECT_EQ(pBase->GetSender(), pFull);
    EXPECT_EQ(pBase->GetStackOwner().GetEntity(), m_pHero);
    // An empty slot still produces a drag payload, marked by the stack index -1, whereas its
    // tooltip data is null.
    IRKGuiDataObject2 * pNone = pEmpty->CreateDragData();
    ASSERT_NE(gCBaseDropData::FromDataObject(pNone), nullptr);
    EXPECT_EQ(gCBaseDropData::FromDataObject(pNone)->GetStackIndex(), -1);
    EXPECT_EQ(pEmpty->CreateToolTipData(), nullptr);
    IRKGuiDataObject2 * pTip = pFull->CreateToolTipData();
    ASSERT_NE(gCBaseDropData::FromDataObject(pTip), nullptr);
    pTip->Release();

    // Without scripts: the drag enters with no effect, the drop is refused.
    TSU32 u32Effect = 7;
    // The return value tells whether the payload is of the right kind and the effect tells whether
    // a drop would be taken, so this drag is accepted with effect 0.
    EXPECT_TRUE(pEmpty->OnDragEnter(pData, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_EQ(u32Effect, 0u);
    EXPECT_FALSE(pEmpty->OnDrop(pData, 0, tagPOINT{0, 0}, &u32Effect));
    // Another payload is refused outright.
    gCSkillDropData * pSkill = gCSkillDropData::Create(1, m_pHero, nullptr);
    u32Effect                = 7;
    EXPECT_FALSE(pEmpty->OnDragEnter(pSkill, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_EQ(u32Effect, 0u);
    EXPECT_FALSE(pEmpty->OnDrop(pSkill, 0, tagPOINT{0, 0}, &u32Effect));
    pSkill->Release();

    Record("Slot_Enter");
    Record("Slot_Drop");
    pEmpty->AccessOnDragEnter() = eCScriptProxyScript(bCString("Slot_Enter"));
    pEmpty->AccessOnDrop()      = eCScriptProxyScript(bCString("Slot_Drop"));
    struct SCase
    {
        std::intptr_t m_iAnswer;
        TSU32         m_u32Effect;
        bool          m_bDropped;
    };
    // The answer 1 gives effect 2 and a completed drop. Both 0 and -1 refuse, so a negative answer
    // must not be taken as a yes just because it is not zero.
    for (SCase const & Case : {SCase{1, 2, true}, SCase{0, 0, false}, SCase{-1, 0, false}})
    {
        SCOPED_TRACE(Case.m_iAnswer);
        m_arrCalls.clear();
        m_mapAnswers["Slot_Enter"] = Case.m_iAnswer;
        m_mapAnswers["Slot_Drop"]  = Case.m_iAnswer;
        EXPECT_TRUE(pEmpty->OnDragEnter(pData, 0, tagPOINT{0, 0}, &u32Effect));
        EXPECT_EQ(u32Effect, Case.m_u32Effect);
        EXPECT_EQ(pEmpty->OnDrop(pData, 0, tagPOINT{0, 0}, &u32Effect) != TSFalse, Case.m_bDropped);
        // One call from the enter and one from the drop; the list was cleared at the start of the
        // case.
        ASSERT_EQ(m_arrCalls.size(), 2u);
        for (SCall const & Call : m_arrCalls)
        {
            EXPECT_EQ(Call.m_pSelf, m_pHero);
            EXPECT_EQ(Call.m_pOther, m_pHero);
            // Both scripts get the index of the dragged stack first and the number of the slot
            // under the drag second, here 6 for pEmpty.
            EXPECT_EQ(Call.m_iFirst, iArrows);
            EXPECT_EQ(Call.m_iSecond, 6);
        }
    }

    // Released where no target took part: the stack leaves its slot; a
    // drag from an empty slot, or one that ended otherwise, calls nothing.
    Record("OnPlayerAssignStackKey");
    m_arrCalls.clear();
    // Each of these two calls misses one condition: the first has a stack but another result, the
    // second has the right result but the stack index -1.
    pFull->OnDragResult(pData, 0x00040101);
    pEmpty->OnDragResult(pNone, s_u32NoTarget);
    EXPECT_TRUE(Calls("OnPlayerAssignStackKey").empty());
    pFull->OnDragResult(pData, s_u32NoTarget);
    std::vector<SCall> const arrAssign = Calls("OnPlayerAssignStackKey");
    ASSERT_EQ(arrAssign.size(), 1u);
    EXPECT_EQ(arrAssign[0].m_pSelf, m_pHero);
    EXPECT_EQ(arrAssign[0].m_pOther, nullptr);
    EXPECT_EQ(arrAssign[0].m_iFirst, iArrows);
    // The new key is -1, the value for no quick slot, and the stack is named by its index and not
    // by its old slot 4.
    EXPECT_EQ(arrAssign[0].m_iSecond, -1);
    // The payloads are released last because the OnDragResult calls above still use them.
    pData->Release();
    pNone->Release();
}

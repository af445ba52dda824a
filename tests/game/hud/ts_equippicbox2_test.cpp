// The equipment slots over a real inventory: what each view mode shows,
// the damage figure with the ammunition's added, the paint hide test,
// page-mode visibility, and the drag payloads with the drop scripts and the
// unequip on a drag released over no target.
#include <gtest/gtest.h>

#include "game/combat/ts_damage_ps.h"
#include "game/hud/controls/ts_equippicbox2.h"
#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_infodropdata.h"
#include "tests/game/hud/ts_hudinventorytesting.h"

namespace
{
    // Supplies boxes, weapon templates and inventory cleanup on top of the inventory world. Tests
    // fill slots with AddStack and then let a box read them.
    class EquipSlot : public CInventoryScreenWorld
    {
    protected:
        // Sets the slot and the view only; the character and the other properties keep their
        // defaults, so the box looks at PC_Hero's inventory.
        gCEquipPicbox2 * Box(gEEquipSlot a_enuSlot, gEViewMode a_enuView)
        {
            gCEquipPicbox2 * pBox = MakeLive<gCEquipPicbox2>();
            pBox->SetEquipSlot(a_enuSlot);
            pBox->SetViewMode(a_enuView);
            return pBox;
        }
        // An item template with a damage component of that amount.
        eCTemplateEntity * MakeWeapon(char const * a_pcName, gEItemUseType a_enuUse, TSI32 a_iDamage)
        {
            // The name is passed a second time as the icon, which is why the icon cases expect
            // "It_Arrow" as the picture.
            eCTemplateEntity * pTemplate = MakeItem(a_pcName, a_enuUse, a_pcName);
            auto *             pDamage   = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            pDamage->SetDamageAmount(a_iDamage);
            // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
            // function that returns one.
            EXPECT_TRUE(pTemplate->AddPropertySet(pDamage));
            // Gives up the reference from CreateObject once the template has been handed the set;
            // pDamage is not used after this.
            pDamage->ReleaseReference();
            return pTemplate;
        }
        void ClearInventory()
        {
            // Deletes from the front and asks for the count again each time, so indices that move
            // up after a deletion do not matter.
            while (m_pInventory->GetStackCount() > 0)
                m_pInventory->DeleteStack(0);
        }
        static std::string Text(eCGuiWindow2 * a_pWindow) { return bCString(a_pWindow->GetText()).GetText(); }
    };
} // namespace

TEST_F(EquipSlot, DefaultsAreTheMeleeWeaponInIconViewFromTheLeastUserMode)
{
    // Made without Box, which would overwrite the very slot and view defaults under test.
    gCEquipPicbox2 * pBox = MakeLive<gCEquipPicbox2>();
    EXPECT_EQ(std::string(pBox->GetCharacter().GetEntityName().GetText()), "PC_Hero");
    EXPECT_EQ(pBox->GetEquipSlot(), gEEquipSlot_MeleeWeapon);
    EXPECT_EQ(pBox->GetViewMode(), gEViewMode_Icon);
    EXPECT_EQ(pBox->GetVisibleMode(), gEPageMode_UserMin);
    EXPECT_FALSE(pBox->GetHideEmpty());
}

TEST_F(EquipSlot, EachViewModeShowsItsPartAndTheDamageAddsTheAmmunition)
{
    eCTemplateEntity * pBow    = MakeWeapon("It_Bow", gEItemUseType_Bow, 20);
    eCTemplateEntity * pArrows = MakeWeapon("It_Arrow", gEItemUseType_Arrow, 5);
    eCTemplateEntity * pSword  = MakeWeapon("It_Sword", gEItemUseType_1H, 12);
    // Built with MakeItem and so without a damage component; it serves the row where an item is
    // present but the damage reads "0".
    eCTemplateEntity * pRing   = MakeItem("It_Ring", gEItemUseType_Ring, "ICON_RING");
    struct SCase
    {
        char const * m_pcName;
        // Whether the row also equips 30 arrows.
        bool         m_bArrows;
        gEEquipSlot  m_enuSlot;
        gEViewMode   m_enuView;
        char const * m_pcText;
        char const * m_pcPicture;
    };
    for (SCase const & Case : {
             // The bow's 20 plus the arrow's 5 gives "25": the ammunition's damage counts once,
             // not times the 30 arrows in the stack. The damage view writes "0" for an empty slot,
             // whereas the value views leave the text empty when there is no stack or the amount
             // is 1.
             SCase{"ranged weapon with ammunition", true, gEEquipSlot_RangedWeapon, gEViewMode_Damage, "25", ""},
             SCase{"ranged weapon without ammunition", false, gEEquipSlot_RangedWeapon, gEViewMode_Damage, "20", ""},
             SCase{"a melee weapon never adds it", true, gEEquipSlot_MeleeWeapon, gEViewMode_Damage, "12", ""},
             SCase{"an empty slot", true, gEEquipSlot_Helmet, gEViewMode_Damage, "0", ""},
             SCase{"an item without damage", true, gEEquipSlot_Ring1, gEViewMode_Damage, "0", ""},
             SCase{"amount 1 shows no number", true, gEEquipSlot_RangedWeapon, gEViewMode_Value, "", ""},
             SCase{"amount above 1", true, gEEquipSlot_RangedAmmo, gEViewMode_Value, "30", ""},
             SCase{"icon and amount", true, gEEquipSlot_RangedAmmo, gEViewMode_IconValue, "30", "It_Arrow"},
             SCase{"the icon", true, gEEquipSlot_Ring1, gEViewMode_Icon, "", "ICON_RING"},
             SCase{"another view shows nothing", true, gEEquipSlot_Ring1, gEViewMode_Name, "", ""},
             SCase{"a slot out of range is empty", true, static_cast<gEEquipSlot>(99), gEViewMode_IconValue, "", ""},
         })
    {
        SCOPED_TRACE(Case.m_pcName);
        // Each row starts from an empty inventory. Otherwise the arrows of the first row would
        // still be equipped in the row that expects 20 without ammunition.
        ClearInventory();
        AddStack(pBow, 1, -1, gEEquipSlot_RangedWeapon);
        AddStack(pSword, 1, -1, gEEquipSlot_MeleeWeapon);
        AddStack(pRing, 1, -1, gEEquipSlot_Ring1);
        if (Case.m_bArrows)
            AddStack(pArrows, 30, -1, gEEquipSlot_RangedAmmo);
        gCEquipPicbox2 * pBox = Box(Case.m_enuSlot, Case.m_enuView);
        // Old text and an old picture are planted first, so an expected empty string proves that
        // OnPopulate cleared the value and did not merely leave it unset.
        pBox->SetText(bCUnicodeString("old"));
        pBox->SetImgPicture(bCString("OLD"));
        pBox->OnPopulate();
        EXPECT_EQ(Text(pBox), Case.m_pcText);
        EXPECT_EQ(std::string(pBox->GetImgPicture().GetText()), Case.m_pcPicture);
    }
}

TEST_F(EquipSlot, APaintDrawsNothingOnlyForAnEmptyStackViewWithHideEmpty)
{
    // Ring1 is the one filled slot; the helmet rows below rely on theirs being empty.
    AddStack(MakeItem("It_Ring", gEItemUseType_Ring), 1, -1, gEEquipSlot_Ring1);
    struct SCase
    {
        char const * m_pcName;
        bool         m_bHideEmpty;
        gEEquipSlot  m_enuSlot;
        gEViewMode   m_enuView;
        char const * m_pcCharacter;
        bool         m_bHidden;
    };
    for (SCase const & Case : {
             // HideEmpty hides an empty slot in the icon and value views but not in the damage
             // view, which still has its "0" to show. In the last row the ring is equipped and the
             // view is damage, yet the box hides because the character cannot be found.
             SCase{"without HideEmpty", false, gEEquipSlot_Helmet, gEViewMode_Icon, "PC_Hero", false},
             SCase{"an empty icon view", true, gEEquipSlot_Helmet, gEViewMode_Icon, "PC_Hero", true},
             SCase{"an empty value view", true, gEEquipSlot_Helmet, gEViewMode_Value, "PC_Hero", true},
             SCase{"an empty damage view stays", true, gEEquipSlot_Helmet, gEViewMode_Damage, "PC_Hero", false},
             SCase{"a filled slot", true, gEEquipSlot_Ring1, gEViewMode_Icon, "PC_Hero", false},
             SCase{"no character", true, gEEquipSlot_Ring1, gEViewMode_Damage, "Nobody", true},
         })
    {
        SCOPED_TRACE(Case.m_pcName);
        gCEquipPicbox2 * pBox = Box(Case.m_enuSlot, Case.m_enuView);
        pBox->SetHideEmpty(Case.m_bHideEmpty);
        pBox->AccessCharacter().SetEntity(bCString(Case.m_pcCharacter));
        EXPECT_EQ(pBox->IsHiddenForPaint() != TSFalse, Case.m_bHidden);
        // A hidden box does not even refresh.
        pBox->SetText(bCUnicodeString("before"));
        // Drives the same decision through the window procedure. A box that is shown repopulates
        // and replaces "before": an empty helmet slot in the damage view turns it into "0".
        pBox->MsgProcW(pBox->GetHandle(), 15, 0, 0);
        // Compared in both directions: a hidden box must keep the old text and a shown one must
        // lose it.
        EXPECT_EQ(Text(pBox) == "before", Case.m_bHidden);
    }
}

TEST_F(EquipSlot, ThePageModeShowsTheBoxAtNoneAndFromItsVisibleModeUp)
{
    struct SCase
    {
        TSI32 m_iMode;
        bool  m_bVisible;
    };
    // 5 is the last mode that hides and 6 the first that shows, so these two rows pin the
    // boundary. 0 is lower than both and still shows the box, so a plain "at least" comparison
    // would not be enough.
    for (SCase const & Case : {SCase{4, false}, SCase{6, true}, SCase{7, true}, SCase{0, true}, SCase{5, false}})
    {
        SCOPED_TRACE(Case.m_iMode);
        gCEquipPicbox2 * pBox = Box(gEEquipSlot_MeleeWeapon, gEViewMode_Icon);
        pBox->SetVisibleMode(gEPageMode_UserSlots);
        // Starts from the opposite state, so the message has to change the visibility for the row
        // to pass.
        pBox->SetVisible(!Case.m_bVisible);
        // The message returns false even though the box acts on it.
        EXPECT_FALSE(pBox->OnGameMessage(0x804D, Case.m_iMode, 0));
        EXPECT_EQ(pBox->IsVisible() != TSFalse, Case.m_bVisible);
    }
}

TEST_F(EquipSlot, DragsCarryTheEquippedStackAndOnlyAReleaseOverNoTargetUnequips)
{
    // The index of the sword's stack is kept because the payload, the script arguments and the
    // final lookup are all compared with it.
    TSI32 const      iSword = AddStack(MakeWeapon("It_Sword", gEItemUseType_1H, 12), 1, -1, gEEquipSlot_MeleeWeapon);
    gCEquipPicbox2 * pSword = Box(gEEquipSlot_MeleeWeapon, gEViewMode_Icon);
    gCEquipPicbox2 * pEmpty = Box(gEEquipSlot_Helmet, gEViewMode_Icon);

    IRKGuiDataObject2 * pData = pSword->CreateDragData();
    gCBaseDropData *    pBase = gCBaseDropData::FromDataObject(pData);
    ASSERT_NE(pBase, nullptr);
    EXPECT_EQ(pBase->GetStackIndex(), iSword);
    EXPECT_EQ(pBase->GetSender(), pSword);
    EXPECT_EQ(pBase->GetStackOwner().GetEntity(), m_pHero);
    // An empty slot still yields drag data, marked with stack index -1, but it yields no tooltip
    // data at all. Callers have to handle the two differently.
    IRKGuiDataObject2 * pNone = pEmpty->CreateDragData();
    ASSERT_NE(gCBaseDropData::FromDataObject(pNone), nullptr);
    EXPECT_EQ(gCBaseDropData::FromDataObject(pNone)->GetStackIndex(), -1);
    EXPECT_EQ(pEmpty->CreateToolTipData(), nullptr);
    IRKGuiDataObject2 * pTip = pSword->CreateToolTipData();
    EXPECT_NE(gCBaseDropData::FromDataObject(pTip), nullptr);
    pTip->Release();

    // Scripts decide drops; another payload is refused.
    TSU32 u32Effect = 7;
    // Without a script the enter is still handled and returns true; the refusal lies in the effect
    // of 0. The drop itself returns false.
    EXPECT_TRUE(pEmpty->OnDragEnter(pData, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_EQ(u32Effect, 0u);
    EXPECT_FALSE(pEmpty->OnDrop(pData, 0, tagPOINT{0, 0}, &u32Effect));
    // A payload of another class, refused by both handlers through their return value.
    gCInfoDropData * pInfo = gCInfoDropData::Spawn(nullptr);
    EXPECT_FALSE(pEmpty->OnDragEnter(pInfo, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_FALSE(pEmpty->OnDrop(pInfo, 0, tagPOINT{0, 0}, &u32Effect));
    Record("Equip_Enter");
    Record("Equip_Drop");
    // An answer of 1 from the enter script turns the effect into 2, and the same answer from the
    // drop script makes OnDrop return true.
    m_mapAnswers["Equip_Enter"] = 1;
    m_mapAnswers["Equip_Drop"]  = 1;
    pEmpty->AccessOnDragEnter() = eCScriptProxyScript(bCString("Equip_Enter"));
    pEmpty->AccessOnDrop()      = eCScriptProxyScript(bCString("Equip_Drop"));
    EXPECT_TRUE(pEmpty->OnDragEnter(pData, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_EQ(u32Effect, 2u);
    EXPECT_TRUE(pEmpty->OnDrop(pData, 0, tagPOINT{0, 0}, &u32Effect));
    ASSERT_EQ(m_arrCalls.size(), 2u);
    for (SCall const & Call : m_arrCalls)
    {
        // Self and other are both the hero here, because the box's character and the owner of the
        // dragged stack are the same entity.
        EXPECT_EQ(Call.m_pSelf, m_pHero);
        EXPECT_EQ(Call.m_pOther, m_pHero);
        EXPECT_EQ(Call.m_iFirst, iSword);
        // The script is given the slot of the box dropped on, not the slot the stack came from:
        // the sword is dragged out of the melee slot, yet the value is the helmet's.
        EXPECT_EQ(Call.m_iSecond, gEEquipSlot_Helmet);
    }

    struct SCase
    {
        IRKGuiDataObject2 * m_pPayload;
        TSU32               m_u32Result;
        bool                m_bEquipped;
    };
    // The row that unequips has to stay last, since it changes the inventory the others rely on.
    // The third row has the same result code but the wrong payload, which shows that both are
    // needed to take the sword off.
    for (SCase const & Case : {SCase{pData, 0x00040101, true}, SCase{pData, 0x00040100, true},
                               SCase{pInfo, 0x8000FFFF, true}, SCase{pData, 0x8000FFFF, false}})
    {
        SCOPED_TRACE(Case.m_u32Result);
        pSword->OnDragResult(Case.m_pPayload, Case.m_u32Result);
        EXPECT_EQ(m_pInventory->FindStackIndex(gEEquipSlot_MeleeWeapon) == iSword, Case.m_bEquipped);
    }
    // Released over nothing from an empty slot: nothing to take off.
    pEmpty->OnDragResult(pNone, 0x8000FFFF);
    // The sword is off its slot but its stack still exists: unequipping deletes nothing, and the
    // empty slot's payload with index -1 changes nothing either.
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    // These three payloads were reused across the checks above, so they are released only here;
    // the tooltip's was released right after its check.
    pInfo->Release();
    pData->Release();
    pNone->Release();
}

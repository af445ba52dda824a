#ifndef TS_EQUIPPICBOX2_H_INCLUDED
#define TS_EQUIPPICBOX2_H_INCLUDED

// gCEquipPicbox2: one equipment slot of a character on the character and
// inventory pages. It shows what the slot holds (icon, amount, both, or a
// damage figure that adds the ammunition's to a ranged weapon's), reads the
// inventory afresh before each paint, hands the equipped stack to drags and
// tooltips as a stack payload, and leaves drops to its scripts. Releasing a
// drag where no drop target took part unequips the slot.

#include "engine/components/gui/resources/window/ts_guipicturebox2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/controls/ts_slotmodes.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game_export.h"

class gCInventory_PS;

class GAME_EXPORT gCEquipPicbox2 : public eCGuiPictureBox2
{
    TS_DECLARE_PROPERTYOBJECT(gCEquipPicbox2, eCGuiPictureBox2)

public:
    gCEquipPicbox2();
    gCEquipPicbox2(gCEquipPicbox2 const &)             = delete;
    gCEquipPicbox2 & operator=(gCEquipPicbox2 const &) = delete;
    ~gCEquipPicbox2() override;

public:
    // "PC_Hero", the melee weapon, icon view, shown from the least user
    // mode; then the picture box's defaults.
    bEResult PostInitializeProperties() override;
    // A page-mode change shows the box at mode 0 and from "VisibleMode" up,
    // hides it below; not passed on. Anything else goes to the base.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // Caption and picture from the slot.
    void OnPopulate() override;
    // The paint message: nothing at all when the box is hidden, else the
    // refresh and then the picture box's painting.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    TSBool OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    TSBool OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    // A drag that ended where no drop target took part unequips the slot.
    void                OnDragResult(IRKGuiDataObject2 * a_pData, TSU32 a_u32Effect) override;
    IRKGuiDataObject2 * CreateDragData() override;
    // Null unless the slot holds a stack.
    IRKGuiDataObject2 * CreateToolTipData() override;

    // Whether a paint now draws nothing.
    TSBool IsHiddenForPaint() const;

    eCEntityStringProxy const & GetCharacter() const { return m_Character; }
    eCEntityStringProxy &       AccessCharacter() { return m_Character; }
    eCScriptProxyScript &       AccessOnDragEnter() { return m_OnDragEnter; }
    eCScriptProxyScript &       AccessOnDrop() { return m_OnDrop; }
    TSBool                      GetHideEmpty() const { return m_bHideEmpty; }
    void                        SetHideEmpty(TSBool a_bHide) { m_bHideEmpty = a_bHide; }
    gEEquipSlot GetEquipSlot() const { return static_cast<gEEquipSlot>(g_SlotModeValue(m_enuEquipSlot)); }
    void        SetEquipSlot(gEEquipSlot a_enuSlot) { m_enuEquipSlot = static_cast<gESlotEquipSlot>(a_enuSlot); }
    gEViewMode  GetViewMode() const { return static_cast<gEViewMode>(g_SlotModeValue(m_enuViewMode)); }
    void        SetViewMode(gEViewMode a_enuView) { m_enuViewMode = static_cast<gESlotViewMode>(a_enuView); }
    gEPageMode  GetVisibleMode() const { return static_cast<gEPageMode>(g_SlotModeValue(m_enuVisibleMode)); }
    void        SetVisibleMode(gEPageMode a_enuMode) { m_enuVisibleMode = static_cast<gESlotPageMode>(a_enuMode); }

private:
    gCInventory_PS *    Inventory(eCEntity *& a_pEntity) const;
    TSI32               EquippedStackIndex(eCEntity *& a_pEntity) const;
    IRKGuiDataObject2 * MakePayload(TSBool a_bOnlyEquipped);
    std::intptr_t       CallDropScript(eCScriptProxyScript const & a_Script, IRKGuiDataObject2 * a_pData,
                                       TSBool & a_bPayload);

    eCEntityStringProxy                  m_Character;
    eCScriptProxyScript                  m_OnDragEnter;
    eCScriptProxyScript                  m_OnDrop;
    TSBool                               m_bHideEmpty = TSFalse;
    bTPropertyContainer<gESlotEquipSlot> m_enuEquipSlot;
    bTPropertyContainer<gESlotViewMode>  m_enuViewMode;
    bTPropertyContainer<gESlotPageMode>  m_enuVisibleMode;
};

#endif

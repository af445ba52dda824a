#ifndef TS_QUICKPICBOX2_H_INCLUDED
#define TS_QUICKPICBOX2_H_INCLUDED

// gCQuickPicbox2: one of the player's ten quick slots on a HUD page. A
// stack belongs to the slot when its quick-slot number equals the slot's;
// the first two slots also count as filled while a melee or ranged weapon
// is equipped. The control reads everything it shows from the inventory
// at each paint (no cache), hands the bound stack to drags and tooltips as
// a stack payload, and leaves what a drop does to its scripts. Releasing
// a drag where no drop target took part takes the stack off its slot.

#include "engine/components/gui/resources/window/ts_guipicturebox2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/controls/ts_slotmodes.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class gCInventory_PS;

enum gEQuickSlot : TSI32
{
    gEQuickSlot_1  = 0,
    gEQuickSlot_2  = 1,
    gEQuickSlot_3  = 2,
    gEQuickSlot_4  = 3,
    gEQuickSlot_5  = 4,
    gEQuickSlot_6  = 5,
    gEQuickSlot_7  = 6,
    gEQuickSlot_8  = 7,
    gEQuickSlot_9  = 8,
    gEQuickSlot_10 = 9
};
TS_DECLARE_PROPERTY_ENUM(gEQuickSlot)

class GAME_EXPORT gCQuickPicbox2 : public eCGuiPictureBox2
{
    TS_DECLARE_PROPERTYOBJECT(gCQuickPicbox2, eCGuiPictureBox2)

public:
    gCQuickPicbox2();
    gCQuickPicbox2(gCQuickPicbox2 const &)             = delete;
    gCQuickPicbox2 & operator=(gCQuickPicbox2 const &) = delete;
    ~gCQuickPicbox2() override;

public:
    // "PC_Hero", slot 3, icon view, shown from the least user mode; then
    // the picture box's defaults.
    bEResult PostInitializeProperties() override;
    // A new "QuickSlot" shows its number (counted from 1) as the text until
    // the next populate.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // A page-mode change shows the slot at mode 0 and from "VisibleMode"
    // up, hides it below; not passed on. Anything else goes to the base.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // Text, picture and the hold overlay from the inventory.
    void OnPopulate() override;
    // The paint message populates first.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    TSBool OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    TSBool OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    // A drag that ended where no drop target took part takes a real stack
    // off its quick slot; a drag from an empty slot changes nothing.
    void                OnDragResult(IRKGuiDataObject2 * a_pData, TSU32 a_u32Effect) override;
    IRKGuiDataObject2 * CreateDragData() override;
    // Null unless a stack is bound.
    IRKGuiDataObject2 * CreateToolTipData() override;

    // Whether the slot looks empty now (the placeholder then stands in).
    TSBool LooksEmpty() const;

    eCEntityStringProxy const &      GetCharacter() const { return m_Character; }
    eCEntityStringProxy &            AccessCharacter() { return m_Character; }
    eCScriptProxyScript &            AccessOnDragEnter() { return m_OnDragEnter; }
    eCScriptProxyScript &            AccessOnDrop() { return m_OnDrop; }
    TSBool                           GetHideEmpty() const { return m_bHideEmpty; }
    void                             SetHideEmpty(TSBool a_bHide) { m_bHideEmpty = a_bHide; }
    eCGuiBitmapProxy2 &              AccessImgEmpty() { return m_ImgEmpty; }
    bTPropertyContainer<gEQuickSlot> GetQuickSlot() const { return m_enuQuickSlot; }
    void                             SetQuickSlot(bTPropertyContainer<gEQuickSlot> const & a_enuSlot);
    gEViewMode GetViewMode() const { return static_cast<gEViewMode>(g_SlotModeValue(m_enuViewMode)); }
    void       SetViewMode(gEViewMode a_enuView) { m_enuViewMode = static_cast<gESlotViewMode>(a_enuView); }
    gEPageMode GetVisibleMode() const { return static_cast<gEPageMode>(g_SlotModeValue(m_enuVisibleMode)); }
    void       SetVisibleMode(gEPageMode a_enuMode) { m_enuVisibleMode = static_cast<gESlotPageMode>(a_enuMode); }

protected:
    void OnPaintBackground(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                           TSI32 a_iStyle) override;
    void OnPaintPicture(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                        TSI32 a_iStyle) override;
    void OnPaintText(eCGuiDevice2 * a_pDevice, bCUnicodeString & a_strText, bCRect const & a_Rect,
                     TSI32 a_iFormat) override;

private:
    TSI32            SlotNumber() const;
    gCInventory_PS * Inventory(eCEntity *& a_pEntity) const;
    // The stack index by hot key, -1 without entity, inventory or stack.
    TSI32               BoundStackIndex(eCEntity *& a_pEntity) const;
    IRKGuiDataObject2 * MakePayload(TSBool a_bOnlyBound);
    std::intptr_t CallDropScript(eCScriptProxyScript const & a_Script, IRKGuiDataObject2 * a_pData, TSBool & a_bValid);

    eCEntityStringProxy                 m_Character;
    eCScriptProxyScript                 m_OnDragEnter;
    eCScriptProxyScript                 m_OnDrop;
    TSBool                              m_bHideEmpty = TSFalse;
    eCGuiBitmapProxy2                   m_ImgEmpty;
    bTPropertyContainer<gEQuickSlot>    m_enuQuickSlot;
    bTPropertyContainer<gESlotViewMode> m_enuViewMode;
    bTPropertyContainer<gESlotPageMode> m_enuVisibleMode;
};

#endif

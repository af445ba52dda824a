#ifndef TS_INVENTORYLIST_H_INCLUDED
#define TS_INVENTORYLIST_H_INCLUDED

// gCInventoryList: the list of the inventory screens. While its page is
// shown it is bound to a character and listens to that character's
// inventory; it shows the stacks a filter script lets through as rows of
// an icon and an amount with overlays for equipped, quick-slotted and
// unselectable stacks, sorted in the stacks' own order. A change of one
// listed stack rewrites its row in place; any other change only marks the
// list, which refills at the next paint. What clicks, keys and drops do is
// left to the scripts its document names. A list destroyed while bound
// leaves its inventory's listeners first.

#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game_export.h"

class eCGuiCursor2;
class eCGuiDropSource2;
class eCGuiDropTarget2;

enum gEIcon : TSI32
{
    gEIcon_Inventory = 0,
    gEIcon_Craft     = 1
};
TS_DECLARE_PROPERTY_ENUM(gEIcon)

struct gSInventoryListRow
{
    bCString        m_strImage;
    TSI32           m_iOverlay = 0; // 0 none, 1 equipped, 2 quick slot, 3 not selectable
    bCUnicodeString m_arrText[3];
    TSI32           m_iStackIndex = -1;
};

class GAME_EXPORT gCInventoryList : public eCGuiListCtrl2, public gCInventoryListener
{
    TS_DECLARE_PROPERTYOBJECT(gCInventoryList, eCGuiListCtrl2)

public:
    gCInventoryList();
    gCInventoryList(gCInventoryList const &)             = delete;
    gCInventoryList & operator=(gCInventoryList const &) = delete;
    ~gCInventoryList() override;

public:
    bEResult PostInitializeProperties() override;
    // The base's elements, then the columns "Name", "Amount", "Quickslot".
    void   InitElements() override;
    TSBool OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    TSBool OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    // An empty stack payload, filled when the drag begins.
    IRKGuiDataObject2 * CreateDragData() override;
    TSBool              OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;
    // The category filter messages, attach on the page shown, detach on
    // the page hidden.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // Refills the rows from the inventory.
    void                       OnPopulate() override;
    IRKGuiDataObject2 *        CreateToolTipData() override;
    void                       OnUpdateOverlays(TSI32 a_iItemCount, TSI32 a_iOverlayCount) override;
    virtual gSInventoryListRow BuildRow(TSI32 a_iStackIndex, gCInventoryStack const * a_pStack, TSI32 a_iAmount);
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    void OnStackCreate(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void OnStackChange(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void OnStackDelete(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void OnSortInventory() override;
    void OnDestroyInventory() override;

    bool GetEnableDragDrop() const { return m_bDragEnabled != TSFalse; }
    void SetEnableDragDrop(bool const & a_bOn);

    TSBool AttachInventory();
    void   DetachInventory();
    // The amount the stack is listed with; -1 when it is not listed.
    TSI32        GetShownAmount(TSI32 a_iStackIndex);
    void         CollectRows(std::vector<gSInventoryListRow> & a_arrRows);
    void         SetRow(TSI32 a_iRow, gSInventoryListRow const & a_Row);
    TSBool       BeginDrag(TSI32 a_iStackIndex, bCString const & a_strImage);
    TSI32        GetRowStackIndex(TSI32 a_iRow) const;
    bCString     GetRowImageName(TSI32 a_iRow) const;
    TSI32        GetRowOfStack(TSI32 a_iStackIndex) const;
    void         Invalidate() { m_bPopulated = TSFalse; }
    static TSI32 CompareRows(gCInventory_PS const & a_Inventory, gSInventoryListRow const & a_Left,
                             gSInventoryListRow const & a_Right);

    // The inventory of the bound owner; null while detached.
    gCInventory_PS * GetBoundInventory() const;
    eCEntity *       GetBoundOwner() const { return m_Owner.GetEntity(); }
    TSI32            GetClickState() const { return m_iClickState; }
    TSBool           IsPopulated() const { return m_bPopulated; }
    TSBool           HasChanged() const { return m_bChanged; }
    eCGuiCursor2 *   GetDragCursor() const { return m_pDragCursor; }

    gESpecialEntity       GetCharacter() const { return m_enuCharacter.GetValue(); }
    void                  SetCharacter(gESpecialEntity a_enuWhich) { m_enuCharacter = a_enuWhich; }
    gEIcon                GetIcon() const { return m_enuIcon.GetValue(); }
    void                  SetIcon(gEIcon a_enuIcon) { m_enuIcon = a_enuIcon; }
    eCScriptProxyScript & AccessCategoryFilter() { return m_CategoryFilter; }
    eCScriptProxyScript & AccessOnItemClick() { return m_OnItemClick; }
    eCScriptProxyScript & AccessOnItemDoubleClick() { return m_OnItemDoubleClick; }
    eCScriptProxyScript & AccessOnDragEnter() { return m_OnDragEnter; }
    eCScriptProxyScript & AccessOnDrop() { return m_OnDrop; }
    eCScriptProxyScript & AccessOnKeyDown() { return m_OnKeyDown; }
    eCScriptProxyScript & AccessOnStackChanged() { return m_OnStackChanged; }
    eCGuiBitmapProxy2 &   AccessOvlEquipslot() { return m_OvlEquipslot; }
    eCGuiBitmapProxy2 &   AccessOvlQuickslot() { return m_OvlQuickslot; }
    eCGuiBitmapProxy2 &   AccessOvlDisabled() { return m_OvlDisabled; }

private:
    // A listed stack with the leading keys of the display order (category,
    // sort value, the use type's key), read once a stack for the sort.
    struct SOrderEntry
    {
        TSI32 m_iCategory;
        TSI32 m_iSortValue;
        TSI32 m_iUseTypeKey;
        TSI32 m_iStackIndex;
        TSI32 m_iAmount;
        TSI32 m_iTail; // the entry's place among those read, for its tie keys
    };

    std::intptr_t CallListScript(eCScriptProxyScript const & a_Script, eCEntity * a_pOther, std::intptr_t a_iParam);
    // The amount as the row writes it.
    bCUnicodeString AmountText(TSI32 a_iAmount);
    TSI32           ShownAmountOf(gCInventory_PS & a_Inventory, eCEntity * a_pOwner, TSI32 a_iStackIndex);
    // The listed stacks of the bound inventory in display order, into
    // m_arrOrder: the filter script asked once a stack, in stack order.
    gCInventory_PS * OrderStacks();
    eCEntity *       SenderEntity(eCGuiWindow2 * a_pSender) const;
    // Whether items of the giver may come into this list's inventory: the
    // game's transfer rule ("OnPlayerCanTransfer", giver and receiver)
    // decides a move between two owners; without the rule, or within one
    // owner, the list's own scripts decide alone.
    TSBool TransferAllowed(eCEntity * a_pGiver) const;
    void   ReleaseDragObjects();

    bTPropertyContainer<gESpecialEntity> m_enuCharacter;
    bTPropertyContainer<gEIcon>          m_enuIcon;
    eCScriptProxyScript                  m_CategoryFilter;
    eCScriptProxyScript                  m_OnItemClick;
    eCScriptProxyScript                  m_OnItemDoubleClick;
    eCScriptProxyScript                  m_OnDragEnter;
    eCScriptProxyScript                  m_OnDrop;
    eCScriptProxyScript                  m_OnKeyDown;
    eCScriptProxyScript                  m_OnStackChanged;
    eCGuiBitmapProxy2                    m_OvlEquipslot;
    eCGuiBitmapProxy2                    m_OvlQuickslot;
    eCGuiBitmapProxy2                    m_OvlDisabled;

    eCEntityStringProxy m_Owner;
    std::vector<TSI32>  m_arrStackToRow;
    // Kept between refills so that a refill reuses their blocks.
    std::vector<SOrderEntry>                 m_arrOrder;
    std::vector<TSI32>                       m_arrTailSlot;
    std::vector<bCUnicodeString>             m_arrAmountTexts;
    std::vector<gCInventoryStack::SSortTail> m_arrTails;
    TSBool                                   m_bPopulated   = TSFalse;
    TSBool                                   m_bChanged     = TSFalse;
    TSBool                                   m_bDragEnabled = TSFalse;
    TSI32                                    m_iClickState  = 0;
    eCGuiCursor2 *                           m_pDragCursor  = nullptr;
    eCGuiDropSource2 *                       m_pDropSource  = nullptr;
    eCGuiDropTarget2 *                       m_pDropTarget  = nullptr;
};

#endif

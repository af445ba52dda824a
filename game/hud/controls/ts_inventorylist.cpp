/*
 * Lists a character's inventory stacks as icon rows that can be clicked, dragged and dropped on,
 * consulting scripts along the way. Page messages attach the list to the inventory or detach it;
 * while attached it listens for stack changes, which either refresh one row or clear m_bPopulated.
 * The next paint then runs OnPopulate, where OrderStacks filters and sorts the stacks and SetRow
 * writes each row. A row carries its stack index and m_arrStackToRow maps back, so both are
 * rewritten together. Drags travel as a gCBaseDropData that names sender, stack and owner.
 */
#include "game/hud/controls/ts_inventorylist.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/hud/controls/ts_equippicbox2.h"
#include "game/hud/controls/ts_guifilter.h"
#include "game/hud/controls/ts_quickpicbox2.h"
#include "game/hud/ts_basedropdata.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    constexpr TSU32 s_u32InvListPaint       = 15;
    constexpr TSU32 s_u32InvListMouseMove   = 0x200;
    constexpr TSU32 s_u32InvListLeftDown    = 0x201;
    constexpr TSU32 s_u32InvListLeftUp      = 0x202;
    constexpr TSU32 s_u32InvListLeftDouble  = 0x203;
    constexpr TSI32 s_iInvListKeyDown       = -155;
    constexpr TSI32 s_iInvListBeginDrag     = -109;
    constexpr TSI32 s_iInvListBeginRDrag    = -111;
    constexpr TSU32 s_u32InvListEffectNone  = 0;
    constexpr TSU32 s_u32InvListEffectMove  = 2;
    constexpr TSU32 s_u32InvListOverlayMask = 0x0F00;
    constexpr TSI32 s_iInvListOverlayPlaces = 4;

    // The amount in decimal, as "%d" writes it, without the formatted print.
    bCUnicodeString InvListNumberText(TSI32 a_iValue)
    {
        // The longest value, "-2147483648", takes 11 characters. One byte is kept back from
        // to_chars, which writes no terminator of its own.
        char       acText[16];
        auto const Result = std::to_chars(acText, acText + sizeof(acText) - 1, a_iValue);
        *Result.ptr       = '\0';
        return bCUnicodeString(acText);
    }

    // A missing list or an index outside it is ignored, so callers need not check either.
    void InvListSetImageName(eCGuiBitmapList2 * a_pList, TSI32 a_iIndex, bCString const & a_strName)
    {
        if (a_pList && a_iIndex >= 0 && a_iIndex < a_pList->AccessBitmaps().GetCount())
            a_pList->AccessBitmaps()[a_iIndex].SetName(a_strName);
    }

    // The icon of an item template's item component, or empty.
    bCString InvListIconOf(eCEntity * a_pTemplate)
    {
        auto const * pItem =
            a_pTemplate ? static_cast<gCItem_PS const *>(a_pTemplate->GetPropertySet(eEPropertySetType_Item)) : nullptr;
        return pItem ? pItem->GetIconImage().GetName() : bCString();
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInventoryList, eCGuiListCtrl2)
{
    TS_PROPERTY_MEMBER(gCInventoryList, m_enuCharacter, "Character", "DataSource", "", bEPropertyType_Default, 0)
        .AddEnumValue("gESpecialEntity_Player", gESpecialEntity_Player)
        .AddEnumValue("gESpecialEntity_Focus", gESpecialEntity_Focus)
        .AddEnumValue("gESpecialEntity_Interact", gESpecialEntity_Interact)
        .AddEnumValue("gESpecialEntity_Trader", gESpecialEntity_Trader)
        .AddEnumValue("gESpecialEntity_DialogNPC", gESpecialEntity_DialogNPC);
    TS_PROPERTY_MEMBER(gCInventoryList, m_enuIcon, "Icon", "DataSource", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEIcon_Inventory", gEIcon_Inventory)
        .AddEnumValue("gEIcon_Craft", gEIcon_Craft);
    TS_PROPERTY_MEMBER(gCInventoryList, m_CategoryFilter, "CategoryFilter", "Scripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OnItemClick, "OnItemClick", "Scripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OnItemDoubleClick, "OnItemDoubleClick", "Scripts", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OnDragEnter, "OnDragEnter", "Scripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OnDrop, "OnDrop", "Scripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OnKeyDown, "OnKeyDown", "Scripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OnStackChanged, "OnStackChanged", "Scripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OvlEquipslot, "OvlEquipslot", "Overlays", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OvlQuickslot, "OvlQuickslot", "Overlays", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryList, m_OvlDisabled, "OvlDisabled", "Overlays", "", bEPropertyType_Default, 0);
    // Bound through its accessors rather than the member, because the setter also creates or
    // releases the drag cursor, drop source and drop target.
    TS_PROPERTY_FUNC(gCInventoryList, GetEnableDragDrop, SetEnableDragDrop, "EnableDragDrop", "DragDrop", "",
                     bEPropertyType_Default, 0);
}

gCInventoryList::gCInventoryList()
    : m_OvlEquipslot(bCString("img_ovl_itemequip")), m_OvlQuickslot(bCString("img_ovl_itemquick")),
      m_OvlDisabled(bCString("img_ovl_itemdisabled"))
{
}

gCInventoryList::~gCInventoryList()
{
    // Takes this list out of the inventory's listeners before it goes away, so that no later stack
    // change is reported to a destroyed object.
    DetachInventory();
    ReleaseDragObjects();
}

bEResult gCInventoryList::PostInitializeProperties()
{
    // Puts back the defaults, with the same overlay names as the constructor; a changed default
    // image has to be changed in both places.
    m_enuCharacter = gESpecialEntity_Player;
    m_enuIcon      = gEIcon_Inventory;
    m_OvlEquipslot.SetName(bCString("img_ovl_itemequip"));
    m_OvlQuickslot.SetName(bCString("img_ovl_itemquick"));
    m_OvlDisabled.SetName(bCString("img_ovl_itemdisabled"));
    m_Owner.SetEntity(bCString());
    m_bDragEnabled = TSFalse;
    return eCGuiListCtrl2::PostInitializeProperties();
}

void gCInventoryList::InitElements()
{
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * pList = GetListCtrl();
    // Without a list control there is nothing to add columns to.
    if (!pList)
        return;
    // The three columns match the three records SetRow writes for a row. BuildRow fills only the
    // first text, with the amount.
    static TSWChar const * const s_arrNames[3] = {u"Name", u"Amount", u"Quickslot"};
    for (TSI32 i = 0; i < 3; ++i)
    {
        tagUI_LVCOLUMNW Column{};
        Column.mask     = 15;
        Column.fmt      = 0;
        Column.cx       = 50;
        Column.pszText  = const_cast<TSWChar *>(s_arrNames[i]);
        Column.iSubItem = i;
        pList->InsertColumn(i, &Column);
    }
}

gCInventory_PS * gCInventoryList::GetBoundInventory() const
{
    eCEntity * pOwner = m_Owner.GetEntity();
    return pOwner ? static_cast<gCInventory_PS *>(pOwner->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
}

// Binds the list to the inventory of the special entity chosen by "Character". The entity is
// looked up here and kept in m_Owner, which the row, filter and script code uses from then on.
// Returns false and changes nothing when the list is already bound or the entity has no inventory,
// so a repeated page message does not add the listener twice.
TSBool gCInventoryList::AttachInventory()
{
    if (m_Owner.GetEntity())
        return TSFalse;
    eCEntity *       pEntity = g_GetSpecialEntity(GetCharacter()).GetEntity();
    gCInventory_PS * pInventory =
        pEntity ? static_cast<gCInventory_PS *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    if (!pInventory)
        return TSFalse;
    m_Owner.SetEntity(pEntity);
    // Before listening, so that the list hears none of what this causes.
    pInventory->SetMinSelectLimit();
    pInventory->AddListener(this);
    m_bChanged   = TSFalse;
    // Forces a full rebuild at the next paint, since any rows present belong to an earlier
    // binding.
    m_bPopulated = TSFalse;
    return TSTrue;
}

void gCInventoryList::DetachInventory()
{
    // The listener has to go while m_Owner still leads to the inventory; once the owner is
    // cleared, GetBoundInventory finds nothing. Detaching an unbound list is harmless, which the
    // destructor relies on.
    if (gCInventory_PS * pInventory = GetBoundInventory())
        pInventory->RemoveListener(this);
    m_Owner.SetEntity(static_cast<eCEntity *>(nullptr));
    m_bChanged   = TSFalse;
    m_bPopulated = TSFalse;
}

// Scripts get the list's owner as their first entity and the other party, if there is one, as
// their second. The number is a stack index, or -1 where no stack is meant.
std::intptr_t gCInventoryList::CallListScript(eCScriptProxyScript const & a_Script, eCEntity * a_pOther,
                                              std::intptr_t a_iParam)
{
    return a_Script.CallScript(m_Owner.GetEntity(), a_pOther, a_iParam);
}

TSI32 gCInventoryList::GetShownAmount(TSI32 a_iStackIndex)
{
    gCInventory_PS * pInventory = GetBoundInventory();
    return pInventory ? ShownAmountOf(*pInventory, m_Owner.GetEntity(), a_iStackIndex) : -1;
}

// Decides whether a stack gets a row and with which amount; -1 means no row. It also writes the
// stack's select limit on the hidden and the unfiltered path, so it is more than a query, and
// BuildRow, which reads that limit for the disabled overlay, has to run after it.
TSI32 gCInventoryList::ShownAmountOf(gCInventory_PS & a_Inventory, eCEntity * a_pOwner, TSI32 a_iStackIndex)
{
    gCInventoryStack * pStack = a_Inventory.GetStack(a_iStackIndex);
    if (!pStack)
        return -1;
    if (pStack->GetType().GetValue() == gEStackType_Hidden)
    {
        pStack->SetSelectLimit(0);
        return -1;
    }
    // A filter script replaces the amount rule below altogether: its result is the shown amount.
    // OrderStacks drops only -1, so a script that returns 0 keeps the row, which then shows no
    // number.
    if (m_CategoryFilter.IsScriptValid())
        return static_cast<TSI32>(m_CategoryFilter.CallScript(a_pOwner, nullptr, a_iStackIndex));
    // The limit is raised to the whole stack before the remainder is read. A remainder of 3 shows
    // as 3, while 0 or less takes the stack out of the list.
    pStack->SetSelectLimit(pStack->GetAmount());
    TSI32 const iRemain = pStack->GetSelectRemain();
    return iRemain > 0 ? iRemain : -1;
}

bCUnicodeString gCInventoryList::AmountText(TSI32 a_iAmount)
{
    // The texts of the usual amounts are made once and shared by the rows
    // that show them; a larger amount is written anew.
    constexpr TSI32 s_iKeptAmounts = 1000;
    if (a_iAmount < 0 || a_iAmount >= s_iKeptAmounts)
        return InvListNumberText(a_iAmount);
    std::size_t const uAmount = static_cast<std::size_t>(a_iAmount);
    // The cache grows to the largest amount asked for: 12 as the first amount makes 13 slots and
    // fills only slot 12. The reference below is taken after the resize, which may move the
    // strings.
    if (uAmount >= m_arrAmountTexts.size())
        m_arrAmountTexts.resize(uAmount + 1);
    bCUnicodeString & strText = m_arrAmountTexts[uAmount];
    // An empty string marks a slot not yet written; this works because a number's text has at
    // least one digit.
    if (strText.IsEmpty())
        strText = InvListNumberText(a_iAmount);
    return strText;
}

// Turns a stack into what its row displays. Without a stack only the index is set, and without a
// template there is neither icon nor number.
gSInventoryListRow gCInventoryList::BuildRow(TSI32 a_iStackIndex, gCInventoryStack const * a_pStack, TSI32 a_iAmount)
{
    gSInventoryListRow Row;
    Row.m_iStackIndex = a_iStackIndex;
    if (!a_pStack)
        return Row;
    eCTemplateEntity * pTemplate = a_pStack->GetTemplate().GetEntity();
    // In the craft view the stack's template is a recipe, and the icon comes from the item the
    // recipe produces. A template without a recipe component leaves the image name as constructed.
    if (pTemplate && GetIcon() == gEIcon_Inventory)
        Row.m_strImage = InvListIconOf(pTemplate);
    else if (pTemplate && GetIcon() == gEIcon_Craft)
        if (auto const * pRecipe =
                static_cast<gCRecipe_PS const *>(pTemplate->GetPropertySet(eEPropertySetType_Recipe)))
            Row.m_strImage = InvListIconOf(pRecipe->GetResultItem().GetEntity());
    // A single item shows no number; the text starts at 2.
    if (pTemplate && a_iAmount >= 2)
        Row.m_arrText[0] = AmountText(a_iAmount);
    // One overlay fits on a row, so the order of the tests is the priority: an equipped stack that
    // also sits in a quick slot shows the equip overlay. The numbers 1 to 3 are those
    // OnUpdateOverlays gives to the three images.
    if (a_pStack->GetEquipSlot().GetValue() != gEEquipSlot_None)
        Row.m_iOverlay = 1;
    else if (a_pStack->GetQuickSlot() >= 0)
        Row.m_iOverlay = 2;
    else if (a_pStack->GetSelectLimit() == 0)
        Row.m_iOverlay = 3;
    return Row;
}

TSI32 gCInventoryList::CompareRows(gCInventory_PS const & a_Inventory, gSInventoryListRow const & a_Left,
                                   gSInventoryListRow const & a_Right)
{
    gCInventoryStack const * pLeft  = a_Inventory.GetStack(a_Left.m_iStackIndex);
    gCInventoryStack const * pRight = a_Inventory.GetStack(a_Right.m_iStackIndex);
    // A missing stack sorts first: with only the left one missing the result is 0 - 1 = -1, and
    // with both missing it is 0.
    if (!pLeft || !pRight)
        return (pLeft ? 1 : 0) - (pRight ? 1 : 0);
    return pLeft->Compare(*pRight);
}

// Fills m_arrOrder with the stacks that get a row, in display order, and returns the inventory
// they came from. A null return goes with an empty m_arrOrder, so callers that loop over the
// entries never use a null inventory.
gCInventory_PS * gCInventoryList::OrderStacks()
{
    m_arrOrder.clear();
    gCInventory_PS * pInventory = GetBoundInventory();
    if (!pInventory)
        return nullptr;
    // The owner is asked once a stack, as a script may detach the list; the
    // inventory is the one found first while the owner stays.
    eCEntity * const pOwner = m_Owner.GetEntity();
    for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
    {
        eCEntity * const pNow = i == 0 ? pOwner : m_Owner.GetEntity();
        // A lost owner drops the stack. An unchanged owner takes the direct path, and a changed
        // one goes through GetShownAmount, which looks the inventory up again.
        TSI32 const iAmount   = !pNow ? -1 : pNow == pOwner ? ShownAmountOf(*pInventory, pNow, i) : GetShownAmount(i);
        if (iAmount == -1)
            continue;
        gCInventoryStack const * pStack = pInventory->GetStack(i);
        gCItem_PS const *        pItem  = pStack ? pStack->GetItemComponent() : nullptr;
        // The sort keys are copied into the entry so that comparisons need not go back to the
        // item. A stack without an item component gets 0 for category and sort value and the key
        // of gEItemUseType_None. The last field is the entry's position before sorting; it moves
        // with the entry and keeps naming the same place in m_arrTailSlot.
        m_arrOrder.push_back(
            {pItem ? static_cast<TSI32>(pItem->GetCategory().GetValue()) : 0, pItem ? pItem->GetSortValue() : 0,
             gCInventoryStack::GetUseTypeSortKey(pItem ? pItem->GetUseType().GetValue() : gEItemUseType_None), i,
             iAmount, static_cast<TSI32>(m_arrOrder.size())});
    }
    // Only stacks that tie on the leading keys are compared further: their
    // tie keys (damage, localised names) are read when an entry first ties,
    // once an entry, and each answer is the one Compare gives. There is
    // room for every entry's tail up front, so that a tail taken stays
    // where it is while the sort compares it with the next.
    m_arrTails.clear();
    m_arrTails.reserve(m_arrOrder.size());
    // One slot for each entry, with -1 for a tail not yet read; otherwise the slot holds an index
    // into m_arrTails.
    m_arrTailSlot.assign(m_arrOrder.size(), -1);
    auto TailOf = [&](SOrderEntry const & a_Entry) -> gCInventoryStack::SSortTail const *
    {
        gCInventoryStack const * pStack = pInventory->GetStack(a_Entry.m_iStackIndex);
        if (!pStack)
            return nullptr;
        TSI32 & iSlot = m_arrTailSlot[static_cast<std::size_t>(a_Entry.m_iTail)];
        if (iSlot < 0)
        {
            iSlot = static_cast<TSI32>(m_arrTails.size());
            m_arrTails.push_back(pStack->GetSortTail());
        }
        return &m_arrTails[static_cast<std::size_t>(iSlot)];
    };
    // Category and sort value ascend, while the use type key descends. std::sort is not stable, so
    // stacks equal in every key, tail included, may come out in either order.
    std::sort(m_arrOrder.begin(), m_arrOrder.end(),
              [&](SOrderEntry const & a_Left, SOrderEntry const & a_Right)
              {
                  if (a_Left.m_iCategory != a_Right.m_iCategory)
                      return a_Left.m_iCategory < a_Right.m_iCategory;
                  if (a_Left.m_iSortValue != a_Right.m_iSortValue)
                      return a_Left.m_iSortValue < a_Right.m_iSortValue;
                  if (a_Left.m_iUseTypeKey != a_Right.m_iUseTypeKey)
                      return a_Left.m_iUseTypeKey > a_Right.m_iUseTypeKey;
                  gCInventoryStack::SSortTail const * pLeft  = TailOf(a_Left);
                  gCInventoryStack::SSortTail const * pRight = TailOf(a_Right);
                  if (pLeft && pRight)
                      return gCInventoryStack::CompareSortTails(*pLeft, *pRight) < 0;
                  // Only a missing stack has no tail: it goes first, as in CompareRows.
                  return (pLeft ? 1 : 0) < (pRight ? 1 : 0);
              });
    // The tails serve this sort only; the next call reads them afresh, as damage may have changed
    // by then.
    m_arrTails.clear();
    return pInventory;
}

// Gives the same rows as OnPopulate, but as a list for the caller and without touching the
// control.
void gCInventoryList::CollectRows(std::vector<gSInventoryListRow> & a_arrRows)
{
    a_arrRows.clear();
    gCInventory_PS * pInventory = OrderStacks();
    if (!pInventory)
        return;
    a_arrRows.reserve(m_arrOrder.size());
    for (SOrderEntry const & Entry : m_arrOrder)
        a_arrRows.push_back(BuildRow(Entry.m_iStackIndex, pInventory->GetStack(Entry.m_iStackIndex), Entry.m_iAmount));
}

void gCInventoryList::OnPopulate()
{
    // The rows are built in display order and set as they are made, so
    // that no list of them is kept; every filter call comes first.
    gCInventory_PS * pInventory = OrderStacks();
    // Asked again: a filter script may have detached the list, which then
    // maps no stack to a row.
    gCInventory_PS * pBound = GetBoundInventory();
    // Sized before any SetRow call, because SetRow ignores stack indices outside the map. Stacks
    // without a row keep -1: if stack 2 is shown first, stack 0 second and stack 1 not at all, the
    // map reads 1, -1, 0.
    m_arrStackToRow.assign(pBound ? static_cast<std::size_t>(pBound->GetStackCount()) : 0u, -1);
    // The count is set before the rows are written, and extra image places are asked for beyond
    // those of the rows, for the overlays.
    SetItemCount(static_cast<TSI32>(m_arrOrder.size()), s_iInvListOverlayPlaces);
    for (std::size_t r = 0; r < m_arrOrder.size(); ++r)
    {
        SOrderEntry const & Entry = m_arrOrder[r];
        SetRow(static_cast<TSI32>(r),
               BuildRow(Entry.m_iStackIndex, pInventory->GetStack(Entry.m_iStackIndex), Entry.m_iAmount));
    }
    // Set last, so that a notice raised by a filter script during the rebuild does not ask for
    // another one.
    m_bPopulated = TSTrue;
}

// Writes one row: three text records, the icon name in both image lists and the entry in
// m_arrStackToRow. It serves the full rebuild as well as the refresh of a single changed stack.
void gCInventoryList::SetRow(TSI32 a_iRow, gSInventoryListRow const & a_Row)
{
    // Each record emptied on its own, which takes a few wide stores where
    // one fill of the three took a string store's slow start on every row.
    tagUI_LVITEMW aItems[3];
    for (TSI32 iSub = 0; iSub < 3; ++iSub)
    {
        // The list copies the text it is given: the row's own buffer is handed over.
        TSWChar const * pcText = a_Row.m_arrText[iSub].GetText();
        tagUI_LVITEMW & Item   = aItems[iSub];
        Item                   = tagUI_LVITEMW{};
        Item.iItem             = a_iRow;
        Item.iSubItem          = iSub;
        Item.mask              = LVIF_TEXT;
        Item.pszText           = const_cast<TSWChar *>(pcText);
        if (iSub == 0)
        {
            // State, image and stack index belong to the item as a whole, so only the first record
            // carries them.
            Item.mask |= LVIF_STATE | LVIF_IMAGE | LVIF_PARAM;
            // The overlay number sits in bits 8 to 11: overlay 2 becomes 0x200. The mask limits
            // the write to those bits, so refreshing a row leaves its selection and focus alone.
            Item.state     = static_cast<TSU32>(a_Row.m_iOverlay) << 8;
            Item.stateMask = s_u32InvListOverlayMask;
            // Each row has its own image place, numbered like the row. A changed icon is therefore
            // a new name in that place, which leaves other rows with the same icon untouched.
            Item.iImage    = a_iRow;
            // GetRowStackIndex and the drag notification read the stack index back from here; a
            // row number is not a stack index, as rows are sorted and filtered.
            Item.lParam    = static_cast<LPARAM>(a_Row.m_iStackIndex);
        }
    }
    RefillItems(aItems, 3);
    InvListSetImageName(GetSmallImageList(), a_iRow, a_Row.m_strImage);
    InvListSetImageName(GetNormalImageList(), a_iRow, a_Row.m_strImage);
    if (a_Row.m_iStackIndex >= 0 && static_cast<std::size_t>(a_Row.m_iStackIndex) < m_arrStackToRow.size())
        m_arrStackToRow[static_cast<std::size_t>(a_Row.m_iStackIndex)] = a_iRow;
}

// Places the overlay images straight after the rows' own. With 5 rows they take places 5, 6 and 7
// and become overlays 1, 2 and 3; overlay 0 stays free to mean none.
void gCInventoryList::OnUpdateOverlays(TSI32 a_iItemCount, TSI32)
{
    eCGuiBitmapProxy2 const * arrOverlays[3] = {&m_OvlEquipslot, &m_OvlQuickslot, &m_OvlDisabled};
    for (eCGuiBitmapList2 * pList : {GetSmallImageList(), GetNormalImageList()})
    {
        if (!pList)
            continue;
        for (TSI32 k = 0; k < 3; ++k)
        {
            InvListSetImageName(pList, a_iItemCount + k, arrOverlays[k]->GetName());
            pList->SetOverlayImage(a_iItemCount + k, k + 1);
        }
    }
}

// Returns the stack index SetRow stored with the row, or -1 for a row outside the list or one that
// cannot be read.
TSI32 gCInventoryList::GetRowStackIndex(TSI32 a_iRow) const
{
    if (a_iRow < 0 || a_iRow >= GetItemCount())
        return -1;
    tagUI_LVITEMW Item{};
    Item.mask  = LVIF_PARAM;
    Item.iItem = a_iRow;
    return GetItem(Item) ? static_cast<TSI32>(Item.lParam) : -1;
}

bCString gCInventoryList::GetRowImageName(TSI32 a_iRow) const
{
    eCGuiBitmapList2 * pList = GetNormalImageList();
    if (!pList || a_iRow < 0 || a_iRow >= GetItemCount())
        return bCString();
    tagUI_LVITEMW Item{};
    Item.mask  = LVIF_IMAGE;
    Item.iItem = a_iRow;
    // The image index comes from the control, so it is checked against the bitmap list before use.
    if (!GetItem(Item) || Item.iImage < 0 || Item.iImage >= pList->GetBitmaps().GetCount())
        return bCString();
    return pList->GetBitmaps()[Item.iImage].GetName();
}

// A stack added since the last rebuild lies beyond the map and gives -1, the same answer as for a
// stack that is filtered out.
TSI32 gCInventoryList::GetRowOfStack(TSI32 a_iStackIndex) const
{
    if (a_iStackIndex < 0 || static_cast<std::size_t>(a_iStackIndex) >= m_arrStackToRow.size())
        return -1;
    return m_arrStackToRow[static_cast<std::size_t>(a_iStackIndex)];
}

// Only marks the list: the rows are rebuilt once at the next paint, however many stacks change
// before it.
void gCInventoryList::OnStackCreate(TSI32, gCInventoryStack const *)
{
    m_bPopulated = TSFalse;
    m_bChanged   = TSTrue;
}

void gCInventoryList::OnStackDelete(TSI32, gCInventoryStack const *)
{
    m_bPopulated = TSFalse;
    m_bChanged   = TSTrue;
}

// Refreshes just the one row where that is enough. The row keeps its position even if the change
// affects a sort key; the order is worked out again only by a full rebuild.
void gCInventoryList::OnStackChange(TSI32 a_iIndex, gCInventoryStack const * a_pStack)
{
    TSI32 const iRow = GetRowOfStack(a_iIndex);
    // A stack without a row may be due one now, which would shift the rows after it, so this is
    // treated like a new stack.
    if (iRow == -1)
    {
        OnStackCreate(a_iIndex, a_pStack);
        return;
    }
    // Runs the filter again and updates the select limit before BuildRow reads it. A stack that
    // has dropped out of view is handled as deleted.
    TSI32 const iAmount = GetShownAmount(a_iIndex);
    if (iAmount == -1)
    {
        OnStackDelete(a_iIndex, a_pStack);
        return;
    }
    SetRow(iRow, BuildRow(a_iIndex, a_pStack, iAmount));
    m_bChanged = TSTrue;
}

void gCInventoryList::OnSortInventory() {}

void gCInventoryList::OnDestroyInventory() {}

// Answers the filter control's questions about the category filter and follows the page being
// shown or hidden. Parameter A of the filter messages is the address of a bCString, written by the
// get message and read by the set message; a null address is skipped but still counts as handled.
TSBool gCInventoryList::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEGUIFilterMessage_GetFilterScript:
        if (a_iParamB != gEGUIFilterType_Category)
            return TSFalse;
        if (a_iParamA)
            *reinterpret_cast<bCString *>(a_iParamA) = m_CategoryFilter.GetScriptName();
        return TSTrue;
    case gEGUIFilterMessage_SetFilterScript:
        if (a_iParamB != gEGUIFilterType_Category)
            return TSFalse;
        if (a_iParamA)
        {
            bCString const & strName = *reinterpret_cast<bCString const *>(a_iParamA);
            // Setting the name already in use changes nothing and so costs no rebuild.
            if (strName != m_CategoryFilter.GetScriptName())
            {
                m_CategoryFilter = eCScriptProxyScript(strName);
                m_bPopulated     = TSFalse;
            }
        }
        return TSTrue;
    case gEHudMessage_PageShown:
        AttachInventory();
        // Returns false although the message was acted on, unlike the filter messages.
        return TSFalse;
    case gEHudMessage_PageHidden:
        DetachInventory();
        return TSFalse;
    default:
        return TSFalse;
    }
}

// Rebuilds the rows on paint when needed and tells clicks from drags through m_iClickState: 1 is
// button down, 2 a drag begun, 3 a finished click and 4 a double click. Down and up lead from 1 to
// 3 and run the click script; a drag moves 1 to 2, so the release that ends it is no click.
LRESULT gCInventoryList::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    switch (a_u32Message)
    {
    case s_u32InvListPaint:
    {
        TSBool bTrack = TSFalse;
        // The branches exclude each other: after a rebuild, the script for changed stacks waits
        // for a later paint.
        if (!m_bPopulated)
        {
            OnPopulate();
            bTrack = TSTrue;
        }
        else if (m_bChanged && m_OnStackChanged.IsScriptValid())
        {
            CallListScript(m_OnStackChanged, nullptr, -1);
            // Cleared after the call, so changes the script itself makes to the stacks while it
            // runs do not trigger it again.
            m_bChanged = TSFalse;
            bTrack     = TSTrue;
        }
        IRKModulePanelkit * pModule = RKPanelkit_QueryModule();
        tagPOINT            Mouse{0, 0};
        // The rows under a resting pointer may have changed, so the window is sent a mouse move at
        // the current position, as if the pointer had moved there.
        if (bTrack && pModule && pModule->GetCursorPos(Mouse) && GetWnd())
        {
            bCPoint Point(Mouse.x, Mouse.y);
            GetWnd()->ScreenToClient(Point);
            // Unsigned, so that a position at or beyond 0x8000 keeps its bits.
            TSU32 const u32Packed =
                ((static_cast<TSU32>(Point.GetY()) & 0xFFFFu) << 16) | (static_cast<TSU32>(Point.GetX()) & 0xFFFFu);
            GetWnd()->SendMessageW(s_u32InvListMouseMove, 0, static_cast<LPARAM>(u32Packed));
        }
        if (pModule)
            pModule->Release();
        break;
    }
    case s_u32InvListLeftDown:
        m_iClickState = 1;
        break;
    case s_u32InvListLeftUp:
        if (m_iClickState == 1)
        {
            m_iClickState    = 3;
            TSI32 const iRow = GetSelectionIndex();
            if (iRow >= 0 && m_OnItemClick.IsScriptValid())
                CallListScript(m_OnItemClick, nullptr, GetRowStackIndex(iRow));
        }
        break;
    case s_u32InvListLeftDouble:
        // Counts only after a completed click. The release that follows finds state 4 and does not
        // run the click script a second time.
        if (m_iClickState == 3)
        {
            m_iClickState    = 4;
            TSI32 const iRow = GetSelectionIndex();
            if (iRow >= 0 && m_OnItemDoubleClick.IsScriptValid())
                CallListScript(m_OnItemDoubleClick, nullptr, GetRowStackIndex(iRow));
        }
        break;
    default:
        break;
    }
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

TSBool gCInventoryList::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (a_pHeader && a_pHeader->code == s_iInvListKeyDown && m_OnKeyDown.IsScriptValid())
    {
        CFXListCtrl * pList = GetListCtrl();
        // Key presses refer to the hot row, not the selected one; without a hot row the script
        // gets -1.
        TSI32 const   iHot  = pList ? pList->GetHotItem() : -1;
        CallListScript(m_OnKeyDown, nullptr, iHot >= 0 ? GetRowStackIndex(iHot) : -1);
    }
    else if (a_pHeader && (a_pHeader->code == s_iInvListBeginDrag || a_pHeader->code == s_iInvListBeginRDrag) &&
             m_bDragEnabled)
    {
        // Marks the press as a drag before BeginDrag runs, so that the button release is not taken
        // for a click.
        if (m_iClickState == 1)
            m_iClickState = 2;
        auto const * pView = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader);
        // The notification's lParam is the stack index SetRow stored in the item, and iItem is the
        // row, from which the drag image is read.
        BeginDrag(static_cast<TSI32>(pView->lParam), GetRowImageName(pView->iItem));
    }
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

void gCInventoryList::ReleaseDragObjects()
{
    if (m_pDragCursor)
        m_pDragCursor->ReleaseReference();
    if (m_pDropSource)
        m_pDropSource->Release();
    if (m_pDropTarget)
        m_pDropTarget->Release();
    // Cleared after release, so a second call, such as the destructor's after drag and drop was
    // switched off, does nothing.
    m_pDragCursor = nullptr;
    m_pDropSource = nullptr;
    m_pDropTarget = nullptr;
}

void gCInventoryList::SetEnableDragDrop(bool const & a_bOn)
{
    m_bDragEnabled = a_bOn ? TSTrue : TSFalse;
    if (!a_bOn)
    {
        ReleaseDragObjects();
        return;
    }
    // Each object is made only when missing, so switching on twice neither leaks nor replaces any
    // of them.
    if (!m_pDragCursor)
    {
        m_pDragCursor = new eCGuiCursor2;
        bTPropertyContainer<eEGuiCursorSize> enuSize;
        enuSize = eEGuiCursorSize_FromSystem;
        m_pDragCursor->SetCursorSize(enuSize);
        // The hot spot follows from the cursor's real size: 32 by 32 gives (8, 16), and a width of
        // 35 gives 17 / 2.0 = 8.5, cut to 8.
        tagRECT Cursor{0, 0, 0, 0};
        m_pDragCursor->GetCursorRect(Cursor);
        TSI32 const iWidth  = Cursor.right - Cursor.left;
        TSI32 const iHeight = Cursor.bottom - Cursor.top;
        // The width halved in integers and then again, the height halved.
        m_pDragCursor->SetHotSpot(bCPoint(static_cast<TSI32>((iWidth / 2) / 2.0), static_cast<TSI32>(iHeight / 2.0)));
    }
    if (!m_pDropSource)
        m_pDropSource = eCGuiDropSource2::Spawn(this);
    if (!m_pDropTarget)
        m_pDropTarget = eCGuiDropTarget2::Spawn(this);
}

// Makes an empty payload, with stack -1 and no sender; BeginDrag fills in sender, stack and owner
// before the drag starts.
IRKGuiDataObject2 * gCInventoryList::CreateDragData()
{
    gCBaseDropData * pData = gCBaseDropData::Spawn(-1, nullptr, eCEntityProxy());
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

// Runs a whole drag, from setting the cursor image to handing the result to OnDragResult. The
// result is true even when there was no payload or GUI module and nothing was dragged.
TSBool gCInventoryList::BeginDrag(TSI32 a_iStackIndex, bCString const & a_strImage)
{
    eCGuiModule2 * pModule = eCGuiModule2::GetInstance();
    if (m_pDragCursor)
    {
        m_pDragCursor->SetImgImage(a_strImage);
        if (pModule)
            pModule->SetDragCursor(static_cast<IRKGuiCursor2 *>(m_pDragCursor));
    }
    IRKGuiDataObject2 * pData = CreateDragData();
    gCBaseDropData *    pBase = gCBaseDropData::FromDataObject(pData);
    // Without a payload there is nothing to drag.
    if (pBase && pModule)
    {
        pBase->SetSender(this);
        pBase->SetStackIndex(a_iStackIndex);
        pBase->SetStackOwner(g_GetSpecialEntity(GetCharacter()));
        // Holds the list alive during the drag, since drop handlers and scripts run meanwhile and
        // could give up the last other reference. It is let go only after OnDragResult.
        AddReference();
        TSU32 const u32Result = pModule->DoDragDrop(pData, m_pDropSource, s_u32InvListEffectMove, nullptr);
        OnDragResult(pData, u32Result);
        ReleaseReference();
    }
    // The payload is released on both paths, and the module's drag cursor is reset even if no drag
    // took place.
    if (pData)
        pData->Release();
    if (pModule)
        pModule->SetDragCursor(nullptr);
    return TSTrue;
}

// Finds the character a drag comes from. Each kind of sender keeps its character differently, so
// the type is checked before the cast; any other window gives null.
eCEntity * gCInventoryList::SenderEntity(eCGuiWindow2 * a_pSender) const
{
    if (!a_pSender)
        return nullptr;
    if (a_pSender->IsKindOf(&gCEquipPicbox2::GetThisType()))
        return static_cast<gCEquipPicbox2 *>(a_pSender)->GetCharacter().GetEntity();
    if (a_pSender->IsKindOf(&gCQuickPicbox2::GetThisType()))
        return static_cast<gCQuickPicbox2 *>(a_pSender)->GetCharacter().GetEntity();
    if (a_pSender->IsKindOf(&gCInventoryList::GetThisType()))
        return static_cast<gCInventoryList *>(a_pSender)->GetBoundOwner();
    return nullptr;
}

TSBool gCInventoryList::TransferAllowed(eCEntity * a_pGiver) const
{
    eCEntity * const pReceiver = m_Owner.GetEntity();
    // The rule concerns two different characters, so it is not asked when either is missing or
    // both are the same.
    if (!a_pGiver || !pReceiver || a_pGiver == pReceiver)
        return TSTrue;
    eCScriptProxyScript const Rule(bCString("OnPlayerCanTransfer"));
    // A rule script that does not exist permits the transfer; an existing one refuses it by
    // returning 0.
    return !Rule.IsScriptValid() || Rule.CallScript(a_pGiver, pReceiver, 0) != 0;
}

// Reports through a_pEffect whether a drop would be taken. Only a foreign payload gives false; a
// refused transfer still returns true, with the effect set to none.
TSBool gCInventoryList::OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32, tagPOINT, TSU32 * a_pEffect)
{
    gCBaseDropData * pData = gCBaseDropData::FromDataObject(a_pData);
    if (!pData)
    {
        if (a_pEffect)
            *a_pEffect = s_u32InvListEffectNone;
        return TSFalse;
    }
    TSU32 u32Effect = s_u32InvListEffectMove;
    if (pData->GetSender() != this)
    {
        eCEntity * const pGiver = SenderEntity(pData->GetSender());
        // The transfer rule comes first, and the list's own script is asked only if the rule
        // agrees. That script has to return more than 0 to accept; without it the move is offered.
        if (!TransferAllowed(pGiver))
            u32Effect = s_u32InvListEffectNone;
        else if (m_OnDragEnter.IsScriptValid())
            u32Effect = CallListScript(m_OnDragEnter, pGiver, pData->GetStackIndex()) > 0 ? s_u32InvListEffectMove
                                                                                          : s_u32InvListEffectNone;
    }
    if (a_pEffect)
        *a_pEffect = u32Effect;
    return TSTrue;
}

TSBool gCInventoryList::OnDrop(IRKGuiDataObject2 * a_pData, TSU32, tagPOINT, TSU32 *)
{
    gCBaseDropData * pData = gCBaseDropData::FromDataObject(a_pData);
    // A drop from the list onto itself is turned down, as is any drop when no drop script is set.
    if (!pData || pData->GetSender() == this || !m_OnDrop.IsScriptValid())
        return TSFalse;
    eCEntity * const pGiver = SenderEntity(pData->GetSender());
    // The transfer rule is asked again here, and the drop script runs only if it agrees. The stack
    // index counts in the giver's inventory, not in this list's.
    return TransferAllowed(pGiver) && CallListScript(m_OnDrop, pGiver, pData->GetStackIndex()) != 0;
}

IRKGuiDataObject2 * gCInventoryList::CreateToolTipData()
{
    // Until the rows are rebuilt their stack indices may be out of date, so no tooltip is offered.
    if (!m_bPopulated)
        return nullptr;
    CFXListCtrl * pList  = GetListCtrl();
    TSI32 const   iHot   = pList ? pList->GetHotItem() : -1;
    TSI32 const   iStack = iHot >= 0 ? GetRowStackIndex(iHot) : -1;
    if (iStack < 0)
        return nullptr;
    // The tooltip uses the same payload type as a drag, here filled at once with the hot row's
    // stack, this list and its owner.
    gCBaseDropData * pData = gCBaseDropData::Spawn(iStack, this, eCEntityProxy(m_Owner.GetEntity()));
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

/*
 * Shows the keys bound to the player actions and lets the player rebind them. UpdateKeyMap scans
 * the input admin into m_mapKeys, OnPopulate turns that table into rows, and the cells carry their
 * action number so that an activation can be traced back to it. OnWndNotify changes bindings in
 * the action admin, not in the table, and then repopulates to pick up the result. OnGameMessage
 * ties this to the page: image lists must exist before they are filled, and rows go before the
 * image lists are released.
 */
#include "game/hud/controls/ts_actionkeylistctrl2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/app/ts_application.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/input/ts_actionadmin.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSI32 s_iKeyListPageShown  = 0x8039;
    constexpr TSI32 s_iKeyListPageHidden = 0x803A;
    constexpr TSI32 s_iKeyListKeysReset  = 0x8048;
    // The module's count flag that keeps the scroll position.
    constexpr TSU32 s_u32KeyListNoScroll = 2;
    // Columns: format, width, text and sub-item; cells: text, image, data.
    constexpr TSU32 s_u32KeyListColumnMask = 0xF;
    constexpr TSU32 s_u32KeyListCellMask   = 7;
    constexpr TSU32 s_u32KeyListDataMask   = 4;
    // Report view without a column header.
    constexpr TSU32 s_u32KeyListStyles = 0x4001;
    // A column width that fits both contents and header.
    constexpr TSI32 s_iKeyListAutoSize = -2;
    constexpr TSI32 s_iKeyListBuckets  = 43;
    // The number of scan codes asked for, so codes 0 to 518 are scanned.
    constexpr TSU32 s_u32KeyListCodes  = 519;

    // Writes text, lock image and action number into one cell. The text is taken by value, so the
    // copy behind pszText lives until SetItem has returned. The row should exist already;
    // OnPopulate sets the item count first.
    void KeyListSetCell(CFXListCtrl & a_List, TSI32 a_iRow, TSI32 a_iColumn, bCUnicodeString a_strText, TSI32 a_iImage,
                        TSI32 a_iAction)
    {
        tagUI_LVITEMW Item{};
        Item.mask     = s_u32KeyListCellMask;
        Item.iItem    = a_iRow;
        Item.iSubItem = a_iColumn;
        Item.pszText  = a_strText.GetText();
        Item.iImage   = a_iImage;
        Item.lParam   = static_cast<LPARAM>(a_iAction);
        a_List.SetItem(&Item);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCActionKeyListCtrl2, eCGuiListCtrl2)
{
    TS_PROPERTY_MEMBER(gCActionKeyListCtrl2, m_ImgKeyLocked, "ImgKeyLocked", "Images", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCActionKeyListCtrl2, m_ImgKeyUnlocked, "ImgKeyUnlocked", "Images", "", bEPropertyType_Default,
                       0);
}

// The lock bitmaps from the start too, so that a list made without the
// class registry holds what a registered one does.
gCActionKeyListCtrl2::gCActionKeyListCtrl2()
    : m_ImgKeyLocked(bCString("img_keylocked")), m_ImgKeyUnlocked(bCString("img_keyunlocked"))
{
    m_mapKeys.SetSize(s_iKeyListBuckets);
}

gCActionKeyListCtrl2::~gCActionKeyListCtrl2() = default;

bEResult gCActionKeyListCtrl2::PostInitializeProperties()
{
    m_ImgKeyLocked.SetName(bCString("img_keylocked"));
    m_ImgKeyUnlocked.SetName(bCString("img_keyunlocked"));
    return eCGuiListCtrl2::PostInitializeProperties();
}

void gCActionKeyListCtrl2::InitElements()
{
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * const pList = GetListCtrl();
    if (!pList)
        return;
    // Only a starting width, as OnPopulate later fits the columns to their texts. The division
    // drops the remainder: a width of 640 gives three columns of 213.
    TSI32 const        iWidth        = GetSize().GetX() / 3;
    char const * const arrCaptions[] = {"HUD2_Caption_Action", "HUD2_Caption_PrimaryKey", "HUD2_Caption_SecondaryKey"};
    for (TSI32 i = 0; i < 3; ++i)
    {
        // The caption is kept in a named local because the column holds a bare pointer into it
        // until InsertColumn returns.
        bCString        strCaption(eCLocString(bCString(arrCaptions[i])).GetPlainText());
        tagUI_LVCOLUMNA Column{};
        Column.mask     = s_u32KeyListColumnMask;
        Column.fmt      = 0;
        Column.cx       = iWidth;
        Column.pszText  = const_cast<char *>(strCaption.GetText());
        Column.iSubItem = i;
        pList->InsertColumn(i, &Column);
    }
    pList->SetItemCount(0, s_u32KeyListNoScroll);
    pList->ModifyStyle(0, s_u32KeyListStyles, 0);
}

void gCActionKeyListCtrl2::UpdateKeyMap()
{
    // The table has to start empty: the loop below fills only slots that are still 0, so a key
    // left from an earlier scan would block its replacement. Without an input admin the table
    // stays empty.
    m_mapKeys.RemoveAll();
    m_mapKeys.SetSize(s_iKeyListBuckets);
    eCInputAdmin * const pInput = eCInputAdmin::GetInstance();
    if (!pInput)
        return;
    // Codes are visited in ascending order and a filled slot is kept, so the lowest code wins. If
    // codes 30 and 45 both serve action 5 with use index 0, 30 becomes its first key and 45 is
    // passed over.
    for (TSU32 u32Code = 0; u32Code < s_u32KeyListCodes; ++u32Code)
    {
        eEScanCode const enuCode   = static_cast<eEScanCode>(u32Code);
        TSU32 const      u32Action = pInput->GetActionKey(enuCode);
        // Action 0 marks a code that is bound to nothing; it gets no entry.
        if (u32Action == 0)
            continue;
        TSU8 const        u8Use = pInput->GetUseIndex(enuCode);
        gSActionKeyPair & Pair  = m_mapKeys[u32Action];
        if (u8Use == 0 && Pair.m_u32First == 0)
            Pair.m_u32First = u32Code;
        else if (u8Use == 1 && Pair.m_u32Second == 0)
            Pair.m_u32Second = u32Code;
    }
}

gSActionKeyPair gCActionKeyListCtrl2::GetKeyPair(TSI32 a_iAction) const
{
    // Find adds no entry for an action without keys, which the index operator used in UpdateKeyMap
    // would do; it also lets this method be const.
    auto const * pNode = m_mapKeys.Find(static_cast<TSU32>(a_iAction));
    return pNode ? pNode->m_Value : gSActionKeyPair{};
}

void gCActionKeyListCtrl2::OnPopulate()
{
    // The table is rebuilt before the rows, so callers need not refresh it themselves after a
    // binding has changed.
    UpdateKeyMap();
    CFXListCtrl * const pList = GetListCtrl();
    if (!pList)
        return;
    // The rows are created before their cells are written. The flag leaves the list where the
    // player had scrolled to when this runs again after a rebind.
    pList->SetItemCount(ms_iActionRows, s_u32KeyListNoScroll);
    for (TSI32 iAction = 1; iAction <= ms_iActionRows; ++iAction)
    {
        gSActionKeyInfo const & Info   = gCActionAdmin::GetActionKeyInfo(static_cast<TSU32>(iAction));
        // The indices must match the order in FillLockImages: 0 is the locked bitmap, 1 the
        // unlocked one. Only a lock value of 1 counts as locked, the same test that OnWndNotify
        // makes.
        TSI32 const             iImage = Info.m_u8Lock == 1 ? 0 : 1;
        gSActionKeyPair const   Pair   = GetKeyPair(iAction);
        // Actions count from 1 and rows from 0, so action 1 is row 0 and action 35 is row 34.
        TSI32 const             iRow   = iAction - 1;
        KeyListSetCell(*pList, iRow, 0, Info.GetDisplayName().GetText(), iImage, iAction);
        KeyListSetCell(*pList, iRow, 1, gCActionAdmin::GetScanCodeDescription(Pair.m_u32First), iImage, iAction);
        KeyListSetCell(*pList, iRow, 2, gCActionAdmin::GetScanCodeDescription(Pair.m_u32Second), iImage, iAction);
    }
    // Done after the cells are written, since the automatic width is measured from their texts.
    for (TSI32 i = 0; i < 3; ++i)
        pList->SetColumnWidth(i, s_iKeyListAutoSize);
}

TSBool gCActionKeyListCtrl2::QueryActionKey(TSI32 a_iAction, TSU32 & a_u32Key, TSBool a_bPrimary)
{
    gSActionKeyRequest   Request{a_bPrimary != TSFalse, a_iAction, a_u32Key};
    // A dialog that leaves the result untouched counts as cancelled, because -1 is below 1.
    // a_u32Key is written only on success, so the caller's value survives a cancel.
    TSI32                iResult = -1;
    gCHudSystem2 * const pHud    = gCHudSystem2::GetInstance();
    if (!pHud || !pHud->DoModal(bCString("MOD_ACTIONKEY"), iResult, &Request) || iResult < 1)
        return TSFalse;
    a_u32Key = Request.chosenCode;
    return TSTrue;
}

TSBool gCActionKeyListCtrl2::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    CFXListCtrl * const pList = GetListCtrl();
    if (a_pHeader && pList && a_pHeader->code == LVN_ITEMACTIVATE)
    {
        auto const *  pActivate = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader);
        tagUI_LVITEMW Item{};
        Item.mask            = s_u32KeyListDataMask;
        Item.iItem           = pActivate->iItem;
        // The action is read back from the cell data instead of being derived from the row. A
        // failed read gives 0, which the test below rejects.
        TSI32 const  iAction = pList->GetItem(&Item) ? static_cast<TSI32>(Item.lParam) : 0;
        TSI32 const  iColumn = pActivate->iSubItem;
        TSBool const bLocked = gCActionAdmin::GetActionKeyInfo(static_cast<TSU32>(iAction)).m_u8Lock == 1;
        // Column 0 holds the action's name and opens no dialog. Column 1 leads to the primary key,
        // column 2 to the secondary.
        if (iAction > 0 && !bLocked && iColumn != 0)
        {
            gSActionKeyPair const Pair     = GetKeyPair(iAction);
            TSBool const          bPrimary = iColumn != 2;
            TSU32 const           u32Old   = iColumn == 1 ? Pair.m_u32First : iColumn == 2 ? Pair.m_u32Second : 0;
            TSU32                 u32New   = 0;
            if (QueryActionKey(iAction, u32New, bPrimary))
            {
                if (gCActionAdmin * const pAdmin = gCActionAdmin::GetInstance())
                {
                    // A filled slot is changed by naming its old code. An empty one has no code to
                    // name, so an entry is created with use index 0 or 1, the same indices
                    // UpdateKeyMap sorts by.
                    if (u32Old != 0)
                        pAdmin->ChangeKeyEntry(u32Old, u32New, static_cast<TSU32>(iAction));
                    else
                        pAdmin->CreateKeyEntry(u32New, static_cast<TSU32>(iAction), bPrimary ? 0 : 1);
                }
                // m_mapKeys still holds the old keys here. The configuration is saved last, once
                // the new binding is in place.
                OnPopulate();
                if (eCApplication * const pApplication = eCApplication::GetInstance())
                    pApplication->SaveConfiguration();
            }
        }
    }
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

void gCActionKeyListCtrl2::FillLockImages()
{
    // A list whose icon size is 0 has no image list of that size: it is
    // passed over rather than written through.
    eCGuiBitmapList2 * const arrLists[] = {GetNormalImageList(), GetSmallImageList()};
    for (eCGuiBitmapList2 * pImages : arrLists)
    {
        if (!pImages)
            continue;
        // The count is set and both entries are overwritten, so showing the page repeatedly does
        // not pile up bitmaps.
        pImages->AccessBitmaps().SetCount(2);
        pImages->AccessBitmaps()[0] = m_ImgKeyLocked;
        pImages->AccessBitmaps()[1] = m_ImgKeyUnlocked;
    }
}

TSBool gCActionKeyListCtrl2::OnGameMessage(TSI32 a_iID, std::intptr_t, std::intptr_t)
{
    if (a_iID == s_iKeyListPageShown)
    {
        // The order matters: FillLockImages skips lists that do not exist yet, and the rows refer
        // to the images it puts in.
        EnsureImageLists();
        FillLockImages();
        OnPopulate();
    }
    else if (a_iID == s_iKeyListPageHidden)
    {
        // The rows go first, so that none still refers to an image when the lists are released.
        if (CFXListCtrl * const pList = GetListCtrl())
            pList->SetItemCount(0, s_u32KeyListNoScroll);
        ReleaseImageLists();
    }
    else if (a_iID == s_iKeyListKeysReset)
        OnPopulate();
    return TSFalse;
}

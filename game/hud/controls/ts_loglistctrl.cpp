/*
 * Fills a two-column list with quests and character notes and reports selection changes to
 * scripts. OnPopulate drives a refill: CollectLogRows walks the quests and then the notes, asks
 * PassesFilters about each and builds rows, which are then written out together with their icon
 * names. A row's kind and object pointer travel in the list item, so OnWndNotify can rebuild the
 * script's subject from it. Game messages swap a filter, refill the list or empty it. Emptying the
 * list can trigger a deselect, so code that calls SetItemCount saves m_SelectedRow first and puts
 * it back afterwards.
 */
#include "game/hud/controls/ts_loglistctrl.h"

#include <utility>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/controls/ts_guifilter.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_npcinfo.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSI32 s_iLogListItemChanged = -101;
    constexpr TSU32 s_u32LogListSized     = 5;
    // Contains the 0x100 bit that s_u32LogListGroupMask uses alone, so the kind stored as group id
    // can be asked for again in OnWndNotify.
    constexpr TSU32 s_u32LogListItemMask  = 0x10F;
    constexpr TSU32 s_u32LogListStateMask = 0xF40;
    constexpr TSU32 s_u32LogListGroupMask = 0x100;

    // A null list or an index outside it is skipped. The bitmap list is not grown here, so a row
    // past its end gets no icon name.
    void LogListSetImageName(eCGuiBitmapList2 * a_pList, TSI32 a_iIndex, bCString const & a_strName)
    {
        if (a_pList && a_iIndex >= 0 && a_iIndex < a_pList->AccessBitmaps().GetCount())
            a_pList->AccessBitmaps()[a_iIndex].SetName(a_strName);
    }

    // Both cells of a row, set where they differ.
    void LogListSetCells(gCLogListCtrl & a_List, TSI32 a_iRow, gSLogListRow const & a_Row)
    {
        tagUI_LVITEMW aItems[2]{};
        for (TSI32 iSub = 0; iSub < 2; ++iSub)
        {
            // The list copies the text it is given: the row's own buffer is handed over.
            bCUnicodeString const & strText = iSub == 0 ? a_Row.m_strFirst : a_Row.m_strSecond;
            TSWChar const *         pcText  = strText.GetText() ? strText.GetText() : u"";
            tagUI_LVITEMW &         Item    = aItems[iSub];
            Item.mask                       = s_u32LogListItemMask;
            Item.iItem                      = a_iRow;
            Item.iSubItem                   = iSub;
            Item.state                      = 0;
            Item.stateMask                  = s_u32LogListStateMask;
            // The row number doubles as the image index: OnPopulate puts the row's icon name into
            // the bitmap of the same index.
            Item.iImage                     = a_iRow;
            // The pointer loses its type here and the group id below is what restores it: 0 means
            // a quest, 1 to 3 a note. OnWndNotify casts on that basis, so the two fields must
            // agree.
            Item.lParam                     = reinterpret_cast<LPARAM>(a_Row.m_pObject);
            Item.iGroupId                   = a_Row.m_iKind;
            Item.pszText                    = const_cast<TSWChar *>(pcText);
        }
        a_List.RefillItems(aItems, 2);
    }

    bCUnicodeString LogListLocationText(gEInfoLocation a_enuLocation)
    {
        return eCLocString(bCString("HUD2_Location_") + g_GetInfoLocationID(a_enuLocation)).GetPlainText();
    }

    // A location's icon, as a quest of it names its own.
    bCString LogListIconName(gEInfoLocation a_enuLocation)
    {
        return bCString("gui_location_") + g_GetInfoLocationID(a_enuLocation);
    }

    gSLogListRow LogListQuestRow(gCQuest const * a_pQuest, bCUnicodeString const & a_strLocation,
                                 bCString const & a_strIcon)
    {
        gSLogListRow Row;
        Row.m_iKind     = 0;
        Row.m_strIcon   = a_strIcon;
        Row.m_strFirst  = a_strLocation;
        Row.m_strSecond = a_pQuest->GetLogTopic().GetPlainText();
        // Borrowed, not owned: the row does nothing to keep the quest alive.
        Row.m_pObject   = a_pQuest;
        return Row;
    }

    // The early returns hand back a default row without icon, texts or object. CollectLogRows
    // still appends it, so every note that passes the filters takes up a row.
    gSLogListRow LogListNPCInfoRow(gSNPCInfo const * a_pInfo, bCString const & a_strIcon)
    {
        gSLogListRow     Row;
        eCEntity const * pEntity = a_pInfo ? a_pInfo->m_Entity.GetEntity() : nullptr;
        if (!pEntity)
            return Row;
        switch (a_pInfo->m_enuType)
        {
        case gEInfoNPCType_Teacher:
            Row.m_iKind = 1;
            break;
        case gEInfoNPCType_Vendor:
            Row.m_iKind = 2;
            break;
        case gEInfoNPCType_VIP:
            Row.m_iKind = 3;
            break;
        default:
            return Row;
        }
        Row.m_strIcon   = a_strIcon;
        Row.m_strFirst  = eCLocString(bCString("FO_") + pEntity->GetName()).GetPlainText();
        Row.m_strSecond = a_pInfo->m_Description.GetPlainText();
        Row.m_pObject   = a_pInfo;
        return Row;
    }

    // Each location's icon and caption, made once a refill (the subjects
    // share a handful of locations); the caption only once a quest asks,
    // as the notes show none.
    struct SLogListLocation
    {
        gEInfoLocation  m_enuLocation;
        bCString        m_strIcon;
        bool            m_bCaption = false;
        bCUnicodeString m_strCaption;
    };
    // Searches linearly and adds the location when it is new. An entry first made without a
    // caption gets one when a later call asks for it. The reference points into the vector, and a
    // call that adds a location may move the elements, so callers must finish with it before the
    // next call.
    SLogListLocation & LogListLocationOf(std::vector<SLogListLocation> & a_arrLocations, gEInfoLocation a_enuLocation,
                                         bool a_bCaption)
    {
        SLogListLocation * pFound = nullptr;
        for (std::size_t i = 0; i < a_arrLocations.size() && !pFound; ++i)
            if (a_arrLocations[i].m_enuLocation == a_enuLocation)
                pFound = &a_arrLocations[i];
        if (!pFound)
        {
            a_arrLocations.push_back({a_enuLocation, LogListIconName(a_enuLocation), false, bCUnicodeString()});
            pFound = &a_arrLocations.back();
        }
        if (a_bCaption && !pFound->m_bCaption)
        {
            pFound->m_strCaption = LogListLocationText(a_enuLocation);
            pFound->m_bCaption   = true;
        }
        return *pFound;
    }
} // namespace

// Icon and object pointer are left out, so a remembered row is still found when its object sits at
// another address or shows another icon.
bool gSLogListRow::IsSameRow(gSLogListRow const & a_Other) const
{
    return m_iKind == a_Other.m_iKind && m_strFirst == a_Other.m_strFirst && m_strSecond == a_Other.m_strSecond;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLogListCtrl, eCGuiListCtrl2)
{
    TS_PROPERTY_MEMBER(gCLogListCtrl, m_TypeFilter, "TypeFilter", "FilterScripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLogListCtrl, m_StatusFilter, "StatusFilter", "FilterScripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLogListCtrl, m_LocationFilter, "LocationFilter", "FilterScripts", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCLogListCtrl, m_OnItemSelect, "OnItemSelect", "EventScripts", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLogListCtrl, m_OnItemDeselect, "OnItemDeselect", "EventScripts", "", bEPropertyType_Default,
                       0);
}

gCLogListCtrl::gCLogListCtrl() = default;

gCLogListCtrl::~gCLogListCtrl() = default;

// Clears the three filters only; the select and deselect scripts are not touched here.
bEResult gCLogListCtrl::PostInitializeProperties()
{
    m_TypeFilter     = eCScriptProxyScript();
    m_StatusFilter   = eCScriptProxyScript();
    m_LocationFilter = eCScriptProxyScript();
    return eCGuiListCtrl2::PostInitializeProperties();
}

void gCLogListCtrl::InitElements()
{
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return;
    // Whole-number halves: a client width of 301 gives two columns of 150. A later size message
    // widens the first column to the full width.
    TSI32 const                  iHalf        = GetClientRect().GetWidth() / 2;
    static TSWChar const * const s_arrNames[] = {u"Name", u"Description"};
    for (TSI32 i = 0; i < 2; ++i)
    {
        tagUI_LVCOLUMNW Column{};
        Column.mask     = 0x0F;
        Column.fmt      = 0;
        Column.cx       = iHalf;
        Column.pszText  = const_cast<TSWChar *>(s_arrNames[i]);
        Column.iSubItem = i;
        pList->InsertColumn(i, &Column);
    }
}

// Asks the type, status and location filters in that order and stops at the first -1, so later
// scripts do not run for a rejected subject. A slot without a valid script lets everything
// through.
TSBool gCLogListCtrl::PassesFilters(gSLogSubject const & a_Subject) const
{
    // The scripts receive the address of this copy. One that writes to it cannot change the
    // caller's subject, but the next filter in the loop sees the change.
    gSLogSubject                      Pair         = a_Subject;
    eCScriptProxyScript const * const arrFilters[] = {&m_TypeFilter, &m_StatusFilter, &m_LocationFilter};
    for (eCScriptProxyScript const * pFilter : arrFilters)
        if (pFilter->IsScriptValid() &&
            pFilter->CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Pair)) == -1)
            return TSFalse;
    return TSTrue;
}

gSLogListRow gCLogListCtrl::MakeQuestRow(gCQuest const * a_pQuest)
{
    if (!a_pQuest)
        return gSLogListRow();
    // Looks the caption up directly; the location cache exists only inside a refill, while this
    // path serves single rows such as a fresh selection.
    return LogListQuestRow(a_pQuest, LogListLocationText(a_pQuest->GetLocationInfo().GetValue()),
                           a_pQuest->GetIconName());
}

gSLogListRow gCLogListCtrl::MakeNPCInfoRow(gSNPCInfo const * a_pInfo)
{
    // The icon is worked out before LogListNPCInfoRow makes its own null check, so null has to be
    // caught here as well.
    return LogListNPCInfoRow(a_pInfo, a_pInfo ? LogListIconName(a_pInfo->m_enuLocation) : bCString());
}

// The order of the result is the order on screen: an element's index becomes its list row and its
// image index. Quests come first, then notes, each in the order their owner lists them.
std::vector<gSLogListRow> gCLogListCtrl::CollectLogRows() const
{
    std::vector<gSLogListRow>     arrRows;
    std::vector<SLogListLocation> arrLocations;
    if (gCQuestManager const * pManager = gCQuestManager::GetInstance())
        for (auto it = pManager->QuestBegin(); it != pManager->QuestEnd(); ++it)
        {
            gCQuest const * pQuest = *it;
            if (!PassesFilters(gSLogSubject{pQuest, nullptr}))
                continue;
            // A null entry has no location to look up. If the filters let it through, it becomes
            // an empty row of kind -1.
            if (!pQuest)
            {
                arrRows.push_back(MakeQuestRow(pQuest));
                continue;
            }
            SLogListLocation const & Location =
                LogListLocationOf(arrLocations, pQuest->GetLocationInfo().GetValue(), true);
            arrRows.push_back(LogListQuestRow(pQuest, Location.m_strCaption, Location.m_strIcon));
        }
    gCInfoModule const * pModule = gCInfoModule::GetInstance();
    // Without an info module or system the result holds quests alone.
    if (gCInfoSystem const * pSystem = pModule ? pModule->GetSystem() : nullptr)
    {
        TSI32 const iCount = static_cast<TSI32>(pSystem->GetNPCInfoCount());
        for (TSI32 i = 0; i < iCount; ++i)
        {
            gSNPCInfo const & Info = pSystem->GetNPCInfo(i);
            if (PassesFilters(gSLogSubject{nullptr, &Info}))
                arrRows.push_back(
                    LogListNPCInfoRow(&Info, LogListLocationOf(arrLocations, Info.m_enuLocation, false).m_strIcon));
        }
    }
    return arrRows;
}

void gCLogListCtrl::OnPopulate()
{
    // Collected before the list is resized, so the filter scripts run while the old rows are still
    // in place.
    std::vector<gSLogListRow> const arrRows = CollectLogRows();
    // Emptying the list may deselect the old row: the selection to find
    // again is the one remembered before.
    gSLogListRow const Remembered = m_SelectedRow;
    SetItemCount(static_cast<TSI32>(arrRows.size()), 0);
    m_SelectedRow    = Remembered;
    TSI32 iSelection = -1;
    // The loop does not stop at a match, so the last of several equal rows wins: two quests with
    // the same location and topic at rows 2 and 5 give selection 5.
    for (std::size_t r = 0; r < arrRows.size(); ++r)
    {
        TSI32 const          iRow = static_cast<TSI32>(r);
        gSLogListRow const & Row  = arrRows[r];
        // Nothing remembered (kind -1) finds no row, not even an empty one.
        if (Remembered.m_iKind != -1 && Row.IsSameRow(Remembered))
            iSelection = iRow;
        LogListSetCells(*this, iRow, Row);
        LogListSetImageName(GetSmallImageList(), iRow, Row.m_strIcon);
        LogListSetImageName(GetNormalImageList(), iRow, Row.m_strIcon);
    }
    // Still -1 when the filters have removed the remembered row.
    SetSelectionIndex(iSelection);
}

// Reads the change from the two states. A new state of 0 is a deselect, and an old state of 0 with
// a nonzero new one is a select. A change between two nonzero states runs no script and keeps the
// remembered row. The base gets the notification in each case, after the script.
TSBool gCLogListCtrl::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (a_pHeader && a_pHeader->code == s_iLogListItemChanged)
    {
        auto const *  pView = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader);
        tagUI_LVITEMW Item{};
        // The notification supplies the object pointer but not its kind, so the group id is
        // fetched from the item.
        Item.mask  = s_u32LogListGroupMask;
        Item.iItem = pView->iItem;
        if (GetItem(Item))
        {
            // Both pointers stay null for a row of kind -1, and the script is then called with an
            // empty pair.
            gSLogSubject Pair{nullptr, nullptr};
            if (Item.iGroupId == 0)
                Pair.quest = reinterpret_cast<gCQuest const *>(pView->lParam);
            else if (Item.iGroupId >= 1 && Item.iGroupId <= 3)
                Pair.info = reinterpret_cast<gSNPCInfo const *>(pView->lParam);
            eCScriptProxyScript const * pScript = nullptr;
            if (pView->uNewState == 0)
            {
                // The kind alone marks the selection as gone. The old texts stay behind, and
                // OnPopulate ignores them while the kind is -1.
                m_SelectedRow.m_iKind = -1;
                pScript               = &m_OnItemDeselect;
            }
            else if (pView->uOldState == 0)
            {
                // Built from the object, not from the cell texts, so the object behind lParam must
                // still exist when the notification arrives. With neither pointer set,
                // MakeNPCInfoRow yields an empty row.
                m_SelectedRow = Pair.quest ? MakeQuestRow(Pair.quest) : MakeNPCInfoRow(Pair.info);
                pScript       = &m_OnItemSelect;
            }
            // Runs after m_SelectedRow has changed, so code reached from the script already finds
            // the new selection there.
            if (pScript && pScript->IsScriptValid())
                pScript->CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Pair));
        }
    }
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

eCScriptProxyScript * gCLogListCtrl::FilterOfType(std::intptr_t a_iType)
{
    switch (a_iType)
    {
    case gEGUIFilterType_Status:
        return &m_StatusFilter;
    case gEGUIFilterType_Location:
        return &m_LocationFilter;
    case gEGUIFilterType_InfoType:
        return &m_TypeFilter;
    default:
        return nullptr;
    }
}

TSBool gCLogListCtrl::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEGUIFilterMessage_GetFilterScript:
    {
        // a_iParamB picks the slot and a_iParamA is the address of the string to fill. A null
        // address with a known type still answers TSTrue.
        eCScriptProxyScript * pFilter = FilterOfType(a_iParamB);
        if (!pFilter)
            return TSFalse;
        if (a_iParamA)
            *reinterpret_cast<bCString *>(a_iParamA) = pFilter->GetScriptName();
        return TSTrue;
    }
    case gEGUIFilterMessage_SetFilterScript:
    {
        eCScriptProxyScript * pFilter = FilterOfType(a_iParamB);
        if (!pFilter)
            return TSFalse;
        if (a_iParamA)
        {
            bCString const & strName = *reinterpret_cast<bCString const *>(a_iParamA);
            // Setting the name already in place skips the refill, and with it a run of the filter
            // scripts over every subject.
            if (strName != pFilter->GetScriptName())
            {
                *pFilter = eCScriptProxyScript(strName);
                Populate();
            }
        }
        return TSTrue;
    }
    case gEHudMessage_PageShown:
        Populate();
        return TSFalse;
    case gEHudMessage_PageHidden:
    {
        // Without this copy, a deselect caused by emptying the list would set the kind to -1, and
        // the next page shown would have no row to select again.
        gSLogListRow const Remembered = m_SelectedRow;
        SetItemCount(0, 0);
        m_SelectedRow = Remembered;
        return TSFalse;
    }
    default:
        return TSFalse;
    }
}

LRESULT gCLogListCtrl::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Sizes that arrive while the layout is loading are passed on without adjusting anything.
    if (a_u32Message == s_u32LogListSized && GetLayoutState() != eELayoutState_Load)
    {
        TSI32 const iWidth = GetClientRect().GetWidth();
        // Only the width follows the client area; the tile keeps its height, and the second column
        // is not resized here.
        SetTileSize(bCPoint(iWidth, GetTileSize().GetY()));
        if (CFXListCtrl * pList = GetListCtrl())
            pList->SetColumnWidth(0, iWidth);
    }
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

/*
 * Shows the achievement admin's records as rows of name, description and credits, each with a
 * picture. The page-shown message creates the image lists and populates the rows; the page-hidden
 * message empties the list and releases the images again. Row, record and bitmap share one index,
 * which ties the cells written by AchievementSetCell to the bitmap names set in OnPopulate. A size
 * message fits the first column and the tiles to the client width.
 */
#include "game/hud/controls/ts_achievementlist2.h"

#include <cstdio>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/core/ts_locstring.h"
#include "game/music/ts_achievement.h"
#include "game/music/ts_achievementadmin.h"
#include "panelkit/ts_listctrl.h"
#include "winframe/ts_controls.h"

namespace
{
    // The game messages a page's windows receive when it is shown and hidden.
    constexpr TSI32 s_iAchievementListPageShown  = 0x8039;
    constexpr TSI32 s_iAchievementListPageHidden = 0x803A;
    // The module's count flag that keeps the scroll position.
    constexpr TSU32 s_u32AchievementListNoScroll = 2;
    // Columns: format, width and text, sub-item; rows: text, image, state.
    constexpr TSU32 s_u32AchievementColumnMask = 13;
    constexpr TSU32 s_u32AchievementItemMask   = 11;
    constexpr TSU32 s_u32AchievementStateMask  = 0xF40;
    constexpr TSU32 s_u32WindowSized           = 5;

    // Writes one cell of a row that already exists. The image index is the row index, so row 3
    // shows bitmap 3 of whichever image list is in use. The item points into the caller's string,
    // which therefore has to live until SetItem returns. State 0 under the state mask clears the
    // states the mask covers.
    void AchievementSetCell(eCGuiListCtrl2 & a_List, TSI32 a_iRow, TSI32 a_iColumn, bCUnicodeString & a_strText)
    {
        tagUI_LVITEMW Item{};
        Item.mask      = s_u32AchievementItemMask;
        Item.iItem     = a_iRow;
        Item.iSubItem  = a_iColumn;
        Item.state     = 0;
        Item.stateMask = s_u32AchievementStateMask;
        Item.pszText   = a_strText.GetText();
        Item.iImage    = a_iRow;
        a_List.SetItem(Item);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCAchievementList2, eCGuiListCtrl2)

gCAchievementList2::gCAchievementList2()  = default;
gCAchievementList2::~gCAchievementList2() = default;

void gCAchievementList2::InitElements()
{
    // The base runs first, and the control is asked for afterwards; without a control no columns
    // are inserted.
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * const pList = GetListCtrl();
    if (!pList)
        return;
    struct SColumn
    {
        char16_t const * m_pcText;
        TSI32            m_iFormat;
    };
    // The order fixes the sub-item numbers that OnPopulate writes to: 0 name, 1 description, 2
    // credits.
    static SColumn const s_arrColumns[] = {{u"Name", 0}, {u"Description", 0}, {u"Credits", 1}};
    for (TSI32 i = 0; i < 3; ++i)
    {
        bCUnicodeString strText(s_arrColumns[i].m_pcText);
        tagUI_LVCOLUMNW Column{};
        Column.mask     = s_u32AchievementColumnMask;
        Column.fmt      = s_arrColumns[i].m_iFormat;
        Column.cx       = 0;
        Column.pszText  = strText.GetText();
        Column.iSubItem = i;
        pList->InsertColumn(i, &Column);
    }
}

TSBool gCAchievementList2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == s_iAchievementListPageShown)
    {
        // The image lists have to exist before OnPopulate, which skips a list that is null and
        // would leave the rows without pictures.
        EnsureImageLists();
        OnPopulate();
        return TSFalse;
    }
    if (a_iID == s_iAchievementListPageHidden)
    {
        // The rows go before the image lists, so that no row is left naming an image of a released
        // list.
        if (CFXListCtrl * const pList = GetListCtrl())
            pList->SetItemCount(0, s_u32AchievementListNoScroll);
        ReleaseImageLists();
        return TSFalse;
    }
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

void gCAchievementList2::OnPopulate()
{
    gCAchievementAdmin * const pAdmin = gCAchievementAdmin::GetInstance();
    if (!pAdmin)
    {
        // Without an admin there are no records, so rows of an earlier call are dropped as well.
        eCGuiListCtrl2::SetItemCount(0, 0);
        return;
    }
    bTObjArray<gCAchievement> arrRecords;
    pAdmin->GetAchievements(arrRecords);
    TSI32 const   iCount = arrRecords.GetCount();
    CFXListCtrl * pList  = GetListCtrl();
    // SetItem changes rows but does not add them, so the count is set before any cell is written.
    // Populating again with fewer records also drops the surplus rows.
    if (pList)
        pList->SetItemCount(iCount, s_u32AchievementListNoScroll);
    eCGuiBitmapList2 * const arrLists[] = {GetNormalImageList(), GetSmallImageList()};
    // One bitmap for each row in both lists, matching the image index in the cells.
    for (eCGuiBitmapList2 * pImages : arrLists)
        if (pImages)
            pImages->AccessBitmaps().SetCount(iCount);

    // The same word follows the number in every row, so it is looked up once before the loop.
    bCUnicodeString const strScore = eCLocString(bCString("ACH_Score")).GetText();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        gCAchievement const & Record   = arrRecords[i];
        // A record not yet achieved and not marked to be shown appears under the admin's secret
        // name and description. Once achieved it shows its own texts, whatever the mark says.
        TSBool const          bShown   = Record.GetAchieved() || Record.GetShowUnachieved();
        bCUnicodeString       strName  = bShown ? Record.GetTitle().GetText() : pAdmin->GetSecretName().GetText();
        bCUnicodeString strDescription = bShown ? Record.GetDescription().GetText() : pAdmin->GetSecretDesc().GetText();
        char            acCredits[16];
        // The credits are written for secret rows too. A value of 20 gives "20 " followed by the
        // localized score text.
        std::snprintf(acCredits, sizeof(acCredits), "%u ", Record.GetCredits());
        bCUnicodeString strCredits = bCString(acCredits).GetUnicodeText() + strScore;
        AchievementSetCell(*this, i, 0, strName);
        AchievementSetCell(*this, i, 1, strDescription);
        AchievementSetCell(*this, i, 2, strCredits);

        bCString strImage;
        // Three cases: an achieved record has its own image, looked up by ID; an unachieved one
        // that may be shown has the common unachieved image; a secret one has the secret image.
        if (Record.GetAchieved())
            pAdmin->GetImage(Record.GetImageID(), strImage);
        else
            strImage = Record.GetShowUnachieved() ? pAdmin->GetImgUnachievedName() : pAdmin->GetImgSecretName();
        for (eCGuiBitmapList2 * pImages : arrLists)
            if (pImages && i < pImages->GetBitmaps().GetCount())
                pImages->AccessBitmaps()[i].SetName(strImage);
    }
}

TSBool gCAchievementList2::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // Size messages during the layout's load state change neither the column nor the tiles.
    if (a_u32Message == s_u32WindowSized && GetLayoutState() != eELayoutState_Load)
    {
        TSI32 const iWidth = GetClientRect().GetWidth();
        // The first column takes the whole client width. At 400 pixels, a tile of 120 x 48 becomes
        // 400 x 48: only its width follows the window.
        if (CFXListCtrl * const pList = GetListCtrl())
            pList->SetColumnWidth(0, iWidth);
        SetUGTileSize(bCPoint(iWidth, GetUGTileSize().GetY()));
    }
    // The size message is passed on as well, so the window's own handling of it still runs.
    return eCGuiWindow2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

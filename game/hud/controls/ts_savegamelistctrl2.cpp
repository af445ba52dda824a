#include "game/hud/controls/ts_savegamelistctrl2.h"

#include <cstddef>
#include <map>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gui/ts_sprite.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegame.h"
#include "panelkit/ts_listctrl.h"
#include "winframe/ts_controls.h"

namespace
{
    // The game messages that refill the list: the saves changed, the page
    // was shown.
    constexpr TSI32 s_iSavegameListChanged = 0x8029;
    constexpr TSI32 s_iSavegameListShown   = 0x8039;
    // The window's image-list kinds.
    constexpr TSI32 s_iSavegameListNormalImages = 0;
    constexpr TSI32 s_iSavegameListSmallImages  = 1;
    // Columns: format, width, text and sub-item; rows: text and image, or
    // text only.
    constexpr TSU32 s_u32SavegameColumnMask  = 0xF;
    constexpr TSU32 s_u32SavegameRowMask     = 3;
    constexpr TSU32 s_u32SavegameSubItemMask = 1;
    constexpr TSI32 s_iSavegameColumnWidth   = 300;

    // The list keeps its own copy of the text.
    void SavegameSetSubItem(CFXListCtrl & a_List, TSI32 a_iRow, TSI32 a_iColumn, TSWChar const * a_pText)
    {
        tagUI_LVITEMW Item{};
        Item.mask     = s_u32SavegameSubItemMask;
        Item.iItem    = a_iRow;
        Item.iSubItem = a_iColumn;
        Item.pszText  = const_cast<TSWChar *>(a_pText);
        a_List.SetItem(&Item);
    }
} // namespace

// --- gCThumbnailImageList ----------------------------------------------------------------------

gCThumbnailImageList::~gCThumbnailImageList()
{
    Resize(0);
}

TSU32 gCThumbnailImageList::QueryInterface(RKGUID const &, void ** a_ppOut)
{
    if (a_ppOut)
        *a_ppOut = nullptr;
    return 0;
}

bool gCThumbnailImageList::GetImageInfo(TSI32, tagUI_IMAGEINFO *)
{
    return false;
}

bool gCThumbnailImageList::GetImageRect(TSI32, tagRECT & a_Out)
{
    a_Out.left   = 0;
    a_Out.top    = 0;
    a_Out.right  = ms_iIconSize;
    a_Out.bottom = ms_iIconSize;
    return true;
}

TSI32 gCThumbnailImageList::GetOverlayImage(TSI32)
{
    return -1;
}

void gCThumbnailImageList::SetOverlayImage(TSI32, TSI32) {}

bCPoint gCThumbnailImageList::GetIconSize()
{
    return bCPoint(ms_iIconSize, ms_iIconSize);
}

bool gCThumbnailImageList::SetIconSize(bCPoint const &)
{
    return false;
}

bool gCThumbnailImageList::Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour,
                                TSU32, TSF32 a_fAngle)
{
    eCGfxImageData * const pImage = GetImage(a_iIndex);
    if (!a_pSprite || !pImage)
        return false;
    if (a_fAngle == 0.0f)
    {
        a_pSprite->SetTransform(nullptr);
        a_pSprite->DrawQuad(pImage, nullptr, a_Target, a_u32Colour, ms_u32DrawFlags);
        return true;
    }
    bCMatrix matRotation;
    matRotation.SetToRotationAxisZ(a_fAngle);
    a_pSprite->SetTransform(&matRotation);
    a_pSprite->DrawQuad(pImage, nullptr, a_Target, a_u32Colour, ms_u32DrawFlags);
    a_pSprite->SetTransform(nullptr);
    return true;
}

void gCThumbnailImageList::Resize(TSI32 a_iCount)
{
    if (a_iCount < 0)
        a_iCount = 0;
    for (TSI32 i = a_iCount; i < m_iCount; ++i)
    {
        if (m_arrImages[i])
            m_arrImages[i]->ReleaseReference();
        m_arrImages[i] = nullptr;
    }
    if (a_iCount > m_arrImages.GetCount())
    {
        TSI32 const iOld = m_arrImages.GetCount();
        m_arrImages.SetCount(a_iCount);
        for (TSI32 i = iOld; i < a_iCount; ++i)
            m_arrImages[i] = nullptr;
    }
    // Slots between the old count and the new one were emptied when the
    // count last went down, or are new.
    for (TSI32 i = m_iCount; i < a_iCount; ++i)
        m_arrImages[i] = nullptr;
    m_iCount = a_iCount;
}

void gCThumbnailImageList::SetImage(TSI32 a_iIndex, eCGfxImageData * a_pImage)
{
    if (a_iIndex < 0 || a_iIndex >= m_iCount)
        return;
    if (a_pImage)
        a_pImage->AddReference();
    if (m_arrImages[a_iIndex])
        m_arrImages[a_iIndex]->ReleaseReference();
    m_arrImages[a_iIndex] = a_pImage;
}

eCGfxImageData * gCThumbnailImageList::GetImage(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_iCount ? m_arrImages[a_iIndex] : nullptr;
}

// --- gCSavegameListCtrl2 -----------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT(gCSavegameListCtrl2, eCScriptListCtrl)

gCSavegameListCtrl2::gCSavegameListCtrl2() : m_pThumbnails(new gCThumbnailImageList) {}

gCSavegameListCtrl2::~gCSavegameListCtrl2()
{
    ReleaseImageLists();
    delete m_pThumbnails;
    m_pThumbnails = nullptr;
}

void gCSavegameListCtrl2::InitElements()
{
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * const pList = GetListCtrl();
    if (!pList)
        return;
    static char16_t const * const s_arrCaptions[] = {u"Name", u"Location", u"Playtime", u"Date", u"Time"};
    for (TSI32 i = 0; i < 5; ++i)
    {
        bCUnicodeString strText(s_arrCaptions[i]);
        tagUI_LVCOLUMNW Column{};
        Column.mask     = s_u32SavegameColumnMask;
        Column.fmt      = 0;
        Column.cx       = s_iSavegameColumnWidth;
        Column.pszText  = strText.GetText();
        Column.iSubItem = i;
        pList->InsertColumn(i, &Column);
    }
    pList->SetImageList(m_pThumbnails, s_iSavegameListSmallImages);
    pList->SetImageList(m_pThumbnails, s_iSavegameListNormalImages);
}

TSBool gCSavegameListCtrl2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == s_iSavegameListChanged || a_iID == s_iSavegameListShown)
    {
        OnPopulate();
        return TSFalse;
    }
    return eCScriptListCtrl::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

void gCSavegameListCtrl2::OnPopulate()
{
    CFXListCtrl * const pList = GetListCtrl();
    if (pList)
        pList->DeleteAllItems();
    gCHUDFileManager const & Files  = gCHUDFileManager::GetInstance();
    TSI32 const              iCount = Files.GetSaveGameCount();
    m_pThumbnails->Resize(iCount);
    // The localised texts the rows share are looked up once a fill: the
    // play time's form, and each chapter's text (saves lie in few chapters).
    bCUnicodeString const strPlayTimeForm = pList ? gCHUDFileManager::GetSaveGamePlayTimeForm() : bCUnicodeString();
    std::map<TSI32, bCUnicodeString> mapChapters;
    // The row's texts go to the list from buffers that live through the
    // fill (the list copies them): the name widened into one that grows to
    // the longest, the date and the time written from one local time.
    std::vector<TSWChar> arrName;
    TSWChar              arrDate[g_iDateTimeTextUnits];
    TSWChar              arrTime[g_iDateTimeTextUnits];
    for (TSI32 r = 0; r < iCount; ++r)
    {
        // The row's record without a look-up by name; an unknown file shows
        // no thumbnail.
        gCSaveGame const * const pSave = Files.FindSaveGameAt(r);
        m_pThumbnails->SetImage(r, pSave ? pSave->GetThumbnail() : nullptr);
        if (!pList)
            continue;
        // The display name, or the file name of a save without a record.
        bCString const   strFile = pSave ? bCString() : Files.GetSaveGameFileName(r);
        bCString const & strName = pSave ? pSave->GetName() : strFile;
        if (arrName.size() <= static_cast<std::size_t>(strName.GetLength()))
            arrName.resize(static_cast<std::size_t>(strName.GetLength()) + 1);
        strName.GetUnicodeText(arrName.data(), static_cast<TSI32>(arrName.size()));
        tagUI_LVITEMW Item{};
        Item.mask     = s_u32SavegameRowMask;
        Item.iItem    = r;
        Item.iSubItem = 0;
        Item.pszText  = arrName.data();
        Item.iImage   = r;
        pList->InsertItem(&Item);
        TSWChar const * pLocation = u"";
        if (pSave)
        {
            TSI32 const iChapter = gCHUDFileManager::GetSaveGameChapter(*pSave);
            auto        It       = mapChapters.find(iChapter);
            if (It == mapChapters.end())
                It = mapChapters.emplace(iChapter, gCHUDFileManager::GetChapterText(iChapter)).first;
            pLocation = It->second.GetText();
        }
        SavegameSetSubItem(*pList, r, 1, pLocation);
        SavegameSetSubItem(*pList, r, 2, gCHUDFileManager::GetSaveGamePlayTime(pSave, strPlayTimeForm).GetText());
        gCHUDFileManager::GetSaveGameDateAndTimeW(pSave, arrDate, arrTime);
        SavegameSetSubItem(*pList, r, 3, arrDate);
        SavegameSetSubItem(*pList, r, 4, arrTime);
    }
}

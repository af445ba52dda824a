/*
 * Draws one map item's picture with markers on it and answers the mouse over it with tooltips.
 * Game messages set the filter scripts and the selected quest or entity; the location script then
 * picks the map item, and the detail script decides whether the full set of markers and the
 * tooltips are on. Both the picked item and the window's position feed m_MapRect, the fitted
 * picture rectangle in screen coordinates that drawing, mouse tracking and tooltips share. It must
 * therefore be recomputed after a change of map item, a move or a resize, before the next paint or
 * mouse message relies on it.
 */
#include "game/hud/controls/ts_maplabel.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_configadmin.h"
#include "game/hud/controls/ts_guifilter.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/hud/ts_writtendropdata.h"
#include "game/infos/ts_npcinfo.h"
#include "game/inventory/ts_map_ps.h"
#include "game/quests/ts_quest.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The first four are compared with a_u32Message in MsgProcW and have the values of the Win32
    // move, size, paint and mouse move messages.
    constexpr TSU32 s_u32MapLabelMove         = 3;
    constexpr TSU32 s_u32MapLabelSize         = 5;
    constexpr TSU32 s_u32MapLabelPaint        = 15;
    constexpr TSU32 s_u32MapLabelMouseMove    = 0x200;
    constexpr TSU32 s_u32MapLabelOpaque       = 0xFFFFFFFF;
    constexpr TSU32 s_u32MapLabelDrawFlags    = 0x1B;
    // Both selection messages carry a pointer in the first parameter and use the second as a
    // switch: 0 takes the selection back, anything else makes it.
    constexpr TSI32 s_iMapLabelQuestSelected  = 0x8049;
    constexpr TSI32 s_iMapLabelEntitySelected = 0x804A;
    constexpr char  s_acMapLabelRetroOption[] = "global:/Game/RetroQuestMessageSystem";

    // The void pointer must be an eCDeferredGuiBitmap2. It is cast back to that type first, so
    // that the step to the eIGuiBitmap2 base can adjust the address; a direct cast from void would
    // skip that adjustment.
    eIGuiBitmap2 * MapLabelBitmap(void * a_pImage)
    {
        return a_pImage ? static_cast<eIGuiBitmap2 *>(static_cast<eCDeferredGuiBitmap2 *>(a_pImage)) : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMapLabel, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCMapLabel, m_Character, "Character", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMapLabel, m_LocationFilter, "LocationFilter", "Filter", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMapLabel, m_DetailFilter, "DetailFilter", "Filter", "", bEPropertyType_Default, 0);
}

gCMapLabel::gCMapLabel() : m_Character(bCString("PC_Hero")) {}

gCMapLabel::~gCMapLabel() = default;

// Replaces whatever the three properties held before this call: the character goes back to its
// default and both filters become empty proxies. The base runs last and supplies the result.
bEResult gCMapLabel::PostInitializeProperties()
{
    m_Character      = eCEntityStringProxy(bCString("PC_Hero"));
    m_LocationFilter = eCScriptProxyScript();
    m_DetailFilter   = eCScriptProxyScript();
    return eCGuiStatic2::PostInitializeProperties();
}

TSBool gCMapLabel::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    // The base fills the record first, so the bits changed below are applied on top of its styles.
    // Its own result is not used.
    eCGuiStatic2::PreCreateWindowW(a_Record);
    a_Record.style |= 0x0Du;
    a_Record.dwExStyle &= ~0x20u;
    return TSTrue;
}

// Looked up anew on each call, because the map item changes with the location filter. Callers must
// test for null: there may be no item, or an item without a map property set.
gCMap_PS * gCMapLabel::GetShownMap() const
{
    eCEntity * pItem = m_MapItem.GetEntity();
    return pItem ? static_cast<gCMap_PS *>(pItem->GetPropertySet(eEPropertySetType_Map)) : nullptr;
}

// On failure a_Rect keeps the caller's value, so callers either test the result or preset the
// rectangle.
TSBool gCMapLabel::GetImageRect(eIGuiBitmap2 * a_pImage, bCRect & a_Rect) const
{
    tagRECT Rect{0, 0, 0, 0};
    if (!a_pImage || !a_pImage->GetBitmapRect(Rect))
        return TSFalse;
    a_Rect = bCRect(Rect.left, Rect.top, Rect.right, Rect.bottom);
    return TSTrue;
}

// A null device or image draws nothing, which lets the paint code pass on the module's device
// untested.
void gCMapLabel::OnDrawMapImage(eCGuiDevice2 * a_pDevice, eIGuiBitmap2 * a_pImage, bCRect const & a_Rect,
                                TSF32 a_fRotation)
{
    if (a_pDevice && a_pImage)
        a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(a_pImage), a_Rect, s_u32MapLabelOpaque,
                             s_u32MapLabelDrawFlags, a_fRotation);
}

TSBool gCMapLabel::FitMapRect(bCRect const & a_Window, bCRect const & a_Image, bCRect & a_Map)
{
    a_Map = a_Window;
    // A side of no size has no ratio to keep: the map takes the window.
    if (a_Window.GetWidth() <= 0 || a_Window.GetHeight() <= 0 || a_Image.GetWidth() <= 0 || a_Image.GetHeight() <= 0)
        return TSFalse;
    TSF32 const fA = static_cast<TSF32>(a_Window.GetWidth());
    TSF32 const fB = static_cast<TSF32>(a_Window.GetHeight());
    TSF32 const fC = static_cast<TSF32>(a_Image.GetWidth());
    TSF32 const fD = static_cast<TSF32>(a_Image.GetHeight());
    // Compares the window's width to height ratio with the image's. At 1 or less the width is the
    // limit and the bands go above and below: a 600x800 window with a 400x400 image gives (800 -
    // 400 * 1.5) / 2 = 100, so the map is 600x600.
    if ((fA / fB) / (fC / fD) <= 1.0f)
    {
        TSI32 const iBand = static_cast<TSI32>((fB - fD * (fA / fC)) * 0.5f);
        a_Map.SetTop(a_Map.GetTop() + iBand);
        a_Map.SetBottom(a_Map.GetBottom() - iBand);
    }
    else
    {
        // The height is the limit here: an 800x600 window with a 400x400 image gives (800 - 400 *
        // 1.5) / 2 = 100 cut off on the left and on the right.
        TSI32 const iBand = static_cast<TSI32>((fA - fC * (fB / fD)) * 0.5f);
        a_Map.SetLeft(a_Map.GetLeft() + iBand);
        a_Map.SetRight(a_Map.GetRight() - iBand);
    }
    return TSTrue;
}

// Without a map or a readable image size the previous rectangle stays in place.
void gCMapLabel::UpdateMapRect()
{
    gCMap_PS * pMap = GetShownMap();
    bCRect     Image(0, 0, 0, 0);
    if (!pMap || !GetImageRect(pMap->GetImage().GetBitmap(), Image))
        return;
    m_MapRect     = Image;
    bCRect Window = GetClientRect();
    // The client rectangle is moved to screen coordinates, the same space the mouse point is
    // converted to. That is why a mere move of the window also calls for an update.
    if (CFXWnd * pWnd = GetWnd())
        pWnd->ClientToScreen(Window);
    FitMapRect(Window, Image, m_MapRect);
}

std::intptr_t gCMapLabel::CallFilter(eCScriptProxyScript const & a_Script)
{
    // The script gets the address of this local as an integer. It is valid only during the call,
    // so a script must not keep it. The selection strings have to be up to date before a filter
    // runs.
    gSMapFilterRequest Request{m_strSelectedEntity, m_strSelectedQuest};
    return a_Script.CallScript(m_Character.GetEntity(), nullptr, reinterpret_cast<std::intptr_t>(&Request));
}

// Without a valid script the current map item and rectangle stay as they are. An answer of 0
// empties the item, after which GetShownMap returns null and nothing of the map is drawn.
TSBool gCMapLabel::ApplyLocationFilter()
{
    if (!m_LocationFilter.IsScriptValid())
        return TSFalse;
    // The script answers the map item itself, 0 for none.
    m_MapItem = eCEntityProxy(reinterpret_cast<eCEntity *>(CallFilter(m_LocationFilter)));
    UpdateMapRect();
    return TSTrue;
}

// Without a valid script m_bDetails keeps its last value; otherwise any answer other than 0 turns
// the details on.
TSBool gCMapLabel::ApplyDetailFilter()
{
    if (!m_DetailFilter.IsScriptValid())
        return TSFalse;
    m_bDetails = CallFilter(m_DetailFilter) != 0 ? TSTrue : TSFalse;
    return TSTrue;
}

void gCMapLabel::DrawMarker(eCGuiDevice2 * a_pDevice, eIGuiBitmap2 * a_pFirst, eIGuiBitmap2 * a_pSecond,
                            bCRect const & a_Map, TSF32 a_fX, TSF32 a_fY, TSF32 a_fRotation)
{
    if (!a_pFirst && !a_pSecond)
        return;
    // Written as a negated test so that a NaN fraction is rejected too. A marker exactly on the
    // map's edge, at 0 or 1, is not drawn.
    if (!(a_fX > 0.0f && a_fX < 1.0f && a_fY > 0.0f && a_fY < 1.0f))
        return;
    // The fractions become a screen position: with a map starting at 100 and 600 wide, 0.25 gives
    // 100 + 150 = 250.
    TSI32 const iX = static_cast<TSI32>(a_Map.GetLeft() + a_Map.GetWidth() * a_fX);
    TSI32 const iY = static_cast<TSI32>(a_Map.GetTop() + a_Map.GetHeight() * a_fY);
    // Both images are centred on the same point at their own size, the second drawn after the
    // first. Halves are truncated, so an image 33 wide is drawn from 16 left to 16 right of the
    // point.
    for (eIGuiBitmap2 * pImage : {a_pFirst, a_pSecond})
    {
        bCRect Own(0, 0, 0, 0);
        if (!pImage)
            continue;
        GetImageRect(pImage, Own);
        TSI32 const iHalfWidth  = static_cast<TSI32>(Own.GetWidth() * 0.5f);
        TSI32 const iHalfHeight = static_cast<TSI32>(Own.GetHeight() * 0.5f);
        OnDrawMapImage(a_pDevice, pImage, bCRect(iX - iHalfWidth, iY - iHalfHeight, iX + iHalfWidth, iY + iHalfHeight),
                       a_fRotation);
    }
}

// A marker needs both an image and a position; if the map fails to give either, it is skipped.
void gCMapLabel::DrawMarkerOfIndex(eCGuiDevice2 * a_pDevice, gCMap_PS const & a_Map, TSI32 a_iIndex)
{
    void * pFirst  = nullptr;
    void * pSecond = nullptr;
    TSF32  fX = 0.0f, fY = 0.0f, fRotation = 0.0f;
    if (!a_Map.GetMarkerImage(a_iIndex, &pFirst, &pSecond) || !a_Map.CalcMarkerData(a_iIndex, fX, fY, fRotation))
        return;
    DrawMarker(a_pDevice, MapLabelBitmap(pFirst), MapLabelBitmap(pSecond), m_MapRect, fX, fY, fRotation);
}

void gCMapLabel::DrawMap(eCGuiDevice2 * a_pDevice)
{
    gCMap_PS * pMap = GetShownMap();
    if (!pMap || !pMap->GetImage().GetBitmap())
        return;
    // The picture goes first, since markers drawn before it would be covered.
    OnDrawMapImage(a_pDevice, pMap->GetImage().GetBitmap(), m_MapRect, 0.0f);
    if (m_bRetro)
        return;
    eCEntity * pCharacter = m_Character.GetEntity();
    if (!pCharacter)
        return;
    // The character's own marker does not depend on the detail filter. It is found by entity name,
    // ignoring case, so each marker whose entity bears that name is drawn.
    for (TSI32 i = 0; i < pMap->GetMarkerCount(); ++i)
    {
        eCEntity * pEntity = nullptr;
        if (pMap->GetMarkerEntity(i, &pEntity) && pEntity &&
            pEntity->GetName().CompareNoCase(pCharacter->GetName()) == 0)
            DrawMarkerOfIndex(a_pDevice, *pMap, i);
    }
}

void gCMapLabel::DrawMarkers(eCGuiDevice2 * a_pDevice)
{
    gCMap_PS * pMap = GetShownMap();
    if (!pMap || m_bRetro || !m_bDetails)
        return;
    for (TSI32 i = 0; i < pMap->GetMarkerCount(); ++i)
        DrawMarkerOfIndex(a_pDevice, *pMap, i);
}

IRKGuiDataObject2 * gCMapLabel::CreateToolTipData()
{
    gCMap_PS * pMap = GetShownMap();
    if (m_bRetro || !m_bDetails || !pMap)
        return nullptr;
    // A mouse position that was never over the map names no marker.
    if (m_fMouseX < 0.0f || m_fMouseY < 0.0f)
        return nullptr;
    // The fractions were computed against m_MapRect at the last mouse move, and the same rectangle
    // is passed along with them. An empty text means no tooltip.
    bCUnicodeString const strText = pMap->GetInfo(m_fMouseX, m_fMouseY, m_MapRect);
    if (strText.IsEmpty())
        return nullptr;
    gCWrittenDropData * pData = gCWrittenDropData::Spawn(strText);
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

// Move and size still go on to the base after the update, while paint and mouse move end here with
// 0.
LRESULT gCMapLabel::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    switch (a_u32Message)
    {
    case s_u32MapLabelMove:
    case s_u32MapLabelSize:
        UpdateMapRect();
        break;
    case s_u32MapLabelPaint:
    {
        // The background fills the whole window and is drawn before the map, which may leave bands
        // of it visible.
        eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
        bCRect         Window  = GetClientRect();
        if (CFXWnd * pWnd = GetWnd())
            pWnd->ClientToScreen(Window);
        if (eCDeferredGuiBitmap2 * pOwn = GetBackgroundHolder().GetBitmap())
            OnDrawMapImage(pDevice, pOwn, Window, 0.0f);
        if (GetShownMap())
        {
            DrawMap(pDevice);
            DrawMarkers(pDevice);
        }
        return 0;
    }
    case s_u32MapLabelMouseMove:
    {
        // The client position is packed into one value, x in the low 16 bits and y in the high 16:
        // 0x00C80064 is x 100, y 200.
        bCPoint Point(static_cast<TSI32>(static_cast<TSU32>(a_lParam) & 0xFFFFu),
                      static_cast<TSI32>((static_cast<TSU32>(a_lParam) >> 16) & 0xFFFFu));
        if (CFXWnd * pWnd = GetWnd())
            pWnd->ClientToScreen(Point);
        // An empty map has no fractions: the position stays off the map.
        TSI32 const iWidth  = m_MapRect.GetWidth();
        TSI32 const iHeight = m_MapRect.GetHeight();
        // The position is stored as a fraction of the map: with a left edge at 100 and a width of
        // 600, a point at 400 gives 0.5. Points left of or above the map give negative values,
        // which CreateToolTipData turns away.
        m_fMouseX =
            iWidth > 0 ? static_cast<TSF32>(Point.GetX() - m_MapRect.GetLeft()) / static_cast<TSF32>(iWidth) : -1.0f;
        m_fMouseY =
            iHeight > 0 ? static_cast<TSF32>(Point.GetY() - m_MapRect.GetTop()) / static_cast<TSF32>(iHeight) : -1.0f;
        return 0;
    }
    default:
        break;
    }
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

// Takes the selected markers off the given map but keeps the stored names, so InsertSelection can
// put them on another one. A null map is accepted, so GetShownMap can be passed directly.
void gCMapLabel::RemoveSelection(gCMap_PS * a_pMap)
{
    if (!a_pMap)
        return;
    if (!m_strSelectedQuest.IsEmpty())
        a_pMap->RemoveQuest(m_strSelectedQuest);
    if (!m_strSelectedEntity.IsEmpty())
        a_pMap->RemoveEntity(m_strSelectedEntity, bCString());
}

void gCMapLabel::InsertSelection(gCMap_PS * a_pMap)
{
    if (!a_pMap)
        return;
    if (!m_strSelectedQuest.IsEmpty())
        a_pMap->InsertQuest(m_strSelectedQuest);
    if (!m_strSelectedEntity.IsEmpty())
        a_pMap->InsertEntity(m_strSelectedEntity, bCString());
}

TSBool gCMapLabel::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEGUIFilterMessage_GetFilterScript:
    {
        // The second parameter chooses the filter and the first points to the string that receives
        // the script's name. A null string is still answered as handled; an unknown filter type
        // goes to the base.
        eCScriptProxyScript const * pFilter = a_iParamB == gEGUIFilterType_Location  ? &m_LocationFilter
                                              : a_iParamB == gEGUIFilterType_Details ? &m_DetailFilter
                                                                                     : nullptr;
        if (!pFilter)
            return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
        if (a_iParamA)
            *reinterpret_cast<bCString *>(a_iParamA) = pFilter->GetScriptName();
        return TSTrue;
    }
    case gEGUIFilterMessage_SetFilterScript:
    {
        if (a_iParamB != gEGUIFilterType_Location && a_iParamB != gEGUIFilterType_Details)
            return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
        if (!a_iParamA)
            return TSTrue;
        bCString const & strName = *reinterpret_cast<bCString const *>(a_iParamA);
        // A name equal to the current one changes nothing and runs no script.
        if (a_iParamB == gEGUIFilterType_Details && strName != m_DetailFilter.GetScriptName())
        {
            m_DetailFilter = eCScriptProxyScript(strName);
            ApplyDetailFilter();
        }
        else if (a_iParamB == gEGUIFilterType_Location && strName != m_LocationFilter.GetScriptName())
        {
            m_LocationFilter = eCScriptProxyScript(strName);
            // The order matters: the markers must leave the old map while GetShownMap still
            // returns it. The location filter then switches the item, and the markers go onto
            // whatever map is shown afterwards.
            RemoveSelection(GetShownMap());
            ApplyLocationFilter();
            ApplyDetailFilter();
            InsertSelection(GetShownMap());
        }
        return TSTrue;
    }
    case gEHudMessage_PageShown:
    {
        bool bRetro = false;
        // The option is read whenever the page is shown, so a change made while it is open takes
        // effect the next time. Both filters run again here to refresh the item and the details.
        eCConfigAdmin::GetInstance().GetValue<bool>(bCString(s_acMapLabelRetroOption), bRetro, false);
        m_bRetro = bRetro ? TSTrue : TSFalse;
        ApplyLocationFilter();
        ApplyDetailFilter();
        return TSFalse;
    }
    case gEHudMessage_PageHidden:
        return TSFalse;
    case s_iMapLabelQuestSelected:
    {
        auto const * pQuest = reinterpret_cast<gCQuest const *>(a_iParamA);
        if (!pQuest)
            return TSFalse;
        if (a_iParamB == 0)
        {
            // The marker is removed before the filters run, because they may replace the shown map
            // and the old one would keep it.
            if (gCMap_PS * pMap = GetShownMap())
                pMap->RemoveQuest(pQuest->GetName());
            m_strSelectedQuest.Clear();
            ApplyLocationFilter();
            ApplyDetailFilter();
        }
        else
        {
            // The name is stored first since the filter scripts receive it, and the marker is
            // inserted last so that it lands on the map they chose.
            m_strSelectedQuest = pQuest->GetName();
            ApplyLocationFilter();
            ApplyDetailFilter();
            if (gCMap_PS * pMap = GetShownMap())
                pMap->InsertQuest(m_strSelectedQuest);
        }
        return TSFalse;
    }
    case s_iMapLabelEntitySelected:
    {
        // The log list sends its note about a character, whose character
        // is named by its entity proxy.
        auto const * pInfo   = reinterpret_cast<gSNPCInfo const *>(a_iParamA);
        // A null note and a note whose entity cannot be found both end the message without
        // touching the selection.
        eCEntity *   pEntity = pInfo ? pInfo->m_Entity.GetEntity() : nullptr;
        if (!pEntity)
            return TSFalse;
        if (a_iParamB == 0)
        {
            // Same order as for quests: remove from the current map, clear the name, then let the
            // filters choose again.
            if (gCMap_PS * pMap = GetShownMap())
                pMap->RemoveEntity(pEntity->GetName(), bCString());
            m_strSelectedEntity.Clear();
            ApplyLocationFilter();
            ApplyDetailFilter();
        }
        else
        {
            // As with quests, the filters must see the new name, and the marker belongs on the map
            // they leave shown.
            m_strSelectedEntity = pEntity->GetName();
            ApplyLocationFilter();
            ApplyDetailFilter();
            if (gCMap_PS * pMap = GetShownMap())
                pMap->InsertEntity(m_strSelectedEntity, bCString());
        }
        return TSFalse;
    }
    default:
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    }
}

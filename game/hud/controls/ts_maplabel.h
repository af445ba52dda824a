#ifndef TS_MAPLABEL_H_INCLUDED
#define TS_MAPLABEL_H_INCLUDED

// gCMapLabel: the map view of the HUD. It shows the picture of one map item
// (the entity the location filter script returns) fitted into the window
// with its aspect ratio kept and centred, the marker of the "Character"
// entity on it and, when the detail filter allows, every marker of the map
// with a tooltip naming the one under the mouse. Selections of the log list
// add the selected quest's and entity's markers to the shown map; a change
// of the location filter moves them to the new map. The game option
// "/Game/RetroQuestMessageSystem" turns every marker and tooltip off.

#include <cstdint>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_rect.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

class eCGuiDevice2;
class eIGuiBitmap2;
class gCMap_PS;

class GAME_EXPORT gCMapLabel : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCMapLabel, eCGuiStatic2)

public:
    gCMapLabel();
    gCMapLabel(gCMapLabel const &)             = delete;
    gCMapLabel & operator=(gCMapLabel const &) = delete;
    ~gCMapLabel() override;

public:
    bEResult            PostInitializeProperties() override;
    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    IRKGuiDataObject2 * CreateToolTipData() override;
    LRESULT             MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // The image fitted into the window: the window rectangle with bands cut
    // off above and below (a relatively taller window) or left and right,
    // each half the spare size truncated. False, the window rectangle
    // unchanged, when a size is 0 or less.
    static TSBool FitMapRect(bCRect const & a_Window, bCRect const & a_Image, bCRect & a_Map);
    void          UpdateMapRect();
    // False without a valid script.
    TSBool ApplyLocationFilter();
    TSBool ApplyDetailFilter();
    void   DrawMap(eCGuiDevice2 * a_pDevice);
    void   DrawMarkers(eCGuiDevice2 * a_pDevice);
    // Nothing without an image or unless both fractions lie strictly
    // between 0 and 1.
    void DrawMarker(eCGuiDevice2 * a_pDevice, eIGuiBitmap2 * a_pFirst, eIGuiBitmap2 * a_pSecond, bCRect const & a_Map,
                    TSF32 a_fX, TSF32 a_fY, TSF32 a_fRotation);

    // The map component of the shown map item; null without one.
    gCMap_PS *       GetShownMap() const;
    eCEntity *       GetMapItem() const { return m_MapItem.GetEntity(); }
    bCRect const &   GetMapRect() const { return m_MapRect; }
    TSBool           GetDetails() const { return m_bDetails; }
    TSBool           GetRetro() const { return m_bRetro; }
    TSF32            GetMouseX() const { return m_fMouseX; }
    TSF32            GetMouseY() const { return m_fMouseY; }
    bCString const & GetSelectedQuest() const { return m_strSelectedQuest; }
    bCString const & GetSelectedEntity() const { return m_strSelectedEntity; }

    eCEntityStringProxy & AccessCharacter() { return m_Character; }
    eCScriptProxyScript & AccessLocationFilter() { return m_LocationFilter; }
    eCScriptProxyScript & AccessDetailFilter() { return m_DetailFilter; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // Where every image of the view is drawn, and the size an image
    // reports; tests watch the drawing here.
    virtual void   OnDrawMapImage(eCGuiDevice2 * a_pDevice, eIGuiBitmap2 * a_pImage, bCRect const & a_Rect,
                                  TSF32 a_fRotation);
    virtual TSBool GetImageRect(eIGuiBitmap2 * a_pImage, bCRect & a_Rect) const;

private:
    std::intptr_t CallFilter(eCScriptProxyScript const & a_Script);
    void          DrawMarkerOfIndex(eCGuiDevice2 * a_pDevice, gCMap_PS const & a_Map, TSI32 a_iIndex);
    void          RemoveSelection(gCMap_PS * a_pMap);
    void          InsertSelection(gCMap_PS * a_pMap);

    eCEntityStringProxy m_Character;
    eCScriptProxyScript m_LocationFilter;
    eCScriptProxyScript m_DetailFilter;
    TSBool              m_bDetails = TSFalse;
    TSBool              m_bRetro   = TSFalse;
    TSF32               m_fMouseX  = -1.0f;
    TSF32               m_fMouseY  = -1.0f;
    bCRect              m_MapRect{0, 0, 0, 0};
    eCEntityProxy       m_MapItem;
    bCString            m_strSelectedQuest;
    bCString            m_strSelectedEntity;
};

#endif

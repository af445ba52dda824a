#ifndef TS_LOGLISTCTRL_H_INCLUDED
#define TS_LOGLISTCTRL_H_INCLUDED

// gCLogListCtrl: the list of the log page. One row for every quest of the
// quest manager and every note about a character of the info system that
// the three filter scripts let through, grouped by kind (0 quest, 1
// teacher, 2 vendor, 3 important person, -1 a note whose character is gone
// or of no known kind), each with an icon and two texts. Selecting or
// deselecting a row calls an event script with the row's subject pair; the
// remembered selection (kind and both texts) outlives refills and the
// emptying when the page is hidden.

#include <cstdint>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

class gCQuest;
struct gSNPCInfo;
struct gSLogSubject;

// One row of the log list, also the remembered selection.
struct gSLogListRow
{
    TSI32           m_iKind = -1;
    bCString        m_strIcon;
    bCUnicodeString m_strFirst;
    bCUnicodeString m_strSecond;
    void const *    m_pObject = nullptr;

    // Kind and both texts equal.
    bool IsSameRow(gSLogListRow const & a_Other) const;
};

class GAME_EXPORT gCLogListCtrl : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(gCLogListCtrl, eCGuiListCtrl2)

public:
    gCLogListCtrl();
    gCLogListCtrl(gCLogListCtrl const &)             = delete;
    gCLogListCtrl & operator=(gCLogListCtrl const &) = delete;
    ~gCLogListCtrl() override;

public:
    bEResult PostInitializeProperties() override;
    // The base's elements, then the columns "Name" and "Description", each
    // half the client width.
    void InitElements() override;
    // The item-changed notification calls the select or deselect script.
    TSBool OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;
    // The filter script messages (types 1, 3, 5), the page shown (refill)
    // and hidden (empty, the selection remembered). Others give false.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void   OnPopulate() override;
    // On a size the tile and the first column take the client width.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // No filter script answers -1 for the pair.
    TSBool                    PassesFilters(gSLogSubject const & a_Subject) const;
    std::vector<gSLogListRow> CollectLogRows() const;
    static gSLogListRow       MakeQuestRow(gCQuest const * a_pQuest);
    static gSLogListRow       MakeNPCInfoRow(gSNPCInfo const * a_pInfo);

    gSLogListRow const &  GetSelectedRow() const { return m_SelectedRow; }
    eCScriptProxyScript & AccessTypeFilter() { return m_TypeFilter; }
    eCScriptProxyScript & AccessStatusFilter() { return m_StatusFilter; }
    eCScriptProxyScript & AccessLocationFilter() { return m_LocationFilter; }
    eCScriptProxyScript & AccessOnItemSelect() { return m_OnItemSelect; }
    eCScriptProxyScript & AccessOnItemDeselect() { return m_OnItemDeselect; }

private:
    // The filter slot a filter type addresses; null for other types.
    eCScriptProxyScript * FilterOfType(std::intptr_t a_iType);

    eCScriptProxyScript m_TypeFilter;
    eCScriptProxyScript m_StatusFilter;
    eCScriptProxyScript m_LocationFilter;
    eCScriptProxyScript m_OnItemSelect;
    eCScriptProxyScript m_OnItemDeselect;
    gSLogListRow        m_SelectedRow;
};

#endif

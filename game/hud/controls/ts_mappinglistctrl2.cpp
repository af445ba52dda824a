/*
 * Sets up the list's columns once the base has created its elements, and answers the page-shown
 * message with a populate step that adds no rows. The columns depend on the list control already
 * existing, so the base's InitElements runs first.
 */
#include "game/hud/controls/ts_mappinglistctrl2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "panelkit/ts_listctrl.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSI32 s_iMappingListPageShown    = 0x8039;
    constexpr TSU32 s_u32MappingListColumnMask = 0xF;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCMappingListCtrl2, eCGuiListCtrl2)

gCMappingListCtrl2::gCMappingListCtrl2()  = default;
gCMappingListCtrl2::~gCMappingListCtrl2() = default;

void gCMappingListCtrl2::InitElements()
{
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * const pList = GetListCtrl();
    // Without a list control there is nothing to insert into, and the window stays without
    // columns.
    if (!pList)
        return;
    TSI32 const iWidth = GetSize().GetX();
    // The first column takes the remainder of the division: a width of 100 gives 34, 33 and 33.
    TSI32 const iThird = iWidth / 3;
    struct SColumn
    {
        char const * m_pcCaption;
        TSI32        m_iWidth;
    };
    SColumn const arrColumns[] = {{"Action", iWidth - 2 * iThird}, {"Primary Key", iThird}, {"Alt Key", iThird}};
    for (TSI32 i = 0; i < 3; ++i)
    {
        bCString        strCaption(arrColumns[i].m_pcCaption);
        tagUI_LVCOLUMNA Column{};
        Column.mask     = s_u32MappingListColumnMask;
        Column.fmt      = 0;
        Column.cx       = arrColumns[i].m_iWidth;
        // The caption is a named local because this pointer must stay valid until InsertColumn
        // returns.
        Column.pszText  = const_cast<char *>(strCaption.GetText());
        Column.iSubItem = i;
        pList->InsertColumn(i, &Column);
    }
}

TSBool gCMappingListCtrl2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == s_iMappingListPageShown)
    {
        OnPopulate();
        return TSFalse;
    }
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

void gCMappingListCtrl2::OnPopulate() {}

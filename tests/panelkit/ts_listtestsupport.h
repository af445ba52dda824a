/*
 * Lets a test drive a list control purely by messages and read back what came out. A hook on the
 * message log copies each owner notification into m_arrNotices before m_fnOnNotify may answer or
 * alter it; other messages, and notifications while that callback is unset, reach m_fnOwner.
 * Drawing is read the same way, from the calls recorded by the test device. MakeList has to run
 * before the item, column and Send helpers, since they all go through m_pList.
 */
#ifndef TS_LISTTESTSUPPORT_H_INCLUDED
#define TS_LISTTESTSUPPORT_H_INCLUDED

// The fixture of the list control and header tests: an owner frame that
// records every WM_NOTIFY it receives (and may answer or act on them), a list
// control of id 7 inside it, helpers for items and columns, and a small image
// list with a settable icon size.

#include <string>
#include <vector>

#include "panelkit/ts_header.h"
#include "panelkit/ts_listctrl.h"
#include "ts_guitestsupport.h"

// Only the icon size carries meaning here: image info and rectangles are refused, so a test must
// not depend on real image content.
class CTestImageList : public CRKUnknown, public IRKGuiImageList2
{
public:
    CTestImageList(TSI32 a_iWidth, TSI32 a_iHeight) : m_Size(a_iWidth, a_iHeight) {}
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override
    {
        // A null out pointer is left to the base class. The cast matters because the class has two
        // bases and the caller gets the result through an untyped pointer.
        if (a_ppOut && a_ID == IID_IRKGuiImageList2)
            return g_RKAnswerInterface(static_cast<IRKGuiImageList2 *>(this), a_ppOut);
        return CRKUnknown::QueryInterface(a_ID, a_ppOut);
    }
    TSI32 GetImageCount() override { return 16; }
    bool  GetImageInfo(TSI32, tagUI_IMAGEINFO *) override { return false; }
    bool  GetImageRect(TSI32, tagRECT &) override { return false; }
    TSI32 GetOverlayImage(TSI32 a_iOverlay) override
    {
        // Overlays 1 to 15 map to images of their own, so 3 gives 103, while 0 and 16 give -1.
        return a_iOverlay > 0 && a_iOverlay < 16 ? 100 + a_iOverlay : -1;
    }
    void    SetOverlayImage(TSI32, TSI32) override {}
    bCPoint GetIconSize() override { return m_Size; }
    bool    SetIconSize(bCPoint const & a_Size) override
    {
        m_Size = a_Size;
        return true;
    }

private:
    bCPoint m_Size;
};

// One WM_NOTIFY the owner received from the list control or its header.
struct SNotice
{
    // The code and the sender decide which of the other fields is filled; the rest keep their
    // defaults.
    TSI32            m_iCode  = 0;
    tagUI_NMLISTVIEW m_List   = {};
    tagUI_NMHEADERW  m_Head   = {};
    TSI32            m_iWidth = -1; // cxy of a track record
    TSU16            m_u16Key = 0;  // of a key-down record
};

class CListTest : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_pOwner         = Make("owner", nullptr, 0, 0, 600, 400, WS_VISIBLE, 0, true, u"Frame");
        m_pLog->m_fnHook = [this](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM a_wParam,
                                  LPARAM a_lParam) -> std::optional<LRESULT>
        {
            // A notification without a record is not stored, because everything below reads
            // through the pointer.
            if (a_pWnd == m_pOwner && a_u32Msg == WM_NOTIFY && a_lParam)
            {
                auto *  pHeader = reinterpret_cast<tagUI_NMHDR *>(a_lParam);
                SNotice Notice;
                Notice.m_iCode = pHeader->code;
                if (m_pList && pHeader->hwndFrom == m_pList)
                {
                    // The key-down notice has a record type of its own, so just its key is taken
                    // and m_List stays zeroed.
                    if (pHeader->code == LVN_KEYDOWN)
                        Notice.m_u16Key = reinterpret_cast<tagUI_NMLVKEYDOWN *>(a_lParam)->wVKey;
                    else
                        Notice.m_List = *reinterpret_cast<tagUI_NMLISTVIEW *>(a_lParam);
                }
                else
                {
                    Notice.m_Head = *reinterpret_cast<tagUI_NMHEADERW *>(a_lParam);
                    // The copied record still holds the sender's pitem pointer. The width is taken
                    // out now so that no test has to follow that pointer after the message has
                    // returned.
                    if (Notice.m_Head.pitem)
                        Notice.m_iWidth = Notice.m_Head.pitem->cxy;
                }
                // Stored ahead of the callback, so a test sees the values as they were sent even
                // when its callback rewrites the record, as the hot tracking test does with iItem.
                m_arrNotices.push_back(Notice);
                // Once set, this callback has the last word on a notification: even an empty
                // answer is returned from here, and m_fnOwner does not see it.
                if (m_fnOnNotify)
                    return m_fnOnNotify(reinterpret_cast<tagUI_NMHDR *>(a_lParam));
            }
            if (m_fnOwner)
                return m_fnOwner(a_pWnd, a_u32Msg, a_wParam, a_lParam);
            return std::nullopt;
        };
    }

    void TearDown() override
    {
        // The callbacks may hold references to locals of the test body, which are gone by now.
        // They are dropped first so that a message sent during the base's teardown cannot call
        // into them.
        m_fnOnNotify = nullptr;
        m_fnOwner    = nullptr;
        CGuiTest::TearDown();
    }

    // A list control at (10, 10) of the owner, without a procedure of its
    // own; the header is 20 high, so the client area starts 20 lower.
    IRKGuiWnd2 * MakeList(TSU32 a_u32Style = LVS_REPORT, TSI32 a_iWidth = 200, TSI32 a_iHeight = 150)
    {
        m_pList = m_pModule->CreateWindowExW(nullptr, 0, u"ListCtrl", u"list", WS_CHILD | WS_VISIBLE | a_u32Style, 10,
                                             10, a_iWidth, a_iHeight, m_pOwner, 7, nullptr, 0);
        return m_pList;
    }
    // The cast is unchecked; it holds because MakeList creates the window from the ListCtrl class.
    CRKListCtrl * List() const { return static_cast<CRKListCtrl *>(m_pList); }
    CRKHeader *   Header() const { return List()->GetHeader(); }
    LRESULT       Send(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0)
    {
        return m_pList->SendMessageW(a_u32Message, a_wParam, a_lParam);
    }
    // Passes a record by address, so the control can also write results into it. A bare nullptr
    // cannot deduce T, which is why the null cases in the tests cast it to a record pointer.
    template <class T> LRESULT Send(TSU32 a_u32Message, WPARAM a_wParam, T * a_pRecord)
    {
        return Send(a_u32Message, a_wParam, reinterpret_cast<LPARAM>(a_pRecord));
    }

    TSI32 Insert(std::u16string const & a_strText, TSI32 a_iIndex = -1, LPARAM a_lParam = 0)
    {
        tagUI_LVITEMW Item = {};
        Item.mask          = LVIF_TEXT | LVIF_PARAM;
        Item.iItem         = a_iIndex;
        Item.pszText       = const_cast<TSWChar *>(a_strText.c_str());
        Item.lParam        = a_lParam;
        return static_cast<TSI32>(Send(LVM_INSERTITEMW, 0, &Item));
    }
    // Items "0", "1", ... with their index as lParam.
    void Fill(TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            std::string    strText = std::to_string(i);
            // Decimal digits are plain ASCII, so widening them one by one gives correct UTF-16.
            std::u16string strWide(strText.begin(), strText.end());
            Insert(strWide, -1, i);
        }
    }
    TSI32 AddColumn(std::u16string const & a_strText, TSI32 a_iWidth, TSI32 a_iFormat = LVCFMT_LEFT)
    {
        tagUI_LVCOLUMNW Column = {};
        Column.mask            = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        Column.pszText         = const_cast<TSWChar *>(a_strText.c_str());
        Column.cx              = a_iWidth;
        Column.fmt             = a_iFormat;
        // The new column goes behind the existing ones; with no header yet the index is 0.
        TSI32 iCount           = Header() ? Header()->GetItemCount() : 0;
        return static_cast<TSI32>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(iCount), &Column));
    }
    bool SetText(TSI32 a_iItem, TSI32 a_iSubItem, std::u16string const & a_strText)
    {
        tagUI_LVITEMW Item = {};
        Item.iSubItem      = a_iSubItem;
        Item.pszText       = const_cast<TSWChar *>(a_strText.c_str());
        return Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(a_iItem), &Item) == 1;
    }
    std::u16string Text(TSI32 a_iItem, TSI32 a_iSubItem = 0)
    {
        TSWChar       acBuffer[64] = {};
        tagUI_LVITEMW Item         = {};
        Item.iSubItem              = a_iSubItem;
        Item.pszText               = acBuffer;
        Item.cchTextMax            = 64;
        // The marker text keeps a failed read distinct from an item whose text is empty.
        if (Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(a_iItem), &Item) != 1)
            return u"<fail>";
        return acBuffer;
    }
    // The texts of all items, sub-item 0.
    std::vector<std::u16string> Texts()
    {
        std::vector<std::u16string> arrOut;
        for (TSI32 i = 0, n = static_cast<TSI32>(Send(LVM_GETITEMCOUNT)); i < n; ++i)
            arrOut.push_back(Text(i));
        return arrOut;
    }
    // Returns copies, so a result stays usable after m_arrNotices is cleared.
    std::vector<SNotice> Notices(TSI32 a_iCode) const
    {
        std::vector<SNotice> arrOut;
        for (SNotice const & Notice : m_arrNotices)
            if (Notice.m_iCode == a_iCode)
                arrOut.push_back(Notice);
        return arrOut;
    }
    std::vector<TSI32> Codes() const
    {
        std::vector<TSI32> arrOut;
        for (SNotice const & Notice : m_arrNotices)
            arrOut.push_back(Notice.m_iCode);
        return arrOut;
    }
    // Paints the whole tree once and keeps only what was drawn.
    void Paint()
    {
        // Without this, calls recorded by earlier paints would be counted as part of this one.
        m_pDevice->Clear();
        m_pModule->Draw(nullptr);
    }
    // The texts drawn, in order.
    std::vector<std::u16string> DrawnTexts() const
    {
        std::vector<std::u16string> arrOut;
        for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
            arrOut.push_back(Call.m_strText);
        return arrOut;
    }
    // The list's client origin on the screen.
    tagPOINT ClientOrigin() const
    {
        tagPOINT Point = {0, 0};
        m_pList->ClientToScreen(Point);
        return Point;
    }
    // A mouse message of the host at a client point of the list.
    bool ClientMouse(TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY, WPARAM a_wParam = 0)
    {
        // The origin is asked for on each call because it moves when the header is shown or
        // hidden.
        tagPOINT Origin = ClientOrigin();
        return Mouse(a_u32Message, Origin.x + a_iX, Origin.y + a_iY, a_wParam);
    }

    IRKGuiWnd2 *                                                               m_pOwner = nullptr;
    IRKGuiWnd2 *                                                               m_pList  = nullptr;
    std::vector<SNotice>                                                       m_arrNotices;
    std::function<std::optional<LRESULT>(tagUI_NMHDR *)>                       m_fnOnNotify;
    std::function<std::optional<LRESULT>(IRKGuiWnd2 *, TSU32, WPARAM, LPARAM)> m_fnOwner;
};

#endif

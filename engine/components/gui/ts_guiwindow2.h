#ifndef TS_GUIWINDOW2_H_INCLUDED
#define TS_GUIWINDOW2_H_INCLUDED

// eCGuiWindow2: the base of the engine's windows, over a window of the GUI
// module. The engine object is reflective and reference counted: its creator
// holds one reference and releases it to end the window; a window that ends
// first (its parent went) leaves the object alive without a window, and every
// operation then does nothing.
//
// The engine object stands beside the module window's framework wrapper, not
// in place of it: the wrapper routes each message to the object's
// OnWndMsg. A window hands WM_NOTIFY and WM_DRAWITEM from an engine child on
// to that child (OnWndNotify, OnWndMsg), so a control handles its own
// notifications and paints itself.
//
// Layout: each child has a "Dock" property. PerformLayout walks the children
// front to back (a new window comes to the front, so the last one created is
// placed first) and gives each docked one its side of the space still free
// (left and right take their width, top and bottom their height, fill the
// rest); undocked children keep their rectangles.
//
// The frame, panel, static and list control below are the kinds the
// developer tools use. Fonts are asked of the GUI device by name; without a
// device a window keeps the name and draws with the default font.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class CFXWnd;
class IRKGuiWnd2;
class IRKGuiFont2;
struct tagUI_NMHDR;
struct tagUI_LVITEMW;
struct tagUI_LVCOLUMNW;

enum eEDock : TSI32
{
    eEDock_None   = 0,
    eEDock_Left   = 1,
    eEDock_Top    = 2,
    eEDock_Right  = 3,
    eEDock_Bottom = 4,
    eEDock_Fill   = 5
};
TS_DECLARE_PROPERTY_ENUM(eEDock)

enum eEListView : TSI32
{
    eEListView_Icon      = 0,
    eEListView_Details   = 1,
    eEListView_SmallIcon = 2,
    eEListView_List      = 3,
    eEListView_Tile      = 4,
    eEListView_UserGrid  = 5
};

class ENGINE_EXPORT eCGuiWindow2 : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiWindow2, bCObjectRefBase)

public:
    eCGuiWindow2();
    ~eCGuiWindow2() override;

public:
    using bCObjectRefBase::Create;
    // Makes the module window as a child of the parent handle (null: a
    // top-level window) at the position, with the name as its text. False
    // when the object has a window already or the module refuses.
    TSBool Create(IRKGuiWnd2 * a_pParent, bCPoint const & a_Position, bCString const & a_strName);
    TSBool Create(eCGuiWindow2 * a_pParent, bCPoint const & a_Position, bCString const & a_strName);
    // Ends the module window (the object stays).
    void Destroy() override;

    // The engine object of a module window; null for windows of others.
    static eCGuiWindow2 * FromHandle(IRKGuiWnd2 * a_pWnd);

    IRKGuiWnd2 * GetHandle() const;
    CFXWnd *     GetWnd() const { return m_pWnd; }
    TSBool       IsWindow() const { return GetHandle() != nullptr; }

    bCPoint GetSize() const;
    void    SetSize(bCPoint const & a_Size);
    bCPoint GetPosition() const;
    void    SetVisible(TSBool a_bVisible);
    TSBool  IsVisible() const;
    // The client rectangle, from (0, 0).
    bCRect GetClientRect() const;

    eEDock GetDock() const { return m_enuDock; }
    void   SetDock(eEDock a_enuDock) { m_enuDock = a_enuDock; }
    // Places the docked engine children (see above).
    void PerformLayout();

    // The font by its name; the name is kept even when no device has it.
    void             SetFont(bCString const & a_strFont);
    bCString const & GetFontName() const { return m_strFont; }
    IRKGuiFont2 *    GetFont() const { return m_pFont; }

    LRESULT SendMessageW(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0) const;

public:
    // Every message of the window; true when handled (the answer in
    // a_pResult). The base hands WM_NOTIFY and WM_DRAWITEM of engine
    // children on to them.
    virtual TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    // A notification this window sent to its parent comes back here; true
    // when handled.
    virtual TSBool OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult);

protected:
    // The module's window class and the creation style of this kind.
    virtual TSWChar const * GetWndClassName() const;
    virtual TSU32           GetCreationStyle() const;

private:
    class CHost;
    CFXWnd *                    m_pWnd;
    bTPropertyContainer<eEDock> m_enuDock;
    bCString                    m_strFont;
    IRKGuiFont2 *               m_pFont = nullptr;
};

// A top-level window of the GUI module's frame class.
class ENGINE_EXPORT eCGuiFrame2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiFrame2, eCGuiWindow2)

protected:
    TSU32 GetCreationStyle() const override;
};

// A plain child window that holds others.
class ENGINE_EXPORT eCGuiPanel2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiPanel2, eCGuiWindow2)
};

// A static text control.
class ENGINE_EXPORT eCGuiStatic2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiStatic2, eCGuiWindow2)

protected:
    TSWChar const * GetWndClassName() const override;
};

// A list control over the GUI module's list view.
class ENGINE_EXPORT eCGuiListCtrl2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiListCtrl2, eCGuiWindow2)

public:
    typedef TSI32 (*eFCompare)(LPARAM a_lFirst, LPARAM a_lSecond, LPARAM a_lSort);

    TSBool SetView(eEListView a_enuView);
    // The number of rows (the flags of the module's list view).
    TSBool SetItemCount(TSI32 a_iCount, TSI32 a_iFlags);
    TSI32  GetItemCount() const;
    TSBool SetItem(tagUI_LVITEMW & a_Item);
    TSI32  InsertItem(tagUI_LVITEMW & a_Item);
    TSBool DeleteAllItems();
    TSI32  InsertColumn(TSI32 a_iColumn, tagUI_LVCOLUMNW const & a_Column);
    TSBool DeleteColumn(TSI32 a_iColumn);
    TSI32  GetColumnCount() const;
    // Sorts with a comparison of row indices.
    TSBool SortItemsEx(eFCompare a_pfnCompare, LPARAM a_lSort);
    // The text of a cell (at most the buffer's length) and the data of a
    // row; empty and 0 for a row outside the list.
    TSI32  GetItemText(TSI32 a_iItem, TSI32 a_iSubItem, TSWChar * a_pBuffer, TSI32 a_iLength) const;
    LPARAM GetItemData(TSI32 a_iItem) const;

protected:
    TSWChar const * GetWndClassName() const override;
};

#endif

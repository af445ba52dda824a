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
// Layout: PerformLayout sizes the window around its visible children when
// AutoSize is set, then anchors every child to the client edges (each child
// records its distances to them whenever it is moved or sized, in pixels or
// as fractions of the client size), then docks the visible children: those
// docked to a side first, in child order (front to back), each taking its
// side of the space still free, then the fillers, which all take what is
// left. The layout state tells moves made by layout from other moves; a
// window being read from a document ignores PerformLayout.
//
// The frame, panel, static and list control below are the kinds the
// developer tools use. Fonts are asked of the GUI device by name; without a
// device a window keeps the name and draws with the default font.

#include <cstdint>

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

enum eEAnchorMode : TSI32
{
    eEAnchorMode_Default  = 0, // pixel distances
    eEAnchorMode_Relative = 1  // fractions of the parent's client size
};
TS_DECLARE_PROPERTY_ENUM(eEAnchorMode)

enum eELayoutState : TSI32
{
    eELayoutState_Idle     = 0,
    eELayoutState_AutoSize = 1,
    eELayoutState_Anchor   = 2,
    eELayoutState_Dock     = 3,
    eELayoutState_Load     = 4
};

enum eEListView : TSI32
{
    eEListView_Icon      = 0,
    eEListView_Details   = 1,
    eEListView_SmallIcon = 2,
    eEListView_List      = 3,
    eEListView_Tile      = 4,
    eEListView_UserGrid  = 5
};

class eCGuiWindow2;

// A window's membership in a dispatch group of game messages.
struct eSGuiDispatchEntry
{
    eCGuiWindow2 * m_pWindow;
    TSU32          m_u32DispatchID;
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
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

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

    // Game messages: the children are asked first, depth first in child
    // order, and the first that handles the message ends the asking; else
    // the window's own OnGameMessage. A handled message then goes to every
    // other window of this window's dispatch group, in the order they
    // joined it. The window, its children and the group's windows are held
    // for the call, so a handler may release any of them; a group member
    // that leaves the group meanwhile is not called.
    TSBool         SendGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB);
    virtual TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB);
    // 0: no group. A new non-zero identifier joins the group at its end,
    // another one changes the identifier in place.
    TSU32 GetDispatchID() const;
    void  SetDispatchID(TSU32 const & a_u32DispatchID);
    // The process-wide list of dispatch entries, in the order they joined.
    static TSI32                      GetDispatchEntryCount();
    static eSGuiDispatchEntry const * GetDispatchEntry(TSI32 a_iIndex);
    // Takes every window out of its group (a test's clean start).
    static void ClearDispatchList();

    // The window's name (also the name its document is saved under), the
    // Name of the tooltip control that serves it, whether it takes the
    // keyboard focus when the mouse moves over it, and whether key-down and
    // key-up messages are swallowed (answered 0 before any handler).
    bCString const & GetName() const { return m_strName; }
    void             SetName(bCString const & a_strName);
    bCString const & GetToolTip() const { return m_strToolTip; }
    void             SetToolTip(bCString const & a_strToolTip);
    TSBool           GetAutoFocus() const { return m_bAutoFocus; }
    void             SetAutoFocus(TSBool a_bAutoFocus);
    TSBool           GetKeyboardDisabled() const { return m_bKeyboardDisabled; }
    void             SetKeyboardDisabled(TSBool a_bDisabled);

    // The layout setters notify the change (enter and exit) even when the
    // value stays; a Dock change made from code lays the parent out.
    eEDock GetDock() const { return m_enuDock; }
    void   SetDock(eEDock a_enuDock);

    // Layout (see above).
    void          PerformLayout();
    eELayoutState GetLayoutState() const { return m_enuLayoutState; }
    // Document readers hold the load state while they read.
    void         SetLayoutState(eELayoutState a_enuState) { m_enuLayoutState = a_enuState; }
    eEAnchorMode GetAnchorMode() const { return m_enuAnchorMode; }
    // Re-records the anchor values in the new mode.
    void   SetAnchorMode(eEAnchorMode a_enuMode);
    TSBool GetAutoSize() const { return m_bAutoSize; }
    void   SetAutoSize(TSBool a_bAutoSize);
    TSBool GetAnchorLeft() const { return m_bAnchorLeft; }
    void   SetAnchorLeft(TSBool a_bAnchor);
    TSBool GetAnchorRight() const { return m_bAnchorRight; }
    void   SetAnchorRight(TSBool a_bAnchor);
    TSBool GetAnchorTop() const { return m_bAnchorTop; }
    void   SetAnchorTop(TSBool a_bAnchor);
    TSBool GetAnchorBottom() const { return m_bAnchorBottom; }
    void   SetAnchorBottom(TSBool a_bAnchor);
    // The recorded distances to the parent's client edges.
    TSF32 GetAnchorValueLeft() const { return m_fAnchorLeft; }
    TSF32 GetAnchorValueRight() const { return m_fAnchorRight; }
    TSF32 GetAnchorValueTop() const { return m_fAnchorTop; }
    TSF32 GetAnchorValueBottom() const { return m_fAnchorBottom; }

    // Records this window's distances to its parent's client edges; all 0.0
    // without a window, a parent or a known mode. A parent client of no
    // width (height) records 0.0 for that axis in the relative mode.
    void UpdateAnchors();
    // The steps of a window as a parent.
    void AnchorChildren();
    void DockChildren();
    void SizeToChildren();
    void AutoSize();
    // The steps of a window as a child, with its parent's client rectangle.
    void AnchorDefault(eCGuiWindow2 * a_pParent, bCRect const & a_ParentClient);
    void AnchorRelative(eCGuiWindow2 * a_pParent, bCRect const & a_ParentClient);
    void Dock(bCRect & a_Remaining);
    void UpdateAutoSize(bCRect & a_Extent);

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
    // The rectangle in the parent's client coordinates.
    bCRect                            GetRectInParent() const;
    TSBool                            IsShown() const;
    void                              MoveForLayout(eELayoutState a_enuState, bCRect const & a_Rect, TSU32 a_u32Flags);
    void                              SetNotified(char const * a_pcName, TSBool & a_bMember, TSBool a_bValue);
    bTPropertyContainer<eEAnchorMode> GetAnchorModeProperty() const { return m_enuAnchorMode; }
    void SetAnchorModeProperty(bTPropertyContainer<eEAnchorMode> const & a_enuMode) { SetAnchorMode(a_enuMode); }

private:
    class CHost;
    eSGuiDispatchEntry *              m_pDispatchEntry = nullptr;
    CFXWnd *                          m_pWnd;
    bTPropertyContainer<eEAnchorMode> m_enuAnchorMode;
    TSF32                             m_fAnchorLeft    = 0.0f;
    TSF32                             m_fAnchorRight   = 0.0f;
    TSF32                             m_fAnchorTop     = 0.0f;
    TSF32                             m_fAnchorBottom  = 0.0f;
    eELayoutState                     m_enuLayoutState = eELayoutState_Idle;
    bCString                          m_strName;
    bCString                          m_strToolTip;
    TSBool                            m_bAutoFocus        = TSFalse;
    TSBool                            m_bKeyboardDisabled = TSFalse;
    bTPropertyContainer<eEDock>       m_enuDock;
    TSBool                            m_bAutoSize     = TSFalse;
    TSBool                            m_bAnchorLeft   = TSTrue;
    TSBool                            m_bAnchorRight  = TSFalse;
    TSBool                            m_bAnchorTop    = TSTrue;
    TSBool                            m_bAnchorBottom = TSFalse;
    bCString                          m_strFont;
    IRKGuiFont2 *                     m_pFont = nullptr;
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

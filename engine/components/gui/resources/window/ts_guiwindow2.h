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
// The controls (frame, static and panel, buttons, list control) stand in
// files of their own beside this one. Fonts are asked of the GUI device by name; without a
// device a window keeps the name and draws with the default font.

#include <cstdint>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/font/ts_guifont2.h"
#include "engine/components/gui/resources/ts_guiresource2.h"
#include "engine/components/gui/resources/ts_tiplocstring.h"
#include "engine_export.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/wintypes/ts_wintypes.h"

class CFXWnd;
class CRKWnd;
class IRKGuiFont2;
class IRKGuiBitmap2;
class bCIStream;
class bCOStream;
class bCXMLParserNode;
class IRKGuiDataObject2;
class eCScriptEventArgs;
class eCGuiDropSource2;
class eCGuiDropTarget2;
class eCGuiToolTipCtrl2;
class eCScriptProxyScript;
struct tagPOINT;
struct tagUI_NMHDR;
struct tagUI_CREATESTRUCTW;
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

// The framework wrapper a kind of window stands on. Every wrapper is a
// thin sender of its control's messages; a kind picks the wrapper whose
// operations it forwards to (GetWndAs). Windows of the base stand on a
// list wrapper.
enum eEGuiWindowHost : TSI32
{
    eEGuiWindowHost_Default     = 0,
    eEGuiWindowHost_Button      = 1,
    eEGuiWindowHost_Static      = 2,
    eEGuiWindowHost_Edit        = 3,
    eEGuiWindowHost_ListCtrl    = 4,
    eEGuiWindowHost_ProgressBar = 5,
    eEGuiWindowHost_TrackBar    = 6,
    eEGuiWindowHost_ScrollBar   = 7,
    eEGuiWindowHost_ToolTip     = 8
};

class eCGuiWindow2;

// A window's membership in a dispatch group of game messages.
struct eSGuiDispatchEntry
{
    eCGuiWindow2 * m_pWindow;
    TSU32          m_u32DispatchID;
};

class ENGINE_EXPORT eCGuiWindow2 : public eCGuiResource2, public IRKGuiMsgProc2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiWindow2, eCGuiResource2)

public:
    eCGuiWindow2();
    // A copy takes the stored values (file title, name, tooltip, layout
    // rules and anchors) and shares the font and cursor with references of
    // its own; it has no live window, no dispatch group and is idle.
    eCGuiWindow2(eCGuiWindow2 const & a_Source);
    eCGuiWindow2 & operator=(eCGuiWindow2 const & a_Source);
    ~eCGuiWindow2() override;

public:
    // The count of a GUI document, counted here and final: the game message
    // walk holds every child it asks, and the steps inline spare it three
    // calls each way. The last Release is the document's (OnFinalRelease,
    // then the destructor).
    TSU32 AddRef() final { return CountReferenceUp(); }
    TSU32 Release() final
    {
        if (TSU32 const u32Left = CountReferenceDown())
            return u32Left;
        return eCGuiResource2::Release();
    }
    TSU32 AddReference() final { return AddRef(); }
    TSU32 ReleaseReference() final { return Release(); }

protected:
    // A kind of window that stands on another framework wrapper.
    explicit eCGuiWindow2(eEGuiWindowHost a_enuHost);
    eCGuiWindow2(eCGuiWindow2 const & a_Source, eEGuiWindowHost a_enuHost);

public:
    // Window documents: ".xwnd" files in "#K4:/data/raw/panelkit/windows/".
    static bCString GetClassRawExt();
    static bCString GetClassRawPath();
    bCString        GetRawExt() const override;
    bCString        GetRawPath() const override;

    // A raw or compiled window document; null for a document of another
    // class (released) or none.
    static eCGuiWindow2 * LoadRaw(bCString const & a_strPath);
    static eCGuiWindow2 * LoadBinary(bCIStream & a_Stream);
    // The raw document "<name>.xwnd" as a hidden window whose Name and file
    // title are the name; null for an empty name or no window document.
    // The caller holds the one reference.
    static eCGuiWindow2 * LoadWindowA(char const * a_pcName);
    static eCGuiWindow2 * LoadWindowW(TSWChar const * a_pName);
    TSBool                SaveWindow();
    // Saves under Name into the raw folder, stored as the class given (none
    // or empty: this window's class); false without a Name.
    TSBool SaveWindowAsClass(char const * a_pcClassName);

    // The XML form: tag "Window", the properties as attributes, one child
    // element "Window" per engine child. Reading makes the live window
    // under the parent, then the children by their "ClassName" (unknown
    // classes and children that fail are left out).
    TSBool         Serialize(bCXMLParserNode * a_pNode) override;
    TSBool         Deserialize(bCXMLParserNode * a_pNode) override;
    virtual TSBool Deserialize(bCXMLParserNode * a_pNode, eCGuiWindow2 * a_pParent);
    // The binary form: the properties, then the children (count, then per
    // child its class name and record). A child of an unknown class, or any
    // that fails, ends the read with false; the children read so far stay.
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;

    // Documents nest at most this deep and hold at most this many children
    // per window; deeper or larger ones are refused as damaged.
    static constexpr TSI32 ms_iMaxDocumentDepth    = 64;
    static constexpr TSI32 ms_iMaxDocumentChildren = 65536;

    // Whether the window is stored in its parent's document; false for the
    // parts a window makes for itself when it is created.
    virtual TSBool IsDocumentChild() const;

    // Ends the live window after releasing the engine children.
    void DeleteWindow();
    // Every engine child gives up the reference its parent holds on it.
    void ReleaseChildren();

    // Makes the live window of the class this object is, named, at the
    // position, under the parent (none: top level); false here, as the
    // base has no window class of its own to make. Kinds override it.
    virtual TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent);
    virtual bCUnicodeString GetWindowClass() const;
    virtual TSBool          IsChildInsertAllowed() const;
    // Font "fnt_small" and the four default text colours.
    virtual void InitElements();
    // The font of the window: the base sends it with the font-set message.
    virtual void SetFont(IRKGuiFont2 * a_pFont);

    using eCGuiResource2::Create;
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
    // The framework wrapper seen as the wrapper of the kind's control; null
    // when the window stands on another wrapper.
    template <class TWrapper> TWrapper * GetWndAs() const { return dynamic_cast<TWrapper *>(m_pWnd); }
    TSBool                               IsWindow() const { return GetHandle() != nullptr; }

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
    // The Access forms hand out the property itself: a change made
    // through them sends no notification.
    bCString const & GetName() const { return m_strName; }
    bCString &       AccessName() { return m_strName; }
    void             SetName(bCString const & a_strName);
    bCString const & GetToolTip() const { return m_strToolTip; }
    bCString &       AccessToolTip() { return m_strToolTip; }
    void             SetToolTip(bCString const & a_strToolTip);
    TSBool           GetAutoFocus() const { return m_bAutoFocus; }
    TSBool &         AccessAutoFocus() { return m_bAutoFocus; }
    void             SetAutoFocus(TSBool a_bAutoFocus);
    TSBool           GetKeyboardDisabled() const { return m_bKeyboardDisabled; }
    TSBool &         AccessKeyboardDisabled() { return m_bKeyboardDisabled; }
    void             SetKeyboardDisabled(TSBool a_bDisabled);

    // The layout setters notify the change (enter and exit) even when the
    // value stays; a Dock change made from code lays the parent out. A
    // layout value's reference taken for a write tells the parent's layout
    // that what it laid out may have changed.
    eEDock                        GetDock() const { return m_enuDock; }
    bTPropertyContainer<eEDock> & AccessDock()
    {
        NoteLayoutChange();
        return m_enuDock;
    }
    void SetDock(eEDock a_enuDock);

    // Layout (see above).
    void          PerformLayout();
    eELayoutState GetLayoutState() const { return m_enuLayoutState; }
    // Document readers hold the load state while they read.
    void         SetLayoutState(eELayoutState a_enuState) { m_enuLayoutState = a_enuState; }
    eEAnchorMode GetAnchorMode() const { return m_enuAnchorMode; }
    // Re-records the anchor values in the new mode.
    void     SetAnchorMode(eEAnchorMode a_enuMode);
    TSBool   GetAutoSize() const { return m_bAutoSize; }
    TSBool & AccessAutoSize() { return m_bAutoSize; }
    void     SetAutoSize(TSBool a_bAutoSize);
    TSBool   GetAnchorLeft() const { return m_bAnchorLeft; }
    TSBool & AccessAnchorLeft()
    {
        NoteLayoutChange();
        return m_bAnchorLeft;
    }
    void     SetAnchorLeft(TSBool a_bAnchor);
    TSBool   GetAnchorRight() const { return m_bAnchorRight; }
    TSBool & AccessAnchorRight()
    {
        NoteLayoutChange();
        return m_bAnchorRight;
    }
    void     SetAnchorRight(TSBool a_bAnchor);
    TSBool   GetAnchorTop() const { return m_bAnchorTop; }
    TSBool & AccessAnchorTop()
    {
        NoteLayoutChange();
        return m_bAnchorTop;
    }
    void     SetAnchorTop(TSBool a_bAnchor);
    TSBool   GetAnchorBottom() const { return m_bAnchorBottom; }
    TSBool & AccessAnchorBottom()
    {
        NoteLayoutChange();
        return m_bAnchorBottom;
    }
    void SetAnchorBottom(TSBool a_bAnchor);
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
    // The steps of a window as a child, with its parent's client rectangle;
    // a_pOwn is the module window the child stands for as the layout walk
    // found it (null: asked of the window's handle).
    // True where the window ends where the step would leave it again.
    TSBool AnchorDefault(CRKWnd * a_pOwn, bCRect const & a_ParentClient);
    TSBool AnchorRelative(CRKWnd * a_pOwn, bCRect const & a_ParentClient);
    // True where the window ended on its place and a move there again would
    // change and send nothing.
    TSBool Dock(CRKWnd * a_pOwn, bCRect & a_Remaining);
    void   UpdateAutoSize(CRKWnd * a_pOwn, bCRect & a_Extent);

    // The font by its name, resolved through the GUI device; the name is
    // kept even when no device has it.
    void     SetFont(bCString const & a_strFont);
    bCString GetFont() const { return m_FontHolder.GetName(); }
    bCString GetFontName() const { return GetFont(); }
    // The font the name resolved to; null when none did.
    IRKGuiFont2 * GetResolvedFont() const;
    // The cursor shown over the window, by name.
    void                      SetCursor(bCString const & a_strCursor);
    bCString                  GetCursor() const;
    eCGuiCursorProxy2 const & GetCursorHolder() const { return m_CursorHolder; }
    eCGuiFontProxy2 const &   GetFontHolder() const { return m_FontHolder; }

    eCTipLocString const & GetToolTipText() const { return m_ToolTipText; }
    eCTipLocString &       AccessToolTipText() { return m_ToolTipText; }
    void                   SetToolTipText(eCTipLocString const & a_Text);

    // Position, size and metrics set through properties are kept within
    // -32768..32767 (sizes from 0).
    // The values kept by the live window; without one the getters answer
    // empty text, 0xFFFF, (0, 0), false and the colour (0, 0, 0, 0), and the
    // setters do nothing.
    bCUnicodeString  GetText() const;
    void             SetText(bCUnicodeString const & a_strText);
    TSU16            GetID() const;
    void             SetID(TSU16 const & a_u16ID);
    void             SetPosition(bCPoint const & a_Position);
    TSBool           GetBorder() const;
    void             SetBorder(TSBool const & a_bOn);
    TSBool           GetDisabled() const;
    void             SetDisabled(TSBool const & a_bOn);
    TSBool           GetVisible() const { return IsShown(); }
    TSBool           GetTransparent() const;
    void             SetTransparent(TSBool const & a_bOn);
    bCByteAlphaColor GetFontColorNormal() const { return GetFontColor(0); }
    void             SetFontColorNormal(bCByteAlphaColor const & a_Color) { SetFontColor(0, a_Color); }
    bCByteAlphaColor GetFontColorHot() const { return GetFontColor(1); }
    void             SetFontColorHot(bCByteAlphaColor const & a_Color) { SetFontColor(1, a_Color); }
    bCByteAlphaColor GetFontColorPushed() const { return GetFontColor(2); }
    void             SetFontColorPushed(bCByteAlphaColor const & a_Color) { SetFontColor(2, a_Color); }
    bCByteAlphaColor GetFontColorDisabled() const { return GetFontColor(3); }
    void             SetFontColorDisabled(bCByteAlphaColor const & a_Color) { SetFontColor(3, a_Color); }

    // The drawing elements of the live window (nothing, or the empty value,
    // without a window, the element or the state).
    bCString GetImage(TSI32 a_iElement, TSI32 a_iState) const;
    void     SetImage(TSI32 a_iElement, TSI32 a_iState, IRKGuiBitmap2 * a_pBitmap);
    bCString GetOverlay(TSI32 a_iElement, TSI32 a_iIndex) const;
    void     SetOverlay(TSI32 a_iElement, TSI32 a_iIndex, IRKGuiBitmap2 * a_pBitmap);
    // 27 without a window or element.
    TSU32    GetImageStyle(TSI32 a_iElement) const;
    void     SetImageStyle(TSI32 a_iElement, TSU32 a_u32Style);
    bCString GetElementFont(TSI32 a_iElement) const;
    void     SetElementFont(TSI32 a_iElement, IRKGuiFont2 * a_pFont);
    // The alignment in the low four bits of the element's text format; the
    // other bits stay.
    TSI32   GetTextStyle(TSI32 a_iElement) const;
    void    SetTextStyle(TSI32 a_iElement, TSI32 a_iAlign);
    TSBool  GetElementSingleline(TSI32 a_iElement) const;
    void    SetElementSingleline(TSI32 a_iElement, TSBool a_bOn);
    bCPoint GetMetric(TSI32 a_iElement) const;
    void    SetMetric(TSI32 a_iElement, bCPoint const & a_Size);
    // The colour of a state of element 0; setting it sets every element
    // that has the state.
    bCByteAlphaColor GetFontColor(TSI32 a_iState) const;
    void             SetFontColor(TSI32 a_iState, bCByteAlphaColor const & a_Color);
    // The thickness of the border pieces 0, 2, 4 and 6.
    bCRect GetBorderExtent() const;
    void   SetBorderExtent(bCRect const & a_Extent);

    // Drag defaults: a button still down drops (0x00040100), escape cancels
    // (0x00040101), else the drag goes on (0).
    virtual TSU32 OnQueryContinueDrag(TSBool a_bEscape, TSU32 a_u32KeyState);
    // A window of the base cannot be dragged and takes no drop.
    virtual TSBool OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect);
    virtual TSBool OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect);
    virtual TSBool OnDragOver(TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect);
    virtual void   OnDragResult(IRKGuiDataObject2 * a_pData, TSU32 a_u32Effect);
    virtual IRKGuiDataObject2 * CreateDragData();
    // The GUI module's drag cursor, when it is an engine cursor, shows
    // "img_ovl_itemdisabled" over its image while no drop is possible;
    // leaving takes the overlay away. Both answer true.
    virtual TSBool OnGiveFeedback(eCGuiDropSource2 * a_pSource, TSU32 a_u32Effect);
    virtual TSBool OnDragLeave();
    // A new drag cursor with the hot spot, 32 x 32 on its own and the image
    // "IC_It_Dummy"; the caller takes its one reference.
    virtual IRKGuiCursor2 * CreateDragCursor(TSI32 a_iX, TSI32 a_iY);

    // The engine windows around this one; windows of others are stepped
    // over. Null without a window or when none qualifies.
    eCGuiWindow2 * GetParent() const;
    eCGuiWindow2 * GetPrevSibling() const;
    eCGuiWindow2 * GetNextSibling() const;
    eCGuiWindow2 * GetFirstChild() const;
    eCGuiWindow2 * GetLastChild() const;
    eCGuiWindow2 * GetFirstSibling() const;
    eCGuiWindow2 * GetLastSibling() const;
    // The engine child with the control identifier.
    eCGuiWindow2 * GetDlgItem(TSU32 a_u32ID) const;
    // Both windows must be live.
    TSBool SetParent(eCGuiWindow2 * a_pParent);

    // The keyboard focus: SetFocus is true when this window had it before.
    TSBool SetFocus();
    TSBool HasFocus() const;
    // Moves the GUI device's focus position (the system cursor) to the
    // centre of the window's screen rectangle; false without a window or a
    // device.
    TSBool Focus();

    // The window's modal loop: -1 without a window, else the loop's result.
    // The window is held for the loop.
    TSI32        RunModal(TSI32 a_iFlags);
    void         EndModal(TSI32 a_iResult);
    TSBool       IsModal() const;
    virtual void OnEnterModal();

    // The whole tree once it exists: the children first, then the window's
    // own OnInitialize, which localises the window text (not in the
    // editor).
    void         Initialize();
    virtual void OnInitialize();
    void         LocalizeWindowText();
    // OnPopulate of the direct children, then the window's own; Edit goes
    // down the whole tree, then OnEdit.
    void         Populate();
    virtual void OnPopulate();
    void         Edit(TSBool a_bOn);
    virtual void OnEdit(TSBool a_bOn);

    // Calls the script with the arguments' address as its integer and then
    // OnScriptEvent; false (nothing done) when the proxy names no script.
    // The window is held for the call.
    TSBool CallScriptEvent(eCScriptProxyScript & a_Script, eCScriptEventArgs * a_pArgs, TSI32 * a_pResult);
    // Applies the arguments: visibility, enabled state and a dialogue result
    // (it ends this window's modal loop, or else the parent's).
    virtual void                OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult);
    virtual eCScriptEventArgs * GenerateEventArgs();

    // A new window of the same class under the parent (none: top level)
    // with a copy of every property and of every child, sent to the back;
    // its file title is "Copy of " and this one's. Null when the class
    // cannot make a window.
    eCGuiWindow2 * Clone(eCGuiWindow2 * a_pParent);
    eCGuiWindow2 * Clone();

    // Registers the window and its children with the tooltip control that
    // serves them (both must be live): a window is served by the tooltip
    // its ToolTip names (any case), or by a default tip when it has a
    // tooltip text.
    void         AttachToolTip(eCGuiToolTipCtrl2 * a_pToolTip);
    virtual void OnAttachToolTip(eCGuiToolTipCtrl2 * a_pToolTip);
    virtual void OnTrackToolTip(eCGuiToolTipCtrl2 * a_pToolTip, TSBool & a_bShow);
    // The tooltip data of the window; null without a tooltip text.
    virtual IRKGuiDataObject2 * CreateToolTipData();

    // The editor's one computed property: "Class" (category "Design",
    // "Class name", read only), the class name.
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    // A 2D sound of the GUI group; true for an empty name.
    TSBool PlaySoundA(bCString const & a_strName);

    LRESULT SendMessageW(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0) const;

public:
    // The procedure the window installs on its module window once it is
    // made: a window of others answers -1 and nothing is done; a window with
    // the keyboard switched off swallows key-down and key-up (0); else the
    // framework window's procedure, which asks OnWndMsg first (its answer
    // preset to -1), then the framework's own handling. The window is held
    // for the call.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // Every message of the window; true when handled (the answer in
    // a_pResult). The base hands WM_NOTIFY and WM_DRAWITEM of engine
    // children on to them.
    virtual TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    // True for a kind that handles WM_WINDOWPOSCHANGING or WM_GETMINMAXINFO
    // itself (in OnWndMsg, MsgProcW or its framework wrapper). Docking asks
    // those only of such a kind when it moves a window to the rectangle the
    // window already has, and the module asks them before a new window's
    // first placement only of such a kind: the default answer leaves that
    // move as it is, so for every other kind the question is not sent.
    // False here.
    virtual TSBool HandlesPositionChanging() const;
    // True for a kind that handles WM_WINDOWPOSCHANGED itself (in OnWndMsg,
    // MsgProcW or its framework wrapper); for every other kind the module
    // hands the report to its default procedure alone, which sends the
    // moved and sized messages on through this window. False here.
    virtual TSBool HandlesPositionChanged() const;
    // True for a kind whose handling of WM_MOVE and WM_SIZE (in OnWndMsg,
    // MsgProcW or its framework wrapper) is more than this base's record of
    // the anchors and, for WM_SIZE, the layout of its own children. A move
    // the layout makes of a window of any other kind without children of
    // its own and without auto size leaves those two messages out and
    // records the anchors once after the move, as their handling would.
    // True here, as for the paint messages: a kind that says otherwise
    // answers for itself alone.
    virtual TSBool HandlesMoveSize() const;
    // True for a kind that handles WM_PAINT, WM_ERASEBKGND or WM_NCPAINT
    // itself (in OnWndMsg, MsgProcW or its framework wrapper); the module
    // hands those of every other kind to its own procedure directly, which
    // paints as the window's procedure would have by handing them on. True
    // here: a kind hears them unless it says otherwise, and a kind that says
    // so answers for itself alone, not for the kinds made from it.
    virtual TSBool HandlesPaint() const;
    // True for a kind that handles WM_NCCALCSIZE itself (in OnWndMsg,
    // MsgProcW or its framework wrapper); the module hands that question of
    // every other kind to its own procedure directly, which answers it as
    // the window's procedure would have by handing it on. True here, as for
    // the paint messages: a kind that says otherwise answers for itself
    // alone.
    virtual TSBool HandlesClientArea() const;
    // True for a kind that handles the cancel of its modes (WM_CANCELMODE,
    // which every window gets at its end) itself (in OnWndMsg, MsgProcW or
    // its framework wrapper); the module hands that of every other kind to
    // its own procedure directly. True here, as for the paint messages.
    virtual TSBool HandlesCancelMode() const;
    // True for a kind that handles the notice of its showing or hiding
    // (WM_SHOWWINDOW, which every new window gets as it is first shown)
    // itself (in OnWndMsg, MsgProcW or its framework wrapper); the module
    // hands that of every other kind to its own procedure directly. True
    // here, as for the paint messages.
    virtual TSBool HandlesShowNotice() const;
    // The module's question whether a message of this window would reach
    // anything but its default procedure: the kind's answer above for the
    // messages those name, the framework wrapper's message map, else true.
    bool HearsMessage(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message) override;
    // A notification this window sent to its parent comes back here; true
    // when handled.
    virtual TSBool OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult);
    // A command with its notification code; true when handled.
    virtual TSBool OnWndCmd(TSU16 a_u16Code);

protected:
    // Makes the live window from the record (the window before goes with
    // its children); the control identifier is always the record's, even
    // when PreCreateWindowW changed the copy it is handed.
    TSBool         CreateWindowExW(tagUI_CREATESTRUCTW const & a_Record);
    virtual TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record);

    // The module's window class and the creation style of this kind.
    virtual TSWChar const * GetWndClassName() const;
    virtual TSU32           GetCreationStyle() const;

private:
    friend class eCGuiDropSource2;
    friend class eCGuiDropTarget2;
    // The drop sources and targets this window owns: they are told when it
    // goes.
    void AddDragLink(eCGuiDropSource2 * a_pSource);
    void AddDragLink(eCGuiDropTarget2 * a_pTarget);
    void RemoveDragLink(eCGuiDropSource2 * a_pSource);
    void RemoveDragLink(eCGuiDropTarget2 * a_pTarget);
    void ForgetDragLinks();

    // SendGameMessage of a window its caller holds.
    TSBool SendGameMessageHeld(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB);
    // The walk's list of the children's windows, made again when the tree's
    // stamp has moved on since it was made.
    void MakeChildWalk();
    // The window's own answer once no child handled the message, and its
    // group's when it handles it; the group's out of line.
    TSBool AnswerGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB);
    void   TellGameMessageGroup(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB);
    // The document readers, with the depth of the window being read.
    TSBool DeserializeAt(bCXMLParserNode * a_pNode, eCGuiWindow2 * a_pParent, TSI32 a_iDepth);
    TSBool OnReadAt(bCIStream & a_Stream, TSI32 a_iDepth);
    // Makes the live window through the kind's creation record.
    TSBool MakeWindow(TSU32 a_u32ExStyle, TSWChar const * a_pClass, bCUnicodeString const & a_strName, TSU32 a_u32Style,
                      bCPoint const & a_Position, bCPoint const & a_Size, IRKGuiWnd2 * a_pParent, TSU32 a_u32ID);
    TSBool GetStyleFlag(TSU32 a_u32Bit) const;
    void   SetStyleFlag(TSU32 a_u32Bit, TSBool a_bOn);
    void   SetVisibleProperty(TSBool const & a_bOn) { SetVisible(a_bOn); }
    bCPoint GetPositionProperty() const { return GetPosition(); }
    bCPoint GetSizeProperty() const { return GetSize(); }
    void    SetSizeProperty(bCPoint const & a_Size);
    void    SetFontProperty(bCString const & a_strFont) { SetFont(a_strFont); }

private:
    // The rectangle in the parent's client coordinates.
    bCRect GetRectInParent() const;
    // The same of the module window the layout walk found (a_pOwn), or of
    // the handle where it found none.
    bCRect RectInParentFor(CRKWnd * a_pOwn) const;
    TSBool IsShown() const;
    TSBool IsShownFor(CRKWnd * a_pOwn) const;
    // Calls a_Func(window, own module window or null) for the engine window
    // of each of the module's children in order (the layout's source).
    void                    MakeLayoutWalk(CRKWnd * a_pSelf);
    template <class F> void ForEachLayoutChild(F const & a_Func);
    // False where the layout's walk would call nothing: no module window, or
    // no child with an engine window.
    TSBool HasLayoutChildren();
    void   MoveForLayout(CRKWnd * a_pOwn, eELayoutState a_enuState, bCRect const & a_Rect, TSU32 a_u32Flags);
    // Raises the layout stamp of the parent's module window: a layout value
    // of this window changed.
    void NoteLayoutChange();
    // Whether the anchor step would leave the window (a_pOwn) where it is,
    // without a call that changes or sends anything.
    TSBool AnchorsHold(CRKWnd * a_pOwn, bCRect const & a_ParentClient) const;
    // The rectangle the relative anchors give in the parent's client.
    bCRect RelativePlace(bCRect const & a_Rect, bCRect const & a_ParentClient) const;
    // Clears the settled mark where a child the layout walked would not stay
    // as it is in a layout run again.
    void NoteSettled(TSBool a_bSettled)
    {
        if (!a_bSettled)
            m_bLayoutSettled = TSFalse;
    }
    // True when a move from a_Now to a_Place may go without the question
    // before it: the same rectangle, and nothing but the default procedure
    // would hear it.
    TSBool AsksNothingToStay(bCRect const & a_Now, bCRect const & a_Place) const;
    // False for a message the kind declares it does not handle (see
    // HandlesPositionChanging, HandlesPositionChanged, HandlesPaint,
    // HandlesClientArea, HandlesCancelMode, HandlesShowNotice); true for
    // every other.
    TSBool                            KindHears(TSU32 a_u32Message) const;
    void                              SetNotified(char const * a_pcName, TSBool & a_bMember, TSBool a_bValue);
    bTPropertyContainer<eEAnchorMode> GetAnchorModeProperty() const { return m_enuAnchorMode; }
    void SetAnchorModeProperty(bTPropertyContainer<eEAnchorMode> const & a_enuMode) { SetAnchorMode(a_enuMode); }

private:
    class CHostLink;
    template <class TWrapper> class CHost;
    static CFXWnd * MakeHost(eEGuiWindowHost a_enuHost, eCGuiWindow2 * a_pOwner, CHostLink *& a_pLink);

private:
    eSGuiDispatchEntry * m_pDispatchEntry = nullptr;
    // The game message walk's copy of what it reads from the tree: the
    // window of each module child in order (those with one), its address's
    // low bit set where the child is not asked (its window is no longer that
    // child of this one), and the tree's stamp it was read at (0: never).
    bTValArray<std::uintptr_t> m_arrChildWalk;
    TSU64                      m_u64ChildWalkStamp = 0;
    // The layout's copy of the same walk: two words a child, its module
    // window (the low bit set where its engine window stands for another
    // module window) and its engine window, read at the stamp (0: never).
    bTValArray<std::uintptr_t> m_arrLayoutWalk;
    TSU64                      m_u64LayoutWalkStamp = 0;
    // The parent's layout stamp and the tree's stamp after a layout that
    // left every child where a layout run again would leave it, sending
    // nothing (0: none kept); while the stamps stay, PerformLayout has
    // nothing to do.
    TSU64 m_u64LayoutKeptStamp = 0;
    TSU64 m_u64LayoutKeptTree  = 0;
    // Set while PerformLayout walks the children (the mover is then noted),
    // and cleared by a child that would not stay as it is.
    TSBool                            m_bLayingOut     = TSFalse;
    TSBool                            m_bLayoutSettled = TSFalse;
    CHostLink *                       m_pHostLink      = nullptr;
    CFXWnd *                          m_pWnd;
    bTPropertyContainer<eEAnchorMode> m_enuAnchorMode;
    TSF32                             m_fAnchorLeft   = 0.0f;
    TSF32                             m_fAnchorRight  = 0.0f;
    TSF32                             m_fAnchorTop    = 0.0f;
    TSF32                             m_fAnchorBottom = 0.0f;
    // The parent's layout stamp just after the anchors' last record.
    TSU64         m_u64AnchorsStamp = 0;
    eELayoutState m_enuLayoutState  = eELayoutState_Idle;
    // Set while the layout moves the window and answers for its moved and
    // sized messages itself; cleared by one that arrives all the same.
    TSBool m_bMoveSizeQuiet = TSFalse;
    // Whether the layout may answer for this window's moved and sized
    // messages by its kind (HandlesMoveSize, HandlesPositionChanged and the
    // wrapper's message map, which stay as the window is made): 0 not yet
    // asked, 1 yes, 2 no.
    TSI8                        m_i8MoveSizeKind = 0;
    bCString                    m_strName;
    bCString                    m_strToolTip;
    TSBool                      m_bAutoFocus        = TSFalse;
    TSBool                      m_bKeyboardDisabled = TSFalse;
    bTPropertyContainer<eEDock> m_enuDock;
    TSBool                      m_bAutoSize     = TSFalse;
    TSBool                      m_bAnchorLeft   = TSTrue;
    TSBool                      m_bAnchorRight  = TSFalse;
    TSBool                      m_bAnchorTop    = TSTrue;
    TSBool                      m_bAnchorBottom = TSFalse;
    eCTipLocString              m_ToolTipText;
    eCGuiFontProxy2             m_FontHolder;
    eCGuiCursorProxy2           m_CursorHolder;
    // The cursor's name as given: the holder keeps none without a device.
    bCString m_strCursor;
    // Set while an engine parent holds a reference on this window.
    TSBool m_bParentHeld = TSFalse;
    // How deep in the document being read this window stands.
    TSI32 m_iReadDepth = 0;
    // The messages the window's own procedure is routing (each holds it).
    TSI32 m_iRouting = 0;
    // Not owned: each one leaves the list when it goes.
    bTPtrArray<eCGuiDropSource2 *> m_arrDropSources;
    bTPtrArray<eCGuiDropTarget2 *> m_arrDropTargets;
};

#endif

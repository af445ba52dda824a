#ifndef TS_GUITOOLTIPCTRL2_H_INCLUDED
#define TS_GUITOOLTIPCTRL2_H_INCLUDED

// eCGuiToolTipCtrl2: the tooltip control, a window of the GUI module's
// "ToolTip" class that windows register with (eCGuiWindow2::AttachToolTip):
// a window is served by the tooltip whose Name its ToolTip property names,
// or by a default tip when it has a tooltip text. The module does the
// hovering, the delay, the placing and the showing; the control shows its
// background and the children its document gives it, and offers derived
// tips three hooks: whether it serves every window, the moment it has been
// shown (the module's own fitting of the tip to the tool's text is skipped,
// so the control keeps its size), and each new point it is to follow, which
// a derived tip may veto to place itself.
//
// eCGuiTooltipTextCtrl2: a static inside a tooltip that takes the tool
// window's tooltip text from the tooltip-data game message and fits itself
// to it; it never consumes the message, so every text control of the tree
// takes the text.
//
// eCGuiTooltipData2: the data a window hands out for its tooltip text, a
// GUI data object that names the window it describes.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"

class CFXToolTipCtrl;

// The game message that carries a window's tooltip data (parameter A, an
// IRKGuiDataObject2 *) through a tooltip's window tree.
constexpr TSI32 g_iGuiGameMessageToolTipData = 0x8016;

class ENGINE_EXPORT eCGuiToolTipCtrl2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiToolTipCtrl2, eCGuiWindow2)

public:
    eCGuiToolTipCtrl2();
    // A copy holds its own reference on the background bitmap; it has no
    // window.
    eCGuiToolTipCtrl2(eCGuiToolTipCtrl2 const & a_Source);
    eCGuiToolTipCtrl2 & operator=(eCGuiToolTipCtrl2 const & a_Source);
    ~eCGuiToolTipCtrl2() override;

public:
    using eCGuiWindow2::Create;
    // A "ToolTip" of 400 x 300 at the position: child, visible and the
    // module's balloon form (0x50000040), control ID 0xFFFF.
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;
    void            InitElements() override;
    bEResult        PostInitializeProperties() override;
    TSBool          OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // A tooltip is not previewed in the editor.
    void OnEdit(TSBool a_bOn) override;

    // The shown notification (WM_NOTIFY with TTN_SHOW) calls OnPopUp and
    // ends there with 0; the follow-this-point message (TTM_TRACKPOSITION)
    // asks OnTrack and ends with 0 when it vetoes; everything else, and an
    // unvetoed point, goes to the window base. The window named is not
    // looked at.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // Serves every window with a tooltip text; false here.
    virtual TSBool IsDefaultTip() const;
    // The tip has just been shown; nothing here.
    virtual void OnPopUp();
    // The tip is to follow a new point; clearing the flag keeps the module
    // from placing it. Nothing here.
    virtual void OnTrack(TSBool & a_bPassOn);

    // Element 8, state 0: setting hands the name to the holder and its
    // bitmap (or none) to the window; reading asks the window.
    bCString                  GetImgBackground() const;
    void                      SetImgBackground(bCString const & a_strName);
    eCGuiBitmapProxy2 const & GetBackgroundHolder() const { return m_Background; }

    // The framework window as the framework's tooltip; null before the
    // window exists.
    CFXToolTipCtrl * GetToolTipCtrl() const;

protected:
    TSWChar const * GetWndClassName() const override;

private:
    eCGuiBitmapProxy2 m_Background;
};

class ENGINE_EXPORT eCGuiTooltipTextCtrl2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiTooltipTextCtrl2, eCGuiStatic2)

public:
    eCGuiTooltipTextCtrl2();
    eCGuiTooltipTextCtrl2(eCGuiTooltipTextCtrl2 const & a_Source);
    eCGuiTooltipTextCtrl2 & operator=(eCGuiTooltipTextCtrl2 const & a_Source);
    ~eCGuiTooltipTextCtrl2() override;

public:
    bEResult PostInitializeProperties() override;
    // The tooltip data message with a tooltip data object of a live tool
    // window: the tool window's tooltip text becomes this text and the
    // control fits itself to it. Never consumed.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

protected:
    // The record stays as it is.
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
};

class ENGINE_EXPORT eCGuiTooltipData2 : public CFXUnknown, public virtual IRKGuiDataObject2
{
public:
    // A new object for the window with one reference for the caller; null
    // for no window or without memory.
    static eCGuiTooltipData2 * Spawn(eCGuiWindow2 * a_pWindow);

    ~eCGuiTooltipData2() override;

    TSU32 AddRef() override { return CFXUnknown::AddRef(); }
    TSU32 Release() override { return CFXUnknown::Release(); }
    // The data-object identifier answers this object.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // The window described; no reference is held.
    eCGuiWindow2 * GetToolWindow() const { return m_pWindow; }

protected:
    explicit eCGuiTooltipData2(eCGuiWindow2 * a_pWindow) : m_pWindow(a_pWindow) {}
    eCGuiTooltipData2(eCGuiTooltipData2 const &)             = delete;
    eCGuiTooltipData2 & operator=(eCGuiTooltipData2 const &) = delete;

private:
    eCGuiWindow2 * m_pWindow;
};

#endif

#ifndef TS_GUITOOLTIPCTRL2_H_INCLUDED
#define TS_GUITOOLTIPCTRL2_H_INCLUDED

// eCGuiToolTipCtrl2: the tooltip control, a window of the GUI module's
// "ToolTip" class that windows register with (eCGuiWindow2::AttachToolTip):
// a window is served by the tooltip whose Name its ToolTip property names,
// or by a default tip when it has a tooltip text. This is the control's
// least form: it makes its window and is no default tip.
//
// eCGuiTooltipData2: the data a window hands out for its tooltip text, a
// GUI data object that names the window it describes.

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"

class ENGINE_EXPORT eCGuiToolTipCtrl2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiToolTipCtrl2, eCGuiWindow2)

public:
    using eCGuiWindow2::Create;
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;

    // Serves every window with a tooltip text; false here.
    virtual TSBool IsDefaultTip() const;
    // When the tip comes up and while it follows the mouse; nothing here.
    virtual void OnPopUp();
    virtual void OnTrack();
};

class ENGINE_EXPORT eCGuiTooltipData2 : public CFXUnknown, public virtual IRKGuiDataObject2
{
public:
    // A new object for the window with one reference for the caller; null
    // without memory.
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

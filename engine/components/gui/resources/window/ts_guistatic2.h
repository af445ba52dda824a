#ifndef TS_GUISTATIC2_H_INCLUDED
#define TS_GUISTATIC2_H_INCLUDED

// eCGuiStatic2: the static control, a window of the GUI module's "Static"
// class that shows its text over a background image. Alignment, single-line
// mode and size-to-content are state of the module window (the flag word of
// the client element 8 and the window style), never of this object: without
// a live window the getters answer their neutral values and the setters do
// nothing, while the background name still goes to its holder.
//
// eCGuiPanel2: a static that holds child windows and lays them out again
// whenever it is resized.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"

class CFXStatic;

// A horizontal part (left 0, centre 1, right 2) plus a vertical part (top 0,
// middle 4, bottom 8); the same bits as the device's text format.
enum eETextAlign : TSI32
{
    eETextAlign_Left_Top      = 0,
    eETextAlign_Center_Top    = 1,
    eETextAlign_Right_Top     = 2,
    eETextAlign_Left_Middle   = 4,
    eETextAlign_Center_Middle = 5,
    eETextAlign_Right_Middle  = 6,
    eETextAlign_Left_Bottom   = 8,
    eETextAlign_Center_Bottom = 9,
    eETextAlign_Right_Bottom  = 10
};
TS_DECLARE_PROPERTY_ENUM(eETextAlign)

class ENGINE_EXPORT eCGuiStatic2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiStatic2, eCGuiWindow2)

public:
    eCGuiStatic2();
    eCGuiStatic2(eCGuiStatic2 const & a_Source);
    eCGuiStatic2 & operator=(eCGuiStatic2 const & a_Source);
    ~eCGuiStatic2() override;

public:
    using eCGuiWindow2::Create;
    // A visible "Static" of 100 x 60 at the position, identifier 0xFFFF,
    // transparent to the mouse.
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;

    // The name of the bitmap the client element shows; empty when it shows
    // none or there is no window.
    bCString GetImgBackground() const;
    void     SetImgBackground(bCString const & a_strName);
    // Style bit 0x40: the window fits its height to its text.
    TSBool GetSizeToContent() const;
    void   SetSizeToContent(TSBool const & a_bOn);
    // The low four bits of the client element's flag word.
    bTPropertyContainer<eETextAlign> GetTextAlign() const;
    void                             SetTextAlign(bTPropertyContainer<eETextAlign> const & a_enuAlign);
    // Bit 0x20 of the client element's flag word.
    TSBool GetSingleline() const;
    void   SetSingleline(TSBool const & a_bOn);

    // Resizes the window so that its client area holds its text on one
    // line; nothing without a window or a GUI device.
    void SizeToText();
    // A cursor of its own size showing the background bitmap, with the hot
    // spot; null without a background bitmap. The caller takes its one
    // reference.
    IRKGuiCursor2 * CreateDragCursor(TSI32 a_iX, TSI32 a_iY) override;

    eCGuiBitmapProxy2 const & GetBackgroundHolder() const { return m_Background; }
    // The static itself paints through the module's procedure alone (its
    // background and text are the module window's); a kind made from it
    // answers for itself. The same for the client area's question, the
    // cancel of the modes and the notice of its showing.
    TSBool HandlesPaint() const override;
    TSBool HandlesClientArea() const override;
    TSBool HandlesCancelMode() const override;
    TSBool HandlesMoveSize() const override;
    TSBool HandlesShowNotice() const override;

protected:
    // Null without a window.
    CFXStatic *     GetStatic() const;
    TSWChar const * GetWndClassName() const override;

private:
    eCGuiBitmapProxy2 m_Background;
};

class ENGINE_EXPORT eCGuiPanel2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiPanel2, eCGuiStatic2)

public:
    eCGuiPanel2();
    ~eCGuiPanel2() override;

public:
    TSBool IsChildInsertAllowed() const override;
    // On a size change the panel lays its children out before the window
    // base handles the message.
    TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    // The panel itself handles no paint message (its own handler is the
    // size's), nor the client area's question, the cancel of the modes or
    // the notice of its showing; a kind made from it answers for itself.
    TSBool HandlesPaint() const override;
    TSBool HandlesClientArea() const override;
    TSBool HandlesCancelMode() const override;
    TSBool HandlesMoveSize() const override;
    TSBool HandlesShowNotice() const override;
};

#endif

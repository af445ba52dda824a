#ifndef TS_GUIFRAME2_H_INCLUDED
#define TS_GUIFRAME2_H_INCLUDED

#include "engine/components/gui/resources/window/ts_guiwindow2.h"

class IRKGuiBitmap2;
class eCGuiBitmapProxy2;
struct tagUI_SCROLLINFO;

// The designable frame window: a window of the GUI module's "Frame" class,
// whose caption, boxes and scroll bars are style switches and whose
// pictures and sizes are the drawing elements of the frame and of its two
// scroll bars. Each picture is kept by name in a bitmap holder; reading a
// picture asks the element, so a name that resolves to nothing reads back
// empty. Without a live window the getters answer false, empty and (0, 0),
// and the setters only change the holders.
class ENGINE_EXPORT eCGuiFrame2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiFrame2, eCGuiWindow2)

public:
    // The holders, in the order of the picture properties.
    enum eEImage : TSI32
    {
        eEImage_Caption,
        eEImage_Icon,
        eEImage_Minimize,
        eEImage_Restore,
        eEImage_Maximize,
        eEImage_Close,
        eEImage_Background,
        eEImage_ClientArea,
        eEImage_SizeGrip,
        eEImage_HorzScrollBarLeft,
        eEImage_HorzScrollBarRight,
        eEImage_HorzScrollBarThumb,
        eEImage_HorzScrollBarTrack,
        eEImage_VertScrollBarUp,
        eEImage_VertScrollBarDown,
        eEImage_VertScrollBarThumb,
        eEImage_VertScrollBarTrack,
        eEImage_Count
    };

    eCGuiFrame2();
    // A copy holds its own reference on each picture; it has no window.
    eCGuiFrame2(eCGuiFrame2 const & a_Source);
    eCGuiFrame2 & operator=(eCGuiFrame2 const & a_Source);
    ~eCGuiFrame2() override;

public:
    using eCGuiWindow2::Create;
    // A frame of 800 x 600 at the position: caption, system menu, size box
    // and both boxes, not visible, transparent, control ID 0; then the
    // default pictures.
    TSBool Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    // Clears the frame's pictures (the background stays as the GUI module
    // made it) and the horizontal scroll bar's, and gives the vertical
    // scroll bar its default pictures.
    void            InitElements() override;
    bCUnicodeString GetWindowClass() const override;
    TSBool          IsChildInsertAllowed() const override;

    TSBool GetCaption() const;
    void   SetCaption(TSBool const & a_bOn);
    TSBool GetSysMenu() const;
    void   SetSysMenu(TSBool const & a_bOn);
    TSBool GetMinimizeBox() const;
    void   SetMinimizeBox(TSBool const & a_bOn);
    TSBool GetMaximizeBox() const;
    void   SetMaximizeBox(TSBool const & a_bOn);
    TSBool GetSizeBox() const;
    void   SetSizeBox(TSBool const & a_bOn);
    TSBool GetHorizontalScrollBar() const;
    void   SetHorizontalScrollBar(TSBool const & a_bOn);
    TSBool GetVerticalScrollBar() const;
    void   SetVerticalScrollBar(TSBool const & a_bOn);

    // A picture by holder: the name the element's normal state shows, and
    // the name given to the holder and to the element.
    using eCGuiWindow2::GetImage;
    using eCGuiWindow2::SetImage;
    bCString GetImage(eEImage a_enuImage) const;
    void     SetImage(eEImage a_enuImage, bCString const & a_strName);
    // The name the holder keeps.
    bCString GetImageHolderName(eEImage a_enuImage) const;

#define TS_GUIFRAME2_IMAGE(NAME)                                                                                       \
    bCString GetImg##NAME() const                                                                                      \
    {                                                                                                                  \
        return GetImage(eEImage_##NAME);                                                                               \
    }                                                                                                                  \
    void SetImg##NAME(bCString const & a_strName)                                                                      \
    {                                                                                                                  \
        SetImage(eEImage_##NAME, a_strName);                                                                           \
    }
    TS_GUIFRAME2_IMAGE(Caption)
    TS_GUIFRAME2_IMAGE(Icon)
    TS_GUIFRAME2_IMAGE(Minimize)
    TS_GUIFRAME2_IMAGE(Restore)
    TS_GUIFRAME2_IMAGE(Maximize)
    TS_GUIFRAME2_IMAGE(Close)
    TS_GUIFRAME2_IMAGE(Background)
    TS_GUIFRAME2_IMAGE(ClientArea)
    TS_GUIFRAME2_IMAGE(SizeGrip)
    TS_GUIFRAME2_IMAGE(HorzScrollBarLeft)
    TS_GUIFRAME2_IMAGE(HorzScrollBarRight)
    TS_GUIFRAME2_IMAGE(HorzScrollBarThumb)
    TS_GUIFRAME2_IMAGE(HorzScrollBarTrack)
    TS_GUIFRAME2_IMAGE(VertScrollBarUp)
    TS_GUIFRAME2_IMAGE(VertScrollBarDown)
    TS_GUIFRAME2_IMAGE(VertScrollBarThumb)
    TS_GUIFRAME2_IMAGE(VertScrollBarTrack)
#undef TS_GUIFRAME2_IMAGE

    // The metrics of the caption elements 8 to 13.
    bCPoint GetSizeCaption() const
    {
        return GetMetric(8);
    }
    void SetSizeCaption(bCPoint const & a_Size)
    {
        SetMetric(8, a_Size);
    }
    bCPoint GetSizeIcon() const
    {
        return GetMetric(9);
    }
    void SetSizeIcon(bCPoint const & a_Size)
    {
        SetMetric(9, a_Size);
    }
    bCPoint GetSizeMinimize() const
    {
        return GetMetric(10);
    }
    void SetSizeMinimize(bCPoint const & a_Size)
    {
        SetMetric(10, a_Size);
    }
    bCPoint GetSizeRestore() const
    {
        return GetMetric(11);
    }
    void SetSizeRestore(bCPoint const & a_Size)
    {
        SetMetric(11, a_Size);
    }
    bCPoint GetSizeMaximize() const
    {
        return GetMetric(12);
    }
    void SetSizeMaximize(bCPoint const & a_Size)
    {
        SetMetric(12, a_Size);
    }
    bCPoint GetSizeClose() const
    {
        return GetMetric(13);
    }
    void SetSizeClose(bCPoint const & a_Size)
    {
        SetMetric(13, a_Size);
    }

    // A state's picture of an element of scroll bar 0 (horizontal) or 1
    // (vertical); empty, or nothing done, when the window, the bar, the
    // element or the state is missing.
    bCString GetScrollBarImage(TSI32 a_iBar, TSI32 a_iElement, TSI32 a_iState) const;
    void     SetScrollBarImage(TSI32 a_iBar, TSI32 a_iElement, TSI32 a_iState, IRKGuiBitmap2 * a_pBitmap);
    // False without a live window.
    TSBool GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) const;
    TSBool SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo);

protected:
    TSU32 GetCreationStyle() const override;

private:
    TSBool GetStyleBit(TSU32 a_u32Bit) const;
    void   SetStyleBit(TSU32 a_u32Bit, TSBool a_bOn);

    eCGuiBitmapProxy2 * m_pImages;
};

#endif

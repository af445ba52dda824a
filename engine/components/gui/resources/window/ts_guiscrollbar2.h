#ifndef TS_GUISCROLLBAR2_H_INCLUDED
#define TS_GUISCROLLBAR2_H_INCLUDED

// eCGuiScrollBar2: the designable scroll bar over the GUI module's
// "ScrollBar" window. Range, page, position and orientation live in the
// window, which orders the ends of the range, limits the page and clamps
// the position between the minimum and the maximum less the page plus one;
// without a window the getters answer 0 and false and the setters do
// nothing. The object keeps the control ID of a buddy among its siblings
// (0xFFFF: none), which shows a text for the bar, and one bitmap reference
// per image.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"

class CFXScrollBar;

class ENGINE_EXPORT eCGuiScrollBar2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiScrollBar2, eCGuiWindow2)

public:
    // The images, in the order of their fields.
    enum eEImage : TSI32
    {
        eEImage_HorzArrowLeft,
        eEImage_HorzArrowRight,
        eEImage_HorzThumb,
        eEImage_HorzTrack,
        eEImage_VertArrowUp,
        eEImage_VertArrowDown,
        eEImage_VertThumb,
        eEImage_VertTrack,
        eEImage_Count
    };

    // The buddy ID that names no control.
    static constexpr TSU16 ms_u16NoLabel = 0xFFFF;

    eCGuiScrollBar2();
    // A copy takes the label ID and its own reference on every bitmap; it
    // has no window.
    eCGuiScrollBar2(eCGuiScrollBar2 const & a_Source);
    eCGuiScrollBar2 & operator=(eCGuiScrollBar2 const & a_Source);
    ~eCGuiScrollBar2() override;

public:
    using eCGuiWindow2::Create;
    // A visible "ScrollBar" of 150 x 50 at the position, control ID 0xFFFF.
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;
    void            InitElements() override;
    // The label ID 0xFFFF, then the window base's.
    bEResult PostInitializeProperties() override;

    TSI32 GetPos() const;
    void  SetPos(TSI32 const & a_iPos);
    TSI32 GetRangeMin() const;
    void  SetRangeMin(TSI32 const & a_iMin);
    TSI32 GetRangeMax() const;
    void  SetRangeMax(TSI32 const & a_iMax);
    TSI32 GetPageSize() const;
    void  SetPageSize(TSI32 const & a_iPage);
    // Window style bit 0x1.
    TSBool GetVertical() const;
    void   SetVertical(TSBool const & a_bOn);

    TSU16 const & GetLabelID() const { return m_u16LabelID; }
    TSU16 &       AccessLabelID() { return m_u16LabelID; }
    // Announces the change before and after.
    void SetLabelID(TSU16 const & a_u16ID);
    // The text of the buddy; nothing without a window, a label ID, a parent
    // or a sibling of that ID.
    void SetBuddyText(bCUnicodeString const & a_strText);

    using eCGuiWindow2::GetImage;
    using eCGuiWindow2::SetImage;
    // The image the window shows for it (state 0); the name given to the
    // holder and to the window.
    bCString GetImage(eEImage a_enuImage) const;
    void     SetImage(eEImage a_enuImage, bCString const & a_strName);
    bCString GetImageHolderName(eEImage a_enuImage) const;
    // The window's image index of each image.
    static TSI32 GetImageElement(eEImage a_enuImage);

#define TS_GUISCROLLBAR2_IMAGE(NAME)                                                                                   \
    bCString GetImg##NAME() const                                                                                      \
    {                                                                                                                  \
        return GetImage(eEImage_##NAME);                                                                               \
    }                                                                                                                  \
    void SetImg##NAME(bCString const & a_strName)                                                                      \
    {                                                                                                                  \
        SetImage(eEImage_##NAME, a_strName);                                                                           \
    }
    TS_GUISCROLLBAR2_IMAGE(HorzArrowLeft)
    TS_GUISCROLLBAR2_IMAGE(HorzArrowRight)
    TS_GUISCROLLBAR2_IMAGE(HorzThumb)
    TS_GUISCROLLBAR2_IMAGE(HorzTrack)
    TS_GUISCROLLBAR2_IMAGE(VertArrowUp)
    TS_GUISCROLLBAR2_IMAGE(VertArrowDown)
    TS_GUISCROLLBAR2_IMAGE(VertThumb)
    TS_GUISCROLLBAR2_IMAGE(VertTrack)
#undef TS_GUISCROLLBAR2_IMAGE

protected:
    // The framework window as the framework's scroll bar; null before the
    // window exists.
    CFXScrollBar *  GetScrollBar() const;
    TSWChar const * GetWndClassName() const override;

private:
    TSU16             m_u16LabelID = ms_u16NoLabel;
    eCGuiBitmapProxy2 m_aImages[eEImage_Count];
};

#endif

#ifndef TS_GUIPROGRESSBAR2_H_INCLUDED
#define TS_GUIPROGRESSBAR2_H_INCLUDED

// eCGuiProgressBar2: the designable progress bar over the GUI module's
// "ProgressBar" window. The object keeps none of the bar's numbers: the
// position, the range, the step and the two style switches live in the
// window, and every accessor reads or writes it (without a window the
// getters answer 0 and false and the setters do nothing). What the object
// keeps is one bitmap reference per image, which keeps the bitmap the
// window shows alive.
//
// The range travels to the window in the module's 16-bit range message:
// each limit is taken modulo 65536 and read unsigned, and the window puts
// the smaller limit first and keeps the position inside the range.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"

class CFXProgressBar;

class ENGINE_EXPORT eCGuiProgressBar2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiProgressBar2, eCGuiWindow2)

public:
    // The images, in the order of their properties.
    enum eEImage : TSI32
    {
        eEImage_HorzTrack,
        eEImage_HorzBar,
        eEImage_HorzBarLight,
        eEImage_HorzOverlay,
        eEImage_VertTrack,
        eEImage_VertBar,
        eEImage_VertBarLight,
        eEImage_VertOverlay,
        eEImage_Count
    };

    eCGuiProgressBar2();
    // A copy holds its own reference on every bitmap; it has no window.
    eCGuiProgressBar2(eCGuiProgressBar2 const & a_Source);
    eCGuiProgressBar2 & operator=(eCGuiProgressBar2 const & a_Source);
    ~eCGuiProgressBar2() override;

public:
    using eCGuiWindow2::Create;
    // A visible "ProgressBar" of 100 x 60 at the position, control ID 0xFFFF.
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;
    void            InitElements() override;

    TSI32 GetPos() const;
    void  SetPos(TSI32 const & a_iPos);
    TSI32 GetRangeMin() const;
    void  SetRangeMin(TSI32 const & a_iMin);
    TSI32 GetRangeMax() const;
    void  SetRangeMax(TSI32 const & a_iMax);
    // Read by setting 0 and the old value back, so it stays.
    TSI32  GetStep() const;
    void   SetStep(TSI32 const & a_iStep);
    TSBool GetVertical() const;
    void   SetVertical(TSBool const & a_bOn);
    TSBool GetSmooth() const;
    void   SetSmooth(TSBool const & a_bOn);

    using eCGuiWindow2::GetImage;
    using eCGuiWindow2::SetImage;
    // The name of the bitmap the window shows for the image; empty when it
    // shows none or there is no window.
    bCString GetImage(eEImage a_enuImage) const;
    // The holder takes the name; the window shows its bitmap, or none.
    void SetImage(eEImage a_enuImage, bCString const & a_strName);

#define TS_GUIPROGRESSBAR2_IMAGE(NAME)                                                                                 \
    bCString GetImg##NAME() const                                                                                      \
    {                                                                                                                  \
        return GetImage(eEImage_##NAME);                                                                               \
    }                                                                                                                  \
    void SetImg##NAME(bCString const & a_strName)                                                                      \
    {                                                                                                                  \
        SetImage(eEImage_##NAME, a_strName);                                                                           \
    }
    TS_GUIPROGRESSBAR2_IMAGE(HorzTrack)
    TS_GUIPROGRESSBAR2_IMAGE(HorzBar)
    TS_GUIPROGRESSBAR2_IMAGE(HorzBarLight)
    TS_GUIPROGRESSBAR2_IMAGE(HorzOverlay)
    TS_GUIPROGRESSBAR2_IMAGE(VertTrack)
    TS_GUIPROGRESSBAR2_IMAGE(VertBar)
    TS_GUIPROGRESSBAR2_IMAGE(VertBarLight)
    TS_GUIPROGRESSBAR2_IMAGE(VertOverlay)
#undef TS_GUIPROGRESSBAR2_IMAGE

    // The name the holder keeps.
    bCString GetImageHolderName(eEImage a_enuImage) const;

protected:
    // The framework window as the framework's progress bar; null before the
    // window exists.
    CFXProgressBar * GetProgressBar() const;
    TSWChar const *  GetWndClassName() const override;

private:
    eCGuiBitmapProxy2 m_aImages[eEImage_Count];
};

#endif

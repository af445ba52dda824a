#ifndef TS_GUITRACKBAR2_H_INCLUDED
#define TS_GUITRACKBAR2_H_INCLUDED

// eCGuiTrackBar2: the designable track bar (slider) over the GUI module's
// "TrackBar" window. Its numbers and switches live in the window and the
// accessors read and write it (without a window the getters answer 0,
// false and "eETicSide_Right" and the setters do nothing). The object keeps
// the tic frequency last given (the window cannot be asked for it), the
// control ID of a buddy label among its siblings (0xFFFF: none) and one
// bitmap reference per image.
//
// The window reports every change of position with a scroll message to its
// parent, which the module passes on to the track bar when the parent
// leaves it alone. The track bar takes every such message it sees, whatever
// window it names, and shows the position (the signed high word) in the
// buddy label. Option sliders override OnWndMsg, write their own buddy text
// with SetBuddyText and pass everything else on to this class.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"

class CFXSliderCtrl;

// The side on which the tics are drawn (style bits 0x0C).
enum eETicSide : TSI32
{
    eETicSide_Right = 0,
    eETicSide_Left  = 1,
    eETicSide_Both  = 2
};
TS_DECLARE_PROPERTY_ENUM(eETicSide)

class ENGINE_EXPORT eCGuiTrackBar2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiTrackBar2, eCGuiWindow2)

public:
    // The images, in the order of their properties.
    enum eEImage : TSI32
    {
        eEImage_HorzThumb,
        eEImage_HorzChannel,
        eEImage_HorzSelRange,
        eEImage_HorzTic,
        eEImage_VertThumb,
        eEImage_VertChannel,
        eEImage_VertSelRange,
        eEImage_VertTic,
        eEImage_Count
    };

    // The buddy label ID that names no label.
    static constexpr TSU16 ms_u16NoLabel = 0xFFFF;
    // The length a new window gives its thumb: the height of the GUI
    // module's default thumb element.
    static constexpr TSI32 ms_iDefaultThumbLength = 22;

    eCGuiTrackBar2();
    // A copy takes the tic frequency, the label ID and its own reference on
    // every bitmap; it has no window.
    eCGuiTrackBar2(eCGuiTrackBar2 const & a_Source);
    eCGuiTrackBar2 & operator=(eCGuiTrackBar2 const & a_Source);
    ~eCGuiTrackBar2() override;

public:
    using eCGuiWindow2::Create;
    // A visible "TrackBar" of 100 x 60 at the position, control ID 0xFFFF.
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;
    void            InitElements() override;
    // The label ID 0xFFFF, then the window base's.
    bEResult PostInitializeProperties() override;
    // The scroll messages (0x114, 0x115) end here with the answer 0 and the
    // position shown in the buddy label; every other message goes on to the
    // window base.
    TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

    TSI32 GetPos() const;
    void  SetPos(TSI32 const & a_iPos);
    TSI32 GetRangeMin() const;
    void  SetRangeMin(TSI32 const & a_iMin);
    TSI32 GetRangeMax() const;
    void  SetRangeMax(TSI32 const & a_iMax);
    TSI32 GetLineSize() const;
    void  SetLineSize(TSI32 const & a_iSize);
    TSI32 GetPageSize() const;
    void  SetPageSize(TSI32 const & a_iSize);
    TSI32 GetSelStart() const;
    void  SetSelStart(TSI32 const & a_iStart);
    TSI32 GetSelEnd() const;
    void  SetSelEnd(TSI32 const & a_iEnd);
    // The window's thumb length, fixed or sized by the window itself.
    // Without a window: the length a new window would take on, since a
    // document written then is read into a new window; setting does
    // nothing then.
    TSI32 GetThumbLength() const;
    void  SetThumbLength(TSI32 const & a_iLength);
    // The copy, window or not; setting gives the value to the window when
    // there is one and keeps it in any case.
    TSI32 GetTicFreq() const { return m_iTicFreq; }
    void  SetTicFreq(TSI32 const & a_iFreq);

    TSBool GetAutoTics() const;
    void   SetAutoTics(TSBool const & a_bOn);
    TSBool GetNoTics() const;
    void   SetNoTics(TSBool const & a_bOn);
    TSBool GetFixedLength() const;
    void   SetFixedLength(TSBool const & a_bOn);
    TSBool GetNoThumb() const;
    void   SetNoThumb(TSBool const & a_bOn);
    TSBool GetVertical() const;
    void   SetVertical(TSBool const & a_bOn);
    TSBool GetDownIsLeft() const;
    void   SetDownIsLeft(TSBool const & a_bOn);
    TSBool GetReversed() const;
    void   SetReversed(TSBool const & a_bOn);

    // 0x04 reads Left, 0x08 Both, anything else (both bits too) Right.
    bTPropertyContainer<eETicSide> GetTicSide() const;
    void                           SetTicSide(bTPropertyContainer<eETicSide> const & a_enuSide);

    TSU16 const & GetLabelID() const { return m_u16LabelID; }
    TSU16 &       AccessLabelID() { return m_u16LabelID; }
    // Announces the change before and after.
    void SetLabelID(TSU16 const & a_u16ID);
    // The text of the buddy label; nothing without a window, a label ID, a
    // parent or a sibling of that ID.
    void SetBuddyText(bCUnicodeString const & a_strText);

    using eCGuiWindow2::GetImage;
    using eCGuiWindow2::SetImage;
    bCString GetImage(eEImage a_enuImage) const;
    void     SetImage(eEImage a_enuImage, bCString const & a_strName);
    bCString GetImageHolderName(eEImage a_enuImage) const;

#define TS_GUITRACKBAR2_IMAGE(NAME)                                                                                    \
    bCString GetImg##NAME() const                                                                                      \
    {                                                                                                                  \
        return GetImage(eEImage_##NAME);                                                                               \
    }                                                                                                                  \
    void SetImg##NAME(bCString const & a_strName)                                                                      \
    {                                                                                                                  \
        SetImage(eEImage_##NAME, a_strName);                                                                           \
    }
    TS_GUITRACKBAR2_IMAGE(HorzThumb)
    TS_GUITRACKBAR2_IMAGE(HorzChannel)
    TS_GUITRACKBAR2_IMAGE(HorzSelRange)
    TS_GUITRACKBAR2_IMAGE(HorzTic)
    TS_GUITRACKBAR2_IMAGE(VertThumb)
    TS_GUITRACKBAR2_IMAGE(VertChannel)
    TS_GUITRACKBAR2_IMAGE(VertSelRange)
    TS_GUITRACKBAR2_IMAGE(VertTic)
#undef TS_GUITRACKBAR2_IMAGE

protected:
    // The framework window as the framework's slider; null before the
    // window exists.
    CFXSliderCtrl * GetSliderCtrl() const;
    TSWChar const * GetWndClassName() const override;

private:
    TSBool GetTrackStyle(TSU32 a_u32Bit) const;
    void   SetTrackStyle(TSU32 a_u32Bit, TSBool a_bOn);

    TSI32             m_iTicFreq   = -1;
    TSU16             m_u16LabelID = ms_u16NoLabel;
    eCGuiBitmapProxy2 m_aImages[eEImage_Count];
};

#endif

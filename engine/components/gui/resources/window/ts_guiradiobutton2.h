#ifndef TS_GUIRADIOBUTTON2_H_INCLUDED
#define TS_GUIRADIOBUTTON2_H_INCLUDED

// eCGuiRadioButton2: a button of kind 4 (set by the program) or, with Auto,
// kind 9 (the module checks it on a click and unchecks the other automatic
// radio buttons of its group). The circle images are element 11 of the
// window: states 0 to 3 the unchecked circle by visual state (normal, hot,
// pushed, disabled), 4 to 7 the checked one drawn over it. PushLike (style
// bit 0x1000) draws the button as the push face instead, pushed while
// checked.

#include "engine/components/gui/resources/window/ts_guibutton2.h"

class ENGINE_EXPORT eCGuiRadioButton2 : public eCGuiButton2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiRadioButton2, eCGuiButton2)

public:
    // The holders, by the state index of element 11.
    enum eECircle : TSI32
    {
        eECircle_UncheckNormal   = 0,
        eECircle_UncheckHot      = 1,
        eECircle_UncheckPushed   = 2,
        eECircle_UncheckDisabled = 3,
        eECircle_CheckNormal     = 4,
        eECircle_CheckHot        = 5,
        eECircle_CheckPushed     = 6,
        eECircle_CheckDisabled   = 7,
        eECircle_Count           = 8
    };

    eCGuiRadioButton2();
    eCGuiRadioButton2(eCGuiRadioButton2 const & a_Source);
    eCGuiRadioButton2 & operator=(eCGuiRadioButton2 const & a_Source);
    ~eCGuiRadioButton2() override;

public:
    // The window base's elements only (no standard face).
    void InitElements() override;

    TSBool GetPushLike() const;
    void   SetPushLike(TSBool const & a_bOn);
    // Kind 9 rather than 4; false and nothing without a window.
    TSBool GetAuto() const;
    void   SetAuto(TSBool const & a_bOn);

    bCString                  GetCircle(eECircle a_enuCircle) const;
    void                      SetCircle(eECircle a_enuCircle, bCString const & a_strName);
    eCGuiBitmapProxy2 const & GetCircleHolder(eECircle a_enuCircle) const;

#define TS_GUIRADIOBUTTON2_IMAGE(NAME, CIRCLE)                                                                         \
    bCString GetImg##NAME() const                                                                                      \
    {                                                                                                                  \
        return GetCircle(CIRCLE);                                                                                      \
    }                                                                                                                  \
    void SetImg##NAME(bCString const & a_strName)                                                                      \
    {                                                                                                                  \
        SetCircle(CIRCLE, a_strName);                                                                                  \
    }
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioNormal, eECircle_CheckNormal)
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioHot, eECircle_CheckHot)
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioPushed, eECircle_CheckPushed)
    TS_GUIRADIOBUTTON2_IMAGE(CheckRadioDisabled, eECircle_CheckDisabled)
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioNormal, eECircle_UncheckNormal)
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioHot, eECircle_UncheckHot)
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioPushed, eECircle_UncheckPushed)
    TS_GUIRADIOBUTTON2_IMAGE(UncheckRadioDisabled, eECircle_UncheckDisabled)
#undef TS_GUIRADIOBUTTON2_IMAGE

private:
    eCGuiBitmapProxy2 m_aCircles[eECircle_Count];
};

#endif

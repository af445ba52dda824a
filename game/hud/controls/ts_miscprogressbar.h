#ifndef TS_MISCPROGRESSBAR_H_INCLUDED
#define TS_MISCPROGRESSBAR_H_INCLUDED

// gCMiscProgressBar: one figure of a special entity as a bar (hit points,
// mana or the time left of its special status effect), read afresh before
// every paint and coloured from a colour scale chosen by the figure. It can
// pulse while the filled fraction lies in a band, stay unpainted while
// empty, and shows itself only from "VisibleMode" on.
//
// A bar whose maximum equals its minimum counts as empty (fraction 0), and
// a "FlashDelay" of 0 gives a steady full alpha instead of a pulse.

#include "engine/components/gui/resources/window/ts_guiprogressbar2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

enum gEMiscInfo : TSI32
{
    gEMiscInfo_Guild        = 0,
    gEMiscInfo_StatusEffect = 1,
    gEMiscInfo_Health       = 2,
    gEMiscInfo_Mana         = 3
};
TS_DECLARE_PROPERTY_ENUM(gEMiscInfo)

class GAME_EXPORT gCMiscProgressBar : public eCGuiProgressBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCMiscProgressBar, eCGuiProgressBar2)

public:
    // The millisecond clock the flash measures with (null: the platform's).
    typedef TSU32 (*FClock)();
    static void SetClockSource(FClock a_pfnClock);

    gCMiscProgressBar();
    ~gCMiscProgressBar() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void     OnPopulate() override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    void ApplyColorScale(TSI32 a_iMin, TSI32 a_iMax, TSI32 a_iPosition);
    void ApplyFlash(TSI32 a_iMin, TSI32 a_iMax, TSI32 a_iPosition);
    bool IsBarEmpty() const;
    // The filled fraction: the position over the range's width, 0 for a
    // range without width.
    static TSF32 CalcFraction(TSI32 a_iMin, TSI32 a_iMax, TSI32 a_iPosition);
    // Rebuilds the scale's stops for the current "InfoType".
    void RebuildColorScale();

    bTPropertyContainer<gESpecialEntity> const & GetCharacter() const { return m_enuCharacter; }
    void                                    SetCharacter(gESpecialEntity a_enuWhich) { m_enuCharacter = a_enuWhich; }
    TSBool                                  GetHideEmpty() const { return m_bHideEmpty; }
    void                                    SetHideEmpty(TSBool a_bHide) { m_bHideEmpty = a_bHide; }
    bTPropertyContainer<gEMiscInfo> const & GetInfoType() const { return m_enuInfoType; }
    // Announced, so the colour scale follows.
    void                                    SetInfoType(gEMiscInfo a_enuType);
    TSBool                                  GetEnableColorScale() const { return m_bEnableColorScale; }
    void                                    SetEnableColorScale(TSBool a_bOn) { m_bEnableColorScale = a_bOn; }
    TSBool                                  GetEnableFlash() const { return m_bEnableFlash; }
    void                                    SetEnableFlash(TSBool a_bOn) { m_bEnableFlash = a_bOn; }
    TSF32                                   GetMinFlashPercentage() const { return m_fMinFlash; }
    void                                    SetMinFlashPercentage(TSF32 a_fValue) { m_fMinFlash = a_fValue; }
    TSF32                                   GetMaxFlashPercentage() const { return m_fMaxFlash; }
    void                                    SetMaxFlashPercentage(TSF32 a_fValue) { m_fMaxFlash = a_fValue; }
    TSU32                                   GetFlashDelay() const { return m_u32FlashDelay; }
    void                                    SetFlashDelay(TSU32 a_u32Delay) { m_u32FlashDelay = a_u32Delay; }
    bTPropertyContainer<gEPageMode> const & GetVisibleMode() const { return m_enuVisibleMode; }
    void                                    SetVisibleMode(gEPageMode a_enuMode) { m_enuVisibleMode = a_enuMode; }
    eCColorScale const &                    GetColorScale() const { return m_ColorScale; }
    eCEntityStringProxy const &             GetEntity() const { return m_Entity; }
    TSI32                                   GetFlashState() const { return m_iFlashState; }

private:
    LRESULT SendToBar(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const;

private:
    bTPropertyContainer<gESpecialEntity> m_enuCharacter;
    TSBool                               m_bHideEmpty = TSFalse;
    bTPropertyContainer<gEMiscInfo>      m_enuInfoType;
    TSBool                               m_bEnableColorScale = TSTrue;
    TSBool                               m_bEnableFlash      = TSFalse;
    TSF32                                m_fMinFlash         = 0.0f;
    TSF32                                m_fMaxFlash         = 0.1f;
    TSU32                                m_u32FlashDelay     = 200;
    bTPropertyContainer<gEPageMode>      m_enuVisibleMode;
    eCEntityStringProxy                  m_Entity;
    eCColorScale                         m_ColorScale;
    // The "InfoType" the scale was last built for: a value the property
    // system stored without announcing it still gets its stops.
    TSI32 m_iScaleType    = -1;
    TSI32 m_iFlashState   = 0;
    TSU32 m_u32FlashStart = 0;
};

#endif

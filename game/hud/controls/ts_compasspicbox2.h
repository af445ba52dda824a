#ifndef TS_COMPASSPICBOX2_H_INCLUDED
#define TS_COMPASSPICBOX2_H_INCLUDED

// gCCompassPicbox2: the HUD compass. Its picture (the rose) is drawn turned
// by the negative of the player's heading at every paint: the angle between
// the horizontal part of "PC_Hero"'s forward axis and the world's +Z axis,
// positive towards +X. It hides itself in page modes below "VisibleMode".

#include "engine/components/gui/resources/window/ts_guipicturebox2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class bCVector;

class GAME_EXPORT gCCompassPicbox2 : public eCGuiPictureBox2
{
    TS_DECLARE_PROPERTYOBJECT(gCCompassPicbox2, eCGuiPictureBox2)

public:
    gCCompassPicbox2();
    ~gCCompassPicbox2() override;

public:
    // The rotation the rose is drawn with for a forward axis: minus the
    // heading, from -pi to pi. An axis without a horizontal part gives
    // -pi/2.
    static TSF32 GetRoseRotation(bCVector const & a_vecForward);
    // The rotation for "PC_Hero"'s forward axis now; 0 (north) without
    // that entity or when it is no geometry entity.
    static TSF32 GetPlayerRoseRotation();

    bEResult PostInitializeProperties() override;
    // 0x804D (new mode first): visible in mode 0 and from "VisibleMode" up;
    // answers false. Others go to the window.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

    bTPropertyContainer<gEPageMode> const & GetVisibleMode() const { return m_enuVisibleMode; }
    void                                    SetVisibleMode(gEPageMode a_enuMode) { m_enuVisibleMode = a_enuMode; }

protected:
    void OnPaintPicture(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                        TSI32 a_iStyle) override;

private:
    bTPropertyContainer<gEPageMode> m_enuVisibleMode;
};

#endif

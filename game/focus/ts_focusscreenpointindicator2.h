#ifndef TS_FOCUSSCREENPOINTINDICATOR2_H_INCLUDED
#define TS_FOCUSSCREENPOINTINDICATOR2_H_INCLUDED

// gCFocusScreenPointIndicator2 draws one image at a fixed place of the screen
// (by default a 32 x 32 pixel image at the centre) in the GUI's frame while
// its mode is current. OnCalcBlendFactor may drive the image's opacity
// (written through the address of a float that starts at 1); the shown
// opacity follows it through the peak follower with BlendDelay and is drawn
// clamped to [0, 1]. The quad is placed in plain viewport pixels whatever
// the GUI's draw scale, and only once the image's data is loaded.
//
// Activate locks the image and registers the draw callback; a second
// Activate keeps the image it holds and takes no second lock, so the one
// Deactivate gives back exactly what was taken.

#include "bedrock/math/ts_vector2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/focus/ts_focusindicator2.h"

class eCImageResource2;
class eCSprite;

class GAME_EXPORT gCFocusScreenPointIndicator2 : public gCFocusIndicator2, public eIGuiDrawCallback
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusScreenPointIndicator2, gCFocusIndicator2)

public:
    gCFocusScreenPointIndicator2();
    ~gCFocusScreenPointIndicator2() override;

public:
    bEResult PostInitializeProperties() override;
    void     Activate() override;
    void     Deactivate() override;
    void     OnPostRender() override;

    // The GUI frame: the quad into the sprite, which is flushed.
    void OnBeginFrame(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite) override;
    void OnEndFrame(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite) override;
    // Appends the frame's quad to the sprite without flushing it; false when
    // nothing is drawn (no image held, its data not loaded, no mixer).
    bool AppendQuad(eCSprite & a_Sprite);

    // The colour of an opacity: its byte in the top bits, over white.
    static TSU32 GetQuadColor(TSF32 a_fOpacity);

    eCScriptProxyScript & AccessOnCalcBlendFactor() { return m_OnCalcBlendFactor; }
    void                  SetImage(bCString const & a_strImage) { m_strImage = a_strImage; }
    void                  SetSize(bCVector2 const & a_vecSize) { m_vecSize = a_vecSize; }
    void                  SetPosition(bCVector2 const & a_vecPosition) { m_vecPosition = a_vecPosition; }
    void                  SetBlendDelay(TSF32 a_fDelay) { m_fBlendDelay = a_fDelay; }
    bCVector2 const &     GetSize() const { return m_vecSize; }
    bCVector2 const &     GetPosition() const { return m_vecPosition; }
    eCImageResource2 *    GetHeldImage() const { return m_pImage; }
    TSF32                 GetShownOpacity() const { return m_fPeakValue; }
    TSF32                 GetOpacityTarget() const { return m_fPeakTarget; }

private:
    eCScriptProxyScript m_OnCalcBlendFactor;
    bCString            m_strImage;
    bCVector2           m_vecSize{32.0f, 32.0f};
    bCVector2           m_vecPosition{0.5f, 0.5f};
    TSF32               m_fBlendDelay = 0.0f;

    eCImageResource2 * m_pImage      = nullptr;
    TSF32              m_fPeakTarget = 0.0f;
    TSF32              m_fPeakValue  = 0.0f;
};

#endif

#ifndef TS_HINTSTATIC_H_INCLUDED
#define TS_HINTSTATIC_H_INCLUDED

// gCHintStatic: shows the tutorial admin's current hint (its image, its
// text, or the text over the image) in its client area, its window or the
// whole GUI screen. Every paint first lets the admin move on to the next
// hint once the hint delay has passed; the delay ("Delay") lives in the
// admin, so every hint static shares it. Without an admin, a GUI device or
// a texture the control paints as a plain static.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class eCGuiDevice2;
class eCGuiTexture2;

enum gEPaintArea : TSI32
{
    gEPaintArea_Client  = 0,
    gEPaintArea_Window  = 1,
    gEPaintArea_Desktop = 2
};
TS_DECLARE_PROPERTY_ENUM(gEPaintArea)

class GAME_EXPORT gCHintStatic : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCHintStatic, eCGuiStatic2)

public:
    // What a paint draws: "View" numbers.
    static constexpr TSI32 ms_iViewImage     = 0;
    static constexpr TSI32 ms_iViewText      = 1;
    static constexpr TSI32 ms_iViewImageText = 2;
    // Stretched in both directions.
    static constexpr TSU32 ms_u32ImageFlags = 27;

    gCHintStatic();
    gCHintStatic(gCHintStatic const &)             = delete;
    gCHintStatic & operator=(gCHintStatic const &) = delete;
    ~gCHintStatic() override;

public:
    // Client area and image with text, the shared delay 1.0, a texture.
    bEResult PostInitializeProperties() override;
    // The font "FNT_SUBTITLE"; no colours are set.
    void    InitElements() override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    // The screen rectangle a paint fills, by "PaintArea".
    virtual void GetPaintRect(bCRect & a_Rect);

    bTPropertyContainer<gEPaintArea> const & GetPaintArea() const { return m_enuPaintArea; }
    void                                     SetPaintArea(gEPaintArea a_enuArea);
    bTPropertyContainer<gEInfoView> const &  GetView() const { return m_enuView; }
    void                                     SetView(gEInfoView a_enuView);
    // The tutorial admin's hint delay; -1 without an admin, where a write
    // does nothing.
    TSF32    GetDelay() const;
    void     SetDelay(TSF32 const & a_fDelay);
    bCString GetImageName() const;
    void     SetImageName(bCString const & a_strName);

    eCGuiTexture2 * GetTexture() const { return m_pTexture; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // The hint's image and text; overridable so that a caller can see what
    // is drawn.
    virtual void OnPaintHintImage(eCGuiDevice2 * a_pDevice, bCRect const & a_Rect);
    virtual void OnPaintHintText(eCGuiDevice2 * a_pDevice, bCUnicodeString const & a_strText, bCRect const & a_Rect);

private:
    bTPropertyContainer<gEPaintArea> m_enuPaintArea;
    bTPropertyContainer<gEInfoView>  m_enuView;
    eCGuiTexture2 *                  m_pTexture = nullptr;
};

#endif

#ifndef TS_PICTURESTATIC2_H_INCLUDED
#define TS_PICTURESTATIC2_H_INCLUDED

// gCPictureStatic2: the HUD's full-screen picture with a subtitle text
// over it (font "FNT_SUBTITLE"). The picture is loaded into the window's
// own texture; the window shows only while the texture has image data, so
// a picture that cannot be loaded leaves it hidden. The same texture is
// reused for every later picture.
//
// A paint draws relative to the GUI's desktop window, not to the control:
// the picture over the whole desktop rectangle (opaque white, image flags
// 27), then the window text as a caption of up to three lines of the font
// near the bottom edge (10 pixels in from the sides, 4 up from the bottom;
// centred, word-broken, white). Without a device nothing is drawn; without
// a loaded font only the caption is left out.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game_export.h"

class IRKGuiDevice2;
class eCGuiTexture2;

class GAME_EXPORT gCPictureStatic2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCPictureStatic2, eCGuiStatic2)

public:
    gCPictureStatic2();
    ~gCPictureStatic2() override;
    gCPictureStatic2(gCPictureStatic2 const &)             = delete;
    gCPictureStatic2 & operator=(gCPictureStatic2 const &) = delete;

public:
    void InitElements() override;

    // Loads the named picture into the texture; true when it has image
    // data afterwards.
    virtual TSBool LoadPicture(bCString const & a_strFileName);
    // Shows the window when the texture has data; hides it otherwise.
    void            ShowIfLoaded();
    void            SetPicture(eCGuiTexture2 * a_pTexture);
    void            UpdateVisibility();
    TSBool          HasPicture() const { return m_bLoaded; }
    eCGuiTexture2 * GetTexture() const { return m_pTexture; }

    // Clears the transparent extended style.
    TSBool  PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    // The two paint steps on the device into the desktop rectangle.
    void OnPaintPicture(IRKGuiDevice2 * a_pDevice, bCRect const & a_Desktop);
    void OnPaintCaption(IRKGuiDevice2 * a_pDevice, bCRect const & a_Desktop);

private:
    eCGuiTexture2 * m_pTexture = nullptr;
    TSBool          m_bLoaded  = TSFalse;
};

#endif

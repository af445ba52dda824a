#ifndef TS_PICTURESTATIC2_H_INCLUDED
#define TS_PICTURESTATIC2_H_INCLUDED

// gCPictureStatic2: the HUD's full-screen picture with a subtitle text
// over it (font "FNT_SUBTITLE"). The picture is loaded into the window's
// own texture; the window shows only while the texture has image data, so
// a picture that cannot be loaded leaves it hidden. This is the window's
// least form: it loads and shows, and draws as a plain static.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game_export.h"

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
    void   ShowIfLoaded();
    void   SetPicture(eCGuiTexture2 * a_pTexture);
    void   UpdateVisibility();
    TSBool HasPicture() const { return m_bLoaded; }

private:
    eCGuiTexture2 * m_pTexture = nullptr;
    TSBool          m_bLoaded  = TSFalse;
};

#endif

#ifndef TS_HUDSYSTEM2_H_INCLUDED
#define TS_HUDSYSTEM2_H_INCLUDED

// gCHudSystem2: the HUD's windows and their life. Only what the application,
// the session, the action admin and the dialogue call is here: the HUD
// system of the running game (the first one made while none lives; none in
// the running game yet: the HUD module that owns it is not part of the game
// so far), its reaction to a new window size, the pages it opens and closes
// by name, the numbered pages it switches to (Open answers false while a
// blocking window is up, and then opens nothing) and closes, the lines of
// the game log, and the page mode, a plain value here (None until set).
//
// A page mode that takes the keys for the HUD's own use (Lockpick: the
// lock-picking display reads the movement keys) keeps the actions from the
// player; the action admin still records every key's state, so the "pressed
// this frame" flags stay readable for the script that runs the mode.

#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "game_export.h"

// How much of the HUD shows; controls compare the number.
enum gEPageMode
{
    gEPageMode_None      = 0,
    gEPageMode_Panorama  = 1,
    gEPageMode_Dialog    = 3,
    gEPageMode_UserMin   = 4,
    gEPageMode_Lockpick  = 5,
    gEPageMode_UserSlots = 6,
    gEPageMode_UserMax   = 7
};

// The numbered pages (1 the game's own, 10 trade, 11 dialogue, 13 to 15
// the main, game and load menus).
enum gEHudPage : TSI32
{
    gEHudPage_Game      = 1,
    gEHudPage_Trade     = 10,
    gEHudPage_Dialog    = 11,
    gEHudPage_Menu_Main = 13,
    gEHudPage_Menu_Game = 14,
    gEHudPage_Menu_Load = 15
};

class IRKGuiBitmap2;

// The kind of a game-log line; the log's look is the HUD's (the skills
// report their raises as 2).
enum gELogMessageType : TSI32
{
};

// One line of the game log as it was printed.
struct GAME_EXPORT gSGameLogLine
{
    bCUnicodeString  m_strText;
    gELogMessageType m_enuType = gELogMessageType(0);
    IRKGuiBitmap2 *  m_pIcon   = nullptr;
};

class GAME_EXPORT gCHudSystem2
{
public:
    // The HUD system; null while there is none.
    static gCHudSystem2 * GetInstance();

    gCHudSystem2();
    virtual ~gCHudSystem2();
    gCHudSystem2(gCHudSystem2 const &)             = delete;
    gCHudSystem2 & operator=(gCHudSystem2 const &) = delete;

    // The window's client area changed to that size.
    virtual void ReSize(TSI32 a_iWidth, TSI32 a_iHeight);
    virtual void OpenPage(bCString const & a_strPage);
    virtual void ClosePage(bCString const & a_strPage);

    // Switches to the page; false, opening nothing, while a blocking window
    // is up.
    virtual bool Open(gEHudPage a_enuPage);
    virtual void Close(gEHudPage a_enuPage);
    bool         IsPageOpen(gEHudPage a_enuPage) const;
    void         SetBlockingWindowVisible(bool a_bVisible) { m_bBlockingWindow = a_bVisible; }
    // Adds a line to the game log (kept in the order printed until the HUD
    // shows it); true. The size flag and the effect are the HUD's and not
    // kept.
    virtual bool PrintGameLog(bCUnicodeString const & a_strText, gELogMessageType a_enuType, IRKGuiBitmap2 * a_pIcon,
                              bool a_bLarge, char * a_pcEffect);
    bTObjArray<gSGameLogLine> const & GetGameLog() const { return m_arrGameLog; }

    // The picture window: one picture with a subtitle text over it. Showing
    // a picture empties the text, loads the image of that name and makes the
    // window visible exactly when the image has data; a subtitle replaces
    // only the text, so it shows only over a shown picture.
    virtual void            ShowPicture(bCString const & a_strFileName);
    virtual void            HidePicture();
    virtual void            ShowSubtitle(bCUnicodeString const & a_strText);
    bool                    IsPictureVisible() const { return m_bPictureVisible; }
    bCString const &        GetPictureName() const { return m_strPictureName; }
    bCUnicodeString const & GetPictureText() const { return m_strPictureText; }

    virtual gEPageMode GetPageMode() const { return m_enuPageMode; }
    virtual void       SetPageMode(gEPageMode const & a_enuMode, bool a_bSetUserMode);
    // True while the page mode takes the keys for the HUD (Lockpick).
    TSBool TakesInput() const { return GetPageMode() == gEPageMode_Lockpick; }

protected:
    // Loads the named image into the picture window's texture; true when
    // the texture has image data afterwards. No image resource reaches the
    // HUD yet, so none loads here.
    virtual bool LoadPicture(bCString const & a_strFileName);

private:
    gEPageMode                m_enuPageMode     = gEPageMode_None;
    bool                      m_bPictureVisible = false;
    bCString                  m_strPictureName;
    bCUnicodeString           m_strPictureText;
    bool                      m_bBlockingWindow = false;
    std::vector<TSI32>        m_arrOpenPages;
    bTObjArray<gSGameLogLine> m_arrGameLog;
};

#endif

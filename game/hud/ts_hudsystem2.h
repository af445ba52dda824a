#ifndef TS_HUDSYSTEM2_H_INCLUDED
#define TS_HUDSYSTEM2_H_INCLUDED

// gCHudSystem2: the HUD's windows and their life. Only what the application
// and the session call is here: the HUD system of the running game (none
// yet: the HUD module that owns it is not part of the game so far), its
// reaction to a new window size and the pages it opens and closes by name.

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class GAME_EXPORT gCHudSystem2
{
public:
    // The HUD system; null while there is none.
    static gCHudSystem2 * GetInstance();

    virtual ~gCHudSystem2();
    // The window's client area changed to that size.
    virtual void ReSize(TSI32 a_iWidth, TSI32 a_iHeight);
    virtual void OpenPage(bCString const & a_strPage);
    virtual void ClosePage(bCString const & a_strPage);
};

#endif

#ifndef TS_GAMEFOCUS_H_INCLUDED
#define TS_GAMEFOCUS_H_INCLUDED

// A focus module for the game's tests: registered under the focus module's
// name while it lives, it answers the focus entity the test sets.

#include "game/admin/ts_gamecomponents.h"
#include "game/focus/ts_focusmodule2.h"

class CTestFocusModule : public gCFocusModule2
{
public:
    CTestFocusModule() { g_RegisterGameComponent(*this, "gCFocusModule2"); }

    eCEntity * GetFocusEntity() const override { return m_pFocus; }

    eCEntity * m_pFocus = nullptr;
};

#endif

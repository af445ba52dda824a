/*
 * Gives back one holder's reference on a handle and passes the handle on for removal once nobody
 * holds it.
 */
#include "game/focus/ts_focusdeferred2.h"

#include "game/focus/ts_focusmodule2.h"

gCDeferredFocusCollector2::~gCDeferredFocusCollector2() = default;

void gCDeferredFocusCollector2::Release()
{
    if (!DropReference())
        return;
    // Has to stay the last step: the handle may be gone afterwards.
    if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
        pModule->CacheOut(this);
}

gCDeferredFocusIndicator2::~gCDeferredFocusIndicator2() = default;

void gCDeferredFocusIndicator2::Release()
{
    if (!DropReference())
        return;
    if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
        pModule->CacheOut(this);
}

#ifndef TS_WNDTREESTAMP_H_INCLUDED
#define TS_WNDTREESTAMP_H_INCLUDED

// The window tree's stamp: a count that moves on with every change of the
// tree's links (a window linked, unlinked or moved among its siblings, a
// window ended), of a window's user data, and of the window a framework
// wrapper stands for. Whoever keeps a copy of what it read from the tree can
// tell, by the stamp it read it at, that nothing of it changed since. It
// starts at 1 and never comes back to a value it had.

#include "bedrock/kernel/ts_types.h"
#include "panelkit_export.h"

extern "C" PANELKIT_EXPORT TSU64 g_u64RKWndTreeStamp;

inline TSU64 RKWnd_GetTreeStamp()
{
    return g_u64RKWndTreeStamp;
}

inline void RKWnd_NoteTreeChange()
{
    ++g_u64RKWndTreeStamp;
}

#endif

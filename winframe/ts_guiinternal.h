#ifndef TS_GUIINTERNAL_H_INCLUDED
#define TS_GUIINTERNAL_H_INCLUDED

// Internal to Winframe: the framework's GUI instance (null when none), read
// directly by the message path instead of through the exported accessors,
// whose calls go through the library's procedure table on every message.

class CFXGui;

extern CFXGui * g_pFXGuiInstance;

#endif

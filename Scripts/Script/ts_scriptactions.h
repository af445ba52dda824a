#ifndef TS_SCRIPTACTIONS_H_INCLUDED
#define TS_SCRIPTACTIONS_H_INCLUDED

// The action names the scripting library exports for animation and action
// operations: each is the action's own name ("OpenChest" ...); the routine
// component's "no action" is "None".

#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

SCRIPT_EXPORT extern bCString const g_strAction_None;
SCRIPT_EXPORT extern bCString const g_strAction_OpenChest;
SCRIPT_EXPORT extern bCString const g_strAction_OpenCupboard;
SCRIPT_EXPORT extern bCString const g_strAction_DrinkWaterBarrel;
SCRIPT_EXPORT extern bCString const g_strAction_Warn;
SCRIPT_EXPORT extern bCString const g_strAction_Roar;

#endif

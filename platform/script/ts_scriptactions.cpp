/*
 * Defines action names as shared constants, each text equal to its identifier's suffix.
 */
#include "platform/script/ts_scriptactions.h"

bCString const g_strAction_None("None");
bCString const g_strAction_OpenChest("OpenChest");
bCString const g_strAction_OpenCupboard("OpenCupboard");
bCString const g_strAction_DrinkWaterBarrel("DrinkWaterBarrel");

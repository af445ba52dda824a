/*
 * Defines the shared action names; the included header's extern declarations give these const
 * objects external linkage.
 */
#include "Scripts/Script/ts_scriptactions.h"

bCString const g_strAction_None("None");
bCString const g_strAction_OpenChest("OpenChest");
bCString const g_strAction_OpenCupboard("OpenCupboard");
bCString const g_strAction_DrinkWaterBarrel("DrinkWaterBarrel");
bCString const g_strAction_Warn("Warn");
bCString const g_strAction_Roar("Roar");

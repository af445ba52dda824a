#include "game/infos/ts_infolocation.h"

char const * const g_strInfoLocationID[gEInfoLocation_Count] = {"Main", "Harbor", "Monastery", "Don"};

bCString g_GetInfoLocationID(gEInfoLocation a_Location)
{
    // Values come from documents, so one outside the table must not index it.
    if (a_Location < gEInfoLocation_Main || a_Location >= gEInfoLocation_Count)
        return bCString();
    return bCString(g_strInfoLocationID[a_Location]);
}

#ifndef TS_OPENCONTAINERACTION_H_INCLUDED
#define TS_OPENCONTAINERACTION_H_INCLUDED

// Whether an action opens a container (a chest, a cupboard, a water
// barrel): an NPC interrupted in one may keep it. It belongs with the
// library's shared script functions and moves there when they arrive.

#include "Scripts/Script/ts_scriptactions.h"

inline bool IsOpenContainerAction(bCString const & a_strAction)
{
    return a_strAction == g_strAction_OpenChest || a_strAction == g_strAction_OpenCupboard ||
           a_strAction == g_strAction_DrinkWaterBarrel;
}

#endif

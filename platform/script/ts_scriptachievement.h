#ifndef TS_SCRIPTACHIEVEMENT_H_INCLUDED
#define TS_SCRIPTACHIEVEMENT_H_INCLUDED

// Achievement: the scripting library's hooks of the achievement admin. The
// admin is not part of the game yet; each hook is logged (ScriptLog
// "Achievement.<hook>:None:argument..."), so that what a script reported can
// be read back.

#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class SCRIPT_EXPORT Achievement
{
public:
    static void OnHandleDeadByFall();
    static void OnHandleSkillBaseChange(int a_iSkill, int a_iOldValue, int a_iNewValue);
    static void OnHandleItemAmountChange(bCString const & a_strTemplate, int a_iUseType, int a_iChange, int a_iAmount);
};

#endif

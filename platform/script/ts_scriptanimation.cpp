/*
 * Defines action and phase names and turns animation requests into text. GetAni packs its
 * arguments into a readable name, which a script can hand to StartPlayAni; that call, like the
 * others here, only writes a log record and moves nothing.
 */
#include "platform/script/ts_scriptanimation.h"

#include <string>

#include "platform/script/ts_scriptlog.h"

// The header's extern declarations must come before these definitions, since a const at namespace
// scope is otherwise private to its file.
bCString const g_strAction_Ambient("Ambient");
bCString const g_strAction_BabeAmbient("BabeAmbient");
bCString const g_strAction_Stand("Stand");
bCString const g_strAction_Say("Say");
bCString const g_strAction_Jump("Jump");
bCString const g_strAction_ClimbLow("ClimbLow");
bCString const g_strAction_ClimbHigh("ClimbHigh");
bCString const g_strAction_Finished("Finished");
bCString const g_strAction_Kneel("Kneel");
bCString const g_strAction_Take("Take");
bCString const g_strAction_Plunder("Plunder");
bCString const g_strAction_Eat("Eat");

bCString const g_strPhase_Begin("Begin");
bCString const g_strPhase_End("End");
bCString const g_strPhase_Loop("Loop");
// Same text as the action of that name; in a GetAni name only the position tells them apart,
// action first and phase second.
bCString const g_strPhase_Ambient("Ambient");
bCString const g_strPhase_Run("Run");
bCString const g_strPhase_Jump("Jump");
bCString const g_strPhase_Preach("Preach");

void PSAnimation::StopAni(int a_iMotion, int a_iBlend)
{
    ScriptLog::Record("StopAni", m_Entity, {std::to_string(a_iMotion), std::to_string(a_iBlend)});
}

void PSAnimation::UseAmbientVariationExclusionForNextAnimation()
{
    ScriptLog::Record("UseAmbientVariationExclusion", m_Entity);
}

bCString Entity::GetAni(bCString const & a_strAction, int a_iLeftUse, int a_iRightUse, bCString const & a_strPhase,
                        int a_iDirection, bool a_bFlag, int a_iPose, int a_iAniState, bool a_bBabe) const
{
    // The phase is written before the use types, unlike in the parameter list.
    return bCString::GetFormattedString("Ani|%s|%s|L%d|R%d|D%d|F%d|P%d|S%d|B%d", a_strAction.GetText(),
                                        a_strPhase.GetText(), a_iLeftUse, a_iRightUse, a_iDirection, a_bFlag ? 1 : 0,
                                        a_iPose, a_iAniState, a_bBabe ? 1 : 0);
}

bCString Entity::GetAni(bCString const & a_strAction, bCString const & a_strPhase, int a_iDirection, bool a_bFlag,
                        int a_iPose, int a_iAniState) const
{
    // Both use types and the babe flag are fixed at 0 here: Eat, Loop, 1, true, 2, 0 gives
    // "Ani|Eat|Loop|L0|R0|D1|F1|P2|S0|B0".
    return GetAni(a_strAction, 0, 0, a_strPhase, a_iDirection, a_bFlag, a_iPose, a_iAniState, false);
}

void Entity::StartPlayAni(bCString const & a_strName, float a_fSpeed, bool a_bReversed) const
{
    // %g keeps the speed short in the log: 1.0 is written as 1 and 0.5 as 0.5.
    ScriptLog::Record(
        "StartPlayAni", *this,
        {a_strName.GetText(), bCString::GetFormattedString("%g", a_fSpeed).GetText(), a_bReversed ? "1" : "0"});
}

void Entity::EnableCollisionWith(Entity const & a_Other, bool a_bEnable) const
{
    ScriptLog::Record("EnableCollisionWith", *this, {ScriptLog::NameOf(a_Other), a_bEnable ? "1" : "0"});
}

#ifndef TS_PLAYPARSE_H_INCLUDED
#define TS_PLAYPARSE_H_INCLUDED

// The words of a play script's line as the readers of its actions and
// expectations take them: whole and decimal numbers, times of day, quest
// states and skills, and the line's prefix for a reason. Each reader takes
// the whole word or nothing.

#include <array>
#include <cstddef>
#include <string>

#include "bedrock/kernel/ts_types.h"

// The words of the quest states, in the order of their values (one for
// each of the game's quest states).
extern std::array<char const *, 8> const g_arrPlayStatusWords;
// How the summary names them.
extern std::array<char const *, 8> const g_arrPlayStatusSummary;

// "line <n>: " (or "KALDER_WALK: " for the steps of the walk, line 0).
std::string PlayLinePrefix(TSI32 a_iLine);
// A whole decimal number of the range; nothing else.
TSBool PlayParseInteger(std::string const & a_strWord, TSI64 a_i64Min, TSI64 a_i64Max, TSI64 & a_i64Value);
// A whole number of the range (its lowest 0 or more), written without a sign.
TSBool PlayParseUnsigned(std::string const & a_strWord, TSI64 a_i64Min, TSI64 a_i64Max, TSI64 & a_i64Value);
// A finite decimal number, the whole word.
TSBool PlayParseFloat(std::string const & a_strWord, TSF32 & a_fValue);
// "hh:mm", 00:00 to 23:59: the minute of the day.
TSBool PlayParseTime(std::string const & a_strWord, TSI32 & a_iMinute);
// "day <d> <hh:mm>".
std::string PlayClockText(TSI32 a_iDay, TSI32 a_iMinuteOfDay);
// The skill of the name without "gESkill_" ("Combat_Sword"); -1 for none.
TSI32 PlaySkillOfName(std::string const & a_strName);

#endif

/*
 * Turns the text of a play script into its list of steps. Load reads the file and hands the text
 * to Parse, which splits each line into words; PlayParseLine takes the frame, finds the action and
 * leaves the other words to that action's reader. The small word parsers report failure by their
 * result and write their output on success alone. Parse gathers steps in a local list and replaces
 * the script's own at the end, so a text with a bad line leaves no steps behind.
 */
#include "launcher/play/ts_playparse.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "launcher/play/ts_playactions.h"
#include "launcher/play/ts_playscript.h"

std::array<char const *, 8> const g_arrPlayStatusWords   = {"open",     "running",   "success", "failed",
                                                            "obsolete", "cancelled", "lost",    "won"};
std::array<char const *, 8> const g_arrPlayStatusSummary = {"open",     "running",   "succeeded", "failed",
                                                            "obsolete", "cancelled", "lost",      "won"};
// This checks the count, not the order: if the quest states are reordered, both arrays have to be
// reordered by hand.
static_assert(g_arrPlayStatusWords.size() == gEQuestStatus_Count, "a word for every quest state");

std::string PlayLinePrefix(TSI32 a_iLine)
{
    return a_iLine > 0 ? "line " + std::to_string(a_iLine) + ": " : std::string("KALDER_WALK: ");
}

// Takes an optional sign and digits; leading zeros are fine, so "007" is 7. On failure a_i64Value
// is unchanged.
TSBool PlayParseInteger(std::string const & a_strWord, TSI64 a_i64Min, TSI64 a_i64Max, TSI64 & a_i64Value)
{
    // At most 12 characters means at most 12 digits, far inside 64 bits, so strtoll below cannot
    // overflow and needs no errno check.
    if (a_strWord.empty() || a_strWord.size() > 12)
        return TSFalse;
    std::size_t uAt = a_strWord[0] == '-' || a_strWord[0] == '+' ? 1 : 0;
    if (uAt == a_strWord.size())
        return TSFalse;
    // strtoll alone would stop quietly at the first other character and read "12a" as 12, so each
    // character is checked first.
    for (std::size_t u = uAt; u < a_strWord.size(); ++u)
        if (a_strWord[u] < '0' || a_strWord[u] > '9')
            return TSFalse;
    TSI64 const i64Value = std::strtoll(a_strWord.c_str(), nullptr, 10);
    if (i64Value < a_i64Min || i64Value > a_i64Max)
        return TSFalse;
    a_i64Value = i64Value;
    return TSTrue;
}

TSBool PlayParseUnsigned(std::string const & a_strWord, TSI64 a_i64Min, TSI64 a_i64Max, TSI64 & a_i64Value)
{
    return !a_strWord.empty() && a_strWord[0] != '+' && PlayParseInteger(a_strWord, a_i64Min, a_i64Max, a_i64Value);
}

TSBool PlayParseFloat(std::string const & a_strWord, TSF32 & a_fValue)
{
    if (a_strWord.empty())
        return TSFalse;
    // strtod sets errno on an error but does not reset it on success; an error left by an earlier
    // call would otherwise refuse a good word.
    errno               = 0;
    char *       pcEnd  = nullptr;
    double const dValue = std::strtod(a_strWord.c_str(), &pcEnd);
    // The end has to be the end of the word, so "1.5x" is refused. strtod also reads "inf" and
    // "nan", which isfinite turns away. The bound of 1.0e9 applies to both signs.
    if (errno != 0 || !pcEnd || *pcEnd != '\0' || !std::isfinite(dValue) || std::fabs(dValue) > 1.0e9)
        return TSFalse;
    a_fValue = static_cast<TSF32>(dValue);
    return TSTrue;
}

// "7:05" gives 7 * 60 + 5 = 425 and "23:59" gives 1439. The hour may be a single digit, but "7:5"
// is refused because the minutes need two characters.
TSBool PlayParseTime(std::string const & a_strWord, TSI32 & a_iMinute)
{
    std::size_t const uColon = a_strWord.find(':');
    if (uColon == std::string::npos)
        return TSFalse;
    TSI64             i64Hour = 0, i64Minute = 0;
    std::string const strHour   = a_strWord.substr(0, uColon);
    std::string const strMinute = a_strWord.substr(uColon + 1);
    if (strHour.empty() || strHour[0] == '-' || strHour[0] == '+' || strMinute.size() != 2 ||
        !PlayParseInteger(strHour, 0, 23, i64Hour) || !PlayParseInteger(strMinute, 0, 59, i64Minute))
        return TSFalse;
    a_iMinute = static_cast<TSI32>(i64Hour * 60 + i64Minute);
    return TSTrue;
}

// Day 3 and minute 425 give "day 3 07:05". The minute is not wrapped into the next day: 1440 would
// read 24:00.
std::string PlayClockText(TSI32 a_iDay, TSI32 a_iMinuteOfDay)
{
    char acText[48];
    std::snprintf(acText, sizeof(acText), "day %d %02d:%02d", a_iDay, a_iMinuteOfDay / 60, a_iMinuteOfDay % 60);
    return acText;
}

// The index in the table is the skill's value, so the names have to stand in the order of the
// gESkill_ values: "Atrib_MP", second in the table, gives 1. The comparison is exact, case
// included.
TSI32 PlaySkillOfName(std::string const & a_strName)
{
    static char const * const s_arrSkills[] = {
        "Atrib_HP",      "Atrib_MP",     "Stat_LV",         "Stat_XP",       "Stat_LP",         "Stat_HP",
        "Stat_MP",       "Stat_STR",     "Stat_DEX",        "Stat_INT",      "Prot_Edge",       "Prot_Blunt",
        "Prot_Point",    "Prot_Fire",    "Prot_Ice",        "Prot_Magic",    "Combat_Sword",    "Combat_Axe",
        "Combat_Staff",  "Combat_Bow",   "Combat_CrossBow", "Magic_Circle",  "Magic_Fireball",  "Magic_Frost",
        "Magic_Missile", "Misc_Smith",   "Misc_Mining",     "Misc_Lockpick", "Misc_Pickpocket", "Misc_Sneak",
        "Misc_Acrobat",  "Misc_Alchemy", "Misc_Scribe",     "Misc_Trophy"};
    // Catches a skill added or removed without its name here; a changed order passes unnoticed.
    static_assert(std::size(s_arrSkills) == gESkill_Count, "a name for every skill");
    for (TSI32 i = 0; i < gESkill_Count; ++i)
        if (a_strName == s_arrSkills[i])
            return i;
    return -1;
}

namespace
{
    // One line of words: its frame, then its action's words as the
    // action's reader takes them (ts_playactions.cpp).
    TSBool PlayParseLine(TSI32 a_iLine, std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                         std::string & a_strError)
    {
        std::string const strAt    = PlayLinePrefix(a_iLine);
        TSI64             i64Frame = 0;
        // The signs are tested apart because PlayParseInteger accepts them: "+5" would otherwise
        // pass as frame 5. The first word exists, since Parse skips lines without words.
        if (!PlayParseInteger(a_arrWords[0], 0, 0x7FFFFFFF, i64Frame) || a_arrWords[0][0] == '-' ||
            a_arrWords[0][0] == '+')
        {
            a_strError = strAt + "\"" + a_arrWords[0] + "\" is no frame number";
            return TSFalse;
        }
        a_Step.m_iLine    = a_iLine;
        a_Step.m_u32Frame = static_cast<TSU32>(i64Frame);
        if (a_arrWords.size() < 2)
        {
            a_strError = strAt + "no action after the frame";
            return TSFalse;
        }
        aSPlayAction const * pAction = PlayFindAction(a_arrWords[1]);
        if (!pAction)
        {
            a_strError = strAt + "unknown action \"" + a_arrWords[1] + "\" (" + PlayActionWords() + ")";
            return TSFalse;
        }
        a_Step.m_enuAction = pAction->m_enuAction;
        // The reader gets the whole line, so its arguments start at [2]. It gives its reason
        // without the line prefix, which is put in front below.
        if (pAction->m_pfnRead(a_arrWords, a_Step, a_strError))
            return TSTrue;
        a_strError = strAt + a_strError;
        return TSFalse;
    }
} // namespace

// An empty file is no error and gives a script without steps. If the file cannot be opened, the
// steps loaded before stay as they are.
TSBool aCPlayScript::Load(std::string const & a_strPath, std::string & a_strError)
{
    std::ifstream File(a_strPath, std::ios::binary);
    if (!File)
    {
        a_strError = "cannot read the file";
        return TSFalse;
    }
    std::ostringstream Text;
    Text << File.rdbuf();
    if (File.bad())
    {
        a_strError = "cannot read the file";
        return TSFalse;
    }
    return Parse(Text.str(), a_strError);
}

TSBool aCPlayScript::Parse(std::string const & a_strText, std::string & a_strError)
{
    std::vector<SStep> arrSteps;
    std::istringstream Lines(a_strText);
    std::string        strLine;
    TSI32              iLine        = 0;
    // Starts below every valid frame, so the first step may be at frame 0.
    TSI64              i64LastFrame = -1;
    TSI32              iLastLine    = 0;
    // Going on, every bad line is named (one reason a line of the error),
    // so that one start checks many; the steps are empty all the same.
    std::string strErrors;
    // The result tells the loop whether to go on to the next line or stop. Either way strErrors is
    // no longer empty, and that decides the outcome after the loop.
    auto        Refuse = [&](std::string const & a_strWhy)
    {
        strErrors += (strErrors.empty() ? "" : "\n") + a_strWhy;
        return m_bGoingOn;
    };
    while (std::getline(Lines, strLine))
    {
        ++iLine;
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::istringstream       Words(strLine);
        std::vector<std::string> arrWords;
        for (std::string strWord; Words >> strWord;)
            arrWords.push_back(strWord);
        // Blank and comment lines were already counted, so the numbers in the reasons match the
        // file. A # counts as a comment at the first word alone; later in a line it goes to the
        // action's reader like any other word.
        if (arrWords.empty() || arrWords[0][0] == '#')
            continue;
        SStep       Step;
        std::string strWhy;
        if (!PlayParseLine(iLine, arrWords, Step, strWhy))
        {
            if (Refuse(strWhy))
                continue;
            break;
        }
        // Several steps may share a frame: 10, 10, 20 is fine, and a 15 after that is refused.
        if (static_cast<TSI64>(Step.m_u32Frame) < i64LastFrame)
        {
            if (Refuse(PlayLinePrefix(iLine) + "frame " + std::to_string(Step.m_u32Frame) + " runs backwards (line " +
                       std::to_string(iLastLine) + " is at frame " + std::to_string(i64LastFrame) + ")"))
                continue;
            break;
        }
        // Accepted lines alone move the mark. With frames 10, 5, 7 and going on, both 5 and 7 are
        // reported against the line at frame 10.
        i64LastFrame = Step.m_u32Frame;
        iLastLine    = iLine;
        arrSteps.push_back(Step);
    }
    if (!strErrors.empty())
    {
        a_strError = strErrors;
        m_arrSteps.clear();
        return TSFalse;
    }
    // Reached with every line accepted; the new script starts again at its first step.
    m_arrSteps = std::move(arrSteps);
    m_uNext    = 0;
    return TSTrue;
}

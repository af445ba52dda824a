/*
 * Collects text lines in one process-wide list until someone takes them. The Record overload with
 * an entity joins its parts with colons and hands the line to the plain overload, which limits the
 * size; Take empties the list.
 */
#include "platform/script/ts_scriptlog.h"

#include <cstddef>

#include "engine/components/scene/entity/ts_entity.h"
#include "platform/script/ts_scriptentity.h"

namespace
{
    std::vector<std::string> & ScriptLogLines()
    {
        // Allocated once and not destroyed, so static destructors can still log.
        static std::vector<std::string> * const s_pLines = new std::vector<std::string>;
        return *s_pLines;
    }
} // namespace

void ScriptLog::Record(std::string const & a_strLine)
{
    // The running game records every frame and nobody takes the lines: the
    // older half goes once the log is full, so that it stays bounded.
    std::vector<std::string> & arrLines = ScriptLogLines();
    // Dropping half at once, not one line per call, makes the costly shift of the remaining lines
    // rare.
    if (arrLines.size() >= ScriptLog::ms_uMaxLines)
        arrLines.erase(arrLines.begin(), arrLines.begin() + static_cast<std::ptrdiff_t>(arrLines.size() / 2));
    arrLines.push_back(a_strLine);
}

void ScriptLog::Record(char const * a_pcOperation, Entity const & a_Entity,
                       std::vector<std::string> const & a_arrArguments)
{
    std::string strLine = std::string(a_pcOperation) + ":" + NameOf(a_Entity);
    for (std::string const & strArgument : a_arrArguments)
        strLine += ":" + strArgument;
    Record(strLine);
}

std::vector<std::string> ScriptLog::Take()
{
    std::vector<std::string> arrLines;
    // The swap hands over the lines without copying and leaves the log empty.
    arrLines.swap(ScriptLogLines());
    return arrLines;
}

std::string ScriptLog::NameOf(Entity const & a_Entity)
{
    eCEntity const * pEntity = a_Entity.GetInstance();
    return pEntity ? std::string(pEntity->GetName().GetText()) : std::string("None");
}

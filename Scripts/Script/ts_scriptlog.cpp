#include "Scripts/Script/ts_scriptlog.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "Scripts/Script/ts_scriptentity.h"
#include "engine/components/scene/entity/ts_entity.h"

namespace
{
    std::vector<std::string> & ScriptLogLines()
    {
        static std::vector<std::string> * const s_pLines = new std::vector<std::string>;
        return *s_pLines;
    }

    bool g_bScriptLogRecording = true;

    // The running game records every frame and nobody takes the lines: the
    // older half goes once the log is full, so that it stays bounded.
    void ScriptLogKeep(std::string && a_strLine)
    {
        std::vector<std::string> & arrLines = ScriptLogLines();
        if (arrLines.size() >= ScriptLog::ms_uMaxLines)
            arrLines.erase(arrLines.begin(), arrLines.begin() + static_cast<std::ptrdiff_t>(arrLines.size() / 2));
        arrLines.push_back(std::move(a_strLine));
    }
} // namespace

void ScriptLog::Record(std::string const & a_strLine)
{
    if (!g_bScriptLogRecording)
        return;
    ScriptLogKeep(std::string(a_strLine));
}

namespace
{
    template <typename List>
    void ScriptLogRecord(char const * a_pcOperation, Entity const & a_Entity, List const & a_List)
    {
        if (!g_bScriptLogRecording)
            return;
        // Routines record a line for most of what they do, so the line is put
        // together in one block of its final length.
        eCEntity const *  pEntity    = a_Entity.GetInstance();
        char const *      pcName     = pEntity ? pEntity->GetName().GetText() : "None";
        std::size_t const uOperation = std::strlen(a_pcOperation);
        std::size_t const uName      = std::strlen(pcName);
        std::size_t       uLength    = uOperation + 1 + uName;
        for (auto const & Argument : a_List)
            uLength += 1 + Argument.size();
        std::string strLine;
        strLine.reserve(uLength);
        strLine.append(a_pcOperation, uOperation).append(1, ':').append(pcName, uName);
        for (auto const & Argument : a_List)
            strLine.append(1, ':').append(Argument.data(), Argument.size());
        ScriptLogKeep(std::move(strLine));
    }
} // namespace

void ScriptLog::Record(char const * a_pcOperation, Entity const & a_Entity,
                       std::initializer_list<std::string_view> a_arrArguments)
{
    ScriptLogRecord(a_pcOperation, a_Entity, a_arrArguments);
}

void ScriptLog::Record(char const * a_pcOperation, Entity const & a_Entity,
                       std::vector<std::string> const & a_arrArguments)
{
    ScriptLogRecord(a_pcOperation, a_Entity, a_arrArguments);
}

std::vector<std::string> ScriptLog::Take()
{
    std::vector<std::string> arrLines;
    arrLines.swap(ScriptLogLines());
    return arrLines;
}

void ScriptLog::SetRecording(bool a_bRecording)
{
    g_bScriptLogRecording = a_bRecording;
}

bool ScriptLog::IsRecording()
{
    return g_bScriptLogRecording;
}

std::string ScriptLog::NameOf(Entity const & a_Entity)
{
    eCEntity const * pEntity = a_Entity.GetInstance();
    return pEntity ? std::string(pEntity->GetName().GetText()) : std::string("None");
}

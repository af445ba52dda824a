#include "Scripts/Script/ts_scriptlog.h"

#include <cstddef>
#include <utility>

#include "Scripts/Script/ts_scriptentity.h"
#include "engine/components/scene/entity/ts_entity.h"

namespace
{
    // The lines one after another in one buffer, with the end of each: a
    // line costs no heap block of its own (the running game records several
    // a frame); Take makes the strings.
    struct SScriptLogLines
    {
        std::string              m_strText;
        std::vector<std::size_t> m_arrEnds;
    };

    SScriptLogLines & ScriptLogLines()
    {
        static auto * const s_pLines = new SScriptLogLines;
        return *s_pLines;
    }

    bool g_bScriptLogRecording = true;

    // The running game records every frame and nobody takes the lines: the
    // older half goes once the log is full, so that it stays bounded. The
    // buffer to append the new line to.
    std::string & ScriptLogBeginLine()
    {
        SScriptLogLines & Lines = ScriptLogLines();
        if (Lines.m_arrEnds.size() >= ScriptLog::ms_uMaxLines)
        {
            std::size_t const uDropped = Lines.m_arrEnds.size() / 2;
            std::size_t const uCut     = Lines.m_arrEnds[uDropped - 1];
            Lines.m_strText.erase(0, uCut);
            Lines.m_arrEnds.erase(Lines.m_arrEnds.begin(),
                                  Lines.m_arrEnds.begin() + static_cast<std::ptrdiff_t>(uDropped));
            for (std::size_t & uEnd : Lines.m_arrEnds)
                uEnd -= uCut;
        }
        return Lines.m_strText;
    }

    void ScriptLogEndLine()
    {
        SScriptLogLines & Lines = ScriptLogLines();
        Lines.m_arrEnds.push_back(Lines.m_strText.size());
    }
} // namespace

void ScriptLog::Record(std::string const & a_strLine)
{
    if (!g_bScriptLogRecording)
        return;
    ScriptLogBeginLine().append(a_strLine);
    ScriptLogEndLine();
}

namespace
{
    template <typename List>
    void ScriptLogRecord(char const * a_pcOperation, Entity const & a_Entity, List const & a_List)
    {
        if (!g_bScriptLogRecording)
            return;
        eCEntity const * pEntity = a_Entity.GetInstance();
        char const *     pcName  = pEntity ? pEntity->GetName().GetText() : "None";
        std::string &    strText = ScriptLogBeginLine();
        strText.append(a_pcOperation).append(1, ':').append(pcName);
        for (auto const & Argument : a_List)
            strText.append(1, ':').append(Argument.data(), Argument.size());
        ScriptLogEndLine();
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
    SScriptLogLines &        Lines = ScriptLogLines();
    std::vector<std::string> arrLines;
    arrLines.reserve(Lines.m_arrEnds.size());
    std::size_t uBegin = 0;
    for (std::size_t const uEnd : Lines.m_arrEnds)
    {
        arrLines.emplace_back(Lines.m_strText, uBegin, uEnd - uBegin);
        uBegin = uEnd;
    }
    // Emptied to nothing: a large log taken leaves no buffer behind.
    Lines = SScriptLogLines();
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

/*
 * Reads the expectation lines of a play script: the third word picks a kind from the subjects'
 * tables, and that kind's own reader turns the remaining words into the step's fields. The readers
 * for the common forms share one routine that checks the word count before it stores a value. The
 * other helpers word the reasons and the expected values, and look up a step's name in the running
 * game, where an empty string means it was found.
 */
#include "launcher/play/ts_playexpect.h"

#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/quests/ts_questmanager.h"
#include "launcher/play/ts_playparse.h"

namespace
{
    // The one table of kinds: the subjects' tables, each beside the checks
    // of its kinds. A word is looked for in this order, and the reason for
    // an unknown one lists the words in it.
    aSPlayExpectTable (*const g_arrPlayExpectTables[])() = {PlayExpectWorldKinds, PlayExpectCharacterKinds,
                                                            PlayExpectRenderKinds, PlayExpectHudKinds};

    std::string PlayExpectWords()
    {
        // Collected in full first, because the joining below has to know which word is the last.
        std::vector<char const *> arrWords;
        for (auto pfnTable : g_arrPlayExpectTables)
        {
            aSPlayExpectTable const Table = pfnTable();
            for (std::size_t u = 0; u < Table.m_uCount; ++u)
                arrWords.push_back(Table.m_pKinds[u].m_pcWord);
        }
        std::string strWords;
        // Words a, b and c give "a, b or c". The test for the first word comes first, so a single
        // word gets no " or ".
        for (std::size_t u = 0; u < arrWords.size(); ++u)
            strWords += (u == 0 ? "" : u + 1 == arrWords.size() ? " or " : ", ") + std::string(arrWords[u]);
        return strWords;
    }

    // The words of the common forms: a name, a name and a word, a count, or
    // a name and a count.
    TSBool PlayReadForm(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError, TSBool a_bNamed, TSBool a_bWord,
                        TSBool a_bCount)
    {
        // The 3 are the frame, the action's word and the kind. A name makes 4, a name with a count
        // 5. A word and a count share one place, so a form has one or the other.
        std::size_t const uWanted  = 3 + (a_bNamed ? 1 : 0) + (a_bWord || a_bCount ? 1 : 0);
        TSI64             i64Count = 0;
        // The size is tested first, so back() is surely the count and not the kind's word.
        if (a_arrWords.size() != uWanted ||
            (a_bCount && !PlayParseUnsigned(a_arrWords.back(), 0, a_Kind.m_i64Most, i64Count)))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        if (a_bNamed)
            a_Step.m_strName = a_arrWords[3];
        if (a_bWord)
            a_Step.m_strValue = a_arrWords[4];
        // Without a count this stores 0. The kind's m_i64Most must fit a TSI32, or the cast would
        // change the count.
        a_Step.m_iValue = static_cast<TSI32>(i64Count);
        return TSTrue;
    }
} // namespace

// The first match in table order wins. The step keeps the returned pointer, so the kinds must
// outlive it.
aSPlayExpectKind const * PlayFindExpectKind(std::string const & a_strWord)
{
    for (auto pfnTable : g_arrPlayExpectTables)
    {
        aSPlayExpectTable const Table = pfnTable();
        for (std::size_t u = 0; u < Table.m_uCount; ++u)
            if (a_strWord == Table.m_pKinds[u].m_pcWord)
                return &Table.m_pKinds[u];
    }
    return nullptr;
}

TSBool PlayReadExpectation(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                           std::string & a_strError)
{
    // A line with just the frame and the action's word has no [2], so it is refused like an
    // unknown kind.
    aSPlayExpectKind const * pKind = a_arrWords.size() > 2 ? PlayFindExpectKind(a_arrWords[2]) : nullptr;
    if (!pKind)
    {
        a_strError = "expect what? (" + PlayExpectWords() + ")";
        return TSFalse;
    }
    // Set before the kind's reader runs, so it stays set even when that reader refuses the line.
    a_Step.m_pExpect = pKind;
    return pKind->m_pfnRead(*pKind, a_arrWords, a_Step, a_strError);
}

TSBool PlayReadName(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                    aCPlayScript::SStep & a_Step, std::string & a_strError)
{
    return PlayReadForm(a_Kind, a_arrWords, a_Step, a_strError, TSTrue, TSFalse, TSFalse);
}

TSBool PlayReadNameWord(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError)
{
    return PlayReadForm(a_Kind, a_arrWords, a_Step, a_strError, TSTrue, TSTrue, TSFalse);
}

TSBool PlayReadCount(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                     aCPlayScript::SStep & a_Step, std::string & a_strError)
{
    return PlayReadForm(a_Kind, a_arrWords, a_Step, a_strError, TSFalse, TSFalse, TSTrue);
}

// With "wolf 3" after the kind, m_strName becomes "wolf" and m_iValue 3.
TSBool PlayReadNameCount(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
{
    return PlayReadForm(a_Kind, a_arrWords, a_Step, a_strError, TSTrue, TSFalse, TSTrue);
}

std::string PlayTakes(aSPlayExpectKind const & a_Kind)
{
    return "expect " + std::string(a_Kind.m_pcWord) + " takes " + a_Kind.m_pcTakes;
}

std::string PlayExpectedNameWord(aCPlayScript::SStep const & a_Step)
{
    return a_Step.m_strName + " " + a_Step.m_strValue;
}

std::string PlayExpectedNameCount(aCPlayScript::SStep const & a_Step)
{
    return a_Step.m_strName + " " + std::to_string(a_Step.m_iValue);
}

// A missing quest manager gives the same reason as an unknown quest.
std::string PlayResolveQuest(aCPlayScript::SStep const & a_Step)
{
    gCQuestManager const * pQuests = gCQuestManager::GetInstance();
    if (!(pQuests && pQuests->GetQuest(bCString(a_Step.m_strName.c_str()))))
        return "no quest \"" + a_Step.m_strName + "\"";
    return std::string();
}

std::string PlayResolveItemTemplate(aCPlayScript::SStep const & a_Step)
{
    // The extension is appended here, so the script names the template without it.
    if (!eCArchiveManager::GetInstance()
             .GetFile(bCString(a_Step.m_strName.c_str()) + eCTemplateEntity::GetFileExt())
             .IsValid())
        return "no item template \"" + a_Step.m_strName + "\"";
    return std::string();
}

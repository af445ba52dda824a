#ifndef TS_PLAYEXPECT_H_INCLUDED
#define TS_PLAYEXPECT_H_INCLUDED

// The kinds of a play script's "expect" line: one table of them
// (ts_playexpect.cpp) that names the tables of the subjects, each beside
// the checks of its kinds: the world's state (ts_expect_world.cpp), the
// characters and what they do (ts_expect_characters.cpp), what the frames
// drew (ts_expect_render.cpp) and the HUD and the game's other systems
// (ts_expect_hud.cpp). A kind has its word, the reader of its
// words, its check, the text of what it expects (for the failure line
// "expected <word> <expected>, found <found>") and, when it names what the
// started game must have, its resolver.
//
// A new kind: its check (and its reader and expected text, unless a
// common one below fits) in the file of its subject, and one line in that
// file's table. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "launcher/play/ts_playscript.h"

struct aSPlayExpectKind
{
    // Reads the words of the line ("<frame> expect <word> ...", the kind's
    // arguments from [3]) into the step; false with the reason (without the
    // line's prefix).
    using FRead = TSBool (*)(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                             aCPlayScript::SStep & a_Step, std::string & a_strError);
    // Empty when the expectation holds in this frame, else what was found.
    using FCheck = std::string (*)(aCPlayScript::SStep const & a_Step, aSPlayFrame const & a_Frame);
    // What the step expects, as the failure line says it.
    using FExpected = std::string (*)(aCPlayScript::SStep const & a_Step);
    // Empty when the names the step gives are there in the started game,
    // else why not.
    using FResolve = std::string (*)(aCPlayScript::SStep const & a_Step);
    // Notes, at the end of the frame before the step's, what its check will
    // compare with.
    using FWatch = void (*)(aCPlayScript::SStep const & a_Step, aSPlayFrame & a_Frame);

    char const * m_pcWord;
    FRead        m_pfnRead;
    // What the kind takes, for the reason of a bad line ("expect <word>
    // takes <takes>"), and the highest count the common count readers take.
    char const * m_pcTakes;
    TSI64        m_i64Most;
    FCheck       m_pfnCheck;
    FExpected    m_pfnExpected;
    FResolve     m_pfnResolve = nullptr;
    FWatch       m_pfnWatch   = nullptr;
};

// A subject's table of kinds.
struct aSPlayExpectTable
{
    aSPlayExpectKind const * m_pKinds;
    std::size_t              m_uCount;
};

// The tables of the subjects (ts_expect_*.cpp).
aSPlayExpectTable PlayExpectWorldKinds();
aSPlayExpectTable PlayExpectCharacterKinds();
aSPlayExpectTable PlayExpectRenderKinds();
aSPlayExpectTable PlayExpectHudKinds();

// The kind of the word; null for none.
aSPlayExpectKind const * PlayFindExpectKind(std::string const & a_strWord);
// Reads "<frame> expect <word> ..." into the step with its kind's reader;
// false with the reason (an unknown word names every kind).
TSBool PlayReadExpectation(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                           std::string & a_strError);

// The common readers: the arguments after the word, exactly as many as the
// form has (else "expect <word> takes <takes>"); a count is whole, from 0
// to the kind's highest, without a sign.
//   name           into m_strName
//   name word      into m_strName and m_strValue
//   count          into m_iValue
//   name count     into m_strName and m_iValue
TSBool PlayReadName(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                    aCPlayScript::SStep & a_Step, std::string & a_strError);
TSBool PlayReadNameWord(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError);
TSBool PlayReadCount(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                     aCPlayScript::SStep & a_Step, std::string & a_strError);
TSBool PlayReadNameCount(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError);
// "expect <word> takes <takes>", for a reader's reason.
std::string PlayTakes(aSPlayExpectKind const & a_Kind);

// The common texts of what is expected: "<name> <word>", "<name> <count>".
std::string PlayExpectedNameWord(aCPlayScript::SStep const & a_Step);
std::string PlayExpectedNameCount(aCPlayScript::SStep const & a_Step);

// The common resolvers: the step's name (m_strName) is a quest, an item
// template.
std::string PlayResolveQuest(aCPlayScript::SStep const & a_Step);
std::string PlayResolveItemTemplate(aCPlayScript::SStep const & a_Step);

#endif

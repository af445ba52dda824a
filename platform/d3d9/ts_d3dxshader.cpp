// The shader tools of the stand-in: the C-style preprocessor the shader
// compiler and the effect compiler run first.

#include "ts_d3d9device.h"
#include "ts_d3dxcompileinternal.h"
#include "ts_d3dxlexer.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace d3d9
{
    namespace
    {
        // Limits that keep hostile text from running away: include nesting,
        // macro nesting and the size of what expansion may produce.
        constexpr TSU32  s_u32MaxIncludeDepth   = 32;
        // Guards the recursion of Expand and also, through Unary, the nesting of prefix operators
        // and parentheses in an #if expression. Depth 256 is still accepted and 257 fails.
        constexpr TSU32  s_u32MaxExpansionDepth = 256;
        // Checked in two places: Expand tests the text it is building before each token, and Run
        // tests the whole output after each logical line. A few short macros that each repeat the
        // previous one can grow exponentially, so a test per line alone would come too late.
        constexpr size_t s_MaxOutputBytes       = 4u * 1024u * 1024u;

        // The end of a string or character literal that opens at a_uPos
        // (one past the closing quote, or the end of the text).
        size_t SkipLiteral(std::string const & a_strText, size_t a_uPos)
        {
            // The caller has checked that a_uPos is on the opening quote. The literal ends at the
            // next quote of the same kind, so an apostrophe inside a double-quoted string does not
            // close it.
            char const cQuote = a_strText[a_uPos++];
            while (a_uPos < a_strText.size() && a_strText[a_uPos] != cQuote)
            {
                // Skips the character after a backslash, so an escaped quote does not end the
                // literal. With a backslash as the last character the position moves past the end,
                // which the return statement brings back to the size of the text.
                if (a_strText[a_uPos] == '\\')
                    ++a_uPos;
                ++a_uPos;
            }
            return a_uPos < a_strText.size() ? a_uPos + 1 : a_strText.size();
        }

        // The logical lines of a file: comments replaced by one space,
        // continued lines joined. Each entry keeps the number of the
        // physical line it starts on and how many physical lines it spans.
        struct SLine
        {
            // The text without its line break. The surrounding blanks are kept, so indentation
            // reaches the output.
            std::string m_strText;
            TSU32       m_u32Number;
            // At least 1. Run writes this many newlines for the line, which is how joined lines
            // keep their place in the output.
            TSU32       m_u32Span;
        };

        // Walks the text once, character by character, and closes an entry at each newline outside
        // a block comment that is not escaped by a backslash. For "a\" followed by "b" on the next
        // line it yields one entry "ab" with number 1 and span 2, and the following entry starts
        // at number 3.
        std::vector<SLine> SplitLines(std::string const & a_strText)
        {
            std::vector<SLine> arrLines;
            std::string        strCurrent;
            TSU32              u32Line = 1, u32Start = 1;
            bool               bInBlockComment = false;
            for (size_t i = 0; i < a_strText.size(); ++i)
            {
                char const c = a_strText[i];
                if (bInBlockComment)
                {
                    if (c == '*' && i + 1 < a_strText.size() && a_strText[i + 1] == '/')
                    {
                        bInBlockComment = false;
                        ++i;
                    }
                    else if (c == '\n')
                        ++u32Line;
                    continue;
                }
                // A continuation drops the backslash and the line break without adding a space, so
                // a name split over two lines is joined again. Both LF and CR LF endings are
                // accepted; the index moves onto the LF and the loop steps past it.
                if (c == '\\' && i + 1 < a_strText.size() &&
                    (a_strText[i + 1] == '\n' ||
                     (a_strText[i + 1] == '\r' && i + 2 < a_strText.size() && a_strText[i + 2] == '\n')))
                {
                    i += a_strText[i + 1] == '\r' ? 2 : 1;
                    ++u32Line;
                    continue;
                }
                if (c == '\n')
                {
                    arrLines.push_back({strCurrent, u32Start, u32Line - u32Start + 1});
                    strCurrent.clear();
                    // The next entry starts on the line after this newline. The increment must
                    // come after the push above, which still needs the old line number for the
                    // span.
                    u32Start = ++u32Line;
                    continue;
                }
                if (c == '/' && i + 1 < a_strText.size() && a_strText[i + 1] == '/')
                {
                    // Stops in front of the newline, so that the next round of the loop sees it
                    // and closes the entry.
                    while (i + 1 < a_strText.size() && a_strText[i + 1] != '\n')
                        ++i;
                    strCurrent += ' ';
                    continue;
                }
                if (c == '/' && i + 1 < a_strText.size() && a_strText[i + 1] == '*')
                {
                    bInBlockComment = true;
                    strCurrent += ' ';
                    ++i;
                    continue;
                }
                // Literals are copied whole, so that comment marks inside them, as in "a//b", stay
                // text.
                if (c == '"' || c == '\'')
                {
                    size_t const uEnd = SkipLiteral(a_strText, i);
                    // A literal does not run past its line.
                    size_t const uLineEnd = a_strText.find('\n', i);
                    // Cuts an unclosed literal at the end of its line. Without this an apostrophe
                    // in plain text, as in "#error don't", would swallow the following lines up to
                    // the next apostrophe.
                    size_t const uStop    = uLineEnd != std::string::npos && uLineEnd < uEnd ? uLineEnd : uEnd;
                    strCurrent.append(a_strText, i, uStop - i);
                    // The loop increment moves on to uStop, which may be the newline itself. uStop
                    // is at least one past the quote, so the index cannot move backwards.
                    i = uStop - 1;
                    continue;
                }
                strCurrent += c;
            }
            // A last line without a newline still counts, even when it is empty after its start;
            // text that ends in a newline gets no extra empty entry. "a" newline "b" gives two
            // entries, "a" newline gives one.
            if (!strCurrent.empty() || (!a_strText.empty() && a_strText.back() != '\n'))
                arrLines.push_back({strCurrent, u32Start, u32Line - u32Start + 1});
            return arrLines;
        }

        struct SMacro
        {
            // Tells a macro with an empty parameter list, which needs "()" to be replaced, from an
            // object-like one, which is replaced wherever its name stands. The parameter count
            // alone could not tell them apart.
            bool                     m_bFunction = false;
            std::vector<std::string> m_arrParameters;
            std::string              m_strBody;
        };

        // Holds the state of one preprocessing run. Define is called for the predefined macros
        // first, then Run for the main text; Run calls itself through Directive and Include for
        // nested files. Macros, the condition stack, the output and the errors are members, so an
        // included file sees and changes the same ones as the file that includes it.
        class CPreprocessor
        {
        public:
            explicit CPreprocessor(ID3DXInclude * a_pInclude) : m_pInclude(a_pInclude) {}

            // Adds an object-like macro. The name and body are stored as given, without a check or
            // trimming, and an earlier macro of that name is replaced.
            void Define(std::string const & a_strName, std::string const & a_strBody)
            {
                SMacro Macro;
                Macro.m_strBody        = a_strBody;
                m_mapMacros[a_strName] = Macro;
            }

            // Runs one file; false when an error stopped it.
            bool Run(std::string const & a_strText, std::string const & a_strName, TSU32 a_u32Depth)
            {
                std::vector<SLine> const arrLines = SplitLines(a_strText);
                // The condition stack is shared with the including file, so the balance is
                // measured against the height at entry and not against zero.
                size_t const             uLevels  = m_arrConditions.size();
                for (SLine const & Line : arrLines)
                {
                    // Name and line are set for each line because Fail reads them from the members
                    // and not from arguments.
                    m_strFile                    = a_strName;
                    m_u32Line                    = Line.m_u32Number;
                    std::string const strTrimmed = Trim(Line.m_strText);
                    bool              bEmitted   = false;
                    // The test uses the trimmed text, so blanks in front of '#' are allowed.
                    // Directives go through even in a skipped branch, since Directive must still
                    // follow the nesting of #if and #endif there.
                    if (!strTrimmed.empty() && strTrimmed[0] == '#')
                    {
                        if (!Directive(strTrimmed.substr(1), a_u32Depth, bEmitted))
                            return false;
                        // An include may have changed the file being read.
                        m_strFile = a_strName;
                    }
                    else if (IsActive())
                    {
                        std::string strExpanded;
                        // Expands the untrimmed text of one logical line. As Expand sees nothing
                        // beyond it, the argument list of a macro call has to close on the same
                        // logical line.
                        if (!Expand(Line.m_strText, strExpanded, m_arrNoneDisabled, 0))
                            return false;
                        m_strOutput += strExpanded;
                    }
                    // Skipped lines and directives produce newlines too. In a source without
                    // includes, line n of the output therefore matches line n of the input, and
                    // messages of a later stage can name the right line.
                    if (!bEmitted)
                        for (TSU32 i = 0; i < Line.m_u32Span; ++i)
                            m_strOutput += '\n';
                    if (m_strOutput.size() > s_MaxOutputBytes)
                        return Fail("output exceeds its limit");
                }
                // Each file must leave the stack at the height it found, so an #if opened in an
                // include cannot be closed by the file that includes it. The message is placed on
                // the last line of the file, because the line of the open #if is not stored.
                if (m_arrConditions.size() != uLevels)
                {
                    m_u32Line = arrLines.empty() ? 1 : arrLines.back().m_u32Number;
                    return Fail("unterminated conditional directive");
                }
                return true;
            }

            // Complete only after Run has returned true; after a failure it holds what was written
            // up to the error.
            std::string const & GetOutput() const { return m_strOutput; }
            std::string const & GetErrors() const { return m_strErrors; }

        private:
            // One level of #if nesting, pushed by #if, #ifdef and #ifndef, updated by #elif and
            // #else, and popped by #endif.
            struct SCondition
            {
                // Whether the text around the #if was being read. If not, no branch of this level
                // can become active.
                bool m_bParentActive;
                // Whether a branch of this level has been chosen already. For #if 0, #elif 1,
                // #elif 1 the first #elif sets it and the second is then skipped without looking
                // at its expression.
                bool m_bTaken;
                bool m_bActive;
                // Set by #else, after which another #else or an #elif is an error and only #endif
                // may close the level.
                bool m_bSawElse;
            };

            // Looking at the innermost level is enough, because m_bActive is computed with the
            // state of the parent included.
            bool IsActive() const { return m_arrConditions.empty() || m_arrConditions.back().m_bActive; }

            // Appends a message such as "(source)(12): error: ..." and returns false in every
            // case, so that callers can report and leave in one statement. Each caller passes the
            // false on, which ends the whole run at the first error.
            bool Fail(std::string const & a_strMessage)
            {
                m_strErrors += m_strFile + "(" + std::to_string(m_u32Line) + "): error: " + a_strMessage + "\n";
                return false;
            }

            static bool IsDisabled(std::vector<std::string> const & a_arrDisabled, std::string const & a_strName)
            {
                for (std::string const & strDisabled : a_arrDisabled)
                    if (strDisabled == a_strName)
                        return true;
                return false;
            }

            // Reads from a_uPos as far as identifier characters go and leaves a_uPos behind them.
            // It returns an empty string and does not move when there are none. The first
            // character is not checked for being a valid start, so callers that must refuse a
            // leading digit test IsIdentStart themselves.
            static std::string ReadIdentifier(std::string const & a_strText, size_t & a_uPos)
            {
                size_t const uStart = a_uPos;
                while (a_uPos < a_strText.size() && IsIdentChar(a_strText[a_uPos]))
                    ++a_uPos;
                return a_strText.substr(uStart, a_uPos - uStart);
            }

            static void SkipSpaces(std::string const & a_strText, size_t & a_uPos)
            {
                while (a_uPos < a_strText.size() && IsSpace(a_strText[a_uPos]))
                    ++a_uPos;
            }

            // Handles one directive; a_strLine is the trimmed line without its '#'. The
            // conditionals are handled first, because they have to be followed in skipped text as
            // well, and the rest only where IsActive holds.
            bool Directive(std::string const & a_strLine, TSU32 a_u32Depth, bool & a_bEmitted)
            {
                size_t uPos = 0;
                SkipSpaces(a_strLine, uPos);
                std::string const strName = ReadIdentifier(a_strLine, uPos);
                std::string const strRest = Trim(a_strLine.substr(uPos));

                if (strName == "if" || strName == "ifdef" || strName == "ifndef")
                {
                    bool const bParent = IsActive();
                    bool       bValue  = false;
                    // In a skipped region the expression is not looked at, so it may be malformed
                    // or use names that mean nothing there. The level is still pushed below, so
                    // that its #endif finds a partner.
                    if (bParent)
                    {
                        if (strName == "if")
                        {
                            if (!Evaluate(strRest, bValue))
                                return false;
                        }
                        else
                        {
                            size_t            uName    = 0;
                            std::string const strMacro = ReadIdentifier(strRest, uName);
                            if (strMacro.empty())
                                return Fail("#" + strName + " without a macro name");
                            // Compares "is defined" with "should be defined". For #ifndef on an
                            // unknown macro both sides are false, which makes the result true.
                            bValue = (m_mapMacros.count(strMacro) != 0) == (strName == "ifdef");
                        }
                    }
                    m_arrConditions.push_back({bParent, bValue, bParent && bValue, false});
                    return true;
                }
                if (strName == "elif" || strName == "else" || strName == "endif")
                {
                    if (m_arrConditions.empty())
                        return Fail("#" + strName + " without #if");
                    // Refers to the top of the stack and becomes invalid with pop_back, so the
                    // #endif case returns at once after popping.
                    SCondition & Condition = m_arrConditions.back();
                    if (strName == "endif")
                    {
                        m_arrConditions.pop_back();
                        return true;
                    }
                    if (Condition.m_bSawElse)
                        return Fail("#" + strName + " after #else");
                    if (strName == "else")
                    {
                        // #else takes effect when no earlier branch was chosen and the parent is
                        // active. Marking the level as taken afterwards keeps the state consistent
                        // until #endif.
                        Condition.m_bSawElse = true;
                        Condition.m_bActive  = Condition.m_bParentActive && !Condition.m_bTaken;
                        Condition.m_bTaken   = true;
                        return true;
                    }
                    bool bValue = false;
                    // The expression is evaluated only if it can matter. After a chosen branch or
                    // under a skipped parent, bValue stays false and a malformed expression raises
                    // no error.
                    if (Condition.m_bParentActive && !Condition.m_bTaken && !Evaluate(strRest, bValue))
                        return false;
                    // m_bActive has to be computed before m_bTaken is updated; in the other order
                    // a true #elif would see itself as already taken and stay inactive.
                    Condition.m_bActive = Condition.m_bParentActive && !Condition.m_bTaken && bValue;
                    Condition.m_bTaken  = Condition.m_bTaken || bValue;
                    return true;
                }
                // Everything else counts only where the text is read.
                if (!IsActive() || strName.empty())
                    return true;
                if (strName == "define")
                    return DefineLine(strRest);
                if (strName == "undef")
                {
                    size_t            uName    = 0;
                    std::string const strMacro = ReadIdentifier(strRest, uName);
                    if (strMacro.empty())
                        return Fail("#undef without a macro name");
                    // Removing a name that is not defined does nothing and is not an error.
                    m_mapMacros.erase(strMacro);
                    return true;
                }
                if (strName == "include")
                    return Include(strRest, a_u32Depth, a_bEmitted);
                if (strName == "error")
                    return Fail("#error " + strRest);
                // Passed on to the output without macro expansion, for whoever reads the text
                // next. Run adds the newline. A #line does not alter the line numbers used in the
                // messages here.
                if (strName == "pragma" || strName == "line")
                {
                    m_strOutput += "#" + strName + " " + strRest;
                    return true;
                }
                return Fail("unknown directive #" + strName);
            }

            // Parses what follows #define and stores the macro, replacing an earlier one of the
            // same name without a message.
            bool DefineLine(std::string const & a_strRest)
            {
                size_t            uPos    = 0;
                std::string const strName = ReadIdentifier(a_strRest, uPos);
                if (strName.empty() || !IsIdentStart(strName[0]))
                    return Fail("#define without a macro name");
                SMacro Macro;
                // The '(' must follow the name directly to start a parameter list. "F(x) x"
                // defines a function-like macro, while "F (x)" defines an object-like one whose
                // body is "(x)".
                if (uPos < a_strRest.size() && a_strRest[uPos] == '(')
                {
                    Macro.m_bFunction = true;
                    ++uPos;
                    for (;;)
                    {
                        SkipSpaces(a_strRest, uPos);
                        // An empty list is accepted only before the first parameter. For "(a,)"
                        // the list already holds a, so the ')' falls through to ReadIdentifier,
                        // which returns an empty name and leads to the error.
                        if (uPos < a_strRest.size() && a_strRest[uPos] == ')' && Macro.m_arrParameters.empty())
                        {
                            ++uPos;
                            break;
                        }
                        std::string const strParameter = ReadIdentifier(a_strRest, uPos);
                        if (strParameter.empty() || !IsIdentStart(strParameter[0]))
                            return Fail("bad parameter list of macro " + strName);
                        Macro.m_arrParameters.push_back(strParameter);
                        SkipSpaces(a_strRest, uPos);
                        if (uPos < a_strRest.size() && a_strRest[uPos] == ',')
                        {
                            ++uPos;
                            continue;
                        }
                        if (uPos < a_strRest.size() && a_strRest[uPos] == ')')
                        {
                            ++uPos;
                            break;
                        }
                        return Fail("bad parameter list of macro " + strName);
                    }
                }
                // Trimming removes the blanks between the name or parameter list and the body. A
                // macro without a body gets an empty string and vanishes when it is replaced.
                Macro.m_strBody      = Trim(a_strRest.substr(uPos));
                m_mapMacros[strName] = Macro;
                return true;
            }

            // Works out the file name, has the include handler open it, and runs its text one
            // level deeper. The nested Run writes straight to m_strOutput, so the content appears
            // at the place of the directive.
            bool Include(std::string const & a_strRest, TSU32 a_u32Depth, bool & a_bEmitted)
            {
                std::string strSpec = a_strRest;
                // A macro may name the file.
                if (!strSpec.empty() && strSpec[0] != '"' && strSpec[0] != '<')
                {
                    std::string strExpanded;
                    if (!Expand(strSpec, strExpanded, m_arrNoneDisabled, 0))
                        return false;
                    strSpec = Trim(strExpanded);
                }
                char const   cClose = !strSpec.empty() && strSpec[0] == '<' ? '>' : '"';
                // The search starts at 1 because the opening and the closing quote are the same
                // character. Text after the closing mark is ignored.
                size_t const uEnd   = strSpec.size() > 1 ? strSpec.find(cClose, 1) : std::string::npos;
                // The last test, uEnd == 1, refuses an empty name such as "". The test for an
                // empty strSpec must come before strSpec[0] is compared.
                if (strSpec.empty() || (strSpec[0] != '"' && strSpec[0] != '<') || uEnd == std::string::npos ||
                    uEnd == 1)
                    return Fail("#include expects \"file\" or <file>");
                std::string const strFile = strSpec.substr(1, uEnd - 1);
                // The main text runs at depth 0, so the deepest include that is still read has
                // depth 31. This is also what ends a file that includes itself without a guard.
                if (a_u32Depth + 1 >= s_u32MaxIncludeDepth)
                    return Fail("#include nested too deeply: " + strFile);
                void const * pData    = nullptr;
                TSU32        u32Bytes = 0;
                // Without a handler each #include fails here; there is no fallback that reads from
                // disk. The parent data argument is passed as null, so the handler cannot tell
                // from it which file asked.
                if (!m_pInclude || FAILED(m_pInclude->Open(cClose == '>' ? D3DXINC_SYSTEM : D3DXINC_LOCAL,
                                                           strFile.c_str(), nullptr, &pData, &u32Bytes)))
                    return Fail("cannot open include file: " + strFile);
                // The text is copied before Close, since the handler's memory may be gone after
                // that call. Closing it here also means that no handler data stays open while
                // nested includes run.
                std::string const strText(static_cast<char const *>(pData), pData ? u32Bytes : 0);
                m_pInclude->Close(pData);
                // The include's own lines stand in for the include line.
                std::string const strFileName = m_strFile;
                TSU32 const       u32Line     = m_u32Line;
                bool const        bOk         = Run(strText, strFile, a_u32Depth + 1);
                m_strFile                     = strFileName;
                m_u32Line                     = u32Line;
                a_bEmitted                    = false;
                return bOk;
            }

            // Collects the arguments of a function-like macro call whose
            // '(' is at a_uPos; a_uPos ends one past the ')'.
            bool Arguments(std::string const & a_strText, size_t & a_uPos, std::vector<std::string> & a_arrArguments)
            {
                ++a_uPos;
                TSU32       u32Nesting = 0;
                std::string strCurrent;
                while (a_uPos < a_strText.size())
                {
                    char const c = a_strText[a_uPos];
                    // A literal is taken whole, so a comma or parenthesis inside quotes neither
                    // separates arguments nor ends the call.
                    if (c == '"' || c == '\'')
                    {
                        size_t const uEnd = SkipLiteral(a_strText, a_uPos);
                        strCurrent.append(a_strText, a_uPos, uEnd - a_uPos);
                        a_uPos = uEnd;
                        continue;
                    }
                    ++a_uPos;
                    if (c == '(')
                        ++u32Nesting;
                    else if (c == ')')
                    {
                        if (u32Nesting == 0)
                        {
                            a_arrArguments.push_back(Trim(strCurrent));
                            return true;
                        }
                        --u32Nesting;
                    }
                    else if (c == ',' && u32Nesting == 0)
                    {
                        a_arrArguments.push_back(Trim(strCurrent));
                        strCurrent.clear();
                        continue;
                    }
                    // Reached by ordinary characters and by nested parentheses and commas, which
                    // belong to the argument. The separating comma and the final ')' have left the
                    // loop body before this point.
                    strCurrent += c;
                }
                return false;
            }

            // The body of a function-like macro with its parameters replaced:
            // `#p` gives the argument as a string, `a ## b` pastes the
            // arguments as written, any other use the expanded argument.
            bool Substitute(SMacro const & a_Macro, std::vector<std::string> const & a_arrArguments,
                            std::vector<std::string> & a_arrDisabled, TSU32 a_u32Depth, std::string & a_strOut)
            {
                // Builds the replacement in a_strOut without expanding the body itself; Expand
                // scans the result afterwards. For the body "tex ## n" and the argument 0 it
                // yields "tex0", which that later scan then sees as a single name.
                std::string const & strBody = a_Macro.m_strBody;
                // Gives the index of a parameter, or -1 for any other name. The index is valid for
                // a_arrArguments too, because Expand has checked that both have the same length.
                auto const          Find    = [&](std::string const & a_strName) -> int
                {
                    for (size_t i = 0; i < a_Macro.m_arrParameters.size(); ++i)
                        if (a_Macro.m_arrParameters[i] == a_strName)
                            return static_cast<int>(i);
                    return -1;
                };
                // Whether the token around a position touches a ##.
                auto const Pasted = [&](size_t a_uStart, size_t a_uEnd)
                {
                    size_t uBefore = a_uStart;
                    while (uBefore > 0 && IsSpace(strBody[uBefore - 1]))
                        --uBefore;
                    size_t uAfter = a_uEnd;
                    SkipSpaces(strBody, uAfter);
                    return (uBefore >= 2 && strBody.compare(uBefore - 2, 2, "##") == 0) ||
                           strBody.compare(uAfter, 2, "##") == 0;
                };
                size_t uPos = 0;
                while (uPos < strBody.size())
                {
                    char const c = strBody[uPos];
                    // Must be tested before the single '#', which would otherwise take the first
                    // half of "##" for the string operator.
                    if (c == '#' && uPos + 1 < strBody.size() && strBody[uPos + 1] == '#')
                    {
                        // Pasting: drop the spaces on both sides.
                        while (!a_strOut.empty() && IsSpace(a_strOut.back()))
                            a_strOut.pop_back();
                        uPos += 2;
                        SkipSpaces(strBody, uPos);
                        continue;
                    }
                    if (c == '#')
                    {
                        size_t uName = uPos + 1;
                        SkipSpaces(strBody, uName);
                        std::string const strName = ReadIdentifier(strBody, uName);
                        int const         iIndex  = Find(strName);
                        if (iIndex < 0)
                            return Fail("'#' is not followed by a macro parameter");
                        a_strOut += '"';
                        // Quotes and backslashes of the argument get a backslash in front, so they
                        // cannot end the new string early. The argument "a" with its quotes
                        // becomes "\"a\"".
                        for (char const cArg : a_arrArguments[static_cast<size_t>(iIndex)])
                        {
                            if (cArg == '"' || cArg == '\\')
                                a_strOut += '\\';
                            a_strOut += cArg;
                        }
                        a_strOut += '"';
                        uPos = uName;
                        continue;
                    }
                    // Names inside a literal of the body are not parameters, so the literal is
                    // copied unchanged.
                    if (c == '"' || c == '\'')
                    {
                        size_t const uEnd = SkipLiteral(strBody, uPos);
                        a_strOut.append(strBody, uPos, uEnd - uPos);
                        uPos = uEnd;
                        continue;
                    }
                    if (IsIdentStart(c))
                    {
                        size_t const      uStart  = uPos;
                        std::string const strName = ReadIdentifier(strBody, uPos);
                        int const         iIndex  = Find(strName);
                        if (iIndex < 0)
                            a_strOut += strName;
                        else if (Pasted(uStart, uPos))
                            a_strOut += a_arrArguments[static_cast<size_t>(iIndex)];
                        else
                        {
                            std::string strExpanded;
                            // Uses the caller's list of disabled macros, which does not yet hold
                            // the macro being called. That is why ADD(ADD(1,2),3) with the body
                            // "a+b" gives "1+2+3": the inner call is replaced here, as an
                            // argument.
                            if (!Expand(a_arrArguments[static_cast<size_t>(iIndex)], strExpanded, a_arrDisabled,
                                        a_u32Depth + 1))
                                return false;
                            a_strOut += strExpanded;
                        }
                        continue;
                    }
                    // Without this step the f of "2.0f" would be taken for a parameter named f and
                    // replaced.
                    if (IsDigit(c))
                    {
                        // A number with its suffix stays one token.
                        while (uPos < strBody.size() && (IsIdentChar(strBody[uPos]) || strBody[uPos] == '.'))
                            a_strOut += strBody[uPos++];
                        continue;
                    }
                    a_strOut += c;
                    ++uPos;
                }
                return true;
            }

            // Replaces the macros of a text; a macro is not replaced again
            // inside its own replacement.
            bool Expand(std::string const & a_strText, std::string & a_strOut, std::vector<std::string> & a_arrDisabled,
                        TSU32 a_u32Depth)
            {
                if (a_u32Depth > s_u32MaxExpansionDepth)
                    return Fail("macro expansion nested too deeply");
                size_t uPos = 0;
                while (uPos < a_strText.size())
                {
                    if (a_strOut.size() > s_MaxOutputBytes)
                        return Fail("macro expansion exceeds its limit");
                    char const c = a_strText[uPos];
                    if (c == '"' || c == '\'')
                    {
                        size_t const uEnd = SkipLiteral(a_strText, uPos);
                        a_strOut.append(a_strText, uPos, uEnd - uPos);
                        uPos = uEnd;
                        continue;
                    }
                    // Copies a number together with its letters and dots, so that the suffix of
                    // "1.5f" or the x in "0x10" is not looked up as a macro.
                    if (IsDigit(c))
                    {
                        while (uPos < a_strText.size() && (IsIdentChar(a_strText[uPos]) || a_strText[uPos] == '.'))
                            a_strOut += a_strText[uPos++];
                        continue;
                    }
                    if (!IsIdentStart(c))
                    {
                        a_strOut += c;
                        ++uPos;
                        continue;
                    }
                    std::string const strName = ReadIdentifier(a_strText, uPos);
                    auto const        itMacro = m_mapMacros.find(strName);
                    if (itMacro == m_mapMacros.end() || IsDisabled(a_arrDisabled, strName))
                    {
                        a_strOut += strName;
                        continue;
                    }
                    // The reference stays valid through the recursive calls: expansion reads
                    // m_mapMacros but does not change it.
                    SMacro const & Macro = itMacro->second;
                    if (!Macro.m_bFunction)
                    {
                        a_arrDisabled.push_back(strName);
                        // The body is expanded straight into the caller's output, so the size
                        // limit applies to all the text gathered so far and not to this macro's
                        // share alone.
                        bool const bOk = Expand(Macro.m_strBody, a_strOut, a_arrDisabled, a_u32Depth + 1);
                        a_arrDisabled.pop_back();
                        if (!bOk)
                            return false;
                        continue;
                    }
                    // Looks ahead with a separate position. If no '(' follows, uPos still stands
                    // right behind the name and the blanks are copied by the following rounds.
                    size_t uOpen = uPos;
                    SkipSpaces(a_strText, uOpen);
                    if (uOpen >= a_strText.size() || a_strText[uOpen] != '(')
                    {
                        // A function-like macro without arguments stays a name.
                        a_strOut += strName;
                        continue;
                    }
                    std::vector<std::string> arrArguments;
                    uPos = uOpen;
                    if (!Arguments(a_strText, uPos, arrArguments))
                        return Fail("unterminated argument list of macro " + strName);
                    // Arguments returns one empty argument for "()". For a macro without
                    // parameters that means none, while for a macro with one parameter it stays
                    // and counts as an empty argument.
                    if (arrArguments.size() == 1 && arrArguments[0].empty() && Macro.m_arrParameters.empty())
                        arrArguments.clear();
                    if (arrArguments.size() != Macro.m_arrParameters.size())
                        return Fail("macro " + strName + " takes " + std::to_string(Macro.m_arrParameters.size()) +
                                    " arguments, " + std::to_string(arrArguments.size()) + " given");
                    // The arguments expand as if they stood outside the call;
                    // the macro is disabled only while its result is read.
                    std::string strSubstituted;
                    if (!Substitute(Macro, arrArguments, a_arrDisabled, a_u32Depth, strSubstituted))
                        return false;
                    // Pushed after Substitute and popped right after the scan: earlier, it would
                    // block the macro inside its own arguments; later, it would block further uses
                    // in the same line.
                    a_arrDisabled.push_back(strName);
                    bool const bOk = Expand(strSubstituted, a_strOut, a_arrDisabled, a_u32Depth + 1);
                    a_arrDisabled.pop_back();
                    if (!bOk)
                        return false;
                }
                return true;
            }

            // --- #if expressions ---

            bool Evaluate(std::string const & a_strExpression, bool & a_bValue)
            {
                // `defined NAME` and `defined(NAME)` first, before the macros
                // are replaced.
                std::string strResolved;
                size_t      uPos = 0;
                while (uPos < a_strExpression.size())
                {
                    char const c = a_strExpression[uPos];
                    if (!IsIdentStart(c))
                    {
                        // The letters of a number are copied with it, so they are not read as the
                        // start of a name.
                        if (IsDigit(c))
                            while (uPos < a_strExpression.size() && IsIdentChar(a_strExpression[uPos]))
                                strResolved += a_strExpression[uPos++];
                        else
                        {
                            strResolved += c;
                            ++uPos;
                        }
                        continue;
                    }
                    std::string const strName = ReadIdentifier(a_strExpression, uPos);
                    if (strName != "defined")
                    {
                        strResolved += strName;
                        continue;
                    }
                    // Expanding first would replace the name after "defined" by its body. With FOO
                    // defined as 3, "defined FOO" would turn into "defined 3".
                    SkipSpaces(a_strExpression, uPos);
                    bool const bParen = uPos < a_strExpression.size() && a_strExpression[uPos] == '(';
                    if (bParen)
                    {
                        ++uPos;
                        SkipSpaces(a_strExpression, uPos);
                    }
                    std::string const strMacro = ReadIdentifier(a_strExpression, uPos);
                    SkipSpaces(a_strExpression, uPos);
                    // The increment in the last test consumes the ')'. It runs only when a '(' was
                    // read and text is left, so the form without parentheses leaves the position
                    // alone.
                    if (strMacro.empty() ||
                        (bParen && (uPos >= a_strExpression.size() || a_strExpression[uPos++] != ')')))
                        return Fail("'defined' expects a macro name");
                    // The blanks keep the digit apart from its neighbours, which could otherwise
                    // merge with it into another token.
                    strResolved += m_mapMacros.count(strMacro) ? " 1 " : " 0 ";
                }
                std::string strExpanded;
                if (!Expand(strResolved, strExpanded, m_arrNoneDisabled, 0))
                    return false;
                // The parser methods share the text, the position and the error flag as members,
                // so all three are set before Conditional is called. One evaluation does not start
                // another, as Expand does not come back here.
                m_strExpression      = strExpanded;
                m_uExpression        = 0;
                m_bExprError         = false;
                TSI64 const i64Value = Conditional();
                SkipSpaces(m_strExpression, m_uExpression);
                // What the parser left over is an error. In "F(1)" with an undefined F, the name
                // counts as 0 and the '(' that remains is reported here.
                if (!m_bExprError && m_uExpression < m_strExpression.size())
                    ExprError("unexpected '" + m_strExpression.substr(m_uExpression, 1) + "' in #if expression");
                if (m_bExprError)
                    return false;
                a_bValue = i64Value != 0;
                return true;
            }

            // Records only the first error of an expression. The parser goes on with 0 after an
            // error, and the complaints that follow from it would hide the real cause.
            void ExprError(std::string const & a_strMessage)
            {
                if (!m_bExprError)
                    Fail(a_strMessage);
                m_bExprError = true;
            }

            // The next operator if it is one of the given texts (longest
            // first), consumed.
            bool Take(char const * a_pcOperator)
            {
                SkipSpaces(m_strExpression, m_uExpression);
                size_t const uLength = std::strlen(a_pcOperator);
                if (m_strExpression.compare(m_uExpression, uLength, a_pcOperator) != 0)
                    return false;
                // "&" is not the start of "&&", "<" not of "<<" or "<=".
                char const cNext =
                    m_uExpression + uLength < m_strExpression.size() ? m_strExpression[m_uExpression + uLength] : '\0';
                // For "1 || 0" BitOr asks for "|" first. The refusal here leaves the "||" in place
                // for LogicalOr, further up the chain.
                if (uLength == 1 && (a_pcOperator[0] == '&' || a_pcOperator[0] == '|') && cNext == a_pcOperator[0])
                    return false;
                if (uLength == 1 && (a_pcOperator[0] == '<' || a_pcOperator[0] == '>') &&
                    (cNext == a_pcOperator[0] || cNext == '='))
                    return false;
                if (uLength == 1 && (a_pcOperator[0] == '!' || a_pcOperator[0] == '=') && cNext == '=')
                    return false;
                m_uExpression += uLength;
                return true;
            }

            // Arithmetic that may overflow is done unsigned and converted back here, because
            // overflow of a signed type is undefined in C++ while unsigned values wrap.
            static TSI64 Wrap(TSU64 a_u64Value) { return static_cast<TSI64>(a_u64Value); }

            // Entry point of the expression parser. Each method reads its operands with the next
            // tighter level and then loops over its own operators, which makes them group from the
            // left. For "1 + 2 * 3 == 7" Additive gets 6 from Multiplicative and forms 7, and
            // Equality returns 1.
            TSI64 Conditional()
            {
                TSI64 const i64Condition = LogicalOr();
                if (!Take("?"))
                    return i64Condition;
                TSI64 const i64Then = Conditional();
                if (!Take(":"))
                {
                    ExprError("'?' without ':' in #if expression");
                    return 0;
                }
                // Both branches are parsed whatever the condition is, since the position must end
                // behind the whole expression. Recursing here makes a chain of "?:" group from the
                // right.
                TSI64 const i64Else = Conditional();
                return i64Condition ? i64Then : i64Else;
            }
            TSI64 LogicalOr()
            {
                TSI64 i64Value = LogicalAnd();
                while (Take("||"))
                {
                    // The right side is read into a variable first. Called inside the || below, it
                    // would be skipped for a true left side and its text would stay unread.
                    TSI64 const i64Right = LogicalAnd();
                    i64Value             = (i64Value || i64Right) ? 1 : 0;
                }
                return i64Value;
            }
            TSI64 LogicalAnd()
            {
                TSI64 i64Value = BitOr();
                while (Take("&&"))
                {
                    // Read before the && for the same reason: a left side of 0 must not keep the
                    // right side from being consumed.
                    TSI64 const i64Right = BitOr();
                    i64Value             = (i64Value && i64Right) ? 1 : 0;
                }
                return i64Value;
            }
            TSI64 BitOr()
            {
                TSI64 i64Value = BitXor();
                while (Take("|"))
                    i64Value |= BitXor();
                return i64Value;
            }
            TSI64 BitXor()
            {
                TSI64 i64Value = BitAnd();
                while (Take("^"))
                    i64Value ^= BitAnd();
                return i64Value;
            }
            TSI64 BitAnd()
            {
                TSI64 i64Value = Equality();
                while (Take("&"))
                    i64Value &= Equality();
                return i64Value;
            }
            TSI64 Equality()
            {
                TSI64 i64Value = Relation();
                for (;;)
                {
                    if (Take("=="))
                        i64Value = i64Value == Relation() ? 1 : 0;
                    else if (Take("!="))
                        i64Value = i64Value != Relation() ? 1 : 0;
                    else
                        return i64Value;
                }
            }
            TSI64 Relation()
            {
                TSI64 i64Value = Shift();
                for (;;)
                {
                    // The longer operators are tried first, although Take also refuses "<" and ">"
                    // in front of "=".
                    if (Take("<="))
                        i64Value = i64Value <= Shift() ? 1 : 0;
                    else if (Take(">="))
                        i64Value = i64Value >= Shift() ? 1 : 0;
                    else if (Take("<"))
                        i64Value = i64Value < Shift() ? 1 : 0;
                    else if (Take(">"))
                        i64Value = i64Value > Shift() ? 1 : 0;
                    else
                        return i64Value;
                }
            }
            TSI64 Shift()
            {
                TSI64 i64Value = Additive();
                for (;;)
                {
                    // Masking keeps the count within 0 to 63, since shifting a 64-bit value by
                    // more is undefined in C++. A count of 65 therefore acts as 1.
                    if (Take("<<"))
                        i64Value = Wrap(static_cast<TSU64>(i64Value) << (Additive() & 63));
                    else if (Take(">>"))
                        i64Value = i64Value >> (Additive() & 63);
                    else
                        return i64Value;
                }
            }
            TSI64 Additive()
            {
                TSI64 i64Value = Multiplicative();
                for (;;)
                {
                    if (Take("+"))
                        i64Value = Wrap(static_cast<TSU64>(i64Value) + static_cast<TSU64>(Multiplicative()));
                    else if (Take("-"))
                        i64Value = Wrap(static_cast<TSU64>(i64Value) - static_cast<TSU64>(Multiplicative()));
                    else
                        return i64Value;
                }
            }
            TSI64 Multiplicative()
            {
                TSI64 i64Value = Unary();
                for (;;)
                {
                    // Each flag is tried only if the ones before it failed, so at most one
                    // operator is consumed per round.
                    bool const bMul = Take("*");
                    bool const bDiv = !bMul && Take("/");
                    bool const bMod = !bMul && !bDiv && Take("%");
                    if (!bMul && !bDiv && !bMod)
                        return i64Value;
                    TSI64 const i64Right = Unary();
                    // The product is formed unsigned and wraps. Division by 0 and by -1 are sorted
                    // out before the last branch, because both can raise a processor fault there;
                    // a remainder by -1 is 0 for each left side.
                    if (bMul)
                        i64Value = Wrap(static_cast<TSU64>(i64Value) * static_cast<TSU64>(i64Right));
                    else if (i64Right == 0)
                    {
                        ExprError("division by zero in #if expression");
                        return 0;
                    }
                    else if (i64Right == -1)
                        // The one quotient that does not fit wraps.
                        i64Value = bDiv ? Wrap(0u - static_cast<TSU64>(i64Value)) : 0;
                    else
                        i64Value = bDiv ? i64Value / i64Right : i64Value % i64Right;
                }
            }
            TSI64 Unary()
            {
                // Prefix operators and parentheses recurse through here.
                struct SDepth
                {
                    TSU32 & m_u32Depth;
                    explicit SDepth(TSU32 & a_u32Depth) : m_u32Depth(++a_u32Depth) {}
                    ~SDepth() { --m_u32Depth; }
                } const Depth(m_u32ExprDepth);
                if (m_u32ExprDepth > s_u32MaxExpansionDepth)
                {
                    ExprError("#if expression nested too deeply");
                    return 0;
                }
                // Take refuses '!' in front of '=', so "!=" is not split here. The prefix
                // operators recurse, which lets them stack as in "!!1" or "-~0".
                if (Take("!"))
                    return Unary() ? 0 : 1;
                if (Take("~"))
                    return ~Unary();
                // Negation goes through unsigned as well, so the smallest 64-bit value wraps to
                // itself.
                if (Take("-"))
                    return Wrap(0u - static_cast<TSU64>(Unary()));
                if (Take("+"))
                    return Unary();
                return Primary();
            }
            TSI64 Primary()
            {
                // After an error nothing more is consumed. Operands come back as 0 and the callers
                // return once no operator follows.
                if (m_bExprError)
                    return 0;
                if (Take("("))
                {
                    TSI64 const i64Value = Conditional();
                    if (!Take(")"))
                        ExprError("missing ')' in #if expression");
                    return i64Value;
                }
                SkipSpaces(m_strExpression, m_uExpression);
                if (m_uExpression >= m_strExpression.size())
                {
                    ExprError("#if expression ends early");
                    return 0;
                }
                char const c = m_strExpression[m_uExpression];
                if (IsIdentStart(c))
                {
                    // A name no macro replaced counts as 0.
                    ReadIdentifier(m_strExpression, m_uExpression);
                    return 0;
                }
                // Only integers are accepted, so a quote or another stray character ends the
                // evaluation here.
                if (!IsDigit(c))
                {
                    ExprError(std::string("unexpected '") + c + "' in #if expression");
                    return 0;
                }
                TSU64 u64Value = 0;
                TSU32 u32Base  = 10;
                // The prefix decides the base: "0x10" is 16, "010" is 8 and "10" is 10. A single
                // "0" runs as octal with the same value.
                if (c == '0' && m_uExpression + 1 < m_strExpression.size() &&
                    (m_strExpression[m_uExpression + 1] == 'x' || m_strExpression[m_uExpression + 1] == 'X'))
                {
                    u32Base = 16;
                    m_uExpression += 2;
                }
                else if (c == '0')
                    u32Base = 8;
                size_t const uDigits = m_uExpression;
                for (; m_uExpression < m_strExpression.size(); ++m_uExpression)
                {
                    char const d      = m_strExpression[m_uExpression];
                    // 99 is above each base, so any character that is not a digit ends the loop.
                    // So does a digit too large for the base, such as the 8 in "08", which the
                    // last check then reports as a bad number.
                    TSU32      u32Dig = 99;
                    if (IsDigit(d))
                        u32Dig = static_cast<TSU32>(d - '0');
                    else if (d >= 'a' && d <= 'f')
                        u32Dig = static_cast<TSU32>(d - 'a' + 10);
                    else if (d >= 'A' && d <= 'F')
                        u32Dig = static_cast<TSU32>(d - 'A' + 10);
                    if (u32Dig >= u32Base)
                        break;
                    // Unsigned, so a number too long for 64 bits wraps instead of being an error.
                    u64Value = u64Value * u32Base + u32Dig;
                }
                // Catches "0x" without digits behind it.
                if (u32Base == 16 && m_uExpression == uDigits)
                    ExprError("bad number in #if expression");
                // Suffixes are skipped in any number and order and do not change the type; the
                // value is handled as signed in each case.
                while (m_uExpression < m_strExpression.size() &&
                       (m_strExpression[m_uExpression] == 'u' || m_strExpression[m_uExpression] == 'U' ||
                        m_strExpression[m_uExpression] == 'l' || m_strExpression[m_uExpression] == 'L'))
                    ++m_uExpression;
                if (m_uExpression < m_strExpression.size() && IsIdentChar(m_strExpression[m_uExpression]))
                    ExprError("bad number in #if expression");
                return Wrap(u64Value);
            }

        private:
            // Borrowed from the caller and not released here. It may be null.
            ID3DXInclude *                m_pInclude;
            // An ordered map, whose references stay valid while other entries are added.
            std::map<std::string, SMacro> m_mapMacros;
            // Innermost level last; empty outside of any conditional.
            std::vector<SCondition>       m_arrConditions;
            std::string                   m_strOutput;
            std::string                   m_strErrors;
            // Name used in messages, and the one Include saves around a nested file.
            std::string                   m_strFile = "(source)";
            TSU32                         m_u32Line = 0;
            // The expanded #if expression, its read position and the error flag belong to the
            // evaluation in progress.
            std::string                   m_strExpression;
            size_t                        m_uExpression  = 0;
            bool                          m_bExprError   = false;
            TSU32                         m_u32ExprDepth = 0;
            // The macros being read while a line expands: none at the start.
            std::vector<std::string> m_arrNoneDisabled;
        };

        // A buffer holding the text and a terminating zero.
    } // namespace

    // Copies the text and its terminating zero into a new buffer that the caller has to release.
    // a_ppBuffer must not be null. If creating the buffer fails, the code is returned and nothing
    // is copied.
    HRESULT MakeTextBuffer(std::string const & a_strText, ID3DXBuffer ** a_ppBuffer)
    {
        HRESULT const Result = D3DXCreateBuffer(static_cast<TSU32>(a_strText.size() + 1), a_ppBuffer);
        if (SUCCEEDED(Result))
            std::memcpy((*a_ppBuffer)->GetBufferPointer(), a_strText.c_str(), a_strText.size() + 1);
        return Result;
    }

    // Runs a fresh CPreprocessor over the source. On success only a_strText is written, on failure
    // only a_strErrors, so the caller must look at the result before using either.
    bool PreprocessText(char const * a_pcSource, TSU32 a_u32SourceLength, D3DXMACRO const * a_pDefines,
                        ID3DXInclude * a_pInclude, std::string & a_strText, std::string & a_strErrors)
    {
        CPreprocessor Preprocessor(a_pInclude);
        // The array ends at the entry whose Name is null, and a null array means no macros. A null
        // Definition becomes "1", so such a macro counts as true in an #if; an empty string stays
        // an empty body.
        for (D3DXMACRO const * pDefine = a_pDefines; pDefine && pDefine->Name; ++pDefine)
            Preprocessor.Define(pDefine->Name, pDefine->Definition ? pDefine->Definition : "1");
        // The length comes from the caller, so the source needs no terminating zero. A null source
        // is read as empty text.
        std::string const strSource(a_pcSource ? a_pcSource : "", a_pcSource ? a_u32SourceLength : 0);
        if (!Preprocessor.Run(strSource, "(source)", 0))
        {
            a_strErrors = Preprocessor.GetErrors();
            return false;
        }
        a_strText = Preprocessor.GetOutput();
        return true;
    }
} // namespace d3d9

using namespace d3d9;

extern "C" HRESULT D3DXPreprocessShader(char const * a_pcSource, TSU32 a_u32SourceLength, D3DXMACRO const * a_pDefines,
                                        ID3DXInclude * a_pInclude, ID3DXBuffer ** a_ppShaderText,
                                        ID3DXBuffer ** a_ppErrors)
{
    CCall Call(ECall::D3DXPreprocessShader, a_u32SourceLength);
    // An injected result returns before the out pointers are touched, so they keep the caller's
    // values in that case.
    if (Call.Injected())
        return Call.Done(Call.Injection());
    // Cleared before the arguments are checked, so a caller that releases its pointers after a
    // failure does not meet stale values.
    if (a_ppShaderText)
        *a_ppShaderText = nullptr;
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    // A null source is refused only together with a length; null with length 0 is an empty source.
    if (!a_ppShaderText || (!a_pcSource && a_u32SourceLength))
        return Call.Invalid();
    std::string strText;
    std::string strErrors;
    if (!PreprocessText(a_pcSource, a_u32SourceLength, a_pDefines, a_pInclude, strText, strErrors))
    {
        // The result of making the error buffer is not used: the call reports E_FAIL for the
        // failed source in either case, and the caller should still test the error pointer for
        // null.
        if (a_ppErrors)
            MakeTextBuffer(strErrors, a_ppErrors);
        return Call.Done(E_FAIL);
    }
    // On success the error pointer stays null. A failure to create the text buffer becomes the
    // result of the call.
    return Call.Done(MakeTextBuffer(strText, a_ppShaderText));
}

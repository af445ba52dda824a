// The shading language's lexer, shared by the shader compiler and the effect
// parser (see ts_d3dxlexer.h for what each flag changes).

#include "ts_d3dxlexer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace d3d9
{
    namespace
    {
        // Turns shader text into a flat list of tokens closed by an End token, in one pass from
        // front to back. LexShaderText builds a CLexer over the caller's text and calls Run, which
        // looks at the next character, picks the scanner for that kind of token and lets the flags
        // choose between a strict and a loose one. The scanners share m_uPos and m_u32Line: each
        // starts on the first character of its piece and leaves m_uPos just past the last, and Run
        // cuts the token's text from the two positions. The first error is thrown as an SLexError
        // and caught in LexShaderText, which empties the list, so a caller gets the whole text or
        // nothing.
        [[noreturn]] void ThrowLexError(TSU32 a_u32Line, std::string a_strMessage)
        {
            throw SLexError{a_u32Line, std::move(a_strMessage)};
        }

        // One object serves one Run, because the position and the line are not reset. It keeps a
        // reference to the text, which must therefore outlive it.
        class CLexer
        {
        public:
            CLexer(std::string const & a_strText, TSU32 a_u32Flags) : m_strText(a_strText), m_u32Flags(a_u32Flags) {}

            void Run(std::vector<SLexToken> & a_arrTokens)
            {
                bool bLineStart = true;
                while (m_uPos < m_strText.size())
                {
                    char const c = m_strText[m_uPos];
                    if (c == '\n')
                    {
                        // SkipLine and Directive stop on the newline instead of passing it, so
                        // that it is counted here; stepping over it there would lose a line and
                        // leave bLineStart unset.
                        ++m_u32Line;
                        ++m_uPos;
                        bLineStart = true;
                        continue;
                    }
                    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
                    {
                        ++m_uPos;
                        continue;
                    }
                    // Both comment tests have to come before the punctuator branch, which would
                    // otherwise take the '/' as a token.
                    if (Has(ELexFlag_Comments) && c == '/' && Peek(1) == '/')
                    {
                        SkipLine();
                        continue;
                    }
                    if (Has(ELexFlag_Comments) && c == '/' && Peek(1) == '*')
                    {
                        SkipBlockComment();
                        continue;
                    }
                    if (c == '#')
                    {
                        if (!Has(ELexFlag_Directives))
                            SkipLine();
                        else if (!bLineStart)
                            ThrowLexError(m_u32Line, "unexpected '#'");
                        else
                            Directive();
                        continue;
                    }
                    bLineStart = false;
                    SLexToken Token;
                    Token.m_uBegin  = m_uPos;
                    Token.m_u32Line = m_u32Line;
                    if (IsIdentStart(c))
                    {
                        Token.m_enuKind = ELexKind::Ident;
                        while (m_uPos < m_strText.size() && IsIdentChar(m_strText[m_uPos]))
                            ++m_uPos;
                    }
                    else if (IsDigit(c) || (c == '.' && IsDigit(Peek(1))))
                    {
                        // A dot starts a number only when a digit follows: ".5" is one number,
                        // while the dot of "v.x" goes on to Punctuator.
                        Token.m_enuKind = ELexKind::Number;
                        if (Has(ELexFlag_StrictNumbers))
                            StrictNumber(Token);
                        else
                            LooseNumber();
                    }
                    else if (c == '"')
                    {
                        Token.m_enuKind = ELexKind::String;
                        if (Has(ELexFlag_StringContents))
                            StringContents(Token);
                        else
                            RawString();
                    }
                    else
                    {
                        Token.m_enuKind = ELexKind::Punct;
                        Punctuator();
                    }
                    Token.m_uEnd = m_uPos;
                    // The limit is measured in bytes of the source, quotes and escapes included,
                    // not in decoded characters. A token of exactly 65,536 bytes still passes.
                    if (Has(ELexFlag_LengthLimit) && Token.m_uEnd - Token.m_uBegin > 65536)
                        ThrowLexError(m_u32Line, "a name, number or string longer than 65,536 bytes");
                    // StringContents has already filled m_strText with the decoded text, which the
                    // raw slice with its quotes would overwrite.
                    if (Token.m_enuKind != ELexKind::String || !Has(ELexFlag_StringContents))
                        Token.m_strText = m_strText.substr(Token.m_uBegin, Token.m_uEnd - Token.m_uBegin);
                    a_arrTokens.push_back(std::move(Token));
                }
                // The kind of a fresh token is End, so only its place is filled in. Empty text
                // gives a list of just this token.
                SLexToken End;
                End.m_uBegin = End.m_uEnd = m_strText.size();
                End.m_u32Line             = m_u32Line;
                a_arrTokens.push_back(std::move(End));
            }

        private:
            bool Has(ELexFlag a_enuFlag) const { return (m_u32Flags & a_enuFlag) != 0; }

            // Past the end this gives '\0', which matches none of the characters the callers test
            // for, so they need no length check of their own.
            char Peek(size_t a_uAhead) const
            {
                return m_uPos + a_uAhead < m_strText.size() ? m_strText[m_uPos + a_uAhead] : '\0';
            }

            void SkipLine()
            {
                while (m_uPos < m_strText.size() && m_strText[m_uPos] != '\n')
                    ++m_uPos;
            }

            void SkipBlockComment()
            {
                // The opening line is kept because m_u32Line moves on with each newline inside the
                // comment, and the error has to name where the comment began.
                TSU32 const u32Line = m_u32Line;
                m_uPos += 2;
                while (m_uPos + 1 < m_strText.size() && !(m_strText[m_uPos] == '*' && m_strText[m_uPos + 1] == '/'))
                {
                    if (m_strText[m_uPos] == '\n')
                        ++m_u32Line;
                    ++m_uPos;
                }
                if (m_uPos + 1 >= m_strText.size())
                    ThrowLexError(u32Line, "unterminated comment");
                m_uPos += 2;
            }

            // #line renumbers the lines that follow; #pragma is taken and
            // ignored. Other directives were the preprocessor's to handle.
            void Directive()
            {
                size_t const uEnd = m_strText.find('\n', m_uPos);
                std::string  strLine =
                    m_strText.substr(m_uPos + 1, (uEnd == std::string::npos ? m_strText.size() : uEnd) - m_uPos - 1);
                // Moves to the newline before the line is examined, so every return below leaves
                // Run at the same place. m_u32Line is still the directive's own line, which the
                // errors report.
                m_uPos       = uEnd == std::string::npos ? m_strText.size() : uEnd;
                size_t uWord = strLine.find_first_not_of(" \t");
                // A '#' with nothing but blanks after it is accepted and has no effect.
                if (uWord == std::string::npos)
                    return;
                size_t uWordEnd = uWord;
                while (uWordEnd < strLine.size() && IsIdentChar(strLine[uWordEnd]))
                    ++uWordEnd;
                std::string const strName = strLine.substr(uWord, uWordEnd - uWord);
                if (strName == "pragma")
                    return;
                if (strName != "line")
                    ThrowLexError(m_u32Line, "unexpected directive '#" + strName + "'");
                size_t const uNumber = strLine.find_first_not_of(" \t", uWordEnd);
                TSU32        u32Line = 0;
                size_t       i       = uNumber == std::string::npos ? strLine.size() : uNumber;
                if (i >= strLine.size() || !IsDigit(strLine[i]))
                    ThrowLexError(m_u32Line, "#line needs a line number");
                for (; i < strLine.size() && IsDigit(strLine[i]); ++i)
                    u32Line = std::min<TSU32>(u32Line * 10 + static_cast<TSU32>(strLine[i] - '0'), 100000000u);
                // The newline that ends the directive moves to line u32Line.
                m_u32Line = u32Line - 1;
            }

            // Reads an optional hex prefix or a decimal with fraction and exponent, then at most
            // one suffix. For a float such as "2.75" m_i64Value holds just the whole part, 2, so
            // callers must look at m_bInteger first.
            void StrictNumber(SLexToken & a_Token)
            {
                bool bFloat = false;
                if (m_strText[m_uPos] == '0' && (Peek(1) == 'x' || Peek(1) == 'X'))
                {
                    m_uPos += 2;
                    TSU64 u64Value = 0;
                    bool  bDigits  = false;
                    while (m_uPos < m_strText.size() && std::isxdigit(static_cast<unsigned char>(m_strText[m_uPos])))
                    {
                        char const  c = m_strText[m_uPos++];
                        // Setting bit 0x20 turns a capital into its small letter, so 'B' and 'b'
                        // both give 11.
                        TSU32 const u32Digit =
                            IsDigit(c) ? static_cast<TSU32>(c - '0') : static_cast<TSU32>((c | 0x20) - 'a' + 10);
                        // Saturates instead of wrapping: once at 0xFFFFFFFF the value stays there
                        // however many digits follow, and the 64-bit product has room for the
                        // step.
                        u64Value = std::min<TSU64>(u64Value * 16 + u32Digit, 0xFFFFFFFFull);
                        bDigits  = true;
                    }
                    if (!bDigits)
                        ThrowLexError(m_u32Line, "malformed number");
                    a_Token.m_i64Value = static_cast<TSI64>(u64Value);
                }
                else
                {
                    TSU64 u64Value = 0;
                    while (m_uPos < m_strText.size() && IsDigit(m_strText[m_uPos]))
                        u64Value = std::min<TSU64>(u64Value * 10 + static_cast<TSU64>(m_strText[m_uPos++] - '0'),
                                                   0xFFFFFFFFull);
                    if (m_uPos < m_strText.size() && m_strText[m_uPos] == '.')
                    {
                        // No digit is required after the dot, so "1." is a float.
                        bFloat = true;
                        ++m_uPos;
                        while (m_uPos < m_strText.size() && IsDigit(m_strText[m_uPos]))
                            ++m_uPos;
                    }
                    if (m_uPos < m_strText.size() && (m_strText[m_uPos] == 'e' || m_strText[m_uPos] == 'E'))
                    {
                        bFloat     = true;
                        // Looks ahead with uAt, since a sign may stand between the 'e' and its
                        // first digit. "1e" and "1e+" are malformed.
                        size_t uAt = m_uPos + 1;
                        if (uAt < m_strText.size() && (m_strText[uAt] == '+' || m_strText[uAt] == '-'))
                            ++uAt;
                        if (uAt >= m_strText.size() || !IsDigit(m_strText[uAt]))
                            ThrowLexError(m_u32Line, "malformed number");
                        m_uPos = uAt;
                        while (m_uPos < m_strText.size() && IsDigit(m_strText[m_uPos]))
                            ++m_uPos;
                    }
                    a_Token.m_i64Value = static_cast<TSI64>(u64Value);
                }
                // strchr also finds the terminating zero of its list, so a '\0' in the text has to
                // be ruled out first or it would pass as a suffix.
                if (m_uPos < m_strText.size() && m_strText[m_uPos] != '\0' &&
                    std::strchr("fFhHlLuU", m_strText[m_uPos]))
                {
                    char const c = m_strText[m_uPos++];
                    if (c == 'f' || c == 'F' || c == 'h' || c == 'H')
                        bFloat = true;
                }
                // Catches what is glued to the number: "12abc" and "1.5ff" are errors, not a
                // number followed by a name.
                if (m_uPos < m_strText.size() && IsIdentChar(m_strText[m_uPos]))
                    ThrowLexError(m_u32Line, "malformed number");
                a_Token.m_bInteger = !bFloat;
            }

            // The name characters, dots and exponent signs from the first
            // digit on (a sign only after an 'e' of a number not in hex).
            void LooseNumber()
            {
                bool const bHex = m_strText[m_uPos] == '0' && (Peek(1) == 'x' || Peek(1) == 'X');
                if (bHex)
                    m_uPos += 2;
                while (m_uPos < m_strText.size())
                {
                    char const d = m_strText[m_uPos];
                    // Looking one character back is within the text, because the first character
                    // here is a digit or a dot and not a sign. "1e+5" is one number, but "0x1e+5"
                    // ends before the '+', as its 'e' is a digit.
                    if ((d == '+' || d == '-') && (m_strText[m_uPos - 1] == 'e' || m_strText[m_uPos - 1] == 'E') &&
                        !bHex)
                        ++m_uPos;
                    else if (IsIdentChar(d) || d == '.')
                        ++m_uPos;
                    else
                        break;
                }
            }

            void RawString()
            {
                ++m_uPos;
                while (m_uPos < m_strText.size() && m_strText[m_uPos] != '"' && m_strText[m_uPos] != '\n')
                {
                    // Steps over the backslash and then the character after it, so an escaped
                    // quote does not close the string.
                    if (m_strText[m_uPos] == '\\' && m_uPos + 1 < m_strText.size())
                        ++m_uPos;
                    ++m_uPos;
                }
                if (m_uPos >= m_strText.size() || m_strText[m_uPos] != '"')
                    ThrowLexError(m_u32Line, "unterminated string");
                ++m_uPos;
            }

            void StringContents(SLexToken & a_Token)
            {
                ++m_uPos;
                while (m_uPos < m_strText.size() && m_strText[m_uPos] != '"')
                {
                    if (m_strText[m_uPos] == '\n')
                        ThrowLexError(m_u32Line, "string runs past the end of its line");
                    // A backslash that is the last character of the text has nothing to escape; it
                    // is added as it stands and the missing quote is reported below.
                    if (m_strText[m_uPos] == '\\' && m_uPos + 1 < m_strText.size())
                    {
                        char const e = m_strText[m_uPos + 1];
                        a_Token.m_strText += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                        m_uPos += 2;
                        continue;
                    }
                    a_Token.m_strText += m_strText[m_uPos++];
                }
                if (m_uPos >= m_strText.size())
                    ThrowLexError(m_u32Line, "string without its closing quote");
                ++m_uPos;
            }

            void Punctuator()
            {
                if (!Has(ELexFlag_Operators))
                {
                    ++m_uPos;
                    return;
                }
                // The three-character operators come first because the first match wins: with "<<"
                // ahead of "<<=", the '=' would become a token of its own.
                static char const * const s_arrLong[] = {"<<=", ">>=", "++", "--", "+=", "-=", "*=",
                                                         "/=",  "%=",  "&=", "|=", "^=", "<<", ">>",
                                                         "<=",  ">=",  "==", "!=", "&&", "||", "::"};
                for (char const * pcLong : s_arrLong)
                {
                    size_t const uLength = std::strlen(pcLong);
                    // Near the end of the text compare sees fewer characters than pcLong has,
                    // which counts as a difference and not as an error.
                    if (m_strText.compare(m_uPos, uLength, pcLong) == 0)
                    {
                        m_uPos += uLength;
                        return;
                    }
                }
                char const c = m_strText[m_uPos];
                // The zero is tested apart because strchr would find it at the end of the list.
                // Characters outside printable ASCII are shown as two hex digits, so a byte 0xE9
                // reads \xE9.
                if (c == '\0' || !std::strchr("{}()[];,.:?+-*/%&|^!~<>=", c))
                    ThrowLexError(m_u32Line,
                                  std::string("unexpected character '") +
                                      (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F
                                           ? std::string(1, c)
                                           : std::string("\\x") + "0123456789ABCDEF"[(c >> 4) & 0xF] +
                                                 "0123456789ABCDEF"[c & 0xF]) +
                                      "'");
                ++m_uPos;
            }

            std::string const & m_strText;
            TSU32 const         m_u32Flags;
            size_t              m_uPos    = 0;
            TSU32               m_u32Line = 1;
        };
    } // namespace

    bool LexShaderText(std::string const & a_strText, TSU32 a_u32Flags, std::vector<SLexToken> & a_arrTokens,
                       SLexError & a_Error)
    {
        a_arrTokens.clear();
        try
        {
            // The list may hold tokens from before an error, which is why the handler below clears
            // it again.
            CLexer(a_strText, a_u32Flags).Run(a_arrTokens);
            return true;
        }
        catch (SLexError & Error)
        {
            a_Error = std::move(Error);
            a_arrTokens.clear();
            return false;
        }
    }
} // namespace d3d9

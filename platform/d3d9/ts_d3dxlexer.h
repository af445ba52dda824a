#ifndef TS_D3DXLEXER_H_INCLUDED
#define TS_D3DXLEXER_H_INCLUDED

// The one lexer of the shading language inside the stand-in. The shader
// compiler and the effect parser read the same language, but the compiler
// sees the text a line at a time with its comments and directives and wants
// checked numbers, while the effect parser blanks ranges of the text and reads
// numbers and strings for their values: the flags choose what each needs.

#include "bedrock/kernel/ts_types.h"

#include <string>
#include <vector>

namespace d3d9
{
    // The character classes of the shading language, shared by the lexer, the
    // compiler, the effect parser, the preprocessor and the assembler.
    inline bool IsIdentStart(char a_c)
    {
        return (a_c >= 'a' && a_c <= 'z') || (a_c >= 'A' && a_c <= 'Z') || a_c == '_';
    }
    inline bool IsDigit(char a_c)
    {
        return a_c >= '0' && a_c <= '9';
    }
    inline bool IsIdentChar(char a_c)
    {
        return IsIdentStart(a_c) || IsDigit(a_c);
    }
    inline bool IsSpace(char a_c)
    {
        return a_c == ' ' || a_c == '\t' || a_c == '\r' || a_c == '\f' || a_c == '\v';
    }
    // The text without the blanks of IsSpace at either end.
    inline std::string Trim(std::string const & a_strText)
    {
        size_t uBegin = 0;
        size_t uEnd   = a_strText.size();
        while (uBegin < uEnd && IsSpace(a_strText[uBegin]))
            ++uBegin;
        while (uEnd > uBegin && IsSpace(a_strText[uEnd - 1]))
            --uEnd;
        return a_strText.substr(uBegin, uEnd - uBegin);
    }

    enum class ELexKind
    {
        End,
        Ident,
        Number,
        String,
        Punct
    };

    enum ELexFlag : TSU32
    {
        // Skips // and /* */ comments ("unterminated comment" at the line
        // where an open one starts); without it '/' is a punctuator.
        ELexFlag_Comments = 0x01,
        // A '#' opens a directive only at the start of a line: #line renumbers
        // the lines after it, #pragma is ignored and any other is an error.
        // Without it a line from '#' on is skipped wherever it starts.
        ELexFlag_Directives = 0x02,
        // Operators of two and three characters ("<<=", "==", "::") are one
        // token and a character outside the language is an error; without it
        // every other character is a punctuator of its own.
        ELexFlag_Operators = 0x04,
        // A number is checked ("malformed number") and valued, with at most
        // one suffix; without it a number is the run of name characters, dots
        // and exponent signs from its first digit, for the caller to read.
        ELexFlag_StrictNumbers = 0x08,
        // A string's text is its contents with \n and \t read and any other
        // escaped character taken as it is; without it the text is as
        // written, quotes included. Each way has its own error messages.
        ELexFlag_StringContents = 0x10,
        // A token longer than 65,536 bytes is an error.
        ELexFlag_LengthLimit = 0x20,
    };

    struct SLexToken
    {
        ELexKind    m_enuKind = ELexKind::End;
        std::string m_strText;
        // Where the token stands in the text: [m_uBegin, m_uEnd).
        size_t m_uBegin  = 0;
        size_t m_uEnd    = 0;
        TSU32  m_u32Line = 1;
        // With ELexFlag_StrictNumbers: an integer without '.', exponent or a
        // float suffix, and its value (saturated at 0xFFFFFFFF).
        bool  m_bInteger = false;
        TSI64 m_i64Value = 0;
    };

    struct SLexError
    {
        TSU32       m_u32Line = 0;
        std::string m_strMessage;
    };

    // The tokens of a_strText ending with one End token, or false with the
    // first error in a_Error.
    bool LexShaderText(std::string const & a_strText, TSU32 a_u32Flags, std::vector<SLexToken> & a_arrTokens,
                       SLexError & a_Error);

    // The tokens, or the first error thrown as the caller's own error type
    // (an aggregate of the line and the message).
    template <class TError> std::vector<SLexToken> LexShaderTextOrThrow(std::string const & a_strText, TSU32 a_u32Flags)
    {
        std::vector<SLexToken> arrTokens;
        SLexError              Error;
        if (!LexShaderText(a_strText, a_u32Flags, arrTokens, Error))
            throw TError{Error.m_u32Line, std::move(Error.m_strMessage)};
        return arrTokens;
    }
} // namespace d3d9

#endif

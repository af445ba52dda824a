#ifndef TS_STRING_INTERNAL_H_INCLUDED
#define TS_STRING_INTERNAL_H_INCLUDED

// Character rules shared by the string's source files (not exported): the
// plain "C" classes and case mapping, independent of any locale.

#include <climits>
#include <cstring>

#include "bedrock/kernel/ts_codec.h"
#include "bedrock/kernel/ts_types.h"

struct bCStringChars
{
    // Space, tab, line feed, vertical tab, form feed, carriage return.
    static bool          IsSpace(char a_c) { return a_c == ' ' || (a_c >= '\t' && a_c <= '\r'); }
    static unsigned char ToLower(unsigned char a_c) { return g_AsciiToLower(a_c); }
    static unsigned char ToUpper(unsigned char a_c) { return g_AsciiToUpper(a_c); }
    // Length of a text up to its NUL; 0 for null. A text too long for a
    // 32-bit count reports INT32_MAX, which no buffer can take.
    static TSI32 TextLength(char const * a_pcText)
    {
        if (!a_pcText)
            return 0;
        size_t uLength = std::strlen(a_pcText);
        return uLength > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<TSI32>(uLength);
    }
};

#endif

/*
 * Pins down the byte-level helpers with fixed inputs: integer loads and stores in little-endian
 * order, ASCII case folding, and a case-blind check of file endings. Each test builds its own data
 * and shares nothing with the others, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "bedrock/kernel/ts_codec.h"

TEST(Codec, NumbersAreStoredLowByteFirstWhateverTheHost)
{
    TSU8 const abBytes[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(0x2301u, g_GetU16LE(abBytes));
    EXPECT_EQ(0x67452301u, g_GetU32LE(abBytes));
    EXPECT_EQ(0xEFCDAB8967452301ull, g_GetU64LE(abBytes));
    // Unaligned places read the same way.
    EXPECT_EQ(0xAB896745u, g_GetU32LE(abBytes + 2));

    TSU8 abOut[10] = {};
    // Storing at offset 1 tests an unaligned target and leaves a zero byte on both sides. A store
    // that spills over either end changes abOut[0] or abOut[9].
    g_PutU64LE(abOut + 1, 0xEFCDAB8967452301ull);
    EXPECT_EQ(0, std::memcmp(abOut + 1, abBytes, 8));
    EXPECT_EQ(0, abOut[0]);
    EXPECT_EQ(0, abOut[9]);
    g_PutU32LE(abOut, 0x67452301u);
    EXPECT_EQ(0, std::memcmp(abOut, abBytes, 4));
    // Bytes 4 and 5 still hold 0x67 and 0x89 from the 64-bit store, so the two checks below cannot
    // pass on leftovers.
    g_PutU16LE(abOut + 4, 0xAB89);
    EXPECT_EQ(0x89, abOut[4]);
    EXPECT_EQ(0xAB, abOut[5]);
}

TEST(Codec, AsciiFoldingChangesOnlyAsciiLetters)
{
    for (int i = 0; i < 256; ++i)
    {
        unsigned char const c        = static_cast<unsigned char>(i);
        bool const          bUpper   = c >= 'A' && c <= 'Z';
        bool const          bLower   = c >= 'a' && c <= 'z';
        unsigned char const expLower = bUpper ? static_cast<unsigned char>(c + 32) : c;
        unsigned char const expUpper = bLower ? static_cast<unsigned char>(c - 32) : c;
        EXPECT_EQ(expLower, g_AsciiToLower(c)) << i;
        EXPECT_EQ(expUpper, g_AsciiToUpper(c)) << i;
        // The char overload is run over the same values; where char is signed, those from 128 up
        // arrive as negative numbers.
        EXPECT_EQ(static_cast<char>(expLower), g_AsciiToLower(static_cast<char>(c))) << i;
    }
}

TEST(Codec, EndsWithNoCaseNeedsSomethingBeforeTheEnding)
{
    struct Case
    {
        char const * text;
        char const * end;
        bool         expected;
    } const cases[] = {
        {"Dialogs.DLL", ".dll", true}, {"libdialogs.so", ".SO", true}, {".dll", ".dll", false},
        {"x.dll", ".so", false},       {"dll", ".dll", false},         {"a\xC4.so", ".so", true},
        {"x.s\xD6", ".s\xF6", false}, // no folding beyond ASCII
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.expected, g_EndsWithNoCase(c.text, c.end)) << c.text << " " << c.end;
    // Compiles only while the function can be evaluated at compile time.
    static_assert(g_EndsWithNoCase("Game.PAK", ".pak"));
}

/*
 * Checks the parser for comma-separated version strings and the queries that answer a file name
 * with a version from the built-in table. Expected values are read from that same table through
 * Row and Expected, so the tests keep working when version numbers change. Output arguments are
 * preset to values that a right answer would not leave there, which shows both that success writes
 * them and that failure leaves them alone. Two tests use threads, because parsing must share no
 * state and the version text lives in a buffer per thread.
 */
#include "bedrock/kernel/ts_version.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_versiontable.h"

namespace
{
    // Matches the table's own spelling exactly, case included, unlike the queries under test.
    // Returns a pointer into the table, or nullptr, which the caller must check.
    bSVersionTableEntry const * Row(char const * a_pcName)
    {
        for (TSU32 i = 0; i < g_u32VersionTableSize; ++i)
            if (std::strcmp(g_arrVersionTable[i].m_pcName, a_pcName) == 0)
                return &g_arrVersionTable[i];
        return nullptr;
    }

    std::string Expected(bSVersionTableEntry const & a_Row)
    {
        // Four unsigned values of at most ten digits, three separators of two characters and the
        // terminator need 47 bytes, so 64 cannot truncate.
        char text[64];
        std::snprintf(text, sizeof(text), "%u, %u, %u, %u", unsigned(a_Row.m_u16Major), unsigned(a_Row.m_u16Minor),
                      unsigned(a_Row.m_u16Build), unsigned(a_Row.m_u16Revision));
        return text;
    }
} // namespace

TEST(ParseVersionString, Cases)
{
    struct Case
    {
        char const * text;
        bool         ok;
        TSI32        a, b, c, d;
    };
    Case const cases[] = {
        {"1, 2, 3, 4", true, 1, 2, 3, 4},
        {"1,2,3", true, 1, 2, 3, 0},
        {"10,0,0,1,99", true, 10, 0, 0, 1},
        {"5,,6,7", true, 5, 6, 7, 0}, // empty parts are passed over
        {",5,6,7,", true, 5, 6, 7, 0},
        {" 7 , 8x, -9, +10", true, 7, 8, -9, 10}, // numbers end at the first non-digit
        {"a,b,c", true, 0, 0, 0, 0},
        {"99999999999,-99999999999,1", true, INT32_MAX, INT32_MIN, 1, 0},
        {"1,2", false, -5, -5, -5, -5},
        {"1.0.0.1", false, -5, -5, -5, -5},
        {",,,", false, -5, -5, -5, -5},
        {"", false, -5, -5, -5, -5},
        {nullptr, false, -5, -5, -5, -5},
    };
    for (Case const & c : cases)
    {
        // A failed parse must leave all four outputs at -5, even when it has already read some
        // numbers, as in "1,2".
        TSI32 a = -5, b = -5, cc = -5, d = -5;
        EXPECT_EQ(c.ok, ParseVersionString(c.text, a, b, cc, d)) << (c.text ? c.text : "(null)");
        EXPECT_EQ(c.a, a) << (c.text ? c.text : "(null)");
        EXPECT_EQ(c.b, b);
        EXPECT_EQ(c.c, cc);
        EXPECT_EQ(c.d, d);
    }
}

TEST(ParseVersionString, ThreadsParseAtTheSameTime)
{
    // Parsing keeps no state between calls: two threads interleaving their
    // parts must each read their own numbers.
    auto work = [](char const * a_pcText, TSI32 a_iFirst, int * a_pFailures)
    {
        for (int i = 0; i < 20000; ++i)
        {
            TSI32 a = 0, b = 0, c = 0, d = 0;
            if (!ParseVersionString(a_pcText, a, b, c, d) || a != a_iFirst || b != a_iFirst + 1 || c != a_iFirst + 2 ||
                d != a_iFirst + 3)
                ++*a_pFailures;
        }
    };
    // Each thread counts into its own variable, and the counts are read only after both joins, so
    // the test adds no data race of its own.
    int         failures1 = 0;
    int         failures2 = 0;
    std::thread t1(work, "1, 2, 3, 4", 1, &failures1);
    std::thread t2(work, "50,51,52,53", 50, &failures2);
    t1.join();
    t2.join();
    EXPECT_EQ(0, failures1);
    EXPECT_EQ(0, failures2);
}

TEST(VersionQueries, TableNamesMatchWithAnyDecoration)
{
    // ASSERT ends the test here if the row is absent, before it is dereferenced below.
    bSVersionTableEntry const * row = Row("Engine");
    ASSERT_NE(nullptr, row);
    std::string const  expected    = Expected(*row);
    char const * const spellings[] = {
        "Engine",
        "engine",
        "Engine.dll",
        "ENGINE.DLL",
        "C:\\Game\\bin\\Engine.dll",
        "libEngine.so",
        "/opt/kalder/bin/libengine.so",
        "Engine.exe",
        "./Engine",
    };
    // Directories with either slash, letter case, a leading "lib" and the endings .dll, .so and
    // .exe must all lead to the same row.
    for (char const * name : spellings)
    {
        char const * version = GetVersion(name);
        ASSERT_NE(nullptr, version) << name;
        EXPECT_EQ(expected, version) << name;
        TSI32 a = -1, b = -1, c = -1, d = -1;
        EXPECT_TRUE(GetDLLVersion(name, a, b, c, d)) << name;
        EXPECT_EQ(row->m_u16Major, a);
        EXPECT_EQ(row->m_u16Minor, b);
        EXPECT_EQ(row->m_u16Build, c);
        EXPECT_EQ(row->m_u16Revision, d);
        // Reset, so that the second query cannot pass on numbers left by the first.
        a = b = c = d = -1;
        EXPECT_TRUE(CheckFileVersion(name, a, b, c, d)) << name;
        EXPECT_EQ(row->m_u16Revision, d);
    }
}

TEST(VersionQueries, EveryDeliverableAndTheProgramAreInTheTable)
{
    for (char const * name : {"Kalder", "Bedrock", "Corekit", "Archivist", "Panelkit", "Winframe", "Engine", "Game",
                              "Script_Saga", "Importer", "Depotlink", "dialogs"})
    {
        TSI32 a = 0, b = 0, c = 0, d = 0;
        EXPECT_TRUE(GetDLLVersion(name, a, b, c, d)) << name;
    }
}

TEST(VersionQueries, UnknownFilesAreNeverLoaded)
{
    // A real library beside the tests that is not in the table: its version
    // is unknown, and asking must not load it.
    char const * const unknown[] = {
        "libheap.so", "kernel32.dll", "lib", ".dll", "", "Engine2.dll", "Engine.dll.bak", "/proc/self/exe",
    };
    // "lib" and ".dll" hold no module name beyond the decoration, "Engine2.dll" shows that a
    // matching beginning is not enough, and "Engine.dll.bak" that only a known ending is dropped.
    for (char const * name : unknown)
    {
        EXPECT_EQ(nullptr, GetVersion(name)) << name;
        TSI32 a = 7, b = 7, c = 7, d = 7;
        EXPECT_FALSE(GetDLLVersion(name, a, b, c, d)) << name;
        EXPECT_FALSE(CheckFileVersion(name, a, b, c, d)) << name;
        EXPECT_TRUE(a == 7 && b == 7 && c == 7 && d == 7) << "outputs untouched: " << name;
    }
    EXPECT_EQ(nullptr, GetVersion(nullptr));
    // 300 characters plus 11 make 311. The last part alone would match the table, so it is the
    // length that makes this fail.
    std::string const longName = std::string(300, 'x') + "/Engine.dll";
    TSI32             a = 0, b = 0, c = 0, d = 0;
    EXPECT_FALSE(GetDLLVersion(longName.c_str(), a, b, c, d)) << "names beyond 259 characters are refused";
}

TEST(VersionQueries, EachThreadHasItsOwnVersionBuffer)
{
    char const * mine = GetVersion("Bedrock");
    ASSERT_NE(nullptr, mine);
    // Copies the text, so that the check below notices if the other thread's call wrote over this
    // buffer.
    std::string const before = mine;
    char const *      theirs = nullptr;
    std::thread([&] { theirs = GetVersion("Game"); }).join();
    // Only the addresses are compared. The other thread has ended and its buffer with it, so
    // theirs must not be read through.
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(before, mine);
}

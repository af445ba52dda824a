/*
 * Checks how a command line is split into options and plain arguments, and how the result is
 * copied, written to a stream and read back. The helpers turn the engine containers into sorted or
 * ordered standard ones, so that a whole result can be compared in one step. Parsing and stream
 * reading treat errors and repeated names differently, and the two case tables pin down both
 * behaviours.
 */
#include "bedrock/kernel/ts_commandline.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"

namespace
{
    typedef std::vector<std::pair<std::string, std::string>> options;
    typedef std::vector<std::string>                         arguments;
    typedef std::vector<TSU8>                                bytes;

    // Sorting makes the comparison independent of the order in which the map hands out its nodes.
    // Keys and values are copied by their stored length, so a zero byte inside one would not cut
    // it short.
    options SortedOptions(bCCommandLine const & a_Line)
    {
        options Result;
        for (auto const & Node : a_Line.GetOptions())
            Result.emplace_back(
                std::string(Node.GetKey().GetText(), static_cast<size_t>(Node.GetKey().GetLength())),
                std::string(Node.GetValue().GetText(), static_cast<size_t>(Node.GetValue().GetLength())));
        std::sort(Result.begin(), Result.end());
        return Result;
    }

    arguments Arguments(bCCommandLine const & a_Line)
    {
        arguments Result;
        for (TSI32 i = 0; i < a_Line.GetArguments().GetCount(); ++i)
            Result.emplace_back(a_Line.GetArguments()[i].GetText());
        return Result;
    }

    // Replaces the stream's content and rewinds it, so that the next read starts at the first
    // byte. The write is skipped for empty input, whose data pointer may be null.
    void Load(bCMemoryStream & a_Stream, bytes const & a_Bytes)
    {
        a_Stream.Clear();
        if (!a_Bytes.empty())
            a_Stream.Write(a_Bytes.data(), static_cast<TSU32>(a_Bytes.size()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    }
} // namespace

TEST(CommandLineTest, ParsesLines)
{
    struct Case
    {
        char const * pcLine;
        TSBool       bResult;
        options      Options;
        arguments    Arguments;
    };
    // A value belongs to an option only if it is joined by '=' or ':', so in "-c file" the word is
    // an argument and c holds "true". Parsing stops at the first error, but what was collected
    // before it stays: "x /" fails and still yields x. Only the first separator splits, so
    // "-k=a=b" gives the value "a=b".
    Case const arrCases[] = {
        {"-a=1 /b:x -c file", TSTrue, {{"a", "1"}, {"b", "x"}, {"c", "true"}}, {"file"}},
        {"", TSTrue, {}, {}},
        {" \t  ", TSTrue, {}, {}},
        {"one two\t", TSTrue, {}, {"one", "two"}},
        {"-name=\"two words\" \"an arg\"", TSTrue, {{"name", "two words"}}, {"an arg"}},
        {"-\"quoted name\":v", TSTrue, {{"quoted name", "v"}}, {}},
        {"ab\"c d\"e", TSTrue, {}, {"ab\"c", "d\"e"}},                 // a quote inside a word stays
        {"-Opt -opt", TSTrue, {{"Opt", "true"}, {"opt", "true"}}, {}}, // names are case-sensitive
        {"-end=", TSTrue, {{"end", "true"}}, {}},
        {"-end:", TSTrue, {{"end", "true"}}, {}},
        // "=" followed by white space: no value, and the next word is parsed on its own.
        {"-a= b -c", TSTrue, {{"a", "true"}, {"c", "true"}}, {"b"}},
        {"-a=\t-b=2", TSTrue, {{"a", "true"}, {"b", "2"}}, {}},
        // A repeated option keeps its first value; the next word is parsed normally.
        {"-a=1 -a=2 next -b", TSTrue, {{"a", "1"}, {"b", "true"}}, {"next"}},
        {"-a -a=2", TSTrue, {{"a", "true"}}, {}},
        {"-", TSFalse, {}, {}},
        {"x /", TSFalse, {}, {"x"}},
        {"x \"\" y", TSFalse, {}, {"x"}},
        {"-k=v \"open", TSFalse, {{"k", "v"}}, {}},
        {"-\"\"", TSFalse, {}, {}},
        // An open quote in a value: the option holds "true", and the quote then fails as an argument.
        {"-k=\"open", TSFalse, {{"k", "true"}}, {}},
        {"-k=a=b", TSTrue, {{"k", "a=b"}}, {}},
    };
    for (Case const & C : arrCases)
    {
        bCCommandLine Line;
        EXPECT_EQ(Line.Create(bCString(C.pcLine)), C.bResult) << C.pcLine;
        EXPECT_EQ(SortedOptions(Line), C.Options) << C.pcLine;
        // Arguments are compared unsorted, since their order on the line is part of the result.
        EXPECT_EQ(Arguments(Line), C.Arguments) << C.pcLine;
    }
}

TEST(CommandLineTest, CreateStartsAfresh)
{
    bCCommandLine Line(bCString("-a=1 x"));
    EXPECT_EQ(SortedOptions(Line), (options{{"a", "1"}}));
    // Create discards the earlier result before parsing; otherwise a and x would still be present
    // next to b and y.
    EXPECT_TRUE(Line.Create(bCString("-b y")));
    EXPECT_EQ(SortedOptions(Line), (options{{"b", "true"}}));
    EXPECT_EQ(Arguments(Line), (arguments{"y"}));
    Line.Destroy();
    EXPECT_EQ(Line.GetOptions().GetCount(), 0);
    EXPECT_EQ(Line.GetArguments().GetCount(), 0);
}

TEST(CommandLineTest, CopiesAreIndependent)
{
    bCCommandLine Line(bCString("-a=1 x"));
    bCCommandLine Copy(Line);
    // Parsing the source again must not reach the copy, which still has to hold a and x.
    Line.Create(bCString("-z"));
    EXPECT_EQ(SortedOptions(Copy), (options{{"a", "1"}}));
    EXPECT_EQ(Arguments(Copy), (arguments{"x"}));

    bCCommandLine Assigned;
    Assigned              = Copy;
    bCCommandLine & Alias = Assigned;
    // Assigns the object to itself through a reference. An assignment that cleared its target
    // before copying would lose the option checked below.
    Assigned              = Alias;
    EXPECT_EQ(SortedOptions(Assigned), (options{{"a", "1"}}));

    bTStringObjMap<bCString> Options;
    // The stale entry shows that GetOptions replaces the caller's map and does not add to it: the
    // count afterwards is 1, not 2.
    Options.SetAt(bCString("stale"), bCString("x"));
    Assigned.GetOptions(Options);
    EXPECT_EQ(Options.GetCount(), 1);
    bCString strValue;
    EXPECT_TRUE(Options.Lookup(bCString("a"), strValue));
    EXPECT_STREQ(strValue.GetText(), "1");
    bTObjArray<bCString> Args;
    Assigned.GetArguments(Args);
    ASSERT_EQ(Args.GetCount(), 1);
    EXPECT_STREQ(Args[0].GetText(), "x");
}

TEST(CommandLineTest, StreamForm)
{
    bCCommandLine  Line(bCString("-ab=c arg"));
    bCMemoryStream Stream;
    Line >> Stream;
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bytes Written(static_cast<size_t>(Stream.GetSize()));
    Stream.Read(Written.data(), static_cast<TSU32>(Written.size()));
    // The options come first: a leading version byte 1, a 32-bit count, then each name and value
    // as a 16-bit length followed by its characters without a terminator. The arguments follow in
    // the same manner with a version byte and count of their own. All numbers are stored low byte
    // first, which gives 22 bytes here.
    bytes const Expected = {1, 1, 0, 0, 0, 2, 0, 'a', 'b', 1, 0, 'c', 1, 1, 0, 0, 0, 3, 0, 'a', 'r', 'g'};
    EXPECT_EQ(Written, Expected);

    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    // The old content must be gone after a successful read.
    bCCommandLine Read(bCString("-old old"));
    EXPECT_TRUE(Read.Read(Stream));
    EXPECT_EQ(SortedOptions(Read), (options{{"ab", "c"}}));
    EXPECT_EQ(Arguments(Read), (arguments{"arg"}));
}

TEST(CommandLineTest, StreamInputFromUntrustedBytes)
{
    struct Case
    {
        char const * pcWhat;
        bytes        Input;
        TSBool       bResult;
        options      Options;
        arguments    Arguments;
    };
    // In the stream form the last of two equal names wins, while the parser keeps the first. The
    // counts and lengths may promise more than the stream holds: 0xFFFFFFFF options with three
    // bytes left, or a value of 5 characters with one present. Such input must end in a failure,
    // with both lists empty. An empty option list is valid, but the argument part has to follow it
    // even if it holds nothing.
    Case const arrCases[] = {
        {"version bytes are not judged",
         {7, 1, 0, 0, 0, 1, 0, 'k', 1, 0, 'v', 0xEE, 1, 0, 0, 0, 1, 0, 'x'},
         TSTrue,
         {{"k", "v"}},
         {"x"}},
        {"a repeated name keeps the last value",
         {1, 2, 0, 0, 0, 1, 0, 'k', 1, 0, '1', 1, 0, 'k', 1, 0, '2', 1, 0, 0, 0, 0},
         TSTrue,
         {{"k", "2"}},
         {}},
        {"a huge option count", {1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 'k'}, TSFalse, {}, {}},
        {"a huge argument count", {1, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0x7F}, TSFalse, {}, {}},
        {"cut inside a value", {1, 1, 0, 0, 0, 1, 0, 'k', 5, 0, 'v'}, TSFalse, {}, {}},
        {"arguments missing", {1, 0, 0, 0, 0}, TSFalse, {}, {}},
        {"nothing", {}, TSFalse, {}, {}},
    };
    for (Case const & C : arrCases)
    {
        bCMemoryStream Stream;
        Load(Stream, C.Input);
        // The line starts out filled, so the empty lists expected after a failure prove that the
        // old content was dropped as well.
        bCCommandLine Line(bCString("-old old"));
        EXPECT_EQ(Line.Read(Stream), C.bResult) << C.pcWhat;
        // The result and the stream's failed state must agree, so a caller may check either one.
        EXPECT_EQ(Stream.IsFailed(), !C.bResult) << C.pcWhat;
        EXPECT_EQ(SortedOptions(Line), C.Options) << C.pcWhat;
        EXPECT_EQ(Arguments(Line), C.Arguments) << C.pcWhat;
    }
}

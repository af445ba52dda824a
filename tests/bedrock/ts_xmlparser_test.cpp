/*
 * Checks the XML parser and its node tree from both ends: documents are parsed into trees and
 * inspected, and trees built by hand are navigated, changed, written out and parsed again. Two
 * helpers carry the shared work: one runs a single parse and owns the resulting tree, the other
 * redirects the debugger output while it is in scope and records what is written. The tests of
 * attribute order compare the nodes with a plain model that replays the stores one after another.
 * That order matters because it decides how written documents look, and a lookup by name can
 * change it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/kernel/ts_xmlparser.h"

namespace
{
    // Collects the debugger output line by line.
    struct DebugCapture
    {
        // Installs this object as the sink and keeps the former one, which the destructor puts
        // back. Captures must therefore end in the reverse order of their creation, as scopes do.
        // The sink holds the address of the object, so it has to stay where it is.
        DebugCapture() { m_Previous = g_SetDebugOutputSink({&DebugCapture::Write, this}); }
        ~DebugCapture() { g_SetDebugOutputSink(m_Previous); }
        // The sink takes a plain function with a context pointer, so this is static and finds its
        // object through the context.
        static void Write(void * a_pContext, char const * a_pcText)
        {
            // One entry per call, not per line of text: the report of a parse error arrives as one
            // entry with two line breaks in it.
            static_cast<DebugCapture *>(a_pContext)->m_arrLines.push_back(a_pcText);
        }
        bSDebugOutputSink        m_Previous;
        std::vector<std::string> m_arrLines;
    };

    // Owns the tree a parse returns.
    struct Parsed
    {
        // The parser is local and gone when the constructor ends, so the tree has to outlive it,
        // and error line and text are copied out before that.
        explicit Parsed(std::string const & a_strDocument)
        {
            bCXMLParser Parser;
            EXPECT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
            m_pRoot        = Parser.Parse(bCString(a_strDocument.data(), static_cast<TSI32>(a_strDocument.size())));
            m_u32ErrorLine = Parser.GetErrorLine();
            m_strError     = Parser.GetErrorText().GetText();
        }
        // Deletes the root alone, which takes the tree with it. After a failed parse the pointer
        // is null, and deleting null does nothing.
        ~Parsed() { delete m_pRoot; }
        bCXMLParserNode * m_pRoot;
        TSU32             m_u32ErrorLine;
        std::string       m_strError;
    };

    // Copies by length instead of stopping at a zero byte, so a comparison covers the whole stored
    // string.
    std::string Text(bCString const & a_strText)
    {
        return std::string(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
    }
} // namespace

// --- parsing ----------------------------------------------------------------------

TEST(XMLParser, BuildsTheTreeInDocumentOrder)
{
    // The declaration and the comment in front of the root leave no nodes: the root is Document
    // itself.
    Parsed Doc("<?xml version=\"1.0\"?>\n<!-- comment -->\n<Document ClassName=\"gCInfo\">\n"
               "  <A x=\"1\"/>\n  <B><C/></B>\n  <A x=\"2\"/>\n</Document>\n");
    ASSERT_NE(Doc.m_pRoot, nullptr);
    bCXMLParserNode * pRoot = Doc.m_pRoot;
    EXPECT_EQ(pRoot->GetTag(), "Document");
    // Direct children are counted, A, B and A; C belongs to B.
    EXPECT_EQ(pRoot->GetChildCount(), 3);
    bCString strClass;
    EXPECT_TRUE(pRoot->GetAttribute("ClassName", strClass));
    EXPECT_EQ(strClass, "gCInfo");

    // Two children are named A. The search by tag gives the first in document order, so the second
    // is fetched as the last child.
    bCXMLParserNode * pFirstA = pRoot->GetChild("A");
    bCXMLParserNode * pB      = pRoot->GetChild("B");
    bCXMLParserNode * pLastA  = pRoot->GetLastChild();
    ASSERT_TRUE(pFirstA && pB && pLastA);
    TSI32 iX = 0;
    EXPECT_TRUE(pFirstA->GetAttribute("x", iX));
    EXPECT_EQ(iX, 1);
    EXPECT_TRUE(pLastA->GetAttribute("x", iX));
    EXPECT_EQ(iX, 2);
    EXPECT_EQ(pRoot->GetChild("a"), nullptr); // case-sensitive
    EXPECT_EQ(pB->GetFirstChild()->GetTag(), "C");
    // Levels count from 0 at the root, so Document is 0, B is 1 and C is 2.
    EXPECT_EQ(pB->GetFirstChild()->GetLevel(), 2);
    EXPECT_EQ(pB->GetFirstChild()->GetRoot(), pRoot);
    EXPECT_EQ(Doc.m_u32ErrorLine, 0u);
}

TEST(XMLParser, ElementTextIsAllCharacterDataTrimmed)
{
    struct Case
    {
        char const * m_pcDocument;
        char const * m_pcText;
    };
    // Trimming touches the two ends alone: the line break between "line one" and "line two" stays.
    // Text on both sides of a child is joined without a gap, and the child's own text is left out.
    // Entities, character references and CDATA count as text, and the blanks around <raw> in the
    // CDATA section are trimmed as well.
    Case const arrCases[] = {
        {"<a>word</a>", "word"},
        {"<a>word\n</a>", "word"},
        {"<a> word</a>", "word"},
        {"<a>\n\t<b/>\n</a>", ""},
        {"<a>a &amp; b</a>", "a & b"},
        {"<a>x &lt;y&gt; &#65;&#x42;</a>", "x <y> AB"},
        {"<a>line one\nline two\r\n</a>", "line one\nline two"},
        {"<a>\xC3\xA4pfel</a>", "\xC3\xA4pfel"},
        {"<a>before<b>inner</b>after</a>", "beforeafter"},
        {"<a><![CDATA[ <raw> ]]></a>", "<raw>"},
        {"<a></a>", ""},
    };
    for (Case const & c : arrCases)
    {
        Parsed Doc(c.m_pcDocument);
        ASSERT_NE(Doc.m_pRoot, nullptr) << c.m_pcDocument;
        EXPECT_EQ(Text(Doc.m_pRoot->GetText()), c.m_pcText) << c.m_pcDocument;
    }
    // The blanks around "inner" go too, so the text of a nested element is trimmed on its own.
    Parsed Nested("<a>outer<b> inner </b></a>");
    EXPECT_EQ(Text(Nested.m_pRoot->GetFirstChild()->GetText()), "inner");
}

TEST(XMLParser, NullValuesAreStoredEmpty)
{
    // The value must be exactly "(null)" to be emptied; with a trailing blank it is kept as it
    // stands.
    Parsed Doc("<a v=\"(null)\" w=\"(null) \"/>");
    ASSERT_NE(Doc.m_pRoot, nullptr);
    // The initial text shows that the getter really writes an empty value. It also returns true,
    // since an empty attribute is still present.
    bCString strValue("untouched");
    EXPECT_TRUE(Doc.m_pRoot->GetAttribute("v", strValue));
    EXPECT_TRUE(strValue.IsEmpty());
    EXPECT_TRUE(Doc.m_pRoot->GetAttribute("w", strValue));
    EXPECT_EQ(strValue, "(null) ");
}

TEST(XMLParser, MalformedDocumentsGiveNullAndReportLineAndMessage)
{
    struct Case
    {
        char const * m_pcDocument;
        TSU32        m_u32Line;
        char const * m_pcMessage;
    };
    Case const arrCases[] = {
        {"", 1, "no element found"},
        {"<a>\n<b>\n</a>", 3, "mismatched tag"},
        {"<a>\n<b x=1/></a>", 2, "not well-formed (invalid token)"},
        {"<a></a><b/>", 1, "junk after document element"},
        {"<a>", 1, "no element found"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", 1, "unknown encoding"},
        {"<a>&undefined;</a>", 1, "undefined entity"},
    };
    for (Case const & c : arrCases)
    {
        // Must be declared before the parse, because the parse runs inside the constructor on the
        // next line and reports while it runs.
        DebugCapture Capture;
        Parsed       Doc(c.m_pcDocument);
        EXPECT_EQ(Doc.m_pRoot, nullptr) << c.m_pcDocument;
        EXPECT_EQ(Doc.m_u32ErrorLine, c.m_u32Line) << c.m_pcDocument;
        EXPECT_EQ(Doc.m_strError, c.m_pcMessage) << c.m_pcDocument;
        // One failed parse makes exactly one report. The size is asserted because the next check
        // reads the first entry.
        ASSERT_EQ(Capture.m_arrLines.size(), 1u) << c.m_pcDocument;
        EXPECT_EQ(Capture.m_arrLines[0],
                  "Parse error at line " + std::to_string(c.m_u32Line) + ":\n" + c.m_pcMessage + "\n");
    }
}

TEST(XMLParser, EntityAmplificationIsRefused)
{
    // Each later entity names the one before it ten times, so e11 stands for 10^11 copies of e0.
    // The document stays small while its expansion would not fit in memory.
    std::string strDocument = "<!DOCTYPE d [<!ENTITY e0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">";
    for (int i = 1; i < 12; ++i)
        strDocument += "<!ENTITY e" + std::to_string(i) + " \"" +
                       [&]
        {
            // This lambda is called on the spot and gives the ten references, for i = 1 the text
            // "&e0;" ten times.
            std::string strRefs;
            for (int j = 0; j < 10; ++j)
                strRefs += "&e" + std::to_string(i - 1) + ";";
            return strRefs;
        }() + "\">";
    strDocument += "]><d>&e11;</d>";
    // Keeps the report of the expected failure out of the real debugger output.
    DebugCapture Capture;
    Parsed       Doc(strDocument);
    EXPECT_EQ(Doc.m_pRoot, nullptr);
    // Looks for one word of the message, so the rest of its wording is left open.
    EXPECT_NE(Doc.m_strError.find("amplification"), std::string::npos) << Doc.m_strError;
}

TEST(XMLParser, ExternalEntitiesAreNeverRead)
{
    // Without an external-entity handler the reference is skipped: nothing
    // of the named file reaches the tree.
    Parsed Doc("<!DOCTYPE d [<!ENTITY ext SYSTEM \"/etc/passwd\">]><d>&ext;</d>");
    // Two outcomes are accepted: a tree in which the reference left no text, or a refusal that
    // comes with a message.
    if (Doc.m_pRoot)
        EXPECT_EQ(Text(Doc.m_pRoot->GetText()), "");
    else
        EXPECT_FALSE(Doc.m_strError.empty());
}

TEST(XMLParser, NestingBeyondTheLimitIsRefused)
{
    // Builds properly closed documents, for depth 2 "<n><n></n></n>", so depth is the one thing
    // that can make them fail.
    auto Nested = [](TSI32 a_iDepth)
    {
        std::string strDocument;
        for (TSI32 i = 0; i < a_iDepth; ++i)
            strDocument += "<n>";
        for (TSI32 i = 0; i < a_iDepth; ++i)
            strDocument += "</n>";
        return strDocument;
    };
    // A depth of exactly the limit is still accepted; this is the last good value.
    Parsed Deepest(Nested(bCXMLParser::ms_iMaxDepth));
    ASSERT_NE(Deepest.m_pRoot, nullptr);
    bCXMLParserNode * pNode = Deepest.m_pRoot;
    // Every element here has at most one child, so following the first child leads to the deepest
    // node. As the root is level 0, that node stands at the limit minus 1.
    while (pNode->GetFirstChild())
        pNode = pNode->GetFirstChild();
    EXPECT_EQ(pNode->GetLevel(), bCXMLParser::ms_iMaxDepth - 1);

    DebugCapture Capture;
    // The depth is a fixed number, so the test relies on the limit being below 100000.
    Parsed       TooDeep(Nested(100000));
    EXPECT_EQ(TooDeep.m_pRoot, nullptr);
    EXPECT_EQ(TooDeep.m_strError, "elements nested too deeply");
}

TEST(XMLParser, ParserStatesAndReuse)
{
    bCXMLParser Parser;
    // Parse needs a successful Create first; without it the result is null.
    EXPECT_EQ(Parser.Parse("<a/>"), nullptr); // no handle yet
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    bCXMLParserNode * pFirst  = Parser.Parse("<first/>");
    // The second parse leaves the first tree alone. Both trees belong to the caller, who checks
    // them side by side and deletes them separately.
    bCXMLParserNode * pSecond = Parser.Parse("<second>t</second>");
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(pFirst->GetTag(), "first");
    EXPECT_EQ(pSecond->GetTag(), "second");
    EXPECT_EQ(pSecond->GetText(), "t");
    delete pFirst;
    delete pSecond;
    {
        // The inner block limits the capture to the parse that is meant to fail; after it the
        // former sink is back.
        DebugCapture Capture;
        EXPECT_EQ(Parser.Parse("<broken>"), nullptr);
    }
    // A failed parse does not spoil the parser: it can go on without another Create.
    bCXMLParserNode * pAfterError = Parser.Parse("<again/>");
    ASSERT_NE(pAfterError, nullptr);
    EXPECT_EQ(Parser.GetErrorLine(), 0u);
    EXPECT_TRUE(Parser.GetErrorText().IsEmpty());
    delete pAfterError;
    Parser.Destroy();
    // After Destroy the parser is back in the state before Create and gives null again.
    EXPECT_EQ(Parser.Parse("<a/>"), nullptr);
}

// --- structure ----------------------------------------------------------------------

TEST(XMLParserNode, NavigationPredicates)
{
    // The tree for the checks below is Root with the children A, B and C in this order, and D
    // under B.
    bCXMLParserNode   Root;
    bCXMLParserNode * pA = Root.InsertChild();
    bCXMLParserNode * pB = Root.InsertChild();
    bCXMLParserNode * pC = Root.InsertChild();
    bCXMLParserNode * pD = pB->InsertChild();

    EXPECT_EQ(Root.GetLevel(), 0);
    EXPECT_EQ(Root.GetRoot(), &Root);
    // A node without a parent counts as its own first and last sibling, so these calls do not give
    // null here.
    EXPECT_EQ(Root.GetFirstSibling(), &Root);
    EXPECT_EQ(Root.GetLastSibling(), &Root);
    EXPECT_EQ(pB->GetFirstSibling(), pA);
    EXPECT_EQ(pB->GetLastSibling(), pC);
    EXPECT_EQ(pA->GetFirstSibling(), pA);
    EXPECT_EQ(pC->GetPrevSibling(), pB);
    EXPECT_EQ(pA->GetPrevSibling(), nullptr);

    // Read these predicates from the argument's side: the call asks whether the node passed in is
    // the parent, child, predecessor and so on of the node it is called on.
    EXPECT_TRUE(pA->IsParent(&Root));
    EXPECT_FALSE(pA->IsParent(nullptr));
    EXPECT_TRUE(Root.IsChild(pC));
    // D is a grandchild. IsChild looks one level down and refuses it, while IsDescendant below
    // accepts it.
    EXPECT_FALSE(Root.IsChild(pD));
    EXPECT_FALSE(pA->IsChild(pB)); // a node without children
    EXPECT_FALSE(Root.IsChild(nullptr));
    // A stands before C, so A is a predecessor of C and, two lines on, C is a successor of A.
    EXPECT_TRUE(pC->IsPredecessor(pA));
    EXPECT_FALSE(pA->IsPredecessor(pC));
    EXPECT_TRUE(pA->IsSuccessor(pC));
    EXPECT_TRUE(pA->IsSibling(pC));
    // A node is not its own sibling, although it can be its own first sibling.
    EXPECT_FALSE(pA->IsSibling(pA));
    EXPECT_FALSE(pA->IsSibling(pD));
    EXPECT_TRUE(pD->IsAncestor(&Root));
    EXPECT_FALSE(pD->IsAncestor(pA));
    // The other node is a descendant of this one.
    EXPECT_TRUE(Root.IsDescendant(pD));
    EXPECT_TRUE(pB->IsDescendant(pD));
    EXPECT_FALSE(pD->IsDescendant(&Root));
    EXPECT_FALSE(pA->IsDescendant(pD));
    EXPECT_FALSE(pD->IsDescendant(nullptr));
    EXPECT_EQ(pD->GetLevel(), 2);
}

TEST(XMLParserNode, InsertAndRemoveChildren)
{
    bCXMLParserNode Root;
    EXPECT_FALSE(Root.InsertChild(nullptr));
    // Made with new because the tree takes the node over once it is inserted; the test does not
    // delete it itself.
    bCXMLParserNode * pOwn = new bCXMLParserNode;
    pOwn->SetTag("own");
    EXPECT_TRUE(Root.InsertChild(pOwn));
    bCXMLParserNode * pSecond = Root.InsertChild();
    bCXMLParserNode * pThird  = Root.InsertChild();
    // Gives the third child two levels of its own, so that removing it later has to take a whole
    // subtree along.
    pThird->InsertChild()->InsertChild();
    EXPECT_EQ(Root.GetChildCount(), 3);
    EXPECT_EQ(pOwn->GetParent(), &Root);

    // Not a child: refused, and the node stays alive.
    bCXMLParserNode Stranger;
    EXPECT_FALSE(Root.RemoveChild(&Stranger));
    // A grandchild is refused as well: a node can be removed by its direct parent alone. The count
    // below confirms that it stayed in place.
    EXPECT_FALSE(Root.RemoveChild(pThird->GetFirstChild()));
    EXPECT_FALSE(Root.RemoveChild(nullptr));
    EXPECT_EQ(pThird->GetChildCount(), 1);

    EXPECT_TRUE(Root.RemoveChild(pOwn)); // the first: the list moves on
    // After the first child is gone the second has to become the head of the list, with no link
    // left to the removed node.
    EXPECT_EQ(Root.GetFirstChild(), pSecond);
    EXPECT_EQ(pSecond->GetPrevSibling(), nullptr);
    EXPECT_TRUE(Root.RemoveChild(pThird)); // with its subtree
    EXPECT_EQ(Root.GetLastChild(), pSecond);
    EXPECT_EQ(pSecond->GetNextSibling(), nullptr);
    // The pointer to the last child has to be cleared together with the count, or a later
    // insertion would link to a removed node.
    Root.RemoveAllChildren();
    EXPECT_EQ(Root.GetChildCount(), 0);
    EXPECT_EQ(Root.GetLastChild(), nullptr);
}

TEST(XMLParserNode, CopiesTakeContentButNoChildren)
{
    bCXMLParserNode Source;
    Source.SetTag("t");
    Source.SetText("text");
    Source.SetAttribute("a", "1");
    Source.InsertChild();
    // Tag, text and attributes are taken over, the children are not, so a copy of a node is a
    // leaf.
    bCXMLParserNode Copy(Source);
    EXPECT_EQ(Copy.GetTag(), "t");
    EXPECT_EQ(Copy.GetText(), "text");
    EXPECT_EQ(Copy.GetAttributes().GetCount(), 1);
    EXPECT_EQ(Copy.GetFirstChild(), nullptr);
    bCXMLParserNode Assigned;
    // Given a child before the assignment, to show that assigning replaces the content but leaves
    // the target's own place and children alone.
    Assigned.InsertChild();
    Assigned = Source;
    EXPECT_EQ(Assigned.GetTag(), "t");
    EXPECT_EQ(Assigned.GetChildCount(), 1); // its own children stay
}

// --- typed attributes ------------------------------------------------------------------

TEST(XMLParserNode, TypedAttributesStoreTheirTextForms)
{
    // The type of the argument selects the text form, hence the casts: without them the integers
    // would go to the overload of the literal's own type.
    bCXMLParserNode Node;
    Node.SetAttribute("b", true);
    Node.SetAttribute("c", 'x');
    Node.SetAttribute("i8", static_cast<TSI8>(-5));
    Node.SetAttribute("u16", static_cast<TSU16>(65535));
    // Written as a difference because 2147483648 does not fit a 32-bit int, and the minus sign
    // would be applied to a literal of a wider type.
    Node.SetAttribute("i32", static_cast<TSI32>(-2147483647 - 1));
    Node.SetAttribute("u32", static_cast<TSU32>(4294967295u));
    Node.SetAttribute("i64", static_cast<TSI64>(-9000000000LL));
    Node.SetAttribute("u64", static_cast<TSU64>(18446744073709551615ULL));
    Node.SetAttribute("f", 0.5f);
    // Floating-point values get six decimals, rounded: .5678949 becomes .567895, and 0.5 becomes
    // 0.500000.
    Node.SetAttribute("d", -1234.5678949);
    // A literal has to reach an overload for text. In C++ a pointer converts to bool more readily
    // than to a class, which would store "true" here.
    Node.SetAttribute("s", "text");
    Node.SetAttribute("g",
                      bCGuid(bSGuidData{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}}));

    struct Case
    {
        char const * m_pcName;
        char const * m_pcText;
    };
    Case const arrCases[] = {
        {"b", "true"},          {"c", "x"},
        {"i8", "-5"},           {"u16", "65535"},
        {"i32", "-2147483648"}, {"u32", "4294967295"},
        {"i64", "-9000000000"}, {"u64", "18446744073709551615"},
        {"f", "0.500000"},      {"d", "-1234.567895"},
        {"s", "text"},          {"g", "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
    };
    for (Case const & c : arrCases)
    {
        bCString strValue;
        EXPECT_TRUE(Node.GetAttribute(c.m_pcName, strValue)) << c.m_pcName;
        EXPECT_EQ(Text(strValue), c.m_pcText) << c.m_pcName;
    }
    // Stores under a name that exists, so the old text "true" has to be replaced.
    Node.SetAttribute("b", false);
    bCString strValue;
    Node.GetAttribute("b", strValue);
    EXPECT_EQ(strValue, "false");
}

TEST(XMLParserNode, IntegerGettersReadTheLeadingNumberOrFail)
{
    struct Case
    {
        char const * m_pcValue;
        // False means that no number could be read; the target then keeps the 99 it was given
        // before the call.
        TSBool       m_bRead;
        TSI32        m_iValue;
    };
    // Leading blanks, one sign and trailing letters are tolerated. Two signs, a sign without
    // digits and an empty text are not. 2147483648 is one above the largest 32-bit value and is
    // refused instead of clamped, while -2147483648 still fits.
    Case const arrCases[] = {
        {"42", TSTrue, 42},          {"  -7", TSTrue, -7},
        {"+8", TSTrue, 8},           {"12abc", TSTrue, 12},
        {"abc", TSFalse, 99},        {"", TSFalse, 99},
        {"-", TSFalse, 99},          {"+-3", TSFalse, 99},
        {"2147483648", TSFalse, 99}, {"-2147483648", TSTrue, -2147483647 - 1},
    };
    for (Case const & c : arrCases)
    {
        bCXMLParserNode Node;
        Node.SetAttribute("v", c.m_pcValue);
        TSI32 iValue = 99;
        EXPECT_EQ(Node.GetAttribute("v", iValue), c.m_bRead) << '"' << c.m_pcValue << '"';
        EXPECT_EQ(iValue, c.m_iValue) << '"' << c.m_pcValue << '"';
    }
}

TEST(XMLParserNode, NarrowAndWideIntegers)
{
    bCXMLParserNode Node;
    // 300 does not fit 8 bits, yet reading succeeds: narrow targets receive the low bits, 300 -
    // 256 = 44, and do not report the loss.
    Node.SetAttribute("v", "300");
    TSU8  u8Value  = 0;
    TSI8  i8Value  = 0;
    TSI16 i16Value = 0;
    EXPECT_TRUE(Node.GetAttribute("v", u8Value));
    EXPECT_EQ(u8Value, 44); // the low 8 bits of 300
    EXPECT_TRUE(Node.GetAttribute("v", i8Value));
    EXPECT_EQ(i8Value, 44);
    Node.SetAttribute("v", "70000");
    EXPECT_TRUE(Node.GetAttribute("v", i16Value));
    // The same rule for 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(i16Value, static_cast<TSI16>(70000 & 0xFFFF));

    // 64-bit values keep 64 bits both ways.
    for (TSI64 i64Value : {static_cast<TSI64>(-1), static_cast<TSI64>(-5000000000LL), INT64_MAX, INT64_MIN})
    {
        // The values include both ends of the 64-bit range and one that needs more than 32 bits,
        // so a detour through a 32-bit type would show.
        Node.SetAttribute("w", i64Value);
        TSI64 i64Read = 0;
        EXPECT_TRUE(Node.GetAttribute("w", i64Read));
        EXPECT_EQ(i64Read, i64Value);
    }
    // Every byte of this number differs from the others, so a lost or swapped half cannot go
    // unnoticed.
    Node.SetAttribute("w", static_cast<TSU64>(0x123456789ABCDEF0ULL));
    TSU64 u64Read = 0;
    EXPECT_TRUE(Node.GetAttribute("w", u64Read));
    EXPECT_EQ(u64Read, 0x123456789ABCDEF0ULL);

    // An unsigned target refuses a negative number.
    Node.SetAttribute("w", "-1");
    // A value other than 0, which shows that the refused read wrote nothing.
    TSU32 u32Value = 5;
    EXPECT_FALSE(Node.GetAttribute("w", u32Value));
    EXPECT_EQ(u32Value, 5u);
}

TEST(XMLParserNode, FloatBoolCharAndAbsentAttributes)
{
    bCXMLParserNode Node;
    // 0.5 has an exact binary form and survives the six decimals, so the value can be compared
    // without a tolerance.
    Node.SetAttribute("f", 0.5f);
    TSF32 fValue = 0;
    EXPECT_TRUE(Node.GetAttribute("f", fValue));
    EXPECT_EQ(fValue, 0.5f);
    // Blanks in front and letters behind are ignored, as with integers: -1.25e2 is -125.
    Node.SetAttribute("f", " -1.25e2xyz");
    TSF64 dValue = 0;
    EXPECT_TRUE(Node.GetAttribute("f", dValue));
    EXPECT_EQ(dValue, -125.0);
    Node.SetAttribute("f", "none");
    EXPECT_FALSE(Node.GetAttribute("f", dValue));
    EXPECT_EQ(dValue, -125.0);

    struct BoolCase
    {
        char const * m_pcValue;
        bool         m_bValue;
    };
    // The word "true" in any of these spellings gives true. Other text, "1" and "yes" included,
    // reads as false, and the getter still returns true because the attribute exists.
    for (BoolCase const & c : {BoolCase{"true", true}, BoolCase{"TRUE", true}, BoolCase{"True", true},
                               BoolCase{"1", false}, BoolCase{"false", false}, BoolCase{"yes", false}})
    {
        Node.SetAttribute("b", c.m_pcValue);
        // Starts as the opposite of the expected value, so a getter that writes nothing fails the
        // check.
        bool bValue = !c.m_bValue;
        EXPECT_TRUE(Node.GetAttribute("b", bValue)) << c.m_pcValue;
        EXPECT_EQ(bValue, c.m_bValue) << c.m_pcValue;
    }

    char cValue = '?';
    // A char needs a text of exactly one character; two or none are refused and leave the '?'
    // untouched.
    Node.SetAttribute("c", "xy");
    EXPECT_FALSE(Node.GetAttribute("c", cValue));
    Node.SetAttribute("c", "");
    EXPECT_FALSE(Node.GetAttribute("c", cValue));
    EXPECT_EQ(cValue, '?');
    Node.SetAttribute("c", 'z');
    EXPECT_TRUE(Node.GetAttribute("c", cValue));
    EXPECT_EQ(cValue, 'z');

    // These start values must survive, since an attribute that does not exist may not change the
    // target, whatever its type.
    bCString strValue("kept");
    TSI32    iValue = 3;
    bool     bValue = true;
    EXPECT_FALSE(Node.GetAttribute("absent", strValue));
    EXPECT_FALSE(Node.GetAttribute("absent", iValue));
    EXPECT_FALSE(Node.GetAttribute("absent", bValue));
    EXPECT_EQ(strValue, "kept");
    EXPECT_EQ(iValue, 3);
    EXPECT_TRUE(bValue);
}

TEST(XMLParserNode, GuidAttributes)
{
    bCXMLParserNode Node;
    // The first two of the eight single bytes form the fourth group, 0506, and the other six the
    // last one. Each number is padded with zeros to its full width.
    bCGuid const    Guid(bSGuidData{0xDEADBEEF, 0x0102, 0x0304, {5, 6, 7, 8, 9, 10, 11, 12}});
    Node.SetAttribute("g", Guid);
    bCString strText;
    EXPECT_TRUE(Node.GetAttribute("g", strText));
    EXPECT_EQ(strText, "{DEADBEEF-0102-0304-0506-0708090A0B0C}");
    bCGuid Read;
    EXPECT_TRUE(Node.GetAttribute("g", Read));
    EXPECT_TRUE(Read.IsValid());
    EXPECT_TRUE(Read == Guid);
    // Not a GUID: false, the target unchanged.
    for (char const * pcText : {"{not a guid}", "", "DEADBEEF-0102-0304-0506-0708090A0B0C"})
    {
        // The last of these texts has the right digits but no braces, and the braces are required.
        Node.SetAttribute("g", pcText);
        EXPECT_FALSE(Node.GetAttribute("g", Read)) << pcText;
        // The target still holds the GUID read before the loop, which each failed read has to
        // leave as it was.
        EXPECT_TRUE(Read.IsValid());
        EXPECT_TRUE(Read == Guid);
    }
    // An invalid GUID round-trips as "{}".
    Node.SetAttribute("g", bCGuid());
    // "{}" is a readable value that stands for an invalid GUID: the getter returns true and makes
    // the target invalid. That differs from unreadable text, where it returns false and keeps the
    // target.
    EXPECT_TRUE(Node.GetAttribute("g", strText));
    EXPECT_EQ(strText, "{}");
    EXPECT_TRUE(Node.GetAttribute("g", Read));
    EXPECT_FALSE(Read.IsValid());
    EXPECT_FALSE(Node.GetAttribute("absent", Read));
}

TEST(XMLParserNode, WideAttributesAreUTF8OnBothSides)
{
    bCXMLParserNode Node;
    // a, a-umlaut, euro sign, a character outside the basic plane.
    TSWChar const arrWide[] = {u'a', 0x00E4, 0x20AC, 0xD83D, 0xDE00, 0};
    Node.SetAttribute("w", bCUnicodeString(arrWide));
    bCString strValue;
    Node.GetAttribute("w", strValue);
    // The five units take 1 + 2 + 3 + 4 = 10 bytes. The surrogate pair becomes one four-byte
    // sequence, not two sequences of three bytes.
    EXPECT_EQ(Text(strValue), "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");

    bCUnicodeString strWide;
    EXPECT_TRUE(Node.GetAttribute("w", strWide));
    // Length counts 16-bit units, so the character outside the basic plane adds two.
    ASSERT_EQ(strWide.GetLength(), 5);
    for (TSI32 i = 0; i < 5; ++i)
        EXPECT_EQ(strWide[i], arrWide[i]) << i;

    // Through the parser the same bytes arrive.
    Parsed Doc("<a w=\"\xC3\xA4\"/>");
    ASSERT_NE(Doc.m_pRoot, nullptr);
    EXPECT_TRUE(Doc.m_pRoot->GetAttribute("w", strWide));
    ASSERT_EQ(strWide.GetLength(), 1);
    EXPECT_EQ(strWide[0], 0x00E4);

    // Bytes that are no UTF-8 become replacement characters.
    Node.SetAttribute("w", "x\xE4y");
    // 0xE4 announces a three-byte sequence, but 'y' cannot continue it. One replacement character
    // stands for the broken byte, and 'y' is kept.
    EXPECT_TRUE(Node.GetAttribute("w", strWide));
    ASSERT_EQ(strWide.GetLength(), 3);
    EXPECT_EQ(strWide[1], 0xFFFD);
    EXPECT_EQ(strWide[2], u'y');
}

TEST(XMLParserNode, AttributesStaySortedExceptTheNewestPair)
{
    bCXMLParserNode Node;
    // Each store first looks the name up, which sorts what is there, and then appends a new name.
    // So c, then c a, then a c with b appended: the order is a, c, b.
    Node.SetAttribute("c", "1");
    Node.SetAttribute("a", "2");
    Node.SetAttribute("b", "3");
    // A reference to the node's own map, so the store further down can be seen through it.
    auto const & Map = Node.GetAttributes();
    ASSERT_EQ(Map.GetCount(), 3);
    EXPECT_EQ(Map.GetAt(0).GetKey(), "a");
    EXPECT_EQ(Map.GetAt(1).GetKey(), "c");
    EXPECT_EQ(Map.GetAt(2).GetKey(), "b");
    // The lookup finds the name, so nothing is appended and the count stays at 3.
    Node.SetAttribute("a", "4"); // replaces; one value per name
    EXPECT_EQ(Map.GetCount(), 3);
    bCString strValue;
    Node.GetAttribute("a", strValue);
    EXPECT_EQ(strValue, "4");
}

// --- writing ------------------------------------------------------------------------

TEST(XMLParserNode, WriterLayout)
{
    struct Case
    {
        TSI32        m_iLevel;
        TSBool       m_bAttribute;
        TSBool       m_bChild;
        char const * m_pcXML;
    };
    // With attributes, each one gets a line of its own, one tab deeper than the tag, and the
    // closing '>' follows on the next line. That '>' stands level with the tag, or one tab deeper
    // when the node has children. Without attributes '>' stays on the tag's line. A negative level
    // is written like level 0.
    Case const arrCases[] = {
        {0, TSFalse, TSFalse, "<e>\r\n</e>\r\n"},
        {0, TSTrue, TSFalse, "<e\r\n\tk=\"v\"\r\n>\r\n</e>\r\n"},
        {0, TSTrue, TSTrue, "<e\r\n\tk=\"v\"\r\n\t>\r\n\t<c>\r\n\t</c>\r\n</e>\r\n"},
        {2, TSFalse, TSFalse, "\t\t<e>\r\n\t\t</e>\r\n"},
        {2, TSTrue, TSFalse, "\t\t<e\r\n\t\t\tk=\"v\"\r\n\t\t>\r\n\t\t</e>\r\n"},
        {-3, TSFalse, TSTrue, "<e>\r\n\t<c>\r\n\t</c>\r\n</e>\r\n"},
    };
    for (Case const & c : arrCases)
    {
        bCXMLParserNode Node;
        Node.SetTag("e");
        if (c.m_bAttribute)
            Node.SetAttribute("k", "v");
        if (c.m_bChild)
            Node.InsertChild()->SetTag("c");
        EXPECT_EQ(Text(Node.GetXML(c.m_iLevel, TSTrue)), c.m_pcXML) << c.m_iLevel;
    }

    // Not recursive: the children are left out, the closing line still
    // shows that there are some.
    bCXMLParserNode Node;
    Node.SetTag("e");
    Node.SetAttribute("k", "v");
    Node.InsertChild()->SetTag("c");
    // Starts with old content to show that the written XML replaces the string and is not added to
    // it.
    bCString strXML("old");
    EXPECT_TRUE(Node.GetXML(strXML, 0, TSFalse));
    EXPECT_EQ(Text(strXML), "<e\r\n\tk=\"v\"\r\n\t>\r\n</e>\r\n");
}

TEST(XMLParserNode, WriterEscapesValuesAndWritesText)
{
    bCXMLParserNode Node;
    Node.SetTag("e");
    // A raw tab or line break in an attribute value would be read back as a blank, so they are
    // written as numeric references. The control character 0x01 has no valid form in XML 1.0 and
    // is dropped, which leaves "gh".
    Node.SetAttribute("k", "a&b<c>\"d\"\te\nf\rg\x01h");
    Node.SetText("x < y & z");
    EXPECT_EQ(Text(Node.GetXML(0, TSTrue)),
              "<e\r\n\tk=\"a&amp;b&lt;c&gt;&quot;d&quot;&#9;e&#10;f&#13;gh\"\r\n>\r\n\tx &lt; y &amp; z\r\n</e>\r\n");
}

TEST(XMLParserNode, WrittenTreesParseBackToTheSameTree)
{
    bCXMLParserNode Root;
    Root.SetTag("Document");
    Root.SetAttribute("ClassName", "gCQuest");
    // Puts markup characters, quotes, a tab and a line break into one value, which have to survive
    // both writing and reading.
    Root.SetAttribute("Tricky", "1 < 2 && \"quoted\"\ttab\nline");
    Root.SetText("Root text & more");
    bCXMLParserNode * pChild = Root.InsertChild();
    pChild->SetTag("Child");
    pChild->SetText("caf\xC3\xA9");
    pChild->SetAttribute("Value", static_cast<TSI64>(-5000000000LL));
    pChild->InsertChild()->SetTag("Leaf");

    // The writer puts text on a line of its own with a tab in front. Reading gives the original
    // back because the parser trims the ends of the text.
    Parsed Doc(Text(Root.GetXML(0, TSTrue)));
    ASSERT_NE(Doc.m_pRoot, nullptr) << Doc.m_strError;
    bCString strValue;
    EXPECT_TRUE(Doc.m_pRoot->GetAttribute("Tricky", strValue));
    EXPECT_EQ(Text(strValue), "1 < 2 && \"quoted\"\ttab\nline");
    EXPECT_EQ(Text(Doc.m_pRoot->GetText()), "Root text & more");
    bCXMLParserNode * pReadChild = Doc.m_pRoot->GetChild("Child");
    ASSERT_NE(pReadChild, nullptr);
    EXPECT_EQ(Text(pReadChild->GetText()), "caf\xC3\xA9");
    TSI64 i64Value = 0;
    EXPECT_TRUE(pReadChild->GetAttribute("Value", i64Value));
    EXPECT_EQ(i64Value, -5000000000LL);
    EXPECT_NE(pReadChild->GetChild("Leaf"), nullptr);
    // Writing the parsed tree gives the same text again.
    EXPECT_EQ(Doc.m_pRoot->GetXML(0, TSTrue), Root.GetXML(0, TSTrue));
}

TEST(XMLParserNode, DumpLines)
{
    bCXMLParserNode Node;
    Node.SetTag("e");
    Node.SetAttribute("k", "v");
    Node.InsertChild()->SetTag("c");
    DebugCapture Capture;
    // The indent is two blanks per level plus one, so 3 at level 1 and 5 for the child; attributes
    // stand one blank further in. Opening line, attribute and closing line are separate writes and
    // therefore separate entries.
    Node.Dump(1);
    EXPECT_EQ(Capture.m_arrLines,
              (std::vector<std::string>{"   <e>\n", "    [k] = 'v'\n", "     <c>\n", "     </c>\n", "   </e>\n"}));
    Capture.m_arrLines.clear();
    // Without recursion the child is left out, but the closing line of the node itself is still
    // written.
    Node.DumpNode(0, TSFalse);
    EXPECT_EQ(Capture.m_arrLines, (std::vector<std::string>{" <e>\n", "  [k] = 'v'\n", " </e>\n"}));
}

// --- attribute order -------------------------------------------------------------

namespace
{
    // The stored order of attributes by their rule, written out plainly:
    // every store looks the name up, which sorts the pairs by name; a new
    // name is then appended, so it stands at the end until the next store.
    std::vector<std::pair<std::string, std::string>>
    ModelAttributeOrder(std::vector<std::pair<std::string, std::string>> const & a_arrStores)
    {
        std::vector<std::pair<std::string, std::string>> arrPairs;
        for (auto const & Store : a_arrStores)
        {
            // Names are unique at this point, as a repeated one replaces its value, so the sort
            // has no ties and the result is definite.
            std::sort(arrPairs.begin(), arrPairs.end(),
                      [](auto const & a_Left, auto const & a_Right) { return a_Left.first < a_Right.first; });
            auto it = std::find_if(arrPairs.begin(), arrPairs.end(),
                                   [&Store](auto const & a_Pair) { return a_Pair.first == Store.first; });
            // A name that is found changes its value in place, which leaves the whole list sorted.
            // Storing c=1, a=2, b=3, a=4 ends as a=4, b=3, c=1 with nothing at the end out of
            // order.
            if (it != arrPairs.end())
                it->second = Store.second;
            else
                arrPairs.push_back(Store);
        }
        return arrPairs;
    }

    // Walks the pairs as they are stored. A lookup by name would sort them first and hide the
    // order that is to be compared.
    std::vector<std::pair<std::string, std::string>> StoredAttributes(bCXMLParserNode const & a_Node)
    {
        std::vector<std::pair<std::string, std::string>> arrPairs;
        for (auto const & Pair : a_Node.GetAttributes())
            arrPairs.emplace_back(Text(Pair.GetKey()), Text(Pair.GetValue()));
        return arrPairs;
    }

    // Lists with names in and out of order, repeated names (the last value
    // counts), the last name new or repeated, and sizes around the point
    // where the list is stored in one batch.
    std::vector<std::vector<std::pair<std::string, std::string>>> AttributeLists()
    {
        std::vector<std::vector<std::pair<std::string, std::string>>> arrLists = {
            {},
            {{"b", "1"}},
            {{"b", "1"}, {"a", "2"}},
            {{"a", "1"}, {"a", "2"}},
            {{"a", "1"}, {"(null)", "(null)"}},
            {{"c", "1"}, {"b", "2"}, {"a", "3"}},
            {{"a", "1"}, {"b", "2"}, {"c", "3"}},
            {{"c", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}},
            {{"c", "1"}, {"a", "2"}, {"c", "3"}, {"b", "4"}},
            {{"d", "1"}, {"d", "2"}, {"d", "3"}},
            {{"z", "1"}, {"y", "2"}, {"x", "3"}, {"y", "4"}, {"w", "(null)"}},
        };
        // Sixteen pairs sort in a small table of their own, seventeen take
        // the general sort: both sides of that edge, names repeating.
        for (int iCount : {15, 16, 17})
        {
            std::vector<std::pair<std::string, std::string>> arrList;
            // Eleven distinct names, so they repeat from i = 11 on: 11 * 5 % 11 is 0 again, like i
            // = 0. The value is the position in the list, which tells which of the repeated stores
            // won.
            for (int i = 0; i < iCount; ++i)
                arrList.emplace_back(std::string("k").append(std::to_string((i * 5) % 11)), std::to_string(i));
            arrLists.push_back(arrList);
        }
        // A fixed seed gives the same lists on every run, so a failure can be repeated.
        std::uint32_t u32Seed = 12345;
        for (int iList = 0; iList < 40; ++iList)
        {
            std::vector<std::pair<std::string, std::string>> arrList;
            // The sizes run from 3 to 3 + 39 * 7 = 276 pairs.
            int const                                        iCount = 3 + iList * 7;
            for (int i = 0; i < iCount; ++i)
            {
                // Unsigned arithmetic wraps at 32 bits by definition. The low bits of such a
                // generator repeat quickly, so the name is taken from the bits above the lowest
                // eight.
                u32Seed = u32Seed * 1103515245u + 12345u;
                // Few distinct names in half of the lists, so names repeat.
                int const iName = static_cast<int>((u32Seed >> 8) % static_cast<std::uint32_t>(iList % 2 ? 8 : 1000));
                arrList.emplace_back(std::string("n").append(std::to_string(iName)), std::to_string(i));
            }
            arrLists.push_back(arrList);
        }
        return arrLists;
    }
} // namespace

TEST(XMLParserNode, AttributeListsStoreInTheOrderOfOneStoreAfterAnother)
{
    for (auto const & arrList : AttributeLists())
    {
        // The batch call takes one flat array, name, value, name, value and so on, ended by a null
        // pointer. The pointers lead into the strings of the list, which outlives the call; an
        // empty list is the null pointer alone.
        std::vector<char const *> arrPointers;
        for (auto const & Pair : arrList)
        {
            arrPointers.push_back(Pair.first.c_str());
            arrPointers.push_back(Pair.second.c_str());
        }
        arrPointers.push_back(nullptr);

        auto arrExpected = ModelAttributeOrder(arrList);
        // The batch call stores "(null)" as an empty value, a rule the model does not know, so its
        // result is adjusted. The single stores below keep the text and are compared with the
        // model as it is.
        for (auto & Pair : arrExpected)
            if (Pair.second == "(null)")
                Pair.second.clear();

        bCXMLParserNode Batch;
        // This attribute has to disappear: the batch replaces the whole set, even when the list is
        // empty.
        Batch.SetAttribute("old", "gone");
        Batch.SetAttributes(arrPointers.data());
        EXPECT_EQ(StoredAttributes(Batch), arrExpected) << "list of " << arrList.size();

        bCXMLParserNode OneByOne;
        for (auto const & Pair : arrList)
            OneByOne.SetAttribute(bCString(Pair.first.c_str()), bCString(Pair.second.c_str()));
        EXPECT_EQ(StoredAttributes(OneByOne), ModelAttributeOrder(arrList)) << "list of " << arrList.size();

        // Every name reads back its last value, also once the pairs are
        // looked up (and so sorted) again.
        for (auto const & Pair : arrExpected)
        {
            bCString strValue;
            // The first of these lookups may sort the pairs, which is why the stored order was
            // compared before.
            EXPECT_TRUE(Batch.GetAttribute(bCString(Pair.first.c_str()), strValue));
            EXPECT_EQ(Text(strValue), Pair.second);
        }
    }
}

TEST(XMLParser, ManyAttributesParseIntoTheStoredOrderAndWriteBackAlike)
{
    // Names out of order: all but the last stand sorted, the last at the end.
    std::string                                      strDocument = "<e";
    std::vector<std::pair<std::string, std::string>> arrList;
    for (int i = 0; i < 2000; ++i)
    {
        // 7919 and 2000 have no common factor, so each of the 2000 names occurs exactly once, in a
        // scattered order. They sort as text, with a10 before a2.
        std::string const strName = std::string("a").append(std::to_string((i * 7919) % 2000));
        strDocument += " " + strName + "=\"" + std::to_string(i) + "\"";
        arrList.emplace_back(strName, std::to_string(i));
    }
    strDocument += "/>";
    Parsed Doc(strDocument);
    ASSERT_NE(Doc.m_pRoot, nullptr);
    auto const arrExpected = ModelAttributeOrder(arrList);
    EXPECT_EQ(StoredAttributes(*Doc.m_pRoot), arrExpected);
    // The last pair has i = 1999, which gives the name a81. As a new name it stays at the end
    // although it sorts far earlier.
    EXPECT_EQ(arrExpected.back().first, arrList.back().first);

    // The expected text is put together by hand in the layout of a node at level 0 without
    // children, where '>' starts its line without a tab.
    std::string strWritten = "<e\r\n";
    for (auto const & Pair : arrExpected)
        strWritten += "\t" + Pair.first + "=\"" + Pair.second + "\"\r\n";
    strWritten += ">\r\n</e>\r\n";
    EXPECT_EQ(Text(Doc.m_pRoot->GetXML(0, TSTrue)), strWritten);
}

TEST(XMLParser, TagsAndValuesThatRepeatStayApartWhenOneIsChanged)
{
    // Equal strings of one document may share their storage; changing one
    // node must leave the others as they were.
    Parsed Doc("<r><i v=\"same\" w=\"same\"/><i v=\"same\"/></r>");
    ASSERT_NE(Doc.m_pRoot, nullptr);
    bCXMLParserNode * pFirst  = Doc.m_pRoot->GetFirstChild();
    bCXMLParserNode * pSecond = pFirst->GetNextSibling();
    pFirst->SetTag("changed");
    // Changes the stored string in place instead of storing a new one, which is the case where
    // shared storage could carry the change over to its twins.
    pFirst->GetAttributes().Find("v")->GetValue() += "X";
    EXPECT_EQ(Text(pSecond->GetTag()), "i");
    bCString strValue;
    EXPECT_TRUE(pSecond->GetAttribute("v", strValue));
    EXPECT_EQ(Text(strValue), "same");
    // The twin within the same node is checked as well, not just the one in the other element.
    EXPECT_TRUE(pFirst->GetAttribute("w", strValue));
    EXPECT_EQ(Text(strValue), "same");
    EXPECT_TRUE(pFirst->GetAttribute("v", strValue));
    EXPECT_EQ(Text(strValue), "sameX");
}

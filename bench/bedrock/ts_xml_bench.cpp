// The XML tree against raw expat and a reserved-string writer, each at three
// sizes a factor of ten apart:
//  - BM_XML_Parse/N: a document of N entries (about 190 bytes each, so
//    100,000 entries are about 20 MB) parsed into the tree and deleted,
//    against raw expat with empty handlers on the same document;
//  - BM_XML_ParseAttributes/N: one element with N attributes, against raw
//    expat on the same document;
//  - BM_XML_GetXML/N: the tree of BM_XML_Parse/N written back, against the
//    same text built in one reserved std::string.

#include <cstdint>
#include <expat.h>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"

#include "bedrock/kernel/ts_xmlparser.h"

namespace
{
    // Every entry has the same shape, so the text grows in step with a_iEntries, and a count of 0
    // leaves just the root element. Entry 7 becomes Name="entry_7" Value="7" with the text
    // "Description of entry 7 &amp; more". The &amp; gives the parser an entity to decode and the
    // writer a character to escape again.
    std::string MakeEntryDocument(int a_iEntries)
    {
        std::string strDocument("<Document ClassName=\"gCBenchDocument\">\n");
        for (int i = 0; i < a_iEntries; ++i)
        {
            std::string const strI = std::to_string(i);
            strDocument += "  <Entry Name=\"entry_" + strI + "\" Value=\"" + strI +
                           "\" Scale=\"1.500000\" Flag=\"true\">\n    <Text>Description of entry " + strI +
                           " &amp; more</Text>\n    <Item Value=\"a\"/><Item Value=\"b\"/>\n  </Entry>\n";
        }
        strDocument += "</Document>\n";
        return strDocument;
    }

    // Names in scrambled order, so that the tree has to order them.
    std::string MakeAttributeDocument(int a_iAttributes)
    {
        std::string strDocument("<Element");
        for (int i = 0; i < a_iAttributes; ++i)
        {
            // The prime step visits each number below a_iAttributes once as long as the count is
            // no multiple of 7919. With 1000 attributes the names run a0, a919, a838 and so on. A
            // repeated name would make the element ill-formed and expat would reject it. The
            // product is taken in 64 bits because it outgrows 32 signed bits once i passes
            // 271,181.
            int const iName = static_cast<int>((static_cast<std::int64_t>(i) * 7919) % a_iAttributes);
            strDocument += " a" + std::to_string(iName) + "=\"" + std::to_string(i) + "\"";
        }
        strDocument += "/>\n";
        return strDocument;
    }

    // Each document is made once per process.
    std::string const & GetDocument(int a_iKind, int a_iSize)
    {
        // The map is allocated once and not freed, so the references handed out stay valid until
        // the process ends, whatever the order of static destruction.
        static std::map<std::pair<int, int>, std::unique_ptr<std::string>> * s_pDocuments =
            new std::map<std::pair<int, int>, std::unique_ptr<std::string>>;
        // Looking up a new key inserts an empty pointer, which marks a document still to be made.
        // Kind 0 selects the entry document, any other kind the attribute document.
        auto & pDocument = (*s_pDocuments)[{a_iKind, a_iSize}];
        if (!pDocument)
            pDocument = std::make_unique<std::string>(a_iKind == 0 ? MakeEntryDocument(a_iSize)
                                                                   : MakeAttributeDocument(a_iSize));
        return *pDocument;
    }

    // Shared by both tree benchmarks. The caller fetches the document before this function starts,
    // so making the text is not timed; parsing and deleting the tree are.
    void ParseTree(benchmark::State & a_State, std::string const & a_strDocument)
    {
        // Converted once ahead of the loop, so the conversion is not timed either. The length has
        // to fit a signed 32-bit count.
        bCString const strDocument(a_strDocument.data(), static_cast<TSI32>(a_strDocument.size()));
        bCXMLParser    Parser;
        Parser.Create(bCXMLParser::EEncoding_UTF8);
        for (auto _ : a_State)
        {
            // The returned root belongs to this loop. Deleting it in each iteration keeps memory
            // level and puts the cost of freeing the nodes into the figure.
            bCXMLParserNode * pRoot = Parser.Parse(strDocument);
            if (!pRoot)
            {
                // Reporting the error does not leave the loop by itself, so the break has to
                // follow it.
                a_State.SkipWithError("the document did not parse");
                break;
            }
            benchmark::DoNotOptimize(pRoot);
            delete pRoot;
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(a_strDocument.size()));
    }

    // The handlers do nothing, but setting them makes expat prepare names, attribute arrays and
    // text runs and call out for each, as it must for a real consumer.
    void XMLCALL EmptyStart(void *, XML_Char const *, XML_Char const **) {}
    void XMLCALL EmptyEnd(void *, XML_Char const *) {}
    void XMLCALL EmptyText(void *, XML_Char const *, int) {}

    // The lower bound for ParseTree. An expat parser that has taken its final buffer cannot start
    // another document without a reset, so each iteration creates and frees its own, and both are
    // part of the time.
    void ParseRaw(benchmark::State & a_State, std::string const & a_strDocument)
    {
        for (auto _ : a_State)
        {
            XML_Parser Parser = XML_ParserCreate(nullptr);
            XML_SetElementHandler(Parser, &EmptyStart, &EmptyEnd);
            XML_SetCharacterDataHandler(Parser, &EmptyText);
            // The whole document goes in as one final buffer, so this single call also reports an
            // unfinished document. The length parameter is an int, which bounds the document size.
            if (XML_Parse(Parser, a_strDocument.data(), static_cast<int>(a_strDocument.size()), XML_TRUE) !=
                XML_STATUS_OK)
            {
                a_State.SkipWithError("the document did not parse");
                // The break skips the XML_ParserFree at the end of the loop body, so the parser is
                // freed here first.
                XML_ParserFree(Parser);
                break;
            }
            XML_ParserFree(Parser);
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(a_strDocument.size()));
    }

    void BM_XML_Parse(benchmark::State & a_State)
    {
        ParseTree(a_State, GetDocument(0, static_cast<int>(a_State.range(0))));
    }
    // With sizes a factor of ten apart, linear cost shows as a steady rate of bytes per second,
    // and anything steeper as a falling one.
    BENCHMARK(BM_XML_Parse)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);

    void BM_Baseline_RawExpat(benchmark::State & a_State)
    {
        ParseRaw(a_State, GetDocument(0, static_cast<int>(a_State.range(0))));
    }
    BENCHMARK(BM_Baseline_RawExpat)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);

    void BM_XML_ParseAttributes(benchmark::State & a_State)
    {
        ParseTree(a_State, GetDocument(1, static_cast<int>(a_State.range(0))));
    }
    BENCHMARK(BM_XML_ParseAttributes)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);

    void BM_Baseline_RawExpatAttributes(benchmark::State & a_State)
    {
        ParseRaw(a_State, GetDocument(1, static_cast<int>(a_State.range(0))));
    }
    BENCHMARK(BM_Baseline_RawExpatAttributes)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);

    // One parsed tree per size, kept for the process.
    bCXMLParserNode & GetTree(int a_iEntries)
    {
        // Both writer benchmarks draw on this map, so they walk the very same nodes. The trees
        // stay allocated until the process ends.
        static std::map<int, bCXMLParserNode *> * s_pTrees = new std::map<int, bCXMLParserNode *>;
        bCXMLParserNode *&                        pTree    = (*s_pTrees)[a_iEntries];
        if (!pTree)
        {
            // The parser is gone at the end of this block while the tree lives on, so the nodes
            // have to stand without it.
            bCXMLParser Parser;
            Parser.Create(bCXMLParser::EEncoding_UTF8);
            std::string const & strDocument = GetDocument(0, a_iEntries);
            pTree = Parser.Parse(bCString(strDocument.data(), static_cast<TSI32>(strDocument.size())));
        }
        return *pTree;
    }

    void BM_XML_GetXML(benchmark::State & a_State)
    {
        bCXMLParserNode & Tree   = GetTree(static_cast<int>(a_State.range(0)));
        std::int64_t      iBytes = 0;
        for (auto _ : a_State)
        {
            bCString strXML = Tree.GetXML(0, TSTrue);
            // Counts the bytes written, not those of the source document, because the written
            // layout has its own line breaks and indents. Both writers count this way, so their
            // rates compare.
            iBytes += strXML.GetLength();
            benchmark::DoNotOptimize(strXML.GetText());
        }
        a_State.SetBytesProcessed(iBytes);
    }
    BENCHMARK(BM_XML_GetXML)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);

    // The same layout and escaping written straight into one reserved string.
    void AppendEscapedBaseline(std::string & a_strOut, bCString const & a_strText)
    {
        // Each source character is looked at once and the output is not scanned again, so the
        // ampersand of an inserted entity is not escaped a second time. The text a<"b" becomes
        // a&lt;&quot;b&quot;.
        for (TSI32 i = 0; i < a_strText.GetLength(); ++i)
        {
            char const c = a_strText.GetText()[i];
            switch (c)
            {
            case '&':
                a_strOut += "&amp;";
                break;
            case '<':
                a_strOut += "&lt;";
                break;
            case '>':
                a_strOut += "&gt;";
                break;
            case '"':
                a_strOut += "&quot;";
                break;
            default:
                a_strOut += c;
                break;
            }
        }
    }

    // Writes a node, then its children one level deeper, so the recursion goes as deep as the
    // tree: 0 for Document, 1 for Entry, 2 for Item. An element without content still gets a
    // separate closing tag on its own line.
    void WriteBaseline(std::string & a_strOut, bCXMLParserNode const & a_Node, int a_iLevel)
    {
        a_strOut.append(static_cast<std::size_t>(a_iLevel), '\t');
        a_strOut += '<';
        a_strOut += a_Node.GetTag().GetText();
        auto const & Map = a_Node.GetAttributes();
        // Without attributes the bracket closes on the tag's own line. Otherwise each attribute
        // takes a line one tab deeper and the bracket follows on a line of its own.
        if (Map.IsEmpty())
            a_strOut += ">\r\n";
        else
        {
            a_strOut += "\r\n";
            for (TSI32 i = 0; i < Map.GetCount(); ++i)
            {
                a_strOut.append(static_cast<std::size_t>(a_iLevel) + 1, '\t');
                a_strOut += Map.GetAt(i).GetKey().GetText();
                a_strOut += "=\"";
                AppendEscapedBaseline(a_strOut, Map.GetAt(i).GetValue());
                a_strOut += "\"\r\n";
            }
            a_strOut.append(static_cast<std::size_t>(a_iLevel), '\t');
            // A node with children gets one more tab before the bracket: an Entry at level 1 has
            // its bracket after two tabs, an Item at level 2 without children also after two.
            a_strOut += a_Node.GetFirstChild() ? "\t>\r\n" : ">\r\n";
        }
        // The node's text is written ahead of its children, wherever it stood in the source, and
        // an empty text leaves no line at all.
        bCString const strText = a_Node.GetText();
        if (!strText.IsEmpty())
        {
            a_strOut.append(static_cast<std::size_t>(a_iLevel) + 1, '\t');
            AppendEscapedBaseline(a_strOut, strText);
            a_strOut += "\r\n";
        }
        for (bCXMLParserNode const * pChild = a_Node.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            WriteBaseline(a_strOut, *pChild, a_iLevel + 1);
        a_strOut.append(static_cast<std::size_t>(a_iLevel), '\t');
        a_strOut += "</";
        a_strOut += a_Node.GetTag().GetText();
        a_strOut += ">\r\n";
    }

    void BM_Baseline_ReservedStringWriter(benchmark::State & a_State)
    {
        bCXMLParserNode & Tree     = GetTree(static_cast<int>(a_State.range(0)));
        // Measured once before the timed loop. As long as both writers give the same layout, the
        // reservation fits exactly and no append has to reallocate.
        std::size_t const uReserve = Tree.GetXML(0, TSTrue).GetLength();
        std::int64_t      iBytes   = 0;
        for (auto _ : a_State)
        {
            // A new string in each iteration, so its single allocation is timed just as the
            // allocations inside GetXML are.
            std::string strXML;
            strXML.reserve(uReserve);
            WriteBaseline(strXML, Tree, 0);
            iBytes += static_cast<std::int64_t>(strXML.size());
            benchmark::DoNotOptimize(strXML.data());
        }
        a_State.SetBytesProcessed(iBytes);
    }
    BENCHMARK(BM_Baseline_ReservedStringWriter)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond);
} // namespace

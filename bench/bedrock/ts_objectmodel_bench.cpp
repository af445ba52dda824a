// The XML tree and MD5, each against its baseline (the class registry has
// its own file, ts_registry_bench.cpp):
//  - parsing a 20 MB document into the tree against raw expat with empty
//    handlers;
//  - GetXML of that tree against the same text built in one reserved
//    std::string;
//  - MD5 of 256 MB against memcpy of 256 MB as a ceiling.

#include <cstring>
#include <expat.h>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_md5.h"
#include "bedrock/kernel/ts_xmlparser.h"

namespace
{
    // --- XML ----------------------------------------------------------------------------

    // About 20 MB: a document of entries with attributes, text and children.
    std::string const & GetDocument()
    {
        static std::string const * s_pDocument = []
        {
            auto * pDocument = new std::string("<Document ClassName=\"gCBenchDocument\">\n");
            for (int i = 0; pDocument->size() < 20u * 1024u * 1024u; ++i)
            {
                std::string const strI = std::to_string(i);
                *pDocument += "  <Entry Name=\"entry_" + strI + "\" Value=\"" + strI +
                              "\" Scale=\"1.500000\" Flag=\"true\">\n    <Text>Description of entry " + strI +
                              " &amp; more</Text>\n    <Item Value=\"a\"/><Item Value=\"b\"/>\n  </Entry>\n";
            }
            *pDocument += "</Document>\n";
            return pDocument;
        }();
        return *s_pDocument;
    }

    void BM_XML_Parse(benchmark::State & a_State)
    {
        bCString const strDocument(GetDocument().data(), static_cast<TSI32>(GetDocument().size()));
        bCXMLParser    Parser;
        Parser.Create(bCXMLParser::EEncoding_UTF8);
        for (auto _ : a_State)
        {
            bCXMLParserNode * pRoot = Parser.Parse(strDocument);
            benchmark::DoNotOptimize(pRoot);
            delete pRoot;
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(GetDocument().size()));
    }
    BENCHMARK(BM_XML_Parse)->Unit(benchmark::kMillisecond);

    void XMLCALL EmptyStart(void *, XML_Char const *, XML_Char const **) {}
    void XMLCALL EmptyEnd(void *, XML_Char const *) {}
    void XMLCALL EmptyText(void *, XML_Char const *, int) {}

    void BM_Baseline_RawExpat(benchmark::State & a_State)
    {
        std::string const & strDocument = GetDocument();
        for (auto _ : a_State)
        {
            XML_Parser Parser = XML_ParserCreate(nullptr);
            XML_SetElementHandler(Parser, &EmptyStart, &EmptyEnd);
            XML_SetCharacterDataHandler(Parser, &EmptyText);
            benchmark::DoNotOptimize(
                XML_Parse(Parser, strDocument.data(), static_cast<int>(strDocument.size()), XML_TRUE));
            XML_ParserFree(Parser);
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(strDocument.size()));
    }
    BENCHMARK(BM_Baseline_RawExpat)->Unit(benchmark::kMillisecond);

    bCXMLParserNode & GetTree()
    {
        static bCXMLParserNode * s_pTree = []
        {
            bCXMLParser Parser;
            Parser.Create(bCXMLParser::EEncoding_UTF8);
            return Parser.Parse(bCString(GetDocument().data(), static_cast<TSI32>(GetDocument().size())));
        }();
        return *s_pTree;
    }

    void BM_XML_GetXML(benchmark::State & a_State)
    {
        bCXMLParserNode & Tree   = GetTree();
        std::int64_t      iBytes = 0;
        for (auto _ : a_State)
        {
            bCString strXML = Tree.GetXML(0, TSTrue);
            iBytes += strXML.GetLength();
            benchmark::DoNotOptimize(strXML.GetText());
        }
        a_State.SetBytesProcessed(iBytes);
    }
    BENCHMARK(BM_XML_GetXML)->Unit(benchmark::kMillisecond);

    // The same layout and escaping written straight into one reserved string.
    void AppendEscapedBaseline(std::string & a_strOut, bCString const & a_strText)
    {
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

    void WriteBaseline(std::string & a_strOut, bCXMLParserNode const & a_Node, int a_iLevel)
    {
        a_strOut.append(static_cast<std::size_t>(a_iLevel), '\t');
        a_strOut += '<';
        a_strOut += a_Node.GetTag().GetText();
        auto const & Map = a_Node.GetAttributes();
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
            a_strOut += a_Node.GetFirstChild() ? "\t>\r\n" : ">\r\n";
        }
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
        bCXMLParserNode & Tree     = GetTree();
        std::size_t const uReserve = Tree.GetXML(0, TSTrue).GetLength();
        std::int64_t      iBytes   = 0;
        for (auto _ : a_State)
        {
            std::string strXML;
            strXML.reserve(uReserve);
            WriteBaseline(strXML, Tree, 0);
            iBytes += static_cast<std::int64_t>(strXML.size());
            benchmark::DoNotOptimize(strXML.data());
        }
        a_State.SetBytesProcessed(iBytes);
    }
    BENCHMARK(BM_Baseline_ReservedStringWriter)->Unit(benchmark::kMillisecond);

    // --- MD5 ------------------------------------------------------------------------------

    constexpr std::size_t c_uMd5Size = 256u * 1024u * 1024u;

    std::vector<unsigned char> & GetMd5Input()
    {
        static std::vector<unsigned char> * s_pInput = []
        {
            auto * pInput = new std::vector<unsigned char>(c_uMd5Size);
            for (std::size_t i = 0; i < c_uMd5Size; ++i)
                (*pInput)[i] = static_cast<unsigned char>(i * 31 + (i >> 11));
            return pInput;
        }();
        return *s_pInput;
    }

    void BM_Md5_256MB(benchmark::State & a_State)
    {
        std::vector<unsigned char> const & Input = GetMd5Input();
        for (auto _ : a_State)
        {
            bCMd5 Md5;
            Md5.Create();
            Md5.Append(Input.data(), static_cast<TSU32>(Input.size()));
            bCPropertyID::bSCore Core{};
            Md5.Finish(Core);
            benchmark::DoNotOptimize(Core);
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(c_uMd5Size));
    }
    BENCHMARK(BM_Md5_256MB)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Memcpy256MB(benchmark::State & a_State)
    {
        std::vector<unsigned char> const & Input = GetMd5Input();
        std::vector<unsigned char>         Output(c_uMd5Size);
        for (auto _ : a_State)
        {
            std::memcpy(Output.data(), Input.data(), c_uMd5Size);
            benchmark::DoNotOptimize(Output.data());
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(c_uMd5Size));
    }
    BENCHMARK(BM_Baseline_Memcpy256MB)->Unit(benchmark::kMillisecond);
} // namespace

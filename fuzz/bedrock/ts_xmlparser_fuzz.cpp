// Parses arbitrary bytes as an XML document. A document that parses is
// written back with GetXML, which must parse again into a tree of the same
// shape; its attributes are read through the typed getters, and the root is
// read as the XML form of a property object (the element's "ClassName"
// chooses which registered class is made). Parsing must end with a tree or
// a reported error, never read outside the text (no external entities) and
// never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"

namespace
{
    void DiscardDebugOutput(void *, char const *) {}

    TSI32 CountNodes(bCXMLParserNode const * a_pNode)
    {
        TSI32 iCount = 1;
        for (bCXMLParserNode const * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            iCount += CountNodes(pChild);
        return iCount;
    }

    void ReadAttributes(bCXMLParserNode const * a_pNode)
    {
        for (TSI32 i = 0; i < a_pNode->GetAttributes().GetCount(); ++i)
        {
            bCString const  strName  = a_pNode->GetAttributes().GetAt(i).GetKey();
            bool            bValue   = false;
            char            cValue   = 0;
            TSI64           i64Value = 0;
            TSU64           u64Value = 0;
            TSF64           dValue   = 0;
            bCGuid          Guid;
            bCUnicodeString strWide;
            a_pNode->GetAttribute(strName, bValue);
            a_pNode->GetAttribute(strName, cValue);
            a_pNode->GetAttribute(strName, i64Value);
            a_pNode->GetAttribute(strName, u64Value);
            a_pNode->GetAttribute(strName, dValue);
            a_pNode->GetAttribute(strName, Guid);
            a_pNode->GetAttribute(strName, strWide);
        }
        for (bCXMLParserNode const * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            ReadAttributes(pChild);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size > 0x10000)
        return 0;
    g_SetDebugOutputSink({&DiscardDebugOutput, nullptr});
    bCString    strDocument(reinterpret_cast<char const *>(a_pData), static_cast<TSI32>(a_Size));
    bCXMLParser Parser;
    if (!Parser.Create(bCXMLParser::EEncoding_UTF8))
        std::abort();
    bCXMLParserNode * pRoot = Parser.Parse(strDocument);
    if (!pRoot)
    {
        if (Parser.GetErrorText().IsEmpty())
            std::abort(); // a failure always says why
        return 0;
    }
    ReadAttributes(pRoot);

    // What the writer makes reads back with the same shape. The written
    // text is UTF-8 without a declaration; expat's name rules differ a
    // little between encodings (a Latin-1 document may use a name that is
    // refused in UTF-8), so a written text must parse whenever the source
    // was plain ASCII.
    TSBool bAscii = TSTrue;
    for (std::size_t i = 0; i < a_Size; ++i)
        if (a_pData[i] >= 0x80)
            bAscii = TSFalse;
    bCXMLParserNode * pCopy = Parser.Parse(pRoot->GetXML(0, TSTrue));
    if (pCopy ? CountNodes(pCopy) != CountNodes(pRoot) || pCopy->GetTag() != pRoot->GetTag() ||
                    pCopy->GetAttributes().GetCount() != pRoot->GetAttributes().GetCount()
              : bAscii && strDocument.FindNoCase("encoding") == -1)
        std::abort();
    delete pCopy;

    bCAccessorPropertyObject Object;
    Object.Deserialize(pRoot);
    delete pRoot;
    return 0;
}

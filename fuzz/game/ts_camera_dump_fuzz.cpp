// Reads arbitrary bytes as the text of a camera dump file (".xdmp"), parsed
// as the engine's XML file class parses it and read by the dump's rules.
// What does not read leaves the data alone. What reads is written again: a
// description the dump cannot carry (a character above 0xFF or a control
// character XML has no place for) is refused, any other is written and
// reads back as the same characters; written once more, the text reads
// again with the same position (a "%g" number reads back to its float).
//
// The seed is a dump of the writer's own: a position, a rotation and a
// description with characters above 0x7F.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "game/camera/admin/ts_cameraadmin.h"

namespace
{
    void FuzzCheck(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }

    // The root of the text as a dump's loader parses it; null when it does
    // not parse.
    bCXMLParserNode * ParseDump(bCString const & a_strText)
    {
        bCXMLParser Parser;
        Parser.Create(bCXMLParser::EEncoding_UTF8);
        return Parser.Parse(a_strText);
    }

    bool Read(bCString const & a_strText, gSCameraDumpData & a_Data)
    {
        bCXMLParserNode * const pRoot = ParseDump(a_strText);
        bool const              bRead = pRoot && gCCameraAdmin::ReadDumpNode(*pRoot, a_Data);
        delete pRoot;
        return bRead;
    }

    bool Carried(bCUnicodeString const & a_strDescription)
    {
        for (TSI32 i = 0; i < a_strDescription.GetLength(); ++i)
        {
            TSWChar const c = a_strDescription.GetAt(i);
            if (c > 0xFF || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
                return false;
        }
        return true;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    if (a_Size > 16384)
        return 0;
    bCString const   strText(reinterpret_cast<char const *>(a_pData), static_cast<TSI32>(a_Size));
    gSCameraDumpData Data;
    Data.Position = bCVector(7.0f, 7.0f, 7.0f);
    if (!Read(strText, Data))
    {
        FuzzCheck(Data.Position == bCVector(7.0f, 7.0f, 7.0f) && Data.Description.GetLength() == 0);
        return 0;
    }
    bCString   strWritten;
    bool const bWritten = gCCameraAdmin::WriteDumpText(Data.Position, Data.Rotation, Data.Description, strWritten);
    FuzzCheck(bWritten == Carried(Data.Description));
    if (!bWritten)
        return 0;
    gSCameraDumpData Again;
    FuzzCheck(Read(strWritten, Again));
    FuzzCheck(Again.Description == Data.Description);
    bCString strAgain;
    FuzzCheck(gCCameraAdmin::WriteDumpText(Again.Position, Again.Rotation, Again.Description, strAgain));
    gSCameraDumpData Third;
    FuzzCheck(Read(strAgain, Third));
    FuzzCheck(Third.Position == Again.Position && Third.Description == Data.Description);
    return 0;
}

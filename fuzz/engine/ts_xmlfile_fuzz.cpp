// Loads arbitrary bytes as an XML file of the engine. A document that loads
// must save and load again with the same root.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "fuzz/engine/ts_fuzzfolder.h"

namespace
{
    // A private folder for the document and its saved copy.
    std::string const & Folder()
    {
        return g_FuzzFolder("xmlfile");
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const strIn  = Folder() + "/in.xml";
    std::string const strOut = Folder() + "/out.xml";
    std::FILE *       pFile  = std::fopen(strIn.c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eCXMLFile File;
    if (!File.Load(bCString(strIn.c_str())))
        return 0;
    if (!File.Save(bCString(strOut.c_str())))
        __builtin_trap();
    eCXMLFile Again;
    if (!Again.Load(bCString(strOut.c_str())) || Again.GetRootNode()->GetTag() != File.GetRootNode()->GetTag())
        __builtin_trap();
    return 0;
}

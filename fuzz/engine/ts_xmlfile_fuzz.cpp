// Loads arbitrary bytes as an XML file of the engine. A document that loads
// must save and load again with the same root.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/io/archivesystem/ts_xmlfile.h"

namespace
{
    // A private folder for the document and its saved copy.
    std::string const & Folder()
    {
        // The initializer runs once, on the first call, so silent mode is set before any document
        // is loaded.
        static std::string const s_strFolder = []
        {
            bCEngineDialogs::GetDialogHandle().AddReference();
            bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
            char               acTemplate[] = "/tmp/fuzz_xmlfile_XXXXXX";
            // mkdtemp fills in the X characters in place, so the template must be a writable
            // array. The string is static so that the exit handler can name it without a capture,
            // and it is built before the handler is registered, so it is still alive when the
            // handler runs.
            static std::string s_strMade    = ::mkdtemp(acTemplate) ? acTemplate : "/tmp";
            std::atexit(
                []
                {
                    // The files go first, since rmdir removes only an empty folder.
                    std::remove((s_strMade + "/in.xml").c_str());
                    std::remove((s_strMade + "/out.xml").c_str());
                    ::rmdir(s_strMade.c_str());
                });
            return s_strMade;
        }();
        return s_strFolder;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const strIn  = Folder() + "/in.xml";
    std::string const strOut = Folder() + "/out.xml";
    // Mode "wb" truncates, so no bytes of a longer earlier input remain.
    std::FILE *       pFile  = std::fopen(strIn.c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    // Closing flushes the buffered bytes before Load opens the file by name.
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

// Reads arbitrary bytes as a compiled document library. Whatever reads must
// hold documents only, one per header at most.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

// A document kind with a few properties, as the seeds hold them.
class gCFuzzDoc : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCFuzzDoc, eCDocObject)

public:
    TSI32    m_iValue = 0;
    bCString m_strLabel;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFuzzDoc, eCDocObject)
{
    TS_PROPERTY_MEMBER(gCFuzzDoc, m_iValue, "Value");
    TS_PROPERTY_MEMBER(gCFuzzDoc, m_strLabel, "Label");
}

namespace
{
    std::string const & Folder()
    {
        static std::string const s_strFolder = []
        {
            g_PrepareFuzzRun();
            bCEngineDialogs::GetDialogHandle().AddReference();
            bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
            char               acTemplate[] = "/tmp/fuzz_docarchive_XXXXXX";
            static std::string s_strMade    = ::mkdtemp(acTemplate) ? acTemplate : "/tmp";
            std::atexit(
                []
                {
                    std::remove((s_strMade + "/compiled_fuzz.bin").c_str());
                    ::rmdir(s_strMade.c_str());
                });
            return s_strMade + "/";
        }();
        return s_strFolder;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::FILE * pFile = std::fopen((Folder() + "compiled_fuzz.bin").c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = Folder().c_str();
    Config.m_strCompiledName   = "compiled_fuzz";
    Config.m_strCompiledExt    = ".bin";
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!Archive.ReadBinary())
    {
        if (Archive.GetDocuments().GetCount() != 0)
            __builtin_trap();
        return 0;
    }
    for (eCDocObject * pDoc : Archive.GetDocuments())
        if (!pDoc || !pDoc->IsKindOf(&eCDocObject::GetThisType()))
            __builtin_trap();
    return 0;
}

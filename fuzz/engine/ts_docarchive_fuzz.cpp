// Reads arbitrary bytes as a compiled document library. Whatever reads must
// hold documents only, one per header at most.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzfolder.h"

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
    // The strings are the names the properties are registered under, and they differ from the
    // member names.
    TS_PROPERTY_MEMBER(gCFuzzDoc, m_iValue, "Value");
    TS_PROPERTY_MEMBER(gCFuzzDoc, m_strLabel, "Label");
}

namespace
{
    std::string const & Folder()
    {
        // Being static, the string outlives each call, so the pointer from c_str() further down
        // stays valid.
        static std::string const s_strFolder = []
        {
            g_PrepareFuzzRun();
            return g_FuzzFolder("docarchive") + "/";
        }();
        return s_strFolder;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::FILE * pFile = std::fopen((Folder() + "compiled_fuzz.bin").c_str(), "wb");
    if (!pFile)
        return 0;
    // An empty input still leaves a file of zero length, so ReadBinary is tried on that case too.
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eSDocArchiveConfig Config;
    // Folder, name and extension together must spell the path written above: the folder ends in a
    // slash and the extension brings its own dot.
    Config.m_strCompiledFolder = Folder().c_str();
    Config.m_strCompiledName   = "compiled_fuzz";
    Config.m_strCompiledExt    = ".bin";
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!Archive.ReadBinary())
    {
        // A refused file must not leave the documents read before the failure in the archive.
        if (Archive.GetDocuments().GetCount() != 0)
            __builtin_trap();
        return 0;
    }
    // The null test comes first, so IsKindOf is never called on a null entry. The base type is
    // asked for, so document kinds other than gCFuzzDoc pass as well, and so does an archive with
    // no documents.
    for (eCDocObject * pDoc : Archive.GetDocuments())
        if (!pDoc || !pDoc->IsKindOf(&eCDocObject::GetThisType()))
            __builtin_trap();
    return 0;
}

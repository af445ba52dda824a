// Reads arbitrary bytes as the localisation configuration and registers
// the tables it names in a table map of its own (nothing is imported: the
// paths come from the input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/io/physical/ts_locadmin2.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "winframe/ts_tablemap.h"

namespace
{
    std::string const & File()
    {
        static std::string const s_strFile = g_FuzzFolder("locini") + "/loc.ini";
        return s_strFile;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::FILE * pFile = std::fopen(File().c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    bTObjArray<eSLocTablePaths> arrTables;
    if (!eCLocAdmin2::ReadLocConfig(bCString(File().c_str()), arrTables))
        return 0;
    // The lines before the first header always count as an entry.
    if (arrTables.GetCount() < 1)
        __builtin_trap();
    CFXTableMap Map;
    for (TSI32 i = 0; i < arrTables.GetCount(); ++i)
        Map.RegisterPrefixPath(arrTables[i].m_strPrefix.GetUnicodeText(), arrTables[i].m_strCsvPath,
                               arrTables[i].m_strBinPath);
    if (Map.GetTableCount() > arrTables.GetCount())
        __builtin_trap();
    return 0;
}

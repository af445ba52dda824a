// Arbitrary bytes as the import tool's command line (arguments split at
// zero bytes): the parser opens no file, and what it accepts is a known
// command with one file; an accepted import has a positive, finite scale,
// names a world and a sector unless it imports meshes only, and names no
// layer when it does; only morph names a mesh.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "importer/inspect/ts_importinspect.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::vector<std::string> arrArgs(1);
    for (std::size_t i = 0; i < a_Size; ++i)
    {
        if (a_pData[i] == 0)
            arrArgs.emplace_back();
        else
            arrArgs.back() += static_cast<char>(a_pData[i]);
    }
    SImportToolOptions Options;
    std::string        strError;
    bool const         bParsed = g_ParseImportToolArgs(arrArgs, Options, strError);
    bool const         bKnown  = Options.m_strCommand == "inspect" || Options.m_strCommand == "optimize" ||
                        Options.m_strCommand == "import" || Options.m_strCommand == "morph";
    if (bParsed && (!bKnown || Options.m_strFile.empty() || !strError.empty()))
        __builtin_trap();
    if (bParsed && Options.m_strCommand == "import")
    {
        if (!std::isfinite(Options.m_fScale) || Options.m_fScale <= 0.0f)
            __builtin_trap();
        if (!Options.m_bMeshOnly && (Options.m_strWorld.empty() || Options.m_strSector.empty()))
            __builtin_trap();
        if (Options.m_bMeshOnly && !Options.m_strLayer.empty())
            __builtin_trap();
    }
    bool const bEngine = Options.m_strCommand == "import" || Options.m_strCommand == "morph";
    if (bParsed && Options.m_strCommand != "import" &&
        (Options.m_bMeshOnly || Options.m_bVerbose || !Options.m_strWorld.empty() ||
         (!bEngine && !Options.m_strMountList.empty())))
        __builtin_trap();
    if (bParsed && Options.m_strCommand != "morph" && !Options.m_strName.empty())
        __builtin_trap();
    if (!bParsed && strError.empty())
        __builtin_trap();
    return 0;
}

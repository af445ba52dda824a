// Arbitrary bytes as the import tool's command line (arguments split at
// zero bytes): the parser opens no file, and what it accepts is a known
// command with one file.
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
    if (bParsed && (Options.m_strCommand != "inspect" || Options.m_strFile.empty() || !strError.empty()))
        __builtin_trap();
    if (!bParsed && strError.empty())
        __builtin_trap();
    return 0;
}

// Arbitrary bytes as one real of a scene export: the reader's conversion
// never reads past its token, and a token of a sign, up to nine integer
// digits, a point and one to eight fraction digits gives the decimal value
// (within one unit of the last place of a float).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/importer/ts_fuzzimport.h"
#include "importer/readers/ase/ts_asefilereader.h"

namespace
{
    bool IsPlainReal(std::string const & a_strToken)
    {
        size_t i        = (a_strToken.size() && (a_strToken[0] == '-' || a_strToken[0] == '+')) ? 1 : 0;
        size_t uInteger = 0, uFraction = 0;
        while (i < a_strToken.size() && std::isdigit(static_cast<unsigned char>(a_strToken[i])))
            ++i, ++uInteger;
        if (i >= a_strToken.size() || a_strToken[i] != '.')
            return false;
        ++i;
        while (i < a_strToken.size() && std::isdigit(static_cast<unsigned char>(a_strToken[i])))
            ++i, ++uFraction;
        return i == a_strToken.size() && uInteger >= 1 && uInteger <= 9 && uFraction >= 1 && uFraction <= 8;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string strToken;
    for (std::size_t i = 0; i < a_Size && i < 32; ++i)
    {
        char const c = static_cast<char>(a_pData[i]);
        if (static_cast<signed char>(c) <= 32 || c == 127)
            break;
        strToken += c;
    }
    std::string const strHead = "*3DSMAX_ASCIIEXPORT\n";
    std::string const strText = strHead + strToken + " 1.5\n";
    std::string const strPath =
        g_WriteFuzzImportFile(reinterpret_cast<std::uint8_t const *>(strText.data()), strText.size(), ".ase");
    iCASEFileReader Reader;
    if (!Reader.OpenFile(bCString(strPath.c_str())))
        return 0;
    TSI32 const iStart = static_cast<TSI32>(strHead.size());
    TSI32       iPos   = iStart;
    TSI32 const iEnd   = iStart + static_cast<TSI32>(strToken.size());
    float const fValue = Reader.ReadNumber(iPos, iEnd, TSFalse);
    if (iPos < iStart || iPos > iEnd + 1)
        __builtin_trap();
    if (IsPlainReal(strToken))
    {
        float const fReference = static_cast<float>(std::strtod(strToken.c_str(), nullptr));
        if (!(std::fabs(fValue - fReference) <=
              std::nextafter(std::fabs(fReference), INFINITY) - std::fabs(fReference)))
            __builtin_trap();
    }
    return 0;
}

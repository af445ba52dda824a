// Reads arbitrary bytes as effect text (first byte even) or as a compiled
// effect (first byte odd). Bad input must be refused with a line-numbered
// error or a reason, never crash, hang or allocate without bound. What the
// parser accepts must survive the compiled form unchanged (when it asks for
// no shaders), and a compiled effect the reader accepts must write back to
// the very same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/d3d9/ts_d3dxeffectdata.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size == 0)
        return 0;
    std::string strErrors;
    if ((a_pData[0] & 1) == 0)
    {
        std::string const   strText(reinterpret_cast<char const *>(a_pData + 1), a_Size - 1);
        d3d9::SParsedEffect Effect;
        if (!d3d9::ParseEffect(strText, Effect, strErrors))
        {
            if (strErrors.rfind("(source)(", 0) != 0 || strErrors.find("): error: ") == std::string::npos)
                std::abort();
            return 0;
        }
        if (Effect.m_strShaderText.size() != strText.size() || Effect.m_Data.m_arrTechniques.empty())
            std::abort();
        if (!Effect.m_arrRequests.empty())
            return 0;
        std::vector<TSU8> const arrBytes = d3d9::WriteEffect(Effect.m_Data);
        d3d9::SEffectData       Read;
        if (!d3d9::ReadEffect(arrBytes.data(), arrBytes.size(), Read, strErrors) || d3d9::WriteEffect(Read) != arrBytes)
            std::abort();
        return 0;
    }
    d3d9::SEffectData Read;
    if (!d3d9::ReadEffect(a_pData + 1, a_Size - 1, Read, strErrors))
    {
        if (strErrors.empty())
            std::abort();
        return 0;
    }
    std::vector<TSU8> const arrBytes = d3d9::WriteEffect(Read);
    if (arrBytes.size() != a_Size - 1 || !std::equal(arrBytes.begin(), arrBytes.end(), a_pData + 1))
        std::abort();
    return 0;
}

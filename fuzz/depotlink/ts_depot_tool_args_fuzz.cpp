// Splits arbitrary bytes at zero bytes into a command line of the depot
// tool and reads it: a refused line names its reason, an accepted one names
// a store and a command.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "depotlink/tool/ts_depottool.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    std::vector<std::string> arrArgs(1);
    for (std::size_t i = 0; i < a_Size; ++i)
    {
        if (a_pData[i] == 0)
            arrArgs.emplace_back();
        else
            arrArgs.back() += static_cast<char>(a_pData[i]);
    }
    SDepotToolArgs Args;
    std::string    strError;
    if (!ParseDepotToolArgs(arrArgs, Args, strError))
    {
        if (strError.empty())
            std::abort();
        return 0;
    }
    if (Args.m_strStore.empty() || Args.m_strCommand.empty())
        std::abort();
    return 0;
}

// Reads arbitrary bytes as the body of a program block (little-endian
// tokens). The decoder must refuse malformed code with a reason; what it
// accepts must encode back to the same tokens and run on the shader machine
// within its step budget, under the sanitizers, whatever it computes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/d3d9/ts_shaderfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    std::vector<TSU32> arrTokens(a_Size / 4);
    if (!arrTokens.empty())
        std::memcpy(arrTokens.data(), a_pData, arrTokens.size() * 4);
    d3d9::SShaderProgram Program;
    std::string          strError;
    if (!d3d9::DecodeShaderProgram(arrTokens.data(), static_cast<TSU32>(arrTokens.size()), Program, strError))
    {
        if (strError.empty())
            std::abort();
        return 0;
    }
    if (d3d9::EncodeShaderProgram(Program) != arrTokens)
        std::abort();
    shaderfuzz::RunProgram(Program, a_pData, a_Size);
    return 0;
}

// Reads arbitrary bytes as shader source for the compiler (the first byte
// picks the profile) and for the assembler. Bad input must fail with an
// error text, never crash, hang or grow without bound; a compiled function
// must be a well-formed container whose constant table reads back, with
// registers inside the profile's, and for models 2.0 and 3.0 a program that
// decodes and runs on the shader machine within its step budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/d3d9/ts_shaderfuzz.h"
#include "platform/d3d9/ts_d3dxcompile.h"

namespace
{
    void Check(HRESULT a_Result, ID3DXBuffer * a_pCode, ID3DXBuffer * a_pErrors, uint8_t const * a_pData,
               std::size_t a_Size)
    {
        if (FAILED(a_Result) && (a_pCode || !a_pErrors || a_pErrors->GetBufferSize() < 2))
            std::abort();
        if (SUCCEEDED(a_Result))
        {
            if (!a_pCode || a_pErrors)
                std::abort();
            TSU32 const * pFunction = static_cast<TSU32 const *>(a_pCode->GetBufferPointer());
            if (D3DXGetShaderSize(pFunction) != a_pCode->GetBufferSize())
                std::abort();
            ID3DXConstantTable * pTable = nullptr;
            if (FAILED(D3DXGetShaderConstantTable(pFunction, &pTable)))
                std::abort();
            D3DXCONSTANTTABLE_DESC Desc{};
            pTable->GetDesc(&Desc);
            for (TSU32 i = 0; i < Desc.Constants; ++i)
            {
                D3DXCONSTANT_DESC Constant{};
                TSU32             u32Count = 0;
                if (FAILED(pTable->GetConstantDesc(pTable->GetConstant(nullptr, i), &Constant, &u32Count)) ||
                    Constant.RegisterIndex + Constant.RegisterCount > 256)
                    std::abort();
            }
            pTable->Release();
            shaderfuzz::CheckFunction(pFunction, a_pData, a_Size);
        }
        if (a_pCode)
            a_pCode->Release();
        if (a_pErrors)
            a_pErrors->Release();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    static char const * const s_arrProfiles[] = {"vs_1_1", "vs_2_0", "vs_3_0", "ps_1_1",
                                                 "ps_1_4", "ps_2_0", "ps_2_b", "ps_3_0"};
    if (a_Size == 0)
        return 0;
    char const * const pcProfile = s_arrProfiles[a_pData[0] % 8];
    char const * const pcSource  = reinterpret_cast<char const *>(a_pData + 1);
    TSU32 const        u32Length = static_cast<TSU32>(a_Size - 1);
    ID3DXBuffer *      pCode     = nullptr;
    ID3DXBuffer *      pErrors   = nullptr;
    Check(D3DXCompileShader(pcSource, u32Length, nullptr, nullptr, "main", pcProfile, 0, &pCode, &pErrors, nullptr),
          pCode, pErrors, a_pData, a_Size);
    pCode   = nullptr;
    pErrors = nullptr;
    Check(D3DXAssembleShader(pcSource, u32Length, nullptr, nullptr, 0, &pCode, &pErrors), pCode, pErrors, a_pData,
          a_Size);
    return 0;
}

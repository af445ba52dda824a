// Reads arbitrary bytes as shader source for the preprocessor, with an
// include handler that serves the same bytes under any name (so includes
// nest until the depth limit). Bad input must fail with an error text,
// never crash, hang or grow without bound; every opened include is closed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/d3d9/ts_d3dx9.h"

namespace
{
    class CSelfInclude : public ID3DXInclude
    {
    public:
        CSelfInclude(uint8_t const * a_pData, std::size_t a_Size) : m_pData(a_pData), m_Size(a_Size) {}
        HRESULT Open(D3DXINCLUDE_TYPE, char const *, void const *, void const ** a_ppData, TSU32 * a_pu32Bytes) override
        {
            *a_ppData    = m_pData;
            *a_pu32Bytes = static_cast<TSU32>(m_Size);
            ++m_iOpen;
            return D3D_OK;
        }
        HRESULT Close(void const *) override
        {
            --m_iOpen;
            return D3D_OK;
        }
        int m_iOpen = 0;

    private:
        uint8_t const * m_pData;
        std::size_t     m_Size;
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    CSelfInclude    Include(a_pData, a_Size);
    D3DXMACRO const arrDefines[] = {{"FUZZ", "1"}, {nullptr, nullptr}};
    ID3DXBuffer *   pText        = nullptr;
    ID3DXBuffer *   pErrors      = nullptr;
    HRESULT const   Result = D3DXPreprocessShader(reinterpret_cast<char const *>(a_pData), static_cast<TSU32>(a_Size),
                                                  arrDefines, &Include, &pText, &pErrors);
    if (Include.m_iOpen != 0)
        std::abort();
    if (FAILED(Result) && (pText || !pErrors || pErrors->GetBufferSize() == 0))
        std::abort();
    if (SUCCEEDED(Result) && !pText)
        std::abort();
    if (pText)
        pText->Release();
    if (pErrors)
        pErrors->Release();
    return 0;
}

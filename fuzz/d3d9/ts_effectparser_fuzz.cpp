// Reads arbitrary bytes as effect text (first byte even) or as a compiled
// effect (first byte odd). Bad input must be refused with a line-numbered
// error or a reason, never crash, hang or allocate without bound. What the
// parser accepts must survive the compiled form unchanged (when it asks for
// no shaders), and a compiled effect the reader accepts must write back to
// the very same bytes. With the first byte's bit 1 set, the bytes also make
// an effect on a stand-in device, whose every technique and pass is run and
// which must then give back everything it made. The shaders an effect text
// asks for are compiled from its shader text; what compiles must carry a
// program that runs on the shader machine within its step budget.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/d3d9/ts_shaderfuzz.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_d3dxeffectdata.h"

namespace
{
    IDirect3DDevice9 * Device()
    {
        static IDirect3DDevice9 * s_pDevice = []() -> IDirect3DDevice9 *
        {
            IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
            if (!pDirect3D)
                return nullptr;
            D3DPRESENT_PARAMETERS Parameters  = {};
            Parameters.BackBufferWidth        = 16;
            Parameters.BackBufferHeight       = 16;
            Parameters.BackBufferFormat       = D3DFMT_X8R8G8B8;
            Parameters.BackBufferCount        = 1;
            Parameters.SwapEffect             = D3DSWAPEFFECT_COPY;
            Parameters.Windowed               = 1;
            Parameters.EnableAutoDepthStencil = 1;
            Parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
            IDirect3DDevice9 * pDevice        = nullptr;
            pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &Parameters,
                                    &pDevice);
            return pDevice;
        }();
        return s_pDevice;
    }

    // Makes the effect and runs every pass of every technique, with every
    // parameter set from the input's bytes first.
    void RunEffect(uint8_t const * a_pData, std::size_t a_Size)
    {
        IDirect3DDevice9 * pDevice = Device();
        if (!pDevice)
            std::abort();
        TSU32 const   u32Objects = d3d9::GetLiveObjectCount();
        ID3DXEffect * pEffect    = nullptr;
        ID3DXBuffer * pErrors    = nullptr;
        HRESULT const Result     = D3DXCreateEffect(pDevice, a_pData, static_cast<TSU32>(a_Size), nullptr, nullptr, 0,
                                                    nullptr, &pEffect, &pErrors);
        if (pErrors)
            pErrors->Release();
        if (FAILED(Result))
        {
            if (pEffect || !pErrors)
                std::abort();
            return;
        }
        D3DXEFFECT_DESC Desc = {};
        pEffect->GetDesc(&Desc);
        TSF32 arrValues[64] = {};
        for (std::size_t i = 0; i < 64 && i < a_Size; ++i)
            arrValues[i] = static_cast<TSF32>(a_pData[i]) - 100.0f;
        for (TSU32 p = 0; p < Desc.Parameters; ++p)
        {
            D3DXHANDLE const   hParameter = pEffect->GetParameter(nullptr, p);
            D3DXPARAMETER_DESC Parameter  = {};
            if (FAILED(pEffect->GetParameterDesc(hParameter, &Parameter)))
                std::abort();
            pEffect->SetFloatArray(hParameter, arrValues, std::min<TSU32>(64, Parameter.Rows * Parameter.Columns));
        }
        for (TSU32 t = 0; t < Desc.Techniques; ++t)
        {
            if (FAILED(pEffect->SetTechnique(pEffect->GetTechnique(t))))
                std::abort();
            TSU32 u32Passes = 0;
            if (FAILED(pEffect->Begin(&u32Passes, t & 1)))
                std::abort();
            for (TSU32 p = 0; p < u32Passes; ++p)
                if (SUCCEEDED(pEffect->BeginPass(p)))
                {
                    pEffect->CommitChanges();
                    pEffect->EndPass();
                }
            if (FAILED(pEffect->End()))
                std::abort();
        }
        pDevice->SetVertexShader(nullptr);
        pDevice->SetPixelShader(nullptr);
        for (TSU32 s = 0; s < 16; ++s)
            pDevice->SetTexture(s, nullptr);
        if (pEffect->Release() != 0 || d3d9::GetLiveObjectCount() != u32Objects)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size == 0)
        return 0;
    if ((a_pData[0] & 2) && a_Size > 1)
        RunEffect(a_pData + 1, a_Size - 1);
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
        {
            // At most a few, so that one input stays quick.
            for (std::size_t r = 0; r < Effect.m_arrRequests.size() && r < 4; ++r)
            {
                d3d9::SEffectShaderRequest const & Request = Effect.m_arrRequests[r];
                ID3DXBuffer *                      pCode   = nullptr;
                ID3DXBuffer *                      pErrors = nullptr;
                if (SUCCEEDED(D3DXCompileShader(Effect.m_strShaderText.data(),
                                                static_cast<TSU32>(Effect.m_strShaderText.size()), nullptr, nullptr,
                                                Request.m_strEntry.c_str(), Request.m_strProfile.c_str(), 0, &pCode,
                                                &pErrors, nullptr)))
                    shaderfuzz::CheckFunction(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_pData, a_Size);
                if (pCode)
                    pCode->Release();
                if (pErrors)
                    pErrors->Release();
            }
            return 0;
        }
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

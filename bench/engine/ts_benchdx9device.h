#ifndef TS_BENCHDX9DEVICE_H_INCLUDED
#define TS_BENCHDX9DEVICE_H_INCLUDED

// A Direct3D 9 device of the engine on a fresh stand-in (64 x 64,
// windowed), for the benchmarks; released with the object. Null when the
// stand-in refused it.

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "platform/d3d9/ts_d3d9control.h"

class eCBenchDX9Device : public eCDX9Device
{
public:
    using eCDX9Device::sCreateDevice;
    using eCDX9Device::sFinit;
    using eCDX9Device::sInit;
};

struct SBenchDevice
{
    SBenchDevice()
    {
        d3d9::ResetSystem();
        eCBenchDX9Device::sInit();
        eCAPIDevice::eSAPIStartParameters Parameters = {};
        Parameters.m_bWindowed                       = true;
        Parameters.m_u32Width                        = 64;
        Parameters.m_u32Height                       = 64;
        Parameters.m_u32BackBufferFormat             = D3DFMT_X8R8G8B8;
        Parameters.m_u32DepthStencilFormat           = D3DFMT_D24S8;
        eCAPIDevice * pDevice                        = nullptr;
        eCBenchDX9Device::sCreateDevice(0, Parameters, &pDevice);
        m_pDevice = static_cast<eCDX9Device *>(pDevice);
    }
    ~SBenchDevice()
    {
        if (m_pDevice)
            m_pDevice->Release();
        eCBenchDX9Device::sFinit();
    }
    SBenchDevice(SBenchDevice const &)             = delete;
    SBenchDevice & operator=(SBenchDevice const &) = delete;

    eCDX9Device * m_pDevice = nullptr;
};

#endif

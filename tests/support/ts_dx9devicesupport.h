#ifndef TS_TESTS_DX9DEVICESUPPORT_H_INCLUDED
#define TS_TESTS_DX9DEVICESUPPORT_H_INCLUDED

// The engine's Direct3D 9 device on a fresh stand-in, set up one way for
// tests, benchmarks and fuzz targets: the start parameters a windowed
// 64 x 32 device with hardware vertex processing takes, the device made
// from them and its release with the Direct3D object. Benchmarks and fuzz
// targets include it as "tests/support/ts_dx9devicesupport.h".

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "platform/d3d9/ts_d3d9control.h"

// The device's protected statics (the Direct3D object and the factory)
// made reachable.
class eCSupportDX9Device : public eCDX9Device
{
public:
    using eCDX9Device::sCreateDevice;
    using eCDX9Device::sFinit;
    using eCDX9Device::sInit;
};

inline eCAPIDevice::eSAPIStartParameters g_MakeStartParameters(bool a_bWindowed = true, TSU32 a_u32MultiSample = 0,
                                                               TSU32 a_u32Width = 64, TSU32 a_u32Height = 32)
{
    eCAPIDevice::eSAPIStartParameters Parameters = {};
    Parameters.m_hWindow                         = reinterpret_cast<HWND>(0x1234);
    Parameters.m_u32BehaviourFlags               = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    Parameters.m_bWindowed                       = a_bWindowed;
    Parameters.m_u32MultiSample                  = a_u32MultiSample;
    Parameters.m_u32Width                        = a_u32Width;
    Parameters.m_u32Height                       = a_u32Height;
    Parameters.m_u32RefreshRate                  = 60;
    Parameters.m_u32BackBufferFormat             = D3DFMT_X8R8G8B8;
    Parameters.m_u32DepthStencilFormat           = D3DFMT_D24S8;
    return Parameters;
}

// Resets the stand-in, opens the Direct3D object and makes a device; null
// when the stand-in refused it.
inline eCDX9Device * g_MakeDX9Device(eCAPIDevice::eSAPIStartParameters const & a_Parameters = g_MakeStartParameters())
{
    d3d9::ResetSystem();
    eCSupportDX9Device::sInit();
    eCAPIDevice * pDevice = nullptr;
    if (eCSupportDX9Device::sCreateDevice(0, a_Parameters, &pDevice) != bEResult_Ok)
        return nullptr;
    return static_cast<eCDX9Device *>(pDevice);
}

// Releases a device g_MakeDX9Device made (null is allowed) and closes the
// Direct3D object.
inline void g_ReleaseDX9Device(eCAPIDevice * a_pDevice)
{
    if (a_pDevice)
        a_pDevice->Release();
    eCSupportDX9Device::sFinit();
}

#endif

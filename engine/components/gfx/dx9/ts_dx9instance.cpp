// The Direct3D 9 interface instance.

#include "engine/components/gfx/dx9/ts_dx9instance.h"

// Guards the device-facing calls with the API type that Init recorded: for Direct3D 9 a call goes
// on to a static function of eCDX9Device, for another type it answers bEResult_False and that
// class is not touched. The instance owns no Direct3D object itself, so Init has to come before
// the other calls.
eCDX9Instance::eCDX9Instance(eCAPIInstance ** a_ppInstance)
{
    if (a_ppInstance)
        *a_ppInstance = this;
}

eCDX9Instance::~eCDX9Instance() = default;

bEResult eCDX9Instance::Init(eCGfxShared::eEAPIType a_enuType)
{
    // Stored before the test, so a refused type stays recorded and makes the later calls answer
    // bEResult_False as well.
    m_enuType = a_enuType;
    if (!IsDX9())
        return bEResult_False;
    eCDX9Device::sInit();
    return bEResult_Ok;
}

bEResult eCDX9Instance::Finit()
{
    if (!IsDX9())
        return bEResult_False;
    // The recorded type is kept, so calls made after Finit are still forwarded.
    eCDX9Device::sFinit();
    return bEResult_Ok;
}

bEResult eCDX9Instance::GetAdapterCount(TSU32 * a_pu32Count)
{
    return IsDX9() ? eCDX9Device::sGetAdapterCount(a_pu32Count) : bEResult_False;
}

bEResult eCDX9Instance::GetModeCount(TSU32 a_u32Adapter, TSU32 * a_pu32Count)
{
    return IsDX9() ? eCDX9Device::sGetModeCount(a_u32Adapter, a_pu32Count) : bEResult_False;
}

bEResult eCDX9Instance::GetAdapterDesc(TSU32 a_u32Adapter, eCGfxShared::eSGfxAdapterDesc * a_pDesc)
{
    return IsDX9() ? eCDX9Device::sGetAdapterDesc(a_u32Adapter, a_pDesc) : bEResult_False;
}

bEResult eCDX9Instance::GetModeDesc(TSU32 a_u32Adapter, TSU32 a_u32Mode, eCGfxShared::eSGfxModeDesc * a_pDesc)
{
    return IsDX9() ? eCDX9Device::sGetModeDesc(a_u32Adapter, a_u32Mode, a_pDesc) : bEResult_False;
}

bEResult eCDX9Instance::CreateDevice(TSU32 a_u32Adapter, eCAPIDevice::eSAPIStartParameters const & a_Parameters,
                                     eCAPIDevice ** a_ppDevice)
{
    return IsDX9() ? eCDX9Device::sCreateDevice(a_u32Adapter, a_Parameters, a_ppDevice) : bEResult_False;
}

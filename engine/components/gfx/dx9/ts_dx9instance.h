#ifndef TS_DX9INSTANCE_H_INCLUDED
#define TS_DX9INSTANCE_H_INCLUDED

// eCDX9Instance: the interface instance of Direct3D 9: adapters, modes and
// device creation, forwarded to the device's class-wide Direct3D object. It
// works only for the API type 3 (Direct3D 9) given to Init; for any other
// every operation answers 0. The constructor stores the instance where the
// caller keeps it (the graphics admin's instance pointer).

#include "engine/components/gfx/dx9/ts_dx9device.h"

class ENGINE_EXPORT eCDX9Instance : public eCAPIInstance
{
public:
    explicit eCDX9Instance(eCAPIInstance ** a_ppInstance);
    ~eCDX9Instance() override;

    // Type 3: makes sure the Direct3D object exists; 1.
    bEResult Init(eCGfxShared::eEAPIType a_enuType) override;
    // Releases the Direct3D object; 1.
    bEResult Finit() override;
    bEResult GetAdapterCount(TSU32 * a_pu32Count) override;
    // The X8R8G8B8 modes.
    bEResult GetModeCount(TSU32 a_u32Adapter, TSU32 * a_pu32Count) override;
    bEResult GetAdapterDesc(TSU32 a_u32Adapter, eCGfxShared::eSGfxAdapterDesc * a_pDesc) override;
    bEResult GetModeDesc(TSU32 a_u32Adapter, TSU32 a_u32Mode, eCGfxShared::eSGfxModeDesc * a_pDesc) override;
    bEResult CreateDevice(TSU32 a_u32Adapter, eCAPIDevice::eSAPIStartParameters const & a_Parameters,
                          eCAPIDevice ** a_ppDevice) override;

private:
    bool IsDX9() const { return m_enuType == eCGfxShared::eEAPIType_DX9; }

    eCGfxShared::eEAPIType m_enuType = eCGfxShared::eEAPIType_None;
};

#endif

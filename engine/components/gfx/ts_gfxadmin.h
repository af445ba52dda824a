#ifndef TS_GFXADMIN_H_INCLUDED
#define TS_GFXADMIN_H_INCLUDED

// eCGfxAdmin: the render device's engine component, through which the rest of
// the engine reaches graphics; and the two of its sub-admins the module
// registry asks while it resets and restores device resources.
//
// For now only the part the module registry relies on exists, and the
// render contexts' class-wide device that graphics objects take when they are
// created: nothing makes an interface instance or a device yet, so no reset
// is ever needed and no graphics memory item is listed. No instance is made
// at start-up; the engine runs without a graphics module until the render
// device is built.

#include "engine/admin/ts_enginecomponentbase.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/gfx/ts_gfxshared.h"

class eCAPIDevice;

class ENGINE_EXPORT eCGfxContextAdmin
{
public:
    // The one interface device of the process, which every graphics admin
    // and object takes when it is created (null while none exists).
    static eCAPIDevice * sGetAPIDevice() { return ms_pAPIDevice; }

    // Whether the device was lost and needs a reset: 0, and the answer left
    // alone, without a device.
    bEResult IsResetNeeded(bool & a_bAnswer) const;

protected:
    // Owns one reference of the device.
    static eCAPIDevice * ms_pAPIDevice;
};

class ENGINE_EXPORT eCGfxAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCGfxAdmin, eCEngineComponentBase)

public:
    // The registered graphics module; null while the application is not
    // initialised or when there is none.
    static eCGfxAdmin * GetInstance();

    // Registers with the module registry (level 20).
    eCGfxAdmin();
    ~eCGfxAdmin() override;

    eCGfxContextAdmin & GetAccessToContext() { return m_ContextAdmin; }
    eCGfxGaugeAdmin &   GetAccessToGauge() { return m_GaugeAdmin; }

private:
    eCGfxContextAdmin m_ContextAdmin;
    eCGfxGaugeAdmin   m_GaugeAdmin;
};

#endif

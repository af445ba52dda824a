#ifndef TS_GFXCONTEXT_H_INCLUDED
#define TS_GFXCONTEXT_H_INCLUDED

// eCGfxContextAdmin: owns the one render device of the process. It creates
// the device from a render context (one adapter in one display mode) and
// the application's window, hands it to every graphics object through a
// class-wide pointer, switches screen modes, resets a lost device, answers
// the frame loop's device-lost questions and keeps a copy of the context in
// force.
//
// Around every device creation, reset and mode switch the cached states of
// all graphics object classes are invalidated, so that the next frame sends
// every state in full; after a successful reset or switch the user's
// texture filter is sent again. A failing reset or switch leaves the
// recorded context and the filter as they were, and the classes' caches
// invalidated, so that a later successful reset applies everything.
//
// Main thread only.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

class eCAPIDevice;
class eCAPIInstance;
typedef struct HWND__ * HWND;

class ENGINE_EXPORT eCGfxContextAdmin : public bCObjectRefBase
{
public:
    typedef eCGfxShared G;

    // No instance, no device, optimisation mode 0.
    eCGfxContextAdmin();
    // Copies the instance pointer, the mode and the context (the device is
    // class-wide anyway).
    eCGfxContextAdmin(eCGfxContextAdmin const & a_Source);
    eCGfxContextAdmin & operator=(eCGfxContextAdmin const & a_Source);
    // Releases the device as Destroy does.
    ~eCGfxContextAdmin() override;

    // The one interface device, which every graphics admin and object takes
    // when it is created (null while none exists).
    static eCAPIDevice * sGetAPIDevice() { return ms_pAPIDevice; }

    // 1 at once when valid; otherwise takes the graphics admin's interface
    // instance and switches the object classes' redundant-state
    // elimination off.
    bEResult Create() override;
    // Creates the device for the context and the window. The outcome is
    // judged by the device alone: 1 and the context recorded when one
    // exists afterwards; 0 with no instance, when the instance made none,
    // or when a device exists already (it is kept: graphics objects hold
    // it).
    bEResult Create(G::eSGfxContextDesc const & a_Context, HWND a_hWindow, G::eEContextCreate a_enuBehaviour,
                    bool a_bWindowed, G::eEMultiSample a_enuMultiSample, G::eEDepthFormat a_enuDepthFormat);
    // Releases the device, then clears the admin.
    void Destroy() override;
    // Device pointer null (not released), instance null, mode 0.
    void Invalidate();

    // Switches the device into the context's mode; on success records the
    // context. The device's result; 0 without a device.
    bEResult ToggleNewMode(bool a_bWindowed, G::eEMultiSample a_enuMultiSample, G::eEDepthFormat a_enuDepthFormat,
                           G::eSGfxContextDesc const & a_Context);
    // Resets the device in the mode in force, between the module
    // registry's resource reset and, once the device is back, its restore
    // (a mode switch leaves both to its caller, the application). The
    // device's result; 0 without a device.
    bEResult Reset();

    // The device's answers; 0 (answer untouched) without a device.
    bEResult IsResetNecessary(bool & a_bAnswer);
    bEResult IsResetNeeded(bool & a_bAnswer);
    bEResult IsDeviceNotReset(bool & a_bAnswer);
    // Whether the described resource can be made in the current display
    // mode (with post-pixel-shader blending when asked); 0 without a device.
    bEResult CheckDeviceFormat(G::eSGfxLayersDesc const & a_Layers, bool a_bBlending);

    // The context recorded at the last successful creation or switch; 1.
    bEResult GetContextDescription(G::eSGfxContextDesc & a_Context) const;

    // Bit 0 of the mode switches the object classes' redundant-state
    // elimination on (off when clear); bit 1 the device's own optimisation,
    // which is only touched while a device exists. 1.
    bEResult SetInternalOptimization(G::eEITLOptimization a_enuMode);
    bEResult GetInternalOptimization(G::eEITLOptimization & a_enuMode) const;

protected:
    // Owns one reference of the device.
    static eCAPIDevice * ms_pAPIDevice;

private:
    // Sends the mixer's user texture filter again (after a reset).
    static void ReapplyUserTextureFilter();

    eCAPIInstance *      m_pAPIInstance;
    G::eEITLOptimization m_enuOptimization;
    G::eSGfxContextDesc  m_Context;
};

#endif

#ifndef TS_GFXADMIN_H_INCLUDED
#define TS_GFXADMIN_H_INCLUDED

// eCGfxAdmin: the render device's engine component, the one module through
// which the rest of the engine reaches graphics (level 20). It selects the
// rendering interface (Direct3D 9 is the only one), makes the interface
// instance, lists every display mode of every adapter as a render context
// for the application to pick from, owns the render-context, assistant,
// gauge and mixer admins, applies the graphics settings of the configuration to the
// mixer and makes the "Gfx" statistics pages.
//
// Two static queries answer adapter questions before the engine exists,
// for the application's hardware check. Main thread only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/core/ts_enginecomponentbase.h"

class eCAPIInstance;

class ENGINE_EXPORT eCGfxAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCGfxAdmin, eCEngineComponentBase)

public:
    // The component's own creation stays callable beside the one for an
    // interface type below.
    using eCEngineComponentBase::Create;

    typedef eCGfxShared G;

    // The registered graphics module; null while the application is not
    // initialised or when there is none.
    static eCGfxAdmin * GetInstance();
    // While set, every draw binds its state and counts for the gauges but
    // is not issued to the device (a debugging option of the frame).
    static void SetIgnoreDrawCalls(bool a_bIgnore);

    // The number of adapters: the instance's answer when one exists,
    // otherwise that of a temporary Direct3D object. 1 in every case; the
    // count is left untouched when Direct3D cannot be made (the caller's
    // pixel-shader check then refuses the system).
    static bEResult sGetAdapterCount(TSU32 & a_u32Count);
    // The adapter's description: the instance's when one exists, otherwise
    // read through a temporary Direct3D object. 1 in every case; the record
    // stays zeroed when Direct3D cannot be made or the adapter is unknown.
    static bEResult sEnumAdapterDesc(TSU32 a_u32Adapter, G::eSGfxAdapterDesc & a_Desc);

    // Registers with the module registry (level 20); no interface yet.
    eCGfxAdmin();
    ~eCGfxAdmin() override;

    // Makes the interface instance of the type and lists the contexts. 1
    // whether or not an instance came into being (the context list is then
    // empty); 0 only when the object itself cannot be created.
    bEResult     Create(G::eEAPIType a_enuType);
    G::eEAPIType GetAPIType() const { return m_enuAPIType; }

    bEResult GetContextCount(TSU32 & a_u32Count) const;
    // Copies context `a_u32Index`; 0, and the record left alone, for an
    // index at or beyond the count.
    bEResult EnumContext(TSU32 a_u32Index, G::eSGfxContextDesc & a_Desc) const;

    eCGfxContextAdmin &   GetAccessToContext() { return m_ContextAdmin; }
    eCGfxAssistantAdmin & GetAccessToAssistant() { return m_Assistant; }
    eCGfxGaugeAdmin &     GetAccessToGauge() { return m_GaugeAdmin; }
    eCGfxMixerAdmin &     GetAccessToMixer() { return m_Mixer; }

    // Created and an interface type chosen.
    TSBool IsValid() const override;
    // API type 0 and the instance pointer null (the instance is not
    // released).
    void Invalidate();

    // 5 before a successful Create(type); otherwise applies the
    // configuration and returns 1.
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    // The mixer's brightness, contrast and gammas from
    // "/Engine/Graphics/Mixer/...", and the user texture filter from
    // "/Engine/Graphics/TextureFilterMode" (modes 1 to 4 anisotropic,
    // others linear; the mode is passed on as the level).
    void     ApplyConfiguration() override;
    bEResult Shutdown() override;
    // Frees the contexts, destroys the sub-admins (mixer, gauges, contexts),
    // finalises and releases the instance.
    void Destroy() override;
    // "Gfx" (drawing) with the children "Locks", "Switches" and
    // "Executes"; the caller owns it.
    eCStatistic * CreateStatistics() override;

protected:
    friend class eCGfxContextAdmin;

    static eCAPIInstance * sGetAPIInstance() { return ms_pAPIInstance; }

    // Builds the interface instance and the context list.
    void InitializeAdmin(G::eEAPIType a_enuType);

private:
    void FreeContexts();

    eCGfxContextAdmin                 m_ContextAdmin;
    eCGfxAssistantAdmin               m_Assistant;
    eCGfxGaugeAdmin                   m_GaugeAdmin;
    eCGfxMixerAdmin                   m_Mixer;
    G::eEAPIType                      m_enuAPIType = G::eEAPIType_None;
    bTPtrArray<G::eSGfxContextDesc *> m_arrContexts;

    static eCAPIInstance * ms_pAPIInstance;
};

#endif

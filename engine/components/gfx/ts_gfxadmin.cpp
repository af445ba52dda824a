/*
 * Turns the adapters and display modes that the rendering interface reports into a flat list of
 * context records, and ties the life of the graphics sub-admins to the module's own. Create(type)
 * fills the list through InitializeAdmin, Initialize then passes the configuration to the mixer,
 * and Shutdown ends in Destroy, which takes everything down again. The interface instance sits in
 * one static pointer, so the static adapter queries can use it without an admin object and fall
 * back to a short-lived Direct3D object while it is null.
 */
#include "engine/components/gfx/ts_gfxadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/dx9/ts_dx9instance.h"
#include "engine/components/gfx/dx9/ts_dx9primitive.h"
#include "engine/components/gfx/ts_gfxstatistic.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_moduleadmin.h"

#include <cstring>

TS_IMPLEMENT_PROPERTYOBJECT(eCGfxAdmin, eCEngineComponentBase)

eCAPIInstance * eCGfxAdmin::ms_pAPIInstance = nullptr;

// The accessor is built on the first call and kept for later ones; its name is the string the
// constructor registers under, so the two have to change together.
eCGfxAdmin * eCGfxAdmin::GetInstance()
{
    static eTModuleAccessor<eCGfxAdmin> s_Accessor("eCGfxAdmin");
    return s_Accessor.Get();
}

namespace
{
    // The module registry asks before it restores the components' resources.
    TSBool IsDeviceResetPending()
    {
        eCGfxAdmin * pGfx         = eCGfxAdmin::GetInstance();
        // Stays false when there is no graphics module, so the registry is then told that no reset
        // is pending.
        bool         bResetNeeded = false;
        if (pGfx)
            pGfx->GetAccessToContext().IsResetNeeded(bResetNeeded);
        return bResetNeeded ? TSTrue : TSFalse;
    }

    // Exists for its initialiser alone: the comma expression installs the query during static
    // initialisation and yields true.
    [[maybe_unused]] bool const g_bResetQueryInstalled =
        (eCModuleAdmin::SetDeviceResetQuery(&IsDeviceResetPending), true);
} // namespace

void eCGfxAdmin::SetIgnoreDrawCalls(bool a_bIgnore)
{
    eCDX9Primitive::SetIgnoreDrawCalls(a_bIgnore);
}

eCGfxAdmin::eCGfxAdmin()
{
    ms_pAPIInstance = nullptr;
    g_RegisterEngineComponent(*this, "eCGfxAdmin");
}

eCGfxAdmin::~eCGfxAdmin()
{
    FreeContexts();
    // The members are destroyed after this body, in reverse order: mixer,
    // gauges, contexts.
}

// --- the static adapter queries ---------------------------------------------------------

bEResult eCGfxAdmin::sGetAdapterCount(TSU32 & a_u32Count)
{
    if (ms_pAPIInstance)
    {
        ms_pAPIInstance->GetAdapterCount(&a_u32Count);
        return bEResult_Ok;
    }
    IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!pDirect3D)
        return bEResult_Ok;
    a_u32Count = pDirect3D->GetAdapterCount();
    pDirect3D->Release();
    return bEResult_Ok;
}

bEResult eCGfxAdmin::sEnumAdapterDesc(TSU32 a_u32Adapter, G::eSGfxAdapterDesc & a_Desc)
{
    // Every path returns bEResult_Ok, so a record still zeroed is the caller's only sign that
    // nothing was read.
    std::memset(&a_Desc, 0, sizeof(a_Desc));
    if (ms_pAPIInstance)
    {
        ms_pAPIInstance->GetAdapterDesc(a_u32Adapter, &a_Desc);
        return bEResult_Ok;
    }
    IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!pDirect3D)
        return bEResult_Ok;
    D3DADAPTER_IDENTIFIER9 Identifier;
    D3DCAPS9               Caps;
    // Both queries must succeed; when the identifier fails, && skips the caps query and Caps stays
    // uninitialised.
    bool const             bRead = SUCCEEDED(pDirect3D->GetAdapterIdentifier(a_u32Adapter, 0, &Identifier)) &&
                       SUCCEEDED(pDirect3D->GetDeviceCaps(a_u32Adapter, D3DDEVTYPE_HAL, &Caps));
    // Released ahead of the check so that both outcomes give the object back; Identifier and Caps
    // are local copies and outlive it.
    pDirect3D->Release();
    // An adapter Direct3D does not know keeps the zeroed record rather than
    // whatever the unanswered queries left in their records.
    if (!bRead)
        return bEResult_Ok;
    eCDX9Device::sFillAdapterDesc(Identifier, Caps, a_Desc);
    a_Desc.m_u32VideoMemory = eCDX9Device::sReadVideoMemory(a_u32Adapter);
    return bEResult_Ok;
}

// --- creation and the contexts ----------------------------------------------------------

bEResult eCGfxAdmin::Create(G::eEAPIType a_enuType)
{
    if (bCObjectRefBase::Create() != bEResult_Ok)
        return bEResult_False;
    m_enuAPIType = a_enuType;
    InitializeAdmin(a_enuType);
    return bEResult_Ok;
}

// The array holds plain pointers to records allocated in InitializeAdmin, so each is deleted
// before the array is emptied. On an empty list this does nothing, which lets Destroy and the
// destructor both call it.
void eCGfxAdmin::FreeContexts()
{
    for (TSI32 i = 0; i < m_arrContexts.GetCount(); ++i)
        delete m_arrContexts[i];
    m_arrContexts.RemoveAll();
}

void eCGfxAdmin::InitializeAdmin(G::eEAPIType a_enuType)
{
    // A repeated creation starts from an empty list; otherwise the records of the earlier one
    // would appear twice.
    FreeContexts();
    m_enuAPIType = a_enuType;
    // An instance from an earlier creation is used again: a new one would
    // overwrite the pointer, and the render contexts may hold the old one.
    if (a_enuType == G::eEAPIType_DX9 && !ms_pAPIInstance)
        new eCDX9Instance(&ms_pAPIInstance);
    // The constructor above was given the pointer's address, and this test reads what is stored
    // there. Init also runs on a reused instance. On failure the list stays empty while
    // m_enuAPIType keeps the chosen type.
    if (!ms_pAPIInstance || ms_pAPIInstance->Init(a_enuType) != bEResult_Ok)
        return;
    // One record per adapter and X8R8G8B8 mode, adapter by adapter in the
    // interface's own mode order. Failed queries leave zeroed descriptions.
    TSU32 u32Adapters = 0;
    ms_pAPIInstance->GetAdapterCount(&u32Adapters);
    // With two adapters of 3 and 2 modes the list gets 5 records: indices 0 to 2 belong to adapter
    // 0, and index 3 is adapter 1 with mode 0.
    for (TSU32 u32Adapter = 0; u32Adapter < u32Adapters; ++u32Adapter)
    {
        G::eSGfxAdapterDesc Adapter;
        std::memset(&Adapter, 0, sizeof(Adapter));
        ms_pAPIInstance->GetAdapterDesc(u32Adapter, &Adapter);
        TSU32 u32Modes = 0;
        ms_pAPIInstance->GetModeCount(u32Adapter, &u32Modes);
        for (TSU32 u32Mode = 0; u32Mode < u32Modes; ++u32Mode)
        {
            G::eSGfxModeDesc Mode;
            std::memset(&Mode, 0, sizeof(Mode));
            ms_pAPIInstance->GetModeDesc(u32Adapter, u32Mode, &Mode);
            G::eSGfxContextDesc * pContext = new G::eSGfxContextDesc;
            std::memset(pContext, 0, sizeof(*pContext));
            pContext->m_u32Adapter = u32Adapter;
            std::memcpy(&pContext->m_AdapterDesc, &Adapter, sizeof(Adapter));
            pContext->m_u32Mode = u32Mode;
            std::memcpy(&pContext->m_ModeDesc, &Mode, sizeof(Mode));
            m_arrContexts.Add(pContext);
        }
    }
}

bEResult eCGfxAdmin::GetContextCount(TSU32 & a_u32Count) const
{
    a_u32Count = static_cast<TSU32>(m_arrContexts.GetCount());
    return bEResult_Ok;
}

bEResult eCGfxAdmin::EnumContext(TSU32 a_u32Index, G::eSGfxContextDesc & a_Desc) const
{
    // Compared unsigned, so with 5 contexts index 5 is refused, and so is a -1 converted to
    // 4294967295; the signed cast below sees only indices within the list.
    if (a_u32Index >= static_cast<TSU32>(m_arrContexts.GetCount()))
        return bEResult_False;
    G::eSGfxContextDesc const * pContext = m_arrContexts[static_cast<TSI32>(a_u32Index)];
    if (!pContext)
        return bEResult_False;
    std::memcpy(&a_Desc, pContext, sizeof(a_Desc));
    return bEResult_Ok;
}

TSBool eCGfxAdmin::IsValid() const
{
    return bCObjectRefBase::IsValid() && m_enuAPIType != G::eEAPIType_None;
}

void eCGfxAdmin::Invalidate()
{
    m_enuAPIType    = G::eEAPIType_None;
    ms_pAPIInstance = nullptr;
}

// --- the module's life ------------------------------------------------------------------

bEResult eCGfxAdmin::Initialize()
{
    if (!IsValid())
        return eEResult_Failed;
    ApplyConfiguration();
    return bEResult_Ok;
}

bEResult eCGfxAdmin::PostInitialize()
{
    m_Mixer.PostInitialize();
    return bEResult_Ok;
}

void eCGfxAdmin::ApplyConfiguration()
{
    eSGraphicsOptions & Options = eSGraphicsOptions::GetInstance();
    m_Mixer.SetMasterBrightness(Options.m_Mixer.m_Brightness.Get());
    m_Mixer.SetMasterContrast(Options.m_Mixer.m_Contrast.Get());
    m_Mixer.SetMasterRedGamma(Options.m_Mixer.m_GammaRed.Get());
    m_Mixer.SetMasterGreenGamma(Options.m_Mixer.m_GammaGreen.Get());
    m_Mixer.SetMasterBlueGamma(Options.m_Mixer.m_GammaBlue.Get());
    TSI32 const iMode = Options.m_TextureFilterMode.Get();
    // Mode 3 gives anisotropic with level 3; mode 7 gives linear, yet 7 is still passed on
    // unclamped.
    m_Mixer.SetUserTextureFilter(iMode >= 1 && iMode <= 4 ? G::eETexFilter_Anisotropic : G::eETexFilter_Linear, iMode);
}

// Destroy repeats the four sub-admin calls made here, so each sub-admin's Destroy has to tolerate
// being called twice in a row.
bEResult eCGfxAdmin::Shutdown()
{
    m_Mixer.Destroy();
    m_GaugeAdmin.Destroy();
    m_Assistant.Destroy();
    m_ContextAdmin.Destroy();
    Destroy();
    return bEResult_Ok;
}

void eCGfxAdmin::Destroy()
{
    FreeContexts();
    m_Mixer.Destroy();
    m_GaugeAdmin.Destroy();
    m_Assistant.Destroy();
    m_ContextAdmin.Destroy();
    // The instance goes after the sub-admins, since render contexts may still hold it until then.
    // The null test covers a failed creation and a second Destroy.
    if (ms_pAPIInstance)
    {
        ms_pAPIInstance->Finit();
        ms_pAPIInstance->Release();
    }
    m_enuAPIType    = G::eEAPIType_None;
    // Cleared so that a later InitializeAdmin makes a new instance instead of reusing the released
    // one, and the static queries return to their temporary object.
    ms_pAPIInstance = nullptr;
    eCEngineComponentBase::Destroy();
}

eCStatistic * eCGfxAdmin::CreateStatistics()
{
    return new eCStatisticGfxAdmin("Gfx", eCStatisticGfxAdmin::eEKind_Drawing, m_GaugeAdmin);
}

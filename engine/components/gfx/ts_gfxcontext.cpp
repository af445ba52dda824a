/*
 * Creates, switches, resets and releases the single graphics device. The device pointer is static
 * and so common to all context admins, while the API instance, the context description and the
 * optimisation mode belong to each object. The Create that takes a window has to succeed first:
 * without a device, mode switch, reset and the device queries give bEResult_False. The mixer's
 * cached states are dropped before a device is created, switched or reset, and after a successful
 * switch or reset the user's texture filter is applied again.
 */
#include "engine/components/gfx/ts_gfxcontext.h"

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/core/ts_moduleadmin.h"

#include <cstring>

eCAPIDevice * eCGfxContextAdmin::ms_pAPIDevice = nullptr;

namespace
{
    // The mode part of the start and the mode-switch parameters: windowed,
    // multisample, the context's display mode and the depth format.
    template <typename T>
    void FillMode(T & a_Parameters, bool a_bWindowed, eCGfxShared::eEMultiSample a_enuMultiSample,
                  eCGfxShared::eSGfxContextDesc const & a_Context, eCGfxShared::eEDepthFormat a_enuDepthFormat)
    {
        // A template because the start and mode parameters are different types with these members
        // in common. The adapter is not among them; Create passes it to the instance separately.
        a_Parameters.m_bWindowed             = a_bWindowed;
        a_Parameters.m_u32MultiSample        = static_cast<TSU32>(a_enuMultiSample);
        a_Parameters.m_u32Width              = a_Context.m_ModeDesc.m_u32Width;
        a_Parameters.m_u32Height             = a_Context.m_ModeDesc.m_u32Height;
        a_Parameters.m_u32RefreshRate        = a_Context.m_ModeDesc.m_u32RefreshRate;
        a_Parameters.m_u32BackBufferFormat   = a_Context.m_ModeDesc.m_u32Format;
        a_Parameters.m_u32DepthStencilFormat = static_cast<TSU32>(a_enuDepthFormat);
    }
} // namespace

eCGfxContextAdmin::eCGfxContextAdmin() : m_pAPIInstance(nullptr), m_enuOptimization(G::eEITLOptimization_None)
{
    // Until a device has been created, GetContextDescription therefore gives all zeros.
    std::memset(&m_Context, 0, sizeof(m_Context));
}

eCGfxContextAdmin::eCGfxContextAdmin(eCGfxContextAdmin const & a_Source)
    : bCObjectRefBase(a_Source), m_pAPIInstance(a_Source.m_pAPIInstance), m_enuOptimization(a_Source.m_enuOptimization)
{
    std::memcpy(&m_Context, &a_Source.m_Context, sizeof(m_Context));
}

eCGfxContextAdmin & eCGfxContextAdmin::operator=(eCGfxContextAdmin const & a_Source)
{
    // Besides saving work, this keeps memcpy from getting the same memory as source and target,
    // which it does not allow.
    if (this == &a_Source)
        return *this;
    bCObjectRefBase::operator=(a_Source);
    m_pAPIInstance    = a_Source.m_pAPIInstance;
    m_enuOptimization = a_Source.m_enuOptimization;
    std::memcpy(&m_Context, &a_Source.m_Context, sizeof(m_Context));
    return *this;
}

eCGfxContextAdmin::~eCGfxContextAdmin()
{
    if (ms_pAPIDevice)
        ms_pAPIDevice->Release();
    Invalidate();
}

bEResult eCGfxContextAdmin::Create()
{
    // An admin that is already valid keeps its instance and its optimisation setting.
    if (IsValid())
        return bEResult_Ok;
    m_pAPIInstance = eCGfxAdmin::sGetAPIInstance();
    // Matches m_enuOptimization, which the constructor and Invalidate set to none.
    eCGfxMixerAdmin::sDisableOptimization();
    return bCObjectRefBase::Create();
}

bEResult eCGfxContextAdmin::Create(G::eSGfxContextDesc const & a_Context, HWND a_hWindow,
                                   G::eEContextCreate a_enuBehaviour, bool a_bWindowed,
                                   G::eEMultiSample a_enuMultiSample, G::eEDepthFormat a_enuDepthFormat)
{
    // Makes the admin valid and fetches the instance. If a later step fails the admin stays valid,
    // so another attempt passes straight through here.
    if (Create() != bEResult_Ok)
        return bEResult_False;
    // Zeroed first, so that a member not filled below has a defined value.
    eCAPIDevice::eSAPIStartParameters Parameters = {};
    Parameters.m_hWindow                         = a_hWindow;
    Parameters.m_u32BehaviourFlags               = static_cast<TSU32>(a_enuBehaviour);
    FillMode(Parameters, a_bWindowed, a_enuMultiSample, a_Context, a_enuDepthFormat);
    if (!m_pAPIInstance)
        return bEResult_False;
    // A second device would replace the one every graphics object holds,
    // and the first would never be released.
    if (ms_pAPIDevice)
        return bEResult_False;
    // States remembered as sent went to an earlier device, if to any; a new one has received none
    // of them.
    eCGfxMixerAdmin::sResetCachedStates();
    // The instance's answer is not used: a device exists or it does not.
    m_pAPIInstance->CreateDevice(a_Context.m_u32Adapter, Parameters, &ms_pAPIDevice);
    if (!ms_pAPIDevice)
        return bEResult_False;
    // Stored only once the device exists, so a failed attempt leaves the earlier description.
    std::memcpy(&m_Context, &a_Context, sizeof(m_Context));
    return bEResult_Ok;
}

void eCGfxContextAdmin::Destroy()
{
    // Release has to come before Invalidate, which only clears the pointer. The cleared pointer
    // also keeps the destructor from releasing a second time and lets Create make a new device.
    if (ms_pAPIDevice)
        ms_pAPIDevice->Release();
    Invalidate();
    bCObjectRefBase::Destroy();
}

void eCGfxContextAdmin::Invalidate()
{
    // Releases nothing itself; both callers do that first. The context description is not touched.
    ms_pAPIDevice     = nullptr;
    m_pAPIInstance    = nullptr;
    m_enuOptimization = G::eEITLOptimization_None;
}

void eCGfxContextAdmin::ReapplyUserTextureFilter()
{
    eCGfxMixerAdmin * pMixer = eCGfxMixerAdmin::GetInstance();
    // Without a mixer there is no filter to restore, and the switch or reset still counts as
    // successful.
    if (!pMixer)
        return;
    G::eETexFilter enuFilter = G::eETexFilter_Linear;
    TSI32          iLevel    = 0;
    pMixer->GetUserTextureFilter(enuFilter, iLevel);
    // The setting does not change: writing back the values just read is what makes the mixer apply
    // them again.
    pMixer->SetUserTextureFilter(enuFilter, iLevel);
}

bEResult eCGfxContextAdmin::ToggleNewMode(bool a_bWindowed, G::eEMultiSample a_enuMultiSample,
                                          G::eEDepthFormat a_enuDepthFormat, G::eSGfxContextDesc const & a_Context)
{
    if (!ms_pAPIDevice)
        return bEResult_False;
    eCAPIDevice::eSAPIModeParameters Mode = {};
    FillMode(Mode, a_bWindowed, a_enuMultiSample, a_Context, a_enuDepthFormat);
    // Done before the outcome is known. If the switch fails, the only cost is that states are sent
    // once more.
    eCGfxMixerAdmin::sResetCachedStates();
    bEResult const enuResult = ms_pAPIDevice->ToggleNewMode(Mode);
    if (enuResult == bEResult_Ok)
    {
        // Only an accepted mode is recorded; after a refusal GetContextDescription still reports
        // the previous one.
        std::memcpy(&m_Context, &a_Context, sizeof(m_Context));
        ReapplyUserTextureFilter();
    }
    return enuResult;
}

bEResult eCGfxContextAdmin::Reset()
{
    if (!ms_pAPIDevice)
        return bEResult_False;
    // The device refuses a reset while anything still holds an object in
    // its own memory, and the started engine always does (the image
    // resource's place-holders): the modules give theirs back first and
    // make them again once the device is back. A reset that fails leaves
    // them given back; the next one that succeeds makes them.
    eCModuleAdmin & Modules = eCModuleAdmin::GetInstance();
    Modules.ResetResources(TSTrue);
    // A reset puts the device's states back to their defaults, so remembered ones would wrongly be
    // skipped as already sent.
    eCGfxMixerAdmin::sResetCachedStates();
    bEResult const enuResult = ms_pAPIDevice->Reset();
    if (enuResult == bEResult_Ok)
    {
        // Resources can be made again only on a device that is back, hence only on success.
        Modules.RestoreResources(TSTrue);
        ReapplyUserTextureFilter();
    }
    return enuResult;
}

bEResult eCGfxContextAdmin::IsResetNecessary(bool & a_bAnswer)
{
    // Without a device the answer is not written: a bool that held true still does. Callers must
    // look at the result before the answer; the next two queries work the same way.
    return ms_pAPIDevice ? ms_pAPIDevice->IsResetNecessary(&a_bAnswer) : bEResult_False;
}

bEResult eCGfxContextAdmin::IsResetNeeded(bool & a_bAnswer)
{
    return ms_pAPIDevice ? ms_pAPIDevice->IsResetNeeded(&a_bAnswer) : bEResult_False;
}

bEResult eCGfxContextAdmin::IsDeviceNotReset(bool & a_bAnswer)
{
    return ms_pAPIDevice ? ms_pAPIDevice->IsDeviceNotReset(&a_bAnswer) : bEResult_False;
}

bEResult eCGfxContextAdmin::CheckDeviceFormat(G::eSGfxLayersDesc const & a_Layers, bool a_bBlending)
{
    // bEResult_False can thus also mean that there is no device, not just that the format is
    // unsupported.
    return ms_pAPIDevice ? ms_pAPIDevice->CheckDeviceFormat(a_Layers, a_bBlending) : bEResult_False;
}

bEResult eCGfxContextAdmin::GetContextDescription(G::eSGfxContextDesc & a_Context) const
{
    std::memcpy(&a_Context, &m_Context, sizeof(m_Context));
    return bEResult_Ok;
}

bEResult eCGfxContextAdmin::SetInternalOptimization(G::eEITLOptimization a_enuMode)
{
    m_enuOptimization   = a_enuMode;
    // The mode is a set of bits, each tested on its own: with only the objects bit set, the
    // mixer's optimisation goes on and the device's goes off.
    TSU32 const u32Bits = static_cast<TSU32>(a_enuMode);
    if (u32Bits & G::eEITLOptimization_Objects)
        eCGfxMixerAdmin::sEnableOptimization();
    else
        eCGfxMixerAdmin::sDisableOptimization();
    // Without a device the mode is still stored, the mixer still switched and the call still
    // succeeds.
    if (ms_pAPIDevice)
    {
        if (u32Bits & G::eEITLOptimization_Device)
            ms_pAPIDevice->EnableOptimization();
        else
            ms_pAPIDevice->DisableOptimization();
    }
    return bEResult_Ok;
}

bEResult eCGfxContextAdmin::GetInternalOptimization(G::eEITLOptimization & a_enuMode) const
{
    // The mode last set here; neither mixer nor device is asked.
    a_enuMode = m_enuOptimization;
    return bEResult_Ok;
}

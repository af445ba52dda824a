// The Direct3D 9 device: the process's Direct3D object and adapter queries,
// creation and destruction, loss, reset and mode switches, scenes and
// presentation, viewport, scissor and clearing, render targets, auxiliary
// buffers and the statistics hooks.

#include "engine/components/gfx/dx9/ts_dx9device.h"

#include "bedrock/kernel/ts_string.h"
#include "platform/d3d9/ts_dxdiag.h"

#include <chrono>
#include <cstring>
#include <thread>

// Owns the Direct3D device through its whole life: adapter queries and creation, scenes and
// presentation, targets and clearing, loss, reset and destruction. sInit must come first, since
// the static queries and sCreateDevice need the process-wide Direct3D object. A reset or mode
// switch releases or notifies what cannot survive, unbinds what is cached, resets with the shared
// presentation record and then restores. SwapScreen marks a presented frame and the next
// BeginScene waits for it. Surfaces from the getters are borrowed, whereas depth and auxiliary
// buffers belong to the caller until destroyed.
IDirect3D9 *          eCDX9Device::ms_p3DBase                = nullptr;
// Kept after creation because each later reset passes this same record again. It is shared by all
// devices of the process.
D3DPRESENT_PARAMETERS eCDX9Device::ms_PresentationParameters = {};
// Marks an occlusion query slot whose query was released at a loss. It differs from null, so the
// restore knows that the slot wants a new query, and it must never be dereferenced; the release
// loops ask IsLiveQuery first.
void * const          eCDX9Device::ms_pLostQuery = reinterpret_cast<void *>(~static_cast<std::uintptr_t>(0));

// Static hooks: setting one through any device changes it for all of them, and null means that
// nobody is told.
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegEffectCreate            = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegTextureCreate           = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegCubemapCreate           = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegVolumeCreate            = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegFontCreate              = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegSpriteCreate            = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegVertexBufferCreate      = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegIndexBufferCreate       = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegVertexShaderCreate      = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegPixelShaderCreate       = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegRenderStateSwitch       = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegTextureStageStateSwitch = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegSamplerStateSwitch      = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegVertexShaderSwitch      = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegPixelShaderSwitch       = nullptr;
eCAPIDevice::eFRegisterCall        eCDX9Device::ms_pRegRenderTargetSwitch      = nullptr;
eCAPIDevice::eFRegisterDrawCall    eCDX9Device::ms_pRegDrawCall                = nullptr;
eCAPIDevice::eFRegisterMemoryAlloc eCDX9Device::ms_pRegDxMemoryAlloc           = nullptr;
eCAPIDevice::eFRegisterMemoryFree  eCDX9Device::ms_pRegDxMemoryFree            = nullptr;

namespace
{
    // Longest time that sWaitForQuery polls one query.
    TSU32 s_u32QueryWaitMilliseconds = 2000;

    // A held object given back with exactly the references this device took.
    template <typename T> void ReleaseHeld(T *& a_pObject, TSU32 a_u32References)
    {
        // The caller's pointer is nulled before the first Release, so nothing can reach the object
        // through it while the references go. A null object makes the loop do nothing.
        T * pObject = a_pObject;
        a_pObject   = nullptr;
        for (TSU32 i = 0; pObject && i < a_u32References; ++i)
            pObject->Release();
    }

    tagRECT ToRect(bCRect const & a_Rect)
    {
        return tagRECT{a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    }
} // namespace

eCDX9DeviceResource::~eCDX9DeviceResource() = default;

// --- the process's Direct3D object -----------------------------------------------

void eCDX9Device::sInit()
{
    // Calls are not counted: a second sInit keeps the existing object, and a single sFinit
    // releases it.
    if (!ms_p3DBase)
        ms_p3DBase = Direct3DCreate9(D3D_SDK_VERSION);
}

void eCDX9Device::sFinit()
{
    if (ms_p3DBase)
    {
        ms_p3DBase->Release();
        ms_p3DBase = nullptr;
    }
}

bEResult eCDX9Device::sGetAdapterCount(TSU32 * a_pu32Count)
{
    if (!ms_p3DBase || !a_pu32Count)
        return bEResult_False;
    *a_pu32Count = ms_p3DBase->GetAdapterCount();
    return bEResult_Ok;
}

// The count holds for the format D3DFMT_X8R8G8B8 only. sGetModeDesc enumerates with the same
// format, so its mode index runs from 0 to this count less one; changing the format in one place
// breaks the other.
bEResult eCDX9Device::sGetModeCount(TSU32 a_u32Adapter, TSU32 * a_pu32Count)
{
    if (!ms_p3DBase || !a_pu32Count)
        return bEResult_False;
    *a_pu32Count = ms_p3DBase->GetAdapterModeCount(a_u32Adapter, D3DFMT_X8R8G8B8);
    return bEResult_Ok;
}

void eCDX9Device::sFillAdapterDesc(D3DADAPTER_IDENTIFIER9 const & a_Identifier, D3DCAPS9 const & a_Caps,
                                   G::eSGfxAdapterDesc & a_Desc)
{
    // D3DCAPS9 starts with the device type and the adapter ordinal, which are not kept. The rest
    // is copied as one block, so a size mismatch must stop the build instead of shifting fields.
    static_assert(sizeof(G::eSGfxDeviceCaps) == sizeof(D3DCAPS9) - offsetof(D3DCAPS9, Caps),
                  "the kept capabilities run from the flags to the end of the record");
    // The sizes are those of the destination arrays, so these must not be longer than the arrays
    // of the Direct3D identifier.
    std::memcpy(a_Desc.m_acDriver, a_Identifier.Driver, sizeof(a_Desc.m_acDriver));
    std::memcpy(a_Desc.m_acDescription, a_Identifier.Description, sizeof(a_Desc.m_acDescription));
    a_Desc.m_u32DriverVersionLow  = a_Identifier.DriverVersionLowPart;
    a_Desc.m_u32DriverVersionHigh = a_Identifier.DriverVersionHighPart;
    a_Desc.m_u32VendorID          = a_Identifier.VendorId;
    a_Desc.m_u32DeviceID          = a_Identifier.DeviceId;
    a_Desc.m_u32SubSysID          = a_Identifier.SubSysId;
    a_Desc.m_u32Revision          = a_Identifier.Revision;
    std::memcpy(&a_Desc.m_DeviceCaps, &a_Caps.Caps, sizeof(a_Desc.m_DeviceCaps));
    // Neither source record carries the memory size. The field is zeroed here and filled by
    // sGetAdapterDesc afterwards.
    a_Desc.m_u32VideoMemory = 0;
}

// Walks the DxDiag tree from the root to the display devices, looks for the child whose adapter
// number matches and reads the number from its memory text. Failures on the way end in 0, so 0
// means that the size is not known.
TSU32 eCDX9Device::sReadVideoMemory(TSU32 a_u32Adapter)
{
    CoInitialize(nullptr);
    IDxDiagProvider * pProvider = nullptr;
    if (CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                         reinterpret_cast<void **>(&pProvider)) != S_OK ||
        !pProvider)
        return 0;
    TSU32              u32Memory  = 0;
    IDxDiagContainer * pRoot      = nullptr;
    IDxDiagContainer * pDevices   = nullptr;
    // The structure begins with its own size, which DxDiag checks. The third field turns off the
    // driver signature checks, which are not needed for reading the memory size.
    DXDIAG_INIT_PARAMS Parameters = {sizeof(DXDIAG_INIT_PARAMS), DXDIAG_DX9_SDK_VERSION, 0, nullptr};
    // Each step needs the one before it. When the chain breaks, the containers not reached stay
    // null and the releases at the end skip them.
    if (pProvider->Initialize(&Parameters) == S_OK && pProvider->GetRootContainer(&pRoot) == S_OK && pRoot &&
        pRoot->GetChildContainer(u"DxDiag_DisplayDevices", &pDevices) == S_OK && pDevices)
    {
        TSU32 u32Count = 0;
        if (pDevices->GetNumberOfChildContainers(&u32Count) != S_OK)
            u32Count = 0;
        bool bFound = false;
        // The search ends only once a memory text was read; a matching child without such a text
        // does not stop it.
        for (TSU32 i = 0; i < u32Count && !bFound; ++i)
        {
            char16_t           acName[256];
            IDxDiagContainer * pChild = nullptr;
            if (pDevices->EnumChildContainerNames(i, acName, 256) != S_OK)
                continue;
            // Guarantees an end to the name, even one that filled the whole buffer.
            acName[255] = 0;
            if (pDevices->GetChildContainer(acName, &pChild) != S_OK || !pChild)
                continue;
            VARIANT Value;
            VariantInit(&Value);
            // The type tag is tested before the union is read, since a property of another type
            // would have its bytes misread as an adapter number.
            if (pChild->GetProp(u"iAdapter", &Value) == S_OK && Value.vt == VT_UI4 && Value.ulVal == a_u32Adapter)
            {
                // The variant is used again for the text, so its first content is cleared before
                // GetProp writes into it.
                VariantClear(&Value);
                if (pChild->GetProp(u"szDisplayMemoryLocalized", &Value) == S_OK && Value.vt == VT_BSTR &&
                    Value.bstrVal)
                {
                    // 8-bit text of at most 255 characters, then its leading
                    // integer.
                    char  acText[256];
                    TSU32 u32Length = 0;
                    // Keeps the low byte of each UTF-16 unit, which preserves digits. The limit of
                    // 255 leaves room for the closing zero, and a text such as 512 MB gives 512.
                    for (; u32Length < 255 && Value.bstrVal[u32Length]; ++u32Length)
                        acText[u32Length] = static_cast<char>(Value.bstrVal[u32Length] & 0xFF);
                    acText[u32Length]   = 0;
                    TSI32 const iMemory = bCString(acText).GetInteger(0, TSFalse);
                    // A negative number would become huge as an unsigned value, so anything not
                    // above 0 counts as unknown.
                    u32Memory           = iMemory > 0 ? static_cast<TSU32>(iMemory) : 0;
                    bFound              = true;
                }
            }
            // Reached on a match and on a mismatch. It frees the memory text if one was read, and
            // clearing an already empty variant does no harm.
            VariantClear(&Value);
            pChild->Release();
        }
    }
    if (pDevices)
        pDevices->Release();
    if (pRoot)
        pRoot->Release();
    pProvider->Release();
    return u32Memory;
}

bEResult eCDX9Device::sGetAdapterDesc(TSU32 a_u32Adapter, G::eSGfxAdapterDesc * a_pDesc)
{
    if (!ms_p3DBase || !a_pDesc)
        return bEResult_False;
    D3DADAPTER_IDENTIFIER9 Identifier;
    D3DCAPS9               Caps;
    // Both queries must succeed before the caller's description is touched.
    if (FAILED(ms_p3DBase->GetAdapterIdentifier(a_u32Adapter, 0, &Identifier)) ||
        FAILED(ms_p3DBase->GetDeviceCaps(a_u32Adapter, D3DDEVTYPE_HAL, &Caps)))
        return bEResult_False;
    sFillAdapterDesc(Identifier, Caps, *a_pDesc);
    // An unknown memory size leaves 0 in the field but does not fail the call.
    a_pDesc->m_u32VideoMemory = sReadVideoMemory(a_u32Adapter);
    return bEResult_Ok;
}

bEResult eCDX9Device::sGetModeDesc(TSU32 a_u32Adapter, TSU32 a_u32Mode, G::eSGfxModeDesc * a_pDesc)
{
    if (!ms_p3DBase || !a_pDesc)
        return bEResult_False;
    D3DDISPLAYMODE Mode;
    if (FAILED(ms_p3DBase->EnumAdapterModes(a_u32Adapter, D3DFMT_X8R8G8B8, a_u32Mode, &Mode)))
        return bEResult_False;
    a_pDesc->m_u32Width       = Mode.Width;
    a_pDesc->m_u32Height      = Mode.Height;
    a_pDesc->m_u32RefreshRate = Mode.RefreshRate;
    a_pDesc->m_u32Format      = Mode.Format;
    return bEResult_Ok;
}

// Fills the shared record for creation and for mode switches. It leaves hDeviceWindow alone, so a
// mode switch keeps the window that sCreateDevice stored.
void eCDX9Device::sFillPresentation(bool a_bWindowed, TSU32 a_u32MultiSample, TSU32 a_u32Width, TSU32 a_u32Height,
                                    TSU32 a_u32RefreshRate, TSU32 a_u32BackBufferFormat, TSU32 a_u32DepthFormat)
{
    D3DPRESENT_PARAMETERS & Parameters = ms_PresentationParameters;
    Parameters.BackBufferWidth         = a_u32Width;
    Parameters.BackBufferHeight        = a_u32Height;
    Parameters.BackBufferFormat        = static_cast<D3DFORMAT>(a_u32BackBufferFormat);
    Parameters.BackBufferCount         = 1;
    // Multisampling only full screen, with 2 to 16 samples; another count
    // keeps what the record holds.
    if (a_bWindowed || a_u32MultiSample == 0)
        Parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    else if (a_u32MultiSample >= 2 && a_u32MultiSample <= 16)
        Parameters.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(a_u32MultiSample);
    Parameters.MultiSampleQuality = 0;
    // Direct3D allows multisampling only with the discard effect. Full screen with 4 samples gives
    // D3DMULTISAMPLE_4_SAMPLES and discard, full screen with 0 gives flip, and a window gives copy
    // whatever the sample count.
    Parameters.SwapEffect =
        a_bWindowed ? D3DSWAPEFFECT_COPY : (a_u32MultiSample == 0 ? D3DSWAPEFFECT_FLIP : D3DSWAPEFFECT_DISCARD);
    Parameters.Windowed                   = a_bWindowed ? 1 : 0;
    // Direct3D creates the depth buffer together with the device and again at each reset;
    // FetchOwnSurfaces picks it up from there.
    Parameters.EnableAutoDepthStencil     = 1;
    Parameters.AutoDepthStencilFormat     = static_cast<D3DFORMAT>(a_u32DepthFormat);
    Parameters.Flags                      = 0;
    // Direct3D demands a refresh rate of 0 for a windowed device, so the requested rate counts
    // only in full screen.
    Parameters.FullScreen_RefreshRateInHz = a_bWindowed ? 0 : a_u32RefreshRate;
    // Present does not wait for the vertical retrace. Pacing comes from the event query in
    // BeginScene instead.
    Parameters.PresentationInterval       = D3DPRESENT_INTERVAL_IMMEDIATE;
}

bEResult eCDX9Device::sCreateDevice(TSU32 a_u32Adapter, eSAPIStartParameters const & a_Parameters,
                                    eCAPIDevice ** a_ppDevice)
{
    if (!ms_p3DBase || !a_ppDevice)
        return bEResult_False;
    sFillPresentation(a_Parameters.m_bWindowed, a_Parameters.m_u32MultiSample, a_Parameters.m_u32Width,
                      a_Parameters.m_u32Height, a_Parameters.m_u32RefreshRate, a_Parameters.m_u32BackBufferFormat,
                      a_Parameters.m_u32DepthStencilFormat);
    ms_PresentationParameters.hDeviceWindow = a_Parameters.m_hWindow;
    IDirect3DDevice9 * pDevice              = nullptr;
    if (FAILED(ms_p3DBase->CreateDevice(a_u32Adapter, D3DDEVTYPE_HAL, a_Parameters.m_hWindow,
                                        a_Parameters.m_u32BehaviourFlags, &ms_PresentationParameters, &pDevice)) ||
        !pDevice)
        return bEResult_False;
    // The new object takes over the single reference that CreateDevice returned, and its
    // destructor releases it.
    eCDX9Device * pObject = new eCDX9Device(pDevice);
    *a_ppDevice           = pObject;
    if (!pObject)
    {
        // Without the object nobody would release the Direct3D device, and
        // a null device is no success.
        pDevice->Release();
        return bEResult_False;
    }
    return bEResult_Ok;
}

// --- construction and destruction --------------------------------------------------

eCDX9Device::eCDX9Device(IDirect3DDevice9 * a_pDevice) : m_pDevice(a_pDevice), m_EffectStateManager(this)
{
    // The cached state is set to known values before the test for a null device, so an object
    // without a device holds no random pointers or states either.
    m_matView.SetIdentity();
    std::memset(m_arrRenderStates, 0, sizeof(m_arrRenderStates));
    std::memset(m_arrSavedRenderStates, 0, sizeof(m_arrSavedRenderStates));
    std::memset(m_arrRecordedStates, 0, sizeof(m_arrRecordedStates));
    std::memset(m_arrSamplerStates, 0, sizeof(m_arrSamplerStates));
    std::memset(m_arrStageStates, 0, sizeof(m_arrStageStates));
    std::memset(m_arrTextures, 0, sizeof(m_arrTextures));
    std::memset(m_arrStreamFrequencies, 0, sizeof(m_arrStreamFrequencies));
    std::memset(m_arrStreamBuffers, 0, sizeof(m_arrStreamBuffers));
    std::memset(m_arrStreamStrides, 0, sizeof(m_arrStreamStrides));
    std::memset(m_arrStreamOffsets, 0, sizeof(m_arrStreamOffsets));
    if (!m_pDevice)
        return;
    // A missing default object stays null and is skipped later.
    if (SUCCEEDED(D3DXCreateFontA(m_pDevice, 0, 0, 400, D3DX_DEFAULT, 0, 1, 0, 4, 0x30, nullptr, &m_pDefaultFont)) &&
        m_pDefaultFont)
        m_pDefaultFont->AddRef();
    else
        m_pDefaultFont = nullptr;
    // Creation plus AddRef makes two references, the number that the destructor passes to
    // ReleaseHeld. The same holds for the font and the effect pool.
    if (SUCCEEDED(D3DXCreateSprite(m_pDevice, &m_pDefaultSprite)) && m_pDefaultSprite)
        m_pDefaultSprite->AddRef();
    else
        m_pDefaultSprite = nullptr;
    if (SUCCEEDED(D3DXCreateEffectPool(&m_pEffectPool)) && m_pEffectPool)
        m_pEffectPool->AddRef();
    else
        m_pEffectPool = nullptr;
    GetCachedStates();
    // Cleared a second time, after GetCachedStates, so that the record starts empty whatever that
    // call left in it.
    std::memset(m_arrRecordedStates, 0, sizeof(m_arrRecordedStates));
    m_bRecordingStateBlock = false;
    FetchOwnSurfaces();
    // Without an event query the device still works; BeginScene then simply skips its wait for the
    // presented frame.
    if (FAILED(m_pDevice->CreateQuery(D3DQUERYTYPE_EVENT, &m_pEventQuery)))
        m_pEventQuery = nullptr;
    m_u32FramePresented = 0;
}

eCDX9Device::~eCDX9Device()
{
    // The device goes last, because the unbinding calls need it and the objects made from it
    // should be gone first.
    if (m_pDevice)
    {
        // Each default object is given back with exactly the two references
        // the device took: a holder elsewhere keeps its own.
        if (m_pDefaultFont)
            m_pDefaultFont->OnLostDevice();
        ReleaseHeld(m_pDefaultFont, 2);
        // Wrappers are told of the loss but not released, as the array only points to objects
        // owned elsewhere.
        for (TSI32 i = 0; i < m_arrFontWrappers.GetCount(); ++i)
            m_arrFontWrappers[i]->OnLostDevice();
        for (TSI32 i = 0; i < m_arrOcclusionQueries.GetCount(); ++i)
            if (IsLiveQuery(i))
            {
                m_arrOcclusionQueries[i]->Release();
                m_arrOcclusionQueries[i] = static_cast<IDirect3DQuery9 *>(ms_pLostQuery);
            }
        m_arrOcclusionQueries.RemoveAll();
        m_arrFreeOcclusionQueries.RemoveAll();
        if (m_pDefaultSprite)
            m_pDefaultSprite->OnLostDevice();
        ReleaseHeld(m_pDefaultSprite, 2);
        ReleaseHeld(m_pEffectPool, 2);
        // The event query is the device's too.
        ReleaseHeld(m_pEventQuery, 1);
        // The cached pointer is cleared only when the device accepted the unbinding, so cache and
        // device keep agreeing. The streams, shaders and textures below follow the same rule.
        if (m_pIndices && SUCCEEDED(m_pDevice->SetIndices(nullptr)))
            m_pIndices = nullptr;
        for (TSU32 i = 0; i < ms_u32Streams; ++i)
            if (m_arrStreamBuffers[i] && SUCCEEDED(m_pDevice->SetStreamSource(i, nullptr, 0, 0)))
                m_arrStreamBuffers[i] = nullptr;
        if (m_pVertexShader && SUCCEEDED(m_pDevice->SetVertexShader(nullptr)))
            m_pVertexShader = nullptr;
        if (m_pPixelShader && SUCCEEDED(m_pDevice->SetPixelShader(nullptr)))
            m_pPixelShader = nullptr;
        for (TSU32 i = 0; i < 8; ++i)
            if (m_arrTextures[i] && SUCCEEDED(m_pDevice->SetTexture(i, nullptr)))
                m_arrTextures[i] = nullptr;
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
}

// Both pointers are borrowed: the reference from each getter is returned at once. A held reference
// to the back buffer would make Direct3D refuse a later Reset. The price is that the pointers go
// stale at a reset and must be fetched again.
void eCDX9Device::FetchOwnSurfaces()
{
    m_pBackBuffer   = nullptr;
    m_pDepthStencil = nullptr;
    if (SUCCEEDED(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBackBuffer)) && m_pBackBuffer)
        m_pBackBuffer->Release();
    else
        m_pBackBuffer = nullptr;
    if (SUCCEEDED(m_pDevice->GetDepthStencilSurface(&m_pDepthStencil)) && m_pDepthStencil)
        m_pDepthStencil->Release();
    else
        m_pDepthStencil = nullptr;
}

// --- loss, reset and mode switches ------------------------------------------------

bEResult eCDX9Device::IsResetNecessary(bool * a_pbAnswer)
{
    if (!m_pDevice || !a_pbAnswer)
        return bEResult_False;
    // True when the device works or can be reset right now, false while it is still lost. For
    // D3DERR_DEVICELOST this method, IsResetNeeded and IsDeviceNotReset answer false, true, false;
    // for D3DERR_DEVICENOTRESET all three say true; for D3D_OK they say true, false, false.
    HRESULT const Result = m_pDevice->TestCooperativeLevel();
    *a_pbAnswer          = Result == D3D_OK || Result == D3DERR_DEVICENOTRESET;
    return bEResult_Ok;
}

bEResult eCDX9Device::IsResetNeeded(bool * a_pbAnswer)
{
    // A false return means that the question could not be asked, and the answer is then left
    // unwritten. The answer itself covers every state except a working device.
    if (!m_pDevice || !a_pbAnswer)
        return bEResult_False;
    *a_pbAnswer = m_pDevice->TestCooperativeLevel() != D3D_OK;
    return bEResult_Ok;
}

bEResult eCDX9Device::IsDeviceNotReset(bool * a_pbAnswer)
{
    if (!m_pDevice || !a_pbAnswer)
        return bEResult_False;
    *a_pbAnswer = m_pDevice->TestCooperativeLevel() == D3DERR_DEVICENOTRESET;
    return bEResult_Ok;
}

// Must run before the device is reset, since Direct3D refuses a reset while queries or resources
// in default memory remain. Fonts and sprites are only notified and release their own device
// memory, while queries cannot be restored and are released.
void eCDX9Device::LoseDeviceObjects(bool a_bFontsFirst)
{
    auto LoseFonts = [this]
    {
        if (m_pDefaultFont)
            m_pDefaultFont->OnLostDevice();
        for (TSI32 i = 0; i < m_arrFontWrappers.GetCount(); ++i)
            m_arrFontWrappers[i]->OnLostDevice();
    };
    auto LoseSprites = [this]
    {
        if (m_pDefaultSprite)
            m_pDefaultSprite->OnLostDevice();
        for (TSI32 i = 0; i < m_arrSpriteWrappers.GetCount(); ++i)
            m_arrSpriteWrappers[i]->OnLostDevice();
    };
    if (a_bFontsFirst)
    {
        LoseFonts();
        LoseSprites();
    }
    else
    {
        LoseSprites();
        LoseFonts();
    }
    // Slots are marked, not removed, so that each query keeps its index across the reset and
    // ResetAndRestore can put a new one in the same place.
    for (TSI32 i = 0; i < m_arrOcclusionQueries.GetCount(); ++i)
        if (IsLiveQuery(i))
        {
            m_arrOcclusionQueries[i]->Release();
            m_arrOcclusionQueries[i] = static_cast<IDirect3DQuery9 *>(ms_pLostQuery);
        }
    ReleaseHeld(m_pEventQuery, 1);
}

// Takes everything cached as bound off the device, which would otherwise hold references to it
// through the reset. Slots cached as null cause no call, and a slot whose unbinding fails keeps
// its pointer.
void eCDX9Device::UnbindCachedObjects(TSU32 a_u32Order)
{
    auto UnbindShaders = [this]
    {
        if (m_pVertexShader && SUCCEEDED(m_pDevice->SetVertexShader(nullptr)))
            m_pVertexShader = nullptr;
        if (m_pPixelShader && SUCCEEDED(m_pDevice->SetPixelShader(nullptr)))
            m_pPixelShader = nullptr;
    };
    if (m_pIndices && SUCCEEDED(m_pDevice->SetIndices(nullptr)))
        m_pIndices = nullptr;
    // A reset unbinds the shaders before the streams, a mode switch after
    // the textures.
    if (a_u32Order == 0)
        UnbindShaders();
    for (TSU32 i = 0; i < ms_u32Streams; ++i)
        if (m_arrStreamBuffers[i] && SUCCEEDED(m_pDevice->SetStreamSource(i, nullptr, 0, 0)))
            m_arrStreamBuffers[i] = nullptr;
    for (TSU32 i = 0; i < ms_u32Samplers; ++i)
        if (m_arrTextures[i] && SUCCEEDED(m_pDevice->SetTexture(i, nullptr)))
            m_arrTextures[i] = nullptr;
    if (a_u32Order != 0)
        UnbindShaders();
}

// Expects that LoseDeviceObjects and UnbindCachedObjects have run; both callers do this just
// before.
bEResult eCDX9Device::ResetAndRestore()
{
    HRESULT const Result = m_pDevice->Reset(&ms_PresentationParameters);
    // Placed before the test of the result, so the caches are read again after a failed reset as
    // well as after a successful one.
    GetCachedStates();
    if (FAILED(Result))
        return bEResult_False; // fonts, sprites and queries stay lost until a later reset
    // Fonts and sprites get their reset call only after the device is back, because they rebuild
    // device memory in it.
    if (m_pDefaultFont)
        m_pDefaultFont->OnResetDevice();
    for (TSI32 i = 0; i < m_arrFontWrappers.GetCount(); ++i)
        m_arrFontWrappers[i]->OnResetDevice();
    if (m_pDefaultSprite)
        m_pDefaultSprite->OnResetDevice();
    for (TSI32 i = 0; i < m_arrSpriteWrappers.GetCount(); ++i)
        m_arrSpriteWrappers[i]->OnResetDevice();
    // Null slots stay null. The others hold the lost marker at this point, so overwriting them
    // leaks nothing, and a slot whose new query fails keeps the marker and gets another chance at
    // the next reset.
    for (TSI32 i = 0; i < m_arrOcclusionQueries.GetCount(); ++i)
        if (m_arrOcclusionQueries[i])
        {
            IDirect3DQuery9 * pQuery = nullptr;
            if (SUCCEEDED(m_pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery)) && pQuery)
                m_arrOcclusionQueries[i] = pQuery;
        }
    if (FAILED(m_pDevice->CreateQuery(D3DQUERYTYPE_EVENT, &m_pEventQuery)))
        m_pEventQuery = nullptr;
    // The reset replaced the back buffer and the depth buffer, so the old borrowed pointers must
    // not be used any more.
    FetchOwnSurfaces();
    return bEResult_Ok;
}

bEResult eCDX9Device::Reset()
{
    if (!m_pDevice)
        return bEResult_False;
    // Losing, unbinding and resetting must keep this order. The presentation record is not
    // touched, so the device comes back in its current mode.
    LoseDeviceObjects(false);
    UnbindCachedObjects(0);
    return ResetAndRestore();
}

bEResult eCDX9Device::ToggleNewMode(eSAPIModeParameters const & a_Mode)
{
    if (!m_pDevice)
        return bEResult_False;
    // The record changes before the reset is tried and is not put back on failure. A later Reset
    // therefore tries the new mode again, not the old one.
    sFillPresentation(a_Mode.m_bWindowed, a_Mode.m_u32MultiSample, a_Mode.m_u32Width, a_Mode.m_u32Height,
                      a_Mode.m_u32RefreshRate, a_Mode.m_u32BackBufferFormat, a_Mode.m_u32DepthStencilFormat);
    LoseDeviceObjects(true);
    UnbindCachedObjects(1);
    return ResetAndRestore();
}

// --- scenes and presentation ------------------------------------------------------

void eCDX9Device::sSetQueryWaitLimit(TSU32 a_u32Milliseconds)
{
    s_u32QueryWaitMilliseconds = a_u32Milliseconds;
}

TSU32 eCDX9Device::sGetQueryWaitLimit()
{
    return s_u32QueryWaitMilliseconds;
}

HRESULT eCDX9Device::sWaitForQuery(IDirect3DQuery9 * a_pQuery, void * a_pData, TSU32 a_u32Size)
{
    // Hardware that never finishes must not hang the program: the wait
    // gives up after the limit and the caller goes on without the answer.
    auto const Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_u32QueryWaitMilliseconds);
    for (;;)
    {
        // The flush flag makes the driver send its queued commands; without it a query could stay
        // pending while this loop spins. S_FALSE means not finished yet, so any other result,
        // errors included, ends the wait.
        HRESULT const Result = a_pQuery->GetData(a_pData, a_u32Size, D3DGETDATA_FLUSH);
        // The time is tested after the query, so even a limit of 0 asks once. On a timeout the
        // caller receives S_FALSE, which SUCCEEDED accepts, so a caller that needs the data must
        // compare with S_OK.
        if (Result != S_FALSE || std::chrono::steady_clock::now() >= Deadline)
            return Result;
        std::this_thread::yield();
    }
}

bEResult eCDX9Device::BeginScene()
{
    // SwapScreen sets the flag. It is cleared before the wait, so one presented frame is waited
    // for once, even if several scenes follow it.
    if (m_u32FramePresented && m_pEventQuery)
    {
        // Wait until the hardware has finished the presented frame, so the
        // program never runs more than one frame ahead.
        m_u32FramePresented = 0;
        // Null data of size 0 only asks whether the query is done. The result is dropped, so a
        // timeout merely lets the frame go on.
        if (SUCCEEDED(m_pEventQuery->Issue(D3DISSUE_END)))
            sWaitForQuery(m_pEventQuery, nullptr, 0);
    }
    if (!m_pDevice)
        return bEResult_False;
    // Scenes may be nested, and only the outermost pair reaches Direct3D. Begin, Begin, End, End
    // takes the depth through 1, 2, 1, 0 and calls the device at the first and the last step. A
    // failed start leaves the depth at 0.
    if (m_iSceneDepth == 0 && FAILED(m_pDevice->BeginScene()))
        return bEResult_False;
    ++m_iSceneDepth;
    return bEResult_Ok;
}

bEResult eCDX9Device::EndScene()
{
    if (!m_pDevice)
        return bEResult_False;
    // When the device refuses to end the scene, the depth stays at 1, so the call can be repeated.
    if (m_iSceneDepth == 1 && FAILED(m_pDevice->EndScene()))
        return bEResult_False;
    // An EndScene without a matching BeginScene neither reaches the device nor drives the depth
    // below 0; it still reports success.
    if (m_iSceneDepth > 0)
        --m_iSceneDepth;
    return bEResult_Ok;
}

bEResult eCDX9Device::SwapScreen(HWND a_hWindow, bCRect const * a_pSource, bCRect const * a_pDestination)
{
    if (!m_pDevice)
        return bEResult_False;
    // Filled only when the caller gave a rectangle; otherwise Present receives null, which means
    // the whole area. Direct3D accepts rectangles only with the copy swap effect, which
    // sFillPresentation chooses for windowed devices.
    tagRECT Source, Destination;
    if (a_pSource)
        Source = ToRect(*a_pSource);
    if (a_pDestination)
        Destination = ToRect(*a_pDestination);
    if (FAILED(m_pDevice->Present(a_pSource ? &Source : nullptr, a_pDestination ? &Destination : nullptr, a_hWindow,
                                  nullptr)))
        return bEResult_False;
    // The back buffer is fetched anew after each successful present and borrowed as in
    // FetchOwnSurfaces. The depth buffer pointer is kept.
    m_pBackBuffer = nullptr;
    if (SUCCEEDED(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBackBuffer)) && m_pBackBuffer)
        m_pBackBuffer->Release();
    else
        m_pBackBuffer = nullptr;
    // Tells the next BeginScene to wait for this frame. A failed Present returns earlier and
    // causes no wait.
    m_u32FramePresented = 1;
    return bEResult_Ok;
}

// --- viewport, scissor, clipping and clearing ----------------------------------------

bEResult eCDX9Device::SetViewport(G::eSGfxViewport const & a_Viewport)
{
    if (!m_pDevice)
        return bEResult_False;
    TSU32              u32Width  = static_cast<TSU32>(a_Viewport.m_Rect.GetRight() - a_Viewport.m_Rect.GetLeft());
    TSU32              u32Height = static_cast<TSU32>(a_Viewport.m_Rect.GetBottom() - a_Viewport.m_Rect.GetTop());
    // Direct3D wants a corner and a size, not two corners: left 100 and right 740 give X 100 and
    // width 640. An empty width or height is replaced by 32, so 50 to 50 becomes 32 wide.
    D3DVIEWPORT9 const Viewport  = {static_cast<TSU32>(a_Viewport.m_Rect.GetLeft()),
                                    static_cast<TSU32>(a_Viewport.m_Rect.GetTop()),
                                   u32Width ? u32Width : 32,
                                   u32Height ? u32Height : 32,
                                    a_Viewport.m_fMinZ,
                                    a_Viewport.m_fMaxZ};
    return SUCCEEDED(m_pDevice->SetViewport(&Viewport)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::GetViewport(G::eSGfxViewport & a_Viewport)
{
    if (!m_pDevice)
        return bEResult_False;
    D3DVIEWPORT9 Viewport;
    if (FAILED(m_pDevice->GetViewport(&Viewport)))
        return bEResult_False;
    // Reverses the conversion of SetViewport: X 100 and width 640 give right 740. A viewport set
    // with an empty side reads back with the 32 that replaced it.
    a_Viewport.m_Rect.SetRect(static_cast<TSI32>(Viewport.X), static_cast<TSI32>(Viewport.Y),
                              static_cast<TSI32>(Viewport.X + Viewport.Width),
                              static_cast<TSI32>(Viewport.Y + Viewport.Height));
    a_Viewport.m_fMinZ = Viewport.MinZ;
    a_Viewport.m_fMaxZ = Viewport.MaxZ;
    return bEResult_Ok;
}

bEResult eCDX9Device::ClearViewport(G::eEViewportClear a_enuFlags, TSU32 a_u32Colour, TSF32 a_fDepth,
                                    TSU32 a_u32Stencil)
{
    if (!m_pDevice)
        return bEResult_False;
    // No rectangles are passed, so the whole viewport is cleared. The flags go through unchanged
    // and must therefore have the values of the D3DCLEAR bits.
    return SUCCEEDED(m_pDevice->Clear(0, nullptr, static_cast<TSU32>(a_enuFlags), a_u32Colour, a_fDepth, a_u32Stencil))
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9Device::SetScissor(bCRect const & a_Rect)
{
    if (!m_pDevice)
        return bEResult_False;
    tagRECT const Rect = ToRect(a_Rect);
    return SUCCEEDED(m_pDevice->SetScissorRect(&Rect)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::GetScissor(bCRect & a_Rect)
{
    if (!m_pDevice)
        return bEResult_False;
    tagRECT Rect;
    if (FAILED(m_pDevice->GetScissorRect(&Rect)))
        return bEResult_False;
    a_Rect.SetRect(Rect.left, Rect.top, Rect.right, Rect.bottom);
    return bEResult_Ok;
}

bEResult eCDX9Device::EnableScissor(bool a_bEnable)
{
    if (!m_pDevice)
        return bEResult_False;
    // Set through the render state cache, because IsScissorEnabled answers from the cached array
    // and would miss a change made directly on the device.
    return SUCCEEDED(SetCachedRenderState(D3DRS_SCISSORTESTENABLE, a_bEnable ? 1 : 0)) ? bEResult_Ok : bEResult_False;
}

bool eCDX9Device::IsScissorEnabled()
{
    return m_pDevice && m_arrRenderStates[D3DRS_SCISSORTESTENABLE] == 1;
}

bEResult eCDX9Device::EnableClipping(bool a_bEnable)
{
    if (!m_pDevice)
        return bEResult_False;
    return SUCCEEDED(SetCachedRenderState(D3DRS_CLIPPING, a_bEnable ? 1 : 0)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::GetClippingEnables(bool & a_bEnabled)
{
    if (!m_pDevice)
        return bEResult_False;
    // Read from the cache without asking the device. On failure a_bEnabled is left unwritten.
    a_bEnabled = m_arrRenderStates[D3DRS_CLIPPING] == 1;
    return bEResult_Ok;
}

// --- render targets and depth buffers ------------------------------------------------

bEResult eCDX9Device::CreateDepthBuffer(TSU32 a_u32Width, TSU32 a_u32Height, G::eEDepthFormat a_enuFormat,
                                        void ** a_ppSurface)
{
    if (!m_pDevice || !a_ppSurface)
        return bEResult_False;
    IDirect3DSurface9 * pSurface = nullptr;
    *a_ppSurface                 = nullptr;
    // The surface has no multisampling, so it fits only render targets without it. Its single
    // reference goes to the caller, who returns it through DestroyDepthBuffer.
    if (FAILED(m_pDevice->CreateDepthStencilSurface(a_u32Width, a_u32Height, static_cast<D3DFORMAT>(a_enuFormat),
                                                    D3DMULTISAMPLE_NONE, 0, 0, &pSurface, nullptr)))
        return bEResult_False;
    *a_ppSurface = pSurface;
    return bEResult_Ok;
}

bEResult eCDX9Device::DestroyDepthBuffer(void * a_pSurface)
{
    if (!m_pDevice || !a_pSurface)
        return bEResult_False;
    // Gives back the one reference from CreateDepthBuffer, so it must be called once for each
    // surface and not for borrowed ones such as those from GetRenderTarget.
    static_cast<IDirect3DSurface9 *>(a_pSurface)->Release();
    return bEResult_Ok;
}

bEResult eCDX9Device::SetRenderTargetAt(void * a_pSurface, TSI32 a_iIndex)
{
    if (!m_pDevice || a_iIndex < 0)
        return bEResult_False;
    // A texture being rendered into must not be sampled at the same time.
    for (TSU32 i = 0; i < ms_u32Samplers; ++i)
        SetTextureNULL(i);
    if (ms_pRegRenderTargetSwitch)
        ms_pRegRenderTargetSwitch();
    // A null surface switches off a target with an index above 0; Direct3D refuses null for target
    // 0. The textures are already unbound by then, even if this call fails.
    return SUCCEEDED(
               m_pDevice->SetRenderTarget(static_cast<TSU32>(a_iIndex), static_cast<IDirect3DSurface9 *>(a_pSurface)))
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9Device::GetRenderTargetAt(void ** a_ppSurface, TSI32 a_iIndex)
{
    if (!m_pDevice || !a_ppSurface || a_iIndex < 0)
        return bEResult_False;
    IDirect3DSurface9 * pSurface = nullptr;
    if (FAILED(m_pDevice->GetRenderTarget(static_cast<TSU32>(a_iIndex), &pSurface)))
        pSurface = nullptr;
    // The reference is returned at once, so the caller borrows the surface. An index without a
    // target gives a null surface and still reports success.
    if (pSurface)
        pSurface->Release();
    *a_ppSurface = pSurface;
    return bEResult_Ok;
}

bEResult eCDX9Device::SetRenderTarget(void * a_pSurface, void * a_pDepth)
{
    if (!m_pDevice)
        return bEResult_False;
    for (TSU32 i = 0; i < ms_u32Samplers; ++i)
        SetTextureNULL(i);
    if (ms_pRegRenderTargetSwitch)
        ms_pRegRenderTargetSwitch();
    // The colour target is set first, so when the depth surface is refused the new target stays in
    // place. Direct3D also resets the viewport to the full size of a new target 0, so a viewport
    // of one's own has to be set after this call. A null depth surface turns depth buffering off.
    if (FAILED(m_pDevice->SetRenderTarget(0, static_cast<IDirect3DSurface9 *>(a_pSurface))) ||
        FAILED(m_pDevice->SetDepthStencilSurface(static_cast<IDirect3DSurface9 *>(a_pDepth))))
        return bEResult_False;
    return bEResult_Ok;
}

bEResult eCDX9Device::GetRenderTarget(void ** a_ppSurface, void ** a_ppDepth)
{
    if (!m_pDevice || !a_ppSurface || !a_ppDepth)
        return bEResult_False;
    IDirect3DSurface9 * pSurface = nullptr;
    IDirect3DSurface9 * pDepth   = nullptr;
    if (FAILED(m_pDevice->GetRenderTarget(0, &pSurface)))
        pSurface = nullptr;
    if (FAILED(m_pDevice->GetDepthStencilSurface(&pDepth)))
        pDepth = nullptr;
    // Both surfaces are borrowed like the one from GetRenderTargetAt, so a caller may pass them
    // back to SetRenderTarget later but must not release them.
    if (pSurface)
        pSurface->Release();
    if (pDepth)
        pDepth->Release();
    *a_ppSurface = pSurface;
    *a_ppDepth   = pDepth;
    return bEResult_Ok;
}

// Hands out the borrowed pointers that FetchOwnSurfaces and SwapScreen keep current. Ask again
// after a present or reset instead of storing them.
bEResult eCDX9Device::GetBackBuffer(void ** a_ppSurface, void ** a_ppDepth)
{
    if (!m_pDevice || !a_ppSurface || !a_ppDepth)
        return bEResult_False;
    *a_ppSurface = m_pBackBuffer;
    *a_ppDepth   = m_pDepthStencil;
    return bEResult_Ok;
}

// --- auxiliary buffers and the rest ----------------------------------------------------

bEResult eCDX9Device::CreateAuxBuffer(TSU32 a_u32Size, void ** a_ppBuffer)
{
    if (!m_pDevice || !a_ppBuffer)
        return bEResult_False;
    ID3DXBuffer * pBuffer = nullptr;
    *a_ppBuffer           = nullptr;
    // The buffer is plain memory managed by D3DX and is not tied to the device, so a reset does
    // not affect it. The caller owns its one reference until DestroyAuxBuffer.
    if (FAILED(D3DXCreateBuffer(a_u32Size, &pBuffer)) || !pBuffer)
        return bEResult_False;
    *a_ppBuffer = pBuffer;
    return bEResult_Ok;
}

bEResult eCDX9Device::DestroyAuxBuffer(void * a_pBuffer)
{
    if (!m_pDevice || !a_pBuffer)
        return bEResult_False;
    static_cast<ID3DXBuffer *>(a_pBuffer)->Release();
    return bEResult_Ok;
}

bEResult eCDX9Device::GetAuxBuffer(void * a_pBuffer, void ** a_ppData, TSU32 * a_pu32Size)
{
    if (!m_pDevice || !a_pBuffer || !a_ppData || !a_pu32Size)
        return bEResult_False;
    // The cast is unchecked, so the handle must come from CreateAuxBuffer. The data pointer leads
    // into the buffer itself and ends with it.
    ID3DXBuffer * pBuffer = static_cast<ID3DXBuffer *>(a_pBuffer);
    *a_ppData             = pBuffer->GetBufferPointer();
    *a_pu32Size           = pBuffer->GetBufferSize();
    return bEResult_Ok;
}

bEResult eCDX9Device::GetMethodSupport(G::eSGfxAssistantMethods * a_pMethods)
{
    if (!a_pMethods)
        return bEResult_False;
    // Every entry is set to true without asking the device, so this works before or without one.
    for (bool & bSupported : a_pMethods->m_arrSupported)
        bSupported = true;
    return bEResult_Ok;
}

bEResult eCDX9Device::GetFVFSize(TSU32 a_u32FVF, TSU32 * a_pu32Size)
{
    // Needs no device, since the size follows from the format bits alone: a position and one pair
    // of texture coordinates make 12 + 8 = 20 bytes.
    if (!a_pu32Size)
        return bEResult_False;
    *a_pu32Size = D3DXGetFVFVertexSize(a_u32FVF);
    return bEResult_Ok;
}

bEResult eCDX9Device::EnableOptimization()
{
    m_bOptimization = true;
    return bEResult_Ok;
}

bEResult eCDX9Device::DisableOptimization()
{
    m_bOptimization = false;
    return bEResult_Ok;
}

void eCDX9Device::AddFontWrapper(eCDX9DeviceResource * a_pFont)
{
    // A wrapper is entered once, so it gets one call per loss and one per reset. The array does
    // not own it: a font must be removed before it dies, or the next loss would call a dead
    // object.
    if (a_pFont && !m_arrFontWrappers.Contains(a_pFont))
        m_arrFontWrappers.Add(a_pFont);
}

void eCDX9Device::RemoveFontWrapper(eCDX9DeviceResource * a_pFont)
{
    TSI32 const iIndex = m_arrFontWrappers.Find(a_pFont);
    // Removing a font that was never added, or was removed before, does nothing.
    if (iIndex >= 0)
        m_arrFontWrappers.RemoveAt(iIndex);
}

void eCDX9Device::AddSpriteWrapper(eCDX9DeviceResource * a_pSprite)
{
    // Same rules as for fonts: no null, no duplicates, and removal before the sprite is destroyed.
    if (a_pSprite && !m_arrSpriteWrappers.Contains(a_pSprite))
        m_arrSpriteWrappers.Add(a_pSprite);
}

void eCDX9Device::RemoveSpriteWrapper(eCDX9DeviceResource * a_pSprite)
{
    TSI32 const iIndex = m_arrSpriteWrappers.Find(a_pSprite);
    if (iIndex >= 0)
        m_arrSpriteWrappers.RemoveAt(iIndex);
}

// --- statistics hooks ------------------------------------------------------------------

#define TS_DX9_HOOK_SETTER(NAME, TYPE, HOOK)                                                                           \
    bEResult eCDX9Device::NAME(TYPE a_pfnHook)                                                                         \
    {                                                                                                                  \
        HOOK = a_pfnHook;                                                                                              \
        return bEResult_Ok;                                                                                            \
    }

// Each line expands to a whole method definition, which is why no semicolon follows. The methods
// store the pointer without a check and always succeed; passing null turns a hook off.
TS_DX9_HOOK_SETTER(SetEffectCreateCallback, eFRegisterCall, ms_pRegEffectCreate)
TS_DX9_HOOK_SETTER(SetTextureCreateCallback, eFRegisterCall, ms_pRegTextureCreate)
TS_DX9_HOOK_SETTER(SetCubemapCreateCallback, eFRegisterCall, ms_pRegCubemapCreate)
TS_DX9_HOOK_SETTER(SetVolumeCreateCallback, eFRegisterCall, ms_pRegVolumeCreate)
TS_DX9_HOOK_SETTER(SetVertexBufferCreateCallback, eFRegisterCall, ms_pRegVertexBufferCreate)
TS_DX9_HOOK_SETTER(SetIndexBufferCreateCallback, eFRegisterCall, ms_pRegIndexBufferCreate)
TS_DX9_HOOK_SETTER(SetVertexShaderCreateCallback, eFRegisterCall, ms_pRegVertexShaderCreate)
TS_DX9_HOOK_SETTER(SetPixelShaderCreateCallback, eFRegisterCall, ms_pRegPixelShaderCreate)
TS_DX9_HOOK_SETTER(SetRenderStateActCallback, eFRegisterCall, ms_pRegRenderStateSwitch)
TS_DX9_HOOK_SETTER(SetTextureStageStateActCallback, eFRegisterCall, ms_pRegTextureStageStateSwitch)
TS_DX9_HOOK_SETTER(SetSamplerStateActCallback, eFRegisterCall, ms_pRegSamplerStateSwitch)
TS_DX9_HOOK_SETTER(SetVertexShaderActCallback, eFRegisterCall, ms_pRegVertexShaderSwitch)
TS_DX9_HOOK_SETTER(SetPixelShaderActCallback, eFRegisterCall, ms_pRegPixelShaderSwitch)
TS_DX9_HOOK_SETTER(SetRenderTargetActCallback, eFRegisterCall, ms_pRegRenderTargetSwitch)
TS_DX9_HOOK_SETTER(SetDrawCallback, eFRegisterDrawCall, ms_pRegDrawCall)
TS_DX9_HOOK_SETTER(SetMemoryAllocCallback, eFRegisterMemoryAlloc, ms_pRegDxMemoryAlloc)
TS_DX9_HOOK_SETTER(SetMemoryFreeCallback, eFRegisterMemoryFree, ms_pRegDxMemoryFree)
TS_DX9_HOOK_SETTER(SetFontCreateCallback, eFRegisterCall, ms_pRegFontCreate)
TS_DX9_HOOK_SETTER(SetSpriteCreateCallback, eFRegisterCall, ms_pRegSpriteCreate)
#undef TS_DX9_HOOK_SETTER

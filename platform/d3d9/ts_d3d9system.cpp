// The process-wide record of the stand-in, the call counting, the object base
// and the Direct3D object with its adapters.

#include "ts_d3d9device.h"

#include <algorithm>
#include <cstring>

namespace d3d9
{
    namespace
    {
        // Zeroing the whole structure first gives the fields not set below a defined value and
        // leaves no stray bytes behind the short strings, so two identifiers made here are equal
        // byte for byte.
        D3DADAPTER_IDENTIFIER9 MakeDefaultIdentifier()
        {
            D3DADAPTER_IDENTIFIER9 Id;
            std::memset(&Id, 0, sizeof(Id));
            std::strcpy(Id.Driver, "kalder_d3d9.so");
            std::strcpy(Id.Description, "Kalder Direct3D 9 stand-in adapter");
            std::strcpy(Id.DeviceName, "\\\\.\\DISPLAY1");
            Id.DriverVersionLowPart  = 0x00010000;
            Id.DriverVersionHighPart = 0x00060009;
            Id.VendorId              = 0x1234;
            Id.DeviceId              = 0x5678;
            Id.SubSysId              = 0x00011234;
            Id.Revision              = 1;
            Id.WHQLLevel             = 1;
            return Id;
        }

        // Whatever is not listed stays 0, which for the capability bit masks means that no such
        // feature is reported. SetUpDefaults gives these caps to the default adapter, and
        // GetAdapterCaps falls back on the same values.
        D3DCAPS9 MakeDefaultCaps()
        {
            D3DCAPS9 Caps;
            std::memset(&Caps, 0, sizeof(Caps));
            Caps.DeviceType                        = D3DDEVTYPE_HAL;
            Caps.PresentationIntervals             = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
            Caps.MaxTextureWidth                   = 8192;
            Caps.MaxTextureHeight                  = 8192;
            Caps.MaxVolumeExtent                   = 2048;
            Caps.MaxTextureRepeat                  = 8192;
            Caps.MaxTextureAspectRatio             = 8192;
            Caps.MaxAnisotropy                     = 16;
            Caps.MaxVertexW                        = 1e10f;
            Caps.MaxTextureBlendStages             = 8;
            Caps.MaxSimultaneousTextures           = 8;
            Caps.MaxActiveLights                   = 8;
            Caps.MaxUserClipPlanes                 = 6;
            Caps.MaxVertexBlendMatrices            = 4;
            Caps.MaxVertexBlendMatrixIndex         = 255;
            Caps.MaxPointSize                      = 256.0f;
            Caps.MaxPrimitiveCount                 = 0x00FFFFFF;
            Caps.MaxVertexIndex                    = 0x00FFFFFF;
            Caps.MaxStreams                        = 8;
            Caps.MaxStreamStride                   = 255;
            Caps.VertexShaderVersion               = D3DVS_VERSION(3, 0);
            Caps.MaxVertexShaderConst              = 256;
            Caps.PixelShaderVersion                = D3DPS_VERSION(3, 0);
            Caps.PixelShader1xMaxValue             = 65504.0f;
            Caps.NumberOfAdaptersInGroup           = 1;
            Caps.NumSimultaneousRTs                = 4;
            Caps.MaxVShaderInstructionsExecuted    = 65535;
            Caps.MaxPShaderInstructionsExecuted    = 65535;
            Caps.MaxVertexShader30InstructionSlots = 512;
            Caps.MaxPixelShader30InstructionSlots  = 512;
            return Caps;
        }

        SSystem * MakeSystem()
        {
            // Never destroyed: objects released during static destruction
            // still find it.
            SSystem * pSystem = new SSystem;
            return pSystem;
        }

        // Runs when the record is first made and again on ResetSystem, so a new setting needs its
        // default here or it will carry over from one test to the next. The live object count and
        // the object map are left alone, because objects made earlier may still be in use.
        void SetUpDefaults(SSystem & a_System)
        {
            a_System.m_bDirect3D = true;
            a_System.m_bDxDiag   = true;
            a_System.m_arrAdapters.clear();
            SAdapter Adapter;
            Adapter.m_Identifier        = MakeDefaultIdentifier();
            Adapter.m_Caps              = MakeDefaultCaps();
            Adapter.m_bHasDisplayMemory = true;
            Adapter.m_strDisplayMemory  = "256 MB";
            // The default adapter offers these four sizes in X8R8G8B8 and, after the loop, one
            // mode in R5G6B5. That makes 1280 x 1024 its desktop mode in GetAdapterDisplayMode.
            TSU32 const arrSizes[4][2]  = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
            for (auto const & Size : arrSizes)
                Adapter.m_arrModes.push_back({Size[0], Size[1], 60, D3DFMT_X8R8G8B8});
            Adapter.m_arrModes.push_back({800, 600, 60, D3DFMT_R5G6B5});
            a_System.m_arrAdapters.push_back(Adapter);
            for (SFailure & Failure : a_System.m_arrFailures)
                Failure = SFailure();
            // This counts the entries of m_arrFailures that still have failures left, so it has to
            // be cleared along with them.
            a_System.m_u32ArmedFailures = 0;
            for (TSU64 & u64Count : a_System.m_arrCounts)
                u64Count = 0;
            a_System.m_u64InvalidCalls    = 0;
            // The log entries themselves are not wiped. GetCallLogEntry goes by this number, so
            // with 0 none of the old ones can be reached.
            a_System.m_u64Logged          = 0;
            a_System.m_bRefuseReset       = true;
            a_System.m_u32EventNotYet     = 0;
            a_System.m_u32OcclusionNotYet = 0;
            a_System.m_u32OcclusionPixels = 0;
            a_System.m_bOcclusionSet      = false;
            a_System.m_u64ReadOnlyWrites  = 0;
            a_System.m_arrFormatAnswers.clear();
        }
    } // namespace

    // Null until MakeSystemOnce has run. As a constant initialiser it is in place before any
    // constructor of a static object runs, so code called that early finds null and not a random
    // value.
    SSystem * g_pSystem = nullptr;

    // The language runs the initialiser of a local static once, even when several threads arrive
    // together, so the defaults are set once and the others wait. After that a call just stores
    // the same pointer again.
    SSystem & MakeSystemOnce()
    {
        static SSystem * s_pSystem = []
        {
            SSystem * pSystem = MakeSystem();
            SetUpDefaults(*pSystem);
            return pSystem;
        }();
        g_pSystem = s_pSystem;
        return *s_pSystem;
    }

    // --- call counting -------------------------------------------------------------

    void CCall::TakeInjection(SSystem & a_System, TSU32 a_u32Call)
    {
        SFailure & Failure = a_System.m_arrFailures[a_u32Call];
        if (!Failure.m_u32Times)
            return;
        // The armed count falls when an entry reaches 0, not at each failure. Armed for 2, the
        // first call leaves 1 and the count as it was; the second leaves 0 and lowers it.
        if (--Failure.m_u32Times == 0)
            --a_System.m_u32ArmedFailures;
        m_bInjected         = true;
        m_InjectedResult    = Failure.m_Result;
        m_pRecord->m_Result = Failure.m_Result;
    }

    // Refusals that go through here are counted for GetInvalidCallCount. A method that returns
    // D3DERR_INVALIDCALL by itself, such as GetDeclaration, does not add to that number.
    HRESULT CCall::Invalid()
    {
        ++System().m_u64InvalidCalls;
        return Done(D3DERR_INVALIDCALL);
    }

    // Carries a float through an integer argument of the call record without loss: 1.0f becomes
    // 0x3F800000, where a plain conversion would cut 0.5 to 0. Copying the bytes avoids reading a
    // float through an integer pointer, which the language leaves undefined.
    std::uintptr_t g_FloatArg(TSF32 a_fValue)
    {
        TSU32 u32Bits;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return u32Bits;
    }

    // For a read-only lock the bytes are copied so that End can compare them. The memory must stay
    // where it is until then, as just its address is kept. Other locks leave the watch idle, which
    // costs nothing at End.
    void CReadOnlyWatch::Begin(TSU32 a_u32Flags, TSU8 const * a_pBytes, std::size_t a_Size)
    {
        m_pBytes = nullptr;
        m_arrCopy.clear();
        if (!(a_u32Flags & D3DLOCK_READONLY) || !a_pBytes)
            return;
        m_pBytes = a_pBytes;
        m_arrCopy.assign(a_pBytes, a_pBytes + a_Size);
    }

    void CReadOnlyWatch::End()
    {
        // However many bytes were changed, the lock adds one. A write that puts back the value
        // already there is not noticed.
        if (m_pBytes && std::memcmp(m_pBytes, m_arrCopy.data(), m_arrCopy.size()) != 0)
            ++System().m_u64ReadOnlyWrites;
        m_pBytes = nullptr;
        m_arrCopy.clear();
    }

    // --- objects -------------------------------------------------------------------

    CObjectCore::CObjectCore()
    {
        ++System().m_u32LiveObjects;
    }

    CObjectCore::~CObjectCore()
    {
        --System().m_u32LiveObjects;
    }

    // Enters the interface pointer in the process-wide map, leading from the pointer an
    // application holds to its core. Unregister has to take it out before the object's memory is
    // freed, or the map would keep a pointer to a dead object.
    void CObjectCore::Register(IUnknown * a_pInterface, void const * a_pKind)
    {
        m_pKind = a_pKind;
        System().m_mapObjects.Insert(a_pInterface, this);
    }

    void CObjectCore::Unregister(IUnknown * a_pInterface)
    {
        System().m_mapObjects.Erase(a_pInterface);
    }

    // Public references are those the application holds; internal ones belong to the library. An
    // object dies when both are 0, so a resource the application has released can live on while
    // something inside still holds it.
    TSU32 CObjectCore::ReleasePublic()
    {
        if (m_u32Public == 0)
            return 0; // a release too many: nothing to give back
        TSU32 const u32Left = --m_u32Public;
        if (u32Left == 0)
        {
            // The object leaves the default pool count with its last public reference, even if
            // internal ones remain. Clearing the flag keeps DetachFromDevice from taking it off a
            // second time.
            if (m_bDefaultPool && m_pOwner)
                m_pOwner->ChangeDefaultPoolCount(-1);
            m_bDefaultPool = false;
            // An internal reference keeps the object while its hook releases
            // what it holds, which may come back to it.
            ++m_u32Internal;
            OnLastPublicRelease();
            // This may delete the object, so nothing after it may touch a member. The returned
            // count is a local for that reason.
            ReleaseInternal();
        }
        return u32Left;
    }

    void CObjectCore::ReleaseInternal()
    {
        if (m_u32Internal == 0)
            return;
        // The count left is tested as it stands in the register: a test of
        // both counts read back as one word right after the store of one of
        // them waits for the store to complete (every texture a sampler
        // lets go of passes here).
        TSU32 const u32Left = --m_u32Internal;
        if (u32Left == 0 && m_u32Public == 0)
        {
            // The device is let go before the delete, while the object is still whole. After the
            // delete not even a member may be read.
            DetachFromDevice();
            delete this;
        }
    }

    // Ties the object to its device with an internal reference, so the device outlives the objects
    // made on it, and adds the object's bytes and default pool entry to the device's totals.
    // DetachFromDevice undoes all three. Without a device the object stays unattached and counts
    // nowhere.
    void CObjectCore::AttachToDevice(CDevice * a_pDevice, bool a_bDefaultPool, TSU64 a_u64VideoBytes)
    {
        m_pOwner = a_pDevice;
        if (!a_pDevice)
            return;
        m_bHeld = true;
        a_pDevice->AddInternal();
        m_u64VideoBytes = a_u64VideoBytes;
        a_pDevice->ChangeVideoMemory(static_cast<TSI64>(a_u64VideoBytes));
        m_bDefaultPool = a_bDefaultPool;
        if (a_bDefaultPool)
            a_pDevice->ChangeDefaultPoolCount(+1);
    }

    void CObjectCore::DetachFromDevice()
    {
        CDevice * pOwner = m_pOwner;
        // The owner is cleared first, so a second call finds nothing to do and the totals are not
        // lowered twice.
        m_pOwner         = nullptr;
        if (!pOwner || !m_bHeld)
            return;
        pOwner->ChangeVideoMemory(-static_cast<TSI64>(m_u64VideoBytes));
        m_u64VideoBytes = 0;
        if (m_bDefaultPool)
            pOwner->ChangeDefaultPoolCount(-1);
        m_bDefaultPool = false;
        // Comes last because it may drop the final reference to the device; the totals above must
        // be changed while the device still exists.
        pOwner->ReleaseInternal();
    }

    // --- formats -------------------------------------------------------------------

    namespace
    {
        // The first letter ends up in the lowest byte: 'D', 'F', '1', '6' gives 0x36314644. The
        // step through TSU8 keeps a char with its top bit set from being widened as a negative
        // number and filling the higher bytes.
        constexpr TSU32 VendorFourCC(char a, char b, char c, char d)
        {
            return static_cast<TSU32>(static_cast<TSU8>(a)) | (static_cast<TSU32>(static_cast<TSU8>(b)) << 8) |
                   (static_cast<TSU32>(static_cast<TSU8>(c)) << 16) | (static_cast<TSU32>(static_cast<TSU8>(d)) << 24);
        }
        constexpr TSU32 g_u32VendorDF16 = VendorFourCC('D', 'F', '1', '6');
        constexpr TSU32 g_u32VendorDF24 = VendorFourCC('D', 'F', '2', '4');
        constexpr TSU32 g_u32VendorNull = VendorFourCC('N', 'U', 'L', 'L');
    } // namespace

    bool g_IsVendorFormat(D3DFORMAT a_enuFormat)
    {
        TSU32 const u32Format = static_cast<TSU32>(a_enuFormat);
        return u32Format == g_u32VendorDF16 || u32Format == g_u32VendorDF24 || u32Format == g_u32VendorNull;
    }

    // Asks for support of the format with any resource type, whereas CheckDeviceFormat goes by the
    // pair of format and type.
    bool g_IsVendorFormatAnswered(D3DFORMAT a_enuFormat)
    {
        for (SFormatAnswer const & Answer : System().m_arrFormatAnswers)
            if (Answer.m_enuFormat == a_enuFormat && Answer.m_bSupported)
                return true;
        return false;
    }

    // Sizes of surfaces, textures and volumes rest on this table. An edge of 1 means the bytes are
    // per pixel; an edge of 4 means they cover a 4 x 4 block. Unknown formats give 0 bytes, an
    // edge of 1 and false, so both outputs are set in every case.
    bool g_GetFormatLayout(D3DFORMAT a_enuFormat, TSU32 & a_u32BlockBytes, TSU32 & a_u32BlockEdge)
    {
        a_u32BlockEdge = 1;
        // The vendor codes are not among the values of the D3DFORMAT enumeration, so they are
        // matched as plain integers in a switch of their own.
        switch (static_cast<TSU32>(a_enuFormat))
        {
        case g_u32VendorDF16:
            a_u32BlockBytes = 2;
            return true;
        case g_u32VendorDF24:
        case g_u32VendorNull:
            a_u32BlockBytes = 4;
            return true;
        default:
            break;
        }
        switch (a_enuFormat)
        {
        // 8 bytes for 16 pixels is half a byte each, which could not be given per pixel; hence the
        // block form.
        case D3DFMT_DXT1:
            a_u32BlockEdge  = 4;
            a_u32BlockBytes = 8;
            return true;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            a_u32BlockEdge  = 4;
            a_u32BlockBytes = 16;
            return true;
        case D3DFMT_R3G3B2:
        case D3DFMT_A8:
        case D3DFMT_P8:
        case D3DFMT_L8:
        case D3DFMT_A4L4:
            a_u32BlockBytes = 1;
            return true;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8R3G3B2:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A8P8:
        case D3DFMT_A8L8:
        case D3DFMT_V8U8:
        case D3DFMT_L6V5U5:
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D15S1:
        case D3DFMT_D16:
        case D3DFMT_L16:
        case D3DFMT_R16F:
        // The packed formats store two pixels in 4 bytes, which comes to 2 bytes per pixel, so
        // they can pass with an edge of 1.
        case D3DFMT_UYVY:
        case D3DFMT_YUY2:
        case D3DFMT_R8G8_B8G8:
        case D3DFMT_G8R8_G8B8:
        case D3DFMT_INDEX16:
            a_u32BlockBytes = 2;
            return true;
        case D3DFMT_R8G8B8:
            a_u32BlockBytes = 3;
            return true;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_G16R16:
        case D3DFMT_A2R10G10B10:
        case D3DFMT_X8L8V8U8:
        case D3DFMT_Q8W8V8U8:
        case D3DFMT_V16U16:
        case D3DFMT_A2W10V10U10:
        case D3DFMT_D32:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D32F_LOCKABLE:
        case D3DFMT_D24FS8:
        case D3DFMT_G16R16F:
        case D3DFMT_R32F:
        case D3DFMT_CxV8U8:
        case D3DFMT_INDEX32:
            a_u32BlockBytes = 4;
            return true;
        case D3DFMT_A16B16G16R16:
        case D3DFMT_Q16W16V16U16:
        case D3DFMT_A16B16G16R16F:
        case D3DFMT_G32R32F:
            a_u32BlockBytes = 8;
            return true;
        case D3DFMT_A32B32G32R32F:
            a_u32BlockBytes = 16;
            return true;
        default:
            a_u32BlockBytes = 0;
            return false;
        }
    }

    // Of the three vendor formats, two count as depth. The third, g_u32VendorNull, does not, so
    // CheckDeviceFormat would treat it as a colour format.
    bool g_IsDepthFormat(D3DFORMAT a_enuFormat)
    {
        if (static_cast<TSU32>(a_enuFormat) == g_u32VendorDF16 || static_cast<TSU32>(a_enuFormat) == g_u32VendorDF24)
            return true;
        switch (a_enuFormat)
        {
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D32:
        case D3DFMT_D15S1:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D16:
        case D3DFMT_D32F_LOCKABLE:
        case D3DFMT_D24FS8:
            return true;
        default:
            return false;
        }
    }

    // Names four of the formats g_IsDepthFormat accepts. The vendor depth formats have no stencil.
    bool g_HasStencil(D3DFORMAT a_enuFormat)
    {
        return a_enuFormat == D3DFMT_D15S1 || a_enuFormat == D3DFMT_D24S8 || a_enuFormat == D3DFMT_D24X4S4 ||
               a_enuFormat == D3DFMT_D24FS8;
    }

    // --- the Direct3D object ---------------------------------------------------------

    namespace
    {
        // Keeps no adapter data itself: each query looks in the system record, so adapters and
        // answers changed by the test side take effect on an object that already exists.
        class CDirect3D : public TObject<IDirect3D9>
        {
        public:
            TSU32 GetAdapterCount() override
            {
                CCall Call(ECall::D3D_GetAdapterCount);
                // There is no HRESULT to return here, so an injected failure appears as a machine
                // without adapters.
                if (Call.Injected())
                    return 0;
                return static_cast<TSU32>(System().m_arrAdapters.size());
            }

            HRESULT GetAdapterIdentifier(TSU32 a_u32Adapter, TSU32 a_u32Flags, D3DADAPTER_IDENTIFIER9 * a_pId) override
            {
                CCall Call(ECall::D3D_GetAdapterIdentifier, a_u32Adapter, a_u32Flags);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SAdapter const * pAdapter = FindAdapter(a_u32Adapter);
                if (!pAdapter || !a_pId)
                    return Call.Invalid();
                *a_pId = pAdapter->m_Identifier;
                return Call.Done(D3D_OK);
            }

            TSU32 GetAdapterModeCount(TSU32 a_u32Adapter, D3DFORMAT a_enuFormat) override
            {
                CCall            Call(ECall::D3D_GetAdapterModeCount, a_u32Adapter, a_enuFormat);
                SAdapter const * pAdapter = FindAdapter(a_u32Adapter);
                if (Call.Injected() || !pAdapter)
                    return 0;
                TSU32 u32Count = 0;
                for (D3DDISPLAYMODE const & Mode : pAdapter->m_arrModes)
                    if (Mode.Format == a_enuFormat)
                        ++u32Count;
                return u32Count;
            }

            // The mode number counts within the asked format, matching GetAdapterModeCount. On the
            // default adapter mode 0 of R5G6B5 is the fifth entry of the list. A number past the
            // last match is an invalid call, which is how a caller's loop may end.
            HRESULT EnumAdapterModes(TSU32 a_u32Adapter, D3DFORMAT a_enuFormat, TSU32 a_u32Mode,
                                     D3DDISPLAYMODE * a_pMode) override
            {
                CCall Call(ECall::D3D_EnumAdapterModes, a_u32Adapter, a_enuFormat, a_u32Mode);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SAdapter const * pAdapter = FindAdapter(a_u32Adapter);
                if (!pAdapter || !a_pMode)
                    return Call.Invalid();
                TSU32 u32Index = 0;
                // The format is tested first and the index rises only on a match, so modes in
                // other formats are not numbered.
                for (D3DDISPLAYMODE const & Mode : pAdapter->m_arrModes)
                    if (Mode.Format == a_enuFormat && u32Index++ == a_u32Mode)
                    {
                        *a_pMode = Mode;
                        return Call.Done(D3D_OK);
                    }
                return Call.Invalid();
            }

            HRESULT GetAdapterDisplayMode(TSU32 a_u32Adapter, D3DDISPLAYMODE * a_pMode) override
            {
                CCall Call(ECall::D3D_GetAdapterDisplayMode, a_u32Adapter);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SAdapter const * pAdapter = FindAdapter(a_u32Adapter);
                if (!pAdapter || !a_pMode)
                    return Call.Invalid();
                // The desktop runs in the adapter's largest mode.
                D3DDISPLAYMODE Best = {0, 0, 0, D3DFMT_X8R8G8B8};
                // Modes are compared by area, and of two equal ones the later wins. An adapter
                // without an X8R8G8B8 mode reports 0 x 0 and still succeeds.
                for (D3DDISPLAYMODE const & Mode : pAdapter->m_arrModes)
                    if (Mode.Format == D3DFMT_X8R8G8B8 && Mode.Width * Mode.Height >= Best.Width * Best.Height)
                        Best = Mode;
                *a_pMode = Best;
                return Call.Done(D3D_OK);
            }

            // The order matters: answers set by a test come first and override all the rules
            // below, whatever the usage. Vendor formats are refused unless such an answer allows
            // them; then come layout, depth, render target, volume and blending. The device type
            // is not looked at.
            HRESULT CheckDeviceFormat(TSU32 a_u32Adapter, D3DDEVTYPE, D3DFORMAT a_enuAdapterFormat, TSU32 a_u32Usage,
                                      D3DRESOURCETYPE a_enuResourceType, D3DFORMAT a_enuCheckFormat) override
            {
                CCall Call(ECall::D3D_CheckDeviceFormat, a_u32Adapter, a_u32Usage, a_enuResourceType, a_enuCheckFormat);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (!FindAdapter(a_u32Adapter) || a_enuAdapterFormat == D3DFMT_UNKNOWN)
                    return Call.Invalid();
                for (SFormatAnswer const & Answer : System().m_arrFormatAnswers)
                    if (Answer.m_enuFormat == a_enuCheckFormat && Answer.m_enuType == a_enuResourceType)
                        return Call.Done(Answer.m_bSupported ? D3D_OK : D3DERR_NOTAVAILABLE);
                if (g_IsVendorFormat(a_enuCheckFormat))
                    return Call.Done(D3DERR_NOTAVAILABLE);
                TSU32 u32Bytes, u32Edge;
                if (!g_GetFormatLayout(a_enuCheckFormat, u32Bytes, u32Edge))
                    return Call.Done(D3DERR_NOTAVAILABLE);
                bool const bDepth = g_IsDepthFormat(a_enuCheckFormat);
                // Works both ways: a depth format without the depth usage is refused, just like a
                // colour format with it. D24S8 with usage 0 is therefore not available.
                if (((a_u32Usage & D3DUSAGE_DEPTHSTENCIL) != 0) != bDepth)
                    return Call.Done(D3DERR_NOTAVAILABLE);
                // Block-compressed formats cannot be drawn to, nor, by the next test, used for
                // volume textures.
                if ((a_u32Usage & D3DUSAGE_RENDERTARGET) && u32Edge != 1)
                    return Call.Done(D3DERR_NOTAVAILABLE);
                if (a_enuResourceType == D3DRTYPE_VOLUMETEXTURE && u32Edge != 1)
                    return Call.Done(D3DERR_NOTAVAILABLE);
                // Blending after the pixel shader works on every format but
                // the 32-bit float ones.
                if ((a_u32Usage & D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING) &&
                    (a_enuCheckFormat == D3DFMT_R32F || a_enuCheckFormat == D3DFMT_G32R32F ||
                     a_enuCheckFormat == D3DFMT_A32B32G32R32F))
                    return Call.Done(D3DERR_NOTAVAILABLE);
                return Call.Done(D3D_OK);
            }

            HRESULT GetDeviceCaps(TSU32 a_u32Adapter, D3DDEVTYPE a_enuDeviceType, D3DCAPS9 * a_pCaps) override
            {
                CCall Call(ECall::D3D_GetDeviceCaps, a_u32Adapter, a_enuDeviceType);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SAdapter const * pAdapter = FindAdapter(a_u32Adapter);
                if (!pAdapter || !a_pCaps)
                    return Call.Invalid();
                if (a_enuDeviceType != D3DDEVTYPE_HAL)
                    return Call.Done(D3DERR_NOTAVAILABLE);
                *a_pCaps                = pAdapter->m_Caps;
                // The stored caps do not know at which index their adapter stands, since
                // AddAdapter takes them as given; type and ordinal are therefore filled in for the
                // caller.
                a_pCaps->DeviceType     = a_enuDeviceType;
                a_pCaps->AdapterOrdinal = a_u32Adapter;
                return Call.Done(D3D_OK);
            }

            HRESULT CreateDevice(TSU32 a_u32Adapter, D3DDEVTYPE a_enuDeviceType, HWND__ * a_hFocusWindow,
                                 TSU32 a_u32BehaviourFlags, D3DPRESENT_PARAMETERS * a_pParameters,
                                 IDirect3DDevice9 ** a_ppDevice) override
            {
                CCall Call(ECall::D3D_CreateDevice, a_u32Adapter, a_enuDeviceType,
                           reinterpret_cast<std::uintptr_t>(a_hFocusWindow), a_u32BehaviourFlags);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SAdapter const * pAdapter = FindAdapter(a_u32Adapter);
                if (!pAdapter || !a_pParameters || !a_ppDevice)
                    return Call.Invalid();
                if (a_enuDeviceType != D3DDEVTYPE_HAL)
                    return Call.Done(D3DERR_NOTAVAILABLE);
                // The parameters are checked before the device is built, so on any failure nothing
                // has been created and the caller's pointer is unchanged.
                if (!CDevice::CheckPresentParameters(*a_pParameters))
                    return Call.Invalid();
                *a_ppDevice = new CDevice(this, a_u32Adapter, a_u32BehaviourFlags, *a_pParameters);
                return Call.Done(D3D_OK);
            }

            // The pointer leads into the adapter list and holds until that list changes. An index
            // out of range gives null, which the callers turn into an invalid call or a count of
            // 0.
            SAdapter const * FindAdapter(TSU32 a_u32Adapter) const
            {
                std::vector<SAdapter> const & arrAdapters = System().m_arrAdapters;
                return a_u32Adapter < arrAdapters.size() ? &arrAdapters[a_u32Adapter] : nullptr;
            }
        };
    } // namespace

    // The reference is good until the adapter list changes: AddAdapter may move the entries and
    // ResetSystem or ClearAdapters destroys them. For an unknown adapter, such as after
    // ClearAdapters, the default caps are returned instead.
    D3DCAPS9 const & GetAdapterCaps(TSU32 a_u32Adapter)
    {
        // Asked at every draw: an adapter's caps come before the guard of
        // the defaults'.
        std::vector<SAdapter> const & arrAdapters = System().m_arrAdapters;
        if (a_u32Adapter < arrAdapters.size())
            return arrAdapters[a_u32Adapter].m_Caps;
        static D3DCAPS9 const s_NoCaps = MakeDefaultCaps();
        return s_NoCaps;
    }

    // --- the test side -----------------------------------------------------------

    char const * GetCallName(ECall a_enuCall)
    {
        // The macro turns each name in TS_D3D9_CALLS into a string, so the table follows that
        // list. Its order has to agree with the values of ECall, which serve as the index.
        static char const * const s_arrNames[] = {
#define TS_D3D9_CALL_NAME(NAME) #NAME,
            TS_D3D9_CALLS(TS_D3D9_CALL_NAME)
#undef TS_D3D9_CALL_NAME
        };
        TSU32 const u32Call = static_cast<TSU32>(a_enuCall);
        return u32Call < static_cast<TSU32>(ECall::Count) ? s_arrNames[u32Call] : "?";
    }

    // Puts settings, counts and armed failures back, but does not release anything: objects that
    // are still alive stay in GetLiveObjectCount.
    void ResetSystem()
    {
        SetUpDefaults(System());
    }

    D3DADAPTER_IDENTIFIER9 DefaultIdentifier()
    {
        return MakeDefaultIdentifier();
    }

    D3DCAPS9 DefaultCaps()
    {
        return MakeDefaultCaps();
    }

    // Direct3DCreate9 reads this at each call and returns null while it is false. Direct3D objects
    // handed out earlier keep working.
    void SetDirect3DAvailable(bool a_bAvailable)
    {
        System().m_bDirect3D = a_bAvailable;
    }

    void SetDxDiagAvailable(bool a_bAvailable)
    {
        System().m_bDxDiag = a_bAvailable;
    }

    // Holds one answer per pair of format and resource type. Setting a pair again changes its
    // entry, which matters because CheckDeviceFormat stops at the first match and would not reach
    // a newer one behind it.
    void SetFormatAnswer(D3DFORMAT a_enuFormat, D3DRESOURCETYPE a_enuType, bool a_bSupported)
    {
        for (SFormatAnswer & Answer : System().m_arrFormatAnswers)
            if (Answer.m_enuFormat == a_enuFormat && Answer.m_enuType == a_enuType)
            {
                Answer.m_bSupported = a_bSupported;
                return;
            }
        System().m_arrFormatAnswers.push_back({a_enuFormat, a_enuType, a_bSupported});
    }

    void ClearFormatAnswers()
    {
        System().m_arrFormatAnswers.clear();
    }

    void ClearAdapters()
    {
        System().m_arrAdapters.clear();
    }

    // The returned index is the adapter number for the other calls. A new adapter has no modes
    // until AddMode gives it some. A null a_pcDisplayMemory stands for an adapter that reports no
    // display memory.
    TSU32 AddAdapter(D3DADAPTER_IDENTIFIER9 const & a_Identifier, D3DCAPS9 const & a_Caps,
                     char const * a_pcDisplayMemory)
    {
        SAdapter Adapter;
        Adapter.m_Identifier        = a_Identifier;
        Adapter.m_Caps              = a_Caps;
        Adapter.m_bHasDisplayMemory = a_pcDisplayMemory != nullptr;
        if (a_pcDisplayMemory)
            Adapter.m_strDisplayMemory = a_pcDisplayMemory;
        System().m_arrAdapters.push_back(Adapter);
        return static_cast<TSU32>(System().m_arrAdapters.size() - 1);
    }

    // An unknown adapter is ignored. Modes keep the order they were added in, and EnumAdapterModes
    // numbers them by it.
    void AddMode(TSU32 a_u32Adapter, D3DDISPLAYMODE const & a_Mode)
    {
        std::vector<SAdapter> & arrAdapters = System().m_arrAdapters;
        if (a_u32Adapter < arrAdapters.size())
            arrAdapters[a_u32Adapter].m_arrModes.push_back(a_Mode);
    }

    TSU32 GetAdapterCount()
    {
        return static_cast<TSU32>(System().m_arrAdapters.size());
    }

    // Replaces what was armed for the call; the times do not add up. Arming 3 and then 2 gives 2
    // failures, and 0 disarms the call.
    void FailNext(ECall a_enuCall, HRESULT a_Result, TSU32 a_u32Times)
    {
        TSU32 const u32Call = static_cast<TSU32>(a_enuCall);
        if (u32Call >= static_cast<TSU32>(ECall::Count))
            return;
        SSystem &  Sys     = System();
        SFailure & Failure = Sys.m_arrFailures[u32Call];
        // Compares the old times with the new before they are overwritten below. The armed count
        // moves just when an entry goes from none to some or back, so arming a call twice counts
        // once.
        if (Failure.m_u32Times == 0 && a_u32Times != 0)
            ++Sys.m_u32ArmedFailures;
        else if (Failure.m_u32Times != 0 && a_u32Times == 0)
            --Sys.m_u32ArmedFailures;
        Failure = {a_Result, a_u32Times};
    }

    void SetResetRefusedWithDefaultPool(bool a_bRefuse)
    {
        System().m_bRefuseReset = a_bRefuse;
    }

    // A query copies this number when it is ended, so it has to be set before the Issue it is
    // meant for. The same holds for the occlusion setting.
    void SetEventQueryNotYet(TSU32 a_u32Times)
    {
        System().m_u32EventNotYet = a_u32Times;
    }

    void SetOcclusionQueryNotYet(TSU32 a_u32Times)
    {
        System().m_u32OcclusionNotYet = a_u32Times;
    }

    // Fixes the result of occlusion queries whatever is drawn, 0 included; the separate flag is
    // what tells a set 0 from no setting. CountOcclusionPixels goes back to the pixels the device
    // counted.
    void SetOcclusionPixelCount(TSU32 a_u32Pixels)
    {
        System().m_u32OcclusionPixels = a_u32Pixels;
        System().m_bOcclusionSet      = true;
    }

    void CountOcclusionPixels()
    {
        System().m_u32OcclusionPixels = 0;
        System().m_bOcclusionSet      = false;
    }

    TSU32 GetLiveObjectCount()
    {
        return System().m_u32LiveObjects;
    }

    TSU64 GetCallCount(ECall a_enuCall)
    {
        TSU32 const u32Call = static_cast<TSU32>(a_enuCall);
        return u32Call < static_cast<TSU32>(ECall::Count) ? System().m_arrCounts[u32Call] : 0;
    }

    TSU64 GetInvalidCallCount()
    {
        return System().m_u64InvalidCalls;
    }

    // Clears what has been recorded and keeps what has been set up: armed failures, adapters and
    // format answers stay, in contrast to ResetSystem.
    void ClearCalls()
    {
        SSystem & Sys = System();
        for (TSU64 & u64Count : Sys.m_arrCounts)
            u64Count = 0;
        Sys.m_u64InvalidCalls   = 0;
        Sys.m_u64Logged         = 0;
        Sys.m_u64ReadOnlyWrites = 0;
    }

    TSU64 GetReadOnlyWriteCount()
    {
        return System().m_u64ReadOnlyWrites;
    }

    TSU32 GetCallLogSize()
    {
        // The running number of logged calls goes on rising after the log is full, so it is cut to
        // the capacity to give the entries that can still be read.
        return static_cast<TSU32>(std::min<TSU64>(System().m_u64Logged, g_u32CallLogCapacity));
    }

    // Index 0 is the oldest call still kept and size - 1 the newest. An index beyond that gets a
    // record marked ECall::Count, for which GetCallName returns "?".
    SCallRecord GetCallLogEntry(TSU32 a_u32Index)
    {
        SSystem const & Sys     = System();
        TSU32 const     u32Size = GetCallLogSize();
        if (a_u32Index >= u32Size)
            return SCallRecord{ECall::Count, D3D_OK, {0, 0, 0, 0}};
        // The log is a ring, and masking replaces the remainder, which needs a capacity that is a
        // power of two. With a capacity of 8 and 10 calls logged, index 0 is (10 - 8 + 0) & 7 =
        // slot 2 and index 7 is slot 1.
        return Sys.m_arrLog[(Sys.m_u64Logged - u32Size + a_u32Index) & (g_u32CallLogCapacity - 1)];
    }
} // namespace d3d9

// C linkage keeps the plain name by which programs look for this entry point. A null return is the
// one sign of failure, so an injected result cannot reach the caller and is seen in the call
// record instead.
extern "C" IDirect3D9 * Direct3DCreate9(TSU32 a_u32SdkVersion)
{
    d3d9::CCall Call(d3d9::ECall::Direct3DCreate9, a_u32SdkVersion);
    // The version must match D3D_SDK_VERSION exactly; newer ones are refused as well as older
    // ones.
    if (Call.Injected() || !d3d9::System().m_bDirect3D || a_u32SdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new d3d9::CDirect3D;
}

// The stand-in device: pipeline state with the platform's defaults, argument
// checks, scenes, clearing, presentation, loss and reset, resource creation
// and the draws (checked and counted, not rasterised).

#include "ts_d3d9device.h"
#include "ts_d3d9raster.h"
#include "ts_d3dximage.h"
#include "ts_d3dxshadercode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <emmintrin.h>

namespace d3d9
{
    namespace
    {
        constexpr TSU32 FloatBits(TSF32 a_fValue)
        {
            return std::bit_cast<TSU32>(a_fValue);
        }

        struct SStateDefault
        {
            TSU32 m_u32State;
            TSU32 m_u32Value;
        };

        // Every render state the platform knows, with its default. The depth
        // test's default depends on the presentation and is set apart.
        constexpr SStateDefault g_arrRenderStateDefaults[] = {
            {D3DRS_ZENABLE, 0},
            {D3DRS_FILLMODE, D3DFILL_SOLID},
            {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
            {D3DRS_ZWRITEENABLE, 1},
            {D3DRS_ALPHATESTENABLE, 0},
            {D3DRS_LASTPIXEL, 1},
            {D3DRS_SRCBLEND, D3DBLEND_ONE},
            {D3DRS_DESTBLEND, D3DBLEND_ZERO},
            {D3DRS_CULLMODE, D3DCULL_CCW},
            {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
            {D3DRS_ALPHAREF, 0},
            {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
            {D3DRS_DITHERENABLE, 0},
            {D3DRS_ALPHABLENDENABLE, 0},
            {D3DRS_FOGENABLE, 0},
            {D3DRS_SPECULARENABLE, 0},
            {D3DRS_FOGCOLOR, 0},
            {D3DRS_FOGTABLEMODE, 0},
            {D3DRS_FOGSTART, FloatBits(0.0f)},
            {D3DRS_FOGEND, FloatBits(1.0f)},
            {D3DRS_FOGDENSITY, FloatBits(1.0f)},
            {D3DRS_RANGEFOGENABLE, 0},
            {D3DRS_STENCILENABLE, 0},
            {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
            {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
            {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
            {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
            {D3DRS_STENCILREF, 0},
            {D3DRS_STENCILMASK, 0xFFFFFFFFu},
            {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
            {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
            {128, 0},
            {129, 0},
            {130, 0},
            {131, 0},
            {132, 0},
            {133, 0},
            {134, 0},
            {135, 0},
            {D3DRS_CLIPPING, 1},
            {D3DRS_LIGHTING, 1},
            {D3DRS_AMBIENT, 0},
            {D3DRS_FOGVERTEXMODE, 0},
            {D3DRS_COLORVERTEX, 1},
            {D3DRS_LOCALVIEWER, 1},
            {D3DRS_NORMALIZENORMALS, 0},
            {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
            {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
            {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
            {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
            {D3DRS_VERTEXBLEND, 0},
            {D3DRS_CLIPPLANEENABLE, 0},
            {D3DRS_POINTSIZE, FloatBits(1.0f)},
            {D3DRS_POINTSIZE_MIN, FloatBits(1.0f)},
            {D3DRS_POINTSPRITEENABLE, 0},
            {D3DRS_POINTSCALEENABLE, 0},
            {D3DRS_POINTSCALE_A, FloatBits(1.0f)},
            {D3DRS_POINTSCALE_B, FloatBits(0.0f)},
            {D3DRS_POINTSCALE_C, FloatBits(0.0f)},
            {D3DRS_MULTISAMPLEANTIALIAS, 1},
            {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFFu},
            {D3DRS_PATCHEDGESTYLE, 0},
            {D3DRS_DEBUGMONITORTOKEN, 0},
            {D3DRS_POINTSIZE_MAX, FloatBits(64.0f)},
            {D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
            {D3DRS_COLORWRITEENABLE, 0xF},
            {D3DRS_TWEENFACTOR, FloatBits(0.0f)},
            {D3DRS_BLENDOP, D3DBLENDOP_ADD},
            {D3DRS_POSITIONDEGREE, 3},
            {D3DRS_NORMALDEGREE, 1},
            {D3DRS_SCISSORTESTENABLE, 0},
            {D3DRS_SLOPESCALEDEPTHBIAS, 0},
            {D3DRS_ANTIALIASEDLINEENABLE, 0},
            {D3DRS_MINTESSELLATIONLEVEL, FloatBits(1.0f)},
            {D3DRS_MAXTESSELLATIONLEVEL, FloatBits(1.0f)},
            {D3DRS_ADAPTIVETESS_X, FloatBits(0.0f)},
            {D3DRS_ADAPTIVETESS_Y, FloatBits(0.0f)},
            {D3DRS_ADAPTIVETESS_Z, FloatBits(1.0f)},
            {D3DRS_ADAPTIVETESS_W, FloatBits(0.0f)},
            {D3DRS_ENABLEADAPTIVETESSELLATION, 0},
            {D3DRS_TWOSIDEDSTENCILMODE, 0},
            {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
            {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
            {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
            {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
            {D3DRS_COLORWRITEENABLE1, 0xF},
            {D3DRS_COLORWRITEENABLE2, 0xF},
            {D3DRS_COLORWRITEENABLE3, 0xF},
            {D3DRS_BLENDFACTOR, 0xFFFFFFFFu},
            {D3DRS_SRGBWRITEENABLE, 0},
            {D3DRS_DEPTHBIAS, 0},
            {198, 0},
            {199, 0},
            {200, 0},
            {201, 0},
            {202, 0},
            {203, 0},
            {204, 0},
            {205, 0},
            {D3DRS_SEPARATEALPHABLENDENABLE, 0},
            {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
            {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
            {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
        };

        struct SRenderStateTable
        {
            bool  m_arrKnown[256]   = {};
            TSU32 m_arrDefault[256] = {};

            SRenderStateTable()
            {
                for (SStateDefault const & Entry : g_arrRenderStateDefaults)
                {
                    m_arrKnown[Entry.m_u32State]   = true;
                    m_arrDefault[Entry.m_u32State] = Entry.m_u32Value;
                }
            }
        };

        SRenderStateTable const & RenderStateTable()
        {
            static SRenderStateTable const s_Table;
            return s_Table;
        }

        D3DMATRIX Identity()
        {
            D3DMATRIX Matrix = {};
            for (TSU32 i = 0; i < 4; ++i)
                Matrix.m[i][i] = 1.0f;
            return Matrix;
        }

        // A channel byte of a colour as a float (0 to 1), its bits.
        TSU64 ChannelFloatBits(TSU32 a_u32Byte)
        {
            return std::bit_cast<TSU32>(static_cast<TSF32>(a_u32Byte) / 255.0f);
        }
        TSU64 ChannelHalfBits(TSU32 a_u32Byte)
        {
            return image::FloatToHalf(static_cast<TSF32>(a_u32Byte) / 255.0f);
        }

        // Whether the rectangle holds the whole surface.
        bool CoversWhole(tagRECT const & a_Rect, D3DSURFACE_DESC const & a_Desc)
        {
            return a_Rect.left <= 0 && a_Rect.top <= 0 && a_Rect.right >= static_cast<TSI32>(a_Desc.Width) &&
                   a_Rect.bottom >= static_cast<TSI32>(a_Desc.Height);
        }

        // The pixel of a 32-bit ARGB colour in a render-target format. The
        // floating-point formats take the channels as 0 to 1, as a clear of
        // such a target does (red first; a format wider than 8 bytes is
        // not filled).
        TSU64 ColourToPixel(D3DFORMAT a_enuFormat, TSU32 a_u32Colour)
        {
            TSU32 const a = a_u32Colour >> 24, r = (a_u32Colour >> 16) & 0xFF, g = (a_u32Colour >> 8) & 0xFF,
                        b = a_u32Colour & 0xFF;
            switch (a_enuFormat)
            {
            case D3DFMT_R32F:
                return ChannelFloatBits(r);
            case D3DFMT_G32R32F:
                return ChannelFloatBits(r) | (ChannelFloatBits(g) << 32);
            case D3DFMT_R16F:
                return ChannelHalfBits(r);
            case D3DFMT_G16R16F:
                return ChannelHalfBits(r) | (ChannelHalfBits(g) << 16);
            case D3DFMT_A16B16G16R16F:
                return ChannelHalfBits(r) | (ChannelHalfBits(g) << 16) | (ChannelHalfBits(b) << 32) |
                       (ChannelHalfBits(a) << 48);
            case D3DFMT_R5G6B5:
                return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
            case D3DFMT_X1R5G5B5:
            case D3DFMT_A1R5G5B5:
                return ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            case D3DFMT_A4R4G4B4:
            case D3DFMT_X4R4G4B4:
                return ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
            case D3DFMT_A8B8G8R8:
            case D3DFMT_X8B8G8R8:
                return (a << 24) | (b << 16) | (g << 8) | r;
            case D3DFMT_R8G8B8:
                return a_u32Colour & 0xFFFFFF;
            default:
                return a_u32Colour;
            }
        }

        TSU32 ClampUnit(TSF32 a_fValue, TSU32 a_u32Max)
        {
            if (!(a_fValue > 0.0f))
                return 0;
            if (a_fValue >= 1.0f)
                return a_u32Max;
            return static_cast<TSU32>(static_cast<TSF64>(a_fValue) * a_u32Max + 0.5);
        }

        bool Intersect(tagRECT & a_Rect, tagRECT const & a_Other)
        {
            a_Rect.left   = a_Rect.left > a_Other.left ? a_Rect.left : a_Other.left;
            a_Rect.top    = a_Rect.top > a_Other.top ? a_Rect.top : a_Other.top;
            a_Rect.right  = a_Rect.right < a_Other.right ? a_Rect.right : a_Other.right;
            a_Rect.bottom = a_Rect.bottom < a_Other.bottom ? a_Rect.bottom : a_Other.bottom;
            return a_Rect.left < a_Rect.right && a_Rect.top < a_Rect.bottom;
        }

        // The leading integer of a text ("256 MB" gives 256).
        TSU32 LeadingNumber(std::string const & a_strText)
        {
            return static_cast<TSU32>(std::strtoul(a_strText.c_str(), nullptr, 10));
        }

        std::uintptr_t Ptr(void const * a_pPointer)
        {
            return reinterpret_cast<std::uintptr_t>(a_pPointer);
        }
    } // namespace

    bool g_IsRenderState(TSU32 a_u32State)
    {
        return a_u32State < 256 && RenderStateTable().m_arrKnown[a_u32State];
    }

    bool g_IsTextureStageState(TSU32 a_u32Type)
    {
        return (a_u32Type >= D3DTSS_COLOROP && a_u32Type <= D3DTSS_TEXCOORDINDEX) ||
               a_u32Type == D3DTSS_BUMPENVLSCALE || a_u32Type == D3DTSS_BUMPENVLOFFSET ||
               a_u32Type == D3DTSS_TEXTURETRANSFORMFLAGS || a_u32Type == D3DTSS_COLORARG0 ||
               a_u32Type == D3DTSS_ALPHAARG0 || a_u32Type == D3DTSS_RESULTARG || a_u32Type == D3DTSS_CONSTANT;
    }

    TSU32 g_VertexCount(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32PrimitiveCount)
    {
        TSU64 const u64Count = a_u32PrimitiveCount;
        TSU64       u64Vertices;
        switch (a_enuType)
        {
        case D3DPT_POINTLIST:
            u64Vertices = u64Count;
            break;
        case D3DPT_LINELIST:
            u64Vertices = 2 * u64Count;
            break;
        case D3DPT_LINESTRIP:
            u64Vertices = u64Count + 1;
            break;
        case D3DPT_TRIANGLELIST:
            u64Vertices = 3 * u64Count;
            break;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            u64Vertices = u64Count + 2;
            break;
        default:
            return 0;
        }
        return u64Vertices > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<TSU32>(u64Vertices);
    }

    // --- construction ----------------------------------------------------------------

    bool CDevice::CheckPresentParameters(D3DPRESENT_PARAMETERS const & a_Parameters)
    {
        TSU32 u32Bytes, u32Edge;
        if (a_Parameters.BackBufferFormat != D3DFMT_UNKNOWN &&
            (!g_GetFormatLayout(a_Parameters.BackBufferFormat, u32Bytes, u32Edge) || u32Edge != 1 ||
             g_IsDepthFormat(a_Parameters.BackBufferFormat)))
            return false;
        if (a_Parameters.BackBufferFormat == D3DFMT_UNKNOWN && !a_Parameters.Windowed)
            return false;
        if (a_Parameters.BackBufferWidth > 8192 || a_Parameters.BackBufferHeight > 8192 ||
            a_Parameters.BackBufferCount > 3)
            return false;
        if (a_Parameters.SwapEffect < D3DSWAPEFFECT_DISCARD || a_Parameters.SwapEffect > D3DSWAPEFFECT_COPY)
            return false;
        // Multisampling needs the discard swap effect.
        if (a_Parameters.MultiSampleType > 16 ||
            (a_Parameters.MultiSampleType != D3DMULTISAMPLE_NONE && a_Parameters.SwapEffect != D3DSWAPEFFECT_DISCARD))
            return false;
        if (a_Parameters.EnableAutoDepthStencil && !g_IsDepthFormat(a_Parameters.AutoDepthStencilFormat))
            return false;
        return true;
    }

    CDevice::CDevice(IDirect3D9 * a_pDirect3D, TSU32 a_u32Adapter, TSU32 a_u32BehaviourFlags,
                     D3DPRESENT_PARAMETERS & a_Parameters)
        : m_pDirect3D(a_pDirect3D), m_u32Adapter(a_u32Adapter), m_u32BehaviourFlags(a_u32BehaviourFlags),
          m_Parameters(a_Parameters)
    {
        m_State = SPipelineState();
        if (CObjectCore * pCore = g_GetCore(a_pDirect3D))
            pCore->AddInternal();
        CreateOwnBuffers();
        a_Parameters = m_Parameters; // the platform writes back what it chose
        SetDefaultState();
        System().m_pLiveDevice = this;
        // Pictures of the presented frames: the last one at the end
        // (KALDER_SCREENSHOT) and every n-th on the way
        // (KALDER_SCREENSHOT_EVERY, the frame number in the name).
        if (char const * pcShot = std::getenv("KALDER_SCREENSHOT"))
            m_strScreenshot = pcShot;
        if (char const * pcEvery = std::getenv("KALDER_SCREENSHOT_EVERY"))
            m_u32ScreenshotEvery = static_cast<TSU32>(std::strtoul(pcEvery, nullptr, 10));
    }

    CDevice::~CDevice()
    {
        if (System().m_pLiveDevice == this)
            System().m_pLiveDevice = nullptr;
        if (CObjectCore * pCore = g_GetCore(m_pDirect3D))
            pCore->ReleaseInternal();
    }

    void CDevice::OnLastPublicRelease()
    {
        // The application let the device go: what it bound and the device's
        // own buffers go with it; resources the application still holds keep
        // the object until they are released.
        if (System().m_pLiveDevice == this)
            System().m_pLiveDevice = nullptr;
        if (!m_strScreenshot.empty() && !FrontBuffer().empty())
            WriteFrontBuffer(m_strScreenshot);
        UnbindAll();
        ReleaseOwnBuffers();
    }

    void CDevice::CreateOwnBuffers()
    {
        if (m_Parameters.BackBufferWidth == 0)
            m_Parameters.BackBufferWidth = 640;
        if (m_Parameters.BackBufferHeight == 0)
            m_Parameters.BackBufferHeight = 480;
        if (m_Parameters.BackBufferFormat == D3DFMT_UNKNOWN)
            m_Parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        if (m_Parameters.BackBufferCount == 0)
            m_Parameters.BackBufferCount = 1;
        D3DSURFACE_DESC Desc = {m_Parameters.BackBufferFormat, D3DRTYPE_SURFACE,
                                D3DUSAGE_RENDERTARGET,         D3DPOOL_DEFAULT,
                                m_Parameters.MultiSampleType,  m_Parameters.MultiSampleQuality,
                                m_Parameters.BackBufferWidth,  m_Parameters.BackBufferHeight};
        // The back buffer can be locked only when the presentation asked for
        // it (flag 1).
        m_pBackBuffer = new CSurface(nullptr, nullptr, Desc, (m_Parameters.Flags & 1) != 0, false);
        m_pBackBuffer->SetUnheldOwner(this);
        if (m_Parameters.EnableAutoDepthStencil)
        {
            Desc.Format  = m_Parameters.AutoDepthStencilFormat;
            Desc.Usage   = D3DUSAGE_DEPTHSTENCIL;
            m_pAutoDepth = new CSurface(nullptr, nullptr, Desc, false, false);
            m_pAutoDepth->SetUnheldOwner(this);
        }
    }

    void CDevice::ReleaseOwnBuffers()
    {
        for (CSurface ** ppSurface : {&m_pBackBuffer, &m_pAutoDepth})
            if (CSurface * pSurface = *ppSurface)
            {
                *ppSurface = nullptr;
                pSurface->SetUnheldOwner(nullptr);
                pSurface->ReleasePublic();
            }
    }

    template <typename T> void CDevice::Bind(T *& a_pSlot, T * a_pObject)
    {
        if (a_pObject)
            g_GetCore(a_pObject)->HoldTarget()->AddInternal();
        T * pOld = a_pSlot;
        a_pSlot  = a_pObject;
        if (pOld)
            g_GetCore(pOld)->HoldTarget()->ReleaseInternal();
    }

    template <typename T, typename I> T * CDevice::Own(I * a_pObject)
    {
        T * pObject = g_GetObject<T>(a_pObject);
        return pObject && pObject->Device() == this ? pObject : nullptr;
    }

    template <typename T, typename I> HRESULT CDevice::SetBound(ECall a_enuCall, I * a_pObject, T *& a_pSlot)
    {
        CCall Call(a_enuCall, Ptr(a_pObject));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        T * pObject = Own<T>(a_pObject);
        if (a_pObject && !pObject)
            return Call.Invalid();
        Bind(a_pSlot, pObject);
        return Call.Done(D3D_OK);
    }

    template <typename I, typename T> HRESULT CDevice::GetBound(ECall a_enuCall, I ** a_ppObject, T * a_pBound)
    {
        CCall Call(a_enuCall);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppObject)
            return Call.Invalid();
        *a_ppObject = a_pBound;
        if (a_pBound)
            a_pBound->AddRef();
        return Call.Done(D3D_OK);
    }

    void CDevice::UnbindAll()
    {
        StreamsChanged();
        for (TSU32 s = 0; s < g_u32Samplers; ++s)
        {
            m_State.m_arrTextures[s] = nullptr;
            if (CObjectCore * pHold = std::exchange(m_arrTextureHolds[s], nullptr))
                pHold->ReleaseInternal();
        }
        for (SStream & Stream : m_State.m_arrStreams)
            Bind(Stream.m_pBuffer, static_cast<CVertexBuffer *>(nullptr));
        Bind(m_State.m_pIndices, static_cast<CIndexBuffer *>(nullptr));
        Bind(m_State.m_pDeclaration, static_cast<CVertexDeclaration *>(nullptr));
        Bind(m_State.m_pVertexShader, static_cast<CVertexShader *>(nullptr));
        Bind(m_State.m_pPixelShader, static_cast<CPixelShader *>(nullptr));
        for (CSurface *& pTarget : m_State.m_arrRenderTargets)
            Bind(pTarget, static_cast<CSurface *>(nullptr));
        Bind(m_State.m_pDepthStencil, static_cast<CSurface *>(nullptr));
    }

    void CDevice::SetDefaultState()
    {
        StreamsChanged();
        UnbindAll();
        SRenderStateTable const & Table = RenderStateTable();
        std::memcpy(m_State.m_arrRenderStates, Table.m_arrDefault, sizeof(m_State.m_arrRenderStates));
        m_State.m_arrRenderStates[D3DRS_ZENABLE] = m_Parameters.EnableAutoDepthStencil ? 1 : 0;
        for (auto & arrSampler : m_State.m_arrSamplerStates)
        {
            std::memset(arrSampler, 0, sizeof(arrSampler));
            arrSampler[D3DSAMP_ADDRESSU]      = D3DTADDRESS_WRAP;
            arrSampler[D3DSAMP_ADDRESSV]      = D3DTADDRESS_WRAP;
            arrSampler[D3DSAMP_ADDRESSW]      = D3DTADDRESS_WRAP;
            arrSampler[D3DSAMP_MAGFILTER]     = D3DTEXF_POINT;
            arrSampler[D3DSAMP_MINFILTER]     = D3DTEXF_POINT;
            arrSampler[D3DSAMP_MIPFILTER]     = D3DTEXF_NONE;
            arrSampler[D3DSAMP_MAXANISOTROPY] = 1;
        }
        for (TSU32 u32Stage = 0; u32Stage < g_u32Stages; ++u32Stage)
        {
            TSU32 * pStage = m_State.m_arrStageStates[u32Stage];
            std::memset(pStage, 0, sizeof(m_State.m_arrStageStates[u32Stage]));
            pStage[D3DTSS_COLOROP]       = u32Stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
            pStage[D3DTSS_COLORARG1]     = D3DTA_TEXTURE;
            pStage[D3DTSS_COLORARG2]     = D3DTA_CURRENT;
            pStage[D3DTSS_ALPHAOP]       = u32Stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
            pStage[D3DTSS_ALPHAARG1]     = D3DTA_TEXTURE;
            pStage[D3DTSS_ALPHAARG2]     = D3DTA_CURRENT;
            pStage[D3DTSS_TEXCOORDINDEX] = u32Stage;
            pStage[D3DTSS_COLORARG0]     = D3DTA_CURRENT;
            pStage[D3DTSS_ALPHAARG0]     = D3DTA_CURRENT;
            pStage[D3DTSS_RESULTARG]     = D3DTA_CURRENT;
        }
        D3DMATRIX const Unit = Identity();
        m_State.m_View       = Unit;
        m_State.m_Projection = Unit;
        for (D3DMATRIX & Matrix : m_State.m_arrTextureMatrices)
            Matrix = Unit;
        for (D3DMATRIX & Matrix : m_State.m_arrWorld)
            Matrix = Unit;
        m_State.m_Viewport = {0, 0, m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight, 0.0f, 1.0f};
        m_State.m_Scissor  = {0, 0, static_cast<TSI32>(m_Parameters.BackBufferWidth),
                              static_cast<TSI32>(m_Parameters.BackBufferHeight)};
        std::memset(&m_State.m_Material, 0, sizeof(m_State.m_Material));
        std::memset(m_State.m_arrLights, 0, sizeof(m_State.m_arrLights));
        for (D3DLIGHT9 & Light : m_State.m_arrLights)
        {
            // The platform's default light: white, directional, along +z.
            Light.Type        = D3DLIGHT_DIRECTIONAL;
            Light.Diffuse     = {1.0f, 1.0f, 1.0f, 0.0f};
            Light.Direction.z = 1.0f;
        }
        std::memset(m_State.m_arrLightEnabled, 0, sizeof(m_State.m_arrLightEnabled));
        std::memset(m_State.m_arrClipPlanes, 0, sizeof(m_State.m_arrClipPlanes));
        for (TSU32 i = 0; i < 256; ++i)
        {
            TSU16 const u16Value         = static_cast<TSU16>(i * 257);
            m_State.m_GammaRamp.red[i]   = u16Value;
            m_State.m_GammaRamp.green[i] = u16Value;
            m_State.m_GammaRamp.blue[i]  = u16Value;
        }
        m_State.m_fNPatch = 0.0f;
        m_State.m_u32FVF  = 0;
        std::memset(m_State.m_arrVertexF, 0, sizeof(m_State.m_arrVertexF));
        std::memset(m_State.m_arrVertexI, 0, sizeof(m_State.m_arrVertexI));
        std::memset(m_State.m_arrVertexB, 0, sizeof(m_State.m_arrVertexB));
        std::memset(m_State.m_arrPixelF, 0, sizeof(m_State.m_arrPixelF));
        std::memset(m_State.m_arrPixelI, 0, sizeof(m_State.m_arrPixelI));
        std::memset(m_State.m_arrPixelB, 0, sizeof(m_State.m_arrPixelB));
        for (SStream & Stream : m_State.m_arrStreams)
        {
            Stream.m_u32Offset = 0;
            Stream.m_u32Stride = 0;
            Stream.m_u32Freq   = 1;
        }
        Bind(m_State.m_arrRenderTargets[0], m_pBackBuffer);
        Bind(m_State.m_pDepthStencil, m_pAutoDepth);
    }

    // --- device, loss and presentation -------------------------------------------------

    HRESULT CDevice::TestCooperativeLevel()
    {
        CCall Call(ECall::TestCooperativeLevel);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        switch (m_enuLoss)
        {
        case ELoss::Lost:
            return Call.Done(D3DERR_DEVICELOST);
        case ELoss::NotReset:
            return Call.Done(D3DERR_DEVICENOTRESET);
        default:
            return Call.Done(D3D_OK);
        }
    }

    TSU32 CDevice::GetAvailableTextureMem()
    {
        CCall Call(ECall::GetAvailableTextureMem);
        if (Call.Injected())
            return 0;
        std::vector<SAdapter> const & arrAdapters = System().m_arrAdapters;
        TSU64                         u64Bytes    = m_u32Adapter < arrAdapters.size()
                                                        ? static_cast<TSU64>(LeadingNumber(arrAdapters[m_u32Adapter].m_strDisplayMemory)) << 20
                                                        : 0;
        TSI64 const                   i64Left     = static_cast<TSI64>(u64Bytes) - m_i64VideoMemoryUsed;
        u64Bytes                                  = i64Left > 0 ? static_cast<TSU64>(i64Left) : 0;
        return u64Bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<TSU32>(u64Bytes);
    }

    HRESULT CDevice::GetDirect3D(IDirect3D9 ** a_ppDirect3D)
    {
        CCall Call(ECall::GetDirect3D);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppDirect3D || !m_pDirect3D)
            return Call.Invalid();
        *a_ppDirect3D = m_pDirect3D;
        m_pDirect3D->AddRef();
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetDeviceCaps(D3DCAPS9 * a_pCaps)
    {
        CCall Call(ECall::GetDeviceCaps);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pCaps)
            return Call.Invalid();
        *a_pCaps                = Caps();
        a_pCaps->DeviceType     = D3DDEVTYPE_HAL;
        a_pCaps->AdapterOrdinal = m_u32Adapter;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS * a_pParameters)
    {
        CCall Call(ECall::GetCreationParameters);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pParameters)
            return Call.Invalid();
        *a_pParameters = {m_u32Adapter, D3DDEVTYPE_HAL, m_Parameters.hDeviceWindow, m_u32BehaviourFlags};
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetDisplayMode(TSU32 a_u32SwapChain, D3DDISPLAYMODE * a_pMode)
    {
        CCall Call(ECall::GetDisplayMode, a_u32SwapChain);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32SwapChain != 0 || !a_pMode)
            return Call.Invalid();
        *a_pMode = {m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight,
                    m_Parameters.FullScreen_RefreshRateInHz, m_Parameters.BackBufferFormat};
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::Reset(D3DPRESENT_PARAMETERS * a_pParameters)
    {
        CCall Call(ECall::Reset, Ptr(a_pParameters));
        if (Call.Injected())
        {
            if (m_enuLoss == ELoss::None)
                m_enuLoss = ELoss::NotReset;
            return Call.Done(Call.Injection());
        }
        if (!a_pParameters || !CheckPresentParameters(*a_pParameters))
            return Call.Invalid();
        if (m_enuLoss == ELoss::Lost)
            return Call.Done(D3DERR_DEVICELOST);
        if (System().m_bRefuseReset && m_u32DefaultPoolObjects > 0)
        {
            // Objects in device memory would outlive the memory: the device
            // stays to be reset.
            m_enuLoss = ELoss::NotReset;
            return Call.Invalid();
        }
        UnbindAll();
        ReleaseOwnBuffers();
        m_Parameters = *a_pParameters;
        CreateOwnBuffers();
        *a_pParameters = m_Parameters;
        SetDefaultState();
        m_enuLoss  = ELoss::None;
        m_bInScene = false;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::Present(tagRECT const * a_pSource, tagRECT const * a_pDestination, HWND__ * a_hWindow,
                             void const * a_pDirtyRegion)
    {
        CCall Call(ECall::Present, Ptr(a_pSource), Ptr(a_pDestination), Ptr(a_hWindow), Ptr(a_pDirtyRegion));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (m_bInScene)
            return Call.Invalid();
        if (m_enuLoss != ELoss::None)
            return Call.Done(D3DERR_DEVICELOST);
        ++m_u32Presents;
        if (IsRasterising())
            ++m_u32DrawnPresents;
        // The presented image becomes the window's front buffer.
        if (m_pBackBuffer)
        {
            // A recorded frame's back buffer is mostly its clear, still
            // waiting: the front buffer takes the fill, not the bytes, and
            // the back buffer keeps it waiting.
            TSU64 u64Pixel = 0;
            m_uFrontBytes  = static_cast<std::size_t>(m_pBackBuffer->Pitch()) * m_pBackBuffer->Rows();
            if (m_pBackBuffer->IsOneWaitingFill(u64Pixel))
            {
                m_bFrontFillWaits    = true;
                m_u64FrontPixel      = u64Pixel;
                m_u32FrontBlockBytes = m_pBackBuffer->BytesPerBlock();
            }
            else
            {
                m_bFrontFillWaits = false;
                m_arrFrontBuffer.assign(m_pBackBuffer->Bits(), m_pBackBuffer->Bits() + m_uFrontBytes);
            }
            m_FrontDesc     = m_pBackBuffer->Desc();
            m_u32FrontPitch = m_pBackBuffer->Pitch();
        }
        if (!m_strScreenshot.empty() && m_u32ScreenshotEvery && m_u32Presents % m_u32ScreenshotEvery == 0)
        {
            std::string       strName = m_strScreenshot;
            std::size_t const uDot    = strName.rfind('.');
            std::size_t const uSlash  = strName.find_last_of("/\\");
            std::size_t const uAt =
                uDot != std::string::npos && (uSlash == std::string::npos || uDot > uSlash) ? uDot : strName.size();
            std::string strFrame = std::to_string(m_u32Presents);
            strFrame.insert(0, strFrame.size() < 6 ? 6 - strFrame.size() : 0, '0');
            strName.insert(uAt, "_" + strFrame);
            WriteFrontBuffer(strName);
        }
        return Call.Done(D3D_OK);
    }

    void CDevice::ApplyFrontFill() const
    {
        if (!m_bFrontFillWaits)
            return;
        m_bFrontFillWaits = false;
        m_arrFrontBuffer.resize(m_uFrontBytes);
        g_FillPixels(m_arrFrontBuffer.data(), m_uFrontBytes, m_u64FrontPixel, m_u32FrontBlockBytes);
    }

    bool CDevice::WriteFrontBuffer(std::string const & a_strPath) const
    {
        ApplyFrontFill();
        if (m_arrFrontBuffer.empty())
            return false;
        image::SPicture Picture;
        Picture.m_enuFormat     = m_FrontDesc.Format;
        Picture.m_u32Width      = m_FrontDesc.Width;
        Picture.m_u32Height     = m_FrontDesc.Height;
        Picture.m_u32RowPitch   = m_u32FrontPitch;
        Picture.m_u32SlicePitch = static_cast<TSU32>(m_arrFrontBuffer.size());
        Picture.m_pView         = m_arrFrontBuffer.data();
        std::vector<TSU8> arrFile;
        if (!image::WritePNG(Picture, arrFile))
            return false;
        std::FILE * pFile = std::fopen(a_strPath.c_str(), "wb");
        if (!pFile)
            return false;
        bool const bWritten = std::fwrite(arrFile.data(), 1, arrFile.size(), pFile) == arrFile.size();
        return std::fclose(pFile) == 0 && bWritten;
    }

    HRESULT CDevice::GetBackBuffer(TSU32 a_u32SwapChain, TSU32 a_u32Buffer, D3DBACKBUFFER_TYPE a_enuType,
                                   IDirect3DSurface9 ** a_ppSurface)
    {
        CCall Call(ECall::GetBackBuffer, a_u32SwapChain, a_u32Buffer, a_enuType);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32SwapChain != 0 || a_u32Buffer != 0 || a_enuType != D3DBACKBUFFER_TYPE_MONO || !a_ppSurface ||
            !m_pBackBuffer)
            return Call.Invalid();
        *a_ppSurface = m_pBackBuffer;
        m_pBackBuffer->AddRef();
        return Call.Done(D3D_OK);
    }

    void CDevice::SetGammaRamp(TSU32 a_u32SwapChain, TSU32 a_u32Flags, D3DGAMMARAMP const * a_pRamp)
    {
        CCall Call(ECall::SetGammaRamp, a_u32SwapChain, a_u32Flags, Ptr(a_pRamp));
        if (Call.Injected())
            return;
        if (a_u32SwapChain != 0 || !a_pRamp || a_u32Flags > D3DSGR_CALIBRATE)
        {
            Call.Invalid();
            return;
        }
        m_State.m_GammaRamp = *a_pRamp;
    }

    void CDevice::GetGammaRamp(TSU32 a_u32SwapChain, D3DGAMMARAMP * a_pRamp)
    {
        CCall Call(ECall::GetGammaRamp, a_u32SwapChain);
        if (Call.Injected())
            return;
        if (a_u32SwapChain != 0 || !a_pRamp)
        {
            Call.Invalid();
            return;
        }
        *a_pRamp = m_State.m_GammaRamp;
    }

    // --- resources ---------------------------------------------------------------------

    bool CDevice::CheckTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth, TSU32 a_u32Levels,
                               TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                               TSU32 & a_u32MakeLevels) const
    {
        TSU32 u32Bytes, u32Edge;
        if (g_IsVendorFormat(a_enuFormat) && !g_IsVendorFormatAnswered(a_enuFormat))
            return false;
        if (!g_GetFormatLayout(a_enuFormat, u32Bytes, u32Edge) || a_u32Width == 0 || a_u32Height == 0 ||
            a_u32Depth == 0 || a_u32Width > Caps().MaxTextureWidth || a_u32Height > Caps().MaxTextureHeight ||
            a_enuPool > D3DPOOL_SCRATCH)
            return false;
        // Compressed textures start with whole blocks.
        if ((a_u32Width % u32Edge) || (a_u32Height % u32Edge))
            return false;
        TSU32 const u32Largest = std::max({a_u32Width, a_u32Height, a_u32Depth});
        TSU32       u32Full    = 1;
        while ((u32Largest >> u32Full) > 0)
            ++u32Full;
        if (a_u32Levels > u32Full)
            return false;
        a_u32MakeLevels    = a_u32Levels ? a_u32Levels : u32Full;
        bool const bTarget = (a_u32Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
        return !((bTarget && a_enuPool != D3DPOOL_DEFAULT) ||
                 ((a_u32Usage & D3DUSAGE_DYNAMIC) && a_enuPool == D3DPOOL_MANAGED) ||
                 (g_IsDepthFormat(a_enuFormat) != ((a_u32Usage & D3DUSAGE_DEPTHSTENCIL) != 0)) ||
                 ((a_u32Usage & D3DUSAGE_RENDERTARGET) && u32Edge != 1));
    }

    HRESULT CDevice::CreateTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels, TSU32 a_u32Usage,
                                   D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, IDirect3DTexture9 ** a_ppTexture,
                                   void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateTexture, a_u32Width, a_u32Height, a_u32Levels, a_enuFormat);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppTexture || a_pSharedHandle)
            return Call.Invalid();
        *a_ppTexture    = nullptr;
        TSU32 u32Levels = 0;
        if (!CheckTexture(a_u32Width, a_u32Height, 1, a_u32Levels, a_u32Usage, a_enuFormat, a_enuPool, u32Levels))
            return Call.Invalid();
        if (g_TextureBytes(a_enuFormat, a_u32Width, a_u32Height, 1, u32Levels) > g_u64MaxResourceBytes)
            return Call.Done(a_enuPool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY);
        *a_ppTexture = new CTexture(this, a_u32Width, a_u32Height, u32Levels, a_u32Usage, a_enuFormat, a_enuPool);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreateCubeTexture(TSU32 a_u32EdgeLength, TSU32 a_u32Levels, TSU32 a_u32Usage,
                                       D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, IDirect3DCubeTexture9 ** a_ppTexture,
                                       void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateCubeTexture, a_u32EdgeLength, a_u32Levels, a_u32Usage, a_enuFormat);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppTexture || a_pSharedHandle)
            return Call.Invalid();
        *a_ppTexture    = nullptr;
        TSU32 u32Levels = 0;
        if (!CheckTexture(a_u32EdgeLength, a_u32EdgeLength, 1, a_u32Levels, a_u32Usage, a_enuFormat, a_enuPool,
                          u32Levels) ||
            (a_u32Usage & D3DUSAGE_DEPTHSTENCIL))
            return Call.Invalid();
        if (6 * g_TextureBytes(a_enuFormat, a_u32EdgeLength, a_u32EdgeLength, 1, u32Levels) > g_u64MaxResourceBytes)
            return Call.Done(a_enuPool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY);
        *a_ppTexture = new CCubeTexture(this, a_u32EdgeLength, u32Levels, a_u32Usage, a_enuFormat, a_enuPool);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreateVolumeTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth, TSU32 a_u32Levels,
                                         TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                                         IDirect3DVolumeTexture9 ** a_ppTexture, void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateVolumeTexture, a_u32Width, a_u32Height, a_u32Depth, a_enuFormat);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppTexture || a_pSharedHandle)
            return Call.Invalid();
        *a_ppTexture    = nullptr;
        TSU32 u32Levels = 0;
        TSU32 u32Bytes, u32Edge;
        // Volumes are neither targets nor compressed here, and keep to the
        // volume extent.
        if (!CheckTexture(a_u32Width, a_u32Height, a_u32Depth, a_u32Levels, a_u32Usage, a_enuFormat, a_enuPool,
                          u32Levels) ||
            (a_u32Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) ||
            !g_GetFormatLayout(a_enuFormat, u32Bytes, u32Edge) || u32Edge != 1 || a_u32Width > Caps().MaxVolumeExtent ||
            a_u32Height > Caps().MaxVolumeExtent || a_u32Depth > Caps().MaxVolumeExtent)
            return Call.Invalid();
        if (g_TextureBytes(a_enuFormat, a_u32Width, a_u32Height, a_u32Depth, u32Levels) > g_u64MaxResourceBytes)
            return Call.Done(a_enuPool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY);
        *a_ppTexture = new CVolumeTexture(this, a_u32Width, a_u32Height, a_u32Depth, u32Levels, a_u32Usage, a_enuFormat,
                                          a_enuPool);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreateVertexBuffer(TSU32 a_u32Length, TSU32 a_u32Usage, TSU32 a_u32FVF, D3DPOOL a_enuPool,
                                        IDirect3DVertexBuffer9 ** a_ppBuffer, void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateVertexBuffer, a_u32Length, a_u32Usage, a_u32FVF, a_enuPool);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppBuffer || a_pSharedHandle)
            return Call.Invalid();
        *a_ppBuffer = nullptr;
        if (a_u32Length == 0 || a_enuPool > D3DPOOL_SYSTEMMEM ||
            ((a_u32Usage & D3DUSAGE_DYNAMIC) && a_enuPool == D3DPOOL_MANAGED) ||
            (a_u32FVF && a_u32Length < D3DXGetFVFVertexSize(a_u32FVF)))
            return Call.Invalid();
        if (a_u32Length > g_u64MaxResourceBytes)
            return Call.Done(a_enuPool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY);
        D3DVERTEXBUFFER_DESC const Desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, a_u32Usage,
                                           a_enuPool,         a_u32Length,           a_u32FVF};
        *a_ppBuffer = new CVertexBuffer(this, Desc, ECall::VertexBuffer_Lock, ECall::VertexBuffer_Unlock);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreateIndexBuffer(TSU32 a_u32Length, TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                                       IDirect3DIndexBuffer9 ** a_ppBuffer, void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateIndexBuffer, a_u32Length, a_u32Usage, a_enuFormat, a_enuPool);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppBuffer || a_pSharedHandle)
            return Call.Invalid();
        *a_ppBuffer = nullptr;
        if (a_u32Length == 0 || a_enuPool > D3DPOOL_SYSTEMMEM ||
            (a_enuFormat != D3DFMT_INDEX16 && a_enuFormat != D3DFMT_INDEX32) ||
            ((a_u32Usage & D3DUSAGE_DYNAMIC) && a_enuPool == D3DPOOL_MANAGED))
            return Call.Invalid();
        if (a_u32Length > g_u64MaxResourceBytes)
            return Call.Done(a_enuPool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY);
        D3DINDEXBUFFER_DESC const Desc = {a_enuFormat, D3DRTYPE_INDEXBUFFER, a_u32Usage, a_enuPool, a_u32Length};
        *a_ppBuffer = new CIndexBuffer(this, Desc, ECall::IndexBuffer_Lock, ECall::IndexBuffer_Unlock);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreateRenderTarget(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                        D3DMULTISAMPLE_TYPE a_enuMultiSample, TSU32 a_u32Quality, TSI32 a_iLockable,
                                        IDirect3DSurface9 ** a_ppSurface, void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateRenderTarget, a_u32Width, a_u32Height, a_enuFormat, a_enuMultiSample);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppSurface || a_pSharedHandle)
            return Call.Invalid();
        *a_ppSurface = nullptr;
        TSU32 u32Bytes, u32Edge;
        if (!g_GetFormatLayout(a_enuFormat, u32Bytes, u32Edge) || u32Edge != 1 || g_IsDepthFormat(a_enuFormat) ||
            a_u32Width == 0 || a_u32Height == 0 || a_u32Width > Caps().MaxTextureWidth ||
            a_u32Height > Caps().MaxTextureHeight || a_enuMultiSample > 16 ||
            static_cast<TSU64>(a_u32Width) * a_u32Height * u32Bytes > g_u64MaxResourceBytes)
            return Call.Invalid();
        D3DSURFACE_DESC const Desc = {a_enuFormat,     D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET,
                                      D3DPOOL_DEFAULT, a_enuMultiSample, a_u32Quality,
                                      a_u32Width,      a_u32Height};
        *a_ppSurface               = new CSurface(this, nullptr, Desc, a_iLockable != 0, true);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreateDepthStencilSurface(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                               D3DMULTISAMPLE_TYPE a_enuMultiSample, TSU32 a_u32Quality, TSI32,
                                               IDirect3DSurface9 ** a_ppSurface, void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateDepthStencilSurface, a_u32Width, a_u32Height, a_enuFormat, a_enuMultiSample);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppSurface || a_pSharedHandle)
            return Call.Invalid();
        *a_ppSurface = nullptr;
        if (!g_IsDepthFormat(a_enuFormat) || a_u32Width == 0 || a_u32Height == 0 ||
            a_u32Width > Caps().MaxTextureWidth || a_u32Height > Caps().MaxTextureHeight || a_enuMultiSample > 16)
            return Call.Invalid();
        D3DSURFACE_DESC const Desc      = {a_enuFormat,     D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL,
                                           D3DPOOL_DEFAULT, a_enuMultiSample, a_u32Quality,
                                           a_u32Width,      a_u32Height};
        bool const            bLockable = a_enuFormat == D3DFMT_D16_LOCKABLE || a_enuFormat == D3DFMT_D32F_LOCKABLE;
        *a_ppSurface                    = new CSurface(this, nullptr, Desc, bLockable, true);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreateOffscreenPlainSurface(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                                 D3DPOOL a_enuPool, IDirect3DSurface9 ** a_ppSurface,
                                                 void * a_pSharedHandle)
    {
        CCall Call(ECall::CreateOffscreenPlainSurface, a_u32Width, a_u32Height, a_enuFormat, a_enuPool);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppSurface || a_pSharedHandle)
            return Call.Invalid();
        *a_ppSurface = nullptr;
        TSU32 u32Bytes, u32Edge;
        if (!g_GetFormatLayout(a_enuFormat, u32Bytes, u32Edge) || a_u32Width == 0 || a_u32Height == 0 ||
            a_enuPool == D3DPOOL_MANAGED || a_enuPool > D3DPOOL_SCRATCH || a_u32Width % u32Edge ||
            a_u32Height % u32Edge || a_u32Width > 16384 || a_u32Height > 16384 ||
            static_cast<TSU64>(a_u32Width) * a_u32Height * u32Bytes > g_u64MaxResourceBytes)
            return Call.Invalid();
        D3DSURFACE_DESC const Desc = {a_enuFormat, D3DRTYPE_SURFACE, 0,          a_enuPool, D3DMULTISAMPLE_NONE,
                                      0,           a_u32Width,       a_u32Height};
        *a_ppSurface               = new CSurface(this, nullptr, Desc, true, a_enuPool == D3DPOOL_DEFAULT);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetRenderTarget(TSU32 a_u32Index, IDirect3DSurface9 * a_pSurface)
    {
        CCall Call(ECall::SetRenderTarget, a_u32Index, Ptr(a_pSurface));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CSurface * pSurface = Own<CSurface>(a_pSurface);
        if (a_u32Index >= g_u32RenderTargets || a_u32Index >= Caps().NumSimultaneousRTs ||
            (a_pSurface && (!pSurface || !(pSurface->Desc().Usage & D3DUSAGE_RENDERTARGET))) ||
            (a_u32Index == 0 && !pSurface))
            return Call.Invalid();
        Bind(m_State.m_arrRenderTargets[a_u32Index], pSurface);
        if (a_u32Index == 0)
        {
            // A new first target resets the viewport and the scissor
            // rectangle to the whole target.
            D3DSURFACE_DESC const & Desc = pSurface->Desc();
            m_State.m_Viewport           = {0, 0, Desc.Width, Desc.Height, 0.0f, 1.0f};
            m_State.m_Scissor            = {0, 0, static_cast<TSI32>(Desc.Width), static_cast<TSI32>(Desc.Height)};
        }
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetRenderTarget(TSU32 a_u32Index, IDirect3DSurface9 ** a_ppSurface)
    {
        CCall Call(ECall::GetRenderTarget, a_u32Index);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Index >= g_u32RenderTargets || !a_ppSurface)
            return Call.Invalid();
        *a_ppSurface = m_State.m_arrRenderTargets[a_u32Index];
        if (!*a_ppSurface)
            return Call.Done(D3DERR_NOTFOUND);
        (*a_ppSurface)->AddRef();
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetDepthStencilSurface(IDirect3DSurface9 * a_pSurface)
    {
        CCall Call(ECall::SetDepthStencilSurface, Ptr(a_pSurface));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CSurface * pSurface = Own<CSurface>(a_pSurface);
        if (a_pSurface && (!pSurface || !(pSurface->Desc().Usage & D3DUSAGE_DEPTHSTENCIL)))
            return Call.Invalid();
        Bind(m_State.m_pDepthStencil, pSurface);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetDepthStencilSurface(IDirect3DSurface9 ** a_ppSurface)
    {
        CCall Call(ECall::GetDepthStencilSurface);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppSurface)
            return Call.Invalid();
        *a_ppSurface = m_State.m_pDepthStencil;
        if (!*a_ppSurface)
            return Call.Done(D3DERR_NOTFOUND);
        (*a_ppSurface)->AddRef();
        return Call.Done(D3D_OK);
    }

    // --- scenes and clearing -----------------------------------------------------------

    HRESULT CDevice::StretchRect(IDirect3DSurface9 * a_pSource, tagRECT const * a_pSourceRect,
                                 IDirect3DSurface9 * a_pTarget, tagRECT const * a_pTargetRect, TSU32 a_u32Filter)
    {
        CCall Call(ECall::StretchRect, Ptr(a_pSource), Ptr(a_pTarget), a_u32Filter);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CSurface * pSource = Own<CSurface>(a_pSource);
        CSurface * pTarget = Own<CSurface>(a_pTarget);
        // Both in device memory, the target a render target or a plain
        // surface, never the same surface, convertible formats.
        if (!pSource || !pTarget || pSource == pTarget || pSource->Desc().Pool != D3DPOOL_DEFAULT ||
            pTarget->Desc().Pool != D3DPOOL_DEFAULT || (pTarget->Desc().Usage & D3DUSAGE_DEPTHSTENCIL) ||
            (pTarget->IsTextureLevel() && !(pTarget->Desc().Usage & D3DUSAGE_RENDERTARGET)) ||
            !image::CanConvert(pSource->Desc().Format) || !image::CanConvert(pTarget->Desc().Format) ||
            image::IsCompressed(pTarget->Desc().Format) || image::IsCompressed(pSource->Desc().Format) ||
            a_u32Filter > D3DTEXF_LINEAR)
            return Call.Invalid();
        tagRECT Source = {0, 0, static_cast<TSI32>(pSource->Desc().Width), static_cast<TSI32>(pSource->Desc().Height)};
        tagRECT Target = {0, 0, static_cast<TSI32>(pTarget->Desc().Width), static_cast<TSI32>(pTarget->Desc().Height)};
        for (auto [pRect, pWhole] : {std::pair{a_pSourceRect, &Source}, std::pair{a_pTargetRect, &Target}})
            if (pRect)
            {
                if (pRect->left < 0 || pRect->top < 0 || pRect->left >= pRect->right || pRect->top >= pRect->bottom ||
                    pRect->right > pWhole->right || pRect->bottom > pWhole->bottom)
                    return Call.Invalid();
                *pWhole = *pRect;
            }
        // A frame the program only records draws nothing, so there is
        // nothing worth copying either.
        if (IsSkippingCopies())
            return Call.Done(D3D_OK);
        TSU32 const u32SW = static_cast<TSU32>(Source.right - Source.left);
        TSU32 const u32SH = static_cast<TSU32>(Source.bottom - Source.top);
        TSU32 const u32TW = static_cast<TSU32>(Target.right - Target.left);
        TSU32 const u32TH = static_cast<TSU32>(Target.bottom - Target.top);
        // The same size in the same format is a copy whatever the filter:
        // every target pixel samples its source pixel's centre.
        if (u32SW == u32TW && u32SH == u32TH && pSource->Desc().Format == pTarget->Desc().Format)
        {
            std::size_t const uRow = static_cast<std::size_t>(u32SW) * pSource->BytesPerBlock();
            for (TSU32 r = 0; r < u32SH; ++r)
                std::memcpy(pTarget->Bits() + (static_cast<std::size_t>(Target.top) + r) * pTarget->Pitch() +
                                static_cast<std::size_t>(Target.left) * pTarget->BytesPerBlock(),
                            pSource->Bits() + (static_cast<std::size_t>(Source.top) + r) * pSource->Pitch() +
                                static_cast<std::size_t>(Source.left) * pSource->BytesPerBlock(),
                            uRow);
            return Call.Done(D3D_OK);
        }
        TSU8 const * pSourceBits = pSource->Bits() + static_cast<std::size_t>(Source.top) * pSource->Pitch() +
                                   static_cast<std::size_t>(Source.left) * pSource->BytesPerBlock();
        TSU8 * const pTargetBits = pTarget->Bits() + static_cast<std::size_t>(Target.top) * pTarget->Pitch() +
                                   static_cast<std::size_t>(Target.left) * pTarget->BytesPerBlock();
        if (a_u32Filter == D3DTEXF_LINEAR && (u32SW != u32TW || u32SH != u32TH))
        {
            // A shrinking (or growing) linear copy reads two source rows a
            // target row: only those are decoded, and bands of target rows
            // are made and written by the raster threads.
            struct SBands
            {
                D3DFORMAT    m_enuSource, m_enuTarget;
                TSU8 const * m_pSource;
                TSU32        m_u32SourcePitch, m_u32SW, m_u32SH, m_u32TW, m_u32TH;
                TSU8 *       m_pTarget;
                TSU32        m_u32TargetPitch;
            } Bands{pSource->Desc().Format,
                    pTarget->Desc().Format,
                    pSourceBits,
                    pSource->Pitch(),
                    u32SW,
                    u32SH,
                    u32TW,
                    u32TH,
                    pTargetBits,
                    pTarget->Pitch()};
            auto const Band = [](void * a_pContext, TSU32 a_u32First, TSU32 a_u32End)
            {
                SBands const & B = *static_cast<SBands const *>(a_pContext);
                // Each thread's band of floats kept from copy to copy.
                thread_local std::vector<TSF32> arrRows;
                arrRows.resize(static_cast<std::size_t>(B.m_u32TW) * (a_u32End - a_u32First) * 4);
                image::ResampleLinearRows(B.m_enuSource, B.m_pSource, B.m_u32SourcePitch, B.m_u32SW, B.m_u32SH,
                                          B.m_u32TW, B.m_u32TH, a_u32First, a_u32End, arrRows.data());
                image::EncodeArea(B.m_enuTarget, arrRows.data(), B.m_u32TW, a_u32End - a_u32First,
                                  B.m_pTarget + static_cast<std::size_t>(a_u32First) * B.m_u32TargetPitch,
                                  B.m_u32TargetPitch);
            };
            RasterRows(u32TH, Band, &Bands);
            return Call.Done(D3D_OK);
        }
        // The rest is a point copy (a change of format at one size, or a
        // point filter): each target pixel is the source pixel Resample's
        // point filter picks, decoded and encoded again. A target row reads
        // one source row, so only that row is decoded, and bands of target
        // rows are made and written by the raster threads (the whole source
        // decoded to floats on the calling thread was a frame's scene copy
        // of 12 MB allocated and converted alone).
        struct SPointBands
        {
            D3DFORMAT    m_enuSource, m_enuTarget;
            TSU8 const * m_pSource;
            TSU32        m_u32SourcePitch, m_u32SW, m_u32SH, m_u32TW, m_u32TH;
            TSU8 *       m_pTarget;
            TSU32        m_u32TargetPitch;
            // Between two of the 8-bit formats of four bytes (a channel a
            // byte, each target byte made from its source byte alone): by
            // byte and value, what the decode and encode give.
            bool m_bBytes;
            TSU8 m_arrBytes[4][256];
        } Bands{pSource->Desc().Format,
                pTarget->Desc().Format,
                pSourceBits,
                pSource->Pitch(),
                u32SW,
                u32SH,
                u32TW,
                u32TH,
                pTargetBits,
                pTarget->Pitch(),
                false,
                {}};
        auto const Bytewise = [](D3DFORMAT a_enuFormat)
        { return a_enuFormat == D3DFMT_A8R8G8B8 || a_enuFormat == D3DFMT_X8R8G8B8; };
        if (Bytewise(Bands.m_enuSource) && Bytewise(Bands.m_enuTarget))
        {
            Bands.m_bBytes = true;
            for (TSU32 v = 0; v < 256; ++v)
            {
                TSU8 const arrIn[4] = {static_cast<TSU8>(v), static_cast<TSU8>(v), static_cast<TSU8>(v),
                                       static_cast<TSU8>(v)};
                TSF32      arrRGBA[4];
                TSU8       arrOut[4] = {};
                image::DecodeArea(Bands.m_enuSource, arrIn, 4, 1, 1, arrRGBA);
                image::EncodeArea(Bands.m_enuTarget, arrRGBA, 1, 1, arrOut, 4);
                for (TSU32 b = 0; b < 4; ++b)
                    Bands.m_arrBytes[b][v] = arrOut[b];
            }
        }
        auto const Band = [](void * a_pContext, TSU32 a_u32First, TSU32 a_u32End)
        {
            SPointBands const & B = *static_cast<SPointBands const *>(a_pContext);
            if (B.m_bBytes)
            {
                for (TSU32 y = a_u32First; y < a_u32End; ++y)
                {
                    TSU32 const  u32SY = static_cast<TSU32>((static_cast<TSU64>(y) * B.m_u32SH) / B.m_u32TH);
                    TSU8 const * pIn   = B.m_pSource + static_cast<std::size_t>(u32SY) * B.m_u32SourcePitch;
                    TSU8 *       pOut  = B.m_pTarget + static_cast<std::size_t>(y) * B.m_u32TargetPitch;
                    for (TSU32 x = 0; x < B.m_u32TW; ++x)
                    {
                        TSU32 const  u32SX = B.m_u32SW == B.m_u32TW
                                                 ? x
                                                 : static_cast<TSU32>((static_cast<TSU64>(x) * B.m_u32SW) / B.m_u32TW);
                        TSU8 const * p     = pIn + 4 * static_cast<std::size_t>(u32SX);
                        for (TSU32 b = 0; b < 4; ++b)
                            pOut[4 * static_cast<std::size_t>(x) + b] = B.m_arrBytes[b][p[b]];
                    }
                }
                return;
            }
            // Each thread's source row and target row of floats, kept from
            // copy to copy.
            thread_local std::vector<TSF32> arrSourceRow, arrTargetRow;
            arrSourceRow.assign(static_cast<std::size_t>(B.m_u32SW) * 4, 0.0f);
            arrTargetRow.resize(static_cast<std::size_t>(B.m_u32TW) * 4);
            TSI64 iDecoded = -1;
            for (TSU32 y = a_u32First; y < a_u32End; ++y)
            {
                TSU32 const u32SY = static_cast<TSU32>((static_cast<TSU64>(y) * B.m_u32SH) / B.m_u32TH);
                if (iDecoded != u32SY)
                {
                    image::DecodeArea(B.m_enuSource, B.m_pSource + static_cast<std::size_t>(u32SY) * B.m_u32SourcePitch,
                                      B.m_u32SourcePitch, B.m_u32SW, 1, arrSourceRow.data());
                    iDecoded = u32SY;
                }
                TSF32 const * pRow = arrSourceRow.data();
                if (B.m_u32SW != B.m_u32TW)
                {
                    for (TSU32 x = 0; x < B.m_u32TW; ++x)
                    {
                        TSU32 const u32SX = static_cast<TSU32>((static_cast<TSU64>(x) * B.m_u32SW) / B.m_u32TW);
                        std::memcpy(arrTargetRow.data() + 4 * static_cast<std::size_t>(x), pRow + 4 * u32SX, 16);
                    }
                    pRow = arrTargetRow.data();
                }
                image::EncodeArea(B.m_enuTarget, pRow, B.m_u32TW, 1,
                                  B.m_pTarget + static_cast<std::size_t>(y) * B.m_u32TargetPitch, B.m_u32TargetPitch);
            }
        };
        RasterRows(u32TH, Band, &Bands);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetRenderTargetData(IDirect3DSurface9 * a_pRenderTarget, IDirect3DSurface9 * a_pTarget)
    {
        CCall Call(ECall::GetRenderTargetData, Ptr(a_pRenderTarget), Ptr(a_pTarget));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CSurface * pSource = Own<CSurface>(a_pRenderTarget);
        CSurface * pTarget = Own<CSurface>(a_pTarget);
        if (!pSource || !pTarget || !(pSource->Desc().Usage & D3DUSAGE_RENDERTARGET) ||
            pTarget->Desc().Pool != D3DPOOL_SYSTEMMEM || pSource->Desc().Format != pTarget->Desc().Format ||
            pSource->Desc().Width != pTarget->Desc().Width || pSource->Desc().Height != pTarget->Desc().Height)
            return Call.Invalid();
        std::memcpy(pTarget->Bits(), pSource->Bits(), static_cast<std::size_t>(pSource->Pitch()) * pSource->Rows());
        return Call.Done(D3D_OK);
    }

    namespace
    {
        // Copies a rectangle of blocks between two surfaces of one format;
        // the rectangle and the point are in pixels, on block edges.
        void CopyArea(CSurface & a_Source, tagRECT const & a_Rect, CSurface & a_Target, TSI32 a_iX, TSI32 a_iY,
                      TSU32 a_u32Edge)
        {
            TSU32 const u32Bytes = a_Source.BytesPerBlock();
            TSU32 const u32Row   = static_cast<TSU32>(a_Rect.right - a_Rect.left + static_cast<TSI32>(a_u32Edge) - 1) /
                                 a_u32Edge * u32Bytes;
            TSU32 const u32Rows =
                static_cast<TSU32>(a_Rect.bottom - a_Rect.top + static_cast<TSI32>(a_u32Edge) - 1) / a_u32Edge;
            for (TSU32 r = 0; r < u32Rows; ++r)
                std::memcpy(a_Target.Bits() + (static_cast<std::size_t>(a_iY) / a_u32Edge + r) * a_Target.Pitch() +
                                static_cast<std::size_t>(a_iX) / a_u32Edge * u32Bytes,
                            a_Source.Bits() +
                                (static_cast<std::size_t>(a_Rect.top) / a_u32Edge + r) * a_Source.Pitch() +
                                static_cast<std::size_t>(a_Rect.left) / a_u32Edge * u32Bytes,
                            u32Row);
        }
    } // namespace

    HRESULT CDevice::UpdateSurface(IDirect3DSurface9 * a_pSource, tagRECT const * a_pSourceRect,
                                   IDirect3DSurface9 * a_pTarget, tagPOINT const * a_pTargetPoint)
    {
        CCall Call(ECall::UpdateSurface, Ptr(a_pSource), Ptr(a_pTarget));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CSurface * pSource = Own<CSurface>(a_pSource);
        CSurface * pTarget = Own<CSurface>(a_pTarget);
        // From system memory into device memory, one format, no depth.
        if (!pSource || !pTarget || pSource == pTarget || pSource->Desc().Pool != D3DPOOL_SYSTEMMEM ||
            pTarget->Desc().Pool != D3DPOOL_DEFAULT || pSource->Desc().Format != pTarget->Desc().Format ||
            (pSource->Desc().Usage & D3DUSAGE_DEPTHSTENCIL) || (pTarget->Desc().Usage & D3DUSAGE_DEPTHSTENCIL))
            return Call.Invalid();
        TSU32 u32Bytes = 0, u32Edge = 1;
        if (!image::GetLayout(pSource->Desc().Format, u32Bytes, u32Edge) || u32Bytes != pSource->BytesPerBlock())
            return Call.Invalid();
        tagRECT Rect = {0, 0, static_cast<TSI32>(pSource->Desc().Width), static_cast<TSI32>(pSource->Desc().Height)};
        if (a_pSourceRect)
        {
            if (a_pSourceRect->left < 0 || a_pSourceRect->top < 0 || a_pSourceRect->left >= a_pSourceRect->right ||
                a_pSourceRect->top >= a_pSourceRect->bottom || a_pSourceRect->right > Rect.right ||
                a_pSourceRect->bottom > Rect.bottom)
                return Call.Invalid();
            Rect = *a_pSourceRect;
        }
        TSI64 const iX = a_pTargetPoint ? a_pTargetPoint->x : 0, iY = a_pTargetPoint ? a_pTargetPoint->y : 0;
        TSI32 const iEdge = static_cast<TSI32>(u32Edge);
        if (iX < 0 || iY < 0 || iX + (Rect.right - Rect.left) > static_cast<TSI64>(pTarget->Desc().Width) ||
            iY + (Rect.bottom - Rect.top) > static_cast<TSI64>(pTarget->Desc().Height) || Rect.left % iEdge ||
            Rect.top % iEdge || iX % iEdge || iY % iEdge ||
            ((Rect.right - Rect.left) % iEdge && Rect.right != static_cast<TSI32>(pSource->Desc().Width)) ||
            ((Rect.bottom - Rect.top) % iEdge && Rect.bottom != static_cast<TSI32>(pSource->Desc().Height)))
            return Call.Invalid();
        CopyArea(*pSource, Rect, *pTarget, static_cast<TSI32>(iX), static_cast<TSI32>(iY), u32Edge);
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::UpdateTexture(IDirect3DBaseTexture9 * a_pSource, IDirect3DBaseTexture9 * a_pTarget)
    {
        CCall Call(ECall::UpdateTexture, Ptr(a_pSource), Ptr(a_pTarget));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        // The source in system memory, the target in device memory, one
        // type and one format, each target level matched by a source level
        // of its sizes (a source with more levels has its largest ones
        // passed over); a cube texture face by face.
        if (!a_pSource || !a_pTarget || a_pSource == a_pTarget || a_pSource->GetType() != a_pTarget->GetType())
            return Call.Invalid();
        std::vector<std::pair<CSurface *, CSurface *>> arrCopies;
        if (a_pSource->GetType() == D3DRTYPE_VOLUMETEXTURE)
        {
            auto * pSource = Own<CVolumeTexture>(static_cast<IDirect3DVolumeTexture9 *>(a_pSource));
            auto * pTarget = Own<CVolumeTexture>(static_cast<IDirect3DVolumeTexture9 *>(a_pTarget));
            if (!pSource || !pTarget || pSource->Pool() != D3DPOOL_SYSTEMMEM || pTarget->Pool() != D3DPOOL_DEFAULT ||
                pSource->GetLevelCount() == 0 || pTarget->GetLevelCount() == 0 ||
                pSource->Level(0).m_Desc.Format != pTarget->Level(0).m_Desc.Format)
                return Call.Invalid();
            std::vector<std::pair<CVolumeTexture::SLevel *, CVolumeTexture::SLevel *>> arrVolumes;
            for (TSU32 t = 0; t < pTarget->GetLevelCount(); ++t)
            {
                CVolumeTexture::SLevel & To    = pTarget->Level(t);
                CVolumeTexture::SLevel * pFrom = nullptr;
                for (TSU32 s = 0; s < pSource->GetLevelCount() && !pFrom; ++s)
                {
                    D3DVOLUME_DESC const & Desc = pSource->Level(s).m_Desc;
                    if (Desc.Width == To.m_Desc.Width && Desc.Height == To.m_Desc.Height &&
                        Desc.Depth == To.m_Desc.Depth)
                        pFrom = &pSource->Level(s);
                }
                if (!pFrom)
                    return Call.Invalid();
                arrVolumes.emplace_back(pFrom, &To);
            }
            for (auto [pFrom, pTo] : arrVolumes)
                std::memcpy(pTo->m_arrBits.data(), pFrom->m_arrBits.data(),
                            std::min(pFrom->m_arrBits.size(), pTo->m_arrBits.size()));
            return Call.Done(D3D_OK);
        }
        if (a_pSource->GetType() == D3DRTYPE_CUBETEXTURE)
        {
            auto * pSource = Own<CCubeTexture>(static_cast<IDirect3DCubeTexture9 *>(a_pSource));
            auto * pTarget = Own<CCubeTexture>(static_cast<IDirect3DCubeTexture9 *>(a_pTarget));
            if (!pSource || !pTarget || pSource->Pool() != D3DPOOL_SYSTEMMEM || pTarget->Pool() != D3DPOOL_DEFAULT ||
                pSource->GetLevelCount() == 0 || pTarget->GetLevelCount() == 0 ||
                pSource->Face(0, 0)->Desc().Format != pTarget->Face(0, 0)->Desc().Format)
                return Call.Invalid();
            for (TSU32 t = 0; t < pTarget->GetLevelCount(); ++t)
            {
                TSU32 const u32Edge = pTarget->Face(0, t)->Desc().Width;
                TSU32       s       = 0;
                while (s < pSource->GetLevelCount() && pSource->Face(0, s)->Desc().Width != u32Edge)
                    ++s;
                if (s == pSource->GetLevelCount())
                    return Call.Invalid();
                for (TSU32 f = 0; f < 6; ++f)
                    arrCopies.emplace_back(pSource->Face(f, s), pTarget->Face(f, t));
            }
        }
        else if (a_pSource->GetType() == D3DRTYPE_TEXTURE)
        {
            CTexture * pSource = Own<CTexture>(static_cast<IDirect3DTexture9 *>(a_pSource));
            CTexture * pTarget = Own<CTexture>(static_cast<IDirect3DTexture9 *>(a_pTarget));
            if (!pSource || !pTarget || pSource->Pool() != D3DPOOL_SYSTEMMEM || pTarget->Pool() != D3DPOOL_DEFAULT ||
                pSource->GetLevelCount() == 0 || pTarget->GetLevelCount() == 0 ||
                pSource->Level(0)->Desc().Format != pTarget->Level(0)->Desc().Format)
                return Call.Invalid();
            for (TSU32 t = 0; t < pTarget->GetLevelCount(); ++t)
            {
                CSurface * pTo   = pTarget->Level(t);
                CSurface * pFrom = nullptr;
                for (TSU32 s = 0; s < pSource->GetLevelCount() && !pFrom; ++s)
                    if (pSource->Level(s)->Desc().Width == pTo->Desc().Width &&
                        pSource->Level(s)->Desc().Height == pTo->Desc().Height)
                        pFrom = pSource->Level(s);
                if (!pFrom)
                    return Call.Invalid();
                arrCopies.emplace_back(pFrom, pTo);
            }
        }
        else
            return Call.Invalid();
        for (auto [pFrom, pTo] : arrCopies)
            std::memcpy(pTo->Bits(), pFrom->Bits(),
                        static_cast<std::size_t>(std::min(pFrom->Pitch(), pTo->Pitch())) * pTo->Rows());
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::ColorFill(IDirect3DSurface9 * a_pSurface, tagRECT const * a_pRect, TSU32 a_u32Colour)
    {
        CCall Call(ECall::ColorFill, Ptr(a_pSurface), a_u32Colour);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CSurface * pSurface = Own<CSurface>(a_pSurface);
        // A render target or a plain surface in device memory, not
        // compressed.
        if (!pSurface || pSurface->Desc().Pool != D3DPOOL_DEFAULT || (pSurface->Desc().Usage & D3DUSAGE_DEPTHSTENCIL) ||
            (pSurface->IsTextureLevel() && !(pSurface->Desc().Usage & D3DUSAGE_RENDERTARGET)) ||
            image::IsCompressed(pSurface->Desc().Format))
            return Call.Invalid();
        tagRECT Rect = {0, 0, static_cast<TSI32>(pSurface->Desc().Width), static_cast<TSI32>(pSurface->Desc().Height)};
        if (a_pRect)
        {
            if (a_pRect->left < 0 || a_pRect->top < 0 || a_pRect->left >= a_pRect->right ||
                a_pRect->top >= a_pRect->bottom || a_pRect->right > Rect.right || a_pRect->bottom > Rect.bottom)
                return Call.Invalid();
            Rect = *a_pRect;
        }
        pSurface->Fill(Rect, ColourToPixel(pSurface->Desc().Format, a_u32Colour));
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::BeginScene()
    {
        CCall Call(ECall::BeginScene);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (m_bInScene)
            return Call.Invalid();
        m_bInScene = true;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::EndScene()
    {
        CCall Call(ECall::EndScene);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!m_bInScene)
            return Call.Invalid();
        m_bInScene = false;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::Clear(TSU32 a_u32Count, tagRECT const * a_pRects, TSU32 a_u32Flags, TSU32 a_u32Colour, TSF32 a_fZ,
                           TSU32 a_u32Stencil)
    {
        CCall Call(ECall::Clear, a_u32Flags, a_u32Colour, g_FloatArg(a_fZ), a_u32Stencil);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CSurface * pDepth = m_State.m_pDepthStencil;
        if ((a_u32Count == 0) != (a_pRects == nullptr) || a_u32Flags == 0 ||
            (a_u32Flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) ||
            ((a_u32Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !pDepth) ||
            ((a_u32Flags & D3DCLEAR_STENCIL) && !g_HasStencil(pDepth->Desc().Format)) || a_fZ < 0.0f || a_fZ > 1.0f)
            return Call.Invalid();
        D3DVIEWPORT9 const & Viewport = m_State.m_Viewport;
        tagRECT              Area     = {static_cast<TSI32>(Viewport.X), static_cast<TSI32>(Viewport.Y),
                                         static_cast<TSI32>(Viewport.X + Viewport.Width),
                                         static_cast<TSI32>(Viewport.Y + Viewport.Height)};
        if (m_State.m_arrRenderStates[D3DRS_SCISSORTESTENABLE] && !Intersect(Area, m_State.m_Scissor))
            return Call.Done(D3D_OK);
        std::vector<tagRECT> arrAreas;
        if (a_pRects)
        {
            for (TSU32 i = 0; i < a_u32Count; ++i)
            {
                tagRECT Rect = a_pRects[i];
                if (Intersect(Rect, Area))
                    arrAreas.push_back(Rect);
            }
        }
        else
            arrAreas.push_back(Area);
        for (tagRECT const & Rect : arrAreas)
        {
            if (a_u32Flags & D3DCLEAR_TARGET)
                for (CSurface * pTarget : m_State.m_arrRenderTargets)
                    if (pTarget)
                    {
                        TSU64 const u64Pixel = ColourToPixel(pTarget->Desc().Format, a_u32Colour);
                        if (CoversWhole(Rect, pTarget->Desc()))
                            pTarget->FillWhole(u64Pixel);
                        else
                            pTarget->Fill(Rect, u64Pixel);
                    }
            if (a_u32Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))
                ClearDepth(*pDepth, Rect, a_u32Flags, a_fZ, a_u32Stencil);
        }
        return Call.Done(D3D_OK);
    }

    void CDevice::ClearDepth(CSurface & a_Depth, tagRECT a_Rect, TSU32 a_u32Flags, TSF32 a_fZ, TSU32 a_u32Stencil)
    {
        D3DSURFACE_DESC const & Desc  = a_Depth.Desc();
        tagRECT const           Whole = {0, 0, static_cast<TSI32>(Desc.Width), static_cast<TSI32>(Desc.Height)};
        if (!Intersect(a_Rect, Whole))
            return;
        bool const bDepth   = (a_u32Flags & D3DCLEAR_ZBUFFER) != 0;
        bool const bStencil = (a_u32Flags & D3DCLEAR_STENCIL) != 0;
        // Depth in the high bits, stencil in the low ones.
        TSU32 u32Depth = 0, u32DepthMask = 0, u32StencilMask = 0;
        switch (Desc.Format)
        {
        case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE:
            u32Depth     = ClampUnit(a_fZ, 0xFFFF);
            u32DepthMask = 0xFFFF;
            break;
        case D3DFMT_D15S1:
            u32Depth       = ClampUnit(a_fZ, 0x7FFF) << 1;
            u32DepthMask   = 0xFFFE;
            u32StencilMask = 0x1;
            break;
        case D3DFMT_D32:
            u32Depth     = ClampUnit(a_fZ, 0xFFFFFFFFu);
            u32DepthMask = 0xFFFFFFFFu;
            break;
        case D3DFMT_D32F_LOCKABLE:
            u32Depth     = FloatBits(a_fZ);
            u32DepthMask = 0xFFFFFFFFu;
            break;
        default: // the 24-bit depth formats
            u32Depth       = ClampUnit(a_fZ, 0xFFFFFF) << 8;
            u32DepthMask   = 0xFFFFFF00u;
            u32StencilMask = Desc.Format == D3DFMT_D24X8 ? 0 : (Desc.Format == D3DFMT_D24X4S4 ? 0xF : 0xFF);
            break;
        }
        TSU32 const u32Bytes = a_Depth.BytesPerBlock();
        TSU32 const u32Mask  = (bDepth ? u32DepthMask : 0) | (bStencil ? u32StencilMask : 0);
        TSU32 const u32Value = ((bDepth ? u32Depth : 0) | (bStencil ? (a_u32Stencil & u32StencilMask) : 0)) & u32Mask;
        // Every frame clears the whole buffer: the pixel size is fixed per
        // loop so that each pixel is one load and store, not a library call.
        if (u32Bytes == 4)
            ClearDepthRows<TSU32>(a_Depth, a_Rect, u32Mask, u32Value);
        else if (u32Bytes == 2)
            ClearDepthRows<TSU16>(a_Depth, a_Rect, u32Mask, u32Value);
    }

    template <typename T>
    void CDevice::ClearDepthRows(CSurface & a_Depth, tagRECT const & a_Rect, TSU32 a_u32Mask, TSU32 a_u32Value)
    {
        T const tMask  = static_cast<T>(a_u32Mask);
        T const tValue = static_cast<T>(a_u32Value);
        if (tMask == static_cast<T>(~T(0)) && CoversWhole(a_Rect, a_Depth.Desc()))
        {
            a_Depth.FillWhole(static_cast<TSU64>(tValue));
            return;
        }
        if (tMask == static_cast<T>(~T(0)) && a_Rect.top < a_Rect.bottom)
        {
            // Every bit replaced: one row, then copies of it.
            std::size_t const uRowBytes = static_cast<std::size_t>(a_Rect.right - a_Rect.left) * sizeof(T);
            TSU8 * const      pFirst    = a_Depth.Bits() + static_cast<std::size_t>(a_Rect.top) * a_Depth.Pitch() +
                                  static_cast<std::size_t>(a_Rect.left) * sizeof(T);
            for (std::size_t uOffset = 0; uOffset < uRowBytes; uOffset += sizeof(T))
                std::memcpy(pFirst + uOffset, &tValue, sizeof(T));
            for (TSI32 y = a_Rect.top + 1; y < a_Rect.bottom; ++y)
                std::memcpy(pFirst + static_cast<std::size_t>(y - a_Rect.top) * a_Depth.Pitch(), pFirst, uRowBytes);
            return;
        }
        for (TSI32 y = a_Rect.top; y < a_Rect.bottom; ++y)
        {
            TSU8 * pRow = a_Depth.Bits() + static_cast<std::size_t>(y) * a_Depth.Pitch();
            for (TSI32 x = a_Rect.left; x < a_Rect.right; ++x)
            {
                TSU8 * pPixel = pRow + static_cast<std::size_t>(x) * sizeof(T);
                T      tPixel;
                std::memcpy(&tPixel, pPixel, sizeof(T));
                tPixel = static_cast<T>((tPixel & static_cast<T>(~tMask)) | tValue);
                std::memcpy(pPixel, &tPixel, sizeof(T));
            }
        }
    }

    // --- fixed-function state -------------------------------------------------------

    namespace
    {
        // A counted read of one state record into the caller's, and a write
        // of the caller's record; a null record is an invalid call.
        template <typename T> HRESULT ReadRecord(ECall a_enuCall, T const & a_State, T * a_pOut)
        {
            CCall Call(a_enuCall);
            if (Call.Injected())
                return Call.Done(Call.Injection());
            if (!a_pOut)
                return Call.Invalid();
            *a_pOut = a_State;
            return Call.Done(D3D_OK);
        }

        template <typename T> HRESULT WriteRecord(ECall a_enuCall, T const * a_pIn, T & a_State)
        {
            CCall Call(a_enuCall, Ptr(a_pIn));
            if (Call.Injected())
                return Call.Done(Call.Injection());
            if (!a_pIn)
                return Call.Invalid();
            a_State = *a_pIn;
            return Call.Done(D3D_OK);
        }

        D3DMATRIX * TransformSlot(SPipelineState & a_State, TSU32 a_u32Transform)
        {
            if (a_u32Transform == D3DTS_VIEW)
                return &a_State.m_View;
            if (a_u32Transform == D3DTS_PROJECTION)
                return &a_State.m_Projection;
            if (a_u32Transform >= D3DTS_TEXTURE0 && a_u32Transform <= D3DTS_TEXTURE7)
                return &a_State.m_arrTextureMatrices[a_u32Transform - D3DTS_TEXTURE0];
            if (a_u32Transform >= D3DTS_WORLD && a_u32Transform < D3DTS_WORLD + 256)
                return &a_State.m_arrWorld[a_u32Transform - D3DTS_WORLD];
            return nullptr;
        }
    } // namespace

    HRESULT CDevice::SetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX const * a_pMatrix)
    {
        CCall Call(ECall::SetTransform, a_enuState, Ptr(a_pMatrix));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        D3DMATRIX * pSlot = TransformSlot(m_State, a_enuState);
        if (!pSlot || !a_pMatrix)
            return Call.Invalid();
        *pSlot = *a_pMatrix;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX * a_pMatrix)
    {
        CCall Call(ECall::GetTransform, a_enuState);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        D3DMATRIX * pSlot = TransformSlot(m_State, a_enuState);
        if (!pSlot || !a_pMatrix)
            return Call.Invalid();
        *a_pMatrix = *pSlot;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetViewport(D3DVIEWPORT9 const * a_pViewport)
    {
        CCall Call(ECall::SetViewport, a_pViewport ? a_pViewport->X : 0, a_pViewport ? a_pViewport->Y : 0,
                   a_pViewport ? a_pViewport->Width : 0, a_pViewport ? a_pViewport->Height : 0);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pViewport)
            return Call.Invalid();
        // The viewport must lie inside the first render target, with depths
        // between 0 and 1.
        CSurface const * pTarget   = m_State.m_arrRenderTargets[0];
        TSU64 const      u64Right  = static_cast<TSU64>(a_pViewport->X) + a_pViewport->Width;
        TSU64 const      u64Bottom = static_cast<TSU64>(a_pViewport->Y) + a_pViewport->Height;
        if (a_pViewport->Width == 0 || a_pViewport->Height == 0 || !pTarget || u64Right > pTarget->Desc().Width ||
            u64Bottom > pTarget->Desc().Height || !(a_pViewport->MinZ >= 0.0f && a_pViewport->MinZ <= 1.0f) ||
            !(a_pViewport->MaxZ >= 0.0f && a_pViewport->MaxZ <= 1.0f))
            return Call.Invalid();
        m_State.m_Viewport = *a_pViewport;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetViewport(D3DVIEWPORT9 * a_pViewport)
    {
        return ReadRecord(ECall::GetViewport, m_State.m_Viewport, a_pViewport);
    }

    HRESULT CDevice::SetMaterial(D3DMATERIAL9 const * a_pMaterial)
    {
        return WriteRecord(ECall::SetMaterial, a_pMaterial, m_State.m_Material);
    }

    HRESULT CDevice::GetMaterial(D3DMATERIAL9 * a_pMaterial)
    {
        return ReadRecord(ECall::GetMaterial, m_State.m_Material, a_pMaterial);
    }

    HRESULT CDevice::SetLight(TSU32 a_u32Index, D3DLIGHT9 const * a_pLight)
    {
        CCall Call(ECall::SetLight, a_u32Index, Ptr(a_pLight));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Index >= g_u32Lights || !a_pLight || a_pLight->Type < D3DLIGHT_POINT ||
            a_pLight->Type > D3DLIGHT_DIRECTIONAL)
            return Call.Invalid();
        m_State.m_arrLights[a_u32Index] = *a_pLight;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetLight(TSU32 a_u32Index, D3DLIGHT9 * a_pLight)
    {
        CCall Call(ECall::GetLight, a_u32Index);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Index >= g_u32Lights || !a_pLight)
            return Call.Invalid();
        *a_pLight = m_State.m_arrLights[a_u32Index];
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::LightEnable(TSU32 a_u32Index, TSI32 a_iEnable)
    {
        CCall Call(ECall::LightEnable, a_u32Index, static_cast<TSU32>(a_iEnable));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Index >= g_u32Lights)
            return Call.Invalid();
        m_State.m_arrLightEnabled[a_u32Index] = a_iEnable ? 1 : 0;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetLightEnable(TSU32 a_u32Index, TSI32 * a_piEnable)
    {
        CCall Call(ECall::GetLightEnable, a_u32Index);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Index >= g_u32Lights || !a_piEnable)
            return Call.Invalid();
        *a_piEnable = m_State.m_arrLightEnabled[a_u32Index];
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetClipPlane(TSU32 a_u32Index, TSF32 const * a_pfPlane)
    {
        CCall Call(ECall::SetClipPlane, a_u32Index, Ptr(a_pfPlane));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Index >= g_u32ClipPlanes || !a_pfPlane)
            return Call.Invalid();
        std::memcpy(m_State.m_arrClipPlanes[a_u32Index], a_pfPlane, 4 * sizeof(TSF32));
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetClipPlane(TSU32 a_u32Index, TSF32 * a_pfPlane)
    {
        CCall Call(ECall::GetClipPlane, a_u32Index);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Index >= g_u32ClipPlanes || !a_pfPlane)
            return Call.Invalid();
        std::memcpy(a_pfPlane, m_State.m_arrClipPlanes[a_u32Index], 4 * sizeof(TSF32));
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)
    {
        CCall Call(ECall::SetRenderState, a_enuState, a_u32Value);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!g_IsRenderState(a_enuState))
            return Call.Invalid();
        m_State.m_arrRenderStates[a_enuState] = a_u32Value;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 * a_pu32Value)
    {
        CCall Call(ECall::GetRenderState, a_enuState);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!g_IsRenderState(a_enuState) || !a_pu32Value)
            return Call.Invalid();
        *a_pu32Value = m_State.m_arrRenderStates[a_enuState];
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 * a_pTexture)
    {
        CCall Call(ECall::SetTexture, a_u32Sampler, Ptr(a_pTexture));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CObjectCore * pCore = g_GetCore(a_pTexture);
        if (a_u32Sampler >= g_u32Samplers || (a_pTexture && !pCore))
            return Call.Invalid();
        // Textures in system memory cannot be sampled. The object found
        // above tells its kind: no second look-up, and the three texture
        // classes answer their device and hold without a virtual call.
        D3DPOOL       enuPool = D3DPOOL_DEFAULT;
        CObjectCore * pHold   = nullptr;
        if (pCore)
        {
            void const * pKind  = pCore->Kind();
            CDevice *    pOwner = nullptr;
            if (pKind == &g_KindTag<IDirect3DTexture9>)
            {
                CTexture * pTexture = static_cast<CTexture *>(pCore);
                pOwner = pTexture->Device(), enuPool = pTexture->Pool(), pHold = pTexture->HoldTarget();
            }
            else if (pKind == &g_KindTag<IDirect3DCubeTexture9>)
            {
                CCubeTexture * pTexture = static_cast<CCubeTexture *>(pCore);
                pOwner = pTexture->Device(), enuPool = pTexture->Pool(), pHold = pTexture->HoldTarget();
            }
            else if (pKind == &g_KindTag<IDirect3DVolumeTexture9>)
            {
                CVolumeTexture * pTexture = static_cast<CVolumeTexture *>(pCore);
                pOwner = pTexture->Device(), enuPool = pTexture->Pool(), pHold = pTexture->HoldTarget();
            }
            else
                pOwner = pCore->Device(), pHold = pCore->HoldTarget();
            if (pOwner != this)
                return Call.Invalid();
        }
        if (enuPool == D3DPOOL_SYSTEMMEM || enuPool == D3DPOOL_SCRATCH)
            return Call.Invalid();
        // The texture the sampler holds already keeps its hold.
        IDirect3DBaseTexture9 *& pSlot = m_State.m_arrTextures[a_u32Sampler];
        if (pSlot != a_pTexture)
        {
            if (pHold)
                pHold->AddInternal();
            pSlot = a_pTexture;
            if (CObjectCore * pOld = std::exchange(m_arrTextureHolds[a_u32Sampler], pHold))
                pOld->ReleaseInternal();
        }
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 ** a_ppTexture)
    {
        CCall Call(ECall::GetTexture, a_u32Sampler);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Sampler >= g_u32Samplers || !a_ppTexture)
            return Call.Invalid();
        *a_ppTexture = m_State.m_arrTextures[a_u32Sampler];
        if (*a_ppTexture)
            (*a_ppTexture)->AddRef();
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 a_u32Value)
    {
        CCall Call(ECall::SetTextureStageState, a_u32Stage, a_enuType, a_u32Value);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Stage >= g_u32Stages || !g_IsTextureStageState(a_enuType))
            return Call.Invalid();
        m_State.m_arrStageStates[a_u32Stage][a_enuType] = a_u32Value;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 * a_pu32Value)
    {
        CCall Call(ECall::GetTextureStageState, a_u32Stage, a_enuType);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Stage >= g_u32Stages || !g_IsTextureStageState(a_enuType) || !a_pu32Value)
            return Call.Invalid();
        *a_pu32Value = m_State.m_arrStageStates[a_u32Stage][a_enuType];
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value)
    {
        CCall Call(ECall::SetSamplerState, a_u32Sampler, a_enuType, a_u32Value);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Sampler >= g_u32Samplers || a_enuType < D3DSAMP_ADDRESSU || a_enuType > D3DSAMP_DMAPOFFSET)
            return Call.Invalid();
        m_State.m_arrSamplerStates[a_u32Sampler][a_enuType] = a_u32Value;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 * a_pu32Value)
    {
        CCall Call(ECall::GetSamplerState, a_u32Sampler, a_enuType);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Sampler >= g_u32Samplers || a_enuType < D3DSAMP_ADDRESSU || a_enuType > D3DSAMP_DMAPOFFSET ||
            !a_pu32Value)
            return Call.Invalid();
        *a_pu32Value = m_State.m_arrSamplerStates[a_u32Sampler][a_enuType];
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetScissorRect(tagRECT const * a_pRect)
    {
        CCall Call(ECall::SetScissorRect, a_pRect ? static_cast<TSU32>(a_pRect->left) : 0,
                   a_pRect ? static_cast<TSU32>(a_pRect->top) : 0, a_pRect ? static_cast<TSU32>(a_pRect->right) : 0,
                   a_pRect ? static_cast<TSU32>(a_pRect->bottom) : 0);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pRect || a_pRect->left > a_pRect->right || a_pRect->top > a_pRect->bottom)
            return Call.Invalid();
        m_State.m_Scissor = *a_pRect;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetScissorRect(tagRECT * a_pRect)
    {
        return ReadRecord(ECall::GetScissorRect, m_State.m_Scissor, a_pRect);
    }

    HRESULT CDevice::SetNPatchMode(TSF32 a_fSegments)
    {
        CCall Call(ECall::SetNPatchMode, g_FloatArg(a_fSegments));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        m_State.m_fNPatch = a_fSegments;
        return Call.Done(D3D_OK);
    }

    TSF32 CDevice::GetNPatchMode()
    {
        CCall Call(ECall::GetNPatchMode);
        return Call.Injected() ? 0.0f : m_State.m_fNPatch;
    }

    // --- draws ---------------------------------------------------------------------------

    HRESULT CDevice::CheckVertexStreams(CCall & a_Call, TSU32 a_u32FirstVertex, TSU32 a_u32VertexCount)
    {
        if (m_u64StreamsMeasured != m_u64StreamGeneration)
        {
            MeasureVertexStreams();
            m_u64StreamsMeasured = m_u64StreamGeneration;
        }
        if (!m_bStreamsUsable || static_cast<TSU64>(a_u32FirstVertex) + a_u32VertexCount > m_u64VertexLimit)
            return a_Call.Invalid();
        return D3D_OK;
    }

    void CDevice::MeasureVertexStreams()
    {
        m_bStreamsUsable           = false;
        m_u64VertexLimit           = 0;
        bool arrUsed[g_u32Streams] = {};
        if (m_State.m_pDeclaration)
        {
            for (D3DVERTEXELEMENT9 const & Element : m_State.m_pDeclaration->Elements())
                if (Element.Stream >= g_u32Streams)
                    return;
                else
                    arrUsed[Element.Stream] = true;
        }
        else if (m_State.m_u32FVF)
            arrUsed[0] = true;
        else
            return; // nothing says what a vertex is
        TSU32 const u32Stream0   = m_State.m_arrStreams[0].m_u32Freq;
        TSU64 const u64Instances = (u32Stream0 & D3DSTREAMSOURCE_INDEXEDDATA) ? (u32Stream0 & 0x3FFFFFFFu) : 1;
        // A stream of vertices holds (size - offset) / stride of them: a
        // draw's first vertex plus its count may reach that of the shortest.
        TSU64 u64Limit = ~0ull;
        for (TSU32 s = 0; s < g_u32Streams; ++s)
        {
            if (!arrUsed[s])
                continue;
            SStream const & Stream = m_State.m_arrStreams[s];
            if (!Stream.m_pBuffer || Stream.m_u32Stride == 0)
                return;
            TSU64 const u64Size = Stream.m_pBuffer->Desc().Size;
            if (Stream.m_u32Offset > u64Size)
                return;
            if (Stream.m_u32Freq & D3DSTREAMSOURCE_INSTANCEDATA)
            {
                // One element per `divider` instances, whatever the draw.
                TSU64 const u64Divider = (Stream.m_u32Freq & 0x3FFFFFFFu) ? (Stream.m_u32Freq & 0x3FFFFFFFu) : 1;
                TSU64 const u64End     = static_cast<TSU64>(Stream.m_u32Offset) +
                                     ((u64Instances + u64Divider - 1) / u64Divider) * Stream.m_u32Stride;
                if (u64End > u64Size)
                    return;
            }
            else
                u64Limit = std::min<TSU64>(u64Limit, (u64Size - Stream.m_u32Offset) / Stream.m_u32Stride);
        }
        m_bStreamsUsable = true;
        m_u64VertexLimit = u64Limit;
    }

    HRESULT CDevice::CheckIndices(CCall & a_Call, void const * a_pIndices, bool a_b32Bit, TSU32 a_u32Count,
                                  TSU32 a_u32MinIndex, TSU32 a_u32VertexCount)
    {
        if (a_u32Count == 0)
            return D3D_OK;
        // The least and the greatest index decide: a loop without an early
        // exit, which the compiler turns into vector instructions (a batch
        // of sprites hands over tens of thousands of indices).
        TSU64 const  u64End = static_cast<TSU64>(a_u32MinIndex) + a_u32VertexCount;
        TSU8 const * pBytes = static_cast<TSU8 const *>(a_pIndices);
        TSU32        u32Min = 0xFFFFFFFFu, u32Max = 0;
        if (a_b32Bit)
            for (TSU32 i = 0; i < a_u32Count; ++i)
            {
                TSU32 u32Index;
                std::memcpy(&u32Index, pBytes + 4 * static_cast<std::size_t>(i), 4);
                u32Min = std::min(u32Min, u32Index);
                u32Max = std::max(u32Max, u32Index);
            }
        else
        {
            // 16-bit indices compared as signed halves with the top bit
            // flipped, which keeps their order: the base instruction set has
            // a signed 16-bit least and greatest, eight indices at a time,
            // where unsigned ones widen each index to 32 bits first.
            TSI16 i16Min = INT16_MAX, i16Max = INT16_MIN;
            TSU32 i = 0;
            // Thirty-two at a time into four pairs of lanes that do not
            // wait on each other (one pair would make each step wait on
            // the one before), then the rest one by one; a draw of fewer
            // goes one by one alone.
            if (a_u32Count >= 32)
            {
                __m128i const Flip = _mm_set1_epi16(INT16_MIN);
                __m128i       arrMin[4], arrMax[4];
                for (TSU32 k = 0; k < 4; ++k)
                    arrMin[k] = _mm_set1_epi16(INT16_MAX), arrMax[k] = _mm_set1_epi16(INT16_MIN);
                for (; i + 32 <= a_u32Count; i += 32)
                    for (TSU32 k = 0; k < 4; ++k)
                    {
                        __m128i const Keys = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<__m128i const *>(
                                                               pBytes + 2 * static_cast<std::size_t>(i + 8 * k))),
                                                           Flip);
                        arrMin[k]          = _mm_min_epi16(arrMin[k], Keys);
                        arrMax[k]          = _mm_max_epi16(arrMax[k], Keys);
                    }
                __m128i Min = _mm_min_epi16(_mm_min_epi16(arrMin[0], arrMin[1]), _mm_min_epi16(arrMin[2], arrMin[3]));
                __m128i Max = _mm_max_epi16(_mm_max_epi16(arrMax[0], arrMax[1]), _mm_max_epi16(arrMax[2], arrMax[3]));
                Min         = _mm_min_epi16(Min, _mm_shuffle_epi32(Min, _MM_SHUFFLE(1, 0, 3, 2)));
                Max         = _mm_max_epi16(Max, _mm_shuffle_epi32(Max, _MM_SHUFFLE(1, 0, 3, 2)));
                Min         = _mm_min_epi16(Min, _mm_shuffle_epi32(Min, _MM_SHUFFLE(2, 3, 0, 1)));
                Max         = _mm_max_epi16(Max, _mm_shuffle_epi32(Max, _MM_SHUFFLE(2, 3, 0, 1)));
                Min         = _mm_min_epi16(Min, _mm_shufflelo_epi16(Min, _MM_SHUFFLE(2, 3, 0, 1)));
                Max         = _mm_max_epi16(Max, _mm_shufflelo_epi16(Max, _MM_SHUFFLE(2, 3, 0, 1)));
                i16Min      = static_cast<TSI16>(_mm_extract_epi16(Min, 0));
                i16Max      = static_cast<TSI16>(_mm_extract_epi16(Max, 0));
            }
            for (; i < a_u32Count; ++i)
            {
                TSU16 u16Index;
                std::memcpy(&u16Index, pBytes + 2 * static_cast<std::size_t>(i), 2);
                TSI16 const i16Key = static_cast<TSI16>(u16Index ^ 0x8000u);
                i16Min             = std::min(i16Min, i16Key);
                i16Max             = std::max(i16Max, i16Key);
            }
            u32Min = static_cast<TSU16>(i16Min) ^ 0x8000u;
            u32Max = static_cast<TSU16>(i16Max) ^ 0x8000u;
        }
        if (u32Min < a_u32MinIndex || u32Max >= u64End)
            return a_Call.Invalid();
        return D3D_OK;
    }

    void CDevice::FillRasterStreams(SRasterDraw & a_Draw) const
    {
        for (TSU32 s = 0; s < g_u32Streams; ++s)
        {
            SStream const & Stream           = m_State.m_arrStreams[s];
            a_Draw.m_arrStreams[s].m_u32Freq = Stream.m_u32Freq;
            if (!Stream.m_pBuffer || Stream.m_u32Offset > Stream.m_pBuffer->Desc().Size)
                continue;
            a_Draw.m_arrStreams[s].m_pBytes    = Stream.m_pBuffer->Bits() + Stream.m_u32Offset;
            a_Draw.m_arrStreams[s].m_u64Bytes  = Stream.m_pBuffer->Desc().Size - Stream.m_u32Offset;
            a_Draw.m_arrStreams[s].m_u32Stride = Stream.m_u32Stride;
        }
    }

    HRESULT CDevice::DrawPrimitive(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32StartVertex, TSU32 a_u32PrimitiveCount)
    {
        CCall Call(ECall::DrawPrimitive, a_enuType, a_u32StartVertex, a_u32PrimitiveCount);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        TSU32 const u32Vertices = g_VertexCount(a_enuType, a_u32PrimitiveCount);
        if (!m_bInScene || u32Vertices == 0 || a_u32PrimitiveCount > Caps().MaxPrimitiveCount)
            return Call.Invalid();
        HRESULT const Result = CheckVertexStreams(Call, a_u32StartVertex, u32Vertices);
        if (FAILED(Result))
            return Result;
        // While rasterising is off a draw passes no pixels: the streams
        // are not gathered for it.
        if (IsRasterising())
        {
            SRasterDraw Draw;
            Draw.m_enuType        = a_enuType;
            Draw.m_u32Primitives  = a_u32PrimitiveCount;
            Draw.m_u32FirstVertex = a_u32StartVertex;
            Draw.m_u32VertexCount = u32Vertices;
            FillRasterStreams(Draw);
            m_u64PassedPixels += RasterDraw(m_State, Draw);
        }
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE a_enuType, TSI32 a_iBaseVertex, TSU32 a_u32MinIndex,
                                          TSU32 a_u32VertexCount, TSU32 a_u32StartIndex, TSU32 a_u32PrimitiveCount)
    {
        CCall Call(ECall::DrawIndexedPrimitive, a_enuType, static_cast<TSU32>(a_iBaseVertex), a_u32StartIndex,
                   a_u32PrimitiveCount);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        TSU32 const    u32Indices = g_VertexCount(a_enuType, a_u32PrimitiveCount);
        CIndexBuffer * pIndices   = m_State.m_pIndices;
        if (!m_bInScene || u32Indices == 0 || !pIndices || a_u32VertexCount == 0 ||
            a_u32PrimitiveCount > Caps().MaxPrimitiveCount)
            return Call.Invalid();
        bool const  b32Bit      = pIndices->Desc().Format == D3DFMT_INDEX32;
        TSU64 const u64IndexEnd = (static_cast<TSU64>(a_u32StartIndex) + u32Indices) * (b32Bit ? 4 : 2);
        TSI64 const i64First    = static_cast<TSI64>(a_iBaseVertex) + a_u32MinIndex;
        if (u64IndexEnd > pIndices->Desc().Size || i64First < 0 || i64First > 0xFFFFFFFFll)
            return Call.Invalid();
        TSU64 const u64Range  = (static_cast<TSU64>(a_u32StartIndex) << 32) | u32Indices;
        TSU64 const u64Bounds = (static_cast<TSU64>(a_u32MinIndex) << 32) | a_u32VertexCount;
        HRESULT     Result    = D3D_OK;
        if (!pIndices->IsCheckedRange(u64Range, u64Bounds))
        {
            Result = CheckIndices(Call, pIndices->Bits() + static_cast<std::size_t>(a_u32StartIndex) * (b32Bit ? 4 : 2),
                                  b32Bit, u32Indices, a_u32MinIndex, a_u32VertexCount);
            if (SUCCEEDED(Result))
                pIndices->SetCheckedRange(u64Range, u64Bounds);
        }
        if (SUCCEEDED(Result))
            Result = CheckVertexStreams(Call, static_cast<TSU32>(i64First), a_u32VertexCount);
        if (FAILED(Result))
            return Result;
        if (IsRasterising())
        {
            SRasterDraw Draw;
            Draw.m_enuType        = a_enuType;
            Draw.m_u32Primitives  = a_u32PrimitiveCount;
            Draw.m_u32FirstVertex = static_cast<TSU32>(i64First);
            Draw.m_u32VertexCount = a_u32VertexCount;
            Draw.m_pIndices       = pIndices->Bits() + static_cast<std::size_t>(a_u32StartIndex) * (b32Bit ? 4 : 2);
            Draw.m_b32BitIndices  = b32Bit;
            Draw.m_iBaseVertex    = a_iBaseVertex;
            FillRasterStreams(Draw);
            m_u64PassedPixels += RasterDraw(m_State, Draw);
        }
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32PrimitiveCount, void const * a_pVertices,
                                     TSU32 a_u32Stride)
    {
        CCall Call(ECall::DrawPrimitiveUP, a_enuType, a_u32PrimitiveCount, Ptr(a_pVertices), a_u32Stride);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!m_bInScene || g_VertexCount(a_enuType, a_u32PrimitiveCount) == 0 || !a_pVertices || a_u32Stride == 0 ||
            (!m_State.m_pDeclaration && !m_State.m_u32FVF))
            return Call.Invalid();
        {
            SRasterDraw Draw;
            Draw.m_enuType        = a_enuType;
            Draw.m_u32Primitives  = a_u32PrimitiveCount;
            Draw.m_u32VertexCount = g_VertexCount(a_enuType, a_u32PrimitiveCount);
            // Only stream 0 comes from the caller's memory.
            Draw.m_arrStreams[0].m_pBytes    = static_cast<TSU8 const *>(a_pVertices);
            Draw.m_arrStreams[0].m_u64Bytes  = static_cast<TSU64>(Draw.m_u32VertexCount) * a_u32Stride;
            Draw.m_arrStreams[0].m_u32Stride = a_u32Stride;
            m_u64PassedPixels += RasterDraw(m_State, Draw);
        }
        // The platform leaves stream 0 unbound after a draw from user memory.
        Bind(m_State.m_arrStreams[0].m_pBuffer, static_cast<CVertexBuffer *>(nullptr));
        m_State.m_arrStreams[0].m_u32Offset = 0;
        m_State.m_arrStreams[0].m_u32Stride = 0;
        StreamsChanged();
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32MinIndex, TSU32 a_u32VertexCount,
                                            TSU32 a_u32PrimitiveCount, void const * a_pIndices,
                                            D3DFORMAT a_enuIndexFormat, void const * a_pVertices, TSU32 a_u32Stride)
    {
        CCall Call(ECall::DrawIndexedPrimitiveUP, a_enuType, a_u32MinIndex, a_u32VertexCount, a_u32PrimitiveCount);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        TSU32 const u32Indices = g_VertexCount(a_enuType, a_u32PrimitiveCount);
        if (!m_bInScene || u32Indices == 0 || !a_pIndices || !a_pVertices || a_u32Stride == 0 ||
            a_u32VertexCount == 0 || (a_enuIndexFormat != D3DFMT_INDEX16 && a_enuIndexFormat != D3DFMT_INDEX32) ||
            (!m_State.m_pDeclaration && !m_State.m_u32FVF))
            return Call.Invalid();
        HRESULT const Result = CheckIndices(Call, a_pIndices, a_enuIndexFormat == D3DFMT_INDEX32, u32Indices,
                                            a_u32MinIndex, a_u32VertexCount);
        if (FAILED(Result))
            return Result;
        {
            SRasterDraw Draw;
            Draw.m_enuType                   = a_enuType;
            Draw.m_u32Primitives             = a_u32PrimitiveCount;
            Draw.m_u32FirstVertex            = a_u32MinIndex;
            Draw.m_u32VertexCount            = a_u32VertexCount;
            Draw.m_pIndices                  = a_pIndices;
            Draw.m_b32BitIndices             = a_enuIndexFormat == D3DFMT_INDEX32;
            Draw.m_arrStreams[0].m_pBytes    = static_cast<TSU8 const *>(a_pVertices);
            Draw.m_arrStreams[0].m_u64Bytes  = (static_cast<TSU64>(a_u32MinIndex) + a_u32VertexCount) * a_u32Stride;
            Draw.m_arrStreams[0].m_u32Stride = a_u32Stride;
            m_u64PassedPixels += RasterDraw(m_State, Draw);
        }
        // Stream 0 and the indices are unbound afterwards.
        Bind(m_State.m_arrStreams[0].m_pBuffer, static_cast<CVertexBuffer *>(nullptr));
        m_State.m_arrStreams[0].m_u32Offset = 0;
        m_State.m_arrStreams[0].m_u32Stride = 0;
        StreamsChanged();
        Bind(m_State.m_pIndices, static_cast<CIndexBuffer *>(nullptr));
        return Call.Done(D3D_OK);
    }

    // --- vertex input and shaders --------------------------------------------------------

    HRESULT CDevice::CreateVertexDeclaration(D3DVERTEXELEMENT9 const *      a_pElements,
                                             IDirect3DVertexDeclaration9 ** a_ppDeclaration)
    {
        CCall Call(ECall::CreateVertexDeclaration, Ptr(a_pElements));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pElements || !a_ppDeclaration)
            return Call.Invalid();
        *a_ppDeclaration = nullptr;
        std::vector<D3DVERTEXELEMENT9> arrElements;
        // At most 64 elements before the end marker.
        for (TSU32 i = 0;; ++i)
        {
            if (i > 64)
                return Call.Invalid();
            D3DVERTEXELEMENT9 const & Element = a_pElements[i];
            if (Element.Stream == 0xFF)
                break;
            if (Element.Stream >= 16 || Element.Type >= D3DDECLTYPE_UNUSED)
                return Call.Invalid();
            arrElements.push_back(Element);
        }
        *a_ppDeclaration = new CVertexDeclaration(this, std::move(arrElements));
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9 * a_pDeclaration)
    {
        // A declaration replaces the vertex format and the other way round.
        HRESULT const Result =
            SetBound<CVertexDeclaration>(ECall::SetVertexDeclaration, a_pDeclaration, m_State.m_pDeclaration);
        if (SUCCEEDED(Result))
            m_State.m_u32FVF = 0;
        StreamsChanged();
        return Result;
    }

    HRESULT CDevice::GetVertexDeclaration(IDirect3DVertexDeclaration9 ** a_ppDeclaration)
    {
        return GetBound(ECall::GetVertexDeclaration, a_ppDeclaration, m_State.m_pDeclaration);
    }

    HRESULT CDevice::SetFVF(TSU32 a_u32FVF)
    {
        CCall Call(ECall::SetFVF, a_u32FVF);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32FVF && D3DXGetFVFVertexSize(a_u32FVF) == 0)
            return Call.Invalid();
        Bind(m_State.m_pDeclaration, static_cast<CVertexDeclaration *>(nullptr));
        m_State.m_u32FVF = a_u32FVF;
        StreamsChanged();
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetFVF(TSU32 * a_pu32FVF)
    {
        CCall Call(ECall::GetFVF);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pu32FVF)
            return Call.Invalid();
        *a_pu32FVF = m_State.m_u32FVF;
        return Call.Done(D3D_OK);
    }

    namespace
    {
        // The tokens of a shader function from its version token to its end
        // token (0x0000FFFF), comments skipped whole (their bodies may hold
        // any value); empty when the version is not of the kind or above what
        // the adapter runs, or no end comes within a sane length.
        std::vector<TSU32> ReadShaderTokens(TSU32 const * a_pFunction, TSU32 a_u32Kind, TSU32 a_u32MaxVersion)
        {
            if (!a_pFunction || (a_pFunction[0] & 0xFFFF0000u) != a_u32Kind ||
                (a_pFunction[0] & 0xFFFF) > (a_u32MaxVersion & 0xFFFF))
                return {};
            TSU32 const u32Tokens = CountShaderTokens(a_pFunction, 1u << 20);
            return std::vector<TSU32>(a_pFunction, a_pFunction + u32Tokens);
        }
    } // namespace

    HRESULT CDevice::CreateVertexShader(TSU32 const * a_pFunction, IDirect3DVertexShader9 ** a_ppShader)
    {
        CCall Call(ECall::CreateVertexShader, Ptr(a_pFunction));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppShader)
            return Call.Invalid();
        *a_ppShader               = nullptr;
        std::vector<TSU32> Tokens = ReadShaderTokens(a_pFunction, 0xFFFE0000u, Caps().VertexShaderVersion);
        if (Tokens.empty())
            return Call.Invalid();
        *a_ppShader = new CVertexShader(this, std::move(Tokens));
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::CreatePixelShader(TSU32 const * a_pFunction, IDirect3DPixelShader9 ** a_ppShader)
    {
        CCall Call(ECall::CreatePixelShader, Ptr(a_pFunction));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_ppShader)
            return Call.Invalid();
        *a_ppShader               = nullptr;
        std::vector<TSU32> Tokens = ReadShaderTokens(a_pFunction, 0xFFFF0000u, Caps().PixelShaderVersion);
        if (Tokens.empty())
            return Call.Invalid();
        *a_ppShader = new CPixelShader(this, std::move(Tokens));
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetVertexShader(IDirect3DVertexShader9 * a_pShader)
    {
        return SetBound<CVertexShader>(ECall::SetVertexShader, a_pShader, m_State.m_pVertexShader);
    }

    HRESULT CDevice::GetVertexShader(IDirect3DVertexShader9 ** a_ppShader)
    {
        return GetBound(ECall::GetVertexShader, a_ppShader, m_State.m_pVertexShader);
    }

    HRESULT CDevice::SetPixelShader(IDirect3DPixelShader9 * a_pShader)
    {
        return SetBound<CPixelShader>(ECall::SetPixelShader, a_pShader, m_State.m_pPixelShader);
    }

    HRESULT CDevice::GetPixelShader(IDirect3DPixelShader9 ** a_ppShader)
    {
        return GetBound(ECall::GetPixelShader, a_ppShader, m_State.m_pPixelShader);
    }

    namespace
    {
        // Whether `a_u32Count` registers from `a_u32Start` lie in a register
        // file of `a_u32Registers`, and the offset of the first value.
        bool RegisterRange(TSU32 a_u32Registers, TSU32 a_u32Width, TSU32 a_u32Start, TSU32 a_u32Count,
                           void const * a_pData, std::size_t & a_Offset, std::size_t & a_Count)
        {
            if (!a_pData || static_cast<TSU64>(a_u32Start) + a_u32Count > a_u32Registers)
                return false;
            a_Offset = static_cast<std::size_t>(a_u32Start) * a_u32Width;
            a_Count  = static_cast<std::size_t>(a_u32Count) * a_u32Width;
            return true;
        }

        template <typename T>
        bool WriteRegisters(T * a_pFile, TSU32 a_u32Registers, TSU32 a_u32Width, TSU32 a_u32Start, TSU32 a_u32Count,
                            T const * a_pFrom)
        {
            std::size_t Offset, Count;
            if (!RegisterRange(a_u32Registers, a_u32Width, a_u32Start, a_u32Count, a_pFrom, Offset, Count))
                return false;
            std::memcpy(a_pFile + Offset, a_pFrom, Count * sizeof(T));
            return true;
        }

        template <typename T>
        bool ReadRegisters(T const * a_pFile, TSU32 a_u32Registers, TSU32 a_u32Width, TSU32 a_u32Start,
                           TSU32 a_u32Count, T * a_pTo)
        {
            std::size_t Offset, Count;
            if (!RegisterRange(a_u32Registers, a_u32Width, a_u32Start, a_u32Count, a_pTo, Offset, Count))
                return false;
            std::memcpy(a_pTo, a_pFile + Offset, Count * sizeof(T));
            return true;
        }
    } // namespace

#define TS_D3D9_CONSTANTS(NAME, TYPE, FILE, REGISTERS, WIDTH)                                                          \
    HRESULT CDevice::Set##NAME(TSU32 a_u32Start, TYPE const * a_pData, TSU32 a_u32Count)                               \
    {                                                                                                                  \
        CCall Call(ECall::Set##NAME, a_u32Start, Ptr(a_pData), a_u32Count);                                            \
        if (Call.Injected())                                                                                           \
            return Call.Done(Call.Injection());                                                                        \
        if (!WriteRegisters<TYPE>(&FILE, REGISTERS, WIDTH, a_u32Start, a_u32Count, a_pData))                           \
            return Call.Invalid();                                                                                     \
        return Call.Done(D3D_OK);                                                                                      \
    }                                                                                                                  \
    HRESULT CDevice::Get##NAME(TSU32 a_u32Start, TYPE * a_pData, TSU32 a_u32Count)                                     \
    {                                                                                                                  \
        CCall Call(ECall::Get##NAME, a_u32Start, a_u32Count);                                                          \
        if (Call.Injected())                                                                                           \
            return Call.Done(Call.Injection());                                                                        \
        if (!ReadRegisters<TYPE>(&FILE, REGISTERS, WIDTH, a_u32Start, a_u32Count, a_pData))                            \
            return Call.Invalid();                                                                                     \
        return Call.Done(D3D_OK);                                                                                      \
    }

    TS_D3D9_CONSTANTS(VertexShaderConstantF, TSF32, m_State.m_arrVertexF[0][0], g_u32VertexConstantsF, 4)
    TS_D3D9_CONSTANTS(VertexShaderConstantI, TSI32, m_State.m_arrVertexI[0][0], g_u32ConstantsIB, 4)
    TS_D3D9_CONSTANTS(VertexShaderConstantB, TSI32, m_State.m_arrVertexB[0], g_u32ConstantsIB, 1)
    TS_D3D9_CONSTANTS(PixelShaderConstantF, TSF32, m_State.m_arrPixelF[0][0], g_u32PixelConstantsF, 4)
    TS_D3D9_CONSTANTS(PixelShaderConstantI, TSI32, m_State.m_arrPixelI[0][0], g_u32ConstantsIB, 4)
    TS_D3D9_CONSTANTS(PixelShaderConstantB, TSI32, m_State.m_arrPixelB[0], g_u32ConstantsIB, 1)
#undef TS_D3D9_CONSTANTS

    HRESULT CDevice::SetStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 * a_pBuffer, TSU32 a_u32Offset,
                                     TSU32 a_u32Stride)
    {
        CCall Call(ECall::SetStreamSource, a_u32Stream, Ptr(a_pBuffer), a_u32Offset, a_u32Stride);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        CVertexBuffer * pBuffer = Own<CVertexBuffer>(a_pBuffer);
        if (a_u32Stream >= g_u32Streams || (a_pBuffer && !pBuffer) || (pBuffer && a_u32Offset > pBuffer->Desc().Size) ||
            a_u32Stride > Caps().MaxStreamStride || (a_u32Offset & 3))
            return Call.Invalid();
        SStream & Stream = m_State.m_arrStreams[a_u32Stream];
        StreamsChanged();
        Bind(Stream.m_pBuffer, pBuffer);
        Stream.m_u32Offset = a_u32Offset;
        Stream.m_u32Stride = a_u32Stride;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 ** a_ppBuffer, TSU32 * a_pu32Offset,
                                     TSU32 * a_pu32Stride)
    {
        CCall Call(ECall::GetStreamSource, a_u32Stream);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Stream >= g_u32Streams || !a_ppBuffer || !a_pu32Offset || !a_pu32Stride)
            return Call.Invalid();
        SStream const & Stream = m_State.m_arrStreams[a_u32Stream];
        *a_ppBuffer            = Stream.m_pBuffer;
        if (Stream.m_pBuffer)
            Stream.m_pBuffer->AddRef();
        *a_pu32Offset = Stream.m_u32Offset;
        *a_pu32Stride = Stream.m_u32Stride;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetStreamSourceFreq(TSU32 a_u32Stream, TSU32 a_u32Divider)
    {
        CCall Call(ECall::SetStreamSourceFreq, a_u32Stream, a_u32Divider);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        bool const bIndexed  = (a_u32Divider & D3DSTREAMSOURCE_INDEXEDDATA) != 0;
        bool const bInstance = (a_u32Divider & D3DSTREAMSOURCE_INSTANCEDATA) != 0;
        // Instance data never feeds stream 0, and a stream is one or the
        // other; a divider of 0 means nothing.
        if (a_u32Stream >= g_u32Streams || (bIndexed && bInstance) || (bInstance && a_u32Stream == 0) ||
            (a_u32Divider & 0x3FFFFFFFu) == 0)
            return Call.Invalid();
        m_State.m_arrStreams[a_u32Stream].m_u32Freq = a_u32Divider;
        StreamsChanged();
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::GetStreamSourceFreq(TSU32 a_u32Stream, TSU32 * a_pu32Divider)
    {
        CCall Call(ECall::GetStreamSourceFreq, a_u32Stream);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Stream >= g_u32Streams || !a_pu32Divider)
            return Call.Invalid();
        *a_pu32Divider = m_State.m_arrStreams[a_u32Stream].m_u32Freq;
        return Call.Done(D3D_OK);
    }

    HRESULT CDevice::SetIndices(IDirect3DIndexBuffer9 * a_pBuffer)
    {
        return SetBound<CIndexBuffer>(ECall::SetIndices, a_pBuffer, m_State.m_pIndices);
    }

    HRESULT CDevice::GetIndices(IDirect3DIndexBuffer9 ** a_ppBuffer)
    {
        return GetBound(ECall::GetIndices, a_ppBuffer, m_State.m_pIndices);
    }

    HRESULT CDevice::CreateQuery(D3DQUERYTYPE a_enuType, IDirect3DQuery9 ** a_ppQuery)
    {
        CCall Call(ECall::CreateQuery, a_enuType);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_enuType != D3DQUERYTYPE_EVENT && a_enuType != D3DQUERYTYPE_OCCLUSION)
            return Call.Done(D3DERR_NOTAVAILABLE);
        if (a_ppQuery)
            *a_ppQuery = new CQuery(this, a_enuType);
        return Call.Done(D3D_OK);
    }

    // --- the test side -------------------------------------------------------------------

    IDirect3DDevice9 * GetLiveDevice()
    {
        return System().m_pLiveDevice;
    }

    void LoseDevice()
    {
        if (CDevice * pDevice = System().m_pLiveDevice)
            pDevice->SetLoss(CDevice::ELoss::Lost);
    }

    void AllowReset()
    {
        if (CDevice * pDevice = System().m_pLiveDevice)
            if (pDevice->GetLoss() == CDevice::ELoss::Lost)
                pDevice->SetLoss(CDevice::ELoss::NotReset);
    }

    TSU32 GetDefaultPoolObjectCount()
    {
        CDevice * pDevice = System().m_pLiveDevice;
        return pDevice ? pDevice->GetDefaultPoolCount() : 0;
    }

    TSU32 GetPresentCount()
    {
        CDevice * pDevice = System().m_pLiveDevice;
        return pDevice ? pDevice->GetPresentCount() : 0;
    }

    TSU32 GetDrawnPresentCount()
    {
        CDevice * pDevice = System().m_pLiveDevice;
        return pDevice ? pDevice->GetDrawnPresentCount() : 0;
    }

    std::vector<TSU32> GetFrontBuffer(TSU32 * a_pu32Width, TSU32 * a_pu32Height)
    {
        std::vector<TSU32> arrPixels;
        CDevice *          pDevice = System().m_pLiveDevice;
        TSU32              u32W = 0, u32H = 0;
        if (pDevice && !pDevice->FrontBuffer().empty())
        {
            D3DSURFACE_DESC const & Desc = pDevice->FrontBufferDesc();
            u32W                         = Desc.Width;
            u32H                         = Desc.Height;
            std::vector<TSF32> arrColours(static_cast<std::size_t>(u32W) * u32H * 4);
            image::DecodeArea(Desc.Format, pDevice->FrontBuffer().data(),
                              static_cast<TSU32>(pDevice->FrontBuffer().size() / std::max<TSU32>(u32H, 1)), u32W, u32H,
                              arrColours.data());
            arrPixels.resize(static_cast<std::size_t>(u32W) * u32H);
            for (std::size_t i = 0; i < arrPixels.size(); ++i)
            {
                TSU32 u32Pixel = 0;
                for (TSU32 c = 0; c < 3; ++c)
                    u32Pixel = (u32Pixel << 8) |
                               static_cast<TSU32>(std::clamp(arrColours[4 * i + c], 0.0f, 1.0f) * 255.0f + 0.5f);
                arrPixels[i] = u32Pixel;
            }
        }
        if (a_pu32Width)
            *a_pu32Width = u32W;
        if (a_pu32Height)
            *a_pu32Height = u32H;
        return arrPixels;
    }

    bool WriteFrontBufferPNG(char const * a_pcPath)
    {
        CDevice * pDevice = System().m_pLiveDevice;
        return pDevice && a_pcPath && pDevice->WriteFrontBuffer(a_pcPath);
    }
} // namespace d3d9

#ifndef TS_D3D9DEVICE_H_INCLUDED
#define TS_D3D9DEVICE_H_INCLUDED

// The stand-in device and its resources (inside of the stand-in; callers use
// ts_d3d9.h). The device holds the whole pipeline state with the platform's
// defaults; bindings hold internal references, so a bound object outlives
// its application's last Release until it is unbound.

#include "ts_d3d9internal.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace d3d9
{
    class CDevice;
    struct SRasterDraw;
    struct SShaderProgram;

    // Caps of an adapter (the defaults for an unknown one).
    D3DCAPS9 const & GetAdapterCaps(TSU32 a_u32Adapter);

    // One surface: a level of a texture, a render target, a depth-stencil
    // surface, an off-screen surface or one of the device's own buffers.
    // The memory holds the rows (blocks for DXT) with pitch = width in blocks
    // times bytes per block.
    class CSurface : public TObject<IDirect3DSurface9>
    {
    public:
        // A surface of its own (a_pContainer null) or a level of a texture,
        // whose references are the texture's.
        CSurface(CDevice * a_pDevice, IUnknown * a_pContainer, D3DSURFACE_DESC const & a_Desc, bool a_bLockable,
                 bool a_bCountsAsDefaultPool);

        TSU32           AddRef() override;
        TSU32           Release() override;
        CDevice *       Device() const override;
        CObjectCore *   HoldTarget() override;
        HRESULT         GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
        HRESULT         GetDesc(D3DSURFACE_DESC * a_pDesc) override;
        HRESULT         LockRect(D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect, TSU32 a_u32Flags) override;
        HRESULT         UnlockRect() override;

        // The lock and unlock without counting, for the container's own
        // methods.
        HRESULT DoLock(CCall & a_Call, D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect, TSU32 a_u32Flags);
        HRESULT DoUnlock(CCall & a_Call);

        D3DSURFACE_DESC const & Desc() const { return m_Desc; }
        // The bytes, with a whole fill that waits (see FillWhole) done first.
        TSU8 * Bits()
        {
            if (m_bFillWaits.load(std::memory_order_acquire))
                ApplyWaitingFill();
            return m_arrBits.data();
        }
        TSU32 Pitch() const { return m_u32Pitch; }
        // Rows of pixels, or of blocks for the DXT formats.
        TSU32 Rows() const { return (m_Desc.Height + m_u32BlockEdge - 1) / m_u32BlockEdge; }
        TSU32 BytesPerBlock() const { return m_u32BlockBytes; }
        bool  IsLocked() const { return m_bLocked; }
        bool  IsTextureLevel() const { return m_pContainer != nullptr; }
        TSU32 GetLastLockFlags() const { return m_u32LastLockFlags; }

        // Fills a rectangle (clipped to the surface) with one pixel value of
        // BytesPerBlock() bytes, little-endian.
        void Fill(tagRECT const & a_Rect, TSU64 a_u64Pixel);
        // Fills the whole surface so. In a frame that is only recorded, not
        // drawn (IsRasterising false), the fill waits until the bytes are
        // next asked for, and a later whole fill replaces it: the targets a
        // recorded frame clears cost nothing until a drawn frame, a lock or
        // a copy reads them.
        void FillWhole(TSU64 a_u64Pixel);
        // Whether the bytes are one whole fill that still waits, every byte
        // of them (no row padding): its pixel value then, the bytes as they
        // are.
        bool IsOneWaitingFill(TSU64 & a_u64Pixel);

    private:
        void ApplyWaitingFill();
        void FillBytes(tagRECT const & a_Rect, TSU64 a_u64Pixel);

        IUnknown *        m_pContainer;
        D3DSURFACE_DESC   m_Desc;
        bool              m_bLockable;
        TSU32             m_u32BlockBytes = 0;
        TSU32             m_u32BlockEdge  = 1;
        TSU32             m_u32Pitch      = 0;
        std::vector<TSU8> m_arrBits;
        bool              m_bLocked          = false;
        TSU32             m_u32LastLockFlags = 0;
        CReadOnlyWatch    m_Watch;
        // The whole fill that waits: its pixel, and whether there is one
        // (a drawn frame's threads may be the first to ask for the bytes).
        std::atomic<bool> m_bFillWaits{false};
        TSU64             m_u64WaitingPixel = 0;
        std::mutex        m_FillMutex;
    };

    // Writes one pixel value of `a_u32BlockBytes` bytes (1 to 8,
    // little-endian; any other size writes nothing) over `a_uBytes` bytes
    // from `a_pBytes`, as many whole pixels as fit.
    void g_FillPixels(TSU8 * a_pBytes, std::size_t a_uBytes, TSU64 a_u64Pixel, TSU32 a_u32BlockBytes);

    // Whether the levels of a texture of this usage and pool can be locked:
    // render targets and depth textures never, textures in device memory
    // only when dynamic.
    bool g_IsLockable(TSU32 a_u32Usage, D3DPOOL a_enuPool);
    // The bytes the levels of a texture take (each level a `a_u32Depth`
    // slices deep, halving like its sides); the platform refuses a texture
    // beyond g_u64MaxResourceBytes.
    TSU64 g_TextureBytes(D3DFORMAT a_enuFormat, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth,
                         TSU32 a_u32Levels);

    class CTexture final : public TObject<IDirect3DTexture9>
    {
    public:
        CTexture(CDevice * a_pDevice, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels, TSU32 a_u32Usage,
                 D3DFORMAT a_enuFormat, D3DPOOL a_enuPool);
        ~CTexture() override;

        HRESULT         GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
        TSU32           SetLOD(TSU32 a_u32Lod) override;
        TSU32           GetLOD() override { return m_u32Lod; }
        TSU32           GetLevelCount() override { return static_cast<TSU32>(m_arrLevels.size()); }
        HRESULT         GetLevelDesc(TSU32 a_u32Level, D3DSURFACE_DESC * a_pDesc) override;
        HRESULT         GetSurfaceLevel(TSU32 a_u32Level, IDirect3DSurface9 ** a_ppSurface) override;
        HRESULT         LockRect(TSU32 a_u32Level, D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect,
                                 TSU32 a_u32Flags) override;
        HRESULT         UnlockRect(TSU32 a_u32Level) override;

        CSurface * Level(TSU32 a_u32Level) { return m_arrLevels[a_u32Level]; }
        D3DPOOL    Pool() const { return m_enuPool; }

        // The number of levels of a full chain down to 1 x 1.
        static TSU32 FullChain(TSU32 a_u32Width, TSU32 a_u32Height);

    private:
        D3DPOOL                 m_enuPool;
        TSU32                   m_u32Lod = 0;
        std::vector<CSurface *> m_arrLevels;
    };

    // Six faces of square levels, face by face.
    class CCubeTexture final : public TObject<IDirect3DCubeTexture9>
    {
    public:
        CCubeTexture(CDevice * a_pDevice, TSU32 a_u32Edge, TSU32 a_u32Levels, TSU32 a_u32Usage, D3DFORMAT a_enuFormat,
                     D3DPOOL a_enuPool);
        ~CCubeTexture() override;

        HRESULT         GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
        TSU32           SetLOD(TSU32 a_u32Lod) override;
        TSU32           GetLOD() override { return m_u32Lod; }
        TSU32           GetLevelCount() override { return m_u32Levels; }
        HRESULT         GetLevelDesc(TSU32 a_u32Level, D3DSURFACE_DESC * a_pDesc) override;
        HRESULT         GetCubeMapSurface(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level,
                                          IDirect3DSurface9 ** a_ppSurface) override;
        HRESULT         LockRect(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level, D3DLOCKED_RECT * a_pLocked,
                                 tagRECT const * a_pRect, TSU32 a_u32Flags) override;
        HRESULT         UnlockRect(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level) override;

        CSurface * Face(TSU32 a_u32Face, TSU32 a_u32Level)
        {
            return m_arrSurfaces[a_u32Face * m_u32Levels + a_u32Level];
        }
        D3DPOOL Pool() const { return m_enuPool; }

    private:
        D3DPOOL                 m_enuPool;
        TSU32                   m_u32Levels;
        TSU32                   m_u32Lod = 0;
        std::vector<CSurface *> m_arrSurfaces;
    };

    // Levels of slices; each level's memory holds its slices one after the
    // other.
    class CVolumeTexture final : public TObject<IDirect3DVolumeTexture9>
    {
    public:
        struct SLevel
        {
            D3DVOLUME_DESC    m_Desc;
            TSU32             m_u32RowPitch   = 0;
            TSU32             m_u32SlicePitch = 0;
            std::vector<TSU8> m_arrBits;
            bool              m_bLocked = false;
            CReadOnlyWatch    m_Watch;
        };

        CVolumeTexture(CDevice * a_pDevice, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth, TSU32 a_u32Levels,
                       TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool);

        HRESULT         GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
        TSU32           SetLOD(TSU32 a_u32Lod) override;
        TSU32           GetLOD() override { return m_u32Lod; }
        TSU32           GetLevelCount() override { return static_cast<TSU32>(m_arrLevels.size()); }
        HRESULT         GetLevelDesc(TSU32 a_u32Level, D3DVOLUME_DESC * a_pDesc) override;
        HRESULT LockBox(TSU32 a_u32Level, D3DLOCKED_BOX * a_pLocked, D3DBOX const * a_pBox, TSU32 a_u32Flags) override;
        HRESULT UnlockBox(TSU32 a_u32Level) override;

        SLevel & Level(TSU32 a_u32Level) { return m_arrLevels[a_u32Level]; }
        D3DPOOL  Pool() const { return m_enuPool; }

    private:
        D3DPOOL             m_enuPool;
        bool                m_bLockable;
        TSU32               m_u32Lod = 0;
        std::vector<SLevel> m_arrLevels;
    };

    // A vertex or an index buffer: the same memory and lock rules.
    template <typename I, typename DESC> class TBuffer : public TObject<I>
    {
    public:
        TBuffer(CDevice * a_pDevice, DESC const & a_Desc, ECall a_enuLock, ECall a_enuUnlock);

        HRESULT         GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        D3DRESOURCETYPE GetType() override { return m_Desc.Type; }
        HRESULT         Lock(TSU32 a_u32Offset, TSU32 a_u32Size, void ** a_ppData, TSU32 a_u32Flags) override;
        HRESULT         Unlock() override;
        HRESULT         GetDesc(DESC * a_pDesc) override;

        DESC const & Desc() const { return m_Desc; }
        TSU8 *       Bits() { return m_arrBits.data(); }
        TSU32        GetLockCount() const { return m_u32LockCount; }
        TSU32        GetLastLockFlags() const { return m_u32LastLockFlags; }

        // The last index range a draw found in bounds (a key of its start,
        // count, least index and vertex count): a mesh drawn again and again
        // is checked once. A lock forgets it; a locked buffer is checked
        // every time.
        bool IsCheckedRange(TSU64 a_u64Range, TSU64 a_u64Bounds) const
        {
            return m_bChecked && m_u32LockCount == 0 && m_u64CheckedRange == a_u64Range &&
                   m_u64CheckedBounds == a_u64Bounds;
        }
        void SetCheckedRange(TSU64 a_u64Range, TSU64 a_u64Bounds)
        {
            m_u64CheckedRange  = a_u64Range;
            m_u64CheckedBounds = a_u64Bounds;
            m_bChecked         = m_u32LockCount == 0;
        }

    private:
        DESC              m_Desc;
        ECall             m_enuLock;
        ECall             m_enuUnlock;
        std::vector<TSU8> m_arrBits;
        TSU32             m_u32LockCount     = 0;
        TSU32             m_u32LastLockFlags = 0;
        CReadOnlyWatch    m_Watch;
        TSU64             m_u64CheckedRange  = 0;
        TSU64             m_u64CheckedBounds = 0;
        bool              m_bChecked         = false;
    };

    typedef TBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC> CVertexBuffer;
    typedef TBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>   CIndexBuffer;

    class CVertexDeclaration : public TObject<IDirect3DVertexDeclaration9>
    {
    public:
        CVertexDeclaration(CDevice * a_pDevice, std::vector<D3DVERTEXELEMENT9> a_arrElements);
        HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        HRESULT GetDeclaration(D3DVERTEXELEMENT9 * a_pElements, TSU32 * a_pu32Count) override;

        // The elements without the end marker.
        std::vector<D3DVERTEXELEMENT9> const & Elements() const { return m_arrElements; }

    private:
        std::vector<D3DVERTEXELEMENT9> m_arrElements;
    };

    template <typename I> class TShader : public TObject<I>
    {
    public:
        TShader(CDevice * a_pDevice, std::vector<TSU32> a_arrTokens);
        HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        HRESULT GetFunction(void * a_pData, TSU32 * a_pu32SizeBytes) override;

        std::vector<TSU32> const & Tokens() const { return m_arrTokens; }
        // The program decoded for drawing, once for the object's life (its
        // tokens never change); null for tokens that do not decode.
        SShaderProgram const * Program() const;

    private:
        std::vector<TSU32>                      m_arrTokens;
        mutable std::shared_ptr<SShaderProgram> m_pProgram;
        mutable bool                            m_bDecoded = false;
    };

    typedef TShader<IDirect3DVertexShader9> CVertexShader;
    typedef TShader<IDirect3DPixelShader9>  CPixelShader;

    class CQuery : public TObject<IDirect3DQuery9>
    {
    public:
        CQuery(CDevice * a_pDevice, D3DQUERYTYPE a_enuType);
        HRESULT      GetDevice(IDirect3DDevice9 ** a_ppDevice) override;
        D3DQUERYTYPE GetType() override { return m_enuType; }
        TSU32        GetDataSize() override { return 4; }
        HRESULT      Issue(TSU32 a_u32Flags) override;
        HRESULT      GetData(void * a_pData, TSU32 a_u32Size, TSU32 a_u32Flags) override;

    private:
        enum class EState
        {
            Fresh,
            Building,
            Issued
        };
        D3DQUERYTYPE m_enuType;
        EState       m_enuState  = EState::Fresh;
        TSU32        m_u32NotYet = 0;
        TSU32        m_u32Result = 0;
        TSU64        m_u64Begin  = 0; // the device's passed pixels at the begin marker
    };

    // The device's pipeline state.
    struct SStream
    {
        CVertexBuffer * m_pBuffer   = nullptr;
        TSU32           m_u32Offset = 0;
        TSU32           m_u32Stride = 0;
        TSU32           m_u32Freq   = 1;
    };

    constexpr TSU32 g_u32Samplers         = 16;
    constexpr TSU32 g_u32SamplerStates    = 14;
    constexpr TSU32 g_u32Stages           = 8;
    constexpr TSU32 g_u32StageStates      = 33;
    constexpr TSU32 g_u32Streams          = 8;
    constexpr TSU32 g_u32Lights           = 8;
    constexpr TSU32 g_u32ClipPlanes       = 6;
    constexpr TSU32 g_u32RenderTargets    = 4;
    constexpr TSU32 g_u32VertexConstantsF = 256;
    constexpr TSU32 g_u32PixelConstantsF  = 224;
    constexpr TSU32 g_u32ConstantsIB      = 16;

    struct SPipelineState
    {
        TSU32        m_arrRenderStates[256];
        TSU32        m_arrSamplerStates[g_u32Samplers][g_u32SamplerStates];
        TSU32        m_arrStageStates[g_u32Stages][g_u32StageStates];
        D3DMATRIX    m_View;
        D3DMATRIX    m_Projection;
        D3DMATRIX    m_arrTextureMatrices[8];
        D3DMATRIX    m_arrWorld[256];
        D3DVIEWPORT9 m_Viewport;
        tagRECT      m_Scissor;
        D3DMATERIAL9 m_Material;
        D3DLIGHT9    m_arrLights[g_u32Lights];
        TSI32        m_arrLightEnabled[g_u32Lights];
        TSF32        m_arrClipPlanes[g_u32ClipPlanes][4];
        D3DGAMMARAMP m_GammaRamp;
        TSF32        m_fNPatch;
        TSU32        m_u32FVF;
        TSF32        m_arrVertexF[g_u32VertexConstantsF][4];
        TSI32        m_arrVertexI[g_u32ConstantsIB][4];
        TSI32        m_arrVertexB[g_u32ConstantsIB];
        TSF32        m_arrPixelF[g_u32PixelConstantsF][4];
        TSI32        m_arrPixelI[g_u32ConstantsIB][4];
        TSI32        m_arrPixelB[g_u32ConstantsIB];
        // Bound objects, each with an internal reference.
        IDirect3DBaseTexture9 * m_arrTextures[g_u32Samplers];
        SStream                 m_arrStreams[g_u32Streams];
        CIndexBuffer *          m_pIndices;
        CVertexDeclaration *    m_pDeclaration;
        CVertexShader *         m_pVertexShader;
        CPixelShader *          m_pPixelShader;
        CSurface *              m_arrRenderTargets[g_u32RenderTargets];
        CSurface *              m_pDepthStencil;
    };

    class CDevice : public TObject<IDirect3DDevice9>
    {
    public:
        CDevice(IDirect3D9 * a_pDirect3D, TSU32 a_u32Adapter, TSU32 a_u32BehaviourFlags,
                D3DPRESENT_PARAMETERS & a_Parameters);
        ~CDevice() override;

        // Whether a presentation record describes something the device can
        // make (sizes, formats, swap effect, back-buffer count).
        static bool CheckPresentParameters(D3DPRESENT_PARAMETERS const & a_Parameters);

        // --- IDirect3DDevice9 ---
        HRESULT TestCooperativeLevel() override;
        TSU32   GetAvailableTextureMem() override;
        HRESULT GetDirect3D(IDirect3D9 ** a_ppDirect3D) override;
        HRESULT GetDeviceCaps(D3DCAPS9 * a_pCaps) override;
        HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS * a_pParameters) override;
        HRESULT GetDisplayMode(TSU32 a_u32SwapChain, D3DDISPLAYMODE * a_pMode) override;
        HRESULT Reset(D3DPRESENT_PARAMETERS * a_pParameters) override;
        HRESULT Present(tagRECT const * a_pSource, tagRECT const * a_pDestination, HWND__ * a_hWindow,
                        void const * a_pDirtyRegion) override;
        HRESULT GetBackBuffer(TSU32 a_u32SwapChain, TSU32 a_u32Buffer, D3DBACKBUFFER_TYPE a_enuType,
                              IDirect3DSurface9 ** a_ppSurface) override;
        void    SetGammaRamp(TSU32 a_u32SwapChain, TSU32 a_u32Flags, D3DGAMMARAMP const * a_pRamp) override;
        void    GetGammaRamp(TSU32 a_u32SwapChain, D3DGAMMARAMP * a_pRamp) override;
        HRESULT CreateTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels, TSU32 a_u32Usage,
                              D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, IDirect3DTexture9 ** a_ppTexture,
                              void * a_pSharedHandle) override;
        HRESULT CreateCubeTexture(TSU32 a_u32EdgeLength, TSU32 a_u32Levels, TSU32 a_u32Usage, D3DFORMAT a_enuFormat,
                                  D3DPOOL a_enuPool, IDirect3DCubeTexture9 ** a_ppTexture,
                                  void * a_pSharedHandle) override;
        HRESULT CreateVolumeTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth, TSU32 a_u32Levels,
                                    TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                                    IDirect3DVolumeTexture9 ** a_ppTexture, void * a_pSharedHandle) override;
        HRESULT CreateVertexBuffer(TSU32 a_u32Length, TSU32 a_u32Usage, TSU32 a_u32FVF, D3DPOOL a_enuPool,
                                   IDirect3DVertexBuffer9 ** a_ppBuffer, void * a_pSharedHandle) override;
        HRESULT CreateIndexBuffer(TSU32 a_u32Length, TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                                  IDirect3DIndexBuffer9 ** a_ppBuffer, void * a_pSharedHandle) override;
        HRESULT CreateRenderTarget(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                   D3DMULTISAMPLE_TYPE a_enuMultiSample, TSU32 a_u32Quality, TSI32 a_iLockable,
                                   IDirect3DSurface9 ** a_ppSurface, void * a_pSharedHandle) override;
        HRESULT CreateDepthStencilSurface(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                          D3DMULTISAMPLE_TYPE a_enuMultiSample, TSU32 a_u32Quality, TSI32 a_iDiscard,
                                          IDirect3DSurface9 ** a_ppSurface, void * a_pSharedHandle) override;
        HRESULT CreateOffscreenPlainSurface(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                            D3DPOOL a_enuPool, IDirect3DSurface9 ** a_ppSurface,
                                            void * a_pSharedHandle) override;
        HRESULT SetRenderTarget(TSU32 a_u32Index, IDirect3DSurface9 * a_pSurface) override;
        HRESULT GetRenderTarget(TSU32 a_u32Index, IDirect3DSurface9 ** a_ppSurface) override;
        HRESULT SetDepthStencilSurface(IDirect3DSurface9 * a_pSurface) override;
        HRESULT GetDepthStencilSurface(IDirect3DSurface9 ** a_ppSurface) override;
        HRESULT StretchRect(IDirect3DSurface9 * a_pSource, tagRECT const * a_pSourceRect, IDirect3DSurface9 * a_pTarget,
                            tagRECT const * a_pTargetRect, TSU32 a_u32Filter) override;
        HRESULT GetRenderTargetData(IDirect3DSurface9 * a_pRenderTarget, IDirect3DSurface9 * a_pTarget) override;
        HRESULT UpdateSurface(IDirect3DSurface9 * a_pSource, tagRECT const * a_pSourceRect,
                              IDirect3DSurface9 * a_pTarget, tagPOINT const * a_pTargetPoint) override;
        HRESULT UpdateTexture(IDirect3DBaseTexture9 * a_pSource, IDirect3DBaseTexture9 * a_pTarget) override;
        HRESULT ColorFill(IDirect3DSurface9 * a_pSurface, tagRECT const * a_pRect, TSU32 a_u32Colour) override;
        HRESULT BeginScene() override;
        HRESULT EndScene() override;
        HRESULT Clear(TSU32 a_u32Count, tagRECT const * a_pRects, TSU32 a_u32Flags, TSU32 a_u32Colour, TSF32 a_fZ,
                      TSU32 a_u32Stencil) override;
        HRESULT SetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX const * a_pMatrix) override;
        HRESULT GetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX * a_pMatrix) override;
        HRESULT SetViewport(D3DVIEWPORT9 const * a_pViewport) override;
        HRESULT GetViewport(D3DVIEWPORT9 * a_pViewport) override;
        HRESULT SetMaterial(D3DMATERIAL9 const * a_pMaterial) override;
        HRESULT GetMaterial(D3DMATERIAL9 * a_pMaterial) override;
        HRESULT SetLight(TSU32 a_u32Index, D3DLIGHT9 const * a_pLight) override;
        HRESULT GetLight(TSU32 a_u32Index, D3DLIGHT9 * a_pLight) override;
        HRESULT LightEnable(TSU32 a_u32Index, TSI32 a_iEnable) override;
        HRESULT GetLightEnable(TSU32 a_u32Index, TSI32 * a_piEnable) override;
        HRESULT SetClipPlane(TSU32 a_u32Index, TSF32 const * a_pfPlane) override;
        HRESULT GetClipPlane(TSU32 a_u32Index, TSF32 * a_pfPlane) override;
        HRESULT SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value) override;
        HRESULT GetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 * a_pu32Value) override;
        HRESULT SetTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 * a_pTexture) override;
        HRESULT GetTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 ** a_ppTexture) override;
        HRESULT SetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 a_u32Value) override;
        HRESULT GetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType,
                                     TSU32 * a_pu32Value) override;
        HRESULT SetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value) override;
        HRESULT GetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 * a_pu32Value) override;
        HRESULT SetScissorRect(tagRECT const * a_pRect) override;
        HRESULT GetScissorRect(tagRECT * a_pRect) override;
        HRESULT SetNPatchMode(TSF32 a_fSegments) override;
        TSF32   GetNPatchMode() override;
        HRESULT DrawPrimitive(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32StartVertex, TSU32 a_u32PrimitiveCount) override;
        HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE a_enuType, TSI32 a_iBaseVertex, TSU32 a_u32MinIndex,
                                     TSU32 a_u32VertexCount, TSU32 a_u32StartIndex, TSU32 a_u32PrimitiveCount) override;
        HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32PrimitiveCount, void const * a_pVertices,
                                TSU32 a_u32Stride) override;
        HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32MinIndex, TSU32 a_u32VertexCount,
                                       TSU32 a_u32PrimitiveCount, void const * a_pIndices, D3DFORMAT a_enuIndexFormat,
                                       void const * a_pVertices, TSU32 a_u32Stride) override;
        HRESULT CreateVertexDeclaration(D3DVERTEXELEMENT9 const *      a_pElements,
                                        IDirect3DVertexDeclaration9 ** a_ppDeclaration) override;
        HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9 * a_pDeclaration) override;
        HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9 ** a_ppDeclaration) override;
        HRESULT SetFVF(TSU32 a_u32FVF) override;
        HRESULT GetFVF(TSU32 * a_pu32FVF) override;
        HRESULT CreateVertexShader(TSU32 const * a_pFunction, IDirect3DVertexShader9 ** a_ppShader) override;
        HRESULT SetVertexShader(IDirect3DVertexShader9 * a_pShader) override;
        HRESULT GetVertexShader(IDirect3DVertexShader9 ** a_ppShader) override;
        HRESULT SetVertexShaderConstantF(TSU32 a_u32Start, TSF32 const * a_pfData, TSU32 a_u32Count4) override;
        HRESULT GetVertexShaderConstantF(TSU32 a_u32Start, TSF32 * a_pfData, TSU32 a_u32Count4) override;
        HRESULT SetVertexShaderConstantI(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count4) override;
        HRESULT GetVertexShaderConstantI(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count4) override;
        HRESULT SetVertexShaderConstantB(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count) override;
        HRESULT GetVertexShaderConstantB(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count) override;
        HRESULT SetStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 * a_pBuffer, TSU32 a_u32Offset,
                                TSU32 a_u32Stride) override;
        HRESULT GetStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 ** a_ppBuffer, TSU32 * a_pu32Offset,
                                TSU32 * a_pu32Stride) override;
        HRESULT SetStreamSourceFreq(TSU32 a_u32Stream, TSU32 a_u32Divider) override;
        HRESULT GetStreamSourceFreq(TSU32 a_u32Stream, TSU32 * a_pu32Divider) override;
        HRESULT SetIndices(IDirect3DIndexBuffer9 * a_pBuffer) override;
        HRESULT GetIndices(IDirect3DIndexBuffer9 ** a_ppBuffer) override;
        HRESULT CreatePixelShader(TSU32 const * a_pFunction, IDirect3DPixelShader9 ** a_ppShader) override;
        HRESULT SetPixelShader(IDirect3DPixelShader9 * a_pShader) override;
        HRESULT GetPixelShader(IDirect3DPixelShader9 ** a_ppShader) override;
        HRESULT SetPixelShaderConstantF(TSU32 a_u32Start, TSF32 const * a_pfData, TSU32 a_u32Count4) override;
        HRESULT GetPixelShaderConstantF(TSU32 a_u32Start, TSF32 * a_pfData, TSU32 a_u32Count4) override;
        HRESULT SetPixelShaderConstantI(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count4) override;
        HRESULT GetPixelShaderConstantI(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count4) override;
        HRESULT SetPixelShaderConstantB(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count) override;
        HRESULT GetPixelShaderConstantB(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count) override;
        HRESULT CreateQuery(D3DQUERYTYPE a_enuType, IDirect3DQuery9 ** a_ppQuery) override;

        // --- for the stand-in's objects and the test side ---
        enum class ELoss
        {
            None,
            Lost,
            NotReset
        };
        ELoss GetLoss() const { return m_enuLoss; }
        void  SetLoss(ELoss a_enuLoss) { m_enuLoss = a_enuLoss; }
        void  ChangeDefaultPoolCount(TSI32 a_iDelta) { m_u32DefaultPoolObjects += a_iDelta; }
        TSU32 GetDefaultPoolCount() const { return m_u32DefaultPoolObjects; }
        TSU32 GetPresentCount() const { return m_u32Presents; }
        TSU32 GetDrawnPresentCount() const { return m_u32DrawnPresents; }
        // The last presented image (the back buffer's bytes at its Present;
        // empty before the first) and its layout.
        std::vector<TSU8> const & FrontBuffer() const
        {
            ApplyFrontFill();
            return m_arrFrontBuffer;
        }
        D3DSURFACE_DESC const & FrontBufferDesc() const { return m_FrontDesc; }
        // Writes the front buffer as a PNG file; false when there is none or
        // the file cannot be written.
        bool WriteFrontBuffer(std::string const & a_strPath) const;
        // Asked at every draw: the adapter's caps read here, the defaults of
        // an adapter that is gone through the call.
        D3DCAPS9 const & Caps() const
        {
            std::vector<SAdapter> const & arrAdapters = System().m_arrAdapters;
            return m_u32Adapter < arrAdapters.size() ? arrAdapters[m_u32Adapter].m_Caps : GetAdapterCaps(m_u32Adapter);
        }
        // Counts memory of the default and managed pools against the
        // adapter's display memory.
        void                   ChangeVideoMemory(TSI64 a_i64Bytes) { m_i64VideoMemoryUsed += a_i64Bytes; }
        SPipelineState const & State() const { return m_State; }
        // Pixels the rasteriser let through the alpha, stencil and depth
        // tests since the device was made; an occlusion query answers the
        // growth between its begin and its end.
        TSU64 GetPassedPixels() const { return m_u64PassedPixels; }
        // Checks the common arguments of a texture creation: the format has
        // a layout, the sizes fit the capabilities (compressed ones start
        // with whole blocks), the levels the chain, the usage the pool.
        // Gives the level count to make (0 asks for the full chain).
        bool CheckTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth, TSU32 a_u32Levels, TSU32 a_u32Usage,
                          D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 & a_u32MakeLevels) const;

    protected:
        void OnLastPublicRelease() override;

    private:
        void SetDefaultState();
        void CreateOwnBuffers();
        void ReleaseOwnBuffers();
        void UnbindAll();
        // Replaces a binding: the new object gets an internal reference
        // before the old one loses its own.
        template <typename T> void Bind(T *& a_pSlot, T * a_pObject);
        // The stand-in object behind a pointer the application passed, when
        // it belongs to this device; null otherwise.
        template <typename T, typename I> T * Own(I * a_pObject);
        // A counted Set... of one bound object (refused when it is not this
        // device's) and the matching Get..., which adds a reference.
        template <typename T, typename I> HRESULT SetBound(ECall a_enuCall, I * a_pObject, T *& a_pSlot);
        template <typename I, typename T> HRESULT GetBound(ECall a_enuCall, I ** a_ppObject, T * a_pBound);
        void ClearDepth(CSurface & a_Depth, tagRECT a_Rect, TSU32 a_u32Flags, TSF32 a_fZ, TSU32 a_u32Stencil);
        template <typename T>
        void ClearDepthRows(CSurface & a_Depth, tagRECT const & a_Rect, TSU32 a_u32Mask, TSU32 a_u32Value);
        // The bound streams as a draw reads them.
        void FillRasterStreams(SRasterDraw & a_Draw) const;
        // Refuses a draw whose vertices the bound streams do not hold. What
        // the streams hold is measured again only after a change of the
        // streams, their frequencies or the vertex description (each moves
        // the generation on); a draw then costs a compare.
        HRESULT CheckVertexStreams(CCall & a_Call, TSU32 a_u32FirstVertex, TSU32 a_u32VertexCount);
        void    MeasureVertexStreams();
        void    StreamsChanged() { ++m_u64StreamGeneration; }
        HRESULT CheckIndices(CCall & a_Call, void const * a_pIndices, bool a_b32Bit, TSU32 a_u32Count,
                             TSU32 a_u32MinIndex, TSU32 a_u32VertexCount);

        IDirect3D9 *          m_pDirect3D;
        TSU32                 m_u32Adapter;
        TSU32                 m_u32BehaviourFlags;
        D3DPRESENT_PARAMETERS m_Parameters;
        ELoss                 m_enuLoss               = ELoss::None;
        bool                  m_bInScene              = false;
        TSU32                 m_u32Presents           = 0;
        TSU32                 m_u32DrawnPresents      = 0;
        TSU32                 m_u32DefaultPoolObjects = 0;
        TSI64                 m_i64VideoMemoryUsed    = 0;
        CSurface *            m_pBackBuffer           = nullptr;
        CSurface *            m_pAutoDepth            = nullptr;
        SPipelineState        m_State;
        // A present of a back buffer that was one waiting fill (a recorded
        // frame's) leaves the front buffer that fill, made when it is read.
        mutable std::vector<TSU8> m_arrFrontBuffer;
        mutable bool              m_bFrontFillWaits    = false;
        TSU64                     m_u64FrontPixel      = 0;
        TSU32                     m_u32FrontBlockBytes = 0;
        std::size_t               m_uFrontBytes        = 0;
        void                      ApplyFrontFill() const;
        D3DSURFACE_DESC           m_FrontDesc{};
        TSU32                     m_u32FrontPitch = 0;
        std::string               m_strScreenshot;
        TSU32                     m_u32ScreenshotEvery = 0;
        TSU64                     m_u64PassedPixels    = 0;
        // The object each sampler's texture holds (its hold target), so
        // that a texture replaced is let go of without a look-up.
        CObjectCore * m_arrTextureHolds[g_u32Samplers] = {};
        // The vertex streams' generation, the one last measured, and what
        // that measure found: whether a draw may read them at all and the
        // greatest first vertex plus count a draw may ask for.
        TSU64 m_u64StreamGeneration = 1;
        TSU64 m_u64StreamsMeasured  = 0;
        bool  m_bStreamsUsable      = false;
        TSU64 m_u64VertexLimit      = 0;
    };

    // The platform's default of each render state, and whether the code is
    // one the platform knows.
    bool  g_IsRenderState(TSU32 a_u32State);
    bool  g_IsTextureStageState(TSU32 a_u32Type);
    TSU32 g_VertexCount(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32PrimitiveCount);
} // namespace d3d9

#endif

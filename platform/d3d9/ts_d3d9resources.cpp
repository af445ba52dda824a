// The stand-in's resources: surfaces, textures, buffers, declarations,
// shaders and queries, each with real memory where the platform has some.

#include "ts_d3d9control.h"
#include "ts_d3d9device.h"

#include <algorithm>
#include <cstring>

namespace d3d9
{
    namespace
    {
        // The GetDevice methods of the resources below end here. The out pointer is written before
        // the device is tested, so a resource without a device hands back a null pointer together
        // with D3DERR_INVALIDCALL. On success the caller owns a new reference to the device and
        // has to release it.
        HRESULT HandOutDevice(CDevice * a_pDevice, IDirect3DDevice9 ** a_ppDevice)
        {
            if (!a_ppDevice)
                return D3DERR_INVALIDCALL;
            *a_ppDevice = a_pDevice;
            if (!a_pDevice)
                return D3DERR_INVALIDCALL;
            a_pDevice->AddRef();
            return D3D_OK;
        }

        // Adding the divisor less one makes a block that has merely been started count in full: 10
        // pixels at an edge of 4 give (10 + 3) / 4 = 3 blocks, 8 give 2, and 0 gives 0. The
        // divisor must not be 0; g_GetFormatLayout sets an edge of 1 or 4.
        TSU32 DivideUp(TSU32 a_u32Value, TSU32 a_u32Divisor)
        {
            return (a_u32Value + a_u32Divisor - 1) / a_u32Divisor;
        }
    } // namespace

    // --- surfaces ------------------------------------------------------------------

    CSurface::CSurface(CDevice * a_pDevice, IUnknown * a_pContainer, D3DSURFACE_DESC const & a_Desc, bool a_bLockable,
                       bool a_bCountsAsDefaultPool)
        : m_pContainer(a_pContainer), m_Desc(a_Desc), m_bLockable(a_bLockable)
    {
        // A format without a known layout leaves 0 block bytes and an edge of 1. Pitch and size
        // then come out as 0, DoLock refuses the surface and the fills return early.
        g_GetFormatLayout(a_Desc.Format, m_u32BlockBytes, m_u32BlockEdge);
        // The pitch is the bytes of one row of blocks, not of pixels. A 10 x 10 DXT1 surface has 3
        // blocks of 8 bytes across, so a pitch of 24, and 3 such rows, so 72 bytes in all.
        m_u32Pitch          = DivideUp(a_Desc.Width, m_u32BlockEdge) * m_u32BlockBytes;
        TSU64 const u64Size = static_cast<TSU64>(m_u32Pitch) * DivideUp(a_Desc.Height, m_u32BlockEdge);
        m_arrBits.assign(static_cast<std::size_t>(u64Size), 0);
        // A level of a texture lives and dies with its texture, which holds
        // the device.
        if (!a_pContainer)
            AttachToDevice(a_pDevice, a_bCountsAsDefaultPool, a_bCountsAsDefaultPool ? u64Size : 0);
    }

    // A texture level has no count of its own: references taken on it are taken on the texture.
    // Holding one level therefore keeps the texture and its other levels alive, and Release must
    // forward in the same way to keep the count balanced.
    TSU32 CSurface::AddRef()
    {
        return m_pContainer ? m_pContainer->AddRef() : AddPublic();
    }

    TSU32 CSurface::Release()
    {
        return m_pContainer ? m_pContainer->Release() : ReleasePublic();
    }

    // A level was not attached to the device by its constructor, so its own owner is not set; the
    // container's is the one to ask.
    CDevice * CSurface::Device() const
    {
        return m_pContainer ? g_GetCore(m_pContainer)->Device() : GetOwner();
    }

    // Gives the object whose counts keep this surface alive. Whoever needs an internal hold must
    // take it on this object, as a hold on a level itself would not keep its texture.
    CObjectCore * CSurface::HoldTarget()
    {
        return m_pContainer ? g_GetCore(m_pContainer) : this;
    }

    HRESULT CSurface::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(Device(), a_ppDevice);
    }

    HRESULT CSurface::GetDesc(D3DSURFACE_DESC * a_pDesc)
    {
        CCall Call(ECall::Surface_GetDesc);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pDesc)
            return Call.Invalid();
        *a_pDesc = m_Desc;
        return Call.Done(D3D_OK);
    }

    // Makes the call record and takes any injected failure, then leaves the work to DoLock.
    // CTexture and CCubeTexture call DoLock directly with their own record, so that one lock by
    // the application is not recorded as two.
    HRESULT CSurface::LockRect(D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect, TSU32 a_u32Flags)
    {
        CCall Call(ECall::Surface_LockRect, reinterpret_cast<std::uintptr_t>(a_pRect), a_u32Flags);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        return DoLock(Call, a_pLocked, a_pRect, a_u32Flags);
    }

    HRESULT CSurface::UnlockRect()
    {
        CCall Call(ECall::Surface_UnlockRect);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        return DoUnlock(Call);
    }

    // Every check comes before the first change, so a refused lock leaves both the surface and
    // a_pLocked as they were. A surface takes one lock at a time; a second one fails until
    // DoUnlock has run.
    HRESULT CSurface::DoLock(CCall & a_Call, D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect, TSU32 a_u32Flags)
    {
        if (!a_pLocked || !m_bLockable || m_bLocked || m_u32BlockBytes == 0)
            return a_Call.Invalid();
        tagRECT Rect = {0, 0, static_cast<TSI32>(m_Desc.Width), static_cast<TSI32>(m_Desc.Height)};
        if (a_pRect)
        {
            // Empty and reversed rectangles are refused, as are those reaching outside the
            // surface; nothing is clipped here, unlike in FillBytes.
            if (a_pRect->left < 0 || a_pRect->top < 0 || a_pRect->left >= a_pRect->right ||
                a_pRect->top >= a_pRect->bottom || a_pRect->right > Rect.right || a_pRect->bottom > Rect.bottom)
                return a_Call.Invalid();
            // Compressed surfaces lock whole blocks only.
            TSI32 const iEdge = static_cast<TSI32>(m_u32BlockEdge);
            // Right and bottom may be off the block grid where they meet the surface's own edge.
            // On a DXT surface 10 pixels wide, a right of 8 or 10 passes, while 6 fails because it
            // would cut a block in two.
            if (a_pRect->left % iEdge || a_pRect->top % iEdge ||
                (a_pRect->right % iEdge && a_pRect->right != Rect.right) ||
                (a_pRect->bottom % iEdge && a_pRect->bottom != Rect.bottom))
                return a_Call.Invalid();
            Rect = *a_pRect;
        }
        // A fill that was put off has to reach the bytes before the caller gets a pointer to them,
        // and before the watch below copies them. Applied later, it would wipe out what the caller
        // wrote and look like a write under a read-only lock.
        if (m_bFillWaits.load(std::memory_order_acquire))
            ApplyWaitingFill();
        m_bLocked          = true;
        m_u32LastLockFlags = a_u32Flags;
        // The watch covers the whole surface, not just the locked rectangle, so a stray write
        // beside the rectangle is noticed too.
        m_Watch.Begin(a_u32Flags, m_arrBits.data(), m_arrBits.size());
        a_pLocked->Pitch = static_cast<TSI32>(m_u32Pitch);
        // Pixel positions become block positions first. In a DXT1 surface with a pitch of 24, a
        // lock at left 4, top 8 starts at 2 * 24 + 1 * 8 = byte 56.
        a_pLocked->pBits = m_arrBits.data() + static_cast<std::size_t>(Rect.top / m_u32BlockEdge) * m_u32Pitch +
                           static_cast<std::size_t>(Rect.left / m_u32BlockEdge) * m_u32BlockBytes;
        return a_Call.Done(D3D_OK);
    }

    HRESULT CSurface::DoUnlock(CCall & a_Call)
    {
        if (!m_bLocked)
            return a_Call.Invalid();
        m_bLocked = false;
        m_Watch.End();
        return a_Call.Done(D3D_OK);
    }

    // A waiting whole fill is older than this one and must be written first. Left waiting, it
    // would later cover the rectangle filled here.
    void CSurface::Fill(tagRECT const & a_Rect, TSU64 a_u64Pixel)
    {
        if (m_bFillWaits.load(std::memory_order_acquire))
            ApplyWaitingFill();
        FillBytes(a_Rect, a_u64Pixel);
    }

    // Fills the surface now when rasterising is on, and otherwise just notes the pixel for later.
    // Block-compressed formats and those over 8 bytes per pixel are left unchanged, since the
    // 64-bit pixel value cannot describe them.
    void CSurface::FillWhole(TSU64 a_u64Pixel)
    {
        if (m_u32BlockEdge != 1 || m_u32BlockBytes == 0 || m_u32BlockBytes > 8)
            return;
        tagRECT const               Whole = {0, 0, static_cast<TSI32>(m_Desc.Width), static_cast<TSI32>(m_Desc.Height)};
        std::lock_guard<std::mutex> Lock(m_FillMutex);
        if (!IsRasterising())
        {
            // A newer pixel simply replaces the one that waits, so ten clears in a row cost at
            // most one fill, made when DoLock or Fill needs the bytes. Pixel and flag change
            // together under the mutex, so a reader holding it cannot pair the flag with another
            // fill's pixel.
            m_u64WaitingPixel = a_u64Pixel;
            m_bFillWaits.store(true, std::memory_order_release);
            return;
        }
        // Drawn: the fill replaces whatever waited.
        m_bFillWaits.store(false, std::memory_order_release);
        FillBytes(Whole, a_u64Pixel);
    }

    // Tells whether the whole surface currently stands for a single pixel value, without writing
    // any bytes. The fill goes on waiting afterwards, and a_u64Pixel is left as it was when the
    // answer is false.
    bool CSurface::IsOneWaitingFill(TSU64 & a_u64Pixel)
    {
        if (m_u32BlockEdge != 1 || m_u32BlockBytes == 0 || m_u32BlockBytes > 8 ||
            m_u32Pitch != m_Desc.Width * m_u32BlockBytes)
            return false;
        std::lock_guard<std::mutex> Lock(m_FillMutex);
        // Relaxed order is enough here, because the flag is written under the same mutex.
        if (!m_bFillWaits.load(std::memory_order_relaxed))
            return false;
        a_u64Pixel = m_u64WaitingPixel;
        return true;
    }

    void CSurface::ApplyWaitingFill()
    {
        std::lock_guard<std::mutex> Lock(m_FillMutex);
        // The callers test the flag without the mutex, so another thread may have done the fill by
        // the time the mutex is ours. The second test keeps it from being done twice.
        if (!m_bFillWaits.load(std::memory_order_relaxed))
            return;
        FillBytes({0, 0, static_cast<TSI32>(m_Desc.Width), static_cast<TSI32>(m_Desc.Height)}, m_u64WaitingPixel);
        // The flag falls after the bytes are written. A thread that reads it as false with acquire
        // order then sees this fill complete.
        m_bFillWaits.store(false, std::memory_order_release);
    }

    // Does the actual writing for Fill, FillWhole and ApplyWaitingFill. It takes no lock and
    // ignores a waiting fill; settling that is up to the callers.
    void CSurface::FillBytes(tagRECT const & a_Rect, TSU64 a_u64Pixel)
    {
        if (m_u32BlockEdge != 1 || m_u32BlockBytes == 0 || m_u32BlockBytes > 8)
            return;
        // The rectangle is clipped to the surface: left -5 and right 20 on a surface 8 wide become
        // 0 and 8. One that lies wholly outside ends up empty and is dropped by the test below.
        TSI32 const iLeft = a_Rect.left < 0 ? 0 : a_Rect.left;
        TSI32 const iTop  = a_Rect.top < 0 ? 0 : a_Rect.top;
        TSI32 const iRight =
            a_Rect.right > static_cast<TSI32>(m_Desc.Width) ? static_cast<TSI32>(m_Desc.Width) : a_Rect.right;
        TSI32 const iBottom =
            a_Rect.bottom > static_cast<TSI32>(m_Desc.Height) ? static_cast<TSI32>(m_Desc.Height) : a_Rect.bottom;
        if (iTop >= iBottom || iLeft >= iRight)
            return;
        // The first row pixel by pixel, the others copied from it: a whole
        // target is cleared every frame.
        std::size_t const uRowBytes = static_cast<std::size_t>(iRight - iLeft) * m_u32BlockBytes;
        TSU8 * const      pFirst    = m_arrBits.data() + static_cast<std::size_t>(iTop) * m_u32Pitch +
                              static_cast<std::size_t>(iLeft) * m_u32BlockBytes;
        g_FillPixels(pFirst, uRowBytes, a_u64Pixel, m_u32BlockBytes);
        // The rows are a pitch apart and a row's bytes never exceed the pitch, so source and
        // target cannot overlap and memcpy is allowed.
        for (TSI32 y = iTop + 1; y < iBottom; ++y)
            std::memcpy(pFirst + static_cast<std::size_t>(y - iTop) * m_u32Pitch, pFirst, uRowBytes);
    }

    // Repeats the low a_u32BlockBytes bytes of the pixel over a run of memory, which need not
    // belong to a surface. Sizes of 0 or above 8 do nothing.
    void g_FillPixels(TSU8 * a_pBytes, std::size_t a_uBytes, TSU64 a_u64Pixel, TSU32 a_u32BlockBytes)
    {
        if (a_u32BlockBytes == 0 || a_u32BlockBytes > 8)
            return;
        TSU8 arrPixel[8];
        // The bytes are taken lowest first, whatever the byte order of the machine: 0x11223344 at
        // 4 bytes per pixel is stored as 44 33 22 11, at 2 bytes as 44 33.
        for (TSU32 i = 0; i < 8; ++i)
            arrPixel[i] = static_cast<TSU8>(a_u64Pixel >> (8 * i));
        // A rest too short for a full pixel stays untouched: 7 bytes at 3 bytes per pixel get two
        // pixels, and the last byte keeps its value.
        for (std::size_t uAt = 0; uAt + a_u32BlockBytes <= a_uBytes; uAt += a_u32BlockBytes)
            std::memcpy(a_pBytes + uAt, arrPixel, a_u32BlockBytes);
    }

    // --- textures ------------------------------------------------------------------

    bool g_IsLockable(TSU32 a_u32Usage, D3DPOOL a_enuPool)
    {
        // Render targets and depth surfaces cannot be locked in any pool. Of the others, those in
        // the default pool need D3DUSAGE_DYNAMIC, while the remaining pools need nothing more.
        return !(a_u32Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) &&
               (a_enuPool != D3DPOOL_DEFAULT || (a_u32Usage & D3DUSAGE_DYNAMIC));
    }

    TSU64 g_TextureBytes(D3DFORMAT a_enuFormat, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth,
                         TSU32 a_u32Levels)
    {
        TSU32 u32Bytes, u32Edge;
        // An unknown format counts as 0 bytes, so callers need no test of their own before adding
        // the result up.
        if (!g_GetFormatLayout(a_enuFormat, u32Bytes, u32Edge))
            return 0;
        TSU64 u64Total = 0;
        for (TSU32 i = 0, w = a_u32Width, h = a_u32Height, d = a_u32Depth; i < a_u32Levels; ++i)
        {
            // Blocks are rounded up at each level, so small levels still cost a whole block. DXT1
            // at 8 x 8 with 4 levels takes 32 + 8 + 8 + 8 = 56 bytes. The first factor is widened
            // so that the product is formed in 64 bits.
            u64Total += static_cast<TSU64>(DivideUp(w, u32Edge)) * DivideUp(h, u32Edge) * u32Bytes * d;
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            d = d > 1 ? d / 2 : 1;
        }
        return u64Total;
    }

    // Counts the levels down to 1 x 1, the longer side deciding: 8 x 2 goes to 4 x 1, 2 x 1 and 1
    // x 1, which makes 4. Sides of 0 or 1 give one level.
    TSU32 CTexture::FullChain(TSU32 a_u32Width, TSU32 a_u32Height)
    {
        TSU32 u32Levels = 1;
        while (a_u32Width > 1 || a_u32Height > 1)
        {
            a_u32Width  = a_u32Width > 1 ? a_u32Width / 2 : 1;
            a_u32Height = a_u32Height > 1 ? a_u32Height / 2 : 1;
            ++u32Levels;
        }
        return u32Levels;
    }

    CTexture::CTexture(CDevice * a_pDevice, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels, TSU32 a_u32Usage,
                       D3DFORMAT a_enuFormat, D3DPOOL a_enuPool)
        : m_enuPool(a_enuPool)
    {
        bool const      bLockable = g_IsLockable(a_u32Usage, a_enuPool);
        D3DSURFACE_DESC Desc      = {a_enuFormat, D3DRTYPE_SURFACE, a_u32Usage, a_enuPool, D3DMULTISAMPLE_NONE,
                                     0,           a_u32Width,       a_u32Height};
        // The level count is taken as it comes. A request for the full chain has to be turned into
        // a number before, as FullChain does; a count of 0 would make no surface at all.
        for (TSU32 i = 0; i < a_u32Levels; ++i)
        {
            // With the texture as its container the level takes no hold on the device and does not
            // enter the default pool count. AttachToDevice below does both once for the whole
            // texture, however many levels it has.
            m_arrLevels.push_back(new CSurface(a_pDevice, this, Desc, bLockable, false));
            Desc.Width  = Desc.Width > 1 ? Desc.Width / 2 : 1;
            Desc.Height = Desc.Height > 1 ? Desc.Height / 2 : 1;
        }
        // Textures in device memory and managed ones take display memory.
        TSU64 u64Bytes = 0;
        if (a_enuPool == D3DPOOL_DEFAULT || a_enuPool == D3DPOOL_MANAGED)
            for (CSurface * pLevel : m_arrLevels)
                u64Bytes += static_cast<TSU64>(pLevel->Pitch()) * pLevel->Rows();
        AttachToDevice(a_pDevice, a_enuPool == D3DPOOL_DEFAULT, u64Bytes);
    }

    CTexture::~CTexture()
    {
        // The levels are deleted outright instead of released: their Release would forward to the
        // texture that is just being destroyed.
        for (CSurface * pLevel : m_arrLevels)
            delete pLevel;
    }

    HRESULT CTexture::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(GetOwner(), a_ppDevice);
    }

    // The return value is the previous level and not an HRESULT, so an injected failure can show
    // itself just as 0. Textures outside the managed pool keep their setting and answer 0 as well.
    TSU32 CTexture::SetLOD(TSU32 a_u32Lod)
    {
        CCall Call(ECall::Texture_SetLOD, a_u32Lod);
        if (Call.Injected() || m_enuPool != D3DPOOL_MANAGED)
            return 0;
        TSU32 const u32Previous = m_u32Lod;
        // Too large a value is cut to the smallest level: with 4 levels, 9 is stored as 3.
        m_u32Lod                = a_u32Lod < m_arrLevels.size() ? a_u32Lod : GetLevelCount() - 1;
        return u32Previous;
    }

    HRESULT CTexture::GetLevelDesc(TSU32 a_u32Level, D3DSURFACE_DESC * a_pDesc)
    {
        CCall Call(ECall::Texture_GetLevelDesc, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Level >= m_arrLevels.size() || !a_pDesc)
            return Call.Invalid();
        *a_pDesc = m_arrLevels[a_u32Level]->Desc();
        return Call.Done(D3D_OK);
    }

    HRESULT CTexture::GetSurfaceLevel(TSU32 a_u32Level, IDirect3DSurface9 ** a_ppSurface)
    {
        CCall Call(ECall::Texture_GetSurfaceLevel, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Level >= m_arrLevels.size() || !a_ppSurface)
            return Call.Invalid();
        *a_ppSurface = m_arrLevels[a_u32Level];
        // The reference goes to the texture, which is where CSurface::Release will give it back.
        AddRef();
        return Call.Done(D3D_OK);
    }

    HRESULT CTexture::LockRect(TSU32 a_u32Level, D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect, TSU32 a_u32Flags)
    {
        CCall Call(ECall::Texture_LockRect, a_u32Level, reinterpret_cast<std::uintptr_t>(a_pRect), a_u32Flags);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Level >= m_arrLevels.size())
            return Call.Invalid();
        // The texture's own call record goes along, so the result of the lock is noted under
        // Texture_LockRect and an invalid call is counted once.
        return m_arrLevels[a_u32Level]->DoLock(Call, a_pLocked, a_pRect, a_u32Flags);
    }

    HRESULT CTexture::UnlockRect(TSU32 a_u32Level)
    {
        CCall Call(ECall::Texture_UnlockRect, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Level >= m_arrLevels.size())
            return Call.Invalid();
        return m_arrLevels[a_u32Level]->DoUnlock(Call);
    }

    // --- cube textures ---------------------------------------------------------------

    CCubeTexture::CCubeTexture(CDevice * a_pDevice, TSU32 a_u32Edge, TSU32 a_u32Levels, TSU32 a_u32Usage,
                               D3DFORMAT a_enuFormat, D3DPOOL a_enuPool)
        : m_enuPool(a_enuPool), m_u32Levels(a_u32Levels)
    {
        bool const bLockable = g_IsLockable(a_u32Usage, a_enuPool);
        // The surfaces are stored face by face, with a face's levels side by side. With 3 levels,
        // level 1 of face 2 is entry 2 * 3 + 1 = 7. The description starts anew for each face,
        // because the inner loop has shrunk it to the last level.
        for (TSU32 f = 0; f < 6; ++f)
        {
            D3DSURFACE_DESC Desc = {a_enuFormat, D3DRTYPE_SURFACE, a_u32Usage, a_enuPool, D3DMULTISAMPLE_NONE,
                                    0,           a_u32Edge,        a_u32Edge};
            for (TSU32 i = 0; i < a_u32Levels; ++i)
            {
                m_arrSurfaces.push_back(new CSurface(a_pDevice, this, Desc, bLockable, false));
                Desc.Width  = Desc.Width > 1 ? Desc.Width / 2 : 1;
                Desc.Height = Desc.Width;
            }
        }
        // The six faces are equal in size, so one face's chain is worked out and multiplied. Pools
        // other than default and managed count as no display memory.
        TSU64 const u64Bytes = a_enuPool == D3DPOOL_DEFAULT || a_enuPool == D3DPOOL_MANAGED
                                   ? 6 * g_TextureBytes(a_enuFormat, a_u32Edge, a_u32Edge, 1, a_u32Levels)
                                   : 0;
        AttachToDevice(a_pDevice, a_enuPool == D3DPOOL_DEFAULT, u64Bytes);
    }

    CCubeTexture::~CCubeTexture()
    {
        for (CSurface * pSurface : m_arrSurfaces)
            delete pSurface;
    }

    HRESULT CCubeTexture::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(GetOwner(), a_ppDevice);
    }

    TSU32 CCubeTexture::SetLOD(TSU32 a_u32Lod)
    {
        if (m_enuPool != D3DPOOL_MANAGED)
            return 0;
        TSU32 const u32Previous = m_u32Lod;
        m_u32Lod                = a_u32Lod < m_u32Levels ? a_u32Lod : m_u32Levels - 1;
        return u32Previous;
    }

    HRESULT CCubeTexture::GetLevelDesc(TSU32 a_u32Level, D3DSURFACE_DESC * a_pDesc)
    {
        CCall Call(ECall::CubeTexture_GetLevelDesc, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        // Faces do not differ in their descriptions, which is why the answer below can be read
        // from face 0.
        if (a_u32Level >= m_u32Levels || !a_pDesc)
            return Call.Invalid();
        *a_pDesc = Face(0, a_u32Level)->Desc();
        return Call.Done(D3D_OK);
    }

    HRESULT CCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level,
                                            IDirect3DSurface9 ** a_ppSurface)
    {
        CCall Call(ECall::CubeTexture_GetCubeMapSurface, a_enuFace, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_enuFace > D3DCUBEMAP_FACE_NEGATIVE_Z || a_u32Level >= m_u32Levels || !a_ppSurface)
            return Call.Invalid();
        *a_ppSurface = Face(a_enuFace, a_u32Level);
        // As with flat textures, a face's surface shares the count of the cube texture, so the
        // reference is taken there.
        AddRef();
        return Call.Done(D3D_OK);
    }

    HRESULT CCubeTexture::LockRect(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level, D3DLOCKED_RECT * a_pLocked,
                                   tagRECT const * a_pRect, TSU32 a_u32Flags)
    {
        CCall Call(ECall::CubeTexture_LockRect, a_enuFace, a_u32Level, reinterpret_cast<std::uintptr_t>(a_pRect),
                   a_u32Flags);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_enuFace > D3DCUBEMAP_FACE_NEGATIVE_Z || a_u32Level >= m_u32Levels)
            return Call.Invalid();
        return Face(a_enuFace, a_u32Level)->DoLock(Call, a_pLocked, a_pRect, a_u32Flags);
    }

    HRESULT CCubeTexture::UnlockRect(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level)
    {
        CCall Call(ECall::CubeTexture_UnlockRect, a_enuFace, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_enuFace > D3DCUBEMAP_FACE_NEGATIVE_Z || a_u32Level >= m_u32Levels)
            return Call.Invalid();
        return Face(a_enuFace, a_u32Level)->DoUnlock(Call);
    }

    // --- volume textures --------------------------------------------------------------

    CVolumeTexture::CVolumeTexture(CDevice * a_pDevice, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth,
                                   TSU32 a_u32Levels, TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool)
        : m_enuPool(a_enuPool), m_bLockable(g_IsLockable(a_u32Usage, a_enuPool)), m_arrLevels(a_u32Levels)
    {
        TSU32 u32Bytes, u32Edge;
        g_GetFormatLayout(a_enuFormat, u32Bytes, u32Edge);
        for (TSU32 i = 0, w = a_u32Width, h = a_u32Height, d = a_u32Depth; i < a_u32Levels; ++i)
        {
            SLevel & Level        = m_arrLevels[i];
            Level.m_Desc          = {a_enuFormat, D3DRTYPE_VOLUME, a_u32Usage, a_enuPool, w, h, d};
            // The row pitch is reckoned in single pixels, which fits formats with a block edge of
            // 1. A 4 x 4 x 2 level at 4 bytes per pixel gets a row pitch of 16, a slice pitch of
            // 64 and 128 bytes.
            Level.m_u32RowPitch   = w * u32Bytes;
            Level.m_u32SlicePitch = Level.m_u32RowPitch * h;
            Level.m_arrBits.assign(static_cast<std::size_t>(Level.m_u32SlicePitch) * d, 0);
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            d = d > 1 ? d / 2 : 1;
        }
        TSU64 const u64Bytes = a_enuPool == D3DPOOL_DEFAULT || a_enuPool == D3DPOOL_MANAGED
                                   ? g_TextureBytes(a_enuFormat, a_u32Width, a_u32Height, a_u32Depth, a_u32Levels)
                                   : 0;
        AttachToDevice(a_pDevice, a_enuPool == D3DPOOL_DEFAULT, u64Bytes);
    }

    HRESULT CVolumeTexture::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(GetOwner(), a_ppDevice);
    }

    TSU32 CVolumeTexture::SetLOD(TSU32 a_u32Lod)
    {
        if (m_enuPool != D3DPOOL_MANAGED)
            return 0;
        TSU32 const u32Previous = m_u32Lod;
        m_u32Lod                = a_u32Lod < GetLevelCount() ? a_u32Lod : GetLevelCount() - 1;
        return u32Previous;
    }

    HRESULT CVolumeTexture::GetLevelDesc(TSU32 a_u32Level, D3DVOLUME_DESC * a_pDesc)
    {
        CCall Call(ECall::VolumeTexture_GetLevelDesc, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Level >= m_arrLevels.size() || !a_pDesc)
            return Call.Invalid();
        *a_pDesc = m_arrLevels[a_u32Level].m_Desc;
        return Call.Done(D3D_OK);
    }

    // Works like CSurface::DoLock with a third dimension, but keeps lock state, bytes and watch
    // per level, so different levels may be locked at the same time. A refused lock changes
    // nothing.
    HRESULT CVolumeTexture::LockBox(TSU32 a_u32Level, D3DLOCKED_BOX * a_pLocked, D3DBOX const * a_pBox,
                                    TSU32 a_u32Flags)
    {
        CCall Call(ECall::VolumeTexture_LockBox, a_u32Level, reinterpret_cast<std::uintptr_t>(a_pBox), a_u32Flags);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Level >= m_arrLevels.size() || !a_pLocked || !m_bLockable)
            return Call.Invalid();
        SLevel & Level = m_arrLevels[a_u32Level];
        D3DBOX   Box   = {0, 0, Level.m_Desc.Width, Level.m_Desc.Height, 0, Level.m_Desc.Depth};
        if (a_pBox)
        {
            // The box fields are unsigned, so there is no test for negative positions; a box must
            // hold at least one voxel and stay inside the level.
            if (a_pBox->Left >= a_pBox->Right || a_pBox->Top >= a_pBox->Bottom || a_pBox->Front >= a_pBox->Back ||
                a_pBox->Right > Box.Right || a_pBox->Bottom > Box.Bottom || a_pBox->Back > Box.Back)
                return Call.Invalid();
            Box = *a_pBox;
        }
        if (Level.m_bLocked)
            return Call.Invalid();
        Level.m_bLocked = true;
        Level.m_Watch.Begin(a_u32Flags, Level.m_arrBits.data(), Level.m_arrBits.size());
        // The voxel size is not stored and is won back from the pitch, 16 / 4 = 4 in a level 4
        // wide. The test keeps a width of 0 from dividing by zero.
        TSU32 const u32Bytes  = Level.m_Desc.Width ? Level.m_u32RowPitch / Level.m_Desc.Width : 0;
        a_pLocked->RowPitch   = static_cast<TSI32>(Level.m_u32RowPitch);
        a_pLocked->SlicePitch = static_cast<TSI32>(Level.m_u32SlicePitch);
        // Slices, rows and voxels add up: with pitches 64 and 16 and 4 bytes per voxel, front 1,
        // top 2, left 3 is byte 64 + 32 + 12 = 108.
        a_pLocked->pBits      = Level.m_arrBits.data() + static_cast<std::size_t>(Box.Front) * Level.m_u32SlicePitch +
                           static_cast<std::size_t>(Box.Top) * Level.m_u32RowPitch +
                           static_cast<std::size_t>(Box.Left) * u32Bytes;
        return Call.Done(D3D_OK);
    }

    HRESULT CVolumeTexture::UnlockBox(TSU32 a_u32Level)
    {
        CCall Call(ECall::VolumeTexture_UnlockBox, a_u32Level);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Level >= m_arrLevels.size() || !m_arrLevels[a_u32Level].m_bLocked)
            return Call.Invalid();
        m_arrLevels[a_u32Level].m_bLocked = false;
        m_arrLevels[a_u32Level].m_Watch.End();
        return Call.Done(D3D_OK);
    }

    // --- buffers -------------------------------------------------------------------

    template <typename I, typename DESC>
    TBuffer<I, DESC>::TBuffer(CDevice * a_pDevice, DESC const & a_Desc, ECall a_enuLock, ECall a_enuUnlock)
        : m_Desc(a_Desc), m_enuLock(a_enuLock), m_enuUnlock(a_enuUnlock), m_arrBits(a_Desc.Size, 0)
    {
        // The base class depends on the template parameter, so its members have to be reached
        // through this->. Buffers in the default and managed pools count their size as display
        // memory; others count 0.
        this->AttachToDevice(a_pDevice, a_Desc.Pool == D3DPOOL_DEFAULT,
                             a_Desc.Pool == D3DPOOL_DEFAULT || a_Desc.Pool == D3DPOOL_MANAGED ? a_Desc.Size : 0);
    }

    template <typename I, typename DESC> HRESULT TBuffer<I, DESC>::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(this->GetOwner(), a_ppDevice);
    }

    template <typename I, typename DESC>
    HRESULT TBuffer<I, DESC>::Lock(TSU32 a_u32Offset, TSU32 a_u32Size, void ** a_ppData, TSU32 a_u32Flags)
    {
        // Vertex and index buffers share this code; the call ids given to the constructor keep
        // their locks apart in the record.
        CCall Call(m_enuLock, a_u32Offset, a_u32Size, a_u32Flags);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        // Size 0 locks from the offset to the end; nothing may reach beyond
        // the buffer.
        TSU64 const u64End = static_cast<TSU64>(a_u32Offset) + a_u32Size;
        if (!a_ppData || a_u32Offset > m_Desc.Size || u64End > m_Desc.Size ||
            ((a_u32Flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) && !(m_Desc.Usage & D3DUSAGE_DYNAMIC)))
            return Call.Invalid();
        // Locks nest, unlike those of surfaces, and need as many unlocks. The last flags and the
        // cleared m_bChecked apply to every successful lock, read-only ones included.
        ++m_u32LockCount;
        m_u32LastLockFlags = a_u32Flags;
        m_bChecked         = false;
        *a_ppData          = m_arrBits.data() + a_u32Offset;
        // The outermost lock alone starts the watch, so its flags decide for the whole nest.
        // Starting again on an inner lock would take a fresh copy and lose sight of earlier
        // writes.
        if (m_u32LockCount == 1)
            m_Watch.Begin(a_u32Flags, m_arrBits.data(), m_arrBits.size());
        return Call.Done(D3D_OK);
    }

    template <typename I, typename DESC> HRESULT TBuffer<I, DESC>::Unlock()
    {
        CCall Call(m_enuUnlock);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (m_u32LockCount == 0)
            return Call.Invalid();
        if (--m_u32LockCount == 0)
            m_Watch.End();
        return Call.Done(D3D_OK);
    }

    template <typename I, typename DESC> HRESULT TBuffer<I, DESC>::GetDesc(DESC * a_pDesc)
    {
        if (!a_pDesc)
            return D3DERR_INVALIDCALL;
        *a_pDesc = m_Desc;
        return D3D_OK;
    }

    // The template's bodies stand in this source file, so other files can link just the kinds
    // instantiated here. A further buffer type needs its own line.
    template class TBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
    template class TBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

    // --- declarations and shaders ----------------------------------------------------

    CVertexDeclaration::CVertexDeclaration(CDevice * a_pDevice, std::vector<D3DVERTEXELEMENT9> a_arrElements)
        : m_arrElements(std::move(a_arrElements))
    {
        // Declarations take no part in the default pool count, so one that is still alive does not
        // add to what a reset has to wait for. The device is held all the same.
        AttachToDevice(a_pDevice, false);
    }

    HRESULT CVertexDeclaration::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(GetOwner(), a_ppDevice);
    }

    // Callers may pass null elements first to learn the count and then call again with room for
    // it. The array must hold all the entries counted, since its size is not known here: 3 stored
    // elements write 4 entries.
    HRESULT CVertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9 * a_pElements, TSU32 * a_pu32Count)
    {
        if (!a_pu32Count)
            return D3DERR_INVALIDCALL;
        // The count includes the end marker, as on the platform.
        TSU32 const u32Count = static_cast<TSU32>(m_arrElements.size() + 1);
        if (a_pElements)
        {
            std::memcpy(a_pElements, m_arrElements.data(), m_arrElements.size() * sizeof(D3DVERTEXELEMENT9));
            a_pElements[m_arrElements.size()] = D3DDECL_END;
        }
        *a_pu32Count = u32Count;
        return D3D_OK;
    }

    template <typename I>
    TShader<I>::TShader(CDevice * a_pDevice, std::vector<TSU32> a_arrTokens) : m_arrTokens(std::move(a_arrTokens))
    {
        this->AttachToDevice(a_pDevice, false);
    }

    template <typename I> HRESULT TShader<I>::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(this->GetOwner(), a_ppDevice);
    }

    // The size is both input and output: with data it states the room in the buffer, and on
    // success it becomes the bytes of the shader. 10 tokens make 40 bytes; a buffer of 36 is
    // refused, with size and buffer unchanged. Null data asks for the size alone.
    template <typename I> HRESULT TShader<I>::GetFunction(void * a_pData, TSU32 * a_pu32SizeBytes)
    {
        if (!a_pu32SizeBytes)
            return D3DERR_INVALIDCALL;
        TSU32 const u32Bytes = static_cast<TSU32>(m_arrTokens.size() * sizeof(TSU32));
        if (a_pData)
        {
            if (*a_pu32SizeBytes < u32Bytes)
                return D3DERR_INVALIDCALL;
            std::memcpy(a_pData, m_arrTokens.data(), u32Bytes);
        }
        *a_pu32SizeBytes = u32Bytes;
        return D3D_OK;
    }

    template class TShader<IDirect3DVertexShader9>;
    template class TShader<IDirect3DPixelShader9>;

    // --- queries -------------------------------------------------------------------

    CQuery::CQuery(CDevice * a_pDevice, D3DQUERYTYPE a_enuType) : m_enuType(a_enuType)
    {
        // Queries hold device memory: a reset waits until they are released.
        AttachToDevice(a_pDevice, true);
    }

    HRESULT CQuery::GetDevice(IDirect3DDevice9 ** a_ppDevice)
    {
        return HandOutDevice(GetOwner(), a_ppDevice);
    }

    // A begin notes the device's running count of passed pixels and an end takes the difference,
    // so the query itself sees no draws. The result is fixed at the end; GetData just hands it
    // out.
    HRESULT CQuery::Issue(TSU32 a_u32Flags)
    {
        CCall Call(ECall::Query_Issue, reinterpret_cast<std::uintptr_t>(this), a_u32Flags);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (a_u32Flags == D3DISSUE_BEGIN)
        {
            // Events have no begin marker.
            if (m_enuType == D3DQUERYTYPE_EVENT)
                return Call.Invalid();
            // A begin on a query that was building or issued starts it over and gives up the
            // earlier result.
            m_enuState = EState::Building;
            if (CDevice const * pDevice = GetOwner())
                m_u64Begin = pDevice->GetPassedPixels();
            return Call.Done(D3D_OK);
        }
        if (a_u32Flags != D3DISSUE_END)
            return Call.Invalid();
        SSystem const & Sys       = System();
        // Has to be read before the state moves on, as it tells an end with a begin from one
        // without.
        bool const      bBuilding = m_enuState == EState::Building;
        m_enuState                = EState::Issued;
        if (m_enuType == D3DQUERYTYPE_EVENT)
        {
            // The number of S_FALSE answers is copied at the end, so a later change to the system
            // setting affects the next issue and not this one.
            m_u32NotYet = Sys.m_u32EventNotYet;
            m_u32Result = 1;
        }
        else
        {
            m_u32NotYet = Sys.m_u32OcclusionNotYet;
            m_u32Result = Sys.m_u32OcclusionPixels;
            // An end without a begin has counted nothing.
            CDevice const * pDevice = GetOwner();
            if (!Sys.m_bOcclusionSet)
            {
                // With a begin at 1000 passed pixels and an end at 1250 the result is 250. It is
                // cut to the largest 32-bit value instead of wrapping, which could turn a huge
                // count into a small one.
                TSU64 const u64Drawn = pDevice && bBuilding ? pDevice->GetPassedPixels() - m_u64Begin : 0;
                m_u32Result          = static_cast<TSU32>(std::min<TSU64>(u64Drawn, 0xFFFFFFFFu));
            }
        }
        return Call.Done(D3D_OK);
    }

    HRESULT CQuery::GetData(void * a_pData, TSU32 a_u32Size, TSU32 a_u32Flags)
    {
        CCall Call(ECall::Query_GetData, reinterpret_cast<std::uintptr_t>(this), a_u32Size, a_u32Flags);
        if (Call.Injected())
            return Call.Done(Call.Injection());
        // Data and size go together: both empty is a pure poll, and otherwise there must be room
        // for the 4 bytes of the result.
        if ((a_pData == nullptr) != (a_u32Size == 0) || (a_pData && a_u32Size < 4))
            return Call.Invalid();
        CDevice * pDevice = GetOwner();
        // Loss is reported ahead of the query's state, and it uses up none of the waiting answers.
        if (pDevice && pDevice->GetLoss() != CDevice::ELoss::None)
            return Call.Done(D3DERR_DEVICELOST);
        // A query never ended, or one still being built, has nothing to say.
        if (m_enuState != EState::Issued)
            return Call.Invalid();
        // Each poll uses one up, also a poll without data. With a setting of 2, the first two
        // calls get S_FALSE and the third gets the result.
        if (m_u32NotYet)
        {
            --m_u32NotYet;
            return Call.Done(S_FALSE);
        }
        if (a_pData)
            std::memcpy(a_pData, &m_u32Result, 4);
        return Call.Done(D3D_OK);
    }
} // namespace d3d9

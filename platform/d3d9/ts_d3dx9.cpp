// The D3DX helpers: buffers, the counted font, sprite and effect-pool
// shells, vertex-format sizes and the names of result codes.

#include "ts_d3d9device.h"

#include <cstring>

namespace d3d9
{
    namespace
    {
        class CBuffer : public TObject<ID3DXBuffer>
        {
        public:
            explicit CBuffer(TSU32 a_u32Size) : m_arrBytes(a_u32Size, 0) {}
            void * GetBufferPointer() override { return m_arrBytes.empty() ? nullptr : m_arrBytes.data(); }
            TSU32  GetBufferSize() override { return static_cast<TSU32>(m_arrBytes.size()); }

        private:
            std::vector<TSU8> m_arrBytes;
        };

        // A font or sprite: what it has in device memory goes with a loss
        // and comes back with a reset. While it holds device memory the
        // device counts it among the default pool's objects.
        template <typename I> class TDeviceShell : public TObject<I>
        {
        public:
            TDeviceShell(CDevice * a_pDevice, ECall a_enuLost, ECall a_enuReset)
                : m_enuLost(a_enuLost), m_enuReset(a_enuReset)
            {
                this->AttachToDevice(a_pDevice, false);
                TakeDeviceMemory(true);
            }

            HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) override
            {
                if (!a_ppDevice || !this->GetOwner())
                    return D3DERR_INVALIDCALL;
                *a_ppDevice = this->GetOwner();
                (*a_ppDevice)->AddRef();
                return D3D_OK;
            }

            HRESULT OnLostDevice() override
            {
                CCall Call(m_enuLost);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                ++m_u32Lost;
                TakeDeviceMemory(false);
                return Call.Done(D3D_OK);
            }

            HRESULT OnResetDevice() override
            {
                CCall Call(m_enuReset);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                ++m_u32Reset;
                TakeDeviceMemory(true);
                return Call.Done(D3D_OK);
            }

            TSU32 m_u32Lost  = 0;
            TSU32 m_u32Reset = 0;

        protected:
            void OnLastPublicRelease() override { TakeDeviceMemory(false); }

        private:
            void TakeDeviceMemory(bool a_bTake)
            {
                if (a_bTake == m_bHoldsMemory || !this->GetOwner())
                    return;
                m_bHoldsMemory = a_bTake;
                this->GetOwner()->ChangeDefaultPoolCount(a_bTake ? 1 : -1);
            }

            ECall m_enuLost;
            ECall m_enuReset;
            bool  m_bHoldsMemory = false;
        };

        class CFont : public TDeviceShell<ID3DXFont>
        {
        public:
            explicit CFont(CDevice * a_pDevice)
                : TDeviceShell<ID3DXFont>(a_pDevice, ECall::Font_OnLostDevice, ECall::Font_OnResetDevice)
            {
            }
        };

        class CSprite : public TDeviceShell<ID3DXSprite>
        {
        public:
            explicit CSprite(CDevice * a_pDevice)
                : TDeviceShell<ID3DXSprite>(a_pDevice, ECall::Sprite_OnLostDevice, ECall::Sprite_OnResetDevice)
            {
            }
        };

        class CEffectPool : public TObject<ID3DXEffectPool>
        {
        };

        CDevice * StandInDevice(IDirect3DDevice9 * a_pDevice)
        {
            return a_pDevice ? dynamic_cast<CDevice *>(a_pDevice) : nullptr;
        }
    } // namespace

    TSU32 GetLostDeviceCalls(IUnknown * a_pObject)
    {
        if (CFont * pFont = dynamic_cast<CFont *>(a_pObject))
            return pFont->m_u32Lost;
        if (CSprite * pSprite = dynamic_cast<CSprite *>(a_pObject))
            return pSprite->m_u32Lost;
        return 0;
    }

    TSU32 GetResetDeviceCalls(IUnknown * a_pObject)
    {
        if (CFont * pFont = dynamic_cast<CFont *>(a_pObject))
            return pFont->m_u32Reset;
        if (CSprite * pSprite = dynamic_cast<CSprite *>(a_pObject))
            return pSprite->m_u32Reset;
        return 0;
    }
} // namespace d3d9

using namespace d3d9;

extern "C" HRESULT D3DXCreateBuffer(TSU32 a_u32Size, ID3DXBuffer ** a_ppBuffer)
{
    CCall Call(ECall::D3DXCreateBuffer, a_u32Size);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (!a_ppBuffer)
        return Call.Invalid();
    *a_ppBuffer = nullptr;
    if (a_u32Size > g_u64MaxResourceBytes)
        return Call.Done(E_OUTOFMEMORY);
    *a_ppBuffer = new CBuffer(a_u32Size);
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXCreateFontA(IDirect3DDevice9 * a_pDevice, TSI32 a_iHeight, TSU32, TSU32 a_u32Weight,
                                   TSU32 a_u32MipLevels, TSI32, TSU32, TSU32, TSU32 a_u32Quality, TSU32, char const *,
                                   ID3DXFont ** a_ppFont)
{
    CCall Call(ECall::D3DXCreateFont, static_cast<TSU32>(a_iHeight), a_u32Weight, a_u32MipLevels, a_u32Quality);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CDevice * pDevice = StandInDevice(a_pDevice);
    if (!pDevice || !a_ppFont)
        return Call.Invalid();
    *a_ppFont = new CFont(pDevice);
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXCreateSprite(IDirect3DDevice9 * a_pDevice, ID3DXSprite ** a_ppSprite)
{
    CCall Call(ECall::D3DXCreateSprite);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CDevice * pDevice = StandInDevice(a_pDevice);
    if (!pDevice || !a_ppSprite)
        return Call.Invalid();
    *a_ppSprite = new CSprite(pDevice);
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXCreateEffectPool(ID3DXEffectPool ** a_ppPool)
{
    CCall Call(ECall::D3DXCreateEffectPool);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (!a_ppPool)
        return Call.Invalid();
    *a_ppPool = new CEffectPool;
    return Call.Done(D3D_OK);
}

extern "C" TSU32 D3DXGetFVFVertexSize(TSU32 a_u32FVF)
{
    TSU32 u32Size = 0;
    switch (a_u32FVF & D3DFVF_POSITION_MASK)
    {
    case D3DFVF_XYZ:
        u32Size = 12;
        break;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
        u32Size = 16;
        break;
    case 0x006: // XYZ and one to five blend weights
    case 0x008:
    case 0x00A:
    case 0x00C:
    case 0x00E:
        u32Size = 12 + 4 * (((a_u32FVF & D3DFVF_POSITION_MASK) - 0x004) / 2);
        break;
    default:
        return 0;
    }
    if (a_u32FVF & D3DFVF_NORMAL)
        u32Size += 12;
    if (a_u32FVF & D3DFVF_PSIZE)
        u32Size += 4;
    if (a_u32FVF & D3DFVF_DIFFUSE)
        u32Size += 4;
    if (a_u32FVF & D3DFVF_SPECULAR)
        u32Size += 4;
    TSU32 const u32Sets = (a_u32FVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (u32Sets > 8)
        return 0;
    for (TSU32 i = 0; i < u32Sets; ++i)
    {
        // Two bits per set: 0 two floats, 1 three, 2 four, 3 one.
        static TSU32 const s_arrFloats[4] = {2, 3, 4, 1};
        u32Size += 4 * s_arrFloats[(a_u32FVF >> (16 + 2 * i)) & 3];
    }
    return u32Size;
}

extern "C" char const * DXGetErrorString9A(HRESULT a_Result)
{
    struct SName
    {
        HRESULT      m_Result;
        char const * m_pcName;
    };
    static SName const s_arrNames[] = {
        {D3D_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_FAIL, "E_FAIL"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_POINTER, "E_POINTER"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
        {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
        {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
        {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
        {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
        {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
    };
    for (SName const & Name : s_arrNames)
        if (Name.m_Result == a_Result)
            return Name.m_pcName;
    return "Unknown";
}

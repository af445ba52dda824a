// The D3DX helpers: buffers, the effect-pool shell, vertex-format sizes and
// the names of result codes. Fonts and sprites are in ts_d3dx9font.cpp,
// textures in ts_d3dx9tex.cpp.

#include "ts_d3d9device.h"

#include <cstring>
#include <utility>

namespace d3d9
{
    namespace
    {
        // Each factory here constructs a CCall first and asks it for an injected result before
        // looking at any argument; later exits go through Call.Done or Call.Invalid. The two
        // buffer factories end in the same class, one starting from a size and zeroed bytes, the
        // other taking over bytes already produced. The vertex-size, result-name and matrix
        // helpers make no CCall and depend on their arguments alone.
        class CBuffer : public TObject<ID3DXBuffer>
        {
        public:
            explicit CBuffer(TSU32 a_u32Size) : m_arrBytes(a_u32Size, 0) {}
            explicit CBuffer(std::vector<TSU8> && a_arrBytes) : m_arrBytes(std::move(a_arrBytes)) {}
            // An empty vector's data() may or may not be null, so the test gives zero-sized
            // buffers one fixed answer.
            void * GetBufferPointer() override { return m_arrBytes.empty() ? nullptr : m_arrBytes.data(); }
            TSU32  GetBufferSize() override { return static_cast<TSU32>(m_arrBytes.size()); }

        private:
            // Never resized after construction, so a pointer handed out stays valid as long as the
            // buffer lives.
            std::vector<TSU8> m_arrBytes;
        };

        class CEffectPool : public TObject<ID3DXEffectPool>
        {
        };

    } // namespace
} // namespace d3d9

using namespace d3d9;

extern "C" HRESULT D3DXCreateBuffer(TSU32 a_u32Size, ID3DXBuffer ** a_ppBuffer)
{
    CCall Call(ECall::D3DXCreateBuffer, a_u32Size);
    // An injected result leaves the caller's pointer untouched, whereas the size failure below has
    // already set it to null.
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

// The vector is moved from only on success; after a failure the caller still holds its bytes.
HRESULT d3d9::g_CreateBufferOf(std::vector<TSU8> && a_arrBytes, ID3DXBuffer ** a_ppBuffer)
{
    TSU32 const u32Size = static_cast<TSU32>(a_arrBytes.size());
    // Uses the same ECall value as D3DXCreateBuffer, so the two entry points are not told apart by
    // it.
    CCall       Call(ECall::D3DXCreateBuffer, u32Size);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (!a_ppBuffer)
        return Call.Invalid();
    *a_ppBuffer = nullptr;
    if (u32Size > g_u64MaxResourceBytes)
        return Call.Done(E_OUTOFMEMORY);
    *a_ppBuffer = new CBuffer(std::move(a_arrBytes));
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
        // Each blend weight adds one float: 0x006 gives (6 - 4) / 2 = 1 weight and 16 bytes, 0x00E
        // gives 5 weights and 32 bytes.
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
    // The count field is wide enough to hold more than the eight sets a vertex format allows.
    if (u32Sets > 8)
        return 0;
    for (TSU32 i = 0; i < u32Sets; ++i)
    {
        // Two bits per set: 0 two floats, 1 three, 2 four, 3 one.
        static TSU32 const s_arrFloats[4] = {2, 3, 4, 1};
        // Set i has its size code at bits 16 + 2i. XYZ with diffuse and one set of code 0 comes to
        // 12 + 4 + 8 = 24 bytes.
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
    // The names are string literals, so the caller must not free the result.
    for (SName const & Name : s_arrNames)
        if (Name.m_Result == a_Result)
            return Name.m_pcName;
    return "Unknown";
}

extern "C" D3DMATRIX * D3DXMatrixOrthoOffCenterLH(D3DMATRIX * a_pOut, TSF32 a_fLeft, TSF32 a_fRight, TSF32 a_fBottom,
                                                  TSF32 a_fTop, TSF32 a_fNear, TSF32 a_fFar)
{
    if (!a_pOut)
        return nullptr;
    *a_pOut         = D3DMATRIX{};
    // Opposite sides of the box must differ, because their differences are the divisors here and
    // below.
    a_pOut->m[0][0] = 2.0f / (a_fRight - a_fLeft);
    a_pOut->m[1][1] = 2.0f / (a_fTop - a_fBottom);
    a_pOut->m[2][2] = 1.0f / (a_fFar - a_fNear);
    // The translation sits in the fourth row, for row vectors. With left 0 and right 800 the scale
    // is 0.0025 and this offset -1, so x = 0 lands on -1 and x = 800 on 1.
    a_pOut->m[3][0] = (a_fLeft + a_fRight) / (a_fLeft - a_fRight);
    a_pOut->m[3][1] = (a_fTop + a_fBottom) / (a_fBottom - a_fTop);
    // Cancels the scaled near distance, so z = near gives 0 and z = far gives 1.
    a_pOut->m[3][2] = a_fNear / (a_fNear - a_fFar);
    a_pOut->m[3][3] = 1.0f;
    return a_pOut;
}

/*
 * Drives a Direct3D 9 device through its interfaces and checks the answers against the functions
 * of the d3d9 namespace, which count live objects, invalid calls and presents and can lose the
 * device or hold back query results. The tests run on a shared fixture that supplies the device,
 * its creator and the present parameters; a derived fixture adds small vertex and index buffers
 * and an open scene for the draw tests. Much of the checking is driven by tables: a case changes
 * one thing, the call's result is compared, and the state left behind is read back. Surfaces and
 * buffers are read by locking them, so expected bytes follow from format, pitch and position.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "platform/d3d9/ts_d3d9control.h"
#include "platform/d3d9/ts_d3dx9.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "ts_d3d9testing.h"

namespace
{
    // Gives the shared fixture a suite name of its own; the draw tests below use a derived class
    // instead.
    typedef D3D9Test D3D9Device;

    // Render states are stored as 32-bit integers, so a float state travels as its bit pattern and
    // not as a converted number: 1.0f becomes 0x3F800000, not 1. Copying the bytes avoids reading
    // a float through an integer pointer.
    TSU32 FloatBits(TSF32 a_fValue)
    {
        TSU32 u32Bits;
        std::memcpy(&u32Bits, &a_fValue, 4);
        return u32Bits;
    }

    TEST_F(D3D9Device, StatesStartAtThePlatformDefaults)
    {
        struct SCase
        {
            D3DRENDERSTATETYPE m_enuState;
            TSU32              m_u32Value;
        };
        SCase const arrCases[] = {
            {D3DRS_ZENABLE, 1}, // an automatic depth buffer switches the depth test on
            {D3DRS_FILLMODE, D3DFILL_SOLID},
            {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
            {D3DRS_ZWRITEENABLE, 1},
            {D3DRS_CULLMODE, D3DCULL_CCW},
            {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
            {D3DRS_SRCBLEND, D3DBLEND_ONE},
            {D3DRS_DESTBLEND, D3DBLEND_ZERO},
            {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
            {D3DRS_STENCILMASK, 0xFFFFFFFFu},
            {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
            {D3DRS_LIGHTING, 1},
            {D3DRS_CLIPPING, 1},
            {D3DRS_FOGEND, FloatBits(1.0f)},
            {D3DRS_COLORWRITEENABLE, 0xF},
            {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
            {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
            {D3DRS_SCISSORTESTENABLE, 0},
            {D3DRS_DEPTHBIAS, 0},
        };
        for (SCase const & Case : arrCases)
        {
            // Refilled for each case with a value that no row expects, so a call that returned
            // D3D_OK without writing would be noticed, also for the states whose default is 0.
            TSU32 u32Value = 0xDEAD;
            ASSERT_EQ(m_pDevice->GetRenderState(Case.m_enuState, &u32Value), D3D_OK) << Case.m_enuState;
            EXPECT_EQ(u32Value, Case.m_u32Value) << Case.m_enuState;
        }
        TSU32 u32Value = 0;
        EXPECT_EQ(m_pDevice->GetSamplerState(3, D3DSAMP_MAGFILTER, &u32Value), D3D_OK);
        EXPECT_EQ(u32Value, D3DTEXF_POINT);
        EXPECT_EQ(m_pDevice->GetSamplerState(3, D3DSAMP_ADDRESSV, &u32Value), D3D_OK);
        EXPECT_EQ(u32Value, D3DTADDRESS_WRAP);
        // Stage 0 modulates by default and the later stages are disabled, so both a first and a
        // later stage are read.
        EXPECT_EQ(m_pDevice->GetTextureStageState(0, D3DTSS_COLOROP, &u32Value), D3D_OK);
        EXPECT_EQ(u32Value, D3DTOP_MODULATE);
        EXPECT_EQ(m_pDevice->GetTextureStageState(1, D3DTSS_COLOROP, &u32Value), D3D_OK);
        EXPECT_EQ(u32Value, D3DTOP_DISABLE);
        // The default texture coordinate set of a stage is its own number, so stage 5 answers 5. A
        // stage other than 0 is needed to tell this from a table filled with zeros.
        EXPECT_EQ(m_pDevice->GetTextureStageState(5, D3DTSS_TEXCOORDINDEX, &u32Value), D3D_OK);
        EXPECT_EQ(u32Value, 5u);
        EXPECT_EQ(m_pDevice->GetStreamSourceFreq(2, &u32Value), D3D_OK);
        EXPECT_EQ(u32Value, 1u);
        // Nothing has set a viewport yet, so this one comes from device creation and covers the
        // whole 64 by 32 target.
        D3DVIEWPORT9 Viewport;
        ASSERT_EQ(m_pDevice->GetViewport(&Viewport), D3D_OK);
        EXPECT_EQ(Viewport.Width, 64u);
        EXPECT_EQ(Viewport.Height, 32u);
        EXPECT_EQ(Viewport.MaxZ, 1.0f);
        // The default ramp is the identity over 16 bits: entry i holds i * 257, which gives 257
        // for entry 1 and 255 * 257 = 65535 = 0xFFFF for the last.
        D3DGAMMARAMP Ramp;
        m_pDevice->GetGammaRamp(0, &Ramp);
        EXPECT_EQ(Ramp.green[255], 0xFFFF);
        EXPECT_EQ(Ramp.red[1], 257);
        // Reads of valid states must not be counted as invalid calls; otherwise the counter would
        // be useless to the tests that compare it.
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
    }

    // Arguments the debug runtime rejects: failure, the state untouched and
    // one invalid call counted, never a write beyond a table.
    TEST_F(D3D9Device, OutOfRangeArgumentsAreInvalidCalls)
    {
        // The cases capture nothing, so each lambda converts to a plain function pointer and
        // receives the device as its argument. The name is printed on failure, since the pointer
        // would say nothing.
        struct SCase
        {
            char const * m_pcName;
            HRESULT (*m_pfnCall)(IDirect3DDevice9 *);
        };
        // Many rows use the first value past a range, such as sampler 16 or stage 8, where a check
        // written with the wrong comparison would let it through. Others break a rule inside the
        // range: render state 1 fits the table but is no defined state, and instance data is not
        // accepted on stream 0.
        SCase const arrCases[] = {
            {"render state 256",
             [](IDirect3DDevice9 * d) { return d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1); }},
            {"unknown render state 1",
             [](IDirect3DDevice9 * d) { return d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(1), 1); }},
            {"sampler 16", [](IDirect3DDevice9 * d) { return d->SetSamplerState(16, D3DSAMP_MINFILTER, 2); }},
            {"sampler state 14",
             [](IDirect3DDevice9 * d) { return d->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 2); }},
            {"sampler state 0",
             [](IDirect3DDevice9 * d) { return d->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(0), 2); }},
            {"stage 8", [](IDirect3DDevice9 * d) { return d->SetTextureStageState(8, D3DTSS_COLOROP, 1); }},
            {"stage state 12", [](IDirect3DDevice9 * d)
             { return d->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(12), 1); }},
            {"texture sampler 16", [](IDirect3DDevice9 * d) { return d->SetTexture(16, nullptr); }},
            {"stream 8", [](IDirect3DDevice9 * d) { return d->SetStreamSource(8, nullptr, 0, 0); }},
            {"frequency of stream 8", [](IDirect3DDevice9 * d) { return d->SetStreamSourceFreq(8, 1); }},
            {"instance data on stream 0",
             [](IDirect3DDevice9 * d) { return d->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INSTANCEDATA | 1); }},
            {"both stream kinds", [](IDirect3DDevice9 * d) { return d->SetStreamSourceFreq(1, 0xC0000001u); }},
            {"transform 4",
             [](IDirect3DDevice9 * d)
             {
                 // The valid transforms lie in separate groups: view 2 and projection 3, textures
                 // 16 to 23, world matrices 256 to 511. Value 4 falls in the gap after projection,
                 // so one upper limit for the whole enumeration would not catch it.
                 D3DMATRIX m = {};
                 return d->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(4), &m);
             }},
            {"texture transform 24",
             [](IDirect3DDevice9 * d)
             {
                 // Texture transforms cover eight stages from 16 on, so 16 + 8 = 24 is the first
                 // value after them.
                 D3DMATRIX m = {};
                 return d->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(24), &m);
             }},
            {"world 512",
             [](IDirect3DDevice9 * d)
             {
                 // World matrix i is stored at 256 + i with i up to 255, so 512 would be matrix
                 // 256.
                 D3DMATRIX m = {};
                 return d->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(512), &m);
             }},
            {"light 8", [](IDirect3DDevice9 * d) { return d->LightEnable(8, 1); }},
            {"clip plane 6",
             [](IDirect3DDevice9 * d)
             {
                 TSF32 p[4] = {};
                 return d->SetClipPlane(6, p);
             }},
            {"vertex constant 256",
             [](IDirect3DDevice9 * d)
             {
                 // The start register 255 is valid, but two registers from there would also write
                 // register 256. The check therefore has to look at start plus count and not at
                 // the start alone. The array holds eight floats, enough for both registers.
                 TSF32 f[8] = {};
                 return d->SetVertexShaderConstantF(255, f, 2);
             }},
            {"pixel constant 224",
             [](IDirect3DDevice9 * d)
             {
                 // Pixel shader float registers end at 223, sooner than the 256 of the vertex
                 // shader, so the two calls need different limits.
                 TSF32 f[4] = {};
                 return d->SetPixelShaderConstantF(224, f, 1);
             }},
            {"bool constant 16",
             [](IDirect3DDevice9 * d)
             {
                 TSI32 b = 1;
                 return d->SetPixelShaderConstantB(16, &b, 1);
             }},
            {"render target 4", [](IDirect3DDevice9 * d) { return d->SetRenderTarget(4, nullptr); }},
            {"no first render target", [](IDirect3DDevice9 * d) { return d->SetRenderTarget(0, nullptr); }},
            {"viewport beyond the target",
             [](IDirect3DDevice9 * d)
             {
                 // The left edge is inside the target, but 10 + 60 = 70 passes its width of 64.
                 D3DVIEWPORT9 v = {10, 0, 60, 32, 0, 1};
                 return d->SetViewport(&v);
             }},
            {"viewport of width 0",
             [](IDirect3DDevice9 * d)
             {
                 // Everything but the width would be accepted here, so the refusal can come from
                 // the empty area alone.
                 D3DVIEWPORT9 v = {0, 0, 0, 32, 0, 1};
                 return d->SetViewport(&v);
             }},
            {"end without scene", [](IDirect3DDevice9 * d) { return d->EndScene(); }},
            {"draw outside a scene", [](IDirect3DDevice9 * d) { return d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1); }},
            {"clear without flags", [](IDirect3DDevice9 * d) { return d->Clear(0, nullptr, 0, 0, 1.0f, 0); }},
            {"clear with a count and no rectangles",
             [](IDirect3DDevice9 * d) { return d->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }},
            {"back buffer 1",
             [](IDirect3DDevice9 * d)
             {
                 IDirect3DSurface9 * s;
                 return d->GetBackBuffer(0, 1, D3DBACKBUFFER_TYPE_MONO, &s);
             }},
        };
        TSU32 u32Fill = 0;
        m_pDevice->GetRenderState(D3DRS_FILLMODE, &u32Fill);
        for (SCase const & Case : arrCases)
        {
            // The counter is read before each case, so a row has to add exactly one itself; a call
            // counted twice or not at all is pinned to its own name.
            TSU64 const u64Before = d3d9::GetInvalidCallCount();
            EXPECT_EQ(Case.m_pfnCall(m_pDevice), D3DERR_INVALIDCALL) << Case.m_pcName;
            EXPECT_EQ(d3d9::GetInvalidCallCount(), u64Before + 1) << Case.m_pcName;
        }
        // Three rows tried to write a sampler state with the value 2, one of them on a sampler
        // that does not exist and two with states outside the valid ones. Sampler 0 still showing
        // its default filter means none of them landed on a neighbouring entry.
        TSU32 u32Value = 0;
        m_pDevice->GetSamplerState(0, D3DSAMP_MINFILTER, &u32Value);
        EXPECT_EQ(u32Value, D3DTEXF_POINT);
        // Reading is held to the same rule as writing: a number that names no render state is
        // refused and does not return a stored value.
        EXPECT_EQ(m_pDevice->GetRenderState(static_cast<D3DRENDERSTATETYPE>(3), &u32Value), D3DERR_INVALIDCALL);
    }

    TEST_F(D3D9Device, BindingsHoldTheirObjectsUntilUnbound)
    {
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        // Asking for 0 levels gives the full chain down to one pixel: 8, 4, 2 and 1, so four
        // levels.
        EXPECT_EQ(pTexture->GetLevelCount(), 4u);
        ASSERT_EQ(m_pDevice->SetTexture(2, pTexture), D3D_OK);
        // Taken while both the test and the sampler hold the texture. The later counts are
        // compared with it to learn whether the texture is still there, because the pointer itself
        // cannot tell.
        TSU32 const u32Objects = d3d9::GetLiveObjectCount();
        // The application's last reference goes; the binding keeps it.
        EXPECT_EQ(pTexture->Release(), 0u);
        EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Objects);
        IDirect3DBaseTexture9 * pBound = nullptr;
        ASSERT_EQ(m_pDevice->GetTexture(2, &pBound), D3D_OK);
        EXPECT_EQ(pBound, pTexture);
        // GetTexture added a reference for the caller, which has to be given back. The result is 0
        // although the object lives on, since the count returned leaves out what the device holds
        // through its binding.
        EXPECT_EQ(pBound->Release(), 0u);
        ASSERT_EQ(m_pDevice->SetTexture(2, nullptr), D3D_OK);
        // Unbinding drops the last hold, so the texture goes. The check asks for fewer objects
        // rather than an exact number, as the four levels may go with it.
        EXPECT_LT(d3d9::GetLiveObjectCount(), u32Objects);
    }

    // A texture set again on its sampler, or on a second one, is held once
    // per sampler: it lives until the last sampler lets it go, by another
    // texture or by none; one still bound when the device goes is let go
    // with it (the fixture's count of live objects).
    TEST_F(D3D9Device, ATextureOnTwoSamplersLivesUntilBothLetGo)
    {
        // Both textures get a single level, so each accounts for two live objects, itself and its
        // level. That makes the exact difference of 2 further down possible.
        IDirect3DTexture9 * pFirst = nullptr;
        IDirect3DTexture9 * pOther = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pFirst, nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pOther, nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTexture(0, pFirst), D3D_OK);
        // Setting the same texture on the same sampler again must leave one hold for that sampler.
        // With two, the texture would stay alive after both samplers had let go.
        ASSERT_EQ(m_pDevice->SetTexture(0, pFirst), D3D_OK);
        ASSERT_EQ(m_pDevice->SetTexture(1, pFirst), D3D_OK);
        TSU32 const u32Objects = d3d9::GetLiveObjectCount();
        EXPECT_EQ(pFirst->Release(), 0u);
        // Sampler 0 gives up the first texture for the other one. The number of objects stays the
        // same because sampler 1 still holds the first, while the other is still held by the test
        // itself.
        ASSERT_EQ(m_pDevice->SetTexture(0, pOther), D3D_OK);
        EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Objects);
        IDirect3DBaseTexture9 * pBound = nullptr;
        ASSERT_EQ(m_pDevice->GetTexture(1, &pBound), D3D_OK);
        EXPECT_EQ(pBound, pFirst);
        EXPECT_EQ(pBound->Release(), 0u);
        ASSERT_EQ(m_pDevice->SetTexture(1, nullptr), D3D_OK);
        EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Objects - 2); // the texture and its level
        // The other stays bound to sampler 0 past its last reference.
        EXPECT_EQ(pOther->Release(), 0u);
        EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Objects - 2);
    }

    TEST_F(D3D9Device, AResourceKeepsItsDeviceAlive)
    {
        IDirect3DVertexBuffer9 * pBuffer = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &pBuffer, nullptr), D3D_OK);
        // The result is 0 for the application even though the vertex buffer keeps the device
        // object in existence. The member is then cleared so that nothing later releases the
        // device a second time.
        EXPECT_EQ(m_pDevice->Release(), 0u);
        m_pDevice = nullptr;
        // The device is gone for the application but its object lives on.
        EXPECT_EQ(d3d9::GetLiveDevice(), nullptr);
        // The buffer can still hand out its device, with a reference that the caller has to
        // return. Releasing the buffer afterwards is what finally lets the device go.
        IDirect3DDevice9 * pOwner = nullptr;
        ASSERT_EQ(pBuffer->GetDevice(&pOwner), D3D_OK);
        EXPECT_NE(pOwner, nullptr);
        pOwner->Release();
        EXPECT_EQ(pBuffer->Release(), 0u);
    }

    TEST_F(D3D9Device, ObjectsOfAnotherDeviceOrForeignPointersAreRefused)
    {
        D3DPRESENT_PARAMETERS Parameters = g_MakeWindowedParameters();
        IDirect3DDevice9 *    pOther     = nullptr;
        ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Parameters, &pOther), D3D_OK);
        IDirect3DIndexBuffer9 * pIndices = nullptr;
        ASSERT_EQ(pOther->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), D3D_OK);
        // The index buffer is valid in itself and only belongs to the wrong device. Accepting it
        // would let one device hold and read an object whose life is tied to another.
        EXPECT_EQ(m_pDevice->SetIndices(pIndices), D3DERR_INVALIDCALL);
        pIndices->Release();
        pOther->Release();
    }

    // Each kind of texture from each pool, of this device and of another:
    // a sampler takes what this device made outside system memory and
    // scratch, holds it, and keeps its texture when it refuses one.
    TEST_F(D3D9Device, ASamplerTakesTexturesOfItsDeviceThatCanBeSampled)
    {
        // A second device from the same creator supplies the textures that must be refused for
        // their owner and not for their pool.
        D3DPRESENT_PARAMETERS Parameters = g_MakeWindowedParameters();
        IDirect3DDevice9 *    pOther     = nullptr;
        ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Parameters, &pOther), D3D_OK);
        enum class EKind
        {
            Plain,
            Cube,
            Volume
        };
        // Each creation function wants a pointer of its exact interface, so every branch uses its
        // own local and converts it to the common base afterwards. A failed creation gives
        // nullptr, which the loop reports under the case's name before it uses the texture.
        auto const Make = [](IDirect3DDevice9 * a_pDevice, EKind a_enuKind, D3DPOOL a_enuPool)
        {
            IDirect3DBaseTexture9 * pTexture = nullptr;
            HRESULT                 Result   = E_FAIL;
            if (a_enuKind == EKind::Plain)
            {
                IDirect3DTexture9 * p = nullptr;
                Result                = a_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, a_enuPool, &p, nullptr);
                pTexture              = p;
            }
            else if (a_enuKind == EKind::Cube)
            {
                IDirect3DCubeTexture9 * p = nullptr;
                Result   = a_pDevice->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, a_enuPool, &p, nullptr);
                pTexture = p;
            }
            else
            {
                IDirect3DVolumeTexture9 * p = nullptr;
                Result   = a_pDevice->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, a_enuPool, &p, nullptr);
                pTexture = p;
            }
            return SUCCEEDED(Result) ? pTexture : nullptr;
        };
        // m_bOther chooses the device that makes the texture, m_bTaken says whether the sampler of
        // the first device accepts it. Pool and owner are separate reasons for a refusal, so a
        // refused row differs from an accepted one of its kind in just one of them.
        struct SCase
        {
            char const * m_pcName;
            EKind        m_enuKind;
            D3DPOOL      m_enuPool;
            bool         m_bOther;
            bool         m_bTaken;
        };
        SCase const arrCases[] = {
            {"plain managed", EKind::Plain, D3DPOOL_MANAGED, false, true},
            {"plain default", EKind::Plain, D3DPOOL_DEFAULT, false, true},
            {"plain system memory", EKind::Plain, D3DPOOL_SYSTEMMEM, false, false},
            {"plain scratch", EKind::Plain, D3DPOOL_SCRATCH, false, false},
            {"plain of another device", EKind::Plain, D3DPOOL_MANAGED, true, false},
            {"cube managed", EKind::Cube, D3DPOOL_MANAGED, false, true},
            {"cube system memory", EKind::Cube, D3DPOOL_SYSTEMMEM, false, false},
            {"cube of another device", EKind::Cube, D3DPOOL_MANAGED, true, false},
            {"volume managed", EKind::Volume, D3DPOOL_MANAGED, false, true},
            {"volume scratch", EKind::Volume, D3DPOOL_SCRATCH, false, false},
            {"volume of another device", EKind::Volume, D3DPOOL_MANAGED, true, false},
        };
        IDirect3DTexture9 * pKept = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pKept, nullptr), D3D_OK);
        for (SCase const & Case : arrCases)
        {
            // Puts a known texture on the sampler before each case. A refusal then has something
            // to keep, and whatever an earlier case left bound is let go before the objects are
            // counted.
            ASSERT_EQ(m_pDevice->SetTexture(3, pKept), D3D_OK) << Case.m_pcName;
            IDirect3DBaseTexture9 * pTexture = Make(Case.m_bOther ? pOther : m_pDevice, Case.m_enuKind, Case.m_enuPool);
            ASSERT_NE(pTexture, nullptr) << Case.m_pcName;
            // Counted after the new texture exists and the kept one is bound. A successful
            // SetTexture pushes the kept one out, but the test still owns a reference to it, so
            // the number does not change for that reason.
            TSU32 const u32Objects = d3d9::GetLiveObjectCount();
            EXPECT_EQ(m_pDevice->SetTexture(3, pTexture), Case.m_bTaken ? D3D_OK : D3DERR_INVALIDCALL) << Case.m_pcName;
            IDirect3DBaseTexture9 * pBound = nullptr;
            ASSERT_EQ(m_pDevice->GetTexture(3, &pBound), D3D_OK);
            EXPECT_EQ(pBound, Case.m_bTaken ? pTexture : static_cast<IDirect3DBaseTexture9 *>(pKept)) << Case.m_pcName;
            // The reference from GetTexture has to go before the texture's own release below,
            // otherwise that release would not reach 0.
            if (pBound)
                pBound->Release();
            // Taken, the texture outlives its last reference until the
            // sampler lets it go; refused, it goes with it.
            EXPECT_EQ(pTexture->Release(), 0u) << Case.m_pcName;
            if (Case.m_bTaken)
                EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Objects) << Case.m_pcName;
            else
                EXPECT_LT(d3d9::GetLiveObjectCount(), u32Objects) << Case.m_pcName;
        }
        ASSERT_EQ(m_pDevice->SetTexture(3, nullptr), D3D_OK);
        pKept->Release();
        pOther->Release();
    }

    TEST_F(D3D9Device, LostDevicesResetOnlyWhenAllowedAndWithoutDefaultPoolObjects)
    {
        // Kept as an address for comparison after the reset. The reference is returned at once,
        // because the back buffer is replaced by the reset and the test must not hold on to the
        // old one.
        IDirect3DSurface9 * pOldBack = nullptr;
        ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pOldBack), D3D_OK);
        pOldBack->Release();
        // Changes a state away from its default so that the read after the reset can show whether
        // the defaults came back.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME), D3D_OK);
        IDirect3DQuery9 * pQuery = nullptr;
        ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery), D3D_OK);
        // A query lives in device memory and is counted with the default pool, although its
        // creation names no pool. This is the object that blocks the reset further down.
        EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), 1u);

        // While the device is lost, its calls here answer D3DERR_DEVICELOST, Reset and the query
        // among them. A caller therefore has to poll TestCooperativeLevel until it changes to
        // D3DERR_DEVICENOTRESET, which AllowReset brings about.
        d3d9::LoseDevice();
        EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
        EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
        EXPECT_EQ(m_pDevice->Reset(&m_Parameters), D3DERR_DEVICELOST);
        EXPECT_EQ(pQuery->GetData(nullptr, 0, D3DGETDATA_FLUSH), D3DERR_DEVICELOST);
        d3d9::AllowReset();
        EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
        // The query still lives in device memory.
        EXPECT_EQ(m_pDevice->Reset(&m_Parameters), D3DERR_INVALIDCALL);
        // The refused reset leaves the device in the same state, so the caller can release what
        // blocked it and try again.
        EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
        pQuery->Release();
        // Releasing the query was the one thing missing; the same parameters are accepted now.
        ASSERT_EQ(m_pDevice->Reset(&m_Parameters), D3D_OK);
        EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
        TSU32 u32Fill = 0;
        m_pDevice->GetRenderState(D3DRS_FILLMODE, &u32Fill);
        // Reset returns render states to their defaults, so the wireframe setting is lost and a
        // caller has to set its states again.
        EXPECT_EQ(u32Fill, D3DFILL_SOLID);
        IDirect3DSurface9 * pNewBack = nullptr;
        ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pNewBack), D3D_OK);
        EXPECT_NE(pNewBack, pOldBack);
        pNewBack->Release();
        EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // One present is counted although Present was called twice: the call on the lost device
        // does not add to the number.
        EXPECT_EQ(d3d9::GetPresentCount(), 1u);
    }

    // The device counts its presents, and apart those of frames drawn in
    // software: a recorded frame's present is not one of them. Either way
    // the front buffer then holds the presented clear, and the back buffer
    // still does.
    TEST_F(D3D9Device, CountsThePresentsOfFramesDrawnInSoftwareApart)
    {
        // Rasterising is switched for the whole d3d9 layer and not for one device, so the earlier
        // value is kept and put back at the end for the tests that follow.
        bool const bWasRasterising = d3d9::IsRasterising();
        // Grows by one in each channel every round, so a front or back buffer left over from the
        // round before cannot pass. The first round uses 0x112131.
        TSU32      u32Colour       = 0x102030u;
        // Both modes appear, and the switch is made in both directions. Five rounds give five
        // presents, and the two with true give the two drawn ones checked at the end.
        for (bool const bRasterising : {true, false, true, false, false})
        {
            d3d9::SetRasterising(bRasterising);
            u32Colour += 0x010101u;
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | u32Colour, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
            TSU32                    u32Width = 0, u32Height = 0;
            std::vector<TSU32> const arrFront = d3d9::GetFrontBuffer(&u32Width, &u32Height);
            ASSERT_EQ(arrFront.size(), static_cast<std::size_t>(u32Width) * u32Height);
            ASSERT_FALSE(arrFront.empty());
            // Every pixel has to match, not just a sample. The front buffer is compared with the
            // colour without its alpha byte, while the back buffer below keeps the 0xFF that the
            // clear wrote.
            EXPECT_EQ(std::count(arrFront.begin(), arrFront.end(), u32Colour),
                      static_cast<std::ptrdiff_t>(arrFront.size()))
                << (bRasterising ? "drawn" : "recorded");
            IDirect3DSurface9 * pBack = nullptr;
            ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBack), D3D_OK);
            D3DLOCKED_RECT Locked;
            ASSERT_EQ(pBack->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            // One pixel is enough here, because a clear of the whole buffer gave all of them the
            // same colour.
            TSU32 u32Back = 0;
            std::memcpy(&u32Back, Locked.pBits, 4);
            EXPECT_EQ(u32Back, 0xFF000000u | u32Colour) << (bRasterising ? "drawn" : "recorded");
            pBack->UnlockRect();
            pBack->Release();
        }
        d3d9::SetRasterising(bWasRasterising);
        EXPECT_EQ(d3d9::GetPresentCount(), 5u);
        EXPECT_EQ(d3d9::GetDrawnPresentCount(), 2u);
    }

    TEST_F(D3D9Device, QueriesAnswerNotYetAsConfigured)
    {
        IDirect3DQuery9 * pEvent = nullptr;
        ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_EVENT, &pEvent), D3D_OK);
        // A null output pointer asks whether the type is supported and creates nothing, so the
        // answer is about the type alone.
        EXPECT_EQ(m_pDevice->CreateQuery(static_cast<D3DQUERYTYPE>(4), nullptr), D3DERR_NOTAVAILABLE);
        // An event marks a single point in the command stream and therefore has an end but no
        // beginning.
        EXPECT_EQ(pEvent->Issue(D3DISSUE_BEGIN), D3DERR_INVALIDCALL);
        // The next two reads answer S_FALSE, the third D3D_OK. Code that waits for a query has to
        // loop on S_FALSE and must not treat it as an error, since both it and D3D_OK count as
        // success for the SUCCEEDED macro.
        d3d9::SetEventQueryNotYet(2);
        ASSERT_EQ(pEvent->Issue(D3DISSUE_END), D3D_OK);
        EXPECT_EQ(pEvent->GetData(nullptr, 0, D3DGETDATA_FLUSH), S_FALSE);
        EXPECT_EQ(pEvent->GetData(nullptr, 0, D3DGETDATA_FLUSH), S_FALSE);
        EXPECT_EQ(pEvent->GetData(nullptr, 0, D3DGETDATA_FLUSH), D3D_OK);
        pEvent->Release();

        IDirect3DQuery9 * pOcclusion = nullptr;
        ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pOcclusion), D3D_OK);
        // A marker value: it has to survive the read that answers S_FALSE, which shows that the
        // output is written only with a finished result.
        TSU32 u32Pixels = 7;
        // Nothing measured yet.
        EXPECT_EQ(pOcclusion->GetData(&u32Pixels, 4, 0), D3DERR_INVALIDCALL);
        // The count and the delay are set before the query is issued, so the measurement that ends
        // below already uses them.
        d3d9::SetOcclusionPixelCount(1234);
        d3d9::SetOcclusionQueryNotYet(1);
        ASSERT_EQ(pOcclusion->Issue(D3DISSUE_BEGIN), D3D_OK);
        ASSERT_EQ(pOcclusion->Issue(D3DISSUE_END), D3D_OK);
        EXPECT_EQ(pOcclusion->GetData(&u32Pixels, 4, 0), S_FALSE);
        EXPECT_EQ(u32Pixels, 7u);
        EXPECT_EQ(pOcclusion->GetData(&u32Pixels, 4, 0), D3D_OK);
        EXPECT_EQ(u32Pixels, 1234u);
        // The result takes four bytes, so a buffer said to hold two is refused even though the
        // query has its answer.
        EXPECT_EQ(pOcclusion->GetData(&u32Pixels, 2, 0), D3DERR_INVALIDCALL);
        pOcclusion->Release();
    }

    TEST_F(D3D9Device, ClearWritesTheTargetAndTheDepthBufferInsideViewportAndScissor)
    {
        // Covers columns 8 to 23 and rows 0 to 15. A clear without rectangles is limited to this
        // area, so pixels 7 and 24 in a row stay at 0.
        D3DVIEWPORT9 const Viewport = {8, 0, 16, 16, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetViewport(&Viewport), D3D_OK);
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF336699u, 1.0f,
                                   0x5A),
                  D3D_OK);
        // Right and bottom are exclusive, so the scissor leaves columns 10 and 11 of rows 2 and 3.
        // It takes effect once the state below switches it on, and lies inside the viewport, so
        // the second clear reaches just these four pixels.
        tagRECT const Scissor = {10, 2, 12, 4};
        ASSERT_EQ(m_pDevice->SetScissorRect(&Scissor), D3D_OK);
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FF0000u, 1.0f, 0), D3D_OK);

        IDirect3DSurface9 * pBack = nullptr;
        ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBack), D3D_OK);
        D3DLOCKED_RECT Locked;
        ASSERT_EQ(pBack->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Finds a pixel through the pitch of the locked surface, four bytes per column. It reads
        // Locked by reference, so it can be called only between LockRect and UnlockRect.
        auto Pixel = [&](TSI32 x, TSI32 y)
        {
            TSU32 u32Pixel;
            std::memcpy(&u32Pixel, static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + x * 4, 4);
            return u32Pixel;
        };
        EXPECT_EQ(Locked.Pitch, 64 * 4);
        // The pixels come in pairs on both sides of an edge: 7 and 8 at the left, 23 and 24 at the
        // right, row 16 just below the viewport, and column 12 just past the scissor, where the
        // first colour must remain. The colour with alpha 0 is stored as given, without blending.
        EXPECT_EQ(Pixel(7, 0), 0u);
        EXPECT_EQ(Pixel(8, 0), 0xFF336699u);
        EXPECT_EQ(Pixel(23, 15), 0xFF336699u);
        EXPECT_EQ(Pixel(24, 15), 0u);
        EXPECT_EQ(Pixel(8, 16), 0u);
        EXPECT_EQ(Pixel(10, 2), 0x00FF0000u);
        EXPECT_EQ(Pixel(11, 3), 0x00FF0000u);
        EXPECT_EQ(Pixel(12, 3), 0xFF336699u);
        EXPECT_EQ(pBack->LockRect(&Locked, nullptr, 0), D3DERR_INVALIDCALL); // already locked
        EXPECT_EQ(pBack->UnlockRect(), D3D_OK);
        EXPECT_EQ(pBack->UnlockRect(), D3DERR_INVALIDCALL);
        pBack->Release();

        // The depth buffer of the device cannot be locked; a lockable one
        // shows the 24 depth bits above the stencil byte.
        IDirect3DSurface9 * pDepth = nullptr;
        ASSERT_EQ(m_pDevice->CreateDepthStencilSurface(4, 4, D3DFMT_D16_LOCKABLE, D3DMULTISAMPLE_NONE, 0, 0, &pDepth,
                                                       nullptr),
                  D3D_OK);
        ASSERT_EQ(m_pDevice->SetDepthStencilSurface(pDepth), D3D_OK);
        // The scissor rectangle from above starts at column 10, outside the new 4 by 4 surface.
        // Left on, it would leave the depth clear nothing to write.
        ASSERT_EQ(m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 0), D3D_OK);
        // The earlier viewport starts at column 8 and would miss the small depth surface
        // completely, so it is moved to the corner before the clear.
        D3DVIEWPORT9 const Corner = {0, 0, 4, 4, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetViewport(&Corner), D3D_OK);
        EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 1), D3DERR_INVALIDCALL); // no stencil bits
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
        ASSERT_EQ(pDepth->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Each depth value of this format takes two bytes. 0.5 * 65535 is 32767.5, which rounds up
        // to 32768 = 0x8000.
        TSU16 u16Depth;
        std::memcpy(&u16Depth, Locked.pBits, 2);
        EXPECT_EQ(u16Depth, 0x8000); // 0.5 of 65535, rounded
        pDepth->UnlockRect();
        // With no depth surface bound, asking to clear depth is an error and not a silent no-op.
        ASSERT_EQ(m_pDevice->SetDepthStencilSurface(nullptr), D3D_OK);
        EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
        pDepth->Release();
    }

    // A clear fills its rectangle row by row from the first: the pixels
    // just outside each edge keep their value.
    TEST_F(D3D9Device, DepthClearOfARectangleLeavesThePixelsAroundIt)
    {
        IDirect3DSurface9 * pDepth = nullptr;
        ASSERT_EQ(m_pDevice->CreateDepthStencilSurface(8, 5, D3DFMT_D32F_LOCKABLE, D3DMULTISAMPLE_NONE, 0, 0, &pDepth,
                                                       nullptr),
                  D3D_OK);
        ASSERT_EQ(m_pDevice->SetDepthStencilSurface(pDepth), D3D_OK);
        D3DVIEWPORT9 const Whole = {0, 0, 8, 5, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetViewport(&Whole), D3D_OK);
        // Gives the whole surface a known value first, so that the pixels around the inner
        // rectangle have something to keep.
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
        // Covers columns 2 to 4 and rows 1 to 3, nine of the 40 pixels, and leaves at least one
        // column and one row free on each side. An error of one in any edge would show.
        D3DVIEWPORT9 const Inner = {2, 1, 3, 3, 0.0f, 1.0f};
        ASSERT_EQ(m_pDevice->SetViewport(&Inner), D3D_OK);
        ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.25f, 0), D3D_OK);

        D3DLOCKED_RECT Locked;
        ASSERT_EQ(pDepth->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (TSI32 y = 0; y < 5; ++y)
            for (TSI32 x = 0; x < 8; ++x)
            {
                TSF32 fDepth;
                std::memcpy(&fDepth, static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + x * 4, 4);
                // Uses the same half-open ranges as the viewport: 2 + 3 = 5 and 1 + 3 = 4 are the
                // first column and row outside. Both depth values are exact in binary, so they can
                // be compared for equality.
                bool const bInside = x >= 2 && x < 5 && y >= 1 && y < 4;
                EXPECT_EQ(fDepth, bInside ? 0.25f : 1.0f) << "at " << x << ", " << y;
            }
        pDepth->UnlockRect();
        ASSERT_EQ(m_pDevice->SetDepthStencilSurface(nullptr), D3D_OK);
        pDepth->Release();
    }

    // A frame that is only recorded lets its whole clears wait until the
    // bytes are read: a later whole clear replaces a waiting one, a clear of
    // a rectangle lands on it, and a lock reads what a drawn frame's clears
    // would have left.
    TEST_F(D3D9Device, AWholeClearOfARecordedFrameReadsAsADrawnFramesClear)
    {
        bool const bWasRasterising = d3d9::IsRasterising();
        // The same steps and the same expected values for both modes: what the caller reads must
        // not depend on whether the frame was drawn or recorded.
        for (bool const bRasterising : {true, false})
        {
            d3d9::SetRasterising(bRasterising);
            IDirect3DSurface9 * pDepth = nullptr;
            ASSERT_EQ(m_pDevice->CreateDepthStencilSurface(8, 5, D3DFMT_D32F_LOCKABLE, D3DMULTISAMPLE_NONE, 0, 0,
                                                           &pDepth, nullptr),
                      D3D_OK);
            ASSERT_EQ(m_pDevice->SetDepthStencilSurface(pDepth), D3D_OK);
            D3DVIEWPORT9 const Whole = {0, 0, 8, 5, 0.0f, 1.0f};
            ASSERT_EQ(m_pDevice->SetViewport(&Whole), D3D_OK);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            // Replaces the 1.0 that may still be waiting. The pixels outside the inner rectangle
            // must read 0.75, and a 1.0 there would mean that the clears were carried out in the
            // wrong order or that the first one won.
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.75f, 0), D3D_OK);
            D3DVIEWPORT9 const Inner = {2, 1, 3, 3, 0.0f, 1.0f};
            ASSERT_EQ(m_pDevice->SetViewport(&Inner), D3D_OK);
            // Covers part of the surface, so it cannot replace the waiting clear; that one has to
            // reach the bytes before this one is written over it. Otherwise the later lock would
            // overwrite the 0.25 with 0.75.
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.25f, 0), D3D_OK);
            D3DLOCKED_RECT Locked;
            ASSERT_EQ(pDepth->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            for (TSI32 y = 0; y < 5; ++y)
                for (TSI32 x = 0; x < 8; ++x)
                {
                    TSF32 fDepth;
                    std::memcpy(&fDepth, static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + x * 4, 4);
                    bool const bInside = x >= 2 && x < 5 && y >= 1 && y < 4;
                    EXPECT_EQ(fDepth, bInside ? 0.25f : 0.75f)
                        << "at " << x << ", " << y << (bRasterising ? " drawn" : " recorded");
                }
            pDepth->UnlockRect();
            // A whole clear after the lock waits again, and the next lock
            // reads it.
            ASSERT_EQ(m_pDevice->SetViewport(&Whole), D3D_OK);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
            ASSERT_EQ(pDepth->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            // The last pixel, row 4 and column 7, lies outside the inner rectangle and held 0.75
            // before. Reading 0.5 there shows that a clear made after a lock is carried out by the
            // next lock too.
            TSF32 fLast;
            std::memcpy(&fLast, static_cast<TSU8 *>(Locked.pBits) + 4 * Locked.Pitch + 7 * 4, 4);
            EXPECT_EQ(fLast, 0.5f) << (bRasterising ? "drawn" : "recorded");
            pDepth->UnlockRect();
            // The device holds the bound surface, so it is taken off before the test's own
            // reference goes. The next round then starts without it.
            ASSERT_EQ(m_pDevice->SetDepthStencilSurface(nullptr), D3D_OK);
            pDepth->Release();

            // The back buffer: two whole clears, the second one read.
            IDirect3DSurface9 * pBack = nullptr;
            ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBack), D3D_OK);
            // The size is taken from the surface, so the viewport covers all of it and the two
            // clears count as whole ones.
            D3DSURFACE_DESC Desc{};
            ASSERT_EQ(pBack->GetDesc(&Desc), D3D_OK);
            D3DVIEWPORT9 const Screen = {0, 0, Desc.Width, Desc.Height, 0.0f, 1.0f};
            ASSERT_EQ(m_pDevice->SetViewport(&Screen), D3D_OK);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233u, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF445566u, 1.0f, 0), D3D_OK);
            ASSERT_EQ(pBack->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            // Reads the four corners, which a clear that stopped short by a row or column on any
            // side would miss.
            for (TSU32 y : {0u, Desc.Height - 1})
                for (TSU32 x : {0u, Desc.Width - 1})
                {
                    TSU32 u32Pixel;
                    std::memcpy(&u32Pixel, static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + x * 4, 4);
                    EXPECT_EQ(u32Pixel, 0xFF445566u)
                        << "at " << x << ", " << y << (bRasterising ? " drawn" : " recorded");
                }
            pBack->UnlockRect();
            pBack->Release();
        }
        d3d9::SetRasterising(bWasRasterising);
    }

    TEST_F(D3D9Device, ClearingAFloatingPointTargetStoresTheChannelsAsNumbersFromZeroToOne)
    {
        // The expected bits of a 32-bit float channel: the byte divided by 255, so 0xFF gives
        // exactly 1.0f, or 0x3F800000, and 0x40 gives 64 / 255, about 0.251.
        auto const Float = [](TSU32 a_u32Byte) { return std::bit_cast<TSU32>(TSF32(a_u32Byte) / 255.0f); };
        // The same for a 16-bit float, where 1.0 is 0x3C00. It is widened to 64 bits because the
        // table shifts it by up to 48, which would be undefined for a 32-bit value.
        auto const Half  = [](TSU32 a_u32Byte) { return TSU64(d3d9::image::FloatToHalf(TSF32(a_u32Byte) / 255.0f)); };
        // Alpha 0x80, red 0xFF, green 0x40, blue 0x00.
        TSU32 const u32Colour = 0x80FF4000u;
        // m_u32Bytes is the size of one pixel and m_u64Pixel its expected bytes as a little-endian
        // number. Red lies lowest in the float formats, so green is shifted by one channel width,
        // 32 or 16 bits, and the others follow above it.
        struct SCase
        {
            char const * m_pcName;
            D3DFORMAT    m_enuFormat;
            TSU32        m_u32Bytes;
            TSU64        m_u64Pixel;
        };
        SCase const arrCases[] = {
            {"R32F: red", D3DFMT_R32F, 4, Float(0xFF)},
            {"G32R32F: red, green", D3DFMT_G32R32F, 8, Float(0xFF) | (TSU64(Float(0x40)) << 32)},
            {"R16F: red", D3DFMT_R16F, 2, Half(0xFF)},
            {"G16R16F: red, green", D3DFMT_G16R16F, 4, Half(0xFF) | (Half(0x40) << 16)},
            {"A16B16G16R16F: all four", D3DFMT_A16B16G16R16F, 8,
             Half(0xFF) | (Half(0x40) << 16) | (Half(0x00) << 32) | (Half(0x80) << 48)},
            {"A8R8G8B8: the colour itself", D3DFMT_A8R8G8B8, 4, u32Colour},
        };
        IDirect3DSurface9 * pBack = nullptr;
        ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBack), D3D_OK);
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            IDirect3DSurface9 * pTarget = nullptr;
            ASSERT_EQ(
                m_pDevice->CreateRenderTarget(4, 4, Case.m_enuFormat, D3DMULTISAMPLE_NONE, 0, 1, &pTarget, nullptr),
                D3D_OK);
            // Binding a first target also sets the viewport to its size, so the clear below covers
            // all 4 by 4 pixels without a viewport call.
            ASSERT_EQ(m_pDevice->SetRenderTarget(0, pTarget), D3D_OK);
            ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, u32Colour, 1.0f, 0), D3D_OK);
            D3DLOCKED_RECT Locked;
            ASSERT_EQ(pTarget->LockRect(&Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            for (TSI32 y : {0, 3})
            {
                // Starts at zero because formats of 2 or 4 bytes fill only the low part. The high
                // part then matches the zeros of the expected value.
                TSU64 u64Pixel = 0;
                // Reads the last column of the first and of the last row. A fill that used the
                // wrong pixel size would come out short or shifted there.
                std::memcpy(&u64Pixel, static_cast<TSU8 *>(Locked.pBits) + y * Locked.Pitch + 3 * Case.m_u32Bytes,
                            Case.m_u32Bytes);
                EXPECT_EQ(u64Pixel, Case.m_u64Pixel) << "row " << y;
            }
            pTarget->UnlockRect();
            // The back buffer goes back into place before the target is released, so that no
            // binding keeps the target alive into the next case.
            ASSERT_EQ(m_pDevice->SetRenderTarget(0, pBack), D3D_OK);
            pTarget->Release();
        }
        pBack->Release();
    }

    TEST_F(D3D9Device, SettingAFirstRenderTargetResetsViewportAndScissor)
    {
        IDirect3DSurface9 * pTarget = nullptr;
        ASSERT_EQ(m_pDevice->CreateRenderTarget(16, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &pTarget, nullptr),
                  D3D_OK);
        // The new target is the one object counted here. The back buffer that the device made for
        // itself is not part of the number, which is why it returns to 0 at the end.
        EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), 1u);
        ASSERT_EQ(m_pDevice->SetRenderTarget(0, pTarget), D3D_OK);
        // Nobody set a viewport or scissor after binding the target; both now have its 16 by 8
        // size instead of the 64 by 32 of the back buffer. A caller who wants another area has to
        // set it after SetRenderTarget.
        D3DVIEWPORT9 Viewport;
        m_pDevice->GetViewport(&Viewport);
        EXPECT_EQ(Viewport.Width, 16u);
        EXPECT_EQ(Viewport.Height, 8u);
        tagRECT Scissor;
        m_pDevice->GetScissorRect(&Scissor);
        EXPECT_EQ(Scissor.right, 16);
        IDirect3DSurface9 * pBack = nullptr;
        m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBack);
        ASSERT_EQ(m_pDevice->SetRenderTarget(0, pBack), D3D_OK);
        pBack->Release();
        pTarget->Release();
        EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), 0u);
        // A depth surface is no render target.
        IDirect3DSurface9 * pDepth = nullptr;
        ASSERT_EQ(m_pDevice->GetDepthStencilSurface(&pDepth), D3D_OK);
        EXPECT_EQ(m_pDevice->SetRenderTarget(1, pDepth), D3DERR_INVALIDCALL);
        pDepth->Release();
    }

    // Adds ten vertices of 16 bytes and six 16-bit indices to the shared fixture, binds them and
    // opens a scene. The vertex contents are left unwritten, because the draw tests look at ranges
    // and results and not at pixels. Tests that bind other buffers put these back before they
    // release their own.
    class D3D9Draws : public D3D9Test
    {
    protected:
        void SetUp() override
        {
            D3D9Test::SetUp();
            ASSERT_EQ(m_pDevice->CreateVertexBuffer(10 * 16, 0, 0, D3DPOOL_MANAGED, &m_pVertices, nullptr), D3D_OK);
            ASSERT_EQ(m_pDevice->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_pIndices, nullptr),
                      D3D_OK);
            TSU16 * pIndices = nullptr;
            ASSERT_EQ(m_pIndices->Lock(0, 0, reinterpret_cast<void **>(&pIndices), 0), D3D_OK);
            // Two triangles whose indices run from 2 to 5. Neither end is 0, so a draw can be
            // wrong by naming a range that starts too high as well as one that ends too low.
            TSU16 const arrIndices[6] = {2, 3, 4, 4, 3, 5};
            std::memcpy(pIndices, arrIndices, sizeof(arrIndices));
            ASSERT_EQ(m_pIndices->Unlock(), D3D_OK);
            ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZRHW), D3D_OK);
            ASSERT_EQ(m_pDevice->SetStreamSource(0, m_pVertices, 0, 16), D3D_OK);
            ASSERT_EQ(m_pDevice->SetIndices(m_pIndices), D3D_OK);
            ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
            // Last step of the setup: it drops the calls made above, so that the tests can compare
            // the counters with their own draws from 0.
            d3d9::ClearCalls();
        }
        void TearDown() override
        {
            // Closes the scene first, while the device still exists. The device may hold the two
            // buffers through its bindings after the releases below, until the base class takes it
            // down.
            m_pDevice->EndScene();
            m_pVertices->Release();
            m_pIndices->Release();
            D3D9Test::TearDown();
        }

        IDirect3DVertexBuffer9 * m_pVertices = nullptr;
        IDirect3DIndexBuffer9 *  m_pIndices  = nullptr;
    };

    TEST_F(D3D9Draws, DrawsStayInsideTheBoundBuffersAndIndexRanges)
    {
        // Three triangles as a list need 3 * 3 = 9 vertices, so starting at 1 ends at the last of
        // the ten and starting at 2 goes one too far.
        EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 3), D3D_OK);             // vertices 1..9
        EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 2, 3), D3DERR_INVALIDCALL); // vertex 10
        // A strip needs two vertices more than triangles: 8 + 2 = 10, exactly the buffer.
        EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 8), D3D_OK);
        EXPECT_EQ(m_pDevice->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(7), 0, 1), D3DERR_INVALIDCALL);
        // Indices 2..5: [min, min + count) must hold them.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3D_OK);
        // The named range is half open. [2, 5) leaves out index 5, and the next draw's [3, 7)
        // leaves out index 2, so both ends are checked against the real indices.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 3, 0, 2), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 4, 0, 2), D3DERR_INVALIDCALL);
        // Base vertex 4 moves vertices 6..9: still inside; 5 is not.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 2, 4, 0, 2), D3D_OK);
        // The base vertex is added after the index is read: 5 + 5 = 10 is past the last vertex,
        // while the index range itself is still right.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 5, 2, 4, 0, 2), D3DERR_INVALIDCALL);
        // Reading past the index buffer.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 3, 2), D3DERR_INVALIDCALL);
        // A refused draw is counted as a call as well, so all six indexed draws appear here. Four
        // of them were refused, which with the two refused plain draws makes the six invalid
        // calls.
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive), 6u);
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 6u);
    }

    // 32-bit indices are held to the same range, whichever index of a long
    // run strays (the first, one in the middle, the last) and to either side.
    TEST_F(D3D9Draws, ThirtyTwoBitIndicesOutsideTheRangeAreRefusedWhereverTheyLie)
    {
        constexpr TSU32         u32Count = 600; // 200 triangles
        IDirect3DIndexBuffer9 * pWide    = nullptr;
        ASSERT_EQ(m_pDevice->CreateIndexBuffer(u32Count * 4, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &pWide, nullptr),
                  D3D_OK);
        ASSERT_EQ(m_pDevice->SetIndices(pWide), D3D_OK);
        // m_u32At is the place of the changed index, m_u32Index its value. The large values aim at
        // narrowing and sign errors: 0x10000 + 4 would look like a valid 4 if cut to 16 bits, and
        // 0xFFFFFFFF would look like -1 in a signed comparison that tests just the upper end.
        struct SCase
        {
            TSU32   m_u32At;
            TSU32   m_u32Index;
            HRESULT m_Expected;
        };
        // Every other index is 3, 4 or 5: the draw names [3, 6).
        SCase const arrCases[] = {
            {0, 4, D3D_OK},   {0, 2, D3DERR_INVALIDCALL},   {0, 6, D3DERR_INVALIDCALL},
            {299, 5, D3D_OK}, {299, 2, D3DERR_INVALIDCALL}, {299, 0xFFFFFFFFu, D3DERR_INVALIDCALL},
            {599, 3, D3D_OK}, {599, 6, D3DERR_INVALIDCALL}, {599, 0x10000u + 4, D3DERR_INVALIDCALL},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_u32At);
            SCOPED_TRACE(Case.m_u32Index);
            TSU32 * pIndices = nullptr;
            ASSERT_EQ(pWide->Lock(0, 0, reinterpret_cast<void **>(&pIndices), 0), D3D_OK);
            // Writes the whole run again for every case, so the stray index of the previous one is
            // gone. The pattern 3, 4, 5 touches both ends of the named range.
            for (TSU32 i = 0; i < u32Count; ++i)
                pIndices[i] = 3 + i % 3;
            pIndices[Case.m_u32At] = Case.m_u32Index;
            ASSERT_EQ(pWide->Unlock(), D3D_OK);
            // Names vertices 3 to 5, well inside the ten of the buffer. A refusal can therefore
            // come from the index range only.
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 3, 0, u32Count / 3), Case.m_Expected);
        }
        // Binds the fixture's indices again so that the wide buffer is let go by the device before
        // the test releases it.
        ASSERT_EQ(m_pDevice->SetIndices(m_pIndices), D3D_OK);
        pWide->Release();
    }

    // 16-bit indices too, in a range across the middle of their span (where
    // their top bit turns on) and up to the highest index, wherever the
    // stray one lies. The base vertex takes the range back to the buffer's
    // first vertices.
    TEST_F(D3D9Draws, SixteenBitIndicesOutsideTheRangeAreRefusedAcrossTheirWholeSpan)
    {
        constexpr TSU32         u32Count = 600; // 200 triangles
        IDirect3DIndexBuffer9 * pNarrow  = nullptr;
        ASSERT_EQ(m_pDevice->CreateIndexBuffer(u32Count * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pNarrow, nullptr),
                  D3D_OK);
        ASSERT_EQ(m_pDevice->SetIndices(pNarrow), D3D_OK);
        // The values sit around 0x8000 because a comparison of signed 16-bit numbers would order
        // 0x8001 below 0x7FFE. The places cover the start, middle and end of the run and both
        // sides of 576 = 18 * 32, where the last whole group of thirty-two ends and 24 indices
        // remain.
        struct SCase
        {
            TSU32   m_u32At;
            TSU16   m_u16Index;
            HRESULT m_Expected;
        };
        // Every other index is 0x7FFE to 0x8001: the draw names [0x7FFE, 0x8002).
        SCase const arrCases[] = {
            {0, 0x8001, D3D_OK},
            {0, 0x7FFD, D3DERR_INVALIDCALL},
            {0, 0x8002, D3DERR_INVALIDCALL},
            {299, 0x7FFE, D3D_OK},
            {299, 0, D3DERR_INVALIDCALL},
            {299, 0xFFFF, D3DERR_INVALIDCALL},
            {599, 0x7FFF, D3D_OK},
            {599, 0x0001, D3DERR_INVALIDCALL},
            {599, 0x9000, D3DERR_INVALIDCALL},
            // In each eighth of a run of thirty-two, and in the last whole run.
            {20, 0x8002, D3DERR_INVALIDCALL},
            {31, 0x7FFD, D3DERR_INVALIDCALL},
            {575, 0xFFFF, D3DERR_INVALIDCALL},
            {576, 0, D3DERR_INVALIDCALL},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_u32At);
            SCOPED_TRACE(Case.m_u16Index);
            TSU16 * pIndices = nullptr;
            ASSERT_EQ(pNarrow->Lock(0, 0, reinterpret_cast<void **>(&pIndices), 0), D3D_OK);
            // Repeats 0x7FFE, 0x7FFF, 0x8000 and 0x8001, so the good indices alone already lie on
            // both sides of the point where the top bit changes.
            for (TSU32 i = 0; i < u32Count; ++i)
                pIndices[i] = static_cast<TSU16>(0x7FFE + i % 4);
            pIndices[Case.m_u32At] = Case.m_u16Index;
            ASSERT_EQ(pNarrow->Unlock(), D3D_OK);
            // The negative base brings the indices back to the buffer: 0x7FFE becomes vertex 0 and
            // 0x8001 vertex 3. Without it even the good cases would be refused for reading past
            // ten vertices.
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -0x7FFE, 0x7FFE, 4, 0, u32Count / 3),
                      Case.m_Expected);
        }
        // The highest index in a range that ends at the span's end.
        TSU16 * pIndices = nullptr;
        ASSERT_EQ(pNarrow->Lock(0, 0, reinterpret_cast<void **>(&pIndices), 0), D3D_OK);
        // Fills the run with 0xFFFC to 0xFFFF. The range's exclusive end is then 0x10000, which
        // does not fit in 16 bits, so the limit must be computed in a wider type.
        for (TSU32 i = 0; i < u32Count; ++i)
            pIndices[i] = static_cast<TSU16>(0xFFFC + i % 4);
        ASSERT_EQ(pNarrow->Unlock(), D3D_OK);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -0xFFFC, 0xFFFC, 4, 0, u32Count / 3), D3D_OK);
        // One vertex fewer makes the range [0xFFFC, 0xFFFF), which leaves out the highest index;
        // the same buffer is refused although nothing in it has changed.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -0xFFFC, 0xFFFC, 3, 0, u32Count / 3),
                  D3DERR_INVALIDCALL);
        ASSERT_EQ(m_pDevice->SetIndices(m_pIndices), D3D_OK);
        pNarrow->Release();
    }

    // A range found in bounds is not read again on the next draw, but new
    // indices written through a lock are.
    TEST_F(D3D9Draws, IndicesWrittenAfterAGoodDrawAreCheckedAgain)
    {
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3D_OK);
        // The same draw again, which may use the result of the first. It has to give the same
        // answer.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3D_OK);
        TSU16 * pIndices = nullptr;
        ASSERT_EQ(m_pIndices->Lock(0, 0, reinterpret_cast<void **>(&pIndices), 0), D3D_OK);
        // Changes the last index from 5 to 6 after the range was found good. A remembered result
        // would wrongly accept the draws that follow.
        pIndices[5] = 6; // outside [2, 6)
        // Drawn while locked: no range is taken as checked.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3DERR_INVALIDCALL);
        ASSERT_EQ(m_pIndices->Unlock(), D3D_OK);
        // The unlock must not bring the old result back either: the buffer now holds the 6 for
        // good.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3DERR_INVALIDCALL);
        // [2, 7) takes in the 6, so this range passes. It must not vouch for the narrower one in
        // the next draw, which still ends before 6.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 5, 0, 2), D3D_OK);
        // The same indices with a narrower vertex range are checked anew.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3DERR_INVALIDCALL);
        // The draw while locked, the one after the unlock and the last one with the narrower
        // range.
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 3u);
    }

    // Ranges of different lengths drawn in turn (a frame's batches from one
    // buffer) are each found in bounds once, and a lock forgets them all:
    // new indices are seen whichever range reads them.
    TEST_F(D3D9Draws, RangesDrawnInTurnAreAllCheckedAgainAfterALock)
    {
        // Triangles {2, 3, 4} and {4, 3, 5}: the first alone, then both.
        for (TSU32 u32Round = 0; u32Round < 3; ++u32Round)
        {
            // The first triangle fits [2, 5), both together need [2, 6), and the second alone,
            // read from index 3 on, fits [3, 6). Three rounds make each range come back after the
            // others have been drawn, so one remembered result cannot stand in for another.
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 3, 0, 1), D3D_OK);
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3D_OK);
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 3, 3, 1), D3D_OK);
        }
        TSU16 * pIndices = nullptr;
        ASSERT_EQ(m_pIndices->Lock(0, 0, reinterpret_cast<void **>(&pIndices), 0), D3D_OK);
        pIndices[1] = 9; // in the first triangle, outside every range above
        pIndices[5] = 0; // in the second, below the last range's least index
        ASSERT_EQ(m_pIndices->Unlock(), D3D_OK);
        // The first triangle now reads 2, 9, 4 and the second 4, 3, 0. Each of the three ranges
        // meets at least one of the new values, so a result that survived the lock would show as
        // an accepted draw.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 3, 0, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 3, 3, 1), D3DERR_INVALIDCALL);
        // Vertices 0..9 hold them all again; the range found in bounds then
        // stands for itself alone.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 2), D3D_OK);
        // The wide range [0, 10) has just passed with the same indices, but index 9 is still
        // outside [2, 5) and [2, 6). A good result belongs to its vertex range and not just to the
        // indices read.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 3, 0, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3DERR_INVALIDCALL);
    }

    TEST_F(D3D9Draws, InstancedStreamsAreCheckedPerInstance)
    {
        IDirect3DVertexBuffer9 * pInstances = nullptr;
        // Room for exactly three instances of 64 bytes.
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(3 * 64, 0, 0, D3DPOOL_MANAGED, &pInstances, nullptr), D3D_OK);
        // One element comes from stream 0 and one from stream 1, so a draw has to check both
        // streams.
        D3DVERTEXELEMENT9 const       arrElements[] = {{0, 0, 3, 0, 9, 0}, {1, 0, 3, 0, 5, 1}, D3DDECL_END};
        IDirect3DVertexDeclaration9 * pDeclaration  = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(arrElements, &pDeclaration), D3D_OK);
        ASSERT_EQ(m_pDevice->SetVertexDeclaration(pDeclaration), D3D_OK);
        ASSERT_EQ(m_pDevice->SetStreamSource(1, pInstances, 0, 64), D3D_OK);
        // Stream 1 moves on by one element per instance, not per vertex. It is therefore measured
        // by the number of instances, which stream 0's setting gives below.
        ASSERT_EQ(m_pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 3), D3D_OK);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3D_OK);
        // Four instances would need a fourth element from byte 192 on, where the buffer ends. The
        // indices and the vertices are unchanged, so the refusal comes from the instance stream
        // alone.
        ASSERT_EQ(m_pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 4), D3D_OK);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 4, 0, 2), D3DERR_INVALIDCALL);
        TSU32 u32Count = 0;
        // With a null array the call just gives the number of elements; the two real ones and the
        // end marker make 3.
        ASSERT_EQ(pDeclaration->GetDeclaration(nullptr, &u32Count), D3D_OK);
        EXPECT_EQ(u32Count, 3u);
        // Returns stream 0 to plain drawing and takes the local objects off the device before they
        // are released.
        ASSERT_EQ(m_pDevice->SetStreamSourceFreq(0, 1), D3D_OK);
        ASSERT_EQ(m_pDevice->SetStreamSource(1, nullptr, 0, 0), D3D_OK);
        ASSERT_EQ(m_pDevice->SetVertexDeclaration(nullptr), D3D_OK);
        pDeclaration->Release();
        pInstances->Release();
    }

    // What the streams hold is taken from the streams as they are at each
    // draw: every change after a good draw (a buffer, its offset or stride,
    // the vertex description, a draw from user memory) is seen by the next
    // one, and the change undone lets the same draw pass again.
    TEST_F(D3D9Draws, AChangeOfTheStreamsAfterAGoodDrawIsSeenByTheNextDraw)
    {
        // Eight vertices where the draws below need ten.
        IDirect3DVertexBuffer9 * pShort = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(8 * 16, 0, 0, D3DPOOL_MANAGED, &pShort, nullptr), D3D_OK);
        D3DVERTEXELEMENT9 const       arrElements[] = {{0, 0, 3, 0, 9, 0}, {1, 0, 3, 0, 5, 0}, D3DDECL_END};
        IDirect3DVertexDeclaration9 * pTwoStreams   = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(arrElements, &pTwoStreams), D3D_OK);
        TSF32                    arrUser[3 * 4] = {};
        IDirect3DDevice9 * const pDevice        = m_pDevice;
        IDirect3DVertexBuffer9 * pVertices      = m_pVertices;
        // m_Change has to succeed by itself and makes the next draws fail; m_Undo restores the one
        // thing it changed. Functions that can capture are needed here, because the cases use
        // local buffers and the declaration.
        struct SCase
        {
            char const *                   m_pcName;
            std::function<HRESULT()> const m_Change;
            std::function<HRESULT()> const m_Undo;
        };
        // How the cases fall short of ten vertices: an offset of 32 bytes skips two and leaves
        // eight, and a stride of 20 puts the tenth at byte 180, past the 160 of the buffer. The
        // draw from user memory succeeds but leaves stream 0 empty, which is why its undo binds
        // the buffer again.
        SCase const arrCases[] = {
            {"a shorter buffer", [&] { return pDevice->SetStreamSource(0, pShort, 0, 16); },
             [&] { return pDevice->SetStreamSource(0, pVertices, 0, 16); }},
            {"an offset", [&] { return pDevice->SetStreamSource(0, pVertices, 32, 16); },
             [&] { return pDevice->SetStreamSource(0, pVertices, 0, 16); }},
            {"a wider stride", [&] { return pDevice->SetStreamSource(0, pVertices, 0, 20); },
             [&] { return pDevice->SetStreamSource(0, pVertices, 0, 16); }},
            {"no buffer", [&] { return pDevice->SetStreamSource(0, nullptr, 0, 0); },
             [&] { return pDevice->SetStreamSource(0, pVertices, 0, 16); }},
            {"no vertex format", [&] { return pDevice->SetFVF(0); }, [&] { return pDevice->SetFVF(D3DFVF_XYZRHW); }},
            {"a declaration reading an empty stream", [&] { return pDevice->SetVertexDeclaration(pTwoStreams); },
             [&] { return pDevice->SetFVF(D3DFVF_XYZRHW); }},
            {"a draw from user memory", [&] { return pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrUser, 16); },
             [&] { return pDevice->SetStreamSource(0, pVertices, 0, 16); }},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            // Vertices 0..9 of the buffer's 10.
            EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 8), D3D_OK);
            ASSERT_EQ(Case.m_Change(), D3D_OK);
            EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 8), D3DERR_INVALIDCALL);
            // Base vertex 4 moves the indices to vertices 6 to 9, so the indexed draw needs the
            // end of the buffer just as the strip does and is refused for the same change.
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 2, 4, 0, 2), D3DERR_INVALIDCALL);
            ASSERT_EQ(Case.m_Undo(), D3D_OK);
            // Binds the indices again whatever the change did to them, so that the indexed draw
            // below depends on the streams alone.
            ASSERT_EQ(m_pDevice->SetIndices(m_pIndices), D3D_OK);
            // Passing again shows that a refusal is not remembered past the change that caused it.
            EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 8), D3D_OK);
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 2, 4, 0, 2), D3D_OK);
        }
        pTwoStreams->Release();
        pShort->Release();
    }

    TEST_F(D3D9Draws, DrawsFromUserMemoryUnbindStreamZeroAndTheIndices)
    {
        TSF32 arrVertices[4 * 4] = {};
        TSU16 arrIndices[3]      = {0, 1, 3};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, arrVertices, 16), D3D_OK);
        // Starts as values the device would not return, so the null buffer and the stride of 0
        // have to be written by the call.
        IDirect3DVertexBuffer9 * pBuffer   = reinterpret_cast<IDirect3DVertexBuffer9 *>(1);
        TSU32                    u32Offset = 1, u32Stride = 1;
        ASSERT_EQ(m_pDevice->GetStreamSource(0, &pBuffer, &u32Offset, &u32Stride), D3D_OK);
        EXPECT_EQ(pBuffer, nullptr);
        EXPECT_EQ(u32Stride, 0u);
        IDirect3DIndexBuffer9 * pIndices = nullptr;
        ASSERT_EQ(m_pDevice->GetIndices(&pIndices), D3D_OK);
        // A draw without indices leaves the index buffer bound; the indexed draw from user memory
        // further down is the one that takes it off. Code that mixes both kinds has to bind stream
        // 0 again after either, and the indices after the second.
        EXPECT_EQ(pIndices, m_pIndices);
        pIndices->Release();

        // The indices are 0, 1 and 3 and the call names three vertices, so index 3 is outside even
        // though the array has room for it. The next call names four and passes.
        EXPECT_EQ(
            m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, arrIndices, D3DFMT_INDEX16, arrVertices, 16),
            D3DERR_INVALIDCALL); // index 3 outside [0, 3)
        ASSERT_EQ(
            m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, arrIndices, D3DFMT_INDEX16, arrVertices, 16),
            D3D_OK);
        ASSERT_EQ(m_pDevice->GetIndices(&pIndices), D3D_OK);
        EXPECT_EQ(pIndices, nullptr);
    }

    TEST_F(D3D9Device, LocksStayInsideTheirResources)
    {
        IDirect3DVertexBuffer9 * pBuffer = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &pBuffer,
                                                nullptr),
                  D3D_OK);
        void * pData = nullptr;
        // The offset is valid but 60 + 8 = 68 passes the 64 bytes. In the next call the offset
        // itself, 65, lies beyond the end, although the size is 0.
        EXPECT_EQ(pBuffer->Lock(60, 8, &pData, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(pBuffer->Lock(65, 0, &pData, 0), D3DERR_INVALIDCALL);
        // A size of 0 locks from the offset to the end, here bytes 32 to 63.
        ASSERT_EQ(pBuffer->Lock(32, 0, &pData, D3DLOCK_DISCARD), D3D_OK);
        EXPECT_EQ(pBuffer->Unlock(), D3D_OK);
        // Locks and unlocks must pair up: a second unlock without a lock is refused.
        EXPECT_EQ(pBuffer->Unlock(), D3DERR_INVALIDCALL);
        pBuffer->Release();

        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(16, 8, 2, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT Locked;
        EXPECT_EQ(pTexture->LockRect(2, &Locked, nullptr, 0), D3DERR_INVALIDCALL); // a missing level
        ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(Locked.Pitch, 4 * 8); // four blocks of 8 bytes per block row
        pTexture->UnlockRect(0);
        // The format stores blocks of 4 by 4 pixels, so a rectangle has to start and end on
        // multiples of four. Here left is 2 and right is 6.
        tagRECT const Unaligned = {2, 0, 6, 4};
        EXPECT_EQ(pTexture->LockRect(0, &Locked, &Unaligned, 0), D3DERR_INVALIDCALL);
        // Level 1 is half of 16 by 8 in each direction, so 8 by 4. The surface gives access to the
        // level without owning it separately.
        IDirect3DSurface9 * pLevel = nullptr;
        ASSERT_EQ(pTexture->GetSurfaceLevel(1, &pLevel), D3D_OK);
        D3DSURFACE_DESC Desc;
        ASSERT_EQ(pLevel->GetDesc(&Desc), D3D_OK);
        EXPECT_EQ(Desc.Width, 8u);
        EXPECT_EQ(Desc.Height, 4u);
        // A level's references are its texture's.
        EXPECT_EQ(pTexture->Release(), 1u);
        // The surface held the last reference to the texture, so releasing it frees both; pTexture
        // and pLevel are used no more, apart from pTexture as an output argument.
        EXPECT_EQ(pLevel->Release(), 0u);
        // Compressed textures start with whole blocks; render targets in
        // the managed pool do not exist.
        EXPECT_EQ(m_pDevice->CreateTexture(6, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &pTexture, nullptr),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture,
                                           nullptr),
                  D3DERR_INVALIDCALL);
        // An 8 by 8 texture ends at one pixel after four levels, so a fifth cannot exist.
        EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 5, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr),
                  D3DERR_INVALIDCALL);
        // 8192 * 8192 pixels of 16 bytes make 1 GiB. The arguments are valid as such, so the
        // answer is E_OUTOFMEMORY and not an invalid call.
        EXPECT_EQ(m_pDevice->CreateTexture(8192, 8192, 1, 0, D3DFMT_A32B32G32R32F, D3DPOOL_MANAGED, &pTexture, nullptr),
                  E_OUTOFMEMORY);
    }

    TEST_F(D3D9Device, DisplayMemoryIsTakenByDeviceAndManagedResources)
    {
        TSU32 const u32Start = m_pDevice->GetAvailableTextureMem();
        EXPECT_EQ(u32Start, 256u << 20);
        IDirect3DTexture9 *      pManaged = nullptr;
        IDirect3DTexture9 *      pSystem  = nullptr;
        IDirect3DVertexBuffer9 * pBuffer  = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(64, 64, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pManaged, nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pSystem, nullptr),
                  D3D_OK);
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(1000, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &pBuffer, nullptr),
                  D3D_OK);
        // The managed texture counts with both levels, 16384 + 4096 bytes, and the buffer with its
        // 1000. The texture in system memory takes nothing, and neither is anything rounded up.
        EXPECT_EQ(m_pDevice->GetAvailableTextureMem(), u32Start - (64 * 64 * 4 + 32 * 32 * 4) - 1000);
        pManaged->Release();
        pSystem->Release();
        pBuffer->Release();
        EXPECT_EQ(m_pDevice->GetAvailableTextureMem(), u32Start);
        // Without the refusal a reset goes through with objects of the
        // default pool alive.
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(16, 0, 0, D3DPOOL_DEFAULT, &pBuffer, nullptr), D3D_OK);
        // Switches off the refusal that otherwise makes Reset fail while a default pool object is
        // alive, as seen in the lost device test.
        d3d9::SetResetRefusedWithDefaultPool(false);
        EXPECT_EQ(m_pDevice->Reset(&m_Parameters), D3D_OK);
        pBuffer->Release();
    }

    TEST_F(D3D9Device, SetLodWorksOnManagedTexturesOnly)
    {
        IDirect3DTexture9 * pManaged = nullptr;
        IDirect3DTexture9 * pDefault = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pManaged, nullptr), D3D_OK);
        ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pDefault, nullptr), D3D_OK);
        // SetLOD returns the previous value, not the new one. The texture has four levels, so the
        // request for 9 is cut to the last level, 3, which GetLOD then shows.
        EXPECT_EQ(pManaged->SetLOD(2), 0u);
        EXPECT_EQ(pManaged->SetLOD(9), 2u);
        EXPECT_EQ(pManaged->GetLOD(), 3u);
        // On a default pool texture the call has no effect and answers 0, so the level stays 0 as
        // well.
        EXPECT_EQ(pDefault->SetLOD(2), 0u);
        EXPECT_EQ(pDefault->GetLOD(), 0u);
        // Textures of the default pool cannot be locked unless dynamic.
        D3DLOCKED_RECT Locked;
        EXPECT_EQ(pDefault->LockRect(0, &Locked, nullptr, 0), D3DERR_INVALIDCALL);
        pManaged->Release();
        pDefault->Release();
    }

    TEST_F(D3D9Device, ShadersNeedAVersionTheAdapterRunsAndAnEnd)
    {
        // A shader starts with its version and ends with the token 0x0000FFFF. The three tokens,
        // the end included, give the 12 bytes that GetFunction reports below.
        TSU32 const             arrPixel30[]       = {D3DPS_VERSION(3, 0), 0x12345678, 0x0000FFFF};
        TSU32 const             arrPixel40[]       = {D3DPS_VERSION(4, 0), 0x0000FFFF};
        TSU32 const             arrVertexAsPixel[] = {D3DVS_VERSION(2, 0), 0x0000FFFF};
        IDirect3DPixelShader9 * pShader            = nullptr;
        ASSERT_EQ(m_pDevice->CreatePixelShader(arrPixel30, &pShader), D3D_OK);
        TSU32 u32Bytes = 0;
        ASSERT_EQ(pShader->GetFunction(nullptr, &u32Bytes), D3D_OK);
        EXPECT_EQ(u32Bytes, 12u);
        IDirect3DPixelShader9 * pOther = nullptr;
        // The three refusals have different reasons: a version above what the adapter runs, a
        // vertex shader passed as a pixel shader, and no code at all.
        EXPECT_EQ(m_pDevice->CreatePixelShader(arrPixel40, &pOther), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->CreatePixelShader(arrVertexAsPixel, &pOther), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->CreatePixelShader(nullptr, &pOther), D3DERR_INVALIDCALL);
        ASSERT_EQ(m_pDevice->SetPixelShader(pShader), D3D_OK);
        // The device still holds the shader through the binding after this release, and lets it go
        // with the next call.
        pShader->Release();
        ASSERT_EQ(m_pDevice->SetPixelShader(nullptr), D3D_OK);
    }

    TEST_F(D3D9Device, ScenesDoNotNestAndPresentWaitsForTheirEnd)
    {
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
        // A second BeginScene is refused without closing the first, so a single EndScene below is
        // enough. Present is refused as long as the scene is open.
        EXPECT_EQ(m_pDevice->BeginScene(), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
        ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
        tagRECT const Source = {0, 0, 32, 16};
        EXPECT_EQ(m_pDevice->Present(&Source, nullptr, nullptr, nullptr), D3D_OK);
        // The log grows at its end, so the entry at size minus one is the present just made. Its
        // first argument is recorded as the address passed, which lets the test check which
        // rectangle was handed over.
        d3d9::SCallRecord const Last = d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 1);
        EXPECT_EQ(Last.m_enuCall, d3d9::ECall::Present);
        EXPECT_EQ(Last.m_arrArgs[0], reinterpret_cast<std::uintptr_t>(&Source));
        // The present refused inside the scene is not counted.
        EXPECT_EQ(d3d9::GetPresentCount(), 1u);
    }

    TEST_F(D3D9Device, AVertexFormatAndADeclarationReplaceEachOther)
    {
        D3DVERTEXELEMENT9 const       arrElements[] = {{0, 0, 2, 0, 0, 0}, D3DDECL_END};
        IDirect3DVertexDeclaration9 * pDeclaration  = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(arrElements, &pDeclaration), D3D_OK);
        ASSERT_EQ(m_pDevice->SetVertexDeclaration(pDeclaration), D3D_OK);
        ASSERT_EQ(m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
        // Starts as a valid pointer so that the null expected below has to be written by the call.
        IDirect3DVertexDeclaration9 * pBound = pDeclaration;
        ASSERT_EQ(m_pDevice->GetVertexDeclaration(&pBound), D3D_OK);
        EXPECT_EQ(pBound, nullptr);
        // Now the other way round: setting a declaration clears the vertex format to 0. The last
        // of the two calls decides how vertices are read, so a caller cannot set one and expect
        // the other to remain.
        ASSERT_EQ(m_pDevice->SetVertexDeclaration(pDeclaration), D3D_OK);
        TSU32 u32FVF = 1;
        ASSERT_EQ(m_pDevice->GetFVF(&u32FVF), D3D_OK);
        EXPECT_EQ(u32FVF, 0u);
        pDeclaration->Release();
        // A format with a normal but no position gives a vertex nowhere to be, so it is refused.
        EXPECT_EQ(m_pDevice->SetFVF(D3DFVF_NORMAL), D3DERR_INVALIDCALL); // no position
    }
} // namespace

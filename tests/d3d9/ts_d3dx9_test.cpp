/*
 * Exercises the D3DX helpers and the lookup of an adapter's display memory through DxDiag. Tests
 * that need a device run on the shared fixture, which also reports objects left alive. The helper
 * tests on vertex sizes and result codes use no system state, while the DxDiag test resets the
 * global system itself and releases each container and provider it gets.
 */
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_wrappers.h"
#include "platform/d3d9/ts_d3dx9.h"
#include "platform/d3d9/ts_dxdiag.h"
#include "ts_d3d9testing.h"

namespace
{
    // TEST_F uses one name for both the suite and the fixture class, so the alias gives these
    // tests their own suite on the shared fixture.
    typedef D3D9Test D3DX9;

    // A viewport of 800 x 600 with y growing downward: its corners go to the
    // corners of clip space and the depth range to 0..1.
    TEST_F(D3DX9, AnOrthographicProjectionMapsTheBoxOntoClipSpace)
    {
        D3DMATRIX M;
        // Fills every float with a huge value, so an element the function fails to write spoils
        // the sums below or the two checks for zero.
        std::memset(&M, 0x7F, sizeof(M));
        ASSERT_EQ(D3DXMatrixOrthoOffCenterLH(&M, 0.0f, 800.0f, 600.0f, 0.0f, 0.0f, 1.0f), &M);
        // Multiplies the row vector (x, y, z, 1) by one column of the matrix, so the translation
        // is in row 3.
        auto Apply = [&](TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSI32 a_iColumn)
        { return a_fX * M.m[0][a_iColumn] + a_fY * M.m[1][a_iColumn] + a_fZ * M.m[2][a_iColumn] + M.m[3][a_iColumn]; };
        struct SCase
        {
            TSF32 m_fX, m_fY, m_fZ, m_fClipX, m_fClipY, m_fClipZ;
        };
        // Two opposite corners and the centre. For the centre, x gives 400 * 2 / 800 - 1 = 0 and y
        // gives 300 * -2 / 600 + 1 = 0, the minus coming from the top (0) being less than the
        // bottom (600).
        for (SCase const & Case :
             {SCase{0, 0, 0, -1, 1, 0}, SCase{800, 600, 1, 1, -1, 1}, SCase{400, 300, 0.5f, 0, 0, 0.5f}})
        {
            EXPECT_FLOAT_EQ(Apply(Case.m_fX, Case.m_fY, Case.m_fZ, 0), Case.m_fClipX);
            EXPECT_FLOAT_EQ(Apply(Case.m_fX, Case.m_fY, Case.m_fZ, 1), Case.m_fClipY);
            EXPECT_FLOAT_EQ(Apply(Case.m_fX, Case.m_fY, Case.m_fZ, 2), Case.m_fClipZ);
            // w stays 1 for an orthographic projection, so the later division by w changes
            // nothing.
            EXPECT_FLOAT_EQ(Apply(Case.m_fX, Case.m_fY, Case.m_fZ, 3), 1.0f);
        }
        EXPECT_EQ(M.m[0][1], 0.0f);
        EXPECT_EQ(M.m[2][3], 0.0f);
        EXPECT_EQ(D3DXMatrixOrthoOffCenterLH(nullptr, 0, 1, 1, 0, 0, 1), nullptr);
    }

    TEST_F(D3DX9, BuffersHoldZeroedBytesOfTheirSize)
    {
        ID3DXBuffer * pBuffer = nullptr;
        ASSERT_EQ(D3DXCreateBuffer(40, &pBuffer), D3D_OK);
        EXPECT_EQ(pBuffer->GetBufferSize(), 40u);
        TSU8 const * pBytes = static_cast<TSU8 const *>(pBuffer->GetBufferPointer());
        ASSERT_NE(pBytes, nullptr);
        EXPECT_EQ(pBytes[0], 0);
        EXPECT_EQ(pBytes[39], 0);
        EXPECT_EQ(pBuffer->Release(), 0u);
        EXPECT_EQ(D3DXCreateBuffer(16, nullptr), D3DERR_INVALIDCALL);
        // pBuffer still holds the address of the released buffer, so the null check after this
        // shows that a failed creation clears the pointer.
        EXPECT_EQ(D3DXCreateBuffer(0xFFFFFFFFu, &pBuffer), E_OUTOFMEMORY);
        EXPECT_EQ(pBuffer, nullptr);
    }

    // A font that was not told of the loss keeps device memory, so the reset
    // fails until it has been.
    TEST_F(D3DX9, FontsAndSpritesMustHandTheLossOnBeforeAReset)
    {
        ID3DXFont *   pFont   = nullptr;
        ID3DXSprite * pSprite = nullptr;
        ASSERT_EQ(D3DXCreateFontA(m_pDevice, 0, 0, 400, D3DX_DEFAULT, 0, 1, 0, 4, 0x30, nullptr, &pFont), D3D_OK);
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), D3D_OK);
        // One for the font and one for the sprite. The device's own back buffer and depth buffer
        // are not part of this count.
        EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), 2u);
        d3d9::LoseDevice();
        // Allowed before the first attempt, so that the refusal below comes from the font and not
        // from the device still being lost.
        d3d9::AllowReset();
        ASSERT_EQ(pSprite->OnLostDevice(), D3D_OK);
        EXPECT_EQ(m_pDevice->Reset(&m_Parameters), D3DERR_INVALIDCALL);
        ASSERT_EQ(pFont->OnLostDevice(), D3D_OK);
        ASSERT_EQ(m_pDevice->Reset(&m_Parameters), D3D_OK);
        // Only the font is told of the reset and takes its device memory again. The sprite stays
        // without, so the default pool count below is 1 and not 2.
        ASSERT_EQ(pFont->OnResetDevice(), D3D_OK);
        EXPECT_EQ(d3d9::GetLostDeviceCalls(pFont), 1u);
        EXPECT_EQ(d3d9::GetResetDeviceCalls(pFont), 1u);
        EXPECT_EQ(d3d9::GetResetDeviceCalls(pSprite), 0u);
        EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), 1u);
        IDirect3DDevice9 * pOwner = nullptr;
        ASSERT_EQ(pFont->GetDevice(&pOwner), D3D_OK);
        EXPECT_EQ(pOwner, m_pDevice);
        // GetDevice added a reference for the caller. Without this release the fixture's own
        // Release of the device would not reach 0.
        pOwner->Release();
        EXPECT_EQ(pFont->Release(), 0u);
        EXPECT_EQ(pSprite->Release(), 0u);
        EXPECT_EQ(d3d9::GetDefaultPoolObjectCount(), 0u);

        ID3DXEffectPool * pPool = nullptr;
        ASSERT_EQ(D3DXCreateEffectPool(&pPool), D3D_OK);
        EXPECT_EQ(pPool->AddRef(), 2u);
        EXPECT_EQ(pPool->Release(), 1u);
        EXPECT_EQ(pPool->Release(), 0u);
        EXPECT_EQ(D3DXCreateSprite(nullptr, &pSprite), D3DERR_INVALIDCALL);
    }

    TEST(D3DX9Helpers, VertexFormatSizes)
    {
        struct SCase
        {
            TSU32 m_u32FVF;
            TSU32 m_u32Size;
        };
        // Sizes are sums of the parts: a position takes 12 bytes, 16 with RHW or W, a normal 12, a
        // colour or point size 4, each blend weight 4. A texture coordinate set has two floats
        // unless its size bits say otherwise, so two sets with set 1 at three floats give 12 + 8 +
        // 12 = 32. A format without a position, or with more than eight sets, answers 0.
        SCase const arrCases[] = {
            {D3DFVF_XYZ, 12},
            {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
            {D3DFVF_XYZ | D3DFVF_DIFFUSE, 16},
            {D3DFVF_XYZ | D3DFVF_NORMAL | (1 << D3DFVF_TEXCOUNT_SHIFT), 32},
            {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1 << D3DFVF_TEXCOUNT_SHIFT), 28},
            {D3DFVF_XYZ | (2 << D3DFVF_TEXCOUNT_SHIFT) | D3DFVF_TEXCOORDSIZE(D3DFVF_TEXTUREFORMAT3, 1), 32},
            {D3DFVF_XYZ | (1 << D3DFVF_TEXCOUNT_SHIFT) | D3DFVF_TEXCOORDSIZE(D3DFVF_TEXTUREFORMAT1, 0), 16},
            {D3DFVF_XYZB1 | D3DFVF_NORMAL, 28},
            {D3DFVF_XYZB5, 32},
            {D3DFVF_XYZW | D3DFVF_PSIZE | D3DFVF_SPECULAR, 24},
            {D3DFVF_NORMAL, 0},
            {D3DFVF_XYZ | (9 << D3DFVF_TEXCOUNT_SHIFT), 0},
        };
        for (SCase const & Case : arrCases)
            EXPECT_EQ(D3DXGetFVFVertexSize(Case.m_u32FVF), Case.m_u32Size) << std::hex << Case.m_u32FVF;
    }

    TEST(D3DX9Helpers, ResultCodesHaveTheirNames)
    {
        EXPECT_STREQ(DXGetErrorString9A(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
        EXPECT_STREQ(DXGetErrorString9A(D3DERR_DEVICENOTRESET), "D3DERR_DEVICENOTRESET");
        // D3D_OK and S_OK are the same value, so only one of the names can come back.
        EXPECT_STREQ(DXGetErrorString9A(D3D_OK), "S_OK");
        EXPECT_STREQ(DXGetErrorString9A(0x12345), "Unknown");
        // Direct3D error codes join the failure bit, facility 0x876 and a number: 2156 is 0x86C,
        // which gives 0x8876086C. The cast is needed because result codes are signed.
        EXPECT_EQ(static_cast<TSU32>(D3DERR_INVALIDCALL), 0x8876086Cu);
        EXPECT_EQ(static_cast<TSU32>(D3DERR_DEVICENOTRESET), 0x88760869u);
    }

    // The display memory text of an adapter's container ("0", "1", ...) of
    // "DxDiag_DisplayDevices", after checking that the container says which
    // adapter it describes; empty when the provider or the text is missing.
    std::string ReadDisplayMemory(char16_t const * a_pContainer, TSU32 a_u32Adapter)
    {
        std::string       strText;
        IDxDiagProvider * pProvider = nullptr;
        if (CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                             reinterpret_cast<void **>(&pProvider)) != S_OK)
            return strText;
        DXDIAG_INIT_PARAMS Parameters = {sizeof(DXDIAG_INIT_PARAMS), DXDIAG_DX9_SDK_VERSION, 0, nullptr};
        // All start as null because the chain below can stop at any step, and the clean-up
        // releases just those that were reached.
        IDxDiagContainer * pRoot = nullptr, *pDevices = nullptr, *pAdapter = nullptr;
        VARIANT            Value;
        VariantInit(&Value);
        // The order matters: a provider gives no root container before Initialize, and each later
        // call uses the pointer the one before it filled in. The && stops at the first failure.
        if (pProvider->Initialize(&Parameters) == S_OK && pProvider->GetRootContainer(&pRoot) == S_OK &&
            pRoot->GetChildContainer(u"DxDiag_DisplayDevices", &pDevices) == S_OK &&
            pDevices->GetChildContainer(a_pContainer, &pAdapter) == S_OK)
        {
            EXPECT_EQ(pAdapter->GetProp(u"iAdapter", &Value), S_OK);
            EXPECT_EQ(Value.vt, VT_UI4);
            EXPECT_EQ(Value.ulVal, a_u32Adapter);
            // Value can be used again without clearing, since the number it held owns no memory.
            // The type is checked before bstrVal is read, because the members share storage. Each
            // character is narrowed, which suits plain ASCII text such as "256 MB".
            if (pAdapter->GetProp(u"szDisplayMemoryLocalized", &Value) == S_OK && Value.vt == VT_BSTR)
                for (char16_t const * p = Value.bstrVal; *p; ++p)
                    strText.push_back(static_cast<char>(*p));
            // Frees the string, so it must come after the characters have been copied.
            VariantClear(&Value);
        }
        // Goes from the innermost container to the root, skipping those never obtained.
        for (IDxDiagContainer * pContainer : {pAdapter, pDevices, pRoot})
            if (pContainer)
                pContainer->Release();
        pProvider->Release();
        return strText;
    }

    TEST(DxDiag, TheDisplayMemoryOfEachAdapterIsFoundByNumber)
    {
        d3d9::ResetSystem();
        // The reset leaves the default adapter in place as number 0, so the two added here become
        // 1 and 2.
        d3d9::AddAdapter(d3d9::DefaultIdentifier(), d3d9::DefaultCaps(), "512 MB");
        d3d9::AddAdapter(d3d9::DefaultIdentifier(), d3d9::DefaultCaps(), nullptr);
        EXPECT_EQ(ReadDisplayMemory(u"0", 0), "256 MB");
        EXPECT_EQ(ReadDisplayMemory(u"1", 1), "512 MB");
        EXPECT_EQ(ReadDisplayMemory(u"2", 2), ""); // no memory text
        EXPECT_EQ(ReadDisplayMemory(u"3", 3), ""); // no such adapter

        // The children are named by number, in adapter order.
        IDxDiagProvider * pProvider = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                   reinterpret_cast<void **>(&pProvider)),
                  S_OK);
        IDxDiagContainer * pRoot = nullptr;
        // ReadDisplayMemory has initialised other providers by now, so this also shows that each
        // new provider starts out uninitialised.
        EXPECT_EQ(pProvider->GetRootContainer(&pRoot), E_FAIL); // not initialised
        DXDIAG_INIT_PARAMS Parameters = {sizeof(DXDIAG_INIT_PARAMS), 110, 0, nullptr};
        // A header version other than DXDIAG_DX9_SDK_VERSION is refused, but the same provider can
        // be initialised afterwards with the right one.
        EXPECT_EQ(pProvider->Initialize(&Parameters), E_INVALIDARG);
        Parameters.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
        ASSERT_EQ(pProvider->Initialize(&Parameters), S_OK);
        ASSERT_EQ(pProvider->GetRootContainer(&pRoot), S_OK);
        IDxDiagContainer * pDevices = nullptr;
        ASSERT_EQ(pRoot->GetChildContainer(u"DxDiag_DisplayDevices", &pDevices), S_OK);
        TSU32 u32Count = 0;
        ASSERT_EQ(pDevices->GetNumberOfChildContainers(&u32Count), S_OK);
        EXPECT_EQ(u32Count, 3u);
        char16_t acName[4];
        ASSERT_EQ(pDevices->EnumChildContainerNames(2, acName, 4), S_OK);
        EXPECT_EQ(std::u16string(acName), u"2");
        EXPECT_EQ(pDevices->EnumChildContainerNames(3, acName, 4), E_INVALIDARG);
        // The name "0" needs two characters with its terminating zero. A buffer of one is refused
        // and not given a cut-off name.
        EXPECT_EQ(pDevices->EnumChildContainerNames(0, acName, 1), E_INVALIDARG); // no room for the end
        pDevices->Release();
        pRoot->Release();
        pProvider->Release();

        d3d9::SetDxDiagAvailable(false);
        // Adapter 0 answered "256 MB" above, so the empty text now comes from DxDiag being
        // switched off.
        EXPECT_EQ(ReadDisplayMemory(u"0", 0), "");
        // Starts as non-null, so the last check proves that the failed call cleared it.
        void * pObject = reinterpret_cast<void *>(1);
        d3d9::SetDxDiagAvailable(true);
        // An interface id is passed where the class id belongs, so no class matches although
        // DxDiag is available again.
        EXPECT_EQ(CoCreateInstance(IID_IDxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider, &pObject),
                  E_NOINTERFACE);
        EXPECT_EQ(pObject, nullptr);
        // A plain TEST has no TearDown, so the added adapters are removed here.
        d3d9::ResetSystem();
    }
} // namespace

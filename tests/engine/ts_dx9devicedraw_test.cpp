/*
 * Drives the device's drawing, light, material, transform, text and sprite calls and checks what
 * reaches Direct3D through the call log, counters and forced failures of the d3d9 namespace. The
 * fixture opens a scene and installs a draw callback before a test body runs, then undoes both
 * before the base fixture tears the device down. Draws reported by the callback collect in one
 * global list, which must be cleared before an exact comparison. Call counts likewise cover what
 * happened since the last ClearCalls, so the tests clear the log just before the step they
 * measure.
 */
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "tests/engine/ts_dx9testing.h"

namespace
{
    // One report from the draw callback. The defaulted comparison lets whole lists be compared at
    // once, so a missing, extra or reordered report fails as well as a wrong number.
    struct SDrawHook
    {
        TSU32 m_u32Vertices;
        TSU32 m_u32Primitives;
        TSI32 m_iType;
        bool  operator==(SDrawHook const &) const = default;
    };
    // Global because the callback is a plain function without a context argument, so it has no way
    // to reach the fixture. SetUp empties it, which keeps the reports of one test out of the next.
    std::vector<SDrawHook> g_arrHooks;
    void RecordDraw(TSU32 a_u32Vertices, TSU32 a_u32Primitives, eCGfxShared::eEPrimitiveType a_enuType)
    {
        g_arrHooks.push_back(SDrawHook{a_u32Vertices, a_u32Primitives, a_enuType});
    }

    class DX9DrawTest : public DX9DeviceTest
    {
    protected:
        // The base SetUp has to run first, since the lines after it already use the device and its
        // Direct3D handle.
        void SetUp() override
        {
            DX9DeviceTest::SetUp();
            g_arrHooks.clear();
            m_pDevice->SetDrawCallback(&RecordDraw);
            // Draws are taken inside a scene only.
            m_pD3D->BeginScene();
        }
        // The device can be null here: the test that recreates it sets the pointer to null first,
        // and a failed assertion would end that test before a new one is stored. The scene is
        // ended through the current device's handle, because m_pD3D is not updated when a test
        // replaces the device.
        void TearDown() override
        {
            if (m_pDevice)
            {
                m_pDevice->GetHandle()->EndScene();
                m_pDevice->SetDrawCallback(nullptr);
            }
            DX9DeviceTest::TearDown();
        }

        // Returns a buffer that the caller owns and must release. The result of the creation is
        // not checked here; the pointer starts as null, so a creation that hands out nothing shows
        // up as null at the caller.
        IDirect3DVertexBuffer9 * MakeVertices(TSU32 a_u32Bytes)
        {
            IDirect3DVertexBuffer9 * pBuffer = nullptr;
            m_pD3D->CreateVertexBuffer(a_u32Bytes, 0, 0, D3DPOOL_MANAGED, &pBuffer, nullptr);
            return pBuffer;
        }
    };
} // namespace

// Runs one draw per table row and checks both the callback's numbers and which Direct3D draw call
// was chosen. Kinds 1 and 2 go to the indexed call and kind 0 to the plain one. Adding 0x100 does
// not change the choice: 0x101 behaves like 1 and 0x100 like 0.
TEST_F(DX9DrawTest, TheDrawHookCountsThreeVerticesPerPrimitiveUnlessIndexed)
{
    struct SCase
    {
        TSU32     m_u32Kind;
        TSI32     m_iType;
        // The vertex number is 30 in the whole table: 10 primitives times three vertices give 30,
        // and the vertex count stored in the description is 30 too. The primitive type is passed
        // through as it is, also for 5 and 6.
        SDrawHook m_Expected;
        bool      m_bIndexed;
    } const arrCases[] = {
        {1, 4, {30, 10, 4}, true},     {0, 4, {30, 10, 4}, false},     {0, 5, {30, 10, 5}, false},
        {0x101, 4, {30, 10, 4}, true}, {0x100, 4, {30, 10, 4}, false}, {2, 6, {30, 10, 6}, true},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u32Kind);
        // Both records are reset per row, so the single expected report and the counts of 1 and 0
        // belong to this row alone.
        g_arrHooks.clear();
        d3d9::ClearCalls();
        eCGfxShared::eSGfxDrawCallDesc Desc;
        Desc.m_u32DrawKind       = Case.m_u32Kind;
        Desc.m_enuPrimitiveType  = static_cast<eCGfxShared::eEPrimitiveType>(Case.m_iType);
        Desc.m_u32PrimitiveCount = 10;
        Desc.m_u32VertexCount    = 30;
        // Nothing is bound: the stand-in refuses the draw, after the hook.
        EXPECT_EQ(m_pDevice->Draw(Desc), bEResult_False);
        EXPECT_EQ(g_arrHooks, std::vector<SDrawHook>{Case.m_Expected});
        // The log counts attempts, so the refused draw still appears as one call, and the other
        // draw call must not have been tried as a fallback.
        EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), Case.m_bIndexed ? 1u : 0u);
        EXPECT_EQ(Calls(d3d9::ECall::DrawPrimitive), Case.m_bIndexed ? 0u : 1u);
    }
}

TEST_F(DX9DrawTest, DrawsWithinTheBoundBuffersSucceedAndBeyondThemFail)
{
    // Room for 36 vertices of 12 bytes. Twelve triangles use exactly 36, while thirteen would need
    // 39, so the two draws below sit on either side of the limit.
    IDirect3DVertexBuffer9 * pBuffer = MakeVertices(36 * 12);
    ASSERT_NE(pBuffer, nullptr);
    ASSERT_TRUE(SUCCEEDED(m_pDevice->SetCachedStreamSource(0, pBuffer, 0, 12)));
    // 0x002 is the position-only vertex format, three floats, which matches the stride of 12 bytes
    // bound above.
    m_pD3D->SetFVF(0x002);
    eCGfxShared::eSGfxDrawCallDesc Desc;
    Desc.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleList;
    Desc.m_u32PrimitiveCount = 12;
    EXPECT_EQ(m_pDevice->Draw(Desc), bEResult_Ok);
    Desc.m_u32PrimitiveCount = 13;
    // Taken after the good draw and right before the bad one, so the difference of 1 can come only
    // from the draw that reads too far.
    TSU64 const u64Invalid   = d3d9::GetInvalidCallCount();
    EXPECT_EQ(m_pDevice->Draw(Desc), bEResult_False);
    EXPECT_EQ(d3d9::GetInvalidCallCount(), u64Invalid + 1);
    // Unbind before releasing, so that the stream does not keep pointing at a buffer this test has
    // given up.
    m_pDevice->SetCachedStreamSource(0, nullptr, 0, 0);
    pBuffer->Release();
}

// Direct3D unsets stream 0 after a draw from user memory, and the index buffer too after an
// indexed one. A device cache that still remembered the old bindings would skip the next identical
// bind, and later draws would run without a buffer. The test therefore binds the same objects
// again and counts the calls that get through.
TEST_F(DX9DrawTest, DrawsFromUserMemoryClearTheCachedStreamAndIndices)
{
    IDirect3DVertexBuffer9 * pBuffer = MakeVertices(3 * 12);
    ASSERT_TRUE(SUCCEEDED(m_pDevice->SetCachedStreamSource(0, pBuffer, 0, 12)));
    m_pD3D->SetFVF(0x002);
    TSF32 const arrVertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ASSERT_EQ(m_pDevice->DrawUP(eCGfxShared::eEPrimitiveType_TriangleList, 1, const_cast<TSF32 *>(arrVertices), 12),
              bEResult_Ok);
    // One triangle list primitive is reported as 3 vertices, 1 primitive and type 4, although the
    // caller passes no vertex count.
    EXPECT_EQ(g_arrHooks, (std::vector<SDrawHook>{{3, 1, 4}}));
    // The cache forgot the buffer: binding it again reaches Direct3D.
    d3d9::ClearCalls();
    m_pDevice->SetCachedStreamSource(0, pBuffer, 0, 12);
    EXPECT_EQ(Calls(d3d9::ECall::SetStreamSource), 1u);

    TSU16 const             arrIndices[3] = {0, 1, 2};
    IDirect3DIndexBuffer9 * pIndices      = nullptr;
    // Six bytes hold the three 16-bit indices of one triangle.
    m_pD3D->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr);
    m_pDevice->SetCachedIndices(pIndices);
    ASSERT_EQ(m_pDevice->DrawIndexedUP(eCGfxShared::eEPrimitiveType_TriangleList, 0, 3, 1,
                                       const_cast<TSU16 *>(arrIndices), const_cast<TSF32 *>(arrVertices), 12),
              bEResult_Ok);
    d3d9::ClearCalls();
    m_pDevice->SetCachedIndices(pIndices);
    EXPECT_EQ(Calls(d3d9::ECall::SetIndices), 1u);
    m_pDevice->SetCachedIndices(nullptr);
    m_pDevice->SetCachedStreamSource(0, nullptr, 0, 0);
    pIndices->Release();
    pBuffer->Release();
}

// Slot 1 is filled directly through Direct3D with a point light of range 42, while the array
// passed to SetLights holds a different type for it. Since that entry is disabled, the old light
// must still be readable afterwards, with just its enable flag cleared.
TEST_F(DX9DrawTest, LightsSetTheEnabledOnesAndSwitchTheOthersOffUntouched)
{
    D3DLIGHT9 Old = {};
    Old.Type      = D3DLIGHT_POINT;
    Old.Range     = 42.0f;
    m_pD3D->SetLight(1, &Old);
    eCGfxShared::eSGfxLightData arrLights[2];
    arrLights[0].m_u32Type = 3;
    arrLights[0].m_Diffuse.SetColor(0.1f, 0.2f, 0.3f, 0.4f);
    arrLights[0].m_fAttenuationLinear = 0.5f;
    arrLights[1].m_u32Type            = 2;
    bool const arrEnabled[2]          = {true, false};
    ASSERT_EQ(m_pDevice->SetLights(0xFF00FF00, 2, arrEnabled, arrLights), bEResult_Ok);
    TSI32 iEnabled = -1;
    m_pD3D->GetLightEnable(0, &iEnabled);
    // Direct3D reports an enabled light as nonzero, not necessarily as 1. This nonzero value also
    // makes the next check meaningful, because the 0 expected there has to be written by the
    // second read.
    EXPECT_NE(iEnabled, 0);
    m_pD3D->GetLightEnable(1, &iEnabled);
    EXPECT_EQ(iEnabled, 0);
    D3DLIGHT9 Light = {};
    m_pD3D->GetLight(0, &Light);
    EXPECT_EQ(Light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(Light.Diffuse.a, 0.4f);
    EXPECT_EQ(Light.Attenuation1, 0.5f);
    m_pD3D->GetLight(1, &Light);
    EXPECT_EQ(Light.Type, D3DLIGHT_POINT);
    EXPECT_EQ(Light.Range, 42.0f);
    // The first argument of SetLights ends up as the ambient render state, so one call covers the
    // ambient colour and the lights.
    EXPECT_EQ(DeviceRenderState(D3DRS_AMBIENT), 0xFF00FF00u);

    EXPECT_EQ(m_pDevice->SetLights(0, 2, nullptr, arrLights), bEResult_False);
    EXPECT_EQ(m_pDevice->SetLights(0, 2, arrEnabled, nullptr), bEResult_False);
    // The first failing call ends the operation with 0.
    d3d9::FailNext(d3d9::ECall::SetLight, D3DERR_INVALIDCALL);
    // Light 0 is enabled, so SetLight is certain to be called and to meet the forced failure. The
    // disabled light 1 would not trigger it.
    EXPECT_EQ(m_pDevice->SetLights(0, 2, arrEnabled, arrLights), bEResult_False);
}

// Writes distinct values into single matrix elements and reads them back at the same row and
// column, which would reveal a transposed copy. Null arguments must be refused by the setters and
// by the getter tried here.
TEST_F(DX9DrawTest, MaterialAndTransforms)
{
    eCAPIDevice::eSAPIMaterial Material;
    Material.m_Specular.SetColor(1.0f, 0.5f, 0.25f, 1.0f);
    Material.m_fPower = 8.0f;
    ASSERT_EQ(m_pDevice->SetMaterial(&Material), bEResult_Ok);
    D3DMATERIAL9 Read = {};
    m_pD3D->GetMaterial(&Read);
    EXPECT_EQ(Read.Specular.b, 0.25f);
    EXPECT_EQ(Read.Power, 8.0f);
    EXPECT_EQ(m_pDevice->SetMaterial(nullptr), bEResult_False);

    bCMatrix matView;
    matView.SetIdentity();
    matView(3, 0) = 5.0f;
    bCMatrix matProjection;
    matProjection.SetIdentity();
    matProjection(2, 3) = 1.0f;
    // The two matrices are accepted only as a pair; a view without a projection is refused.
    EXPECT_EQ(m_pDevice->SetViewAndProjectionMatrices(&matView, nullptr), bEResult_False);
    ASSERT_EQ(m_pDevice->SetViewAndProjectionMatrices(&matView, &matProjection), bEResult_Ok);
    D3DMATRIX D3DMatrix = {};
    m_pD3D->GetTransform(D3DTS_PROJECTION, &D3DMatrix);
    EXPECT_EQ(D3DMatrix.m[2][3], 1.0f);
    // The view comes from the device's copy, not from Direct3D.
    d3d9::ClearCalls();
    bCMatrix matRead;
    ASSERT_EQ(m_pDevice->GetViewMatrix(&matRead), bEResult_Ok);
    EXPECT_EQ(matRead(3, 0), 5.0f);
    EXPECT_EQ(Calls(d3d9::ECall::GetTransform), 0u);

    // The view matrix set earlier has 0 in this element, so reading 2 back shows that the world
    // matrix was returned and not the view.
    matView(3, 1) = 2.0f;
    ASSERT_EQ(m_pDevice->SetWorldMatrix(&matView), bEResult_Ok);
    ASSERT_EQ(m_pDevice->GetWorldMatrix(&matRead), bEResult_Ok);
    EXPECT_EQ(matRead(3, 1), 2.0f);
    EXPECT_EQ(m_pDevice->SetWorldMatrix(nullptr), bEResult_False);
    EXPECT_EQ(m_pDevice->GetViewMatrix(nullptr), bEResult_False);
}

TEST_F(DX9DrawTest, DefaultFontTextIsFittedThenDrawnWithoutClipping)
{
    IUnknown * pFont = m_pDevice->GetDefaultFont();
    ASSERT_NE(pFont, nullptr);
    TSU32 const u32Before = d3d9::GetFontDrawCount(pFont);
    // The rectangle is one pixel wide and high, far too small for the text. The recorded draw must
    // keep its left edge at 10 but extend beyond 11 on the right, which shows that the rectangle
    // was enlarged to the text before drawing.
    ASSERT_EQ(m_pDevice->DrawTextA("Hello", 0xFFFFFFFF, bCRect(10, 20, 11, 21)), bEResult_Ok);
    ASSERT_EQ(d3d9::GetFontDrawCount(pFont), u32Before + 1);
    // Records count from zero, so the number of draws before the call is the index of the new one.
    d3d9::SSpriteRecord const Draw = d3d9::GetFontDraw(pFont, u32Before);
    EXPECT_EQ(Draw.m_u32Format, DT_NOCLIP);
    EXPECT_EQ(Draw.m_Rect.left, 10);
    EXPECT_GT(Draw.m_Rect.right, 11);

    bCRect Rect(0, 0, 0, 0);
    EXPECT_GT(m_pDevice->CalcTextRect(nullptr, "Hello", -1, Rect, 0), 0);
    EXPECT_GT(Rect.GetRight(), 0);
    bCRect WideRect(0, 0, 0, 0);
    EXPECT_GT(m_pDevice->CalcTextRect(nullptr, u"Hello", -1, WideRect, 0), 0);
    EXPECT_EQ(WideRect.GetRight(), Rect.GetRight());
    // The cast picks the narrow overload; a bare nullptr would fit the narrow and the wide one
    // equally.
    EXPECT_EQ(m_pDevice->CalcTextRect(nullptr, static_cast<char const *>(nullptr), -1, Rect, 0), 0);
}

TEST_F(DX9DrawTest, DefaultFontMissingDrawsNothingAndSucceeds)
{
    // A device whose default font could not be made.
    m_pDevice->Release();
    m_pDevice = nullptr;
    // Armed after the old device is gone, so the next font creation is the one made while the new
    // device is set up. Device creation must survive that failure and just leave the default font
    // null.
    d3d9::FailNext(d3d9::ECall::D3DXCreateFont, E_FAIL);
    eCAPIDevice * pDevice = nullptr;
    ASSERT_EQ(eCTestDX9Device::sCreateDevice(0, g_MakeStartParameters(), &pDevice), bEResult_Ok);
    m_pDevice = eCTestDX9Device::Of(pDevice);
    ASSERT_EQ(m_pDevice->GetDefaultFont(), nullptr);
    EXPECT_EQ(m_pDevice->DrawTextA("Hello", 0, bCRect(0, 0, 10, 10)), bEResult_Ok);
    bCRect Rect(0, 0, 0, 0);
    EXPECT_EQ(m_pDevice->CalcTextRect(nullptr, "Hello", -1, Rect, 0), 0);
}

TEST_F(DX9DrawTest, SpriteListsRunWithTheScissorTestOn)
{
    IUnknown * pSprite = m_pDevice->GetDefaultSprite();
    ASSERT_NE(pSprite, nullptr);
    ASSERT_EQ(m_pDevice->BeginSpriteList(static_cast<eCGfxShared::eESpriteRenderOpt>(0)), bEResult_Ok);
    EXPECT_EQ(DeviceRenderState(D3DRS_SCISSORTESTENABLE), 1u);
    bCRect const Rect(0, 0, 100, 20);
    EXPECT_GT(m_pDevice->DrawTextViaSpriteList(nullptr, bCString("Hi"), -1, &Rect, 0, 0xFF00FF00), 0);
    EXPECT_GT(m_pDevice->DrawTextViaSpriteList(nullptr, bCUnicodeString(u"Hi"), -1, &Rect, 0, 0xFF00FF00), 0);
    EXPECT_EQ(m_pDevice->DrawTextViaSpriteList(nullptr, bCString("Hi"), -1, nullptr, 0, 0), 0);
    // Two records for three text calls: the one without a rectangle returned 0 and must not have
    // added anything.
    EXPECT_EQ(d3d9::GetSpriteRecordCount(pSprite), 2u);
    EXPECT_TRUE(d3d9::GetSpriteRecord(pSprite, 0).m_bText);
    EXPECT_EQ(d3d9::GetSpriteRecord(pSprite, 1).m_strText, u"Hi");
    EXPECT_EQ(m_pDevice->AddSpriteToSpriteList(nullptr, nullptr, nullptr, nullptr, 0), bEResult_False);
    bCMatrix matTransform;
    matTransform.SetIdentity();
    matTransform(3, 0) = 4.0f;
    ASSERT_EQ(m_pDevice->SetSpriteListTransform(matTransform), bEResult_Ok);
    bCMatrix matRead;
    ASSERT_EQ(m_pDevice->GetSpriteListTransform(matRead), bEResult_Ok);
    EXPECT_EQ(matRead(3, 0), 4.0f);
    EXPECT_EQ(m_pDevice->FlushSpriteList(), bEResult_Ok);
    ASSERT_EQ(m_pDevice->EndSpriteList(), bEResult_Ok);
    EXPECT_EQ(DeviceRenderState(D3DRS_SCISSORTESTENABLE), 0u);
    // Counted after one explicit flush and the end of the list, with no text added between the
    // two.
    EXPECT_EQ(d3d9::GetSpriteBatchCount(pSprite), 2u);
}

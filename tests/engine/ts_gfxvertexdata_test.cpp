#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    // The stride is 24 bytes, so the sizes used below, 24, 48 and 96, hold one, two and four whole
    // vertices.
    eCGfxShared::eSGfxVertexBufDesc VertexDesc(TSU32 a_u32Size)
    {
        eCGfxShared::eSGfxVertexBufDesc Desc;
        Desc.m_u32Size   = a_u32Size;
        Desc.m_u32FVF    = 0x12;
        Desc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        Desc.m_u32Stride = 24;
        Desc.m_pcLabel   = "test";
        return Desc;
    }
} // namespace

TEST_F(GfxObjectTest, NewBuffersReportTheirDefaultDescriptions)
{
    eCGfxIndexData *               pIndices = new eCGfxIndexData;
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    // Filled with a value that differs from the default, so the check below shows that the getter
    // really wrote the field. The 7 given to the vertex size serves the same end.
    IndexDesc.m_u32Format = 0;
    EXPECT_EQ(pIndices->GetBufferDescription(IndexDesc), bEResult_Ok);
    EXPECT_EQ(IndexDesc.m_u32Format, 101u);
    EXPECT_EQ(IndexDesc.m_u32Size, 0u);
    pIndices->ReleaseReference();

    eCGfxVertexData *               pVertices = new eCGfxVertexData;
    // This local hides the helper function of the same name until the end of the test.
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size = 7;
    pVertices->GetBufferDescription(VertexDesc);
    EXPECT_EQ(VertexDesc.m_u32Size, 0u);
    EXPECT_EQ(VertexDesc.m_u32FVF, 0u);
    pVertices->ReleaseReference();
}

TEST_F(GfxObjectTest, VertexDataCreatesReplacesFillsAndReleasesItsBuffer)
{
    eCGfxVertexData * pData     = new eCGfxVertexData;
    // Taken before the first buffer exists, so the checks compare against objects already alive,
    // such as the device, and not against a fixed number.
    TSU32 const       u32Before = d3d9::GetLiveObjectCount();
    ASSERT_EQ(pData->Create(VertexDesc(96)), bEResult_Ok);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Before + 1);
    // A second creation replaces the buffer: the first one is released.
    ASSERT_EQ(pData->Create(VertexDesc(48)), bEResult_Ok);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Before + 1);
    eCGfxShared::eSGfxVertexBufDesc Desc;
    pData->GetBufferDescription(Desc);
    EXPECT_EQ(Desc.m_u32Size, 48u);

    TSU8 * pBytes = nullptr;
    ASSERT_EQ(pData->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    EXPECT_TRUE(pData->IsLocked());
    ASSERT_NE(pBytes, nullptr);
    // The last of the 48 bytes: the lock has to reach the end of the new buffer.
    pBytes[47] = 0x5A;
    EXPECT_EQ(pData->UnlockBuffer(), bEResult_Ok);
    EXPECT_FALSE(pData->IsLocked());

    // SetVertexData(null) releases the buffer and answers 0; then there is
    // nothing to lock.
    EXPECT_EQ(pData->SetVertexData(nullptr), bEResult_False);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Before);
    EXPECT_EQ(pData->LockBuffer(0, 0, 0, &pBytes), bEResult_False);
    EXPECT_EQ(pData->UnlockBuffer(), bEResult_False);
    pData->ReleaseReference();
}

TEST_F(GfxObjectTest, SetBufferTakesTheCallersReferenceAndReadsItsDescription)
{
    eCAPIIndexData *               pBuffer = nullptr;
    eCGfxShared::eSGfxIndexBufDesc Desc;
    Desc.m_u32Size   = 64;
    Desc.m_u32Format = 102;
    Desc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
    ASSERT_EQ(m_pDevice->CreateIndexData(Desc, &pBuffer), bEResult_Ok);
    eCGfxIndexData * pData = new eCGfxIndexData;
    pData->Create();
    EXPECT_EQ(pData->SetIndexData(pBuffer), bEResult_Ok);
    // Still one reference: SetIndexData took over the caller's instead of adding its own. The test
    // must not release pBuffer itself, or it would be released twice.
    EXPECT_EQ(pBuffer->GetReferenceCount(), 1u);
    eCGfxShared::eSGfxIndexBufDesc Read;
    pData->GetBufferDescription(Read);
    // Size 64 and format 102 differ from a new object's 0 and 101, so they can only have come from
    // the buffer.
    EXPECT_EQ(Read.m_u32Size, 64u);
    EXPECT_EQ(Read.m_u32Format, 102u);
    // The object owns the buffer now: its end frees it.
    pData->ReleaseReference();
}

TEST_F(GfxObjectTest, BuffersWithoutADeviceRefuseAndChangeNothing)
{
    eCTestContextAdmin::SetDevice(nullptr);
    eCGfxVertexData * pVertices = new eCGfxVertexData;
    EXPECT_EQ(pVertices->Create(VertexDesc(24)), bEResult_False);
    EXPECT_EQ(pVertices->DestroyBuffer(), bEResult_False);
    eCGfxIndexData * pIndices = new eCGfxIndexData;
    EXPECT_EQ(pIndices->Create(eCGfxShared::eSGfxIndexBufDesc()), bEResult_False);
    eCGfxVertexDecl * pDecl = new eCGfxVertexDecl;
    // A list holding just the end element, so the missing device is what this test varies, not a
    // list without an end.
    EXPECT_EQ(pDecl->Create(&g_EndDclElement), bEResult_False);
    EXPECT_EQ(pDecl->DestroyDeclaration(), bEResult_False);
    // Releasing must also work while no device is current, here for objects that never got a
    // buffer or declaration.
    pVertices->ReleaseReference();
    pIndices->ReleaseReference();
    pDecl->ReleaseReference();
    eCTestContextAdmin::SetDevice(m_pDevice);
}

TEST_F(GfxObjectTest, DeclarationKeepsItsElementsUpToTheEndElement)
{
    eCGfxVertexDecl *            pDecl = new eCGfxVertexDecl;
    eCGfxShared::eSGfxDclElement arrRead[8];
    // Goes in as the room in arrRead and comes back as the number of elements, the end element
    // included: three plus one gives the 4 checked below.
    TSU32                        u32Count = 8;
    // Never created: nothing to read.
    EXPECT_EQ(pDecl->GetDeclaration(arrRead, u32Count), bEResult_False);

    eCGfxShared::eSGfxDclElement const arrElements[] = {
        {0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 3, 0}, {1, 0, 1, 0, 5, 0}, g_EndDclElement};
    ASSERT_EQ(pDecl->Create(arrElements), bEResult_Ok);
    ASSERT_NE(pDecl->GetHandle(), nullptr);
    ASSERT_EQ(pDecl->GetDeclaration(arrRead, u32Count), bEResult_Ok);
    ASSERT_EQ(u32Count, 4u);
    EXPECT_EQ(arrRead[1].m_u16Offset, 12u);
    EXPECT_EQ(arrRead[1].m_u8Usage, 3u);
    EXPECT_EQ(arrRead[2].m_u16Stream, 1u);
    // The end element is stored and handed back too, recognizable by stream 255 and type 17.
    EXPECT_EQ(arrRead[3].m_u16Stream, 255u);
    EXPECT_EQ(arrRead[3].m_u8Type, 17u);

    // A list without its end element within the longest declaration is
    // refused, and the old declaration is gone.
    eCGfxShared::eSGfxDclElement arrEndless[80];
    for (eCGfxShared::eSGfxDclElement & Element : arrEndless)
        Element = {0, 0, 2, 0, 0, 0};
    EXPECT_EQ(pDecl->CreateDeclaration(arrEndless), bEResult_False);
    // A failed creation is not neutral: the handle of the earlier, valid declaration is null
    // afterwards.
    EXPECT_EQ(pDecl->GetHandle(), nullptr);
    pDecl->ReleaseReference();
}

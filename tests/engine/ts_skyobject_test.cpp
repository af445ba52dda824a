// The sky billboard set: the corner table, buffers and draw call, the
// render-count rules, refills only while dirty, the count cap, copies.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_skyobject.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    // A material that answers one pass and records what the set gives it.
    class eCSkyTestShader : public eCShaderBase
    {
        // Pairs with TS_IMPLEMENT_PROPERTYOBJECT below, which stands outside the unnamed
        // namespace.
        TS_DECLARE_PROPERTYOBJECT(eCSkyTestShader, eCShaderBase)

    public:
        // Keeps the translation alone, which is enough to show that the matrix handed to Render
        // reaches the material.
        void SetWorldMatrix(bCMatrix const & a_matWorld, TSI32) override { m_vecWorldAt = a_matWorld.GetTranslation(); }
        void SetGlobalAlpha(TSF32 a_fAlpha, TSI32) override { m_fAlpha = a_fAlpha; }
        // Adds one default pass and reports success, so a rendered set has something to execute.
        // The pass contents don't matter here, because ExecutePass ignores its index.
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            a_arrPasses.AddNew();
            return true;
        }
        // Returning true lets the draw go ahead; the counter shows how often the set asked for a
        // pass.
        bool ExecutePass(TSI32) override
        {
            ++m_iPasses;
            return true;
        }

        bCVector m_vecWorldAt = bCVector(0.0f);
        // Starts at a value the tests never expect, so reading 1.0 later proves that
        // SetGlobalAlpha was called.
        TSF32    m_fAlpha     = -1.0f;
        TSI32    m_iPasses    = 0;
    };

    // Opens the protected fills.
    class eCSkyObjectProbe : public eCSkyObject
    {
    public:
        using eCSkyObject::FillIndexBuffers;
        using eCSkyObject::FillVertexBuffer;
    };

    // Holds one reference to a shader made on demand. Expected reference counts are therefore one
    // for the fixture plus one for each set that uses the shader.
    class SkyObjectTest : public GfxObjectTest
    {
    protected:
        void TearDown() override
        {
            // Gives back the fixture's own reference before the base fixture is torn down. A test
            // that never called Shader() has none to release.
            if (m_pShader)
                m_pShader->ReleaseReference();
            m_pShader = nullptr;
            GfxObjectTest::TearDown();
        }

        eCSkyTestShader * Shader()
        {
            // Created on first use with a reference count of 1, which the fixture owns. Later
            // calls return the same object, so a test can compare pointers and read what was
            // recorded.
            if (!m_pShader)
                m_pShader = new eCSkyTestShader;
            return m_pShader;
        }

        // The indexed draws' primitive counts, oldest first.
        std::vector<TSU32> Draws() const
        {
            // Collects from the whole call log, so a test calls d3d9::ClearCalls first to leave
            // earlier draws out.
            std::vector<TSU32> arrDraws;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
                if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                    arrDraws.push_back(static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[3]));
            return arrDraws;
        }

        eCSkyTestShader * m_pShader = nullptr;
    };

    // The axes have different lengths and the four texture values differ, so a swapped axis, sign
    // or texture edge changes at least one expected corner.
    eCSkyObject::eSSkyObjectBillboard Billboard(TSF32 a_fX, TSU32 a_u32Colour)
    {
        eCSkyObject::eSSkyObjectBillboard Out;
        Out.m_vecCentre  = bCVector(a_fX, 2.0f, 3.0f);
        Out.m_vecAxisA   = bCVector2(1.0f, 0.0f);
        Out.m_vecAxisB   = bCVector2(0.0f, 2.0f);
        Out.m_u32Colour  = a_u32Colour;
        Out.m_vecTexRect = bCVector4(0.25f, 0.5f, 0.75f, 1.0f);
        return Out;
    }

    // Copies the first a_u32Count elements out of a locked buffer. The count must fit in the
    // buffer, as nothing here checks it. When the lock fails, the elements keep their initial
    // values.
    template <typename T> std::vector<T> Read(eCGfxVertexData * a_pData, TSU32 a_u32Count)
    {
        std::vector<T> arrOut(a_u32Count);
        TSU8 *         pBytes = nullptr;
        if (a_pData->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes)
        {
            std::memcpy(arrOut.data(), pBytes, a_u32Count * sizeof(T));
            // Unlocked only after a successful lock, and after the copy, since pBytes is valid
            // just between the two calls.
            a_pData->UnlockBuffer();
        }
        return arrOut;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCSkyTestShader, eCShaderBase)

TEST_F(SkyObjectTest, TheCornersFollowTheTableAndOneCallDrawsTheRenderCount)
{
    eCSkyObjectProbe Set;
    // These are the depth settings of a set on which Create was never called.
    EXPECT_EQ(Set.GetDepthTest(), eCGfxShared::eECmpFunc_LessEqual);
    EXPECT_EQ(Set.GetDepthWrite(), eCGfxShared::eEWrite_Off);
    std::vector<eCSkyObject::eSSkyObjectBillboard> const arrBillboards = {Billboard(10.0f, 0xFF112233u),
                                                                          Billboard(20.0f, 0x80FFFFFFu)};
    // The count goes from 0 to 2, which builds the visual and its buffers and raises the render
    // count to 2.
    Set.SetBillboards(arrBillboards.data(), 2);
    ASSERT_NE(Set.GetVisual(), nullptr);
    EXPECT_EQ(Set.GetBillboardRenderCount(), 2u) << "a new count draws every billboard";
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    Set.GetVisual()->GetDrawCallDescription(DrawCall);
    EXPECT_EQ(DrawCall.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleList);
    // Each billboard is a quad of two triangles and four corners: 2 * 2 = 4 primitives and 2 * 4 =
    // 8 vertices.
    EXPECT_EQ(DrawCall.m_u32PrimitiveCount, 4u);
    EXPECT_EQ(DrawCall.m_u32VertexCount, 8u);
    EXPECT_EQ(DrawCall.m_u32StartIndex, 0u);

    // The buffers' sizes and name, the indices of each quad.
    eCGfxVertexData * pVertices = nullptr;
    ASSERT_EQ(Set.GetVisual()->GetAttachedVertexData(0, pVertices), bEResult_Ok);
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    pVertices->GetBufferDescription(VertexDesc);
    // Eight vertices of 32 bytes each: 8 * 32 = 256.
    EXPECT_EQ(VertexDesc.m_u32Size, 256u);
    EXPECT_EQ(VertexDesc.m_u32Stride, 32u);
    EXPECT_EQ(VertexDesc.m_enuPool, eCGfxShared::eEPoolType_Managed);
    EXPECT_STREQ(VertexDesc.m_pcLabel, "eCSkyObject::CreateBuffers");
    eCGfxIndexData * pIndexData = nullptr;
    ASSERT_EQ(Set.GetVisual()->GetAttachedIndexData(pIndexData), bEResult_Ok);
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    pIndexData->GetBufferDescription(IndexDesc);
    // Two quads take 2 * 6 = 12 indices of two bytes each, so 24 bytes.
    EXPECT_EQ(IndexDesc.m_u32Size, 24u);
    EXPECT_EQ(IndexDesc.m_u32Format, 101u);
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(pIndexData->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    std::vector<TSU16> arrIndices(12);
    std::memcpy(arrIndices.data(), pBytes, 24);
    pIndexData->UnlockBuffer();
    // Quad q uses 4q plus 0, 1, 2, 0, 2, 3. For q = 1 that gives 4, 5, 6, 4, 6, 7.
    EXPECT_EQ(arrIndices, (std::vector<TSU16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    // Corner i: the offset and texture corner of the table.
    ASSERT_TRUE(Set.FillVertexBuffer());
    // A fill clears the dirty mark, so the next Render has no reason to fill again.
    EXPECT_FALSE(Set.IsDirty());
    std::vector<eCSkyObject::eSSkyObjectVertex> const arrVertices = Read<eCSkyObject::eSSkyObjectVertex>(pVertices, 8);
    struct Corner
    {
        bCVector2 vecOffset;
        bCVector2 vecTexCoord;
    };
    // The offsets are -A+B, A+B, A-B and -A-B. With A = (1, 0) and B = (0, 2) the first is (-1,
    // 2). The texture rectangle runs from (0.25, 0.5) to (0.75, 1.0), and its smaller second
    // coordinate goes with +B.
    Corner const arrCorners[4] = {{bCVector2(-1.0f, 2.0f), bCVector2(0.25f, 0.5f)},
                                  {bCVector2(1.0f, 2.0f), bCVector2(0.75f, 0.5f)},
                                  {bCVector2(1.0f, -2.0f), bCVector2(0.75f, 1.0f)},
                                  {bCVector2(-1.0f, -2.0f), bCVector2(0.25f, 1.0f)}};
    for (TSI32 v = 0; v < 8; ++v)
    {
        eCSkyObject::eSSkyObjectVertex const & Vertex = arrVertices[v];
        // v / 4 picks the billboard and v % 4 the corner: v = 6 is corner 2 of billboard 1. The
        // four vertices of a quad share centre and colour and differ in offset and texture
        // coordinate.
        EXPECT_EQ(Vertex.m_vecPosition, arrBillboards[v / 4].m_vecCentre) << v;
        EXPECT_EQ(Vertex.m_u32Colour, arrBillboards[v / 4].m_u32Colour) << v;
        EXPECT_EQ(Vertex.m_vecOffset, arrCorners[v % 4].vecOffset) << v;
        EXPECT_EQ(Vertex.m_vecTexCoord, arrCorners[v % 4].vecTexCoord) << v;
    }

    // Without a material nothing is drawn; with one, each pass draws once.
    bCMatrix const matWorld = bCMatrix::GetIdentity();
    d3d9::ClearCalls();
    Set.Render(matWorld);
    EXPECT_TRUE(Draws().empty());
    Set.SetShader(Shader());
    // One reference belongs to the fixture and one to the set.
    EXPECT_EQ(Shader()->GetReferenceCount(), 2u);
    // Lowers what is drawn without touching the two billboards held, so the draw below has 1 * 2 =
    // 2 triangles.
    Set.SetBillboardRenderCount(1);
    bCMatrix matAt            = bCMatrix::GetIdentity();
    matAt.AccessTranslation() = bCVector(7.0f, 8.0f, 9.0f);
    Set.Render(matAt);
    EXPECT_EQ(Draws(), std::vector<TSU32>{2}) << "one billboard, two triangles";
    EXPECT_EQ(Shader()->m_vecWorldAt, bCVector(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(Shader()->m_fAlpha, 1.0f);
    EXPECT_EQ(Shader()->m_iPasses, 1);
    Set.SetShader(nullptr);
    // Setting no shader gives the set's reference back and leaves the fixture's.
    EXPECT_EQ(Shader()->GetReferenceCount(), 1u);
}

TEST_F(SkyObjectTest, RenderCountRulesAndRefillsOnlyWhileDirty)
{
    eCSkyObjectProbe Set;
    // No billboards: no buffers, indexing is no failure, nothing drawn.
    EXPECT_TRUE(Set.FillIndexBuffers());
    EXPECT_EQ(Set.GetVisual(), nullptr);
    // With no billboards held, even a render count of zero is refused.
    EXPECT_FALSE(Set.SetBillboardRenderCount(0));
    EXPECT_EQ(Set.GetBillboardRenderCount(), 0u);

    // Create with a count draws nothing until a render count is set.
    Set.Create(true, eCGfxShared::eECmpFunc_Always, eCGfxShared::eEWrite_On, 3);
    Set.SetShader(Shader());
    EXPECT_TRUE(Set.IsDynamic());
    EXPECT_EQ(Set.GetDepthTest(), eCGfxShared::eECmpFunc_Always);
    EXPECT_EQ(Set.GetBillboardCount(), 3);
    EXPECT_EQ(Set.AccessBillboards()[2].m_u32Colour, 0u) << "new billboards are zeroed";
    // Unlike SetBillboards on an empty set, Create leaves the render count at 0 although three
    // billboards exist.
    EXPECT_EQ(Set.GetBillboardRenderCount(), 0u);
    d3d9::ClearCalls();
    Set.Render(bCMatrix::GetIdentity());
    EXPECT_TRUE(Draws().empty());
    // More than the held billboards is refused and changes nothing.
    EXPECT_FALSE(Set.SetBillboardRenderCount(4));
    EXPECT_EQ(Set.GetBillboardRenderCount(), 0u);
    ASSERT_TRUE(Set.SetBillboardRenderCount(3));
    // Render fills the dirty vertex buffer itself before drawing, so no explicit fill is needed.
    // Three billboards give 3 * 2 = 6 triangles.
    Set.Render(bCMatrix::GetIdentity());
    EXPECT_EQ(Draws(), std::vector<TSU32>{6});
    EXPECT_FALSE(Set.IsDirty());

    // Rewritten in place: refilled once after SetDirty, not before.
    eCGfxVertexData * pVertices = nullptr;
    Set.GetVisual()->GetAttachedVertexData(0, pVertices);
    // Writing through AccessBillboards doesn't mark the set dirty. The caller has to call
    // SetDirty, or the vertex buffer keeps the old colour, as the next check shows.
    Set.AccessBillboards()[0].m_u32Colour = 0xFFABCDEFu;
    Set.Render(bCMatrix::GetIdentity());
    EXPECT_EQ(Read<eCSkyObject::eSSkyObjectVertex>(pVertices, 1)[0].m_u32Colour, 0u) << "not dirty, not refilled";
    Set.SetDirty();
    Set.Render(bCMatrix::GetIdentity());
    EXPECT_EQ(Read<eCSkyObject::eSSkyObjectVertex>(pVertices, 1)[0].m_u32Colour, 0xFFABCDEFu);

    // The same count keeps the buffers; another count rebuilds them.
    eCGfxVisual * const                            pVisual = Set.GetVisual();
    // Three again, matching the count already held, so the visual must survive while the new
    // contents still mark the set dirty.
    std::vector<eCSkyObject::eSSkyObjectBillboard> arrThree(3, Billboard(1.0f, 5u));
    Set.SetBillboards(arrThree.data(), 3);
    EXPECT_EQ(Set.GetVisual(), pVisual);
    EXPECT_TRUE(Set.IsDirty());
    // From 3 to 1 the count changes, so the render count follows to 1 and can't stay above the
    // billboards held.
    Set.SetBillboardCount(1);
    EXPECT_NE(Set.GetVisual(), nullptr);
    EXPECT_EQ(Set.GetBillboardRenderCount(), 1u);
    Set.ClearBillboards();
    EXPECT_EQ(Set.GetBillboardCount(), 0);
    EXPECT_EQ(Set.GetVisual(), nullptr);
    // Beyond the billboards, which are already gone, Destroy drops the shader and resets the
    // dynamic setting.
    Set.Destroy();
    EXPECT_EQ(Set.GetShader(), nullptr);
    EXPECT_FALSE(Set.IsDynamic());
}

TEST_F(SkyObjectTest, CountsAreCappedAndCopiesOwnTheirObjects)
{
    eCSkyObject Set;
    // Quads are addressed with 16-bit indices, as the first test reads them. 20000 quads would
    // need vertex 79999, beyond the largest index of 65535, so the count is cut to the cap.
    Set.Create(false, eCGfxShared::eECmpFunc_LessEqual, eCGfxShared::eEWrite_Off, 20000);
    EXPECT_EQ(Set.GetBillboardCount(), eCSkyObject::ms_iMaxBillboards);
    Set.SetBillboardCount(eCSkyObject::ms_iMaxBillboards + 1);
    EXPECT_EQ(Set.GetBillboardCount(), eCSkyObject::ms_iMaxBillboards);
    // Five more than the cap, to check that SetBillboards cuts its input just as Create and
    // SetBillboardCount do.
    std::vector<eCSkyObject::eSSkyObjectBillboard> arrMany(eCSkyObject::ms_iMaxBillboards + 5, Billboard(0.0f, 1u));
    Set.SetBillboards(arrMany.data(), static_cast<TSI32>(arrMany.size()));
    EXPECT_EQ(Set.GetBillboardCount(), eCSkyObject::ms_iMaxBillboards);
    EXPECT_EQ(Set.GetBillboardRenderCount(), 0u) << "the count stayed: the buffers and Create's render count stay";
    // A negative count is taken as zero rather than refused.
    Set.SetBillboardCount(-4);
    EXPECT_EQ(Set.GetBillboardCount(), 0);

    std::vector<eCSkyObject::eSSkyObjectBillboard> const arrTwo = {Billboard(1.0f, 2u), Billboard(3.0f, 4u)};
    Set.SetBillboards(arrTwo.data(), 2);
    // Set below the billboard count of 2, so a copy that reports 1 must have taken the value over
    // instead of working it out from its count.
    Set.SetBillboardRenderCount(1);
    Set.SetShader(Shader());
    {
        eCSkyObject Copy(Set);
        EXPECT_EQ(Copy.GetBillboardCount(), 2);
        EXPECT_EQ(Copy.GetBillboards()[1].m_u32Colour, 4u);
        EXPECT_EQ(Copy.GetBillboardRenderCount(), 1u);
        EXPECT_EQ(Copy.GetShader(), Shader());
        // The fixture, Set and Copy hold one reference each.
        EXPECT_EQ(Shader()->GetReferenceCount(), 3u);
        ASSERT_NE(Copy.GetVisual(), nullptr);
        EXPECT_NE(Copy.GetVisual(), Set.GetVisual()) << "no device object is shared";
        eCSkyObject Assigned;
        Assigned = Copy;
        EXPECT_EQ(Assigned.GetBillboardCount(), 2);
        // Assignment adds a fourth reference, for Assigned.
        EXPECT_EQ(Shader()->GetReferenceCount(), 4u);
    }
    // Copy and Assigned gave back their references at the end of the block: 4 - 2 = 2.
    EXPECT_EQ(Shader()->GetReferenceCount(), 2u);
    Set.Destroy();
}

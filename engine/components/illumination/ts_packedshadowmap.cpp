/*
 * Keeps the tree, the node pool, the free nodes per level and the cell records in step, and draws
 * the recorded cells into one target. A cell is added in three steps: OpenOne finds its room, the
 * caller fills the record, and CloseOne derives the bordered projection and the texture matrix
 * from terms that KeepBorder holds ready. RenderShadowMap then walks the records in the order they
 * were added, and ClearCells starts the next round. Every place and border is derived from the
 * root's size, so it has to follow the map's size.
 */
#include "engine/components/illumination/ts_packedshadowmap.h"

#include <cstddef>
#include <cstring>

#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/illumination/ts_matrixrows.h"
#include "engine/components/illumination/ts_packedshadowmapcells.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"

// OpenOne writes offset and size with a single 16-byte store, into the node and again into the
// record. With padding or another field between them that store would overwrite its neighbours.
static_assert(offsetof(eCPackedShadowMap::eSQuadTreeNode, m_Size) ==
                      offsetof(eCPackedShadowMap::eSQuadTreeNode, m_Offset) + sizeof(bCPoint) &&
                  offsetof(eCPackedShadowMap::eSShadowMapCell, m_Size) ==
                      offsetof(eCPackedShadowMap::eSShadowMapCell, m_Offset) + sizeof(bCPoint) &&
                  sizeof(bCPoint) == 2 * sizeof(TSI32),
              "a node's and a cell's offset and size are four integers in a row");

eCPackedShadowMap::eCPackedShadowMap()
{
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
    ResetTree();
}

// The pool owns every node it has handed out, used or not. m_Root is a plain member and never
// enters the pool, so it must not be deleted here.
eCPackedShadowMap::~eCPackedShadowMap()
{
    for (eSQuadTreeNode * pNode : m_arrNodePool)
        delete pNode;
}

eEShaderMaterialSpecialPassType eCPackedShadowMap::GetRenderPassType() const
{
    return eEShaderMaterialSpecialPassType_ProjectedShadowMap;
}

void eCPackedShadowMap::SetSize(TSI32 a_iSize)
{
    // A new size also stops IsProjectionKept from matching, because the kept terms were divided by
    // the old one.
    m_Root.m_Size = bCPoint(a_iSize, a_iSize);
    eCShadowMapBase::SetSize(a_iSize);
}

bEResult eCPackedShadowMap::Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat)
{
    eCShadowMapBase::Create(a_iSize, TSFalse, a_enuFormat, ms_u32ClearColour, TSFalse);
    // Read back through GetSize() rather than taken from the argument, so the root agrees with
    // what the base holds.
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
    return bEResult_Ok;
}

void eCPackedShadowMap::ResetTree()
{
    // The children are only forgotten, not freed: they stay in the pool for reuse.
    for (eSQuadTreeNode *& pChild : m_Root.m_arrChildren)
        pChild = nullptr;
    m_Root.m_iCellIndex = -1;
    // From here on the pool is handed out again from its start, so a node pointer taken before the
    // reset will soon describe another node.
    m_uUsedNodes        = 0;
    for (eSQuadTreeNode *& pFree : m_arrFreeNodes)
        pFree = nullptr;
    // In an empty tree each search ends at the root. In a map of 1024, a first cell of level 2
    // opens a node of 512 under the root and takes its first quarter, 256 wide.
    m_arrFreeNodes[0] = &m_Root;
}

// OpenOne takes a pooled node by itself and comes here only once the pool is used up. The vector
// holds pointers, so its growth leaves the nodes where they are.
eCPackedShadowMap::eSQuadTreeNode * eCPackedShadowMap::NewNode()
{
    if (m_uUsedNodes == m_arrNodePool.size())
        m_arrNodePool.push_back(new eSQuadTreeNode);
    eSQuadTreeNode * const pNode = m_arrNodePool[m_uUsedNodes++];
    *pNode                       = eSQuadTreeNode();
    return pNode;
}

void eCPackedShadowMap::ClearCells()
{
    // Tree and records go together: nodes carry indices into m_arrCells, and OpenOne numbers a new
    // cell by the count of records.
    ResetTree();
    // The records' room is kept for the next frame's cells.
    m_arrCells.SetCount(0);
}

void eCPackedShadowMap::Destroy()
{
    ClearCells();
    eCShadowMapBase::Destroy();
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
}

// Prepares what cells of one size and projection have in common, so that CloseOne adds only the
// terms that depend on the cell's place. The width and height must be above zero, which HasLevel
// ensures.
void eCPackedShadowMap::KeepBorder(TSI32 a_iWidth, TSI32 a_iHeight, bCMatrix const & a_matProjection)
{
    using namespace eNMatrixRows;
    TSI32 const iSize   = m_Root.m_Size.GetX();
    TSI32 const iWidth  = a_iWidth;
    TSI32 const iHeight = a_iHeight;
    TSF32 const fWidth  = static_cast<TSF32>(iWidth);
    TSF32 const fHeight = static_cast<TSF32>(iHeight);
    TSF32 const fMap    = static_cast<TSF32>(iSize);
    TSF32 const fScaleX = fWidth / fMap;
    TSF32 const fScaleY = fHeight / fMap;
    // For a cell 256 wide the x scale is 250 / 256 = 0.9766 and the x term of the last row 3 / 256
    // = 0.0117. HasLevel refuses cells of 6 texels or fewer, so the scale stays positive.
    SRows const Border{
        {_mm_setr_ps((fWidth - 2.0f * ms_iBorder) / fWidth, 0.0f, 0.0f, 0.0f),
         _mm_setr_ps(0.0f, (fHeight - 2.0f * ms_iBorder) / fHeight, 0.0f, 0.0f), _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f),
         _mm_setr_ps(static_cast<TSF32>(ms_iBorder) / fWidth, static_cast<TSF32>(ms_iBorder) / fHeight, 0.0f, 1.0f)}};
    SRows const Projection = Product(Border, Load(a_matProjection));
    Store(Projection, m_matKeptBorderProjection);
    // Clip coordinates span two units, hence the half; y is negated because texture rows run
    // downwards. A cell of 256 in a map of 1024 gets 0.5 * 0.25 = 0.125.
    __m128 const Scale0 = _mm_setr_ps(0.5f * fScaleX, 0.0f, 0.0f, 0.0f);
    __m128 const Scale1 = _mm_setr_ps(0.0f, -0.5f * fScaleY, 0.0f, 0.0f);
    __m128 const Depth  = _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f);
    SRows        Partial;
    // Three of the four terms of each row are summed here. The fourth is multiplied by the cell's
    // place, so CloseOne adds it per cell.
    for (TSI32 r = 0; r < 4; ++r)
    {
        __m128 const Row    = Projection.m_arrRow[r];
        __m128       Sum    = _mm_setzero_ps();
        Sum                 = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(0, 0, 0, 0)), Scale0));
        Sum                 = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(1, 1, 1, 1)), Scale1));
        Sum                 = _mm_add_ps(Sum, _mm_mul_ps(_mm_shuffle_ps(Row, Row, _MM_SHUFFLE(2, 2, 2, 2)), Depth));
        Partial.m_arrRow[r] = Sum;
    }
    Store(Partial, m_matKeptTexturePartial);
    // With these, a cell of 256 at x = 512 in a map of 1024 has its middle at 0.5 + 0.125 + 0.5 /
    // 1024 = 0.6255.
    m_arrKeptPlace[0]   = 0.5f * fScaleX;
    m_arrKeptPlace[1]   = 0.5f * fScaleY;
    m_arrKeptPlace[2]   = 0.5f / fMap;
    m_arrKeptPlace[3]   = fMap;
    // The projection is kept as it came in, without the border, since that is what the next
    // caller's matrix is compared with.
    m_matKeptProjection = a_matProjection;
    m_KeptSize          = bCPoint(iWidth, iHeight);
    m_iKeptMapSize      = iSize;
    m_bBorderKept       = TSTrue;
    // A power of two's inverse is exact (the map's size is at most 2^30).
    m_bKeptInverseExact = (iSize & (iSize - 1)) == 0;
    m_fKeptInverseMap   = 1.0f / fMap;
}

// Compares bits, so 0 and -0 count as different, which costs a recomputation and no more. The
// cell's size is not looked at here: CloseOne checks it.
TSBool eCPackedShadowMap::IsProjectionKept(bCMatrix const & a_matProjection) const
{
    return m_bBorderKept && m_iKeptMapSize == m_Root.m_Size.GetX() &&
           std::memcmp(&m_matKeptProjection, &a_matProjection, sizeof(bCMatrix)) == 0;
}

TSBool eCPackedShadowMap::AddCell(TSU8 a_u8Level, bCMatrix const & a_matView, bCMatrix const & a_matProjection,
                                  bCMatrix const & a_matViewProjection, bCVector2 const & a_vecClipDepth,
                                  TSF32 a_fDepthBias, TSU32 a_u32ChannelMask)
{
    // HasLevel has to come first, because OpenOne uses the level to index m_arrFreeNodes without a
    // check of its own.
    eSShadowMapCell * const pCell = HasLevel(a_u8Level) ? OpenOne(a_u8Level) : nullptr;
    if (!pCell)
        return TSFalse;
    // These fields must be filled before CloseOne, which reads the bias from the record and is
    // given the rows of its view.
    pCell->m_matView           = a_matView;
    pCell->m_matViewProjection = a_matViewProjection;
    pCell->m_vecClipDepth      = a_vecClipDepth;
    pCell->m_fDepthBias        = a_fDepthBias;
    pCell->m_u32ChannelMask    = a_u32ChannelMask;
    TSBool bSameProjection     = IsProjectionKept(a_matProjection);
    CloseOne(*pCell, eNMatrixRows::Load(pCell->m_matView), a_matProjection, bSameProjection);
    return TSTrue;
}

TSBool eCPackedShadowMap::UpdateCamera(eSShadowMapCell const & a_Cell)
{
    eCCameraBase * const pCamera = AccessShadowMapCamera();
    if (!pCamera)
        return TSFalse;
    pCamera->SetPerspective(false);
    // The view matrix leads from world to camera, so the translation of its inverse is the
    // camera's place in the world.
    pCamera->SetPosition(a_Cell.m_matView.GetInverted().GetTranslation());
    pCamera->SetClipDepth(a_Cell.m_vecClipDepth);
    if (eCFrustumDatabase * const pDatabase = pCamera->QueryFrustumDatabase())
        pDatabase->GetCaps().FarClipDistance = a_Cell.m_vecClipDepth.GetY();
    pCamera->SetViewMatrix(a_Cell.m_matView);
    pCamera->UpdateViewport(TSFalse);
    // The record's projection already has the border in it, so the scene is drawn inside the
    // cell's free margin.
    pCamera->SetProjectionMatrix(a_Cell.m_matProjection);
    pCamera->UpdateProjection(TSFalse);
    // The rectangle is given by its corners: offset (512, 256) and size 256 become (512, 256, 768,
    // 512).
    pCamera->SetScreen(bCRect(a_Cell.m_Offset.GetX(), a_Cell.m_Offset.GetY(),
                              a_Cell.m_Offset.GetX() + a_Cell.m_Size.GetX(),
                              a_Cell.m_Offset.GetY() + a_Cell.m_Size.GetY()));
    return TSTrue;
}

TSBool eCPackedShadowMap::RenderShadowMap()
{
    if (!CreateRenderTarget(TSFalse))
        return TSFalse;
    if (!SetRenderTarget(G::eECubeMapFace_None))
    {
        // The target is reset even though binding it failed, so both ways out after this point
        // leave it unbound.
        ResetRenderTarget();
        return TSFalse;
    }
    // Cleared ahead of the loop, since the cells share the target and a later clear could wipe
    // cells already drawn. With no cells the map still ends up cleared and the call succeeds.
    ClearViewPort();
    for (TSI32 i = 0; i < m_arrCells.GetCount(); ++i)
    {
        UpdateCamera(m_arrCells[i]);
        RenderShadowScene();
    }
    ResetRenderTarget();
    return TSTrue;
}

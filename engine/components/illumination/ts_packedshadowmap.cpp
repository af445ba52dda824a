#include "engine/components/illumination/ts_packedshadowmap.h"

#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"

eCPackedShadowMap::eCPackedShadowMap()
{
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
    ResetTree();
}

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
    m_Root.m_Size = bCPoint(a_iSize, a_iSize);
    eCShadowMapBase::SetSize(a_iSize);
}

bEResult eCPackedShadowMap::Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat)
{
    eCShadowMapBase::Create(a_iSize, TSFalse, a_enuFormat, ms_u32ClearColour, TSFalse);
    m_Root.m_Size = bCPoint(GetSize(), GetSize());
    return bEResult_Ok;
}

void eCPackedShadowMap::ResetTree()
{
    for (eSQuadTreeNode *& pChild : m_Root.m_arrChildren)
        pChild = nullptr;
    m_Root.m_iCellIndex = -1;
    m_uUsedNodes        = 0;
    for (eSQuadTreeNode *& pFree : m_arrFreeNodes)
        pFree = nullptr;
    m_arrFreeNodes[0] = &m_Root;
}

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

eCPackedShadowMap::eSQuadTreeNode * eCPackedShadowMap::InsertChild(eSQuadTreeNode * a_pNode, TSU8 a_u8Level)
{
    static TSI32 const s_arrSlots[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    while (a_pNode->m_u8Level < a_u8Level)
    {
        TSI32 iSlot = 0;
        while (iSlot < 4 && a_pNode->m_arrChildren[iSlot])
            ++iSlot;
        if (iSlot == 4)
            return nullptr;
        eSQuadTreeNode * const pChild = NewNode();
        pChild->m_u8Level             = static_cast<TSU8>(a_pNode->m_u8Level + 1);
        pChild->m_Size                = bCPoint(a_pNode->m_Size.GetX() / 2, a_pNode->m_Size.GetY() / 2);
        pChild->m_Offset              = bCPoint(a_pNode->m_Offset.GetX() + pChild->m_Size.GetX() * s_arrSlots[iSlot][0],
                                                a_pNode->m_Offset.GetY() + pChild->m_Size.GetY() * s_arrSlots[iSlot][1]);
        a_pNode->m_arrChildren[iSlot] = pChild;
        // The node's last slot taken: its level has no free node left.
        if (iSlot == 3 && m_arrFreeNodes[a_pNode->m_u8Level] == a_pNode)
            m_arrFreeNodes[a_pNode->m_u8Level] = nullptr;
        // A node on the way down is its level's free node; the cell is not.
        if (pChild->m_u8Level < a_u8Level)
            m_arrFreeNodes[pChild->m_u8Level] = pChild;
        a_pNode = pChild;
    }
    return a_pNode->m_u8Level == a_u8Level ? a_pNode : nullptr;
}

TSBool eCPackedShadowMap::AddCell(TSU8 a_u8Level, bCMatrix const & a_matView, bCMatrix const & a_matProjection,
                                  bCMatrix const & a_matViewProjection, bCVector2 const & a_vecClipDepth,
                                  TSF32 a_fDepthBias, TSU32 a_u32ChannelMask)
{
    // Level 0 is the root itself; a level whose cells would be narrower
    // than a texel (or than the border around them) has no room either.
    TSI32 const iSize = m_Root.m_Size.GetX();
    if (a_u8Level == 0 || a_u8Level >= 31 || iSize <= 0 || (iSize >> a_u8Level) <= 2 * ms_iBorder)
        return TSFalse;
    // The nearest level up with a free node takes the cell (the branch
    // opening down from it).
    eSQuadTreeNode * pNode = nullptr;
    for (TSI32 iLevel = a_u8Level - 1; iLevel >= 0 && !pNode; --iLevel)
        pNode = m_arrFreeNodes[iLevel];
    if (!pNode)
        return TSFalse;
    pNode = InsertChild(pNode, a_u8Level);
    if (!pNode)
        return TSFalse;
    pNode->m_iCellIndex      = m_arrCells.GetCount();
    eSShadowMapCell & Cell   = m_arrCells.AddNew();
    Cell.m_Offset            = pNode->m_Offset;
    Cell.m_Size              = pNode->m_Size;
    Cell.m_matView           = a_matView;
    Cell.m_matViewProjection = a_matViewProjection;
    Cell.m_vecClipDepth      = a_vecClipDepth;
    Cell.m_fDepthBias        = a_fDepthBias;
    Cell.m_u32ChannelMask    = a_u32ChannelMask;

    TSF32 const fWidth  = static_cast<TSF32>(Cell.m_Size.GetX());
    TSF32 const fHeight = static_cast<TSF32>(Cell.m_Size.GetY());
    bCMatrix    matBorder;
    matBorder.SetIdentity();
    matBorder.AccessElement(0, 0) = (fWidth - 2.0f * ms_iBorder) / fWidth;
    matBorder.AccessElement(1, 1) = (fHeight - 2.0f * ms_iBorder) / fHeight;
    matBorder.AccessElement(3, 0) = static_cast<TSF32>(ms_iBorder) / fWidth;
    matBorder.AccessElement(3, 1) = static_cast<TSF32>(ms_iBorder) / fHeight;
    matBorder *= a_matProjection;
    Cell.m_matProjection = matBorder;

    TSF32 const fMap    = static_cast<TSF32>(iSize);
    TSF32 const fScaleX = fWidth / fMap;
    TSF32 const fScaleY = fHeight / fMap;
    TSF32 const fHalf   = 0.5f / fMap;
    bCMatrix    matTexture;
    matTexture.SetIdentity();
    matTexture.AccessElement(0, 0) = 0.5f * fScaleX;
    matTexture.AccessElement(1, 1) = -0.5f * fScaleY;
    matTexture.AccessElement(3, 0) = static_cast<TSF32>(Cell.m_Offset.GetX()) / fMap + 0.5f * fScaleX + fHalf;
    matTexture.AccessElement(3, 1) = static_cast<TSF32>(Cell.m_Offset.GetY()) / fMap + 0.5f * fScaleY + fHalf;
    matTexture.AccessElement(3, 2) = -a_fDepthBias;
    matTexture *= Cell.m_matProjection;
    matTexture *= Cell.m_matView;
    Cell.m_matShadowMap = matTexture;
    return TSTrue;
}

TSBool eCPackedShadowMap::UpdateCamera(eSShadowMapCell const & a_Cell)
{
    eCCameraBase * const pCamera = AccessShadowMapCamera();
    if (!pCamera)
        return TSFalse;
    pCamera->SetPerspective(false);
    pCamera->SetPosition(a_Cell.m_matView.GetInverted().GetTranslation());
    pCamera->SetClipDepth(a_Cell.m_vecClipDepth);
    if (eCFrustumDatabase * const pDatabase = pCamera->QueryFrustumDatabase())
        pDatabase->GetCaps().FarClipDistance = a_Cell.m_vecClipDepth.GetY();
    pCamera->SetViewMatrix(a_Cell.m_matView);
    pCamera->UpdateViewport(TSFalse);
    pCamera->SetProjectionMatrix(a_Cell.m_matProjection);
    pCamera->UpdateProjection(TSFalse);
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
        ResetRenderTarget();
        return TSFalse;
    }
    ClearViewPort();
    for (TSI32 i = 0; i < m_arrCells.GetCount(); ++i)
    {
        UpdateCamera(m_arrCells[i]);
        RenderShadowScene();
    }
    ResetRenderTarget();
    return TSTrue;
}

#include "engine/components/visibility/ts_renderop2.h"

#include <algorithm>

#include "engine/components/visibility/ts_rendercontext.h"

namespace
{
    // The moves per op the insertion pass may spend before the merge sort
    // takes over.
    constexpr TSI64 ms_iMovesPerOp = 4;

    // Below the threshold the priority takes no part in the alpha order.
    TSU32 AlphaPriority(eSSortID const & a_ID)
    {
        TSU32 const u32Priority = a_ID.GetRenderPriority();
        return u32Priority >= eCRenderOp2::ms_u32AlphaPriorityThreshold ? u32Priority : 0;
    }

    template <typename BEFORE> void SortOps(eCRenderOp2 * a_pOps, TSI32 a_iCount, BEFORE a_Before)
    {
        // Frame-to-frame lists are mostly in order already, so an insertion
        // pass goes first: it costs one comparison per op plus one move per
        // place an op travels. Once the moves pass a budget linear in the
        // count the list is not nearly sorted, and a merge sort finishes it
        // (O(n log n) on any input). Both keep equal ops in request order,
        // so the prefix the insertion pass sorted needs no undoing.
        TSI64 i64Budget = static_cast<TSI64>(a_iCount) * ms_iMovesPerOp;
        for (TSI32 i = 1; i < a_iCount; ++i)
        {
            if (!a_Before(a_pOps[i], a_pOps[i - 1]))
                continue;
            eCRenderOp2 const Op = a_pOps[i];
            TSI32             j  = i;
            do
            {
                a_pOps[j] = a_pOps[j - 1];
                --j;
                --i64Budget;
            } while (j > 0 && a_Before(Op, a_pOps[j - 1]));
            a_pOps[j] = Op;
            if (i64Budget < 0)
            {
                std::stable_sort(a_pOps, a_pOps + a_iCount, a_Before);
                return;
            }
        }
    }
} // namespace

TSU32 eCRenderOp2::MakeSortHigh(eSMaterialSortKey const * a_pMaterial)
{
    if (!a_pMaterial)
        return 0;
    TSU32 u32High = a_pMaterial->m_u32MaterialID & 0xFFF;
    if (a_pMaterial->m_bHasShader)
        u32High |=
            (static_cast<TSU32>(a_pMaterial->m_u8AdditionalSortID) << 12) | (a_pMaterial->m_u32RenderPriority << 20);
    return u32High;
}

void eCRenderOp2::Create(eSMaterialSortKey const * a_pMaterial, eCRenderContext * a_pContext, TSU32 a_u32Descriptor,
                         TSU32 a_u32SortLow)
{
    m_pRenderContext       = a_pContext;
    m_u32RenderContextDesc = a_u32Descriptor;
    m_fFadeOutValue        = 1.0f;
    m_SortID.m_u32Low      = a_u32SortLow;
    m_SortID.m_u32High     = MakeSortHigh(a_pMaterial);
}

void eCRenderOp2::Render(eCFrustumDatabase & a_Database)
{
    m_pRenderContext->Render(*this, a_Database);
}

void eCRenderOp2::RenderAlpha(eCFrustumDatabase & a_Database)
{
    m_pRenderContext->RenderAlpha(*this, a_Database);
}

void eCRenderOp2::RenderRefracted(eCFrustumDatabase & a_Database)
{
    m_pRenderContext->RenderRefracted(*this, a_Database);
}

void eCRenderOp2::RenderZPass(eCFrustumDatabase & a_Database)
{
    m_pRenderContext->RenderZPass(*this, a_Database);
}

void eCRenderOp2::RenderPrePass(eCFrustumDatabase & a_Database)
{
    m_pRenderContext->RenderPrePass(*this, a_Database);
}

void eCRenderOp2::RenderRadiosityPass(eCFrustumDatabase & a_Database, TSI32 a_iPass)
{
    m_pRenderContext->RenderRadiosityPass(*this, a_iPass, a_Database);
}

TSBool eCRenderOp2::IsBeforeSolid(eCRenderOp2 const & a_Left, eCRenderOp2 const & a_Right)
{
    return a_Left.m_SortID.GetValue() < a_Right.m_SortID.GetValue();
}

TSBool eCRenderOp2::IsBeforeDepth(eCRenderOp2 const & a_Left, eCRenderOp2 const & a_Right)
{
    return a_Left.m_SortID.m_u32Low < a_Right.m_SortID.m_u32Low;
}

TSBool eCRenderOp2::IsBeforeAlpha(eCRenderOp2 const & a_Left, eCRenderOp2 const & a_Right)
{
    TSU32 const u32Left  = AlphaPriority(a_Left.m_SortID);
    TSU32 const u32Right = AlphaPriority(a_Right.m_SortID);
    if (u32Left != u32Right)
        return u32Left > u32Right;
    if (a_Left.m_SortID.m_u32Low != a_Right.m_SortID.m_u32Low)
        return a_Left.m_SortID.m_u32Low > a_Right.m_SortID.m_u32Low;
    return a_Left.m_SortID.m_u32High < a_Right.m_SortID.m_u32High;
}

void eCRenderOp2::Sort(eCRenderOp2 * a_pOps, TSI32 a_iCount, eESortOrder a_enuOrder)
{
    if (!a_pOps || a_iCount <= 1)
        return;
    switch (a_enuOrder)
    {
    case eESortOrder_Solid:
        SortOps(a_pOps, a_iCount, IsBeforeSolid);
        break;
    case eESortOrder_Depth:
        SortOps(a_pOps, a_iCount, IsBeforeDepth);
        break;
    case eESortOrder_Alpha:
        SortOps(a_pOps, a_iCount, IsBeforeAlpha);
        break;
    }
}

#ifndef TS_RENDEROP2_H_INCLUDED
#define TS_RENDEROP2_H_INCLUDED

// eCRenderOp2: one render operation in a frustum database's lists: the
// render context that draws it, a descriptor the context chose (a sub-mesh
// index, say), a fade-out value and a 64-bit sort id.
//
// Sort id: the low word is the depth sort value the context supplies
// (normally the 24-bit depth of the frustum filter); the high word holds
// the material id & 0xFFF in bits 0-11, the shader's additional sort id in
// bits 12-19 and the shader's render priority in bits 20-31. Without a
// material the high word is 0; without a shader only the material id is
// set.
//
// Three orders sort the lists (unsigned words):
// - solid: ascending high word, then ascending low word;
// - depth: ascending low word (near to far);
// - alpha: ops of render priority 1000 or more first, the greater priority
//   first (below 1000 the priority plays no part); then the greater low
//   word (far to near); then the smaller high word.
// Sorting is linear on nearly sorted input (frame-to-frame lists are) and
// O(n log n) on any other; equal ops keep their request order.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCFrustumDatabase;
class eCRenderContext;

struct eSSortID
{
    TSU32 m_u32Low  = 0;
    TSU32 m_u32High = 0;

    TSU32 GetLow() const { return m_u32Low; }
    TSU32 GetHigh() const { return m_u32High; }
    // Bits 20-31 of the high word.
    TSU32 GetRenderPriority() const { return m_u32High >> 20; }
    TSU64 GetValue() const { return (static_cast<TSU64>(m_u32High) << 32) | m_u32Low; }
};

// What a material gives the sort id: its id and, when it has a shader, the
// shader's additional sort id and render priority.
struct eSMaterialSortKey
{
    TSU32  m_u32MaterialID      = 0;
    TSBool m_bHasShader         = TSFalse;
    TSU8   m_u8AdditionalSortID = 0;
    TSU32  m_u32RenderPriority  = 0;
};

class ENGINE_EXPORT eCRenderOp2
{
public:
    enum eESortOrder : TSI32
    {
        eESortOrder_Solid = 0,
        eESortOrder_Depth = 1,
        eESortOrder_Alpha = 2
    };
    // Render priorities from this value up order alpha ops before depth.
    static constexpr TSU32 ms_u32AlphaPriorityThreshold = 1000;

public:
    // Context, descriptor, fade-out value 1 and the sort id; a null
    // material gives the high word 0.
    void Create(eSMaterialSortKey const * a_pMaterial, eCRenderContext * a_pContext, TSU32 a_u32Descriptor,
                TSU32 a_u32SortLow);

    // Each calls the same-named operation of the render context with this op.
    void Render(eCFrustumDatabase & a_Database);
    void RenderAlpha(eCFrustumDatabase & a_Database);
    void RenderRefracted(eCFrustumDatabase & a_Database);
    void RenderZPass(eCFrustumDatabase & a_Database);
    void RenderPrePass(eCFrustumDatabase & a_Database);
    void RenderRadiosityPass(eCFrustumDatabase & a_Database, TSI32 a_iPass);

    eCRenderContext * GetRenderContext() const { return m_pRenderContext; }
    TSU32             GetRenderContextDesc() const { return m_u32RenderContextDesc; }
    TSF32             GetFadeOutValue() const { return m_fFadeOutValue; }
    void              SetFadeOutValue(TSF32 a_fValue) { m_fFadeOutValue = a_fValue; }
    eSSortID const &  GetSortID() const { return m_SortID; }

    // The high word of a material's sort key.
    static TSU32 MakeSortHigh(eSMaterialSortKey const * a_pMaterial);
    // Strict "comes before" of each order.
    static TSBool IsBeforeSolid(eCRenderOp2 const & a_Left, eCRenderOp2 const & a_Right);
    static TSBool IsBeforeDepth(eCRenderOp2 const & a_Left, eCRenderOp2 const & a_Right);
    static TSBool IsBeforeAlpha(eCRenderOp2 const & a_Left, eCRenderOp2 const & a_Right);
    // Sorts the ops in place in the order (a count of 0 or less: nothing).
    static void Sort(eCRenderOp2 * a_pOps, TSI32 a_iCount, eESortOrder a_enuOrder);

private:
    eCRenderContext * m_pRenderContext       = nullptr;
    TSU32             m_u32RenderContextDesc = 0;
    TSF32             m_fFadeOutValue        = 1.0f;
    eSSortID          m_SortID;
};

#endif

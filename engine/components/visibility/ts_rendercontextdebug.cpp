/*
 * Draws an entity's debug output in two steps that share the context's switches. RequestRenderOps
 * queues an operation pointing back to this context and stores the database's current switches;
 * Render later acts on those stored values without asking the database again. The context must
 * therefore outlive the queued operation.
 */
#include "engine/components/visibility/ts_rendercontextdebug.h"

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"

eCRenderContextDebug::eCRenderContextDebug() : m_bShowChildLinks(TSFalse), m_bShowCoordinateAxes(TSFalse)
{
    SetPassMask(ms_u16PassMask);
}

eCRenderContextDebug::~eCRenderContextDebug() = default;

eCRenderContext * eCRenderContextDebug::CreateFor(eCGeometryEntity & a_Entity)
{
    eCRenderContextDebug * pContext = new eCRenderContextDebug;
    pContext->Create(&a_Entity, nullptr);
    return pContext;
}

// The base leaves the pass mask alone, so it is set again here for a context that is used anew.
void eCRenderContextDebug::Invalidate()
{
    m_bShowChildLinks     = TSFalse;
    m_bShowCoordinateAxes = TSFalse;
    eCRenderContext::Invalidate();
    SetPassMask(ms_u16PassMask);
}

// The base's Destroy calls the base's own Invalidate, which is not virtual, so the switches and
// mask need the second call.
void eCRenderContextDebug::Destroy()
{
    eCRenderContext::Destroy();
    Invalidate();
}

void eCRenderContextDebug::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask)
{
    // Requests for other passes leave the stored switches untouched as well.
    if (!(a_u16Mask & eERenderRequest_Debug))
        return;
    eCRenderOp2 Op;
    Op.Create(nullptr, this, 0, 0);
    Op.SetFadeOutValue(a_fFade);
    a_Database.GetDebugOutputObjects().Add(Op);
    eSCaps const & Caps   = a_Database.GetCaps();
    m_bShowChildLinks     = Caps.ShowChildLinks;
    m_bShowCoordinateAxes = Caps.ShowCoordinateAxes;
}

void eCRenderContextDebug::Render(eCRenderOp2 &, eCFrustumDatabase &)
{
    eCGeometryEntity * pEntity = GetEntity();
    if (!pEntity)
        return;
    for (TSI32 i = pEntity->GetPropertySetCount() - 1; i >= 0; --i)
        if (eCEntityPropertySet * pSet = pEntity->GetPropertySetAt(i))
            pSet->OnRenderDebug();
    RenderAxes();
    if (m_bShowChildLinks)
        RenderChildLinks();
}

// Relies on Render having checked the entity for null.
void eCRenderContextDebug::RenderAxes()
{
    eCGeometryEntity * pEntity = GetEntity();
    eCDynamicEntity *  pDynamic =
        pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic) ? pEntity->QueryDynamicEntity() : nullptr;
    if (pDynamic && (pDynamic->GetVisualizedTransAxes() || pDynamic->GetVisualizedRotAxes()))
    {
        // Translation axes of size 70, rotation axes as coordinate axes of
        // size 100, the chosen axes highlighted.
        pDynamic->Render(0);
        // The chosen axes replace the plain ones, so the children's axes are left out too, even
        // with the coordinate-axes switch on.
        return;
    }
    if (!m_bShowCoordinateAxes)
        return;
    pEntity->RenderCoordinateAxes(ms_fCoordinateAxesSize, TSFalse, TSFalse, TSFalse);
    for (eCNode::eCIterator It = pEntity->GetChildIterator(); *It; ++It)
        if (eCGeometryEntity * pChild = It->QueryGeometryEntity())
            pChild->RenderCoordinateAxes(ms_fCoordinateAxesSize, TSFalse, TSFalse, TSFalse);
}

void eCRenderContextDebug::RenderChildLinks()
{
    eIDebugDrawSink *  pSink   = g_GetDebugDrawSink();
    eCGeometryEntity * pEntity = GetEntity();
    if (!pSink)
        return;
    bTValArray<bCVector> arrLines;
    // Two points make one line: three geometry children give six points. Children that are not
    // geometry entities are passed over.
    for (eCNode::eCIterator It = pEntity->GetChildIterator(); *It; ++It)
        if (eCGeometryEntity * pChild = It->QueryGeometryEntity())
        {
            arrLines.Add(pEntity->GetWorldPosition());
            arrLines.Add(pChild->GetWorldPosition());
        }
    if (arrLines.GetCount() == 0)
        return;
    // The points are world positions already; any other matrix would move them a second time.
    pSink->SetWorldMatrix(bCMatrix::GetIdentity());
    pSink->DrawLineList(arrLines, ms_u32ChildLinkColour, TSTrue, TSTrue);
}

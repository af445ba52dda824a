/*
 * Supplies the do-nothing defaults for the drawing and request calls, so a derived context
 * overrides just the passes it takes part in. Create binds a context to its entity and property
 * set, and Invalidate or Destroy unbinds it.
 */
#include "engine/components/visibility/ts_rendercontext.h"

eCRenderContext::eCRenderContext() : m_pNext(nullptr), m_pEntity(nullptr), m_pPropertySet(nullptr), m_u16PassMask(0) {}

// The next pointer is copied as well, so a copy leads into the source's list.
eCRenderContext::eCRenderContext(eCRenderContext const & a_Source) = default;

eCRenderContext & eCRenderContext::operator=(eCRenderContext const & a_Source) = default;

eCRenderContext::~eCRenderContext() = default;

void eCRenderContext::Render(eCRenderOp2 &, eCFrustumDatabase &) {}

void eCRenderContext::RenderAlpha(eCRenderOp2 &, eCFrustumDatabase &) {}

void eCRenderContext::RenderRefracted(eCRenderOp2 &, eCFrustumDatabase &) {}

void eCRenderContext::RenderZPass(eCRenderOp2 &, eCFrustumDatabase &) {}

void eCRenderContext::RenderRadiosityPass(eCRenderOp2 &, TSI32, eCFrustumDatabase &) {}

void eCRenderContext::RenderPrePass(eCRenderOp2 &, eCFrustumDatabase &) {}

void eCRenderContext::UpdateLoD(eCFrustumDatabase &) {}

void eCRenderContext::RequestPrePasses(eCFrustumDatabase &) {}

void eCRenderContext::RequestRenderOps(eCFrustumDatabase &, TSF32, TSU16) {}

void eCRenderContext::Create(eCGeometryEntity * a_pEntity, eCEntityPropertySet * a_pPropertySet)
{
    m_pEntity      = a_pEntity;
    m_pPropertySet = a_pPropertySet;
}

// Cuts the list link, so a caller walking the list must fetch the next context first. The pass
// mask stays.
void eCRenderContext::Invalidate()
{
    m_pNext        = nullptr;
    m_pEntity      = nullptr;
    m_pPropertySet = nullptr;
}

void eCRenderContext::Destroy()
{
    Invalidate();
}

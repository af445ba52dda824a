#ifndef TS_RENDERCONTEXT_H_INCLUDED
#define TS_RENDERCONTEXT_H_INCLUDED

// eCRenderContext: the base of what entity components make to draw an
// entity (meshes, animation, particles, lights …). A context turns a
// visible entity into render operations (RequestRenderOps appends them to
// the frustum database's lists by the mask bits it gets) and draws them in
// the database's passes. Everything is empty in the base.
//
// The contexts of an entity form a singly linked list owned by its frustum
// element item, from cache-in to cache-out. The pass mask holds the bits
// of eERenderRequest the context serves.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCEntityPropertySet;
class eCFrustumDatabase;
class eCGeometryEntity;
class eCRenderOp2;

// The request mask passed to render contexts; the same bits form the pass
// masks.
enum eERenderRequest : TSU32
{
    eERenderRequest_UpdateLoD    = 0x001, // update the level of detail first
    eERenderRequest_Solid        = 0x002,
    eERenderRequest_Alpha        = 0x004,
    eERenderRequest_ZPass        = 0x008,
    eERenderRequest_ShadowMap    = 0x010, // to the Z-pass list
    eERenderRequest_Refracted    = 0x020,
    eERenderRequest_VisibleStamp = 0x040, // stamp the item as visible in the pass
    eERenderRequest_Illumination = 0x080, // update the item's illumination first
    eERenderRequest_Debug        = 0x100,
    eERenderRequest_Radiosity    = 0x200, // to the solid list
    eERenderRequest_PrePasses    = 0x400  // pass mask only: the item has pre-passes
};

class ENGINE_EXPORT eCRenderContext
{
public:
    eCRenderContext();
    // All four fields.
    eCRenderContext(eCRenderContext const & a_Source);
    eCRenderContext & operator=(eCRenderContext const & a_Source);
    virtual ~eCRenderContext();

public:
    virtual void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database);
    virtual void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database);
    virtual void RenderRefracted(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database);
    virtual void RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database);
    virtual void RenderRadiosityPass(eCRenderOp2 & a_Op, TSI32 a_iPass, eCFrustumDatabase & a_Database);
    virtual void RenderPrePass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database);
    virtual void UpdateLoD(eCFrustumDatabase & a_Database);
    virtual void RequestPrePasses(eCFrustumDatabase & a_Database);
    virtual void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask);

public:
    // Stores entity and property set.
    void Create(eCGeometryEntity * a_pEntity, eCEntityPropertySet * a_pPropertySet);
    // Clear entity, property set and next.
    void Invalidate();
    void Destroy();

    eCRenderContext *     GetNext() const { return m_pNext; }
    void                  SetNext(eCRenderContext * a_pNext) { m_pNext = a_pNext; }
    eCGeometryEntity *    GetEntity() const { return m_pEntity; }
    eCEntityPropertySet * GetPropertySet() const { return m_pPropertySet; }
    TSU16                 GetPassMask() const { return m_u16PassMask; }
    void                  SetPassMask(TSU16 a_u16Mask) { m_u16PassMask = a_u16Mask; }

private:
    eCRenderContext *     m_pNext;
    eCGeometryEntity *    m_pEntity;
    eCEntityPropertySet * m_pPropertySet;
    TSU16                 m_u16PassMask;
};

#endif

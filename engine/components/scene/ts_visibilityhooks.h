#ifndef TS_VISIBILITYHOOKS_H_INCLUDED
#define TS_VISIBILITYHOOKS_H_INCLUDED

// eSVisibilityHooks: what the scene asks of the visibility system, which
// sits above it (engine/components/visibility). A geometry entity keeps its
// visibility record (eCFrustumElementItem) and a camera its frustum database
// (eCFrustumDatabase); the scene only names those classes, and makes, frees
// and drives them through these functions. The visibility installs them when
// the engine library loads (ts_rendersystemadmin.cpp), before any entity or
// camera is made; an entity or camera made without them has no record or
// database, and its accessors must not be asked.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCCameraBase;
class eCFrustumDatabase;
class eCFrustumElementItem;
class eCGeometryEntity;
class eCShadowMapBase;
struct eSRenderTargetDesc;

struct ENGINE_EXPORT eSVisibilityHooks
{
    // --- the geometry entity's record ------------------------------------------------------
    eCFrustumElementItem * (*m_pfnCreateItem)()                                             = nullptr;
    void (*m_pfnDeleteItem)(eCFrustumElementItem * a_pItem)                                 = nullptr;
    void (*m_pfnSetItemEntity)(eCFrustumElementItem & a_Item, eCGeometryEntity * a_pEntity) = nullptr;
    void (*m_pfnDestroyItem)(eCFrustumElementItem & a_Item)                                 = nullptr;
    void (*m_pfnCacheInItem)(eCFrustumElementItem & a_Item)                                 = nullptr;
    void (*m_pfnCacheOutItem)(eCFrustumElementItem & a_Item)                                = nullptr;
    void (*m_pfnUpdatePortalRoom)(eCFrustumElementItem & a_Item)                            = nullptr;
    TSBool (*m_pfnHasRenderContexts)(eCFrustumElementItem const & a_Item)                   = nullptr;
    TSBool (*m_pfnHasPortalRoom)(eCFrustumElementItem const & a_Item)                       = nullptr;

    // --- the camera's database -------------------------------------------------------------
    eCFrustumDatabase * (*m_pfnCreateDatabase)()                 = nullptr;
    void (*m_pfnDeleteDatabase)(eCFrustumDatabase * a_pDatabase) = nullptr;
    // The target takes the source's capabilities.
    void (*m_pfnCopyCaps)(eCFrustumDatabase & a_Target, eCFrustumDatabase const & a_Source) = nullptr;
    void (*m_pfnSetCamera)(eCFrustumDatabase & a_Database, eCCameraBase * a_pCamera)        = nullptr;
    void (*m_pfnUpdateFromAppTemplate)(eCFrustumDatabase & a_Database)                      = nullptr;
    // Through the render-system admin; nothing without it.
    void (*m_pfnExtract)(eCFrustumDatabase & a_Database)                                     = nullptr;
    void (*m_pfnExecute)(eCFrustumDatabase & a_Database, eSRenderTargetDesc const * a_pDesc) = nullptr;
    void (*m_pfnRenderShadowMap)(eCFrustumDatabase & a_Database, eCShadowMapBase * a_pMap)   = nullptr;
    void (*m_pfnRenderEntity)(eCFrustumDatabase & a_Database, eCGeometryEntity * a_pEntity)  = nullptr;

    static void                      Install(eSVisibilityHooks const & a_Hooks);
    static eSVisibilityHooks const & Get();
};

#endif

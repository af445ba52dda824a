#ifndef TS_RENDERSYSTEMADMIN_H_INCLUDED
#define TS_RENDERSYSTEMADMIN_H_INCLUDED

// The switches of a camera's visibility database (eSCaps) and the engine
// component that keeps their template (eCRenderSystemAdmin).
//
// The render-system admin holds one eSCaps as the template every frame's
// camera database is configured from. Its configuration resets the template
// to the defaults and then takes the far clip distance from the view
// distance ("/Engine/Render/ViewDistance": 2 zFarMedium, 3 zFarHigh, any
// other value zFarLow), vegetation, render debug (always on in the editor)
// and portal culling (on).
//
// For now the admin is this template and its configuration; the visibility
// pipeline it runs comes with the frustum database. No instance is made at
// start-up: an engine without one keeps the default far clip distance.

#include "engine/admin/ts_enginecomponentbase.h"

struct ENGINE_EXPORT eSCaps
{
    bool  EnableZPass               = true;
    bool  EnableAlpha               = true;
    TSU32 BoundingBoxMode           = 0; // 0 none, 1 world node box, 2 world tree box
    bool  ShowChildLinks            = false;
    bool  ShowCoordinateAxes        = false;
    TSF32 FarClipDistance           = 10000.0f;
    bool  SuppressModuleRenderCalls = false;
    bool  UpdateVisibilityStamps    = true;
    bool  EnablePortalCulling       = true;
    bool  EnableRenderDebug         = false;
    bool  EnableLoDUpdate           = true;
    bool  EnableVegetation          = true;
    bool  EnableRefraction          = true;
    bool  EnableIlluminationUpdate  = true;
    bool  IgnoreViewRange           = false;
    bool  EnablePrePasses           = true;
    TSU32 SceneTreeFlagValue        = 1;
    TSU32 SceneTreeFlagMask         = 1;
    TSF32 ViewRangeScale            = 1.0f;
};

class ENGINE_EXPORT eCRenderSystemAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCRenderSystemAdmin, eCEngineComponentBase)

public:
    // The registered admin; null while the application is not initialised
    // or when there is none.
    static eCRenderSystemAdmin * GetInstance();
    // Registers with the module registry (level 30).
    eCRenderSystemAdmin();
    ~eCRenderSystemAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Initialize() override;       // ApplyConfiguration; 1
    void     ApplyConfiguration() override;

    eSCaps &       GetFrustumDatabaseCapsTemplate() { return m_CapsTemplate; }
    eSCaps const & GetFrustumDatabaseCapsTemplate() const { return m_CapsTemplate; }
    TSBool         IsRenderDebugEnabled() const { return m_bRenderDebug; }

private:
    eSCaps m_CapsTemplate;
    TSBool m_bRenderDebug = TSFalse;
};

#endif

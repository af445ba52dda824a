#include "engine/components/scene/ts_rendersystemadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/admin/ts_application.h"
#include "engine/admin/ts_componenttable.h"
#include "engine/admin/ts_engineoptions.h"
#include "engine/admin/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCRenderSystemAdmin, eCEngineComponentBase)

eCRenderSystemAdmin * eCRenderSystemAdmin::GetInstance()
{
    static eTModuleAccessor<eCRenderSystemAdmin> s_Accessor("eCRenderSystemAdmin");
    return s_Accessor.Get();
}

eCRenderSystemAdmin::eCRenderSystemAdmin()
{
    g_RegisterEngineComponent(*this, "eCRenderSystemAdmin");
}

eCRenderSystemAdmin::~eCRenderSystemAdmin() = default;

TSU16 eCRenderSystemAdmin::GetVersion() const
{
    return 1;
}

bEResult eCRenderSystemAdmin::Initialize()
{
    ApplyConfiguration();
    return bEResult_Ok;
}

void eCRenderSystemAdmin::ApplyConfiguration()
{
    eSRenderOptions const & Render   = eSRenderOptions::GetInstance();
    m_CapsTemplate                   = eSCaps();
    TSI32 const iViewDistance        = Render.m_ViewDistance.Get();
    m_CapsTemplate.FarClipDistance   = iViewDistance == 2   ? Render.m_zFarMedium.Get()
                                       : iViewDistance == 3 ? Render.m_zFarHigh.Get()
                                                            : Render.m_zFarLow.Get();
    m_CapsTemplate.EnableVegetation  = Render.m_VegetationRenderingEnabled.Get();
    eCApplication * pApplication     = eCApplication::GetInstance();
    m_bRenderDebug                   = (pApplication && pApplication->IsEditorRunning()) || Render.m_RenderDebug.Get();
    m_CapsTemplate.EnableRenderDebug = m_bRenderDebug;
    m_CapsTemplate.EnablePortalCulling = true;
}

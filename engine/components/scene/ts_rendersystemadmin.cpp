/*
 * Creates the engine's render system admin during static initialisation and fills its caps
 * template from the render options. The constructor registers the admin as an engine component and
 * its m_Processor with eCProcessor; the processor's OnProcess forwards to the admin. Initialize
 * runs ApplyConfiguration, which can be repeated. The per-frame step is empty and the profile
 * ticks are 0.
 */
#include "engine/components/scene/ts_rendersystemadmin.h"

#include "bedrock/kernel/ts_timer.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/admin/ts_application.h"
#include "engine/admin/ts_componenttable.h"
#include "engine/admin/ts_engineoptions.h"
#include "engine/admin/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCRenderSystemAdmin, eCEngineComponentBase)

namespace
{
    // The one admin of the engine, made ready when the engine is loaded and
    // kept to the end.
    eCRenderSystemAdmin * MakeRenderSystemAdmin()
    {
        eCRenderSystemAdmin * pAdmin = new eCRenderSystemAdmin;
        pAdmin->Create();
        return pAdmin;
    }
    eCRenderSystemAdmin * const g_pRenderSystemAdmin = MakeRenderSystemAdmin();
} // namespace

void eSRenderStatistics::Clear()
{
    *this = eSRenderStatistics();
}

void eCRenderSystemAdmin::CProcessor::OnProcess()
{
    m_Admin.OnProcess();
}

eCRenderSystemAdmin * eCRenderSystemAdmin::GetInstance()
{
    // The name is the one the constructor registers, so the two strings must be changed together.
    static eTModuleAccessor<eCRenderSystemAdmin> s_Accessor("eCRenderSystemAdmin");
    return s_Accessor.Get();
}

eCRenderSystemAdmin::eCRenderSystemAdmin() : m_Processor(*this)
{
    g_RegisterEngineComponent(*this, "eCRenderSystemAdmin");
    eCProcessor::GetInstance().Register(&m_Processor);
}

eCRenderSystemAdmin::~eCRenderSystemAdmin()
{
    // The processor was given the address of a member, which must not stay registered once the
    // admin is gone.
    eCProcessor::GetInstance().Unregister(&m_Processor);
}

TSU16 eCRenderSystemAdmin::GetVersion() const
{
    return 1;
}

bEResult eCRenderSystemAdmin::Create()
{
    eCEngineComponentBase::Create();
    m_u32TimeStamp = bCTimer::GetTimeStamp();
    return bEResult_Ok;
}

void eCRenderSystemAdmin::Destroy()
{
    // The caps template is not cleared here; ApplyConfiguration rebuilds it.
    m_Statistics.Clear();
    m_bRenderDebug = TSFalse;
    eCEngineComponentBase::Destroy();
}

bEResult eCRenderSystemAdmin::Initialize()
{
    ApplyConfiguration();
    return bEResult_Ok;
}

bEResult eCRenderSystemAdmin::PostInitialize()
{
    m_bRenderDebug = eSRenderOptions::GetInstance().m_RenderDebug.Get();
    return bEResult_Ok;
}

void eCRenderSystemAdmin::ApplyConfiguration()
{
    eSRenderOptions const & Render   = eSRenderOptions::GetInstance();
    // Starting from fresh caps returns fields not set below to their defaults, so nothing lingers
    // from an earlier call.
    m_CapsTemplate                   = eSCaps();
    TSI32 const iViewDistance        = Render.m_ViewDistance.Get();
    // Only 2 and 3 pick the medium and high planes; any other value, such as 0, 1 or 4, falls back
    // to the low one.
    m_CapsTemplate.FarClipDistance   = iViewDistance == 2   ? Render.m_zFarMedium.Get()
                                       : iViewDistance == 3 ? Render.m_zFarHigh.Get()
                                                            : Render.m_zFarLow.Get();
    m_CapsTemplate.EnableVegetation  = Render.m_VegetationRenderingEnabled.Get();
    eCApplication * pApplication     = eCApplication::GetInstance();
    // A running editor turns debug rendering on whatever the option says. Without an application
    // the option alone decides.
    m_bRenderDebug                   = (pApplication && pApplication->IsEditorRunning()) || Render.m_RenderDebug.Get();
    m_CapsTemplate.EnableRenderDebug = m_bRenderDebug;
    m_CapsTemplate.EnablePortalCulling = true;
}

bEResult eCRenderSystemAdmin::ResetResources(TSBool)
{
    return bEResult_Ok;
}

bEResult eCRenderSystemAdmin::RestoreResources(TSBool)
{
    return bEResult_Ok;
}

// Nothing is done per frame: the processible keeps the admin's place in the
// processor's walk.
void eCRenderSystemAdmin::Process() {}

TSU64 eCRenderSystemAdmin::GetProfileLastTicksFirst() const
{
    return 0;
}

TSU64 eCRenderSystemAdmin::GetProfileLastTicksSecond() const
{
    return 0;
}

TSU64 eCRenderSystemAdmin::GetProfileLastTicksThird() const
{
    return 0;
}

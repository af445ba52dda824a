/*
 * Ties the scene's cameras and geometry entities to the frustum databases and runs each rendering
 * pass in a fixed order. Before any admin exists, static initialisation installs a table of hooks.
 * A camera's call goes through a hook to the admin of the moment, which drives the database handed
 * to it. The admin shares its state through class-wide pointers: its constructor installs its
 * statistics and shader passes there, and its destructor withdraws them only where they are still
 * its own. For a camera, Extract must come before Execute, because Execute only draws what was
 * requested earlier.
 */
#include "engine/components/visibility/ts_rendersystemadmin.h"

#include "bedrock/kernel/ts_timer.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_visibilityhooks.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_rendercontextdebug.h"
#include "engine/components/visibility/ts_renderstatistics.h"
#include "engine/components/visibility/ts_shadowmapbase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCRenderSystemAdmin, eCEngineComponentBase)

namespace
{
    // The module can exist without being valid, so both are checked. RenderShadowMap and
    // RenderEntity return on TSFalse before they touch the database.
    TSBool IsGraphicsValid()
    {
        eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
        return pGfx && pGfx->IsValid();
    }

    // The scene below makes and drives the geometry entities' records and
    // the cameras' databases through these.
    eSVisibilityHooks MakeVisibilityHooks()
    {
        // The lambdas capture nothing, so the table carries no state and can be built before any
        // admin, camera or database exists.
        eSVisibilityHooks Hooks;
        Hooks.m_pfnCreateItem    = []() { return new eCFrustumElementItem; };
        Hooks.m_pfnDeleteItem    = [](eCFrustumElementItem * a_pItem) { delete a_pItem; };
        Hooks.m_pfnSetItemEntity = [](eCFrustumElementItem & a_Item, eCGeometryEntity * a_pEntity)
        { a_Item.SetEntity(a_pEntity); };
        Hooks.m_pfnDestroyItem       = [](eCFrustumElementItem & a_Item) { a_Item.Destroy(); };
        Hooks.m_pfnCacheInItem       = [](eCFrustumElementItem & a_Item) { a_Item.CacheIn(); };
        Hooks.m_pfnCacheOutItem      = [](eCFrustumElementItem & a_Item) { a_Item.CacheOut(); };
        Hooks.m_pfnUpdatePortalRoom  = [](eCFrustumElementItem & a_Item) { a_Item.UpdatePortalRoom(); };
        Hooks.m_pfnHasRenderContexts = [](eCFrustumElementItem const & a_Item) { return a_Item.HasRenderContexts(); };
        Hooks.m_pfnHasPortalRoom     = [](eCFrustumElementItem const & a_Item)
        { return a_Item.GetPortalRoom() ? TSTrue : TSFalse; };
        Hooks.m_pfnCreateDatabase = []() { return new eCFrustumDatabase; };
        Hooks.m_pfnDeleteDatabase = [](eCFrustumDatabase * a_pDatabase) { delete a_pDatabase; };
        // Assigns the whole eSCaps, so every switch the target had set for itself is replaced by
        // the source's.
        Hooks.m_pfnCopyCaps       = [](eCFrustumDatabase & a_Target, eCFrustumDatabase const & a_Source)
        { a_Target.GetCaps() = a_Source.GetCaps(); };
        Hooks.m_pfnSetCamera = [](eCFrustumDatabase & a_Database, eCCameraBase * a_pCamera)
        { a_Database.SetCamera(a_pCamera); };
        Hooks.m_pfnUpdateFromAppTemplate = [](eCFrustumDatabase & a_Database) { a_Database.UpdateFromAppTemplate(); };
        Hooks.m_pfnExtract               = [](eCFrustumDatabase & a_Database)
        {
            // The admin is looked up at each call and not when the hooks are installed, since none
            // exists at that time and a later one may take its place. Without an admin the
            // database is left as it was, its extracted list included.
            if (eCRenderSystemAdmin * pAdmin = eCRenderSystemAdmin::GetInstance())
                pAdmin->Extract(a_Database);
        };
        Hooks.m_pfnExecute = [](eCFrustumDatabase & a_Database, eSRenderTargetDesc const * a_pDesc)
        {
            if (eCRenderSystemAdmin * pAdmin = eCRenderSystemAdmin::GetInstance())
                pAdmin->Execute(a_Database, a_pDesc);
        };
        Hooks.m_pfnRenderShadowMap = [](eCFrustumDatabase & a_Database, eCShadowMapBase * a_pShadowMap)
        {
            if (eCRenderSystemAdmin * pAdmin = eCRenderSystemAdmin::GetInstance())
                pAdmin->RenderShadowMap(a_Database, a_pShadowMap);
        };
        Hooks.m_pfnRenderEntity = [](eCFrustumDatabase & a_Database, eCGeometryEntity * a_pEntity)
        {
            if (eCRenderSystemAdmin * pAdmin = eCRenderSystemAdmin::GetInstance())
                pAdmin->RenderEntity(a_Database, a_pEntity);
        };
        return Hooks;
    }

    // The passes' brackets and maps on the shader and material admin of the
    // moment (nothing without one).
    class CShaderMaterialPasses final : public eIShaderMaterialPasses
    {
    public:
        void SetDepthmap(eCGfxImageData * a_pImage) override
        {
            if (eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance())
                pAdmin->SetDepthmap(a_pImage);
        }
        TSBool BeginZPass(eCDepthMap * a_pDepthMap, TSBool a_bZWrite, TSBool a_bColourWrite) override
        {
            eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance();
            if (!pAdmin)
                return TSFalse;
            // The frame's own z pass has no map: the depth-map pass type.
            TSI32 const iPassType = a_pDepthMap ? static_cast<TSI32>(a_pDepthMap->GetRenderPassType())
                                                : static_cast<TSI32>(eEShaderMaterialSpecialPassType_DepthMap);
            return pAdmin->BeginZPass(iPassType, a_bZWrite != TSFalse, a_bColourWrite != TSFalse);
        }
        TSBool EndZPass() override
        {
            eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance();
            // The && stops at a null admin, so the call is never made on null and the caller gets
            // TSFalse. The other brackets of this class use the same form.
            return pAdmin && pAdmin->EndZPass();
        }
        TSBool BeginMaterial() override
        {
            eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance();
            return pAdmin && pAdmin->BeginMaterial();
        }
        TSBool EndMaterial() override
        {
            eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance();
            return pAdmin && pAdmin->EndMaterial();
        }
        void SetRefractmap(eCGfxImageData * a_pImage) override
        {
            if (eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance())
                pAdmin->SetRefractmap(a_pImage);
        }
        TSBool BeginRadiosityPass(TSU32 a_u32DepthCompare) override
        {
            eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance();
            return pAdmin && pAdmin->BeginRadiosityPass(a_u32DepthCompare);
        }
        TSBool EndRadiosityPass() override
        {
            eCShaderMaterialAdmin * const pAdmin = eCShaderMaterialAdmin::GetInstance();
            return pAdmin && pAdmin->EndRadiosityPass();
        }
    };

    // One object without state serves every admin. It lives until the program ends, so the pointer
    // given to the databases stays valid whichever admin installed it, and its address is what the
    // destructor compares to recognise its own installation.
    CShaderMaterialPasses g_RenderSystemShaderPasses;

    // The comma expression runs Install during static initialisation and then yields true, merely
    // to give the variable a value. Nothing reads the variable; it exists for the side effect.
    [[maybe_unused]] bool const g_bVisibilityHooksInstalled = (eSVisibilityHooks::Install(MakeVisibilityHooks()), true);
} // namespace

// Each missing link, runtime state or camera, turns into null, so callers must test the result.
// The pointer leads to the camera's own database and is fetched anew at each use, because the
// current camera can change.
eCFrustumDatabase * eCRenderSystemAdmin::GetCurrentCameraDatabase()
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    eCCameraBase *   pCamera  = pRuntime ? pRuntime->GetCurrentCamera() : nullptr;
    return pCamera ? &pCamera->GetFrustumDatabase() : nullptr;
}

// The processible holds only a reference to its admin, so it must be off the processor's list
// before the admin is gone. The destructor sees to that.
void eCRenderSystemAdmin::CProcessor::OnProcess()
{
    m_Admin.OnProcess();
}

eCRenderSystemAdmin * eCRenderSystemAdmin::GetInstance()
{
    // The accessor is made at the first call and kept for later ones. Its name must match the one
    // the constructor registers under.
    static eTModuleAccessor<eCRenderSystemAdmin> s_Accessor("eCRenderSystemAdmin");
    return s_Accessor.Get();
}

// The figures are installed for every filter and database; an admin made
// later (a test's) takes over until it goes and then hands them back.
eCRenderSystemAdmin::eCRenderSystemAdmin()
    : m_Processor(*this), m_pStatistics(new eSRenderStatistics),
      m_pPreviousCulling(eCFrustumFilter::GetCullStatistics()), m_pPreviousPasses(eCFrustumDatabase::GetStatistics())
{
    g_RegisterEngineComponent(*this, "eCRenderSystemAdmin");
    // Entities cached in while render debug is on get its debug render
    // context.
    eCFrustumElementItem::SetDebugRenderContextCreator(&eCRenderContextDebug::CreateFor);
    eCProcessor::GetInstance().Register(&m_Processor);
    // The initialiser list has already saved the pointers in force before these two calls replace
    // them. Saving them afterwards would store this admin's own figures as the previous ones.
    eCFrustumFilter::SetCullStatistics(&m_pStatistics->m_Culling);
    eCFrustumDatabase::SetStatistics(&m_pStatistics->m_Passes);
    // The module set is read, changed in one entry and written back whole, so the other entries
    // survive. If an earlier admin's passes are already installed, m_pShaderPasses stays null here
    // and this admin will not remove them later.
    eSFrustumRenderModules Modules = eCFrustumDatabase::GetRenderModules();
    if (!Modules.m_pShaderPasses)
    {
        m_pShaderPasses         = &g_RenderSystemShaderPasses;
        Modules.m_pShaderPasses = m_pShaderPasses;
        eCFrustumDatabase::SetRenderModules(Modules);
    }
}

eCRenderSystemAdmin::~eCRenderSystemAdmin()
{
    // Comes first, so that the processor can no longer call into an admin that is being taken
    // apart.
    eCProcessor::GetInstance().Unregister(&m_Processor);
    // The previous figures return only while this admin's are still the installed ones. With
    // admins A and then B, B's end restores A's pointer and A's end restores what was there before
    // A, so the last one made goes first.
    if (eCFrustumFilter::GetCullStatistics() == &m_pStatistics->m_Culling)
        eCFrustumFilter::SetCullStatistics(m_pPreviousCulling);
    if (eCFrustumDatabase::GetStatistics() == &m_pStatistics->m_Passes)
        eCFrustumDatabase::SetStatistics(m_pPreviousPasses);
    eSFrustumRenderModules Modules = eCFrustumDatabase::GetRenderModules();
    if (m_pShaderPasses && Modules.m_pShaderPasses == m_pShaderPasses)
    {
        Modules.m_pShaderPasses = nullptr;
        eCFrustumDatabase::SetRenderModules(Modules);
    }
    // Deleted last, after the filters and databases have stopped pointing into it.
    delete m_pStatistics;
}

TSU16 eCRenderSystemAdmin::GetVersion() const
{
    return 1;
}

bEResult eCRenderSystemAdmin::Create()
{
    eCEngineComponentBase::Create();
    // Only the starting value comes from the clock. Extract and RenderEntity then add one per
    // pass, so the difference between two stamps counts passes and not time.
    m_u32TimeStamp = bCTimer::GetTimeStamp();
    return bEResult_Ok;
}

void eCRenderSystemAdmin::Destroy()
{
    // The figures are zeroed but not deleted, because filters and databases keep counting into
    // them until the destructor runs.
    m_pStatistics->Clear();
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

bEResult eCRenderSystemAdmin::Shutdown()
{
    m_bRenderDebug = TSFalse;
    m_CapsTemplate = eSCaps();
    return eCEngineComponentBase::Shutdown();
}

void eCRenderSystemAdmin::ApplyConfiguration()
{
    eSRenderOptions const & Render     = eSRenderOptions::GetInstance();
    // Starting from the defaults drops whatever was written to the template through its accessor
    // since the last configuration.
    m_CapsTemplate                     = eSCaps();
    TSI32 const iViewDistance          = Render.m_ViewDistance.Get();
    m_CapsTemplate.FarClipDistance     = iViewDistance == 2   ? Render.m_zFarMedium.Get()
                                         : iViewDistance == 3 ? Render.m_zFarHigh.Get()
                                                              : Render.m_zFarLow.Get();
    m_CapsTemplate.EnableVegetation    = Render.m_VegetationRenderingEnabled.Get();
    eCRuntimeState * pRuntime          = eCRuntimeState::GetInstance();
    // Settled before the next line copies it, so the admin's flag and the template agree when this
    // method ends.
    m_bRenderDebug                     = (pRuntime && pRuntime->IsEditorRunning()) || Render.m_RenderDebug.Get();
    m_CapsTemplate.EnableRenderDebug   = m_bRenderDebug;
    m_CapsTemplate.EnablePortalCulling = true;
    // Comes last, so that the template is complete when the database takes it over. Only the
    // current camera's database is told here.
    if (eCFrustumDatabase * pDatabase = GetCurrentCameraDatabase())
        pDatabase->UpdateFromAppTemplate();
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

// ---------------------------------------------------------------------------
// The pipeline
// ---------------------------------------------------------------------------

void eCRenderSystemAdmin::Extract(eCFrustumDatabase & a_Database)
{
    // Counted before extraction, so that a reader of GetTimeStamp during this pass already sees
    // the pass's own number. A database with the switch off leaves the stamp alone.
    if (a_Database.GetCaps().UpdateVisibilityStamps)
        ++m_u32TimeStamp;
    // The steps build on one another: the old list goes, the visible entities come in, the
    // pre-passes are drawn, and then the operations for the main drawing are requested. The main
    // drawing itself waits for Execute.
    a_Database.ClearExtractedItems();
    a_Database.Extract();
    a_Database.PreExecute();
    a_Database.Request();
}

void eCRenderSystemAdmin::Execute(eCFrustumDatabase & a_Database, eSRenderTargetDesc const * a_pDesc)
{
    a_Database.Execute(a_pDesc);
}

void eCRenderSystemAdmin::RenderShadowMap(eCFrustumDatabase & a_Database, eCShadowMapBase * a_pShadowMap)
{
    if (!a_pShadowMap || !IsGraphicsValid())
        return;
    a_Database.ExtractShadowMap(a_pShadowMap);
    a_Database.RequestShadowMap();
    // The shadow map is asked only after the operations have been requested. If it declines, those
    // operations are not drawn here. This path leaves the visibility stamp unchanged, unlike
    // Extract and RenderEntity.
    if (a_pShadowMap->OnPostExtraction())
        a_Database.ExecuteShadowMap(a_pShadowMap);
}

// The operations are requested between extraction and drawing, so that the
// entity is drawn as it is now and not what the lists held before.
void eCRenderSystemAdmin::RenderEntity(eCFrustumDatabase & a_Database, eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity || !IsGraphicsValid())
        return;
    if (a_Database.GetCaps().UpdateVisibilityStamps)
        ++m_u32TimeStamp;
    // Follows the order of Extract, but gathers from the one entity given, runs no pre-passes and
    // draws at once, so no separate Execute call is needed.
    a_Database.ClearExtractedItems();
    a_Database.Update();
    a_Database.ExtractFromEntities(a_pEntity, eCFrustumFilter::eECullStatus_Partial);
    a_Database.Request();
    a_Database.Execute(nullptr);
}

void eCRenderSystemAdmin::ToggleBoundingBoxes()
{
    if (eCFrustumDatabase * pDatabase = GetCurrentCameraDatabase())
    {
        // A reference into the camera's own database, so the template keeps its mode. Modes 1 and
        // 2 both go to 0, and the next call gives 1, so mode 2 does not come back by toggling.
        TSU32 & u32Mode = pDatabase->GetCaps().BoundingBoxMode;
        u32Mode         = u32Mode ? 0 : 1;
    }
}

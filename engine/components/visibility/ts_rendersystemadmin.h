#ifndef TS_RENDERSYSTEMADMIN_H_INCLUDED
#define TS_RENDERSYSTEMADMIN_H_INCLUDED

// The switches of a camera's visibility database (eSCaps), the render
// figures the visibility pipeline collects (eSRenderStatistics) and the
// engine component that runs the pipeline (eCRenderSystemAdmin).
//
// The render-system admin holds one eSCaps as the template every frame's
// camera database is configured from. Its configuration resets the template
// to the defaults and then takes the far clip distance from the view
// distance ("/Engine/Render/ViewDistance": 2 zFarMedium, 3 zFarHigh, any
// other value zFarLow), vegetation, render debug (always on in the editor)
// and portal culling (on), and hands the template to the current camera's
// database.
//
// Cameras render through the admin: Extract fills a database with what the
// camera sees and asks the visible entities for their render operations,
// Execute draws them. Shadow maps and single entities are rendered only
// while a valid graphics module exists. The figures of extraction and
// execution accumulate until the "Renderer" statistics page shows them and
// clears them.
//
// The engine makes one admin when the application starts and gives it back
// when the application has shut down (ts_startupcomponents.h); the admin
// installs the debug render context that entities cached in while render
// debug is on get, and the shader and material admin's brackets and global
// maps as the databases' passes call them (unless passes of another owner
// are installed already; they are handed back when the admin goes). Main
// thread only.

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"

class eCFrustumDatabase;
class eCGeometryEntity;
class eCShadowMapBase;
class eIShaderMaterialPasses;
struct eSCullStatistics;
struct eSFrustumDatabaseStatistics;
struct eSRenderStatistics;
struct eSRenderTargetDesc;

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
    // Runs the admin's Process every frame (bucket 48, application-flag
    // mask 16) from the admin's construction to its destruction.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 48;
        static constexpr TSU32 ms_u32Mask    = 16;

        explicit CProcessor(eCRenderSystemAdmin & a_Admin) : m_Admin(a_Admin) {}
        ~CProcessor() override = default;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

    private:
        eCRenderSystemAdmin & m_Admin;
    };

public:
    // The registered admin; null while the application is not initialised
    // or when there is none.
    static eCRenderSystemAdmin * GetInstance();
    // The database of the application's current camera; null without an
    // application or camera.
    static eCFrustumDatabase * GetCurrentCameraDatabase();
    // Registers with the module registry (level 30) and its processible
    // with the processor; culling and databases count into its figures.
    eCRenderSystemAdmin();
    ~eCRenderSystemAdmin() override;
    eCRenderSystemAdmin(eCRenderSystemAdmin const &)             = delete;
    eCRenderSystemAdmin & operator=(eCRenderSystemAdmin const &) = delete;

public:
    TSU16 GetVersion() const override; // 1
    // Takes the base timer's time stamp; 1.
    bEResult Create() override;
    // The figures cleared, render debug off.
    void     Destroy() override;
    bEResult Initialize() override; // ApplyConfiguration; 1
    // Reads "/Engine/Render/RenderDebug" into the render debug flag again
    // (the editor's template keeps render debug on); 1.
    bEResult PostInitialize() override;
    // Render debug off and the caps template as made: what the
    // configuration set goes with the run, so that an application started
    // again in the process reads it afresh; 1.
    bEResult      Shutdown() override;
    void          ApplyConfiguration() override;
    bEResult      ResetResources(TSBool a_bFull) override;   // 1
    bEResult      RestoreResources(TSBool a_bFull) override; // 1
    void          Process() override;
    eCStatistic * CreateStatistics() override;       // the "Renderer" page
    virtual TSU64 GetProfileLastTicksFirst() const;  // 0
    virtual TSU64 GetProfileLastTicksSecond() const; // 0
    virtual TSU64 GetProfileLastTicksThird() const;  // 0

    // The visibility stamp counted (when the database updates stamps), then
    // the database's extracted list cleared, extracted, pre-passes drawn and
    // render operations requested.
    void Extract(eCFrustumDatabase & a_Database);
    // The database draws its render operations (the descriptor may be
    // null: to the back buffer).
    void Execute(eCFrustumDatabase & a_Database, eSRenderTargetDesc const * a_pDesc);
    // With a valid graphics module: the shadow casters extracted and asked
    // for their operations; drawn only when the shadow map agrees after the
    // extraction. Nothing for a null shadow map.
    void RenderShadowMap(eCFrustumDatabase & a_Database, eCShadowMapBase * a_pShadowMap);
    // With a valid graphics module: the entity and its subtree extracted,
    // asked for their operations and drawn. Nothing for a null entity.
    void RenderEntity(eCFrustumDatabase & a_Database, eCGeometryEntity * a_pEntity);

    // Flips the current camera's database between no boxes and world node
    // boxes (any mode other than 0 becomes 0). Nothing without a camera.
    void ToggleBoundingBoxes();

    eSCaps &       GetFrustumDatabaseCapsTemplate() { return m_CapsTemplate; }
    eSCaps const & GetFrustumDatabaseCapsTemplate() const { return m_CapsTemplate; }
    // The figures the culling and the databases count into (see
    // ts_renderstatistics.h).
    eSRenderStatistics &       GetRenderStatistics() { return *m_pStatistics; }
    eSRenderStatistics const & GetRenderStatistics() const { return *m_pStatistics; }
    // While on, every entity cached in gets a debug render context.
    TSBool GetEnableRenderDebug() const { return m_bRenderDebug; }
    void   SetEnableRenderDebug(TSBool a_bEnable) { m_bRenderDebug = a_bEnable; }
    // Counted by every pass that updates visibility stamps.
    TSU32              GetTimeStamp() const { return m_u32TimeStamp; }
    CProcessor const & GetProcessor() const { return m_Processor; }

private:
    CProcessor                    m_Processor;
    TSU32                         m_u32TimeStamp = 0;
    eSCaps                        m_CapsTemplate;
    eSRenderStatistics *          m_pStatistics; // owned
    eSCullStatistics *            m_pPreviousCulling;
    eSFrustumDatabaseStatistics * m_pPreviousPasses;
    TSBool                        m_bRenderDebug = TSFalse;
    // The shader-material passes this admin installed (null: none; not
    // owned).
    eIShaderMaterialPasses * m_pShaderPasses = nullptr;
};

#endif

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
// One admin is made when the engine is loaded and kept to the end. Main
// thread only.

#include "engine/admin/ts_enginecomponentbase.h"
#include "engine/admin/ts_processor.h"

class eCFrustumDatabase;
class eCGeometryEntity;
class eCShadowMapBase;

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

// The figures of one statistics period. Counts are summed over the period;
// ticks are performance-counter ticks summed over the period; draws are the
// growth of the device's draw-call counter during the step.
struct ENGINE_EXPORT eSRenderStatistics
{
    // Culling: every CullCamera counts as tested, and in the first stage
    // that rejects it.
    TSU32 m_u32Tested              = 0;
    TSU32 m_u32CameraSphereCulled  = 0;
    TSU32 m_u32DistanceCulled      = 0;
    TSU32 m_u32FrustumSphereCulled = 0;
    TSU32 m_u32FrustumBoxCulled    = 0;
    TSU32 m_u32PortalRoomCulled    = 0; // room contents outside the room's beam

    TSU32 m_u32ExtractedEntities = 0; // Execute
    TSU32 m_u32ShadowEntities    = 0; // ExecuteShadowMap
    TSU32 m_u32ShadowRenderOps   = 0; // ExecuteShadowMap
    TSU32 m_u32ZPassOps          = 0; // Execute
    TSU32 m_u32SolidOps          = 0; // Execute, last solid included
    TSU32 m_u32AlphaOps          = 0; // Execute, last alpha included
    TSU32 m_u32RefractedOps      = 0; // Execute

    // ExtractFromFrustum.
    TSU64 m_u64CullingTicks          = 0;
    TSU64 m_u64PortalsTicks          = 0;
    TSU64 m_u64FindCameraRoomTicks   = 0;
    TSU64 m_u64CameraRoomWalkTicks   = 0;
    TSU64 m_u64OccluderTicks         = 0;
    TSU64 m_u64OutdoorRoomWalksTicks = 0;
    TSU64 m_u64WorldTicks            = 0;
    // PreExecute.
    TSU64 m_u64PrePassTicks           = 0;
    TSU64 m_u64PrePassRequestingTicks = 0;
    TSU64 m_u64PrePassExecutingTicks  = 0;
    // Execute.
    TSU64 m_u64ExecutionTicks  = 0;
    TSU32 m_u32ExecutionDraws  = 0;
    TSU64 m_u64RequestingTicks = 0; // Request, RequestRenderOps
    TSU64 m_u64ZPassTicks      = 0;
    TSU32 m_u32ZPassDraws      = 0;
    TSU64 m_u64ShadowMaskTicks = 0;
    TSU32 m_u32ShadowMaskDraws = 0;
    TSU64 m_u64SolidTicks      = 0;
    TSU32 m_u32SolidDraws      = 0;
    TSU64 m_u64AlphaTicks      = 0; // alpha and refracted
    TSU32 m_u32AlphaDraws      = 0;
    // Shadow maps.
    TSU64 m_u64ShadowCullingTicks    = 0; // ExtractShadowMap
    TSU64 m_u64ShadowExecutionTicks  = 0; // ExecuteShadowMap
    TSU64 m_u64ShadowRequestingTicks = 0; // RequestShadowMap
    TSU64 m_u64ShadowRenderTicks     = 0; // ExecuteShadowMap
    TSU32 m_u32ShadowRenderDraws     = 0;

    // Every figure 0.
    void Clear();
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
    // Registers with the module registry (level 30) and its processible
    // with the processor.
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
    bEResult      PostInitialize() override;
    void          ApplyConfiguration() override;
    bEResult      ResetResources(TSBool a_bFull) override;   // 1
    bEResult      RestoreResources(TSBool a_bFull) override; // 1
    void          Process() override;
    eCStatistic * CreateStatistics() override;       // the "Renderer" page
    virtual TSU64 GetProfileLastTicksFirst() const;  // 0
    virtual TSU64 GetProfileLastTicksSecond() const; // 0
    virtual TSU64 GetProfileLastTicksThird() const;  // 0

    // Flips the current camera's database between no boxes and world node
    // boxes (any mode other than 0 becomes 0). Nothing without a camera.
    void ToggleBoundingBoxes();

    eSCaps &                   GetFrustumDatabaseCapsTemplate() { return m_CapsTemplate; }
    eSCaps const &             GetFrustumDatabaseCapsTemplate() const { return m_CapsTemplate; }
    eSRenderStatistics &       GetRenderStatistics() { return m_Statistics; }
    eSRenderStatistics const & GetRenderStatistics() const { return m_Statistics; }
    // While on, every entity cached in gets a debug render context.
    TSBool GetEnableRenderDebug() const { return m_bRenderDebug; }
    void   SetEnableRenderDebug(TSBool a_bEnable) { m_bRenderDebug = a_bEnable; }
    // Counted by every pass that updates visibility stamps.
    TSU32              GetTimeStamp() const { return m_u32TimeStamp; }
    CProcessor const & GetProcessor() const { return m_Processor; }

private:
    CProcessor         m_Processor;
    TSU32              m_u32TimeStamp = 0;
    eSCaps             m_CapsTemplate;
    eSRenderStatistics m_Statistics;
    TSBool             m_bRenderDebug = TSFalse;
};

#endif

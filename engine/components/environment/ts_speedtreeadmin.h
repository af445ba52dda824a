#ifndef TS_SPEEDTREEADMIN_H_INCLUDED
#define TS_SPEEDTREEADMIN_H_INCLUDED

// eCSpeedTreeAdmin: the module behind trees. It owns the three vertex
// declarations of tree geometry (made on first request), places the tree
// kit's process-wide camera, keeps the registry of wind components and the
// wind blended from them, and once per rendered frame (the first tree
// render context of a frame starts it) hands the wind matrices, the camera
// rotation and the leaf angles to the shader and material admin.
//
// Wind step: t = game milliseconds / 1000; the camera's view Z axis and
// position go to the kit; with no wind component nothing more. When t
// moved, dt = t - last clamped to 0..0.04 s is added to the wind time;
// every component's wind gets strength "WindStrength" x wind power along
// (1, 0, 0) and advances to the wind time; their parameters are blended
// with equal weights into the module's wind, which advances too; leaf
// angle i = (rock i, rustle i) in radians. The shaders get the last
// matrices even when the time stood still.
//
// CreateBillboardMesh (an editor operation) collects every tree of the
// scene's dynamic contexts whose model has billboard images, gives the
// entity a billboard mesh component when it has none and lets it build
// "SpeedTreeBillboardMesh_" + name + "._xmsh" from them.
//
// GetInstance answers an installed admin (SetInstance, a test hook) or else
// the registered module. Shutdown also destroys the tree component's
// shared spare instance. Main thread only.

#include <memory>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/core/ts_enginecomponentbase.h"

class eCCameraBase;
class eCDynamicEntity;
class eCGeometryEntity;
class eCGfxVertexDecl;
class eCSpeedTreeWind_PS;
namespace TreeKit
{
    class SpeedWind;
}

ENGINE_EXPORT extern char const * const g_strSpeedTreeBillboardEntity; // "pSpeedTreeBillboardTempEntity"

class ENGINE_EXPORT eCSpeedTreeAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCSpeedTreeAdmin, eCEngineComponentBase)

public:
    static constexpr TSF32 ms_fMaxWindStep = 0.04f;

    static eCSpeedTreeAdmin * GetInstance();
    static void               SetInstance(eCSpeedTreeAdmin * a_pAdmin);

public:
    eCSpeedTreeAdmin();
    eCSpeedTreeAdmin(eCSpeedTreeAdmin const &)             = delete;
    eCSpeedTreeAdmin & operator=(eCSpeedTreeAdmin const &) = delete;
    ~eCSpeedTreeAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   IsValid() const override;
    bEResult Create() override;
    void     Destroy() override;
    // Ok when valid, else 5.
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    bEResult ResetResources(TSBool a_bFull) override;

public:
    eCGfxVertexDecl * GetBranchFrondVertexDecl();
    eCGfxVertexDecl * GetLeafCardVertexDecl();
    eCGfxVertexDecl * GetLeafMeshVertexDecl();

    // The wind step; a_pCamera null: the render system's current camera.
    void UpdateWindMatrices(eCCameraBase const * a_pCamera = nullptr);
    // The same at a game time in seconds.
    void StepWind(TSF32 a_fSeconds, eCCameraBase const * a_pCamera);
    void AddSpeedWindPS(eCSpeedTreeWind_PS * a_pWind);
    // Removes the last occurrence, keeping the order of the rest.
    void  RemoveSpeedWindPS(eCSpeedTreeWind_PS * a_pWind);
    TSI32 GetSpeedWindCount() const { return static_cast<TSI32>(m_arrWinds.size()); }

    // False without trees, entity or component, or when the build fails.
    bool CreateBillboardMesh(bCString const & a_strName, eCDynamicEntity * a_pEntity);
    // Appends the trees of every dynamic context whose model shows
    // billboard images; false without a scene admin.
    static bool CollectBBSpeedTrees(bTValArray<eCGeometryEntity *> & a_arrTrees);

    TSU32 GetRenderTimeStamp() const { return m_u32RenderTimeStamp; }
    void  SetRenderTimeStamp(TSU32 a_u32Stamp) { m_u32RenderTimeStamp = a_u32Stamp; }
    TSF32 GetWindPower() const { return m_fWindPower; }
    void  SetWindPower(TSF32 a_fPower) { m_fWindPower = a_fPower; }
    TSF32 GetWindTime() const { return m_fWindTime; }

    // What the trees of the frame cost: reset by the frame's wind step (the
    // first tree request of a frame), then counted by every solid tree
    // batch drawn; the wind uploads are the shader wind data sent since.
    struct SFrameRecord
    {
        TSU32 m_u32Stamp       = 0;
        TSU32 m_u32Trees       = 0; // instances drawn, summed over kinds
        TSU32 m_u32DrawCalls   = 0;
        TSU32 m_u32WindUploads = 0;
    };
    SFrameRecord const & GetFrameRecord() const { return m_FrameRecord; }
    void                 BeginFrameRecord(TSU32 a_u32Stamp);
    void                 CountTreeBatch(TSU32 a_u32Instances);

    TreeKit::SpeedWind const * GetBlendedWind() const { return m_pWind.get(); }
    bCMatrix const *           GetWindMatrices() const { return m_amatWind; }
    bCVector4 const *          GetLeafAngles() const { return m_avecLeafAngles; }
    bCVector const &           GetCameraDirection() const { return m_vecCameraDirection; }

private:
    eCGfxVertexDecl * MakeDecl(eCGfxVertexDecl *& a_pDecl, TSI32 a_iKind);

    eCGfxVertexDecl *                   m_apDecls[3]         = {};
    bCVector                            m_vecCameraDirection = bCVector(1.0f, 0.0f, 0.0f);
    TSF32                               m_fLastWindTime      = 0.0f;
    TSF32                               m_fWindTime          = 0.0f;
    std::vector<eCSpeedTreeWind_PS *>   m_arrWinds;
    std::unique_ptr<TreeKit::SpeedWind> m_pWind;
    // The step's winds and weights, kept so that a step allocates nothing.
    std::vector<TreeKit::SpeedWind const *> m_arrStepWinds;
    std::vector<float>                      m_arrStepWeights;
    TSU32                                   m_u32RenderTimeStamp = 0;
    bCVector4    m_avecLeafAngles[4] = {bCVector4(0.0f), bCVector4(0.0f), bCVector4(0.0f), bCVector4(0.0f)};
    bCMatrix     m_amatWind[3];
    TSF32        m_fWindPower = 1.0f;
    SFrameRecord m_FrameRecord;
};

#endif

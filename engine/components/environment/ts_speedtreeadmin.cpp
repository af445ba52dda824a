/*
 * Drives the state that trees share: vertex declarations, the kit's camera, the blended wind and a
 * per-frame tally of draws. Wind components register themselves, UpdateWindMatrices turns the game
 * clock into seconds, and StepWind advances and blends their winds and uploads the result to the
 * shader admin. Create must run before a step can produce wind, because it makes the blended wind
 * that Destroy drops again. A separate path walks the scene graphs for trees with billboard images
 * and passes them to a mesh component to build from.
 */
#include "engine/components/environment/ts_speedtreeadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreebbmesh_ps.h"
#include "engine/components/environment/ts_speedtreewind_ps.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_timer.h"
#include "platform/speedtree/ts_speedtree.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSpeedTreeAdmin, eCEngineComponentBase)

char const * const g_strSpeedTreeBillboardEntity = "pSpeedTreeBillboardTempEntity";

namespace
{
    // Not owned. While set, it takes precedence over the registered module; the destructor clears
    // it if it still points at the dying admin.
    eCSpeedTreeAdmin * s_pInstalledTreeAdmin = nullptr;

    constexpr TSU16 g_u16SpeedTreeAdminVersion = 1;

    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        // These are the API's own numbers, so they must not be renumbered.
        TreeDcl_Float1 = 0,
        TreeDcl_Float2 = 1,
        TreeDcl_Float3 = 2,
        TreeDcl_Float4 = 3,
        TreeDcl_Colour = 4,
        TreeDcl_UByte4 = 5
    };
    enum : TSU8
    {
        // The gaps are usages of the API that tree vertices do not need.
        TreeUse_Position     = 0,
        TreeUse_BlendWeight  = 1,
        TreeUse_BlendIndices = 2,
        TreeUse_Normal       = 3,
        TreeUse_TexCoord     = 5,
        TreeUse_Tangent      = 6,
        TreeUse_Colour       = 10
    };

    // Each row is stream, byte offset, type, method, usage and usage index. Offsets are running
    // sums of the field sizes: the normal starts at 12 after three floats, and the colour at 36
    // takes 4 bytes, so the texture coordinate starts at 40. The stream 0 fields end at byte 60,
    // and stream 1 adds a single float. A field inserted here moves all offsets behind it and must
    // match the vertex data and shader inputs.
    eCGfxShared::eSGfxDclElement const g_arrBranchFrondDecl[] = {
        {0, 0, TreeDcl_Float3, 0, TreeUse_Position, 0},     {0, 12, TreeDcl_Float3, 0, TreeUse_Normal, 0},
        {0, 24, TreeDcl_Float3, 0, TreeUse_Tangent, 0},     {0, 36, TreeDcl_Colour, 0, TreeUse_Colour, 0},
        {0, 40, TreeDcl_Float2, 0, TreeUse_TexCoord, 0},    {0, 48, TreeDcl_Float1, 0, TreeUse_BlendWeight, 1},
        {0, 52, TreeDcl_Float1, 0, TreeUse_BlendWeight, 0}, {0, 56, TreeDcl_UByte4, 0, TreeUse_BlendIndices, 0},
        {1, 0, TreeDcl_Float1, 0, TreeUse_TexCoord, 4},     g_EndDclElement};
    // Matches the branch layout up to byte 48, then widens: a four-float blend weight at 48 pushes
    // the single weight to 64 and the indices to 68. The last four floats at 72 end the vertex at
    // byte 88.
    eCGfxShared::eSGfxDclElement const g_arrLeafCardDecl[] = {{0, 0, TreeDcl_Float3, 0, TreeUse_Position, 0},
                                                              {0, 12, TreeDcl_Float3, 0, TreeUse_Normal, 0},
                                                              {0, 24, TreeDcl_Float3, 0, TreeUse_Tangent, 0},
                                                              {0, 36, TreeDcl_Colour, 0, TreeUse_Colour, 0},
                                                              {0, 40, TreeDcl_Float2, 0, TreeUse_TexCoord, 0},
                                                              {0, 48, TreeDcl_Float4, 0, TreeUse_BlendWeight, 2},
                                                              {0, 64, TreeDcl_Float1, 0, TreeUse_BlendWeight, 0},
                                                              {0, 68, TreeDcl_UByte4, 0, TreeUse_BlendIndices, 0},
                                                              {0, 72, TreeDcl_Float4, 0, TreeUse_BlendWeight, 1},
                                                              {1, 0, TreeDcl_Float1, 0, TreeUse_TexCoord, 4},
                                                              g_EndDclElement};
    // Same as the leaf card up to byte 72, where two extra normals, index 1 and 2, replace the
    // last blend weight and end the vertex at byte 96.
    eCGfxShared::eSGfxDclElement const g_arrLeafMeshDecl[] = {
        {0, 0, TreeDcl_Float3, 0, TreeUse_Position, 0},     {0, 12, TreeDcl_Float3, 0, TreeUse_Normal, 0},
        {0, 24, TreeDcl_Float3, 0, TreeUse_Tangent, 0},     {0, 36, TreeDcl_Colour, 0, TreeUse_Colour, 0},
        {0, 40, TreeDcl_Float2, 0, TreeUse_TexCoord, 0},    {0, 48, TreeDcl_Float4, 0, TreeUse_BlendWeight, 2},
        {0, 64, TreeDcl_Float1, 0, TreeUse_BlendWeight, 0}, {0, 68, TreeDcl_UByte4, 0, TreeUse_BlendIndices, 0},
        {0, 72, TreeDcl_Float3, 0, TreeUse_Normal, 1},      {0, 84, TreeDcl_Float3, 0, TreeUse_Normal, 2},
        {1, 0, TreeDcl_Float1, 0, TreeUse_TexCoord, 4},     g_EndDclElement};

    // Indexed by the kind given to MakeDecl, so the order must agree with the numbers in the three
    // getters below.
    eCGfxShared::eSGfxDclElement const * const g_apTreeDecls[3] = {g_arrBranchFrondDecl, g_arrLeafCardDecl,
                                                                   g_arrLeafMeshDecl};
} // namespace

eCSpeedTreeAdmin * eCSpeedTreeAdmin::GetInstance()
{
    if (s_pInstalledTreeAdmin)
        return s_pInstalledTreeAdmin;
    // Constructed on the first call that finds no installed admin, then kept for the life of the
    // process.
    static eTModuleAccessor<eCSpeedTreeAdmin> s_Accessor("eCSpeedTreeAdmin");
    return s_Accessor.Get();
}

void eCSpeedTreeAdmin::SetInstance(eCSpeedTreeAdmin * a_pAdmin)
{
    s_pInstalledTreeAdmin = a_pAdmin;
}

eCSpeedTreeAdmin::eCSpeedTreeAdmin()
{
    g_RegisterEngineComponent(*this, "eCSpeedTreeAdmin");
    // Gives GetWindMatrices a neutral answer until the first step writes real matrices.
    for (bCMatrix & mat : m_amatWind)
        mat.SetIdentity();
}

eCSpeedTreeAdmin::~eCSpeedTreeAdmin()
{
    // Covers an admin that dies without Destroy. Both places null the slot after releasing it, so
    // running both releases each declaration once.
    for (eCGfxVertexDecl *& pDecl : m_apDecls)
        if (pDecl)
        {
            pDecl->ReleaseReference();
            pDecl = nullptr;
        }
    if (s_pInstalledTreeAdmin == this)
        s_pInstalledTreeAdmin = nullptr;
}

TSU16 eCSpeedTreeAdmin::GetVersion() const
{
    return g_u16SpeedTreeAdminVersion;
}

TSBool eCSpeedTreeAdmin::IsValid() const
{
    return eCEngineComponentBase::IsValid();
}

bEResult eCSpeedTreeAdmin::Create()
{
    // A repeated call keeps the existing wind instead of replacing it.
    if (IsValid())
        return bEResult_Ok;
    m_pWind = std::make_unique<TreeKit::SpeedWind>();
    // Three matrices and four leaf angles: the counts must agree with the array sizes of
    // m_amatWind and m_avecLeafAngles and with the loops in StepWind that copy them.
    m_pWind->SetQuantities(3, 4);
    return eCEngineComponentBase::Create();
}

void eCSpeedTreeAdmin::Destroy()
{
    for (eCGfxVertexDecl *& pDecl : m_apDecls)
        if (pDecl)
        {
            pDecl->ReleaseReference();
            pDecl = nullptr;
        }
    // From here until the next Create, StepWind still sets the camera but stops before the wind
    // part.
    m_pWind.reset();
    m_fWindTime  = 0.0f;
    m_fWindPower = 1.0f;
    eCEngineComponentBase::Destroy();
}

bEResult eCSpeedTreeAdmin::Initialize()
{
    return IsValid() ? bEResult_Ok : static_cast<bEResult>(5);
}

bEResult eCSpeedTreeAdmin::PostInitialize()
{
    // Gives the kit a defined camera before the first step. The direction equals the initial value
    // of m_vecCameraDirection.
    float const afPosition[3] = {0.0f, 0.0f, 0.0f}, afDirection[3] = {1.0f, 0.0f, 0.0f};
    TreeKit::SetCamera(afPosition, afDirection);
    return bEResult_Ok;
}

bEResult eCSpeedTreeAdmin::Shutdown()
{
    // The spare is process-wide and belongs to no admin member, so Destroy would not reach it.
    eCSpeedTree_PS::DestroySpareInstance();
    Destroy();
    return bEResult_Ok;
}

bEResult eCSpeedTreeAdmin::ResetResources(TSBool)
{
    return bEResult_Ok;
}

// Returns the cached declaration or makes it. The slot keeps the reference until Destroy, so
// callers get a borrowed pointer. a_iKind must be 0 to 2; it is not checked.
eCGfxVertexDecl * eCSpeedTreeAdmin::MakeDecl(eCGfxVertexDecl *& a_pDecl, TSI32 a_iKind)
{
    if (a_pDecl)
        return a_pDecl;
    auto * pDecl = new eCGfxVertexDecl;
    if (pDecl->Create(g_apTreeDecls[a_iKind]) != bEResult_Ok)
    {
        // The slot stays null after a failure, so the next request tries again.
        pDecl->ReleaseReference();
        return nullptr;
    }
    a_pDecl = pDecl;
    return a_pDecl;
}

eCGfxVertexDecl * eCSpeedTreeAdmin::GetBranchFrondVertexDecl()
{
    return MakeDecl(m_apDecls[0], 0);
}

eCGfxVertexDecl * eCSpeedTreeAdmin::GetLeafCardVertexDecl()
{
    return MakeDecl(m_apDecls[1], 1);
}

eCGfxVertexDecl * eCSpeedTreeAdmin::GetLeafMeshVertexDecl()
{
    return MakeDecl(m_apDecls[2], 2);
}

void eCSpeedTreeAdmin::AddSpeedWindPS(eCSpeedTreeWind_PS * a_pWind)
{
    // The pointer is not owned and duplicates are not filtered: a component added twice weighs
    // double in the blend and needs two removals. It must be removed before it is destroyed.
    m_arrWinds.push_back(a_pWind);
}

void eCSpeedTreeAdmin::RemoveSpeedWindPS(eCSpeedTreeWind_PS * a_pWind)
{
    // Counts down with the test before the decrement, so an empty list is not entered and the
    // unsigned index does not wrap inside the loop. Removing A from A, B, A leaves A, B; an
    // unknown pointer changes nothing.
    for (std::size_t i = m_arrWinds.size(); i-- > 0;)
        if (m_arrWinds[i] == a_pWind)
        {
            m_arrWinds.erase(m_arrWinds.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void eCSpeedTreeAdmin::UpdateWindMatrices(eCCameraBase const * a_pCamera)
{
    StepWind(static_cast<TSF32>(eCTimer::GetInstance().GetGameTime()) / 1000.0f, a_pCamera);
}

void eCSpeedTreeAdmin::StepWind(TSF32 a_fSeconds, eCCameraBase const * a_pCamera)
{
    TSF32 const fTime = a_fSeconds;
    if (!a_pCamera)
        if (eCFrustumDatabase * pDatabase = eCRenderSystemAdmin::GetCurrentCameraDatabase())
            a_pCamera = pDatabase->GetCamera();
    bCMatrix matRotation;
    matRotation.SetIdentity();
    // Without any camera the rotation stays identity, the kit keeps its last camera and
    // m_vecCameraDirection keeps its last value.
    if (a_pCamera)
    {
        matRotation                     = a_pCamera->GetViewMatrix();
        m_vecCameraDirection            = matRotation.GetZAxis();
        bCVector const & vecPosition    = a_pCamera->GetPosition();
        float const      afPosition[3]  = {vecPosition.GetX(), vecPosition.GetY(), vecPosition.GetZ()};
        float const      afDirection[3] = {m_vecCameraDirection.GetX(), m_vecCameraDirection.GetY(),
                                           m_vecCameraDirection.GetZ()};
        TreeKit::SetCamera(afPosition, afDirection);
        // The shaders get rotation only. This clears the local copy, not the camera's own matrix.
        matRotation.AccessTranslation() = bCVector(0.0f, 0.0f, 0.0f);
    }
    // Comes after the camera block so that the kit's camera follows the view even in a scene
    // without wind. Nothing is uploaded or counted in that case.
    if (m_arrWinds.empty() || !m_pWind)
        return;
    // A second call at the same time, such as for another view, skips the simulation but still
    // uploads below with its own camera rotation.
    if (fTime != m_fLastWindTime)
    {
        TSF32 fStep = fTime - m_fLastWindTime;
        // From 10.000 to 10.016 s adds 0.016; a jump from 10 to 12 s adds only 0.04, so a long
        // pause does not make the trees leap. A clock set back adds 0, and the earlier time
        // becomes the new reference.
        fStep       = fStep < 0.0f ? 0.0f : (fStep > ms_fMaxWindStep ? ms_fMaxWindStep : fStep);
        m_fWindTime += fStep;
        m_fLastWindTime = fTime;
        // The kit's advance takes the camera's direction and leaves it
        // unused: the wind is a function of the time alone.
        float const afDirection[3] = {m_vecCameraDirection.GetX(), m_vecCameraDirection.GetY(),
                                      m_vecCameraDirection.GetZ()};
        // The step's winds written in place and their equal weights made
        // once for the most winds seen: no growth or check per wind.
        std::vector<TreeKit::SpeedWind const *> & arrWinds   = m_arrStepWinds;
        std::vector<float> &                      arrWeights = m_arrStepWeights;
        // The buffers only grow. After a step with five winds, a step with two leaves old pointers
        // behind the first two entries, so readers must stop at nWinds.
        if (arrWinds.size() < m_arrWinds.size())
        {
            arrWinds.resize(m_arrWinds.size());
            arrWeights.assign(m_arrWinds.size(), 1.0f);
        }
        // Counts the winds really written. Skipped components leave no hole, and since all weights
        // are equal, closing up does not mismatch winds and weights.
        int nWinds = 0;
        for (eCSpeedTreeWind_PS * pComponent : m_arrWinds)
        {
            TreeKit::SpeedWind * pWind = pComponent ? pComponent->GetSpeedWind() : nullptr;
            if (!pWind)
                continue;
            // Set again on each moving step, so a changed component strength or SetWindPower takes
            // effect there: strength 0.5 at power 2 gives 1. Advance takes the accumulated wind
            // time, not the step, which keeps late arrivals in phase with the rest.
            pWind->SetStrength(pComponent->GetWindStrength() * m_fWindPower);
            pWind->SetDirection(1.0f, 0.0f, 0.0f);
            pWind->Advance(m_fWindTime, true, false, afDirection[0], afDirection[1], afDirection[2]);
            arrWinds[static_cast<std::size_t>(nWinds++)] = pWind;
        }
        // The order matters: the blend supplies the parameters, Advance computes from them, and
        // only then are the angles and matrices read.
        m_pWind->BlendParams(arrWinds.data(), arrWeights.data(), nWinds);
        m_pWind->Advance(m_fWindTime, true, false, afDirection[0], afDirection[1], afDirection[2]);
        float const * pfRock   = m_pWind->GetRockAngles();
        float const * pfRustle = m_pWind->GetRustleAngles();
        // The kit's angles are in degrees; 90 becomes about 1.571. The last two components stay
        // zero.
        for (int i = 0; i < 4; ++i)
            m_avecLeafAngles[i] = bCVector4(pfRock[i] * g_fDegToRad, pfRustle[i] * g_fDegToRad, 0.0f, 0.0f);
        // The kit's matrices are row-major, as the engine's.
        for (int i = 0; i < 3; ++i)
            m_amatWind[i].SetMatrix(m_pWind->GetWindMatrix(i));
    }
    if (eCShaderMaterialAdmin * pShaders = eCShaderMaterialAdmin::GetInstance())
    {
        pShaders->SetSpeedTreeData(m_amatWind, &matRotation, m_avecLeafAngles);
        ++m_FrameRecord.m_u32WindUploads;
    }
}

void eCSpeedTreeAdmin::BeginFrameRecord(TSU32 a_u32Stamp)
{
    // Clears all counters, so it must come before the frame's StepWind for that upload to be
    // counted in the new record.
    m_FrameRecord            = SFrameRecord();
    m_FrameRecord.m_u32Stamp = a_u32Stamp;
}

void eCSpeedTreeAdmin::CountTreeBatch(TSU32 a_u32Instances)
{
    // Batches of 10 and 5 instances give 15 trees and 2 draw calls.
    m_FrameRecord.m_u32Trees += a_u32Instances;
    ++m_FrameRecord.m_u32DrawCalls;
}

namespace
{
    // Walks siblings in a loop and children by recursion, so stack depth follows the depth of the
    // graph and not the number of neighbours. A parent is added before its children, and a null
    // node ends the walk.
    void CollectBBSpeedTreesRecurse(eCNode * a_pNode, bTValArray<eCGeometryEntity *> & a_arrTrees)
    {
        for (eCNode * pNode = a_pNode; pNode; pNode = pNode->GetNextNeighbour())
        {
            eCEntity *             pEntity   = pNode->QueryEntity();
            eCGeometryEntity *     pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
            auto *                 pTree     = pEntity
                                                   ? dynamic_cast<eCSpeedTree_PS *>(pEntity->GetPropertySet(eEPropertySetType_SpeedTree))
                                                   : nullptr;
            bCString const         strPath   = pTree ? pTree->GetResourceFilePath() : bCString();
            eCSpeedTreeResource2 * pResource = strPath.IsEmpty() ? nullptr : eCResource2::GetSpeedTree(strPath);
            // A resource already marked failed is not requested again.
            if (pGeometry && pResource && pResource->GetResourceState() != eEResourceState_Failed)
            {
                // Direct loading, because the master is needed on the next line; a scan can
                // therefore load many tree resources. If there is still no master, the entity is
                // left out.
                pResource->RequestData(eEResourceLoadMode_Direct);
                if (eCWraper_SpeedTreeRT * pMaster = pResource->GetSpeedTreeWrapper())
                {
                    TreeKit::SGeometry Geometry;
                    pMaster->GetBillboardGeometry(Geometry);
                    if (Geometry.m_u32BillboardImages > 0)
                        a_arrTrees.Add(pGeometry);
                }
            }
            CollectBBSpeedTreesRecurse(pNode->GetFirstChild(), a_arrTrees);
        }
    }
} // namespace

bool eCSpeedTreeAdmin::CollectBBSpeedTrees(bTValArray<eCGeometryEntity *> & a_arrTrees)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return false;
    // Appends without clearing the array. The result is true even when no tree was found, which is
    // why CreateBillboardMesh tests for an empty array itself.
    for (TSI32 i = 0; i < pScene->GetDynamicEntityContextCount(); ++i)
        if (eCEntityDynamicContext * pContext = pScene->GetDynamicEntityContext(i))
            CollectBBSpeedTreesRecurse(pContext->GetGraph(), a_arrTrees);
    return true;
}

bool eCSpeedTreeAdmin::CreateBillboardMesh(bCString const & a_strName, eCDynamicEntity * a_pEntity)
{
    bTValArray<eCGeometryEntity *> arrTrees;
    if (!CollectBBSpeedTrees(arrTrees) || arrTrees.IsEmpty() || !a_pEntity)
        return false;
    auto * pBillboards =
        dynamic_cast<eCSpeedTreeBBMesh_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_SpeedTreeBBMesh));
    if (!pBillboards)
    {
        pBillboards = static_cast<eCSpeedTreeBBMesh_PS *>(eCSpeedTreeBBMesh_PS::CreateObject());
        if (!pBillboards)
            return false;
        // The result is kept because our reference is dropped before it is tested; both outcomes
        // need that release.
        bool const bAdded = a_pEntity->AddPropertySet(pBillboards) != TSFalse;
        pBillboards->ReleaseReference(); // the entity holds its own
        if (!bAdded)
            return false;
        // Fetched again from the entity, since the local pointer no longer carries a reference of
        // its own.
        pBillboards =
            dynamic_cast<eCSpeedTreeBBMesh_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_SpeedTreeBBMesh));
        if (!pBillboards)
            return false;
    }
    // The name "Oak" gives "SpeedTreeBillboardMesh_Oak" plus the compiled mesh extension.
    bCString const strFile = bCString("SpeedTreeBillboardMesh_") + a_strName + eCMeshResource2::GetClassCompiledExt();
    // A component added above stays on the entity even when the build returns false, and a later
    // call reuses it.
    return pBillboards->CreateBillboardMesh(a_strName, strFile, arrTrees);
}

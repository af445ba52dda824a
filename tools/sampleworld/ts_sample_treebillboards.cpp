/*
 * Opens a small graphics device when none is installed, lets the tree module build one billboard
 * mesh for a layer's trees, and closes that device again. The open must come first, since the
 * build returns at once while the open flag is false, and the close belongs after the last use of
 * the device. Three file-wide variables carry the state between the calls: the open flag, the
 * device created here and the editor step, which the getter hands out during a build.
 */
#include "ts_sample_treebillboards.h"

#include <cstdio>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_speedtreebbmesh_ps.h"
#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/layers/ts_dynamiclayer.h"
#include "platform/d3d9/ts_d3d9control.h"

char const * const g_pcSampleTreeBillboardsName = "Sample_TreeBillboards";
char const * const g_pcSampleTreeBillboardMesh  = "SpeedTreeBillboardMesh_World._xmsh";

namespace
{
    // The folders the editor writes the sample project's generated
    // materials and meshes into (the writer's own folders).
    char const * const g_pcBillboardMaterialFolder = "#K4:/Data/common/materials/";
    char const * const g_pcBillboardMeshFolder     = "#K4:/Data/common/meshes/";

    bool          s_bSampleEditorStep = false;
    // Set only when the device was created here; null for one found already installed, which is
    // how the close knows to leave that one alone.
    eCAPIDevice * s_pSampleDevice     = nullptr;
    // Whether the generator opened its device (a test's world, written
    // without it, has no billboards, whatever device the test holds).
    bool s_bSampleDeviceOpen = false;

    // The device's factory and the context's installed device, reachable
    // for the generator.
    class aCSampleDX9Device : public eCDX9Device
    {
    public:
        using eCDX9Device::sCreateDevice;
        using eCDX9Device::sFinit;
        using eCDX9Device::sInit;
    };
    class aCSampleGfxContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Whether an entity of the graph has a tree component.
    bool HasSampleTrees(eCNode * a_pNode)
    {
        // The loop takes the siblings and the recursion the children, so a null start, as under a
        // leaf, simply yields false. The search ends at the first tree found.
        for (eCNode * pNode = a_pNode; pNode; pNode = pNode->GetNextNeighbour())
        {
            eCEntity * pEntity = pNode->QueryEntity();
            if ((pEntity && pEntity->GetPropertySet(eEPropertySetType_SpeedTree)) ||
                HasSampleTrees(pNode->GetFirstChild()))
                return true;
        }
        return false;
    }
} // namespace

bool g_OpenSampleGfxDevice()
{
    // A device found here leaves s_pSampleDevice as it is. A second open after a successful first
    // one therefore returns true and the close still releases the device.
    s_bSampleDeviceOpen = eCGfxContextAdmin::sGetAPIDevice() != nullptr;
    if (s_bSampleDeviceOpen)
        return true;
    d3d9::ResetSystem();
    aCSampleDX9Device::sInit();
    eCAPIDevice::eSAPIStartParameters Parameters = {};
    Parameters.m_hWindow                         = reinterpret_cast<HWND>(0x1234);
    Parameters.m_u32BehaviourFlags               = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    Parameters.m_bWindowed                       = true;
    Parameters.m_u32Width                        = 64;
    Parameters.m_u32Height                       = 64;
    Parameters.m_u32RefreshRate                  = 60;
    Parameters.m_u32BackBufferFormat             = D3DFMT_X8R8G8B8;
    Parameters.m_u32DepthStencilFormat           = D3DFMT_D24S8;
    if (aCSampleDX9Device::sCreateDevice(0, Parameters, &s_pSampleDevice) != bEResult_Ok || !s_pSampleDevice)
    {
        // The open flag is still false from the check at the top, so a failed open leaves no
        // device and no flag behind, and sFinit undoes the sInit above.
        s_pSampleDevice = nullptr;
        aCSampleDX9Device::sFinit();
        return false;
    }
    aCSampleGfxContexts::SetDevice(s_pSampleDevice);
    s_bSampleDeviceOpen = true;
    return true;
}

void g_CloseSampleGfxDevice()
{
    s_bSampleDeviceOpen = false;
    if (!s_pSampleDevice)
        return;
    // Taken out of the context admin before the release, so that sGetAPIDevice never hands out a
    // released device.
    aCSampleGfxContexts::SetDevice(nullptr);
    s_pSampleDevice->Release();
    s_pSampleDevice = nullptr;
    aCSampleDX9Device::sFinit();
}

bool g_IsSampleEditorStep()
{
    return s_bSampleEditorStep;
}

bCString g_GetSampleEditorMaterialPath()
{
    return bCString(g_pcBillboardMaterialFolder);
}

bCString g_GetSampleEditorMeshPath()
{
    return bCString(g_pcBillboardMeshFolder);
}

void g_AddSampleTreeBillboards(gCDynamicLayer & a_Layer)
{
    eCEntityDynamicContext * pContext = a_Layer.GetDynamicContext();
    if (!s_bSampleDeviceOpen || !eCGfxContextAdmin::sGetAPIDevice() || !pContext)
        return;
    eCSceneAdmin *     pScene = eCSceneAdmin::GetInstance();
    eCSpeedTreeAdmin * pTrees = eCSpeedTreeAdmin::GetInstance();
    // Tested before the entity is created, so a layer without trees gains no empty billboard
    // entity.
    if (!pScene || !pTrees || !HasSampleTrees(pContext->GetGraph()))
        return;
    eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
    if (!pEntity)
        return;
    // At the origin: the quads stand where their trees stand.
    pEntity->SetName(bCString(g_pcSampleTreeBillboardsName));
    // The tree module collects the trees of the scene's dynamic contexts:
    // the layer's context is one of them while the build runs.
    bool bListed = false;
    for (TSI32 i = 0; i < pScene->GetDynamicEntityContextCount(); ++i)
        bListed = bListed || pScene->GetDynamicEntityContext(i) == pContext;
    // Registered only when the scene does not list it yet. The same flag guards the removal below,
    // so a context that was listed beforehand stays listed.
    if (!bListed)
        pScene->RegisterDynamicEntityContext(*pContext);
    // True for this one call only; code that asks g_IsSampleEditorStep before or after the build
    // gets false.
    s_bSampleEditorStep = true;
    bool const bBuilt   = pTrees->CreateBillboardMesh(bCString("World"), pEntity);
    s_bSampleEditorStep = false;
    if (!bListed)
        pScene->UnregisterDynamicEntityContext(*pContext);
    // A failed build is reported on stderr only: the function returns nothing, so its caller
    // carries on either way.
    if (!bBuilt)
        std::fprintf(stderr, "kalder_sampleworld: the far trees' billboard mesh was not built\n");
}

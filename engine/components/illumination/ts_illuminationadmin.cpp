/*
 * Keeps the scene's lighting data current and answers what light reaches a box, an entity or a
 * room. Once a frame Process brings the static light tree up to date, refreshes the sky cube map
 * and merges light sets that hold the same dynamic lights. Static light searches walk that tree,
 * follow portals between rooms and can fill a memo that spares a later query the walk.
 * ApplyConfiguration builds the shadow maps from the quality options, while image and depth memory
 * is pooled here and reached through hooks installed at program start. Maps are released before
 * the pools, because a released map may hand its images back to them.
 */
#include "engine/components/illumination/ts_illuminationadmin.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "bedrock/container/ts_insertionsort.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_sphericalharmonics.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/illumination/ts_shadowoptions.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticlight_ps.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccubesampler.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

// The set blocks the admin keeps are poisoned while they wait, under the
// address sanitizer.
#if defined(__SANITIZE_ADDRESS__)
#define TS_SET_BLOCK_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature could
// not parse it on the same line as the defined() check.
#define TS_SET_BLOCK_POOL_POISON 1
#endif
#endif
#if defined(TS_SET_BLOCK_POOL_POISON)
#include <sanitizer/asan_interface.h>
// Poisoning makes the address sanitizer report any touch of a block between KeepSetBlock and
// LendSetBlock. Each path that takes a block out of the pool must unpoison it first, with the same
// size, or the next owner's first write is reported.
#define TS_SET_BLOCK_POISON(ADDRESS, SIZE) ASAN_POISON_MEMORY_REGION(ADDRESS, SIZE)
#define TS_SET_BLOCK_UNPOISON(ADDRESS, SIZE) ASAN_UNPOISON_MEMORY_REGION(ADDRESS, SIZE)
#else
#define TS_SET_BLOCK_POISON(ADDRESS, SIZE) static_cast<void>(0)
#define TS_SET_BLOCK_UNPOISON(ADDRESS, SIZE) static_cast<void>(0)
#endif

TS_IMPLEMENT_PROPERTYOBJECT(eCIlluminationAdmin, eCEngineComponentBase)

eCIlluminationAdmin * eCIlluminationAdmin::ms_pLive = nullptr;

namespace
{
    // Geometry entities ask the registered admin for their lights; without
    // one they have none.
    eCLightSet * QueryLightSetOfAdmin(eCGeometryEntity * a_pEntity)
    {
        eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetInstance();
        return pAdmin ? pAdmin->QueryLightSet(a_pEntity) : nullptr;
    }

    // The initialiser is a comma expression: the call installs the hook and the value true only
    // gives the constant something to hold. The hook is thus in place before any admin exists, and
    // the query looks the admin up on each call instead of keeping a pointer.
    [[maybe_unused]] bool const g_bLightSetQueryInstalled =
        (eCGeometryEntity::SetLightSetQuery(&QueryLightSetOfAdmin), true);

    // The depth maps take their memory from the live admin.
    eSShadowMapMemoryHooks MakeShadowMapMemoryHooks()
    {
        // The lambdas capture nothing, so they convert to plain function pointers. Each asks for
        // the live admin when it is called, which lets a depth map outlive the admin or exist
        // before it; the three that hand out memory then return null.
        eSShadowMapMemoryHooks Hooks;
        Hooks.m_pfnAllocateImage = [](eCGfxShared::eSGfxLayersDesc const & a_Desc) -> eCGfxImageData *
        {
            eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
            return pAdmin ? pAdmin->AllocateShadowMapImage(a_Desc) : nullptr;
        };
        // A freed image normally goes back to the admin's pool together with its reference.
        // Without an admin there is no pool, so the reference is dropped here instead; otherwise
        // the image would leak.
        Hooks.m_pfnFreeImage = [](eCGfxImageData * a_pImage)
        {
            if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
                pAdmin->FreeShadowMapImage(a_pImage);
            else if (a_pImage)
                a_pImage->ReleaseReference();
        };
        Hooks.m_pfnGetWorkingBuffer = [](TSI32 a_iSize) -> eCGfxImageData *
        {
            eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
            return pAdmin ? pAdmin->GetShadowMapWorkingBuffer(a_iSize) : nullptr;
        };
        Hooks.m_pfnGetDepthBuffer = [](TSI32 a_iSize) -> void *
        {
            eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
            return pAdmin ? pAdmin->GetShadowMapDepthBuffer(a_iSize) : nullptr;
        };
        return Hooks;
    }

    [[maybe_unused]] bool const g_bShadowMapMemoryInstalled =
        (eCDepthMap::SetMemoryHooks(MakeShadowMapMemoryHooks()), true);

    // One set of hooks for the whole program, not one per admin: it survives the admin and can be
    // set before one is made. Each entry is tested for null before it is called, so a program
    // without a shadow mask installs nothing.
    eCIlluminationAdmin::eSShadowMaskHooks g_ShadowMaskHooks;

    // The materials free the shadow-map memory when they let go of their
    // device data.
    [[maybe_unused]] bool const g_bShadowMapReleaseInstalled =
        (eCShaderMaterialAdmin::SetShadowMapBufferRelease(
             []
             {
                 if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
                     pAdmin->DeleteShadowMapBuffer();
             }),
         true);

    // The frustum database asks for the mask right after its z pass.
    void UpdateShadowMaskOfAdmin()
    {
        if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
            pAdmin->UpdateShadowMask();
    }

    // What the shaders' sky sampler shows: the live admin's cube map.
    eCImageResource2 * IlluminationSkydomeImage()
    {
        eCIlluminationAdmin * pAdmin = eCIlluminationAdmin::GetLiveInstance();
        return pAdmin ? pAdmin->GetSkydomeImage() : nullptr;
    }

    void InstallShadowMaskUpdate(TSBool a_bInstall)
    {
        // The module table is read, changed in one entry and written back as a whole, so the hooks
        // that others have put into it stay as they are.
        eSFrustumRenderModules Modules = eCFrustumDatabase::GetRenderModules();
        Modules.m_pfnUpdateShadowMask  = a_bInstall ? &UpdateShadowMaskOfAdmin : nullptr;
        eCFrustumDatabase::SetRenderModules(Modules);
    }

    constexpr TSU32 IlluminationFourCC(char a, char b, char c, char d)
    {
        // The first character lands in the lowest byte. 'D', 'F', '1', '6' (0x44, 0x46, 0x31,
        // 0x36) gives 0x36314644. The step through TSU8 keeps a character above 127 from being
        // sign-extended over the higher bytes.
        return static_cast<TSU32>(static_cast<TSU8>(a)) | (static_cast<TSU32>(static_cast<TSU8>(b)) << 8) |
               (static_cast<TSU32>(static_cast<TSU8>(c)) << 16) | (static_cast<TSU32>(static_cast<TSU8>(d)) << 24);
    }

    // Lights at or below this weight are dropped from the weighted search, since the test there is
    // strictly greater. It also rejects negative weights, which arise when the box meets a light's
    // range but the box's centre lies beyond it.
    TSF32 const g_fMinimumLightWeight = 0.01f;

    // A range that reaches something: a positive number.
    TSBool IsReachingRange(TSF32 a_fRange)
    {
        // Besides zero and negative ranges this rejects NaN, which fails the first comparison, and
        // infinity, which fails the second. The weight divides by the squared range, so a light
        // must pass here before it is weighed.
        return a_fRange > 0.0f && std::isfinite(a_fRange);
    }

    // What VisitStaticLight needs, handed through the tree's untyped user pointer. The pointers
    // refer to objects of the caller of Visit and are used only during that walk.
    struct SStaticSearch
    {
        eTSphereTree<eCStaticLight_PS *> const * m_pTree;
        bCBox const *                            m_pBox;
        bTValArray<eCStaticLight_PS *> *         m_pLights;
    };

    // bCSphere::Intersects(bCBox), comparison for comparison, inline: the
    // search asks it of every node it reaches.
    TSBool SphereMeetsBox(bCVector const & a_vecCentre, TSF32 a_fRadius, bCBox const & a_Box)
    {
        // Compares axis by axis, that is, the cube around the sphere with the box, and touching
        // counts as meeting. A sphere at the origin with radius 1 meets a box that starts at (0.9,
        // 0.9, 0.9), though that corner is about 1.56 away. The negated form makes a NaN on any
        // axis answer no.
        for (TSI32 i = 0; i < 3; ++i)
            if (!(a_Box.GetMin()[i] <= a_vecCentre[i] + a_fRadius && a_vecCentre[i] - a_fRadius <= a_Box.GetMax()[i]))
                return TSFalse;
        return TSTrue;
    }

    // FindStaticLights: every static light whose range meets the box.
    TSI32 VisitStaticLight(TSI32 a_iNode, void * a_pUserData)
    {
        SStaticSearch & Search = *static_cast<SStaticSearch *>(a_pUserData);
        auto const &    Tree   = *Search.m_pTree;
        if (!(Tree.GetFlags(a_iNode) & eCSphereTreeBase::eENodeFlag_Leaf))
        {
            // An inner node's sphere encloses what lies below it, so a miss here skips the whole
            // branch. Leaves are tested against the light's own range further down.
            bCSphere const & Sphere = Tree.GetSphere(a_iNode);
            return SphereMeetsBox(Sphere.GetPosition(), Sphere.GetRadius(), *Search.m_pBox)
                       ? eCSphereTreeBase::eEVisitResult_Enter
                       : eCSphereTreeBase::eEVisitResult_Skip;
        }
        eCStaticLight_PS * const pLight = Tree.GetObject(a_iNode);
        if (!pLight)
            return eCSphereTreeBase::eEVisitResult_Skip;
        if (!pLight->IsAmbient())
        {
            if (pLight->IsBoxInRange(*Search.m_pBox))
                Search.m_pLights->Add(pLight);
            return eCSphereTreeBase::eEVisitResult_Skip;
        }
        // The ambient light's range test (IsBoxInRange) read from its
        // fields: its class is final, so no call is virtual.
        auto const & Ambient = static_cast<eCStaticAmbientLight_PS const &>(*pLight);
        if (IsReachingRange(Ambient.GetRange()) &&
            SphereMeetsBox(Ambient.GetPosition(), Ambient.GetRange(), *Search.m_pBox))
            Search.m_pLights->Add(pLight);
        return eCSphereTreeBase::eEVisitResult_Skip;
    }

    // The box's six bounds.
    void ReadBox(bCBox const & a_Box, TSF32 (&a_arrBox)[6])
    {
        for (TSI32 i = 0; i < 3; ++i)
        {
            a_arrBox[i]     = a_Box.GetMin()[i];
            a_arrBox[i + 3] = a_Box.GetMax()[i];
        }
    }

    // Bit for bit: a NaN equals its own bits, and -0 is not +0.
    template <std::size_t N> TSBool SameBits(TSF32 const (&a_arrLeft)[N], TSF32 const (&a_arrRight)[N])
    {
        // Comparing bytes instead of values errs on the strict side for the memo: a box with -0
        // where +0 stood is searched again, while a box holding a NaN can still match itself,
        // which a float comparison would never allow.
        return std::memcmp(a_arrLeft, a_arrRight, sizeof(a_arrLeft)) == 0;
    }

    // VisitStaticLight of the weighted search, called inline by the walk:
    // the box and the centre held by the visitor, the same tests and the
    // same weights in the same order.
    struct SWeightedVisit
    {
        // The tree is held by reference, but the box and its centre are copies, so the inline walk
        // need not fetch them through a pointer for each node. m_pWeighted must have room for
        // ms_iWeightedCandidates entries; the visitor stops the walk when they are used up.
        eTSphereTree<eCStaticLight_PS *> const &    m_Tree;
        bCBox const                                 m_Box;
        bCVector const                              m_vecCentre;
        eCIlluminationAdmin::eSWightedStaticLight * m_pWeighted;
        TSI32                                       m_iWeighted;
        // The tested lights, when asked for (-1 once more were tested than
        // it holds).
        eCIlluminationAdmin::eSStaticLightSearchMemo * m_pMemo;

        TSI32 operator()(TSI32 a_iNode)
        {
            if (!(m_Tree.GetFlags(a_iNode) & eCSphereTreeBase::eENodeFlag_Leaf))
            {
                bCSphere const & Sphere = m_Tree.GetSphere(a_iNode);
                return SphereMeetsBox(Sphere.GetPosition(), Sphere.GetRadius(), m_Box)
                           ? eCSphereTreeBase::eEVisitResult_Enter
                           : eCSphereTreeBase::eEVisitResult_Skip;
            }
            eCStaticLight_PS * const pLight = m_Tree.GetObject(a_iNode);
            // Only ambient lights are weighed.
            if (!pLight || !pLight->IsAmbient())
                return eCSphereTreeBase::eEVisitResult_Skip;
            // The cast relies on IsAmbient having just answered yes. The light is noted before its
            // range is tested, so the memo also lists lights that were tested and missed: a later
            // change of range or position could bring one of those in, and the memo must notice
            // it.
            auto const &     Ambient  = static_cast<eCStaticAmbientLight_PS const &>(*pLight);
            TSF32 const      fRange   = Ambient.GetRange();
            bCVector const & vecLight = Ambient.GetPosition();
            if (m_pMemo)
                Note(Ambient);
            if (!IsReachingRange(fRange) || !SphereMeetsBox(vecLight, fRange, m_Box))
                return eCSphereTreeBase::eEVisitResult_Skip;
            bCFloatColor const & Color      = Ambient.GetColor();
            TSF32 const          fDistance2 = (vecLight - m_vecCentre).GetSquareMagnitude();
            // Weight is the colour's luminance times a falloff that reaches 0 at the range. A
            // white light (1, 1, 1) has luminance 1; with range 10 and the box's centre 5 away it
            // weighs 1 × (1 - 25 / 100) = 0.75. The light's intensity takes no part in the weight.
            TSF32 const fLuminance = 0.3f * Color.GetRed() + 0.59f * Color.GetGreen() + 0.11f * Color.GetBlue();
            TSF32 const fWeight    = fLuminance * (1.0f - fDistance2 / (fRange * fRange));
            if (fWeight > g_fMinimumLightWeight)
            {
                m_pWeighted[m_iWeighted].m_pLight  = pLight;
                m_pWeighted[m_iWeighted].m_fWeight = fWeight;
                ++m_iWeighted;
                // The light just noted is the last in the memo, so its bit is the count less one:
                // the third noted light sets bit 2. Once the memo has overflowed its count is -1,
                // and no bit is set.
                if (m_pMemo && m_pMemo->m_iLights > 0)
                    m_pMemo->m_u32Kept |= 1u << (m_pMemo->m_iLights - 1);
            }
            // Stopping as soon as the array is full keeps the next hit from writing past its end.
            // Lights the walk has not met by then are left out even if they would weigh more.
            return m_iWeighted >= eCIlluminationAdmin::ms_iWeightedCandidates ? eCSphereTreeBase::eEVisitResult_Stop
                                                                              : eCSphereTreeBase::eEVisitResult_Skip;
        }

        void Note(eCStaticAmbientLight_PS const & a_Light)
        {
            // A count of -1 is sticky: once more lights were tested than the memo holds, it stays
            // unusable for the rest of the walk. FindWeighted turns that into a zero tree stamp at
            // its end.
            TSI32 & iLights = m_pMemo->m_iLights;
            if (iLights < 0 || iLights >= eCIlluminationAdmin::eSStaticLightSearchMemo::ms_iMaxLights)
            {
                iLights = -1;
                return;
            }
            m_pMemo->m_arrLights[iLights]   = &a_Light;
            m_pMemo->m_arrVersions[iLights] = a_Light.GetWeighedFieldsVersion();
            ++iLights;
        }
    };

    // The light's portal room (null outdoors).
    eCPortalRoom_PS * RoomOf(eCStaticLight_PS const & a_Light)
    {
        // A light on no geometry entity counts as outdoors, just like one whose entity lies in no
        // room. Null therefore is a place of its own, and two nulls compare as the same place.
        eCGeometryEntity const * const pEntity = a_Light.GetGeometryEntity();
        return pEntity ? pEntity->GetFrustumElementItem().GetPortalRoom() : nullptr;
    }

    // RoomOf for a search that has asked once whether the portal admin
    // holds a room.
    eCPortalRoom_PS * RoomOf(eCStaticLight_PS const & a_Light, TSBool a_bAnyRoom)
    {
        eCGeometryEntity const * const pEntity = a_Light.GetGeometryEntity();
        return pEntity ? pEntity->GetFrustumElementItem().GetPortalRoom(a_bAnyRoom) : nullptr;
    }

    TSBool IsAnyPortalRoom()
    {
        eCPortalAdmin const * const pPortals = eCPortalAdmin::GetInstance();
        return pPortals && pPortals->GetPortalRooms().GetCount() > 0;
    }
} // namespace

// ---------------------------------------------------------------------------
// Module
// ---------------------------------------------------------------------------

eCIlluminationAdmin::CProcessor::~CProcessor()
{
    // A processor that goes while still registered takes itself out, so the registry does not keep
    // a pointer to a destroyed object.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void eCIlluminationAdmin::CProcessor::OnProcess()
{
    if (m_pAdmin)
        m_pAdmin->Process();
}

eCIlluminationAdmin * eCIlluminationAdmin::GetInstance()
{
    static eTModuleAccessor<eCIlluminationAdmin> s_Accessor("eCIlluminationAdmin");
    return s_Accessor.Get();
}

eCIlluminationAdmin::eCIlluminationAdmin()
{
    // The live pointer is set before anything is registered, so the hooks that look for a live
    // admin find this one from here on. The processor's back pointer is likewise set before it is
    // registered, because OnProcess does nothing without it.
    ms_pLive = this;
    g_RegisterEngineComponent(*this, "eCIlluminationAdmin");
    m_Processor.m_pAdmin    = this;
    eCProcessor & Processor = eCProcessor::GetInstance();
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    Processor.Register(&m_Processor);
}

eCIlluminationAdmin::~eCIlluminationAdmin()
{
    // The processor is cut off first, so no Process can run on an admin that is being taken apart.
    // The live pointer is cleared last: while the maps are released their images still find the
    // pool, and DeleteShadowMapBuffer, which must come after them, releases what they returned.
    m_Processor.m_pAdmin = nullptr;
    eCProcessor::GetInstance().Unregister(&m_Processor);
    DetachAll();
    ReleaseShadowMaps();
    if (g_ShadowMaskHooks.m_pfnRelease)
        g_ShadowMaskHooks.m_pfnRelease(*this);
    DeleteShadowMapBuffer();
    delete m_pShadowOptions;
    if (ms_pLive == this)
        ms_pLive = nullptr;
}

TSU16 eCIlluminationAdmin::GetVersion() const
{
    return 1;
}

bEResult eCIlluminationAdmin::Create()
{
    if (IsValid())
        return bEResult_Ok;
    // DetachAll rebuilds the tree with the same three values; change them in both places or
    // neither. An admin that is already valid returns before this line, so a second Create does
    // not empty a tree in use.
    m_StaticLightTree.Create(1.0f, 2048.0f, 32768.0f);
    return eCEngineComponentBase::Create();
}

void eCIlluminationAdmin::Destroy()
{
    m_arrLightSets.RemoveAll();
    m_iLightSetHoles = 0;
    m_arrDynamicLights.RemoveAll();
    m_bRenderStaticLights = TSFalse;
    eCEngineComponentBase::Destroy();
}

void eCIlluminationAdmin::DetachAll()
{
    // The sets and the static lights outlive the admin at exit: they are
    // told nothing, but nothing of theirs is kept either.
    m_arrLightSets.RemoveAll();
    m_iLightSetHoles = 0;
    m_arrDynamicLights.RemoveAll();
    ReleasePooledBlocks();
    // Each light still in the tree is told that it has no place there any more before the tree is
    // made anew. Otherwise it would carry an id into the new tree and could later move or remove
    // another light's node.
    for (TSI32 i = 0; i < m_StaticLightTree.GetNodeArraySize(); ++i)
        if (m_StaticLightTree.IsLeafInUse(i))
            if (eCStaticLight_PS * const pLight = m_StaticLightTree.GetObject(i))
                pLight->SetSphereTreeID(eCStaticLight_PS::ms_u32NotInTree);
    m_StaticLightTree.Create(1.0f, 2048.0f, 32768.0f);
}

bEResult eCIlluminationAdmin::PostInitialize()
{
    bEResult const enuResult = eCEngineComponentBase::PostInitialize();
    // The image is created before the sampler is given its source, and the configuration is
    // applied last because it may create shadow maps that need the rest in place. The base class's
    // result is returned whatever these steps bring.
    CreateSkydomeImage("eCIlluminationAdmin::PostInitialize");
    eCColorSrcSkydomeSampler::SetSkydomeImageSource(&IlluminationSkydomeImage);
    InstallShadowMaskUpdate(TSTrue);
    ApplyConfiguration();
    return enuResult;
}

bEResult eCIlluminationAdmin::Shutdown()
{
    // The frustum database's hook is removed first, so no mask is requested while maps and buffers
    // go. After that the order is the destructor's: maps, the mask's own data, then the shared
    // memory.
    InstallShadowMaskUpdate(TSFalse);
    ReleaseShadowMaps();
    if (g_ShadowMaskHooks.m_pfnRelease)
        g_ShadowMaskHooks.m_pfnRelease(*this);
    DeleteShadowMapBuffer();
    DetachAll();
    ReleaseSkydomeImage();
    m_PackedShadowMap.Destroy();
    return bEResult_Ok;
}

void eCIlluminationAdmin::SetShadowMaskHooks(eSShadowMaskHooks const & a_Hooks)
{
    g_ShadowMaskHooks = a_Hooks;
}

eCIlluminationAdmin::eSShadowMaskHooks const & eCIlluminationAdmin::GetShadowMaskHooks()
{
    return g_ShadowMaskHooks;
}

void eCIlluminationAdmin::ReleaseShadowMaps()
{
    // The two maps are owned differently: the cascade is reference counted and may live on
    // elsewhere, the terrain map belongs to the admin alone and is destroyed and deleted.
    if (m_pCascadeShadowMap)
        m_pCascadeShadowMap->ReleaseReference();
    m_pCascadeShadowMap           = nullptr;
    // Without a cascade GetFrameShadows counts from 0. A start value left at 5 would make it
    // report 0 - 5, which as an unsigned number is 4294967291 passes.
    m_FrameStart.m_u32SplitPasses = 0;
    if (m_pTerrainShadowMap)
    {
        m_pTerrainShadowMap->Destroy();
        delete m_pTerrainShadowMap;
    }
    m_pTerrainShadowMap = nullptr;
    // Called after both pointers are null, so the shadow mask code sees that the maps are gone and
    // can let go of what it kept of them.
    if (g_ShadowMaskHooks.m_pfnSetShadowMaps)
        g_ShadowMaskHooks.m_pfnSetShadowMaps(*this);
}

namespace
{
    eCIlluminationAdmin::eFPrecipitationHook g_pfnIlluminationPrecipitationReset   = nullptr;
    eCIlluminationAdmin::eFPrecipitationHook g_pfnIlluminationPrecipitationRestore = nullptr;

    void IlluminationPrecipitation(eCIlluminationAdmin::eFPrecipitationHook a_pfnHook)
    {
        // The lookup goes through the scene on each call and keeps nothing. Without a scene, a
        // world entity, its precipitation set or a hook, the call does nothing, so resets during
        // start and exit need no check by the caller.
        eCSceneAdmin *        pScene = eCSceneAdmin::GetInstance();
        eCEntity *            pWorld = pScene ? pScene->GetEntityByName(bCString("World_MCP")) : nullptr;
        eCEntityPropertySet * pSet   = pWorld ? pWorld->GetPropertySet(eEPropertySetType_Precipitation) : nullptr;
        if (a_pfnHook && pSet)
            a_pfnHook(*pSet);
    }
} // namespace

namespace
{
    eCIlluminationAdmin::eFSkydomeCast          g_pfnIlluminationSkydomeCast   = nullptr;
    eCIlluminationAdmin::eFSkydomeCubemapUpdate g_pfnIlluminationSkydomeUpdate = nullptr;
} // namespace

void eCIlluminationAdmin::SetSkydomeCast(eFSkydomeCast a_pfnCast)
{
    g_pfnIlluminationSkydomeCast = a_pfnCast;
}

void eCIlluminationAdmin::SetSkydomeCubemapUpdate(eFSkydomeCubemapUpdate a_pfnUpdate)
{
    g_pfnIlluminationSkydomeUpdate = a_pfnUpdate;
}

void eCIlluminationAdmin::UpdateSkydomeCubemap()
{
    // Three things must be present: image data, the update hook and a sky in the world. The image
    // data is null between ResetResources and RestoreResources, and then the frame passes without
    // an update.
    eCGfxImageData * pCubemap = m_pSkydomeImage ? m_pSkydomeImage->GetImageData() : nullptr;
    if (!pCubemap || !g_pfnIlluminationSkydomeUpdate)
        return;
    if (eCSkydome_PS * pSky = GetSkydome())
        g_pfnIlluminationSkydomeUpdate(*pSky, pCubemap);
}

void eCIlluminationAdmin::CreateSkydomeImage(char const * a_pcLabel)
{
    // The image object is created once and kept; only its data is made anew on a second call.
    // RestoreResources relies on this, so whoever holds the image keeps a valid pointer over a
    // device reset.
    if (!m_pSkydomeImage)
        m_pSkydomeImage = eCResource2::CreateImage();
    if (!m_pSkydomeImage)
        return;
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width        = ms_u32SkydomeCubemapSize;
    Desc.m_u32Height       = ms_u32SkydomeCubemapSize;
    Desc.m_u8CubeMap       = 1;
    Desc.m_u32MipLevels    = 1;
    Desc.m_u32Usage        = 1; // render target
    Desc.m_enuFormat       = eCGfxShared::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool         = eCGfxShared::eEPoolType_Default;
    Desc.m_pcLabel         = a_pcLabel;
    eCGfxImageData * pCube = new eCGfxImageData;
    if (pCube->Create(Desc) == bEResult_Ok)
        m_pSkydomeImage->SetImageData(pCube);
    else
        m_pSkydomeImage->SetImageData(nullptr);
    // Drops the reference this function got from new, on the success and the failure path alike.
    // After a failed Create the image was given null, so no half-made cube is shown.
    pCube->ReleaseReference();
}

void eCIlluminationAdmin::ReleaseSkydomeImage()
{
    if (!m_pSkydomeImage)
        return;
    m_pSkydomeImage->SetImageData(nullptr);
    eCResource2::ReleaseResource(m_pSkydomeImage);
    m_pSkydomeImage = nullptr;
}

eCSkydome_PS * eCIlluminationAdmin::GetSkydome() const
{
    eCSceneAdmin *        pScene = eCSceneAdmin::GetInstance();
    eCEntity *            pWorld = pScene ? pScene->GetEntityByName(bCString("World_MCP")) : nullptr;
    // The set is found by its class name and turned into the sky type by the installed hook, so
    // this module needs no knowledge of that class. Without the hook the answer is null even when
    // the set exists.
    eCEntityPropertySet * pSet   = pWorld ? pWorld->GetPropertySet(bCString("eCSkydome_PS")) : nullptr;
    return pSet && g_pfnIlluminationSkydomeCast ? g_pfnIlluminationSkydomeCast(pSet) : nullptr;
}

void eCIlluminationAdmin::SetPrecipitationHooks(eFPrecipitationHook a_pfnReset, eFPrecipitationHook a_pfnRestore)
{
    g_pfnIlluminationPrecipitationReset   = a_pfnReset;
    g_pfnIlluminationPrecipitationRestore = a_pfnRestore;
}

bEResult eCIlluminationAdmin::ResetResources(TSBool a_bFull)
{
    // First half of a device reset; RestoreResources is the second. Only the sky image's data is
    // dropped: the image object stays, and its presence tells RestoreResources to build the data
    // again. The shadow maps go entirely and come back through ApplyConfiguration.
    for (TSI32 i = 0; i < m_arrDynamicLights.GetCount(); ++i)
        m_arrDynamicLights[i]->ResetResources(a_bFull);
    IlluminationPrecipitation(g_pfnIlluminationPrecipitationReset);
    if (m_pSkydomeImage)
        m_pSkydomeImage->SetImageData(nullptr);
    ReleaseShadowMaps();
    DeleteShadowMapBuffer();
    return bEResult_Ok;
}

bEResult eCIlluminationAdmin::RestoreResources(TSBool a_bFull)
{
    for (TSI32 i = 0; i < m_arrDynamicLights.GetCount(); ++i)
        m_arrDynamicLights[i]->RestoreResources(a_bFull);
    if (m_pSkydomeImage)
        CreateSkydomeImage(nullptr);
    IlluminationPrecipitation(g_pfnIlluminationPrecipitationRestore);
    ApplyConfiguration();
    return bEResult_Ok;
}

void eCIlluminationAdmin::ApplyConfiguration()
{
    // Options are rebuilt only when the quality name differs from the one they were made for. The
    // function runs at start and after each device reset, and may run again at any time: what it
    // finds in place is adjusted or replaced, and what the options switch off is released.
    bCString const strQuality = eSRenderOptions::GetInstance().m_ShadowsQuality.Get();
    if (!m_pShadowOptions || m_pShadowOptions->GetQuality() != strQuality)
    {
        delete m_pShadowOptions;
        m_pShadowOptions = new eSShadowOptions(strQuality);
    }
    eSShadowOptions const & Options = *m_pShadowOptions;
    if (g_ShadowMaskHooks.m_pfnApplyConfiguration)
        g_ShadowMaskHooks.m_pfnApplyConfiguration(*this, Options);

    eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
    // Without a material admin there is no one to ask for the format the device supports, so the
    // packed map falls back to A8R8G8B8.
    eEDepthMapFormat const        enuDirectional =
        pMaterials ? pMaterials->GetDirectionalLightShadowMapFormat() : eEDepthMapFormat_A8R8G8B8;
    m_PackedShadowMap.Create(ms_iPackedShadowMapSize, enuDirectional);

    for (TSI32 i = 0; i < m_arrDynamicLights.GetCount(); ++i)
        m_arrDynamicLights[i]->ApplyConfiguration();

    TSI32 const iDetailSize = Options.GetCheckedDetailShadowMapSize();
    if (Options.m_EnableDetailShadows.Get() && iDetailSize > 0)
    {
        if (!m_pCascadeShadowMap)
        {
            m_pCascadeShadowMap = static_cast<eCCascadeShadowMap *>(eCCascadeShadowMap::CreateObject());
            if (m_pCascadeShadowMap)
                m_pCascadeShadowMap->Create();
            m_FrameStart.m_u32SplitPasses = 0; // a new cascade counts from 0
        }
        if (m_pCascadeShadowMap)
        {
            // The settings are applied to an existing cascade as well as to a new one, so a
            // changed quality takes effect without recreating the object.
            m_pCascadeShadowMap->SetShadowMapSize(iDetailSize);
            m_pCascadeShadowMap->SetSplitCount(Options.GetCheckedDetailShadowMapCount());
            m_pCascadeShadowMap->SetMaxDistance(Options.GetCheckedDetailShadowMapViewRange());
            m_pCascadeShadowMap->SetLogSplitFactor(Options.m_DetailShadowMapSplitFactor.Get());
        }
    }
    else
    {
        // Two cases arrive here, and only one is an error. Detail shadows that are switched off
        // release the cascade silently; shadows switched on with a size of 0 or less, the checked
        // getter's answer for a bad value, do the same but report a fault.
        if (Options.m_EnableDetailShadows.Get())
            bCErrorAdmin::GetInstance().CallFaultError(
                "eCIlluminationAdmin::ApplyConfiguration - the detail shadow map size is out of range: no cascade",
                "engine/components/illumination/ts_illuminationadmin", __LINE__);
        if (m_pCascadeShadowMap)
            m_pCascadeShadowMap->ReleaseReference();
        m_pCascadeShadowMap           = nullptr;
        m_FrameStart.m_u32SplitPasses = 0;
    }

    TSI32 const iTerrainSize = Options.GetCheckedTerrainShadowMapSize();
    if (!Options.m_EnableTerrainShadows.Get())
    {
        if (m_pTerrainShadowMap)
        {
            m_pTerrainShadowMap->Destroy();
            delete m_pTerrainShadowMap;
        }
        m_pTerrainShadowMap = nullptr;
    }
    else if (!m_pTerrainShadowMap)
    {
        if (iTerrainSize > 0)
        {
            // The new map is handed its culling flags at once, before the hook at the end of this
            // function makes it known to the shadow mask code.
            m_pTerrainShadowMap = new eCShadowMapDirectionalLight2VS;
            m_pTerrainShadowMap->Create(iTerrainSize);
            m_pTerrainShadowMap->SetCullingFlags(ms_u32TerrainCullValue, ms_u32TerrainCullMask);
        }
        else
            bCErrorAdmin::GetInstance().CallFaultError(
                "eCIlluminationAdmin::ApplyConfiguration - the terrain shadow map size is out of range: no map",
                "engine/components/illumination/ts_illuminationadmin", __LINE__);
    }
    if (g_ShadowMaskHooks.m_pfnSetShadowMaps)
        g_ShadowMaskHooks.m_pfnSetShadowMaps(*this);
}

// ---------------------------------------------------------------------------
// Shadow maps and their memory
// ---------------------------------------------------------------------------

TSU32 eCIlluminationAdmin::GetShadowMapBytesPerPixel(eCGfxShared::eEColorFormat a_enuFormat)
{
    // The switch runs on the raw number because some codes are four-character codes that the
    // enumeration need not list. The result only feeds the byte count: a 1024 × 1024 image counts
    // 2097152 bytes at two bytes a pixel and 4194304 at four.
    switch (static_cast<TSU32>(a_enuFormat))
    {
    case 23:
    case 80:
    case 111:
    case IlluminationFourCC('D', 'F', '1', '6'):
        return 2;
    case 115:
        return 8;
    default:
        // 21, 22, 75, 77, 112, 114, "DF24"; and what is not listed.
        return 4;
    }
}

eCGfxImageData * eCIlluminationAdmin::AllocateShadowMapImage(eCGfxShared::eSGfxLayersDesc const & a_Desc)
{
    for (size_t i = 0; i < m_arrFreeImages.size(); ++i)
    {
        // Only width, height and format decide whether a pooled image fits, and the first that
        // matches is taken. Usage, pool and label are not compared, so requests that differ in
        // those must not share size and format.
        eCGfxShared::eSGfxLayersDesc const & Pooled = m_arrFreeImages[i].m_Desc;
        if (Pooled.m_u32Width == a_Desc.m_u32Width && Pooled.m_u32Height == a_Desc.m_u32Height &&
            Pooled.m_enuFormat == a_Desc.m_enuFormat)
        {
            // The pointer is copied out before the erase, since Pooled and the entry itself are
            // gone after it. The byte count is left alone: it was raised when the image was
            // created and has covered it in the pool too.
            eCGfxImageData * const pImage = m_arrFreeImages[i].m_pImage;
            m_arrFreeImages.erase(m_arrFreeImages.begin() + static_cast<std::ptrdiff_t>(i));
            return pImage;
        }
    }
    if (!eCGfxAdmin::GetInstance())
        return nullptr;
    eCGfxImageData * const pImage = new eCGfxImageData;
    if (pImage->Create(a_Desc) != bEResult_Ok || !pImage->IsValid())
    {
        // Create may fail or may leave an image that is not valid; both are released here, and the
        // count is raised only past this point, so it covers only images that exist.
        pImage->ReleaseReference();
        return nullptr;
    }
    m_u32UsedShadowMapBytes += a_Desc.m_u32Width * a_Desc.m_u32Height * GetShadowMapBytesPerPixel(a_Desc.m_enuFormat);
    return pImage;
}

void eCIlluminationAdmin::FreeShadowMapImage(eCGfxImageData * a_pImage)
{
    if (!a_pImage)
        return;
    // The memory stays held (and counted) for the next request.
    m_arrFreeImages.push_back(SPooledImage{a_pImage->GetLayersDescription(), a_pImage});
}

eCGfxImageData * eCIlluminationAdmin::GetShadowMapWorkingBuffer(TSI32 a_iSize)
{
    // Working buffers are made once per size and shared by every map of that size. The caller gets
    // a borrowed pointer and must not release it; it holds until DeleteShadowMapBuffer.
    auto const itFound = m_mapWorkingBuffers.find(a_iSize);
    if (itFound != m_mapWorkingBuffers.end())
        return itFound->second;
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx || a_iSize <= 0)
        return nullptr;
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width          = static_cast<TSU32>(a_iSize);
    Desc.m_u32Height         = static_cast<TSU32>(a_iSize);
    Desc.m_u32MipLevels      = 1;
    Desc.m_u32Usage          = eCDepthMap::ms_u32UsageTarget;
    Desc.m_enuPool           = static_cast<eCGfxShared::eEPoolType>(0);
    Desc.m_pcLabel           = "eCIlluminationAdmin::GetShadowMapWorkingBuffer";
    // Tried in this order, and the first format the device accepts as a target is taken. The depth
    // pass needs some colour target beside its depth buffer, so the order is a preference, not a
    // requirement on the contents. If none is accepted, the caller gets null and nothing is
    // cached.
    TSU32 const arrFormats[] = {IlluminationFourCC('N', 'U', 'L', 'L'), 23, 22};
    TSBool      bFound       = TSFalse;
    for (TSU32 u32Format : arrFormats)
    {
        Desc.m_enuFormat = static_cast<eCGfxShared::eEColorFormat>(u32Format);
        if (pGfx->GetAccessToContext().CheckDeviceFormat(Desc, false) == bEResult_Ok)
        {
            bFound = TSTrue;
            break;
        }
    }
    if (!bFound)
        return nullptr;
    eCGfxImageData * const pImage = new eCGfxImageData;
    if (pImage->Create(Desc) != bEResult_Ok || !pImage->IsValid())
    {
        pImage->ReleaseReference();
        return nullptr;
    }
    m_u32UsedShadowMapBytes += 4u * static_cast<TSU32>(a_iSize) * static_cast<TSU32>(a_iSize);
    m_mapWorkingBuffers[a_iSize] = pImage;
    return pImage;
}

void * eCIlluminationAdmin::GetShadowMapDepthBuffer(TSI32 a_iSize)
{
    if (a_iSize > ms_iMaxDepthBufferSize || a_iSize <= 0)
        return nullptr;
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    // There is one depth buffer for all sizes, and it only grows. With a 1024 buffer in hand a
    // request for 512 gets that buffer, while one for 2048 destroys it, takes 4194304 bytes off
    // the count and later adds 16777216. A pointer from an earlier call is therefore stale after a
    // larger request.
    if (m_pDepthBuffer && m_iDepthBufferSize < a_iSize)
    {
        if (pGfx)
            pGfx->GetAccessToMixer().DestroySpecialDepthBuffer(m_pDepthBuffer);
        m_u32UsedShadowMapBytes -= 4u * static_cast<TSU32>(m_iDepthBufferSize) * static_cast<TSU32>(m_iDepthBufferSize);
        m_pDepthBuffer     = nullptr;
        m_iDepthBufferSize = 0;
    }
    if (m_pDepthBuffer)
        return m_pDepthBuffer;
    if (!pGfx)
        return nullptr;
    TSU32 const       u32Size = static_cast<TSU32>(a_iSize);
    void *            pBuffer = nullptr;
    eCGfxMixerAdmin & Mixer   = pGfx->GetAccessToMixer();
    if (Mixer.CreateSpecialDepthBuffer(u32Size, u32Size, eCGfxShared::eEDepthFormat_D24S8, pBuffer) != bEResult_Ok ||
        !pBuffer)
    {
        // Cleared before the second attempt, so that the null test after it judges that attempt
        // alone and not something the first one left behind.
        pBuffer = nullptr;
        if (Mixer.CreateSpecialDepthBuffer(u32Size, u32Size, eCGfxShared::eEDepthFormat_D24X8, pBuffer) !=
                bEResult_Ok ||
            !pBuffer)
            return nullptr;
    }
    m_pDepthBuffer     = pBuffer;
    m_iDepthBufferSize = a_iSize;
    m_u32UsedShadowMapBytes += 4u * u32Size * u32Size;
    return m_pDepthBuffer;
}

void eCIlluminationAdmin::DeleteShadowMapBuffer()
{
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    if (m_pDepthBuffer && pGfx)
        pGfx->GetAccessToMixer().DestroySpecialDepthBuffer(m_pDepthBuffer);
    m_pDepthBuffer     = nullptr;
    m_iDepthBufferSize = 0;
    // The packed map loses its target and its collected cells together, because a cell without a
    // target could not be drawn.
    m_PackedShadowMap.DestroyRenderTarget();
    m_PackedShadowMap.ClearCells();
    for (auto & Entry : m_mapWorkingBuffers)
        if (Entry.second)
            Entry.second->ReleaseReference();
    m_mapWorkingBuffers.clear();
    // The pool holds the reference each image came with, so one release per entry gives it up. The
    // byte count is then set to zero as a whole instead of being worked down entry by entry.
    for (SPooledImage & Entry : m_arrFreeImages)
        Entry.m_pImage->ReleaseReference();
    m_arrFreeImages.clear();
    m_u32UsedShadowMapBytes = 0;
}

TSBool eCIlluminationAdmin::AddPackedShadowCell(TSU8 a_u8Level, bCMatrix const & a_matView,
                                                bCMatrix const & a_matProjection, bCMatrix const & a_matViewProjection,
                                                bCVector2 const & a_vecClipDepth, TSF32 a_fDepthBias,
                                                TSU32 a_u32ChannelMask)
{
    return m_PackedShadowMap.AddCell(a_u8Level, a_matView, a_matProjection, a_matViewProjection, a_vecClipDepth,
                                     a_fDepthBias, a_u32ChannelMask);
}

void eCIlluminationAdmin::UpdatePackedShadowMaps()
{
    m_PackedShadowMap.RenderShadowMap();
}

TSBool eCIlluminationAdmin::CullShadowCell(bCMatrix const & a_matViewProjection, bCFrustum const & a_Frustum)
{
    // Same test as CullShadowCellInverse, for callers that do not have the inverse at hand.
    // Whoever tests one cell against several frusta saves the repeated inversion by calling the
    // other directly.
    return CullShadowCellInverse(a_matViewProjection.GetInverted(), a_Frustum);
}

TSBool eCIlluminationAdmin::CullShadowCellInverse(bCMatrix const & a_matInverse, bCFrustum const & a_Frustum)
{
    bCMatrix const & matInverse = a_matInverse;
    bCVector         arrCorners[8];
    for (TSI32 i = 0; i < 8; ++i)
    {
        // The three bits of i pick a corner of the cell's clip volume, with x and y from -1 to 1
        // and depth from 0 to 1. For i = 5 the corner is (1, -1, 1). The inverse matrix takes it
        // back into the space of the frustum's planes.
        bCVector const vecClip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f);
        arrCorners[i].SetTransformed(vecClip, matInverse);
    }
    for (TSI32 iPlane = 5; iPlane >= 0; --iPlane)
    {
        bCPlane const & Plane    = a_Frustum.GetClippingPlane(iPlane);
        TSF32           fLargest = Plane.ClassifyPoint(arrCorners[0]);
        for (TSI32 i = 1; i < 8; ++i)
            fLargest = std::max(fLargest, Plane.ClassifyPoint(arrCorners[i]));
        // The cell is rejected only if all eight corners lie on the negative side of one and the
        // same plane. True thus means keep, despite the name. The test is conservative: a cell
        // that lies outside but across two planes is kept, and a corner exactly on a plane (0)
        // keeps it too.
        if (fLargest < 0.0f)
            return TSFalse;
    }
    return TSTrue;
}

void eCIlluminationAdmin::UpdateShadowMask()
{
    ++m_u32ShadowMaskUpdates;
    eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
    if (!pMaterials)
        return;
    eCGfxImageData * const pDepth = pMaterials->GetDepthmap();
    if (!pDepth)
    {
        // Without a depth map no mask can be made, and the last one must not stay in use, because
        // it would shade this frame with another frame's shadows.
        pMaterials->SetShadowMask(nullptr);
        return;
    }
    eCGfxImageData * const pMask =
        g_ShadowMaskHooks.m_pfnUpdateShadowMask ? g_ShadowMaskHooks.m_pfnUpdateShadowMask(*this, pDepth) : nullptr;
    // Set even when the hook is missing or returned null, which removes the former mask.
    // m_u32ShadowMasksSet counts only real masks, so comparing it with the update count shows how
    // often an update came to nothing.
    pMaterials->SetShadowMask(pMask);
    if (pMask)
        ++m_u32ShadowMasksSet;
    // The cells belong to the mask just made. They are dropped here so that those collected for
    // the next mask start from an empty list.
    m_PackedShadowMap.ClearCells();
}

eCIlluminationAdmin::eSFrameShadows eCIlluminationAdmin::GetFrameShadows() const
{
    eSFrameShadows Frame;
    // The counters only run up; a frame's share is the difference to what Process noted at its
    // start. Ten updates noted and twelve now give 2. Unsigned subtraction keeps this right even
    // when a counter wraps round.
    Frame.m_u32SplitPasses =
        (m_pCascadeShadowMap ? m_pCascadeShadowMap->GetSplitPassCount() : 0u) - m_FrameStart.m_u32SplitPasses;
    Frame.m_u32MaskUpdates = m_u32ShadowMaskUpdates - m_FrameStart.m_u32MaskUpdates;
    Frame.m_u32MasksSet    = m_u32ShadowMasksSet - m_FrameStart.m_u32MasksSet;
    return Frame;
}

void eCIlluminationAdmin::Process()
{
    // The counters are noted before any work, so what follows belongs to the new frame. Nodes are
    // recomputed before they are integrated, the order the searches below use too. The light sets
    // come last.
    m_FrameStart.m_u32SplitPasses = m_pCascadeShadowMap ? m_pCascadeShadowMap->GetSplitPassCount() : 0u;
    m_FrameStart.m_u32MaskUpdates = m_u32ShadowMaskUpdates;
    m_FrameStart.m_u32MasksSet    = m_u32ShadowMasksSet;
    m_StaticLightTree.ProcessRecomputeQueue();
    m_StaticLightTree.ProcessIntegrationQueue();
    UpdateSkydomeCubemap();
    UpdateLightSets();
}

// ---------------------------------------------------------------------------
// Dynamic lights and light sets
// ---------------------------------------------------------------------------

bEResult eCIlluminationAdmin::RegisterDynamicLightPS(eCDynamicLight_PS * a_pLight)
{
    // A null light or one already listed is refused, so each light stands in the array once. That
    // keeps it from being added twice to a light set, and one deregistration removes it for good.
    // The array does not own its lights.
    if (!a_pLight || m_arrDynamicLights.Contains(a_pLight))
        return bEResult_False;
    m_arrDynamicLights.Add(a_pLight);
    return bEResult_Ok;
}

bEResult eCIlluminationAdmin::DeregisterDynamicLightPS(eCDynamicLight_PS * a_pLight)
{
    return m_arrDynamicLights.Remove(a_pLight) ? bEResult_Ok : bEResult_False;
}

void eCIlluminationAdmin::AddLightSet(eCLightSet * a_pSet)
{
    // The place is noted before the set is added, so it equals the index the set is about to get.
    // RemoveLightSet depends on it to find the set without a search.
    a_pSet->m_iAdminPlace = m_arrLightSets.GetCount();
    m_arrLightSets.Add(a_pSet);
}

namespace
{
    template <typename T> void LendArray(std::vector<bTValArray<T>> & a_arrPool, bTValArray<T> & a_arrOut)
    {
        // Only an array that owns no memory yet takes a pooled one. The swap hands over the
        // allocation without copying and leaves an empty array behind, which pop_back then
        // removes.
        if (a_arrPool.empty() || a_arrOut.GetCapacity() != 0)
            return;
        a_arrOut.Swap(a_arrPool.back());
        a_arrPool.pop_back();
    }

    template <typename T>
    void KeepArray(std::vector<bTValArray<T>> & a_arrPool, bTValArray<T> & a_arrIn, size_t a_uMax, TSI32 a_iSlots)
    {
        TSI32 const iCapacity = a_arrIn.GetCapacity();
        // An array that is refused here, for having no memory, too much of it or a full pool,
        // stays with the caller, whose destructor frees it. The upper limit keeps one unusually
        // large array from holding its memory for good.
        if (iCapacity == 0 || iCapacity > a_iSlots || a_arrPool.size() >= a_uMax)
            return;
        a_arrIn.SetCount(0);
        a_arrPool.emplace_back();
        a_arrPool.back().Swap(a_arrIn);
    }
} // namespace

void eCIlluminationAdmin::LendArrays(bTValArray<eCDynamicLight_PS *> & a_arrLights,
                                     bTValArray<eCIlluminated_PS *> &  a_arrObjects)
{
    LendArray(m_arrPooledLights, a_arrLights);
    LendArray(m_arrPooledObjects, a_arrObjects);
}

void eCIlluminationAdmin::KeepArrays(bTValArray<eCDynamicLight_PS *> & a_arrLights,
                                     bTValArray<eCIlluminated_PS *> &  a_arrObjects)
{
    KeepArray(m_arrPooledLights, a_arrLights, ms_uPooledArrays, ms_iPooledSlots);
    KeepArray(m_arrPooledObjects, a_arrObjects, ms_uPooledArrays, ms_iPooledSlots);
}

// Hands out raw memory for one eCLightSet, in which the caller must construct the object. Null
// means the pool is empty and the caller has to allocate for itself.
void * eCIlluminationAdmin::LendSetBlock()
{
    if (m_arrPooledSetBlocks.empty())
        return nullptr;
    void * const pBlock = m_arrPooledSetBlocks.back();
    m_arrPooledSetBlocks.pop_back();
    TS_SET_BLOCK_UNPOISON(pBlock, sizeof(eCLightSet));
    return pBlock;
}

TSBool eCIlluminationAdmin::KeepSetBlock(void * a_pBlock)
{
    // False leaves the block with the caller, who must then free it. On true the admin owns it,
    // and the object in it must already have been destroyed, since the block is poisoned at once.
    if (m_arrPooledSetBlocks.size() >= ms_uPooledArrays)
        return TSFalse;
    m_arrPooledSetBlocks.push_back(a_pBlock);
    TS_SET_BLOCK_POISON(a_pBlock, sizeof(eCLightSet));
    return TSTrue;
}

void eCIlluminationAdmin::ReleasePooledBlocks()
{
    m_arrPooledLights.clear();
    m_arrPooledObjects.clear();
    for (void * pBlock : m_arrPooledSetBlocks)
    {
        TS_SET_BLOCK_UNPOISON(pBlock, sizeof(eCLightSet));
        // The blocks are bare memory without an object in them, so operator delete is called
        // directly; a delete expression would run a destructor on them.
        bCObjectBase::operator delete(pBlock);
    }
    m_arrPooledSetBlocks.clear();
}

void eCIlluminationAdmin::CloseLightSetHoles() const
{
    if (m_iLightSetHoles == 0)
        return;
    // Closes the gaps in place and keeps the order: A, -, B, -, C becomes A, B, C with places 0,
    // 1, 2. iKept never runs ahead of i, so no entry is overwritten before it is read. The
    // function is const because it changes the list's layout and not which sets it holds.
    TSI32 iKept = 0;
    for (TSI32 i = 0; i < m_arrLightSets.GetCount(); ++i)
        if (eCLightSet * const pSet = m_arrLightSets[i])
        {
            pSet->m_iAdminPlace     = iKept;
            m_arrLightSets[iKept++] = pSet;
        }
    m_arrLightSets.SetCount(iKept);
    m_iLightSetHoles = 0;
}

bTValArray<eCLightSet *> const & eCIlluminationAdmin::GetLightSets() const
{
    // The caller sees a list without null entries. That holds only until the next RemoveLightSet,
    // which may leave a hole in the same array.
    CloseLightSetHoles();
    return m_arrLightSets;
}

void eCIlluminationAdmin::RemoveLightSet(eCLightSet * a_pSet)
{
    // During the merge the sets that go are taken out in one pass at its
    // end (a search and a close of the gap each would cost the merge a
    // pass over the list per duplicate).
    if (m_bMerging)
    {
        m_arrMergedAway.push_back(a_pSet);
        return;
    }
    // A set the list no longer holds (forgotten with the rest) keeps a
    // stale place, which the comparison rejects.
    TSI32 const iPlace    = a_pSet->m_iAdminPlace;
    a_pSet->m_iAdminPlace = -1;
    if (iPlace < 0 || iPlace >= m_arrLightSets.GetCount() || m_arrLightSets[iPlace] != a_pSet)
        return;
    if (iPlace == m_arrLightSets.GetCount() - 1)
    {
        // The last goes at once, and the holes it leaves last with it.
        m_arrLightSets.RemoveAt(iPlace);
        while (m_iLightSetHoles > 0 && !m_arrLightSets.IsEmpty() && !m_arrLightSets[m_arrLightSets.GetCount() - 1])
        {
            m_arrLightSets.RemoveAt(m_arrLightSets.GetCount() - 1);
            --m_iLightSetHoles;
        }
        return;
    }
    // Removal from the middle leaves a null, so other sets keep their places and the cost stays
    // constant. The list is closed once holes are more than half of it: in a list of five, the
    // second hole (4 > 5) does not trigger it and the third (6 > 5) does. Trimming above ensures
    // that the last entry is never a hole.
    m_arrLightSets[iPlace] = nullptr;
    if (2 * ++m_iLightSetHoles > m_arrLightSets.GetCount())
        CloseLightSetHoles();
}

eCLightSet * eCIlluminationAdmin::GetLightSet(TSU32                                   a_u32CheckSum,
                                              bTValArray<eCDynamicLight_PS *> const * a_pLights) const
{
    for (TSI32 i = 0; i < m_arrLightSets.GetCount(); ++i)
    {
        // Holes are skipped, not closed, as a search need not move anything. The cheap checksum
        // comparison comes first; with lights given they are compared too, because different
        // combinations can share a checksum. With null the first set of that checksum is the
        // answer.
        eCLightSet * const pSet = m_arrLightSets[i];
        if (pSet && pSet->GetCheckSum() == a_u32CheckSum && (!a_pLights || pSet->HasSameLights(*a_pLights)))
            return pSet;
    }
    return nullptr;
}

eCLightSet * eCIlluminationAdmin::QueryLightSet(bTValArray<eCDynamicLight_PS *> const & a_arrLights)
{
    // No lights means no set, so null stands for unlit and an empty set is not created for it.
    if (a_arrLights.IsEmpty())
        return nullptr;
    if (eCLightSet * const pSet = GetLightSet(eCLightSet::BuildCheckSum(a_arrLights), &a_arrLights))
    {
        // A found set gets one more reference on the caller's behalf, which the caller has to give
        // up again.
        pSet->AddReference();
        return pSet;
    }
    eCLightSet * const pSet = new eCLightSet;
    pSet->SetEffectedDynamicLights(a_arrLights);
    return pSet;
}

eCLightSet * eCIlluminationAdmin::QueryLightSet(bCBox const & a_Box)
{
    bTValArray<eCDynamicLight_PS *> arrLights;
    for (TSI32 i = 0; i < m_arrDynamicLights.GetCount(); ++i)
    {
        eCDynamicLight_PS * const pLight = m_arrDynamicLights[i];
        // Disabled lights are left out, so an entity's set changes when a light is switched and
        // not only when something moves. The lights are gathered in the order in which they were
        // registered.
        if (pLight->GetEnabled() && pLight->IsBoxInRange(a_Box))
            arrLights.Add(pLight);
    }
    return QueryLightSet(arrLights);
}

eCLightSet * eCIlluminationAdmin::QueryLightSet(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return nullptr;
    bTValArray<eCDynamicLight_PS *> arrLights;
    for (TSI32 i = 0; i < m_arrDynamicLights.GetCount(); ++i)
    {
        eCDynamicLight_PS * const pLight = m_arrDynamicLights[i];
        // The entity form asks IsObjectInRange instead of the box test, which lets each light
        // judge the entity itself and not just its bounds. The rest is the box query.
        if (pLight->GetEnabled() && pLight->IsObjectInRange(a_pEntity))
            arrLights.Add(pLight);
    }
    return QueryLightSet(arrLights);
}

void eCIlluminationAdmin::UpdateLightSets()
{
    // The list is walked from the last set to the first. The first set met
    // of a combination survives (the one nearest the end); the objects of a
    // later-met duplicate move to it. Different combinations may share a
    // checksum: a checksum keeps one survivor per combination, met in the
    // walk's order, and a duplicate joins the first of them with its
    // lights.
    //
    // The survivors are found by their checksum in a table (open
    // addressing, at most half full) whose slot holds the first survivor
    // met of a checksum; the others of that checksum are chained from it by
    // their places. A move touches only the duplicate and its survivor, so
    // each survivor gains its objects in the same order as a walk grouped
    // by checksum would give.
    CloseLightSetHoles();
    // The count is fixed here, and the walk and the rebuild cover these places only. Sets added in
    // the meantime stand behind them and are moved down at the end.
    TSI32 const iCount = m_arrLightSets.GetCount();
    size_t      uSlots = 16;
    // Twice as many slots as sets keep at least half of them free, so the probing below always
    // meets an empty slot and ends. The number stays a power of two for the mask: 20 sets need 40
    // and get 64.
    while (uSlots < 2 * static_cast<size_t>(iCount))
        uSlots *= 2;
    m_arrMergeSlots.resize(uSlots);
    // The vector is kept between frames, and resize leaves old entries standing. Without the
    // clearing, last frame's checksums would point at places that now hold other sets.
    std::memset(m_arrMergeSlots.data(), 0, uSlots * sizeof(TSU64));
    m_arrMergeChain.resize(static_cast<size_t>(iCount));
    size_t const uMask = uSlots - 1;
    // The sets that go and the survivors are marked by their place: only
    // the set in hand can be destroyed here, and the list is not reordered
    // while merging.
    m_arrMergedPlaces.assign(static_cast<size_t>(iCount), 0);
    size_t uMarked = 0;
    // From here RemoveLightSet only records which sets go. The list keeps its length and places,
    // which the chain and the marks refer to by index; an entry may then point at a destroyed set
    // and must not be read.
    m_bMerging     = TSTrue;
    for (TSI32 iPlace = iCount - 1; iPlace >= 0; --iPlace)
    {
        // A set's checksum is a miss once a frame: fetched ahead (it lies
        // beside the set's lights).
        if (iPlace >= 8)
            __builtin_prefetch(&m_arrLightSets[iPlace - 8]->GetEffectedDynamicLights());
        eCLightSet * const pSet   = m_arrLightSets[iPlace];
        TSU32 const        u32Sum = pSet->GetCheckSum();
        // The checksums are sums of spread identities; the mix keeps sums
        // that share their low bits apart.
        TSU32 u32Hash = u32Sum ^ (u32Sum >> 16);
        u32Hash *= 0x7FEB352Du;
        u32Hash ^= u32Hash >> 15;
        // Linear probing: a slot taken by another checksum passes the search on to the next,
        // wrapping at the end. It stops at the slot of this checksum or at a free one.
        size_t uSlot = u32Hash & uMask;
        while (m_arrMergeSlots[uSlot] != 0 && static_cast<TSU32>(m_arrMergeSlots[uSlot] >> 32) != u32Sum)
            uSlot = (uSlot + 1) & uMask;
        TSU64 & u64Slot                              = m_arrMergeSlots[uSlot];
        m_arrMergeChain[static_cast<size_t>(iPlace)] = -1;
        if (u64Slot == 0)
        {
            // A slot holds the checksum in its upper half and the place plus one in its lower
            // half. The added one keeps a used slot from looking free: checksum 0 at place 0 is
            // stored as 1, not 0.
            u64Slot = (static_cast<TSU64>(u32Sum) << 32) | static_cast<TSU64>(static_cast<TSU32>(iPlace) + 1u);
            m_arrMergedPlaces[static_cast<size_t>(iPlace)] = ms_u8MergeSurvives;
            continue;
        }
        eCLightSet * pSurvivor = nullptr;
        TSI32        iLast     = -1;
        // Taking the lower half and subtracting one gives back the first survivor's place; the
        // chain then leads through the others of the same checksum to -1. The first survivor with
        // equal lights wins, and iLast ends at the chain's tail.
        for (TSI32 iKept = static_cast<TSI32>(static_cast<TSU32>(u64Slot) - 1u); iKept >= 0;
             iKept       = m_arrMergeChain[static_cast<size_t>(iKept)])
        {
            if (m_arrLightSets[iKept]->HasSameLights(pSet->GetEffectedDynamicLights()))
            {
                pSurvivor = m_arrLightSets[iKept];
                break;
            }
            iLast = iKept;
        }
        if (!pSurvivor)
        {
            // Appended at the tail, so the chain keeps the order in which survivors were met.
            // iLast is valid here: a used slot has at least one survivor, and the loop has passed
            // it.
            m_arrMergeChain[static_cast<size_t>(iLast)]    = iPlace;
            m_arrMergedPlaces[static_cast<size_t>(iPlace)] = ms_u8MergeSurvives;
            continue;
        }
        // Only the set in hand can be destroyed here (its objects move to a
        // survivor, which gains references), and it is not met again. The
        // objects' references keep the duplicate alive until the last one
        // has moved.
        // The objects are copied first (each move takes one out of the
        // set), into an array kept between frames.
        size_t const                           uGoneBefore = m_arrMergedAway.size();
        bTValArray<eCIlluminated_PS *> const & arrObjects  = pSet->GetEffectedObjects();
        m_arrMergeObjects.assign(arrObjects.GetArray(), arrObjects.GetArray() + arrObjects.GetCount());
        for (size_t j = m_arrMergeObjects.size(); j-- > 0;)
            m_arrMergeObjects[j]->MoveToSetOfSameLights(*pSurvivor);
        // The set counts as gone only if exactly one set was recorded during the moves and it is
        // this one. If something else still holds a reference, the duplicate lives on without
        // objects; it keeps mark 0 and stays in the list.
        if (m_arrMergedAway.size() == uGoneBefore + 1 && m_arrMergedAway.back() == pSet)
        {
            m_arrMergedPlaces[static_cast<size_t>(iPlace)] = ms_u8MergeGoes;
            ++uMarked;
        }
    }
    // The survivors' light lists are rebuilt in the list's order, which
    // reads the sets and their lights about as they lie in memory (in the
    // checksums' order each light was a miss): a list depends on its
    // lights only, not on the objects that moved.
    //
    // Each rebuild reads a set, its array of lights and every light (its
    // table for the call), all of them misses once a frame: they are
    // fetched ahead in stages, the set farthest, then its array, then its
    // lights.
    // Only a survivor is read ahead: the sets that went are destroyed.
    //
    // The list closes over the sets that went as the rebuild passes them:
    // each set that stays is written its new place while its lines are in
    // hand (a third pass would read every set once more). A set destroyed
    // by anything but the walk is found by its address afterwards.
    constexpr TSI32 iAheadSet = 12, iAheadArray = 8, iAheadLights = 4;
    // Looks at the mark before the pointer, and at the bound before the mark, so reading ahead
    // neither passes the end of the walked places nor touches a destroyed set.
    auto const      Survives = [&](TSI32 a_iPlace)
    { return a_iPlace < iCount && m_arrMergedPlaces[static_cast<size_t>(a_iPlace)] == ms_u8MergeSurvives; };
    TSI32 iKept = 0;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        if (Survives(i + iAheadSet))
            __builtin_prefetch(&m_arrLightSets[i + iAheadSet]->GetEffectedDynamicLights());
        if (Survives(i + iAheadArray))
        {
            bTValArray<eCDynamicLight_PS *> const & arrAhead =
                m_arrLightSets[i + iAheadArray]->GetEffectedDynamicLights();
            if (!arrAhead.IsEmpty())
                __builtin_prefetch(&arrAhead[0]);
        }
        if (Survives(i + iAheadLights))
        {
            bTValArray<eCDynamicLight_PS *> const & arrAhead =
                m_arrLightSets[i + iAheadLights]->GetEffectedDynamicLights();
            for (TSI32 k = 0; k < arrAhead.GetCount() && k < 4; ++k)
                __builtin_prefetch(arrAhead[k]);
        }
        TSU8 const u8Mark = m_arrMergedPlaces[static_cast<size_t>(i)];
        // Skipped before the entry is fetched, because the set behind it no longer exists. iKept
        // stays where it is, so the next set that stays takes this place.
        if (u8Mark == ms_u8MergeGoes)
            continue;
        eCLightSet * const pSet = m_arrLightSets[i];
        if (u8Mark == ms_u8MergeSurvives)
            pSet->UpdateIllumination();
        // Nothing is written while no set has gone. After the first gap each set moves down by the
        // number of sets gone so far: with places 1 and 3 gone, place 4 becomes 2.
        if (iKept != i)
        {
            pSet->m_iAdminPlace   = iKept;
            m_arrLightSets[iKept] = pSet;
        }
        ++iKept;
    }
    // Sets added while merging stand after the walked places.
    for (TSI32 i = iCount; i < m_arrLightSets.GetCount(); ++i)
    {
        if (iKept != i)
        {
            m_arrLightSets[i]->m_iAdminPlace = iKept;
            m_arrLightSets[iKept]            = m_arrLightSets[i];
        }
        ++iKept;
    }
    m_arrLightSets.SetCount(iKept);
    m_bMerging = TSFalse;
    // Each set marked as gone was recorded once in m_arrMergedAway, so equal counts mean that the
    // pass above has already removed every one of them. This is the usual case, and the second
    // pass is skipped.
    if (uMarked != m_arrMergedAway.size())
    {
        // A set went that was not in hand: found by its address.
        std::sort(m_arrMergedAway.begin(), m_arrMergedAway.end());
        iKept = 0;
        for (TSI32 i = 0; i < m_arrLightSets.GetCount(); ++i)
            if (!std::binary_search(m_arrMergedAway.begin(), m_arrMergedAway.end(), m_arrLightSets[i]))
            {
                // Only addresses are compared to find the sets that went; a set is written to only
                // after the search has shown that it is not among them.
                m_arrLightSets[i]->m_iAdminPlace = iKept;
                m_arrLightSets[iKept++]          = m_arrLightSets[i];
            }
        m_arrLightSets.SetCount(iKept);
    }
    m_arrMergedAway.clear();
}

// ---------------------------------------------------------------------------
// Static lights
// ---------------------------------------------------------------------------

void eCIlluminationAdmin::FindStaticLights(bTValArray<eCStaticLight_PS *> & a_arrOut, bCBox const & a_Box,
                                           eCPortalRoom_PS * a_pRoom)
{
    // Lights added or moved since the last frame are placed first, so the
    // walk finds them.
    m_StaticLightTree.ProcessRecomputeQueue();
    m_StaticLightTree.ProcessIntegrationQueue();
    // Results are appended. What the caller already had in the array lies below iFirst and is
    // neither tested nor removed.
    TSI32 const   iFirst = a_arrOut.GetCount();
    SStaticSearch Search{&m_StaticLightTree, &a_Box, &a_arrOut};
    m_StaticLightTree.Visit(&VisitStaticLight, &Search);
    // Walked from the end, so a removal shifts only entries that have been tested already.
    for (TSI32 i = a_arrOut.GetCount() - 1; i >= iFirst; --i)
        if (!IsLightReachingRoom(*a_arrOut[i], a_Box, a_pRoom))
            a_arrOut.RemoveAt(i);
}

TSI32 eCIlluminationAdmin::FindWightedStaticLights(eSWightedStaticLight * a_pOut, TSU32 a_u32Max, bCBox const & a_Box,
                                                   eCPortalRoom_PS * a_pRoom)
{
    return FindWeighted(a_pOut, a_u32Max, a_Box, a_pRoom, nullptr);
}

TSI32 eCIlluminationAdmin::FindWightedStaticLights(eSWightedStaticLight * a_pOut, TSU32 a_u32Max, bCBox const & a_Box,
                                                   eCPortalRoom_PS * a_pRoom, eSStaticLightSearchMemo & a_Memo)
{
    return FindWeighted(a_pOut, a_u32Max, a_Box, a_pRoom, &a_Memo);
}

TSBool eCIlluminationAdmin::IsStaticLightSearchCurrent(eSStaticLightSearchMemo const & a_Memo, bCBox const & a_Box,
                                                       eCPortalRoom_PS * a_pRoom)
{
    // Queued moves are worked in before the stamps are compared; otherwise a light that has moved
    // but still waits in the queue would go unnoticed. The memo's light pointers are followed only
    // after the stamp has matched, since an unchanged tree still holds the same lights.
    m_StaticLightTree.ProcessRecomputeQueue();
    m_StaticLightTree.ProcessIntegrationQueue();
    if (a_Memo.m_u64TreeStamp == 0 || a_Memo.m_u64TreeStamp != m_StaticLightTree.GetChangeStamp() ||
        a_Memo.m_pRoom != a_pRoom || a_Memo.m_iLights < 0)
        return TSFalse;
    TSF32 arrBox[6];
    ReadBox(a_Box, arrBox);
    if (!SameBits(arrBox, a_Memo.m_arrBox))
        return TSFalse;
    // The tree holds the same lights where it held them, so the walk meets
    // the same ones: each must read as it did (its fields' version), and
    // each it kept must still be in the query's room.
    TSBool bAnyRoom = TSFalse, bRoomsAsked = TSFalse;
    for (TSI32 i = 0; i < a_Memo.m_iLights; ++i)
    {
        eCStaticAmbientLight_PS const & Light = *a_Memo.m_arrLights[i];
        // Each noted light is checked, also those that were not kept, because a change of colour
        // or range could let one in now. The room check below concerns the kept ones only.
        if (Light.GetWeighedFieldsVersion() != a_Memo.m_arrVersions[i])
            return TSFalse;
        if (!(a_Memo.m_u32Kept & (1u << i)))
            continue;
        if (!bRoomsAsked)
        {
            // The portal admin is asked once, and only if a kept light needs it, so a memo without
            // kept lights costs no lookup.
            bAnyRoom    = IsAnyPortalRoom();
            bRoomsAsked = TSTrue;
        }
        if (RoomOf(Light, bAnyRoom) != a_pRoom)
            return TSFalse;
    }
    return TSTrue;
}

TSI32 eCIlluminationAdmin::FindWeighted(eSWightedStaticLight * a_pOut, TSU32 a_u32Max, bCBox const & a_Box,
                                        eCPortalRoom_PS * a_pRoom, eSStaticLightSearchMemo * a_pMemo)
{
    m_StaticLightTree.ProcessRecomputeQueue();
    m_StaticLightTree.ProcessIntegrationQueue();
    if (a_pMemo)
    {
        // The memo is filled in from the start with what the query depends on: tree state, room
        // and box. The stamp is taken after the queues have run, because they may change it.
        a_pMemo->m_u64TreeStamp = m_StaticLightTree.GetChangeStamp();
        a_pMemo->m_pRoom        = a_pRoom;
        a_pMemo->m_iLights      = 0;
        a_pMemo->m_u32Kept      = 0;
        ReadBox(a_Box, a_pMemo->m_arrBox);
    }
    eSWightedStaticLight arrFound[ms_iWeightedCandidates];
    SWeightedVisit       Search{m_StaticLightTree, a_Box, a_Box.GetCenter(), arrFound, 0, a_pMemo};
    m_StaticLightTree.VisitInline(Search);
    TSI32 iCount = Search.m_iWeighted;
    // A light in the object's room reaches it; the rooms are looked up
    // with the portal admin asked once. One of another room is seen
    // through portals, which the memo does not cover.
    TSBool const bAnyRoom = iCount > 0 && IsAnyPortalRoom();
    // A rejected light is replaced by the last one in the array. Going backwards, that last one
    // has already been judged, so none escapes the test. The order this disturbs is set by the
    // sort that follows.
    for (TSI32 i = iCount - 1; i >= 0; --i)
        if (RoomOf(*arrFound[i].m_pLight, bAnyRoom) != a_pRoom)
        {
            if (a_pMemo)
                a_pMemo->m_iLights = -1;
            if (!IsLightReachingRoom(*arrFound[i].m_pLight, a_Box, a_pRoom))
                arrFound[i] = arrFound[--iCount];
        }
    // Zero marks a memo that cannot be reused, whether it overflowed or met a light from another
    // room. IsStaticLightSearchCurrent checks for it first, so the next query searches again.
    if (a_pMemo && a_pMemo->m_iLights < 0)
        a_pMemo->m_u64TreeStamp = 0;
    auto const Heavier = [](eSWightedStaticLight const & a_Left, eSWightedStaticLight const & a_Right)
    { return a_Left.m_fWeight > a_Right.m_fWeight; };
    // What std::sort does with up to 16: a plain insertion sort (equal
    // weights keep their order), here without the call.
    if (iCount <= 16)
        g_InsertionSort(arrFound, arrFound + iCount, Heavier);
    else
        std::sort(arrFound, arrFound + iCount, Heavier);
    // The output is cut to the smallest of the lights found, the caller's room and the candidate
    // limit. As the lights are sorted, the lightest are lost. Without an output array the result
    // is 0.
    TSI32 const iOut = std::min<TSI32>(iCount, static_cast<TSI32>(std::min<TSU32>(a_u32Max, ms_iWeightedCandidates)));
    for (TSI32 i = 0; a_pOut && i < iOut; ++i)
        a_pOut[i] = arrFound[i];
    return a_pOut ? iOut : 0;
}

TSBool eCIlluminationAdmin::IsLightReachingRoom(eCStaticLight_PS & a_Light, bCBox const & a_Box,
                                                eCPortalRoom_PS * a_pRoom)
{
    // In the same room, or with both outdoors, the light reaches the box without any look at
    // portals. Otherwise its bounding sphere is widened to a box, which serves as the first
    // frustum: centre (10, 0, 0) and radius 5 give (5, -5, -5) to (15, 5, 5).
    eCPortalRoom_PS * const pLightRoom = RoomOf(a_Light);
    if (pLightRoom == a_pRoom)
        return TSTrue;
    bCSphere Sphere(a_Light.GetPosition(), 0.0f);
    a_Light.GetBoundingSphere(Sphere);
    bCVector const vecRadius(Sphere.GetRadius(), Sphere.GetRadius(), Sphere.GetRadius());
    bCBox const    Reach(Sphere.GetPosition() - vecRadius, Sphere.GetPosition() + vecRadius);
    return IsBoxReachableThroughPortals(pLightRoom, a_Light, bCFrustum(Reach), a_Box, a_pRoom);
}

namespace
{
    // The rooms on the way of one reachability test, so that a ring of
    // portals is not followed round and round.
    struct SPortalWay
    {
        // Holds the rooms between the start and the place in hand, not all rooms ever visited.
        // Reach pushes a room on entry and pops it on leaving, so a room that failed along one way
        // can still be tried through another portal with another frustum.
        std::vector<eCPortalRoom_PS *> m_arrRooms;
        bool                           Holds(eCPortalRoom_PS * a_pRoom) const
        {
            return std::find(m_arrRooms.begin(), m_arrRooms.end(), a_pRoom) != m_arrRooms.end();
        }
    };

    eCPortalRoom_PS * RoomBehind(eCPortal const & a_Portal)
    {
        // Null means that the portal leads to no room, which Reach takes as outdoors, in line with
        // RoomOf for lights.
        eCPortalCell_PS * const pCell = a_Portal.GetCell();
        return pCell && pCell->IsKindOf(&eCPortalRoom_PS::GetThisType()) ? static_cast<eCPortalRoom_PS *>(pCell)
                                                                         : nullptr;
    }

    TSBool Reach(eCPortalRoom_PS * a_pStart, eCStaticLight_PS & a_Light, bCFrustum const & a_Frustum,
                 bCBox const & a_Box, eCPortalRoom_PS * a_pTarget, SPortalWay & a_Way)
    {
        // The frustum is tested before the rooms are compared, so arriving in the target room is
        // not enough: the box must also lie in what the portals on the way have left of the
        // light's reach.
        if (!a_Frustum.Intersects(a_Box))
            return TSFalse;
        if (a_pStart == a_pTarget)
            return TSTrue;
        if (a_pStart)
        {
            // A room already on the way ends this branch, also when it is met again by way of the
            // outdoors. As each room can stand on the way only once, the recursion ends however
            // the portals are linked.
            if (a_Way.Holds(a_pStart))
                return TSFalse;
            a_Way.m_arrRooms.push_back(a_pStart);
            TSBool                       bReached   = TSFalse;
            bTObjArray<eCPortal> const & arrPortals = a_pStart->GetPortals();
            for (TSI32 i = 0; !bReached && i < arrPortals.GetCount(); ++i)
            {
                eCPortal const & Portal = arrPortals[i];
                if (!a_Frustum.Intersects(Portal.GetPortalBox()))
                    continue;
                bCFrustum Through;
                // Narrows the light's reach to what passes this opening, and the next room is
                // searched with that smaller frustum only. If the light cannot pass, the call
                // answers false and the portal is left out.
                if (a_Light.SetupPortalFrustum(Through, Portal, TSFalse))
                    bReached = Reach(RoomBehind(Portal), a_Light, Through, a_Box, a_pTarget, a_Way);
            }
            a_Way.m_arrRooms.pop_back();
            return bReached;
        }
        // Outdoors there is no portal list to follow, so every room is asked for openings that
        // lead outside. The room's root sphere rejects distant rooms early, and portals with a
        // room behind them are skipped, as they cannot be entered from outdoors.
        eCPortalAdmin * const pPortals = eCPortalAdmin::GetInstance();
        if (!pPortals)
            return TSFalse;
        bTValArray<eCPortalRoom_PS *> const & arrRooms = pPortals->GetPortalRooms();
        for (TSI32 i = 0; i < arrRooms.GetCount(); ++i)
        {
            eCPortalRoom_PS * const           pRoom = arrRooms[i];
            eCPortalBSP::eSNode const * const pRoot = pRoom->GetPortalBSP().GetRoot();
            if (!pRoot || !a_Frustum.Intersects(pRoot->m_Sphere))
                continue;
            bTObjArray<eCPortal> const & arrPortals = pRoom->GetPortals();
            for (TSI32 j = 0; j < arrPortals.GetCount(); ++j)
            {
                eCPortal const & Portal = arrPortals[j];
                if (RoomBehind(Portal) || !a_Frustum.Intersects(Portal.GetPortalBox()))
                    continue;
                bCFrustum Through;
                if (a_Light.SetupPortalFrustum(Through, Portal, TSTrue) &&
                    Reach(pRoom, a_Light, Through, a_Box, a_pTarget, a_Way))
                    return TSTrue;
            }
        }
        return TSFalse;
    }
} // namespace

TSBool eCIlluminationAdmin::IsBoxReachableThroughPortals(eCPortalRoom_PS * a_pStart, eCStaticLight_PS & a_Light,
                                                         bCFrustum const & a_Frustum, bCBox const & a_Box,
                                                         eCPortalRoom_PS * a_pTarget)
{
    SPortalWay Way;
    return Reach(a_pStart, a_Light, a_Frustum, a_Box, a_pTarget, Way);
}

void eCIlluminationAdmin::GetIlluminationAt(bCBox const & a_Box, eSShaderMaterialIllumination & a_Illumination)
{
    // The record points to its list as const, but here the list is written in place. Anyone else
    // who shares it sees the change, so the caller should pass a record with a list of its own.
    // Without a list the dynamic lights are left out and only the static part is filled.
    if (eSShaderMaterialLightList * const pList = const_cast<eSShaderMaterialLightList *>(a_Illumination.m_pLightList))
    {
        pList->m_u8HasDirectionalLight = 0;
        pList->m_u8PointLightCount     = 0;
        for (bCVector4 & vecSH : pList->m_arrAmbientSH)
            vecSH = bCVector4(0.0f);
        for (TSI32 i = 0; i < m_arrDynamicLights.GetCount(); ++i)
        {
            eCDynamicLight_PS * const pLight = m_arrDynamicLights[i];
            if (pLight->GetEnabled() && pLight->IsBoxInRange(a_Box))
                pLight->AddToLightList(*pList);
        }
    }
    a_Illumination.m_fOutdoorFactor = 1.0f;
    eSWightedStaticLight arrLights[ms_iIlluminationLights];
    // The null room makes this a query from outdoors: lights inside rooms take part only if they
    // reach the box through portals. The result is sorted, so the loop below gives the slots to
    // the heaviest lights.
    TSI32 const          iCount = FindWightedStaticLights(arrLights, ms_iIlluminationLights, a_Box, nullptr);
    bTSphericalHarmonics3<bCVector4> SH;
    a_Illumination.m_u8StaticLightCount = 0;
    a_Illumination.m_bHasStaticSH       = TSFalse;
    bCVector const vecCentre            = a_Box.GetCenter();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        if (!arrLights[i].m_pLight->IsKindOf(&eCStaticAmbientLight_PS::GetThisType()))
            continue;
        eCStaticAmbientLight_PS const & Light  = *static_cast<eCStaticAmbientLight_PS const *>(arrLights[i].m_pLight);
        bCFloatColor const &            Color  = Light.GetColor();
        TSF32 const                     fScale = 4.0f * Light.GetIntensity();
        bCVector4 const vecColour(Color.GetRed() * fScale, Color.GetGreen() * fScale, Color.GetBlue() * fScale, 0.0f);
        TSF32 const     fRange = Light.GetRange();
        if (a_Illumination.m_u8StaticLightCount < eSShaderMaterialIllumination::ms_iStaticLightSlotCount)
        {
            bCVector4 * const pSlot =
                &a_Illumination.m_arrStaticLights[a_Illumination.m_u8StaticLightCount *
                                                  eSShaderMaterialIllumination::ms_iVectorsPerStaticLight];
            bCVector const & vecPosition = Light.GetPosition();
            // The fourth component holds 1 / range², so a shader can get the falloff from a
            // squared distance without dividing. With range 10 it is 0.01. The search has already
            // dropped lights without a positive, finite range, so the division is defined.
            pSlot[0] = bCVector4(vecPosition.GetX(), vecPosition.GetY(), vecPosition.GetZ(), 1.0f / (fRange * fRange));
            pSlot[1] = vecColour;
            pSlot[2] = vecColour;
            pSlot[3] = bCVector4(0.0f);
            ++a_Illumination.m_u8StaticLightCount;
            continue;
        }
        bCVector vecToLight = Light.GetPosition() - vecCentre;
        // Lights beyond the slots go into the harmonics with the falloff at the box's centre:
        // range 10 and distance 5 give 1 - 25 / 100 = 0.75. The clamp keeps a light whose range
        // ends short of the centre from contributing negative light.
        TSF32    fWeight    = 1.0f - vecToLight.GetSquareMagnitude() / (fRange * fRange);
        fWeight             = std::clamp(fWeight, 0.0f, 1.0f);
        if (!(fWeight > 0.0f))
            continue;
        vecToLight.Normalize();
        SH.AddDirectionalLight(vecToLight,
                               bCVector4(vecColour[0] * fWeight, vecColour[1] * fWeight, vecColour[2] * fWeight, 0.0f));
        a_Illumination.m_bHasStaticSH = TSTrue;
    }
    // Without a contribution the harmonics constants are not written and may hold old values, so
    // readers must look at m_bHasStaticSH first.
    if (a_Illumination.m_bHasStaticSH)
        bTSphericalHarmonics3<bCVector4>::ToShaderConstants(SH, a_Illumination.m_arrStaticSH);
}

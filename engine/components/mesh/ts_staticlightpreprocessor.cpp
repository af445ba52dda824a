/*
 * Bakes static lighting for geometry entities along two routes, both walking the entity tree
 * through its geometry children. A static entity without a lightmapped mesh gets its lighting
 * written into its illumination record: the best-scoring lights go into slots, the remaining ones
 * are blended into spherical harmonics, and random rays supply light visibility and an outdoor
 * factor. A static entity with a lightmapped mesh instead has its levels of detail handed to the
 * lightmap preprocessor, and its record is reset. That preprocessor is created on first use and
 * shared by later calls, so FlushResults has to come after the lightmap walks and before Destroy.
 */
#include "engine/components/mesh/ts_staticlightpreprocessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphericalharmonics.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticpointlight_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    // The vertex colour usage of the mesh streams.
    constexpr TSU8 g_u8StaticBakeColourUsage = 10;

    // The tree walks call this on entry for each entity they visit, so the resource module gets
    // its turn throughout a long bake and not just once at the start.
    void StaticBakeProcessResources()
    {
        if (eCResourceModule2 * const pResources = eCResourceModule2::GetInstance())
            pResources->Process();
    }

    // The kind is checked before the cast because the lookup goes by set type alone. Callers get
    // null both for a missing set and for one of another class, and must test for it.
    eCIlluminated_PS * StaticBakeIllumination(eCEntity & a_Entity)
    {
        eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(eEPropertySetType_Illuminated);
        return pSet && pSet->IsKindOf(&eCIlluminated_PS::GetThisType()) ? static_cast<eCIlluminated_PS *>(pSet)
                                                                        : nullptr;
    }

    eCMesh_PS * StaticBakeMesh(eCEntity & a_Entity)
    {
        eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(eEPropertySetType_Mesh);
        return pSet && pSet->IsKindOf(&eCMesh_PS::GetThisType()) ? static_cast<eCMesh_PS *>(pSet) : nullptr;
    }

    // An entity without an illumination set counts as not static, so callers may pass the lookup
    // result unchecked.
    TSBool StaticBakeIsStatic(eCIlluminated_PS const * a_pIlluminated)
    {
        return a_pIlluminated &&
               static_cast<eEStaticIlluminated>(a_pIlluminated->GetStaticIlluminated()) == eEStaticIlluminated_Static;
    }

    // What the bake reads of a static light; false for a light of another
    // kind.
    struct SStaticBakeLight
    {
        eCStaticLight_PS * m_pLight   = nullptr;
        bCVector           m_vecAt    = bCVector(0.0f);
        bCFloatColor       m_Colour   = bCFloatColor(0.0f, 0.0f, 0.0f);
        TSF32              m_fRange   = 0.0f;
        TSF32              m_fScale   = 1.0f; // intensity, × 4 for ambient lights
        TSBool             m_bAmbient = TSFalse;
        // Stays all zero for ambient lights and for point lights that cast no dynamic shadows.
        bCVector4          m_vecShadowMask{0.0f, 0.0f, 0.0f, 0.0f};
        // Remains 1, fully visible, when the caller asks for no visibility estimate.
        TSF32              m_fVisibility = 1.0f;
    };
    // Tries the two known light classes in turn. When it returns false only the light pointer has
    // been set, so the output must then be discarded.
    TSBool StaticBakeReadLight(eCStaticLight_PS * a_pLight, SStaticBakeLight & a_Out)
    {
        a_Out.m_pLight = a_pLight;
        if (a_pLight->IsKindOf(&eCStaticPointLight_PS::GetThisType()))
        {
            eCStaticPointLight_PS const & Light = *static_cast<eCStaticPointLight_PS *>(a_pLight);
            a_Out.m_vecAt                       = Light.GetPosition();
            a_Out.m_Colour                      = Light.GetColor();
            a_Out.m_fRange                      = Light.GetRange();
            a_Out.m_fScale                      = Light.GetIntensity();
            if (Light.GetCastDynamicShadows())
            {
                // Turns the index into a vector with a single 1: index G gives (0, 1, 0, 0). An
                // index other than R, G or B leaves all components at 0.
                eEShadowMaskIndex const enuIndex = static_cast<eEShadowMaskIndex>(Light.GetShadowMaskIndex());
                a_Out.m_vecShadowMask            = bCVector4(enuIndex == eEShadowMaskIndex_R ? 1.0f : 0.0f,
                                                  enuIndex == eEShadowMaskIndex_G ? 1.0f : 0.0f,
                                                  enuIndex == eEShadowMaskIndex_B ? 1.0f : 0.0f, 0.0f);
            }
            return TSTrue;
        }
        if (a_pLight->IsKindOf(&eCStaticAmbientLight_PS::GetThisType()))
        {
            eCStaticAmbientLight_PS const & Light = *static_cast<eCStaticAmbientLight_PS *>(a_pLight);
            a_Out.m_vecAt                         = Light.GetPosition();
            a_Out.m_Colour                        = Light.GetColor();
            a_Out.m_fRange                        = Light.GetRange();
            // The ambient factor is folded into the scale here, so later steps treat both kinds of
            // light alike.
            a_Out.m_fScale                        = Light.GetIntensity() * eCStaticLightPreprocessor::ms_fAmbientFactor;
            a_Out.m_bAmbient                      = TSTrue;
            return TSTrue;
        }
        return TSFalse;
    }

    // Guards the divisions by the range. Zero, negative and infinite ranges fail, and so does NaN,
    // because its comparison with 0 is false.
    TSBool StaticBakeReaches(TSF32 a_fRange)
    {
        return a_fRange > 0.0f && std::isfinite(a_fRange);
    }

    // Ranks a light by luminance, falloff and visibility; the intensity scale takes no part. The
    // distance runs from the box centre less a share of the box diagonal, so a light in or near a
    // large box is not marked down for the box's size. With range 10 and a remaining distance of 5
    // the falloff is 1 - 0.25 = 0.75; from 10 on it is 0.
    TSF32 StaticBakeScore(SStaticBakeLight const & a_Light, bCVector const & a_vecCentre, TSF32 a_fDiagonal)
    {
        if (!StaticBakeReaches(a_Light.m_fRange))
            return 0.0f;
        TSF32 fDistance =
            (a_Light.m_vecAt - a_vecCentre).GetMagnitude() - eCStaticLightPreprocessor::ms_fNearAllowance * a_fDiagonal;
        // Written as a negated comparison so that NaN ends up as 0 along with negative distances.
        if (!(fDistance > 0.0f))
            fDistance = 0.0f;
        TSF32 const fT           = fDistance / a_Light.m_fRange;
        TSF32 const fAttenuation = std::clamp(1.0f - fT * fT, 0.0f, 1.0f);
        TSF32 const fLuminance   = eCStaticLightPreprocessor::ms_fLuminanceRed * a_Light.m_Colour.GetRed() +
                                 eCStaticLightPreprocessor::ms_fLuminanceGreen * a_Light.m_Colour.GetGreen() +
                                 eCStaticLightPreprocessor::ms_fLuminanceBlue * a_Light.m_Colour.GetBlue();
        return fLuminance * fAttenuation * a_Light.m_fVisibility;
    }

    // The fourth component is 0, so only red, green and blue carry light into the slots and the
    // harmonics.
    bCVector4 StaticBakeColour(SStaticBakeLight const & a_Light, TSF32 a_fFactor)
    {
        return bCVector4(a_Light.m_Colour.GetRed() * a_fFactor, a_Light.m_Colour.GetGreen() * a_fFactor,
                         a_Light.m_Colour.GetBlue() * a_fFactor, 0.0f);
    }

    // Casters of type Object never block a visibility segment.
    bool StaticBakeBlocksLight(eCEntity * a_pEntity, eCIterator &)
    {
        eCIlluminated_PS const * const pIlluminated = a_pEntity ? StaticBakeIllumination(*a_pEntity) : nullptr;
        return pIlluminated && pIlluminated->IsStaticShadowCaster() &&
               static_cast<eEShadowCasterType>(pIlluminated->GetShadowCasterType()) != eEShadowCasterType_Object;
    }

    // A lightmapped mesh whose level 0 has a second vertex colour stream.
    bool StaticBakeStoresOpenness(eCEntity * a_pEntity, eCIterator &)
    {
        eCMesh_PS * const pMesh = a_pEntity ? StaticBakeMesh(*a_pEntity) : nullptr;
        if (!pMesh || !pMesh->GetLightmaped())
            return false;
        eCMeshResource2 * const pResource = pMesh->GetMeshResource(0);
        if (!pResource)
            return false;
        pResource->RequestData(eEResourceLoadMode_Direct);
        return pResource->GetVertexData(g_u8StaticBakeColourUsage, 1, true).IsValid();
    }

    // The mean alpha of the hit triangle's second vertex colours; 1 (open)
    // for a hit without a mesh description.
    TSF32 StaticBakeHitOpenness(eCIterator & a_Iterator)
    {
        if (a_Iterator.GetIteratorReportCount() <= 0)
            return 1.0f;
        eCCollisionDesc * const pDesc = a_Iterator.AccessIteratorReportAtIndex(0).GetCollisionPSReport();
        if (!pDesc || !pDesc->IsKindOf(&eCCollisionDescMesh::GetThisType()))
            return 1.0f;
        eCCollisionDescMesh * const pMeshHit  = static_cast<eCCollisionDescMesh *>(pDesc);
        eCMeshResource2 * const     pResource = pMeshHit->GetMesh();
        if (!pResource || pMeshHit->GetTriangles().IsEmpty())
            return 1.0f;
        pResource->RequestData(eEResourceLoadMode_Direct);
        eTVertexBufferArray<TSU32> const Colours(pResource->GetVertexData(g_u8StaticBakeColourUsage, 1, true));
        if (!Colours.IsValid())
            return 1.0f;
        TSF32 fSum = 0.0f;
        // Alpha sits in the top byte and is divided by 256, so a full 255 gives about 0.996, not
        // 1. Alphas of 255, 128 and 0 average to (0.996 + 0.5 + 0) / 3, about 0.499.
        for (TSU32 u32Index : pMeshHit->GetTriangles()[0].m_au32Indices)
            fSum += static_cast<TSF32>(Colours.Get(u32Index) >> 24) / 256.0f;
        return fSum / 3.0f;
    }
} // namespace

eCStaticLightPreprocessor::~eCStaticLightPreprocessor()
{
    Destroy();
}

// Clearing the pointer allows a second call, such as the destructor's, and lets
// GetLightmapPreProcessor start afresh. Lightmaps not yet rendered by FlushResults go with the
// deleted object.
void eCStaticLightPreprocessor::Destroy()
{
    delete m_pLightmapPreprocessor;
    m_pLightmapPreprocessor = nullptr;
}

// The object stays owned by this class; the returned pointer is good only until Destroy.
eCLightmapPreprocessor * eCStaticLightPreprocessor::GetLightmapPreProcessor()
{
    if (!m_pLightmapPreprocessor)
        m_pLightmapPreprocessor = new eCLightmapPreprocessor;
    return m_pLightmapPreprocessor;
}

// A null entity counts as success. Children are visited even when the parent itself is not baked,
// but a child that is no geometry entity ends its branch.
TSBool eCStaticLightPreprocessor::ComputeInstanceLighting(eCGeometryEntity * a_pEntity, TSBool a_bRecurse,
                                                          TSBool a_bComputeVisibility)
{
    StaticBakeProcessResources();
    if (!a_pEntity)
        return TSTrue;
    eCIlluminated_PS * const pIlluminated = StaticBakeIllumination(*a_pEntity);
    eCMesh_PS * const        pMesh        = StaticBakeMesh(*a_pEntity);
    // A static entity with no mesh at all is baked here too; only lightmapped meshes are left to
    // ComputeLightmapLighting. The result for the single entity is not passed on, so an invalid
    // box leaves its record as it was and the walk continues.
    if (StaticBakeIsStatic(pIlluminated) && (!pMesh || !pMesh->GetLightmaped()))
        ComputeInstanceLighting(a_pEntity->GetWorldNodeBoundary(), a_pEntity->GetFrustumElementItem().GetPortalRoom(),
                                pIlluminated->GetShaderMaterialIllumination(), a_bComputeVisibility);
    if (a_bRecurse)
        for (eCNode::eCIterator It = a_pEntity->GetChildIterator(); It != eCNode::EndIterator(); ++It)
            if (eCGeometryEntity * const pChild = (*It)->QueryGeometryEntity())
                if (!ComputeInstanceLighting(pChild, TSTrue, a_bComputeVisibility))
                    return TSFalse;
    return TSTrue;
}

// Works on a plain box, room and record, so it needs no entity. An invalid box returns before
// anything in the record changes.
TSBool eCStaticLightPreprocessor::ComputeInstanceLighting(bCBox const & a_Box, eCPortalRoom_PS * a_pRoom,
                                                          eSShaderMaterialIllumination & a_Record,
                                                          TSBool                         a_bComputeVisibility)
{
    if (!a_Box.IsValid())
        return TSFalse;
    bCVector const vecCentre = a_Box.GetCenter();
    if (eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance())
        pScene->GetPrefetchAdmin().CacheEntities(vecCentre, 0, TSFalse, TSTrue);

    bTValArray<eCStaticLight_PS *> arrFound;
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
        pAdmin->FindStaticLights(arrFound, a_Box, a_pRoom);
    // The candidates of the two kinds the bake knows; each keeps its
    // visibility for the whole pass.
    bTValArray<SStaticBakeLight> arrCandidates;
    for (TSI32 i = 0; i < arrFound.GetCount(); ++i)
    {
        SStaticBakeLight Light;
        if (!arrFound[i] || !StaticBakeReadLight(arrFound[i], Light))
            continue;
        // Estimated once for each light and stored, because the rays are random: the selection
        // below scores the same light in several passes and must see the same value each time.
        if (a_bComputeVisibility)
            Light.m_fVisibility = EstimateLightVisibility(a_Box, Light.m_vecAt, ms_iVisibilityRays);
        arrCandidates.Add(Light);
    }

    TSF32 const fDiagonal         = (a_Box.GetMax() - a_Box.GetMin()).GetMagnitude();
    // The count restarts at 0, so slots from an earlier bake are overwritten or no longer counted.
    a_Record.m_u8StaticLightCount = 0;
    // Each pass moves the best remaining light into the next slot, until the slots or the
    // candidates run out. Scores of 0.2, 0.9 and 0.5 fill the slots as 0.9, 0.5, 0.2.
    while (a_Record.m_u8StaticLightCount < ms_iRecordSlots && !arrCandidates.IsEmpty())
    {
        TSI32 iWinner    = -1;
        TSF32 fBestScore = 0.0f;
        for (TSI32 i = 0; i < arrCandidates.GetCount(); ++i)
        {
            TSF32 const fScore = StaticBakeScore(arrCandidates[i], vecCentre, fDiagonal);
            // The strict comparison gives ties to the earlier candidate and keeps a score of 0
            // from ever winning. If no light scores above 0, the winner stays -1 and selection
            // ends with slots to spare.
            if (fScore > fBestScore)
            {
                fBestScore = fScore;
                iWinner    = i;
            }
        }
        if (iWinner < 0)
            break;
        // This refers into the candidate array, so everything needed from it must be read before
        // RemoveAt below.
        SStaticBakeLight const & Winner = arrCandidates[iWinner];
        bCVector4 * const        pSlot  = &a_Record.m_arrStaticLights[a_Record.m_u8StaticLightCount *
                                                              eSShaderMaterialIllumination::ms_iVectorsPerStaticLight];
        // The fourth component holds the inverse squared range: range 10 gives 0.01. A range of
        // zero cannot arrive here, since StaticBakeScore gives such a light 0 and it never wins.
        pSlot[0]                        = bCVector4(Winner.m_vecAt.GetX(), Winner.m_vecAt.GetY(), Winner.m_vecAt.GetZ(),
                                                    1.0f / (Winner.m_fRange * Winner.m_fRange));
        pSlot[1]                        = StaticBakeColour(Winner, Winner.m_fVisibility * Winner.m_fScale);
        pSlot[2]                        = pSlot[1];
        pSlot[3]                        = Winner.m_vecShadowMask;
        // Removing the winner keeps it from being counted twice, once in a slot and again in the
        // harmonics.
        arrCandidates.RemoveAt(iWinner);
        ++a_Record.m_u8StaticLightCount;
    }

    bTSphericalHarmonics3<bCVector4> Harmonics;
    a_Record.m_bHasStaticSH = TSFalse;
    // What is left are lights that found no free slot or scored 0. They are merged into
    // directional terms as seen from the box centre.
    for (TSI32 i = 0; i < arrCandidates.GetCount(); ++i)
    {
        SStaticBakeLight const & Light = arrCandidates[i];
        if (!StaticBakeReaches(Light.m_fRange))
            continue;
        bCVector    vecTo = Light.m_vecAt - vecCentre;
        // Unlike the score, this falloff uses the full distance to the centre with no allowance
        // for the box size. With range 10, a light 5 away weighs 0.75 and one 10 or more away is
        // dropped.
        TSF32 const fWeight =
            std::clamp(1.0f - vecTo.GetSquareMagnitude() / (Light.m_fRange * Light.m_fRange), 0.0f, 1.0f);
        if (!(fWeight > 0.0f))
            continue;
        // Has to follow the weight, which needs the original length.
        vecTo.Normalize();
        Harmonics.AddDirectionalLight(vecTo, StaticBakeColour(Light, Light.m_fVisibility * Light.m_fScale * fWeight));
        // Set only once a light has really been added, so a record without leftover lights in
        // reach keeps the flag false.
        a_Record.m_bHasStaticSH = TSTrue;
    }
    a_Record.m_fOutdoorFactor = EstimateOutdoor(vecCentre, ms_fOutdoorLength, ms_iOutdoorRays);
    bTSphericalHarmonics3<bCVector4>::ToShaderConstants(Harmonics, a_Record.m_arrStaticSH);
    return TSTrue;
}

// Returns the share of random points in the box that see the light: 3 blocked rays out of 8 give
// 0.625. With no samples the light counts as fully visible, which also avoids dividing by zero.
TSF32 eCStaticLightPreprocessor::EstimateLightVisibility(bCBox const & a_Box, bCVector const & a_vecLight,
                                                         TSI32 a_iSamples)
{
    if (a_iSamples <= 0)
        return 1.0f;
    eCIterator Iterator;
    Iterator.EnableEntityFilter(true, &StaticBakeBlocksLight);
    // The generator is a shared instance, so results vary slightly with how many numbers were
    // drawn before.
    bCMersenneTwister & Random  = bCMersenneTwister::GetInstance();
    bCVector const      vecSize = a_Box.GetMax() - a_Box.GetMin();
    TSI32               iHits   = 0;
    for (TSI32 i = 0; i < a_iSamples; ++i)
    {
        TSF32 const    fU = Random.RandF();
        TSF32 const    fV = Random.RandF();
        TSF32 const    fW = Random.RandF();
        bCVector const vecFrom(a_Box.GetMin().GetX() + vecSize.GetX() * fU, a_Box.GetMin().GetY() + vecSize.GetY() * fV,
                               a_Box.GetMin().GetZ() + vecSize.GetZ() * fW);
        // The direction is the whole way to the light and the ray is not extended, so geometry
        // behind the light cannot block it.
        bCUnitedRay const Ray(vecFrom, a_vecLight - vecFrom, bCUnitedRay::bERayExtension_None);
        // Any blocker settles the question, so the first hit found will do and the nearest is not
        // needed.
        if (Iterator.TraceRayFirstHit(Ray, static_cast<eIterator::eEHitSubType>(ms_u32RayHitType), nullptr,
                                      std::numeric_limits<TSF32>::max()))
            ++iHits;
    }
    return 1.0f - static_cast<TSF32>(iHits) / static_cast<TSF32>(a_iSamples);
}

// Averages openness over random rays from one point. A ray that misses counts as fully open, and a
// hit contributes the openness stored at the surface it meets. No samples means fully open.
TSF32 eCStaticLightPreprocessor::EstimateOutdoor(bCVector const & a_vecPoint, TSF32 a_fLength, TSI32 a_iSamples)
{
    if (a_iSamples <= 0)
        return 1.0f;
    eEPropertySetType const arrTypes[2] = {eEPropertySetType_Mesh, static_cast<eEPropertySetType>(106)};
    eCIterator              Iterator;
    // Only surfaces that carry openness data take part; other entities do not stop a ray.
    Iterator.EnableEntityFilter(true, &StaticBakeStoresOpenness);
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    TSF32               fSum   = 0.0f;
    for (TSI32 i = 0; i < a_iSamples; ++i)
    {
        TSF32 const       fU = Random.RandF();
        TSF32 const       fV = Random.RandF();
        TSF32 const       fW = Random.RandF();
        // Each component lies between -1 and 1 and the vector is not normalised, so ray lengths
        // vary, up to about 1.73 times the given length towards the corners.
        bCVector const    vecDirection(2.0f * fU - 1.0f, 2.0f * fV - 1.0f, 2.0f * fW - 1.0f);
        bCUnitedRay const Ray(a_vecPoint, vecDirection * a_fLength, bCUnitedRay::bERayExtension_None);
        // The nearest hit matters here, unlike in the light visibility test, because the openness
        // is read from the very surface that was struck.
        if (Iterator.TraceRayNearestHit(Ray, static_cast<eIterator::eEHitSubType>(ms_u32RayHitType), arrTypes,
                                        std::numeric_limits<TSF32>::max()))
            fSum += 3.0f * StaticBakeHitOpenness(Iterator);
        else
            fSum += 3.0f;
    }
    // The 3 cancels the weight given to each ray above. Four rays with three misses and one hit of
    // openness 0.5 give (9 + 1.5) / 12 = 0.875.
    return fSum / (3.0f * static_cast<TSF32>(a_iSamples));
}

// Starts one lightmap for the context, named after its file, and puts the whole entity tree into
// it. Fails without a context or graph, or when the preprocessor returns a negative index.
TSBool eCStaticLightPreprocessor::ComputeLightmapLighting(eCContextBase * a_pContext)
{
    if (!a_pContext || !a_pContext->GetGraph())
        return TSFalse;
    eCGeometryEntity * const pRoot = a_pContext->GetGraph()->QueryGeometryEntity();
    bCString                 strName;
    eCArchiveManager::GetInstance().SplitPath(a_pContext->GetFilePath(), nullptr, &strName, nullptr);
    TSI32 const iLightmap = GetLightmapPreProcessor()->AddLightmap(strName);
    if (iLightmap < 0)
        return TSFalse;
    return ComputeLightmapLighting(pRoot, iLightmap, TSTrue);
}

// Gathers meshes for one lightmap; the index must come from AddLightmap, and all children share
// it. Entities that are not static or not lightmapped are passed over, though their children are
// still visited.
TSBool eCStaticLightPreprocessor::ComputeLightmapLighting(eCGeometryEntity * a_pEntity, TSI32 a_iLightmap,
                                                          TSBool a_bRecurse)
{
    StaticBakeProcessResources();
    if (!a_pEntity)
        return TSTrue;
    eCIlluminated_PS * const pIlluminated = StaticBakeIllumination(*a_pEntity);
    eCMesh_PS * const        pMesh        = StaticBakeMesh(*a_pEntity);
    if (StaticBakeIsStatic(pIlluminated) && pMesh && pMesh->GetLightmaped())
    {
        eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
        bCVector const       vecWas  = pCamera ? pCamera->GetPosition() : bCVector(0.0f);
        // The camera is moved to the entity before its mesh levels are requested, and its position
        // is put back once they have been added. Without a current camera the move is skipped and
        // the bake goes on.
        if (pCamera)
        {
            pCamera->SetPosition(a_pEntity->GetWorldNodeSphere().GetPosition());
            pCamera->UpdateViewport(TSTrue);
        }
        TSF32 const fUnits = pMesh->GetUnitsPerLightmapTexel();
        // Every level of detail gets its own entry, and levels without a resource are skipped.
        for (TSU8 i = 0; i < pMesh->GetLoDCount(); ++i)
        {
            eCMeshResource2 * const pResource = pMesh->GetMeshResource(i);
            if (!pResource)
                continue;
            pResource->RequestData(eEResourceLoadMode_Direct);
            // Texel density falls with the level: at 4 units per texel, level 0 gets 0.25 texels
            // per unit, level 1 gets 0.125 and level 2 about 0.083. The mesh data is requested in
            // direct mode just before, so that it is there to be added.
            GetLightmapPreProcessor()->AddMesh(a_iLightmap, pResource, 1.0f / static_cast<TSF32>(i + 1) / fUnits,
                                               a_pEntity->GetWorldMatrix(), pMesh->GetEnableRadiosity());
        }
        // Clears what an earlier instance bake may have left, as this entity now takes its static
        // light from the lightmap. The light slots keep their old contents, but a count of 0 puts
        // them out of use.
        eSShaderMaterialIllumination & Record = pIlluminated->GetShaderMaterialIllumination();
        Record.m_u8StaticLightCount           = 0;
        Record.m_fOutdoorFactor               = 1.0f;
        Record.m_bHasStaticSH                 = TSFalse;
        for (bCVector4 & vecSH : Record.m_arrStaticSH)
            vecSH = bCVector4(0.0f, 0.0f, 0.0f, 0.0f);
        if (pCamera)
            pCamera->SetPosition(vecWas);
    }
    if (a_bRecurse)
        for (eCNode::eCIterator It = a_pEntity->GetChildIterator(); It != eCNode::EndIterator(); ++It)
            if (eCGeometryEntity * const pChild = (*It)->QueryGeometryEntity())
                if (!ComputeLightmapLighting(pChild, a_iLightmap, TSTrue))
                    return TSFalse;
    return TSTrue;
}

// Tests the member instead of calling GetLightmapPreProcessor, so a flush with nothing gathered
// does not create a preprocessor just to render nothing.
void eCStaticLightPreprocessor::FlushResults(TSBool a_bReuse)
{
    if (m_pLightmapPreprocessor)
        m_pLightmapPreprocessor->RenderLightmaps(a_bReuse);
}

TSBool eCStaticLightPreprocessor::ComputeRelightingGrid(eCGeometryEntity * a_pEntity, TSBool a_bRecurse, TSBool a_bFlag)
{
    StaticBakeProcessResources();
    if (a_pEntity && a_bRecurse)
        for (eCNode::eCIterator It = a_pEntity->GetChildIterator(); It != eCNode::EndIterator(); ++It)
            if (eCGeometryEntity * const pChild = (*It)->QueryGeometryEntity())
                if (!ComputeRelightingGrid(pChild, TSTrue, a_bFlag))
                    return TSFalse;
    return TSTrue;
}

TSBool eCStaticLightPreprocessor::ComputeRelightingGrid(eCPortalRoom_PS *, TSBool)
{
    return TSTrue;
}

TSBool eCStaticLightPreprocessor::UpdateRelightingGridEntry(eCIlluminationGrid::eSIlluminationGridEntry &, void *)
{
    return TSFalse;
}

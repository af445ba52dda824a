/*
 * Keeps an entity's static mesh as up to four level-of-detail pointers, found by file name, and
 * serves loading, bounds, hit tests and prefetching from them. Setting the name fills the pointer
 * table and its count; the other methods read that table, so a null slot has to be expected
 * everywhere. Ray tests, volume tests and random points use slot 0 and give nothing until it is
 * loaded, without requesting it themselves. Prefetching picks a level by distance, while the
 * render context made here draws the mesh.
 */
#include "engine/components/mesh/ts_mesh_ps.h"

#include <cmath>
#include <memory>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_volume.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/mesh/ts_rendercontextmesh.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMesh_PS, eCEntityPropertySet)
{
    // Goes through the setter, not straight to the member, so a name that arrives as a property
    // also triggers the search for the level-of-detail meshes.
    TS_PROPERTY_FUNC_CONV(eCMesh_PS, GetMeshFileName, SetMeshFileName, bCPropertyTypeConverterMeshResource,
                          "MeshFileName", "Resource", "The mesh file to use", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_iMaterialSwitch, "MaterialSwitch", "Rendering", "The material switch to use",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_bSubMeshCulling, "SubMeshCulling", "Rendering",
                       "Determines if submesh culling should be enabled", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_bLightmaped, "Lightmaped", "Rendering", "Determines if lightmaping is enabled",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_bEnableRadiosity, "EnableRadiosity", "Rendering",
                       "Determines if radiosity lightmaping is enabled", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_iMaxSubMeshTriangles, "MaxSubMeshTriangles", "Rendering",
                       "The maximum amount of triangles rendered as single submesh", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_fUnitsPerLightmapTexel, "UnitsPerLightmapTexel", "Lightmap",
                       "The space covered by one pixel in the lightmap", bEPropertyType_Default, 0);
    // The three ranges are elements of one array, so each is exposed through its own accessor pair
    // instead of as a member.
    TS_PROPERTY_FUNC_CONV(eCMesh_PS, GetLevelOfDetailRange0, SetLevelOfDetailRange0, bCPropertyTypeConverterUnit,
                          "LevelOfDetailRange0", "Rendering", "The maximum view range for the first LoD stage",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(eCMesh_PS, GetLevelOfDetailRange1, SetLevelOfDetailRange1, bCPropertyTypeConverterUnit,
                          "LevelOfDetailRange1", "Rendering", "The maximum view range for the second LoD stage",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(eCMesh_PS, GetLevelOfDetailRange2, SetLevelOfDetailRange2, bCPropertyTypeConverterUnit,
                          "LevelOfDetailRange2", "Rendering", "The maximum view range for the third LoD stage",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_bEnableDecals, "EnableDecals", "Misc",
                       "Determines if decal creation for this mesh is enabled", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCMesh_PS, m_bHitByProjectile, "HitByProjectile", "Misc",
                       "Determines if this mesh can be hit by projectiles. If 'false', projectiles just fly through "
                       "it.",
                       bEPropertyType_Default, 0);
}

namespace
{
    constexpr TSU16 g_u16VersionWithBox = 2;

    // The loaded mesh of a level, or null.
    eCMeshResource2 * Loaded(eCMeshResource2 * a_pMesh)
    {
        return a_pMesh && a_pMesh->GetResourceState() == eEResourceState_Loaded ? a_pMesh : nullptr;
    }
} // namespace

eCMesh_PS::eCMesh_PS()
{
    // As the class registry's binding leaves a new object.
    eCMesh_PS::PostInitializeProperties();
}

eCMesh_PS::~eCMesh_PS() = default;

// Only forgets the pointers; no reference is released. Slots and count are reset together because
// SetMeshFileName uses the count as its next write index.
void eCMesh_PS::ClearLoDs()
{
    for (eCMeshResource2 *& pMesh : m_apLoDs)
        pMesh = nullptr;
    m_u8LoDCount = 0;
}

// A title such as "Rock_L01" gives the base "Rock_", which is tried as Rock_L01, Rock_L02 and so
// on, each with the compiled extension. A series counts only the levels found, so the count is 0
// when even L01 is missing.
void eCMesh_PS::SetMeshFileName(bCString const & a_strName)
{
    m_strMeshFileName = a_strName;
    ClearLoDs();
    bCString       strTitle = eCArchiveManager::GetInstance().PathGetFileTitle(a_strName);
    bCString const strExt   = eCMeshResource2::GetClassCompiledExt();
    TSI32 const    iLength  = strTitle.GetLength();
    // The length test comes first, since a shorter title would put the start of the
    // three-character suffix before the text.
    if (iLength >= 3 && bCString(strTitle.GetText() + iLength - 3) == "L01")
    {
        bCString const strBase(strTitle.GetText(), iLength - 3);
        for (TSU32 i = 1; i <= ms_u8MaxLoDs; ++i)
        {
            eCMeshResource2 * pMesh =
                eCResource2::GetMesh(bCString::GetFormattedString("%sL%02u%s", strBase.GetText(), i, strExt.GetText()));
            // Stopping at the first gap keeps the slots contiguous: with L01, L02 and L04 present
            // the count is 2 and L04 is not used.
            if (!pMesh || !pMesh->Exists())
                break;
            m_apLoDs[m_u8LoDCount++] = pMesh;
        }
        return;
    }
    if (!a_strName.IsEmpty())
        if (eCMeshResource2 * pMesh = eCResource2::GetMesh(a_strName); pMesh && pMesh->Exists())
            m_apLoDs[0] = pMesh;
    // The count is 1 even for an empty name or a missing file, with slot 0 left null, so a count
    // above zero does not promise a mesh.
    m_u8LoDCount = 1;
}

eCMeshResource2 * eCMesh_PS::GetMeshResource(TSU8 a_u8LoD) const
{
    return a_u8LoD < ms_u8MaxLoDs ? m_apLoDs[a_u8LoD] : nullptr;
}

TSF32 eCMesh_PS::GetLoDRange(TSU8 a_u8LoD) const
{
    // The sum is computed as int, so level 255 does not wrap to 0. With three levels, 0 and 1
    // return their stored ranges and 2 returns the unlimited one.
    if (a_u8LoD + 1 < m_u8LoDCount && a_u8LoD < ms_u8LoDRanges)
        return m_afLoDRanges[a_u8LoD];
    return ms_fLastLoDRange;
}

void eCMesh_PS::SetLoDRange(TSU8 a_u8LoD, TSF32 a_fRange)
{
    if (a_u8LoD < ms_u8LoDRanges)
        m_afLoDRanges[a_u8LoD] = a_fRange;
}

// The mesh is returned whether or not its data has arrived; after a lazy request the caller still
// has to check the resource state.
eCMeshResource2 * eCMesh_PS::LoadMesh(TSI32 a_iLoD, eEResourceLoadMode a_enuMode)
{
    if (a_iLoD < 0 || a_iLoD >= ms_u8MaxLoDs || !m_apLoDs[a_iLoD])
        return nullptr;
    m_apLoDs[a_iLoD]->RequestData(a_enuMode);
    return m_apLoDs[a_iLoD];
}

TSI32 eCMesh_PS::GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iCount, bCVector * a_pDirection,
                                       TSF32 a_fTolerance)
{
    eCMeshResource2 const * pMesh = Loaded(m_apLoDs[0]);
    return pMesh ? pMesh->GetRandomPointsOnMesh(a_pPoints, a_iCount, a_pDirection, a_fTolerance) : 0;
}

bool eCMesh_PS::ConvertFrom(eCMesh_PS const &)
{
    return false;
}

TSU16 eCMesh_PS::GetVersion() const
{
    return ms_u16Version;
}

TSBool eCMesh_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // The box has to be consumed although its value is unused, or the base class would start
    // reading in the middle of it.
    if (u16Version == g_u16VersionWithBox)
    {
        bCBox boxDropped;
        boxDropped << a_Stream;
    }
    if (a_Stream.IsFailed())
        return TSFalse;
    return eCEntityPropertySet::OnRead(a_Stream);
}

TSBool eCMesh_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, ms_u16Version);
}

bEResult eCMesh_PS::Create()
{
    eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCMesh_PS::Destroy()
{
    ClearLoDs();
    eCEntityPropertySet::Destroy();
}

// Lightmaping, radiosity, the ranges and the file name are not touched here and keep the values
// they have, which for a new object are the member initialisers.
bEResult eCMesh_PS::PostInitializeProperties()
{
    m_iMaterialSwitch        = 0;
    m_bSubMeshCulling        = TSFalse;
    m_iMaxSubMeshTriangles   = 1000;
    m_fUnitsPerLightmapTexel = 25.0f;
    m_bEnableDecals          = TSTrue;
    m_bHitByProjectile       = TSTrue;
    return bEResult_Ok;
}

TSBool eCMesh_PS::IsVisual() const
{
    return TSTrue;
}

TSBool eCMesh_PS::IsEditorRelevant() const
{
    return TSTrue;
}

// Needs an owning entity that is a geometry entity, and gives null otherwise. The context is newly
// allocated for each call and handed to the caller.
eCRenderContext * eCMesh_PS::CreateRenderContext()
{
    eCEntity * pEntity = GetEntity();
    if (!pEntity || !pEntity->QueryGeometryEntity())
        return nullptr;
    eCRenderContextMesh * pContext = new eCRenderContextMesh;
    pContext->Create(pEntity->QueryGeometryEntity(), this);
    return pContext;
}

void eCMesh_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                bTObjArray<eCTemplateEntityProxy> &)
{
    for (eCMeshResource2 * pMesh : m_apLoDs)
    {
        // Ends at a null slot instead of using the count, because a single mesh that was not found
        // has a count of 1 and no pointer.
        if (!pMesh)
            break;
        pMesh->RequestData(eEResourceLoadMode_Direct);
        a_arrResources.Add(pMesh->GetFileName());
    }
}

// The box stays invalid when no level has a valid boundary, so callers must test it. The flag is
// ignored: the boxes are merged as the mesh resources give them, with no entity matrix applied.
void eCMesh_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
    for (eCMeshResource2 * pMesh : m_apLoDs)
        if (pMesh && pMesh->Exists() && pMesh->GetBoundary().IsValid())
        {
            // The first valid boundary is copied and later ones are merged, so the invalid
            // starting box never takes part in a merge.
            if (a_Box.IsValid())
                a_Box.Merge(pMesh->GetBoundary());
            else
                a_Box = pMesh->GetBoundary();
        }
}

TSBool eCMesh_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                eCCollisionDesc ** a_ppCollision) const
{
    eCMeshResource2 const * pMesh = Loaded(m_apLoDs[0]);
    if (!pMesh)
        return TSFalse;
    eCCollisionDesc * pHit   = nullptr;
    bool const        bFound = pMesh->IntersectsRay(a_Desc, a_Matrix, &pHit);
    if (pHit)
        static_cast<eCCollisionDescMesh *>(pHit)->SetLocalToWorldMatrix(a_Matrix);
    // The hit record carries a reference. It passes to the caller who asked for the record;
    // otherwise it is released here, or it would leak.
    if (a_ppCollision)
        *a_ppCollision = pHit;
    else if (pHit)
        pHit->ReleaseReference();
    return bFound ? TSTrue : TSFalse;
}

TSBool eCMesh_PS::IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix,
                                   bTValArray<bCTriangle> * a_pTriangles, TSBool a_bFirst) const
{
    eCMeshResource2 const * pMesh = Loaded(m_apLoDs[0]);
    if (!pMesh)
        return TSFalse;
    // Works on a clone, so the caller's volume keeps its world-space position; the clone is
    // deleted on every way out.
    std::unique_ptr<bCVolume> pLocal(a_Volume.Clone());
    if (!pLocal)
        return TSFalse;
    pLocal->Transform(a_Matrix.GetInverted());
    return pMesh->IntersectsVolume(*pLocal, a_Matrix, a_pTriangles, a_bFirst != TSFalse) ? TSTrue : TSFalse;
}

void eCMesh_PS::OnPrefetch(bCVector const & a_Position)
{
    eCEntity const *         pEntity   = GetEntity();
    eCGeometryEntity const * pGeometry = pEntity ? const_cast<eCEntity *>(pEntity)->QueryGeometryEntity() : nullptr;
    if (!pGeometry)
        return;
    eCMeshResource2 * pChosen = m_apLoDs[0];
    if (m_u8LoDCount >= 2)
    {
        pChosen = nullptr;
        TSF32 const fDistanceSquared =
            (pGeometry->GetWorldNodeSphere().GetPosition() - a_Position).GetSquareMagnitude();
        // Walks from the coarsest level to the finest and keeps the last one that covers the
        // distance, which expects ranges that grow with the level. With ranges 1000 and 3000,
        // three levels and a distance of 2000, levels 2 and 1 cover it, level 0 does not, and
        // level 1 is prefetched.
        for (TSI32 i = m_u8LoDCount - 1; i >= 0; --i)
        {
            TSF32 const fRange = GetLoDRange(static_cast<TSU8>(i));
            // Squares are compared to save a root. The last level's range squared exceeds a
            // single's limit and becomes infinity, which covers any finite distance. The negated
            // form also stops on a distance that is not a number.
            if (!(fRange * fRange >= fDistanceSquared))
                break;
            pChosen = m_apLoDs[i];
        }
    }
    if (pChosen)
        pChosen->PrefetchData(m_iMaterialSwitch, nullptr, eEResourceLoadMode_Lazy);
}

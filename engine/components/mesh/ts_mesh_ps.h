#ifndef TS_MESH_PS_H_INCLUDED
#define TS_MESH_PS_H_INCLUDED

// eCMesh_PS (type 2): gives an entity a static mesh. It names a compiled
// mesh file and finds up to four level-of-detail variants of it: a file
// title ending in "L01" names a series (<title>L01, L02, … up to L04, ending
// at the first one that does not exist); any other name is the one mesh.
// The variants are the resource cache's; the component only points at them.
//
// Its render context (eCRenderContextMesh) picks the level of detail by the
// camera's distance, turns the visible parts of the mesh into render
// operations and draws them through the mesh resource. Ray and volume tests
// run on the finest level once it is loaded.
//
// Stream (class data after the properties): u16 version 3, then the entity
// component's own part. Version 2 data carried a box after the version,
// which is read and dropped.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/resource/ts_resourcetypes.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class eCMeshResource2;

class ENGINE_EXPORT eCMesh_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCMesh_PS, eCEntityPropertySet, eEPropertySetType_Mesh)

public:
    static constexpr TSU16 ms_u16Version = 3;
    // The most level-of-detail meshes, and the ranges between them.
    static constexpr TSU8 ms_u8MaxLoDs   = 4;
    static constexpr TSU8 ms_u8LoDRanges = 3;
    // The range of the coarsest level: the largest finite single.
    static constexpr TSF32 ms_fLastLoDRange = 3.4028235e38f;

public:
    eCMesh_PS();
    ~eCMesh_PS() override;
    eCMesh_PS(eCMesh_PS const &)             = delete;
    eCMesh_PS & operator=(eCMesh_PS const &) = delete;

public:
    // --- the mesh file and its levels of detail ---

    bCString GetMeshFileName() const { return m_strMeshFileName; }
    // Stores the name and finds the level-of-detail meshes (no data is
    // loaded: the lookups only find or make the cache entries).
    void SetMeshFileName(bCString const & a_strName);
    TSU8 GetLoDCount() const { return m_u8LoDCount; }
    // Null for a level above 3 or one that was not found.
    eCMeshResource2 * GetMeshResource(TSU8 a_u8LoD) const;
    // Range a_u8LoD below the last level, the largest finite single for the
    // last level (and for any level beyond).
    TSF32 GetLoDRange(TSU8 a_u8LoD) const;
    // Levels 0 to 2 only; others are ignored.
    void  SetLoDRange(TSU8 a_u8LoD, TSF32 a_fRange);
    TSF32 GetLevelOfDetailRange0() const { return m_afLoDRanges[0]; }
    TSF32 GetLevelOfDetailRange1() const { return m_afLoDRanges[1]; }
    TSF32 GetLevelOfDetailRange2() const { return m_afLoDRanges[2]; }
    void  SetLevelOfDetailRange0(TSF32 const & a_fRange) { SetLoDRange(0, a_fRange); }
    void  SetLevelOfDetailRange1(TSF32 const & a_fRange) { SetLoDRange(1, a_fRange); }
    void  SetLevelOfDetailRange2(TSF32 const & a_fRange) { SetLoDRange(2, a_fRange); }
    // Requests that level's data in the mode; the mesh, or null.
    eCMeshResource2 * LoadMesh(TSI32 a_iLoD, eEResourceLoadMode a_enuMode);
    // Points on the finest level's triangles once it is loaded (see
    // eCMeshResource2::GetRandomPointsOnMesh); 0 otherwise.
    TSI32 GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iCount, bCVector * a_pDirection, TSF32 a_fTolerance);
    virtual bool ConvertFrom(eCMesh_PS const & a_Source); // false

    // --- properties ---

    TSI32 const &  GetMaterialSwitch() const { return m_iMaterialSwitch; }
    void           SetMaterialSwitch(TSI32 a_iValue) { m_iMaterialSwitch = a_iValue; }
    TSBool const & GetSubMeshCulling() const { return m_bSubMeshCulling; }
    void           SetSubMeshCulling(TSBool a_bValue) { m_bSubMeshCulling = a_bValue; }
    TSBool const & GetLightmaped() const { return m_bLightmaped; }
    void           SetLightmaped(TSBool a_bValue) { m_bLightmaped = a_bValue; }
    TSBool const & GetEnableRadiosity() const { return m_bEnableRadiosity; }
    void           SetEnableRadiosity(TSBool a_bValue) { m_bEnableRadiosity = a_bValue; }
    TSI32 const &  GetMaxSubMeshTriangles() const { return m_iMaxSubMeshTriangles; }
    void           SetMaxSubMeshTriangles(TSI32 a_iValue) { m_iMaxSubMeshTriangles = a_iValue; }
    TSF32 const &  GetUnitsPerLightmapTexel() const { return m_fUnitsPerLightmapTexel; }
    void           SetUnitsPerLightmapTexel(TSF32 a_fValue) { m_fUnitsPerLightmapTexel = a_fValue; }
    TSBool const & GetEnableDecals() const { return m_bEnableDecals; }
    void           SetEnableDecals(TSBool a_bValue) { m_bEnableDecals = a_bValue; }
    TSBool const & GetHitByProjectile() const { return m_bHitByProjectile; }
    void           SetHitByProjectile(TSBool a_bValue) { m_bHitByProjectile = a_bValue; }

    // --- the component ---

    TSU16    GetVersion() const override; // 3
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Forgets the level-of-detail meshes, then the base.
    void              Destroy() override;
    bEResult          PostInitializeProperties() override;
    TSBool            IsVisual() const override;         // true
    TSBool            IsEditorRelevant() const override; // true
    eCRenderContext * CreateRenderContext() override;
    // Each level in order up to the first missing one: its data requested at
    // once, its file name added.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    // The union of the boundaries of every level that exists.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // The finest level, once loaded; a hit record gets the world matrix.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    // The finest level, once loaded, with the volume moved into its space.
    TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, bTValArray<bCTriangle> * a_pTriangles,
                            TSBool a_bFirst) const override;
    // Prefetches the level whose range covers the distance to the position.
    void OnPrefetch(bCVector const & a_Position) override;

private:
    // White-box tests place level-of-detail meshes through it; the product has no such class.
    friend class eCMesh_PSTestAccess;

    void ClearLoDs();

private:
    // The property system's defaults of their types; PostInitializeProperties
    // gives the component's own.
    TSI32             m_iMaterialSwitch        = 0;
    TSBool            m_bSubMeshCulling        = TSFalse;
    TSBool            m_bLightmaped            = TSFalse;
    TSBool            m_bEnableRadiosity       = TSFalse;
    TSI32             m_iMaxSubMeshTriangles   = 0;
    TSF32             m_fUnitsPerLightmapTexel = 0.0f;
    TSBool            m_bEnableDecals          = TSFalse;
    TSBool            m_bHitByProjectile       = TSFalse;
    bCString          m_strMeshFileName;
    eCMeshResource2 * m_apLoDs[ms_u8MaxLoDs]        = {};
    TSF32             m_afLoDRanges[ms_u8LoDRanges] = {};
    TSU8              m_u8LoDCount                  = 0;
};

#endif

#ifndef TS_LIGHTSTREAKS_PS_H_INCLUDED
#define TS_LIGHTSTREAKS_PS_H_INCLUDED

// eCLightStreaks_PS (type 77): soft streaks of light that start at the open
// outlines of a mesh. Setting "Mesh" loads the mesh at once and extracts one
// polygon per boundary loop of its triangles (the edges used by exactly one
// triangle, chained into loops): the loop's points with a closing copy of
// the first, their centre and their averaged normal. The polygons are the
// component's own data: they travel in its stream block and a read never
// loads the mesh. The boundary is the mesh's box widened by "MaxLenght".
//
// Edges are counted in a map of 43 buckets keyed by (larger index << 16) |
// smaller index, so the loops come out in the map's bucket order; each loop
// walks from the first unvisited boundary edge. A boundary vertex whose
// chain cannot be continued (an odd number of boundary edges meet there)
// ends its loop where it stands. A mesh without normals gives each loop
// the normal of its outline (the sum of the cross products of consecutive
// points), or (0, 1, 0) when that is degenerate. Triangles naming a vertex
// the mesh does not have are skipped; a mesh above 65,535 vertices gives
// no polygons.
//
// Drawing: every polygon of m points becomes one triangle strip of 4m
// vertices of 44 bytes, an outer band along the outline out to the outline
// widened by OuterConeScale, then an inner band back against it out to the
// outline narrowed by InnerConeScale; polygons are joined by four
// degenerate indices, so one draw per shader pass shows them all. Each
// polygon draws its length from MinLenght to MaxLenght, then its phase from
// 0 to pi. Polygons of fewer than two points are left out; when the
// vertices would pass what 16-bit indices address (65,536), nothing is
// built or drawn and one trace line says so.
//
// Its block after the properties: u16 1 (any version is read), u32 n, then
// per polygon the normal and the centre (12 bytes each), u8 1, u32 m and m
// points of 12 bytes; then the box (24 bytes). A count the bytes left
// cannot hold, or one above 65,536, stops the read, empties the polygons
// and fails the block.

#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/types/ts_resourcestring.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVisual;
class eCMaterialResource2;
class eCMeshResource2;
class eCResource2;

struct ENGINE_EXPORT eSLightStreakPoly
{
    bCVector             m_vecNormal = bCVector(0.0f, 0.0f, 0.0f);
    bCVector             m_vecCenter = bCVector(0.0f, 0.0f, 0.0f);
    bTValArray<bCVector> m_arrPoints;
};

// One vertex of a streak band.
struct eSLightStreakVertex
{
    TSF32 m_arrPosition[3]; // 0: local position
    TSU32 m_u32Color;       // 12: 0xFFFFFFFF on the outline, 0x00FFFFFF on the far ring
    TSF32 m_arrTexCoord[2]; // 16: u alternating 0 and 1, v 0 on the outline and 1 far
    TSF32 m_arrNormal[4];   // 24: the polygon's normal; w 0 on the outline, the length far
    TSF32 m_fPhase;         // 40: the polygon's phase
};

class ENGINE_EXPORT eCLightStreaks_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCLightStreaks_PS, eCEntityPropertySet, eEPropertySetType_LightStreaks)

public:
    static constexpr TSU16 ms_u16Version     = 1;
    static constexpr TSU32 ms_u32MaxVertices = 65535;
    // The most polygons or points one block may announce.
    static constexpr TSU32 ms_u32MaxStreamCount = 65536;
    static constexpr TSU32 ms_u32VertexStride   = 44;
    // The most vertices 16-bit indices address.
    static constexpr TSU32 ms_u32MaxBufferVertices = 65536;

public:
    eCLightStreaks_PS();
    eCLightStreaks_PS(eCLightStreaks_PS const & a_Source);
    eCLightStreaks_PS & operator=(eCLightStreaks_PS const & a_Source);
    ~eCLightStreaks_PS() override;

public:
    TSU16    GetVersion() const override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    // MinLenght 100, MaxLenght 200, OuterConeScale 1.1, InnerConeScale 0.5,
    // InnerLenghtScale 0.8, when the base answers 1.
    bEResult PostInitializeProperties() override;
    // "Mesh" from a setter rebuilds the polygons; "MaterialResource" looks
    // the material up; anything else drops what the draws are built from.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool IsVisual() const override { return TSTrue; }
    TSBool IsEditorRelevant() const override { return TSTrue; }
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnProcess() override {}
    void   OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &) override {}
    void   OnCacheIn() override {}
    void   OnCacheOut() override;
    // An eCLightStreaksRenderContext bound to the entity and this component.
    eCRenderContext * CreateRenderContext() override;

    // Draws the streaks with the material's light-streaks shader, one draw
    // per pass; nothing without a material, an illumination component of
    // the entity, buffers or a light-streaks shader.
    void Render(TSF32 a_fAlpha);

public:
    TS_PROPERTYSET_ACCESSORS(bCMeshResourceString, Mesh, m_strMesh)
    TS_PROPERTYSET_ACCESSORS(TSF32, MaxLenght, m_fMaxLenght)
    TS_PROPERTYSET_ACCESSORS(TSF32, MinLenght, m_fMinLenght)
    TS_PROPERTYSET_ACCESSORS(bCString, MaterialResource, m_strMaterialResource)
    TS_PROPERTYSET_ACCESSORS(TSF32, OuterConeScale, m_fOuterConeScale)
    TS_PROPERTYSET_ACCESSORS(TSF32, InnerConeScale, m_fInnerConeScale)
    TS_PROPERTYSET_ACCESSORS(TSF32, InnerLenghtScale, m_fInnerLenghtScale)
    TS_PROPERTYSET_ACCESSORS(TSBool, SupportPointLights, m_bSupportPointLights)

    eCMaterialResource2 * GetMaterial() const { return m_pMaterial; }
    void                  SetMaterial(eCMaterialResource2 * a_pMaterial) { m_pMaterial = a_pMaterial; }
    eCResource2 *         GetMaterialEntity() const;
    // The resource's material interface (null when it is none).
    void SetMaterialEntity(eCResource2 * a_pResource);

    bTObjArray<eSLightStreakPoly> const & GetLightStreakPolys() const { return m_arrPolys; }
    // How often the things the draws are built from were dropped (a change
    // of a length or a scale, a cache-out, a rebuild).
    TSU32             GetBufferDropCount() const { return m_u32BufferDrops; }
    eCGfxVisual *     GetVisual() const { return m_pVisual; }
    eCGfxVertexData * GetVertexData() const { return m_pVertexData; }
    eCGfxIndexData *  GetIndexData() const { return m_pIndexData; }
    // How often the buffers were refused for passing the 16-bit indices.
    static TSI32 GetOversizeReports();

    // Builds the visual and the buffers when missing; false (nothing kept
    // but the visual) without polygons to draw or on a device failure.
    bool CreateVisual();
    bool CreateBuffers();
    bool DestroyBuffers();
    bool DestroyVisual();

    // The polygons of a triangle list: a_arrNormals may be empty (the loops
    // then take their outline's normal). False, with a_arrPolys untouched,
    // for more than 65,535 vertices.
    static bool ExtractLightStreakPolys(std::vector<bCVector> const &   a_arrPositions,
                                        std::vector<bCVector> const &   a_arrNormals,
                                        std::vector<TSU32> const &      a_arrIndices,
                                        bTObjArray<eSLightStreakPoly> & a_arrPolys);

protected:
    // Empties the polygons and extracts them from the mesh named by Mesh;
    // a mesh that cannot be loaded is reported to the silent output and
    // leaves no polygons and the boundary as it was.
    void CreateLightStreakPolys();
    void CreateLightStreakPolys(eCMeshResource2 * a_pMesh);
    void DestroyLightStreakPolys();
    void Invalidate();
    void ReleaseBuffers();

private:
    bCMeshResourceString m_strMesh;
    // A constructed component holds the defaults binding gives it.
    TSF32                         m_fMaxLenght = 200.0f;
    TSF32                         m_fMinLenght = 100.0f;
    bCString                      m_strMaterialResource;
    TSF32                         m_fOuterConeScale     = 1.1f;
    TSF32                         m_fInnerConeScale     = 0.5f;
    TSF32                         m_fInnerLenghtScale   = 0.8f;
    TSBool                        m_bSupportPointLights = TSFalse;
    bTObjArray<eSLightStreakPoly> m_arrPolys;
    eCMaterialResource2 *         m_pMaterial = nullptr;
    bCBox                         m_Boundary;
    TSU32                         m_u32BufferDrops = 0;
    eCGfxVisual *                 m_pVisual        = nullptr;
    eCGfxVertexData *             m_pVertexData    = nullptr;
    eCGfxIndexData *              m_pIndexData     = nullptr;
};

#endif

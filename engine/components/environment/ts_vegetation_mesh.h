#ifndef TS_VEGETATION_MESH_H_INCLUDED
#define TS_VEGETATION_MESH_H_INCLUDED

// eCVegetation_Mesh: one kind of plant a vegetation component scatters:
// the mesh resource drawn, how its instances are shaded, whether they sway
// in the wind, whether both faces are drawn and how much room an instance
// claims. The component owns its meshes by reference count and names each
// by a mesh ID (type in the low, slot in the high 16 bits).
//
// Binding the mesh resource (on reading, on a new MeshFilePath, on a
// changed file found by CheckResourceTimeStamp) requests its data, holds
// one lock on it, gives its declaration the three per-instance elements of
// stream 1 (unless it has them), notes the file time, takes the material
// name of the first sub-mesh and, while MinSpacing is 0, derives it as
// 0.5 * sqrt(width * depth) of that sub-mesh's extents. Assignment between
// meshes takes a lock of its own on the resource it copies.
//
// Class block behind the properties: u16 3, u32 mesh ID, the 8-byte time
// stamp, the material name (the cached material's file name when there is
// one). Version 2 adds a legacy block that is read and dropped (a box, two
// vector arrays, one 2D-vector array, one u32 array, each u8 + u32 count +
// elements); other versions end after the time stamp. A legacy count that
// the bytes left cannot hold fails the read.

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "bedrock/propertysystem/types/ts_resourcestring.h"
#include "engine/components/environment/ts_vegetation_types.h"
#include "engine_export.h"

class bCVector;
class eCMaterialResource2;
class eCMeshResource2;
class eCVegetation_PS;

enum eEVegetationMeshShading : TSI32
{
    eEVegetationMeshShading_MeshNormal       = 0, // lit by the mesh's own normals
    eEVegetationMeshShading_EntryOrientation = 1  // lit along the entry's orientation
};
TS_DECLARE_PROPERTY_ENUM(eEVegetationMeshShading)

class ENGINE_EXPORT eCVegetation_Mesh : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCVegetation_Mesh, bCObjectRefBase)

public:
    eCVegetation_Mesh();
    // Default construction, then the declared properties.
    eCVegetation_Mesh(eCVegetation_Mesh const & a_Source);
    // The properties and every other member (see above).
    eCVegetation_Mesh & operator=(eCVegetation_Mesh const & a_Source);
    ~eCVegetation_Mesh() override;

public:
    TSU16    GetVersion() const override; // 3
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Gives up the lock on the resource, then every member back to a new
    // mesh's (the time stamp to now, the ID invalid).
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

public:
    bCMeshResourceString const &                         GetMeshFilePath() const { return m_strMeshFilePath; }
    bCMeshResourceString &                               AccessMeshFilePath() { return m_strMeshFilePath; }
    void                                                 SetMeshFilePath(bCMeshResourceString const & a_strPath);
    bTPropertyContainer<eEVegetationMeshShading> const & GetMeshShading() const { return m_enuMeshShading; }
    bTPropertyContainer<eEVegetationMeshShading> &       AccessMeshShading() { return m_enuMeshShading; }
    void          SetMeshShading(bTPropertyContainer<eEVegetationMeshShading> const & a_enuShading);
    TSF32 const & GetMinSpacing() const { return m_fMinSpacing; }
    TSF32 &       AccessMinSpacing() { return m_fMinSpacing; }
    void          SetMinSpacing(TSF32 const & a_fSpacing);
    TSF32 const & GetWindStrength() const { return m_fWindStrength; }
    TSF32 &       AccessWindStrength() { return m_fWindStrength; }
    void          SetWindStrength(TSF32 const & a_fStrength);
    bool const &  GetDoubleSided() const { return m_bDoubleSided; }
    bool &        AccessDoubleSided() { return m_bDoubleSided; }
    void          SetDoubleSided(bool const & a_bDoubleSided);

    eCMeshResource2 *    GetMeshResource() const { return m_pMeshResource; }
    eSVegetationMeshID   GetMeshID() const { return m_MeshID; }
    eSVegetationMeshID & AccessMeshID() { return m_MeshID; }
    TSU16                GetTypeID() const { return m_MeshID.GetTypeID(); }
    // A new type re-keys the owner's entries from the old to the new ID.
    void     SetTypeID(TSU16 a_u16Type);
    bCString GetTypeName() const;
    void     SetTypeName(bCString const & a_strName);
    // The material named by the material name, cached once found.
    eCMaterialResource2 * GetMaterial();
    bCString const &      GetMaterialName() const { return m_strMaterialName; }
    bCDateTime const &    GetTimeStamp() const { return m_TimeStamp; }
    bool                  HoldsLock() const { return m_bLocked; }
    // Binds the resource again when the file changed, or always with a_bForce.
    void              CheckResourceTimeStamp(TSBool a_bForce);
    eCVegetation_PS * GetOwner() const { return m_pOwner; }
    void              SetOwner(eCVegetation_PS * a_pOwner) { m_pOwner = a_pOwner; }
    virtual void      Prefetch(bCVector const & a_vecPosition);

protected:
    friend class eCVegetationTestAccess;

    void SetResourceMesh();
    // The binding of SetResourceMesh with the resource looked up.
    void BindResource(eCMeshResource2 * a_pResource);

private:
    void ReleaseLock();

    bCMeshResourceString                         m_strMeshFilePath;
    bTPropertyContainer<eEVegetationMeshShading> m_enuMeshShading = eEVegetationMeshShading_EntryOrientation;
    TSF32                                        m_fMinSpacing    = 0.0f;
    TSF32                                        m_fWindStrength  = 0.5f;
    bool                                         m_bDoubleSided   = false;

    eSVegetationMeshID    m_MeshID;
    eCMaterialResource2 * m_pMaterial = nullptr;
    bCString              m_strMaterialName;
    bCDateTime            m_TimeStamp;
    eCVegetation_PS *     m_pOwner        = nullptr;
    eCMeshResource2 *     m_pMeshResource = nullptr;
    bool                  m_bLocked       = false;
};

#endif

#ifndef TS_COLLISIONSHAPE_H_INCLUDED
#define TS_COLLISIONSHAPE_H_INCLUDED

// eCCollisionShape: one collision primitive of an entity, with the four
// enumerations of its classification. The entity component that holds an
// entity's shapes is eCCollisionShape_PS (ts_collisionshape_ps.h).

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class eCContactIterator;
class eCCollisionShape_PS;
class NxShape;
class NxCCDSkeleton;
class NxPhysicsSDK;
class bCOrientedBox;
class bCSphere;
class bCCapsule;
class bCRay;
class eCTemplateEntityProxy;
template <typename T> class bTObjArray;

// The geometry a collision shape holds.
enum eECollisionShapeType : TSI32
{
    eECollisionShapeType_None       = 0,
    eECollisionShapeType_TriMesh    = 1,
    eECollisionShapeType_Plane      = 2,
    eECollisionShapeType_Box        = 3,
    eECollisionShapeType_Capsule    = 4,
    eECollisionShapeType_Sphere     = 5,
    eECollisionShapeType_ConvexHull = 6,
    eECollisionShapeType_Point      = 7
};

// The group of a collision shape, which decides what it collides with and
// is the key of the scene's group-pair tables.
enum eEShapeGroup : TSI32
{
    eEShapeGroup_Undefined         = 0,
    eEShapeGroup_Static            = 1,
    eEShapeGroup_Dynamic           = 2,
    eEShapeGroup_Shield            = 3,
    eEShapeGroup_MeleeWeapon       = 4,
    eEShapeGroup_Projectile        = 5,
    eEShapeGroup_Movement          = 6,
    eEShapeGroup_WeaponTrigger     = 7,
    eEShapeGroup_ParadeSphere      = 8,
    eEShapeGroup_Tree_Trunk        = 9,
    eEShapeGroup_Tree_Branches     = 10,
    eEShapeGroup_Camera            = 11,
    eEShapeGroup_Movement_ZoneNPC  = 12,
    eEShapeGroup_HeightRepulsor    = 13,
    eEShapeGroup_Cloth             = 14,
    eEShapeGroup_PhysicalBodyPart  = 15,
    eEShapeGroup_KeyframedBodyPart = 16,
    eEShapeGroup_Camera_Obstacle   = 17,
    eEShapeGroup_Projectile_Level  = 18,
    eEShapeGroup_Trigger           = 19,
    eEShapeGroup_Door              = 20
};

// Whether and from which entity box the live shape is resized.
enum eEShapeAABBAdapt : TSI32
{
    eEShapeAABBAdapt_None      = 0,
    eEShapeAABBAdapt_LocalNode = 1,
    eEShapeAABBAdapt_LocalTree = 2
};

TS_DECLARE_PROPERTY_ENUM(eECollisionShapeType)
TS_DECLARE_PROPERTY_ENUM(eEShapeGroup)
TS_DECLARE_PROPERTY_ENUM(eEShapeAABBAdapt)

// One collision primitive of an entity, in the entity's local space
// (centimetres): a box, sphere, capsule, point, or the name of a triangle
// mesh or convex hull resource, with its classification (group, material,
// trigger and collision flags, skin width, continuous-collision request).
//
// The shape owns its geometry object, whose kind is remembered apart from
// the ShapeType value (the plain ShapeType setter changes only the value):
// geometry is always released as the kind it was made as, and the kind
// getters (GetBox, GetSphere, ...) answer a shared empty value when the
// shape holds another kind. A SetShape on a shape that already holds
// geometry releases the old geometry first.
//
// Stream block (after the declared properties; all little-endian): u16
// version 74, the geometry by type, the base block (u16 1), the outer local
// box (24 bytes) and the last position (12 bytes). Older blocks are read as
// they were written. A ShapeType outside 0-7 is reported as a fault and read
// as None; a version above 74 is read as 74.
class ENGINE_EXPORT eCCollisionShape : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCCollisionShape, bCObjectRefBase)

public:
    static constexpr TSU16 ms_u16Version = 74;

    eCCollisionShape();
    explicit eCCollisionShape(eCCollisionShape_PS * a_pSource);
    ~eCCollisionShape() override;

public:
    TSU16    GetVersion() const override; // 74
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;
    // The geometry as editable values: "CollisionMesh" and "SubMeshIndex"
    // for mesh shapes, "Box", "Capsule", "Sphere" or "Point" for the others
    // (one each), and one empty entry for None and Plane.
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    // Releases the geometry; nothing without one.
    void DestroyShape();

    // Each sets ShapeType, holds a copy of the geometry and recomputes the
    // outer local box; 1.
    bEResult SetShape(bCOrientedBox const & a_Box);
    bEResult SetShape(bCSphere const & a_Sphere);
    bEResult SetShape(bCCapsule const & a_Capsule);
    bEResult SetShape(bCVector const & a_vecPoint);
    // A mesh shape: ConvexHull when a_bConvex, else TriMesh; the name keeps
    // only file name and extension. The owner sets the outer box.
    bEResult SetShape(bCString const & a_strMesh, TSU16 a_u16SubMesh, TSBool a_bConvex);
    // A copy of another shape (declared properties, then OnCopyFrom).
    bEResult SetShape(eCCollisionShape const & a_Source);

    // The geometry as one kind; a shared empty value for another kind.
    bCOrientedBox const & GetBox() const;
    bCOrientedBox &       GetBox();
    bCSphere const &      GetSphere() const;
    bCSphere &            GetSphere();
    bCCapsule const &     GetCapsule() const;
    bCCapsule &           GetCapsule();
    bCVector const &      GetPoint() const;
    bCVector &            GetPoint();
    bCString const &      GetMeshResourceName() const;
    bCString &            GetMeshResourceName();
    // The editor's mesh name ("CollisionMesh"): a TriMesh takes the name of
    // an existing collision mesh whose name holds "_COL"; a ConvexHull takes
    // that of one holding "_CV", or of a render mesh, from which a convex
    // collision mesh "<stem>_CV._xcom" is generated and saved under the
    // common physics folder (the saved name is taken). Anything else keeps
    // the old name. Only while the editor runs: in a game run it does
    // nothing, so no file is ever written there.
    void SetMeshResourceName(bCString const & a_strName);
    // The common physics folder (ends with a separator; empty without an
    // application). The application installs it.
    typedef bCString (*FCommonPhysicPath)();
    static void SetCommonPhysicPathHook(FCommonPhysicPath a_pHook);
    // Overwrite held geometry of that kind (nothing for another kind), then
    // recompute the outer local box.
    void SetBox(bCOrientedBox const & a_Box);
    void SetSphere(bCSphere const & a_Sphere);
    void SetCapsule(bCCapsule const & a_Capsule);
    void SetPoint(bCVector const & a_vecPoint);

    TSU16 GetResourceIndex() const { return m_u16ResourceIndex; }
    void  SetResourceIndex(TSU16 a_u16Index) { m_u16ResourceIndex = a_u16Index; }

    // Type-independent sizes (full sizes), centre and orientation.
    TSF32             GetHeight() const;
    TSF32             GetWidth() const;
    TSF32             GetDepth() const;
    bCVector const &  GetCenter() const;
    bCMatrix3 const & GetOrientation() const;
    void              SetHeight(TSF32 a_fHeight);
    void              SetWidth(TSF32 a_fWidth);
    void              SetDepth(TSF32 a_fDepth);
    void              SetCenter(bCVector const & a_vecCenter);
    void              SetOrientation(bCMatrix3 const & a_matOrientation);

    bCBox const & GetOuterAABBLocal() const { return m_boxOuterLocal; }
    bCBox &       GetOuterAABBLocal() { return m_boxOuterLocal; }
    bEResult      SetShapeAABBLocal(bCBox const & a_Box);
    // From the geometry: boxes, spheres, points and capsules (enclosed on
    // all three axes); mesh, None and Plane shapes keep their box.
    void CalcShapeAABBLocal();

    // A mesh shape appends its mesh name to the resources; others add nothing.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) const;

    // Any trigger flag or DisableResponse.
    TSBool IsTrigger() const;
    // The name effects are composed from; "earth" for values without one.
    static bCString GetMaterialName(eEShapeMaterial a_enuMaterial);

    // Each property: Get (const), Access (no notification) and Set (between
    // the change notifications of its name).
    bTPropertyContainer<eECollisionShapeType> const & GetShapeType() const { return m_enuShapeType; }
    bTPropertyContainer<eECollisionShapeType> &       AccessShapeType() { return m_enuShapeType; }
    void                                      SetShapeType(bTPropertyContainer<eECollisionShapeType> const & a_Value);
    bTPropertyContainer<eEShapeGroup> const & GetGroup() const { return m_enuGroup; }
    bTPropertyContainer<eEShapeGroup> &       AccessGroup() { return m_enuGroup; }
    void                                      SetGroup(bTPropertyContainer<eEShapeGroup> const & a_Value);
    bTPropertyContainer<eEShapeMaterial> const &  GetMaterial() const { return m_enuMaterial; }
    bTPropertyContainer<eEShapeMaterial> &        AccessMaterial() { return m_enuMaterial; }
    void                                          SetMaterial(bTPropertyContainer<eEShapeMaterial> const & a_Value);
    bTPropertyContainer<eEShapeAABBAdapt> const & GetShapeAABBAdaptMode() const { return m_enuShapeAABBAdaptMode; }
    bTPropertyContainer<eEShapeAABBAdapt> &       AccessShapeAABBAdaptMode() { return m_enuShapeAABBAdaptMode; }
    void          SetShapeAABBAdaptMode(bTPropertyContainer<eEShapeAABBAdapt> const & a_Value);
    bool const &  GetIgnoredByTraceRay() const { return m_bIgnoredByTraceRay; }
    bool &        AccessIgnoredByTraceRay() { return m_bIgnoredByTraceRay; }
    void          SetIgnoredByTraceRay(bool const & a_Value);
    bool const &  GetEnableCCD() const { return m_bEnableCCD; }
    bool &        AccessEnableCCD() { return m_bEnableCCD; }
    void          SetEnableCCD(bool const & a_Value);
    bool const &  GetOverrideEntityAABB() const { return m_bOverrideEntityAABB; }
    bool &        AccessOverrideEntityAABB() { return m_bOverrideEntityAABB; }
    void          SetOverrideEntityAABB(bool const & a_Value);
    bool const &  GetDisableCollision() const { return m_bDisableCollision; }
    bool &        AccessDisableCollision() { return m_bDisableCollision; }
    void          SetDisableCollision(bool const & a_Value);
    bool const &  GetDisableResponse() const { return m_bDisableResponse; }
    bool &        AccessDisableResponse() { return m_bDisableResponse; }
    void          SetDisableResponse(bool const & a_Value);
    bool const &  GetTriggersOnTouch() const { return m_bTriggersOnTouch; }
    bool &        AccessTriggersOnTouch() { return m_bTriggersOnTouch; }
    void          SetTriggersOnTouch(bool const & a_Value);
    bool const &  GetTriggersOnUntouch() const { return m_bTriggersOnUntouch; }
    bool &        AccessTriggersOnUntouch() { return m_bTriggersOnUntouch; }
    void          SetTriggersOnUntouch(bool const & a_Value);
    bool const &  GetTriggersOnIntersect() const { return m_bTriggersOnIntersect; }
    bool &        AccessTriggersOnIntersect() { return m_bTriggersOnIntersect; }
    void          SetTriggersOnIntersect(bool const & a_Value);
    TSF32 const & GetSkinWidth() const { return m_fSkinWidth; }
    TSF32 &       AccessSkinWidth() { return m_fSkinWidth; }
    void          SetSkinWidth(TSF32 const & a_Value);
    bool const &  GetIsLazyGenerated() const { return m_bIsLazyGenerated; }
    bool &        AccessIsLazyGenerated() { return m_bIsLazyGenerated; }
    void          SetIsLazyGenerated(bool const & a_Value);
    TSU16 const & GetFileVersion() const { return m_u16FileVersion; }
    TSU16 &       AccessFileVersion() { return m_u16FileVersion; }
    void          SetFileVersion(TSU16 const & a_Value);
    bool const &  GetAdaptToAABB() const { return m_bAdaptToAABB; }
    bool &        AccessAdaptToAABB() { return m_bAdaptToAABB; }
    void          SetAdaptToAABB(bool const & a_Value);
    TSF32 const & GetAdaptScale() const { return m_fAdaptScale; }
    TSF32 &       AccessAdaptScale() { return m_fAdaptScale; }
    void          SetAdaptScale(TSF32 const & a_Value);

    // The entity: the user data of the SDK shape's actor, else the source
    // component's entity, else null.
    eCEntity *            GetEntity() const;
    eCCollisionShape_PS * GetSourceShapePS() const { return m_pSource; }
    void                  SetSourceShapePS(eCCollisionShape_PS * a_pSource) { m_pSource = a_pSource; }
    TSBool                GetIsCachedIn() const { return m_bIsCachedIn; }
    void                  SetIsCachedIn(TSBool a_bCachedIn) { m_bIsCachedIn = a_bCachedIn; }
    bCVector const &      GetLastPosition() const { return m_vecLastPosition; }
    bCVector &            GetLastPosition() { return m_vecLastPosition; }
    void                  SetLastPosition(bCVector const & a_vecPosition) { m_vecLastPosition = a_vecPosition; }

    // The live SDK shape built from this shape, or null. Unbinding (null)
    // drops the shape from the touching lists of the components it touched.
    NxShape * GetProprietaryShape() const { return m_pProprietaryShape; }
    void      SetProprietaryShape(NxShape * a_pShape);
    // Fits the live SDK shape to a local box (centre x 0.01; a quarter of the
    // sizes in SDK units, as the physic object's adaptation expects): 0
    // without an SDK shape, else 1.
    bEResult SetByLocalAABB(bCBox const & a_Box);
    // Whether the ray hits the live SDK shape; false without one.
    TSBool IntersectsRay(bCRay const & a_Ray);
    // The SDK shape's world orientation (transposed to and from the SDK's
    // rows); nothing without an SDK shape. The getter fills one shared
    // matrix.
    void              SetRuntimeOrientation(bCMatrix3 const & a_matOrientation);
    bCMatrix3 const & GetRuntimeOrientation() const;
    bCMatrix3 &       GetRuntimeOrientation();

private:
    void ReleaseGeometry();
    void NotifyChange(char const * a_pcName, TSBool a_bEnter);

    bTPropertyContainer<eECollisionShapeType> m_enuShapeType;
    bTPropertyContainer<eEShapeGroup>         m_enuGroup;
    bTPropertyContainer<eEShapeMaterial>      m_enuMaterial;
    bTPropertyContainer<eEShapeAABBAdapt>     m_enuShapeAABBAdaptMode;
    bool                                      m_bIgnoredByTraceRay   = false;
    bool                                      m_bEnableCCD           = false;
    bool                                      m_bOverrideEntityAABB  = false;
    bool                                      m_bDisableCollision    = false;
    bool                                      m_bDisableResponse     = false;
    bool                                      m_bTriggersOnTouch     = false;
    bool                                      m_bTriggersOnUntouch   = false;
    bool                                      m_bTriggersOnIntersect = false;
    TSF32                                     m_fSkinWidth           = 0.0f;
    bool                                      m_bIsLazyGenerated     = false;
    TSU16                                     m_u16FileVersion       = 0;
    bool                                      m_bAdaptToAABB         = false;
    TSF32                                     m_fAdaptScale          = 1.0f;
    TSBool                                    m_bIsCachedIn          = TSFalse;
    TSU16                                     m_u16ResourceIndex     = 0;
    bCBox                                     m_boxOuterLocal;
    NxShape *                                 m_pProprietaryShape = nullptr;
    NxCCDSkeleton *                           m_pCCDSkeleton      = nullptr;
    NxPhysicsSDK *                            m_pCCDSDK           = nullptr; // the SDK that made the skeleton
    bCVector                                  m_vecLastPosition;
    eCCollisionShape_PS *                     m_pSource = nullptr;
    // The geometry and the kind it was made as.
    void *               m_pGeometry       = nullptr;
    eECollisionShapeType m_enuGeometryKind = eECollisionShapeType_None;
};

#endif

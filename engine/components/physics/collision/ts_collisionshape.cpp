/*
 * Holds one collision shape of an entity: its declared properties, its geometry, and its link to
 * the SDK shape built from it. The geometry sits behind one untyped pointer, and m_enuGeometryKind
 * says which type it points to; code that reads, copies or deletes it goes by that tag. Changes
 * made through the setters refresh the local bounding box, except for meshes, whose box is
 * supplied from outside. OnWrite and OnRead must walk the stream in the same order, with version
 * checks for older blocks. SetProprietaryShape binds or unbinds the SDK shape and manages its CCD
 * skeleton.
 */
#include "engine/components/physics/collision/ts_collisionshape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"
#include "platform/physx/ts_physx.h"

namespace
{
    // Indexed by the group's value, so the entries must stay in the order of the enum. The
    // property registration below reads entries from Static to Door.
    char const * const s_arrGroupNames[] = {"eEShapeGroup_Undefined",
                                            "eEShapeGroup_Static",
                                            "eEShapeGroup_Dynamic",
                                            "eEShapeGroup_Shield",
                                            "eEShapeGroup_MeleeWeapon",
                                            "eEShapeGroup_Projectile",
                                            "eEShapeGroup_Movement",
                                            "eEShapeGroup_WeaponTrigger",
                                            "eEShapeGroup_ParadeSphere",
                                            "eEShapeGroup_Tree_Trunk",
                                            "eEShapeGroup_Tree_Branches",
                                            "eEShapeGroup_Camera",
                                            "eEShapeGroup_Movement_ZoneNPC",
                                            "eEShapeGroup_HeightRepulsor",
                                            "eEShapeGroup_Cloth",
                                            "eEShapeGroup_PhysicalBodyPart",
                                            "eEShapeGroup_KeyframedBodyPart",
                                            "eEShapeGroup_Camera_Obstacle",
                                            "eEShapeGroup_Projectile_Level",
                                            "eEShapeGroup_Trigger",
                                            "eEShapeGroup_Door"};
} // namespace

namespace
{
    // The name effects are composed from, by material value.
    char const * const s_arrMaterialEffectNames[eEShapeMaterial_Count] = {
        "earth", "wood",  "metal", "water",  "stone",  "earth",    "ice",   "leather",
        "clay",  "glass", "flesh", "snow",   "debris", "foliage",  "magic", "grass",
        "earth", "earth", "earth", "damage", "sand",   "movement", "axe"};
} // namespace

// Only what is listed here is a declared property. The geometry, the mesh's resource index, the
// outer box and the last position are not, so OnWrite and OnRead have to carry those themselves.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCCollisionShape, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(eCCollisionShape, m_enuShapeType, "ShapeType", "Readonly", "", bEPropertyType_Default, 0)
        .AddEnumValue("eECollisionShapeType_Box", eECollisionShapeType_Box)
        .AddEnumValue("eECollisionShapeType_TriMesh", eECollisionShapeType_TriMesh)
        .AddEnumValue("eECollisionShapeType_ConvexHull", eECollisionShapeType_ConvexHull)
        .AddEnumValue("eECollisionShapeType_None", eECollisionShapeType_None)
        .AddEnumValue("eECollisionShapeType_Plane", eECollisionShapeType_Plane)
        .AddEnumValue("eECollisionShapeType_Capsule", eECollisionShapeType_Capsule)
        .AddEnumValue("eECollisionShapeType_Sphere", eECollisionShapeType_Sphere)
        .AddEnumValue("eECollisionShapeType_Point", eECollisionShapeType_Point);
    // Group 0 (Undefined) has no name here: a shape cannot be set to it.
    bTPropertyContainer<eEShapeGroup>::SetDefault(eEShapeGroup_Static);
    {
        auto & Group = TS_PROPERTY_MEMBER(eCCollisionShape, m_enuGroup, "Group");
        // The names come from the table by value, so a new group needs both a table entry and a
        // new upper bound here.
        for (TSI32 i = eEShapeGroup_Static; i <= eEShapeGroup_Door; ++i)
            Group.AddEnumValue(s_arrGroupNames[i], static_cast<eEShapeGroup>(i));
    }
    g_AddShapeMaterialEnumValues(TS_PROPERTY_MEMBER(eCCollisionShape, m_enuMaterial, "Material"));
    TS_PROPERTY_MEMBER(eCCollisionShape, m_enuShapeAABBAdaptMode, "ShapeAABBAdaptMode")
        .AddEnumValue("eEShapeAABBAdapt_None", eEShapeAABBAdapt_None)
        .AddEnumValue("eEShapeAABBAdapt_LocalNode", eEShapeAABBAdapt_LocalNode)
        .AddEnumValue("eEShapeAABBAdapt_LocalTree", eEShapeAABBAdapt_LocalTree);
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bIgnoredByTraceRay, "IgnoredByTraceRay");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bEnableCCD, "EnableCCD");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bOverrideEntityAABB, "OverrideEntityAABB");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bDisableCollision, "DisableCollision");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bDisableResponse, "DisableResponse");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bTriggersOnTouch, "TriggersOnTouch");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bTriggersOnUntouch, "TriggersOnUntouch");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bTriggersOnIntersect, "TriggersOnIntersect");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_fSkinWidth, "SkinWidth");
    TS_PROPERTY_MEMBER(eCCollisionShape, m_bIsLazyGenerated, "IsLazyGenerated", "Readonly", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(eCCollisionShape, m_u16FileVersion, "FileVersion", "Readonly", "", bEPropertyType_Default, 0);
}

namespace
{
    // The box the geometry accessors fall back to, and the starting value when a box is read. It
    // has an identity orientation, not a zero matrix, so it can be used like a real box.
    bCOrientedBox const & EmptyBox()
    {
        static bCOrientedBox const s_Box = []
        {
            bCOrientedBox Box;
            Box.SetCenter(bCVector(0.0f));
            Box.SetExtent(bCVector(0.0f));
            bCMatrix3 matIdentity;
            matIdentity.SetIdentity();
            Box.SetOrientation(matIdentity);
            return Box;
        }();
        return s_Box;
    }
    bCMatrix3 const & Identity()
    {
        static bCMatrix3 const s_mat = []
        {
            bCMatrix3 mat;
            mat.SetIdentity();
            return mat;
        }();
        return s_mat;
    }
    // GetCenter and GetOrientation return references, so their fallback values must outlive the
    // call; that is why these are function statics and not temporaries.
    bCVector const & Zero()
    {
        static bCVector const s_vec(0.0f);
        return s_vec;
    }

    // Goes through all the values even if the stream fails on the way, and checks for failure once
    // at the end. On false the output may be partly filled, so the callers read into a local array
    // first.
    TSBool ReadFloats(bCIStream & a_Stream, TSF32 * a_pOut, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            a_Stream.Read(a_pOut[i]);
        return !a_Stream.IsFailed();
    }
    void WriteFloats(bCOStream & a_Stream, TSF32 const * a_pIn, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            a_Stream.Write(a_pIn[i]);
    }
    // On a failed read the vector keeps the value it had. Callers therefore give it a starting
    // value or check the stream before they use it.
    void ReadVector(bCIStream & a_Stream, bCVector & a_vec)
    {
        TSF32 af[3] = {0, 0, 0};
        if (ReadFloats(a_Stream, af, 3))
            a_vec = bCVector(af[0], af[1], af[2]);
    }
    void WriteVector(bCOStream & a_Stream, bCVector const & a_vec)
    {
        TSF32 const af[3] = {a_vec.GetX(), a_vec.GetY(), a_vec.GetZ()};
        WriteFloats(a_Stream, af, 3);
    }
    // Takes the nine elements in flat index order, the order WriteMatrix uses; the two have to
    // change together. A failed read leaves the matrix as it was.
    void ReadMatrix(bCIStream & a_Stream, bCMatrix3 & a_mat)
    {
        TSF32 af[9] = {};
        if (ReadFloats(a_Stream, af, 9))
            for (TSI32 i = 0; i < 9; ++i)
                a_mat.SetElement(i, af[i]);
    }
    void WriteMatrix(bCOStream & a_Stream, bCMatrix3 const & a_mat)
    {
        for (TSI32 i = 0; i < 9; ++i)
            a_Stream.Write(a_mat.GetElement(i));
    }
    // Zero passes, while negative, infinite and not-a-number values fail.
    TSBool IsSaneSize(TSF32 a_f)
    {
        return std::isfinite(a_f) && a_f >= 0.0f;
    }
    TSBool IsSaneVector(bCVector const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY()) && std::isfinite(a_vec.GetZ());
    }
    // The axis-aligned half sizes of half sizes a_vecHalf along the rows of
    // a_mat (absolute values, so every axis encloses).
    bCVector EnclosingHalf(bCMatrix3 const & a_mat, bCVector const & a_vecHalf)
    {
        // Each output axis sums what the three box axes contribute to it. A cube with half sizes
        // (1, 1, 1) turned by 45 degrees about Z gives about (1.41, 1.41, 1). Without the absolute
        // values, contributions of opposite sign would cancel and the box would be too small.
        TSF32 af[3] = {0, 0, 0};
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            for (TSI32 j = 0; j < 3; ++j)
                af[j] += std::fabs(a_mat.GetElement(iAxis, j)) * a_vecHalf[iAxis];
        return bCVector(af[0], af[1], af[2]);
    }
} // namespace

eCCollisionShape::eCCollisionShape()
{
    // A new shape has no geometry yet, so its outer box starts out invalid; the first
    // CalcShapeAABBLocal or SetShapeAABBLocal gives it a value.
    m_boxOuterLocal.Invalidate();
    m_vecLastPosition = bCVector(0.0f);
    // As the class registry's binding leaves a new object.
    eCCollisionShape::PostInitializeProperties();
}

// Delegates to the default constructor for the starting values. The source component is only
// pointed to, not owned; GetEntity asks it for the entity while no SDK shape is bound.
eCCollisionShape::eCCollisionShape(eCCollisionShape_PS * a_pSource) : eCCollisionShape()
{
    m_pSource = a_pSource;
}

eCCollisionShape::~eCCollisionShape()
{
    ReleaseGeometry();
    // The SDK releases its skeletons with the SDK; the shape only forgets it.
    m_pCCDSkeleton = nullptr;
}

TSU16 eCCollisionShape::GetVersion() const
{
    return ms_u16Version;
}

bEResult eCCollisionShape::Create()
{
    bCObjectRefBase::Create();
    return bEResult_Ok;
}

void eCCollisionShape::Destroy()
{
    // The geometry goes before the base class is destroyed. The skeleton pointer is only dropped
    // here, with no call to the SDK.
    DestroyShape();
    m_pCCDSkeleton = nullptr;
    bCObjectRefBase::Destroy();
}

// Assigns the members directly and not through the setters, so no change notifications are sent
// for the starting values. The constructor names the class in its call, which keeps the call from
// being dispatched virtually.
bEResult eCCollisionShape::PostInitializeProperties()
{
    m_enuShapeType = eECollisionShapeType_None;
    m_enuGroup     = eEShapeGroup_Static;
    m_enuMaterial  = eEShapeMaterial_None;
    m_fSkinWidth   = -1.0f;
    m_fAdaptScale  = 1.0f;
    // A new shape's data is already in the newest block layout; reading sets
    // the version the block was actually in. So a new shape written and read
    // back is the same shape, property for property.
    m_u16FileVersion = ms_u16Version;
    return bEResult_Ok;
}

// Deletes the geometry as the type it was created with, since deleting through an untyped pointer
// would run no destructor. It goes by m_enuGeometryKind and not by the ShapeType property, because
// SetShapeType can change the property while the old geometry is still held.
void eCCollisionShape::ReleaseGeometry()
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        delete static_cast<bCOrientedBox *>(m_pGeometry);
        break;
    case eECollisionShapeType_Sphere:
        delete static_cast<bCSphere *>(m_pGeometry);
        break;
    case eECollisionShapeType_Capsule:
        delete static_cast<bCCapsule *>(m_pGeometry);
        break;
    case eECollisionShapeType_Point:
        delete static_cast<bCVector *>(m_pGeometry);
        break;
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        delete static_cast<bCString *>(m_pGeometry);
        break;
    default:
        break;
    }
    // Pointer and tag are cleared together, so a second call finds nothing to delete and the
    // accessors fall back to their empty values.
    m_pGeometry       = nullptr;
    m_enuGeometryKind = eECollisionShapeType_None;
}

void eCCollisionShape::DestroyShape()
{
    ReleaseGeometry();
}

// Every setter calls this twice, with true before the member changes and false after, so listeners
// can see both the old and the new value.
void eCCollisionShape::NotifyChange(char const * a_pcName, TSBool a_bEnter)
{
    if (a_bEnter)
        NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
    else
        NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
}

// #NAME turns the macro argument into the text sent with the notification, so SetGroup reports
// "Group". An argument must therefore be spelled exactly like the name listeners expect. The
// notifications go out even if the new value equals the old one.
#define TS_COLLISIONSHAPE_SETTER(TYPE, NAME, MEMBER)                                                                   \
    void eCCollisionShape::Set##NAME(TYPE const & a_Value)                                                             \
    {                                                                                                                  \
        NotifyChange(#NAME, TSTrue);                                                                                   \
        MEMBER = a_Value;                                                                                              \
        NotifyChange(#NAME, TSFalse);                                                                                  \
    }
// SetShapeType changes only the property and leaves the held geometry alone; SetShape is what
// changes both together.
TS_COLLISIONSHAPE_SETTER(bTPropertyContainer<eECollisionShapeType>, ShapeType, m_enuShapeType)
TS_COLLISIONSHAPE_SETTER(bTPropertyContainer<eEShapeGroup>, Group, m_enuGroup)
TS_COLLISIONSHAPE_SETTER(bTPropertyContainer<eEShapeMaterial>, Material, m_enuMaterial)
TS_COLLISIONSHAPE_SETTER(bTPropertyContainer<eEShapeAABBAdapt>, ShapeAABBAdaptMode, m_enuShapeAABBAdaptMode)
TS_COLLISIONSHAPE_SETTER(bool, IgnoredByTraceRay, m_bIgnoredByTraceRay)
TS_COLLISIONSHAPE_SETTER(bool, EnableCCD, m_bEnableCCD)
TS_COLLISIONSHAPE_SETTER(bool, OverrideEntityAABB, m_bOverrideEntityAABB)
TS_COLLISIONSHAPE_SETTER(bool, DisableCollision, m_bDisableCollision)
TS_COLLISIONSHAPE_SETTER(bool, DisableResponse, m_bDisableResponse)
TS_COLLISIONSHAPE_SETTER(bool, TriggersOnTouch, m_bTriggersOnTouch)
TS_COLLISIONSHAPE_SETTER(bool, TriggersOnUntouch, m_bTriggersOnUntouch)
TS_COLLISIONSHAPE_SETTER(bool, TriggersOnIntersect, m_bTriggersOnIntersect)
TS_COLLISIONSHAPE_SETTER(TSF32, SkinWidth, m_fSkinWidth)
TS_COLLISIONSHAPE_SETTER(bool, IsLazyGenerated, m_bIsLazyGenerated)
TS_COLLISIONSHAPE_SETTER(TSU16, FileVersion, m_u16FileVersion)
TS_COLLISIONSHAPE_SETTER(bool, AdaptToAABB, m_bAdaptToAABB)
TS_COLLISIONSHAPE_SETTER(TSF32, AdaptScale, m_fAdaptScale)
#undef TS_COLLISIONSHAPE_SETTER

bEResult eCCollisionShape::SetShape(bCOrientedBox const & a_Box)
{
    // The old geometry must go while m_enuGeometryKind still names its type. For the same reason
    // a_Box must not refer to this shape's own box, which is deleted before the copy is made;
    // SetBox is the call for changing a box in place.
    ReleaseGeometry();
    SetShapeType(eECollisionShapeType_Box);
    // Pointer and tag must both be set before the box calculation, which reads the geometry
    // through the tag and would otherwise change nothing.
    m_pGeometry       = new bCOrientedBox(a_Box);
    m_enuGeometryKind = eECollisionShapeType_Box;
    CalcShapeAABBLocal();
    return bEResult_Ok;
}

bEResult eCCollisionShape::SetShape(bCSphere const & a_Sphere)
{
    // Same sequence as for the box: release, set the type, copy, tag, recalculate. a_Sphere must
    // not be this shape's own sphere.
    ReleaseGeometry();
    SetShapeType(eECollisionShapeType_Sphere);
    m_pGeometry       = new bCSphere(a_Sphere);
    m_enuGeometryKind = eECollisionShapeType_Sphere;
    CalcShapeAABBLocal();
    return bEResult_Ok;
}

bEResult eCCollisionShape::SetShape(bCCapsule const & a_Capsule)
{
    // As above, a_Capsule must not be this shape's own capsule, since that is deleted first.
    ReleaseGeometry();
    SetShapeType(eECollisionShapeType_Capsule);
    m_pGeometry       = new bCCapsule(a_Capsule);
    m_enuGeometryKind = eECollisionShapeType_Capsule;
    CalcShapeAABBLocal();
    return bEResult_Ok;
}

bEResult eCCollisionShape::SetShape(bCVector const & a_vecPoint)
{
    // A point has no extent, so the calculation at the end clears the outer box instead of giving
    // it a size.
    ReleaseGeometry();
    SetShapeType(eECollisionShapeType_Point);
    m_pGeometry       = new bCVector(a_vecPoint);
    m_enuGeometryKind = eECollisionShapeType_Point;
    CalcShapeAABBLocal();
    return bEResult_Ok;
}

bEResult eCCollisionShape::SetShape(bCString const & a_strMesh, TSU16 a_u16SubMesh, TSBool a_bConvex)
{
    // Only the resource's name and sub-mesh index are kept here; no mesh is loaded. The outer box
    // is not recalculated either, because the name says nothing about size, so the caller supplies
    // it through SetShapeAABBLocal. a_strMesh must not be this shape's own name string, which is
    // deleted here before it is read.
    ReleaseGeometry();
    eECollisionShapeType const enuKind = a_bConvex ? eECollisionShapeType_ConvexHull : eECollisionShapeType_TriMesh;
    SetShapeType(enuKind);
    // File name and extension only.
    char const * pcText = a_strMesh.GetText();
    char const * pcName = pcText;
    // Each separator moves the start to the character after it, so the last one wins: "a/b\c.ext"
    // gives "c.ext". A name without separators is kept whole, and one that ends in a separator
    // becomes empty.
    for (char const * p = pcText; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            pcName = p + 1;
    m_pGeometry        = new bCString(pcName);
    m_enuGeometryKind  = enuKind;
    m_u16ResourceIndex = a_u16SubMesh;
    return bEResult_Ok;
}

bEResult eCCollisionShape::SetShape(eCCollisionShape const & a_Source)
{
    CopyFrom(a_Source, TSFalse);
    return bEResult_Ok;
}

// Makes a deep copy of the geometry, so the two shapes never share a pointer and each can delete
// its own. The SDK shape and the CCD skeleton are not taken over.
TSBool eCCollisionShape::OnCopyFrom(bCObjectBase const & a_Source)
{
    auto const * pSource = dynamic_cast<eCCollisionShape const *>(&a_Source);
    // A source of another class, or the shape itself, changes nothing and still counts as success.
    // The self test has to come before ReleaseGeometry, which would otherwise delete the very data
    // to be copied.
    if (!pSource || pSource == this)
        return TSTrue;
    ReleaseGeometry();
    Create();
    switch (pSource->m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        m_pGeometry = new bCOrientedBox(*static_cast<bCOrientedBox const *>(pSource->m_pGeometry));
        break;
    case eECollisionShapeType_Sphere:
        m_pGeometry = new bCSphere(*static_cast<bCSphere const *>(pSource->m_pGeometry));
        break;
    case eECollisionShapeType_Capsule:
        m_pGeometry = new bCCapsule(*static_cast<bCCapsule const *>(pSource->m_pGeometry));
        break;
    case eECollisionShapeType_Point:
        m_pGeometry = new bCVector(*static_cast<bCVector const *>(pSource->m_pGeometry));
        break;
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        m_pGeometry        = new bCString(*static_cast<bCString const *>(pSource->m_pGeometry));
        m_u16ResourceIndex = pSource->m_u16ResourceIndex;
        break;
    default:
        break;
    }
    // The tag follows the pointer: if no geometry was copied the kind is None, so a kind never
    // stands without data behind it.
    m_enuGeometryKind = m_pGeometry ? pSource->m_enuGeometryKind : eECollisionShapeType_None;
    m_boxOuterLocal   = pSource->m_boxOuterLocal;
    // The copy belongs to no component yet, so it must not answer GetEntity with the source's
    // owner.
    m_pSource         = nullptr;
    m_bIsCachedIn     = TSFalse;
    return TSTrue;
}

// Asking for the wrong kind is no error: the const form returns a constant empty value, the other
// a scratch value. The scratch object is one per accessor, so a reference to it is reset by the
// next such call on any shape. Writing through a valid reference does not refresh the outer box;
// the caller has to run CalcShapeAABBLocal afterwards, as SetHeight and its siblings do.
#define TS_COLLISIONSHAPE_GEOMETRY(TYPE, NAME, KIND, EMPTY)                                                            \
    TYPE const & eCCollisionShape::Get##NAME() const                                                                   \
    {                                                                                                                  \
        if (m_enuGeometryKind == KIND && m_pGeometry)                                                                  \
            return *static_cast<TYPE const *>(m_pGeometry);                                                            \
        static TYPE const s_Empty = EMPTY;                                                                             \
        return s_Empty;                                                                                                \
    }                                                                                                                  \
    TYPE & eCCollisionShape::Get##NAME()                                                                               \
    {                                                                                                                  \
        if (m_enuGeometryKind == KIND && m_pGeometry)                                                                  \
            return *static_cast<TYPE *>(m_pGeometry);                                                                  \
        /* A fresh empty value per call: writes through it change nothing shared. */                                   \
        static TYPE s_Scratch;                                                                                         \
        s_Scratch = EMPTY;                                                                                             \
        return s_Scratch;                                                                                              \
    }
TS_COLLISIONSHAPE_GEOMETRY(bCOrientedBox, Box, eECollisionShapeType_Box, EmptyBox())
TS_COLLISIONSHAPE_GEOMETRY(bCSphere, Sphere, eECollisionShapeType_Sphere, bCSphere(bCVector(0.0f), 0.0f))
TS_COLLISIONSHAPE_GEOMETRY(bCCapsule, Capsule, eECollisionShapeType_Capsule, bCCapsule())
TS_COLLISIONSHAPE_GEOMETRY(bCVector, Point, eECollisionShapeType_Point, bCVector(0.0f))
#undef TS_COLLISIONSHAPE_GEOMETRY

bCString const & eCCollisionShape::GetMeshResourceName() const
{
    // Triangle meshes and convex hulls both hold a resource name as their geometry, so one
    // accessor serves the two kinds.
    if ((m_enuGeometryKind == eECollisionShapeType_TriMesh || m_enuGeometryKind == eECollisionShapeType_ConvexHull) &&
        m_pGeometry)
        return *static_cast<bCString const *>(m_pGeometry);
    static bCString const s_strEmpty;
    return s_strEmpty;
}

bCString & eCCollisionShape::GetMeshResourceName()
{
    if ((m_enuGeometryKind == eECollisionShapeType_TriMesh || m_enuGeometryKind == eECollisionShapeType_ConvexHull) &&
        m_pGeometry)
        return *static_cast<bCString *>(m_pGeometry);
    static bCString s_strScratch;
    // Cleared on each call, so text written into it by one caller does not show up as the mesh
    // name of another shape.
    s_strScratch = bCString();
    return s_strScratch;
}

// Changes the value of an existing box and is ignored for any other kind, whereas SetShape
// switches the kind. No notification is sent, as no declared property changes. SetSphere,
// SetCapsule and SetPoint work the same way.
void eCCollisionShape::SetBox(bCOrientedBox const & a_Box)
{
    if (m_enuGeometryKind != eECollisionShapeType_Box)
        return;
    *static_cast<bCOrientedBox *>(m_pGeometry) = a_Box;
    // The outer box is derived from the geometry and would be stale without this.
    CalcShapeAABBLocal();
}

void eCCollisionShape::SetSphere(bCSphere const & a_Sphere)
{
    if (m_enuGeometryKind != eECollisionShapeType_Sphere)
        return;
    *static_cast<bCSphere *>(m_pGeometry) = a_Sphere;
    CalcShapeAABBLocal();
}

void eCCollisionShape::SetCapsule(bCCapsule const & a_Capsule)
{
    if (m_enuGeometryKind != eECollisionShapeType_Capsule)
        return;
    *static_cast<bCCapsule *>(m_pGeometry) = a_Capsule;
    CalcShapeAABBLocal();
}

void eCCollisionShape::SetPoint(bCVector const & a_vecPoint)
{
    if (m_enuGeometryKind != eECollisionShapeType_Point)
        return;
    *static_cast<bCVector *>(m_pGeometry) = a_vecPoint;
    CalcShapeAABBLocal();
}

// Measures the shape along its own axes, so the orientation of a box or capsule plays no part. A
// box stores half sizes, so an extent of 50 gives 100. A mesh has no geometry here and answers
// with its outer box. Points and empty shapes give 0.
TSF32 eCCollisionShape::GetHeight() const
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        return m_boxOuterLocal.GetHeight();
    case eECollisionShapeType_Box:
        return GetBox().GetExtent().GetY() * 2.0f;
    case eECollisionShapeType_Capsule:
        // This is the capsule's height without its round ends: with height 100 and radius 30 it
        // returns 100, while the outer box of the upright capsule is 160 high.
        return GetCapsule().GetHeight();
    case eECollisionShapeType_Sphere:
        return GetSphere().GetRadius() * 2.0f;
    default:
        return 0.0f;
    }
}

TSF32 eCCollisionShape::GetWidth() const
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        return m_boxOuterLocal.GetWidth();
    case eECollisionShapeType_Box:
        return GetBox().GetExtent().GetX() * 2.0f;
    case eECollisionShapeType_Capsule:
        // A capsule is round about its height axis, so width and depth are both the diameter.
        return GetCapsule().GetRadius() * 2.0f;
    case eECollisionShapeType_Sphere:
        return GetSphere().GetRadius() * 2.0f;
    default:
        return 0.0f;
    }
}

TSF32 eCCollisionShape::GetDepth() const
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        return m_boxOuterLocal.GetDepth();
    case eECollisionShapeType_Box:
        return GetBox().GetExtent().GetZ() * 2.0f;
    case eECollisionShapeType_Capsule:
        return GetCapsule().GetRadius() * 2.0f;
    case eECollisionShapeType_Sphere:
        return GetSphere().GetRadius() * 2.0f;
    default:
        return 0.0f;
    }
}

bCVector const & eCCollisionShape::GetCenter() const
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        return GetBox().GetCenter();
    case eECollisionShapeType_Capsule:
        return GetCapsule().GetCenter();
    case eECollisionShapeType_Sphere:
        return GetSphere().GetPosition();
    case eECollisionShapeType_Point:
        return GetPoint();
    // Meshes land here too and report the origin, not the middle of their outer box.
    default:
        return Zero();
    }
}

bCMatrix3 const & eCCollisionShape::GetOrientation() const
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        return GetBox().GetOrientation();
    case eECollisionShapeType_Capsule:
        return GetCapsule().GetOrientation();
    // Spheres, points and meshes have no orientation of their own and report identity.
    default:
        return Identity();
    }
}

// The counterpart of GetHeight: a box or sphere stores half the value, a capsule takes it as the
// height without the round ends. Meshes, points and empty shapes are left unchanged.
void eCCollisionShape::SetHeight(TSF32 a_fHeight)
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        GetBox().AccessExtent().AccessY() = a_fHeight * 0.5f;
        break;
    case eECollisionShapeType_Capsule:
        GetCapsule().SetHeight(a_fHeight);
        break;
    case eECollisionShapeType_Sphere:
        // A sphere has a single radius, so setting its height also changes its width and depth; of
        // several such calls the last one counts.
        GetSphere().SetRadius(a_fHeight * 0.5f);
        break;
    default:
        return;
    }
    CalcShapeAABBLocal();
}

void eCCollisionShape::SetWidth(TSF32 a_fWidth)
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        GetBox().AccessExtent().AccessX() = a_fWidth * 0.5f;
        break;
    case eECollisionShapeType_Capsule:
        // Width and depth share the capsule's radius, so SetWidth and SetDepth overwrite each
        // other. The height is not adjusted, so the total length with both ends changes along with
        // the radius.
        GetCapsule().SetRadius(a_fWidth * 0.5f);
        break;
    case eECollisionShapeType_Sphere:
        GetSphere().SetRadius(a_fWidth * 0.5f);
        break;
    default:
        return;
    }
    CalcShapeAABBLocal();
}

void eCCollisionShape::SetDepth(TSF32 a_fDepth)
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        GetBox().AccessExtent().AccessZ() = a_fDepth * 0.5f;
        break;
    case eECollisionShapeType_Capsule:
        GetCapsule().SetRadius(a_fDepth * 0.5f);
        break;
    case eECollisionShapeType_Sphere:
        GetSphere().SetRadius(a_fDepth * 0.5f);
        break;
    default:
        // Returns before the recalculation, so a mesh keeps the outer box it was given.
        return;
    }
    CalcShapeAABBLocal();
}

// Moves the geometry within the shape's local space only; the bound SDK shape is not touched. A
// mesh has no centre to move and ignores the call.
void eCCollisionShape::SetCenter(bCVector const & a_vecCenter)
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        GetBox().SetCenter(a_vecCenter);
        break;
    case eECollisionShapeType_Capsule:
        GetCapsule().SetCenter(a_vecCenter);
        break;
    case eECollisionShapeType_Sphere:
        GetSphere().SetPosition(a_vecCenter);
        break;
    case eECollisionShapeType_Point:
        GetPoint() = a_vecCenter;
        break;
    default:
        return;
    }
    CalcShapeAABBLocal();
}

void eCCollisionShape::SetOrientation(bCMatrix3 const & a_matOrientation)
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
        GetBox().SetOrientation(a_matOrientation);
        break;
    case eECollisionShapeType_Capsule:
        GetCapsule().SetOrientation(a_matOrientation);
        break;
    // A sphere or point looks the same in any orientation and a mesh stores none, so the call ends
    // here for them.
    default:
        return;
    }
    CalcShapeAABBLocal();
}

// Needed for meshes, which CalcShapeAABBLocal cannot measure. For the other kinds, a box set here
// lasts only until the next geometry change recalculates it.
bEResult eCCollisionShape::SetShapeAABBLocal(bCBox const & a_Box)
{
    m_boxOuterLocal = a_Box;
    return bEResult_Ok;
}

// Derives the axis-aligned outer box from the geometry in local space. It has to run after each
// change to the geometry, since GetHeight and its siblings read the box for meshes and OnWrite
// stores it.
void eCCollisionShape::CalcShapeAABBLocal()
{
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_Box:
    {
        bCOrientedBox const & Box     = GetBox();
        // For an unrotated box these are just its own half sizes; a rotated one gets a larger box
        // that still holds all eight corners.
        bCVector const        vecHalf = EnclosingHalf(Box.GetOrientation(), Box.GetExtent());
        m_boxOuterLocal.SetBox(Box.GetCenter() - vecHalf, Box.GetCenter() + vecHalf);
        break;
    }
    case eECollisionShapeType_Sphere:
    {
        bCSphere const & Sphere = GetSphere();
        bCVector const   vecHalf(Sphere.GetRadius());
        m_boxOuterLocal.SetBox(Sphere.GetPosition() - vecHalf, Sphere.GetPosition() + vecHalf);
        break;
    }
    case eECollisionShapeType_Point:
        m_boxOuterLocal.Clear();
        break;
    case eECollisionShapeType_Capsule:
    {
        // The axis is the capsule's Y axis; the box encloses the whole
        // capsule whatever its orientation.
        bCCapsule const & Capsule = GetCapsule();
        TSF32 const       fRadius = Capsule.GetRadius();
        // The round ends add one radius at each end. Radius 30 and height 100 give half sizes (30,
        // 80, 30) when upright; turned by 90 degrees about Z they become (80, 30, 30).
        bCVector const    vecHalf =
            EnclosingHalf(Capsule.GetOrientation(), bCVector(fRadius, Capsule.GetHeight() * 0.5f + fRadius, fRadius));
        m_boxOuterLocal.SetBox(Capsule.GetCenter() - vecHalf, Capsule.GetCenter() + vecHalf);
        break;
    }
    // Mesh kinds and empty shapes keep the box they have.
    default:
        break;
    }
}

// Only the mesh kinds refer to a resource, by the bare file name that SetShape kept. The other two
// lists get nothing from a shape.
void eCCollisionShape::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                       bTObjArray<eCTemplateEntityProxy> &) const
{
    if (m_enuGeometryKind == eECollisionShapeType_TriMesh || m_enuGeometryKind == eECollisionShapeType_ConvexHull)
        a_arrResources.Add(GetMeshResourceName());
}

// Turning off the collision response is enough to make the shape a trigger, even if it reacts to
// none of the three events.
TSBool eCCollisionShape::IsTrigger() const
{
    return m_bTriggersOnTouch || m_bTriggersOnIntersect || m_bTriggersOnUntouch || m_bDisableResponse;
}

bCString eCCollisionShape::GetMaterialName(eEShapeMaterial a_enuMaterial)
{
    TSI32 const i = static_cast<TSI32>(a_enuMaterial);
    // A value outside the table, such as -1, becomes "earth" instead of reading past either end.
    // The upper bound must remain the last entry of the table.
    if (i < 0 || i > eEShapeMaterial_Axe)
        return bCString("earth");
    return bCString(s_arrMaterialEffectNames[i]);
}

// Stream order: version, geometry, base class data, outer box, last position. The geometry carries
// no tag of its own, because OnRead picks its branch by the ShapeType property. That property and
// m_enuGeometryKind must therefore agree when a shape is written, or the reader would take the
// bytes for another kind.
TSBool eCCollisionShape::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    switch (m_enuGeometryKind)
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        a_Stream.Write(GetMeshResourceName());
        a_Stream.Write(m_u16ResourceIndex);
        break;
    case eECollisionShapeType_Box:
    {
        bCOrientedBox const & Box = GetBox();
        // Centre, then extent, then orientation; the capsule below puts its orientation before its
        // centre. OnRead relies on both orders.
        WriteVector(a_Stream, Box.GetCenter());
        WriteVector(a_Stream, Box.GetExtent());
        WriteMatrix(a_Stream, Box.GetOrientation());
        break;
    }
    case eECollisionShapeType_Capsule:
    {
        bCCapsule const & Capsule = GetCapsule();
        a_Stream.Write(Capsule.GetHeight());
        a_Stream.Write(Capsule.GetRadius());
        WriteMatrix(a_Stream, Capsule.GetOrientation());
        WriteVector(a_Stream, Capsule.GetCenter());
        break;
    }
    case eECollisionShapeType_Sphere:
        a_Stream.Write(GetSphere().GetRadius());
        WriteVector(a_Stream, GetSphere().GetPosition());
        break;
    case eECollisionShapeType_Point:
        WriteVector(a_Stream, GetPoint());
        break;
    default:
        break;
    }
    bCObjectRefBase::OnWrite(a_Stream);
    WriteVector(a_Stream, m_boxOuterLocal.GetMin());
    WriteVector(a_Stream, m_boxOuterLocal.GetMax());
    WriteVector(a_Stream, m_vecLastPosition);
    return TSTrue;
}

TSBool eCCollisionShape::OnRead(bCIStream & a_Stream)
{
    // The declared properties came first: a shape type they brought from
    // outside the known range holds no geometry.
    TSI32 const iType = static_cast<TSI32>(m_enuShapeType.GetValue());
    if (iType < eECollisionShapeType_None || iType > eECollisionShapeType_Point)
    {
        bCErrorAdmin::GetInstance().CallFaultError(
            bCString::GetFormattedString("Engine: collision shape stream holds the shape type %i (0 to 7 are known); "
                                         "the shape is read without geometry",
                                         iType)
                .GetText(),
            "engine/components/physics/collision/ts_collisionshape", __LINE__);
        m_enuShapeType = eECollisionShapeType_None;
    }

    // Stays 0 if the read fails, but the failure check below returns before it is used.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    // The writer always writes the newest block; a newer number is read as it.
    if (u16Version > ms_u16Version)
        u16Version = ms_u16Version;
    // Records the layout the block really had, not the newest one, so the property shows where the
    // data came from.
    m_u16FileVersion = u16Version;
    // The shape may already hold geometry from earlier use. Releasing it here also means that an
    // early return below leaves the shape empty and not with old data.
    ReleaseGeometry();

    // Blocks before 28 are taken as triangle meshes, whatever type the properties brought along.
    if (u16Version < 28)
        SetShapeType(eECollisionShapeType_TriMesh);
    TSBool bSane = TSTrue;
    switch (m_enuShapeType.GetValue())
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
    {
        bCString strName;
        a_Stream.Read(strName);
        // The sub-mesh index exists from version 32 on. For older blocks nothing may be read here,
        // or each following value would be shifted; the member keeps the value it had.
        if (u16Version > 31)
            a_Stream.Read(m_u16ResourceIndex);
        // Checked before anything is allocated, so a truncated stream leaves no half-read geometry
        // behind. The other kinds do the same.
        if (a_Stream.IsFailed())
            return TSFalse;
        m_pGeometry       = new bCString(strName);
        m_enuGeometryKind = m_enuShapeType.GetValue();
        break;
    }
    case eECollisionShapeType_Box:
    {
        bCOrientedBox Box = EmptyBox();
        // Blocks up to 34 hold two corners and no orientation, so the box is built axis-aligned
        // from its minimum and maximum.
        if (u16Version <= 34)
        {
            bCVector vecMin, vecMax;
            ReadVector(a_Stream, vecMin);
            ReadVector(a_Stream, vecMax);
            Box.Create(bCBox(vecMin, vecMax), Identity());
        }
        else
        {
            ReadVector(a_Stream, Box.AccessCenter());
            ReadVector(a_Stream, Box.AccessExtent());
            ReadMatrix(a_Stream, Box.AccessOrientation());
        }
        if (a_Stream.IsFailed())
            return TSFalse;
        // Extents read from blocks before 64 are halved: a stored 200 becomes 100. This has to
        // happen before the box is copied to the heap below.
        if (u16Version < 64)
            Box.AccessExtent() *= 0.5f;
        // The check only decides whether the debug message further down is printed; the geometry
        // is created either way. The orientation is not part of it.
        bSane = IsSaneVector(Box.GetCenter()) && IsSaneSize(Box.GetExtent().GetX()) &&
                IsSaneSize(Box.GetExtent().GetY()) && IsSaneSize(Box.GetExtent().GetZ());
        m_pGeometry       = new bCOrientedBox(Box);
        m_enuGeometryKind = eECollisionShapeType_Box;
        break;
    }
    case eECollisionShapeType_Capsule:
    {
        bCCapsule Capsule;
        TSF32     fHeight = 0.0f, fRadius = 0.0f;
        a_Stream.Read(fHeight);
        a_Stream.Read(fRadius);
        Capsule.SetHeight(fHeight);
        Capsule.SetRadius(fRadius);
        // Blocks before 39 hold only height and radius; orientation and centre stay as the
        // capsule's constructor left them.
        if (u16Version >= 39)
        {
            ReadMatrix(a_Stream, Capsule.GetOrientation());
            ReadVector(a_Stream, Capsule.GetCenter());
        }
        if (a_Stream.IsFailed())
            return TSFalse;
        bSane             = IsSaneSize(fHeight) && IsSaneSize(fRadius) && IsSaneVector(Capsule.GetCenter());
        m_pGeometry       = new bCCapsule(Capsule);
        m_enuGeometryKind = eECollisionShapeType_Capsule;
        break;
    }
    case eECollisionShapeType_Sphere:
    {
        TSF32    fRadius = 0.0f;
        bCVector vecPosition(0.0f);
        a_Stream.Read(fRadius);
        ReadVector(a_Stream, vecPosition);
        if (a_Stream.IsFailed())
            return TSFalse;
        bSane             = IsSaneSize(fRadius) && IsSaneVector(vecPosition);
        m_pGeometry       = new bCSphere(vecPosition, fRadius);
        m_enuGeometryKind = eECollisionShapeType_Sphere;
        break;
    }
    case eECollisionShapeType_Point:
    {
        bCVector vecPoint(0.0f);
        ReadVector(a_Stream, vecPoint);
        if (a_Stream.IsFailed())
            return TSFalse;
        bSane             = IsSaneVector(vecPoint);
        m_pGeometry       = new bCVector(vecPoint);
        m_enuGeometryKind = eECollisionShapeType_Point;
        break;
    }
    // Nothing was written for a shape without geometry or of the plane type, so nothing is read
    // and the kind stays None.
    default:
        break;
    }
    if (!bSane)
        g_OutputDebugString("Engine: collision shape read with a size that is negative or not finite; kept as read\n");

    // The base class data follows the geometry, just as OnWrite places it, and exists from version
    // 33 on.
    if (u16Version >= 33 && !bCObjectRefBase::OnRead(a_Stream))
        return TSFalse;
    // Older blocks carry no outer box, so the member keeps its previous value.
    if (u16Version >= 34)
    {
        bCVector vecMin, vecMax;
        ReadVector(a_Stream, vecMin);
        ReadVector(a_Stream, vecMax);
        m_boxOuterLocal.SetBox(vecMin, vecMax);
        // The boxes stored with box shapes before 66 are scaled by two; those of the other kinds
        // are taken as read.
        if (u16Version < 66 && m_enuGeometryKind == eECollisionShapeType_Box)
            m_boxOuterLocal.Scale(2.0f);
    }
    if (u16Version >= 61)
        ReadVector(a_Stream, m_vecLastPosition);
    // Box orientations from blocks before 74 are made orthonormal again. The kind was tested
    // first, so GetBox returns the real box here and not the scratch value.
    if (u16Version < 74 && m_enuGeometryKind == eECollisionShapeType_Box)
        GetBox().AccessOrientation().Orthonormalize();
    return !a_Stream.IsFailed();
}
// A bound SDK shape decides: the entity is the one its actor carries as user data. Without one the
// source component is asked, and a shape with neither, such as a fresh copy, gives null.
eCEntity * eCCollisionShape::GetEntity() const
{
    if (m_pProprietaryShape)
        return static_cast<eCEntity *>(m_pProprietaryShape->getActor().userData);
    return m_pSource ? m_pSource->GetEntity() : nullptr;
}

namespace
{
    // The box whose corners make a CCD skeleton, in SDK units.
    NxBox SkeletonBox(NxVec3 const & a_vecCenter, NxVec3 const & a_vecHalf)
    {
        NxMat33 matIdentity;
        matIdentity.id();
        return NxBox(a_vecCenter, a_vecHalf, matIdentity);
    }

    // The half sizes of the box around the SDK capsule's world capsule.
    NxVec3 CapsuleBoxHalf(NxCapsuleShape & a_Capsule)
    {
        // Goes by the world capsule, so the result includes the round ends. It is in SDK units, as
        // are the boxes built from it.
        NxCapsule Capsule;
        a_Capsule.getWorldCapsule(Capsule);
        NxBox Box;
        NxGetUtilLib()->NxCreateBox(Box, Capsule);
        return Box.extents;
    }

    NxVec3 BoundsSize(NxShape const & a_Shape)
    {
        NxBounds3 Bounds;
        a_Shape.getWorldBounds(Bounds);
        // Empty bounds have their minimum above their maximum, and subtracting those would give a
        // negative size, so zero is returned instead.
        return Bounds.isEmpty() ? NxVec3(0.0f) : Bounds.max - Bounds.min;
    }
} // namespace

// Binds the SDK shape, or unbinds with null. Unbinding first removes this shape from the touching
// lists of others. What follows decides on the CCD skeleton: reuse the one a movement capsule has,
// build a new one for a dynamic shape, leave things alone, or detach and release it.
void eCCollisionShape::SetProprietaryShape(NxShape * a_pShape)
{
    // Stored before anything else, because GetEntity below already looks at it; after unbinding,
    // it falls back to the source component.
    m_pProprietaryShape = a_pShape;
    if (!a_pShape && m_pSource)
    {
        // Last to first: removing from another component never touches this list.
        for (TSI32 i = static_cast<TSI32>(m_pSource->GetNumTouchingShapes()) - 1; i >= 0; --i)
        {
            eCCollisionShape * pOther = m_pSource->GetTouchingShapeAtIndex(static_cast<TSU32>(i));
            eCEntity *         pOwner = pOther ? pOther->GetEntity() : nullptr;
            if (!pOwner)
                continue;
            // The set found under this type is checked for its real class before the cast, since
            // RemoveTouchingShape exists only on that class.
            eCEntityPropertySet * const pSet = pOwner->GetPropertySet(eEPropertySetType_CollisionShape);
            if (pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()))
                static_cast<eCCollisionShape_PS *>(pSet)->RemoveTouchingShape(this);
        }
    }
    // In the editor only shapes of an entity take part, and none of an
    // entity the editor holds still (it is not simulated).
    eCRuntimeState * const pRuntime = eCRuntimeState::GetInstance();
    if (!(pRuntime && pRuntime->IsGameRunning()))
    {
        eCEntity * const pEntity = GetEntity();
        // The pointer set above stays bound on this early return; only the skeleton work is left
        // out.
        if (!pEntity)
            return;
        eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
        if (pScene && pEntity->QueryGeometryEntity() && pScene->IsEntityFrozen(*pEntity->QueryGeometryEntity()))
            return;
    }
    TSBool const bMovement = m_enuGroup == eEShapeGroup_Movement || m_enuGroup == eEShapeGroup_Movement_ZoneNPC;
    // Skeletons are built only for shapes on dynamic actors, and a null shape counts as not
    // dynamic. The two branches that build one therefore need no null check of their own.
    TSBool const bDynamic  = a_pShape && a_pShape->getActor().isDynamic();
    NxBox        Skeleton;
    if (bDynamic && m_enuShapeType == eECollisionShapeType_Capsule && bMovement && a_pShape->asCapsule())
    {
        // A movement capsule keeps its skeleton across SDK shapes.
        if (m_pCCDSkeleton)
        {
            // The scene's lock guards each skeleton call to the SDK in this method. It is released
            // by hand, so no return may slip in between Acquire and Release.
            bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
            Lock.Acquire();
            a_pShape->setCCDSkeleton(m_pCCDSkeleton);
            Lock.Release();
            return;
        }
        // The skeleton is half the size of the box around the capsule: half sizes (0.4, 0.9, 0.4)
        // become (0.2, 0.45, 0.2). The other shapes below use a tenth.
        Skeleton = SkeletonBox(NxVec3(0.0f), CapsuleBoxHalf(*a_pShape->asCapsule()) * 0.5f);
    }
    else if (bDynamic && m_bEnableCCD)
    {
        NxVec3 vecCenter(0.0f);
        NxVec3 vecHalf(0.0f);
        if (NxCapsuleShape * pCapsule = a_pShape->asCapsule())
            vecHalf = CapsuleBoxHalf(*pCapsule);
        else if (NxBoxShape * pBox = a_pShape->asBox())
            vecHalf = pBox->getDimensions();
        else if (a_pShape->asSphere())
            vecHalf = BoundsSize(*a_pShape) * 0.5f;
        else if (a_pShape->getType() == NX_SHAPE_CONVEX)
        {
            eCEntity * const pEntity = GetEntity();
            if (eCGeometryEntity * const pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr)
            {
                // A convex shape's skeleton sits at the centre of the entity's local node
                // boundary, converted to SDK units. Without a geometry entity it stays at the
                // origin.
                bCVector const vecNode = pGeometry->GetLocalNodeBoundary().GetCenter();
                vecCenter = NxVec3(vecNode.GetX(), vecNode.GetY(), vecNode.GetZ()) * eCPhysicsScene::ms_fWorldToSDK;
            }
            // A fixed size, whatever the hull measures: after the factor below, the half size is
            // 0.002 SDK units.
            vecHalf = NxVec3(0.02f);
        }
        else
            vecHalf = BoundsSize(*a_pShape) * 0.35f;
        // The skeleton lies well inside the shape. A box with half size 0.5 gets 0.05; a shape
        // measured by its bounds gets 0.035 per unit of full size, from 0.35 times 0.1.
        Skeleton = SkeletonBox(vecCenter, vecHalf * 0.1f);
    }
    else
    {
        // A shape on a static actor with CCD enabled is left as it is: no skeleton is built and an
        // existing one is not released.
        if (a_pShape && m_bEnableCCD)
            return;
        // Only a movement shape keeps its skeleton without an SDK shape.
        if (m_pCCDSkeleton && !bMovement)
        {
            bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
            Lock.Acquire();
            // The shape has to let go of the skeleton before it is released below, or it would
            // still refer to freed data.
            if (a_pShape)
                a_pShape->setCCDSkeleton(nullptr);
            // Given back only while the SDK that made it is known to live (an
            // SDK shape of it is bound, or it is the physics scene's); an SDK
            // released before frees its skeletons itself.
            NxPhysicsSDK * const pLiveSDK =
                a_pShape ? &a_pShape->getActor().getScene().getPhysicsSDK() : eCCollisionMeshResource2::GetSDK();
            if (m_pCCDSDK && m_pCCDSDK == pLiveSDK)
                m_pCCDSDK->releaseCCDSkeleton(*m_pCCDSkeleton);
            Lock.Release();
            // Forgotten even if it was not released above, since the pointer may no longer be
            // valid then.
            m_pCCDSkeleton = nullptr;
            m_pCCDSDK      = nullptr;
        }
        return;
    }
    // The skeleton: the box's eight corners and twelve triangles.
    NxVec3 arrPoints[8];
    NxGetUtilLib()->NxComputeBoxPoints(Skeleton, arrPoints);
    // The description only points at arrPoints and the triangle table. The strides tell the SDK
    // how far apart entries lie: one vector per point, three 32-bit indices per triangle.
    NxSimpleTriangleMesh Mesh;
    Mesh.numVertices         = 8;
    Mesh.numTriangles        = 12;
    Mesh.pointStrideBytes    = sizeof(NxVec3);
    Mesh.triangleStrideBytes = 3 * sizeof(NxU32);
    Mesh.points              = arrPoints;
    Mesh.triangles           = NxGetUtilLib()->NxGetBoxTriangles();
    Mesh.flags               = 0;
    NxPhysicsSDK &      SDK  = a_pShape->getActor().getScene().getPhysicsSDK();
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    NxCCDSkeleton * const pSkeleton = SDK.createCCDSkeleton(Mesh);
    // If the SDK makes no skeleton, the members keep their values and the shape stays bound
    // without a new one.
    if (pSkeleton)
    {
        a_pShape->setCCDSkeleton(pSkeleton);
        m_pCCDSkeleton = pSkeleton;
        // Remembered so that a later unbind can tell whether the SDK that made the skeleton is
        // still the live one.
        m_pCCDSDK      = &SDK;
    }
    Lock.Release();
}

// Fits the bound SDK shape to a box given in engine units. The geometry held by this object and
// its outer box stay unchanged, and without an SDK shape there is nothing to do. A kind other than
// sphere, box or capsule is only moved.
bEResult eCCollisionShape::SetByLocalAABB(bCBox const & a_Box)
{
    if (!m_pProprietaryShape)
        return bEResult_False;
    constexpr TSF32 fToSDK    = 0.01f;
    bCVector const  vecCenter = a_Box.GetCenter();
    m_pProprietaryShape->setLocalPosition(
        NxVec3(vecCenter.GetX() * fToSDK, vecCenter.GetY() * fToSDK, vecCenter.GetZ() * fToSDK));
    TSF32 const fW = a_Box.GetWidth(), fH = a_Box.GetHeight(), fD = a_Box.GetDepth();
    if (NxSphereShape * pSphere = m_pProprietaryShape->asSphere())
    {
        TSF32 const fHalf = std::max(std::max(fW, fH), fD) * 0.5f;
        pSphere->setRadius(std::max(fHalf, 0.000005f) * 0.25f * fToSDK);
    }
    else if (NxBoxShape * pBox = m_pProprietaryShape->asBox())
        pBox->setDimensions(NxVec3(fW, fH, fD) * (0.25f * fToSDK));
    else if (NxCapsuleShape * pCapsule = m_pProprietaryShape->asCapsule())
    {
        // With a box 80 wide and deep and 200 high, the radius is 80 * 0.25 * 0.01 = 0.2. The
        // height is 0.5 less the two round ends of 0.2 each, which leaves 0.1.
        TSF32 const fRadius = std::max(fW, fD) * 0.25f * fToSDK;
        TSF32       fHeight = fH * 0.25f * fToSDK - 2.0f * fRadius;
        // For a wide, low box the round ends take up more than the height and the result would be
        // negative, so a small positive height is used.
        if (fHeight < 0.001f)
            fHeight = 0.001f;
        pCapsule->setDimensions(fRadius, fHeight);
    }
    return bEResult_Ok;
}

// Tests against the bound SDK shape, where it stands in the world. Without one the answer is no,
// even if the object holds geometry.
TSBool eCCollisionShape::IntersectsRay(bCRay const & a_Ray)
{
    if (!m_pProprietaryShape)
        return TSFalse;
    bCVector const & vecOrigin = a_Ray.GetOrigin();
    bCVector const & vecDir    = a_Ray.GetDirection();
    // Only the origin is a position and needs scaling to SDK units; the direction goes in
    // unscaled, and the SDK expects it to have unit length.
    NxRay            Ray(NxVec3(vecOrigin.GetX() * 0.01f, vecOrigin.GetY() * 0.01f, vecOrigin.GetZ() * 0.01f),
                         NxVec3(vecDir.GetX(), vecDir.GetY(), vecDir.GetZ()));
    NxRaycastHit     Hit;
    // There is no length limit. The last argument accepts any contact, not just the nearest, which
    // is enough because only yes or no is returned and the hit itself is dropped.
    return m_pProprietaryShape->raycast(Ray, std::numeric_limits<NxReal>::max(), 0, Hit, true);
}

void eCCollisionShape::SetRuntimeOrientation(bCMatrix3 const & a_matOrientation)
{
    if (!m_pProprietaryShape)
        return;
    // The SDK matrix takes the elements 0, 3, 6, 1, 4, 7, 2, 5, 8.
    NxMat33 matSDK;
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            matSDK.m[r][c] = a_matOrientation.GetElement(c, r);
    // The world orientation becomes a local pose under the actor's.
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    // The poses are read under the same lock as the write, so the actor cannot be turned in
    // between by other code that takes this lock.
    NxMat34 const matActor = m_pProprietaryShape->getActor().getGlobalPose();
    NxMat34       matLocal = m_pProprietaryShape->getLocalPose();
    // World rotation is actor rotation times local rotation, so the local one is the inverse of
    // the actor's times the wanted one. For a rotation matrix the transpose is the inverse. Only
    // the rotation is replaced; the local position stays.
    matLocal.M             = matActor.M.transposed() * matSDK;
    m_pProprietaryShape->setLocalPose(matLocal);
    Lock.Release();
}

namespace
{
    // One matrix for all shapes, which lets GetRuntimeOrientation return a reference although the
    // SDK hands out its orientation by value.
    bCMatrix3 & RuntimeOrientation()
    {
        static bCMatrix3 s_mat = []
        {
            bCMatrix3 mat;
            mat.SetIdentity();
            return mat;
        }();
        return s_mat;
    }
} // namespace

bCMatrix3 const & eCCollisionShape::GetRuntimeOrientation() const
{
    // Casting const away does no harm to the shape, since the other form writes only to the shared
    // matrix.
    return const_cast<eCCollisionShape *>(this)->GetRuntimeOrientation();
}

// The result is valid only until the next call on any shape, which overwrites it; a caller that
// needs two orientations must copy the first. Writing to it does not turn the shape, which is what
// SetRuntimeOrientation is for.
bCMatrix3 & eCCollisionShape::GetRuntimeOrientation()
{
    bCMatrix3 & matOut = RuntimeOrientation();
    if (!m_pProprietaryShape)
        return matOut;
    NxMat33 const matSDK = m_pProprietaryShape->getGlobalOrientation();
    // The same transposition as in SetRuntimeOrientation, the other way round, so an orientation
    // set there comes back with its elements in the same places.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            matOut.AccessElement(c, r) = matSDK.m[r][c];
    return matOut;
}

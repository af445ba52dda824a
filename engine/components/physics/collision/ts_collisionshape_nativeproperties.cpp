// The collision shape's geometry as editor values (its native properties)
// and the editor's mesh-name setter behind "CollisionMesh".

#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_entitynativeproperties.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    // Shared by every shape and filled through SetCommonPhysicPathHook. While it is null, a
    // generated mesh is saved under its bare file name with no folder in front.
    eCCollisionShape::FCommonPhysicPath s_pfnCollisionShapeCommonPhysicPath = nullptr;

    // A view of a shape with one getter and one setter per native property.
    class eCCollisionShapeNPAccess
    {
    public:
        // The pointer is borrowed and not checked: the shape must exist for as long as the view is
        // used.
        explicit eCCollisionShapeNPAccess(eCCollisionShape * a_pShape) : m_pShape(a_pShape) {}

        bCString      GetMesh() const { return m_pShape->GetMeshResourceName(); }
        void          SetMesh(bCString const & a_strName) { m_pShape->SetMeshResourceName(a_strName); }
        TSU16         GetSubMesh() const { return m_pShape->GetResourceIndex(); }
        void          SetSubMesh(TSU16 const & a_u16Index) { m_pShape->SetResourceIndex(a_u16Index); }
        bCOrientedBox GetBox() const { return m_pShape->GetBox(); }
        void          SetBox(bCOrientedBox const & a_Box) { m_pShape->SetBox(a_Box); }
        bCCapsule     GetCapsule() const { return m_pShape->GetCapsule(); }
        void          SetCapsule(bCCapsule const & a_Capsule) { m_pShape->SetCapsule(a_Capsule); }
        bCSphere      GetSphere() const { return m_pShape->GetSphere(); }
        void          SetSphere(bCSphere const & a_Sphere) { m_pShape->SetSphere(a_Sphere); }
        bCVector      GetPoint() const { return m_pShape->GetPoint(); }
        void          SetPoint(bCVector const & a_vecPoint) { m_pShape->SetPoint(a_vecPoint); }

    private:
        eCCollisionShape * m_pShape;
    };

    template <typename T>
    using eTCollisionShapeNativeProperty =
        eTNativeProperty<T, bTPropertyTypeConverter<T>, eCCollisionShapeNPAccess, eCCollisionShape>;

    // The accessors are member pointers of eCCollisionShapeNPAccess, so T has to match the
    // getter's return type and the setter's parameter exactly. A new converter is allocated per
    // call and handed straight to the returned smart pointer.
    template <typename T>
    bCPropertyConverterPtr MakeCollisionShapeProperty(eCCollisionShape * a_pShape, char const * a_pcName,
                                                      typename eTCollisionShapeNativeProperty<T>::bFGetter a_pfnGet,
                                                      typename eTCollisionShapeNativeProperty<T>::bFSetter a_pfnSet)
    {
        return bCPropertyConverterPtr(
            new eTCollisionShapeNativeProperty<T>(a_pShape, a_pcName, "", "", a_pfnGet, a_pfnSet));
    }

    // The resource a name stands for, when it exists.
    eCResource2 * ExistingCollisionShapeResource(bCString const & a_strName)
    {
        // An empty name is sorted out before the lookup, and a resource in the failed state counts
        // as missing, so callers have one null result to test.
        eCResource2 * const pResource = a_strName.IsEmpty() ? nullptr : eCResource2::GetResource(a_strName);
        return pResource && pResource->GetResourceState() != eEResourceState_Failed ? pResource : nullptr;
    }

    // A convex collision mesh generated from a render mesh and saved under
    // the common physics folder as "<stem>_CV._xcom"; its name, or empty when
    // it could not be made or saved.
    bCString GenerateConvexCollisionMesh(eCMeshResource2 & a_Mesh, bCString const & a_strName)
    {
        bCString strStem;
        // Just the stem is asked for. A name such as "Rocks/Cliff.x" gives "Cliff" and so the file
        // "Cliff_CV" plus the compiled extension; the source folder plays no part in the result.
        eCArchiveManager::GetInstance().SplitPath(a_strName, nullptr, &strStem, nullptr);
        if (strStem.IsEmpty())
            return bCString();
        bCString const strFile = strStem + "_CV" + eCCollisionMeshResource2::GetClassCompiledExt();
        // Folder and file name are joined below without a separator, so the path the hook returns
        // has to end with one.
        bCString const strFolder =
            s_pfnCollisionShapeCommonPhysicPath ? s_pfnCollisionShapeCommonPhysicPath() : bCString();
        eCCollisionMeshResource2 * const pConvex = eCResource2::CreateCollisionMesh();
        if (!pConvex)
            return bCString();
        // SaveCopyAs writes beside the old file and renames it over, so an
        // interrupted save leaves no half-written mesh.
        bool const bSaved =
            pConvex->CreateFromMesh(&a_Mesh, true, false, nullptr) && pConvex->SaveCopyAs(strFolder + strFile);
        // Reached whether or not creating and saving worked, so the reference from
        // CreateCollisionMesh is given back on both outcomes. The shape keeps a name, not this
        // object.
        eCResource2::ReleaseResource(pConvex);
        // The folder is left out of the returned name; that bare file name is what the shape then
        // holds as its mesh name.
        return bSaved ? strFile : bCString();
    }
} // namespace

// Replaces the hook for all shapes; null goes back to saving without a folder.
void eCCollisionShape::SetCommonPhysicPathHook(FCommonPhysicPath a_pHook)
{
    s_pfnCollisionShapeCommonPhysicPath = a_pHook;
}

// Changes the held name in two cases: an existing collision mesh whose name carries the marker of
// this shape's kind, or a render mesh that a convex hull can be generated from. Anything else
// leaves the old name in place and reports nothing.
void eCCollisionShape::SetMeshResourceName(bCString const & a_strName)
{
    // Editing only: a game run never generates or renames meshes.
    if (!eCRuntimeState::sIsEditorRunning())
        return;
    // The kind of the stored geometry is tested, not m_enuShapeType, because the cast of
    // m_pGeometry below depends on what is stored there.
    bool const bTriMesh = m_enuGeometryKind == eECollisionShapeType_TriMesh;
    bool const bConvex  = m_enuGeometryKind == eECollisionShapeType_ConvexHull;
    if ((!bTriMesh && !bConvex) || !m_pGeometry)
        return;
    eCResource2 * const pResource = ExistingCollisionShapeResource(a_strName);
    if (!pResource)
        return;
    // For the two mesh kinds m_pGeometry points to a bCString. The reference lets the assignments
    // below write into the shape itself.
    bCString & strHeld = *static_cast<bCString *>(m_pGeometry);
    if (pResource->QueryCollisionMesh())
    {
        // "Cliff_COL" is accepted by a triangle mesh and "Cliff_CV" by a convex hull. The other
        // way round, the name is ignored and no mesh is generated, as the return follows either
        // way.
        if (a_strName.Contains(bTriMesh ? "_COL" : "_CV"))
            strHeld = a_strName;
        return;
    }
    // From here on the resource is no collision mesh. A triangle mesh is not built from a render
    // mesh, so only convex hulls go on.
    if (!bConvex)
        return;
    if (eCMeshResource2 * const pMesh = pResource->QueryMesh())
    {
        bCString const strGenerated = GenerateConvexCollisionMesh(*pMesh, a_strName);
        if (!strGenerated.IsEmpty())
            strHeld = strGenerated;
    }
}

// Tells how many indices GetNativePropertyAt is to be asked for: mesh kinds offer a name and a
// part index, the others one value. A property added there has to be counted here.
TSI32 eCCollisionShape::GetNativePropertyCount() const
{
    TSI32 const iType = m_enuShapeType.GetValue();
    return iType == eECollisionShapeType_TriMesh || iType == eECollisionShapeType_ConvexHull ? 2 : 1;
}

// Builds a converter bound to this shape on each call. An index or shape type without a property
// gives an empty pointer, which the caller has to test for.
bCPropertyConverterPtr eCCollisionShape::GetNativePropertyAt(TSI32 a_iIndex)
{
    typedef eCCollisionShapeNPAccess A;
    switch (m_enuShapeType.GetValue())
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        if (a_iIndex == 0)
            return MakeCollisionShapeProperty<bCString>(this, "CollisionMesh", &A::GetMesh, &A::SetMesh);
        if (a_iIndex == 1)
            return MakeCollisionShapeProperty<TSU16>(this, "SubMeshIndex", &A::GetSubMesh, &A::SetSubMesh);
        break;
    case eECollisionShapeType_Box:
        if (a_iIndex == 0)
            return MakeCollisionShapeProperty<bCOrientedBox>(this, "Box", &A::GetBox, &A::SetBox);
        break;
    case eECollisionShapeType_Capsule:
        if (a_iIndex == 0)
            return MakeCollisionShapeProperty<bCCapsule>(this, "Capsule", &A::GetCapsule, &A::SetCapsule);
        break;
    case eECollisionShapeType_Sphere:
        if (a_iIndex == 0)
            return MakeCollisionShapeProperty<bCSphere>(this, "Sphere", &A::GetSphere, &A::SetSphere);
        break;
    case eECollisionShapeType_Point:
        if (a_iIndex == 0)
            return MakeCollisionShapeProperty<bCVector>(this, "Point", &A::GetPoint, &A::SetPoint);
        break;
    default:
        break;
    }
    return bCPropertyConverterPtr();
}

#include "engine/components/scene/propertysets/ts_editorentitypropertyset.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_resourcestring.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_propertyvalues.h"

// A variable, not a constant: Setup reads it when it makes a billboard, so a change reaches only
// billboards made afterwards.
TSF32 g_fEditorDecalSize = 15.0f;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCEditorEntityPropertySet, eCEntityPropertySet)
{
    // The name must match the string SetMeshFileName passes to the change notifications.
    TS_PROPERTY_MEMBER(eCEditorEntityPropertySet, m_strMeshFileName, "MeshFileName");
}

namespace
{
    constexpr TSU16 g_u16Version = 1;

    // eEShadowCasterType_None and eEStaticIlluminated_Dynamic.
    constexpr TSI32 g_iShadowCasterNone         = 3;
    constexpr TSI32 g_iStaticIlluminatedDynamic = 1;

    // A new component of the class, attached with the entity's unchecked
    // add; null when the registry cannot make one. The caller releases the
    // creation reference.
    eCEntityPropertySet * AttachNew(eCEntity & a_Entity, char const * a_pcClassName)
    {
        bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject(a_pcClassName);
        if (!pObject)
            return nullptr;
        // The registry hands out any class by name, so the kind is checked before the cast below.
        // On a mismatch the new object is dropped before the entity has seen it.
        if (!pObject->IsKindOf(&eCEntityPropertySet::GetThisType()))
        {
            bCObjectBase::DiscardObject(pObject);
            return nullptr;
        }
        a_Entity.AddPropertySetUnchecked(pObject);
        return static_cast<eCEntityPropertySet *>(pObject);
    }

    // The entity's set of type 2 when it is the mesh component.
    eCEntityPropertySet * GetMesh(eCEntity & a_Entity)
    {
        // The type number alone does not prove the class, so the set must also be of the
        // registered kind. An empty slot, an unknown class name or another class in the slot all
        // give null.
        eCEntityPropertySet * const      pSet  = a_Entity.GetPropertySet(eEPropertySetType_Mesh);
        bCPropertyObjectTypeBase * const pMesh = bCPropertyObjectTypeBase::FromName("eCMesh_PS");
        return pSet && pMesh && pSet->IsKindOf(pMesh) ? pSet : nullptr;
    }
} // namespace

eCEditorEntityPropertySet::eCEditorEntityPropertySet() = default;

eCEditorEntityPropertySet::eCEditorEntityPropertySet(eCEditorEntityPropertySet const & a_Source) : eCEntityPropertySet()
{
    // The base is default-constructed, so the copy starts detached and with rendering enabled,
    // whatever the source's state is.
    CopyFrom(a_Source, TSFalse);
}

eCEditorEntityPropertySet & eCEditorEntityPropertySet::operator=(eCEditorEntityPropertySet const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // Unlike the copy constructor, this also takes over the source's entity pointer, rendering,
    // decay and template bits. The mesh name is then assigned without change notifications.
    eCEntityPropertySet::operator=(a_Source);
    m_strMeshFileName = a_Source.m_strMeshFileName;
    return *this;
}

eCEditorEntityPropertySet::~eCEditorEntityPropertySet() = default;

TSU16 eCEditorEntityPropertySet::GetVersion() const
{
    return g_u16Version;
}

TSBool eCEditorEntityPropertySet::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCEditorEntityPropertySet::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16Version);
}

TSBool eCEditorEntityPropertySet::IsPersistable() const
{
    return TSFalse;
}

TSBool eCEditorEntityPropertySet::IsCopyable() const
{
    return TSFalse;
}

TSBool eCEditorEntityPropertySet::IsEditorRelevant() const
{
    return TSFalse;
}

void eCEditorEntityPropertySet::SetMeshFileName(bCString const & a_strName)
{
    // The assignment has to stay between the two calls, so that the first runs with the old name
    // in place and the second with the new one. Writing through AccessMeshFileName sends neither.
    NotifyPropertyValueChangedEnterEx("MeshFileName", TSFalse);
    m_strMeshFileName = a_strName;
    NotifyPropertyValueChangedExitEx("MeshFileName", TSFalse);
}

void eCEditorEntityPropertySet::SetMaterialSwitch(TSI32 a_iValue)
{
    if (eCEntity * pEntity = GetEntity())
        if (eCEntityPropertySet * pMesh = GetMesh(*pEntity))
            g_SetPropertyValue<TSI32>(*pMesh, "MaterialSwitch", a_iValue);
}

TSBool eCEditorEntityPropertySet::Setup(bCString const & a_strMeshFileName, bCString const & a_strImage)
{
    eCEntity * const pEntity = GetEntity();
    if (!pEntity)
        return TSFalse;
    // The name is stored first because the mesh component gets it from the member near the end.
    SetMeshFileName(a_strMeshFileName);
    // The image takes precedence: with both a mesh name and an image given, only a billboard is
    // attached, though the mesh name is still remembered. With both empty, neither is attached.
    if (!a_strImage.IsEmpty())
    {
        if (eCEntityPropertySet * pBillboard = AttachNew(*pEntity, "eCBillboard_PS"))
        {
            g_SetPropertyValue<bCImageOrMaterialResourceString>(*pBillboard, "ImageOrMaterial",
                                                                bCImageOrMaterialResourceString(a_strImage));
            g_SetPropertyValue<bCVector2>(*pBillboard, "Size", bCVector2(g_fEditorDecalSize, g_fEditorDecalSize));
            // Gives up the creation reference from AttachNew. It comes after the last use of the
            // pointer in this branch; the same holds for the mesh and the illumination component
            // below.
            bCObjectBase::DiscardObject(pBillboard);
        }
    }
    else if (!a_strMeshFileName.IsEmpty())
    {
        if (eCEntityPropertySet * pMesh = AttachNew(*pEntity, "eCMesh_PS"))
            bCObjectBase::DiscardObject(pMesh);
    }
    if (eCEntityPropertySet * pIlluminated = AttachNew(*pEntity, "eCIlluminated_PS"))
    {
        g_SetPropertyEnumValue(*pIlluminated, "ShadowCasterType", g_iShadowCasterNone);
        g_SetPropertyValue<bool>(*pIlluminated, "CastDirLightShadows", false);
        g_SetPropertyValue<bool>(*pIlluminated, "CastPntLightShadows", false);
        g_SetPropertyEnumValue(*pIlluminated, "StaticIlluminated", g_iStaticIlluminatedDynamic);
        bCObjectBase::DiscardObject(pIlluminated);
    }
    // Looks the mesh up afresh instead of using the pointer from above, so a mesh the entity
    // already had is given the name too, even when an image was passed.
    if (eCEntityPropertySet * pMesh = GetMesh(*pEntity))
        g_SetPropertyValue<bCString>(*pMesh, "MeshFileName", m_strMeshFileName);
    // Comes last, so that the update sees the components with their final values. It is skipped on
    // a template or an entity without geometry, and Setup still returns true.
    if (eCGeometryEntity * pGeometry = GetGeometryEntity())
        pGeometry->UpdateAll(TSFalse);
    return TSTrue;
}

void eCEditorEntityPropertySet::GetBoundary(bCBox & a_Box, TSBool)
{
    static bCBox const s_DefaultBox(bCVector(-100.0f), bCVector(100.0f));
    static TSF32 const s_fDefaultVolume = s_DefaultBox.GetVolume();
    bCBox              Taken;
    // Without a geometry entity the box stays invalid and the test below chooses the default.
    Taken.Invalidate();
    if (eCGeometryEntity * pGeometry = GetGeometryEntity())
        Taken = pGeometry->GetWorldTreeBoundary();
    // Validity is tested first, so no volume is taken of an invalid box. The default is recognised
    // by its volume alone, 200 * 200 * 200 = 8,000,000, not by its corners.
    if (!Taken.IsValid() || Taken.GetVolume() == 0.0f || Taken.GetVolume() == s_fDefaultVolume)
        a_Box = s_DefaultBox;
}

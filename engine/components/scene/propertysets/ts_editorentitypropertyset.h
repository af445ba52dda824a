#ifndef TS_EDITORENTITYPROPERTYSET_H_INCLUDED
#define TS_EDITORENTITYPROPERTYSET_H_INCLUDED

// eCEditorEntityPropertySet (type 25): marks an entity the editor placed
// from a mesh or a billboard image. It remembers the mesh file name
// ("MeshFileName"), builds the entity's visual components in one call
// (Setup: a billboard for an image, else a mesh, and always an illumination
// component that casts no shadows), forwards a material switch to the mesh,
// and gives an entity without extent a default box of 200 cm around its
// origin so that it can be seen and picked. It is not written into entity
// streams, not copied with its entity and not listed by the property editor.
//
// The components are made by class name ("eCBillboard_PS", "eCMesh_PS",
// "eCIlluminated_PS") and set through their properties; a class the
// registry does not know is left out.
//
// Its own stream data: u16 1, then the base's.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

// The edge of an editor billboard, both ways (centimetres).
extern ENGINE_EXPORT TSF32 g_fEditorDecalSize;

class ENGINE_EXPORT eCEditorEntityPropertySet : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCEditorEntityPropertySet, eCEntityPropertySet, eEPropertySetType_EditorEntityPropertySet)

public:
    eCEditorEntityPropertySet();
    // The base's copy, then the properties through CopyFrom.
    eCEditorEntityPropertySet(eCEditorEntityPropertySet const & a_Source);
    eCEditorEntityPropertySet & operator=(eCEditorEntityPropertySet const & a_Source);
    ~eCEditorEntityPropertySet() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    TSBool IsPersistable() const override;    // false
    TSBool IsCopyable() const override;       // false
    TSBool IsEditorRelevant() const override; // false
    // The default box when the entity's world tree box is invalid, has no
    // volume or is the default box itself; otherwise the box stays as the
    // caller passed it.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;

    // The entity's mesh component's "MaterialSwitch"; nothing without one.
    virtual void SetMaterialSwitch(TSI32 a_iValue);
    // Stores the mesh name, attaches a billboard (image given) or a mesh
    // (mesh given) and an illumination component without shadows, hands the
    // mesh its name and updates the entity. False when the set is attached
    // to no entity.
    virtual TSBool Setup(bCString const & a_strMeshFileName, bCString const & a_strImage);

public:
    bCString const & GetMeshFileName() const { return m_strMeshFileName; }
    bCString &       AccessMeshFileName() { return m_strMeshFileName; }
    // Between the change notifications of "MeshFileName".
    void SetMeshFileName(bCString const & a_strName);

protected:
    void Invalidate() {}

private:
    bCString m_strMeshFileName;
};

#endif

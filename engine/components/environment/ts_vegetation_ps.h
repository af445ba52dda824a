#ifndef TS_VEGETATION_PS_H_INCLUDED
#define TS_VEGETATION_PS_H_INCLUDED

// eCVegetation_PS (type 52): one field of painted vegetation. It owns the
// plant kinds it may place (vegetation meshes in slots; a slot's index is
// the high half of the mesh ID), a table of named mesh types ("Default" is
// type 0) and the grid of placed instances. Its render context draws the
// instances near the camera in instanced batches through the vegetation
// module's stream.
//
// Properties: UseDefaultViewRange (true: follow the module's default view
// range before each drawing, FadeOutStart then 0.75 of it), ViewRange 5000
// (also the grid's cache range and the end of the fade), FadeOutStart 2500,
// GridNodeSize 1000 (the grid's cell size), UseQuality true (kept only).
// Copying a component copies only these properties.
//
// Body (version 3): u16 3; the type table as u8 1, u32 n, n x (u16 ID,
// string) in ascending ID order; u32 slot count; u32 mesh count; the
// meshes as property objects in the order of the mesh list; the grid's
// record. Version 1 has two leading version words; versions below 3 check
// their meshes' files by force. Counts the bytes left cannot hold stop the
// read; a slot count or a mesh's slot beyond 65,536 is refused; an object
// that is no vegetation mesh is passed over; a mesh whose slot lies beyond
// the stored slot count widens the slots; a slot listed twice is listed
// once.
//
// GetMesh of an empty or unknown slot answers none. Main thread only.

#include <map>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/environment/ts_vegetation_types.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine_export.h"

class eCIlluminationAdmin;
class eCLightSet;
class eCVegetation_Grid;
class eCVegetation_GridNode;
class eCVegetation_Mesh;

// One visible grid node of a drawing: its light set (counted), the node and
// its lighting record.
struct eSVegetationVisibleGridNode
{
    // Every member has its start value from its own initialiser: a record
    // made for each visible node each frame is not first cleared whole, as
    // a record made without a constructor of its own would be.
    eSVegetationVisibleGridNode() {}

    eCLightSet *                 m_pLightSet = nullptr;
    eCVegetation_GridNode *      m_pNode     = nullptr;
    eSShaderMaterialIllumination m_Illumination;
};

class ENGINE_EXPORT eCVegetation_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCVegetation_PS, eCEntityPropertySet, eEPropertySetType_Vegetation)

public:
    static constexpr TSU32 ms_u32MaxSlots    = 65536;
    static constexpr TSU16 ms_u16InvalidType = 0xFFFF;

public:
    eCVegetation_PS();
    ~eCVegetation_PS() override;

public:
    TSU16             GetVersion() const override; // 3
    TSBool            OnRead(bCIStream & a_Stream) override;
    TSBool            OnWrite(bCOStream & a_Stream) override;
    bEResult          Create() override;
    void              Destroy() override;
    bEResult          PostInitializeProperties() override;
    TSBool            OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool            IsVisual() const override;         // true
    TSBool            IsEditorRelevant() const override; // true
    eCRenderContext * CreateRenderContext() override;
    void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void              GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void              OnPrefetch(bCVector const & a_vecPosition) override;

public:
    TS_PROPERTYSET_ACCESSORS(bool, UseDefaultViewRange, m_bUseDefaultViewRange)
    TS_PROPERTYSET_ACCESSORS(TSF32, ViewRange, m_fViewRange)
    TS_PROPERTYSET_ACCESSORS(TSF32, FadeOutStart, m_fFadeOutStart)
    TS_PROPERTYSET_ACCESSORS(TSF32, GridNodeSize, m_fGridNodeSize)
    TS_PROPERTYSET_ACCESSORS(bool, UseQuality, m_bUseQuality)

    // Meshes.
    eCVegetation_Mesh * CreateMesh();
    void                RemoveMesh(eSVegetationMeshID a_MeshID);
    void                RemoveMesh(eCVegetation_Mesh * a_pMesh);
    eCVegetation_Mesh * GetMesh(eSVegetationMeshID a_MeshID) const { return GetMesh(a_MeshID.GetSlotIndex()); }
    eCVegetation_Mesh * GetMesh(TSU16 a_u16Slot) const;
    eCVegetation_Mesh * GetMeshAt(TSI32 a_iIndex) const;
    TSI32               GetMeshCount() const { return static_cast<TSI32>(m_arrMeshList.size()); }
    TSI32               GetMeshIDCount() const { return static_cast<TSI32>(m_arrSlots.size()); }
    TSU16               GetMeshListAt(TSI32 a_iIndex) const { return m_arrMeshList[static_cast<size_t>(a_iIndex)]; }
    TSBool              IsIDValid(eSVegetationMeshID a_MeshID) const;
    void                RemapMeshID(eSVegetationMeshID a_Old, eSVegetationMeshID a_New);

    // Types.
    TSU16 AddType(bCString const & a_strName);
    TSU16 GetTypeID(bCString const & a_strName) const;
    // An ID the table does not hold has the empty name.
    bCString GetType(TSU16 a_u16ID) const;
    bCString GetType(eSVegetationMeshID a_MeshID) const { return GetType(a_MeshID.GetTypeID()); }
    bCString GetTypeAt(TSI32 a_iIndex) const;
    void     SetTypeAt(TSI32 a_iIndex, bCString const & a_strName);
    void     SetType(TSU16 a_u16ID, bCString const & a_strName);
    void  SetType(eSVegetationMeshID a_MeshID, bCString const & a_strName) { SetType(a_MeshID.GetTypeID(), a_strName); }
    void  RemoveType(TSU16 a_u16ID, TSU16 a_u16Replacement);
    TSI32 GetTypeCount() const { return static_cast<TSI32>(m_arrTypeList.size()); }

    eCVegetation_Grid * GetGrid() const { return m_pGrid; }
    // The grid's box from its nodes' boxes, then the entity's boundary.
    void UpdateBounds();
    void UpdateDefaultViewRange();

    // Drawing, each frame the entity is visible (see the render context).
    void ClearVisibleGridNodes();
    void AddVisibleGridNode(eCVegetation_GridNode * a_pNode);
    // The same with the illumination module looked up once for many nodes
    // (none: the node is not lit).
    void  AddVisibleGridNode(eCVegetation_GridNode * a_pNode, eCIlluminationAdmin * a_pIllumination);
    void  SortVisibleGridNodes();
    TSI32 GetVisibleGridNodeCount() const { return static_cast<TSI32>(m_arrVisible.size()); }
    eSVegetationVisibleGridNode const & GetVisibleGridNode(TSI32 a_iIndex) const
    {
        return m_arrVisible[static_cast<size_t>(a_iIndex)];
    }
    void         Render(TSI32 a_iSlot, bool a_bDepthOnly);
    virtual bool RenderMeshInstanced(TSI32 a_iSlot, TSU32 a_u32Offset, TSU32 a_u32Count, bool a_bDepthOnly,
                                     eSShaderMaterialIllumination * a_pIllumination);

protected:
    friend class eCVegetationTestAccess;

    eSVegetationMeshID AddMesh(eCVegetation_Mesh * a_pMesh);

private:
    void SetGridFromProperties();
    // Puts a read mesh into its slot; false when the slot lies beyond the cap.
    bool PlaceReadMesh(eCVegetation_Mesh * a_pMesh);

    bool  m_bUseDefaultViewRange = true;
    TSF32 m_fViewRange           = 5000.0f;
    TSF32 m_fFadeOutStart        = 2500.0f;
    TSF32 m_fGridNodeSize        = 1000.0f;
    bool  m_bUseQuality          = true;

    std::vector<eCVegetation_Mesh *>         m_arrSlots;
    std::vector<TSU16>                       m_arrMeshList;
    std::map<TSU16, bCString>                m_mapTypes;
    std::vector<TSU16>                       m_arrTypeList;
    eCVegetation_Grid *                      m_pGrid = nullptr;
    std::vector<eSVegetationVisibleGridNode> m_arrVisible;
};

#endif

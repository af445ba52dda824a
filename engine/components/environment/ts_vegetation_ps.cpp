/*
 * Manages the meshes, plant types and grid of a vegetation component, streams them and draws the
 * visible plants instanced. The slot number ties the parts together: it picks the mesh in
 * m_arrSlots, the entry range in a grid node and the upper half of a mesh ID, so a grown slot
 * array needs the grid's maps rebuilt. For drawing, the visible list is cleared, filled with nodes
 * and their lighting and sorted by light set; Render then copies one slot's entries into the
 * shared instance stream and passes batches to RenderMeshInstanced. The grid comes into being in
 * Create, and code that may run earlier tests for it.
 */
#include "engine/components/environment/ts_vegetation_ps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/environment/ts_rendercontextvegetation.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

#define TS_VEGETATION_PROPERTY(MEMBER, NAME) TS_PROPERTY_MEMBER(eCVegetation_PS, MEMBER, NAME)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCVegetation_PS, eCEntityPropertySet)
{
    TS_VEGETATION_PROPERTY(m_bUseDefaultViewRange, "UseDefaultViewRange");
    TS_VEGETATION_PROPERTY(m_fViewRange, "ViewRange");
    TS_VEGETATION_PROPERTY(m_fFadeOutStart, "FadeOutStart");
    TS_VEGETATION_PROPERTY(m_fGridNodeSize, "GridNodeSize");
    TS_VEGETATION_PROPERTY(m_bUseQuality, "UseQuality");
}

#undef TS_VEGETATION_PROPERTY

TS_PROPERTYSET_SETTER(eCVegetation_PS, bool, UseDefaultViewRange, m_bUseDefaultViewRange)
TS_PROPERTYSET_SETTER(eCVegetation_PS, TSF32, ViewRange, m_fViewRange)
TS_PROPERTYSET_SETTER(eCVegetation_PS, TSF32, FadeOutStart, m_fFadeOutStart)
TS_PROPERTYSET_SETTER(eCVegetation_PS, TSF32, GridNodeSize, m_fGridNodeSize)
TS_PROPERTYSET_SETTER(eCVegetation_PS, bool, UseQuality, m_bUseQuality)

namespace
{
    // OnRead compares the stored number with 2 and 3, so a new layout needs a higher number here
    // and a branch there.
    constexpr TSU16 g_u16VegetationVersion = 3;
    // The least stored forms: a type entry (u16 and an empty string's
    // length) and a mesh object record (u16, u8 and a class name).
    constexpr TSI64 g_i64MinStoredType = 2 + 2;
    constexpr TSI64 g_i64MinStoredMesh = 2 + 1 + 2;

    // Guards the loops and allocations that trust a stored count. Dividing the bytes left avoids a
    // product that could overflow: with 50 bytes left and at least 4 per type, 12 types pass and
    // 13 fail. A negative size means the stream cannot tell, and the count passes.
    bool VegetationCountFits(bCIStream & a_Stream, TSU32 a_u32Count, TSI64 a_i64MinSize, char const * a_pcWhat)
    {
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (i64Left < 0 || static_cast<TSI64>(a_u32Count) <= i64Left / a_i64MinSize)
            return true;
        g_RKReportDataFault(bCString::GetFormattedString("eCVegetation_PS: %u %s claimed, more than the bytes left",
                                                         a_u32Count, a_pcWhat)
                                .GetText(),
                            __FILE__, __LINE__);
        a_Stream.SetFailed();
        return false;
    }

    // Each record holds one reference to its light set, taken in AddVisibleGridNode. The node
    // pointer is not released, as the list does not own nodes.
    void ReleaseVisible(std::vector<eSVegetationVisibleGridNode> & a_arrVisible)
    {
        for (eSVegetationVisibleGridNode & Record : a_arrVisible)
            if (Record.m_pLightSet)
                Record.m_pLightSet->ReleaseReference();
        a_arrVisible.clear();
    }
} // namespace

eCVegetation_PS::eCVegetation_PS() = default;

eCVegetation_PS::~eCVegetation_PS()
{
    ReleaseVisible(m_arrVisible);
    // One reference per filled slot; freed slots stay in the array as null.
    for (eCVegetation_Mesh * pMesh : m_arrSlots)
        if (pMesh)
            pMesh->ReleaseReference();
    if (m_pGrid)
        m_pGrid->ReleaseReference();
}

TSU16 eCVegetation_PS::GetVersion() const
{
    return g_u16VegetationVersion;
}

TSBool eCVegetation_PS::IsVisual() const
{
    return TSTrue;
}

TSBool eCVegetation_PS::IsEditorRelevant() const
{
    return TSTrue;
}

bEResult eCVegetation_PS::PostInitializeProperties()
{
    // Set directly, so no notice reaches the grid; Create hands range and fade over later. The
    // node size is set in Create, not here.
    m_fViewRange           = 5000.0f;
    m_bUseDefaultViewRange = true;
    m_fFadeOutStart        = 2500.0f;
    m_bUseQuality          = true;
    return eCEntityPropertySet::PostInitializeProperties();
}

bEResult eCVegetation_PS::Create()
{
    // A second call on a valid component with a grid changes nothing, so the node size below is
    // not reset.
    if (IsValid() && m_pGrid)
        return bEResult_Ok;
    eCEntityPropertySet::Create();
    // On an empty table this becomes type 0, the type AddMesh gives to new meshes. When the name
    // is already there, nothing is added.
    AddType("Default");
    m_fGridNodeSize = 1000.0f;
    if (!m_pGrid)
        m_pGrid = new eCVegetation_Grid;
    m_pGrid->Create(this, 1000.0f);
    // The grid follows the view range from the start, not only after the
    // first change of it.
    m_pGrid->SetCacheRange(m_fViewRange);
    m_pGrid->SetAlphaDisolve(m_fFadeOutStart, m_fViewRange);
    return bEResult_Ok;
}

void eCVegetation_PS::Destroy()
{
    if (m_pGrid)
        m_pGrid->ReleaseReference();
    m_pGrid = nullptr;
    for (eCVegetation_Mesh * pMesh : m_arrSlots)
        if (pMesh)
            pMesh->ReleaseReference();
    m_arrSlots.clear();
    // The mesh list holds slot numbers, so it has to be emptied along with the slots.
    m_arrMeshList.clear();
    m_mapTypes.clear();
    m_arrTypeList.clear();
    m_fViewRange           = 5000.0f;
    m_fFadeOutStart        = 2500.0f;
    m_bUseDefaultViewRange = true;
    m_fGridNodeSize        = 1000.0f;
    // The records point to nodes of the grid given up above, so they must not outlast this call.
    // Only their light sets are touched here, not the nodes.
    ReleaseVisible(m_arrVisible);
    eCEntityPropertySet::Destroy();
}

eCRenderContext * eCVegetation_PS::CreateRenderContext()
{
    // Each call makes a new context; the component keeps no pointer to it.
    eCRenderContextVegetation * pContext = new eCRenderContextVegetation;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

void eCVegetation_PS::SetGridFromProperties()
{
    if (!m_pGrid)
        return;
    m_pGrid->SetCacheRange(m_fViewRange);
    // The pair comes back through GetAlphaDisolve when RenderMeshInstanced sets up the shader, so
    // a fade change that skips this call would not show.
    m_pGrid->SetAlphaDisolve(m_fFadeOutStart, m_fViewRange);
}

TSBool eCVegetation_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values from the stream are passed over here; OnRead applies them together once the grid has
    // been read.
    if (m_pGrid && !a_bFromStream && a_pcName)
    {
        bCString const strName(a_pcName);
        if (strName.CompareNoCase("ViewRange") == 0 || strName.CompareNoCase("FadeOutStart") == 0)
            SetGridFromProperties();
        else if (strName.CompareNoCase("GridNodeSize") == 0)
            m_pGrid->SetNodeDimension(m_fGridNodeSize);
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// --- meshes ------------------------------------------------------------------------------

eCVegetation_Mesh * eCVegetation_PS::CreateMesh()
{
    eCVegetation_Mesh * pMesh = static_cast<eCVegetation_Mesh *>(eCVegetation_Mesh::CreateObject());
    if (!pMesh)
        return nullptr;
    // AddMesh does not set the owner. A mesh passed to it directly needs SetOwner from its caller,
    // or its type changes will not reach the grid.
    pMesh->SetOwner(this);
    if (AddMesh(pMesh).IsInvalid())
    {
        pMesh->ReleaseReference();
        return nullptr;
    }
    // The slot holds the only reference.
    pMesh->ReleaseReference();
    return pMesh;
}

eSVegetationMeshID eCVegetation_PS::AddMesh(eCVegetation_Mesh * a_pMesh)
{
    // Null and a mesh that already has a slot both give the invalid ID, so a mesh cannot sit in
    // two slots.
    if (!a_pMesh || std::find(m_arrSlots.begin(), m_arrSlots.end(), a_pMesh) != m_arrSlots.end())
        return eSVegetationMeshID();
    // The first free slot is used again: with slots A, null, C the new mesh goes to 1, and with
    // none free to the end. Existing meshes never move, since placed entries name their slot.
    auto const itFree = std::find(m_arrSlots.begin(), m_arrSlots.end(), nullptr);
    bool const bGrow  = itFree == m_arrSlots.end();
    // The slot is 16 bits of the mesh ID, so a larger number could not be stored in an entry.
    if (bGrow && m_arrSlots.size() >= ms_u32MaxSlots)
    {
        g_RKReportDataFault("eCVegetation_PS: every one of the 65,536 mesh slots is taken", __FILE__, __LINE__);
        return eSVegetationMeshID();
    }
    size_t const uSlot = bGrow ? m_arrSlots.size() : static_cast<size_t>(itFree - m_arrSlots.begin());
    if (bGrow)
        m_arrSlots.push_back(nullptr);
    // The slot takes a reference of its own; the caller keeps the one it had.
    a_pMesh->AddReference();
    m_arrSlots[uSlot]       = a_pMesh;
    // Replaces the whole ID, so a type the mesh had before is lost and it starts with type 0.
    a_pMesh->AccessMeshID() = eSVegetationMeshID(static_cast<TSU16>(uSlot), 0);
    m_arrMeshList.push_back(static_cast<TSU16>(uSlot));
    // Nodes keep one range per slot, so only a longer array calls for new maps; a reused slot has
    // its range already.
    if (bGrow && m_pGrid)
        m_pGrid->BuildMeshToEntryMaps();
    return a_pMesh->GetMeshID();
}

void eCVegetation_PS::RemoveMesh(eSVegetationMeshID a_MeshID)
{
    TSU16 const u16Slot = a_MeshID.GetSlotIndex();
    if (u16Slot < m_arrSlots.size() && m_arrSlots[u16Slot])
    {
        eCVegetation_Mesh * pMesh = m_arrSlots[u16Slot];
        // Cleared while the mesh surely still exists, as the release below may free it. The
        // parameter is a copy, so the grid still gets the old ID further down.
        pMesh->AccessMeshID()     = eSVegetationMeshID();
        m_arrSlots[u16Slot]       = nullptr;
        pMesh->ReleaseReference();
    }
    // Searches from the back. A reverse iterator's base lies one element further on, hence the
    // std::next: in the list 4, 7, 9 the hit on 7 has its base at 9, and one step more gives 7.
    auto const itLast = std::find(m_arrMeshList.rbegin(), m_arrMeshList.rend(), u16Slot);
    if (itLast != m_arrMeshList.rend())
        m_arrMeshList.erase(std::next(itLast).base());
    if (m_pGrid)
    {
        // The plants go with their mesh; any left behind would keep the slot number and be drawn
        // with the next mesh that takes the slot. The slot array does not shrink, so other IDs
        // stay good.
        m_pGrid->RemoveEntries(a_MeshID);
        m_pGrid->BuildMeshToEntryMaps();
    }
}

void eCVegetation_PS::RemoveMesh(eCVegetation_Mesh * a_pMesh)
{
    if (!a_pMesh)
        return;
    // The ID is read first and a_pMesh is not used afterwards, because the slot may have held its
    // last reference.
    RemoveMesh(a_pMesh->GetMeshID());
    if (m_pGrid)
        m_pGrid->BuildMeshToEntryMaps();
}

eCVegetation_Mesh * eCVegetation_PS::GetMesh(TSU16 a_u16Slot) const
{
    // Null for a slot beyond the array as well as for a freed one, so callers that walk slots have
    // to test the result.
    return a_u16Slot < m_arrSlots.size() ? m_arrSlots[a_u16Slot] : nullptr;
}

eCVegetation_Mesh * eCVegetation_PS::GetMeshAt(TSI32 a_iIndex) const
{
    // The index counts the meshes in the order of the list, not the slots: with slots A, null, C
    // and the list 0, 2, index 1 gives C.
    if (a_iIndex < 0 || static_cast<size_t>(a_iIndex) >= m_arrMeshList.size())
        return nullptr;
    return GetMesh(m_arrMeshList[static_cast<size_t>(a_iIndex)]);
}

TSBool eCVegetation_PS::IsIDValid(eSVegetationMeshID a_MeshID) const
{
    eCVegetation_Mesh const * pMesh = GetMesh(a_MeshID.GetSlotIndex());
    // Compares type and slot, so an ID noted before the mesh changed its type is no longer valid,
    // even though its slot is still filled.
    return pMesh && pMesh->GetMeshID() == a_MeshID ? TSTrue : TSFalse;
}

void eCVegetation_PS::RemapMeshID(eSVegetationMeshID a_Old, eSVegetationMeshID a_New)
{
    // Reached from eCVegetation_Mesh::SetTypeID, by which time the mesh already carries the new
    // ID.
    if (m_pGrid)
        m_pGrid->RemapMeshID(a_Old, a_New);
}

// --- types -------------------------------------------------------------------------------

TSU16 eCVegetation_PS::AddType(bCString const & a_strName)
{
    // Names are compared without case, so "Grass" and "grass" share one ID.
    TSU16 const u16Existing = GetTypeID(a_strName);
    if (u16Existing != ms_u16InvalidType)
        return u16Existing;
    TSU16 u16ID = 0;
    // Finds the lowest free ID by walking the keys in rising order: 0, 1, 3 gives 2, and 0, 1, 2
    // gives 3.
    for (auto const & Entry : m_mapTypes)
    {
        if (Entry.first != u16ID)
            break;
        ++u16ID;
    }
    m_mapTypes[u16ID] = a_strName;
    m_arrTypeList.push_back(u16ID);
    return u16ID;
}

TSU16 eCVegetation_PS::GetTypeID(bCString const & a_strName) const
{
    for (auto const & Entry : m_mapTypes)
        if (Entry.second.CompareNoCase(a_strName) == 0)
            return Entry.first;
    return ms_u16InvalidType;
}

bCString eCVegetation_PS::GetType(TSU16 a_u16ID) const
{
    auto const it = m_mapTypes.find(a_u16ID);
    // An unknown ID gives an empty string, not an error.
    return it != m_mapTypes.end() ? it->second : bCString();
}

bCString eCVegetation_PS::GetTypeAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || static_cast<size_t>(a_iIndex) >= m_arrTypeList.size())
        return bCString();
    return GetType(m_arrTypeList[static_cast<size_t>(a_iIndex)]);
}

void eCVegetation_PS::SetTypeAt(TSI32 a_iIndex, bCString const & a_strName)
{
    // Meshes refer to a type by its ID, so a new name needs no change in any mesh or entry.
    if (a_iIndex >= 0 && static_cast<size_t>(a_iIndex) < m_arrTypeList.size())
        m_mapTypes[m_arrTypeList[static_cast<size_t>(a_iIndex)]] = a_strName;
}

void eCVegetation_PS::SetType(TSU16 a_u16ID, bCString const & a_strName)
{
    m_mapTypes[a_u16ID] = a_strName;
}

void eCVegetation_PS::RemoveType(TSU16 a_u16ID, TSU16 a_u16Replacement)
{
    m_mapTypes.erase(a_u16ID);
    std::erase(m_arrTypeList, a_u16ID);
    // Runs through SetTypeID rather than writing the ID, because that also re-keys the mesh's
    // placed entries in the grid.
    for (eCVegetation_Mesh * pMesh : m_arrSlots)
        if (pMesh && pMesh->GetTypeID() == a_u16ID)
            pMesh->SetTypeID(a_u16Replacement);
}

// --- bounds and view range -------------------------------------------------------------------

void eCVegetation_PS::UpdateBounds()
{
    // The grid comes first: GetBoundary hands out the grid's box, so an entity that asks for it
    // while updating gets the new one.
    if (m_pGrid)
        m_pGrid->UpdateBounds(TSFalse);
    if (eCEntity * pEntity = GetEntity())
        pEntity->UpdateBoundary();
}

void eCVegetation_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    if (m_pGrid)
        a_Box = m_pGrid->GetBoundingBox();
    else
        a_Box.Invalidate();
}

void eCVegetation_PS::UpdateDefaultViewRange()
{
    eCVegetationAdmin const * pAdmin = eCVegetationAdmin::GetInstance();
    if (!pAdmin || !m_bUseDefaultViewRange)
        return;
    TSF32 const fDefault = pAdmin->GetDefaultViewRange();
    if (m_fViewRange == fDefault)
        return;
    // Written before SetViewRange, so that a notice sent for the range finds both values in place.
    // A default of 4000 starts the fade at 3000.
    m_fFadeOutStart = 0.75f * fDefault;
    SetViewRange(fDefault);
}

void eCVegetation_PS::OnPrefetch(bCVector const & a_vecPosition)
{
    for (eCVegetation_Mesh * pMesh : m_arrSlots)
        if (pMesh)
            pMesh->Prefetch(a_vecPosition);
}

void eCVegetation_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                      bTObjArray<eCTemplateEntityProxy> &)
{
    // Reports material files only. A mesh whose material is not found is left out, and a material
    // shared by two meshes is added for each of them.
    for (TSU16 u16Slot : m_arrMeshList)
        if (eCVegetation_Mesh * pMesh = GetMesh(u16Slot))
            if (eCMaterialResource2 * pMaterial = pMesh->GetMaterial())
                a_arrResources.Add(pMaterial->GetFileName());
}

// --- the stream --------------------------------------------------------------------------------

TSBool eCVegetation_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16VegetationVersion);
    a_Stream.Write(static_cast<TSU8>(1));
    a_Stream.Write(static_cast<TSU32>(m_mapTypes.size()));
    for (auto const & Entry : m_mapTypes)
    {
        a_Stream.Write(Entry.first);
        a_Stream.Write(Entry.second);
    }
    // Slots and meshes are counted separately so that gaps survive: A, null, C is stored as 3
    // slots and 2 meshes, and each mesh's own ID says where it goes.
    a_Stream.Write(static_cast<TSU32>(m_arrSlots.size()));
    a_Stream.Write(static_cast<TSU32>(m_arrMeshList.size()));
    // Written in list order, which is how OnRead gets the same order for GetMeshAt back.
    for (TSU16 u16Slot : m_arrMeshList)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, GetMesh(u16Slot));
    if (m_pGrid)
        m_pGrid->OnWrite(a_Stream);
    else
    {
        // OnRead expects a grid block behind the meshes in any case, so a component without a grid
        // writes that of an empty one.
        eCVegetation_Grid Empty;
        Empty.OnWrite(a_Stream);
    }
    return TSTrue;
}

bool eCVegetation_PS::PlaceReadMesh(eCVegetation_Mesh * a_pMesh)
{
    TSU32 const u32Slot = a_pMesh->GetMeshID().GetSlotIndex();
    if (a_pMesh->GetMeshID().IsInvalid())
        return false;
    // A slot beyond the stored slot count enlarges the array instead of failing; being 16 bits
    // wide, it cannot pass the limit.
    if (u32Slot >= m_arrSlots.size())
        m_arrSlots.resize(u32Slot + 1, nullptr);
    // Taken before the old mesh is released, so that a mesh already in this slot survives being
    // placed again.
    a_pMesh->AddReference();
    if (m_arrSlots[u32Slot])
        m_arrSlots[u32Slot]->ReleaseReference();
    m_arrSlots[u32Slot] = a_pMesh;
    // If two stored meshes claim one slot, the later replaces the earlier and the list still names
    // the slot once.
    if (std::find(m_arrMeshList.begin(), m_arrMeshList.end(), static_cast<TSU16>(u32Slot)) == m_arrMeshList.end())
        m_arrMeshList.push_back(static_cast<TSU16>(u32Slot));
    return true;
}

TSBool eCVegetation_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // In the oldest form a second number follows, and it is the one the later test against 3 uses.
    if (u16Version < 2)
        a_Stream.Read(u16Version);
    TSU8  u8Table  = 0; // not checked
    TSU32 u32Types = 0;
    a_Stream.Read(u8Table);
    a_Stream.Read(u32Types);
    // Tested before anything is cleared, so a header that fails leaves the present types alone.
    if (a_Stream.IsFailed() || !VegetationCountFits(a_Stream, u32Types, g_i64MinStoredType, "types"))
        return TSFalse;
    m_mapTypes.clear();
    m_arrTypeList.clear();
    for (TSU32 i = 0; i < u32Types; ++i)
    {
        TSU16    u16ID = 0;
        bCString strName;
        a_Stream.Read(u16ID);
        a_Stream.Read(strName);
        if (a_Stream.IsFailed())
            return TSFalse;
        m_mapTypes[u16ID] = strName;
    }
    // Built from the map, not from the stream, so the list is in ID order and an ID stored twice
    // appears once.
    for (auto const & Entry : m_mapTypes)
        m_arrTypeList.push_back(Entry.first);

    TSU32 u32Slots  = 0;
    TSU32 u32Meshes = 0;
    a_Stream.Read(u32Slots);
    a_Stream.Read(u32Meshes);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (u32Slots > ms_u32MaxSlots)
    {
        g_RKReportDataFault("eCVegetation_PS: more than 65,536 mesh slots claimed; reading stops", __FILE__, __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    if (!VegetationCountFits(a_Stream, u32Meshes, g_i64MinStoredMesh, "meshes"))
        return TSFalse;
    // The present meshes go only after both counts have passed; a failure from here on leaves the
    // component partly filled.
    for (eCVegetation_Mesh * pMesh : m_arrSlots)
        if (pMesh)
            pMesh->ReleaseReference();
    m_arrSlots.assign(u32Slots, nullptr);
    m_arrMeshList.clear();
    for (TSU32 i = 0; i < u32Meshes; ++i)
    {
        bCObjectBase * const pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
        // Noted right after the read, so that an object from a failed read is neither placed nor
        // leaked: it is released below before the function returns.
        bool const           bFailed = a_Stream.IsFailed();
        if (pObject && !bFailed && pObject->IsKindOf(&eCVegetation_Mesh::GetThisType()))
        {
            eCVegetation_Mesh * pMesh = static_cast<eCVegetation_Mesh *>(pObject);
            pMesh->SetOwner(this);
            // The mesh bound itself while it was read; streams before version 3 force a second
            // binding, later ones bind again only if the file time differs.
            pMesh->CheckResourceTimeStamp(u16Version < 3 ? TSTrue : TSFalse);
            // Takes a reference of its own, so the release below leaves the slot with the only
            // one. A mesh refused for its invalid ID is freed by that release.
            PlaceReadMesh(pMesh);
        }
        // Of another class: passed over.
        if (pObject)
            pObject->ReleaseReference();
        if (bFailed)
            return TSFalse;
    }
    // Besides the grid, this adds the type "Default" if the stored table lacks it.
    if (!m_pGrid)
        Create();
    if (!m_pGrid->OnRead(a_Stream))
        return TSFalse;
    // Applied after the grid's own read, since the notices for streamed properties were passed
    // over. The maps come last, when slots, entries and node size are settled.
    m_pGrid->SetNodeDimension(m_fGridNodeSize);
    SetGridFromProperties();
    m_pGrid->BuildMeshToEntryMaps();
    return TSTrue;
}

// --- drawing -------------------------------------------------------------------------------------

void eCVegetation_PS::ClearVisibleGridNodes()
{
    ReleaseVisible(m_arrVisible);
}

void eCVegetation_PS::AddVisibleGridNode(eCVegetation_GridNode * a_pNode)
{
    AddVisibleGridNode(a_pNode, eCIlluminationAdmin::GetInstance());
}

void eCVegetation_PS::AddVisibleGridNode(eCVegetation_GridNode * a_pNode, eCIlluminationAdmin * a_pIllumination)
{
    m_arrVisible.emplace_back();
    eSVegetationVisibleGridNode & Record = m_arrVisible.back();
    Record.m_pNode                       = a_pNode;
    eCIlluminationAdmin * pIllumination  = a_pIllumination;
    // The record stays in the list without lighting, so the node is still drawn.
    if (!pIllumination || !a_pNode)
        return;
    Record.m_Illumination.m_pLightList = nullptr;
    pIllumination->GetIlluminationAt(a_pNode->GetBoundingBox(), Record.m_Illumination);
    // The light list set below lies inside this light set, so the record keeps its reference until
    // ReleaseVisible.
    Record.m_pLightSet = pIllumination->QueryLightSet(a_pNode->GetBoundingBox());
    Record.m_Illumination.m_pLightList =
        Record.m_pLightSet ? &Record.m_pLightSet->GetShaderMaterialLightList() : nullptr;
}

void eCVegetation_PS::SortVisibleGridNodes()
{
    // By light set, nodes of one set in the order they were found. Nodes
    // that are in order already (one light set for all, the common case
    // outdoors and every node where no lights are set up) stay as they are,
    // as the stable sort would leave them; else the keys are sorted with
    // their places and each record of some 250 bytes moves once, where the
    // sort of the records moved each of them at every merge.
    std::less<eCLightSet *> const Less;
    size_t const                  uCount = m_arrVisible.size();
    size_t                        uFirst = 1;
    // std::less orders unrelated pointers reliably, which a plain < does not promise. With no or
    // one record the loop ends at once and nothing is sorted.
    while (uFirst < uCount && !Less(m_arrVisible[uFirst].m_pLightSet, m_arrVisible[uFirst - 1].m_pLightSet))
        ++uFirst;
    if (uFirst >= uCount)
        return;
    std::vector<std::pair<eCLightSet *, size_t>> arrKeys(uCount);
    for (size_t i = 0; i < uCount; ++i)
        arrKeys[i] = {m_arrVisible[i].m_pLightSet, i};
    // The place as second key gives std::sort the result of a stable sort: light sets B, A, B with
    // A before B come out as records 1, 0, 2.
    std::sort(arrKeys.begin(), arrKeys.end(),
              [&Less](std::pair<eCLightSet *, size_t> const & a_Left, std::pair<eCLightSet *, size_t> const & a_Right)
              {
                  if (Less(a_Left.first, a_Right.first))
                      return true;
                  return !Less(a_Right.first, a_Left.first) && a_Left.second < a_Right.second;
              });
    std::vector<eSVegetationVisibleGridNode> arrSorted;
    // Reserves the old capacity, not just the count, because this vector becomes the list and
    // would otherwise have to grow again in later frames.
    arrSorted.reserve(m_arrVisible.capacity());
    for (std::pair<eCLightSet *, size_t> const & Key : arrKeys)
        arrSorted.push_back(std::move(m_arrVisible[Key.second]));
    // The old records end with arrSorted and are not released: their references now belong to the
    // moved records, and a release here would give them back twice.
    m_arrVisible.swap(arrSorted);
}

namespace
{
    bool IsStaticallyLit(eSShaderMaterialIllumination const & a_Illumination)
    {
        return a_Illumination.m_u8StaticLightCount != 0 || a_Illumination.m_bHasStaticSH;
    }
} // namespace

void eCVegetation_PS::Render(TSI32 a_iSlot, bool a_bDepthOnly)
{
    eCVegetationAdmin * pAdmin = eCVegetationAdmin::GetInstance();
    // The range is tested before the cast, as 65536 would otherwise become slot 0.
    eCVegetation_Mesh * pMesh =
        a_iSlot >= 0 && a_iSlot < GetMeshIDCount() ? GetMesh(static_cast<TSU16>(a_iSlot)) : nullptr;
    if (!pAdmin || !pMesh)
        return;
    // The instances get wind as a flag only: strengths of 0.5 and 2 both give 1.
    TSF32 const fWind    = pMesh->GetWindStrength() != 0.0f ? 1.0f : 0.0f;
    TSF32 const fShading = pMesh->GetMeshShading() == eEVegetationMeshShading_EntryOrientation ? 0.8f : 0.0f;

    // A batch is a run of instances in the stream, from u32Start on and u32Batch long. It may span
    // several nodes, which saves draw calls.
    TSU32                          u32Start      = pAdmin->GetVertexStreamOffset();
    TSU32                          u32Batch      = 0;
    eCLightSet *                   pBatchSet     = nullptr;
    eSShaderMaterialIllumination * pBatchLight   = nullptr;
    bool                           bBatchStatic  = false;
    bool                           bStreamFailed = false;
    // Draws what the batch holds (without lighting in the depth pass, where
    // no record's lighting is taken) and starts the next batch behind it.
    auto const Flush = [&]()
    {
        if (u32Batch > 0)
            RenderMeshInstanced(a_iSlot, u32Start, u32Batch, a_bDepthOnly, pBatchLight);
        u32Start = pAdmin->GetVertexStreamOffset();
        u32Batch = 0;
    };
    for (eSVegetationVisibleGridNode & Record : m_arrVisible)
    {
        if (!a_bDepthOnly)
        {
            bool const bStatic = IsStaticallyLit(Record.m_Illumination);
            // Nodes that share a light set and have no static light go into one batch, lit by its
            // first record. A statically lit node gets its own: three nodes of one set with the
            // middle one static make three batches.
            if (Record.m_pLightSet != pBatchSet || bStatic || bStatic != bBatchStatic)
            {
                Flush();
                pBatchSet    = Record.m_pLightSet;
                // Points into m_arrVisible, which must not change until the last Flush.
                pBatchLight  = &Record.m_Illumination;
                bBatchStatic = bStatic;
            }
        }
        eCVegetation_GridNode const * pNode   = Record.m_pNode;
        TSU32                         u32Left = pNode ? pNode->GetEntryCountFromMeshID(a_iSlot) : 0;
        eSVegetationNodeEntry const * pEntry  = u32Left ? pNode->GetEntriesFromMeshID(a_iSlot) : nullptr;
        while (u32Left > 0)
        {
            // A node may be split: with 700 entries and room for 500, the first round copies 500,
            // draws and discards the stream, and the second copies the other 200.
            TSU32 const              u32Want = std::min(u32Left, pAdmin->GetRemainingVertexCount());
            eSVegetationVertexData * pOut    = nullptr;
            TSU32 const              u32Got  = u32Want ? pAdmin->LockVertexStream(pOut, u32Want) : 0;
            if (u32Got == 0 || !pOut)
            {
                // A full or unlockable stream: draw what the batch holds.
                bStreamFailed = true;
                break;
            }
            // Three block copies a record: the position with the first
            // rotation value behind it (which the wind then covers), the
            // rotation and the scale; the stores are the field copies'.
            for (TSU32 i = 0; i < u32Got; ++i, ++pEntry)
            {
                TSU8 * const       pTo   = reinterpret_cast<TSU8 *>(pOut + i);
                TSU8 const * const pFrom = reinterpret_cast<TSU8 const *>(pEntry);
                std::memcpy(pTo + offsetof(eSVegetationVertexData, m_arrPosition),
                            pFrom + offsetof(eSVegetationNodeEntry, m_arrPosition), 16);
                std::memcpy(pTo + offsetof(eSVegetationVertexData, m_fWind), &fWind, sizeof(fWind));
                std::memcpy(pTo + offsetof(eSVegetationVertexData, m_arrRotation),
                            pFrom + offsetof(eSVegetationNodeEntry, m_arrRotation), 16);
                std::memcpy(pTo + offsetof(eSVegetationVertexData, m_arrScale),
                            pFrom + offsetof(eSVegetationNodeEntry, m_arrScale), 8);
                std::memcpy(pTo + offsetof(eSVegetationVertexData, m_fShading), &fShading, sizeof(fShading));
            }
            // Unlocked before any Flush, as the draw reads from this stream.
            pAdmin->UnlockVertexStream();
            u32Batch += u32Got;
            u32Left -= u32Got;
            if (pAdmin->GetRemainingVertexCount() == 0)
            {
                // Draws first, since discarding gives up the copied instances. Flush took its new
                // start before the discard, so the offset is read once more afterwards.
                Flush();
                pAdmin->DiscardVertexStream();
                u32Start = pAdmin->GetVertexStreamOffset();
            }
        }
        if (bStreamFailed)
            break;
    }
    // Draws the last batch, including what was copied before a failed lock ended the loop.
    Flush();
}

bool eCVegetation_PS::RenderMeshInstanced(TSI32 a_iSlot, TSU32 a_u32Offset, TSU32 a_u32Count, bool a_bDepthOnly,
                                          eSShaderMaterialIllumination * a_pIllumination)
{
    eCVegetation_Mesh * pMesh =
        a_iSlot >= 0 && a_iSlot < GetMeshIDCount() ? GetMesh(static_cast<TSU16>(a_iSlot)) : nullptr;
    eCMeshResource2 * pResource = pMesh ? pMesh->GetMeshResource() : nullptr;
    if (!pResource || pResource->GetResourceState() == eEResourceState_Failed)
        return false;
    // Does not wait for the data: until the mesh is loaded the batch is skipped, and its plants
    // appear in a later frame. All of these early returns come before the visual is changed, so
    // they have nothing to restore.
    pResource->RequestData(eEResourceLoadMode_Lazy);
    if (pResource->GetResourceState() != eEResourceState_Loaded)
        return false;
    eCVegetationAdmin * pAdmin  = eCVegetationAdmin::GetInstance();
    eCGfxVisual *       pVisual = pResource->GetVisual();
    eCGfxVertexData *   pStream = pAdmin ? pAdmin->GetVertexStream() : nullptr;
    if (!pVisual || !pStream || pResource->GetSubMeshes().GetCount() == 0)
        return false;
    // Draws the first sub-mesh only, the same one that gives eCVegetation_Mesh its material name
    // and spacing.
    eCSubMesh const &     SubMesh   = pResource->GetSubMeshes()[0];
    eCMaterialResource2 * pMaterial = SubMesh.GetMaterial();
    if (!pMaterial)
        return false;
    pMaterial->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pShader = pMaterial->GetShader();
    if (!pShader)
        return false;
    pVisual->AttachVertexData(1, pStream);
    // Stream 0 holds the mesh and carries the number of instances; stream 1 holds the instance
    // records and moves on by one per instance.
    pVisual->SetStreamSourceFrequency(0, a_u32Count | 0x40000000u);
    pVisual->SetStreamSourceFrequency(1, 0x80000001u);
    pVisual->SetStreamOffset(1, a_u32Offset);
    pVisual->SetCullingMode(pMesh->GetDoubleSided() ? eCGfxShared::eECullingMode_None : eCGfxShared::eECullingMode_CW);
    // The conditional yields a value whose life the reference extends to the end of the function.
    // Without a grid the properties stand in.
    bCVector2 const & vecFade = m_pGrid ? m_pGrid->GetAlphaDisolve() : bCVector2(m_fFadeOutStart, m_fViewRange);
    pShader->SetVegationAlpha(vecFade.GetX(), vecFade.GetY());

    eCGfxShared::eSGfxDrawCallDesc & DrawCall = pVisual->AccessDrawCallDescription();
    // Reset first, so that no field from the visual's previous draw carries over into this one.
    DrawCall                                  = eCGfxShared::eSGfxDrawCallDesc();
    DrawCall.m_u32DrawKind                    = 1;
    DrawCall.m_enuPrimitiveType               = eCGfxShared::eEPrimitiveType_TriangleList;
    DrawCall.m_u32StartIndex                  = SubMesh.GetFirstIndex();
    // Three indices make a triangle: 36 indices give 12 primitives.
    DrawCall.m_u32PrimitiveCount              = SubMesh.GetIndexCount() / 3;
    DrawCall.m_u32MinVertexIndex              = SubMesh.GetFirstVertex();
    DrawCall.m_u32VertexCount                 = SubMesh.GetVertexCount();

    if (a_bDepthOnly)
    {
        if (pShader->ExecuteSpecialPass(false))
            pVisual->Execute();
    }
    else
    {
        // Each pass draws the whole batch again; with no passes nothing is drawn, yet the function
        // still returns true.
        TSI32 const iPasses = pShader->GetPasses(0, a_pIllumination, 0, false, 0);
        for (TSI32 i = 0; i < iPasses; ++i)
            if (pShader->ExecutePass(i))
                pVisual->Execute();
    }
    // The visual belongs to the mesh resource, which others may draw as well, so frequencies and
    // stream 1 go back to plain drawing.
    pVisual->SetStreamSourceFrequency(0, 1);
    pVisual->SetStreamSourceFrequency(1, 1);
    pVisual->AttachVertexData(1, nullptr);
    return true;
}

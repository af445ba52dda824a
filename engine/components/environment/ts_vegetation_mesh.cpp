/*
 * Ties one kind of plant to its mesh resource and keeps that tie in step with path changes, file
 * changes and the stream. A new path, a finished read and a changed file all lead to BindResource,
 * which swaps the lock, adds the instance elements to the vertex declaration and takes over the
 * file time, material name and spacing. m_bLocked records whether this object owes the resource an
 * Unlock, so ReleaseLock has to run before m_pMeshResource changes. Changes that concern placed
 * plants, a new type or a new mesh box, are passed on to the owning component if there is one.
 */
#include "engine/components/environment/ts_vegetation_mesh.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCVegetation_Mesh, bCObjectRefBase)
{
    // The name has to match the one OnNotifyPropertyValueChangedExitEx compares with; a mismatch
    // would leave a new path stored but not bound.
    TS_PROPERTY_MEMBER_CONV(eCVegetation_Mesh, m_strMeshFilePath, bCPropertyTypeConverterMeshResource, "MeshFilePath");
    // This default belongs to the enum's container type, not to a mesh: a mesh starts with
    // EntryOrientation, from its member initializer and again from PostInitializeProperties.
    bTPropertyContainer<eEVegetationMeshShading>::SetDefault(eEVegetationMeshShading_MeshNormal);
    TS_PROPERTY_MEMBER(eCVegetation_Mesh, m_enuMeshShading, "MeshShading")
        .AddEnumValue("eEVegetationMeshShading_MeshNormal", eEVegetationMeshShading_MeshNormal)
        .AddEnumValue("eEVegetationMeshShading_EntryOrientation", eEVegetationMeshShading_EntryOrientation);
    TS_PROPERTY_MEMBER(eCVegetation_Mesh, m_fMinSpacing, "MinSpacing");
    TS_PROPERTY_MEMBER(eCVegetation_Mesh, m_fWindStrength, "WindStrength");
    TS_PROPERTY_MEMBER(eCVegetation_Mesh, m_bDoubleSided, "DoubleSided");
}

namespace
{
    // Stored first in the class block. OnRead picks the layout by it, so a changed block needs a
    // new number here and a branch there.
    constexpr TSU16 g_u16VegetationMeshVersion = 3;
    // The most elements a vertex declaration holds, its end element included.
    constexpr TSU32 g_u32MaxDeclElements = 65;

    using SElement = eCGfxShared::eSGfxDclElement;

    // The per-instance elements of stream 1: position and wind flag,
    // orientation, scale and shading.
    constexpr SElement g_arrInstanceElements[3] = {
        {1, 0, 3, 0, 1, 0},
        {1, 16, 3, 0, 1, 1},
        {1, 32, 2, 0, 1, 2},
    };

    // One matching element is enough for true: stream 1, usage 1, and either type 3 at usage index
    // 0 or 1 or type 2 at index 2, as in the table above. Without this test, binding the same
    // visual a second time would append the three elements again.
    bool CarriesInstanceStream(SElement const * a_pElements, TSU32 a_u32Count)
    {
        for (TSU32 i = 0; i < a_u32Count; ++i)
        {
            SElement const & Element = a_pElements[i];
            if (Element.m_u16Stream != 1 || Element.m_u8Usage != 1)
                continue;
            if ((Element.m_u8Type == 3 && Element.m_u8UsageIndex <= 1) ||
                (Element.m_u8Type == 2 && Element.m_u8UsageIndex == 2))
                return true;
        }
        return false;
    }

    // Reads and drops one array of the legacy block: u8 version, u32 count,
    // count elements; false when the count cannot be right.
    bool SkipLegacyArray(bCIStream & a_Stream, TSU32 a_u32ElementSize)
    {
        TSU8  u8Version = 0;
        TSU32 u32Count  = 0;
        a_Stream.Read(u8Version);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed())
            return false;
        TSI64 const i64Left  = a_Stream.GetRemainingSize();
        // Widened before multiplying: a count of 0x20000000 with 12-byte elements is 0x180000000
        // bytes, which 32 bits would cut to 0x80000000.
        TSU64 const u64Bytes = static_cast<TSU64>(u32Count) * a_u32ElementSize;
        // A negative remaining size means the stream cannot tell; then the loop below finds the
        // end by a short read.
        if (i64Left >= 0 && u64Bytes > static_cast<TSU64>(i64Left))
        {
            g_RKReportDataFault("eCVegetation_Mesh: a legacy array claims more than the bytes left", __FILE__,
                                __LINE__);
            a_Stream.SetFailed();
            return false;
        }
        TSU8 arrSink[256];
        // Drops the bytes in pieces of at most 256, so 600 bytes go as 256, 256 and 88, and the
        // claimed size never sets how much memory is used.
        for (TSU64 u64Left = u64Bytes; u64Left > 0;)
        {
            TSU32 const u32Now = static_cast<TSU32>(u64Left < sizeof(arrSink) ? u64Left : sizeof(arrSink));
            if (a_Stream.Read(arrSink, u32Now) != u32Now)
            {
                a_Stream.SetFailed();
                return false;
            }
            u64Left -= u32Now;
        }
        return true;
    }
} // namespace

eCVegetation_Mesh::eCVegetation_Mesh()
{
    // Until a binding finds the file and takes its time, the stamp is the moment of construction.
    m_TimeStamp.Update();
}

eCVegetation_Mesh::eCVegetation_Mesh(eCVegetation_Mesh const & a_Source) : eCVegetation_Mesh()
{
    CopyFrom(a_Source, TSFalse);
}

eCVegetation_Mesh & eCVegetation_Mesh::operator=(eCVegetation_Mesh const & a_Source)
{
    // Assigning a mesh to itself would otherwise release the lock, then find the source unlocked
    // and leave the resource without one.
    if (&a_Source == this)
        return *this;
    CopyFrom(a_Source, TSFalse);
    // Has to come before m_pMeshResource is overwritten, or the Unlock would go to the source's
    // resource instead of the one this mesh locked.
    ReleaseLock();
    m_MeshID          = a_Source.m_MeshID;
    m_pMaterial       = a_Source.m_pMaterial;
    m_strMaterialName = a_Source.m_strMaterialName;
    m_TimeStamp       = a_Source.m_TimeStamp;
    m_pOwner          = a_Source.m_pOwner;
    m_pMeshResource   = a_Source.m_pMeshResource;
    // A lock of its own, so that each mesh gives back exactly the lock it
    // holds.
    if (m_pMeshResource && a_Source.m_bLocked)
    {
        m_pMeshResource->Lock();
        m_bLocked = true;
    }
    return *this;
}

eCVegetation_Mesh::~eCVegetation_Mesh() = default;

TSU16 eCVegetation_Mesh::GetVersion() const
{
    return g_u16VegetationMeshVersion;
}

bEResult eCVegetation_Mesh::Create()
{
    return bEResult_Ok;
}

// Can be called repeatedly: the flag is cleared each time, so a second call unlocks nothing.
void eCVegetation_Mesh::ReleaseLock()
{
    if (m_pMeshResource && m_bLocked)
        m_pMeshResource->Unlock();
    m_bLocked = false;
}

// The lock goes first, while the pointer is still there to unlock. The declared properties (path,
// shading, spacing, wind, sides) are not touched here.
void eCVegetation_Mesh::Destroy()
{
    ReleaseLock();
    m_pMaterial = nullptr;
    m_TimeStamp.Update();
    m_MeshID = eSVegetationMeshID();
    m_strMaterialName.Clear();
    m_pOwner        = nullptr;
    m_pMeshResource = nullptr;
}

bEResult eCVegetation_Mesh::PostInitializeProperties()
{
    // Writes the members directly instead of through the setters, so no change notice goes out and
    // no resource is looked up. The spacing of 0 asks the next binding to derive one.
    m_strMeshFilePath.Clear();
    m_enuMeshShading = eEVegetationMeshShading_EntryOrientation;
    m_fMinSpacing    = 0.0f;
    m_fWindStrength  = 0.5f;
    m_bDoubleSided   = false;
    return bEResult_Ok;
}

// The value is stored between the two notices because the exit handler reads the member: for
// MeshFilePath it binds whatever path is stored by then. TSFalse marks the change as not coming
// from a stream.
#define TS_VEGETATION_MESH_SETTER(TYPE, NAME, MEMBER)                                                                  \
    void eCVegetation_Mesh::Set##NAME(TYPE const & a_Value)                                                            \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_VEGETATION_MESH_SETTER(bCMeshResourceString, MeshFilePath, m_strMeshFilePath)
TS_VEGETATION_MESH_SETTER(bTPropertyContainer<eEVegetationMeshShading>, MeshShading, m_enuMeshShading)
TS_VEGETATION_MESH_SETTER(TSF32, MinSpacing, m_fMinSpacing)
TS_VEGETATION_MESH_SETTER(TSF32, WindStrength, m_fWindStrength)
TS_VEGETATION_MESH_SETTER(bool, DoubleSided, m_bDoubleSided)
#undef TS_VEGETATION_MESH_SETTER

TSBool eCVegetation_Mesh::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Paths from the stream are passed over, as OnRead binds once at its end. After a new binding
    // the owner recomputes its bounds, since the boxes of placed plants are built from the mesh's
    // box.
    if (!a_bFromStream && a_pcName && bCString(a_pcName) == bCString("MeshFilePath"))
    {
        SetResourceMesh();
        if (m_pOwner)
            m_pOwner->UpdateBounds();
    }
    return bCObjectRefBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCVegetation_Mesh::SetTypeID(TSU16 a_u16Type)
{
    if (a_u16Type == m_MeshID.GetTypeID())
        return;
    // The owner needs both IDs, as placed entries carry the whole ID and not just the slot. Slot 3
    // going from type 0 to type 2 turns 0x00030000 into 0x00030002, and entries with the first
    // value must follow.
    eSVegetationMeshID const Old = m_MeshID;
    m_MeshID.SetTypeID(a_u16Type);
    if (m_pOwner)
        m_pOwner->RemapMeshID(Old, m_MeshID);
}

bCString eCVegetation_Mesh::GetTypeName() const
{
    return m_pOwner ? m_pOwner->GetType(m_MeshID) : bCString();
}

void eCVegetation_Mesh::SetTypeName(bCString const & a_strName)
{
    // Type names live in the component, so a mesh without an owner ignores the call. AddType
    // returns the ID of a known name and makes a new one otherwise.
    if (m_pOwner)
        SetTypeID(m_pOwner->AddType(a_strName));
}

eCMaterialResource2 * eCVegetation_Mesh::GetMaterial()
{
    // A lookup that finds nothing is not remembered, so the next call tries again.
    if (!m_pMaterial && !m_strMaterialName.IsEmpty())
        m_pMaterial = eCResource2::GetMaterial(m_strMaterialName);
    return m_pMaterial;
}

void eCVegetation_Mesh::CheckResourceTimeStamp(TSBool a_bForce)
{
    eCMeshResource2 * pResource = eCResource2::GetMesh(m_strMeshFilePath);
    if (!pResource)
        return;
    eCArchiveFile File;
    // Without a file in the archives nothing is bound again, not even with a_bForce.
    if (!eCArchiveManager::GetInstance().GetFile(pResource->GetFilePath(), File) || !File.IsValid())
        return;
    // Tests for a different time, not a later one, so an older file put in place also counts as
    // changed.
    if (a_bForce || File.GetFileTime() != m_TimeStamp)
        SetResourceMesh();
}

void eCVegetation_Mesh::SetResourceMesh()
{
    BindResource(eCResource2::GetMesh(m_strMeshFilePath));
}

void eCVegetation_Mesh::BindResource(eCMeshResource2 * a_pResource)
{
    ReleaseLock();
    m_pMeshResource = a_pResource;
    // A resource that does not exist stays noted as the mesh's resource, but unlocked, and
    // material name, time stamp and spacing keep their former values.
    if (!m_pMeshResource || !m_pMeshResource->Exists())
        return;
    // Direct mode, because the visual and the sub-meshes are read right below.
    m_pMeshResource->RequestData(eEResourceLoadMode_Direct);
    m_pMeshResource->Lock();
    m_bLocked   = true;
    m_pMaterial = nullptr;

    eCGfxVisual *     pVisual = m_pMeshResource->GetVisual();
    eCGfxVertexDecl * pDecl   = nullptr;
    if (pVisual)
        pVisual->GetAttachedVertexDecl(pDecl);
    if (pDecl)
    {
        // Room for the largest case: 65 elements lose their end element and gain three plus a new
        // end, which makes 68 slots ample for 67.
        SElement arrElements[g_u32MaxDeclElements + 3];
        TSU32    u32Count = 0;
        // Asked twice, first for the count alone, then for the elements; the limit is tested in
        // between so that the second call cannot run past the array.
        if (pDecl->GetDeclaration(nullptr, u32Count) == bEResult_Ok && u32Count > 0 &&
            u32Count <= g_u32MaxDeclElements && pDecl->GetDeclaration(arrElements, u32Count) == bEResult_Ok &&
            !CarriesInstanceStream(arrElements, u32Count))
        {
            // The end element gives way to the three instance elements.
            TSU32 u32At = u32Count - 1;
            // With 5 elements, the end at index 4 is overwritten: the instance elements take 4 to
            // 6 and the new end goes to 7.
            for (SElement const & Element : g_arrInstanceElements)
                arrElements[u32At++] = Element;
            arrElements[u32At]         = g_EndDclElement;
            eCGfxVertexDecl * pNewDecl = new eCGfxVertexDecl;
            if (pNewDecl->Create(arrElements) == bEResult_Ok)
                pVisual->AttachVertexDecl(pNewDecl);
            // Gives back the reference from creation whether or not the attach happened, so a
            // declaration that could not be created is freed here.
            pNewDecl->ReleaseReference();
        }
    }

    eCArchiveFile File;
    if (eCArchiveManager::GetInstance().GetFile(m_pMeshResource->GetFilePath(), File) && File.IsValid())
        m_TimeStamp = File.GetFileTime();

    bTObjArray<eCSubMesh> const & arrSubMeshes = m_pMeshResource->GetSubMeshes();
    if (arrSubMeshes.GetCount() > 0)
    {
        eCSubMesh const & First = arrSubMeshes[0];
        m_strMaterialName       = First.GetMaterialName();
        // A sub-mesh 200 wide and 50 deep gives 0.5 * sqrt(10000) = 50. The result is no longer 0,
        // so a later binding to another mesh keeps it.
        if (m_fMinSpacing == 0.0f)
            m_fMinSpacing = 0.5f * std::sqrt(First.GetExtends().GetWidth() * First.GetExtends().GetDepth());
    }
}

void eCVegetation_Mesh::Prefetch(bCVector const &)
{
    // Both are looked up by name, so this works without a bound resource; the position plays no
    // part.
    if (eCResource2 * pMesh = eCResource2::GetResource(m_strMeshFilePath))
        pMesh->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
    if (eCResource2 * pMaterial = eCResource2::GetResource(m_strMaterialName))
        pMaterial->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
}

TSBool eCVegetation_Mesh::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16VegetationMeshVersion);
    // The whole ID is stored, as the component puts a mesh it reads back into the slot named
    // there.
    a_Stream.Write(m_MeshID.m_u32Value);
    a_Stream.Write(m_TimeStamp);
    a_Stream.Write(m_pMaterial ? m_pMaterial->GetFileName() : m_strMaterialName);
    return TSTrue;
}

TSBool eCVegetation_Mesh::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(m_MeshID.m_u32Value);
    a_Stream.Read(m_TimeStamp);
    bool bOk = !a_Stream.IsFailed();
    // Any other version ends here and still counts as a good read, with the material name left to
    // the binding below.
    if (bOk && (u16Version == 2 || u16Version == 3))
    {
        a_Stream.Read(m_strMaterialName);
        bOk = !a_Stream.IsFailed();
        if (bOk && u16Version == 2)
        {
            for (TSI32 i = 0; i < 6; ++i)
            {
                TSF32 fValue = 0.0f;
                a_Stream.Read(fValue);
            }
            // The element sizes follow the order of the arrays in the stream, and the first
            // failure stops the chain.
            bOk = !a_Stream.IsFailed() && SkipLegacyArray(a_Stream, 12) && SkipLegacyArray(a_Stream, 12) &&
                  SkipLegacyArray(a_Stream, 8) && SkipLegacyArray(a_Stream, 4);
        }
    }
    // Runs after a failed read too. When the file is found, its time replaces the stamp just read.
    SetResourceMesh();
    return bOk ? TSTrue : TSFalse;
}

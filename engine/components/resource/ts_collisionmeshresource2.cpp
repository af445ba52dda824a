/*
 * Holds the collision geometry of a mesh as physics SDK objects, and either reads it from a data
 * block or generates it from a render mesh. Generation runs from the vertex and index buffers
 * through scaling, welding and cooking into memory to an SDK mesh appended to one of two lists;
 * reading fills the same lists straight from the stream. Every path starts by unloading the old
 * contents and unloads again on a later failure, so no half-filled lists remain. The SDK is
 * fetched through one shared access function, which must be set before anything can be created.
 */
#include "engine/components/resource/ts_collisionmeshresource2.h"

#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_boxtext.h"
#include "engine/components/resource/ts_meshchannel.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_nxresourcestream.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "platform/physx/ts_physx.h"

namespace
{
    // The boxes of the sub-boundary list take the box text form one by one.
    class CBoxListText : public eCBoxText
    {
    public:
        typedef eCBoxText bCElementConverter;
    };
} // namespace

// Only the flag and the boxes are properties. The SDK meshes and the material records travel in
// the data block instead, through ReadData and WriteData.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCCollisionMeshResource2, eCResource2)
{
    TS_PROPERTY_MEMBER(eCCollisionMeshResource2, m_bIsConvex, "IsConvex");
    TS_PROPERTY_MEMBER_CONV(eCCollisionMeshResource2, m_boxBoundary, eCBoxText, "Boundary");
    TS_PROPERTY_MEMBER_CONV(eCCollisionMeshResource2, m_arrSubBoundaries, CBoxListText, "SubBoundaries");
}

namespace
{
    char const * const s_pcCollisionMeshSource = "engine/components/resource/ts_collisionmeshresource2";

    // The smallest cooked meshes: a header (12 bytes) and an empty triangle
    // mesh's two counts, or a hull of 4 vertices.
    TSU32 const g_u32MinTriangleMesh = 12 + 8;
    // This comes to 64 bytes, against 20 for a triangle mesh. ReadData multiplies the count by it
    // before creating anything: 2 hulls with 100 bytes left are refused, as they need at least
    // 128.
    TSU32 const g_u32MinConvexMesh   = 12 + 4 + 4 * 12;
    // Applies to each of the two mesh counts; the material count is limited only by the bytes
    // left.
    TSU32 const g_u32MaxMeshes       = 65535;

    // Shared by all collision mesh resources; null until SetSDKAccess is called.
    eCCollisionMeshResource2::eFSDKAccess s_pfnSDKAccess = nullptr;

    void Trace(bCString const & a_strText)
    {
        g_OutputDebugString((a_strText + "\n").GetText());
    }

    TSI64 Remaining(bCIStream & a_Data)
    {
        return a_Data.GetRemainingSize();
    }

    // The positions (FLOAT3 or wider POSITION 0) and the indices (16 or 32
    // bits, as 32-bit values) of a render mesh's visual, read through
    // read-only locks that are given back before it returns. False when the
    // visual has no position channel, no index data, or an index that names
    // no vertex.
    bool ReadGeometry(eCGfxVisual const * a_pVisual, std::vector<bCVector> & a_arrPositions,
                      std::vector<TSU32> & a_arrIndices)
    {
        {
            // The inner scope ends the channel's life, and with it the position lock, before the
            // indices are read.
            eCMeshChannel const Positions(a_pVisual, 0, 0, 3);
            if (!Positions.IsValid())
                return false;
            a_arrPositions.resize(Positions.GetCount());
            for (TSU32 v = 0; v < Positions.GetCount(); ++v)
                a_arrPositions[v] = Positions.Vector(v);
        }
        // The vertex count goes along as the bound for the indices; an empty result is the only
        // failure sign, so it covers missing and bad indices alike.
        a_arrIndices = g_ReadMeshIndices(a_pVisual, static_cast<TSU32>(a_arrPositions.size()));
        return !a_arrIndices.empty();
    }
} // namespace

eSPhysicMaterialInfos eSPhysicMaterialInfos::FromRecord(TSU8 a_u8Material, TSU8 a_u8Ignored, TSU8 a_u8NoCollision,
                                                        TSU8 a_u8NoResponse)
{
    eSPhysicMaterialInfos Info;
    // The masks keep a stray high bit of one byte out of its neighbours' bits. The record 5, 1, 0,
    // 1 packs to 5 + 32 + 128 = 165; a material byte of 37 is cut to 5, and a flag byte of 2
    // counts as clear because its low bit is 0.
    Info.m_u8Bits = static_cast<TSU8>((a_u8Material & 0x1F) | ((a_u8Ignored & 1) << 5) | ((a_u8NoCollision & 1) << 6) |
                                      ((a_u8NoResponse & 1) << 7));
    return Info;
}

// Defined here so that the header needs only forward declarations of the SDK classes. Code that
// creates, copies or deletes the lists must therefore stay in this file, where the type is
// complete.
struct eCCollisionMeshResource2::SLists
{
    std::vector<NxTriangleMesh *> m_arrTriangleMeshes;
    std::vector<NxConvexMesh *>   m_arrConvexMeshes;
};

void eCCollisionMeshResource2::SetSDKAccess(eFSDKAccess a_pfnAccess)
{
    s_pfnSDKAccess = a_pfnAccess;
}

NxPhysicsSDK * eCCollisionMeshResource2::GetSDK()
{
    // Asked anew on each call and not cached, so the answer follows the physics scene's current
    // state.
    return s_pfnSDKAccess ? s_pfnSDKAccess() : nullptr;
}

eCCollisionMeshResource2::eCCollisionMeshResource2()
    : m_bIsConvex(TSFalse), m_boxBoundary(bCVector(0.0f), bCVector(0.0f)), m_pLists(new SLists)
{
}

eCCollisionMeshResource2 & eCCollisionMeshResource2::operator=(eCCollisionMeshResource2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCResource2::operator=(a_Source);
    m_bIsConvex        = a_Source.m_bIsConvex;
    m_boxBoundary      = a_Source.m_boxBoundary;
    m_arrSubBoundaries = a_Source.m_arrSubBoundaries;
    *m_pLists          = *a_Source.m_pLists;
    m_arrMaterials     = a_Source.m_arrMaterials;
    return *this;
}

eCCollisionMeshResource2::~eCCollisionMeshResource2()
{
    // Must come before the delete, since the unload walks the lists to release their meshes.
    OnUnloadData();
    delete m_pLists;
}

void eCCollisionMeshResource2::SetIsConvex(TSBool const & a_bConvex)
{
    // The change is bracketed by an enter and an exit notice, which must carry the name the
    // property is registered under. CreateFromMesh assigns the members directly and sends neither.
    NotifyPropertyValueChangedEnterEx("IsConvex", TSFalse);
    m_bIsConvex = a_bConvex;
    NotifyPropertyValueChangedExitEx("IsConvex", TSFalse);
}

void eCCollisionMeshResource2::SetBoundary(bCBox const & a_Box)
{
    NotifyPropertyValueChangedEnterEx("Boundary", TSFalse);
    m_boxBoundary = a_Box;
    NotifyPropertyValueChangedExitEx("Boundary", TSFalse);
}

void eCCollisionMeshResource2::SetSubBoundaries(bTObjArray<bCBox> const & a_arrBoxes)
{
    NotifyPropertyValueChangedEnterEx("SubBoundaries", TSFalse);
    m_arrSubBoundaries = a_arrBoxes;
    NotifyPropertyValueChangedExitEx("SubBoundaries", TSFalse);
}

int eCCollisionMeshResource2::GetNumTriangleMeshes() const
{
    return static_cast<int>(m_pLists->m_arrTriangleMeshes.size());
}

int eCCollisionMeshResource2::GetNumConvexMeshes() const
{
    return static_cast<int>(m_pLists->m_arrConvexMeshes.size());
}

NxTriangleMesh * eCCollisionMeshResource2::GetTriangleMesh(int a_iIndex) const
{
    // The cast to unsigned folds both range checks into one: -1 becomes 4294967295, which is
    // beyond the list. GetConvexMesh does the same.
    return static_cast<size_t>(static_cast<unsigned>(a_iIndex)) < m_pLists->m_arrTriangleMeshes.size()
               ? m_pLists->m_arrTriangleMeshes[static_cast<unsigned>(a_iIndex)]
               : nullptr;
}

NxConvexMesh * eCCollisionMeshResource2::GetConvexMesh(int a_iIndex) const
{
    return static_cast<size_t>(static_cast<unsigned>(a_iIndex)) < m_pLists->m_arrConvexMeshes.size()
               ? m_pLists->m_arrConvexMeshes[static_cast<unsigned>(a_iIndex)]
               : nullptr;
}

void eCCollisionMeshResource2::GetIndexedBoundary(bCBox & a_Box, TSU16 a_u16Index) const
{
    // The caller should preset the box, since a bad index gives no other sign.
    if (a_u16Index < m_arrSubBoundaries.GetCount())
        a_Box = m_arrSubBoundaries[a_u16Index];
}

bool eCCollisionMeshResource2::GetIndexedMaterial(eSPhysicMaterialInfos & a_Material, TSU16 a_u16Index) const
{
    if (a_u16Index >= m_arrMaterials.GetCount())
        return false;
    a_Material = m_arrMaterials[a_u16Index];
    return true;
}

bool eCCollisionMeshResource2::OnImportData(eCResourceInputStream2 &, eCResourceOutputStream2 &)
{
    // No raw format is converted here; new geometry comes from CreateFromMesh.
    return false;
}

bool eCCollisionMeshResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    return ReadData(a_Data);
}

bool eCCollisionMeshResource2::ReadData(bCIStream & a_Data)
{
    // The loops below append, so a second read would otherwise put its meshes and records after
    // the old ones.
    OnUnloadData();
    NxPhysicsSDK * pSDK = GetSDK();
    // Without physics the resource counts as loaded with nothing in it.
    if (!pSDK)
        return true;
    // Reports the reason, releases whatever was created before the bad spot and answers false, so
    // that each check can return its result directly.
    auto Fail = [this](char const * a_pcWhy)
    {
        bCErrorAdmin::GetInstance().CallFaultError(
            bCString::GetFormattedString("eCCollisionMeshResource2: %s: %s", GetFileName().GetText(), a_pcWhy)
                .GetText(),
            s_pcCollisionMeshSource, __LINE__);
        OnUnloadData();
        return false;
    };
    // Wraps the same stream that the counts are read from, so the SDK's reads and the direct reads
    // must alternate in exactly the order of the data.
    eCNxResourceStream Stream(&a_Data, nullptr);
    // Kind 0 is the triangle meshes, kind 1 the convex ones, in the order WriteData puts them out.
    // Both counts must be present even when they are 0.
    for (int iKind = 0; iKind < 2; ++iKind)
    {
        TSU32 u32Count = 0;
        if (a_Data.Read(&u32Count, 4) != 4)
            return Fail("the data block ends before a mesh count");
        TSU32 const u32Min = iKind == 0 ? g_u32MinTriangleMesh : g_u32MinConvexMesh;
        // The count is tested before the loop so that a damaged value cannot start thousands of
        // creations. The product is formed in 64 bits and cannot wrap.
        if (u32Count > g_u32MaxMeshes || static_cast<TSI64>(u32Count) * u32Min > Remaining(a_Data))
            return Fail("a mesh count larger than the data holds");
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            if (iKind == 0)
            {
                NxTriangleMesh * p = pSDK->createTriangleMesh(Stream);
                if (!p)
                    return Fail("a cooked triangle mesh the physics SDK refuses");
                m_pLists->m_arrTriangleMeshes.push_back(p);
            }
            else
            {
                NxConvexMesh * p = pSDK->createConvexMesh(Stream);
                if (!p)
                    return Fail("a cooked convex mesh the physics SDK refuses");
                m_pLists->m_arrConvexMeshes.push_back(p);
            }
        }
    }
    TSU32 u32Materials = 0;
    if (a_Data.Read(&u32Materials, 4) != 4)
        return Fail("the data block ends before the material count");
    // In 32 bits a count of 1073741824 times 4 would wrap to 0 and pass; the 64-bit product does
    // not.
    if (static_cast<TSI64>(u32Materials) * 4 > Remaining(a_Data))
        return Fail("more material records than the data holds");
    for (TSU32 i = 0; i < u32Materials; ++i)
    {
        TSU8 arrRecord[4];
        // The size check above has already made sure that these bytes are there.
        a_Data.Read(arrRecord, 4);
        m_arrMaterials.Add(eSPhysicMaterialInfos::FromRecord(arrRecord[0], arrRecord[1], arrRecord[2], arrRecord[3]));
    }
    return true;
}

void eCCollisionMeshResource2::OnSaveData(eCResourceOutputStream2 & a_Out)
{
    WriteData(a_Out);
}

// Cooked bytes are not kept after loading, so each mesh is described again from the SDK object's
// own vertices and triangles and cooked anew into the stream. The three sections must keep the
// order that ReadData expects.
void eCCollisionMeshResource2::WriteData(bCOStream & a_Out) const
{
    eCNxResourceStream Stream(nullptr, &a_Out);
    TSU32              u32Count = static_cast<TSU32>(m_pLists->m_arrTriangleMeshes.size());
    a_Out.Write(&u32Count, 4);
    for (NxTriangleMesh * p : m_pLists->m_arrTriangleMeshes)
    {
        // The materials are fetched triangle by triangle into an array that must outlive the
        // cooking call, because the description only points to it.
        std::vector<NxU16> arrMaterials(p->getCount(0, 1));
        for (NxU32 t = 0; t < arrMaterials.size(); ++t)
            arrMaterials[t] = p->getTriangleMaterial(t);
        NxTriangleMeshDesc Desc;
        Desc.numVertices     = p->getCount(0, 0);
        Desc.numTriangles    = p->getCount(0, 1);
        Desc.points          = p->getVertices();
        Desc.triangles       = p->getTriangles();
        // A first entry of 0xFFFF is taken to mean that the mesh carries no material indices, and
        // none are then passed on.
        Desc.materialIndices = !arrMaterials.empty() && arrMaterials[0] != 0xFFFF ? arrMaterials.data() : nullptr;
        NxCookTriangleMesh(Desc, Stream);
    }
    u32Count = static_cast<TSU32>(m_pLists->m_arrConvexMeshes.size());
    a_Out.Write(&u32Count, 4);
    for (NxConvexMesh * p : m_pLists->m_arrConvexMeshes)
    {
        NxConvexMeshDesc Desc;
        Desc.numVertices = p->getCount(0, 0);
        // A hull is described by its points alone; no faces are handed over.
        Desc.points      = p->getVertices();
        NxCookConvexMesh(Desc, Stream);
    }
    u32Count = static_cast<TSU32>(m_arrMaterials.GetCount());
    a_Out.Write(&u32Count, 4);
    for (TSI32 i = 0; i < m_arrMaterials.GetCount(); ++i)
    {
        eSPhysicMaterialInfos const & m = m_arrMaterials[i];
        // Unpacks the bits into the four bytes that FromRecord takes: 165 becomes 5, 1, 0, 1
        // again.
        TSU8 const arrRecord[4]         = {m.GetMaterial(), static_cast<TSU8>(m.IsIgnoredByTraceRay() ? 1 : 0),
                                           static_cast<TSU8>(m.IsCollisionDisabled() ? 1 : 0),
                                           static_cast<TSU8>(m.IsResponseDisabled() ? 1 : 0)};
        a_Out.Write(arrRecord, 4);
    }
}

void eCCollisionMeshResource2::OnUnloadData()
{
    // Releases go through the access function, so it must still answer the SDK while resources
    // that hold meshes are being unloaded; clearing the lists drops only the pointers.
    NxPhysicsSDK * pSDK = GetSDK();
    if (pSDK)
    {
        for (NxTriangleMesh * p : m_pLists->m_arrTriangleMeshes)
            if (p)
                pSDK->releaseTriangleMesh(*p);
        for (NxConvexMesh * p : m_pLists->m_arrConvexMeshes)
            if (p)
                pSDK->releaseConvexMesh(*p);
    }
    m_pLists->m_arrTriangleMeshes.clear();
    // Clearing keeps the capacity; this asks the vector to give the memory back as well.
    m_pLists->m_arrTriangleMeshes.shrink_to_fit();
    m_pLists->m_arrConvexMeshes.clear();
    m_pLists->m_arrConvexMeshes.shrink_to_fit();
    m_arrMaterials.RemoveAll();
}

// Walks the indices and not the positions, so a position that no index names drops out. Positions
// A, B, A, C with indices 2, 1, 0 become A, B with indices 0, 1, 0. The indices are rewritten in
// place as the loop goes, so after a false return the caller must discard them.
bool eCCollisionMeshResource2::WeldPositions(bTValArray<bCVector> & a_arrPositions, bTValArray<TSU32> & a_arrIndices)
{
    TSU32 const          u32Buckets = 1031;
    // Each bucket heads a chain of welded positions, and -1 ends it. The next links, the welded
    // positions and the keys grow together, so one number addresses all three.
    std::vector<TSI32>   arrHeads(u32Buckets, -1);
    std::vector<TSI32>   arrNext;
    bTValArray<bCVector> arrWelded;
    std::vector<TSU32>   arrKeys; // the bit patterns of the welded positions, three per position
    TSI32 const          iCount = a_arrPositions.GetCount();
    for (TSI32 i = 0; i < a_arrIndices.GetCount(); ++i)
    {
        TSU32 const u32Index = a_arrIndices[i];
        if (u32Index >= static_cast<TSU32>(iCount))
            return false;
        bCVector const & v         = a_arrPositions[static_cast<TSI32>(u32Index)];
        TSF32 const      arrXYZ[3] = {v.GetX(), v.GetY(), v.GetZ()};
        TSU32            arrBits[3];
        // Copying the bytes gives the bit patterns without reading a float through an integer
        // pointer.
        std::memcpy(arrBits, arrXYZ, sizeof(arrBits));
        // The sum may wrap, which does no harm to a hash. (1, 0, 0) has the bit sum 1065353216 and
        // falls into bucket 296, but so does (0, 1, 0), which is why the chain compares all three
        // patterns.
        TSU32 const u32Bucket = (arrBits[0] + arrBits[1] + arrBits[2]) % u32Buckets;
        TSI32       iFound    = -1;
        for (TSI32 j = arrHeads[u32Bucket]; j >= 0; j = arrNext[static_cast<size_t>(j)])
            if (std::memcmp(&arrKeys[static_cast<size_t>(j) * 3], arrBits, sizeof(arrBits)) == 0)
            {
                iFound = j;
                break;
            }
        if (iFound < 0)
        {
            iFound = arrWelded.GetCount();
            arrWelded.Add(v);
            arrKeys.insert(arrKeys.end(), arrBits, arrBits + 3);
            // The old head must be saved as the link before the next line overwrites it, or the
            // rest of the chain would be lost.
            arrNext.push_back(arrHeads[u32Bucket]);
            arrHeads[u32Bucket] = iFound;
        }
        a_arrIndices[i] = static_cast<TSU32>(iFound);
    }
    // Replaced only now, because the loop looks up the old positions until its end.
    a_arrPositions = arrWelded;
    return true;
}

bool eCCollisionMeshResource2::ComputeMesh(bTValArray<bCVector> & a_arrPositions, bTValArray<TSU32> & a_arrIndices,
                                           bool a_bConvex)
{
    // The order matters: cooking gets the welded positions together with the indices remapped to
    // them, and is skipped when the weld fails.
    return WeldPositions(a_arrPositions, a_arrIndices) && ComputeNovodexMesh(a_arrPositions, a_arrIndices, a_bConvex);
}

bool eCCollisionMeshResource2::ComputeNovodexMesh(bTValArray<bCVector> const & a_arrPositions,
                                                  bTValArray<TSU32> const & a_arrIndices, bool a_bConvex)
{
    NxPhysicsSDK * pSDK = GetSDK();
    // An empty index list also ends here, since the weld keeps only positions that an index names.
    if (!pSDK || a_arrPositions.GetCount() == 0)
        return false;
    // The SDK creates meshes from cooked data in a stream, so the result of cooking passes through
    // memory, in the same form that ReadData takes from a file.
    bCMemoryStream     Bytes;
    eCNxResourceStream Out(nullptr, &Bytes);
    if (a_bConvex)
    {
        // The indices play no part in a hull beyond having selected the points during the weld.
        NxConvexMeshDesc Desc;
        Desc.numVertices = static_cast<NxU32>(a_arrPositions.GetCount());
        Desc.points      = &a_arrPositions[0];
        if (!NxCookConvexMesh(Desc, Out))
            return false;
    }
    else
    {
        // Rejects less than one triangle and incomplete ones: 36 indices make 12 triangles, 37 are
        // refused.
        if (a_arrIndices.GetCount() < 3 || a_arrIndices.GetCount() % 3 != 0)
            return false;
        // One material index per triangle, 1 each.
        std::vector<NxU16> arrMaterials(static_cast<size_t>(a_arrIndices.GetCount() / 3), 1);
        NxTriangleMeshDesc Desc;
        Desc.numVertices     = static_cast<NxU32>(a_arrPositions.GetCount());
        Desc.numTriangles    = static_cast<NxU32>(a_arrIndices.GetCount() / 3);
        Desc.points          = &a_arrPositions[0];
        Desc.triangles       = &a_arrIndices[0];
        Desc.materialIndices = arrMaterials.data();
        if (!NxCookTriangleMesh(Desc, Out))
            return false;
    }
    // Cooking leaves the position behind the last byte written; without the rewind the SDK would
    // find nothing to read.
    Bytes.SetPosition(0, bEStreamSeekMode_Begin);
    eCNxResourceStream In(&Bytes, nullptr);
    if (a_bConvex)
    {
        NxConvexMesh * p = pSDK->createConvexMesh(In);
        if (!p)
            return false;
        m_pLists->m_arrConvexMeshes.push_back(p);
    }
    else
    {
        NxTriangleMesh * p = pSDK->createTriangleMesh(In);
        if (!p)
            return false;
        m_pLists->m_arrTriangleMeshes.push_back(p);
    }
    return true;
}

bool eCCollisionMeshResource2::CreateFromMesh(eCMeshResource2 * a_pMesh, bool a_bConvex, bool a_bSingle,
                                              bTValArray<eSPhysicMaterialInfos> * a_pMaterials)
{
    Trace("eCCollisionMeshResource2::CreateFromMesh -> Generating collision mesh...");
    // This check and the next come before the unload, so a call refused here leaves the resource's
    // present contents alone.
    if (!GetSDK())
    {
        Trace("eCCollisionMeshResource2::CreateFromMesh -> Physics is disabled.");
        return false;
    }
    if (!a_pMesh || a_pMesh->GetResourceState() == eEResourceState_Failed)
    {
        Trace("eCCollisionMeshResource2::CreateFromMesh -> Input resource does not exist.");
        return false;
    }
    // The visual and the sub-meshes are read right below, so the data is requested in direct mode
    // first.
    a_pMesh->RequestData(eEResourceLoadMode_Direct);
    // A new generation replaces what the resource held.
    OnUnloadData();
    // The unload keeps the boundaries. Left in place, the old boxes would come first and box n
    // would no longer belong to part n.
    m_arrSubBoundaries.RemoveAll();
    // Serves the failures after the unload; it also releases the parts that were finished before
    // the failing one.
    auto Fail = [this, a_pMesh]()
    {
        Trace(bCString::GetFormattedString(
            "eCCollisionMeshResource2::CreateFromMesh -> Could not create collision mesh for: %s",
            a_pMesh->GetFileName().GetText()));
        OnUnloadData();
        return false;
    };
    std::vector<bCVector> arrMeshPositions;
    std::vector<TSU32>    arrMeshIndices;
    if (!ReadGeometry(a_pMesh->GetVisual(), arrMeshPositions, arrMeshIndices))
        return Fail();
    TSU32 const u32Vertices = static_cast<TSU32>(arrMeshPositions.size());
    // Each part (the whole mesh is one) gets one material record, a zero
    // record unless a list is given, so that record n is always part n's.
    if (a_bSingle)
    {
        bTValArray<bCVector> arrPositions;
        bTValArray<TSU32>    arrIndices;
        // Only the cooked copy is scaled: a coordinate of 250 is cooked as 2.5, while the boundary
        // taken below stays in the render mesh's units.
        for (bCVector const & v : arrMeshPositions)
            arrPositions.Add(v * 0.01f);
        for (TSU32 u32Index : arrMeshIndices)
            arrIndices.Add(u32Index);
        if (!ComputeMesh(arrPositions, arrIndices, a_bConvex))
            return Fail();
        m_boxBoundary = a_pMesh->GetBoundary();
        m_arrSubBoundaries.Add(m_boxBoundary);
        m_arrMaterials.Add(eSPhysicMaterialInfos{0});
    }
    else
    {
        bTObjArray<eCSubMesh> & arrSubMeshes = a_pMesh->AccessSubMeshes();
        for (TSI32 iPart = 0; iPart < arrSubMeshes.GetCount(); ++iPart)
        {
            eCSubMesh & Part      = arrSubMeshes[iPart];
            // Held in 64 bits so that the sums in the range check cannot wrap; in 32 bits a first
            // vertex of 4294967295 and a count of 2 would add up to 1.
            TSU64 const u64First  = Part.GetFirstVertex();
            TSU64 const u64Count  = Part.GetVertexCount();
            TSU64 const u64IFirst = Part.GetFirstIndex();
            TSU64 const u64ICount = Part.GetIndexCount();
            // An empty vertex range is refused too, because the box below starts from the part's
            // first vertex, which for such a range may lie one past the end.
            if (u64First + u64Count > u32Vertices || u64IFirst + u64ICount > arrMeshIndices.size() || u64Count == 0)
                return Fail();
            bTValArray<bCVector> arrPositions;
            bTValArray<TSU32>    arrIndices;
            // Starting from a real vertex keeps the origin out of the box unless the part reaches
            // it.
            bCBox                boxPart(arrMeshPositions[u64First], arrMeshPositions[u64First]);
            for (TSU64 v = u64First; v < u64First + u64Count; ++v)
            {
                boxPart |= arrMeshPositions[v];
                arrPositions.Add(arrMeshPositions[v] * 0.01f);
            }
            // The part's indices count from the start of the whole buffer and must count from its
            // own first vertex. With first vertex 100, index 103 becomes 3 and 99 becomes
            // 4294967295; an index past the part's last vertex also ends up outside its positions,
            // so the weld refuses both.
            for (TSU64 i = u64IFirst; i < u64IFirst + u64ICount; ++i)
            {
                // An index below the part's first vertex wraps and is refused by the weld.
                arrIndices.Add(static_cast<TSU32>(arrMeshIndices[i] - u64First));
            }
            if (!ComputeMesh(arrPositions, arrIndices, a_bConvex))
                return Fail();
            // This writes to the source mesh, not to the resource. The box was gathered before
            // scaling, so it is in the mesh's own units.
            Part.SetExtends(boxPart);
            m_arrSubBoundaries.Add(boxPart);
            m_arrMaterials.Add(eSPhysicMaterialInfos{0});
        }
    }
    // The list is taken over whole, dropping the zero records added above; its entries must be in
    // part order.
    if (a_pMaterials)
        m_arrMaterials = *a_pMaterials;
    // Set only once every part has succeeded, so a failed run does not change the flag.
    m_bIsConvex = a_bConvex;
    Trace(bCString::GetFormattedString("eCCollisionMeshResource2::CreateFromMesh -> Generated %d %s meshes from: %s",
                                       a_bConvex ? GetNumConvexMeshes() : GetNumTriangleMeshes(),
                                       a_bConvex ? "convex" : "triangle", a_pMesh->GetFileName().GetText()));
    return true;
}

/*
 * Loads, saves and queries a render mesh whose geometry lives in a graphics visual. Loading reads
 * a description record, checks it against the bytes left and the sub-mesh ranges, and only then
 * creates and fills the buffers that the new visual takes over; saving writes the same layout back
 * from read-only locks. The visual is reference counted and may be shared between meshes, and it
 * can be absent, which the queries answer with an empty result or a miss. Ray and volume tests,
 * extents and dependencies are passed on to the sub-meshes, which must be in place before the data
 * block is read because their ranges are checked against it.
 */
#include "engine/components/resource/ts_meshresource2.h"

#include <cstring>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_boxtext.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"

namespace
{
    typedef eCGfxShared::eSGfxDclElement    SElement;
    typedef eCGfxShared::eSGfxVertexBufDesc SStreamDesc;
    typedef eCGfxShared::eSGfxIndexBufDesc  SIndexDesc;

    char const * const g_pcSource = "engine/components/resource/ts_meshresource2";

    // Lock flags: 0 fills the buffer, 16 only reads it.
    constexpr TSU32 g_u32LockFill     = 0;
    constexpr TSU32 g_u32LockReadOnly = 16;
    // Streams 0 to 2 are the ones a data block stores. Stream 3 carries the instance numbers,
    // which are attached at run time and never written.
    constexpr TSU32 g_u32StreamCount  = 3;
    // MS01 blocks: more index descriptions than this are no index list of a mesh.
    constexpr TSU32 g_u32MaxIndexDescriptions = 1024;

    // The bytes of one element of each declaration type (FLOAT1 … FLOAT16_4); UNUSED (17) ends the list.
    TSU32 const g_au32TypeSizes[17] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};

    // Both fields must match; a zeroed slot is a FLOAT1 on stream 0 and does not end the list.
    bool IsEndElement(SElement const & a_Element)
    {
        return a_Element.m_u16Stream == 255 && a_Element.m_u8Type == 17;
    }

    // Stream 3, FLOAT1, TEXCOORD 4: the mesh draws its copies from the instance stream.
    bool IsInstancingElement(SElement const & a_Element)
    {
        return a_Element.m_u16Stream == 3 && a_Element.m_u8Type == 0 && a_Element.m_u8Usage == 5 &&
               a_Element.m_u8UsageIndex == 4;
    }

    // Feeds stream 3 from the admin's shared instance numbers, one per drawn
    // copy. Without the admin (no application running) the stream stays
    // empty and the mesh is drawn one copy at a time.
    void AttachInstanceStream(eCGfxVisual & a_Visual)
    {
        // The flag in the mesh may thus be set while stream 3 has no data; the two are not kept in
        // step here.
        eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance();
        if (!pAdmin)
            return;
        a_Visual.AttachVertexData(3, pAdmin->GetHardwareInstancingVertexData());
        a_Visual.SetStreamSourceFrequency(3, eCMeshResource2::ms_u32InstanceStreamFrequency);
    }

    // The description record of a data block, as read.
    struct SRecord
    {
        // Slots that are not filled stay zero and do not count as an end element, so a shorter
        // list from the older revision has to bring its own end element or CheckRecord refuses it.
        SElement    aElements[eCMeshResource2::ms_u32ElementSlots] = {};
        SStreamDesc aStreams[g_u32StreamCount];
        SIndexDesc  Index;
        TSU32       u32ElementCount = 0; // the elements before the end element
    };

    // One element takes 8 bytes (2 + 2 + 1 + 1 + 1 + 1), the figure the older revision's size
    // check multiplies by. The field order is the file format and has to stay equal to that in
    // WriteElement.
    void ReadElement(bCIStream & a_Stream, SElement & a_Element)
    {
        a_Stream.Read(a_Element.m_u16Stream);
        a_Stream.Read(a_Element.m_u16Offset);
        a_Stream.Read(a_Element.m_u8Type);
        a_Stream.Read(a_Element.m_u8Method);
        a_Stream.Read(a_Element.m_u8Usage);
        a_Stream.Read(a_Element.m_u8UsageIndex);
    }

    void WriteElement(bCOStream & a_Stream, SElement const & a_Element)
    {
        a_Stream.Write(a_Element.m_u16Stream);
        a_Stream.Write(a_Element.m_u16Offset);
        a_Stream.Write(a_Element.m_u8Type);
        a_Stream.Write(a_Element.m_u8Method);
        a_Stream.Write(a_Element.m_u8Usage);
        a_Stream.Write(a_Element.m_u8UsageIndex);
    }

    // Five 32-bit values, 20 bytes, with the pool before the stride. The pool goes through an
    // integer because the stream holds it as 32 bits whatever the size of the enumeration.
    void ReadStreamDesc(bCIStream & a_Stream, SStreamDesc & a_Desc)
    {
        TSU32 u32Pool = 0;
        a_Stream.Read(a_Desc.m_u32Size);
        a_Stream.Read(a_Desc.m_u32Usage);
        a_Stream.Read(a_Desc.m_u32FVF);
        a_Stream.Read(u32Pool);
        a_Stream.Read(a_Desc.m_u32Stride);
        a_Desc.m_enuPool = static_cast<eCGfxShared::eEPoolType>(u32Pool);
    }

    void WriteStreamDesc(bCOStream & a_Stream, SStreamDesc const & a_Desc)
    {
        a_Stream.Write(a_Desc.m_u32Size);
        a_Stream.Write(a_Desc.m_u32Usage);
        a_Stream.Write(a_Desc.m_u32FVF);
        a_Stream.Write(static_cast<TSU32>(a_Desc.m_enuPool));
        a_Stream.Write(a_Desc.m_u32Stride);
    }

    // Four 32-bit values, 16 bytes; unlike a stream description it has a format and no stride.
    void ReadIndexDesc(bCIStream & a_Stream, SIndexDesc & a_Desc)
    {
        TSU32 u32Pool = 0;
        a_Stream.Read(a_Desc.m_u32Size);
        a_Stream.Read(a_Desc.m_u32Usage);
        a_Stream.Read(a_Desc.m_u32Format);
        a_Stream.Read(u32Pool);
        a_Desc.m_enuPool = static_cast<eCGfxShared::eEPoolType>(u32Pool);
    }

    void WriteIndexDesc(bCOStream & a_Stream, SIndexDesc const & a_Desc)
    {
        a_Stream.Write(a_Desc.m_u32Size);
        a_Stream.Write(a_Desc.m_u32Usage);
        a_Stream.Write(a_Desc.m_u32Format);
        a_Stream.Write(static_cast<TSU32>(a_Desc.m_enuPool));
    }

    // Why the record cannot describe a mesh whose data follows in
    // a_i64BytesLeft bytes (a_u32Trailer of them after the buffers); null
    // when it can. On success a_u32VertexCount is the vertices every stream holds.
    char const * CheckRecord(SRecord & a_Record, TSI64 a_i64BytesLeft, TSU32 a_u32Trailer, TSU32 & a_u32VertexCount)
    {
        // The slot count stands for "no end element found" until the loop meets one. A real count
        // is therefore at most one less than the slots, which leaves room for the end element when
        // CreateAndLock copies the list.
        a_Record.u32ElementCount = eCMeshResource2::ms_u32ElementSlots;
        for (TSU32 i = 0; i < eCMeshResource2::ms_u32ElementSlots; ++i)
            if (IsEndElement(a_Record.aElements[i]))
            {
                a_Record.u32ElementCount = i;
                break;
            }
        if (a_Record.u32ElementCount == eCMeshResource2::ms_u32ElementSlots)
            return "the declaration has no end element in its 16 slots";
        if (a_Record.u32ElementCount == 0)
            return "the declaration has no elements";

        // Summed in 64 bits, since three stream sizes and an index size of 32 bits each could wrap
        // a 32-bit total and pass the test against the bytes left.
        TSI64 i64Needed  = a_u32Trailer;
        a_u32VertexCount = 0;
        bool bAnyStream  = false;
        for (SStreamDesc const & Stream : a_Record.aStreams)
        {
            if (Stream.m_u32Size == 0)
                continue;
            if (Stream.m_u32Stride == 0 || Stream.m_u32Size % Stream.m_u32Stride != 0)
                return "a stream's size is not a multiple of its stride";
            TSU32 const u32Count = Stream.m_u32Size / Stream.m_u32Stride;
            // Keeps the smallest count, as an index must name a vertex in every stream: streams of
            // 120 and 100 vertices give 100. The flag lets the first stream set the value, because
            // the starting 0 would otherwise win each comparison.
            a_u32VertexCount     = bAnyStream && a_u32VertexCount < u32Count ? a_u32VertexCount : u32Count;
            bAnyStream           = true;
            i64Needed += Stream.m_u32Size;
        }
        // Without index bytes the format is not looked at, so the format 0 that WriteDataBlock
        // stores for an unindexed mesh is accepted.
        if (a_Record.Index.m_u32Size != 0)
        {
            if (a_Record.Index.m_u32Format != 101 && a_Record.Index.m_u32Format != 102)
                return "the index format is neither 16-bit (101) nor 32-bit (102)";
            if (a_Record.Index.m_u32Size % (a_Record.Index.m_u32Format == 101 ? 2 : 4) != 0)
                return "the index size is not a whole number of indices";
            i64Needed += a_Record.Index.m_u32Size;
        }
        if (i64Needed > a_i64BytesLeft)
            return "the stream and index sizes pass the end of the data";

        for (TSU32 i = 0; i < a_Record.u32ElementCount; ++i)
        {
            // The instancing element lies on stream 3, which has no description in the record, so
            // it has to be passed over before the stream test below.
            SElement const & Element = a_Record.aElements[i];
            if (IsInstancingElement(Element))
                continue;
            // Must come before the size lookup, whose table has 17 entries for the types 0 to 16.
            if (Element.m_u8Type >= 17)
                return "an element has an unknown type";
            if (Element.m_u16Stream >= g_u32StreamCount || a_Record.aStreams[Element.m_u16Stream].m_u32Size == 0)
                return "an element lies on a stream without data";
            // A FLOAT2 (8 bytes) at offset 24 ends at 32 and fits a stride of 32; at offset 28 it
            // would end at 36 and the record is refused.
            if (static_cast<TSU32>(Element.m_u16Offset) + g_au32TypeSizes[Element.m_u8Type] >
                a_Record.aStreams[Element.m_u16Stream].m_u32Stride)
                return "an element's offset passes its stream's stride";
        }
        return nullptr;
    }

    // The graphics objects of one load, released unless handed on.
    struct SBuffers
    {
        // A non-null byte pointer means that the buffer beside it is locked. Unlock() and the
        // destructor rely on this, so a pointer has to be cleared whenever its buffer is unlocked.
        eCGfxVertexDecl * pDecl                           = nullptr;
        eCGfxVertexData * apStreams[g_u32StreamCount]     = {};
        eCGfxIndexData *  pIndex                          = nullptr;
        TSU8 *            apStreamBytes[g_u32StreamCount] = {};
        TSU8 *            pIndexBytes                     = nullptr;

        ~SBuffers()
        {
            // Unlocking comes first, while the buffers are still held. After an explicit Unlock()
            // this call finds only null pointers and does nothing.
            Unlock();
            for (eCGfxVertexData * pStream : apStreams)
                if (pStream)
                    pStream->ReleaseReference();
            if (pIndex)
                pIndex->ReleaseReference();
            if (pDecl)
                pDecl->ReleaseReference();
        }

        void Unlock()
        {
            for (TSU32 i = 0; i < g_u32StreamCount; ++i)
                if (apStreamBytes[i])
                {
                    apStreams[i]->UnlockBuffer();
                    apStreamBytes[i] = nullptr;
                }
            if (pIndexBytes)
            {
                pIndex->UnlockBuffer();
                pIndexBytes = nullptr;
            }
        }

        // Creates what the record describes and locks it for filling; false
        // when the device cannot (no device, creation or lock failed).
        bool CreateAndLock(SRecord const & a_Record)
        {
            SElement aList[eCMeshResource2::ms_u32ElementSlots];
            // The bound is inclusive so that the end element is copied too. CheckRecord must have
            // run before, as it sets the count and keeps it below the number of slots.
            for (TSU32 i = 0; i <= a_Record.u32ElementCount; ++i)
                aList[i] = a_Record.aElements[i];
            // Each object is stored in its member before Create is called, so that the destructor
            // releases it when a later step fails.
            pDecl = new eCGfxVertexDecl;
            if (pDecl->Create(aList) != bEResult_Ok)
                return false;
            for (TSU32 i = 0; i < g_u32StreamCount; ++i)
            {
                if (a_Record.aStreams[i].m_u32Size == 0)
                    continue;
                apStreams[i] = new eCGfxVertexData;
                if (apStreams[i]->Create(a_Record.aStreams[i]) != bEResult_Ok)
                    return false;
                if (apStreams[i]->LockBuffer(0, 0, g_u32LockFill, &apStreamBytes[i]) != bEResult_Ok ||
                    !apStreamBytes[i])
                {
                    // The failed lock is undone here and its pointer cleared, so that Unlock()
                    // does not unlock this buffer again; streams locked earlier are left to the
                    // destructor.
                    apStreams[i]->UnlockBuffer();
                    apStreamBytes[i] = nullptr;
                    return false;
                }
            }
            if (a_Record.Index.m_u32Size != 0)
            {
                pIndex = new eCGfxIndexData;
                if (pIndex->Create(a_Record.Index) != bEResult_Ok)
                    return false;
                if (pIndex->LockBuffer(0, 0, g_u32LockFill, &pIndexBytes) != bEResult_Ok || !pIndexBytes)
                {
                    pIndex->UnlockBuffer();
                    pIndexBytes = nullptr;
                    return false;
                }
            }
            return true;
        }
    };

    // The first index that names no vertex, or -1.
    TSI64 FindIndexOutOfRange(TSU8 const * a_pBytes, SIndexDesc const & a_Desc, TSU32 a_u32VertexCount)
    {
        // Indices are put together from bytes, low byte first, so neither alignment nor the
        // machine's byte order matters: 0x34 0x12 gives 0x1234. Each format other than 101 is read
        // as 32-bit, which holds because CheckRecord lets only 101 and 102 through when there are
        // index bytes.
        if (a_Desc.m_u32Format == 101)
        {
            TSU32 const u32Count = a_Desc.m_u32Size / 2;
            for (TSU32 i = 0; i < u32Count; ++i)
            {
                TSU32 const u32Index = static_cast<TSU32>(a_pBytes[2 * i]) | static_cast<TSU32>(a_pBytes[2 * i + 1])
                                                                                 << 8;
                if (u32Index >= a_u32VertexCount)
                    return i;
            }
            return -1;
        }
        TSU32 const u32Count = a_Desc.m_u32Size / 4;
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            TSU8 const * p        = a_pBytes + 4 * i;
            TSU32 const  u32Index = static_cast<TSU32>(p[0]) | static_cast<TSU32>(p[1]) << 8 |
                                   static_cast<TSU32>(p[2]) << 16 | static_cast<TSU32>(p[3]) << 24;
            if (u32Index >= a_u32VertexCount)
                return i;
        }
        return -1;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMeshResource2, eCResource2)
{
    // The property names are repeated as text in the setters and in the change handler below, so a
    // rename has to be made in all of these places.
    TS_PROPERTY_MEMBER(eCMeshResource2, m_arrSubMeshes, "SubMeshes");
    TS_PROPERTY_MEMBER(eCMeshResource2, m_strLightmapName, "LightmapName");
    TS_PROPERTY_MEMBER_CONV(eCMeshResource2, m_boxBoundary, eCBoxText, "Boundary");
}

eCMeshResource2::eCMeshResource2()
{
    // As the class registry's binding leaves a new object.
    eCMeshResource2::PostInitializeProperties();
}

bEResult eCMeshResource2::PostInitializeProperties()
{
    // A new mesh has no boundary yet; a stored one read later still wins.
    m_boxBoundary.Invalidate();
    return eCResource2::PostInitializeProperties();
}

eCMeshResource2::eCMeshResource2(eCMeshResource2 const & a_Source)
    : eCResource2(a_Source), m_arrSubMeshes(a_Source.m_arrSubMeshes), m_strLightmapName(a_Source.m_strLightmapName),
      m_boxBoundary(a_Source.m_boxBoundary)
{
    // The lightmaps are copied by hand because the name was set in the initializer list, without
    // the notification that would look them up. The visual is shared, not duplicated: both meshes
    // hold a reference on the same buffers.
    m_arrLightmaps[0] = a_Source.m_arrLightmaps[0];
    m_arrLightmaps[1] = a_Source.m_arrLightmaps[1];
    SetVisual(a_Source.m_pVisual);
}

eCMeshResource2 & eCMeshResource2::operator=(eCMeshResource2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCResource2::operator=(a_Source);
        m_arrSubMeshes    = a_Source.m_arrSubMeshes;
        m_strLightmapName = a_Source.m_strLightmapName;
        m_boxBoundary     = a_Source.m_boxBoundary;
        m_arrLightmaps[0] = a_Source.m_arrLightmaps[0];
        m_arrLightmaps[1] = a_Source.m_arrLightmaps[1];
        SetVisual(a_Source.m_pVisual);
    }
    return *this;
}

eCMeshResource2::~eCMeshResource2()
{
    ReleaseVisual();
    ClearRenderInstances();
}

void eCMeshResource2::SetSubMeshes(bTObjArray<eCSubMesh> const & a_arrSubMeshes)
{
    NotifyPropertyValueChangedEnterEx("SubMeshes", TSFalse);
    m_arrSubMeshes = a_arrSubMeshes;
    NotifyPropertyValueChangedExitEx("SubMeshes", TSFalse);
}

void eCMeshResource2::SetLightmapName(bCString const & a_strName)
{
    // The exit notification has to follow the assignment, since its handler builds the lightmap
    // file names from the member.
    NotifyPropertyValueChangedEnterEx("LightmapName", TSFalse);
    m_strLightmapName = a_strName;
    NotifyPropertyValueChangedExitEx("LightmapName", TSFalse);
}

void eCMeshResource2::SetBoundary(bCBox const & a_boxBoundary)
{
    NotifyPropertyValueChangedEnterEx("Boundary", TSFalse);
    m_boxBoundary = a_boxBoundary;
    NotifyPropertyValueChangedExitEx("Boundary", TSFalse);
}

TSBool eCMeshResource2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (a_pcName && std::strcmp(a_pcName, "LightmapName") == 0)
    {
        // The old images are dropped first, so an empty name leaves both slots null. A name of
        // "Cave" asks for "Cave_1.dds" in slot 0 and "Cave_2.dds" in slot 1.
        ClearLightmaps();
        if (!m_strLightmapName.IsEmpty())
            for (TSI32 i = 0; i < 2; ++i)
                m_arrLightmaps[i] = eCResource2::GetImage(
                    bCString::GetFormattedString("%s_%i.dds", m_strLightmapName.GetText(), i + 1));
    }
    return eCResource2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

eCImageResource2 * eCMeshResource2::GetLightmap(TSI32 a_iSlot) const
{
    // Slots other than 0 and 1 give null rather than reading past the array.
    return a_iSlot == 0 || a_iSlot == 1 ? m_arrLightmaps[a_iSlot] : nullptr;
}

void eCMeshResource2::ClearLightmaps()
{
    m_arrLightmaps[0] = nullptr;
    m_arrLightmaps[1] = nullptr;
}

void eCMeshResource2::ReleaseVisual()
{
    if (m_pVisual)
        m_pVisual->ReleaseReference();
    // Clearing the pointer makes a repeated call harmless, which matters because unloading and
    // destruction both come through here.
    m_pVisual = nullptr;
}

void eCMeshResource2::SetVisual(eCGfxVisual * a_pVisual)
{
    // Taken before the old visual is released, so that setting the visual already held cannot
    // destroy it in between. Null is allowed and leaves the mesh without visual and without
    // instancing.
    if (a_pVisual)
        a_pVisual->AddReference();
    ReleaseVisual();
    m_pVisual            = a_pVisual;
    m_bInstancingEnabled = false;
    if (!m_pVisual)
        return;
    // The instancing flag is worked out anew from the declaration, since a visual handed in from
    // memory comes without the stored flag that a data block has.
    eCGfxVertexDecl * pDecl = nullptr;
    m_pVisual->GetAttachedVertexDecl(pDecl);
    SElement aElements[64];
    TSU32    u32Count = 64;
    if (pDecl && pDecl->GetDeclaration(aElements, u32Count) == bEResult_Ok)
        for (TSU32 i = 0; i < u32Count && i < 64; ++i)
            if (IsInstancingElement(aElements[i]))
                m_bInstancingEnabled = true;
    if (m_bInstancingEnabled)
        AttachInstanceStream(*m_pVisual);
}

TSU32 eCMeshResource2::GetVertexCount() const
{
    if (!m_pVisual)
        return 0;
    // Uses the same rule as CheckRecord: the smallest count among the streams that can be
    // described. For example, 64000 bytes at stride 32 and 12000 bytes at stride 8 give 2000 and
    // 1500 vertices, so the answer is 1500. Without a usable stream it is 0.
    TSU32 u32Count = 0;
    bool  bAny     = false;
    for (TSU32 i = 0; i < g_u32StreamCount; ++i)
    {
        eCGfxVertexData * pData = nullptr;
        m_pVisual->GetAttachedVertexData(i, pData);
        SStreamDesc Desc;
        if (!pData || pData->GetBufferDescription(Desc) != bEResult_Ok || Desc.m_u32Stride == 0)
            continue;
        TSU32 const u32Stream = Desc.m_u32Size / Desc.m_u32Stride;
        u32Count              = bAny && u32Count < u32Stream ? u32Count : u32Stream;
        bAny                  = true;
    }
    return u32Count;
}

void eCMeshResource2::UpdateSubMeshes()
{
    // The boundary is rebuilt from nothing so that it can shrink as well as grow. Sub-meshes
    // without valid extents add nothing, and with no valid one the boundary stays invalid. The
    // member is changed directly, without the notifications SetBoundary sends.
    m_boxBoundary.Invalidate();
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
    {
        eCSubMesh & SubMesh = m_arrSubMeshes[i];
        SubMesh.UpdateExtends(this);
        SubMesh.UpdateQuadTree(this);
        if (SubMesh.GetExtends().IsValid())
            m_boxBoundary.Merge(SubMesh.GetExtends());
    }
}

eCVertexBufferArray eCMeshResource2::GetVertexData(TSU8 a_u8Usage, TSU8 a_u8UsageIndex, bool a_bReadOnly) const
{
    eCGfxVertexDecl * pDecl = nullptr;
    if (!m_pVisual || m_pVisual->GetAttachedVertexDecl(pDecl) != bEResult_Ok || !pDecl)
        return eCVertexBufferArray();
    // Room for 64 elements and the end element.
    SElement aElements[65];
    TSU32    u32Count = 65;
    if (pDecl->GetDeclaration(aElements, u32Count) != bEResult_Ok)
        return eCVertexBufferArray();
    // The last entry is the end element.
    for (TSU32 i = 0; i + 1 < u32Count && i < 64; ++i)
    {
        // The first element that matches usage and index is taken. Its type is not looked at, so
        // the typed getters below rely on the declaration storing what their element type expects.
        SElement const & Element = aElements[i];
        if (Element.m_u8Usage != a_u8Usage || Element.m_u8UsageIndex != a_u8UsageIndex)
            continue;
        // Stream 3 is allowed here, so the instance numbers can be reached too, although they are
        // no part of the stored data.
        eCGfxVertexData * pData = nullptr;
        if (Element.m_u16Stream > 3 || m_pVisual->GetAttachedVertexData(Element.m_u16Stream, pData) != bEResult_Ok)
            return eCVertexBufferArray();
        return eCVertexBufferArray(pData, Element.m_u16Offset, a_bReadOnly);
    }
    return eCVertexBufferArray();
}

eTVertexBufferArray<bCVector> eCMeshResource2::GetPositionData(bool a_bReadOnly) const
{
    return eTVertexBufferArray<bCVector>(GetVertexData(ms_u8UsagePosition, 0, a_bReadOnly));
}

eTVertexBufferArray<bCVector> eCMeshResource2::GetNormalData(bool a_bReadOnly) const
{
    return eTVertexBufferArray<bCVector>(GetVertexData(ms_u8UsageNormal, 0, a_bReadOnly));
}

eTVertexBufferArray<bCVector> eCMeshResource2::GetTangentData(bool a_bReadOnly) const
{
    return eTVertexBufferArray<bCVector>(GetVertexData(ms_u8UsageTangent, 0, a_bReadOnly));
}

eTVertexBufferArray<bCVector2> eCMeshResource2::GetUVData(TSI32 a_iIndex, bool a_bReadOnly) const
{
    // The range test guards the cast to 8 bits: index 256 would become 0 and return the first UV
    // set.
    if (a_iIndex < 0 || a_iIndex > 0xFF)
        return eTVertexBufferArray<bCVector2>();
    return eTVertexBufferArray<bCVector2>(GetVertexData(ms_u8UsageTexCoord, static_cast<TSU8>(a_iIndex), a_bReadOnly));
}

eTVertexBufferArray<bCVector2> eCMeshResource2::GetLightmapUVData(bool a_bReadOnly) const
{
    return eTVertexBufferArray<bCVector2>(GetVertexData(ms_u8UsageTexCoord, ms_u8LightmapUVSet, a_bReadOnly));
}

eTIndexBufferArray<TSU32> eCMeshResource2::GetIndexData(bool a_bReadOnly) const
{
    eCGfxIndexData * pIndex = nullptr;
    // The pointer is set back to null on failure, so the array is built either over the attached
    // buffer or over none.
    if (!m_pVisual || m_pVisual->GetAttachedIndexData(pIndex) != bEResult_Ok)
        pIndex = nullptr;
    return eTIndexBufferArray<TSU32>(pIndex, a_bReadOnly);
}

bool eCMeshResource2::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_matWorld,
                                    eCCollisionDesc ** a_ppOut) const
{
    if (!m_pVisual)
        return false;
    // The same pointer goes to each sub-mesh in turn, so a later one sees the hit found so far.
    // Hit mode 1 ends the search at the first sub-mesh that yields a hit; other modes visit all of
    // them.
    eCCollisionDescMesh * pHit = nullptr;
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
    {
        m_arrSubMeshes[i].IntersectsRay(this, a_Desc, a_matWorld, &pHit, i);
        if (pHit && a_Desc.m_HitMode == 1)
            break;
    }
    if (pHit)
        pHit->SetMesh(const_cast<eCMeshResource2 *>(this));
    // A caller that passes a_ppOut receives the hit together with its reference and has to release
    // it; otherwise the reference is dropped here. A miss stores null, but the early return for a
    // mesh without visual does not write a_ppOut at all.
    if (a_ppOut)
        *a_ppOut = pHit;
    else if (pHit)
        pHit->ReleaseReference();
    return pHit != nullptr;
}

bool eCMeshResource2::IntersectsVolume(bCVolume const & a_Volume, bCMatrix const & a_matWorld,
                                       bTValArray<bCTriangle> * a_pTriangles, bool a_bStopAtFirst) const
{
    if (!m_pVisual)
        return false;
    bool bHit = false;
    // Without a_bStopAtFirst the loop goes on after a hit, so that a_pTriangles can gather from
    // all sub-meshes.
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
    {
        if (m_arrSubMeshes[i].IntersectsVolume(this, a_Volume, a_matWorld, a_pTriangles, a_bStopAtFirst))
        {
            bHit = true;
            if (a_bStopAtFirst)
                return true;
        }
    }
    return bHit;
}

bool eCMeshResource2::OnImportData(eCResourceInputStream2 &, eCResourceOutputStream2 &)
{
    return false;
}

bool eCMeshResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    // Two revisions are accepted, and the one found is passed on because their layouts differ. A
    // mismatch is reported before any of the data block is read, so the visual held so far stays.
    TSU32 const u32Revision = a_Data.GetDataRevision();
    if (u32Revision != GetClassDataRevision() && u32Revision != GetClassDataRevisionV1())
    {
        g_RKReportDataFault(bCString::GetFormattedString(
                                "eCMeshResource2::OnLoadData -> Version mismatch (expected: %d, found: %d): %s",
                                static_cast<TSI32>(GetClassDataRevision()), static_cast<TSI32>(u32Revision),
                                a_Data.GetFileName().GetText())
                                .GetText(),
                            g_pcSource, __LINE__);
        return false;
    }
    return ReadDataBlock(a_Data, u32Revision, a_Data.GetFileName());
}

bool eCMeshResource2::ReadDataBlock(bCIStream & a_Stream, TSU32 a_u32Revision, bCString const & a_strSource)
{
    // The old visual goes before anything is read, so a load that fails later leaves the mesh
    // without one.
    ReleaseVisual();
    m_bInstancingEnabled = false;
    // Marks the stream as failed, which is how bad data differs from the plain false returned when
    // the device cannot create the objects.
    auto Fail            = [&](char const * a_pcWhat)
    {
        a_Stream.SetFailed();
        g_RKReportDataFault(bCString::GetFormattedString("eCMeshResource2: the mesh data of \"%s\" is invalid: %s",
                                                         a_strSource.GetText(), a_pcWhat)
                                .GetText(),
                            g_pcSource, __LINE__);
        return false;
    };

    SRecord    Record;
    bool const bVersion2 = a_u32Revision == GetClassDataRevision();
    if (bVersion2)
    {
        // The record has a fixed size in this revision: 16 elements of 8 bytes, three streams of
        // 20 and one index description of 16 make 204 bytes.
        if (a_Stream.GetRemainingSize() < ms_u32RecordSize)
            return Fail("the description record is cut");
        for (SElement & Element : Record.aElements)
            ReadElement(a_Stream, Element);
        for (SStreamDesc & Stream : Record.aStreams)
            ReadStreamDesc(a_Stream, Stream);
        ReadIndexDesc(a_Stream, Record.Index);
    }
    else if (a_u32Revision == GetClassDataRevisionV1())
    {
        TSU8  u8Ignored = 0;
        TSU32 u32Count  = 0;
        a_Stream.Read(u8Ignored);
        a_Stream.Read(u32Count);
        // Checked before the loop, as the count comes from the data and a larger one would write
        // past the element slots. A list of 5 elements also needs 40 bytes to be left.
        if (a_Stream.IsFailed() || u32Count == 0 || u32Count > ms_u32ElementSlots ||
            static_cast<TSI64>(u32Count) * 8 > a_Stream.GetRemainingSize())
            return Fail("the element list does not fit the 16 declaration slots");
        for (TSU32 i = 0; i < u32Count; ++i)
            ReadElement(a_Stream, Record.aElements[i]);
        a_Stream.Read(u8Ignored);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed() || u32Count > g_u32StreamCount ||
            static_cast<TSI64>(u32Count) * 20 > a_Stream.GetRemainingSize())
            return Fail("more than three stream descriptions");
        for (TSU32 i = 0; i < u32Count; ++i)
            ReadStreamDesc(a_Stream, Record.aStreams[i]);
        a_Stream.Read(u8Ignored);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed() || u32Count > g_u32MaxIndexDescriptions ||
            static_cast<TSI64>(u32Count) * 16 > a_Stream.GetRemainingSize())
            return Fail("the index descriptions pass the end of the data");
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            // Only the first description is kept, but the others must still be read, because the
            // vertex bytes start right after the last one.
            SIndexDesc Index;
            ReadIndexDesc(a_Stream, Index);
            if (i == 0)
                Record.Index = Index;
        }
    }
    else
        return Fail("unknown revision");
    if (a_Stream.IsFailed())
        return Fail("the description is cut");

    TSU32              u32VertexCount = 0;
    // The trailing byte is the instancing flag, which only the newer revision stores after its
    // buffers.
    char const * const pcFault = CheckRecord(Record, a_Stream.GetRemainingSize(), bVersion2 ? 1 : 0, u32VertexCount);
    if (pcFault)
        return Fail(pcFault);
    TSU32 const u32IndexSize = Record.Index.m_u32Format == 101 ? 2 : 4;
    TSU32 const u32Indices   = Record.Index.m_u32Size / u32IndexSize;
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
    {
        eCSubMesh const & SubMesh = m_arrSubMeshes[i];
        // The sums are made in 64 bits: a first index of 0xFFFFFFFF with a count of 3 would wrap
        // to 2 in 32 bits and pass.
        if (static_cast<TSU64>(SubMesh.GetFirstIndex()) + SubMesh.GetIndexCount() > u32Indices ||
            static_cast<TSU64>(SubMesh.GetFirstVertex()) + SubMesh.GetVertexCount() > u32VertexCount)
            return Fail("a sub-mesh's range passes the buffers");
    }

    SBuffers Buffers;
    if (!Buffers.CreateAndLock(Record))
        return false; // no device to build on: not a fault of the data
    // The bytes lie in the order streams 0, 1, 2, then indices, with nothing between them, and go
    // straight into the locked buffers. A return from here on leaves unlocking and release to the
    // destructor of Buffers.
    for (TSU32 i = 0; i < g_u32StreamCount; ++i)
        if (Buffers.apStreamBytes[i] &&
            a_Stream.Read(Buffers.apStreamBytes[i], Record.aStreams[i].m_u32Size) != Record.aStreams[i].m_u32Size)
            return Fail("a stream's bytes are cut");
    if (Buffers.pIndexBytes)
    {
        if (a_Stream.Read(Buffers.pIndexBytes, Record.Index.m_u32Size) != Record.Index.m_u32Size)
            return Fail("the index bytes are cut");
        // Checked while the buffer is still locked and before a visual exists, so a mesh with a
        // bad index is never drawn or walked.
        if (FindIndexOutOfRange(Buffers.pIndexBytes, Record.Index, u32VertexCount) >= 0)
            return Fail("an index names a vertex past the streams");
    }
    bool bInstancing = false;
    if (bVersion2)
    {
        if (a_Stream.Read(bInstancing) != 1)
            return Fail("the instancing flag is cut");
    }
    else
        for (TSU32 i = 0; i < Record.u32ElementCount; ++i)
            bInstancing = bInstancing || IsInstancingElement(Record.aElements[i]);
    // The buffers are finished and must be unlocked before they are attached for drawing.
    Buffers.Unlock();

    eCGfxVisual * pVisual = new eCGfxVisual;
    if (pVisual->Create() != bEResult_Ok)
    {
        // The visual is not yet owned by the mesh or by Buffers, so it has to be released by hand
        // on this path.
        pVisual->ReleaseReference();
        return false;
    }
    pVisual->SetCullingMode(eCGfxShared::eECullingMode_CW);
    pVisual->AttachIndexData(Buffers.pIndex);
    pVisual->AttachVertexDecl(Buffers.pDecl);
    for (TSU32 i = 0; i < g_u32StreamCount; ++i)
        pVisual->AttachVertexData(i, Buffers.apStreams[i]);
    // The visual holds its own references; the loader's go with Buffers.
    m_pVisual            = pVisual;
    m_bInstancingEnabled = bInstancing;
    if (m_bInstancingEnabled)
        AttachInstanceStream(*m_pVisual);
    return true;
}

void eCMeshResource2::OnSaveData(eCResourceOutputStream2 & a_Out)
{
    char const * pcRefusal = nullptr;
    // The pointer stays null unless WriteDataBlock gives a reason, and the message below falls
    // back to a general text in that case.
    if (WriteDataBlock(a_Out, &pcRefusal))
        return;
    // An empty or partial block must never replace the mesh's file.
    a_Out.SetWriteFailed();
    bCString const strFile = GetFileName();
    g_RKReportDataFault(bCString::GetFormattedString("eCMeshResource2: the mesh \"%s\" is not saved: %s",
                                                     strFile.IsEmpty() ? "(unnamed)" : strFile.GetText(),
                                                     pcRefusal ? pcRefusal : "its data cannot be written")
                            .GetText(),
                        g_pcSource, __LINE__);
}

bool eCMeshResource2::WriteDataBlock(bCOStream & a_Stream, char const ** a_ppcRefusal) const
{
    // The refusals all come before the first byte is written, so a refused mesh leaves the stream
    // as it was.
    auto Refuse = [a_ppcRefusal](char const * a_pcWhy)
    {
        if (a_ppcRefusal)
            *a_ppcRefusal = a_pcWhy;
        return false;
    };
    if (!m_pVisual)
        return Refuse("it has no visual");
    eCGfxVertexDecl * pDecl = nullptr;
    m_pVisual->GetAttachedVertexDecl(pDecl);
    SElement aElements[64];
    TSU32    u32Count = 64;
    if (!pDecl || pDecl->GetDeclaration(aElements, u32Count) != bEResult_Ok || u32Count < 1)
        return Refuse("its visual has no vertex declaration");
    // The count includes the end element, and the record holds a second one after it. With 15
    // entries the list fills slots 0 to 14 and the second end element takes slot 15, the last one.
    if (u32Count >= ms_u32ElementSlots)
        return Refuse("its vertex declaration has 16 or more entries, the end element included");
    SRecord           Record;
    eCGfxVertexData * apStreams[g_u32StreamCount] = {};
    eCGfxIndexData *  pIndex                      = nullptr;
    for (TSU32 i = 0; i < g_u32StreamCount; ++i)
    {
        m_pVisual->GetAttachedVertexData(i, apStreams[i]);
        if (apStreams[i] && apStreams[i]->GetBufferDescription(Record.aStreams[i]) != bEResult_Ok)
            return Refuse("a vertex stream cannot be described");
    }
    if (!apStreams[0])
        return Refuse("its visual has no vertex data on stream 0");
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    m_pVisual->GetDrawCallDescription(DrawCall);
    m_pVisual->GetAttachedIndexData(pIndex);
    // An indexed draw without indices could not be restored from the block, while a mesh that
    // draws unindexed may be saved without index data.
    if ((DrawCall.m_u32DrawKind & 0xFF) != 0 && !pIndex)
        return Refuse("its visual draws indexed but has no index data");
    if (pIndex && pIndex->GetBufferDescription(Record.Index) != bEResult_Ok)
        return Refuse("its index data cannot be described");
    if (!pIndex)
    {
        Record.Index             = SIndexDesc();
        Record.Index.m_u32Format = 0;
    }

    // Read-only locks: saving never changes the buffers.
    TSU8 * apBytes[g_u32StreamCount] = {};
    TSU8 * pIndexBytes               = nullptr;
    // Only buffers with a non-null byte pointer are unlocked, so it can be called when just some
    // of the locks have been taken.
    auto   UnlockAll                 = [&]()
    {
        for (TSU32 i = 0; i < g_u32StreamCount; ++i)
            if (apBytes[i])
                apStreams[i]->UnlockBuffer();
        if (pIndexBytes)
            pIndex->UnlockBuffer();
    };
    for (TSU32 i = 0; i < g_u32StreamCount; ++i)
        if (apStreams[i] &&
            (apStreams[i]->LockBuffer(0, 0, g_u32LockReadOnly, &apBytes[i]) != bEResult_Ok || !apBytes[i]))
        {
            // The stream that failed is unlocked and cleared on its own, then UnlockAll handles
            // the ones locked before it.
            apStreams[i]->UnlockBuffer();
            apBytes[i] = nullptr;
            UnlockAll();
            return Refuse("a vertex stream cannot be locked");
        }
    if (pIndex && (pIndex->LockBuffer(0, 0, g_u32LockReadOnly, &pIndexBytes) != bEResult_Ok || !pIndexBytes))
    {
        pIndex->UnlockBuffer();
        pIndexBytes = nullptr;
        UnlockAll();
        return Refuse("its index data cannot be locked");
    }

    // The device's list ends with the end element; the record carries it twice.
    for (TSU32 i = 0; i < ms_u32ElementSlots; ++i)
    {
        // With three elements and the end element the count is 4: slots 0 to 3 are copied, slot 4
        // gets the second end element and slots 5 to 15 are zero. On loading, CheckRecord stops at
        // slot 3 and counts three elements.
        SElement Element = {};
        if (i < u32Count)
            Element = aElements[i];
        else if (i == u32Count)
            Element = g_EndDclElement;
        WriteElement(a_Stream, Element);
    }
    // An absent stream still gets its 20 bytes of description, because the reader expects three of
    // them at fixed places.
    for (TSU32 i = 0; i < g_u32StreamCount; ++i)
        WriteStreamDesc(a_Stream, apStreams[i] ? Record.aStreams[i] : SStreamDesc());
    WriteIndexDesc(a_Stream, Record.Index);
    // Same order as in ReadDataBlock; the sizes come from the descriptions just written, so the
    // reader asks for exactly these bytes.
    for (TSU32 i = 0; i < g_u32StreamCount; ++i)
        if (apBytes[i])
            a_Stream.Write(apBytes[i], Record.aStreams[i].m_u32Size);
    if (pIndexBytes)
        a_Stream.Write(pIndexBytes, Record.Index.m_u32Size);
    // This is the one trailing byte that ReadDataBlock counts when it checks the sizes.
    a_Stream.Write(m_bInstancingEnabled);
    UnlockAll();
    return true;
}

void eCMeshResource2::OnUnloadData()
{
    // Sub-meshes, boundary and lightmaps stay, so the data can be loaded again and checked against
    // the same ranges.
    ReleaseVisual();
    // Copies queued for the visual are of no use without it; their room goes too.
    m_arrRenderInstances.RemoveAll();
}

void eCMeshResource2::OnPrefetchData(TSI32 a_iParam)
{
    // The lightmaps are asked for with parameter 0, while the materials get the caller's
    // parameter. Empty slots and sub-meshes without a material are skipped.
    for (eCImageResource2 * pLightmap : m_arrLightmaps)
        if (pLightmap)
            pLightmap->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
        if (eCMaterialResource2 * pMaterial = m_arrSubMeshes[i].GetMaterial())
            pMaterial->PrefetchData(a_iParam, nullptr, eEResourceLoadMode_Lazy);
}

void eCMeshResource2::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // The mesh adds no entries of its own; the lists are handed to each sub-mesh in turn and are
    // not cleared first.
    for (TSI32 i = 0; i < m_arrSubMeshes.GetCount(); ++i)
        m_arrSubMeshes[i].GetDependencies(a_arrFiles, a_arrMoreFiles, a_arrTemplates);
}

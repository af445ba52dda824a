/*
 * Hands out pointers to file bytes, either by mapping the file through the system or by pointing
 * into the memory a buffered stream has already loaded. A mapping holds a reference on its stream,
 * so the bytes outlive the caller's own use of that stream. Physical and buffered mappings also
 * take a reference on themselves for an open view and drop it at unmapping. Packed files read in
 * place add their data offset and pass the request on to a mapping of the volume file.
 */
#include "archivist/ts_filemapping.h"

#include <algorithm>

#include "archivist/ts_filestream.h"

// ---------------------------------------------------------------------------
// CRKFileMapping
// ---------------------------------------------------------------------------

TSU32 CRKFileMapping::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKFileMapping2)
        return g_RKAnswerInterface(static_cast<IRKFileMapping2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

// Rounds the offset down to the granularity and enlarges the size by the same amount, so the end
// of the view stays put. With a granularity of 65536, offset 70000 and size 100 become offset
// 65536 and size 4564, and the data pointer is the view plus 4464.
bool CRKFileMapping::MapAlignedView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size, void ** a_ppView, void ** a_ppData)
{
    if (!a_ppView || a_Size == 0)
        return false;
    TSU64 u64Delta = 0;
    // Offset 0 is aligned already, so the granularity is not asked for.
    if (a_Offset != 0)
    {
        TSU32 Granularity = 0;
        if (!g_RKGetSystemAllocationGranularity(Granularity) || Granularity == 0)
            return false;
        u64Delta = a_Offset % Granularity;
        // The enlarged size must still fit 32 bits, or the addition below would wrap to a tiny
        // view.
        if (static_cast<TSU64>(a_Size) + u64Delta > 0xFFFFFFFFu)
            return false;
        a_Size += static_cast<TSU32>(u64Delta);
        a_Offset -= u64Delta;
    }
    // Virtual call: the derived class makes the view and counts it.
    void * pView = MapView(a_Access, a_Offset, a_Size);
    if (!pView)
        return false;
    *a_ppView = pView;
    if (a_ppData)
        *a_ppData = static_cast<TSU8 *>(pView) + u64Delta;
    return true;
}

// ---------------------------------------------------------------------------
// CRKPhysicalFileMapping
// ---------------------------------------------------------------------------

CRKPhysicalFileMapping::CRKPhysicalFileMapping(void * a_hMapping, IRKFileStream2 * a_pStream)
    : m_hMapping(a_hMapping), m_pStream(a_pStream)
{
    if (m_pStream)
        m_pStream->AddRef();
}

CRKPhysicalFileMapping::~CRKPhysicalFileMapping()
{
    // The system mapping is closed before the stream reference goes, since that release may close
    // the file under it.
    if (m_hMapping)
        g_RKCloseFileMapping(m_hMapping);
    if (m_pStream)
        m_pStream->Release();
}

void * CRKPhysicalFileMapping::MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size)
{
    void * pView = g_RKMapViewOfFile(m_hMapping, a_Access, a_Offset, a_Size);
    // A failed mapping takes no reference, because there will be no unmapping to give it back.
    if (pView)
        AddRef();
    return pView;
}

bool CRKPhysicalFileMapping::UnmapView(const void * a_pView)
{
    if (!g_RKUnmapViewOfFile(a_pView))
        return false;
    // This may drop the last reference and destroy the object, so no member is touched afterwards.
    Release();
    return true;
}

// ---------------------------------------------------------------------------
// Buffered mappings
// ---------------------------------------------------------------------------

CRKBufferedFileMappingBase::CRKBufferedFileMappingBase()
    : m_pStream(nullptr), m_pMemory(nullptr), m_StreamSize(0), m_Protection(ERKFileMapProtection_ReadOnly),
      m_MappedSize(0)
{
}

CRKBufferedFileMappingBase::~CRKBufferedFileMappingBase()
{
    // An open view holds a reference on the mapping, so a destruction through Release finds the
    // list empty.
    if (m_pStream && m_Views.empty())
        m_pStream->Release();
}

// The result is a mask tested against the requested access bits. Protection 0x20 gives 0x03, so
// access 0x04 passes while 0x06 is refused for its 0x02 bit. An unlisted protection forbids
// nothing here; SetStream has to keep it out.
TSU32 CRKBufferedFileMappingBase::GetForbiddenAccess(TSU32 a_Protection)
{
    switch (a_Protection)
    {
    case 0x02:
        return 0x23;
    case 0x04:
        return 0x21;
    case 0x08:
        return 0x24;
    case 0x20:
        return 0x03;
    case 0x40:
        return 0x01;
    default:
        return 0;
    }
}

bool CRKBufferedFileMappingBase::SetStream(IRKFileStream2 * a_pStream, CRKMemoryStream * a_pMemory, TSU32 a_StreamSize,
                                           TSU32 a_Protection, TSU64 a_Size)
{
    // Open views point into the present memory, so the stream cannot be exchanged under them.
    if (!a_pStream || !a_pMemory || !m_Views.empty())
        return false;
    if ((a_Protection != ERKFileMapProtection_ReadOnly && a_Protection != 0x20) || (a_Size >> 32) != 0 ||
        a_Size > a_StreamSize)
        return false;
    // The new reference comes first, so setting the same stream again cannot destroy it in
    // between.
    a_pStream->AddRef();
    if (m_pStream)
        m_pStream->Release();
    m_pStream    = a_pStream;
    // The memory is borrowed without a reference of its own; the stream reference stands for it.
    m_pMemory    = a_pMemory;
    m_StreamSize = a_StreamSize;
    m_Protection = a_Protection;
    m_MappedSize = a_Size;
    return true;
}

void * CRKBufferedFileMappingBase::MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size)
{
    if (!m_pMemory || (a_Access & GetForbiddenAccess(m_Protection)))
        return nullptr;
    // With the high word zero, the 64-bit sum cannot wrap. The bound is the stream's size, not the
    // size given to SetStream.
    if ((a_Offset >> 32) != 0 || a_Offset + a_Size > m_StreamSize)
        return nullptr;
    void * pView = m_pMemory->GetBuffer() + a_Offset;
    // The same address may be listed several times, once for each view opened on it.
    m_Views.push_back(pView);
    AddRef();
    return pView;
}

bool CRKBufferedFileMappingBase::UnmapView(const void * a_pView)
{
    auto It = std::find(m_Views.rbegin(), m_Views.rend(), a_pView);
    if (It == m_Views.rend())
        return false;
    // The base of a reverse iterator lies one element further on, hence the step by next. With
    // views A, B, A, unmapping A erases the last entry and leaves A, B.
    m_Views.erase(std::next(It).base());
    Release();
    return true;
}

bool CRKPhysicalBufferedFileMapping::SetStream(CRKPhysicalBufferedFileStream * a_pStream, TSU32 a_Protection,
                                               TSU64 a_Size)
{
    if (!a_pStream)
        return false;
    return CRKBufferedFileMappingBase::SetStream(a_pStream, a_pStream->GetMemoryStream(), a_pStream->GetSize(),
                                                 a_Protection, a_Size);
}

bool CRKPackedBufferedFileMapping::SetStream(CRKPackedBufferedFileStream * a_pStream, TSU32 a_Protection, TSU64 a_Size)
{
    if (!a_pStream)
        return false;
    return CRKBufferedFileMappingBase::SetStream(a_pStream, a_pStream->GetMemoryStream(), a_pStream->GetSize(),
                                                 a_Protection, a_Size);
}

// ---------------------------------------------------------------------------
// CRKPackedDirectFileMapping
// ---------------------------------------------------------------------------

CRKPackedDirectFileMapping::CRKPackedDirectFileMapping() : m_pStream(nullptr), m_pVolumeMapping(nullptr) {}

CRKPackedDirectFileMapping::~CRKPackedDirectFileMapping()
{
    ReleaseAll();
}

void CRKPackedDirectFileMapping::ReleaseAll()
{
    if (m_pVolumeMapping)
        m_pVolumeMapping->Release();
    m_pVolumeMapping = nullptr;
    if (m_pStream)
        m_pStream->Release();
    m_pStream = nullptr;
}

bool CRKPackedDirectFileMapping::SetStream(CRKPackedDirectFileStream * a_pStream, ERKFileMapProtection a_Protection,
                                           TSU64 a_Size)
{
    if (!a_pStream || !a_pStream->GetVolumeStream())
        return false;
    // The volume file is mapped from its start through the last byte of this
    // file, so every view inside the file is covered whatever size was asked.
    TSU64 u64End = a_pStream->GetBaseOffset() + a_pStream->GetSize();
    (void)a_Size;
    // The new mapping is made before the old one is released, so a failure leaves the object as it
    // was.
    IRKFileMapping2 * pVolumeMapping = a_pStream->GetVolumeStream()->CreateMapping(a_Protection, u64End);
    if (!pVolumeMapping)
        return false;
    a_pStream->AddRef();
    ReleaseAll();
    m_pStream        = a_pStream;
    m_pVolumeMapping = pVolumeMapping;
    return true;
}

bool CRKPackedDirectFileMapping::InRange(TSU64 a_Offset, TSU32 a_Size) const
{
    // Subtracting instead of adding avoids overflow. In a file of 1000 bytes, offset 900 with size
    // 101 fails because only 100 bytes remain.
    return m_pStream && a_Offset <= m_pStream->GetSize() && a_Size <= m_pStream->GetSize() - a_Offset;
}

bool CRKPackedDirectFileMapping::MapAlignedView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size, void ** a_ppView,
                                                void ** a_ppData)
{
    if (!a_ppView || a_Size == 0 || !m_pVolumeMapping || !InRange(a_Offset, a_Size))
        return false;
    // Alignment has to be worked out on the volume offset, as the file's data may start anywhere.
    // The view can therefore begin before this file's bytes, and only the data pointer marks the
    // requested one.
    return m_pVolumeMapping->MapAlignedView(a_Access, m_pStream->GetBaseOffset() + a_Offset, a_Size, a_ppView,
                                            a_ppData);
}

void * CRKPackedDirectFileMapping::MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size)
{
    if (!m_pVolumeMapping || a_Size == 0 || !InRange(a_Offset, a_Size))
        return nullptr;
    // No reference is taken on this object for the view; the volume mapping does the counting.
    return m_pVolumeMapping->MapView(a_Access, m_pStream->GetBaseOffset() + a_Offset, a_Size);
}

bool CRKPackedDirectFileMapping::UnmapView(const void * a_pView)
{
    return m_pVolumeMapping && m_pVolumeMapping->UnmapView(a_pView);
}

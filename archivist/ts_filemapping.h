#ifndef TS_FILEMAPPING_H_INCLUDED
#define TS_FILEMAPPING_H_INCLUDED

// Memory views of open files: system mappings of physical files, views into
// the memory of buffered streams, and views of the volume file for packed
// files read in place.

#include <vector>

#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkunknown.h"

class IRKFileStream2;
class CRKPhysicalFileStream;
class CRKPhysicalBufferedFileStream;
class CRKPackedBufferedFileStream;
class CRKPackedDirectFileStream;
class CRKMemoryStream;

// {1ED7F719-9F43-40A9-80F9-696205CDBB32}
constexpr RKGUID IID_IRKFileMapping2 = {0x1ED7F719, 0x9F43, 0x40A9, {0x80, 0xF9, 0x69, 0x62, 0x05, 0xCD, 0xBB, 0x32}};

class IRKFileMapping2 : public virtual IRKUnknown
{
public:
    // Maps a view starting at or before a_Offset (aligned down to the
    // allocation granularity); *a_ppView receives the view to unmap and
    // *a_ppData (when asked) the address of the byte at a_Offset.
    virtual bool   MapAlignedView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size, void ** a_ppView, void ** a_ppData) = 0;
    virtual void * MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size)                                            = 0;
    virtual bool   UnmapView(const void * a_pView)                                                                  = 0;

protected:
    ~IRKFileMapping2() = default;
};

class CRKFileMapping : public CRKUnknown, public IRKFileMapping2
{
public:
    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;
    bool  MapAlignedView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size, void ** a_ppView, void ** a_ppData) override;
};

class CRKPhysicalFileMapping : public CRKFileMapping
{
public:
    // Takes the system mapping handle and one reference on the stream.
    CRKPhysicalFileMapping(void * a_hMapping, IRKFileStream2 * a_pStream);
    ~CRKPhysicalFileMapping() override;

    void * MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size) override;
    bool   UnmapView(const void * a_pView) override;

private:
    void *           m_hMapping;
    IRKFileStream2 * m_pStream;
};

// Views into the memory of a buffered stream. Each open view holds one
// reference on the mapping.
class CRKBufferedFileMappingBase : public CRKFileMapping
{
public:
    ~CRKBufferedFileMappingBase() override;

    void * MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size) override;
    bool   UnmapView(const void * a_pView) override;

    // The access bits a protection forbids.
    static TSU32 GetForbiddenAccess(TSU32 a_Protection);

    TSU32       GetProtection() const { return m_Protection; }
    TSU64       GetMappedSize() const { return m_MappedSize; }
    std::size_t GetOpenViewCount() const { return m_Views.size(); }

protected:
    CRKBufferedFileMappingBase();
    // Takes one reference on the stream; false while views are open.
    bool SetStream(IRKFileStream2 * a_pStream, CRKMemoryStream * a_pMemory, TSU32 a_StreamSize, TSU32 a_Protection,
                   TSU64 a_Size);

private:
    IRKFileStream2 *          m_pStream;
    CRKMemoryStream *         m_pMemory;
    TSU32                     m_StreamSize;
    TSU32                     m_Protection;
    TSU64                     m_MappedSize;
    std::vector<const void *> m_Views;
};

class CRKPhysicalBufferedFileMapping : public CRKBufferedFileMappingBase
{
public:
    bool SetStream(CRKPhysicalBufferedFileStream * a_pStream, TSU32 a_Protection, TSU64 a_Size);
};

class CRKPackedBufferedFileMapping : public CRKBufferedFileMappingBase
{
public:
    bool SetStream(CRKPackedBufferedFileStream * a_pStream, TSU32 a_Protection, TSU64 a_Size);
};

// Views of the volume file at the packed file's data offset. The volume
// file is mapped from its start to the end of this file's bytes, and every
// view is checked to stay inside the packed file.
class CRKPackedDirectFileMapping : public CRKFileMapping
{
public:
    CRKPackedDirectFileMapping();
    ~CRKPackedDirectFileMapping() override;

    bool   MapAlignedView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size, void ** a_ppView, void ** a_ppData) override;
    void * MapView(TSU32 a_Access, TSU64 a_Offset, TSU32 a_Size) override;
    bool   UnmapView(const void * a_pView) override;

    // Takes one reference on the stream and maps its volume file; false when
    // the mapping cannot be made.
    bool SetStream(CRKPackedDirectFileStream * a_pStream, ERKFileMapProtection a_Protection, TSU64 a_Size);

private:
    bool InRange(TSU64 a_Offset, TSU32 a_Size) const;
    void ReleaseAll();

    CRKPackedDirectFileStream * m_pStream;
    IRKFileMapping2 *           m_pVolumeMapping;
};

#endif

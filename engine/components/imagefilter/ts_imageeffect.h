#ifndef TS_IMAGEEFFECT_H_INCLUDED
#define TS_IMAGEEFFECT_H_INCLUDED

// eCImageEffect: an image effect document, a named graph of image filters.
// "ImageFilter" holds the filters (one reference each); the connections
// live in the filters' inputs and are turned into a link list only for the
// stored forms: (Source, SourceIndex, Dest, DestIndex), filter positions in
// the array, Source -1 for a source that is not part of this effect.
//
// Execute asks every filter for the frame buffer (AddJobs(-1)) and runs the
// job list: frame-buffer filters draw into the bound target, after the
// texture filters they read. The walk's schedule is kept and replayed while
// the filter array and the filters' schedule count stand (see
// eCImageFilterSchedule); a copy of the effect walks anew. Empty entries (a stored filter of an unknown
// class) are skipped by every walk; the effect loads with the rest.
//
// Stored forms: raw ".xieff" files in "#K4:/data/raw/library/imageeffects/"
// (root "Document", the "ImageFilter" element, then one "Link" element per
// link with four integer attributes, a missing one reading 0); compiled,
// after the properties: u16 1, u8 1, u32 n, then n links of four s32. A
// link count above ms_u32MaxLinks or beyond the bytes left reads no link
// and fails the stream.

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"
#include "engine/io/archivesystem/ts_docobject.h"

class ENGINE_EXPORT eCImageEffect : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(eCImageEffect, eCDocObject)

public:
    struct eSImageFilterLink
    {
        TSI32 m_iSource;
        TSI32 m_iSourceIndex;
        TSI32 m_iDest;
        TSI32 m_iDestIndex;
    };
    static_assert(sizeof(eSImageFilterLink) == 16);

    typedef bTRefPropertyArray<eCImageFilterBase *> eCFilterArray;
    typedef bTValArray<eSImageFilterLink>           eCLinkArray;

    // The most links one stored effect may count.
    static constexpr TSU32 ms_u32MaxLinks = 4096;

public:
    eCImageEffect();
    eCImageEffect(eCImageEffect const & a_Source);
    eCImageEffect & operator=(eCImageEffect const & a_Source);
    ~eCImageEffect() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    bCString        GetRawExt() const override;
    bCString        GetRawPath() const override;
    static bCString GetClassRawExt();  // ".xieff"
    static bCString GetClassRawPath(); // "#K4:/data/raw/library/imageeffects/"
    // A document of another class is released and null answered.
    static eCImageEffect * LoadRaw(bCString const & a_strPath);
    static eCImageEffect * LoadBinary(bCIStream & a_Stream);

    virtual TSBool OnResetResources(TSBool a_bFlag);
    virtual TSBool OnRestoreResources(TSBool a_bFlag);

public:
    eCFilterArray const & GetImageFilter() const { return m_arrImageFilter; }
    eCFilterArray &       AccessImageFilter() { return m_arrImageFilter; }
    void                  SetImageFilter(eCFilterArray const & a_arrFilters);

    // Runs the graph once; true.
    TSBool Execute();

    // The connections as links, appended; true.
    TSBool CollectLinks(eCLinkArray & a_arrLinks) const;
    // Connects inputs from the links; true.
    TSBool ApplyLinks(eCLinkArray const & a_arrLinks);

private:
    void KeepUnreadFilterEntries(bCXMLParserNode const & a_Node);
    // False, with a data fault, when a filter read holds a setting it
    // cannot be drawn with (an effect filter's tile count past its bound).
    TSBool CheckFilters() const;

    eCFilterArray         m_arrImageFilter;
    eCImageFilterSchedule m_Schedule;
};

#endif

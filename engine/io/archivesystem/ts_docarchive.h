#ifndef TS_DOCARCHIVE_H_INCLUDED
#define TS_DOCARCHIVE_H_INCLUDED

// eCDocArchive: the documents of one kind (eCDocObject) and their compiled
// library. Load decides whether the library is current or must be built
// anew from the raw files:
//   - with the editor running, or when the library is not current, the raw
//     folder is imported and, when that gives at least one document, the
//     library is written anew;
//   - otherwise (or when the import found nothing) the library is read.
// A raw file that does not load (no document class named, say) is reported
// by name and left out; as no header names it, the library stays stale and
// every load imports and reports it again until the file is mended.
// A library is current when there is no raw folder at all, or when its
// headers name exactly the raw files of the listed extensions that the
// file-name cache holds (by name, without regard to case; a file of the
// extension outside the raw folder still counts for a header of its name)
// with their modification times.
//
// The compiled library is an archive file (strings are indices into its
// string table) whose body is:
//   4 bytes  magic "V001"
//   u8       header list version 1 (another version: the library does not
//            load, with a fault report)
//   u32      number of documents n
//   n times  u32 time high word, u32 time low word (the raw file's
//            modification time, 100 ns units since 1601), string raw file
//            name (title + extension)
//   n times  the document as an optional object record (eCDocObject::LoadBinary)
// A document that does not load is skipped (its class unknown or no
// document: passed over by its size). A library that is truncated, has
// another magic or header list version, or counts more headers than its
// bytes can hold does not
// load (false, with a fault report naming the file) and keeps no document.
//
// Documents stand in the order the file-name cache lists the raw files
// (sub-folders of the raw folder included) and the library keeps that
// order. The archive holds one reference on each document. Derived archives
// index the documents in OnRegisterDoc and drop the index in OnClearDocs.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "engine_export.h"

class bCIStream;

// One library: the compiled file is folder + name + extension; the raw files
// lie below the raw folder and carry one of the raw extensions (each with
// its dot).
struct ENGINE_EXPORT eSDocArchiveConfig
{
    bCString             m_strCompiledFolder;
    bCString             m_strCompiledName;
    bCString             m_strCompiledExt;
    bCString             m_strRawFolder;
    bTObjArray<bCString> m_arrRawExts;

    bCString GetCompiledPath() const { return m_strCompiledFolder + m_strCompiledName + m_strCompiledExt; }
};

class ENGINE_EXPORT eCDocArchive
{
public:
    // One document of a compiled library.
    struct ENGINE_EXPORT CHeader
    {
        TSU32    m_u32TimeHigh = 0;
        TSU32    m_u32TimeLow  = 0;
        bCString m_strFileName;
    };

    static constexpr char const * ms_pcMagic = "V001";

public:
    eCDocArchive();
    virtual ~eCDocArchive();
    eCDocArchive(eCDocArchive const &)             = delete;
    eCDocArchive & operator=(eCDocArchive const &) = delete;

public:
    // Releases every document (OnClearDocs) and takes the configuration.
    void                       Create(eSDocArchiveConfig const & a_Config);
    eSDocArchiveConfig const & GetConfig() const { return m_Config; }
    // Releases every document without OnClearDocs.
    void Destroy();

    TSBool Load();
    // False (and no document kept) for a library that cannot be opened or is
    // damaged.
    TSBool ReadBinary();
    // False when a document's raw file time cannot be read or the file
    // cannot be written. The library is written beside the old one
    // ("<library>.new") and renamed over it, so a failed write leaves the
    // old library whole.
    TSBool WriteBinary();
    // Releases every document (OnClearDocs), then imports the raw folder.
    TSBool ImportRaw();
    // SaveRaw of every document; true.
    TSBool ExportRaw();

    bTRefPropertyArray<eCDocObject *> &       GetDocuments() { return m_arrDocuments; }
    bTRefPropertyArray<eCDocObject *> const & GetDocuments() const { return m_arrDocuments; }

    // No raw folder, or a readable library whose headers are up to date.
    TSBool IsBinaryValid();
    // The walk of the file-name cache described above.
    TSBool IsUpToDate(bCString const & a_strRawFolder, bTObjArray<bCString> const & a_arrExts,
                      bTObjArray<CHeader> const & a_arrHeaders);
    // The cache knows the name and the file's modification time is the
    // header's.
    TSBool IsUpToDate(CHeader const & a_Header);
    TSBool IsUpToDate(bTObjArray<CHeader> const & a_arrHeaders);

protected:
    virtual void OnClearDocs();
    virtual void OnRegisterDoc(eCDocObject * a_pDoc);

    void ClearDocs();
    // Appends the document, announces it and drops the creator's reference
    // that it carried; false for null.
    TSBool RegisterDoc(eCDocObject * a_pDoc);
    TSBool ImportFile(bCString const & a_strPath);
    TSBool ExportFile(eCDocObject * a_pDoc);
    // Every raw file of the extensions below the folder (its path starts
    // with the folder's at a separator), in the cache's order. A file that
    // does not load is reported by name and passed over; true.
    TSBool ImportPath(bCString const & a_strRawFolder, bTObjArray<bCString> const & a_arrExts);
    TSBool CollectHeaders(bTObjArray<CHeader> & a_arrHeaders);

private:
    // The library's magic and header list; false, with the stream failed,
    // when they are not there, the list has another version or does not fit
    // the bytes left (what is wrong in *a_ppcFault when it is given).
    static TSBool ReadHeaders(bCIStream & a_Stream, bTObjArray<CHeader> & a_arrHeaders,
                              char const ** a_ppcFault = nullptr);
    void          ReportDamage(char const * a_pcWhat, TSI32 a_iLine) const;

    eSDocArchiveConfig                m_Config;
    bTRefPropertyArray<eCDocObject *> m_arrDocuments;
};

#endif

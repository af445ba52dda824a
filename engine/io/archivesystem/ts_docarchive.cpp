/*
 * Keeps the documents of one configuration in a reference-holding array and moves them between raw
 * files and one compiled library. Load picks the source: ImportPath walks the file-name cache and
 * builds documents from raw files, ReadBinary takes them from the library, and WriteBinary stores
 * the array again. Both sources add documents through RegisterDoc and start from ClearDocs, which
 * is where derived archives hook in. Headers and document records are paired by position, so both
 * are written and read in array order. The import and the currency check share one cache walk,
 * ForEachListedFile, and so see the same set of files.
 */
#include "engine/io/archivesystem/ts_docarchive.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "archivist/ts_node.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "corekit/ts_rkthread.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // WriteBinary stores this number and ReadHeaders accepts no other, so a change to the header
    // layout needs a new value here. The fault text in ReadHeaders spells the number out and has
    // to change with it.
    constexpr TSU8  g_u8HeaderListVersion = 1;
    constexpr TSU32 g_u32MagicSize        = 4;
    // A header takes two time words and a string index; a document record at
    // least its version and present flag.
    constexpr TSU64 g_u64MinDocumentBytes = 4 + 4 + 2 + 3;

    // Without a runtime state the answer is false, so Load then goes by IsBinaryValid alone.
    TSBool IsEditorRunning()
    {
        eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
        return pRuntime && pRuntime->IsEditorRunning();
    }

    // Touches A to Z and passes other bytes through, whatever the locale. Extension tests, path
    // tests and the map keys of IsUpToDate share it, so they agree on which names are equal.
    char ToLowerAscii(char a_cChar)
    {
        return a_cChar >= 'A' && a_cChar <= 'Z' ? static_cast<char>(a_cChar - 'A' + 'a') : a_cChar;
    }

    std::string Lower(bCString const & a_strText)
    {
        std::string strLower(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
        for (char & cChar : strLower)
            cChar = ToLowerAscii(cChar);
        return strLower;
    }

    // The name's extension (from its last dot) is one of the listed ones,
    // without regard to case. A name without extension never is.
    TSBool HasListedExtension(bCString const & a_strName, bTObjArray<bCString> const & a_arrExts)
    {
        // The extension keeps its dot: for "a.b.xcat" iDot is 3 and iLength 8 - 3 = 5, which
        // leaves ".xcat" to compare with the listed entries.
        TSI32 const iDot = a_strName.ReverseFind('.');
        if (iDot < 0)
            return TSFalse;
        char const * pcExtension = a_strName.GetText() + iDot;
        TSI32 const  iLength     = a_strName.GetLength() - iDot;
        for (TSI32 i = 0; i < a_arrExts.GetCount(); ++i)
        {
            bCString const & strListed = a_arrExts[i];
            // Equal lengths keep the loop below inside both texts and stop a listed ".xc" from
            // matching ".xcat".
            if (strListed.GetLength() != iLength)
                continue;
            TSI32 iChar = 0;
            while (iChar < iLength && ToLowerAscii(pcExtension[iChar]) == ToLowerAscii(strListed.GetText()[iChar]))
                ++iChar;
            if (iChar == iLength)
                return TSTrue;
        }
        return TSFalse;
    }

    TSBool IsSeparator(char a_cChar)
    {
        return a_cChar == '/' || a_cChar == '\\';
    }

    // The node's path starts with the folder's, without regard to case or to
    // the kind of separator, and the folder ends there at a separator: a
    // folder "raw" holds "raw/a.xcat" but not "raw2/a.xcat" or
    // "old/raw/a.xcat". An empty folder holds everything.
    TSBool LiesBelow(IRKFileSystemNode2 & a_Node, bCString const & a_strFolder)
    {
        bCString const strPath  = a_Node.GetPath();
        TSI32 const    iLength  = a_strFolder.GetLength();
        char const *   pcPath   = strPath.GetText();
        char const *   pcFolder = a_strFolder.GetText();
        if (iLength == 0)
            return TSTrue;
        // A path no longer than the folder cannot name something below it. The test also keeps
        // pcPath[iLength] at the end within the text.
        if (strPath.GetLength() <= iLength)
            return TSFalse;
        for (TSI32 i = 0; i < iLength; ++i)
            if (!(IsSeparator(pcPath[i]) && IsSeparator(pcFolder[i])) &&
                ToLowerAscii(pcPath[i]) != ToLowerAscii(pcFolder[i]))
                return TSFalse;
        // With folder "raw" and path "raw2/a.xcat" the three letters match, but pcPath[3] is '2',
        // so the answer is false. A folder given as "raw/" has matched its own separator in the
        // loop, so the character after it is free.
        return IsSeparator(pcFolder[iLength - 1]) || IsSeparator(pcPath[iLength]);
    }

    // Calls a_Visit with every entry of the file-name cache whose extension
    // is listed, until it answers false; false then.
    template <typename VISIT> TSBool ForEachListedFile(bTObjArray<bCString> const & a_arrExts, VISIT && a_Visit)
    {
        CFXVirtualFileSystem & System    = CFXVirtualFileSystem::GetInstance();
        void *                 pPosition = System.GetFileMapStartPosition();
        while (pPosition)
        {
            // The call moves pPosition on, and the walk ends when it becomes null. An entry
            // without a node is passed over.
            IRKFileSystemNode2 * pNode = System.GetNextFileMapNode(pPosition);
            if (!pNode)
                continue;
            bCString const strName = pNode->GetName();
            // The extension is tested first, so the visitor sees listed files only, and its false
            // ends the walk at once.
            if (HasListedExtension(strName, a_arrExts) && !a_Visit(*pNode, strName))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool SameTime(eCDocArchive::CHeader const & a_Header, SRKFileTime const & a_Time)
    {
        // Tests for equality, not for newer: a raw file replaced by an older copy counts as
        // changed too.
        return a_Header.m_u32TimeHigh == a_Time.HighDateTime && a_Header.m_u32TimeLow == a_Time.LowDateTime;
    }

    // The compiled library opened for reading, its archive header taken.
    TSBool OpenLibrary(bCString const & a_strPath, eCArchiveFile & a_File)
    {
        return eCArchiveManager::GetInstance().GetFile(a_strPath, a_File) && a_File.Open(bEArchiveFileAccessMode_Read);
    }
} // namespace

eCDocArchive::eCDocArchive() = default;

eCDocArchive::~eCDocArchive() = default;

void eCDocArchive::Create(eSDocArchiveConfig const & a_Config)
{
    // Runs before the configuration is replaced, so OnClearDocs still sees the old one through
    // GetConfig.
    ClearDocs();
    m_Config = a_Config;
}

void eCDocArchive::Destroy()
{
    m_arrDocuments.RemoveAll();
}

void eCDocArchive::OnClearDocs() {}

void eCDocArchive::OnRegisterDoc(eCDocObject *) {}

void eCDocArchive::ClearDocs()
{
    // The array lets go of its references before the hook runs. An OnClearDocs override finds no
    // documents and must drop its own pointers without following them, since the objects may be
    // gone.
    m_arrDocuments.RemoveAll();
    OnClearDocs();
}

TSBool eCDocArchive::RegisterDoc(eCDocObject * a_pDoc)
{
    if (!a_pDoc)
        return TSFalse;
    // The array takes its reference before the creator's is released: a new document goes from one
    // reference to two and back to one. Released first, it would be destroyed before the array
    // held it. OnRegisterDoc runs in between, with the document already in the array.
    m_arrDocuments.Add(a_pDoc);
    OnRegisterDoc(a_pDoc);
    a_pDoc->ReleaseReference();
    return TSTrue;
}

TSBool eCDocArchive::ImportFile(bCString const & a_strPath)
{
    // A raw file that does not load gives null here, which RegisterDoc turns into false without
    // touching the array.
    return RegisterDoc(eCDocObject::LoadRaw(a_strPath));
}

TSBool eCDocArchive::ExportFile(eCDocObject * a_pDoc)
{
    return a_pDoc && a_pDoc->SaveRaw();
}

// --- loading --------------------------------------------------------------------------------

TSBool eCDocArchive::Load()
{
    // With the editor running the library is not even looked at, so raw edits are imported on each
    // Load.
    if (IsEditorRunning() || !IsBinaryValid())
    {
        ClearDocs();
        // ImportPath appends and answers true even when nothing was found, so the array is cleared
        // before it and the document count decides whether the import counts.
        if (ImportPath(m_Config.m_strRawFolder, m_Config.m_arrRawExts) && m_arrDocuments.GetCount() > 0)
        {
            // The result is not passed on: the imported documents are in memory and usable even
            // when the library cannot be written, on a read-only volume for example.
            WriteBinary();
            return TSTrue;
        }
    }
    // Also the fallback after an import without documents: a library that failed the currency
    // check is then still read, and ReadBinary alone decides whether it can be used.
    return ReadBinary();
}

TSBool eCDocArchive::ImportRaw()
{
    ClearDocs();
    return ImportPath(m_Config.m_strRawFolder, m_Config.m_arrRawExts);
}

TSBool eCDocArchive::ExportRaw()
{
    for (TSI32 i = 0; i < m_arrDocuments.GetCount(); ++i)
        ExportFile(m_arrDocuments[i]);
    return TSTrue;
}

TSBool eCDocArchive::ImportPath(bCString const & a_strRawFolder, bTObjArray<bCString> const & a_arrExts)
{
    // A raw file that does not load was reported by its reader; the import
    // goes on with the next, so one bad file costs only its own document.
    return ForEachListedFile(a_arrExts,
                             [&](IRKFileSystemNode2 & a_Node, bCString const &)
                             {
                                 if (LiesBelow(a_Node, a_strRawFolder))
                                     ImportFile(a_Node.GetPath());
                                 return TSTrue;
                             });
}

// --- the compiled library -------------------------------------------------------------------

void eCDocArchive::ReportDamage(char const * a_pcWhat, TSI32 a_iLine) const
{
    bCString strText;
    // a_pcWhat completes the sentence, so fault texts begin with a verb. The line number comes
    // from the caller, so that the report points at the check that failed.
    strText.Format("eCDocArchive::ReadBinary - the compiled library %s %s", m_Config.GetCompiledPath().GetText(),
                   a_pcWhat);
    g_RKReportDataFault(strText.GetText(), "engine/io/archivesystem/ts_docarchive", a_iLine);
}

TSBool eCDocArchive::ReadHeaders(bCIStream & a_Stream, bTObjArray<CHeader> & a_arrHeaders, char const ** a_ppcFault)
{
    // Fails the stream as well, so that a caller looking only at IsFailed stops too. The text is
    // handed out as a bare pointer and must outlive this call, as the string literals passed here
    // do.
    auto const Fail = [&](char const * a_pcFault)
    {
        if (a_ppcFault)
            *a_ppcFault = a_pcFault;
        a_Stream.SetFailed();
        return TSFalse;
    };
    char acMagic[g_u32MagicSize] = {};
    if (a_Stream.Read(acMagic, g_u32MagicSize) != g_u32MagicSize ||
        std::memcmp(acMagic, ms_pcMagic, g_u32MagicSize) != 0)
        return Fail("has no document library");
    TSU8  u8Version = 0;
    TSU32 u32Count  = 0;
    a_Stream.Read(u8Version);
    // A stream that ended before the version byte is left to the size check below, so it is not
    // reported as a wrong version.
    if (!a_Stream.IsFailed() && u8Version != g_u8HeaderListVersion)
        return Fail("has a header list of another version than 1");
    a_Stream.Read(u32Count);
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // Checked before any header is added, so a damaged count cannot make the array grow. At 13
    // bytes a document, 1300 remaining bytes allow a count of 100, while 101 needs 1313 and fails.
    // The product is 64 bits wide and cannot wrap. The upper limit keeps the count within TSI32,
    // the index type of the arrays. A negative remaining size skips the size test, and the loop
    // then relies on IsFailed.
    if (a_Stream.IsFailed() || u32Count > 0x7FFFFFFFu ||
        (i64Remaining >= 0 && u32Count * g_u64MinDocumentBytes > static_cast<TSU64>(i64Remaining)))
        return Fail("has a header list longer than the file");
    a_arrHeaders.RemoveAll();
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        CHeader & Header = a_arrHeaders.AddNew();
        a_Stream.Read(Header.m_u32TimeHigh);
        a_Stream.Read(Header.m_u32TimeLow);
        a_Stream.Read(Header.m_strFileName);
    }
    // A stream that ends inside the list returns false without a fault text, and the last header
    // may be half read. ReadBinary supplies its own wording for that case.
    return !a_Stream.IsFailed();
}

TSBool eCDocArchive::ReadBinary()
{
    ClearDocs();
    eCArchiveFile File;
    if (!OpenLibrary(m_Config.GetCompiledPath(), File))
        return TSFalse;
    bTObjArray<CHeader> arrHeaders;
    char const *        pcFault = nullptr;
    if (!ReadHeaders(File, arrHeaders, &pcFault))
    {
        ReportDamage(pcFault ? pcFault : "ends inside its header list", __LINE__);
        return TSFalse;
    }
    for (TSI32 i = 0; i < arrHeaders.GetCount() && !File.IsFailed(); ++i)
    {
        // Null has two meanings: with the stream intact the document was skipped, with the stream
        // failed the loop ends. The index moves on in both cases, so the next document still meets
        // its own header.
        eCDocObject * pDoc = eCDocObject::LoadBinary(File);
        if (!pDoc)
            continue;
        // Set before RegisterDoc, so that OnRegisterDoc can index the document by its title.
        pDoc->SetFileTitleA(eCArchiveManager::GetInstance().PathGetFileTitle(arrHeaders[i].m_strFileName));
        RegisterDoc(pDoc);
    }
    // Tested after the loop to catch a failure in the last document too. The documents registered
    // so far go through ClearDocs, so a derived index is emptied with them.
    if (File.IsFailed())
    {
        ClearDocs();
        ReportDamage("ends inside its documents or holds a damaged document", __LINE__);
        return TSFalse;
    }
    return TSTrue;
}

TSBool eCDocArchive::CollectHeaders(bTObjArray<CHeader> & a_arrHeaders)
{
    a_arrHeaders.RemoveAll();
    for (TSI32 i = 0; i < m_arrDocuments.GetCount(); ++i)
    {
        eCDocObject * pDoc = m_arrDocuments[i];
        SRKFileTime   Time{};
        // One document without a readable raw time gives up the whole list: leaving out its header
        // would shift the later ones against their documents.
        if (!pDoc || !pDoc->GetRawFileTime(Time))
            return TSFalse;
        CHeader & Header     = a_arrHeaders.AddNew();
        Header.m_u32TimeHigh = Time.HighDateTime;
        Header.m_u32TimeLow  = Time.LowDateTime;
        Header.m_strFileName = pDoc->GetRawFileName();
    }
    return TSTrue;
}

TSBool eCDocArchive::WriteBinary()
{
    bTObjArray<CHeader> arrHeaders;
    // Collected before anything is opened, so a missing raw time leaves the library untouched.
    if (!CollectHeaders(arrHeaders))
        return TSFalse;
    // Written whole in memory, then beside the library and renamed over it:
    // a write that fails (a full disk, a read-only mount) leaves the old
    // library whole. Every program on the volume that finds the library
    // missing or stale compiles it, so it is a shared file: the temporary is
    // this process's own.
    bCString const  strTarget = m_Config.GetCompiledPath();
    // Declared before File, so that it is destroyed after the archive file that writes into it.
    CFXMemoryStream Content;
    eCArchiveFile   File(strTarget);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return TSFalse;
    File.Write(ms_pcMagic, g_u32MagicSize);
    File.Write(g_u8HeaderListVersion);
    File.Write(static_cast<TSU32>(arrHeaders.GetCount()));
    for (TSI32 i = 0; i < arrHeaders.GetCount(); ++i)
    {
        File.Write(arrHeaders[i].m_u32TimeHigh);
        File.Write(arrHeaders[i].m_u32TimeLow);
        File.Write(arrHeaders[i].m_strFileName);
    }
    // Same order as the headers above, because ReadBinary pairs header i with document i.
    for (TSI32 i = 0; i < m_arrDocuments.GetCount(); ++i)
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(m_arrDocuments[i])).Write(File);
    // Close has to succeed before Content is taken, and a failed Close never reaches the save that
    // replaces the old library.
    return File.Close() &&
           eCArchiveManager::GetInstance().SaveSharedFile(strTarget, Content.GetData(), Content.GetSize());
}

// --- currency -------------------------------------------------------------------------------

TSBool eCDocArchive::IsBinaryValid()
{
    // Without raw files there is nothing to compile from, so the answer is true even when the
    // library is missing; ReadBinary then finds that out.
    if (!CFXVirtualFileSystem::GetInstance().PathExists(m_Config.m_strRawFolder))
        return TSTrue;
    eCArchiveFile File;
    if (!OpenLibrary(m_Config.GetCompiledPath(), File))
        return TSFalse;
    bTObjArray<CHeader> arrHeaders;
    // No fault text is asked for and nothing is reported: a damaged library counts as stale, and
    // Load tries the import first.
    if (!ReadHeaders(File, arrHeaders))
        return TSFalse;
    File.Close();
    return IsUpToDate(m_Config.m_strRawFolder, m_Config.m_arrRawExts, arrHeaders);
}

TSBool eCDocArchive::IsUpToDate(bCString const & a_strRawFolder, bTObjArray<bCString> const & a_arrExts,
                                bTObjArray<CHeader> const & a_arrHeaders)
{
    // Holds pointers into a_arrHeaders, which must stay unchanged during the walk. Headers whose
    // names differ in case alone share one entry, and the last one wins.
    std::unordered_map<std::string, CHeader const *> mapHeaders;
    mapHeaders.reserve(static_cast<std::size_t>(a_arrHeaders.GetCount()));
    for (TSI32 i = 0; i < a_arrHeaders.GetCount(); ++i)
        mapHeaders[Lower(a_arrHeaders[i].m_strFileName)] = &a_arrHeaders[i];
    TSBool const bWalked =
        ForEachListedFile(a_arrExts,
                          [&](IRKFileSystemNode2 & a_Node, bCString const & a_strName)
                          {
                              auto const itHeader = mapHeaders.find(Lower(a_strName));
                              if (itHeader == mapHeaders.end())
                                  return !LiesBelow(a_Node, a_strRawFolder); // a raw file was added
                              // Refers to the element in a_arrHeaders, not to the map entry, so it
                              // stays valid after the erase. It has to be taken first, because the
                              // erase invalidates itHeader.
                              CHeader const & Header = *itHeader->second;
                              mapHeaders.erase(itHeader);
                              SRKFileTime Time{};
                              return a_Node.GetLastWriteTime(Time) && SameTime(Header, Time); // a raw file changed
                          });
    // A header left over: a raw file was removed.
    return bWalked && mapHeaders.empty();
}

TSBool eCDocArchive::IsUpToDate(CHeader const & a_Header)
{
    // Goes by the bare file name through the cache; the raw folder plays no part.
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    bCString               strPath;
    SRKFileTime            Time{};
    return System.LookupCachedVirtualPath(a_Header.m_strFileName, strPath) &&
           System.GetFileTimes(strPath, nullptr, &Time, nullptr) && SameTime(a_Header, Time);
}

TSBool eCDocArchive::IsUpToDate(bTObjArray<CHeader> const & a_arrHeaders)
{
    // Checks the listed files only: an added raw file goes unnoticed, unlike in the walk above,
    // and an empty list is up to date.
    for (TSI32 i = 0; i < a_arrHeaders.GetCount(); ++i)
        if (!IsUpToDate(a_arrHeaders[i]))
            return TSFalse;
    return TSTrue;
}

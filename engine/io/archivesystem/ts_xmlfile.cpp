/*
 * Moves one XML document between the archive manager's files and an owned node tree. Load drops
 * the old tree, reads the file into a string and parses it as UTF-8; Save turns a tree into text
 * and hands it to the manager. The member versions pass m_pRoot to the static ones, and the
 * settings store is given those static ones at start-up.
 */
#include "engine/io/archivesystem/ts_xmlfile.h"

#include "bedrock/kernel/ts_xmlparser.h"
#include "corekit/ts_rkthread.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    // The settings store reads and writes its XML files through this class.
    [[maybe_unused]] bool const g_bConfigAccessInstalled =
        (eCConfigAdmin::SetXMLFileAccess(&eCXMLFile::Load, &eCXMLFile::Save), true);
} // namespace

eCXMLFile::eCXMLFile() : m_pRoot(new bCXMLParserNode()) {}

eCXMLFile::~eCXMLFile()
{
    Destroy();
}

void eCXMLFile::Create()
{
    Destroy();
    m_pRoot = new bCXMLParserNode();
}

void eCXMLFile::Destroy()
{
    delete m_pRoot;
    m_pRoot = nullptr;
}

TSBool eCXMLFile::Load(bCString const & a_strPath)
{
    return Load(a_strPath, m_pRoot);
}

TSBool eCXMLFile::Load(bCString const & a_strPath, bCXMLParserNode *& a_pRoot)
{
    // The old tree goes before the file is looked up, so a failed load leaves the pointer null.
    // The pointer must be null or own its tree when passed in.
    delete a_pRoot;
    a_pRoot = nullptr;
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(a_strPath, File) || !File.Open(bEArchiveFileAccessMode_Read, TSFalse))
        return TSFalse;
    // The whole file is one text; a string holds at most 2 GiB.
    TSU64 const u64Size = File.GetFileSize();
    // Sizes below the limit fit the signed 32-bit length that the string takes, so the cast
    // further down cannot turn negative.
    if (u64Size >= 0x7FFFFFFFu)
    {
        bCString strText;
        strText.Format("eCXMLFile::Load - the document %s is too large to be read", File.GetFilePath().GetText());
        g_RKReportDataFault(strText.GetText(), "engine/io/archivesystem/ts_xmlfile", __LINE__);
        return TSFalse;
    }
    bCString    strDocument;
    TSI32 const iSize = static_cast<TSI32>(u64Size);
    if (iSize > 0)
    {
        char *      pcBuffer = strDocument.GetBufferSetLength(iSize);
        TSU32 const u32Read  = pcBuffer ? File.Read(pcBuffer, static_cast<TSU32>(iSize)) : 0;
        // Cuts the string to the bytes that Read delivered, or to none when no buffer was given.
        strDocument.ReleaseBuffer(static_cast<TSI32>(u32Read));
    }
    File.Close();
    bCXMLParser Parser;
    Parser.Create(bCXMLParser::EEncoding_UTF8);
    // An empty file reaches the parser as an empty string, so the parser decides on it.
    a_pRoot = Parser.Parse(strDocument);
    if (!a_pRoot)
    {
        bCString strText;
        strText.Format("eCXMLFile::Load - the document %s does not parse: line %u: %s", File.GetFilePath().GetText(),
                       Parser.GetErrorLine(), Parser.GetErrorText().GetText());
        g_RKReportDataFault(strText.GetText(), "engine/io/archivesystem/ts_xmlfile", __LINE__);
        return TSFalse;
    }
    return TSTrue;
}

TSBool eCXMLFile::Save(bCString const & a_strPath) const
{
    return Save(a_strPath, m_pRoot);
}

TSBool eCXMLFile::Save(bCString const & a_strPath, bCXMLParserNode const * a_pNode)
{
    bCString strText;
    // Text is produced before the manager is called, so a null node or a failed conversion leaves
    // the file untouched.
    if (!a_pNode || !a_pNode->GetXML(strText, 0, TSTrue))
        return TSFalse;
    return eCArchiveManager::GetInstance().SaveFile(a_strPath, strText.GetText(),
                                                    static_cast<TSU32>(strText.GetLength()));
}

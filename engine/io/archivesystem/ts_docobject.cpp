/*
 * Turns raw XML files and binary library records into documents and writes documents back as XML.
 * Both loaders check the stored class name against the document type before an object is made, run
 * PostLoad after a successful read, and hand the caller the reference it must release. The file
 * title links a document to its raw file: name, path and time are derived from it. The three save
 * methods end in SaveRawAsClass.
 */
#include "engine/io/archivesystem/ts_docobject.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCDocObject, bCObjectRefBase)

namespace
{
    bCString const & ClassNameAttribute()
    {
        // Made on first use, so it does not depend on the order in which static objects of other
        // source files are set up.
        static bCString const s_strName("ClassName");
        return s_strName;
    }

    // The document class the name stands for; null for an unknown class and
    // one that is no document.
    bCPropertyObjectTypeBase * FindDocumentType(bCString const & a_strClassName)
    {
        bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(a_strClassName.GetText());
        return pType && pType->IsKindOf(&eCDocObject::GetThisType()) ? pType : nullptr;
    }
} // namespace

eCDocObject::eCDocObject() = default;

eCDocObject::~eCDocObject() = default;

bCString eCDocObject::GetRawExt() const
{
    return bCString();
}

bCString eCDocObject::GetRawPath() const
{
    return bCString();
}

bCString eCDocObject::GetFileKey() const
{
    // Works on a copy, so the title keeps its case for file names while the key ignores it.
    bCString strKey = m_strFileTitle;
    strKey.MakeLower();
    return strKey;
}

bCString eCDocObject::GetFileTitleA() const
{
    return m_strFileTitle;
}

void eCDocObject::SetFileTitleA(bCString const & a_strTitle)
{
    m_strFileTitle = a_strTitle;
}

void eCDocObject::PostLoad() {}

bCString eCDocObject::GetRawFileName() const
{
    return GetFileTitleA() + GetRawExt();
}

bCString eCDocObject::GetRawFilePath() const
{
    bCString const strName = GetRawFileName();
    bCString       strPath;
    // The cached place wins, so a raw file in a sub-folder is found there. The composed path
    // serves names the cache does not know; folder and name are joined as they are, so GetRawPath
    // has to end with a separator unless it is empty.
    if (CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(strName, strPath))
        return strPath;
    return GetRawPath() + strName;
}

TSBool eCDocObject::GetRawFileTime(SRKFileTime & a_Time) const
{
    // Asks for the modification time alone. A false answer makes CollectHeaders, and with it
    // WriteBinary, give up.
    return CFXVirtualFileSystem::GetInstance().GetFileTimes(GetRawFilePath(), nullptr, &a_Time, nullptr);
}

eCDocObject * eCDocObject::LoadRaw(bCString const & a_strPath)
{
    bCXMLParserNode * pRoot = nullptr;
    eCDocObject *     pDoc  = nullptr;
    bCString          strClassName;
    // A file that is missing or no XML is the file reader's to report.
    if (eCXMLFile::Load(a_strPath, pRoot) && pRoot)
    {
        char const * pcFault = nullptr;
        if (!pRoot->GetAttribute(ClassNameAttribute(), strClassName))
            pcFault = "names no class";
        else
        {
            // Only a document class is made: a file names any class it likes.
            bCPropertyObjectTypeBase * pType = FindDocumentType(strClassName);
            bCObjectBase * pObject = pType ? bCPropertyObjectTypeBase::QueryNewObject(strClassName.GetText()) : nullptr;
            // The object itself is tested again, because the static_cast relies on it. One of
            // another kind is released here and reported like an unknown class.
            if (pObject && pObject->IsKindOf(&eCDocObject::GetThisType()))
                pDoc = static_cast<eCDocObject *>(pObject);
            else if (pObject)
                pObject->ReleaseReference();
            if (!pDoc)
                pcFault = "names no document class:";
            else if (!pDoc->Deserialize(pRoot))
            {
                // Released before the pointer is cleared; the null then leads to the report and to
                // the null result below.
                pDoc->ReleaseReference();
                pDoc    = nullptr;
                pcFault = "cannot be read into its class";
            }
        }
        if (pcFault)
        {
            bCString strText;
            strText.Format("eCDocObject::LoadRaw - the raw document %s %s %s", a_strPath.GetText(), pcFault,
                           strClassName.GetText());
            g_RKReportDataFault(strText.GetText(), "engine/io/archivesystem/ts_docobject", __LINE__);
        }
    }
    // The tree belongs to this method and is needed until Deserialize is done. Every path comes
    // through here, and deleting a null root does nothing.
    delete pRoot;
    if (!pDoc)
        return nullptr;
    // Set before PostLoad, so that an override can already use the title and the names derived
    // from it.
    pDoc->SetFileTitleA(eCArchiveManager::GetInstance().PathGetFileTitle(a_strPath));
    pDoc->PostLoad();
    return pDoc;
}

TSBool eCDocObject::ReloadRaw()
{
    bCXMLParserNode * pRoot = nullptr;
    bCString          strClassName;
    // Everything that can be checked is checked before the document is touched: a missing file or
    // another class leaves it as it was. The class must match exactly, since an existing object
    // cannot change its class.
    TSBool            bLoaded = eCXMLFile::Load(GetRawFileName(), pRoot) && pRoot &&
                     pRoot->GetAttribute(ClassNameAttribute(), strClassName) && strClassName == GetClassName();
    if (bLoaded)
    {
        // Carried over Destroy and Create, because the title comes from the file name and
        // GetRawFileName needs it for the next reload.
        bCString const strTitle = m_strFileTitle;
        Destroy();
        Create();
        m_strFileTitle = strTitle;
        // The old contents are gone by now. If this fails, the object stays alive with its title,
        // PostLoad is not run and the caller gets false.
        bLoaded        = Deserialize(pRoot);
    }
    delete pRoot;
    if (bLoaded)
        PostLoad();
    return bLoaded;
}

TSBool eCDocObject::SaveRaw()
{
    return SaveRawAs(GetFileTitleA(), GetRawPath());
}

TSBool eCDocObject::SaveRawAs(bCString const & a_strTitle, bCString const & a_strFolder)
{
    // The empty class name leaves the attribute as Serialize wrote it.
    return SaveRawAsClass(a_strTitle, a_strFolder, bCString());
}

TSBool eCDocObject::SaveRawAsClass(bCString const & a_strTitle, bCString const & a_strFolder,
                                   bCString const & a_strClassName)
{
    // Takes effect even when a later step fails: the document goes by the new title from here on.
    SetFileTitleA(a_strTitle);
    bCXMLParserNode Root;
    Root.SetTag(bCString("Document"));
    if (!Serialize(&Root))
        return TSFalse;
    // Comes after Serialize, so that the given name is the one that stands in the file.
    if (!a_strClassName.IsEmpty())
        Root.SetAttribute(ClassNameAttribute(), a_strClassName);
    return eCXMLFile::Save(a_strFolder + a_strTitle + GetRawExt(), &Root);
}

eCDocObject * eCDocObject::LoadBinary(bCIStream & a_Stream)
{
    // The optional-object frame, then the record's own head up to its class
    // name: the class is judged before anything is made.
    TSU16    u16Version = 0;
    bool     bPresent   = false;
    TSU16    u16Record  = 0;
    bool     bObject    = false;
    bCString strClassName;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    // An absent document leaves the stream intact, a read error leaves it failed. Both return
    // null, and ReadBinary tells them apart by IsFailed.
    if (a_Stream.IsFailed() || !bPresent)
        return nullptr;
    a_Stream.Read(u16Record);
    a_Stream.Read(bObject);
    if (a_Stream.IsFailed() || !bObject)
        return nullptr;
    a_Stream.Read(strClassName);
    if (a_Stream.IsFailed())
        return nullptr;
    bCPropertyObjectTypeBase * pType = FindDocumentType(strClassName);
    // A document class without a factory cannot be made and is skipped like an unknown one.
    // Skipping and reading both go on right behind the class name, so nothing more may be read
    // from the stream before them.
    if (!pType || !pType->GetFactory())
    {
        bCPropertyObjectTypeBase::ReadSkipObject(a_Stream);
        return nullptr;
    }
    bCObjectBase * pObject = pType->ReadNewObject(a_Stream);
    if (!pObject)
        return nullptr;
    if (!pObject->IsKindOf(&eCDocObject::GetThisType()))
    {
        pObject->ReleaseReference();
        return nullptr;
    }
    eCDocObject * pDoc = static_cast<eCDocObject *>(pObject);
    pDoc->PostLoad();
    return pDoc;
}

/*
 * Moves an element between its archive file and memory, with m_enuState telling whether data is
 * present and m_strFileBaseName telling which file belongs to it. The three Load forms form a
 * chain: the one without arguments releases the data, the path form finds the file, and the file
 * form checks the magic and reads the properties. Create with a folder and a name makes the file
 * first, then the data, then saves. Saving finds its target through GetFilePath, so the archive
 * manager must already know the file. Derived classes join in through OnCreateData,
 * DoAfterLoadData and OnReleaseData.
 */
#include "engine/components/base/ts_processibleelement.h"

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCProcessibleElement, bCObjectRefBase)
{
    // The state and the base name are not registered as properties; the load and create paths set
    // them instead.
    TS_PROPERTY_MEMBER(eCProcessibleElement, m_bIsPersistable, "IsPersistable", "Misc", "", bEPropertyType_Default, 0);
}

namespace
{
    char const * const g_pcSource = "engine/components/base/ts_processibleelement";

    // The caller passes its own __LINE__, so the report points at the check that failed and not at
    // this helper.
    void ReportElementFault(char const * a_pcText, bCString const & a_strFile, TSI32 a_iLine)
    {
        bCString strText;
        strText.Format("%s File: %s", a_pcText, a_strFile.GetText());
        g_RKReportDataFault(strText.GetText(), g_pcSource, a_iLine);
    }

    // A folder of the volume, relative to its root: slashes go at both ends.
    bCString TrimSlashes(bCString a_strPath)
    {
        // The parameter is a copy, so the caller's string stays as it was. Slashes inside remain:
        // "/World/Sub/" becomes "World/Sub".
        a_strPath.Trim("/\\");
        return a_strPath;
    }

    // A physical folder: the same, but the slash that makes a path absolute
    // on this system stays.
    bCString TrimPhysicalSlashes(bCString const & a_strPath)
    {
        // The leading slash must be noted before trimming removes it. "/data/World/" gives
        // "/data/World", "C:/data/" gives "C:/data", and "/" alone stays "/".
        TSBool const bRooted = !a_strPath.IsEmpty() && a_strPath[0] == '/';
        return bRooted ? "/" + TrimSlashes(a_strPath) : TrimSlashes(a_strPath);
    }
} // namespace

eCProcessibleElement::eCProcessibleElement() : m_enuState(eEState_NoData) {}

eCProcessibleElement::~eCProcessibleElement() = default;

TSU16 eCProcessibleElement::GetVersion() const
{
    return 1;
}

TSBool eCProcessibleElement::IsValid() const
{
    return TSTrue;
}

bEResult eCProcessibleElement::Create()
{
    return bCObjectRefBase::Create();
}

// Unlike ReleaseData, this neither calls OnReleaseData nor sends a message. With the base name
// cleared, a later Load without arguments has no file name to work from until one is set.
void eCProcessibleElement::Destroy()
{
    m_enuState = eEState_NoData;
    m_strFileBaseName.Clear();
    bCObjectRefBase::Destroy();
}

TSBool eCProcessibleElement::IsActive() const
{
    return m_enuState == eEState_DataPresent;
}

TSBool eCProcessibleElement::IsDataAvailable() const
{
    return TSFalse;
}

bCString eCProcessibleElement::GetFileExt() const
{
    return bCString();
}

bCString eCProcessibleElement::GetFileType() const
{
    return bCString("Invalid");
}

bCString eCProcessibleElement::GetDataFileExt() const
{
    return bCString();
}

TSU16 eCProcessibleElement::GetFileVersion() const
{
    return 0xFFFF;
}

TSBool eCProcessibleElement::DoAfterLoadData()
{
    return TSTrue;
}

// Hook that prepares the data, run before properties are read or a new element is saved. Returning
// false makes the callers Destroy the element and report failure.
TSBool eCProcessibleElement::OnCreateData()
{
    return TSTrue;
}

TSBool eCProcessibleElement::OnReleaseData()
{
    return TSFalse;
}

// The assignment must stay between the enter and exit notifications, and the name given to both
// must match the registered property name.
void eCProcessibleElement::SetIsPersistable(TSBool const & a_bIsPersistable)
{
    NotifyPropertyValueChangedEnterEx("IsPersistable", TSFalse);
    m_bIsPersistable = a_bIsPersistable;
    NotifyPropertyValueChangedExitEx("IsPersistable", TSFalse);
}

void eCProcessibleElement::SendElementMessage(TSU32 a_u32Type)
{
    // Without a runtime instance the message is dropped silently, and the calling step goes on as
    // usual.
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    if (!pRuntime)
        return;
    // The pointer travels as an integer taken from an eCProcessibleElement pointer, so a receiver
    // has to cast it back to that same type.
    eSEngineMessage Message{a_u32Type, reinterpret_cast<std::uintptr_t>(this)};
    pRuntime->SendEngineMessage(Message);
}

// --- loading ----------------------------------------------------------------------------

TSBool eCProcessibleElement::Load()
{
    // Releasing comes first because the file form returns true at once for an active element,
    // without reading anything.
    ReleaseData();
    if (!Load(m_strFileBaseName + GetFileExt()))
        return TSFalse;
    SendElementMessage(eEEngineMessageType_FileElementLoaded);
    return TSTrue;
}

TSBool eCProcessibleElement::Load(bCString const & a_strPath)
{
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    bCString           strTitle, strExtension;
    // The folder part of the path is discarded; the archive manager is asked for title and
    // extension alone. No dot is inserted between them, so GetFileExt has to bring its own.
    Manager.SplitPath(a_strPath, nullptr, &strTitle, &strExtension);
    if (strExtension.IsEmpty())
        strExtension = GetFileExt();
    eCArchiveFile File;
    if (!Manager.GetFile(strTitle + strExtension, File))
        return TSFalse;
    return Load(File);
}

TSBool eCProcessibleElement::Load(eCArchiveFile & a_File)
{
    if (!a_File.IsValid())
        return TSFalse;
    // An element that already holds data counts as loaded: the file is not opened and the base
    // name does not change.
    if (IsActive())
        return TSTrue;
    m_strFileBaseName = a_File.GetFileBaseName();
    if (!a_File.Open(bEArchiveFileAccessMode_Read))
        return TSFalse;
    // Starting from zero means that a read which stores nothing fails the comparison below.
    TSU32 u32Magic = 0;
    a_File.Read(&u32Magic, 4);
    if (u32Magic != ms_u32FileMagic)
    {
        // An older element file (or none): its data cannot be read.
        ReportElementFault("Old processible element encountered, cannot load old data!", a_File.GetFilePath(),
                           __LINE__);
        a_File.Close();
        return TSFalse;
    }
    if (!OnCreateData())
    {
        a_File.Close();
        Destroy();
        return TSFalse;
    }
    bCAccessorPropertyObject Accessor(static_cast<bCObjectBase *>(this));
    // The failure flag is taken while the file is still open. All three conditions must hold, so a
    // read that reports success but leaves the accessor without an object is still rejected.
    TSBool const             bRead = Accessor.Read(a_File) && Accessor.HasPropertyObject() && !a_File.IsFailed();
    a_File.Close();
    if (!bRead)
    {
        ReportElementFault("The processible element could not be read.", a_File.GetFilePath(), __LINE__);
        m_enuState = eEState_NoData;
        return TSFalse;
    }
    // The state is set before the hook runs, so DoAfterLoadData already sees an active element.
    // Its answer becomes the result of the load.
    m_enuState = eEState_DataPresent;
    return DoAfterLoadData();
}

// --- saving -----------------------------------------------------------------------------

TSBool eCProcessibleElement::Save()
{
    return SaveElementFile(TSFalse);
}

TSBool eCProcessibleElement::SaveElementFile(TSBool a_bUnlessSame)
{
    bCString const      strPath = GetFilePath();
    eCArchiveFile const Target(strPath);
    if (!Target.IsValid() || Target.IsReadOnly() || !IsActive())
        return TSFalse;
    // The file is made in memory first: a save that fails on the way leaves
    // the old file as it was.
    CFXMemoryStream Content;
    // This file object carries the real path but is opened on the memory stream, so the writes
    // below go to Content.
    eCArchiveFile   File(strPath);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return TSFalse;
    SendElementMessage(eEEngineMessageType_FileElementSaving);
    File.Write(&ms_u32FileMagic, 4);
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(this)).Write(File);
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    // Close is evaluated first: the bytes are handed over only after the file object has finished
    // with the stream, and a failed close skips the write.
    TSBool const       bWritten =
        File.Close() && (a_bUnlessSame ? Manager.SaveChangedFile(strPath, Content.GetData(), Content.GetSize())
                                       : Manager.SaveFile(strPath, Content.GetData(), Content.GetSize()));
    m_enuState = eEState_DataPresent;
    SendElementMessage(eEEngineMessageType_FileElementSaved);
    return bWritten;
}

// --- data --------------------------------------------------------------------------------

TSBool eCProcessibleElement::ReleaseData()
{
    if (m_enuState == eEState_NoData)
        return TSFalse;
    SendElementMessage(eEEngineMessageType_FileElementReleasing);
    OnReleaseData();
    m_enuState = eEState_NoData;
    SendElementMessage(eEEngineMessageType_FileElementReleased);
    return TSTrue;
}

// Gives the element data without touching a file or sending a message.
TSBool eCProcessibleElement::CreateData()
{
    if (!OnCreateData())
    {
        Destroy();
        return TSFalse;
    }
    m_enuState = eEState_DataPresent;
    return TSTrue;
}

eCProcessibleElement::eEResult eCProcessibleElement::CreateFileA(bCString const & a_strDir, bCString const & a_strName)
{
    // The physical folder of an element loaded from disk (what GetFileDir
    // answers) is made a path of the volume, so that the file is made where
    // it is and the volume knows it; any other name is a path in the volume.
    bCString strDir = TrimSlashes(a_strDir);
    if (eCVirtualFileSystem::IsAbsPhysical(a_strDir))
    {
        bCString strVirtual;
        // If the volume cannot translate the folder, strDir keeps the trimmed input and is used as
        // a path in the volume.
        if (CFXVirtualFileSystem::GetInstance().PhysicalToVirtualPath(TrimPhysicalSlashes(a_strDir), strVirtual))
            strDir = TrimSlashes(strVirtual);
    }
    eCArchiveFile File;
    return eCArchiveManager::GetInstance().CreateFileA(strDir + "/" + a_strName + GetFileExt(), File)
               ? eEResult_Success
               : eEResult_FileNotCreated;
}

eCProcessibleElement::eEResult eCProcessibleElement::Create(bCString const & a_strDir, bCString const & a_strName)
{
    m_strFileBaseName = a_strName;
    // An element that is not persistable gets neither folder nor file, only a base name and data.
    if (m_bIsPersistable)
    {
        eCVirtualFileSystem::GetInstance().MakeDir(a_strDir);
        eEResult const enuResult = CreateFileA(a_strDir, a_strName);
        if (enuResult != eEResult_Success)
        {
            Destroy();
            return enuResult;
        }
    }
    if (!OnCreateData())
    {
        Destroy();
        return eEResult_Failure;
    }
    // Save refuses an inactive element, so the state has to change before it is called.
    m_enuState = eEState_DataPresent;
    if (m_bIsPersistable && !Save())
        return eEResult_Failure;
    return eEResult_Success;
}

// --- file names -------------------------------------------------------------------------

bCString eCProcessibleElement::GetFileName() const
{
    return m_strFileBaseName + GetFileExt();
}

bCString eCProcessibleElement::GetFilePath() const
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(GetFileName(), File))
        return bCString();
    return File.GetPhysicalFilePath();
}

bCString eCProcessibleElement::GetFileDir() const
{
    bCString const strPath = GetFilePath();
    if (strPath.IsEmpty())
        return bCString();
    bCString strDrive, strFolder;
    g_RKSplitPathString(strPath, &strDrive, &strFolder, nullptr, nullptr);
    bCString const strDir = TrimPhysicalSlashes(strDrive + strFolder);
    // The root folder is already "/", and adding another slash would give "//".
    return strDir == "/" ? strDir : strDir + "/";
}

bCString eCProcessibleElement::GetDataFilePath() const
{
    bCString       strPath = GetFilePath();
    bCString const strExt  = GetFileExt();
    // The length test keeps Right from being asked for more characters than the path has. For
    // "/data/Foo.lay" with ".lay", 13 minus 4 leaves the 9 characters "/data/Foo", and a data
    // extension ".dat" then gives "/data/Foo.dat". If no file was found, the result is just the
    // data extension.
    if (!strExt.IsEmpty() && strPath.GetLength() >= strExt.GetLength() && strPath.Right(strExt.GetLength()) == strExt)
        strPath = strPath.Left(strPath.GetLength() - strExt.GetLength());
    return strPath + GetDataFileExt();
}

/*
 * Finds a path through the archive manager, opens the file behind it and reads it whole into the
 * caller's string. A failed look-up, open or read goes through one helper, which files the report
 * and hands the result code straight back, so each such exit is a single return statement.
 */
#include "importer/readers/ts_importfileread.h"

#include "corekit/ts_rkthread.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_virtualfile.h"

namespace
{
    iEImportFileRead ImportReadFault(iEImportFileRead a_enuResult, char const * a_pcReader, bCString const & a_strPath,
                                     char const * a_pcWhat)
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("%s: import file \"%s\" %s", a_pcReader, a_strPath.GetText(), a_pcWhat)
                .GetText(),
            "importer/readers/ts_importfileread", __LINE__);
        return a_enuResult;
    }
} // namespace

iEImportFileRead g_ReadImportFile(bCString const & a_strPath, TSU64 a_u64MaxSize, char const * a_pcReader,
                                  std::string & a_strBytes)
{
    a_strBytes.clear();
    eCArchiveFile Found;
    if (!eCArchiveManager::GetInstance().GetFile(a_strPath, Found) || !Found.Exists())
        return ImportReadFault(iEImportFileRead_Missing, a_pcReader, a_strPath, "is not there");
    CFXVirtualFile File(Found.GetFilePath());
    if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
        return ImportReadFault(iEImportFileRead_Unreadable, a_pcReader, a_strPath, "cannot be opened");
    // The whole size, not its low 32 bits: a file of 4 GiB and a little is
    // no small file.
    TSU64 const u64Size = File.GetFileSize();
    // The bound itself is refused: with a bound of 100, 99 bytes are read and 100 are not. A bound
    // of at most 4 GiB keeps the size within the 32 bits passed to Read.
    if (u64Size >= a_u64MaxSize)
        return iEImportFileRead_TooBig;
    a_strBytes.assign(static_cast<std::size_t>(u64Size), '\0');
    if (u64Size && File.Read(a_strBytes.data(), static_cast<TSU32>(u64Size)) != u64Size)
    {
        // A short read leaves no half-filled, zero-padded string behind.
        a_strBytes.clear();
        return ImportReadFault(iEImportFileRead_Unreadable, a_pcReader, a_strPath, "cannot be read to its end");
    }
    return iEImportFileRead_Ok;
}

#ifndef TS_RESOURCETESTING_H_INCLUDED
#define TS_RESOURCETESTING_H_INCLUDED

// What the resource tests share: a resource kind whose data is a text
// ("._xtst", revision "TS01", one property "Quality"), the way into the
// resource base's file operations, and a fixture with #K4:/data mounted.

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "winframe/ts_mountedfolder.h"
#include "winframe/ts_virtualfile.h"

class eCTestResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCTestResource2, eCResource2)

public:
    static TSU32 GetClassDataRevision() { return MakeRevision('T', 'S', '0', '1'); }

    bCString GetCompiledExt() const override { return bCString("._xtst"); }
    TSU32    GetDataRevision() const override { return GetClassDataRevision(); }
    // The data block is the payload; a payload starting with "bad" does not load.
    bool OnLoadData(eCResourceInputStream2 & a_Data) override
    {
        std::string strBytes(a_Data.GetDataSize(), '\0');
        if (a_Data.Read(strBytes.data(), a_Data.GetDataSize()) != a_Data.GetDataSize() || strBytes.rfind("bad", 0) == 0)
            return false;
        m_strLoaded   = strBytes;
        m_u32Revision = a_Data.GetDataRevision();
        return true;
    }
    void OnSaveData(eCResourceOutputStream2 & a_Out) override
    {
        if (!m_strPayload.empty())
            a_Out.Write(m_strPayload.data(), static_cast<TSU32>(m_strPayload.size()));
    }
    // The raw file, behind the text "imported:".
    bool OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override
    {
        std::string strBytes(a_Raw.GetDataSize(), '\0');
        a_Raw.Read(strBytes.data(), a_Raw.GetDataSize());
        strBytes = "imported:" + strBytes;
        a_Out.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return true;
    }
    void OnUnloadData() override
    {
        m_strLoaded.clear();
        ++m_iUnloads;
    }
    void OnPrefetchData(TSI32 a_iParam) override { m_iPrefetched = a_iParam; }

public:
    TSI32       m_iQuality = 0;
    std::string m_strPayload;
    std::string m_strLoaded;
    TSU32       m_u32Revision = 0;
    TSI32       m_iUnloads    = 0;
    TSI32       m_iPrefetched = -1;
};

// The resource base's file operations, which only the cache calls.
class eCResource2TestAccess
{
public:
    static void SetName(eCResource2 & a_Resource, char const * a_pcName) { a_Resource.m_strName = a_pcName; }
    // The state a cache gives, for a resource tested without its cache.
    static void SetState(eCResource2 & a_Resource, eEResourceState a_enuState) { a_Resource.m_enuState = a_enuState; }
    static eEResourceFileState Load(eCResource2 & a_Resource, bool a_bCheck) { return a_Resource.Load(a_bCheck); }
    static eEResourceFileState LoadData(eCResource2 & a_Resource, CFXVirtualFile & a_File, bool a_bCheck)
    {
        return a_Resource.LoadData(a_File, a_bCheck);
    }
    static eEResourceFileState GetFileState(eCResource2 const & a_Resource) { return a_Resource.GetFileState(); }
    static bool                Import(eCResource2 & a_Resource, char const * a_pcRawExtension)
    {
        return a_Resource.Import(bCString(a_pcRawExtension));
    }
    static bool Save(eCResource2 & a_Resource, bCString const & a_strPath, char const * a_pcRawExtension,
                     SRKFileTime const & a_RawTime, eCResourceOutputStream2 & a_Data)
    {
        return a_Resource.Save(a_strPath, bCString(a_pcRawExtension), a_RawTime, a_Data);
    }
};

// #K4:/data mounted; compiled files of the test kind written into it.
class CResourceFolderTest : public CWFMountedFolderTest
{
protected:
    // Resources are found by file name through the file-name cache.
    void SetUp() override
    {
        CWFMountedFolderTest::SetUp();
        if (!SetUpStopped())
            m_System.EnableCache(true);
    }
    // Writes <name>._xtst into the data folder through the resource's own
    // writer; the data block is the payload.
    bool WriteCompiled(char const * a_pcName, std::string const & a_strPayload, TSI32 a_iQuality = 0,
                       char const * a_pcRawExtension = "", SRKFileTime const & a_RawTime = SRKFileTime{})
    {
        eCTestResource2 Resource;
        eCResource2TestAccess::SetName(Resource, a_pcName);
        Resource.m_iQuality   = a_iQuality;
        Resource.m_strPayload = a_strPayload;
        eCResourceOutputStream2 Data;
        Resource.OnSaveData(Data);
        return eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_pcName + "._xtst", a_pcRawExtension,
                                           a_RawTime, Data);
    }
    std::string ReadFile(char const * a_pcRelative) const
    {
        std::string    strContent;
        CFXVirtualFile File(bCString("#K4:/data/") + a_pcRelative);
        if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
            return "<missing>";
        strContent.resize(static_cast<std::size_t>(File.GetFileSize()));
        if (!strContent.empty())
            File.Read(strContent.data(), static_cast<TSU32>(strContent.size()));
        return strContent;
    }
    // Writes bytes straight into the folder and lets the file-name cache see them.
    void WriteRaw(char const * a_pcRelative, std::string const & a_strContent)
    {
        std::filesystem::path const File(m_Folder.Path((std::string("data/") + a_pcRelative).c_str()).GetText());
        std::filesystem::create_directories(File.parent_path());
        m_Folder.Write((std::string("data/") + a_pcRelative).c_str(), a_strContent);
        Rescan();
    }
    // The modification time of a file in the folder, in 100-ns units since 1601.
    void SetFileTime(char const * a_pcRelative, SRKFileTime const & a_Time) const
    {
        TSU64 const u64Units =
            (static_cast<TSU64>(a_Time.HighDateTime) << 32 | a_Time.LowDateTime) - 11644473600ull * 10000000ull;
        struct timespec aTimes[2];
        aTimes[0].tv_sec  = static_cast<time_t>(u64Units / 10000000ull);
        aTimes[0].tv_nsec = static_cast<decltype(aTimes[0].tv_nsec)>(u64Units % 10000000ull * 100);
        aTimes[1]         = aTimes[0];
        ::utimensat(AT_FDCWD, m_Folder.Path((std::string("data/") + a_pcRelative).c_str()).GetText(), aTimes, 0);
    }
    void Rescan() { m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH); }
};

#endif

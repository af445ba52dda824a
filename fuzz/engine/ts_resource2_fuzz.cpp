// Reads arbitrary bytes as a compiled resource file through the resource
// base: the header part (property block into a resource of a small kind)
// and the data part. A header that loads must have come from blocks inside
// the file; a data part that loads must be the bytes the header names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_codec.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

// A kind with a few properties, as the seeds hold them; its data is kept whole.
class eCFuzzResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCFuzzResource2, eCResource2)

public:
    bCString GetCompiledExt() const override { return bCString("._xfuz"); }
    TSU32    GetDataRevision() const override { return MakeRevision('F', 'Z', '0', '1'); }
    bool     OnLoadData(eCResourceInputStream2 & a_Data) override
    {
        m_strData.assign(a_Data.GetDataSize(), '\0');
        return a_Data.Read(m_strData.data(), a_Data.GetDataSize()) == a_Data.GetDataSize();
    }

public:
    TSI32       m_iValue = 0;
    bCString    m_strLabel;
    std::string m_strData;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCFuzzResource2, eCResource2)
{
    TS_PROPERTY_MEMBER(eCFuzzResource2, m_iValue, "Value");
    TS_PROPERTY_MEMBER(eCFuzzResource2, m_strLabel, "Label");
}

class eCResource2TestAccess
{
public:
    static void SetName(eCResource2 & a_Resource, char const * a_pcName) { a_Resource.m_strName = a_pcName; }
    static eEResourceFileState Load(eCResource2 & a_Resource) { return a_Resource.Load(false); }
    static eEResourceFileState LoadData(eCResource2 & a_Resource, CFXVirtualFile & a_File)
    {
        return a_Resource.LoadData(a_File, false);
    }
};

namespace
{
    // The fuzz folder mounted at #K4:/fuzz, with the file-name cache on.
    std::string const & Folder()
    {
        static std::string const s_strFolder = []
        {
            std::string const      strFolder = g_FuzzFolder("resource2");
            CFXVirtualFileSystem & System    = CFXVirtualFileSystem::GetInstance();
            System.CreateVolume(bCString("K4"));
            System.CreateDirectoryA(bCString("#K4:/fuzz"));
            System.RemountDirectory(bCString("#K4:/fuzz"), bCString(strFolder.c_str()), RK_MOUNT_NO_WATCH);
            System.EnableCache(true);
            if (std::FILE * pFile = std::fopen((strFolder + "/input._xfuz").c_str(), "wb"))
                std::fclose(pFile);
            System.SyncCache(bCString("#K4:/fuzz"));
            return strFolder + "/";
        }();
        return s_strFolder;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::FILE * pFile = std::fopen((Folder() + "input._xfuz").c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eSResourceFileHeader Header;
    Header.Decode(a_pData, static_cast<TSU32>(a_Size < 0xFFFFFFFFu ? a_Size : 0xFFFFFFFFu));
    bool const bSound = Header.Validate(a_Size) == eEResourceFileState_Ok;

    eCFuzzResource2 Resource;
    eCResource2TestAccess::SetName(Resource, "input");
    if (eCResource2TestAccess::Load(Resource) == eEResourceFileState_Ok &&
        (!bSound || Resource.GetDataSize() != Header.m_u32DataSize))
        __builtin_trap();

    CFXVirtualFile File(bCString("#K4:/fuzz/input._xfuz"));
    if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
        return 0;
    if (eCResource2TestAccess::LoadData(Resource, File) == eEResourceFileState_Ok)
    {
        if (!bSound || Resource.m_strData.size() != Header.m_u32DataSize ||
            std::memcmp(Resource.m_strData.data(), a_pData + Header.m_u32DataOffset, Header.m_u32DataSize) != 0)
            __builtin_trap();
    }
    return 0;
}

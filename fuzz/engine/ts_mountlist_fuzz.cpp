// Reads arbitrary bytes as a mount list and resolves every line of its
// [Root], [Bin], [Physical] and [Packed] sections as the start-up would,
// without touching the disk or the volume. A line is refused or resolves to
// a virtual folder inside the volume: no empty, "." or ".." component, and
// no way above the root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/io/physical/ts_configfile.h"
#include "engine/io/physical/ts_virtualfilesystem.h"

namespace
{
    class eCFuzzFileSystem : public eCVirtualFileSystem
    {
    public:
        void Resolve(eCConfigFile const & a_File)
        {
            SetBinPath(bCString("/fuzz/bin/"));
            ReadRootSection(a_File);
            if (GetPhysicalRootPath().IsEmpty() || GetPhysicalRootPath()[GetPhysicalRootPath().GetLength() - 1] != '/')
                __builtin_trap();
            char const * const arrSections[] = {"Bin", "Physical", "Packed"};
            for (TSI32 iKind = 0; iKind < 3; ++iKind)
            {
                eCConfigFile_SectionObject const * pSection = a_File.GetSection(bCString(arrSections[iKind]));
                for (TSI32 i = 0; pSection && i < pSection->GetKeyCount(); ++i)
                {
                    eCConfigFile_KeyObject const * pLine = pSection->GetKeyObject(i);
                    eSMountLine                    Line;
                    if (pLine->GetKey().IsEmpty() ||
                        !ResolveMountLine(pLine->GetKey(), pLine->GetValue(), static_cast<EMount>(iKind), Line))
                        continue;
                    CheckVirtualFolder(Line.m_strVirtual);
                }
            }
        }

    private:
        static void CheckVirtualFolder(bCString const & a_strFolder)
        {
            std::string const strFolder(a_strFolder.GetText(), static_cast<std::size_t>(a_strFolder.GetLength()));
            std::size_t       uStart = 0;
            while (uStart <= strFolder.size())
            {
                std::size_t uEnd = strFolder.find('/', uStart);
                if (uEnd == std::string::npos)
                    uEnd = strFolder.size();
                std::string const strPart = strFolder.substr(uStart, uEnd - uStart);
                if (strPart.empty() || strPart == "." || strPart == ".." || strPart.find('\\') != std::string::npos)
                    __builtin_trap();
                uStart = uEnd + 1;
            }
        }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    static bool const s_bPrepared = []
    {
        bCEngineDialogs::GetDialogHandle().AddReference();
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        // Special folders are read from the environment only.
        ::setenv("HOME", "/fuzz/home", 1);
        ::setenv("XDG_DATA_HOME", "/fuzz/home/local", 1);
        return true;
    }();
    (void)s_bPrepared;
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCConfigFile File;
    File.ReadFile(Stream);
    eCFuzzFileSystem FileSystem;
    FileSystem.Resolve(File);
    return 0;
}

// Reads arbitrary bytes as an engine archive file, and as the file of a
// file-backed element. Whatever the header, trailer offset, string count and
// indices say, the reader must stay inside the bytes, refuse a damaged
// archive and never end the process. A string table that was read must
// write back into an archive that reads as the same table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "engine/components/base/ts_processibleelement.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // A private file the element reads, removed when the process ends.
    std::string const & ElementFile()
    {
        static std::string const s_strPath = []
        {
            bCEngineDialogs::GetDialogHandle().AddReference();
            bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
            char acTemplate[] = "/tmp/fuzz_archivefile_XXXXXX";
            int  iFile        = ::mkstemp(acTemplate);
            if (iFile >= 0)
                ::close(iFile);
            static std::string s_strRemove = acTemplate;
            std::atexit([] { std::remove(s_strRemove.c_str()); });
            return std::string(acTemplate);
        }();
        return s_strPath;
    }

    void CheckTableRoundTrip(bTObjArray<bCString> const & a_arrTable)
    {
        CFXMemoryStream Written;
        {
            eCArchiveFile Writer;
            if (!Writer.OpenFromStream(Written, bEArchiveFileAccessMode_Write))
                __builtin_trap();
            for (bCString const & strValue : a_arrTable)
                Writer << strValue;
            // A table that was read is within both limits.
            if (!Writer.Close())
                __builtin_trap();
        }
        eCArchiveFile Reader;
        if (!Reader.OpenFromStream(Written, bEArchiveFileAccessMode_Read) || !Reader.GetStringTable())
            __builtin_trap();
        // Equal strings share one entry: the table read back has each
        // distinct string once, in first-write order.
        bTObjArray<bCString> const & arrBack = *Reader.GetStringTable();
        TSI32                        iNext   = 0;
        for (bCString const & strValue : a_arrTable)
        {
            bCString strRead;
            Reader >> strRead;
            if (Reader.IsFailed() || strRead != strValue)
                __builtin_trap();
            if (iNext < arrBack.GetCount() && arrBack[iNext] == strValue)
                ++iNext;
        }
        if (iNext != arrBack.GetCount())
            __builtin_trap();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const & strElementFile = ElementFile();

    CFXMemoryStream Input(a_pData, static_cast<TSU32>(a_Size));
    eCArchiveFile   File;
    if (File.OpenFromStream(Input, bEArchiveFileAccessMode_Read))
    {
        for (int i = 0; i < 4096 && !File.IsFailed() && File.GetRemainingSize() > 0; ++i)
        {
            bCString strValue;
            TSU32    u32Value = 0;
            TSU8     u8Value  = 0;
            switch (i % 3)
            {
            case 0:
                File >> strValue;
                break;
            case 1:
                File >> u32Value;
                break;
            default:
                File >> u8Value;
                break;
            }
        }
        if (File.GetStringTable())
            CheckTableRoundTrip(*File.GetStringTable());
        File.Close();
    }

    // The same bytes as an element's file.
    if (std::FILE * pFile = std::fopen(strElementFile.c_str(), "wb"))
    {
        if (a_Size)
            std::fwrite(a_pData, 1, a_Size, pFile);
        std::fclose(pFile);
        eCProcessibleElement Element;
        eCArchiveFile        ElementArchive(bCString(strElementFile.c_str()));
        Element.Load(ElementArchive);
        Element.ReleaseData();
    }
    return 0;
}

// Reads the voice-line table (the stored form of k4.svm) from arbitrary
// bytes: an odd first byte reads the rest through an archive file (its
// header and string table), an even one reads the rest as it stands. The
// reader stays inside the bytes, refuses a count beyond them, an odd wide
// byte count or a short payload (the table then stays empty), and a table
// it did read writes and reads back to the same content.
//
// The seeds, a small table in both forms, are written into the folder
// named by KALDER_SVM_FILE_SEEDS when that is set:
//
//   KALDER_SVM_FILE_SEEDS=fuzz/corpus/svm_file build/test/bin/fuzz_svm_file -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/archivesystem/ts_archivefile.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_svmadmin.h"
#include "winframe/ts_memorystream.h"

namespace
{
    struct CFuzzSvmTable : gCSvmAdmin
    {
        using gCSvmAdmin::Read;
        using gCSvmAdmin::Write;
    };

    void FuzzSvmCheck(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }

    std::string FuzzSvmPlain(CFuzzSvmTable const & a_Table)
    {
        bCMemoryStream Out;
        FuzzSvmCheck(a_Table.Write(Out));
        return g_FuzzStreamBytes(Out);
    }

    std::string FuzzSvmArchive(CFuzzSvmTable const & a_Table)
    {
        CFXMemoryStream Content;
        {
            eCArchiveFile File;
            FuzzSvmCheck(File.OpenFromStream(Content, bEArchiveFileAccessMode_Write) == TSTrue);
            FuzzSvmCheck(a_Table.Write(File));
            FuzzSvmCheck(File.Close() == TSTrue);
        }
        return std::string(reinterpret_cast<char const *>(Content.GetData()), Content.GetSize());
    }

    bool FuzzSvmRead(CFuzzSvmTable & a_Table, std::uint8_t const * a_pData, std::size_t a_Size, bool a_bArchive)
    {
        if (a_bArchive)
        {
            CFXMemoryStream Content(a_pData, static_cast<TSU32>(a_Size));
            eCArchiveFile   File;
            if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read))
                return false;
            bool const bRead = a_Table.Read(File);
            File.Close();
            return bRead;
        }
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        return a_Table.Read(In);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        CFuzzSvmTable Table;
        Table.AddSvm(bCString("Greet"));
        Table.AddSvm(bCString("Bye"));
        Table.SetSvmStageDirection(0, bCUnicodeString("(nods)"));
        Table.AddGroup(bCString("Polite"));
        Table.GroupAddSvm(0, 0);
        Table.GroupAddSvm(0, 1);
        Table.AddVoice(bCString("Hero"));
        Table.VoiceAddGroup(0, 0);
        g_WriteFuzzSeed(a_pcFolder, "plain", std::string(1, '\0') + FuzzSvmPlain(Table));
        g_WriteFuzzSeed(a_pcFolder, "archive", std::string(1, '\1') + FuzzSvmArchive(Table));
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (char const * pcFolder = std::getenv("KALDER_SVM_FILE_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size == 0)
        return 0;
    bool const    bArchive = (a_pData[0] & 1) != 0;
    CFuzzSvmTable Table;
    if (!FuzzSvmRead(Table, a_pData + 1, a_Size - 1, bArchive))
    {
        FuzzSvmCheck(Table.GetSvmCount() == 0 && Table.GetGroupCount() == 0 && Table.GetVoiceCount() == 0);
        return 0;
    }
    std::string const strFirst = FuzzSvmPlain(Table);
    CFuzzSvmTable     Again;
    FuzzSvmCheck(FuzzSvmRead(Again, reinterpret_cast<std::uint8_t const *>(strFirst.data()), strFirst.size(), false));
    FuzzSvmCheck(FuzzSvmPlain(Again) == strFirst);
    return 0;
}

// Mounts a packed volume from arbitrary bytes the way the module does
// (CRKPackedVolume::Open on a file, with each of the mount forms) and reads
// every file it lists through the packed file streams, buffered and direct.
// The same bytes are also read as bare directory records by a folder's
// ReadTree. Whatever the input, nothing may fault, hang or allocate beyond
// what the bytes can hold; a stream that opens yields exactly the file's
// decoded size; a tree that reads consumes exactly the bytes it counts, and
// writing it, reading that and writing again settles on the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "archivist/ts_filestream.h"
#include "archivist/ts_packedfolder.h"
#include "archivist/ts_packedvolume.h"
#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    void Silence(void *, const char *) {}

    // Reads a stream to its end; the number of bytes it gave.
    TSU64 Drain(IRKFileStream2 * a_pStream)
    {
        TSU64 Total = 0;
        char  acBuffer[4096];
        while (TSU32 Read = a_pStream->Read(acBuffer, sizeof(acBuffer)))
            Total += Read;
        return Total;
    }

    // Opens every file below the folder through the volume, by its path.
    void ReadFiles(CRKPackedVolume * a_pVolume, CRKNode * a_pFolder, const std::string & a_strPrefix)
    {
        for (CRKNode * pNode = a_pFolder->GetFirstChildNode(); pNode; pNode = pNode->GetNextSiblingNode())
        {
            std::string strPath = a_strPrefix + pNode->GetNameRef().GetText();
            if (pNode->AsFolder())
            {
                ReadFiles(a_pVolume, pNode, strPath + "/");
                continue;
            }
            auto * pFile = dynamic_cast<CRKPackedFile *>(pNode);
            if (!pFile)
                std::abort();
            for (bool bBuffered : {false, true})
            {
                IRKFileStream2 * pStream = a_pVolume->CreateFile(strPath.c_str(), ERKFileCreate_OpenExisting,
                                                                 ERKFileAccess_Read, 1, 0, bBuffered);
                if (!pStream)
                    continue;
                if (Drain(pStream) != pFile->GetDecodedSize())
                    std::abort();
                pStream->Release();
            }
            if (CRKMemoryStream * pContent = pFile->LoadContent())
            {
                if (pContent->GetLength() != pFile->GetDecodedSize())
                    std::abort();
                pContent->Release();
            }
        }
    }

    // The folder's records, or an empty array when it cannot write them.
    std::vector<TSU8> Records(CRKPackedFolder * a_pFolder)
    {
        CRKMemoryStream * pOut = g_RKNewObject<CRKMemoryStream>();
        pOut->AddRef();
        TSI32             Count = 0;
        std::vector<TSU8> Bytes;
        if (a_pFolder->WriteTree(pOut, Count, nullptr))
        {
            if (static_cast<TSU32>(Count) != pOut->GetLength())
                std::abort();
            Bytes.assign(pOut->GetBuffer(), pOut->GetBuffer() + pOut->GetLength());
        }
        pOut->Release();
        return Bytes;
    }

    // A folder outside any volume reads the records from a memory stream.
    CRKPackedFolder * ReadTree(const TSU8 * a_pData, std::size_t a_Size, bool & a_bRead, std::size_t & a_Consumed)
    {
        CRKMemoryStream * pIn = g_RKNewObject<CRKMemoryStream>();
        pIn->AddRef();
        if (a_Size)
            pIn->Write(a_pData, static_cast<TSU32>(a_Size));
        pIn->SetPosition(0, ERKFileSeek_Begin);
        CRKPackedFolder * pFolder = g_RKNewObject<CRKPackedFolder>();
        pFolder->AddRef();
        TSI32 Count    = 0;
        a_bRead        = pFolder->ReadTree(pIn, Count, 0);
        TSI64 Position = -1;
        if (!pIn->GetPosition(Position) || Position != Count || static_cast<std::size_t>(Count) > a_Size)
            std::abort();
        a_Consumed = static_cast<std::size_t>(Count);
        pIn->Release();
        return pFolder;
    }

    // The volume file, in a folder of the process's own made once, in
    // memory (/dev/shm) where the system has it: a file made anew in a
    // crowded folder such as /tmp has every name of that folder listed to
    // find its spelling, and a disk's file system flushes a file truncated
    // and written again when it is closed; both cost more than the input.
    // The file stays between inputs (each input truncates it) and goes with
    // its folder at exit.
    std::string const & VolumePath()
    {
        static std::string const s_strPath = []
        {
            struct stat        Shm;
            bool const         bMemory     = ::stat("/dev/shm", &Shm) == 0 && S_ISDIR(Shm.st_mode);
            static std::string s_strFolder = std::string(bMemory ? "/dev/shm" : "/tmp") + "/fuzz_pakmount_XXXXXX";
            // Without a folder of its own the target stops rather than
            // leave a volume in the shared temporary folder.
            if (!::mkdtemp(s_strFolder.data()))
                std::abort();
            std::atexit(
                []
                {
                    g_RKDeleteFile((s_strFolder + "/volume.pak").c_str());
                    ::rmdir(s_strFolder.c_str());
                });
            return s_strFolder + "/volume.pak";
        }();
        return s_strPath;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    static const std::string & s_strPath = VolumePath();
    // Damaged volumes are the point: their fault reports go to a silent
    // error admin, and the dialog library they pass through stays loaded for
    // the run instead of being loaded and unloaded for every report.
    static bool s_bSilenced = []
    {
        g_SetDebugOutputSink(bSDebugOutputSink{&Silence, nullptr});
        bCEngineDialogs::GetDialogHandle().AddReference();
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        return true;
    }();
    (void)s_bSilenced;
    if (a_Size > 0x7FFFFFFF)
        return 0;

    // The volume file, mounted in each form: complete records, sparse
    // records, and buffered streams only.
    void * hFile = g_RKCreateFile(s_strPath.c_str(), ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0, nullptr);
    if (!g_RKIsValidFileHandle(hFile))
        return 0;
    TSU32 Written = 0;
    bool  bWhole =
        a_Size == 0 || (g_RKWriteFile(hFile, a_pData, static_cast<TSU32>(a_Size), &Written) && Written == a_Size);
    g_RKCloseFile(hFile);
    if (bWhole)
    {
        for (TSU32 MountFlags : {0u, RK_PACK_MOUNT_SPARSE, RK_PACK_MOUNT_BUFFERED})
        {
            CRKPackedVolume * pVolume = g_RKNewObject<CRKPackedVolume>();
            pVolume->AddRef();
            if (pVolume->Open(s_strPath.c_str(), MountFlags))
                ReadFiles(pVolume, pVolume->GetRootFolder(), "");
            pVolume->Release();
        }
    }

    // The bytes as directory records.
    bool              bRead    = false;
    std::size_t       Consumed = 0;
    CRKPackedFolder * pFirst   = ReadTree(a_pData, a_Size, bRead, Consumed);
    if (bRead)
    {
        // Reading reverses each folder's children and writing keeps the
        // order it finds, so the third writing equals the first.
        std::vector<TSU8> First = Records(pFirst);
        if (First.empty())
            std::abort();
        CRKPackedFolder * pSecond = ReadTree(First.data(), First.size(), bRead, Consumed);
        if (!bRead || Consumed != First.size())
            std::abort();
        std::vector<TSU8> Second = Records(pSecond);
        CRKPackedFolder * pThird = ReadTree(Second.data(), Second.size(), bRead, Consumed);
        if (!bRead || Consumed != Second.size() || Records(pThird) != First)
            std::abort();
        pSecond->Release();
        pThird->Release();
    }
    pFirst->Release();
    return 0;
}

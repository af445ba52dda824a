// Opens a packed volume from arbitrary bytes and reads every entry: the
// directory is parsed with its checks, then every file's content is decoded.
// Whatever the input, this must end without a fault, a hang or a runaway
// allocation; decoded content must have exactly the announced size; and a
// directory that was accepted must encode back to records that read again to
// the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_packformat.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    void Silence(void *, const char *) {}

    // Reads directory records behind a plain header of their own.
    bool ReadRecords(CRKByteArray & a_Records, CRKPackDirectory & a_Directory)
    {
        std::vector<TSU8>     Volume(RK_PACK_HEADER_SIZE + a_Records.GetLength());
        SRKPackedVolumeHeader Header;
        Header.ScrambleDirectory = 0;
        Header.DirectoryEnd      = Volume.size();
        TSU8 abHeader[RK_PACK_HEADER_SIZE];
        Header.Encode(abHeader);
        std::memcpy(Volume.data(), abHeader, RK_PACK_HEADER_SIZE);
        if (a_Records.GetLength())
            std::memcpy(Volume.data() + RK_PACK_HEADER_SIZE, a_Records.GetBuffer(), a_Records.GetLength());
        CRKPackMemorySource Source(Volume.data(), Volume.size());
        return a_Directory.Read(Source);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    static bool s_bSilenced = []
    {
        g_SetDebugOutputSink(bSDebugOutputSink{&Silence, nullptr});
        return true;
    }();
    (void)s_bSilenced;

    CRKPackMemorySource Source(a_pData, a_Size);
    CRKPackDirectory    Directory;
    if (!Directory.Read(Source))
    {
        if (Directory.GetEntryCount() != 1)
            std::abort(); // a refused volume leaves nothing behind
        return 0;
    }
    CRKMemoryStream * pContent = g_RKNewObject<CRKMemoryStream>();
    pContent->AddRef();
    for (TSU32 i = 0; i < Directory.GetEntryCount(); ++i)
    {
        const SRKPackEntry & Entry = Directory.GetEntry(i);
        bool                 bOk   = Directory.DecodeContent(Source, i, *pContent);
        if (bOk && (Entry.bFolder || !Entry.bReadable || pContent->GetLength() != Entry.DecodedSize))
            std::abort();
        if (!bOk && pContent->GetLength() != 0)
            std::abort();
    }
    pContent->Release();

    // Round trip of the accepted directory. Reading reverses each folder's
    // children and writing keeps the enumeration order, so the records of a
    // read-back copy, read back once more, encode to the first records again.
    CRKByteArray First;
    if (!Directory.EncodeDirectory(First, nullptr))
        std::abort();
    CRKPackDirectory Again;
    CRKByteArray     Second;
    if (!ReadRecords(First, Again) || Again.GetEntryCount() != Directory.GetEntryCount() ||
        !Again.EncodeDirectory(Second, nullptr))
        std::abort();
    CRKPackDirectory Third;
    CRKByteArray     Back;
    if (!ReadRecords(Second, Third) || !Third.EncodeDirectory(Back, nullptr) || Back.GetLength() != First.GetLength() ||
        std::memcmp(Back.GetBuffer(), First.GetBuffer(), First.GetLength()) != 0)
        std::abort();
    return 0;
}

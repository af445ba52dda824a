// Inflates arbitrary bytes through the module's compressor: the stream form
// (memory and plain streams) and the buffer form. Whatever the input, the
// calls must end without a fault; when one reports success its output must
// be exactly what zlib itself makes of the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_compressor.h"
#include "archivist/ts_filestream.h"

namespace
{
    // A stream over memory that does not offer itself as a memory stream, so
    // the compressor reads and writes it in chunks.
    class CPlainStream : public CRKMemoryStream
    {
    public:
        TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override
        {
            if (a_ID == IID_CRKMemoryStream)
            {
                *a_ppOut = nullptr;
                return RK_E_NOINTERFACE;
            }
            return CRKMemoryStream::QueryInterface(a_ID, a_ppOut);
        }
    };

    // zlib's own answer, or false when it fails or would pass the cap.
    bool Reference(const std::uint8_t * a_pData, std::size_t a_Size, std::vector<TSU8> & a_Out)
    {
        constexpr std::size_t s_uCap = 64u << 20;
        a_Out.clear();
        z_stream Stream{};
        if (inflateInit(&Stream) != Z_OK)
            return false;
        Stream.next_in  = const_cast<Bytef *>(a_pData);
        Stream.avail_in = static_cast<uInt>(a_Size);
        int iResult     = Z_OK;
        while (iResult == Z_OK && a_Out.size() < s_uCap)
        {
            std::size_t uOld = a_Out.size();
            a_Out.resize(uOld + 65536);
            Stream.next_out  = a_Out.data() + uOld;
            Stream.avail_out = 65536;
            iResult          = inflate(&Stream, Z_NO_FLUSH);
            a_Out.resize(uOld + 65536 - Stream.avail_out);
            if (iResult == Z_BUF_ERROR)
                break;
        }
        inflateEnd(&Stream);
        return iResult == Z_STREAM_END;
    }

    template <class Destination>
    void StreamForm(CRKZipCompressor * a_pZip, const std::uint8_t * a_pData, std::size_t a_Size, bool a_bPlainSource)
    {
        CRKMemoryStream * pSource = a_bPlainSource ? g_RKNewObject<CPlainStream>() : g_RKNewObject<CRKMemoryStream>();
        Destination *     pOut    = g_RKNewObject<Destination>();
        pSource->AddRef();
        pOut->AddRef();
        pSource->Write(a_pData, static_cast<TSU32>(a_Size));
        pSource->SetPosition(0, ERKFileSeek_Begin);
        bool              bOk = a_pZip->Decompress(pSource, pOut);
        std::vector<TSU8> Expected;
        bool              bReference = Reference(a_pData, a_Size, Expected);
        if (bOk && (!bReference || Expected.size() != pOut->GetLength() ||
                    (pOut->GetLength() && std::memcmp(Expected.data(), pOut->GetBuffer(), Expected.size()) != 0)))
            std::abort();
        if (bReference && Expected.size() < (64u << 20) && !bOk)
            std::abort(); // a valid stream must inflate
        pOut->Release();
        pSource->Release();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    static CRKZipCompressor * s_pZip = []
    {
        CRKZipCompressor * pZip = g_RKNewObject<CRKZipCompressor>();
        pZip->AddRef();
        return pZip;
    }();
    std::uint8_t u8Mode = a_pData[0];
    ++a_pData;
    --a_Size;
    switch (u8Mode % 3)
    {
    case 0:
        StreamForm<CRKMemoryStream>(s_pZip, a_pData, a_Size, false);
        break;
    case 1:
        StreamForm<CPlainStream>(s_pZip, a_pData, a_Size, true);
        break;
    default:
    {
        if (a_Size < 3)
            return 0;
        // The announced size: up to 1 MiB.
        TSU32 DecodedSize = (static_cast<TSU32>(a_pData[0]) | static_cast<TSU32>(a_pData[1]) << 8 |
                             static_cast<TSU32>(a_pData[2] & 0x0F) << 16);
        a_pData += 3;
        a_Size -= 3;
        CRKByteArray Out;
        bool         bOk = s_pZip->DecompressBuffer(a_pData, static_cast<TSU32>(a_Size), Out, DecodedSize);
        if (!bOk && Out.GetLength() != 0)
            std::abort();
        if (bOk)
        {
            std::vector<TSU8> Expected(DecodedSize + 1);
            uLongf            Produced = Expected.size();
            if (Out.GetLength() != DecodedSize || uncompress(Expected.data(), &Produced, a_pData, a_Size) != Z_OK ||
                Produced != DecodedSize ||
                (DecodedSize && std::memcmp(Expected.data(), Out.GetBuffer(), DecodedSize) != 0))
                std::abort();
        }
        break;
    }
    }
    return 0;
}

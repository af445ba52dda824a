// Reads arbitrary bytes as an image's "K4IMG" stream on a device of the
// Direct3D 9 stand-in. A stream the reader accepts must be written back to
// the same bytes; any other must be refused before anything is created
// (no runaway allocation, no read past the bytes), and no write may go
// through a read-only lock.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/support/ts_dx9devicesupport.h"

namespace
{
    class CFuzzContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    eCAPIDevice * MakeDevice()
    {
        eCDX9Device * pDevice = g_MakeDX9Device();
        if (!pDevice)
            std::abort();
        CFuzzContexts::SetDevice(pDevice);
        return pDevice;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    static eCAPIDevice * s_pDevice = MakeDevice();
    (void)s_pDevice;
    bCMemoryStream Stream;
    if (a_Size)
        Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU64 const    u64ReadOnlyWrites = d3d9::GetReadOnlyWriteCount();
    TSU32 const    u32Live           = d3d9::GetLiveObjectCount();
    eCGfxImageData Image;
    if (!Image.OnRead(Stream))
    {
        // Refused: nothing made is left behind.
        if (!Image.GetAPIObject() && d3d9::GetLiveObjectCount() != u32Live)
            std::abort();
    }
    else
    {
        TSU32 const    u32Read = static_cast<TSU32>(Stream.GetPosition());
        bCMemoryStream Written;
        if (!Image.OnWrite(Written) || Written.GetSize() != u32Read)
            std::abort();
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        // The base version and the header's label and padding are written
        // as the writer writes them; the pixels come back unchanged.
        TSU8 const * pWritten = Written.GetBuffer(u32Read);
        if (u32Read > 55 && std::memcmp(pWritten + 55, a_pData + 55, u32Read - 55) != 0)
            std::abort();
    }
    if (d3d9::GetReadOnlyWriteCount() != u64ReadOnlyWrites)
        std::abort();
    return 0;
}

// Parses arbitrary bytes as a command line, then round-trips what was parsed
// through the stream form and reads the bytes themselves as a stream form.
// Parsing must end, keep every option value non-empty, and a written command
// line must read back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_memorystream.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size > 0xFFFF)
        return 0;
    bCString      strLine(reinterpret_cast<char const *>(a_pData), static_cast<TSI32>(a_Size));
    bCCommandLine Line;
    Line.Create(strLine);
    for (auto const & Node : Line.GetOptions())
        if (Node.GetValue().IsEmpty())
            std::abort();

    bCMemoryStream Stream;
    Line.Write(Stream);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCCommandLine Copy;
    if (!Copy.Read(Stream) || Copy.GetOptions().GetCount() != Line.GetOptions().GetCount() ||
        Copy.GetArguments().GetCount() != Line.GetArguments().GetCount())
        std::abort();

    bCMemoryStream Raw;
    Raw.Write(a_pData, static_cast<TSU32>(a_Size));
    Raw.SetPosition(0, bEStreamSeekMode_Begin);
    Copy.Read(Raw);
    return 0;
}

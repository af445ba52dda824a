// Reads the script routine component's save record from arbitrary bytes.
// Whatever the bytes say, the reader must stay inside them and report a cut
// or overlong record as a failure with the stream failed. A record that
// reads must write a record that reads back to the same bytes.
//
// The seed is the record of a fresh component and of one with every field
// set (fuzz/corpus/scriptroutine_savegame).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "game/npc/ts_scriptroutine_ps.h"

namespace
{
    void Check(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }

    std::string Written(gCScriptRoutine_PS & a_Routine)
    {
        bCMemoryStream Stream;
        Check(a_Routine.WriteSaveGame(Stream) == bEResult_Ok);
        std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    bEResult Read(gCScriptRoutine_PS & a_Routine, void const * a_pData, std::size_t a_uSize, TSBool & a_bFailed)
    {
        bCMemoryStream Stream;
        Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        bEResult const enuResult = a_Routine.ReadSaveGame(Stream);
        a_bFailed                = Stream.IsFailed();
        return enuResult;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1 << 16)
        return 0;
    gCScriptRoutine_PS Routine;
    TSBool             bFailed   = TSFalse;
    bEResult const     enuResult = Read(Routine, a_pData, a_uSize, bFailed);
    // Success and a failed stream never go together.
    Check((enuResult == bEResult_Ok) != static_cast<bool>(bFailed));
    if (enuResult != bEResult_Ok)
        return 0;
    std::string const  strFirst = Written(Routine);
    gCScriptRoutine_PS Again;
    Check(Read(Again, strFirst.data(), strFirst.size(), bFailed) == bEResult_Ok && !bFailed);
    std::string const strSecond = Written(Again);
    if (strSecond != strFirst && std::getenv("KALDER_FUZZ_DEBUG"))
    {
        for (char c : strFirst)
            std::fprintf(stderr, "%02x", static_cast<unsigned char>(c));
        std::fprintf(stderr, "\n");
        for (char c : strSecond)
            std::fprintf(stderr, "%02x", static_cast<unsigned char>(c));
        std::fprintf(stderr, "\n");
    }
    Check(strSecond == strFirst);
    return 0;
}

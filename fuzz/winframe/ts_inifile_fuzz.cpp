// Reads arbitrary bytes as an ini file. What was read must write back, and
// the written text must read into the same file again: reading then writing
// is stable after one round.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bedrock/kernel/ts_string.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_memorystream.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    CFXMemoryStream Input(a_pData, static_cast<TSU32>(a_Size));
    CFXIniFile      Ini;
    Ini.Read(Input);

    // Lookups and typed reads over every section and key found.
    for (TSI32 i = 0; i < Ini.GetSectionCount(); ++i)
    {
        const CFXIniFile::SSection * pSection = Ini.GetSectionAt(i);
        for (const CFXIniFile::SLine & Line : pSection->Lines)
        {
            TSI32 iValue = 0;
            TSF32 fValue = 0;
            bool  bValue = false;
            Ini.GetValue(pSection->Name, Line.Key, iValue);
            Ini.GetValue(pSection->Name, Line.Key, fValue);
            Ini.GetValue(pSection->Name, Line.Key, bValue);
        }
    }

    CFXMemoryStream First;
    if (!Ini.Write(First))
        __builtin_trap(); // what was read can always be written
    CFXMemoryStream Again(First.GetData(), First.GetSize());
    CFXIniFile      Second;
    Second.Read(Again);
    CFXMemoryStream Written;
    if (!Second.Write(Written))
        __builtin_trap();
    if (Written.GetSize() != First.GetSize() ||
        (First.GetSize() && std::memcmp(Written.GetData(), First.GetData(), First.GetSize()) != 0))
        __builtin_trap(); // a second round changed the file
    return 0;
}

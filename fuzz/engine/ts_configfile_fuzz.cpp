// Reads arbitrary bytes as an ini file, 8-bit or UTF-16 (the first byte
// chooses), looks every key up through the typed getters and writes the file
// back. Reading what was written must give the same text again after one
// round: the format of a written file is stable.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/io/physical/ts_configfile.h"
#include "engine/io/physical/ts_unicodeconfigfile.h"

namespace
{
    template <typename File> std::string Written(File const & a_File)
    {
        bCMemoryStream Stream;
        a_File.WriteContent(Stream);
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return u32Size ? std::string(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size) : "";
    }

    template <typename File> std::string Reread(std::string const & a_strText)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strText.data(), static_cast<TSU32>(a_strText.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        File Again;
        Again.ReadFile(Stream);
        return Written(Again);
    }

    template <typename File> void Exercise(std::uint8_t const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream Stream;
        Stream.Write(a_pData, static_cast<TSU32>(a_Size));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        File Ini;
        if (!Ini.ReadFile(Stream))
            return;
        // The getters may add sections and keys: names are copied, and the
        // array is indexed anew for every line.
        for (TSI32 i = 0; i < Ini.GetSectionArray().GetCount() && i < 64; ++i)
        {
            for (TSI32 k = 0; k < Ini.GetSectionArray()[i].GetKeyCount() && k < 64; ++k)
            {
                auto const Name = Ini.GetSectionArray()[i].GetSectionName();
                auto const Key  = Ini.GetSectionArray()[i].GetKeyObject(k)->GetKey();
                Ini.Contains(Name, Key);
                Ini.GetInt(Name, Key, 1);
                Ini.GetU32(Name, Key, 2u);
                Ini.GetFloat(Name, Key, 0.5f);
                Ini.GetBool(Name, Key, true);
            }
        }
        std::string const strFirst  = Written(Ini);
        std::string const strSecond = Reread<File>(strFirst);
        if (Reread<File>(strSecond) != strSecond)
            __builtin_trap(); // a written file reads back into the same text
        Ini.Sort();
        Written(Ini);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    static bool const s_bPrepared = []
    {
        bCEngineDialogs::GetDialogHandle().AddReference();
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        return true;
    }();
    (void)s_bPrepared;
    if (a_Size == 0)
        return 0;
    if (a_pData[0] & 1)
        Exercise<eCUnicodeConfigFile>(a_pData + 1, a_Size - 1);
    else
        Exercise<eCConfigFile>(a_pData + 1, a_Size - 1);
    return 0;
}

// Types arbitrary text into the editor entries of an info: the first byte
// picks the command "New:" entry, the condition "New:" entry or the "Index"
// of one of the info's commands, the rest is the text. Nothing may fail or
// read outside the text; afterwards the info's entries still match its
// lists (one per command and condition, plus the two "New:" entries) and
// every entry shows its text.
//
// Seeds: command names with and without further words, a leading blank,
// condition names exact and cut short, and index numbers (0, negative,
// beyond the list, beyond 32 bits, hex, octal, none), written into the
// folder named by KALDER_INFOEDIT_TEXT_SEEDS when that is set:
//
//   KALDER_INFOEDIT_TEXT_SEEDS=fuzz/corpus/infoedit_text build/test/bin/fuzz_infoedit_text -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infoconditionplayerknows.h"

namespace
{
    // Which entry the first byte picks.
    enum EInfoEditEntry : std::uint8_t
    {
        EInfoEditEntry_NewCommand   = 0,
        EInfoEditEntry_NewCondition = 1,
        EInfoEditEntry_Index        = 2
    };

    void WriteInfoEditSeeds(char const * a_pcFolder)
    {
        struct SSeed
        {
            char const *   pcName;
            EInfoEditEntry enuEntry;
            char const *   pcText;
        };
        SSeed const arrSeeds[] = {{"new_say", EInfoEditEntry_NewCommand, "say"},
                                  {"new_say_words", EInfoEditEntry_NewCommand, "Say  npc \"Hello\" \"(waves)\" "},
                                  {"new_pickpocket", EInfoEditEntry_NewCommand, "PickPocket player \"give\""},
                                  {"new_blank", EInfoEditEntry_NewCommand, " say"},
                                  {"new_none", EInfoEditEntry_NewCommand, "Zzz"},
                                  {"condition_exact", EInfoEditEntry_NewCondition, "playerknows"},
                                  {"condition_prefix", EInfoEditEntry_NewCondition, "Player"},
                                  {"index_0", EInfoEditEntry_Index, "0"},
                                  {"index_negative", EInfoEditEntry_Index, "-7"},
                                  {"index_large", EInfoEditEntry_Index, "99"},
                                  {"index_64bit", EInfoEditEntry_Index, "-99999999999999999999"},
                                  {"index_hex", EInfoEditEntry_Index, " 0x2"},
                                  {"index_octal", EInfoEditEntry_Index, "010"},
                                  {"index_word", EInfoEditEntry_Index, "two"}};
        for (SSeed const & Seed : arrSeeds)
            g_WriteFuzzSeed(a_pcFolder, Seed.pcName, std::string(1, static_cast<char>(Seed.enuEntry)) + Seed.pcText);
    }

    void InfoEditCheck(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INFOEDIT_TEXT_SEEDS"))
            WriteInfoEditSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    if (a_uSize < 1 || a_uSize > 1 << 12)
        return 0;
    // A fresh info of three commands and one condition for every input.
    auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    for (gEInfoCommand enuType : {gEInfoCommand_Say, gEInfoCommand_End, gEInfoCommand_Back})
        pInfo->InsertComSeqItem(enuType);
    auto * pCondition = static_cast<gCInfoCondition *>(gCInfoConditionPlayerKnows::CreateObject());
    pInfo->InsertCondSeqItem(pCondition);
    pCondition->ReleaseReference();

    std::string const strText(reinterpret_cast<char const *>(a_pData + 1), a_uSize - 1);
    TSI32 const       iCommands = pInfo->GetComSeqItemCount();
    TSI32 const       iEntries  = pInfo->GetNativePropertyCount();
    switch (a_pData[0] % 3)
    {
    case EInfoEditEntry_NewCommand:
        InfoEditCheck(pInfo->GetNativePropertyAt(iEntries - 2)->SetValueFromString(bCString(strText.c_str())));
        break;
    case EInfoEditEntry_NewCondition:
        InfoEditCheck(pInfo->GetNativePropertyAt(iEntries - 1)->SetValueFromString(bCString(strText.c_str())));
        break;
    default:
    {
        // The command the second byte picks (the first when there is none).
        TSI32 const            iCommand = a_uSize > 1 ? a_pData[1] % iCommands : 0;
        bCPropertyConverterPtr pIndex   = pInfo->GetNativePropertyAt(iCommand)->GetChild(0);
        pIndex->SetValueFromString(bCString(strText.c_str()));
        break;
    }
    }
    InfoEditCheck(pInfo->GetNativePropertyCount() == pInfo->GetComSeqItemCount() + pInfo->GetCondSeqItemCount() + 2);
    for (TSI32 i = 0; i < pInfo->GetNativePropertyCount(); ++i)
    {
        bCPropertyConverterPtr pEntry = pInfo->GetNativePropertyAt(i);
        InfoEditCheck(pEntry.IsValid());
        bCString strEntry;
        pEntry->GetValueAsString(strEntry);
    }
    pInfo->ReleaseReference();
    return 0;
}

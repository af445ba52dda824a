// Reads arbitrary text into one info command through its one-line form
// (FromString), as the editor's command line does: the first byte picks the
// command class (among the registered command classes with a factory, by
// class name), the rest is the line. Nothing may fail or read outside
// the text, and the command takes its own line again.
//
// Seeds: Say lines with 0 to 5 double quotes, written into the folder named
// by KALDER_INFOCOMMAND_FROMSTRING_SEEDS when that is set:
//
//   KALDER_INFOCOMMAND_FROMSTRING_SEEDS=fuzz/corpus/infocommand_fromstring \
//       build/test/bin/fuzz_infocommand_fromstring -runs=0
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandsay.h"

namespace
{
    std::vector<bCPropertyObjectTypeBase *> const & CommandClasses()
    {
        static std::vector<bCPropertyObjectTypeBase *> const s_arrClasses = []
        {
            std::vector<bCPropertyObjectTypeBase *> arrClasses;
            gCInfoCommandSay::GetThisType();
            for (bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
                 pType                            = pType->GetListNext())
                if (pType->IsDerivedFrom(&gCInfoCommand::GetThisType()) && pType->GetFactory())
                    arrClasses.push_back(pType);
            // By name, so that a byte picks the same class in every build.
            std::sort(arrClasses.begin(), arrClasses.end(),
                      [](bCPropertyObjectTypeBase const * a_pA, bCPropertyObjectTypeBase const * a_pB)
                      { return a_pA->GetClassName() < a_pB->GetClassName(); });
            return arrClasses;
        }();
        return s_arrClasses;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        std::vector<bCPropertyObjectTypeBase *> const & arrClasses = CommandClasses();
        char                                            cSay       = 0;
        for (std::size_t i = 0; i < arrClasses.size(); ++i)
            if (arrClasses[i] == &gCInfoCommandSay::GetThisType())
                cSay = static_cast<char>(i);
        char const * const arrLines[] = {"player",
                                         "npc \"Hello",
                                         "npc \"Hello\"",
                                         "Diego \"Who are you?\" \"(angry",
                                         "Diego \"Who are you?\" \"(angry)\"",
                                         "owner \"a\" \"b\" \"c"};
        for (std::size_t i = 0; i < sizeof(arrLines) / sizeof(arrLines[0]); ++i)
            g_WriteFuzzSeed(a_pcFolder, ("say_quotes_" + std::to_string(i)).c_str(),
                            std::string(1, cSay) + arrLines[i]);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INFOCOMMAND_FROMSTRING_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    std::vector<bCPropertyObjectTypeBase *> const & arrClasses = CommandClasses();
    if (a_uSize < 1 || a_uSize > 1 << 12 || arrClasses.empty())
        return 0;
    bCPropertyObjectTypeBase * pType    = arrClasses[a_pData[0] % arrClasses.size()];
    auto *                     pCommand = static_cast<gCInfoCommand *>(pType->CreateNewObject());
    if (!pCommand)
        return 0;
    std::string const strText(reinterpret_cast<char const *>(a_pData + 1), a_uSize - 1);
    pCommand->FromString(bCString(strText.c_str()));
    bCString const strLine = pCommand->ToString();
    pCommand->FromString(strLine);
    (void)pCommand->ToString();
    pCommand->ReleaseReference();
    return 0;
}

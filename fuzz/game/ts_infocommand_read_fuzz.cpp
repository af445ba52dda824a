// Reads one info command from arbitrary bytes: the first byte picks the
// command class (among the registered command classes with a factory, by
// class name), the rest is the command's stored body. The reader stays
// inside the bytes and refuses what it cannot read; a command that was
// read writes a body that reads back to the same bytes.
//
// Seeds: a Say with its line stored in the older form (a "Text" of type
// "eCLocString") and one in the current form, RemoveQuestActor commands
// read from lines of 0 to 4 words, and a new ShowPicture, ShowSubtitle,
// StartEffect, StartFixCamera, StopFixCamera and StartTutorial, written
// into the folder named by
// KALDER_INFOCOMMAND_READ_SEEDS when that is set:
//
//   KALDER_INFOCOMMAND_READ_SEEDS=fuzz/corpus/infocommand_read build/test/bin/fuzz_infocommand_read -runs=0
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/infos/ts_infocommandfixcamera.h"
#include "game/infos/ts_infocommandshowpicture.h"
#include "game/infos/ts_infocommandshowsubtitle.h"
#include "game/infos/ts_infocommandstarteffect.h"
#include "game/infos/ts_infocommandstarttutorial.h"

namespace
{
    void WriteSeeds(char const * a_pcFolder)
    {
        char const cSay = g_FuzzSayByte();
        auto *     pSay = static_cast<gCInfoCommandSay *>(gCInfoCommandSay::CreateObject());
        pSay->SetSpeaker(bCString("npc"));
        pSay->SetListener(bCString("player"));
        pSay->AccessText().SetID(bCString("INFO_Seed_Line"));
        std::string strBody = g_FuzzBody(*pSay);
        pSay->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "say", std::string(1, cSay) + strBody);
        // The older form: the line's type name was "eCLocString".
        std::string const strNew = std::string("\x0F\x00", 2) + "gCInfoLocString";
        std::size_t const uAt    = strBody.find(strNew);
        if (uAt != std::string::npos)
        {
            strBody.replace(uAt, strNew.size(), std::string("\x0B\x00", 2) + "eCLocString");
            // The body's size frame follows its version word.
            TSU32 u32Size = 0;
            std::memcpy(&u32Size, strBody.data() + 2, 4);
            u32Size -= 4;
            std::memcpy(strBody.data() + 2, &u32Size, 4);
            g_WriteFuzzSeed(a_pcFolder, "say_old_text", std::string(1, cSay) + strBody);
        }
        char const cRemove = g_FuzzInfoCommandByte(gCInfoCommandRemoveQuestActor::GetThisType());
        for (std::size_t i = 0; i < std::size(g_arrFuzzRemoveQuestActorLines); ++i)
        {
            auto * pRemove = static_cast<gCInfoCommand *>(gCInfoCommandRemoveQuestActor::CreateObject());
            pRemove->FromString(bCString(g_arrFuzzRemoveQuestActorLines[i]));
            g_WriteFuzzSeed(a_pcFolder, ("removequestactor_words_" + std::to_string(i)).c_str(),
                            std::string(1, cRemove) + g_FuzzBody(*pRemove));
            pRemove->ReleaseReference();
        }
        // The picture, subtitle, effect, camera and tutorial commands as
        // they are made.
        for (bCPropertyObjectTypeBase * pType :
             {&gCInfoCommandShowPicture::GetThisType(), &gCInfoCommandShowSubtitle::GetThisType(),
              &gCInfoCommandStartEffect::GetThisType(), &gCInfoCommandStartFixCamera::GetThisType(),
              &gCInfoCommandStopFixCamera::GetThisType(), &gCInfoCommandStartTutorial::GetThisType()})
        {
            bCObjectBase * const pCommand = pType->CreateNewObject();
            if (!pCommand)
                continue;
            std::string strName = pType->GetClassName().GetText();
            for (char & c : strName)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            g_WriteFuzzSeed(a_pcFolder, strName.substr(std::strlen("gcinfocommand")).c_str(),
                            std::string(1, g_FuzzInfoCommandByte(*pType)) + g_FuzzBody(*pCommand));
            bCObjectBase::DiscardObject(pCommand);
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INFOCOMMAND_READ_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    std::vector<bCPropertyObjectTypeBase *> const & arrClasses = g_FuzzInfoCommandClasses();
    if (a_uSize < 1 || a_uSize > 1 << 16 || arrClasses.empty())
        return 0;
    bCPropertyObjectTypeBase * pType    = arrClasses[a_pData[0] % arrClasses.size()];
    bCObjectBase *             pCommand = pType->CreateNewObject();
    if (!pCommand)
        return 0;
    bCMemoryStream In;
    In.Write(a_pData + 1, static_cast<TSU32>(a_uSize - 1));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    if (pCommand->Read(In) && !In.IsFailed())
        g_FuzzCheckBodyReadsBack(*pCommand);
    pCommand->ReleaseReference();
    return 0;
}

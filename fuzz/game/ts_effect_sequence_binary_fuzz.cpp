// Reads a compiled effect sequence (the optional object record that
// gCEffectCommandSequence2::LoadBinary takes) from arbitrary bytes, with
// commands of every registered class. Whatever the bytes say, the reader
// stays inside them, refuses a count it cannot hold and holds no null
// command; what it read writes and reads back to the same bytes.
//
// The seeds are sequences the writer itself makes; they are written into
// the folder named by KALDER_EFFECT_SEQUENCE_BINARY_SEEDS when that is set:
//
//   KALDER_EFFECT_SEQUENCE_BINARY_SEEDS=fuzz/corpus/effect_sequence_binary build/test/bin/fuzz_effect_sequence_binary
//   -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/effects/ts_effectcommandplaysound.h"
#include "game/effects/ts_effectcommands.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game/effects/ts_effectcommandspawnentity.h"
#include "game/effects/ts_effectcommandspawnentitylist.h"

namespace
{
    // Stores the sequence through the property object accessor, so the bytes are the whole object
    // record that ReadEffectSequence takes, not just the sequence's body. Seeds and the round trip
    // both use this one path.
    std::string WriteEffectSequence(gCEffectCommandSequence2 & a_Sequence)
    {
        bCMemoryStream Out;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(&a_Sequence)).Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    // Gives a sequence the caller must release, or null when LoadBinary makes none of the bytes.
    // The stream is local, so the bytes are needed only during the call.
    gCEffectCommandSequence2 * ReadEffectSequence(void const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        // Writing leaves the position behind the last byte; without going back to the start,
        // LoadBinary would begin at the end of the data.
        In.SetPosition(0, bEStreamSeekMode_Begin);
        return gCEffectCommandSequence2::LoadBinary(In);
    }

    // Commands that write the older own blocks under their class's name:
    // the sound's version 1 and 2 with their counted item list, the
    // earthquake's version 1 with its three floats.
    class COldEffectSound : public gCEffectCommandPlaySound
    {
    public:
        // The version changes only the leading number: 1 and 2 are followed by the same count and
        // items.
        explicit COldEffectSound(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_u16Version);
            // Must equal the number of samples in the loop below, since a reader takes that many
            // pairs of string and float from what follows.
            a_Stream.Write(static_cast<TSI32>(2));
            for (char const * pcSample : {"old_a", "old_b"})
            {
                a_Stream.Write(bCString(pcSample));
                a_Stream.Write(1.0f);
            }
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    class COldEffectQuake : public gCEffectCommandEarthquake
    {
    public:
        // Replaces the command's own block with a 16-bit version and three floats, 14 bytes in all
        // if the stream stores the values unpadded.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(1));
            for (TSF32 fOld : {1.0f, 2.0f, 3.0f})
                a_Stream.Write(fOld);
            return TSTrue;
        }
    };

    // Makes four seeds: "empty", "every_class", "filled" and "old_blocks". Each sequence starts
    // with the one reference its creation gives, and is released once its last bytes are written.
    void WriteEffectSequenceSeeds(char const * a_pcFolder)
    {
        auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        // Written before any command goes in; the same object is then filled for "every_class".
        g_WriteFuzzSeed(a_pcFolder, "empty", WriteEffectSequence(*pSequence));
        char const * const apcClasses[] = {
            "gCEffectCommandSpawnEntity",     "gCEffectCommandSpawnEntityList", "gCEffectCommandSpawnEntitySwitch",
            "gCEffectCommandKillEntity",      "gCEffectCommandKillEntityRange", "gCEffectCommandModifyEntity",
            "gCEffectCommandTriggerEntity",   "gCEffectCommandPlaySound",       "gCEffectCommandPlayVoice",
            "gCEffectCommandSaySVM",          "gCEffectCommandEarthquake",      "gCEffectCommandRunScript",
            "gCEffectCommandStartImageEffect"};
        TSF32 fOffset = 0.0f;
        for (char const * pcClass : apcClasses)
        {
            // Created by name through the type registry. A name that gives no object is skipped,
            // so the seed then holds fewer commands and the offset does not advance.
            auto * pCommand = static_cast<gCEffectCommand *>(bCPropertyObjectTypeBase::QueryNewObject(pcClass));
            if (!pCommand)
                continue;
            pCommand->SetTimeOffset(fOffset);
            // Each command gets its own time: the first 0, the second 0.25, and the thirteenth 3.0
            // when all of them are created.
            fOffset += 0.25f;
            pSequence->InsertItem(pCommand);
            // Drops the creation reference only; the sequence keeps the command alive until it is
            // released itself.
            pCommand->ReleaseReference();
        }
        pSequence->SetDistToPlayer(1500.0f);
        g_WriteFuzzSeed(a_pcFolder, "every_class", WriteEffectSequence(*pSequence));
        pSequence->ReleaseReference();

        // Commands whose properties carry values: item lists, scripts, names.
        auto * pFilled = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        auto * pSound  = static_cast<gCEffectCommandPlaySound *>(gCEffectCommandPlaySound::CreateObject());
        for (char const * pcSample : {"swish_a", "swish_b"})
        {
            gSEffectCommandPlaySoundItem Item;
            Item.m_strSample    = pcSample;
            Item.m_fProbability = 0.5f;
            pSound->AccessItems().Add(Item);
        }
        auto * pList = static_cast<gCEffectCommandSpawnEntityList *>(gCEffectCommandSpawnEntityList::CreateObject());
        pList->AccessItems().Add(gSEffectCommandSpawnEntityListItem{eCTemplateEntityProxy(), 5});
        // The items' numbers cover both signs, while their template proxies stay
        // default-constructed.
        pList->AccessItems().Add(gSEffectCommandSpawnEntityListItem{eCTemplateEntityProxy(), -1});
        auto * pSwitch =
            static_cast<gCEffectCommandSpawnEntitySwitch *>(gCEffectCommandSpawnEntitySwitch::CreateObject());
        pSwitch->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(), 1.0f});
        pSwitch->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(), 0.25f});
        auto * pScript = static_cast<gCEffectCommandRunScript *>(gCEffectCommandRunScript::CreateObject());
        pScript->AccessStartScript()    = bCString("FX_Start");
        pScript->AccessOther()          = "Someone";
        pScript->AccessDuration()       = 2.5f;
        auto * pSay                     = static_cast<gCEffectCommandSaySVM *>(gCEffectCommandSaySVM::CreateObject());
        pSay->AccessSVMID()             = "Attack";
        pSay->AccessMaxVariationCount() = 3;
        // The list names the base type because its pointers are of different classes. The
        // earthquake is created in place, and the loop releases it like the others.
        for (gCEffectCommand * pCommand : std::initializer_list<gCEffectCommand *>{
                 pSound, pList, pSwitch, pScript, pSay,
                 static_cast<gCEffectCommand *>(gCEffectCommandEarthquake::CreateObject())})
        {
            pFilled->InsertItem(pCommand);
            pCommand->ReleaseReference();
        }
        g_WriteFuzzSeed(a_pcFolder, "filled", WriteEffectSequence(*pFilled));
        pFilled->ReleaseReference();

        auto * pOld = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        for (gCEffectCommand * pCommand : std::initializer_list<gCEffectCommand *>{
                 new COldEffectSound(1), new COldEffectSound(2), new COldEffectQuake})
        {
            // These objects come from plain new instead of CreateObject, so their properties are
            // initialised by hand before they are inserted and written.
            pCommand->PostInitializeProperties();
            pOld->InsertItem(pCommand);
            pCommand->ReleaseReference();
        }
        g_WriteFuzzSeed(a_pcFolder, "old_blocks", WriteEffectSequence(*pOld));
        pOld->ReleaseReference();
    }
} // namespace

// libFuzzer calls this once before it runs inputs, so the seeds are written even with -runs=0. The
// scene is prepared first because the seed code creates game objects.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_EFFECT_SEQUENCE_BINARY_SEEDS"))
        WriteEffectSequenceSeeds(pcFolder);
    return 0;
}

// Compares the first written form with the second, not with the input: bytes the reader accepts
// need not be those the writer would produce.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    gCEffectCommandSequence2 * pSequence = ReadEffectSequence(a_pData, a_Size);
    // Null is a normal answer to arbitrary bytes, and there is nothing to release.
    if (!pSequence)
        return 0;
    for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
        if (!pSequence->GetItem(i))
            std::abort();
    std::string const strFirst = WriteEffectSequence(*pSequence);
    // The first sequence is gone before the second is read, so the comparison rests on the bytes
    // alone.
    pSequence->ReleaseReference();
    gCEffectCommandSequence2 * pAgain = ReadEffectSequence(strFirst.data(), strFirst.size());
    // Here null is a failure, because these bytes came from the writer itself.
    if (!pAgain)
        std::abort();
    std::string const strSecond = WriteEffectSequence(*pAgain);
    pAgain->ReleaseReference();
    if (strSecond != strFirst)
        std::abort();
    return 0;
}

// Reads arbitrary bytes as weather data; the first byte picks the reader:
// 0 the weather states file, 1 an environment, 2 the module's save chunk
// (over a loaded file's environments), 3 a float curve, 4 a colour curve,
// 5 the weather states file as an engine archive in memory, 6 a weather
// zone's stream (its properties and own part), weighed and blended.
// Nothing may crash, hang or grow without bound; what a reader keeps must
// write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherenvironment.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "engine/components/particles/ts_floatscale.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "winframe/ts_memorystream.h"

// The first byte is taken modulo 7, so 9 picks reader 2 and 20 picks reader 6. Readers 6 and 5 are
// handled first and return from their own blocks; the switch below only sees 0 to 4. In most
// branches the result of the first read is ignored on purpose: an object left half filled by bad
// data must still write a form that reads back.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    if (!a_uSize)
        return 0;
    bCMemoryStream Stream;
    // An input of one byte leaves the stream empty, so the readers also meet the case of no data
    // at all.
    if (a_uSize > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_uSize - 1));
    // Writing leaves the position behind the data; without the rewind the reader would start at
    // the end.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    if (a_pData[0] % 7 == 6)
    {
        // A zone on no entity weighs nothing; its overwrites still act.
        eCWeatherZone_PS * const pZone = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
        pZone->Read(Stream);
        // The comparison is exact, and a NaN factor would also abort here.
        if (pZone->GetBlendFactor(bCVector(100.0f, 0.0f, -50.0f)) != 0.0f)
            std::abort();
        eCWeatherStates::eCWeatherState State;
        State.FogEnd = 1000.0f;
        // The weight 0.5 is passed by hand, because the zone's own factor was just found to be 0
        // and would leave the blend untried.
        pZone->AddWeatherStateBlending(0.5f, State);
        bCBox Box;
        pZone->GetBoundary(Box, TSFalse);
        bCMemoryStream Written;
        pZone->Write(Written);
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        eCWeatherZone_PS * const pAgain = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
        pAgain->Read(Written);
        // The failed flag catches a reader that asks for more than the writer stored, even when
        // shape and environment agree.
        if (Written.IsFailed() || pAgain->GetShape() != pZone->GetShape() ||
            pAgain->GetWeatherEnvironment() != pZone->GetWeatherEnvironment())
            std::abort();
        pAgain->ReleaseReference();
        pZone->ReleaseReference();
        return 0;
    }
    if (a_pData[0] % 7 == 5)
    {
        CFXMemoryStream Archive(a_pData + 1, static_cast<TSU32>(a_uSize - 1));
        eCWeatherAdmin  Admin;
        // The instance points at a local, so it must be set back to null before the block is left,
        // or it would dangle into the next input. Again is read while Admin is still the instance.
        eCWeatherAdmin::SetInstance(&Admin);
        Admin.ReadWeatherArchive(Archive);
        CFXMemoryStream Written;
        if (!Admin.WriteWeatherArchive(Written))
            std::abort();
        eCWeatherAdmin Again;
        if (!Again.ReadWeatherArchive(Written) || Again.GetWeatherStatesCount() != Admin.GetWeatherStatesCount())
            std::abort();
        eCWeatherAdmin::SetInstance(nullptr);
        return 0;
    }
    switch (a_pData[0] % 7)
    {
    case 0:
    case 2:
    {
        // As in the archive branch, the local admin is the instance for the whole case and is
        // taken out again before the break.
        eCWeatherAdmin Admin;
        eCWeatherAdmin::SetInstance(&Admin);
        if (a_pData[0] % 7 == 0)
            Admin.LoadWeatherStates(Stream);
        else
        {
            for (char const * pcName : {"Clear", "Rain"})
            {
                eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
                pState->SetName(pcName);
                Admin.AddWeatherStates(pState);
                // Drops the reference held since CreateObject; from here on the state lives by
                // what Admin holds.
                pState->ReleaseReference();
            }
            for (char const * pcName : {"Valley", "Coast"})
            {
                eCWeatherEnvironment * const pEnvironment = new eCWeatherEnvironment;
                pEnvironment->SetName(pcName);
                Admin.AddWeatherEnvironment(pEnvironment);
            }
            // The chunk is read over two states and two environments with fixed names, so input
            // that holds these names can match existing records. Reset then runs on whatever the
            // chunk left behind.
            Admin.ReadSaveGame(Stream);
            Admin.Reset();
        }
        // The limit holds for a refused file too, since the load result is not looked at. The
        // counts are signed, hence the cast of the limit.
        if (Admin.GetWeatherStatesCount() > static_cast<TSI32>(eCWeatherAdmin::ms_u32MaxFileRecords) ||
            Admin.GetWeatherEnvironmentCount() > static_cast<TSI32>(eCWeatherAdmin::ms_u32MaxFileRecords))
            std::abort();
        bCMemoryStream Written;
        Admin.SaveWeatherStates(Written);
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        eCWeatherAdmin Again;
        // Both counts must survive the round trip; the contents of the records are not compared.
        if (!Again.LoadWeatherStates(Written) || Again.GetWeatherStatesCount() != Admin.GetWeatherStatesCount() ||
            Again.GetWeatherEnvironmentCount() != Admin.GetWeatherEnvironmentCount())
            std::abort();
        eCWeatherAdmin::SetInstance(nullptr);
        break;
    }
    case 1:
    {
        eCWeatherEnvironment Environment;
        Environment.Read(Stream);
        bCMemoryStream Written;
        Environment.Write(Written);
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        eCWeatherEnvironment Again;
        if (!Again.Read(Written) || Again.GetProbabilityCount() != Environment.GetProbabilityCount())
            std::abort();
        break;
    }
    case 3:
    {
        eCFloatScale Scale;
        Scale.Read(Stream);
        TSF32 fValue = 0.0f;
        // The value is not checked; the call only has to cope with whatever keys were read, none
        // included.
        Scale.CalcValue(0.5f, fValue);
        bCMemoryStream Written;
        Scale.Write(Written);
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        eCFloatScale Again;
        // The float curve must come back fully equal, a stricter test than the count used for the
        // colour curve.
        if (!Again.Read(Written) || !(Again == Scale))
            std::abort();
        break;
    }
    // Only 4 arrives here: 0 to 3 have their own cases, and 5 and 6 have returned above.
    default:
    {
        eCColorScale Scale;
        Scale.Read(Stream);
        bCFloatAlphaColor Color;
        Scale.CalcValue(0.5f, Color);
        bCMemoryStream Written;
        Scale.Write(Written);
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        eCColorScale Again;
        // Keys are taken as stored (NaN included): the count must match.
        if (!Again.Read(Written) || Again.GetItemCount() != Scale.GetItemCount())
            std::abort();
        break;
    }
    }
    return 0;
}

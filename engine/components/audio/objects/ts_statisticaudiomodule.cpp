/*
 * Builds the text of the audio statistics page and hangs the channel lists below it. The
 * constructor adds the lists once; they query the library themselves when they are iterated and
 * take nothing from Update. Update first collects its figures in locals that start at 0, then
 * writes topics and values in a fixed order, so the page has the same lines with or without an
 * audio system.
 */
#include "engine/components/audio/objects/ts_statisticaudiomodule.h"

#include <cstdarg>
#include <cstdio>

#include "engine/components/audio/objects/ts_audiolibrary.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/audio/objects/ts_statisticaudiochanellist.h"

namespace
{
    // The attribute lets the compiler check the arguments against the format string. vsnprintf
    // cuts longer text to 511 characters plus the terminator, so a long reverb key cannot overrun
    // the buffer.
    __attribute__((format(printf, 1, 2))) bCString Format(char const * a_pcFormat, ...)
    {
        char    acText[512];
        va_list Arguments;
        va_start(Arguments, a_pcFormat);
        std::vsnprintf(acText, sizeof(acText), a_pcFormat, Arguments);
        va_end(Arguments);
        return bCString(acText);
    }
} // namespace

eCStatisticAudioModule::eCStatisticAudioModule() : eCStatisticText(bCString("Audio"))
{
    // eEAudioChannelGroup_Count stands for no group filter, so "Playing" filters by state alone
    // and "All" not at all. The group rows also list channels that are not playing. The table's
    // order is the order in which the children are added.
    struct SRow
    {
        char const *        m_pcTitle;
        eEAudioChannelGroup m_enuGroup;
        TSBool              m_bPlayingOnly;
    } const arrRows[] = {
        {"-> GUI", eEAudioChannelGroup_GUI, TSFalse},         {"-> FX", eEAudioChannelGroup_FX, TSFalse},
        {"-> Ambient", eEAudioChannelGroup_Ambient, TSFalse}, {"-> Voice", eEAudioChannelGroup_Voice, TSFalse},
        {"-> Music", eEAudioChannelGroup_Music, TSFalse},     {"Playing", eEAudioChannelGroup_Count, TSTrue},
        {"All", eEAudioChannelGroup_Count, TSFalse},
    };
    for (SRow const & Row : arrRows)
        AddChild(new eCStatisticAudioChanelList(bCString(Row.m_pcTitle), Row.m_bPlayingOnly, Row.m_enuGroup));
}

eCStatisticAudioModule::~eCStatisticAudioModule() = default;

void eCStatisticAudioModule::Update()
{
    // Each call adds all lines again, so those of the previous call have to go first.
    RemoveAllItems();
    TSF32           fSignal = 0.0f, fStream = 0.0f, fUpdate = 0.0f, fTotal = 0.0f;
    TSI32           iAllocated = 0, iMaximum = 0, iDevice = 0;
    TSI32           iChannels = 0, iSoftware = 0, iHardware = 0, iPlaying = 0;
    eCAudioModule * pModule = eCAudioModule::GetInstance();
    eCAudioSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    // A module can exist without a system. The figures then stay 0, while the state and settings
    // lines further down still ask the module.
    if (pSystem)
    {
        // A figure the library does not give stays 0.
        if (pSystem->GetCPUUsage(fSignal, fStream, fUpdate, fTotal) != eEAudioResult_Ok)
            fSignal = fStream = fUpdate = fTotal = 0.0f;
        // The outputs of a failed call are reset together, so a partly filled group is never
        // shown.
        if (pSystem->GetRAMUsage(iAllocated, iMaximum, iDevice) != eEAudioResult_Ok)
            iAllocated = iMaximum = iDevice = 0;
        if (pSystem->GetChannelCounts(iChannels, iSoftware, iHardware) != eEAudioResult_Ok)
            iChannels = iSoftware = iHardware = 0;
        if (pSystem->GetPlayingChannelCount(iPlaying) != eEAudioResult_Ok)
            iPlaying = 0;
    }
    AddTopic(bCString("CPU:"));
    AddValue(Format("Total: %5.2f", fTotal));
    AddValue(Format("Update: %5.2f", fUpdate));
    AddValue(Format("Stream: %5.2f", fStream));
    AddValue(Format("Signal: %5.2f", fSignal));
    AddDelimiter();
    AddTopic(bCString("Memory:"));
    AddValue(Format("Total: %d", iMaximum));
    AddValue(Format("Alloc: %d", iAllocated));
    AddValue(Format("Device: %d", iDevice));
    AddDelimiter();
    AddTopic(bCString("Channels:"));
    // This first count of GetChannelCounts is also the one that bounds the indices the channel
    // lists walk.
    AddValue(Format("Virtual: %d", iChannels));
    AddValue(Format("Software: %d", iSoftware));
    AddValue(Format("Hardware: %d", iHardware));
    AddDelimiter();
    AddValue(Format("Playing: %d", iPlaying));
    AddDelimiter();
    AddTopic(bCString("State:"));
    bool bActive = false;
    // Without a module or a reverb the query is skipped and bActive keeps its false, which prints
    // as "disabled".
    if (pModule && pModule->GetReverb() && pModule->GetReverb()->getActive(&bActive) != FMOD_OK)
        bActive = false;
    AddValue(Format("Reverb: %s (%s)", pModule ? pModule->GetCurrentReverbPreset().GetText() : "",
                    bActive ? "active" : "disabled"));
    AddDelimiter();
    AddValue(Format("Channel (Occ.): %d", pModule ? pModule->GetOcclusionCursor() : 0));
    AddDelimiter();
    AddTopic(bCString("Settings:"));
    AddValue(Format("Auto-Listener: %s", pModule && pModule->IsListenerAutoUpdateEnabled() ? "true" : "false"));
    AddValue(Format("Auto-Occlusion: %s", pModule && pModule->IsOcclusionAutoUpdateEnabled() ? "true" : "false"));
}

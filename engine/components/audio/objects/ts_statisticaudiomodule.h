#ifndef TS_STATISTICAUDIOMODULE_H_INCLUDED
#define TS_STATISTICAUDIOMODULE_H_INCLUDED

// eCStatisticAudioModule: the "Audio" page of the statistics browser (the
// audio module's CreateStatistics). Its text shows the library's CPU,
// memory and channel figures and the module's state; without a system every
// figure is 0, the reverb key empty and the reverb "disabled". Below it
// stand seven channel lists (eCStatisticAudioChanelList), added in this
// order: "-> GUI", "-> FX", "-> Ambient", "-> Voice", "-> Music" (by
// group), "Playing" and "All".

#include "engine/core/ts_statistic.h"

class ENGINE_EXPORT eCStatisticAudioModule : public eCStatisticText
{
public:
    eCStatisticAudioModule();
    ~eCStatisticAudioModule() override;

public:
    void Update() override;
};

#endif

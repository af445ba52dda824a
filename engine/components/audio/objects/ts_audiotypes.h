#ifndef TS_AUDIOTYPES_H_INCLUDED
#define TS_AUDIOTYPES_H_INCLUDED

// The values the audio objects (system, channels, groups, sounds, reverb,
// module) share with their callers, in one light header: the sound resource
// and the emitters name a channel group and a fall-off without the module.
//
// Numbers that are the audio library's own (results, speaker modes, time
// units, speakers, sound types and formats) pass through unchanged; the
// library's header (platform/fmod/ts_fmod.h) gives their meaning.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/core/ts_mathtypenames.h"

class bCRange1;

namespace FMOD
{
    class System;
    class Channel;
    class ChannelGroup;
    class Sound;
    class Reverb;
} // namespace FMOD

// The result of every wrapper operation: the library's result code as it
// came (0 success), or 64 when the wrapper holds no library handle and the
// library was not called. The library never answers 64 itself.
enum eEAudioResult : TSI32
{
    eEAudioResult_Ok            = 0,
    eEAudioResult_InvalidHandle = 64
};

// The library's speaker modes 0 to 7; g_ppszAudioSpeakerModes names them.
enum eEAudioSpeakerMode : TSI32
{
    eEAudioSpeakerMode_Raw      = 0,
    eEAudioSpeakerMode_Mono     = 1,
    eEAudioSpeakerMode_Stereo   = 2,
    eEAudioSpeakerMode_Quad     = 3,
    eEAudioSpeakerMode_Surround = 4,
    eEAudioSpeakerMode_5Point1  = 5,
    eEAudioSpeakerMode_7Point1  = 6,
    eEAudioSpeakerMode_ProLogic = 7,
    eEAudioSpeakerMode_Count    = 8
};

// How a 3D channel's volume falls with distance (the channel's roll-off
// mode bit). Any value other than Linear counts as Logarithmic.
enum eEAudioChannelFallOff : TSI32
{
    eEAudioChannelFallOff_Logarithmic = 0,
    eEAudioChannelFallOff_Linear      = 1
};

// The audio module's ten channel groups; Count (10) stands for "all groups"
// where a filter takes one. Only 0 to 9 name a group: the module answers
// null and priority 0 for every other value.
enum eEAudioChannelGroup : TSI32
{
    eEAudioChannelGroup_Master            = 0,
    eEAudioChannelGroup_Voice             = 1,
    eEAudioChannelGroup_Voice_NoOcclusion = 2,
    eEAudioChannelGroup_Music             = 3,
    eEAudioChannelGroup_FX                = 4,
    eEAudioChannelGroup_Effect_FX         = 5,
    eEAudioChannelGroup_SVM               = 6,
    eEAudioChannelGroup_Ambient           = 7,
    eEAudioChannelGroup_Credits           = 8,
    eEAudioChannelGroup_GUI               = 9,
    eEAudioChannelGroup_Count             = 10
};

// The library's time units (1 ms, 2 PCM frames, 4 PCM bytes).
enum eEAudioTimeUnit : TSU32
{
    eEAudioTimeUnit_MS       = 0x1,
    eEAudioTimeUnit_PCM      = 0x2,
    eEAudioTimeUnit_PCMBytes = 0x4
};

// The library's speaker index (0 front left, 1 front right, ... 7).
enum eEAudioSpeaker : TSI32
{
    eEAudioSpeaker_FrontLeft  = 0,
    eEAudioSpeaker_FrontRight = 1
};

// The library's sound types and sample formats, passed through.
enum eEAudioSoundType : TSI32
{
    eEAudioSoundType_Unknown = 0
};

enum eEAudioSoundFormat : TSI32
{
    eEAudioSoundFormat_None = 0
};

// The stored names of the values the roll-off presets and the emitters keep
// as properties (the range's is with the other maths types).
TS_DECLARE_PROPERTY_ENUM(eEAudioChannelFallOff)

#endif

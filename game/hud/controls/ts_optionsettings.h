#ifndef TS_OPTIONSETTINGS_H_INCLUDED
#define TS_OPTIONSETTINGS_H_INCLUDED

// What the option sliders of the menu share: the selectors of the volume,
// gamma and mouse controls with their value names, and the reading and
// applying of a channel group's volume and of one gamma component. A
// value that is applied is handed to the service first and kept in the
// configuration's "options:" layer; the configuration file itself is
// written by the menu when an options page is hidden.

#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "game_export.h"

// The component of the screen's gamma ramp a control edits.
enum gEGammaRamp : TSI32
{
    gEGammaRamp_Brightness = 0,
    gEGammaRamp_Contrast   = 1,
    gEGammaRamp_Red        = 2,
    gEGammaRamp_Green      = 3,
    gEGammaRamp_Blue       = 4
};

// The mouse axis a control edits.
enum gEMouseAxis : TSI32
{
    gEMouseAxis_X = 0,
    gEMouseAxis_Y = 1
};

TS_DECLARE_PROPERTY_ENUM(eEAudioChannelGroup)
TS_DECLARE_PROPERTY_ENUM(gEGammaRamp)
TS_DECLARE_PROPERTY_ENUM(gEMouseAxis)

// The lowest volume the master group (and every group of the volume scroll
// bar) is ever set to: the single-precision 1/255.
inline constexpr TSF32 g_fOptionVolumeFloor = 1.0f / 255.0f;

// The named channel groups of the volume controls, in registration order.
template <class TProperty> void g_AddOptionChannelGroupNames(TProperty && a_Property)
{
    a_Property.AddEnumValue("eEAudioChannelGroup_Master", eEAudioChannelGroup_Master)
        .AddEnumValue("eEAudioChannelGroup_Voice", eEAudioChannelGroup_Voice)
        .AddEnumValue("eEAudioChannelGroup_Music", eEAudioChannelGroup_Music)
        .AddEnumValue("eEAudioChannelGroup_FX", eEAudioChannelGroup_FX)
        .AddEnumValue("eEAudioChannelGroup_Ambient", eEAudioChannelGroup_Ambient);
}
template <class TProperty> void g_AddOptionGammaRampNames(TProperty && a_Property)
{
    a_Property.AddEnumValue("gEGammaRamp_Brightness", gEGammaRamp_Brightness)
        .AddEnumValue("gEGammaRamp_Contrast", gEGammaRamp_Contrast)
        .AddEnumValue("gEGammaRamp_Red", gEGammaRamp_Red)
        .AddEnumValue("gEGammaRamp_Green", gEGammaRamp_Green)
        .AddEnumValue("gEGammaRamp_Blue", gEGammaRamp_Blue);
}
template <class TProperty> void g_AddOptionMouseAxisNames(TProperty && a_Property)
{
    a_Property.AddEnumValue("gEMouseAxis_X", gEMouseAxis_X).AddEnumValue("gEMouseAxis_Y", gEMouseAxis_Y);
}

// The group's volume as the audio module reports it; false without the
// module, the group or a successful read.
GAME_EXPORT TSBool g_OptionReadVolume(TSI32 a_iGroup, TSF32 & a_fVolume);
// Sets the group's volume and stores volume x 255 (truncated) under its
// key; the floor applies to the master group only, or to every group when
// asked. False, and nothing stored, without the module or the group or
// when the group refuses the volume. A group without a key is set but
// nothing is stored.
GAME_EXPORT TSBool g_OptionApplyVolume(TSI32 a_iGroup, TSF32 a_fVolume, TSBool a_bFloorEveryGroup);
// The volume key of a group ("/Engine/Audio/Volume/..."); null for a group
// without one.
GAME_EXPORT char const * g_OptionVolumeKey(TSI32 a_iGroup);

// The mixer's current value of the component; false without the graphics
// admin, for another selector or when the mixer fails (no device).
GAME_EXPORT TSBool g_OptionReadGamma(TSI32 a_iRamp, TSF32 & a_fValue);
// Stores the value under the component's key first, then gives it to the
// mixer; true when the mixer takes it. Without the admin or for another
// selector nothing is stored.
GAME_EXPORT TSBool       g_OptionApplyGamma(TSI32 a_iRamp, TSF32 a_fValue);
GAME_EXPORT char const * g_OptionGammaKey(TSI32 a_iRamp);

// A number as a label in the C locale ("%d%%" or "%+d%%").
GAME_EXPORT bCUnicodeString g_OptionPercentText(TSI32 a_iValue, TSBool a_bSigned);

// The signed thumb position of a scroll notification's first parameter.
inline TSI32 g_OptionScrollPosition(std::uintptr_t a_uParam)
{
    return static_cast<TSI16>(static_cast<TSU16>((a_uParam & 0xFFFFFFFFu) >> 16));
}
inline TSU32 g_OptionScrollCode(std::uintptr_t a_uParam)
{
    return static_cast<TSU32>(a_uParam & 0xFFFFu);
}
// The scroll codes the mouse and subtitle sliders act on: page up, page
// down and the thumb dragged; arrow steps, top, bottom, a set position and
// the end of tracking only move the thumb.
inline TSBool g_IsOptionApplyingScrollCode(TSU32 a_u32Code)
{
    return a_u32Code == 2 || a_u32Code == 3 || a_u32Code == 5;
}
// The horizontal and vertical scroll notifications.
inline constexpr TSU32 g_u32OptionHScroll = 276;
inline constexpr TSU32 g_u32OptionVScroll = 277;
inline TSBool          g_IsOptionScroll(TSU32 a_u32Message)
{
    return a_u32Message == g_u32OptionHScroll || a_u32Message == g_u32OptionVScroll;
}
// The settings refresh the option pages send to themselves when shown.
inline constexpr TSI32 g_iOptionSettingsRefresh = 32791;

#endif

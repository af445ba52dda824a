/*
 * Carries option values between the menu's controls and two services, the audio channel groups and
 * the graphics mixer, and records applied values in the configuration's options layer. The
 * services are looked up on each call and no pointer is kept, so a missing module only makes the
 * call return false. The two apply paths differ in order: a volume is stored after the group has
 * accepted it, a gamma value before the mixer is asked.
 */
#include "game/hud/controls/ts_optionsettings.h"

#include <cstdio>

#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/core/ts_configadmin.h"
#include "game/admin/ts_findmodule.h"

namespace
{
    // The number is cast to the group enumeration unchecked. Null comes back without the audio
    // module, and both callers turn a null group into a false result.
    eCAudioChannelGroup * OptionFindGroup(TSI32 a_iGroup)
    {
        eCAudioModule * pModule = g_FindModule<eCAudioModule>();
        return pModule ? pModule->GetChannelGroup(static_cast<eEAudioChannelGroup>(a_iGroup)) : nullptr;
    }
} // namespace

// The last part of a key does not always match the enumerator: Voice is kept under Speech and FX
// under Effect.
char const * g_OptionVolumeKey(TSI32 a_iGroup)
{
    switch (a_iGroup)
    {
    case eEAudioChannelGroup_Master:
        return "/Engine/Audio/Volume/Master";
    case eEAudioChannelGroup_Voice:
        return "/Engine/Audio/Volume/Speech";
    case eEAudioChannelGroup_Music:
        return "/Engine/Audio/Volume/Music";
    case eEAudioChannelGroup_FX:
        return "/Engine/Audio/Volume/Effect";
    case eEAudioChannelGroup_Ambient:
        return "/Engine/Audio/Volume/Ambient";
    default:
        return nullptr;
    }
}

TSBool g_OptionReadVolume(TSI32 a_iGroup, TSF32 & a_fVolume)
{
    eCAudioChannelGroup * pGroup = OptionFindGroup(a_iGroup);
    // The pointer is tested first, so without a group a_fVolume keeps the value the caller gave
    // it.
    return pGroup && pGroup->GetVolume(a_fVolume) == eEAudioResult_Ok;
}

TSBool g_OptionApplyVolume(TSI32 a_iGroup, TSF32 a_fVolume, TSBool a_bFloorEveryGroup)
{
    eCAudioChannelGroup * pGroup = OptionFindGroup(a_iGroup);
    if (!pGroup)
        return TSFalse;
    TSF32 fVolume = a_fVolume;
    // For a group that is limited, 0 becomes 1/255 and is stored as 1, and 1.5 becomes 1 and is
    // stored as 255. Without the flag a group other than the master skips both limits, so its 0
    // stays 0.
    if (a_bFloorEveryGroup || a_iGroup == eEAudioChannelGroup_Master)
    {
        // A NaN compares false both ways and would pass unchanged; it is
        // held at the floor like any value below it.
        TSF32 const fSmaller = fVolume < 1.0f ? fVolume : 1.0f;
        if (!(fSmaller >= g_fOptionVolumeFloor))
            fVolume = g_fOptionVolumeFloor;
        else if (fVolume > 1.0f)
            fVolume = 1.0f;
    }
    if (pGroup->SetVolume(fVolume) != eEAudioResult_Ok)
        return TSFalse;
    if (char const * pcKey = g_OptionVolumeKey(a_iGroup))
    {
        // Whole steps of 1/255 are stored: 0.5 gives 127.5 and is kept as 127, although the group
        // itself was set to 0.5.
        TSF32 const fStored = fVolume * 255.0f;
        TSI32 const iStored = g_TruncToI32(fStored);
        eCConfigAdmin::GetInstance().SetValue<TSI32>(eECfgLayer_Options, bCString(pcKey), iStored);
    }
    return TSTrue;
}

char const * g_OptionGammaKey(TSI32 a_iRamp)
{
    switch (a_iRamp)
    {
    case gEGammaRamp_Brightness:
        return "/Engine/Graphics/Mixer/Brightness";
    case gEGammaRamp_Contrast:
        return "/Engine/Graphics/Mixer/Contrast";
    case gEGammaRamp_Red:
        return "/Engine/Graphics/Mixer/GammaRed";
    case gEGammaRamp_Green:
        return "/Engine/Graphics/Mixer/GammaGreen";
    case gEGammaRamp_Blue:
        return "/Engine/Graphics/Mixer/GammaBlue";
    default:
        return nullptr;
    }
}

TSBool g_OptionReadGamma(TSI32 a_iRamp, TSF32 & a_fValue)
{
    eCGfxAdmin * pAdmin = g_FindModule<eCGfxAdmin>();
    if (!pAdmin)
        return TSFalse;
    eCGfxMixerAdmin & Mixer = pAdmin->GetAccessToMixer();
    switch (a_iRamp)
    {
    case gEGammaRamp_Brightness:
        return Mixer.GetMasterBrightness(a_fValue) == bEResult_Ok;
    case gEGammaRamp_Contrast:
        return Mixer.GetMasterContrast(a_fValue) == bEResult_Ok;
    case gEGammaRamp_Red:
        return Mixer.GetMasterRedGamma(a_fValue) == bEResult_Ok;
    case gEGammaRamp_Green:
        return Mixer.GetMasterGreenGamma(a_fValue) == bEResult_Ok;
    case gEGammaRamp_Blue:
        return Mixer.GetMasterBlueGamma(a_fValue) == bEResult_Ok;
    default:
        return TSFalse;
    }
}

TSBool g_OptionApplyGamma(TSI32 a_iRamp, TSF32 a_fValue)
{
    eCGfxAdmin * pAdmin = g_FindModule<eCGfxAdmin>();
    char const * pcKey  = g_OptionGammaKey(a_iRamp);
    // The key test doubles as the check of the selector: past it, a_iRamp is one of the five
    // components.
    if (!pAdmin || !pcKey)
        return TSFalse;
    // The value stays stored even when the mixer then refuses it and the result is false.
    eCConfigAdmin::GetInstance().SetValue<TSF32>(eECfgLayer_Options, bCString(pcKey), a_fValue);
    eCGfxMixerAdmin & Mixer = pAdmin->GetAccessToMixer();
    switch (a_iRamp)
    {
    case gEGammaRamp_Brightness:
        return Mixer.SetMasterBrightness(a_fValue) == bEResult_Ok;
    case gEGammaRamp_Contrast:
        return Mixer.SetMasterContrast(a_fValue) == bEResult_Ok;
    case gEGammaRamp_Red:
        return Mixer.SetMasterRedGamma(a_fValue) == bEResult_Ok;
    case gEGammaRamp_Green:
        return Mixer.SetMasterGreenGamma(a_fValue) == bEResult_Ok;
    // Only blue can arrive here, since a selector without a key has already been turned away.
    default:
        return Mixer.SetMasterBlueGamma(a_fValue) == bEResult_Ok;
    }
}

bCUnicodeString g_OptionPercentText(TSI32 a_iValue, TSBool a_bSigned)
{
    // The longest text, -2147483648%, takes 12 characters and a terminator, so 24 bytes hold any
    // 32-bit value. With the sign asked for, 5 reads +5% and 0 reads +0%.
    char acText[24];
    std::snprintf(acText, sizeof(acText), a_bSigned ? "%+d%%" : "%d%%", a_iValue);
    return bCUnicodeString(acText);
}

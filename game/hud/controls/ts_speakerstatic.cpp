/*
 * Asks the audio system for its speaker mode whenever the window's background is erased, and makes
 * the bitmap that GetSpeakerBitmap names for that mode the background image.
 */
#include "game/hud/controls/ts_speakerstatic.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"

namespace
{
    // The number of the Windows message WM_ERASEBKGND.
    constexpr TSU32 s_u32SpeakerEraseBackground = 20;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCSpeakerStatic, eCGuiStatic2)

gCSpeakerStatic::gCSpeakerStatic()  = default;
gCSpeakerStatic::~gCSpeakerStatic() = default;

// The mode comes as a plain number, so a value outside the enumeration is accepted too and ends in
// the default branch.
char const * gCSpeakerStatic::GetSpeakerBitmap(TSI32 a_iMode)
{
    switch (a_iMode)
    {
    case eEAudioSpeakerMode_Raw:
    case eEAudioSpeakerMode_Mono:
    case eEAudioSpeakerMode_Stereo:
        return "Sound_Stereo";
    case eEAudioSpeakerMode_Quad:
    case eEAudioSpeakerMode_Surround:
        return "Sound_Quad";
    case eEAudioSpeakerMode_5Point1:
    case eEAudioSpeakerMode_ProLogic:
        return "Sound_51";
    case eEAudioSpeakerMode_7Point1:
        return "Sound_71";
    default:
        return "";
    }
}

TSBool gCSpeakerStatic::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (a_u32Message == s_u32SpeakerEraseBackground)
    {
        eCAudioModule * pModule = eCAudioModule::GetInstance();
        eCAudioSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
        if (pSystem)
        {
            // A failing query leaves what it wrote, or the stereo preset.
            eEAudioSpeakerMode enuMode = eEAudioSpeakerMode_Stereo;
            pSystem->GetSpeakerMode(enuMode);
            // The image is set before the base sees the message, so that this same erase can
            // already use the new picture.
            SetImgBackground(bCString(GetSpeakerBitmap(static_cast<TSI32>(enuMode))));
        }
    }
    return eCGuiWindow2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

/*
 * Holds the day curves and fixed settings of one kind of weather, and turns them into a flat
 * record of floats for a given time of day. Setting the time only stores it and raises a flag; the
 * curves are evaluated when the record is next read. Arithmetic on records runs through one loop
 * with small operation structs. The loop sound is polled: repeated updates look up the sound, wait
 * for its data, start it, adjust its volume and stop it, through hooks shared by all states.
 * Create fills the curves with defaults and wrap modes, and reading a stream then replaces the
 * keys according to the body's version.
 */
#include "engine/components/environment/ts_weatherstates.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    // Written at the head of the body by OnWrite and tested by OnRead. A change to the body's
    // layout needs a higher number here and a matching version branch in OnRead, or bodies already
    // stored would be read out of step.
    TSU16 const g_u16WeatherStatesVersion = 15;

    // "first; second": the text of the two-number properties.
    template <typename T> class eTWeatherPairText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        // Writes the X or minimum first, so a speed range of 800 to 1000 becomes the two formatted
        // numbers with "; " between them, the form TextToValue takes back.
        static void ValueToText(T const & a_Value, bCString & a_strText)
        {
            TSF32 fFirst = 0.0f, fSecond = 0.0f;
            Get(a_Value, fFirst, fSecond);
            a_strText = bCPropertyTypeConverterText::FormatFloat(fFirst);
            a_strText += "; ";
            a_strText += bCPropertyTypeConverterText::FormatFloat(fSecond);
        }
        // Parses both numbers into a local array and assigns only after the second has succeeded,
        // so a failed parse leaves a_Value as it was. Text after the second number is not looked
        // at.
        static TSBool TextToValue(bCString const & a_strText, T & a_Value)
        {
            char const * pcText = a_strText.GetText();
            char const * pcEnd  = pcText + a_strText.GetLength();
            TSF64        arrValues[2];
            for (TSI32 i = 0; i < 2; ++i)
            {
                // Only the second round expects a separator. ScanFloat has moved pcText past the
                // first number, so "0.2 ; 0.5" has its blank skipped and its semicolon consumed
                // here before the scan goes on; "0.2 0.5" fails because no semicolon follows the
                // blank.
                if (i)
                {
                    while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                        ++pcText;
                    if (pcText == pcEnd || *pcText != ';')
                        return TSFalse;
                    ++pcText;
                }
                if (!bCPropertyTypeConverterText::ScanFloat(pcText, pcEnd, arrValues[i], &pcText))
                    return TSFalse;
            }
            Set(a_Value, static_cast<TSF32>(arrValues[0]), static_cast<TSF32>(arrValues[1]));
            return TSTrue;
        }

    private:
        // The overloads of Get and Set are the only part that depends on T. Another two-number
        // type needs just one more pair of them, in the same first and second order.
        static void Get(bCVector2 const & a_Value, TSF32 & a_fFirst, TSF32 & a_fSecond)
        {
            a_fFirst  = a_Value.GetX();
            a_fSecond = a_Value.GetY();
        }
        static void Get(bCRange1 const & a_Value, TSF32 & a_fFirst, TSF32 & a_fSecond)
        {
            a_fFirst  = a_Value.GetMin();
            a_fSecond = a_Value.GetMax();
        }
        static void Set(bCVector2 & a_Value, TSF32 a_fFirst, TSF32 a_fSecond)
        {
            a_Value = bCVector2(a_fFirst, a_fSecond);
        }
        static void Set(bCRange1 & a_Value, TSF32 a_fFirst, TSF32 a_fSecond) { a_Value.SetMinMax(a_fFirst, a_fSecond); }
    };

    typedef eTWeatherPairText<bCVector2> eCWeatherVector2Text;
    typedef eTWeatherPairText<bCRange1>  eCWeatherRangeText;

    // The record is 44 floats (ten colours of three and fourteen numbers)
    // and nothing else, so every field-wise operation is one loop over the
    // floats of two records, which the compiler turns into vector code.
    typedef eCWeatherStates::eCWeatherState eCRecord;
    // 10 × 3 + 14 = 44. A field added to the record without raising this count stops the build at
    // the assertion below, rather than being left out of the arithmetic.
    constexpr int                           g_iRecordFloats = 44;
    static_assert(sizeof(eCRecord) == g_iRecordFloats * sizeof(TSF32), "the weather record holds only floats");
    // The byte copies in ForEachField are valid only for a trivially copyable type, so a string or
    // a virtual method in the record must be refused here.
    static_assert(std::is_standard_layout_v<eCRecord> && std::is_trivially_copyable_v<eCRecord>,
                  "the weather record is plain data");

    // Calls a_Op on each pair of floats and writes the target back at the end. Both records are
    // copied to local arrays first, so a_Target and a_Other may be the same object: every
    // operation still sees the values from before the call.
    template <typename OP> void ForEachField(eCRecord & a_Target, eCRecord const & a_Other, OP a_Op)
    {
        TSF32 arrTarget[g_iRecordFloats];
        TSF32 arrOther[g_iRecordFloats];
        std::memcpy(arrTarget, &a_Target, sizeof(arrTarget));
        std::memcpy(arrOther, &a_Other, sizeof(arrOther));
        for (int i = 0; i < g_iRecordFloats; ++i)
            a_Op(arrTarget[i], arrOther[i]);
        std::memcpy(static_cast<void *>(&a_Target), arrTarget, sizeof(arrTarget));
    }

    // The operations get the target float by reference and the other by value. Being template
    // arguments of ForEachField rather than function pointers, they can be inlined into its loop.
    struct SAddOp
    {
        void operator()(TSF32 & a_fTarget, TSF32 a_fOther) const { a_fTarget += a_fOther; }
    };
    struct SSubOp
    {
        void operator()(TSF32 & a_fTarget, TSF32 a_fOther) const { a_fTarget -= a_fOther; }
    };
    struct SMulOp
    {
        void operator()(TSF32 & a_fTarget, TSF32 a_fOther) const { a_fTarget *= a_fOther; }
    };
    // Ignores the other record's value, so callers simply pass the target twice.
    struct SScaleOp
    {
        TSF32 m_fFactor;
        void  operator()(TSF32 & a_fTarget, TSF32) const { a_fTarget *= m_fFactor; }
    };
    // Assigns zero instead of multiplying by it, so a field that holds NaN or infinity is cleared
    // too.
    struct SZeroOp
    {
        void operator()(TSF32 & a_fTarget, TSF32) const { a_fTarget = 0.0f; }
    };
    // target = target × keep + other × factor: the two products and their
    // sum, as the record operators compute them one after the other.
    struct SBlendOp
    {
        TSF32 m_fKeep;
        TSF32 m_fFactor;
        void  operator()(TSF32 & a_fTarget, TSF32 a_fOther) const
        {
            a_fTarget = a_fTarget * m_fKeep + a_fOther * m_fFactor;
        }
    };
    // target = target + other × factor.
    struct SAddScaledOp
    {
        TSF32 m_fFactor;
        void  operator()(TSF32 & a_fTarget, TSF32 a_fOther) const { a_fTarget += a_fOther * m_fFactor; }
    };

    // fmod(t, 1) bit for bit (a zero keeps the sign of t), without fmod's
    // slow division loop: taking off the whole days is exact in floats.
    TSF32 TimeOfDay(TSF32 a_fTime)
    {
        // 2.75 gives 0.75. Truncation goes toward zero, so a negative time keeps its sign: -0.25
        // stays -0.25 and is not turned into 0.75.
        TSF32 const fFraction = a_fTime - std::trunc(a_fTime);
        return fFraction == 0.0f ? std::copysign(0.0f, a_fTime) : fFraction;
    }

    void ColorAt(eCColorScale const & a_Scale, TSF32 a_fTime, bCFloatColor & a_Color)
    {
        a_Scale.CalcValue(a_fTime, a_Color);
    }

    // The local starts at 0, so the result is defined even if CalcValue should leave its output
    // alone.
    TSF32 FloatAt(eCFloatScale const & a_Scale, TSF32 a_fTime)
    {
        TSF32 fValue = 0.0f;
        a_Scale.CalcValue(a_fTime, fValue);
        return fValue;
    }

    // Puts keys at both ends of the day. The time handed to the curves always has a magnitude
    // below 1, so the key at 1 is approached but never hit exactly.
    void Keys2(eCColorScale & a_Scale, bCFloatAlphaColor const & a_First, bCFloatAlphaColor const & a_Last)
    {
        a_Scale.InsertItem(0.0f, a_First);
        a_Scale.InsertItem(1.0f, a_Last);
        a_Scale.SetWrapMode(eCColorScale::eEWrapMode_Repeat);
    }
    // One key is enough for a value that stays the same all day.
    void Key1(eCColorScale & a_Scale, bCFloatAlphaColor const & a_Color)
    {
        a_Scale.InsertItem(0.0f, a_Color);
        a_Scale.SetWrapMode(eCColorScale::eEWrapMode_Repeat);
    }
    void Keys2(eCFloatScale & a_Scale, TSF32 a_fValue)
    {
        a_Scale.InsertItem(0.0f, a_fValue);
        a_Scale.InsertItem(1.0f, a_fValue);
        a_Scale.SetWrapMode(eCFloatScale::eEWrapMode_Repeat);
    }
    void Key1(eCFloatScale & a_Scale, TSF32 a_fValue)
    {
        a_Scale.InsertItem(0.0f, a_fValue);
        a_Scale.SetWrapMode(eCFloatScale::eEWrapMode_Repeat);
    }
} // namespace

// --- eCWeatherState ----------------------------------------------------------

eCWeatherStates::eCWeatherState & eCWeatherStates::eCWeatherState::operator+=(eCWeatherState const & a_Other)
{
    ForEachField(*this, a_Other, SAddOp{});
    return *this;
}

eCWeatherStates::eCWeatherState & eCWeatherStates::eCWeatherState::operator-=(eCWeatherState const & a_Other)
{
    ForEachField(*this, a_Other, SSubOp{});
    return *this;
}

eCWeatherStates::eCWeatherState & eCWeatherStates::eCWeatherState::operator*=(TSF32 a_fFactor)
{
    // The record is passed as both operands because the scaling uses only its factor.
    ForEachField(*this, *this, SScaleOp{a_fFactor});
    return *this;
}

eCWeatherStates::eCWeatherState & eCWeatherStates::eCWeatherState::operator*=(eCWeatherState const & a_Other)
{
    ForEachField(*this, a_Other, SMulOp{});
    return *this;
}

// The four binary operators copy the left side and apply the compound form to the copy, so their
// arithmetic lives in one place. Each call builds a temporary record, which AddScaled and SetBlend
// avoid.
eCWeatherStates::eCWeatherState eCWeatherStates::eCWeatherState::operator+(eCWeatherState const & a_Other) const
{
    eCWeatherState Result(*this);
    return Result += a_Other;
}

eCWeatherStates::eCWeatherState eCWeatherStates::eCWeatherState::operator-(eCWeatherState const & a_Other) const
{
    eCWeatherState Result(*this);
    return Result -= a_Other;
}

eCWeatherStates::eCWeatherState eCWeatherStates::eCWeatherState::operator*(TSF32 a_fFactor) const
{
    eCWeatherState Result(*this);
    return Result *= a_fFactor;
}

eCWeatherStates::eCWeatherState eCWeatherStates::eCWeatherState::operator*(eCWeatherState const & a_Other) const
{
    eCWeatherState Result(*this);
    return Result *= a_Other;
}

void eCWeatherStates::eCWeatherState::Reset()
{
    ForEachField(*this, *this, SZeroOp{});
}

// Adds a weighted record in one pass: a field of 10 with 40 added at factor 0.25 becomes 20. The
// target's own values are not scaled down, so weights meant to sum to 1 are the caller's concern.
eCWeatherStates::eCWeatherState & eCWeatherStates::eCWeatherState::AddScaled(eCWeatherState const & a_Other,
                                                                             TSF32                  a_fFactor)
{
    ForEachField(*this, a_Other, SAddScaledOp{a_fFactor});
    return *this;
}

// Fog starting at 1000 blended towards 5000 with factor 0.25 gives 1000 × 0.75 + 5000 × 0.25 =
// 2000. The factor is not clamped: 0 gives a_From, 1 gives a_To, and values outside that range
// extrapolate.
eCWeatherStates::eCWeatherState &
eCWeatherStates::eCWeatherState::SetBlend(eCWeatherState const & a_From, eCWeatherState const & a_To, TSF32 a_fFactor)
{
    // The target is first overwritten with a_From, which would destroy a_To if they were the same
    // record. The target being a_From needs no such care, since that assignment changes nothing.
    if (this != &a_To)
    {
        *this = a_From;
        ForEachField(*this, a_To, SBlendOp{1.0f - a_fFactor, a_fFactor});
        return *this;
    }
    // Blending into the target record itself: through a copy.
    eCWeatherState const To(a_To);
    *this = a_From;
    ForEachField(*this, To, SBlendOp{1.0f - a_fFactor, a_fFactor});
    return *this;
}

// --- eCWeatherStates ---------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCWeatherStates, bCObjectRefBase)
{
    // These names are the same strings that the setters in the header pass to the change
    // notifications, so a renamed property has to change in both places. The state's name, curves
    // and blend factor are not declared here; OnRead and OnWrite carry the name and the curves.
    TS_PROPERTY_MEMBER(eCWeatherStates, m_iParticlesPerSecond, "ParticlesPerSecond", "Precipitation", "",
                       bEPropertyType_Default, 0);
    // The converter given as third argument supplies the "first; second" text form for the types
    // that hold two numbers.
    TS_PROPERTY_MEMBER_CONV(eCWeatherStates, m_vecSpeedMinMax, eCWeatherVector2Text, "SpeedMinMax", "Precipitation", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(eCWeatherStates, m_vecSize, eCWeatherVector2Text, "Size", "Precipitation", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fDirectionScale, "DirectionScale", "Precipitation", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_iCurrentTextureTile, "CurrentTextureTile", "Precipitation", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fSpawnPointDizzer, "SpawnPointDizzer", "Precipitation", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fJitterPower, "JitterPower", "Precipitation", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fJitterSpeed, "JitterSpeed", "Precipitation", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fSplashDuration, "SplashDuration", "Precipitation", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_iSplashTextureTile, "SplashTextureTile", "Precipitation", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(eCWeatherStates, m_vecSplashSizeScale, eCWeatherVector2Text, "SplashSizeScale",
                            "Precipitation", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_strLoopSample, "LoopSample", "Audio", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fLoopVolume, "LoopVolume", "Audio", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fThunderProbability, "ThunderProbability", "Misc", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fThunderDuration, "ThunderDuration", "Misc", "", bEPropertyType_Default, 0);
    // Uses the range converter, so the text gives the minimum first and the maximum second.
    TS_PROPERTY_MEMBER_CONV(eCWeatherStates, m_ThunderIntesity, eCWeatherRangeText, "ThunderIntesity", "Misc", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_strRandomEffect, "RandomEffect", "Misc", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fEffectProbability, "EffectProbability", "Misc", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(eCWeatherStates, m_fWindPower, "WindPower", "Misc", "", bEPropertyType_Default, 0);
}

// Puts the non-zero defaults over the header's zero initialisers. The curves stay without the
// default keys until Create runs. The call names its class because virtual dispatch in a
// constructor does not reach a derived class anyway.
eCWeatherStates::eCWeatherStates()
{
    eCWeatherStates::PostInitializeProperties();
}

eCWeatherStates::eCWeatherStates(eCWeatherStates const & a_Source) : bCObjectRefBase(a_Source)
{
    // The defaults go in before the copy, so fields that CopyFrom does not set still hold a
    // defined value. The loop channel starts out null from its initialiser and is not shared with
    // the source.
    eCWeatherStates::PostInitializeProperties();
    CopyFrom(a_Source, TSFalse);
}

// Takes over the settings, name, curves, blend factor and evaluated record. The loop channel and
// the cached sound are left out on purpose: a channel stands for one reference, and two states
// holding the same pointer would give it back twice.
eCWeatherStates & eCWeatherStates::operator=(eCWeatherStates const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectRefBase::operator=(a_Source);
    m_iParticlesPerSecond = a_Source.m_iParticlesPerSecond;
    m_vecSpeedMinMax      = a_Source.m_vecSpeedMinMax;
    m_vecSize             = a_Source.m_vecSize;
    m_fDirectionScale     = a_Source.m_fDirectionScale;
    m_iCurrentTextureTile = a_Source.m_iCurrentTextureTile;
    m_fSpawnPointDizzer   = a_Source.m_fSpawnPointDizzer;
    m_fJitterPower        = a_Source.m_fJitterPower;
    m_fJitterSpeed        = a_Source.m_fJitterSpeed;
    m_fSplashDuration     = a_Source.m_fSplashDuration;
    m_iSplashTextureTile  = a_Source.m_iSplashTextureTile;
    m_vecSplashSizeScale  = a_Source.m_vecSplashSizeScale;
    m_strLoopSample       = a_Source.m_strLoopSample;
    m_fLoopVolume         = a_Source.m_fLoopVolume;
    m_fThunderProbability = a_Source.m_fThunderProbability;
    m_fThunderDuration    = a_Source.m_fThunderDuration;
    m_ThunderIntesity     = a_Source.m_ThunderIntesity;
    m_strRandomEffect     = a_Source.m_strRandomEffect;
    m_fEffectProbability  = a_Source.m_fEffectProbability;
    m_fWindPower          = a_Source.m_fWindPower;
    // Assigned as a plain field. SetName would refuse it when this state is in the module, because
    // the source already bears that name there.
    m_strName             = a_Source.m_strName;
    CopyCurves(a_Source);
    m_fBlendFactor         = a_Source.m_fBlendFactor;
    // Going through GetCurrentState makes the source evaluate its curves first if a new time is
    // waiting. The copied record is therefore up to date, and the pending flag can be cleared
    // below.
    m_CurrentState         = a_Source.GetCurrentState();
    m_bCurrentStatePending = false;
    m_fCurrentStateTime    = a_Source.m_fCurrentStateTime;
    return *this;
}

// The channel's reference belongs to this state, so it has to be given back before the pointer
// disappears.
eCWeatherStates::~eCWeatherStates()
{
    StopSound();
}

namespace
{
    // A local static is built on first call, so hooks can be installed even while other files'
    // global objects are still being constructed. Its pointers start out null, which keeps the
    // states silent.
    eCWeatherStates::SLoopSoundHooks & LoopSoundHooks()
    {
        static eCWeatherStates::SLoopSoundHooks s_Hooks;
        return s_Hooks;
    }

    // The audio library's ambient channel group.
    eEAudioChannelGroup const g_enuAmbientGroup = static_cast<eEAudioChannelGroup>(7);
} // namespace

// Replaces the whole set for all states at once. Channels that are already playing are from then
// on adjusted and released through the new hooks, so these must be able to handle them.
void eCWeatherStates::SetLoopSoundHooks(SLoopSoundHooks const & a_Hooks)
{
    LoopSoundHooks() = a_Hooks;
}

eCWeatherStates::SLoopSoundHooks const & eCWeatherStates::GetLoopSoundHooks()
{
    return LoopSoundHooks();
}

// Meant to be called repeatedly, since a start may have to wait for the sound's data. A blend
// factor of 0.5 and a loop volume of 0.8 play at 0.4. Once the product is 0 or less, the channel
// is released rather than kept playing silently.
void eCWeatherStates::UpdateLoopSound()
{
    TSF32 const fVolume = m_fBlendFactor * m_fLoopVolume;
    if (fVolume > 0.0f)
    {
        // Does nothing when the loop already plays. It may also return without a channel, hence
        // the test before the volume is set.
        StartSound();
        if (m_pLoopChannel && LoopSoundHooks().m_pfnSetVolume)
            LoopSoundHooks().m_pfnSetVolume(*m_pLoopChannel, fVolume);
        return;
    }
    StopSound();
}

// Goes through its conditions one by one and returns at the first that is not met. Every such
// return leaves m_pLoopChannel null, so the next update tries again from the start.
void eCWeatherStates::StartSound()
{
    SLoopSoundHooks const & Hooks = LoopSoundHooks();
    // Without the release hook a created channel could never be given back, so nothing starts
    // unless it is there too. The volume hook is not required here; UpdateLoopSound tests for it
    // separately.
    if (m_pLoopChannel || !Hooks.m_pfnCreateChannel || !Hooks.m_pfnLoop || !Hooks.m_pfnStopAndRelease)
        return;
    // The cache owns the sound and may have destroyed it since: a changed
    // generation means looking it up again.
    if (m_pLoopSound && m_u32LoopSoundGeneration != eCSoundResource2::GetGeneration())
        m_pLoopSound = nullptr;
    if (!m_pLoopSound)
    {
        // No sample name means there is no loop to play, which is a normal setting and not an
        // error.
        if (m_strLoopSample.IsEmpty())
            return;
        // The generation is stored together with the pointer, as the pointer may only be used
        // while the two still match. A failed lookup leaves it null and is repeated at the next
        // update.
        m_pLoopSound             = eCResource2::GetSound(m_strLoopSample);
        m_u32LoopSoundGeneration = eCSoundResource2::GetGeneration();
        if (!m_pLoopSound)
            return;
    }
    // Not loaded yet: a later frame starts it.
    if (m_pLoopSound->RequestData(eEResourceLoadMode_Lazy) != eEResourceState_Loaded)
        return;
    // Created only once the data is loaded, so the frames spent waiting do not make and release
    // channels.
    eCAudioChannel * const pChannel = Hooks.m_pfnCreateChannel();
    if (!pChannel)
        return;
    // Starts at volume 0, so nothing is heard before the loop mode is set; UpdateLoopSound applies
    // the real volume straight after this method returns.
    if (!m_pLoopSound->Play2D(g_enuAmbientGroup, 0.0f, pChannel))
    {
        // The channel came with a reference for this state, which must go back because the pointer
        // is not stored on this path.
        Hooks.m_pfnStopAndRelease(*pChannel);
        return;
    }
    Hooks.m_pfnLoop(*pChannel);
    // Stored last, so a non-null m_pLoopChannel means that the sound was started and set to loop.
    m_pLoopChannel = pChannel;
}

// Can be called at any time and any number of times. The pointer is cleared even when no release
// hook is installed, while m_pLoopSound is kept so that a restart can skip the lookup.
void eCWeatherStates::StopSound()
{
    if (!m_pLoopChannel)
        return;
    if (LoopSoundHooks().m_pfnStopAndRelease)
        LoopSoundHooks().m_pfnStopAndRelease(*m_pLoopChannel);
    m_pLoopChannel = nullptr;
}

// Shared by operator= and OnCopyFrom. A new curve needs a line here as well as in
// EvaluateCurrentState, OnRead and OnWrite, and default keys in Create.
void eCWeatherStates::CopyCurves(eCWeatherStates const & a_Source)
{
    m_LightDiffuseColor     = a_Source.m_LightDiffuseColor;
    m_LightSpecularColor    = a_Source.m_LightSpecularColor;
    m_LightIntensity        = a_Source.m_LightIntensity;
    m_AmbientIndoorColor    = a_Source.m_AmbientIndoorColor;
    m_AmbientBackLightColor = a_Source.m_AmbientBackLightColor;
    m_ShadowDensity         = a_Source.m_ShadowDensity;
    m_AmbientGeneralColor   = a_Source.m_AmbientGeneralColor;
    m_AmbientIntensity      = a_Source.m_AmbientIntensity;
    m_FogColor              = a_Source.m_FogColor;
    m_FogStart              = a_Source.m_FogStart;
    m_SkyColor              = a_Source.m_SkyColor;
    m_HazeColor             = a_Source.m_HazeColor;
    m_FogEnd                = a_Source.m_FogEnd;
    m_FogDensity            = a_Source.m_FogDensity;
    m_CloudThickness        = a_Source.m_CloudThickness;
    m_CloudColor            = a_Source.m_CloudColor;
    m_Exposure              = a_Source.m_Exposure;
    m_BloomIntensity        = a_Source.m_BloomIntensity;
    m_BloomThreshold        = a_Source.m_BloomThreshold;
    m_BloomOffset           = a_Source.m_BloomOffset;
    m_Temperature           = a_Source.m_Temperature;
    m_Saturation            = a_Source.m_Saturation;
    m_TintColor             = a_Source.m_TintColor;
}

// Names must be unique only among the states the weather module holds. A state outside the module,
// or one set up while there is no module, takes any name. Setting the name it already has succeeds
// at once, as the lookup below would otherwise find this very state and refuse.
bool eCWeatherStates::SetName(bCString const & a_strName)
{
    if (a_strName == m_strName)
        return true;
    eCWeatherAdmin * const pAdmin    = eCWeatherAdmin::GetInstance();
    bool                   bInModule = false;
    // Compares addresses and not names, because another state could bear the same name while this
    // one is outside the module.
    if (pAdmin)
        for (TSI32 i = 0; i < pAdmin->GetWeatherStatesCount() && !bInModule; ++i)
            bInModule = pAdmin->GetWeatherStatesAt(i) == this;
    if (!bInModule)
    {
        m_strName = a_strName;
        return true;
    }
    // pAdmin cannot be null here, since bInModule is only set when it exists.
    if (pAdmin->GetWeatherStatesByName(a_strName))
        return false;
    // The old name is saved because the module is told both, and it is told after the change, when
    // the state already answers to the new name.
    bCString const strOld = m_strName;
    m_strName             = a_strName;
    pAdmin->OnWeatherStatesRenamed(strOld, a_strName);
    return true;
}

// Stores only the fraction of the day: 3.25 and 0.25 both mean a quarter of the way through it.
// Calling this several times before a read costs a single evaluation, at the last time set.
void eCWeatherStates::SetCurrentDayTime(TSF32 a_fTime)
{
    m_fCurrentStateTime    = TimeOfDay(a_fTime);
    m_bCurrentStatePending = true;
}

// Const because it fills only the mutable record and flag on behalf of GetCurrentState. A read can
// thus write to the object, so the first read after a new time must not happen on two threads at
// once.
void eCWeatherStates::EvaluateCurrentState() const
{
    m_bCurrentStatePending = false;
    TSF32 const      fTime = m_fCurrentStateTime;
    eCWeatherState & State = m_CurrentState;
    ColorAt(m_LightDiffuseColor, fTime, State.LightDiffuseColor);
    ColorAt(m_LightSpecularColor, fTime, State.LightSpecularColor);
    State.LightIntensity = FloatAt(m_LightIntensity, fTime);
    ColorAt(m_AmbientIndoorColor, fTime, State.AmbientIndoorColor);
    ColorAt(m_AmbientBackLightColor, fTime, State.AmbientBackLightColor);
    State.ShadowDensity = FloatAt(m_ShadowDensity, fTime);
    ColorAt(m_AmbientGeneralColor, fTime, State.AmbientGeneralColor);
    State.AmbientIntensity = FloatAt(m_AmbientIntensity, fTime);
    ColorAt(m_FogColor, fTime, State.FogColor);
    State.FogStart   = FloatAt(m_FogStart, fTime);
    State.FogEnd     = FloatAt(m_FogEnd, fTime);
    State.FogDensity = FloatAt(m_FogDensity, fTime);
    ColorAt(m_SkyColor, fTime, State.SkyColor);
    ColorAt(m_HazeColor, fTime, State.HazeColor);
    State.CloudThickness = FloatAt(m_CloudThickness, fTime);
    ColorAt(m_CloudColor, fTime, State.CloudColor);
    State.Exposure       = FloatAt(m_Exposure, fTime);
    State.BloomIntensity = FloatAt(m_BloomIntensity, fTime);
    State.BloomThreshold = FloatAt(m_BloomThreshold, fTime);
    State.BloomOffset    = FloatAt(m_BloomOffset, fTime);
    State.Temperature    = FloatAt(m_Temperature, fTime);
    // The one field that comes from a fixed property and not from a curve. A changed wind power
    // reaches the record only at the next evaluation.
    State.WindPower      = m_fWindPower;
    State.Saturation     = FloatAt(m_Saturation, fTime);
    ColorAt(m_TintColor, fTime, State.TintColor);
}

TSU16 eCWeatherStates::GetVersion() const
{
    return g_u16WeatherStatesVersion;
}

// The order of the reads is the stream's format. Single reads are not checked; the stream's failed
// flag is tested once at the end, so after a failure the name and curves may be partly
// overwritten. Curves that an old body lacks are left as they are, unless a fallback key is
// inserted here.
TSBool eCWeatherStates::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(m_strName);
    // Curves that some older bodies contain but the state no longer has are read into these, only
    // to move the stream on to the next curve.
    eCColorScale DroppedColor;
    eCFloatScale DroppedFloat;
    // As an example, a version 9 body has no indoor ambience, shadow or bloom curves, has fog
    // density and temperature, and carries one extra number curve right after exposure.
    TSU16 const  v = u16Version;
    m_LightDiffuseColor.Read(a_Stream);
    m_LightSpecularColor.Read(a_Stream);
    m_LightIntensity.Read(a_Stream);
    if (v > 10)
        m_AmbientIndoorColor.Read(a_Stream);
    m_AmbientBackLightColor.Read(a_Stream);
    // Version 12 alone has a colour curve in this place; from version 13 on the shadow density, a
    // number curve, stands here.
    if (v == 12)
        DroppedColor.Read(a_Stream);
    if (v > 12)
        m_ShadowDensity.Read(a_Stream);
    m_AmbientGeneralColor.Read(a_Stream);
    m_AmbientIntensity.Read(a_Stream);
    m_FogColor.Read(a_Stream);
    m_FogStart.Read(a_Stream);
    m_SkyColor.Read(a_Stream);
    m_HazeColor.Read(a_Stream);
    if (v > 1)
        m_FogEnd.Read(a_Stream);
    if (v > 7)
        m_FogDensity.Read(a_Stream);
    // Concerns versions 3 and 4 only.
    if (v > 2 && v < 5)
        DroppedFloat.Read(a_Stream);
    if (v > 2)
    {
        m_CloudThickness.Read(a_Stream);
        m_CloudColor.Read(a_Stream);
    }
    if (v > 3)
        m_Exposure.Read(a_Stream);
    else
        m_Exposure.InsertItem(0.0f, 0.3f);
    // Versions 6 to 9 have a number curve between exposure and temperature that is no longer used.
    if (v >= 6 && v <= 9)
        DroppedFloat.Read(a_Stream);
    if (v > 12)
        m_BloomIntensity.Read(a_Stream);
    // After a version 13 body these two curves keep what they held before, which is 1.5 and 10 if
    // Create has filled them.
    if (v > 13)
    {
        m_BloomThreshold.Read(a_Stream);
        m_BloomOffset.Read(a_Stream);
    }
    if (v > 6)
        m_Temperature.Read(a_Stream);
    else
        m_Temperature.InsertItem(0.0f, 25.0f);
    // Exposure from bodies before version 13 is not kept. It had to be read above to stay in step
    // with the stream, and is now replaced by a constant 1; this also replaces the 0.3 given to
    // versions up to 3. Bloom intensity is not in those bodies and gets 0.5.
    if (v < 13)
    {
        m_Exposure.RemoveAllItems();
        m_Exposure.InsertItem(0.0f, 1.0f);
        m_BloomIntensity.InsertItem(0.0f, 0.5f);
    }
    // Older bodies leave both curves alone; Create's defaults are a saturation of 1 and a white
    // tint.
    if (v > 14)
    {
        m_Saturation.Read(a_Stream);
        m_TintColor.Read(a_Stream);
    }
    // A body cut short or damaged: the caller drops the state.
    return a_Stream.IsFailed() ? TSFalse : TSTrue;
}

// Writes the current version only, without conditions. The sequence must match the path OnRead
// takes for that version, since the curves are told apart by position alone.
TSBool eCWeatherStates::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16WeatherStatesVersion);
    a_Stream.Write(m_strName);
    m_LightDiffuseColor.Write(a_Stream);
    m_LightSpecularColor.Write(a_Stream);
    m_LightIntensity.Write(a_Stream);
    m_AmbientIndoorColor.Write(a_Stream);
    m_AmbientBackLightColor.Write(a_Stream);
    m_ShadowDensity.Write(a_Stream);
    m_AmbientGeneralColor.Write(a_Stream);
    m_AmbientIntensity.Write(a_Stream);
    m_FogColor.Write(a_Stream);
    m_FogStart.Write(a_Stream);
    m_SkyColor.Write(a_Stream);
    m_HazeColor.Write(a_Stream);
    m_FogEnd.Write(a_Stream);
    m_FogDensity.Write(a_Stream);
    m_CloudThickness.Write(a_Stream);
    m_CloudColor.Write(a_Stream);
    m_Exposure.Write(a_Stream);
    m_BloomIntensity.Write(a_Stream);
    m_BloomThreshold.Write(a_Stream);
    m_BloomOffset.Write(a_Stream);
    m_Temperature.Write(a_Stream);
    m_Saturation.Write(a_Stream);
    m_TintColor.Write(a_Stream);
    return TSTrue;
}

// Fills every curve except Temperature, which gets its keys from OnRead. The wrap modes set here
// are not in the stream, so this has to run before a body is read if the curves are to be cyclic.
bEResult eCWeatherStates::Create()
{
    bCFloatAlphaColor const White(1.0f, 1.0f, 1.0f, 1.0f);
    bCFloatAlphaColor const Sky(0.65f, 0.79f, 0.94f, 1.0f);
    Keys2(m_LightDiffuseColor, White, White);
    Keys2(m_LightSpecularColor, White, White);
    Keys2(m_LightIntensity, 1.0f);
    Keys2(m_AmbientIndoorColor, bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 0.0f), bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 0.0f));
    Keys2(m_AmbientBackLightColor, White, White);
    Key1(m_ShadowDensity, 1.0f);
    Keys2(m_AmbientGeneralColor, White, White);
    Keys2(m_AmbientIntensity, 1.0f);
    Keys2(m_FogColor, White, White);
    Keys2(m_FogStart, 5000.0f);
    Keys2(m_SkyColor, Sky, Sky);
    // The only curve whose two ends differ: it has the sky colour at 0 and an orange tone at 1.
    Keys2(m_HazeColor, Sky, bCFloatAlphaColor(1.0f, 0.75f, 0.34f, 1.0f));
    Keys2(m_FogEnd, 25000.0f);
    Keys2(m_FogDensity, 1.0f);
    Key1(m_CloudThickness, 1.0f);
    Key1(m_CloudColor, bCFloatAlphaColor(0.5f, 0.5f, 0.5f, 1.0f));
    Key1(m_Exposure, 1.0f);
    Key1(m_BloomIntensity, 0.5f);
    Key1(m_BloomThreshold, 1.5f);
    Key1(m_BloomOffset, 10.0f);
    Key1(m_Saturation, 1.0f);
    Key1(m_TintColor, White);
    return bCObjectRefBase::Create();
}

// Does not touch the loop sound, which the destructor or an update at volume 0 stops.
void eCWeatherStates::Destroy()
{
    bCObjectRefBase::Destroy();
}

TSBool eCWeatherStates::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The cast below is valid only for a source of this class or one derived from it. For any
    // other source, only the base class gets to copy.
    if (a_Source.IsKindOf(&eCWeatherStates::GetThisType()))
    {
        eCWeatherStates const & Source = static_cast<eCWeatherStates const &>(a_Source);
        m_iParticlesPerSecond          = Source.m_iParticlesPerSecond;
        m_vecSpeedMinMax               = Source.m_vecSpeedMinMax;
        m_vecSize                      = Source.m_vecSize;
        m_fDirectionScale              = Source.m_fDirectionScale;
        m_iCurrentTextureTile          = Source.m_iCurrentTextureTile;
        m_fSpawnPointDizzer            = Source.m_fSpawnPointDizzer;
        m_fJitterPower                 = Source.m_fJitterPower;
        m_fJitterSpeed                 = Source.m_fJitterSpeed;
        m_fSplashDuration              = Source.m_fSplashDuration;
        m_iSplashTextureTile           = Source.m_iSplashTextureTile;
        m_vecSplashSizeScale           = Source.m_vecSplashSizeScale;
        CopyCurves(Source);
    }
    return bCObjectRefBase::OnCopyFrom(a_Source);
}

// Sets the defaults that are not zero; the remaining numbers keep the header's 0, so a fresh state
// emits no particles and has no thunder probability. Both constructors call this before anything
// is copied or read, and calling it later would reset these fields.
bEResult eCWeatherStates::PostInitializeProperties()
{
    m_vecSpeedMinMax     = bCVector2(800.0f, 1000.0f);
    m_vecSize            = bCVector2(0.2f, 0.2f);
    m_fSpawnPointDizzer  = 20.0f;
    m_vecSplashSizeScale = bCVector2(1.0f, 1.0f);
    m_fLoopVolume        = 1.0f;
    m_fThunderDuration   = 1.0f;
    m_ThunderIntesity.SetMinMax(15.0f, 30.0f);
    m_fWindPower = 1.0f;
    return bCObjectRefBase::PostInitializeProperties();
}

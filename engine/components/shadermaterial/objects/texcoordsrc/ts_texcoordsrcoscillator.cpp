/*
 * Animates a texture coordinate with a 3 x 3 transform that is recomputed for each time it is
 * given. SetTime calls StepTransform and writes the matrix to the vertex registers, which the
 * generated vertex expression applies to the input coordinate. UpdateShaderConstants only takes
 * those registers, so their contents are not this source's until the next SetTime. Each axis has
 * its own type, amplitude, rate and phase, and the jitter type also keeps a held value and a
 * switch time between calls, so its result depends on earlier calls as well as on the time.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcoscillator.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcmath.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcsingleinput.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTexCoordSrcOscillator, eCTexCoordSrcBase)
{
    eCTexCoordSrcOscillator::CType::SetDefault(eETexCoordSrcOscillatorType_Pan);
    TS_PROPERTY_MEMBER(eCTexCoordSrcOscillator, m_enuTypeU, "OscillatorTypeU")
        .AddEnumValue("eETexCoordSrcOscillatorType_Pan", eETexCoordSrcOscillatorType_Pan)
        .AddEnumValue("eETexCoordSrcOscillatorType_Stretch", eETexCoordSrcOscillatorType_Stretch)
        .AddEnumValue("eETexCoordSrcOscillatorType_StretchRepeat", eETexCoordSrcOscillatorType_StretchRepeat)
        .AddEnumValue("eETexCoordSrcOscillatorType_Jitter", eETexCoordSrcOscillatorType_Jitter);
    TS_PROPERTY_MEMBER(eCTexCoordSrcOscillator, m_enuTypeV, "OscillatorTypeV")
        .AddEnumValue("eETexCoordSrcOscillatorType_Pan", eETexCoordSrcOscillatorType_Pan)
        .AddEnumValue("eETexCoordSrcOscillatorType_Stretch", eETexCoordSrcOscillatorType_Stretch)
        .AddEnumValue("eETexCoordSrcOscillatorType_StretchRepeat", eETexCoordSrcOscillatorType_StretchRepeat)
        .AddEnumValue("eETexCoordSrcOscillatorType_Jitter", eETexCoordSrcOscillatorType_Jitter);
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcOscillator, m_vecAmplitude, eCTexCoordVector2Text, "Amplitude");
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcOscillator, m_vecRate, eCTexCoordVector2Text, "Rate");
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcOscillator, m_vecPhase, eCTexCoordVector2Text, "Phase");
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcOscillator, m_vecOffset, eCTexCoordVector2Text, "Offset");
}

eCTexCoordSrcOscillator::eCTexCoordSrcOscillator()
{
    // As the class registry's binding leaves a new object.
    eCTexCoordSrcOscillator::PostInitializeProperties();
}

// The jitter state is copied too, so the copy goes on from the same held value and switch time.
eCTexCoordSrcOscillator::eCTexCoordSrcOscillator(eCTexCoordSrcOscillator const & a_Source)
    : eCTexCoordSrcBase(a_Source), m_enuTypeU(a_Source.m_enuTypeU), m_enuTypeV(a_Source.m_enuTypeV),
      m_vecAmplitude(a_Source.m_vecAmplitude), m_vecRate(a_Source.m_vecRate), m_vecPhase(a_Source.m_vecPhase),
      m_vecOffset(a_Source.m_vecOffset), m_vecJitterTime(a_Source.m_vecJitterTime),
      m_vecJitterValue(a_Source.m_vecJitterValue), m_TexCoord(a_Source.m_TexCoord), m_Register(a_Source.m_Register)
{
}

eCTexCoordSrcOscillator & eCTexCoordSrcOscillator::operator=(eCTexCoordSrcOscillator const & a_Source)
{
    if (this != &a_Source)
    {
        eCTexCoordSrcBase::operator=(a_Source);
        m_enuTypeU       = a_Source.m_enuTypeU;
        m_enuTypeV       = a_Source.m_enuTypeV;
        m_vecAmplitude   = a_Source.m_vecAmplitude;
        m_vecRate        = a_Source.m_vecRate;
        m_vecPhase       = a_Source.m_vecPhase;
        m_vecOffset      = a_Source.m_vecOffset;
        m_vecJitterTime  = a_Source.m_vecJitterTime;
        m_vecJitterValue = a_Source.m_vecJitterValue;
        m_TexCoord       = a_Source.m_TexCoord;
        m_Register       = a_Source.m_Register;
    }
    return *this;
}

eCTexCoordSrcOscillator::~eCTexCoordSrcOscillator()
{
    ClearJitter();
}

// NAME is also turned into the text of the notices, so it has to match the registered property
// name. The registers are not touched here; the next SetTime brings the new value in.
#define TS_OSCILLATOR_SETTER(NAME, TYPE, MEMBER)                                                                       \
    void eCTexCoordSrcOscillator::Set##NAME(TYPE const & a_Value)                                                      \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_OSCILLATOR_SETTER(OscillatorTypeU, CType, m_enuTypeU)
TS_OSCILLATOR_SETTER(OscillatorTypeV, CType, m_enuTypeV)
TS_OSCILLATOR_SETTER(Amplitude, bCVector2, m_vecAmplitude)
TS_OSCILLATOR_SETTER(Rate, bCVector2, m_vecRate)
TS_OSCILLATOR_SETTER(Phase, bCVector2, m_vecPhase)
TS_OSCILLATOR_SETTER(Offset, bCVector2, m_vecOffset)
#undef TS_OSCILLATOR_SETTER

void eCTexCoordSrcOscillator::ClearJitter()
{
    // A switch time of 0 lies below the 1.0 that StepTransform tests for, so the next jitter step
    // starts it afresh.
    m_vecJitterTime  = bCVector2(0.0f, 0.0f);
    m_vecJitterValue = bCVector2(0.0f, 0.0f);
}

bCMatrix3 eCTexCoordSrcOscillator::StepTransform(TSF32 a_fSeconds)
{
    bCMatrix3 matOut;
    matOut.SetIdentity();
    // Axis 0 is u, axis 1 v; u goes first, so it takes the first random
    // number when both jitter.
    for (TSI32 iAxis = 0; iAxis < 2; ++iAxis)
    {
        TSF32 const fCycles    = m_vecRate[iAxis] * a_fSeconds;
        TSF32 const fAmplitude = m_vecAmplitude[iAxis];
        TSF32 const fPhase     = g_fTexCoord2PI * m_vecPhase[iAxis];
        switch (static_cast<TSI32>(iAxis == 0 ? m_enuTypeU : m_enuTypeV))
        {
        case eETexCoordSrcOscillatorType_Pan:
            // Dropping whole cycles does not change the sine and keeps its argument small at long
            // run times. With amplitude 1, rate 0.1 and phase 0.1, 2.5 seconds give 0.25 cycles
            // and a shift of sin(2π * 0.35), about 0.81.
            matOut.AccessElement(2, iAxis) = fAmplitude * g_sinf(g_fTexCoord2PI * g_TexCoordFrac(fCycles) + fPhase);
            break;
        case eETexCoordSrcOscillatorType_Stretch:
            // Scales about coordinate 0, between 1 - amplitude and 1 + amplitude; the offset below
            // can move that centre.
            matOut.AccessElement(iAxis, iAxis) =
                1.0f + fAmplitude * g_sinf(g_fTexCoord2PI * g_TexCoordFrac(fCycles) + fPhase);
            break;
        case eETexCoordSrcOscillatorType_StretchRepeat:
            // Only a quarter wave per cycle: with phase 0 the scale climbs from 1 towards 1 +
            // amplitude, then jumps back to 1 when the next cycle begins.
            matOut.AccessElement(iAxis, iAxis) =
                1.0f + fAmplitude * g_sinf(g_fPIDiv2 * g_TexCoordFrac(fCycles) + fPhase);
            break;
        case eETexCoordSrcOscillatorType_Jitter:
        {
            TSF32 &     fSwitch = m_vecJitterTime[iAxis];
            TSF32 const fStart  = static_cast<TSF32>(std::floor(static_cast<double>(fCycles))) + m_vecPhase[iAxis];
            // Restarts the switch time when it is unset or when time has run backwards by more
            // than a cycle; the held value is kept.
            if (fSwitch < 1.0f || fSwitch > fCycles + 1.0f)
                fSwitch = fStart;
            // With rate 0.1 and phase 0.1, a start at 10 seconds (1 cycle) sets the switch time to
            // 1.1. At 21.5 seconds (2.15 cycles) the gap is 1.05, so a new value is drawn and the
            // switch time becomes 2.1. Until the first draw the shift is 0.
            if (fCycles - fSwitch > 1.0f)
            {
                m_vecJitterValue[iAxis] = fAmplitude * bCMersenneTwister::GetInstance().RandF();
                fSwitch                 = fStart;
            }
            matOut.AccessElement(2, iAxis) = m_vecJitterValue[iAxis];
            break;
        }
        default:
            break;
        }
    }
    if (m_vecOffset[0] != 0.0f || m_vecOffset[1] != 0.0f)
    {
        // The offset goes on the left, so it acts before the oscillation. With offset -0.5 and a
        // stretch of 2, u = 0.75 becomes 0.25, then 0.5, and the shift back gives 1.0, while u =
        // 0.5 stays in place.
        matOut = g_TexCoordProduct(g_TexCoordShift(m_vecOffset[0], m_vecOffset[1]), matOut);
        // Only the v type decides the shift back.
        if (static_cast<TSI32>(m_enuTypeV) != eETexCoordSrcOscillatorType_Pan)
            matOut = g_TexCoordProduct(matOut, g_TexCoordShift(-m_vecOffset[0], -m_vecOffset[1]));
    }
    return matOut;
}

bEResult eCTexCoordSrcOscillator::Create()
{
    // The transform reaches the registers only through SetTime, so the element has to be marked as
    // timed.
    SetIsTimed(true);
    return eCTexCoordSrcBase::Create();
}

void eCTexCoordSrcOscillator::Destroy()
{
    ClearJitter();
    eCTexCoordSrcBase::Destroy();
}

bEResult eCTexCoordSrcOscillator::PostInitializeProperties()
{
    // Sets the members directly, so unlike the setters it sends no change notices.
    m_enuTypeU     = eETexCoordSrcOscillatorType_Pan;
    m_enuTypeV     = eETexCoordSrcOscillatorType_Pan;
    m_vecAmplitude = bCVector2(1.0f, 1.0f);
    m_vecRate      = bCVector2(0.1f, 0.1f);
    m_vecPhase     = bCVector2(0.1f, 0.1f);
    m_vecOffset    = bCVector2(0.0f, 0.0f);
    return eCTexCoordSrcBase::PostInitializeProperties();
}

bCString const & eCTexCoordSrcOscillator::GetEllementTypeName() const
{
    static bCString const s_strName("Oscillator");
    return s_strName;
}

void eCTexCoordSrcOscillator::SetTime(TSF32 a_fSeconds)
{
    bCMatrix3 const matTransform = StepTransform(a_fSeconds);
    // The matrix fills the three registers whose names the vertex expression uses, one row in
    // each.
    m_Register.Write(matTransform);
}

TS_TEXCOORDSRC_SINGLE_INPUT(eCTexCoordSrcOscillator)
TS_TEXCOORDSRC_TRANSFORM(eCTexCoordSrcOscillator)

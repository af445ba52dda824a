/*
 * Builds a rotation matrix from the stored angles and a time, and writes it to the register
 * whenever SetTime is called. Create marks the source as timed, and PostInitializeProperties
 * supplies the starting values, also for the constructor. GetTransformAt keeps no state between
 * calls, so equal settings and an equal time give an equal matrix. The stream, proxy and shader
 * code methods come from the two shared macros at the end.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcrotator.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcmath.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcsingleinput.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTexCoordSrcRotator, eCTexCoordSrcBase)
{
    // This is the default of the container type. A newly built rotator still ends up as Constant,
    // because its constructor runs PostInitializeProperties.
    bTPropertyContainer<eETexCoordSrcRotatorType>::SetDefault(eETexCoordSrcRotatorType_Once);
    TS_PROPERTY_MEMBER(eCTexCoordSrcRotator, m_enuRotationType, "RotationType")
        .AddEnumValue("eETexCoordSrcRotatorType_Once", eETexCoordSrcRotatorType_Once)
        .AddEnumValue("eETexCoordSrcRotatorType_Constant", eETexCoordSrcRotatorType_Constant)
        .AddEnumValue("eETexCoordSrcRotatorType_Oscillate", eETexCoordSrcRotatorType_Oscillate);
    TS_PROPERTY_MEMBER(eCTexCoordSrcRotator, m_eaAngle, "Angle");
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcRotator, m_vecOffset, eCTexCoordVector2Text, "Offset");
    TS_PROPERTY_MEMBER(eCTexCoordSrcRotator, m_eaRate, "Rate", "Oscillate", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCTexCoordSrcRotator, m_eaAmplitude, "Amplitude", "Oscillate", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCTexCoordSrcRotator, m_eaPhase, "Phase", "Oscillate", "", bEPropertyType_Default, 0);
}

namespace
{
    // One angle's swing: amplitude × sin(2π × frac(rate × t) + phase).
    TSF32 RotatorSwing(TSF32 a_fRate, TSF32 a_fAmplitude, TSF32 a_fPhase, TSF32 a_fSeconds)
    {
        // Rate counts cycles per second, while phase is added directly to the sine's argument.
        // Dropping whole cycles before multiplying keeps that argument small, so precision does
        // not fade as the time grows. With rate 1, amplitude 0.3, phase 0.3 and 0.25 seconds, this
        // is 0.3 × sin(1.571 + 0.3), about 0.287.
        return a_fAmplitude * g_sinf(g_fTexCoord2PI * g_TexCoordFrac(a_fRate * a_fSeconds) + a_fPhase);
    }
} // namespace

// The in-class initializers zero the settings first, then this call replaces them with the working
// defaults.
eCTexCoordSrcRotator::eCTexCoordSrcRotator()
{
    // As the class registry's binding leaves a new object.
    eCTexCoordSrcRotator::PostInitializeProperties();
}

// The register is copied along with the settings, so the copy holds the source's last written
// transform until its own SetTime runs. A new member has to be added both here and in the
// assignment operator.
eCTexCoordSrcRotator::eCTexCoordSrcRotator(eCTexCoordSrcRotator const & a_Source)
    : eCTexCoordSrcBase(a_Source), m_enuRotationType(a_Source.m_enuRotationType), m_eaAngle(a_Source.m_eaAngle),
      m_vecOffset(a_Source.m_vecOffset), m_eaRate(a_Source.m_eaRate), m_eaAmplitude(a_Source.m_eaAmplitude),
      m_eaPhase(a_Source.m_eaPhase), m_TexCoord(a_Source.m_TexCoord), m_Register(a_Source.m_Register)
{
}

eCTexCoordSrcRotator & eCTexCoordSrcRotator::operator=(eCTexCoordSrcRotator const & a_Source)
{
    if (this != &a_Source)
    {
        eCTexCoordSrcBase::operator=(a_Source);
        m_enuRotationType = a_Source.m_enuRotationType;
        m_eaAngle         = a_Source.m_eaAngle;
        m_vecOffset       = a_Source.m_vecOffset;
        m_eaRate          = a_Source.m_eaRate;
        m_eaAmplitude     = a_Source.m_eaAmplitude;
        m_eaPhase         = a_Source.m_eaPhase;
        m_TexCoord        = a_Source.m_TexCoord;
        m_Register        = a_Source.m_Register;
    }
    return *this;
}

eCTexCoordSrcRotator::~eCTexCoordSrcRotator() = default;

// NAME forms both the method name and, as a string, the property name in the notifications, so it
// must equal the name registered for that member.
#define TS_ROTATOR_SETTER(NAME, TYPE, MEMBER)                                                                          \
    void eCTexCoordSrcRotator::Set##NAME(TYPE const & a_Value)                                                         \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_ROTATOR_SETTER(RotationType, bTPropertyContainer<eETexCoordSrcRotatorType>, m_enuRotationType)
TS_ROTATOR_SETTER(Angle, bCEulerAngles, m_eaAngle)
TS_ROTATOR_SETTER(Offset, bCVector2, m_vecOffset)
TS_ROTATOR_SETTER(Rate, bCEulerAngles, m_eaRate)
TS_ROTATOR_SETTER(Amplitude, bCEulerAngles, m_eaAmplitude)
TS_ROTATOR_SETTER(Phase, bCEulerAngles, m_eaPhase)
#undef TS_ROTATOR_SETTER

bCMatrix3 eCTexCoordSrcRotator::GetTransformAt(TSF32 a_fSeconds) const
{
    bCMatrix3 matRotation;
    // Stays the identity when no case matches, which is how an unknown type turns nothing.
    matRotation.SetIdentity();
    switch (static_cast<TSI32>(m_enuRotationType))
    {
    case eETexCoordSrcRotatorType_Once:
        matRotation.SetToRotation(m_eaAngle);
        break;
    // Here Angle acts as a speed: a yaw of 0.1 gives 0.2 after 2 seconds and 1.0 after 10. The
    // product is not wrapped to a full turn.
    case eETexCoordSrcRotatorType_Constant:
        matRotation.SetToRotation(bCEulerAngles(m_eaAngle.GetYaw() * a_fSeconds, m_eaAngle.GetPitch() * a_fSeconds,
                                                m_eaAngle.GetRoll() * a_fSeconds));
        break;
    // Angle is the centre of the swing. With the initial settings, yaw at 0.25 seconds is about
    // 0.287 + 0.1 = 0.387.
    case eETexCoordSrcRotatorType_Oscillate:
        matRotation.SetToRotation(bCEulerAngles(
            RotatorSwing(m_eaRate.GetYaw(), m_eaAmplitude.GetYaw(), m_eaPhase.GetYaw(), a_fSeconds) +
                m_eaAngle.GetYaw(),
            RotatorSwing(m_eaRate.GetPitch(), m_eaAmplitude.GetPitch(), m_eaPhase.GetPitch(), a_fSeconds) +
                m_eaAngle.GetPitch(),
            RotatorSwing(m_eaRate.GetRoll(), m_eaAmplitude.GetRoll(), m_eaPhase.GetRoll(), a_fSeconds) +
                m_eaAngle.GetRoll()));
        break;
    default:
        break;
    }
    // With row vectors the leftmost factor acts first: move Offset to the origin, turn, then move
    // back. For an offset of (0.5, 0.5), the point (0.5, 0.5) goes to (0, 0), is unmoved by the
    // turn and returns to (0.5, 0.5). Swapping the shifts would turn about another point. A zero
    // offset needs neither product.
    if (m_vecOffset[0] != 0.0f || m_vecOffset[1] != 0.0f)
        matRotation =
            g_TexCoordProduct(g_TexCoordProduct(g_TexCoordShift(-m_vecOffset[0], -m_vecOffset[1]), matRotation),
                              g_TexCoordShift(m_vecOffset[0], m_vecOffset[1]));
    return matRotation;
}

bEResult eCTexCoordSrcRotator::Create()
{
    // Without the timed mark the source would not count as one that needs the frame's time, and
    // SetTime is what fills the register.
    SetIsTimed(true);
    return eCTexCoordSrcBase::Create();
}

// Overwrites all six settings, so values assigned before this call are lost. The input proxy and
// the register are left alone.
bEResult eCTexCoordSrcRotator::PostInitializeProperties()
{
    m_enuRotationType = eETexCoordSrcRotatorType_Constant;
    m_eaAngle         = bCEulerAngles(0.1f, 0.0f, 0.0f);
    m_vecOffset       = bCVector2(0.5f, 0.5f);
    m_eaRate          = bCEulerAngles(1.0f, 0.0f, 0.0f);
    m_eaAmplitude     = bCEulerAngles(0.3f, 0.3f, 0.3f);
    m_eaPhase         = bCEulerAngles(0.3f, 0.3f, 0.3f);
    return eCTexCoordSrcBase::PostInitializeProperties();
}

bCString const & eCTexCoordSrcRotator::GetEllementTypeName() const
{
    static bCString const s_strName("Rotator");
    return s_strName;
}

void eCTexCoordSrcRotator::SetTime(TSF32 a_fSeconds)
{
    m_Register.Write(GetTransformAt(a_fSeconds));
}

// These macros supply the overrides that the class declares but that are not written out above.
// Editing a macro therefore affects each class that uses it.
TS_TEXCOORDSRC_SINGLE_INPUT(eCTexCoordSrcRotator)
TS_TEXCOORDSRC_TRANSFORM(eCTexCoordSrcRotator)

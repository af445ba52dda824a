/*
 * Turns the mover's time into a rotation about a fixed axis. GetMotion takes the axis from
 * GetAxisDirection, makes an angle from the time's share of the length, and converts axis and
 * angle through a matrix to a quaternion. The setters wrap the assignment in the enter and exit
 * notifications, which the Access functions in the header do not.
 */
#include "engine/components/mover/ts_moveranimationrotate.h"

#include <cmath>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationRotate, eCMoverAnimationBase)
{
    TS_PROPERTY_MEMBER(eCMoverAnimationRotate, m_Axis, "Axis");
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationRotate, m_fLength, bCPropertyTypeConverterTimeInSec, "Length");
}

namespace
{
    // 2π in single precision.
    constexpr TSF32 c_fMoverTwoPI = 6.2831855f;
} // namespace

eCMoverAnimationRotate::eCMoverAnimationRotate()
{
    m_Axis.SetEulerAngles(0.0f, 0.0f, 0.0f);
    // As the class registry's binding leaves a new object.
    eCMoverAnimationRotate::PostInitializeProperties();
}

eCMoverAnimationRotate::~eCMoverAnimationRotate() = default;

TSU16 eCMoverAnimationRotate::GetVersion() const
{
    return 1;
}

// Sets the length back to one second, whatever it was before, and leaves the axis as it is.
bEResult eCMoverAnimationRotate::PostInitializeProperties()
{
    m_fLength = 1.0f;
    return eCMoverAnimationBase::PostInitializeProperties();
}

TSBool eCMoverAnimationRotate::IsAnimationValid() const
{
    return TSTrue;
}

TSF32 eCMoverAnimationRotate::GetEndTime() const
{
    return m_fLength;
}

bCVector eCMoverAnimationRotate::GetAxisDirection() const
{
    // The result has length 1 without normalising, as cos²p · (sin²y + cos²y) + sin²p = 1. A yaw
    // of π/2 with pitch 0 gives (1, 0, 0).
    TSF32 const fPitch    = m_Axis.GetPitch();
    TSF32 const fYaw      = m_Axis.GetYaw();
    TSF32 const fCosPitch = g_cosf(fPitch);
    return bCVector(fCosPitch * g_sinf(fYaw), -g_sinf(fPitch), fCosPitch * g_cosf(fYaw));
}

eEAnimationUpdate eCMoverAnimationRotate::GetMotion(TSF32 a_fTime, bCVector &, bCQuaternion & a_quatRotation)
{
    // Keeps the division below from a zero divisor. A negative length passes and reverses the
    // turn.
    if (m_fLength == 0.0f)
        return eEAnimationUpdate_None;
    bCVector const vecAxis = GetAxisDirection();
    // The time is not wrapped: with length 2, time 0.5 gives π/2 and time 3 gives 3π, one and a
    // half turns.
    TSF32 const    fAngle  = (a_fTime / m_fLength) * c_fMoverTwoPI;
    // An axis or angle that is not a number would give a rotation of NaNs.
    if (!std::isfinite(vecAxis.GetX()) || !std::isfinite(vecAxis.GetY()) || !std::isfinite(vecAxis.GetZ()) ||
        !std::isfinite(fAngle))
        return eEAnimationUpdate_None;
    bCMatrix matRotation;
    matRotation.SetToRotation(bCAxisAngle(vecAxis, fAngle));
    a_quatRotation.SetQuaternion(matRotation);
    return eEAnimationUpdate_Rotation;
}

void eCMoverAnimationRotate::SetAxis(bCEulerAngles const & a_Axis)
{
    NotifyPropertyValueChangedEnterEx("Axis", TSFalse);
    m_Axis = a_Axis;
    NotifyPropertyValueChangedExitEx("Axis", TSFalse);
}

void eCMoverAnimationRotate::SetLength(TSF32 const & a_fLength)
{
    NotifyPropertyValueChangedEnterEx("Length", TSFalse);
    m_fLength = a_fLength;
    NotifyPropertyValueChangedExitEx("Length", TSFalse);
}

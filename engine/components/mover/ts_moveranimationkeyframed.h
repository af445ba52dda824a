#ifndef TS_MOVERANIMATIONKEYFRAMED_H_INCLUDED
#define TS_MOVERANIMATIONKEYFRAMED_H_INCLUDED

// The key-framed mover animations: each holds a position and a rotation
// interpolator (the properties Position and Rotation, in that order) of one
// key type: linear keys with ease flags (eCMoverAnimationLinear), Bezier
// keys (eCMoverAnimationBezier), Hermite keys (eCMoverAnimationHermit) and
// TCB keys (eCMoverAnimationTCB). Clock, blend and evaluation are the
// key-frame base's (ts_moveranimationbase.h).
//
// Stream form: the base's properties, Position, Rotation (each the
// interpolator's stream form), then the object base's u16 201.

#include "engine/components/mover/ts_interpolator.h"
#include "engine/components/mover/ts_moveranimationbase.h"

// The two interpolators and their accessors; SetPosition and SetRotation
// copy the whole interpolator between the change notifications.
template <typename TPosition, typename TRotation> class eTMoverAnimationKeyFramed : public eCMoverAnimationKFBase
{
public:
    typedef TPosition                                                                           bCPositionInterpolator;
    typedef TRotation                                                                           bCRotationInterpolator;
    typedef bTPropertyTypeConverterInterpolatorGeneric<bCVector, typename TPosition::bCKey>     bCPositionText;
    typedef bTPropertyTypeConverterInterpolatorGeneric<bCQuaternion, typename TRotation::bCKey> bCRotationText;

public:
    bTInterpolatorBase<bCVector> *     GetPositionInterpolator() const override { return &m_Position; }
    bTInterpolatorBase<bCQuaternion> * GetRotationInterpolator() const override { return &m_Rotation; }

    TPosition const & GetPosition() const { return m_Position; }
    TPosition &       AccessPosition() { return m_Position; }
    void              SetPosition(TPosition const & a_Value)
    {
        NotifyPropertyValueChangedEnterEx("Position", TSFalse);
        m_Position = a_Value;
        NotifyPropertyValueChangedExitEx("Position", TSFalse);
    }
    TRotation const & GetRotation() const { return m_Rotation; }
    TRotation &       AccessRotation() { return m_Rotation; }
    void              SetRotation(TRotation const & a_Value)
    {
        NotifyPropertyValueChangedEnterEx("Rotation", TSFalse);
        m_Rotation = a_Value;
        NotifyPropertyValueChangedExitEx("Rotation", TSFalse);
    }

public:
    // Evaluation moves the interpolators' time and cached segment, which
    // is no part of the animation's state.
    mutable TPosition m_Position;
    mutable TRotation m_Rotation;
};

class ENGINE_EXPORT eCMoverAnimationLinear
    : public eTMoverAnimationKeyFramed<bCLinearPositionInterpolator, bCLinearRotationInterpolator>
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationLinear, eCMoverAnimationKFBase)

public:
    TSU16 GetVersion() const override { return 1; }
};

class ENGINE_EXPORT eCMoverAnimationBezier
    : public eTMoverAnimationKeyFramed<bCBezierPositionInterpolator, bCBezierRotationInterpolator>
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationBezier, eCMoverAnimationKFBase)

public:
    TSU16 GetVersion() const override { return 1; }
};

class ENGINE_EXPORT eCMoverAnimationHermit
    : public eTMoverAnimationKeyFramed<bCHermitPositionInterpolator, bCHermitRotationInterpolator>
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationHermit, eCMoverAnimationKFBase)

public:
    TSU16 GetVersion() const override { return 1; }
};

class ENGINE_EXPORT eCMoverAnimationTCB
    : public eTMoverAnimationKeyFramed<bCTCBPositionInterpolator, bCTCBRotationInterpolator>
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationTCB, eCMoverAnimationKFBase)

public:
    TSU16 GetVersion() const override { return 1; }
};

#endif

#ifndef TS_MOVERANIMATIONROTATE_H_INCLUDED
#define TS_MOVERANIMATIONROTATE_H_INCLUDED

// eCMoverAnimationRotate: spins the entity about an axis, one full turn per
// Length seconds. The axis is given by the yaw and pitch of Axis (roll is not
// used): (cos p · sin y, −sin p, cos p · cos y), so all angles 0 spin about
// (0, 0, 1). Length 0 gives no rotation, and so does an axis or angle that
// is not a number. Its end time is Length; with Forward and LoopCount −1 it
// spins for ever.
//
// Stream form: the base's properties, Axis, Length, then the object base's
// u16 201.

#include "bedrock/math/ts_eulerangles.h"
#include "engine/components/mover/ts_moveranimationbase.h"

class ENGINE_EXPORT eCMoverAnimationRotate : public eCMoverAnimationBase
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationRotate, eCMoverAnimationBase)

public:
    eCMoverAnimationRotate();
    ~eCMoverAnimationRotate() override;

public:
    TSU16             GetVersion() const override; // 1
    bEResult          PostInitializeProperties() override;
    TSBool            IsAnimationValid() const override; // true
    eEAnimationUpdate GetMotion(TSF32 a_fTime, bCVector & a_vecPosition, bCQuaternion & a_quatRotation) override;
    TSF32             GetEndTime() const override; // Length

    // The unit direction of the axis.
    bCVector GetAxisDirection() const;

    bCEulerAngles const & GetAxis() const { return m_Axis; }
    bCEulerAngles &       AccessAxis() { return m_Axis; }
    void                  SetAxis(bCEulerAngles const & a_Axis);
    TSF32 const &         GetLength() const { return m_fLength; }
    TSF32 &               AccessLength() { return m_fLength; }
    void                  SetLength(TSF32 const & a_fLength);

private:
    bCEulerAngles m_Axis;
    TSF32         m_fLength = 0.0f;
};

#endif

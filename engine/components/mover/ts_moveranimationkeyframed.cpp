/*
 * Ties the two interpolators of each key-framed class to the properties Position and Rotation
 * through one shared macro, which takes the text converters from the class's own typedefs, so the
 * text form follows the key type.
 */
#include "engine/components/mover/ts_moveranimationkeyframed.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// The properties of a key-framed animation class X.
#define TS_MOVER_KEYFRAMED_PROPERTIES(X)                                                                               \
    TS_PROPERTY_MEMBER_CONV(X, m_Position, X::bCPositionText, "Position");                                             \
    TS_PROPERTY_MEMBER_CONV(X, m_Rotation, X::bCRotationText, "Rotation")

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationLinear, eCMoverAnimationKFBase)
{
    // The macro registers Position before Rotation, the order the stream form has, for this class
    // and its three siblings.
    TS_MOVER_KEYFRAMED_PROPERTIES(eCMoverAnimationLinear);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationBezier, eCMoverAnimationKFBase)
{
    TS_MOVER_KEYFRAMED_PROPERTIES(eCMoverAnimationBezier);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationHermit, eCMoverAnimationKFBase)
{
    TS_MOVER_KEYFRAMED_PROPERTIES(eCMoverAnimationHermit);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationTCB, eCMoverAnimationKFBase)
{
    TS_MOVER_KEYFRAMED_PROPERTIES(eCMoverAnimationTCB);
}

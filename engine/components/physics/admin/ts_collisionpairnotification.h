#ifndef TS_COLLISIONPAIRNOTIFICATION_H_INCLUDED
#define TS_COLLISIONPAIRNOTIFICATION_H_INCLUDED

// eCCollisionPairNotification: which contact notifications a pair of
// collision groups sends, as the SDK's pair flags 0x02 to 0x40. "Disabled"
// is read back from 0x01 and never sent.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class ENGINE_EXPORT eCCollisionPairNotification
{
public:
    eCCollisionPairNotification() = default;
    // Each field set exactly when its bit is; 0 gives all false.
    static eCCollisionPairNotification FromFlags(TSU32 a_u32Flags);
    // The bits of the notify fields; "disabled" adds nothing.
    TSU32 GetFlags() const;

    TSBool operator==(eCCollisionPairNotification const & a_Other) const;

    TSBool m_bDisabled           = TSFalse;
    TSBool m_bNotifyOnStartTouch = TSTrue;
    TSBool m_bNotifyOnEndTouch   = TSTrue;
    TSBool m_bNotifyOnTouch      = TSTrue;
    TSBool m_bNotifyOnImpact     = TSTrue;
    TSBool m_bNotifyOnRoll       = TSTrue;
    TSBool m_bNotifyOnSlide      = TSTrue;
};

#endif

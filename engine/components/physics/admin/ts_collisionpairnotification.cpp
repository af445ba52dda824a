/*
 * Translates between the SDK's pair flag bits and one boolean per notification, and compares two
 * such sets. The way back is not complete: flags 0x03 set "disabled" and "start touch", but
 * GetFlags returns just 0x02.
 */
#include "engine/components/physics/admin/ts_collisionpairnotification.h"

eCCollisionPairNotification eCCollisionPairNotification::FromFlags(TSU32 a_u32Flags)
{
    // The notify fields start out true, so each one has to be assigned, cleared bits included.
    eCCollisionPairNotification Result;
    Result.m_bDisabled           = (a_u32Flags & 0x01) != 0;
    Result.m_bNotifyOnStartTouch = (a_u32Flags & 0x02) != 0;
    Result.m_bNotifyOnEndTouch   = (a_u32Flags & 0x04) != 0;
    Result.m_bNotifyOnTouch      = (a_u32Flags & 0x08) != 0;
    Result.m_bNotifyOnImpact     = (a_u32Flags & 0x10) != 0;
    Result.m_bNotifyOnRoll       = (a_u32Flags & 0x20) != 0;
    Result.m_bNotifyOnSlide      = (a_u32Flags & 0x40) != 0;
    return Result;
}

TSU32 eCCollisionPairNotification::GetFlags() const
{
    return (m_bNotifyOnStartTouch ? 0x02u : 0u) | (m_bNotifyOnEndTouch ? 0x04u : 0u) | (m_bNotifyOnTouch ? 0x08u : 0u) |
           (m_bNotifyOnImpact ? 0x10u : 0u) | (m_bNotifyOnRoll ? 0x20u : 0u) | (m_bNotifyOnSlide ? 0x40u : 0u);
}

TSBool eCCollisionPairNotification::operator==(eCCollisionPairNotification const & a_Other) const
{
    // "Disabled" counts here, so the objects made from 0x03 and 0x02 differ although GetFlags
    // gives 0x02 for both.
    return m_bDisabled == a_Other.m_bDisabled && m_bNotifyOnStartTouch == a_Other.m_bNotifyOnStartTouch &&
           m_bNotifyOnEndTouch == a_Other.m_bNotifyOnEndTouch && m_bNotifyOnTouch == a_Other.m_bNotifyOnTouch &&
           m_bNotifyOnImpact == a_Other.m_bNotifyOnImpact && m_bNotifyOnRoll == a_Other.m_bNotifyOnRoll &&
           m_bNotifyOnSlide == a_Other.m_bNotifyOnSlide;
}

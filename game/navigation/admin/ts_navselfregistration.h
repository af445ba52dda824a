#ifndef TS_NAVSELFREGISTRATION_H_INCLUDED
#define TS_NAVSELFREGISTRATION_H_INCLUDED

// The listener answer of a component that registers with the navigation
// admin while a geometry entity carries it: on its own arrival (event 3)
// the register call, on its own removal (event 4) the deregister call, each
// with the admin when there is one, and true; an arrival or removal of
// another component answers false; without a geometry entity and for every
// other event nothing happens and the answer is true.

#include "engine/components/scene/entity/ts_entity.h"
#include "game/navigation/admin/ts_navigationadmin.h"

template <typename REGISTER, typename DEREGISTER>
TSBool g_NavRegisterOnOwnEvent(eCEntityPropertySet & a_Set, eSEntityListenerEvent const & a_Event, REGISTER a_Register,
                               DEREGISTER a_Deregister)
{
    bool const bAdded   = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded;
    bool const bRemoved = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved;
    if ((!bAdded && !bRemoved) || !a_Set.GetGeometryEntity())
        return TSTrue;
    if (a_Event.GetParameter<eCEntityPropertySet const>() != &a_Set)
        return TSFalse;
    if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
    {
        if (bAdded)
            a_Register(*pAdmin);
        else
            a_Deregister(*pAdmin);
    }
    return TSTrue;
}

#endif

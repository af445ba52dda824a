#ifndef TS_KNOWNENTITYENTRY_H_INCLUDED
#define TS_KNOWNENTITYENTRY_H_INCLUDED

// One owner's note of an entity's own registry entry, for an owner that
// makes references to one entity every frame among many owners doing the
// same (an archer's aim calls its scripts with the archer as self): the
// entry taken last (g_LastHeldEntityEntry) then names the previous owner's
// entity, and each owner's first reference of the frame would ask the
// registry.
//
// Offer makes the noted entry the one taken last before the owner's
// references are made. The note is the entry taken last as it stood, with
// its generation, and every reference that takes the entry taken last
// checks that generation first: a note is never taken past it (an entity's
// entry, and whether the registry holds it, change only with the
// generation). Offer passes over a note of another entity or generation, so
// that it never displaces a standing entry with one no reference would
// take. Learn notes the entry taken last after the references, when it is
// the entity's. Nothing is registered or counted here: a reference made
// after an Offer counts its holder on the entry as after the registry's
// answer. Main thread only, as the registry.

#include "engine/components/scene/entity/ts_entityproxy.h"

struct eSKnownEntityEntry
{
    eSLastHeldEntityEntry m_Noted;

    void Offer(eCEntity * a_pEntity) const
    {
        if (a_pEntity && m_Noted.m_pEntity == a_pEntity && m_Noted.m_u32Generation == g_u32EntityEntryGeneration)
            g_LastHeldEntityEntry = m_Noted;
    }
    void Learn(eCEntity * a_pEntity)
    {
        eSLastHeldEntityEntry const & Last = g_LastHeldEntityEntry;
        if (a_pEntity && Last.m_pEntity == a_pEntity && Last.m_u32Generation == g_u32EntityEntryGeneration)
            m_Noted = Last;
    }
};

#endif

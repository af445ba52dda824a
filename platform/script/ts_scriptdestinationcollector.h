#ifndef TS_SCRIPTDESTINATIONCOLLECTOR_H_INCLUDED
#define TS_SCRIPTDESTINATIONCOLLECTOR_H_INCLUDED

// ScriptDestinationCollector: finds places for an entity to go to. Pick
// gives the nearest interaction point of that use type within the radius
// of the entity that nobody uses (no current user, or the entity itself);
// None when there is none. The flag of the constructor (whether points in
// use by others count) is kept for the callers that pass it; points in use
// never count here.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class SCRIPT_EXPORT ScriptDestinationCollector
{
public:
    ScriptDestinationCollector(Entity const & a_Entity, bool a_bFreeOnly) : m_Entity(a_Entity), m_bFreeOnly(a_bFreeOnly)
    {
    }

    Entity Pick(int a_iUseType, float a_fRadius) const;

private:
    Entity m_Entity;
    bool   m_bFreeOnly;
};

#endif

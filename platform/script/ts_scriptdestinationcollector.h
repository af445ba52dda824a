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

#include <vector>

class SCRIPT_EXPORT ScriptDestinationCollector
{
public:
    ScriptDestinationCollector(Entity const & a_Entity, bool a_bFreeOnly = false) :
        m_Entity(a_Entity), m_bFreeOnly(a_bFreeOnly)
    {
    }

    // A use type to choose among, with its weight and its range around the
    // entity.
    void AddChoice(int a_iUseType, int a_iWeight, float a_fRange);
    // One of the added choices that has a candidate, at random by weight, or
    // the first added one that has a candidate; None when no choice has one.
    Entity PickRandomChoice() const;
    Entity PickFirstValidChoice() const;

    Entity Pick(int a_iUseType, float a_fRadius) const;
    // Another point to use in place of a_Point: variant 0 the next one of
    // its anchor, variant 1 one of the same use type within a_fRange; None
    // when there is none.
    Entity GetAlternative(Entity const & a_Point, int a_iVariant, float a_fRange) const;

private:
    struct SChoice
    {
        int   m_iUseType;
        int   m_iWeight;
        float m_fRange;
    };

    Entity               m_Entity;
    bool                 m_bFreeOnly;
    std::vector<SChoice> m_arrChoices;
};

#endif

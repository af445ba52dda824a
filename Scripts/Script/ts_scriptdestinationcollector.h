#ifndef TS_SCRIPTDESTINATIONCOLLECTOR_H_INCLUDED
#define TS_SCRIPTDESTINATIONCOLLECTOR_H_INCLUDED

// ScriptDestinationCollector: finds places for an entity to go to.
//
// A candidate of a use type and range is an interaction point (an entity
// with an interaction component, other than the entity itself) of that use
// type, no farther from the entity than the range (GetDistanceTo, the
// range counting), and free for the entity (PSInteraction::
// IsFreeDestination: nobody uses it, or the entity itself does). A point
// that belongs to an anchor is a candidate only when the collector was
// made with a_bAnchored true; it never is with the default false.
// Of several candidates the nearest wins; of equally near ones the first in
// the entity list (Entity::GetEntities, by name).
//
// - Pick: the nearest candidate of the use type within the radius.
// - AddChoice and PickRandomChoice: the choices that have a candidate are
//   drawn among in proportion to their weights (one draw of
//   Entity::GetRandomNumber over the sum of their weights, the choices in
//   the order they were added); the drawn choice gives its nearest
//   candidate. A weight of 0 or below is never drawn. No number is drawn
//   when no choice with a weight has a candidate: the answer is None.
// - PickFirstValidChoice: the nearest candidate of the first added choice
//   that has one (weights do not count, nothing is drawn).
// - GetAlternative: variant 0 the next point of a_Point's anchor, in the
//   anchor's own order after a_Point and then from its start again, that
//   is free for the entity (the range and a_bAnchored do not count: the
//   points of an anchor are what is asked for); variant 1 the nearest
//   candidate of a_Point's use type within a_fRange other than a_Point.
//   None for a point without an anchor (variant 0), without an interaction
//   component (variant 1), for any other variant and when nothing fits.
// Every answer is None for a collector of None. The choices and each pick
// walk the entity list once, however many choices there are.

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

#include <cstddef>
#include <vector>

class SCRIPT_EXPORT ScriptDestinationCollector
{
public:
    ScriptDestinationCollector(Entity const & a_Entity, bool a_bAnchored = false)
        : m_Entity(a_Entity), m_bAnchored(a_bAnchored)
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

    // The nearest candidate of each of the choices into a_pNearest (None
    // where a choice has none), a_Excluded never one, in one walk of the
    // entity list.
    static void GatherNearest(Entity const & a_Entity, bool a_bAnchored, Entity const & a_Excluded,
                              SChoice const * a_pChoices, std::size_t a_uCount, Entity * a_pNearest);

    Entity               m_Entity;
    bool                 m_bAnchored;
    std::vector<SChoice> m_arrChoices;
};

#endif

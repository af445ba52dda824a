/*
 * Finds the nearest usable interaction point in one pass over all entities, keeping the best
 * candidate so far.
 */
#include "platform/script/ts_scriptdestinationcollector.h"

#include "platform/script/ts_psinteraction.h"

Entity ScriptDestinationCollector::Pick(int a_iUseType, float a_fRadius) const
{
    Entity Nearest;
    float  fNearest = a_fRadius;
    for (Entity const & Point : Entity::GetEntities())
    {
        PSInteraction const Interaction(Point);
        if (!Interaction.IsValid() || Interaction.GetUseType() != a_iUseType || Point == m_Entity)
            continue;
        Entity const User = Interaction.GetCurrentUser();
        if (User != None && User != m_Entity)
            continue;
        float const fDistance = m_Entity.GetDistanceTo(Point);
        // The first candidate may lie exactly on the radius, later ones must be strictly nearer.
        // With radius 500 and distances 500, 300, 300 the second point wins.
        if (fDistance <= fNearest && (Nearest == None || fDistance < fNearest))
        {
            Nearest  = Point;
            fNearest = fDistance;
        }
    }
    return Nearest;
}

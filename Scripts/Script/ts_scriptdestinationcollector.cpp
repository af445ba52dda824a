/*
 * Answers where an entity should go by scanning interaction points in the world and comparing
 * their distances. The random, first-valid, single-type and same-type alternative picks share one
 * pass over the entity list, which fills an array with the nearest point per choice; they differ
 * only in which slot they return. Choices are stored in the order added, and that order decides
 * both the first-valid answer and how a random draw maps to a choice. The anchor alternative skips
 * that pass and steps through the anchor's own list.
 */
#include "Scripts/Script/ts_scriptdestinationcollector.h"

#include "Scripts/Script/ts_psanchor.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction_ps.h"

void ScriptDestinationCollector::GatherNearest(Entity const & a_Entity, bool a_bAnchored, Entity const & a_Excluded,
                                               SChoice const * a_pChoices, std::size_t a_uCount, Entity * a_pNearest)
{
    // The distance of each choice's nearest so far; below 0 while it has
    // none.
    std::vector<float> arrDistances(a_uCount, -1.0f);
    // Cleared before the early return below, so callers read None in each slot even when the
    // entity no longer resolves.
    for (std::size_t i = 0; i < a_uCount; ++i)
        a_pNearest[i] = None;
    eCEntity const * const pSelf     = a_Entity.GetInstance();
    eCEntity const * const pExcluded = a_Excluded.GetInstance();
    if (!pSelf || a_uCount == 0)
        return;
    // The components are asked directly: the walk visits every entity of
    // the world, and a handle made per point would cost more than the test.
    for (Entity const & Point : Entity::GetEntities())
    {
        eCEntity * const         pPoint = Point.GetInstance();
        gCInteraction_PS const * pInteraction =
            pPoint ? static_cast<gCInteraction_PS const *>(pPoint->GetPropertySet(eEPropertySetType_Interaction))
                   : nullptr;
        if (!pInteraction)
            continue;
        int const iUseType = static_cast<int>(pInteraction->GetUseType().GetValue());
        // Whether the point may be a candidate at all, and its distance:
        // asked once, and only when a choice wants its use type.
        int   iAdmitted = -1;
        float fDistance = 0.0f;
        for (std::size_t i = 0; i < a_uCount; ++i)
        {
            SChoice const & Choice = a_pChoices[i];
            if (Choice.m_iUseType != iUseType)
                continue;
            // -1 means not yet asked, 0 rejected, 1 admitted. The verdict and distance don't
            // depend on the choice, so further choices of the same use type reuse them and differ
            // only by range.
            if (iAdmitted < 0)
            {
                eCEntity const * const pUser = pInteraction->GetCurrentUser();
                iAdmitted                    = pPoint != pSelf && pPoint != pExcluded &&
                            (a_bAnchored || !pInteraction->GetAnchorPoint()) && (!pUser || pUser == pSelf);
                if (iAdmitted)
                    fDistance = a_Entity.GetDistanceTo(Point);
            }
            // Written as a negated <= so that a NaN distance or range rejects the point.
            if (!iAdmitted || !(fDistance <= Choice.m_fRange))
                continue;
            // The strict < keeps the earlier point in the list on a tie.
            if (arrDistances[i] < 0.0f || fDistance < arrDistances[i])
            {
                a_pNearest[i]   = Point;
                arrDistances[i] = fDistance;
            }
        }
    }
}

void ScriptDestinationCollector::AddChoice(int a_iUseType, int a_iWeight, float a_fRange)
{
    m_arrChoices.push_back(SChoice{a_iUseType, a_iWeight, a_fRange});
}

Entity ScriptDestinationCollector::PickRandomChoice() const
{
    std::vector<Entity> arrNearest(m_arrChoices.size());
    GatherNearest(m_Entity, m_bAnchored, None, m_arrChoices.data(), m_arrChoices.size(), arrNearest.data());
    int iTotal = 0;
    for (std::size_t i = 0; i < m_arrChoices.size(); ++i)
        if (arrNearest[i] != None && m_arrChoices[i].m_iWeight > 0)
            iTotal += m_arrChoices[i].m_iWeight;
    // Returning before the draw leaves the random sequence untouched when nothing can be chosen.
    if (iTotal <= 0)
        return None;
    // With weights 3, 0 and 5, all having candidates, the total is 8 and the draw 0 to 7. A draw
    // of 4 is not below 3, becomes 1, passes over the zero weight and lands on the third choice.
    int iDraw = Entity::GetRandomNumber(iTotal);
    for (std::size_t i = 0; i < m_arrChoices.size(); ++i)
    {
        // Must skip exactly the choices the sum left out, or the draw no longer matches the
        // weights.
        if (arrNearest[i] == None || m_arrChoices[i].m_iWeight <= 0)
            continue;
        if (iDraw < m_arrChoices[i].m_iWeight)
            return arrNearest[i];
        iDraw -= m_arrChoices[i].m_iWeight;
    }
    return None;
}

Entity ScriptDestinationCollector::PickFirstValidChoice() const
{
    std::vector<Entity> arrNearest(m_arrChoices.size());
    GatherNearest(m_Entity, m_bAnchored, None, m_arrChoices.data(), m_arrChoices.size(), arrNearest.data());
    for (Entity const & Nearest : arrNearest)
        if (Nearest != None)
            return Nearest;
    return None;
}

Entity ScriptDestinationCollector::Pick(int a_iUseType, float a_fRadius) const
{
    // The weight is a filler: the gathering reads only use type and range.
    SChoice const Choice{a_iUseType, 1, a_fRadius};
    Entity        Nearest;
    GatherNearest(m_Entity, m_bAnchored, None, &Choice, 1, &Nearest);
    return Nearest;
}

Entity ScriptDestinationCollector::GetAlternative(Entity const & a_Point, int a_iVariant, float a_fRange) const
{
    if (m_Entity == None || a_Point == None)
        return None;
    PSInteraction const Interaction(a_Point);
    if (a_iVariant == 0)
    {
        std::vector<Entity> const arrPoints = PSAnchor(Interaction.GetAnchorPoint()).GetInteractionPoints();
        std::size_t const         uCount    = arrPoints.size();
        std::size_t               uStart    = 0;
        while (uStart < uCount && arrPoints[uStart] != a_Point)
            ++uStart;
        // After the point, round to its start; from the start when the point
        // is not (or no longer) listed.
        uStart = uStart < uCount ? uStart + 1 : 0;
        // For points A, B, C and a_Point B, the start is 2 and the visit order C, A, B. If a_Point
        // is last, the start equals the count and the modulo wraps it to 0; an empty list never
        // reaches the modulo.
        for (std::size_t i = 0; i < uCount; ++i)
        {
            Entity const & Next = arrPoints[(uStart + i) % uCount];
            if (Next != a_Point && Next != m_Entity && PSInteraction(Next).IsFreeDestination(m_Entity))
                return Next;
        }
        return None;
    }
    if (a_iVariant != 1 || !Interaction.IsValid())
        return None;
    SChoice const Choice{Interaction.GetUseType(), 1, a_fRange};
    Entity        Nearest;
    // Unlike variant 0, the collector's anchored setting applies here, even when a_Point itself
    // belongs to an anchor.
    GatherNearest(m_Entity, m_bAnchored, a_Point, &Choice, 1, &Nearest);
    return Nearest;
}

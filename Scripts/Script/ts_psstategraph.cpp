#include "Scripts/Script/ts_psstategraph.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/stategraph/ts_stategraph_ps.h"

namespace
{
    gCStateGraph_PS * StateGraphOf(Entity const & a_Entity)
    {
        eCEntity * pEntity = a_Entity.GetInstance();
        if (!pEntity)
            return nullptr;
        eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_StateGraph);
        return pSet && pSet->IsKindOf(&gCStateGraph_PS::GetThisType()) ? static_cast<gCStateGraph_PS *>(pSet) : nullptr;
    }
} // namespace

PSStateGraph::PSStateGraph(Entity const & a_Entity) : m_pComponent(StateGraphOf(a_Entity)) {}

bool PSStateGraph::IsInState(bCString const & a_strName) const
{
    return m_pComponent && m_pComponent->IsInState(a_strName);
}

bool PSStateGraph::GoToState(bCString const & a_strName) const
{
    return m_pComponent && m_pComponent->GoToState(a_strName);
}

bool PSStateGraph::CanGoToState(bCString const & a_strName) const
{
    return m_pComponent && m_pComponent->CanGoToState(a_strName);
}

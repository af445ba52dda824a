/*
 * Keeps the marks that make an entity an area in one static set, shared by all PSArea objects.
 * Validity is looked up at each call, so setting or erasing a mark also changes wrappers that
 * already exist.
 */
#include "Scripts/Script/ts_psarea.h"

#include <set>

namespace
{
    // Holds plain pointers and owns no entity; a mark stays until it is erased or all are
    // forgotten.
    std::set<eCEntity *> & AreaMarks()
    {
        static std::set<eCEntity *> s_setAreas;
        return s_setAreas;
    }
} // namespace

bool PSArea::IsValid() const
{
    eCEntity * pEntity = m_Entity.GetInstance();
    return pEntity && AreaMarks().count(pEntity) != 0;
}

bool PSArea::HasProperty(bCString const & a_strProperty) const
{
    return IsValid() && m_Entity.HasPropertyName(a_strProperty);
}

void PSArea::SetTestArea(Entity const & a_Entity, bool a_bArea)
{
    eCEntity * pEntity = a_Entity.GetInstance();
    if (!pEntity)
        return;
    if (a_bArea)
        AreaMarks().insert(pEntity);
    else
        AreaMarks().erase(pEntity);
}

void PSArea::ForgetTestAreas()
{
    AreaMarks().clear();
}

#ifndef TS_SCRIPTPSMAP_H_INCLUDED
#define TS_SCRIPTPSMAP_H_INCLUDED

// PSMap: the scripting library's wrapper of a map item's map component
// (gCMap_PS), of an item entity or of its template. Without the component
// the map is not valid, cannot be used, contains nothing and has priority 0.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class gCMap_PS;

class SCRIPT_EXPORT PSMap
{
public:
    explicit PSMap(Entity const & a_Entity);
    explicit PSMap(Template const & a_Template);
    PSMap(PSMap const &)             = delete;
    PSMap & operator=(PSMap const &) = delete;

public:
    bool             IsValid() const { return m_pComponent != nullptr; }
    gCMap_PS const * GetComponent() const { return m_pComponent; }

    // Whether the map's use script lets it be used (true without one).
    bool CanUse() const;
    // Whether a marker names the entity, or the quest's markers are on it.
    bool ContainsEntity(bCString const & a_strName) const;
    bool ContainsQuest(bCString const & a_strQuest) const;
    // The map's rank among the maps that show the same place.
    int PropertyPriority() const;

private:
    gCMap_PS const * m_pComponent;
};

#endif

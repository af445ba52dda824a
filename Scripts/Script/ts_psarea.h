#ifndef TS_PSAREA_H_INCLUDED
#define TS_PSAREA_H_INCLUDED

// PSArea: the scripting library's wrapper of an area entity (a region of
// the world with property names, as "Antimagic"). The game keeps no area
// component yet: an entity is an area when a test marked it so, and
// HasProperty reads the entity's property names (Entity::HasPropertyName).
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class SCRIPT_EXPORT PSArea
{
public:
    explicit PSArea(Entity const & a_Entity) : m_Entity(a_Entity) {}
    PSArea(PSArea const &)             = delete;
    PSArea & operator=(PSArea const &) = delete;

    bool IsValid() const;
    bool HasProperty(bCString const & a_strProperty) const;

    // Test controls: mark an entity as an area, and forget every mark.
    static void SetTestArea(Entity const & a_Entity, bool a_bArea);
    static void ForgetTestAreas();

private:
    Entity m_Entity;
};

#endif

#ifndef TS_PSAIZONE_H_INCLUDED
#define TS_PSAIZONE_H_INCLUDED

// PSAIZone: the scripting library's wrapper of an area's AI zone
// component: the guild that owns the area and its group. IsValid tells
// whether the entity carries the component; without it both read as none
// and take no writes.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "game/navigation/propertysets/ts_aizone_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSAIZone
{
public:
    explicit PSAIZone(Entity const & a_Entity);
    PSAIZone(PSAIZone const &)             = delete;
    PSAIZone & operator=(PSAIZone const &) = delete;

public:
    bool          IsValid() const { return m_pComponent != nullptr; }
    gCAIZone_PS * GetComponent() const { return m_pComponent; }

private:
    gCAIZone_PS * m_pComponent;

public:
    bTScriptEnumProperty<gCAIZone_PS, gEGuild, &gCAIZone_PS::GetGuild, &gCAIZone_PS::SetGuild> PropertyGuild{
        m_pComponent};
    bTScriptProperty<gCAIZone_PS, bCString, &gCAIZone_PS::GetGroup, &gCAIZone_PS::SetGroup> PropertyGroup{m_pComponent};
};

#endif

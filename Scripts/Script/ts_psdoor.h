#ifndef TS_PSDOOR_H_INCLUDED
#define TS_PSDOOR_H_INCLUDED

// PSDoor: the scripting library's wrapper of an entity's door component:
// its status, open or closed. On an entity without a door the status reads
// as open and writes are ignored.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "game/interaction/ts_door_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSDoor
{
public:
    explicit PSDoor(Entity const & a_Entity);
    PSDoor(PSDoor const &)             = delete;
    PSDoor & operator=(PSDoor const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }

private:
    Entity      m_Entity;
    gCDoor_PS * m_pComponent;

public:
    bTScriptEnumProperty<gCDoor_PS, gEDoorStatus, &gCDoor_PS::GetStatus, &gCDoor_PS::SetStatus> PropertyStatus{
        m_pComponent};
};

#endif

#ifndef TS_PSSTRIP_H_INCLUDED
#define TS_PSSTRIP_H_INCLUDED

// PSStrip: the scripting library's wrapper of an entity's strip component
// (the trail a swung weapon draws). IsValid tells whether the entity
// carries one; without it PropertyEnabled reads false and takes no writes.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSStrip
{
public:
    explicit PSStrip(Entity const & a_Entity);
    PSStrip(PSStrip const &)             = delete;
    PSStrip & operator=(PSStrip const &) = delete;

public:
    bool         IsValid() const { return m_pComponent != nullptr; }
    eCStrip_PS * GetComponent() const { return m_pComponent; }

private:
    eCStrip_PS * m_pComponent;

public:
    bTScriptProperty<eCStrip_PS, TSBool, &eCStrip_PS::GetEnabled, &eCStrip_PS::SetEnabled> PropertyEnabled{
        m_pComponent};
};

#endif

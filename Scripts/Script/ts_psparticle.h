#ifndef TS_PSPARTICLE_H_INCLUDED
#define TS_PSPARTICLE_H_INCLUDED

// PSParticle: the scripting library's wrapper of an entity's particle
// emitter. Its properties (whether it emits, the particles it spawns per
// second, the lifetime range of a new particle in seconds) read as the
// defaults and ignore writes on an entity without an emitter.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "bedrock/math/ts_range.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSParticle
{
public:
    explicit PSParticle(Entity const & a_Entity);
    PSParticle(PSParticle const &)             = delete;
    PSParticle & operator=(PSParticle const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }

private:
    Entity          m_Entity;
    eCParticle_PS * m_pComponent;

public:
    bTScriptProperty<eCParticle_PS, bool, &eCParticle_PS::GetEnabled, &eCParticle_PS::SetEnabled> PropertyEnabled{
        m_pComponent};
    bTScriptProperty<eCParticle_PS, TSF32, &eCParticle_PS::GetParticlesPerSecond, &eCParticle_PS::SetParticlesPerSecond>
        PropertyParticlesPerSecond{m_pComponent};
    bTScriptProperty<eCParticle_PS, bCRange1, &eCParticle_PS::GetLifetime, &eCParticle_PS::SetLifetime>
        PropertyLifetime{m_pComponent};
};

#endif

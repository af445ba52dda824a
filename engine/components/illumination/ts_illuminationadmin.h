#ifndef TS_ILLUMINATIONADMIN_H_INCLUDED
#define TS_ILLUMINATIONADMIN_H_INCLUDED

// eCIlluminationAdmin: the engine component that lights the world and knows
// which lights reach which entity.
//
// For now only the query geometry entities make exists, and it finds no
// lights: the light sets, shadow maps and the light preprocessors come with
// the lighting's full build. No instance is made at start-up.

#include "engine/core/ts_enginecomponentbase.h"

class eCGeometryEntity;
class eCLightSet;

class ENGINE_EXPORT eCIlluminationAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCIlluminationAdmin, eCEngineComponentBase)

public:
    // The registered illumination admin; null while the application is not
    // initialised or when there is none.
    static eCIlluminationAdmin * GetInstance();

    // Registers with the module registry (level 31).
    eCIlluminationAdmin();
    ~eCIlluminationAdmin() override;

public:
    TSU16 GetVersion() const override; // 1

    // The lights that affect the entity; null here.
    eCLightSet * QueryLightSet(eCGeometryEntity * a_pEntity);
};

#endif

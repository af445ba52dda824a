#ifndef TS_SHAPEMATERIAL_H_INCLUDED
#define TS_SHAPEMATERIAL_H_INCLUDED

// The surface kind of a shape: what physics, sounds and effects key on. One
// enumeration for every user (materials, collision shapes, sounds), with one
// table of stored names: the names are part of every stored file, and a
// property registers them all, in numeric order, with
// g_AddShapeMaterialEnumValues so that no user carries a shorter list.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine_export.h"

enum eEShapeMaterial : TSI32
{
    eEShapeMaterial_None             = 0,
    eEShapeMaterial_Wood             = 1,
    eEShapeMaterial_Metal            = 2,
    eEShapeMaterial_Water            = 3,
    eEShapeMaterial_Stone            = 4,
    eEShapeMaterial_Earth            = 5,
    eEShapeMaterial_Ice              = 6,
    eEShapeMaterial_Leather          = 7,
    eEShapeMaterial_Clay             = 8,
    eEShapeMaterial_Glass            = 9,
    eEShapeMaterial_Flesh            = 10,
    eEShapeMaterial_Snow             = 11,
    eEShapeMaterial_Debris           = 12,
    eEShapeMaterial_Foliage          = 13,
    eEShapeMaterial_Magic            = 14,
    eEShapeMaterial_Grass            = 15,
    eEShapeMaterial_SpringAndDamper1 = 16,
    eEShapeMaterial_SpringAndDamper2 = 17,
    eEShapeMaterial_SpringAndDamper3 = 18,
    eEShapeMaterial_Damage           = 19,
    eEShapeMaterial_Sand             = 20,
    eEShapeMaterial_Movement         = 21,
    eEShapeMaterial_Axe              = 22,
    eEShapeMaterial_Count            = 23 // not a value: the number of values
};
TS_DECLARE_PROPERTY_ENUM(eEShapeMaterial)

// The stored names, indexed by value: "eEShapeMaterial_None" ... "eEShapeMaterial_Axe".
ENGINE_EXPORT extern char const * const g_ppszShapeMaterialNames[eEShapeMaterial_Count];

// The stored name of a value; null for a value outside 0 to 22.
ENGINE_EXPORT char const * g_GetShapeMaterialName(TSI32 a_iValue);

// Names every value on an enumeration property, in numeric order:
//   g_AddShapeMaterialEnumValues(TS_PROPERTY_MEMBER(eCThing, m_enuMaterial, "PhysicMaterial"));
template <typename PROPERTY> PROPERTY & g_AddShapeMaterialEnumValues(PROPERTY & a_Property)
{
    for (TSI32 iValue = 0; iValue < eEShapeMaterial_Count; ++iValue)
        a_Property.AddEnumValue(g_ppszShapeMaterialNames[iValue], iValue);
    return a_Property;
}

#endif

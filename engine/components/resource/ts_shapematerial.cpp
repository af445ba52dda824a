/*
 * Holds the one table of shape material names and a range-checked lookup into it. The table is
 * constant data that g_AddShapeMaterialEnumValues also walks when it registers the values on a
 * property.
 */
#include "engine/components/resource/ts_shapematerial.h"

// An entry's position is its value, so entry 4 must be the name of eEShapeMaterial_Stone. The
// strings carry the full enumerator name and are stored in files, so changing one would break the
// match with existing data. A value added to the enumeration without a string here would leave a
// null last entry.
char const * const g_ppszShapeMaterialNames[eEShapeMaterial_Count] = {"eEShapeMaterial_None",
                                                                      "eEShapeMaterial_Wood",
                                                                      "eEShapeMaterial_Metal",
                                                                      "eEShapeMaterial_Water",
                                                                      "eEShapeMaterial_Stone",
                                                                      "eEShapeMaterial_Earth",
                                                                      "eEShapeMaterial_Ice",
                                                                      "eEShapeMaterial_Leather",
                                                                      "eEShapeMaterial_Clay",
                                                                      "eEShapeMaterial_Glass",
                                                                      "eEShapeMaterial_Flesh",
                                                                      "eEShapeMaterial_Snow",
                                                                      "eEShapeMaterial_Debris",
                                                                      "eEShapeMaterial_Foliage",
                                                                      "eEShapeMaterial_Magic",
                                                                      "eEShapeMaterial_Grass",
                                                                      "eEShapeMaterial_SpringAndDamper1",
                                                                      "eEShapeMaterial_SpringAndDamper2",
                                                                      "eEShapeMaterial_SpringAndDamper3",
                                                                      "eEShapeMaterial_Damage",
                                                                      "eEShapeMaterial_Sand",
                                                                      "eEShapeMaterial_Movement",
                                                                      "eEShapeMaterial_Axe"};

// The parameter is a plain signed integer, so both ends are tested: 22 gives
// "eEShapeMaterial_Axe", while -1 and 23 give null. Callers must test for null before they use the
// result as text.
char const * g_GetShapeMaterialName(TSI32 a_iValue)
{
    return a_iValue >= 0 && a_iValue < eEShapeMaterial_Count ? g_ppszShapeMaterialNames[a_iValue] : nullptr;
}

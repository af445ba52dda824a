/*
 * Holds a process-wide table pairing light kinds with casts, uses it to get from a property set to
 * its shadow cell interface, and turns a camera distance into a level. A kind has to be registered
 * before Find can recognise its owners.
 */
#include "engine/components/illumination/ts_shadowcellsource.h"

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

namespace
{
    struct SShadowCellKind
    {
        bCPropertyObjectTypeBase const * m_pType;
        eIShadowCellSource::eFCast       m_pfnCast;
    };
    SShadowCellKind g_arrShadowCellKinds[8];
    TSI32           g_iShadowCellKinds = 0;
} // namespace

void eIShadowCellSource::RegisterKind(bCPropertyObjectTypeBase const & a_Type, eFCast a_pfnCast)
{
    for (TSI32 i = 0; i < g_iShadowCellKinds; ++i)
        if (g_arrShadowCellKinds[i].m_pType == &a_Type)
            return;
    // A ninth kind or a null cast is dropped without notice, so Find may call each stored cast
    // untested.
    if (g_iShadowCellKinds < 8 && a_pfnCast)
        g_arrShadowCellKinds[g_iShadowCellKinds++] = SShadowCellKind{&a_Type, a_pfnCast};
}

eIShadowCellSource * eIShadowCellSource::Find(eCEntityPropertySet * a_pOwner)
{
    if (!a_pOwner)
        return nullptr;
    for (TSI32 i = 0; i < g_iShadowCellKinds; ++i)
        if (a_pOwner->IsKindOf(g_arrShadowCellKinds[i].m_pType))
            return g_arrShadowCellKinds[i].m_pfnCast(*a_pOwner);
    return nullptr;
}

TSU8 eIShadowCellSource::GetLevelFor(TSF32 a_fDistance, TSF32 a_fRange, TSU8 a_u8Offset)
{
    // The negated comparison also turns away a NaN range.
    if (!(a_fRange > 0.0f) || !std::isfinite(a_fRange) || !std::isfinite(a_fDistance))
        return 255;
    // With range 10 and offset 1, distance 35 gives trunc(2.5) + 1 = 3, while distance 60 gives 5
    // + 1 = 6 and so 255.
    TSF32 const fSteps = std::trunc((a_fDistance - a_fRange) / a_fRange);
    // Far beyond the reach counts as out of reach, not as a wrapped level.
    if (fSteps + static_cast<TSF32>(a_u8Offset) >= static_cast<TSF32>(ms_iMaxLevel))
        return 255;
    // Inside the range the step can be -1 (distance 0), which with offset 0 would be negative and
    // is clamped to 0.
    TSI32 const iLevel = static_cast<TSI32>(fSteps) + a_u8Offset;
    return static_cast<TSU8>(iLevel < 0 ? 0 : iLevel);
}

/*
 * Answers from the water zone property set of an entity, reached through WaterZoneOf, which yields
 * null for an empty handle. The effect name and the emitter calls treat the entity they are called
 * on as the water itself. FindDeepPoint instead takes its entity as the place to search from and
 * goes through the zones listed by the navigation admin.
 */
#include <cmath>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"

// The questions scripts ask about a body of water: its effects, its ring
// emitter and where deep water lies.

namespace
{
    // Surfaces whose zone reaches this deep below the surface count as
    // deep water.
    constexpr float s_fDeepWaterRange = 250.0f;

    gCWaterZone_PS const * WaterZoneOf(Entity const & a_Water)
    {
        eCEntity * const pEntity = a_Water.GetInstance();
        if (!pEntity)
            return nullptr;
        return static_cast<gCWaterZone_PS const *>(pEntity->GetPropertySet(eEPropertySetType_WaterZone));
    }
} // namespace

bCString Entity::GetWaterEffect(bCString const & a_strKind, bCString const & a_strSize) const
{
    if (!GetInstance())
        return bCString();
    gCWaterZone_PS const * const pZone = WaterZoneOf(*this);
    bCString const               strMaterial =
        pZone && !pZone->GetEffectMaterial().IsEmpty() ? pZone->GetEffectMaterial() : bCString("water");
    // Only when both parts are empty does the name stop after the material, as in eff_water_ for a
    // zone without a material. Kind a and size b give eff_water_a_b, and kind a with an empty size
    // gives eff_water_a_.
    if (a_strKind.IsEmpty() && a_strSize.IsEmpty())
        return bCString::GetFormattedString("eff_%s_", strMaterial.GetText());
    return bCString::GetFormattedString("eff_%s_%s_%s", strMaterial.GetText(), a_strKind.GetText(),
                                        a_strSize.GetText());
}

Entity Entity::GetWaterEmitter() const
{
    gCWaterZone_PS const * const pZone = WaterZoneOf(*this);
    if (!pZone)
        return None;
    return Entity(pZone->GetEmitter().GetEntity());
}

void Entity::DestroyWaterEmitter() const
{
    gCWaterZone_PS const * const pZone = WaterZoneOf(*this);
    if (!pZone)
        return;
    ScriptLog::Record("DestroyWaterEmitter", *this);
    pZone->DestroyEmitter();
}

bool Entity::FindDeepPoint(float a_fRange, bCVector & a_vecPoint) const
{
    gCNavigationAdmin const * const pAdmin = gCNavigationAdmin::GetInstance();
    // Written as a negated >= so that a NaN range is refused along with negative ones; a range of
    // 0 is allowed.
    if (!GetInstance() || !pAdmin || !(a_fRange >= 0.0f))
        return false;
    bCVector const                       vecFrom    = GetPosition();
    // Squared distances are compared, with the range as the first bound: for 500 it is 250000, and
    // a centre 300 off in X and 400 in Z still counts, because the test below is <=. Each hit
    // tightens the bound, so the nearest centre wins, and of equally near ones the last.
    float                                fBest      = a_fRange * a_fRange;
    bool                                 bFound     = false;
    bCVector                             vecNearest = a_vecPoint;
    bTValArray<gCWaterZone_PS *> const & arrZones   = pAdmin->GetWaterZonePSList();
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
    {
        gCWaterZone_PS const * const pZone = arrZones[i];
        if (!pZone || !(pZone->GetDepthRange() >= s_fDeepWaterRange))
            continue;
        for (TSI32 j = 0; j < pZone->GetSubZoneCount(); ++j)
        {
            bCVector const vecCentre = pZone->GetCenterOffset(j);
            // Height is left out: the distance is measured in the X-Z plane.
            float const    fX        = vecCentre.GetX() - vecFrom.GetX();
            float const    fZ        = vecCentre.GetZ() - vecFrom.GetZ();
            float const    fSquare   = fX * fX + fZ * fZ;
            if (std::isfinite(fSquare) && fSquare <= fBest)
            {
                fBest      = fSquare;
                vecNearest = vecCentre;
                bFound     = true;
            }
        }
    }
    // The caller's vector is written only on success and otherwise keeps its old value.
    if (bFound)
        a_vecPoint = vecNearest;
    return bFound;
}

#ifndef TS_DAMAGE_PS_H_INCLUDED
#define TS_DAMAGE_PS_H_INCLUDED

// gCDamage_PS: the damage component of an entity that deals damage
// (weapons, damaging floors). A hit (DoDamage) works out (amount + bonus) x
// multiplier, truncated towards zero, tells a dynamic victim's components
// (OnDamage with this entity as damager and the aggressor) and then calls
// the damage script with this entity as self, the victim as other and the
// damage; without a victim or a valid damage script nothing happens and the
// answer is false. So far the damage values are plain members (defaults:
// type Edge, amount 10, bonus 0, multiplier 1, no aggressor, no script):
// the component's stream is still only its u16 version 1 and the base's;
// the combat work makes them the component's properties.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

enum gEDamageType : TSI32
{
    gEDamageType_None    = 0,
    gEDamageType_Edge    = 1,
    gEDamageType_Blunt   = 2,
    gEDamageType_Point   = 3,
    gEDamageType_Fire    = 4,
    gEDamageType_Ice     = 5,
    gEDamageType_Magic   = 6,
    gEDamageType_Physics = 7
};

class GAME_EXPORT gCDamage_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCDamage_PS, eCEntityPropertySet, eEPropertySetType_Damage)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

public:
    // One hit with the current aggressor; true when the damage script
    // answered other than 0.
    TSBool DoDamage(eCEntity * a_pVictim);
    // Sets the aggressor, then one hit.
    TSBool DoDamage(eCEntity * a_pVictim, eCEntity * a_pAgressor);

    gEDamageType const &        GetDamageType() const { return m_enuDamageType; }
    void                        SetDamageType(gEDamageType a_enuType) { m_enuDamageType = a_enuType; }
    eCEntityProxy const &       GetAgressor() const { return m_Agressor; }
    eCEntityProxy &             AccessAgressor() { return m_Agressor; }
    TSI32 const &               GetDamageBonus() const { return m_iDamageBonus; }
    void                        SetDamageBonus(TSI32 a_iBonus) { m_iDamageBonus = a_iBonus; }
    TSI32 const &               GetDamageAmount() const { return m_iDamageAmount; }
    void                        SetDamageAmount(TSI32 a_iAmount) { m_iDamageAmount = a_iAmount; }
    TSF32 const &               GetDamageMultiplier() const { return m_fDamageMultiplier; }
    void                        SetDamageMultiplier(TSF32 a_fMultiplier) { m_fDamageMultiplier = a_fMultiplier; }
    eCScriptProxyScript const & GetDamageScript() const { return m_DamageScript; }
    eCScriptProxyScript &       AccessDamageScript() { return m_DamageScript; }

private:
    gEDamageType        m_enuDamageType = gEDamageType_Edge;
    eCEntityProxy       m_Agressor;
    TSI32               m_iDamageBonus      = 0;
    TSI32               m_iDamageAmount     = 10;
    TSF32               m_fDamageMultiplier = 1.0f;
    eCScriptProxyScript m_DamageScript;
};

#endif

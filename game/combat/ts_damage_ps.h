#ifndef TS_DAMAGE_PS_H_INCLUDED
#define TS_DAMAGE_PS_H_INCLUDED

// gCDamage_PS: the damage component (type 41) of an entity that deals
// damage (weapons, damaging floors). A hit (DoDamage) works out (amount +
// bonus) x multiplier, truncated towards zero, tells a dynamic victim's
// components (OnDamage with this entity as damager and the aggressor) and
// then calls the damage script with this entity as self, the victim as other
// and the damage; without a victim or a valid damage script nothing happens
// and the answer is false.
//
// Properties in stream order (group; read-only marked):
//   DamageType "Damage" (Edge), Agressor "Intern" (read-only),
//   DamageBonus "Intern" (read-only) 0, DamageAmount "Damage" 10,
//   DamageMultiplier "Intern" (read-only) 1, DamageScript "Damage".
// HitBone (-1, the bone hit) is no property: never streamed nor copied.
// Own stream part: u16 78; an older record resets the multiplier to 1.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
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

// The damage types' names by value ("None" ... "Physics"), as the HUD's
// text keys use them.
constexpr TSI32                       g_iDamageTypeCount = 8;
GAME_EXPORT extern char const * const g_ppszDamageTypes[g_iDamageTypeCount];

TS_DECLARE_PROPERTY_ENUM(gEDamageType)
extern template class GAME_EXPORT bTPropertyContainer<gEDamageType>;

class GAME_EXPORT gCDamage_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCDamage_PS, eCEntityPropertySet, eEPropertySetType_Damage)

public:
    gCDamage_PS();
    // The properties copied; HitBone starts at -1.
    gCDamage_PS(gCDamage_PS const & a_Source);
    gCDamage_PS & operator=(gCDamage_PS const & a_Source);
    ~gCDamage_PS() override;

public:
    TSU16    GetVersion() const override; // 78
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

public:
    // One hit with the current aggressor; true when the damage script
    // answered other than 0.
    TSBool DoDamage(eCEntity * a_pVictim);
    // Sets the aggressor (without notification), then one hit.
    TSBool DoDamage(eCEntity * a_pVictim, eCEntity * a_pAgressor);

    bTPropertyContainer<gEDamageType> const & GetDamageType() const { return m_enuDamageType; }
    bTPropertyContainer<gEDamageType> &       AccessDamageType() { return m_enuDamageType; }
    void                                      SetDamageType(bTPropertyContainer<gEDamageType> const & a_enuType);
    eCEntityProxy const &                     GetAgressor() const { return m_Agressor; }
    eCEntityProxy &                           AccessAgressor() { return m_Agressor; }
    void                                      SetAgressor(eCEntityProxy const & a_Agressor);
    TSI32 const &                             GetDamageBonus() const { return m_iDamageBonus; }
    TSI32 &                                   AccessDamageBonus() { return m_iDamageBonus; }
    void                                      SetDamageBonus(TSI32 const & a_iBonus);
    TSI32 const &                             GetDamageAmount() const { return m_iDamageAmount; }
    TSI32 &                                   AccessDamageAmount() { return m_iDamageAmount; }
    void                                      SetDamageAmount(TSI32 const & a_iAmount);
    TSF32 const &                             GetDamageMultiplier() const { return m_fDamageMultiplier; }
    TSF32 &                                   AccessDamageMultiplier() { return m_fDamageMultiplier; }
    void                                      SetDamageMultiplier(TSF32 const & a_fMultiplier);
    TSI32 const &                             GetHitBone() const { return m_iHitBone; }
    TSI32 &                                   AccessHitBone() { return m_iHitBone; }
    void                                      SetHitBone(TSI32 const & a_iHitBone);
    eCScriptProxyScript const &               GetDamageScript() const { return m_DamageScript; }
    eCScriptProxyScript &                     AccessDamageScript() { return m_DamageScript; }
    void                                      SetDamageScript(eCScriptProxyScript const & a_Script);

protected:
    void Invalidate() {}

private:
    bTPropertyContainer<gEDamageType> m_enuDamageType;
    eCEntityProxy                     m_Agressor;
    TSI32                             m_iDamageBonus      = 0;
    TSI32                             m_iDamageAmount     = 0;
    TSF32                             m_fDamageMultiplier = 0.0f;
    TSI32                             m_iHitBone          = -1;
    eCScriptProxyScript               m_DamageScript;
};

#endif

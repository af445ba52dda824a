#include "game/combat/ts_damage_ps.h"

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCDamage_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16DamagepsVersion = 1;
}

TSU16 gCDamage_PS::GetVersion() const
{
    return g_u16DamagepsVersion;
}

TSBool gCDamage_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCDamage_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16DamagepsVersion);
}

TSBool gCDamage_PS::DoDamage(eCEntity * a_pVictim)
{
    if (!a_pVictim || !m_DamageScript.IsScriptValid())
        return TSFalse;
    TSF64 const fDamage = static_cast<TSF64>(static_cast<TSI64>(m_iDamageAmount) + m_iDamageBonus) *
                          (std::isfinite(m_fDamageMultiplier) ? m_fDamageMultiplier : 0.0f);
    // Truncated towards zero, within the integer's range.
    TSI32 const iDamage = static_cast<TSI32>(std::fmax(std::fmin(fDamage, 2.0e9), -2.0e9));
    if (auto * pVictim = dynamic_cast<eCDynamicEntity *>(a_pVictim))
    {
        eCContactIterator Contacts = g_InvalidContact;
        pVictim->OnDamage(GetEntity(), m_Agressor.GetEntity(), iDamage, m_enuDamageType, Contacts);
    }
    return m_DamageScript.CallScript(GetEntity(), a_pVictim, iDamage) != 0;
}

TSBool gCDamage_PS::DoDamage(eCEntity * a_pVictim, eCEntity * a_pAgressor)
{
    m_Agressor.SetEntity(a_pAgressor);
    return DoDamage(a_pVictim);
}

/*
 * Holds the behaviour of the damage component: the registration of its properties, its defaults,
 * its versioned stream part and the hit itself. The default constructor runs
 * PostInitializeProperties, so a new object is ready to deal damage as soon as a script is set. A
 * hit reads the members as they stand, whether they came from the stream, from the Set methods or
 * from the Access references. The aggressor is kept as state between hits, while the computed
 * damage is not stored.
 */
#include "game/combat/ts_damage_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/combat/ts_entityproxytext.h"

// Indexed by the numeric value of gEDamageType, so the order must follow the enum: index 3 gives
// "Point". A name left out at the end would still compile and leave a null pointer.
char const * const g_ppszDamageTypes[g_iDamageTypeCount] = {"None", "Edge", "Blunt", "Point",
                                                            "Fire", "Ice",  "Magic", "Physics"};

template class bTPropertyContainer<gEDamageType>;

// The order of registration is the order in the stream, so a property moved here changes the
// layout. The hit bone is left out on purpose of the list and has no entry here.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDamage_PS, eCEntityPropertySet)
{
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    // Set on the container type, not on one member. The constructors still pass Edge to their own
    // member.
    bTPropertyContainer<gEDamageType>::SetDefault(gEDamageType_Edge);
    TS_PROPERTY_MEMBER(gCDamage_PS, m_enuDamageType, "DamageType", "Damage", "The damage type", bEPropertyType_Default,
                       0)
        .AddEnumValue("gEDamageType_None", gEDamageType_None)
        .AddEnumValue("gEDamageType_Edge", gEDamageType_Edge)
        .AddEnumValue("gEDamageType_Blunt", gEDamageType_Blunt)
        .AddEnumValue("gEDamageType_Point", gEDamageType_Point)
        .AddEnumValue("gEDamageType_Fire", gEDamageType_Fire)
        .AddEnumValue("gEDamageType_Ice", gEDamageType_Ice)
        .AddEnumValue("gEDamageType_Magic", gEDamageType_Magic)
        .AddEnumValue("gEDamageType_Physics", gEDamageType_Physics);
    TS_PROPERTY_MEMBER_CONV(gCDamage_PS, m_Agressor, gCEntityProxyTextConverter, "Agressor", "Intern", "",
                            bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCDamage_PS, m_iDamageBonus, "DamageBonus", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCDamage_PS, m_iDamageAmount, "DamageAmount", "Damage", "The amount of damage",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDamage_PS, m_fDamageMultiplier, "DamageMultiplier", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCDamage_PS, m_DamageScript, "DamageScript", "Damage",
                       "The script called to dispatch the damage", bEPropertyType_Default, 0);
}

namespace
{
    // Written by OnWrite and compared by OnRead; both must use the same number.
    constexpr TSU16 g_u16DamageVersion = 78;
}

gCDamage_PS::gCDamage_PS() : m_enuDamageType(gEDamageType_Edge)
{
    // As the class registry's binding leaves a new object.
    gCDamage_PS::PostInitializeProperties();
}

// Starts from an empty base and lets CopyFrom bring the values over. PostInitializeProperties is
// not run, so the hit bone comes from its initialiser in the class.
gCDamage_PS::gCDamage_PS(gCDamage_PS const & a_Source) : eCEntityPropertySet(), m_enuDamageType(gEDamageType_Edge)
{
    CopyFrom(a_Source, TSFalse);
}

gCDamage_PS & gCDamage_PS::operator=(gCDamage_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The base part goes first, then the members directly, without the notifications that the Set
    // methods send.
    eCEntityPropertySet::operator=(a_Source);
    m_enuDamageType     = a_Source.m_enuDamageType;
    m_Agressor          = a_Source.m_Agressor;
    m_iDamageBonus      = a_Source.m_iDamageBonus;
    m_iDamageAmount     = a_Source.m_iDamageAmount;
    m_fDamageMultiplier = a_Source.m_fDamageMultiplier;
    m_iHitBone          = a_Source.m_iHitBone;
    m_DamageScript      = a_Source.m_DamageScript;
    return *this;
}

gCDamage_PS::~gCDamage_PS() = default;

TSU16 gCDamage_PS::GetVersion() const
{
    return g_u16DamageVersion;
}

TSBool gCDamage_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // A record of version 77 ends with a multiplier of 1; one of version 78 keeps the value it
    // has.
    if (u16Version < g_u16DamageVersion)
        m_fDamageMultiplier = 1.0f;
    return TSTrue;
}

TSBool gCDamage_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DamageVersion);
    return TSTrue;
}

// A second call on a valid object does nothing and also answers Ok.
bEResult gCDamage_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCDamage_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult gCDamage_PS::PostInitializeProperties()
{
    eCEntityPropertySet::PostInitializeProperties();
    // These values replace the zeros from the class. Without them amount, bonus and multiplier
    // would all be 0 and so would every hit.
    m_iDamageAmount     = 10;
    m_iDamageBonus      = 0;
    m_fDamageMultiplier = 1.0f;
    m_iHitBone          = -1;
    return bEResult_Ok;
}

TSBool gCDamage_PS::DoDamage(eCEntity * a_pVictim)
{
    if (!a_pVictim || !m_DamageScript.IsScriptValid())
        return TSFalse;
    // The sum in 64 bits so that it cannot overflow; a product beyond the
    // integer's range gives the x86 result.
    TSF64 const dSum    = static_cast<TSF64>(static_cast<TSI64>(m_iDamageAmount) + m_iDamageBonus);
    // With amount 10, bonus 5 and multiplier 1.5 this gives 22.5, and 22 after truncation; a sum
    // of -5 gives -7.5 and then -7. The narrowing to 32 bits rounds large results: 16777217 x 1
    // becomes 16777216.
    TSF32 const fDamage = static_cast<TSF32>(dSum * static_cast<TSF64>(m_fDamageMultiplier));
    TSI32 const iDamage = g_TruncToI32(fDamage);
    // A victim that is not dynamic skips only this notice; the script below still runs for it.
    if (eCDynamicEntity * pVictim = a_pVictim->QueryDynamicEntity())
    {
        // No contact is known here, so the victim receives the invalid one.
        eCContactIterator Contacts = g_InvalidContact;
        pVictim->OnDamage(GetEntity(), m_Agressor.GetEntity(), iDamage, m_enuDamageType.GetValue(), Contacts);
    }
    return m_DamageScript.CallScript(GetEntity(), a_pVictim, iDamage) != 0;
}

TSBool gCDamage_PS::DoDamage(eCEntity * a_pVictim, eCEntity * a_pAgressor)
{
    // The aggressor stays set after the hit, even when the hit is refused, and a later call with
    // the victim alone reports it again.
    m_Agressor.SetEntity(a_pAgressor);
    return DoDamage(a_pVictim);
}

// The name is used twice, for the method and as the text given to the notifications, so it must
// match the declaration in the class. The value changes between the two calls, and setting an
// equal value notifies too.
#define TS_DAMAGE_SETTER(TYPE, NAME, MEMBER)                                                                           \
    void gCDamage_PS::Set##NAME(TYPE const & a_Value)                                                                  \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_DAMAGE_SETTER(bTPropertyContainer<gEDamageType>, DamageType, m_enuDamageType)
TS_DAMAGE_SETTER(eCEntityProxy, Agressor, m_Agressor)
TS_DAMAGE_SETTER(TSI32, DamageBonus, m_iDamageBonus)
TS_DAMAGE_SETTER(TSI32, DamageAmount, m_iDamageAmount)
TS_DAMAGE_SETTER(TSF32, DamageMultiplier, m_fDamageMultiplier)
TS_DAMAGE_SETTER(TSI32, HitBone, m_iHitBone)
TS_DAMAGE_SETTER(eCScriptProxyScript, DamageScript, m_DamageScript)

#undef TS_DAMAGE_SETTER

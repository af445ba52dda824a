/*
 * Implements two commands that find their entities by name and keep the result in proxies. The
 * attack command only starts a script state and leaves the work and the report of completion to
 * it. The boost command does its work here: it finds the skills of its entity and raises one
 * attribute and one pool of points. In both, ResetProxies and Invalidate empty the proxies, so
 * that the next access looks the names up again.
 */
#include "game/infos/ts_infocommandcombat.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/npc/ts_skills_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandAttack, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandAttack, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandAttack, m_strEntity2, "Entity2", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandAttack, m_strReason, "Reason", "", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandBoostAttribs, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandBoostAttribs, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    // The last value is the default.
    bTPropertyContainer<gEBoostTarget>::SetDefault(gEBoostTarget_Intelligence);
    // SetDefault above is a static call on the container type, so it applies to gEBoostTarget as a
    // whole and not just to this member. The three names added here are the values the property
    // offers.
    TS_PROPERTY_MEMBER(gCInfoCommandBoostAttribs, m_enuBoostTarget, "BoostTarget", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEBoostTarget_Strength", gEBoostTarget_Strength)
        .AddEnumValue("gEBoostTarget_Dexterity", gEBoostTarget_Dexterity)
        .AddEnumValue("gEBoostTarget_Intelligence", gEBoostTarget_Intelligence);
}

// --- Attack --------------------------------------------------------------------------

gCInfoCommandAttack::gCInfoCommandAttack() = default;

gCInfoCommandAttack::gCInfoCommandAttack(gCInfoCommandAttack const & a_Source) : gCInfoCommand()
{
    // CopyFrom handles the registered properties. The proxies are not among them and so are copied
    // by hand, which lets the copy start with entities the source has already resolved.
    CopyFrom(a_Source, TSFalse);
    m_Proxy1 = a_Source.m_Proxy1;
    m_Proxy2 = a_Source.m_Proxy2;
}

gCInfoCommandAttack & gCInfoCommandAttack::operator=(gCInfoCommandAttack const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
        m_Proxy2 = a_Source.m_Proxy2;
    }
    return *this;
}

gCInfoCommandAttack::~gCInfoCommandAttack() = default;

gEInfoCommand gCInfoCommandAttack::GetCommandType()
{
    return gEInfoCommand_Attack;
}

gEInfoCommand gCInfoCommandAttack::GetCommandTypeForScript()
{
    return gEInfoCommand_Attack;
}

eCEntityProxy & gCInfoCommandAttack::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

// Resolves the second entity in relation to the first. If m_Proxy2 already holds an entity it is
// returned at once, and a changed name counts only after Invalidate. Otherwise the first proxy is
// resolved before the partner lookup, because the lookup needs the first entity.
eCEntityProxy & gCInfoCommandAttack::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    if (m_Proxy2.GetEntity())
        return m_Proxy2;
    return g_ResolveInfoCommandPartnerProxy(m_Proxy2, m_strEntity2, GetEntityProxy1(a_RuntimeInfo).GetEntity(),
                                            a_RuntimeInfo);
}

void gCInfoCommandAttack::ResetProxies()
{
    Invalidate();
}

// Both proxies are cleared together because the second may have been found from the first.
// Clearing only the first could leave a partner that belongs to the previous entity.
void gCInfoCommandAttack::Invalidate()
{
    m_Proxy1.Clear();
    m_Proxy2.Clear();
}

bool gCInfoCommandAttack::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // The script state runs the attack and reports the command completed.
    if (a_bResumed)
        return false;
    // The result is inverted on purpose: a started state gives false, meaning not done yet, while
    // a state that could not start gives true. Without that the info would wait for a completion
    // that no state is going to report.
    return !StartScriptState(bCString("IS_2_Running_ProcessInfo"));
}

bool gCInfoCommandAttack::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // The two results are stored before they are combined. Joining the calls directly with &&
    // would skip the second check after a failed first one and lose its message.
    bool const bFirst  = g_InfoCommandCheckEntity1(a_strMessages, a_Info, m_strEntity1, "Attack");
    bool const bSecond = g_InfoCommandCheckEntity2(a_strMessages, a_Info, m_strEntity2, "Attack");
    return bFirst && bSecond;
}

void gCInfoCommandAttack::Destroy() {}

void gCInfoCommandAttack::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandAttack::SetEntity2(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity2", TSFalse);
    m_strEntity2 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity2", TSFalse);
}

void gCInfoCommandAttack::SetReason(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Reason", TSFalse);
    m_strReason = a_strValue;
    NotifyPropertyValueChangedExitEx("Reason", TSFalse);
}

// --- BoostAttribs --------------------------------------------------------------------

gCInfoCommandBoostAttribs::gCInfoCommandBoostAttribs() = default;

gCInfoCommandBoostAttribs::gCInfoCommandBoostAttribs(gCInfoCommandBoostAttribs const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // As in the attack command, the proxy is no registered property and needs its own copy step
    // here and in the assignment operator.
    m_Proxy1 = a_Source.m_Proxy1;
}

gCInfoCommandBoostAttribs & gCInfoCommandBoostAttribs::operator=(gCInfoCommandBoostAttribs const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
    }
    return *this;
}

gCInfoCommandBoostAttribs::~gCInfoCommandBoostAttribs() = default;

gEInfoCommand gCInfoCommandBoostAttribs::GetCommandType()
{
    return gEInfoCommand_BoostAttribs;
}

eCEntityProxy & gCInfoCommandBoostAttribs::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

void gCInfoCommandBoostAttribs::ResetProxies()
{
    Invalidate();
}

void gCInfoCommandBoostAttribs::Invalidate()
{
    m_Proxy1.Clear();
}

// Returns true on every path, so unlike the attack this command does not wait for the script state
// it starts. If a first run cannot start the state, nothing is boosted; a resumed run skips the
// start and applies the boost.
bool gCInfoCommandBoostAttribs::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // The entity is resolved through the cached proxy. When no gCSkills_PS is found for it the
    // command ends as done without any change.
    auto * pSkills = g_InfoCommandComponentOf<gCSkills_PS>(GetEntityProxy1(a_RuntimeInfo).GetEntity());
    if (!pSkills)
        return true;
    // The attribute and the points that rise with it (dexterity raises the
    // mana, as intelligence does).
    gESkill enuAttribute = gESkill_Stat_INT;
    // These two starting values are already the intelligence case, so that case below only breaks.
    // Strength replaces both values, dexterity only the attribute.
    gESkill enuPoints    = gESkill_Stat_MP;
    switch (m_enuBoostTarget.GetValue())
    {
    case gEBoostTarget_Strength:
        enuAttribute = gESkill_Stat_STR;
        enuPoints    = gESkill_Stat_HP;
        break;
    case gEBoostTarget_Dexterity:
        enuAttribute = gESkill_Stat_DEX;
        break;
    case gEBoostTarget_Intelligence:
        break;
    default:
        // Leaves before the list is built, so a value outside the three targets changes no skill
        // at all.
        return true;
    }
    bTObjArray<gCModifySkill> arrChanges;
    // Both entries add to the present value. Strength gives STR +25 and HP +50, dexterity DEX +25
    // and MP +50, intelligence INT +25 and MP +50. They are collected in one list and passed on in
    // a single call.
    arrChanges.Add(gCModifySkill(enuAttribute, 25, gESkillModifier_AddValue));
    arrChanges.Add(gCModifySkill(enuPoints, 50, gESkillModifier_AddValue));
    pSkills->ModifySkillValues(arrChanges, false);
    return true;
}

// Accepts any content, even an empty entity name; whether there is something to boost is decided
// in Execute.
bool gCInfoCommandBoostAttribs::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandBoostAttribs::Destroy() {}

void gCInfoCommandBoostAttribs::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    // Changes the name only. An entity already held in m_Proxy1 is not cleared here; that is left
    // to Invalidate.
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

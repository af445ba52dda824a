/*
 * Teaches a skill to an entity of the dialogue and describes that offer beforehand.
 * GetDialogDescription and Execute both find the learner through GetEntityProxy1 and then need its
 * skills component; the first just reads the current value, the second changes it. The proxy keeps
 * the learner between the two calls until ResetProxies or Invalidate empties it. Since the
 * description is built from the value at the time of the call, it has to be asked for before
 * Execute to show the step that is about to be taught.
 */
#include "game/infos/ts_infocommandteach.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_locstring.h"
#include "game/infos/ts_dialogdescription.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/npc/ts_skills_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandTeach, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandTeach, m_strEntity1, "Entity1");
    TS_PROPERTY_MEMBER(gCInfoCommandTeach, m_TeachSkill, "TeachSkill");
}

gCInfoCommandTeach::gCInfoCommandTeach() = default;

gCInfoCommandTeach::gCInfoCommandTeach(gCInfoCommandTeach const & a_Source) : gCInfoCommand()
{
    // The learner proxy isn't among the registered properties, so it is copied separately; the
    // copy starts with the same learner already resolved.
    CopyFrom(a_Source, TSFalse);
    m_LearnerProxy = a_Source.m_LearnerProxy;
}

gCInfoCommandTeach & gCInfoCommandTeach::operator=(gCInfoCommandTeach const & a_Source)
{
    // Assigning a command to itself skips the copying altogether.
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_LearnerProxy = a_Source.m_LearnerProxy;
    }
    return *this;
}

gCInfoCommandTeach::~gCInfoCommandTeach() = default;

void gCInfoCommandTeach::Destroy() {}

gEInfoCommand gCInfoCommandTeach::GetCommandType()
{
    return gEInfoCommand_Teach;
}

// Builds the text key of the level reached after teaching. With tag X, current value 2 and amount
// 1 the sum is 3 and the key is SKILLDESC_X_03; the number is padded to two digits, and longer
// ones are written in full.
bCString gCInfoCommandTeach::GetNextLevelKey(bCString const & a_strTag, TSI32 a_iCurrent, TSI32 a_iAmount)
{
    // The sum in 64 bits, then wrapped: no signed overflow for huge values.
    TSU32 const u32Next = static_cast<TSU32>(static_cast<TSI64>(a_iCurrent) + static_cast<TSI64>(a_iAmount));
    return bCString::GetFormattedString("SKILLDESC_%s_%02u", a_strTag.GetText(), u32Next);
}

bool gCInfoCommandTeach::GetDialogDescription(SDialogDescription * a_pDescription, gCRuntimeInfo * a_pRuntimeInfo)
{
    // All checks come before the first write, so a false result leaves the caller's description
    // untouched.
    if (!a_pDescription || !a_pRuntimeInfo)
        return false;
    eCEntity * pLearner = GetEntityProxy1(*a_pRuntimeInfo).GetEntity();
    auto *     pSkills =
        pLearner ? static_cast<gCSkills_PS *>(pLearner->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
    TSI32 const iSkill = m_TeachSkill.GetSkill().GetValue();
    // The range test has to precede the cast, because the value comes from a stored property and
    // is used below to look up the skill's image, name, description and tag.
    if (!pSkills || iSkill < 0 || iSkill > 33)
        return false;
    gESkill const enuSkill = static_cast<gESkill>(iSkill);
    TSI32 const   iCurrent = pSkills->GetSkillValue(enuSkill);
    a_pDescription->m_Icon.SetName(pSkills->GetSkillImageTag(enuSkill));
    a_pDescription->m_strName = gCSkills_PS::GetSkillName(enuSkill).GetPlainText();
    // The level line is the localised word followed by a blank and the present value, so a learner
    // at 2 gets the word and then 2.
    bCUnicodeString strLevel  = eCLocString(bCString("GO_Level")).GetPlainText();
    strLevel += bCString::GetFormattedString(" %i", iCurrent).GetUnicodeText();
    a_pDescription->m_strLevel       = strLevel;
    a_pDescription->m_strDescription = gCSkills_PS::GetSkillDesc(enuSkill).GetPlainText();
    // The key is turned into text right away, so the description holds the finished wording and
    // not the key.
    a_pDescription->m_strNextLevel =
        eCLocString(GetNextLevelKey(gCSkills_PS::GetSkillTag(enuSkill), iCurrent, m_TeachSkill.GetAmount()))
            .GetPlainText();
    return true;
}

eCEntityProxy & gCInfoCommandTeach::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    // An empty keyword never starts a lookup; the proxy then stays empty and both users of it stop
    // without a learner.
    if (!m_LearnerProxy.GetEntity() && !m_strEntity1.IsEmpty())
        m_LearnerProxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(m_strEntity1));
    return m_LearnerProxy;
}

void gCInfoCommandTeach::ResetProxies()
{
    m_LearnerProxy.Clear();
}

void gCInfoCommandTeach::Invalidate()
{
    m_LearnerProxy.Clear();
}

bool gCInfoCommandTeach::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // If the script state can't be started, the command ends and nothing is taught.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    eCEntity * pLearner = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    auto *     pSkills =
        pLearner ? static_cast<gCSkills_PS *>(pLearner->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
    // No learner, or a learner without skills, ends the command quietly; the info isn't held up.
    if (!pSkills)
        return true;
    // A value naming no skill changes nothing (the skills component's rule).
    gCModifySkill const Modify(m_TeachSkill.GetSkill().GetValue(), m_TeachSkill.GetAmount(), gESkillModifier_AddValue);
    pSkills->ModifySkillValue(Modify, true);
    return true;
}

bool gCInfoCommandTeach::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // Just the keyword is checked here; the skill and the amount don't affect the result.
    if (a_Info.IsValidEntityKeyword(m_strEntity1))
        return true;
    a_strMessages +=
        bCString::GetFormattedString("Entity 1 (%s) doesn't exist for command 'Teach'\n", m_strEntity1.GetText());
    return false;
}

void gCInfoCommandTeach::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandTeach::SetTeachSkill(gCSkillValue const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("TeachSkill", TSFalse);
    // Skill and amount are assigned one by one inside a single pair of notifications, so the
    // change is announced once for the whole value.
    m_TeachSkill.AccessSkill()  = a_Value.GetSkill();
    m_TeachSkill.AccessAmount() = a_Value.GetAmount();
    NotifyPropertyValueChangedExitEx("TeachSkill", TSFalse);
}

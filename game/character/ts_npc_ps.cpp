#include "game/character/ts_npc_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/script/ts_entitynametext.h"
#include "game/script/ts_scriptroutine_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNPC_PS, eCEntityPropertySet)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strVoice, "Voice", "Basics", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strRoleDescription, "RoleDescription", "Basics", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_CurrentTargetEntity, gCEntityNameText, "CurrentTargetEntity", "Memory", "",
                            bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributeReadOnly);
}

namespace
{
    constexpr TSU16 g_u16NPCVersion = 1;

    bool HasAIMode(gCNPC_PS const & a_NPC, gEAIMode a_enuMode)
    {
        eCEntity const * pEntity = a_NPC.GetEntity();
        if (!pEntity)
            return false;
        auto const * pRoutine =
            static_cast<gCScriptRoutine_PS const *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
        return pRoutine && pRoutine->GetAIMode() == a_enuMode;
    }
} // namespace

TSU16 gCNPC_PS::GetVersion() const
{
    return g_u16NPCVersion;
}

TSBool gCNPC_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCNPC_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16NPCVersion);
}

bool gCNPC_PS::IsDead() const
{
    return HasAIMode(*this, gEAIMode_Dead);
}

bool gCNPC_PS::IsDown() const
{
    return HasAIMode(*this, gEAIMode_Down);
}

void gCNPC_PS::SetCurrentTargetEntity(eCEntityProxy const & a_Target)
{
    NotifyPropertyValueChangedEnterEx("CurrentTargetEntity", TSFalse);
    m_CurrentTargetEntity = a_Target;
    NotifyPropertyValueChangedExitEx("CurrentTargetEntity", TSFalse);
}

void gCNPC_PS::SetVoice(bCString const & a_strVoice)
{
    NotifyPropertyValueChangedEnterEx("Voice", TSFalse);
    m_strVoice = a_strVoice;
    NotifyPropertyValueChangedExitEx("Voice", TSFalse);
}

void gCNPC_PS::SetRoleDescription(bCString const & a_strRoleDescription)
{
    NotifyPropertyValueChangedEnterEx("RoleDescription", TSFalse);
    m_strRoleDescription = a_strRoleDescription;
    NotifyPropertyValueChangedExitEx("RoleDescription", TSFalse);
}

/*
 * Tests one named NPC, which need not be the dialogue partner, against a chosen status. Death is
 * asked of the info, defeat is read from the NPC component and talk from the dialogue component.
 * IsValid reports the two cases, no entity and no NPC component, in which IsSatisfied is false
 * whatever the status.
 */
#include "game/infos/ts_infoconditionnpcstatus.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/npc/ts_npc_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionNPCStatus, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionNPCStatus, m_SecondaryNPC, "SecondaryNPC");
    TS_PROPERTY_MEMBER(gCInfoConditionNPCStatus, m_enuSecondaryNPCStatus, "SecondaryNPCStatus")
        .AddEnumValue("gEInfoNPCStatus_Alive", gEInfoNPCStatus_Alive)
        .AddEnumValue("gEInfoNPCStatus_UnHarmed", gEInfoNPCStatus_UnHarmed)
        .AddEnumValue("gEInfoNPCStatus_Defeated", gEInfoNPCStatus_Defeated)
        .AddEnumValue("gEInfoNPCStatus_Dead", gEInfoNPCStatus_Dead)
        .AddEnumValue("gEInfoNPCStatus_TalkedToPlayer", gEInfoNPCStatus_TalkedToPlayer)
        .AddEnumValue("gEInfoNPCStatus_NotTalkedToPlayer", gEInfoNPCStatus_NotTalkedToPlayer);
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionNPCStatus)

bool gCInfoConditionNPCStatus::IsSatisfied(gCInfo const & a_Info)
{
    eCEntity *   pEntity = m_SecondaryNPC.GetEntity();
    auto const * pNPC =
        pEntity ? static_cast<gCNPC_PS const *>(pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    if (!pNPC)
        return false;
    // The dialogue component may be null here, since only the two talk statuses need it. An NPC
    // without one satisfies neither of them, so they are not exact opposites.
    auto const * pDialog = static_cast<gCDialog_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Dialog));
    bool const   bDead   = a_Info.IsDead(pEntity);
    switch (m_enuSecondaryNPCStatus.GetValue())
    {
    case gEInfoNPCStatus_Alive:
        return !bDead;
    case gEInfoNPCStatus_UnHarmed:
        // Being alive is not enough: an NPC that carries the defeated-by-player flag no longer
        // counts as unharmed.
        return !bDead && !pNPC->GetDefeatedByPlayer();
    case gEInfoNPCStatus_Defeated:
        // Death plays no part here, so a dead NPC with the flag set satisfies both Defeated and
        // Dead.
        return pNPC->GetDefeatedByPlayer();
    case gEInfoNPCStatus_Dead:
        return bDead;
    case gEInfoNPCStatus_TalkedToPlayer:
        return pDialog && pDialog->GetTalkedToPlayer();
    case gEInfoNPCStatus_NotTalkedToPlayer:
        return pDialog && !pDialog->GetTalkedToPlayer();
    default:
        // A value outside the six listed statuses places no demand on the NPC beyond having its
        // component.
        return true;
    }
}

bool gCInfoConditionNPCStatus::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    eCEntity * pEntity = m_SecondaryNPC.GetEntity();
    // The entity is tested first because the component check and its message both use the pointer.
    if (!pEntity)
    {
        a_strMessages += "NPC couldn't be found\n";
        return false;
    }
    if (!pEntity->GetPropertySet(eEPropertySetType_NPC))
    {
        a_strMessages +=
            bCString::GetFormattedString("Entity (%s) doesn't contain a gCNPC_PS\n", pEntity->GetName().GetText());
        return false;
    }
    return true;
}

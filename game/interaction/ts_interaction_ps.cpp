#include "game/interaction/ts_interaction_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"

template class bTPropertyContainer<gEInteractionUseType>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInteraction_PS, eCEntityPropertySet)
{
    bTPropertyContainer<gEInteractionUseType>::SetDefault(gEInteractionUseType_None);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_enuUseType, "UseType", "Misc", "The type of this interactive object",
                       bEPropertyType_Category, bCPropertyTypeBase::ms_u8AttributePatchable)
        .AddEnumValue("gEInteractionUseType_None", gEInteractionUseType_None)
        .AddEnumValue("gEInteractionUseType_Item", gEInteractionUseType_Item)
        .AddEnumValue("gEInteractionUseType_NPC", gEInteractionUseType_NPC)
        .AddEnumValue("gEInteractionUseType_Roam", gEInteractionUseType_Roam)
        .AddEnumValue("gEInteractionUseType_CoolWeapon", gEInteractionUseType_CoolWeapon)
        .AddEnumValue("gEInteractionUseType_Anvil", gEInteractionUseType_Anvil)
        .AddEnumValue("gEInteractionUseType_Forge", gEInteractionUseType_Forge)
        .AddEnumValue("gEInteractionUseType_GrindStone", gEInteractionUseType_GrindStone)
        .AddEnumValue("gEInteractionUseType_Cauldron", gEInteractionUseType_Cauldron)
        .AddEnumValue("gEInteractionUseType_Barbecue", gEInteractionUseType_Barbecue)
        .AddEnumValue("gEInteractionUseType_Alchemy", gEInteractionUseType_Alchemy)
        .AddEnumValue("gEInteractionUseType_LookAt", gEInteractionUseType_LookAt)
        .AddEnumValue("gEInteractionUseType_Bookstand", gEInteractionUseType_Bookstand)
        .AddEnumValue("gEInteractionUseType_TakeCarryable", gEInteractionUseType_TakeCarryable)
        .AddEnumValue("gEInteractionUseType_DropCarryable", gEInteractionUseType_DropCarryable)
        .AddEnumValue("gEInteractionUseType_PickOre", gEInteractionUseType_PickOre)
        .AddEnumValue("gEInteractionUseType_PickGround", gEInteractionUseType_PickGround)
        .AddEnumValue("gEInteractionUseType_DigGround", gEInteractionUseType_DigGround)
        .AddEnumValue("gEInteractionUseType_Fieldwork", gEInteractionUseType_Fieldwork)
        .AddEnumValue("gEInteractionUseType_WriteScroll", gEInteractionUseType_WriteScroll)
        .AddEnumValue("gEInteractionUseType_SawLog", gEInteractionUseType_SawLog)
        .AddEnumValue("gEInteractionUseType_PracticeStaff", gEInteractionUseType_PracticeStaff)
        .AddEnumValue("gEInteractionUseType_Bed", gEInteractionUseType_Bed)
        .AddEnumValue("gEInteractionUseType_SleepGround", gEInteractionUseType_SleepGround)
        .AddEnumValue("gEInteractionUseType_SweepFloor", gEInteractionUseType_SweepFloor)
        .AddEnumValue("gEInteractionUseType_Dance", gEInteractionUseType_Dance)
        .AddEnumValue("gEInteractionUseType_Flute", gEInteractionUseType_Flute)
        .AddEnumValue("gEInteractionUseType_Boss", gEInteractionUseType_Boss)
        .AddEnumValue("gEInteractionUseType_Throne", gEInteractionUseType_Throne)
        .AddEnumValue("gEInteractionUseType_Pace", gEInteractionUseType_Pace)
        .AddEnumValue("gEInteractionUseType_Bard", gEInteractionUseType_Bard)
        .AddEnumValue("gEInteractionUseType_Stool", gEInteractionUseType_Stool)
        .AddEnumValue("gEInteractionUseType_Bench", gEInteractionUseType_Bench)
        .AddEnumValue("gEInteractionUseType_Waterpipe", gEInteractionUseType_Waterpipe)
        .AddEnumValue("gEInteractionUseType_Fountain", gEInteractionUseType_Fountain)
        .AddEnumValue("gEInteractionUseType_PirateTreasure", gEInteractionUseType_PirateTreasure)
        .AddEnumValue("gEInteractionUseType_Campfire", gEInteractionUseType_Campfire)
        .AddEnumValue("gEInteractionUseType_Stove", gEInteractionUseType_Stove)
        .AddEnumValue("gEInteractionUseType_SitGround", gEInteractionUseType_SitGround)
        .AddEnumValue("gEInteractionUseType_Smalltalk", gEInteractionUseType_Smalltalk)
        .AddEnumValue("gEInteractionUseType_Preach", gEInteractionUseType_Preach)
        .AddEnumValue("gEInteractionUseType_Spectator", gEInteractionUseType_Spectator)
        .AddEnumValue("gEInteractionUseType_Stand", gEInteractionUseType_Stand)
        .AddEnumValue("gEInteractionUseType_Guard", gEInteractionUseType_Guard)
        .AddEnumValue("gEInteractionUseType_Trader", gEInteractionUseType_Trader)
        .AddEnumValue("gEInteractionUseType_Listener", gEInteractionUseType_Listener)
        .AddEnumValue("gEInteractionUseType_Cupboard", gEInteractionUseType_Cupboard)
        .AddEnumValue("gEInteractionUseType_Pee", gEInteractionUseType_Pee)
        .AddEnumValue("gEInteractionUseType_Bathtub", gEInteractionUseType_Bathtub)
        .AddEnumValue("gEInteractionUseType_Door", gEInteractionUseType_Door)
        .AddEnumValue("gEInteractionUseType_Chest", gEInteractionUseType_Chest)
        .AddEnumValue("gEInteractionUseType_Flee", gEInteractionUseType_Flee)
        .AddEnumValue("gEInteractionUseType_Lever", gEInteractionUseType_Lever)
        .AddEnumValue("gEInteractionUseType_Button", gEInteractionUseType_Button)
        .AddEnumValue("gEInteractionUseType_Winch", gEInteractionUseType_Winch)
        .AddEnumValue("gEInteractionUseType_Destructable", gEInteractionUseType_Destructable)
        .AddEnumValue("gEInteractionUseType_Goldsmith", gEInteractionUseType_Goldsmith)
        .AddEnumValue("gEInteractionUseType_Altar", gEInteractionUseType_Altar)
        .AddEnumValue("gEInteractionUseType_Sarcophagus", gEInteractionUseType_Sarcophagus)
        .AddEnumValue("gEInteractionUseType_SecretRing", gEInteractionUseType_SecretRing)
        .AddEnumValue("gEInteractionUseType_MagicOrb", gEInteractionUseType_MagicOrb)
        .AddEnumValue("gEInteractionUseType_RedBarrier", gEInteractionUseType_RedBarrier)
        .AddEnumValue("gEInteractionUseType_BlueBarrier", gEInteractionUseType_BlueBarrier)
        .AddEnumValue("gEInteractionUseType_LizardBook", gEInteractionUseType_LizardBook)
        .AddEnumValue("gEInteractionUseType_PracticeSword", gEInteractionUseType_PracticeSword)
        .AddEnumValue("gEInteractionUseType_PracticeMagic", gEInteractionUseType_PracticeMagic)
        .AddEnumValue("gEInteractionUseType_Plunder", gEInteractionUseType_Plunder)
        .AddEnumValue("gEInteractionUseType_Loo", gEInteractionUseType_Loo)
        .AddEnumValue("gEInteractionUseType_Attack", gEInteractionUseType_Attack)
        .AddEnumValue("gEInteractionUseType_Keyhole", gEInteractionUseType_Keyhole);
}

gCInteraction_PS::gCInteraction_PS()
{
    m_NavigationZoneID.Invalidate();
}

gCInteraction_PS::gCInteraction_PS(gCInteraction_PS const & a_Source) : eCEntityPropertySet(a_Source)
{
    m_NavigationZoneID.Invalidate();
}

gCInteraction_PS::~gCInteraction_PS() = default;

TSU16 gCInteraction_PS::GetVersion() const
{
    return 1;
}

TSBool gCInteraction_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCInteraction_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, 1);
}

TSBool gCInteraction_PS::IsEntityListener() const
{
    return TSTrue;
}

TSBool gCInteraction_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    bool const bAdded   = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded;
    bool const bRemoved = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved;
    if ((!bAdded && !bRemoved) || !GetGeometryEntity())
        return TSTrue;
    if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
        return TSFalse;
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (bAdded)
    {
        if (pAdmin)
            pAdmin->RegisterInteractionPS(this);
        if (eCNode * const pParent = GetEntity()->GetParent())
            if (eCEntity * const pParentEntity = pParent->QueryEntity())
                SetAnchorPoint(pParentEntity);
    }
    else
    {
        if (pAdmin)
            pAdmin->DeregisterInteractionPS(this);
        SetAnchorPoint(nullptr);
    }
    return TSTrue;
}

void gCInteraction_PS::SetUseType(bTPropertyContainer<gEInteractionUseType> const & a_enuUseType)
{
    NotifyPropertyValueChangedEnterEx("UseType", TSFalse);
    m_enuUseType = a_enuUseType;
    NotifyPropertyValueChangedExitEx("UseType", TSFalse);
}

eCEntity * gCInteraction_PS::GetCurrentUser() const
{
    return m_CurrentUser.GetEntity();
}

void gCInteraction_PS::SetCurrentUser(eCEntity * a_pUser)
{
    m_CurrentUser.SetEntity(a_pUser);
}

eCEntity * gCInteraction_PS::GetAnchorPoint() const
{
    return m_AnchorPoint.GetEntity();
}

void gCInteraction_PS::SetAnchorPoint(eCEntity * a_pAnchor)
{
    if (eCEntity * const pOld = m_AnchorPoint.GetEntity())
        if (gCAnchor_PS * const pAnchor = static_cast<gCAnchor_PS *>(pOld->GetPropertySet(eEPropertySetType_Anchor)))
            pAnchor->RemoveInteractPoint(this);
    m_AnchorPoint.SetEntity(static_cast<eCEntity *>(nullptr));
    if (!a_pAnchor)
        return;
    gCAnchor_PS * const pAnchor = static_cast<gCAnchor_PS *>(a_pAnchor->GetPropertySet(eEPropertySetType_Anchor));
    if (!pAnchor)
        return;
    pAnchor->AddInteractPoint(this);
    m_AnchorPoint.SetEntity(a_pAnchor);
}

eCEntity * gCInteraction_PS::GetNavigationZone() const
{
    if (!m_NavigationZoneID.IsValid())
        return nullptr;
    eCEntityProxy Zone;
    Zone.SetEntity(m_NavigationZoneID);
    return Zone.GetEntity();
}

void gCInteraction_PS::SetNavigationZone(eCEntity * a_pZone)
{
    if (a_pZone)
        m_NavigationZoneID = a_pZone->GetID();
    else
        m_NavigationZoneID.Invalidate();
}

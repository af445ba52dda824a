/*
 * Carries one use of an interactive object from admitting the user to clearing up after it. The
 * state of a use lies on two interaction components: the object's records who uses it, the user's
 * records target, interaction and parameter. BeginInteraction repeats the admission test, ends the
 * user's previous use, fills both sides and then switches the user's routine. EndInteraction runs
 * the closing script while both sides are still filled and empties them afterwards.
 */
#include "game/interaction/ts_interaction.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInteraction, bCObjectRefBase)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    bTPropertyContainer<gEInteractionType>::SetDefault(gEInteractionType_Interact_NPC);
    TS_PROPERTY_MEMBER(gCInteraction, m_enuType, "Type", "Interaction", "The type of this interaction",
                       bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEInteractionType_Interact_NPC", gEInteractionType_Interact_NPC)
        .AddEnumValue("gEInteractionType_Interact_Player", gEInteractionType_Interact_Player)
        .AddEnumValue("gEInteractionType_InventoryUse_Player", gEInteractionType_InventoryUse_Player)
        .AddEnumValue("gEInteractionType_QuickUse_Player", gEInteractionType_QuickUse_Player)
        .AddEnumValue("gEInteractionType_Magic", gEInteractionType_Magic);
    TS_PROPERTY_MEMBER(gCInteraction, m_CanInteractScript, "CanInteractScript", "Interaction",
                       "A script that determines wheather this action could be done by the given entity",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction, m_PreInteractScript, "PreInteractScript", "Interaction", "A pre interact script",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction, m_InteractScript, "InteractScript", "Interaction", "A interact script",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction, m_PostInteractScript, "PostInteractScript", "Interaction",
                       "A post interact script called if a interaction is finished", bEPropertyType_Default,
                       u8Patchable);
}

namespace
{
    gCInteraction_PS * InteractionComponentOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCInteraction_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Interaction))
                         : nullptr;
    }
} // namespace

gCInteraction::gCInteraction() = default;

gCInteraction::gCInteraction(gCInteraction const & a_Source) : bCObjectRefBase()
{
    CopyFrom(a_Source, TSFalse);
    // The pointer is not among the registered properties, so it is assigned beside CopyFrom.
    m_pInteractiveObject = a_Source.m_pInteractiveObject;
}

gCInteraction & gCInteraction::operator=(gCInteraction const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_pInteractiveObject = a_Source.m_pInteractiveObject;
    }
    return *this;
}

gCInteraction::~gCInteraction() = default;

bEResult gCInteraction::Create()
{
    return bCObjectRefBase::Create();
}

void gCInteraction::Destroy()
{
    m_pInteractiveObject = nullptr;
    bCObjectRefBase::Destroy();
}

TSBool gCInteraction::CanInteractWith(eCEntity * a_pUser, TSI32 a_iParameter) const
{
    if (!a_pUser || !m_pInteractiveObject)
        return TSFalse;
    // Either component is enough to be admitted here. BeginInteraction needs both, so an admitted
    // user can still fail to start.
    if (!a_pUser->GetPropertySet(eEPropertySetType_ScriptRoutine) &&
        !a_pUser->GetPropertySet(eEPropertySetType_Interaction))
        return TSFalse;
    // The present user passes this test, so it can begin again on an object it already holds.
    eCEntity * pUserNow = m_pInteractiveObject->GetCurrentUser();
    if (pUserNow && pUserNow != a_pUser)
        return TSFalse;
    TSI32 iCount = 0;
    TSI32 iLimit = 0;
    // GetAnchorUse answers false when the object has no anchor, and then no limit applies. With a
    // limit of 2, a count of 1 gives 2 > 2 and passes, while a count of 2 gives 3 > 2 and is
    // refused.
    if (m_pInteractiveObject->GetAnchorUse(a_pUser, iCount, iLimit) && iCount + 1 > iLimit)
        return TSFalse;
    if (m_CanInteractScript.IsValid())
        return m_CanInteractScript.CallScript(a_pUser, m_pInteractiveObject->GetEntity(), a_iParameter) != 0;
    return TSTrue;
}

TSBool gCInteraction::BeginInteraction(eCEntity * a_pUser, TSI32 a_iParameter)
{
    if (!CanInteractWith(a_pUser, a_iParameter))
        return TSFalse;
    gCInteraction_PS * pUser = InteractionComponentOf(a_pUser);
    auto * pRoutine = static_cast<gCScriptRoutine_PS *>(a_pUser->GetPropertySet(eEPropertySetType_ScriptRoutine));
    if (!pUser || !pRoutine)
        return TSFalse;
    // This interaction stays alive while the previous use ends.
    AddReference();
    if (pUser->GetCurrentTarget())
        pUser->EndInteraction();
    // Read after the previous use has ended: its closing script may have taken this interaction
    // off its object, which clears the pointer that CanInteractWith had checked.
    gCInteraction_PS * pObject = m_pInteractiveObject;
    if (!pObject)
    {
        ReleaseReference();
        return TSFalse;
    }
    // With no user recorded on a template, the holder test in CanInteractWith finds nobody there
    // and turns nobody away.
    if (!pObject->GetTemplateEntity())
        pObject->SetCurrentUser(a_pUser);
    // The user's component takes its own reference to this interaction, so the one taken above can
    // be released at the end. The call precedes the state switch, so the new state finds target
    // and parameter in place.
    pUser->SetCurrentInteractionTarget(pObject->GetGeometryEntity(), this, a_iParameter);
    // The unit acts for its own entity, also before its first frame.
    pRoutine->GetSPU().SetSelfEntity(a_pUser);
    pRoutine->AISetState(bCString("ZS_Interact_PreInteract"));
    ReleaseReference();
    return TSTrue;
}

TSBool gCInteraction::EndInteraction(eCEntity * a_pUser)
{
    gCInteraction_PS * pObject = m_pInteractiveObject;
    if (!pObject)
        return TSFalse;
    // When no user is recorded, as on a template, the end goes ahead.
    eCEntity * pUserNow = pObject->GetCurrentUser();
    if (pUserNow && pUserNow != a_pUser)
        return TSFalse;
    gCInteraction_PS * pUser      = InteractionComponentOf(a_pUser);
    // Read before the user's side is cleared, which sets it to 0. A user without the component
    // still gets the closing script, with parameter 0.
    TSI32 const        iParameter = pUser ? pUser->GetCurrentIntParam() : 0;
    // Called whether or not the handle names a script.
    m_PostInteractScript.CallScript(a_pUser, pObject->GetEntity(), iParameter);
    pObject->SetCurrentUser(nullptr);
    // This may release the last reference to this interaction, so no member is touched after it.
    if (pUser)
        pUser->SetCurrentInteractionTarget(nullptr, nullptr, 0);
    return TSFalse;
}

// Makes a setter that brackets the assignment with change notifications. NAME serves as method
// suffix and as property name, so Type yields SetType and notifies "Type"; it must equal the name
// registered in the property table.
#define TS_INTERACTION_SETTER(NAME, TYPE, MEMBER)                                                                      \
    void gCInteraction::Set##NAME(TYPE const & a_Value)                                                                \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_INTERACTION_SETTER(Type, bTPropertyContainer<gEInteractionType>, m_enuType)
TS_INTERACTION_SETTER(CanInteractScript, eCScriptProxyScript, m_CanInteractScript)
TS_INTERACTION_SETTER(PreInteractScript, gCScriptProxyAIFunction, m_PreInteractScript)
TS_INTERACTION_SETTER(InteractScript, gCScriptProxyAIFunction, m_InteractScript)
TS_INTERACTION_SETTER(PostInteractScript, eCScriptProxyScript, m_PostInteractScript)

#undef TS_INTERACTION_SETTER

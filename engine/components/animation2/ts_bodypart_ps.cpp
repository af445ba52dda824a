/*
 * Keeps a further skin's kit instance attached to the instance of an owning animation component,
 * plays up to two motions on it and makes it blink. Attach stores the owner and RequestResources
 * then creates the instance, finds the blink target and joins the two instances; ReleaseResources
 * undoes this in reverse and needs the owner pointer to do so. Process is the per-frame step: it
 * drops finished motions, advances the blink and updates the transformations. The two slots
 * remember a motion by pointer and serial number, because the kit may remove the motion on its
 * own.
 */
#include "engine/components/animation2/ts_bodypart_ps.h"

#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "platform/emfx/ts_emfx.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCBodyPart_PS, eCEntityPropertySet)
{
    // The path goes through its setter, so assigning the property also swaps the actor; the
    // material switch is bound to the member itself.
    TS_PROPERTY_FUNC_CONV(eCBodyPart_PS, GetResourceFilePath, SetResourceFilePath,
                          bCPropertyTypeConverterAnimationActorResource, "ResourceFilePath", "Actor",
                          "The actor file to use", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCBodyPart_PS, m_iMaterialSwitch, "MaterialSwitch", "Actor",
                       "The material switch for this body part", bEPropertyType_Default, 0);
}

eCBodyPart_PS::eCBodyPart_PS()
{
    // GetBoundary merges this box even before an actor was ever loaded, so it must start out as an
    // invalid box.
    m_CachedBoundary.Invalidate();
    Invalidate();
}

eCBodyPart_PS::~eCBodyPart_PS()
{
    // An owner must not keep a part that is gone.
    if (m_pOwner)
        m_pOwner->RemoveBodyPart(this);
    // Create gave the wrapper its back pointer to this component; it is taken back before the
    // component's memory goes.
    m_Wrapper.SetOwnerPS(nullptr);
}

// Only forgets the owner, the blink target and the slots. It neither detaches nor releases the kit
// instance; ReleaseResources does that, and it needs the owner that is cleared here.
void eCBodyPart_PS::Invalidate()
{
    m_pOwner       = nullptr;
    m_iBlinkTarget = -1;
    ClearSlots();
}

// Empties the slots without stopping their motions, so it fits where the kit instance is gone or
// no longer of interest.
void eCBodyPart_PS::ClearSlots()
{
    for (eSSlot & Slot : m_aSlots)
        Slot = eSSlot();
}

TSU16 eCBodyPart_PS::GetVersion() const
{
    return 1;
}

bEResult eCBodyPart_PS::Create()
{
    // Code that holds only the wrapper finds the component through this pointer, as
    // eCControllerPhysX::Update does to reach the entity.
    m_Wrapper.SetOwnerPS(this);
    return eCEntityPropertySet::Create();
}

void eCBodyPart_PS::Destroy()
{
    // The owner's list is the owner's: a destroyed part is removed through
    // the entity's removal event, not here.
    Invalidate();
    eCEntityPropertySet::Destroy();
}

TSBool eCBodyPart_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCEntityPropertySet::OnCopyFrom(a_Source);
    return TSTrue;
}

bEResult eCBodyPart_PS::PostInitializeProperties()
{
    m_iMaterialSwitch = 0;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool eCBodyPart_PS::IsReferencedByTemplate() const
{
    return TSTrue;
}

TSBool eCBodyPart_PS::IsEntityListener() const
{
    return TSTrue;
}

void eCBodyPart_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                    bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_Wrapper.GetActorName().IsEmpty())
        a_arrResources.Add(m_Wrapper.GetActorName());
}

TSBool eCBodyPart_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // Other events give TSTrue without any work. The removal of a different property set gives
    // TSFalse, and only the removal of this very set makes the part leave its owner.
    if (a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetRemoved)
        return TSTrue;
    if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
        return TSFalse;
    if (m_pOwner)
        m_pOwner->RemoveBodyPart(this);
    return TSTrue;
}

void eCBodyPart_PS::OnPrefetch(bCVector const & a_Position)
{
    eCEntityPropertySet::OnPrefetch(a_Position);
    // The load is lazy because nothing here waits for the actor; a part with no actor name has
    // nothing to fetch.
    if (!m_Wrapper.GetActorName().IsEmpty())
        eCResource2::PrefetchResource(m_Wrapper.GetActorName(), m_iMaterialSwitch, eEResourceLoadMode_Lazy, nullptr);
}

// --- properties --------------------------------------------------------------------------------

bCString eCBodyPart_PS::GetResourceFilePath() const
{
    return m_Wrapper.GetActorName();
}

void eCBodyPart_PS::SetResourceFilePath(bCString const & a_strPath)
{
    // The old instance has to go first: RequestResources returns at once while one exists, and the
    // new name would then have no effect. Without an owner just the name is stored, and a later
    // Attach creates the instance.
    ReleaseResources();
    m_Wrapper.SetActorName(a_strPath);
    RequestResources();
}

void eCBodyPart_PS::SetMaterialSwitch(TSI32 const & a_iValue)
{
    // The two notifications must enclose the assignment and carry the same property name. Writing
    // through AccessMaterialSwitch sends neither of them.
    NotifyPropertyValueChangedEnterEx("MaterialSwitch", TSFalse);
    m_iMaterialSwitch = a_iValue;
    NotifyPropertyValueChangedExitEx("MaterialSwitch", TSFalse);
}

// --- the owner ---------------------------------------------------------------------------------

TSBool eCBodyPart_PS::Attach(eCAnimation_PS * a_pOwner)
{
    // The former owner is told while m_pOwner still names it. The new pointer must be set before
    // RequestResources, which looks up the owner's instance through it. Attaching to the same
    // owner again only repeats the request.
    if (m_pOwner && m_pOwner != a_pOwner)
        m_pOwner->RemoveBodyPart(this);
    m_pOwner = a_pOwner;
    return RequestResources();
}

TSBool eCBodyPart_PS::Detach()
{
    // Released before the pointer is cleared, since ReleaseResources finds the attachment through
    // m_pOwner.
    TSBool const bResult = ReleaseResources();
    m_pOwner             = nullptr;
    return bResult;
}

TSBool eCBodyPart_PS::RequestResources()
{
    if (m_Wrapper.GetInstance())
        return TSTrue;
    // An owner without a kit instance offers nothing to attach to, so no instance is made yet and
    // the call can be repeated later.
    AnimKit::ActorInstance * pOwnerInstance = m_pOwner ? m_pOwner->GetActorWrapper().GetInstance() : nullptr;
    if (!pOwnerInstance)
        return TSFalse;
    m_Wrapper.RequestResources();
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    if (!pInstance)
        return TSFalse;
    // The lookup runs once per actor; ReleaseResources sets the index back to -1 so that the next
    // actor is searched afresh. A timer of 0 makes Process draw a waiting time first, and the
    // phase of -1 means that no blink has begun.
    if (m_iBlinkTarget < 0)
    {
        AnimKit::MorphSetupInstance & Morph = pInstance->GetMorphSetup();
        std::int32_t const            iTarget =
            Morph.GetNumTargets() != 0 ? Morph.FindTarget("BS_Blink") : static_cast<std::int32_t>(-1);
        if (iTarget >= 0)
        {
            m_iBlinkTarget = static_cast<TSI32>(iTarget);
            Morph.SetManualMode(static_cast<std::uint32_t>(iTarget), true);
            m_fBlinkTimer = 0.0f;
            m_fBlinkPhase = -1.0f;
        }
    }
    if (AnimKit::ActorManager * pManager = AnimKit::GetActorManager())
        pManager->SetEnabledInUpdateList(pInstance, true);
    pOwnerInstance->AddAttachment(pInstance);
    pInstance->UpdateTransformations(0.0f, true);
    // GetBoundary goes on using this copy of the resource's box when the wrapper cannot supply
    // one.
    if (eCMotionActorResource2 * pResource = m_Wrapper.GetResourceActor())
        m_CachedBoundary = pResource->GetBoundary();
    return TSTrue;
}

TSBool eCBodyPart_PS::ReleaseResources()
{
    AnimKit::ActorInstance * pInstance      = m_Wrapper.GetInstance();
    AnimKit::ActorInstance * pOwnerInstance = m_pOwner ? m_pOwner->GetActorWrapper().GetInstance() : nullptr;
    if (!pInstance || !pOwnerInstance)
        return TSFalse;
    // Only an instance that really is in the owner's attachment list is released; otherwise the
    // call fails and changes nothing.
    TSBool bFound = TSFalse;
    for (std::uint32_t i = 0; i < pOwnerInstance->GetNumAttachments() && !bFound; ++i)
        bFound = pOwnerInstance->AccessAttachment(i).m_pAttached == pInstance;
    if (!bFound)
        return TSFalse;
    // The owner's instance must let go of the attachment before the wrapper releases it, or its
    // list would hold a dead pointer.
    pOwnerInstance->RemoveAttachment(pInstance);
    m_Wrapper.ReleaseResources();
    ClearSlots();
    m_iBlinkTarget = -1;
    return TSTrue;
}

// --- motions -----------------------------------------------------------------------------------

TSBool eCBodyPart_PS::IsRunning(eSSlot const & a_Slot) const
{
    // The stored pointer is compared, not followed, because the kit may have freed the motion. The
    // serial number tells it apart from a newer motion that was given the same address.
    AnimKit::ActorInstance * pInstance = const_cast<eCWrapper_emfx3ActorInstance &>(m_Wrapper).GetInstance();
    return a_Slot.m_pInstance && pInstance &&
           pInstance->GetMotionSystem().IsListed(a_Slot.m_pInstance, a_Slot.m_u64Serial);
}

AnimKit::MotionInstance * eCBodyPart_PS::GetSlotInstance(eAnimShared::eEMotionTypeBodyPart a_enuType) const
{
    return IsSlot(a_enuType) ? m_aSlots[a_enuType].m_pInstance : nullptr;
}

TSBool eCBodyPart_PS::PlayMotion(eCMotionResource2 * a_pMotion, eAnimShared::eEMotionTypeBodyPart a_enuType)
{
    if (!a_pMotion || !IsSlot(a_enuType))
        return TSFalse;
    // Requested in direct mode because the kit motion is needed a few lines below; if it is not
    // there, the call fails and the channel's current motion plays on.
    a_pMotion->RequestData(eEResourceLoadMode_Direct);
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    if (!pInstance || !a_pMotion->GetEMFX3Motion())
        return TSFalse;
    // The previous motion may still be fading out when the new one takes over its slot; from then
    // on the kit alone looks after it.
    StopMotion(a_enuType);
    AnimKit::PlayBackInfo Info;
    Info.m_fBlendInTime               = 0.0f;
    Info.m_fBlendOutTime              = 0.3f;
    Info.m_iNumLoops                  = 1;
    Info.m_u32Priority                = 100;
    Info.m_bMix                       = true;
    AnimKit::MotionInstance * pMotion = pInstance->GetMotionSystem().PlayMotion(a_pMotion->GetEMFX3Motion(), &Info);
    if (!pMotion)
        return TSFalse;
    m_aSlots[a_enuType] = eSSlot{a_pMotion, pMotion, pMotion->GetSerial()};
    return TSTrue;
}

TSBool eCBodyPart_PS::StopMotion(eAnimShared::eEMotionTypeBodyPart a_enuType)
{
    if (!IsSlot(a_enuType) || !m_aSlots[a_enuType].m_pInstance || !m_Wrapper.GetInstance())
        return TSFalse;
    // A listed motion that has not ended is faded over its own blend-out time, 0.3 s for those
    // started by PlayMotion, and stays in the slot meanwhile. Otherwise the slot is emptied at
    // once.
    eSSlot & Slot = m_aSlots[a_enuType];
    if (IsRunning(Slot) && !Slot.m_pInstance->HasEnded())
        // The kit fades it out; CheckMotions clears the slot once it is gone.
        Slot.m_pInstance->Stop(Slot.m_pInstance->GetBlendOutTime());
    else
        Slot = eSSlot();
    return TSTrue;
}

void eCBodyPart_PS::CheckMotions()
{
    for (eSSlot & Slot : m_aSlots)
        if (Slot.m_pInstance && !IsRunning(Slot))
            Slot = eSSlot();
}

// --- the frame ---------------------------------------------------------------------------------

TSBool eCBodyPart_PS::Process(TSF32 a_fTimeDelta)
{
    // Runs before the owner test so that finished motions leave their slots even while the part
    // has no owner.
    CheckMotions();
    if (!m_pOwner)
        return TSFalse;
    TSBool const             bVisible  = m_pOwner->IsVisible();
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    if (bVisible && m_iBlinkTarget >= 0 && pInstance)
    {
        // Once the timer has run out, the next frame draws a new wait. The shortest, 0.5 s, is
        // longer than the 0.11 s of a blink.
        if (m_fBlinkTimer <= 0.0f)
            m_fBlinkTimer = bCMersenneTwister::GetInstance().Rand(0.5f, 7.0f);
        m_fBlinkTimer -= a_fTimeDelta;
        if (m_fBlinkTimer <= 0.0f)
            m_fBlinkPhase = 0.0f;
        AnimKit::MorphSetupInstance & Morph    = pInstance->GetMorphSetup();
        std::uint32_t const           u32Blink = static_cast<std::uint32_t>(m_iBlinkTarget);
        TSF32                         fWeight  = 0.0f;
        // Traced at phase 0.0715: 1 - (0.0715 - 0.033) / 0.077 = 0.5, a half-open eye. Beyond 0.11
        // the weight stays 0 while the phase runs on until the next blink resets it.
        if (m_fBlinkPhase >= 0.0f && m_fBlinkPhase <= ms_fBlinkEnd)
        {
            // A long frame must not skip the shut eye altogether.
            if (m_fBlinkPhase <= ms_fBlinkShut || (a_fTimeDelta > ms_fBlinkShut && Morph.GetWeight(u32Blink) < 0.9f))
                fWeight = 1.0f;
            else
                fWeight = 1.0f - (m_fBlinkPhase - ms_fBlinkShut) / ms_fBlinkFade;
        }
        if (m_fBlinkPhase >= 0.0f)
            m_fBlinkPhase += a_fTimeDelta;
        // Written on each visible frame, also when 0, so that the eye opens again after the blink.
        Morph.SetWeight(u32Blink, fWeight);
    }
    // The instance is updated for a hidden owner too; the flag passes the visibility on.
    if (pInstance)
        pInstance->UpdateTransformations(a_fTimeDelta, bVisible);
    return bVisible;
}

// The box is only ever enlarged, so the caller sets its starting value. The cached box is merged
// even if the wrapper has a current one.
void eCBodyPart_PS::GetBoundary(bCBox & a_Box)
{
    bCBox Actor;
    if (m_Wrapper.GetBoundary(Actor))
        a_Box |= Actor;
    a_Box |= m_CachedBoundary;
}

/*
 * Puts the kit's actor manager behind a few calls that make, release and register actors. The
 * manager is fetched anew on each call and tested for null, so no pointer to it is kept here. An
 * actor has to pass through RegisterMasterActor, or be known to the manager already, before
 * CreateActorInstance gives an instance of it.
 */
#include "engine/components/animation2/ts_animationactorfactory.h"

#include "engine/components/animation2/ts_animation2admin.h"
#include "platform/emfx/ts_emfx.h"

void eCAnimationActorFactory::OnActorPointer(void *) {}

TSI32 eCAnimationActorFactory::IsFactoryValid()
{
    return 1;
}

eCAnimationActorFactory::~eCAnimationActorFactory() = default;

AnimKit::ActorInstance * eCAnimationActorFactory::CreateActorInstance(AnimKit::Actor * a_pActor, TSI32 a_iFlag)
{
    AnimKit::ActorManager * pManager = AnimKit::GetActorManager();
    if (!a_pActor || !pManager || pManager->FindActorIndex(a_pActor) < 0)
        return nullptr;
    AnimKit::ActorInstance * pInstance = pManager->CreateActorInstance(a_pActor, a_iFlag);
    if (pInstance)
        pInstance->SetFlags(static_cast<std::uint8_t>(pInstance->GetFlags() & ~0x04u));
    return pInstance;
}

TSI32 eCAnimationActorFactory::ReleaseActorInstance(AnimKit::ActorInstance *& a_pInstance)
{
    if (a_pInstance)
        if (AnimKit::ActorManager * pManager = AnimKit::GetActorManager())
            pManager->DestroyActorInstance(a_pInstance);
    a_pInstance = nullptr;
    return 1;
}

TSI32 eCAnimationActorFactory::RegisterMasterActor(AnimKit::Actor * a_pActor)
{
    AnimKit::ActorManager * pManager = AnimKit::GetActorManager();
    if (!pManager || !a_pActor)
        return 0;
    // Tested before registering, so a repeated call leaves the first registration as it is.
    if (pManager->FindActorIndex(a_pActor) >= 0)
        return 11;
    eCAnimation2Admin const * pAdmin  = eCAnimation2Admin::GetInstance();
    TSU16 const               u16Used = pAdmin ? pAdmin->GetNbProcessorsUsed() : 1;
    // Four processors in use give 3 here; without an admin the count is 1, which gives 0.
    pManager->RegisterActor(a_pActor, static_cast<TSU16>(u16Used - 1));
    return 1;
}

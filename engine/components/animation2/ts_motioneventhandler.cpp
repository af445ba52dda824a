/*
 * Ties kit motion instances to engine resources and effects. Start, stop and delete reports feed
 * one process-wide count table through AddReference and ReleaseReference; the first reference
 * locks the motion's resource and the last one unlocks it. OnEvent is independent of the table: it
 * goes from the actor instance through its wrapper to the owning entity and starts an effect
 * there.
 */
#include "engine/components/animation2/ts_motioneventhandler.h"

#include <map>
#include <utility>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_effectmodulebase.h"
#include "engine/core/ts_effectsystembase.h"

namespace
{
    // The shared table: (instance, serial) -> count. It lives for the process.
    std::map<std::pair<AnimKit::MotionInstance const *, std::uint64_t>, TSI32> & Table()
    {
        // Allocated once and never deleted, so reports that arrive during static destruction still
        // find a valid table.
        static auto * s_pTable = new std::map<std::pair<AnimKit::MotionInstance const *, std::uint64_t>, TSI32>;
        return *s_pTable;
    }

    // Relies on the motion's custom data being its eCMotionResource2; gives null when the instance
    // has no motion or the motion carries no resource.
    eCMotionResource2 * ResourceOf(AnimKit::MotionInstance const * a_pInstance)
    {
        AnimKit::Motion const * pMotion = a_pInstance->GetMotion();
        return pMotion ? static_cast<eCMotionResource2 *>(pMotion->GetCustomData()) : nullptr;
    }
} // namespace

TSMotionEventHandler::TSMotionEventHandler()
{
    // The number registered here is the one OnEvent compares a_iType with; the two must change
    // together.
    if (AnimKit::EventManager * pEvents = AnimKit::GetEventManager())
        pEvents->RegisterEventType("EFFECT", 0);
}

void TSMotionEventHandler::OnEvent(float, std::int32_t a_iType, char const * a_pcParameters,
                                   AnimKit::ActorInstance * a_pActorInstance, AnimKit::MotionInstance *, bool a_bStart)
{
    auto const * pWrapper =
        a_pActorInstance ? static_cast<eCWrapper_emfx3ActorInstance *>(a_pActorInstance->GetCustomData()) : nullptr;
    eCEntityPropertySet * pOwner = pWrapper ? pWrapper->GetOwnerPS() : nullptr;
    if (!pOwner || a_iType != 0 || !a_bStart)
        return;
    eCEffectModuleBase * pModule = eCEffectModuleBase::Find();
    eCEffectSystemBase * pSystem = pModule ? pModule->GetSystemBase() : nullptr;
    if (!pSystem)
        return;
    // Null parameters become an empty effect name.
    pSystem->StartEffect(bCString(a_pcParameters ? a_pcParameters : ""), pOwner->GetEntity(), nullptr, nullptr,
                         TSFalse);
}

void TSMotionEventHandler::OnStartMotionInstance(AnimKit::MotionInstance * a_pInstance)
{
    AddReference(a_pInstance);
}

void TSMotionEventHandler::OnStopMotionInstance(AnimKit::MotionInstance * a_pInstance)
{
    ReleaseReference(a_pInstance);
}

void TSMotionEventHandler::OnDeleteMotionInstance(AnimKit::MotionInstance * a_pInstance)
{
    ReleaseReference(a_pInstance);
}

void TSMotionEventHandler::AddReference(AnimKit::MotionInstance * a_pInstance)
{
    if (!a_pInstance)
        return;
    auto const Key =
        std::make_pair(static_cast<AnimKit::MotionInstance const *>(a_pInstance), a_pInstance->GetSerial());
    auto Where = Table().find(Key);
    if (Where != Table().end())
    {
        ++Where->second;
        return;
    }
    // Reached for the first reference only. The entry below is made even without a resource, so
    // later releases still balance.
    if (eCMotionResource2 * pResource = ResourceOf(a_pInstance))
        pResource->Lock();
    Table()[Key] = 1;
}

void TSMotionEventHandler::ReleaseReference(AnimKit::MotionInstance * a_pInstance)
{
    if (!a_pInstance)
        return;
    auto Where = Table().find(
        std::make_pair(static_cast<AnimKit::MotionInstance const *>(a_pInstance), a_pInstance->GetSerial()));
    // An instance with no entry is ignored. After one start, the stop takes the count from 1 to 0
    // and erases the entry, so the delete that follows ends here and does not unlock twice.
    if (Where == Table().end())
        return;
    // With two references the first release leaves 1 and returns; the second reaches 0 and gives
    // the lock back.
    if (--Where->second > 0)
        return;
    Table().erase(Where);
    if (eCMotionResource2 * pResource = ResourceOf(a_pInstance))
        pResource->Unlock();
}

TSI32 TSMotionEventHandler::GetReferenceCount(AnimKit::MotionInstance const * a_pInstance)
{
    if (!a_pInstance)
        return 0;
    auto Where = Table().find(std::make_pair(a_pInstance, a_pInstance->GetSerial()));
    return Where == Table().end() ? 0 : Where->second;
}

/*
 * Holds the animation kit's global state and the two managers hanging from it. SystemStart creates
 * the actor manager and the event manager together, and SystemShutdown empties and frees them,
 * actors first. The actor manager owns actor instances and keeps a second list of those to update;
 * the event manager owns the event names and the handler that motion instances report to. Both
 * managers also own the callback objects given to them and free them on replacement or Clear.
 * Serials for actor and motion instances come from one shared counter.
 */
#include <algorithm>

#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxcontrol.h"
#include "platform/emfx/ts_emfxinternal.h"

namespace AnimKit
{
    namespace
    {
        struct SystemState
        {
            ActorManager * m_pActors   = nullptr;
            EventManager * m_pEvents   = nullptr;
            // One-shot: the next SystemStart consumes it.
            bool           m_bFailNext = false;
            // Survives a shutdown, so instances made after a restart don't repeat earlier serials.
            std::uint64_t  m_u64Serial = 0;
        };

        // The static is built on first use, so callers don't depend on the initialization order of
        // other source files.
        SystemState & State()
        {
            static SystemState s_State;
            return s_State;
        }
    } // namespace

    namespace Internal
    {
        // Looked up for each notice instead of being stored by the instances, so a replaced
        // handler takes effect at once. Null before the start, after the shutdown or when none is
        // set.
        MotionEventHandler * GetHandler()
        {
            return State().m_pEvents ? State().m_pEvents->GetHandler() : nullptr;
        }

        std::uint64_t NextSerial()
        {
            // Increments first, so the first serial is 1 and 0 stays unused.
            return ++State().m_u64Serial;
        }
    } // namespace Internal

    namespace TestControl
    {
        void FailNextSystemStart()
        {
            State().m_bFailNext = true;
        }
    } // namespace TestControl

    // Returns false and leaves the running system alone when it is already started. The test
    // failure is checked first, so it is consumed even then.
    bool SystemStart()
    {
        SystemState & S = State();
        if (S.m_bFailNext)
        {
            S.m_bFailNext = false;
            return false;
        }
        if (S.m_pActors)
            return false;
        S.m_pActors = New<ActorManager>(MemoryCategory_Default);
        S.m_pEvents = New<EventManager>(MemoryCategory_Default);
        // If just one manager could be allocated, it is given back; Delete accepts the null one.
        // Clearing both pointers keeps IsSystemStarted false and allows another try.
        if (!S.m_pActors || !S.m_pEvents)
        {
            Delete(S.m_pActors);
            Delete(S.m_pEvents);
            S.m_pActors = nullptr;
            S.m_pEvents = nullptr;
            return false;
        }
        return true;
    }

    // Does nothing when the system isn't started, so it may be called twice.
    void SystemShutdown()
    {
        SystemState & S = State();
        // Actor instances go while the event manager still exists, so a MotionSystem destroyed
        // along with them can still send its delete notices. Clear runs before the pointer is
        // reset, so GetActorManager keeps working meanwhile.
        if (S.m_pActors)
            S.m_pActors->Clear();
        Delete(S.m_pActors);
        S.m_pActors = nullptr;
        if (S.m_pEvents)
            S.m_pEvents->Clear();
        Delete(S.m_pEvents);
        S.m_pEvents = nullptr;
    }

    bool IsSystemStarted()
    {
        // One pointer is enough, since a successful start sets both and a failed one leaves both
        // null.
        return State().m_pActors != nullptr;
    }

    ActorManager * GetActorManager()
    {
        return State().m_pActors;
    }

    EventManager * GetEventManager()
    {
        return State().m_pEvents;
    }

    // --- the engine's hooks -----------------------------------------------------------------

    ActorUpdateCallBack::~ActorUpdateCallBack() = default;

    // This and the next two are the fallbacks for hooks that a derived class leaves out: they
    // trace a reminder and leave the instance alone.
    void ActorUpdateCallBack::OnUpdateVisibilityFlags(ActorInstance *, float)
    {
        Trace("AnimKit: install an actor update callback of your own to get OnUpdateVisibilityFlags");
    }

    void ActorUpdateCallBack::OnUpdate(ActorInstance *, float)
    {
        Trace("AnimKit: install an actor update callback of your own to get OnUpdate");
    }

    void ActorUpdateCallBack::OnRender(ActorInstance *, float)
    {
        Trace("AnimKit: install an actor update callback of your own to get OnRender");
    }

    ActorManagerSupport::~ActorManagerSupport() = default;

    MotionEventHandler::~MotionEventHandler() = default;

    void MotionEventHandler::OnEvent(float a_fTime, std::int32_t a_iType, char const * a_pcParameters,
                                     ActorInstance * a_pActorInstance, MotionInstance * a_pMotionInstance,
                                     bool a_bStart)
    {
        EventManager const * pEvents = GetEventManager();
        // The cast undoes the one in FireEvents: an id of 0xFFFFFFFF arrives as -1 and is looked
        // up as 0xFFFFFFFF again.
        char const * pcType = pEvents ? pEvents->GetEventTypeName(static_cast<std::uint32_t>(a_iType)) : nullptr;
        // Null pointers are replaced by text because %s needs a valid string.
        Trace(
            "AnimKit: motion event %s at time %f of type %d ('%s') with parameters '%s' for actor '%s' on motion '%s'",
            a_bStart ? "START" : "END", static_cast<double>(a_fTime), a_iType, pcType ? pcType : "<unknown>",
            a_pcParameters ? a_pcParameters : "", a_pActorInstance ? a_pActorInstance->GetActor()->GetName() : "",
            a_pMotionInstance ? a_pMotionInstance->GetMotion()->GetName() : "");
    }

    // Empty so that a handler need override just the notices it wants.
    void MotionEventHandler::OnStartMotionInstance(MotionInstance *) {}
    void MotionEventHandler::OnStopMotionInstance(MotionInstance *) {}
    void MotionEventHandler::OnDeleteMotionInstance(MotionInstance *) {}

    // --- the actor manager --------------------------------------------------------------------

    bool ActorManager::RegisterActor(Actor * a_pActor, std::uint16_t a_u16Copies)
    {
        // A repeated registration is refused and keeps the copy count of the first.
        if (!a_pActor || FindActorIndex(a_pActor) >= 0)
            return false;
        m_arrActors.push_back(Registered{a_pActor, a_u16Copies});
        return true;
    }

    // Drops the entry without freeing the actor; an unknown actor is ignored.
    void ActorManager::UnregisterActor(Actor * a_pActor)
    {
        std::int32_t const iIndex = FindActorIndex(a_pActor);
        if (iIndex >= 0)
            m_arrActors.erase(m_arrActors.begin() + iIndex);
    }

    // Returns -1 when not found. The index holds only until an entry is removed.
    std::int32_t ActorManager::FindActorIndex(Actor const * a_pActor) const
    {
        for (std::size_t u = 0; u < m_arrActors.size(); ++u)
            if (m_arrActors[u].m_pActor == a_pActor)
                return static_cast<std::int32_t>(u);
        return -1;
    }

    std::uint16_t ActorManager::GetCopyCount(Actor const * a_pActor) const
    {
        std::int32_t const iIndex = FindActorIndex(a_pActor);
        // The result 0 can mean an unknown actor or one registered with 0 copies.
        return iIndex >= 0 ? m_arrActors[static_cast<std::size_t>(iIndex)].m_u16Copies : 0;
    }

    // The actor must be finalized but need not be registered. A new instance starts out enabled
    // for updates.
    ActorInstance * ActorManager::CreateActorInstance(Actor * a_pActor, std::int32_t a_iFlag)
    {
        if (!a_pActor || !a_pActor->IsFinalized())
            return nullptr;
        void * pBlock = Allocate(sizeof(ActorInstance), MemoryCategory_Default, alignof(ActorInstance));
        if (!pBlock)
            return nullptr;
        auto * pInstance = new (pBlock) ActorInstance(a_pActor, a_iFlag, Internal::NextSerial());
        m_arrInstances.push_back(pInstance);
        m_arrUpdate.push_back(pInstance);
        return pInstance;
    }

    // The pointer is only compared until it is found, so null or an already destroyed instance is
    // ignored.
    void ActorManager::DestroyActorInstance(ActorInstance * a_pInstance)
    {
        auto Where = std::find(m_arrInstances.begin(), m_arrInstances.end(), a_pInstance);
        if (Where == m_arrInstances.end())
            return;
        // Both lists forget the instance before its destructor runs, so code called from there no
        // longer finds it through IsListed or UpdateAll.
        m_arrInstances.erase(Where);
        SetEnabledInUpdateList(a_pInstance, false);
        a_pInstance->~ActorInstance();
        Free(a_pInstance);
    }

    // Works for stale pointers too: a reused address is told apart by its serial.
    bool ActorManager::IsListed(ActorInstance const * a_pInstance, std::uint64_t a_u64Serial) const
    {
        for (ActorInstance const * pInstance : m_arrInstances)
            if (pInstance == a_pInstance)
                return pInstance->GetSerial() == a_u64Serial;
        return false;
    }

    // Takes ownership, so the object must come from New, whose block Delete can give back. Setting
    // the same object again keeps it; null removes the present one.
    void ActorManager::SetCallBack(ActorUpdateCallBack * a_pCallBack)
    {
        if (m_pCallBack != a_pCallBack)
            Delete(m_pCallBack);
        m_pCallBack = a_pCallBack;
    }

    // Same ownership rule as SetCallBack.
    void ActorManager::SetSupport(ActorManagerSupport * a_pSupport)
    {
        if (m_pSupport != a_pSupport)
            Delete(m_pSupport);
        m_pSupport = a_pSupport;
    }

    void ActorManager::SetEnabledInUpdateList(ActorInstance * a_pInstance, bool a_bEnabled)
    {
        auto Where = std::find(m_arrUpdate.begin(), m_arrUpdate.end(), a_pInstance);
        // Only listed instances can be enabled, and each just once, so UpdateAll meets neither
        // strangers nor duplicates. Disabling skips the list check, which DestroyActorInstance
        // relies on.
        if (a_bEnabled && Where == m_arrUpdate.end() &&
            std::find(m_arrInstances.begin(), m_arrInstances.end(), a_pInstance) != m_arrInstances.end())
            m_arrUpdate.push_back(a_pInstance);
        else if (!a_bEnabled && Where != m_arrUpdate.end())
            m_arrUpdate.erase(Where);
    }

    bool ActorManager::IsEnabledInUpdateList(ActorInstance const * a_pInstance) const
    {
        return std::find(m_arrUpdate.begin(), m_arrUpdate.end(), a_pInstance) != m_arrUpdate.end();
    }

    // Nothing here advances an instance: that is left to the callback, and without one the call
    // has no effect.
    void ActorManager::UpdateAll(float a_fDelta)
    {
        if (!m_pCallBack)
            return;
        // The callback may take instances out of the list: walk by index.
        for (std::size_t u = 0; u < m_arrUpdate.size(); ++u)
            m_pCallBack->OnUpdate(m_arrUpdate[u], a_fDelta);
    }

    void ActorManager::Clear()
    {
        // The last entry is always found by DestroyActorInstance, so each turn shortens the list.
        // The callback and support objects go afterwards and still exist while instances are
        // destroyed.
        while (!m_arrInstances.empty())
            DestroyActorInstance(m_arrInstances.back());
        m_arrActors.clear();
        SetCallBack(nullptr);
        SetSupport(nullptr);
    }

    // --- the event manager --------------------------------------------------------------------

    bool EventManager::RegisterEventType(char const * a_pcName, std::uint32_t a_u32Id)
    {
        if (!a_pcName)
            return false;
        // Id and name must both be new: once "step" has id 1, "step" with id 2 and "jump" with id
        // 1 are refused.
        for (Type const & Existing : m_arrTypes)
            if (Existing.m_u32Id == a_u32Id || Existing.m_strName == a_pcName)
                return false;
        m_arrTypes.push_back(Type{String(a_pcName), a_u32Id});
        return true;
    }

    char const * EventManager::GetEventTypeName(std::uint32_t a_u32Id) const
    {
        // The pointer belongs to the table entry, so use or copy it before the table changes.
        // Unknown ids give null.
        for (Type const & Existing : m_arrTypes)
            if (Existing.m_u32Id == a_u32Id)
                return Existing.m_strName.c_str();
        return nullptr;
    }

    // Takes ownership as SetCallBack does. After null, motion instances send no more notices.
    void EventManager::SetHandler(MotionEventHandler * a_pHandler)
    {
        if (m_pHandler != a_pHandler)
            Delete(m_pHandler);
        m_pHandler = a_pHandler;
    }

    void EventManager::Clear()
    {
        m_arrTypes.clear();
        SetHandler(nullptr);
    }
} // namespace AnimKit

#ifndef TS_MODULEACCESS_H_INCLUDED
#define TS_MODULEACCESS_H_INCLUDED

// eTModuleAccessor<T>: how engine and game code reach a component. The
// accessor answers null while the application is not initialised; after
// that it asks the module registry for the component of the class name and
// keeps it when the class registry confirms it is a T (or derives from it).
// Only a component that was found is kept: an absent component is a normal
// state, and a later call finds a component that registered meanwhile (a
// search that found nothing is repeated only once a component has joined a
// registry since).
//
//   eCInputAdmin * eCInputAdmin::GetInstance()
//   {
//       static eTModuleAccessor<eCInputAdmin> s_Accessor("eCInputAdmin");
//       return s_Accessor.Get();
//   }

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_runtimestate.h"

class bCPropertyObjectTypeBase;

// The accessor's step: null while the application is not initialised; the
// cached component when there is one and no component has left a registry
// since it was cached (a component that went is never answered); else the
// registry's component of the class name if it is of the kind (then cached,
// with the registries' departure count of that moment).
ENGINE_EXPORT eCEngineComponentBase * g_AccessModule(eCEngineComponentBase *& a_pCache, TSU32 & a_u32Departures,
                                                     char const * a_pcClassName, bCPropertyObjectTypeBase & a_Kind);
// The same, remembering a search that found nothing (a_u32Miss: the
// registries' arrival count of then, plus one; 0 for none): until a
// component joins a registry the answer is null without a search.
// How many components have left and joined a registry (eCModuleAdmin::
// GetDepartureCount, GetArrivalCount), read by the accessors' inline step.
ENGINE_EXPORT extern TSU32 g_u32ModuleDepartures;
ENGINE_EXPORT extern TSU32 g_u32ModuleArrivals;

// The kind is asked for only when the registry is searched.
ENGINE_EXPORT eCEngineComponentBase * g_AccessModule(eCEngineComponentBase *& a_pCache, TSU32 & a_u32Departures,
                                                     TSU32 & a_u32Miss, char const * a_pcClassName,
                                                     bCPropertyObjectTypeBase & (*a_pfnKind)());

template <typename T> class eTModuleAccessor
{
public:
    // Constant: an accessor at namespace scope is ready before any code of
    // its library runs, whatever the order of the static initialisers.
    explicit constexpr eTModuleAccessor(char const * a_pcClassName) : m_pcClassName(a_pcClassName) {}

    T * Get()
    {
        // The kept component while nothing left a registry, or the kept
        // miss while nothing joined one: no call.
        if (eCRuntimeState::IsInitialised())
        {
            if (m_pCache && m_u32Departures == __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE))
                return static_cast<T *>(m_pCache);
            if (!m_pCache && m_u32Miss != 0 && m_u32Miss == __atomic_load_n(&g_u32ModuleArrivals, __ATOMIC_ACQUIRE) + 1)
                return nullptr;
        }
        return static_cast<T *>(g_AccessModule(m_pCache, m_u32Departures, m_u32Miss, m_pcClassName, &T::GetThisType));
    }

    // The kept component when it was kept at that departures count (read
    // once by a caller that asks several accessors in a row, after it saw
    // the application initialised); null otherwise, and then Get answers.
    T * GetKeptAt(TSU32 a_u32Departures) const
    {
        return m_u32Departures == a_u32Departures ? static_cast<T *>(m_pCache) : nullptr;
    }

private:
    char const *            m_pcClassName;
    eCEngineComponentBase * m_pCache        = nullptr;
    TSU32                   m_u32Departures = 0;
    TSU32                   m_u32Miss       = 0;
};

#endif

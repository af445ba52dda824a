#ifndef TS_MODULEACCESS_H_INCLUDED
#define TS_MODULEACCESS_H_INCLUDED

// eTModuleAccessor<T>: how engine and game code reach a component. The
// accessor answers null while the application is not initialised; after
// that it asks the module registry for the component of the class name and
// keeps it when the class registry confirms it is a T (or derives from it).
// Only a component that was found is kept: an absent component is a normal
// state, and a later call finds a component that registered meanwhile.
//
//   eCInputAdmin * eCInputAdmin::GetInstance()
//   {
//       static eTModuleAccessor<eCInputAdmin> s_Accessor("eCInputAdmin");
//       return s_Accessor.Get();
//   }

#include "engine/core/ts_enginecomponentbase.h"

class bCPropertyObjectTypeBase;

// The accessor's step: null while the application is not initialised; the
// cached component when there is one and no component has left a registry
// since it was cached (a component that went is never answered); else the
// registry's component of the class name if it is of the kind (then cached,
// with the registries' departure count of that moment).
ENGINE_EXPORT eCEngineComponentBase * g_AccessModule(eCEngineComponentBase *& a_pCache, TSU32 & a_u32Departures,
                                                     char const * a_pcClassName, bCPropertyObjectTypeBase & a_Kind);

template <typename T> class eTModuleAccessor
{
public:
    explicit eTModuleAccessor(char const * a_pcClassName) : m_pcClassName(a_pcClassName) {}

    T * Get() { return static_cast<T *>(g_AccessModule(m_pCache, m_u32Departures, m_pcClassName, T::GetThisType())); }

private:
    char const *            m_pcClassName;
    eCEngineComponentBase * m_pCache        = nullptr;
    TSU32                   m_u32Departures = 0;
};

#endif

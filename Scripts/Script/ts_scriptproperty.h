#ifndef TS_SCRIPTPROPERTY_H_INCLUDED
#define TS_SCRIPTPROPERTY_H_INCLUDED

// A property of a component wrapper (PSRoutine::PropertyAIMode, ...): it
// converts to the component property's value and takes assignment to write
// it through the component's setter (with its change notifications). Without
// the component it reads as the value type's default and ignores writes.
//
// The property refers to its wrapper's component pointer, so wrappers are
// neither copied nor moved.

#include "bedrock/propertysystem/types/ts_propertytypename.h"

template <typename PS, typename T, T const & (PS::*GETTER)() const, void (PS::*SETTER)(T const &)>
class bTScriptProperty
{
public:
    explicit bTScriptProperty(PS * const & a_rpComponent) : m_rpComponent(a_rpComponent) {}
    bTScriptProperty(bTScriptProperty const &)             = delete;
    bTScriptProperty & operator=(bTScriptProperty const &) = delete;

    T                  Get() const { return m_rpComponent ? (m_rpComponent->*GETTER)() : T(); }
                       operator T() const { return Get(); }
    bTScriptProperty & operator=(T const & a_Value)
    {
        if (m_rpComponent)
            (m_rpComponent->*SETTER)(a_Value);
        return *this;
    }

private:
    PS * const & m_rpComponent;
};

// The same for an enumeration kept in a property container: it reads and
// takes the enumeration itself.
template <typename PS, typename E, bTPropertyContainer<E> const & (PS::*GETTER)() const,
          void (PS::*SETTER)(bTPropertyContainer<E> const &)>
class bTScriptEnumProperty
{
public:
    explicit bTScriptEnumProperty(PS * const & a_rpComponent) : m_rpComponent(a_rpComponent) {}
    bTScriptEnumProperty(bTScriptEnumProperty const &)             = delete;
    bTScriptEnumProperty & operator=(bTScriptEnumProperty const &) = delete;

    E                      Get() const { return m_rpComponent ? (m_rpComponent->*GETTER)().GetValue() : E(); }
                           operator E() const { return Get(); }
    bTScriptEnumProperty & operator=(E a_enuValue)
    {
        if (m_rpComponent)
            (m_rpComponent->*SETTER)(bTPropertyContainer<E>(a_enuValue));
        return *this;
    }

private:
    PS * const & m_rpComponent;
};

#endif

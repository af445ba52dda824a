#ifndef TS_STARTUPCOMPONENTS_H_INCLUDED
#define TS_STARTUPCOMPONENTS_H_INCLUDED

// eCStartupComponents: the components a running engine has, made when the
// application starts and given back when it has shut down. The engine's own
// list (GetEngineList) is the one place that names them, in the order they
// are made; a game's application adds its list after it
// (eCApplication::OnCreateComponents).
//
// Nothing is made during static initialisation: Create runs when the
// application starts, before its start-up walks the module registry, so every
// class and enumeration default is registered by then. Each component is made
// through its class's factory, registers itself from its constructor with the
// process's module registry under its row of the component table
// (ts_componenttable.h), and is created (its Create). A class that already
// has a component in the registry (a test's own) gets no second one: that
// component stays the one, and this list neither creates nor deletes it.
//
// Destroy gives the components back in the reverse order of their making
// (each one's last reference: its Destroy, then its deletion), so a second
// start in the same process makes them anew. Main thread only.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCObjectBase;
class eCEngineComponentBase;

struct eSStartupComponent
{
    char const * m_pcClassName;
    // The class registry's factory of the class (X::CreateObject).
    bCObjectBase * (*m_pfnCreate)();
};

class ENGINE_EXPORT eCStartupComponents
{
public:
    // The engine's start-up components in the order they are made.
    static eSStartupComponent const * GetEngineList();
    static TSI32                      GetEngineListCount();

public:
    eCStartupComponents();
    // Destroy.
    ~eCStartupComponents();
    eCStartupComponents(eCStartupComponents const &)             = delete;
    eCStartupComponents & operator=(eCStartupComponents const &) = delete;

public:
    // Makes the listed components in order (see above); how many were made.
    // A row whose factory gives no engine component is reported as a fault
    // and skipped.
    TSI32 Create(eSStartupComponent const * a_pList, TSI32 a_iCount);
    TSI32 CreateEngineComponents() { return Create(GetEngineList(), GetEngineListCount()); }
    // Gives back every component made here, last made first.
    void Destroy();

    // The components made here and still held, in the order they were made.
    TSI32                   GetCount() const;
    eCEngineComponentBase * GetAt(TSI32 a_iIndex) const; // null outside

private:
    struct eSImpl;
    eSImpl * m_pImpl;
};

#endif

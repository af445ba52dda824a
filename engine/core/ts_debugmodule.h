#ifndef TS_DEBUGMODULE_H_INCLUDED
#define TS_DEBUGMODULE_H_INCLUDED

// eCDebugModule: the engine component that holds the developer switch "show
// entity debug information". The engine only stores it; the game's entity
// display reads it, and debug keys and the console flip or set it. The
// switch takes the configured "/Engine/Debug/DisplayEntities" when the
// modules are post-initialised.
//
// Level 30, GUID {6E87C6C4-9221-4cca-B4EC-CD913C57B27C}; the engine makes the
// one instance when the application starts (ts_startupcomponents.h).

#include "engine/core/ts_enginecomponentbase.h"

class ENGINE_EXPORT eCDebugModule : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCDebugModule, eCEngineComponentBase)

public:
    // The registered module; null while the application is not initialised
    // or when no module is registered.
    static eCDebugModule * GetInstance();

public:
    eCDebugModule();
    // Copies the switch; the copy is not registered.
    eCDebugModule(eCDebugModule const & a_Source);
    eCDebugModule & operator=(eCDebugModule const & a_Source);
    ~eCDebugModule() override;

public:
    // Reads the switch from the configuration; success.
    bEResult PostInitialize() override;

    TSBool IsVisibleEntities() const { return m_bVisibleEntities; }
    void   ShowEntities(TSBool a_bShow) { m_bVisibleEntities = a_bShow; }
    // Clears the switch.
    void Invalidate() { m_bVisibleEntities = TSFalse; }

private:
    TSBool m_bVisibleEntities;
};

#endif

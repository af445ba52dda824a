#ifndef TS_FOCUSMODULE2_H_INCLUDED
#define TS_FOCUSMODULE2_H_INCLUDED

// gCFocusModule2: the game's focus module (what the player looks at). So far
// it answers the session with the answers of a focus module without a focus
// system, and resolves the focus documents' names through the maps it is
// given; the game makes no focus module yet.
// GetInstance finds a registered module of this class name (null while
// there is none, and before the application is initialised). The focus
// work fills this class in, in place.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class eCEntity;
class gCDeferredFocusCollector2;
class gCDeferredFocusIndicator2;
class gCFocusCollectorMap2;
class gCFocusCollectorProxy2;
class gCFocusIndicatorMap2;
class gCFocusIndicatorProxy2;
class bCString;

class GAME_EXPORT gCFocusModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusModule2, eCEngineComponentBase)

public:
    // The registered focus module; null while there is none.
    static gCFocusModule2 * GetInstance();

    ~gCFocusModule2() override;

public:
    // The entity in focus; null without a focus (as here). The session's
    // editor entity falls back to it.
    virtual eCEntity * GetFocusEntity() const;

public:
    // The maps through which proxies resolve their names and released
    // handles leave their tables; the focus system stores them before it
    // loads the library, and null takes them away.
    void SetMaps(gCFocusCollectorMap2 * a_pCollectors, gCFocusIndicatorMap2 * a_pIndicators);
    // The handle of the name (none for an empty name) into the proxy; without
    // the map, nothing.
    void Resolve(gCFocusCollectorProxy2 & a_Proxy, bCString const & a_strName);
    void Resolve(gCFocusIndicatorProxy2 & a_Proxy, bCString const & a_strName);
    // Removes and destroys a handle whose last holder let it go; without the
    // map it stays in its table.
    void CacheOut(gCDeferredFocusCollector2 * a_pHandle);
    void CacheOut(gCDeferredFocusIndicator2 * a_pHandle);

private:
    gCFocusCollectorMap2 * m_pCollectorMap = nullptr;
    gCFocusIndicatorMap2 * m_pIndicatorMap = nullptr;
};

#endif

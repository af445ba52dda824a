#ifndef TS_FOCUSMODULE2_H_INCLUDED
#define TS_FOCUSMODULE2_H_INCLUDED

// gCFocusModule2: the game's focus module (level 40), which decides from
// frame to frame what the player targets. One instance is made during
// static start-up and lives until the process ends. Initialize makes the
// focus system and loads the focus library into it, and (unless the editor
// runs) watches the raw mode, collector and indicator documents. Each frame
// (processor priority 112, mask 16) Process refreshes the focus candidates
// when automatic update is on, always the target candidates, hands the best
// of each to the current mode's indicators and reloads the raw documents
// that changed. Focus candidates are otherwise gathered only on request
// (UpdateFocus). No mode is current until SetFocusMode names one. Without a
// system (before Initialize, after Shutdown) getters answer null, "" or
// false and the other operations do nothing.
//
// GetInstance finds a registered module of this class name (null while
// there is none, and before the application is initialised). Proxies
// resolve their names, and handles whose last holder let go leave their
// tables, through the maps the module holds: the system's from the moment
// it is made (before the library loads), or those a caller puts in place.

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "engine/io/physical/ts_filechangeinterface.h"
#include "game_export.h"

class bCMatrix;
class bCString;
class bCVector;
class eCEntity;
class gCDeferredFocusCollector2;
class gCDeferredFocusIndicator2;
class gCFocusCollectorMap2;
class gCFocusCollectorProxy2;
class gCFocusIndicatorMap2;
class gCFocusIndicatorProxy2;
class gCFocusSystem2;

class GAME_EXPORT gCFocusModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusModule2, eCEngineComponentBase)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 112;
    static constexpr TSU32 ms_u32ProcessingMask    = 16;

public:
    // The registered focus module; null while there is none.
    static gCFocusModule2 * GetInstance();
    // The one module of the process, made during static start-up.
    static gCFocusModule2 & GetStaticInstance();

    gCFocusModule2();
    ~gCFocusModule2() override;

public:
    bEResult Initialize() override;
    bEResult Shutdown() override;
    void     OnAppInitialized() override;
    void     ApplyConfiguration() override;
    void     Process() override;
    void     OnPostRender() override;

public:
    // The entity of the current focus candidate; null without one (or when
    // its entity is gone).
    virtual eCEntity * GetFocusEntity() const;
    // Empties the focus candidates; the entity (when not null) becomes the
    // one focus.
    void SetFocusEntity(eCEntity * a_pEntity);
    // The current mode's key, or "".
    bCString GetFocusMode() const;
    // False when no mode has the name (the current mode stays).
    bool SetFocusMode(bCString const & a_strName);
    // Writes the current target's position and answers whether it is
    // valid; without one, the player's position (or (0, 0, 0)) and false.
    bool GetTargetPoint(bCVector & a_vecPoint) const;
    // A null matrix stands for the identity.
    void UpdateFocus(bCMatrix const * a_pMatrix);
    void UpdateTarget();
    void EnableAutoUpdate(bool a_bEnable) { m_bAutoUpdate = a_bEnable; }
    bool IsAutoUpdateEnabled() const { return m_bAutoUpdate; }
    bool IsFocusHighlightingActive() const { return m_bFocusHighlighting; }
    bool IsFocusNameActive() const { return m_bFocusNames; }

    // The owned system; null before Initialize and after Shutdown.
    gCFocusSystem2 *        GetSystem() const { return m_pSystem; }
    eCFileChangeInterface & GetFileChangeInterface() { return m_FileChanges; }

public:
    // The maps through which proxies resolve their names and released
    // handles leave their tables; null takes them away.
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
    eTOwnedProcessible<gCFocusModule2> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    gCFocusSystem2 *                   m_pSystem     = nullptr;
    bool                               m_bAutoUpdate = false;
    eCFileChangeInterface              m_FileChanges;
    bool                               m_bWatching          = false;
    bool                               m_bFocusHighlighting = true;
    bool                               m_bFocusNames        = true;
    gCFocusCollectorMap2 *             m_pCollectorMap      = nullptr;
    gCFocusIndicatorMap2 *             m_pIndicatorMap      = nullptr;
};

#endif

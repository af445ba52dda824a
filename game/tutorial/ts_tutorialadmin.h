#ifndef TS_TUTORIALADMIN_H_INCLUDED
#define TS_TUTORIALADMIN_H_INCLUDED

// gCTutorialAdmin: the game's tutorial hints and events. Only the position
// in the cycle of default hints and its place in the user's configuration,
// and the start of an event by name, are built so far; no tutorial library
// is loaded yet, so no event is known, and the game makes no tutorial admin
// yet. GetInstance finds a
// registered module of this class name (null while there is none). The
// tutorial work fills this class in, in place.
//
// The position is kept as the string "/Game/Tutorial/DefaultHintDone" in
// the "options:" layer only (it is not a game option: no other layer is
// read or given a default).

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "game_export.h"

class GAME_EXPORT gCTutorialAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCTutorialAdmin, eCEngineComponentBase)

public:
    static char const * const ms_pcDefaultHintKey; // "/Game/Tutorial/DefaultHintDone"

    // The registered tutorial admin; null while there is none.
    static gCTutorialAdmin * GetInstance();

    ~gCTutorialAdmin() override;

public:
    // The default hint shown last; -1 for none.
    TSI32 GetDefaultHintIndex() const { return m_iDefaultHint; }
    void  SetDefaultHintIndex(TSI32 a_iIndex) { m_iDefaultHint = a_iIndex; }
    // Takes the position from the "options:" layer; false (the position
    // stays) when the layer does not hold the key.
    TSBool ReadConfigUser();
    // Writes the position ("%i") to the "options:" layer and has the
    // application save its configuration; true when both succeed.
    TSBool WriteConfigUser();

    // Starts the event of that name (case ignored): false while an event
    // runs, for an unknown name, an event that may not start (invalid, the
    // tutorials off without "ShowAlways", completed and not permanent) and,
    // unless the flag skips it, a condition below 1 for the player.
    bool StartEvent(bCString a_strName, bool a_bIgnoreCondition);
    // The event of that name (case ignored), or null.
    gCTutorialEvent * GetEvent(bCString a_strName) const;
    TSI32             GetEventCount() const { return m_mapEvents.GetCount(); }
    // The running event, or null; its elapsed seconds.
    gCTutorialEvent * GetCurrentEvent() const { return m_pCurrentEvent; }
    TSF32             GetElapsedTime() const { return m_fElapsedTime; }

protected:
    bool StartEvent(gCTutorialEvent * a_pEvent, bool a_bIgnoreCondition);
    bool CanStartEvent(gCTutorialEvent * a_pEvent) const;

    // The loaded events by lower-cased name (one reference each).
    eTDocObjectMap<gCTutorialEvent> m_mapEvents;

private:
    TSI32             m_iDefaultHint  = -1;
    gCTutorialEvent * m_pCurrentEvent = nullptr;
    TSF32             m_fElapsedTime  = 0.0f;
};

#endif

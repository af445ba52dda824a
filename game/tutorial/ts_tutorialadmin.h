#ifndef TS_TUTORIALADMIN_H_INCLUDED
#define TS_TUTORIALADMIN_H_INCLUDED

// gCTutorialAdmin: the game component that runs the tutorials. It loads the
// tutorial library ("compiled_tutorials": events and hint collections from
// "#K4:/data/raw/library/tutorial/"), runs at most one event at a time,
// starts events by themselves when their condition holds for the player or
// on request by name, times the running one, asks its completion script
// every frame, records whether it was completed and chains its follow-up.
//
// Beside the events it keeps a rotating hint for the HUD and the loading
// screen: special hints (with a condition script) are each shown once per
// run of the program when their script allows it, default hints (without
// one) in turn; the position in that cycle is kept as the string
// "/Game/Tutorial/DefaultHintDone" in the "options:" layer only. The
// component's enabled flag is the on/off state of the tutorial system
// ("/Game/EnableTutorialSystem"); it and every event's completion flag
// travel in the save game. GetInstance finds a registered module of this
// class name (null while there is none).

#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "game/tutorial/ts_tutorialhint.h"
#include "game_export.h"

class eCEntity;

class GAME_EXPORT gCTutorialAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCTutorialAdmin, eCEngineComponentBase)

public:
    static char const * const ms_pcDefaultHintKey; // "/Game/Tutorial/DefaultHintDone"
    static char const * const ms_pcEnableKey;      // "/Game/EnableTutorialSystem"
    static constexpr TSU8     ms_u8ProcessingPriority = 112;
    static constexpr TSU32    ms_u32ProcessingMask    = 16;
    // A save chunk naming more events than this is damaged.
    static constexpr TSU32 ms_u32MaxSavedEvents = 65536;

    // The registered tutorial admin; null while there is none.
    static gCTutorialAdmin * GetInstance();

    gCTutorialAdmin();
    ~gCTutorialAdmin() override;

public:
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    void     Process() override;
    // Enabled flag, u16 version 1, u32 count, then per event its name and
    // completion flag. Reading restores the flags of the events it names
    // (case ignored; unknown names skipped) and the enabled state; a chunk
    // that is cut short or counts more events than it can hold is reported
    // and what was read before stays.
    bEResult ReadSaveGame(bCIStream & a_Stream) override;
    bEResult WriteSaveGame(bCOStream & a_Stream) override;

public:
    TSF32 GetHintDelay() const { return m_fHintDelay; }
    void  SetHintDelay(TSF32 const & a_fDelay) { m_fHintDelay = a_fDelay; }
    // Moves on to the next hint once the hint delay has passed since the
    // last change: a special hint not yet shown whose script does not
    // answer -1, else the next default hint; true when one was chosen.
    bool ProcessHints();
    // The current hint's image name; empty without one.
    bCString GetHintImage() const;
    // The current hint's plain text (that of an empty key without one).
    bCUnicodeString GetHintText() const;
    // The running event's description; empty while none runs.
    bCUnicodeString  GetEventText() const;
    gCTutorialHint * GetCurrentHint() const { return m_pCurrentHint; }

    // Starts the event of that name (case ignored): false while an event
    // runs, for an unknown name, an event that may not start (invalid, the
    // tutorials off without "ShowAlways", completed and not permanent) and,
    // unless the flag skips it, a condition below 1 for the player.
    bool StartEvent(bCString a_strName, bool a_bIgnoreCondition);
    // Ends the running event as a success or a failure and starts its
    // follow-up when that exists and its condition holds for the player.
    void StopEvent(bool a_bSuccess);
    // As StopEvent(bool) when the named event (case ignored) is running.
    void StopEvent(bCString a_strName, bool a_bSuccess);
    // An event runs whose name is exactly this one.
    bool IsRunning(bCString a_strName) const;
    // The event of that name (case ignored), or null.
    gCTutorialEvent * GetEvent(bCString a_strName) const;
    TSI32             GetEventCount() const { return m_mapEvents.GetCount(); }
    TSI32             GetHintCount() const { return m_arrDefaultHints.GetCount() + m_arrSpecialHints.GetCount(); }
    // The running event, or null; its elapsed seconds.
    gCTutorialEvent * GetCurrentEvent() const { return m_pCurrentEvent; }
    TSF32             GetElapsedTime() const { return m_fElapsedTime; }
    // Switches the tutorials on or off: off drops a running event without
    // "ShowAlways" (unmarked); the state goes to the "options:" layer (not
    // to disk).
    void Enable(bool a_bEnable);

    // The default hint shown last; -1 for none.
    TSI32 GetDefaultHintIndex() const { return m_iDefaultHint; }
    void  SetDefaultHintIndex(TSI32 a_iIndex) { m_iDefaultHint = a_iIndex; }
    // Takes the position from the "options:" layer; false (the position
    // stays) when the layer does not hold the key. A position that is no
    // number, negative or past the default hints becomes -1 (the next hint
    // is the first).
    TSBool ReadConfigUser();
    // Writes the position ("%i") to the "options:" layer and has the
    // application save its configuration; true when both succeed.
    TSBool WriteConfigUser() const;

    // Loads the library; false (what was held stays) when it cannot be
    // loaded.
    bool LoadDocuments();
    // Writes the raw templates "EventDummy" and "HintCollection" (three
    // default hints) into their classes' raw folders.
    bool SaveDummies();
    void DumpEvents() const {}
    void DumpHints() const {}

protected:
    bool StartEvent(gCTutorialEvent * a_pEvent, bool a_bIgnoreCondition);
    bool CanStartEvent(gCTutorialEvent * a_pEvent) const;
    // Starts the first automatic candidate whose condition holds: events
    // that start by themselves, are valid, may show and may run again, the
    // ones that run only once first, then by sort value.
    bool StartNextEvent();
    // Adds the frame time to the elapsed time and asks the completion
    // script; a timeout fails the event.
    void UpdateEvent();
    void Invalidate();
    // As Process; false without a player.
    bool              ProcessEvents();
    void              DefaultHintsFrom(eTDocObjectMap<gCTutorialHintCollection> const & a_mapCollections);
    void              SpecialHintsFrom(eTDocObjectMap<gCTutorialHintCollection> const & a_mapCollections);
    static eCEntity * GetPlayer();

    // The loaded events by lower-cased name (one reference each).
    eTDocObjectMap<gCTutorialEvent> m_mapEvents;

private:
    eTOwnedProcessible<gCTutorialAdmin> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    TSF32                               m_fElapsedTime    = 0.0f;
    TSF32                               m_fHintDelay      = 2.0f;
    TSU32                               m_u32LastHintTime = 0;
    TSI32                               m_iSpecialHint    = -1;
    TSI32                               m_iDefaultHint    = -1;
    std::vector<TSU8>                   m_arrSpecialShown;
    gCTutorialEvent *                   m_pCurrentEvent = nullptr;
    gCTutorialHint *                    m_pCurrentHint  = nullptr;
    bTObjArray<gCTutorialHint>          m_arrDefaultHints;
    bTObjArray<gCTutorialHint>          m_arrSpecialHints;
    // The candidates of the last automatic start (kept to spare the frame
    // an allocation).
    std::vector<gCTutorialEvent *> m_arrCandidates;
};

#endif

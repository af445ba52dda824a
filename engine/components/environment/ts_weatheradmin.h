#ifndef TS_WEATHERADMIN_H_INCLUDED
#define TS_WEATHERADMIN_H_INCLUDED

// eCWeatherAdmin: the weather. Only what the game's session calls is
// declared so far, and the engine has no weather module yet: GetInstance
// answers null unless a weather was installed (SetInstance; tests install
// their own), and a game then starts and runs without weather. The
// weather's own work replaces this declaration.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCString;
class bCVector;
class eCWeatherStates;

class ENGINE_EXPORT eCWeatherAdmin
{
public:
    // Null while the engine has no weather module and none is installed.
    static eCWeatherAdmin * GetInstance();
    // The weather GetInstance answers from now on (null: none). The caller
    // keeps it alive while it is installed.
    static void SetInstance(eCWeatherAdmin * a_pWeather);

    virtual ~eCWeatherAdmin();

public:
    // The weather of a new game.
    virtual void Reset() = 0;
    // Where the player is, every frame.
    virtual void SetPlayerPosition(bCVector const & a_vecPosition) = 0;
    // The states the weather holds, in its order, and the one of a name
    // (null: none). Without a weather module: none.
    virtual TSI32             GetWeatherStatesCount() const { return 0; }
    virtual eCWeatherStates * GetWeatherStatesAt(TSI32 a_iIndex) const;
    virtual eCWeatherStates * GetWeatherStatesByName(bCString const & a_strName) const;
    // A held state took a new name: the environments follow it.
    virtual void OnWeatherStatesRenamed(bCString const & a_strOld, bCString const & a_strNew);
    // The weather's debug drawing switch (off at the start).
    virtual TSBool IsRenderDebugEnabled() const { return m_bRenderDebug; }
    virtual void   SetRenderDebugEnabled(TSBool a_bEnable) { m_bRenderDebug = a_bEnable; }
    // The time of the world in days; the fraction is the time of day.
    void  SetCurrentDayTime(TSF32 a_fDays) { m_fCurrentDayTime = a_fDays; }
    TSF32 GetCurrentDayTime() const { return m_fCurrentDayTime; }

private:
    TSBool m_bRenderDebug    = TSFalse;
    TSF32  m_fCurrentDayTime = 0.0f;
};

#endif

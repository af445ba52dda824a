#ifndef TS_EFFECTSYSTEM_H_INCLUDED
#define TS_EFFECTSYSTEM_H_INCLUDED

// gCEffectSystem: the game's effect system, owned by the effect module. Only
// the library of effect sequences by lower-cased name and the start by name
// are here; no library is loaded and no effect runs yet, so every start
// answers null.

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_effectsystembase.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game_export.h"

class GAME_EXPORT gCEffectSystem : public eCEffectSystemBase
{
public:
    gCEffectSystem();
    ~gCEffectSystem() override;
    gCEffectSystem(gCEffectSystem const &)             = delete;
    gCEffectSystem & operator=(gCEffectSystem const &) = delete;

public:
    // Null for an empty or unknown name (looked up lower-cased); no effect
    // can run yet, so null for a known one as well.
    void * StartEffect(bCString const & a_strName, eCEntity * a_pEntity, eCEntity * a_pSecond, bCMatrix const * a_pPose,
                       TSBool a_bFlag) override;
    // The effect sequences by lower-cased name.
    eTDocObjectMap<gCEffectCommandSequence2> const & GetItems() const { return m_mapItems; }

protected:
    eTDocObjectMap<gCEffectCommandSequence2> m_mapItems;
};

#endif

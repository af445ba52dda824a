#ifndef TS_MUSICMODULE2_H_INCLUDED
#define TS_MUSICMODULE2_H_INCLUDED

// gCMusicModule2: the game's situational music. Only what the session asks
// of it is declared so far, with the answers of a music module without a
// music library (every request is ignored); the game makes no music module
// yet. GetInstance finds a registered module of this class name (null while
// there is none). The music work fills this class in, in place.

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

enum gEMusicLocationTheme : TSI32
{
    gEMusicLocationTheme_Day   = 0,
    gEMusicLocationTheme_Night = 1
};

class GAME_EXPORT gCMusicModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCMusicModule2, eCEngineComponentBase)

public:
    // The registered music module; null while there is none.
    static gCMusicModule2 * GetInstance();

    ~gCMusicModule2() override;

public:
    // Plays the location's theme of the day time at the situation (0
    // explore to 1 fight); nothing here.
    virtual void Request(bCString const & a_strLocation, gEMusicLocationTheme a_enuDayTime, TSF32 a_fSituation);
};

#endif

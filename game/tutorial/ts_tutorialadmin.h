#ifndef TS_TUTORIALADMIN_H_INCLUDED
#define TS_TUTORIALADMIN_H_INCLUDED

// gCTutorialAdmin: the game's tutorial hints. Only the position in the
// cycle of default hints and its place in the user's configuration are
// built so far; the game makes no tutorial admin yet. GetInstance finds a
// registered module of this class name (null while there is none). The
// tutorial work fills this class in, in place.
//
// The position is kept as the string "/Game/Tutorial/DefaultHintDone" in
// the "options:" layer only (it is not a game option: no other layer is
// read or given a default).

#include "engine/core/ts_enginecomponentbase.h"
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

private:
    TSI32 m_iDefaultHint = -1;
};

#endif

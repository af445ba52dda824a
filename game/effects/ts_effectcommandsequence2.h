#ifndef TS_EFFECTCOMMANDSEQUENCE2_H_INCLUDED
#define TS_EFFECTCOMMANDSEQUENCE2_H_INCLUDED

// gCEffectCommandSequence2: one named effect of the effect library (its name
// is the document's file title). Only the document itself is here; its
// commands and start conditions come with the effect work.

#include "engine/io/archivesystem/ts_docobject.h"
#include "game_export.h"

class GAME_EXPORT gCEffectCommandSequence2 : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSequence2, eCDocObject)

public:
    gCEffectCommandSequence2();
    ~gCEffectCommandSequence2() override;
};

#endif

#ifndef TS_NAVOFFSETCONVERTER_H_INCLUDED
#define TS_NAVOFFSETCONVERTER_H_INCLUDED

// The text forms of a navigation offset's array elements (the XML items):
// a pose as its seven numbers in the stored order, position then rotation,
// "%g" joined by "; " ("100; 0; 30; 0; 0; 0; 1"); a direction as its number.
// Text that is not exactly that is refused and leaves the value as it was.
// The arrays themselves have no text of their own.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_motion.h"
#include "game/movement/ts_movementtypes.h"
#include "game_export.h"

class GAME_EXPORT gCNavPoseConverter
{
public:
    typedef gCNavPoseConverter bCElementConverter;

    static void   ValueToText(bCMotion const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCMotion & a_Value);
    static void   ValueToText(bTValArray<bCMotion> const &, bCString & a_strText) { a_strText.Clear(); }
    static TSBool TextToValue(bCString const &, bTValArray<bCMotion> &) { return TSFalse; }
};

class GAME_EXPORT gCNavDirectionConverter
{
public:
    typedef gCNavDirectionConverter bCElementConverter;

    static void   ValueToText(gEDirection const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gEDirection & a_Value);
    static void   ValueToText(bTValArray<gEDirection> const &, bCString & a_strText) { a_strText.Clear(); }
    static TSBool TextToValue(bCString const &, bTValArray<gEDirection> &) { return TSFalse; }
};

#endif

#ifndef TS_RESULT_H_INCLUDED
#define TS_RESULT_H_INCLUDED

// The result code that most operations of the object model, the engine and
// the game return. Success is 1; 0 is a plain failure.

#include "bedrock/kernel/ts_types.h"

enum bEResult : TSI32
{
    bEResult_False = 0,
    bEResult_Ok    = 1
};

#endif

#ifndef TS_LIVESERVICE_H_INCLUDED
#define TS_LIVESERVICE_H_INCLUDED

// The live-service entry points: six free functions under the names of a
// live-service user and achievement interface, exported as plain C
// symbols, that serve achievements and typed counters from the game's
// achievement admin instead of an online service. Everything is done at
// once inside the call; an asynchronous request (an overlapped record)
// only changes the result to 997 (pending), and the record is never
// written. The user indices are ignored. Results: 0 success, 1 failure,
// 122 buffer too small, 997 pending. Main thread only.
//
// Caller memory is checked before it is touched: a null size or property
// record fails with 1, null achievement records achieve nothing, a null
// value writes nothing.

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

// 8 bytes: the user index (ignored), then the achievement.
struct XUSER_ACHIEVEMENT
{
    TSU32 dwUserIndex;
    TSU32 dwAchievementId;
};
static_assert(sizeof(XUSER_ACHIEVEMENT) == 8);

// 24 bytes: the property at 0, the value's type byte at 8 (1 a 32-bit
// integer, 2 a 64-bit integer, 3 a double, 5 a float), the value at 16.
struct _XUSER_PROPERTY
{
    TSU32 dwPropertyId;
    TSU32 dwReserved;
    TSU8  bType;
    TSU8  abReserved[7];
    TSU8  abValue[8];
};
static_assert(sizeof(_XUSER_PROPERTY) == 24);

// The caller's asynchronous-operation record: only whether one was given
// counts.
struct _XOVERLAPPED;

extern "C"
{
    GAME_EXPORT TSU32 XUserWriteAchievements(TSU32 a_u32Count, XUSER_ACHIEVEMENT const * a_pRecords,
                                             _XOVERLAPPED * a_pOverlapped);
    GAME_EXPORT TSU32 XUserGetProperty(TSU32 a_u32User, TSU32 * a_pu32Size, _XUSER_PROPERTY * a_pProperty,
                                       _XOVERLAPPED * a_pOverlapped);
    GAME_EXPORT void  XUserSetProperty(TSU32 a_u32User, TSU32 a_u32Identifier, TSU32 a_u32ValueSize,
                                       void const * a_pValue);
    GAME_EXPORT TSU32 XUserSetPropertyEx(TSU32 a_u32User, TSU32 a_u32Identifier, TSU32 a_u32ValueSize,
                                         void const * a_pValue, _XOVERLAPPED * a_pOverlapped);
    GAME_EXPORT TSU32 XShowAchievementsUI(TSU32 a_u32User);
    GAME_EXPORT TSU32 XGetOverlappedResult(_XOVERLAPPED * a_pOverlapped, TSU32 * a_pu32Result, int a_iWait);
}

#endif

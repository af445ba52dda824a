/*
 * Answers each call on the spot by forwarding it to the gCAchievementAdmin singleton, which is
 * looked up anew on every use and may be absent. Property reads and writes first ask the admin for
 * the property's type, and that type picks the LiveRead or LiveWrite instance that copies the raw
 * bytes. Calls that take an overlapped record end their successful path in LiveDone. No state is
 * kept between calls.
 */
#include "game/combat/ts_liveservice.h"

#include <cstring>

#include "game/music/ts_achievementadmin.h"

namespace
{
    constexpr TSU32 g_u32LiveSuccess  = 0;
    constexpr TSU32 g_u32LiveFailure  = 1;
    constexpr TSU32 g_u32LiveTooSmall = 122;
    constexpr TSU32 g_u32LivePending  = 997;
    constexpr TSU32 g_u32LiveRecord   = sizeof(_XUSER_PROPERTY);

    TSU32 LiveDone(_XOVERLAPPED const * a_pOverlapped)
    {
        return a_pOverlapped ? g_u32LivePending : g_u32LiveSuccess;
    }

    // The record is touched only once the admin has delivered a value, so a failed read leaves it
    // as it was. A 4-byte value fills abValue[0] to abValue[3] and leaves the other four bytes
    // alone.
    template <typename T> bool LiveRead(gCAchievementAdmin const & a_Admin, _XUSER_PROPERTY & a_Property, TSU8 a_u8Type)
    {
        T Value{};
        if (!a_Admin.GetProperty(a_Property.dwPropertyId, Value))
            return false;
        a_Property.bType = a_u8Type;
        std::memcpy(a_Property.abValue, &Value, sizeof(Value));
        return true;
    }

    template <typename T> void LiveWrite(gCAchievementAdmin & a_Admin, TSU32 a_u32Identifier, void const * a_pValue)
    {
        T Value{};
        std::memcpy(&Value, a_pValue, sizeof(Value));
        a_Admin.SetProperty(a_u32Identifier, Value);
    }
} // namespace

TSU32 XUserWriteAchievements(TSU32 a_u32Count, XUSER_ACHIEVEMENT const * a_pRecords, _XOVERLAPPED * a_pOverlapped)
{
    gCAchievementAdmin * pAdmin = gCAchievementAdmin::GetInstance();
    if (pAdmin && a_pRecords)
        for (TSU32 i = 0; i < a_u32Count; ++i)
            pAdmin->SetAchieved(a_pRecords[i].dwAchievementId);
    return LiveDone(a_pOverlapped);
}

TSU32 XUserGetProperty(TSU32, TSU32 * a_pu32Size, _XUSER_PROPERTY * a_pProperty, _XOVERLAPPED * a_pOverlapped)
{
    if (!a_pu32Size || !a_pProperty)
        return g_u32LiveFailure;
    gCAchievementAdmin * pAdmin = gCAchievementAdmin::GetInstance();
    if (!pAdmin)
    {
        *a_pu32Size = 0;
        return g_u32LiveFailure;
    }
    // A caller passing 16 gets 24 back with result 122 and can call again with enough room. A
    // larger size is accepted and left unchanged.
    if (*a_pu32Size < g_u32LiveRecord)
    {
        *a_pu32Size = g_u32LiveRecord;
        return g_u32LiveTooSmall;
    }
    bool bRead = false;
    // The record is input as well: dwPropertyId must be filled in before the call, since it
    // selects the property.
    switch (pAdmin->GetPropertyType(a_pProperty->dwPropertyId))
    {
    case gEPropertyType_Int32:
        bRead = LiveRead<TSI32>(*pAdmin, *a_pProperty, 1);
        break;
    case gEPropertyType_Int64:
        bRead = LiveRead<TSI64>(*pAdmin, *a_pProperty, 2);
        break;
    case gEPropertyType_Float:
        bRead = LiveRead<TSF32>(*pAdmin, *a_pProperty, 5);
        break;
    case gEPropertyType_Double:
        bRead = LiveRead<TSF64>(*pAdmin, *a_pProperty, 3);
        break;
    default:
        break;
    }
    if (!bRead)
    {
        *a_pu32Size = 0;
        return g_u32LiveFailure;
    }
    return LiveDone(a_pOverlapped);
}

void XUserSetProperty(TSU32, TSU32 a_u32Identifier, TSU32 a_u32ValueSize, void const * a_pValue)
{
    gCAchievementAdmin * pAdmin = gCAchievementAdmin::GetInstance();
    if (!pAdmin || !a_pValue)
        return;
    // The size must match the stored type exactly, because LiveWrite copies sizeof(T) bytes from
    // the caller. A 4-byte value for an Int64 property is dropped without a result.
    gEPropertyType const enuType = pAdmin->GetPropertyType(a_u32Identifier);
    if (enuType == gEPropertyType_Int32 && a_u32ValueSize == 4)
        LiveWrite<TSI32>(*pAdmin, a_u32Identifier, a_pValue);
    else if (enuType == gEPropertyType_Int64 && a_u32ValueSize == 8)
        LiveWrite<TSI64>(*pAdmin, a_u32Identifier, a_pValue);
    else if (enuType == gEPropertyType_Float && a_u32ValueSize == 4)
        LiveWrite<TSF32>(*pAdmin, a_u32Identifier, a_pValue);
    else if (enuType == gEPropertyType_Double && a_u32ValueSize == 8)
        LiveWrite<TSF64>(*pAdmin, a_u32Identifier, a_pValue);
}

TSU32 XUserSetPropertyEx(TSU32 a_u32User, TSU32 a_u32Identifier, TSU32 a_u32ValueSize, void const * a_pValue,
                         _XOVERLAPPED * a_pOverlapped)
{
    XUserSetProperty(a_u32User, a_u32Identifier, a_u32ValueSize, a_pValue);
    return LiveDone(a_pOverlapped);
}

TSU32 XShowAchievementsUI(TSU32)
{
    gCAchievementAdmin * pAdmin = gCAchievementAdmin::GetInstance();
    // The conditional binds weaker than &&, so a missing admin gives 1, just as a refused display
    // does.
    return pAdmin && pAdmin->ShowAchievementsUI() ? g_u32LiveSuccess : g_u32LiveFailure;
}

TSU32 XGetOverlappedResult(_XOVERLAPPED *, TSU32 *, int)
{
    return g_u32LiveSuccess;
}

#include <cstdint>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "bedrock/math/ts_vector.h"

// The tests a weather zone names so that its weather holds only inside the
// rooms of one kind of dungeon: the weather admin passes the address of the
// viewing position, and the zone counts where the room there has the text
// in its name (case matters, so "dungeon_blue" is no blue dungeon).

namespace
{
    bool WeatherRoomNameHolds(std::intptr_t a_iPosition, char const * a_pcText)
    {
        auto const * pPosition = reinterpret_cast<bCVector const *>(a_iPosition);
        if (!pPosition)
            return false;
        bCVector const vecPosition = *pPosition;
        Entity const   Room        = Entity::GetRoom(vecPosition);
        return Room != None && Room.GetName().Contains(a_pcText, 0);
    }

#define TS_WEATHER_ROOM_TEST(NAME, TEXT)                                                                               \
    std::intptr_t NAME(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iPosition)                            \
    {                                                                                                                  \
        return WeatherRoomNameHolds(a_iPosition, TEXT) ? 1 : 0;                                                        \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);

    TS_WEATHER_ROOM_TEST(IsDungeonWeatherZone, "Dungeon")
    TS_WEATHER_ROOM_TEST(IsDungeonBlueWeatherZone, "Dungeon_Blue")
    TS_WEATHER_ROOM_TEST(IsDungeonDruidjailWeatherZone, "Dungeon_Druidjail")
    TS_WEATHER_ROOM_TEST(IsDungeonLizardWeatherZone, "Dungeon_Lizard")
    TS_WEATHER_ROOM_TEST(IsDungeonOldMineWeatherZone, "Dungeon_OldMine")
    TS_WEATHER_ROOM_TEST(IsDungeonCaveWeatherZone, "Dungeons_Caves")
    TS_WEATHER_ROOM_TEST(IsDungeonTempleWeatherZone, "Temple_Dungeon")
#undef TS_WEATHER_ROOM_TEST
} // namespace

#include "engine/components/environment/ts_weatheradmin.h"

namespace
{
    eCWeatherAdmin * s_pInstalledWeather = nullptr;
}

eCWeatherAdmin * eCWeatherAdmin::GetInstance()
{
    return s_pInstalledWeather;
}

void eCWeatherAdmin::SetInstance(eCWeatherAdmin * a_pWeather)
{
    s_pInstalledWeather = a_pWeather;
}

eCWeatherAdmin::~eCWeatherAdmin() = default;

eCWeatherStates * eCWeatherAdmin::GetWeatherStatesAt(TSI32) const
{
    return nullptr;
}

eCWeatherStates * eCWeatherAdmin::GetWeatherStatesByName(bCString const &) const
{
    return nullptr;
}

void eCWeatherAdmin::OnWeatherStatesRenamed(bCString const &, bCString const &) {}

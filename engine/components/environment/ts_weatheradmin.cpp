#include "engine/components/environment/ts_weatheradmin.h"

eCWeatherAdmin * eCWeatherAdmin::GetInstance()
{
    return nullptr;
}

eCWeatherAdmin::~eCWeatherAdmin() = default;

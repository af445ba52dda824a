#include "game/effects/ts_effectsystem.h"

gCEffectSystem::gCEffectSystem() = default;

gCEffectSystem::~gCEffectSystem() = default;

void * gCEffectSystem::StartEffect(bCString const & a_strName, eCEntity *, eCEntity *, bCMatrix const *, TSBool)
{
    bCString strKey = a_strName;
    strKey.ToLower();
    if (strKey.IsEmpty() || !m_mapItems.Find(strKey))
        return nullptr;
    return nullptr;
}

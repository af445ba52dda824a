#include "engine/components/gfx/ts_videoplayer.h"

namespace
{
    eCVideoPlayer::eFCreatePlayer s_pfnCreatePlayer = nullptr;
} // namespace

void eCVideoPlayer::SetFactory(eFCreatePlayer a_pfnCreate)
{
    s_pfnCreatePlayer = a_pfnCreate;
}

eCVideoPlayer * eCVideoPlayer::CreatePlayer()
{
    return s_pfnCreatePlayer ? s_pfnCreatePlayer() : nullptr;
}

eCVideoPlayer::~eCVideoPlayer() = default;

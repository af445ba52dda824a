#include "game/hud/ts_hudsystem2.h"

gCHudSystem2 * gCHudSystem2::GetInstance()
{
    // No HUD module makes one yet.
    return nullptr;
}

gCHudSystem2::~gCHudSystem2() = default;

void gCHudSystem2::ReSize(TSI32, TSI32) {}

void gCHudSystem2::OpenPage(bCString const &) {}

void gCHudSystem2::ClosePage(bCString const &) {}

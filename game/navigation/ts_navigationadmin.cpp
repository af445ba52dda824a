/*
 * Answers null for the module and defines the interface's virtual destructor.
 */
#include "game/navigation/ts_navigationadmin.h"

gCNavigationAdmin * gCNavigationAdmin::GetInstance()
{
    return nullptr;
}

gCNavigationAdmin::~gCNavigationAdmin() = default;

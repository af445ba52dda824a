#include "engine/components/scene/ts_physicshooks.h"

namespace
{
    eSPhysicsHooks & PhysicsHooks()
    {
        // Made on first use: the physics installs the hooks while the
        // library's objects are initialised, in an order nobody sets.
        static eSPhysicsHooks s_Hooks;
        return s_Hooks;
    }
} // namespace

void eSPhysicsHooks::Install(eSPhysicsHooks const & a_Hooks)
{
    PhysicsHooks() = a_Hooks;
}

eSPhysicsHooks const & eSPhysicsHooks::Get()
{
    return PhysicsHooks();
}

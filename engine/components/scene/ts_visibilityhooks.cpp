#include "engine/components/scene/ts_visibilityhooks.h"

namespace
{
    eSVisibilityHooks & VisibilityHooks()
    {
        // Made on first use: the visibility installs the hooks while the
        // library's objects are initialised, in an order nobody sets.
        static eSVisibilityHooks s_Hooks;
        return s_Hooks;
    }
} // namespace

void eSVisibilityHooks::Install(eSVisibilityHooks const & a_Hooks)
{
    VisibilityHooks() = a_Hooks;
}

eSVisibilityHooks const & eSVisibilityHooks::Get()
{
    return VisibilityHooks();
}

#include "platform/script/ts_scriptgameworld.h"

#include <memory>

#include "engine/app/ts_application.h"

World world;

namespace
{
    std::unique_ptr<bCString> & WorldCommandLine()
    {
        static auto * const s_pCommandLine = new std::unique_ptr<bCString>;
        return *s_pCommandLine;
    }
} // namespace

bCString World::GetCommandLineA()
{
    if (WorldCommandLine())
        return *WorldCommandLine();
    eCApplication const * pApplication = eCApplication::GetInstance();
    return pApplication ? pApplication->GetCommandLineA() : bCString();
}

void World::SetCommandLine(char const * a_pcCommandLine)
{
    if (a_pcCommandLine)
        WorldCommandLine() = std::make_unique<bCString>(a_pcCommandLine);
    else
        WorldCommandLine().reset();
}

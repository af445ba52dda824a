// The module-wide game state the scripting library keeps for the scripts:
// the chapter and the world torch with its burn timer.

#include <string>

#include "bedrock/kernel/ts_types.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scriptlog.h"

namespace
{
    struct SGameState
    {
        int           m_iChapter = 0;
        eCEntityProxy m_Torch;
        float         m_fTorchTimer = -1.0f;
    };

    SGameState & GameState()
    {
        // Created on first use and never deleted, so the state and its torch proxy stay usable
        // while other static objects are destroyed at exit.
        static auto * const s_pState = new SGameState;
        return *s_pState;
    }
} // namespace

int Entity::GetCurrentChapter()
{
    return GameState().m_iChapter;
}

void Entity::SetCurrentChapter(int a_iChapter)
{
    ScriptLog::Record("SetCurrentChapter", None, {std::to_string(a_iChapter)});
    GameState().m_iChapter = a_iChapter;
}

Entity Entity::GetWorldTorch()
{
    return Entity(GameState().m_Torch.GetEntity());
}

void Entity::SetWorldTorch(Entity const & a_Torch)
{
    // Only the torch changes here; the burn timer keeps its value until ResetWorldTorchTimer or
    // RestoreWorldTorch sets it.
    GameState().m_Torch = eCEntityProxy(a_Torch.GetInstance());
}

void Entity::ResetWorldTorchTimer(int a_iValue)
{
    GameState().m_fTorchTimer = static_cast<float>(a_iValue);
}

int Entity::ProcessWorldTorchTimer()
{
    float & fTimer = GameState().m_fTorchTimer;
    // Each call takes off one frame's time, so call it once per frame. The idle value -1 is never
    // counted down, and a timer that has reached zero or below stays where it stopped.
    if (fTimer > 0.0f)
        fTimer -= GetLastFrameTimeInSeconds();
    return g_TruncToI32(static_cast<TSF64>(fTimer));
}

void Entity::RestoreWorldTorch()
{
    GameState().m_Torch       = eCEntityProxy();
    GameState().m_fTorchTimer = -1.0f;
}

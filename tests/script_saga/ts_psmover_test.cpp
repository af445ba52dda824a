// The scripts' mover wrapper: animations started and stopped by name on the
// entity's mover, and nothing (but the log) without one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psmover.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/mover/ts_moveranimationkeyframed.h"
#include "script_saga/ts_scriptworld.h"

namespace
{
    class ScriptMover : public CScriptWorld
    {
    protected:
        ScriptMover() : CScriptWorld({}) {}
    };
} // namespace

// Return values come from the wrapper, but whether an animation plays is asked of the mover
// itself, so a wrapper that only reports success would fail.
TEST_F(ScriptMover, StartsAndStopsTheMoversAnimationsByName)
{
    eCDynamicEntity * pBridge = Make("Bridge");
    eCMover_PS *      pMover  = Add<eCMover_PS>(pBridge);
    auto *            pFall   = static_cast<eCMoverAnimationLinear *>(eCMoverAnimationLinear::CreateObject());
    pFall->AccessName()       = "FallDown";
    pFall->AccessPosition().SetKey(0.0f, bCVector(0.0f, 0.0f, 0.0f));
    // No step of the test advances time, so the movement cannot reach this last key by itself;
    // only the stop calls end it.
    pFall->AccessPosition().SetKey(2.0f, bCVector(0.0f, -500.0f, 0.0f));
    pMover->AddAnimation(pFall);
    // Gives up the reference from CreateObject; the mover's own must keep the animation alive for
    // the starts by name below.
    pFall->ReleaseReference();

    PSMover Mover{Entity(pBridge)};
    ASSERT_TRUE(Mover.IsValid());
    // A failed start still leaves its line in the log compared below.
    EXPECT_FALSE(Mover.StartAnimation(bCString("Rise"))) << "no such animation";
    EXPECT_TRUE(Mover.StartAnimation(bCString("FallDown")));
    EXPECT_TRUE(pMover->IsAnimationPlaying(bCString("FallDown")));
    Mover.Stop();
    EXPECT_FALSE(pMover->IsAnimationPlaying(bCString("FallDown")));
    // Started again because Stop has ended it, which gives StopAnimation something to stop.
    EXPECT_TRUE(Mover.StartAnimation(bCString("FallDown")));
    EXPECT_TRUE(Mover.StopAnimation(bCString("FallDown")));
    EXPECT_FALSE(pMover->IsAnimationPlaying(bCString("FallDown")));
    // The whole log is compared, so order counts and an extra line fails too.
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"StartMoverAnimation:Bridge:Rise", "StartMoverAnimation:Bridge:FallDown",
                                        "StopMover:Bridge", "StartMoverAnimation:Bridge:FallDown",
                                        "StopMoverAnimation:Bridge:FallDown"}));

    // A plain entity and none: nothing moves.
    for (Entity const & Plain : {Entity(Make("Rock")), None})
    {
        // "Rock" has an entity but no mover, None not even an entity.
        PSMover Without(Plain);
        EXPECT_FALSE(Without.IsValid());
        EXPECT_FALSE(Without.StartAnimation(bCString("FallDown")));
        EXPECT_FALSE(Without.StopAnimation(bCString("FallDown")));
        Without.Stop();
    }
}

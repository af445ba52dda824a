#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class StateGraphEvents : public CInteractionWorld
    {
    protected:
        StateGraphEvents() : CInteractionWorld({"ContinueRoutine"}) {}
    };
} // namespace

// The human filter asks the species of the one who caused the event; the
// other filter stops only the down and the dead; neither answers for an
// entity without the components but by the values such an entity reports.
TEST_F(StateGraphEvents, FiltersBySpeciesAndByAIMode)
{
    Entity const Door = Entity(Make("Door"));
    struct SSpecies
    {
        gESpecies m_enuSpecies;
        TSI32     m_iHuman;
    } const arrSpecies[] = {{gESpecies_Human, 1}, {gESpecies_Ogre, 0}, {gESpecies_Wolf, 0}};
    for (SSpecies const & Case : arrSpecies)
        EXPECT_EQ(Call("EventFilterIsHuman", Door, Fighter("Cause", Case.m_enuSpecies)), Case.m_iHuman)
            << Case.m_enuSpecies;
    struct SMode
    {
        gEAIMode m_enuMode;
        TSI32    m_iThrough;
    } const arrModes[] = {
        {gEAIMode_Routine, 1}, {gEAIMode_Attack, 1}, {gEAIMode_Down, 0}, {gEAIMode_Dead, 0}, {gEAIMode_Sleep, 1}};
    for (SMode const & Case : arrModes)
        EXPECT_EQ(Call("EventFilterIsNotDownOrDead", Door, Character("Cause", Case.m_enuMode)), Case.m_iThrough)
            << Case.m_enuMode;
    Entity const Bare = Entity(Make("Bare"));
    EXPECT_EQ(Call("EventFilterIsHuman", Door, Bare), 0) << "no NPC component";
    EXPECT_EQ(Call("EventFilterIsNotDownOrDead", Door, Bare), 1) << "no routine component";
}

// The actions work on the state graph's own entity: collision and trace
// rays switch together, rendering alone; decay and deletion.
TEST_F(StateGraphEvents, ActionsSwitchTheObject)
{
    Entity const Gate    = Entity(Make("Gate"));
    auto * const pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    ASSERT_TRUE(Gate.GetInstance()->AddPropertySet(pShapes));
    pShapes->ReleaseReference();
    // What each action leaves: rays hit the gate (-1: as before), it is
    // drawn (-1: as before).
    struct SCase
    {
        char const *             m_pcScript;
        std::vector<std::string> m_arrLines;
        int                      m_iTraced;
        int                      m_iRendered;
    } const arrCases[] = {
        {"EventDisableCollision", {"EnableCollision:Gate:0", "EnableTraceRay:Gate:0"}, 0, -1},
        {"EventEnableCollision", {"EnableCollision:Gate:1", "EnableTraceRay:Gate:1"}, 1, -1},
        {"EventDisableRendering", {"EnableRendering:Gate:0"}, -1, 0},
        {"EventEnableRendering", {"EnableRendering:Gate:1"}, -1, 1},
        {"EventDecayEntity", {"Decay:Gate"}, -1, -1},
        {"EventDeleteEntity", {"Kill:Gate"}, -1, -1},
    };
    bool bTraced   = !pShapes->GetIgnoredByTraceRay();
    bool bRendered = Gate.GetInstance()->IsRenderingEnabled();
    for (SCase const & Case : arrCases)
    {
        ScriptLog::Take();
        EXPECT_EQ(Call(Case.m_pcScript, Gate), 1) << Case.m_pcScript;
        EXPECT_EQ(ScriptLog::Take(), Case.m_arrLines) << Case.m_pcScript;
        bTraced   = Case.m_iTraced < 0 ? bTraced : Case.m_iTraced == 1;
        bRendered = Case.m_iRendered < 0 ? bRendered : Case.m_iRendered == 1;
        EXPECT_EQ(!pShapes->GetIgnoredByTraceRay(), bTraced) << Case.m_pcScript;
        EXPECT_EQ(static_cast<bool>(Gate.GetInstance()->IsRenderingEnabled()), bRendered) << Case.m_pcScript;
    }
}

#ifndef TS_SCRIPTSTEPS_H_INCLUDED
#define TS_SCRIPTSTEPS_H_INCLUDED

// The library's half of the stepping protocol of AI states and functions,
// and the entry every script makes.
//
// gCScriptSteps walks the steps of one call of an AI state or function.
// Steps are numbered by their place in the function's source, from 0. A step
// runs when its number is not below the cursor of the top stack element, and
// first moves the cursor to its number + 1; so a function resumed at cursor
// n skips the steps before n. Before every step but the first, a stack that
// has been emptied ends the function (it reports finished). The top element
// is looked up again for every step, never kept across a call.
//
//   TSBool ZS_Example(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
//   {
//       gCScriptSteps Steps(a_Stack);
//       if (Steps.Run(0) && !StartSomething(a_pUnit))
//           return TSFalse; // resumed here at cursor 1, so step 0 is passed over
//       if (Steps.IsOver())
//           return TSTrue;
//       if (Steps.Run(1))
//           DoMore(a_pUnit);
//       return TSTrue;
//   }
//
// gSScriptCall: who a script runs for: the self and other entity handles the
// caller passed, or, where it passed none, the unit's self and other entity.

#include "Scripts/Script/ts_scriptentity.h"
#include "game/script/ts_scriptprocessingunit.h"

class gCScriptSteps
{
public:
    explicit gCScriptSteps(bTObjStack<gScriptRunTimeSingleState> & a_Stack) : m_Stack(a_Stack) {}
    gCScriptSteps(gCScriptSteps const &)             = delete;
    gCScriptSteps & operator=(gCScriptSteps const &) = delete;

    // Whether the step of that number runs now (it then moves the cursor
    // past it); false on an empty stack.
    bool Run(TSI32 a_iNumber)
    {
        if (m_Stack.GetCount() == 0)
            return false;
        gScriptRunTimeSingleState & Top = m_Stack.Top();
        if (a_iNumber < Top.m_iStep)
            return false;
        Top.m_iStep = a_iNumber + 1;
        return true;
    }
    // The stack has been emptied: the function must report itself finished.
    bool IsOver() const { return m_Stack.GetCount() == 0; }

private:
    bTObjStack<gScriptRunTimeSingleState> & m_Stack;
};

struct gSScriptCall
{
    Entity Self;
    Entity Other;

    gSScriptCall(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther)
        : Self(a_pSelf ? *static_cast<Entity *>(a_pSelf) : Entity(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr)),
          Other(a_pOther ? *static_cast<Entity *>(a_pOther) : Entity(a_pUnit ? a_pUnit->GetOtherEntity() : nullptr))
    {
    }
};

#endif

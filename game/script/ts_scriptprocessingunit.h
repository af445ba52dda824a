#ifndef TS_SCRIPTPROCESSINGUNIT_H_INCLUDED
#define TS_SCRIPTPROCESSINGUNIT_H_INCLUDED

// gCScriptProcessingUnit: the script runner every script, AI state, AI
// function and AI callback receives. It holds the entities and the integer
// of a script call and the AI run-time stack: the bottom element is the
// current AI state, every AI function called from it runs in an element
// pushed above and popped when it finishes. The stack always holds at least
// one element.
//
// So far the unit has what the script admin needs to run code through it:
// the call's entities and integer, the stack with its exit scripts, setting
// the AI state, calling AI functions and the process-wide frame counters.
// The per-frame processing of an NPC (tasks, callbacks, built-in
// instructions, speech) is not here yet.
//
// A script's integer argument is pointer-wide so that a caller can hand an
// exit script the address of its stack element; GetIntParameter gives the
// low 32 bits that scripts passing numbers see.

#include <cstdint>

#include "bedrock/container/ts_objstack.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/script/ts_scriptruntimesinglestate.h"
#include "game_export.h"

class eCEntity;
class gCScriptProxyAIFunction;
struct gSArgsForScriptBase;

class GAME_EXPORT gCScriptProcessingUnit
{
public:
    // Frame stamp and task/state callback counters of all units.
    static TSU32 s_u32CurrentTimeStamp;
    static TSU32 s_u32MaxTaskCallbacks;
    static TSU32 s_u32CalledTaskCallbacks;
    static TSU32 s_u32CurrentTaskCallbacks;
    static TSU32 s_u32MaxStateCallbacks;
    static TSU32 s_u32CalledStateCallbacks;
    static TSU32 s_u32CurrentStateCallbacks;

    // A new frame: the stamp, this frame's task-callback budget (the
    // previous frame's checks / 20 + 1), the state-callback maximum (the
    // previous frame's local callbacks); the counts start again at 0.
    static void sSetNewFrame(TSU32 a_u32Stamp);

public:
    gCScriptProcessingUnit();
    // A copy is a fresh unit; assigning changes nothing.
    gCScriptProcessingUnit(gCScriptProcessingUnit const & a_Source);
    gCScriptProcessingUnit & operator=(gCScriptProcessingUnit const & a_Source);
    virtual ~gCScriptProcessingUnit();

public:
    void          SetSelfEntity(eCEntity * a_pEntity);
    eCEntity *    GetSelfEntity() const;
    void          SetOtherEntity(eCEntity * a_pEntity);
    eCEntity *    GetOtherEntity() const;
    void          SetIntParameter(std::intptr_t a_iParameter) { m_iIntParameter = a_iParameter; }
    TSI32         GetIntParameter() const { return static_cast<TSI32>(m_iIntParameter); }
    std::intptr_t GetPointerParameter() const { return m_iIntParameter; }

    bTObjStack<gScriptRunTimeSingleState> &       GetStack() { return m_Stack; }
    bTObjStack<gScriptRunTimeSingleState> const & GetStack() const { return m_Stack; }

    // Unwinds the stack from the top, running each element's exit script
    // while it is on top, and leaves one fresh element holding the state.
    bEResult SetCurrentAIState(bCString const & a_strName);
    bEResult AISetState(bCString const & a_strName) { return SetCurrentAIState(a_strName); }

    // Pushes an element for the function (owning the arguments, with the
    // local callback of the element below) and runs it at once through the
    // script admin: true when it finished within the call (its element is
    // gone again), false when it stays to be resumed. Without a script admin
    // the element stays and the answer is false.
    TSBool CallAIFunction(gCScriptProxyAIFunction const & a_Function, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                          gCScriptProcessingUnit * a_pUnit, gSArgsForScriptBase * a_pArguments);
    TSBool CallAIFunction(gCScriptProxyAIFunction const & a_Function, gSArgsForScriptBase * a_pArguments);

    // The top element's exit script, called with the self and other entity
    // and the address of the top element.
    void ProcessExitScript();

    // The top element's local callback and exit script ("NULL" clears);
    // nothing on an empty stack.
    void AISetLocalCallback(bCString const & a_strName);
    void AISetExitScript(bCString const & a_strName);

    // Forgets the call's integer and resets the stack to one fresh element
    // without running exit scripts; the entities are kept.
    void Invalidate();

private:
    // Frees the stack and leaves room for 5 elements and one fresh element.
    void ResetStack();

    eCEntityProxy                         m_SelfEntity;
    eCEntityProxy                         m_OtherEntity;
    std::intptr_t                         m_iIntParameter = 0;
    bTObjStack<gScriptRunTimeSingleState> m_Stack;
};

#endif

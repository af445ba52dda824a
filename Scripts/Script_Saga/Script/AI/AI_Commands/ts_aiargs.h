/*
 * Gives each AI command a typed record for its arguments, so that they outlive a single run of the
 * command's function. g_MakeAIArgs makes a record of the named type, Set fills it, and g_GetAIArgs
 * fetches it inside the command; both ends must name the same type. The common base
 * gSArgsForScriptBase lets gCAICommand handle a record without knowing its type, as PassOver does
 * when it deletes one. A new entity argument needs a handle, a proxy, a parameter of Set and a
 * line in Resolve; without that line the handle would not follow the proxy.
 */
#ifndef TS_AIARGS_H_INCLUDED
#define TS_AIARGS_H_INCLUDED

// The argument records of the AI commands, one per command (the record of
// _AI_Goto_Ext is gSArgsFor__AI_Goto_Ext). Fields stand in this order: the
// entity handles (Self, then Target), the parameters, then one proxy per
// handle. Set stores each entity into its proxy only, Resolve fills the
// handles from the proxies (a proxy whose entity went gives None); a command
// resolves its record on every resume before it reads it. Set takes its
// parameters in field order, except gSArgsFor__AI_InteractAction's, which
// takes InteractParam before AniState.
//
// Records are made by whoever calls the command and owned by the stack
// element that runs it from the call on (g_CallAICommand).

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/script/ts_argsforscriptbase.h"

// WalkMode and GotoKind are plain integers here; g_AIGoto takes such a pair and casts the kind to
// gEDirection when it fills the engine's instruction.
struct gSArgsFor__AI_Goto_Ext : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    TSI32         WalkMode = 0;
    TSI32         GotoKind = 0;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, TSI32 a_WalkMode, TSI32 a_GotoKind);
    void Resolve();
};

// Carries no wished-for state: whether the character ends up standing or sneaking is decided by
// the command in its last step, from the key held at that moment.
struct gSArgsFor__AI_StandUp : gSArgsForScriptBase
{
    Entity        Self;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self);
    void Resolve();
};

// Has no field for a duration, so a caller cannot pass one with this record.
struct gSArgsFor__AI_Delay : gSArgsForScriptBase
{
    Entity        Self;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self);
    void Resolve();
};

struct gSArgsFor__AI_Action : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    bCString      Action;
    TSI32         Time = 0;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, bCString const & a_Action, TSI32 a_Time);
    void Resolve();
};

// OldAction is a note taken by the caller: AI_StandUp reads PropertyActionString at the moment it
// fills the record, before the change begins.
struct gSArgsFor__AI_ChangeAction : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    bCString      NewAction;
    bCString      OldAction;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, bCString const & a_NewAction, bCString const & a_OldAction);
    void Resolve();
};

struct gSArgsFor__AI_LoopAction : gSArgsForScriptBase
{
    Entity        Self;
    bCString      Action;
    TSI32         Time = 0;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, bCString const & a_Action, TSI32 a_Time);
    void Resolve();
};

// AniState holds a gEAniState value as an integer; AI_StandUp stores gEAniState_Stand or
// gEAniState_Sneak in it.
struct gSArgsFor__AI_AniStateAction : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    bCString      Action;
    TSI32         AniState      = 0;
    TSI32         AniStateParam = 0;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, bCString const & a_Action, TSI32 a_AniState, TSI32 a_AniStateParam);
    void Resolve();
};

// Beyond the two entities this carries an item template for each hand. Until Set is called these
// are default-made templates, just as the numbers stand at 0.
struct gSArgsFor__AI_InteractAction : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    bCString      Action;
    TSI32         AniState      = 0;
    TSI32         InteractParam = 0;
    Template      LeftItem;
    Template      RightItem;
    TSI32         Time = 0;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, bCString const & a_Action, TSI32 a_InteractParam, TSI32 a_AniState,
             Template const & a_LeftItem, Template const & a_RightItem, TSI32 a_Time);
    void Resolve();
};

struct gSArgsFor__AI_Consume : gSArgsForScriptBase
{
    Entity        Self;
    bCString      Animation;
    TSI32         Stack     = 0;
    TSI32         HoldStack = 0;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, bCString const & a_Animation, TSI32 a_Stack, TSI32 a_HoldStack);
    void Resolve();
};

struct gSArgsFor__AI_Enjoy : gSArgsForScriptBase
{
    Entity        Self;
    Template      LeftItem;
    Template      RightItem;
    TSI32         EnjoyParam = 0;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, Template const & a_LeftItem, Template const & a_RightItem, TSI32 a_EnjoyParam);
    void Resolve();
};

// The stacks are numbers, and AI_StandUp uses -1 for a hand that is to be empty. The defaults are
// 0 instead, so Set must be called before the record is passed on.
struct gSArgsFor__AI_HoldInventoryItems : gSArgsForScriptBase
{
    Entity        Self;
    TSI32         LeftStack     = 0;
    TSI32         RightStack    = 0;
    bool          SilentPutAway = false;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, TSI32 a_LeftStack, TSI32 a_RightStack, bool a_SilentPutAway);
    void Resolve();
};

// Has the arguments of gSArgsFor__AI_HoldInventoryItems plus room for notes that must outlive a
// resume. Local variables of the command would be gone by then, as its function has returned in
// between.
struct gSArgsFor__AI_HoldInventoryItems_Base : gSArgsForScriptBase
{
    Entity        Self;
    TSI32         LeftStack     = 0;
    TSI32         RightStack    = 0;
    bool          SilentPutAway = false;
    eCEntityProxy SelfProxy;
    // The command's own memory between its two steps (not set by Set):
    // the stacks held when it began.
    TSI32 HeldLeft  = -1;
    TSI32 HeldRight = -1;

    void Set(Entity a_Self, TSI32 a_LeftStack, TSI32 a_RightStack, bool a_SilentPutAway);
    void Resolve();
};

// Stack is for one hand only, yet the notes below cover both. They start at -1 where Stack starts
// at 0, so an untouched note is not mistaken for stack 0.
struct gSArgsFor__AI_HoldLeftInventoryItem_Base : gSArgsForScriptBase
{
    Entity        Self;
    TSI32         Stack         = 0;
    bool          SilentPutAway = false;
    eCEntityProxy SelfProxy;
    // The command's own memory between its two steps (not set by Set):
    // the stacks held when it began.
    TSI32 HeldLeft  = -1;
    TSI32 HeldRight = -1;

    void Set(Entity a_Self, TSI32 a_Stack, bool a_SilentPutAway);
    void Resolve();
};

// Has the same fields as the left-hand record; the type alone tells the hands apart, so
// g_GetAIArgs must be given the matching one.
struct gSArgsFor__AI_HoldRightInventoryItem_Base : gSArgsForScriptBase
{
    Entity        Self;
    TSI32         Stack         = 0;
    bool          SilentPutAway = false;
    eCEntityProxy SelfProxy;
    // The command's own memory between its two steps (not set by Set):
    // the stacks held when it began.
    TSI32 HeldLeft  = -1;
    TSI32 HeldRight = -1;

    void Set(Entity a_Self, TSI32 a_Stack, bool a_SilentPutAway);
    void Resolve();
};

// Both hands are given together and by template, and there is no flag for putting away silently as
// in the HoldInventoryItems records.
struct gSArgsFor__AI_HoldItems : gSArgsForScriptBase
{
    Entity        Self;
    Template      LeftItem;
    Template      RightItem;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, Template const & a_LeftItem, Template const & a_RightItem);
    void Resolve();
};

// Holds no receiving entity, only the one in Self and the number of a stack.
struct gSArgsFor__AI_TransferItem : gSArgsForScriptBase
{
    Entity        Self;
    TSI32         Stack = 0;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, TSI32 a_Stack);
    void Resolve();
};

// Needs both entities resolved on a resume: the target may have gone while the command waited, in
// which case Target becomes None.
struct gSArgsFor__AI_TakeItem : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target);
    void Resolve();
};

// This and the three JumpUp records have the same fields but are separate types, so a pointer to
// one cannot be passed for another by accident.
struct gSArgsFor__AI_Jump : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target);
    void Resolve();
};

struct gSArgsFor__AI_JumpUp : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target);
    void Resolve();
};

struct gSArgsFor__AI_JumpUpStandard : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target);
    void Resolve();
};

struct gSArgsFor__AI_JumpUpHigh : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target);
    void Resolve();
};

// Line is a single string; the records with Ex in their names have SampleTitle and TextKey
// instead, and the SVM ones have SvmName in its place.
struct gSArgsFor__AI_Say : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    TSI32         SayParam = 0;
    bCString      Gesture;
    bCString      Line;
    bool          ShowTalk    = false;
    bool          OutputType3 = false;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture, bCString const & a_Line,
             bool a_ShowTalk, bool a_OutputType3);
    void Resolve();
};

struct gSArgsFor__AI_Say_Ex : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    TSI32         SayParam = 0;
    bCString      Gesture;
    bCString      SampleTitle;
    bCString      TextKey;
    bool          ShowTalk    = false;
    bool          OutputType3 = false;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture,
             bCString const & a_SampleTitle, bCString const & a_TextKey, bool a_ShowTalk, bool a_OutputType3);
    void Resolve();
};

// SvmName stays a plain string: Resolve does not look it up.
struct gSArgsFor__AI_SaySVM : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    TSI32         SayParam = 0;
    bCString      Gesture;
    bCString      SvmName;
    bool          ShowTalk    = false;
    bool          OutputType3 = false;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture, bCString const & a_SvmName,
             bool a_ShowTalk, bool a_OutputType3);
    void Resolve();
};

// Has no Target, and so no TargetProxy: Resolve refreshes Self alone.
struct gSArgsFor__AI_Think : gSArgsForScriptBase
{
    Entity        Self;
    bCString      Gesture;
    bCString      Line;
    bool          ShowTalk    = false;
    bool          OutputType3 = false;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, bCString const & a_Gesture, bCString const & a_Line, bool a_ShowTalk, bool a_OutputType3);
    void Resolve();
};

struct gSArgsFor__AI_Think_Ex : gSArgsForScriptBase
{
    Entity        Self;
    TSI32         ThinkParam = 0;
    bCString      Gesture;
    bCString      SampleTitle;
    bCString      TextKey;
    bool          ShowTalk    = false;
    bool          OutputType3 = false;
    eCEntityProxy SelfProxy;

    void Set(Entity a_Self, bCString const & a_Gesture, bCString const & a_SampleTitle, bCString const & a_TextKey,
             bool a_ShowTalk, bool a_OutputType3);
    void Resolve();
};

// Has the fields of gSArgsFor__AI_Say plus WaitTime, which sits between the two flags both here
// and in Set.
struct gSArgsFor__AI_SayPickPocket : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    TSI32         SayParam = 0;
    bCString      Gesture;
    bCString      Line;
    bool          ShowTalk    = false;
    TSI32         WaitTime    = 0;
    bool          OutputType3 = false;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture, bCString const & a_Line,
             bool a_ShowTalk, TSI32 a_WaitTime, bool a_OutputType3);
    void Resolve();
};

// Has the fields of gSArgsFor__AI_SaySVM plus WaitTime. Moving WaitTime in Set would silently
// change the meaning of existing calls, since the flags beside it convert to and from integers.
struct gSArgsFor__AI_SaySVMPickPocket : gSArgsForScriptBase
{
    Entity        Self;
    Entity        Target;
    TSI32         SayParam = 0;
    bCString      Gesture;
    bCString      SvmName;
    bool          ShowTalk    = false;
    TSI32         WaitTime    = 0;
    bool          OutputType3 = false;
    eCEntityProxy SelfProxy;
    eCEntityProxy TargetProxy;

    void Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture, bCString const & a_SvmName,
             bool a_ShowTalk, TSI32 a_WaitTime, bool a_OutputType3);
    void Resolve();
};

#endif

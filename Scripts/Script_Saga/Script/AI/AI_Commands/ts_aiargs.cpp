/*
 * Fills and refreshes the argument records that AI commands hand to one another. A caller makes a
 * record, calls Set with its values and passes it to the command, which has Resolve run before it
 * reads the entity handles. Entities thus travel through their proxies, while numbers, strings,
 * flags and templates go straight into their fields. Resolve touches the handles alone, so it can
 * be repeated without losing a parameter. Nothing here checks a value; ranges and special numbers
 * are left to the command that reads them.
 */
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"

namespace
{
    // Turns one proxy into a handle, asking the proxy anew each time. Every Resolve below goes
    // through here, so a change to how a handle is obtained needs making only once.
    Entity AIArgsResolve(eCEntityProxy const & a_Proxy)
    {
        return Entity(a_Proxy.GetEntity());
    }
} // namespace

// Right after this call Self and Target still hold their earlier values; a caller that needs the
// entities at once must use its own variables, not the record.
void gSArgsFor__AI_Goto_Ext::Set(Entity a_Self, Entity a_Target, TSI32 a_WalkMode, TSI32 a_GotoKind)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    WalkMode = a_WalkMode;
    GotoKind = a_GotoKind;
}

// Replaces both handles on every call, so a handle from an earlier resume does not linger in the
// record. WalkMode and GotoKind are left alone.
void gSArgsFor__AI_Goto_Ext::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

void gSArgsFor__AI_StandUp::Set(Entity a_Self)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
}

void gSArgsFor__AI_StandUp::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_Delay::Set(Entity a_Self)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
}

void gSArgsFor__AI_Delay::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_Action::Set(Entity a_Self, Entity a_Target, bCString const & a_Action, TSI32 a_Time)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    Action = a_Action;
    Time   = a_Time;
}

void gSArgsFor__AI_Action::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

// The new action comes before the old one, and since both are strings the compiler accepts them
// swapped. AI_StandUp passes g_strAction_None as the new action, the character's current action
// string as the old one, and None as the target.
void gSArgsFor__AI_ChangeAction::Set(Entity a_Self, Entity a_Target, bCString const & a_NewAction,
                                     bCString const & a_OldAction)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    NewAction = a_NewAction;
    OldAction = a_OldAction;
}

// Both action strings stay as they are, so OldAction keeps naming the action noted when the record
// was filled, even if the character's action has changed by the time of a resume.
void gSArgsFor__AI_ChangeAction::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

void gSArgsFor__AI_LoopAction::Set(Entity a_Self, bCString const & a_Action, TSI32 a_Time)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    Action = a_Action;
    Time   = a_Time;
}

void gSArgsFor__AI_LoopAction::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

// a_AniState and a_AniStateParam are neighbouring integers of the same type, so their order needs
// care at the call. AI_StandUp gives one value for both: gEAniState_Sneak twice, or
// gEAniState_Stand twice.
void gSArgsFor__AI_AniStateAction::Set(Entity a_Self, Entity a_Target, bCString const & a_Action, TSI32 a_AniState,
                                       TSI32 a_AniStateParam)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    Action        = a_Action;
    AniState      = a_AniState;
    AniStateParam = a_AniStateParam;
}

void gSArgsFor__AI_AniStateAction::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

// The assignments go by name, so only the caller has to mind the order of the parameters. Passing
// 3 and then 7 after the action gives InteractParam 3 and AniState 7.
void gSArgsFor__AI_InteractAction::Set(Entity a_Self, Entity a_Target, bCString const & a_Action, TSI32 a_InteractParam,
                                       TSI32 a_AniState, Template const & a_LeftItem, Template const & a_RightItem,
                                       TSI32 a_Time)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    Action        = a_Action;
    InteractParam = a_InteractParam;
    AniState      = a_AniState;
    LeftItem      = a_LeftItem;
    RightItem     = a_RightItem;
    Time          = a_Time;
}

// Only the two entities are refreshed; LeftItem and RightItem have no proxy and stay as Set stored
// them.
void gSArgsFor__AI_InteractAction::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

void gSArgsFor__AI_Consume::Set(Entity a_Self, bCString const & a_Animation, TSI32 a_Stack, TSI32 a_HoldStack)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    Animation = a_Animation;
    Stack     = a_Stack;
    HoldStack = a_HoldStack;
}

void gSArgsFor__AI_Consume::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_Enjoy::Set(Entity a_Self, Template const & a_LeftItem, Template const & a_RightItem,
                              TSI32 a_EnjoyParam)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    LeftItem   = a_LeftItem;
    RightItem  = a_RightItem;
    EnjoyParam = a_EnjoyParam;
}

void gSArgsFor__AI_Enjoy::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

// Left comes before right. AI_StandUp passes -1 for both stacks to empty the hands, with false for
// a_SilentPutAway.
void gSArgsFor__AI_HoldInventoryItems::Set(Entity a_Self, TSI32 a_LeftStack, TSI32 a_RightStack, bool a_SilentPutAway)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    LeftStack     = a_LeftStack;
    RightStack    = a_RightStack;
    SilentPutAway = a_SilentPutAway;
}

void gSArgsFor__AI_HoldInventoryItems::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_HoldInventoryItems_Base::Set(Entity a_Self, TSI32 a_LeftStack, TSI32 a_RightStack,
                                                bool a_SilentPutAway)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    LeftStack     = a_LeftStack;
    RightStack    = a_RightStack;
    SilentPutAway = a_SilentPutAway;
}

// Must not touch HeldLeft and HeldRight: Resolve runs again on each resume, and clearing them
// would lose what the command noted when it began.
void gSArgsFor__AI_HoldInventoryItems_Base::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

// The parameters are the same as for the right-hand record, so only the record's type says which
// hand is meant.
void gSArgsFor__AI_HoldLeftInventoryItem_Base::Set(Entity a_Self, TSI32 a_Stack, bool a_SilentPutAway)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    Stack         = a_Stack;
    SilentPutAway = a_SilentPutAway;
}

void gSArgsFor__AI_HoldLeftInventoryItem_Base::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_HoldRightInventoryItem_Base::Set(Entity a_Self, TSI32 a_Stack, bool a_SilentPutAway)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    Stack         = a_Stack;
    SilentPutAway = a_SilentPutAway;
}

void gSArgsFor__AI_HoldRightInventoryItem_Base::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_HoldItems::Set(Entity a_Self, Template const & a_LeftItem, Template const & a_RightItem)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    LeftItem  = a_LeftItem;
    RightItem = a_RightItem;
}

void gSArgsFor__AI_HoldItems::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_TransferItem::Set(Entity a_Self, TSI32 a_Stack)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    Stack = a_Stack;
}

void gSArgsFor__AI_TransferItem::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_TakeItem::Set(Entity a_Self, Entity a_Target)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
}

void gSArgsFor__AI_TakeItem::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

// Has the same body as the three JumpUp records below. Each is a type of its own, so a new
// argument shared by all jumps has to be added in four places.
void gSArgsFor__AI_Jump::Set(Entity a_Self, Entity a_Target)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
}

void gSArgsFor__AI_Jump::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

void gSArgsFor__AI_JumpUp::Set(Entity a_Self, Entity a_Target)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
}

void gSArgsFor__AI_JumpUp::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

void gSArgsFor__AI_JumpUpStandard::Set(Entity a_Self, Entity a_Target)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
}

void gSArgsFor__AI_JumpUpStandard::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

void gSArgsFor__AI_JumpUpHigh::Set(Entity a_Self, Entity a_Target)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
}

void gSArgsFor__AI_JumpUpHigh::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

// Two neighbouring pairs can be swapped without a compile error: the strings a_Gesture and a_Line,
// and the flags a_ShowTalk and a_OutputType3.
void gSArgsFor__AI_Say::Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture,
                            bCString const & a_Line, bool a_ShowTalk, bool a_OutputType3)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    SayParam    = a_SayParam;
    Gesture     = a_Gesture;
    Line        = a_Line;
    ShowTalk    = a_ShowTalk;
    OutputType3 = a_OutputType3;
}

void gSArgsFor__AI_Say::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

// Where gSArgsFor__AI_Say takes one line, this takes a sample title and a text key, so three
// strings stand in a row: gesture, sample title, text key.
void gSArgsFor__AI_Say_Ex::Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture,
                               bCString const & a_SampleTitle, bCString const & a_TextKey, bool a_ShowTalk,
                               bool a_OutputType3)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    SayParam    = a_SayParam;
    Gesture     = a_Gesture;
    SampleTitle = a_SampleTitle;
    TextKey     = a_TextKey;
    ShowTalk    = a_ShowTalk;
    OutputType3 = a_OutputType3;
}

void gSArgsFor__AI_Say_Ex::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

// Has the same parameter types as gSArgsFor__AI_Say::Set, with a_SvmName in the place of a_Line,
// so a call written for one record also compiles for the other.
void gSArgsFor__AI_SaySVM::Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture,
                               bCString const & a_SvmName, bool a_ShowTalk, bool a_OutputType3)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    SayParam    = a_SayParam;
    Gesture     = a_Gesture;
    SvmName     = a_SvmName;
    ShowTalk    = a_ShowTalk;
    OutputType3 = a_OutputType3;
}

void gSArgsFor__AI_SaySVM::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

void gSArgsFor__AI_Think::Set(Entity a_Self, bCString const & a_Gesture, bCString const & a_Line, bool a_ShowTalk,
                              bool a_OutputType3)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    Gesture     = a_Gesture;
    Line        = a_Line;
    ShowTalk    = a_ShowTalk;
    OutputType3 = a_OutputType3;
}

void gSArgsFor__AI_Think::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

void gSArgsFor__AI_Think_Ex::Set(Entity a_Self, bCString const & a_Gesture, bCString const & a_SampleTitle,
                                 bCString const & a_TextKey, bool a_ShowTalk, bool a_OutputType3)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    Gesture     = a_Gesture;
    SampleTitle = a_SampleTitle;
    TextKey     = a_TextKey;
    ShowTalk    = a_ShowTalk;
    OutputType3 = a_OutputType3;
}

void gSArgsFor__AI_Think_Ex::Resolve()
{
    Self = AIArgsResolve(SelfProxy);
}

// a_WaitTime stands between two flags, and C++ converts silently between bool and integers.
// Passing true, false, 500 instead of true, 500, false would store WaitTime 0 and OutputType3
// true.
void gSArgsFor__AI_SayPickPocket::Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture,
                                      bCString const & a_Line, bool a_ShowTalk, TSI32 a_WaitTime, bool a_OutputType3)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    SayParam    = a_SayParam;
    Gesture     = a_Gesture;
    Line        = a_Line;
    ShowTalk    = a_ShowTalk;
    WaitTime    = a_WaitTime;
    OutputType3 = a_OutputType3;
}

void gSArgsFor__AI_SayPickPocket::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

// Differs from the SayPickPocket record only in taking a_SvmName instead of a_Line; the same care
// with the place of a_WaitTime applies.
void gSArgsFor__AI_SaySVMPickPocket::Set(Entity a_Self, Entity a_Target, TSI32 a_SayParam, bCString const & a_Gesture,
                                         bCString const & a_SvmName, bool a_ShowTalk, TSI32 a_WaitTime,
                                         bool a_OutputType3)
{
    SelfProxy.SetEntity(a_Self.GetInstance());
    TargetProxy.SetEntity(a_Target.GetInstance());
    SayParam    = a_SayParam;
    Gesture     = a_Gesture;
    SvmName     = a_SvmName;
    ShowTalk    = a_ShowTalk;
    WaitTime    = a_WaitTime;
    OutputType3 = a_OutputType3;
}

void gSArgsFor__AI_SaySVMPickPocket::Resolve()
{
    Self   = AIArgsResolve(SelfProxy);
    Target = AIArgsResolve(TargetProxy);
}

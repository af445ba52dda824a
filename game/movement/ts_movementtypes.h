#ifndef TS_MOVEMENTTYPES_H_INCLUDED
#define TS_MOVEMENTTYPES_H_INCLUDED

// The records and enumerations the input actions and the character movement
// share: the action keys (the action table's order), one action event, the
// movement modes, directions and the climb test's report.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

enum gEActionKey : TSI32
{
    gEActionKey_Undefined = 0,
    gEActionKey_MoveForward,
    gEActionKey_MoveBackward,
    gEActionKey_MoveLeft,
    gEActionKey_MoveRight,
    gEActionKey_MoveUp,
    gEActionKey_MoveDown, // also the sneak key of the scripts
    gEActionKey_TurnLeft,
    gEActionKey_TurnRight,
    gEActionKey_TurnUp,
    gEActionKey_TurnDown,
    gEActionKey_ZoomIn,
    gEActionKey_ZoomOut,
    gEActionKey_LookBack,
    gEActionKey_Walk,
    gEActionKey_WeaponMode,
    gEActionKey_PrimaryAction,
    gEActionKey_SecondaryAction,
    gEActionKey_QuickUse0,
    gEActionKey_QuickUse9 = gEActionKey_QuickUse0 + 9,
    gEActionKey_QuickBar,
    gEActionKey_Inventory,
    gEActionKey_Map,
    gEActionKey_Log,
    gEActionKey_Equipment,
    gEActionKey_Escape,
    gEActionKey_QuickSave,
    gEActionKey_QuickLoad,
    gEActionKey_Count // 36: also "no such action"
};

enum gEActionKind : TSI32
{
    gEActionKind_None     = 0,
    gEActionKind_Pressed  = 1,
    gEActionKind_Released = 2,
    gEActionKind_Held     = 3, // once a frame for every held key
    gEActionKind_Axis     = 4
};

// One action event. Time: pressed, how long the key had been up; released,
// how long it was held; held, how long it has been down. Value: 1 for keys,
// the axis amount for an axis.
struct gSAction
{
    TSU32 m_u32ActionKey = 0;
    TSU32 m_u32Kind      = 0;
    TSF32 m_fTime        = 0.0f;
    TSF32 m_fValue       = 1.0f;

    gSAction() = default;
    gSAction(TSU32 a_u32Key, TSU32 a_u32Kind, TSF32 a_fTime)
        : m_u32ActionKey(a_u32Key), m_u32Kind(a_u32Kind), m_fTime(a_fTime)
    {
    }
    gSAction(TSU32 a_u32Key, TSU32 a_u32Kind, TSF32 a_fTime, TSF32 a_fValue)
        : m_u32ActionKey(a_u32Key), m_u32Kind(a_u32Kind), m_fTime(a_fTime), m_fValue(a_fValue)
    {
    }
};

struct gSDebugAction
{
    TSU32 m_u32DebugKey = 0;
    TSU32 m_u32Kind     = 0; // 1 pressed, 2 released, 3 held every frame
};

// Two action keys, both undefined by default.
struct gSActionKeyPair
{
    TSU32 m_u32First  = 0;
    TSU32 m_u32Second = 0;
};

enum gECharMovementMode : TSI32
{
    gECharMovementMode_None     = 0,
    gECharMovementMode_Stand    = 1,
    gECharMovementMode_Sneak    = 2,
    gECharMovementMode_Walk     = 3,
    gECharMovementMode_Run      = 4,
    gECharMovementMode_Sprint   = 5,
    gECharMovementMode_Jump     = 6,
    gECharMovementMode_JumpUp   = 7,
    gECharMovementMode_EndVelo  = 10,
    gECharMovementMode_Stance   = 11,
    gECharMovementMode_Levitate = 13,
    gECharMovementMode_Slide    = 14,
    gECharMovementMode_Fall     = 15,
    gECharMovementMode_RagDoll  = 16,
    gECharMovementMode_Count    = 17
};

enum gEDirection : TSI32
{
    gEDirection_None          = 0,
    gEDirection_Forward       = 1,
    gEDirection_Backward      = 2,
    gEDirection_Left          = 3,
    gEDirection_Right         = 4,
    gEDirection_ForwardLeft   = 5,
    gEDirection_ForwardRight  = 6,
    gEDirection_BackwardLeft  = 7,
    gEDirection_BackwardRight = 8
};

enum gEClimbMode : TSI32
{
    gEClimbMode_None      = 0,
    gEClimbMode_Standard1 = 1,
    gEClimbMode_Standard2 = 2,
    gEClimbMode_High      = 3
};

// Navigation offsets store arrays of directions.
TS_DECLARE_PROPERTY_ENUM(gEDirection)

struct gSClimbTestReport
{
    TSI32    m_iResult = 0; // 1, 2 or 3
    TSI32    m_iCount  = 0;
    bCVector m_vecClimbPosition{0.0f, 0.0f, 0.0f};
};

#endif

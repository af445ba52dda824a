#ifndef TS_ANIMATIONSHARED_H_INCLUDED
#define TS_ANIMATIONSHARED_H_INCLUDED

// The enumerations and the play request that the animation module, the
// actor wrapper and their callers share: the eight motion channels of an
// animated character, the owner code of a motion description, the play
// modes, the bounds types and the play request the game fills.

#include "bedrock/kernel/ts_types.h"

namespace eAnimShared
{
    // The eight motion channels; every channel operation ignores other values.
    enum eEMotionType : TSI32
    {
        eEMotionType_Primary1 = 0,
        eEMotionType_Primary2 = 1,
        eEMotionType_Primary3 = 2,
        eEMotionType_Primary4 = 3,
        eEMotionType_Overlay1 = 4,
        eEMotionType_Overlay2 = 5,
        eEMotionType_FadeOut  = 6,
        eEMotionType_Extra    = 7,
        eEMotionType_Count    = 8
    };

    // The two channels of a body part.
    enum eEMotionTypeBodyPart : TSI32
    {
        eEMotionTypeBodyPart_Primary = 0,
        eEMotionTypeBodyPart_Overlay = 1
    };

    // Which game system owns a channel's motion; the engine only sets 2 for a new description.
    enum eEMotionOwner : TSI32
    {
        eEMotionOwner_Engine = 2
    };

    enum eEMotionPlayMode : TSI32
    {
        eEMotionPlayMode_Forward  = 0,
        eEMotionPlayMode_Backward = 1
    };

    // 0: from the node positions; 1: from the deformed mesh.
    enum eEBoundsType : TSI32
    {
        eEBoundsType_Nodes = 0,
        eEBoundsType_Mesh  = 1
    };

    // The play request of the actor wrapper; the values are the game's defaults.
    struct eSMotionPlayBackDesc
    {
        TSF32            m_fBlendInTime  = 0.3f;
        TSF32            m_fBlendOutTime = 0.0f;
        eEMotionPlayMode m_enuPlayMode   = eEMotionPlayMode_Forward;
        TSF32            m_fPlaySpeed    = 1.0f;
        TSI32            m_iLoopCount    = -1; // -1: endless
        TSF32            m_fTargetWeight = 1.0f;
        TSI32            m_iBlendMode    = 1; // 2 selects the kit's additive mode, every other value the normal one
    };
} // namespace eAnimShared

#endif

#ifndef TS_LOOKATCONSTRAINTDATA_H_INCLUDED
#define TS_LOOKATCONSTRAINTDATA_H_INCLUDED

// eAnimShared::eSLookAtConstraintData: one node of a character that turns
// toward what it looks at, with its turning speed factor and its limits in
// radians (X and Y bound the swing, Z the twist). Kept by the motion-actor
// resource, one per constrained node, in the order they are created.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"

namespace eAnimShared
{
    struct eSLookAtConstraintData
    {
        bCString m_strNodeName;
        TSF32    m_fSpeed = 1.0f;
        bCVector m_vecMinAngles;
        bCVector m_vecMaxAngles;
    };
} // namespace eAnimShared

#endif

#ifndef TS_ENTITYDEBUGSTATIC2_H_INCLUDED
#define TS_ENTITYDEBUGSTATIC2_H_INCLUDED

// One line of the entity debug text control's label block: a label and its
// value, each drawn in its own colour. The control hands the script
// "OnGetEntityDebugLines" the address of its bTObjArray of these lines as
// the integer argument; the script appends, the control owns and frees
// the array. The control itself comes with the HUD's windows.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"

struct gSEntityDebugLine
{
    bCString          m_strLabel;
    bCString          m_strValue;
    bCFloatAlphaColor m_LabelColor;
    bCFloatAlphaColor m_ValueColor;
};

#endif

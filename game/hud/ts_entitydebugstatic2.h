#ifndef TS_ENTITYDEBUGSTATIC2_H_INCLUDED
#define TS_ENTITYDEBUGSTATIC2_H_INCLUDED

// One line of the entity debug text control's label block: a label and its
// value, each drawn in its own colour. The control hands the script
// "OnGetEntityDebugLines" the address of its bTObjArray of these lines as
// the integer argument; the script appends, the control owns and frees
// the array.
//
// gCEntityDebugStatic2: the static that shows those lines over the world;
// its least form asks nothing and paints nothing.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

struct gSEntityDebugLine
{
    bCString          m_strLabel;
    bCString          m_strValue;
    bCFloatAlphaColor m_LabelColor;
    bCFloatAlphaColor m_ValueColor;
};

class GAME_EXPORT gCEntityDebugStatic2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCEntityDebugStatic2, eCGuiStatic2)

public:
    gCEntityDebugStatic2();
    ~gCEntityDebugStatic2() override;

public:
    eCScriptProxyScript const & GetDebugLinesScript() const { return m_OnGetEntityDebugLines; }

private:
    eCScriptProxyScript m_OnGetEntityDebugLines;
};

#endif

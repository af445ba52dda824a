#ifndef TS_ENTITYDEBUGSTATIC2_H_INCLUDED
#define TS_ENTITYDEBUGSTATIC2_H_INCLUDED

// One line of the entity debug text control's label block: a label and its
// value, each drawn in its own colour. The control hands the script
// "OnGetEntityDebugLines" the address of its bTObjArray of these lines as
// the integer argument; the script appends, the control owns and frees
// the array.
//
// gCEntityDebugStatic2: the static that shows those lines over the world.
// While the debug module's visible-entities switch is on and the
// application's state flags are clear, every paint labels each entity the
// current camera draws solid (once per render operation): the script gives
// the lines, the control puts "Name" (red) with the entity's name (yellow)
// first and draws the block with a one-pixel black shadow on the desktop,
// its rows centred on a point one metre above the entity and shifted to its
// right as the camera sees it; "World_MCP" goes to the top-left corner. The
// nearest entity is drawn first. An entity the script ignores gets nothing.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

#include <vector>

class IRKGuiDC2;
class IRKGuiDevice2;
class IRKGuiFont2;
class bCVector;
class eCCameraBase;
class eCGeometryEntity;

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
    bEResult PostInitializeProperties() override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    eCScriptProxyScript const & GetDebugLinesScript() const { return m_OnGetEntityDebugLines; }
    eCScriptProxyScript &       AccessDebugLinesScript() { return m_OnGetEntityDebugLines; }

    void OnPaintEntities();
    // The overlay font from the device once; false when it cannot be made.
    bool          EnsureFont(IRKGuiDevice2 * a_pDevice);
    IRKGuiFont2 * GetOverlayFont() const { return m_pFont; }
    // One entity's block on the drawing context, seen by the camera.
    void DrawEntityLines(IRKGuiDC2 * a_pDC, eCGeometryEntity & a_Entity, eCCameraBase const & a_Camera);

    // Nearest first by squared distance to the position; equal distances
    // keep their order.
    static void SortByDistance(std::vector<eCGeometryEntity *> & a_arrEntities, bCVector const & a_vecCamera);
    // The point of the entity's space in screen pixels, moved 50 units to
    // the right of the entity as the camera sees it.
    static bCVector ProjectEntityPoint(eCCameraBase const & a_Camera, eCGeometryEntity const & a_Entity,
                                       bCVector const & a_vecPoint);

private:
    eCScriptProxyScript m_OnGetEntityDebugLines;
    IRKGuiFont2 *       m_pFont = nullptr;
};

#endif

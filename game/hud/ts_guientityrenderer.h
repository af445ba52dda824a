#ifndef TS_GUIENTITYRENDERER_H_INCLUDED
#define TS_GUIENTITYRENDERER_H_INCLUDED

// gCGUIEntityRenderer: the GUI's drawing of texts at entities (entity names
// and the editor's marks). Made on first use and kept for the process.
// Any code may queue a message during a frame: a text at a point in the
// entity's frame (its world matrix is copied when the message is queued),
// shifted by an offset in view space. Registered with the GUI device as a
// draw callback, the renderer projects each message at the start of the
// next GUI frame, draws it centred above the point with a one-pixel black
// outline and forgets the queue, so that a lasting label is queued again
// every frame. While entity-name rendering is off (it is on by default)
// nothing is queued; what is queued already is still drawn. Without a font
// nothing is drawn and the queue waits.
//
// Main thread only.

#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "game_export.h"

class eCEntity;
class eCSprite;
class IRKGuiFont2;

class GAME_EXPORT gCGUIEntityRenderer : public eIGuiDrawCallback
{
public:
    struct gSScreenMessage
    {
        eCEntity *      m_pEntity = nullptr;
        bCMatrix        m_matWorld;
        bCVector        m_vecPoint;
        bCVector        m_vecOffset;
        bCUnicodeString m_strText;
        // Drawn in front of everything; else at its projected depth.
        TSBool m_bFlag    = TSFalse;
        TSU32  m_u32Color = 0;
        TSF32  m_fAlpha   = 1.0f;
    };

    // How a label would show an entity (GetAttitude).
    enum EAttitude : TSI32
    {
        // No label: no entity, no interaction component, or one whose
        // focus name is disabled.
        EAttitude_None    = -1,
        EAttitude_Neutral = 0,
        // A character while the session has a player.
        EAttitude_Character = 1
    };

    // The text format of every draw.
    static constexpr TSU32 ms_u32TextFormat = 0x10000000;
    // The outline's colour before the alpha scaling.
    static constexpr TSU32 ms_u32OutlineColor = 0xFF000000;
    // The system font made when the GUI has no "FNT_FOCUS".
    static char const * GetFallbackFaceName() { return "Kalder Sans"; }

public:
    static gCGUIEntityRenderer * GetInstance();

public:
    // Takes the font ("FNT_FOCUS", else a system font) and registers with
    // the GUI module's device; true.
    bool Create();
    // Unregisters, gives the font back, drops the queue, names on again.
    void Destroy();

    // Queues one message; false (and nothing queued) while entity names are
    // not rendered, or without an entity.
    TSBool AddScreenMessage(eCEntity * a_pEntity, bCVector const & a_vecPoint, bCVector const & a_vecOffset,
                            bCUnicodeString const & a_strText, TSBool a_bFlag, TSU32 a_u32Color, TSF32 a_fAlpha);
    TSBool GetRenderEntityNames() const { return m_bRenderEntityNames; }
    void   SetRenderEntityNames(TSBool a_bRender) { m_bRenderEntityNames = a_bRender; }
    // What waits for the next GUI frame, in the order queued.
    std::vector<gSScreenMessage> const & GetQueuedMessages() const { return m_arrQueue; }
    // Drops what is queued without drawing it.
    void BeginFrame() { m_arrQueue.clear(); }

    // Draws every queued message in order, empties the queue and flushes
    // the sprite; false without a font or device. The queue holds one
    // frame's messages: a frame that cannot draw drops them, so a renderer
    // without a font does not grow its queue frame after frame.
    bool          DrawScreenMessages(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite);
    IRKGuiFont2 * GetFont() const { return m_pFont; }
    bool          IsRegistered() const { return m_pDevice != nullptr; }

    // The entity is the focus module's focus entity (false without a
    // focus module or entity).
    bool IsFocus(eCEntity const * a_pEntity) const;
    // The entity's script routine is in the AI mode Dead; false without
    // one, and for null.
    bool IsDead(eCEntity const * a_pEntity) const;
    // None for null, for an entity without an interaction component and
    // for one whose focus name type is Disable; otherwise Character for an
    // entity with an NPC component while the session has a player, else
    // Neutral.
    EAttitude GetAttitude(eCEntity const * a_pEntity) const;

    // The GUI device's frame hooks: the depth state for the texts (write
    // on, test less-or-equal) and an identity view around the drawing,
    // each restored afterwards. Nothing is drawn without the graphics
    // admin (the frame's messages are dropped).
    void OnBeginFrame(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite) override;
    void OnEndFrame(eCGuiDevice2 *, eCSprite *) override {}

    // The text's rectangle centred above the screen point of the message,
    // and the point's projected depth; true.
    bool CalcTextRect(eCGuiDevice2 * a_pDevice, bCMatrix const & a_matWorld, bCVector const & a_vecPoint,
                      bCVector const & a_vecOffset, bCUnicodeString const & a_strText, bCRect & a_Rect,
                      TSF32 & a_fDepth);

protected:
    // Entity names on, the font and the device forgotten (nothing
    // released, nothing unregistered), the queue emptied.
    void Invalidate();
    // The four outline draws and the text; false for an empty text.
    bool DrawScreenMessage(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite, gSScreenMessage const & a_Message);

private:
    // The current camera's matrices and screen mapping, taken once a frame.
    struct SFrameView;
    static void FillFrameView(SFrameView & a_View);
    void        ProjectText(SFrameView const & a_View, eCGuiDevice2 * a_pDevice, bCMatrix const & a_matWorld,
                            bCVector const & a_vecPoint, bCVector const & a_vecOffset, bCUnicodeString const & a_strText,
                            bCRect & a_Rect, TSF32 & a_fDepth);
    bool        DrawInView(SFrameView const & a_View, eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite,
                           gSScreenMessage const & a_Message);

    gCGUIEntityRenderer()                                        = default;
    ~gCGUIEntityRenderer()                                       = default;
    gCGUIEntityRenderer(gCGUIEntityRenderer const &)             = delete;
    gCGUIEntityRenderer & operator=(gCGUIEntityRenderer const &) = delete;

private:
    std::vector<gSScreenMessage> m_arrQueue;
    TSBool                       m_bRenderEntityNames = TSTrue;
    IRKGuiFont2 *                m_pFont              = nullptr;
    eCGuiDevice2 *               m_pDevice            = nullptr;
};

#endif

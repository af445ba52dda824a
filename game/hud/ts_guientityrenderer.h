#ifndef TS_GUIENTITYRENDERER_H_INCLUDED
#define TS_GUIENTITYRENDERER_H_INCLUDED

// gCGUIEntityRenderer: the GUI's drawing of texts at entities (entity names
// and the editor's marks). Made on first use and kept for the process.
// Only the queue is here so far: a message waits for the next GUI frame,
// which draws it at the screen projection of the point (in the entity's
// frame) shifted by the offset, and empties the queue. While entity-name
// rendering is off (it is on by default) nothing is queued. The HUD's
// drawing completes the class in place.

#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_vector.h"
#include "game_export.h"

class eCEntity;

class GAME_EXPORT gCGUIEntityRenderer
{
public:
    struct gSScreenMessage
    {
        eCEntity *      m_pEntity = nullptr;
        bCVector        m_vecPoint;
        bCVector        m_vecOffset;
        bCUnicodeString m_strText;
        TSBool          m_bFlag    = TSFalse;
        TSU32           m_u32Color = 0;
        TSF32           m_fAlpha   = 1.0f;
    };

public:
    static gCGUIEntityRenderer * GetInstance();

public:
    // Started by the HUD module; stopping empties the queue.
    void Create() {}
    void Destroy() { m_arrQueue.clear(); }

    // Queues one message; false (and nothing queued) while entity names are
    // not rendered, or without an entity.
    TSBool AddScreenMessage(eCEntity * a_pEntity, bCVector const & a_vecPoint, bCVector const & a_vecOffset,
                            bCUnicodeString const & a_strText, TSBool a_bFlag, TSU32 a_u32Color, TSF32 a_fAlpha);
    TSBool GetRenderEntityNames() const { return m_bRenderEntityNames; }
    void   SetRenderEntityNames(TSBool a_bRender) { m_bRenderEntityNames = a_bRender; }
    // What waits for the next GUI frame, in the order queued.
    std::vector<gSScreenMessage> const & GetQueuedMessages() const { return m_arrQueue; }
    // The start of a GUI frame: the queue is drawn and emptied.
    void BeginFrame();

private:
    std::vector<gSScreenMessage> m_arrQueue;
    TSBool                       m_bRenderEntityNames = TSTrue;
};

#endif

#include "game/hud/ts_guientityrenderer.h"

gCGUIEntityRenderer * gCGUIEntityRenderer::GetInstance()
{
    // Never destroyed: components of any library may queue until the end.
    static gCGUIEntityRenderer * const s_pInstance = new gCGUIEntityRenderer;
    return s_pInstance;
}

TSBool gCGUIEntityRenderer::AddScreenMessage(eCEntity * a_pEntity, bCVector const & a_vecPoint,
                                             bCVector const & a_vecOffset, bCUnicodeString const & a_strText,
                                             TSBool a_bFlag, TSU32 a_u32Color, TSF32 a_fAlpha)
{
    // A message belongs to an entity: none, nothing to draw it over.
    if (!m_bRenderEntityNames || !a_pEntity)
        return TSFalse;
    gSScreenMessage Message;
    Message.m_pEntity   = a_pEntity;
    Message.m_vecPoint  = a_vecPoint;
    Message.m_vecOffset = a_vecOffset;
    Message.m_strText   = a_strText;
    Message.m_bFlag     = a_bFlag;
    Message.m_u32Color  = a_u32Color;
    Message.m_fAlpha    = a_fAlpha;
    m_arrQueue.push_back(Message);
    return TSTrue;
}

void gCGUIEntityRenderer::BeginFrame()
{
    m_arrQueue.clear();
}

/*
 * Draws queued texts over entities when the GUI device begins a frame. Create takes a font and
 * registers the renderer with the device; AddScreenMessage then collects records in m_arrQueue
 * until the device calls OnBeginFrame. That sets the mixer's states and calls DrawScreenMessages,
 * which reads the camera once and puts each record through ProjectText, for its rectangle and
 * depth, and then through the outline and text draws. Destroy must give back the font and the
 * registration before Invalidate forgets both pointers.
 */
#include "game/hud/ts_guientityrenderer.h"

#include <cmath>

#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/resources/font/ts_guifont2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"

namespace
{
    // The point times the matrix (rows: axes, then the translation).
    bCVector EntityRendererTransform(bCMatrix const & a_mat, bCVector const & a_vec)
    {
        // The point stands on the left as a row with weight 1, so in nested calls the inner matrix
        // applies first: ProjectText goes through world, then view.
        return bCVector(
            a_vec.GetX() * a_mat(0, 0) + a_vec.GetY() * a_mat(1, 0) + a_vec.GetZ() * a_mat(2, 0) + a_mat(3, 0),
            a_vec.GetX() * a_mat(0, 1) + a_vec.GetY() * a_mat(1, 1) + a_vec.GetZ() * a_mat(2, 1) + a_mat(3, 1),
            a_vec.GetX() * a_mat(0, 2) + a_vec.GetY() * a_mat(1, 2) + a_vec.GetZ() * a_mat(2, 2) + a_mat(3, 2));
    }

    // The same with the perspective division; a weight too near 0 gives
    // the origin.
    bCVector EntityRendererProject(bCMatrix const & a_mat, bCVector const & a_vec)
    {
        bCVector const vecOut = EntityRendererTransform(a_mat, a_vec);
        // The fourth column gives the weight, which EntityRendererTransform leaves out of its
        // result.
        TSF32 const    fW =
            a_vec.GetX() * a_mat(0, 3) + a_vec.GetY() * a_mat(1, 3) + a_vec.GetZ() * a_mat(2, 3) + a_mat(3, 3);
        // Tested before the division, so that a weight of 0 cannot produce infinite coordinates,
        // which ProjectText would then convert to integers.
        if (std::fabs(fW) < 0.00001f)
            return bCVector(0.0f, 0.0f, 0.0f);
        return bCVector(vecOut.GetX() / fW, vecOut.GetY() / fW, vecOut.GetZ() / fW);
    }

    // The alpha channel times the factor, through a float colour.
    TSU32 EntityRendererScaleAlpha(TSU32 a_u32Color, TSF32 a_fAlpha)
    {
        // Example: 0xFF000000 with the factor 0.5 gives 0.5, then 127.5, cut to 127, so the result
        // is 0x7F000000.
        TSF32 const fAlpha = static_cast<TSF32>(a_u32Color >> 24) / 255.0f * a_fAlpha;
        // Clamped before the shift: a factor above 1 cannot push the value past one byte, and a
        // negative one gives full transparency.
        TSF32 const fByte  = fAlpha <= 0.0f ? 0.0f : (fAlpha >= 1.0f ? 255.0f : fAlpha * 255.0f);
        return (a_u32Color & 0x00FFFFFFu) | (static_cast<TSU32>(fByte) << 24);
    }
} // namespace

// What ProjectText needs of the camera, copied so that all messages of one DrawScreenMessages call
// are placed with the same view.
struct gCGUIEntityRenderer::SFrameView
{
    // While this is false the other members keep their initial values and ProjectText does not
    // read them.
    bool     m_bCamera = false;
    bCMatrix m_matView;
    bCMatrix m_matProjection;
    // Kept as floats because ProjectText halves them: a width of 801 has its centre at 400.5.
    TSF32    m_fWidth  = 0.0f;
    TSF32    m_fHeight = 0.0f;
    TSF32    m_fLeft   = 0.0f;
    TSF32    m_fTop    = 0.0f;
};

gCGUIEntityRenderer * gCGUIEntityRenderer::GetInstance()
{
    // Never destroyed: components of any library may queue until the end.
    static gCGUIEntityRenderer * const s_pInstance = new gCGUIEntityRenderer;
    return s_pInstance;
}

bool gCGUIEntityRenderer::Create()
{
    eCGuiModule2 * pGui    = eCGuiModule2::GetInstance();
    eCGuiDevice2 * pDevice = pGui ? pGui->GetDevice() : nullptr;
    // A font already held is kept, so calling Create again takes no second reference.
    if (!m_pFont && pDevice)
    {
        eCGuiFontProxy2 const Focus(bCString("FNT_FOCUS"));
        eCGuiFont2 *          pFocus = Focus.GetFont() ? Focus.GetFont()->GetFont() : nullptr;
        if (pFocus)
        {
            // The proxy is a local object, so the renderer takes a reference of its own. Destroy
            // then releases this font in the same way as one made in the other branch.
            pFocus->AddRef();
            m_pFont = pFocus;
        }
        else
        {
            // Zeroed first, so the fields not set below stay 0 and the copied face name ends with
            // a terminator.
            LOGFONTW Font       = {};
            // In a LOGFONTW a negative height means the character height, a positive one the cell
            // height.
            Font.lfHeight       = -16;
            Font.lfWeight       = 600;
            Font.lfCharSet      = 1;
            Font.lfOutPrecision = 4;
            Font.lfQuality      = 5;
            char const * pcFace = GetFallbackFaceName();
            // Widens the name byte by byte, through unsigned char so that a byte above 127 does
            // not turn negative. Stopping at LF_FACESIZE - 1 leaves room for the terminator.
            for (TSI32 i = 0; pcFace[i] && i < LF_FACESIZE - 1; ++i)
                Font.lfFaceName[i] = static_cast<TSWChar>(static_cast<unsigned char>(pcFace[i]));
            m_pFont = static_cast<IRKGuiDevice2 *>(pDevice)->CreateFontW(Font);
        }
    }
    // Calling Create again with the same device registers nothing twice. With a different device
    // the callback leaves the old one before it joins the new one.
    if (pDevice && m_pDevice != pDevice)
    {
        if (m_pDevice)
            m_pDevice->UnRegisterDrawCallback(this);
        pDevice->RegisterDrawCallback(this);
        m_pDevice = pDevice;
    }
    // Also true when there was no GUI module or device. Nothing was taken then, and a later call
    // tries again.
    return true;
}

void gCGUIEntityRenderer::Destroy()
{
    // The device registered with may have gone with its module; only a
    // device the GUI module still has is told.
    eCGuiModule2 * pGui = eCGuiModule2::GetInstance();
    if (m_pDevice && pGui && pGui->GetDevice() == m_pDevice)
        m_pDevice->UnRegisterDrawCallback(this);
    m_pDevice = nullptr;
    // The release must come before Invalidate, which only sets the pointer to null and would lose
    // the reference.
    if (m_pFont)
        m_pFont->Release();
    Invalidate();
}

void gCGUIEntityRenderer::Invalidate()
{
    m_pDevice            = nullptr;
    m_pFont              = nullptr;
    m_bRenderEntityNames = TSTrue;
    m_arrQueue.clear();
}

bool gCGUIEntityRenderer::IsFocus(eCEntity const * a_pEntity) const
{
    gCFocusModule2 const * const pFocus = gCFocusModule2::GetInstance();
    return a_pEntity && pFocus && pFocus->GetFocusEntity() == a_pEntity;
}

bool gCGUIEntityRenderer::IsDead(eCEntity const * a_pEntity) const
{
    if (!a_pEntity)
        return false;
    auto const * const pRoutine =
        static_cast<gCScriptRoutine_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
    return pRoutine && pRoutine->GetAIMode() == gEAIMode_Dead;
}

gCGUIEntityRenderer::EAttitude gCGUIEntityRenderer::GetAttitude(eCEntity const * a_pEntity) const
{
    if (!a_pEntity)
        return EAttitude_None;
    auto const * const pInteraction =
        static_cast<gCInteraction_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_Interaction));
    if (!pInteraction || pInteraction->GetFocusNameType() == gEFocusNameType_Disable)
        return EAttitude_None;
    gCSession const * const pSession = gCSession::GetInstance();
    bool const              bPlayer  = pSession && pSession->GetPlayer();
    // The && binds tighter than the ?:, so both conditions must hold for Character: an NPC while
    // the session has no player is Neutral.
    return a_pEntity->GetPropertySet(eEPropertySetType_NPC) && bPlayer ? EAttitude_Character : EAttitude_Neutral;
}

TSBool gCGUIEntityRenderer::AddScreenMessage(eCEntity * a_pEntity, bCVector const & a_vecPoint,
                                             bCVector const & a_vecOffset, bCUnicodeString const & a_strText,
                                             TSBool a_bFlag, TSU32 a_u32Color, TSF32 a_fAlpha)
{
    // A message belongs to an entity: none, nothing to draw it over.
    if (!m_bRenderEntityNames || !a_pEntity)
        return TSFalse;
    // Filled in its place in the queue: no second copy of the record.
    gSScreenMessage & Message = m_arrQueue.emplace_back();
    // Stored for those who read the queue; the drawing works from the copied fields and does not
    // touch the entity again.
    Message.m_pEntity         = a_pEntity;
    // The matrix is copied now, so a later move of the entity does not shift this text. An entity
    // that is not a geometry entity gets the identity, which makes a_vecPoint a world position.
    if (a_pEntity->IsKindOf(&eCGeometryEntity::GetThisType()))
        Message.m_matWorld = static_cast<eCGeometryEntity *>(a_pEntity)->GetWorldMatrix();
    else
        Message.m_matWorld.SetIdentity();
    Message.m_vecPoint  = a_vecPoint;
    Message.m_vecOffset = a_vecOffset;
    Message.m_strText   = a_strText;
    Message.m_bFlag     = a_bFlag;
    Message.m_u32Color  = a_u32Color;
    Message.m_fAlpha    = a_fAlpha;
    return TSTrue;
}

void gCGUIEntityRenderer::OnBeginFrame(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite)
{
    eCGfxMixerAdmin * pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer)
    {
        m_arrQueue.clear();
        return;
    }
    // The mixer's depth states are read here before they are changed, so that they can be put back
    // after the drawing.
    eCGfxShared::eEMasterWrite   enuWrite = eCGfxShared::eEMasterWrite_None;
    eCGfxShared::eEMasterCmpFunc enuTest  = eCGfxShared::eEMasterCmpFunc_None;
    pMixer->GetMasterDepthWrite(enuWrite);
    pMixer->GetMasterDepthTesting(enuTest);
    pMixer->SetMasterDepthWrite(eCGfxShared::eEMasterWrite_On);
    pMixer->SetMasterDepthTesting(static_cast<eCGfxShared::eEMasterCmpFunc>(4)); // less or equal
    bCMatrix matView;
    pMixer->GetViewMatrix(matView);
    // ProjectText applies the camera's view itself and yields screen positions; a second view
    // transform would displace the texts.
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    pMixer->SetViewMatrix(matIdentity);
    // This flushes the sprite before it returns, so what the sprite has collected is drawn before
    // the states below are put back.
    DrawScreenMessages(a_pDevice, a_pSprite);
    pMixer->SetViewMatrix(matView);
    pMixer->SetMasterDepthWrite(enuWrite);
    pMixer->SetMasterDepthTesting(enuTest);
}

bool gCGUIEntityRenderer::DrawScreenMessages(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite)
{
    if (!m_pFont || !a_pDevice)
    {
        m_arrQueue.clear();
        return false;
    }
    SFrameView View;
    FillFrameView(View);
    for (gSScreenMessage const & Message : m_arrQueue)
        DrawInView(View, a_pDevice, a_pSprite, Message);
    m_arrQueue.clear();
    if (a_pSprite)
    {
        // Flushed first, then reset: the reset takes away the depth that the last message left in
        // the sprite's transform.
        a_pSprite->Flush();
        a_pSprite->ResetTransform();
    }
    return true;
}

void gCGUIEntityRenderer::FillFrameView(SFrameView & a_View)
{
    eCApplication * pApp    = eCApplication::GetInstance();
    eCCameraBase *  pCamera = pApp ? pApp->GetCurrentCamera() : nullptr;
    a_View.m_bCamera        = pCamera != nullptr;
    if (!pCamera)
        return;
    bCRect const & Screen  = pCamera->GetScreen();
    a_View.m_fWidth        = static_cast<TSF32>(Screen.GetWidth());
    a_View.m_fHeight       = static_cast<TSF32>(Screen.GetHeight());
    a_View.m_fLeft         = static_cast<TSF32>(Screen.GetLeft());
    a_View.m_fTop          = static_cast<TSF32>(Screen.GetTop());
    a_View.m_matView       = pCamera->GetViewMatrix();
    a_View.m_matProjection = pCamera->GetProjectionMatrix();
}

bool gCGUIEntityRenderer::CalcTextRect(eCGuiDevice2 * a_pDevice, bCMatrix const & a_matWorld,
                                       bCVector const & a_vecPoint, bCVector const & a_vecOffset,
                                       bCUnicodeString const & a_strText, bCRect & a_Rect, TSF32 & a_fDepth)
{
    // Reads the camera anew for this one text. The size comes from m_pFont, so the result depends
    // on the font Create took.
    SFrameView View;
    FillFrameView(View);
    ProjectText(View, a_pDevice, a_matWorld, a_vecPoint, a_vecOffset, a_strText, a_Rect, a_fDepth);
    return true;
}

void gCGUIEntityRenderer::ProjectText(SFrameView const & a_View, eCGuiDevice2 * a_pDevice, bCMatrix const & a_matWorld,
                                      bCVector const & a_vecPoint, bCVector const & a_vecOffset,
                                      bCUnicodeString const & a_strText, bCRect & a_Rect, TSF32 & a_fDepth)
{
    // Without a camera the point stays here, and the text is centred above 0, 0 with depth 0.
    bCVector vecScreen(0.0f, 0.0f, 0.0f);
    if (a_View.m_bCamera)
    {
        TSF32 const fWidth  = a_View.m_fWidth;
        TSF32 const fHeight = a_View.m_fHeight;
        // World first, then view. The offset is added after both, so it runs along the camera's
        // axes and does not turn with the entity.
        bCVector vecView = EntityRendererTransform(a_View.m_matView, EntityRendererTransform(a_matWorld, a_vecPoint));
        vecView += a_vecOffset;
        bCVector const vecClip = EntityRendererProject(a_View.m_matProjection, vecView);
        // Maps -1..1 to the camera's screen rectangle and turns y over, since screen y grows
        // downwards. For 800 by 600 at 0, 0: x 0 gives 400 and x 1 gives 800, while y 1 gives 0
        // and y -1 gives 600. Z passes through as the depth.
        vecScreen              = bCVector(vecClip.GetX() * (fWidth / 2.0f) + (a_View.m_fLeft + fWidth / 2.0f),
                                          vecClip.GetY() * (-fHeight / 2.0f) + (a_View.m_fTop + fHeight / 2.0f), vecClip.GetZ());
    }
    tagRECT Text = {0, 0, 0, 0};
    static_cast<IRKGuiDevice2 *>(a_pDevice)->CalcTextRectW(m_pFont, a_strText.GetText(), a_strText.GetLength(), &Text,
                                                           0, 0);
    // Only the size is taken from the measured rectangle; the position comes from the projected
    // point.
    TSI32 const iWidth  = Text.right - Text.left;
    TSI32 const iHeight = Text.bottom - Text.top;
    // Example: a text of 100 by 20 at the point 400, 300 gets the rectangle 350, 280 to 450, 300,
    // so its bottom edge rests on the point.
    TSI32 const iX      = static_cast<TSI32>(vecScreen.GetX()) - iWidth / 2;
    TSI32 const iY      = static_cast<TSI32>(vecScreen.GetY()) - iHeight;
    a_Rect              = bCRect(iX, iY, iX + iWidth, iY + iHeight);
    a_fDepth            = vecScreen.GetZ();
}

bool gCGUIEntityRenderer::DrawScreenMessage(eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite,
                                            gSScreenMessage const & a_Message)
{
    // Takes a view for this single message; the queue shares one view and calls DrawInView
    // directly.
    SFrameView View;
    FillFrameView(View);
    return DrawInView(View, a_pDevice, a_pSprite, a_Message);
}

bool gCGUIEntityRenderer::DrawInView(SFrameView const & a_View, eCGuiDevice2 * a_pDevice, eCSprite * a_pSprite,
                                     gSScreenMessage const & a_Message)
{
    if (a_Message.m_strText.IsEmpty())
        return false;
    bCRect Rect(0, 0, 0, 0);
    TSF32  fDepth = 0.0f;
    ProjectText(a_View, a_pDevice, a_Message.m_matWorld, a_Message.m_vecPoint, a_Message.m_vecOffset,
                a_Message.m_strText, Rect, fDepth);
    TSU32 u32Text    = a_Message.m_u32Color;
    TSU32 u32Outline = ms_u32OutlineColor;
    // At exactly 1 the colours stay untouched and skip the float conversion. Otherwise the outline
    // fades with the text, so no dark frame remains around a faint label.
    if (a_Message.m_fAlpha != 1.0f)
    {
        u32Text    = EntityRendererScaleAlpha(u32Text, a_Message.m_fAlpha);
        u32Outline = EntityRendererScaleAlpha(u32Outline, a_Message.m_fAlpha);
    }
    if (a_pSprite)
    {
        // Row 3 holds the translation, so element (3, 2) moves the text in z only. With m_bFlag
        // set it stays at 0.
        bCMatrix matSprite;
        matSprite.SetIdentity();
        // Not on top: at its depth, behind nearer geometry.
        if (!a_Message.m_bFlag)
            matSprite(3, 2) = fDepth;
        a_pSprite->SetTransform(&matSprite);
    }
    // Four copies, each shifted diagonally by one pixel: with the rectangle at 350, 280 the first
    // lands at 349, 279.
    static TSI32 const s_arrOutline[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    IRKGuiDevice2 *    pDevice            = a_pDevice;
    TSWChar const *    pText              = a_Message.m_strText.GetText();
    TSI32 const        iLength            = a_Message.m_strText.GetLength();
    for (auto const & Offset : s_arrOutline)
    {
        // Each copy gets a fresh rectangle computed from Rect, so the shifts do not add up.
        tagRECT Moved = {Rect.GetLeft() + Offset[0], Rect.GetTop() + Offset[1], Rect.GetRight() + Offset[0],
                         Rect.GetBottom() + Offset[1]};
        pDevice->DrawTextW(m_pFont, pText, iLength, &Moved, u32Outline, ms_u32TextFormat, 0);
    }
    tagRECT Final = Rect;
    // Drawn last, to cover the outline copies. All five draws share one depth, so the text relies
    // on the less-or-equal test set in OnBeginFrame; a strict less would reject it where the
    // outline has already written depth.
    pDevice->DrawTextW(m_pFont, pText, iLength, &Final, u32Text, ms_u32TextFormat, 0);
    return true;
}

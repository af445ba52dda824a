/*
 * Paints debug text for entities straight onto the desktop window when the control gets a paint
 * message. MsgProcW passes that message to OnPaintEntities, which gathers entities from the
 * current camera's solid render list, sorts them, makes the font on first need and borrows one
 * device context for the whole pass. DrawEntityLines then asks the script for an entity's lines
 * and lays them out at the point ProjectEntityPoint gives. Of the control's own members, just the
 * font and the script proxy outlast a paint; the entity list and the lines are gathered anew.
 */
#include "game/hud/ts_entitydebugstatic2.h"

#include <algorithm>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/app/ts_application.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/core/ts_debugmodule.h"
#include "panelkit/ts_guidevice.h"
#include "winframe/ts_dc.h"
#include "winframe/ts_wnd.h"

namespace
{
    TSU32 DebugLineColor(bCFloatAlphaColor const & a_Color)
    {
        return bCByteAlphaColor(a_Color).GetColor_ARGB_8888();
    }

    void DrawShadowedText(bCFloatAlphaColor const & a_Color, IRKGuiDC2 * a_pDC, IRKGuiFont2 * a_pFont,
                          bCRect const & a_Rect, bCString const & a_strText)
    {
        TSU32 const  u32Color  = DebugLineColor(a_Color);
        // Keeps the alpha byte and clears the colour, so the shadow fades with its text:
        // 0x80FF0000 gives 0x80000000.
        TSU32 const  u32Shadow = u32Color & 0xFF000000u;
        bCRect const Shadow(a_Rect.GetLeft() + 1, a_Rect.GetTop() + 1, a_Rect.GetRight() + 1, a_Rect.GetBottom() + 1);
        // The shadow goes first so that the text, one pixel up and left, covers it.
        a_pDC->DrawTextA(a_pFont, &Shadow, a_strText.GetText(), -1, u32Shadow, u32Shadow, 0x20);
        a_pDC->DrawTextA(a_pFont, &a_Rect, a_strText.GetText(), -1, u32Color, u32Color, 0x20);
    }

    TSI32 DebugTextWidth(IRKGuiDC2 * a_pDC, IRKGuiFont2 * a_pFont, bCString const & a_strText)
    {
        tagRECT Rect{};
        a_pDC->CalcTextRectA(a_pFont, a_strText.GetText(), -1, &Rect, 0x20, 0);
        return Rect.right - Rect.left;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEntityDebugStatic2, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCEntityDebugStatic2, m_OnGetEntityDebugLines, "OnGetEntityDebugLines", "Events", "",
                       bEPropertyType_Category, 0);
}

gCEntityDebugStatic2::gCEntityDebugStatic2() : m_OnGetEntityDebugLines(bCString("OnGetEntityDebugLines")) {}

gCEntityDebugStatic2::~gCEntityDebugStatic2()
{
    // Gives back the font from CreateFontW; the pointer is still null when no paint got as far as
    // needing one.
    if (m_pFont)
        m_pFont->Release();
}

bEResult gCEntityDebugStatic2::PostInitializeProperties()
{
    m_OnGetEntityDebugLines.SetScript(bCString("OnGetEntityDebugLines"));
    return eCGuiStatic2::PostInitializeProperties();
}

LRESULT gCEntityDebugStatic2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Message 15 is the Windows paint message. It is answered here and does not reach the base
    // class, so the static's usual painting does not run.
    if (a_u32Message != 15)
        return eCGuiStatic2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    OnPaintEntities();
    return 0;
}

bool gCEntityDebugStatic2::EnsureFont(IRKGuiDevice2 * a_pDevice)
{
    // A font made earlier is kept, and then the device may be null. After a failure the pointer
    // stays null, so the next paint tries again.
    if (m_pFont)
        return true;
    if (!a_pDevice)
        return false;
    LOGFONTW Font{};
    // A negative height asks Windows for the character height rather than the cell height.
    Font.lfHeight           = -12;
    Font.lfWeight           = 500;
    Font.lfCharSet          = 1;
    Font.lfOutPrecision     = 4;
    Font.lfQuality          = 5;
    char16_t const acFace[] = u"Kalder Sans";
    // Copies unit by unit, terminator included, and stops at the end of the name or of the fixed
    // field, whichever comes first.
    for (std::size_t i = 0; i < sizeof(acFace) / sizeof(acFace[0]) && i < LF_FACESIZE; ++i)
        Font.lfFaceName[i] = acFace[i];
    Font.lfFaceName[LF_FACESIZE - 1] = 0;
    m_pFont                          = a_pDevice->CreateFontW(Font);
    return m_pFont != nullptr;
}

void gCEntityDebugStatic2::SortByDistance(std::vector<eCGeometryEntity *> & a_arrEntities, bCVector const & a_vecCamera)
{
    // A local copy per paint: the order never depends on an earlier paint.
    bCVector const vecCamera = a_vecCamera;
    auto const     Distance  = [&vecCamera](eCGeometryEntity const * a_pEntity)
    {
        bCVector const & vecPosition = a_pEntity->GetWorldMatrix().GetTranslation();
        TSF32 const      fX          = vecPosition.GetX() - vecCamera.GetX();
        TSF32 const      fY          = vecPosition.GetY() - vecCamera.GetY();
        TSF32 const      fZ          = vecPosition.GetZ() - vecCamera.GetZ();
        // The squared distance gives the same order without a root: offsets (3, 4, 0) give 25 and
        // sort before (6, 0, 0) with 36.
        return fX * fX + fY * fY + fZ * fZ;
    };
    std::stable_sort(a_arrEntities.begin(), a_arrEntities.end(),
                     [&Distance](eCGeometryEntity const * a_pA, eCGeometryEntity const * a_pB)
                     { return Distance(a_pA) < Distance(a_pB); });
}

bCVector gCEntityDebugStatic2::ProjectEntityPoint(eCCameraBase const & a_Camera, eCGeometryEntity const & a_Entity,
                                                  bCVector const & a_vecPoint)
{
    bCRect const Screen  = a_Camera.GetScreen();
    TSF32 const  fWidth  = static_cast<TSF32>(Screen.GetWidth());
    TSF32 const  fHeight = static_cast<TSF32>(Screen.GetHeight());
    bCMatrix     matScreen;
    // Maps the projected range -1 to 1 onto the screen rectangle; the height is negative because
    // screen rows count downwards. For an 800 by 600 screen at the origin, x = -1 lands on 0 and x
    // = 1 on 800, while y = 1 lands on 0 and y = -1 on 600.
    matScreen.SetToScaling(bCVector(fWidth * 0.5f, fHeight * -0.5f, 1.0f));
    matScreen.AccessTranslation() = bCVector(static_cast<TSF32>(Screen.GetLeft()) + fWidth * 0.5f,
                                             static_cast<TSF32>(Screen.GetTop()) + fHeight * 0.5f, 0.0f);
    bCMatrix matShift;
    matShift.SetToTranslation(bCVector(50.0f, 0.0f, 0.0f));
    // The point passes through these factors from last to first: world, view, shift, projection,
    // screen. The shift must stay between view and projection, or it would no longer follow the
    // camera's right.
    matScreen *= a_Camera.GetProjectionMatrix();
    matScreen *= matShift;
    matScreen *= a_Camera.GetViewMatrix();
    matScreen *= a_Entity.GetWorldMatrix();
    bCVector vecScreen;
    vecScreen.SetTransformed(a_vecPoint, matScreen);
    return vecScreen;
}

void gCEntityDebugStatic2::DrawEntityLines(IRKGuiDC2 * a_pDC, eCGeometryEntity & a_Entity,
                                           eCCameraBase const & a_Camera)
{
    if (!a_pDC || !m_pFont || !m_OnGetEntityDebugLines.IsScriptValid())
        return;
    // The array lives on this call's stack, so the script must not keep its address after
    // returning.
    bTObjArray<gSEntityDebugLine> arrLines;
    if (m_OnGetEntityDebugLines.CallScript(&a_Entity, nullptr, reinterpret_cast<std::intptr_t>(&arrLines)) == 0 ||
        arrLines.GetCount() == 0)
        return;
    gSEntityDebugLine Name;
    Name.m_strLabel   = bCString("Name");
    Name.m_strValue   = a_Entity.GetName();
    Name.m_LabelColor = bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f);
    Name.m_ValueColor = bCFloatAlphaColor(1.0f, 1.0f, 0.0f, 1.0f);
    // The name row goes in after the empty check, so an entity without script lines gets no lone
    // name, and before measuring, so it counts towards widths and height.
    arrLines.InsertAt(0, Name);

    TSI32 const iHeight = a_pDC->CalcFontHeight(m_pFont, 0);
    TSI32       iLabels = 0;
    TSI32       iValues = 0;
    // The widest label and the widest value set the two column widths for the whole block.
    for (TSI32 i = 0; i < arrLines.GetCount(); ++i)
    {
        iLabels = std::max(iLabels, DebugTextWidth(a_pDC, m_pFont, arrLines[i].m_strLabel));
        iValues = std::max(iValues, DebugTextWidth(a_pDC, m_pFont, arrLines[i].m_strValue));
    }
    bCVector const vecAnchor = ProjectEntityPoint(a_Camera, a_Entity, bCVector(0.0f, 100.0f, 0.0f));
    TSI32          iX        = g_TruncToI32(static_cast<TSF64>(vecAnchor.GetX()));
    // Moves up by half the block: five rows of 14 pixels make 70, so an anchor at y = 300 puts the
    // top at 265.
    TSI32          iTop =
        g_TruncToI32(static_cast<TSF64>(vecAnchor.GetY() - static_cast<TSF32>(arrLines.GetCount() * iHeight / 2)));
    if (a_Entity.GetName() == bCString("World_MCP"))
        iX = iTop = 0;
    for (TSI32 i = 0; i < arrLines.GetCount(); ++i)
    {
        TSI32 const iRowTop    = iTop + i * iHeight;
        TSI32 const iRowBottom = iTop + (i + 1) * iHeight;
        DrawShadowedText(arrLines[i].m_LabelColor, a_pDC, m_pFont, bCRect(iX, iRowTop, iX + iLabels, iRowBottom),
                         arrLines[i].m_strLabel);
        // Values start 10 pixels after the label column: with iX = 200 and labels 60 wide, they
        // begin at 270.
        DrawShadowedText(arrLines[i].m_ValueColor, a_pDC, m_pFont,
                         bCRect(iX + iLabels + 10, iRowTop, iX + iLabels + iValues + 10, iRowBottom),
                         arrLines[i].m_strValue);
    }
}

void gCEntityDebugStatic2::OnPaintEntities()
{
    eCApplication * pApp   = eCApplication::GetInstance();
    eCDebugModule * pDebug = eCDebugModule::GetInstance();
    // Any non-zero application state suppresses the overlay, as does a missing application or
    // debug module.
    if (!pApp || pApp->GetAppState() != 0 || !pDebug || !pDebug->IsVisibleEntities())
        return;
    eCCameraBase * pCamera = pApp->GetCurrentCamera();
    if (!pCamera)
        return;
    std::vector<eCGeometryEntity *> arrEntities;
    bTValArray<eCRenderOp2> &       arrSolid = pCamera->GetFrustumDatabase().GetRenderElementsSolid();
    // Operations without a context or an entity are skipped. Entities are not merged, so one with
    // two solid operations is listed, and its script called, twice.
    for (TSI32 i = 0; i < arrSolid.GetCount(); ++i)
        if (eCRenderContext * pContext = arrSolid[i].GetRenderContext())
            if (eCGeometryEntity * pEntity = pContext->GetEntity())
                arrEntities.push_back(pEntity);
    if (arrEntities.empty())
        return;
    SortByDistance(arrEntities, pCamera->GetPosition());
    if (!EnsureFont(eCGuiModule2::GetDevice()))
        return;
    CFXWnd * pDesktop = CFXWnd::GetDesktopWindow();
    if (!pDesktop || !pDesktop->IsWindow())
        return;
    // Borrowed once for all entities; every path after this point must reach ReleaseDC below.
    CFXDC * pDC = pDesktop->GetWindowDC();
    if (!pDC)
        return;
    for (eCGeometryEntity * pEntity : arrEntities)
        DrawEntityLines(pDC->GetSafeHandle(), *pEntity, *pCamera);
    pDesktop->ReleaseDC(pDC);
}

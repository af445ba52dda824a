/*
 * Turns a camera's position, rotation, scale, clip depths and screen rectangle into view and
 * projection matrices and hands them to a graphics camera. Setters and movement calls change plain
 * members; the matrices follow when Update with a mask runs CalcViewMatrix or
 * CalcProjectionMatrix, which needs the graphics module and the graphics camera made by Init. The
 * conversions, the pick ray and the directional moves read the stored matrices, so they see the
 * state of the last recomputation or direct write. Visibility work goes through hooks on a
 * database that the camera owns. During static initialisation, two queries are registered through
 * which editor primitives and the material admin read camera data.
 */
#include "engine/components/scene/ts_camerabase.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_numbertext.h"
#include "engine/components/scene/ts_visibilityhooks.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_runtimestate.h"

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCMatrix)

namespace
{
    // The text form of a value of N numbers (see ts_numbertext.h), so that a
    // value such as the field of view π/6 survives a document.
    template <typename T, TSI32 N, typename E> class eTNumbersText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(T const & a_Value, bCString & a_strText)
        {
            E arrNumbers[N];
            for (TSI32 i = 0; i < N; ++i)
                arrNumbers[i] = Get(a_Value, i);
            g_NumbersToText(arrNumbers, N, a_strText);
        }
        // Parses into a local array first, so text that does not hold N numbers leaves a_Value as
        // it was.
        static TSBool TextToValue(bCString const & a_strText, T & a_Value)
        {
            E arrNumbers[N];
            if (!g_TextToNumbers(a_strText, arrNumbers, N))
                return TSFalse;
            for (TSI32 i = 0; i < N; ++i)
                Set(a_Value, i, arrNumbers[i]);
            return TSTrue;
        }

    private:
        // Overload resolution on T picks the accessor. A plain float has one number, so its index
        // is ignored.
        static E Get(TSF32 a_fValue, TSI32) { return a_fValue; }
        static E Get(bCMatrix const & a_Value, TSI32 a_iIndex) { return a_Value[a_iIndex]; }
        static E Get(bCVector2 const & a_Value, TSI32 a_iIndex) { return a_Value[a_iIndex]; }
        static E Get(bCRect const & a_Value, TSI32 a_iIndex)
        {
            // Left, top, right, bottom is the order of the numbers in the text. Set uses the same
            // order, and changing one without the other would swap sides on reading.
            TSI32 const arrSides[4] = {a_Value.GetLeft(), a_Value.GetTop(), a_Value.GetRight(), a_Value.GetBottom()};
            return arrSides[a_iIndex];
        }
        static void Set(TSF32 & a_fValue, TSI32, E a_Number) { a_fValue = a_Number; }
        static void Set(bCMatrix & a_Value, TSI32 a_iIndex, E a_Number) { a_Value[a_iIndex] = a_Number; }
        static void Set(bCVector2 & a_Value, TSI32 a_iIndex, E a_Number) { a_Value[a_iIndex] = a_Number; }
        static void Set(bCRect & a_Value, TSI32 a_iIndex, E a_Number)
        {
            // The sides are written together through SetRect, so the current four are read, one is
            // replaced and all go back. Filling a rectangle therefore takes four such passes, one
            // for each index.
            TSI32 arrSides[4]  = {a_Value.GetLeft(), a_Value.GetTop(), a_Value.GetRight(), a_Value.GetBottom()};
            arrSides[a_iIndex] = a_Number;
            a_Value.SetRect(arrSides[0], arrSides[1], arrSides[2], arrSides[3]);
        }
    };

    typedef eTNumbersText<bCMatrix, 16, TSF32> eCCameraMatrixText;
    typedef eTNumbersText<bCVector2, 2, TSF32> eCVector2Text;
    typedef eTNumbersText<bCRect, 4, TSI32>    eCRectText;
    typedef eTNumbersText<TSF32, 1, TSF32>     eCFloatText;

    // The identity with x and y reversed, which is a half turn about the z axis and not a
    // mirroring. It stays in force until the view is recomputed or set.
    bCMatrix ConstructionView()
    {
        bCMatrix matView;
        matView.SetIdentity();
        matView.AccessElement(0, 0) = -1.0f;
        matView.AccessElement(1, 1) = -1.0f;
        return matView;
    }

    bCMatrix ConstructionProjection()
    {
        bCMatrix matProjection;
        matProjection.SetIdentity();
        // With row vectors this makes w = z + 1, because (3,3) keeps its identity value.
        // CalcProjectionMatrix clears that element, so its perspective matrices have w = z.
        matProjection.AccessElement(2, 3) = 1.0f;
        return matProjection;
    }

    // The elements that move near and far: (2,2) and (3,2) for the planes
    // n and f over the range r.
    void SetDepth(bCMatrix & a_matProjection, TSF32 a_fNear, TSF32 a_fFar, TSF32 a_fRange)
    {
        // Together with w = z these map the near plane to depth 0 and the far plane to 1. For
        // planes 1 and 2000 the range is 1999, so the elements are about 1.0005 and -1.0005. The
        // caller must rule out a range of zero.
        a_matProjection.AccessElement(2, 2) = a_fFar / a_fRange;
        a_matProjection.AccessElement(3, 2) = -a_fNear * a_fFar / a_fRange;
    }

    // What the editor's line primitives measure a screen pick with.
    void GetPickMatrices(eCCameraBase const & a_Camera, bCMatrix & a_matWorldToScreen, bCMatrix & a_matProjection)
    {
        // The first matrix already contains view, projection and screen scale; the second is the
        // bare projection.
        a_matWorldToScreen = a_Camera.GetWorldToScreenMatrix();
        a_matProjection    = a_Camera.GetProjectionMatrix();
    }

    // Calls a hook on the camera's database, when both are there.
    template <typename... ARGS>
    void OnFrustumDatabase(eCFrustumDatabase * a_pDatabase, void (*a_pfnHook)(eCFrustumDatabase &, ARGS...),
                           ARGS... a_Args)
    {
        // A camera made without the create hook has no database, and a single hook may be unset on
        // its own. Either case turns the call into nothing.
        if (a_pDatabase && a_pfnHook)
            a_pfnHook(*a_pDatabase, a_Args...);
    }

    // The comma expression runs the registration while this translation unit's statics are
    // initialised; the bool merely gives the call a place to stand.
    [[maybe_unused]] bool const g_bPickMatricesInstalled =
        (eCIteratorPrimitiveLineList::SetCameraMatrixQuery(&GetPickMatrices), true);

    // What the material admin's camera registers read of the application's
    // current camera.
    bool GetCurrentCameraData(bCVector & a_vecFocalRange, TSF32 & a_fFarClip)
    {
        eCRuntimeState const * pState  = eCRuntimeState::GetInstance();
        eCCameraBase const *   pCamera = pState ? pState->GetCurrentCamera() : nullptr;
        // Without a current camera both outputs keep the caller's values, so the result has to be
        // checked before they are used.
        if (!pCamera)
            return false;
        a_vecFocalRange = pCamera->GetFocalRange();
        a_fFarClip      = pCamera->GetClipDepth().GetY();
        return true;
    }

    [[maybe_unused]] bool const g_bCurrentCameraInstalled =
        (eCShaderMaterialAdmin::SetCurrentCameraQuery(&GetCurrentCameraData), true);
} // namespace

// The names match those the setters in the header pass to the change notifications, so a rename
// has to be made in both places. Target window, audio spaces, graphics camera and database are not
// properties and need handling of their own wherever a camera is copied or reset.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCCameraBase, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_matViewMatrix, eCCameraMatrixText, "ViewMatrix");
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_matProjectionMatrix, eCCameraMatrixText, "ProjectionMatrix");
    TS_PROPERTY_MEMBER(eCCameraBase, m_vecPosition, "Position");
    TS_PROPERTY_MEMBER(eCCameraBase, m_vecRotation, "Rotation");
    TS_PROPERTY_MEMBER(eCCameraBase, m_vecScale, "Scale");
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_vecClipProjection, eCVector2Text, "ClipProjection");
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_vecClipDepth, eCVector2Text, "ClipDepth");
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_rctScreen, eCRectText, "Screen");
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_fFieldOfView, eCFloatText, "FieldOfView");
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_fAspectRatio, eCFloatText, "AspectRatio");
    TS_PROPERTY_MEMBER(eCCameraBase, m_bPerspective, "Perspective");
    TS_PROPERTY_MEMBER_CONV(eCCameraBase, m_fDepthBias, eCFloatText, "DepthBias");
    TS_PROPERTY_MEMBER(eCCameraBase, m_vecFocalRange, "FocalRange");
}

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

eCCameraBase::eCCameraBase() : m_hTargetWindow(nullptr), m_pFrustumDatabase(nullptr), m_pGfxCamera(nullptr)
{
    // Without the hook the pointer stays null. Code that cannot rule this out should use
    // QueryFrustumDatabase, since GetFrustumDatabase dereferences the pointer unchecked.
    if (eSVisibilityHooks::Get().m_pfnCreateDatabase)
        m_pFrustumDatabase = eSVisibilityHooks::Get().m_pfnCreateDatabase();
    m_matViewMatrix.Clear();
    m_matProjectionMatrix.Clear();
    // Set here because InitializeCamera does not touch the audio spaces.
    m_matAudioListener.SetIdentity();
    m_matAudioReverb.SetIdentity();
    // As the class registry's binding leaves a new object: the database
    // knows its camera first, so that the application's template reaches
    // the construction values.
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnSetCamera, this);
    InitializeCamera();
}

// Delegating first gives the copy a database of its own. Sharing the source's pointer would make
// both destructors delete the same object.
eCCameraBase::eCCameraBase(eCCameraBase const & a_Source) : eCCameraBase()
{
    a_Source.CopyTo(*this);
}

// Writes the members directly, without change notifications, and does not forward the copied
// matrices. UpdateViewport and UpdateProjection with false pass them on to this camera's own
// graphics camera.
eCCameraBase & eCCameraBase::operator=(eCCameraBase const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_matViewMatrix       = a_Source.m_matViewMatrix;
    m_matProjectionMatrix = a_Source.m_matProjectionMatrix;
    m_vecPosition         = a_Source.m_vecPosition;
    m_vecRotation         = a_Source.m_vecRotation;
    m_vecScale            = a_Source.m_vecScale;
    m_vecClipProjection   = a_Source.m_vecClipProjection;
    m_vecClipDepth        = a_Source.m_vecClipDepth;
    m_rctScreen           = a_Source.m_rctScreen;
    m_fFieldOfView        = a_Source.m_fFieldOfView;
    m_fAspectRatio        = a_Source.m_fAspectRatio;
    m_bPerspective        = a_Source.m_bPerspective;
    m_fDepthBias          = a_Source.m_fDepthBias;
    m_vecFocalRange       = a_Source.m_vecFocalRange;
    m_hTargetWindow       = a_Source.m_hTargetWindow;
    m_matAudioListener    = a_Source.m_matAudioListener;
    m_matAudioReverb      = a_Source.m_matAudioReverb;
    // Copies between two existing databases; the pointers stay where they are because each camera
    // deletes its own.
    if (m_pFrustumDatabase && a_Source.m_pFrustumDatabase && eSVisibilityHooks::Get().m_pfnCopyCaps)
        eSVisibilityHooks::Get().m_pfnCopyCaps(*m_pFrustumDatabase, *a_Source.m_pFrustumDatabase);
    return *this;
}

eCCameraBase::~eCCameraBase()
{
    // Destroy leaves this pointer null, so a camera that was destroyed first is not released a
    // second time.
    if (m_pGfxCamera)
        m_pGfxCamera->ReleaseReference();
    m_pGfxCamera = nullptr;
    // The database lives until here. Destroy merely unbinds it, which allows a later Create to
    // bind it again.
    if (m_pFrustumDatabase && eSVisibilityHooks::Get().m_pfnDeleteDatabase)
        eSVisibilityHooks::Get().m_pfnDeleteDatabase(m_pFrustumDatabase);
    m_pFrustumDatabase = nullptr;
}

void eCCameraBase::CopyTo(eCCameraBase & a_Target) const
{
    a_Target.CopyFrom(*this, TSFalse);
}

TSU16 eCCameraBase::GetVersion() const
{
    return 1;
}

TSBool eCCameraBase::IsValid() const
{
    return TSTrue;
}

bCIStream & eCCameraBase::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

bCOStream & eCCameraBase::operator>>(bCOStream & a_Stream)
{
    Write(a_Stream);
    return a_Stream;
}

// Adds the target window, which is not in the property list. The cast is unchecked, so the source
// must be an eCCameraBase.
TSBool eCCameraBase::OnCopyFrom(bCObjectBase const & a_Source)
{
    m_hTargetWindow = static_cast<eCCameraBase const &>(a_Source).m_hTargetWindow;
    return TSTrue;
}

// Resets view, projection, lens values and scale, so values set on them before this call are lost.
bEResult eCCameraBase::PostInitializeProperties()
{
    InitializeCamera();
    return bEResult_Ok;
}

bEResult eCCameraBase::Create()
{
    return Create(TSTrue);
}

bEResult eCCameraBase::Create(TSBool)
{
    bCObjectRefBase::Create();
    // Binds the database again after a Destroy, which had unbound it.
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnSetCamera, this);
    // Both updates do nothing until Init has made a graphics camera, so a Create before Init
    // leaves the stored matrices alone.
    Update(eECamUpdate_Projection);
    Update(eECamUpdate_View);
    return bEResult_Ok;
}

void eCCameraBase::Destroy()
{
    // The cast is needed because ARGS is deduced from the hook as well as from the argument; a
    // bare nullptr would deduce a conflicting type and not compile.
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnSetCamera,
                      static_cast<eCCameraBase *>(nullptr));
    // The reference has to be given up before Invalidate, which clears the pointer without
    // releasing it.
    if (m_pGfxCamera)
        m_pGfxCamera->ReleaseReference();
    m_pGfxCamera = nullptr;
    Invalidate();
    bCObjectRefBase::Destroy();
}

void eCCameraBase::Invalidate()
{
    m_hTargetWindow = nullptr;
    m_pGfxCamera    = nullptr;
    m_matAudioListener.SetIdentity();
    m_matAudioReverb.SetIdentity();
    InitializeCamera();
}

// Position, rotation, screen rectangle, clip projection and focal range are not reset here. The
// new values stay in the members; nothing is sent to the graphics camera.
void eCCameraBase::InitializeCamera()
{
    m_matViewMatrix       = ConstructionView();
    m_matProjectionMatrix = ConstructionProjection();
    SetClipDepth(bCVector2(1.0f, 2000.0f));
    SetFieldOfView(g_fFOV);
    SetAspectRatio(1.0f);
    SetPerspective(true);
    m_vecScale.SetVector(1.0f, 1.0f, 1.0f);
    m_fDepthBias = 0.0f;
    // Comes last so that the application's template can override the defaults set above.
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnUpdateFromAppTemplate);
}

bEResult eCCameraBase::Init(HWND a_hWindow, TSF32 a_fFieldOfView, TSF32 a_fNear, TSF32 a_fFar)
{
    if (!m_pGfxCamera)
    {
        m_pGfxCamera = new eCGfxCamera;
        m_pGfxCamera->Create();
    }
    // Checked after the graphics camera was made, so even a call that fails here leaves one behind
    // and later updates take effect.
    if (!a_hWindow)
        return ms_enuResultNoWindow;
    m_hTargetWindow = a_hWindow;
    SetFieldOfView(a_fFieldOfView);
    SetClipDepth(bCVector2(a_fNear, a_fFar));
    // Follows the setters because the recomputation reads their values. The aspect ratio comes
    // from m_rctScreen as it stands; the window's own size is not read here.
    UpdateProjection(TSTrue);
    return bEResult_Ok;
}

bEResult eCCameraBase::Init(bCRect const & a_Screen, TSF32 a_fFieldOfView, TSF32 a_fNear, TSF32 a_fFar)
{
    if (!m_pGfxCamera)
    {
        m_pGfxCamera = new eCGfxCamera;
        m_pGfxCamera->Create();
    }
    // A null window marks a camera set up by rectangle. UpdateInitialValuesFromApp uses this to
    // choose which Init to repeat.
    m_hTargetWindow = nullptr;
    SetScreen(a_Screen);
    SetFieldOfView(a_fFieldOfView);
    SetClipDepth(bCVector2(a_fNear, a_fFar));
    UpdateProjection(TSTrue);
    return bEResult_Ok;
}

void eCCameraBase::UpdateInitialValuesFromApp()
{
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnUpdateFromAppTemplate);
    eCRuntimeState * const pApp     = eCRuntimeState::GetInstance();
    eCCameraBase * const   pCurrent = pApp ? pApp->GetCurrentCamera() : nullptr;
    // With no current camera, or when this one is current, there is nothing to take over beyond
    // the template values.
    if (!pCurrent || pCurrent == this)
        return;
    // Copied first: Init may recompute through this very camera's values.
    HWND const      hWindow = pCurrent->m_hTargetWindow;
    TSF32 const     fFoV    = pCurrent->m_fFieldOfView;
    bCVector2 const vecClip = pCurrent->m_vecClipDepth;
    TSF32 const     fBias   = pCurrent->m_fDepthBias;
    if (hWindow)
        Init(hWindow, fFoV, vecClip.GetX(), vecClip.GetY());
    else
        Init(pCurrent->m_rctScreen, fFoV, vecClip.GetX(), vecClip.GetY());
    SetDepthBias(fBias);
}

// ---------------------------------------------------------------------------
// Recomputation and the render device
// ---------------------------------------------------------------------------

TSF32 eCCameraBase::ScreenWidth() const
{
    // Converted to float so that halving keeps the fraction: a width of 801 pixels gives 400.5.
    return static_cast<TSF32>(m_rctScreen.GetWidth());
}

TSF32 eCCameraBase::ScreenHeight() const
{
    return static_cast<TSF32>(m_rctScreen.GetHeight());
}

void eCCameraBase::Update(TSI32 a_iMask)
{
    // CalcViewMatrix and CalcProjectionMatrix are reached through this check. The latter uses
    // m_pGfxCamera without testing it, so a direct call would need the same guard.
    if (!eCGfxAdmin::GetInstance() || !m_pGfxCamera)
        return;
    if (a_iMask & eECamUpdate_View)
    {
        CalcViewMatrix();
        m_pGfxCamera->SetViewMatrix(m_matViewMatrix);
    }
    if (a_iMask & eECamUpdate_Projection)
    {
        TSF32 fWidth = ScreenWidth() * 0.5f;
        // Keeps the division below from having a zero divisor when the screen has no width.
        if (fWidth == 0.0f)
            fWidth = g_fEpsilon;
        // Height over width: 1280 by 720 gives 360 / 640 = 0.5625. This replaces a value set by
        // SetAspectRatio before the recomputation.
        SetAspectRatio(ScreenHeight() * 0.5f / fWidth);
        CalcProjectionMatrix();
    }
}

// Since X *= M puts M in front, the finished rotation applies roll first, then yaw, then pitch to
// a world point. Reordering the products changes the view as soon as two angles are non-zero.
void eCCameraBase::CalcViewMatrix()
{
    bCMatrix matRotation;
    matRotation.SetIdentity();
    matRotation.RotateAxisX(m_vecRotation.GetX());
    bCMatrix matYaw;
    matYaw.SetToRotationAxisY(-m_vecRotation.GetY());
    matRotation *= matYaw;
    bCMatrix matRoll;
    matRoll.SetToRotationAxisZ(-m_vecRotation.GetZ());
    matRotation *= matRoll;

    m_matViewMatrix = matRotation;
    // The rotation has no translation yet, so this rotates the negated position into view space.
    // The result moves a point by -position and then turns it, which puts the camera at the view
    // origin.
    m_matViewMatrix.ModifyTranslation((-m_vecPosition).GetTransformed(m_matViewMatrix));

    // Scale has two meanings: here it scales a perspective view, while an orthographic camera uses
    // x and y as the width and height of the visible area in CalcProjectionMatrix.
    if (m_bPerspective && (m_vecScale.GetX() != 1.0f || m_vecScale.GetY() != 1.0f || m_vecScale.GetZ() != 1.0f))
    {
        bCMatrix matScale;
        matScale.SetToScaling(m_vecScale);
        m_matViewMatrix *= matScale;
        // The product above puts the scaling first and so leaves the translation row unscaled; it
        // is scaled separately to match.
        m_matViewMatrix.ModifyTranslation(m_matViewMatrix.GetTranslation().GetTransformed(matScale));
    }
}

void eCCameraBase::CalcProjectionMatrix()
{
    TSF32 const fNear = m_vecClipDepth.GetX();
    TSF32 const fFar  = m_vecClipDepth.GetY();
    if (!m_bPerspective)
    {
        // A visible area of no width or height, or no depth range, has no
        // projection: the one in force stays.
        TSF32 const fWidth  = m_vecScale.GetX();
        TSF32 const fHeight = m_vecScale.GetY();
        // The finiteness tests catch divisors that are not zero but too small: 2 / 1e-39 exceeds
        // the float range and would put infinity into the matrix.
        if (fWidth == 0.0f || fHeight == 0.0f || fFar == fNear || !std::isfinite(2.0f / fWidth) ||
            !std::isfinite(2.0f / fHeight) || !std::isfinite(1.0f / (fFar - fNear)))
            return;
        // A visible width of 800 gives 2 / 800 = 0.0025, so a point 400 to the side lands on the
        // edge at 1.
        m_matProjectionMatrix.SetToScaling(bCVector(2.0f / fWidth, 2.0f / fHeight, 1.0f / (fFar - fNear)));
        m_pGfxCamera->SetProjectionMatrix(m_matProjectionMatrix);
        // The depth bias applies to perspective alone, so both slots receive the same matrix.
        m_pGfxCamera->SetDepthBiasProjectionMatrix(m_matProjectionMatrix);
        return;
    }

    m_matProjectionMatrix.SetIdentity();
    m_matProjectionMatrix.AccessElement(2, 3) = 1.0f;
    // Clearing this element makes w equal to the view depth, which produces the perspective
    // division.
    m_matProjectionMatrix.AccessElement(3, 3) = 0.0f;
    TSF32 const fHalfFoV                      = m_fFieldOfView * 0.5f;
    // A field of view of 0 or a full turn has no cotangent. The identity values then stay in (0,0)
    // and (1,1), and the clip projection keeps its earlier value.
    if (std::fabs(std::sin(fHalfFoV)) > g_fEpsilon)
    {
        // A field of view of π/6 gives cot(π/12), about 3.732. With an aspect ratio of 0.5625,
        // (0,0) becomes about 2.099.
        TSF32 const fCot                          = std::cos(fHalfFoV) / std::sin(fHalfFoV);
        m_matProjectionMatrix.AccessElement(0, 0) = fCot * m_fAspectRatio;
        m_matProjectionMatrix.AccessElement(1, 1) = fCot;
        SetClipProjection(bCVector2(fCot * m_fAspectRatio, -fCot));
    }
    // Copied once the field of view is in place, so the two matrices differ at most in the depth
    // elements.
    bCMatrix    matDepthBias = m_matProjectionMatrix;
    TSF32 const fRange       = fFar - fNear;
    if (std::fabs(fRange) > g_fEpsilon)
    {
        SetDepth(m_matProjectionMatrix, fNear, fFar, fRange);
        // Both planes move by the same bias, so the range stays fFar - fNear. A small positive
        // bias gives a point between the planes a lower depth value, drawing it as if nearer.
        SetDepth(matDepthBias, fNear + m_fDepthBias, fFar + m_fDepthBias, fRange);
    }
    m_pGfxCamera->SetProjectionMatrix(m_matProjectionMatrix);
    m_pGfxCamera->SetDepthBiasProjectionMatrix(matDepthBias);
}

// Replaces the two depth elements using m_vecClipDepth and not the planes contained in the
// argument. A projection set directly must therefore agree with the stored clip depths when the
// bias is not zero.
bCMatrix eCCameraBase::DepthBiasProjection(bCMatrix const & a_matProjection) const
{
    bCMatrix    matDepthBias = a_matProjection;
    TSF32 const fNear        = m_vecClipDepth.GetX();
    TSF32 const fFar         = m_vecClipDepth.GetY();
    // Equal planes would divide by zero: the matrix stays as it is.
    if (m_bPerspective && m_fDepthBias != 0.0f && fFar != fNear)
        SetDepth(matDepthBias, fNear + m_fDepthBias, fFar + m_fDepthBias, fFar - fNear);
    return matDepthBias;
}

void eCCameraBase::UpdateViewport(TSBool a_bRecompute)
{
    if (a_bRecompute)
        Update(eECamUpdate_View);
    else if (m_pGfxCamera)
        m_pGfxCamera->SetViewMatrix(m_matViewMatrix);
}

void eCCameraBase::UpdateProjection(TSBool a_bRecompute)
{
    if (a_bRecompute)
    {
        Update(eECamUpdate_Projection);
        return;
    }
    // Forwarding needs the graphics camera alone; unlike the recomputing path it does not ask for
    // eCGfxAdmin.
    if (!m_pGfxCamera)
        return;
    m_pGfxCamera->SetProjectionMatrix(m_matProjectionMatrix);
    m_pGfxCamera->SetDepthBiasProjectionMatrix(DepthBiasProjection(m_matProjectionMatrix));
}

void eCCameraBase::ExecuteGfxCamera()
{
    if (!m_pGfxCamera)
        return;
    if (eCGfxMixerAdmin * pMixer = eCGfxMixerAdmin::GetInstance())
    {
        eCGfxShared::eSGfxViewport Viewport;
        // The current viewport is read first so that its members other than the rectangle and
        // depth range keep their values. If it cannot be read, it is left unset and the camera is
        // still executed.
        if (pMixer->GetViewport(Viewport) == bEResult_Ok)
        {
            Viewport.m_Rect  = m_rctScreen;
            Viewport.m_fMinZ = 0.0f;
            Viewport.m_fMaxZ = 1.0f;
            pMixer->SetViewport(Viewport);
        }
    }
    m_pGfxCamera->Execute();
}

void eCCameraBase::Render(eSRenderTargetDesc const * a_pDesc)
{
    // Extraction must come first, because the draw works from what it put into the database.
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnExtract);
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnExecute, a_pDesc);
}

// Unlike the overload with a mask, this one recomputes no matrix; pending changes need
// UpdateViewport or UpdateProjection beforehand.
void eCCameraBase::Update()
{
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnExtract);
}

void eCCameraBase::Execute(eSRenderTargetDesc const * a_pDesc)
{
    OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnExecute, a_pDesc);
}

namespace
{
    // The camera is the application's current camera while the call runs;
    // the previous one is held meanwhile and comes back afterwards.
    template <typename FRender> void RenderAsCurrentCamera(eCCameraBase & a_Camera, FRender a_Render)
    {
        eCRuntimeState * const pApp = eCRuntimeState::GetInstance();
        // Without a runtime state there is no current camera to set, and a_Render is not called.
        if (!pApp)
            return;
        eCCameraBase * const pPrevious = pApp->GetCurrentCamera();
        // The extra reference keeps the previous camera alive even if the application's reference
        // was the last one and is dropped by the switch.
        if (pPrevious)
            pPrevious->AddReference();
        pApp->SetCurrentCamera(&a_Camera);
        a_Render();
        // Runs before the release, while the held reference still guarantees a live object. A null
        // previous camera is restored as null.
        pApp->SetCurrentCamera(pPrevious);
        if (pPrevious)
            pPrevious->ReleaseReference();
    }
} // namespace

void eCCameraBase::RenderShadowMap(eCShadowMapBase * a_pShadowMap)
{
    RenderAsCurrentCamera(
        *this, [this, a_pShadowMap]()
        { OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnRenderShadowMap, a_pShadowMap); });
}

void eCCameraBase::RenderEntity(eCGeometryEntity * a_pEntity)
{
    RenderAsCurrentCamera(
        *this, [this, a_pEntity]()
        { OnFrustumDatabase(m_pFrustumDatabase, eSVisibilityHooks::Get().m_pfnRenderEntity, a_pEntity); });
}

// ---------------------------------------------------------------------------
// Movement
// ---------------------------------------------------------------------------

void eCCameraBase::Move(bCVector const & a_vecOffset)
{
    // Works along the world axes regardless of where the camera looks, with z counted in the
    // opposite direction.
    m_vecPosition += bCVector(a_vecOffset.GetX(), a_vecOffset.GetY(), -a_vecOffset.GetZ());
}

void eCCameraBase::MoveSideways(TSF32 a_fDistance)
{
    // Under row vectors the columns of the view matrix are the camera's axes in world space. The
    // stored matrix is used, so after a turn UpdateViewport(true) must run before the new
    // direction counts. With the construction view, column 0 is (-1, 0, 0) and a distance of 5
    // adds 5 to x.
    bCVector vecStep = m_matViewMatrix.GetColumn(0);
    vecStep *= a_fDistance;
    m_vecPosition -= vecStep;
}

void eCCameraBase::MoveHeight(TSF32 a_fDistance)
{
    bCVector vecStep = m_matViewMatrix.GetColumn(1);
    vecStep *= a_fDistance;
    m_vecPosition -= vecStep;
}

void eCCameraBase::MoveForward(TSF32 a_fDistance, TSBool a_bKeepHeight)
{
    bCVector vecStep = m_matViewMatrix.GetColumn(2);
    vecStep *= -a_fDistance;
    if (a_bKeepHeight)
    {
        if (vecStep.GetY() == 1.0f || vecStep.GetY() == -1.0f)
            return;
        // The rest of the step is not lengthened again, so a steep view covers less ground: at a
        // pitch of 60 degrees half the distance remains.
        vecStep.SetY(0.0f);
    }
    m_vecPosition += vecStep;
}

void eCCameraBase::MoveLocal(bCVector const & a_vecOffset)
{
    // The three moves share one view matrix, as none of them recomputes it, so earlier steps do
    // not bend later ones.
    if (a_vecOffset.GetX() != 0.0f)
        MoveSideways(a_vecOffset.GetX());
    if (a_vecOffset.GetY() != 0.0f)
        MoveHeight(a_vecOffset.GetY());
    if (a_vecOffset.GetZ() != 0.0f)
        MoveForward(a_vecOffset.GetZ(), TSFalse);
}

void eCCameraBase::RotateHeigth(TSF32 a_fAngle)
{
    // Angles add up without being wrapped to a full turn. The member is changed in place, with no
    // change notification.
    m_vecRotation.AccessX() += a_fAngle;
}

void eCCameraBase::RotateSideways(TSF32 a_fAngle)
{
    m_vecRotation.AccessY() += a_fAngle;
}

void eCCameraBase::Roll(TSF32 a_fAngle)
{
    m_vecRotation.AccessZ() += a_fAngle;
}

void eCCameraBase::RotateAngularAbs(bCVector const & a_vecAngles)
{
    // The argument is ordered yaw, pitch, roll while the member holds pitch, yaw, roll: (0.5, 0.1,
    // 0) becomes pitch 0.1 and yaw 0.5. This form goes through the setter and notifies;
    // RotateAngularRel adds to the member directly.
    SetRotation(bCVector(a_vecAngles.GetY(), a_vecAngles.GetX(), a_vecAngles.GetZ()));
}

void eCCameraBase::RotateAngularRel(bCVector const & a_vecAngles)
{
    m_vecRotation += bCVector(a_vecAngles.GetY(), a_vecAngles.GetX(), a_vecAngles.GetZ());
}

void eCCameraBase::LookAt(bCVector const & a_vecTarget)
{
    bCVector vecDirection = a_vecTarget - m_vecPosition;
    // Looking at its own position gives no direction: nothing turns.
    if (vecDirection.GetMagnitude() == 0.0f)
        return;
    vecDirection.Normalize();
    bCVector const vecUp(0.0f, 1.0f, 0.0f);
    // Taking the direction's share out of the up vector leaves a vector perpendicular to the view,
    // whose angle to up is the size of the pitch. For the direction (0.6, 0.8, 0) it normalises to
    // (-0.8, 0.6, 0), giving acos(0.6), about 0.927.
    TSF32 const    fUpShare = vecUp.GetDotProduct(vecDirection);
    bCVector       vecPlane = vecDirection;
    vecPlane *= -fUpShare;
    vecPlane += vecUp;
    // Looking almost straight up or down leaves nearly nothing to normalise. A horizontal vector
    // stands in, and its dot product of 0 with up gives a pitch of π/2.
    if (fUpShare > 0.9999f || fUpShare < -0.9999f)
        vecPlane.SetVector(0.0f, 0.0f, -1.0f);
    vecPlane.Normalize();
    // Rounding can push the dot product slightly past 1, where acos returns NaN; the clamp
    // prevents that. Since acos yields no negative angle, the sign comes from the direction's y.
    TSF32 fPitch = std::acos(std::clamp(vecUp.GetDotProduct(vecPlane), -1.0f, 1.0f));
    if (vecDirection.GetY() < 0.0f)
        fPitch = -fPitch;
    bCVector2 vecHorizontal(vecDirection.GetX(), vecDirection.GetZ());
    vecHorizontal.Normalize();
    // Yaw is measured from +z towards +x: a target along +z gives 0, along +x π/2, along -x -π/2.
    TSF32 fYaw = std::acos(std::clamp(vecHorizontal.GetY(), -1.0f, 1.0f));
    if (vecDirection.GetX() < 0.0f)
        fYaw = -fYaw;
    m_vecRotation.SetVector(fPitch, fYaw, 0.0f);
}

void eCCameraBase::GoToEntity(eCEntity const & a_Entity)
{
    // The query is not const, hence the cast. An entity without geometry leaves the camera where
    // it is.
    eCGeometryEntity * const pGeometry = const_cast<eCEntity &>(a_Entity).QueryGeometryEntity();
    if (!pGeometry)
        return;
    bCVector vecPosition = pGeometry->GetWorldPosition();
    vecPosition += bCVector(0.0f, 0.0f, 200.0f);
    bCBox const & Boundary = pGeometry->GetLocalNodeBoundary();
    if (Boundary.IsValid())
        vecPosition += Boundary.GetCenter();
    SetPosition(vecPosition);
    // A yaw of π looks along -z, back from the 200 units added on +z towards the entity. The view
    // matrix still needs UpdateViewport(true).
    SetRotation(bCVector(0.0f, g_fPI, 0.0f));
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

void eCCameraBase::GetZAxis(bCVector & a_vecOut) const
{
    m_matViewMatrix.GetZAxis(a_vecOut);
}

bCMatrix eCCameraBase::GetViewProjectionMatrix() const
{
    // The product puts the view in front, so a world point passes through the view first and the
    // projection second.
    bCMatrix matViewProjection = m_matProjectionMatrix;
    matViewProjection *= m_matViewMatrix;
    return matViewProjection;
}

void eCCameraBase::ScreenToClip(bCVector & a_vecPoint, bCMatrix const & a_matToClip) const
{
    TSF32 const fHalfWidth  = ScreenWidth() * 0.5f;
    TSF32 const fHalfHeight = ScreenHeight() * 0.5f;
    // An empty screen has no scale to undo.
    if (fHalfWidth == 0.0f || fHalfHeight == 0.0f)
        return;
    // Maps pixel offsets from the centre to -1 to 1 and turns y upwards: on 1280 by 720, (320,
    // -180) becomes (0.5, 0.5). The z value is not rescaled, so it must already be a projected
    // depth.
    a_vecPoint.SetX(a_vecPoint.GetX() / fHalfWidth);
    a_vecPoint.SetY(a_vecPoint.GetY() / -fHalfHeight);
    a_vecPoint.Transform(a_matToClip.GetInverted());
}

void eCCameraBase::ScreenToView(bCVector & a_vecPoint) const
{
    ScreenToClip(a_vecPoint, m_matProjectionMatrix);
}

void eCCameraBase::ScreenToWorld(bCVector & a_vecPoint) const
{
    ScreenToClip(a_vecPoint, GetViewProjectionMatrix());
}

void eCCameraBase::ViewToScreen(bCVector & a_vecPoint) const
{
    // Must precede the scaling, which expects projected coordinates. No half size is added, so the
    // result is relative to the screen centre.
    a_vecPoint.Transform(m_matProjectionMatrix);
    a_vecPoint.SetX(a_vecPoint.GetX() * ScreenWidth() * 0.5f);
    a_vecPoint.SetY(a_vecPoint.GetY() * -ScreenHeight() * 0.5f);
}

void eCCameraBase::WorldToScreen(bCVector & a_vecPoint) const
{
    TSF32 const fHalfWidth  = ScreenWidth() * 0.5f;
    TSF32 const fHalfHeight = ScreenHeight() * 0.5f;
    a_vecPoint.Transform(GetViewProjectionMatrix());
    // Adding the half size moves the origin to the top-left corner: projected (0.5, 0.5) on 1280
    // by 720 gives (960, 180). ScreenToWorld expects offsets from the centre, so half the screen
    // size must be subtracted before feeding a result back to it.
    a_vecPoint.SetX(a_vecPoint.GetX() * fHalfWidth + fHalfWidth);
    a_vecPoint.SetY(a_vecPoint.GetY() * -fHalfHeight + fHalfHeight);
}

bCMatrix eCCameraBase::GetWorldToScreenMatrix() const
{
    TSF32 const fHalfWidth  = ScreenWidth() * 0.5f;
    TSF32 const fHalfHeight = ScreenHeight() * 0.5f;
    bCMatrix    matScreen;
    // Built from the last step to the first, because each product goes in front: a point meets
    // view, projection, then screen scale. The translation is multiplied by w, so it is right
    // after the division by w.
    matScreen.SetToScaling(bCVector(fHalfWidth, -fHalfHeight, 1.0f));
    matScreen.ModifyTranslation(bCVector(fHalfWidth, fHalfHeight, 0.0f));
    matScreen *= m_matProjectionMatrix;
    matScreen *= m_matViewMatrix;
    return matScreen;
}

bCMatrix eCCameraBase::GetScreenToWorldMatrix() const
{
    // Needs a screen with width and height and an invertible projection; a zero extent makes the
    // scaling singular.
    return GetWorldToScreenMatrix().GetInverted();
}

TSBool eCCameraBase::PointToRay(bCPoint const & a_Point, bCRay & a_Ray) const
{
    TSF32 const fWidth  = ScreenWidth();
    TSF32 const fHeight = ScreenHeight();
    TSF32 const fScaleX = m_matProjectionMatrix.GetElement(0, 0);
    TSF32 const fScaleY = m_matProjectionMatrix.GetElement(1, 1);
    // These four values are divisors below; a_Ray has not been written at this point.
    if (fWidth == 0.0f || fHeight == 0.0f || fScaleX == 0.0f || fScaleY == 0.0f)
        return TSFalse;
    // Maps the pixel to -1 to 1, then undoes the projection scale to get the sideways offset at
    // view depth 1. With scales 2.099 and 3.732, pixel (0, 0) gives about -0.476 and 0.268, while
    // the centre pixel gives 0 and 0.
    TSF32 const    fX         = (2.0f * static_cast<TSF32>(a_Point.GetX()) / fWidth - 1.0f) / fScaleX;
    TSF32 const    fY         = -(2.0f * static_cast<TSF32>(a_Point.GetY()) / fHeight - 1.0f) / fScaleY;
    bCMatrix const matInverse = m_matViewMatrix.GetInverted();
    // The inverse view holds the camera's axes and position in world space. The direction is x
    // times right plus y times up plus one whole forward axis, and it is not normalised here.
    bCVector       vecDirection(matInverse.GetXAxis());
    vecDirection *= fX;
    bCVector vecUp(matInverse.GetYAxis());
    vecUp *= fY;
    vecDirection += vecUp;
    vecDirection += matInverse.GetZAxis();
    a_Ray.SetDirection(vecDirection);
    a_Ray.SetOrigin(matInverse.GetTranslation());
    return TSTrue;
}

TSBool eCCameraBase::PointToRay(bCPoint const & a_Point, bCUnitedRay & a_Ray) const
{
    // A local ray receives the result, so a_Ray stays untouched on failure.
    bCRay Ray;
    if (!PointToRay(a_Point, Ray))
        return TSFalse;
    a_Ray = bCUnitedRay(Ray);
    return TSTrue;
}

TSBool eCCameraBase::RectToFrustum(bCRect const & a_Rect, bCFrustum & a_Frustum) const
{
    bCPoint const arrCorners[4] = {
        bCPoint(a_Rect.GetLeft(), a_Rect.GetTop()), bCPoint(a_Rect.GetRight(), a_Rect.GetTop()),
        bCPoint(a_Rect.GetRight(), a_Rect.GetBottom()), bCPoint(a_Rect.GetLeft(), a_Rect.GetBottom())};
    // Near and far points of the corner rays: top-left, top-right,
    // bottom-right, bottom-left.
    bCVector arrNear[4];
    bCVector arrFar[4];
    for (TSI32 i = 0; i < 4; ++i)
    {
        bCRay Ray;
        if (!PointToRay(arrCorners[i], Ray))
            return TSFalse;
        // Two points on each corner ray, taken at the near and far clip depths, span the volume.
        bCVector vecNear = Ray.GetDirection();
        vecNear *= m_vecClipDepth.GetX();
        arrNear[i]      = Ray.GetOrigin() + vecNear;
        bCVector vecFar = Ray.GetDirection();
        vecFar *= m_vecClipDepth.GetY();
        arrFar[i] = Ray.GetOrigin() + vecFar;
    }
    enum
    {
        TL,
        TR,
        BR,
        BL
    };
    // Reached once the four rays have succeeded, which is why a failure leaves the caller's
    // frustum unchanged.
    a_Frustum.Clear();
    // The order of the points decides which way a plane faces. For an upright rectangle, (second -
    // first) × (third - first) points out of the volume for all six planes, so swapping two points
    // would turn one side around.
    a_Frustum.AccessClippingPlane(0) = bCPlane(arrNear[TL], arrNear[TR], arrNear[BR]);
    a_Frustum.AccessClippingPlane(1) = bCPlane(arrFar[BL], arrFar[BR], arrFar[TR]);
    a_Frustum.AccessClippingPlane(2) = bCPlane(arrFar[TL], arrNear[TL], arrNear[BL]);
    a_Frustum.AccessClippingPlane(3) = bCPlane(arrNear[TR], arrFar[TR], arrFar[BR]);
    a_Frustum.AccessClippingPlane(4) = bCPlane(arrFar[BR], arrFar[BL], arrNear[BL]);
    a_Frustum.AccessClippingPlane(5) = bCPlane(arrFar[TL], arrFar[TR], arrNear[TR]);
    return TSTrue;
}

bCFrustum * eCCameraBase::RectToFrustum(bCRect const & a_Rect) const
{
    bCFrustum * const pFrustum = new bCFrustum;
    pFrustum->Clear();
    // The result is not passed on: when no ray can be formed, the caller receives the cleared
    // frustum and not null.
    RectToFrustum(a_Rect, *pFrustum);
    return pFrustum;
}

void eCCameraBase::RectToBox(bCRect const &, bCBox &) const {}

#ifndef TS_CAMERABASE_H_INCLUDED
#define TS_CAMERABASE_H_INCLUDED

// eCCameraBase: the engine's camera, a reflective reference-counted object.
// It holds a position and an Euler rotation (x pitch, y yaw, z roll, in
// radians), derives a view matrix and a projection matrix from them and
// feeds both to a graphics camera of the render device, which it makes in
// Init. It also carries the audio listener and reverb spaces that the game's
// camera code writes and the audio module reads, a focal range that shader
// code reads, and the conversions between screen, view and world
// coordinates with the pick ray through a pixel.
//
// Nothing is recomputed on its own: owners move and turn the camera, then
// ask for UpdateViewport(true) / UpdateProjection(true); cameras whose
// matrices are set directly forward them with the false forms. Without a
// graphics module or before Init the recomputation does nothing.
//
// Degenerate inputs leave the camera as it was: a conversion on a screen of
// width or height 0, an orthographic scale of 0, equal near and far clip
// distances in a projection that divides by their difference, and LookAt
// of the camera's own position. A perspective projection keeps the identity
// values in the elements a degenerate field of view or clip range would
// divide by.
//
// Each camera owns the visibility database filled for it every time it
// renders: Render extracts what the camera sees through the render-system
// admin and draws it; Update extracts alone, Execute draws alone. The
// database takes the application's visibility switches whenever the camera
// returns to its construction values; it is bound to the camera from Create
// to Destroy.
//
// Matrices use row vectors (point × matrix); X ×= M makes X the product M·X,
// so that M applies first. Main thread only.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector2.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class bCPoint;
class bCRay;
class bCUnitedRay;
class bCFrustum;
class bCBox;
class eCEntity;
class eCFrustumDatabase;
class eCGeometryEntity;
class eCGfxCamera;
class eCShadowMapBase;
struct eSRenderTargetDesc;
typedef struct HWND__ * HWND;

// The parts an update recomputes and passes on.
enum eECamUpdate : TSI32
{
    eECamUpdate_View       = 1,
    eECamUpdate_Projection = 2
};

#define TS_CAMERA_PROPERTY(TYPE, NAME, MEMBER)                                                                         \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        SetNotified(#NAME, MEMBER, a_Value);                                                                           \
    }

class ENGINE_EXPORT eCCameraBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCCameraBase, bCObjectRefBase)

public:
    // The result of Init without a window.
    static constexpr bEResult ms_enuResultNoWindow = static_cast<bEResult>(5);

public:
    // No graphics camera, audio spaces identity, and the construction
    // values, as binding the class (the factory CreateObject does) gives
    // them too: the view the identity with (0,0) and (1,1) at -1, the
    // projection the identity with (2,3) at 1, clip depths 1 to 2000, field
    // of view π/6, aspect ratio 1, perspective, scale 1, no depth bias; then
    // what the application's camera template sets.
    eCCameraBase();
    // A default camera into which the other one is copied (properties and
    // target window).
    eCCameraBase(eCCameraBase const & a_Source);
    // Every member but the graphics camera, which each camera makes itself;
    // of the database the switches (its lists, filter and fog stay its own).
    eCCameraBase & operator=(eCCameraBase const & a_Source);
    ~eCCameraBase() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool IsValid() const override;    // always true
    // Create(true).
    bEResult Create() override;
    // Releases the graphics camera, clears the target window, resets the
    // audio spaces and the construction values.
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override; // construction values; 1

    // Reads and writes a camera in the object base's stream form.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream);

    // Makes the graphics camera when there is none, then sets window or
    // screen rectangle, field of view and clip depths and recomputes the
    // projection. A null window answers ms_enuResultNoWindow and changes
    // nothing else.
    virtual bEResult Init(bCRect const & a_Screen, TSF32 a_fFieldOfView, TSF32 a_fNear, TSF32 a_fFar);
    virtual bEResult Init(HWND a_hWindow, TSF32 a_fFieldOfView, TSF32 a_fNear, TSF32 a_fFar);
    // The argument has no effect: the projection, then the view are
    // recomputed; 1.
    virtual bEResult Create(TSBool a_bUnused);
    // True recomputes the view; false passes the stored one on.
    virtual void UpdateViewport(TSBool a_bRecompute);
    // True recomputes the projection; false passes the stored one on with
    // its depth-bias form.
    virtual void UpdateProjection(TSBool a_bRecompute);

    // The database takes the application's switches, then Init with the
    // target window, field of view, clip depths and depth bias of the
    // application's current camera.
    void UpdateInitialValuesFromApp();
    // The screen rectangle with depth 0 to 1 to the device's viewport (when
    // there is a graphics module and a device), then the graphics camera is
    // executed.
    void ExecuteGfxCamera();
    // The render-system admin extracts what the camera sees into its
    // database and draws it (null: to the back buffer); Update extracts
    // alone, Execute draws alone. Nothing without the admin.
    void Render(eSRenderTargetDesc const * a_pDesc);
    void Update();
    void Execute(eSRenderTargetDesc const * a_pDesc);
    // Make this camera the application's current camera while the
    // render-system admin renders the shadow map or the entity through its
    // database, then restore the previous one.
    void RenderShadowMap(eCShadowMapBase * a_pShadowMap);
    void RenderEntity(eCGeometryEntity * a_pEntity);

    // The camera's database, made with the camera
    // (engine/components/visibility/ts_frustumdatabase.h; the scene makes and
    // drives it through eSVisibilityHooks).
    eCFrustumDatabase &       GetFrustumDatabase() { return *m_pFrustumDatabase; }
    eCFrustumDatabase const & GetFrustumDatabase() const { return *m_pFrustumDatabase; }
    // The same, or null for a camera made without the visibility hooks.
    eCFrustumDatabase * QueryFrustumDatabase() const { return m_pFrustumDatabase; }

    // --- movement (nothing is recomputed) ---

    // Position += (x, y, -z).
    void Move(bCVector const & a_vecOffset);
    // Position -= distance × column 0 (sideways), column 1 (height) of the
    // view matrix.
    void MoveSideways(TSF32 a_fDistance);
    void MoveHeight(TSF32 a_fDistance);
    // Step = -distance × column 2 of the view matrix; keeping the height
    // drops its y (no move when it is exactly ±1).
    void MoveForward(TSF32 a_fDistance, TSBool a_bKeepHeight);
    void MoveLocal(bCVector const & a_vecOffset);
    void RotateHeigth(TSF32 a_fAngle);   // pitch
    void RotateSideways(TSF32 a_fAngle); // yaw
    void Roll(TSF32 a_fAngle);
    // Rotation = (y, x, z) of the argument, respectively += it.
    void RotateAngularAbs(bCVector const & a_vecAngles);
    void RotateAngularRel(bCVector const & a_vecAngles);
    // Pitch and yaw towards the target, roll 0; the camera's own position
    // leaves the rotation unchanged.
    void LookAt(bCVector const & a_vecTarget);
    // In front of a geometry entity: its world position + (0, 0, 200), plus
    // the centre of its local boundary when valid; rotation (0, π, 0).
    void   GoToEntity(eCEntity const & a_Entity);
    void   TogglePerspectiveOrthogonal() { m_bPerspective = !m_bPerspective; }
    TSBool IsOrthogonal() const { return !m_bPerspective; }

    // --- queries and conversions ---

    void GetZAxis(bCVector & a_vecOut) const;
    // Screen positions relative to the screen centre, y downwards. The
    // conversions from the screen leave the vector alone on an empty screen.
    void ScreenToView(bCVector & a_vecPoint) const;
    void ScreenToWorld(bCVector & a_vecPoint) const;
    void ViewToScreen(bCVector & a_vecPoint) const;
    // Pixels from the top-left corner.
    void     WorldToScreen(bCVector & a_vecPoint) const;
    bCMatrix GetViewProjectionMatrix() const;
    bCMatrix GetWorldToScreenMatrix() const;
    bCMatrix GetScreenToWorldMatrix() const;
    // The ray through the pixel (from the top-left corner); false, the ray
    // unchanged, on an empty screen or a degenerate projection.
    TSBool PointToRay(bCPoint const & a_Point, bCRay & a_Ray) const;
    TSBool PointToRay(bCPoint const & a_Point, bCUnitedRay & a_Ray) const;
    // The six planes through the rectangle: near, far, left, right, bottom,
    // top. False, the frustum unchanged, where PointToRay fails.
    TSBool      RectToFrustum(bCRect const & a_Rect, bCFrustum & a_Frustum) const;
    bCFrustum * RectToFrustum(bCRect const & a_Rect) const; // new; the caller deletes it
    void        RectToBox(bCRect const & a_Rect, bCBox & a_Box) const;

    void             SetAudioListenerSpace(bCMatrix const & a_matSpace) { m_matAudioListener = a_matSpace; }
    bCMatrix const & GetAudioListenerSpace() const { return m_matAudioListener; }
    void             SetAudioReverbSpace(bCMatrix const & a_matSpace) { m_matAudioReverb = a_matSpace; }
    bCMatrix const & GetAudioReverbSpace() const { return m_matAudioReverb; }

    eCGfxCamera * GetGfxCamera() const { return m_pGfxCamera; }
    HWND          GetTargetWindow() const { return m_hTargetWindow; }

    // --- properties (Set brackets the write with the change notifications) ---

    TS_CAMERA_PROPERTY(bCMatrix, ViewMatrix, m_matViewMatrix)
    TS_CAMERA_PROPERTY(bCMatrix, ProjectionMatrix, m_matProjectionMatrix)
    TS_CAMERA_PROPERTY(bCVector, Position, m_vecPosition)
    TS_CAMERA_PROPERTY(bCVector, Rotation, m_vecRotation)
    TS_CAMERA_PROPERTY(bCVector, Scale, m_vecScale)
    TS_CAMERA_PROPERTY(bCVector2, ClipProjection, m_vecClipProjection)
    TS_CAMERA_PROPERTY(bCVector2, ClipDepth, m_vecClipDepth)
    TS_CAMERA_PROPERTY(bCRect, Screen, m_rctScreen)
    TS_CAMERA_PROPERTY(TSF32, FieldOfView, m_fFieldOfView)
    TS_CAMERA_PROPERTY(TSF32, AspectRatio, m_fAspectRatio)
    TS_CAMERA_PROPERTY(bool, Perspective, m_bPerspective)
    TS_CAMERA_PROPERTY(TSF32, DepthBias, m_fDepthBias)
    TS_CAMERA_PROPERTY(bCVector, FocalRange, m_vecFocalRange)

protected:
    // Recomputes and passes on the parts of the mask.
    void Update(TSI32 a_iMask);
    void CalcViewMatrix();
    void CalcProjectionMatrix();
    // Construction values (notified where the owner may watch).
    void InitializeCamera();
    // Forgets window and graphics camera (releasing nothing), audio spaces
    // identity, construction values.
    void Invalidate();
    void CopyTo(eCCameraBase & a_Target) const;

private:
    template <typename T> void SetNotified(char const * a_pcName, T & a_Member, T const & a_Value)
    {
        NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
        a_Member = a_Value;
        NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
    }
    // Undoes the screen scale (relative to the centre), then the matrix;
    // nothing on an empty screen.
    void ScreenToClip(bCVector & a_vecPoint, bCMatrix const & a_matToClip) const;
    // Screen width and height in pixels.
    TSF32 ScreenWidth() const;
    TSF32 ScreenHeight() const;
    // The depth-bias form of a perspective projection: near and far moved by
    // the bias; the matrix unchanged where they coincide.
    bCMatrix DepthBiasProjection(bCMatrix const & a_matProjection) const;

    bCMatrix  m_matViewMatrix;
    bCMatrix  m_matProjectionMatrix;
    bCVector  m_vecPosition{0.0f, 0.0f, 0.0f};
    bCVector  m_vecRotation{0.0f, 0.0f, 0.0f};
    bCVector  m_vecScale{0.0f, 0.0f, 0.0f};
    bCVector2 m_vecClipProjection{0.0f, 0.0f};
    bCVector2 m_vecClipDepth{0.0f, 0.0f};
    bCRect    m_rctScreen{0, 0, 0, 0};
    TSF32     m_fFieldOfView = 0.0f;
    TSF32     m_fAspectRatio = 0.0f;
    bool      m_bPerspective = false;
    TSF32     m_fDepthBias   = 0.0f;
    bCVector  m_vecFocalRange{0.0f, 0.0f, 0.0f};

    HWND                m_hTargetWindow;
    eCFrustumDatabase * m_pFrustumDatabase;
    bCMatrix            m_matAudioListener;
    bCMatrix            m_matAudioReverb;
    eCGfxCamera *       m_pGfxCamera;
};

#undef TS_CAMERA_PROPERTY

#endif

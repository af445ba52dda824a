#ifndef TS_GIZMOBASE_H_INCLUDED
#define TS_GIZMOBASE_H_INCLUDED

// The editor's gizmos: interactive handles with which an editor host moves
// entities and resizes component shapes, and the editor-wide switches of
// which objects show them and in which frame they work. The pick record that
// links a hit handle to the entity and component it belongs to names an
// entity and is the scene's (engine/components/scene/entity/ts_gizmopickinfo.h):
// the editor's helpers sit below the scene, which installs the few queries
// of the record, its entity and the camera that a drag needs
// (eSGizmoSceneHooks).
//
// A gizmo holds pointers to class-wide handle primitives
// (ts_gizmoprimitives.h); the index of a handle in that list is what a pick
// reports and what a drag switches on. One instance of each kind is made on
// its first request and lives until DestroyInstances (the engine's shut-down
// calls it). The collision-shape kinds (6, 8, 10) read physics shapes, which
// sit above the editor: the physics registers their makers with
// SetKindCreator; without one those kinds answer null.
//
// Main thread only: the instances, their primitives and the switches are
// shared without locking.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine_export.h"

class bCPoint;
class eCCameraBase;
struct eSGizmoPickInfo;
struct eSRayIntersectionDesc;
class eCPrimitiveCollisionDesc;
enum eEPropertySetType : TSI32;

enum eEGizmoType : TSI32
{
    eEGizmoType_None                           = 0,
    eEGizmoType_TranslateAndScale              = 1,
    eEGizmoType_TranslateAndScaleBox           = 2,
    eEGizmoType_TranslateAndScaleSphere        = 3,
    eEGizmoType_Transform                      = 4, // the geometry entity's own transform
    eEGizmoType_TransformOBB                   = 5,
    eEGizmoType_TransformOBBCollisionShape     = 6,
    eEGizmoType_TransformCapsule               = 7,
    eEGizmoType_TransformCapsuleCollisionShape = 8,
    eEGizmoType_TransformSphere                = 9,
    eEGizmoType_TransformSphereCollisionShape  = 10
};

// The frame gizmos are drawn and dragged in.
enum eETransformSpace : TSI32
{
    eETransformSpace_Local  = 0, // the object's own world matrix
    eETransformSpace_Parent = 1, // the parent's orientation at the object's position
    eETransformSpace_World  = 2  // no rotation, at the object's position
};

// What a drag reads of the entity a pick record names.
struct eSGizmoEntityFacts
{
    TSBool   m_bDummy        = TSFalse;
    TSBool   m_bFromTemplate = TSFalse; // made from a template
    TSU8     m_u8ScaleGrid   = 0;       // the template's scale grid percentage
    TSBool   m_bHasParent    = TSFalse;
    bCMatrix m_matParentWorld;
};

// Installed by the scene (the pick record, entities and cameras are its).
struct eSGizmoSceneHooks
{
    TSI32 (*m_pfnGetHandleIndex)(eSGizmoPickInfo const & a_Info);
    void (*m_pfnSetHandleIndex)(eSGizmoPickInfo & a_Info, TSI32 a_iIndex);
    // False when the record names no entity.
    bool (*m_pfnGetEntity)(eSGizmoPickInfo const & a_Info, eSGizmoEntityFacts & a_Facts);
    void (*m_pfnGetViewMatrix)(eCCameraBase const & a_Camera, bCMatrix & a_matView);
};

class ENGINE_EXPORT eCGizmoBase
{
public:
    static constexpr TSI32 ms_iKindCount        = 11;
    static constexpr TSI32 ms_iPropertySetTypes = 106;
    typedef eCGizmoBase * (*eFKindCreator)();

public:
    eCGizmoBase();
    eCGizmoBase(eCGizmoBase const & a_Source);
    eCGizmoBase & operator=(eCGizmoBase const & a_Source);
    virtual ~eCGizmoBase();

public:
    // Tries every handle with the gizmo matrix and one shared collision
    // description; the last hit in list order (the nearest in the nearest-hit
    // mode) goes to the record's handle index. Whether any handle was hit.
    virtual TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo);
    // Drags the picked handle by the mouse movement; false here.
    virtual TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                          bCPoint const & a_Delta, TSF32 a_fFactor);
    // Two passes: hidden parts translucent, then the visible ones opaque.
    virtual void Render(bCMatrix const & a_matGizmo);
    // One pass over everything, opaque.
    virtual void   RenderAlpha(bCMatrix const & a_matGizmo);
    virtual void   RenderShape(bCMatrix const & a_matGizmo);
    virtual void   Destroy();
    virtual TSBool Create();
    // A new default gizmo (the state is not copied).
    virtual eCGizmoBase * Clone() = 0;

    // Whether the shape the gizmo stands for (not a handle) is hit; a gizmo
    // that tests its shape puts the hit into the description. False here:
    // the base has no shape.
    virtual TSBool PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                             eCPrimitiveCollisionDesc & a_Collision);
    // The shape in a colour of the user's (ARGB); a gizmo without colours
    // draws it as the plain form does.
    virtual void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour);

    bTPtrArray<eCIteratorPrimitive *> const & GetHandles() const { return m_arrHandles; }

    // The shared instance of the kind, made on its first request; null for 0
    // and outside 1 to 10, and for 6, 8 and 10 while no maker is registered.
    static eCGizmoBase * GetInstance(eEGizmoType a_enuType);
    // A test hook: installs the instance of a kind in place of the one made
    // (null removes it, the next request makes a new one) and hands back the
    // one installed before, not deleted: one that GetInstance made stays this
    // registry's until DestroyInstances, so it may be installed again. Kinds
    // outside 1 to 10 install nothing.
    static eCGizmoBase * SetInstance(eEGizmoType a_enuType, eCGizmoBase * a_pGizmo);
    // The maker of a kind that the engine's own layer cannot make (null
    // removes it); kinds outside 1 to 10 are ignored.
    static void SetKindCreator(eEGizmoType a_enuType, eFKindCreator a_pfnCreator);
    // Deletes the instances GetInstance made, last made first, installed or
    // not; ones a test installed are only forgotten.
    static void DestroyInstances();

    static void SetSceneHooks(eSGizmoSceneHooks const * a_pHooks);

    static void   EnableGizmoForEntity(TSBool a_bEnable);
    static TSBool IsGizmoForEntityEnabled();
    // The switch of all component gizmos, on at the start.
    static void   EnableGizmoForPropertySets(TSBool a_bEnable);
    static TSBool IsGizmoForPropertySetsEnabled();
    // One flag per component type 0 to 105; at the start only the occluder
    // (35), the area string property (97) and type 99 are on, the editor host
    // enables the others. Type 0 and 106 or more are ignored.
    static void EnableGizmoForPropertySet(eEPropertySetType a_enuType, TSBool a_bEnable);
    // False with the switch of all component gizmos off, for type 0 and above
    // 105; otherwise the type's flag.
    static TSBool                    IsGizmoForPropertySetEnabled(eEPropertySetType a_enuType);
    static bTValArray<bool> const &  GetGizmoForPropertySetEnabled();
    static void                      InitializeGizmoForPropertySet();
    static void                      SetTransformSpace(eETransformSpace a_enuSpace);
    static eETransformSpace          GetTransformSpace();
    static void                      SetApplyToTemplateEnabled(TSBool a_bEnable);
    static TSBool                    IsApplyToTemplateEnabled();
    static void                      SetMouseDeltaX(TSI32 a_iDelta);
    static TSI32                     GetMouseDeltaX();
    static void                      SetLastHelperIndex(TSI32 a_iIndex);
    static TSI32                     GetLastHelperIndex();
    static eSGizmoSceneHooks const * GetSceneHooks();

    // Whether an edit of a component's shape also reaches the same shape of
    // the entity's template (off at the start).
    static TSBool s_bApplyToTemplateEnabled;
    // The list index of the component shape that the last successful pick
    // hit; read by the drag that follows (-1 at the start).
    static TSI32 s_iLastHelperIndex;
    // The horizontal mouse movement the snapping scale drag has gathered.
    static TSI32 s_iMouseDeltaX;

protected:
    // Empties the handle list (the primitives stay).
    void Invalidate();
    // Draws the handles [a_iFirst, a_iEnd) under the matrix.
    void RenderHandles(bCMatrix const & a_matGizmo, TSI32 a_iFirst, TSI32 a_iEnd, eCGfxShared::eECmpFunc a_enuZFunc,
                       bool a_bZWrite, TSU8 a_u8Alpha);
    // Tries the handles [a_iFirst, a_iEnd); hits go to the record.
    TSBool PickHandles(bCMatrix const & a_matGizmo, TSI32 a_iFirst, TSI32 a_iEnd, eSRayIntersectionDesc & a_Desc,
                       eSGizmoPickInfo * a_pInfo, eCPrimitiveCollisionDesc ** a_ppCollision);

    bTPtrArray<eCIteratorPrimitive *> m_arrHandles;
};

// The gizmo that moves an object along an axis or in a plane and scales it
// uniformly: the user hands it the object's local matrix before a drag and
// takes the edited matrix back after it. Handles: 0 the scale cube, 1 to 6
// the arrows and lines of X, Y and Z, 7 to 9 the corner pieces XY, XZ, YZ.
class ENGINE_EXPORT eCGizmoTranslateAndScale : public eCGizmoBase
{
public:
    class ENGINE_EXPORT eCIteratorPrimitiveScale : public eCIteratorPrimitiveTriangleList
    {
    public:
        eCIteratorPrimitiveScale();
    };
    class ENGINE_EXPORT eCIteratorPrimitiveMoveArrow : public eCIteratorPrimitiveTriangleList
    {
    public:
        // The pyramid mapped by the images of the unit vectors.
        eCIteratorPrimitiveMoveArrow(bCVector const & a_vecX, bCVector const & a_vecY, bCVector const & a_vecZ,
                                     TSU32 a_u32Colour);
    };
    class ENGINE_EXPORT eCIteratorPrimitiveMoveLine : public eCIteratorPrimitiveLineList
    {
    public:
        eCIteratorPrimitiveMoveLine(bCVector const & a_vecEnd, TSU32 a_u32Colour);
    };
    class ENGINE_EXPORT eCIteratorPrimitiveMoveEdge : public eCIteratorPrimitiveTriangleList
    {
    public:
        eCIteratorPrimitiveMoveEdge(bCVector const & a_vecX, bCVector const & a_vecY, bCVector const & a_vecZ,
                                    TSU32 a_u32Colour);
    };

    static constexpr TSI32 ms_iHandleCount = 10;

public:
    eCGizmoTranslateAndScale();
    ~eCGizmoTranslateAndScale() override;

public:
    TSBool        OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                         bCPoint const & a_Delta, TSF32 a_fFactor) override;
    void          Destroy() override;
    TSBool        Create() override;
    eCGizmoBase * Clone() override;

    // Takes the axis lengths out as the scale; zero axes are rebuilt from the
    // others (all zero: identity orientation, scale zero).
    virtual void SetLocalData(bCMatrix const & a_matLocal);
    // The local matrix with its axes scaled back (the translation is not).
    virtual void GetLocalData(bCMatrix & a_matLocal);

    bCVector const & GetScale() const { return m_vecScale; }
    bCMatrix const & GetLocalMatrix() const { return m_matLocal; }

protected:
    void Invalidate();
    // The gizmo axes, their screen directions and the mouse vector.
    struct SDragFrame
    {
        bCVector m_arrAxes[3];
        bCVector m_arrScreen[3];
        bCVector m_vecMouse;
    };
    static void GetDragFrame(bCMatrix const & a_matGizmo, eCCameraBase * a_pCamera, bCPoint const & a_Delta,
                             TSF32 a_fFactor, SDragFrame & a_Frame);
    // The translation of a move handle (zero for any other index).
    static bCVector GetMoveDelta(TSI32 a_iHandle, SDragFrame const & a_Frame);
    static TSI32    GetHandleIndex(eSGizmoPickInfo const * a_pInfo);
    static TSBool   GetEntity(eSGizmoPickInfo const * a_pInfo, eSGizmoEntityFacts & a_Facts);
    // Brings a translation into the parent's frame and adds it; a non-finite
    // one changes nothing.
    void AddTranslation(bCVector a_vecDelta, TSBool a_bHasEntity, eSGizmoEntityFacts const & a_Facts,
                        TSBool a_bToParent);
    // The continuous scale cube of the shape gizmos; the refusal answer is
    // the class's.
    TSBool ScaleContinuous(TSBool a_bHasEntity, eSGizmoEntityFacts const & a_Facts, bCPoint const & a_Delta,
                           TSF32 a_fFactor, TSBool a_bRefused);

    bCMatrix m_matLocal;
    bCVector m_vecScale;
};

// The translate-and-scale gizmo with three plates (handles 10 to 12) that
// turn the object about its own X, Y and Z axes.
class ENGINE_EXPORT eCGizmoTransform : public eCGizmoTranslateAndScale
{
public:
    class ENGINE_EXPORT eCIteratorPrimitiveRotateBox : public eCIteratorPrimitiveTriangleList
    {
    public:
        eCIteratorPrimitiveRotateBox(bCVector const & a_vecX, bCVector const & a_vecY, bCVector const & a_vecZ,
                                     TSU32 a_u32Colour);
    };

    static constexpr TSI32 ms_iHandleCount = 13;

public:
    eCGizmoTransform();
    ~eCGizmoTransform() override;

public:
    TSBool        OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                         bCPoint const & a_Delta, TSF32 a_fFactor) override;
    void          Destroy() override;
    TSBool        Create() override;
    eCGizmoBase * Clone() override;

protected:
    void Invalidate();
    // Turns the local matrix about the object's own axis of a rotate plate.
    TSBool Rotate(TSI32 a_iHandle, bCMatrix const & a_matGizmo, SDragFrame const & a_Frame);
};

// A shape handle: a small cube placed by its own matrix before the gizmo's,
// moved onto the shape's surface by UpdateFromShape.
template <class SHAPE> class ENGINE_EXPORT eTGizmoShapeHandle : public eCIteratorPrimitiveTriangleList
{
public:
    static constexpr TSU32 ms_u32InitialColour = 0xFFFFFF00;
    static constexpr TSU32 ms_u32PlacedColour  = 0x000000FF;
    static constexpr TSF32 ms_fHandleSize      = 5.0f;

public:
    explicit eTGizmoShapeHandle(bCVector const & a_vecInitial);

public:
    // The placement first, then the matrix; no matrix draws the list
    // unplaced.
    void Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha) override;
    TSBool       IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                               eCPrimitiveCollisionDesc ** a_ppCollision) const override;
    TSBool       IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, TSBool a_bFirstOnly) const override;
    virtual void UpdateFromShape(SHAPE const & a_Shape, TSF32 a_fScaling) = 0;

    bCMatrix const & GetPlacement() const { return m_matPlacement; }

protected:
    void Place(bCVector const & a_vecPoint, TSF32 a_fScaling);

private:
    bCMatrix m_matPlacement;
};

extern template class eTGizmoShapeHandle<bCBox>;
extern template class eTGizmoShapeHandle<bCSphere>;

// Where on its shape a handle sits.
enum eEGizmoShapeFace : TSI32
{
    eEGizmoShapeFace_Top,
    eEGizmoShapeFace_Bottom,
    eEGizmoShapeFace_Left,
    eEGizmoShapeFace_Right,
    eEGizmoShapeFace_Front,
    eEGizmoShapeFace_Back,
    eEGizmoShapeFace_Radius, // the capsule's radius
    eEGizmoShapeFace_RadiusTop,
    eEGizmoShapeFace_RadiusBottom,
    eEGizmoShapeFace_RadiusFront,
    eEGizmoShapeFace_RadiusBack,
    eEGizmoShapeFace_RadiusLeft,
    eEGizmoShapeFace_RadiusRight
};

// The point of a face before any shape is known (100 units out).
ENGINE_EXPORT bCVector g_GetGizmoFaceInitialPoint(eEGizmoShapeFace a_enuFace);
// The point of a face on a shape, in the gizmo's frame without its scaling.
ENGINE_EXPORT bCVector g_GetGizmoFacePoint(bCBox const & a_Box, eEGizmoShapeFace a_enuFace);
ENGINE_EXPORT bCVector g_GetGizmoFacePoint(bCSphere const & a_Sphere, eEGizmoShapeFace a_enuFace);

template <class BASE, class SHAPE, eEGizmoShapeFace FACE> class eTGizmoShapeArea : public BASE
{
public:
    eTGizmoShapeArea() : BASE(g_GetGizmoFaceInitialPoint(FACE)) {}
    void UpdateFromShape(SHAPE const & a_Shape, TSF32 a_fScaling) override
    {
        this->Place(g_GetGizmoFacePoint(a_Shape, FACE), a_fScaling);
    }
};

// The translate-and-scale gizmo that carries an axis-aligned box, with
// handles 10 to 15 on its faces (top, bottom, front, back, left, right).
class ENGINE_EXPORT eCGizmoTranslateAndScaleBox : public eCGizmoTranslateAndScale
{
public:
    class ENGINE_EXPORT eCIteratorPrimitiveShape : public eTGizmoShapeHandle<bCBox>
    {
    public:
        explicit eCIteratorPrimitiveShape(bCVector const & a_vecInitial) : eTGizmoShapeHandle<bCBox>(a_vecInitial) {}
    };
    using eCIteratorPrimitiveTopArea    = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCBox, eEGizmoShapeFace_Top>;
    using eCIteratorPrimitiveBottomArea = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCBox, eEGizmoShapeFace_Bottom>;
    using eCIteratorPrimitiveLeftArea   = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCBox, eEGizmoShapeFace_Left>;
    using eCIteratorPrimitiveRightArea  = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCBox, eEGizmoShapeFace_Right>;
    using eCIteratorPrimitiveFrontArea  = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCBox, eEGizmoShapeFace_Front>;
    using eCIteratorPrimitiveBackArea   = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCBox, eEGizmoShapeFace_Back>;
    // The solid box of the shape: the cube from -1 to 1.
    class ENGINE_EXPORT eCIteratorPrimitiveBox : public eCIteratorPrimitiveTriangleList
    {
    public:
        eCIteratorPrimitiveBox();
    };

    static constexpr TSI32 ms_iHandleCount = 16;

public:
    eCGizmoTranslateAndScaleBox();
    ~eCGizmoTranslateAndScaleBox() override;

public:
    TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo) override;
    TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                  bCPoint const & a_Delta, TSF32 a_fFactor) override;
    void   RenderAlpha(bCMatrix const & a_matGizmo) override;
    void   Destroy() override;
    TSBool Create() override;
    // The solid box at the gizmo's origin, half the box's size on each axis
    // (a debug picture), translucent with the colour's alpha.
    void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override;
    using eCGizmoTranslateAndScale::RenderShape;

    // Stores the box and places the face handles.
    void          SetBox(bCBox const & a_Box, TSF32 a_fScaling);
    bCBox const & GetBox() const { return m_Box; }
    TSF32         GetScaling() const { return m_fScaling; }

protected:
    void Invalidate();

private:
    bCBox m_Box;
    TSF32 m_fScaling = 1.0f;
};

// The translate-and-scale gizmo that carries a sphere, with radius handles
// 10 to 15 (top, bottom, front, back, left, right); the audio emitter's debug
// display draws its sphere.
class ENGINE_EXPORT eCGizmoTranslateAndScaleSphere : public eCGizmoTranslateAndScale
{
public:
    class ENGINE_EXPORT eCIteratorPrimitiveShape : public eTGizmoShapeHandle<bCSphere>
    {
    public:
        explicit eCIteratorPrimitiveShape(bCVector const & a_vecInitial) : eTGizmoShapeHandle<bCSphere>(a_vecInitial) {}
    };
    using eCIteratorPrimitiveRadiusTopArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusTop>;
    using eCIteratorPrimitiveRadiusBottomArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusBottom>;
    using eCIteratorPrimitiveRadiusFrontArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusFront>;
    using eCIteratorPrimitiveRadiusBackArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusBack>;
    using eCIteratorPrimitiveRadiusLeftArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusLeft>;
    using eCIteratorPrimitiveRadiusRightArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusRight>;
    // The unit sphere: ten north poles, eleven rings of eleven, ten south
    // poles.
    class ENGINE_EXPORT eCIteratorPrimitiveSphere : public eCIteratorPrimitiveIndexedTriangleList
    {
    public:
        eCIteratorPrimitiveSphere();
    };

    static constexpr TSI32 ms_iHandleCount = 16;

public:
    eCGizmoTranslateAndScaleSphere();
    ~eCGizmoTranslateAndScaleSphere() override;

public:
    TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo) override;
    TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                  bCPoint const & a_Delta, TSF32 a_fFactor) override;
    void   RenderAlpha(bCMatrix const & a_matGizmo) override;
    void   Destroy() override;
    TSBool Create() override;
    // The solid sphere at the gizmo's origin plus the sphere's centre, at
    // half the radius (a debug picture), translucent with the colour's alpha.
    void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override;
    using eCGizmoTranslateAndScale::RenderShape;

    // Stores the sphere and places the radius handles.
    void             SetSphere(bCSphere const & a_Sphere, TSF32 a_fScaling);
    bCSphere const & GetSphere() const { return m_Sphere; }
    TSF32            GetScaling() const { return m_fScaling; }

protected:
    void Invalidate();

private:
    bCSphere m_Sphere;
    TSF32    m_fScaling = 1.0f;
};

#endif

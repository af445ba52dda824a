#ifndef TS_GIZMOBASE_H_INCLUDED
#define TS_GIZMOBASE_H_INCLUDED

// The editor's gizmos: interactive handles with which an editor host moves
// entities and resizes component shapes, and the editor-wide switches of
// which objects show them and in which frame they work. The pick record that
// links a hit handle to the entity and component it belongs to names an
// entity and is the scene's (engine/components/scene/entity/ts_gizmopickinfo.h):
// the editor's helpers sit below the scene.
//
// For now only what entities and components ask of them exists. The
// component gizmos have one switch for all types, on at the start (while it
// is on every type shows its gizmo); the entity gizmo is on at the start and
// the transform space is 0 (the object's own frame). The gizmo
// kinds have no handles yet: the base picks nothing, moves nothing and draws
// nothing, and no kind is made by GetInstance; until the kinds are built, an
// editor host installs the instance of a kind with SetInstance. The handle
// sets, their drawing and the drag mathematics come with the editor's full
// build.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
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

class ENGINE_EXPORT eCGizmoBase
{
public:
    static constexpr TSI32 ms_iKindCount = 11;

public:
    eCGizmoBase();
    virtual ~eCGizmoBase();

public:
    // Whether a handle is hit; the hit handle's index goes to the record.
    virtual TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo);
    // Whether the shape the gizmo stands for (not a handle) is hit; a gizmo
    // that tests its shape puts the hit distance into the description. False
    // here: the base has no shape.
    virtual TSBool PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                             eCPrimitiveCollisionDesc & a_Collision);
    // Drags the picked handle by the mouse movement; false here.
    virtual TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                          bCPoint const & a_Delta, TSF32 a_fFactor);
    virtual void   Render(bCMatrix const & a_matGizmo);
    virtual void   RenderAlpha(bCMatrix const & a_matGizmo);
    virtual void   RenderShape(bCMatrix const & a_matGizmo);
    // The shape in a colour of the user's (ARGB); a gizmo without colours
    // draws it as the plain form does.
    virtual void   RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour);
    virtual void   Destroy();
    virtual TSBool Create();

    // The shared instance of the kind; null for 0 and outside 1 to 10.
    static eCGizmoBase * GetInstance(eEGizmoType a_enuType);
    // Installs the instance of a kind (null removes it) and gives the one
    // installed before; not owned. Kinds outside 1 to 10 install nothing.
    static eCGizmoBase * SetInstance(eEGizmoType a_enuType, eCGizmoBase * a_pGizmo);

    static void   EnableGizmoForEntity(TSBool a_bEnable);
    static TSBool IsGizmoForEntityEnabled();
    // The switch of all component gizmos, on at the start.
    static void   EnableGizmoForPropertySets(TSBool a_bEnable);
    static TSBool IsGizmoForPropertySetsEnabled();
    // Whether gizmos of components of the type are shown and handled: every
    // type while the switch of all component gizmos is on.
    static TSBool           IsGizmoForPropertySetEnabled(eEPropertySetType a_enuType);
    static void             SetTransformSpace(eETransformSpace a_enuSpace);
    static eETransformSpace GetTransformSpace();

    // Whether an edit of a component's shape also reaches the same shape of
    // the entity's template (off at the start).
    static TSBool s_bApplyToTemplateEnabled;
    // The list index of the component shape that the last successful pick
    // hit; read by the drag that follows (-1 at the start).
    static TSI32 s_iLastHelperIndex;
};

// The gizmo that moves and scales an object: the user hands it the object's
// local matrix before a drag and takes the edited matrix back after it.
class ENGINE_EXPORT eCGizmoTranslateAndScale : public eCGizmoBase
{
public:
    eCGizmoTranslateAndScale();
    ~eCGizmoTranslateAndScale() override;

public:
    virtual void SetLocalData(bCMatrix const & a_matLocal);
    virtual void GetLocalData(bCMatrix & a_matLocal);

protected:
    bCMatrix m_matLocal;
};

// The translate-and-scale gizmo that carries an axis-aligned box: its user
// hands it the box and the gizmo scaling before each use, and has it draw
// the box's shape in a colour of the user's. The box's resize handles and
// their drag come with the editor's full build; until then the shape is only
// held.
class ENGINE_EXPORT eCGizmoTranslateAndScaleBox : public eCGizmoTranslateAndScale
{
public:
    eCGizmoTranslateAndScaleBox();
    ~eCGizmoTranslateAndScaleBox() override;

public:
    void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override;
    using eCGizmoTranslateAndScale::RenderShape;

    void          SetBox(bCBox const & a_Box, TSF32 a_fScaling);
    bCBox const & GetBox() const { return m_Box; }
    TSF32         GetScaling() const { return m_fScaling; }

private:
    bCBox m_Box;
    TSF32 m_fScaling = 1.0f;
};

// The translate-and-scale gizmo that carries a sphere: its user hands it the
// sphere and the handles' scaling and has it draw the sphere's shape in a
// colour of the user's (the audio emitter's debug display shows where its
// sound plays). As with the box gizmo, handles and drawing come with the
// editor's full build; until then the shape is only held.
class ENGINE_EXPORT eCGizmoTranslateAndScaleSphere : public eCGizmoTranslateAndScale
{
public:
    eCGizmoTranslateAndScaleSphere();
    ~eCGizmoTranslateAndScaleSphere() override;

public:
    void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override;
    using eCGizmoTranslateAndScale::RenderShape;

    void             SetSphere(bCSphere const & a_Sphere, TSF32 a_fScaling);
    bCSphere const & GetSphere() const { return m_Sphere; }
    TSF32            GetScaling() const { return m_fScaling; }

private:
    bCSphere m_Sphere   = bCSphere(bCVector(0.0f), 0.0f);
    TSF32    m_fScaling = 1.0f;
};

#endif

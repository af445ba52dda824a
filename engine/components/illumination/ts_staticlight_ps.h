#ifndef TS_STATICLIGHT_PS_H_INCLUDED
#define TS_STATICLIGHT_PS_H_INCLUDED

// eCStaticLight_PS (type 0, "Unknown"): the base of the lights that level
// designers place and the preprocessors bake (the static ambient light,
// the static point light). They take no part in the dynamic lights' light
// sets; the engine reads them at run time where an object's illumination
// is computed from the static lights around it.
//
// Every static light with a geometry entity stands in the illumination
// admin's sphere tree of static lights with its bounding sphere: it enters
// when it is attached to an entity (the listener event that names it),
// moves its entry whenever its sphere changes (the entity moved, a
// property of the sphere set, the light read) and leaves when it is
// destroyed. Its sphere-tree id is the entry's number, 0xFFFFFFFF while it
// is not in the tree. A light without an entity never enters. A sphere the
// tree does not take (no positive finite radius, a centre that is not
// finite) keeps the light out of it.
//
// Own data behind the properties: u16 version (1); any version is read.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

class bCBox;
class bCFrustum;
class bCSphere;
class bCVector;
class eCCollisionDesc;
class eCIteratorPrimitiveBillboard;
class eCPortal;
struct eSRayIntersectionDesc;

class ENGINE_EXPORT eCStaticLight_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCStaticLight_PS, eCEntityPropertySet, eEPropertySetType_StaticLight)

public:
    static constexpr TSU32 ms_u32NotInTree = 0xFFFFFFFFu;

public:
    eCStaticLight_PS();
    ~eCStaticLight_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Leaves the tree, then the component base's destruction.
    void Destroy() override;
    void OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    // The event that announces this component added: OnBoundingSphereChanged.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // The added operations, in their slot order.
    // Enters or moves the tree entry (with a geometry entity), then the
    // entity's boundary is recomputed.
    virtual void OnBoundingSphereChanged();
    // The base leaves the sphere as it is.
    virtual void GetBoundingSphere(bCSphere & a_Sphere) const;
    // The bounding sphere intersects the box.
    virtual TSBool IsBoxInRange(bCBox const & a_Box) const;
    virtual TSBool IsObjectInRange(eCEntity * a_pEntity) const;
    // The world position of the geometry entity (the origin without one).
    virtual bCVector const & GetPosition() const;
    // Narrows a frustum to what the light reaches through the portal: the
    // portal's plane, the range plane and one plane per edge. False (the
    // frustum unchanged) when the light does not reach the portal's box or
    // lies on its wrong side (a_bFlip: an outdoor light looking in).
    virtual TSBool SetupPortalFrustum(bCFrustum & a_Frustum, eCPortal const & a_Portal, TSBool a_bFlip);

public:
    TSU32 GetSphereTreeID() const { return m_u32SphereTreeID; }
    void  SetSphereTreeID(TSU32 a_u32ID) { m_u32SphereTreeID = a_u32ID; }
    // A static ambient light (the class is final): the lights the
    // illumination admin weighs, read there without a type test or a
    // virtual call per light.
    TSBool IsAmbient() const { return m_bAmbient; }

protected:
    // Only the static ambient light's constructor.
    void MarkAmbient() { m_bAmbient = TSTrue; }
    // The id to "not in the tree", the tree untouched.
    void Invalidate();

    // What the derived lights share: a computed world position of their
    // own (infinite while none is computed), stored behind their version
    // from version 2 on, and the editor's icon at that position.
    static bCVector UnknownPosition();
    static TSBool   IsFinitePosition(bCVector const & a_vecPosition);
    // Reads the version; from version 2 on the stored position follows. A
    // short trailer or a position that is no place leaves a_vecPosition as
    // it was (OnPostRead computes it); a whole one is taken and the sphere
    // moves.
    void        ReadStoredPosition(bCIStream & a_Stream, bCVector & a_vecPosition);
    static void WriteStoredPosition(bCOStream & a_Stream, TSU16 a_u16Version, bCVector const & a_vecPosition);
    // The editor's billboard at the position, drawn while the game does not
    // run and the admin shows static lights.
    static void RenderEditorIcon(eCIteratorPrimitiveBillboard & a_Billboard, bCVector const & a_vecPosition);
    // The billboard hit by the ray, in the editor only; the collision goes
    // to a_ppCollision when asked for (nothing otherwise).
    static TSBool IntersectEditorIcon(eCIteratorPrimitiveBillboard & a_Billboard, bCVector const & a_vecPosition,
                                      eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision);

private:
    TSU32  m_u32SphereTreeID = ms_u32NotInTree;
    TSBool m_bAmbient        = TSFalse;
};

#endif

// Scenes: the world, its worker thread, filtering, materials, contact and
// trigger events, the debug renderable and joints.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "platform/physx/ts_physxinternal.h"

using namespace physx_impl;

namespace
{
    // Pairs the broadphase offers: the actor rules, then the shape rules for
    // objects that hold one shape (a body's children are checked one by one
    // through the child-pair hook).
    class CFilter : public btOverlapFilterCallback
    {
    public:
        explicit CFilter(CScene & a_Scene) : m_pScene(&a_Scene) {}
        // Bullet asks this when two bounds begin to overlap, and a refused pair gets no manifold.
        // The answer stays in the pair cache, so a later change to groups or flags must go through
        // Refilter, which has the pair asked about again at the next BeforeStep.
        bool needBroadphaseCollision(btBroadphaseProxy * p0, btBroadphaseProxy * p1) const override
        {
            auto const * o0 = static_cast<btCollisionObject const *>(p0->m_clientObject);
            auto const * o1 = static_cast<btCollisionObject const *>(p1->m_clientObject);
            CActor *     a0 = ActorOf(o0);
            CActor *     a1 = ActorOf(o1);
            // Objects that lead to no actor are left out, and so are two objects of one actor,
            // such as a body and a report-only shape it carries.
            if (!a0 || !a1 || a0 == a1)
                return false;
            bool const         bGhost0 = o0->getUserIndex() == EObjectKind_Ghost;
            bool const         bGhost1 = o1->getUserIndex() == EObjectKind_Ghost;
            // The user pointer of a body is its CActor, and of other kinds a CShapeCore, so the
            // kind must be checked before the cast. s0 and s1 stay null for bodies; the trigger
            // test reads them only for ghosts, which are never bodies.
            CShapeCore const * s0 =
                o0->getUserIndex() == EObjectKind_Body ? nullptr : static_cast<CShapeCore *>(o0->getUserPointer());
            CShapeCore const * s1 =
                o1->getUserIndex() == EObjectKind_Body ? nullptr : static_cast<CShapeCore *>(o1->getUserPointer());
            bool const bTrigger = (bGhost0 && s0->IsTrigger()) || (bGhost1 && s1->IsTrigger());
            // Triggers never meet triggers.
            if (bGhost0 && bGhost1 && bTrigger)
                return false;
            // Something must move: a simulated body, or a report-only shape
            // of a dynamic actor.
            auto Moves = [](CActor const * a, bool bGhost) { return a->m_bDynamic && (bGhost || !a->IsKinematic()); };
            // A kinematic body against a static one stops here, as neither side is simulated. The
            // same kinematic actor's ghost goes on, because bGhost stands in for the kinematic
            // test.
            if (!Moves(a0, bGhost0) && !Moves(a1, bGhost1))
                return false;
            // bTrigger goes along because the ignore flag of an actor group holds for contacts but
            // not for triggers.
            if (!m_pScene->ActorsMayPair(*a0, *a1, bTrigger))
                return false;
            // With a body on either side one pointer is null and the pair passes. Its children may
            // belong to different groups, so ChildShapesCollide settles them one at a time.
            if (s0 && s1 && !m_pScene->ShapesCollide(*s0, *s1))
                return false;
            return true;
        }

    private:
        CScene * m_pScene;
    };
} // namespace

// The scene's shape-group table and disable flags, for one pair of shapes
// (compound children included).
bool physx_impl::ChildShapesCollide(btCollisionShape const * s0, btCollisionShape const * s1)
{
    // Here the user pointer is that of the collision shape, not of the collision object, so a
    // child of a compound leads to its own CShapeCore.
    auto const * c0 = static_cast<CShapeCore const *>(s0 ? s0->getUserPointer() : nullptr);
    auto const * c1 = static_cast<CShapeCore const *>(s1 ? s1->getUserPointer() : nullptr);
    // Without a core on both sides there is no group or flag to judge by, so the pair is let
    // through.
    if (!c0 || !c1 || !c0->m_pActor)
        return true;
    return c0->m_pActor->m_pScene->ShapesCollide(*c0, *c1);
}

namespace
{
    // The shape whose material stands for an object: its own shape, or a
    // body's first solid shape.
    CShapeCore const * MaterialShape(btCollisionObject const * o)
    {
        if (!o)
            return nullptr;
        if (o->getUserIndex() != EObjectKind_Body)
            return static_cast<CShapeCore const *>(o->getUserPointer());
        CActor const * a = static_cast<CActor const *>(o->getUserPointer());
        // A shape with a negative m_iChild is no child of the body's compound, so its material
        // does not count. A body that has only such shapes gives null, and the callers then fall
        // back.
        for (NxShape * s : a->m_arrShapes)
            if (Core(s)->m_iChild >= 0)
                return Core(s);
        return nullptr;
    }
} // namespace

// Average-combine friction of the two materials, scaled by the SDK's
// friction scaling.
btScalar physx_impl::CombinedFriction(btCollisionObject const * o0, btCollisionObject const * o1)
{
    CShapeCore const * s0 = MaterialShape(o0);
    CShapeCore const * s1 = MaterialShape(o1);
    // With no material on one side the answer is a flat 0.5, without the SDK's scaling.
    if (!s0 || !s1 || !s0->m_pActor)
        return 0.5f;
    CScene const & Scene = *s0->m_pActor->m_pScene;
    CSDK const *   pSDK  = CurrentSDK();
    // Frictions of 0.5 and 1.0 average to 0.75; a scaling of 2 makes that 1.5. With no current SDK
    // the scaling counts as 1.
    return (Scene.ShapeFriction(*s0) + Scene.ShapeFriction(*s1)) * 0.5f *
           (pSDK ? pSDK->getParameter(NX_DYN_FRICT_SCALING) : 1.0f);
}

namespace
{
    // The friction at one side of a contact point: the shape's material, or
    // for a triangle of a mesh with per-triangle materials, the triangle's.
    bool SideFriction(btCollisionObjectWrapper const * w, int a_iIndex, NxReal & a_fFriction)
    {
        CShapeCore const * c = nullptr;
        // The wrapper may hold a bare triangle or a child that has no core of its own. Walking up
        // the parents finds the nearest shape that has one, for a triangle the mesh shape around
        // it.
        for (btCollisionObjectWrapper const * p = w; p && !c; p = p->m_parent)
            c = static_cast<CShapeCore const *>(p->getCollisionShape()->getUserPointer());
        // No wrapper in the chain had a core, so the object's representative shape stands in, the
        // same one CombinedFriction uses.
        if (!c)
            c = MaterialShape(w->getCollisionObject());
        if (!c || !c->m_pActor)
            return false;
        CScene const &  Scene = *c->m_pActor->m_pScene;
        NxMaterialIndex i     = c->m_Material;
        // a_iIndex names a triangle only when the wrapped shape is a triangle. For other shapes it
        // may be a child index or negative, and must not be looked up in the mesh.
        if (c->m_pTriangleMesh && w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE && a_iIndex >= 0)
        {
            // 0xFFFF means the triangle has no material of its own, and the shape's stays in
            // force. createMaterial never hands out that index.
            NxMaterialIndex const t = c->m_pTriangleMesh->getTriangleMaterial(NxU32(a_iIndex));
            if (t != 0xFFFF)
                i = t;
        }
        a_fFriction = Scene.MaterialFriction(i);
        return true;
    }
} // namespace

// Runs for a contact point as Bullet adds it and writes over the friction already combined for the
// whole objects. That is how two triangles of one mesh, or two children of one body, can differ in
// friction.
bool physx_impl::ContactAdded(btManifoldPoint & cp, btCollisionObjectWrapper const * w0, int, int index0,
                              btCollisionObjectWrapper const * w1, int, int index1)
{
    NxReal f0 = 0, f1 = 0;
    // If either side has no material, the point keeps the friction it came with.
    if (!SideFriction(w0, index0, f0) || !SideFriction(w1, index1, f1))
        return false;
    CSDK const * pSDK     = CurrentSDK();
    // The same average and scaling as in CombinedFriction; change both together, or points that
    // fall back to the other path will rub differently.
    cp.m_combinedFriction = (f0 + f1) * 0.5f * (pSDK ? pSDK->getParameter(NX_DYN_FRICT_SCALING) : 1.0f);
    return false;
}

// Zero for every pair: contacts do not bounce, whatever the two materials hold.
btScalar physx_impl::CombinedRestitution(btCollisionObject const *, btCollisionObject const *)
{
    return 0;
}

// ---------------------------------------------------------------------------
// Debug drawing
// ---------------------------------------------------------------------------

namespace physx_impl
{
    // Gathers what Bullet draws into three arrays in the renderable's own types. The arrays grow
    // until the caller clears them, which getDebugRenderable does before each drawing.
    class CDebugDraw : public btIDebugDraw
    {
    public:
        // Packs a colour as 0xAARRGGBB with full alpha. Parts are clamped to 0..1 and rounded: (1,
        // 0.5, 0) gives 255, 128 and 0, so 0xFFFF8000.
        static NxU32 Colour(btVector3 const & c)
        {
            auto Byte = [](btScalar v) { return NxU32(std::clamp(v, btScalar(0), btScalar(1)) * 255.0f + 0.5f); };
            return 0xFF000000u | (Byte(c.x()) << 16) | (Byte(c.y()) << 8) | Byte(c.z());
        }
        void drawLine(btVector3 const & from, btVector3 const & to, btVector3 const & color) override
        {
            m_arrLines.push_back(NxDebugLine{ToNx(from), ToNx(to), Colour(color)});
        }
        void drawContactPoint(btVector3 const & p, btVector3 const &, btScalar, int, btVector3 const & color) override
        {
            m_arrPoints.push_back(NxDebugPoint{ToNx(p), Colour(color)});
        }
        void drawTriangle(btVector3 const & a, btVector3 const & b, btVector3 const & c, btVector3 const & color,
                          btScalar) override
        {
            m_arrTriangles.push_back(NxDebugTriangle{ToNx(a), ToNx(b), ToNx(c), Colour(color)});
        }
        // The library's own complaints go out through the SDK's error path, as warnings.
        void reportErrorWarning(char const * text) override { ReportError(NXE_DB_WARNING, text, __FILE__, __LINE__); }
        // Text has no counterpart among the points, lines and triangles, so it is dropped.
        void draw3dText(btVector3 const &, char const *) override {}
        void setDebugMode(int m) override { m_iMode = m; }
        int  getDebugMode() const override { return m_iMode; }

        int                          m_iMode = DBG_DrawWireframe | DBG_DrawContactPoints;
        std::vector<NxDebugPoint>    m_arrPoints;
        std::vector<NxDebugLine>     m_arrLines;
        std::vector<NxDebugTriangle> m_arrTriangles;
    };
} // namespace physx_impl

// ---------------------------------------------------------------------------
// The scene
// ---------------------------------------------------------------------------

CScene::CScene(CSDK & a_SDK, NxSceneDesc const & a_Desc) : m_pSDK(&a_SDK), m_Desc(a_Desc)
{
    // The parts are built in the order they need each other: the dispatcher takes the
    // configuration, and the world takes all four. The world keeps bare pointers to them, which is
    // why the destructor resets it first.
    m_pConfiguration.reset(new btDefaultCollisionConfiguration);
    // A few contact points per step where a box meets a face, so that it
    // settles on a mesh without rocking on one point at a time.
    m_pConfiguration->setConvexConvexMultipointIterations(3, 3);
    m_pDispatcher.reset(new btCollisionDispatcher(m_pConfiguration.get()));
    m_pBroadphase.reset(new btDbvtBroadphase);
    m_pSolver.reset(new btSequentialImpulseConstraintSolver);
    m_pWorld.reset(
        new btDiscreteDynamicsWorld(m_pDispatcher.get(), m_pBroadphase.get(), m_pSolver.get(), m_pConfiguration.get()));
    // Repeatable runs: the solver keeps its order.
    m_pWorld->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;

    m_pWorld->setGravity(ToBt(a_Desc.gravity));
    m_pFilter.reset(new CFilter(*this));
    // The pair cache keeps a bare pointer to the filter; the scene owns it. It is set before an
    // actor can be added, so no pair enters unfiltered.
    m_pWorld->getPairCache()->setOverlapFilterCallback(m_pFilter.get());
    // The drawer is handed to the world only while it draws: a step with a
    // drawer would collect every triangle it tests.
    m_pDebugDraw.reset(new CDebugDraw);
    // At the start every shape group meets every other; setGroupCollisionFlag takes pairs out.
    for (auto & r : m_arrGroupCollide)
        std::fill(std::begin(r), std::end(r), true);
    m_pContactReport = a_Desc.userContactReport;
    m_pTriggerReport = a_Desc.userTriggerReport;
    m_fStep          = a_Desc.maxTimestep;
    // Material 0 is the default material, as in every scene.
    NxMaterialDesc Default;
    Default.dynamicFriction = Default.staticFriction = 0.5f;
    // Slot 0 must stay filled for the scene's whole life: MaterialFriction and
    // getMaterialFromIndex fall back to it without a check, and releaseMaterial refuses it.
    m_arrMaterials.push_back(new CMaterial(*this, 0, Default));
    Count(&PhysXTestCounters::materials);
    Count(&PhysXTestCounters::scenes);
    // Started last, so that the loop finds the scene's other members already set up.
    m_Worker = std::thread([this] { WorkerLoop(); });
}

CScene::~CScene()
{
    // The worker finishes its step (if any) and ends before anything goes.
    {
        std::unique_lock<std::mutex> Lock(m_Mutex);
        // Set under the mutex, so the worker cannot test its condition, miss the flag and then
        // sleep through the notify.
        m_bStop = true;
    }
    m_Wake.notify_all();
    if (m_Worker.joinable())
        m_Worker.join();
    // A step that was run but never fetched leaves the state at Done. Back at idle, Writable lets
    // calls made during the teardown through.
    m_enuState = EState_Idle;
    // Joints go before actors, because a constraint refers to the bodies it joins.
    for (CJoint * j : m_arrJoints)
        delete j;
    Count(&PhysXTestCounters::joints, -int(m_arrJoints.size()));
    m_arrJoints.clear();
    for (NxActor * a : m_arrActors)
        delete static_cast<CActor *>(a);
    m_arrActors.clear();
    // Released materials leave null slots, which were already taken off the counter.
    for (CMaterial * m : m_arrMaterials)
        if (m)
        {
            delete m;
            Count(&PhysXTestCounters::materials, -1);
        }
    // The world goes while the solver, broadphase, dispatcher and configuration it points to still
    // exist.
    m_pWorld.reset();
    Count(&PhysXTestCounters::scenes, -1);
}

NxPhysicsSDK & CScene::getPhysicsSDK()
{
    return *m_pSDK;
}

// The gate in front of calls that change the scene. Unlike isWritable it also reports an error
// that names the refused call, so put it after the cheap argument checks if a bad argument should
// stay quiet.
bool CScene::Writable(char const * a_pcCall) const
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    // While reports go out the state is already idle; m_bDelivering is what keeps a callback from
    // changing the scene under DeliverReports.
    if (m_enuState == EState_Idle && !m_bDelivering)
        return true;
    std::string strMessage = std::string(a_pcCall) + ": the scene is not writable while it simulates";
    ReportError(NXE_INVALID_OPERATION, strMessage.c_str(), __FILE__, __LINE__);
    return false;
}

bool CScene::isWritable()
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    return m_enuState == EState_Idle && !m_bDelivering;
}

bool CScene::ShapesCollide(CShapeCore const & a, CShapeCore const & b) const
{
    // One shape with the flag is enough to refuse the pair.
    if ((a.m_u32Flags | b.m_u32Flags) & NX_SF_DISABLE_COLLISION)
        return false;
    // The mask keeps the index inside the 32 by 32 table; group 33 would be read as group 1.
    return m_arrGroupCollide[a.m_Group & 31][b.m_Group & 31];
}

bool CScene::ActorsMayPair(CActor const & a, CActor const & b, bool a_bTrigger) const
{
    if ((a.m_u32ActorFlags | b.m_u32ActorFlags) & NX_AF_DISABLE_COLLISION)
        return false;
    // The smaller id comes first, here and wherever the map is written, so (7, 3) and (3, 7) find
    // the same entry.
    auto it = m_mapActorPairFlags.find(SPairKey{std::min(a.m_u32Id, b.m_u32Id), std::max(a.m_u32Id, b.m_u32Id)});
    if (it != m_mapActorPairFlags.end() && (it->second & NX_IGNORE_PAIR))
        return false;
    // A trigger still notices actors whose groups ignore each other; only the flag on the actor
    // pair itself, tested above, shuts it out.
    if (!a_bTrigger && (getActorGroupPairFlags(a.m_Group, b.m_Group) & NX_IGNORE_PAIR))
        return false;
    return true;
}

// The wishes of the group pair and of the actor pair are added together, so an actor pair can ask
// for more events than its groups do but cannot take any away. The mask drops bits that are not
// events, such as NX_IGNORE_PAIR.
NxU32 CScene::NotifyFlags(CActor const & a, CActor const & b) const
{
    NxU32 u32 = getActorGroupPairFlags(a.m_Group, b.m_Group);
    auto  it  = m_mapActorPairFlags.find(SPairKey{std::min(a.m_u32Id, b.m_u32Id), std::max(a.m_u32Id, b.m_u32Id)});
    if (it != m_mapActorPairFlags.end())
        u32 |= it->second;
    return u32 & NX_NOTIFY_ALL;
}

NxReal CScene::ShapeFriction(CShapeCore const & a) const
{
    return MaterialFriction(a.m_Material);
}

// Friction comes from dynamicFriction alone. An index that is out of range or whose material was
// released reads the default material instead.
NxReal CScene::MaterialFriction(NxMaterialIndex i) const
{
    if (i < m_arrMaterials.size() && m_arrMaterials[i])
        return m_arrMaterials[i]->m_Desc.dynamicFriction;
    return m_arrMaterials[0]->m_Desc.dynamicFriction;
}

void CScene::setGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b, bool enable)
{
    // The range is tested first, so a group of 32 or more is ignored without an error report.
    if (a >= 32 || b >= 32 || !Writable("NxScene::setGroupCollisionFlag"))
        return;
    // Both halves of the table are written, because ShapesCollide looks up a pair in whichever
    // order it comes.
    m_arrGroupCollide[a][b] = m_arrGroupCollide[b][a] = enable;
    // Pairs that overlap already were filtered under the old table. This only marks them; the new
    // rule takes hold in BeforeStep of the next simulate.
    Refilter(nullptr);
}

bool CScene::getGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b) const
{
    return a < 32 && b < 32 && m_arrGroupCollide[a][b];
}

void CScene::setActorGroupPairFlags(NxActorGroup a, NxActorGroup b, NxU32 flags)
{
    if (!Writable("NxScene::setActorGroupPairFlags"))
        return;
    // The new flags replace the old ones whole; zero puts the pair back to its unset behaviour.
    m_mapGroupPairFlags[{std::min(a, b), std::max(a, b)}] = flags;
    Refilter(nullptr);
}

NxU32 CScene::getActorGroupPairFlags(NxActorGroup a, NxActorGroup b) const
{
    auto it = m_mapGroupPairFlags.find({std::min(a, b), std::max(a, b)});
    return it == m_mapGroupPairFlags.end() ? 0 : it->second;
}

void CScene::setActorPairFlags(NxActor & a, NxActor & b, NxU32 flags)
{
    if (!Writable("NxScene::setActorPairFlags"))
        return;
    NxU32 const i = static_cast<CActor &>(a).m_u32Id, j = static_cast<CActor &>(b).m_u32Id;
    // The whole value is replaced. The NX_IGNORE_PAIR that createJoint adds for jointed actors
    // lasts only if flags carries it too.
    m_mapActorPairFlags[SPairKey{std::min(i, j), std::max(i, j)}] = flags;
    // Refreshing one of the two actors is enough, as the pair is offered again from that side.
    Refilter(&static_cast<CActor &>(a));
}

NxU32 CScene::getActorPairFlags(NxActor & a, NxActor & b) const
{
    NxU32 const i = static_cast<CActor &>(a).m_u32Id, j = static_cast<CActor &>(b).m_u32Id;
    auto        it = m_mapActorPairFlags.find(SPairKey{std::min(i, j), std::max(i, j)});
    return it == m_mapActorPairFlags.end() ? 0 : it->second;
}

NxMaterial * CScene::createMaterial(NxMaterialDesc const & d)
{
    // The size limit makes 0xFFFE the highest index, which leaves 0xFFFF free as the mark for a
    // triangle without a material.
    if (!Writable("NxScene::createMaterial") || !d.isValid() || m_arrMaterials.size() >= 0xFFFF)
        return nullptr;
    // A released slot is taken again first, as its index is free.
    NxMaterialIndex i = NxMaterialIndex(m_arrMaterials.size());
    // The search starts at 1, as slot 0 is never released. With materials 0, 1 and 2 and 1
    // released, the next one gets index 1, and a shape that still names 1 takes on its friction.
    for (size_t k = 1; k < m_arrMaterials.size(); ++k)
        if (!m_arrMaterials[k])
        {
            i = NxMaterialIndex(k);
            break;
        }
    CMaterial * p = new CMaterial(*this, i, d);
    if (i == m_arrMaterials.size())
        m_arrMaterials.push_back(p);
    else
        m_arrMaterials[i] = p;
    Count(&PhysXTestCounters::materials);
    return p;
}

void CScene::releaseMaterial(NxMaterial & m)
{
    NxMaterialIndex const i = m.getMaterialIndex();
    // Refuses the default material and one that this scene does not hold at that index. Writable
    // comes last, so these refusals make no error report.
    if (i == 0 || i >= m_arrMaterials.size() || m_arrMaterials[i] != &m || !Writable("NxScene::releaseMaterial"))
        return;
    delete m_arrMaterials[i];
    // The slot is emptied and not erased, because shapes name materials by index and later ones
    // must not move down.
    m_arrMaterials[i] = nullptr;
    Count(&PhysXTestCounters::materials, -1);
}

NxU32 CScene::getNbMaterials() const
{
    // Counts the filled slots only, so the result can be lower than the highest index in use.
    return NxU32(std::count_if(m_arrMaterials.begin(), m_arrMaterials.end(), [](CMaterial * p) { return p; }));
}

NxMaterial * CScene::getMaterialFromIndex(NxMaterialIndex i)
{
    return i < m_arrMaterials.size() && m_arrMaterials[i] ? m_arrMaterials[i] : m_arrMaterials[0];
}

void CScene::setGravity(NxVec3 const & g)
{
    if (!g.isFinite() || !Writable("NxScene::setGravity"))
        return;
    m_Desc.gravity = g;
    // The world passes its gravity on to its bodies as well, so the actors put their own body
    // flags into force again afterwards.
    m_pWorld->setGravity(ToBt(g));
    for (NxActor * a : m_arrActors)
        static_cast<CActor *>(a)->ApplyBodyFlags();
}

void CScene::setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method)
{
    if (!std::isfinite(maxTimestep) || maxTimestep <= 0 || maxIter < 1 || !Writable("NxScene::setTiming"))
        return;
    // These values are kept for getTiming; Step does not divide its time by them. DeliverReports
    // falls back to maxTimestep when no step length is known.
    m_Desc.maxTimestep    = maxTimestep;
    m_Desc.maxIter        = maxIter;
    m_Desc.timeStepMethod = method;
}

void CScene::getTiming(NxReal & maxTimestep, NxU32 & maxIter, NxTimeStepMethod & method, NxU32 * numSubSteps) const
{
    maxTimestep = m_Desc.maxTimestep;
    maxIter     = m_Desc.maxIter;
    method      = m_Desc.timeStepMethod;
    // Always one, as Step runs the whole elapsed time in a single step.
    if (numSubSteps)
        *numSubSteps = 1;
}

// Takes an actor out of the scene's tables while it is still alive. The order matters: NotifyFlags
// needs the pair flags and the loops need the id maps, so those entries are erased only after the
// touching pairs are dealt with.
void CScene::ForgetActor(CActor & a_Actor)
{
    // Its touching pairs end now; the ends go out with the next fetch,
    // marked as coming from a deleted actor.
    for (auto it = m_setTouching.begin(); it != m_setTouching.end();)
    {
        if (it->a != a_Actor.m_u32Id && it->b != a_Actor.m_u32Id)
        {
            ++it;
            continue;
        }
        CActor *    pA       = m_mapActorsById[it->a];
        CActor *    pB       = m_mapActorsById[it->b];
        // Asked now, because the actor's group and pair flags will be gone by the next fetch. A
        // pair that did not ask for end events leaves nothing behind.
        NxU32 const u32Flags = NotifyFlags(*pA, *pB) & NX_NOTIFY_ON_END_TOUCH;
        if (u32Flags)
            m_arrDeletedPairs.push_back(SDeleted{{pA, pB}, {pA == &a_Actor, pB == &a_Actor}, u32Flags});
        // Taken out of the set so that DeliverReports does not find it as an ended pair a second
        // time.
        it = m_setTouching.erase(it);
    }
    // Marks entries queued by an earlier release too. If A and B touch and A is released, the
    // entry reads {true, false}; releasing B before the fetch makes it {true, true}. The flags
    // tell the receiver which pointers no longer lead to an actor.
    for (auto & d : m_arrDeletedPairs)
        for (int i = 0; i < 2; ++i)
            if (d.m_arrActors[i] == &a_Actor)
                d.m_arrDeleted[i] = true;
    // Trigger pairs that name one of its shapes are dropped.
    for (auto it = m_setInside.begin(); it != m_setInside.end();)
    {
        // No leave event is queued for these pairs; they simply end with the actor.
        CShapeCore * s0 = m_mapShapesById[it->a];
        CShapeCore * s1 = m_mapShapesById[it->b];
        if ((s0 && s0->m_pActor == &a_Actor) || (s1 && s1->m_pActor == &a_Actor))
            it = m_setInside.erase(it);
        else
            ++it;
    }
    for (auto it = m_mapActorPairFlags.begin(); it != m_mapActorPairFlags.end();)
        if (it->first.a == a_Actor.m_u32Id || it->first.b == a_Actor.m_u32Id)
            it = m_mapActorPairFlags.erase(it);
        else
            ++it;
    m_mapActorsById.erase(a_Actor.m_u32Id);
}

void CScene::releaseActor(NxActor & a)
{
    if (!Writable("NxScene::releaseActor"))
        return;
    // An actor that this scene does not hold is ignored.
    auto it = std::find(m_arrActors.begin(), m_arrActors.end(), &a);
    if (it == m_arrActors.end())
        return;
    CActor & Actor = static_cast<CActor &>(a);
    // Joints on it go with it.
    for (size_t j = m_arrJoints.size(); j-- > 0;)
        if (m_arrJoints[j]->m_arrActors[0] == &Actor || m_arrJoints[j]->m_arrActors[1] == &Actor)
            releaseJoint(*m_arrJoints[j]);
    // Must come before the delete, as it reads the actor's id, group and shapes. Neither this nor
    // releaseJoint changes m_arrActors, so the iterator found above still holds.
    ForgetActor(Actor);
    m_arrActors.erase(it);
    delete &Actor;
}

// ---------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------

void CScene::simulate(NxReal elapsedTime)
{
    // The first test also catches NaN and infinity, and zero must stay out because BeforeStep
    // divides by the step.
    if (!std::isfinite(elapsedTime) || elapsedTime <= 0)
    {
        ReportError(NXE_INVALID_PARAMETER, "simulate: the time step must be positive", __FILE__, __LINE__);
        return;
    }
    if (!Writable("NxScene::simulate"))
        return;
    bool bSynchronous;
    {
        std::lock_guard<std::mutex> Lock(Control().m_Mutex);
        Control().m_Last.simulateStep = elapsedTime;
        bSynchronous                  = Control().m_bSynchronous;
    }
    // BeforeStep, Step and DeliverReports all read this. It is written while the scene is idle,
    // and locking the mutex to post the step makes it visible to the worker.
    m_fPendingStep = elapsedTime;
    // Runs on the caller's thread before the state changes; once the state is Running and posted,
    // the world belongs to the worker.
    BeforeStep();
    if (bSynchronous)
    {
        {
            // The lock covers only the change of state, not the step, so other threads can still
            // ask isWritable meanwhile.
            std::lock_guard<std::mutex> Lock(m_Mutex);
            m_enuState = EState_Running;
        }
        Step();
        std::lock_guard<std::mutex> Lock(m_Mutex);
        m_enuState = EState_Done;
        return;
    }
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        m_enuState = EState_Running;
        // State and hand-over change under one lock, so the worker cannot finish and write Done
        // before Running is set.
        m_bPosted  = true;
    }
    m_Wake.notify_all();
}

void CScene::WorkerLoop()
{
    std::unique_lock<std::mutex> Lock(m_Mutex);
    for (;;)
    {
        // Only a step handed over here runs here: a synchronous step runs on
        // its caller and must never be picked up a second time.
        m_Wake.wait(Lock, [this] { return m_bStop || m_bPosted; });
        // Tested before m_bStop, so a step posted just before the scene is destroyed still runs to
        // its end.
        if (m_bPosted)
        {
            m_bPosted = false;
            // The mutex is free during the step; otherwise isWritable and a checkResults that does
            // not block would hang until it ended.
            Lock.unlock();
            Step();
            Lock.lock();
            // Done is written under the lock before the notify, so a waiting checkResults sees it
            // when it wakes.
            m_enuState = EState_Done;
            m_Finished.notify_all();
            continue;
        }
        if (m_bStop)
            return;
    }
}

void CActor::setGroup(NxActorGroup g)
{
    if (!Writable("NxActor::setGroup"))
        return;
    m_Group = g;
    // ActorsMayPair reads the group, so pairs already let in or kept out must be judged again.
    m_pScene->Refilter(this);
}

// Only takes a note, and null stands for all actors. Ids are kept instead of pointers, so an actor
// released before the next step leaves nothing that could be followed.
void CScene::Refilter(CActor * a_pActor)
{
    if (a_pActor)
        m_setRefilter.insert(a_pActor->m_u32Id);
    else
        m_bRefilterAll = true;
}

// Puts the pending wishes of the caller into the world: filter changes, smooth impulses, kinematic
// targets and the places of report-only shapes. It needs m_fPendingStep set and the worker at
// rest.
void CScene::BeforeStep()
{
    if (m_bRefilterAll || !m_setRefilter.empty())
    {
        for (NxActor * p : m_arrActors)
        {
            CActor & a = *static_cast<CActor *>(p);
            if (!m_bRefilterAll && !m_setRefilter.count(a.m_u32Id))
                continue;
            // Refreshing drops the object's cached pairs and has the broadphase offer them afresh,
            // which brings them back to CFilter.
            if (a.m_pBody)
                m_pWorld->refreshBroadphaseProxy(a.m_pBody.get());
            // Shapes with an object of their own have their own broadphase entry, apart from the
            // body's.
            for (NxShape * s : a.m_arrShapes)
                if (CShapeCore * c = Core(s); c->m_pObject)
                    m_pWorld->refreshBroadphaseProxy(c->m_pObject);
        }
        m_bRefilterAll = false;
        m_setRefilter.clear();
    }
    for (NxActor * p : m_arrActors)
    {
        CActor & a = *static_cast<CActor *>(p);
        // Smooth impulses act as a force over the whole step (the library
        // clears forces after each step).
        if (a.m_pBody && !a.IsKinematic())
        {
            // Force times step gives back the impulse: an impulse of 2 over a step of 0.02 becomes
            // a force of 100.
            if (!a.m_vecSmoothImpulse.isZero())
                a.m_pBody->applyCentralForce(a.m_vecSmoothImpulse / m_fPendingStep);
            if (!a.m_vecSmoothAngular.isZero())
                a.m_pBody->applyTorque(a.m_vecSmoothAngular / m_fPendingStep);
        }
        // Cleared for kinematic actors too, so an impulse given to one does not act later when it
        // is simulated again.
        a.m_vecSmoothImpulse.setZero();
        a.m_vecSmoothAngular.setZero();
        if (a.m_pBody && a.IsKinematic() && a.m_bHasTarget)
        {
            // The body is at its target when the step ends; the library
            // takes the move as the body's velocity for the step.
            a.m_pBody->setWorldTransform(ToBt(a.m_matTarget * a.m_matMassLocal));
            // A target is good for one step; without a new one the body stays where it is.
            a.m_bHasTarget = false;
        }
        // Report-only shapes start the step where their actor is; the step
        // itself brings every bound up to date.
        if (!a.m_bDynamic)
            continue;
        // Each report-only shape has a place relative to its actor, so its world pose is the
        // actor's pose times m_matLocal. Static actors were skipped above.
        NxMat34 const Pose = a.getGlobalPose();
        for (NxShape * s : a.m_arrShapes)
            if (CShapeCore * c = Core(s); c->m_pObject)
                c->m_pObject->setWorldTransform(ToBt(Pose * c->m_matLocal));
    }
}

// Runs on the worker, or on the caller of simulate in synchronous mode, with the state at Running
// in both cases.
void CScene::Step()
{
    NxReal const dt = m_fPendingStep;
    // Zero substeps makes Bullet take one step of just this length: simulate(0.1) is one step of
    // 0.1, not five of 0.02.
    m_pWorld->stepSimulation(dt, 0, dt);
    // Belongs to the step: it must end before the state becomes Done, as its corrections are part
    // of the result.
    AfterStep();
    Count(&PhysXTestCounters::steps);
}

void CScene::AfterStep()
{
    // Joints come first, so that the report-only shapes below follow the corrected poses.
    for (CJoint * j : m_arrJoints)
        j->Project();
    for (NxActor * p : m_arrActors)
    {
        CActor & a = *static_cast<CActor *>(p);
        if (a.m_pBody && !a.IsKinematic())
        {
            NxReal const    fMax = a.getMaxAngularVelocity();
            btVector3 const w    = a.m_pBody->getAngularVelocity();
            // A negative limit means none. With a limit of 7 and a speed of 14 the vector is
            // halved and its axis kept. The length is above zero whenever the division is reached,
            // even for a limit of 0.
            if (fMax >= 0 && w.length() > fMax)
                a.m_pBody->setAngularVelocity(w * (fMax / w.length()));
        }
        // Report-only shapes follow their actor.
        NxMat34 const Pose = a.getGlobalPose();
        for (NxShape * s : a.m_arrShapes)
        {
            CShapeCore * c = Core(s);
            if (c->m_pObject && c->IsReportOnly())
                c->m_pObject->setWorldTransform(ToBt(Pose * c->m_matLocal));
        }
    }
}

bool CScene::checkResults(NxSimulationStatus, bool block)
{
    std::unique_lock<std::mutex> Lock(m_Mutex);
    bool                         bHold;
    {
        std::lock_guard<std::mutex> ControlLock(Control().m_Mutex);
        // With the hold set, a finished step is shown as unfinished, and a blocking call returns
        // false at once instead of waiting.
        bHold = Control().m_bHoldStep;
    }
    // Waits for any state but Running, so blocking on a scene that was never started returns false
    // and does not hang.
    if (block && !bHold)
        m_Finished.wait(Lock, [this] { return m_enuState != EState_Running; });
    return m_enuState == EState_Done && !bHold;
}

bool CScene::fetchResults(NxSimulationStatus status, bool block)
{
    // Only a step that is Done gets past here, so each step is delivered once; a second fetch
    // finds the scene idle and returns false.
    if (!checkResults(status, block))
        return false;
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        // Both change under one lock, so no other thread can find the scene writable between the
        // end of the step and its reports.
        m_bDelivering = true;
        m_enuState    = EState_Idle;
    }
    // Called without the mutex, because a callback may ask isWritable, which locks it.
    DeliverReports();
    std::lock_guard<std::mutex> Lock(m_Mutex);
    m_bDelivering = false;
    return true;
}

// ---------------------------------------------------------------------------
// Contact and trigger events
// ---------------------------------------------------------------------------

namespace
{
    struct SPoint
    {
        NxVec3 m_vecPosition, m_vecNormal;
        NxReal m_fSeparation;
    };

    // Contact points between one shape of the first actor and one of the second, in the same order
    // as the actors of the pair.
    struct SShapePairPoints
    {
        NxShape *           m_arrShapes[2];
        std::vector<SPoint> m_arrPoints;
    };

    // One pair of actors, the one with the lower id first, with its points sorted by shape pair.
    // The ordered map makes the stream come out in the same order for the same ids.
    struct SActorPair
    {
        CActor *                             m_arrActors[2];
        std::map<SPairKey, SShapePairPoints> m_mapShapePairs;
        // Summed over the contact points of the pair. They start at zero because the map
        // value-initialises a new entry.
        NxVec3                               m_vecNormalForce, m_vecFrictionForce;
    };

    void PutWord(std::vector<NxU32> & s, NxU32 w)
    {
        s.push_back(w);
    }
    void PutFloat(std::vector<NxU32> & s, NxReal f)
    {
        NxU32 w;
        // Copies the bits and does not convert the number: 1.0f is stored as 0x3F800000.
        std::memcpy(&w, &f, 4);
        s.push_back(w);
    }
    void PutPointer(std::vector<NxU32> & s, void const * p)
    {
        // Widened to 64 bits first, so the shift by 32 is valid with 32-bit pointers as well. The
        // low word goes first, and a pointer takes two words on either platform.
        std::uint64_t const u = reinterpret_cast<std::uintptr_t>(p);
        s.push_back(NxU32(u)), s.push_back(NxU32(u >> 32));
    }

    // Shape pairs -> patches (points whose normals lie within 1 degree) -> points.
    void BuildStream(SActorPair const & a_Pair, std::vector<NxU32> & s)
    {
        // Layout: number of shape pairs; for each two pointers and a patch count; for each patch a
        // normal and a point count; for each point a position and a separation. One shape pair
        // with one patch of four points takes 1 + 4 + 1 + 4 + 16 = 26 words.
        NxReal const fCos = std::cos(1.0f * 3.14159265f / 180.0f);
        PutWord(s, NxU32(a_Pair.m_mapShapePairs.size()));
        for (auto const & [Key, Shapes] : a_Pair.m_mapShapePairs)
        {
            (void)Key;
            PutPointer(s, Shapes.m_arrShapes[0]);
            PutPointer(s, Shapes.m_arrShapes[1]);
            std::vector<std::vector<SPoint const *>> arrPatches;
            for (SPoint const & p : Shapes.m_arrPoints)
            {
                bool bPlaced = false;
                // A point joins the first patch whose first normal is near enough. Comparing with
                // the first and not the latest keeps a patch from drifting round a curved surface
                // one small angle at a time. The test relies on unit normals.
                for (auto & Patch : arrPatches)
                    if (Patch.front()->m_vecNormal.dot(p.m_vecNormal) >= fCos)
                    {
                        Patch.push_back(&p), bPlaced = true;
                        break;
                    }
                if (!bPlaced)
                    arrPatches.push_back({&p});
            }
            PutWord(s, NxU32(arrPatches.size()));
            for (auto const & Patch : arrPatches)
            {
                // The first point's normal stands for the whole patch.
                NxVec3 const & n = Patch.front()->m_vecNormal;
                PutFloat(s, n.x), PutFloat(s, n.y), PutFloat(s, n.z);
                PutWord(s, NxU32(Patch.size()));
                for (SPoint const * p : Patch)
                {
                    PutFloat(s, p->m_vecPosition.x), PutFloat(s, p->m_vecPosition.y), PutFloat(s, p->m_vecPosition.z);
                    // Never above zero, and the sign bit always set.
                    PutFloat(s, -std::fabs(std::min(p->m_fSeparation, 0.0f)));
                }
            }
        }
    }
} // namespace

// Collects what touches now from the manifolds, compares it with the sets kept from the last
// fetch, and sends the differences. Works on the thread that called fetchResults, while
// m_bDelivering holds off changes to the scene.
void CScene::DeliverReports()
{
    NxReal const                   fContact = m_pSDK->getParameter(NX_SKIN_WIDTH);
    // Needed to turn impulses into forces, and must not be zero.
    NxReal const                   dt       = m_fPendingStep > 0 ? m_fPendingStep : m_Desc.maxTimestep;
    std::map<SPairKey, SActorPair> mapPairs;
    std::set<SPairKey>             setInside;
    std::map<SPairKey, std::pair<CShapeCore *, CShapeCore *>> mapTriggerShapes;
    int const                                                 iManifolds = m_pDispatcher->getNumManifolds();
    for (int m = 0; m < iManifolds; ++m)
    {
        btPersistentManifold const * pManifold = m_pDispatcher->getManifoldByIndexInternal(m);
        btCollisionObject const *    o[2]      = {pManifold->getBody0(), pManifold->getBody1()};
        CActor *                     a[2]      = {ActorOf(o[0]), ActorOf(o[1])};
        if (!a[0] || !a[1])
            continue;
        for (int p = 0; p < pManifold->getNumContacts(); ++p)
        {
            btManifoldPoint const & Point = pManifold->getContactPoint(p);
            // Bullet keeps points in a manifold while the surfaces are still a little apart; those
            // farther apart than the skin width do not count as touching.
            if (Point.getDistance() > fContact)
                continue;
            CShapeCore * s[2];
            for (int i = 0; i < 2; ++i)
            {
                if (o[i]->getUserIndex() != EObjectKind_Body)
                    s[i] = static_cast<CShapeCore *>(o[i]->getUserPointer());
                else
                {
                    // The index on the point tells which child of a compound was hit. With a
                    // single child the index is not needed, and the first solid shape is the one.
                    int const iChild = i == 0 ? Point.m_index0 : Point.m_index1;
                    // The one child of a body, or the child the point names.
                    s[i] = nullptr;
                    for (NxShape * q : a[i]->m_arrShapes)
                    {
                        CShapeCore * c = Core(q);
                        if (c->m_iChild >= 0 && (c->m_iChild == iChild || a[i]->m_pCompound->getNumChildShapes() == 1))
                        {
                            s[i] = c;
                            break;
                        }
                    }
                }
            }
            // A point that cannot be put down to a shape on both sides is left out of contacts and
            // triggers alike.
            if (!s[0] || !s[1])
                continue;
            bool const bTrigger0 = s[0]->m_pObject && o[0]->getUserIndex() == EObjectKind_Ghost && s[0]->IsTrigger();
            bool const bTrigger1 = s[1]->m_pObject && o[1]->getUserIndex() == EObjectKind_Ghost && s[1]->IsTrigger();
            if (bTrigger0 || bTrigger1)
            {
                int const      t = bTrigger0 ? 0 : 1;
                // The trigger comes first whatever the ids are, so the leave pass below can tell
                // from the key alone which shape is the trigger. As this is a set, many points
                // still make one event.
                SPairKey const Key{s[t]->m_u32Id, s[1 - t]->m_u32Id};
                setInside.insert(Key);
                mapTriggerShapes[Key] = {s[t], s[1 - t]};
                // A trigger overlap must not turn up as a contact pair as well.
                continue;
            }
            // Actor pairs in id order.
            int const      lo = a[0]->m_u32Id < a[1]->m_u32Id ? 0 : 1;
            // Bullet may list the two objects either way round. Ids 7 and 3 give lo = 1 and the
            // key {3, 7}, the same key in the next step, which the comparison with m_setTouching
            // depends on.
            SPairKey const Key{a[lo]->m_u32Id, a[1 - lo]->m_u32Id};
            // Made on first use and shared after that, as one pair of actors may own several
            // manifolds.
            SActorPair &   Pair = mapPairs[Key];
            Pair.m_arrActors[0] = a[lo], Pair.m_arrActors[1] = a[1 - lo];
            // Keyed in the order of the actors, not by the lower shape id, so the first shape
            // belongs to the first actor.
            SShapePairPoints & Shapes = Pair.m_mapShapePairs[SPairKey{s[lo]->m_u32Id, s[1 - lo]->m_u32Id}];
            Shapes.m_arrShapes[0] = s[lo]->m_pShape, Shapes.m_arrShapes[1] = s[1 - lo]->m_pShape;
            // The normal points from the second actor to the first.
            btVector3 const n = lo == 0 ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB;
            // The position is the midpoint between the two surfaces.
            Shapes.m_arrPoints.push_back(SPoint{ToNx((Point.m_positionWorldOnA + Point.m_positionWorldOnB) * 0.5f),
                                                ToNx(n), Point.getDistance()});
            // Impulse over time is force: 0.2 gathered in a step of 0.02 counts as 10.
            Pair.m_vecNormalForce += ToNx(n * (Point.getAppliedImpulse() / dt));
            Pair.m_vecFrictionForce += ToNx((Point.m_lateralFrictionDir1 * Point.m_appliedImpulseLateral1 +
                                             Point.m_lateralFrictionDir2 * Point.m_appliedImpulseLateral2) /
                                            dt);
        }
    }
    // Contacts: ends of released actors first, then this step's pairs.
    NxU32 u32Reports = 0;
    for (SDeleted const & d : m_arrDeletedPairs)
    {
        if (!m_pContactReport)
            break;
        NxContactPair Pair;
        Pair.actors[0] = d.m_arrActors[0], Pair.actors[1] = d.m_arrActors[1];
        Pair.isDeletedActor[0] = d.m_arrDeleted[0], Pair.isDeletedActor[1] = d.m_arrDeleted[1];
        // A single zero word is a whole stream, with no shape pairs, so a receiver can read it
        // like any other.
        NxU32 const Empty = 0;
        Pair.stream       = &Empty;
        m_pContactReport->onContactNotify(Pair, d.m_u32Flags);
        ++u32Reports;
    }
    // Emptied even without a report object, so old entries do not pile up for one set later.
    m_arrDeletedPairs.clear();
    std::set<SPairKey> setTouching;
    for (auto & [Key, Pair] : mapPairs)
    {
        // Noted before the flags are looked at: a pair nobody asked about still counts as
        // touching, and does not start anew when flags are set later.
        setTouching.insert(Key);
        // A new pair gets start and touch together in one call; a pair known from the last fetch
        // gets touch alone.
        NxU32 const u32Events  = (m_setTouching.count(Key) ? 0u : NxU32(NX_NOTIFY_ON_START_TOUCH)) | NX_NOTIFY_ON_TOUCH;
        NxU32 const u32Deliver = u32Events & NotifyFlags(*Pair.m_arrActors[0], *Pair.m_arrActors[1]);
        if (!u32Deliver || !m_pContactReport)
            continue;
        // Lives for this one turn of the loop, so a receiver must read or copy the stream during
        // the call.
        std::vector<NxU32> arrStream;
        BuildStream(Pair, arrStream);
        NxContactPair Out;
        Out.actors[0] = Pair.m_arrActors[0], Out.actors[1] = Pair.m_arrActors[1];
        Out.stream           = arrStream.data();
        Out.sumNormalForce   = Pair.m_vecNormalForce;
        Out.sumFrictionForce = Pair.m_vecFrictionForce;
        m_pContactReport->onContactNotify(Out, u32Deliver);
        ++u32Reports;
    }
    // What touched at the last fetch and does not now has ended. Pairs of released actors are no
    // longer in this set.
    for (SPairKey const & Key : m_setTouching)
    {
        if (setTouching.count(Key))
            continue;
        // Looked up with find, as indexing would add an empty entry for an actor that is gone.
        auto i0 = m_mapActorsById.find(Key.a);
        auto i1 = m_mapActorsById.find(Key.b);
        if (i0 == m_mapActorsById.end() || i1 == m_mapActorsById.end() || !m_pContactReport)
            continue;
        NxU32 const u32Deliver = NX_NOTIFY_ON_END_TOUCH & NotifyFlags(*i0->second, *i1->second);
        if (!u32Deliver)
            continue;
        NxContactPair Out;
        Out.actors[0] = i0->second, Out.actors[1] = i1->second;
        NxU32 const Empty = 0;
        Out.stream        = &Empty;
        m_pContactReport->onContactNotify(Out, u32Deliver);
        ++u32Reports;
    }
    // The present pairs become the basis for the next fetch. This must come after the loop above,
    // which still needs the old set.
    m_setTouching.swap(setTouching);
    // Triggers: enter, stay, leave, as each trigger shape asks.
    NxU32 u32Triggers = 0;
    for (SPairKey const & Key : setInside)
    {
        auto [pTrigger, pOther] = mapTriggerShapes[Key];
        // Known from the last fetch means stay, otherwise enter. The same bits serve as flags on
        // the trigger shape, so the status can be tested directly against what the shape asks for.
        NxU32 const u32Status   = m_setInside.count(Key) ? NxU32(NX_TRIGGER_ON_STAY) : NxU32(NX_TRIGGER_ON_ENTER);
        if (m_pTriggerReport && (pTrigger->m_u32Flags & u32Status))
        {
            m_pTriggerReport->onTrigger(*pTrigger->m_pShape, *pOther->m_pShape, u32Status);
            ++u32Triggers;
        }
    }
    for (SPairKey const & Key : m_setInside)
    {
        if (setInside.count(Key))
            continue;
        // A shape that has gone from the map gets no leave event, as there is nothing left to pass
        // on.
        auto i0 = m_mapShapesById.find(Key.a);
        auto i1 = m_mapShapesById.find(Key.b);
        if (i0 == m_mapShapesById.end() || i1 == m_mapShapesById.end())
            continue;
        if (m_pTriggerReport && (i0->second->m_u32Flags & NX_TRIGGER_ON_LEAVE))
        {
            m_pTriggerReport->onTrigger(*i0->second->m_pShape, *i1->second->m_pShape, NX_TRIGGER_ON_LEAVE);
            ++u32Triggers;
        }
    }
    // Swapped even without a report object, so one set later does not get enter events for
    // overlaps that began long before.
    m_setInside.swap(setInside);
    Count(&PhysXTestCounters::contactReports, int(u32Reports));
    Count(&PhysXTestCounters::triggerReports, int(u32Triggers));
}

// ---------------------------------------------------------------------------
// Debug renderable
// ---------------------------------------------------------------------------

NxDebugRenderable const * CScene::getDebugRenderable()
{
    // Drawing is off when either parameter is zero.
    if (m_pSDK->getParameter(NX_VISUALIZE_COLLISION_SHAPES) == 0 || m_pSDK->getParameter(NX_VISUALIZATION_SCALE) == 0)
        return nullptr;
    // Asks quietly: drawing during a step gives null, not an error report.
    if (!isWritable())
        return nullptr;
    m_pDebugDraw->m_arrPoints.clear();
    m_pDebugDraw->m_arrLines.clear();
    m_pDebugDraw->m_arrTriangles.clear();
    m_pWorld->setDebugDrawer(m_pDebugDraw.get());
    m_pWorld->debugDrawWorld();
    m_pWorld->setDebugDrawer(nullptr);
    // The scene owns the result, and the next successful call replaces it, so a caller must not
    // keep the pointer across calls.
    m_pRenderable.reset(new NxDebugRenderable(NxU32(m_pDebugDraw->m_arrPoints.size()), m_pDebugDraw->m_arrPoints.data(),
                                              NxU32(m_pDebugDraw->m_arrLines.size()), m_pDebugDraw->m_arrLines.data(),
                                              NxU32(m_pDebugDraw->m_arrTriangles.size()),
                                              m_pDebugDraw->m_arrTriangles.data()));
    return m_pRenderable.get();
}

// ---------------------------------------------------------------------------
// Joints
// ---------------------------------------------------------------------------

CJoint::~CJoint() = default;

void CJoint::getActors(NxActor ** a0, NxActor ** a1)
{
    // Either pointer may be null if the caller does not want that side; the actor handed back is
    // null where the joint is tied to the world.
    if (a0)
        *a0 = m_arrActors[0];
    if (a1)
        *a1 = m_arrActors[1];
}

NxScene & CJoint::getScene() const
{
    return *m_pScene;
}

namespace
{
    // A joint frame in the body's centre-of-mass space from an anchor, an
    // axis (the frame's X) and a normal (its Y) in actor space.
    btTransform Frame(CActor const * a, NxVec3 const & anchor, NxVec3 const & axis, NxVec3 const & normal)
    {
        // X cross Y gives the third axis of a right-handed frame. Axis and normal must be unit
        // length and at right angles, or the matrix is no pure rotation.
        NxVec3 const z = axis.cross(normal);
        NxMat33      r;
        r.setColumn(0, axis), r.setColumn(1, normal), r.setColumn(2, z);
        NxMat34 const Local(r, anchor);
        if (!a)
            return ToBt(Local);
        // Bullet measures from the centre of mass. With the centre at (0, 1, 0), unturned, an
        // anchor at (0, 3, 0) in actor space becomes (0, 2, 0).
        return ToBt(a->m_matMassLocal.inverseRT() * Local);
    }
} // namespace

NxJoint * CScene::createJoint(NxJointDesc const & d)
{
    if (!Writable("NxScene::createJoint") || TakeFailure(PHYSXTEST_FAIL_JOINT))
        return nullptr;
    if (!d.isValid())
    {
        ReportError(NXE_INVALID_PARAMETER, "createJoint: joint descriptor invalid", __FILE__, __LINE__);
        return nullptr;
    }
    auto *                  a0 = static_cast<CActor *>(d.actor[0]);
    auto *                  a1 = static_cast<CActor *>(d.actor[1]);
    // Held by the unique_ptr until the end, so the return for an unsupported type frees the joint.
    std::unique_ptr<CJoint> j(new CJoint);
    j->m_pScene       = this;
    j->m_enuType      = d.type();
    j->m_arrActors[0] = a0, j->m_arrActors[1] = a1;
    j->m_strName = d.name ? d.name : "";
    j->userData  = d.userData;
    // A missing or static side is the world: the library's fixed body, with
    // that side's frame in world space.
    auto Side = [](CActor * a) -> btRigidBody &
    { return a && a->m_pBody ? *a->m_pBody : btTypedConstraint::getFixedBody(); };
    auto FrameOf = [](CActor * a, NxVec3 const & anchor, NxVec3 const & axis, NxVec3 const & normal)
    {
        if (a && a->m_pBody)
            return Frame(a, anchor, axis, normal);
        // A static actor has no body, so its local frame is carried into world space by its pose;
        // with no actor the frame is taken as world space already.
        btTransform const Local = Frame(nullptr, anchor, axis, normal);
        return a ? ToBt(a->getGlobalPose()) * Local : Local;
    };
    btRigidBody &     b0 = Side(a0);
    btRigidBody &     b1 = Side(a1);
    btTransform const f0 = FrameOf(a0, d.localAnchor[0], d.localAxis[0], d.localNormal[0]);
    btTransform const f1 = FrameOf(a1, d.localAnchor[1], d.localAxis[1], d.localNormal[1]);
    // Kept for WorldFrame, and through it for Project, in the same spaces the constraint gets.
    j->m_arrFrames[0] = f0, j->m_arrFrames[1] = f1;
    switch (d.type())
    {
    case NX_JOINT_D6:
    {
        auto const &          D            = static_cast<NxD6JointDesc const &>(d);
        auto *                c            = new btGeneric6DofSpring2Constraint(b0, b1, f0, f1);
        NxD6JointMotion const arrLinear[3] = {D.xMotion, D.yMotion, D.zMotion};
        for (int i = 0; i < 3; ++i)
        {
            // Bullet reads a lower limit above the upper one as free, hence 1 and -1; equal limits
            // hold the axis at that value.
            if (arrLinear[i] == NX_D6JOINT_MOTION_FREE)
                c->setLimit(i, 1, -1);
            else
                c->setLimit(i, 0, 0);
        }
        // Twist about X, the swings about Y and Z.
        auto Angular = [c](int axis, NxD6JointMotion m, NxReal lo, NxReal hi, NxJointLimitSoftDesc const & l)
        {
            // Indices 0 to 2 of the constraint are the linear axes and 3 to 5 the angular ones, so
            // axis 0 here is index 3.
            if (m == NX_D6JOINT_MOTION_FREE)
                c->setLimit(3 + axis, 1, -1);
            else if (m == NX_D6JOINT_MOTION_LOCKED)
                c->setLimit(3 + axis, 0, 0);
            else
            {
                c->setLimit(3 + axis, lo, hi);
                // Without a spring the limit is a hard stop.
                if (l.spring > 0)
                {
                    c->enableSpring(3 + axis, true);
                    c->setStiffness(3 + axis, l.spring);
                    c->setDamping(3 + axis, l.damping);
                }
            }
        };
        j->m_enuProjection       = D.projectionMode;
        j->m_fProjectionDistance = D.projectionDistance;
        j->m_fProjectionAngle    = D.projectionAngle;
        // Project puts the rotation right only when all three angles are locked; with one of them
        // open, a turn between the frames can be wanted motion.
        j->m_bRotationLocked     = D.twistMotion == NX_D6JOINT_MOTION_LOCKED &&
                               D.swing1Motion == NX_D6JOINT_MOTION_LOCKED && D.swing2Motion == NX_D6JOINT_MOTION_LOCKED;
        Angular(0, D.twistMotion, D.twistLimit.low.value, D.twistLimit.high.value, D.twistLimit.high);
        // A swing has one value for both ways: 0.5 allows -0.5 to 0.5. Twist has a low and a high
        // of its own.
        Angular(1, D.swing1Motion, -D.swing1Limit.value, D.swing1Limit.value, D.swing1Limit);
        Angular(2, D.swing2Motion, -D.swing2Limit.value, D.swing2Limit.value, D.swing2Limit);
        j->m_pConstraint.reset(c);
        break;
    }
    case NX_JOINT_SPHERICAL:
        // Only the anchors count here; a ball joint leaves all rotation open.
        j->m_pConstraint.reset(new btPoint2PointConstraint(b0, b1, f0.getOrigin(), f1.getOrigin()));
        break;
    case NX_JOINT_REVOLUTE:
        j->m_pConstraint.reset(new btHingeConstraint(b0, b1, f0, f1));
        break;
    case NX_JOINT_FIXED:
        j->m_pConstraint.reset(new btFixedConstraint(b0, b1, f0, f1));
        break;
    default:
        ReportError(NXE_INVALID_PARAMETER, "createJoint: joint type not supported", __FILE__, __LINE__);
        return nullptr;
    }
    bool const bIgnore = !(d.jointFlags & NX_JF_COLLISION_ENABLED);
    // The world keeps a bare pointer to the constraint, so releaseJoint has to remove it there
    // before deleting the joint.
    m_pWorld->addConstraint(j->m_pConstraint.get(), bIgnore);
    // Without collision between the two, the pair is ignored for contacts too.
    if (bIgnore && a0 && a1)
        m_mapActorPairFlags[SPairKey{std::min(a0->m_u32Id, a1->m_u32Id), std::max(a0->m_u32Id, a1->m_u32Id)}] |=
            NX_IGNORE_PAIR;
    // From here the scene owns the joint, and releaseJoint or the destructor deletes it.
    m_arrJoints.push_back(j.get());
    Count(&PhysXTestCounters::joints);
    return j.release();
}

// Where one side's joint frame is now. With a body the stored frame is relative to its centre of
// mass; without one it is already in world space.
btTransform CJoint::WorldFrame(int a_iSide) const
{
    CActor const * a = m_arrActors[a_iSide];
    if (a && a->m_pBody)
        return a->m_pBody->getWorldTransform() * m_arrFrames[a_iSide];
    return m_arrFrames[a_iSide];
}

// Pulls a joint together after the step when the solver left it too far apart, by moving one body
// and leaving its velocity alone.
void CJoint::Project()
{
    if (m_enuProjection == NX_JPM_NONE)
        return;
    auto      Movable = [](CActor const * a) { return a && a->m_pBody && !a->IsKinematic(); };
    // The second actor is moved if it can be, otherwise the first. With two static or kinematic
    // sides nothing can give way.
    int const iMoved  = Movable(m_arrActors[1]) ? 1 : Movable(m_arrActors[0]) ? 0 : -1;
    if (iMoved < 0)
        return;
    btRigidBody &     Body  = *m_arrActors[iMoved]->m_pBody;
    btTransform const Fixed = WorldFrame(1 - iMoved);
    btTransform       Pose  = Body.getWorldTransform();
    bool              bMove = false;
    if (m_enuProjection == NX_JPM_POINT_MINDIST && m_bRotationLocked)
    {
        // The turn that brings the moved side's frame onto the other's.
        btQuaternion const Turn = Fixed.getRotation() * WorldFrame(iMoved).getRotation().inverse();
        if (Turn.getAngleShortestPath() > m_fProjectionAngle)
        {
            // Solves pose times local frame = other side's frame for the pose's rotation, so the
            // two frames line up fully and not just to within the limit.
            Pose.setBasis(Fixed.getBasis() * m_arrFrames[iMoved].getBasis().inverse());
            bMove = true;
        }
    }
    // Measured after the turn, because turning the body about its centre of mass also shifts its
    // anchor.
    btVector3 const Gap = Fixed.getOrigin() - (Pose * m_arrFrames[iMoved]).getOrigin();
    if (Gap.length() > m_fProjectionDistance)
    {
        // The limit decides whether to act, not how far: with a limit of 0.1 and a gap of 0.3 the
        // body moves the whole 0.3.
        Pose.setOrigin(Pose.getOrigin() + Gap);
        bMove = true;
    }
    if (!bMove)
        return;
    // All copies of the pose are set alike; if the interpolation pose or the motion state kept the
    // old one, a reader of those would see the body in its former place.
    Body.setWorldTransform(Pose);
    Body.setInterpolationWorldTransform(Pose);
    if (Body.getMotionState())
        Body.getMotionState()->setWorldTransform(Pose);
}

void CScene::releaseJoint(NxJoint & j)
{
    auto it = std::find(m_arrJoints.begin(), m_arrJoints.end(), &j);
    // A joint that this scene does not hold is ignored without a report.
    if (it == m_arrJoints.end() || !Writable("NxScene::releaseJoint"))
        return;
    m_pWorld->removeConstraint((*it)->m_pConstraint.get());
    delete *it;
    // Later joints move down one place, which is why releaseActor walks the array from its end.
    m_arrJoints.erase(it);
    Count(&PhysXTestCounters::joints, -1);
}

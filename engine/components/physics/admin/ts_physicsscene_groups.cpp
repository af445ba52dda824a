// eCPhysicsScene: the shape-group and collision-group tables the SDK scene
// holds, and the entity pairs that must not collide.

#include <algorithm>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/physics/admin/ts_collisionpairnotification.h"
#include "engine/components/physics/admin/ts_entitypairmap.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "platform/physx/ts_physx.h"

namespace
{
    // One hook for the whole process, not one per scene; null means that no skeleton is told and
    // SetEntitiesCanCollide skips that step.
    eCPhysicsScene::FSkeletonCollisionWith s_pGroupsSkeletonCollisionWith = nullptr;

    // Looks the component up by its property set type and checks the class before the static_cast,
    // so a set of another class in that place gives null just like a missing one. Callers must
    // test the result.
    eCCollisionShape_PS * GroupsShapesOf(eCGeometryEntity & a_Entity)
    {
        eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(eEPropertySetType_CollisionShape);
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()) ? static_cast<eCCollisionShape_PS *>(pSet)
                                                                           : nullptr;
    }

    // Both entities of a pair must pass this before GetEntitiesCanCollide can answer yes or
    // SetEntitiesCanCollide touches the SDK's pair flags.
    TSBool GroupsInProcessingRange(eCGeometryEntity const & a_Entity)
    {
        return a_Entity.GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange);
    }

    // Null when the entity has no physics object or when that object has no actor;
    // SetEntitiesCanCollideInternal drops the pair in both cases.
    NxActor * GroupsActorOf(eCGeometryEntity & a_Entity)
    {
        eCPhysicObject * const pObject = a_Entity.GetPhysicObject();
        return pObject ? pObject->GetActor() : nullptr;
    }

    // The SDK keeps 32 shape groups; a larger number from a stream must
    // not index its table.
    TSBool GroupsValidShapeGroup(TSI32 a_iGroup)
    {
        // The lower bound matters as well: a negative number cast to the unsigned SDK group type
        // would turn into a large index.
        return a_iGroup >= 0 && a_iGroup < 32;
    }
} // namespace

void eCPhysicsScene::SetSkeletonCollisionWithHook(FSkeletonCollisionWith a_pHook)
{
    s_pGroupsSkeletonCollisionWith = a_pHook;
}

// Changes the SDK's table for a pair of shape groups. That table is asked shape by shape; the
// actor group flags further down apply to whole actors.
void eCPhysicsScene::SetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB, TSBool a_bCollide)
{
    if (!m_pSDK)
        return;
    if (!GroupsValidShapeGroup(a_enuA) || !GroupsValidShapeGroup(a_enuB))
    {
        // A bad group is reported and the call dropped, so the table stays as it was and the
        // caller gets no return value to test.
        bCErrorAdmin::GetInstance().CallFaultError(
            "eCPhysicsScene::SetGroupsCanCollide: shape group out of range (0-31), ignored",
            "engine/components/physics/admin/ts_physics_scene", 0);
        return;
    }
    // EndSceneChange is owed only after BeginSceneChange has returned true. Keep any new early
    // return out of the stretch between the two.
    if (!BeginSceneChange("eCPhysicsScene::SetGroupsCanCollide"))
        return;
    m_pScene->setGroupCollisionFlag(NxCollisionGroup(a_enuA), NxCollisionGroup(a_enuB), a_bCollide);
    EndSceneChange();
}

// Without an SDK or scene, or with a group outside 0 to 31, the answer is no.
// GetCollisionGroupsCanCollide answers yes without a scene, so the two defaults must not be mixed
// up.
TSBool eCPhysicsScene::GetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB) const
{
    if (!m_pSDK || !m_pScene || !GroupsValidShapeGroup(a_enuA) || !GroupsValidShapeGroup(a_enuB))
        return TSFalse;
    return m_pScene->getGroupCollisionFlag(NxCollisionGroup(a_enuA), NxCollisionGroup(a_enuB));
}

// Replaces the whole flag word of the two actor groups with the notification's flags. Whether the
// groups collide is held in that same word, as the NX_IGNORE_PAIR bit, so a notification's flags
// decide both the reports and the collision.
void eCPhysicsScene::SetCollisionGroupNotifications(eECollisionGroup a_enuA, eECollisionGroup a_enuB,
                                                    eCCollisionPairNotification const & a_Notification)
{
    if (!m_pSDK || !BeginSceneChange("eCPhysicsScene::SetCollisionGroupNotifications"))
        return;
    m_pScene->setActorGroupPairFlags(NxActorGroup(a_enuA), NxActorGroup(a_enuB), a_Notification.GetFlags());
    EndSceneChange();
}

// Rebuilds the notification from the stored flag word; without a scene the caller gets a
// default-constructed one.
eCCollisionPairNotification eCPhysicsScene::GetCollisionGroupNotifications(eECollisionGroup a_enuA,
                                                                           eECollisionGroup a_enuB) const
{
    if (!m_pSDK || !m_pScene)
        return eCCollisionPairNotification();
    return eCCollisionPairNotification::FromFlags(
        m_pScene->getActorGroupPairFlags(NxActorGroup(a_enuA), NxActorGroup(a_enuB)));
}

// Groups collide unless NX_IGNORE_PAIR is set, so other notify bits in the word do not affect the
// answer. With no scene nothing forbids the pair, hence true.
TSBool eCPhysicsScene::GetCollisionGroupsCanCollide(eECollisionGroup a_enuA, eECollisionGroup a_enuB) const
{
    if (!m_pSDK || !m_pScene)
        return TSTrue;
    return (m_pScene->getActorGroupPairFlags(NxActorGroup(a_enuA), NxActorGroup(a_enuB)) & NX_IGNORE_PAIR) == 0;
}

// Hands out the raw flag word, NX_IGNORE_PAIR included; 0 stands for no scene as well as for a
// pair without flags.
TSU32 eCPhysicsScene::GetCollisionGroupsNotifyFlags(eECollisionGroup a_enuA, eECollisionGroup a_enuB) const
{
    if (!m_pSDK || !m_pScene)
        return 0;
    return m_pScene->getActorGroupPairFlags(NxActorGroup(a_enuA), NxActorGroup(a_enuB));
}

// Looks in one direction only. That is enough because SetEntitiesCanCollide stores and removes
// each remembered pair both ways round.
TSBool eCPhysicsScene::GetEntityPairsCanCollide(eCGeometryEntity & a_A, eCGeometryEntity & a_B) const
{
    return !m_pEntityPairs->Contains(&a_A, &a_B);
}

// Replaces the output with the entity's remembered partners. An entity without an entry leaves the
// array as the caller passed it, so pass an empty one if old contents must not show through.
void eCPhysicsScene::GetIgnoreEntities(eCGeometryEntity & a_Entity, bTPtrArray<eCGeometryEntity *> & a_arrOut) const
{
    if (bTPtrArray<eCGeometryEntity *> const * pList = m_pEntityPairs->Find(&a_Entity))
        a_arrOut = *pList;
}

// Goes from the cheap tests to the dear one: processing range, actor groups, remembered pair, then
// shape against shape. One permitted shape pair is enough for a yes. CollectOverlaps uses this to
// drop entities that the ignored entity could not touch anyway.
TSBool eCPhysicsScene::GetEntitiesCanCollide(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCheckPairs) const
{
    if (!GroupsInProcessingRange(a_A) || !GroupsInProcessingRange(a_B))
        return TSFalse;
    eCCollisionShape_PS * const pShapesA = GroupsShapesOf(a_A);
    eCCollisionShape_PS * const pShapesB = GroupsShapesOf(a_B);
    if (m_pSDK)
    {
        // The component's group is the actor group, while the groups of its single shapes are
        // shape groups. A missing component counts as group 0 here, but the test after this block
        // answers no for it in any case.
        eECollisionGroup const enuA =
            pShapesA ? static_cast<eECollisionGroup>(pShapesA->GetGroup()) : eECollisionGroup(0);
        eECollisionGroup const enuB =
            pShapesB ? static_cast<eECollisionGroup>(pShapesB->GetGroup()) : eECollisionGroup(0);
        if (!GetCollisionGroupsCanCollide(enuA, enuB))
            return TSFalse;
    }
    // With a_bCheckPairs false the remembered pairs are left out and the groups alone decide.
    if (!pShapesA || !pShapesB || (a_bCheckPairs && !GetEntityPairsCanCollide(a_A, a_B)))
        return TSFalse;
    TSI32 const iCountA = static_cast<TSI32>(pShapesA->GetNumShapes());
    TSI32 const iCountB = static_cast<TSI32>(pShapesB->GetNumShapes());
    if (iCountA == 0 || iCountB == 0 || !m_pSDK)
        return TSFalse;
    // Tries up to iCountA * iCountB pairs, 3 shapes against 4 being 12 at most, and stops at the
    // first permitted one. Null shapes are passed over, so two components holding nothing but
    // nulls give no.
    for (TSI32 i = 0; i < iCountA; ++i)
    {
        eCCollisionShape const * const pA = pShapesA->GetShapeAtIndex(i);
        if (!pA)
            continue;
        for (TSI32 j = 0; j < iCountB; ++j)
        {
            eCCollisionShape const * const pB = pShapesB->GetShapeAtIndex(j);
            if (pB && GetGroupsCanCollide(static_cast<eEShapeGroup>(pA->GetGroup()),
                                          static_cast<eEShapeGroup>(pB->GetGroup())))
                return TSTrue;
        }
    }
    return TSFalse;
}

// Works on three levels: the remembered pair list, the skeletons through the hook, and the SDK's
// actor pair flags. The first two are updated even if an entity has no physics object or is out of
// range; the last needs both. An entity paired with itself is refused at the start.
void eCPhysicsScene::SetEntitiesCanCollide(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCollide,
                                           TSBool a_bRemember)
{
    if (&a_A == &a_B || !m_pSDK)
        return;
    // Without a_bRemember the pair list stays untouched, so GetEntityPairsCanCollide goes on
    // giving its earlier answer.
    if (a_bRemember)
    {
        if (a_bCollide)
        {
            // Both orders go, matching the two Add calls below; a half left behind would make
            // GetEntityPairsCanCollide depend on the order of its arguments.
            m_pEntityPairs->Remove(&a_A, &a_B);
            m_pEntityPairs->Remove(&a_B, &a_A);
        }
        else
        {
            // Stored under each entity, so that GetIgnoreEntities finds the partner from either
            // side.
            m_pEntityPairs->Add(&a_A, &a_B);
            m_pEntityPairs->Add(&a_B, &a_A);
        }
    }
    // Each animated entity is told about the other one, so two animated entities mean two calls
    // with the roles swapped.
    if (s_pGroupsSkeletonCollisionWith)
    {
        if (eCEntityPropertySet * pAnimation = a_A.GetPropertySet(eEPropertySetType_Animation))
            s_pGroupsSkeletonCollisionWith(*pAnimation, &a_B, a_bCollide);
        if (eCEntityPropertySet * pAnimation = a_B.GetPropertySet(eEPropertySetType_Animation))
            s_pGroupsSkeletonCollisionWith(*pAnimation, &a_A, a_bCollide);
    }
    if (!a_A.GetPhysicObject() || !a_B.GetPhysicObject() || !GroupsInProcessingRange(a_A) ||
        !GroupsInProcessingRange(a_B))
        return;
    // While the scene is locked the change is queued instead of written to the SDK. The pair list
    // and the skeletons have already been updated by then.
    if (IsLocked())
        QueuePendingPair(a_A, a_B, a_bCollide);
    else
        SetEntitiesCanCollideInternal(a_A, a_B, a_bCollide);
}

// Tests scene, range and actors itself instead of relying on its caller, and silently does nothing
// when one is missing.
void eCPhysicsScene::SetEntitiesCanCollideInternal(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCollide)
{
    if (!m_pScene || !GroupsInProcessingRange(a_A) || !GroupsInProcessingRange(a_B))
        return;
    NxActor * const pA = GroupsActorOf(a_A);
    NxActor * const pB = GroupsActorOf(a_B);
    if (!pA || !pB)
        return;
    bCCriticalSection & Lock = GetCriticalSection();
    Lock.Acquire();
    // Reads, changes and writes back under one lock, so that only NX_IGNORE_PAIR changes and the
    // pair's other flags survive. With the ignore bit and a notify bit set, allowing the collision
    // leaves the notify bit. No return may be added before the Release.
    NxU32 u32Flags = m_pScene->getActorPairFlags(*pA, *pB);
    u32Flags       = a_bCollide ? (u32Flags & ~NxU32(NX_IGNORE_PAIR)) : (u32Flags | NX_IGNORE_PAIR);
    m_pScene->setActorPairFlags(*pA, *pB, u32Flags);
    Lock.Release();
}

// Writes to the debug output every component and shape whose group is not in the two tables, then
// the groups that occur. It changes nothing in the scene.
void eCPhysicsScene::DumpPhysicsGroups()
{
    static TSI32 const s_arrCollisionGroups[] = {1, 2, 4, 12, 17, 19};
    static TSI32 const s_arrShapeGroups[]     = {1, 2, 6, 9, 12, 17, 19, 20};
    // Takes a pointer range because the two tables differ in length; one lambda then serves both.
    auto const         Allowed                = [](TSI32 const * a_pBegin, TSI32 const * a_pEnd, TSI32 a_iGroup)
    { return std::find(a_pBegin, a_pEnd, a_iGroup) != a_pEnd; };
    auto const Write = [](bCString const & a_strLine)
    {
        g_OutputDebugString(a_strLine.GetText());
        g_OutputDebugString("\n");
    };
    bTValArray<eCCollisionShape_PS *> arrComponents;
    // The components come from the graphs of the dynamic entity contexts. If there is no scene
    // admin the array stays empty and nothing is written.
    CollectCollisionPS(arrComponents);
    std::vector<TSI32> arrCollisionSeen, arrShapeSeen;
    bCString           strLine;
    for (eCCollisionShape_PS * pComponent : arrComponents)
    {
        if (!pComponent)
            continue;
        eCEntity const * const pEntity = pComponent->GetEntity();
        char const * const     pcName  = pEntity ? pEntity->GetName().GetText() : "";
        TSI32 const            iGroup  = static_cast<TSI32>(static_cast<eECollisionGroup>(pComponent->GetGroup()));
        if (!Allowed(std::begin(s_arrCollisionGroups), std::end(s_arrCollisionGroups), iGroup))
        {
            strLine.Format("eCPhysicsScene::DumpPhysicsGroups - Entity '%s' has forbidden collision group %i", pcName,
                           iGroup);
            Write(strLine);
        }
        // The seen lists hold each group once, in the order met, and include the forbidden ones.
        // Components with groups 4, 1, 4 leave 4, 1.
        if (std::find(arrCollisionSeen.begin(), arrCollisionSeen.end(), iGroup) == arrCollisionSeen.end())
            arrCollisionSeen.push_back(iGroup);
        for (TSI32 i = 0; i < static_cast<TSI32>(pComponent->GetNumShapes()); ++i)
        {
            eCCollisionShape const * const pShape = pComponent->GetShapeAtIndex(i);
            if (!pShape)
                continue;
            TSI32 const iShapeGroup = static_cast<TSI32>(static_cast<eEShapeGroup>(pShape->GetGroup()));
            if (!Allowed(std::begin(s_arrShapeGroups), std::end(s_arrShapeGroups), iShapeGroup))
            {
                strLine.Format("eCPhysicsScene::DumpPhysicsGroups - Entity '%s' has forbidden shape group %i", pcName,
                               iShapeGroup);
                Write(strLine);
            }
            if (std::find(arrShapeSeen.begin(), arrShapeSeen.end(), iShapeGroup) == arrShapeSeen.end())
                arrShapeSeen.push_back(iShapeGroup);
        }
    }
    // The number after "Nr." is the position in the seen list and "Enum" is the group itself: for
    // the list 4, 1 the lines read 0 with 4 and 1 with 1.
    for (size_t i = 0; i < arrCollisionSeen.size(); ++i)
    {
        strLine.Format("eCPhysicsScene::DumpPhysicsGroups - CollisionGroup (Nr. %2i) : Enum = %2i", static_cast<int>(i),
                       arrCollisionSeen[i]);
        Write(strLine);
    }
    for (size_t i = 0; i < arrShapeSeen.size(); ++i)
    {
        strLine.Format("eCPhysicsScene::DumpPhysicsGroups - ShapeGroup (Nr. %2i) : Enum = %2i", static_cast<int>(i),
                       arrShapeSeen[i]);
        Write(strLine);
    }
}

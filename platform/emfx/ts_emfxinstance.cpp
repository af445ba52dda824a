/*
 * Turns motions into posed skeletons, skinned vertices, bounds and segment hits for one placed
 * actor. UpdateTransformations advances the motions, blends them over the bind pose, builds local
 * and world matrices, then lets controllers and skin attachments overwrite world matrices and
 * pushes those changes down to child nodes. UpdateMeshDeformers turns the current world matrices
 * into per-level vertex positions, and IntersectsMesh tests against those stored positions, so the
 * calls belong in that order. One scratch mask per instance is shared by the controller and
 * attachment steps, and it is cleared before each use.
 */
#include <algorithm>
#include <cmath>

#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxinternal.h"

namespace AnimKit
{
    // A NaN or infinite weight is dropped because it would spread into the vertices the target
    // moves. Finite values are stored as given, with no clamp to 0..1.
    void MorphSetupInstance::SetWeight(std::uint32_t a_u32Target, float a_fWeight)
    {
        if (a_u32Target < m_arrWeights.size() && std::isfinite(a_fWeight))
            m_arrWeights[a_u32Target] = a_fWeight;
    }

    // Linear search in target order, so the first of two equal names wins. The result indexes the
    // weight array, which runs parallel to the actor's targets.
    std::int32_t MorphSetupInstance::FindTarget(char const * a_pcName) const
    {
        if (!m_pActor || !a_pcName)
            return -1;
        Array<MorphTarget> const & arrTargets = m_pActor->GetMorphTargets();
        for (std::size_t u = 0; u < arrTargets.size(); ++u)
            if (arrTargets[u].m_strName == a_pcName)
                return static_cast<std::int32_t>(u);
        return -1;
    }

    // The actor is dereferenced at once and must not be null. Every per-node array gets its size
    // here and later code indexes them by node number without checks, so the actor's node count
    // has to stay fixed while the instance lives.
    ActorInstance::ActorInstance(Actor * a_pActor, std::int32_t a_iCreateFlag, std::uint64_t a_u64Serial)
        : m_pActor(a_pActor), m_u64Serial(a_u64Serial), m_iCreateFlag(a_iCreateFlag), m_Motions(*this)
    {
        std::uint32_t const u32Nodes = a_pActor->GetNumNodes();
        m_arrPosePos.resize(u32Nodes);
        m_arrPoseRot.resize(u32Nodes);
        m_arrPoseScale.resize(u32Nodes);
        m_arrLocal.resize(u32Nodes);
        m_arrWorld.resize(u32Nodes);
        m_arrScratch.resize(u32Nodes);
        m_Morph.m_pActor = a_pActor;
        m_Morph.m_arrWeights.assign(a_pActor->GetMorphTargets().size(), 0.0f);
        m_Morph.m_arrManual.assign(a_pActor->GetMorphTargets().size(), 0);
        // Poses the instance straight away, so the world matrices are usable before the first
        // UpdateTransformations.
        BlendPose();
        ComputeLocalAndWorld();
    }

    // Controllers still registered are owned and deleted here, while attached instances are only
    // unlinked and live on. Both directions of the attachment link are cleared, so neither an
    // owner nor an attached skin keeps a pointer to this instance.
    ActorInstance::~ActorInstance()
    {
        for (WorldSpaceController * pController : m_arrControllers)
            Delete(pController);
        m_arrControllers.clear();
        for (SkinAttachment & Attachment : m_arrAttachments)
            Attachment.m_pAttached->m_pAttachedTo = nullptr;
        m_arrAttachments.clear();
        if (m_pAttachedTo)
            m_pAttachedTo->RemoveAttachment(this);
    }

    void ActorInstance::UpdateGlobal()
    {
        // The instance itself has unit scale. Only m_Global changes here; the node matrices follow
        // at the next ComputeLocalAndWorld.
        m_Global = FromTRS(m_Position, m_Rotation, Vec3(1.0f, 1.0f, 1.0f));
    }

    void ActorInstance::SetPosition(Vec3 const & a_Pos)
    {
        m_Position = a_Pos;
        UpdateGlobal();
    }

    void ActorInstance::SetRotation(Quat const & a_Rot)
    {
        m_Rotation = Normalized(a_Rot);
        UpdateGlobal();
    }

    // Takes ownership, since the destructor deletes what is in the list. A second add of the same
    // pointer is ignored, otherwise it would run twice per update and be deleted twice.
    // Controllers run in the order they were added, so a later one sees the results of the earlier
    // ones.
    void ActorInstance::AddController(WorldSpaceController * a_pController)
    {
        if (a_pController &&
            std::find(m_arrControllers.begin(), m_arrControllers.end(), a_pController) == m_arrControllers.end())
            m_arrControllers.push_back(a_pController);
    }

    // Unlinks without deleting, so ownership goes back to the caller. False means the controller
    // was not registered here.
    bool ActorInstance::RemoveController(WorldSpaceController * a_pController)
    {
        auto Where = std::find(m_arrControllers.begin(), m_arrControllers.end(), a_pController);
        if (Where == m_arrControllers.end())
            return false;
        m_arrControllers.erase(Where);
        return true;
    }

    // An instance has at most one owner, so one that is already attached is refused, as are null
    // and the instance itself.
    bool ActorInstance::AddAttachment(ActorInstance * a_pAttached)
    {
        if (!a_pAttached || a_pAttached == this || a_pAttached->m_pAttachedTo)
            return false;
        // Walks up the chain of owners to refuse a ring: if B is attached to A, attaching A to B
        // finds A above B and fails. This walk itself relies on the chain ending.
        for (ActorInstance * pOwner = m_pAttachedTo; pOwner; pOwner = pOwner->m_pAttachedTo)
            if (pOwner == a_pAttached)
                return false;
        SkinAttachment Attachment;
        Attachment.m_pAttached = a_pAttached;
        Actor const & Attached = *a_pAttached->m_pActor;
        Attachment.m_arrNodeMap.resize(Attached.GetNumNodes());
        // Maps each node of the attached actor to the node of the same name in this actor, with a
        // negative entry where there is none. The names are matched once here, so the per-frame
        // copy only needs indices.
        for (std::uint32_t i = 0; i < Attached.GetNumNodes(); ++i)
            Attachment.m_arrNodeMap[i] = m_pActor->FindNodeIndex(Attached.GetNode(i).GetName());
        m_arrAttachments.push_back(std::move(Attachment));
        a_pAttached->m_pAttachedTo = this;
        return true;
    }

    // Clears both ends of the link and does nothing when the instance is not in the list. The
    // attached instance's destructor also comes through here.
    void ActorInstance::RemoveAttachment(ActorInstance * a_pAttached)
    {
        for (std::size_t u = 0; u < m_arrAttachments.size(); ++u)
            if (m_arrAttachments[u].m_pAttached == a_pAttached)
            {
                a_pAttached->m_pAttachedTo = nullptr;
                m_arrAttachments.erase(m_arrAttachments.begin() + static_cast<std::ptrdiff_t>(u));
                return;
            }
    }

    void ActorInstance::BlendPose()
    {
        std::uint32_t const u32Nodes = m_pActor->GetNumNodes();
        // The node pose starts from the bind pose on each call, so nodes without a track in any
        // playing motion rest there and nothing of the previous frame's node pose remains. Scale
        // has no track and stays at its bind value.
        for (std::uint32_t i = 0; i < u32Nodes; ++i)
        {
            Node const & Current = m_pActor->GetNode(i);
            m_arrPosePos[i]      = Current.m_BindPosition;
            m_arrPoseRot[i]      = Current.m_BindRotation;
            m_arrPoseScale[i]    = Current.m_BindScale;
        }
        // Ascending priority, equal priorities in play order.
        std::uint32_t const     u32Count = m_Motions.GetNumMotionInstances();
        // Up to 16 pointers fit on the stack; a longer list moves to arrLarge, which must outlive
        // the use of ppOrder below.
        MotionInstance *        apSmall[16];
        Array<MotionInstance *> arrLarge;
        MotionInstance **       ppOrder = apSmall;
        if (u32Count > 16)
        {
            arrLarge.resize(u32Count);
            ppOrder = arrLarge.data();
        }
        for (std::uint32_t i = 0; i < u32Count; ++i)
            ppOrder[i] = m_Motions.GetMotionInstance(i);
        // Order matters because each motion blends over the result so far: a non-additive motion
        // at weight 1 replaces what lower priorities wrote to the same node. The sort has to be
        // stable to keep play order among equals.
        std::stable_sort(ppOrder, ppOrder + u32Count,
                         [](MotionInstance const * a, MotionInstance const * b)
                         { return a->GetPriority() < b->GetPriority(); });
        for (std::uint32_t k = 0; k < u32Count; ++k)
        {
            MotionInstance const & Instance = *ppOrder[k];
            // Clamps to 0..1, so 1.5 counts as 1 and -0.2 is skipped. A NaN weight is skipped as
            // well, because fmax returns the 0 when its other argument is NaN.
            float const            fWeight  = std::fmin(1.0f, std::fmax(0.0f, Instance.m_fWeight));
            if (!(fWeight > 0.0f))
                continue;
            float const fTime     = Instance.m_fCurrentTime;
            bool const  bAdditive = Instance.m_enuBlendMode == BlendMode_Additive;
            if (Instance.m_pMotion->GetType() == Motion::Type_Skeletal)
            {
                auto const & Skeletal = static_cast<SkeletalMotion const &>(*Instance.m_pMotion);
                for (std::uint32_t t = 0; t < Skeletal.GetNumSubMotions(); ++t)
                {
                    // The track-to-node table belongs to the motion instance, because the same
                    // motion can meet different node numbers in different actors. A negative entry
                    // is a track with no node here.
                    std::int32_t const iNode = Instance.m_arrNodeOfTrack[t];
                    if (iNode < 0)
                        continue;
                    auto const                n    = static_cast<std::uint32_t>(iNode);
                    Node const &              Bind = m_pActor->GetNode(n);
                    SkeletalSubMotion const & Sub  = Skeletal.GetSubMotion(t);
                    Vec3                      Pos;
                    Quat                      Rot;
                    // When sampling returns false the pose keeps its value. Additive adds the
                    // weighted offset from bind: bind x 2, sample 5 and weight 0.5 add 1.5 to the
                    // current x. Otherwise the same weight moves the current x halfway towards 5.
                    if (Sub.SamplePosition(fTime, Pos))
                        m_arrPosePos[n] = bAdditive ? m_arrPosePos[n] + (Pos - Bind.m_BindPosition) * fWeight
                                                    : Lerp(m_arrPosePos[n], Pos, fWeight);
                    // For additive motions, Conjugate(bind) times the sample is the rotation away
                    // from bind. Slerp scales it by the weight before it is multiplied onto the
                    // current rotation, and the normalising stops rounding error from building up
                    // over several layers.
                    if (Sub.SampleRotation(fTime, Rot))
                        m_arrPoseRot[n] =
                            bAdditive
                                ? Normalized(Mul(m_arrPoseRot[n],
                                                 Slerp(Quat(), Mul(Conjugate(Bind.m_BindRotation), Rot), fWeight)))
                                : Slerp(m_arrPoseRot[n], Rot, fWeight);
                }
            }
            else
            {
                auto const & Morph = static_cast<ProgressiveMorphMotion const &>(*Instance.m_pMotion);
                for (std::uint32_t t = 0; t < Morph.GetNumTracks(); ++t)
                {
                    // For morph motions the same table holds morph target numbers instead of
                    // nodes. Targets in manual mode are left alone, so a weight set by hand is not
                    // overwritten by playback.
                    std::int32_t const iTarget = Instance.m_arrNodeOfTrack[t];
                    if (iTarget < 0 || m_Morph.IsManualMode(static_cast<std::uint32_t>(iTarget)))
                        continue;
                    float const fSample = ProgressiveMorphMotion::SampleWeight(Morph.GetTrack(t), fTime);
                    float &     fValue  = m_Morph.m_arrWeights[static_cast<std::uint32_t>(iTarget)];
                    // With a current value of 0.2, a sample of 1.0 and motion weight 0.5, additive
                    // gives 0.7 and the normal blend gives 0.6.
                    fValue = bAdditive ? fValue + fSample * fWeight : fValue + (fSample - fValue) * fWeight;
                }
            }
        }
    }

    // A single forward pass is enough only because a parent has a lower index than its children,
    // so its world matrix is already final when a child reads it. Root nodes hang from m_Global.
    void ActorInstance::ComputeLocalAndWorld()
    {
        std::uint32_t const u32Nodes = m_pActor->GetNumNodes();
        for (std::uint32_t i = 0; i < u32Nodes; ++i)
        {
            m_arrLocal[i]              = FromTRS(m_arrPosePos[i], m_arrPoseRot[i], m_arrPoseScale[i]);
            std::int32_t const iParent = m_pActor->GetNode(i).m_iParent;
            // The child's matrix stands on the left of the parent's; every product in this code
            // applies the left factor first, so swapping them would break the hierarchy.
            m_arrWorld[i] =
                Mul(m_arrLocal[i], iParent < 0 ? m_Global : m_arrWorld[static_cast<std::uint32_t>(iParent)]);
        }
    }

    // On entry the mask marks nodes whose world matrix was written directly. Those are kept, and
    // nodes below them are rebuilt from their local matrices and marked in turn. In a chain 0-1-2
    // with mask 0,1,0, node 1 stays as written, node 2 is recomputed and the mask ends as 0,1,1.
    void ActorInstance::PropagateWorld(Array<std::uint8_t> & a_arrChanged)
    {
        std::uint32_t const u32Nodes = m_pActor->GetNumNodes();
        // A mask shorter than the node count is refused whole, with no matrix touched.
        if (a_arrChanged.size() < u32Nodes)
            return;
        for (std::uint32_t i = 0; i < u32Nodes; ++i)
        {
            std::int32_t const iParent = m_pActor->GetNode(i).m_iParent;
            if (!a_arrChanged[i] && iParent >= 0 && a_arrChanged[static_cast<std::uint32_t>(iParent)])
            {
                m_arrWorld[i]   = Mul(m_arrLocal[i], m_arrWorld[static_cast<std::uint32_t>(iParent)]);
                a_arrChanged[i] = 1;
            }
        }
    }

    void ActorInstance::UpdateTransformations(float a_fDelta, bool a_bUpdateMatrices)
    {
        // Motion time advances even when no matrices are wanted, so an instance that skips matrix
        // updates stays in step. Controllers and attachments are not touched in that case.
        m_Motions.Update(a_fDelta);
        if (!a_bUpdateMatrices)
            return;
        BlendPose();
        ComputeLocalAndWorld();
        for (std::size_t u = 0; u < m_arrControllers.size(); ++u)
        {
            WorldSpaceController * pController = m_arrControllers[u];
            // The weight is advanced before the activity test, so an inactive controller also gets
            // its weight updated.
            pController->UpdateWeight(a_fDelta);
            if (!pController->IsActive())
                continue;
            pController->Update(a_fDelta);
            // The node mask names the nodes whose world matrices the controller sets. It is copied
            // into the full-length scratch because PropagateWorld changes its argument and needs
            // an entry per node; nodes past the end of the mask count as unchanged.
            Array<std::uint8_t> const & arrMask = pController->GetNodeMask();
            std::fill(m_arrScratch.begin(), m_arrScratch.end(), 0);
            for (std::size_t n = 0; n < arrMask.size() && n < m_arrScratch.size(); ++n)
                m_arrScratch[n] = arrMask[n];
            PropagateWorld(m_arrScratch);
        }
        // An attached skin takes the owner's matrices, whichever of the two is updated first.
        if (m_pAttachedTo)
            for (std::uint32_t a = 0; a < m_pAttachedTo->GetNumAttachments(); ++a)
            {
                SkinAttachment const & Attachment = m_pAttachedTo->AccessAttachment(a);
                if (Attachment.m_pAttached != this || !Attachment.m_bActive)
                    continue;
                std::fill(m_arrScratch.begin(), m_arrScratch.end(), 0);
                // Nodes with a counterpart take the owner's current world matrix; the others keep
                // following their own parent through PropagateWorld. If the owner has yet to
                // update, these matrices are from its last update, and the owner's own loop below
                // replaces them later.
                for (std::size_t n = 0; n < Attachment.m_arrNodeMap.size(); ++n)
                    if (Attachment.m_arrNodeMap[n] >= 0)
                    {
                        m_arrWorld[n] =
                            m_pAttachedTo->m_arrWorld[static_cast<std::uint32_t>(Attachment.m_arrNodeMap[n])];
                        m_arrScratch[n] = 1;
                    }
                PropagateWorld(m_arrScratch);
            }
        // Runs after this instance's controllers, so attached skins receive the corrected
        // matrices. The scratch used is the attached instance's own, since its node count can
        // differ.
        for (SkinAttachment & Attachment : m_arrAttachments)
        {
            if (!Attachment.m_bActive)
                continue;
            ActorInstance & Attached = *Attachment.m_pAttached;
            std::fill(Attached.m_arrScratch.begin(), Attached.m_arrScratch.end(), 0);
            for (std::size_t n = 0; n < Attachment.m_arrNodeMap.size(); ++n)
                if (Attachment.m_arrNodeMap[n] >= 0)
                {
                    Attached.m_arrWorld[n]   = m_arrWorld[static_cast<std::uint32_t>(Attachment.m_arrNodeMap[n])];
                    Attached.m_arrScratch[n] = 1;
                }
            Attached.PropagateWorld(Attached.m_arrScratch);
        }
    }

    // The pointer refers to the actor's data, not to a copy in the instance. Reading beyond node 0
    // through it relies on the matrices lying back to back in node order.
    Mat44 const * ActorInstance::GetInverseBindMatrices() const
    {
        return &m_pActor->GetInverseBindMatrix(0);
    }

    // Writes this node only: children follow when PropagateWorld runs with the node marked, as it
    // does for a controller's mask. The next full matrix update overwrites the value.
    bool ActorInstance::SetWorldMatrix(std::uint32_t a_u32Node, Mat44 const & a_Matrix)
    {
        if (a_u32Node >= m_arrWorld.size())
            return false;
        m_arrWorld[a_u32Node] = a_Matrix;
        return true;
    }

    // World matrices do not change here. The new local matrix takes effect where PropagateWorld
    // later rebuilds the node, and ComputeLocalAndWorld replaces it with the blended pose.
    bool ActorInstance::SetLocalMatrix(std::uint32_t a_u32Node, Mat44 const & a_Matrix)
    {
        if (a_u32Node >= m_arrLocal.size())
            return false;
        m_arrLocal[a_u32Node] = a_Matrix;
        return true;
    }

    void ActorInstance::SetLod(std::uint32_t a_u32Lod)
    {
        // Too high a level falls back to the coarsest index: with 3 levels, 7 becomes 2. The
        // subtraction is unsigned and needs an actor with at least one level.
        m_u32Lod = std::min(a_u32Lod, m_pActor->GetNumLods() - 1);
    }

    void ActorInstance::SetMeshLod(std::uint32_t a_u32Lod)
    {
        m_u32MeshLod = std::min(a_u32Lod, m_pActor->GetNumLods() - 1);
    }

    namespace
    {
        // The level's render positions in world space: morph deltas (level 0), then skinning.
        void DeformLevel(Actor const & a_Actor, std::uint32_t a_u32Lod, Mat44 const * a_pWorld,
                         MorphSetupInstance const & a_Morph, Array<Vec3> & a_arrMorphed, Array<Vec3> & a_arrOut,
                         Array<Vec3> & a_arrCollision, Mat44 const & a_Global)
        {
            Actor::Lod const & Level = a_Actor.GetLod(a_u32Lod);
            a_arrOut.clear();
            if (Level.m_pMesh)
            {
                Mesh const &        M     = *Level.m_pMesh;
                // Points straight at the mesh's own positions, so a level without morphing needs
                // no copy.
                Array<Vec3> const * pBase = &M.m_arrPositions;
                // Morph deltas number the vertices of the level-0 mesh, so applying them to
                // another level would move the wrong vertices.
                if (a_u32Lod == 0 && a_Morph.GetNumTargets() != 0)
                {
                    a_arrMorphed = M.m_arrPositions;
                    for (std::uint32_t t = 0; t < a_Morph.GetNumTargets(); ++t)
                    {
                        float const fWeight = a_Morph.GetWeight(t);
                        if (fWeight == 0.0f)
                            continue;
                        MorphTarget const & Target = a_Actor.GetMorphTargets()[t];
                        // Offsets are stored as 16-bit steps between the target's minimum and
                        // maximum. With a range of -1 to 1, a stored 0 is -1 and 65535 is 1; at
                        // weight 0.5 these move the vertex by -0.5 and 0.5.
                        float const         fScale = (Target.m_fMax - Target.m_fMin) / 65535.0f;
                        for (MorphDelta const & Delta : Target.m_arrDeltas)
                        {
                            Vec3 const Offset(Target.m_fMin + fScale * Delta.m_au16Position[0],
                                              Target.m_fMin + fScale * Delta.m_au16Position[1],
                                              Target.m_fMin + fScale * Delta.m_au16Position[2]);
                            a_arrMorphed[Delta.m_u32Vertex] = a_arrMorphed[Delta.m_u32Vertex] + Offset * fWeight;
                        }
                    }
                    pBase = &a_arrMorphed;
                }
                std::uint32_t const u32Vertices = M.GetNumVertices();
                a_arrOut.resize(u32Vertices);
                // A level with a mesh must have a valid mesh node, since a -1 would index far
                // outside the matrices.
                Mat44 const & NodeWorld = a_pWorld[static_cast<std::uint32_t>(Level.m_iMeshNode)];
                for (std::uint32_t v = 0; v < u32Vertices; ++v)
                {
                    Vec3 const & p = (*pBase)[v];
                    if (!M.HasSkinning())
                    {
                        a_arrOut[v] = TransformPoint(p, NodeWorld);
                        continue;
                    }
                    // Influences are stored per original vertex, and several render vertices may
                    // share one. If render vertices 5 and 9 both come from original vertex 3, they
                    // read the same weights and the seam between them stays closed.
                    std::uint32_t const u32Org   = M.m_arrOrgVertices[v];
                    std::uint32_t const u32First = M.m_arrInfluenceStart[u32Org];
                    std::uint8_t const  u8Count  = M.m_arrInfluenceCount[u32Org];
                    Vec3                Sum;
                    float               fTotal = 0.0f;
                    for (std::uint8_t i = 0; i < u8Count; ++i)
                    {
                        SkinInfluence const & Influence = M.m_arrInfluences[u32First + i];
                        // The inverse bind matrix takes the point into the bone's space and the
                        // world matrix carries it to where the bone is now.
                        Mat44 const           Skin =
                            Mul(a_Actor.GetInverseBindMatrix(Influence.m_u32Node), a_pWorld[Influence.m_u32Node]);
                        Sum = Sum + TransformPoint(p, Skin) * Influence.m_fWeight;
                        fTotal += Influence.m_fWeight;
                    }
                    // The sum is not divided by the total, so the weights of a vertex are expected
                    // to add up to 1. A vertex with no influences, or a total of zero, moves
                    // rigidly with the mesh node.
                    a_arrOut[v] = fTotal != 0.0f ? Sum : TransformPoint(p, NodeWorld);
                }
            }
            // Collision vertices follow one node rigidly, with neither morphing nor skinning, and
            // fall back to the instance's placement when there is no node. This part runs even
            // when the level has no render mesh.
            CollisionMesh const & Collision = Level.m_Collision;
            a_arrCollision.resize(Collision.m_arrPositions.size());
            Mat44 const & CollisionWorld =
                Collision.m_iNode >= 0 ? a_pWorld[static_cast<std::uint32_t>(Collision.m_iNode)] : a_Global;
            for (std::size_t v = 0; v < Collision.m_arrPositions.size(); ++v)
                a_arrCollision[v] = TransformPoint(Collision.m_arrPositions[v], CollisionWorld);
        }

        // Two-sided segment-triangle test; t along the segment in [0, 1].
        bool SegmentTriangle(Vec3 const & a_Start, Vec3 const & a_Dir, Vec3 const & p0, Vec3 const & p1,
                             Vec3 const & p2, float & a_fT)
        {
            // This is the Möller-Trumbore test. The direction is the whole segment and is not
            // normalised, so t is a fraction of its length: 0 at the start, 1 at the end.
            Vec3 const  E1  = p1 - p0;
            Vec3 const  E2  = p2 - p0;
            Vec3 const  P   = Cross(a_Dir, E2);
            float const det = Dot(E1, P);
            // The determinant is close to zero when the segment runs parallel to the triangle or
            // the triangle has no area, and dividing by it would blow up. Taking the absolute
            // value is what lets both faces be hit.
            if (std::fabs(det) < 1e-12f)
                return false;
            float const inv = 1.0f / det;
            Vec3 const  T   = a_Start - p0;
            float const u   = Dot(T, P) * inv;
            if (u < 0.0f || u > 1.0f)
                return false;
            Vec3 const  Q = Cross(T, E1);
            float const v = Dot(a_Dir, Q) * inv;
            // u and v are barycentric coordinates, so a point is inside only while u + v is at
            // most 1: 0.7 and 0.5 each pass alone but lie beyond the far edge.
            if (v < 0.0f || u + v > 1.0f)
                return false;
            float const t = Dot(E2, Q) * inv;
            if (t < 0.0f || t > 1.0f)
                return false;
            a_fT = t;
            return true;
        }
    } // namespace

    // Reads the world matrices as they stand, so it belongs after UpdateTransformations. Each
    // level has its own output arrays, while m_arrMorphed is shared scratch that is refilled per
    // call. The second pass is skipped when both level settings agree.
    void ActorInstance::UpdateMeshDeformers(float)
    {
        DeformLevel(*m_pActor, m_u32MeshLod, m_arrWorld.data(), m_Morph, m_arrMorphed, m_arrDeformed[m_u32MeshLod],
                    m_arrCollision[m_u32MeshLod], m_Global);
        if (m_u32Lod != m_u32MeshLod)
            DeformLevel(*m_pActor, m_u32Lod, m_arrWorld.data(), m_Morph, m_arrMorphed, m_arrDeformed[m_u32Lod],
                        m_arrCollision[m_u32Lod], m_Global);
    }

    void ActorInstance::UpdateBounds(std::int32_t a_iLod, Bounds a_enuType)
    {
        // A negative level means the current one; others are limited to the last level.
        std::uint32_t const u32Lod =
            a_iLod < 0 ? m_u32Lod : std::min(static_cast<std::uint32_t>(a_iLod), m_pActor->GetNumLods() - 1);
        m_Bounds = Box();
        if (a_enuType == Bounds_Mesh)
        {
            // Mesh bounds deform the level afresh, which also refreshes the positions
            // IntersectsMesh reads for it.
            DeformLevel(*m_pActor, u32Lod, m_arrWorld.data(), m_Morph, m_arrMorphed, m_arrDeformed[u32Lod],
                        m_arrCollision[u32Lod], m_Global);
            for (Vec3 const & Point : m_arrDeformed[u32Lod])
                m_Bounds.Add(Point);
            return;
        }
        for (std::uint32_t i = 0; i < m_pActor->GetNumNodes(); ++i)
        {
            Node const & Current = m_pActor->GetNode(i);
            // The shift binds tighter than the mask test. A level mask of 5 (binary 101) includes
            // the node at levels 0 and 2 but not at level 1. Only node origins are added, not the
            // extent of the skin around them.
            if (Current.m_bIncludeInBounds && (Current.m_u8LodMask >> u32Lod & 1u) != 0)
                m_Bounds.Add(Translation(m_arrWorld[i]));
        }
    }

    // Tests the positions stored by the last deform of that level and does not refresh them, so a
    // level that was never deformed gives no hit. The three output arguments are written only when
    // the result is true.
    bool ActorInstance::IntersectsMesh(std::uint32_t a_u32Lod, Vec3 const & a_Start, Vec3 const & a_End,
                                       bool a_bCollisionMesh, std::int32_t & a_iNode, Vec3 & a_Point,
                                       std::uint32_t & a_u32FirstIndex) const
    {
        if (a_u32Lod >= m_pActor->GetNumLods())
            return false;
        Actor::Lod const &           Level = m_pActor->GetLod(a_u32Lod);
        Array<Vec3> const *          pPositions;
        Array<std::uint32_t> const * pIndices;
        std::int32_t                 iNode;
        if (a_bCollisionMesh)
        {
            pPositions = &m_arrCollision[a_u32Lod];
            pIndices   = &Level.m_Collision.m_arrIndices;
            iNode      = Level.m_Collision.m_iNode;
        }
        else
        {
            if (!Level.m_pMesh)
                return false;
            pPositions = &m_arrDeformed[a_u32Lod];
            pIndices   = &Level.m_pMesh->m_arrIndices;
            iNode      = Level.m_iMeshNode;
        }
        Vec3 const Dir = a_End - a_Start;
        // Written as a negated comparison so that a NaN length is rejected along with a
        // zero-length segment.
        if (!(Dot(Dir, Dir) > 0.0f) || pPositions->empty())
            return false;
        // Starts above the valid range of t, so a value still over 1 after the loop means nothing
        // was hit. The strict comparison below keeps the earlier triangle when two are equally
        // near.
        float       fBest  = 2.0f;
        std::size_t uFirst = 0;
        for (std::size_t i = 0; i + 2 < pIndices->size(); i += 3)
        {
            std::uint32_t const i0 = (*pIndices)[i], i1 = (*pIndices)[i + 1], i2 = (*pIndices)[i + 2];
            if (i0 >= pPositions->size() || i1 >= pPositions->size() || i2 >= pPositions->size())
                continue;
            float fT = 0.0f;
            if (SegmentTriangle(a_Start, Dir, (*pPositions)[i0], (*pPositions)[i1], (*pPositions)[i2], fT) &&
                fT < fBest)
            {
                fBest  = fT;
                uFirst = i;
            }
        }
        if (fBest > 1.0f)
            return false;
        a_iNode         = iNode;
        a_Point         = a_Start + Dir * fBest;
        // This is the position in the index list of the triangle's first corner, not a triangle
        // number: 12 means the fifth triangle.
        a_u32FirstIndex = static_cast<std::uint32_t>(uFirst);
        return true;
    }
} // namespace AnimKit

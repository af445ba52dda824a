/*
 * Builds and validates actors (a node hierarchy with one optional mesh per level, collision meshes
 * and morph targets) and keyframed motions that can be sampled at a given time. Data is added
 * freely through the adding and setting methods, and Finalize then checks it as a whole before
 * deriving anything from it. For an actor that yields the root list and the bind matrices; for a
 * motion, its maximum time. The sampling methods rely on the key order that Finalize checks, so it
 * has to succeed first. Every failed check goes through one helper that formats the message and
 * returns false.
 */
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/emfx/ts_emfx.h"

namespace AnimKit
{
    namespace
    {
        // Returns false in every case, so a caller can report and leave with a single return
        // statement. The attribute makes the compiler check the arguments against the format
        // string: parameter 2 is the format and the values start at 3.
        __attribute__((format(printf, 2, 3))) bool Fail(String * a_pError, char const * a_pcFormat, ...)
        {
            // The error string is optional; with null the message is dropped and only the false
            // result remains.
            if (a_pError)
            {
                char    acText[256];
                va_list Arguments;
                va_start(Arguments, a_pcFormat);
                // vsnprintf cuts the text to 255 characters plus the terminator, so a long message
                // is shortened rather than overrunning the buffer.
                std::vsnprintf(acText, sizeof(acText), a_pcFormat, Arguments);
                va_end(Arguments);
                *a_pError = acText;
            }
            return false;
        }

        // Checks one mesh against itself and against the actor's node count. Array lengths are
        // tested before the loops that index by them, so the order of the checks matters. The
        // first problem found ends the check.
        bool CheckMesh(Mesh const & a_Mesh, std::uint32_t a_u32Nodes, std::uint32_t a_u32Lod, String * a_pError)
        {
            std::uint32_t const u32Vertices = a_Mesh.GetNumVertices();
            // Normals, tangents, UVs and colors may be absent, but a layer that is present must
            // cover every vertex. UVs hold two entries per vertex, so 100 vertices need 200. The
            // original vertex numbers are not optional: their count must always match.
            if ((!a_Mesh.m_arrNormals.empty() && a_Mesh.m_arrNormals.size() != u32Vertices) ||
                (!a_Mesh.m_arrTangents.empty() && a_Mesh.m_arrTangents.size() != u32Vertices) ||
                (!a_Mesh.m_arrUVs.empty() && a_Mesh.m_arrUVs.size() != 2ull * u32Vertices) ||
                (!a_Mesh.m_arrColors.empty() && a_Mesh.m_arrColors.size() != u32Vertices) ||
                a_Mesh.m_arrOrgVertices.size() != u32Vertices)
                return Fail(a_pError, "the mesh of level %u has a layer of another length than its vertices", a_u32Lod);
            for (std::uint32_t u32Org : a_Mesh.m_arrOrgVertices)
                if (u32Org >= a_Mesh.m_u32NumOrgVertices)
                    return Fail(a_pError, "original vertex number %u is out of range at level %u", u32Org, a_u32Lod);
            if (a_Mesh.m_arrIndices.size() % 3 != 0)
                return Fail(a_pError, "the index count of level %u is no multiple of 3", a_u32Lod);
            for (std::uint32_t u32Index : a_Mesh.m_arrIndices)
                if (u32Index >= u32Vertices)
                    return Fail(a_pError, "index %u is out of range at level %u", u32Index, a_u32Lod);
            for (SubMesh const & Sub : a_Mesh.m_arrSubMeshes)
            {
                // The sums are taken in 64 bits because a 32-bit sum could wrap: start 4294967295
                // plus count 2 would become 1 and pass the test.
                if (static_cast<std::uint64_t>(Sub.m_u32StartVertex) + Sub.m_u32NumVertices > u32Vertices ||
                    static_cast<std::uint64_t>(Sub.m_u32StartIndex) + Sub.m_u32NumIndices > a_Mesh.m_arrIndices.size())
                    return Fail(a_pError, "a sub-mesh of level %u lies outside its mesh", a_u32Lod);
                for (std::uint32_t u32Bone : Sub.m_arrBones)
                    if (u32Bone >= a_u32Nodes)
                        return Fail(a_pError, "bone %u is out of range at level %u", u32Bone, a_u32Lod);
            }
            if (a_Mesh.HasSkinning())
            {
                // Start and count are parallel arrays indexed by original vertex, not by mesh
                // vertex. Both lengths are confirmed here so that the loop below can index them
                // directly.
                if (a_Mesh.m_arrInfluenceStart.size() != a_Mesh.m_u32NumOrgVertices ||
                    a_Mesh.m_arrInfluenceCount.size() != a_Mesh.m_u32NumOrgVertices)
                    return Fail(a_pError, "the skinning of level %u does not cover every original vertex", a_u32Lod);
                for (std::uint32_t u32Org = 0; u32Org < a_Mesh.m_u32NumOrgVertices; ++u32Org)
                    if (static_cast<std::uint64_t>(a_Mesh.m_arrInfluenceStart[u32Org]) +
                            a_Mesh.m_arrInfluenceCount[u32Org] >
                        a_Mesh.m_arrInfluences.size())
                        return Fail(a_pError, "the influences of original vertex %u lie outside level %u", u32Org,
                                    a_u32Lod);
                // This walks the whole influence array, so even entries that no original vertex
                // refers to must name an existing node and carry a finite weight.
                for (SkinInfluence const & Influence : a_Mesh.m_arrInfluences)
                    if (Influence.m_u32Node >= a_u32Nodes || !std::isfinite(Influence.m_fWeight))
                        return Fail(a_pError, "an influence names node %u, out of range at level %u",
                                    Influence.m_u32Node, a_u32Lod);
            }
            return true;
        }
    } // namespace

    // Appends the influences of the next original vertex. Call it once per original vertex in
    // ascending order, with count 0 for one without influences, because Actor::Finalize expects
    // one start and one count for each.
    void Mesh::AddInfluences(SkinInfluence const * a_pInfluences, std::uint8_t a_u8Count)
    {
        // The start has to be taken before the influences are appended. Counts of 2, 0 and 3 give
        // the starts 0, 2 and 2.
        m_arrInfluenceStart.push_back(static_cast<std::uint32_t>(m_arrInfluences.size()));
        m_arrInfluenceCount.push_back(a_u8Count);
        for (std::uint8_t i = 0; i < a_u8Count; ++i)
            m_arrInfluences.push_back(a_pInfluences[i]);
    }

    Actor::Actor()
    {
        // An actor has at least one level from the beginning. SetNumLods refuses 0, and Finalize
        // reads level 0 for the morph check.
        m_arrLods.resize(1);
    }

    // The actor owns the meshes handed to SetMesh and frees the ones its levels still hold.
    Actor::~Actor()
    {
        for (Lod & Level : m_arrLods)
            Delete(Level.m_pMesh);
    }

    // Appends a node and returns its index. The parent is not checked here but in Finalize, which
    // requires it to be -1 for a root or an index lower than the node's own, so add parents before
    // their children.
    std::uint32_t Actor::AddNode(char const * a_pcName, std::int32_t a_iParent, Vec3 const & a_Pos, Quat const & a_Rot,
                                 Vec3 const & a_Scale)
    {
        Node NewNode;
        NewNode.m_strName      = a_pcName ? a_pcName : "";
        NewNode.m_iParent      = a_iParent;
        NewNode.m_BindPosition = a_Pos;
        NewNode.m_BindRotation = a_Rot;
        NewNode.m_BindScale    = a_Scale;
        NewNode.m_u32Index     = static_cast<std::uint32_t>(m_arrNodes.size());
        m_arrNodes.push_back(NewNode);
        // The bind matrices no longer match the node list, so Finalize has to run again.
        m_bFinalized = false;
        return NewNode.m_u32Index;
    }

    // A count outside 1 to g_u32MaxLods is ignored without notice and leaves the levels as they
    // are.
    void Actor::SetNumLods(std::uint32_t a_u32Count)
    {
        if (a_u32Count < 1 || a_u32Count > g_u32MaxLods)
            return;
        // Meshes of levels about to be dropped are freed before the resize, while their pointers
        // can still be reached. Going from 4 levels to 2 frees those of levels 2 and 3; when
        // growing, the loop does not run.
        for (std::uint32_t i = a_u32Count; i < m_arrLods.size(); ++i)
            Delete(m_arrLods[i].m_pMesh);
        m_arrLods.resize(a_u32Count);
        m_bFinalized = false;
    }

    void Actor::ReleaseMeshes()
    {
        for (Lod & Level : m_arrLods)
        {
            Delete(Level.m_pMesh);
            // The level itself stays, so its pointer must be cleared; otherwise the destructor or
            // a later SetMesh would free the same mesh again.
            Level.m_pMesh = nullptr;
        }
    }

    // Hands a mesh to the actor, which owns it once true is returned. On false nothing has changed
    // and the mesh still belongs to the caller.
    bool Actor::SetMesh(std::uint32_t a_u32Lod, std::int32_t a_iNode, Mesh * a_pMesh)
    {
        if (a_u32Lod >= m_arrLods.size() || a_iNode < 0 || static_cast<std::uint32_t>(a_iNode) >= m_arrNodes.size() ||
            !a_pMesh)
            return false;
        Lod & Level = m_arrLods[a_u32Lod];
        // A level holds a single mesh on a single node. Replacing it on the same node is allowed,
        // but moving to another node needs ReleaseMeshes first.
        if (Level.m_pMesh && Level.m_iMeshNode != a_iNode)
            return false;
        // Setting the mesh that is already in place must not free it, since the same pointer is
        // stored again below.
        if (Level.m_pMesh != a_pMesh)
            Delete(Level.m_pMesh);
        Level.m_iMeshNode = a_iNode;
        Level.m_pMesh     = a_pMesh;
        m_bFinalized      = false;
        return true;
    }

    // Validates everything first and writes the derived arrays only afterwards, so a failed run
    // leaves the earlier roots and matrices untouched. May be called again after changes.
    bool Actor::Finalize(String * a_pError)
    {
        // Cleared up front so that each early return below leaves the actor marked as not
        // finalized.
        m_bFinalized                 = false;
        std::uint32_t const u32Nodes = GetNumNodes();
        if (u32Nodes == 0 || u32Nodes > g_u32MaxNodes)
            return Fail(a_pError, "the node count %u is outside 1 to %u", u32Nodes, g_u32MaxNodes);
        if (m_arrLods.empty() || m_arrLods.size() > g_u32MaxLods)
            return Fail(a_pError, "the level count %u is outside 1 to %u", static_cast<std::uint32_t>(m_arrLods.size()),
                        g_u32MaxLods);
        for (std::uint32_t i = 0; i < u32Nodes; ++i)
        {
            std::int32_t const iParent = m_arrNodes[i].m_iParent;
            // Requiring the parent index to be below the node's own rules out cycles and makes
            // node 0 a root. It also lets the matrix loop further down finish in one forward pass.
            if (iParent < -1 || iParent >= static_cast<std::int32_t>(i))
                return Fail(a_pError, "node %u has the parent %u, which is not below its own index", i,
                            static_cast<std::uint32_t>(iParent));
        }
        if (m_iRepositioningNode < -1 || m_iRepositioningNode >= static_cast<std::int32_t>(u32Nodes))
            return Fail(a_pError, "the repositioning node %u is out of range",
                        static_cast<std::uint32_t>(m_iRepositioningNode));
        for (std::uint32_t u32Lod = 0; u32Lod < m_arrLods.size(); ++u32Lod)
        {
            Lod const & Level = m_arrLods[u32Lod];
            if (Level.m_pMesh)
            {
                if (Level.m_iMeshNode < 0 || static_cast<std::uint32_t>(Level.m_iMeshNode) >= u32Nodes)
                    return Fail(a_pError, "the mesh node of level %u is out of range", u32Lod);
                if (!CheckMesh(*Level.m_pMesh, u32Nodes, u32Lod, a_pError))
                    return false;
            }
            CollisionMesh const & Collision = Level.m_Collision;
            // Node -1 is accepted, and an empty collision mesh passes because 0 indices are a
            // multiple of 3.
            if (Collision.m_iNode >= static_cast<std::int32_t>(u32Nodes) || Collision.m_iNode < -1 ||
                Collision.m_arrIndices.size() % 3 != 0)
                return Fail(a_pError, "the collision mesh of level %u is invalid", u32Lod);
            for (std::uint32_t u32Index : Collision.m_arrIndices)
                if (u32Index >= Collision.m_arrPositions.size())
                    return Fail(a_pError, "collision index %u is out of range at level %u", u32Index, u32Lod);
        }
        // Morph deltas refer to vertices of the level 0 mesh. Without that mesh the limit is 0, so
        // a single delta is enough to fail.
        std::uint32_t const u32MorphVertices = m_arrLods[0].m_pMesh ? m_arrLods[0].m_pMesh->GetNumVertices() : 0;
        for (MorphTarget const & Target : m_arrMorphTargets)
            for (MorphDelta const & Delta : Target.m_arrDeltas)
                if (Delta.m_u32Vertex >= u32MorphVertices)
                    return Fail(a_pError, "a morph delta names vertex %u of %u", Delta.m_u32Vertex, u32MorphVertices);

        // Roots are appended in the loop below, so a repeated call would list them twice without
        // this.
        m_arrRoots.clear();
        m_arrBindWorld.resize(u32Nodes);
        m_arrInvBind.resize(u32Nodes);
        for (std::uint32_t i = 0; i < u32Nodes; ++i)
        {
            Node const & Current = m_arrNodes[i];
            Mat44 const  Local   = FromTRS(Current.m_BindPosition, Current.m_BindRotation, Current.m_BindScale);
            if (Current.m_iParent < 0)
            {
                m_arrRoots.push_back(i);
                m_arrBindWorld[i] = Local;
            }
            else
                m_arrBindWorld[i] = Mul(Local, m_arrBindWorld[static_cast<std::uint32_t>(Current.m_iParent)]);
            m_arrInvBind[i] = Inverse(m_arrBindWorld[i]);
        }
        m_bFinalized = true;
        return true;
    }

    // Linear search by exact name. If several nodes share a name, the one with the lowest index
    // wins; a null or unknown name gives -1.
    std::int32_t Actor::FindNodeIndex(char const * a_pcName) const
    {
        if (!a_pcName)
            return -1;
        for (Node const & Current : m_arrNodes)
            if (Current.m_strName == a_pcName)
                return static_cast<std::int32_t>(Current.m_u32Index);
        return -1;
    }

    // Returns null for a level out of range and for a node other than the one carrying that
    // level's mesh. The actor keeps ownership of the result.
    Mesh const * Actor::GetMesh(std::uint32_t a_u32Lod, std::uint32_t a_u32Node) const
    {
        if (a_u32Lod >= m_arrLods.size())
            return nullptr;
        Lod const & Level = m_arrLods[a_u32Lod];
        return Level.m_iMeshNode == static_cast<std::int32_t>(a_u32Node) ? Level.m_pMesh : nullptr;
    }

    // --- motions ---------------------------------------------------------------------------

    Motion::~Motion() = default;

    // Keeps the events sorted by start time. An end before the start is raised to the start, so
    // start 2 with end 1 becomes an event of zero length at 2.
    void Motion::AddEvent(float a_fStartTime, float a_fEndTime, std::uint32_t a_u32Type, char const * a_pcParameters)
    {
        MotionEvent Event;
        Event.m_fStartTime    = a_fStartTime;
        Event.m_fEndTime      = a_fEndTime < a_fStartTime ? a_fStartTime : a_fEndTime;
        Event.m_u32Type       = a_u32Type;
        Event.m_strParameters = a_pcParameters ? a_pcParameters : "";
        auto Where            = m_arrEvents.begin();
        // Passing over equal start times places a new event after those already there, so
        // simultaneous events keep the order in which they were added. With starts 0, 1, 1 and 3,
        // a new event at 1 goes to position 3.
        while (Where != m_arrEvents.end() && Where->m_fStartTime <= a_fStartTime)
            ++Where;
        m_arrEvents.insert(Where, Event);
    }

    namespace
    {
        // The first key whose time is above t (keys sorted); at least 1, at most count - 1.
        template <typename K> std::size_t UpperKey(Array<K> const & a_arrKeys, float a_fTime)
        {
            // Needs at least two keys, as the size minus 1 would wrap on an empty array. The last
            // key is never compared but is the result when no earlier one is above the time, so
            // callers handle times at or past the end themselves. For key times 0, 1, 2, 3 and
            // time 1.5, the range 1 to 3 narrows to 1 to 2 and ends at 2.
            std::size_t uLow = 1, uHigh = a_arrKeys.size() - 1;
            while (uLow < uHigh)
            {
                std::size_t const uMid = (uLow + uHigh) / 2;
                if (a_arrKeys[uMid].m_fTime > a_fTime)
                    uHigh = uMid;
                else
                    uLow = uMid + 1;
            }
            return uLow;
        }

        // Accepts equal neighbouring times and an empty array. On success it raises a_fLast if the
        // last key is later, so calls sharing one variable collect the maximum over several
        // arrays.
        template <typename K> bool KeysSorted(Array<K> const & a_arrKeys, float & a_fLast)
        {
            float fPrevious = -INFINITY;
            for (K const & Key : a_arrKeys)
            {
                // The finite test is needed on its own because a NaN time compares false with
                // everything and would slip past the order test.
                if (!std::isfinite(Key.m_fTime) || Key.m_fTime < fPrevious)
                    return false;
                fPrevious = Key.m_fTime;
            }
            if (!a_arrKeys.empty() && fPrevious > a_fLast)
                a_fLast = fPrevious;
            return true;
        }
    } // namespace

    // Times before the first or after the last key take that key's value; between keys the value
    // is interpolated linearly. Without keys it returns false and leaves a_Out unchanged, so the
    // caller's value stands.
    bool SkeletalSubMotion::SamplePosition(float a_fTime, Vec3 & a_Out) const
    {
        if (m_arrPosKeys.empty())
            return false;
        if (m_arrPosKeys.size() == 1 || a_fTime <= m_arrPosKeys.front().m_fTime)
            a_Out = m_arrPosKeys.front().m_Value;
        else if (a_fTime >= m_arrPosKeys.back().m_fTime)
            a_Out = m_arrPosKeys.back().m_Value;
        else
        {
            std::size_t const   uNext = UpperKey(m_arrPosKeys, a_fTime);
            PositionKey const & A     = m_arrPosKeys[uNext - 1];
            PositionKey const & B     = m_arrPosKeys[uNext];
            // For keys at 1 and 3 and time 1.5, the fraction is 0.25. The comparison keeps equal
            // key times from causing a division by zero.
            float const         fT    = B.m_fTime > A.m_fTime ? (a_fTime - A.m_fTime) / (B.m_fTime - A.m_fTime) : 1.0f;
            a_Out                     = Lerp(A.m_Value, B.m_Value, fT);
        }
        return true;
    }

    // Follows the same steps as SamplePosition, but blends with Slerp because the values are
    // rotations.
    bool SkeletalSubMotion::SampleRotation(float a_fTime, Quat & a_Out) const
    {
        if (m_arrRotKeys.empty())
            return false;
        if (m_arrRotKeys.size() == 1 || a_fTime <= m_arrRotKeys.front().m_fTime)
            a_Out = m_arrRotKeys.front().m_Value;
        else if (a_fTime >= m_arrRotKeys.back().m_fTime)
            a_Out = m_arrRotKeys.back().m_Value;
        else
        {
            std::size_t const   uNext = UpperKey(m_arrRotKeys, a_fTime);
            RotationKey const & A     = m_arrRotKeys[uNext - 1];
            RotationKey const & B     = m_arrRotKeys[uNext];
            float const         fT    = B.m_fTime > A.m_fTime ? (a_fTime - A.m_fTime) / (B.m_fTime - A.m_fTime) : 1.0f;
            a_Out                     = Slerp(A.m_Value, B.m_Value, fT);
        }
        return true;
    }

    SkeletalSubMotion & SkeletalMotion::AddSubMotion(char const * a_pcName)
    {
        m_arrSubMotions.emplace_back();
        m_arrSubMotions.back().m_strName = a_pcName ? a_pcName : "";
        return m_arrSubMotions.back();
    }

    bool SkeletalMotion::Finalize(String * a_pError)
    {
        // Starting at 0 means a motion without keys, or with only negative key times, gets a
        // maximum time of 0.
        float fLast = 0.0f;
        for (std::uint32_t i = 0; i < m_arrSubMotions.size(); ++i)
            if (!KeysSorted(m_arrSubMotions[i].m_arrPosKeys, fLast) ||
                !KeysSorted(m_arrSubMotions[i].m_arrRotKeys, fLast))
                return Fail(a_pError, "sub-motion %u has a key time that is not finite or decreases", i);
        // Stored only after every sub-motion has passed, so a failure keeps the previous value.
        // Position keys ending at 1.5 and rotation keys ending at 2 give 2.
        m_fMaxTime = fLast;
        return true;
    }

    ProgressiveMorphMotion::Track & ProgressiveMorphMotion::AddTrack(char const * a_pcTarget)
    {
        m_arrTracks.emplace_back();
        m_arrTracks.back().m_strTarget = a_pcTarget ? a_pcTarget : "";
        return m_arrTracks.back();
    }

    bool ProgressiveMorphMotion::Finalize(String * a_pError)
    {
        float fLast = 0.0f;
        for (std::uint32_t i = 0; i < m_arrTracks.size(); ++i)
        {
            if (!KeysSorted(m_arrTracks[i].m_arrKeys, fLast))
                return Fail(a_pError, "track %u has a key time that is not finite or decreases", i);
            // Weights are checked as well as times, since SampleWeight would carry a non-finite
            // weight into its result.
            for (MorphKey const & Key : m_arrTracks[i].m_arrKeys)
                if (!std::isfinite(Key.m_fWeight))
                    return Fail(a_pError, "track %u has a weight that is not finite", i);
        }
        m_fMaxTime = fLast;
        return true;
    }

    // An empty track gives weight 0 instead of reporting failure as the position and rotation
    // samplers do. Outside the key range the nearest end key's weight holds.
    float ProgressiveMorphMotion::SampleWeight(Track const & a_Track, float a_fTime)
    {
        Array<MorphKey> const & arrKeys = a_Track.m_arrKeys;
        if (arrKeys.empty())
            return 0.0f;
        if (arrKeys.size() == 1 || a_fTime <= arrKeys.front().m_fTime)
            return arrKeys.front().m_fWeight;
        if (a_fTime >= arrKeys.back().m_fTime)
            return arrKeys.back().m_fWeight;
        std::size_t const uNext = UpperKey(arrKeys, a_fTime);
        MorphKey const &  A     = arrKeys[uNext - 1];
        MorphKey const &  B     = arrKeys[uNext];
        float const       fT    = B.m_fTime > A.m_fTime ? (a_fTime - A.m_fTime) / (B.m_fTime - A.m_fTime) : 1.0f;
        // Weights of 0.2 at time 1 and 0.6 at time 2 give 0.4 at time 1.5.
        return A.m_fWeight + (B.m_fWeight - A.m_fWeight) * fT;
    }
} // namespace AnimKit

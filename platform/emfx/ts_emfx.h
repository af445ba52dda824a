#ifndef TS_EMFX_H_INCLUDED
#define TS_EMFX_H_INCLUDED

// The animation kit: actors (a skeleton of nodes with meshes, materials and a
// morph setup), motions (skeletal and progressive morph), actor instances
// that play motions on a motion system, world-space controllers (look-at and
// the engine's own), skin attachments, CPU skinning, bounds and ray tests,
// the actor manager that owns the instances and updates them through the
// engine's callback, and the event manager that reports motion events and
// the life of motion instances to the engine's handler.
//
// What a caller may rely on:
// - world(node) = local(node) * world(parent) * placement (row vectors, the
//   placement only once, at the roots); the skinning matrix of a node is its
//   inverse bind matrix times its world matrix; the inverse bind matrices
//   are derived from the bind pose at Finalize, never stored in files.
// - Position keys interpolate linearly, rotation keys by slerp, clamped at
//   both ends; a sub-motion drives the node of exactly its name.
// - Motion instances combine in ascending priority (equal priorities in the
//   order they were played); a normal instance moves the pose toward its
//   motion's pose by its weight, an additive one adds weight * (motion -
//   bind pose).
// - Every motion instance and actor instance carries a 64-bit serial that is
//   never reused: IsListed(pointer, serial) tells a live instance from a
//   new one at a reused address.
// - Single-threaded and without randomness: the same calls give the same
//   numbers.
//
// The file formats (loaders and writers in ts_emfxfile.h) are this kit's own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emfx_export.h"
#include "platform/emfx/ts_emfxmath.h"
#include "platform/emfx/ts_emfxmemory.h"

namespace AnimKit
{
    template <typename T> using Array = std::vector<T, Allocator<T>>;
    using String                      = std::basic_string<char, std::char_traits<char>, Allocator<char>>;

    class Actor;
    class ActorInstance;
    class Motion;
    class MotionInstance;

    // The caps the loaders and Finalize hold an actor to.
    constexpr std::uint32_t g_u32MaxNodes     = 4096;
    constexpr std::uint32_t g_u32MaxLods      = 4;
    constexpr std::uint32_t g_u32MaxInfluence = 8; // influences per original vertex

    // ---------------------------------------------------------------------------------------
    // Actors
    // ---------------------------------------------------------------------------------------

    class EMFX_EXPORT Node
    {
    public:
        String        m_strName;
        std::int32_t  m_iParent = -1; // below the node's own index, or -1 for a root
        Vec3          m_BindPosition;
        Quat          m_BindRotation;
        Vec3          m_BindScale{1.0f, 1.0f, 1.0f};
        std::uint8_t  m_u8LodMask        = 0x0F; // bit n: enabled at level n
        bool          m_bIncludeInBounds = true;
        std::uint32_t m_u32Index         = 0;

        char const *  GetName() const { return m_strName.c_str(); }
        std::int32_t  GetParentIndex() const { return m_iParent; }
        std::uint32_t GetNodeIndex() const { return m_u32Index; }
    };

    struct SkinInfluence
    {
        float         m_fWeight = 0.0f;
        std::uint32_t m_u32Node = 0;
    };

    struct SubMesh
    {
        std::uint32_t        m_u32StartVertex = 0;
        std::uint32_t        m_u32NumVertices = 0;
        std::uint32_t        m_u32StartIndex  = 0;
        std::uint32_t        m_u32NumIndices  = 0;
        std::uint32_t        m_u32Material    = 0;
        Array<std::uint32_t> m_arrBones;
    };

    // A mesh with its layers. Positions of a skinned mesh are in the actor's
    // bind space; those of a mesh without skinning are in its node's space.
    class EMFX_EXPORT Mesh
    {
    public:
        enum Layer : std::uint8_t
        {
            Layer_Normals  = 0x01,
            Layer_Tangents = 0x02,
            Layer_UVs      = 0x04,
            Layer_Colors   = 0x08
        };

        std::uint32_t        m_u32NumOrgVertices = 0;
        Array<Vec3>          m_arrPositions;
        Array<Vec3>          m_arrNormals;     // empty or one per vertex
        Array<Vec4>          m_arrTangents;    // empty or one per vertex
        Array<float>         m_arrUVs;         // empty or two per vertex
        Array<std::uint32_t> m_arrColors;      // empty or one per vertex
        Array<std::uint32_t> m_arrOrgVertices; // one per vertex, below m_u32NumOrgVertices
        Array<std::uint32_t> m_arrIndices;     // three per triangle, below the vertex count
        Array<SubMesh>       m_arrSubMeshes;
        // Skinning: empty, or one range per original vertex into m_arrInfluences.
        Array<std::uint32_t> m_arrInfluenceStart;
        Array<std::uint8_t>  m_arrInfluenceCount;
        Array<SkinInfluence> m_arrInfluences;

        std::uint32_t GetNumVertices() const { return static_cast<std::uint32_t>(m_arrPositions.size()); }
        std::uint32_t GetNumIndices() const { return static_cast<std::uint32_t>(m_arrIndices.size()); }
        bool          HasSkinning() const { return !m_arrInfluenceStart.empty(); }
        // Appends an influence of an original vertex (call in vertex order, from 0).
        void AddInfluences(SkinInfluence const * a_pInfluences, std::uint8_t a_u8Count);
    };

    // A collision mesh of one level: positions in its node's space.
    struct CollisionMesh
    {
        std::int32_t         m_iNode = -1;
        Array<Vec3>          m_arrPositions;
        Array<std::uint32_t> m_arrIndices;
    };

    struct MaterialLayer
    {
        std::uint32_t m_u32Type = 0;
        String        m_strFileName;
    };

    // A material: type 1 is the standard material, whose specular colour
    // and shine (0 to 100) the engine's material takes.
    struct Material
    {
        std::uint32_t        m_u32Type = 0;
        String               m_strName;
        Vec3                 m_Specular;
        float                m_fShine = 0.0f;
        Array<MaterialLayer> m_arrLayers;
    };

    // One deformation of a morph target: a position delta is
    // min + (max - min) * value / 65535 per axis, a normal delta
    // value / 127.5 - 1 per axis.
    struct MorphDelta
    {
        std::uint32_t m_u32Vertex = 0;
        std::uint16_t m_au16Position[3]{};
        std::uint8_t  m_au8Normal[3]{};
    };

    struct MorphTarget
    {
        String            m_strName;
        float             m_fMin = 0.0f;
        float             m_fMax = 0.0f;
        Array<MorphDelta> m_arrDeltas; // vertex numbers of the level-0 mesh
    };

    class EMFX_EXPORT Actor
    {
    public:
        struct Lod
        {
            std::int32_t  m_iMeshNode = -1; // the one node with a mesh at this level
            Mesh *        m_pMesh     = nullptr;
            CollisionMesh m_Collision;
        };

        Actor();
        ~Actor();
        Actor(Actor const &)             = delete;
        Actor & operator=(Actor const &) = delete;

        // Builder: nodes first (a parent before its children), then levels,
        // meshes, materials and morph targets, then Finalize.
        std::uint32_t AddNode(char const * a_pcName, std::int32_t a_iParent, Vec3 const & a_Pos,
                              Quat const & a_Rot = Quat(), Vec3 const & a_Scale = Vec3(1.0f, 1.0f, 1.0f));
        Node &        AccessNode(std::uint32_t a_u32Node) { return m_arrNodes[a_u32Node]; }
        // Levels 0 to count - 1 (1 to 4).
        void SetNumLods(std::uint32_t a_u32Count);
        // Gives the mesh of a level to a node; the actor owns the mesh. False
        // when the level holds a mesh of another node already or a number is out of range.
        bool            SetMesh(std::uint32_t a_u32Lod, std::int32_t a_iNode, Mesh * a_pMesh);
        CollisionMesh & AccessCollisionMesh(std::uint32_t a_u32Lod) { return m_arrLods[a_u32Lod].m_Collision; }
        // Deletes the meshes of every level (once their copies live
        // elsewhere); each level keeps its mesh node and collision mesh.
        void                 ReleaseMeshes();
        Array<Material> &    AccessMaterials() { return m_arrMaterials; }
        Array<MorphTarget> & AccessMorphTargets() { return m_arrMorphTargets; }
        void                 SetName(char const * a_pcName) { m_strName = a_pcName; }
        void                 SetRepositioningNode(std::int32_t a_iNode) { m_iRepositioningNode = a_iNode; }
        // Checks every index (parents, mesh indices, bones, influences,
        // morph vertices) and derives the root list and the inverse bind
        // matrices; false with the reason in the error text.
        bool Finalize(String * a_pError = nullptr);
        bool IsFinalized() const { return m_bFinalized; }

        char const *  GetName() const { return m_strName.c_str(); }
        std::uint32_t GetNumNodes() const { return static_cast<std::uint32_t>(m_arrNodes.size()); }
        Node const &  GetNode(std::uint32_t a_u32Node) const { return m_arrNodes[a_u32Node]; }
        // -1 when no node has exactly that name.
        std::int32_t                 FindNodeIndex(char const * a_pcName) const;
        Array<std::uint32_t> const & GetRootNodes() const { return m_arrRoots; }
        std::int32_t                 GetRepositioningNode() const { return m_iRepositioningNode; }
        std::uint32_t                GetNumLods() const { return static_cast<std::uint32_t>(m_arrLods.size()); }
        Lod const &                  GetLod(std::uint32_t a_u32Lod) const { return m_arrLods[a_u32Lod]; }
        // The mesh of the node at the level, null when it has none.
        Mesh const *               GetMesh(std::uint32_t a_u32Lod, std::uint32_t a_u32Node) const;
        Array<Material> const &    GetMaterials() const { return m_arrMaterials; }
        Array<MorphTarget> const & GetMorphTargets() const { return m_arrMorphTargets; }
        Mat44 const & GetInverseBindMatrix(std::uint32_t a_u32Node) const { return m_arrInvBind[a_u32Node]; }
        Mat44 const & GetBindWorldMatrix(std::uint32_t a_u32Node) const { return m_arrBindWorld[a_u32Node]; }

        void * GetCustomData() const { return m_pCustomData; }
        void   SetCustomData(void * a_pData) { m_pCustomData = a_pData; }

    private:
        String               m_strName;
        Array<Node>          m_arrNodes;
        Array<std::uint32_t> m_arrRoots;
        Array<Lod>           m_arrLods;
        Array<Material>      m_arrMaterials;
        Array<MorphTarget>   m_arrMorphTargets;
        Array<Mat44>         m_arrBindWorld;
        Array<Mat44>         m_arrInvBind;
        std::int32_t         m_iRepositioningNode = -1;
        void *               m_pCustomData        = nullptr;
        bool                 m_bFinalized         = false;
    };

    // ---------------------------------------------------------------------------------------
    // Motions
    // ---------------------------------------------------------------------------------------

    struct PositionKey
    {
        float m_fTime = 0.0f;
        Vec3  m_Value;
    };

    struct RotationKey
    {
        float m_fTime = 0.0f;
        Quat  m_Value;
    };

    // An event of a motion: reported once when a pass crosses its start
    // time (start) and once when it crosses its end time (end).
    struct MotionEvent
    {
        float         m_fStartTime = 0.0f;
        float         m_fEndTime   = 0.0f;
        std::uint32_t m_u32Type    = 0;
        String        m_strParameters;
    };

    class EMFX_EXPORT Motion
    {
    public:
        enum Type : std::uint32_t
        {
            Type_Skeletal         = 1,
            Type_ProgressiveMorph = 2
        };

        virtual ~Motion();
        Type         GetType() const { return m_enuType; }
        char const * GetName() const { return m_strName.c_str(); }
        void         SetName(char const * a_pcName) { m_strName = a_pcName; }
        float        GetMaxTime() const { return m_fMaxTime; }
        void *       GetCustomData() const { return m_pCustomData; }
        void         SetCustomData(void * a_pData) { m_pCustomData = a_pData; }
        // Keeps the events sorted by start time; an end before the start is taken as the start.
        void AddEvent(float a_fStartTime, float a_fEndTime, std::uint32_t a_u32Type, char const * a_pcParameters);
        Array<MotionEvent> const & GetEvents() const { return m_arrEvents; }

    protected:
        explicit Motion(Type a_enuType) : m_enuType(a_enuType) {}
        Type               m_enuType;
        String             m_strName;
        float              m_fMaxTime    = 0.0f;
        void *             m_pCustomData = nullptr;
        Array<MotionEvent> m_arrEvents;
    };

    class EMFX_EXPORT SkeletalSubMotion
    {
    public:
        String             m_strName;
        Array<PositionKey> m_arrPosKeys;
        Array<RotationKey> m_arrRotKeys;

        char const * GetName() const { return m_strName.c_str(); }
        // False when the track has no keys (the pose keeps its value).
        bool SamplePosition(float a_fTime, Vec3 & a_Out) const;
        bool SampleRotation(float a_fTime, Quat & a_Out) const;
    };

    class EMFX_EXPORT SkeletalMotion : public Motion
    {
    public:
        SkeletalMotion() : Motion(Type_Skeletal) {}
        SkeletalSubMotion & AddSubMotion(char const * a_pcName);
        // The maximum time from the last keys; false (and the reason) for a NaN or a decreasing key time.
        bool Finalize(String * a_pError = nullptr);

        std::uint32_t GetNumSubMotions() const { return static_cast<std::uint32_t>(m_arrSubMotions.size()); }
        SkeletalSubMotion const & GetSubMotion(std::uint32_t a_u32Index) const { return m_arrSubMotions[a_u32Index]; }

    private:
        Array<SkeletalSubMotion> m_arrSubMotions;
    };

    struct MorphKey
    {
        float m_fTime   = 0.0f;
        float m_fWeight = 0.0f;
    };

    class EMFX_EXPORT ProgressiveMorphMotion : public Motion
    {
    public:
        struct Track
        {
            String          m_strTarget;
            Array<MorphKey> m_arrKeys;
        };

        ProgressiveMorphMotion() : Motion(Type_ProgressiveMorph) {}
        Track &       AddTrack(char const * a_pcTarget);
        bool          Finalize(String * a_pError = nullptr);
        std::uint32_t GetNumTracks() const { return static_cast<std::uint32_t>(m_arrTracks.size()); }
        Track const & GetTrack(std::uint32_t a_u32Index) const { return m_arrTracks[a_u32Index]; }
        // Linear between keys, clamped at the ends; 0 without keys.
        static float SampleWeight(Track const & a_Track, float a_fTime);

    private:
        Array<Track> m_arrTracks;
    };

    // ---------------------------------------------------------------------------------------
    // Motion instances
    // ---------------------------------------------------------------------------------------

    enum BlendMode : std::int32_t
    {
        BlendMode_Normal   = 0,
        BlendMode_Additive = 1
    };

    enum PlayMode : std::int32_t
    {
        PlayMode_Forward  = 0,
        PlayMode_Backward = 1
    };

    // The play request; the values are the kit's defaults.
    struct PlayBackInfo
    {
        float         m_fBlendInTime  = 0.3f;
        float         m_fBlendOutTime = 0.3f;
        float         m_fPlaySpeed    = 1.0f;
        float         m_fTargetWeight = 1.0f;
        std::int32_t  m_iNumLoops     = -1; // -1: endless
        std::uint32_t m_u32Priority   = 0;
        BlendMode     m_enuBlendMode  = BlendMode_Normal;
        PlayMode      m_enuPlayMode   = PlayMode_Forward;
        float         m_fMaxPlayTime  = 0.0f;  // above 0: the instance ends when its time reaches it
        bool          m_bMix          = false; // recorded; it changes nothing in this kit
    };

    class EMFX_EXPORT MotionInstance
    {
    public:
        Motion *        GetMotion() const { return m_pMotion; }
        ActorInstance * GetActorInstance() const { return m_pActorInstance; }
        std::uint64_t   GetSerial() const { return m_u64Serial; }

        float GetCurrentTime() const { return m_fCurrentTime; }
        float GetLastTime() const { return m_fLastTime; }
        float GetPassedTime() const { return m_fPassedTime; }
        float GetMaxTime() const;
        // Sets the time; the last time follows and the passed time becomes 0,
        // so no event fires for the jump.
        void SetCurrentTime(float a_fTime);

        float GetPlaySpeed() const { return m_fPlaySpeed; }
        void  SetPlaySpeed(float a_fSpeed) { m_fPlaySpeed = a_fSpeed; }
        float GetWeight() const { return m_fWeight; }
        float GetTargetWeight() const { return m_fTargetWeight; }
        // Moves the weight linearly to the target over the blend time (at once for 0).
        void SetWeight(float a_fTargetWeight, float a_fBlendTime);

        std::int32_t GetNumLoops() const { return m_iNumLoops; }
        void         SetNumLoops(std::int32_t a_iLoops) { m_iNumLoops = a_iLoops; }
        std::int32_t GetCurrentLoop() const { return m_iCurrentLoop; }
        float        GetMaxPlayTime() const { return m_fMaxPlayTime; }
        void         SetMaxPlayTime(float a_fTime) { m_fMaxPlayTime = a_fTime; }
        bool         IsStopping() const { return m_bStopping; }
        bool         HasEnded() const { return m_bEnded; }
        bool         IsPaused() const { return m_bPaused; }
        void         SetPause(bool a_bPause) { m_bPaused = a_bPause; }
        float        GetBlendInTime() const { return m_fBlendInTime; }
        float        GetBlendOutTime() const { return m_fBlendOutTime; }

        BlendMode     GetBlendMode() const { return m_enuBlendMode; }
        void          SetBlendMode(BlendMode a_enuMode) { m_enuBlendMode = a_enuMode; }
        std::uint32_t GetPriority() const { return m_u32Priority; }
        void          SetPriority(std::uint32_t a_u32Priority) { m_u32Priority = a_u32Priority; }
        PlayMode      GetPlayMode() const { return m_enuPlayMode; }
        void          SetPlayMode(PlayMode a_enuMode) { m_enuPlayMode = a_enuMode; }
        bool          GetMix() const { return m_bMix; }

        // Fades the weight to 0 over the time and deletes the instance once
        // it is 0 (at the next update for a fade of 0); the handler hears of the stop.
        void Stop(float a_fFadeTime);

    private:
        friend class MotionSystem;
        friend class ActorInstance;
        MotionInstance() = default;
        void Advance(float a_fDelta);
        void FireEvents(float a_fFrom, float a_fTo);
        void UpdateWeight(float a_fDelta);

        Motion *            m_pMotion        = nullptr;
        ActorInstance *     m_pActorInstance = nullptr;
        std::uint64_t       m_u64Serial      = 0;
        std::uint64_t       m_u64Order       = 0; // play order, for equal priorities
        float               m_fCurrentTime   = 0.0f;
        float               m_fLastTime      = 0.0f;
        float               m_fPassedTime    = 0.0f;
        float               m_fPlaySpeed     = 1.0f;
        float               m_fWeight        = 1.0f;
        float               m_fTargetWeight  = 1.0f;
        float               m_fWeightRate    = 0.0f; // weight per second toward the target
        float               m_fBlendInTime   = 0.0f;
        float               m_fBlendOutTime  = 0.0f;
        std::int32_t        m_iNumLoops      = -1;
        std::int32_t        m_iCurrentLoop   = 0;
        float               m_fMaxPlayTime   = 0.0f;
        std::uint32_t       m_u32Priority    = 0;
        BlendMode           m_enuBlendMode   = BlendMode_Normal;
        PlayMode            m_enuPlayMode    = PlayMode_Forward;
        bool                m_bMix           = false;
        bool                m_bStopping      = false;
        bool                m_bEnded         = false;
        bool                m_bPaused        = false;
        bool                m_bBlendingOut   = false;
        bool                m_bFirstPass     = true; // events at the start time fire on the first update
        Array<std::int32_t> m_arrNodeOfTrack;        // per sub-motion (or morph track): node (or target), -1 none
    };

    // The motions of one actor instance.
    class EMFX_EXPORT MotionSystem
    {
    public:
        explicit MotionSystem(ActorInstance & a_Owner) : m_Owner(a_Owner) {}
        ~MotionSystem();

        // Null for a null motion. Without info the kit's defaults play.
        MotionInstance * PlayMotion(Motion * a_pMotion, PlayBackInfo const * a_pInfo = nullptr);
        std::uint32_t    GetNumMotionInstances() const { return static_cast<std::uint32_t>(m_arrInstances.size()); }
        MotionInstance * GetMotionInstance(std::uint32_t a_u32Index) const { return m_arrInstances[a_u32Index]; }
        // The pointer is listed and is still the instance of that serial.
        bool IsListed(MotionInstance const * a_pInstance, std::uint64_t a_u64Serial) const;
        // An instance that has not ended plays the motion.
        bool IsPlaying(Motion const * a_pMotion) const;
        void StopAllMotions(float a_fFadeTime);

        // Times, loops, events and weights; then deletes the finished instances.
        void Update(float a_fDelta);

    private:
        void DeleteInstance(std::uint32_t a_u32Index);

        ActorInstance &         m_Owner;
        Array<MotionInstance *> m_arrInstances;
    };

    // ---------------------------------------------------------------------------------------
    // Controllers
    // ---------------------------------------------------------------------------------------

    // A controller that changes node world matrices after the local-to-world
    // pass. Its weight fades in over the activation time and out over the
    // deactivation time; the instance owns the controllers it lists.
    class EMFX_EXPORT WorldSpaceController
    {
    public:
        WorldSpaceController(ActorInstance * a_pInstance, std::uint32_t a_u32Node);
        virtual ~WorldSpaceController();

        virtual std::uint32_t GetType() const     = 0;
        virtual char const *  GetTypeName() const = 0;
        // Writes world matrices of the nodes of the mask (through the instance).
        virtual void Update(float a_fDelta) = 0;
        virtual void Activate(float a_fFadeTime);
        virtual void Deactivate(float a_fFadeTime);

        ActorInstance * GetActorInstance() const { return m_pInstance; }
        std::uint32_t   GetNode() const { return m_u32Node; }
        // The nodes the controller writes (one flag per node; the controller's node at first).
        Array<std::uint8_t> &       AccessNodeMask() { return m_arrNodeMask; }
        Array<std::uint8_t> const & GetNodeMask() const { return m_arrNodeMask; }
        float                       GetWeight() const { return m_fWeight; }
        bool                        IsActive() const { return m_fTargetWeight > 0.0f || m_fWeight > 0.0f; }
        // Moves the weight toward its target (called by the instance before Update).
        void UpdateWeight(float a_fDelta);

    protected:
        ActorInstance *     m_pInstance;
        std::uint32_t       m_u32Node;
        Array<std::uint8_t> m_arrNodeMask;
        float               m_fWeight       = 0.0f;
        float               m_fTargetWeight = 0.0f;
        float               m_fWeightRate   = 0.0f;
    };

    // Turns its node toward a goal point within Euler limits. Its rotation
    // (relative to the parent) moves toward the aimed one by
    // min(1, speed * dt * 6) per update; the node's forward axis is its
    // local +Z axis after the post-rotation.
    class EMFX_EXPORT LookAtController : public WorldSpaceController
    {
    public:
        enum : std::uint32_t
        {
            TypeId = 0x4C4B4154 // "LKAT"
        };
        enum LimitType : std::int32_t
        {
            LimitType_None  = 0,
            LimitType_Euler = 1
        };

        // The current rotation starts as the node's present world rotation.
        LookAtController(ActorInstance * a_pInstance, std::uint32_t a_u32Node);

        std::uint32_t GetType() const override { return TypeId; }
        char const *  GetTypeName() const override { return "LookAtController"; }
        void          Update(float a_fDelta) override;

        void         SetGoal(Vec3 const & a_Goal) { m_Goal = a_Goal; }
        Vec3 const & GetGoal() const { return m_Goal; }
        void         SetInterpolationSpeed(float a_fSpeed) { m_fSpeed = a_fSpeed; }
        float        GetInterpolationSpeed() const { return m_fSpeed; }
        void         SetPostRotation(Quat const & a_Rot) { m_PostRotation = a_Rot; }
        Quat const & GetPostRotation() const { return m_PostRotation; }
        // Keeps the half ranges of X and Y around their middles (swing) and the Z range (twist).
        void         SetEulerLimits(Vec3 const & a_Min, Vec3 const & a_Max);
        Vec3 const & GetSwingMiddle() const { return m_SwingMiddle; }
        Vec3 const & GetSwingHalfRange() const { return m_SwingHalf; }
        float        GetTwistMin() const { return m_fTwistMin; }
        float        GetTwistMax() const { return m_fTwistMax; }
        void         SetLimitType(LimitType a_enuType) { m_enuLimitType = a_enuType; }
        LimitType    GetLimitType() const { return m_enuLimitType; }
        // In world space.
        Quat const & GetCurrentRotation() const { return m_CurrentRotation; }
        void         SetCurrentRotation(Quat const & a_Rot) { m_CurrentRotation = a_Rot; }

    private:
        Vec3      m_Goal;
        float     m_fSpeed = 1.0f;
        Quat      m_PostRotation;
        Vec3      m_SwingMiddle;
        Vec3      m_SwingHalf;
        float     m_fTwistMin    = 0.0f;
        float     m_fTwistMax    = 0.0f;
        LimitType m_enuLimitType = LimitType_None;
        Quat      m_CurrentRotation;
    };

    // ---------------------------------------------------------------------------------------
    // Actor instances
    // ---------------------------------------------------------------------------------------

    // A skin attachment: the attached instance's nodes that have a node of
    // the same name in the owner follow the owner's world matrices.
    struct SkinAttachment
    {
        ActorInstance *     m_pAttached = nullptr;
        Array<std::int32_t> m_arrNodeMap; // per node of the attached actor: the owner's node, or -1
        bool                m_bActive = true;
    };

    class EMFX_EXPORT MorphSetupInstance
    {
    public:
        std::uint32_t GetNumTargets() const { return static_cast<std::uint32_t>(m_arrWeights.size()); }
        float         GetWeight(std::uint32_t a_u32Target) const { return m_arrWeights[a_u32Target]; }
        // The weights of every target in target order.
        float const * GetWeights() const { return m_arrWeights.data(); }
        void          SetWeight(std::uint32_t a_u32Target, float a_fWeight);
        // Under manual control a morph motion does not change the weight.
        bool IsManualMode(std::uint32_t a_u32Target) const { return m_arrManual[a_u32Target] != 0; }
        void SetManualMode(std::uint32_t a_u32Target, bool a_bManual) { m_arrManual[a_u32Target] = a_bManual; }
        // -1 when no target has exactly that name.
        std::int32_t FindTarget(char const * a_pcName) const;

    private:
        friend class ActorInstance;
        Actor const *       m_pActor = nullptr;
        Array<float>        m_arrWeights;
        Array<std::uint8_t> m_arrManual;
    };

    class EMFX_EXPORT ActorInstance
    {
    public:
        enum Bounds : std::int32_t
        {
            Bounds_Nodes = 0, // the world positions of the nodes included in the bounds
            Bounds_Mesh  = 1  // the deformed vertices of the level's meshes
        };

        // The flag byte a new instance carries (what its bits mean is the
        // caller's; the kit only keeps them).
        static constexpr std::uint8_t ms_u8InitialFlags = 0x07;

        Actor *       GetActor() const { return m_pActor; }
        std::uint64_t GetSerial() const { return m_u64Serial; }
        std::int32_t  GetCreateFlag() const { return m_iCreateFlag; }
        void *        GetCustomData() const { return m_pCustomData; }
        void          SetCustomData(void * a_pData) { m_pCustomData = a_pData; }
        std::uint8_t  GetFlags() const { return m_u8Flags; }
        void          SetFlags(std::uint8_t a_u8Flags) { m_u8Flags = a_u8Flags; }

        // Placement: position and rotation, and the matrix built from them.
        void          SetPosition(Vec3 const & a_Pos);
        void          SetRotation(Quat const & a_Rot);
        Vec3 const &  GetPosition() const { return m_Position; }
        Quat const &  GetRotation() const { return m_Rotation; }
        Mat44 const & GetGlobalMatrix() const { return m_Global; }

        MotionSystem & GetMotionSystem() { return m_Motions; }

        // Controllers: the instance owns what it lists.
        void AddController(WorldSpaceController * a_pController);
        // Takes the controller out of the list (the caller owns it again); false when it is not listed.
        bool                   RemoveController(WorldSpaceController * a_pController);
        std::uint32_t          GetNumControllers() const { return static_cast<std::uint32_t>(m_arrControllers.size()); }
        WorldSpaceController * GetController(std::uint32_t a_u32Index) const { return m_arrControllers[a_u32Index]; }

        // Attachments: this instance's skeleton drives the attached one. False
        // when it is null, this instance, attached elsewhere already, or one of its ancestors.
        bool             AddAttachment(ActorInstance * a_pAttached);
        void             RemoveAttachment(ActorInstance * a_pAttached);
        std::uint32_t    GetNumAttachments() const { return static_cast<std::uint32_t>(m_arrAttachments.size()); }
        SkinAttachment & AccessAttachment(std::uint32_t a_u32Index) { return m_arrAttachments[a_u32Index]; }
        ActorInstance *  GetAttachedTo() const { return m_pAttachedTo; }

        // Motions, blending, local matrices, the world pass, controllers and
        // attachments; with a_bUpdateMatrices false only the motions advance.
        void UpdateTransformations(float a_fDelta, bool a_bUpdateMatrices = true);
        // Node count of the actor.
        std::uint32_t GetNumNodes() const { return static_cast<std::uint32_t>(m_arrWorld.size()); }
        Mat44 *       GetWorldMatrices() { return m_arrWorld.data(); }
        Mat44 const * GetWorldMatrices() const { return m_arrWorld.data(); }
        Mat44 const * GetLocalMatrices() const { return m_arrLocal.data(); }
        // The actor's inverse bind matrices, one per node.
        Mat44 const * GetInverseBindMatrices() const;
        // Writes a world matrix (controllers and the engine); false for a node out of range.
        bool SetWorldMatrix(std::uint32_t a_u32Node, Mat44 const & a_Matrix);
        bool SetLocalMatrix(std::uint32_t a_u32Node, Mat44 const & a_Matrix);
        // Recomputes the world matrices of the nodes below the changed ones
        // (flag per node; the changed nodes keep their matrices).
        void PropagateWorld(Array<std::uint8_t> & a_arrChanged);

        // Bounds of a level and type; invalid when nothing counts.
        void        UpdateBounds(std::int32_t a_iLod, Bounds a_enuType);
        Box const & GetBounds() const { return m_Bounds; }

        // Morph deltas and skinning of the meshes at the mesh level: world-space positions.
        void                UpdateMeshDeformers(float a_fDelta);
        Array<Vec3> const & GetDeformedPositions(std::uint32_t a_u32Lod) const { return m_arrDeformed[a_u32Lod]; }
        // The world-space positions of the level's collision mesh.
        Array<Vec3> const & GetCollisionPositions(std::uint32_t a_u32Lod) const { return m_arrCollision[a_u32Lod]; }
        // The segment against the render mesh (or the collision mesh) of the
        // level, positions as the last UpdateMeshDeformers left them: the
        // nearest hit's node, point and the position of its triangle's first
        // index in the index list. False without a hit.
        bool IntersectsMesh(std::uint32_t a_u32Lod, Vec3 const & a_Start, Vec3 const & a_End, bool a_bCollisionMesh,
                            std::int32_t & a_iNode, Vec3 & a_Point, std::uint32_t & a_u32FirstIndex) const;

        MorphSetupInstance & GetMorphSetup() { return m_Morph; }

        // Two detail levels: bounds and drawing, and the mesh of ray tests and points.
        std::uint32_t GetLod() const { return m_u32Lod; }
        void          SetLod(std::uint32_t a_u32Lod);
        std::uint32_t GetMeshLod() const { return m_u32MeshLod; }
        void          SetMeshLod(std::uint32_t a_u32Lod);

    private:
        friend class ActorManager;
        friend class MotionSystem;
        ActorInstance(Actor * a_pActor, std::int32_t a_iCreateFlag, std::uint64_t a_u64Serial);
        ~ActorInstance();
        void BlendPose();
        void ComputeLocalAndWorld();
        void UpdateGlobal();

        Actor *                       m_pActor;
        std::uint64_t                 m_u64Serial;
        std::int32_t                  m_iCreateFlag;
        void *                        m_pCustomData = nullptr;
        std::uint8_t                  m_u8Flags     = ms_u8InitialFlags;
        Vec3                          m_Position;
        Quat                          m_Rotation;
        Mat44                         m_Global;
        MotionSystem                  m_Motions;
        Array<WorldSpaceController *> m_arrControllers;
        Array<SkinAttachment>         m_arrAttachments;
        ActorInstance *               m_pAttachedTo = nullptr;
        // The pose (per node) and the matrices.
        Array<Vec3>         m_arrPosePos;
        Array<Quat>         m_arrPoseRot;
        Array<Vec3>         m_arrPoseScale;
        Array<Mat44>        m_arrLocal;
        Array<Mat44>        m_arrWorld;
        Array<std::uint8_t> m_arrScratch;
        Box                 m_Bounds;
        Array<Vec3>         m_arrDeformed[g_u32MaxLods];
        Array<Vec3>         m_arrCollision[g_u32MaxLods];
        Array<Vec3>         m_arrMorphed;
        MorphSetupInstance  m_Morph;
        std::uint32_t       m_u32Lod     = 0;
        std::uint32_t       m_u32MeshLod = 0;
    };

    // ---------------------------------------------------------------------------------------
    // Managers and the engine's hooks
    // ---------------------------------------------------------------------------------------

    // Called by the actor manager for each instance of its update list.
    class EMFX_EXPORT ActorUpdateCallBack
    {
    public:
        virtual ~ActorUpdateCallBack();
        // The kit's own answer to all three traces a note that a derived callback should be installed.
        virtual void OnUpdateVisibilityFlags(ActorInstance * a_pInstance, float a_fDelta);
        virtual void OnUpdate(ActorInstance * a_pInstance, float a_fDelta);
        virtual void OnRender(ActorInstance * a_pInstance, float a_fDelta);
    };

    // The manager's helper object; the engine installs the kit's own.
    class EMFX_EXPORT ActorManagerSupport
    {
    public:
        virtual ~ActorManagerSupport();
    };

    class EMFX_EXPORT ActorManager
    {
    public:
        // Registers a master actor with its copy count (kept, no effect); false when null or known.
        bool RegisterActor(Actor * a_pActor, std::uint16_t a_u16Copies);
        void UnregisterActor(Actor * a_pActor);
        // -1 when the actor is not registered.
        std::int32_t  FindActorIndex(Actor const * a_pActor) const;
        std::uint16_t GetCopyCount(Actor const * a_pActor) const;
        std::uint32_t GetNumActors() const { return static_cast<std::uint32_t>(m_arrActors.size()); }

        // Null for a null actor or one that is not finalized. The new
        // instance is in the update list.
        ActorInstance * CreateActorInstance(Actor * a_pActor, std::int32_t a_iFlag);
        void            DestroyActorInstance(ActorInstance * a_pInstance);
        std::uint32_t   GetNumActorInstances() const { return static_cast<std::uint32_t>(m_arrInstances.size()); }
        ActorInstance * GetActorInstance(std::uint32_t a_u32Index) const { return m_arrInstances[a_u32Index]; }
        bool            IsListed(ActorInstance const * a_pInstance, std::uint64_t a_u64Serial) const;

        // The manager owns the callback and the support object and deletes the one replaced.
        void                  SetCallBack(ActorUpdateCallBack * a_pCallBack);
        ActorUpdateCallBack * GetCallBack() const { return m_pCallBack; }
        void                  SetSupport(ActorManagerSupport * a_pSupport);
        ActorManagerSupport * GetSupport() const { return m_pSupport; }

        // Idempotent both ways.
        void          SetEnabledInUpdateList(ActorInstance * a_pInstance, bool a_bEnabled);
        bool          IsEnabledInUpdateList(ActorInstance const * a_pInstance) const;
        std::uint32_t GetNumEnabled() const { return static_cast<std::uint32_t>(m_arrUpdate.size()); }
        // Calls the callback's OnUpdate for each instance of the update list.
        void UpdateAll(float a_fDelta);

        // Destroys every instance, the callback and the support object.
        void Clear();

    private:
        struct Registered
        {
            Actor *       m_pActor;
            std::uint16_t m_u16Copies;
        };
        Array<Registered>      m_arrActors;
        Array<ActorInstance *> m_arrInstances;
        Array<ActorInstance *> m_arrUpdate;
        ActorUpdateCallBack *  m_pCallBack = nullptr;
        ActorManagerSupport *  m_pSupport  = nullptr;
    };

    // The engine's handler of motion events and motion-instance life.
    class EMFX_EXPORT MotionEventHandler
    {
    public:
        virtual ~MotionEventHandler();
        // a_bStart: the event's start (true) or end (false) was passed.
        virtual void OnEvent(float a_fTime, std::int32_t a_iType, char const * a_pcParameters,
                             ActorInstance * a_pActorInstance, MotionInstance * a_pMotionInstance, bool a_bStart);
        // A motion instance starts being used (played).
        virtual void OnStartMotionInstance(MotionInstance * a_pInstance);
        // A motion instance was asked to stop.
        virtual void OnStopMotionInstance(MotionInstance * a_pInstance);
        // A motion instance is about to be deleted.
        virtual void OnDeleteMotionInstance(MotionInstance * a_pInstance);
    };

    class EMFX_EXPORT EventManager
    {
    public:
        // Registers a type name under an identifier; false when the identifier or the name is taken.
        bool RegisterEventType(char const * a_pcName, std::uint32_t a_u32Id);
        // Null for an unknown identifier.
        char const * GetEventTypeName(std::uint32_t a_u32Id) const;
        // The manager owns the handler and deletes the one replaced.
        void                 SetHandler(MotionEventHandler * a_pHandler);
        MotionEventHandler * GetHandler() const { return m_pHandler; }
        void                 Clear();

    private:
        struct Type
        {
            String        m_strName;
            std::uint32_t m_u32Id;
        };
        Array<Type>          m_arrTypes;
        MotionEventHandler * m_pHandler = nullptr;
    };

    // Starts the animation system (the managers); false when it runs
    // already or the test control makes it fail.
    EMFX_EXPORT bool SystemStart();
    // Destroys the instances and the objects the managers own.
    EMFX_EXPORT void SystemShutdown();
    EMFX_EXPORT bool IsSystemStarted();
    // Valid while the system runs; null otherwise.
    EMFX_EXPORT ActorManager * GetActorManager();
    EMFX_EXPORT EventManager * GetEventManager();
} // namespace AnimKit

#endif

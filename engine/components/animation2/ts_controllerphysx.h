#ifndef TS_CONTROLLERPHYSX_H_INCLUDED
#define TS_CONTROLLERPHYSX_H_INCLUDED

// eCControllerPhysX: the rag-doll of a dead character. A world-space
// controller of the kit that instantiates the rag-doll collection (bodies
// and joints named after skeleton nodes) under the physics scene's lock,
// starts the bodies at the skeleton's pose with the velocity the animation
// had, and each frame writes the bodies' poses back into the skeleton
// (metres x 100), places the entity at the root body, and watches the
// bodies until they rest: movement below the sleep threshold over a sample
// interval, every body asleep, or the damping (raised from the start time
// on, or once movement falls under the damping threshold) at its maximum.
// After 3 s movement under the death-pose threshold marks a usable death
// pose. Forces at a point spread over the nearest bodies.
//
// Bodies and joints are made, released and switched only under the physics
// scene's lock; pose reads, forces and damping run from the kit's update on
// the main thread, which the physics step does not overlap.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/physx/ts_nxu.h"

class eCGeometryEntity;

class ENGINE_EXPORT eCControllerPhysX : public AnimKit::WorldSpaceController
{
public:
    enum : std::uint32_t
    {
        TypeId = 0x6666001
    };
    static constexpr TSU8 ms_u8AtRest          = 0x01;
    static constexpr TSU8 ms_u8DeathPose       = 0x02;
    static constexpr TSU8 ms_u8ManualSleep     = 0x04;
    static constexpr TSU8 ms_u8DampingEnforced = 0x08;

    // Collects what an instantiation makes and gives each body its mass.
    class ENGINE_EXPORT PhysXCollector : public NXU::NXU_userNotify, public NXU::NXU_errorReport
    {
    public:
        bool NXU_preNotifyActor(NxActorDesc & a_Actor, char const * a_pcUserProperties) override;
        void NXU_notifyActor(NxActor * a_pActor, char const * a_pcUserProperties) override;
        void NXU_notifyJoint(NxJoint * a_pJoint, char const * a_pcUserProperties) override;
        void NXU_errorMessage(bool a_bIsError, char const * a_pcText) override;

        TSF32                  m_fMassPerBody = 0.0f;
        std::vector<NxActor *> m_arrBodies;
        std::vector<NxJoint *> m_arrJoints;
    };

public:
    // The initial velocity in centimetres per second (null: none).
    eCControllerPhysX(AnimKit::ActorInstance * a_pInstance, bCVector const * a_pInitialVelocity, TSF32 a_fMassPerBody);
    ~eCControllerPhysX() override;

    std::uint32_t GetType() const override { return TypeId; }
    char const *  GetTypeName() const override { return "PhysXController"; }
    void          Update(float a_fDelta) override;
    // A controller for another instance: same mass, no velocity, no bodies until initialised.
    eCControllerPhysX * Clone(AnimKit::ActorInstance * a_pInstance) const;

    // Creates and starts the rag-doll; nothing while the controller is active.
    void   Init(NXU::NxuPhysicsCollection * a_pCollection, TSF32 a_fFadeTime);
    TSBool CreateRagDoll(NXU::NxuPhysicsCollection * a_pCollection);
    TSBool IsConsistent() const;
    void   EnableSkeletonCollision(TSBool a_bEnable);
    void   EnableSkeletonCollisionWith(eCGeometryEntity * a_pEntity, TSBool a_bEnable);
    TSBool AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPosition);
    void   Release();

    TSBool                         IsAtRest() const { return (m_u8State & ms_u8AtRest) != 0; }
    TSBool                         IsDeathPose() const { return (m_u8State & ms_u8DeathPose) != 0; }
    TSU8                           GetState() const { return m_u8State; }
    TSF32                          GetElapsedTime() const { return m_fElapsed; }
    TSF32                          GetCurrentDamping() const { return m_fCurrentDamping; }
    TSI32                          GetRootNode() const { return m_iRootNode; }
    TSF32                          GetMassPerBody() const { return m_Collector.m_fMassPerBody; }
    bCVector const &               GetInitialVelocity() const { return m_vecInitialVelocity; }
    std::vector<NxActor *> const & GetBodies() const { return m_Collector.m_arrBodies; }
    std::vector<NxJoint *> const & GetJoints() const { return m_Collector.m_arrJoints; }
    std::vector<TSI32> const &     GetBodyOfNode() const { return m_arrBodyOfNode; }
    std::vector<TSI32> const &     GetJointOfNode() const { return m_arrJointOfNode; }

private:
    TSI32 FindRoot(std::uint32_t a_u32Node) const;

    bCVector             m_vecInitialVelocity;
    TSF32                m_fElapsed        = 0.0f;
    TSF32                m_fLastSample     = 0.0f;
    TSF32                m_fSleepInterval  = 0.5f;
    TSF32                m_fSleepThreshold = 0.0005f;
    TSF32                m_fDeathThreshold = 1.0f;
    TSF32                m_fDampThreshold  = 1.0f;
    TSF32                m_fCurrentDamping = 0.5f;
    TSF32                m_fStartDamping   = 20.0f;
    TSF32                m_fDampPerSecond  = 10.0f;
    TSF32                m_fMaxDamping     = 100.0f;
    TSU8                 m_u8State         = 0;
    TSI32                m_iRootNode       = -1;
    PhysXCollector       m_Collector;
    std::vector<TSI32>   m_arrBodyOfNode, m_arrNodeOfBody, m_arrJointOfNode, m_arrNodeOfJoint;
    std::vector<NxVec3>  m_arrSamples;
    std::vector<NxMat34> m_arrPoses; // this frame's body poses
};

#endif

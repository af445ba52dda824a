#ifndef TS_PHYSXCONVERT3DSMAX_H_INCLUDED
#define TS_PHYSXCONVERT3DSMAX_H_INCLUDED

// eCPhysXConvert3DSMax: turns a rag-doll collection as the modelling tool
// exports it (Z up, centimetres) into the engine's (Y up, metres on the
// physics side): it rebuilds the collection in a temporary physics scene,
// exchanging Y and Z in every pose, vector and rotation (rows and columns)
// and scaling lengths by 0.01, and gives every actor, shape and joint the
// rag-doll's settings (actor group 18, shape group 15, material 8, body
// flags, sleep velocities 0.49, 12 solver iterations, sleep damping 50,
// skin width 0.01, a continuous-collision skeleton of a tenth of each box,
// swapped and negated twist limits without springs, point projection).

#include <cstddef>
#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"
#include "platform/physx/ts_nxu.h"

class ENGINE_EXPORT eCPhysXConvert3DSMax : public NXU::NXU_userNotify, public NXU::NXU_errorReport
{
public:
    // The converted collection (the caller releases it), or null when the
    // bytes are no collection or no physics SDK is there; the number of
    // actors made.
    NXU::NxuPhysicsCollection * Convert(void const * a_pData, std::size_t a_Size, TSU32 & a_u32ActorCount);

    bool NXU_preNotifyActor(NxActorDesc & a_Actor, char const * a_pcUserProperties) override;
    void NXU_notifyActor(NxActor * a_pActor, char const * a_pcUserProperties) override;
    bool NXU_preNotifyJoint(NxJointDesc & a_Joint, char const * a_pcUserProperties) override;
    void NXU_notifyJoint(NxJoint * a_pJoint, char const * a_pcUserProperties) override;
    bool NXU_preNotifyTriangleMesh(NxTriangleMeshDesc & a_Mesh, char const * a_pcUserProperties) override;
    void NXU_errorMessage(bool a_bIsError, char const * a_pcText) override;

    // Y and Z exchanged, the translation scaled by 0.01.
    static NxMat34 ConvertPose(NxMat34 const & a_Pose);
    static NxVec3  ConvertPoint(NxVec3 const & a_Point); // (x, z, y) x 0.01
    static NxVec3  ConvertAxis(NxVec3 const & a_Axis);   // (x, z, y)

private:
    std::vector<NxActor *> m_arrActors;
    std::vector<NxJoint *> m_arrJoints;
    NxPhysicsSDK *         m_pSDK = nullptr;
};

#endif

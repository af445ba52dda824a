#ifndef TS_NXU_H_INCLUDED
#define TS_NXU_H_INCLUDED

// The serialisation kit of the physics stand-in: physics collections (the
// SDK parameters, a scene description, actors with bodies and shapes,
// joints and collision meshes, all as descriptions) read from a text form
// or a binary form of our own, written to memory in the binary form, and
// instantiated into a scene with a notify object that sees (and may change)
// every description before its object is made and every object after.
//
// Text form (XML; read with expat, no external entities):
//   <collection id="...">
//     <parameter index="n" value="v"/>            SDK parameters
//     <scene gravity="x y z"/>
//     <mesh points="x y z ..." triangles="a b c ..."/>
//     <actor name="" density="" group="" flags="" pose="12 numbers">
//       <body mass="" inertia="x y z" masspose="12" flags="" lineardamping=""
//             angulardamping="" sleeplinear="" sleepangular="" solver="" sleepdamping=""/>
//       <box pose="12" dimensions="x y z" group="" material="" skinwidth="" density=""/>
//       <sphere pose="12" radius="" .../>   <capsule pose="12" radius="" height="" .../>
//       <meshshape pose="12" mesh="index" .../>
//     </actor>
//     <joint name="" type="d6|spherical|revolute|fixed" actor0="index" actor1="index"
//            anchor0="" anchor1="" axis0="" axis1="" normal0="" normal1=""
//            motion="x y z swing1 swing2 twist" swing1="value spring damping"
//            swing2="..." twistlow="..." twisthigh="..." projection="" projectiondistance=""/>
//   </collection>
// A pose is the rotation's rows, then the translation. Actor -1 in a joint
// means the world. Counts are capped (4,096 actors, joints and meshes, 64
// shapes per actor, 65,536 points and triangles per mesh); text or bytes
// that break a rule load as null, with the reason to the error report.
//
// Binary form: "KXPC", u32 version 1, then the same records field by field
// (little-endian; texts as u16 length and bytes).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/physx/ts_physx.h"

namespace NXU
{
    enum NXU_FileType : int
    {
        FT_XML    = 0,
        FT_BINARY = 1
    };

    struct NxuShape
    {
        NxShapeType      type = NX_SHAPE_BOX;
        NxMat34          localPose;
        NxCollisionGroup group     = 0;
        NxMaterialIndex  material  = 0;
        NxReal           density   = 1.0f;
        NxReal           skinWidth = -1.0f;
        NxVec3           dimensions{1.0f, 1.0f, 1.0f};
        NxReal           radius = 1.0f;
        NxReal           height = 1.0f;
        NxI32            mesh   = -1;
        // A continuous-collision skeleton: its points and triangles (none: empty).
        std::vector<NxVec3> ccdPoints;
        std::vector<NxU32>  ccdTriangles;
    };

    struct NxuBody
    {
        NxMat34 massLocalPose;
        NxVec3  massSpaceInertia{1.0f, 1.0f, 1.0f};
        NxReal  mass          = 1.0f;
        NxReal  linearDamping = 0.0f, angularDamping = 0.05f;
        NxU32   flags               = 0;
        NxReal  sleepLinearVelocity = -1.0f, sleepAngularVelocity = -1.0f;
        NxU32   solverIterationCount = 4;
        NxReal  sleepDamping         = 0.0f;
    };

    struct NxuActor
    {
        std::string           name;
        NxMat34               globalPose;
        bool                  hasBody = false;
        NxuBody               body;
        NxReal                density = 1.0f;
        NxActorGroup          group   = 0;
        NxU32                 flags   = 0;
        std::vector<NxuShape> shapes;
    };

    struct NxuLimit
    {
        NxReal value = 0, spring = 0, damping = 0;
    };

    struct NxuJoint
    {
        std::string           name;
        NxJointType           type     = NX_JOINT_D6;
        NxI32                 actor[2] = {-1, -1};
        NxVec3                anchor[2];
        NxVec3                axis[2]   = {NxVec3(0, 0, 1), NxVec3(0, 0, 1)};
        NxVec3                normal[2] = {NxVec3(1, 0, 0), NxVec3(1, 0, 0)};
        NxD6JointMotion       motion[6] = {NX_D6JOINT_MOTION_FREE, NX_D6JOINT_MOTION_FREE, NX_D6JOINT_MOTION_FREE,
                                           NX_D6JOINT_MOTION_FREE, NX_D6JOINT_MOTION_FREE, NX_D6JOINT_MOTION_FREE};
        NxuLimit              swing1, swing2, twistLow, twistHigh;
        NxJointProjectionMode projection         = NX_JPM_NONE;
        NxReal                projectionDistance = 1.0f;
    };

    struct NxuMesh
    {
        std::vector<NxVec3> points;
        std::vector<NxU32>  triangles;
    };

    class PHYSX_EXPORT NxuPhysicsCollection
    {
    public:
        std::string                           id;
        std::vector<std::pair<NxU32, NxReal>> parameters;
        bool                                  hasScene = false;
        NxVec3                                gravity;
        std::vector<NxuActor>                 actors;
        std::vector<NxuJoint>                 joints;
        std::vector<NxuMesh>                  meshes;
    };

    // What the kit tells its user while it instantiates a collection. The
    // pre-notifications may change the description; false skips the object.
    class PHYSX_EXPORT NXU_userNotify
    {
    public:
        virtual ~NXU_userNotify();
        virtual bool NXU_preNotifyActor(NxActorDesc & a_Actor, char const * a_pcUserProperties);
        virtual void NXU_notifyActor(NxActor * a_pActor, char const * a_pcUserProperties);
        virtual bool NXU_preNotifyJoint(NxJointDesc & a_Joint, char const * a_pcUserProperties);
        virtual void NXU_notifyJoint(NxJoint * a_pJoint, char const * a_pcUserProperties);
        virtual bool NXU_preNotifyTriangleMesh(NxTriangleMeshDesc & a_Mesh, char const * a_pcUserProperties);
    };

    class PHYSX_EXPORT NXU_errorReport
    {
    public:
        virtual ~NXU_errorReport();
        virtual void NXU_errorMessage(bool a_bIsError, char const * a_pcText) = 0;
    };

    PHYSX_EXPORT void setErrorReport(NXU_errorReport * a_pReport);

    // Null when the bytes break a rule of the form.
    PHYSX_EXPORT NxuPhysicsCollection * loadCollection(char const * a_pcName, NXU_FileType a_enuType,
                                                       void const * a_pData, std::size_t a_Size);
    PHYSX_EXPORT NxuPhysicsCollection * createCollection(char const * a_pcId, char const * a_pcUserProperties);
    PHYSX_EXPORT void                   releaseCollection(NxuPhysicsCollection * a_pCollection);
    // Makes the meshes, actors and joints in the scene, in that order, through the notify object.
    PHYSX_EXPORT bool instantiateCollection(NxuPhysicsCollection * a_pCollection, NxPhysicsSDK & a_SDK,
                                            NxScene * a_pScene, NxMat34 const * a_pRootNode,
                                            NXU_userNotify * a_pNotify);
    PHYSX_EXPORT bool addSDKParameters(NxuPhysicsCollection & a_Collection, NxPhysicsSDK & a_SDK);
    PHYSX_EXPORT bool addSceneDesc(NxuPhysicsCollection & a_Collection, NxScene & a_Scene);
    // The actor as it was made (its description after the notify object's
    // changes) at its present pose; a joint likewise.
    PHYSX_EXPORT bool addActor(NxuPhysicsCollection & a_Collection, NxActor & a_Actor);
    PHYSX_EXPORT bool addJoint(NxuPhysicsCollection & a_Collection, NxJoint & a_Joint);
    // The binary form.
    PHYSX_EXPORT void saveCollection(NxuPhysicsCollection const & a_Collection, std::vector<unsigned char> & a_Out);
} // namespace NXU

#endif

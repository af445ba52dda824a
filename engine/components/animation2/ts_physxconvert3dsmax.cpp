/*
 * Turns rag-doll XML into a new collection with Y and Z exchanged and lengths scaled by 0.01.
 * Convert instantiates the loaded collection in a temporary scene; the kit calls back into this
 * object, where the pre-notify methods rewrite descriptions before the objects are made and the
 * notify methods gather the made actors and joints. Convert then copies those into the result and
 * releases the scene. The SDK pointer and both arrays are shared between Convert and the
 * callbacks, so one object handles one conversion at a time.
 */
#include "engine/components/animation2/ts_physxconvert3dsmax.h"

#include <cstdio>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/physics/admin/ts_physicsscene.h"

// For directions: exchanges Y and Z without scaling, so a unit axis keeps its length.
NxVec3 eCPhysXConvert3DSMax::ConvertAxis(NxVec3 const & a_Axis)
{
    return NxVec3(a_Axis.x, a_Axis.z, a_Axis.y);
}

// For positions and extents: (100, 200, 50) becomes (1, 0.5, 2).
NxVec3 eCPhysXConvert3DSMax::ConvertPoint(NxVec3 const & a_Point)
{
    return NxVec3(a_Point.x * 0.01f, a_Point.z * 0.01f, a_Point.y * 0.01f);
}

// Exchanging on both sides keeps a rotation a rotation, though the exchange alone is a mirroring.
// Result entry [0][1] comes from [0][2], and [1][2] from [2][1]. The translation is also scaled.
NxMat34 eCPhysXConvert3DSMax::ConvertPose(NxMat34 const & a_Pose)
{
    // P M P with P the exchange of Y and Z: rows and columns 1 and 2 swap.
    static int const s_aiSwap[3] = {0, 2, 1};
    NxMat34          Result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Result.M.m[r][c] = a_Pose.M.m[s_aiSwap[r]][s_aiSwap[c]];
    Result.t = ConvertPoint(a_Pose.t);
    return Result;
}

NXU::NxuPhysicsCollection * eCPhysXConvert3DSMax::Convert(void const * a_pData, std::size_t a_Size,
                                                          TSU32 & a_u32ActorCount)
{
    a_u32ActorCount           = 0;
    eCPhysicsScene * pPhysics = eCPhysicsScene::GetInstance();
    m_pSDK                    = pPhysics ? pPhysics->GetSDK() : nullptr;
    if (!m_pSDK)
        return nullptr;
    // The reporter is global to the kit and points at this object, so both ways out from here
    // reset it to null.
    NXU::setErrorReport(this);
    NXU::NxuPhysicsCollection * pLoaded = NXU::loadCollection("ragdoll", NXU::FT_XML, a_pData, a_Size);
    NXU::NxuPhysicsCollection * pResult = pLoaded ? NXU::createCollection("ragdoll", nullptr) : nullptr;
    NxSceneDesc                 SceneDesc;
    NxScene *                   pScene = pResult ? m_pSDK->createScene(SceneDesc) : nullptr;
    if (!pScene)
    {
        NXU::releaseCollection(pLoaded);
        NXU::releaseCollection(pResult);
        NXU::setErrorReport(nullptr);
        return nullptr;
    }
    // The rag-doll's shapes take material 8 of the game's scene.
    while (pScene->getNbMaterials() <= 8)
        if (!pScene->createMaterial(NxMaterialDesc()))
            break;
    // Emptied before instantiation because the notify callbacks append to them.
    m_arrActors.clear();
    m_arrJoints.clear();
    // Passing this object as the notifier is what applies the conversion; the loaded collection
    // itself is not needed afterwards.
    NXU::instantiateCollection(pLoaded, *m_pSDK, pScene, nullptr, this);
    NXU::releaseCollection(pLoaded);
    a_u32ActorCount = static_cast<TSU32>(m_arrActors.size());
    for (NxJoint * pJoint : m_arrJoints)
    {
        NxActor * apActors[2] = {nullptr, nullptr};
        pJoint->getActors(&apActors[0], &apActors[1]);
        // A joint attached to the world has a null actor and forms no pair. For two bodies the
        // ignore flag is added to the pair's existing flags, so jointed neighbours do not collide.
        if (apActors[0] && apActors[1])
            pScene->setActorPairFlags(*apActors[0], *apActors[1],
                                      pScene->getActorPairFlags(*apActors[0], *apActors[1]) | NX_IGNORE_PAIR);
    }
    // The result is filled from live scene objects, so this has to happen before the scene is
    // released.
    NXU::addSDKParameters(*pResult, *m_pSDK);
    NXU::addSceneDesc(*pResult, *pScene);
    for (NxActor * pActor : m_arrActors)
        NXU::addActor(*pResult, *pActor);
    for (NxJoint * pJoint : m_arrJoints)
        NXU::addJoint(*pResult, *pJoint);
    m_pSDK->releaseScene(*pScene);
    // The pointers died with the scene.
    m_arrActors.clear();
    m_arrJoints.clear();
    NXU::setErrorReport(nullptr);
    return pResult;
}

bool eCPhysXConvert3DSMax::NXU_preNotifyActor(NxActorDesc & a_Actor, char const *)
{
    a_Actor.globalPose = ConvertPose(a_Actor.globalPose);
    // Density is zero here and on the shapes, so the mass comes from the body description and not
    // from shape volume.
    a_Actor.density    = 0.0f;
    a_Actor.group      = 18;
    if (a_Actor.body)
    {
        // The kit hands the body over as a description of its own; it is changed in place.
        NxBodyDesc & Body         = const_cast<NxBodyDesc &>(*a_Actor.body);
        Body.massLocalPose        = ConvertPose(Body.massLocalPose);
        Body.mass                 = 1.0f;
        Body.massSpaceInertia     = NxVec3(0.0f, 0.0f, 0.0f);
        // Sleeping is judged by the filtered velocity against the two thresholds below, not by the
        // energy test.
        Body.flags                = (Body.flags & ~NxU32(NX_BF_ENERGY_SLEEP_TEST)) | NX_BF_FILTER_SLEEP_VEL;
        Body.sleepLinearVelocity  = 0.49f;
        Body.sleepAngularVelocity = 0.49f;
        Body.solverIterationCount = 12;
        Body.sleepDamping         = 50.0f;
    }
    for (NxU32 s = 0; s < a_Actor.shapeCount; ++s)
    {
        NxShapeDesc & Shape = const_cast<NxShapeDesc &>(*a_Actor.shapes[s]);
        Shape.localPose     = ConvertPose(Shape.localPose);
        Shape.density       = 0.0f;
        Shape.skinWidth     = 0.01f;
        Shape.group         = 15;
        Shape.materialIndex = 8;
        if (Shape.type() == NX_SHAPE_BOX)
        {
            NxBoxShapeDesc & Box = static_cast<NxBoxShapeDesc &>(Shape);
            // The extents follow the exchanged axes: (10, 20, 30) becomes (0.1, 0.3, 0.2).
            Box.dimensions       = ConvertPoint(Box.dimensions);
            // A tenth of the box sweeps against fast tunnelling.
            NxBox const Skeleton(NxVec3(0.0f, 0.0f, 0.0f), Box.dimensions * 0.1f, NxMat33());
            NxVec3      arrPoints[8];
            NxGetUtilLib()->NxComputeBoxPoints(Skeleton, arrPoints);
            NxSimpleTriangleMesh Mesh;
            Mesh.numVertices         = 8;
            Mesh.numTriangles        = 12;
            Mesh.pointStrideBytes    = sizeof(NxVec3);
            Mesh.triangleStrideBytes = 3 * sizeof(NxU32);
            Mesh.points              = arrPoints;
            Mesh.triangles           = NxGetUtilLib()->NxGetBoxTriangles();
            // A skeleton already attached is released first, since the assignment below overwrites
            // the pointer to it.
            if (Shape.ccdSkeleton && m_pSDK)
                m_pSDK->releaseCCDSkeleton(*Shape.ccdSkeleton);
            Shape.ccdSkeleton = m_pSDK ? m_pSDK->createCCDSkeleton(Mesh) : nullptr;
            if (!Shape.ccdSkeleton)
                g_OutputDebugString("eCPhysXConvert3DSMax::NXU_preNotifyActor - Could not create CCD skeleton for a "
                                    "ragdoll box shape");
        }
        else if (Shape.type() == NX_SHAPE_CAPSULE)
        {
            NxCapsuleShapeDesc & Capsule = static_cast<NxCapsuleShapeDesc &>(Shape);
            Capsule.radius *= 0.01f;
            Capsule.height *= 0.01f;
        }
    }
    return true;
}

void eCPhysXConvert3DSMax::NXU_notifyActor(NxActor * a_pActor, char const *)
{
    if (a_pActor)
        m_arrActors.push_back(a_pActor);
}

bool eCPhysXConvert3DSMax::NXU_preNotifyJoint(NxJointDesc & a_Joint, char const *)
{
    // Both sides of the joint are converted: anchors are positions and get scaled, axes and
    // normals are directions and must not be.
    for (int i = 0; i < 2; ++i)
    {
        a_Joint.localAnchor[i] = ConvertPoint(a_Joint.localAnchor[i]);
        a_Joint.localAxis[i]   = ConvertAxis(a_Joint.localAxis[i]);
        a_Joint.localNormal[i] = ConvertAxis(a_Joint.localNormal[i]);
    }
    if (a_Joint.type() == NX_JOINT_D6)
    {
        NxD6JointDesc & D6 = static_cast<NxD6JointDesc &>(a_Joint);
        // The exchange of Y and Z turns the twist the other way.
        NxReal const fLow        = D6.twistLimit.low.value;
        // Negating reverses the order, so the ends also trade places: limits -0.2 and 0.5 become
        // -0.5 and 0.2, with low still below high. The old low is saved first because this line
        // overwrites it.
        D6.twistLimit.low.value  = -D6.twistLimit.high.value;
        D6.twistLimit.high.value = -fLow;
        for (NxJointLimitSoftDesc * pLimit :
             {&D6.swing1Limit, &D6.swing2Limit, &D6.twistLimit.low, &D6.twistLimit.high})
        {
            // Zero spring and damping make the limits hard stops.
            pLimit->spring  = 0.0f;
            pLimit->damping = 0.0f;
        }
        D6.projectionMode = NX_JPM_POINT_MINDIST;
    }
    return true;
}

void eCPhysXConvert3DSMax::NXU_notifyJoint(NxJoint * a_pJoint, char const *)
{
    if (a_pJoint)
        m_arrJoints.push_back(a_pJoint);
}

bool eCPhysXConvert3DSMax::NXU_preNotifyTriangleMesh(NxTriangleMeshDesc & a_Mesh, char const *)
{
    // The kit hands the points over in memory of its own, to be changed in place.
    char * pPoint = static_cast<char *>(const_cast<void *>(a_Mesh.points));
    // Steps by the description's own stride, as points may be interleaved with other data; a null
    // point array skips the loop.
    for (NxU32 i = 0; pPoint && i < a_Mesh.numVertices; ++i, pPoint += a_Mesh.pointStrideBytes)
    {
        NxVec3 & Point = *reinterpret_cast<NxVec3 *>(pPoint);
        Point          = ConvertPoint(Point);
    }
    return true;
}

void eCPhysXConvert3DSMax::NXU_errorMessage(bool, char const * a_pcText)
{
    char acText[1024];
    // Text too long for the buffer is cut off, still terminated.
    std::snprintf(acText, sizeof(acText), "%s - %s.", "eCPhysXConvert3DSMax::NXU_errorMessage",
                  a_pcText ? a_pcText : "");
    g_OutputDebugString(acText);
}

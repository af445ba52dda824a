#ifndef TS_CAMERASOLVERTESTING_H_INCLUDED
#define TS_CAMERASOLVERTESTING_H_INCLUDED

// Pieces of the searching camera's tests: a physics scene of one-sided
// planes that records every query, scripted search spaces and
// transformations, and a camera state with a target.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/ts_enginetesting.h"
#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_camerasearchspace.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypeconstsolver.h"

// Rays meet planes from their front side (against the normal) within the
// ray's length; the nearest is reported with its distance, the plane's
// normal as the face normal and the plane's per-hit value. Sweeps and box
// collections answer what the test sets.
class CCameraPlaneScene : public eCPhysicsScene
{
public:
    struct SPlane
    {
        bCVector Point;
        bCVector Normal;
        TSI32    Mark = 0;
    };
    struct SRay
    {
        bCVector Origin;
        bCVector Ray;
        TSU32    Flags;
        TSI32    IgnoredCount;
        bool     FilterSet;
    };
    struct SSweep
    {
        bCVector                 Center;
        bCVector                 Extent;
        bCVector                 Motion;
        eCGeometryEntity const * Ignore;
        TSI32                    GroupCount;
        TSI32                    FirstGroup;
    };

    // The scene an application makes in place of its own (the application
    // creates it); ms_pMade is the last one made so.
    static bCObjectBase * Make()
    {
        auto * pScene = new CCameraPlaneScene;
        pScene->BindPOType();
        ms_pMade = pScene;
        return pScene;
    }
    static inline CCameraPlaneScene * ms_pMade = nullptr;

    void SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities) override
    {
        m_iIgnored = a_arrEntities.GetCount();
        eCPhysicsScene::SetQueryIgnoreEntities(a_arrEntities);
    }

    TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                              TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
    {
        m_arrRays.push_back(SRay{a_vecOrigin, a_vecRay, a_u32Flags, m_iIgnored, GetQueryFilterCallback() != nullptr});
        eCPhysicQueryReport & Report = *GetQueryReport();
        Report.Reset();
        TSF32 const fLength = a_vecRay.GetMagnitude();
        if (!(fLength > 0.0f))
            return TSFalse;
        bCVector const vecDir = a_vecRay / fLength;
        TSF32          fBest  = -1.0f;
        SPlane const * pBest  = nullptr;
        for (SPlane const & Plane : m_arrPlanes)
        {
            TSF32 const fFacing = vecDir.GetDotProduct(Plane.Normal);
            if (!(fFacing < 0.0f))
                continue;
            TSF32 const t = (Plane.Point - a_vecOrigin).GetDotProduct(Plane.Normal) / fFacing;
            if (t < 0.0f || t > fLength || (pBest && t >= fBest))
                continue;
            fBest = t;
            pBest = &Plane;
        }
        if (!pBest)
            return TSFalse;
        Report.m_bHit          = TSTrue;
        Report.m_fDistance     = fBest;
        Report.m_vecFaceNormal = pBest->Normal;
        Report.m_vecImpact     = a_vecOrigin + vecDir * fBest;
        Report.m_eMaterial     = static_cast<eEShapeMaterial>(pBest->Mark);
        return TSTrue;
    }

    TSBool SweepTestOBB(bCOrientedBox const & a_Box, bCVector const & a_vecMotion, eCGeometryEntity const * a_pIgnore,
                        bTValArray<eEShapeGroup> const * a_pGroups, eIPhysicsSweepCallback *) const override
    {
        m_arrSweeps.push_back(SSweep{a_Box.GetCenter(), a_Box.GetExtent(), a_vecMotion, a_pIgnore,
                                     a_pGroups ? a_pGroups->GetCount() : 0,
                                     a_pGroups && a_pGroups->GetCount() ? static_cast<TSI32>((*a_pGroups)[0]) : -1});
        if (!m_bSweepHit)
            return TSFalse;
        eCPhysicQueryReport & Report = *GetQueryReport();
        Report.Reset();
        Report.m_fDistance     = m_fSweepDistance;
        Report.m_vecFaceNormal = m_vecSweepNormal;
        Report.m_eMaterial     = static_cast<eEShapeMaterial>(0);
        return TSTrue;
    }

    TSBool CollectEntitiesInOBB(bCOrientedBox const & a_Box, TSBool, eCGeometryEntity const *,
                                bTPtrArray<eCGeometryEntity *> *, TSU32 a_u32Flags, TSBool, eEPropertySetType,
                                TSU32) const override
    {
        m_arrCollections.push_back(a_Box);
        m_arrCollectionFlags.push_back(a_u32Flags);
        return m_bCrowded;
    }

    void AddWall(bCVector const & a_vecPoint, bCVector const & a_vecNormal, TSI32 a_iMark = 0)
    {
        m_arrPlanes.push_back(SPlane{a_vecPoint, a_vecNormal.GetNormalized(), a_iMark});
    }

    std::vector<SPlane>                m_arrPlanes;
    std::vector<SRay>                  m_arrRays;
    mutable std::vector<SSweep>        m_arrSweeps;
    mutable std::vector<bCOrientedBox> m_arrCollections;
    mutable std::vector<TSU32>         m_arrCollectionFlags;
    bool                               m_bCrowded       = false;
    bool                               m_bSweepHit      = false;
    TSF32                              m_fSweepDistance = 0.0f;
    bCVector                           m_vecSweepNormal = bCVector(0.0f, 0.0f, -1.0f);
    TSI32                              m_iIgnored       = 0;
};

// The scene for one test: made, registered, and released at the end.
struct SCameraScene
{
    SCameraScene() : p(new CCameraPlaneScene)
    {
        p->Create();
        eCTestApplication::SetInitialised(TSTrue);
    }
    ~SCameraScene()
    {
        p->ReleaseReference();
        eCTestApplication::SetInitialised(TSFalse);
    }
    SCameraScene(SCameraScene const &)                  = delete;
    SCameraScene &      operator=(SCameraScene const &) = delete;
    CCameraPlaneScene * operator->() const { return p; }
    CCameraPlaneScene * p;
};

// A search space whose answers a test sets: its kind, its centre, its probe
// offsets (lengthened along themselves by the extra length), the candidate
// positions it scores with the addends as every space does (the lowest
// total wins; a later one on a tie), and its reset position. It counts its
// searches.
class CScriptedSpace : public gCCSSearchSpaceBase
{
public:
    CScriptedSpace()
    {
        SetActive(true);
        for (bCVector & vecOffset : m_arrOffsets)
            vecOffset = bCVector(0.0f, 0.0f, 0.0f);
    }

    TSBool FindBestPosition(gSCameraState & a_State, bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends,
                            gSCSCandidate & a_Result) override
    {
        ++m_iSearches;
        if (!GetActive())
            return TSFalse;
        bool bFound = false;
        for (bCVector const & vecCandidate : m_arrCandidates)
        {
            TSF32 fTotal  = 0.0f;
            bool  bVetoed = false;
            for (TSI32 i = 0; i < a_arrAddends.GetCount() && !bVetoed; ++i)
            {
                if (!a_arrAddends[i])
                    continue;
                TSF32 fValue = 0.0f;
                if (!a_arrAddends[i]->Evaluate(a_State, this, vecCandidate, fValue))
                    bVetoed = true;
                fTotal += fValue;
            }
            if (bVetoed)
                continue;
            fTotal += m_fScoreBias;
            if (bFound && fTotal > a_Result.Score)
                continue;
            bFound            = true;
            a_Result.Position = vecCandidate;
            a_Result.LookAt   = a_State.Target.TargetSpace.GetTranslation();
            a_Result.Score    = fTotal;
        }
        return bFound ? TSTrue : TSFalse;
    }
    TSBool GetResetPosition(gSCameraState &, gSCSCandidate & a_Result) override
    {
        if (!m_bHasReset)
            return TSFalse;
        a_Result.Position = m_vecResetPosition;
        a_Result.LookAt   = m_vecResetLookAt;
        a_Result.Score    = 0.0f;
        return TSTrue;
    }
    bCVector GetCenter(gSCameraState const &) override { return m_vecCenter; }
    bCVector GetDirectionOffset(gSCameraState const &, TSI32 a_iDirection, TSF32 a_fExtraLength) override
    {
        if (a_iDirection < 0 || a_iDirection >= 14)
            return bCVector(0.0f, 0.0f, 0.0f);
        bCVector const & vecOffset = m_arrOffsets[a_iDirection];
        return vecOffset + vecOffset.GetNormalized() * a_fExtraLength;
    }
    TSI32 GetSpaceType() const override { return m_iKind; }

    TSI32                 m_iKind     = 2;
    bCVector              m_vecCenter = bCVector(0.0f, 0.0f, 0.0f);
    bCVector              m_arrOffsets[14];
    std::vector<bCVector> m_arrCandidates;
    TSF32                 m_fScoreBias       = 0.0f;
    bool                  m_bHasReset        = false;
    bCVector              m_vecResetPosition = bCVector(0.0f, 0.0f, 0.0f);
    bCVector              m_vecResetLookAt   = bCVector(0.0f, 0.0f, 0.0f);
    TSI32                 m_iSearches        = 0;
};

// The octree's probe directions, scaled: 0 forward, 1 backward, 2 up,
// 3 down, 4 left, 5 right, 6 to 13 the diagonals.
inline void g_SetOctreeOffsets(CScriptedSpace & a_Space, TSF32 a_fExtend)
{
    TSF32 const    d               = 0.57735f;
    bCVector const arrDirections[] = {{0, 0, 1},   {0, 0, -1}, {0, 1, 0},    {0, -1, 0},  {-1, 0, 0},
                                      {1, 0, 0},   {-d, d, d}, {d, d, d},    {-d, -d, d}, {d, -d, d},
                                      {-d, d, -d}, {d, d, -d}, {-d, -d, -d}, {d, -d, -d}};
    for (TSI32 i = 0; i < 14; ++i)
        a_Space.m_arrOffsets[i] = arrDirections[i] * a_fExtend;
}

// Adds a new object to a reference array and gives up the creator's
// reference; answers the object.
template <typename E, typename T> T * g_AddHeld(bTRefPropertyArray<E *> & a_arrTarget, T * a_pObject)
{
    a_arrTarget.Add(a_pObject);
    if (a_pObject)
        a_pObject->ReleaseReference();
    return a_pObject;
}

// A transformation that applies a fixed affine map and notes its inputs.
class CScaledTransformation : public gCCSTransformationBase
{
public:
    CScaledTransformation(TSF32 a_fFactor, TSF32 a_fOffset) : m_fFactor(a_fFactor), m_fOffset(a_fOffset) {}
    TSF32 Transform(TSF32 a_fValue) override
    {
        m_arrInputs.push_back(a_fValue);
        return a_fValue * m_fFactor + m_fOffset;
    }
    TSF32              m_fFactor;
    TSF32              m_fOffset;
    std::vector<TSF32> m_arrInputs;
};

// A constraint whose update and evaluation answer what the test sets and
// that counts its calls.
class CScriptedConstraint : public gCCSConstraintBase
{
public:
    TSBool UpdateConstraint(gSCameraState &, gCCSSearchSpaceBase *, bool a_bTargetCorrection) override
    {
        ++(a_bTargetCorrection ? m_iCorrectionUpdates : m_iUpdates);
        return m_bAcceptUpdate;
    }
    TSBool EvaluateCandidate(gSCameraState &, gCCSSearchSpaceBase *, bCVector const &, TSF32 & a_fValue) override
    {
        ++m_iEvaluations;
        a_fValue = m_fValue;
        return m_bAcceptCandidate;
    }
    TSBool ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase *) override
    {
        ++m_iCorrections;
        if (m_fCorrection >= 0.0f)
        {
            a_State.Target.DistanceLimit          = m_fCorrection;
            a_State.Target.DistanceLimitImmediate = m_bImmediate;
        }
        return TSTrue;
    }
    bool  m_bAcceptUpdate      = true;
    bool  m_bAcceptCandidate   = true;
    TSF32 m_fValue             = 0.0f;
    TSF32 m_fCorrection        = -1.0f;
    bool  m_bImmediate         = false;
    TSI32 m_iUpdates           = 0;
    TSI32 m_iCorrectionUpdates = 0;
    TSI32 m_iEvaluations       = 0;
    TSI32 m_iCorrections       = 0;
};

inline void g_ExpectNear(bCVector const & a_vecActual, bCVector const & a_vecExpected, TSF32 a_fTolerance = 1e-3f)
{
    EXPECT_NEAR(a_vecActual.GetX(), a_vecExpected.GetX(), a_fTolerance);
    EXPECT_NEAR(a_vecActual.GetY(), a_vecExpected.GetY(), a_fTolerance);
    EXPECT_NEAR(a_vecActual.GetZ(), a_vecExpected.GetZ(), a_fTolerance);
}

// A state whose target stands at the point, looking along +Z, at the
// distance.
inline void g_PlaceTarget(gSCameraState & a_State, bCVector const & a_vecTarget, TSF32 a_fDistance)
{
    a_State.Target.TargetSpace.SetToTranslation(a_vecTarget);
    a_State.Target.Distance       = a_fDistance;
    a_State.Target.WantedDistance = a_fDistance;
}

#endif

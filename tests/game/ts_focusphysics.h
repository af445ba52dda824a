#ifndef TS_FOCUSPHYSICS_H_INCLUDED
#define TS_FOCUSPHYSICS_H_INCLUDED

// A physics scene of axis-aligned boxes for the game's tests, put in place
// of the application's scene through gCTestGameApp::m_pfnCreatePhysicsScene
// (CBoxPhysicsScene::Make). Each box has an owning entity. The nearest-hit
// ray finds the nearest box face the ray meets (over the ray's length, or
// unbounded with flag 0x1000), skipping boxes of the ignored entities and
// of the last SetQueryIgnoreEntities list, and reports the position and,
// as the scene does, the face's normal as the face normal (flag 0x20) or
// else as the normal (flag 0x40), or the fixed normal a test sets, in the
// query report; the any-hit ray asks the same boxes over the ray's length. The capsule query answers whether a
// box comes within the radius of the capsule's upright segment. Every call
// is recorded. The boxes and records are static: the scene the application
// makes reads them.

#include <algorithm>
#include <cmath>
#include <vector>

#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/admin/ts_tracerayflags.h"

class CBoxPhysicsScene : public eCPhysicsScene
{
public:
    struct SBox
    {
        bCVector                 m_vecMin;
        bCVector                 m_vecMax;
        eCGeometryEntity const * m_pOwner = nullptr;
    };
    struct SRay
    {
        bCVector                              m_vecOrigin;
        bCVector                              m_vecRay;
        TSU32                                 m_u32Flags;
        eCGeometryEntity const *              m_pIgnore;
        eCGeometryEntity const *              m_pPair;
        std::vector<eCGeometryEntity const *> m_arrIgnoreList;
    };

    static bCObjectBase * Make()
    {
        auto * pScene = new CBoxPhysicsScene;
        pScene->BindPOType();
        return pScene;
    }
    static void Reset()
    {
        s_arrBoxes.clear();
        s_arrRays.clear();
        s_arrCapsules.clear();
        s_arrIgnoreList.clear();
        s_arrCapsuleFlags.clear();
        s_bFixedNormal = false;
    }
    static void AddBox(bCVector const & a_vecMin, bCVector const & a_vecMax,
                       eCGeometryEntity const * a_pOwner = nullptr)
    {
        s_arrBoxes.push_back({a_vecMin, a_vecMax, a_pOwner});
    }

    void SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities) override
    {
        s_arrIgnoreList.clear();
        for (TSI32 i = 0; i < a_arrEntities.GetCount(); ++i)
            s_arrIgnoreList.push_back(a_arrEntities[i]);
    }

    TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                              eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags, eCGeometryEntity const * a_pPair,
                              eEPropertySetType, eEShapeGroup) override
    {
        s_arrRays.push_back({a_vecOrigin, a_vecRay, a_u32Flags, a_pIgnore, a_pPair, s_arrIgnoreList});
        eCPhysicQueryReport * pReport = GetQueryReport();
        if (!pReport)
            return TSFalse;
        pReport->Reset();
        TSF32 const fLength = a_vecRay.GetMagnitude();
        if (!(fLength > 0.0f))
            return TSFalse;
        bCVector const vecDir  = a_vecRay * (1.0f / fLength);
        TSF32 const    fLimit  = (a_u32Flags & 0x1000) ? 1e30f : fLength;
        TSF32          fBest   = fLimit;
        bool           bHit    = false;
        bCVector       vecBest = bCVector(0.0f);
        for (SBox const & Box : s_arrBoxes)
        {
            if (Box.m_pOwner &&
                (Box.m_pOwner == a_pIgnore || Box.m_pOwner == a_pPair ||
                 std::find(s_arrIgnoreList.begin(), s_arrIgnoreList.end(), Box.m_pOwner) != s_arrIgnoreList.end()))
                continue;
            TSF32    fEnter = -1e30f, fExit = 1e30f;
            bCVector vecNormal(0.0f);
            bool     bMiss = false;
            for (int a = 0; a < 3 && !bMiss; ++a)
            {
                TSF32 const o = a_vecOrigin[a], d = vecDir[a], lo = Box.m_vecMin[a], hi = Box.m_vecMax[a];
                if (std::fabs(d) < 1e-12f)
                {
                    bMiss = o < lo || o > hi;
                    continue;
                }
                TSF32 t1 = (lo - o) / d, t2 = (hi - o) / d;
                TSF32 n = -1.0f;
                if (t1 > t2)
                {
                    std::swap(t1, t2);
                    n = 1.0f;
                }
                if (t1 > fEnter)
                {
                    fEnter       = t1;
                    vecNormal    = bCVector(0.0f);
                    vecNormal[a] = n;
                }
                fExit = std::min(fExit, t2);
            }
            if (bMiss || fEnter > fExit || fEnter < 0.0f || fEnter > fBest)
                continue;
            fBest   = fEnter;
            bHit    = true;
            vecBest = vecNormal;
        }
        if (!bHit)
            return TSFalse;
        pReport->m_bHit      = TSTrue;
        pReport->m_vecImpact = a_vecOrigin + vecDir * fBest;
        if (s_bFixedNormal)
            vecBest = s_vecFixedNormal;
        // As the scene's own closest-hit trace: the face normal when it is
        // asked for, else the normal when that is.
        if (a_u32Flags & eETraceRayFlag_FaceNormal)
            pReport->m_vecFaceNormal = vecBest;
        else if (a_u32Flags & eETraceRayFlag_Normal)
            pReport->m_vecNormal = vecBest;
        pReport->m_fDistance = fBest;
        return TSTrue;
    }

    // Any hit along the ray's own length, from the same boxes.
    TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const * a_pIgnore,
                            TSU32 a_u32Flags, eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                            eEShapeGroup a_enuGroup) override
    {
        return TraceRayNearestHit(a_vecOrigin, a_vecRay, a_pIgnore, a_u32Flags & ~0x1000u, a_pPair, a_enuType,
                                  a_enuGroup);
    }

    TSBool CollectEntitiesInCapsule(bCCapsule const & a_Capsule, TSBool, eCGeometryEntity const *,
                                    bTPtrArray<eCGeometryEntity *> *, TSU32 a_u32Flags, TSBool, eEPropertySetType,
                                    TSU32) const override
    {
        s_arrCapsules.push_back(a_Capsule);
        s_arrCapsuleFlags.push_back(a_u32Flags);
        // The upright segment, sampled finely enough for boxes of a test.
        TSF32 const fHalf = a_Capsule.GetHeight() * 0.5f;
        for (int i = 0; i <= 64; ++i)
        {
            bCVector const vecPoint =
                a_Capsule.GetCenter() + bCVector(0.0f, -fHalf + a_Capsule.GetHeight() * (i / 64.0f), 0.0f);
            for (SBox const & Box : s_arrBoxes)
            {
                TSF32 fSquare = 0.0f;
                for (int a = 0; a < 3; ++a)
                {
                    TSF32 const v = vecPoint[a];
                    TSF32 const d =
                        v < Box.m_vecMin[a] ? Box.m_vecMin[a] - v : (v > Box.m_vecMax[a] ? v - Box.m_vecMax[a] : 0.0f);
                    fSquare += d * d;
                }
                if (fSquare <= a_Capsule.GetRadius() * a_Capsule.GetRadius())
                    return TSTrue;
            }
        }
        return TSFalse;
    }

    // Every hit reports this normal instead of its face's (a slope).
    static inline bool                                  s_bFixedNormal = false;
    static inline bCVector                              s_vecFixedNormal;
    static inline std::vector<SBox>                     s_arrBoxes;
    static inline std::vector<SRay>                     s_arrRays;
    static inline std::vector<bCCapsule>                s_arrCapsules;
    static inline std::vector<TSU32>                    s_arrCapsuleFlags;
    static inline std::vector<eCGeometryEntity const *> s_arrIgnoreList;
};

#endif

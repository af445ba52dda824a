#ifndef TS_CAMERASEARCHSPACE_H_INCLUDED
#define TS_CAMERASEARCHSPACE_H_INCLUDED

// The two kinds of plug-in object a searching camera type is assembled
// from, as far as the solver and its constraints call them:
//
// gCCSSearchSpaceBase proposes candidate camera positions in a geometric
// pattern of its own, asks the solver's weighted addends for each one's
// score and keeps the best. The constraints also ask a space for its
// centre, its probe offsets and its kind, so that their rays follow the
// space's shape. The base proposes nothing.
//
// gCCSTransformationBase maps an addend's averaged constraint value to the
// value the addend weighs; the base is the identity.
//
// gSCSCandidate carries a space's answer: the position, the point to look
// at and the score (lower is better; -1 means no score).

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

class gCCSWeightedAddend;
class gSCameraState;
template <typename T> class bTRefPropertyArray;

struct GAME_EXPORT gSCSCandidate
{
    bCVector Position = bCVector(0.0f, 0.0f, 0.0f);
    bCVector LookAt   = bCVector(0.0f, 0.0f, 0.0f);
    TSF32    Score    = -1.0f;
};

// The kinds a space answers with GetSpaceType.
enum gECSSearchSpaceType
{
    gECSSearchSpaceType_None          = 0,
    gECSSearchSpaceType_TargetLine    = 1,
    gECSSearchSpaceType_SlidingOctree = 2
};

class GAME_EXPORT gCCSSearchSpaceBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSSearchSpaceBase, bCObjectRefBase)

public:
    gCCSSearchSpaceBase();
    ~gCCSSearchSpaceBase() override;

public:
    // Generates and scores candidates with the addends; on success writes
    // the best one into the result and answers true. The base finds none.
    virtual TSBool FindBestPosition(gSCameraState & a_State, bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends,
                                    gSCSCandidate & a_Result);
    // A position to fall back on after a reset when no search succeeded.
    // The base has none.
    virtual TSBool GetResetPosition(gSCameraState & a_State, gSCSCandidate & a_Result);
    // Where the space's probes start; the base answers the zero vector.
    virtual bCVector GetCenter(gSCameraState const & a_State);
    // The offset of probe a_iDirection from the centre, lengthened by the
    // extra length along its own direction; the base answers zero.
    virtual bCVector GetDirectionOffset(gSCameraState const & a_State, TSI32 a_iDirection, TSF32 a_fExtraLength);
    // One of gECSSearchSpaceType; the base is 0.
    virtual TSI32 GetSpaceType() const;

public:
    bool const & GetActive() const { return m_bActive; }
    bool &       AccessActive() { return m_bActive; }
    void         SetActive(bool const & a_bActive);

private:
    bool m_bActive = false;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSSearchSpaceBase)

class GAME_EXPORT gCCSTransformationBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSTransformationBase, bCObjectRefBase)

public:
    gCCSTransformationBase();
    ~gCCSTransformationBase() override;

public:
    // Pure: maps the value; the base answers its argument.
    virtual TSF32 Transform(TSF32 a_fValue);
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSTransformationBase)

#endif

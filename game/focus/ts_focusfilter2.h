#ifndef TS_FOCUSFILTER2_H_INCLUDED
#define TS_FOCUSFILTER2_H_INCLUDED

// gCFocusFilter2: the base of the focus filters, which rate one candidate
// entity for a collector: reject it, or give it a score. Filter applies the
// three shared settings around the class's own test, OnFilter: a disabled
// filter neither scores nor rejects; a passed test scores Factor times its
// raw score; a failed test scores 0 and rejects only when Exclusive.
//
// gCFocusInteractFilter2: the base of the filters of the interact
// collector. Source names which focus entities give position and direction;
// UseType the kind of interaction the filter applies to (None: every kind).
// A filter keeps no state between calls. Main thread only.

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/focus/ts_focusobject2.h"
#include "game/interaction/ts_interaction_ps.h"

class bCMatrix;
class bCVector;
class eCGeometryEntity;

enum gEFocusSource : TSI32
{
    gEFocusSource_Camera             = 0,
    gEFocusSource_Player             = 1,
    gEFocusSource_PlayerPosCameraDir = 2,
    gEFocusSource_CameraPosPlayerDir = 3,
    gEFocusSource_Auto               = 4
};
TS_DECLARE_PROPERTY_ENUM(gEFocusSource)

class GAME_EXPORT gCFocusFilter2 : public gCFocusObject2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusFilter2, gCFocusObject2)

public:
    gCFocusFilter2();
    ~gCFocusFilter2() override;

public:
    bEResult PostInitializeProperties() override;
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    // True keeps the candidate; the weighted score is written in every case.
    // Inline: a collector calls it for every filter and candidate.
    bool Filter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix)
    {
        TSF32 fScore = 0.0f;
        bool  bKeep  = true;
        if (m_bEnabled)
        {
            TSF32 fRaw = 0.0f;
            if (OnFilter(a_pPosition, a_pDirection, a_pCandidate, &fRaw, a_pFocusMatrix))
                fScore = m_fFactor * fRaw;
            else
                bKeep = !m_bExclusive;
        }
        if (a_pScore)
            *a_pScore = fScore;
        return bKeep;
    }

    TSF32 GetFactor() const { return m_fFactor; }
    void  SetFactor(TSF32 a_fFactor) { m_fFactor = a_fFactor; }
    bool  IsEnabled() const { return m_bEnabled; }
    void  SetEnabled(bool a_bEnabled) { m_bEnabled = a_bEnabled; }
    bool  IsExclusive() const { return m_bExclusive; }
    void  SetExclusive(bool a_bExclusive) { m_bExclusive = a_bExclusive; }

    static bCString GetClassRawExt();

protected:
    // The class's own test: writes the raw score and answers whether the
    // candidate passed. Here: 0, passed.
    virtual bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection,
                          eCGeometryEntity * a_pCandidate, TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix);

private:
    TSF32 m_fFactor    = 1.0f;
    bool  m_bEnabled   = true;
    bool  m_bExclusive = true;
};

class GAME_EXPORT gCFocusInteractFilter2 : public gCFocusFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractFilter2, gCFocusFilter2)

public:
    gCFocusInteractFilter2();
    ~gCFocusInteractFilter2() override;

public:
    bEResult PostInitializeProperties() override;

    // True for every use type when UseType is None, else for that one only.
    bool IsUseTypeAccepted(TSI32 a_iUseType) const;

    gEFocusSource        GetSource() const { return m_enuSource; }
    void                 SetSource(gEFocusSource a_enuSource) { m_enuSource = a_enuSource; }
    gEInteractionUseType GetUseType() const { return m_enuUseType; }
    void                 SetUseType(gEInteractionUseType a_enuUseType) { m_enuUseType = a_enuUseType; }

    // Where filters locate an entity: the centre of its world node boundary
    // when that is a valid box, else its world translation; (0, 0, 0) for
    // null.
    static bCVector GetFocusPosition(eCGeometryEntity const * a_pEntity);

private:
    bTPropertyContainer<gEFocusSource>        m_enuSource;
    bTPropertyContainer<gEInteractionUseType> m_enuUseType;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCFocusInteractFilter2)

#endif

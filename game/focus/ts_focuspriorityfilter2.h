#ifndef TS_FOCUSPRIORITYFILTER2_H_INCLUDED
#define TS_FOCUSPRIORITYFILTER2_H_INCLUDED

// The priority filters score a candidate by an integer focus priority p: a
// priority of 0 or less rejects it, any other scores (p - 1) / 6, so the
// lowest priority 1 scores 0 and 7 scores 1.
//
// gCFocusInteractPriorityFilter2 gives every candidate the normal priority
// 3. gCFocusInteractGlobalScriptPriorityFilter2 asks its PriorityScript for
// every candidate; gCFocusInteractScriptPriorityFilter2 asks the focus
// priority script of the candidate's interaction component. A script that
// is not bound to a present function leaves the normal priority. The
// scripts get the candidate as the acting entity and the position source as
// the other.

#include "engine/core/ts_scriptproxy.h"
#include "game/focus/ts_focusfilter2.h"

class eCEntity;

class GAME_EXPORT gCFocusInteractPriorityFilter2 : public gCFocusInteractFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractPriorityFilter2, gCFocusInteractFilter2)

public:
    gCFocusInteractPriorityFilter2();
    ~gCFocusInteractPriorityFilter2() override;

public:
    virtual TSI32 GetPriority(eCEntity * a_pPosition, eCEntity * a_pCandidate);

protected:
    bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                  TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix) override;
};

class GAME_EXPORT gCFocusInteractGlobalScriptPriorityFilter2 : public gCFocusInteractPriorityFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractGlobalScriptPriorityFilter2, gCFocusInteractPriorityFilter2)

public:
    gCFocusInteractGlobalScriptPriorityFilter2();
    ~gCFocusInteractGlobalScriptPriorityFilter2() override;

public:
    TSI32 GetPriority(eCEntity * a_pPosition, eCEntity * a_pCandidate) override;

    eCScriptProxyScript &       AccessPriorityScript() { return m_PriorityScript; }
    eCScriptProxyScript const & GetPriorityScript() const { return m_PriorityScript; }

private:
    eCScriptProxyScript m_PriorityScript;
};

class GAME_EXPORT gCFocusInteractScriptPriorityFilter2 : public gCFocusInteractPriorityFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractScriptPriorityFilter2, gCFocusInteractPriorityFilter2)

public:
    gCFocusInteractScriptPriorityFilter2();
    ~gCFocusInteractScriptPriorityFilter2() override;

public:
    TSI32 GetPriority(eCEntity * a_pPosition, eCEntity * a_pCandidate) override;
};

#endif

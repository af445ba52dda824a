#ifndef TS_FOCUSMODE2_H_INCLUDED
#define TS_FOCUSMODE2_H_INCLUDED

// gCFocusMode2: a focus mode, two ordered lists of names: the collectors
// that gather the candidates and the indicators that show the result. Each
// operation runs over its list as it stood when the call began, in list
// order, and skips the entries whose name did not resolve or whose handle
// has no document. The same document may stand in a list more than once.

#include "bedrock/container/array/ts_objarray.h"
#include "game/focus/ts_focuscandidates.h"
#include "game/focus/ts_focusobject2.h"
#include "game/focus/ts_focusproxy2.h"

class GAME_EXPORT gCFocusMode2 : public gCFocusObject2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusMode2, gCFocusObject2)

public:
    gCFocusMode2();
    ~gCFocusMode2() override;

public:
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    void CollectFocus(gSFocusContext const & a_Context, bTObjArray<gSFocusCandidate> & a_arrCandidates);
    void CollectTargets(gSFocusContext const & a_Context, bTObjArray<gSTargetCandidate> & a_arrCandidates);
    void SetFocusCandidate(gSFocusCandidate const & a_Candidate);
    void SetTargetCandidate(gSTargetCandidate const & a_Candidate);
    void OnPostRender();
    void Activate();
    void Deactivate();

    bTObjArray<gCFocusCollectorProxy2> &       GetCollectors() { return m_arrCollectors; }
    bTObjArray<gCFocusCollectorProxy2> const & GetCollectors() const { return m_arrCollectors; }
    bTObjArray<gCFocusIndicatorProxy2> &       GetIndicators() { return m_arrIndicators; }
    bTObjArray<gCFocusIndicatorProxy2> const & GetIndicators() const { return m_arrIndicators; }

    static bCString       GetClassRawExt();
    static bCString       GetClassRawPath();
    static gCFocusMode2 * LoadRaw(bCString const & a_strName);
    static gCFocusMode2 * LoadBinary(bCIStream & a_Stream);

private:
    bTObjArray<gCFocusCollectorProxy2> m_arrCollectors;
    bTObjArray<gCFocusIndicatorProxy2> m_arrIndicators;
};

#endif

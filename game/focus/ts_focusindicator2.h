#ifndef TS_FOCUSINDICATOR2_H_INCLUDED
#define TS_FOCUSINDICATOR2_H_INCLUDED

// gCFocusIndicator2: the base of the indicators, the focus documents that
// show the player what the focus system targets. Only the indicators of the
// current focus mode are told about the candidates and drawn. A document of
// this class itself is a valid indicator that shows nothing. The indicator holds one reference on the handle through
// which modes reach it by name.

#include "game/focus/ts_focuscandidates.h"
#include "game/focus/ts_focusobject2.h"

class gCDeferredFocusIndicator2;

class GAME_EXPORT gCFocusIndicator2 : public gCFocusObject2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusIndicator2, gCFocusObject2)

public:
    gCFocusIndicator2();
    ~gCFocusIndicator2() override;

public:
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    // The indicator's mode has become (stopped being) the current mode.
    virtual void Activate();
    virtual void Deactivate();
    // The current candidates, once per frame.
    virtual void SetFocusCandidate(gSFocusCandidate const & a_Candidate);
    virtual void SetTargetCandidate(gSTargetCandidate const & a_Candidate);
    // Once per frame, after the scene has been rendered.
    virtual void OnPostRender();

public:
    // Adds a reference to the new handle, then releases the old one, so the
    // same handle again keeps its count.
    void                        SetDeferred(gCDeferredFocusIndicator2 * a_pHandle);
    gCDeferredFocusIndicator2 * GetDeferred() const { return m_pDeferred; }

    // The peak follower of the blending indicators: stores the new target and
    // moves the shown value towards it, falling by frame time / delay and
    // rising twice as fast, never past the target. A delay of 0 (or below)
    // takes the target at once. Answers the shown value.
    static TSF32 UpdatePeak(TSF32 & a_fTarget, TSF32 & a_fValue, TSF32 a_fNewTarget, TSF32 a_fDelay,
                            TSF32 a_fFrameTime);

    static bCString GetClassRawExt();
    static bCString GetClassRawPath();
    // A document of this family from its raw file or its object record,
    // holding one reference for the caller; a document of another class is
    // released and null given.
    static gCFocusIndicator2 * LoadRaw(bCString const & a_strName);
    static gCFocusIndicator2 * LoadBinary(bCIStream & a_Stream);

private:
    gCDeferredFocusIndicator2 * m_pDeferred = nullptr;
};

#endif

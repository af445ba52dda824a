#ifndef TS_FOCUSCOLLECTOR2_H_INCLUDED
#define TS_FOCUSCOLLECTOR2_H_INCLUDED

// gCFocusCollector2: the base of the collectors, the focus documents that
// gather focus candidates and target candidates for the current focus mode.
// A document of this class itself is a valid collector that collects
// nothing. The collector holds one reference on the handle through which
// modes reach it by name.

#include "bedrock/container/array/ts_objarray.h"
#include "game/focus/ts_focuscandidates.h"
#include "game/focus/ts_focusobject2.h"

class gCDeferredFocusCollector2;

class GAME_EXPORT gCFocusCollector2 : public gCFocusObject2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusCollector2, gCFocusObject2)

public:
    gCFocusCollector2();
    ~gCFocusCollector2() override;

public:
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    virtual void CollectFocus(gSFocusContext const & a_Context, bTObjArray<gSFocusCandidate> & a_arrCandidates);
    virtual void CollectTargets(gSFocusContext const & a_Context, bTObjArray<gSTargetCandidate> & a_arrCandidates);

public:
    // Adds a reference to the new handle, then releases the old one, so the
    // same handle again keeps its count.
    void                        SetDeferred(gCDeferredFocusCollector2 * a_pHandle);
    gCDeferredFocusCollector2 * GetDeferred() const { return m_pDeferred; }

    static bCString GetClassRawExt();
    static bCString GetClassRawPath();
    // A document of this family from its raw file or its object record,
    // holding one reference for the caller; a document of another class is
    // released and null given.
    static gCFocusCollector2 * LoadRaw(bCString const & a_strName);
    static gCFocusCollector2 * LoadBinary(bCIStream & a_Stream);

private:
    gCDeferredFocusCollector2 * m_pDeferred = nullptr;
};

#endif

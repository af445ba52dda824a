#ifndef TS_PSSTATEGRAPH_H_INCLUDED
#define TS_PSSTATEGRAPH_H_INCLUDED

// PSStateGraph: the scripting library's wrapper of an entity's state-graph
// component: whether it is in a state, and sending it toward one (along a
// path of transitions, or at once without a current state). Without the
// component every answer is false and nothing changes.
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class gCStateGraph_PS;

class SCRIPT_EXPORT PSStateGraph
{
public:
    explicit PSStateGraph(Entity const & a_Entity);
    PSStateGraph(PSStateGraph const &)             = delete;
    PSStateGraph & operator=(PSStateGraph const &) = delete;

public:
    bool              IsValid() const { return m_pComponent != nullptr; }
    gCStateGraph_PS * GetComponent() const { return m_pComponent; }

    bool IsInState(bCString const & a_strName) const;
    bool GoToState(bCString const & a_strName) const;
    bool CanGoToState(bCString const & a_strName) const;

private:
    gCStateGraph_PS * m_pComponent;
};

#endif

#ifndef TS_PSANCHOR_H_INCLUDED
#define TS_PSANCHOR_H_INCLUDED

// PSAnchor: the scripting library's wrapper of an anchor component: its
// type (a gEAnchorType value), how many of its interaction points are in
// use and how many may be, and the points themselves in the anchor's own
// order. IsValid tells whether the entity carries the component; without
// it the type is Local (0), the counts 0 and the list empty.

#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class gCAnchor_PS;

class SCRIPT_EXPORT PSAnchor
{
public:
    explicit PSAnchor(Entity const & a_Entity);
    PSAnchor(PSAnchor const &)             = delete;
    PSAnchor & operator=(PSAnchor const &) = delete;

public:
    bool          IsValid() const { return m_pComponent != nullptr; }
    gCAnchor_PS * GetComponent() const { return m_pComponent; }

    int GetAnchorType() const;
    // The points in use by anyone.
    int GetUserCount() const;
    // "MaxUsers", or the number of points when that is 0.
    int GetMaxUserCount() const;
    // The user count has reached the maximum.
    bool                IsFull() const;
    std::vector<Entity> GetInteractionPoints() const;

private:
    gCAnchor_PS * m_pComponent;
};

#endif

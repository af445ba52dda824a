#ifndef TS_PHYSICQUERYREPORT_H_INCLUDED
#define TS_PHYSICQUERYREPORT_H_INCLUDED

// eCPhysicQueryReport: what the physics scene's queries report into. For now
// it holds nothing: Reset and Invalidate empty it, and the queries that fill
// it come with the scene's query set.

#include "engine_export.h"

class ENGINE_EXPORT eCPhysicQueryReport
{
public:
    eCPhysicQueryReport();
    virtual ~eCPhysicQueryReport();

public:
    void Reset();
    void Invalidate();
};

#endif

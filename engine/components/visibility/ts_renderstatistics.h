#ifndef TS_RENDERSTATISTICS_H_INCLUDED
#define TS_RENDERSTATISTICS_H_INCLUDED

// The render-system admin's figures of one statistics period: the culling
// counts of the frustum filters and the counts, times and draw calls of the
// frustum databases' passes. The admin owns them, installs them as the
// place every filter and database counts into, and its "Renderer" page
// shows and clears them.

#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumfilter.h"

struct eSRenderStatistics
{
    eSCullStatistics            m_Culling;
    eSFrustumDatabaseStatistics m_Passes;

    // Every figure 0.
    void Clear() { *this = eSRenderStatistics(); }
};

#endif

/*
 * Forwards import texts and progress calls to one static sink pointer, which the three forwarding
 * functions fetch through ImportTraceSink and test for null before they call it.
 */
#include "importer/admin/ts_importtrace.h"

namespace
{
    // Answers a reference so that g_SetImportTraceSink can assign through it. The sink is not
    // owned here, so it must outlive its installation.
    iITraceSink *& ImportTraceSink()
    {
        static iITraceSink * s_pSink = nullptr;
        return s_pSink;
    }
} // namespace

iITraceSink::~iITraceSink() = default;

void iITraceSink::OnPassGroup(char const *, TSU32) {}

void iITraceSink::OnMeshPass(TSU32, TSU32, bCString const &) {}

void g_ImportPassGroup(char const * a_pcGroup, TSU32 a_u32Items)
{
    if (iITraceSink * pSink = ImportTraceSink())
        pSink->OnPassGroup(a_pcGroup, a_u32Items);
}

void g_ImportMeshPass(TSU32 a_u32Index, TSU32 a_u32Count, bCString const & a_strName)
{
    if (iITraceSink * pSink = ImportTraceSink())
        pSink->OnMeshPass(a_u32Index, a_u32Count, a_strName);
}

void g_ImportTrace(bCString const & a_strText)
{
    if (iITraceSink * pSink = ImportTraceSink())
        pSink->OnTrace(a_strText);
}

iITraceSink * g_SetImportTraceSink(iITraceSink * a_pSink)
{
    iITraceSink * pPrevious = ImportTraceSink();
    ImportTraceSink()       = a_pSink;
    return pPrevious;
}

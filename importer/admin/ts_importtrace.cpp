#include "importer/admin/ts_importtrace.h"

namespace
{
    iITraceSink *& ImportTraceSink()
    {
        static iITraceSink * s_pSink = nullptr;
        return s_pSink;
    }
} // namespace

iITraceSink::~iITraceSink() = default;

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

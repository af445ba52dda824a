/*
 * Streams the proxy as its bare name; a failed read leaves the name it already had.
 */
#include "engine/components/gui/ts_guibitmapproxy2.h"

#include "bedrock/kernel/ts_stream.h"

void eCGuiBitmapProxy2::Read(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    if (!a_Stream.IsFailed())
        m_strName = strName;
}

void eCGuiBitmapProxy2::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(m_strName);
}

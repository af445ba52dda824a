#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"

void eCColorSrcProxy::Read(bCIStream & a_Stream)
{
    TSU32 u32First = 0;
    a_Stream.Read(u32First);
    TSU32 u32Modifier = 0;
    if (u32First == ms_u32Marker)
    {
        a_Stream.Read(u32First);
        a_Stream.Read(u32Modifier);
    }
    SetColorComponent(u32First);
    SetColorModifier(u32Modifier);
    eTShaderEllementProxy<eCColorSrcBase>::Read(a_Stream);
}

void eCColorSrcProxy::Write(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u32Marker);
    a_Stream.Write(m_u32Component);
    a_Stream.Write(m_u32Modifier);
    eTShaderEllementProxy<eCColorSrcBase>::Write(a_Stream);
}

void eCColorSrcProxy::SetColorComponent(TSU32 a_u32Component)
{
    m_u32Component = a_u32Component < ms_u32ComponentCount ? a_u32Component : 0;
}

void eCColorSrcProxy::SetColorModifier(TSU32 a_u32Modifier)
{
    m_u32Modifier = a_u32Modifier < ms_u32ModifierCount ? a_u32Modifier : 0;
}

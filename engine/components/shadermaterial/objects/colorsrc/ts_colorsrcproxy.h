#ifndef TS_COLORSRCPROXY_H_INCLUDED
#define TS_COLORSRCPROXY_H_INCLUDED

// eCColorSrcProxy: a material input linking a colour source, with the
// component of the source's colour it takes (whole, rgb, r, g, b or a) and
// the modifier applied to it (none, negate, one minus, saturate, ceil,
// floor, abs, frac).
//
// Stream form: u32 666, u32 component, u32 modifier, the token (32 bytes).
// The older form starts with the component (a number below 666) and has no
// modifier. Stored numbers outside the tables read as 0.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_tshaderellementproxy.h"

class ENGINE_EXPORT eCColorSrcProxy : public eTShaderEllementProxy<eCColorSrcBase>
{
public:
    static TSU32 const ms_u32Marker         = 666;
    static TSU32 const ms_u32ComponentCount = 6;
    static TSU32 const ms_u32ModifierCount  = 8;

public:
    eCColorSrcProxy() = default;
    eCColorSrcProxy(eCColorSrcProxy const & a_Source)
        : eTShaderEllementProxy<eCColorSrcBase>(a_Source), m_u32Component(a_Source.m_u32Component),
          m_u32Modifier(a_Source.m_u32Modifier)
    {
    }
    eCColorSrcProxy & operator=(eCColorSrcProxy const & a_Source)
    {
        eTShaderEllementProxy<eCColorSrcBase>::operator=(a_Source);
        m_u32Component = a_Source.m_u32Component;
        m_u32Modifier  = a_Source.m_u32Modifier;
        return *this;
    }

public:
    void Read(bCIStream & a_Stream) override;
    void Write(bCOStream & a_Stream) override;

    TSU32 GetColorComponent() const { return m_u32Component; }
    void  SetColorComponent(TSU32 a_u32Component);
    TSU32 GetColorModifier() const { return m_u32Modifier; }
    void  SetColorModifier(TSU32 a_u32Modifier);

private:
    TSU32 m_u32Component = 0;
    TSU32 m_u32Modifier  = 0;
};

#endif

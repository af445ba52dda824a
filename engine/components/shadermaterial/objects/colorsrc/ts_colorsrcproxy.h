#ifndef TS_COLORSRCPROXY_H_INCLUDED
#define TS_COLORSRCPROXY_H_INCLUDED

// eCColorSrcProxy: a material input linking a colour source, with the
// component of the source's colour it takes (whole, rgb, r, g, b or a) and
// the modifier applied to it (none, negate, one minus, saturate, ceil,
// floor, abs, frac).
//
// The input's expression is the linked source's, shaped by both:
// modifier + "(" + the source's expression + ")" + swizzle, so an owner may
// splice it into any larger expression.
//
// Stream form: u32 666, u32 component, u32 modifier, the token (32 bytes).
// The older form starts with the component (a number below 666), has no
// modifier and leaves the modifier as it was. Stored numbers outside the
// tables read as 0.

#include <initializer_list>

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
    // Linked to a_pEllement (its token copied); null leaves it unconnected.
    explicit eCColorSrcProxy(eCColorSrcBase * a_pEllement) { SetShaderEllement(a_pEllement); }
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
    ~eCColorSrcProxy() override;

    // Token, component and modifier equal.
    bool operator==(eCColorSrcProxy const & a_Other) const
    {
        return GetToken() == a_Other.GetToken() && m_u32Component == a_Other.m_u32Component &&
               m_u32Modifier == a_Other.m_u32Modifier;
    }
    bool operator!=(eCColorSrcProxy const & a_Other) const { return !(*this == a_Other); }

public:
    void Read(bCIStream & a_Stream) override;
    void Write(bCOStream & a_Stream) override;

    TSU32 GetColorComponent() const { return m_u32Component; }
    void  SetColorComponent(TSU32 a_u32Component);
    TSU32 GetColorModifier() const { return m_u32Modifier; }
    void  SetColorModifier(TSU32 a_u32Modifier);
    // The component's suffix ("", ".rgb", ".r", ".g", ".b", ".a") and the
    // modifier's prefix ("", "-", "1-", "saturate", "ceil", "floor", "abs",
    // "frac").
    bCString GetSwizzle() const;
    bCString GetModifier() const;
    // The input's expression into a_strCode; false, and a_strCode left as
    // it is, while no source is linked or when the source has none.
    bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                           bool a_bAdvanced) const;

    // A material input's definitions: nothing while no source is linked or
    // when the source gives no definitions or no code; else (a_pcMacro,
    // the input's expression), then the source's own definitions (made in
    // a list of their own from a copy of the counter, which the input
    // keeps only when it gave its code). True when it defined a_pcMacro.
    bool DeclareInput(char const * a_pcMacro, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                      TSI32 & a_iCounter, bool a_bAdvanced) const;
    // The definitions of a source whose inputs are all required: false,
    // asking no element, when any of a_Links links nothing; else each
    // linked source's definitions in turn (their answers not looked at)
    // and true.
    static bool DeclareLinked(std::initializer_list<eCColorSrcProxy const *> a_Links,
                              bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                              bool a_bAdvanced);

private:
    TSU32 m_u32Component = 0;
    TSU32 m_u32Modifier  = 0;
};

#endif

#ifndef TS_COLORSRCBLEND_H_INCLUDED
#define TS_COLORSRCBLEND_H_INCLUDED

// eCColorSrcBlend ("Blend"): interpolates between two colour inputs by a
// third, "lerp( a, b, t )" of the three inputs' expressions. It holds no
// numbers of its own and takes no register. Any unconnected input makes it
// answer false, and the material leaves out the input that leads to it.
//
// Stream form: u16 1, the links Color1, Color2 and Blend, the family form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"

class ENGINE_EXPORT eCColorSrcBlend : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcBlend, eCColorSrcBase)

public:
    // A new eCColorSrcBlend through the element allocator (see
    // eCShaderEllementBase::NewEllement).
    static eCColorSrcBlend * NewObject(char const * a_pcTypeName = nullptr, char const * a_pcObjectName = nullptr,
                                       char const * a_pcFile = nullptr, TSI32 a_iLine = -1)
    {
        return NewEllement<eCColorSrcBlend>(a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine);
    }

public:
    eCColorSrcBlend();
    eCColorSrcBlend(eCColorSrcBlend const & a_Source);
    eCColorSrcBlend & operator=(eCColorSrcBlend const & a_Source);
    ~eCColorSrcBlend() override;

public:
    eCColorSrcProxy & GetColorSrc1() { return m_Color1; }
    eCColorSrcProxy & GetColorSrc2() { return m_Color2; }
    eCColorSrcProxy & GetBlendSrc() { return m_Blend; }

    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    bool   GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                           bool a_bAdvanced) override;
    bool   GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             bool a_bAdvanced) override;
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

private:
    eCColorSrcProxy m_Color1;
    eCColorSrcProxy m_Color2;
    eCColorSrcProxy m_Blend;
};

#endif

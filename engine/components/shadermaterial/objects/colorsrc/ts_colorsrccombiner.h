#ifndef TS_COLORSRCCOMBINER_H_INCLUDED
#define TS_COLORSRCCOMBINER_H_INCLUDED

// eCColorSrcCombiner ("Combiner"): joins two colour inputs with one
// operation (CombinerType: add, subtract, multiply, max, min; a new
// combiner adds). The operators carry no outer parentheses, since the link
// that consumes the text adds its own. It takes no register. Either input
// unconnected makes it answer false; an operation outside the table leaves
// the caller's code as it was and answers true.
//
// Stream form: u16 1, the links Color1 and Color2, the family form;
// CombinerType travels with the properties.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"

class ENGINE_EXPORT eCColorSrcCombiner : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcCombiner, eCColorSrcBase)

public:
    // A new eCColorSrcCombiner through the element allocator (see
    // eCShaderEllementBase::NewEllement).
    static eCColorSrcCombiner * NewObject(char const * a_pcTypeName = nullptr, char const * a_pcObjectName = nullptr,
                                          char const * a_pcFile = nullptr, TSI32 a_iLine = -1)
    {
        return NewEllement<eCColorSrcCombiner>(a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine);
    }

public:
    eCColorSrcCombiner();
    eCColorSrcCombiner(eCColorSrcCombiner const & a_Source);
    eCColorSrcCombiner & operator=(eCColorSrcCombiner const & a_Source);
    ~eCColorSrcCombiner() override;

public:
    bTPropertyContainer<eEColorSrcCombinerType> const & GetCombinerType() const { return m_enuCombinerType; }
    bTPropertyContainer<eEColorSrcCombinerType> &       AccessCombinerType() { return m_enuCombinerType; }
    void SetCombinerType(bTPropertyContainer<eEColorSrcCombinerType> const & a_enuType);

    eCColorSrcProxy & GetColorSrc1() { return m_Color1; }
    eCColorSrcProxy & GetColorSrc2() { return m_Color2; }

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
    bTPropertyContainer<eEColorSrcCombinerType> m_enuCombinerType;
    eCColorSrcProxy                             m_Color1;
    eCColorSrcProxy                             m_Color2;
};

#endif

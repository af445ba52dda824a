#ifndef TS_COLORSRCMASK_H_INCLUDED
#define TS_COLORSRCMASK_H_INCLUDED

// eCColorSrcMask ("Mask"): 1 where its "Color" input exceeds MaskThreshold
// and 0 elsewhere, per component for a vector input. The threshold sits in
// x of one pixel register (y, z and w are left alone), rewritten on every
// property change. An unconnected input makes it answer false without
// asking any element.
//
// Stream form: u16 1, the colour link, the family form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"

class ENGINE_EXPORT eCColorSrcMask : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcMask, eCColorSrcBase)

public:
    eCColorSrcMask();
    eCColorSrcMask(eCColorSrcMask const & a_Source);
    eCColorSrcMask & operator=(eCColorSrcMask const & a_Source);
    ~eCColorSrcMask() override;

public:
    TSF32 const &     GetMaskThreshold() const { return m_fMaskThreshold; }
    TSF32 &           AccessMaskThreshold() { return m_fMaskThreshold; }
    void              SetMaskThreshold(TSF32 const & a_fThreshold);
    eCColorSrcProxy & GetColorSrc() { return m_Color; }

    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    void   UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                 eCShaderSamplerPool & a_Samplers) override;
    bool   GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                           bool a_bAdvanced) override;
    bool   GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             bool a_bAdvanced) override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    eSRegister const & GetRegister() const { return m_Register; }

private:
    TSF32           m_fMaskThreshold = 0.0f;
    eCColorSrcProxy m_Color;
    eSRegister      m_Register;
};

#endif

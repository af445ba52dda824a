/*
 * Declares a colour source whose state is a colour, an alpha and the register that carries both.
 * Changes made through the setters are announced and reach the register at once, while changes
 * made through the Access methods are plain memory writes.
 */
#ifndef TS_COLORSRCCONSTANT_H_INCLUDED
#define TS_COLORSRCCONSTANT_H_INCLUDED

// eCColorSrcConstant ("Color Constant"): a fixed colour with alpha. The four
// numbers sit in one pixel register, written on every update and again on
// every property change, so editing the colour never recompiles the
// material; the expression is the register's name.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"

class ENGINE_EXPORT eCColorSrcConstant : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcConstant, eCColorSrcBase)

public:
    eCColorSrcConstant();
    eCColorSrcConstant(eCColorSrcConstant const & a_Source);
    eCColorSrcConstant & operator=(eCColorSrcConstant const & a_Source);
    ~eCColorSrcConstant() override;

public:
    bCFloatColor const & GetColor() const { return m_Color; }
    // Writing through this reference sends no notification, so the register keeps the old colour
    // until the next update or property change. SetColor avoids that; the same holds for
    // AccessAlpha and SetAlpha.
    bCFloatColor &       AccessColor() { return m_Color; }
    void                 SetColor(bCFloatColor const & a_Color);
    TSF32 const &        GetAlpha() const { return m_fAlpha; }
    TSF32 &              AccessAlpha() { return m_fAlpha; }
    void                 SetAlpha(TSF32 const & a_fAlpha);

    bCString const & GetEllementTypeName() const override;
    void             UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                           eCShaderSamplerPool & a_Samplers) override;
    bool             GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                     bool a_bAdvanced) override;
    bool     GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                               bool a_bAdvanced) override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // This method, OnRead and OnWrite get their bodies from a macro at the end of the .cpp file.
    TSU16    GetVersion() const override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;

    eSRegister const & GetRegister() const { return m_Register; }

private:
    // Const because it changes the register's contents and no member of this object.
    void WriteRegister() const;

private:
    bCFloatColor m_Color;
    // The 0 is brief: the constructor runs PostInitializeProperties, which sets it to 1.
    TSF32        m_fAlpha = 0.0f;
    eSRegister   m_Register;
};

#endif

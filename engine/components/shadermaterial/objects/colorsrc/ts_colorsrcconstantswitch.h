#ifndef TS_COLORSRCCONSTANTSWITCH_H_INCLUDED
#define TS_COLORSRCCONSTANTSWITCH_H_INCLUDED

// eCColorSrcConstantSwitch ("Color Constant Switch"): one colour of a list,
// chosen by the switch value of the pass being drawn and written into the
// source's pixel register. An update writes the first colour (zeros for an
// empty list). Switch values beyond the list repeat it, stop at its ends or
// run back and forth (SwitchRepeat); any value, negative ones included,
// picks a colour of the list.

#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"

class ENGINE_EXPORT eCColorSrcConstantSwitch : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcConstantSwitch, eCColorSrcBase)

public:
    eCColorSrcConstantSwitch();
    eCColorSrcConstantSwitch(eCColorSrcConstantSwitch const & a_Source);
    eCColorSrcConstantSwitch & operator=(eCColorSrcConstantSwitch const & a_Source);
    ~eCColorSrcConstantSwitch() override;

public:
    bTValArray<bCFloatAlphaColor> const &               GetColors() const { return m_arrColors; }
    bTValArray<bCFloatAlphaColor> &                     AccessColors() { return m_arrColors; }
    void                                                SetColors(bTValArray<bCFloatAlphaColor> const & a_arrColors);
    bTPropertyContainer<eEColorSrcSwitchRepeat> const & GetSwitchRepeat() const { return m_enuSwitchRepeat; }
    bTPropertyContainer<eEColorSrcSwitchRepeat> &       AccessSwitchRepeat() { return m_enuSwitchRepeat; }
    void SetSwitchRepeat(bTPropertyContainer<eEColorSrcSwitchRepeat> const & a_enuRepeat);

    // The list index switch value a_iValue picks among a_iCount colours
    // (a_iCount above 0).
    static TSI32 GetSwitchIndex(TSI32 a_iValue, TSI32 a_iCount, TSI32 a_iRepeat);

    bCString const & GetEllementTypeName() const override;
    void             SetSwitch(TSI32 a_iValue) override;
    void             UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                           eCShaderSamplerPool & a_Samplers) override;
    bool             GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                     bool a_bAdvanced) override;
    bool     GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                               bool a_bAdvanced) override;
    bEResult PostInitializeProperties() override;
    TSU16    GetVersion() const override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;

    eSRegister const & GetRegister() const { return m_Register; }

private:
    bTValArray<bCFloatAlphaColor>               m_arrColors;
    bTPropertyContainer<eEColorSrcSwitchRepeat> m_enuSwitchRepeat;
    eSRegister                                  m_Register;
};

#endif

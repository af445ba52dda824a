/*
 * Puts one colour of a list into a pixel register, which the shader text then reads by name.
 * UpdateShaderConstants takes the register and fills it with the first colour. After that,
 * SetSwitch overwrites it with the colour GetSwitchIndex picks for the pass. The text is nothing
 * but the register's name, so the register has to be taken before GetImplementation is asked for
 * it. The setters do not write the register themselves; a new list or repeat mode is used from the
 * next SetSwitch or update.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstantswitch.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcversion1.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcConstantSwitch, eCColorSrcBase)
{
    TS_PROPERTY_MEMBER_CONV(eCColorSrcConstantSwitch, m_arrColors, eCFloatAlphaColorListText, "Colors");
    // Static, so the default belongs to the container type of this enum and not to the one member
    // registered below.
    bTPropertyContainer<eEColorSrcSwitchRepeat>::SetDefault(eEColorSrcSwitchRepeat_Repeat);
    TS_PROPERTY_MEMBER(eCColorSrcConstantSwitch, m_enuSwitchRepeat, "SwitchRepeat")
        .AddEnumValue("eEColorSrcSwitchRepeat_Repeat", eEColorSrcSwitchRepeat_Repeat)
        .AddEnumValue("eEColorSrcSwitchRepeat_Clamp", eEColorSrcSwitchRepeat_Clamp)
        .AddEnumValue("eEColorSrcSwitchRepeat_PingPong", eEColorSrcSwitchRepeat_PingPong);
}

namespace
{
    bCVector4 RegisterOf(bCFloatAlphaColor const & a_Color)
    {
        return bCVector4(a_Color.GetRed(), a_Color.GetGreen(), a_Color.GetBlue(), a_Color.GetAlpha());
    }
} // namespace

eCColorSrcConstantSwitch::eCColorSrcConstantSwitch()
{
    SetIsSwitch(true);
    // As the class registry's binding leaves a new object.
    eCColorSrcConstantSwitch::PostInitializeProperties();
}

eCColorSrcConstantSwitch::eCColorSrcConstantSwitch(eCColorSrcConstantSwitch const & a_Source)
    : eCColorSrcBase(a_Source), m_arrColors(a_Source.m_arrColors), m_enuSwitchRepeat(a_Source.m_enuSwitchRepeat),
      m_Register(a_Source.m_Register)
{
}

eCColorSrcConstantSwitch & eCColorSrcConstantSwitch::operator=(eCColorSrcConstantSwitch const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_arrColors       = a_Source.m_arrColors;
        m_enuSwitchRepeat = a_Source.m_enuSwitchRepeat;
        m_Register        = a_Source.m_Register;
    }
    return *this;
}

eCColorSrcConstantSwitch::~eCColorSrcConstantSwitch()
{
    m_Register = eSRegister();
}

// The assignment sits between the two notices, so the exit notice is sent with the new list in
// place. Changes made through AccessColors() send neither.
void eCColorSrcConstantSwitch::SetColors(bTValArray<bCFloatAlphaColor> const & a_arrColors)
{
    NotifyPropertyValueChangedEnterEx("Colors", TSFalse);
    m_arrColors = a_arrColors;
    NotifyPropertyValueChangedExitEx("Colors", TSFalse);
}

void eCColorSrcConstantSwitch::SetSwitchRepeat(bTPropertyContainer<eEColorSrcSwitchRepeat> const & a_enuRepeat)
{
    NotifyPropertyValueChangedEnterEx("SwitchRepeat", TSFalse);
    m_enuSwitchRepeat = a_enuRepeat;
    NotifyPropertyValueChangedExitEx("SwitchRepeat", TSFalse);
}

// a_iCount must be above 0: Repeat divides by it, and Clamp would return -1 for a count of 0.
TSI32 eCColorSrcConstantSwitch::GetSwitchIndex(TSI32 a_iValue, TSI32 a_iCount, TSI32 a_iRepeat)
{
    // Widened, so that the smallest switch value negates safely.
    TSI64 const i64Value = a_iValue;
    TSI64 const i64Count = a_iCount;
    switch (a_iRepeat)
    {
    case eEColorSrcSwitchRepeat_Repeat:
        // The C++ remainder keeps the sign of the value, hence the added count. With 3 colours, -1
        // gives -1, then 2, and stays 2; 4 gives 1.
        return static_cast<TSI32>(((i64Value % i64Count) + i64Count) % i64Count);
    case eEColorSrcSwitchRepeat_Clamp:
        return static_cast<TSI32>(i64Value < 0 ? 0 : i64Value >= i64Count ? i64Count - 1 : i64Value);
    case eEColorSrcSwitchRepeat_PingPong:
    {
        // Up to the last colour and back down, period 2 (n - 1); a single
        // colour has no way back and stays.
        TSI64 const i64Last = i64Count - 1;
        // Also keeps the period from being 0, which the remainders below cannot divide by.
        if (i64Last <= 0)
            return 0;
        TSI64 const i64Period = 2 * i64Last;
        // With 4 colours the last index is 3 and the period 6, so values 0 to 6 pick 0 1 2 3 2 1
        // 0. Value -1 has phase 5 and picks 6 - 5 = 1.
        TSI64 const i64Phase  = ((i64Value % i64Period) + i64Period) % i64Period;
        return static_cast<TSI32>(i64Phase <= i64Last ? i64Phase : i64Period - i64Phase);
    }
    // A stored mode outside the enum picks the first colour.
    default:
        return 0;
    }
}

bCString const & eCColorSrcConstantSwitch::GetEllementTypeName() const
{
    static bCString const s_strName("Color Constant Switch");
    return s_strName;
}

// An empty list returns before GetSwitchIndex, which needs a count above 0; the register keeps
// what it last held.
void eCColorSrcConstantSwitch::SetSwitch(TSI32 a_iValue)
{
    TSI32 const iCount = m_arrColors.GetCount();
    if (iCount <= 0)
        return;
    TSI32 const iIndex = GetSwitchIndex(a_iValue, iCount, static_cast<TSI32>(m_enuSwitchRepeat));
    m_Register.Write(RegisterOf(m_arrColors[iIndex]));
}

void eCColorSrcConstantSwitch::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                     eCShaderConstantPool & a_PixelPool,
                                                     eCShaderSamplerPool &  a_Samplers)
{
    // Taken first, so that the write below goes to the register of this update.
    m_Register.Take(a_PixelPool);
    // The first colour is also what switch value 0 picks in all three modes.
    m_Register.Write(m_arrColors.GetCount() ? RegisterOf(m_arrColors[0]) : bCVector4(0.0f, 0.0f, 0.0f, 0.0f));
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcConstantSwitch::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

bool eCColorSrcConstantSwitch::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool)
{
    a_strCode = m_Register.GetName();
    return true;
}

// Clears before adding, so a second call still leaves one colour and not two. The list is changed
// directly, without the notices of SetColors, and the repeat mode is left alone.
bEResult eCColorSrcConstantSwitch::PostInitializeProperties()
{
    // One white colour, also when the constructor gave it already.
    m_arrColors.RemoveAll();
    m_arrColors.Add(bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f));
    return eCColorSrcBase::PostInitializeProperties();
}

// Supplies GetVersion, OnRead and OnWrite, which the class declares.
TS_COLORSRC_VERSION1_STREAM(eCColorSrcConstantSwitch)

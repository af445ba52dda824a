/*
 * Shifts a texture coordinate by an amount that grows with time, using one vertex register that
 * the generated shader code adds to the input. UpdateShaderConstants takes the register,
 * GetVSImplementation puts its name into the expression, and SetTime later fills it with the
 * result of GetValueAt. Because the shift is a register value, the animation runs without touching
 * the shader text. The property setters store and notify; their effect reaches the register with
 * the next SetTime.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscroller.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcsingleinput.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTexCoordSrcScroller, eCTexCoordSrcBase)
{
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcScroller, m_vecScrollOffset, eCTexCoordVector2Text, "ScrollOffset");
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcScroller, m_vecDirection, eCTexCoordVector2Text, "Direction");
    TS_PROPERTY_MEMBER(eCTexCoordSrcScroller, m_fRate, "Rate");
}

namespace
{
    // The distance wrapped into [0, 1024): the fraction of the distance in
    // units of 1024, taken in double precision.
    TSF32 ScrollerWrapped(TSF32 a_fDistance)
    {
        // Floor, unlike truncation, also brings negative distances into the positive range: 1030
        // gives 1.005859375 units, fraction 0.005859375, result 6; -1 gives fraction 0.9990234375,
        // result 1023. What is removed is a multiple of 1024, a whole number, so a texture that
        // repeats once per unit shows no jump.
        TSF32 const fUnits = a_fDistance / 1024.0f;
        TSF32 const fFrac  = static_cast<TSF32>(static_cast<double>(fUnits) - std::floor(static_cast<double>(fUnits)));
        return fFrac * 1024.0f;
    }
} // namespace

eCTexCoordSrcScroller::eCTexCoordSrcScroller()
{
    // As the class registry's binding leaves a new object.
    eCTexCoordSrcScroller::PostInitializeProperties();
}

eCTexCoordSrcScroller::eCTexCoordSrcScroller(eCTexCoordSrcScroller const & a_Source)
    : eCTexCoordSrcBase(a_Source), m_vecScrollOffset(a_Source.m_vecScrollOffset),
      m_vecDirection(a_Source.m_vecDirection), m_fRate(a_Source.m_fRate), m_TexCoord(a_Source.m_TexCoord),
      m_Register(a_Source.m_Register)
{
}

eCTexCoordSrcScroller & eCTexCoordSrcScroller::operator=(eCTexCoordSrcScroller const & a_Source)
{
    if (this != &a_Source)
    {
        eCTexCoordSrcBase::operator=(a_Source);
        m_vecScrollOffset = a_Source.m_vecScrollOffset;
        m_vecDirection    = a_Source.m_vecDirection;
        m_fRate           = a_Source.m_fRate;
        m_TexCoord        = a_Source.m_TexCoord;
        m_Register        = a_Source.m_Register;
    }
    return *this;
}

eCTexCoordSrcScroller::~eCTexCoordSrcScroller() = default;

void eCTexCoordSrcScroller::SetScrollOffset(bCVector2 const & a_vecOffset)
{
    NotifyPropertyValueChangedEnterEx("ScrollOffset", TSFalse);
    m_vecScrollOffset = a_vecOffset;
    NotifyPropertyValueChangedExitEx("ScrollOffset", TSFalse);
}

void eCTexCoordSrcScroller::SetDirection(bCVector2 const & a_vecDirection)
{
    NotifyPropertyValueChangedEnterEx("Direction", TSFalse);
    m_vecDirection = a_vecDirection;
    NotifyPropertyValueChangedExitEx("Direction", TSFalse);
}

void eCTexCoordSrcScroller::SetRate(TSF32 const & a_fRate)
{
    // The shift is rate times total time, not a running sum, so a new rate moves the coordinate at
    // once: at 100 seconds, going from 0.01 to 0.02 changes the distance from 1 to 2.
    NotifyPropertyValueChangedEnterEx("Rate", TSFalse);
    m_fRate = a_fRate;
    NotifyPropertyValueChangedExitEx("Rate", TSFalse);
}

bCVector2 eCTexCoordSrcScroller::GetValueAt(TSF32 a_fSeconds) const
{
    // With the default direction (1, 0) and rate 0.01, 200 seconds give a distance of about 2 and
    // a value of about (2, 0). The offset is added after the wrapping, so it is not wrapped
    // itself.
    TSF32 const fDistance = m_fRate * a_fSeconds;
    return bCVector2(ScrollerWrapped(m_vecDirection[0] * fDistance) + m_vecScrollOffset[0],
                     ScrollerWrapped(m_vecDirection[1] * fDistance) + m_vecScrollOffset[1]);
}

bEResult eCTexCoordSrcScroller::Create()
{
    // Set before the base Create runs, so that the source already counts as timed there.
    SetIsTimed(true);
    return eCTexCoordSrcBase::Create();
}

bEResult eCTexCoordSrcScroller::PostInitializeProperties()
{
    m_vecScrollOffset = bCVector2(0.0f, 0.0f);
    m_vecDirection    = bCVector2(1.0f, 0.0f);
    // By default the coordinate moves along the first axis by a hundredth of a unit per second.
    m_fRate           = 0.01f;
    return eCTexCoordSrcBase::PostInitializeProperties();
}

bCString const & eCTexCoordSrcScroller::GetEllementTypeName() const
{
    static bCString const s_strName("Scroller");
    return s_strName;
}

void eCTexCoordSrcScroller::SetTime(TSF32 a_fSeconds)
{
    // Computed from the given time alone, so skipped or repeated frames leave no error behind.
    m_Register.Write(GetValueAt(a_fSeconds));
}

void eCTexCoordSrcScroller::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                  eCShaderConstantPool & a_PixelPool, eCShaderSamplerPool & a_Samplers)
{
    // Takes the register without writing a value: the value depends on the time, which arrives
    // through SetTime.
    m_Register.Take(a_VertexPool);
    eCTexCoordSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCTexCoordSrcScroller::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                                bCString & a_strCode, TSI32 a_iIndex, bool a_bAdvanced)
{
    bCString strInput;
    // On failure a_strCode keeps its content. Otherwise input text "A" and a register named "R"
    // give "( A + R.xy )".
    if (!m_TexCoord.GetVSImplementation(a_arrDeclarations, strInput, a_iIndex, a_bAdvanced))
        return false;
    bCString strShift;
    strShift.Format("%s.xy", m_Register.GetName().GetText());
    a_strCode.Format("( %s + %s )", strInput.GetText(), strShift.GetText());
    return true;
}

TS_TEXCOORDSRC_SINGLE_INPUT(eCTexCoordSrcScroller)

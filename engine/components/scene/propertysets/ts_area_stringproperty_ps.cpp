#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"

#include <cfloat>
#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/scene/entity/ts_geometryentity2.h"
#include "engine/components/scene/ts_areaadmin.h"

namespace
{
    constexpr TSU16 g_u16Version = 1;

    // The box as six numbers, minimum then maximum corner, joined by "; ".
    class eCRange3Text
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCRange3 const & a_Range, bCString & a_strText)
        {
            a_strText.Clear();
            for (TSI32 i = 0; i < 6; ++i)
            {
                if (i)
                    a_strText += "; ";
                TSF32 const fValue = i < 3 ? a_Range.GetMin()[i] : a_Range.GetMax()[i - 3];
                a_strText += bCPropertyTypeConverterText::FormatFloat(fValue);
            }
        }
        static TSBool TextToValue(bCString const & a_strText, bCRange3 & a_Range)
        {
            TSF32        arrValues[6];
            char const * pcText = a_strText.GetText();
            char const * pcEnd  = pcText + a_strText.GetLength();
            for (TSI32 i = 0; i < 6; ++i)
            {
                if (i)
                {
                    while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                        ++pcText;
                    if (pcText == pcEnd || *pcText != ';')
                        return TSFalse;
                    ++pcText;
                }
                TSF64 dValue = 0.0;
                if (!bCPropertyTypeConverterText::ScanFloat(pcText, pcEnd, dValue, &pcText))
                    return TSFalse;
                arrValues[i] = static_cast<TSF32>(dValue);
            }
            a_Range.SetMinMax(bCVector(arrValues[0], arrValues[1], arrValues[2]),
                              bCVector(arrValues[3], arrValues[4], arrValues[5]));
            return TSTrue;
        }
    };

    // The twelve edges of the cube from (-1, -1, -1) to (1, 1, 1), as pairs
    // of corner numbers (bit 0: x, bit 1: y, bit 2: z set to +1).
    constexpr TSI32 g_arrCubeEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                             {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCArea_StringProperty_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(eCArea_StringProperty_PS, m_AreaBox, eCRange3Text, "AreaBox", "Basics", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCArea_StringProperty_PS, m_arrPropertyNames, "PropertyNameList", "Basics", "",
                       bEPropertyType_Default, 0);
}

eCArea_StringProperty_PS::eCArea_StringProperty_PS()
{
    m_AreaBox.SetMinMax(bCVector(0.0f), bCVector(0.0f));
}

eCArea_StringProperty_PS::eCArea_StringProperty_PS(eCArea_StringProperty_PS const & a_Source) : eCEntityPropertySet()
{
    m_AreaBox.SetMinMax(bCVector(0.0f), bCVector(0.0f));
    CopyFrom(a_Source, TSFalse);
}

eCArea_StringProperty_PS & eCArea_StringProperty_PS::operator=(eCArea_StringProperty_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_AreaBox          = a_Source.m_AreaBox;
    m_arrPropertyNames = a_Source.m_arrPropertyNames;
    return *this;
}

eCArea_StringProperty_PS::~eCArea_StringProperty_PS()
{
    LeaveAdmin();
}

void eCArea_StringProperty_PS::LeaveAdmin()
{
    // The live admin, not the accessor: a component may die while the
    // application is no longer initialised, and must not stay listed.
    if (eCAreaAdmin * const pAdmin = eCAreaAdmin::GetLiveInstance())
        pAdmin->DeregisterAreaStringPropertyPS(this);
}

TSU16 eCArea_StringProperty_PS::GetVersion() const
{
    return g_u16Version;
}

TSBool eCArea_StringProperty_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCArea_StringProperty_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16Version);
    return TSTrue;
}

bEResult eCArea_StringProperty_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCArea_StringProperty_PS::Destroy()
{
    LeaveAdmin();
    eCEntityPropertySet::Destroy();
}

bEResult eCArea_StringProperty_PS::PostInitializeProperties()
{
    return bEResult_Ok;
}

TSBool eCArea_StringProperty_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool eCArea_StringProperty_PS::IsEntityListener() const
{
    return TSTrue;
}

void eCArea_StringProperty_PS::SetAreaBox(bCRange3 const & a_Box)
{
    NotifyPropertyValueChangedEnterEx("AreaBox", TSFalse);
    m_AreaBox = a_Box;
    NotifyPropertyValueChangedExitEx("AreaBox", TSFalse);
}

void eCArea_StringProperty_PS::SetPropertyNameList(bTObjArray<bCString> const & a_arrNames)
{
    NotifyPropertyValueChangedEnterEx("PropertyNameList", TSFalse);
    m_arrPropertyNames = a_arrNames;
    NotifyPropertyValueChangedExitEx("PropertyNameList", TSFalse);
}

TSBool eCArea_StringProperty_PS::ToLocal(bCVector const & a_vecPoint, bCVector & a_vecLocal) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return TSFalse;
    bCMatrix const & matWorld = pGeometry->GetWorldMatrix();
    // A singular matrix flattens the area to nothing: the inverse would be
    // the identity (or infinities), placing a phantom box at the origin.
    TSF32 const fDeterminant = matWorld.GetDeterminant();
    if (!std::isfinite(fDeterminant) || fDeterminant == 0.0f)
        return TSFalse;
    a_vecLocal = matWorld.GetInverted() * a_vecPoint;
    return std::isfinite(a_vecLocal[0]) && std::isfinite(a_vecLocal[1]) && std::isfinite(a_vecLocal[2]);
}

TSBool eCArea_StringProperty_PS::Contains(bCVector const & a_vecPoint) const
{
    bCVector vecLocal;
    if (!ToLocal(a_vecPoint, vecLocal))
        return TSFalse;
    return bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax()).Contains(vecLocal);
}

TSF32 eCArea_StringProperty_PS::GetDistanceTo(bCVector const & a_vecPoint) const
{
    bCVector vecLocal;
    if (!ToLocal(a_vecPoint, vecLocal))
        return FLT_MAX;
    bCVector vecNearest;
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSF32 const fMin = m_AreaBox.GetMin()[i];
        TSF32 const fMax = m_AreaBox.GetMax()[i];
        vecNearest[i]    = vecLocal[i] < fMin ? fMin : (vecLocal[i] > fMax ? fMax : vecLocal[i]);
    }
    return (vecLocal - vecNearest).GetMagnitude();
}

void eCArea_StringProperty_PS::GetWorldBoxLines(bTValArray<bCVector> & a_arrPoints) const
{
    a_arrPoints.RemoveAll();
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return;
    // The unit cube scaled to half the box's size and moved to its centre,
    // then placed by the entity.
    bCVector const   vecCentre = (m_AreaBox.GetMin() + m_AreaBox.GetMax()) * 0.5f;
    bCVector const   vecHalf   = (m_AreaBox.GetMax() - m_AreaBox.GetMin()) * 0.5f;
    bCMatrix const & matWorld  = pGeometry->GetWorldMatrix();
    bCVector         arrCorners[8];
    for (TSI32 i = 0; i < 8; ++i)
    {
        bCVector const vecUnit((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        bCVector       vecLocal;
        for (TSI32 k = 0; k < 3; ++k)
            vecLocal[k] = vecCentre[k] + vecUnit[k] * vecHalf[k];
        arrCorners[i] = matWorld * vecLocal;
    }
    for (auto const & arrEdge : g_arrCubeEdges)
    {
        a_arrPoints.Add(arrCorners[arrEdge[0]]);
        a_arrPoints.Add(arrCorners[arrEdge[1]]);
    }
}

void eCArea_StringProperty_PS::OnRenderDebug()
{
    eCAreaAdmin * const pAdmin = eCAreaAdmin::GetInstance();
    if (!pAdmin || !pAdmin->IsRenderDebugEnabled())
        return;
    eIDebugDrawSink * const pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    bTValArray<bCVector> arrPoints;
    GetWorldBoxLines(arrPoints);
    if (arrPoints.IsEmpty())
        return;
    pSink->SetWorldMatrix(bCMatrix::GetIdentity());
    pSink->DrawLineList(arrPoints, ms_u32DebugColour, TSTrue, TSTrue);
}

void eCArea_StringProperty_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box = bCBox(m_AreaBox.GetMin(), m_AreaBox.GetMax());
}

void eCArea_StringProperty_PS::OnPostRead()
{
    bCVector const vecSize = m_AreaBox.GetMax() - m_AreaBox.GetMin();
    if (vecSize[0] * vecSize[1] * vecSize[2] == 0.0f)
    {
        m_AreaBox.SetMinMax(bCVector(-ms_fDefaultHalfSize), bCVector(ms_fDefaultHalfSize));
        if (eCEntity * const pEntity = GetEntity())
            pEntity->UpdateBoundary();
    }
    eCEntityPropertySet::OnPostRead();
}

TSBool eCArea_StringProperty_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded)
    {
        eCAreaAdmin * const pAdmin = eCAreaAdmin::GetInstance();
        if (pAdmin && GetEntity() && !GetTemplateEntity())
            pAdmin->RegisterAreaStringPropertyPS(this);
    }
    else if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved)
    {
        // Only the removal of this set ends the area; the entity tells every
        // set of every removal.
        if (a_Event.GetParameter<eCEntityPropertySet>() == this)
            LeaveAdmin();
    }
    return TSTrue;
}

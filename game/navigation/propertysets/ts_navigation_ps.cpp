#include "game/navigation/propertysets/ts_navigation_ps.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_trace.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/navigation/propertysets/ts_navlegacyarray.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_session.h"

template class bTPropertyContainer<gEWalkMode>;

namespace
{
    // The least stored bytes of one element: a routine (u16 version, an
    // empty name, three empty references), a net (version, index, vector),
    // a trail element (version, pose, mode, flag) and an old trail pose.
    constexpr TSI64 g_i64NavRoutineLeastBytes = 2 + 2 + 3 * 3;
    constexpr TSI64 g_i64NavClusterLeastBytes = 2 + 4 + 12;
    constexpr TSI64 g_i64NavTrailLeastBytes   = 2 + 28 + 4 + 1;
    constexpr TSI64 g_i64NavOldTrailBytes     = 28;
    constexpr TSU16 g_u16NavElementVersion    = 1;
    constexpr TSU32 g_u32NavEntityFlagContact = 0x20000;

    enum ENavRoutinePoint
    {
        ENavRoutinePoint_Working,
        ENavRoutinePoint_Relaxing,
        ENavRoutinePoint_Sleeping
    };

    TSBool g_NavIsGameRunning()
    {
        eCRuntimeState * const pState = eCRuntimeState::GetInstance();
        return pState && pState->IsGameRunning();
    }

    void g_NavWriteVector(bCOStream & a_Stream, bCVector const & a_vecValue)
    {
        a_Stream.Write(a_vecValue.GetX());
        a_Stream.Write(a_vecValue.GetY());
        a_Stream.Write(a_vecValue.GetZ());
    }

    void g_NavReadVector(bCIStream & a_Stream, bCVector & a_vecValue)
    {
        TSF32 arrXYZ[3] = {0.0f, 0.0f, 0.0f};
        for (TSF32 & fValue : arrXYZ)
            a_Stream.Read(fValue);
        a_vecValue = bCVector(arrXYZ[0], arrXYZ[1], arrXYZ[2]);
    }

    // A pose as one block of its seven floats (position, then rotation),
    // little-endian as the host holds them.
    struct gSNavPoseBlock
    {
        TSF32 m_arrValues[7];
    };
    static_assert(sizeof(gSNavPoseBlock) == 28, "a stored pose is 28 bytes");

    void g_NavReadPose(bCIStream & a_Stream, bCMotion & a_Pose)
    {
        gSNavPoseBlock Block = {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
        if (a_Stream.Read(&Block, sizeof(Block)) != sizeof(Block))
        {
            a_Stream.SetFailed();
            return;
        }
        TSF32 const * const pValues = Block.m_arrValues;
        a_Pose.AccessPosition()     = bCVector(pValues[0], pValues[1], pValues[2]);
        a_Pose.AccessRotation()     = bCQuaternion(pValues[3], pValues[4], pValues[5], pValues[6]);
    }

    // The header of a stored record array: the count, refused (the stream
    // failed) when the bytes left cannot hold that many elements of the
    // least size, or when it lies above the cap (0: no cap).
    char const * const g_pcNavSource = "game/navigation/propertysets/ts_navigation_ps";

    TSBool g_NavReadRecordCount(bCIStream & a_Stream, TSI64 a_i64LeastBytes, TSU32 a_u32Cap, TSU32 & a_u32Count)
    {
        TSU8 u8Version = 0;
        a_Stream.Read(u8Version);
        if (a_Stream.Read(a_u32Count) != sizeof(a_u32Count))
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if ((a_u32Cap && a_u32Count > a_u32Cap) ||
            (i64Left >= 0 && static_cast<TSI64>(a_u32Count) * a_i64LeastBytes > i64Left))
        {
            char acText[200];
            std::snprintf(acText, sizeof(acText),
                          "gCNavigation_PS - a stored array counts %u elements, more than its %" PRId64
                          " bytes left or its "
                          "cap of %u can hold: the data is corrupt",
                          a_u32Count, i64Left, a_u32Cap);
            g_RKReportDataFault(acText, g_pcNavSource, __LINE__);
            a_Stream.SetFailed();
            return TSFalse;
        }
        return TSTrue;
    }

    template <typename T>
    void g_NavReadRecords(bCIStream & a_Stream, TSI64 a_i64LeastBytes, TSU32 a_u32Cap, TSU32 a_u32Keep,
                          bTObjArray<T> & a_arrTarget)
    {
        TSU32 u32Count = 0;
        if (!g_NavReadRecordCount(a_Stream, a_i64LeastBytes, a_u32Cap, u32Count))
            return;
        bTObjArray<T> arrRead;
        arrRead.Reserve(static_cast<TSI32>(u32Count < a_u32Keep ? u32Count : a_u32Keep));
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            T Element;
            Element << a_Stream;
            if (a_Stream.IsFailed())
                return;
            // Only the newest elements are kept.
            if (static_cast<TSU32>(arrRead.GetCount()) == a_u32Keep)
                arrRead.RemoveAt(0);
            arrRead.Add(std::move(Element));
        }
        a_arrTarget = std::move(arrRead);
    }

    // The text form of a routine: its name and the identifiers of its three
    // points ("" for none), joined by "|"; read from the right, so that a
    // name may hold the bar.
    class gCNavRoutineConverter
    {
    public:
        typedef gCNavRoutineConverter bCElementConverter;

        static void ValueToText(gCNavigation_PS::gSRoutine const & a_Value, bCString & a_strText)
        {
            a_strText = a_Value.m_strName;
            for (eCEntityProxy const * pPoint :
                 {&a_Value.m_WorkingPoint, &a_Value.m_RelaxingPoint, &a_Value.m_SleepingPoint})
            {
                a_strText += "|";
                if (pPoint->IsEntityIDValid())
                    a_strText += pPoint->GetEntityID().GetText();
            }
        }
        static TSBool TextToValue(bCString const & a_strText, gCNavigation_PS::gSRoutine & a_Value)
        {
            std::string strText(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
            std::string arrParts[3];
            for (TSI32 i = 2; i >= 0; --i)
            {
                std::size_t const uBar = strText.rfind('|');
                if (uBar == std::string::npos)
                    return TSFalse;
                arrParts[i] = strText.substr(uBar + 1);
                strText.resize(uBar);
            }
            bCPropertyID arrIDs[3];
            for (TSI32 i = 0; i < 3; ++i)
                if (!arrParts[i].empty() && !arrIDs[i].SetText(bCString(arrParts[i].c_str())))
                    return TSFalse;
            a_Value.m_strName                  = bCString(strText.c_str());
            eCEntityProxy * const arrPoints[3] = {&a_Value.m_WorkingPoint, &a_Value.m_RelaxingPoint,
                                                  &a_Value.m_SleepingPoint};
            for (TSI32 i = 0; i < 3; ++i)
            {
                if (arrIDs[i].IsValid())
                    arrPoints[i]->SetEntity(arrIDs[i]);
                else
                    arrPoints[i]->Destroy();
            }
            return TSTrue;
        }
        static void ValueToText(bTObjArray<gCNavigation_PS::gSRoutine> const &, bCString & a_strText)
        {
            a_strText.Clear();
        }
        static TSBool TextToValue(bCString const &, bTObjArray<gCNavigation_PS::gSRoutine> &) { return TSFalse; }
    };

    // Numbers joined by "; ", "%.9g"; read back exactly that many.
    TSBool g_NavParseNumbers(bCString const & a_strText, TSF64 * a_pValues, TSI32 a_iCount)
    {
        char const * pcText = a_strText.GetText();
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            char * pcEnd = nullptr;
            a_pValues[i] = std::strtod(pcText, &pcEnd);
            if (pcEnd == pcText)
                return TSFalse;
            pcText = pcEnd;
            if (i + 1 < a_iCount)
            {
                if (pcText[0] != ';' || pcText[1] != ' ')
                    return TSFalse;
                pcText += 2;
            }
        }
        return *pcText == '\0';
    }

    void g_NavFormatNumbers(TSF64 const * a_pValues, TSI32 a_iCount, bCString & a_strText)
    {
        a_strText.Clear();
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            char acNumber[40];
            std::snprintf(acNumber, sizeof(acNumber), i ? "; %.9g" : "%.9g", a_pValues[i]);
            a_strText += acNumber;
        }
    }

    // A net as "index; x; y; z".
    class gCNavClusterConverter
    {
    public:
        typedef gCNavClusterConverter bCElementConverter;

        static void ValueToText(gCNavigation_PS::gSVisitedNavCluster const & a_Value, bCString & a_strText)
        {
            TSF64 const arrValues[4] = {static_cast<TSF64>(a_Value.m_iNetIndex), a_Value.m_vecPosition.GetX(),
                                        a_Value.m_vecPosition.GetY(), a_Value.m_vecPosition.GetZ()};
            g_NavFormatNumbers(arrValues, 4, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, gCNavigation_PS::gSVisitedNavCluster & a_Value)
        {
            TSF64 arrValues[4] = {};
            if (!g_NavParseNumbers(a_strText, arrValues, 4) || arrValues[0] < -2147483648.0 ||
                arrValues[0] > 2147483647.0)
                return TSFalse;
            a_Value.m_iNetIndex   = static_cast<TSI32>(arrValues[0]);
            a_Value.m_vecPosition = bCVector(static_cast<TSF32>(arrValues[1]), static_cast<TSF32>(arrValues[2]),
                                             static_cast<TSF32>(arrValues[3]));
            return TSTrue;
        }
        static void ValueToText(bTObjArray<gCNavigation_PS::gSVisitedNavCluster> const &, bCString & a_strText)
        {
            a_strText.Clear();
        }
        static TSBool TextToValue(bCString const &, bTObjArray<gCNavigation_PS::gSVisitedNavCluster> &)
        {
            return TSFalse;
        }
    };

    // A trail element as its pose's seven numbers, the mode and the flag
    // (0 or 1).
    class gCNavTrailConverter
    {
    public:
        typedef gCNavTrailConverter bCElementConverter;

        static void ValueToText(gCNavigation_PS::gSTrailElement const & a_Value, bCString & a_strText)
        {
            bCVector const &     vecPosition  = a_Value.m_Pose.GetPosition();
            bCQuaternion const & quatRotation = a_Value.m_Pose.GetRotation();
            TSF64 const          arrValues[9] = {vecPosition.GetX(),         vecPosition.GetY(),
                                                 vecPosition.GetZ(),         quatRotation.GetX(),
                                                 quatRotation.GetY(),        quatRotation.GetZ(),
                                                 quatRotation.GetW(),        static_cast<TSF64>(a_Value.m_enuMovementMode),
                                        a_Value.m_bFlag ? 1.0 : 0.0};
            g_NavFormatNumbers(arrValues, 9, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, gCNavigation_PS::gSTrailElement & a_Value)
        {
            TSF64 arrValues[9] = {};
            if (!g_NavParseNumbers(a_strText, arrValues, 9) || arrValues[7] < -2147483648.0 ||
                arrValues[7] > 2147483647.0)
                return TSFalse;
            a_Value.m_Pose.AccessPosition() = bCVector(
                static_cast<TSF32>(arrValues[0]), static_cast<TSF32>(arrValues[1]), static_cast<TSF32>(arrValues[2]));
            a_Value.m_Pose.AccessRotation() =
                bCQuaternion(static_cast<TSF32>(arrValues[3]), static_cast<TSF32>(arrValues[4]),
                             static_cast<TSF32>(arrValues[5]), static_cast<TSF32>(arrValues[6]));
            a_Value.m_enuMovementMode = static_cast<gECharMovementMode>(static_cast<TSI32>(arrValues[7]));
            a_Value.m_bFlag           = arrValues[8] != 0.0;
            return TSTrue;
        }
        static void ValueToText(bTObjArray<gCNavigation_PS::gSTrailElement> const &, bCString & a_strText)
        {
            a_strText.Clear();
        }
        static TSBool TextToValue(bCString const &, bTObjArray<gCNavigation_PS::gSTrailElement> &) { return TSFalse; }
    };

    // "StartRoutine": the current routine's name, "<invalid>" for an invalid
    // index; set by name (the first routine of it), refused for an unknown
    // one. Not stored.
    class gCNavStartRoutineProperty : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        explicit gCNavStartRoutineProperty(gCNavigation_PS * a_pOwner) : m_pOwner(a_pOwner) {}

        bCString GetPropertyName() const override { return bCString("StartRoutine"); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = "Routine"; }
        void     GetPropertyDescription(bCString & a_strDescription) const override
        {
            a_strDescription = "The routine to starts with";
        }
        TSBool     IsReadOnly() const override { return TSFalse; }
        TSBool     IsPatchable() const override { return TSFalse; }
        TSBool     SetValueFromString(bCString const & a_strText) override { return m_pOwner->SetRoutine(a_strText); }
        bCString * AccessTypedValue() override
        {
            TSI32 const iRoutine = m_pOwner->GetCurrentRoutine();
            m_strValue           = iRoutine >= 0 && iRoutine < m_pOwner->GetRoutines().GetCount()
                                       ? m_pOwner->GetRoutines()[iRoutine].m_strName
                                       : bCString("<invalid>");
            return &m_strValue;
        }
        void SetTypedValue(bCString const & a_strValue) override { m_pOwner->SetRoutine(a_strValue); }

    private:
        gCNavigation_PS * m_pOwner;
        bCString          m_strValue;
    };
} // namespace

TSBool gCNavigation_PS::ms_bClassProcessingEnabled = TSTrue;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNavigation_PS, eCEntityPropertySet)
{
    TSU8 const u8ReadOnly  = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_OnEnterWater, "OnEnterWater", "Water", "", bEPropertyType_Category,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_OnLeaveWater, "OnLeaveWater", "Water", "", bEPropertyType_Category,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_OnWater, "OnWater", "Water", "", bEPropertyType_Category, u8Patchable);
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_vecStartPosition, "StartPosition", "Intern", "", bEPropertyType_Category,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_iCurrentRoutine, "CurrentRoutine", "Intern", "", bEPropertyType_Category,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNavigation_PS, m_arrRoutines, gCNavRoutineConverter, "Routines", "Routine",
                            "The routine points for this entity!", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER_CONV(gCNavigation_PS, m_CurrentDestinationPointProxy, gCNavEntityProxyConverter,
                            "CurrentDestinationPointProxy", "Intern", "", bEPropertyType_Category, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNavigation_PS, m_CurrentZoneEntityProxy, gCNavEntityProxyConverter,
                            "CurrentZoneEntityProxy", "Intern", "", bEPropertyType_Category, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNavigation_PS, m_LastZoneEntityProxy, gCNavEntityProxyConverter, "LastZoneEntityProxy",
                            "Intern", "", bEPropertyType_Category, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_vecLastUseableNavigationPosition, "LastUseableNavigationPosition", "Intern",
                       "", bEPropertyType_Category, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNavigation_PS, m_LastUseableNavigationZoneProxy, gCNavEntityProxyConverter,
                            "LastUseableNavigationZoneProxy", "Intern", "", bEPropertyType_Category, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_bLastUseableNavigationZoneIsPath, "LastUseableNavigationZoneIsPath", "Intern",
                       "", bEPropertyType_Category, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNavigation_PS, m_arrVisitedNavClusters, gCNavClusterConverter, "VisitedNavClusters",
                            "Intern", "", bEPropertyType_Category, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCNavigation_PS, m_arrBackTrail, gCNavTrailConverter, "BackTrail", "Intern", "",
                            bEPropertyType_Category, u8ReadOnly);
    bTPropertyContainer<gEWalkMode>::SetDefault(gEWalkMode_Run);
    TS_PROPERTY_MEMBER(gCNavigation_PS, m_enuGuideWalkMode, "GuideWalkMode", "Intern", "", bEPropertyType_Category,
                       u8ReadOnly)
        .AddEnumValue("gEWalkMode_Run", gEWalkMode_Run)
        .AddEnumValue("gEWalkMode_Sneak", gEWalkMode_Sneak)
        .AddEnumValue("gEWalkMode_Walk", gEWalkMode_Walk)
        .AddEnumValue("gEWalkMode_Sprint", gEWalkMode_Sprint);
}

// --- records ---------------------------------------------------------------------------------

bCOStream & gCNavigation_PS::gSRoutine::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(g_u16NavElementVersion);
    a_Stream.Write(m_strName);
    m_WorkingPoint >> a_Stream;
    m_RelaxingPoint >> a_Stream;
    m_SleepingPoint >> a_Stream;
    return a_Stream;
}

bCIStream & gCNavigation_PS::gSRoutine::operator<<(bCIStream & a_Stream)
{
    // Other element versions are read with this layout.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(m_strName);
    for (eCEntityProxy * pPoint : {&m_WorkingPoint, &m_RelaxingPoint, &m_SleepingPoint})
        if (!a_Stream.IsFailed() && !pPoint->Read(a_Stream))
            a_Stream.SetFailed();
    return a_Stream;
}

bCOStream & gCNavigation_PS::gSVisitedNavCluster::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(g_u16NavElementVersion);
    a_Stream.Write(m_iNetIndex);
    g_NavWriteVector(a_Stream, m_vecPosition);
    return a_Stream;
}

bCIStream & gCNavigation_PS::gSVisitedNavCluster::operator<<(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(m_iNetIndex);
    g_NavReadVector(a_Stream, m_vecPosition);
    return a_Stream;
}

// A trail element goes as one block of its 35 bytes: u16 version, the
// pose's seven floats, i32 mode, u8 flag (little-endian, as the host holds
// them); trails are long, and one transfer per element keeps them cheap.
bCOStream & gCNavigation_PS::gSTrailElement::operator>>(bCOStream & a_Stream) const
{
    TSU8                 arrBytes[g_i64NavTrailLeastBytes];
    bCVector const &     vecPosition  = m_Pose.GetPosition();
    bCQuaternion const & quatRotation = m_Pose.GetRotation();
    TSF32 const arrPose[7] = {vecPosition.GetX(),  vecPosition.GetY(),  vecPosition.GetZ(), quatRotation.GetX(),
                              quatRotation.GetY(), quatRotation.GetZ(), quatRotation.GetW()};
    TSI32 const iMode      = static_cast<TSI32>(m_enuMovementMode);
    std::memcpy(arrBytes, &g_u16NavElementVersion, 2);
    std::memcpy(arrBytes + 2, arrPose, 28);
    std::memcpy(arrBytes + 30, &iMode, 4);
    arrBytes[34] = m_bFlag ? 1 : 0;
    a_Stream.Write(arrBytes, sizeof(arrBytes));
    return a_Stream;
}

bCIStream & gCNavigation_PS::gSTrailElement::operator<<(bCIStream & a_Stream)
{
    // Other element versions are read with this layout.
    TSU8 arrBytes[g_i64NavTrailLeastBytes];
    if (a_Stream.Read(arrBytes, sizeof(arrBytes)) != sizeof(arrBytes))
    {
        a_Stream.SetFailed();
        return a_Stream;
    }
    TSF32 arrPose[7];
    TSI32 iMode = 0;
    std::memcpy(arrPose, arrBytes + 2, 28);
    std::memcpy(&iMode, arrBytes + 30, 4);
    m_Pose.AccessPosition() = bCVector(arrPose[0], arrPose[1], arrPose[2]);
    m_Pose.AccessRotation() = bCQuaternion(arrPose[3], arrPose[4], arrPose[5], arrPose[6]);
    m_enuMovementMode       = static_cast<gECharMovementMode>(iMode);
    m_bFlag                 = arrBytes[34] != 0;
    return a_Stream;
}

template <> bCIStream & bTObjArray<gCNavigation_PS::gSRoutine>::operator<<(bCIStream & a_Stream)
{
    g_NavReadRecords(a_Stream, g_i64NavRoutineLeastBytes, gCNavigation_PS::ms_u32RoutineCap,
                     gCNavigation_PS::ms_u32RoutineCap, *this);
    return a_Stream;
}

template <> bCIStream & bTObjArray<gCNavigation_PS::gSVisitedNavCluster>::operator<<(bCIStream & a_Stream)
{
    g_NavReadRecords(a_Stream, g_i64NavClusterLeastBytes, gCNavigation_PS::ms_u32VisitedClusterCap,
                     gCNavigation_PS::ms_u32VisitedClusterCap, *this);
    return a_Stream;
}

template <> bCIStream & bTObjArray<gCNavigation_PS::gSTrailElement>::operator<<(bCIStream & a_Stream)
{
    // A longer trail is read whole (the bytes bound it) and keeps its
    // newest elements.
    g_NavReadRecords(a_Stream, g_i64NavTrailLeastBytes, 0, gCNavigation_PS::ms_u32BackTrailCap, *this);
    return a_Stream;
}

void gCNavigation_PS::gSRetired::Clear()
{
    m_WorkingPoint.Invalidate();
    m_RelaxingPoint.Invalidate();
    m_SleepingPoint.Invalidate();
    m_LastUseableNavigationZoneID.Invalidate();
    m_strRoutine.Clear();
    m_arrWorkingPoints.RemoveAll();
    m_arrSleepingPoints.RemoveAll();
    m_arrRelaxingPoints.RemoveAll();
    m_arrRoutineNames.RemoveAll();
}

void gCNavigation_PS::CProcessor::OnProcess()
{
    if (gCNavigation_PS::ms_bClassProcessingEnabled)
        m_Owner.OnProcess();
}

// --- life cycle ------------------------------------------------------------------------------

gCNavigation_PS::gCNavigation_PS() : m_Processor(*this)
{
    m_Retired.Clear();
    m_LastObstacleID.Invalidate();
    m_ObstacleEvadeSwitch.Clear();
    m_NPCEvadeSwitch.Clear();
    Invalidate();
    // As the class registry's binding leaves a new object.
    gCNavigation_PS::PostInitializeProperties();
}

gCNavigation_PS::gCNavigation_PS(gCNavigation_PS const & a_Source) : eCEntityPropertySet(a_Source), m_Processor(*this)
{
    m_Retired.Clear();
    m_LastObstacleID.Invalidate();
    m_ObstacleEvadeSwitch.Clear();
    m_NPCEvadeSwitch.Clear();
    // The unbound state first, then the source's properties: the reset does
    // not take back what was copied.
    Invalidate();
    CopyFrom(a_Source, TSFalse);
}

gCNavigation_PS::~gCNavigation_PS()
{
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
}

TSU16 gCNavigation_PS::GetVersion() const
{
    return ms_u16ClassDataVersion;
}

bEResult gCNavigation_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCNavigation_PS::Destroy()
{
    DeregisterDCC();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

bEResult gCNavigation_PS::PostInitializeProperties()
{
    // The one routine "Start", also when the constructor gave it already.
    gSRoutine Start;
    Start.m_strName = "Start";
    m_arrRoutines.RemoveAll();
    m_arrRoutines.Add(Start);
    m_iCurrentRoutine        = 0;
    m_enuCurrentAniDirection = gEDirection_Forward;
    m_enuNextAniDirection    = gEDirection_Forward;
    m_arrVisitedNavClusters.RemoveAll();
    return eCEntityPropertySet::PostInitializeProperties();
}

void gCNavigation_PS::OnPostRead()
{
    GameReset();
    if (m_arrRoutines.IsEmpty())
    {
        gSRoutine Start;
        Start.m_strName = "Start";
        m_arrRoutines.Add(Start);
    }
    eCEntityPropertySet::OnPostRead();
}

void gCNavigation_PS::OnSaveGameEntityPostRead()
{
    GameReset();
    if (m_arrRoutines.IsEmpty())
    {
        gSRoutine Start;
        Start.m_strName = "Start";
        m_arrRoutines.Add(Start);
    }
    eCEntityPropertySet::OnSaveGameEntityPostRead();
}

void gCNavigation_PS::OnPostCopy(eCEntityPropertySet const & a_Source)
{
    Reset(TSFalse, TSTrue, TSTrue);
    eCEntityPropertySet::OnPostCopy(a_Source);
}

TSBool gCNavigation_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCNavigation_PS::IsEntityListener() const
{
    return TSTrue;
}

TSBool gCNavigation_PS::SupportsRenderDebugOutput() const
{
    return TSTrue;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCNavigation_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

TSBool gCNavigation_PS::IsClassProcessible() const
{
    return TSTrue;
}

TSBool gCNavigation_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessingEnabled;
}

void gCNavigation_PS::EnableClassProcessing(TSBool a_bEnable)
{
    ms_bClassProcessingEnabled = a_bEnable;
}

void gCNavigation_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
}

TSI32 gCNavigation_PS::GetNativePropertyCount() const
{
    return 1;
}

bCPropertyConverterPtr gCNavigation_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex == 0)
        return bCPropertyConverterPtr(new gCNavStartRoutineProperty(this));
    return eCEntityPropertySet::GetNativePropertyAt(a_iIndex);
}

bCVector gCNavigation_PS::GetOwnPosition() const
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    return pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f, 0.0f, 0.0f);
}

void gCNavigation_PS::InvalidateRunTimeState()
{
    m_iLastNegZoneStake = -1;
    m_vecCurrentTarget  = GetOwnPosition();
    m_vecStartPosition  = bCVector(0.0f, 0.0f, 0.0f);
    m_arrCurrentDestination.RemoveAll();
    m_arrCurrentDestinationID.RemoveAll();
    m_arrCurrentNavPath.RemoveAll();
    m_arrCurrentInterPose.RemoveAll();
    m_arrFreeGotoTrail.RemoveAll();
    m_bOnTheWay               = TSFalse;
    m_bFinalTargetDetected    = TSFalse;
    m_bHasFinalTarget         = TSFalse;
    m_bNewInterPose           = TSFalse;
    m_bGoalPoseValid          = TSFalse;
    m_bGoalPending            = TSFalse;
    m_bIsInProcessingRange    = TSFalse;
    m_bIsFloorDetectionFailed = TSFalse;
    m_bKilledByDeadlock       = TSFalse;
    m_bHasWaterContact        = TSFalse;
    m_pPreferredPathPSObject  = nullptr;
    m_pNavigationPath         = nullptr;
    m_pDCC                    = nullptr;
    m_pCharacterMovement      = nullptr;
    m_InteractObject.Destroy();
    m_fSimpleMovementTime   = 0.0f;
    m_fUnderWaterDepth      = 0.0f;
    m_enuWishedMovementMode = gECharMovementMode_Run;
    m_enuGotoStatus         = gEGotoStatus_GotoIdle;
    m_LastWaterContact.Destroy();
    m_ObstacleEvadeSwitch.Clear();
    m_NPCEvadeSwitch.Clear();
    m_bZoneEntryPending       = TSTrue;
    m_u32FreeNavigationTicket = 0;
    m_iWantedNetIndex         = -1;
}

void gCNavigation_PS::Invalidate()
{
    InvalidateRunTimeState();
    m_arrVisitedNavClusters.RemoveAll();
    m_bResetWanted              = TSFalse;
    m_bJumpToNextNavPointWanted = TSFalse;
    m_bNavigateBackModusActive  = TSFalse;
    m_bRestoredFromSaveGame     = TSFalse;
    m_bEnabled                  = TSTrue;
}

void gCNavigation_PS::GameReset()
{
    if (m_pDCC)
        m_pDCC->DestroyCollisionCirclePSObject();
    InvalidateRunTimeState();
    m_bIsOnDestination            = TSTrue;
    m_u32IsOnDestinationTimeStamp = 0;
    m_arrDestination.RemoveAll();
    m_arrEvade.RemoveAll();
    m_arrNext.RemoveAll();
    m_arrPassed.RemoveAll();
    m_LastObstacleID.Invalidate();
    m_WishedTargetEntityProxy.Destroy();
    m_ReachedTargetEntityProxy.Destroy();
    m_enuCurrentAniDirection = gEDirection_Forward;
}

void gCNavigation_PS::Reset(TSBool a_bClearPassed, TSBool a_bUpdateZones, TSBool a_bClearObstacleSwitch)
{
    m_arrDestination.RemoveAll();
    m_arrNext.RemoveAll();
    m_arrEvade.RemoveAll();
    m_arrCurrentDestination.RemoveAll();
    m_arrCurrentDestinationID.RemoveAll();
    m_arrCurrentNavPath.RemoveAll();
    m_arrCurrentInterPose.RemoveAll();
    m_bNewInterPose          = TSFalse;
    m_iLastNegZoneStake      = -1;
    m_bOnTheWay              = TSFalse;
    m_bGoalPending           = TSFalse;
    m_pPreferredPathPSObject = nullptr;
    m_pNavigationPath        = nullptr;
    m_WishedTargetEntityProxy.Destroy();
    SetIsOnDestination(TSFalse);
    m_enuGotoStatus = gEGotoStatus_GotoReset;
    m_LastObstacleID.Invalidate();
    m_bNavigateBackModusActive = TSFalse;
    if (a_bClearObstacleSwitch)
        m_ObstacleEvadeSwitch.Clear();
    if (a_bClearPassed)
        m_arrPassed.RemoveAll();
    m_vecCurrentTarget = GetOwnPosition();
    if (a_bUpdateZones)
    {
        UpdateZoneIDs(TSTrue);
        m_NPCEvadeSwitch.Clear();
    }
}

void gCNavigation_PS::ForgetArea(gCNavPath_PS const * a_pPath)
{
    if (!a_pPath)
        return;
    TSBool bUsed = m_pNavigationPath == a_pPath;
    for (TSI32 i = 0; !bUsed && i < m_arrCurrentNavPath.GetCount(); ++i)
        bUsed = m_arrCurrentNavPath[i] == a_pPath;
    // A goto whose way used the path ends; it lets go of every path.
    if (bUsed)
        Reset(TSFalse, TSTrue, TSTrue);
}

void gCNavigation_PS::ForgetArea(gCPrefPath_PSObj const * a_pRecord)
{
    if (a_pRecord && m_pPreferredPathPSObject == a_pRecord)
        m_pPreferredPathPSObject = nullptr;
}

// --- the goto --------------------------------------------------------------------------------

void gCNavigation_PS::SetGotoStatus(gEGotoStatus a_enuStatus)
{
    m_enuGotoStatus = a_enuStatus;
    if (a_enuStatus == gEGotoStatus_GotoKilledByDeadlock)
        m_bKilledByDeadlock = TSTrue;
}

void gCNavigation_PS::SetEnabled(TSBool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    if (m_pDCC)
        m_pDCC->SetEnabled(a_bEnabled);
}

void gCNavigation_PS::SetGoalPose(bCMotion const & a_Pose, TSBool a_bReached)
{
    m_GoalPose       = a_Pose;
    m_bGoalPoseValid = TSTrue;
    m_bGoalPending   = !a_bReached;
}

void gCNavigation_PS::UpdateSimpleMovementTime(TSF32 a_fSeconds, TSBool a_bClear)
{
    if (m_bGoalPoseValid && m_bGoalPending && !a_bClear)
        m_fSimpleMovementTime += a_fSeconds;
    else
        m_fSimpleMovementTime = 0.0f;
}

void gCNavigation_PS::SetIsOnDestination(TSBool a_bOnDestination)
{
    m_bIsOnDestination = a_bOnDestination;
    UpdateInteractObject();
}

void gCNavigation_PS::UpdateInteractObject()
{
    m_InteractObject.Destroy();
    if (!m_bIsOnDestination)
        return;
    eCEntity * const pPoint = m_CurrentDestinationPointProxy.GetEntity();
    if (pPoint && pPoint->GetPropertySet(eEPropertySetType_Interaction) &&
        pPoint->GetPropertySet(eEPropertySetType_CollisionCircle))
        m_InteractObject.SetEntity(pPoint);
}

TSBool gCNavigation_PS::CanCorrectTarget(bCVector const & a_vecPoint)
{
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    return pAdmin && pAdmin->GetNavigationMap().CanCorrectTarget(this, a_vecPoint, true);
}

TSBool gCNavigation_PS::GetDontUseLimitedNavPaths() const
{
    eCEntity const * const pEntity = GetEntity();
    gCNPC_PS const * const pNPC =
        pEntity ? static_cast<gCNPC_PS const *>(pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    return pNPC && pNPC->GetSpecies().GetValue() == gESpecies_Zezarodizev;
}

TSBool gCNavigation_PS::GetLastUseableNavZoneID(bCPropertyID & a_ID) const
{
    a_ID = m_LastUseableNavigationZoneProxy.GetEntityID();
    return m_bLastUseableNavigationZoneIsPath;
}

namespace
{
    // The facing from a to b: world up, forward the horizontal direction.
    bCQuaternion NavFacing(bCVector const & a_vecFrom, bCVector const & a_vecTo)
    {
        bCVector       vecForward = a_vecTo - a_vecFrom;
        TSF32 const    fLength    = vecForward.GetMagnitude();
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        bCVector       vecSide(1.0f, 0.0f, 0.0f);
        if (fLength > 0.0f)
        {
            vecForward *= 1.0f / fLength;
            vecSide = bCVector::CrossProduct(vecUp, vecForward);
            vecSide.SetY(0.0f);
            vecForward.SetY(0.0f);
        }
        else
            vecForward = bCVector(0.0f, 0.0f, 1.0f);
        bCMatrix matFacing;
        matFacing.SetIdentity();
        matFacing.SetXAxis(vecSide);
        matFacing.SetYAxis(vecUp);
        matFacing.SetZAxis(vecForward);
        if (fLength > 0.0f)
            matFacing.Orthonormalize();
        return bCQuaternion(matFacing);
    }

    // The characters' contact each frame with the area they stand in, each
    // side told only when its entity asks for contacts.
    void NavTellIntersect(eCEntity * a_pCharacter, eCEntity * a_pArea, TSBool a_bIsPath)
    {
        eCDynamicEntity * const pArea      = a_pArea->QueryDynamicEntity();
        eCDynamicEntity * const pCharacter = a_pCharacter ? a_pCharacter->QueryDynamicEntity() : nullptr;
        if (pArea && (pArea->GetEntityFlags().m_u32Bits & g_u32NavEntityFlagContact))
        {
            eCContactIterator Contacts(eEPropertySetType_Navigation);
            pArea->OnIntersect(a_pCharacter, Contacts);
        }
        if (pCharacter && (pCharacter->GetEntityFlags().m_u32Bits & g_u32NavEntityFlagContact))
        {
            eCContactIterator Contacts(a_bIsPath ? eEPropertySetType_NavPath : eEPropertySetType_NavZone);
            pCharacter->OnIntersect(a_pArea, Contacts);
        }
    }

    TSBool NavIsSessionPlayer(eCEntity const * a_pEntity)
    {
        gCSession * const pSession = gCSession::GetInstance();
        return a_pEntity && pSession && pSession->GetPlayer() == a_pEntity;
    }
} // namespace

void gCNavigation_PS::UpdateZoneIDs(TSBool a_bInsertPassed)
{
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (!g_NavIsGameRunning() || !pAdmin)
        return;
    bCVector const vecPosition = GetOwnPosition();
    bCPropertyID   Zone;
    bool           bIsPath = false;
    pAdmin->GetZone(vecPosition, Zone, bIsPath, TSTrue);
    eCEntityProxy Found;
    if (Zone.IsValid() && !(Zone == pAdmin->GetOutOfNavAreaID()))
    {
        SetLastUseableNavPosition(vecPosition, Zone, bIsPath);
        Found.SetEntity(Zone);
    }
    if (m_CurrentZoneEntityProxy.GetEntity() == Found.GetEntity())
        return;
    SetLastZoneEntityProxy(eCEntityProxy(m_CurrentZoneEntityProxy));
    SetCurrentZoneEntityProxy(Found);
    if (a_bInsertPassed)
        m_arrPassed.InsertAt(0, vecPosition);
}

void gCNavigation_PS::UpdateBackTrail()
{
    gCCharacterMovement_PS * const pMovement = GetGeometryEntity() ? GetCharacterMovement() : nullptr;
    bCVector const                 vecOwner  = GetOwnPosition();
    bCVector                       vecStep(0.0f, 0.0f, 1.0f);
    if (!m_arrBackTrail.IsEmpty())
        vecStep = vecOwner - m_arrBackTrail[m_arrBackTrail.GetCount() - 1].m_Pose.GetPosition();
    TSF32 const fStep = std::sqrt(vecStep.GetX() * vecStep.GetX() + vecStep.GetZ() * vecStep.GetZ());
    if (!pMovement || !(m_arrBackTrail.IsEmpty() || fStep > 25.0f))
        return;
    gSTrailElement Element;
    Element.m_enuMovementMode =
        pMovement->IsInFreeNavigationJump() ? gECharMovementMode(6) : pMovement->GetMovementMode();
    Element.m_bFlag = false;
    if (m_arrBackTrail.IsEmpty() && m_LastUseableNavigationZoneProxy.IsEntityIDValid())
    {
        bCVector vecTo = vecOwner;
        vecTo.SetY(m_vecLastUseableNavigationPosition.GetY());
        Element.m_Pose =
            bCMotion(m_vecLastUseableNavigationPosition, NavFacing(m_vecLastUseableNavigationPosition, vecTo));
        m_arrBackTrail.Add(Element);
    }
    bCVector const vecFlat(vecStep.GetX(), 0.0f, vecStep.GetZ());
    Element.m_Pose = bCMotion(vecOwner, NavFacing(bCVector(0.0f), vecFlat));
    m_arrBackTrail.Add(Element);
    TSI32 const iLimit = NavIsSessionPlayer(GetEntity()) ? 200 : 600;
    while (m_arrBackTrail.GetCount() > iLimit)
        m_arrBackTrail.RemoveAt(0);
}

TSBool gCNavigation_PS::FillNextForNavigationPath(bCVector const & a_vecFrom, bCVector const & a_vecTo)
{
    gCNavPath_PS * const pPath = m_pNavigationPath;
    bCMatrix             matWorld;
    TSI32                iStart = -1, iEnd = -1;
    if (!pPath || !pPath->UseNavigationPath(a_vecFrom, a_vecTo, matWorld, iStart, iEnd))
        return TSFalse;
    bTValArray<bCVector> const & arrPoints = pPath->GetPoint();
    TSI32 const                  iCount    = arrPoints.GetCount();
    if (iCount <= 2 || (iStart == -1 && iEnd == -1))
        return TSTrue;
    // Indices the path does not have end the fill (one -1 among them too).
    if (iStart < 0 || iEnd < 0 || iStart >= iCount || iEnd >= iCount)
        return TSFalse;
    auto const World = [&](TSI32 a_iIndex) { return matWorld * arrPoints[a_iIndex]; };
    if (iEnd < iStart)
        for (TSI32 i = iStart; i >= iEnd; --i)
        {
            bCVector const vecFrom = i + 1 < iCount ? World(i + 1) : a_vecFrom;
            m_arrNext.InsertAt(0, bCMotion(World(i), NavFacing(vecFrom, World(i))));
        }
    else
        for (TSI32 i = iStart; i <= iEnd; ++i)
        {
            bCVector const vecFrom = i == iStart ? a_vecFrom : World(i - 1);
            m_arrNext.InsertAt(0, bCMotion(World(i), NavFacing(vecFrom, World(i))));
        }
    m_arrNext.InsertAt(0, bCMotion(a_vecTo, NavFacing(World(iEnd), a_vecTo)));
    return TSTrue;
}

TSBool gCNavigation_PS::FillNextForPreferredPath()
{
    gCPrefPath_PSObj * const pRecord = m_pPreferredPathPSObject;
    bCVector                 vecEntry(0.0f), vecExit(0.0f);
    TSI32                    iFirst = -1, iLast = -1;
    if (!pRecord || !pRecord->UsePreferredPath(vecEntry, vecExit, iFirst, iLast))
        return TSFalse;
    bTValArray<bCVector> const & arrPoints = pRecord->GetWorldPoint();
    if (iFirst >= 0 && (iLast < 0 || iFirst >= arrPoints.GetCount() || iLast >= arrPoints.GetCount()))
        return TSFalse;
    m_arrEvade.RemoveAll();
    m_arrNext.RemoveAll();
    bCVector   vecPrevious = m_vecCurrentTarget;
    auto const Insert      = [&](bCVector const & a_vecAt)
    {
        m_arrNext.InsertAt(0, bCMotion(a_vecAt, NavFacing(vecPrevious, a_vecAt)));
        vecPrevious = a_vecAt;
    };
    Insert(vecEntry);
    if (iFirst >= 0)
    {
        TSI32 const iStep = iLast >= iFirst ? 1 : -1;
        for (TSI32 i = iFirst;; i += iStep)
        {
            Insert(arrPoints[i]);
            if (i == iLast)
                break;
        }
    }
    Insert(vecExit);
    return TSTrue;
}

TSF32 gCNavigation_PS::TestPreferredPathUse(gCPrefPath_PSObj * a_pRecord)
{
    if (m_arrNext.IsEmpty() || m_arrPassed.IsEmpty() || !a_pRecord || m_arrDestination.IsEmpty())
        return -1.0f;
    bCStretch const Way(m_arrPassed[0], m_arrNext[m_arrNext.GetCount() - 1].GetPosition());
    TSF32           fValue = -1.0f;
    if (!a_pRecord->TestPreferredPathUse(Way, fValue, m_arrDestination[0].GetPosition()))
        return -1.0f;
    return fValue;
}

TSBool gCNavigation_PS::TestNextOnPreferredPath()
{
    return !m_arrNext.IsEmpty() && m_pPreferredPathPSObject &&
           m_pPreferredPathPSObject->ContainsPosition(m_arrNext[m_arrNext.GetCount() - 1].GetPosition());
}

void gCNavigation_PS::SetLastUseableNavPosition(bCVector const & a_vecPosition, bCPropertyID const & a_Zone,
                                                TSBool a_bIsPath)
{
    SetLastUseableNavigationPosition(a_vecPosition);
    m_LastUseableNavigationZoneProxy.SetEntity(a_Zone);
    SetLastUseableNavigationZoneIsPath(a_bIsPath);
    eCEntity * const pArea = m_LastUseableNavigationZoneProxy.GetEntity();
    if (!pArea)
        return;
    TSI32 iNet = -1;
    if (a_bIsPath)
    {
        if (gCNavPath_PS const * const pPath =
                static_cast<gCNavPath_PS const *>(pArea->GetPropertySet(eEPropertySetType_NavPath)))
            iNet = static_cast<TSI32>(pPath->GetNetIndex());
    }
    else if (gCNavZone_PS const * const pZone =
                 static_cast<gCNavZone_PS const *>(pArea->GetPropertySet(eEPropertySetType_NavZone)))
        iNet = static_cast<TSI32>(pZone->GetNetIndex());
    if (iNet < 0)
        return;
    for (TSI32 i = 0; i < m_arrVisitedNavClusters.GetCount(); ++i)
        if (m_arrVisitedNavClusters[i].m_iNetIndex == iNet)
        {
            m_arrVisitedNavClusters[i].m_vecPosition = a_vecPosition;
            return;
        }
    gSVisitedNavCluster Net;
    Net.m_iNetIndex   = iNet;
    Net.m_vecPosition = a_vecPosition;
    m_arrVisitedNavClusters.Add(Net);
}

TSBool gCNavigation_PS::RunSimpleMovement()
{
    if (!m_bGoalPoseValid || !m_bGoalPending)
        return TSFalse;
    if (m_bIsInProcessingRange)
    {
        OnEnterProcessingRange();
        return TSTrue;
    }
    eCGeometryEntity * const pOwner = GetGeometryEntity();
    if (!pOwner)
    {
        m_fSimpleMovementTime = 0.0f;
        return TSTrue;
    }
    bCVector const vecToGoal = m_GoalPose.GetPosition() - pOwner->GetWorldPosition();
    TSF32 const    fSquared  = vecToGoal.GetX() * vecToGoal.GetX() + vecToGoal.GetZ() * vecToGoal.GetZ();
    if (!(fSquared > 10.0f))
    {
        pOwner->SetWorldMatrix(bCMatrix(m_GoalPose.GetRotation(), m_GoalPose.GetPosition()));
        m_bGoalPending = TSFalse;
    }
    else if (gCCharacterMovement_PS * const pMovement = GetCharacterMovement())
    {
        TSF32 const fDistance = std::sqrt(fSquared);
        TSF32 const fStep     = pMovement->GetSpeedByMode(m_enuWishedMovementMode) * pMovement->GetForwardSpeedMax() *
                            m_fSimpleMovementTime;
        if (!(fDistance > fStep) || !(fStep > 0.0f))
        {
            pOwner->SetWorldMatrix(bCMatrix(m_GoalPose.GetRotation(), m_GoalPose.GetPosition()));
            m_bGoalPending        = TSFalse;
            m_fSimpleMovementTime = 0.0f;
            return TSTrue;
        }
        bCVector vecDirection(vecToGoal.GetX(), 0.0f, vecToGoal.GetZ());
        vecDirection.Normalize();
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        bCMatrix       matPlace;
        matPlace.SetIdentity();
        matPlace.SetXAxis(bCVector::CrossProduct(vecUp, vecDirection));
        matPlace.SetYAxis(vecUp);
        matPlace.SetZAxis(vecDirection);
        matPlace.AccessTranslation() = m_GoalPose.GetPosition() - vecToGoal.GetNormalized() * (fDistance - fStep);
        pOwner->SetWorldMatrix(matPlace);
    }
    m_fSimpleMovementTime = 0.0f;
    return TSTrue;
}

TSBool gCNavigation_PS::RunNPCTeleportToNavArea(TSI32)
{
    if (!g_NavIsGameRunning() || m_CurrentZoneEntityProxy.GetEntity())
        return TSFalse;
    bCVector vecTarget = m_vecLastUseableNavigationPosition;
    if (m_iWantedNetIndex >= 0)
        for (TSI32 i = 0; i < m_arrVisitedNavClusters.GetCount(); ++i)
            if (m_arrVisitedNavClusters[i].m_iNetIndex == m_iWantedNetIndex)
            {
                vecTarget = m_arrVisitedNavClusters[i].m_vecPosition;
                break;
            }
    m_iWantedNetIndex                 = -1;
    eCGeometryEntity * const pOwner   = GetGeometryEntity();
    gCSession * const        pSession = gCSession::GetInstance();
    if (!pOwner || (pSession && pSession->GetPlayer() == GetEntity()) || !m_LastUseableNavigationZoneProxy.GetEntity())
        return TSFalse;
    bCVector const vecOwner = pOwner->GetWorldPosition();
    TSF32 const    fX       = vecTarget.GetX() - vecOwner.GetX();
    TSF32 const    fZ       = vecTarget.GetZ() - vecOwner.GetZ();
    if (fX * fX + fZ * fZ < 100.0f && std::fabs(vecTarget.GetY() - vecOwner.GetY()) < 100.0f)
        return TSFalse;
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    if (!pMovement || !pMovement->GetMovementIsSelfControled() || pMovement->IsFloorFixed() ||
        !m_arrDestination.IsEmpty() || m_bOnTheWay)
        return TSFalse;
    bCMatrix matPlace;
    matPlace.SetIdentity();
    matPlace.AccessTranslation() = vecTarget;
    pOwner->SetWorldMatrix(matPlace);
    if (eCRigidBodyBase_PS * const pBody =
            static_cast<eCRigidBodyBase_PS *>(pOwner->GetPropertySet(eEPropertySetType_RigidBodyBase)))
        pBody->SetPose(matPlace);
    pMovement->StopMovement(TSTrue);
    Reset(TSTrue, TSTrue, TSTrue);
    return TSTrue;
}

// --- putting a character back onto the ground ------------------------------------------------

void gCNavigation_PS::ReissueGoto()
{
    if (m_arrDestination.IsEmpty())
    {
        Reset(TSFalse, TSTrue, TSTrue);
        return;
    }
    gECharMovementMode const enuMode   = m_enuWishedMovementMode;
    gEGotoStatus const       enuStatus = m_enuGotoStatus;
    bCMotion const           Pose      = m_arrDestination[m_arrDestination.GetCount() - 1];
    eCEntityProxy const      Wished    = m_WishedTargetEntityProxy;
    Reset(TSFalse, TSTrue, TSTrue);
    bCVector const vecOwner = GetOwnPosition();
    m_arrPassed.InsertAt(0, vecOwner);
    m_vecCurrentTarget      = vecOwner;
    m_enuWishedMovementMode = enuMode;
    m_ReachedTargetEntityProxy.Destroy();
    SetGotoStatus(enuStatus);
    m_arrDestination.Add(Pose);
    m_WishedTargetEntityProxy = Wished;
}

void gCNavigation_PS::RunHeightCorrectionInProcessingRange()
{
    m_bIsFloorDetectionFailed = TSTrue;
    m_NPCEvadeSwitch.Clear();
    eCGeometryEntity * const       pOwner    = GetGeometryEntity();
    gCCharacterMovement_PS * const pMovement = pOwner ? GetCharacterMovement() : nullptr;
    if (!pOwner || !g_NavIsGameRunning() || !pMovement)
        return;
    if (pMovement->GetMovementIsSelfControled() && !pMovement->IsFloorFixed())
    {
        eCEntity * const     pArea = m_CurrentZoneEntityProxy.GetEntity();
        gCNavZone_PS * const pZone =
            pArea ? static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone)) : nullptr;
        gCNavPath_PS * const pPath =
            pArea && !pZone ? static_cast<gCNavPath_PS *>(pArea->GetPropertySet(eEPropertySetType_NavPath)) : nullptr;
        TSF32 fBottom = -1.0f;
        if (pZone)
            fBottom = pZone->GetZoneBottomHeight();
        else if (pPath)
            fBottom = pPath->GetPathBottomHeight();
        bCVector vecProbe = pOwner->GetWorldPosition();
        if (!pMovement->GetMovementIsControledByPlayer())
            vecProbe.AccessY() += 149.99f;
        TSF32              fDistance = 0.0f;
        TSBool             bFound    = pMovement->GetDistToGround(vecProbe, fDistance, TSTrue);
        bCString const     strName   = GetEntity() ? bCString(GetEntity()->GetName()) : bCString();
        char const * const pcName    = strName.GetText();
        if (!pArea || !bFound)
        {
            // A character below the ground: the probe climbs in coarse steps
            // until it sees ground, then back one step and finer, twice.
            struct SStage
            {
                TSF32 m_fStep;
                TSI32 m_iCount;
            };
            SStage const arrStages[] = {{10000.0f, 20}, {1000.0f, 10}, {167.0f, 6}};
            if (!bFound)
                for (TSI32 s = 0; s < 3; ++s)
                {
                    bFound = TSFalse;
                    for (TSI32 k = 0; !bFound && k < arrStages[s].m_iCount; ++k)
                    {
                        vecProbe.AccessY() += arrStages[s].m_fStep;
                        bFound = pMovement->GetDistToGround(vecProbe, fDistance, TSTrue);
                    }
                    if (!bFound)
                        break;
                    if (s < 2)
                        vecProbe.AccessY() -= arrStages[s].m_fStep;
                }
        }
        if (!bFound || (pArea && fDistance > 0.0f && fBottom > vecProbe.GetY() - fDistance))
        {
            g_TraceInfo("gCNavigation_PS::RunHeightCorrectionInProcessingRange - Floordetection for NPC: %s failed!",
                        pcName);
            return;
        }
        bCVector vecGround = vecProbe - bCVector(0.0f, fDistance, 0.0f);
        TSBool   bCovered  = TSFalse;
        if (!m_bGoalPending && pZone)
            bCovered = !pZone->TestPointAgainstDCCs(vecGround, pOwner);
        else if (!m_bGoalPending && pPath)
            bCovered = !pPath->TestPointAgainstDCCs(vecGround, *pOwner);
        gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
        if (bCovered && GetDCC() && pAdmin)
        {
            bCVector const vecFree = pAdmin->GetNearestNavigationPoint(*pOwner, vecGround, 200.0f);
            if (vecFree != bCVector(0.0f, 0.0f, 0.0f))
            {
                vecGround = vecFree;
                g_TraceInfo("gCNavigation_PS::RunHeightCorrectionInProcessingRange - Set NPC %s to an "
                            "offset-position to prevent NPC standing on an other NPC",
                            pcName);
            }
            else
                g_TraceInfo("gCNavigation_PS::RunHeightCorrectionInProcessingRange - Failed to set NPC %s to an "
                            "offset-position to prevent NPC standing on an other NPC",
                            pcName);
        }
        bCMatrix matPlace            = pOwner->GetWorldMatrix();
        matPlace.AccessTranslation() = vecGround;
        pOwner->SetWorldMatrix(matPlace);
        if (eCRigidBodyBase_PS * const pBody =
                static_cast<eCRigidBodyBase_PS *>(pOwner->GetPropertySet(eEPropertySetType_RigidBodyBase)))
            pBody->SetPose(matPlace);
        m_bIsFloorDetectionFailed = TSFalse;
    }
    // The goto goes on where it was.
    if (m_bGoalPoseValid && m_bGoalPending)
    {
        pMovement->SetGoalPose(m_GoalPose, TSFalse, TSFalse);
        pMovement->SetMovementMode(m_enuWishedMovementMode);
    }
    else
        ReissueGoto();
}

// --- free navigation -------------------------------------------------------------------------

namespace
{
    // Modes free navigation does not walk: the free-navigation jump and the
    // jump up, the slide and the fall.
    TSBool NavFreeIsJumpElement(gCNavigation_PS::gSTrailElement const & a_Element)
    {
        gECharMovementMode const enuMode = a_Element.m_enuMovementMode;
        return enuMode == gECharMovementMode_Jump || enuMode == gECharMovementMode_JumpUp ||
               enuMode == gECharMovementMode_Slide || enuMode == gECharMovementMode_Fall;
    }

    TSBool NavFreeIsSlideOrFall(gECharMovementMode a_enuMode)
    {
        return a_enuMode == gECharMovementMode_Slide || a_enuMode == gECharMovementMode_Fall;
    }

    TSF32 NavFreeFlatLength(bCVector const & a_vecValue)
    {
        return std::sqrt(a_vecValue.GetX() * a_vecValue.GetX() + a_vecValue.GetZ() * a_vecValue.GetZ());
    }

    // The pose turned to face it from the point (kept when the point lies
    // straight above or below it).
    bCMotion NavFreeFacingGoal(bCMotion const & a_Pose, bCVector const & a_vecFrom)
    {
        bCMotion       Goal = a_Pose;
        bCVector const vecFlat(a_Pose.GetPosition().GetX() - a_vecFrom.GetX(), 0.0f,
                               a_Pose.GetPosition().GetZ() - a_vecFrom.GetZ());
        if (vecFlat.GetX() != 0.0f || vecFlat.GetZ() != 0.0f)
            Goal.SetRotation(NavFacing(bCVector(0.0f), vecFlat));
        Goal.AccessRotation().Normalize();
        return Goal;
    }

    // The trail walks back along the back trail when its last pose is where
    // the back trail began.
    TSBool NavFreeEndsAtBackTrail(bTObjArray<gCNavigation_PS::gSTrailElement> const & a_arrTrail,
                                  bTObjArray<gCNavigation_PS::gSTrailElement> const & a_arrBackTrail)
    {
        return !a_arrTrail.IsEmpty() && !a_arrBackTrail.IsEmpty() &&
               a_arrTrail[a_arrTrail.GetCount() - 1].m_Pose == a_arrBackTrail[0].m_Pose;
    }

    // The back trail, newest first, each element marked as walked back.
    void NavFreeMakeWayBack(bTObjArray<gCNavigation_PS::gSTrailElement> &       a_arrTrail,
                            bTObjArray<gCNavigation_PS::gSTrailElement> const & a_arrBackTrail)
    {
        a_arrTrail.RemoveAll();
        for (TSI32 i = a_arrBackTrail.GetCount() - 1; i >= 0; --i)
        {
            gCNavigation_PS::gSTrailElement Element = a_arrBackTrail[i];
            Element.m_bFlag                         = true;
            a_arrTrail.Add(Element);
        }
    }

    TSI32 NavFreeScriptLimit(char const * a_pcScript, eCEntity * a_pOwner)
    {
        eCScriptProxyScript const Script{bCString(a_pcScript)};
        return Script.CallScript(a_pOwner, nullptr, 0);
    }

    // One leg of a jump's obstacle test: a physics ray of the jump group,
    // nothing ignored.
    TSBool NavFreeRayHits(eCPhysicsScene & a_Scene, bCVector const & a_vecFrom, bCVector const & a_vecTo)
    {
        bTPtrArray<eCGeometryEntity *> arrNone;
        a_Scene.SetQueryIgnoreEntities(arrNone);
        return a_Scene.TraceRayFirstHit(a_vecFrom, a_vecTo - a_vecFrom, nullptr, 0, nullptr,
                                        static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(27));
    }

    // A jump segment is free when neither of its two legs hits: up first
    // (then across) when its end is not lower, across first (then down)
    // when it is.
    TSBool NavFreeSegmentIsFree(bCVector const & a_vecStart, bCVector const & a_vecEnd, TSF32 a_fStepHeight)
    {
        eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
        if (!pScene)
            return TSTrue;
        bCVector const vecFrom   = a_vecStart + bCVector(0.0f, a_fStepHeight + 10.0f, 0.0f);
        bCVector const vecTo     = a_vecEnd + bCVector(0.0f, 60.0f, 0.0f);
        bCVector const vecCorner = vecTo.GetY() >= vecFrom.GetY()
                                       ? bCVector(vecFrom.GetX(), vecTo.GetY(), vecFrom.GetZ())
                                       : bCVector(vecTo.GetX(), vecFrom.GetY(), vecTo.GetZ());
        return !NavFreeRayHits(*pScene, vecFrom, vecCorner) && !NavFreeRayHits(*pScene, vecCorner, vecTo);
    }
} // namespace

void gCNavigation_PS::ReissueKeepingTarget()
{
    eCEntityProxy const Wished = m_WishedTargetEntityProxy;
    Reset(TSFalse, TSTrue, TSFalse);
    m_WishedTargetEntityProxy = Wished;
    m_enuGotoStatus           = gEGotoStatus_GotoFree;
}

void gCNavigation_PS::GiveFreeGoal(bCMotion const & a_Goal, TSBool a_bOnTheWay)
{
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    if (!pMovement)
        return;
    pMovement->SetGoalPose(a_Goal, a_bOnTheWay, TSTrue);
    pMovement->SetMovementMode(m_enuWishedMovementMode);
}

TSBool gCNavigation_PS::RunFreeNavigation(TSF32 & a_fReAimDistance)
{
    UpdateZoneIDs(TSFalse);
    if (!m_bNavigateBackModusActive && m_arrDestination.GetCount() >= 2)
        return TSTrue;
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (pAdmin && !pAdmin->FreeNavigationAllowedForNPC(this, m_u32FreeNavigationTicket, TSTrue))
    {
        m_bOnTheWay = TSTrue;
        return TSTrue;
    }
    m_u32FreeNavigationTicket                = eCTimer::GetInstance().GetTotalTime();
    eCGeometryEntity * const       pTarget   = m_WishedTargetEntityProxy.GetGeometryEntity();
    eCGeometryEntity * const       pOwner    = GetGeometryEntity();
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    gCSession * const              pSession  = gCSession::GetInstance();
    TSBool                         bMeasured = TSFalse;
    TSBool                         bFree     = TSFalse;
    if (pSession && pMovement)
    {
        eCEntity * const         pPlayer = pSession->GetPlayer();
        gCParty_PS const * const pParty =
            GetEntity() ? static_cast<gCParty_PS const *>(GetEntity()->GetPropertySet(eEPropertySetType_Party))
                        : nullptr;
        TSBool const bFollower       = pParty && pPlayer && pParty->GetPartyLeaderEntity().GetEntity() == pPlayer;
        TSBool const bTargetIsPlayer = pTarget && pTarget == pPlayer;
        if (pOwner && pTarget &&
            (bTargetIsPlayer || (bFollower && pTarget->GetPropertySet(eEPropertySetType_Navigation))))
        {
            TSF32 const fDistance = pOwner->GetDistanceToEntity(*pTarget);
            bMeasured             = TSTrue;
            if (pAdmin && fDistance < static_cast<TSF32>(pAdmin->GetMaxFreePlayerGotoDistance(TSFalse)))
            {
                bFree = TSTrue;
                gSWayDescription Way;
                bCMotion const   TargetPose(pTarget->GetWorldPosition(), pTarget->GetWorldRotation());
                if (pMovement->IsFreeLOSAndSurrounding(pTarget, bFollower) &&
                    pMovement->CanWalkToGoal(TargetPose, pTarget, Way, !m_LastUseableNavigationZoneProxy.GetEntity()))
                {
                    bCVector const vecDelta = pTarget->GetWorldPosition() - pOwner->GetWorldPosition();
                    TSF32 const    fFlat    = NavFreeFlatLength(vecDelta);
                    TSF32 const    fSlope   = vecDelta.GetY() / fFlat;
                    bCVector       vecDirection(vecDelta.GetX(), 0.0f, vecDelta.GetZ());
                    vecDirection.Normalize();
                    if ((bFollower || fSlope < 2.0f) &&
                        !NavFreeIsSlideOrFall(pMovement->GetMovementModeAtPosition(
                            pOwner->GetWorldPosition() + vecDirection * 100.0f, nullptr)))
                    {
                        if (a_fReAimDistance > 100.0f)
                            return GoalCorrectionForFreeGoto(a_fReAimDistance, fFlat, vecDirection, pTarget);
                        return TSTrue;
                    }
                }
                else
                {
                    TSBool bStarted = TSFalse;
                    if (m_arrFreeGotoTrail.GetCount() > 200 &&
                        !NavFreeEndsAtBackTrail(m_arrFreeGotoTrail, m_arrBackTrail))
                    {
                        m_arrFreeGotoTrail.RemoveAll();
                        bFree = TSFalse;
                    }
                    else
                        bFree = ExtendFreeGotoTrail(pTarget, bStarted, bFollower);
                    if (bStarted)
                        return TSTrue;
                    if (!bFree && m_arrFreeGotoTrail.IsEmpty() && RunNextFreeGotoStep(pTarget, TSTrue, TSTrue))
                    {
                        m_bNavigateBackModusActive = TSFalse;
                        return TSTrue;
                    }
                }
            }
        }
    }
    if (m_enuGotoStatus == gEGotoStatus_GotoRunningToSpecialTarget)
        return TSTrue;
    if (bMeasured)
    {
        if (bFree && pMovement && pOwner && pTarget)
        {
            m_bOnTheWay = TSTrue;
            if (WaitingForNextFreeGoalReached())
                return TSTrue;
            if (!m_arrFreeGotoTrail.IsEmpty())
            {
                if (ActivateNextFreeGoal(pTarget))
                    return TSTrue;
                gCNavigation_PS const * const pTargetNav =
                    static_cast<gCNavigation_PS const *>(pTarget->GetPropertySet(eEPropertySetType_Navigation));
                if (pTargetNav && pTargetNav->GetCurrentZoneEntityProxy().GetEntity())
                {
                    if (NavFreeEndsAtBackTrail(m_arrFreeGotoTrail, m_arrBackTrail))
                        return TSTrue;
                    m_arrFreeGotoTrail.RemoveAll();
                    if (!m_arrBackTrail.IsEmpty())
                    {
                        NavFreeMakeWayBack(m_arrFreeGotoTrail, m_arrBackTrail);
                        ReissueKeepingTarget();
                        GiveFreeGoal(NavFreeFacingGoal(m_arrFreeGotoTrail[0].m_Pose, GetOwnPosition()), TSFalse);
                    }
                    return TSTrue;
                }
            }
            m_bOnTheWay = TSFalse;
        }
        if (bFree)
            m_bNavigateBackModusActive = TSFalse;
        Reset(TSFalse, TSTrue, TSTrue);
        if (pMovement)
        {
            pMovement->StopMovement(TSTrue);
            gECharMovementMode const enuMode = pMovement->GetMovementMode();
            if (enuMode == gECharMovementMode_Sneak || enuMode == gECharMovementMode_Walk ||
                enuMode == gECharMovementMode_Run || enuMode == gECharMovementMode_Sprint ||
                enuMode == gECharMovementMode_Stance)
                pMovement->SetMovementMode(gECharMovementMode_Stand);
        }
    }
    if (m_bIsOnDestination)
    {
        m_ReachedTargetEntityProxy = m_WishedTargetEntityProxy;
        m_enuGotoStatus            = gEGotoStatus_GotoIdle;
    }
    else
        m_enuGotoStatus = gEGotoStatus_GotoFree;
    m_arrFreeGotoTrail.RemoveAll();
    return TSFalse;
}

TSBool gCNavigation_PS::ActivateNextFreeGoal(eCGeometryEntity * a_pTarget)
{
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    if (m_arrFreeGotoTrail.IsEmpty() || !pMovement)
        return TSFalse;
    bCVector const vecOwner     = GetOwnPosition();
    bCVector       vecReference = m_arrFreeGotoTrail[0].m_Pose.GetPosition();
    if ((vecReference - vecOwner).GetMagnitude() > 25.0f)
        vecReference = vecOwner;
    m_arrFreeGotoTrail.RemoveAt(0);
    TSBool const bEndsAtBackTrail = NavFreeEndsAtBackTrail(m_arrFreeGotoTrail, m_arrBackTrail);
    TSI32 const  iCount           = m_arrFreeGotoTrail.GetCount();
    TSI32        iChosen          = -1;
    for (TSI32 i = iCount - 1; i >= 0 && iChosen < 0; --i)
    {
        gSTrailElement const & Element = m_arrFreeGotoTrail[i];
        bCVector const         vecTo   = Element.m_Pose.GetPosition();
        bCVector const         vecGap  = vecTo - vecReference;
        if (iCount != 1 &&
            vecGap.GetX() * vecGap.GetX() + vecGap.GetY() * vecGap.GetY() + vecGap.GetZ() * vecGap.GetZ() >= 10000.0f)
            continue;
        if (!(i == 0 && bEndsAtBackTrail) && !pMovement->IsFreeLOSAndSurrounding(vecReference, vecTo, TSFalse, nullptr))
            continue;
        gSWayDescription Way;
        if (!pMovement->CanWalkToGoal(Element.m_Pose, a_pTarget, Way, TSFalse))
            continue;
        if (Element.m_enuMovementMode == gECharMovementMode_Fall ||
            (i + 1 < iCount && m_arrFreeGotoTrail[i + 1].m_enuMovementMode == gECharMovementMode_Fall))
            continue;
        iChosen = i;
    }
    TSBool bJumped = TSFalse;
    if (iChosen < 0)
    {
        bJumped = ActivateFreeNavigationJump(vecReference, bEndsAtBackTrail, iChosen);
        if (iChosen < 0)
            return bJumped;
    }
    if (iChosen > 0 && (bJumped || !bEndsAtBackTrail || iChosen < iCount - 2))
    {
        bTObjArray<gSTrailElement> arrRest;
        for (TSI32 i = iChosen; i < iCount; ++i)
            arrRest.Add(m_arrFreeGotoTrail[i]);
        m_arrFreeGotoTrail = arrRest;
    }
    GiveFreeGoal(NavFreeFacingGoal(m_arrFreeGotoTrail[0].m_Pose, vecReference), TSTrue);
    return TSTrue;
}

TSBool gCNavigation_PS::RunNextFreeGotoStep(eCGeometryEntity * a_pTarget, TSBool a_bForce, TSBool a_bImmediate)
{
    if (!GetGeometryEntity() || (!a_bForce && !a_pTarget))
    {
        m_bNavigateBackModusActive = TSFalse;
        return TSFalse;
    }
    m_bOnTheWay = TSTrue;
    if (!a_bImmediate && WaitingForNextFreeGoalReached())
        return TSTrue;
    if (a_bImmediate || !m_arrFreeGotoTrail.IsEmpty())
    {
        if (!a_bImmediate && ActivateNextFreeGoal(a_pTarget))
            return TSTrue;
        gCNavigation_PS const * const pTargetNav =
            a_pTarget ? static_cast<gCNavigation_PS const *>(a_pTarget->GetPropertySet(eEPropertySetType_Navigation))
                      : nullptr;
        TSBool const bTargetInArea = pTargetNav && pTargetNav->GetCurrentZoneEntityProxy().GetEntity();
        if (a_bForce || (bTargetInArea && !m_arrFreeGotoTrail.IsEmpty()))
        {
            if (!a_bImmediate && NavFreeEndsAtBackTrail(m_arrFreeGotoTrail, m_arrBackTrail))
                return TSTrue;
            m_arrFreeGotoTrail.RemoveAll();
            if (!m_arrBackTrail.IsEmpty())
            {
                NavFreeMakeWayBack(m_arrFreeGotoTrail, m_arrBackTrail);
                if (a_bImmediate)
                    m_bNavigateBackModusActive = TSTrue;
                else
                    ReissueKeepingTarget();
                GiveFreeGoal(NavFreeFacingGoal(m_arrFreeGotoTrail[0].m_Pose, GetOwnPosition()), TSFalse);
                return TSTrue;
            }
        }
    }
    m_bNavigateBackModusActive = TSFalse;
    m_bOnTheWay                = TSFalse;
    return TSFalse;
}

TSBool gCNavigation_PS::ExtendFreeGotoTrail(eCGeometryEntity * a_pTarget, TSBool & a_bStarted, TSBool a_bFollower)
{
    a_bStarted                               = TSFalse;
    eCGeometryEntity * const       pOwner    = GetGeometryEntity();
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    if (!pOwner || !a_pTarget)
        return TSTrue;
    TSBool const bEndsAtBackTrail = NavFreeEndsAtBackTrail(m_arrFreeGotoTrail, m_arrBackTrail);
    if (!m_arrFreeGotoTrail.IsEmpty() && !bEndsAtBackTrail)
    {
        // A follow trail grows towards the target.
        bCVector const vecDelta =
            a_pTarget->GetWorldPosition() - m_arrFreeGotoTrail[m_arrFreeGotoTrail.GetCount() - 1].m_Pose.GetPosition();
        if (pMovement && NavFreeFlatLength(vecDelta) > 50.0f)
        {
            ReissueKeepingTarget();
            gSTrailElement Element;
            Element.m_Pose            = bCMotion(a_pTarget->GetWorldPosition(),
                                                 NavFacing(bCVector(0.0f), bCVector(vecDelta.GetX(), 0.0f, vecDelta.GetZ())));
            Element.m_enuMovementMode = pMovement->GetMovementMode();
            m_arrFreeGotoTrail.Add(Element);
        }
        return TSTrue;
    }
    if (!m_arrFreeGotoTrail.IsEmpty())
        return TSTrue;
    gCNavigation_PS const * const pTargetNav =
        static_cast<gCNavigation_PS const *>(a_pTarget->GetPropertySet(eEPropertySetType_Navigation));
    if (!pTargetNav || pTargetNav->GetBackTrail().IsEmpty() || !pMovement)
        return TSFalse;
    // The newest element of the target's trail the character sees and can
    // walk to, in windows that double from the newest backwards (one by
    // one for a follower).
    bTObjArray<gSTrailElement> const & arrTrail = pTargetNav->GetBackTrail();
    bCVector const                     vecOwner = pOwner->GetWorldPosition();
    TSI32                              iChosen  = -1;
    TSI32                              iStride  = 1;
    for (TSI32 b = arrTrail.GetCount() - 1; b >= 0 && iChosen < 0;)
    {
        if (NavFreeIsJumpElement(arrTrail[b]))
        {
            b -= iStride;
            continue;
        }
        TSI32 const iWindow = a_bFollower ? 1 : 2 * iStride;
        TSI32 const iLow    = b - iWindow + 1 > 0 ? b - iWindow + 1 : 0;
        for (TSI32 k = b; k >= iLow && iChosen < 0; --k)
        {
            if (NavFreeIsJumpElement(arrTrail[k]))
                continue;
            gSWayDescription Way;
            if (pMovement->IsFreeLOSAndSurrounding(vecOwner, arrTrail[k].m_Pose.GetPosition(), a_bFollower, nullptr) &&
                pMovement->CanWalkToGoal(arrTrail[k].m_Pose, a_pTarget, Way, TSFalse))
                iChosen = k;
        }
        iStride = iWindow;
        b -= iStride;
    }
    if (iChosen < 0)
        return TSFalse;
    m_arrFreeGotoTrail.RemoveAll();
    for (TSI32 i = iChosen; i < arrTrail.GetCount(); ++i)
        m_arrFreeGotoTrail.Add(arrTrail[i]);
    pMovement->SetGoalPose(m_arrFreeGotoTrail[0].m_Pose, TSTrue, TSTrue);
    pMovement->SetMovementMode(m_enuWishedMovementMode);
    a_bStarted = TSTrue;
    ReissueKeepingTarget();
    return TSTrue;
}

TSBool gCNavigation_PS::GoalCorrectionForFreeGoto(TSF32 & a_fReAimDistance, TSF32 a_fDistance,
                                                  bCVector & a_vecDirection, eCGeometryEntity * a_pTarget)
{
    eCGeometryEntity * const pOwner = GetGeometryEntity();
    if (!pOwner || !a_pTarget)
        return TSFalse;
    TSF32 fKeep = 1.0f;
    if (gCDynamicCollisionCircle_PS * const pOwn = GetDCC())
        fKeep = pOwn->GetCurrentRadius() + 1.0f;
    if (auto const * const pOther = static_cast<gCDynamicCollisionCircle_PS const *>(
            a_pTarget->GetPropertySet(eEPropertySetType_DynamicCollisionCircle)))
        fKeep += pOther->GetCurrentRadius();
    if (fKeep + 10.0f >= a_fDistance)
    {
        m_enuGotoStatus = gEGotoStatus_GotoIdle;
        SetIsOnDestination(TSTrue);
        m_ReachedTargetEntityProxy = m_WishedTargetEntityProxy;
        return TSFalse;
    }
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    if (!pMovement)
        return TSTrue;
    bCMotion const Goal(a_pTarget->GetWorldPosition() - a_vecDirection * fKeep,
                        NavFacing(bCVector(0.0f), a_vecDirection));
    GiveFreeGoal(Goal, TSFalse);
    ReissueKeepingTarget();
    a_fReAimDistance = 0.0f;
    m_arrFreeGotoTrail.RemoveAll();
    gSTrailElement Element;
    Element.m_Pose            = Goal;
    Element.m_enuMovementMode = pMovement->GetMovementMode();
    m_arrFreeGotoTrail.Add(Element);
    return TSTrue;
}

TSBool gCNavigation_PS::ActivateFreeNavigationJump(bCVector const & a_vecReference, TSBool a_bEndsAtBackTrail,
                                                   TSI32 & a_iChosen)
{
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    TSI32 const                    iCount    = m_arrFreeGotoTrail.GetCount();
    if (!pMovement || iCount == 0)
        return TSFalse;
    TSF32 const fMaxHeight = static_cast<TSF32>(NavFreeScriptLimit("GetMaxFreeNavJumpHeightDiff", GetEntity()));
    TSF32 const fMaxXZ     = static_cast<TSF32>(NavFreeScriptLimit("GetMaxFreeNavJumpXZDiff", GetEntity()));
    auto const  Position   = [&](TSI32 a_i) { return m_arrFreeGotoTrail[a_i].m_Pose.GetPosition(); };
    auto const  From       = [&](TSI32 a_i) { return a_i == 0 ? a_vecReference : Position(a_i - 1); };
    bTValArray<bCMotion> arrJump;
    TSI32                iLanding = -1;
    for (TSI32 e = 0; e < iCount && iLanding < 0; ++e)
    {
        if (!a_bEndsAtBackTrail && e >= iCount - 2)
        {
            a_iChosen = -1;
            return TSTrue;
        }
        TSBool const bLast = e == iCount - 1;
        if (NavFreeIsJumpElement(m_arrFreeGotoTrail[e]) && !(a_bEndsAtBackTrail && bLast))
        {
            arrJump.Add(bCMotion(Position(e), NavFacing(From(e), Position(e))));
            continue;
        }
        if (!a_bEndsAtBackTrail)
        {
            if (NavFreeIsSlideOrFall(pMovement->GetMovementModeAtPosition(Position(e), nullptr)))
                continue;
            bCVector const vecGap = Position(e) - a_vecReference;
            if (std::fabs(vecGap.GetY()) > fMaxHeight || NavFreeFlatLength(vecGap) > fMaxXZ)
                return TSFalse;
        }
        if (bLast)
            iLanding = e;
        else if (NavFreeIsJumpElement(m_arrFreeGotoTrail[e + 1]))
            continue;
        else if (a_bEndsAtBackTrail)
            iLanding = e + 1;
        else
        {
            if (NavFreeIsSlideOrFall(pMovement->GetMovementModeAtPosition(Position(e + 1), nullptr)))
                continue;
            if (std::fabs(Position(e + 1).GetY() - Position(e).GetY()) > fMaxHeight)
                return TSFalse;
            iLanding = e < iCount - 2 ? e + 1 : e;
        }
    }
    if (iLanding < 0)
        return TSFalse;
    bCMotion const Landing(Position(iLanding) + bCVector(0.0f, 10.0f, 0.0f),
                           NavFacing(From(iLanding), Position(iLanding)));
    arrJump.Add(Landing);
    // Every segment but the one into the landing pose (when there are two
    // poses or more) must be free of obstacles.
    TSI32 const iTested = arrJump.GetCount() >= 2 ? arrJump.GetCount() - 1 : arrJump.GetCount();
    TSF32 const fStep   = pMovement->GetStepHeight();
    for (TSI32 i = 0; i < iTested; ++i)
        if (!NavFreeSegmentIsFree(i == 0 ? a_vecReference : arrJump[i - 1].GetPosition(), arrJump[i].GetPosition(),
                                  fStep))
            return TSFalse;
    a_iChosen = iLanding;
    pMovement->ActivateFreeNavigationJump(arrJump);
    pMovement->SetGoalPose(Landing, TSFalse, TSTrue);
    return TSTrue;
}

TSBool gCNavigation_PS::WaitingForNextFreeGoalReached()
{
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    if (!pMovement)
        return TSFalse;
    TSBool const bLatest  = pMovement->GetGoalReached(TSTrue, TSTrue, TSFalse);
    TSBool const bCurrent = pMovement->GetGoalReached(TSFalse, TSTrue, TSFalse);
    if (bLatest && bCurrent)
        return TSFalse;
    if (m_bJumpToNextNavPointWanted)
    {
        // A stuck character is put onto its goal, at most 1 m on.
        if (eCGeometryEntity * const pOwner = GetGeometryEntity())
        {
            bCVector const vecOwner = pOwner->GetWorldPosition();
            bCVector       vecGoal  = pMovement->GetLatestGoalPosition();
            bCVector const vecGap   = vecGoal - vecOwner;
            TSF32 const    fGap     = vecGap.GetMagnitude();
            if (fGap > 100.0f)
                vecGoal = vecOwner + vecGap * (100.0f / fGap);
            bCMatrix const matPlace(pMovement->GetLatestGoalRotation(), vecGoal);
            pOwner->SetWorldMatrix(matPlace);
            if (eCRigidBodyBase_PS * const pBody =
                    static_cast<eCRigidBodyBase_PS *>(pOwner->GetPropertySet(eEPropertySetType_RigidBodyBase)))
                pBody->SetPose(matPlace);
        }
        m_bJumpToNextNavPointWanted = TSFalse;
        return TSTrue;
    }
    if ((m_arrFreeGotoTrail.GetCount() == 1 && !bCurrent) || (!bLatest && !bCurrent))
        return TSTrue;
    if (!NavFreeEndsAtBackTrail(m_arrFreeGotoTrail, m_arrBackTrail))
        return TSFalse;
    if (m_arrFreeGotoTrail.GetCount() > 1 && bLatest)
        return TSFalse;
    return !bCurrent;
}

// --- the other components --------------------------------------------------------------------

gCCharacterMovement_PS * gCNavigation_PS::GetCharacterMovement()
{
    if (!m_pCharacterMovement)
        if (eCEntity * const pEntity = GetEntity())
            m_pCharacterMovement =
                static_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement));
    return m_pCharacterMovement;
}

gCDynamicCollisionCircle_PS * gCNavigation_PS::GetDCC()
{
    if (m_pDCC)
        return m_pDCC;
    eCEntity * const               pEntity   = GetEntity();
    gCCharacterMovement_PS * const pMovement = GetCharacterMovement();
    if (!pEntity || !pMovement)
        return nullptr;
    m_pDCC =
        static_cast<gCDynamicCollisionCircle_PS *>(pEntity->GetPropertySet(eEPropertySetType_DynamicCollisionCircle));
    if (m_pDCC)
    {
        m_pDCC->SetCharacterMovement(pMovement);
        m_pDCC->SetNavigation(this);
    }
    return m_pDCC;
}

void gCNavigation_PS::DeregisterDCC()
{
    eCEntity * const pZone = m_CurrentZoneEntityProxy.GetEntity();
    if (!GetEntity() || !m_pDCC || !pZone)
        return;
    if (gCNavZone_PS * const pNavZone = static_cast<gCNavZone_PS *>(pZone->GetPropertySet(eEPropertySetType_NavZone)))
        pNavZone->DeregisterDCCPS(m_pDCC);
    if (gCNavPath_PS * const pPath = static_cast<gCNavPath_PS *>(pZone->GetPropertySet(eEPropertySetType_NavPath)))
        pPath->DeregisterDCCPS(m_pDCC);
    m_pDCC = nullptr;
}

// --- routines --------------------------------------------------------------------------------

bCString const & gCNavigation_PS::GetRoutine() const
{
    static bCString const s_strNone;
    return m_iCurrentRoutine >= 0 && m_iCurrentRoutine < m_arrRoutines.GetCount()
               ? m_arrRoutines[m_iCurrentRoutine].m_strName
               : s_strNone;
}

TSBool gCNavigation_PS::SetRoutine(bCString const & a_strName)
{
    for (TSI32 i = 0; i < m_arrRoutines.GetCount(); ++i)
        if (m_arrRoutines[i].m_strName == a_strName)
        {
            SetCurrentRoutine(i);
            return TSTrue;
        }
    return TSFalse;
}

eCEntityProxy const * gCNavigation_PS::GetRoutinePoint(TSI32 a_iWhich) const
{
    if (m_iCurrentRoutine < 0 || m_iCurrentRoutine >= m_arrRoutines.GetCount())
        return nullptr;
    gSRoutine const & Routine = m_arrRoutines[m_iCurrentRoutine];
    return a_iWhich == ENavRoutinePoint_Working    ? &Routine.m_WorkingPoint
           : a_iWhich == ENavRoutinePoint_Relaxing ? &Routine.m_RelaxingPoint
                                                   : &Routine.m_SleepingPoint;
}

TSBool gCNavigation_PS::SetRoutinePoint(TSI32 a_iWhich, eCEntity * a_pPoint)
{
    eCEntityProxy const * const pPoint = GetRoutinePoint(a_iWhich);
    if (!pPoint)
        return TSFalse;
    const_cast<eCEntityProxy *>(pPoint)->SetEntity(a_pPoint);
    return TSTrue;
}

eCEntity * gCNavigation_PS::GetCurrentWorkingPoint() const
{
    eCEntityProxy const * const pPoint = GetRoutinePoint(ENavRoutinePoint_Working);
    return pPoint ? pPoint->GetEntity() : nullptr;
}

eCEntity * gCNavigation_PS::GetCurrentRelaxingPoint() const
{
    eCEntityProxy const * const pPoint = GetRoutinePoint(ENavRoutinePoint_Relaxing);
    return pPoint ? pPoint->GetEntity() : nullptr;
}

eCEntity * gCNavigation_PS::GetCurrentSleepingPoint() const
{
    eCEntityProxy const * const pPoint = GetRoutinePoint(ENavRoutinePoint_Sleeping);
    return pPoint ? pPoint->GetEntity() : nullptr;
}

TSBool gCNavigation_PS::SetCurrentWorkingPoint(eCEntity * a_pPoint)
{
    return SetRoutinePoint(ENavRoutinePoint_Working, a_pPoint);
}

TSBool gCNavigation_PS::SetCurrentRelaxingPoint(eCEntity * a_pPoint)
{
    return SetRoutinePoint(ENavRoutinePoint_Relaxing, a_pPoint);
}

TSBool gCNavigation_PS::SetCurrentSleepingPoint(eCEntity * a_pPoint)
{
    return SetRoutinePoint(ENavRoutinePoint_Sleeping, a_pPoint);
}

namespace
{
    // The point's own anchor, else its interaction's anchor point's, is a
    // roam or patrol anchor.
    TSBool g_NavIsRoamOrPatrolPoint(eCEntity * a_pPoint)
    {
        if (!a_pPoint)
            return TSFalse;
        gCAnchor_PS * pAnchor = static_cast<gCAnchor_PS *>(a_pPoint->GetPropertySet(eEPropertySetType_Anchor));
        if (!pAnchor)
        {
            gCInteraction_PS * const pInteraction =
                static_cast<gCInteraction_PS *>(a_pPoint->GetPropertySet(eEPropertySetType_Interaction));
            eCEntity * const pAnchorPoint = pInteraction ? pInteraction->GetAnchorPoint() : nullptr;
            pAnchor = pAnchorPoint ? static_cast<gCAnchor_PS *>(pAnchorPoint->GetPropertySet(eEPropertySetType_Anchor))
                                   : nullptr;
        }
        if (!pAnchor)
            return TSFalse;
        gEAnchorType const enuType = pAnchor->GetAnchorType().GetValue();
        return enuType == gEAnchorType_Roam || enuType == gEAnchorType_Patrol;
    }
} // namespace

TSBool gCNavigation_PS::HasRoutinePointRoamOrPatrol() const
{
    return g_NavIsRoamOrPatrolPoint(GetCurrentRelaxingPoint()) || g_NavIsRoamOrPatrolPoint(GetCurrentWorkingPoint()) ||
           g_NavIsRoamOrPatrolPoint(GetCurrentSleepingPoint());
}

// --- change reactions and events -------------------------------------------------------------

TSBool gCNavigation_PS::OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream)
{
    return eCEntityPropertySet::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
}

TSBool gCNavigation_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (!a_bFromStream && a_pcName && std::strcmp(a_pcName, "CurrentZoneEntityProxy") == 0)
        OnZoneChanged();
    // A change of "CurrentRoutine" changes the routine points; nothing keeps
    // them apart from the routine.
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

namespace
{
    // The area entity's zone or path component, and which it is.
    eCEntityPropertySet * g_NavAreaOf(eCEntity * a_pArea, TSBool & a_bIsPath)
    {
        a_bIsPath = TSFalse;
        if (!a_pArea)
            return nullptr;
        if (eCEntityPropertySet * const pZone = a_pArea->GetPropertySet(eEPropertySetType_NavZone))
            return pZone;
        a_bIsPath = TSTrue;
        return a_pArea->GetPropertySet(eEPropertySetType_NavPath);
    }

    // The contact events between the character and an area, each side
    // told only when its entity asks for contacts.
    void g_NavTellContact(eCEntity * a_pCharacter, eCEntity * a_pArea, TSBool a_bIsPath, TSBool a_bTouch)
    {
        eCDynamicEntity * const pArea      = a_pArea->QueryDynamicEntity();
        eCDynamicEntity * const pCharacter = a_pCharacter ? a_pCharacter->QueryDynamicEntity() : nullptr;
        if (pArea && (pArea->GetEntityFlags().m_u32Bits & g_u32NavEntityFlagContact))
        {
            eCContactIterator Contacts(eEPropertySetType_Navigation);
            if (a_bTouch)
                pArea->OnTouch(a_pCharacter, Contacts);
            else
                pArea->OnUntouch(a_pCharacter, Contacts);
        }
        if (pCharacter && (pCharacter->GetEntityFlags().m_u32Bits & g_u32NavEntityFlagContact))
        {
            eCContactIterator Contacts(a_bIsPath ? eEPropertySetType_NavPath : eEPropertySetType_NavZone);
            if (a_bTouch)
                pCharacter->OnTouch(a_pArea, Contacts);
            else
                pCharacter->OnUntouch(a_pArea, Contacts);
        }
        if (gCScriptAdmin::GetInstance())
        {
            eCScriptProxyScript const Script(bCString(a_bTouch ? "OnEnterArea" : "OnLeaveArea"));
            Script.CallScript(a_pCharacter, a_pArea, 0);
        }
    }
} // namespace

void gCNavigation_PS::OnZoneChanged()
{
    eCEntity * const pNew = m_CurrentZoneEntityProxy.GetEntity();
    eCEntity * const pOld = m_LastZoneEntityProxy.GetEntity();
    if (pNew == pOld)
        return;
    eCEntity * const pCharacter = GetEntity();
    TSBool const     bGame      = g_NavIsGameRunning();
    TSBool           bIsPath    = TSFalse;
    if (eCEntityPropertySet * const pArea = g_NavAreaOf(pOld, bIsPath))
    {
        if (gCDynamicCollisionCircle_PS * const pCircle = GetDCC())
        {
            if (bIsPath)
                static_cast<gCNavPath_PS *>(pArea)->DeregisterDCCPS(pCircle);
            else
                static_cast<gCNavZone_PS *>(pArea)->DeregisterDCCPS(pCircle);
        }
        if (bGame)
            g_NavTellContact(pCharacter, pOld, bIsPath, TSFalse);
    }
    if (eCEntityPropertySet * const pArea = g_NavAreaOf(pNew, bIsPath))
    {
        gCDynamicCollisionCircle_PS * pCircle = GetDCC();
        if (!pCircle && pCharacter)
        {
            pCircle = static_cast<gCDynamicCollisionCircle_PS *>(
                pCharacter->GetPropertySet(eEPropertySetType_DynamicCollisionCircle));
            m_pDCC = pCircle;
        }
        if (pCircle)
        {
            if (bIsPath)
                static_cast<gCNavPath_PS *>(pArea)->RegisterDCCPS(pCircle);
            else
                static_cast<gCNavZone_PS *>(pArea)->RegisterDCCPS(pCircle);
        }
        if (bGame)
            g_NavTellContact(pCharacter, pNew, bIsPath, TSTrue);
    }
}

TSBool gCNavigation_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    bool const bAdded   = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded;
    bool const bRemoved = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved;
    if ((!bAdded && !bRemoved) || !GetGeometryEntity())
        return TSTrue;
    eCEntityPropertySet const * const pSet   = a_Event.GetParameter<eCEntityPropertySet const>();
    gCNavigationAdmin * const         pAdmin = gCNavigationAdmin::GetInstance();
    if (bAdded)
    {
        if (pSet != this)
            return TSFalse;
        if (!IsTemplateEntityAttached() && pAdmin)
            pAdmin->RegisterNavigationPS(this);
        m_vecLastUseableNavigationPosition = GetOwnPosition();
        return TSTrue;
    }
    if (pSet == this)
    {
        DeregisterDCC();
        if (pAdmin)
        {
            pAdmin->DeregisterNavigationPSInROI(this);
            pAdmin->DeregisterNavigationPS(this);
        }
        return TSTrue;
    }
    if (pSet && pSet == m_pDCC)
        DeregisterDCC();
    return TSFalse;
}

// --- processing range ------------------------------------------------------------------------

void gCNavigation_PS::EnterProcessingRange()
{
    if (!m_Processor.IsRegistered())
        eCProcessor::GetInstance().Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void gCNavigation_PS::ExitProcessingRange()
{
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    eCEntityPropertySet::ExitProcessingRange();
}

namespace
{
    TSBool g_NavIsOriginalPlayer(eCEntity const * a_pEntity)
    {
        gCSession * const pSession = gCSession::GetInstance();
        if (!a_pEntity || !pSession)
            return TSFalse;
        // While the player steers its own entity the session names no
        // original player apart from the player.
        eCEntity const * const pOriginal = pSession->GetOriginalPlayer();
        return a_pEntity == (pOriginal ? pOriginal : pSession->GetPlayer());
    }
} // namespace

void gCNavigation_PS::OnEnterProcessingRange()
{
    if (!m_bIsInProcessingRange)
    {
        if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
            pAdmin->RegisterNavigationPSInROI(this);
        if (!g_NavIsOriginalPlayer(GetEntity()))
        {
            // The first entry after a load keeps the place the save game gave.
            if (!m_bRestoredFromSaveGame)
                RunNPCTeleportToNavArea(-1);
            m_bRestoredFromSaveGame = TSFalse;
        }
    }
    m_bIsInProcessingRange    = TSTrue;
    m_bIsFloorDetectionFailed = TSTrue;
}

void gCNavigation_PS::OnExitProcessingRange()
{
    if (m_bIsInProcessingRange)
    {
        if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
            pAdmin->DeregisterNavigationPSInROI(this);
        m_fUnderWaterDepth = 0.0f;
        if (!g_NavIsOriginalPlayer(GetEntity()))
            RunNPCTeleportToNavArea(-1);
    }
    m_bIsInProcessingRange = TSFalse;
    if (!g_NavIsGameRunning())
        return;
    if (gCDynamicCollisionCircle_PS * const pCircle = GetDCC())
        pCircle->DestroyCollisionCirclePSObject();
    gCCharacterMovement_PS * const pMovement = GetGeometryEntity() ? GetCharacterMovement() : nullptr;
    if (!pMovement)
        return;
    m_bGoalPending = !pMovement->GetGoalReached(TSTrue, TSFalse, TSFalse);
    gCScriptRoutine_PS const * const pRoutine =
        static_cast<gCScriptRoutine_PS const *>(GetEntity()->GetPropertySet(eEPropertySetType_ScriptRoutine));
    if (pRoutine && pRoutine->GetAIMode().GetValue() == gEAIMode_Dead)
        m_bGoalPending = TSFalse;
    pMovement->StopMovement(TSTrue);
    pMovement->ResetIsProcessing();
}

// --- debug drawing ---------------------------------------------------------------------------

void gCNavigation_PS::OnRenderDebug()
{
    eIDebugDrawSink * const pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    pSink->SetWorldMatrix(bCMatrix::GetIdentity());
    eCCameraBase const * const pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!pCamera || !pCamera->GetFrustumDatabase().GetCaps().EnableRenderDebug)
        return;
    struct SLine
    {
        eCEntity *    pPoint;
        TSU32 const * pColors;
    };
    SLine const    arrLines[3] = {{GetCurrentSleepingPoint(), ms_arrSleepingColors},
                                  {GetCurrentWorkingPoint(), ms_arrWorkingColors},
                                  {GetCurrentRelaxingPoint(), ms_arrRelaxingColors}};
    bCVector const vecFrom     = GetOwnPosition();
    for (TSI32 iPass = 0; iPass < 2; ++iPass)
        for (SLine const & Line : arrLines)
        {
            eCGeometryEntity * const pPoint = Line.pPoint ? Line.pPoint->QueryGeometryEntity() : nullptr;
            if (!pPoint)
                continue;
            bTValArray<bCVector> arrPoints;
            arrPoints.Add(vecFrom);
            arrPoints.Add(pPoint->GetWorldPosition());
            pSink->DrawLineList(arrPoints, Line.pColors[iPass], TSTrue, TSTrue);
        }
}

// --- stored forms ----------------------------------------------------------------------------

bEDoNotOverwriteMethod gCNavigation_PS::Read(bCIStream & a_Stream)
{
    // The retired values belong to this read alone.
    m_Retired.Clear();
    return eCEntityPropertySet::Read(a_Stream);
}

TSBool gCNavigation_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const &, bCIStream & a_Stream)
{
    struct SID
    {
        char const *   pcName;
        bCPropertyID * pID;
    };
    SID const arrIDs[] = {{"WorkingPoint", &m_Retired.m_WorkingPoint},
                          {"RelaxingPoint", &m_Retired.m_RelaxingPoint},
                          {"SleepingPoint", &m_Retired.m_SleepingPoint},
                          {"LastUseableNavigationZoneID", &m_Retired.m_LastUseableNavigationZoneID}};
    for (SID const & ID : arrIDs)
        if (a_strName == ID.pcName)
        {
            a_Stream >> *ID.pID;
            return TSTrue;
        }
    if (a_strName == "Routine")
    {
        a_Stream.Read(m_Retired.m_strRoutine);
        return TSTrue;
    }
    struct SIDs
    {
        char const *               pcName;
        bTObjArray<bCPropertyID> * pIDs;
    };
    SIDs const arrLists[] = {{"WorkingPoints", &m_Retired.m_arrWorkingPoints},
                             {"SleepingPoints", &m_Retired.m_arrSleepingPoints},
                             {"RelaxingPoints", &m_Retired.m_arrRelaxingPoints}};
    for (SIDs const & List : arrLists)
        if (a_strName == List.pcName)
        {
            TSU32 u32Count = 0;
            if (!g_NavReadRecordCount(a_Stream, 20, g_u32NavLegacyArrayCap, u32Count))
                return TSTrue;
            List.pIDs->RemoveAll();
            List.pIDs->Reserve(static_cast<TSI32>(u32Count));
            for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
            {
                bCPropertyID ID;
                a_Stream >> ID;
                List.pIDs->Add(ID);
            }
            return TSTrue;
        }
    if (a_strName == "RoutineNames")
    {
        // Each name is at least its u16 length.
        TSU32 u32Count = 0;
        if (!g_NavReadRecordCount(a_Stream, 2, ms_u32RoutineCap, u32Count))
            return TSTrue;
        m_Retired.m_arrRoutineNames.RemoveAll();
        for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
        {
            bCString strName;
            a_Stream.Read(strName);
            m_Retired.m_arrRoutineNames.Add(strName);
        }
        return TSTrue;
    }
    return TSFalse;
}

void gCNavigation_PS::RebuildRoutinesFromRetired()
{
    m_arrRoutines.RemoveAll();
    struct SPoints
    {
        bCPropertyID const *             pFirst;
        bTObjArray<bCPropertyID> const * pList;
    };
    SPoints const arrPoints[3] = {{&m_Retired.m_WorkingPoint, &m_Retired.m_arrWorkingPoints},
                                  {&m_Retired.m_RelaxingPoint, &m_Retired.m_arrRelaxingPoints},
                                  {&m_Retired.m_SleepingPoint, &m_Retired.m_arrSleepingPoints}};
    for (TSI32 i = 0; i < m_Retired.m_arrRoutineNames.GetCount(); ++i)
    {
        gSRoutine Routine;
        Routine.m_strName                  = m_Retired.m_arrRoutineNames[i];
        eCEntityProxy * const arrTarget[3] = {&Routine.m_WorkingPoint, &Routine.m_RelaxingPoint,
                                              &Routine.m_SleepingPoint};
        for (TSI32 j = 0; j < 3; ++j)
        {
            // A point is taken only while its list reaches the routine's
            // index; the first routine's comes from the single property.
            if (i >= arrPoints[j].pList->GetCount())
                continue;
            bCPropertyID const & ID = i == 0 ? *arrPoints[j].pFirst : (*arrPoints[j].pList)[i];
            if (ID.IsValid())
                arrTarget[j]->SetEntity(ID);
        }
        m_arrRoutines.Add(Routine);
    }
    m_iCurrentRoutine = 0;
    for (TSI32 i = 0; i < m_Retired.m_arrRoutineNames.GetCount(); ++i)
        if (m_Retired.m_arrRoutineNames[i] == m_Retired.m_strRoutine)
        {
            m_iCurrentRoutine = i;
            break;
        }
    if (m_Retired.m_LastUseableNavigationZoneID.IsValid())
        m_LastUseableNavigationZoneProxy.SetEntity(m_Retired.m_LastUseableNavigationZoneID);
    else
        m_LastUseableNavigationZoneProxy.Destroy();
}

TSBool gCNavigation_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        m_Retired.Clear();
        return TSFalse;
    }
    if (u16Version != 1)
    {
        if (u16Version < 37 &&
            (!g_ReadNavLegacyArray(a_Stream, m_arrDestination) || !g_ReadNavLegacyArray(a_Stream, m_arrEvade) ||
             !g_ReadNavLegacyArray(a_Stream, m_arrNext) || !g_ReadNavLegacyArray(a_Stream, m_arrPassed)))
        {
            m_Retired.Clear();
            return TSFalse;
        }
        if (u16Version < 38)
            RebuildRoutinesFromRetired();
    }
    m_Retired.Clear();
    return !a_Stream.IsFailed();
}

TSBool gCNavigation_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

bEResult gCNavigation_PS::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16ClassDataVersion);
    g_NavWriteVector(a_Stream, m_vecStartPosition);
    a_Stream.Write(m_iCurrentRoutine);
    m_arrRoutines >> a_Stream;
    m_CurrentDestinationPointProxy >> a_Stream;
    m_CurrentZoneEntityProxy >> a_Stream;
    m_LastZoneEntityProxy >> a_Stream;
    g_NavWriteVector(a_Stream, m_vecLastUseableNavigationPosition);
    m_LastUseableNavigationZoneProxy >> a_Stream;
    a_Stream.Write(m_bLastUseableNavigationZoneIsPath);
    a_Stream.Write(m_bHasWaterContact);
    m_arrVisitedNavClusters >> a_Stream;
    m_arrBackTrail >> a_Stream;
    return bEResult_Ok;
}

bEResult gCNavigation_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    g_NavReadVector(a_Stream, m_vecStartPosition);
    a_Stream.Read(m_iCurrentRoutine);
    m_arrRoutines << a_Stream;
    for (eCEntityProxy * pProxy : {&m_CurrentDestinationPointProxy, &m_CurrentZoneEntityProxy, &m_LastZoneEntityProxy})
        if (!a_Stream.IsFailed() && !pProxy->Read(a_Stream))
            a_Stream.SetFailed();
    g_NavReadVector(a_Stream, m_vecLastUseableNavigationPosition);
    if (!a_Stream.IsFailed() && !m_LastUseableNavigationZoneProxy.Read(a_Stream))
        a_Stream.SetFailed();
    a_Stream.Read(m_bLastUseableNavigationZoneIsPath);
    a_Stream.Read(m_bHasWaterContact);
    if (u16Version < 40)
        m_arrVisitedNavClusters.RemoveAll();
    else if (!a_Stream.IsFailed())
        m_arrVisitedNavClusters << a_Stream;
    if (u16Version < 39)
    {
        // The old trail: poses alone.
        TSU32 u32Count = 0;
        if (!a_Stream.IsFailed() && g_NavReadRecordCount(a_Stream, g_i64NavOldTrailBytes, 0, u32Count))
        {
            bTObjArray<gSTrailElement> arrTrail;
            for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
            {
                gSTrailElement Element;
                g_NavReadPose(a_Stream, Element.m_Pose);
                if (static_cast<TSU32>(arrTrail.GetCount()) == ms_u32BackTrailCap)
                    arrTrail.RemoveAt(0);
                arrTrail.Add(Element);
            }
            if (!a_Stream.IsFailed())
                m_arrBackTrail = arrTrail;
        }
    }
    else if (!a_Stream.IsFailed())
        m_arrBackTrail << a_Stream;
    m_bRestoredFromSaveGame = TSTrue;
    // A block cut short or refused is no success.
    if (!a_Stream.IsFailed())
        return bEResult_Ok;
    eCEntity const * const pEntity = GetEntity();
    char                   acText[300];
    std::snprintf(acText, sizeof(acText),
                  "gCNavigation_PS::ReadSaveGame - the save block (version %u) of entity '%.200s' is cut short or "
                  "corrupt",
                  static_cast<unsigned>(u16Version), pEntity ? pEntity->GetName().GetText() : "");
    g_RKReportDataFault(acText, g_pcNavSource, __LINE__);
    return bEResult_False;
}

// --- property setters ------------------------------------------------------------------------

#define TS_NAVIGATION_SETTER(NAME, TYPE, MEMBER)                                                                       \
    void gCNavigation_PS::Set##NAME(TYPE const & a_Value)                                                              \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_NAVIGATION_SETTER(OnEnterWater, eCScriptProxyScript, m_OnEnterWater)
TS_NAVIGATION_SETTER(OnLeaveWater, eCScriptProxyScript, m_OnLeaveWater)
TS_NAVIGATION_SETTER(OnWater, eCScriptProxyScript, m_OnWater)
TS_NAVIGATION_SETTER(StartPosition, bCVector, m_vecStartPosition)
TS_NAVIGATION_SETTER(CurrentRoutine, TSI32, m_iCurrentRoutine)
TS_NAVIGATION_SETTER(Routines, bTObjArray<gSRoutine>, m_arrRoutines)
TS_NAVIGATION_SETTER(CurrentDestinationPointProxy, eCEntityProxy, m_CurrentDestinationPointProxy)
TS_NAVIGATION_SETTER(CurrentZoneEntityProxy, eCEntityProxy, m_CurrentZoneEntityProxy)
TS_NAVIGATION_SETTER(LastZoneEntityProxy, eCEntityProxy, m_LastZoneEntityProxy)
TS_NAVIGATION_SETTER(LastUseableNavigationPosition, bCVector, m_vecLastUseableNavigationPosition)
TS_NAVIGATION_SETTER(LastUseableNavigationZoneProxy, eCEntityProxy, m_LastUseableNavigationZoneProxy)
TS_NAVIGATION_SETTER(LastUseableNavigationZoneIsPath, TSBool, m_bLastUseableNavigationZoneIsPath)
TS_NAVIGATION_SETTER(VisitedNavClusters, bTObjArray<gSVisitedNavCluster>, m_arrVisitedNavClusters)
TS_NAVIGATION_SETTER(BackTrail, bTObjArray<gSTrailElement>, m_arrBackTrail)
TS_NAVIGATION_SETTER(GuideWalkMode, bTPropertyContainer<gEWalkMode>, m_enuGuideWalkMode)

void gCNavigation_PS::OnProcess()
{
    eCEntity * const pCharacter = GetEntity();
    if (g_NavIsGameRunning() && !eCRuntimeState::sIsEditorRunning())
    {
        TSBool                      bIsPath = TSFalse;
        eCEntity * const            pArea   = m_CurrentZoneEntityProxy.GetEntity();
        eCEntityPropertySet * const pSet    = g_NavAreaOf(pArea, bIsPath);
        if (pSet)
        {
            if (m_bZoneEntryPending)
            {
                gCDynamicCollisionCircle_PS * pCircle = GetDCC();
                if (!pCircle && bIsPath && pCharacter)
                {
                    pCircle = static_cast<gCDynamicCollisionCircle_PS *>(
                        pCharacter->GetPropertySet(eEPropertySetType_DynamicCollisionCircle));
                    m_pDCC = pCircle;
                }
                if (pCircle)
                {
                    if (bIsPath)
                        static_cast<gCNavPath_PS *>(pSet)->RegisterDCCPS(pCircle);
                    else
                        static_cast<gCNavZone_PS *>(pSet)->RegisterDCCPS(pCircle);
                }
                g_NavTellContact(pCharacter, pArea, bIsPath, TSTrue);
            }
            NavTellIntersect(pCharacter, pArea, bIsPath);
        }
        if (gCSession::GetInstance())
        {
            if (NavIsSessionPlayer(pCharacter) || !m_CurrentZoneEntityProxy.GetEntity())
                UpdateBackTrail();
            else
                m_arrBackTrail.RemoveAll();
        }
        m_bZoneEntryPending = TSFalse;
    }
    if (m_bIsInProcessingRange && m_bIsFloorDetectionFailed)
        RunHeightCorrectionInProcessingRange();

    // The water scripts: entering gives the auto-loot check and the entry
    // script and nothing else that frame.
    eCEntity * const pWater = m_LastWaterContact.GetEntity();
    TSI32 const      iDepth = g_NavScriptDepth(m_fUnderWaterDepth);
    if (m_fUnderWaterDepth < 0.0f && !m_bHasWaterContact)
    {
        eCScriptProxyScript const AutoLoot{bCString("CheckAutoLootWater")};
        AutoLoot.CallScript(pCharacter, pWater, iDepth);
        if (m_OnEnterWater.IsValid())
            m_OnEnterWater.CallScript(pCharacter, pWater, iDepth);
        m_bHasWaterContact = TSTrue;
    }
    else if (m_fUnderWaterDepth < 0.0f)
    {
        if (m_OnWater.IsValid())
            m_OnWater.CallScript(pCharacter, pWater, iDepth);
    }
    else if (m_bHasWaterContact)
    {
        if (m_OnLeaveWater.IsValid())
            m_OnLeaveWater.CallScript(pCharacter, pWater, iDepth);
        m_bHasWaterContact = TSFalse;
    }
}

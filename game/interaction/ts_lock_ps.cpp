/*
 * Keeps a lock's status, key, difficulty and script as properties, with a left/right combination
 * beside them in an array that is streamed by hand. Setting the difficulty from code, or copying
 * from another lock, draws a new combination in GenerateCombination, while OnRead replaces all
 * eight entries with stored ones. The save block is a separate path that carries the status alone,
 * so loading a save leaves key, difficulty and combination as they are. GetLockCombinationCount
 * tells how many leading entries are moves; the rest stay in the array and are streamed with it.
 */
#include "game/interaction/ts_lock_ps.h"

#include <algorithm>
#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_entity.h"

template class bTPropertyContainer<gELockStatus>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLock_PS, eCEntityPropertySet)
{
    bTPropertyContainer<gELockStatus>::SetDefault(gELockStatus_Unlocked);
    TS_PROPERTY_MEMBER(gCLock_PS, m_enuStatus, "Status", "Common", "", bEPropertyType_Default, 0)
        .AddEnumValue("gELockStatus_Locked", gELockStatus_Locked)
        .AddEnumValue("gELockStatus_Unlocked", gELockStatus_Unlocked);
    TS_PROPERTY_MEMBER(gCLock_PS, m_Key, "Key", "Common", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLock_PS, m_OnLockStatusChanged, "OnLockStatusChanged", "Common", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCLock_PS, m_iDifficulty, "Difficulty", "Common", "", bEPropertyType_Default, 0);
}

namespace
{
    constexpr TSU16 g_u16LockVersion     = 2;
    constexpr TSU16 g_u16LockEnumVersion = 201;
    // Eight entries of four bytes, 32 in all: what must still follow the version number in the
    // stream.
    constexpr TSI64 g_iLockCombiBytes    = 4 * gCLock_PS::ms_iMaxCombination;

    void LockFault(bCIStream & a_Stream, char const * a_pcText)
    {
        a_Stream.SetFailed();
        bCString strText;
        strText.Format("gCLock_PS: %s", a_pcText);
        g_RKReportDataFault(strText.GetText(), "game/interaction/ts_lock_ps", __LINE__);
    }
} // namespace

gCLock_PS::gCLock_PS() = default;

gCLock_PS::gCLock_PS(gCLock_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

gCLock_PS & gCLock_PS::operator=(gCLock_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The members are assigned directly, without a property notification, so the copied difficulty
    // does not set off GenerateCombination and the source's combination can be taken over
    // unchanged.
    eCEntityPropertySet::operator=(a_Source);
    m_enuStatus           = a_Source.m_enuStatus;
    m_Key                 = a_Source.m_Key;
    m_iDifficulty         = a_Source.m_iDifficulty;
    m_OnLockStatusChanged = a_Source.m_OnLockStatusChanged;
    std::memcpy(m_arrCombination, a_Source.m_arrCombination, sizeof(m_arrCombination));
    return *this;
}

gCLock_PS::~gCLock_PS() = default;

TSU16 gCLock_PS::GetVersion() const
{
    return g_u16LockVersion;
}

TSBool gCLock_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (u16Version <= 1)
        return TSTrue;
    TSI64 const iLeft = a_Stream.GetRemainingSize();
    if (iLeft >= 0 && iLeft < g_iLockCombiBytes)
    {
        LockFault(a_Stream, "the combination is cut short");
        return TSFalse;
    }
    // Read into a local array first: a failure after a few entries then leaves the lock's present
    // combination whole.
    TSI32 arrRead[ms_iMaxCombination] = {};
    for (TSI32 & iEntry : arrRead)
        a_Stream.Read(iEntry);
    if (a_Stream.IsFailed())
    {
        LockFault(a_Stream, "the combination is cut short");
        return TSFalse;
    }
    // Stored values other than left and right are kept as they are.
    std::memcpy(m_arrCombination, arrRead, sizeof(m_arrCombination));
    return TSTrue;
}

TSBool gCLock_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16LockVersion);
    for (TSI32 iEntry : m_arrCombination)
        a_Stream.Write(iEntry);
    return TSTrue;
}

bEResult gCLock_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCLock_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
    Invalidate();
}

void gCLock_PS::Invalidate()
{
    std::memset(m_arrCombination, 0, sizeof(m_arrCombination));
}

bEResult gCLock_PS::PostInitializeProperties()
{
    // A difficulty of -1 gives 2 * -1 + 2 = 0 moves, so a new lock has no combination to repeat.
    m_iDifficulty = -1;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCLock_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // While a stream is read the combination comes from OnRead, so a new one drawn here would
    // compete with the stored one.
    if (a_bFromStream || !a_pcName)
        return TSTrue;
    if (std::strcmp(a_pcName, "Difficulty") == 0)
        GenerateCombination();
    else if (std::strcmp(a_pcName, "Status") == 0 && m_OnLockStatusChanged.IsValid())
    {
        eCApplication * pApp = eCApplication::GetInstance();
        if (pApp && pApp->IsGameRunning())
            m_OnLockStatusChanged.CallScript(GetEntity(), nullptr, 0);
    }
    return TSTrue;
}

// The new combination gets its length from this object's own m_iDifficulty, so the difficulty must
// have been copied before this hook runs if the length is to match the source.
TSBool gCLock_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // A copy (and every clone) gets a combination of its own.
    if (&a_Source != this && a_Source.IsKindOf(&gCLock_PS::GetThisType()))
        GenerateCombination();
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

TSBool gCLock_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

bEResult gCLock_PS::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16LockEnumVersion);
    a_Stream.Write(static_cast<TSI32>(m_enuStatus));
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCLock_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSI64 const iLeft = a_Stream.GetRemainingSize();
    if (a_Stream.IsFailed() || (iLeft >= 0 && iLeft < static_cast<TSI64>(ms_u32SaveBlockSize)))
    {
        LockFault(a_Stream, "the save block is cut short");
        return bEResult_False;
    }
    TSU16 u16Version = 0;
    TSI32 iStatus    = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(iStatus);
    if (a_Stream.IsFailed())
    {
        LockFault(a_Stream, "the save block is cut short");
        return bEResult_False;
    }
    // Silently: loading runs no status script and makes no combination.
    m_enuStatus = static_cast<gELockStatus>(iStatus);
    return bEResult_Ok;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCLock_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

void gCLock_PS::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    a_arrTemplates.Add(m_Key);
}

TSI32 gCLock_PS::GetLockCombinationCount() const
{
    // In 64 bits: a difficulty near the ends of the 32-bit range would
    // overflow 2 * d + 2.
    TSI64 const iCount = 2 * static_cast<TSI64>(static_cast<TSI32>(m_iDifficulty)) + 2;
    // Difficulty 2 gives 6 moves and 3 gives 8; 5 would give 12 and is cut to 8, and -4 would give
    // -6 and is raised to 0.
    return static_cast<TSI32>(std::clamp<TSI64>(iCount, 0, ms_iMaxCombination));
}

gELockCombi gCLock_PS::GetLockCombination(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= ms_iMaxCombination)
        return gELockCombi_Left;
    return static_cast<gELockCombi>(m_arrCombination[a_iIndex]);
}

// Draws left or right at random and throws a draw away when that side already has its half. With 4
// moves, the draws left, left, left, right, right store left, left, right, right. The loop can end
// only because the count is even: 2 * d + 2 is even, and so are both limits, 0 and 8. Entries from
// the count upwards keep their old values.
void gCLock_PS::GenerateCombination()
{
    TSI32 const         iCount  = GetLockCombinationCount();
    TSI32 const         iHalf   = iCount / 2;
    TSI32               iLefts  = 0;
    TSI32               iRights = 0;
    bCMersenneTwister & Random  = bCMersenneTwister::GetInstance();
    for (TSI32 j = 0; j < iCount;)
    {
        if (Random.RandU32() % 2 == 1)
        {
            if (iLefts == iHalf)
                continue;
            m_arrCombination[j++] = gELockCombi_Left;
            ++iLefts;
        }
        else
        {
            if (iRights == iHalf)
                continue;
            m_arrCombination[j++] = gELockCombi_Right;
            ++iRights;
        }
    }
}

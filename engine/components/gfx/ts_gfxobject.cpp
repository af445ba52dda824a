#include "engine/components/gfx/ts_gfxobject.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGfxObject, bCObjectRefBase)

eCGfxObject::eCGfxObject() = default;

eCGfxObject::eCGfxObject(eCGfxObject const & a_Source) : bCObjectRefBase()
{
    CopyConstructFrom(a_Source);
}

eCGfxObject::~eCGfxObject() = default;

void eCGfxObject::CopyConstructFrom(eCGfxObject const & a_Source)
{
    if (!IsValid())
    {
        m_pAPIDevice = eCGfxContextAdmin::sGetAPIDevice();
        bCObjectRefBase::Create();
    }
    CopyFrom(a_Source, TSFalse);
}

bEResult eCGfxObject::Create()
{
    if (IsValid())
        return bEResult_Ok;
    m_pAPIDevice = eCGfxContextAdmin::sGetAPIDevice();
    return bCObjectRefBase::Create();
}

void eCGfxObject::Destroy()
{
    Invalidate();
    bCObjectRefBase::Destroy();
}

bEResult eCGfxObject::Execute()
{
    return bEResult_False;
}

void eCGfxObject::Invalidate()
{
    m_pAPIDevice    = nullptr;
    m_bChanged      = TSTrue;
    m_u32UnitNumber = 0;
}

eCGfxExecuteState::eCGfxExecuteState(TSU32 a_u32Units, TSBool a_bOptimize)
    : m_u32Units(a_u32Units == 0 ? 1 : (a_u32Units > ms_u32MaxUnits ? ms_u32MaxUnits : a_u32Units)),
      m_bOptimize(a_bOptimize)
{
}

void eCGfxExecuteState::SetMaster(TSU32 a_u32Unit, eCGfxObject * a_pMaster)
{
    if (a_u32Unit >= m_u32Units)
        return;
    m_arrMaster[a_u32Unit] = a_pMaster;
    if (a_pMaster && m_u32Units > 1)
        a_pMaster->m_u32UnitNumber = a_u32Unit;
}

eCGfxObject * eCGfxExecuteState::GetMaster(TSU32 a_u32Unit) const
{
    return a_u32Unit < m_u32Units ? m_arrMaster[a_u32Unit] : nullptr;
}

eCGfxObject * eCGfxExecuteState::GetActive(TSU32 a_u32Unit) const
{
    return a_u32Unit < m_u32Units ? m_arrActive[a_u32Unit] : nullptr;
}

void eCGfxExecuteState::Forget(eCGfxObject const * a_pObject)
{
    for (TSU32 i = 0; i < m_u32Units; ++i)
    {
        if (m_arrMaster[i] == a_pObject)
            m_arrMaster[i] = nullptr;
        if (m_arrActive[i] == a_pObject)
            m_arrActive[i] = nullptr;
    }
}

eCGfxObject * eCGfxExecuteState::BeginExecute(eCGfxObject & a_Object, bEResult & a_enuResult)
{
    // 1. The effective object: the master of the unit, following masters
    // for as long as each points at another object (a master's unit is the
    // unit it was made master of, so the walk ends; it is bounded anyway).
    eCGfxObject * pObject = &a_Object;
    if (pObject->m_u32UnitNumber >= m_u32Units)
    {
        a_enuResult = bEResult_False;
        return nullptr;
    }
    for (TSU32 i = 0; i <= ms_u32MaxUnits; ++i)
    {
        eCGfxObject * pMaster = pObject->m_u32UnitNumber < m_u32Units ? m_arrMaster[pObject->m_u32UnitNumber] : nullptr;
        if (!pMaster || pMaster == pObject)
            break;
        pObject = pMaster;
    }
    TSU32 const u32Unit = pObject->m_u32UnitNumber < m_u32Units ? pObject->m_u32UnitNumber : 0;
    // 2. Without its device nothing happens.
    if (!pObject->m_pAPIDevice)
    {
        a_enuResult = bEResult_False;
        return nullptr;
    }
    // 3. The callback counts every execute.
    if (m_pfnCallback)
        m_pfnCallback();
    // 4. The active, unchanged object is not sent again.
    if (m_bOptimize)
    {
        if (pObject == m_arrActive[u32Unit] && !pObject->m_bChanged && !m_bReset)
        {
            a_enuResult = bEResult_Ok;
            return nullptr;
        }
        pObject->m_bChanged = TSFalse;
        m_bReset            = TSFalse;
    }
    // 5. The caller sends its state.
    m_arrActive[u32Unit] = pObject;
    a_enuResult          = bEResult_Ok;
    return pObject;
}

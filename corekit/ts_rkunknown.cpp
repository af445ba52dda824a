#include "corekit/ts_rkunknown.h"

#include "bedrock/kernel/ts_basemem.h"

CRKUnknown::CRKUnknown() : m_RefCount(0) {}

CRKUnknown::~CRKUnknown() = default;

TSU32 CRKUnknown::AddRef()
{
    return m_RefCount.FetchAdd(1, bEAtomicOrder_Relaxed) + 1;
}

TSU32 CRKUnknown::Release()
{
    TSU32 Count = m_RefCount.FetchSub(1, bEAtomicOrder_AcqRel) - 1;
    if (Count == 0)
    {
        OnFinalRelease();
        g_RKDeleteObject(this);
    }
    return Count;
}

TSU32 CRKUnknown::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    if (!a_ppOut)
        return RK_E_NOINTERFACE;
    if (a_ID == IID_IRKUnknown)
        return g_RKAnswerInterface(static_cast<IRKUnknown *>(this), a_ppOut);
    *a_ppOut = nullptr;
    return RK_E_NOINTERFACE;
}

void CRKUnknown::OnFinalRelease() {}

void * g_RKAllocObject(std::size_t a_Size)
{
    // Never null: exhaustion is a fatal error of the memory administrator.
    return TS_new(static_cast<TSU32>(a_Size), nullptr, nullptr, nullptr, -1);
}

void g_RKFreeObject(void * a_pBlock)
{
    bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);
}

/*
 * Ties device contexts to their wrappers through a map that CFXGui keeps. Lookups and Attach
 * create the instance and the map when needed, whereas Detach and assignment use what already
 * exists. DeleteDC detaches first and releases afterwards, and the destructor takes the same path.
 */
#include "winframe/ts_dc.h"

#include "panelkit/ts_guidevice.h"
#include "winframe/ts_gui.h"

namespace
{
    CFXDCMap * GetMap()
    {
        return CFXGui::GetInstance()->GetDCMap();
    }

    // For leaving the map: no map is made for it.
    CFXDCMap * GetExistingMap()
    {
        CFXGui * pGui = CFXGui::GetExistingInstance();
        return pGui ? pGui->GetDCMap() : nullptr;
    }
} // namespace

// --- CFXDC -----------------------------------------------------------------------------------

CFXDC::CFXDC() : m_pDC(nullptr) {}

CFXDC::CFXDC(CFXDC const & a_Other) : m_pDC(a_Other.m_pDC)
{
    // Both release one when they go.
    if (m_pDC)
        m_pDC->AddRef();
}

CFXDC & CFXDC::operator=(CFXDC const & a_Other)
{
    if (this != &a_Other)
    {
        IRKGuiDC2 * pOld = m_pDC;
        m_pDC            = a_Other.m_pDC;
        // The new reference is taken before the old one is dropped: if both wrappers hold the same
        // context with two references, the count goes 2, 3, 2 and the context survives.
        if (m_pDC)
            m_pDC->AddRef();
        if (pOld)
        {
            // The entry may name another wrapper, for instance when this one is a copy, so it is
            // removed only if it is this wrapper's. The newly assigned context gets no entry here.
            if (CFXDCMap * pMap = GetExistingMap(); pMap && pMap->LookupPermanent(pOld) == this)
                pMap->RemoveHandle(pOld);
            pOld->Release();
        }
    }
    return *this;
}

CFXDC::~CFXDC()
{
    if (m_pDC)
        DeleteDC();
}

CFXDC * CFXDC::FromHandle(IRKGuiDC2 * a_pDC)
{
    CFXDCMap * pMap = GetMap();
    return pMap ? pMap->FromHandle(a_pDC) : nullptr;
}

CFXDC * CFXDC::FromHandlePermanent(IRKGuiDC2 * a_pDC)
{
    CFXDCMap * pMap = GetMap();
    return pMap ? pMap->LookupPermanent(a_pDC) : nullptr;
}

bool CFXDC::Attach(IRKGuiDC2 * a_pDC)
{
    if (!a_pDC)
        return false;
    m_pDC = a_pDC;
    if (CFXDCMap * pMap = GetMap())
        pMap->SetPermanent(a_pDC, this);
    return true;
}

IRKGuiDC2 * CFXDC::Detach()
{
    IRKGuiDC2 * pDC = m_pDC;
    if (pDC)
        if (CFXDCMap * pMap = GetExistingMap(); pMap && pMap->LookupPermanent(pDC) == this)
            pMap->RemoveHandle(pDC);
    m_pDC = nullptr;
    return pDC;
}

bool CFXDC::DeleteDC()
{
    if (!m_pDC)
        return false;
    // Detach drops the map entry before the release, so the permanent map no longer leads to this
    // wrapper once the context may be gone.
    Detach()->Release();
    return true;
}

// --- CFXDCMap --------------------------------------------------------------------------------

CFXDCMap::CFXDCMap() = default;

CFXDCMap::~CFXDCMap()
{
    // The map never held the contexts' references: nothing is released.
    DeleteTemporary(
        [](IRKGuiDC2 *, CFXDC * a_pWrapper)
        {
            // With a context still set, the wrapper's destructor would run DeleteDC and release a
            // reference.
            a_pWrapper->m_pDC = nullptr;
            g_RKDeleteObject(a_pWrapper);
        });
    // Permanent wrappers belong to their owners; they only leave the map.
    RemovePermanent([](IRKGuiDC2 *, CFXDC *) {});
}

CFXDC * CFXDCMap::FromHandle(IRKGuiDC2 * a_pDC)
{
    if (!a_pDC)
        return nullptr;
    if (CFXDC * pWrapper = LookupPermanent(a_pDC))
        return pWrapper;
    if (CFXDC * pWrapper = LookupTemporary(a_pDC))
    {
        // A caller may have deleted or detached it: it serves its context again.
        pWrapper->m_pDC = a_pDC;
        return pWrapper;
    }
    CFXDC * pWrapper = g_RKNewObject<CFXDC>();
    pWrapper->m_pDC  = a_pDC;
    SetTemporary(a_pDC, pWrapper);
    return pWrapper;
}

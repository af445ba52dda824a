#ifndef TS_FXDC_H_INCLUDED
#define TS_FXDC_H_INCLUDED

// CFXDC wraps one device context of the GUI module the way CFXWnd wraps a
// window; CFXDCMap finds the wrapper of a context, so that one context always
// yields the same CFXDC: permanent wrappers were attached explicitly,
// temporary ones are made on the fly by FromHandle and live as long as the
// map (the module pools its contexts, so they stay few). The process's map
// belongs to CFXGui.
//
// A wrapper holds a reference of its context only through DeleteDC and its
// destructor, which release it: Attach takes over the caller's reference. A
// copy adds a reference of its own, so that the copy and its source each
// release one. Destroying the map releases nothing.

#include "winframe/ts_handlemap.h"
#include "winframe_export.h"

class IRKGuiDC2;

class WINFRAME_EXPORT CFXDC
{
public:
    CFXDC();
    CFXDC(CFXDC const & a_Other);
    CFXDC & operator=(CFXDC const & a_Other);
    // As DeleteDC.
    virtual ~CFXDC();

    // The map's wrapper (a temporary one when there is none); null for null.
    static CFXDC * FromHandle(IRKGuiDC2 * a_pDC);
    static CFXDC * FromHandlePermanent(IRKGuiDC2 * a_pDC);

    // False for null; stores the context and enters this wrapper as its
    // permanent one.
    bool Attach(IRKGuiDC2 * a_pDC);
    // Leaves the permanent map; no reference is released.
    IRKGuiDC2 * Detach();
    // False without a context; otherwise leaves the map and releases it.
    bool DeleteDC();

                operator IRKGuiDC2 *() const { return m_pDC; }
    IRKGuiDC2 * GetSafeHandle() const { return m_pDC; }
    // The null-safe form: null for a null wrapper.
    static IRKGuiDC2 * GetSafeHandle(CFXDC const * a_pDC) { return a_pDC ? a_pDC->m_pDC : nullptr; }

private:
    friend class CFXDCMap;
    IRKGuiDC2 * m_pDC;
};

class WINFRAME_EXPORT CFXDCMap : private TFXHandleMap<IRKGuiDC2, CFXDC>
{
    using Maps = TFXHandleMap<IRKGuiDC2, CFXDC>;

public:
    CFXDCMap();
    // Frees the temporary wrappers without releasing their contexts.
    ~CFXDCMap();
    CFXDCMap(CFXDCMap const &)             = delete;
    CFXDCMap & operator=(CFXDCMap const &) = delete;

    CFXDC * FromHandle(IRKGuiDC2 * a_pDC);
    using Maps::GetPermanentCount;
    using Maps::GetTemporaryCount;
    using Maps::LookupPermanent;
    // Ignored for a null context; inserts or replaces.
    using Maps::SetPermanent;
    // The permanent entry only; ignored for null.
    using Maps::RemoveHandle;
};

#endif

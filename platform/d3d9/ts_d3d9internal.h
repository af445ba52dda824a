#ifndef TS_D3D9INTERNAL_H_INCLUDED
#define TS_D3D9INTERNAL_H_INCLUDED

// The stand-in's inside, shared by its sources: the process-wide record the
// test side configures, the call counting every method starts with, and the
// counted object base every resource, query and D3DX object derives from.
// A new kind of object (cube and volume textures, effects, meshes) derives
// from TObject<its interface>, counts its methods with an ECall of its own
// (ts_d3d9control.h) and, when it belongs to the default pool, says so at
// construction so that Reset can refuse while it lives.

#include "ts_d3d9control.h"
#include "ts_d3d9pointermap.h"
#include "ts_d3dx9.h"

#include <cassert>
#include <string>
#include <vector>

namespace d3d9
{
    class CDevice;
    class CObjectCore;

    struct SAdapter
    {
        D3DADAPTER_IDENTIFIER9      m_Identifier;
        D3DCAPS9                    m_Caps;
        std::vector<D3DDISPLAYMODE> m_arrModes;
        bool                        m_bHasDisplayMemory = false;
        std::string                 m_strDisplayMemory;
    };

    struct SFailure
    {
        HRESULT m_Result   = D3D_OK;
        TSU32   m_u32Times = 0;
    };

    struct SFormatAnswer
    {
        D3DFORMAT       m_enuFormat;
        D3DRESOURCETYPE m_enuType;
        bool            m_bSupported;
    };

    struct SSystem
    {
        bool                  m_bDirect3D = true;
        bool                  m_bDxDiag   = true;
        std::vector<SAdapter> m_arrAdapters;
        SFailure              m_arrFailures[static_cast<TSU32>(ECall::Count)];
        // The methods whose failure is injected (a count of times above 0):
        // while there are none, a call asks no failure of its own.
        TSU32       m_u32ArmedFailures                            = 0;
        TSU64       m_arrCounts[static_cast<TSU32>(ECall::Count)] = {};
        TSU64       m_u64InvalidCalls                             = 0;
        SCallRecord m_arrLog[g_u32CallLogCapacity];
        // The calls logged since the log was last emptied: the newest is in
        // slot (m_u64Logged - 1) modulo the capacity.
        TSU64     m_u64Logged          = 0;
        CDevice * m_pLiveDevice        = nullptr;
        bool      m_bRefuseReset       = true;
        TSU32     m_u32EventNotYet     = 0;
        TSU32     m_u32OcclusionNotYet = 0;
        TSU32     m_u32OcclusionPixels = 0;
        bool      m_bOcclusionSet      = false; // the count above, not the drawn pixels
        TSU32     m_u32LiveObjects     = 0;
        // Every live stand-in object by the interface pointer it hands out,
        // so that a pointer is known as the stand-in's own (or refused)
        // without a run-time type test.
        TPointerMap<CObjectCore *> m_mapObjects;
        TSU64                      m_u64ReadOnlyWrites = 0;
        // Answers CheckDeviceFormat gives regardless of the format's layout.
        std::vector<SFormatAnswer> m_arrFormatAnswers;
    };

    // Watches a lock taken read-only: keeps the locked bytes and counts a
    // write when they changed by the unlock.
    class CReadOnlyWatch
    {
    public:
        void Begin(TSU32 a_u32Flags, TSU8 const * a_pBytes, std::size_t a_Size);
        void End();

    private:
        TSU8 const *      m_pBytes = nullptr;
        std::vector<TSU8> m_arrCopy;
    };

    // The one record of the process, set up on first use; once made it is
    // reached through a plain pointer (every method of the stand-in asks for
    // it), constant-initialised so that no order of static set-up matters.
    extern SSystem * g_pSystem;
    SSystem &        MakeSystemOnce();
    inline SSystem & System()
    {
        SSystem * pSystem = g_pSystem;
        return pSystem ? *pSystem : MakeSystemOnce();
    }

    static_assert((g_u32CallLogCapacity & (g_u32CallLogCapacity - 1)) == 0, "the log wraps by a mask");

    // Counts a method call and logs it. An injected failure of the method is
    // taken here: Injected() is then true and Injection() the code to return.
    // Inline, since every method of the stand-in starts with one: a count, a
    // record of six words in the ring and one test for injected failures.
    class CCall
    {
    public:
        CCall(ECall a_enuCall, std::uintptr_t a_Arg0 = 0, std::uintptr_t a_Arg1 = 0, std::uintptr_t a_Arg2 = 0,
              std::uintptr_t a_Arg3 = 0)
        {
            SSystem &   Sys     = System();
            TSU32 const u32Call = static_cast<TSU32>(a_enuCall);
            ++Sys.m_arrCounts[u32Call];
            m_pRecord               = &Sys.m_arrLog[Sys.m_u64Logged++ & (g_u32CallLogCapacity - 1)];
            m_pRecord->m_enuCall    = a_enuCall;
            m_pRecord->m_Result     = D3D_OK;
            m_pRecord->m_arrArgs[0] = a_Arg0;
            m_pRecord->m_arrArgs[1] = a_Arg1;
            m_pRecord->m_arrArgs[2] = a_Arg2;
            m_pRecord->m_arrArgs[3] = a_Arg3;
            if (Sys.m_u32ArmedFailures)
                TakeInjection(Sys, u32Call);
        }
        CCall(CCall const &)             = delete;
        CCall & operator=(CCall const &) = delete;

        bool    Injected() const { return m_bInjected; }
        HRESULT Injection() const { return m_InjectedResult; }
        // Records the result and hands it back. A later call may have
        // overwritten the slot when the log wrapped while this one ran; the
        // result then goes to that call's record, which is harmless for a
        // log that only keeps the newest calls.
        HRESULT Done(HRESULT a_Result)
        {
            m_pRecord->m_Result = a_Result;
            return a_Result;
        }
        // Records D3DERR_INVALIDCALL as a rejected argument and hands it back.
        HRESULT Invalid();

    private:
        // The method's injected failure, when one is armed for it.
        void TakeInjection(SSystem & a_System, TSU32 a_u32Call);

        SCallRecord * m_pRecord;
        bool          m_bInjected      = false;
        HRESULT       m_InjectedResult = D3D_OK;
    };

    // Pointer-sized argument of a float, for the log.
    std::uintptr_t g_FloatArg(TSF32 a_fValue);

    // Reference counts of a stand-in object. Public references are the
    // application's (AddRef/Release); internal ones are the device's own
    // (bindings, a child's hold on its device). The object goes when both
    // are 0.
    class CObjectCore
    {
    public:
        CObjectCore();
        CObjectCore(CObjectCore const &)             = delete;
        CObjectCore & operator=(CObjectCore const &) = delete;
        virtual ~CObjectCore();

        TSU32 AddPublic() { return ++m_u32Public; }
        TSU32 ReleasePublic();
        void  AddInternal() { ++m_u32Internal; }
        void  ReleaseInternal();
        TSU32 GetPublic() const { return m_u32Public; }

        CDevice * GetOwner() const { return m_pOwner; }
        // The interface the object implements, by the address of its tag.
        void const * Kind() const { return m_pKind; }
        // The device the object belongs to, and the object a binding holds
        // (a level of a texture answers with its texture).
        virtual CDevice *     Device() const { return m_pOwner; }
        virtual CObjectCore * HoldTarget() { return this; }

        // For the device's own buffers: the owner is known but not held (the
        // device holds them), and forgotten when the device goes first.
        void SetUnheldOwner(CDevice * a_pDevice) { m_pOwner = a_pDevice; }

    protected:
        // Called when the last public reference went; internal ones may
        // remain.
        virtual void OnLastPublicRelease() {}
        // Keeps the device alive while this object lives; counts the object
        // among the default pool's when `a_bDefaultPool`, and its bytes
        // against the adapter's display memory.
        void AttachToDevice(CDevice * a_pDevice, bool a_bDefaultPool, TSU64 a_u64VideoBytes = 0);
        void DetachFromDevice();

        // For TObject: records the object among the live ones, with its
        // interface pointer and kind, and takes it out again.
        void Register(IUnknown * a_pInterface, void const * a_pKind);
        void Unregister(IUnknown * a_pInterface);

    private:
        TSU32        m_u32Public     = 1;
        TSU32        m_u32Internal   = 0;
        CDevice *    m_pOwner        = nullptr;
        bool         m_bDefaultPool  = false;
        bool         m_bHeld         = false;
        TSU64        m_u64VideoBytes = 0;
        void const * m_pKind         = nullptr;
    };

    // One tag per interface: its address is the kind of the object that
    // implements it.
    template <typename I> inline constexpr char g_KindTag = 0;

    // Each interface has one stand-in class that implements it, so the
    // interface's tag names the class.
    template <typename I> class TObject : public I, public CObjectCore
    {
    public:
        using Interface = I;

        TObject() { Register(static_cast<I *>(this), &g_KindTag<I>); }
        ~TObject() override { Unregister(static_cast<I *>(this)); }
        TObject(TObject const &)             = delete;
        TObject & operator=(TObject const &) = delete;

        HRESULT QueryInterface(IID const &, void ** a_ppObject) override
        {
            if (a_ppObject)
                *a_ppObject = nullptr;
            return E_NOINTERFACE;
        }
        TSU32 AddRef() override { return AddPublic(); }
        TSU32 Release() override { return ReleasePublic(); }
    };

    // The stand-in object behind an interface pointer, or null for a pointer
    // the stand-in did not make.
    inline CObjectCore * g_GetCore(IUnknown * a_pObject)
    {
        CObjectCore * const * ppCore = System().m_mapObjects.Find(a_pObject);
        return ppCore ? *ppCore : nullptr;
    }

    // The stand-in object of class T behind an interface pointer, or null
    // for a pointer the stand-in did not make or an object of another kind.
    template <typename T> T * g_GetObject(IUnknown * a_pObject)
    {
        CObjectCore * pCore = g_GetCore(a_pObject);
        if (!pCore || pCore->Kind() != &g_KindTag<typename T::Interface>)
            return nullptr;
        assert(dynamic_cast<T *>(pCore));
        return static_cast<T *>(pCore);
    }

    // Memory layout of a format: bytes per block and the block's edge (1 for
    // pixel formats, 4 for the DXT formats). False for a format without a
    // memory layout (depth formats that cannot be locked count as having one).
    bool g_GetFormatLayout(D3DFORMAT a_enuFormat, TSU32 & a_u32BlockBytes, TSU32 & a_u32BlockEdge);
    bool g_IsDepthFormat(D3DFORMAT a_enuFormat);
    // The vendor formats "DF16", "DF24" (depth textures) and "NULL" (a
    // target without memory; backed by memory here). They have a layout,
    // but a device supports them only where a format answer says so: an
    // unanswered check refuses them and so does their creation.
    bool g_IsVendorFormat(D3DFORMAT a_enuFormat);
    bool g_IsVendorFormatAnswered(D3DFORMAT a_enuFormat);
    bool g_HasStencil(D3DFORMAT a_enuFormat);

    // The largest block of memory one resource may have.
    constexpr TSU64 g_u64MaxResourceBytes = 256ull << 20;

    // D3DXCreateBuffer (the same call recorded, injected and limited) with
    // the bytes handed over to the buffer instead of copied into a zeroed
    // one; a_arrBytes is left empty when the buffer was made.
    HRESULT g_CreateBufferOf(std::vector<TSU8> && a_arrBytes, ID3DXBuffer ** a_ppBuffer);
} // namespace d3d9

#endif

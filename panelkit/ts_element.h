#ifndef TS_ELEMENT_H_INCLUDED
#define TS_ELEMENT_H_INCLUDED

// CRKElement: the look of one part of a window. A nominal size, one image and
// one tint per interaction state (0 normal, 1 hot, 2 pushed, 3 disabled;
// frames use eight), extra images of which the first is the focus image, a
// font (null: the window's) and a default text format. The element holds one
// reference to every image and to its font; copies share them with a
// reference added. Elements live in their window's element array and are
// not counted themselves.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "bedrock/math/ts_color.h"
#include "panelkit/ts_guidevice.h"

// A short array of plain values kept inside its owner up to N of them, on
// the heap beyond: every window made copies its class's elements, each with
// its states and images, and most have no more than the default counts.
template <class T, std::size_t N> class TRKInlineArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    TRKInlineArray() = default;
    TRKInlineArray(std::size_t a_uCount, T const & a_Value) { resize(a_uCount, a_Value); }
    TRKInlineArray(TRKInlineArray const & a_Other) { Assign(a_Other); }
    TRKInlineArray(TRKInlineArray && a_Other) noexcept { Take(a_Other); }
    TRKInlineArray & operator=(TRKInlineArray const & a_Other)
    {
        if (this != &a_Other)
        {
            m_uSize = 0;
            Assign(a_Other);
        }
        return *this;
    }
    TRKInlineArray & operator=(TRKInlineArray && a_Other) noexcept
    {
        if (this != &a_Other)
        {
            Free();
            Take(a_Other);
        }
        return *this;
    }
    ~TRKInlineArray() { Free(); }

    std::size_t size() const { return m_uSize; }
    bool        empty() const { return m_uSize == 0; }
    T *         begin() { return Data(); }
    T *         end() { return Data() + m_uSize; }
    T const *   begin() const { return Data(); }
    T const *   end() const { return Data() + m_uSize; }
    T &         operator[](std::size_t a_uIndex) { return Data()[a_uIndex]; }
    T const &   operator[](std::size_t a_uIndex) const { return Data()[a_uIndex]; }
    T &         back() { return Data()[m_uSize - 1]; }
    void        pop_back() { --m_uSize; }
    void        clear() { m_uSize = 0; }
    void        resize(std::size_t a_uCount, T const & a_Value)
    {
        Reserve(a_uCount);
        for (std::size_t i = m_uSize; i < a_uCount; ++i)
            ::new (static_cast<void *>(Data() + i)) T(a_Value);
        m_uSize = a_uCount;
    }

private:
    T *       Data() { return m_pHeap ? m_pHeap : reinterpret_cast<T *>(m_acInline); }
    T const * Data() const { return m_pHeap ? m_pHeap : reinterpret_cast<T const *>(m_acInline); }
    void      Reserve(std::size_t a_uCount)
    {
        if (a_uCount <= (m_pHeap ? m_uCapacity : N))
            return;
        T * pNew = static_cast<T *>(::operator new(a_uCount * sizeof(T)));
        if (m_uSize)
            std::memcpy(static_cast<void *>(pNew), Data(), m_uSize * sizeof(T));
        ::operator delete(m_pHeap);
        m_pHeap     = pNew;
        m_uCapacity = a_uCount;
    }
    void Assign(TRKInlineArray const & a_Other)
    {
        Reserve(a_Other.m_uSize);
        if (a_Other.m_uSize)
            std::memcpy(static_cast<void *>(Data()), a_Other.Data(), a_Other.m_uSize * sizeof(T));
        m_uSize = a_Other.m_uSize;
    }
    // The other's values come here; it is left empty.
    void Take(TRKInlineArray & a_Other)
    {
        if (a_Other.m_pHeap)
        {
            m_pHeap             = a_Other.m_pHeap;
            m_uCapacity         = a_Other.m_uCapacity;
            a_Other.m_pHeap     = nullptr;
            a_Other.m_uCapacity = 0;
        }
        else if (a_Other.m_uSize)
            std::memcpy(static_cast<void *>(m_acInline), a_Other.m_acInline, a_Other.m_uSize * sizeof(T));
        m_uSize         = a_Other.m_uSize;
        a_Other.m_uSize = 0;
    }
    void Free()
    {
        ::operator delete(m_pHeap);
        m_pHeap     = nullptr;
        m_uCapacity = 0;
        m_uSize     = 0;
    }

    alignas(T) unsigned char m_acInline[N * sizeof(T)];
    T *         m_pHeap     = nullptr;
    std::size_t m_uSize     = 0;
    std::size_t m_uCapacity = 0;
};

class CRKElement : public IRKGuiElement2
{
public:
    static constexpr TSI32 DefaultStateCount = 4;

    CRKElement();
    CRKElement(CRKElement const & a_Other);
    CRKElement(CRKElement && a_Other) noexcept;
    CRKElement & operator=(CRKElement const & a_Other);
    CRKElement & operator=(CRKElement && a_Other) noexcept;
    ~CRKElement() override;

    bCString        GetNameA() override;
    bCUnicodeString GetNameW() override;
    TSI32           GetStateCount() override;
    bool            GetState(TSU32 a_u32Index, SRKGuiElementState * a_pOut) override;
    bool            SetState(TSU32 a_u32Index, SRKGuiElementState const * a_pIn) override;
    TSI32           GetImageCount() override;
    bool            GetImage(TSU32 a_u32Index, IRKGuiBitmap2 *& a_pOut) override;
    bool            SetImage(TSU32 a_u32Index, IRKGuiBitmap2 * const & a_pImage) override;
    TSU32           GetDrawFlags() override { return m_u32DrawFlags; }
    void            SetDrawFlags(TSU32 a_u32Flags) override { m_u32DrawFlags = a_u32Flags; }
    IRKGuiFont2 *   GetFont() override { return m_pFont; }
    TSU32           GetTextFormat() override { return m_u32TextFormat; }
    void            SetFont(IRKGuiFont2 * a_pFont) override;
    void            SetTextFormat(TSU32 a_u32Format) override { m_u32TextFormat = a_u32Format; }
    bCPoint         GetSize() override;
    void            SetSize(TSI32 a_iWidth, TSI32 a_iHeight) override;

    // --- what the module's drawing code reads ---------------------------------

    TSI32 GetWidth() const { return m_iWidth; }
    TSI32 GetHeight() const { return m_iHeight; }
    // Resizes the state array; new states are opaque black without image.
    void  SetStateCount(TSI32 a_iCount);
    TSI32 StateCount() const { return static_cast<TSI32>(m_arrStates.size()); }
    // The image of a state, no reference added; null outside the states.
    IRKGuiBitmap2 * GetStateImage(TSI32 a_iState) const
    {
        if (a_iState < 0 || a_iState >= StateCount())
            return nullptr;
        return m_arrStates[static_cast<std::size_t>(a_iState)].m_pImage;
    }
    // Replaces a state's image (the new one gains a reference); ignored
    // outside the states.
    void SetStateImage(TSI32 a_iState, IRKGuiBitmap2 * a_pImage);
    // A state's tint as 0xAARRGGBB; 0 outside the states.
    TSU32 GetStateColour(TSI32 a_iState) const;
    void  SetStateColour(TSI32 a_iState, bCByteAlphaColor const & a_Colour);
    // The same where the state has another tint; ignored outside the states.
    void ReplaceStateColour(TSI32 a_iState, bCByteAlphaColor const & a_Colour)
    {
        if (a_iState < 0 || a_iState >= StateCount())
            return;
        bCByteAlphaColor & Colour = m_arrStates[static_cast<std::size_t>(a_iState)].m_Colour;
        if (Colour.GetRed() != a_Colour.GetRed() || Colour.GetGreen() != a_Colour.GetGreen() ||
            Colour.GetBlue() != a_Colour.GetBlue() || Colour.GetAlpha() != a_Colour.GetAlpha())
            Colour = a_Colour;
    }
    // The extra image at the index, no reference added; null when missing.
    IRKGuiBitmap2 * GetExtraImage(TSI32 a_iIndex) const;

private:
    struct SState
    {
        bCByteAlphaColor m_Colour;
        IRKGuiBitmap2 *  m_pImage;
    };

    void AddReferences();
    void ReleaseAll();

    TSI32                                     m_iWidth;
    TSI32                                     m_iHeight;
    TSU32                                     m_u32TextFormat;
    TSU32                                     m_u32DrawFlags;
    TRKInlineArray<SState, DefaultStateCount> m_arrStates;
    TRKInlineArray<IRKGuiBitmap2 *, 1>        m_arrImages;
    IRKGuiFont2 *                             m_pFont;
};

// Swaps a counted pointer: the new one gains a reference, the old one loses
// one.
template <class T> void g_RKExchange(T *& a_pSlot, T * a_pNew)
{
    if (a_pNew)
        a_pNew->AddRef();
    T * pOld = a_pSlot;
    a_pSlot  = a_pNew;
    if (pOld)
        pOld->Release();
}

#endif

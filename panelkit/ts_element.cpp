/*
 * Holds the look of one part of a window: colours and images by state, extra images, a font, a
 * size and drawing flags. Images and the font are counted interfaces kept as raw pointers, and
 * each non-null slot owns one reference. Copying therefore adds references, moving hands them
 * over, and ReleaseAll gives them back for both the destructor and move assignment. Setters store
 * through g_RKExchange to keep that rule, while getters pass pointers out without adding a
 * reference.
 */
#include "panelkit/ts_element.h"

#include <utility>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_point.h"

namespace
{
    bCByteAlphaColor OpaqueBlack()
    {
        return bCByteAlphaColor(0, 0, 0, 255);
    }

    // The colour types' conversions, written out: a window's look is read
    // and set state by state and element by element, and their calls were
    // most of that work. Byte to float is b / 255 in double precision; float
    // to byte the integer part of f * 255, saturated (NaN gives 0).
    TSF32 StateColourPart(TSU8 a_u8Value)
    {
        // 255 gives 1.0 and 51 gives 0.2.
        return static_cast<TSF32>(a_u8Value / 255.0);
    }

    TSU8 StateColourByte(TSF32 a_fValue)
    {
        // 0.5 scales to 127.5 and gives 127. The test is written as a negated "greater than"
        // because comparisons with NaN are false, which sends NaN to 0; the upper limit is checked
        // before the cast, since converting a float outside the byte's range is undefined.
        TSF32 const fScaled = a_fValue * 255.0f;
        if (!(fScaled > 0.0f))
            return 0;
        return fScaled >= 255.0f ? 255 : static_cast<TSU8>(fScaled);
    }
} // namespace

// Starts with DefaultStateCount opaque black states without images, one empty extra image slot and
// no font, so there is no reference to give back yet.
CRKElement::CRKElement()
    : m_iWidth(0), m_iHeight(0), m_u32TextFormat(RK_DEFAULT_TEXT_FORMAT), m_u32DrawFlags(RK_DEFAULT_DRAW_FLAGS),
      m_arrStates(DefaultStateCount, SState{OpaqueBlack(), nullptr}), m_arrImages(1, nullptr), m_pFont(nullptr)
{
}

CRKElement::CRKElement(CRKElement const & a_Other)
    : IRKGuiElement2(), m_iWidth(a_Other.m_iWidth), m_iHeight(a_Other.m_iHeight),
      m_u32TextFormat(a_Other.m_u32TextFormat), m_u32DrawFlags(a_Other.m_u32DrawFlags),
      m_arrStates(a_Other.m_arrStates), m_arrImages(a_Other.m_arrImages), m_pFont(a_Other.m_pFont)
{
    // The arrays were copied as plain pointers; without these references both elements would
    // release the same one.
    AddReferences();
}

CRKElement::CRKElement(CRKElement && a_Other) noexcept
    : IRKGuiElement2(), m_iWidth(a_Other.m_iWidth), m_iHeight(a_Other.m_iHeight),
      m_u32TextFormat(a_Other.m_u32TextFormat), m_u32DrawFlags(a_Other.m_u32DrawFlags),
      m_arrStates(std::move(a_Other.m_arrStates)), m_arrImages(std::move(a_Other.m_arrImages)),
      m_pFont(std::exchange(a_Other.m_pFont, nullptr))
{
    // A moved-from vector need not be empty, so both are cleared to make sure that the source's
    // destructor releases nothing. The source is left without states or image slots, and no count
    // changes.
    a_Other.m_arrStates.clear();
    a_Other.m_arrImages.clear();
}

CRKElement & CRKElement::operator=(CRKElement const & a_Other)
{
    if (this != &a_Other)
    {
        // The copy takes its references before the old ones are released, so an image or font held
        // by both elements cannot drop to zero in between.
        CRKElement Copy(a_Other);
        *this = std::move(Copy);
    }
    return *this;
}

CRKElement & CRKElement::operator=(CRKElement && a_Other) noexcept
{
    if (this != &a_Other)
    {
        // The old references must go before the arrays are overwritten, or nothing would point to
        // them any more. The self test above matters here: a self move would release everything
        // the element is about to keep.
        ReleaseAll();
        m_iWidth        = a_Other.m_iWidth;
        m_iHeight       = a_Other.m_iHeight;
        m_u32TextFormat = a_Other.m_u32TextFormat;
        m_u32DrawFlags  = a_Other.m_u32DrawFlags;
        m_arrStates     = std::move(a_Other.m_arrStates);
        m_arrImages     = std::move(a_Other.m_arrImages);
        m_pFont         = std::exchange(a_Other.m_pFont, nullptr);
        a_Other.m_arrStates.clear();
        a_Other.m_arrImages.clear();
    }
    return *this;
}

CRKElement::~CRKElement()
{
    ReleaseAll();
}

// Adds one reference for each non-null slot, the counterpart of ReleaseAll; a new counted member
// has to appear in both.
void CRKElement::AddReferences()
{
    for (SState const & State : m_arrStates)
        if (State.m_pImage)
            State.m_pImage->AddRef();
    for (IRKGuiBitmap2 * pImage : m_arrImages)
        if (pImage)
            pImage->AddRef();
    if (m_pFont)
        m_pFont->AddRef();
}

void CRKElement::ReleaseAll()
{
    // Extra images, then state images, then the font.
    for (IRKGuiBitmap2 *& pImage : m_arrImages)
        if (IRKGuiBitmap2 * p = std::exchange(pImage, nullptr))
            p->Release();
    // Each slot is emptied before its Release, so a second pass, or code reached from the Release,
    // finds null there. The arrays keep their length.
    for (SState & State : m_arrStates)
        if (IRKGuiBitmap2 * p = std::exchange(State.m_pImage, nullptr))
            p->Release();
    if (IRKGuiFont2 * p = std::exchange(m_pFont, nullptr))
        p->Release();
}

bCString CRKElement::GetNameA()
{
    return bCString();
}

bCUnicodeString CRKElement::GetNameW()
{
    return bCUnicodeString();
}

TSI32 CRKElement::GetStateCount()
{
    return static_cast<TSI32>(m_arrStates.size());
}

// Fails without touching the output when the index is too large or the output is null. The image
// comes without an AddRef here, so a caller who keeps it needs a reference of his own.
bool CRKElement::GetState(TSU32 a_u32Index, SRKGuiElementState * a_pOut)
{
    if (a_u32Index >= m_arrStates.size() || !a_pOut)
        return false;
    SState const & State = m_arrStates[a_u32Index];
    a_pOut->m_pImage     = State.m_pImage;
    a_pOut->m_Color.SetRed(StateColourPart(State.m_Colour.GetRed()));
    a_pOut->m_Color.SetGreen(StateColourPart(State.m_Colour.GetGreen()));
    a_pOut->m_Color.SetBlue(StateColourPart(State.m_Colour.GetBlue()));
    a_pOut->m_Color.SetAlpha(StateColourPart(State.m_Colour.GetAlpha()));
    return true;
}

bool CRKElement::SetState(TSU32 a_u32Index, SRKGuiElementState const * a_pIn)
{
    if (a_u32Index >= m_arrStates.size() || !a_pIn)
        return false;
    // The colour is changed in place, part by part, with values outside 0 to 1 cut to the byte
    // range.
    SState &                  State  = m_arrStates[a_u32Index];
    bCFloatAlphaColor const & Colour = a_pIn->m_Color;
    State.m_Colour.SetRed(StateColourByte(Colour.GetRed()));
    State.m_Colour.SetGreen(StateColourByte(Colour.GetGreen()));
    State.m_Colour.SetBlue(StateColourByte(Colour.GetBlue()));
    State.m_Colour.SetAlpha(StateColourByte(Colour.GetAlpha()));
    // The slot must own a reference, because ReleaseAll will release it; a plain assignment would
    // also lose the old image's reference.
    g_RKExchange(State.m_pImage, a_pIn->m_pImage);
    return true;
}

TSI32 CRKElement::GetImageCount()
{
    return static_cast<TSI32>(m_arrImages.size());
}

// True means that the slot exists, not that it holds an image: the pointer may be null. On false
// the output keeps its former value.
bool CRKElement::GetImage(TSU32 a_u32Index, IRKGuiBitmap2 *& a_pOut)
{
    if (a_u32Index >= m_arrImages.size())
        return false;
    a_pOut = m_arrImages[a_u32Index];
    return true;
}

bool CRKElement::SetImage(TSU32 a_u32Index, IRKGuiBitmap2 * const & a_pImage)
{
    // Replaces the image of an existing slot and never adds one; null empties the slot.
    if (a_u32Index >= m_arrImages.size())
        return false;
    g_RKExchange(m_arrImages[a_u32Index], a_pImage);
    return true;
}

void CRKElement::SetFont(IRKGuiFont2 * a_pFont)
{
    g_RKExchange(m_pFont, a_pFont);
}

bCPoint CRKElement::GetSize()
{
    return bCPoint(m_iWidth, m_iHeight);
}

void CRKElement::SetSize(TSI32 a_iWidth, TSI32 a_iHeight)
{
    m_iWidth  = a_iWidth;
    m_iHeight = a_iHeight;
}

// A negative count is ignored, and 0 leaves an element without states, which the state accessors
// then refuse.
void CRKElement::SetStateCount(TSI32 a_iCount)
{
    if (a_iCount < 0)
        return;
    while (static_cast<TSI32>(m_arrStates.size()) > a_iCount)
    {
        // A state does not release its image when it is destroyed, so shrinking works from the
        // back and releases each image first. From 4 states to 2, states 3 and 2 go, and the
        // resize below has nothing left to do; when growing, it adds opaque black states without
        // images.
        if (IRKGuiBitmap2 * p = m_arrStates.back().m_pImage)
            p->Release();
        m_arrStates.pop_back();
    }
    m_arrStates.resize(static_cast<std::size_t>(a_iCount), SState{OpaqueBlack(), nullptr});
}

void CRKElement::SetStateImage(TSI32 a_iState, IRKGuiBitmap2 * a_pImage)
{
    // The index is signed here, so negative values need their own test before the cast to an
    // unsigned size.
    if (a_iState < 0 || a_iState >= static_cast<TSI32>(m_arrStates.size()))
        return;
    g_RKExchange(m_arrStates[static_cast<std::size_t>(a_iState)].m_pImage, a_pImage);
}

TSU32 CRKElement::GetStateColour(TSI32 a_iState) const
{
    // A missing state answers 0, the same value as a fully transparent black one, so callers
    // cannot tell the two apart.
    if (a_iState < 0 || a_iState >= static_cast<TSI32>(m_arrStates.size()))
        return 0;
    return m_arrStates[static_cast<std::size_t>(a_iState)].m_Colour.GetColor_ARGB_8888();
}

void CRKElement::SetStateColour(TSI32 a_iState, bCByteAlphaColor const & a_Colour)
{
    if (a_iState < 0 || a_iState >= static_cast<TSI32>(m_arrStates.size()))
        return;
    m_arrStates[static_cast<std::size_t>(a_iState)].m_Colour = a_Colour;
}

IRKGuiBitmap2 * CRKElement::GetExtraImage(TSI32 a_iIndex) const
{
    // Null stands for a missing slot as well as for an empty one, and no reference is added for
    // the caller.
    if (a_iIndex < 0 || a_iIndex >= static_cast<TSI32>(m_arrImages.size()))
        return nullptr;
    return m_arrImages[static_cast<std::size_t>(a_iIndex)];
}

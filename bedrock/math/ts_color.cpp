/*
 * Implements the byte, float and HSV colour classes and the conversions between them, the palette,
 * packed pixels and stream blocks. The arithmetic is written once as a macro and expanded for each
 * class; it visits the channels through ForEachChannel and leaves the per-channel rule to
 * overloads chosen by channel type. The converting constructors hand over to SetColor, where
 * palette colours start as bytes and HSV reaches bytes by way of bCFloatColor. The alpha classes
 * let their base set the three colour channels and then deal with alpha themselves. Streaming goes
 * through WriteBlock and ReadBlock on a block of fixed size, and a short read leaves the colour as
 * it was. The palette and the channel tables are constant, so colours share no state that changes.
 */
#include "bedrock/math/ts_color.h"

#include "bedrock/kernel/ts_codec.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"

#include <cstring>

namespace
{
    // A bare aggregate of three bytes, so that the table below can be written as nested braces.
    // The table is indexed directly by the enumerator's value, which makes the order of its rows
    // significant.
    struct SPaletteEntry
    {
        TSU8 r, g, b;
    };

    // Values 1..50 of the palette; index 0 is black.
    SPaletteEntry const s_arrPalette[bCColorBase::bEColor_Count] = {
        {0, 0, 0},       {255, 255, 255}, {192, 192, 192}, {175, 175, 175}, {127, 127, 127}, {79, 79, 79},
        {211, 211, 211}, {128, 138, 135}, {128, 128, 105}, {255, 0, 0},     {175, 0, 0},     {127, 0, 0},
        {79, 0, 0},      {0, 255, 0},     {0, 175, 0},     {0, 127, 0},     {0, 79, 0},      {0, 0, 255},
        {0, 0, 175},     {0, 0, 127},     {0, 0, 79},      {0, 255, 255},   {0, 175, 175},   {0, 127, 127},
        {0, 79, 79},     {255, 255, 0},   {175, 175, 0},   {127, 127, 0},   {79, 79, 0},     {255, 0, 255},
        {175, 0, 175},   {127, 0, 127},   {79, 0, 79},     {41, 36, 33},    {255, 128, 0},   {237, 145, 33},
        {59, 94, 43},    {8, 46, 84},     {135, 206, 235}, {70, 130, 180},  {127, 255, 212}, {255, 215, 0},
        {218, 112, 214}, {160, 32, 240},  {143, 94, 153},  {128, 42, 42},   {135, 66, 31},   {115, 61, 26},
        {163, 148, 128}, {255, 125, 64},  {240, 230, 140},
    };

    // Per-channel arithmetic. Byte channels wrap modulo 256 on plain addition
    // and subtraction and saturate on the clamped forms; float channels are
    // plain floats, clamped to [0, 1] only where asked.
    TSU8 ClampChannel(TSU8 a_u8Value)
    {
        // A byte cannot leave 0..255, so there is nothing to clamp. The overload exists so that
        // the shared Clamp compiles for byte and float channels alike.
        return a_u8Value;
    }
    TSF32 ClampChannel(TSF32 a_fValue)
    {
        // 1.5 becomes 1 and -0.2 becomes 0. NaN fails both comparisons and is returned unchanged.
        return a_fValue > 1.0f ? 1.0f : (a_fValue < 0.0f ? 0.0f : a_fValue);
    }
    TSU8 InvertChannel(TSU8 a_u8Value)
    {
        // The subtraction runs in int and stays within 0..255, so the cast loses nothing: 200
        // becomes 55, and inverting again gives 200.
        return static_cast<TSU8>(255 - a_u8Value);
    }
    TSF32 InvertChannel(TSF32 a_fValue)
    {
        // No clamping: a channel of 1.5 becomes -0.5, and inverting that gives 1.5 again.
        return 1.0f - a_fValue;
    }
    TSU8 AddChannel(TSU8 a_u8A, TSU8 a_u8B)
    {
        // The sum is formed in int and the cast keeps its low eight bits: 200 + 100 = 300 becomes
        // 44.
        return static_cast<TSU8>(a_u8A + a_u8B);
    }
    TSF32 AddChannel(TSF32 a_fA, TSF32 a_fB)
    {
        // The sum may pass 1 and stays there until someone calls Clamp or Normalize.
        return a_fA + a_fB;
    }
    TSU8 SubChannel(TSU8 a_u8A, TSU8 a_u8B)
    {
        // 10 - 20 = -10 wraps to 246 in the cast.
        return static_cast<TSU8>(a_u8A - a_u8B);
    }
    TSF32 SubChannel(TSF32 a_fA, TSF32 a_fB)
    {
        return a_fA - a_fB;
    }
    TSU8 AddClampedChannel(TSU8 a_u8A, TSU8 a_u8B)
    {
        // Compares the room left above a_u8A with a_u8B before adding. For 200 + 100 the room is
        // 55, less than 100, so the result is 255; for 200 + 55 it is just enough and the plain
        // sum is used.
        return 255 - a_u8A < a_u8B ? 255 : static_cast<TSU8>(a_u8A + a_u8B);
    }
    TSF32 AddClampedChannel(TSF32 a_fA, TSF32 a_fB)
    {
        // Clamps at both ends, so a negative operand cannot take the result below 0 either.
        return ClampChannel(a_fA + a_fB);
    }
    TSU8 SubClampedChannel(TSU8 a_u8A, TSU8 a_u8B)
    {
        // Checked before subtracting, so 10 - 20 gives 0 and not the wrapped 246.
        return a_u8A < a_u8B ? 0 : static_cast<TSU8>(a_u8A - a_u8B);
    }
    TSF32 SubClampedChannel(TSF32 a_fA, TSF32 a_fB)
    {
        return ClampChannel(a_fA - a_fB);
    }
    // Byte products scale by 255, so that a factor of 255 keeps the channel
    // and multiplying by another byte colour modulates it.
    TSU8 MultiplyChannel(TSU8 a_u8A, TSU8 a_u8B)
    {
        // Widened to 32 bits for the product, which is at most 255 * 255 = 65025. The division
        // truncates: 128 * 128 = 16384 gives 64.
        return static_cast<TSU8>((static_cast<TSU32>(a_u8A) * a_u8B) / 255u);
    }
    TSF32 MultiplyChannel(TSF32 a_fA, TSF32 a_fB)
    {
        return a_fA * a_fB;
    }

    // The factor that a division multiplies by; false when there is none (a
    // byte divisor of 0 leaves the colour unchanged).
    bool DivisionFactor(TSU8 a_u8Divisor, TSU8 & a_u8Factor)
    {
        // Rejects zero before the integer division below, which would otherwise be undefined. The
        // caller then skips the multiplication.
        if (a_u8Divisor == 0)
            return false;
        // The reciprocal on the 255 scale, truncated. Divisor 2 gives 127, and a channel of 200
        // then becomes 200 * 127 / 255 = 99. Divisor 1 gives 255 and changes nothing, while any
        // divisor from 128 up gives 1, which takes each channel below 255 to 0.
        a_u8Factor = static_cast<TSU8>(255 / a_u8Divisor);
        return true;
    }
    bool DivisionFactor(TSF32 a_fDivisor, TSF32 & a_fFactor)
    {
        // Reports a factor for any divisor; a zero divisor gives an infinite one under IEEE
        // arithmetic, and the multiplication still takes place.
        a_fFactor = 1.0f / a_fDivisor;
        return true;
    }

    void PutFloat(TSU8 * a_pDest, TSF32 a_fValue)
    {
        // Copies the bit pattern through memcpy, because reading a float through an integer
        // pointer would break the aliasing rules. Writing the integer in little-endian order keeps
        // the stored form independent of the machine.
        TSU32 u32Bits;
        std::memcpy(&u32Bits, &a_fValue, 4);
        g_PutU32LE(a_pDest, u32Bits);
    }
    TSF32 TakeFloat(TSU8 const * a_pSource)
    {
        // The reverse of PutFloat: it restores the exact bit pattern, so values outside 0..1 come
        // back as they were stored.
        TSU32 const u32Bits = g_GetU32LE(a_pSource);
        TSF32       fValue;
        std::memcpy(&fValue, &u32Bits, 4);
        return fValue;
    }

} // namespace

// ---------------------------------------------------------------------------
// Palette and channel conversions

void bCColorBase::GetPaletteColor(bEColor a_enuColor, TSU8 & a_u8Red, TSU8 & a_u8Green, TSU8 & a_u8Blue)
{
    // Taken as a signed number so that the range test below catches negative values as well as
    // values past the end of the table.
    TSI32 const           iIndex = static_cast<TSI32>(a_enuColor);
    // Zero and any index outside the table fall back to entry 0, black, so a bad enumerator never
    // reads beyond the array.
    SPaletteEntry const & Entry =
        (iIndex > 0 && iIndex < static_cast<TSI32>(bEColor_Count)) ? s_arrPalette[iIndex] : s_arrPalette[0];
    a_u8Red   = Entry.r;
    a_u8Green = Entry.g;
    a_u8Blue  = Entry.b;
}

TSF32 bCColorBase::ByteToFloat(TSU8 a_u8Value)
{
    // Divides in double and rounds once to float. 0 gives exactly 0 and 255 gives exactly 1.
    return static_cast<TSF32>(a_u8Value / 255.0);
}

TSU8 bCColorBase::FloatToByte(TSF32 a_fValue)
{
    // Scales by 255 and later drops the fraction, so 0.5 gives 127.5 and then 127. The two range
    // checks must come before the cast, because converting a float that does not fit the byte type
    // is undefined in C++.
    TSF32 const fScaled = a_fValue * 255.0f;
    // Written as a negated comparison so that NaN takes this branch too; a plain <= 0 would let it
    // through to the cast.
    if (!(fScaled > 0.0f)) // negative, zero and NaN
        return 0;
    // Catches everything from 1.0 upwards, infinity included.
    if (fScaled >= 255.0f)
        return 255;
    return static_cast<TSU8>(fScaled);
}

// ---------------------------------------------------------------------------
// The arithmetic family, the same for every colour class.

#define TS_COLOR_FAMILY_DEFINITIONS(C, S)                                                                              \
    void C::Clear()                                                                                                    \
    {                                                                                                                  \
        ForEachChannel([](S & a_Value) { a_Value = 0; });                                                              \
    }                                                                                                                  \
    void C::Clamp()                                                                                                    \
    {                                                                                                                  \
        ForEachChannel([](S & a_Value) { a_Value = ClampChannel(a_Value); });                                          \
    }                                                                                                                  \
    void C::GetClamped(C & a_Out) const                                                                                \
    {                                                                                                                  \
        a_Out = GetClamped();                                                                                          \
    }                                                                                                                  \
    C C::GetClamped() const                                                                                            \
    {                                                                                                                  \
        C Result(*this);                                                                                               \
        Result.Clamp();                                                                                                \
        return Result;                                                                                                 \
    }                                                                                                                  \
    void C::Invert()                                                                                                   \
    {                                                                                                                  \
        ForEachChannel([](S & a_Value) { a_Value = InvertChannel(a_Value); });                                         \
    }                                                                                                                  \
    void C::GetInverted(C & a_Out) const                                                                               \
    {                                                                                                                  \
        a_Out = GetInverted();                                                                                         \
    }                                                                                                                  \
    C C::GetInverted() const                                                                                           \
    {                                                                                                                  \
        C Result(*this);                                                                                               \
        Result.Invert();                                                                                               \
        return Result;                                                                                                 \
    }                                                                                                                  \
    C C::operator~() const                                                                                             \
    {                                                                                                                  \
        return GetInverted();                                                                                          \
    }                                                                                                                  \
    C C::operator-() const                                                                                             \
    {                                                                                                                  \
        return GetInverted();                                                                                          \
    }                                                                                                                  \
    void C::Add(C const & a_Other)                                                                                     \
    {                                                                                                                  \
        ForEachChannel(a_Other, [](S & a_A, S a_B) { a_A = AddChannel(a_A, a_B); });                                   \
    }                                                                                                                  \
    void C::GetSum(C const & a_Other, C & a_Out) const                                                                 \
    {                                                                                                                  \
        a_Out = GetSum(a_Other);                                                                                       \
    }                                                                                                                  \
    C C::GetSum(C const & a_Other) const                                                                               \
    {                                                                                                                  \
        C Result(*this);                                                                                               \
        Result.Add(a_Other);                                                                                           \
        return Result;                                                                                                 \
    }                                                                                                                  \
    C & C::operator+=(C const & a_Other)                                                                               \
    {                                                                                                                  \
        Add(a_Other);                                                                                                  \
        return *this;                                                                                                  \
    }                                                                                                                  \
    C C::operator+(C const & a_Other) const                                                                            \
    {                                                                                                                  \
        return GetSum(a_Other);                                                                                        \
    }                                                                                                                  \
    void C::Sub(C const & a_Other)                                                                                     \
    {                                                                                                                  \
        ForEachChannel(a_Other, [](S & a_A, S a_B) { a_A = SubChannel(a_A, a_B); });                                   \
    }                                                                                                                  \
    void C::GetDifference(C const & a_Other, C & a_Out) const                                                          \
    {                                                                                                                  \
        a_Out = GetDifference(a_Other);                                                                                \
    }                                                                                                                  \
    C C::GetDifference(C const & a_Other) const                                                                        \
    {                                                                                                                  \
        C Result(*this);                                                                                               \
        Result.Sub(a_Other);                                                                                           \
        return Result;                                                                                                 \
    }                                                                                                                  \
    C & C::operator-=(C const & a_Other)                                                                               \
    {                                                                                                                  \
        Sub(a_Other);                                                                                                  \
        return *this;                                                                                                  \
    }                                                                                                                  \
    C C::operator-(C const & a_Other) const                                                                            \
    {                                                                                                                  \
        return GetDifference(a_Other);                                                                                 \
    }                                                                                                                  \
    void C::AddClamped(C const & a_Other)                                                                              \
    {                                                                                                                  \
        ForEachChannel(a_Other, [](S & a_A, S a_B) { a_A = AddClampedChannel(a_A, a_B); });                            \
    }                                                                                                                  \
    void C::SubClamped(C const & a_Other)                                                                              \
    {                                                                                                                  \
        ForEachChannel(a_Other, [](S & a_A, S a_B) { a_A = SubClampedChannel(a_A, a_B); });                            \
    }                                                                                                                  \
    void C::Multiply(S a_Factor)                                                                                       \
    {                                                                                                                  \
        ForEachChannel([a_Factor](S & a_Value) { a_Value = MultiplyChannel(a_Value, a_Factor); });                     \
    }                                                                                                                  \
    void C::Multiply(C const & a_Other)                                                                                \
    {                                                                                                                  \
        ForEachChannel(a_Other, [](S & a_A, S a_B) { a_A = MultiplyChannel(a_A, a_B); });                              \
    }                                                                                                                  \
    void C::GetProduct(S a_Factor, C & a_Out) const                                                                    \
    {                                                                                                                  \
        a_Out = GetProduct(a_Factor);                                                                                  \
    }                                                                                                                  \
    C C::GetProduct(S a_Factor) const                                                                                  \
    {                                                                                                                  \
        C Result(*this);                                                                                               \
        Result.Multiply(a_Factor);                                                                                     \
        return Result;                                                                                                 \
    }                                                                                                                  \
    void C::GetProduct(C const & a_Other, C & a_Out) const                                                             \
    {                                                                                                                  \
        a_Out = GetProduct(a_Other);                                                                                   \
    }                                                                                                                  \
    C C::GetProduct(C const & a_Other) const                                                                           \
    {                                                                                                                  \
        C Result(*this);                                                                                               \
        Result.Multiply(a_Other);                                                                                      \
        return Result;                                                                                                 \
    }                                                                                                                  \
    C & C::operator*=(S a_Factor)                                                                                      \
    {                                                                                                                  \
        Multiply(a_Factor);                                                                                            \
        return *this;                                                                                                  \
    }                                                                                                                  \
    C C::operator*(S a_Factor) const                                                                                   \
    {                                                                                                                  \
        return GetProduct(a_Factor);                                                                                   \
    }                                                                                                                  \
    C & C::operator*=(C const & a_Other)                                                                               \
    {                                                                                                                  \
        Multiply(a_Other);                                                                                             \
        return *this;                                                                                                  \
    }                                                                                                                  \
    C C::operator*(C const & a_Other) const                                                                            \
    {                                                                                                                  \
        return GetProduct(a_Other);                                                                                    \
    }                                                                                                                  \
    C & C::operator/=(S a_Divisor)                                                                                     \
    {                                                                                                                  \
        S Factor;                                                                                                      \
        if (DivisionFactor(a_Divisor, Factor))                                                                         \
            Multiply(Factor);                                                                                          \
        return *this;                                                                                                  \
    }                                                                                                                  \
    C C::operator/(S a_Divisor) const                                                                                  \
    {                                                                                                                  \
        C Result(*this);                                                                                               \
        Result /= a_Divisor;                                                                                           \
        return Result;                                                                                                 \
    }                                                                                                                  \
    TSBool C::IsEqual(C const & a_Other) const                                                                         \
    {                                                                                                                  \
        TSBool bEqual = TSTrue;                                                                                        \
        C      Copy(*this);                                                                                            \
        Copy.ForEachChannel(a_Other, [&bEqual](S & a_A, S a_B) { bEqual = bEqual && a_A == a_B; });                    \
        return bEqual;                                                                                                 \
    }                                                                                                                  \
    TSBool C::operator==(C const & a_Other) const                                                                      \
    {                                                                                                                  \
        return IsEqual(a_Other);                                                                                       \
    }                                                                                                                  \
    TSBool C::operator!=(C const & a_Other) const                                                                      \
    {                                                                                                                  \
        return !IsEqual(a_Other);                                                                                      \
    }                                                                                                                  \
    bCOStream & C::operator>>(bCOStream & a_Stream) const                                                              \
    {                                                                                                                  \
        TSU8 arrBlock[EStreamSize];                                                                                    \
        WriteBlock(arrBlock);                                                                                          \
        if (a_Stream.Write(static_cast<void const *>(arrBlock), EStreamSize) != EStreamSize)                           \
            a_Stream.SetWriteFailed();                                                                                 \
        return a_Stream;                                                                                               \
    }                                                                                                                  \
    bCIStream & C::operator<<(bCIStream & a_Stream)                                                                    \
    {                                                                                                                  \
        TSU8 arrBlock[EStreamSize];                                                                                    \
        if (a_Stream.Read(static_cast<void *>(arrBlock), EStreamSize) != EStreamSize)                                  \
            a_Stream.SetFailed();                                                                                      \
        else                                                                                                           \
            ReadBlock(arrBlock);                                                                                       \
        return a_Stream;                                                                                               \
    }

// Gives a class its two channel walks from one list of member pointers. The one-colour form passes
// a writable reference. The two-colour form pairs each channel with the same channel of a_Other,
// and the family's lambdas take that second value by copy, so adding a colour to itself works:
// each channel is read before it is written. Neither form is const, which is why IsEqual walks
// over a copy of the colour.
#define TS_COLOR_CHANNELS(C, S, ...)                                                                                   \
    template <class F> void C::ForEachChannel(F a_Func)                                                                \
    {                                                                                                                  \
        static S C::*const s_arrChannels[] = {__VA_ARGS__};                                                            \
        for (S C::*pChannel : s_arrChannels)                                                                           \
            a_Func(this->*pChannel);                                                                                   \
    }                                                                                                                  \
    template <class F> void C::ForEachChannel(C const & a_Other, F a_Func)                                             \
    {                                                                                                                  \
        static S C::*const s_arrChannels[] = {__VA_ARGS__};                                                            \
        for (S C::*pChannel : s_arrChannels)                                                                           \
            a_Func(this->*pChannel, a_Other.*pChannel);                                                                \
    }

// These lists decide what the shared arithmetic touches. Alpha is listed for both alpha classes,
// so Invert, Add, Multiply and the comparisons include it: inverting an opaque colour makes it
// fully transparent. HSV lists hue beside saturation and value, so hue is scaled and clamped like
// any other channel. A channel missing from a list would be skipped by every family operation,
// IsEqual included.
TS_COLOR_CHANNELS(bCByteColor, TSU8, &bCByteColor::m_u8Red, &bCByteColor::m_u8Green, &bCByteColor::m_u8Blue)
TS_COLOR_CHANNELS(bCByteAlphaColor, TSU8, &bCByteAlphaColor::m_u8Red, &bCByteAlphaColor::m_u8Green,
                  &bCByteAlphaColor::m_u8Blue, &bCByteAlphaColor::m_u8Alpha)
TS_COLOR_CHANNELS(bCFloatColor, TSF32, &bCFloatColor::m_fRed, &bCFloatColor::m_fGreen, &bCFloatColor::m_fBlue)
TS_COLOR_CHANNELS(bCFloatAlphaColor, TSF32, &bCFloatAlphaColor::m_fRed, &bCFloatAlphaColor::m_fGreen,
                  &bCFloatAlphaColor::m_fBlue, &bCFloatAlphaColor::m_fAlpha)
TS_COLOR_CHANNELS(bCFloatColorHSV, TSF32, &bCFloatColorHSV::m_fHue, &bCFloatColorHSV::m_fSaturation,
                  &bCFloatColorHSV::m_fValue)

TS_COLOR_FAMILY_DEFINITIONS(bCByteColor, TSU8)
TS_COLOR_FAMILY_DEFINITIONS(bCByteAlphaColor, TSU8)
TS_COLOR_FAMILY_DEFINITIONS(bCFloatColor, TSF32)
TS_COLOR_FAMILY_DEFINITIONS(bCFloatAlphaColor, TSF32)
TS_COLOR_FAMILY_DEFINITIONS(bCFloatColorHSV, TSF32)

// ---------------------------------------------------------------------------
// bCByteColor

bCByteColor::bCByteColor() : m_u8Red(0), m_u8Green(0), m_u8Blue(0) {}
bCByteColor::bCByteColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue)
    : m_u8Red(a_u8Red), m_u8Green(a_u8Green), m_u8Blue(a_u8Blue)
{
}
// There is no initialiser list, so this and the converting constructors below depend on SetColor
// writing all three channels.
bCByteColor::bCByteColor(bEColor a_enuColor)
{
    SetColor(a_enuColor);
}
// Alpha is dropped without being blended in; the colour channels are copied as they are.
bCByteColor::bCByteColor(bCByteAlphaColor const & a_Color)
{
    SetColor(a_Color);
}
bCByteColor::bCByteColor(bCFloatColor const & a_Color)
{
    SetColor(a_Color);
}
bCByteColor::bCByteColor(bCFloatAlphaColor const & a_Color)
{
    SetColor(a_Color);
}
bCByteColor::bCByteColor(bCFloatColorHSV const & a_Color)
{
    SetColor(a_Color);
}

void bCByteColor::SetColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue)
{
    m_u8Red   = a_u8Red;
    m_u8Green = a_u8Green;
    m_u8Blue  = a_u8Blue;
}
void bCByteColor::SetColor(bEColor a_enuColor)
{
    // The members themselves are the output arguments, so the palette lookup writes straight into
    // this colour, black included when the enumerator is out of range.
    GetPaletteColor(a_enuColor, m_u8Red, m_u8Green, m_u8Blue);
}
void bCByteColor::SetColor(bCByteColor const & a_Color)
{
    // The channels travel by value, so a colour may be set from itself.
    SetColor(a_Color.m_u8Red, a_Color.m_u8Green, a_Color.m_u8Blue);
}
void bCByteColor::SetColor(bCByteAlphaColor const & a_Color)
{
    SetColor(a_Color.GetRed(), a_Color.GetGreen(), a_Color.GetBlue());
}
void bCByteColor::SetColor(bCFloatColor const & a_Color)
{
    // Each channel is limited on its own: (2.0, 0.5, -1.0) becomes (255, 127, 0). To keep the
    // proportions of a colour beyond 1, call Normalize on the float colour first, which rescales
    // it instead of cutting it off.
    SetColor(FloatToByte(a_Color.GetRed()), FloatToByte(a_Color.GetGreen()), FloatToByte(a_Color.GetBlue()));
}
void bCByteColor::SetColor(bCFloatAlphaColor const & a_Color)
{
    // The cast is needed to pick the bCFloatColor overload. Without it the argument would match
    // this very overload best, and the call would recurse without end.
    SetColor(static_cast<bCFloatColor const &>(a_Color));
}
void bCByteColor::SetColor(bCFloatColorHSV const & a_Color)
{
    // Converts to float RGB first, since the sector arithmetic for hue lives in bCFloatColor
    // alone; the bytes then follow from the float overload.
    SetColor(bCFloatColor(a_Color));
}

TSU16 bCByteColor::GetColor_RGB_555() const
{
    // Keeps the top five bits of each channel and leaves bit 15 clear, which GetColor_ARGB_1555
    // relies on when it adds its alpha bit. Example: (255, 128, 8) gives 31, 16 and 1, packed as
    // 0x7E01.
    return static_cast<TSU16>(((m_u8Red >> 3) << 10) | ((m_u8Green >> 3) << 5) | (m_u8Blue >> 3));
}
void bCByteColor::GetColor_RGB_555(TSU16 & a_u16Out) const
{
    a_u16Out = GetColor_RGB_555();
}
TSU16 bCByteColor::GetColor_RGB_565() const
{
    // Green keeps six bits here, so it is shifted down by 2 only and red moves up by one place.
    // The same (255, 128, 8) gives 31, 32 and 1, packed as 0xFC01.
    return static_cast<TSU16>(((m_u8Red >> 3) << 11) | ((m_u8Green >> 2) << 5) | (m_u8Blue >> 3));
}
void bCByteColor::GetColor_RGB_565(TSU16 & a_u16Out) const
{
    a_u16Out = GetColor_RGB_565();
}
void bCByteColor::SetColor_RGB_555(TSU16 a_u16Value)
{
    // One shift moves each field straight to the top of its byte, and the mask removes the
    // neighbouring field. 0x7E01 gives (248, 128, 8). The low three bits stay zero and are not
    // filled from the high ones, so full intensity comes back as 248 rather than 255. Bit 15 is
    // masked away, which lets the ARGB_1555 setter reuse this.
    m_u8Red   = static_cast<TSU8>((a_u16Value >> 7) & 0xF8);
    m_u8Green = static_cast<TSU8>((a_u16Value >> 2) & 0xF8);
    // The mask drops the green and red bits that the left shift moves above the byte.
    m_u8Blue  = static_cast<TSU8>((a_u16Value << 3) & 0xFF);
}
void bCByteColor::SetColor_RGB_565(TSU16 a_u16Value)
{
    // The counterpart for 5, 6 and 5 bits: 0xFC01 gives (248, 128, 8). The green mask is 0xFC
    // because six bits are kept, so its highest value is 252 while red and blue reach 248.
    m_u8Red   = static_cast<TSU8>((a_u16Value >> 8) & 0xF8);
    m_u8Green = static_cast<TSU8>((a_u16Value >> 3) & 0xFC);
    m_u8Blue  = static_cast<TSU8>((a_u16Value << 3) & 0xFF);
}

void bCByteColor::SetBlend(bCByteColor const & a_From, bCByteColor const & a_To, TSI32 a_iTotal, TSI32 a_iPart)
{
    // A total of zero or less has no meaningful fraction and would divide by zero below, so the
    // start colour is used unchanged.
    if (a_iTotal <= 0)
    {
        SetColor(a_From);
        return;
    }
    // Limits the part to 0..a_iTotal. Both weights in Blend are therefore never negative and
    // always add up to a_iTotal, which keeps the result between 0 and 255.
    TSI64 const iPart = a_iPart < 0 ? 0 : (a_iPart > a_iTotal ? a_iTotal : a_iPart);
    auto        Blend = [a_iTotal, iPart](TSU8 a_u8From, TSU8 a_u8To)
    {
        // Fixed-point arithmetic with eight fraction bits: the channel is scaled by 256, divided
        // into a_iTotal steps and multiplied by its weight. From 100 to 200 with total 4 and part
        // 1 this gives 6400 * 3 = 19200 here and 12800 * 1 below.
        TSI64 const iFrom = ((static_cast<TSI64>(a_u8From) * 256) / a_iTotal) * (a_iTotal - iPart);
        TSI64 const iTo   = ((static_cast<TSI64>(a_u8To) * 256) / a_iTotal) * iPart;
        // The sum 19200 + 12800 = 32000 shifted down by 8 is 125, a quarter of the way from 100 to
        // 200. The divisions above truncate before the weights are applied, so with a large total
        // the result can lie slightly under the exact value: 255 to 255 with total 1000 gives 65 *
        // 1000 = 65000 and then 253.
        TSI64 const iSum  = (iFrom + iTo) >> 8;
        return static_cast<TSU8>(iSum > 255 ? 255 : iSum);
    };
    // All three results are computed as arguments before SetColor stores any of them, so a_From or
    // a_To may be this colour itself.
    SetColor(Blend(a_From.m_u8Red, a_To.m_u8Red), Blend(a_From.m_u8Green, a_To.m_u8Green),
             Blend(a_From.m_u8Blue, a_To.m_u8Blue));
}

void bCByteColor::WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const
{
    // Clears the whole block first, so that the bytes no channel uses go to the stream as zeros
    // and not as leftover stack contents. Equal colours thus always produce equal blocks.
    std::memset(a_arrBlock, 0, sizeof(a_arrBlock));
    a_arrBlock[4] = m_u8Red;
    a_arrBlock[5] = m_u8Green;
    a_arrBlock[6] = m_u8Blue;
}
void bCByteColor::ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize])
{
    // Takes the channels from the offsets that WriteBlock uses and ignores the other bytes,
    // whatever they hold.
    SetColor(a_arrBlock[4], a_arrBlock[5], a_arrBlock[6]);
}

// ---------------------------------------------------------------------------
// bCByteAlphaColor

bCByteAlphaColor::bCByteAlphaColor() : m_u8Alpha(0) {}
bCByteAlphaColor::bCByteAlphaColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue, TSU8 a_u8Alpha)
    : bCByteColor(a_u8Red, a_u8Green, a_u8Blue), m_u8Alpha(a_u8Alpha)
{
}
// A palette colour comes out opaque, unlike the default constructor, which starts with alpha 0.
bCByteAlphaColor::bCByteAlphaColor(bEColor a_enuColor)
{
    SetColor(a_enuColor);
}
// The source has no alpha of its own, so the caller's value is stored next to its channels.
bCByteAlphaColor::bCByteAlphaColor(bCByteColor const & a_Color, TSU8 a_u8Alpha)
{
    SetColor(a_Color, a_u8Alpha);
}
bCByteAlphaColor::bCByteAlphaColor(bCFloatColor const & a_Color, TSU8 a_u8Alpha)
{
    SetColor(a_Color, a_u8Alpha);
}
bCByteAlphaColor::bCByteAlphaColor(bCFloatAlphaColor const & a_Color)
{
    SetColor(a_Color);
}
bCByteAlphaColor::bCByteAlphaColor(bCFloatColorHSV const & a_Color, TSU8 a_u8Alpha)
{
    SetColor(a_Color, a_u8Alpha);
}

void bCByteAlphaColor::SetColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue, TSU8 a_u8Alpha)
{
    // The qualifier is needed because the SetColor overloads declared in this class hide those of
    // the base.
    bCByteColor::SetColor(a_u8Red, a_u8Green, a_u8Blue);
    m_u8Alpha = a_u8Alpha;
}
void bCByteAlphaColor::SetColor(bEColor a_enuColor)
{
    bCByteColor::SetColor(a_enuColor);
    // Palette entries carry no alpha; they are taken as opaque.
    m_u8Alpha = 255;
}
void bCByteAlphaColor::SetColor(bCByteAlphaColor const & a_Color)
{
    *this = a_Color;
}
void bCByteAlphaColor::SetColor(bCByteColor const & a_Color, TSU8 a_u8Alpha)
{
    // Only the three colour channels come from a_Color. Should the caller pass an alpha colour
    // through this reference, its alpha is ignored and a_u8Alpha is stored.
    bCByteColor::SetColor(a_Color);
    m_u8Alpha = a_u8Alpha;
}
void bCByteAlphaColor::SetColor(bCFloatColor const & a_Color, TSU8 a_u8Alpha)
{
    // The base limits and truncates the float channels. a_u8Alpha is already a byte and is stored
    // without scaling, so opaque is 255 here and not 1.
    bCByteColor::SetColor(a_Color);
    m_u8Alpha = a_u8Alpha;
}
void bCByteAlphaColor::SetColor(bCFloatAlphaColor const & a_Color)
{
    // The base overload for this type ignores alpha, which is why it is converted separately
    // below.
    bCByteColor::SetColor(a_Color);
    // Follows the same rule as the colour channels: 0.5 gives 127, anything from 1.0 up gives 255,
    // and NaN gives 0.
    m_u8Alpha = FloatToByte(a_Color.GetAlpha());
}
void bCByteAlphaColor::SetColor(bCFloatColorHSV const & a_Color, TSU8 a_u8Alpha)
{
    // Hue, saturation and value become RGB in the base; alpha plays no part in that conversion.
    bCByteColor::SetColor(a_Color);
    m_u8Alpha = a_u8Alpha;
}

void bCByteAlphaColor::SetColor_RGB_555(TSU16 a_u16Value)
{
    // The format has no alpha bits, so the pixel counts as opaque. Only the 1555 setter gives bit
    // 15 a meaning.
    bCByteColor::SetColor_RGB_555(a_u16Value);
    m_u8Alpha = 255;
}
void bCByteAlphaColor::SetColor_RGB_565(TSU16 a_u16Value)
{
    bCByteColor::SetColor_RGB_565(a_u16Value);
    // All sixteen bits are colour here, so alpha is set to opaque rather than left at its earlier
    // value.
    m_u8Alpha = 255;
}
TSU16 bCByteAlphaColor::GetColor_ARGB_1555() const
{
    // Alpha shrinks to its top bit: 128 and above set bit 15, 127 and below leave it clear. The OR
    // works because the 555 value never uses that bit.
    return static_cast<TSU16>(((m_u8Alpha >> 7) << 15) | GetColor_RGB_555());
}
void bCByteAlphaColor::GetColor_ARGB_1555(TSU16 & a_u16Out) const
{
    a_u16Out = GetColor_ARGB_1555();
}
TSU16 bCByteAlphaColor::GetColor_RGBA_4444() const
{
    // Keeps the top four bits of each channel, with red in the highest place. Example: (255, 128,
    // 64, 32) gives the digits F, 8, 4 and 2, that is 0xF842.
    return static_cast<TSU16>(((m_u8Red >> 4) << 12) | ((m_u8Green >> 4) << 8) | ((m_u8Blue >> 4) << 4) |
                              (m_u8Alpha >> 4));
}
void bCByteAlphaColor::GetColor_RGBA_4444(TSU16 & a_u16Out) const
{
    a_u16Out = GetColor_RGBA_4444();
}
TSU32 bCByteAlphaColor::GetColor_ARGB_8888() const
{
    // The casts come before the shifts because a byte is otherwise promoted to signed int, and an
    // alpha of 128 or more would be shifted into its sign bit. Red 1, green 2, blue 3 and alpha 4
    // give 0x04010203.
    return (static_cast<TSU32>(m_u8Alpha) << 24) | (static_cast<TSU32>(m_u8Red) << 16) |
           (static_cast<TSU32>(m_u8Green) << 8) | m_u8Blue;
}
void bCByteAlphaColor::GetColor_ARGB_8888(TSU32 & a_u32Out) const
{
    a_u32Out = GetColor_ARGB_8888();
}
TSU32 bCByteAlphaColor::GetColor_RGBA_8888() const
{
    // The same channels in the other order: red 1, green 2, blue 3 and alpha 4 give 0x01020304.
    return (static_cast<TSU32>(m_u8Red) << 24) | (static_cast<TSU32>(m_u8Green) << 16) |
           (static_cast<TSU32>(m_u8Blue) << 8) | m_u8Alpha;
}
void bCByteAlphaColor::GetColor_RGBA_8888(TSU32 & a_u32Out) const
{
    a_u32Out = GetColor_RGBA_8888();
}
bCByteColor bCByteAlphaColor::GetColor_RGB_888() const
{
    // Returns the colour channels as they are; alpha is left out and not multiplied in.
    return bCByteColor(m_u8Red, m_u8Green, m_u8Blue);
}
void bCByteAlphaColor::GetColor_RGB_888(bCByteColor & a_Out) const
{
    a_Out = GetColor_RGB_888();
}
void bCByteAlphaColor::SetColor_ARGB_1555(TSU16 a_u16Value)
{
    // The 555 setter ignores bit 15, so the whole value can be passed on without masking.
    bCByteColor::SetColor_RGB_555(a_u16Value);
    // Moves bit 15 to the top of the byte, so alpha becomes 128 or 0 and never 255.
    // GetColor_ARGB_1555 looks at that same bit, so the flag survives reading and writing back.
    m_u8Alpha = static_cast<TSU8>((a_u16Value >> 8) & 0x80);
}
void bCByteAlphaColor::SetColor_RGBA_4444(TSU16 a_u16Value)
{
    // Places each four-bit field in the upper half of its byte and leaves the lower half zero:
    // 0xF842 gives (240, 128, 64, 32). A full field of 15 thus becomes 240, not 255.
    m_u8Red   = static_cast<TSU8>((a_u16Value >> 8) & 0xF0);
    m_u8Green = static_cast<TSU8>((a_u16Value >> 4) & 0xF0);
    m_u8Blue  = static_cast<TSU8>(a_u16Value & 0xF0);
    // The lowest field has to move up instead of down, and the mask cuts off the blue, green and
    // red bits that move with it.
    m_u8Alpha = static_cast<TSU8>((a_u16Value << 4) & 0xFF);
}
void bCByteAlphaColor::SetColor_ARGB_8888(TSU32 a_u32Value)
{
    // Each cast keeps the low eight bits of the shifted value, so no masks are needed.
    SetColor(static_cast<TSU8>(a_u32Value >> 16), static_cast<TSU8>(a_u32Value >> 8), static_cast<TSU8>(a_u32Value),
             static_cast<TSU8>(a_u32Value >> 24));
}
void bCByteAlphaColor::SetColor_RGBA_8888(TSU32 a_u32Value)
{
    // Differs from the ARGB setter only in the shifts: alpha sits in the lowest byte here, and red
    // in the highest.
    SetColor(static_cast<TSU8>(a_u32Value >> 24), static_cast<TSU8>(a_u32Value >> 16),
             static_cast<TSU8>(a_u32Value >> 8), static_cast<TSU8>(a_u32Value));
}
void bCByteAlphaColor::SetColor_RGB_888(bCByteColor const & a_Color)
{
    // Alpha keeps its present value, whereas the 555 and 565 setters make the colour opaque.
    bCByteColor::SetColor(a_Color);
}

// Decodes one pixel from raw memory. The 16-bit formats read two bytes, the 8888 formats four and
// RGB_888 three, and a_pPixel must offer at least that many. The multi-byte formats are read as
// little-endian numbers whatever the machine's own byte order is.
void bCByteAlphaColor::ReadPixel(bEPixelFormat a_enuFormat, void const * a_pPixel)
{
    switch (a_enuFormat)
    {
    case bEPixelFormat_RGB_555:
        // Also sets alpha to 255, because this class's own setter is called and not the one of the
        // base.
        SetColor_RGB_555(g_GetU16LE(a_pPixel));
        break;
    case bEPixelFormat_RGB_565:
        SetColor_RGB_565(g_GetU16LE(a_pPixel));
        break;
    case bEPixelFormat_RGBA_4444:
        SetColor_RGBA_4444(g_GetU16LE(a_pPixel));
        break;
    case bEPixelFormat_ARGB_1555:
        SetColor_ARGB_1555(g_GetU16LE(a_pPixel));
        break;
    case bEPixelFormat_RGBA_8888:
        // The format name gives the order within the number, not in memory: 0x01020304, with red
        // 1, is stored as the bytes 4, 3, 2, 1, so alpha comes first.
        SetColor_RGBA_8888(g_GetU32LE(a_pPixel));
        break;
    case bEPixelFormat_ARGB_8888:
        SetColor_ARGB_8888(g_GetU32LE(a_pPixel));
        break;
    case bEPixelFormat_RGB_888:
    {
        // Here the order is that of the bytes in memory, red first. The pixel has no alpha, and
        // this colour's alpha is left untouched.
        TSU8 const * p = static_cast<TSU8 const *>(a_pPixel);
        bCByteColor::SetColor(p[0], p[1], p[2]);
        break;
    }
    default:
        // An unlisted format reads nothing and leaves the colour unchanged, without telling the
        // caller.
        break;
    }
}

// The counterpart of ReadPixel, with the same sizes and byte order; a_pPixel must have room for
// the format's two, three or four bytes. Reducing to 16 bits discards low bits, so reading the
// pixel back may give a slightly darker colour.
void bCByteAlphaColor::WritePixel(bEPixelFormat a_enuFormat, void * a_pPixel) const
{
    switch (a_enuFormat)
    {
    case bEPixelFormat_RGB_555:
        // Neither this format nor 565 stores alpha. After reading such a pixel back, the colour is
        // opaque whatever its alpha was.
        g_PutU16LE(a_pPixel, GetColor_RGB_555());
        break;
    case bEPixelFormat_RGB_565:
        g_PutU16LE(a_pPixel, GetColor_RGB_565());
        break;
    case bEPixelFormat_RGBA_4444:
        g_PutU16LE(a_pPixel, GetColor_RGBA_4444());
        break;
    case bEPixelFormat_ARGB_1555:
        g_PutU16LE(a_pPixel, GetColor_ARGB_1555());
        break;
    case bEPixelFormat_RGBA_8888:
        g_PutU32LE(a_pPixel, GetColor_RGBA_8888());
        break;
    case bEPixelFormat_ARGB_8888:
        g_PutU32LE(a_pPixel, GetColor_ARGB_8888());
        break;
    case bEPixelFormat_RGB_888:
    {
        // Writes exactly three bytes, so that tightly packed pixels can be filled one after
        // another without touching the next one.
        TSU8 * p = static_cast<TSU8 *>(a_pPixel);
        p[0]     = m_u8Red;
        p[1]     = m_u8Green;
        p[2]     = m_u8Blue;
        break;
    }
    default:
        // An unlisted format writes nothing, so the target keeps its old contents.
        break;
    }
}

void bCByteAlphaColor::WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const
{
    // Extends the layout of the base: the colour stays at offsets 4 to 6, byte 7 remains zero and
    // alpha goes to offset 8.
    std::memset(a_arrBlock, 0, sizeof(a_arrBlock));
    a_arrBlock[4] = m_u8Red;
    a_arrBlock[5] = m_u8Green;
    a_arrBlock[6] = m_u8Blue;
    a_arrBlock[8] = m_u8Alpha;
}
void bCByteAlphaColor::ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize])
{
    // The offsets must stay in step with WriteBlock: alpha is read from 8, not from 7, directly
    // after blue.
    SetColor(a_arrBlock[4], a_arrBlock[5], a_arrBlock[6], a_arrBlock[8]);
}

// ---------------------------------------------------------------------------
// bCFloatColor

namespace
{
    // Shifts and scales the channels into [0, 1] when one lies outside.
    template <size_t N> void NormalizeChannels(TSF32 * (&a_arrChannels)[N])
    {
        // Both extremes start from the first channel rather than from 0 and 1, so a colour that
        // lies wholly above 1 or below 0 gets its true minimum and maximum.
        TSF32 fMax = *a_arrChannels[0];
        TSF32 fMin = *a_arrChannels[0];
        for (TSF32 * pChannel : a_arrChannels)
        {
            fMax = *pChannel > fMax ? *pChannel : fMax;
            fMin = *pChannel < fMin ? *pChannel : fMin;
        }
        // A colour already within range is left exactly as it is; it is not stretched to fill the
        // range.
        if (fMax <= 1.0f && fMin >= 0.0f)
            return;
        // The smallest channel moves to 0 and the largest to 1. Example: (-1, 0, 3) has a span of
        // 4, becomes (0, 1, 4) after the shift and (0, 0.25, 1) after the scaling.
        TSF32 const fSpan = fMax - fMin;
        for (TSF32 * pChannel : a_arrChannels)
            *pChannel -= fMin;
        // Equal channels have no span to divide by. They were reduced to 0 by the shift, so (2, 2,
        // 2) ends as black.
        if (fSpan != 0.0f)
        {
            TSF32 const fScale = 1.0f / fSpan;
            for (TSF32 * pChannel : a_arrChannels)
                *pChannel *= fScale;
        }
    }
} // namespace

bCFloatColor::bCFloatColor(bEColor a_enuColor)
{
    SetColor(a_enuColor);
}
bCFloatColor::bCFloatColor(bCByteColor const & a_Color)
{
    SetColor(a_Color);
}
bCFloatColor::bCFloatColor(bCByteAlphaColor const & a_Color)
{
    SetColor(a_Color);
}
// Alpha is discarded; to keep it, convert to another alpha class instead.
bCFloatColor::bCFloatColor(bCFloatAlphaColor const & a_Color)
{
    SetColor(a_Color);
}
bCFloatColor::bCFloatColor(bCFloatColorHSV const & a_Color)
{
    SetColor(a_Color);
}

void bCFloatColor::SetColor(TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue)
{
    // Stores the values as given. Float colours may lie outside 0..1 until Clamp or Normalize is
    // called.
    m_fRed   = a_fRed;
    m_fGreen = a_fGreen;
    m_fBlue  = a_fBlue;
}
void bCFloatColor::SetColor(bEColor a_enuColor)
{
    // Goes through a byte colour because the palette is stored in bytes; each channel is then
    // divided by 255.
    SetColor(bCByteColor(a_enuColor));
}
void bCFloatColor::SetColor(bCFloatColor const & a_Color)
{
    SetColor(a_Color.m_fRed, a_Color.m_fGreen, a_Color.m_fBlue);
}
void bCFloatColor::SetColor(bCFloatAlphaColor const & a_Color)
{
    // Copies the three colour channels; alpha neither survives nor scales them.
    SetColor(a_Color.GetRed(), a_Color.GetGreen(), a_Color.GetBlue());
}
void bCFloatColor::SetColor(bCByteColor const & a_Color)
{
    // Maps 0..255 onto 0..1, so 255 becomes exactly 1 and 128 about 0.502.
    SetColor(ByteToFloat(a_Color.GetRed()), ByteToFloat(a_Color.GetGreen()), ByteToFloat(a_Color.GetBlue()));
}
void bCFloatColor::SetColor(bCByteAlphaColor const & a_Color)
{
    // The cast selects the bCByteColor overload; passing a_Color as it is would call this same
    // function again without end.
    SetColor(static_cast<bCByteColor const &>(a_Color));
}

void bCFloatColor::SetColor(bCFloatColorHSV const & a_Color)
{
    TSF32 const h = a_Color.GetHue();
    TSF32 const s = a_Color.GetSaturation();
    TSF32 const v = a_Color.GetValue();
    // With value 0 the colour is black whatever hue and saturation say. Leaving here also keeps
    // the hue of -1, which the reverse conversion stores for black, out of the sector arithmetic.
    if (v == 0.0f)
    {
        Clear();
        return;
    }
    // Without saturation all channels equal the value. This must come before the sector
    // arithmetic, because greys carry a hue of -1 as well.
    if (s == 0.0f)
    {
        SetColor(v, v, v);
        return;
    }
    // Hue is a fraction of a full turn, and six sectors make up the circle. i is the sector and f
    // the position within it: hue 0.25 gives e = 1.5, sector 1 and f = 0.5.
    TSF32 const e = h * 6.0f;
    TSI32 const i = g_TruncToI32(e);
    TSF32 const f = e - static_cast<TSF32>(i);
    // In each sector one channel stays at v, one stays at the low level p, and the third moves
    // between them: q falls from v to p as f grows, and t rises from p to v.
    TSF32 const p = v * (1.0f - s);
    TSF32 const q = v * (1.0f - s * f);
    TSF32 const t = v * (1.0f - s * (1.0f - f));
    // With hue 0.25, saturation 1 and value 1, p is 0 and q is 0.5, so sector 1 gives (0.5, 1, 0).
    // Neighbouring sectors agree at their border, so the colour does not jump there.
    switch (i)
    {
    case 0:
        SetColor(v, t, p);
        break;
    case 1:
        SetColor(q, v, p);
        break;
    case 2:
        SetColor(p, v, t);
        break;
    case 3:
        SetColor(p, q, v);
        break;
    case 4:
        SetColor(t, p, v);
        break;
    // Sector 5, from magenta back to red; any index outside 0..4 is handled here too.
    default:
        SetColor(v, p, q);
        break;
    }
}

void bCFloatColor::Normalize()
{
    // Pointers to the members let the shared template change them in place, and the array's length
    // tells it how many channels there are.
    TSF32 * arrChannels[] = {&m_fRed, &m_fGreen, &m_fBlue};
    NormalizeChannels(arrChannels);
}
void bCFloatColor::GetNormalized(bCFloatColor & a_Out) const
{
    a_Out = GetNormalized();
}
bCFloatColor bCFloatColor::GetNormalized() const
{
    // Works on a copy, so this colour keeps its original values; the overload with an output
    // argument calls this one.
    bCFloatColor Result(*this);
    Result.Normalize();
    return Result;
}

void bCFloatColor::WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const
{
    // Only the first four bytes need clearing, since the three floats fill offsets 4 to 15
    // completely.
    std::memset(a_arrBlock, 0, 4);
    PutFloat(a_arrBlock + 4, m_fRed);
    PutFloat(a_arrBlock + 8, m_fGreen);
    PutFloat(a_arrBlock + 12, m_fBlue);
}
void bCFloatColor::ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize])
{
    // No range check is made, so channels above 1 or below 0 are restored just as they were
    // written.
    SetColor(TakeFloat(a_arrBlock + 4), TakeFloat(a_arrBlock + 8), TakeFloat(a_arrBlock + 12));
}

// ---------------------------------------------------------------------------
// bCFloatAlphaColor

bCFloatAlphaColor::bCFloatAlphaColor(bEColor a_enuColor)
{
    SetColor(a_enuColor);
}
bCFloatAlphaColor::bCFloatAlphaColor(bCByteColor const & a_Color, TSF32 a_fAlpha)
{
    // The byte channels are scaled to 0..1, but a_fAlpha is already a float and is stored as
    // given.
    SetColor(a_Color, a_fAlpha);
}
bCFloatAlphaColor::bCFloatAlphaColor(bCByteAlphaColor const & a_Color)
{
    SetColor(a_Color);
}
bCFloatAlphaColor::bCFloatAlphaColor(bCFloatColor const & a_Color, TSF32 a_fAlpha)
{
    SetColor(a_Color, a_fAlpha);
}
bCFloatAlphaColor::bCFloatAlphaColor(bCFloatColorHSV const & a_Color, TSF32 a_fAlpha)
{
    SetColor(a_Color, a_fAlpha);
}
bCFloatAlphaColor::bCFloatAlphaColor(bCVector4 const & a_Vector)
{
    SetColor(a_Vector);
}

void bCFloatAlphaColor::SetColor(TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue, TSF32 a_fAlpha)
{
    // The base stores the three colour channels. The qualifier reaches its overload, which the
    // SetColor overloads of this class hide.
    bCFloatColor::SetColor(a_fRed, a_fGreen, a_fBlue);
    m_fAlpha = a_fAlpha;
}
void bCFloatAlphaColor::SetColor(bEColor a_enuColor)
{
    bCFloatColor::SetColor(a_enuColor);
    // The palette has no alpha, so its colours are opaque, which is 1.0 in this class and 255 in
    // the byte class.
    m_fAlpha = 1.0f;
}
void bCFloatAlphaColor::SetColor(bCFloatAlphaColor const & a_Color)
{
    *this = a_Color;
}
void bCFloatAlphaColor::SetColor(bCFloatColor const & a_Color, TSF32 a_fAlpha)
{
    // Reads only the colour part of the source. An alpha colour passed through this reference has
    // its alpha replaced by a_fAlpha.
    bCFloatColor::SetColor(a_Color);
    m_fAlpha = a_fAlpha;
}
void bCFloatAlphaColor::SetColor(bCByteColor const & a_Color, TSF32 a_fAlpha)
{
    bCFloatColor::SetColor(a_Color);
    m_fAlpha = a_fAlpha;
}
void bCFloatAlphaColor::SetColor(bCByteAlphaColor const & a_Color)
{
    // The base overload for this type drops alpha, so the next line has to fetch it.
    bCFloatColor::SetColor(a_Color);
    // Scaled by the same rule as the colour channels: 255 gives exactly 1, so an opaque colour
    // stays opaque.
    m_fAlpha = ByteToFloat(a_Color.GetAlpha());
}
void bCFloatAlphaColor::SetColor(bCFloatColorHSV const & a_Color, TSF32 a_fAlpha)
{
    // The base turns hue, saturation and value into RGB; alpha is stored beside them unchanged.
    bCFloatColor::SetColor(a_Color);
    m_fAlpha = a_fAlpha;
}

void bCFloatAlphaColor::SetColor(bCVector4 const & a_Vector)
{
    // x, y, z and w become red, green, blue and alpha in that order, without clamping.
    SetColor(a_Vector.GetX(), a_Vector.GetY(), a_Vector.GetZ(), a_Vector.GetW());
}

void bCFloatAlphaColor::Normalize()
{
    // Alpha takes part both in the range check and in the rescaling. (2, 1, 1, 1) has minimum 1
    // and span 1 and becomes (1, 0, 0, 0), so an opaque colour can lose its alpha here. Call the
    // bCFloatColor version to normalise the colour channels alone.
    TSF32 * arrChannels[] = {&m_fRed, &m_fGreen, &m_fBlue, &m_fAlpha};
    NormalizeChannels(arrChannels);
}
void bCFloatAlphaColor::GetNormalized(bCFloatAlphaColor & a_Out) const
{
    a_Out = GetNormalized();
}
bCFloatAlphaColor bCFloatAlphaColor::GetNormalized() const
{
    // The copy includes alpha, and Normalize on it is this class's version with four channels.
    bCFloatAlphaColor Result(*this);
    Result.Normalize();
    return Result;
}

void bCFloatAlphaColor::WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const
{
    // The same layout as bCFloatColor with alpha added at offset 16, so the block has to hold at
    // least 20 bytes.
    std::memset(a_arrBlock, 0, 4);
    PutFloat(a_arrBlock + 4, m_fRed);
    PutFloat(a_arrBlock + 8, m_fGreen);
    PutFloat(a_arrBlock + 12, m_fBlue);
    PutFloat(a_arrBlock + 16, m_fAlpha);
}
void bCFloatAlphaColor::ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize])
{
    // Reads back the offsets written above; the first four bytes are ignored.
    SetColor(TakeFloat(a_arrBlock + 4), TakeFloat(a_arrBlock + 8), TakeFloat(a_arrBlock + 12),
             TakeFloat(a_arrBlock + 16));
}

// ---------------------------------------------------------------------------
// bCFloatColorHSV

bCFloatColorHSV::bCFloatColorHSV() : m_fHue(0.0f), m_fSaturation(0.0f), m_fValue(0.0f) {}
bCFloatColorHSV::bCFloatColorHSV(TSF32 a_fHue, TSF32 a_fSaturation, TSF32 a_fValue)
    : m_fHue(a_fHue), m_fSaturation(a_fSaturation), m_fValue(a_fValue)
{
}
bCFloatColorHSV::bCFloatColorHSV(bEColor a_enuColor)
{
    SetColor(a_enuColor);
}
bCFloatColorHSV::bCFloatColorHSV(bCByteColor const & a_Color)
{
    SetColor(a_Color);
}
bCFloatColorHSV::bCFloatColorHSV(bCByteAlphaColor const & a_Color)
{
    SetColor(a_Color);
}
bCFloatColorHSV::bCFloatColorHSV(bCFloatColor const & a_Color)
{
    SetColor(a_Color);
}
bCFloatColorHSV::bCFloatColorHSV(bCFloatAlphaColor const & a_Color)
{
    SetColor(a_Color);
}

void bCFloatColorHSV::SetColor(TSF32 a_fHue, TSF32 a_fSaturation, TSF32 a_fValue)
{
    m_fHue        = a_fHue;
    m_fSaturation = a_fSaturation;
    m_fValue      = a_fValue;
}
void bCFloatColorHSV::SetColor(bEColor a_enuColor)
{
    // Palette bytes become float RGB first, because hue can only be derived from the three
    // channels together.
    SetColor(bCFloatColor(bCByteColor(a_enuColor)));
}
void bCFloatColorHSV::SetColor(bCFloatColorHSV const & a_Color)
{
    *this = a_Color;
}
void bCFloatColorHSV::SetColor(bCFloatAlphaColor const & a_Color)
{
    // The cast leads to the overload that does the conversion. Without it this overload would be
    // chosen again and call itself for ever.
    SetColor(static_cast<bCFloatColor const &>(a_Color));
}
void bCFloatColorHSV::SetColor(bCByteColor const & a_Color)
{
    SetColor(bCFloatColor(a_Color));
}
void bCFloatColorHSV::SetColor(bCByteAlphaColor const & a_Color)
{
    // Building a bCFloatColor drops alpha, for which HSV has no channel.
    SetColor(bCFloatColor(a_Color));
}

// Derives hue, saturation and value from the largest and smallest channel. Hue comes out as a
// fraction of a turn in the range from 0 up to but not including 1, or as -1 when the colour is
// black or grey and has no hue. The conversion in bCFloatColor expects this form.
void bCFloatColorHSV::SetColor(bCFloatColor const & a_Color)
{
    // The channels are copied to locals first, since the comparisons and the hue formula below use
    // them repeatedly.
    TSF32 const r    = a_Color.GetRed();
    TSF32 const g    = a_Color.GetGreen();
    TSF32 const b    = a_Color.GetBlue();
    TSF32 const fMax = r > g ? (r > b ? r : b) : (g > b ? g : b);
    TSF32 const fMin = r < g ? (r < b ? r : b) : (g < b ? g : b);
    m_fValue         = fMax;
    // Black would divide by zero in the saturation below, so saturation is set to 0 and hue to the
    // marker -1.
    if (fMax == 0.0f)
    {
        m_fSaturation = 0.0f;
        m_fHue        = -1.0f;
        return;
    }
    TSF32 const fDelta = fMax - fMin;
    m_fSaturation      = fDelta / fMax;
    // All channels are equal, so there is no hue, and the formulas below would divide by zero.
    // Saturation is already 0 here, which makes the conversion back return before it uses the -1.
    if (fDelta == 0.0f)
    {
        m_fHue = -1.0f;
        return;
    }
    TSF32 h;
    // The largest channel selects a third of the colour circle: red centres on 0, green on 2 and
    // blue on 4, counted in sixths of a turn. The exact comparison is sound because fMax is a copy
    // of one of the channels. On a tie red goes before green, and green before blue.
    if (r == fMax)
        h = (g - b) / fDelta;
    else if (g == fMax)
        h = (b - r) / fDelta + 2.0f;
    else
        h = (r - g) / fDelta + 4.0f;
    // From sixths to a fraction of a turn. Example: (0, 0.5, 1) has blue as its maximum and gives
    // -0.5 + 4 = 3.5, so hue is about 0.583; the conversion back lands in sector 3 and returns the
    // same colour.
    h /= 6.0f;
    // Red as maximum with more blue than green gives a negative hue: (1, 0, 0.5) yields -0.5 / 6,
    // about -0.083, which wraps to 0.917.
    while (h < 0.0f)
        h += 1.0f;
    // Adding 1 to a tiny negative hue can round to exactly 1. Bringing that back to 0 keeps the
    // sector index of the reverse conversion at 5 or below.
    while (h >= 1.0f)
        h -= 1.0f;
    m_fHue = h;
}

void bCFloatColorHSV::WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const
{
    // Shares the offsets of bCFloatColor but stores hue, saturation and value in them. The block
    // does not say which kind it holds, so it must be read by the same class.
    std::memset(a_arrBlock, 0, 4);
    PutFloat(a_arrBlock + 4, m_fHue);
    PutFloat(a_arrBlock + 8, m_fSaturation);
    PutFloat(a_arrBlock + 12, m_fValue);
}
void bCFloatColorHSV::ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize])
{
    // Stored without a check, so the hue marker -1 of black and grey survives a trip through the
    // stream.
    SetColor(TakeFloat(a_arrBlock + 4), TakeFloat(a_arrBlock + 8), TakeFloat(a_arrBlock + 12));
}

/*
 * Declares value classes that hold a colour as red, green and blue bytes or floats, with or
 * without alpha, or as hue, saturation and value. A macro gives each of the five its own
 * arithmetic, comparison and stream members, typed on that class. The alpha classes derive from
 * the plain ones and hide their members by name with no virtual call, so the static type at the
 * call decides whether alpha takes part. Values pass between the classes through converting
 * constructors and SetColor overloads. Packed pixel words and fixed-size stream blocks carry them
 * in and out of raw memory.
 */
#ifndef TS_COLOR_H_INCLUDED
#define TS_COLOR_H_INCLUDED

#include "bedrock/kernel/ts_types.h"

// Declared ahead because the conversions run in both directions: bCByteColor takes a
// bCFloatColorHSV, which is defined last, and bCFloatColorHSV takes a bCByteColor. A reference
// parameter needs only the name of its class, so these lines are enough to break the circle.
class bCVector4;
class bCIStream;
class bCOStream;
class bCByteColor;
class bCByteAlphaColor;
class bCFloatColor;
class bCFloatAlphaColor;
class bCFloatColorHSV;

// The colour value types. They are plain value records without virtual
// operations; their stream blocks begin with a 4-byte field that carries no
// value (written as zeros, skipped on reading), followed by the channels.
//
// Conversions: byte to float is b / 255; float to byte is the integer part of
// f * 255, saturated to 0..255 (over-bright or negative channels do not wrap
// round into dark or bright ones).
class BEDROCK_EXPORT bCColorBase
{
public:
    // The built-in palette. Every value outside 1..50 is black.
    enum bEColor : TSI32
    {
        // The fixed TSI32 base lets the enum hold numbers that have no enumerator, for instance
        // after a cast from stored data, so palette lookups must cope with them. The enumerators
        // count up from here without gaps; one inserted in the middle would renumber those after
        // it and change what stored numbers mean.
        bEColor_None = 0,
        bEColor_White,
        bEColor_Silver,
        bEColor_Grey175,
        bEColor_Grey127,
        bEColor_Grey79,
        bEColor_LightGrey,
        bEColor_Slate,
        bEColor_Olive,
        bEColor_Red255,
        bEColor_Red175,
        bEColor_Red127,
        bEColor_Red79,
        bEColor_Green255,
        bEColor_Green175,
        bEColor_Green127,
        bEColor_Green79,
        bEColor_Blue255,
        bEColor_Blue175,
        bEColor_Blue127,
        bEColor_Blue79,
        bEColor_Cyan255,
        bEColor_Cyan175,
        bEColor_Cyan127,
        bEColor_Cyan79,
        bEColor_Yellow255,
        bEColor_Yellow175,
        bEColor_Yellow127,
        bEColor_Yellow79,
        bEColor_Magenta255,
        bEColor_Magenta175,
        bEColor_Magenta127,
        bEColor_Magenta79,
        bEColor_DarkBrown,
        bEColor_Orange,
        bEColor_Carrot,
        bEColor_DarkGreen,
        bEColor_Navy,
        bEColor_SkyBlue,
        bEColor_SteelBlue,
        bEColor_Aquamarine,
        bEColor_Gold,
        bEColor_Orchid,
        bEColor_Purple,
        bEColor_Lavender,
        bEColor_Brown,
        bEColor_Sienna,
        bEColor_DarkSienna,
        bEColor_Beige,
        bEColor_Coral,
        bEColor_Khaki,
        // Evaluates to 51: the fifty colours plus bEColor_None. It is a count and not a colour,
        // and lies itself outside 1..50.
        bEColor_Count
    };

    // Red, green and blue of a palette value; black outside 1..50.
    static void  GetPaletteColor(bEColor a_enuColor, TSU8 & a_u8Red, TSU8 & a_u8Green, TSU8 & a_u8Blue);
    // The divisor is 255 and not 256, so that the top byte reaches exactly 1.0: 255 gives 1.0, 0
    // gives 0.0 and 51 gives 0.2.
    static TSF32 ByteToFloat(TSU8 a_u8Value);
    // The product is cut and not rounded: 0.5 * 255 = 127.5 becomes 127, and only inputs of 1.0 or
    // more are sure to give 255. An input of 1.5 saturates to 255 and -0.2 to 0.
    static TSU8  FloatToByte(TSF32 a_fValue);

protected:
    // Protected, together with the copy operations and the destructor, so the base exists only as
    // part of a colour class. Outside code can neither create one nor delete a colour through a
    // base pointer, which matters because the destructor is not virtual.
    bCColorBase()                                = default;
    bCColorBase(bCColorBase const &)             = default;
    bCColorBase & operator=(bCColorBase const &) = default;
    ~bCColorBase()                               = default;
};

// The members every colour class has, each with the class itself as operand
// and result: an in-place form, a copy form writing to an out-parameter and a
// copy form returning the result.
#define TS_COLOR_FAMILY_DECLARATIONS(C, S)                                                                             \
public:                                                                                                                \
    void   Clear();                                                                                                    \
    void   Clamp();                                                                                                    \
    void   GetClamped(C & a_Out) const;                                                                                \
    C      GetClamped() const;                                                                                         \
    void   Invert();                                                                                                   \
    void   GetInverted(C & a_Out) const;                                                                               \
    C      GetInverted() const;                                                                                        \
    C      operator~() const;                                                                                          \
    C      operator-() const;                                                                                          \
    void   Add(C const & a_Other);                                                                                     \
    void   GetSum(C const & a_Other, C & a_Out) const;                                                                 \
    C      GetSum(C const & a_Other) const;                                                                            \
    C &    operator+=(C const & a_Other);                                                                              \
    C      operator+(C const & a_Other) const;                                                                         \
    void   Sub(C const & a_Other);                                                                                     \
    void   GetDifference(C const & a_Other, C & a_Out) const;                                                          \
    C      GetDifference(C const & a_Other) const;                                                                     \
    C &    operator-=(C const & a_Other);                                                                              \
    C      operator-(C const & a_Other) const;                                                                         \
    void   AddClamped(C const & a_Other);                                                                              \
    void   SubClamped(C const & a_Other);                                                                              \
    void   Multiply(S a_Factor);                                                                                       \
    void   Multiply(C const & a_Other);                                                                                \
    void   GetProduct(S a_Factor, C & a_Out) const;                                                                    \
    C      GetProduct(S a_Factor) const;                                                                               \
    void   GetProduct(C const & a_Other, C & a_Out) const;                                                             \
    C      GetProduct(C const & a_Other) const;                                                                        \
    C &    operator*=(S a_Factor);                                                                                     \
    C      operator*(S a_Factor) const;                                                                                \
    C &    operator*=(C const & a_Other);                                                                              \
    C      operator*(C const & a_Other) const;                                                                         \
    C &    operator/=(S a_Divisor);                                                                                    \
    C      operator/(S a_Divisor) const;                                                                               \
    TSBool IsEqual(C const & a_Other) const;                                                                           \
    TSBool operator==(C const & a_Other) const;                                                                        \
    TSBool operator!=(C const & a_Other) const;                                                                        \
    /* The stream block; a short read marks the stream failed and leaves the colour as it was. */                      \
    bCOStream & operator>>(bCOStream & a_Stream) const;                                                                \
    bCIStream & operator<<(bCIStream & a_Stream);                                                                      \
                                                                                                                       \
private:                                                                                                               \
    /* Applies a function to every channel (alpha included), or pairwise with another colour's channels. */            \
    template <class F> void ForEachChannel(F a_Func);                                                                  \
    template <class F> void ForEachChannel(C const & a_Other, F a_Func);

// Three byte channels, the compact form for pixels. It is also the base of bCByteAlphaColor, so a
// reference to it may refer to a colour that has alpha; calls through such a reference use the
// members declared here and see three channels.
class BEDROCK_EXPORT bCByteColor : public bCColorBase
{
    // TSU8 is the type of the scalar factor and divisor. The macro's text ends in a private
    // section, so the public label that follows is needed to make the constructors reachable.
    TS_COLOR_FAMILY_DECLARATIONS(bCByteColor, TSU8)

public:
    bCByteColor();
    bCByteColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue);
    // Explicit, so that a palette constant does not turn into a colour unnoticed in a call or a
    // comparison; the caller has to write the conversion out.
    explicit bCByteColor(bEColor a_enuColor);
    // This and the next three conversions are implicit, so another kind of colour can be passed
    // where a bCByteColor is expected. Alpha has no field here and is dropped, and float channels
    // lose their fraction, so converting there and back need not return the same colour.
    bCByteColor(bCByteAlphaColor const & a_Color);
    bCByteColor(bCFloatColor const & a_Color);
    bCByteColor(bCFloatAlphaColor const & a_Color);
    bCByteColor(bCFloatColorHSV const & a_Color);
    bCByteColor(bCByteColor const &)             = default;
    bCByteColor & operator=(bCByteColor const &) = default;

public:
    // The Access functions hand out a reference to the field itself. Writes through it go straight
    // into the colour, and the reference is valid only as long as the colour object lives.
    TSU8 & AccessRed() { return m_u8Red; }
    TSU8 & AccessGreen() { return m_u8Green; }
    TSU8 & AccessBlue() { return m_u8Blue; }
    TSU8   GetRed() const { return m_u8Red; }
    TSU8   GetGreen() const { return m_u8Green; }
    TSU8   GetBlue() const { return m_u8Blue; }
    // Out-parameter twins of the getters above; both forms read the same field and differ only in
    // how the result is delivered.
    void   GetRed(TSU8 & a_u8Out) const { a_u8Out = m_u8Red; }
    void   GetGreen(TSU8 & a_u8Out) const { a_u8Out = m_u8Green; }
    void   GetBlue(TSU8 & a_u8Out) const { a_u8Out = m_u8Blue; }
    void   SetRed(TSU8 a_u8Value) { m_u8Red = a_u8Value; }
    void   SetGreen(TSU8 a_u8Value) { m_u8Green = a_u8Value; }
    void   SetBlue(TSU8 a_u8Value) { m_u8Blue = a_u8Value; }

    // The SetColor overloads mirror the constructors, for giving an existing object a new value.
    // The float and HSV sources go through the same narrowing to bytes as in construction.
    void SetColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue);
    void SetColor(bEColor a_enuColor);
    void SetColor(bCByteColor const & a_Color);
    void SetColor(bCByteAlphaColor const & a_Color);
    void SetColor(bCFloatColor const & a_Color);
    void SetColor(bCFloatAlphaColor const & a_Color);
    void SetColor(bCFloatColorHSV const & a_Color);

    // Packed forms: channels are cut to their top bits when packing and
    // shifted back without filling the low bits when unpacking.
    TSU16 GetColor_RGB_555() const;
    // Five bits are kept per channel, so a round trip loses the low three: 255 is packed as 31 and
    // comes back as 31 * 8 = 248, while 200 is packed as 25 and comes back as 200. Pure white
    // therefore does not survive unchanged.
    void  GetColor_RGB_555(TSU16 & a_u16Out) const;
    // Green has six bits here and five in the 555 form, so full green is packed as 63 and returns
    // as 63 * 4 = 252, while red and blue return as 248. A white colour comes back with a faint
    // green tint.
    TSU16 GetColor_RGB_565() const;
    void  GetColor_RGB_565(TSU16 & a_u16Out) const;
    // A 16-bit word does not say which layout it has. The caller must pair this setter with the
    // 555 getter; a 565 word read here would spread green bits into the neighbouring channel.
    void  SetColor_RGB_555(TSU16 a_u16Value);
    void  SetColor_RGB_565(TSU16 a_u16Value);

    // Blends the two colours: part/total of the way from the first to the
    // second, per channel as (((c * 256) / total) * share) >> 8. A total of
    // 0 or less copies the first colour.
    void SetBlend(bCByteColor const & a_From, bCByteColor const & a_To, TSI32 a_iTotal, TSI32 a_iPart);

    // Stream block: 8 bytes (dead field, red, green, blue, one filler byte).
    static constexpr TSU32 EStreamSize = 8;
    // The parameter is a reference to an array of exactly EStreamSize bytes, so a buffer of
    // another size is refused by the compiler. The bytes add up as 4 dead + 3 channels + 1 filler
    // = 8.
    void                   WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const;
    void                   ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize]);

protected:
    // Protected so that bCByteAlphaColor can work on the three channels directly beside its own
    // alpha.
    TSU8 m_u8Red;
    TSU8 m_u8Green;
    TSU8 m_u8Blue;
};

// Adds alpha to bCByteColor. Functions declared again here hide the base functions of the same
// name, whatever their parameters. A bCByteAlphaColor reached through a bCByteColor reference
// therefore gets the three-channel versions, which know nothing of m_u8Alpha.
class BEDROCK_EXPORT bCByteAlphaColor : public bCByteColor
{
    // A second expansion is needed and not mere repetition: the inherited operators take and
    // return bCByteColor, so a sum made with them would lose its alpha. The private ForEachChannel
    // is declared anew too, to cover the fourth channel.
    TS_COLOR_FAMILY_DECLARATIONS(bCByteAlphaColor, TSU8)

public:
    bCByteAlphaColor();
    bCByteAlphaColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue, TSU8 a_u8Alpha);
    explicit bCByteAlphaColor(bEColor a_enuColor);
    // A source without alpha must come with one, so there is no silent conversion from bCByteColor
    // to this class. Sources that carry alpha, like bCFloatAlphaColor below, need no extra
    // argument.
    bCByteAlphaColor(bCByteColor const & a_Color, TSU8 a_u8Alpha);
    bCByteAlphaColor(bCFloatColor const & a_Color, TSU8 a_u8Alpha);
    bCByteAlphaColor(bCFloatAlphaColor const & a_Color);
    bCByteAlphaColor(bCFloatColorHSV const & a_Color, TSU8 a_u8Alpha);
    bCByteAlphaColor(bCByteAlphaColor const &)             = default;
    bCByteAlphaColor & operator=(bCByteAlphaColor const &) = default;

public:
    TSU8 & AccessAlpha() { return m_u8Alpha; }
    TSU8   GetAlpha() const { return m_u8Alpha; }
    void   GetAlpha(TSU8 & a_u8Out) const { a_u8Out = m_u8Alpha; }
    void   SetAlpha(TSU8 a_u8Value) { m_u8Alpha = a_u8Value; }

    // These overloads hide those of bCByteColor, so the form with three bytes and no alpha cannot
    // be called on this class without naming the base. That keeps alpha from being left over from
    // an earlier value by accident.
    void SetColor(TSU8 a_u8Red, TSU8 a_u8Green, TSU8 a_u8Blue, TSU8 a_u8Alpha);
    void SetColor(bEColor a_enuColor);
    void SetColor(bCByteAlphaColor const & a_Color);
    void SetColor(bCByteColor const & a_Color, TSU8 a_u8Alpha);
    void SetColor(bCFloatColor const & a_Color, TSU8 a_u8Alpha);
    void SetColor(bCFloatAlphaColor const & a_Color);
    void SetColor(bCFloatColorHSV const & a_Color, TSU8 a_u8Alpha);

    // The 555 and 565 setters set alpha to 255; 1555 unpacks alpha as 0 or 128.
    void        SetColor_RGB_555(TSU16 a_u16Value);
    // Hides the base function of the same name. Called through a bCByteColor reference, the base
    // version runs instead and the alpha keeps its old value.
    void        SetColor_RGB_565(TSU16 a_u16Value);
    // Alpha shrinks to its top bit: 128..255 become 1 and 0..127 become 0. After a round trip an
    // alpha of 255 is 128, so code that tests for 255 will not recognise an opaque colour read
    // back from this form.
    TSU16       GetColor_ARGB_1555() const;
    void        GetColor_ARGB_1555(TSU16 & a_u16Out) const;
    // Four bits for each of the four channels, so sixteen steps per channel; alpha keeps more
    // detail than in the 1555 form, at the cost of the colour channels.
    TSU16       GetColor_RGBA_4444() const;
    void        GetColor_RGBA_4444(TSU16 & a_u16Out) const;
    // With eight bits per channel nothing is cut. ARGB and RGBA words hold the same four values in
    // a different order, so a word must be unpacked with the setter of the same layout or the
    // channels change places.
    TSU32       GetColor_ARGB_8888() const;
    void        GetColor_ARGB_8888(TSU32 & a_u32Out) const;
    TSU32       GetColor_RGBA_8888() const;
    void        GetColor_RGBA_8888(TSU32 & a_u32Out) const;
    // The result is a bCByteColor with no place for alpha; SetColor_RGB_888 is the matching way
    // back and keeps the alpha that the target already has.
    bCByteColor GetColor_RGB_888() const;
    void        GetColor_RGB_888(bCByteColor & a_Out) const;
    void        SetColor_ARGB_1555(TSU16 a_u16Value);
    void        SetColor_RGBA_4444(TSU16 a_u16Value);
    void        SetColor_ARGB_8888(TSU32 a_u32Value);
    void        SetColor_RGBA_8888(TSU32 a_u32Value);
    void        SetColor_RGB_888(bCByteColor const & a_Color); // alpha unchanged

    // The layouts of one pixel of a raw image (multi-byte words little-endian).
    enum bEPixelFormat : TSI32
    {
        // Numbering starts at 1, so a zeroed format value counts as unknown. A pixel takes 2 bytes
        // in formats 1 to 4, 4 bytes in formats 5 and 6, and 3 bytes in format 7.
        bEPixelFormat_RGB_555   = 1,
        bEPixelFormat_RGB_565   = 2,
        bEPixelFormat_RGBA_4444 = 3,
        bEPixelFormat_ARGB_1555 = 4,
        bEPixelFormat_RGBA_8888 = 5,
        bEPixelFormat_ARGB_8888 = 6,
        bEPixelFormat_RGB_888   = 7
    };
    // An unknown format reads and writes nothing.
    void ReadPixel(bEPixelFormat a_enuFormat, void const * a_pPixel);
    // No length is passed and none is returned. The caller must provide room for one whole pixel
    // of the given format and must advance the pointer itself, for example by 3 bytes per pixel
    // for RGB_888.
    void WritePixel(bEPixelFormat a_enuFormat, void * a_pPixel) const;

    // Stream block: 12 bytes (dead field, red, green, blue, filler, alpha, 3 fillers).
    static constexpr TSU32 EStreamSize = 12;
    // The array type is larger than the base's, so an 8-byte buffer does not fit this overload.
    // Red, green and blue sit at offsets 4, 5 and 6 as in the base block; alpha follows at offset
    // 8, after the filler.
    void                   WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const;
    void                   ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize]);

protected:
    TSU8 m_u8Alpha;
};

// Brings only the type name to the outer scope. The enumerators still have to be qualified, as in
// bCByteAlphaColor::bEPixelFormat_RGB_565.
typedef bCByteAlphaColor::bEPixelFormat bEPixelFormat;

// Float channels with a nominal range of 0 to 1 that the setters do not enforce. Sums of light may
// grow past 1 and stay exact until Clamp, Normalize or a conversion to bytes brings them back.
class BEDROCK_EXPORT bCFloatColor : public bCColorBase
{
    TS_COLOR_FAMILY_DECLARATIONS(bCFloatColor, TSF32)

public:
    // The plain constructors are inline: an emitter makes colours for every
    // particle it births.
    bCFloatColor() : m_fRed(0.0f), m_fGreen(0.0f), m_fBlue(0.0f) {}
    bCFloatColor(TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue) : m_fRed(a_fRed), m_fGreen(a_fGreen), m_fBlue(a_fBlue) {}
    explicit bCFloatColor(bEColor a_enuColor);
    bCFloatColor(bCByteColor const & a_Color);
    bCFloatColor(bCByteAlphaColor const & a_Color);
    // Alpha is dropped without being multiplied into the channels first being asked for; a caller
    // who wants a faded colour has to apply the alpha before converting.
    bCFloatColor(bCFloatAlphaColor const & a_Color);
    bCFloatColor(bCFloatColorHSV const & a_Color);
    bCFloatColor(bCFloatColor const &)             = default;
    bCFloatColor & operator=(bCFloatColor const &) = default;

public:
    TSF32 & AccessRed() { return m_fRed; }
    TSF32 & AccessGreen() { return m_fGreen; }
    TSF32 & AccessBlue() { return m_fBlue; }
    TSF32   GetRed() const { return m_fRed; }
    TSF32   GetGreen() const { return m_fGreen; }
    TSF32   GetBlue() const { return m_fBlue; }
    void    GetRed(TSF32 & a_fOut) const { a_fOut = m_fRed; }
    void    GetGreen(TSF32 & a_fOut) const { a_fOut = m_fGreen; }
    void    GetBlue(TSF32 & a_fOut) const { a_fOut = m_fBlue; }
    // Stores the value as given, with no clamping; the same holds for writes through the Access
    // references.
    void    SetRed(TSF32 a_fValue) { m_fRed = a_fValue; }
    void    SetGreen(TSF32 a_fValue) { m_fGreen = a_fValue; }
    void    SetBlue(TSF32 a_fValue) { m_fBlue = a_fValue; }

    void SetColor(TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue);
    void SetColor(bEColor a_enuColor);
    void SetColor(bCFloatColor const & a_Color);
    void SetColor(bCFloatAlphaColor const & a_Color);
    void SetColor(bCByteColor const & a_Color);
    void SetColor(bCByteAlphaColor const & a_Color);
    void SetColor(bCFloatColorHSV const & a_Color);

    // When a channel lies outside [0, 1], shifts and scales the channels so
    // that they span exactly [0, 1] (all 0 when they are equal).
    void         Normalize();
    // Leaves this colour alone and writes the result to a_Out. Example: (-1, 0, 3) has the
    // smallest channel -1 and a span of 4, so it becomes (0, 0.25, 1). A colour like (0.2, 0.4,
    // 0.6) is already in range and is not stretched.
    void         GetNormalized(bCFloatColor & a_Out) const;
    bCFloatColor GetNormalized() const;

    // Stream block: 16 bytes (dead field, red, green, blue).
    static constexpr TSU32 EStreamSize = 16;
    // 4 dead bytes + 3 floats of 4 bytes = 16. As with the byte colours, the derived alpha class
    // hides both the size and the functions with its own.
    void                   WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const;
    void                   ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize]);

protected:
    TSF32 m_fRed;
    TSF32 m_fGreen;
    TSF32 m_fBlue;
};

// A bCFloatColor with a fourth float. The rules of the byte pair hold here as well: its members
// hide those of the base, and the static type of the expression picks the three- or four-channel
// version.
class BEDROCK_EXPORT bCFloatAlphaColor : public bCFloatColor
{
    TS_COLOR_FAMILY_DECLARATIONS(bCFloatAlphaColor, TSF32)

public:
    // Alpha starts at 0 like the colour channels, not at 1, so a default colour has to be given an
    // alpha before it can count as opaque.
    bCFloatAlphaColor() : m_fAlpha(0.0f) {}
    bCFloatAlphaColor(TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue, TSF32 a_fAlpha)
        : bCFloatColor(a_fRed, a_fGreen, a_fBlue), m_fAlpha(a_fAlpha)
    {
    }
    explicit bCFloatAlphaColor(bEColor a_enuColor);
    bCFloatAlphaColor(bCByteColor const & a_Color, TSF32 a_fAlpha);
    bCFloatAlphaColor(bCByteAlphaColor const & a_Color);
    bCFloatAlphaColor(bCFloatColor const & a_Color, TSF32 a_fAlpha);
    bCFloatAlphaColor(bCFloatColorHSV const & a_Color, TSF32 a_fAlpha);
    // Explicit, because a vector is not in general a colour; the mapping by position must be asked
    // for by name.
    explicit bCFloatAlphaColor(bCVector4 const & a_Vector);
    bCFloatAlphaColor(bCFloatAlphaColor const &)             = default;
    bCFloatAlphaColor & operator=(bCFloatAlphaColor const &) = default;

public:
    TSF32 & AccessAlpha() { return m_fAlpha; }
    TSF32   GetAlpha() const { return m_fAlpha; }
    void    GetAlpha(TSF32 & a_fOut) const { a_fOut = m_fAlpha; }
    void    SetAlpha(TSF32 a_fValue) { m_fAlpha = a_fValue; }

    void SetColor(TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue, TSF32 a_fAlpha);
    void SetColor(bEColor a_enuColor);
    void SetColor(bCFloatAlphaColor const & a_Color);
    void SetColor(bCFloatColor const & a_Color, TSF32 a_fAlpha);
    void SetColor(bCByteColor const & a_Color, TSF32 a_fAlpha);
    void SetColor(bCByteAlphaColor const & a_Color);
    void SetColor(bCFloatColorHSV const & a_Color, TSF32 a_fAlpha);
    // Red, green, blue and alpha from x, y, z and w.
    void SetColor(bCVector4 const & a_Vector);

    // Alpha takes part as a fourth channel.
    void              Normalize();
    // A large alpha alone is enough to set off the rescaling, and it shifts the colour channels
    // too: (0.5, 0.5, 0.5, 2) has a minimum of 0.5 and a span of 1.5 and becomes (0, 0, 0, 1).
    void              GetNormalized(bCFloatAlphaColor & a_Out) const;
    bCFloatAlphaColor GetNormalized() const;

    // Stream block: 20 bytes (dead field, red, green, blue, alpha).
    static constexpr TSU32 EStreamSize = 20;
    // 4 dead bytes + 4 floats of 4 bytes = 20; the first 16 bytes are laid out as in the
    // bCFloatColor block.
    void                   WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const;
    void                   ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize]);

protected:
    TSF32 m_fAlpha;
};

// Hue as a fraction of a full turn ([0, 1) after a conversion; -1 when the
// colour has no hue), saturation and value (the largest channel). The
// arithmetic family treats the three fields as plain channels.
class BEDROCK_EXPORT bCFloatColorHSV : public bCColorBase
{
    TS_COLOR_FAMILY_DECLARATIONS(bCFloatColorHSV, TSF32)

public:
    bCFloatColorHSV();
    bCFloatColorHSV(TSF32 a_fHue, TSF32 a_fSaturation, TSF32 a_fValue);
    explicit bCFloatColorHSV(bEColor a_enuColor);
    bCFloatColorHSV(bCByteColor const & a_Color);
    bCFloatColorHSV(bCByteAlphaColor const & a_Color);
    // Example: pure green (0, 1, 0) lies a third of the way round, giving hue 1/3, saturation 1
    // and value 1. A grey has equal channels and so no hue; it gets hue -1 and saturation 0.
    bCFloatColorHSV(bCFloatColor const & a_Color);
    bCFloatColorHSV(bCFloatAlphaColor const & a_Color);
    bCFloatColorHSV(bCFloatColorHSV const &)             = default;
    bCFloatColorHSV & operator=(bCFloatColorHSV const &) = default;

public:
    TSF32 & AccessHue() { return m_fHue; }
    TSF32 & AccessSaturation() { return m_fSaturation; }
    // On a colour that is not const this overload is chosen, so GetValue() yields a writable
    // reference and plays the part that AccessHue and AccessSaturation play for the other fields.
    // On a const colour the call resolves to the copying getter below.
    TSF32 & GetValue() { return m_fValue; }
    TSF32   GetHue() const { return m_fHue; }
    TSF32   GetSaturation() const { return m_fSaturation; }
    TSF32   GetValue() const { return m_fValue; }
    void    GetHue(TSF32 & a_fOut) const { a_fOut = m_fHue; }
    void    GetSaturation(TSF32 & a_fOut) const { a_fOut = m_fSaturation; }
    void    GetValue(TSF32 & a_fOut) const { a_fOut = m_fValue; }
    void    SetHue(TSF32 a_fValue) { m_fHue = a_fValue; }
    void    SetSaturation(TSF32 a_fValue) { m_fSaturation = a_fValue; }
    void    SetValue(TSF32 a_fValue) { m_fValue = a_fValue; }

    void SetColor(TSF32 a_fHue, TSF32 a_fSaturation, TSF32 a_fValue);
    void SetColor(bEColor a_enuColor);
    void SetColor(bCFloatColorHSV const & a_Color);
    void SetColor(bCFloatColor const & a_Color);
    void SetColor(bCFloatAlphaColor const & a_Color);
    void SetColor(bCByteColor const & a_Color);
    void SetColor(bCByteAlphaColor const & a_Color);

    // Stream block: 16 bytes (dead field, hue, saturation, value).
    static constexpr TSU32 EStreamSize = 16;
    // Has the same size as a bCFloatColor block, and the dead field does not tell the two apart.
    // The reader must know which kind was written, or hue will be taken for red.
    void                   WriteBlock(TSU8 (&a_arrBlock)[EStreamSize]) const;
    void                   ReadBlock(TSU8 const (&a_arrBlock)[EStreamSize]);

protected:
    // May be -1 as a mark for "no hue", so code that uses it as an angle or a table index has to
    // test for that first.
    TSF32 m_fHue;
    TSF32 m_fSaturation;
    TSF32 m_fValue;
};

#undef TS_COLOR_FAMILY_DECLARATIONS

#endif

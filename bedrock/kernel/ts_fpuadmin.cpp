/*
 * Keeps a control word in two halves and presents it as one: the exception masks and rounding live
 * in the C library's floating-point environment, the remaining bits in a thread-local variable.
 * ReadWord joins the halves and WriteWord spreads a word over them; every getter and setter of
 * bCFPUAdmin ends in one of these two. The admin's saved and default words are shared by all
 * threads, while the word they are installed into belongs to the calling thread. Create has to run
 * before the two restore methods have a meaningful word to install.
 */
#include "bedrock/kernel/ts_fpuadmin.h"

#include <cfenv>
#include <cstdio>

#include "bedrock/kernel/ts_erroradmin.h"

namespace
{
    constexpr char const c_pcFpuAdminSource[] = "bedrock/kernel/ts_fpuadmin";
    constexpr TSI32      c_iCopyLine          = 378;
    constexpr TSI32      c_iAssignLine        = 409;

    void RaiseFatalError(char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFatalError(a_pcText, c_pcFpuAdminSource, a_iLine);
    }

    // The parts of the word the processor does not take: precision, infinity
    // and denormal settings, the denormal mask. Per thread, like the
    // processor's own word; a new thread starts as the processor does (all
    // exceptions masked, 64-bit precision, rounding to nearest).
    thread_local TSU32 t_u32StoredWord = bCFPUAdmin::ms_u32ExceptionMask;

    // Pairs a mask bit of the word with the matching fenv flag. The senses are opposite: a set bit
    // means masked, whereas fegetexcept reports the flags that are enabled.
    struct bSExceptionBit
    {
        TSU32 m_u32Mask;
        int   m_iFlag;
    };
    // The denormal mask has no entry because standard fenv has no flag for it; that bit is only
    // stored.
    bSExceptionBit const s_arrExceptions[] = {
        {bCFPUAdmin::ms_u32InvalidMask, FE_INVALID},   {bCFPUAdmin::ms_u32ZeroDivMask, FE_DIVBYZERO},
        {bCFPUAdmin::ms_u32OverflowMask, FE_OVERFLOW}, {bCFPUAdmin::ms_u32UnderflowMask, FE_UNDERFLOW},
        {bCFPUAdmin::ms_u32InexactMask, FE_INEXACT},
    };

    struct bSRounding
    {
        TSU32 m_u32Bits;
        int   m_iMode;
    };
    bSRounding const s_arrRoundings[] = {
        {0x000, FE_TONEAREST}, {0x100, FE_DOWNWARD}, {0x200, FE_UPWARD}, {0x300, FE_TOWARDZERO}};

    // Comes to 0x31F: the five exception masks and the two rounding bits. The denormal mask,
    // 0x80000, lies outside it and is therefore read from the stored word.
    constexpr TSU32 c_u32HardwareBits = 0x1F | bCFPUAdmin::ms_u32RoundingMask;

    TSU32 ReadWord()
    {
        // The stored copies of the hardware bits are dropped and rebuilt from the environment, so
        // a change made directly through fenv shows up in the result.
        TSU32     u32Word  = t_u32StoredWord & ~c_u32HardwareBits;
        int const iEnabled = fegetexcept();
        for (bSExceptionBit const & E : s_arrExceptions)
            if (!(iEnabled & E.m_iFlag))
                u32Word |= E.m_u32Mask;
        int const iRound = fegetround();
        for (bSRounding const & R : s_arrRoundings)
            if (R.m_iMode == iRound)
                u32Word |= R.m_u32Bits;
        return u32Word;
    }

    void WriteWord(TSU32 a_u32Word)
    {
        // Stored whole, hardware bits included; ReadWord masks those out again.
        t_u32StoredWord = a_u32Word;
        // Sorts the five flags by their mask bit: for 0x17 only the zero-divide bit (0x08) is
        // clear, so FE_DIVBYZERO goes to iEnable and the other four to iDisable.
        int iEnable = 0, iDisable = 0;
        for (bSExceptionBit const & E : s_arrExceptions)
            (a_u32Word & E.m_u32Mask ? iDisable : iEnable) |= E.m_iFlag;
        // Pending flags would trap at once on the next operation once
        // unmasked; they belong to code that ran with the old word.
        std::feclearexcept(iEnable);
        fedisableexcept(iDisable);
        if (iEnable)
            feenableexcept(iEnable);
        // The two rounding bits have four possible values and the table lists all of them, so
        // exactly one entry matches.
        for (bSRounding const & R : s_arrRoundings)
            if (R.m_u32Bits == (a_u32Word & bCFPUAdmin::ms_u32RoundingMask))
                std::fesetround(R.m_iMode);
    }
} // namespace

bCFPUAdmin & bCFPUAdmin::GetInstance()
{
    static bCFPUAdmin s_Admin;
    return s_Admin;
}

// Output that does not fit is cut off and still terminated, as snprintf does. A null buffer or a
// size of 0 writes nothing.
void bCFPUAdmin::DescribeControlWord(TSU32 a_u32Word, char * a_pcText, TSU32 a_u32Size)
{
    if (!a_pcText || a_u32Size == 0)
        return;
    static char const * const s_arrRounding[]  = {"_RC_NEAR", "_RC_DOWN", "_RC_UP", "_RC_CHOP"};
    // Indexed by the two precision bits shifted down to 0..3. The value 3 is no named setting and
    // reads as 64 bits, which keeps the lookup in range.
    static char const * const s_arrPrecision[] = {"_PC_64", "_PC_53", "_PC_24", "_PC_64"};
    std::snprintf(a_pcText, a_u32Size, "%s %s %s %s", (a_u32Word & ms_u32DenormalFlush) ? "_DN_FLUSH" : "_DN_SAVE",
                  (a_u32Word & ms_u32InfinityMask) ? "_IC_AFFINE" : "_IC_PROJECTIVE",
                  s_arrRounding[(a_u32Word & ms_u32RoundingMask) >> 8],
                  s_arrPrecision[(a_u32Word & ms_u32PrecisionMask) >> 16]);
}

bCFPUAdmin::bCFPUAdmin() : m_u32SavedControlWord(0), m_u32DefaultControlWord(0)
{
    Create();
}

bCFPUAdmin::bCFPUAdmin(bCFPUAdmin const &) : m_u32SavedControlWord(0), m_u32DefaultControlWord(0)
{
    RaiseFatalError("C: bCFPUAdmin::bCFPUAdmin (): copy constructor called!!! this is evil for singletons!",
                    c_iCopyLine);
}

bCFPUAdmin & bCFPUAdmin::operator=(bCFPUAdmin const &)
{
    RaiseFatalError("C: bCFPUAdmin: assignment operator called!!! this is evil for singletons!", c_iAssignLine);
    return *this;
}

bCFPUAdmin::~bCFPUAdmin()
{
    Destroy();
}

// Must save before the first SetControlWord, which replaces the whole word and would lose the one
// found at the start.
void bCFPUAdmin::Create()
{
    SaveCurrentControlWord();
    SetControlWord(0x0009001F); // 53-bit precision, all exceptions masked
    // The 53-bit flag has to be cleared before the 24-bit one is set: 0x0009001F becomes
    // 0x0008001F, then 0x000A001F. Left in, the precision bits would add up to 0x30000, which is
    // neither setting.
    m_u32DefaultControlWord = (GetCurrentControlWord() & ~ms_u32Precision53) | 0x000A001F;
    SetControlWord(m_u32DefaultControlWord);
}

void bCFPUAdmin::Destroy()
{
    Invalidate();
}

// Zero is not a neutral word: its mask bits are clear, so installing it unmasks all five hardware
// exceptions. Call Create again before restoring either word.
void bCFPUAdmin::Invalidate()
{
    m_u32SavedControlWord   = 0;
    m_u32DefaultControlWord = 0;
}

void bCFPUAdmin::SaveCurrentControlWord()
{
    m_u32SavedControlWord = GetCurrentControlWord();
}

// Installs the word into the calling thread, whichever thread saved it last.
void bCFPUAdmin::RestoreSavedControlWord()
{
    SetControlWord(m_u32SavedControlWord);
}

void bCFPUAdmin::RestoreDefaultControlWord()
{
    SetControlWord(m_u32DefaultControlWord);
}

TSU32 bCFPUAdmin::GetCurrentControlWord() const
{
    return ReadWord();
}

void bCFPUAdmin::SetControlWord(TSU32 a_u32Word)
{
    WriteWord(a_u32Word);
}

TSU32 bCFPUAdmin::GetSavedControlWord() const
{
    return m_u32SavedControlWord;
}

TSU32 bCFPUAdmin::GetDefaultControlWord() const
{
    return m_u32DefaultControlWord;
}

// Changes only the bits in the mask and keeps the rest. With 0x000A001F current, a mask of 0x30000
// and a value of 0x10000 give 0x0009001F; value bits outside the mask are ignored.
void bCFPUAdmin::SetBits(TSU32 a_u32Mask, TSU32 a_u32Value)
{
    SetControlWord((GetCurrentControlWord() & ~a_u32Mask) | (a_u32Value & a_u32Mask));
}

void bCFPUAdmin::SetLowPrecision()
{
    SetBits(ms_u32PrecisionMask, ms_u32Precision24);
}

void bCFPUAdmin::SetMidPrecision()
{
    SetBits(ms_u32PrecisionMask, ms_u32Precision53);
}

void bCFPUAdmin::SetHighPrecision()
{
    SetBits(ms_u32PrecisionMask, ms_u32Precision64);
}

void bCFPUAdmin::EnableOverflowExceptions(TSBool a_bEnable)
{
    SetBits(ms_u32OverflowMask, a_bEnable ? 0 : ms_u32OverflowMask);
}

void bCFPUAdmin::EnableUnderflowExceptions(TSBool a_bEnable)
{
    SetBits(ms_u32UnderflowMask, a_bEnable ? 0 : ms_u32UnderflowMask);
}

void bCFPUAdmin::EnableZeroDevideExceptions(TSBool a_bEnable)
{
    SetBits(ms_u32ZeroDivMask, a_bEnable ? 0 : ms_u32ZeroDivMask);
}

void bCFPUAdmin::EnableInvalidFloatExceptions(TSBool a_bEnable)
{
    SetBits(ms_u32InvalidMask, a_bEnable ? 0 : ms_u32InvalidMask);
}

// Changes the stored bit only; WriteWord passes no denormal flag to the processor, so no trap
// results.
void bCFPUAdmin::EnableDenormalFloatExceptions(TSBool a_bEnable)
{
    SetBits(ms_u32DenormalMask, a_bEnable ? 0 : ms_u32DenormalMask);
}

void bCFPUAdmin::PrintStatus() const
{
    char acStatus[96];
    DescribeControlWord(GetCurrentControlWord(), acStatus, sizeof(acStatus));
}

#ifndef TS_FPUADMIN_H_INCLUDED
#define TS_FPUADMIN_H_INCLUDED

// The process-wide keeper of the floating-point control word, in the
// runtime's portable bit format (the _controlfp layout). At creation it saves
// the word it finds and installs the system's default: single precision,
// rounding to nearest, every exception masked.
//
// On this platform the word is our own, per thread. Its exception mask bits
// and rounding bits are applied to the processor (feenableexcept,
// fedisableexcept, fesetround); the precision, infinity and denormal bits are
// stored and reported but change no arithmetic.
//
// Unmasking an exception is for debugging only: the next such operation
// raises SIGFPE, which the crash handler treats as a crash.

#include "bedrock/kernel/ts_types.h"

class BEDROCK_EXPORT bCFPUAdmin
{
public:
    // Control-word bits.
    static constexpr TSU32 ms_u32InvalidMask   = 0x00000010;
    static constexpr TSU32 ms_u32ZeroDivMask   = 0x00000008;
    static constexpr TSU32 ms_u32OverflowMask  = 0x00000004;
    static constexpr TSU32 ms_u32UnderflowMask = 0x00000002;
    static constexpr TSU32 ms_u32InexactMask   = 0x00000001;
    static constexpr TSU32 ms_u32DenormalMask  = 0x00080000;
    static constexpr TSU32 ms_u32ExceptionMask = 0x0008001F; // all six
    static constexpr TSU32 ms_u32PrecisionMask = 0x00030000;
    static constexpr TSU32 ms_u32Precision24   = 0x00020000;
    static constexpr TSU32 ms_u32Precision53   = 0x00010000;
    static constexpr TSU32 ms_u32Precision64   = 0x00000000;
    static constexpr TSU32 ms_u32RoundingMask  = 0x00000300; // 0 nearest, 0x100 down, 0x200 up, 0x300 chop
    static constexpr TSU32 ms_u32InfinityMask  = 0x00040000; // set: affine
    static constexpr TSU32 ms_u32DenormalFlush = 0x01000000; // set: flush, clear: save

public:
    // The process-wide admin, made on first use (installing the default
    // word in the calling thread).
    static bCFPUAdmin & GetInstance();
    // The runtime's names of the word's settings, separated by blanks:
    // "_DN_SAVE _IC_PROJECTIVE _RC_NEAR _PC_24" and the like.
    static void DescribeControlWord(TSU32 a_u32Word, char * a_pcText, TSU32 a_u32Size);

public:
    bCFPUAdmin();
    // Copying a singleton is a fatal error; the copy starts with cleared words
    // and the assignment copies nothing.
    bCFPUAdmin(bCFPUAdmin const & a_Source);
    bCFPUAdmin & operator=(bCFPUAdmin const & a_Source);
    ~bCFPUAdmin();

public:
    // Saves the current word, then computes and installs the default.
    void Create();
    // Clear both words; the processor's word is not restored.
    void Destroy();
    void Invalidate();

    void  SaveCurrentControlWord();
    void  RestoreSavedControlWord();
    void  RestoreDefaultControlWord();
    TSU32 GetCurrentControlWord() const;
    void  SetControlWord(TSU32 a_u32Word);
    TSU32 GetSavedControlWord() const;
    TSU32 GetDefaultControlWord() const;

    void SetLowPrecision();  // 24 bits
    void SetMidPrecision();  // 53 bits
    void SetHighPrecision(); // 64 bits

    // True unmasks the exception (it is raised), false masks it again.
    void EnableOverflowExceptions(TSBool a_bEnable);
    void EnableUnderflowExceptions(TSBool a_bEnable);
    void EnableZeroDevideExceptions(TSBool a_bEnable);
    void EnableInvalidFloatExceptions(TSBool a_bEnable);
    void EnableDenormalFloatExceptions(TSBool a_bEnable);

    // Decodes the current word into the runtime's names; produces no output.
    void PrintStatus() const;

private:
    void SetBits(TSU32 a_u32Mask, TSU32 a_u32Value);

    TSU32 m_u32SavedControlWord;
    TSU32 m_u32DefaultControlWord;
};

#endif

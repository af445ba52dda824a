/*
 * Holds the encoder's settings, fixed at construction by one of three constructors, and an Encode
 * that ignores them and reports failure.
 */
#include "engine/components/resource/ts_audiocodec.h"

eCAudioCodec::~eCAudioCodec() = default;

eCLameMp3Codec::eCLameMp3Codec() : m_iBitRate(128), m_iHighestBitRate(192), m_fQuality(0.4f), m_bVariableBitRate(true)
{
}

// The zero highest rate and quality are placeholders; check IsVariableBitRate before reading them.
eCLameMp3Codec::eCLameMp3Codec(TSI32 a_iBitRate)
    : m_iBitRate(a_iBitRate), m_iHighestBitRate(0), m_fQuality(0.0f), m_bVariableBitRate(false)
{
}

eCLameMp3Codec::eCLameMp3Codec(TSI32 a_iLowestBitRate, TSI32 a_iHighestBitRate, TSF32 a_fQuality)
    : m_iBitRate(a_iLowestBitRate), m_iHighestBitRate(a_iHighestBitRate), m_fQuality(a_fQuality),
      m_bVariableBitRate(true)
{
}

bool eCLameMp3Codec::Encode(void const *, TSU32, TSU32, TSI32, eCResourceOutputStream2 &)
{
    return false;
}

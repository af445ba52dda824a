#ifndef TS_AUDIOCODEC_H_INCLUDED
#define TS_AUDIOCODEC_H_INCLUDED

// eCAudioCodec: the encoder a sound import hands decoded PCM samples to,
// which writes a whole encoded sound file to the resource's output.
// eCLameMp3Codec is the MP3 encoder with its bit rates and quality; no MP3
// encoder is built into this program, so its Encode writes nothing and
// answers false (the sound import keeps PCM WAV files as they are and
// reaches an encoder for other formats only).

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCResourceOutputStream2;

class ENGINE_EXPORT eCAudioCodec
{
public:
    virtual ~eCAudioCodec();
    virtual bool Encode(void const * a_pPCM, TSU32 a_u32ByteCount, TSU32 a_u32SampleRate, TSI32 a_iChannels,
                        eCResourceOutputStream2 & a_Out) = 0;
};

class ENGINE_EXPORT eCLameMp3Codec : public eCAudioCodec
{
public:
    // 128 to 192 kbit/s, quality 0.4, variable rate.
    eCLameMp3Codec();
    // A constant rate.
    explicit eCLameMp3Codec(TSI32 a_iBitRate);
    // A variable rate between the two.
    eCLameMp3Codec(TSI32 a_iLowestBitRate, TSI32 a_iHighestBitRate, TSF32 a_fQuality);

    bool Encode(void const * a_pPCM, TSU32 a_u32ByteCount, TSU32 a_u32SampleRate, TSI32 a_iChannels,
                eCResourceOutputStream2 & a_Out) override;

    TSI32 GetBitRate() const { return m_iBitRate; }
    TSI32 GetHighestBitRate() const { return m_iHighestBitRate; }
    TSF32 GetQuality() const { return m_fQuality; }
    bool  IsVariableBitRate() const { return m_bVariableBitRate; }

private:
    TSI32 m_iBitRate;
    TSI32 m_iHighestBitRate;
    TSF32 m_fQuality;
    bool  m_bVariableBitRate;
};

#endif

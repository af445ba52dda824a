#ifndef TS_VEGETATIONADMIN_H_INCLUDED
#define TS_VEGETATIONADMIN_H_INCLUDED

// eCVegetationAdmin: the module behind painted vegetation. It holds the
// switch that turns vegetation drawing on and off, the default view range
// the components may follow, the wind, and the one instance stream (1,000
// instances of 44 bytes) every component copies the instances it draws
// into. Each frame (bucket 48) it hands the wind to the shaders and empties
// the stream; the first lock of a frame discards the buffer, later ones
// write behind it without overwriting.
//
// Options (eSVegetationOptions): "/Engine/Vegetation/Quality" "High"; the
// wind keys "/Engine/Vegetation/WindBase" followed by a tab character (0),
// "WindFactor" 1.5, "WindBendWeight" 0.002, "WindWaveSpeed" 2. The tab-ended
// name is the one the module reads; the configuration refuses to store it,
// so the wind base always reads its default. Per quality Q
// (eSVegetationQualityOptions): "/Engine/Vegetation/" + Q + "/ViewRange"
// 2500, "/Density" 1 (brought into 1..8), "/Enabled" true.
//
// GetInstance answers an installed admin (SetInstance, a test hook) or else
// the registered module. Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/environment/ts_vegetation_types.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_processor.h"

class eCGfxVertexData;

struct ENGINE_EXPORT eSVegetationOptions
{
    static eSVegetationOptions & GetInstance();

    eSVegetationOptions();

    eTCfgOption<bCString> m_Quality;
    eTCfgOption<TSF32>    m_WindBase;
    eTCfgOption<TSF32>    m_WindFactor;
    eTCfgOption<TSF32>    m_WindBendWeight;
    eTCfgOption<TSF32>    m_WindWaveSpeed;
};

struct ENGINE_EXPORT eSVegetationQualityOptions
{
    explicit eSVegetationQualityOptions(bCString const & a_strQuality);

    eTCfgOption<TSF32> m_ViewRange;
    eTCfgOption<TSI32> m_Density;
    eTCfgOption<bool>  m_Enabled;
};

class ENGINE_EXPORT eCVegetationAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCVegetationAdmin, eCEngineComponentBase)

public:
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 48;
        static constexpr TSU32 ms_u32Mask    = 16;

        CProcessor() = default;
        ~CProcessor() override;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

        eCVegetationAdmin * m_pAdmin = nullptr;
    };

    static constexpr TSU32 ms_u32VertexBufferSize = 1000;
    static constexpr TSU32 ms_u32InstanceSize     = sizeof(eSVegetationVertexData);
    static constexpr TSU32 ms_u32LockDiscard      = 0x2000;
    static constexpr TSU32 ms_u32LockNoOverwrite  = 0x1000;

public:
    static eCVegetationAdmin * GetInstance();
    static void                SetInstance(eCVegetationAdmin * a_pAdmin);

public:
    eCVegetationAdmin();
    eCVegetationAdmin(eCVegetationAdmin const &)             = delete;
    eCVegetationAdmin & operator=(eCVegetationAdmin const &) = delete;
    ~eCVegetationAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    void     ApplyConfiguration() override;
    bEResult ResetResources(TSBool a_bFull) override;
    // Failure when the buffer cannot be made again (locks then answer 0).
    bEResult RestoreResources(TSBool a_bFull) override;
    void     Process() override;

    CProcessor const & GetProcessor() const { return m_Processor; }

public:
    void ToggleVegetation() { Enable(!IsEnabled()); }
    // Strength = factor * w + base.
    void  SetWindStrength(TSF32 a_fWind);
    TSF32 GetWindStrength() const { return m_fWindStrength; }
    // Stores the four values; the strength becomes ((previous factor -
    // previous base) / previous factor) * factor + base, or the new base
    // after a previous factor of 0.
    void  SetWindParameters(TSF32 a_fBase, TSF32 a_fFactor, TSF32 a_fBendWeight, TSF32 a_fWaveSpeed);
    TSF32 GetWindBase() const { return m_fWindBase; }
    TSF32 GetWindFactor() const { return m_fWindFactor; }
    TSF32 GetWindBendWeight() const { return m_fWindBendWeight; }
    TSF32 GetWindWaveSpeed() const { return m_fWindWaveSpeed; }
    void  SetDefaultViewRange(TSF32 a_fRange) { m_fDefaultViewRange = a_fRange; }
    TSF32 GetDefaultViewRange() const { return m_fDefaultViewRange; }
    void  SetDensity(TSI32 a_iDensity) { m_iDensity = a_iDensity; }
    TSI32 GetDensity() const { return m_iDensity; }

    bool CreateVertexStream();
    void DestroyVertexStream();
    // Locks up to a_u32Count instances behind those used this frame; how
    // many (0, and no memory, without a stream or when the lock fails).
    TSU32             LockVertexStream(eSVegetationVertexData *& a_pOut, TSU32 a_u32Count);
    void              UnlockVertexStream();
    void              DiscardVertexStream() { m_u32UsedCount = 0; }
    eCGfxVertexData * GetVertexStream() const { return m_pStream; }
    TSU32             GetRemainingVertexCount() const { return ms_u32VertexBufferSize - m_u32UsedCount; }
    TSU32             GetUsedVertexCount() const { return m_u32UsedCount; }
    TSU32             GetVertexStreamOffset() const { return m_u32UsedCount * ms_u32InstanceSize; }

private:
    void RestoreDefaults();

    CProcessor        m_Processor;
    eCGfxVertexData * m_pStream           = nullptr;
    bool              m_bStreamCreated    = false;
    TSU32             m_u32UsedCount      = 0;
    TSF32             m_fWindStrength     = 0.5f;
    TSF32             m_fWindBase         = 1.0f;
    TSF32             m_fWindFactor       = 1.5f;
    TSF32             m_fWindBendWeight   = 0.002f;
    TSF32             m_fWindWaveSpeed    = 2.0f;
    TSF32             m_fDefaultViewRange = 3000.0f;
    TSI32             m_iDensity          = 1;
};

#endif

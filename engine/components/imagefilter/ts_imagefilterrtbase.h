#ifndef TS_IMAGEFILTERRTBASE_H_INCLUDED
#define TS_IMAGEFILTERRTBASE_H_INCLUDED

// eCImageFilterRTBase: the base of the filters that draw. In texture mode
// a filter draws into a render target of its own and offers it as its one
// output "ColorOut" (index 0); in frame-buffer mode it draws into whatever
// target is bound when it runs and has no output, and it is scheduled only
// for negative indices (an image effect asks every filter for -1).
//
// The output size is "OutputSize" (absolute mode) or the size of the
// source output of input "InputSizeIndex" times "InputSizeScale", rounded
// up (relative mode; the size found is written back into "OutputSize").
// Targets come from the image-filter admin's pool. With "ShareTexture" on a
// target is borrowed for one evaluation: the readers' uses count it, and
// the release that finds one use left hands it back, so that a later job
// of the same evaluation may get the same target. With it off, the filter
// keeps its target across frames while size and format fit. A target the
// filter drops (size or format changed, destruction) goes back to the pool
// at once, so that resizing does not leave targets marked in use.
//
// SetRenderTarget binds the held target (with the bound depth surface and
// a viewport over the output size) after saving the bound state into the
// backup; without a target it changes nothing, so the filter draws into
// the bound target. ResetRenderTarget puts the saved state back.

#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"

enum eEIFOutputMode : TSI32
{
    eEIFOutputMode_Texture     = 0,
    eEIFOutputMode_FrameBuffer = 1
};

enum eEIFSizeMode : TSI32
{
    eEIFSizeMode_Absolute = 0,
    eEIFSizeMode_Relative = 1
};

TS_DECLARE_PROPERTY_ENUM(eEIFOutputMode)
TS_DECLARE_PROPERTY_ENUM(eEIFSizeMode)

class ENGINE_EXPORT eCImageFilterRTBase : public eCImageFilterBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterRTBase, eCImageFilterBase)

protected:
    // Its scheduling answers follow its output mode alone.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

public:
    typedef eCGfxShared::eEColorFormat eEColorFormat;

    // The bound state saved while the filter draws.
    struct ENGINE_EXPORT eSRTBackup
    {
        void *                     m_pColorSurface = nullptr;
        void *                     m_pDepthSurface = nullptr;
        eCGfxShared::eSGfxViewport m_Viewport{bCRect(0, 0, 0, 0), 0.0f, 1.0f};
    };

public:
    eCImageFilterRTBase();
    eCImageFilterRTBase(eCImageFilterRTBase const & a_Source);
    eCImageFilterRTBase & operator=(eCImageFilterRTBase const & a_Source);
    // A held target goes back to the pool.
    ~eCImageFilterRTBase() override;

public:
    // Names the output "ColorOut".
    bEResult Create() override;
    // Size 512 x 512, scale (1, 1), index 0, sharing on.
    bEResult PostInitializeProperties() override;

    TSI32  GetOutputCount() const override;
    TSBool GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const override;
    TSBool AddRefOutputAt(TSI32 a_iIndex) override;
    TSBool ReleaseOutputAt(TSI32 a_iIndex) override;
    TSBool OnResetResources(TSBool a_bFlag) override;
    TSBool AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs) override;

    virtual TSBool SetRenderTarget(eSRTBackup & a_Backup);
    virtual TSBool ResetRenderTarget(eSRTBackup const & a_Backup);

protected:
    // The base result, then UpdateColorOutput; derived filters call it
    // first and stop when it fails.
    TSBool OnUpdateOutput(TSI32 a_iIndex) override;

public:
    // Makes sure the output holds a target of the right size and format.
    TSBool UpdateColorOutput();

    bCPoint GetOutputSize() const { return m_Output.m_Size; }
    void    SetOutputSize(bCPoint const & a_Size) { m_Output.m_Size = a_Size; }
    TSBool  GetShareTexture() const { return m_bShareTexture; }
    void    SetShareTexture(TSBool const & a_bShare);

    bTPropertyContainer<eEIFOutputMode> const & GetOutputMode() const { return m_enuOutputMode; }
    // The mode decides what the filter is scheduled for: a write through
    // the access raises the schedule count.
    bTPropertyContainer<eEIFOutputMode> &      AccessOutputMode();
    void                                       SetOutputMode(bTPropertyContainer<eEIFOutputMode> const & a_Mode);
    bTPropertyContainer<eEIFSizeMode> const &  GetSizeMode() const { return m_enuSizeMode; }
    bTPropertyContainer<eEIFSizeMode> &        AccessSizeMode() { return m_enuSizeMode; }
    void                                       SetSizeMode(bTPropertyContainer<eEIFSizeMode> const & a_Mode);
    bCVector2 const &                          GetInputSizeScale() const { return m_vecInputSizeScale; }
    bCVector2 &                                AccessInputSizeScale() { return m_vecInputSizeScale; }
    void                                       SetInputSizeScale(bCVector2 const & a_vecScale);
    TSI32 const &                              GetInputSizeIndex() const { return m_iInputSizeIndex; }
    TSI32 &                                    AccessInputSizeIndex() { return m_iInputSizeIndex; }
    void                                       SetInputSizeIndex(TSI32 const & a_iIndex);
    bTPropertyContainer<eEColorFormat> const & GetColorFormat() const { return m_enuColorFormat; }
    bTPropertyContainer<eEColorFormat> &       AccessColorFormat() { return m_enuColorFormat; }
    void                                       SetColorFormat(bTPropertyContainer<eEColorFormat> const & a_Format);

    // The output record as it stands (its use count included).
    eSOutput const & GetOutput() const { return m_Output; }

protected:
    TSBool IsTextureMode() const { return m_enuOutputMode.GetValue() == eEIFOutputMode_Texture; }
    // The held image back to the pool, and cleared.
    void FreeOutputImage();

private:
    bTPropertyContainer<eEIFOutputMode> m_enuOutputMode;
    bTPropertyContainer<eEIFSizeMode>   m_enuSizeMode;
    bCVector2                           m_vecInputSizeScale{0.0f, 0.0f};
    TSI32                               m_iInputSizeIndex = 0;
    bTPropertyContainer<eEColorFormat>  m_enuColorFormat;
    eSOutput                            m_Output;
    TSBool                              m_bShareTexture = TSFalse;
};

#endif

#ifndef TS_IMAGEFILTERIMAGE_H_INCLUDED
#define TS_IMAGEFILTERIMAGE_H_INCLUDED

// eCImageFilterImage: offers an image resource ("ImageFileName") as its one
// output, named after the resource's file title, with the image's size, so
// that a look-up texture or a mask feeds an effect. It draws nothing. The
// resource is held as a plain pointer: the resource caches keep their
// objects until the cache itself goes.
//
// eCImageFilterImageEffect: stands for another image effect document
// ("ImageEffectName", found by the admin without regard to case, anew on
// every call). Its outputs are those of that document's public filters, end
// to end, named "<filter>:<output>"; calls for index -1 do nothing, so a
// document never schedules it by itself. A chain of such filters that comes
// back to itself stops at a nesting depth of 8 with no output.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"

class eCImageResource2;
class eCImageEffect;

class ENGINE_EXPORT eCImageFilterImage : public eCImageFilterBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterImage, eCImageFilterBase)

protected:
    // No inputs: the image filter is one fixed job.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

public:
    eCImageFilterImage() = default;
    eCImageFilterImage(eCImageFilterImage const & a_Source);
    eCImageFilterImage & operator=(eCImageFilterImage const & a_Source);
    ~eCImageFilterImage() override;

public:
    TSI32  GetOutputCount() const override; // 1
    TSBool GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const override;

    eCImageResource2 * GetImage() const { return m_pImage; }
    void               SetImage(eCImageResource2 * a_pImage) { m_pImage = a_pImage; }
    // The image's file name, or empty without one.
    bCString GetImageFileName() const;
    // The image resource of that name, or none.
    void SetImageFileName(bCString const & a_strName);

private:
    eCImageResource2 * m_pImage = nullptr;
};

class ENGINE_EXPORT eCImageFilterImageEffect : public eCImageFilterBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterImageEffect, eCImageFilterBase)

public:
    // How deep output look-ups may nest through image-effect filters.
    static constexpr TSI32 ms_iMaxNesting = 8;

public:
    eCImageFilterImageEffect() = default;
    eCImageFilterImageEffect(eCImageFilterImageEffect const & a_Source);
    eCImageFilterImageEffect & operator=(eCImageFilterImageEffect const & a_Source);
    ~eCImageFilterImageEffect() override;

public:
    TSI32  GetOutputCount() const override;
    TSBool GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const override;
    TSBool AddRefOutputAt(TSI32 a_iIndex) override;
    TSBool ReleaseOutputAt(TSI32 a_iIndex) override;
    TSBool AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs) override;

    bCString const & GetImageEffectName() const { return m_strImageEffectName; }
    bCString &       AccessImageEffectName() { return m_strImageEffectName; }
    void             SetImageEffectName(bCString const & a_strName);
    // Null clears the name; else the name is the document's file title.
    void SetImageEffect(eCImageEffect * a_pEffect);
    // The admin's document of that name, or null.
    eCImageEffect * GetImageEffect() const;

private:
    // The public filter that holds output a_iIndex and its own index there;
    // null past the end or without the document.
    eCImageFilterBase * FindPublicOutput(TSI32 a_iIndex, TSI32 & a_iLocal) const;

private:
    bCString m_strImageEffectName;
};

#endif

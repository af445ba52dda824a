#ifndef TS_MOTIONRESOURCE2_H_INCLUDED
#define TS_MOTIONRESOURCE2_H_INCLUDED

// The resource kind of motions: its class, compiled extension "._xmot" and
// data revision "MO01". Its data block is an animation-kit motion file
// (skeletal or progressive morph); loading it makes the kit motion, whose
// custom data points back to this resource, and unloading deletes it. The
// kit motion is null until the data is loaded.

#include "engine/components/resource/ts_resource2.h"

namespace AnimKit
{
    class Motion;
    class SkeletalMotion;
} // namespace AnimKit

class ENGINE_EXPORT eCMotionResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMotionResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('M', 'O', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xmot"); }

public:
    eCMotionResource2()                                      = default;
    eCMotionResource2(eCMotionResource2 const &)             = delete;
    eCMotionResource2 & operator=(eCMotionResource2 const &) = delete;
    ~eCMotionResource2() override;

public:
    bCString            GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32               GetDataRevision() const override { return GetClassDataRevision(); }
    eCMotionResource2 * QueryMotion() override { return this; }
    bool                OnLoadData(eCResourceInputStream2 & a_Data) override;
    void                OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void                OnUnloadData() override;

    // The kit motion (with its maximum time), null until loaded.
    AnimKit::Motion * GetEMFX3Motion() const { return m_pMotion; }
    AnimKit::Motion * GetMotionData() const { return m_pMotion; }
    // The kit motion as a skeletal motion; null for another type or none.
    AnimKit::SkeletalMotion * GetSkeletalMotion() const;

private:
    AnimKit::Motion * m_pMotion = nullptr;
};

#endif

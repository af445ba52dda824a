#ifndef TS_AIHELPER_LABEL_PS_H_INCLUDED
#define TS_AIHELPER_LABEL_PS_H_INCLUDED

// gCAIHelper_Label_PS: a mark without data (type 26). The editor draws the
// dummy of an entity that carries one as a red box; the free point derives
// from it. Its boundary is the cube of half-size 50 round the owner's
// origin, in the local frame.
//
// Its own stream data is one u16 (1), without the base's; reading accepts
// any value there.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCAIHelper_Label_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCAIHelper_Label_PS, eCEntityPropertySet, eEPropertySetType_AIHelper_Label)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 1;

public:
    gCAIHelper_Label_PS();
    gCAIHelper_Label_PS(gCAIHelper_Label_PS const & a_Source);
    gCAIHelper_Label_PS & operator=(gCAIHelper_Label_PS const & a_Source);
    ~gCAIHelper_Label_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   IsReferencedByTemplate() const override; // true
    void     GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // Whether the mark lies in a zone; no code asks, and it answers false.
    virtual TSBool IsInZone() const;
};

#endif

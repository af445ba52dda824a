#ifndef TS_MUSICTRANSITION2_H_INCLUDED
#define TS_MUSICTRANSITION2_H_INCLUDED

// gCMusicTransition2: a transition of the music library (".xmtra"): the
// sequencer's transition named after the file title, with the overlay track
// "<title> [O]". Renaming the document leaves the sequencer's objects as
// they are. A load, though, reads the document before it gives it the
// file's title: without more, every transition read from raw files would be
// built under the empty title and share one sequencer transition, the last
// read overlay winning. So after a load a transition built under another
// title is built again under its own, keeping the overlay sound it read.

#include "bedrock/kernel/ts_string.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game_export.h"

class IRKMusicTransition;

class GAME_EXPORT gCMusicTransition2 : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCMusicTransition2, eCDocObject)

public:
    gCMusicTransition2();
    ~gCMusicTransition2() override;

    static gCMusicTransition2 * LoadRawTransition(bCString const & a_strPath);
    static gCMusicTransition2 * LoadBinaryTransition(bCIStream & a_Stream);

public:
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;
    void     PostLoad() override;

    TSBool                 Serialize(bCXMLParserNode * a_pNode) override;
    TSBool                 Deserialize(bCXMLParserNode * a_pNode) override;
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;

    IRKMusicTransition * GetTransition() const { return m_pTransition; }

public:
    bCString GetTransitionName() const;
    void     SetTransitionName(bCString const & a_strName);
    bCString GetOverlayTrack() const;
    void     SetOverlayTrack(bCString const & a_strSound);

private:
    void Build();

private:
    IRKMusicTransition * m_pTransition = nullptr;
    bCString             m_strBuiltTitle;
};

#endif

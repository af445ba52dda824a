#ifndef TS_AUDIOPRESETLIBRARY_H_INCLUDED
#define TS_AUDIOPRESETLIBRARY_H_INCLUDED

// eCAudioPresetLibrary: the audio library, one document archive with the
// reverb and the roll-off presets (compiled "#K4:/data/compiled/library/"
// "compiled_audio" ".bin"; raw ".xaudrev" and ".xaudroll" below
// "#K4:/data/raw/library/audio/"). It indexes every preset under its file
// key (the file title in lower case); of two documents with one key the
// later one in the archive's order wins. Lookups take a lower-case key.
//
// A damaged compiled library or raw document follows the archive's rules
// (a fault report, and the document or library left out); the indices then
// hold what did load, nothing for a library that did not.

#include <map>
#include <string>

#include "engine/io/archivesystem/ts_docarchive.h"

class eCAudioReverbPreset;
class eCAudioRollOffPreset;

class ENGINE_EXPORT eCAudioPresetLibrary : public eCDocArchive
{
public:
    // The archive's configuration as described above.
    static eSDocArchiveConfig GetDefaultConfig();

public:
    eCAudioPresetLibrary();
    ~eCAudioPresetLibrary() override;

public:
    // Null when there is none of the key.
    eCAudioReverbPreset *  FindReverbPreset(bCString const & a_strKey) const;
    eCAudioRollOffPreset * FindRollOffPreset(bCString const & a_strKey) const;
    TSI32                  GetReverbPresetCount() const { return static_cast<TSI32>(m_mapReverb.size()); }
    TSI32                  GetRollOffPresetCount() const { return static_cast<TSI32>(m_mapRollOff.size()); }

protected:
    void OnClearDocs() override;
    void OnRegisterDoc(eCDocObject * a_pDoc) override;

private:
    // The archive holds the references.
    std::map<std::string, eCAudioReverbPreset *>  m_mapReverb;
    std::map<std::string, eCAudioRollOffPreset *> m_mapRollOff;
};

#endif

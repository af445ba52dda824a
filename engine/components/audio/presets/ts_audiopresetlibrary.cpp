/*
 * Configures the document archive for the audio presets and keeps one index per preset class
 * beside it. OnRegisterDoc files a document under its key, OnClearDocs empties both indices and
 * the Find methods only read them. The maps hold plain pointers, so an entry must not outlive the
 * archive's hold on its document.
 */
#include "engine/components/audio/presets/ts_audiopresetlibrary.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/audio/presets/ts_audioreverbpreset.h"
#include "engine/components/audio/presets/ts_audiorolloffpreset.h"

eSDocArchiveConfig eCAudioPresetLibrary::GetDefaultConfig()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_audio";
    Config.m_strCompiledExt    = ".bin";
    // One folder serves both classes because their GetClassRawPath functions return the same path;
    // changing only one of them would separate the roll-off presets from this folder.
    Config.m_strRawFolder      = eCAudioReverbPreset::GetClassRawPath();
    Config.m_arrRawExts.Add(eCAudioReverbPreset::GetClassRawExt());
    Config.m_arrRawExts.Add(eCAudioRollOffPreset::GetClassRawExt());
    return Config;
}

eCAudioPresetLibrary::eCAudioPresetLibrary() = default;

eCAudioPresetLibrary::~eCAudioPresetLibrary()
{
    m_mapReverb.clear();
    m_mapRollOff.clear();
    // Called here, while this class's overrides are still in force; from the base destructor a
    // virtual call would no longer reach them.
    Destroy();
}

eCAudioReverbPreset * eCAudioPresetLibrary::FindReverbPreset(bCString const & a_strKey) const
{
    auto const it = m_mapReverb.find(std::string(a_strKey.GetText()));
    return it == m_mapReverb.end() ? nullptr : it->second;
}

eCAudioRollOffPreset * eCAudioPresetLibrary::FindRollOffPreset(bCString const & a_strKey) const
{
    auto const it = m_mapRollOff.find(std::string(a_strKey.GetText()));
    return it == m_mapRollOff.end() ? nullptr : it->second;
}

void eCAudioPresetLibrary::OnClearDocs()
{
    m_mapReverb.clear();
    m_mapRollOff.clear();
}

void eCAudioPresetLibrary::OnRegisterDoc(eCDocObject * a_pDoc)
{
    if (!a_pDoc)
        return;
    std::string const strKey(a_pDoc->GetFileKey().GetText());
    // The class test is what makes the static_cast valid. A document of neither class is left out
    // of both indices.
    if (a_pDoc->IsKindOf(&eCAudioReverbPreset::GetThisType()))
        m_mapReverb[strKey] = static_cast<eCAudioReverbPreset *>(a_pDoc);
    else if (a_pDoc->IsKindOf(&eCAudioRollOffPreset::GetThisType()))
        m_mapRollOff[strKey] = static_cast<eCAudioRollOffPreset *>(a_pDoc);
}

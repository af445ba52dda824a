#include "ts_sampleworldwriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "winframe/ts_inifile.h"

char const * const g_arrSampleEntityNames[] = {"Sample_Well", "Sample_Lantern", "Sample_Chest", "Sample_Cart"};
int const          g_iSampleEntityCount     = 4;
char const * const g_pcSampleFountainName   = "Sample_Fountain";
char const * const g_pcSampleSoundName      = "Sample_Fountain";
char const * const g_pcSampleSoundPath      = "#K4:/Data/compiled/sounds/Sample_Fountain._xsnd";

namespace
{
    char const * const g_pcProjects  = "#K4:/Data/common/projects";
    char const * const g_pcTemplates = "#K4:/Data/common/templates";

    bCString WorldDir(char const * a_pcWorld)
    {
        return bCString(g_pcProjects) + "/" + a_pcWorld;
    }

    // An element with a file of its own, made and written.
    template <typename T> bool CreateElement(T & a_Element, bCString const & a_strDir, bCString const & a_strName)
    {
        a_Element.SetIsPersistable(TSTrue);
        return a_Element.Create(a_strDir, a_strName) == eCProcessibleElement::eEResult_Success;
    }

    // A layer with its file and data file; the entities are made by the
    // caller's function before the data is written.
    bool WriteLayer(bCString const & a_strDir, bCString const & a_strName, void (*a_pfnFill)(gCDynamicLayer &))
    {
        gCDynamicLayer * pLayer = new gCDynamicLayer;
        bool             bDone  = CreateElement(*pLayer, a_strDir, a_strName);
        if (bDone && a_pfnFill)
            a_pfnFill(*pLayer);
        bDone = bDone && pLayer->Save();
        pLayer->ReleaseData();
        pLayer->ReleaseReference();
        return bDone;
    }

    // The fountain's sound: a looping emitter of the sample sound.
    void AddFountainSound(eCDynamicEntity & a_Entity)
    {
        auto * pEmitter = static_cast<eCAudioEmitter_PS *>(eCAudioEmitter_PS::CreateObject());
        pEmitter->PostInitializeProperties();
        pEmitter->AccessSound()        = g_pcSampleSoundName;
        pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Loop;
        pEmitter->AccessVolume()       = 0.5f;
        a_Entity.AddPropertySet(pEmitter);
        pEmitter->ReleaseReference();
    }

    void Put(std::vector<TSU8> & a_arrBytes, TSU32 a_u32Value, int a_iSize)
    {
        for (int i = 0; i < a_iSize; ++i)
            a_arrBytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
    }

    // Half a second of a soft 220 Hz tone, 22050 Hz mono 16-bit PCM, as a WAV file.
    std::vector<TSU8> MakeFountainWav()
    {
        TSU32 const       u32Rate = 22050, u32Frames = u32Rate / 2;
        std::vector<TSU8> arrBytes;
        auto const        Tag = [&](char const * a_pcTag) { arrBytes.insert(arrBytes.end(), a_pcTag, a_pcTag + 4); };
        Tag("RIFF");
        Put(arrBytes, 36 + u32Frames * 2, 4);
        Tag("WAVE");
        Tag("fmt ");
        Put(arrBytes, 16, 4);
        Put(arrBytes, 1, 2); // PCM
        Put(arrBytes, 1, 2); // mono
        Put(arrBytes, u32Rate, 4);
        Put(arrBytes, u32Rate * 2, 4);
        Put(arrBytes, 2, 2);
        Put(arrBytes, 16, 2);
        Tag("data");
        Put(arrBytes, u32Frames * 2, 4);
        for (TSU32 i = 0; i < u32Frames; ++i)
        {
            double const dValue = 0.25 * std::sin(2.0 * 3.14159265358979 * 220.0 * i / u32Rate);
            Put(arrBytes, static_cast<TSU32>(static_cast<TSI32>(dValue * 32767.0)) & 0xFFFFu, 2);
        }
        return arrBytes;
    }

    // The compiled sound file field by field: the 40-byte header, the
    // resource's property block and the WAV file as the data block. The
    // audio library opens the WAV from memory as it would a compressed file.
    bool WriteFountainSound()
    {
        std::vector<TSU8> const arrWav = MakeFountainWav();
        eCSoundResource2        Resource;
        Resource.PostInitializeProperties();
        Resource.AccessDuration() = 500;
        bCMemoryStream File;
        TSU8 const     au8Zero[eSResourceFileHeader::Size] = {};
        File.Write(au8Zero, eSResourceFileHeader::Size);
        bCPropertyObjectTypeBase::WriteObject(File, &Resource);
        TSU32 const u32DataOffset = static_cast<TSU32>(File.GetPosition());
        File.Write(arrWav.data(), static_cast<TSU32>(arrWav.size()));
        eSResourceFileHeader Header;
        Header.m_u32Magic          = eSResourceFileHeader::Magic;
        Header.m_u32DataRevision   = eCSoundResource2::GetClassDataRevision();
        Header.m_u32PropertyOffset = eSResourceFileHeader::Size;
        Header.m_u32PropertySize   = u32DataOffset - eSResourceFileHeader::Size;
        Header.m_u32DataOffset     = u32DataOffset;
        Header.m_u32DataSize       = static_cast<TSU32>(arrWav.size());
        TSU8 au8Header[eSResourceFileHeader::Size];
        Header.Encode(au8Header);
        File.SetPosition(0, bEStreamSeekMode_Begin);
        File.Write(au8Header, eSResourceFileHeader::Size);
        TSU32 const u32Size = static_cast<TSU32>(File.GetSize());
        File.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = File.GetBuffer(u32Size);

        bCString strPath(g_pcSampleSoundPath);
        if (!pBytes || !eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
            return false;
        std::filesystem::path const Path(strPath.GetText());
        std::error_code             Error;
        std::filesystem::create_directories(Path.parent_path(), Error);
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(pBytes), u32Size);
        return static_cast<bool>(Out);
    }

    void FillVillage(gCDynamicLayer & a_Layer)
    {
        for (int i = 0; i < g_iSampleEntityCount; ++i)
        {
            eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
            if (!pEntity)
                return;
            pEntity->SetName(bCString(g_arrSampleEntityNames[i]));
            bCMatrix matWorld;
            matWorld.SetToTranslation(bCVector(static_cast<TSF32>(i) * 300.0f - 450.0f, 0.0f, 1200.0f));
            pEntity->SetWorldMatrix(matWorld);
        }
    }

    // The world a new game plays: its fountain, ahead of the start position.
    void FillFountain(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
        if (!pEntity)
            return;
        pEntity->SetName(bCString(g_pcSampleFountainName));
        bCMatrix matWorld;
        matWorld.SetToTranslation(bCVector(0.0f, 0.0f, 1200.0f));
        pEntity->SetWorldMatrix(matWorld);
        AddFountainSound(*pEntity);
    }

    bool WriteSector(bCString const & a_strDir, bCString const & a_strName, bool a_bSystem, bCString const & a_strLayer,
                     void (*a_pfnFill)(gCDynamicLayer &))
    {
        gCSector * pSector = new gCSector;
        pSector->SetSysSector(a_bSystem ? TSTrue : TSFalse);
        pSector->AddLayerName(a_strLayer);
        bool const bDone = CreateElement(*pSector, a_strDir, a_strName) && WriteLayer(a_strDir, a_strLayer, a_pfnFill);
        pSector->ReleaseData();
        pSector->ReleaseReference();
        return bDone;
    }

    // Ini files are written at their physical path: the file system makes
    // no new file through a virtual one.
    bool WriteIniFile(CFXIniFile const & a_Ini, bCString const & a_strPath)
    {
        bCString strPath = a_strPath;
        return eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath) && a_Ini.Write(strPath);
    }

    bool WriteIni(bCString const & a_strPath, void (*a_pfnFill)(CFXIniFile &))
    {
        CFXIniFile Ini;
        a_pfnFill(Ini);
        return WriteIniFile(Ini, a_strPath);
    }

    // A world with its system sector and, with a fill, the sector
    // "<world>_Village" whose layer the fill makes.
    bool WriteWorld(char const * a_pcWorld, void (*a_pfnVillage)(gCDynamicLayer &))
    {
        bCString const strDir = WorldDir(a_pcWorld);
        bCString const strWorld(a_pcWorld);
        gCWorld *      pWorld = new gCWorld;
        bool           bDone  = CreateElement(*pWorld, strDir, strWorld);
        pWorld->ReleaseData();
        pWorld->ReleaseReference();

        CFXIniFile Sectors;
        Sectors.SetValue(bCString("SystemSectors"), strWorld + "_System", true);
        if (a_pfnVillage)
            Sectors.SetValue(bCString("Sectors"), strWorld + "_Village", true);
        bDone = bDone && WriteIniFile(Sectors, strDir + "/" + strWorld + "_sectors.ini");
        bDone = bDone && WriteIni(strDir + "/" + strWorld + "_local.ini",
                                  [](CFXIniFile & a_Ini)
                                  {
                                      a_Ini.SetValue(bCString("Start"), bCString("PositionX"), 0.0f);
                                      a_Ini.SetValue(bCString("Start"), bCString("PositionY"), 0.0f);
                                      a_Ini.SetValue(bCString("Start"), bCString("PositionZ"), 300.0f);
                                      a_Ini.SetValue(bCString("Start"), bCString("Yaw"), 0.0f);
                                  });
        bDone = bDone && WriteIni(strDir + "/" + strWorld + "_editor.ini",
                                  [](CFXIniFile & a_Ini)
                                  {
                                      a_Ini.SetValue(bCString("Camera"), bCString("PositionX"), 0.0f);
                                      a_Ini.SetValue(bCString("Camera"), bCString("PositionY"), 500.0f);
                                      a_Ini.SetValue(bCString("Camera"), bCString("PositionZ"), -500.0f);
                                  });
        bDone = bDone && WriteSector(strDir, strWorld + "_System", true, strWorld + "_SystemLayer", nullptr);
        if (a_pfnVillage)
            bDone =
                bDone && WriteSector(strDir, strWorld + "_Village", false, strWorld + "_Village_Dynamic", a_pfnVillage);
        return bDone;
    }

    bool WritePlayerTemplate()
    {
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        if (!pTemplate)
            return false;
        pTemplate->SetName(bCString("PC_Hero"));
        // The player walks by its movement component.
        auto * pMovement = new gCCharacterMovement_PS;
        pMovement->PostInitializeProperties();
        if (!pTemplate->AddPropertySet(pMovement))
        {
            delete pMovement;
            pTemplate->ReleaseReference();
            return false;
        }
        bool const bDone =
            pTemplate->Save(bCString(g_pcTemplates) + "/PC_Hero" + eCTemplateEntity::GetFileExt()) == bEResult_Ok;
        pTemplate->ReleaseReference();
        return bDone;
    }
} // namespace

bool g_WriteSampleWorld()
{
    gCProject * pProject = new gCProject;
    pProject->AddWorldName(bCString("World"));
    pProject->AddWorldName(bCString("K4_Startup"));
    bool bDone = CreateElement(*pProject, bCString(g_pcProjects), bCString("Projects"));
    pProject->ReleaseData();
    pProject->ReleaseReference();
    bDone = WriteWorld("World", &FillFountain) && bDone;
    bDone = WriteWorld("K4_Startup", &FillVillage) && bDone;
    bDone = WritePlayerTemplate() && bDone;
    bDone = WriteFountainSound() && bDone;
    return bDone;
}

#include "ts_sampleworldwriter.h"

#include "bedrock/math/ts_matrix.h"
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

    bool WriteWorld(char const * a_pcWorld, bool a_bVillage)
    {
        bCString const strDir = WorldDir(a_pcWorld);
        bCString const strWorld(a_pcWorld);
        gCWorld *      pWorld = new gCWorld;
        bool           bDone  = CreateElement(*pWorld, strDir, strWorld);
        pWorld->ReleaseData();
        pWorld->ReleaseReference();

        CFXIniFile Sectors;
        Sectors.SetValue(bCString("SystemSectors"), strWorld + "_System", true);
        if (a_bVillage)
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
        if (a_bVillage)
            bDone =
                bDone && WriteSector(strDir, strWorld + "_Village", false, strWorld + "_Village_Dynamic", &FillVillage);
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
    bDone = WriteWorld("World", false) && bDone;
    bDone = WriteWorld("K4_Startup", true) && bDone;
    bDone = WritePlayerTemplate() && bDone;
    return bDone;
}

// Loads arbitrary bytes as a template file, headers and then content.
// Whatever the magic, versions, counts, child links, block sizes, class
// names and end markers say, the reader must stay inside the file, refuse
// what it cannot read and never end the process. A tree that loads whole
// must save and load whole again, with as many records.
//
// The file lives in a private volume (a mounted "data" folder), since the
// content is read from the file by the name of the tree's root. The seeds
// are files the writer itself makes; they are written into the folder named
// by KALDER_TEMPLATEFILE_SEEDS when that is set:
//
//   KALDER_TEMPLATEFILE_SEEDS=fuzz/corpus/templatefile build/fuzz/bin/fuzz_templatefile -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_commandline.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "tests/support/ts_headlessmountlist.h"

// Property sets of two types with several kinds of value, one of them of an
// old class version.
class gCFuzzTemplateMesh_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCFuzzTemplateMesh_PS, eCEntityPropertySet, eEPropertySetType_Mesh)
public:
    TSI32             m_iCount = 0;
    bCString          m_strName;
    bTValArray<TSI32> m_arrValues;
};

class gCFuzzTemplateOld_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCFuzzTemplateOld_PS, eCEntityPropertySet, eEPropertySetType_Item)
public:
    TSU16 GetVersion() const override { return 1; }
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFuzzTemplateMesh_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(gCFuzzTemplateMesh_PS, m_iCount, bTFuzzConverter<TSI32>, "Count");
    TS_PROPERTY_MEMBER_CONV(gCFuzzTemplateMesh_PS, m_strName, bTFuzzConverter<bCString>, "Name");
    TS_PROPERTY_MEMBER_CONV(gCFuzzTemplateMesh_PS, m_arrValues, bTFuzzConverter<bTValArray<TSI32>>, "Values");
}
TS_IMPLEMENT_PROPERTYOBJECT(gCFuzzTemplateOld_PS, eCEntityPropertySet)

namespace
{
    bCString const g_strIn("#K4:/data/in.tple");
    bCString const g_strOut("#K4:/data/out.tple");

    // The volume over the private folder, once per process.
    std::string const & Prepare()
    {
        static std::string const s_strFolder = g_MountFuzzVolume("templatefile", {"data"});
        return s_strFolder;
    }

    TSI32 CountRecords(eCTemplateEntity * a_pRoot)
    {
        bTPtrArray<eCNode *> arrNodes;
        a_pRoot->CollectChildrenRecursive(arrNodes);
        return arrNodes.GetCount() + 1;
    }

    template <typename T> T * AddSet(eCEntity & a_Entity)
    {
        T * pSet = static_cast<T *>(T::CreateObject());
        a_Entity.AddPropertySet(pSet);
        pSet->ReleaseReference();
        return pSet;
    }

    void WriteSeed(char const * a_pcFolder, char const * a_pcName, eCTemplateEntity * a_pRoot)
    {
        if (a_pRoot->Save(g_strIn) != bEResult_Ok)
            return;
        std::ifstream     In(Prepare() + "/data/in.tple", std::ios::binary);
        std::string const strBytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        g_WriteFuzzSeed(a_pcFolder, a_pcName, strBytes);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        eCTemplateEntity * const pOne  = eCTemplateEntity::CreateNewEntity();
        gCFuzzTemplateMesh_PS *  pMesh = AddSet<gCFuzzTemplateMesh_PS>(*pOne);
        pMesh->m_iCount                = 3;
        pMesh->m_strName               = "mesh";
        pMesh->m_arrValues.Add(-1);
        AddSet<gCFuzzTemplateOld_PS>(*pOne);
        WriteSeed(a_pcFolder, "single", pOne);
        pOne->ReleaseReference();

        eCTemplateEntity * const pRoot = eCTemplateEntity::CreateNewEntity();
        pRoot->SetAsHelperParent();
        eCTemplateEntity * const pA                   = eCTemplateEntity::CreateNewEntity();
        AddSet<gCFuzzTemplateMesh_PS>(*pA)->m_strName = "a";
        eCTemplateEntity * const pB                   = eCTemplateEntity::CreateNewEntity();
        eCTemplateEntity * const pC                   = eCTemplateEntity::CreateNewEntity();
        pC->SetRefTemplate(*pA);
        pRoot->AttachChild(pA);
        pRoot->AttachChild(pB);
        pB->AttachChild(pC);
        pA->ReleaseReference();
        pB->ReleaseReference();
        pC->ReleaseReference();
        WriteSeed(a_pcFolder, "tree", pRoot);
        pRoot->ReleaseReference();
    }

    // The tree of the file with its content, or null.
    eCTemplateEntity * LoadWhole(bCString const & a_strPath)
    {
        eCTemplateEntity * const pRoot = eCTemplateEntity::Load(a_strPath, TSTrue);
        if (!pRoot)
            return nullptr;
        if (pRoot->ReadAll() != bEResult_Ok)
        {
            pRoot->ReleaseReference();
            return nullptr;
        }
        return pRoot;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Prepare();
    if (char const * pcFolder = std::getenv("KALDER_TEMPLATEFILE_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    Prepare();
    if (!eCArchiveManager::GetInstance().SaveFile(g_strIn, a_pData, static_cast<TSU32>(a_Size)))
        return 0;
    eCTemplateEntity * const pRoot = LoadWhole(g_strIn);
    if (!pRoot)
        return 0;
    TSI32 const iRecords = CountRecords(pRoot);
    if (pRoot->Save(g_strOut) != bEResult_Ok)
        __builtin_trap();
    // The root is named after the file it was saved to now; the tree goes
    // before its copy is read.
    pRoot->ReleaseReference();
    eCTemplateEntity * const pAgain = LoadWhole(g_strOut);
    if (!pAgain || CountRecords(pAgain) != iRecords)
        __builtin_trap();
    pAgain->ReleaseReference();
    return 0;
}

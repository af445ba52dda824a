// Reads a dynamic context's save-game block from arbitrary bytes into a
// small layer: a root, an entity read from the layer (native) with a
// component of each save-game kind, and a template to remake entities from.
// Whatever the block and record sizes, counts, identifiers and component
// blocks say, the reader must stay inside the bytes, land inside them, and
// leave no entity behind once the layer is gone.
//
// The seeds are blocks the writer itself makes from that layer; they are
// written into the folder named by KALDER_SAVEGAMEBLOCK_SEEDS when that is
// set:
//
//   KALDER_SAVEGAMEBLOCK_SEEDS=fuzz/corpus/savegameblock build/fuzz/bin/fuzz_savegameblock -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "fuzz/engine/ts_fuzzscene.h"

// A component that keeps its own save data: a number and a text.
class gCFuzzSaveData_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCFuzzSaveData_PS, eCEntityPropertySet, eEPropertySetType_NPC)
public:
    eEPSSaveGameRelevance GetSaveGameRelevance() override { return eEPSSaveGameRelevance_Data; }
    bEResult              WriteSaveGame(bCOStream & a_Stream) override
    {
        a_Stream.Write(m_u32Value);
        a_Stream.Write(m_strText);
        return bEResult_Ok;
    }
    bEResult ReadSaveGame(bCIStream & a_Stream) override
    {
        a_Stream.Read(m_u32Value);
        a_Stream.Read(m_strText);
        return bEResult_Ok;
    }

    TSU32    m_u32Value = 0;
    bCString m_strText;
};

// A component saved as a whole object.
class gCFuzzSaveWhole_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCFuzzSaveWhole_PS, eCEntityPropertySet, eEPropertySetType_Item)
public:
    eEPSSaveGameRelevance GetSaveGameRelevance() override { return eEPSSaveGameRelevance_Object; }

    TSI32    m_iCount = 0;
    bCString m_strName;
};

TS_IMPLEMENT_PROPERTYOBJECT(gCFuzzSaveData_PS, eCEntityPropertySet)
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFuzzSaveWhole_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCFuzzSaveWhole_PS, m_iCount, "Count");
    TS_PROPERTY_MEMBER(gCFuzzSaveWhole_PS, m_strName, "Name");
}

namespace
{
    bCPropertyID FixedID(char const * a_pcText)
    {
        bCPropertyID ID;
        ID.CreateFromString(bCString(a_pcText));
        return ID;
    }

    template <typename T> T * AddSet(eCEntity & a_Entity)
    {
        T * const pSet = static_cast<T *>(T::CreateObject());
        a_Entity.AddPropertySet(pSet);
        pSet->ReleaseReference();
        return pSet;
    }

    // The layer a block is read into, made afresh for every input.
    class CLayer
    {
    public:
        CLayer()
        {
            m_pTemplate = new eCTemplateEntity;
            m_pTemplate->SetID(FixedID("template"));
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            m_pContext->Create();
            eCDynamicEntity * const pRoot = NewEntity("root");
            m_pNative                     = NewEntity("native");
            pRoot->AttachChild(m_pNative);
            m_pNative->ReleaseReference();
            m_pNative->SetNativeSaveGameEntity(TSTrue);
            AddSet<gCFuzzSaveData_PS>(*m_pNative);
            AddSet<gCFuzzSaveWhole_PS>(*m_pNative);
            m_pContext->SetGraph(pRoot);
            pRoot->ReleaseReference();
        }
        ~CLayer()
        {
            m_pContext->Destroy();
            m_pContext->ReleaseReference();
            m_pTemplate->ReleaseReference();
        }

        static eCDynamicEntity * NewEntity(char const * a_pcName)
        {
            eCDynamicEntity * const pEntity = new eCDynamicEntity;
            pEntity->Create();
            pEntity->SetID(FixedID(a_pcName));
            pEntity->SetName(bCString(a_pcName));
            pEntity->SetSaveGameRelevant(TSTrue);
            return pEntity;
        }

        eCTemplateEntity *       m_pTemplate = nullptr;
        eCEntityDynamicContext * m_pContext  = nullptr;
        eCDynamicEntity *        m_pNative   = nullptr;
    };

    std::string WriteBlock(eCEntityDynamicContext & a_Context)
    {
        bCMemoryStream Out;
        a_Context.WriteSaveGame(Out);
        return g_FuzzStreamBytes(Out);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        {
            CLayer Layer;
            g_WriteFuzzSeed(a_pcFolder, "unmoved", WriteBlock(*Layer.m_pContext));
        }
        CLayer   Layer;
        bCMatrix matLocal;
        matLocal.SetToTranslation(bCVector(5.0f, 0.0f, 0.0f));
        Layer.m_pNative->SetLocalMatrix(matLocal);
        gCFuzzSaveData_PS * pData =
            static_cast<gCFuzzSaveData_PS *>(Layer.m_pNative->GetPropertySet(eEPropertySetType_NPC));
        pData->m_u32Value             = 7;
        pData->m_strText              = "seven";
        eCDynamicEntity * const pMade = CLayer::NewEntity("made");
        pMade->CreateFromTemplate(FixedID("template"));
        pMade->SetSaveGameRelevant(TSTrue);
        AddSet<gCFuzzSaveData_PS>(*pMade);
        Layer.m_pNative->AttachChild(pMade);
        pMade->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "moved", WriteBlock(*Layer.m_pContext));
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_SAVEGAMEBLOCK_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    eCSceneAdmin & Admin = g_PrepareFuzzScene();
    {
        CLayer         Layer;
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        Layer.m_pContext->ReadSaveGame(In);
        // The reader lands inside the bytes.
        if (In.GetPosition() < 0 || In.GetPosition() > static_cast<TSI64>(a_Size))
            std::abort();
    }
    if (Admin.GetNumberOfDynamicEntities() != 0)
        std::abort();
    return 0;
}

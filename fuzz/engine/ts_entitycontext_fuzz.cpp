// Reads a dynamic context (version, flag, box, entity records and their
// links) from arbitrary bytes. Whatever the counts, records and links say,
// the reader must stay inside the bytes, refuse what it cannot read, build
// no cycle and leave no entity behind once the context is destroyed. What
// it does read must read back, and after one pass write to the same bytes.
//
// The seeds are contexts the writer itself makes; they are written into the
// folder named by KALDER_ENTITYCONTEXT_SEEDS when that is set:
//
//   KALDER_ENTITYCONTEXT_SEEDS=fuzz/corpus/entitycontext build/fuzz/bin/fuzz_entitycontext -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "fuzz/engine/ts_fuzzscene.h"

namespace
{
    eCEntityDynamicContext * NewContext()
    {
        eCEntityDynamicContext * const pContext =
            static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
        pContext->Create();
        pContext->SetFilePath(bCString("fuzz.lrentdat"));
        return pContext;
    }

    void DropContext(eCEntityDynamicContext * a_pContext)
    {
        a_pContext->Destroy();
        a_pContext->ReleaseReference();
    }

    std::string WriteContext(eCEntityDynamicContext & a_Context)
    {
        bCMemoryStream Out;
        a_Context.OnWrite(Out);
        return g_FuzzStreamBytes(Out);
    }

    // Reads the bytes into a new context and, when that works, writes it;
    // the context is gone afterwards.
    TSBool ReadAndWrite(void const * a_pData, std::size_t a_Size, std::string & a_strWritten)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        eCEntityDynamicContext * const pContext = NewContext();
        TSBool const                   bRead    = pContext->OnRead(In);
        if (bRead)
            a_strWritten = WriteContext(*pContext);
        DropContext(pContext);
        return bRead;
    }

    eCDynamicEntity * AddChild(eCEntity & a_Parent, char const * a_pcName, TSF32 a_fX)
    {
        eCDynamicEntity * const pChild = new eCDynamicEntity;
        pChild->Create();
        pChild->SetName(bCString(a_pcName));
        a_Parent.AttachChild(pChild);
        pChild->ReleaseReference();
        bCMatrix matLocal;
        matLocal.SetToTranslation(bCVector(a_fX, 0.0f, 0.0f));
        pChild->SetLocalMatrix(matLocal);
        bCBox Box(bCVector(-1.0f), bCVector(1.0f));
        pChild->SetLocalNodeBoundary(Box);
        return pChild;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        eCEntityDynamicContext * pEmpty = NewContext();
        g_WriteFuzzSeed(a_pcFolder, "empty", WriteContext(*pEmpty));
        DropContext(pEmpty);

        eCEntityDynamicContext * pTree = NewContext();
        eCDynamicEntity *        pRoot = new eCDynamicEntity;
        pRoot->Create();
        pRoot->SetName(bCString("DRE"));
        eCDynamicEntity * pA = AddChild(*pRoot, "A", 10.0f);
        AddChild(*pA, "A1", 1.0f);
        eCDynamicEntity * pTemp = AddChild(*pA, "T", 2.0f);
        AddChild(*pTemp, "T1", 3.0f);
        pTemp->GetEntityFlags().Set(eSEntityFlags::ms_u32Temporary, TSTrue);
        AddChild(*pRoot, "B", -5.0f);
        pTree->SetGraph(pRoot);
        pRoot->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "tree", WriteContext(*pTree));
        DropContext(pTree);
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_ENTITYCONTEXT_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    eCSceneAdmin & Admin = g_PrepareFuzzScene();
    std::string    strFirst;
    TSBool const   bRead = ReadAndWrite(a_pData, a_Size, strFirst);
    // Read or refused, the destroyed context leaves no entity behind.
    if (Admin.GetNumberOfDynamicEntities() != 0)
        std::abort();
    if (!bRead)
        return 0;
    // What was read once reads back. Boxes and spheres that the writer
    // derives from huge coordinates may overflow to infinity, which the
    // reader takes as invalid; after that one pass the bytes are stable.
    std::string strSecond;
    std::string strThird;
    if (!ReadAndWrite(strFirst.data(), strFirst.size(), strSecond) ||
        !ReadAndWrite(strSecond.data(), strSecond.size(), strThird) || strThird != strSecond)
        std::abort();
    if (Admin.GetNumberOfDynamicEntities() != 0)
        std::abort();
    return 0;
}

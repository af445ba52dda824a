/*
 * Turns a raw animation-kit actor file into the resource's data block and builds the live actor
 * back from such a block. Import parses the actor just to measure its bind pose, then passes the
 * raw bytes with the optional constraints and rag-dolls to WriteDataBlock; loading goes through
 * ReadDataBlock, whose reads must mirror those writes in order and width, and ends in CreateMesh.
 * OnUnloadData is the common way back to the empty state, used before a load, after a failed one
 * and by the destructor. Render hooks, motion search and rag-doll conversion are reached through
 * function pointers in file-level variables shared by all instances, so they have to be installed
 * before the calls that need them. EnsureMaterial works on a loaded actor and builds engine
 * materials on demand.
 */
#include "engine/components/resource/ts_motionactorresource2.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_boxtext.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/physical/ts_configfile.h"
#include "platform/emfx/ts_emfxfile.h"
#include "platform/physx/ts_nxu.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMotionActorResource2, eCResource2)
{
    // The text "Boundary" is also what SetBoundary passes to the change notifications, so the two
    // must stay the same.
    TS_PROPERTY_MEMBER_CONV(eCMotionActorResource2, m_Boundary, eCBoxText, "Boundary");
}

namespace
{
    // These stay null until the setters below run. The code that uses them tests for null first,
    // so a resource can be imported and loaded without an animation layer: it then has no render
    // hook and no converted rag-dolls.
    eCMotionActorResource2::eFCreateRenderHook  g_pfnCreateRenderHook  = nullptr;
    eCMotionActorResource2::eFDestroyRenderHook g_pfnDestroyRenderHook = nullptr;
    eCMotionActorResource2::SAnimationHooks     g_AnimationHooks;
    eCMotionActorResource2::eFTraceLine         g_pfnMotionActorTrace = nullptr;

    void MotionActorTrace(bCString const & a_strLine)
    {
        // Callers format their line before this test, so a trace costs its formatting even when no
        // sink is installed.
        if (g_pfnMotionActorTrace)
            g_pfnMotionActorTrace(a_strLine);
    }

    char const * const g_pcMotionActorSource = "engine/components/resource/ts_motionactorresource2";

    // The three numbers of a "(x,y,z)" text, each with an optional "f"
    // behind it as the defaults write them; false when the text is not one.
    bool MotionActorTriple(char const * a_pcText, TSF32 (&a_af)[3])
    {
        // Spaces are accepted before the bracket and after a number or its "f", and strtof itself
        // skips those before a number. Text behind the closing bracket is not looked at.
        // "(-360.0f, 20,0.0)" gives -360, 20 and 0: strtof stops at the "f", which is stepped
        // over, and the comma is then expected.
        char const * p = a_pcText;
        while (*p == ' ')
            ++p;
        if (*p++ != '(')
            return false;
        for (TSI32 i = 0; i < 3; ++i)
        {
            char * pcEnd = nullptr;
            a_af[i]      = std::strtof(p, &pcEnd);
            // An unmoved end pointer means strtof found no number. It does accept "inf" and "nan",
            // which the finite test turns away so that they never reach a constraint. On failure
            // the array may already hold the earlier numbers.
            if (pcEnd == p || !std::isfinite(a_af[i]))
                return false;
            p = pcEnd;
            if (*p == 'f' || *p == 'F')
                ++p;
            while (*p == ' ')
                ++p;
            // The separator depends on the position: a comma after the first and second number,
            // the closing bracket after the third. "(1,2)" therefore fails at the second number.
            if (*p++ != (i < 2 ? ',' : ')'))
                return false;
        }
        return true;
    }

    // The three angles of a "(x,y,z)" text in degrees, as radians; the
    // default text when the value does not parse.
    bCVector MotionActorAngles(bCString const & a_strText, char const * a_pcDefault)
    {
        TSF32 af[3] = {};
        // A failed parse can leave the array half filled. Parsing the default text overwrites all
        // three values, so that text must itself be well formed. An empty string, as a missing key
        // gives, takes this way too.
        if (!MotionActorTriple(a_strText.GetText(), af))
            MotionActorTriple(a_pcDefault, af);
        TSF32 const fToRadians = 3.14159265358979f / 180.0f;
        // 180 degrees become about 3.14159 and the default limit of 360 about 6.28319.
        return bCVector(af[0] * fToRadians, af[1] * fToRadians, af[2] * fToRadians);
    }
} // namespace

void eCMotionActorResource2::SetRenderHookMaker(eFCreateRenderHook a_pfnCreate, eFDestroyRenderHook a_pfnDestroy)
{
    // The two belong together: a hook made by the first is later handed to the second, so
    // replacing them while hooks exist would pass old hooks to the new destroyer.
    g_pfnCreateRenderHook  = a_pfnCreate;
    g_pfnDestroyRenderHook = a_pfnDestroy;
}

void eCMotionActorResource2::SetAnimationHooks(SAnimationHooks const & a_Hooks)
{
    // The whole set is replaced. A member left null in the new set switches that service off, even
    // if an earlier call had installed it.
    g_AnimationHooks = a_Hooks;
}

eCMotionActorResource2::eFTraceLine eCMotionActorResource2::SetTraceSink(eFTraceLine a_pfnSink)
{
    // Handing back the old sink lets a caller install its own for a while and restore the former
    // one afterwards.
    eFTraceLine const pfnOld = g_pfnMotionActorTrace;
    g_pfnMotionActorTrace    = a_pfnSink;
    return pfnOld;
}

bool eCMotionActorResource2::CreateRenderHook()
{
    // The old hook goes first, so a resource holds one hook at most. If the maker is missing or
    // answers null, the resource is left without a hook, not with the former one.
    DestroyRenderHook();
    if (m_pActor && g_pfnCreateRenderHook)
        m_pRenderHook = g_pfnCreateRenderHook(*this);
    return m_pRenderHook != nullptr;
}

void eCMotionActorResource2::DestroyRenderHook()
{
    if (m_pRenderHook && g_pfnDestroyRenderHook)
        g_pfnDestroyRenderHook(m_pRenderHook);
    m_pRenderHook = nullptr;
}

eCMotionActorResource2::eCMotionActorResource2()
{
    // As the class registry's binding leaves a new object.
    eCMotionActorResource2::PostInitializeProperties();
}

eCMotionActorResource2::~eCMotionActorResource2()
{
    // Virtual dispatch inside a destructor stops at this class, so a derived class has to release
    // its own data itself.
    OnUnloadData();
}

bEResult eCMotionActorResource2::PostInitializeProperties()
{
    // Replaces the zero-sized box of the member's initializer, which would count as a real point
    // at the origin, with an invalid one.
    m_Boundary.Invalidate();
    return eCResource2::PostInitializeProperties();
}

bCBox eCMotionActorResource2::GetBindPoseBoundary(AnimKit::Actor & a_Actor)
{
    bCBox Box;
    Box.Invalidate();
    AnimKit::ActorManager * pManager = AnimKit::GetActorManager();
    if (!pManager)
        return Box;
    // True only when this call put the actor on the manager's list. An actor that was already
    // there is not registered again and stays on the list at the end.
    bool const bRegistered             = pManager->FindActorIndex(&a_Actor) < 0 && pManager->RegisterActor(&a_Actor, 0);
    AnimKit::ActorInstance * pInstance = pManager->CreateActorInstance(&a_Actor, 0);
    if (pInstance)
    {
        bool const bMesh = a_Actor.GetNumLods() > 0 && a_Actor.GetLod(0).m_iMeshNode >= 0 && a_Actor.GetLod(0).m_pMesh;
        // The order matters: node transformations feed the mesh deformers, and both feed the
        // bounds. Time 0 is passed since no motion is to advance.
        pInstance->UpdateTransformations(0.0f);
        if (bMesh)
            pInstance->UpdateMeshDeformers(0.0f);
        pInstance->UpdateBounds(0, bMesh ? AnimKit::ActorInstance::Bounds_Mesh : AnimKit::ActorInstance::Bounds_Nodes);
        AnimKit::Box const & Kit = pInstance->GetBounds();
        // Without valid bounds the result stays invalidated, the same answer as when there is no
        // manager or no instance. Merging the two corners into the invalidated box yields the box
        // they span.
        if (Kit.valid)
        {
            Box.Merge(bCVector(Kit.min.x, Kit.min.y, Kit.min.z));
            Box.Merge(bCVector(Kit.max.x, Kit.max.y, Kit.max.z));
        }
        // The kit's box is read before this point because it is obtained from the instance. The
        // instance is destroyed before its actor is unregistered.
        pManager->DestroyActorInstance(pInstance);
    }
    if (bRegistered)
        pManager->UnregisterActor(&a_Actor);
    return Box;
}

void eCMotionActorResource2::ReadLookAtConstraints(eCConfigFile &                                    a_File,
                                                   bTObjArray<eAnimShared::eSLookAtConstraintData> & a_arrConstraints)
{
    // The target is emptied first, so the result holds this file's sections alone, one constraint
    // per listed section in the file's order.
    a_arrConstraints.RemoveAll();
    bTObjArray<bCString> arrSections;
    a_File.GetSections(arrSections);
    for (TSI32 i = 0; i < arrSections.GetCount(); ++i)
    {
        bCString const &                   strSection = arrSections[i];
        // A section that cannot be fetched still yields a constraint: its three texts are empty
        // and the defaults below apply.
        eCConfigFile_SectionObject const * pSection   = a_File.GetSection(strSection);
        bCString const strSpeed = pSection ? pSection->GetValue(bCString("InterpolationSpeed")) : "";
        bCString const strMin   = pSection ? pSection->GetValue(bCString("MinConstraints")) : "";
        bCString const strMax   = pSection ? pSection->GetValue(bCString("MaxConstraints")) : "";
        eAnimShared::eSLookAtConstraintData Constraint;
        Constraint.m_strNodeName = strSection;
        // A missing, unreadable or non-finite speed becomes 1.0. sscanf takes a leading number, so
        // "2.5 fast" gives 2.5 and an empty text gives 1.0.
        if (std::sscanf(strSpeed.GetText(), "%f", &Constraint.m_fSpeed) != 1 || !std::isfinite(Constraint.m_fSpeed))
            Constraint.m_fSpeed = 1.0f;
        // The default limits leave the first two angles a full turn either way and hold the third
        // at 0. Minimum and maximum are parsed independently, and nothing here puts them in order.
        Constraint.m_vecMinAngles = MotionActorAngles(strMin, "(-360.0f,-360.0f,0.0)");
        Constraint.m_vecMaxAngles = MotionActorAngles(strMax, "(360.0f,360.0f,0.0)");
        a_arrConstraints.Add(Constraint);
    }
}

void eCMotionActorResource2::WriteDataBlock(void const * a_pActor, TSU32 a_u32ActorSize,
                                            NXU::NxuPhysicsCollection const * a_pRagDolls, TSU32 a_u32RagDollActors,
                                            bTObjArray<eAnimShared::eSLookAtConstraintData> const & a_arrConstraints,
                                            bCOStream &                                             a_Out)
{
    // A change to the order or width of these writes has to be matched in ReadDataBlock and calls
    // for a new class data revision, because the block carries no field tags.
    a_Out.Write(a_u32ActorSize);
    if (a_u32ActorSize)
        a_Out.Write(a_pActor, a_u32ActorSize);
    // A null collection forces the count to 0. The reader takes a non-zero count as the sign that
    // a collection follows, so a count without one would make it misread the constraints.
    TSU32 const u32RagDolls = a_pRagDolls ? a_u32RagDollActors : 0;
    a_Out.Write(u32RagDolls);
    if (u32RagDolls != 0)
    {
        // The collection goes through memory because its size has to stand in front of its bytes.
        std::vector<unsigned char> arrCollection;
        NXU::saveCollection(*a_pRagDolls, arrCollection);
        a_Out.Write(static_cast<TSU32>(arrCollection.size()));
        if (!arrCollection.empty())
            a_Out.Write(arrCollection.data(), static_cast<TSU32>(arrCollection.size()));
    }
    a_Out.Write(static_cast<TSU32>(a_arrConstraints.GetCount()));
    for (TSI32 i = 0; i < a_arrConstraints.GetCount(); ++i)
    {
        eAnimShared::eSLookAtConstraintData const & Constraint = a_arrConstraints[i];
        a_Out.Write(Constraint.m_strNodeName);
        // Minimum, maximum and speed make seven floats in a row, 28 bytes, which ReadDataBlock
        // takes in a single read.
        for (TSI32 c = 0; c < 3; ++c)
            a_Out.Write(Constraint.m_vecMinAngles[c]);
        for (TSI32 c = 0; c < 3; ++c)
            a_Out.Write(Constraint.m_vecMaxAngles[c]);
        a_Out.Write(Constraint.m_fSpeed);
    }
}

bool eCMotionActorResource2::OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out)
{
    TSU32 const  u32Size = a_Raw.GetDataSize();
    void const * pRaw    = a_Raw.GetBuffer();
    // A missing buffer is an error only when bytes were promised. An empty input goes on to the
    // actor loader, which has to accept or refuse it.
    if (!pRaw && u32Size != 0)
        return false;
    // This actor serves as a check of the input and as the source of the box. It is deleted again
    // before anything is written, and m_pActor is not touched: importing does not load the
    // resource.
    AnimKit::Actor * pActor = AnimKit::LoadActor(pRaw, u32Size);
    if (!pActor)
        return false;
    bCBox const Boundary = GetBindPoseBoundary(*pActor);
    AnimKit::Delete(pActor);

    bCString const                                  strTitle = a_Raw.GetFileTitleA();
    bTObjArray<eAnimShared::eSLookAtConstraintData> arrConstraints;
    bCString                                        strPath;
    CFXVirtualFileSystem &                          System = CFXVirtualFileSystem::GetInstance();
    if (System.LookupCachedVirtualPath(strTitle + ".xlac", strPath))
    {
        eCConfigFile File;
        // An absent or unreadable constraint file does not fail the import; the block then carries
        // a constraint count of 0.
        if (File.ReadFile(strPath))
            ReadLookAtConstraints(File, arrConstraints);
    }
    NXU::NxuPhysicsCollection * pRagDolls   = nullptr;
    TSU32                       u32RagDolls = 0;
    // Without a converter the rag-doll file is not even looked up. strPath is reused here, the
    // constraint file being finished with by now.
    if (g_AnimationHooks.m_pfnConvertRagDoll && System.LookupCachedVirtualPath(strTitle + ".xml", strPath))
    {
        CFXVirtualFile File(strPath);
        if (File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
        {
            TSU64 const u64Size = File.GetFileSize();
            // An empty file is skipped, and the upper limit keeps the size within the 32-bit
            // length that the read and the converter take.
            if (u64Size > 0 && u64Size < 0x7FFFFFFF)
            {
                std::vector<char> arrText(static_cast<std::size_t>(u64Size));
                // A short read leaves the collection null, so a truncated text is never handed to
                // the converter.
                if (File.Read(arrText.data(), static_cast<TSU32>(arrText.size())) == arrText.size())
                    pRagDolls = g_AnimationHooks.m_pfnConvertRagDoll(arrText.data(), static_cast<TSU32>(arrText.size()),
                                                                     u32RagDolls);
            }
        }
    }
    // The converter reports its count through a reference and may have set it before failing.
    // Clearing it keeps the trace line and the block in agreement.
    if (!pRagDolls)
        u32RagDolls = 0;
    // The box is a property and not part of the data block, so it is stored on the resource
    // itself.
    SetBoundary(Boundary);
    MotionActorTrace(bCString::GetFormattedString("eCMotionActorResource2::OnImportData -> Writing compiled motion "
                                                  "actor (%d rag-dolls, %d look-at-constraints): %s",
                                                  static_cast<TSI32>(u32RagDolls), arrConstraints.GetCount(),
                                                  strTitle.GetText()));
    WriteDataBlock(pRaw, u32Size, pRagDolls, u32RagDolls, arrConstraints, a_Out);
    // The import owns the converted collection and is done with it once it is serialized.
    // m_pRagDolls is filled by loading, from the block.
    NXU::releaseCollection(pRagDolls);
    return true;
}

bool eCMotionActorResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    // Unloading comes before the revision test, so a block of another revision leaves the resource
    // empty, not with its former data. That refusal reports no data fault.
    OnUnloadData();
    if (a_Data.GetDataRevision() != GetClassDataRevision())
        return false;
    return ReadDataBlock(a_Data, a_Data.GetFileName());
}

bool eCMotionActorResource2::ReadDataBlock(bCIStream & a_Stream, bCString const & a_strSource)
{
    // Needed here as well because this method is public and can be called without OnLoadData.
    OnUnloadData();
    // Used as "return Fail(...)" at the checks below: it reports the reason, drops whatever was
    // loaded up to then and answers false, so no caller sees a half-read resource.
    auto Fail = [&](char const * a_pcWhat)
    {
        g_RKReportDataFault(bCString::GetFormattedString("eCMotionActorResource2: the data of \"%s\" is invalid: %s",
                                                         a_strSource.GetText(), a_pcWhat),
                            g_pcMotionActorSource, __LINE__);
        OnUnloadData();
        return false;
    };
    auto ReadBytes = [&](AnimKit::ByteArray & a_arrBytes) -> bool
    {
        TSU32 u32Size = 0;
        // The size is compared with the bytes left before the array is resized, so a corrupt size
        // cannot cause a huge allocation. Widening to 64 bits keeps 0xFFFFFFFF at 4294967295; as a
        // signed 32-bit value it would be -1 and pass.
        if (a_Stream.Read(&u32Size, 4) != 4 || static_cast<TSI64>(u32Size) > a_Stream.GetRemainingSize())
            return false;
        a_arrBytes.resize(u32Size);
        // A size of 0 succeeds without a read and leaves the array empty. Whether empty data is
        // acceptable is left to the loader that gets it.
        return u32Size == 0 || a_Stream.Read(a_arrBytes.data(), u32Size) == u32Size;
    };
    AnimKit::ByteArray arrBytes;
    if (!ReadBytes(arrBytes))
        return Fail("the actor size exceeds the data");
    AnimKit::String strError;
    m_pActor = AnimKit::LoadActor(arrBytes.data(), arrBytes.size(), &strError);
    if (!m_pActor)
        return Fail(bCString::GetFormattedString("the actor is corrupt: %s", strError.c_str()).GetText());
    // Set before CreateMesh hands the actor to the animation layer, so code that receives the bare
    // actor can already find its resource.
    m_pActor->SetCustomData(this);

    TSU32 u32RagDolls = 0;
    if (a_Stream.Read(&u32RagDolls, 4) != 4)
        return Fail("the rag-doll count is missing");
    if (u32RagDolls != 0)
    {
        if (!ReadBytes(arrBytes))
            return Fail("the rag-doll collection size exceeds the data");
        NXU::NxuPhysicsCollection * pCollection =
            NXU::loadCollection(a_strSource.GetText(), NXU::FT_BINARY, arrBytes.data(), arrBytes.size());
        if (!pCollection)
            return Fail("the rag-doll collection is corrupt");
        // From here on the resource owns the collection, so a failure further down releases it
        // through OnUnloadData.
        SetPhysicsCollection(pCollection, u32RagDolls);
    }

    // A constraint takes at least its name's length, six angles and the speed.
    TSU32 u32Constraints = 0;
    // The 30 bytes are seven floats of 4 bytes plus 2 for the length of an empty name. With 89
    // bytes left a count of 3 is refused, as it needs 90. The product is taken in 64 bits so that
    // a large count cannot wrap to a small one.
    if (a_Stream.Read(&u32Constraints, 4) != 4 || static_cast<TSI64>(u32Constraints) * 30 > a_Stream.GetRemainingSize())
        return Fail("the look-at constraint count exceeds the data");
    m_arrLookAtConstraints.RemoveAll();
    for (TSU32 i = 0; i < u32Constraints; ++i)
    {
        eAnimShared::eSLookAtConstraintData Constraint;
        a_Stream.Read(Constraint.m_strNodeName);
        TSF32 af[7] = {};
        // The name's read has no result that is tested, so the stream's failure state is checked
        // here for it together with the size of the float read.
        if (a_Stream.Read(af, sizeof(af)) != sizeof(af) || a_Stream.IsFailed())
            return Fail("a look-at constraint is cut short");
        Constraint.m_vecMinAngles = bCVector(af[0], af[1], af[2]);
        Constraint.m_vecMaxAngles = bCVector(af[3], af[4], af[5]);
        Constraint.m_fSpeed       = af[6];
        m_arrLookAtConstraints.Add(Constraint);
    }

    // An actor without levels gives -1, which makes CreateMesh skip the render hook but still
    // register the actor.
    TSI32 const iMeshNode = m_pActor->GetNumLods() > 0 ? m_pActor->GetLod(0).m_iMeshNode : -1;
    // The result is deliberately unused: an actor whose hook could not be built still counts as
    // loaded.
    CreateMesh(iMeshNode);
    // The member is set after CreateMesh, so a hook maker that asks GetMeshNodeIndex during the
    // call still gets the -1 left by OnUnloadData.
    m_iMeshNode = iMeshNode;
    return true;
}

bool eCMotionActorResource2::CreateMesh(TSI32 a_iMeshNode)
{
    if (!m_pActor)
        return false;
    TSU32 const u32Nodes = m_pActor->GetNumNodes();
    // The lone node of a one-node actor is its root, and the rule below would take it out of the
    // bounds and leave nothing to measure. Such an actor keeps its flag as loaded.
    if (u32Nodes > 1)
        for (TSU32 i = 0; i < u32Nodes; ++i)
            m_pActor->AccessNode(i).m_bIncludeInBounds = m_pActor->GetNode(i).GetParentIndex() >= 0;
    bool bResult = true;
    if (a_iMeshNode >= 0)
    {
        // The CPU meshes are released only after the hook was built from the actor. When the hook
        // fails they are kept, whatever the mode, since no other copy of the geometry would be
        // left.
        bResult = CreateRenderHook();
        // The game draws from the hook's buffers only; the editor keeps the CPU meshes.
        if (bResult && !eCRuntimeState::sIsEditorRunning())
            m_pActor->ReleaseMeshes();
    }
    MotionActorTrace(bCString::GetFormattedString(
        "eCMotionActorResource2::CreateMesh -> Registering master actor (%s): %s", GetFileTitleA().GetText(),
        !m_pRenderHook ? "no mesh"
                       : (eCRuntimeState::sIsEditorRunning() ? "hardware + software mesh" : "hardware mesh only")));
    // Registration does not depend on the hook, so actors without a mesh are registered too.
    // OnUnloadData takes the actor off the list again.
    if (g_AnimationHooks.m_pfnRegisterMasterActor)
        g_AnimationHooks.m_pfnRegisterMasterActor(m_pActor);
    return bResult;
}

void eCMotionActorResource2::OnSaveData(eCResourceOutputStream2 &) {}

void eCMotionActorResource2::OnPrefetchData(TSI32 a_iParam)
{
    if (m_pRenderHook && g_AnimationHooks.m_pfnPrefetchHook)
        g_AnimationHooks.m_pfnPrefetchHook(*m_pRenderHook, a_iParam);
}

void eCMotionActorResource2::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                             bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // The results are appended and the arrays are not cleared here, so a caller may gather the
    // files of several resources in one array.
    if (m_pRenderHook && g_AnimationHooks.m_pfnHookDependencies)
        g_AnimationHooks.m_pfnHookDependencies(*m_pRenderHook, a_arrFiles, a_arrMoreFiles, a_arrTemplates);
    // The title without its extension: "Hero_Body" gives "Body", where the
    // whole file name would give "Body." and find no motion.
    bCString strPrefix;
    GetFileTitleA().GetWord(1, bCString("_"), strPrefix, TSTrue, TSTrue);
    // Every name begins with an empty prefix, so searching with one would ask for all known
    // motions. The hook's files gathered above remain in the result.
    if (strPrefix.IsEmpty() || !g_AnimationHooks.m_pfnFindMotions)
        return;
    MotionActorTrace(
        bCString::GetFormattedString("eCMotionActorResource2::GetDependencies -> %s", strPrefix.GetText()));
    bTValArray<eCMotionResource2 *> arrMotions;
    g_AnimationHooks.m_pfnFindMotions(strPrefix, arrMotions);
    for (TSI32 i = 0; i < arrMotions.GetCount(); ++i)
        if (arrMotions[i])
            a_arrFiles.Add(arrMotions[i]->GetFileTitleA() + arrMotions[i]->GetCompiledExt());
}

void eCMotionActorResource2::SetPhysicsCollection(NXU::NxuPhysicsCollection * a_pCollection, TSU32 a_u32Bodies)
{
    // Passing the collection already held changes only the count; releasing it first would leave
    // the member pointing at freed memory.
    if (m_pRagDolls != a_pCollection)
        NXU::releaseCollection(m_pRagDolls);
    m_pRagDolls        = a_pCollection;
    // A null collection always goes with a count of 0, whatever the caller passed.
    m_u32RagDollActors = a_pCollection ? a_u32Bodies : 0;
}

void eCMotionActorResource2::OnUnloadData()
{
    // The hook goes first, while the actor it was built from still exists. Calling this again on
    // an empty resource is normal: OnLoadData and ReadDataBlock both do it. m_Boundary is left
    // alone, being a property and not loaded data.
    DestroyRenderHook();
    // Material pointers that EnsureMaterial answered from the in-memory list end here, so callers
    // must not keep them beyond the unload.
    ReleaseBuiltMaterials();
    SetPhysicsCollection(nullptr, 0);
    // A master actor leaves the kit's actor list with the actor.
    if (AnimKit::ActorManager * pManager = m_pActor ? AnimKit::GetActorManager() : nullptr)
        pManager->UnregisterActor(m_pActor);
    AnimKit::Delete(m_pActor);
    // Cleared so that the next unload, at the latest the destructor's, does not delete the actor a
    // second time.
    m_pActor    = nullptr;
    m_iMeshNode = -1;
    m_arrLookAtConstraints.RemoveAll();
}

void eCMotionActorResource2::SetBoundary(bCBox const & a_Boundary)
{
    // The two notifications enclose the assignment, so listeners can see the value before and
    // after it. Writing through AccessBoundary sends neither.
    NotifyPropertyValueChangedEnterEx("Boundary", false);
    m_Boundary = a_Boundary;
    NotifyPropertyValueChangedExitEx("Boundary", false);
}

namespace
{
    // The first layer of the kit's material with that type; null when none.
    AnimKit::MaterialLayer const * MotionActorLayer(AnimKit::Material const & a_Material, TSU32 a_u32Type)
    {
        // When a material has two layers of one type, the earlier one wins. The pointer leads into
        // the material's own array and lasts no longer than that.
        for (AnimKit::MaterialLayer const & Layer : a_Material.m_arrLayers)
            if (Layer.m_u32Type == a_u32Type)
                return &Layer;
        return nullptr;
    }

    // A sampler of the file on the vertex texture coordinate set, added to the shader.
    eCColorSrcSampler * MotionActorSampler(eCShaderDefault & a_Shader, AnimKit::MaterialLayer const & a_Layer,
                                           TSI32 a_iSet)
    {
        auto * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
        if (!pSampler)
            return nullptr;
        // Comes before the setters so that initializing the properties cannot overwrite what they
        // set.
        pSampler->PostInitializeProperties();
        pSampler->SetImageFilePath(bCString(a_Layer.m_strFileName.c_str()));
        pSampler->GetTexCoordSrc().SetVertexTexCoord(a_iSet);
        a_Shader.AddEllement(pSampler);
        pSampler->ReleaseReference(); // the shader holds it
        return pSampler;
    }

    // The product of two sources, added to the shader; the first source on
    // the combiner's first input. Null when either source is missing.
    eCColorSrcCombiner * MotionActorMultiply(eCShaderDefault & a_Shader, eCColorSrcBase * a_pFirst,
                                             eCColorSrcBase * a_pSecond)
    {
        // A null source passes through as a null result, and MotionActorLink ignores null. Callers
        // can therefore nest these helpers without testing each step.
        if (!a_pFirst || !a_pSecond)
            return nullptr;
        auto * pCombiner = static_cast<eCColorSrcCombiner *>(eCColorSrcCombiner::CreateObject());
        if (!pCombiner)
            return nullptr;
        pCombiner->PostInitializeProperties();
        pCombiner->SetCombinerType(eEColorSrcCombinerType_Multiply);
        pCombiner->GetColorSrc1().SetShaderEllement(a_pFirst);
        pCombiner->GetColorSrc2().SetShaderEllement(a_pSecond);
        a_Shader.AddEllement(pCombiner);
        pCombiner->ReleaseReference(); // the shader holds it
        return pCombiner;
    }

    // Connects a source to one of the shader's inputs. A null source leaves the input as it was,
    // and a component of 0 leaves the input's component setting unchanged.
    void MotionActorLink(eCShaderDefault & a_Shader, eCShaderDefault::EInput a_enuInput, eCColorSrcBase * a_pSource,
                         TSU32 a_u32Component)
    {
        if (!a_pSource)
            return;
        a_Shader.AccessInput(a_enuInput)->SetShaderEllement(a_pSource);
        if (a_u32Component)
            a_Shader.AccessInput(a_enuInput)->SetColorComponent(a_u32Component);
    }
} // namespace

eCMaterialResource2 * eCMotionActorResource2::EnsureMaterial(TSU32 a_u32Material, TSU16 a_u16Level)
{
    // The level is checked against the actor's range but does not pick the material: the same
    // number gives the same material on any valid level.
    if (!m_pActor || a_u16Level >= m_pActor->GetNumLods() || a_u32Material >= m_pActor->GetMaterials().size())
        return nullptr;
    AnimKit::Material const & Material = m_pActor->GetMaterials()[a_u32Material];
    // Only the kit's standard material becomes an engine material.
    if (Material.m_u32Type != 1)
        return nullptr;
    // The name is the key for both lookups below, so a material called "Skin" is sought as
    // "Skin._xmat", and materials of equal name share one result.
    bCString const        strName   = bCString::GetFormattedString("%s._xmat", Material.m_strName.c_str());
    eCMaterialResource2 * pExisting = eCResource2::GetMaterial(strName);
    // A compiled material takes precedence over one built here. A resource in the failed state is
    // passed over, so a missing or broken file leads to a built replacement.
    if (pExisting && pExisting->GetResourceState() != eEResourceState_Failed)
        return pExisting;
    // Finds what an earlier call built in memory, so repeated calls answer the same pointer and do
    // not build again.
    for (TSI32 i = 0; i < m_arrBuiltMaterials.GetCount(); ++i)
        if (m_arrBuiltMaterials[i].m_strName == strName)
            return m_arrBuiltMaterials[i].m_pMaterial;

    eCMaterialResource2 * pMaterial = eCResource2::CreateMaterial();
    auto *                pShader   = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
    // Both objects are needed. If one could not be made, the other is given back here and nothing
    // is recorded, so a later call tries again.
    if (!pMaterial || !pShader)
    {
        if (pShader)
            pShader->ReleaseReference();
        eCResource2::ReleaseResource(pMaterial);
        return nullptr;
    }
    pShader->PostInitializeProperties();
    pShader->SetTransformationType(GetNumMorphTargets(0) > 0 ? eEShaderMaterialTransformation_Skinned_Morphed
                                                             : eEShaderMaterialTransformation_Skinned);
    // The kit's layer types: 2 colour, 4 opacity, 5 normal, 6 a second colour
    // on the second coordinate set, 7 specular. The second colour multiplies
    // the colour map; the specular map multiplies the specular constant.
    AnimKit::MaterialLayer const * pColour   = MotionActorLayer(Material, 2);
    AnimKit::MaterialLayer const * pOpacity  = MotionActorLayer(Material, 4);
    AnimKit::MaterialLayer const * pNormal   = MotionActorLayer(Material, 5);
    AnimKit::MaterialLayer const * pSecond   = MotionActorLayer(Material, 6);
    AnimKit::MaterialLayer const * pSpecular = MotionActorLayer(Material, 7);
    // A second colour layer has an effect only together with a first; on its own it is ignored.
    if (pColour)
    {
        eCColorSrcBase * pDiffuse = MotionActorSampler(*pShader, *pColour, 0);
        // The product takes the place of the plain sampler as the diffuse source, with the first
        // map on coordinate set 0 and the second on set 1.
        if (pSecond)
            pDiffuse = MotionActorMultiply(*pShader, pDiffuse, MotionActorSampler(*pShader, *pSecond, 1));
        MotionActorLink(*pShader, eCShaderDefault::EInput_Diffuse, pDiffuse, 0);
    }
    // An opacity map that is the colour map's own file is its alpha channel:
    // alpha blending instead of a sampler. Without a colour map the opacity
    // map has its own sampler.
    if (pOpacity && pColour && pOpacity->m_strFileName == pColour->m_strFileName)
        pShader->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    else if (pOpacity)
        MotionActorLink(*pShader, eCShaderDefault::EInput_Opacity, MotionActorSampler(*pShader, *pOpacity, 0), 5);
    if (pNormal)
        MotionActorLink(*pShader, eCShaderDefault::EInput_Normal, MotionActorSampler(*pShader, *pNormal, 0), 0);
    if (auto * pConstant = static_cast<eCColorSrcConstant *>(eCColorSrcConstant::CreateObject()))
    {
        // A shine of 3 gives 0.3 and is raised to 0.5, 7.5 gives 0.75, and 25 gives 2.5 and is
        // lowered to 1.0.
        TSF32 fPower = Material.m_fShine / 10.0f;
        fPower       = fPower < 0.5f ? 0.5f : (fPower > 1.0f ? 1.0f : fPower);
        // A NaN fails both comparisons of the clamp and comes through unchanged. It is the one
        // value unequal to itself, so this test catches it and sets the lower limit.
        if (!(fPower == fPower))
            fPower = 0.5f;
        pConstant->SetColor(bCFloatColor(Material.m_Specular.x, Material.m_Specular.y, Material.m_Specular.z));
        pConstant->SetAlpha(fPower);
        pShader->AddEllement(pConstant);
        // One constant serves two inputs: its alpha carries the specular power and its colour the
        // specular colour. A specular map multiplies the colour input alone; the power stays
        // linked to the constant directly.
        MotionActorLink(*pShader, eCShaderDefault::EInput_SpecularPower, pConstant, 5);
        eCColorSrcBase * pSpecularColour = pConstant;
        if (pSpecular)
            pSpecularColour = MotionActorMultiply(*pShader, MotionActorSampler(*pShader, *pSpecular, 0), pConstant);
        MotionActorLink(*pShader, eCShaderDefault::EInput_Specular, pSpecularColour, 0);
        // Given up only after the last link, as the constant is still used as a source above.
        pConstant->ReleaseReference();
    }
    // Runs after the last element was added, so the layout covers all of them.
    pShader->AutoArangeLayout();
    pMaterial->SetShader(pShader);
    pShader->ReleaseReference();

    // Tools and the editor keep what they made as a compiled material under
    // the application's material path; a game run keeps it in memory and
    // writes nothing.
    eCRuntimeState * pRuntime  = eCRuntimeState::GetInstance();
    // An empty folder text stands for "do not write". It results from a missing runtime state,
    // from a run outside the editor or from an empty material path.
    bCString const   strFolder = pRuntime && pRuntime->IsEditorRunning() ? pRuntime->GetMaterialPath() : bCString();
    // Folder and name are joined with no separator added. If saving fails, the material is kept in
    // memory below, as in a game run.
    if (!strFolder.IsEmpty() && pMaterial->SaveCopyAs(strFolder + strName))
    {
        // The built object was needed just for writing. The answer is the resource looked up by
        // name, which later calls will find through the first lookup, so it is not entered in the
        // list.
        eCResource2::ReleaseResource(pMaterial);
        return eCResource2::GetMaterial(strName);
    }
    SBuiltMaterial Built;
    Built.m_strName   = strName;
    Built.m_pMaterial = pMaterial;
    // The list owns the material from here on; ReleaseBuiltMaterials gives it back at unload.
    m_arrBuiltMaterials.Add(Built);
    return pMaterial;
}

void eCMotionActorResource2::ReleaseBuiltMaterials()
{
    for (TSI32 i = 0; i < m_arrBuiltMaterials.GetCount(); ++i)
        eCResource2::ReleaseResource(m_arrBuiltMaterials[i].m_pMaterial);
    // Emptied after the release so that EnsureMaterial cannot find a released material by its
    // name.
    m_arrBuiltMaterials.RemoveAll();
}

TSU32 eCMotionActorResource2::GetNumMorphTargets(TSU16 a_u16Level) const
{
    // Answers 0 without an actor and for levels above 0. EnsureMaterial asks for level 0 to choose
    // between the skinned and the skinned, morphed transformation.
    return m_pActor && a_u16Level == 0 ? static_cast<TSU32>(m_pActor->GetMorphTargets().size()) : 0;
}

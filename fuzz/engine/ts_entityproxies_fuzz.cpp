// Reads arbitrary bytes as the stream form of one of the five references
// (entity, entity by name, template, property set, property), into a
// reference that either is empty or already holds a target, so that a
// false flag has something to release. Whatever the versions, flags,
// identifiers and texts say, the reader must stay inside the bytes, keep
// the registry's counts sound and never end the process. What it does read
// must write and read again to the same bytes; resolving the reference, and
// running a property reference's expression, must not fail either.
//
// First byte: the kind (modulo 5); second byte: bit 0 set makes the
// reference hold a target before the read. The rest is the stream.
//
// The seeds are forms the writer itself makes; they are written into the
// folder named by KALDER_ENTITYPROXIES_SEEDS when that is set:
//
//   KALDER_ENTITYPROXIES_SEEDS=fuzz/corpus/entityproxies build/fuzz/bin/fuzz_entityproxies -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_propertyproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "fuzz/engine/ts_fuzzscene.h"

// The set that property-set and property references name: one value of
// each text kind.
class gCFuzzProxyTarget_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCFuzzProxyTarget_PS, eCEntityPropertySet, eEPropertySetType_Mesh)
public:
    TSI32    m_iValue = 0;
    bCString m_strText;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFuzzProxyTarget_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCFuzzProxyTarget_PS, m_iValue, "Value");
    TS_PROPERTY_MEMBER(gCFuzzProxyTarget_PS, m_strText, "Text");
}

namespace
{
    enum EKind : TSU8
    {
        EKind_Entity,
        EKind_EntityString,
        EKind_Template,
        EKind_PropertySet,
        EKind_Property,
        EKind_Count
    };

    // The targets the references may find: an entity with the set, and a
    // single template.
    struct STargets
    {
        eCDynamicEntity *      m_pEntity   = nullptr;
        gCFuzzProxyTarget_PS * m_pSet      = nullptr;
        eCTemplateEntity *     m_pTemplate = nullptr;
    };

    STargets const & Prepare()
    {
        static STargets const s_Targets = []
        {
            g_PrepareFuzzScene();
            STargets Targets;
            Targets.m_pEntity = new eCDynamicEntity;
            Targets.m_pEntity->SetName(bCString("wolf"));
            Targets.m_pSet = static_cast<gCFuzzProxyTarget_PS *>(gCFuzzProxyTarget_PS::CreateObject());
            Targets.m_pEntity->AddPropertySet(Targets.m_pSet);
            Targets.m_pSet->ReleaseReference();
            Targets.m_pTemplate = eCTemplateEntity::CreateNewEntity();
            Targets.m_pTemplate->SetName(bCString("den"));
            return Targets;
        }();
        return s_Targets;
    }

    void Hold(eCEntityProxy & a_Proxy, STargets const & a_Targets)
    {
        a_Proxy.SetEntity(a_Targets.m_pEntity);
    }
    void Hold(eCEntityStringProxy & a_Proxy, STargets const & a_Targets)
    {
        a_Proxy.SetEntity(a_Targets.m_pEntity);
    }
    void Hold(eCTemplateEntityProxy & a_Proxy, STargets const & a_Targets)
    {
        a_Proxy.SetEntity(a_Targets.m_pTemplate);
    }
    void Hold(eCPropertySetProxy & a_Proxy, STargets const & a_Targets)
    {
        a_Proxy.SetPropertySetComfort(a_Targets.m_pSet);
    }
    void Hold(eCPropertyProxy & a_Proxy, STargets const & a_Targets)
    {
        a_Proxy.SetPropertySetComfort(a_Targets.m_pSet);
        a_Proxy.SetProperty(bCString("Value"));
        a_Proxy.SetExpression(bCString("wolf.gCFuzzProxyTarget_PS.Value = \"7\""));
    }

    // Everything a reference answers; none of it may fail.
    void Use(eCEntityProxy & a_Proxy)
    {
        a_Proxy.GetEntity();
        a_Proxy.GetAddress();
        a_Proxy.GetEntityID();
    }
    void Use(eCEntityStringProxy & a_Proxy)
    {
        a_Proxy.GetEntity();
        a_Proxy.GetAddress();
    }
    void Use(eCTemplateEntityProxy & a_Proxy)
    {
        a_Proxy.GetEntity();
        a_Proxy.GetAddress();
    }
    void Use(eCPropertySetProxy & a_Proxy)
    {
        a_Proxy.GetPropertySet();
        a_Proxy.GetAddress();
        a_Proxy.GetPropertySetType();
    }
    void Use(eCPropertyProxy & a_Proxy)
    {
        a_Proxy.GetPropertySet();
        a_Proxy.GetValue();
        a_Proxy.GetAddress();
        // The expression came from the bytes: it may name any set and any
        // property, and only their text conversion runs.
        a_Proxy.Execute();
    }

    // The kind's own form (the derived references' writers are not the
    // base's virtual one).
    template <typename T> std::string Written(T const & a_Proxy)
    {
        bCMemoryStream Out;
        a_Proxy.Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    template <typename T> TSBool ReadInto(T & a_Proxy, void const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        if (a_Size)
            In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        return a_Proxy.Read(In);
    }

    template <typename T> void Run(TSBool a_bHold, std::uint8_t const * a_pData, std::size_t a_Size)
    {
        STargets const & Targets = Prepare();
        std::string      strFirst;
        {
            T Proxy;
            if (a_bHold)
                Hold(Proxy, Targets);
            TSBool const bRead = ReadInto(Proxy, a_pData, a_Size);
            strFirst           = Written(Proxy);
            Use(Proxy);
            if (!bRead)
                return;
        }
        // What was read once reads back into a fresh reference as the same
        // form.
        T Again;
        if (!ReadInto(Again, strFirst.data(), strFirst.size()) || Written(Again) != strFirst)
            std::abort();
    }

    template <typename T>
    void WriteSeed(char const * a_pcFolder, char const * a_pcName, EKind a_enuKind, T const & a_Proxy)
    {
        std::string strBytes;
        strBytes += static_cast<char>(a_enuKind);
        strBytes += static_cast<char>(1);
        strBytes += Written(a_Proxy);
        g_WriteFuzzSeed(a_pcFolder, a_pcName, strBytes);
    }

    // The kind's form empty, then holding its target.
    template <typename T> void WriteSeedPair(char const * a_pcFolder, std::string const & a_strName, EKind a_enuKind)
    {
        T Proxy;
        WriteSeed(a_pcFolder, (a_strName + "_none").c_str(), a_enuKind, Proxy);
        Hold(Proxy, Prepare());
        WriteSeed(a_pcFolder, a_strName.c_str(), a_enuKind, Proxy);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        WriteSeedPair<eCEntityProxy>(a_pcFolder, "entity", EKind_Entity);
        WriteSeedPair<eCEntityStringProxy>(a_pcFolder, "entitystring", EKind_EntityString);
        WriteSeedPair<eCTemplateEntityProxy>(a_pcFolder, "template", EKind_Template);
        WriteSeedPair<eCPropertySetProxy>(a_pcFolder, "propertyset", EKind_PropertySet);
        WriteSeedPair<eCPropertyProxy>(a_pcFolder, "property", EKind_Property);
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Prepare();
    if (char const * pcFolder = std::getenv("KALDER_ENTITYPROXIES_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 2)
        return 0;
    STargets const &           Targets  = Prepare();
    TSI32 const                iEntries = eCSceneAdmin::GetInstance()->GetEntityRegistry().GetCount();
    TSU16 const                u16Count = Targets.m_pEntity->GetEntityID()->m_u16ReferenceCount;
    TSBool const               bHold    = (a_pData[1] & 1) != 0;
    std::uint8_t const * const pForm    = a_pData + 2;
    std::size_t const          uForm    = a_Size - 2;
    switch (a_pData[0] % EKind_Count)
    {
    case EKind_Entity:
        Run<eCEntityProxy>(bHold, pForm, uForm);
        break;
    case EKind_EntityString:
        Run<eCEntityStringProxy>(bHold, pForm, uForm);
        break;
    case EKind_Template:
        Run<eCTemplateEntityProxy>(bHold, pForm, uForm);
        break;
    case EKind_PropertySet:
        Run<eCPropertySetProxy>(bHold, pForm, uForm);
        break;
    default:
        Run<eCPropertyProxy>(bHold, pForm, uForm);
        break;
    }
    // Every reference is gone: the entries it made are gone with it and the
    // entity's count is back.
    if (eCSceneAdmin::GetInstance()->GetEntityRegistry().GetCount() != iEntries ||
        Targets.m_pEntity->GetEntityID()->m_u16ReferenceCount != u16Count)
        std::abort();
    return 0;
}

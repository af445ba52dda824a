/*
 * Runs a material: it holds the graph of shader elements, the constant and sampler pools they use,
 * and one version object per shader version slot. Reading fills the graph, then resolves the
 * links, cuts cycles and assigns registers, in that order. Drawing starts with GetPasses, which
 * fills a pass list shared by all materials, and goes on with ExecutePass for an index into that
 * list. A pass that fails marks its material, and the next GetPasses then turns to a fallback or
 * an error marker. The hooks, the pass list and the active-shader pointers are static state.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderrenderstates.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellementproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionindicator_2_0.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionpreview_2_0.h"

// The names and enum strings registered here are what the property system knows the fields by, and
// the setters below repeat the same names in their notifications. The three overlay names sit in
// one array, so they are registered through getters and setters instead of as members.
TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_PROPERTIES(eCShaderBase, eCShaderEllementBase)
{
    // Brighten is named before Darken, though Darken has the lower value.
    TS_PROPERTY_MEMBER(eCShaderBase, m_enuBlendMode, "BlendMode", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEShaderMaterialBlendMode_Normal", eEShaderMaterialBlendMode_Normal)
        .AddEnumValue("eEShaderMaterialBlendMode_Masked", eEShaderMaterialBlendMode_Masked)
        .AddEnumValue("eEShaderMaterialBlendMode_AlphaBlend", eEShaderMaterialBlendMode_AlphaBlend)
        .AddEnumValue("eEShaderMaterialBlendMode_Modulate", eEShaderMaterialBlendMode_Modulate)
        .AddEnumValue("eEShaderMaterialBlendMode_AlphaModulate", eEShaderMaterialBlendMode_AlphaModulate)
        .AddEnumValue("eEShaderMaterialBlendMode_Translucent", eEShaderMaterialBlendMode_Translucent)
        .AddEnumValue("eEShaderMaterialBlendMode_Brighten", eEShaderMaterialBlendMode_Brighten)
        .AddEnumValue("eEShaderMaterialBlendMode_Darken", eEShaderMaterialBlendMode_Darken)
        .AddEnumValue("eEShaderMaterialBlendMode_Invisible", eEShaderMaterialBlendMode_Invisible);
    TS_PROPERTY_MEMBER(eCShaderBase, m_u8MaskReference, "MaskReference", "", "", bEPropertyType_Default, 0);
    // The same default is assigned again in PostInitializeProperties; the two have to agree.
    bTPropertyContainer<eEShaderMaterialVersion>::SetDefault(eEShaderMaterialVersion_3_0);
    TS_PROPERTY_MEMBER(eCShaderBase, m_enuMaxShaderVersion, "MaxShaderVersion", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEShaderMaterialVersion_1_1", eEShaderMaterialVersion_1_1)
        .AddEnumValue("eEShaderMaterialVersion_1_4", eEShaderMaterialVersion_1_4)
        .AddEnumValue("eEShaderMaterialVersion_2_0", eEShaderMaterialVersion_2_0)
        .AddEnumValue("eEShaderMaterialVersion_3_0", eEShaderMaterialVersion_3_0);
    TS_PROPERTY_MEMBER(eCShaderBase, m_strFallbackMaterial, "FallbackMaterial", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderBase, m_bUseDepthBias, "UseDepthBias", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderBase, m_bTradeAlphaAsSolid, "TradeAlphaAsSolid", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderBase, m_iRenderPriority, "RenderPriority", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(eCShaderBase, GetFrozenOverlayMaterialName, SetFrozenOverlayMaterialName, "FrozenOverlayMaterial",
                     "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(eCShaderBase, GetBurnedOverlayMaterialName, SetBurnedOverlayMaterialName, "BurnedOverlayMaterial",
                     "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(eCShaderBase, GetHighlightedOverlayMaterialName, SetHighlightedOverlayMaterialName,
                     "HighlightedOverlayMaterial", "", "", bEPropertyType_Default, 0);
}

namespace
{
    // One table for all materials. A null entry means that the service is not there, and each use
    // below tests its entry before the call.
    eCShaderBase::SMaterialHooks g_MaterialHooks;

    TSU16 const g_u16ShaderStreamVersion = 1;
    // The least an element record takes: its u16 version and present flag.
    TSI64 const g_iMinEllementRecordSize = 3;
} // namespace

// Replaces the whole table, so a caller that wants to change one entry starts from a copy of
// GetMaterialHooks.
void eCShaderBase::SetMaterialHooks(SMaterialHooks const & a_Hooks)
{
    g_MaterialHooks = a_Hooks;
}

eCShaderBase::SMaterialHooks const & eCShaderBase::GetMaterialHooks()
{
    return g_MaterialHooks;
}

// The pools are told their register kind here, before anything can allocate from them. The call to
// PostInitializeProperties names its class because a derived override could not run yet during
// construction.
eCShaderBase::eCShaderBase()
    : m_VertexPool(eCShaderConstantRegisters::EKind_Vertex), m_PixelPool(eCShaderConstantRegisters::EKind_Pixel)
{
    // The admin walks its live materials when it reloads its pools.
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->RegisterShader(this);
    // As the class registry's binding leaves a new object.
    eCShaderBase::PostInitializeProperties();
}

eCShaderBase::eCShaderBase(eCShaderBase const & a_Source)
    : eCShaderEllementBase(a_Source), m_VertexPool(a_Source.m_VertexPool), m_PixelPool(a_Source.m_PixelPool)
{
    CopyShaderFrom(a_Source);
}

eCShaderBase & eCShaderBase::operator=(eCShaderBase const & a_Source)
{
    // Without this test, RemoveAllEllements would empty the source before it is copied. For two
    // different materials that share elements the removal does no harm, as the source still holds
    // its own references.
    if (this == &a_Source)
        return *this;
    DeleteVersions();
    RemoveAllEllements();
    eCShaderEllementBase::operator=(a_Source);
    m_VertexPool = a_Source.m_VertexPool;
    m_PixelPool  = a_Source.m_PixelPool;
    CopyShaderFrom(a_Source);
    return *this;
}

// Copies settings, names and the element list, but no version objects, previews or indicator:
// those are created for one particular material. A copy therefore has nothing to draw with until
// its versions are created. The failed mark is copied too.
void eCShaderBase::CopyShaderFrom(eCShaderBase const & a_Source)
{
    m_enuBlendMode        = a_Source.m_enuBlendMode;
    m_u8MaskReference     = a_Source.m_u8MaskReference;
    m_enuMaxShaderVersion = a_Source.m_enuMaxShaderVersion;
    m_strFallbackMaterial = a_Source.m_strFallbackMaterial;
    m_bUseDepthBias       = a_Source.m_bUseDepthBias;
    m_bTradeAlphaAsSolid  = a_Source.m_bTradeAlphaAsSolid;
    m_iRenderPriority     = a_Source.m_iRenderPriority;
    for (TSI32 i = 0; i < EOverlay_Count; ++i)
        m_arrOverlayNames[i] = a_Source.m_arrOverlayNames[i];
    m_SamplerPool = a_Source.m_SamplerPool;
    // The elements are shared: each gets one more reference, held by the
    // copy, and keeps the owner it has.
    for (eCShaderEllementBase * pEllement : a_Source.m_arrEllements)
    {
        pEllement->AddReference();
        m_arrEllements.push_back(pEllement);
    }
    // The switch list holds plain pointers to elements of m_arrEllements and takes no references
    // of its own.
    m_arrSwitchEllements = a_Source.m_arrSwitchEllements;
    m_iCutLinks          = a_Source.m_iCutLinks;
    m_bFailed            = a_Source.m_bFailed;
}

eCShaderBase::~eCShaderBase()
{
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->UnRegisterShader(this);
    DeleteVersions();
    RemoveAllEllements();
    // A later material may be allocated at this address. With the old pointer left in place,
    // ExecuteShaderConstants would take it for the active one and not force its registers.
    if (ms_pActiveShader == this)
        ms_pActiveShader = nullptr;
}

TSU16 eCShaderBase::GetVersion() const
{
    return g_u16ShaderStreamVersion;
}

// Empties the material but leaves the object usable. The slots go one by one through
// DestroyShaderVersion, then DeleteVersions also takes the previews and the indicator. The
// elements follow last, since previews are kept by element pointer.
void eCShaderBase::Destroy()
{
    for (TSI32 v = eEShaderMaterialVersion_1_1; v <= eEShaderMaterialVersion_3_0; ++v)
        DestroyShaderVersion(static_cast<eEShaderMaterialVersion>(v));
    DeleteVersions();
    m_bFailed = false;
    RemoveAllEllements();
    eCShaderEllementBase::Destroy();
}

void eCShaderBase::RemoveAllEllements()
{
    // Each call removes exactly one entry, also when an element is listed twice, so the loop comes
    // to an end.
    while (!m_arrEllements.empty())
        RemoveEllement(m_arrEllements.back());
    m_arrSwitchEllements.clear();
}

// The layout is a u16 version, the base class's form, a u32 count and one record per element.
// OnRead takes them in the same order, so a change here needs its counterpart there.
TSBool eCShaderBase::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16ShaderStreamVersion);
    eCShaderEllementBase::OnWrite(a_Stream);
    a_Stream.Write(static_cast<TSU32>(m_arrEllements.size()));
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pEllement)).Write(a_Stream);
    return TSTrue;
}

// Does nothing at this level. ReadLinkedForm calls it as long as the vertex pool has no name.
void eCShaderBase::CreatePools() {}

// Writes a u16 1, then the links in the order given, then the common form. The links carry no
// count, so the caller has to pass the same list in the same order to ReadLinkedForm.
TSBool eCShaderBase::WriteLinkedForm(bCOStream & a_Stream, std::initializer_list<eCShaderEllementProxy *> a_Links)
{
    a_Stream.Write(static_cast<TSU16>(1));
    for (eCShaderEllementProxy * pLink : a_Links)
        pLink->Write(a_Stream);
    return eCShaderBase::OnWrite(a_Stream);
}

// The links come before the elements in the stream, so they cannot be bound while they are read.
// The ResolveAll at the end of eCShaderBase::OnRead binds them once the elements exist.
TSBool eCShaderBase::ReadLinkedForm(bCIStream & a_Stream, std::initializer_list<eCShaderEllementProxy *> a_Links,
                                    eEShaderMaterialVersion a_enuVersion)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    for (eCShaderEllementProxy * pLink : a_Links)
        pLink->Read(a_Stream);
    if (a_Stream.IsFailed())
        return TSFalse;
    // An empty name stands for pools that were not set up yet. This has to happen before OnRead,
    // which ends by allocating registers from the pools.
    if (m_VertexPool.GetName().IsEmpty())
        CreatePools();
    if (!eCShaderBase::OnRead(a_Stream))
        return TSFalse;
    // A version that already sits in the slot is kept, so reading into the same object again does
    // not replace it.
    if (!GetShaderVersion(a_enuVersion))
        CreateShaderVersion(a_enuVersion);
    return TSTrue;
}

TSBool eCShaderBase::OnRead(bCIStream & a_Stream)
{
    // Clears first, so that a second read replaces the elements instead of adding to them.
    RemoveAllEllements();
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (!eCShaderEllementBase::OnRead(a_Stream))
        return TSFalse;
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    // A count the bytes left cannot hold fails before anything is made.
    TSI64 const iRemaining = a_Stream.GetRemainingSize();
    // With 10 bytes left at most 10 / 3 = 3 records fit, so a count of 4 is refused. A negative
    // remaining size skips this test, and a short stream is then noticed in the loop.
    if (a_Stream.IsFailed() || (iRemaining >= 0 && u32Count > iRemaining / g_iMinEllementRecordSize))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCAccessorPropertyObject Accessor;
        if (!Accessor.Read(a_Stream) || a_Stream.IsFailed())
        {
            // Drops the elements read so far, so a failed read leaves an empty list and not half a
            // graph.
            RemoveAllEllements();
            return TSFalse;
        }
        bCObjectBase * pObject = Accessor.GetPropertyObject();
        // Objects of other classes are skipped.
        if (pObject && pObject->IsKindOf(&eCShaderEllementBase::GetThisType()))
            AddEllement(static_cast<eCShaderEllementBase *>(pObject));
    }
    // Only now is every element in the list; a link may name an element that stood later in the
    // stream than the link itself. Registers are handed out after the links are settled.
    ResolveAll();
    UpdateShaderConstants();
    return TSTrue;
}

// Takes one reference for the list and makes this material the owner. Null is refused, but
// duplicates are not looked for: an element added twice is listed twice and holds two references.
// Switch elements are also noted in a second list, which SetSwitch walks.
bool eCShaderBase::AddEllement(eCShaderEllementBase * a_pEllement)
{
    if (!a_pEllement)
        return false;
    a_pEllement->AddReference();
    m_arrEllements.push_back(a_pEllement);
    a_pEllement->SetOwner(this);
    if (a_pEllement->IsSwitch())
        AddSwitchEllement(a_pEllement);
    return true;
}

// Undoes AddEllement for the first entry that matches, and returns false for an element that is
// not listed.
bool eCShaderBase::RemoveEllement(eCShaderEllementBase * a_pEllement)
{
    auto itEllement = std::find(m_arrEllements.begin(), m_arrEllements.end(), a_pEllement);
    if (itEllement == m_arrEllements.end())
        return false;
    RemoveSwitchEllement(a_pEllement);
    // Its preview would point at a freed element.
    DestroyPreviewShader(a_pEllement);
    m_arrEllements.erase(itEllement);
    // An element shared with the shader this one was copied from stays
    // that shader's.
    if (a_pEllement->GetOwner() == this)
        a_pEllement->SetOwner(nullptr);
    // Stays last, as it may free the element; the owner test above still has to read from it.
    a_pEllement->ReleaseReference();
    return true;
}

bool eCShaderBase::AddSwitchEllement(eCShaderEllementBase * a_pEllement)
{
    // Unlike the element list, this one holds an element once at most.
    if (std::find(m_arrSwitchEllements.begin(), m_arrSwitchEllements.end(), a_pEllement) != m_arrSwitchEllements.end())
        return false;
    m_arrSwitchEllements.push_back(a_pEllement);
    return true;
}

bool eCShaderBase::RemoveSwitchEllement(eCShaderEllementBase * a_pEllement)
{
    for (std::size_t i = m_arrSwitchEllements.size(); i-- > 0;)
        if (m_arrSwitchEllements[i] == a_pEllement)
        {
            m_arrSwitchEllements.erase(m_arrSwitchEllements.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

eCShaderEllementBase * eCShaderBase::GetShaderEllement(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || static_cast<std::size_t>(a_iIndex) >= m_arrEllements.size())
        return nullptr;
    return m_arrEllements[static_cast<std::size_t>(a_iIndex)];
}

eCShaderEllementBase * eCShaderBase::GetShaderEllement(bCGuid const & a_Token) const
{
    // An invalid token never matches, so a link without a target does not find an element that has
    // no token either.
    if (!a_Token.IsValid())
        return nullptr;
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        if (pEllement->GetToken() == a_Token)
            return pEllement;
    return nullptr;
}

TSI32 eCShaderBase::GetShaderEllementCount() const
{
    return static_cast<TSI32>(m_arrEllements.size());
}

TSI32 eCShaderBase::GetSwitchEllementCount() const
{
    return static_cast<TSI32>(m_arrSwitchEllements.size());
}

// ExecutePass calls this with the switch value stored in the pass, so that the elements show the
// state the pass was gathered for.
void eCShaderBase::SetSwitch(TSI32 a_iValue)
{
    for (std::size_t i = m_arrSwitchEllements.size(); i-- > 0;)
        m_arrSwitchEllements[i]->SetSwitch(a_iValue);
}

void eCShaderBase::CleanupFileNames()
{
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        pEllement->CleanupFileNames();
}

// Lets each link of one element look up its target in this material. Empty link places are
// skipped. The cast is needed because GetProxyAt gives out const links while Resolve changes them.
void eCShaderBase::ResolveProxies(eCShaderEllementBase * a_pEllement)
{
    for (TSI32 i = 0; i < a_pEllement->GetProxyCount(); ++i)
        if (eCShaderEllementProxy const * pProxy = a_pEllement->GetProxyAt(i))
            const_cast<eCShaderEllementProxy *>(pProxy)->Resolve(this);
}

// The material's own links are resolved first, then those of its elements. CutCycles comes last
// because it follows resolved targets and would pass over a link that has none yet.
void eCShaderBase::ResolveAll()
{
    ResolveProxies(this);
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        ResolveProxies(pEllement);
    CutCycles();
}

// In the chain material -> A -> B -> A, the link from B back to A is cut and m_iCutLinks becomes
// 1. An element that two others share is no cycle: it is already done when the second link reaches
// it, and both links stay. Elements serve as starting points too, so a loop that the material does
// not reach is found as well.
void eCShaderBase::CutCycles()
{
    // Depth first from the material and from every element, without
    // recursion: a link to an element still on the path closes a cycle and
    // is cut (its token stays, so it is written back as read).
    enum EMark : TSU8
    {
        // Has to stay the first value: looking up an unknown element in mapMarks creates a zero
        // entry, which must read as new.
        EMark_New,
        EMark_OnPath,
        EMark_Done
    };
    std::unordered_map<eCShaderEllementBase const *, EMark> mapMarks;
    struct SFrame
    {
        eCShaderEllementBase * m_pEllement;
        TSI32                  m_iNext;
    };
    std::vector<SFrame> arrPath;
    m_iCutLinks = 0;

    std::vector<eCShaderEllementBase *> arrRoots{this};
    arrRoots.insert(arrRoots.end(), m_arrEllements.begin(), m_arrEllements.end());
    for (eCShaderEllementBase * pRoot : arrRoots)
    {
        if (mapMarks[pRoot] != EMark_New)
            continue;
        mapMarks[pRoot] = EMark_OnPath;
        arrPath.push_back({pRoot, 0});
        while (!arrPath.empty())
        {
            SFrame & Frame = arrPath.back();
            if (Frame.m_iNext >= Frame.m_pEllement->GetProxyCount())
            {
                mapMarks[Frame.m_pEllement] = EMark_Done;
                arrPath.pop_back();
                continue;
            }
            // The position moves on before a push_back below, because that call may move the
            // frames and leave the Frame reference dangling.
            eCShaderEllementProxy const * pProxy = Frame.m_pEllement->GetProxyAt(Frame.m_iNext++);
            eCShaderEllementBase *        pNext  = pProxy ? pProxy->GetShaderEllement() : nullptr;
            if (!pNext)
                continue;
            EMark & enuMark = mapMarks[pNext];
            if (enuMark == EMark_OnPath)
            {
                const_cast<eCShaderEllementProxy *>(pProxy)->Cut();
                ++m_iCutLinks;
            }
            else if (enuMark == EMark_New)
            {
                enuMark = EMark_OnPath;
                arrPath.push_back({pNext, 0});
            }
        }
    }
}

// Resets the pools before the registers are handed out again; otherwise each further call would go
// on behind the registers of the one before.
void eCShaderBase::UpdateShaderConstants()
{
    m_VertexPool.ResetAllocation();
    m_PixelPool.ResetAllocation();
    m_SamplerPool.ResetAllocation();
    UpdateShaderConstants(m_VertexPool, m_PixelPool, m_SamplerPool);
}

void eCShaderBase::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                         eCShaderSamplerPool & a_Samplers)
{
    // The mark goes on every listed element before the base class hands out registers, so a
    // repeated call starts from the same state as the first.
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        pEllement->SetConstantsPending(true);
    eCShaderEllementBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

// Writes the fields directly, without the change notifications of the setters. The mask reference,
// the fallback name and the overlay names are not touched here.
bEResult eCShaderBase::PostInitializeProperties()
{
    m_enuMaxShaderVersion = eEShaderMaterialVersion_3_0;
    m_enuBlendMode        = eEShaderMaterialBlendMode_Normal;
    m_bUseDepthBias       = false;
    m_bTradeAlphaAsSolid  = false;
    m_iRenderPriority     = 0;
    return eCShaderEllementBase::PostInitializeProperties();
}

bool eCShaderBase::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                   bool a_bAdvanced)
{
    // Only the masked mode adds a macro, and it goes in ahead of the declarations the base class
    // gathers.
    if (m_enuBlendMode == eEShaderMaterialBlendMode_Masked)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString("XFX_MASKED");
        Declaration.m_strValue                    = bCString("true");
    }
    return eCShaderEllementBase::GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced);
}

// The setters from here to SetFallbackMaterial share one pattern: the assignment stands between an
// enter and an exit notification that carry the registered property name. A misspelt name would
// not show up at compile time. The overlay setters below assign without notifications.
void eCShaderBase::SetBlendMode(eEShaderMaterialBlendMode a_enuMode)
{
    NotifyPropertyValueChangedEnterEx("BlendMode", TSFalse);
    m_enuBlendMode = a_enuMode;
    NotifyPropertyValueChangedExitEx("BlendMode", TSFalse);
}

void eCShaderBase::SetMaskReference(TSU8 const & a_u8Reference)
{
    NotifyPropertyValueChangedEnterEx("MaskReference", TSFalse);
    m_u8MaskReference = a_u8Reference;
    NotifyPropertyValueChangedExitEx("MaskReference", TSFalse);
}

void eCShaderBase::SetMaxShaderVersion(eEShaderMaterialVersion a_enuVersion)
{
    NotifyPropertyValueChangedEnterEx("MaxShaderVersion", TSFalse);
    m_enuMaxShaderVersion = a_enuVersion;
    NotifyPropertyValueChangedExitEx("MaxShaderVersion", TSFalse);
}

void eCShaderBase::SetUseDepthBias(bool const & a_bUse)
{
    NotifyPropertyValueChangedEnterEx("UseDepthBias", TSFalse);
    m_bUseDepthBias = a_bUse;
    NotifyPropertyValueChangedExitEx("UseDepthBias", TSFalse);
}

void eCShaderBase::SetTradeAlphaAsSolid(bool const & a_bSolid)
{
    NotifyPropertyValueChangedEnterEx("TradeAlphaAsSolid", TSFalse);
    m_bTradeAlphaAsSolid = a_bSolid;
    NotifyPropertyValueChangedExitEx("TradeAlphaAsSolid", TSFalse);
}

void eCShaderBase::SetRenderPriority(TSI32 const & a_iPriority)
{
    NotifyPropertyValueChangedEnterEx("RenderPriority", TSFalse);
    m_iRenderPriority = a_iPriority;
    NotifyPropertyValueChangedExitEx("RenderPriority", TSFalse);
}

void eCShaderBase::SetFallbackMaterial(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("FallbackMaterial", TSFalse);
    m_strFallbackMaterial = a_strName;
    NotifyPropertyValueChangedExitEx("FallbackMaterial", TSFalse);
}

// Gives null for an empty name or without a find hook, so callers need only test the result.
eCMaterialResource2 * eCShaderBase::FindMaterial(bCString const & a_strName)
{
    return !a_strName.IsEmpty() && g_MaterialHooks.m_pfnFind ? g_MaterialHooks.m_pfnFind(a_strName) : nullptr;
}

eCMaterialResource2 * eCShaderBase::GetFallbackMaterialResource() const
{
    return FindMaterial(m_strFallbackMaterial);
}

eCShaderBase * eCShaderBase::GetFallbackShader() const
{
    eCMaterialResource2 * pFallback = GetFallbackMaterialResource();
    if (!pFallback || !g_MaterialHooks.m_pfnShader)
        return nullptr;
    // The hook gets true here, while OnGetPasses gives false for overlays, whose data may arrive
    // later.
    return g_MaterialHooks.m_pfnShader(pFallback, true);
}

// An overlay is remembered by name, not by pointer, and is looked up anew each time it is needed.
// A null material, or a missing name hook, clears the entry.
void eCShaderBase::SetOverlay(EOverlay a_enuOverlay, eCMaterialResource2 * a_pMaterial)
{
    m_arrOverlayNames[a_enuOverlay] =
        a_pMaterial && g_MaterialHooks.m_pfnName ? g_MaterialHooks.m_pfnName(a_pMaterial) : bCString();
}

eCMaterialResource2 * eCShaderBase::GetFrozenOverlayMaterial() const
{
    return FindMaterial(m_arrOverlayNames[EOverlay_Frozen]);
}

void eCShaderBase::SetFrozenOverlayMaterial(eCMaterialResource2 * a_pMaterial)
{
    SetOverlay(EOverlay_Frozen, a_pMaterial);
}

bCString eCShaderBase::GetFrozenOverlayMaterialName() const
{
    return m_arrOverlayNames[EOverlay_Frozen];
}

void eCShaderBase::SetFrozenOverlayMaterialName(bCString const & a_strName)
{
    m_arrOverlayNames[EOverlay_Frozen] = a_strName;
}

eCMaterialResource2 * eCShaderBase::GetBurnedOverlayMaterial() const
{
    return FindMaterial(m_arrOverlayNames[EOverlay_Burned]);
}

void eCShaderBase::SetBurnedOverlayMaterial(eCMaterialResource2 * a_pMaterial)
{
    SetOverlay(EOverlay_Burned, a_pMaterial);
}

bCString eCShaderBase::GetBurnedOverlayMaterialName() const
{
    return m_arrOverlayNames[EOverlay_Burned];
}

void eCShaderBase::SetBurnedOverlayMaterialName(bCString const & a_strName)
{
    m_arrOverlayNames[EOverlay_Burned] = a_strName;
}

eCMaterialResource2 * eCShaderBase::GetHighlightedOverlayMaterial() const
{
    return FindMaterial(m_arrOverlayNames[EOverlay_Highlighted]);
}

void eCShaderBase::SetHighlightedOverlayMaterial(eCMaterialResource2 * a_pMaterial)
{
    SetOverlay(EOverlay_Highlighted, a_pMaterial);
}

bCString eCShaderBase::GetHighlightedOverlayMaterialName() const
{
    return m_arrOverlayNames[EOverlay_Highlighted];
}

void eCShaderBase::SetHighlightedOverlayMaterialName(bCString const & a_strName)
{
    m_arrOverlayNames[EOverlay_Highlighted] = a_strName;
}

bool eCShaderBase::HasOpacity() const
{
    return true;
}

// TradeAlphaAsSolid overrides every mode. In the normal mode the answer depends on HasOpacity and
// IsRefracted, which give true and false at this level, so a class that overrides neither counts
// as blended. A mode value outside the enum counts as blended too.
bool eCShaderBase::IsBlended() const
{
    if (m_bTradeAlphaAsSolid)
        return false;
    switch (m_enuBlendMode.GetValue())
    {
    case eEShaderMaterialBlendMode_Normal:
        return HasOpacity() || IsRefracted();
    case eEShaderMaterialBlendMode_Masked:
        return false;
    default:
        return true;
    }
}

bool eCShaderBase::IsMasked() const
{
    return m_enuBlendMode == eEShaderMaterialBlendMode_Masked;
}

namespace
{
    // The render device's blend factors and compare functions.
    enum : TSU32
    {
        // The blend and compare values match Direct3D's own enumerations and must not be
        // renumbered. The alpha test, render mode and depth values after them belong to the render
        // states used here.
        EBlend_Zero             = 1,
        EBlend_One              = 2,
        EBlend_SrcColor         = 3,
        EBlend_InvSrcColor      = 4,
        EBlend_SrcAlpha         = 5,
        EBlend_InvSrcAlpha      = 6,
        EBlend_DestColor        = 9,
        ECmp_Never              = 1,
        ECmp_Equal              = 3,
        ECmp_Greater            = 5,
        ECmp_Always             = 8,
        EAlphaTest_Device       = 1,
        EAlphaTest_ShaderClips  = 2,
        ERenderMode_AdminsFill  = 0,
        ERenderMode_Wireframe   = 2,
        EDepthWrite_Unchanged   = 0,
        EDepthCompare_Unchanged = 0
    };

    // Sets the blend and alpha test fields together and leaves depth compare alone. The test
    // function is always set to Greater, so a case that needs another one has to change it after
    // this call. With reference 0, Greater rejects only an alpha of 0.
    void Blend(eSShaderRenderStates & a_States, TSU8 a_u8On, TSU32 a_u32AlphaTestMode, TSU32 a_u32Reference,
               TSU32 a_u32Source, TSU32 a_u32Destination)
    {
        a_States.m_u8AlphaBlending          = a_u8On;
        a_States.m_u32AlphaTestMode         = a_u32AlphaTestMode;
        a_States.m_AlphaTest.m_u32Func      = ECmp_Greater;
        a_States.m_AlphaTest.m_u32Reference = a_u32Reference;
        a_States.m_u32SourceBlend           = a_u32Source;
        a_States.m_u32DestinationBlend      = a_u32Destination;
    }
} // namespace

// The device computes source * source factor + drawn * destination factor; each case below picks
// the two factors. a_bAdditive and a_fAlpha matter only for the normal, alpha-blended and masked
// modes; the other modes use fixed factors. Fields a case does not name keep what the caller put
// in.
void eCShaderBase::FillBlendingRenderStates(eSShaderRenderStates & a_States, bool a_bAdditive, TSF32 a_fAlpha) const
{
    // An additive pass adds onto what is drawn; otherwise an opaque pass
    // replaces it and a blended one mixes by its alpha.
    TSU8 const  u8OpaqueBlending = a_bAdditive ? 1 : 0;
    TSU32 const u32OpaqueDest    = a_bAdditive ? EBlend_One : EBlend_Zero;
    TSU32 const u32AlphaDest     = a_bAdditive ? EBlend_One : EBlend_InvSrcAlpha;
    switch (m_enuBlendMode.GetValue())
    {
    case eEShaderMaterialBlendMode_Normal:
        // Opaque drawing needs both conditions: no opacity of its own (or refraction), and an
        // object alpha of exactly 1. An object fading at 0.99 already falls through to alpha
        // blending.
        if ((!HasOpacity() || IsRefracted()) && a_fAlpha == 1.0f)
        {
            Blend(a_States, u8OpaqueBlending, EAlphaTest_Device, 0, EBlend_One, u32OpaqueDest);
            break;
        }
        [[fallthrough]];
    case eEShaderMaterialBlendMode_AlphaBlend:
        // The reference stays as it was.
        Blend(a_States, 1, EAlphaTest_Device, a_States.m_AlphaTest.m_u32Reference, EBlend_SrcAlpha, u32AlphaDest);
        break;
    case eEShaderMaterialBlendMode_Masked:
        if (a_fAlpha == 1.0f)
        {
            Blend(a_States, u8OpaqueBlending, EAlphaTest_ShaderClips, m_u8MaskReference, EBlend_One, u32OpaqueDest);
            // Equal lets through only pixels whose depth is already in the depth buffer, so this
            // pass relies on an earlier one that wrote it. The fading branch below leaves the
            // depth compare as it was.
            a_States.m_u32DepthCompare = ECmp_Equal;
        }
        else
        {
            // The reference fades with the object; an alpha above 1 or not
            // a number cannot push it outside a byte.
            TSI32 iReference = g_TruncToI32(static_cast<TSF64>(m_u8MaskReference) * static_cast<TSF64>(a_fAlpha));
            // A reference of 128 at alpha 0.5 becomes 64, and at alpha 3 the product 384 is held
            // at 255. A negative result is raised to 0.
            iReference       = std::clamp(iReference, 0, 255);
            Blend(a_States, 1, EAlphaTest_ShaderClips, static_cast<TSU32>(iReference), EBlend_SrcAlpha, u32AlphaDest);
        }
        break;
    case eEShaderMaterialBlendMode_Modulate:
        // Gives source * drawn + drawn * source, twice the product: a source of 0.5 leaves the
        // drawn colour as it is, darker values darken and brighter ones brighten.
        Blend(a_States, 1, EAlphaTest_Device, 0, EBlend_DestColor, EBlend_SrcColor);
        break;
    case eEShaderMaterialBlendMode_AlphaModulate:
        // The source is added in full, so its colour has to be multiplied by its alpha already;
        // what is drawn is weakened by 1 - alpha.
        Blend(a_States, 1, EAlphaTest_Device, 0, EBlend_One, EBlend_InvSrcAlpha);
        break;
    case eEShaderMaterialBlendMode_Translucent:
        // Gives source + drawn * (1 - source): 0.5 over 0.5 makes 0.75, and for inputs from 0 to 1
        // the sum does not pass 1.
        Blend(a_States, 1, EAlphaTest_Device, 0, EBlend_One, EBlend_InvSrcColor);
        break;
    case eEShaderMaterialBlendMode_Darken:
        // Gives drawn * (1 - source), so a white source turns the target black and a black one
        // changes nothing.
        Blend(a_States, 1, EAlphaTest_Device, 0, EBlend_Zero, EBlend_InvSrcColor);
        break;
    case eEShaderMaterialBlendMode_Brighten:
        Blend(a_States, 1, EAlphaTest_Device, 0, EBlend_SrcAlpha, EBlend_One);
        break;
    case eEShaderMaterialBlendMode_Invisible:
        Blend(a_States, 1, EAlphaTest_ShaderClips, 0, EBlend_Zero, EBlend_One);
        // Must follow Blend, which has just written Greater. The factors Zero and One also keep
        // the target colour unchanged.
        a_States.m_AlphaTest.m_u32Func = ECmp_Never;
        break;
    default:
        // A mode from a damaged file: no blend change.
        break;
    }
}

// Starts from a fresh state object so that nothing of the caller's earlier states remains, then
// sets plain opaque drawing with an alpha test that lets everything through.
void eCShaderBase::GetPreviewRenderStates(eSShaderRenderStates & a_States)
{
    a_States                       = eSShaderRenderStates();
    a_States.m_AlphaTest           = {0, ECmp_Always};
    a_States.m_u32AlphaTestMode    = EAlphaTest_Device;
    a_States.m_u8AlphaBlending     = 0;
    a_States.m_u8ColorWriting      = 1;
    a_States.m_u8AlphaWriting      = 0;
    a_States.m_u32SourceBlend      = EBlend_One;
    a_States.m_u32DestinationBlend = EBlend_Zero;
    a_States.m_u32DepthWrite       = EDepthWrite_Unchanged;
    a_States.m_u32RenderMode       = ERenderMode_AdminsFill;
    a_States.m_u32DepthCompare     = EDepthCompare_Unchanged;
}

// Takes the preview states and departs from them for two modes only: 5 mixes by alpha and ignores
// depth, 8 draws wireframe. Any other mode keeps the preview states.
void eCShaderBase::GetIndicatorRenderStates(eSShaderRenderStates & a_States, TSI32 a_iMode)
{
    GetPreviewRenderStates(a_States);
    if (a_iMode == 5)
    {
        a_States.m_u8AlphaBlending     = 1;
        a_States.m_u32SourceBlend      = EBlend_SrcAlpha;
        a_States.m_u32DestinationBlend = EBlend_InvSrcAlpha;
        a_States.m_u32DepthCompare     = ECmp_Always;
    }
    else if (a_iMode == 8)
        a_States.m_u32RenderMode = ERenderMode_Wireframe;
}

void eCShaderBase::SetPreviewRenderStates() const
{
    eSShaderRenderStates States;
    GetPreviewRenderStates(States);
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->SetCurrentRenderStates(States);
}

void eCShaderBase::SetIndicatorRenderStates(TSI32 a_iMode) const
{
    eSShaderRenderStates States;
    GetIndicatorRenderStates(States, a_iMode);
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->SetCurrentRenderStates(States);
}

bool eCShaderBase::IsRefracted() const
{
    return false;
}

bool eCShaderBase::Prefetch(TSI32 a_iParam)
{
    // The first argument tells the base class whether the slot that would be drawn now is version
    // 2.0 or higher, so the answer can change with the admin's current version.
    return eCShaderEllementBase::Prefetch(ChooseShaderVersionSlot() >= eEShaderMaterialVersion_2_0, a_iParam);
}

// From here to SetVegationAlpha the base takes no per-object data: the limits are 0 and the
// setters drop their values, so GetGlobalAlpha gives 0 whatever was set before.
TSU8 eCShaderBase::GetMaxInstanceCount() const
{
    return 0;
}

void eCShaderBase::SetWorldMatrix(bCMatrix const &, TSI32) {}

void eCShaderBase::SetGlobalAlpha(TSF32, TSI32) {}

TSF32 eCShaderBase::GetGlobalAlpha(TSI32) const
{
    return 0.0f;
}

TSI32 eCShaderBase::GetMaxBoneMatrixCount() const
{
    return 0;
}

void eCShaderBase::SetBoneMatrix(TSI32, bCMatrix const &) {}

void eCShaderBase::SetMorphTargetWeights(bCVector const &) {}

void eCShaderBase::SetSpeedTreeInstanceData(bCVector2 const &, TSI32) {}

void eCShaderBase::SetVegationAlpha(TSF32, TSF32) {}

namespace
{
    char const g_acVertexTex[] = "XFX_VS_TEX";
    char const g_acPixelTex[]  = "XFX_PS_TEX";
    // An interim name for reads that still carry an old index, so that they cannot be confused
    // with reads already renumbered.
    char const g_acTempTex[]   = "XFX_TMPTEX";

    bool IsDigit(char a_c)
    {
        return std::isdigit(static_cast<unsigned char>(a_c)) != 0;
    }

    // Every a_strFrom in a_strText becomes a_strTo.
    void ReplaceAll(std::string & a_strText, std::string const & a_strFrom, std::string const & a_strTo)
    {
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text is not replaced again. a_strFrom must not be empty.
        std::size_t uPos = 0;
        while ((uPos = a_strText.find(a_strFrom, uPos)) != std::string::npos)
        {
            a_strText.replace(uPos, a_strFrom.size(), a_strTo);
            uPos += a_strTo.size();
        }
    }

    // The index of "XFX_VS_TEX<i>", or -1 for any other name.
    TSI32 VertexTexIndex(bCString const & a_strName)
    {
        std::size_t const uPrefix = sizeof(g_acVertexTex) - 1;
        char const *      pcName  = a_strName.GetText();
        if (static_cast<std::size_t>(a_strName.GetLength()) <= uPrefix ||
            std::strncmp(pcName, g_acVertexTex, uPrefix) != 0)
            return -1;
        TSI64 iIndex = 0;
        for (char const * pc = pcName + uPrefix; *pc; ++pc)
        {
            // "XFX_VS_TEX12" gives 12, while "XFX_VS_TEX" and "XFX_VS_TEX1a" give -1. The limit is
            // tested before each further digit, so the value stays far below the 32-bit range.
            if (!IsDigit(*pc) || iIndex > 100000)
                return -1;
            iIndex = iIndex * 10 + (*pc - '0');
        }
        return static_cast<TSI32>(iIndex);
    }
} // namespace

// With a_bRemap, interpolators of equal value are merged and their reads renumbered. Take
// XFX_VS_TEX0 = a, XFX_VS_TEX1 = b, XFX_VS_TEX2 = a and a value reading XFX_PS_TEX2. Walked from
// the back, a gets new index 0 and b gets 1. The array then holds XFX_VS_TEX1 = b, XFX_VS_TEX0 = a
// and the rest, and the read becomes XFX_PS_TEX0. a_arrDeclarations itself is changed.
void eCShaderBase::SetupShaderMacros(eCShaderMacroList &                       a_List,
                                     bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bool a_bRemap)
{
    if (a_bRemap)
    {
        std::map<std::string, TSI32>         mapNewIndex;
        std::vector<std::string>             arrValues; // by new index
        std::vector<std::pair<TSI32, TSI32>> arrRenumbered;
        std::vector<bool>                    arrRemoved(static_cast<std::size_t>(a_arrDeclarations.GetCount()));
        for (TSI32 i = a_arrDeclarations.GetCount(); i-- > 0;)
        {
            eSShaderMaterialDeclaration & Declaration = a_arrDeclarations[i];
            // Most declarations are neither an interpolator nor read one:
            // they are passed over without a copy of their value.
            bool const  bReadsPixelTex = Declaration.m_strValue.Contains(g_acPixelTex);
            TSI32 const iOld           = VertexTexIndex(Declaration.m_strName);
            if (!bReadsPixelTex && iOld < 0)
                continue;
            std::string strValue(Declaration.m_strValue.GetText(), Declaration.m_strValue.GetLength());
            if (bReadsPixelTex)
            {
                ReplaceAll(strValue, g_acPixelTex, g_acTempTex);
                Declaration.m_strValue = bCString(strValue.c_str());
            }
            if (iOld < 0)
                continue;
            // Values are compared as text, after their own reads took the interim name; two that
            // differ by a space stay separate interpolators.
            auto itValue = mapNewIndex.find(strValue);
            if (itValue == mapNewIndex.end())
            {
                itValue = mapNewIndex.emplace(strValue, static_cast<TSI32>(arrValues.size())).first;
                arrValues.push_back(strValue);
            }
            arrRenumbered.emplace_back(iOld, itValue->second);
            arrRemoved[static_cast<std::size_t>(i)] = true;
        }
        // The merged interpolators go in front, each put before the ones
        // before it (the last new index first), then what was not removed,
        // in order: one pass, not a removal and an insertion per entry.
        bTObjArray<eSShaderMaterialDeclaration> arrRebuilt;
        arrRebuilt.Reserve(a_arrDeclarations.GetCount());
        for (std::size_t u = arrValues.size(); u-- > 0;)
        {
            eSShaderMaterialDeclaration & Declaration = arrRebuilt.AddNew();
            Declaration.m_strName                     = bCString((g_acVertexTex + std::to_string(u)).c_str());
            Declaration.m_strValue                    = bCString(arrValues[u].c_str());
        }
        for (TSI32 i = 0; i < a_arrDeclarations.GetCount(); ++i)
            if (!arrRemoved[static_cast<std::size_t>(i)])
                arrRebuilt.Add(std::move(a_arrDeclarations[i]));
        a_arrDeclarations.Swap(arrRebuilt);
        // Each "XFX_TMPTEX<old>" becomes "XFX_PS_TEX<new>", the first pair
        // noted for an old index counting; the whole number is read, so
        // index 1 never matches the start of 12. One scan per value.
        std::map<TSI32, TSI32> mapRenumber;
        // emplace keeps the first pair for an old index. The pairs were noted from the back, so of
        // two declarations with the same index the one nearer the end counts.
        for (std::pair<TSI32, TSI32> const & Pair : arrRenumbered)
            mapRenumber.emplace(Pair.first, Pair.second);
        std::size_t const uTempLength = sizeof(g_acTempTex) - 1;
        for (TSI32 i = 0; i < a_arrDeclarations.GetCount(); ++i)
        {
            eSShaderMaterialDeclaration & Declaration = a_arrDeclarations[i];
            if (!Declaration.m_strValue.Contains(g_acTempTex))
                continue;
            std::string const strValue(Declaration.m_strValue.GetText(), Declaration.m_strValue.GetLength());
            std::string       strOut;
            std::size_t       uPos = 0;
            for (std::size_t uFound; (uFound = strValue.find(g_acTempTex, uPos)) != std::string::npos;)
            {
                std::size_t uDigits = uFound + uTempLength;
                TSI64       iOld    = 0;
                while (uDigits < strValue.size() && IsDigit(strValue[uDigits]) && iOld <= 100000)
                    iOld = iOld * 10 + (strValue[uDigits++] - '0');
                // False when no digit follows the name, or when digits remain after the loop's
                // limit was reached; no index is looked up then.
                bool const bWhole =
                    uDigits > uFound + uTempLength && !(uDigits < strValue.size() && IsDigit(strValue[uDigits]));
                auto const itNew = bWhole ? mapRenumber.find(static_cast<TSI32>(iOld)) : mapRenumber.end();
                strOut.append(strValue, uPos, uFound - uPos);
                if (itNew == mapRenumber.end())
                    strOut.append(strValue, uFound, uDigits - uFound);
                else
                    strOut += g_acPixelTex + std::to_string(itNew->second);
                // Goes on behind the digits of the original text, so a name just written to strOut
                // is never scanned again.
                uPos = uDigits;
            }
            strOut.append(strValue, uPos, std::string::npos);
            Declaration.m_strValue = bCString(strOut.c_str());
        }
    }
    // The admin gets the array after the renumbering, and the list is built last, from what the
    // array holds after that call.
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->SetupShaderMacros(a_arrDeclarations);
    a_List.Build(a_arrDeclarations);
}

namespace
{
    TSI32 const g_iColumnGap = 64;
    TSI32 const g_iRowGap    = 32;

    // Position 0, 0 doubles as the mark for "not placed yet"; AutoArangeLayout moves everything
    // there before it starts.
    bool IsAtOrigin(eCShaderEllementBase const * a_pEllement)
    {
        bCRect const & Rect = a_pEllement->GetEditorLayout().m_rctRect;
        return Rect.GetLeft() == 0 && Rect.GetTop() == 0;
    }

    void PlaceAt(eCShaderEllementBase * a_pEllement, TSI32 a_iX, TSI32 a_iY)
    {
        // Width and height are read before SetRect overwrites the edges they come from.
        bCRect &    Rect    = a_pEllement->GetEditorLayout().m_rctRect;
        TSI32 const iWidth  = Rect.GetWidth();
        TSI32 const iHeight = Rect.GetHeight();
        Rect.SetRect(a_iX, a_iY, a_iX + iWidth, a_iY + iHeight);
    }
} // namespace

// Places the inputs in a column to the right, then centres the element beside them, and returns
// the height the whole branch takes. With a height of 100 and two inputs of 80 and 90, the rows
// take 112 + 122 = 234, so the element moves down by (234 - 100) / 2 = 67 and 234 is returned.
// More inputs push the column further out, 64 for each.
TSI32 eCShaderBase::AutoArangeEllement(eCShaderEllementBase * a_pEllement, TSI32 a_iX, TSI32 a_iY)
{
    m_arrArranging.push_back(a_pEllement);
    std::vector<eCShaderEllementBase *> arrInputs;
    for (TSI32 i = 0; i < a_pEllement->GetProxyCount(); ++i)
    {
        eCShaderEllementProxy const * pProxy = a_pEllement->GetProxyAt(i);
        eCShaderEllementBase *        pInput = pProxy ? pProxy->GetShaderEllement() : nullptr;
        // m_arrArranging holds the elements on the current path; an input found there is skipped,
        // so the recursion ends even if the links form a loop.
        if (pInput && IsAtOrigin(pInput) &&
            std::find(m_arrArranging.begin(), m_arrArranging.end(), pInput) == m_arrArranging.end())
            arrInputs.push_back(pInput);
    }
    bCRect const & Rect     = a_pEllement->GetEditorLayout().m_rctRect;
    TSI32 const    iWidth   = Rect.GetWidth();
    TSI32 const    iHeight  = Rect.GetHeight();
    TSI32 const    iColumn  = a_iX + iWidth + g_iColumnGap * static_cast<TSI32>(arrInputs.size());
    TSI32          iInputsY = a_iY;
    TSI32          iTotal   = 0;
    for (eCShaderEllementBase * pInput : arrInputs)
    {
        TSI32 const iRow = AutoArangeEllement(pInput, iColumn, iInputsY) + g_iRowGap;
        iInputsY += iRow;
        iTotal += iRow;
    }
    TSI32 iY = a_iY;
    if (iTotal > iHeight)
        iY += (iTotal - iHeight) / 2;
    PlaceAt(a_pEllement, a_iX, iY);
    m_arrArranging.pop_back();
    return std::max(iTotal, iHeight);
}

// Sends everything to the origin, then places branch by branch starting from the material's own
// links. Elements that no link reaches stay at the origin. The material itself is placed last,
// when the total height of its inputs is known.
void eCShaderBase::AutoArangeLayout()
{
    PlaceAt(this, 0, 0);
    for (eCShaderEllementBase * pEllement : m_arrEllements)
        PlaceAt(pEllement, 0, 0);
    m_arrArranging.assign(1, this);
    std::vector<eCShaderEllementBase *> arrInputs;
    for (TSI32 i = 0; i < GetProxyCount(); ++i)
    {
        eCShaderEllementProxy const * pProxy = GetProxyAt(i);
        eCShaderEllementBase *        pInput = pProxy ? pProxy->GetShaderEllement() : nullptr;
        if (pInput && pInput != this && IsAtOrigin(pInput))
            arrInputs.push_back(pInput);
    }
    TSI32 const iWidth  = GetEditorLayout().m_rctRect.GetWidth();
    TSI32 const iHeight = GetEditorLayout().m_rctRect.GetHeight();
    TSI32 const iColumn = iWidth + g_iColumnGap * static_cast<TSI32>(arrInputs.size());
    TSI32       iY      = g_iRowGap;
    TSI32       iTotal  = 0;
    for (eCShaderEllementBase * pInput : arrInputs)
    {
        TSI32 const iRow = AutoArangeEllement(pInput, iColumn, iY) + g_iRowGap;
        iY += iRow;
        iTotal += iRow;
    }
    m_arrArranging.clear();
    PlaceAt(this, g_iRowGap, g_iRowGap + (iTotal > iHeight ? (iTotal - iHeight) / 2 : 0));
}

// --- versions and passes ---

eCShaderBase *          eCShaderBase::ms_pActiveShader          = nullptr;
// The global constants executed last. ExecuteShaderConstants compares against this and
// ms_pActiveShader to decide what must be sent again.
eCShaderConstantsBase * eCShaderBase::ms_pActiveShaderConstants = nullptr;

namespace
{
    // The one pass list every material fills; it keeps its storage, so a
    // frame allocates nothing once it has grown.
    bTValArray<eSShaderMaterialPass> & AccessPasses()
    {
        static bTValArray<eSShaderMaterialPass> s_arrPasses;
        return s_arrPasses;
    }

    TSI32 ClampVersion(TSI32 a_iVersion)
    {
        return std::clamp<TSI32>(a_iVersion, eEShaderMaterialVersion_1_1, eEShaderMaterialVersion_3_0);
    }

    // The highest slot the admin allows: its current (or maximum) version;
    // without an admin every slot.
    TSI32 AdminVersion(bool a_bMaximum)
    {
        eCShaderMaterialAdmin const * pAdmin = eCShaderMaterialAdmin::GetInstance();
        if (!pAdmin)
            return eEShaderMaterialVersion_3_0;
        return ClampVersion(a_bMaximum ? pAdmin->GetMaxShaderVersion() : pAdmin->GetCurrentShaderVersion());
    }
} // namespace

// Asks for every slot in turn; a refusal is no error, as the choice of a version passes over empty
// slots. The indicator object is made once and only set up again on later calls.
bEResult eCShaderBase::Create()
{
    for (TSI32 v = eEShaderMaterialVersion_1_1; v <= eEShaderMaterialVersion_3_0; ++v)
        CreateShaderVersion(static_cast<eEShaderMaterialVersion>(v));
    if (!m_pIndicatorVersion)
        m_pIndicatorVersion = new eCShaderVersionIndicator_2_0;
    m_pIndicatorVersion->Create(this);
    return eCShaderEllementBase::Create();
}

bool eCShaderBase::CreateShaderVersion(eEShaderMaterialVersion)
{
    return false;
}

void eCShaderBase::DestroyShaderVersion(eEShaderMaterialVersion a_enuVersion)
{
    SetShaderVersion(a_enuVersion, nullptr);
}

// Each pointer is cleared before its object is destroyed, so a look-up made during Destroy finds
// an empty slot and not a dying version.
void eCShaderBase::DeleteVersions()
{
    for (eCShaderVersionBase *& pVersion : m_arrVersions)
    {
        eCShaderVersionBase * pOld = pVersion;
        pVersion                   = nullptr;
        if (pOld)
            pOld->Destroy();
        delete pOld;
    }
    for (auto & Preview : m_arrPreviews)
        delete Preview.second;
    m_arrPreviews.clear();
    eCShaderVersionIndicator_2_0 * pIndicator = m_pIndicatorVersion;
    m_pIndicatorVersion                       = nullptr;
    if (pIndicator)
        pIndicator->Destroy();
    delete pIndicator;
}

// Takes ownership of a_pVersion in every case: for a slot out of range the object is deleted at
// once. The version it replaces is destroyed and deleted, but setting the same pointer again keeps
// it and only repeats its Create. Null empties the slot.
void eCShaderBase::SetShaderVersion(eEShaderMaterialVersion a_enuVersion, eCShaderVersionBase * a_pVersion)
{
    TSI32 const iSlot = static_cast<TSI32>(a_enuVersion);
    if (iSlot < eEShaderMaterialVersion_1_1 || iSlot > eEShaderMaterialVersion_3_0)
    {
        delete a_pVersion;
        return;
    }
    eCShaderVersionBase * pOld = m_arrVersions[iSlot];
    m_arrVersions[iSlot]       = a_pVersion;
    if (pOld && pOld != a_pVersion)
    {
        pOld->Destroy();
        delete pOld;
    }
    if (a_pVersion)
        a_pVersion->Create(this);
}

eCShaderVersionBase * eCShaderBase::GetShaderVersion(eEShaderMaterialVersion a_enuVersion) const
{
    TSI32 const iSlot = static_cast<TSI32>(a_enuVersion);
    if (iSlot < eEShaderMaterialVersion_1_1 || iSlot > eEShaderMaterialVersion_3_0)
        return nullptr;
    return m_arrVersions[iSlot];
}

// Starts at the lower of the material's own maximum and the admin's current version and goes down
// to a filled slot. With a maximum of 3.0, an admin at 2.0 and only 1.4 filled, the answer is 1.4.
// If nothing is filled it ends at 1.1, where ChooseShaderVersion returns null.
eEShaderMaterialVersion eCShaderBase::ChooseShaderVersionSlot() const
{
    TSI32 iSlot = std::min(ClampVersion(m_enuMaxShaderVersion), AdminVersion(false));
    while (iSlot > eEShaderMaterialVersion_1_1 && !m_arrVersions[iSlot])
        --iSlot;
    return static_cast<eEShaderMaterialVersion>(iSlot);
}

eCShaderVersionBase * eCShaderBase::ChooseShaderVersion() const
{
    // A stored MaxShaderVersion outside the table is clamped before it
    // indexes a slot.
    TSI32 iSlot = std::min(ClampVersion(m_enuMaxShaderVersion), AdminVersion(false));
    for (; iSlot >= eEShaderMaterialVersion_1_1; --iSlot)
        if (m_arrVersions[iSlot])
            return m_arrVersions[iSlot];
    return nullptr;
}

// Returns false only for a version outside the allowed range. An empty slot counts as done, and
// the result of Compile is not passed on. The limit is the admin's maximum version, not the
// current one that drawing uses, so versions can be compiled before they are switched to.
bool eCShaderBase::CompileVersion(eEShaderMaterialVersion a_enuVersion, bool a_bForce)
{
    TSI32 const iVersion = static_cast<TSI32>(a_enuVersion);
    if (iVersion < eEShaderMaterialVersion_1_1 ||
        iVersion > std::min(ClampVersion(m_enuMaxShaderVersion), AdminVersion(true)))
        return false;
    eCShaderVersionBase * pVersion = m_arrVersions[iVersion];
    if (!pVersion)
        return true;
    char const * const pcVersion = eCShaderMaterialAdmin::GetShaderVersionName(iVersion);
    eCShaderMaterialAdmin::Trace("eCShaderBase::CompileVersion - Compiling shader material version %s!", pcVersion);
    pVersion->BeginCompileCall();
    pVersion->Compile(a_bForce);
    // The point-light shadow pass and the radiosity pass compile on demand.
    for (eEShaderMaterialSpecialPassType enuType :
         {eEShaderMaterialSpecialPassType_DepthMap, eEShaderMaterialSpecialPassType_ProjectedShadowMap,
          eEShaderMaterialSpecialPassType_DirectionalShadow, eEShaderMaterialSpecialPassType_DirectionalVariance})
        for (eEShaderMaterialSpecialPassOption enuOption :
             {eEShaderMaterialSpecialPassOption_Plain, eEShaderMaterialSpecialPassOption_Instanced})
            pVersion->CompileSpecialPass(enuType, enuOption, a_bForce);
    // Closes the bracket opened by BeginCompileCall, after the main compile and the eight special
    // passes (four types, each plain and instanced).
    pVersion->EndCompileCall();
    eCShaderMaterialAdmin::Trace("eCShaderBase::CompileVersion - Compiling shader material version finisched %s!",
                                 pcVersion);
    return true;
}

bool eCShaderBase::CompileAll(bool a_bForce)
{
    for (TSI32 v = eEShaderMaterialVersion_1_1; v <= eEShaderMaterialVersion_3_0; ++v)
        CompileVersion(static_cast<eEShaderMaterialVersion>(v), a_bForce);
    return true;
}

bool eCShaderBase::CompileSpecialPass(eEShaderMaterialVersion a_enuVersion, eEShaderMaterialSpecialPassType a_enuType,
                                      eEShaderMaterialSpecialPassOption a_enuOption)
{
    TSI32 const iVersion = static_cast<TSI32>(a_enuVersion);
    if (iVersion < eEShaderMaterialVersion_1_1 ||
        iVersion > std::min(ClampVersion(m_enuMaxShaderVersion), AdminVersion(true)))
        return false;
    eCShaderVersionBase * pVersion = m_arrVersions[iVersion];
    if (!pVersion)
        return true;
    // Forces the compile and, unlike CompileVersion, hands back its result.
    return pVersion->CompileSpecialPass(a_enuType, a_enuOption, true);
}

// Runs Create again on the versions that exist, without compiling them. Clearing the failed mark
// lets GetPasses try the material's own passes again.
void eCShaderBase::ClearConstantTables()
{
    for (eCShaderVersionBase * pVersion : m_arrVersions)
        if (pVersion)
            pVersion->Create(this);
    if (m_pIndicatorVersion)
        m_pIndicatorVersion->Create(this);
    m_bFailed = false;
}

bool eCShaderBase::ExecuteSpecialPass(bool a_bFlag)
{
    AssertRenderThread();
    // Takes exactly the admin's current slot: neither MaxShaderVersion nor a lower filled slot is
    // considered, so an empty slot means no special pass.
    eCShaderVersionBase * pVersion = m_arrVersions[AdminVersion(false)];
    if (!pVersion)
        return false;
    eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance();
    if (pAdmin)
    {
        pAdmin->EnableDepthBias(m_bUseDepthBias);
        // The reference is scaled by 256, so 128 becomes 0.5 and 255 stays just below 1.
        if (m_enuBlendMode == eEShaderMaterialBlendMode_Masked)
            pAdmin->SetMaskRefrerence(static_cast<TSF32>(m_u8MaskReference) / 256.0f);
    }
    return pVersion->ExecuteSpecialPass(a_bFlag);
}

bool eCShaderBase::HasInstancedSpecialPass() const
{
    return false;
}

bool eCShaderBase::ExecuteRadiosityPass(eERadiosityLightmapType a_enuType)
{
    AssertRenderThread();
    eCShaderVersionBase * pVersion = m_arrVersions[AdminVersion(false)];
    return pVersion && pVersion->ExecuteRadiosityPass(a_enuType);
}

eCShaderConstantsBase * eCShaderBase::GetGlobalShaderConstants()
{
    return nullptr;
}

// Constants are forced when another material, or another set of global constants, was active
// before. Two materials that share one global object do not force it a second time. The active
// pointers are updated here, so code that overwrites the registers by another route needs
// ResetActives afterwards.
void eCShaderBase::ExecuteShaderConstants(TSU16 a_u16SamplerMask)
{
    eCShaderConstantsBase * pGlobal = GetGlobalShaderConstants();
    if (pGlobal)
        pGlobal->Execute(pGlobal != ms_pActiveShaderConstants);
    ms_pActiveShaderConstants = pGlobal;
    bool const bForced        = this != ms_pActiveShader;
    m_VertexPool.Execute(bForced);
    m_PixelPool.Execute(bForced);
    m_SamplerPool.Execute(bForced, a_u16SamplerMask);
    ms_pActiveShader = this;
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->ExecuteShaderConstants(false);
}

// The first call fixes the thread, and later calls from a different one stop in the assert. With
// NDEBUG defined the check is gone.
void eCShaderBase::AssertRenderThread()
{
#ifndef NDEBUG
    static std::thread::id const s_Thread = std::this_thread::get_id();
    assert(s_Thread == std::this_thread::get_id() && "materials draw on one thread");
#endif
}

// With both pointers null, the next ExecuteShaderConstants forces its pools and any global
// constants.
void eCShaderBase::ResetActives()
{
    ms_pActiveShader          = nullptr;
    ms_pActiveShaderConstants = nullptr;
}

// The reference stays good, but its content is replaced by the next GetPasses of any material.
bTValArray<eSShaderMaterialPass> const & eCShaderBase::GetPassList()
{
    return AccessPasses();
}

// Adds the passes of the chosen version, then those of the overlays, so overlays come after the
// material in the list. The result speaks only for the material's own passes. Without a version no
// overlay is added either.
bool eCShaderBase::OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                               eSShaderMaterialIllumination * a_pIllumination,
                               eEShaderMaterialLightmapCombi a_enuCombination, bool a_bInstanced, TSU8 a_u8Overlays)
{
    eCShaderVersionBase * pVersion = ChooseShaderVersion();
    if (!pVersion)
        return false;
    bool const bResult =
        pVersion->GetPasses(a_arrPasses, a_iSwitchValue, a_pIllumination, a_enuCombination, a_bInstanced);
    // Bit 0 burned, 1 frozen, 2 highlighted; an overlay's data is asked for
    // in the background and its passes join once it is there.
    for (EOverlay enuOverlay : {EOverlay_Burned, EOverlay_Frozen, EOverlay_Highlighted})
    {
        if (!(a_u8Overlays & (1u << enuOverlay)) || !g_MaterialHooks.m_pfnShader)
            continue;
        eCMaterialResource2 * pOverlay = FindMaterial(m_arrOverlayNames[enuOverlay]);
        eCShaderBase *        pShader  = pOverlay ? g_MaterialHooks.m_pfnShader(pOverlay, false) : nullptr;
        // The overlay mask is 0 here, so the overlays of an overlay are not followed and the
        // recursion ends after one step.
        if (pShader && pShader != this)
            pShader->OnGetPasses(a_arrPasses, a_iSwitchValue, a_pIllumination, a_enuCombination, a_bInstanced, 0);
    }
    return bResult;
}

// Returns the number of passes now in the shared list. Indicator mode 0 gathers the material's
// passes, 8 gathers those and then the indicator's, and any other mode gathers the indicator's
// alone.
TSI32 eCShaderBase::GetPasses(TSI32 a_iSwitchValue, eSShaderMaterialIllumination * a_pIllumination,
                              eEShaderMaterialLightmapCombi a_enuCombination, bool a_bInstanced, TSU8 a_u8Overlays)
{
    AssertRenderThread();
    bTValArray<eSShaderMaterialPass> & arrPasses = AccessPasses();
    arrPasses.SetCount(0);
    eCShaderMaterialAdmin * pAdmin    = eCShaderMaterialAdmin::GetInstance();
    TSI32 const             iMode     = pAdmin ? pAdmin->GetOverwriteIndicator() : 0;
    eCShaderBase *          pMaterial = this;
    // The failed materials passed on the way along a fallback chain; a
    // chain that comes back to one of them ends here.
    std::vector<eCShaderBase const *> arrVisited;
    // If A fails and falls back to B, which failed as well and names A, the search at B finds A
    // among the visited ones and the walk ends.
    while (pMaterial->m_bFailed)
    {
        eCShaderBase * pFallback = nullptr;
        if (pAdmin && pAdmin->IsFallbackEnabled())
            pFallback = pMaterial->GetFallbackShader();
        bool const bCycle = pFallback && (pFallback == pMaterial || std::find(arrVisited.begin(), arrVisited.end(),
                                                                              pFallback) != arrVisited.end());
        if (pFallback && !bCycle)
        {
            arrVisited.push_back(pMaterial);
            pMaterial    = pFallback;
            // The overlay bits were asked for the failed material and are not carried over to its
            // fallback.
            a_u8Overlays = 0;
            continue;
        }
        if (pAdmin && pAdmin->IsErrorHandlingEnabled() && (iMode == 0 || iMode == 8))
        {
            if (pMaterial->m_pIndicatorVersion)
                pMaterial->m_pIndicatorVersion->GetIndicatorPasses(
                    arrPasses, a_pIllumination, a_enuCombination, a_bInstanced,
                    static_cast<eEShaderMaterialVersion>(ClampVersion(pMaterial->m_enuMaxShaderVersion)), 9);
            return arrPasses.GetCount();
        }
        // A cycle with no error marker to show draws nothing of the
        // material (a debug view still draws its own passes).
        if (bCycle && (iMode == 0 || iMode == 8))
            return 0;
        // Without a fallback or error handling, a failed material is still tried with its own
        // passes below.
        break;
    }
    if (iMode == 0 || iMode == 8)
        pMaterial->OnGetPasses(arrPasses, a_iSwitchValue, a_pIllumination, a_enuCombination, a_bInstanced,
                               a_u8Overlays);
    if (iMode != 0 && pMaterial->m_pIndicatorVersion)
        pMaterial->m_pIndicatorVersion->GetIndicatorPasses(
            arrPasses, a_pIllumination, a_enuCombination, a_bInstanced,
            static_cast<eEShaderMaterialVersion>(ClampVersion(pMaterial->m_enuMaxShaderVersion)), iMode);
    return arrPasses.GetCount();
}

// a_iPass counts in the list of the last GetPasses, and an index outside it returns false without
// marking anything. A pass that cannot be executed sets m_bFailed on this material, which sends
// the next GetPasses down the fallback path.
bool eCShaderBase::ExecutePass(TSI32 a_iPass)
{
    AssertRenderThread();
    bTValArray<eSShaderMaterialPass> const & arrPasses = AccessPasses();
    if (a_iPass < 0 || a_iPass >= arrPasses.GetCount())
        return false;
    // A copy, so the pass stays intact even if the shared list is refilled while it executes.
    eSShaderMaterialPass const Pass = arrPasses[a_iPass];
    SetSwitch(Pass.m_iSwitchValue);
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->EnableDepthBias(m_bUseDepthBias);
    bool const bDone = Pass.m_pVersion && Pass.m_pVersion->ExecutePass(Pass);
    if (!bDone)
        m_bFailed = true;
    return bDone;
}

eCShaderVersionPreview_2_0 * eCShaderBase::GetPreviewShader(eCShaderEllementBase * a_pEllement) const
{
    for (auto const & Preview : m_arrPreviews)
        if (Preview.first == a_pEllement)
            return Preview.second;
    return nullptr;
}

void eCShaderBase::DestroyPreviewShader(eCShaderEllementBase * a_pEllement)
{
    for (auto it = m_arrPreviews.begin(); it != m_arrPreviews.end(); ++it)
        if (it->first == a_pEllement)
        {
            delete it->second;
            m_arrPreviews.erase(it);
            return;
        }
}

// Keeps an existing preview unless a_bForce is set. When forced, the old one is deleted before the
// new one compiles, so a failed compile leaves the element without a preview. Only a compiled
// preview enters the list, which then owns it.
bool eCShaderBase::CreatePreviewShader(eCShaderEllementBase * a_pEllement, bool a_bForce)
{
    if (!a_pEllement)
        return false;
    if (GetPreviewShader(a_pEllement))
    {
        if (!a_bForce)
            return true;
        DestroyPreviewShader(a_pEllement);
    }
    eCShaderVersionPreview_2_0 * pPreview = new eCShaderVersionPreview_2_0;
    pPreview->Create(this, a_pEllement);
    if (!pPreview->Compile(true))
    {
        delete pPreview;
        return false;
    }
    m_arrPreviews.emplace_back(a_pEllement, pPreview);
    return true;
}

// Returns false when no preview was created for the element or when it cannot be executed; the
// render states are left alone then.
bool eCShaderBase::ExecutePreviewShader(eCShaderEllementBase * a_pEllement)
{
    eCShaderVersionPreview_2_0 * pPreview = GetPreviewShader(a_pEllement);
    if (!pPreview || !pPreview->ExecutePreview())
        return false;
    SetPreviewRenderStates();
    return true;
}

/*
 * Turns the settings of a default material into shader definitions and into values in vertex
 * registers. One path is compilation: GetDeclarations walks the transformation type, blend mode,
 * switches and linked inputs and appends name and value pairs, then hands over to the base class.
 * The other path is drawing: the setters for matrices, alpha, bones, morph weights and tree data
 * write into g_pGlobalConstants, one reference-counted register set used by all instances, so a
 * value set through one material is seen by the others. Constant pools have to exist before the
 * base's Create or OnRead runs, and OnWrite and OnRead must keep the same field order.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"

#include <cmath>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversiondefault_3_0.h"

// The property names given here are the same strings the setters pass to the change notifications,
// so a rename has to be made in both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCShaderDefault, eCShaderBase)
{
    // SetDefault is called on the container type rather than on a member, and comes before the
    // member is registered.
    bTPropertyContainer<eEShaderMaterialTransformation>::SetDefault(eEShaderMaterialTransformation_Default);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_enuTransformationType, "TransformationType", "", "", bEPropertyType_Default,
                       0)
        .AddEnumValue("eEShaderMaterialTransformation_Default", eEShaderMaterialTransformation_Default)
        .AddEnumValue("eEShaderMaterialTransformation_Instanced", eEShaderMaterialTransformation_Instanced)
        .AddEnumValue("eEShaderMaterialTransformation_Skinned", eEShaderMaterialTransformation_Skinned)
        .AddEnumValue("eEShaderMaterialTransformation_Tree_Branches", eEShaderMaterialTransformation_Tree_Branches)
        .AddEnumValue("eEShaderMaterialTransformation_Tree_Fronds", eEShaderMaterialTransformation_Tree_Fronds)
        .AddEnumValue("eEShaderMaterialTransformation_Tree_LeafCards", eEShaderMaterialTransformation_Tree_LeafCards)
        .AddEnumValue("eEShaderMaterialTransformation_Tree_LeafMeshes", eEShaderMaterialTransformation_Tree_LeafMeshes)
        .AddEnumValue("eEShaderMaterialTransformation_Billboard", eEShaderMaterialTransformation_Billboard)
        .AddEnumValue("eEShaderMaterialTransformation_Morphed", eEShaderMaterialTransformation_Morphed)
        .AddEnumValue("eEShaderMaterialTransformation_Skinned_Morphed", eEShaderMaterialTransformation_Skinned_Morphed)
        .AddEnumValue("eEShaderMaterialTransformation_Vegetation", eEShaderMaterialTransformation_Vegetation)
        .AddEnumValue("eEShaderMaterialTransformation_Tree_Billboards", eEShaderMaterialTransformation_Tree_Billboards);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bEnableSpecular, "EnableSpecular", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bDisableLighting, "DisableLighting", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bDisableFog, "DisableFog", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bDisableDirLightShadows, "DisableDirLightShadows", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bDisablePntLightShadows, "DisablePntLightShadows", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bDisableAmbientOcclusion, "DisableAmbientOcclusion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bCompressedNormalMap, "CompressedNormalMap", "", "", bEPropertyType_Default,
                       0);
    // The same default, Complex, is repeated in the member initializer of m_enuBRDFLightingType;
    // keep the two in step.
    bTPropertyContainer<eEShaderMaterialBRDFType>::SetDefault(eEShaderMaterialBRDFType_Complex);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_enuBRDFLightingType, "BRDFLightingType", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEShaderMaterialBRDFType_Simple", eEShaderMaterialBRDFType_Simple)
        .AddEnumValue("eEShaderMaterialBRDFType_Complex", eEShaderMaterialBRDFType_Complex)
        .AddEnumValue("eEShaderMaterialBRDFType_WrapAround", eEShaderMaterialBRDFType_WrapAround);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bEnableAlphaZWrite, "EnableAlphaZWrite", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderDefault, m_bDoubleSided, "DoubleSided", "", "", bEPropertyType_Default, 0);
}

namespace
{
    // Raise this whenever the layout in OnWrite changes, and add a matching check in OnRead. The
    // existing steps are: Distortion is present from 2 on, LightEmission from 3 on, overlay names
    // are left alone from 4 on, and the lighting model from 5 on.
    TSU16 const g_u16StreamVersion = 5;

    // The set every default material shares.
    eCShaderConstantsBase * g_pGlobalConstants = nullptr;

    // First register and count, not first and last: 31 + 201 - 1 = 231 is the last shared
    // register. The material's own vertex pool starts right behind it at 232, so this range can't
    // grow without moving that pool.
    TSU8 const  g_u8GlobalFirst   = 31;
    TSU8 const  g_u8GlobalCount   = 201;
    // Start of the per-instance blocks of four registers: the first holds tree data in x and y and
    // global alpha in w, the next three the world matrix. Fifty blocks fill 32 to 231 exactly.
    // Bones and billboard coordinates reuse the same registers with their own strides.
    TSU32 const g_u32InstanceBase = 32;
    // Morph weights and the vegetation fade.
    TSU32 const g_u32ObjectRegister = 31;
    // Three registers per bone from 33 on: 66 bones take 198 registers and end at 230. A 67th bone
    // would need 231 to 233 and run into the material's own pool at 232.
    TSI32 const g_iMaxBones         = 66;

    // Indexed by EInput, so the order has to follow the enum. An entry left out would become a
    // null pointer that GetProxyNameAt passes on to bCString.
    char const * const g_arrInputNames[eCShaderDefault::EInput_Count] = {
        "Diffuse", "Opacity", "SelfIllumination", "Specular", "SpecularPower", "Normal", "Distortion", "LightEmission"};

    // The definitions each transformation type adds, "true" each.
    char const * const g_arrTransformationDefinitions[12][2] = {
        {nullptr, nullptr},           {nullptr, nullptr},
        {"XFX_SKINNED", nullptr},     {"XFX_ST_BRANCH", nullptr},
        {"XFX_ST_BRANCH", nullptr},   {"XFX_ST_LEAFCARDS", nullptr},
        {"XFX_ST_LEAFMESH", nullptr}, {"XFX_BILLBOARD", nullptr},
        {"XFX_MORPHED", nullptr},     {"XFX_SKINNED", "XFX_MORPHED"},
        {"XFX_VEGETATION", nullptr},  {"XFX_ST_BILLBOARDS", nullptr},
    };

    // Appends one name and value pair. It neither looks for an earlier entry of the same name nor
    // replaces one, so callers decide what is declared twice.
    void Declare(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, char const * a_pcName,
                 bCString const & a_strValue)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString(a_pcName);
        Declaration.m_strValue                    = a_strValue;
    }
} // namespace

// The first shader to be constructed builds the shared register set; later ones just add their
// reference to it.
eCShaderDefault::eCShaderDefault()
{
    if (!g_pGlobalConstants)
    {
        g_pGlobalConstants = new eCShaderConstantsBase;
        // The vertex registers are limited to 31 to 231, while the pixel registers are initialised
        // without a range of their own.
        g_pGlobalConstants->AccessVertexRegisters().Init(eCShaderConstantRegisters::EKind_Vertex, g_u8GlobalFirst,
                                                         g_u8GlobalCount);
        g_pGlobalConstants->AccessPixelRegisters().Init(eCShaderConstantRegisters::EKind_Pixel);
    }
    // Each constructor takes one reference and the destructor gives one back. A new constructor
    // that forgot this would let the set be freed while shaders still use it.
    g_pGlobalConstants->AddReference();
    // As the class registry's binding leaves a new object.
    eCShaderDefault::PostInitializeProperties();
}

eCShaderDefault::eCShaderDefault(eCShaderDefault const & a_Source) : eCShaderBase(a_Source)
{
    // The class-wide constants exist while any default shader does.
    g_pGlobalConstants->AddReference();
    // The base part is already copied by the initializer list; this adds the members declared in
    // this class.
    CopyDefaultFrom(a_Source);
}

eCShaderDefault & eCShaderDefault::operator=(eCShaderDefault const & a_Source)
{
    // Self-assignment is skipped. The reference count needs no change here, because both objects
    // took their reference when they were constructed.
    if (this != &a_Source)
    {
        eCShaderBase::operator=(a_Source);
        CopyDefaultFrom(a_Source);
    }
    return *this;
}

// Used by both the copy constructor and the assignment, so a new member has to be added here to
// survive either. The fields are written directly, without the change notifications the setters
// send.
void eCShaderDefault::CopyDefaultFrom(eCShaderDefault const & a_Source)
{
    m_enuTransformationType    = a_Source.m_enuTransformationType;
    m_bEnableSpecular          = a_Source.m_bEnableSpecular;
    m_bDisableLighting         = a_Source.m_bDisableLighting;
    m_bDisableFog              = a_Source.m_bDisableFog;
    m_bDisableDirLightShadows  = a_Source.m_bDisableDirLightShadows;
    m_bDisablePntLightShadows  = a_Source.m_bDisablePntLightShadows;
    m_bDisableAmbientOcclusion = a_Source.m_bDisableAmbientOcclusion;
    m_bCompressedNormalMap     = a_Source.m_bCompressedNormalMap;
    m_enuBRDFLightingType      = a_Source.m_enuBRDFLightingType;
    m_bEnableAlphaZWrite       = a_Source.m_bEnableAlphaZWrite;
    m_bDoubleSided             = a_Source.m_bDoubleSided;
    for (TSI32 i = 0; i < EInput_Count; ++i)
        m_arrInputs[i] = a_Source.m_arrInputs[i];
}

eCShaderDefault::~eCShaderDefault()
{
    // Clearing the pointer after the last release lets the next constructor build a fresh set, and
    // makes the null checks in the register setters work. Values held in the old set are not
    // carried over.
    if (g_pGlobalConstants && g_pGlobalConstants->Release() == 0)
        g_pGlobalConstants = nullptr;
}

TSU16 eCShaderDefault::GetVersion() const
{
    return g_u16StreamVersion;
}

TSBool eCShaderDefault::OnWrite(bCOStream & a_Stream)
{
    // The version goes first because OnRead needs it to know which input links follow.
    a_Stream.Write(g_u16StreamVersion);
    // The links are written in enum order without a count or names, so reordering EInput or
    // inserting a value in the middle would make existing streams read into the wrong inputs.
    for (eCColorSrcProxy & Input : m_arrInputs)
        Input.Write(a_Stream);
    return eCShaderBase::OnWrite(a_Stream);
}

TSBool eCShaderDefault::OnRead(bCIStream & a_Stream)
{
    // Starts at 0 so that the checks below compare a defined value even if the read doesn't fill
    // it.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    for (TSI32 i = 0; i < EInput_Count; ++i)
    {
        // These links are absent from old streams and must not be read, or the bytes of the base's
        // form would be consumed instead. Version 1 holds six links, version 2 holds seven and
        // version 3 or later all eight. A skipped input keeps whatever link it had.
        if ((i == EInput_Distortion && u16Version <= 1) || (i == EInput_LightEmission && u16Version <= 2))
            continue;
        m_arrInputs[i].Read(a_Stream);
    }
    // Checked before the conversions below, so a failed stream doesn't change overlay names or the
    // lighting model. Inputs read up to that point stay overwritten.
    if (a_Stream.IsFailed())
        return TSFalse;
    // Older materials name their overlays by their transformation.
    if (u16Version < 4)
    {
        char const * pcSuffix = nullptr;
        // OnRead doesn't read the transformation type itself, so this uses the value the property
        // has on entry. Types without a case leave pcSuffix null and keep their overlay names.
        switch (static_cast<TSI32>(m_enuTransformationType))
        {
        case eEShaderMaterialTransformation_Default:
            pcSuffix = "Default";
            break;
        case eEShaderMaterialTransformation_Skinned:
            pcSuffix = "Skinned";
            break;
        case eEShaderMaterialTransformation_Morphed:
            pcSuffix = "Morphed";
            break;
        case eEShaderMaterialTransformation_Skinned_Morphed:
            pcSuffix = "SkinnedMorphed";
            break;
        default:
            break;
        }
        if (pcSuffix)
        {
            // For a skinned material the tail is "Skinned._xmat", which makes the frozen overlay
            // "Special_Overlay_Frozen_Skinned._xmat".
            bCString const strTail = bCString(pcSuffix) + "._xmat";
            SetFrozenOverlayMaterialName(bCString("Special_Overlay_Frozen_") + strTail);
            SetBurnedOverlayMaterialName(bCString("Special_Overlay_Burned_") + strTail);
            SetHighlightedOverlayMaterialName(bCString("Special_Overlay_Highlighted_") + strTail);
        }
    }
    // Older skinned and morphed materials light with the wrap-around model.
    if (u16Version < 5 && (m_enuTransformationType == eEShaderMaterialTransformation_Skinned ||
                           m_enuTransformationType == eEShaderMaterialTransformation_Morphed ||
                           m_enuTransformationType == eEShaderMaterialTransformation_Skinned_Morphed))
        m_enuBRDFLightingType = eEShaderMaterialBRDFType_WrapAround;
    // A material read from a file allocates from its pools and draws with
    // the versions Create gives.
    if (GetPixelShaderConstantPool().GetName().IsEmpty())
        CreatePools();
    // The base's form comes last, as in OnWrite. If it fails, no shader version is created.
    if (!eCShaderBase::OnRead(a_Stream))
        return TSFalse;
    // Tested first because CreateShaderVersion destroys the version in the slot before making
    // another; one that is already there is kept.
    if (!GetShaderVersion(eEShaderMaterialVersion_3_0))
        CreateShaderVersion(eEShaderMaterialVersion_3_0);
    return TSTrue;
}

// The vertex pool starts at 232, directly after the shared set's last register, 231, so per-object
// writes can't overwrite the material's own constants. Any change to either range has to respect
// that border.
void eCShaderDefault::CreatePools()
{
    GetVertexShaderConstantPool().Create(bCString("g_vShaderData"), 232, 20, 0);
    GetPixelShaderConstantPool().Create(bCString("g_ShaderData"), 6, 8, 0);
    GetShaderSamplerPool().Create(bCString("g_SamplerData"), 9, 7);
}

// The pools are set up before the base's Create runs, the same order OnRead keeps for its base
// call.
bEResult eCShaderDefault::Create()
{
    CreatePools();
    return eCShaderBase::Create();
}

// Called by the constructor and also callable later, when it puts these eight switches back to
// their defaults. It leaves the transformation type, the lighting model, m_bEnableAlphaZWrite and
// the inputs as they are.
bEResult eCShaderDefault::PostInitializeProperties()
{
    m_bEnableSpecular          = true;
    m_bDisableLighting         = false;
    m_bDisableFog              = false;
    m_bDisableDirLightShadows  = false;
    m_bDisablePntLightShadows  = false;
    m_bDisableAmbientOcclusion = false;
    m_bCompressedNormalMap     = true;
    m_bDoubleSided             = false;
    return eCShaderBase::PostInitializeProperties();
}

bCString const & eCShaderDefault::GetEllementTypeName() const
{
    // A function-local static, so the returned reference stays valid after the call.
    static bCString const s_strName("Shader Default");
    return s_strName;
}

TSI32 eCShaderDefault::GetProxyCount() const
{
    return EInput_Count;
}

// An index outside 0 to 7 gives null, through GetInput's range check.
eCShaderEllementProxy const * eCShaderDefault::GetProxyAt(TSI32 a_iIndex) const
{
    return GetInput(a_iIndex);
}

bCString eCShaderDefault::GetProxyNameAt(TSI32 a_iIndex)
{
    // An index out of range gives an empty string rather than reading past the name table.
    return a_iIndex >= 0 && a_iIndex < EInput_Count ? bCString(g_arrInputNames[a_iIndex]) : bCString();
}

eCColorSrcProxy * eCShaderDefault::AccessInput(TSI32 a_iInput)
{
    return a_iInput >= 0 && a_iInput < EInput_Count ? &m_arrInputs[a_iInput] : nullptr;
}

eCColorSrcProxy const * eCShaderDefault::GetInput(TSI32 a_iInput) const
{
    return a_iInput >= 0 && a_iInput < EInput_Count ? &m_arrInputs[a_iInput] : nullptr;
}

// Appends to the list and doesn't clear it. A new shader without linked inputs adds XFX_SPECULAR
// and XFX_COMPRESSEDNORMALMAP as "true" and the XFX_LIGHTINGTYPE number, besides what its
// transformation type, blend mode and base add.
bool eCShaderDefault::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                      bool a_bAdvanced)
{
    bCString const strTrue("true");
    bCString const strFalse("false");
    // Used directly as a row index, so the numeric values of the enum must match the row order of
    // g_arrTransformationDefinitions. The 12 in the check is that table's row count and has to
    // grow with it.
    TSI32 const    iType = m_enuTransformationType;
    // A type outside the table adds no transformation definition.
    if (iType >= 0 && iType < 12)
        for (char const * pcName : g_arrTransformationDefinitions[iType])
            if (pcName)
                Declare(a_arrDeclarations, pcName, strTrue);
    // The first four modes ask for alpha blending by themselves; Normal does so just when the
    // Opacity input has a resolved source. HasOpacity differs, as it tests the link's token and
    // not its instance.
    eEShaderMaterialBlendMode const enuBlend = GetBlendMode();
    if (enuBlend == eEShaderMaterialBlendMode_Masked || enuBlend == eEShaderMaterialBlendMode_AlphaBlend ||
        enuBlend == eEShaderMaterialBlendMode_AlphaModulate || enuBlend == eEShaderMaterialBlendMode_Brighten ||
        (enuBlend == eEShaderMaterialBlendMode_Normal && m_arrInputs[EInput_Opacity].GetInstance()))
        Declare(a_arrDeclarations, "XFX_ALPHABLEND", strTrue);
    if (m_bEnableSpecular)
        Declare(a_arrDeclarations, "XFX_SPECULAR", strTrue);
    if (m_bDisableLighting)
        Declare(a_arrDeclarations, "XFX_DISABLELIGHTING", strTrue);
    if (m_bCompressedNormalMap)
        Declare(a_arrDeclarations, "XFX_COMPRESSEDNORMALMAP", strTrue);
    // The Disable switches for fog, shadows and occlusion work the other way round from those
    // above: when set they declare the feature as "false", and when clear they add no definition
    // at all.
    if (m_bDisableFog)
        Declare(a_arrDeclarations, "XFX_FOG", strFalse);
    if (m_bDisableDirLightShadows)
        Declare(a_arrDeclarations, "XFX_DIRLIGHTSHADOWS", strFalse);
    if (m_bDisablePntLightShadows)
        Declare(a_arrDeclarations, "XFX_PNTLIGHTSHADOWS", strFalse);
    if (m_bDisableAmbientOcclusion)
        Declare(a_arrDeclarations, "XFX_AMBIENTOCCLUSION", strFalse);
    // Declared in every case, as a plain integer. The enumerator's numeric value reaches the
    // shader code, so renumbering the enum changes which lighting model is compiled.
    Declare(a_arrDeclarations, "XFX_LIGHTINGTYPE",
            bCString::GetFormattedString("%i", static_cast<TSI32>(m_enuBRDFLightingType)));
    if (m_bDoubleSided)
        Declare(a_arrDeclarations, "XFX_DOUBLESIDED", strTrue);
    // Each linked input defines its pixel code: the source's own
    // definitions (made in a list of their own, with a copy of the
    // counter) follow the input's, and only an input that gave its code
    // keeps the counter the source moved on. The normal map needs the
    // advanced form and brings the tangent space along.
    static char const * const s_arrInputNames[EInput_Count] = {
        "XFX_PS_DIFFUSE",       "XFX_PS_OPACITY", "XFX_PS_SELFILLUMINATION", "XFX_PS_SPECULAR",
        "XFX_PS_SPECULARPOWER", "XFX_PS_NORMAL",  "XFX_PS_DISTORTION",       "XFX_PS_EMISSION"};
    for (TSI32 i = 0; i < EInput_Count; ++i)
    {
        // Without the advanced form the normal input is left out, and XFX_TANGENTSPACE with it.
        if (i == EInput_Normal && !a_bAdvanced)
            continue;
        bool const bAdvanced = i == EInput_Normal ? true : a_bAdvanced;
        // DeclareInput has to stand first in the condition: it does the work for every input, and
        // the test for the normal input would otherwise short-circuit it away for the other seven.
        if (m_arrInputs[i].DeclareInput(s_arrInputNames[i], a_arrDeclarations, a_iCounter, bAdvanced) &&
            i == EInput_Normal)
            Declare(a_arrDeclarations, "XFX_TANGENTSPACE", bCString("1"));
    }
    // The base adds its definitions last and continues with the counter as the inputs left it.
    return eCShaderBase::GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced);
}

bool eCShaderDefault::CreateShaderVersion(eEShaderMaterialVersion a_enuVersion)
{
    // The old version goes before the model is checked, so a call for another model empties that
    // slot and still returns false.
    DestroyShaderVersion(a_enuVersion);
    if (a_enuVersion != eEShaderMaterialVersion_3_0)
        return false;
    SetShaderVersion(a_enuVersion, new eCShaderVersionDefault_3_0);
    return true;
}

bool eCShaderDefault::HasOpacity() const
{
    // Tests whether a source is linked, not whether it has been resolved yet.
    return m_arrInputs[EInput_Opacity].GetToken().IsValid();
}

bool eCShaderDefault::IsRefracted() const
{
    return m_arrInputs[EInput_Distortion].GetToken().IsValid();
}

eCShaderConstantsBase * eCShaderDefault::GetGlobalShaderConstants()
{
    // Hands out the shared set without adding a reference; a caller that keeps it beyond the life
    // of the shaders needs its own.
    return g_pGlobalConstants;
}

TSU8 eCShaderDefault::GetMaxInstanceCount() const
{
    // The 50 instances times four registers use up 32 to 231. A higher limit needs a larger shared
    // range, and every slot check in this class follows ms_iMaxInstances.
    return ms_iMaxInstances;
}

bool eCShaderDefault::HasInstancedSpecialPass() const
{
    return GetTransformationType() != eEShaderMaterialTransformation_Tree_Billboards;
}

void eCShaderDefault::SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot)
{
    if (a_iSlot < 0 || a_iSlot >= ms_iMaxInstances || !g_pGlobalConstants)
        return;
    // The + 1 steps over the block's first register, which holds alpha and tree data. Slot 2
    // starts at 32 + 1 + 8 = 41 and fills 41 to 43; the last slot, 49, fills 229 to 231.
    g_pGlobalConstants->AccessVertexRegisters().SetMatrix3x4Transposed(
        g_u32InstanceBase + 1 + 4 * static_cast<TSU32>(a_iSlot), a_matWorld);
}

void eCShaderDefault::SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot)
{
    if (a_iSlot < 0 || a_iSlot >= ms_iMaxInstances || !g_pGlobalConstants)
        return;
    TSU32 const                 u32Register = g_u32InstanceBase + 4 * static_cast<TSU32>(a_iSlot);
    eCShaderConstantRegisters & Block       = g_pGlobalConstants->AccessVertexRegisters();
    bCVector4 const *           pOld        = Block.GetRegister(u32Register);
    // An unchanged alpha is not written again, which spares the register block a needless
    // SetRegister.
    if (!pOld || (*pOld)[3] == a_fAlpha)
        return;
    // The whole register is copied and just w replaced, because x and y carry the tree data of the
    // same slot. For slot 3 that is register 44.
    bCVector4 vecNew = *pOld;
    vecNew[3]        = a_fAlpha;
    Block.SetRegister(u32Register, vecNew);
}

TSF32 eCShaderDefault::GetGlobalAlpha(TSI32 a_iSlot) const
{
    // An invalid slot also reads as 0, so the result alone doesn't tell it from an alpha that is
    // really 0.
    if (a_iSlot < 0 || a_iSlot >= ms_iMaxInstances || !g_pGlobalConstants)
        return 0.0f;
    bCVector4 const * pRegister =
        g_pGlobalConstants->GetVertexRegisters().GetRegister(g_u32InstanceBase + 4 * static_cast<TSU32>(a_iSlot));
    return pRegister ? (*pRegister)[3] : 0.0f;
}

bool eCShaderDefault::Prefetch(TSI32 a_iParam)
{
    bool const bAdvanced = ChooseShaderVersionSlot() >= eEShaderMaterialVersion_2_0;
    // Inputs without a resolved source are passed over, and the result is true even if none was
    // prefetched.
    for (TSI32 i : {EInput_Diffuse, EInput_Opacity, EInput_SelfIllumination, EInput_Specular})
        if (eCColorSrcBase * pSource = m_arrInputs[i].GetInstance())
            pSource->Prefetch(bAdvanced, a_iParam);
    if (bAdvanced)
        for (TSI32 i : {EInput_SpecularPower, EInput_Normal, EInput_Distortion})
            if (eCColorSrcBase * pSource = m_arrInputs[i].GetInstance())
                pSource->Prefetch(true, a_iParam);
    return true;
}

TSI32 eCShaderDefault::GetMaxBoneMatrixCount() const
{
    return g_iMaxBones;
}

void eCShaderDefault::SetBoneMatrix(TSI32 a_iBone, bCMatrix const & a_matBone)
{
    if (a_iBone < 0 || a_iBone >= g_iMaxBones || !g_pGlobalConstants)
        return;
    // Bones are packed three registers apart, instances four, from the same base. Bone 0 therefore
    // lands on the world matrix of slot 0, and bone 1 at 36 to 38 covers the alpha register of
    // slot 1, so skinned and instanced data can't be held at the same time.
    g_pGlobalConstants->AccessVertexRegisters().SetMatrix3x4Transposed(
        g_u32InstanceBase + 1 + 3 * static_cast<TSU32>(a_iBone), a_matBone);
}

void eCShaderDefault::SetMorphTargetWeights(bCVector const & a_vecWeights)
{
    // Register 31 is also where SetVegationAlpha puts its fade in x and y, so whichever of the two
    // is called last decides what a draw sees.
    if (g_pGlobalConstants)
        g_pGlobalConstants->AccessVertexRegisters().SetRegister(g_u32ObjectRegister, a_vecWeights);
}

void eCShaderDefault::SetSpeedTreeInstanceData(bCVector2 const & a_vecData, TSI32 a_iSlot)
{
    if (a_iSlot < 0 || a_iSlot >= ms_iMaxInstances || !g_pGlobalConstants)
        return;
    TSU32 const                 u32Register = g_u32InstanceBase + 4 * static_cast<TSU32>(a_iSlot);
    eCShaderConstantRegisters & Block       = g_pGlobalConstants->AccessVertexRegisters();
    bCVector4 const *           pOld        = Block.GetRegister(u32Register);
    // Both components have to match for the write to be skipped; a change in one is enough to
    // store the register again.
    if (!pOld || ((*pOld)[0] == a_vecData[0] && (*pOld)[1] == a_vecData[1]))
        return;
    // Starts from the old value so that z and the global alpha in w survive.
    bCVector4 vecNew = *pOld;
    vecNew[0]        = a_vecData[0];
    vecNew[1]        = a_vecData[1];
    Block.SetRegister(u32Register, vecNew);
}

void eCShaderDefault::SetSpeedTreeBillboardTexCoords(bCVector4 const & a_vecCoords, TSI32 a_iIndex)
{
    if (a_iIndex < 0 || !g_pGlobalConstants)
        return;
    // The index counts single registers, not blocks of four, and the whole register is replaced.
    // Index 0 thus overwrites the tree data and global alpha of slot 0, and index 4 does the same
    // for slot 1. Set the alpha after these if both are needed.
    g_pGlobalConstants->AccessVertexRegisters().SetRegister(g_u32InstanceBase + static_cast<TSU32>(a_iIndex),
                                                            a_vecCoords);
}

void eCShaderDefault::SetVegationAlpha(TSF32 a_fNear, TSF32 a_fFar)
{
    if (!g_pGlobalConstants)
        return;
    TSF32 const fMask  = static_cast<TSF32>(GetMaskReference()) / 256.0f;
    // Worked example with a mask reference of 128, near 10 and far 30: the mask is 0.5 and the
    // scale 20 / 0.5 = 40, so x = -0.025 and y = 50 / 40 = 1.25. At distance 10 that gives 1, at
    // distance 30 it gives 0.5.
    TSF32 const fScale = (a_fFar - a_fNear) / (1.0f - fMask);
    // Guards the divisions below: near equal to far gives a scale of 0, and a mask of 1 gives an
    // infinite or undefined one. A far value below near passes, with a negative scale and a fade
    // that runs the other way.
    if (fScale != 0.0f && std::isfinite(fScale) && std::isfinite(a_fNear))
    {
        TSF32 const                 fX    = -1.0f / fScale;
        TSF32 const                 fY    = (a_fNear + fScale) / fScale;
        eCShaderConstantRegisters & Block = g_pGlobalConstants->AccessVertexRegisters();
        bCVector4 const *           pOld  = Block.GetRegister(g_u32ObjectRegister);
        if (pOld && ((*pOld)[0] != fX || (*pOld)[1] != fY))
        {
            // Keeps z and w of the register, which the fade doesn't use.
            bCVector4 vecNew = *pOld;
            vecNew[0]        = fX;
            vecNew[1]        = fY;
            Block.SetRegister(g_u32ObjectRegister, vecNew);
        }
    }
    // Outside the range check on purpose of the fade: even when the fade is left as it was, slot 0
    // is set back to full alpha.
    SetGlobalAlpha(1.0f, 0);
}

bCString eCShaderDefault::GetShaderFileName() const
{
    return bCString("ts_default_phong.fx");
}

void eCShaderDefault::SetTransformationType(eEShaderMaterialTransformation a_enuType)
{
    // The notification goes out even if the new type equals the old one, since there is no
    // comparison before the write.
    NotifyPropertyValueChangedEnterEx("TransformationType", TSFalse);
    m_enuTransformationType = a_enuType;
    NotifyPropertyValueChangedExitEx("TransformationType", TSFalse);
}

void eCShaderDefault::SetBRDFLightingType(eEShaderMaterialBRDFType a_enuType)
{
    NotifyPropertyValueChangedEnterEx("BRDFLightingType", TSFalse);
    m_enuBRDFLightingType = a_enuType;
    NotifyPropertyValueChangedExitEx("BRDFLightingType", TSFalse);
}

// One argument builds three names: DisableFog gives the method SetDisableFog, the field
// m_bDisableFog and the property name "DisableFog". All three have to agree with the header and
// with the registration at the top.
#define TS_SHADERDEFAULT_SWITCH_SETTER(NAME)                                                                           \
    void eCShaderDefault::Set##NAME(bool const & a_bValue)                                                             \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        m_b##NAME = a_bValue;                                                                                          \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
// A new switch needs a line here as well as a field, a property registration and an entry in
// CopyDefaultFrom, plus one in PostInitializeProperties if it has a default to restore and one in
// GetDeclarations if the shader code depends on it.
TS_SHADERDEFAULT_SWITCH_SETTER(EnableSpecular)
TS_SHADERDEFAULT_SWITCH_SETTER(DisableLighting)
TS_SHADERDEFAULT_SWITCH_SETTER(DisableFog)
TS_SHADERDEFAULT_SWITCH_SETTER(DisableDirLightShadows)
TS_SHADERDEFAULT_SWITCH_SETTER(DisablePntLightShadows)
TS_SHADERDEFAULT_SWITCH_SETTER(DisableAmbientOcclusion)
TS_SHADERDEFAULT_SWITCH_SETTER(CompressedNormalMap)
TS_SHADERDEFAULT_SWITCH_SETTER(EnableAlphaZWrite)
TS_SHADERDEFAULT_SWITCH_SETTER(DoubleSided)
#undef TS_SHADERDEFAULT_SWITCH_SETTER

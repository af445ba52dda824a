/*
 * Lights one geometry entity: it picks the static lights near it, holds a reference on the dynamic
 * light set it belongs to, and answers which kinds of shadow it casts. Moving, caching in or
 * invalidating only raises a pending flag; UpdateIllumination, handed to the visibility code as a
 * hook at load time, later does the work and lowers the flag. Its result is the m_Illumination
 * record, in which strong static lights fill slots, the rest are summed into spherical harmonics,
 * and an outdoor factor fades towards the exposure through the room's portals. A memo lets an
 * object that has stayed in place reuse its last weighing. The light list pointer in the record
 * points into the referenced set, so set, reference and pointer have to change together.
 */
#include "engine/components/illumination/ts_illuminated_ps.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <xmmintrin.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_sphericalharmonics.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/core/ts_timer.h"

namespace
{
    char const * const g_pcSource = "engine/components/illumination/ts_illuminated_ps";

    // Given to the caster type, the static or dynamic choice and the three plain switches. The
    // overwrite properties are registered with 0 instead.
    TSU8 const g_u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;

    // Names the three overwrite states on a property just registered, so that the three overwrite
    // members share one list of names.
    template <typename PROPERTY> void AddBoolOverwriteNames(PROPERTY & a_Property)
    {
        a_Property.AddEnumValue("eEBoolOverwrite_None", eEBoolOverwrite_None)
            .AddEnumValue("eEBoolOverwrite_True", eEBoolOverwrite_True)
            .AddEnumValue("eEBoolOverwrite_False", eEBoolOverwrite_False);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCIlluminated_PS, eCEntityPropertySet)
{
    // The default belongs to the container type of this enum, not to one member, so it is set once
    // per enum.
    bTPropertyContainer<eEStaticIlluminated>::SetDefault(eEStaticIlluminated_Static);
    TS_PROPERTY_MEMBER(eCIlluminated_PS, m_enuStaticIlluminated, "StaticIlluminated", "General", "",
                       bEPropertyType_Default, g_u8Patchable)
        .AddEnumValue("eEStaticIlluminated_Static", eEStaticIlluminated_Static)
        .AddEnumValue("eEStaticIlluminated_Dynamic", eEStaticIlluminated_Dynamic);
    bTPropertyContainer<eEShadowCasterType>::SetDefault(eEShadowCasterType_Building);
    TS_PROPERTY_MEMBER(eCIlluminated_PS, m_enuShadowCasterType, "ShadowCasterType", "Shadows", "",
                       bEPropertyType_Default, g_u8Patchable)
        .AddEnumValue("eEShadowCasterType_Terrain", eEShadowCasterType_Terrain)
        .AddEnumValue("eEShadowCasterType_Building", eEShadowCasterType_Building)
        .AddEnumValue("eEShadowCasterType_Object", eEShadowCasterType_Object)
        .AddEnumValue("eEShadowCasterType_None", eEShadowCasterType_None);
    TS_PROPERTY_MEMBER(eCIlluminated_PS, m_bCastDirLightShadows, "CastDirLightShadows", "Shadows", "",
                       bEPropertyType_Default, g_u8Patchable);
    TS_PROPERTY_MEMBER(eCIlluminated_PS, m_bCastPntLightShadows, "CastPntLightShadows", "Shadows", "",
                       bEPropertyType_Default, g_u8Patchable);
    TS_PROPERTY_MEMBER(eCIlluminated_PS, m_bCastStaticShadows, "CastStaticShadows", "Shadows", "",
                       bEPropertyType_Default, g_u8Patchable);
    // One default serves all three overwrites, as they share the same container type: None, which
    // leaves the plain switch in force.
    bTPropertyContainer<eEBoolOverwrite>::SetDefault(eEBoolOverwrite_None);
    AddBoolOverwriteNames(TS_PROPERTY_MEMBER(eCIlluminated_PS, m_enuCastDirLightShadowsOverwrite,
                                             "CastDirLightShadowsOverwrite", "Shadows", "", bEPropertyType_Default, 0));
    AddBoolOverwriteNames(TS_PROPERTY_MEMBER(eCIlluminated_PS, m_enuCastPntLightShadowsOverwrite,
                                             "CastPntLightShadowsOverwrite", "Shadows", "", bEPropertyType_Default, 0));
    AddBoolOverwriteNames(TS_PROPERTY_MEMBER(eCIlluminated_PS, m_enuCastStaticShadowsOverwrite,
                                             "CastStaticShadowsOverwrite", "Shadows", "", bEPropertyType_Default, 0));
}

namespace
{
    // Writes component by component, x to w, vector after vector. ReadVectors has to follow the
    // same order and count, since nothing in the stream marks where a vector starts.
    void WriteVectors(bCOStream & a_Stream, bCVector4 const * a_pVectors, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            for (TSI32 j = 0; j < 4; ++j)
                a_Stream.Write(a_pVectors[i][j]);
    }

    // Does not check for a short stream itself. OnRead reads into a copy and asks the stream once
    // at the end whether anything failed.
    void ReadVectors(bCIStream & a_Stream, bCVector4 * a_pVectors, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            for (TSI32 j = 0; j < 4; ++j)
                a_Stream.Read(a_pVectors[i][j]);
    }

    // Reads and drops the bytes of a former block; a short stream is failed.
    void Discard(bCIStream & a_Stream, TSU32 a_u32Bytes)
    {
        // Works in pieces of at most 64 bytes, so any size can be dropped with a small stack
        // buffer: 180 bytes go as 64, 64 and 52.
        TSU8 arrChunk[64];
        while (a_u32Bytes > 0 && !a_Stream.IsFailed())
        {
            TSU32 const u32Part = a_u32Bytes < sizeof(arrChunk) ? a_u32Bytes : static_cast<TSU32>(sizeof(arrChunk));
            if (a_Stream.Read(arrChunk, u32Part) < u32Part)
                a_Stream.SetFailed();
            a_u32Bytes -= u32Part;
        }
    }

    // Caster type and switch (with its override) of the queries.
    TSBool IsCasting(TSBool a_bCast, eEBoolOverwrite a_enuOverwrite)
    {
        // An overwrite that is set wins over the switch in both directions; only None lets a_bCast
        // through. A switch that is off with eEBoolOverwrite_True therefore still casts.
        if (a_enuOverwrite == eEBoolOverwrite_True)
            return TSTrue;
        if (a_enuOverwrite == eEBoolOverwrite_False)
            return TSFalse;
        return a_bCast;
    }

    // The illuminated component of a node's visibility record, when the node
    // is a geometry entity with one.
    eCIlluminated_PS * IlluminationOf(eCNode * a_pNode)
    {
        // A null node, a node that is no geometry entity and an entity without the component all
        // give nullptr, so callers need a single test.
        eCGeometryEntity * const pEntity = a_pNode ? a_pNode->QueryGeometryEntity() : nullptr;
        return pEntity ? pEntity->GetFrustumElementItem().GetIlluminationPS() : nullptr;
    }

    // What the scene and the visibility below ask of the component.
    TSU32 ShadowCasterSceneFlags(eCEntityPropertySet const & a_Set)
    {
        // The scene may hand in any kind of property set. The type test has to come before the
        // static_cast, and a foreign set contributes no flags.
        if (!a_Set.IsKindOf(&eCIlluminated_PS::GetThisType()))
            return 0;
        eCIlluminated_PS const & Illuminated = static_cast<eCIlluminated_PS const &>(a_Set);
        // The flags are independent and may be combined. A Building with its directional switch on
        // gets both the terrain and the detail flag.
        TSU32                    u32Flags    = 0;
        if (Illuminated.IsDirLightTerrainShadowCaster())
            u32Flags |= eCPrefetchAdmin::eESceneFlag_DirLightTerrainShadowCaster;
        if (Illuminated.IsDirLightDetailShadowCaster())
            u32Flags |= eCPrefetchAdmin::eESceneFlag_DirLightDetailShadowCaster;
        if (Illuminated.IsPntLightShadowCaster())
            u32Flags |= eCPrefetchAdmin::eESceneFlag_PntLightShadowCaster;
        if (Illuminated.IsStaticShadowCaster())
            u32Flags |= eCPrefetchAdmin::eESceneFlag_StaticShadowCaster;
        return u32Flags;
    }

    // The lights of one object whose share goes to the harmonics, one lane
    // each, four at a time: what each needs of its light.
    struct SHarmonicLights
    {
        // One array per quantity lets AddToHarmonics load four lights with one instruction. The
        // aligned loads need the 16-byte alignment, and a length that is a multiple of four keeps
        // the last load and its padding lanes inside the arrays.
        alignas(16) TSF32 m_arrX[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrY[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrZ[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrRange[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrIntensity[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrShare[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrRed[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrGreen[eCIlluminationAdmin::ms_iIlluminationLights];
        alignas(16) TSF32 m_arrBlue[eCIlluminationAdmin::ms_iIlluminationLights];
    };

    // Picks per lane by bits, so the mask must be all ones or all zeros in a lane, as the SSE
    // comparisons produce it. Both inputs are computed beforehand; a bad value in the lane not
    // chosen is simply masked away.
    __m128 Select(__m128 a_Mask, __m128 a_IfSet, __m128 a_IfClear)
    {
        return _mm_or_ps(_mm_and_ps(a_Mask, a_IfSet), _mm_andnot_ps(a_Mask, a_IfClear));
    }

    // The harmonics' sums in the layout of the shader constants they end
    // in, one vector per channel and row: m_arrFirst[k] holds channel k's
    // coefficients (1, 2, 3, 0), m_arrSecond[k] its (6, 5, 7, 4), and
    // m_Last coefficient 8 of the three channels. Every sum starts from +0
    // and adds its lights in their order.
    struct SHarmonicSums
    {
        __m128 m_arrFirst[3];
        __m128 m_arrSecond[3];
        __m128 m_Last;
    };

    // Four lights of a_Lights from a_iFirst, each on its lane, summed into
    // a_Sums. Every lane computes what one light computed alone, operation
    // for operation: the falloff 1 - d²/r² clamped to [0, 1] (a light with
    // none adds nothing), the direction normalised by 1 / |d| (left as it
    // is without a length), the scale intensity × 2.5 × share × falloff,
    // the direction's terms; then each light adds colour × scale × term to
    // each coefficient of each channel as
    // bTSphericalHarmonics3::AddDirectionalLight does. The terms are turned
    // from one vector per term into one per light, so that a light's
    // channel multiplies four of its terms at once.
    void AddToHarmonics(SHarmonicSums & a_Sums, TSBool & a_bAny, SHarmonicLights const & a_Lights, TSI32 a_iFirst,
                        TSI32 a_iCount, bCVector const & a_vecCentre)
    {
        using namespace bNSphericalHarmonics;
        __m128 const Zero    = _mm_setzero_ps();
        __m128 const One     = _mm_set1_ps(1.0f);
        // The vector runs from the object's centre to the light, so the normalised result points
        // towards the light.
        __m128       X       = _mm_sub_ps(_mm_load_ps(a_Lights.m_arrX + a_iFirst), _mm_set1_ps(a_vecCentre.GetX()));
        __m128       Y       = _mm_sub_ps(_mm_load_ps(a_Lights.m_arrY + a_iFirst), _mm_set1_ps(a_vecCentre.GetY()));
        __m128       Z       = _mm_sub_ps(_mm_load_ps(a_Lights.m_arrZ + a_iFirst), _mm_set1_ps(a_vecCentre.GetZ()));
        __m128 const Range   = _mm_load_ps(a_Lights.m_arrRange + a_iFirst);
        __m128 const Square  = _mm_add_ps(_mm_add_ps(_mm_mul_ps(X, X), _mm_mul_ps(Y, Y)), _mm_mul_ps(Z, Z));
        // A light 5 away with range 10 gives 1 - 25 / 100 = 0.75. At the range itself the result
        // is 0, and beyond it negative, which the clamp turns into 0.
        __m128       Falloff = _mm_sub_ps(One, _mm_div_ps(Square, _mm_mul_ps(Range, Range)));
        // f < 0 ? 0 : (f > 1 ? 1 : f): a falloff that is no number stays so.
        Falloff           = Select(_mm_cmplt_ps(Falloff, Zero), Zero, Select(_mm_cmpgt_ps(Falloff, One), One, Falloff));
        // One bit per lane that adds light. The second mask cuts the padding lanes: with a_iCount
        // 3 it is binary 111. A falloff that is no number compares false here, so its lane is
        // dropped as well.
        int const iAdding = _mm_movemask_ps(_mm_cmpgt_ps(Falloff, Zero)) & ((1 << a_iCount) - 1);
        // Leaves the sums and a_bAny as the earlier groups left them, so a group out of range does
        // not undo what was found before.
        if (iAdding == 0)
            return;
        __m128 const Length  = _mm_sqrt_ps(Square);
        // A light exactly at the centre has length 0, its inverse is infinite and the product is
        // no number. The selection keeps the zero direction instead, so such a light still adds
        // its constant term.
        __m128 const Long    = _mm_cmpgt_ps(Length, Zero);
        __m128 const Inverse = _mm_div_ps(One, Length);
        X                    = Select(Long, _mm_mul_ps(X, Inverse), X);
        Y                    = Select(Long, _mm_mul_ps(Y, Inverse), Y);
        Z                    = Select(Long, _mm_mul_ps(Z, Inverse), Z);
        // With intensity 2, share 0.5 and falloff 0.75 the scale is 2 × 2.5 × 0.5 × 0.75 = 1.875.
        // The share is the part of the light that no slot has taken.
        __m128 const Scale =
            _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_load_ps(a_Lights.m_arrIntensity + a_iFirst), _mm_set1_ps(2.5f)),
                                  _mm_load_ps(a_Lights.m_arrShare + a_iFirst)),
                       Falloff);
        // DirectionTerms on four lanes, then one vector per light of the
        // terms (1, 2, 3, 0), one of (6, 5, 7, 4) and one of its colour.
        __m128 arrFirst[4]  = {_mm_mul_ps(_mm_set1_ps(g_fFactor1), X), _mm_mul_ps(_mm_set1_ps(g_fFactor1), Y),
                               _mm_mul_ps(_mm_set1_ps(g_fFactor1), Z), _mm_set1_ps(g_fFactor0)};
        // The vectors stand in the order 6, 5, 7, 4 because the shader constants want it. Changing
        // the order here also changes what WeighStaticLights has to unpack, which expects
        // coefficient 7 in the third place.
        __m128 arrSecond[4] = {
            _mm_mul_ps(_mm_set1_ps(g_fFactor2), _mm_mul_ps(X, Y)),
            _mm_mul_ps(_mm_set1_ps(g_fFactor2), _mm_mul_ps(Y, Z)),
            _mm_mul_ps(_mm_set1_ps(g_fFactor7), _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(3.0f), _mm_mul_ps(Z, Z)), One)),
            _mm_mul_ps(_mm_set1_ps(g_fFactor2), _mm_mul_ps(X, Z))};
        // The fourth vector is zero only to fill the square for the transposition. Afterwards each
        // light's vector is (red, green, blue, 0), which keeps the w of the last sum at 0.
        __m128            arrColour[4] = {_mm_mul_ps(_mm_load_ps(a_Lights.m_arrRed + a_iFirst), Scale),
                                          _mm_mul_ps(_mm_load_ps(a_Lights.m_arrGreen + a_iFirst), Scale),
                                          _mm_mul_ps(_mm_load_ps(a_Lights.m_arrBlue + a_iFirst), Scale), Zero};
        // Coefficient 8 has one term per light and needs no transposition. It is read back as a
        // single number and multiplied with the light's three channels at once.
        alignas(16) TSF32 arrLast[4];
        _mm_store_ps(arrLast, _mm_mul_ps(_mm_set1_ps(g_fFactor8), _mm_sub_ps(_mm_mul_ps(X, X), _mm_mul_ps(Y, Y))));
        // Before this, entry n holds term n of four lights; after it, entry j holds four terms of
        // light j. The loop below relies on that meaning of the index.
        _MM_TRANSPOSE4_PS(arrFirst[0], arrFirst[1], arrFirst[2], arrFirst[3]);
        _MM_TRANSPOSE4_PS(arrSecond[0], arrSecond[1], arrSecond[2], arrSecond[3]);
        _MM_TRANSPOSE4_PS(arrColour[0], arrColour[1], arrColour[2], arrColour[3]);
        // The lights' vectors wait in memory and the seven sums stay in
        // registers over the lights (sixteen registers hold no more).
        alignas(16) TSF32 arrLightFirst[4][4], arrLightSecond[4][4], arrLightColour[4][4];
        for (TSI32 j = 0; j < 4; ++j)
        {
            _mm_store_ps(arrLightFirst[j], arrFirst[j]);
            _mm_store_ps(arrLightSecond[j], arrSecond[j]);
            _mm_store_ps(arrLightColour[j], arrColour[j]);
        }
        __m128 FirstRed = a_Sums.m_arrFirst[0], FirstGreen = a_Sums.m_arrFirst[1], FirstBlue = a_Sums.m_arrFirst[2];
        __m128 SecondRed = a_Sums.m_arrSecond[0], SecondGreen = a_Sums.m_arrSecond[1],
               SecondBlue = a_Sums.m_arrSecond[2];
        __m128 Last       = a_Sums.m_Last;
        for (TSI32 j = 0; j < a_iCount; ++j)
        {
            // A skipped lane must not be added even as a product: a falloff that is no number
            // would have spread through its colour into every sum.
            if (!(iAdding & (1 << j)))
                continue;
            __m128 const Colour = _mm_load_ps(arrLightColour[j]);
            __m128 const First  = _mm_load_ps(arrLightFirst[j]);
            __m128 const Second = _mm_load_ps(arrLightSecond[j]);
            // Spreads one channel over four lanes, so that a single multiplication scales four
            // terms of this light by it.
            __m128 const Red    = _mm_shuffle_ps(Colour, Colour, _MM_SHUFFLE(0, 0, 0, 0));
            __m128 const Green  = _mm_shuffle_ps(Colour, Colour, _MM_SHUFFLE(1, 1, 1, 1));
            __m128 const Blue   = _mm_shuffle_ps(Colour, Colour, _MM_SHUFFLE(2, 2, 2, 2));
            FirstRed            = _mm_add_ps(FirstRed, _mm_mul_ps(Red, First));
            SecondRed           = _mm_add_ps(SecondRed, _mm_mul_ps(Red, Second));
            FirstGreen          = _mm_add_ps(FirstGreen, _mm_mul_ps(Green, First));
            SecondGreen         = _mm_add_ps(SecondGreen, _mm_mul_ps(Green, Second));
            FirstBlue           = _mm_add_ps(FirstBlue, _mm_mul_ps(Blue, First));
            SecondBlue          = _mm_add_ps(SecondBlue, _mm_mul_ps(Blue, Second));
            // Here the lanes are channels, not terms: x, y and z gather coefficient 8 of red,
            // green and blue.
            Last                = _mm_add_ps(Last, _mm_mul_ps(Colour, _mm_set1_ps(arrLast[j])));
            // Set by a light in range even if its colour is black. The flag says that a light
            // reached the object, not that the sums differ from zero.
            a_bAny              = TSTrue;
        }
        // The caller passes the same sums for the next four lights, so the running values go back
        // at the end.
        a_Sums.m_arrFirst[0]  = FirstRed;
        a_Sums.m_arrFirst[1]  = FirstGreen;
        a_Sums.m_arrFirst[2]  = FirstBlue;
        a_Sums.m_arrSecond[0] = SecondRed;
        a_Sums.m_arrSecond[1] = SecondGreen;
        a_Sums.m_arrSecond[2] = SecondBlue;
        a_Sums.m_Last         = Last;
    }

    // Plain function around the method, since the hook takes a function pointer.
    void UpdateIlluminationOf(eCIlluminated_PS & a_Illuminated)
    {
        a_Illuminated.UpdateIllumination();
    }

    // The comma expression registers both hooks while this file's statics are initialised; the
    // value true only gives the expression something to initialise. Nobody reads the variable,
    // hence the attribute. What the hooks call must not rely on other files' statics being ready
    // at this point.
    [[maybe_unused]] bool const g_bIlluminationHooksInstalled =
        (eCPrefetchAdmin::SetIlluminationFlagsQuery(&ShadowCasterSceneFlags),
         eCFrustumElementItem::SetIlluminationUpdate(&UpdateIlluminationOf), true);
} // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

eCIlluminated_PS::eCIlluminated_PS()
    : m_enuStaticIlluminated(eEStaticIlluminated_Static), m_enuShadowCasterType(eEShadowCasterType_Building),
      m_enuCastDirLightShadowsOverwrite(eEBoolOverwrite_None), m_enuCastPntLightShadowsOverwrite(eEBoolOverwrite_None),
      m_enuCastStaticShadowsOverwrite(eEBoolOverwrite_None), m_bUpdatePending(TSTrue)
{
    // As the class registry's binding leaves a new object.
    eCIlluminated_PS::PostInitializeProperties();
}

// The default constructor runs first, so the switches, the caster type and the pending flag have
// their starting values before CopyFrom writes over the properties.
eCIlluminated_PS::eCIlluminated_PS(eCIlluminated_PS const & a_Source) : eCIlluminated_PS()
{
    // Here, not in the base's copy: only the complete object copies the
    // properties of this class.
    CopyFrom(a_Source, TSFalse);
}

eCIlluminated_PS & eCIlluminated_PS::operator=(eCIlluminated_PS const & a_Source)
{
    // Assigning to itself would gain nothing and would run the base's assignment on its own
    // source.
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    // The record, but this component's own light list: the set is never
    // shared without its reference.
    eSShaderMaterialLightList const * const pOwnList = m_Illumination.m_pLightList;
    m_Illumination                                   = a_Source.m_Illumination;
    m_Illumination.m_pLightList                      = pOwnList;
    return *this;
}

// The search's memo, the entity's centre the harmonics were weighed from,
// and the parts of the record the weighing writes.
struct eCIlluminated_PS::SStaticLightMemo
{
    // What the admin needs to tell whether the same search would find the same lights again. It is
    // filled by the search that is given this memo and checked by IsStaticLightSearchCurrent.
    eCIlluminationAdmin::eSStaticLightSearchMemo m_Search;
    // The admin the search belongs to. A memo made with another admin is not compared any further,
    // and the null start matches no existing admin.
    eCIlluminationAdmin const *                  m_pAdmin = nullptr;
    // The place of the last weighing, the box's bounds and the centre: a
    // weighing from another place keeps no search memo (the object moves,
    // and its next update would not read it), the next from the same
    // place does.
    TSF32     m_arrPlace[9]        = {};
    // From here on a copy of the weighing's output. Only as many light vectors as this count
    // covers are replayed, and the harmonics only while the flag below is set.
    TSU8      m_u8StaticLightCount = 0;
    TSBool    m_bHasStaticSH       = TSFalse;
    bCVector4 m_arrStaticLights[eSShaderMaterialIllumination::ms_iStaticLightVectorCount];
    bCVector4 m_arrStaticSH[eSShaderMaterialIllumination::ms_iStaticSHVectorCount];
};

// Leaves the light set first, so that the lights and the set hear of the removal and the reference
// is returned while the members still exist.
eCIlluminated_PS::~eCIlluminated_PS()
{
    SetLightSet(nullptr);
    delete m_pStaticLightMemo;
}

TSU16 eCIlluminated_PS::GetVersion() const
{
    return ms_u16Version;
}

// May be called again on a valid component: the base is then not created a second time, and the
// result is Ok in either case.
bEResult eCIlluminated_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// The set is left before the base is torn down, because leaving tells the lights about this
// object. The invalidation leaves no static lights in the record and the update pending, should
// the component be created again.
void eCIlluminated_PS::Destroy()
{
    SetLightSet(nullptr);
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// Resets only the three plain switches: directional and point light shadows on, static shadows
// off. The enums keep what they have. The constructor calls it too, so a new object and a freshly
// initialised one agree.
bEResult eCIlluminated_PS::PostInitializeProperties()
{
    m_bCastDirLightShadows = TSTrue;
    m_bCastPntLightShadows = TSTrue;
    m_bCastStaticShadows   = TSFalse;
    return bEResult_Ok;
}

// Drops the static lights at once and has the next UpdateIllumination look again. The light set
// and the outdoor factor stay as they are.
void eCIlluminated_PS::Invalidate()
{
    ClearStaticLightData();
    m_bUpdatePending = TSTrue;
}

// Only the count and the flag are reset. The vectors keep their old numbers, so a reader has to
// respect both before it touches them.
void eCIlluminated_PS::ClearStaticLightData()
{
    m_Illumination.m_u8StaticLightCount = 0;
    m_Illumination.m_bHasStaticSH       = TSFalse;
}

// ---------------------------------------------------------------------------
// Stream
// ---------------------------------------------------------------------------

TSBool eCIlluminated_PS::OnWrite(bCOStream & a_Stream)
{
    // The order of the fields is the format that OnRead expects. All vectors are written whatever
    // the count says, which gives the block a fixed size; vectors beyond the count may hold old
    // values.
    a_Stream.Write(ms_u16Version);
    a_Stream.Write(m_Illumination.m_u8StaticLightCount);
    WriteVectors(a_Stream, m_Illumination.m_arrStaticLights, eSShaderMaterialIllumination::ms_iStaticLightVectorCount);
    a_Stream.Write(m_Illumination.m_bHasStaticSH);
    WriteVectors(a_Stream, m_Illumination.m_arrStaticSH, eSShaderMaterialIllumination::ms_iStaticSHVectorCount);
    a_Stream.Write(m_Illumination.m_fOutdoorFactor);
    return TSTrue;
}

TSBool eCIlluminated_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // A newer block is read as far as this version knows it.
    if (u16Version > ms_u16Version)
        u16Version = ms_u16Version;

    // Everything goes to a copy first: a short block changes nothing.
    eSShaderMaterialIllumination Read = m_Illumination;
    // The tests add up the bytes of older layouts that are no longer used. Version 3 drops 144 + 4
    // = 148 bytes, version 4 drops 64 + 4 = 68, version 5 drops 4 + 144 = 148, versions 6 and 7
    // drop 4 + 112 = 116, version 8 drops 1 + 112 = 113, and version 9 drops none. A change to one
    // test shifts everything read after it.
    if (u16Version <= 1)
        Discard(a_Stream, 180);
    if (u16Version == 2 || u16Version == 3)
        Discard(a_Stream, 144);
    else if (u16Version == 4)
        Discard(a_Stream, 64);
    if (u16Version >= 3 && u16Version <= 7)
        Discard(a_Stream, 4);
    else if (u16Version == 8)
        Discard(a_Stream, 1);
    if (u16Version == 5)
        Discard(a_Stream, 144);
    else if (u16Version >= 6 && u16Version <= 8)
        Discard(a_Stream, 112);
    // Blocks before version 10 hold nothing the record can use, so the values copied from the
    // current record stay.
    if (u16Version >= 10)
    {
        a_Stream.Read(Read.m_u8StaticLightCount);
        ReadVectors(a_Stream, Read.m_arrStaticLights, eSShaderMaterialIllumination::ms_iStaticLightVectorCount);
        a_Stream.Read(Read.m_bHasStaticSH);
        ReadVectors(a_Stream, Read.m_arrStaticSH, eSShaderMaterialIllumination::ms_iStaticSHVectorCount);
    }
    // Versions 10 and 11 have no factor; the one the component already has is kept.
    if (u16Version >= 12)
        a_Stream.Read(Read.m_fOutdoorFactor);
    // Leaves before anything is assigned, the static shadow switch included. The return value
    // stays TSTrue; the failure shows in the stream's own state.
    if (a_Stream.IsFailed())
        return TSTrue;

    if (Read.m_u8StaticLightCount > eSShaderMaterialIllumination::ms_iStaticLightSlotCount)
    {
        // The materials would read slots beyond the record.
        char acText[160];
        std::snprintf(acText, sizeof(acText),
                      "eCIlluminated_PS::OnRead - %u static lights stored, the record holds %d: the count is cut",
                      static_cast<unsigned>(Read.m_u8StaticLightCount),
                      eSShaderMaterialIllumination::ms_iStaticLightSlotCount);
        bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
        Read.m_u8StaticLightCount = eSShaderMaterialIllumination::ms_iStaticLightSlotCount;
    }
    // Any stored number is kept but the outdoor factor, a weight the
    // materials blend by: it stays in [0, 1] (no number counts as 0).
    if (!(Read.m_fOutdoorFactor >= 0.0f))
        Read.m_fOutdoorFactor = 0.0f;
    else if (Read.m_fOutdoorFactor > 1.0f)
        Read.m_fOutdoorFactor = 1.0f;
    // The copy began as the current record, so m_pLightList comes back unchanged and still belongs
    // to the set this component references.
    m_Illumination = Read;
    // Before version 11 static shadows followed the caster type.
    if (u16Version <= 10)
        m_bCastStaticShadows =
            m_enuShadowCasterType == eEShadowCasterType_Terrain || m_enuShadowCasterType == eEShadowCasterType_Building;
    return TSTrue;
}

TSBool eCIlluminated_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const &, bCIStream & a_Stream)
{
    // For any other name the stream is left untouched, so that the caller can still deal with the
    // value.
    if (a_strName != "DirectionalShadowType")
        return TSFalse;
    // The old property's value is read directly into the caster type, which has taken its place.
    m_enuShadowCasterType.Read(a_Stream);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Component hooks
// ---------------------------------------------------------------------------

TSBool eCIlluminated_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool eCIlluminated_PS::IsEntityListener() const
{
    return TSTrue;
}

void eCIlluminated_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    // Only marks the object. Several moves before the next update cost one weighing, not one each.
    m_bUpdatePending = TSTrue;
}

void eCIlluminated_PS::OnCacheIn()
{
    // OnCacheOut gave the light set back, and UpdateIllumination asks for a set only while the
    // entity is cached in. Without the flag a returning object would stay without dynamic lights.
    m_bUpdatePending = TSTrue;
}

void eCIlluminated_PS::OnCacheOut()
{
    // An entity that is cached out holds no reference on a set. The static part of the record is
    // kept.
    SetLightSet(nullptr);
}

// Moves the object to another set, or to none with nullptr. It takes its own reference, so the
// caller keeps and must release the one it holds. The order is: tell the lights, leave the old
// set, reference and join the new one, and release the old one at the end.
void eCIlluminated_PS::SetLightSet(eCLightSet * a_pSet)
{
    eCLightSet * const pOld = m_pLightSet;
    // Setting the same set again changes no reference and tells no light, so updates may call this
    // freely.
    if (a_pSet == pOld)
        return;
    // The lights that differ, from copies: a light told may change a list.
    // Between sets of the same lights (a merge of duplicates) none does.
    bool const bSameLights = pOld && a_pSet && pOld->HasSameLights(a_pSet->GetEffectedDynamicLights());
    // Stays empty if both sets hold the same lights, and then neither loop below tells anyone
    // anything.
    bTValArray<eCDynamicLight_PS *> arrAdded;
    if (a_pSet && !bSameLights)
        arrAdded = a_pSet->GetEffectedDynamicLights();
    if (pOld && !bSameLights)
    {
        // With old lights A, B and new lights B, C, A is told of the removal, B is struck from
        // arrAdded, and the later loop tells only C. A light in both sets thus does not see the
        // object go and come back.
        bTValArray<eCDynamicLight_PS *> const arrOld = pOld->GetEffectedDynamicLights();
        for (TSI32 i = 0; i < arrOld.GetCount(); ++i)
        {
            TSI32 iFound = -1;
            for (TSI32 k = arrAdded.GetCount() - 1; k >= 0 && iFound < 0; --k)
                if (arrAdded[k] == arrOld[i])
                    iFound = k;
            // Struck out by null instead of removed, so that the other indices hold. Each match
            // uses up one entry.
            if (iFound >= 0)
                arrAdded[iFound] = nullptr;
            else
                arrOld[i]->OnEffectedObjectRemoved(this);
        }
    }
    for (TSI32 k = 0; k < arrAdded.GetCount(); ++k)
        if (arrAdded[k])
            arrAdded[k]->OnEffectedObjectAdded(this);
    // The object leaves while m_pLightSet still names the old set, and the old reference is still
    // held at this point, so the pointer stays valid up to the release.
    if (pOld)
        pOld->LeaveEffectedObject(*this);
    if (a_pSet)
        a_pSet->AddReference();
    m_pLightSet = a_pSet;
    if (a_pSet)
        a_pSet->JoinEffectedObject(*this);
    // The list lives inside the set. The pointer is good only as long as the reference taken
    // above, which is why both change in this method.
    m_Illumination.m_pLightList = a_pSet ? &a_pSet->GetShaderMaterialLightList() : nullptr;
    // Last: the release may destroy the old set.
    if (pOld)
        pOld->ReleaseReference();
}

// Shortcut for a set known to hold the same lights: no light is told and nothing is compared, so
// the caller has to guarantee the match. A set with other lights must go through SetLightSet, or
// the lights' own records of their objects would be wrong.
void eCIlluminated_PS::MoveToSetOfSameLights(eCLightSet & a_Set)
{
    eCLightSet * const pOld = m_pLightSet;
    if (&a_Set == pOld)
        return;
    if (pOld)
        pOld->LeaveEffectedObject(*this);
    // The new reference is taken before the old one is released, so the object is at no point left
    // with a set that may already be gone.
    a_Set.AddReference();
    m_pLightSet = &a_Set;
    a_Set.JoinEffectedObject(*this);
    m_Illumination.m_pLightList = &a_Set.GetShaderMaterialLightList();
    // May destroy the old set, so nothing may touch pOld after this.
    if (pOld)
        pOld->ReleaseReference();
}

TSBool eCIlluminated_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    eCGeometryEntity * const          pEntity = GetGeometryEntity();
    eCEntityPropertySet const * const pSet    = a_Event.GetParameter<eCEntityPropertySet const>();
    switch (a_Event.m_enuEvent)
    {
    // Without a geometry entity there is nothing to register with. The addition of some other
    // property set is not this component's concern.
    case eSEntityListenerEvent::eEEvent_PropertySetAdded:
        if (!pEntity)
            return TSTrue;
        if (pSet != this)
            return TSFalse;
        // From here on the visibility record leads to this component. IlluminationOf finds a
        // parent's illumination through the same entry.
        pEntity->GetFrustumElementItem().SetIlluminationPS(this);
        eCNode::LogNodeChanged(pEntity);
        return TSTrue;
    case eSEntityListenerEvent::eEEvent_PropertySetRemoved:
        if (!pEntity || pSet != this)
            return TSFalse;
        // The light set is given back before the element forgets the component, as a removed
        // component should keep no lights informed about it.
        OnCacheOut();
        pEntity->GetFrustumElementItem().SetIlluminationPS(nullptr);
        eCNode::LogNodeChanged(pEntity);
        return TSTrue;
    default:
        return TSTrue;
    }
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

#define TS_ILLUMINATED_SETTER(NAME, MEMBER, TYPE)                                                                      \
    void eCIlluminated_PS::Set##NAME(TYPE const & a_Value)                                                             \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// Each line makes one setter that assigns between the two change notifications. The first argument
// also becomes the name passed to them, so it must be spelt exactly as the property was registered
// above.
TS_ILLUMINATED_SETTER(StaticIlluminated, m_enuStaticIlluminated, bTPropertyContainer<eEStaticIlluminated>)
TS_ILLUMINATED_SETTER(ShadowCasterType, m_enuShadowCasterType, bTPropertyContainer<eEShadowCasterType>)
TS_ILLUMINATED_SETTER(CastDirLightShadows, m_bCastDirLightShadows, TSBool)
TS_ILLUMINATED_SETTER(CastPntLightShadows, m_bCastPntLightShadows, TSBool)
TS_ILLUMINATED_SETTER(CastStaticShadows, m_bCastStaticShadows, TSBool)
TS_ILLUMINATED_SETTER(CastDirLightShadowsOverwrite, m_enuCastDirLightShadowsOverwrite,
                      bTPropertyContainer<eEBoolOverwrite>)
TS_ILLUMINATED_SETTER(CastPntLightShadowsOverwrite, m_enuCastPntLightShadowsOverwrite,
                      bTPropertyContainer<eEBoolOverwrite>)
TS_ILLUMINATED_SETTER(CastStaticShadowsOverwrite, m_enuCastStaticShadowsOverwrite, bTPropertyContainer<eEBoolOverwrite>)

#undef TS_ILLUMINATED_SETTER

// ---------------------------------------------------------------------------
// Shadow casters
// ---------------------------------------------------------------------------

TSBool eCIlluminated_PS::IsDirLightTerrainShadowCaster() const
{
    // A Building counts here and in the detail query, so it is drawn by both kinds of directional
    // shadow; Terrain counts only here and Object only there. With eEShadowCasterType_None both
    // queries fail whatever the switch says.
    return IsCasting(m_bCastDirLightShadows, m_enuCastDirLightShadowsOverwrite) &&
           (m_enuShadowCasterType == eEShadowCasterType_Terrain ||
            m_enuShadowCasterType == eEShadowCasterType_Building);
}

TSBool eCIlluminated_PS::IsDirLightDetailShadowCaster() const
{
    return IsCasting(m_bCastDirLightShadows, m_enuCastDirLightShadowsOverwrite) &&
           (m_enuShadowCasterType == eEShadowCasterType_Object || m_enuShadowCasterType == eEShadowCasterType_Building);
}

TSBool eCIlluminated_PS::IsPntLightShadowCaster() const
{
    // Narrower than the directional queries: a Building or Terrain casts no point light shadow
    // even when its overwrite is True.
    return IsCasting(m_bCastPntLightShadows, m_enuCastPntLightShadowsOverwrite) &&
           m_enuShadowCasterType == eEShadowCasterType_Object;
}

TSBool eCIlluminated_PS::IsStaticShadowCaster() const
{
    // The caster type plays no part here, so even an object of type None can cast static shadows.
    return IsCasting(m_bCastStaticShadows, m_enuCastStaticShadowsOverwrite);
}

// ---------------------------------------------------------------------------
// Illumination
// ---------------------------------------------------------------------------

TSF32 eCIlluminated_PS::ComputeOutdoorTarget(eCGeometryEntity const & a_Entity, eCPortalRoom_PS const * a_pRoom)
{
    eCPortalRoom_PS const * const pRoom = a_pRoom;
    // An object in no room counts as fully outdoors.
    if (!pRoom)
        return 1.0f;
    bCVector const & vecCentre = a_Entity.GetWorldNodeSphere().GetPosition();
    TSF32            fTarget   = 0.0f;
    for (TSI32 i = 0; i < pRoom->GetPortals().GetCount(); ++i)
    {
        eCPortal const & Portal = pRoom->GetPortals()[i];
        // A portal that leads into another cell lets in no outdoor light directly; only portals
        // without a cell behind them count.
        if (Portal.GetCell())
            continue;
        eCPortalBSP::eSPortalRect const & Rect = Portal.GetPortalRect();
        bCVector const                    vecMid =
            (Rect.m_arrCorners[0] + Rect.m_arrCorners[1] + Rect.m_arrCorners[2] + Rect.m_arrCorners[3]) * 0.25f;
        bCVector const vecToPortal  = vecMid - vecCentre;
        TSF32 const    fDistance2   = vecToPortal.GetSquareMagnitude();
        bCVector const vecDirection = vecToPortal / std::sqrt(fDistance2);
        // The direction runs from the object to the portal, so the sign is turned: the cosine is
        // positive where the portal's normal points back at the object. A portal facing away is
        // weighted 0.
        TSF32 const    fCosine      = -vecDirection.GetDotProduct(Rect.m_vecNormal);
        TSF32 const    fWeight      = fCosine > 0.0f ? fCosine : 0.0f;
        // Approximates the part of the object's view that the portal fills: larger with area,
        // smaller with the square of the distance. A portal of area 4 seen head-on from distance 2
        // gives 1 / (π × 4) × 4, about 0.32.
        TSF32 const    fShare       = fWeight / (g_fPI * fDistance2) * Portal.GetArea();
        // A portal through the centre (no direction, no distance) or with
        // corners that are not numbers gives no share: it would make the
        // factor NaN.
        if (std::isfinite(fShare))
            fTarget += fShare;
    }
    // Several portals add up, and one close by can exceed 1 alone, so the sum is limited.
    return fTarget < 0.0f ? 0.0f : (fTarget > 1.0f ? 1.0f : fTarget);
}

// Brings the record up to date if something has raised the flag, and is cheap otherwise. Static
// data is refreshed first, then the light set of a cached-in entity, and the flag is lowered at
// the end.
void eCIlluminated_PS::UpdateIllumination()
{
    if (!m_bUpdatePending)
        return;
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    // Without its entity there is no place to light: the flag stays up.
    if (!pEntity)
        return;
    // Only dynamic objects look for static lights while running. A static object keeps the static
    // part of its record, for instance as OnRead loaded it.
    if (m_enuStaticIlluminated == eEStaticIlluminated_Dynamic)
    {
        // A dynamic object attached to another dynamic one takes over its parent's static light,
        // so that parts of one figure are lit alike. The scene root does not count as a parent
        // here.
        eCNode * const           pParent     = pEntity->GetParent();
        eCIlluminated_PS * const pParentSets = pParent && !pParent->IsRoot() ? IlluminationOf(pParent) : nullptr;
        if (pParentSets && pParentSets->m_enuStaticIlluminated == eEStaticIlluminated_Dynamic)
        {
            // The parent goes first, otherwise older values would be copied. The call climbs the
            // chain of dynamic parents and returns at once where nothing is pending.
            pParentSets->UpdateIllumination();
            eSShaderMaterialIllumination const & Parent = pParentSets->m_Illumination;
            for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticSHVectorCount; ++i)
                m_Illumination.m_arrStaticSH[i] = Parent.m_arrStaticSH[i];
            for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticLightVectorCount; ++i)
                m_Illumination.m_arrStaticLights[i] = Parent.m_arrStaticLights[i];
            // The light list pointer is deliberately not among the copied fields: it belongs to
            // the parent's set, and this object gets its own set further down.
            m_Illumination.m_bHasStaticSH       = Parent.m_bHasStaticSH;
            m_Illumination.m_u8StaticLightCount = Parent.m_u8StaticLightCount;
            m_Illumination.m_fOutdoorFactor     = Parent.m_fOutdoorFactor;
        }
        else
        {
            // The entity's room, asked once for its exposure and its lights.
            eCPortalRoom_PS * const pRoom   = pEntity->GetFrustumElementItem().GetPortalRoom();
            TSF32 const             fTarget = ComputeOutdoorTarget(*pEntity, pRoom);
            // The factor moves linearly, and a full change from 0 to 1 takes
            // ms_fOutdoorFadeSeconds of updated frames. This softens the jump when an object
            // passes through a door.
            TSF32 const             fStep   = eCTimer::GetInstance().GetFrameTimeInSeconds() / ms_fOutdoorFadeSeconds;
            TSF32 &                 fFactor = m_Illumination.m_fOutdoorFactor;
            // Both branches stop at the target. From 0.5 towards 0.45 with a step of 0.1, the
            // result is 0.45 and not 0.4.
            if (fFactor > fTarget)
                fFactor = fFactor - fStep < fTarget ? fTarget : fFactor - fStep;
            else
                fFactor = fFactor + fStep > fTarget ? fTarget : fFactor + fStep;
            WeighStaticLights(*pEntity, pRoom);
        }
    }
    if (pEntity->IsCachedIn())
    {
        // The query hands over a reference, which is returned below. SetLightSet takes its own in
        // between, so the set survives the release.
        eCLightSet * const pSet = pEntity->QueryLightSet();
        SetLightSet(pSet);
        if (pSet)
            pSet->ReleaseReference();
    }
    m_bUpdatePending = TSFalse;
}

namespace
{
    // The box's bounds, then the centre.
    void ReadPlace(bCBox const & a_Box, bCVector const & a_vecCentre, TSF32 (&a_arrPlace)[9])
    {
        // Indices 0 to 2 hold the minimum, 3 to 5 the maximum and 6 to 8 the centre, without gaps,
        // so that two places can be compared as plain memory.
        for (TSI32 i = 0; i < 3; ++i)
        {
            a_arrPlace[i]     = a_Box.GetMin()[i];
            a_arrPlace[i + 3] = a_Box.GetMax()[i];
            a_arrPlace[i + 6] = a_vecCentre[i];
        }
    }
} // namespace

// Finds the static lights for the entity's box and splits them between the slots and the
// harmonics. The strongest light goes fully to its slot, a further slot may share its light with
// the harmonics, and the lights beyond the slots go to the harmonics entirely. The outcome is
// remembered for an object that stays where it is.
void eCIlluminated_PS::WeighStaticLights(eCGeometryEntity const & a_Entity, eCPortalRoom_PS * a_pRoom)
{
    eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetInstance();
    bCBox const &               Box    = a_Entity.GetWorldNodeBoundary();
    TSF32                       arrPlace[9];
    ReadPlace(Box, a_Entity.GetWorldNodeSphere().GetPosition(), arrPlace);
    SStaticLightMemo * const pMemo = m_pStaticLightMemo;
    // Compares bits, not numbers: 0 and -0 count as different places. That costs at most one extra
    // search and cannot yield a wrong match.
    TSBool const             bSamePlace =
        pMemo && pMemo->m_pAdmin == pAdmin && std::memcmp(arrPlace, pMemo->m_arrPlace, sizeof(arrPlace)) == 0;
    if (pAdmin && bSamePlace && pAdmin->IsStaticLightSearchCurrent(pMemo->m_Search, Box, a_pRoom))
    {
        // The same lights read the same from the same place: the parts of
        // the record the weighing below would write, as it wrote them.
        m_Illumination.m_u8StaticLightCount = pMemo->m_u8StaticLightCount;
        m_Illumination.m_bHasStaticSH       = pMemo->m_bHasStaticSH;
        // Copies just the vectors in use; the others are out of reach behind the count.
        for (TSI32 i = 0; i < pMemo->m_u8StaticLightCount * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight;
             ++i)
            m_Illumination.m_arrStaticLights[i] = pMemo->m_arrStaticLights[i];
        if (pMemo->m_bHasStaticSH)
        {
            for (TSI32 i = 0; i < 6; ++i)
                m_Illumination.m_arrStaticSH[i] = pMemo->m_arrStaticSH[i];
            // The seventh vector has harmonics only in x, y and z. Its w is left alone here, as it
            // is by the weighing itself.
            for (TSI32 k = 0; k < 3; ++k)
                m_Illumination.m_arrStaticSH[6][k] = pMemo->m_arrStaticSH[6][k];
        }
        return;
    }
    // The first weighing keeps a memo; a later one only where the object
    // stayed.
    TSBool const bKeep = pAdmin && (!pMemo || bSamePlace);
    // bKeep was decided from the pointer as it was before this line, so creating the memo does not
    // change the decision.
    if (pAdmin && !m_pStaticLightMemo)
        m_pStaticLightMemo = new SStaticLightMemo;
    eCIlluminationAdmin::eSWightedStaticLight arrLights[eCIlluminationAdmin::ms_iIlluminationLights];
    TSI32                                     iCount = 0;
    if (bKeep)
        iCount = pAdmin->FindWightedStaticLights(arrLights, eCIlluminationAdmin::ms_iIlluminationLights, Box, a_pRoom,
                                                 m_pStaticLightMemo->m_Search);
    else if (pAdmin)
    {
        iCount = pAdmin->FindWightedStaticLights(arrLights, eCIlluminationAdmin::ms_iIlluminationLights, Box, a_pRoom);
        // The remembered search belongs to the place the object has left, so its stamp is reset.
        // The new place is still noted, which lets the next update see that the object stayed.
        m_pStaticLightMemo->m_Search.m_u64TreeStamp = 0;
        m_pStaticLightMemo->m_pAdmin                = pAdmin;
        std::memcpy(m_pStaticLightMemo->m_arrPlace, arrPlace, sizeof(arrPlace));
    }
    // The loop below uses the count as its next free slot, so it has to start from 0. Without an
    // admin this is also the final result: no static light at all.
    ClearStaticLightData();
    // The admin weighs static ambient lights only. The slots first, one
    // light at a time; the lights whose share goes to the harmonics are
    // gathered for their lanes.
    SHarmonicLights Harmonic;
    TSI32           iHarmonic = 0;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eCStaticAmbientLight_PS const & Light  = *static_cast<eCStaticAmbientLight_PS const *>(arrLights[i].m_pLight);
        bCFloatColor const &            Color  = Light.GetColor();
        TSF32 const                     fRange = Light.GetRange();
        // The number of slots filled so far is also the index of the next one, so the first lights
        // found take the slots in order.
        TSU8 const                      u8Slot = m_Illumination.m_u8StaticLightCount;
        bCVector const                  vecPosition = Light.GetPosition();
        TSF32                           fShare      = 1.0f;
        if (u8Slot < eSShaderMaterialIllumination::ms_iStaticLightSlotCount)
        {
            TSF32 fSlotShare = 1.0f;
            if (u8Slot == 0)
                fShare = 0.0f;
            else
            {
                // The slot's share falls as the third light comes closer to the second. Weights 8,
                // 6 and 2 give (6 - 2) / 8 = 0.5, half to the slot and half to the harmonics. If
                // the second and third weigh the same, the share is 0 and the harmonics take the
                // whole light, so an exchange of rank between them causes no visible jump.
                TSF32 const fThird = iCount > 2 ? arrLights[2].m_fWeight : 0.0f;
                fSlotShare         = (arrLights[1].m_fWeight - fThird) / arrLights[0].m_fWeight;
                fShare             = 1.0f - fSlotShare;
            }
            TSF32 const       fScale = Light.GetIntensity() * 4.0f * fSlotShare;
            bCVector4 * const pSlot =
                &m_Illumination.m_arrStaticLights[u8Slot * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight];
            // The materials get the inverse square of the range and can form the falloff without a
            // division.
            pSlot[0] = bCVector4(vecPosition.GetX(), vecPosition.GetY(), vecPosition.GetZ(), 1.0f / (fRange * fRange));
            pSlot[1] = bCVector4(Color.GetRed() * fScale, Color.GetGreen() * fScale, Color.GetBlue() * fScale, 0.0f);
            // The colour scaled by the share a second time. With intensity 1 and share 0.5, the
            // vector above holds twice the light's colour and this one the colour itself.
            pSlot[2] = bCVector4(pSlot[1][0] * fSlotShare, pSlot[1][1] * fSlotShare, pSlot[1][2] * fSlotShare, 0.0f);
            pSlot[3] = bCVector4(0.0f);
            m_Illumination.m_u8StaticLightCount = static_cast<TSU8>(u8Slot + 1);
        }
        // Skips the first light, whose share is 0, and a remainder too small to see. Written as a
        // negated test, it also drops a share that is no number.
        if (!(fShare > g_fEpsilon))
            continue;
        Harmonic.m_arrX[iHarmonic]         = vecPosition.GetX();
        Harmonic.m_arrY[iHarmonic]         = vecPosition.GetY();
        Harmonic.m_arrZ[iHarmonic]         = vecPosition.GetZ();
        Harmonic.m_arrRange[iHarmonic]     = fRange;
        Harmonic.m_arrIntensity[iHarmonic] = Light.GetIntensity();
        Harmonic.m_arrShare[iHarmonic]     = fShare;
        Harmonic.m_arrRed[iHarmonic]       = Color.GetRed();
        Harmonic.m_arrGreen[iHarmonic]     = Color.GetGreen();
        Harmonic.m_arrBlue[iHarmonic]      = Color.GetBlue();
        ++iHarmonic;
    }
    // The unused lanes of the last four hold a light that adds nothing.
    for (TSI32 i = iHarmonic; i % 4 != 0; ++i)
    {
        // Five lights fill lanes 5, 6 and 7 this way. The range of 1 keeps the division by its
        // square harmless, and the count passed along masks these lanes out as well.
        Harmonic.m_arrX[i] = Harmonic.m_arrY[i] = Harmonic.m_arrZ[i] = 0.0f;
        Harmonic.m_arrRange[i] = Harmonic.m_arrIntensity[i] = Harmonic.m_arrShare[i] = 1.0f;
        Harmonic.m_arrRed[i] = Harmonic.m_arrGreen[i] = Harmonic.m_arrBlue[i] = 0.0f;
    }
    SHarmonicSums Sums;
    for (TSI32 k = 0; k < 3; ++k)
        Sums.m_arrFirst[k] = Sums.m_arrSecond[k] = _mm_setzero_ps();
    Sums.m_Last                = _mm_setzero_ps();
    TSBool           bAny      = TSFalse;
    bCVector const & vecCentre = a_Entity.GetWorldNodeSphere().GetPosition();
    // Five lights make two calls, one with four lanes and one with a single counted lane. The sums
    // carry over between them, and the lights are added in the order they were found.
    for (TSI32 iFirst = 0; iFirst < iHarmonic; iFirst += 4)
        AddToHarmonics(Sums, bAny, Harmonic, iFirst, iHarmonic - iFirst < 4 ? iHarmonic - iFirst : 4, vecCentre);
    // If no light is in range, the flag stays off and the old harmonics remain unread in the
    // record.
    m_Illumination.m_bHasStaticSH = bAny;
    if (m_Illumination.m_bHasStaticSH)
    {
        // bTSphericalHarmonics3::ToShaderConstants of the sums: channel k's
        // (c1, c2, c3, c0 - c7) and (c6, c5, 3 c7, c4), then c8 of the
        // three channels beside the last constant's w.
        bCVector4 * const pOut = m_Illumination.m_arrStaticSH;
        for (TSI32 k = 0; k < 3; ++k)
        {
            alignas(16) TSF32 arrFirst[4], arrSecond[4];
            _mm_store_ps(arrFirst, Sums.m_arrFirst[k]);
            _mm_store_ps(arrSecond, Sums.m_arrSecond[k]);
            // Coefficient 7 belongs to the term 3z² - 1. Its constant part is moved into the first
            // constant as c0 - c7 and its z² part kept as 3 c7, so the shader needs only z²
            // itself.
            pOut[k]     = bCVector4(arrFirst[0], arrFirst[1], arrFirst[2], arrFirst[3] - arrSecond[2]);
            pOut[k + 3] = bCVector4(arrSecond[0], arrSecond[1], 3.0f * arrSecond[2], arrSecond[3]);
        }
        alignas(16) TSF32 arrLast[4];
        _mm_store_ps(arrLast, Sums.m_Last);
        for (TSI32 k = 0; k < 3; ++k)
            pOut[6][k] = arrLast[k];
    }
    if (SStaticLightMemo * const pKept = bKeep ? m_pStaticLightMemo : nullptr)
    {
        // Place, admin and results are stored only together with a search made through the memo,
        // so that a later match on all of them vouches for these values.
        pKept->m_pAdmin = pAdmin;
        std::memcpy(pKept->m_arrPlace, arrPlace, sizeof(arrPlace));
        pKept->m_u8StaticLightCount = m_Illumination.m_u8StaticLightCount;
        pKept->m_bHasStaticSH       = m_Illumination.m_bHasStaticSH;
        // Copies the arrays whole, unused vectors included; the count and the flag stored above
        // decide what a replay reads.
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticLightVectorCount; ++i)
            pKept->m_arrStaticLights[i] = m_Illumination.m_arrStaticLights[i];
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticSHVectorCount; ++i)
            pKept->m_arrStaticSH[i] = m_Illumination.m_arrStaticSH[i];
    }
}

/*
 * Implements the editor brush that places, removes or recolours vegetation entries around its
 * entity. Moving the entity or enabling the brush leads to OnMoved, which redraws the footprint
 * decals and runs the stroke of the current mode. Placing passes one array through three steps:
 * CalcDistribution scatters coloured candidates, FindWorldPosAndNormal drops them onto the ground,
 * and InsertEntries hands the survivors to the target's grid. Removing and colouring work directly
 * on the grid. Strokes share the global random generator and the global noise generators, whose
 * algorithm setting makes the order of noise requests matter.
 */
#include "engine/components/environment/ts_vegetationbrush_ps.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr TSU16 g_u16VegetationBrushVersion = 1;

    // Marks that no stroke position is known yet. OnMoved compares the last position with the
    // entity's, so storing this value makes the next call at a real position go through, even if
    // the entity has not moved.
    bCVector VegetationBrushNowhere()
    {
        TSF32 const fMinus = -std::numeric_limits<TSF32>::infinity();
        return bCVector(fMinus, fMinus, fMinus);
    }

    // The accepted candidates of a stroke by ground cell, so that a new one
    // is compared with its neighbours only: two entries conflict when they
    // stand closer than the sum of their meshes' spacings, which is never
    // more than a cell. A cell of 0 (no spacing anywhere) makes no conflict.
    class VegetationBrushSpacing
    {
    public:
        // The caller passes twice the largest spacing among the stroke's meshes, so the sum of any
        // two spacings fits into one cell. A NaN, infinite, zero or negative cell turns the check
        // off.
        VegetationBrushSpacing(eCVegetation_PS const & a_Target, TSF32 a_fCell) : m_Target(a_Target)
        {
            m_fCell = a_fCell > 0.0f && a_fCell < std::numeric_limits<TSF32>::infinity() ? a_fCell : 0.0f;
        }

        // Compares squared distances, which saves the root. With spacings of 40 and 60 the limit
        // is 100; entries 90 apart give 8100 < 10000, so the new one is refused. An entry exactly
        // at the limit is accepted. A mesh that cannot be found counts with a spacing of 0.
        template <typename TEntries>
        bool IsFree(bCVector const & a_vecAt, TSF32 a_fSpacing, TEntries const & a_arrEntries) const
        {
            if (m_fCell <= 0.0f)
                return true;
            std::int64_t const iX = Cell(a_vecAt.GetX());
            std::int64_t const iZ = Cell(a_vecAt.GetZ());
            // The cell and its eight neighbours are enough: anything further out is at least one
            // full cell away, and no pair of meshes needs more than that.
            for (std::int64_t iDX = -1; iDX <= 1; ++iDX)
                for (std::int64_t iDZ = -1; iDZ <= 1; ++iDZ)
                {
                    auto const it = m_mapCells.find(Key(iX + iDX, iZ + iDZ));
                    if (it == m_mapCells.end())
                        continue;
                    for (TSI32 iEntry : it->second)
                    {
                        auto const &              Other  = a_arrEntries[iEntry];
                        eCVegetation_Mesh const * pOther = m_Target.GetMesh(Other.m_MeshID);
                        TSF32 const               fMin   = (pOther ? pOther->GetMinSpacing() : 0.0f) + a_fSpacing;
                        if ((a_vecAt - Other.m_vecPosition).GetSquareMagnitude() < fMin * fMin)
                            return false;
                    }
                }
            return true;
        }
        // Stores an index, not a copy, so a_iEntry must be the place the entry takes in the array
        // later given to IsFree, and that array must not be reordered while the object is in use.
        void Add(bCVector const & a_vecAt, TSI32 a_iEntry)
        {
            if (m_fCell > 0.0f)
                m_mapCells[Key(Cell(a_vecAt.GetX()), Cell(a_vecAt.GetZ()))].push_back(a_iEntry);
        }

    private:
        std::int64_t Cell(TSF32 a_fValue) const
        {
            // Divides as double and floors, so negative positions get cells of their own: with a
            // cell of 100, -30 lands in cell -1 and 30 in cell 0. Truncation would put both into 0
            // and make that cell twice as wide.
            double const dCell = std::floor(static_cast<double>(a_fValue) / static_cast<double>(m_fCell));
            // Far-off or NaN positions share the outermost cells.
            if (!(dCell > -1.0e9))
                return -1000000000;
            return dCell < 1.0e9 ? static_cast<std::int64_t>(dCell) : 1000000000;
        }
        // Packs two cell numbers into one key. Cell numbers stay within about one thousand million
        // either way, so the factor is wider than the whole range of a_iZ and two different cells
        // never share a key. The largest product, about 4e18, still fits into 64 bits.
        static std::int64_t Key(std::int64_t a_iX, std::int64_t a_iZ) { return a_iX * 4000000007LL + a_iZ; }

        eCVegetation_PS const &                              m_Target;
        TSF32                                                m_fCell = 0.0f;
        std::unordered_map<std::int64_t, std::vector<TSI32>> m_mapCells;
    };

    TSF32 VegetationBrushClamp01(TSF32 a_fValue)
    {
        // NaN from a degenerate modify pair lands on 0, like a value below.
        if (!(a_fValue > 0.0f))
            return 0.0f;
        return a_fValue < 1.0f ? a_fValue : 1.0f;
    }

    // The shared generator of a function value 2-9, its algorithm set; null
    // for the others.
    bCNoise * VegetationBrushNoise(TSI32 a_iFunction)
    {
        switch (a_iFunction)
        {
        // Values 2 and 3 answer the same Perlin object and 5 to 9 the same Peachey object,
        // differing only in the algorithm set here. A pointer from an earlier call therefore
        // changes its behaviour when another value of the same family is requested, so finish with
        // one noise before asking for the next.
        case 2:
            bCNoise::GetPerlinNoise().SetAlgorithm(bCPerlinNoise::bEAlgorithm_Classic);
            return &bCNoise::GetPerlinNoise();
        case 3:
            bCNoise::GetPerlinNoise().SetAlgorithm(bCPerlinNoise::bEAlgorithm_Improved);
            return &bCNoise::GetPerlinNoise();
        case 4:
            return &bCNoise::GetEbertNoise();
        case 5:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_VNoise);
            return &bCNoise::GetPeacheyNoise();
        case 6:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_GNoise);
            return &bCNoise::GetPeacheyNoise();
        case 7:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_GVNoise);
            return &bCNoise::GetPeacheyNoise();
        case 8:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_SCNoise);
            return &bCNoise::GetPeacheyNoise();
        case 9:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_VCNoise);
            return &bCNoise::GetPeacheyNoise();
        default:
            return nullptr;
        }
    }
} // namespace

// Shorthands for the registration below, undefined again after it. The vector and colour forms
// name a converter explicitly, the plain form does not.
#define TS_VEGETATIONBRUSH_PROPERTY(MEMBER, NAME) TS_PROPERTY_MEMBER(eCVegetationBrush_PS, MEMBER, NAME)
#define TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(MEMBER, NAME)                                                              \
    TS_PROPERTY_MEMBER_CONV(eCVegetationBrush_PS, MEMBER,                                                              \
                            bTPropertyTypeConverterVector2<bTPropertyTypeConverter<TSF32>>, NAME)
#define TS_VEGETATIONBRUSH_COLOR_PROPERTY(MEMBER, NAME)                                                                \
    TS_PROPERTY_MEMBER_CONV(eCVegetationBrush_PS, MEMBER, eCFloatColorText, NAME)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCVegetationBrush_PS, eCEntityPropertySet)
{
    // SetDefault is called on the container type, not on a member, so the default belongs to the
    // enum type and is set before the property using it is registered.
    bTPropertyContainer<eEVegetationBrushMode>::SetDefault(eEVegetationBrushMode_Place);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuMode, "Mode")
        .AddEnumValue("eEVegetationBrushMode_Place", eEVegetationBrushMode_Place)
        .AddEnumValue("eEVegetationBrushMode_Remove", eEVegetationBrushMode_Remove)
        .AddEnumValue("eEVegetationBrushMode_Colorize", eEVegetationBrushMode_Colorize);
    bTPropertyContainer<eEVegetationBrushShape>::SetDefault(eEVegetationBrushShape_Circle);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuShape, "Shape")
        .AddEnumValue("eEVegetationBrushShape_Circle", eEVegetationBrushShape_Circle)
        .AddEnumValue("eEVegetationBrushShape_Rect", eEVegetationBrushShape_Rect)
        .AddEnumValue("eEVegetationBrushShape_Single", eEVegetationBrushShape_Single);
    bTPropertyContainer<eEVegetationBrushPlace>::SetDefault(eEVegetationBrushPlace_DistanceSelf);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuPlacement, "Placement")
        .AddEnumValue("eEVegetationBrushPlace_DistanceSelf", eEVegetationBrushPlace_DistanceSelf)
        .AddEnumValue("eEVegetationBrushPlace_DistanceOther", eEVegetationBrushPlace_DistanceOther)
        .AddEnumValue("eEVegetationBrushPlace_RemoveOther", eEVegetationBrushPlace_RemoveOther);
    TS_VEGETATIONBRUSH_PROPERTY(m_fSize, "Size");
    TS_VEGETATIONBRUSH_PROPERTY(m_fDensity, "Density");
    TS_VEGETATIONBRUSH_PROPERTY(m_fVariation, "Variation");
    TS_VEGETATIONBRUSH_PROPERTY(m_bUniformDistribution, "UniformDistribution");
    bTPropertyContainer<eEVegetationBrushProbabilityFunction>::SetDefault(eEVegetationBrushProbabilityFunction_Shape);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuProbabilityFunction, "ProbabilityFunction")
        .AddEnumValue("eEVegetationBrushProbabilityFunction_None", eEVegetationBrushProbabilityFunction_None)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_Shape", eEVegetationBrushProbabilityFunction_Shape)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_LatticeNoise",
                      eEVegetationBrushProbabilityFunction_LatticeNoise)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_LatticeNoise_Improved",
                      eEVegetationBrushProbabilityFunction_LatticeNoise_Improved)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_CellNoise", eEVegetationBrushProbabilityFunction_CellNoise)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise",
                      eEVegetationBrushProbabilityFunction_ValueNoise)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_Gradient",
                      eEVegetationBrushProbabilityFunction_ValueNoise_Gradient)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_GradientValue",
                      eEVegetationBrushProbabilityFunction_ValueNoise_GradientValue)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_SparseConvolusion",
                      eEVegetationBrushProbabilityFunction_ValueNoise_SparseConvolusion)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_ValueConvolusion",
                      eEVegetationBrushProbabilityFunction_ValueNoise_ValueConvolusion);
    TS_VEGETATIONBRUSH_PROPERTY(m_iProbabilityNoiseOctaves, "ProbabilityNoiseOctaves");
    TS_VEGETATIONBRUSH_PROPERTY(m_fProbabilityNoiseScale, "ProbabilityNoiseScale");
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecProbabilityNoiseModify, "ProbabilityNoiseModify");
    bTPropertyContainer<bENoiseTurbulence>::SetDefault(bETurbulence_FractalSum);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuProbabilityNoiseTurbulence, "ProbabilityNoiseTurbulence")
        .AddEnumValue("bETurbulence_FractalSum", bETurbulence_FractalSum)
        .AddEnumValue("bETurbulence_FractalAbsSum", bETurbulence_FractalAbsSum);
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecMinScaling, "MinScaling");
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecMaxScaling, "MaxScaling");
    TS_VEGETATIONBRUSH_PROPERTY(m_bAlignRotation, "AlignRotation");
    TS_VEGETATIONBRUSH_PROPERTY(m_fRandomRotation, "RandomRotation");
    TS_VEGETATIONBRUSH_COLOR_PROPERTY(m_ColorSalt, "ColorSalt");
    TS_VEGETATIONBRUSH_COLOR_PROPERTY(m_ColorPepper, "ColorPepper");
    bTPropertyContainer<eEVegetationBrushColorFunction>::SetDefault(eEVegetationBrushColorFunction_LatticeNoise);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuColorFunction, "ColorFunction")
        .AddEnumValue("eEVegetationBrushColorFunction_Random", eEVegetationBrushColorFunction_Random)
        .AddEnumValue("eEVegetationBrushColorFunction_LatticeNoise", eEVegetationBrushColorFunction_LatticeNoise)
        .AddEnumValue("eEVegetationBrushColorFunction_LatticeNoise_Improved",
                      eEVegetationBrushColorFunction_LatticeNoise_Improved)
        .AddEnumValue("eEVegetationBrushColorFunction_CellNoise", eEVegetationBrushColorFunction_CellNoise)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise", eEVegetationBrushColorFunction_ValueNoise)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_Gradient",
                      eEVegetationBrushColorFunction_ValueNoise_Gradient)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_GradientValue",
                      eEVegetationBrushColorFunction_ValueNoise_GradientValue)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_SparseConvolusion",
                      eEVegetationBrushColorFunction_ValueNoise_SparseConvolusion)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_ValueConvolusion",
                      eEVegetationBrushColorFunction_ValueNoise_ValueConvolusion);
    TS_VEGETATIONBRUSH_PROPERTY(m_iColorNoiseOctaves, "ColorNoiseOctaves");
    TS_VEGETATIONBRUSH_PROPERTY(m_fColorNoiseScale, "ColorNoiseScale");
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecColorNoiseModify, "ColorNoiseModify");
    // Has no SetDefault of its own: the container type is the one whose default was set for
    // ProbabilityNoiseTurbulence, and both properties share it.
    TS_VEGETATIONBRUSH_PROPERTY(m_enuColorNoiseTurbulence, "ColorNoiseTurbulence")
        .AddEnumValue("bETurbulence_FractalSum", bETurbulence_FractalSum)
        .AddEnumValue("bETurbulence_FractalAbsSum", bETurbulence_FractalAbsSum);
    TS_VEGETATIONBRUSH_PROPERTY(m_fRubberRadius, "RubberRadius");
    TS_VEGETATIONBRUSH_PROPERTY(m_fOpacityCenter, "OpacityCenter");
    TS_VEGETATIONBRUSH_PROPERTY(m_fOpacityFalloff, "OpacityFalloff");
}

#undef TS_VEGETATIONBRUSH_COLOR_PROPERTY
#undef TS_VEGETATIONBRUSH_VECTOR2_PROPERTY
#undef TS_VEGETATIONBRUSH_PROPERTY

// There is one setter line for each property registered above. A new property needs an entry in
// both places, with the type matching the member's declaration.
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushMode>, Mode, m_enuMode)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushShape>, Shape, m_enuShape)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushPlace>, Placement, m_enuPlacement)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, Size, m_fSize)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, Density, m_fDensity)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, Variation, m_fVariation)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bool, UniformDistribution, m_bUniformDistribution)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushProbabilityFunction>,
                      ProbabilityFunction, m_enuProbabilityFunction)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSI32, ProbabilityNoiseOctaves, m_iProbabilityNoiseOctaves)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, ProbabilityNoiseScale, m_fProbabilityNoiseScale)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, ProbabilityNoiseModify, m_vecProbabilityNoiseModify)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<bENoiseTurbulence>, ProbabilityNoiseTurbulence,
                      m_enuProbabilityNoiseTurbulence)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, MinScaling, m_vecMinScaling)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, MaxScaling, m_vecMaxScaling)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bool, AlignRotation, m_bAlignRotation)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, RandomRotation, m_fRandomRotation)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCFloatColor, ColorSalt, m_ColorSalt)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCFloatColor, ColorPepper, m_ColorPepper)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushColorFunction>, ColorFunction,
                      m_enuColorFunction)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSI32, ColorNoiseOctaves, m_iColorNoiseOctaves)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, ColorNoiseScale, m_fColorNoiseScale)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, ColorNoiseModify, m_vecColorNoiseModify)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<bENoiseTurbulence>, ColorNoiseTurbulence,
                      m_enuColorNoiseTurbulence)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, RubberRadius, m_fRubberRadius)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, OpacityCenter, m_fOpacityCenter)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, OpacityFalloff, m_fOpacityFalloff)

eCVegetationBrush_PS::eCVegetationBrush_PS()
{
    // Set before anything else can ask where the last stroke was. Invalidate then sets the seed
    // and the enabled flag, and PostInitializeProperties fills in the brush settings. The
    // qualified call names this class's version, which is also the one that would run during
    // construction.
    m_vecLastPosition = VegetationBrushNowhere();
    Invalidate();
    eCVegetationBrush_PS::PostInitializeProperties();
}

eCVegetationBrush_PS::~eCVegetationBrush_PS()
{
    DestroyFootprint();
}

TSU16 eCVegetationBrush_PS::GetVersion() const
{
    return g_u16VegetationBrushVersion;
}

// Reads back the one number OnWrite stores, so that the stream stands behind it for whatever
// follows. The value itself is not examined. A field added to OnWrite must be read here in the
// same order.
TSBool eCVegetationBrush_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCVegetationBrush_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16VegetationBrushVersion);
    return TSTrue;
}

bEResult eCVegetationBrush_PS::Create()
{
    // A brush that is already valid is left alone, so its grid is not built again. The cell size
    // and jitter of the grid are set anew by CalcDistribution each time it is used; the values
    // given here serve only until then.
    if (IsValid())
        return bEResult_Ok;
    eCEntityPropertySet::Create();
    m_JitteredGrid.SetSeed(ms_iDefaultSeed);
    m_JitteredGrid.Create(1.0f, 256, 0.5f);
    return bEResult_Ok;
}

// Gives up the decals first, then disables the brush and resets its seeds, and leaves the base
// class for last.
void eCVegetationBrush_PS::Destroy()
{
    DestroyFootprint();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// The noise generators are shared objects, so constructing or destroying any brush seeds them
// again for everyone who uses them, not just for this brush.
void eCVegetationBrush_PS::Invalidate()
{
    m_iSeed    = ms_iDefaultSeed;
    m_bEnabled = false;
    // The brush's scatters repeat from one construction to the next.
    bCNoise::GetPerlinNoise().SetSeed(ms_iDefaultSeed);
    bCNoise::GetPeacheyNoise().SetSeed(ms_iDefaultSeed);
    bCNoise::GetEbertNoise().SetSeed(ms_iDefaultSeed);
}

// Sets the starting value of every registered property after the base class has done its part.
// With the size of 300 and density of 0.2 given here, CalcSpacing answers 50 and a random scatter
// tries 144 candidates.
bEResult eCVegetationBrush_PS::PostInitializeProperties()
{
    bEResult const enuResult        = eCEntityPropertySet::PostInitializeProperties();
    m_enuMode                       = eEVegetationBrushMode_Place;
    m_enuShape                      = eEVegetationBrushShape_Circle;
    m_enuPlacement                  = eEVegetationBrushPlace_RemoveOther;
    m_fSize                         = 300.0f;
    m_fDensity                      = 0.2f;
    m_fVariation                    = 0.8f;
    m_bUniformDistribution          = false;
    m_enuProbabilityFunction        = eEVegetationBrushProbabilityFunction_Shape;
    m_iProbabilityNoiseOctaves      = 3;
    m_fProbabilityNoiseScale        = 0.01f;
    m_vecProbabilityNoiseModify     = bCVector2(0.0f, 1.0f);
    m_enuProbabilityNoiseTurbulence = bETurbulence_FractalSum;
    m_vecMinScaling                 = bCVector2(0.8f, 0.8f);
    m_vecMaxScaling                 = bCVector2(1.2f, 1.2f);
    m_bAlignRotation                = true;
    m_fRandomRotation               = 0.1f;
    m_ColorSalt                     = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_ColorPepper                   = bCFloatColor(0.6f, 0.6f, 0.6f);
    m_enuColorFunction              = eEVegetationBrushColorFunction_LatticeNoise;
    m_iColorNoiseOctaves            = 3;
    m_fColorNoiseScale              = 0.01f;
    m_vecColorNoiseModify           = bCVector2(0.0f, 1.0f);
    m_enuColorNoiseTurbulence       = bETurbulence_FractalSum;
    m_fRubberRadius                 = 300.0f;
    m_fOpacityCenter                = 1.0f;
    m_fOpacityFalloff               = 0.0f;
    return enuResult;
}

// Copies the state that is not registered as properties: the target, the chosen mesh IDs and the
// enabled flag. A source of another type gets only the base class copy. The decals are not taken
// over, since each brush deletes its own and a shared pointer would be deleted twice. Forgetting
// the last position lets OnMoved act at once, so copying an enabled brush can run a stroke.
TSBool eCVegetationBrush_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCEntityPropertySet::OnCopyFrom(a_Source);
    eCVegetationBrush_PS const * pSource = dynamic_cast<eCVegetationBrush_PS const *>(&a_Source);
    if (!pSource)
        return TSTrue;
    m_Target           = pSource->m_Target;
    m_arrVegetationIDs = pSource->m_arrVegetationIDs;
    m_bEnabled         = pSource->m_bEnabled;
    m_vecLastPosition  = VegetationBrushNowhere();
    m_iSeed            = static_cast<TSI32>(eCTimer::GetInstance().GetTotalTime());
    OnMoved();
    return TSTrue;
}

TSBool eCVegetationBrush_PS::IsEditorRelevant() const
{
    return TSFalse;
}

// The remove mode works with the rubber radius, the other modes with the brush size. OnMoved sizes
// the decals from this value, so the drawn footprint matches the area the stroke covers.
TSF32 eCVegetationBrush_PS::GetFootprintRadius() const
{
    return m_enuMode == eEVegetationBrushMode_Remove ? m_fRubberRadius : m_fSize;
}

// A cube around the entity, reaching the footprint radius to each side; without an entity it lies
// around the origin.
void eCVegetationBrush_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    eCGeometryEntity const * pEntity   = GetGeometryEntity();
    bCVector const           vecCentre = pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f);
    TSF32 const              fRadius   = GetFootprintRadius();
    a_Box                              = bCBox(vecCentre - bCVector(fRadius), vecCentre + bCVector(fRadius));
}

// The matrices are not looked at. OnMoved compares world positions itself, so an update that only
// turns the entity starts no stroke.
void eCVegetationBrush_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    OnMoved();
}

// Forgetting the last position before calling OnMoved makes a click without movement count:
// enabling the brush runs one stroke where it stands. Disabling takes the same path but only
// redraws the footprint, because the stroke needs m_bEnabled.
void eCVegetationBrush_PS::Enable(bool a_bEnable)
{
    m_bEnabled        = a_bEnable;
    m_vecLastPosition = VegetationBrushNowhere();
    m_iSeed           = static_cast<TSI32>(eCTimer::GetInstance().GetTotalTime());
    OnMoved();
}

// Clears the target when given null or a property set without an entity. The mesh IDs are emptied
// in either case, because they are looked up in the target's own meshes and mean nothing for
// another one. Choose the IDs after setting the target, not before.
void eCVegetationBrush_PS::SetCurrentVegetationPS(eCVegetation_PS * a_pVegetation)
{
    eCEntity * pEntity = a_pVegetation ? a_pVegetation->GetEntity() : nullptr;
    if (pEntity)
        m_Target.SetEntity(pEntity);
    else
        m_Target.Clear();
    m_arrVegetationIDs.RemoveAll();
}

// Looks the property set up through the entity on every call instead of keeping a pointer to it.
// The answer is null without an entity or when the entity has no vegetation set, so callers must
// check it.
eCVegetation_PS * eCVegetationBrush_PS::GetCurrentVegetationPS() const
{
    eCEntity * pEntity = m_Target.GetEntity();
    return pEntity ? dynamic_cast<eCVegetation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Vegetation)) : nullptr;
}

bCNoise * eCVegetationBrush_PS::GetProbabilityNoise() const
{
    return VegetationBrushNoise(static_cast<TSI32>(m_enuProbabilityFunction.GetValue()));
}

bCNoise * eCVegetationBrush_PS::GetColorNoise() const
{
    return VegetationBrushNoise(static_cast<TSI32>(m_enuColorFunction.GetValue()));
}

// Maps noise to a chance in 0..1: the modify pair is an offset and a factor. With (0, 1) a
// turbulence of 0.4 stays 0.4; with (0.5, 2) it becomes 1.3 and is cut to 1. The scale is applied
// to the world position, so at 0.01 a distance of 300 spans 3 units of noise. Without a generator
// each position has the full chance.
TSF32 eCVegetationBrush_PS::CalcProbabilityAt(bCNoise const * a_pNoise, TSF32 a_fX, TSF32 a_fZ) const
{
    if (!a_pNoise)
        return 1.0f;
    TSF32 const fTurbulence = a_pNoise->GetTurbulence(
        a_fX * m_fProbabilityNoiseScale, a_fZ * m_fProbabilityNoiseScale, m_iProbabilityNoiseOctaves, 0,
        m_enuProbabilityNoiseTurbulence.GetValue(), bENoiseAmplitude_Frequency, 0.5f);
    return VegetationBrushClamp01(m_vecProbabilityNoiseModify.GetX() +
                                  m_vecProbabilityNoiseModify.GetY() * fTurbulence);
}

// Mixes from salt to pepper by the noise value: with channels of 1.0 and 0.6, a mix of 0.25 gives
// 0.9. As the noise depends on the world position, neighbouring plants get related colours and a
// later stroke with unchanged settings continues the pattern.
void eCVegetationBrush_PS::CalcColorAt(bCFloatColor & a_Color, bCNoise const * a_pNoise, TSF32 a_fX, TSF32 a_fZ) const
{
    TSF32 fValue = 0.0f;
    if (a_pNoise)
        fValue = a_pNoise->GetTurbulence(a_fX * m_fColorNoiseScale, a_fZ * m_fColorNoiseScale, m_iColorNoiseOctaves, 0,
                                         m_enuColorNoiseTurbulence.GetValue(), bENoiseAmplitude_Frequency, 0.5f);
    else if (static_cast<TSI32>(m_enuColorFunction.GetValue()) == 0)
    {
        // Function value 0 takes the salt colour as it is, without the modify pair or the final
        // clamp. Other values without a generator draw a random mix for each call.
        a_Color = m_ColorSalt;
        return;
    }
    else
        fValue = bCMersenneTwister::GetInstance().Rand(0.0f, 1.0f);
    TSF32 const fMix = VegetationBrushClamp01(m_vecColorNoiseModify.GetX() + m_vecColorNoiseModify.GetY() * fValue);
    a_Color          = m_ColorSalt + (m_ColorPepper - m_ColorSalt) * fMix;
    a_Color.Clamp();
}

// The brush owns the decals in m_arrDecals, so they are deleted before the array is emptied.
// Calling this again on an empty array does nothing.
void eCVegetationBrush_PS::DestroyFootprint()
{
    for (TSI32 i = 0; i < m_arrDecals.GetCount(); ++i)
        delete m_arrDecals[i];
    m_arrDecals.RemoveAll();
}

// Runs one step of the brush: redraws the footprint, then applies the current mode. It returns
// early while the entity stands where the last step was made, so repeated matrix updates at one
// spot do not pile up strokes.
void eCVegetationBrush_PS::OnMoved()
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    bCVector const vecPosition = pEntity->GetWorldPosition();
    if (vecPosition == VegetationBrushNowhere() || vecPosition == m_vecLastPosition)
        return;

    if (eCImageResource2 * pImage = eCResource2::GetImage(bCString("Editor_VegetationBrush.tga")))
    {
        pImage->RequestData(eEResourceLoadMode_Direct);
        // The old decals must go before CreateDecals fills the same array, or earlier footprints
        // would stay visible along the path. The side is twice the radius: 600 for a brush of 300.
        DestroyFootprint();
        TSF32 const fSide = 2.0f * GetFootprintRadius();
        if (eCDecalAdmin * pDecals = eCDecalAdmin::GetInstance())
            pDecals->CreateDecals(m_arrDecals, vecPosition, bCVector(0.0f, 1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                                  bCVector(fSide), bCVector2(0.0f, 0.0f), bCVector2(1.0f, 1.0f), pImage, nullptr, true,
                                  0.25f);
    }

    // A stroke needs the brush enabled, at least one mesh ID chosen and a target entity. Otherwise
    // the brush only shows its footprint.
    if (m_bEnabled && m_arrVegetationIDs.GetCount() > 0 && m_Target.GetEntity())
    {
        switch (m_enuMode.GetValue())
        {
        case eEVegetationBrushMode_Place:
            PlaceEntries();
            break;
        case eEVegetationBrushMode_Remove:
            RemoveEntries();
            break;
        case eEVegetationBrushMode_Colorize:
            ColorizeEntries();
            break;
        }
    }
    // Recorded even when no stroke ran, so changing the IDs or the mode at the same spot has no
    // effect until the brush moves or Enable is called.
    m_vecLastPosition = vecPosition;
}

// Spacing is 10 divided by the density, at most half the size and at least 10. Size 300 with
// density 0.2 gives 50; with density 0.01 the 1000 is cut to 150; with density 2 the 5 is raised
// to 10. The lower limit is applied last, so it also holds for brushes smaller than 20.
TSF32 eCVegetationBrush_PS::CalcSpacing(TSF32 a_fSize, TSF32 a_fDensity)
{
    // A density of 0 gives an infinite spacing, so half the size holds.
    TSF32 const fSpacing = 10.0f / a_fDensity;
    TSF32 const fHalf    = a_fSize / 2.0f;
    TSF32 const fM       = fSpacing < fHalf ? fSpacing : fHalf;
    // NaN (from a NaN size) lands on the smallest spacing too.
    return fM >= 10.0f ? fM : 10.0f;
}

// Counts how many squares of the spacing fit into the footprint's bounding square: for size 300
// and spacing 50 the ratio is 12, giving 144. The comparison with the cap is made as double before
// the cast, since a value too large for TSI32 could not be converted.
TSI32 eCVegetationBrush_PS::CalcCandidateCount(TSF32 a_fSize, TSF32 a_fSpacing)
{
    TSF32 const  fRatio   = 2.0f * a_fSize / a_fSpacing;
    double const dSquared = static_cast<double>(fRatio * fRatio);
    // NaN (a NaN size) and values below 1 give the one candidate.
    if (!(dSquared >= 1.0))
        return 1;
    if (dSquared > static_cast<double>(ms_iMaxCandidates))
    {
        g_RKReportDataFault("eCVegetationBrush_PS::CalcDistribution - the footprint makes more than 1,000,000 "
                            "candidates; the scatter is capped",
                            __FILE__, __LINE__);
        return ms_iMaxCandidates;
    }
    return static_cast<TSI32>(dSquared);
}

// Filters the chosen IDs down to those the target still has a mesh for. CalcDistribution relies on
// this when it uses GetMesh on these IDs without a null check, so it must run before each scatter.
void eCVegetationBrush_PS::CollectStrokeIDs(eCVegetation_PS const & a_Target)
{
    m_arrStrokeIDs.RemoveAll();
    for (TSI32 i = 0; i < m_arrVegetationIDs.GetCount(); ++i)
        if (a_Target.GetMesh(m_arrVegetationIDs[i]))
            m_arrStrokeIDs.Add(m_arrVegetationIDs[i]);
}

// Picks one of the stroke's IDs at random; the position plays no part. A single ID is answered
// without drawing a number, and an empty list gives a default ID. Listing an ID twice raises its
// share.
eSVegetationMeshID eCVegetationBrush_PS::CalcMeshDistribution(bCVector2 const &)
{
    TSI32 const iCount = m_arrStrokeIDs.GetCount();
    if (iCount <= 0)
        return eSVegetationMeshID();
    if (iCount == 1)
        return m_arrStrokeIDs[0];
    return m_arrStrokeIDs[bCMersenneTwister::GetInstance().RandCount(iCount)];
}

// Asks for the colour noise once and uses it for the whole array. Only X and Z count, so the
// colour does not depend on the height found later on.
void eCVegetationBrush_PS::CalcColorDistribution(bTValArray<eSBrushEntry> & a_arrEntries)
{
    bCNoise const * pNoise = GetColorNoise();
    for (TSI32 i = 0; i < a_arrEntries.GetCount(); ++i)
    {
        eSBrushEntry & Entry = a_arrEntries[i];
        CalcColorAt(Entry.m_Color, pNoise, Entry.m_vecPosition.GetX(), Entry.m_vecPosition.GetZ());
    }
}

void eCVegetationBrush_PS::ReviseDistribution(bTValArray<eSBrushEntry> &) {}

// Fills the array with candidates at the height of the brush centre; the ground is found
// afterwards. A candidate must pass the circle test, a random draw against its probability and the
// spacing to those already accepted, in that order. Nothing is added without a target, an entity
// or a usable mesh ID.
void eCVegetationBrush_PS::CalcDistribution(bTValArray<eSBrushEntry> & a_arrEntries)
{
    eCVegetation_PS *  pTarget = GetCurrentVegetationPS();
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pTarget || !pEntity)
        return;
    CollectStrokeIDs(*pTarget);
    // An ID list without a filled slot has nothing to place.
    if (m_arrStrokeIDs.IsEmpty())
        return;
    std::srand(static_cast<unsigned>(m_iSeed));
    bCVector const vecCentre = pEntity->GetWorldPosition();
    TSF32 const    fSize     = m_fSize;
    TSI32 const    iShape    = static_cast<TSI32>(m_enuShape.GetValue());

    // A single placement, or a size that is zero, negative or NaN, gives one entry at the centre.
    // This also keeps such sizes away from the divisions by fSize further down.
    if (iShape == eEVegetationBrushShape_Single || !(fSize > 0.0f))
    {
        eSBrushEntry Entry{};
        Entry.m_vecPosition = vecCentre;
        Entry.m_MeshID      = CalcMeshDistribution(bCVector2(vecCentre.GetX(), vecCentre.GetZ()));
        a_arrEntries.Add(Entry);
        CalcColorDistribution(a_arrEntries);
        return;
    }
    if (iShape != eEVegetationBrushShape_Circle && iShape != eEVegetationBrushShape_Rect)
    {
        CalcColorDistribution(a_arrEntries);
        return;
    }

    bCMersenneTwister &   Random   = bCMersenneTwister::GetInstance();
    TSF32 const           fSpacing = CalcSpacing(fSize, m_fDensity);
    bTValArray<bCVector2> arrCandidates;
    if (m_bUniformDistribution)
    {
        // The variation becomes the grid's jitter, and the spacing its cell size. Both must be set
        // before GetPoints, which is asked for the square around the brush; for a round brush the
        // loop below cuts off the corners.
        m_JitteredGrid.SetJitter(m_fVariation);
        m_JitteredGrid.SetCellSize(fSpacing);
        m_JitteredGrid.GetPoints(bCVector2(vecCentre.GetX() - fSize, vecCentre.GetZ() - fSize),
                                 bCVector2(vecCentre.GetX() + fSize, vecCentre.GetZ() + fSize), arrCandidates);
    }
    else
    {
        TSI32 const iCount = CalcCandidateCount(fSize, fSpacing);
        arrCandidates.SetCount(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
        {
            // Positions are drawn from the bounding square for either shape. A round brush keeps
            // about 79 percent of them, the area ratio of circle and square, so some 113 of 144
            // candidates reach the probability test.
            TSF32 const fX   = vecCentre.GetX() + Random.Rand(-fSize, fSize);
            TSF32 const fZ   = vecCentre.GetZ() + Random.Rand(-fSize, fSize);
            arrCandidates[i] = bCVector2(fX, fZ);
        }
    }

    // The pointer may lead to a generator that the colour noise uses as well, so the colour noise
    // must not be requested before the loop below has finished.
    bCNoise const * pNoise  = GetProbabilityNoise();
    bool const      bCircle = iShape == eEVegetationBrushShape_Circle;
    bool const      bShapeFactor =
        static_cast<TSI32>(m_enuProbabilityFunction.GetValue()) == eEVegetationBrushProbabilityFunction_Shape;
    TSF32 const fSizeSq     = fSize * fSize;
    TSF32       fMaxSpacing = 0.0f;
    // The largest spacing sets the cell size: if the widest mesh needs 60, cells are 120 wide,
    // enough for two such meshes side by side.
    for (TSI32 i = 0; i < m_arrStrokeIDs.GetCount(); ++i)
        fMaxSpacing = std::max(fMaxSpacing, pTarget->GetMesh(m_arrStrokeIDs[i])->GetMinSpacing());
    VegetationBrushSpacing Spacing(*pTarget, 2.0f * fMaxSpacing);
    for (TSI32 c = 0; c < arrCandidates.GetCount(); ++c)
    {
        bCVector2 const & Q   = arrCandidates[c];
        TSF32 const       fDX = vecCentre.GetX() - Q.GetX();
        TSF32 const       fDZ = vecCentre.GetZ() - Q.GetY();
        TSF32 const       fSq = fDX * fDX + fDZ * fDZ;
        if (bCircle && fSq > fSizeSq)
            continue;
        // The mesh is chosen before the tests because the spacing check needs to know which one
        // would stand here.
        eSVegetationMeshID const MeshID = CalcMeshDistribution(Q);
        TSF32 const              fDraw  = Random.Rand(0.0f, 1.0f);
        // The chance is 1 unless noise or the shape lowers it. For a size of 300, a round brush
        // gives 0.5 at distance 150, so plants thin out towards the rim; a rectangular one
        // multiplies both axes, giving 0.25 at 150 by 150. With noise active the shape factor is
        // not applied.
        TSF32                    fP     = 1.0f;
        if (pNoise)
            fP = CalcProbabilityAt(pNoise, Q.GetX(), Q.GetY());
        else if (bShapeFactor)
            fP = bCircle ? 1.0f - std::sqrt(fSq) / fSize
                         : (1.0f - std::fabs(fDZ) / fSize) * (1.0f - std::fabs(fDX) / fSize);
        if (fDraw > fP)
            continue;
        eCVegetation_Mesh const * pMesh = pTarget->GetMesh(MeshID);
        bCVector const            vecAt(Q.GetX(), vecCentre.GetY(), Q.GetY());
        if (!Spacing.IsFree(vecAt, pMesh ? pMesh->GetMinSpacing() : 0.0f, a_arrEntries))
            continue;
        eSBrushEntry Entry{};
        Entry.m_vecPosition = vecAt;
        // Holds only until FindWorldPosAndNormal, which replaces the normal of each entry it
        // keeps.
        Entry.m_vecNormal   = bCVector(0.0f, -1.0f, 0.0f);
        Entry.m_MeshID      = MeshID;
        // Called before the entry is appended, so GetCount is the index the entry is about to get.
        Spacing.Add(vecAt, a_arrEntries.GetCount());
        a_arrEntries.Add(Entry);
    }
    // Colours come after the loop, since asking for the colour noise may switch the algorithm of
    // the very generator the probabilities were read from. A classic Perlin probability with an
    // improved Perlin colour would otherwise be mixed up halfway.
    CalcColorDistribution(a_arrEntries);
}

// Replaces each candidate's position and normal with those of the ground polygon hit by a vertical
// ray, and removes candidates without usable ground. It has to run between CalcDistribution and
// InsertEntries, which takes both values as they are.
void eCVegetationBrush_PS::FindWorldPosAndNormal(bTValArray<eSBrushEntry> & a_arrEntries)
{
    eCIterator Iterator;
    Iterator.SetCamera(eCRuntimeState::sGetCurrentCamera());
    eEPropertySetType const arrTypes[] = {eEPropertySetType_Mesh, static_cast<eEPropertySetType>(106)};
    TSF32 const             fSize      = m_fSize;
    // Goes backwards so that removing an entry shifts only those already handled.
    for (TSI32 i = a_arrEntries.GetCount() - 1; i >= 0; --i)
    {
        eSBrushEntry &    Entry = a_arrEntries[i];
        bCVector const &  vecAt = Entry.m_vecPosition;
        // The ray runs from one brush size above the centre's height to one below. With a centre
        // at height 100 and size 300 it spans 400 down to -200; ground outside that span is not
        // found and the candidate is dropped. A small brush on steep land therefore places fewer
        // plants.
        bCUnitedRay const Probe(bCStretch(vecAt + bCVector(0.0f, fSize, 0.0f), vecAt - bCVector(0.0f, fSize, 0.0f)));
        bool              bKeep = false;
        if (Iterator.TraceRayNearestHit(Probe, static_cast<eIterator::eEHitSubType>(47), arrTypes,
                                        std::numeric_limits<TSF32>::max()) &&
            Iterator.GetIteratorReportCount() > 0)
        {
            eCCollisionDesc * pDesc = Iterator.AccessIteratorReportAtIndex(0).GetCollisionPSReport();
            // A hit without a polygon gives no ground: dropped like a miss.
            if (auto * pPoly = dynamic_cast<eCPolyGeometryCollisionDesc *>(pDesc))
            {
                bCVector const vecPoint  = pPoly->GetWorldIntersectionPoint(Probe, 0);
                bCVector const vecNormal = pPoly->GetWorldPolygon(0).CalcNormal();
                // Refuses steep and downward-facing polygons. For a unit normal, a Y of 0.2 is a
                // slope of about 78 degrees, so walls and ceilings get no plants.
                if (vecNormal.GetY() >= 0.2f)
                {
                    Entry.m_vecPosition = vecPoint;
                    Entry.m_vecNormal   = vecNormal;
                    bKeep               = true;
                }
            }
        }
        if (!bKeep)
            a_arrEntries.RemoveAt(i);
    }
}

// Turns each entry into a grid node with rotation, scale and packed colour. The placement setting
// becomes two flags for the grid: DistanceSelf sends neither, DistanceOther sets only the one for
// all meshes, and RemoveOther sets that and the one for removing others. The final spacing
// decision against plants already in place is left to the grid.
void eCVegetationBrush_PS::InsertEntries(bTValArray<eSBrushEntry> & a_arrEntries)
{
    eCVegetation_PS * pTarget = GetCurrentVegetationPS();
    if (!pTarget || !pTarget->GetGrid())
        return;
    TSI32 const  iPlacement = static_cast<TSI32>(m_enuPlacement.GetValue());
    TSBool const bAllMeshes =
        iPlacement == eEVegetationBrushPlace_DistanceOther || iPlacement == eEVegetationBrushPlace_RemoveOther;
    TSBool const        bRemoveOthers = iPlacement == eEVegetationBrushPlace_RemoveOther;
    bCMersenneTwister & Random        = bCMersenneTwister::GetInstance();
    // Brings a frame whose Z axis is up into the world's Y-up convention.
    bCMatrix3 matAxes;
    matAxes.AccessXAxis() = bCVector(1.0f, 0.0f, 0.0f);
    matAxes.AccessYAxis() = bCVector(0.0f, 0.0f, 1.0f);
    matAxes.AccessZAxis() = bCVector(0.0f, -1.0f, 0.0f);
    for (TSI32 i = 0; i < a_arrEntries.GetCount(); ++i)
    {
        eSBrushEntry const & Entry = a_arrEntries[i];
        bCMatrix3            matFrame;
        // Aligned plants take their frame from the ground normal, the others get a fixed frame
        // with Z pointing up. That fixed frame multiplied by matAxes gives the identity, so with
        // all three angles at 0 an unaligned plant stands without any rotation.
        if (m_bAlignRotation)
        {
            bCMatrix matLook;
            matLook.SetIdentity();
            matLook.LookAt(Entry.m_vecNormal);
            matFrame.SetMatrix(matLook);
        }
        else
        {
            matFrame.AccessXAxis() = bCVector(1.0f, 0.0f, 0.0f);
            matFrame.AccessYAxis() = bCVector(0.0f, 0.0f, -1.0f);
            matFrame.AccessZAxis() = bCVector(0.0f, 1.0f, 0.0f);
        }
        // Angles are in radians. The first two tilt the plant by at most m_fRandomRotation, where
        // 0.1 is about 5.7 degrees; the third covers a full turn. The rotation must come before
        // the multiplication by matAxes, since the angles refer to the frame whose Z axis is up.
        TSF32 const fYaw   = Random.Rand(-m_fRandomRotation, m_fRandomRotation);
        TSF32 const fPitch = Random.Rand(-m_fRandomRotation, m_fRandomRotation);
        TSF32 const fRoll  = Random.Rand(0.0f, 6.28318530717958647692f);
        matFrame.RotateLocal(bCEulerAngles(fYaw, fPitch, fRoll));
        matFrame.Multiply(matAxes);

        eSVegetationNodeEntry Node{};
        Node.m_MeshID         = Entry.m_MeshID;
        Node.m_arrPosition[0] = Entry.m_vecPosition.GetX();
        Node.m_arrPosition[1] = Entry.m_vecPosition.GetY();
        Node.m_arrPosition[2] = Entry.m_vecPosition.GetZ();
        bCQuaternion quatFrame;
        quatFrame.SetQuaternion(matFrame);
        // Normalized so that rounding in the matrix steps does not reach the stored rotation.
        quatFrame.Normalize();
        Node.m_arrRotation[0] = quatFrame.GetX();
        Node.m_arrRotation[1] = quatFrame.GetY();
        Node.m_arrRotation[2] = quatFrame.GetZ();
        Node.m_arrRotation[3] = quatFrame.GetW();
        // The two scale values are drawn independently, each from its own component of the minimum
        // and maximum, so a plant's proportions vary as well as its size.
        Node.m_arrScale[0]    = Random.Rand(m_vecMinScaling.GetX(), m_vecMaxScaling.GetX());
        Node.m_arrScale[1]    = Random.Rand(m_vecMinScaling.GetY(), m_vecMaxScaling.GetY());
        bCFloatColor Colour   = Entry.m_Color;
        // Clamped for the same reason as in ColorizeEntries: the channels go into bytes next.
        // Alpha is set to 255.
        Colour.Clamp();
        Node.m_u32Color = bCByteAlphaColor(Colour, 255).GetColor_ARGB_8888();
        pTarget->GetGrid()->InsertEntryCheckSpacing(Node, bAllMeshes, bRemoveOthers);
        pTarget->UpdateBounds();
    }
}

// Runs a whole placing stroke. A random scatter takes a fresh seed from the clock each time, while
// a uniform one keeps the seed set when the brush was enabled or copied.
void eCVegetationBrush_PS::PlaceEntries()
{
    if (!m_bUniformDistribution)
        m_iSeed = static_cast<TSI32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    bTValArray<eSBrushEntry> arrEntries;
    CalcDistribution(arrEntries);
    FindWorldPosAndNormal(arrEntries);
    InsertEntries(arrEntries);
    // Updates the target's entity once, after all insertions, rather than for each plant.
    if (eCEntity * pTarget = m_Target.GetEntity())
        pTarget->UpdateAll(TSFalse);
}

// Removes entries within the rubber radius on the ground plane; height plays no part. Passing the
// chosen IDs limits the stroke to those meshes, and OnMoved makes sure that list is not empty. The
// bounds are refreshed afterwards because the outermost plants may be gone.
void eCVegetationBrush_PS::RemoveEntries()
{
    eCVegetation_PS *  pTarget = GetCurrentVegetationPS();
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pTarget || !pTarget->GetGrid() || !pEntity)
        return;
    bCVector const & vecPosition = pEntity->GetWorldPosition();
    pTarget->GetGrid()->RemoveEntries(bCVector2(vecPosition.GetX(), vecPosition.GetZ()), m_fRubberRadius,
                                      &m_arrVegetationIDs);
    pTarget->UpdateBounds();
}

// Blends new colours into existing plants without moving them, which is why no bounds are updated.
// The collected pointers lead to the grid's own entries, so nothing may be inserted into or
// removed from the grid while they are in use.
void eCVegetationBrush_PS::ColorizeEntries()
{
    eCVegetation_PS *  pTarget = GetCurrentVegetationPS();
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pTarget || !pTarget->GetGrid() || !pEntity)
        return;
    TSF32 const fSize = m_fSize;
    // No footprint, no stroke: the weight would be 0 / 0.
    if (!(fSize > 0.0f))
        return;
    bCVector const & vecPosition = pEntity->GetWorldPosition();
    bCVector2 const  vecCentre(vecPosition.GetX(), vecPosition.GetZ());
    TSF32 const      fSizeSq = fSize * fSize;

    bTValArray<eCVegetation_GridNode *> arrNodes;
    // Works in two steps: first the nodes of the grid for this circle, then within each node the
    // entries of the chosen meshes.
    pTarget->GetGrid()->CollectGridNodes(arrNodes, vecCentre, fSize);
    bCNoise const * pNoise = GetColorNoise();
    for (TSI32 n = 0; n < arrNodes.GetCount(); ++n)
    {
        bTValArray<eSVegetationNodeEntry *> arrEntries;
        arrNodes[n]->CollectEntries(arrEntries, vecCentre, fSize, &m_arrVegetationIDs);
        for (TSI32 e = 0; e < arrEntries.GetCount(); ++e)
        {
            eSVegetationNodeEntry & Entry    = *arrEntries[e];
            TSF32 const             fDX      = Entry.m_arrPosition[0] - vecCentre.GetX();
            TSF32 const             fDZ      = Entry.m_arrPosition[2] - vecCentre.GetY();
            // Cutting the squared distance at the squared size keeps the weight from going below 0
            // for an entry just outside the circle.
            TSF32 const             fQ       = std::min(fDX * fDX + fDZ * fDZ, fSizeSq);
            // The weight falls with the squared distance, so it stays high near the centre: at 150
            // of 300 it is 67500 / 90000 = 0.75. With a centre opacity of 1 and a falloff opacity
            // of 0, the new colour then counts 75 percent and the stored one 25.
            TSF32 const             fW       = (fSizeSq - fQ) / fSizeSq;
            TSF32 const             fOpacity = m_fOpacityFalloff + fW * (m_fOpacityCenter - m_fOpacityFalloff);
            bCFloatColor            New;
            CalcColorAt(New, pNoise, Entry.m_arrPosition[0], Entry.m_arrPosition[2]);
            bCByteAlphaColor Stored;
            Stored.SetColor_ARGB_8888(Entry.m_u32Color);
            bCFloatColor Blend = New * fOpacity + bCFloatColor(Stored) * (1.0f - fOpacity);
            // Weights outside 0..1 would wrap in the byte conversion.
            Blend.Clamp();
            // Written straight into the grid's entry, so the next stroke blends on top of this
            // result and repeated strokes move the colour closer to the new one. The stored alpha
            // is replaced by 255.
            Entry.m_u32Color = bCByteAlphaColor(Blend, 255).GetColor_ARGB_8888();
        }
    }
}

#ifndef TS_VEGETATIONBRUSH_PS_H_INCLUDED
#define TS_VEGETATIONBRUSH_PS_H_INCLUDED

// eCVegetationBrush_PS (type 53): an editing brush for painted vegetation.
// It sits on its own entity, names a target vegetation component by its
// entity and a list of the target's mesh IDs, and acts whenever its entity
// moves to a new position while it is enabled: it places new entries
// within Size (scattered at random or on the jittered grid, thinned by the
// probability function and the meshes' MinSpacing, set on the ground found
// by a vertical probe and inserted under the placement rule), removes
// entries within RubberRadius, or recolours those within Size (Colorize,
// weighted from OpacityCenter at the centre to OpacityFalloff at the edge).
// A stroke's random draws come from the shared generator; the seed (the
// tick count, unless the distribution is uniform) goes to the C library's. Every handled
// move projects "Editor_VegetationBrush.tga" as footprint decals around the
// brush, of size 2r (r: RubberRadius in remove mode, else Size).
//
// The probability and colour values map the shared noise generators (or,
// for the colour, a uniform random number) through the modify pair (x
// added, y multiplying) and are clamped to 0..1; the colour blends from
// ColorSalt (0) to ColorPepper (1). Selecting a noise kind sets the shared
// generator's algorithm, so a noise is chosen right before a batch of
// points uses it.
//
// Own stream part: u16 1; every setting travels as a property. Main thread
// only; the shared noise and random generators are not locked.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_noise.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/environment/ts_jitteredgrid.h"
#include "engine/components/environment/ts_vegetation_types.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class eCDecal;
class eCVegetation_PS;
class eCVegetation_Mesh;

TS_DECLARE_PROPERTY_ENUM(bENoiseTurbulence)

enum eEVegetationBrushMode : TSI32
{
    eEVegetationBrushMode_Place    = 0,
    eEVegetationBrushMode_Remove   = 1,
    eEVegetationBrushMode_Colorize = 2
};
TS_DECLARE_PROPERTY_ENUM(eEVegetationBrushMode)

enum eEVegetationBrushShape : TSI32
{
    eEVegetationBrushShape_Circle = 0,
    eEVegetationBrushShape_Rect   = 1,
    eEVegetationBrushShape_Single = 2
};
TS_DECLARE_PROPERTY_ENUM(eEVegetationBrushShape)

// How a new entry treats entries that stand within its spacing.
enum eEVegetationBrushPlace : TSI32
{
    eEVegetationBrushPlace_DistanceSelf  = 0, // same mesh only; a conflict drops the new one
    eEVegetationBrushPlace_DistanceOther = 1, // every mesh; a conflict drops the new one
    eEVegetationBrushPlace_RemoveOther   = 2  // other meshes are removed, the same mesh drops it
};
TS_DECLARE_PROPERTY_ENUM(eEVegetationBrushPlace)

enum eEVegetationBrushProbabilityFunction : TSI32
{
    eEVegetationBrushProbabilityFunction_None                         = 0,
    eEVegetationBrushProbabilityFunction_Shape                        = 1,
    eEVegetationBrushProbabilityFunction_LatticeNoise                 = 2,
    eEVegetationBrushProbabilityFunction_LatticeNoise_Improved        = 3,
    eEVegetationBrushProbabilityFunction_CellNoise                    = 4,
    eEVegetationBrushProbabilityFunction_ValueNoise                   = 5,
    eEVegetationBrushProbabilityFunction_ValueNoise_Gradient          = 6,
    eEVegetationBrushProbabilityFunction_ValueNoise_GradientValue     = 7,
    eEVegetationBrushProbabilityFunction_ValueNoise_SparseConvolusion = 8,
    eEVegetationBrushProbabilityFunction_ValueNoise_ValueConvolusion  = 9
};
TS_DECLARE_PROPERTY_ENUM(eEVegetationBrushProbabilityFunction)

// No value 0: a stored 0 leaves the colour at ColorSalt.
enum eEVegetationBrushColorFunction : TSI32
{
    eEVegetationBrushColorFunction_Random                       = 1,
    eEVegetationBrushColorFunction_LatticeNoise                 = 2,
    eEVegetationBrushColorFunction_LatticeNoise_Improved        = 3,
    eEVegetationBrushColorFunction_CellNoise                    = 4,
    eEVegetationBrushColorFunction_ValueNoise                   = 5,
    eEVegetationBrushColorFunction_ValueNoise_Gradient          = 6,
    eEVegetationBrushColorFunction_ValueNoise_GradientValue     = 7,
    eEVegetationBrushColorFunction_ValueNoise_SparseConvolusion = 8,
    eEVegetationBrushColorFunction_ValueNoise_ValueConvolusion  = 9
};
TS_DECLARE_PROPERTY_ENUM(eEVegetationBrushColorFunction)

class ENGINE_EXPORT eCVegetationBrush_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCVegetationBrush_PS, eCEntityPropertySet, eEPropertySetType_VegetationBrush)

public:
    static constexpr TSI32 ms_iDefaultSeed = 665;
    // A random scatter never draws more candidates than this; a larger
    // footprint is capped with a fault line.
    static constexpr TSI32 ms_iMaxCandidates = 1000000;

    // One candidate of a place stroke: during the scatter x and z of the
    // candidate at the brush's height with the normal (0, -1, 0), after the
    // ground probe the ground point and its normal.
    struct eSBrushEntry
    {
        bCVector           m_vecPosition;
        bCVector           m_vecNormal;
        eSVegetationMeshID m_MeshID;
        bCFloatColor       m_Color;
    };

    // The spacing of a stroke's candidates: 10 / density, at most half the
    // size, and never below 10.
    static TSF32 CalcSpacing(TSF32 a_fSize, TSF32 a_fDensity);
    // The random candidates of a square of half-side a_fSize at that
    // spacing: (2 size / spacing) squared, truncated, at least 1, at most
    // ms_iMaxCandidates.
    static TSI32 CalcCandidateCount(TSF32 a_fSize, TSF32 a_fSpacing);

public:
    eCVegetationBrush_PS();
    ~eCVegetationBrush_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   IsEditorRelevant() const override; // false
    // A cube around the entity's origin, half-size RubberRadius in remove
    // mode, else Size.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void OnUpdatedWorldMatrix(bCMatrix const & a_matOld, bCMatrix const & a_matNew) override;

public:
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEVegetationBrushMode>, Mode, m_enuMode)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEVegetationBrushShape>, Shape, m_enuShape)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEVegetationBrushPlace>, Placement, m_enuPlacement)
    TS_PROPERTYSET_ACCESSORS(TSF32, Size, m_fSize)
    TS_PROPERTYSET_ACCESSORS(TSF32, Density, m_fDensity)
    TS_PROPERTYSET_ACCESSORS(TSF32, Variation, m_fVariation)
    TS_PROPERTYSET_ACCESSORS(bool, UniformDistribution, m_bUniformDistribution)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEVegetationBrushProbabilityFunction>, ProbabilityFunction,
                             m_enuProbabilityFunction)
    TS_PROPERTYSET_ACCESSORS(TSI32, ProbabilityNoiseOctaves, m_iProbabilityNoiseOctaves)
    TS_PROPERTYSET_ACCESSORS(TSF32, ProbabilityNoiseScale, m_fProbabilityNoiseScale)
    TS_PROPERTYSET_ACCESSORS(bCVector2, ProbabilityNoiseModify, m_vecProbabilityNoiseModify)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<bENoiseTurbulence>, ProbabilityNoiseTurbulence,
                             m_enuProbabilityNoiseTurbulence)
    TS_PROPERTYSET_ACCESSORS(bCVector2, MinScaling, m_vecMinScaling)
    TS_PROPERTYSET_ACCESSORS(bCVector2, MaxScaling, m_vecMaxScaling)
    TS_PROPERTYSET_ACCESSORS(bool, AlignRotation, m_bAlignRotation)
    TS_PROPERTYSET_ACCESSORS(TSF32, RandomRotation, m_fRandomRotation)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, ColorSalt, m_ColorSalt)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, ColorPepper, m_ColorPepper)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEVegetationBrushColorFunction>, ColorFunction, m_enuColorFunction)
    TS_PROPERTYSET_ACCESSORS(TSI32, ColorNoiseOctaves, m_iColorNoiseOctaves)
    TS_PROPERTYSET_ACCESSORS(TSF32, ColorNoiseScale, m_fColorNoiseScale)
    TS_PROPERTYSET_ACCESSORS(bCVector2, ColorNoiseModify, m_vecColorNoiseModify)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<bENoiseTurbulence>, ColorNoiseTurbulence, m_enuColorNoiseTurbulence)
    TS_PROPERTYSET_ACCESSORS(TSF32, RubberRadius, m_fRubberRadius)
    TS_PROPERTYSET_ACCESSORS(TSF32, OpacityCenter, m_fOpacityCenter)
    TS_PROPERTYSET_ACCESSORS(TSF32, OpacityFalloff, m_fOpacityFalloff)

public:
    // Stores the flag, forgets the last position, takes the timer's total
    // time as the seed and handles a move at once: enabling paints where
    // the brush stands.
    void  Enable(bool a_bEnable);
    bool  IsEnabled() const { return m_bEnabled; }
    void  SetSeed(TSI32 a_iSeed) { m_iSeed = a_iSeed; }
    TSI32 GetSeed() const { return m_iSeed; }
    // The target becomes the component's entity (none for null); the ID
    // list is emptied, as IDs only mean something within one component.
    void                             SetCurrentVegetationPS(eCVegetation_PS * a_pVegetation);
    eCVegetation_PS *                GetCurrentVegetationPS() const;
    bTObjArray<eSVegetationMeshID> & GetVegetationIDs() { return m_arrVegetationIDs; }

    // The value functions; both clamped to 0..1.
    TSF32 CalcProbabilityAt(bCNoise const * a_pNoise, TSF32 a_fX, TSF32 a_fZ) const;
    void  CalcColorAt(bCFloatColor & a_Color, bCNoise const * a_pNoise, TSF32 a_fX, TSF32 a_fZ) const;
    // The shared generator the function names (its algorithm set), or null.
    bCNoise * GetProbabilityNoise() const;
    bCNoise * GetColorNoise() const;

    // The stages of a place stroke, over one list of candidates: the
    // scatter (thinned by the probability and the meshes' spacing, with
    // mesh IDs and colours), the ground probe and the insertion into the
    // target's grid under the placement rule.
    void CalcDistribution(bTValArray<eSBrushEntry> & a_arrEntries);
    void ReviseDistribution(bTValArray<eSBrushEntry> & a_arrEntries);
    // A mesh ID of the list whose slot in the target holds a mesh (as the
    // stroke's scatter found them): drawn among them with two or more, else
    // the one; invalid when none does.
    eSVegetationMeshID CalcMeshDistribution(bCVector2 const & a_vecPosition);
    void               CalcColorDistribution(bTValArray<eSBrushEntry> & a_arrEntries);
    // Each entry is probed from size above to size below its position
    // against the meshes of the scene; no hit, a hit without a polygon or
    // ground whose normal's up part is below 0.2 drops it.
    void FindWorldPosAndNormal(bTValArray<eSBrushEntry> & a_arrEntries);
    void InsertEntries(bTValArray<eSBrushEntry> & a_arrEntries);

    eCJitteredGrid const &        GetJitteredGrid() const { return m_JitteredGrid; }
    bTValArray<eCDecal *> const & GetFootprintDecals() const { return m_arrDecals; }
    bCVector const &              GetLastPosition() const { return m_vecLastPosition; }

protected:
    void OnMoved();
    // The place stroke: the three stages over a new list, then the target
    // entity updated.
    void   PlaceEntries();
    void   RemoveEntries();
    void   ColorizeEntries();
    void   Invalidate();
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    void DestroyFootprint();
    // The meshes of the ID list whose slots hold one, made once per stroke.
    void                           CollectStrokeIDs(eCVegetation_PS const & a_Target);
    bTValArray<eSVegetationMeshID> m_arrStrokeIDs;
    TSF32                          GetFootprintRadius() const;

    bTPropertyContainer<eEVegetationBrushMode>                m_enuMode;
    bTPropertyContainer<eEVegetationBrushShape>               m_enuShape;
    bTPropertyContainer<eEVegetationBrushPlace>               m_enuPlacement;
    TSF32                                                     m_fSize                = 300.0f;
    TSF32                                                     m_fDensity             = 0.2f;
    TSF32                                                     m_fVariation           = 0.8f;
    bool                                                      m_bUniformDistribution = false;
    bTPropertyContainer<eEVegetationBrushProbabilityFunction> m_enuProbabilityFunction;
    TSI32                                                     m_iProbabilityNoiseOctaves = 3;
    TSF32                                                     m_fProbabilityNoiseScale   = 0.01f;
    bCVector2                                                 m_vecProbabilityNoiseModify;
    bTPropertyContainer<bENoiseTurbulence>                    m_enuProbabilityNoiseTurbulence;
    bCVector2                                                 m_vecMinScaling;
    bCVector2                                                 m_vecMaxScaling;
    bool                                                      m_bAlignRotation  = true;
    TSF32                                                     m_fRandomRotation = 0.1f;
    bCFloatColor                                              m_ColorSalt;
    bCFloatColor                                              m_ColorPepper;
    bTPropertyContainer<eEVegetationBrushColorFunction>       m_enuColorFunction;
    TSI32                                                     m_iColorNoiseOctaves = 3;
    TSF32                                                     m_fColorNoiseScale   = 0.01f;
    bCVector2                                                 m_vecColorNoiseModify;
    bTPropertyContainer<bENoiseTurbulence>                    m_enuColorNoiseTurbulence;
    TSF32                                                     m_fRubberRadius   = 300.0f;
    TSF32                                                     m_fOpacityCenter  = 1.0f;
    TSF32                                                     m_fOpacityFalloff = 0.0f;

    TSI32                          m_iSeed    = ms_iDefaultSeed;
    bool                           m_bEnabled = false;
    eCJitteredGrid                 m_JitteredGrid;
    bTObjArray<eSVegetationMeshID> m_arrVegetationIDs;
    bCVector                       m_vecLastPosition;
    eCEntityProxy                  m_Target;
    bTValArray<eCDecal *>          m_arrDecals;
};

#endif

/*
 * Passes a candidate whose focus position lies inside a box laid out along the axes of the
 * source's frame, and scores it by its weighted closeness to the box's centre. The box and the
 * axis weights are properties, the box being stored as text through its own converter; OnFilter
 * reads both on each call and changes neither.
 */
#include "game/focus/ts_focusboxfilter2.h"

#include <cmath>
#include <cstdio>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    // The box's text: its minimum and its maximum corner, six numbers
    // "%g; %g; %g; %g; %g; %g".
    class gCFocusBoxText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCRange3 const & a_Box, bCString & a_strText)
        {
            bCVector const & vecMin = a_Box.GetMin();
            bCVector const & vecMax = a_Box.GetMax();
            a_strText.Format("%g; %g; %g; %g; %g; %g", static_cast<double>(vecMin[0]), static_cast<double>(vecMin[1]),
                             static_cast<double>(vecMin[2]), static_cast<double>(vecMax[0]),
                             static_cast<double>(vecMax[1]), static_cast<double>(vecMax[2]));
        }
        static TSBool TextToValue(bCString const & a_strText, bCRange3 & a_Box)
        {
            float arrValues[6] = {};
            if (std::sscanf(a_strText.GetText(), " %f ; %f ; %f ; %f ; %f ; %f", &arrValues[0], &arrValues[1],
                            &arrValues[2], &arrValues[3], &arrValues[4], &arrValues[5]) != 6)
                return TSFalse;
            // sscanf also accepts "inf" and "nan" as numbers. They are refused before a_Box is
            // written, so a failed read leaves the box as it was.
            for (float const fValue : arrValues)
                if (!std::isfinite(fValue))
                    return TSFalse;
            a_Box.SetMinMax(bCVector(arrValues[0], arrValues[1], arrValues[2]),
                            bCVector(arrValues[3], arrValues[4], arrValues[5]));
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusInteractBoxFilter2, gCFocusInteractFilter2)
{
    TS_PROPERTY_MEMBER_CONV(gCFocusInteractBoxFilter2, m_Box, gCFocusBoxText, "Box");
    TS_PROPERTY_MEMBER(gCFocusInteractBoxFilter2, m_vecAxisScore, "AxisScore");
}

gCFocusInteractBoxFilter2::gCFocusInteractBoxFilter2()
{
    // With both corners at zero, only a candidate exactly at the frame's origin can pass.
    m_Box.SetMinMax(bCVector(0.0f), bCVector(0.0f));
}

gCFocusInteractBoxFilter2::~gCFocusInteractBoxFilter2() = default;

bool gCFocusInteractBoxFilter2::OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection,
                                         eCGeometryEntity * a_pCandidate, TSF32 * a_pScore, bCMatrix const *)
{
    if (!a_pPosition || !a_pDirection || !a_pCandidate)
        return false;
    bCMatrix matFrame = a_pDirection->GetWorldMatrix();
    // The origin must be in place before the inversion, since the inverse is what carries world
    // positions into the box's space.
    matFrame.ModifyTranslation(GetFocusPosition(a_pPosition));
    matFrame.Invert();
    bCVector const vecLocal = GetFocusPosition(a_pCandidate).GetTransformed(matFrame);

    TSF32            fRaw = 0.0f;
    bool             bPass;
    bCVector const & vecMin  = m_Box.GetMin();
    bCVector const & vecMax  = m_Box.GetMax();
    bool             bInside = true;
    // Both ends count as inside. The negated test also turns away a NaN coordinate, which fails
    // every comparison.
    for (TSI32 i = 0; i < 3; ++i)
        if (!(vecLocal[i] >= vecMin[i] && vecLocal[i] <= vecMax[i]))
            bInside = false;
    if (!bInside)
        bPass = false;
    else if (m_vecAxisScore.GetSquareMagnitude() == 0.0f)
    {
        fRaw  = 1.0f;
        bPass = true;
    }
    else
    {
        bCVector const vecOffset  = vecLocal - m_Box.GetCenter();
        bCVector const vecSize    = vecMax - vecMin;
        bCVector const vecWeights = m_vecAxisScore.GetNormalized();
        // Each axis adds its full weight at the centre and nothing at a face: with x from 0 to 4
        // and weights (1, 0, 0), a local x of 3 gives 1 - 1 / 2 = 0.5. A flat axis is skipped, as
        // it would divide by zero.
        for (TSI32 i = 0; i < 3; ++i)
            if (vecSize[i] > 0.0f)
                fRaw += vecWeights[i] * (1.0f - std::fabs(vecOffset[i]) / (vecSize[i] * 0.5f));
        // A candidate inside the box is still refused when its sum is 0 or less, as on a face of
        // the only weighted axis.
        bPass = fRaw > 0.0f;
    }
    // Written for a refused candidate too, but not after the null return above.
    if (a_pScore)
        *a_pScore = fRaw;
    return bPass;
}

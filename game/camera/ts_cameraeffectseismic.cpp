/*
 * Shakes the main camera with a sum of sine waves, one per source. RunEffect settles the timing
 * and the radii, scales the summed offset by a time factor, a distance factor and the record's
 * weight, and moves the main camera. If the document asks for it, the resulting pose also goes
 * back into the camera state. The elapsed time is only read from the running record, not advanced
 * here.
 */
#include "game/camera/ts_cameraeffectseismic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_camerastate.h"

namespace
{
    // The sources are read and written as objects, never as text: the
    // text is their count.
    template <typename A> struct SSeismicArrayText
    {
        static void ValueToText(A const & a_arrValue, bCString & a_strText)
        {
            a_strText = "Array[";
            a_strText += bCString(std::to_string(a_arrValue.GetCount()).c_str());
            a_strText += "]";
        }
        static TSBool TextToValue(bCString const &, A &) { return TSFalse; }
    };
} // namespace

// --- gCCameraEffectSeismicSource ----------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCameraEffectSeismicSource, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCCameraEffectSeismicSource, m_vecAmplitude, "Amplitude", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectSeismicSource, m_fFrequency, "Frequency", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectSeismicSource, m_fAdditionalWarmUpTime, "AdditionalWarmUpTime", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectSeismicSource, m_fAdditionalCoolDownTime, "AdditionalCoolDownTime", "", "",
                       bEPropertyType_Default, 0);
}

gCCameraEffectSeismicSource::gCCameraEffectSeismicSource() = default;

gCCameraEffectSeismicSource::~gCCameraEffectSeismicSource() = default;

// --- gCCameraEffectSeismicArray -----------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCameraEffectSeismicArray, gCCameraEffectBase)
{
    TS_PROPERTY_MEMBER(gCCameraEffectSeismicArray, m_fLookAtDistance, "LookAtDistance", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCameraEffectSeismicArray, m_fLookAtDistorsion, "LookAtDistorsion", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCameraEffectSeismicArray, m_arrSeismicSources,
                            SSeismicArrayText<bTRefPropertyArray<gCCameraEffectSeismicSource *>>, "SeismicSources");
}

gCCameraEffectSeismicArray::gCCameraEffectSeismicArray() = default;

gCCameraEffectSeismicArray::~gCCameraEffectSeismicArray() = default;

TSF32 gCCameraEffectSeismicArray::GetDistanceFactor(TSF32 a_fDistance, TSF32 a_fInner, TSF32 a_fOuter)
{
    // Both radii must be above 0 for the distance to count; otherwise the shake has full strength
    // everywhere.
    if (!(a_fInner > 0.0f && a_fOuter > 0.0f))
        return 1.0f;
    if (a_fDistance >= a_fOuter)
        return 0.0f;
    if (a_fDistance >= a_fInner && a_fOuter > a_fInner)
    {
        // With inner 10 and outer 30, distance 25 gives (30 - 15) / 20 = 0.75. Distance 15 gives
        // 1.25, which is not taken, so the result stays at 1.
        TSF32 const k = (a_fOuter - (a_fDistance - a_fInner)) / (a_fOuter - a_fInner);
        if (k < 1.0f)
            return k;
    }
    return 1.0f;
}

TSF32 gCCameraEffectSeismicArray::GetTimeFactor(TSF32 a_fElapsed, TSF32 a_fDuration, TSF32 a_fWarmUp, TSF32 a_fCoolDown)
{
    TSF32 h = 1.0f;
    // For elapsed times from 0 on, a warm-up of 0 never enters this branch, so nothing is divided
    // by zero.
    if (a_fElapsed < a_fWarmUp)
        h = std::min(a_fElapsed / a_fWarmUp, 1.0f);
    // Duration 10, cool-down 2 and elapsed 9 give 1 / 2 = 0.5. Where both ramps overlap in a short
    // effect, the smaller one wins.
    if (a_fCoolDown > a_fDuration - a_fElapsed)
        h = std::min(h, (a_fDuration - a_fElapsed) / a_fCoolDown);
    return h;
}

TSBool gCCameraEffectSeismicArray::RunEffect(gSCameraState & a_State, gSRunningCameraEffect & a_Running)
{
    if (!GetActive())
        return TSFalse;
    // A record value of 0 is a real override: a warm-up of 0 removes the document's fade-in, while
    // -1 keeps it.
    auto const  Effective = [](TSF32 a_fOverride, TSF32 a_fOwn) { return a_fOverride >= 0.0f ? a_fOverride : a_fOwn; };
    TSF32 const D         = Effective(a_Running.Duration, GetDuration());
    TSF32 const W         = Effective(a_Running.WarmUp, GetWarmUpTime());
    TSF32 const C         = Effective(a_Running.CoolDown, GetCoolDownTime());
    TSF32 const Ri        = Effective(a_Running.InnerRadius, GetInnerRadius());
    TSF32 const Ro        = Effective(a_Running.OuterRadius, GetOuterRadius());
    TSF32 const t         = a_Running.Elapsed;
    // A frame at exactly the duration still runs, but with a cool-down its time factor is 0 and
    // the camera stays put.
    if (t > D)
        return TSFalse;

    bCVector const              vecCamera = a_State.Frame.Pose.GetTranslation();
    gCCameraAdmin const * const pAdmin    = gCCameraAdmin::GetInstance();
    bCVector const              vecListener =
        pAdmin && pAdmin->IsFixCameraActive() ? vecCamera : a_State.Target.TargetSpace.GetTranslation();
    // The radii are tested here as well so that the distance is only computed when it matters.
    TSF32 const g = Ri > 0.0f && Ro > 0.0f
                        ? GetDistanceFactor((vecListener - a_Running.Origin.GetTranslation()).GetMagnitude(), Ri, Ro)
                        : 1.0f;
    TSF32 const f = GetTimeFactor(t, D, W, C) * g;
    // Going on is needed at the very start: with a warm-up, elapsed 0 has strength 0, and
    // answering false would end the effect before it began.
    if (!(f > 0.0f))
        return TSTrue;

    bCVector vecOffset(0.0f, 0.0f, 0.0f);
    for (TSI32 i = 0; i < m_arrSeismicSources.GetCount(); ++i)
    {
        gCCameraEffectSeismicSource const * const pSource = m_arrSeismicSources[i];
        if (!pSource)
            continue;
        TSF32       q = 1.0f;
        TSF32 const w = pSource->GetAdditionalWarmUpTime();
        TSF32 const c = pSource->GetAdditionalCoolDownTime();
        // The source's own fade multiplies with the effect's. At time 1, an effect warm-up of 2
        // and a source warm-up of 4 give 0.5 * 0.25 = 0.125 of the amplitude, at a distance factor
        // of 1.
        if (w > 0.0f && w > t)
            q = std::min(1.0f, t / w);
        if (c > 0.0f && c > D - t)
            q = std::min(q, (D - t) / c);
        // The frequency counts full waves per unit of elapsed time: frequency 2 at time 0.125 is a
        // quarter wave, the first peak.
        TSF32 const a = t * g_f2PI * pSource->GetFrequency();
        TSF32 const s = sinf(a);
        vecOffset += pSource->GetAmplitude() * s * (q * f);
    }
    vecOffset *= a_Running.Weight;

    bCVector const vecShaken = vecCamera + vecOffset;
    // The offset enters the look-at point a second time, scaled by the distortion, so the camera
    // turns as well as shifts. With distortion 0 and a positive look-at distance it keeps its
    // direction.
    bCVector const vecLookAt =
        vecShaken + vecOffset * m_fLookAtDistorsion + a_State.Frame.Pose.GetZAxis() * m_fLookAtDistance;
    eCApplication * const pApplication = eCApplication::GetInstance();
    eCCameraBase * const  pMain        = pApplication ? pApplication->GetMainCamera() : nullptr;
    if (!pMain)
        return TSTrue;
    pMain->SetPosition(vecShaken);
    pMain->LookAt(vecLookAt);
    pMain->UpdateViewport(TSTrue);
    if (!GetUpdateCameraData())
        return TSTrue;
    if (pMain->GetGfxCamera() && eCGfxAdmin::GetInstance())
    {
        // The view matrix maps the world into camera space, so its inverse is the camera's pose in
        // the world.
        a_State.Frame.Pose = pMain->GetViewMatrix().GetInverted();
        return TSTrue;
    }
    // A main camera that computes no view (a headless run): the pose is
    // the shaken look-at frame itself, upright.
    bCVector const vecView = vecLookAt - vecShaken;
    // A look-at point equal to the position gives no direction to normalize; the old rotation then
    // stays and only the translation changes.
    if (vecView.GetSquareMagnitude() > 0.0f)
    {
        a_State.Frame.Pose.SetIdentity();
        a_State.Frame.Pose.LookAt(vecView.GetNormalized(), bCVector(0.0f, 1.0f, 0.0f));
    }
    // The translation is written last because SetIdentity above would clear it.
    a_State.Frame.Pose.ModifyTranslation(vecShaken);
    return TSTrue;
}

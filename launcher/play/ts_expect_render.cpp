/*
 * Compares what the engine holds and drew with the expectations a play script states, one set of
 * functions per kind of expectation. A reader turns the words of a script line into a step, a
 * check compares that step with the live engine state, and a third function words what was wanted.
 * The step is all they share: the name, count and further numbers a reader stores must sit where
 * the check and the wording look for them. A check answers an empty string when the expectation
 * holds and otherwise the text of what it found. The table at the end ties each set to its word,
 * and its accessor is the way in from outside.
 */
#include "launcher/play/ts_playexpect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/components/environment/ts_billboard.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/environment/ts_rendercontextspeedtreebb.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/illumination/ts_hemisphere_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/particles/ts_decal_ps.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/session/ts_session.h"
#include "launcher/play/ts_playfinders.h"
#include "launcher/play/ts_playparse.h"

// The expectations of what the frames drew: the weather and its lights,
// vegetation, particles, decals, the sky, rain, shadows, image effects,
// trees and billboards.

namespace
{
    // expect weather

    TSBool PlayReadWeather(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                           aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // The kind's own word at index 2 is counted too, so 3 means two values and 4 means that
        // the zones were given as well. With fewer than two words the unsigned subtraction wraps
        // to a huge number, which the test below refuses.
        std::size_t const uArgs     = a_arrWords.size() - 2;
        // The zones start at -1, which the parsing range 0 to 4096 can't yield, so -1 later tells
        // that they were left out.
        TSI64             i64States = 0, i64Environments = 0, i64Zones = -1;
        // The count is tested first: the || stops there on a wrong number of words, so indexes 3
        // to 5 are read only when those words exist.
        if ((uArgs != 3 && uArgs != 4) || !PlayParseUnsigned(a_arrWords[3], 0, 4096, i64States) ||
            !PlayParseUnsigned(a_arrWords[4], 0, 4096, i64Environments) ||
            (uArgs == 4 && !PlayParseUnsigned(a_arrWords[5], 0, 4096, i64Zones)))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // The step has one integer, so the other two numbers travel as floats. Up to 4096 they are
        // held exactly, and the casts back in the check and the wording give the same numbers.
        a_Step.m_iValue       = static_cast<TSI32>(i64States);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Environments);
        a_Step.m_arrValues[1] = static_cast<TSF32>(i64Zones);
        return TSTrue;
    }

    // Compares the counts first and the time second, so a wrong count is reported without the
    // times. The found and wanted counts are built as texts of the same form, for example "5 3" or
    // "5 3 2" with zones, which lets one comparison cover both cases and gives the answer for a
    // mismatch as well.
    std::string PlayCheckWeather(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The module holds what its file gave, and its day time is the
        // world clock's.
        eCWeatherAdmin const * pWeather = eCWeatherAdmin::GetInstance();
        gCClock_PS const *     pClock   = gCSession::GetWorldClock();
        if (!pWeather)
            return "no weather module";
        if (!pClock)
            return "no world clock";
        // Both times are brought to whole minutes, with a year of 365 days. Year 1, day 2, 12:30
        // gives (365 + 2) * 1440 + 750 = 529230.
        TSI64 const i64Clock = (static_cast<TSI64>(pClock->GetYear()) * 365 + pClock->GetDay()) * 1440 +
                               pClock->GetHour() * 60 + pClock->GetMinute();
        TSF64 const dDays      = static_cast<TSF64>(pWeather->GetCurrentDayTime());
        // The weather's time is in days, so 2.5 becomes 3600 minutes. The floor cuts a partly
        // elapsed minute off, as the clock's hours and minutes do.
        TSI64 const i64Weather = static_cast<TSI64>(std::floor(dDays * 1440.0));
        TSI64 const i64Apart   = i64Clock > i64Weather ? i64Clock - i64Weather : i64Weather - i64Clock;
        bool const  bZones     = a_Step.m_arrValues[1] >= 0.0f;
        std::string strFound   = std::to_string(pWeather->GetWeatherStatesCount()) + " " +
                               std::to_string(pWeather->GetWeatherEnvironmentCount());
        std::string strWanted =
            std::to_string(a_Step.m_iValue) + " " + std::to_string(static_cast<TSI32>(a_Step.m_arrValues[0]));
        // Zones go into both texts or into neither. Adding them to one alone would make every
        // comparison fail.
        if (bZones)
        {
            strFound += std::string(" ") + std::to_string(pWeather->GetWeatherZoneCount());
            strWanted += std::string(" ") + std::to_string(static_cast<TSI32>(a_Step.m_arrValues[1]));
        }
        if (strFound != strWanted)
            return strFound;
        // One minute of difference is let through, because a day time a hair below a full minute
        // floors to the minute before: 3629.999 gives 3629 against the clock's 3630.
        if (i64Apart > 1)
            return strFound + " at day time " +
                   PlayClockText(static_cast<TSI32>(i64Weather / 1440), static_cast<TSI32>(i64Weather % 1440)) +
                   ", the clock's " +
                   PlayClockText(static_cast<TSI32>(pClock->GetDay()),
                                 static_cast<TSI32>(pClock->GetHour() * 60 + pClock->GetMinute()));
        return std::string();
    }

    // Leaves the zones out when the step holds the -1 for "not given", following the same test as
    // the check.
    std::string PlayExpectedWeather(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue) + " " + std::to_string(static_cast<TSI32>(a_Step.m_arrValues[0])) +
               (a_Step.m_arrValues[1] >= 0.0f
                    ? std::string(" ") + std::to_string(static_cast<TSI32>(a_Step.m_arrValues[1]))
                    : std::string()) +
               " at the clock's day time";
    }

    // expect vegetation

    std::string PlayCheckVegetation(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The plants the entity's vegetation holds, and that the last
        // frame's drawing found some of its cells in view.
        eCVegetation_PS const * pVegetation =
            PlayComponentOf<eCVegetation_PS const>(a_Step.m_strName, eEPropertySetType_Vegetation);
        // An entity whose vegetation has no grid gets the same answer as a missing one, since
        // there are no cells to count.
        if (!pVegetation || !pVegetation->GetGrid())
            return "no entity of that name with vegetation";
        eCVegetation_Grid const & Grid   = *pVegetation->GetGrid();
        TSI64                     i64All = 0;
        // The plants are summed cell by cell. A cell may have no node, and such a cell adds
        // nothing.
        for (TSI32 i = 0; i < Grid.GetCellCount(); ++i)
            if (eCVegetation_GridNode const * pNode = Grid.GetNodeAt(i))
                i64All += pNode->GetEntryCount();
        std::string const strFound = std::to_string(i64All);
        if (i64All != a_Step.m_iValue)
            return strFound;
        // Reached only with the right number of plants, so this answer tells a drawing problem
        // from a wrong count. The test applies to a wanted count of 0 as well.
        if (pVegetation->GetVisibleGridNodeCount() == 0)
            return strFound + ", none of them in view";
        return std::string();
    }

    std::string PlayExpectedVegetation(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " holding " + std::to_string(a_Step.m_iValue) + " plants, some in view";
    }

    // expect particles

    std::string PlayCheckParticles(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        // A killed entity counts as absent even if the scene still finds it by name. No scene, no
        // entity and no particle set all end in a null set and so in one answer.
        eCEntityPropertySet * pSet =
            pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Particle) : nullptr;
        // The lookup gives the base type, so the kind is tested before the static_cast below,
        // which does no check of its own.
        if (!pSet || !pSet->IsKindOf(&eCParticle_PS::GetThisType()))
            return "no entity of that name with particles";
        TSI32 const iCount = static_cast<eCParticle_PS *>(pSet)->GetParticleCount();
        // The count must match exactly: 12 wanted and 11 held answers "11".
        if (iCount == a_Step.m_iValue)
            return std::string();
        return std::to_string(iCount);
    }

    std::string PlayExpectedParticles(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " holding " + std::to_string(a_Step.m_iValue) + " particles";
    }

    // expect decals

    std::string PlayCheckDecals(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        eCEntityPropertySet * pSet =
            pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Decal) : nullptr;
        if (!pSet || !pSet->IsKindOf(&eCDecal_PS::GetThisType()))
            return "no entity of that name with decals";
        // Reached only after the type test above, on which the cast relies.
        TSI32 const iCount = static_cast<eCDecal_PS *>(pSet)->GetDecals().GetCount();
        if (iCount != a_Step.m_iValue)
            return std::to_string(iCount);
        // Decals held are drawn: the admin's last view drew some.
        eCDecalAdmin const * pAdmin = eCDecalAdmin::GetInstance();
        // The draw count comes from the admin and not from this entity's set, so it tells that
        // decals were drawn, not whose. With 0 held and 0 wanted there is nothing to draw, and the
        // admin isn't asked.
        if (iCount > 0 && (!pAdmin || pAdmin->GetLastDrawCount() == 0))
            return std::to_string(iCount) + ", none drawn";
        return std::string();
    }

    std::string PlayExpectedDecals(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " holding " + std::to_string(a_Step.m_iValue) + " decals, drawn";
    }

    // expect sky

    std::string PlayCheckSky(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCSkydome_PS const * pSky = PlayWorldComponent<eCSkydome_PS>(eEPropertySetType_Skydome);
        if (!pSky)
            return "no sky dome on the world entity";
        TSU32 const u32Drawn = pSky->GetDomePrimitivesDrawn();
        // Compared as unsigned, the type of the dome's counter. An exact match is needed, so a
        // dome that drew nothing passes only when 0 was asked for.
        return u32Drawn == static_cast<TSU32>(a_Step.m_iValue) ? std::string() : std::to_string(u32Drawn);
    }

    std::string PlayExpectedSky(aCPlayScript::SStep const & a_Step)
    {
        return "dome drawing " + std::to_string(a_Step.m_iValue) + " primitives in the last frame";
    }

    // expect rain

    std::string PlayCheckRain(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCPrecipitation_PS const * pRain = PlayWorldComponent<eCPrecipitation_PS>(eEPropertySetType_Precipitation);
        if (!pRain)
            return "no precipitation on the world entity";
        TSI32 const       iAlive   = pRain->GetNumParticlesAlive();
        std::string const strFound = std::to_string(iAlive);
        // The wanted number is a lower bound, unlike the exact counts of the other kinds: with 200
        // wanted, 350 live particles pass and 199 answer "199".
        if (iAlive < a_Step.m_iValue)
            return strFound;
        // Live particles alone don't show on screen, so some must have reached the billboards too.
        // With none alive, which gets here only when 0 was wanted, this test is skipped.
        if (iAlive > 0 && pRain->GetBillboards().GetBillboardRenderCount() == 0)
            return strFound + ", none of them given to the billboards";
        return std::string();
    }

    std::string PlayExpectedRain(aCPlayScript::SStep const & a_Step)
    {
        return "of at least " + std::to_string(a_Step.m_iValue) + " live particles";
    }

    // expect shadows

    std::string PlayCheckShadows(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCIlluminationAdmin const * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
        if (!pAdmin)
            return "no illumination module";
        eCIlluminationAdmin::eSFrameShadows const Frame = pAdmin->GetFrameShadows();
        // Three things must hold together: the exact number of split passes, one mask update and
        // one mask set. The mask part is fixed and not taken from the step, so it is required even
        // when 0 passes are wanted.
        if (Frame.m_u32SplitPasses == static_cast<TSU32>(a_Step.m_iValue) && Frame.m_u32MaskUpdates == 1 &&
            Frame.m_u32MasksSet == 1)
            return std::string();
        // All three numbers are given, so the answer shows which part failed: "4 passes and 0 of 1
        // masks" means that the passes ran but the mask wasn't set.
        return std::to_string(Frame.m_u32SplitPasses) + " passes and " + std::to_string(Frame.m_u32MasksSet) + " of " +
               std::to_string(Frame.m_u32MaskUpdates) + " masks";
    }

    std::string PlayExpectedShadows(aCPlayScript::SStep const & a_Step)
    {
        return "of " + std::to_string(a_Step.m_iValue) + " cascade passes and 1 of 1 masks in the last frame";
    }

    // expect imageeffect

    std::string PlayCheckImageEffect(aCPlayScript::SStep const & a_Step, aSPlayFrame const & a_Frame)
    {
        eCImageFilterAdmin * const pFilters = eCImageFilterAdmin::GetInstance();
        eCImageEffect * const      pEffect  = pFilters ? pFilters->GetActiveEffect() : nullptr;
        // No effect, or no filter admin, becomes the word "none", so a script can ask for the
        // absence of an effect by the same name comparison.
        std::string const strActive = pEffect ? std::string(pEffect->GetFileTitleA().GetText()) : std::string("none");
        if (strActive != a_Step.m_strName)
            return strActive;
        // The names agree by now, so a null effect means that "none" was wanted. There is no scene
        // filter to look for then, and the draw test below must be skipped.
        if (!pEffect)
            return std::string();
        // The frame record holds the scene draw counter at two moments. A rise from one to the
        // other proves that the effect was used and not merely set active; equal values mean that
        // it stayed idle.
        return a_Frame.m_u32SceneDrawsNow > a_Frame.m_u32SceneDrawsBefore
                   ? std::string()
                   : strActive + ", its scene filter idle in the last frame";
    }

    std::string PlayExpectedImageEffect(aCPlayScript::SStep const & a_Step)
    {
        // "none" stands alone, as the check asks for no drawing in that case.
        return a_Step.m_strName == "none" ? a_Step.m_strName : a_Step.m_strName + " drawing the last frame";
    }

    // expect overlay

    // The overlay drawn over the finished frame (a black screen) and how
    // far it is blended in, in per cent; "none" 0 without one.
    std::string PlayCheckOverlay(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCImageFilterAdmin * const pFilters = eCImageFilterAdmin::GetInstance();
        eCImageEffect * const      pOverlay = pFilters ? pFilters->GetActiveOverlayEffect() : nullptr;
        std::string const strName = pOverlay ? std::string(pOverlay->GetFileTitleA().GetText()) : std::string("none");
        // Rounded, not cut off, so that a blend of 0.289 reads 29 and not 28. An overlay can only
        // have come from a non-null admin, which makes the call on pFilters valid in this branch.
        TSI32 const       iPercent =
            pOverlay ? static_cast<TSI32>(std::lround(pFilters->GetOverlayBlendValue() * 100.0f)) : 0;
        // Name and per cent must both match. A script that wants no overlay therefore has to give
        // "none" with 0, the pair produced above when there is none.
        if (strName == a_Step.m_strName && iPercent == a_Step.m_iValue)
            return std::string();
        return strName + " at " + std::to_string(iPercent) + " per cent";
    }

    std::string PlayExpectedOverlay(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " at " + std::to_string(a_Step.m_iValue) + " per cent";
    }

    // expect trees

    TSBool PlayReadTrees(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs    = a_arrWords.size() - 2;
        TSI64             i64Trees = 0, i64Uploads = 0;
        // Exactly two values must follow the kind's word. The || keeps the indexes 3 and 4 from
        // being read when the number of words is wrong.
        if (uArgs != 3 || !PlayParseUnsigned(a_arrWords[3], 0, 1 << 30, i64Trees) ||
            !PlayParseUnsigned(a_arrWords[4], 0, 1 << 30, i64Uploads))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // The trees take the step's integer and the uploads its first float. The check and the
        // wording below cast that float back to an unsigned number.
        a_Step.m_iValue       = static_cast<TSI32>(i64Trees);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Uploads);
        return TSTrue;
    }

    std::string PlayCheckTrees(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCSpeedTreeAdmin const * pTrees = eCSpeedTreeAdmin::GetInstance();
        if (!pTrees)
            return "no tree module";
        eCSpeedTreeAdmin::SFrameRecord const & Record     = pTrees->GetFrameRecord();
        TSU32 const                            u32Uploads = static_cast<TSU32>(a_Step.m_arrValues[0]);
        // Trees and wind uploads must both match exactly. The draw calls aren't part of the
        // expectation and appear only in the answer, where they help to judge a mismatch: "120 in
        // 4 draws, 2 wind uploads".
        if (Record.m_u32Trees == static_cast<TSU32>(a_Step.m_iValue) && Record.m_u32WindUploads == u32Uploads)
            return std::string();
        return std::to_string(Record.m_u32Trees) + " in " + std::to_string(Record.m_u32DrawCalls) + " draws, " +
               std::to_string(Record.m_u32WindUploads) + " wind uploads";
    }

    std::string PlayExpectedTrees(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue) + " drawn and " +
               std::to_string(static_cast<TSU32>(a_Step.m_arrValues[0])) + " wind uploads in the last frame";
    }

    // expect billboards

    std::string PlayCheckBillboards(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCBillboardAdmin const * pBillboards = eCBillboardAdmin::GetInstance();
        if (!pBillboards)
            return "no billboard module";
        TSU32 const u32Batches = pBillboards->GetLastBatchCount();
        TSU32 const u32Draws   = pBillboards->GetLastDrawCount();
        // The batch count must match, and batches that were formed must also have led to at least
        // one draw. With 3 wanted, 3 batches in 0 draws fail. With 0 batches the draws don't
        // matter.
        if (u32Batches == static_cast<TSU32>(a_Step.m_iValue) && (u32Batches == 0 || u32Draws > 0))
            return std::string();
        return std::to_string(u32Batches) + " batches in " + std::to_string(u32Draws) + " draws";
    }

    std::string PlayExpectedBillboards(aCPlayScript::SStep const & a_Step)
    {
        return "drawn in " + std::to_string(a_Step.m_iValue) + " batches in the last frame";
    }

    // expect farbillboards

    std::string PlayCheckFarBillboards(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // Asked of the class itself, so there is no instance to test for null as in the checks of
        // the other admins.
        TSU32 const u32Draws = eCRenderContextSpeedTreeBB::GetFrameDraws();
        if (u32Draws == static_cast<TSU32>(a_Step.m_iValue))
            return std::string();
        return std::to_string(u32Draws) + " draws";
    }

    std::string PlayExpectedFarBillboards(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue) + " far-tree billboard draws in the last frame";
    }

    // expect light

    TSBool PlayReadLight(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // 6 stands for the kind's word, the light's name, three colours and the tolerance, that
        // is, eight words in all.
        std::size_t const         uArgs         = a_arrWords.size() - 2;
        // The order matters: the position found here is stored in the step, and the check takes 0
        // as the sun, 2 as the sky and the rest as the ambient. Moving a name means changing the
        // check with it.
        static char const * const s_arrLights[] = {"sun", "ambient", "sky"};
        // The name is looked up only when the number of words is right. A wrong number gives the
        // end of the list, the same result as an unknown name, so one test covers both.
        auto const itLight = uArgs == 6 ? std::find(std::begin(s_arrLights), std::end(s_arrLights), a_arrWords[3])
                                        : std::end(s_arrLights);
        bool       bRead   = itLight != std::end(s_arrLights);
        // Reads red, green, blue and the tolerance from the words 4 to 7 into the values 0 to 3,
        // and stops at the first that isn't a number or is below 0. The values are written
        // straight into the step, so a refused line may leave some of them set.
        for (std::size_t u = 0; bRead && u < 4; ++u)
            bRead = PlayParseFloat(a_arrWords[4 + u], a_Step.m_arrValues[u]) && a_Step.m_arrValues[u] >= 0.0f;
        if (!bRead)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        // For "sky 0.2 0.3 0.5 0.01" the name is kept for the wording, the integer becomes 2, and
        // the four numbers are already in place.
        a_Step.m_iValue  = static_cast<TSI32>(itLight - std::begin(s_arrLights));
        return TSTrue;
    }

    std::string PlayCheckLight(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The weather writes the lights of the hour each frame: the sun and
        // the general ambient of the world's hemisphere, the sky's colour
        // of its blended state.
        bCFloatColor Found;
        // The sky's colour comes from the weather module and the other two from the hemisphere on
        // the world entity, so each light needs only its own source to exist.
        if (a_Step.m_iValue == 2)
        {
            eCWeatherAdmin const * pWeather = eCWeatherAdmin::GetInstance();
            if (!pWeather)
                return "no weather module";
            Found = pWeather->GetCurrentStates().SkyColor;
        }
        else
        {
            eCHemisphere_PS const * pHemisphere = PlayWorldComponent<eCHemisphere_PS>(eEPropertySetType_Hemisphere);
            if (!pHemisphere)
                return "no hemisphere light on the world entity";
            Found = a_Step.m_iValue == 0 ? pHemisphere->GetSunLight() : pHemisphere->GetGeneralAmbient();
        }
        TSF32 const arrFound[3] = {Found.GetRed(), Found.GetGreen(), Found.GetBlue()};
        bool        bNear       = true;
        for (std::size_t u = 0; u < 3; ++u)
            bNear = bNear && std::fabs(arrFound[u] - a_Step.m_arrValues[u]) <= a_Step.m_arrValues[3];
        if (bNear)
            return std::string();
        char acText[96];
        // The size given to snprintf bounds the text: very large values are cut short instead of
        // running past the buffer.
        std::snprintf(acText, sizeof(acText), "%.3f %.3f %.3f", static_cast<double>(arrFound[0]),
                      static_cast<double>(arrFound[1]), static_cast<double>(arrFound[2]));
        return acText;
    }

    std::string PlayExpectedLight(aCPlayScript::SStep const & a_Step)
    {
        char acText[128];
        // The format begins with a space because the text is put right behind the light's name, as
        // in "sun 0.500 0.400 0.300 within 0.050".
        std::snprintf(acText, sizeof(acText), " %.3f %.3f %.3f within %.3f", static_cast<double>(a_Step.m_arrValues[0]),
                      static_cast<double>(a_Step.m_arrValues[1]), static_cast<double>(a_Step.m_arrValues[2]),
                      static_cast<double>(a_Step.m_arrValues[3]));
        return a_Step.m_strName + acText;
    }

    // The kinds of this subject: a new kind is its functions above and one
    // line here (ts_playexpect.h).
    aSPlayExpectKind const g_arrKinds[] = {
        {"weather", PlayReadWeather, "the weather states, the weather environments and the zones", 0, PlayCheckWeather,
         PlayExpectedWeather},
        {"vegetation", PlayReadNameCount, "an entity and the plants it holds", 1 << 30, PlayCheckVegetation,
         PlayExpectedVegetation},
        {"particles", PlayReadNameCount, "an entity and the particles it holds", 1 << 30, PlayCheckParticles,
         PlayExpectedParticles},
        {"decals", PlayReadNameCount, "an entity and the decals it holds", 1 << 30, PlayCheckDecals,
         PlayExpectedDecals},
        {"sky", PlayReadCount, "the primitives the dome drew", 1 << 30, PlayCheckSky, PlayExpectedSky},
        {"rain", PlayReadCount, "the fewest live particles", 1 << 30, PlayCheckRain, PlayExpectedRain},
        {"shadows", PlayReadCount, "the cascade's split passes", 1 << 30, PlayCheckShadows, PlayExpectedShadows},
        {"imageeffect", PlayReadName, "the name of the image effect the frames are drawn through (none: no effect)", 0,
         PlayCheckImageEffect, PlayExpectedImageEffect},
        {"overlay", PlayReadNameCount,
         "the name of the overlay drawn over the frame and its blend in per cent (none 0: no overlay)", 100,
         PlayCheckOverlay, PlayExpectedOverlay},
        {"trees", PlayReadTrees, "the tree instances drawn and the wind uploads of the last frame", 0, PlayCheckTrees,
         PlayExpectedTrees},
        {"billboards", PlayReadCount, "the batches the queued billboards were drawn in", 1 << 30, PlayCheckBillboards,
         PlayExpectedBillboards},
        {"farbillboards", PlayReadCount, "the far trees' billboard draws of the last frame", 1 << 30,
         PlayCheckFarBillboards, PlayExpectedFarBillboards},
        {"light", PlayReadLight,
         "sun, ambient or sky, its red, green and blue and the tolerance of each (none below 0)", 0, PlayCheckLight,
         PlayExpectedLight}};
} // namespace

// Hands over the start of the table and its length. The length is taken from the array itself, so
// a line added above is included without a change here.
aSPlayExpectTable PlayExpectRenderKinds()
{
    return {g_arrKinds, std::size(g_arrKinds)};
}

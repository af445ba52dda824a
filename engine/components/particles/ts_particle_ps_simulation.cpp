// The emitter's frame: ticks, births, moves, collisions and the values of a
// particle over its life.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/core/ts_node.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

namespace
{
    // Shared by every emitter in the process and only ever counted up here, once for each call of
    // CappedTicks that has to cut its count.
    TSI32 s_iParticleTickCapReports = 0;

    // Supplies spawn points on an animated mesh. While it is null, an emitter whose mesh node
    // carries an Animation property set gets no points and so bears nothing.
    eCParticle_PS::FMeshPoints s_pfnParticleAnimationPoints = nullptr;

    TSF32 ParticleRand01()
    {
        return bCMersenneTwister::GetInstance().Rand(0.0f, 1.0f);
    }

    // The fraction of (repeats + 1) passes over the relative time.
    TSF32 ParticleScaleTime(TSF32 a_fRepeats, TSF32 a_fRelative)
    {
        // One pass (no repeats, the usual scale) between its ends: the
        // passes are 1 x the age, the age itself, their truncation +0 and
        // the time less +0 the time, without the product and the rounding's
        // conversions on the way of every look-up. With repeats the test
        // would fall either way from one particle to the next, so they take
        // the rounding.
        if (a_fRepeats == 0.0f && a_fRelative > 0.0f && a_fRelative < 1.0f)
            return a_fRelative;
        // With 2 repeats there are 3 passes: at relative age 0.5 that makes 1.5 passes, and the
        // result is 0.5, the middle of the second pass. A product that comes out whole wraps to 0,
        // so a relative age of exactly 1 reads the start of the curve and not its end.
        TSF32 const fPasses = (a_fRepeats + 1.0f) * a_fRelative;
        return fPasses - std::trunc(fPasses);
    }

    // The vector turned by the rotation of the Euler angles, as
    // bCMatrix3::SetToRotation builds it and bCVector::operator*= applies it
    // (row vector), without the matrix in between.
    // The sine and cosine of an angle; a zero's (of either sign) are the
    // zero itself and 1, exactly the library's, without its call: a
    // revolution most often turns about one axis alone.
    inline void ParticleSinCos(TSF32 a_fAngle, TSF32 & a_fSin, TSF32 & a_fCos)
    {
        if (a_fAngle == 0.0f)
        {
            a_fSin = a_fAngle;
            a_fCos = 1.0f;
            return;
        }
        a_fSin = std::sin(a_fAngle);
        a_fCos = std::cos(a_fAngle);
    }

    // Roll about Z is applied first, then pitch about X, then yaw about Y, with the angles in
    // radians. A yaw of 90 degrees alone takes the arm (1, 0, 0) to (0, 0, -1). The arm is changed
    // in place and is relative to the centre of the turn, which the caller subtracts before and
    // adds back after.
    void ParticleRevolve(bCVector & a_vecArm, TSF32 a_fYaw, TSF32 a_fPitch, TSF32 a_fRoll)
    {
        TSF32 fSY, fCY, fSP, fCP, fSR, fCR;
        ParticleSinCos(a_fYaw, fSY, fCY);
        ParticleSinCos(a_fPitch, fSP, fCP);
        ParticleSinCos(a_fRoll, fSR, fCR);
        TSF32 const m00 = fCR * fCY + fSY * fSP * fSR;
        TSF32 const m01 = fSR * fCP;
        TSF32 const m02 = fSR * fSP * fCY - fSY * fCR;
        TSF32 const m10 = fCR * fSY * fSP - fCY * fSR;
        TSF32 const m11 = fCR * fCP;
        TSF32 const m12 = fSY * fSR + fCR * fSP * fCY;
        TSF32 const m20 = fSY * fCP;
        TSF32 const m21 = -fSP;
        TSF32 const m22 = fCY * fCP;
        TSF32 const fX  = a_vecArm.GetX();
        TSF32 const fY  = a_vecArm.GetY();
        TSF32 const fZ  = a_vecArm.GetZ();
        a_vecArm.SetVector(fX * m00 + fY * m10 + fZ * m20, fX * m01 + fY * m11 + fZ * m21,
                           fX * m02 + fY * m12 + fZ * m22);
    }

    // The texture cells of the sheet as the drawing tells them apart: a
    // side of at most ms_iMaxCellsPerAxis cells, the product in 64 bits and
    // held below the 32-bit limit (a full sheet has 2^32 cells), so that
    // subdivisions read from a document never overflow.
    TSI32 ParticleCells(TSI32 a_iU, TSI32 a_iV)
    {
        // A side with n subdivisions has n + 1 cells, and zero or a negative number counts as one
        // cell. Subdivisions of 3 and 1 give 4 * 2 = 8 cells. The result is therefore at least 1,
        // so the index of the last cell, cells - 1, is never negative.
        auto const Side = [](TSI32 a_iSubdivisions) -> TSI64
        { return a_iSubdivisions <= 0 ? 1 : std::min(a_iSubdivisions, eCParticle_PS::ms_iMaxCellsPerAxis - 1) + 1; };
        TSI64 const iCells = Side(a_iU) * Side(a_iV);
        return static_cast<TSI32>(std::min<TSI64>(iCells, std::numeric_limits<TSI32>::max()));
    }

    // The cells a frame runs over when no scale sets it, and whether it
    // blends between them: fixed for the emitter, so a tick takes them once.
    struct SParticleFrames
    {
        // Both ends are cell indices and both belong to the run.
        TSI32 m_iFirst;
        TSI32 m_iLast;
        bool  m_bBlend;
    };

    // A start below zero becomes cell 0, and an end past the sheet becomes its last cell: with 3
    // by 3 subdivisions there are 16 cells, so an end of 20 becomes 15.
    SParticleFrames ParticleFramesOf(TSI32 a_iU, TSI32 a_iV, TSI32 a_iStart, TSI32 a_iEnd, bool a_bBlend)
    {
        TSI32 const iCells = ParticleCells(a_iU, a_iV);
        TSI32 const iFirst = a_iStart > 0 ? a_iStart : 0;
        TSI32 const iLast  = a_iEnd >= iCells ? iCells - 1 : a_iEnd;
        return SParticleFrames{iFirst, iLast, a_bBlend};
    }

    // The frame at a relative age: the first cell's at the start, on to
    // the last one's (half a cell on when the cells do not blend).
    inline TSF32 ParticleFrameAt(SParticleFrames const & a_Frames, TSF32 a_fRelative)
    {
        // A run of a single cell is answered with the plain cell number, without the half cell
        // that a longer run may add.
        if (a_Frames.m_iFirst == a_Frames.m_iLast)
            return static_cast<TSF32>(a_Frames.m_iFirst);
        // For cells 0 to 15 at relative age 0.5 this gives 7.5, and 8.0 when the cells do not
        // blend.
        TSF32 fFrame = static_cast<TSF32>(a_Frames.m_iFirst) +
                       a_fRelative * static_cast<TSF32>(a_Frames.m_iLast - a_Frames.m_iFirst);
        if (!a_Frames.m_bBlend)
            fFrame += 0.5f;
        // Near the end of life the added half would pass the last cell: 15 + 0.5 is brought back
        // to 15 here.
        if (fFrame > static_cast<TSF32>(a_Frames.m_iLast))
            fFrame = static_cast<TSF32>(a_Frames.m_iLast);
        return fFrame;
    }
} // namespace

// The hook is handed the Animation property set, an array and the number of points wanted, and
// returns how many it filled in. EmitParticles makes no more births than that number. The pointer
// is shared by all emitters, and null switches such births off.
void eCParticle_PS::SetAnimationPointsHook(FMeshPoints a_pfnPoints)
{
    s_pfnParticleAnimationPoints = a_pfnPoints;
}

TSI32 eCParticle_PS::GetTickCapReports()
{
    return s_iParticleTickCapReports;
}

// Turns a wanted number of ticks into a whole one between 0 and ms_iMaxTicksPerFrame. The fraction
// is cut off, so 2.9 gives 2; a caller that wants to keep the rest must carry it over itself, as
// ProcessFrame does with its accumulator.
TSI32 eCParticle_PS::CappedTicks(TSF32 a_fTicks) const
{
    // Written as a negated comparison so that NaN also ends here. Converting NaN to an integer
    // would be undefined.
    if (!(a_fTicks > 0.0f))
        return 0;
    // The limit is tested on the float, before the conversion, because a value beyond the integer
    // range must not reach the cast below.
    if (a_fTicks > static_cast<TSF32>(ms_iMaxTicksPerFrame))
    {
        ++s_iParticleTickCapReports;
        eCEntity const * pEntity = GetEntity();
        bCErrorAdmin::TraceF("eCParticle_PS: %g ticks asked for in one step of [%s]; %d run, the rest dropped\n",
                             static_cast<double>(a_fTicks), pEntity ? pEntity->GetName().GetText() : "",
                             ms_iMaxTicksPerFrame);
        return ms_iMaxTicksPerFrame;
    }
    return static_cast<TSI32>(a_fTicks);
}

// --- frame ---------------------------------------------------------------------------------------

void eCParticle_PS::OnProcess()
{
    // The difference of two unsigned stamps stays right even when the counter wraps between them.
    TSU32 const        u32Start = bCTimer::GetTimeStamp();
    eCParticleModule * pModule  = eCParticleModule::GetInstance();
    if (m_bInstanced)
    {
        // An instanced emitter does not step itself but has its master stepped. Several instances
        // may ask for the same master in one frame; DoProcessV2 lets only the first call at a
        // given game time through. The boundary of the instance's own entity is still refreshed on
        // each call.
        eCParticle_PS * pMaster = pModule ? pModule->GetMasterInstance(this) : nullptr;
        if (!pMaster)
            return;
        pMaster->DoProcessV2();
        if (eCEntity * pEntity = GetEntity())
            pEntity->UpdateBoundary();
    }
    else
        DoProcessV2();
    if (pModule)
        pModule->AddProfileTicksProcess(bCTimer::GetTimeStamp() - u32Start);
}

// Runs one frame through a row of gates: game time, enabled, decay, set-up, warm-up, frame time,
// visibility and start delay. Their order matters, since each gate that returns early leaves the
// state behind it untouched for the next frame.
void eCParticle_PS::DoProcessV2()
{
    eCTimer const & Timer   = eCTimer::GetInstance();
    TSU32 const     u32Time = Timer.GetGameTime();
    if (u32Time == m_u32LastProcessedTime)
        return;
    // Noted before the enabled test, so a disabled emitter that is switched on later in the same
    // frame waits for the next game time.
    m_u32LastProcessedTime = u32Time;
    if (!m_bEnabled)
        return;
    eEDecayState const enuDecay = GetDecayState();
    if (enuDecay == eEDecayState_Decayed)
        return;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (m_bNeedsInitialization)
    {
        // With no capacity wanted the flag stays set, and the set-up is tried again on the next
        // frame.
        if (GetWantedCapacity() == 0)
            return;
        ReserveStore();
        // Emission path and velocity both start from where the entity stands now. Otherwise the
        // first births of an independent emitter would be strewn along a line from some earlier
        // position, and the first measured velocity would contain that jump.
        m_matLastEmission      = pEntity ? pEntity->GetWorldMatrix() : bCMatrix::GetIdentity();
        m_vecPreviousOrigin    = m_matLastEmission.GetTranslation();
        m_bNeedsInitialization = TSFalse;
    }
    if (m_fRemainingWarmup > 0.0f && m_fWarmupTicksPerSecond > 0.0f)
    {
        // The warm-up is a share of the longest lifetime, run at its own tick rate. With 10 ticks
        // per second, a longest lifetime of 4 seconds and a warm-up of 0.5, it runs 20 ticks of
        // 0.1 seconds. It goes straight to ProcessTicks, so the time accumulator is not touched,
        // and clearing the value afterwards makes it run once.
        TSF32 const fTicks = m_fWarmupTicksPerSecond * m_Lifetime.GetMax() * m_fRemainingWarmup;
        ProcessTicks(CappedTicks(fTicks), 1.0f / m_fWarmupTicksPerSecond);
        m_fRemainingWarmup = 0.0f;
    }
    TSF32 fSeconds = Timer.GetFrameTimeInSeconds();
    if (fSeconds == 0.0f)
        return;
    // An emitter that has gone unseen for long enough stops being simulated, and its particles
    // stay frozen as they are. This holds only for one that is not instanced, not decaying,
    // respawns its dead and has visible particles; one that is due to end has to go on running
    // while out of sight.
    if (!m_bInstanced && enuDecay == eEDecayState_None && m_fSecondsBeforeInactive > 0.0f &&
        m_iVisibleParticleCount > 0 && m_bRespawnDeadParticles)
    {
        eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera();
        if (pEntity && pCamera && pEntity->GetFrustumElementItem().WasVisibleLastFrame(pCamera->GetFrustumDatabase()))
            m_fUnseenTime = 0.0f;
        else
        {
            // A missing entity or camera counts as unseen. The time keeps growing while the
            // emitter rests, and one frame in view sets it back to zero and resumes the
            // simulation.
            m_fUnseenTime += fSeconds;
            if (m_fUnseenTime >= m_fSecondsBeforeInactive)
                return;
        }
    }
    if (m_fRemainingDelay > 0.0f)
    {
        m_fRemainingDelay -= fSeconds;
        if (!(m_fRemainingDelay < 0.0f))
            return;
        m_fTimeAccumulator += -m_fRemainingDelay;
        m_fRemainingDelay = 0.0f;
    }
    // The dead are counted at the start of the last tick and the store after its births. Five dead
    // and one newborn compare as 5 against 6, so a single fresh particle keeps the emitter going.
    TSI32 const iDead     = ProcessFrame(fSeconds);
    TSI32 const iCount    = GetParticleCount();
    bool const  bDecaying = GetDecayState() != eEDecayState_None;
    // A decaying emitter that respawns removes its dead at once: an empty
    // store is as spent as one of dead particles, or it would never decay.
    if ((iCount != 0 && iDead == iCount) || (bDecaying && iCount == 0))
    {
        // Without the test for a filled store above, an emitter that has not borne anything yet
        // would match with 0 dead of 0 and be taken for finished.
        if (!bDecaying)
        {
            DoAutoKill();
            return;
        }
        eCEntity const * pOwner = GetEntity();
        g_EmptyDebugOutput(1, "eCParticle_PS::DoProcessV2 -> Decayed: [%s]", pOwner ? pOwner->GetName().GetText() : "");
        SetDecayState(eEDecayState_Decayed);
    }
    if (eCEntity * pOwner = GetEntity())
        pOwner->UpdateBoundary();
}

// --- ticks ---------------------------------------------------------------------------------------

TSI32 eCParticle_PS::ProcessFrame(TSF32 a_fFrameSeconds)
{
    // Cuts the frame into ticks of fixed length and keeps the unused time. At 30 ticks per second
    // a frame of 0.05 seconds wants 1.5 ticks: one runs, and about 0.0167 seconds wait for the
    // next frame. With a tick rate of zero the whole accumulated time becomes one tick.
    m_fTimeAccumulator += a_fFrameSeconds;
    if (!(m_fTimeAccumulator > 0.0f))
        return 0;
    TSF32 fTick   = m_fTimeAccumulator;
    TSI32 iTicks  = 1;
    bool  bCapped = false;
    if (m_fTicksPerSecond > 0.0f)
    {
        fTick               = 1.0f / m_fTicksPerSecond;
        TSF32 const fWanted = m_fTimeAccumulator * m_fTicksPerSecond;
        iTicks              = CappedTicks(fWanted);
        bCapped             = fWanted > static_cast<TSF32>(ms_iMaxTicksPerFrame);
    }
    // The ticks use the emitter velocity measured at the end of an earlier frame, since the new
    // one is only worked out below.
    TSI32 const iResult = ProcessTicks(iTicks, fTick);
    m_fTimeAccumulator -= static_cast<TSF32>(iTicks) * fTick;
    // When the cap was hit, the backlog is thrown away. If it were kept, each later frame would
    // ask for even more ticks and the emitter might never catch up.
    if (bCapped)
        m_fTimeAccumulator = 0.0f;
    bCVector const vecOrigin =
        GetGeometryEntity() ? GetGeometryEntity()->GetWorldMatrix().GetTranslation() : bCVector(0.0f, 0.0f, 0.0f);
    // World units per second, measured over the whole frame and not per tick. TickParticles uses
    // it for stiffness and for the velocity taken over from the owner.
    if (a_fFrameSeconds != 0.0f)
        m_vecEmitterVelocity = (vecOrigin - m_vecPreviousOrigin) * (1.0f / a_fFrameSeconds);
    m_vecPreviousOrigin = vecOrigin;
    return iResult;
}

TSI32 eCParticle_PS::ProcessTicks(TSI32 a_iCount, TSF32 a_fTickSeconds)
{
    // The scaling is held at or above a minimum, so simulated time cannot stop or run backwards.
    // The negated test sends NaN to the minimum as well.
    TSF32 fScaling = eCTimer::GetInstance().GetTimeScaling();
    if (!(fScaling > ms_fMinTimeScaling))
        fScaling = ms_fMinTimeScaling;
    // Only ageing and motion take the scaled time; the emission further down counts the tick at
    // its unscaled length. With a scaling of 0.5 and a tick of 0.1 seconds, particles age by 0.05
    // seconds while births are earned for 0.1.
    TSF32 const fSimulated = a_fTickSeconds * fScaling;
    TSI32       iDead      = 0;
    TSI32       iTotal     = 0;
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        // Moving comes before the births: slots freed by removed dead can be filled in the same
        // tick, and a newborn keeps its starting position until the next one.
        iDead       = TickParticles(fSimulated);
        TSI32 iOwed = 0;
        // Automatic spawning simply asks for every free slot, whatever the emission rates say.
        if (m_bAutomaticSpawning)
            iOwed = m_iCapacity - GetParticleCount();
        else
        {
            // Fractions of a particle are saved up. At 25 particles per second and a tick of 0.1
            // seconds, 2.5 are earned: 2 can be born now and 0.5 stays for later ticks.
            m_fEmissionAccumulator += m_fParticlesPerSecond * a_fTickSeconds;
            TSF32 const fOwed = std::trunc(m_fPendingTriggerParticles * m_fTriggerParticlesPerSecond) +
                                std::trunc(m_fEmissionAccumulator);
            // Beyond any store: the birth limits it to the free slots anyway.
            iOwed = fOwed > static_cast<TSF32>(ms_iMaxParticles) ? ms_iMaxParticles
                    : fOwed > 0.0f                               ? static_cast<TSI32>(fOwed)
                                                                 : 0;
        }
        // The share of the emitter's path since the last emission that belongs to this tick. With
        // 4 ticks the second one covers 0.25 to 0.5, which spreads the births of an independent
        // emitter evenly along the way.
        TSF32 const fFrom = static_cast<TSF32>(i) / static_cast<TSF32>(a_iCount);
        TSF32 const fTo   = static_cast<TSF32>(i + 1) / static_cast<TSF32>(a_iCount);
        TSI32 const iBorn = EmitParticles(fFrom, fTo, iOwed);
        iTotal += iBorn;
        if (m_bAutomaticSpawning)
        {
            m_fEmissionAccumulator     = 0.0f;
            m_fPendingTriggerParticles = 0.0f;
        }
        else if (iBorn > 0)
        {
            // Births are charged to the pending triggers first and only the remainder to the
            // steady emission: with 3 pending and 5 born, the triggers drop to 0 and the
            // accumulator loses 2. Only real births are charged, so what a full store held back
            // remains owed.
            TSF32 fRest = static_cast<TSF32>(iBorn);
            if (m_fPendingTriggerParticles > 0.0f)
            {
                TSF32 fPaid = fRest;
                if (fPaid > m_fPendingTriggerParticles)
                    fPaid = m_fPendingTriggerParticles;
                m_fPendingTriggerParticles -= fPaid;
                fRest -= fPaid;
            }
            if (fRest > 0.0f)
                m_fEmissionAccumulator -= fRest;
        }
    }
    // Moved on after the loop and not inside it, because the fractions of all ticks refer to the
    // same path. Without a birth the old matrix stays, and the next births are spread from there.
    if (iTotal > 0)
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
            m_matLastEmission = pEntity->GetWorldMatrix();
    // The count of the last tick and not a sum: dead records that stay in the store are counted
    // again by each tick.
    return a_iCount > 0 ? iDead : 0;
}

// --- moving --------------------------------------------------------------------------------------

TSI32 eCParticle_PS::TickParticles(TSF32 a_fSeconds)
{
    TSF32 const fSeconds = a_fSeconds;
    // A loss range of zeros draws nothing and takes nothing.
    bCVector const &      vecLossMin = m_VelocityLoss.GetMin();
    bCVector const &      vecLossMax = m_VelocityLoss.GetMax();
    bool const            bLoss      = !(vecLossMin == bCVector(0.0f, 0.0f, 0.0f) && vecLossMax == vecLossMin);
    TSI32                 iDead      = 0;
    TSI32                 i          = 0;
    SParticleFrames const Frames     = ParticleFramesOf(m_iNumUSubdivisions, m_iNumVSubdivisions, m_iSubdivisionStart,
                                                        m_iSubdivisionEnd, m_bBlendBetweenSubdivisions);
    // Without fades every factor is white, as the fade's own look-up gives.
    bool const              bFade  = m_bFadeIn || m_bFadeOut;
    bCFloatAlphaColor const NoFade = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A scale whose key times and repeats are the velocity scale's, bit for
    // bit, finds its keys where the velocity scale found its own: one walk
    // and one division serve them all.
    auto const SharesVelocitySpot = [this](bool a_bUsed, eCVectorScale const & a_Scale, TSF32 a_fRepeats)
    {
        return a_bUsed && m_bUseVelocityScale &&
               std::bit_cast<TSU32>(a_fRepeats) == std::bit_cast<TSU32>(m_fVelocityScaleRepeats) &&
               a_Scale.HasKeyTimesOf(m_VelocityScale);
    };
    bool const bRevolutionShares =
        SharesVelocitySpot(m_bUseRevolutionScale, m_RevolutionScale, m_fRevolutionScaleRepeats);
    bool const bSizeShares = SharesVelocitySpot(m_bUseSizeScale, m_SizeScale, m_fSizeScaleRepeats);
    // So does the colour scale where its key times are the velocity
    // scale's and rise strictly: a time the velocity scale finds between
    // two keys lies between the same two of the colour scale, by the same
    // factor (its own walk and wrap answer every other time).
    auto const ColourSharesVelocitySpot = [this]()
    {
        if (!m_bUseColorScale || !m_bUseVelocityScale ||
            std::bit_cast<TSU32>(m_fColorScaleRepeats) != std::bit_cast<TSU32>(m_fVelocityScaleRepeats))
            return false;
        TSI32 const iCount = m_ColorScale.GetItemCount();
        if (iCount != m_VelocityScale.GetItemCount())
            return false;
        for (TSI32 k = 0; k < iCount; ++k)
        {
            TSF32 const fTime = m_ColorScale.GetItem(k).m_fTime;
            if (std::bit_cast<TSU32>(fTime) != std::bit_cast<TSU32>(m_VelocityScale.GetItem(k).m_fTime) ||
                (k > 0 && !(m_ColorScale.GetItem(k - 1).m_fTime < fTime)))
                return false;
        }
        return true;
    };
    bool const bColourShares = ColourSharesVelocitySpot();
    // The size is read again on each round because the body may remove records.
    while (i < GetParticleCount())
    {
        SParticle & Particle = m_arrParticles[static_cast<size_t>(i)];
        // Age is advanced before anything else, so a particle whose life runs out in this tick is
        // no longer moved.
        Particle.m_fAge += fSeconds;
        bool bAlive = !Particle.IsDead();
        // Age and lifetime stay as they are for the rest of the step: the
        // one quotient serves the motion and the curves below.
        TSF32                fRelative = 0.0f;
        eCVectorScale::SSpot VelocitySpot;
        if (bAlive)
        {
            // A lifetime of zero gives relative age 0 instead of a division by zero.
            fRelative        = Particle.m_fLifetime != 0.0f ? Particle.m_fAge / Particle.m_fLifetime : 0.0f;
            // The velocity factor used here was found in the previous tick, or is the 1 set at
            // birth. The one for the present age is looked up further down and takes effect in the
            // next tick.
            bCVector vecMove = Particle.m_vecVelocity;
            vecMove *= Particle.m_vecVelocityFactor;
            Particle.m_vecPreviousPosition = Particle.m_vecPosition;
            Particle.m_vecPosition += vecMove * fSeconds;
            // The old velocity plus half the acceleration times the squared time gives the exact
            // path under constant acceleration, as long as the velocity is raised only afterwards.
            // From rest with acceleration 10 and ticks of 0.1, the steps are 0.05 and 0.15,
            // together 0.2, the same as one step of 0.2 seconds.
            Particle.m_vecPosition += m_vecAcceleration * (0.5f * fSeconds * fSeconds);
            // Stiffness carries the particle along with the emitter: 0 leaves it behind and 1 adds
            // the emitter's full movement for this tick. The particle's own velocity is not
            // changed.
            if (m_fStiffness != 0.0f)
                Particle.m_vecPosition += m_vecEmitterVelocity * (m_fStiffness * fSeconds);
            // Here the emitter's motion does go into the particle's velocity, in a share that
            // shrinks with age: full at birth, half at relative age 0.5 and nothing at the end of
            // life.
            if (m_fAddVelocityFromOwnerFactor != 0.0f)
                Particle.m_vecVelocity +=
                    m_vecEmitterVelocity * (m_fAddVelocityFromOwnerFactor * fSeconds * (1.0f - fRelative));
            Particle.m_vecVelocity += m_vecAcceleration * fSeconds;
            for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            {
                // Each axis is limited by itself and in both directions, so a limit of 5 turns -8
                // into -5. Zero means that the axis has no limit.
                TSF32 const fLimit = m_vecMaxAbsoluteVelocity[iAxis];
                if (fLimit == 0.0f)
                    continue;
                TSF32 fValue                  = Particle.m_vecVelocity[iAxis];
                fValue                        = fValue < fLimit ? fValue : fLimit;
                fValue                        = fValue > -fLimit ? fValue : -fLimit;
                Particle.m_vecVelocity[iAxis] = fValue;
            }
            if (bLoss)
            {
                // The loss is a share of the velocity per second, drawn anew for each particle and
                // tick. A loss of 0.5 on a velocity of 4 over 0.1 seconds takes 0.2 and leaves
                // 3.8.
                bCVector vecLoss = m_VelocityLoss.GetRandom();
                vecLoss *= Particle.m_vecVelocity;
                Particle.m_vecVelocity -= vecLoss * fSeconds;
            }
            if (m_bUseVelocityScale)
            {
                // The spot found here is used again below for revolution, size and colour. The
                // sharing flags are only set when the velocity scale is in use, so a shared
                // look-up never reads a spot that was not filled in.
                m_VelocityScale.FindSpot(ParticleScaleTime(m_fVelocityScaleRepeats, fRelative), VelocitySpot);
                m_VelocityScale.CalcValueAt(VelocitySpot, Particle.m_vecVelocityFactor);
            }
            else
                Particle.m_vecVelocityFactor.SetVector(1.0f, 1.0f, 1.0f);
            if (m_bUseRevolution)
            {
                bCVector vecFactor;
                if (bRevolutionShares)
                    m_RevolutionScale.CalcValueAt(VelocitySpot, vecFactor);
                else
                    CalcRevolutionFactor(fRelative, vecFactor);
                // The components do not follow the order of the arguments: Y is the yaw, X the
                // pitch and Z the roll.
                bCVector const & vecRate = Particle.m_vecRevolutionRate;
                bCVector         vecArm  = Particle.m_vecPosition - Particle.m_vecRevolutionCenter;
                ParticleRevolve(vecArm, vecRate.GetY() * vecFactor.GetY() * fSeconds,
                                vecRate.GetX() * vecFactor.GetX() * fSeconds,
                                vecRate.GetZ() * vecFactor.GetZ() * fSeconds);
                Particle.m_vecPosition = Particle.m_vecRevolutionCenter + vecArm;
            }
            // Collision comes after all movement, so the trace covers the whole step including the
            // revolution. It runs before the size curve below and therefore works with the size
            // factor of the previous tick. A false result ends the particle in this same tick.
            if (m_bUseCollision && !Collide(Particle))
            {
                Particle.m_u32Flags |= SParticle::ms_u32Dead;
                bAlive = false;
            }
        }
        if (!bAlive)
        {
            Particle.m_u32Flags |= SParticle::ms_u32Dead;
            if (m_bRespawnDeadParticles)
            {
                // The last record fills the hole and is looked at next.
                if (static_cast<size_t>(i) + 1 != m_arrParticles.size())
                    Particle = m_arrParticles.back();
                // After this the reference may point past the end of the store, so the loop has to
                // go on without using it. The index is not advanced, because the record moved into
                // the slot has not been ticked yet.
                m_arrParticles.pop_back();
                continue;
            }
            // Without respawning, the dead keep their slots. Free capacity then only shrinks,
            // which limits the births over the emitter's life to its capacity, and DoProcessV2 can
            // see when everything left in the store is dead.
            ++iDead;
            ++i;
            continue;
        }
        // The spin rate is in turns per second and the angles are in radians: 0.5 turns per second
        // over 0.1 seconds is 18 degrees, about 0.314.
        if (m_bSpinParticles)
            Particle.m_vecSpinAngles += Particle.m_vecSpinRate * (fSeconds * 360.0f * g_fDegToRad);
        if (bSizeShares)
            m_SizeScale.CalcValueAt(VelocitySpot, Particle.m_vecSizeFactor);
        else
            CalcSizeFactor(fRelative, Particle.m_vecSizeFactor);
        // A randomly chosen frame is drawn once at birth and must not be overwritten here.
        if (!m_bRandomSubdivision)
        {
            if (m_bUseSubdivisionScale)
                CalcFrame(fRelative, Particle.m_fFrame);
            else
                Particle.m_fFrame = ParticleFrameAt(Frames, fRelative);
        }
        // The colour curve's look-up in the loop (a call of its own
        // spilled every value the loop holds).
        if (bColourShares && VelocitySpot.m_bMix)
            m_ColorScale.CalcValueBetween(VelocitySpot.m_iKey, VelocitySpot.m_fFactor, Particle.m_Color);
        else if (m_bUseColorScale)
            m_ColorScale.CalcValue(ParticleScaleTime(m_fColorScaleRepeats, fRelative), Particle.m_Color);
        else
            CalcColor(fRelative, Particle.m_Color);
        if (bFade)
            CalcColorFactor(Particle.m_fAge, Particle.m_fLifetime, Particle.m_FadeFactor);
        else
            Particle.m_FadeFactor = NoFade;
        ++i;
    }
    return iDead;
}

bool eCParticle_PS::Collide(SParticle & a_Particle)
{
    // The particle is treated as a sphere around its scaled box, with half the box's diagonal as
    // radius. An extent of (2, 2, 1) has a diagonal of 3 and a radius of 1.5.
    bCVector vecExtent = a_Particle.m_vecStartSize;
    vecExtent *= a_Particle.m_vecSizeFactor;
    vecExtent *= m_vecExtentMultiplier;
    TSF32 const    fRadius = 0.5f * vecExtent.GetMagnitude();
    bCVector const vecMove = a_Particle.m_vecPosition - a_Particle.m_vecPreviousPosition;
    // A particle that did not move starts no trace (its direction is none).
    if (vecMove.GetSquareMagnitude() == 0.0f)
        return true;
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    // Without a physics scene nothing can be hit, and the particle lives on.
    if (!pScene)
        return true;
    bCVector const     vecDirection = vecMove.GetNormalized();
    // The ray is longer than the step by the radius, so a surface counts as hit when the sphere's
    // front reaches it and not only its centre: a step of 1 with radius 0.5 traces 1.5.
    bCVector const     vecRay       = vecMove + vecDirection * fRadius;
    bool const         bRelative    = m_enuCoordinateSystem == eECoordinateSystem_Relative;
    eCGeometryEntity * pEntity      = GetGeometryEntity();
    // In the relative system positions are kept without the entity's translation. The offset is
    // added for the trace in the scene and taken off again from the contact point.
    bCVector const     vecOffset =
        bRelative && pEntity ? pEntity->GetWorldMatrix().GetTranslation() : bCVector(0.0f, 0.0f, 0.0f);
    TSU32 u32Flags = 0xA0;
    if (m_bCollideWithStatic)
        u32Flags |= 1;
    if (m_bCollideWithDynamic)
        u32Flags |= 2;
    // Note the turned sense: the bits for static and dynamic are set when such collisions are
    // wanted, while those for characters and transparent are set when they are not.
    if (!m_bCollideWithCharacters)
        u32Flags |= 8;
    if (!m_bCollideWithTransparent)
        u32Flags |= 4;
    TSBool const bHit =
        pScene->TraceRayNearestHit(a_Particle.m_vecPreviousPosition + vecOffset, vecRay, pEntity, u32Flags, nullptr,
                                   static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0));
    eCPhysicQueryReport const * pReport = pScene->GetQueryReport();
    if (!bHit || !pReport)
        return true;
    bCVector const vecNormal  = pReport->m_vecFaceNormal.GetNormalized();
    // The impact lies on the surface, so the centre is put back by one radius against the
    // direction of travel.
    bCVector const vecContact = pReport->m_vecImpact - vecDirection * fRadius - vecOffset;
    if (m_bUseMaxCollisions)
    {
        // The allowance is drawn again at each hit and not fixed at birth. With 2 allowed the
        // third hit ends the particle, with 0 the first one does.
        ++a_Particle.m_u32CollisionCount;
        TSI32 const iAllowed = m_MaxCollisions.GetRandomInt();
        // Both sides are widened to a signed type. A direct comparison of unsigned with signed
        // would turn a negative allowance into a huge one.
        if (static_cast<TSI64>(a_Particle.m_u32CollisionCount) > static_cast<TSI64>(iAllowed))
            return false;
    }
    bCVector & vecVelocity = a_Particle.m_vecVelocity;
    // Mirrors the velocity at the surface. For velocity (1, -2, 0) and normal (0, 1, 0) the dot
    // product is -2, and the result is (1, 2, 0).
    vecVelocity -= vecNormal * (2.0f * vecVelocity.GetDotProduct(vecNormal));
    // Damping takes a share per coordinate axis after the mirroring, whatever way the surface
    // faces: a factor of 0.25 leaves three quarters on that axis.
    bCVector vecDamping = m_DampingFactor.GetRandom();
    vecDamping *= vecVelocity;
    vecVelocity -= vecDamping;
    if (m_bUseRotationDamping)
    {
        // One draw serves both rates, so spin and revolution are slowed by the same share on each
        // axis.
        bCVector const vecFactor = m_RotationDampingFactor.GetRandom();
        bCVector       vecSpin   = a_Particle.m_vecSpinRate;
        vecSpin *= vecFactor;
        a_Particle.m_vecSpinRate -= vecSpin;
        bCVector vecRevolution = a_Particle.m_vecRevolutionRate;
        vecRevolution *= vecFactor;
        a_Particle.m_vecRevolutionRate -= vecRevolution;
    }
    // The minimum is compared with the squared speed, which spares a square root. A particle
    // slower than that ends here; zero switches the test off.
    if (m_fMinSquaredVelocity > 0.0f && vecVelocity.GetSquareMagnitude() < m_fMinSquaredVelocity)
        return false;
    // A small step along the normal keeps the centre clear of the contact point for the next
    // trace. The rest of this tick's movement beyond the surface is dropped.
    a_Particle.m_vecPosition = vecContact + vecNormal * 0.01f;
    return true;
}

// --- births --------------------------------------------------------------------------------------

TSI32 eCParticle_PS::EmitParticles(TSF32 a_fFrom, TSF32 a_fTo, TSI32 a_iCount)
{
    if (GetDecayState() == eEDecayState_Decaying)
        return 0;
    // Births never exceed the free slots. This keeps the store within the capacity reserved for
    // it, so adding records does not have to reallocate.
    TSI32 iCount = m_iCapacity - GetParticleCount();
    if (a_iCount < iCount)
        iCount = a_iCount;
    if (iCount <= 0)
        return 0;
    eCGeometryEntity * pEntity  = GetGeometryEntity();
    bCMatrix const     matWorld = pEntity ? pEntity->GetWorldMatrix() : bCMatrix::GetIdentity();
    bCMatrix           matSpawn = matWorld;

    // Start points can come from the parent or from a named target instead of the emitter itself.
    // If that entity or its geometry does not exist, the pointer stays null and the emitter's own
    // space is used.
    eCGeometryEntity * pTarget = nullptr;
    if (pEntity && m_enuStartLocationTarget == eELocationTarget_Parent)
        pTarget = pEntity->GetParent() ? pEntity->GetParent()->QueryGeometryEntity() : nullptr;
    else if (m_enuStartLocationTarget == eELocationTarget_Target)
        if (eCEntity * pTargetEntity = m_Target.GetEntity())
            pTarget = pTargetEntity->QueryGeometryEntity();
    bCMatrix matTarget = bCMatrix::GetIdentity();
    // Leads from the target's space through the world into the emitter's space, so scale, offset
    // and rotation below work the same with or without a target.
    if (pTarget)
        matTarget = pTarget->GetWorldMatrix() * matWorld.GetInverted();

    bool const            bMesh = m_enuStartLocationShape == eELocationShape_Mesh;
    std::vector<bCVector> arrPoints;
    if (bMesh)
    {
        eCGeometryEntity * pMeshNode = pTarget ? pTarget : pEntity;
        TSI32              iPoints   = 0;
        arrPoints.resize(static_cast<size_t>(iCount));
        if (pMeshNode)
        {
            // An Animation property set takes precedence over a Mesh one on the same node, even
            // when no hook is there to supply its points.
            if (eCEntityPropertySet * pAnimation = pMeshNode->GetPropertySet(eEPropertySetType_Animation))
                iPoints = s_pfnParticleAnimationPoints
                              ? s_pfnParticleAnimationPoints(pAnimation, arrPoints.data(), iCount)
                              : 0;
            else if (eCEntityPropertySet * pMesh = pMeshNode->GetPropertySet(eEPropertySetType_Mesh))
                iPoints =
                    static_cast<eCMesh_PS *>(pMesh)->GetRandomPointsOnMesh(arrPoints.data(), iCount, nullptr, 1.0f);
        }
        // A mesh may yield fewer points than asked for. The births are cut to that number, since
        // each one reads its own entry of the array.
        iCount = iPoints < iCount ? iPoints : iCount;
        if (iCount < 1)
            return 0;
    }

    bool const     bIndependent  = m_enuCoordinateSystem == eECoordinateSystem_Independent;
    bool const     bRotate       = m_enuUseRotationFrom == eERotationFrom_Entity;
    bCVector const vecFromOrigin = m_matLastEmission.GetTranslation();
    bCVector const vecToOrigin   = matWorld.GetTranslation();
    // Each birth starts as a copy of one zeroed record: its few vector
    // moves cost less than zeroing each slot anew (a string store).
    SParticle const Zeroed{};
    for (TSI32 k = 0; k < iCount; ++k)
    {
        // Made in its slot: the store was reserved to the capacity.
        SParticle & Particle  = m_arrParticles.emplace_back(Zeroed);
        Particle.m_u32Flags   = 0;
        Particle.m_fLifetime  = m_Lifetime.GetRandom();
        Particle.m_fAge       = m_InitialAge.GetRandom();
        TSF32 const fRelative = Particle.m_fLifetime != 0.0f ? Particle.m_fAge / Particle.m_fLifetime : 0.0f;
        if (bIndependent)
        {
            // Counting from k + 1 puts the last birth exactly at the end of the tick's share: 5
            // births between 0.25 and 0.5 lie at 0.3, 0.35, 0.4, 0.45 and 0.5. The next tick then
            // starts one step further and does not double the last place.
            TSF32 const fAlong = a_fFrom + (a_fTo - a_fFrom) * static_cast<TSF32>(k + 1) / static_cast<TSF32>(iCount);
            matSpawn.AccessTranslation().SetLerp(vecFromOrigin, vecToOrigin, fAlong);
        }
        bCVector vecPoint(0.0f, 0.0f, 0.0f);
        switch (static_cast<TSI32>(m_enuStartLocationShape))
        {
        case eELocationShape_Box:
            vecPoint = m_StartBoxLocation.GetRandom();
            break;
        case eELocationShape_Sphere:
            GetRandomSpherePoint(vecPoint);
            break;
        case eELocationShape_Mesh:
            vecPoint = arrPoints[static_cast<size_t>(k)];
            break;
        default:
            break;
        }
        if (pTarget)
            vecPoint *= matTarget;
        // The order counts: the scale applies to the start point but not to the offset, and the
        // rotation turns both. Only the independent system adds the world translation afterwards;
        // otherwise the position stays relative to the emitter.
        vecPoint *= m_fGlobalScale;
        vecPoint += m_vecStartLocationOffset;
        if (bRotate)
            vecPoint.TransformDirection(matSpawn);
        Particle.m_vecPosition = vecPoint;
        if (bIndependent)
            Particle.m_vecPosition += matSpawn.GetTranslation();

        bCVector const vecStart = m_StartVelocity.GetRandom();
        switch (static_cast<TSI32>(m_enuVelocityDirectionFrom))
        {
        case eEVelocityDirectionFrom_StartPositionAndOwner:
            // Only the length of the drawn velocity is used. The particle heads from its start
            // point back towards the origin of its spawn space; a start point of (3, 0, 0) and a
            // speed of 2 give (-2, 0, 0).
            Particle.m_vecVelocity = vecPoint.GetNormalized() * -vecStart.GetMagnitude();
            break;
        case eEVelocityDirectionFrom_OwnerAndStartPosition:
            // The same direction outwards. Taking the start point off again lets the particle
            // begin at the origin, so the shape only decides which way it flies.
            Particle.m_vecVelocity = vecPoint.GetNormalized() * vecStart.GetMagnitude();
            Particle.m_vecPosition -= vecPoint;
            break;
        case eEVelocityDirectionFrom_Owner:
            Particle.m_vecVelocity = vecStart.GetTransformedDirection(matSpawn);
            break;
        case eEVelocityDirectionFrom_World:
            Particle.m_vecVelocity = vecStart;
            break;
        default:
            Particle.m_vecVelocity = bRotate ? vecStart.GetTransformedDirection(matSpawn) : vecStart;
            break;
        }
        Particle.m_vecVelocityFactor.SetVector(1.0f, 1.0f, 1.0f);
        Particle.m_vecPreviousPosition = Particle.m_vecPosition;
        if (m_bUseRevolution)
        {
            Particle.m_vecRevolutionRate   = m_RevolutionsPerSecond.GetRandom();
            Particle.m_vecRevolutionCenter = m_RevolutionCenterOffset.GetRandom();
            // The centre has to be in the same space as the position, because the tick subtracts
            // one from the other.
            if (bIndependent)
                Particle.m_vecRevolutionCenter += matSpawn.GetTranslation();
        }
        Particle.m_u32CollisionCount = 0;
        Particle.m_vecSpinAngles     = m_StartSpin.GetRandom();
        Particle.m_vecSpinRate       = m_SpinsPerSecond.GetRandom();
        // The sign flips by its sign bit, without a branch: the draws fall
        // either way at random, and a mispredicted branch cost more than
        // the draw.
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        {
            // Each axis makes its own draw: with a spin direction of 0.7 about 70 percent of the
            // rates keep their sign. The flip reverses whatever sign was drawn, so a negative rate
            // can also become positive.
            TSU32 const u32Flip = ParticleRand01() >= m_fSpinDirection ? 0x80000000u : 0u;
            TSF32 &     fRate   = Particle.m_vecSpinRate[iAxis];
            fRate               = std::bit_cast<TSF32>(std::bit_cast<TSU32>(fRate) ^ u32Flip);
        }
        Particle.m_vecStartSize = m_StartSize.GetRandom();
        CalcSizeFactor(fRelative, Particle.m_vecSizeFactor);
        if (m_bUniformSize)
        {
            // All three sizes are still drawn first; the uniform size then takes the X value for
            // the other two.
            Particle.m_vecStartSize[1] = Particle.m_vecStartSize[0];
            Particle.m_vecStartSize[2] = Particle.m_vecStartSize[0];
        }
        if (m_bRandomSubdivision)
        {
            TSI32 iFrame = 0;
            GetRandomFrame(iFrame);
            Particle.m_fFrame = static_cast<TSF32>(iFrame);
        }
        else
            CalcFrame(fRelative, Particle.m_fFrame);
        // Frame, size, colour and fade are worked out at birth as well, from the initial age. A
        // newborn is not ticked until the next tick and would otherwise show the zeros of the
        // record it was copied from.
        CalcColor(fRelative, Particle.m_Color);
        CalcColorFactor(Particle.m_fAge, Particle.m_fLifetime, Particle.m_FadeFactor);
    }
    return iCount;
}

void eCParticle_PS::GetRandomSpherePoint(bCVector & a_vecPoint) const
{
    TSF32 const         fRadius = m_StartSphereRadius.GetRandom();
    bCMersenneTwister & Twister = bCMersenneTwister::GetInstance();
    bCVector            vecDirection;
    TSF32               fLength = 0.0f;
    do
    {
        // Points are drawn in a cube and kept only inside the unit sphere, so that no direction,
        // such as the cube's corners, is favoured. Those closer than 0.1 to the centre are also
        // refused, which keeps the division below well away from zero. About half of the draws
        // pass.
        TSF32 const fX = 1.0f - 2.0f * Twister.Rand(0.0f, 1.0f);
        TSF32 const fY = 1.0f - 2.0f * Twister.Rand(0.0f, 1.0f);
        TSF32 const fZ = 1.0f - 2.0f * Twister.Rand(0.0f, 1.0f);
        vecDirection.SetVector(fX, fY, fZ);
        fLength = vecDirection.GetMagnitude();
    } while (!(fLength >= 0.1f && fLength <= 1.0f));
    vecDirection *= 1.0f / fLength;
    // The direction has length 1, so the point lies exactly at the drawn radius. Filling the ball
    // is up to the radius range.
    a_vecPoint = vecDirection * fRadius;
}

// --- values over life ----------------------------------------------------------------------------

void eCParticle_PS::GetRandomFrame(TSI32 & a_iFrame) const
{
    TSI32 const iCells = ParticleCells(m_iNumUSubdivisions, m_iNumVSubdivisions);
    TSI32 const iFirst = m_iSubdivisionStart > 0 ? static_cast<TSI32>(m_iSubdivisionStart) : 0;
    TSI32       iLast  = m_iSubdivisionEnd;
    if (iLast >= iCells)
        iLast = iCells - 1;
    if (iFirst == iLast)
    {
        a_iFrame = iFirst;
        return;
    }
    // The upper bound is one past the last cell, so that after truncation each cell has an equal
    // share: cells 0 to 3 are drawn from 0 to 4.
    TSF32 const fDrawn =
        bCMersenneTwister::GetInstance().Rand(static_cast<TSF32>(iFirst), static_cast<TSF32>(iLast) + 1.0f);
    TSI32 iFrame = static_cast<TSI32>(fDrawn);
    // Catches a draw that lands on the upper bound itself: 4.0 becomes cell 3.
    if (iFrame > iLast)
        iFrame = iLast;
    a_iFrame = iFrame;
}

// Used at birth and for a subdivision scale. Without such a scale TickParticles calls
// ParticleFrameAt directly with a run it worked out once, and both ways must keep giving the same
// frame.
void eCParticle_PS::CalcFrame(TSF32 a_fRelative, TSF32 & a_fFrame) const
{
    if (m_bUseSubdivisionScale)
    {
        // The curve supplies the frame number itself; start, end and the number of cells do not
        // limit it here.
        m_SubdivisionScale.CalcValue(ParticleScaleTime(m_fSubdivisionScaleRepeats, a_fRelative), a_fFrame);
        if (!m_bBlendBetweenSubdivisions)
            a_fFrame += 0.5f;
        return;
    }
    a_fFrame = ParticleFrameAt(ParticleFramesOf(m_iNumUSubdivisions, m_iNumVSubdivisions, m_iSubdivisionStart,
                                                m_iSubdivisionEnd, m_bBlendBetweenSubdivisions),
                               a_fRelative);
}

void eCParticle_PS::CalcColor(TSF32 a_fRelative, bCFloatAlphaColor & a_Color) const
{
    if (!m_bUseColorScale)
    {
        a_Color = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    m_ColorScale.CalcValue(ParticleScaleTime(m_fColorScaleRepeats, a_fRelative), a_Color);
}

void eCParticle_PS::CalcVelocityFactor(TSF32 a_fRelative, bCVector & a_vecFactor) const
{
    if (!m_bUseVelocityScale)
        a_vecFactor.SetVector(1.0f, 1.0f, 1.0f);
    else
        m_VelocityScale.CalcValue(ParticleScaleTime(m_fVelocityScaleRepeats, a_fRelative), a_vecFactor);
}

void eCParticle_PS::CalcRevolutionFactor(TSF32 a_fRelative, bCVector & a_vecFactor) const
{
    if (!m_bUseRevolutionScale)
        a_vecFactor.SetVector(1.0f, 1.0f, 1.0f);
    else
        m_RevolutionScale.CalcValue(ParticleScaleTime(m_fRevolutionScaleRepeats, a_fRelative), a_vecFactor);
}

void eCParticle_PS::CalcSizeFactor(TSF32 a_fRelative, bCVector & a_vecFactor) const
{
    if (!m_bUseSizeScale)
        a_vecFactor.SetVector(1.0f, 1.0f, 1.0f);
    else
        m_SizeScale.CalcValue(ParticleScaleTime(m_fSizeScaleRepeats, a_fRelative), a_vecFactor);
}

// Works with age and fade times in seconds, not with the relative age. Both fades start out as
// white and change only while their time span applies.
void eCParticle_PS::CalcColorFactor(TSF32 a_fAge, TSF32 a_fLifetime, bCFloatAlphaColor & a_Factor) const
{
    if (!m_bFadeIn && !m_bFadeOut)
    {
        a_Factor.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    TSF32 arrIn[4]  = {1.0f, 1.0f, 1.0f, 1.0f};
    TSF32 arrOut[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    auto  Fade      = [](TSF32(&a_arrFade)[4], bCFloatAlphaColor const & a_Factor, TSF32 a_fShare)
    {
        a_arrFade[0] = 1.0f - a_fShare * (1.0f - a_Factor.GetRed());
        a_arrFade[1] = 1.0f - a_fShare * (1.0f - a_Factor.GetGreen());
        a_arrFade[2] = 1.0f - a_fShare * (1.0f - a_Factor.GetBlue());
        // Alpha is treated differently from the colours. At a share of 0.5 a red of 0.2 gives 0.6,
        // half way from 1 to 0.2, whereas an alpha of 1 gives 0.5: the factor's alpha says how
        // much opacity is taken away.
        a_arrFade[3] = 1.0f - a_fShare * a_Factor.GetAlpha();
    };
    auto Clamp01 = [](TSF32 a_fValue) { return a_fValue < 0.0f ? 0.0f : (a_fValue > 1.0f ? 1.0f : a_fValue); };
    // The share falls from 1 at birth to 0 at the end time: with an end time of 2 and an age of
    // 0.5 it is 0.75. An end time of zero means no fade and avoids the division.
    if (m_bFadeIn && a_fAge < m_fFadeInEndTime && m_fFadeInEndTime > 0.0f)
        Fade(arrIn, m_FaceInFactor, 1.0f - Clamp01(a_fAge / m_fFadeInEndTime));
    // With a start at 3 seconds, a lifetime of 5 and an age of 4 the share is 0.5. A particle
    // whose lifetime ends at or before the start never fades out, which also keeps the divisor
    // above zero.
    if (m_bFadeOut && a_fAge >= m_fFadeOutStartTime && a_fLifetime > m_fFadeOutStartTime)
        Fade(arrOut, m_FaceOutFactor, Clamp01((a_fAge - m_fFadeOutStartTime) / (a_fLifetime - m_fFadeOutStartTime)));
    // The two fades are multiplied, so they may overlap in a short life without one replacing the
    // other.
    a_Factor =
        bCFloatAlphaColor(arrIn[0] * arrOut[0], arrIn[1] * arrOut[1], arrIn[2] * arrOut[2], arrIn[3] * arrOut[3]);
}

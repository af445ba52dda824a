// The particle emitter as a member of its entity: caching, prefetching,
// decay, the master relation of instanced emitters, bounds and the
// diagnostic dump.

#include <algorithm>

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

// Ties an emitter's life to its entity and to the shared particle module. An instanced emitter
// enters the module's list when cached in and leaves it when cached out or decaying. While it is
// listed, the module's master supplies the bounds here and the simulated particles in the render
// code. Decay cuts that tie by copying the master's state, after which the emitter counts as an
// ordinary one with its own particles. The two dump methods report the same scale tables, one into
// a list and one to the debug output.
void eCParticle_PS::OnCacheIn()
{
    if (m_bInstanced)
        if (eCParticleModule * pModule = eCParticleModule::GetInstance())
            pModule->RegisterInstance(this);
}

void eCParticle_PS::OnCacheOut()
{
    // Decay clears m_bInstanced, so an emitter that has already left the list is not unregistered
    // a second time.
    if (m_bInstanced)
        if (eCParticleModule * pModule = eCParticleModule::GetInstance())
            pModule->UnregisterInstance(this);
    // Drops the vertex and index data but keeps the visual; CreateVertices builds new buffers at
    // the next draw.
    ResetBuffers();
    DoAutoKill();
}

void eCParticle_PS::OnPrefetch(bCVector const &)
{
    // The material name wins: the texture is prefetched only when no material is named, and with
    // neither name there is nothing to load.
    bCString const & strName = m_strMaterial.IsEmpty() ? m_strTexture : m_strMaterial;
    if (strName.IsEmpty())
        return;
    if (eCResource2 * pResource = eCResource2::GetResource(strName))
        if (pResource->Exists())
            pResource->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
}

void eCParticle_PS::Decay()
{
    if (eCGeometryEntity * pEntity = GetGeometryEntity())
    {
        eCGeometryEntity * pRoot = dynamic_cast<eCGeometryEntity *>(pEntity->GetRoot());
        // An entity that is itself the root stays where it is, as does one whose root is not a
        // geometry entity.
        if (pRoot && pRoot != pEntity)
            pEntity->MoveToWorldNode(pRoot);
    }
    SetDecayState(eEDecayState_Decaying);
    if (!m_bInstanced)
        return;
    // The emitter carries on with the master's cloud on its own and leaves
    // the template's list, so that the master dies with its last remaining
    // member and no stale entry outlives the emitter.
    if (eCParticleModule * pModule = eCParticleModule::GetInstance())
    {
        // The copy must come before UnregisterInstance, while the module can still find the master
        // through this emitter's membership.
        if (eCParticle_PS * pMaster = pModule->GetMasterInstance(this))
            CopyFromMaster(pMaster);
        pModule->UnregisterInstance(this);
    }
    // Cleared even without a module; from here on Render and CalcExtents use the emitter's own
    // particles.
    m_bInstanced = false;
}

// Takes over the master's particles and emission state; a null master or the emitter itself leaves
// everything unchanged.
void eCParticle_PS::CopyFromMaster(eCParticle_PS const * a_pMaster)
{
    if (!a_pMaster || a_pMaster == this)
        return;
    m_arrParticles = a_pMaster->m_arrParticles;
    // Capacity only grows: 100 against a master's 250 becomes 250, while 400 stays 400 and keeps
    // its buffers.
    if (m_iCapacity < a_pMaster->m_iCapacity)
    {
        m_iCapacity = a_pMaster->m_iCapacity;
        // Reserved after the assignment above, since copying a vector does not carry over its
        // spare capacity.
        m_arrParticles.reserve(static_cast<size_t>(m_iCapacity));
        // The buffers follow the capacity.
        ResetBuffers();
    }
    // The particles alone are not enough: the accumulators, remaining delay and warm-up let the
    // simulation resume at the master's point instead of this emitter's own.
    m_fEmissionAccumulator     = a_pMaster->m_fEmissionAccumulator;
    m_fTimeAccumulator         = a_pMaster->m_fTimeAccumulator;
    m_fRemainingDelay          = a_pMaster->m_fRemainingDelay;
    m_fRemainingWarmup         = a_pMaster->m_fRemainingWarmup;
    m_fPendingTriggerParticles = a_pMaster->m_fPendingTriggerParticles;
    m_fUnseenTime              = a_pMaster->m_fUnseenTime;
    m_matLastEmission          = a_pMaster->m_matLastEmission;
    m_bNeedsInitialization     = a_pMaster->m_bNeedsInitialization;
    m_iVisibleParticleCount    = a_pMaster->m_iVisibleParticleCount;
}

// Yields the box in the entity's local space and, unless a master's box is taken, recounts the
// visible particles on the way.
void eCParticle_PS::CalcExtents(bCBox & a_Box)
{
    if (m_bInstanced)
        if (eCParticleModule * pModule = eCParticleModule::GetInstance())
            if (eCParticle_PS * pMaster = pModule->GetMasterInstance(this))
                if (pMaster != this && pMaster->GetGeometryEntity())
                {
                    // The member's own particle list is not consulted, and its visible count stays
                    // as it was.
                    a_Box = pMaster->GetGeometryEntity()->GetLocalNodeBoundary();
                    return;
                }
    a_Box.Invalidate();
    m_iVisibleParticleCount = 0;
    for (SParticle const & Particle : m_arrParticles)
    {
        // The same test as in WriteQuads, so particles that would not be drawn do not widen the
        // box.
        if (Particle.IsDead() || !Particle.IsVisible())
            continue;
        // The whole start size goes to each side: position 10 and size 2 give 8 to 12, where an
        // unspun, unscaled quad with a zero pivot reaches only from 9 to 11.
        a_Box.Merge(Particle.m_vecPosition - Particle.m_vecStartSize);
        a_Box.Merge(Particle.m_vecPosition + Particle.m_vecStartSize);
        ++m_iVisibleParticleCount;
    }
    // With nothing visible the box is still invalid; it becomes a point at the local origin and
    // returns before the transform, which would move that point away from the entity.
    if (!a_Box.IsValid())
    {
        a_Box = bCBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f));
        return;
    }
    // Independent particles hold world positions, so the inverse world matrix brings their box
    // into local space; relative ones are already there.
    if (m_enuCoordinateSystem == eECoordinateSystem_Independent)
        if (eCGeometryEntity const * pEntity = GetGeometryEntity())
            a_Box.Transform(pEntity->GetWorldMatrix().GetInverted());
}

// Replaces the caller's list with seven lines: the head, five scale tables and the head again.
void eCParticle_PS::GetDumpLines(std::vector<bCString> & a_arrLines) const
{
    eCEntity const * pEntity = GetEntity();
    bCString const   strHead =
        bCString::GetFormattedString("eCParticle_PS::Dump-> ---------------- >> [%s] << --------------------------",
                                     pEntity ? pEntity->GetName().GetText() : "");
    auto Scale = [](char const * a_pcName, TSI32 a_iCount, bool a_bOn)
    {
        return bCString::GetFormattedString("eCParticle_PS::Dump-> # %s scales: %d (%s)", a_pcName, a_iCount,
                                            a_bOn ? "on" : "off");
    };
    a_arrLines.clear();
    a_arrLines.push_back(strHead);
    // Names are padded to ten characters so that the counts line up and the text matches Dump's; a
    // change to one method's wording needs the same change in the other.
    a_arrLines.push_back(Scale("Subdiv    ", m_SubdivisionScale.GetItemCount(), m_bUseSubdivisionScale));
    a_arrLines.push_back(Scale("Revolution", m_RevolutionScale.GetItemCount(), m_bUseRevolutionScale));
    a_arrLines.push_back(Scale("Velocity  ", m_VelocityScale.GetItemCount(), m_bUseVelocityScale));
    a_arrLines.push_back(Scale("Color     ", m_ColorScale.GetItemCount(), m_bUseColorScale));
    a_arrLines.push_back(Scale("Size      ", m_SizeScale.GetItemCount(), m_bUseSizeScale));
    a_arrLines.push_back(strHead);
}

void eCParticle_PS::Dump() const
{
    // An emitter without an entity is reported under an empty name.
    eCEntity const * pEntity = GetEntity();
    char const *     pcName  = pEntity ? pEntity->GetName().GetText() : "";
    auto             OnOff   = [](bool a_bOn) { return a_bOn ? "on" : "off"; };
    g_EmptyDebugOutput(5, "eCParticle_PS::Dump-> ---------------- >> [%s] << --------------------------", pcName);
    g_EmptyDebugOutput(5, "eCParticle_PS::Dump-> # Subdiv     scales: %d (%s)", m_SubdivisionScale.GetItemCount(),
                       OnOff(m_bUseSubdivisionScale));
    g_EmptyDebugOutput(5, "eCParticle_PS::Dump-> # Revolution scales: %d (%s)", m_RevolutionScale.GetItemCount(),
                       OnOff(m_bUseRevolutionScale));
    g_EmptyDebugOutput(5, "eCParticle_PS::Dump-> # Velocity   scales: %d (%s)", m_VelocityScale.GetItemCount(),
                       OnOff(m_bUseVelocityScale));
    g_EmptyDebugOutput(5, "eCParticle_PS::Dump-> # Color      scales: %d (%s)", m_ColorScale.GetItemCount(),
                       OnOff(m_bUseColorScale));
    g_EmptyDebugOutput(5, "eCParticle_PS::Dump-> # Size       scales: %d (%s)", m_SizeScale.GetItemCount(),
                       OnOff(m_bUseSizeScale));
    g_EmptyDebugOutput(5, "eCParticle_PS::Dump-> ---------------- >> [%s] << --------------------------", pcName);
}

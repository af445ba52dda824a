// The drawing of particle emitters: the quads of the particles (corners,
// pivot, cells, colours, facing), the blend modes, the depth order, the
// device buffers and the once-a-frame vertex write; the shared particle
// materials; and the emitter's life in its entity: bounds, triggers,
// decay of an instanced emitter and the dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/particles/ts_particlematerial.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/particles/ts_particlerendercontext.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcblend.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "engine/core/ts_timer.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "ts_scenetesting.h"

namespace
{
    using SVertex = eCParticle_PS::SVertex;

    bCVector PositionOf(SVertex const & a_Vertex)
    {
        return bCVector(a_Vertex.m_arrPosition[0], a_Vertex.m_arrPosition[1], a_Vertex.m_arrPosition[2]);
    }
    bCVector NormalOf(SVertex const & a_Vertex)
    {
        return bCVector(a_Vertex.m_arrNormal[0], a_Vertex.m_arrNormal[1], a_Vertex.m_arrNormal[2]);
    }

    // Compares one vector by component within 1e-4, for expected values written by hand. The tests
    // that rebuild the arithmetic step by step use EXPECT_EQ instead and allow no rounding
    // difference.
    void ExpectQuadNear(bCVector const & a_vecActual, bCVector const & a_vecExpected)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecActual[i], a_vecExpected[i], 1e-4f) << "component " << i;
    }

    // A live, visible particle of the given place and start size, at rest.
    void PlaceParticle(eCParticle_PS::SParticle & a_Particle, bCVector const & a_vecAt, bCVector const & a_vecSize)
    {
        // Assigning a fresh particle first wipes whatever EmitParticles drew for it, so fields not
        // named below hold their defaults. The lifetime of 4 makes ages easy to read: an age of 1
        // is a relative age of 0.25.
        a_Particle                     = eCParticle_PS::SParticle();
        a_Particle.m_vecPosition       = a_vecAt;
        a_Particle.m_vecVelocity       = bCVector(0.0f, 0.0f, 1.0f);
        a_Particle.m_vecVelocityFactor = bCVector(1.0f, 1.0f, 1.0f);
        a_Particle.m_vecSpinAngles     = bCVector(0.0f, 0.0f, 0.0f);
        a_Particle.m_vecStartSize      = a_vecSize;
        a_Particle.m_vecSizeFactor     = bCVector(1.0f, 1.0f, 1.0f);
        a_Particle.m_Color             = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
        a_Particle.m_FadeFactor        = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
        a_Particle.m_fAge              = 0.0f;
        a_Particle.m_fLifetime         = 4.0f;
        a_Particle.m_fFrame            = 0.0f;
        a_Particle.m_u32Flags          = 0;
    }

    // Stands still unless PrimeStore moves it on, so two runs of a test see the same times.
    TSU32 s_u32RenderClock = 1000;
    TSU32 RenderTestClock(void *)
    {
        return s_u32RenderClock;
    }
    void RenderTestSleep(TSU32, void *) {}

    // A fixed clock for the emitters' first processing, which makes their
    // store.
    void UseRenderTestClock(bool a_bUse)
    {
        // Switches the clock, the sleep and the frame time together, since a fixed frame time with
        // the real clock, or the reverse, would mix two time bases. The timer is one shared
        // instance, so a fixture that passes true in SetUp must pass false in TearDown.
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetClock(a_bUse ? &RenderTestClock : nullptr, nullptr);
        Timer.SetSleep(a_bUse ? &RenderTestSleep : nullptr, nullptr);
        Timer.SetFixedFrameTime(a_bUse ? 40.0f : 0.0f);
    }

    // One processing in a new frame, with no birth: the store is made.
    void PrimeStore(eCParticle_PS & a_Emitter)
    {
        // The clock moves on by one fixed frame of 40, the frame counter marks a new frame, and
        // only then is the emitter processed. The rate of 0 keeps births out, so the store exists
        // but is empty. Settings that decide its size, such as the maximum number of particles,
        // have to be made before this call.
        eCTimer & Timer = eCTimer::GetInstance();
        s_u32RenderClock += 40;
        Timer.IncreaseMasterFrameCounter();
        Timer.Update(TSFalse);
        a_Emitter.AccessParticlesPerSecond() = 0.0f;
        a_Emitter.DoProcessV2();
    }

    // The engine's components; emitters without an entity unless asked.
    class ParticleRender : public SceneTest
    {
    protected:
        void SetUp() override
        {
            SceneTest::SetUp();
            UseRenderTestClock(true);
            // A fixed seed makes the random draws during emission the same in each run.
            bCMersenneTwister::SetSeed(5489u);
            // The identity camera sits at the origin with x to the right, y up and z ahead, so
            // expected corners can be read straight off a particle's place. Tests that need
            // another view overwrite the matrix.
            m_matCamera.SetIdentity();
            m_matWorld.SetIdentity();
        }
        // Each emitter's creating reference is held in m_arrEmitters until here. The emitters go
        // while the engine's components are still up, before the base takes those down.
        void TearDown() override
        {
            for (eCParticle_PS * pEmitter : m_arrEmitters)
                pEmitter->ReleaseReference();
            UseRenderTestClock(false);
            SceneTest::TearDown();
        }

        // An emitter facing the camera with a_iCount particles at rest in
        // its store (placed by the test).
        eCParticle_PS * NewEmitter(TSI32 a_iCount)
        {
            eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
            // Listed at once, so the reference is released in TearDown even if something later in
            // the test fails.
            m_arrEmitters.push_back(pEmitter);
            pEmitter->AccessFacingDirection() = eEFacingDirection_FacingCamera;
            pEmitter->AccessLightingStyle()   = eELightingStyle_Flat;
            PrimeStore(*pEmitter);
            // The store was made empty by PrimeStore, so the particles must be emitted before they
            // can be placed. The count is checked because AccessParticle below relies on that many
            // being there.
            EXPECT_EQ(pEmitter->EmitParticles(0.0f, 0.0f, a_iCount), a_iCount);
            for (TSI32 i = 0; i < a_iCount; ++i)
                PlaceParticle(pEmitter->AccessParticle(i), bCVector(0.0f, 0.0f, 10.0f), bCVector(2.0f, 4.0f, 2.0f));
            return pEmitter;
        }

        // Writes the quads into plain memory, four vertices each, so no device is needed. The
        // buffer has room for one quad more than there are particles, which also gives an emitter
        // without particles a real address. a_iQuads receives the number written; vertices beyond
        // it stay as they were made.
        std::vector<SVertex> Quads(eCParticle_PS const & a_Emitter, TSI32 & a_iQuads, TSF32 a_fTexelU = 0.0f,
                                   TSF32 a_fTexelV = 0.0f) const
        {
            std::vector<SVertex> arrVertices(4 * static_cast<size_t>(a_Emitter.GetParticleCount() + 1));
            a_iQuads = a_Emitter.WriteQuads(arrVertices.data(), a_Emitter.GetParticleCount(), m_matWorld, m_matCamera,
                                            a_fTexelU, a_fTexelV);
            return arrVertices;
        }

        bCMatrix                     m_matCamera;
        bCMatrix                     m_matWorld;
        std::vector<eCParticle_PS *> m_arrEmitters;
    };
} // namespace

// --- quads ----------------------------------------------------------------------------------------

TEST_F(ParticleRender, ACameraFacingQuadSpansHalfItsSizeAlongTheCameraAxesAroundItsPivot)
{
    // A corner is the particle's place plus the right axis times half the width times (pivot x -1
    // or +1), and the same with the up axis and the height. The size (2, 4) gives halves of 1 and
    // 2. With pivot x = 0 the edges lie at -1 and 1; with pivot x = 1 the factors are 0 and 2, so
    // they lie at 0 and 2.
    struct
    {
        bCVector m_vecPivot;
        bCVector m_arrCorners[4]; // top left, bottom left, bottom right, top right
    } const arrCases[] = {
        {bCVector(0.0f, 0.0f, 0.0f),
         {bCVector(-1.0f, 2.0f, 10.0f), bCVector(-1.0f, -2.0f, 10.0f), bCVector(1.0f, -2.0f, 10.0f),
          bCVector(1.0f, 2.0f, 10.0f)}},
        // The particle on the middle of the left edge.
        {bCVector(1.0f, 0.0f, 0.0f),
         {bCVector(0.0f, 2.0f, 10.0f), bCVector(0.0f, -2.0f, 10.0f), bCVector(2.0f, -2.0f, 10.0f),
          bCVector(2.0f, 2.0f, 10.0f)}},
    };
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter = NewEmitter(1);
        // The expected corners hold for a global scale of 1 only, as the scale multiplies the half
        // sizes.
        ASSERT_EQ(pEmitter->GetGlobalScale(), 1.0f);
        pEmitter->AccessRelativeSpinPivot() = Case.m_vecPivot;
        TSI32                      iQuads   = 0;
        std::vector<SVertex> const arrQuads = Quads(*pEmitter, iQuads);
        ASSERT_EQ(iQuads, 1);
        for (TSI32 c = 0; c < 4; ++c)
            ExpectQuadNear(PositionOf(arrQuads[c]), Case.m_arrCorners[c]);
    }
}

TEST_F(ParticleRender, ASpunQuadTurnsAboutItsRightUpAndNormalAxesInTurnToTheBit)
{
    // The spin angles of each particle (x about the right axis, y about the
    // up axis, z about the normal as the turns before left it); the spins
    // about z alone share one normal, the others turn it first.
    bCVector const  arrSpins[] = {bCVector(0.0f, 0.0f, 0.5f), bCVector(0.0f, 0.0f, -1.25f), bCVector(0.7f, 0.0f, 0.3f),
                                  bCVector(0.0f, 0.0f, 2.0f), bCVector(0.2f, -0.9f, 0.0f),  bCVector(0.4f, 1.1f, -2.5f),
                                  bCVector(0.0f, 0.0f, 0.5f)};
    // The first and the last particle have the same spin about z with others between them, so a
    // result kept from one particle must not leak into the next.
    TSI32 const     iCount     = static_cast<TSI32>(std::size(arrSpins));
    eCParticle_PS * pEmitter   = NewEmitter(iCount);
    for (TSI32 i = 0; i < iCount; ++i)
    {
        pEmitter->AccessParticle(i).m_vecSpinAngles = arrSpins[i];
        // Each particle has its own x, so a quad written for the wrong particle shows in its
        // position as well as in its turn.
        pEmitter->AccessParticle(i).m_vecPosition   = bCVector(static_cast<TSF32>(i), -1.0f, 10.0f);
    }
    TSI32                      iQuads   = 0;
    std::vector<SVertex> const arrQuads = Quads(*pEmitter, iQuads);
    ASSERT_EQ(iQuads, iCount);
    // Multiplies a row vector by the matrix, with the sums written out from left to right. The
    // order matters: float addition is not associative, and the results are compared without a
    // tolerance.
    auto const Turned = [](bCVector const & a_vecSource, bCMatrix3 const & M)
    {
        TSF32 const fX = a_vecSource[0], fY = a_vecSource[1], fZ = a_vecSource[2];
        return bCVector(fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0), fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1),
                        fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2));
    };
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // The camera's axes; a start size of (2, 4) spans half of it each way.
        bCVector const vecRight(1.0f, 0.0f, 0.0f);
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        bCVector       vecNormal(0.0f, 0.0f, 1.0f);
        // Half of the start size (2, 4): the right axis is scaled by 1 and the up axis by 2.
        bCVector const vecR      = vecRight * 1.0f;
        bCVector const vecU      = vecUp * 2.0f;
        bCVector   arrCorners[4] = {vecR * -1.0f + vecU * 1.0f, vecR * -1.0f + vecU * -1.0f, vecR * 1.0f + vecU * -1.0f,
                                    vecR * 1.0f + vecU * 1.0f};
        auto const Turn          = [&](bCVector const & a_vecAxis, TSF32 a_fAngle)
        {
            // A zero angle is skipped instead of being turned by an identity matrix, so an axis
            // without spin adds no rounding.
            if (a_fAngle == 0.0f)
                return;
            bCMatrix3 matTurn;
            matTurn.SetToRotation(bCAxisAngle(a_vecAxis, a_fAngle));
            for (bCVector & vecCorner : arrCorners)
                vecCorner = Turned(vecCorner, matTurn);
            // The normal turns along with the corners, so the third turn goes about the normal as
            // the first two left it. The axis passed in may be vecNormal itself; the matrix is
            // finished by then, so writing to it here does not change the turn.
            vecNormal = Turned(vecNormal, matTurn);
        };
        Turn(vecRight, arrSpins[i].GetX());
        Turn(vecUp, arrSpins[i].GetY());
        Turn(vecNormal, arrSpins[i].GetZ());
        for (TSI32 c = 0; c < 4; ++c)
        {
            // The place is added after the turns. Added before them, it would make the quad swing
            // around the origin instead of around its own particle.
            bCVector const vecExpected = arrCorners[c] + bCVector(static_cast<TSF32>(i), -1.0f, 10.0f);
            bCVector const vecActual   = PositionOf(arrQuads[static_cast<size_t>(4 * i + c)]);
            for (TSI32 k = 0; k < 3; ++k)
                EXPECT_EQ(vecActual[k], vecExpected[k]) << "particle " << i << ", corner " << c << ", component " << k;
        }
        // Flat lighting: every corner has the quad's normal, turned to the eye.
        bCVector const vecToEye  = bCVector(0.0f, 0.0f, 0.0f) - bCVector(static_cast<TSF32>(i), -1.0f, 10.0f);
        // For the first particle the way to the eye is (0, 1, -10). Its spin about z leaves the
        // normal at (0, 0, 1), the dot product is -10, and so the expected normal is (0, 0, -1).
        bCVector const vecFacing = vecToEye.GetDotProduct(vecNormal) < 0.0f ? -vecNormal : vecNormal;
        for (TSI32 c = 0; c < 4; ++c)
            for (TSI32 k = 0; k < 3; ++k)
                EXPECT_EQ(NormalOf(arrQuads[static_cast<size_t>(4 * i + c)])[k], vecFacing[k])
                    << "particle " << i << ", corner " << c << ", component " << k;
    }
}

TEST_F(ParticleRender, AQuadThatDoesNotTurnIsItsVectorSumsToTheBitInEveryLightingStyle)
{
    // A turned and moved camera, a pivot off the centre, particles of
    // several sizes on both sides of the eye: each corner and corner normal
    // is the vector sums of the quad's axes, as a spun quad's before its
    // turns, in every lighting style (7 stands for one the data names that
    // has no rule of its own), stretched or not.
    bCMatrix3 matTurn;
    // An oblique axis gives camera axes with three non-zero components, so exchanged rows or a
    // missing term cannot go unnoticed as they might with the identity.
    matTurn.SetToRotation(bCAxisAngle(bCVector(0.3f, -0.8f, 0.52f), 0.9f));
    // Copies the turn into the upper 3 x 3 part only; the place of the camera is set separately
    // below.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_matCamera.AccessElement(r, c) = matTurn(r, c);
    m_matCamera.AccessTranslation() = bCVector(1.0f, 2.0f, -3.0f);
    m_matWorld.AccessTranslation()  = bCVector(3.0f, -4.0f, 5.0f);
    bCVector const vecEye           = m_matCamera.GetTranslation();
    bCVector const vecOrigin        = m_matWorld.GetTranslation();
    bCVector const vecPivot(0.3f, -0.6f, 0.0f);
    // Each style is run with and without stretching. The value 7 takes none of the named branches
    // in the expectation, so the quad's own corner normals are expected unchanged.
    TSI32 const    arrStyles[] = {eELightingStyle_Disabled, eELightingStyle_Flat, eELightingStyle_Particle,
                                  eELightingStyle_System, 7};
    bCVector const arrPlaces[] = {bCVector(0.0f, 0.0f, 10.0f), bCVector(-7.0f, 3.5f, -12.0f),
                                  bCVector(4.25f, -9.0f, 1.5f), bCVector(1.0f, 2.0f, 30.0f)};
    TSI32 const    iCount      = static_cast<TSI32>(std::size(arrPlaces));
    for (TSI32 const iStyle : arrStyles)
        for (bool const bStretch : {false, true})
        {
            eCParticle_PS * pEmitter            = NewEmitter(iCount);
            pEmitter->AccessLightingStyle()     = static_cast<eELightingStyle>(iStyle);
            pEmitter->AccessRelativeSpinPivot() = vecPivot;
            pEmitter->AccessStretchToEmitter()  = bStretch;
            for (TSI32 i = 0; i < iCount; ++i)
            {
                eCParticle_PS::SParticle & Particle = pEmitter->AccessParticle(i);
                Particle.m_vecPosition              = arrPlaces[i];
                // Width, height factor and place differ from particle to particle. Particle 0 has
                // halves of 1 and 3 * 0.5 * 0.5 = 0.75; particle 2 has 2 and 3 * 0.5 * 1.1 = 1.65.
                Particle.m_vecStartSize             = bCVector(2.0f + static_cast<TSF32>(i), 3.0f, 1.0f);
                Particle.m_vecSizeFactor            = bCVector(1.0f, 0.5f + 0.3f * static_cast<TSF32>(i), 1.0f);
            }
            TSI32                      iQuads   = 0;
            std::vector<SVertex> const arrQuads = Quads(*pEmitter, iQuads);
            ASSERT_EQ(iQuads, iCount);
            bCVector vecRight  = m_matCamera.GetXAxis();
            bCVector vecUp     = m_matCamera.GetYAxis();
            bCVector vecNormal = m_matCamera.GetZAxis();
            // A float rotation need not leave its axes at exactly unit length, so they are
            // normalised. Leaving this out would change the last bits and fail the exact
            // comparisons.
            vecRight.Normalize();
            vecUp.Normalize();
            vecNormal.Normalize();
            for (TSI32 i = 0; i < iCount; ++i)
            {
                eCParticle_PS::SParticle const & Particle = pEmitter->AccessParticle(i);
                // The factors are multiplied in a fixed order: size, half, size factor, global
                // scale. Another order can round differently, and the corners are compared
                // exactly.
                bCVector const                   vecHalf =
                    Particle.m_vecStartSize * 0.5f * Particle.m_vecSizeFactor * pEmitter->GetGlobalScale();
                bCVector const vecR          = vecRight * vecHalf.GetX();
                bCVector const vecU          = vecUp * vecHalf.GetY();
                bCVector       arrCorners[4] = {vecR * (vecPivot.GetX() - 1.0f) + vecU * (vecPivot.GetY() + 1.0f),
                                                vecR * (vecPivot.GetX() - 1.0f) + vecU * (vecPivot.GetY() - 1.0f),
                                                vecR * (vecPivot.GetX() + 1.0f) + vecU * (vecPivot.GetY() - 1.0f),
                                                vecR * (vecPivot.GetX() + 1.0f) + vecU * (vecPivot.GetY() + 1.0f)};
                for (bCVector & vecCorner : arrCorners)
                    vecCorner += Particle.m_vecPosition;
                // The stretch replaces the right-hand corners once the particle's place has been
                // added, so they lie on the emitter's origin itself, whatever the size and pivot.
                if (bStretch)
                    arrCorners[2] = arrCorners[3] = vecOrigin;
                bCVector const vecToEye  = vecEye - Particle.m_vecPosition;
                // Only the sign of the dot product matters here: it decides whether the normal is
                // turned to the eye. Dividing by the length cannot change it, and no particle lies
                // at the eye, so the length is never 0.
                TSF32 const    fDot      = vecToEye.GetDotProduct(vecNormal) / std::sqrt(vecToEye.GetSquareMagnitude());
                bCVector const vecFacing = fDot < 0.0f ? -vecNormal : vecNormal;
                // Corner normals of the quad itself, in the order of the corners: top left is up
                // minus right, and so on around. They are not normalised, so their length is not
                // 1.
                bCVector const arrOwn[4] = {vecUp - vecRight, -vecRight - vecUp, vecRight - vecUp, vecUp + vecRight};
                for (TSI32 c = 0; c < 4; ++c)
                {
                    bCVector vecExpected = arrOwn[c];
                    // Disabled and flat lighting give the four corners the same normal towards the
                    // eye. The particle style adds that normal to the corner's own, and the system
                    // style points away from the emitter's origin; any other value keeps the
                    // corner's own.
                    if (iStyle == eELightingStyle_Disabled || iStyle == eELightingStyle_Flat)
                        vecExpected = vecFacing;
                    else if (iStyle == eELightingStyle_Particle)
                        vecExpected = arrOwn[c] + vecFacing;
                    else if (iStyle == eELightingStyle_System)
                        vecExpected = Particle.m_vecPosition - vecOrigin;
                    SVertex const & Vertex = arrQuads[static_cast<size_t>(4 * i + c)];
                    for (TSI32 k = 0; k < 3; ++k)
                    {
                        // EXPECT_EQ on floats allows no tolerance, but it does take 0 and -0 as
                        // equal. The style, the stretch and the particle go into the message,
                        // since the loops run many combinations in one test.
                        EXPECT_EQ(PositionOf(Vertex)[k], arrCorners[c][k])
                            << "style " << iStyle << (bStretch ? ", stretched" : "") << ", particle " << i
                            << ", corner " << c << ", component " << k;
                        EXPECT_EQ(NormalOf(Vertex)[k], vecExpected[k])
                            << "style " << iStyle << (bStretch ? ", stretched" : "") << ", particle " << i
                            << ", corner " << c << ", component " << k;
                    }
                }
            }
        }
}

TEST_F(ParticleRender, ASpunQuadsCornerNormalsTurnWithItInEveryLightingStyleToTheBit)
{
    // A turned camera, a pivot off the centre and spins about one, two and
    // three axes: the corners and each style's corner normals (the quad's
    // own turned with its corners, 7 standing for a style with no rule of
    // its own) are the turned vector sums, stretched or not.
    bCMatrix3 matCameraTurn;
    // The camera is turned and moved away from both the origin and the emitter, so eye, emitter
    // and world origin are three different points and cannot stand in for each other unnoticed.
    matCameraTurn.SetToRotation(bCAxisAngle(bCVector(-0.4f, 0.7f, 0.2f), 1.3f));
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_matCamera.AccessElement(r, c) = matCameraTurn(r, c);
    m_matCamera.AccessTranslation() = bCVector(-2.0f, 1.0f, 4.0f);
    m_matWorld.AccessTranslation()  = bCVector(1.5f, 2.0f, -6.0f);
    bCVector const vecEye           = m_matCamera.GetTranslation();
    bCVector const vecOrigin        = m_matWorld.GetTranslation();
    bCVector const vecPivot(-0.25f, 0.4f, 0.0f);
    TSI32 const    arrStyles[] = {eELightingStyle_Disabled, eELightingStyle_Flat, eELightingStyle_Particle,
                                  eELightingStyle_System, 7};
    bCVector const arrSpins[]  = {bCVector(0.0f, 0.0f, 0.8f), bCVector(1.1f, 0.0f, 0.0f), bCVector(0.0f, -0.6f, 2.2f),
                                  bCVector(0.3f, 1.7f, -0.9f), bCVector(0.0f, 0.0f, -3.0f)};
    bCVector const arrPlaces[] = {bCVector(0.0f, 0.0f, 10.0f), bCVector(-7.0f, 3.5f, -12.0f),
                                  bCVector(4.25f, -9.0f, 1.5f), bCVector(1.0f, 2.0f, 30.0f),
                                  bCVector(-2.0f, 1.0f, 9.0f)};
    TSI32 const    iCount      = static_cast<TSI32>(std::size(arrSpins));
    // Same row-vector product as in the other exact tests. The terms are added from left to right,
    // and regrouping them could change the last bit.
    auto const     Turned      = [](bCVector const & a_vecSource, bCMatrix3 const & M)
    {
        TSF32 const fX = a_vecSource[0], fY = a_vecSource[1], fZ = a_vecSource[2];
        return bCVector(fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0), fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1),
                        fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2));
    };
    for (TSI32 const iStyle : arrStyles)
        for (bool const bStretch : {false, true})
        {
            eCParticle_PS * pEmitter            = NewEmitter(iCount);
            pEmitter->AccessLightingStyle()     = static_cast<eELightingStyle>(iStyle);
            pEmitter->AccessRelativeSpinPivot() = vecPivot;
            pEmitter->AccessStretchToEmitter()  = bStretch;
            for (TSI32 i = 0; i < iCount; ++i)
            {
                eCParticle_PS::SParticle & Particle = pEmitter->AccessParticle(i);
                Particle.m_vecPosition              = arrPlaces[i];
                Particle.m_vecSpinAngles            = arrSpins[i];
                // Particle 0 is 1.5 wide and 2.5 high, with halves of 0.75 and 1.25, and each
                // later particle is one unit wider. The size factor stays at the 1 set by
                // PlaceParticle.
                Particle.m_vecStartSize             = bCVector(1.5f + static_cast<TSF32>(i), 2.5f, 1.0f);
            }
            TSI32                      iQuads   = 0;
            std::vector<SVertex> const arrQuads = Quads(*pEmitter, iQuads);
            ASSERT_EQ(iQuads, iCount);
            bCVector vecRight = m_matCamera.GetXAxis();
            bCVector vecUp    = m_matCamera.GetYAxis();
            vecRight.Normalize();
            vecUp.Normalize();
            for (TSI32 i = 0; i < iCount; ++i)
            {
                eCParticle_PS::SParticle const & Particle  = pEmitter->AccessParticle(i);
                // Fetched again for each particle, because Turn changes it. The right and up axes
                // are never turned, so they are prepared once before the loop.
                bCVector                         vecNormal = m_matCamera.GetZAxis();
                vecNormal.Normalize();
                bCVector const vecHalf =
                    Particle.m_vecStartSize * 0.5f * Particle.m_vecSizeFactor * pEmitter->GetGlobalScale();
                bCVector const vecR          = vecRight * vecHalf.GetX();
                bCVector const vecU          = vecUp * vecHalf.GetY();
                bCVector       arrCorners[4] = {vecR * (vecPivot.GetX() - 1.0f) + vecU * (vecPivot.GetY() + 1.0f),
                                                vecR * (vecPivot.GetX() - 1.0f) + vecU * (vecPivot.GetY() - 1.0f),
                                                vecR * (vecPivot.GetX() + 1.0f) + vecU * (vecPivot.GetY() - 1.0f),
                                                vecR * (vecPivot.GetX() + 1.0f) + vecU * (vecPivot.GetY() + 1.0f)};
                bCVector       arrOwn[4] = {vecUp - vecRight, -vecRight - vecUp, vecRight - vecUp, vecUp + vecRight};
                // Turns the corners, the corners' own normals and the quad's normal with the same
                // matrix, so the three stay in step. The reference to the axis may be vecNormal,
                // which is written only after the matrix has been built.
                auto const     Turn      = [&](bCVector const & a_vecAxis, TSF32 a_fAngle)
                {
                    if (a_fAngle == 0.0f)
                        return;
                    bCMatrix3 matTurn;
                    matTurn.SetToRotation(bCAxisAngle(a_vecAxis, a_fAngle));
                    for (TSI32 c = 0; c < 4; ++c)
                    {
                        arrCorners[c] = Turned(arrCorners[c], matTurn);
                        arrOwn[c]     = Turned(arrOwn[c], matTurn);
                    }
                    vecNormal = Turned(vecNormal, matTurn);
                };
                // The order is fixed: right, then up, then the normal as turned so far. Rotations
                // do not commute, so another order would give other corners for the particles with
                // two or three spins.
                Turn(vecRight, Particle.m_vecSpinAngles.GetX());
                Turn(vecUp, Particle.m_vecSpinAngles.GetY());
                Turn(vecNormal, Particle.m_vecSpinAngles.GetZ());
                for (bCVector & vecCorner : arrCorners)
                    vecCorner += Particle.m_vecPosition;
                // The stretch comes after the turns, so the spin moves the left edge only and the
                // right edge stays on the emitter's origin.
                if (bStretch)
                    arrCorners[2] = arrCorners[3] = vecOrigin;
                bCVector const vecToEye  = vecEye - Particle.m_vecPosition;
                // The normal is tested after the turns: a spin about the right or up axis may
                // swing it to the other side and change whether it has to be flipped.
                bCVector const vecFacing = vecToEye.GetDotProduct(vecNormal) < 0.0f ? -vecNormal : vecNormal;
                for (TSI32 c = 0; c < 4; ++c)
                {
                    bCVector vecExpected = arrOwn[c];
                    if (iStyle == eELightingStyle_Disabled || iStyle == eELightingStyle_Flat)
                        vecExpected = vecFacing;
                    else if (iStyle == eELightingStyle_Particle)
                        vecExpected = arrOwn[c] + vecFacing;
                    else if (iStyle == eELightingStyle_System)
                        vecExpected = Particle.m_vecPosition - vecOrigin;
                    SVertex const & Vertex = arrQuads[static_cast<size_t>(4 * i + c)];
                    for (TSI32 k = 0; k < 3; ++k)
                    {
                        EXPECT_EQ(PositionOf(Vertex)[k], arrCorners[c][k])
                            << "style " << iStyle << (bStretch ? ", stretched" : "") << ", particle " << i
                            << ", corner " << c << ", component " << k;
                        EXPECT_EQ(NormalOf(Vertex)[k], vecExpected[k])
                            << "style " << iStyle << (bStretch ? ", stretched" : "") << ", particle " << i
                            << ", corner " << c << ", component " << k;
                    }
                }
            }
        }
}

TEST_F(ParticleRender, DeadAndTransparentParticlesLeaveNoQuad)
{
    eCParticle_PS * pEmitter               = NewEmitter(4);
    // Each of the first three particles is dropped for one reason alone: the dead flag, an alpha
    // of 0, or an age of 5 against a lifetime of 4. The fourth is moved to x = 7 to tell its quad
    // apart.
    pEmitter->AccessParticle(0).m_u32Flags = eCParticle_PS::SParticle::ms_u32Dead;
    pEmitter->AccessParticle(1).m_Color.SetAlpha(0.0f);
    pEmitter->AccessParticle(2).m_fAge        = 5.0f; // beyond its lifetime
    pEmitter->AccessParticle(3).m_vecPosition = bCVector(7.0f, 0.0f, 10.0f);
    TSI32                      iQuads         = 0;
    std::vector<SVertex> const arrQuads       = Quads(*pEmitter, iQuads);
    ASSERT_EQ(iQuads, 1);
    // The surviving quad has to be the first in the buffer, without a gap for the three dropped
    // ones. Its left edge is 7 - 1 = 6 and its top 0 + 2 = 2.
    ExpectQuadNear(PositionOf(arrQuads[0]), bCVector(6.0f, 2.0f, 10.0f));
}

TEST_F(ParticleRender, TheQuadsAreTheFirstDrawnParticlesInStoreOrderUpToTheRoomGiven)
{
    // 150 particles, every seventh dead and every eleventh transparent, at
    // x = their place in the store; rooms on both sides of a multiple of 64.
    TSI32 const     iCount   = 150;
    // Built by hand instead of with NewEmitter, because the maximum has to be raised before
    // PrimeStore makes the store.
    eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
    m_arrEmitters.push_back(pEmitter);
    pEmitter->AccessFacingDirection() = eEFacingDirection_FacingCamera;
    pEmitter->AccessLightingStyle()   = eELightingStyle_Flat;
    pEmitter->AccessMaxNumParticles() = iCount;
    PrimeStore(*pEmitter);
    ASSERT_EQ(pEmitter->EmitParticles(0.0f, 0.0f, iCount), iCount);
    std::vector<TSI32> arrDrawn;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eCParticle_PS::SParticle & Particle = pEmitter->AccessParticle(i);
        PlaceParticle(Particle, bCVector(static_cast<TSF32>(i), 0.0f, 10.0f), bCVector(2.0f, 4.0f, 2.0f));
        // Against the lifetime of 4 these ages are the shares 0, 0.25, 0.5 and 0.75, so the age
        // also helps to show which particle a quad came from.
        Particle.m_fAge = static_cast<TSF32>(i % 4); // relative ages 0 to 3/4
        // 21 particles are dead and 14 match the second rule, two of them (38 and 115) already
        // dead. That leaves 150 - 21 - 12 = 117 to draw.
        if (i % 7 == 3)
            Particle.m_u32Flags = eCParticle_PS::SParticle::ms_u32Dead;
        else if (i % 11 == 5)
            Particle.m_Color.SetAlpha(0.0f);
        else
            arrDrawn.push_back(i);
    }
    TSI32 const iDrawn = static_cast<TSI32>(arrDrawn.size());
    // A room of 0 must write nothing, and the rooms around the 117 drawn test the last quad that
    // still fits. The rooms from 127 up exceed what there is to draw, so the particles set the
    // limit there.
    for (TSI32 iRoom : {0, 1, 63, 64, 65, 127, 128, 129, iDrawn - 1, iDrawn, iDrawn + 5})
    {
        // The memory always has room for more than iCount quads, whatever room is announced.
        // Writing past the announced room therefore stays within the vector.
        std::vector<SVertex> arrVertices(4 * static_cast<size_t>(iCount + 1));
        TSI32 const iQuads = pEmitter->WriteQuads(arrVertices.data(), iRoom, m_matWorld, m_matCamera, 0.0f, 0.0f);
        ASSERT_EQ(iQuads, std::min(iRoom, iDrawn)) << "room " << iRoom;
        for (TSI32 q = 0; q < iQuads; ++q)
        {
            TSI32 const     iParticle = arrDrawn[static_cast<size_t>(q)];
            SVertex const & Vertex    = arrVertices[static_cast<size_t>(4 * q)];
            // The quad is 2 wide, so its left edge is the particle's x minus 1, and x is its index
            // in the store. This ties quad q to exactly one particle and so checks the order too.
            EXPECT_EQ(Vertex.m_arrPosition[0], static_cast<TSF32>(iParticle) - 1.0f)
                << "room " << iRoom << ", quad " << q;
            // Red of the data colour: the relative age, a quarter a step.
            EXPECT_EQ((Vertex.m_u32Data >> 16) & 0xFF, static_cast<TSU32>(63.75f * static_cast<TSF32>(iParticle % 4)))
                << "room " << iRoom << ", quad " << q;
        }
    }
}

TEST_F(ParticleRender, TheFacingDotGivesTheDataColourAndFlipsANormalThatFacesAway)
{
    // The camera at the origin looks along +z at a particle 10 ahead.
    struct
    {
        // The way to the eye is (0, 0, -10). A normal of (0, 0, -1) gives a dot of 1, so green and
        // blue are both 255. A normal of (0, 0, 1) gives -1: green, the magnitude, stays 255,
        // while blue, the positive part, is 0.
        bCVector m_vecNormal;
        TSU32    m_u32Blue;
        bCVector m_vecCornerNormal;
    } const arrCases[] = {
        {bCVector(0.0f, 0.0f, -1.0f), 255, bCVector(0.0f, 0.0f, -1.0f)},
        // The camera behind the quad: the normal turns to it, blue 0.
        {bCVector(0.0f, 0.0f, 1.0f), 0, bCVector(0.0f, 0.0f, -1.0f)},
    };
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter            = NewEmitter(1);
        // With a specified normal the quad no longer follows the camera, which allows it to face
        // away. The fixture's camera-facing default has to be replaced for that.
        pEmitter->AccessFacingDirection()   = eEFacingDirection_SpecifiedNormal;
        pEmitter->AccessProjectionNormal()  = Case.m_vecNormal;
        pEmitter->AccessParticle(0).m_fAge  = 1.0f; // a quarter of its life
        TSI32                      iQuads   = 0;
        std::vector<SVertex> const arrQuads = Quads(*pEmitter, iQuads);
        ASSERT_EQ(iQuads, 1);
        // The four channels are stored as ARGB in one word and truncated, not rounded: the
        // relative age 1 / 4 gives 0.25 * 255 = 63.75, read back as 63.
        TSU32 const u32Data = arrQuads[0].m_u32Data;
        EXPECT_EQ((u32Data >> 24) & 0xFF, 255u);   // alpha: 1 - blend
        EXPECT_EQ((u32Data >> 16) & 0xFF, 63u);    // red: relative age 0.25
        EXPECT_EQ((u32Data >> 8) & 0xFF, 255u);    // green: |dot|
        EXPECT_EQ(u32Data & 0xFF, Case.m_u32Blue); // blue: max(dot, 0)
        for (TSI32 c = 0; c < 4; ++c)
            ExpectQuadNear(NormalOf(arrQuads[c]), Case.m_vecCornerNormal);
    }
}

TEST_F(ParticleRender, EveryQuadsFacingDotAndTurnedNormalAreItsOwnToTheBitAcrossBlocks)
{
    // 150 particles under a turned camera, over more than two blocks of
    // quads and a last group short of four: spins of none, -0, about the
    // normal alone and about the other axes, dead and transparent ones
    // between, a particle at the eye and one without a lifetime; the
    // emitter's own coordinates or the world's. Each quad's data colour
    // (its relative age, the facing dot's magnitude and positive part) and
    // its flat normal are those of the particle's own turn and dot.
    bCMatrix3 matCameraTurn;
    matCameraTurn.SetToRotation(bCAxisAngle(bCVector(0.3f, -0.8f, 0.5f), 0.9f));
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            m_matCamera.AccessElement(r, c) = matCameraTurn(r, c);
    m_matCamera.AccessTranslation() = bCVector(3.0f, -2.0f, 1.0f);
    m_matWorld.AccessTranslation()  = bCVector(-1.5f, 0.5f, 2.0f);
    // Particle i takes spin i % 7, so quads that share the untouched normal alternate with quads
    // that turn it. A value computed for a group has to be given back to the right member.
    bCVector const arrSpins[] = {bCVector(0.0f, 0.0f, 0.0f),  bCVector(0.0f, 0.0f, 0.7f), bCVector(0.0f, 0.0f, -0.0f),
                                 bCVector(0.0f, 0.0f, -2.3f), bCVector(0.4f, 0.0f, 1.1f), bCVector(0.0f, -0.6f, 0.0f),
                                 bCVector(0.0f, 0.0f, 5.0f)};
    auto const     Turned     = [](bCVector const & a_vecSource, bCMatrix3 const & M)
    {
        TSF32 const fX = a_vecSource[0], fY = a_vecSource[1], fZ = a_vecSource[2];
        return bCVector(fX * M(0, 0) + fY * M(1, 0) + fZ * M(2, 0), fX * M(0, 1) + fY * M(1, 1) + fZ * M(2, 1),
                        fX * M(0, 2) + fY * M(1, 2) + fZ * M(2, 2));
    };
    // The test is written as not greater than 0, so NaN ends up at 0 as well. Values from 1 up
    // give 255, and the others are truncated: 0.225 * 255 = 57.375 becomes 57.
    auto const Channel = [](TSF32 a_fValue)
    {
        TSF32 const fScaled = a_fValue * 255.0f;
        return !(fScaled > 0.0f) ? 0u : (fScaled >= 255.0f ? 255u : static_cast<TSU32>(fScaled));
    };
    TSI32 const iCount = 150;
    for (bool const bRelative : {false, true})
    {
        eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        m_arrEmitters.push_back(pEmitter);
        pEmitter->AccessFacingDirection()  = eEFacingDirection_FacingCamera;
        pEmitter->AccessLightingStyle()    = eELightingStyle_Flat;
        // Has to be set before PrimeStore, or the store would be made for the default maximum and
        // the 150 particles might not fit.
        pEmitter->AccessMaxNumParticles()  = iCount;
        pEmitter->AccessCoordinateSystem() = bRelative ? eECoordinateSystem_Relative : eECoordinateSystem_Independent;
        PrimeStore(*pEmitter);
        ASSERT_EQ(pEmitter->EmitParticles(0.0f, 0.0f, iCount), iCount);
        // Relative particles are stored in the emitter's coordinates, so its place has to be added
        // before comparing with the eye. The world matrix of this test has no rotation, so the
        // translation is all there is to add.
        bCVector const     vecOffset = bRelative ? m_matWorld.GetTranslation() : bCVector(0.0f, 0.0f, 0.0f);
        std::vector<TSI32> arrDrawn;
        for (TSI32 i = 0; i < iCount; ++i)
        {
            eCParticle_PS::SParticle & Particle = pEmitter->AccessParticle(i);
            bCVector const             vecAt(static_cast<TSF32>(i % 13) - 6.0f, static_cast<TSF32>(i % 5) * 1.5f - 3.0f,
                                             static_cast<TSF32>(i % 9) * 2.0f - 8.0f);
            // Particle 40 sits at the eye.
            PlaceParticle(Particle, i == 40 ? m_matCamera.GetTranslation() - vecOffset : vecAt,
                          bCVector(2.0f, 4.0f, 2.0f));
            // Particle 40 gets spin 40 % 7 = 5, which turns the normal about the up axis. Its
            // expected normal is thus a turned one, although no direction to the eye exists for
            // it.
            Particle.m_vecSpinAngles = arrSpins[static_cast<size_t>(i) % std::size(arrSpins)];
            Particle.m_fAge          = static_cast<TSF32>(i % 4) * 0.9f;
            // Particle 77 has no lifetime and no age: drawn, relative age 0.
            if (i == 77)
            {
                // An age of 0 with no lifetime must not lead to 0 / 0: the particle is drawn, and
                // its relative age is taken as 0.
                Particle.m_fLifetime = 0.0f;
                Particle.m_fAge      = 0.0f;
            }
            // Nine particles are dead and eight match the second rule, with 139 in both, so 134
            // are drawn. That is two full blocks of 64 and six more, and 134 = 4 * 33 + 2 leaves
            // the last group of four incomplete. Here the alpha disappears through the fade, not
            // through the colour.
            if (i % 17 == 3)
                Particle.m_u32Flags = eCParticle_PS::SParticle::ms_u32Dead;
            else if (i % 19 == 6)
                Particle.m_FadeFactor.SetAlpha(0.0f);
            else
                arrDrawn.push_back(i);
        }
        TSI32                      iQuads   = 0;
        std::vector<SVertex> const arrQuads = Quads(*pEmitter, iQuads);
        ASSERT_EQ(iQuads, static_cast<TSI32>(arrDrawn.size()));
        bCVector vecRight = m_matCamera.GetXAxis();
        bCVector vecUp    = m_matCamera.GetYAxis();
        vecRight.Normalize();
        vecUp.Normalize();
        for (TSI32 q = 0; q < iQuads; ++q)
        {
            eCParticle_PS::SParticle const & Particle  = pEmitter->AccessParticle(arrDrawn[static_cast<size_t>(q)]);
            bCVector                         vecNormal = m_matCamera.GetZAxis();
            vecNormal.Normalize();
            // Only the normal is turned here, since this test looks at the data colour and the
            // normals and not at the corners.
            auto const Turn = [&](bCVector const & a_vecAxis, TSF32 a_fAngle)
            {
                if (a_fAngle == 0.0f)
                    return;
                bCMatrix3 matTurn;
                matTurn.SetToRotation(bCAxisAngle(a_vecAxis, a_fAngle));
                vecNormal = Turned(vecNormal, matTurn);
            };
            Turn(vecRight, Particle.m_vecSpinAngles.GetX());
            Turn(vecUp, Particle.m_vecSpinAngles.GetY());
            Turn(vecNormal, Particle.m_vecSpinAngles.GetZ());
            bCVector const vecToEye = m_matCamera.GetTranslation() - (Particle.m_vecPosition + vecOffset);
            TSF32 const    fSquare  = vecToEye.GetSquareMagnitude();
            // A particle at the eye has a squared distance of 0. The dot is then taken as 0
            // without a division, so green and blue are 0 and the normal is not flipped.
            TSF32 const    fDot     = fSquare > 0.0f ? vecToEye.GetDotProduct(vecNormal) / std::sqrt(fSquare) : 0.0f;
            TSF32 const    fAge     = Particle.m_fLifetime != 0.0f ? Particle.m_fAge / Particle.m_fLifetime : 0.0f;
            // Alpha is 255 because blending between cells is off, which leaves a share of 1 for
            // the first cell. The others are the relative age, the magnitude of the dot and its
            // positive part.
            TSU32 const    u32Data  = (255u << 24) | (Channel(fAge) << 16) | (Channel(std::fabs(fDot)) << 8) |
                                  Channel(fDot > 0.0f ? fDot : 0.0f);
            bCVector const vecFacing = fDot < 0.0f ? -vecNormal : vecNormal;
            for (TSI32 c = 0; c < 4; ++c)
            {
                SVertex const & Vertex = arrQuads[static_cast<size_t>(4 * q + c)];
                EXPECT_EQ(Vertex.m_u32Data, u32Data) << (bRelative ? "relative" : "absolute") << ", quad " << q;
                for (TSI32 k = 0; k < 3; ++k)
                    EXPECT_EQ(NormalOf(Vertex)[k], vecFacing[k]) << (bRelative ? "relative" : "absolute") << ", quad "
                                                                 << q << ", corner " << c << ", axis " << k;
            }
        }
    }
}

TEST_F(ParticleRender, CellsMapRowOrColumnMajorWithTheTopLeftMovedInByOneTexel)
{
    // A 4 x 2 grid, cell 5.
    struct
    {
        // Row-major, cell 5 is column 5 % 4 = 1 and row 5 / 4 = 1. Column-major, with two rows to
        // a column, it is column 5 / 2 = 2 and row 5 % 2 = 1. A cell is 0.25 wide and 0.5 high.
        bool  m_bRowMajor;
        TSF32 m_fLeft, m_fTop, m_fRight, m_fBottom;
    } const arrCases[] = {
        {true, 0.25f, 0.5f, 0.5f, 1.0f},  // column 1, row 1
        {false, 0.5f, 0.5f, 0.75f, 1.0f}, // column 2, row 1
    };
    // The texel size of a 64 x 32 texture, handed in directly so that no texture is needed.
    TSF32 const fTexelU = 1.0f / 64.0f;
    TSF32 const fTexelV = 1.0f / 32.0f;
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter              = NewEmitter(1);
        // The fields count the divisions between cells, so 3 and 1 give a grid of 4 columns and 2
        // rows.
        pEmitter->AccessNumUSubdivisions()    = 3;
        pEmitter->AccessNumVSubdivisions()    = 1;
        pEmitter->AccessSubdivisionRowMajor() = Case.m_bRowMajor;
        pEmitter->AccessParticle(0).m_fFrame  = 5.0f;
        TSI32                      iQuads     = 0;
        std::vector<SVertex> const arrQuads   = Quads(*pEmitter, iQuads, fTexelU, fTexelV);
        ASSERT_EQ(iQuads, 1);
        SVertex const & TopLeft     = arrQuads[0];
        SVertex const & BottomRight = arrQuads[2];
        // The texel is added to the left and top edges only. The right and bottom edges stay on
        // the cell's border, so the cell becomes one texel smaller each way and does not shift.
        EXPECT_FLOAT_EQ(TopLeft.m_arrTexCoord0[0], Case.m_fLeft + fTexelU);
        EXPECT_FLOAT_EQ(TopLeft.m_arrTexCoord0[1], Case.m_fTop + fTexelV);
        EXPECT_FLOAT_EQ(BottomRight.m_arrTexCoord0[0], Case.m_fRight);
        EXPECT_FLOAT_EQ(BottomRight.m_arrTexCoord0[1], Case.m_fBottom);
        // Without blending the second set is the whole texture.
        EXPECT_FLOAT_EQ(BottomRight.m_arrTexCoord1[0], 1.0f);
        // The inset applies to the second set too, even though it covers the whole texture here:
        // its left edge is one texel in and its right edge is at 1.
        EXPECT_FLOAT_EQ(TopLeft.m_arrTexCoord1[0], fTexelU);
    }
}

TEST_F(ParticleRender, BlendingCellsTakeTheNextCellAndTheBlendShare)
{
    eCParticle_PS * pEmitter                   = NewEmitter(1);
    pEmitter->AccessNumUSubdivisions()         = 3;
    pEmitter->AccessNumVSubdivisions()         = 1;
    pEmitter->AccessSubdivisionRowMajor()      = true;
    pEmitter->AccessBlendBetweenSubdivisions() = true;
    // The frame 5.25 lies a quarter of the way from cell 5 to cell 6. The first set takes cell 5,
    // the second cell 6, and alpha keeps the first cell's share: 0.75 * 255 = 191.25, cut to 191.
    pEmitter->AccessParticle(0).m_fFrame       = 5.25f;
    TSI32                      iQuads          = 0;
    std::vector<SVertex> const arrQuads        = Quads(*pEmitter, iQuads);
    ASSERT_EQ(iQuads, 1);
    // Cell 5 and cell 6 (column 2, row 1).
    EXPECT_FLOAT_EQ(arrQuads[0].m_arrTexCoord0[0], 0.25f);
    EXPECT_FLOAT_EQ(arrQuads[0].m_arrTexCoord1[0], 0.5f);
    // Cell 6 is column 2 of the second row, so it runs from 0.5 to 0.75 across the texture.
    EXPECT_FLOAT_EQ(arrQuads[2].m_arrTexCoord1[0], 0.75f);
    EXPECT_EQ((arrQuads[0].m_u32Data >> 24) & 0xFF, 191u); // 1 - 0.25
}

TEST_F(ParticleRender, AFramesCellsAreItsFloorsAndCeilingsAtEveryKindOfFrame)
{
    // A 4 x 2 grid, row-major and blended: the first cell is the frame's
    // floor, the second its ceiling, the blend the fraction. Frames that
    // are NaN or not above 0 take cell 0, frames from 1e9 up cell 1e9;
    // cells beyond the grid go on past its bottom.
    TSF32 const fNaN      = std::numeric_limits<TSF32>::quiet_NaN();
    TSF32 const fInfinity = std::numeric_limits<TSF32>::infinity();
    struct
    {
        // A whole frame such as 5 has equal floor and ceiling and so blends a cell with itself. At
        // 7.75 the second cell is 8, one past the grid, and alpha is 0.25 * 255 cut to 63. At -0.5
        // both cells are held at 0 but the fraction still counts, giving 127. For NaN and the
        // infinities the fraction is no number, and alpha is 0.
        TSF32 m_fFrame;
        TSI32 m_iFirst, m_iSecond;
        TSU32 m_u32Alpha; // 1 - blend
    } const arrCases[] = {
        {5.25f, 5, 6, 191},
        {5.0f, 5, 5, 255},
        {0.5f, 0, 1, 127},
        {0.0f, 0, 0, 255},
        {-0.0f, 0, 0, 255},
        {-0.5f, 0, 0, 127},
        {-3.0f, 0, 0, 255},
        {7.75f, 7, 8, 63},
        {1e-30f, 0, 1, 255},
        {8388607.5f, 8388607, 8388608, 127},
        {16777218.0f, 16777218, 16777218, 255},
        {999999936.0f, 999999936, 999999936, 255},
        {1e9f, 1000000000, 1000000000, 255},
        {3e9f, 1000000000, 1000000000, 255},
        {fNaN, 0, 0, 0},
        {fInfinity, 1000000000, 1000000000, 0},
        {-fInfinity, 0, 0, 0},
    };
    // The row-major rule in integers, without wrapping at the last row: cell 8 gives left 0 and
    // top 2 * 0.5 = 1. The products are exact in float for the cells listed, so the test can
    // compare without a tolerance.
    auto const Left = [](TSI32 a_iCell) { return static_cast<TSF32>(a_iCell % 4) * 0.25f; };
    auto const Top  = [](TSI32 a_iCell) { return static_cast<TSF32>(a_iCell / 4) * 0.5f; };
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter                   = NewEmitter(1);
        pEmitter->AccessNumUSubdivisions()         = 3;
        pEmitter->AccessNumVSubdivisions()         = 1;
        pEmitter->AccessSubdivisionRowMajor()      = true;
        pEmitter->AccessBlendBetweenSubdivisions() = true;
        pEmitter->AccessParticle(0).m_fFrame       = Case.m_fFrame;
        TSI32                      iQuads          = 0;
        // No texel size is passed, so the top-left coordinates are the cell's own edges without an
        // inset.
        std::vector<SVertex> const arrQuads        = Quads(*pEmitter, iQuads);
        ASSERT_EQ(iQuads, 1) << Case.m_fFrame;
        SVertex const & TopLeft = arrQuads[0];
        EXPECT_EQ(TopLeft.m_arrTexCoord0[0], Left(Case.m_iFirst)) << Case.m_fFrame;
        EXPECT_EQ(TopLeft.m_arrTexCoord0[1], Top(Case.m_iFirst)) << Case.m_fFrame;
        EXPECT_EQ(TopLeft.m_arrTexCoord1[0], Left(Case.m_iSecond)) << Case.m_fFrame;
        EXPECT_EQ(TopLeft.m_arrTexCoord1[1], Top(Case.m_iSecond)) << Case.m_fFrame;
        // The share is truncated like the other channels. For 1e-30 the second cell is already 1,
        // but 1 - 1e-30 rounds to 1 in float, so alpha stays at 255.
        EXPECT_EQ((TopLeft.m_u32Data >> 24) & 0xFF, Case.m_u32Alpha) << Case.m_fFrame;
    }
}

TEST_F(ParticleRender, StretchedQuadsReachTheEmitterOnTheirRightEdge)
{
    // The emitter is moved off the origin; at the origin both coordinate systems would expect the
    // same right edge.
    m_matWorld.AccessTranslation() = bCVector(3.0f, 4.0f, 5.0f);
    struct
    {
        eECoordinateSystem m_enuSystem;
        // Independent particles are held in world coordinates, so the emitter lies at its world
        // translation. Relative particles are held in the emitter's own coordinates, where the
        // emitter is the origin.
        bCVector           m_vecRightEdge;
    } const arrCases[] = {{eECoordinateSystem_Independent, bCVector(3.0f, 4.0f, 5.0f)},
                          {eECoordinateSystem_Relative, bCVector(0.0f, 0.0f, 0.0f)}};
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter            = NewEmitter(1);
        pEmitter->AccessStretchToEmitter()  = true;
        pEmitter->AccessCoordinateSystem()  = Case.m_enuSystem;
        TSI32                      iQuads   = 0;
        std::vector<SVertex> const arrQuads = Quads(*pEmitter, iQuads);
        ASSERT_EQ(iQuads, 1);
        ExpectQuadNear(PositionOf(arrQuads[2]), Case.m_vecRightEdge);
        ExpectQuadNear(PositionOf(arrQuads[3]), Case.m_vecRightEdge);
        // The left edge is the same in both cases: the quads are written in the coordinates the
        // particles are stored in, and the world matrix is not applied to them.
        ExpectQuadNear(PositionOf(arrQuads[0]), bCVector(-1.0f, 2.0f, 10.0f));
    }
}

TEST_F(ParticleRender, TheParticleColourIsScaledByItsFadeAndClamped)
{
    // Each channel is the truncated product by 255 of colour and fade, 0
    // for negative values, zeros of either sign and NaN, 255 from 1 up.
    TSF32 const fNaN      = std::numeric_limits<TSF32>::quiet_NaN();
    TSF32 const fInfinity = std::numeric_limits<TSF32>::infinity();
    struct
    {
        // In the first case 2 is held at 255, 0.5 * 255 = 127.5 is cut to 0x7F, -1 becomes 0, and
        // the alpha is 1 * 0.5, again 0x7F. In the last case green is 0.75 * 2 = 1.5: the limit
        // applies to the product, not to the colour alone.
        bCFloatAlphaColor m_Color;
        bCFloatAlphaColor m_Fade;
        TSU32             m_u32Packed; // ARGB
    } const arrCases[] = {
        {bCFloatAlphaColor(2.0f, 0.5f, -1.0f, 1.0f), bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 0.5f), 0x7FFF7F00u},
        {bCFloatAlphaColor(fNaN, -0.0f, fInfinity, 1.0f), bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f), 0xFF0000FFu},
        {bCFloatAlphaColor(1.0f, 0.999f, 0.004f, 0.003f), bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f), 0x00FFFE01u},
        {bCFloatAlphaColor(0.25f, 0.75f, -fInfinity, 1.0f), bCFloatAlphaColor(1.0f, 2.0f, 1.0f, 1.0f), 0xFF3FFF00u},
    };
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter                 = NewEmitter(1);
        pEmitter->AccessParticle(0).m_Color      = Case.m_Color;
        pEmitter->AccessParticle(0).m_FadeFactor = Case.m_Fade;
        TSI32                      iQuads        = 0;
        std::vector<SVertex> const arrQuads      = Quads(*pEmitter, iQuads);
        // The third case has an alpha of 0.003, which packs to 0 and yet gives a quad. Whether a
        // particle is drawn is decided by the float alpha, before it is packed.
        ASSERT_EQ(iQuads, 1);
        for (TSI32 c = 0; c < 4; ++c)
            EXPECT_EQ(arrQuads[static_cast<size_t>(c)].m_u32Color, Case.m_u32Packed)
                << std::hex << "corner " << c << ": " << arrQuads[static_cast<size_t>(c)].m_u32Color;
    }
}

// --- blend modes and depth order --------------------------------------------------------------

TEST_F(ParticleRender, DrawStylesChooseTheBlendModeAndRegularTurnsOpaqueFromNinetyPercent)
{
    struct
    {
        // The alpha matters for the regular style only: above 0.9 it counts as opaque, otherwise
        // it is alpha blended. The alpha modulate case has an alpha of 0.1 and still keeps its own
        // mode. The value 42 matches no named style and is treated like the regular one.
        eETextureDrawStyle        m_enuStyle;
        TSF32                     m_fAlpha;
        eEShaderMaterialBlendMode m_enuMode;
    } const arrCases[] = {
        {eETextureDrawStyle_Regular, 1.0f, eEShaderMaterialBlendMode_Normal},
        {eETextureDrawStyle_Regular, 0.95f, eEShaderMaterialBlendMode_Normal},
        {eETextureDrawStyle_Regular, 0.5f, eEShaderMaterialBlendMode_AlphaBlend},
        // 0.9 held as a float lies a little below the double 0.9.
        {eETextureDrawStyle_Regular, 0.9f, eEShaderMaterialBlendMode_AlphaBlend},
        {static_cast<eETextureDrawStyle>(42), 1.0f, eEShaderMaterialBlendMode_Normal},
        {eETextureDrawStyle_AlphaBlend, 1.0f, eEShaderMaterialBlendMode_AlphaBlend},
        {eETextureDrawStyle_Modulated, 1.0f, eEShaderMaterialBlendMode_Modulate},
        {eETextureDrawStyle_Translucent, 1.0f, eEShaderMaterialBlendMode_Translucent},
        {eETextureDrawStyle_AlphaModulate, 0.1f, eEShaderMaterialBlendMode_AlphaModulate},
        {eETextureDrawStyle_Darken, 1.0f, eEShaderMaterialBlendMode_Darken},
        {eETextureDrawStyle_Brighten, 1.0f, eEShaderMaterialBlendMode_Brighten},
        {eETextureDrawStyle_Invisible, 1.0f, eEShaderMaterialBlendMode_Invisible},
    };
    for (auto const & Case : arrCases)
        EXPECT_EQ(eCParticle_PS::GetBlendModeFor(Case.m_enuStyle, Case.m_fAlpha), Case.m_enuMode)
            << "style " << Case.m_enuStyle << " alpha " << Case.m_fAlpha;
}

TEST_F(ParticleRender, DepthSortingPutsTheFarthestParticleFirstDeadOnesIncluded)
{
    eCParticle_PS * pEmitter    = NewEmitter(4);
    // The four depths are out of order to begin with, and one lies behind z = 0, so neither the
    // store order nor its reverse is already right.
    TSF32 const     arrDepths[] = {1.0f, 5.0f, -2.0f, 3.0f};
    for (TSI32 i = 0; i < 4; ++i)
        pEmitter->AccessParticle(i).m_vecPosition = bCVector(0.0f, 0.0f, arrDepths[i]);
    pEmitter->AccessParticle(2).m_u32Flags = eCParticle_PS::SParticle::ms_u32Dead;
    // The view depth: z + 10.
    pEmitter->DepthSortParticles(bCVector4(0.0f, 0.0f, 1.0f, 10.0f));
    // The plane (0, 0, 1, 10) gives the depths 11, 15, 8 and 13, and sorting them from far to near
    // gives z = 5, 3, 1, -2. The dead particle ends up last because it is the nearest, not because
    // it is dead.
    TSF32 const arrSorted[] = {5.0f, 3.0f, 1.0f, -2.0f};
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(pEmitter->GetParticle(i).m_vecPosition.GetZ(), arrSorted[i]) << "place " << i;
    // The sort moves whole particles, so the dead flag must have travelled with z = -2 from place
    // 2 to place 3.
    EXPECT_TRUE(pEmitter->GetParticle(3).IsDead());
}

// --- bounds, triggers, dump ----------------------------------------------------------------------

TEST_F(ParticleRender, BoundsCoverTheFullStartSizeOfVisibleParticlesAndArePointsWhenEmpty)
{
    eCParticle_PS * pRelative           = NewEmitter(2);
    pRelative->AccessCoordinateSystem() = eECoordinateSystem_Relative;
    // The box takes the full start size to each side, not half of it as the quads do: 10 - 25 =
    // -15 and 10 + 25 = 35 along x, and -25 to 25 along the other axes.
    PlaceParticle(pRelative->AccessParticle(0), bCVector(10.0f, 0.0f, 0.0f), bCVector(25.0f, 25.0f, 25.0f));
    PlaceParticle(pRelative->AccessParticle(1), bCVector(500.0f, 0.0f, 0.0f), bCVector(25.0f, 25.0f, 25.0f));
    // The dead particle lies far out at x = 500; if it were counted, the box would reach to 525.
    pRelative->AccessParticle(1).m_u32Flags = eCParticle_PS::SParticle::ms_u32Dead;
    bCBox Box;
    pRelative->GetBoundary(Box, TSFalse);
    ExpectQuadNear(Box.GetMin(), bCVector(-15.0f, -25.0f, -25.0f));
    ExpectQuadNear(Box.GetMax(), bCVector(35.0f, 25.0f, 25.0f));
    EXPECT_EQ(pRelative->GetVisibleParticleCount(), 1);

    eCParticle_PS * pEmpty = NewEmitter(0);
    // The same box is passed again and still holds the earlier result, so the call has to
    // overwrite it. With no particle it becomes a single point instead of keeping old or inverted
    // limits.
    pEmpty->GetBoundary(Box, TSFalse);
    ExpectQuadNear(Box.GetMin(), bCVector(0.0f, 0.0f, 0.0f));
    ExpectQuadNear(Box.GetMax(), bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pEmpty->GetVisibleParticleCount(), 0);
}

TEST_F(ParticleRender, AnUntriggeredEmitterStaysOffThroughLaterTriggers)
{
    eCParticle_PS * pEmitter              = NewEmitter(3);
    pEmitter->AccessTriggerNumParticles() = bCRange1();
    // Equal limits take the chance out of the range: each trigger asks for exactly 10 particles.
    pEmitter->AccessTriggerNumParticles().SetMinMax(10.0f, 10.0f);
    pEmitter->AccessAutoReset() = true;
    // Untriggering switches the emitter off and also empties its store, which held three particles
    // until now.
    pEmitter->OnUntrigger(nullptr, nullptr);
    EXPECT_FALSE(pEmitter->GetEnabled());
    EXPECT_EQ(pEmitter->GetParticleCount(), 0);
    pEmitter->OnTrigger(nullptr, nullptr);
    pEmitter->OnTrigger(nullptr, nullptr);
    EXPECT_FALSE(pEmitter->GetEnabled());
    // The triggers are still added up while the emitter is off: 2 * 10 = 20 particles wait,
    // although none are born and the emitter is not switched on again.
    EXPECT_EQ(pEmitter->GetPendingTriggerParticles(), 20.0f);
}

TEST_F(ParticleRender, TheDumpNamesTheEntityAndEachScalesKeysAndSwitch)
{
    eCParticle_PS * pEmitter        = NewEmitter(0);
    pEmitter->AccessUseColorScale() = true;
    // Clears the keys the scale starts with, so that the one inserted next is the only one
    // counted.
    pEmitter->AccessSizeScale().RemoveAllItems();
    pEmitter->AccessSizeScale().InsertItem(0.5f, bCVector(1.0f, 2.0f, 3.0f));
    std::vector<bCString> arrLines;
    pEmitter->GetDumpLines(arrLines);
    // The name between the brackets is empty because this emitter has no entity. The same line
    // opens and closes the dump.
    std::string const strHead = "eCParticle_PS::Dump-> ---------------- >> [] << --------------------------";
    std::vector<std::string> const arrExpected = {strHead,
                                                  "eCParticle_PS::Dump-> # Subdiv     scales: 3 (off)",
                                                  "eCParticle_PS::Dump-> # Revolution scales: 0 (off)",
                                                  "eCParticle_PS::Dump-> # Velocity   scales: 0 (off)",
                                                  "eCParticle_PS::Dump-> # Color      scales: 3 (on)",
                                                  "eCParticle_PS::Dump-> # Size       scales: 1 (off)",
                                                  strHead};
    ASSERT_EQ(arrLines.size(), arrExpected.size());
    for (size_t i = 0; i < arrLines.size(); ++i)
        EXPECT_EQ(arrLines[i].GetText(), arrExpected[i]);

    // The dump itself writes the same seven lines at level 5 to the silent
    // output, which only a listener hears.
    std::vector<std::string>         arrHeard;
    // A lambda without captures converts to a plain function pointer, so the vector that collects
    // the lines is passed along as the context pointer. Each entry is the level, a space and the
    // text.
    bSEmptyDebugOutputListener const Listener = {
        [](void * a_pContext, TSI32 a_iLevel, char const * a_pcText)
        { static_cast<std::vector<std::string> *>(a_pContext)->push_back(std::to_string(a_iLevel) + " " + a_pcText); },
        &arrHeard};
    bSEmptyDebugOutputListener const Old = g_SetEmptyDebugOutputListener(Listener);
    pEmitter->Dump();
    // The former listener is put back before the ASSERT below, which may leave the test early.
    // Otherwise the output would keep a pointer to a local vector that is gone.
    g_SetEmptyDebugOutputListener(Old);
    ASSERT_EQ(arrHeard.size(), arrExpected.size());
    for (size_t i = 0; i < arrHeard.size(); ++i)
        EXPECT_EQ(arrHeard[i], "5 " + arrExpected[i]);
}

// --- the shared materials ----------------------------------------------------------------------

namespace
{
    // The resource module initialised: material resources can be made.
    class ParticleMaterials : public ParticleRender
    {
    protected:
        // Without an initialised resource module CreateParticleMaterial returns null, so the tests
        // of shared materials need this extra step after the base set-up.
        void SetUp() override
        {
            ParticleRender::SetUp();
            m_pResources = eCResourceModule2::GetInstance();
            ASSERT_NE(m_pResources, nullptr);
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
        }
        void TearDown() override
        {
            // The shared materials go with the particle module's shut-down.
            if (eCParticleModule * pModule = eCParticleModule::GetInstance())
                pModule->Shutdown();
            // The module gives up its materials first, while the resource module they were made
            // from is still running. The pointer is tested because TearDown also runs when an
            // ASSERT in SetUp has failed.
            if (m_pResources)
                m_pResources->Shutdown();
            ParticleRender::TearDown();
        }

        eCResourceModule2 * m_pResources = nullptr;
    };
} // namespace

TEST_F(ParticleMaterials, TheModuleSharesOneSimpleAndOneBlendingMaterial)
{
    eCParticleModule * pModule = eCParticleModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    // A request starts with blending off, so only the second one has to be changed.
    eCParticleModule::SCreateParticleMaterial Simple;
    eCParticleModule::SCreateParticleMaterial Blending;
    Blending.m_bBlendBetweenSubdivisions = TSTrue;
    eCParticleMaterial * pSimple         = pModule->CreateParticleMaterial(Simple);
    ASSERT_NE(pSimple, nullptr);
    // A repeated request must give back the same object, not an equal one, because all emitters
    // with the same switch are meant to share it.
    EXPECT_EQ(pModule->CreateParticleMaterial(Simple), pSimple);
    eCParticleMaterial * pBlending = pModule->CreateParticleMaterial(Blending);
    ASSERT_NE(pBlending, nullptr);
    EXPECT_NE(pBlending, pSimple);
    EXPECT_EQ(pModule->CreateParticleMaterial(Blending), pBlending);
    // Slot 0 belongs to the simple material and slot 1 to the blending one, so the index follows
    // the switch in the request.
    EXPECT_EQ(pModule->GetParticleMaterial(0), pSimple);
    EXPECT_EQ(pModule->GetParticleMaterial(1), pBlending);

    // The simple shader: one sampler on the first set, the diffuse input.
    eCShaderParticle * pShader = pSimple->GetShader();
    ASSERT_NE(pShader, nullptr);
    ASSERT_EQ(pShader->GetShaderEllementCount(), 1);
    // The elements come back as a base type. dynamic_cast gives null for any other kind, so the
    // ASSERT after it checks the element's type as well as its presence.
    auto * pSampler = dynamic_cast<eCColorSrcSampler *>(pShader->GetShaderEllement(0));
    ASSERT_NE(pSampler, nullptr);
    EXPECT_EQ(static_cast<eCParticleMaterialSimple *>(pSimple)->GetSampler(), pSampler);
    EXPECT_EQ(pShader->GetColorSrcDiffuse().GetInstance(), pSampler);
    EXPECT_EQ(pSampler->GetTexCoordSrc().GetVertexTexCoord(), 0);

    // The blending shader: two samplers, the vertex colour, the blend by
    // the vertex colour's alpha, in that order; the blend is the input.
    eCShaderParticle * pBlend = pBlending->GetShader();
    ASSERT_NE(pBlend, nullptr);
    ASSERT_EQ(pBlend->GetShaderEllementCount(), 4);
    auto * pSampler1 = dynamic_cast<eCColorSrcSampler *>(pBlend->GetShaderEllement(0));
    auto * pSampler2 = dynamic_cast<eCColorSrcSampler *>(pBlend->GetShaderEllement(1));
    auto * pVertex   = dynamic_cast<eCColorSrcVertexColor *>(pBlend->GetShaderEllement(2));
    auto * pMix      = dynamic_cast<eCColorSrcBlend *>(pBlend->GetShaderEllement(3));
    ASSERT_TRUE(pSampler1 && pSampler2 && pVertex && pMix);
    EXPECT_EQ(pSampler1->GetTexCoordSrc().GetVertexTexCoord(), 0);
    // The second sampler reads the second coordinate set, where WriteQuads puts the next cell when
    // blending is on. The first sampler stays on the current cell.
    EXPECT_EQ(pSampler2->GetTexCoordSrc().GetVertexTexCoord(), 1);
    EXPECT_EQ(pMix->GetColorSrc1().GetInstance(), pSampler1);
    EXPECT_EQ(pMix->GetColorSrc2().GetInstance(), pSampler2);
    EXPECT_EQ(pMix->GetBlendSrc().GetInstance(), pVertex);
    EXPECT_EQ(pMix->GetBlendSrc().GetColorComponent(), 5u);
    // Only the blend feeds the diffuse input; the samplers and the vertex colour reach it through
    // the blend's own three inputs.
    EXPECT_EQ(pBlend->GetColorSrcDiffuse().GetInstance(), pMix);
    EXPECT_FALSE(pBlend->GetColorSrcRefract().GetInstance());
}

TEST_F(ParticleMaterials, AnEmitterWithoutAUsableMaterialTakesTheSharedOneOfItsBlendSwitch)
{
    eCParticleModule * pModule = eCParticleModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    for (bool const bBlend : {false, true})
    {
        eCParticle_PS * pEmitter                   = NewEmitter(0);
        // Written directly before a material exists. The setter, used further down, would also
        // drop the emitter's material.
        pEmitter->AccessBlendBetweenSubdivisions() = bBlend;
        ASSERT_TRUE(pEmitter->CreateMaterial());
        ASSERT_NE(pEmitter->GetParticleMaterial(), nullptr);
        // The emitter has no material of its own, so it takes the module's slot that fits its
        // switch, the very same object and not a copy.
        EXPECT_EQ(pEmitter->GetParticleMaterial(), pModule->GetParticleMaterial(bBlend ? 1 : 0));
        EXPECT_EQ(pEmitter->GetMaterialResource(), pEmitter->GetParticleMaterial()->GetMaterial());
        // The switch forgets the material.
        pEmitter->SetBlendBetweenSubdivisions(!bBlend);
        EXPECT_EQ(pEmitter->GetParticleMaterial(), nullptr);
        EXPECT_EQ(pEmitter->GetMaterialResource(), nullptr);
    }
}

TEST(ParticleMaterialWithoutResources, AFailedBuildLeavesTheSlotEmptyForTheNextTry)
{
    // No resource module: no material resource can be made.
    eCParticleModule Module;
    // The module here is a local object, not the one from start-up, so its slots start empty. A
    // failed build must store nothing, or a later request would be given the unfinished material
    // instead of trying again.
    for (TSBool const bBlend : {TSFalse, TSTrue})
    {
        eCParticleModule::SCreateParticleMaterial Request;
        Request.m_bBlendBetweenSubdivisions = bBlend;
        EXPECT_EQ(Module.CreateParticleMaterial(Request), nullptr);
        EXPECT_EQ(Module.GetParticleMaterial(bBlend ? 1 : 0), nullptr);
    }
}

// --- device buffers ----------------------------------------------------------------------------

namespace
{
    class ParticleBuffers : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            UseRenderTestClock(true);
        }
        void TearDown() override
        {
            // The emitters may hold device buffers, so they are released before the base takes the
            // graphics side down.
            for (eCParticle_PS * pEmitter : m_arrEmitters)
                pEmitter->ReleaseReference();
            m_arrEmitters.clear();
            UseRenderTestClock(false);
            GfxObjectTest::TearDown();
        }

        eCParticle_PS * NewEmitter(TSI32 a_iMaxParticles)
        {
            eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
            m_arrEmitters.push_back(pEmitter);
            // The maximum comes before PrimeStore, because the processing makes the store in the
            // size set at that time and the buffers follow the store's capacity.
            pEmitter->SetMaxNumParticles(a_iMaxParticles);
            PrimeStore(*pEmitter);
            return pEmitter;
        }

        std::vector<eCParticle_PS *> m_arrEmitters;
    };
} // namespace

TEST_F(ParticleBuffers, TheIndexPatternAndTheVertexRoomFollowTheCapacityUpToSixteenBitIndices)
{
    struct
    {
        // A quad needs four vertices, and the indices have 16 bits. 16383 quads use 65532
        // vertices, the last at index 65531, and a larger request such as 20000 is cut down to
        // that.
        TSI32 m_iMaxParticles;
        TSU32 m_u32Capacity;
    } const arrCases[] = {{25, 25}, {16383, 16383}, {20000, 16383}};
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iMaxParticles);
        eCParticle_PS * pEmitter = NewEmitter(Case.m_iMaxParticles);
        ASSERT_TRUE(pEmitter->CreateVertices());
        eCGfxIndexData *  pIndices  = pEmitter->GetIndexData();
        eCGfxVertexData * pVertices = pEmitter->GetVertexData();
        ASSERT_TRUE(pIndices && pVertices);
        eCGfxShared::eSGfxIndexBufDesc IndexDesc;
        pIndices->GetBufferDescription(IndexDesc);
        // Six 16-bit indices make 12 bytes a quad, so 25 particles need 300 bytes. On the vertex
        // side it is four vertices of 48 bytes, or 192 a quad and 4800 in all.
        EXPECT_EQ(IndexDesc.m_u32Size, Case.m_u32Capacity * 12);
        EXPECT_EQ(IndexDesc.m_u32Usage, 0x208u);
        EXPECT_EQ(IndexDesc.m_u32Format, 101u);
        eCGfxShared::eSGfxVertexBufDesc VertexDesc;
        pVertices->GetBufferDescription(VertexDesc);
        EXPECT_EQ(VertexDesc.m_u32Size, Case.m_u32Capacity * 192);
        EXPECT_EQ(VertexDesc.m_u32Stride, 48u);
        EXPECT_EQ(VertexDesc.m_u32Usage, 0x208u);

        TSU8 * pBytes = nullptr;
        ASSERT_EQ(pIndices->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
        ASSERT_NE(pBytes, nullptr);
        TSU16 const * pIndex = reinterpret_cast<TSU16 const *>(pBytes);
        // The first two quads show the step from one quad to the next. The last one shows that the
        // pattern reaches the end and that 4 * j + 3 still fits into 16 bits.
        for (TSU32 j : {0u, 1u, Case.m_u32Capacity - 1})
        {
            // Each quad is two triangles, 0-1-2 and 0-2-3, which share the diagonal from the top
            // left to the bottom right corner. The order has to match the corners WriteQuads puts
            // out: top left, bottom left, bottom right, top right.
            TSU16 const arrQuad[6] = {static_cast<TSU16>(4 * j),     static_cast<TSU16>(4 * j + 1),
                                      static_cast<TSU16>(4 * j + 2), static_cast<TSU16>(4 * j),
                                      static_cast<TSU16>(4 * j + 2), static_cast<TSU16>(4 * j + 3)};
            for (TSU32 k = 0; k < 6; ++k)
                EXPECT_EQ(pIndex[6 * j + k], arrQuad[k]) << "quad " << j << " index " << k;
        }
        pIndices->UnlockBuffer();

        eCGfxShared::eSGfxDrawCallDesc DrawCall;
        pEmitter->GetVisual()->GetDrawCallDescription(DrawCall);
        EXPECT_EQ(DrawCall.m_u32VertexCount, 4 * Case.m_u32Capacity);
        EXPECT_EQ(DrawCall.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleList);
        // The draw call spans the vertices of the whole capacity, but it draws nothing yet: the
        // number of triangles is known only once a frame's quads have been written.
        EXPECT_EQ(DrawCall.m_u32PrimitiveCount, 0u);
    }
}

TEST_F(ParticleBuffers, ADeviceResetDropsTheBuffersButKeepsTheVisualAndNoCapacityMakesNone)
{
    eCParticle_PS * pEmitter = NewEmitter(25);
    ASSERT_TRUE(pEmitter->CreateVertices());
    // Remembered to show that the reset leaves the visual alone, while the two buffers are dropped
    // and have to be made again by CreateVertices.
    eCGfxVisual * pVisual = pEmitter->GetVisual();
    pEmitter->OnDeviceReset();
    EXPECT_EQ(pEmitter->GetVertexData(), nullptr);
    EXPECT_EQ(pEmitter->GetIndexData(), nullptr);
    EXPECT_EQ(pEmitter->GetVisual(), pVisual);
    ASSERT_TRUE(pEmitter->CreateVertices());
    EXPECT_NE(pEmitter->GetVertexData(), nullptr);

    // A negative maximum gives a store without capacity. CreateVertices then reports failure and
    // leaves no buffer behind, instead of making one of size 0 or of a wrapped-around size.
    eCParticle_PS * pNone = NewEmitter(-3);
    EXPECT_FALSE(pNone->CreateVertices());
    EXPECT_EQ(pNone->GetVertexData(), nullptr);
}

// --- the vertex write of a frame -------------------------------------------------------------------

namespace
{
    // The graphics admin with a device and an executed camera at the
    // origin looking along +z.
    class ParticleDrawing : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            // The device comes first, then the camera, whose view is set before Execute puts it to
            // use. UpdateVertices takes no matrices as arguments, so the view has to be in place
            // before it is called.
            CreateDevice();
            m_pCamera = new eCGfxCamera;
            ASSERT_EQ(m_pCamera->Create(), bEResult_Ok);
            bCMatrix matView;
            matView.SetIdentity();
            ASSERT_EQ(m_pCamera->SetViewMatrix(matView), bEResult_Ok);
            m_pCamera->Execute();
            UseRenderTestClock(true);
        }
        // Either pointer may be null, since an ASSERT in SetUp or in the test can end before it
        // was made. Emitter and camera go while the graphics admin and its device still exist.
        void TearDown() override
        {
            if (m_pEmitter)
                m_pEmitter->ReleaseReference();
            if (m_pCamera)
                m_pCamera->ReleaseReference();
            UseRenderTestClock(false);
            GfxAdminTest::TearDown();
        }

        eCParticle_PS * m_pEmitter = nullptr;
        eCGfxCamera *   m_pCamera  = nullptr;
    };
} // namespace

TEST_F(ParticleDrawing, TheQuadsAreWrittenOnceAFrameHoweverManyDrawsAskForThem)
{
    m_pEmitter                          = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
    m_pEmitter->AccessFacingDirection() = eEFacingDirection_FacingCamera;
    PrimeStore(*m_pEmitter);
    ASSERT_EQ(m_pEmitter->EmitParticles(0.0f, 0.0f, 3), 3);
    for (TSI32 i = 0; i < 3; ++i)
        PlaceParticle(m_pEmitter->AccessParticle(i), bCVector(0.0f, 0.0f, 10.0f + static_cast<TSF32>(i)),
                      bCVector(2.0f, 4.0f, 2.0f));
    // The dead particle is the middle one of three, so leaving a gap for it in the buffer would
    // shift the quad after it.
    m_pEmitter->AccessParticle(1).m_u32Flags = eCParticle_PS::SParticle::ms_u32Dead;

    // Starts a new frame after PrimeStore, so the first UpdateVertices has something to write. The
    // recorded calls are cleared next, so that only the locks from here on are counted.
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    d3d9::ClearCalls();
    EXPECT_TRUE(m_pEmitter->UpdateVertices());
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::VertexBuffer_Lock), 1u);
    // Two live particles give two quads of two triangles each.
    EXPECT_EQ(m_pEmitter->GetPrimitiveCount(), 4u) << "two quads: the dead particle leaves none";
    // Two draws of the same frame (say, two contexts of the emitter): the
    // vertices stand; the second draws without an entity fail the states.
    EXPECT_TRUE(m_pEmitter->UpdateVertices());
    // The draw fails, but the lock count checked next must still be 1: asking to draw in the same
    // frame does not write the vertices again, whether the draw succeeds or not.
    EXPECT_FALSE(m_pEmitter->RenderVertices(1.0f, nullptr));
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::VertexBuffer_Lock), 1u);

    // The buffer holds the live particles' quads one after another (no
    // scene camera here to sort them by).
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(m_pEmitter->GetVertexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    SVertex const * pVertices = reinterpret_cast<SVertex const *>(pBytes);
    ExpectQuadNear(PositionOf(pVertices[0]), bCVector(-1.0f, 2.0f, 10.0f));
    ExpectQuadNear(PositionOf(pVertices[2]), bCVector(1.0f, -2.0f, 10.0f));
    // Vertex 4 is the top left corner of the second quad. Its z of 12 shows that it belongs to the
    // third particle and follows the first without a gap.
    ExpectQuadNear(PositionOf(pVertices[4]), bCVector(-1.0f, 2.0f, 12.0f));
    m_pEmitter->GetVertexData()->UnlockBuffer();

    // The next frame writes them again.
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    // The test locked the buffer itself to read it, and that counts as a call as well. Clearing
    // the record leaves only the lock of the new frame's write.
    d3d9::ClearCalls();
    EXPECT_TRUE(m_pEmitter->UpdateVertices());
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::VertexBuffer_Lock), 1u);
}

TEST_F(ParticleDrawing, TheFullestStoreIsWrittenWholeWithinTheSixteenBitIndices)
{
    // Asking for more than the 16-bit indices can address gives the most
    // they can: 16,383 quads, the last one ending at vertex 65,531.
    m_pEmitter                          = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
    m_pEmitter->AccessFacingDirection() = eEFacingDirection_FacingCamera;
    m_pEmitter->SetMaxNumParticles(20000);
    PrimeStore(*m_pEmitter);
    TSI32 const iFull = 16383;
    // The store was cut to 16383 places when it was made, so asking for 20000 births returns the
    // number that fitted.
    ASSERT_EQ(m_pEmitter->EmitParticles(0.0f, 0.0f, 20000), iFull);
    for (TSI32 i = 0; i < iFull; ++i)
        PlaceParticle(m_pEmitter->AccessParticle(i), bCVector(static_cast<TSF32>(i), 0.0f, 10.0f),
                      bCVector(2.0f, 4.0f, 2.0f));

    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    ASSERT_TRUE(m_pEmitter->UpdateVertices());
    // Two triangles for each of the 16383 quads make 32766, so no particle was left out.
    EXPECT_EQ(m_pEmitter->GetPrimitiveCount(), 2u * iFull);

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    m_pEmitter->GetVertexData()->GetBufferDescription(VertexDesc);
    // 16383 quads of 192 bytes are 3145536 bytes, the whole capacity and nothing beyond it.
    // Checked before the read below, which goes to the very end of the buffer.
    ASSERT_EQ(VertexDesc.m_u32Size, static_cast<TSU32>(iFull) * 192u);
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(m_pEmitter->GetVertexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    SVertex const * pVertices = reinterpret_cast<SVertex const *>(pBytes);
    // Every particle has its quad; the last one is the farthest to the right
    // (no scene camera sorts them here).
    ExpectQuadNear(PositionOf(pVertices[4 * (iFull - 1) + 3]), bCVector(static_cast<TSF32>(iFull), 2.0f, 10.0f));
    m_pEmitter->GetVertexData()->UnlockBuffer();

    ASSERT_EQ(m_pEmitter->GetIndexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    TSU16 const * pIndices = reinterpret_cast<TSU16 const *>(pBytes);
    // The last quad starts at vertex 4 * 16382 = 65528. Its sixth index is the top right corner,
    // 65531, and its third the bottom right, 65530; a 16-bit overflow would show here as a small
    // number.
    EXPECT_EQ(pIndices[6 * (iFull - 1) + 5], 65531u);
    EXPECT_EQ(pIndices[6 * (iFull - 1) + 2], 65530u);
    m_pEmitter->GetIndexData()->UnlockBuffer();
}

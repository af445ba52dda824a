#ifndef TS_NOISE_H_INCLUDED
#define TS_NOISE_H_INCLUDED

// Procedural noise in one, two and three dimensions with fractal sums over
// octaves. bCNoise is the interface; bCPerlinNoise (classic and improved
// gradient noise), bCEbertNoise (a trilinearly interpolated random lattice)
// and bCPeacheyNoise (value, gradient and convolution noises) implement it,
// each through its shared instance.
//
// Seeding reseeds the shared bCRandom (a positive seed as given, zero or a
// negative one from the clock) and draws every table from it, so one seed
// always gives the same tables. Generators carry no persistent data: their
// stream forms, copies and assignment do nothing. A noise value costs only
// table lookups and arithmetic; coordinates of any size (even beyond the
// 32-bit integer range) are taken to their lattice cell without undefined
// conversions. Seeding and drawing belong to one thread at a time.

#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;
class bCVector;
class bCVector2;
class bCPerlinNoise;
class bCEbertNoise;
class bCPeacheyNoise;

enum bENoiseTurbulence : TSI32
{
    bETurbulence_FractalSum    = 0, // the terms as they are
    bETurbulence_FractalAbsSum = 1  // their absolute values
};

// How octave i is weighted: by persistence^i (0), or by 1/2^i (any other
// value).
enum bENoiseAmplitude : TSI32
{
    bENoiseAmplitude_Persistence = 0,
    bENoiseAmplitude_Frequency   = 1
};

class BEDROCK_EXPORT bCNoise
{
public:
    virtual void  SetSeed(TSI32 a_iSeed)                             = 0;
    virtual TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const = 0;
    virtual TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY) const             = 0;
    virtual TSF32 GetNoise(TSF32 a_fX) const                         = 0;
    virtual ~bCNoise();

public:
    TSF32 GetNoise(bCVector2 const & a_vecPoint) const;
    TSF32 GetNoise(bCVector const & a_vecPoint) const;
    // SetSeed with the millisecond clock.
    void SetTimedSeed();

    // The fractal sum over octaves i = start, start + 1, ... while
    // i < count - start: the noise at the coordinates times 2^i, weighted
    // as a_eAmplitude says. Octaves whose factor 2^i leaves the float range
    // (i above 127 or below -126) add nothing and are not run.
    TSF32 GetTurbulence(TSF32 a_fX, TSI32 a_iCount, TSI32 a_iStart, bENoiseTurbulence a_eTurbulence,
                        bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const;
    TSF32 GetTurbulence(TSF32 a_fX, TSF32 a_fY, TSI32 a_iCount, TSI32 a_iStart, bENoiseTurbulence a_eTurbulence,
                        bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const;
    TSF32 GetTurbulence(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSI32 a_iCount, TSI32 a_iStart,
                        bENoiseTurbulence a_eTurbulence, bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const;
    TSF32 GetTurbulence(bCVector2 const & a_vecPoint, TSI32 a_iCount, TSI32 a_iStart, bENoiseTurbulence a_eTurbulence,
                        bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const;
    TSF32 GetTurbulence(bCVector const & a_vecPoint, TSI32 a_iCount, TSI32 a_iStart, bENoiseTurbulence a_eTurbulence,
                        bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const;

    // No persistent data: these do nothing (Read answers true).
    TSBool      Read(bCIStream &) { return TSTrue; }
    void        Write(bCOStream &) const {}
    void        CopyFrom(bCNoise const &) {}
    void        CopyTo(bCNoise &) const {}
    bCIStream & operator<<(bCIStream & a_Stream) { return a_Stream; }
    bCOStream & operator>>(bCOStream & a_Stream) const { return a_Stream; }

public:
    // The shared instances, made with their defaults at first use.
    static bCPerlinNoise &  GetPerlinNoise();
    static bCEbertNoise &   GetEbertNoise();
    static bCPeacheyNoise & GetPeacheyNoise();

protected:
    bCNoise()                = default;
    bCNoise(bCNoise const &) = delete;
    bCNoise & operator=(bCNoise const &) { return *this; }
};

// Perlin's gradient noise: the classic reference noise (lattice offset 4096,
// s-curve t²(3 − 2t), seeded gradient and permutation tables) and the
// improved noise (fade curve, fixed permutation, twelve edge gradients).
class BEDROCK_EXPORT bCPerlinNoise : public bCNoise
{
public:
    enum bEAlgorithm : TSI32
    {
        bEAlgorithm_Classic  = 0,
        bEAlgorithm_Improved = 1
    };

    static constexpr TSI32 ms_iTableSize = 256 + 256 + 2;
    // The published permutation of the improved noise, stored twice.
    static TSI32 const ms_piPermutations[512];

public:
    ~bCPerlinNoise() override = default;
    bCPerlinNoise & operator=(bCPerlinNoise const &) { return *this; }

public:
    using bCNoise::GetNoise;
    void SetSeed(TSI32 a_iSeed) override { Initialize(a_iSeed); }
    // Classic → Noise, improved → ImprovedNoise, any other algorithm → 0.
    TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const override;
    TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY) const override;
    TSF32 GetNoise(TSF32 a_fX) const override;

    bEAlgorithm GetAlgorithm() const { return m_eAlgorithm; }
    void        SetAlgorithm(bEAlgorithm a_eAlgorithm) { m_eAlgorithm = a_eAlgorithm; }

    TSF32 Noise(TSF32 a_fX) const;
    TSF32 Noise(TSF32 a_fX, TSF32 a_fY) const;
    TSF32 Noise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const;
    // The shorter forms pass 0 for the missing coordinates.
    TSF32 ImprovedNoise(TSF32 a_fX) const;
    TSF32 ImprovedNoise(TSF32 a_fX, TSF32 a_fY) const;
    TSF32 ImprovedNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const;

protected:
    friend class bCNoise;
    bCPerlinNoise();
    void Initialize(TSI32 a_iSeed);
    void Invalidate();

private:
    bEAlgorithm m_eAlgorithm;
    TSI32       m_arrPermutation[ms_iTableSize];
    TSF32       m_arrGradient3[ms_iTableSize][3];
    TSF32       m_arrGradient2[ms_iTableSize][2];
    TSF32       m_arrGradient1[ms_iTableSize];
};

// A random lattice of 65³ values in [0, 1] (the planes at 64 repeat 0),
// interpolated trilinearly without a smoothing curve. Coordinates are
// truncated toward zero, so negative ones extrapolate from their cell.
class BEDROCK_EXPORT bCEbertNoise : public bCNoise
{
public:
    static constexpr TSI32 ms_iLatticeSize = 65;

public:
    ~bCEbertNoise() override = default;
    bCEbertNoise & operator=(bCEbertNoise const &) { return *this; }

public:
    using bCNoise::GetNoise;
    void  SetSeed(TSI32 a_iSeed) override { Initialize(a_iSeed); }
    TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const override;
    TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY) const override;
    TSF32 GetNoise(TSF32 a_fX) const override;

protected:
    friend class bCNoise;
    bCEbertNoise();
    void Initialize(TSI32 a_iSeed);
    void Invalidate();

private:
    TSF32 m_arrLattice[ms_iLatticeSize][ms_iLatticeSize][ms_iLatticeSize];
};

// Peachey's lattice noises: value noise through Catmull-Rom splines,
// gradient noise, their blend, and the two convolution noises (lattice
// values and sparse impulses under a Catmull-Rom kernel).
class BEDROCK_EXPORT bCPeacheyNoise : public bCNoise
{
public:
    enum bEAlgorithm : TSI32
    {
        bEAlgorithm_GNoise  = 0,
        bEAlgorithm_GVNoise = 1, // w = 0.7
        bEAlgorithm_SCNoise = 2,
        bEAlgorithm_VCNoise = 3,
        bEAlgorithm_VNoise  = 4
    };

    static constexpr TSI32 ms_iTableSize  = 256;
    static constexpr TSI32 ms_iKernelSize = 401;
    // The published permutation of Peachey's noise functions.
    static TSU8 const ms_pu8Permutations[256];

public:
    ~bCPeacheyNoise() override = default;
    bCPeacheyNoise & operator=(bCPeacheyNoise const &) { return *this; }

public:
    using bCNoise::GetNoise;
    void SetSeed(TSI32 a_iSeed) override { Initialize(a_iSeed); }
    // The three-dimensional noise of the algorithm (the shorter forms pass 0
    // for the missing coordinates); an unknown algorithm gives 0.
    TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const override;
    TSF32 GetNoise(TSF32 a_fX, TSF32 a_fY) const override;
    TSF32 GetNoise(TSF32 a_fX) const override;

    bEAlgorithm GetAlgorithm() const { return m_eAlgorithm; }
    void        SetAlgorithm(bEAlgorithm a_eAlgorithm) { m_eAlgorithm = a_eAlgorithm; }

    TSF32 VNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const;
    TSF32 GNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const;
    TSF32 VCNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const;
    TSF32 SCNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const;
    TSF32 GVNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fW) const;

protected:
    friend class bCNoise;
    bCPeacheyNoise();
    void Initialize(TSI32 a_iSeed);
    void Invalidate();

    // Lattice value and lattice gradient dot the offset, at integer
    // coordinates (each taken modulo 256).
    TSF32 VLattice(TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ) const;
    TSF32 GLattice(TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const;
    // Catmull-Rom spline through the knots at x in [0, 1] (clamped); 0 for
    // fewer than four knots. x = 1 gives the last inner knot.
    static TSF32 Spline(TSF32 a_fX, TSI32 a_iCount, TSF32 const * a_pKnots);
    // The kernel at the squared distance: 0 from 4 on.
    TSF32 CatRom2(TSF32 a_fSquareDistance) const;

private:
    TSF32       m_arrGradients[ms_iTableSize][3];
    TSF32       m_arrImpulses[ms_iTableSize][4];
    TSF32       m_arrValues[ms_iTableSize];
    TSF32       m_arrKernel[ms_iKernelSize];
    bEAlgorithm m_eAlgorithm;
};

#endif

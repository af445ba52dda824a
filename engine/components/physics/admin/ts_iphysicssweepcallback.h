#ifndef TS_IPHYSICSSWEEPCALLBACK_H_INCLUDED
#define TS_IPHYSICSSWEEPCALLBACK_H_INCLUDED

// eIPhysicsSweepCallback: a sweep's caller decides per entity whether a hit
// counts; false rejects it.

class eCGeometryEntity;

class eIPhysicsSweepCallback
{
public:
    virtual bool AcceptHit(eCGeometryEntity * a_pEntity) = 0;

protected:
    ~eIPhysicsSweepCallback() = default;
};

#endif

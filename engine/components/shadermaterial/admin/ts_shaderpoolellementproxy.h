#ifndef TS_SHADERPOOLELLEMENTPROXY_H_INCLUDED
#define TS_SHADERPOOLELLEMENTPROXY_H_INCLUDED

// eCShaderPoolEllementProxy: a counted handle on one element of the admin's
// shader pools. Taking an element counts it; letting go (Release, another
// element, destruction) uncounts it, and the last hold frees it.

#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine_export.h"

class eCShaderBase;
class eCShaderPoolEllement;

class ENGINE_EXPORT eCShaderPoolEllementProxy
{
public:
    typedef eCGfxShared G;

    eCShaderPoolEllementProxy()                                              = default;
    eCShaderPoolEllementProxy(eCShaderPoolEllementProxy const &)             = delete;
    eCShaderPoolEllementProxy & operator=(eCShaderPoolEllementProxy const &) = delete;
    virtual ~eCShaderPoolEllementProxy();

    // Fetches (or compiles) the variant through the admin with the
    // dependency mask for version a_enuVersion (see GetVersionDependencies);
    // true when it now holds an element. Without an admin it holds nothing.
    bool Compile(eCShaderBase * a_pMaterial, G::eSGfxHLSLShaderSrc const & a_Source,
                 eEShaderMaterialVersion a_enuVersion, TSU32 a_u32Dependencies);
    // The same through the admin's preview map.
    bool CompilePreview(G::eSGfxHLSLShaderSrc const & a_Source);

    eCShaderPoolEllement * Get() const { return m_pEllement; }
    bool                   IsValid() const { return m_pEllement != nullptr; }
    void                   Release() { Set(nullptr); }
    // False without an element.
    bool Execute();
    // Holds a_pEllement (counted) and lets go of the one held before.
    void Set(eCShaderPoolEllement * a_pEllement);

    // The version bits a variant compiled for version v serves: bit v, and
    // for each higher version i the bit i unless i is within the material's
    // highest version and the material has a version object of its own in
    // a slot between v + 1 and i (a_pbHasSlot, four entries; null: none).
    static TSU32 GetVersionDependencies(TSI32 a_iVersion, TSI32 a_iMaxShaderVersion, bool const * a_pbHasSlot);

private:
    eCShaderPoolEllement * m_pEllement = nullptr;
};

#endif

#ifndef TS_DYNAMICLAYER_H_INCLUDED
#define TS_DYNAMICLAYER_H_INCLUDED

// gCDynamicLayer: a layer of dynamic entities. It owns one dynamic context
// (made with the layer's data, released with it) and keeps the context's
// tree in the layer's data file "<name>.lrdyn" beside the layer file:
//
//   an engine archive file (header "TESSLFLE", string table) whose body is
//   u32 "TESS" | u32 "ELDL" (the eight bytes "TESSELDL") | u16 version (1) |
//   the context as a property object (its class, version and properties,
//   then the context stream of the engine's dynamic context)
//
// Reading refuses a file with another magic, a newer version or a context
// that does not read (a fault report names the file; the context keeps the
// tree it had), and refuses to read into a locked context. Writing sets the
// context's file path first, gives a context without a tree the root entity
// "DRE", composes the file in memory and writes it beside the old one before
// renaming it over it.

#include "game/layers/ts_layerbase.h"

class eCDynamicEntity;
class eCEntityDynamicContext;

class GAME_EXPORT gCDynamicLayer : public gCLayerBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDynamicLayer, gCLayerBase)

public:
    static constexpr TSU32 ms_u32Magic1  = 0x53534554; // "TESS"
    static constexpr TSU32 ms_u32Magic2  = 0x4C444C45; // "ELDL"
    static constexpr TSU16 ms_u16Version = 1;

public:
    gCDynamicLayer();
    // The context goes with the data.
    ~gCDynamicLayer() override;

public:
    TSU16    GetVersion() const override;     // 1
    bCString GetDataFileExt() const override; // ".lrdyn"
    TSU16    GetFileVersion() const override; // 1
    TSBool   IsDataAvailable() const override;
    TSBool   IsValid() const override; // the layer has its context
    // Makes the context.
    TSBool OnCreateData() override;
    // The context's tree goes, then the context.
    TSBool          OnReleaseData() override;
    eCContextBase * GetContext() override;

    eCEntityDynamicContext * GetDynamicContext() const { return m_pContext; }

    // Reads the data file into the context (see above); the path defaults
    // to the data file beside the layer's file (found by name when the
    // layer has no file).
    TSBool LoadData();
    TSBool LoadData(bCString const & a_strPath);
    // Writes the context into the data file; false when the layer has no
    // file or the write fails.
    TSBool WriteData();
    TSBool WriteData(bCString const & a_strPath);
    // Reads and writes the layer's body ("TESSELDL", version, context) on a
    // stream; a_strSource names the stream in fault reports.
    TSBool ReadBody(bCIStream & a_Stream, bCString const & a_strSource);
    TSBool WriteBody(bCOStream & a_Stream);

    // The element file, then the data file.
    TSBool Save() override;
    // The same, writing only a file whose bytes differ from the ones it
    // holds: for a second save soon after the first (an import saves the
    // layer after its entities and again at its end, most often unchanged).
    TSBool SaveChanged();

    void   Enable(TSBool a_bEnable);
    TSBool IsEnabled() const;

    // A new dynamic entity below the tree's root (the root is made first when
    // the context has none); null when the layer has no context.
    eCDynamicEntity * CreateDynamicEntity();

    bCString const & GetOriginImportName() const { return m_strOriginImportName; }
    void             SetOriginImportName(bCString const & a_strName) { m_strOriginImportName = a_strName; }

    gEEntityType GetEntityType() const { return static_cast<gEEntityType>(m_iEntityType); }
    void         SetEntityType(gEEntityType a_enuType) { m_iEntityType = a_enuType; }

public:
    bCString m_strOriginImportName;
    TSI32    m_iEntityType = gEEntityType_Dynamic;

private:
    // The root "DRE" when the context has no tree.
    void EnsureRoot();
    // WriteData's work; see SaveChanged for a_bUnlessSame.
    TSBool WriteDataFile(bCString const & a_strPath, TSBool a_bUnlessSame);

    eCEntityDynamicContext * m_pContext = nullptr;
};

#endif

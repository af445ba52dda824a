#ifndef TS_TEMPLATEENTITY_H_INCLUDED
#define TS_TEMPLATEENTITY_H_INCLUDED

// eCTemplateEntity: the blueprint from which world entities are made, a
// small tree of entities with their property sets that is never placed in a
// world itself. A template is registered with the scene admin under its
// identifier and found by its name; it can refer to another template
// instead of carrying property sets of its own.
//
// One tree is kept per ".tple" file, an archive file whose body holds,
// little-endian: "TESSELTP" as two u32, the u16 version (219 written, 210
// to 219 read), the u32 record count, one record per template of the tree
// (root first, then depth first in pre-order), then the child links as
// (u32 parent record, u32 child record) pairs ending with (0xFFFFFFFF,
// 0xFFFFFFFF). A record is the header (engine/io/archivesystem/ts_templatefile.cpp
// lists its fields and the versions that hold them; eCTemplateFile reads and
// writes the file's fields) and, unless the template refers
// to another, its content: u32 count, then per persistable set a block
// "u16 set version | class name | u32 size | the set in its accessor form |
// u32 0xDEADC0DE".
//
// Loading reads the headers only; the sets are read the first time they are
// needed (the template is then content loaded). Reading refuses what it
// cannot trust with a fault report and a failed load: a foreign magic or a
// version outside 210 to 219, counts and sizes larger than the bytes left,
// a block whose end marker is wrong, child links out of range, to the root
// or the record itself, to a record that has a parent already or that leave
// the records out of pre-order; a content read whose file no longer holds
// the loaded tree's number of records. Blocks of unknown classes, or stored
// by a newer class version, are passed over by their size. Saving writes the
// whole file beside the old one first and renames it over it.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entity.h"

class bCBox;
class eCDynamicEntity;
template <typename T> class bTPtrArray;

class ENGINE_EXPORT eCTemplateEntity : public eCEntity
{
public:
    // A fresh random identifier, registered when the scene admin is there.
    eCTemplateEntity();
    ~eCTemplateEntity() override;

    static constexpr TSU16 ms_u16Version       = 219;
    static constexpr TSU16 ms_u16OldestVersion = 210;
    // The end of the child links.
    static constexpr TSU32 ms_u32NoLink = 0xFFFFFFFF;

public:
    TSU16 GetVersion() const override; // 219
    // A record read from an object stream: the header, then the content
    // passed over by its block sizes. False (fault report, stream failed)
    // for damaged data.
    TSBool OnRead(bCIStream & a_Stream) override;
    // The record: header, then the content unless the template refers to
    // another. Marks the content loaded.
    TSBool OnWrite(bCOStream & a_Stream) override;
    // Unregisters the name, forgets the reference template, invalidates,
    // then the entity's Destroy.
    void                   Destroy() override;
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    eCTemplateEntity *     QueryTemplateEntity() override;
    eSEntityID *           GetEntityID() const override;
    // ReadAll.
    void     OnReadContent() override;
    void     OnAttachChild(eCNode * a_pChild) override; // nothing
    void     OnDetachChild(eCNode * a_pChild) override; // nothing
    eCNode * DoClone() const override;
    // Without a registry entry (no scene admin stood at creation): a fatal
    // error, and the empty identifier when the report returns.
    bCPropertyID const & GetID() const override;
    bCString const &     GetName() const override;

    virtual void   SetID(bCPropertyID const & a_ID);
    virtual TSBool IsHelperParent() const;
    virtual void   SetName(bCString const & a_strName);
    // Reads a record's header; with a_bSkipID the stored identifier and name
    // are dropped, otherwise the template takes both. False (fault report,
    // stream failed) for a version outside 210 to 219 and a short stream.
    virtual TSBool ReadHeader(bCIStream & a_Stream, TSU16 & a_u16Version, TSBool a_bSkipID);
    // Reads a record's content into the template (nothing for a referencing
    // one); see the top of this file for what is refused and passed over.
    virtual TSBool ReadContent(bCIStream & a_Stream, TSU16 a_u16Version);
    // The header, then the content passed over by its block sizes.
    virtual TSBool ReadSkipData(bCIStream & a_Stream);
    // Reads the content of the whole tree from the file, once: bEResult_Ok
    // when it is there (or was already), 3 when the file is missing, 0 when
    // it cannot be read or no longer holds this tree.
    virtual bEResult ReadAll();

public:
    // --- making templates ------------------------------------------------------------------
    // New templates with a fresh identifier, created; the caller holds the
    // reference they come with (null when nothing could be made).
    static eCTemplateEntity * CreateNewEntity();
    static eCTemplateEntity * CreateEntityCopy(eCTemplateEntity * a_pSource);
    // With a_bRefTemplate the copy refers to the last template of the
    // creator's chain of reference templates (followed once per template).
    static eCTemplateEntity * CreateEntityCopy(eCDynamicEntity * a_pSource, TSBool a_bRefTemplate);
    // One of the two above by the entity's class; null for other entities.
    static eCTemplateEntity * CreateEntityCopy(eCEntity * a_pSource, TSBool a_bRefTemplate);

    // --- the file --------------------------------------------------------------------------
    static TSU32 GetMagicCode1(); // "TESS"
    static TSU32 GetMagicCode2(); // "ELTP"
    // The root of the file's tree (registered under the file's name), or the
    // template registered under that name already; null when the file is
    // missing or damaged. With a_bReadAll the content is read too.
    static eCTemplateEntity * Load(bCString const & a_strPath, TSBool a_bReadAll);
    // Writes the tree this template belongs to: 3 for an empty path, 10 when
    // no file can be made there, 4 when it cannot be written; the root takes
    // the file's name.
    bEResult Save(bCString const & a_strPath);
    // To the existing file of the tree; 10 when there is none.
    bEResult Save();
    // The root's name (the file name with its extension), the file's path,
    // ".tple", and whether the file is read only.
    bCString        GetFileName() const;
    bCString        GetFilePath() const;
    static bCString GetFileExt();
    TSBool          IsReadOnly() const;

    // --- structure and settings ------------------------------------------------------------
    void SetAsHelperParent() { m_bHelperParent = TSTrue; }
    // The root has exactly one child, and that child has none.
    TSBool IsSingleTemplate() const;
    // The root has children and is no single template.
    TSBool IsMultiTemplate() const;
    // A referencing template carries no sets of its own.
    TSBool               IsReferencedTemplateEntity() const { return m_bHasRefTemplate; }
    bCPropertyID const & GetRefTemplateID() const;
    // The referenced template when it is registered, else null.
    eCTemplateEntity *   GetRefTemplate() const;
    void                 SetRefTemplate(eCTemplateEntity const & a_Template);
    void                 SetRefTemplateID(bCPropertyID const & a_ID);
    void                 ClearRefTemplate();
    TSBool               IsContentLoaded() const { return m_bContentLoaded; }
    TSBool               GetIsGameRelevant() const { return m_bGameRelevant; }
    void                 SetIsGameRelevant(TSBool a_bRelevant) { m_bGameRelevant = a_bRelevant; }
    TSU8                 GetScaleGridPercentage() const { return m_u8ScaleGridPercentage; }
    void                 SetScaleGridPercentage(TSU8 a_u8Percent) { m_u8ScaleGridPercentage = a_u8Percent; }
    bCVector const &     GetPosition() const { return m_vecPosition; }
    bCQuaternion const & GetRotation() const { return m_quatRotation; }
    // A record's header as this build writes it (version 219).
    void WriteHeader(bCOStream & a_Stream);
    // The merged boundary of all sets, the last set first.
    void CalculateLocalNode(bCBox & a_Box);
    // Drops the sets until the next ReadAll.
    void DeleteContent();
    // The data-changed time to now, which it returns.
    bCDateTime const & Modified();
    // Copies the template into the entity: each set is cloned into it (or,
    // unless forced or referenced by the template, the entity's set of the
    // type copies it), sets of types the template lacks are removed, the
    // private data is copied (keeping the entity's temporary, cached-in and
    // killed bits) and the template becomes the creator. 3 for a null or a
    // killed entity.
    //
    // A referencing template without sets of its own patches with the
    // template it refers to (3 when that is missing or a template of the
    // chain is met again) and then gives its own private data; a template
    // that refers to another after its own sets patches with that one too,
    // each template of the chain once.
    bEResult PatchEntity(eCEntity * a_pEntity, TSBool a_bForce, TSBool a_bFlag);
    // Over every dynamic entity context's graph, or one entity tree: the
    // entities made from this template are patched with it again (false
    // when one patch failed), or lose their creator and are killed.
    TSBool PatchInstances();
    void   DeleteInstances();
    TSBool PatchInstances(eCEntity * a_pRoot);
    void   DeleteInstances(eCEntity * a_pRoot);

    TSF32 GetRenderAlphaValue() const { return m_fRenderAlphaValue; }
    void  SetRenderAlphaValue(TSF32 a_fValue) { m_fRenderAlphaValue = a_fValue; }
    TSF32 GetViewRange() const { return m_fViewRange; }
    void  SetViewRange(TSF32 a_fValue) { m_fViewRange = a_fValue; }
    void  SetPosition(bCVector const & a_vecPosition) { m_vecPosition = a_vecPosition; }
    void  SetRotation(bCQuaternion const & a_quatRotation) { m_quatRotation = a_quatRotation; }
    // A translation to the position with the rotation applied.
    bCMatrix CalculateWorldMatrix() const;

protected:
    // From a geometry entity: alpha and view range, with a_bAll also the
    // position and rotation of its world matrix; from a template: alpha,
    // view range and scale grid, with a_bAll also position and rotation.
    void CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll) override;

private:
    void Register(bCPropertyID const & a_ID);
    void Unregister();
    // Template bits, reference template, flags, time, settings as fresh.
    void InvalidateTemplate();
    void WriteContent(bCOStream & a_Stream);
    // The content blocks passed over; a_pcCaller names the reader in reports.
    TSBool   SkipContent(bCIStream & a_Stream, char const * a_pcCaller);
    bEResult PatchEntityVisited(eCEntity * a_pEntity, TSBool a_bForce, TSBool a_bFlag,
                                bTPtrArray<eCTemplateEntity const *> & a_arrVisited);

    bCPropertyID m_ID;
    eSEntityID * m_pEntry;
    bCString     m_strName;
    TSBool       m_bHelperParent;
    TSBool       m_bContentLoaded        = TSFalse;
    TSBool       m_bGameRelevant         = TSFalse;
    TSU8         m_u8ScaleGridPercentage = 0;
    TSBool       m_bHasRefTemplate       = TSFalse; // then m_RefTemplateID counts
    bCPropertyID m_RefTemplateID;
    TSF32        m_fRenderAlphaValue = 1.0f;
    TSF32        m_fViewRange        = 0.0f;
    bCVector     m_vecPosition       = bCVector(0.0f);
    bCQuaternion m_quatRotation      = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
};

#endif

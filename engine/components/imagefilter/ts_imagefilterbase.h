#ifndef TS_IMAGEFILTERBASE_H_INCLUDED
#define TS_IMAGEFILTERBASE_H_INCLUDED

// eCImageFilterBase: a node of an image-filter graph. A filter offers
// numbered outputs (images in video memory) and numbered inputs; an input
// names a source filter and which of the source's outputs it reads.
// Post-processing effects are such graphs (eCImageEffect); code may also
// build small graphs of its own and ask one filter for its result through
// UpdateOutput.
//
// Evaluation is scheduled: AddJobs lists every (filter, output) pair the
// requested output depends on, each pair once and after everything it
// reads, and raises the use count of every source output once per reading
// input; ExecuteJobs runs the list in order and, after each job, releases
// the outputs that job read. So a pooled render target goes back to the
// image-filter admin's pool as soon as its last reader has drawn and the
// next job may be handed the same target. A graph with a cycle is walked
// without looping: the job being scheduled stands in the list while its
// sources are walked.
//
// UpdateOutput answers the image without a reference for the caller: a
// pooled image may already be back in the pool when it returns, so the
// caller uses it at once, or copies it to keep it.
//
// Each input holds a counted reference on its source; DisconnectAllInputs
// breaks these (the admin does so for every loaded effect at shut-down).
// A filter enters the image-filter admin's list of living filters when it
// is made while an admin exists, and leaves it when destroyed, so device
// loss and restore reach it. Main thread only.
//
// A graph evaluated again and again yields the same jobs while nothing it
// was walked from has changed: eCImageFilterSchedule keeps one walk's jobs
// and use counts and replays them while the schedule count stands. Every
// change that can change a walk raises the count: a filter made, destroyed
// or assigned, any property notification of a filter, a filter read, and
// each class's own link and mode writes (SetInputAt, an effect's inputs
// made anew, the output mode's access). A class vouches for this through
// GetScheduleClass; a class that answers its inputs or outputs from
// anything else (another document, a switch) does not, and a graph that
// reaches one is walked on every evaluation as before.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine_export.h"

class eCGfxImageData;
class eCGfxAssistantAdmin;
class eCImageFilterSchedule;

class ENGINE_EXPORT eCImageFilterBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterBase, bCObjectRefBase)
    friend class eCImageFilterSchedule;

public:
    // Where the node sits in a graph editor.
    struct ENGINE_EXPORT bSEditorLayout
    {
        bCRect m_Rect{0, 0, 240, 168};
        TSBool m_bMinimized = TSFalse;
    };

    // One input link: a counted reference on the source.
    class ENGINE_EXPORT eSInput
    {
    public:
        eSInput() = default;
        eSInput(eSInput const & a_Source);
        eSInput & operator=(eSInput const & a_Source);
        ~eSInput();

        eCImageFilterBase * GetSource() const { return m_pSource; }
        // References the new source before releasing the old one; the
        // output index is left alone.
        void SetSource(eCImageFilterBase * a_pSource);

    public:
        bCString m_strName;
        TSI32    m_iOutputIndex = 0;

    private:
        eCImageFilterBase * m_pSource = nullptr;
    };

    // One output as handed to readers: a counted reference on the image.
    // Assignment keeps the destination's use count; the copy constructor
    // carries the source's.
    class ENGINE_EXPORT eSOutput
    {
    public:
        eSOutput() = default;
        eSOutput(eSOutput const & a_Source);
        eSOutput & operator=(eSOutput const & a_Source);
        ~eSOutput();

        eCGfxImageData * GetImage() const { return m_pImage; }
        void             SetImage(eCGfxImageData * a_pImage);

    public:
        bCString m_strName;
        bCPoint  m_Size{0, 0};
        TSI32    m_iUseCount = 0;

    private:
        eCGfxImageData * m_pImage = nullptr;
    };

    // One scheduled evaluation; the filter is not counted.
    struct eSImageFilterJob
    {
        eCImageFilterBase * m_pFilter;
        TSI32               m_iIndex;
    };
    typedef bTValArray<eSImageFilterJob> eCJobArray;

public:
    // Enters the admin's list of living filters when an admin exists.
    eCImageFilterBase();
    eCImageFilterBase(eCImageFilterBase const & a_Source);
    eCImageFilterBase & operator=(eCImageFilterBase const & a_Source);
    ~eCImageFilterBase() override;

public:
    TSBool   OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool   OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;

    virtual TSI32  GetOutputCount() const;
    virtual TSBool GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const;
    virtual TSBool AddRefOutputAt(TSI32 a_iIndex);
    virtual TSBool ReleaseOutputAt(TSI32 a_iIndex);
    virtual TSI32  GetInputCount() const;
    virtual TSBool GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const;
    // The input's source and its output index as GetInputAt would hand
    // them, without a copy of the record: the link itself keeps the
    // source. Null where GetInputAt answers false or has no source. The
    // scheduling asks it of every link twice an evaluation; a filter that
    // keeps its inputs answers it from them, the default asks GetInputAt.
    virtual eCImageFilterBase * GetInputSource(TSI32 a_iIndex, TSI32 & a_iOutputIndex) const;
    virtual TSBool              SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex);
    virtual TSBool              IsInputUsed(TSI32 a_iIndex) const;
    // Device lost: release device resources; device restored.
    virtual TSBool OnResetResources(TSBool a_bFlag);
    virtual TSBool OnRestoreResources(TSBool a_bFlag);

protected:
    // Renders the output.
    virtual TSBool OnUpdateOutput(TSI32 a_iIndex);

public:
    // Appends the jobs the output needs (see above).
    virtual TSBool AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs);

public:
    // Evaluates the graph upstream of the output; its image, or null.
    eCGfxImageData * UpdateOutput(TSI32 a_iIndex);
    // Runs the list in order; true.
    static TSBool ExecuteJobs(eCJobArray & a_arrJobs);
    void          DisconnectAllInputs();

    // The schedule count (see above) and its raise.
    static TSU32 GetScheduleCount();
    static void  NoteScheduleChange();
    // True when the filter's class is the one that vouches for its
    // scheduling answers (GetScheduleClass): a class derived from it that
    // does not vouch again is walked on every evaluation.
    TSBool KeepsSchedule() const;

    bCString const & GetName() const { return m_strName; }
    bCString &       AccessName() { return m_strName; }
    void             SetName(bCString const & a_strName);
    TSBool const &   GetPublic() const { return m_bPublic; }
    TSBool &         AccessPublic() { return m_bPublic; }
    void             SetPublic(TSBool const & a_bPublic);
    bSEditorLayout & GetEditorLayout() { return m_EditorLayout; }

protected:
    // The class whose AddJobs, GetInputCount, GetInputSource and
    // AddRefOutputAt answers change only through paths that raise the
    // schedule count; null (the default): none vouches.
    virtual bCPropertyObjectTypeBase const * GetScheduleClass() const;
    // Every property change of a filter raises the schedule count.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    // The layout back to its start.
    void Invalidate();
    void DestroyLocal();

private:
    bCString       m_strName;
    TSBool         m_bPublic = TSFalse;
    bSEditorLayout m_EditorLayout;
    // The last schedule walk that listed this filter, and the index it
    // listed: that walk finds it again without a search of its list.
    TSU64 m_u64ListedWalk = 0;
    TSI32 m_iListedIndex  = 0;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCImageFilterBase)

// The schedule of one graph kept between its evaluations: the jobs of the
// walk from its roots (each asked for index -1, as an image effect asks its
// filters), the output uses the walk counted, in their order, and the
// outputs each job reads. It stands while the roots are the same and the
// schedule count has not moved; it is kept only when every filter the walk
// visited keeps its schedule. It holds no reference: a filter's
// destruction raises the count, so a kept filter is never touched after.
class ENGINE_EXPORT eCImageFilterSchedule
{
public:
    // Evaluates the graph of the roots once: the kept schedule where it
    // stands, else a walk (kept when it may be) and its jobs. Null roots
    // are skipped. True.
    TSBool Execute(eCImageFilterBase * const * a_ppRoots, TSI32 a_iCount);
    // Drops what is kept; the next evaluation walks.
    void Clear();

private:
    TSBool Stands(eCImageFilterBase * const * a_ppRoots, TSI32 a_iCount) const;
    TSBool WalkAndRun(eCImageFilterBase * const * a_ppRoots, TSI32 a_iCount);
    TSBool RunKept();

    typedef eCImageFilterBase::eSImageFilterJob eSCall;

    bTValArray<eCImageFilterBase *> m_arrRoots;
    bTValArray<eSCall>              m_arrJobs;
    // The AddRefOutputAt calls of the walk, in order.
    bTValArray<eSCall> m_arrUses;
    // The outputs job i reads end at m_arrReadEnds[i] in m_arrReads.
    bTValArray<eSCall> m_arrReads;
    bTValArray<TSI32>  m_arrReadEnds;
    TSU32              m_u32Count = 0;
    TSBool             m_bKept    = TSFalse;
    // Set while the kept jobs run: an evaluation of the same graph from
    // inside one of them walks on its own list.
    TSBool m_bRunning = TSFalse;
};

// The graphics assistant the filters copy and filter images through, made
// ready on first use; null without a graphics module.
ENGINE_EXPORT eCGfxAssistantAdmin * g_GetImageFilterAssistant();

#endif

// The focus module and its system: the sorted candidate lists, the target
// point, the raw documents that change, the ground, look-at and interact
// collectors over a scene of boxes, the filter bases, and the cap on the
// stored mode lists.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/focus/ts_focusdistancefilter2.h"
#include "game/focus/ts_focusfilter2.h"
#include "game/focus/ts_focusgroundcollector2.h"
#include "game/focus/ts_focusinteractcollector2.h"
#include "game/focus/ts_focuslookatcollector2.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/focus/ts_focuspriorityfilter2.h"
#include "game/focus/ts_focussystem2.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tests/game/ts_focusphysics.h"
#include "tests/game/ts_gamecamera.h"
#include "tests/game/ts_gametesting.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"

namespace
{
    // The tolerance is an absolute distance and is inclusive. At coordinates around 10000
    // neighbouring floats lie about 0.001 apart, so the default of 0.01 still leaves room for
    // rounding there. A NaN component makes the comparison false, so a broken vector fails the
    // expectation.
    bool Near(bCVector const & a_vecA, bCVector const & a_vecB, TSF32 a_fTolerance = 0.01f)
    {
        return (a_vecA - a_vecB).GetMagnitude() <= a_fTolerance;
    }

    // A collector that appends the candidates the test gives it.
    class CFixedFocusCollector : public gCFocusCollector2
    {
    public:
        // Adds to the list it is given and clears nothing, so the order of m_arrFocus is the
        // unsorted order the system starts from. A null entity is allowed in the table and stands
        // for a candidate whose entity is gone.
        void CollectFocus(gSFocusContext const & a_Context, bTObjArray<gSFocusCandidate> & a_arrCandidates) override
        {
            // A copy, so that a test can look at the camera, player and matrix of the last update
            // after the call has returned.
            m_Context = a_Context;
            for (auto const & Entry : m_arrFocus)
            {
                // The reference points into the array, so the entry is filled before the next
                // AddNew, which may move the storage.
                gSFocusCandidate & Candidate = a_arrCandidates.AddNew();
                Candidate.Entity.SetEntity(Entry.first);
                Candidate.Score = Entry.second;
            }
        }
        std::vector<std::pair<eCEntity *, TSF32>> m_arrFocus;
        gSFocusContext                            m_Context;
    };

    // An indicator that records the candidates it is handed.
    class CRecordingIndicator : public gCFocusIndicator2
    {
    public:
        // The entity is resolved at the moment of the call. An empty candidate is recorded as null
        // and not left out, so the length of m_arrFocus is the number of calls.
        void SetFocusCandidate(gSFocusCandidate const & a_Candidate) override
        {
            m_arrFocus.push_back(a_Candidate.Entity.GetEntity());
        }
        void SetTargetCandidate(gSTargetCandidate const & a_Candidate) override { m_arrTargets.push_back(a_Candidate); }
        std::vector<eCEntity *>        m_arrFocus;
        std::vector<gSTargetCandidate> m_arrTargets;
    };

    // A filter whose test passes the entities of its table with their raw
    // score and fails every other; it counts its tests.
    class CTableFilter : public gCFocusInteractFilter2
    {
    public:
        // Searched from the front, and the first entry with the candidate's address decides. Only
        // addresses are compared, so a candidate need not be a real entity.
        std::vector<std::pair<eCGeometryEntity const *, TSF32>> m_arrPass;
        int                                                     m_iCalls         = 0;
        // The position and direction entities of the last test, from which a test reads how the
        // collector resolved the filter's source.
        eCGeometryEntity *                                      m_pLastPosition  = nullptr;
        eCGeometryEntity *                                      m_pLastDirection = nullptr;

    protected:
        bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                      TSF32 * a_pScore, bCMatrix const *) override
        {
            // Counted before the table is searched, so failed tests count as well. A count of 0
            // therefore means that the base class or the collector never got as far as the test.
            ++m_iCalls;
            m_pLastPosition  = a_pPosition;
            m_pLastDirection = a_pDirection;
            for (auto const & Entry : m_arrPass)
                if (Entry.first == a_pCandidate)
                {
                    *a_pScore = Entry.second;
                    return true;
                }
            *a_pScore = 0.5f; // written, but a failed test never scores
            return false;
        }
    };

    // The game's script admin, found before the application's: it records
    // each call with its pointer-wide argument, and "RateTarget" rewrites
    // the target candidate the argument points at.
    class CFocusScriptAdmin : public gCScriptAdmin
    {
    public:
        // The argument is kept as a plain number. The candidate it pointed at may have been moved
        // or freed by the time a test reads the record, so it may be compared with zero but not
        // followed.
        struct SCall
        {
            std::string   m_strName;
            eCEntity *    m_pSelf;
            eCEntity *    m_pOther;
            std::intptr_t m_iParam;
        };
        // Runs no script: each call is recorded and answered with 0. The only side effect is the
        // rewriting of the candidate for "RateTarget".
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                 std::intptr_t a_iParam) override
        {
            // A null script or a script without a name is recorded under the empty name.
            std::string const strName = a_pScript && a_pScript->m_pName ? a_pScript->m_pName->GetText() : "";
            m_arrCalls.push_back({strName, a_pSelf, a_pOther, a_iParam});
            if (strName == "RateTarget" && a_iParam)
            {
                // The cast holds only because the ground collector passes the address of its
                // target candidate with this script. Using the name "RateTarget" for a script with
                // another kind of argument would overwrite foreign memory.
                auto * pCandidate = reinterpret_cast<gSTargetCandidate *>(a_iParam);
                pCandidate->Score = 0.25f;
                // Added to the position, not set: a hit at (0, 0, 800) becomes (0, 10, 800), which
                // shows that the script received the real hit and that its changes reach the list.
                pCandidate->Position += bCVector(0.0f, 10.0f, 0.0f);
            }
            return 0;
        }
        std::vector<SCall> m_arrCalls;
    };

    // Returns the document with the reference of its creation, which the caller must either
    // release or hand to Load. The title is the name by which a mode finds the document.
    template <typename T> T * Make(char const * a_pcTitle)
    {
        T * pDocument = new T;
        pDocument->BindPOType();
        pDocument->SetFileTitleA(bCString(a_pcTitle));
        return pDocument;
    }

    // A started sample world with a box scene, a camera admin whose camera
    // is an entity of the test, and a player; the focus system's maps get
    // the documents the test adds.
    class FocusSystem : public ::testing::Test
    {
    protected:
        // The order matters: the mount list and the physics factory are in place before the game
        // starts, and the world exists before entities are made in it. A failed assertion here
        // skips the test body, but TearDown still runs.
        void SetUp() override
        {
            // Boxes, recorded rays and capsules are static members of the scene class, so they
            // would otherwise carry over from one test to the next.
            CBoxPhysicsScene::Reset();
            // The raw focus folder mounted beside the game's folders.
            m_Game.Sandbox().Files().MakeFolder("data/raw/library/focus");
            m_Game.Sandbox().Files().Write(
                "bin/mountlist.ini",
                g_HeadlessMountList("..",
                                    {"ini=data/ini", "appdata=data/appdata", "save=data/save",
                                     "statistics=data/statistics", "data/common/workspace", "data/common/projects",
                                     "data/common/templates", "data/common/meshes", "data/common/materials",
                                     "data/common/images", "data/common/effects", "data/compiled", "data/raw"}));
            // Set before the start so that the world's physics scene is the scene of boxes, whose
            // rays and capsules the tests read back.
            m_Game.App().m_pfnCreatePhysicsScene = &CBoxPhysicsScene::Make;
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pModule = gCFocusModule2::GetInstance();
            ASSERT_NE(m_pModule, nullptr);
            // The system exists only while the game runs; before the start and after the stop the
            // module answers null here.
            m_pSystem = m_pModule->GetSystem();
            ASSERT_NE(m_pSystem, nullptr);
            m_pCamera = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pPlayer = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_TRUE(m_pCamera && m_pPlayer);
            m_pCameraAdmin            = std::make_unique<CTestCameraAdmin>();
            // The admin hands out this pointer as the current camera. Tests set it to null to play
            // a frame without a camera, while the entity itself stays alive.
            m_pCameraAdmin->m_pCamera = m_pCamera;
            // Player and camera stand at clearly different places, so a target point of (10, 0,
            // 20) can only be the fallback to the player and one at height 200 can only come from
            // the view.
            Place(m_pPlayer, bCVector(10.0f, 0.0f, 20.0f));
            Place(m_pCamera, bCVector(0.0f, 200.0f, 0.0f));
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(m_pPlayer));
        }
        // Runs before the fixture's members are destroyed, so the session and the interaction
        // admin can still be reached. The session is tested for null because SetUp may have
        // stopped early.
        void TearDown() override
        {
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            // The interaction admin is shared between tests. What Interactive listed is taken out
            // here, or the next test's collector would meet components of a world that is gone.
            for (gCInteraction_PS * pInteraction : m_arrListed)
                gCInteractionAdmin::GetInstance().RemoveInteractionInROI(pInteraction);
            CBoxPhysicsScene::Reset();
        }

        // The default direction is +Z, so an entity placed without one looks along the positive Z
        // axis. The direction is expected at length 1; callers with a slanted one normalise it
        // first.
        static void Place(eCDynamicEntity * a_pEntity, bCVector const & a_vecPosition,
                          bCVector const & a_vecForward = bCVector(0.0f, 0.0f, 1.0f))
        {
            bCMatrix matWorld;
            // The translation gives the matrix its first value, and the turn is applied to it
            // afterwards.
            matWorld.SetToTranslation(a_vecPosition);
            matWorld.ModifyZAxis(a_vecForward);
            a_pEntity->SetWorldMatrix(matWorld);
        }
        // The documents into the system's maps and the mode "m" of the
        // collectors and indicators named, made current.
        void Load(std::initializer_list<gCFocusCollector2 *> a_Collectors,
                  std::initializer_list<char const *>        a_CollectorNames,
                  std::initializer_list<gCFocusIndicator2 *> a_Indicators     = {},
                  std::initializer_list<char const *>        a_IndicatorNames = {})
        {
            // Load takes over the caller's reference of every collector and indicator. The archive
            // takes its own, the caller's is released, and afterwards the maps keep the documents
            // alive. The raw pointers held by a test stay usable only as long as the document
            // stays in its map.
            eCDocArchive Archive;
            for (gCFocusCollector2 * pCollector : a_Collectors)
            {
                Archive.GetDocuments().Add(pCollector);
                pCollector->ReleaseReference();
            }
            for (gCFocusIndicator2 * pIndicator : a_Indicators)
            {
                Archive.GetDocuments().Add(pIndicator);
                pIndicator->ReleaseReference();
            }
            // The order of the names is the order in which the collectors run, whatever the order
            // of the documents. This decides which of several target collectors has the last word.
            gCFocusMode2 * pMode = Make<gCFocusMode2>("m");
            for (char const * pcName : a_CollectorNames)
                pMode->GetCollectors().AddNew().SetName(bCString(pcName));
            for (char const * pcName : a_IndicatorNames)
                pMode->GetIndicators().AddNew().SetName(bCString(pcName));
            Archive.GetDocuments().Add(pMode);
            pMode->ReleaseReference();
            // Collectors and indicators are read before the mode, because the mode refers to them
            // by name and needs them in their maps when it is made current.
            m_pSystem->GetCollectorMap().ReadFromArchive(Archive);
            m_pSystem->GetIndicatorMap().ReadFromArchive(Archive);
            m_pSystem->GetModeMap().ReadFromArchive(Archive);
            // The mode is titled "m" and asked for as "M", so every use of Load also checks that
            // names are matched without regard to case. A failed assertion leaves only this
            // helper, and the test goes on after it.
            ASSERT_TRUE(m_pModule->SetFocusMode(bCString("M")));
        }
        // An entity with a listed interaction component of the use type,
        // rendering and picking on.
        eCDynamicEntity * Interactive(bCVector const &     a_vecPosition,
                                      gEInteractionUseType a_enuUseType = gEInteractionUseType_None)
        {
            // The entity can be focused when it is returned: it is in the admin's list, both flags
            // are set and the use type is known. Tests then take away one condition at a time.
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            Place(pEntity, a_vecPosition);
            // Bit 0x80 is the one the interact test clears again to switch picking off.
            pEntity->GetEntityFlags().m_u32Bits |= 0x2 | 0x80;
            auto * pInteraction           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
            pInteraction->AccessUseType() = a_enuUseType;
            // An EXPECT and not an ASSERT, since the fatal form returns without a value and cannot
            // stand in a function that returns one.
            EXPECT_TRUE(pEntity->AddPropertySet(pInteraction));
            // The entity's own reference keeps the component alive from here on; the pointers in
            // the admin and in m_arrListed depend on the entity.
            pInteraction->ReleaseReference();
            gCInteractionAdmin::GetInstance().AddInteractionInROI(pInteraction);
            m_arrListed.push_back(pInteraction);
            return pEntity;
        }
        // The cast is unchecked and the result is null for an entity without the component, so it
        // is meant for entities made by Interactive.
        static gCInteraction_PS * InteractionOf(eCEntity * a_pEntity)
        {
            return static_cast<gCInteraction_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Interaction));
        }
        // Keeps the order of the system's list, best first, with null where the entity is gone and
        // with duplicates, so that one comparison covers order, count and content.
        std::vector<eCEntity *> FocusEntities() const
        {
            std::vector<eCEntity *> arrEntities;
            for (gSFocusCandidate const & Candidate : m_pSystem->GetFocusCandidates())
                arrEntities.push_back(Candidate.Entity.GetEntity());
            return arrEntities;
        }

        // Declared first and so destroyed last: the script admin and the camera admin below go
        // away while the game's sandbox still exists.
        CGameSandbox                      m_Game;
        CFocusScriptAdmin                 m_Scripts;
        // The module is the one static instance and outlives every test. Settings made on it, such
        // as automatic update, must be put back by the test that changes them.
        gCFocusModule2 *                  m_pModule = nullptr;
        gCFocusSystem2 *                  m_pSystem = nullptr;
        std::unique_ptr<CTestCameraAdmin> m_pCameraAdmin;
        eCDynamicEntity *                 m_pCamera = nullptr;
        eCDynamicEntity *                 m_pPlayer = nullptr;
        std::vector<gCInteraction_PS *>   m_arrListed;
    };
} // namespace

// Uses no fixture, because the first half needs the state before a game has started.
TEST(FocusModule, TheOneModuleIsMadeBeforeMainAndWatchesTheThreeFamiliesInOrder)
{
    gCFocusModule2 & Module = gCFocusModule2::GetStaticInstance();
    EXPECT_EQ(std::string(Module.GetObjectType()->GetClassName().GetText()), "gCFocusModule2");
    EXPECT_EQ(gCFocusModule2::ms_u8ProcessingPriority, 112);
    EXPECT_EQ(gCFocusModule2::ms_u32ProcessingMask, 16u);
    // Without a system every answer is empty.
    EXPECT_EQ(Module.GetSystem(), nullptr);
    EXPECT_EQ(Module.GetFocusEntity(), nullptr);
    // Without a system even a plausible name is refused and not remembered for later.
    EXPECT_FALSE(Module.SetFocusMode(bCString("default")));
    bCVector vecPoint(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(Module.GetTargetPoint(vecPoint));
    {
        // The inner scope ends the sandbox while the module lives on, so the module can be looked
        // at before, during and after a game.
        CGameSandbox Game;
        ASSERT_EQ(Game.Start(""), bEResult_Ok);
        EXPECT_EQ(gCFocusModule2::GetInstance(), &Module);
        ASSERT_NE(Module.GetSystem(), nullptr);
        eCFileChangeInterface & Changes = Module.GetFileChangeInterface();
        // The index is the position of the pattern in the order modes, collectors, indicators, and
        // it is the number OnFileChanged takes with a path. Filter files match no pattern and give
        // -1.
        EXPECT_EQ(Changes.GetSpecIndex(bCString("a.xfocmod")), 0);
        EXPECT_EQ(Changes.GetSpecIndex(bCString("b.xfoccol")), 1);
        EXPECT_EQ(Changes.GetSpecIndex(bCString("c.xfocind")), 2);
        EXPECT_EQ(Changes.GetSpecIndex(bCString("d.xfocfil")), -1);
        EXPECT_TRUE(Module.IsFocusHighlightingActive());
        EXPECT_TRUE(Module.IsFocusNameActive());
        // Before any update: the player's position (none: the origin), false.
        EXPECT_FALSE(Module.GetTargetPoint(vecPoint));
        // The point held (1, 2, 3) before the call, so the origin shows that the output is written
        // even though the answer is false.
        EXPECT_TRUE(Near(vecPoint, bCVector(0.0f)));
        // Stopped by hand and not by the destructor, so that the loss of the system can be checked
        // while the sandbox still stands.
        Game.Stop();
        EXPECT_EQ(Module.GetSystem(), nullptr);
    }
}

TEST_F(FocusSystem, TheBestScoreIsTheFocusAndEqualScoresGoByTheLowerEntityID)
{
    // An ID of the given first byte, the others zero.
    auto const IDOf = [](TSU8 a_u8First)
    {
        bCPropertyID ID;
        ID.AccessCore().m_arrBytes[0] = a_u8First;
        return ID;
    };
    eCDynamicEntity * pA         = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    eCDynamicEntity * pB         = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    auto *            pCollector = Make<CFixedFocusCollector>("fixed");
    pCollector->m_arrFocus       = {{pA, 2.0f}, {pB, 3.5f}};
    // The document is titled "fixed" and the mode names it "Fixed"; the collector is found all the
    // same.
    Load({pCollector}, {"Fixed"});

    // Without automatic update the frames leave the focus alone.
    m_pModule->Process();
    EXPECT_EQ(m_pModule->GetFocusEntity(), nullptr);
    // No matrix given means the identity in the context, as the comparison below shows.
    m_pModule->UpdateFocus(nullptr);
    // B has 3.5 against 2.0 and was handed in second, so the result cannot be the order of
    // collection.
    EXPECT_EQ(m_pModule->GetFocusEntity(), pB);
    EXPECT_EQ(pCollector->m_Context.Camera, m_pCamera);
    EXPECT_EQ(pCollector->m_Context.Player, m_pPlayer);
    EXPECT_TRUE(pCollector->m_Context.Matrix == bCMatrix::GetIdentity());

    // A is listed twice on purpose: candidates are not merged by entity, and the lower score of
    // 0.5 stays as an entry of its own.
    pCollector->m_arrFocus = {{pA, 1.0f}, {pB, 1.0f}, {pA, 0.5f}};
    bCMatrix matTurn;
    matTurn.SetToTranslation(bCVector(1.0f, 2.0f, 3.0f));
    m_pModule->UpdateFocus(&matTurn);
    EXPECT_TRUE(pCollector->m_Context.Matrix == matTurn);
    // The tie goes to the lower ID whichever entity was allocated first or
    // lies at the higher address: each entity takes the lower ID in turn.
    pA->SetID(IDOf(0x10));
    // With A at 0x10 and B at 0x20 the tie at 1.0 gives A, B, and then A again with 0.5.
    pB->SetID(IDOf(0x20));
    m_pModule->UpdateFocus(nullptr);
    EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pA, pB, pA}));
    // Now A has 0x30 against B's 0x20, and the same input gives B, A, A. Only the IDs have
    // changed, so nothing else can have turned the order.
    pA->SetID(IDOf(0x30));
    m_pModule->UpdateFocus(nullptr);
    EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pB, pA, pA}));
    // A candidate whose entity is gone goes after those of its score.
    pCollector->m_arrFocus = {{nullptr, 1.0f}, {pA, 1.0f}, {pB, 1.0f}};
    m_pModule->UpdateFocus(nullptr);
    EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pB, pA, nullptr}));
    pCollector->m_arrFocus = {{pA, 1.0f}, {pB, 1.0f}, {pA, 0.5f}};
    // Three candidates now as in the update before, so an update that reuses its storage has no
    // reason to change the capacity.
    TSI32 const iCapacity  = m_pSystem->GetFocusCandidates().GetCapacity();
    m_pModule->UpdateFocus(nullptr);
    EXPECT_EQ(m_pSystem->GetFocusCandidates().GetCapacity(), iCapacity) << "the storage is kept";

    // A set focus stays until the next update.
    m_pModule->SetFocusEntity(pA);
    EXPECT_EQ(m_pModule->GetFocusEntity(), pA);
    // Automatic update is still off, so a frame does not collect again and the entity set by hand
    // remains.
    m_pModule->Process();
    EXPECT_EQ(m_pModule->GetFocusEntity(), pA);
    m_pModule->SetFocusEntity(nullptr);
    EXPECT_EQ(m_pModule->GetFocusEntity(), nullptr);
    // This sets the call apart from UpdateFocus, which empties the list but keeps its storage.
    EXPECT_EQ(m_pSystem->GetFocusCandidates().GetCapacity(), 0) << "SetFocusEntity frees the storage";

    // The collector still gives A and B a score of 1.0 each. B holds the lower ID, 0x20 against
    // 0x30, and so becomes the focus through the frame alone.
    m_pModule->EnableAutoUpdate(true);
    m_pModule->Process();
    EXPECT_EQ(m_pModule->GetFocusEntity(), pB);
    // The module is static and would carry the setting into the next test.
    m_pModule->EnableAutoUpdate(false);
}

TEST_F(FocusSystem, TheCandidatesOfMixedScoresAndTiesComeInScoreOrderWithTheirOwnScores)
{
    // Entities of IDs 0x10, 0x20, ... in the order made; the collector
    // hands them out of order, so the sort moves them along long cycles.
    std::vector<eCEntity *> arrEntities;
    for (TSU8 i = 0; i < 6; ++i)
    {
        eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        bCPropertyID      ID;
        // The index and the ID rise together, from 0x10 for the first entity to 0x60 for the
        // sixth, so in every tie below the entity with the smaller number comes first.
        ID.AccessCore().m_arrBytes[0] = static_cast<TSU8>(0x10 * (i + 1));
        pEntity->SetID(ID);
        arrEntities.push_back(pEntity);
    }
    eCEntity *const e0 = arrEntities[0], *e1 = arrEntities[1], *e2 = arrEntities[2], *e3 = arrEntities[3],
                    *e4 = arrEntities[4], *e5 = arrEntities[5];
    // The expected list holds each score beside its entity, so a sort that moves the entities but
    // leaves the scores behind is noticed.
    struct SCase
    {
        char const *                              m_pcWhat;
        std::vector<std::pair<eCEntity *, TSF32>> m_arrGiven;
        std::vector<std::pair<eCEntity *, TSF32>> m_arrExpected;
    };
    // Comparing the raw bits of the scores as signed integers would put -5 before -1 and tell -0
    // from 0, and these cases tell such an order from the right one. In the second case the run at
    // 3.0 is e2, e4, e5 by ID, then e0 with 1.0, then e1 and e3 with -2.0.
    std::vector<SCase> const arrCases = {
        {"negative scores after zero, the larger first",
         {{e0, -1.0f}, {e1, -5.0f}, {e2, 0.0f}, {e3, 2.0f}},
         {{e3, 2.0f}, {e2, 0.0f}, {e0, -1.0f}, {e1, -5.0f}}},
        {"two runs of ties among single scores, each run by the lower ID",
         {{e5, 3.0f}, {e1, -2.0f}, {e4, 3.0f}, {e0, 1.0f}, {e3, -2.0f}, {e2, 3.0f}},
         {{e2, 3.0f}, {e4, 3.0f}, {e5, 3.0f}, {e0, 1.0f}, {e1, -2.0f}, {e3, -2.0f}}},
        {"negative zero ties with zero and keeps its own sign",
         {{e4, -0.0f}, {e1, 0.0f}, {e3, 0.5f}},
         {{e3, 0.5f}, {e1, 0.0f}, {e4, -0.0f}}},
        {"the list reversed, one cycle of exchanges after another",
         {{e0, 1.0f}, {e1, 2.0f}, {e2, 3.0f}, {e3, 4.0f}, {e4, 5.0f}, {e5, 6.0f}},
         {{e5, 6.0f}, {e4, 5.0f}, {e3, 4.0f}, {e2, 3.0f}, {e1, 2.0f}, {e0, 1.0f}}},
        {"already in order", {{e0, 9.0f}, {e1, 8.0f}, {e2, 7.0f}}, {{e0, 9.0f}, {e1, 8.0f}, {e2, 7.0f}}},
        {"an entity gone goes last of its tie, the same entity twice stays twice",
         {{nullptr, 1.0f}, {e2, 1.0f}, {e2, 4.0f}, {e2, 1.0f}, {e0, 1.0f}},
         {{e2, 4.0f}, {e0, 1.0f}, {e2, 1.0f}, {e2, 1.0f}, {nullptr, 1.0f}}},
    };
    auto * pCollector = Make<CFixedFocusCollector>("fixed");
    Load({pCollector}, {"Fixed"});
    for (SCase const & Case : arrCases)
    {
        // One collector serves all cases and only its table changes, so each update must also
        // replace whatever the case before left in the list.
        pCollector->m_arrFocus = Case.m_arrGiven;
        m_pModule->UpdateFocus(nullptr);
        std::vector<std::pair<eCEntity *, TSF32>> arrGot;
        for (gSFocusCandidate const & Candidate : m_pSystem->GetFocusCandidates())
            arrGot.emplace_back(Candidate.Entity.GetEntity(), Candidate.Score);
        EXPECT_EQ(arrGot, Case.m_arrExpected) << Case.m_pcWhat;
        // The sign of each score is kept as well as its value.
        ASSERT_EQ(arrGot.size(), Case.m_arrExpected.size()) << Case.m_pcWhat;
        // The pairs were compared with ==, which holds -0.0 and 0.0 equal, so a lost sign needs a
        // look of its own. The sizes were asserted first because both lists are indexed here.
        for (std::size_t i = 0; i < arrGot.size(); ++i)
            EXPECT_EQ(std::signbit(arrGot[i].second), std::signbit(Case.m_arrExpected[i].second))
                << Case.m_pcWhat << ", position " << i;
        EXPECT_EQ(m_pModule->GetFocusEntity(), Case.m_arrExpected.front().first) << Case.m_pcWhat;
    }
}

TEST_F(FocusSystem, TheIndicatorsGetTheBestCandidatesOrTheEmptyOnesEachFrame)
{
    // Before any update: the player's position, not valid.
    bCVector vecPoint;
    // No mode is loaded yet and no frame has run, so there is no target candidate and the player's
    // position is given instead.
    EXPECT_FALSE(m_pModule->GetTargetPoint(vecPoint));
    EXPECT_TRUE(Near(vecPoint, bCVector(10.0f, 0.0f, 20.0f)));

    auto * pIndicator = Make<CRecordingIndicator>("rec");
    // The look-at collector is handed over without keeping a pointer. The indicator's pointer
    // stays good because its map holds it after Load.
    Load({Make<gCFocusLookAtCollector2>("look")}, {"look"}, {pIndicator}, {"rec"});
    m_pModule->Process();
    // Automatic update of the focus is off here, and still the frame finds a target and serves the
    // indicators: the setting holds back the focus only.
    ASSERT_EQ(pIndicator->m_arrTargets.size(), 1u);
    // One entry that is null: an indicator is told of the missing focus instead of not being
    // called.
    EXPECT_EQ(pIndicator->m_arrFocus, (std::vector<eCEntity *>{nullptr}));
    // Open sky: 10000 ahead of the camera, valid.
    EXPECT_TRUE(Near(pIndicator->m_arrTargets[0].Position, bCVector(0.0f, 200.0f, 10000.0f)));
    EXPECT_TRUE(m_pModule->GetTargetPoint(vecPoint));

    // Without a camera the look-at collector has nothing: the default record.
    m_pCameraAdmin->m_pCamera = nullptr;
    // Only the admin's answer has changed. The valid target of the frame before must not live on,
    // so the indicator gets a default record with score 0.
    m_pModule->Process();
    ASSERT_EQ(pIndicator->m_arrTargets.size(), 2u);
    EXPECT_TRUE(Near(pIndicator->m_arrTargets[1].Position, bCVector(0.0f)));
    EXPECT_TRUE(Near(pIndicator->m_arrTargets[1].Normal, bCVector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(pIndicator->m_arrTargets[1].Score, 0.0f);
    // An empty target list brings back the fallback to the player's position, not the last valid
    // point.
    EXPECT_FALSE(m_pModule->GetTargetPoint(vecPoint));
    EXPECT_TRUE(Near(vecPoint, bCVector(10.0f, 0.0f, 20.0f)));
}

TEST_F(FocusSystem, ChangedRawDocumentsReloadByTheirPatternAndOthersAreIgnored)
{
    // Makes an empty mode "m" current and leaves no other document in the maps, so whatever is
    // found later was brought in by the change notices.
    Load({}, {});
    for (char const * pcTitle : {"a", "b", "c", "d"})
        EXPECT_EQ(m_pSystem->GetModeMap().FindDoc(bCString(pcTitle)), nullptr);
    // New raw files of each family appear.
    gCFocusMode2 * pMode = Make<gCFocusMode2>("a");
    // The mode names a collector that has no document in the maps yet.
    pMode->GetCollectors().AddNew().SetName(bCString("b"));
    bool const bModeSaved = pMode->SaveRawAs(bCString("a"), bCString(c_pcFocusRawPath));
    // The result of the save is kept and asserted only after the release, so a failed save does
    // not leak the document. The saves below follow the same order.
    pMode->ReleaseReference();
    ASSERT_TRUE(bModeSaved);
    gCFocusCollector2 * pCollector      = Make<gCFocusCollector2>("b");
    bool const          bCollectorSaved = pCollector->SaveRawAs(bCString("b"), bCString(c_pcFocusRawPath));
    pCollector->ReleaseReference();
    ASSERT_TRUE(bCollectorSaved);
    gCFocusIndicator2 * pIndicator      = Make<gCFocusIndicator2>("c");
    bool const          bIndicatorSaved = pIndicator->SaveRawAs(bCString("c"), bCString(c_pcFocusRawPath));
    pIndicator->ReleaseReference();
    ASSERT_TRUE(bIndicatorSaved);

    // A new file of a derived collector class does not read into the
    // family's base document: it is removed again.
    gCFocusGroundCollector2 * pGround      = Make<gCFocusGroundCollector2>("g");
    bool const                bGroundSaved = pGround->SaveRawAs(bCString("g"), bCString(c_pcFocusRawPath));
    pGround->ReleaseReference();
    ASSERT_TRUE(bGroundSaved);

    eCFileChangeInterface & Changes = m_pModule->GetFileChangeInterface();
    // The folder "x" is not where the files were saved, so the documents must be found by title
    // and extension and not by the notified path. The second argument is the index of the pattern.
    Changes.OnFileChanged(bCString("x/g.xfoccol"), 1);
    Changes.OnFileChanged(bCString("x/a.xfocmod"), 0);
    Changes.OnFileChanged(bCString("x/b.xfoccol"), 1);
    Changes.OnFileChanged(bCString("x/c.xfocind"), 2);
    Changes.OnFileChanged(bCString("x/a.xfocfil"), 3);
    // The notices above only queue the changes; the next frame takes them up.
    m_pModule->Process();
    EXPECT_NE(m_pSystem->GetModeMap().FindDoc(bCString("a")), nullptr);
    EXPECT_NE(m_pSystem->GetCollectorMap().FindDoc(bCString("b")), nullptr);
    EXPECT_NE(m_pSystem->GetIndicatorMap().FindDoc(bCString("c")), nullptr);
    // The title "a" exists as a mode file, so a notice with an unknown index that fell through to
    // the collectors would leave an entry here.
    EXPECT_EQ(m_pSystem->GetCollectorMap().FindDoc(bCString("a")), nullptr) << "index 3 is ignored";
    EXPECT_EQ(m_pSystem->GetCollectorMap().FindDoc(bCString("g")), nullptr);
    // The new mode's collector b is the new base document, reached once the
    // library is bound again; until then its name has no document.
    gCFocusMode2 * pNewMode = m_pSystem->GetModeMap().FindDoc(bCString("a"));
    ASSERT_NE(pNewMode, nullptr);
    ASSERT_EQ(pNewMode->GetCollectors().GetCount(), 1);
    EXPECT_EQ(std::string(pNewMode->GetCollectors()[0].GetName().GetText()), "b");
    // A mode can be made current even though the collector it names is not bound, so a missing
    // collector does not refuse the mode.
    EXPECT_TRUE(m_pModule->SetFocusMode(bCString("a")));
    EXPECT_EQ(std::string(m_pModule->GetFocusMode().GetText()), "a");
    // Taken once: a second frame reloads nothing.
    bTObjArray<eCFileChangeInterface::eCFileChangeEntry> arrLeft;
    Changes.GetPendingChanges(arrLeft);
    EXPECT_EQ(arrLeft.GetCount(), 0);
}

TEST_F(FocusSystem, TheGroundCollectorFindsWalkableFreeGroundAhead)
{
    // The camera looks down at 45 degrees towards the floor (top at y 0).
    Place(m_pCamera, bCVector(0.0f, 800.0f, 0.0f), bCVector(0.0f, -1.0f, 1.0f).GetNormalized());
    // From height 800 at 45 degrees the view meets the floor after 800 forward, hence the hit at
    // (0, 0, 800).
    CBoxPhysicsScene::AddBox(bCVector(-5000.0f, -100.0f, -5000.0f), bCVector(5000.0f, 0.0f, 5000.0f));
    auto * pGround = Make<gCFocusGroundCollector2>("ground");
    pGround->PostInitializeProperties();
    Load({pGround}, {"ground"});
    EXPECT_TRUE(pGround->GetTestForFreeSpace());
    EXPECT_EQ(pGround->GetTestCapsuleRadius(), 50.0f);
    EXPECT_EQ(pGround->GetTestCapsuleHeight(), 100.0f);

    // Only the target is updated, without a frame, so the rays and capsules recorded below belong
    // to this one collector run.
    m_pModule->UpdateTarget();
    ASSERT_EQ(m_pSystem->GetTargetCandidates().GetCount(), 1);
    // A reference into the system's list, so it is read before the next UpdateTarget changes the
    // entry.
    gSTargetCandidate const & Flat = m_pSystem->GetTargetCandidates()[0];
    EXPECT_TRUE(Near(Flat.Position, bCVector(0.0f, 0.0f, 800.0f)));
    EXPECT_TRUE(Near(Flat.Normal, bCVector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Flat.Score, 1.0f);
    ASSERT_EQ(CBoxPhysicsScene::s_arrRays.size(), 1u);
    // Ray flags are compared whole: a bit added to or dropped from the collector's query fails the
    // test even if the hit stays the same.
    EXPECT_EQ(CBoxPhysicsScene::s_arrRays[0].m_u32Flags, 0x100A1u);
    EXPECT_EQ(CBoxPhysicsScene::s_arrRays[0].m_pIgnore, m_pPlayer);
    EXPECT_NEAR(CBoxPhysicsScene::s_arrRays[0].m_vecRay.GetMagnitude(), 100000.0f, 1.0f);
    ASSERT_EQ(CBoxPhysicsScene::s_arrCapsules.size(), 1u);
    // The capsule's centre is 116 above the hit plus half its height: 116 + 17.5 = 133.5. The
    // height here is not the configured 100 but what the collector leaves of it.
    EXPECT_EQ(CBoxPhysicsScene::s_arrCapsules[0].GetHeight(), 35.0f);
    EXPECT_EQ(CBoxPhysicsScene::s_arrCapsules[0].GetRadius(), 50.0f);
    EXPECT_TRUE(Near(CBoxPhysicsScene::s_arrCapsules[0].GetCenter(), bCVector(0.0f, 133.5f, 800.0f)));
    EXPECT_EQ(CBoxPhysicsScene::s_arrCapsuleFlags[0], 3u);

    // A rating script may rewrite the valid candidate it is handed.
    pGround->AccessOnRateTarget() = bCString("RateTarget");
    m_pModule->UpdateTarget();
    // One candidate gives one call, with the player as self and no other entity.
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 1u);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].m_pSelf, m_pPlayer);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].m_pOther, nullptr);
    EXPECT_NE(m_Scripts.m_arrCalls[0].m_iParam, 0);
    EXPECT_EQ(m_pSystem->GetTargetCandidates()[0].Score, 0.25f);
    EXPECT_TRUE(Near(m_pSystem->GetTargetCandidates()[0].Position, bCVector(0.0f, 10.0f, 800.0f)));
    // An empty name switches the rating off again; otherwise the scores expected below would be
    // 0.25 and the positions 10 too high.
    pGround->AccessOnRateTarget() = bCString();

    // Height 60: no height left, the capsule sits 116 above the point.
    pGround->SetTestCapsuleHeight(60.0f);
    m_pModule->UpdateTarget();
    // The recorded capsules pile up over the updates, so the newest is the last. With height 0
    // nothing is added to the 116, so the centre lies exactly there.
    EXPECT_EQ(CBoxPhysicsScene::s_arrCapsules.back().GetHeight(), 0.0f);
    EXPECT_TRUE(Near(CBoxPhysicsScene::s_arrCapsules.back().GetCenter(), bCVector(0.0f, 116.0f, 800.0f)));
    pGround->SetTestCapsuleHeight(100.0f);

    // A slope of 49 degrees is walkable; a steeper one, with no walkable
    // ground below, is not. The normal's angle is measured back through
    // sine, cosine and arc cosine, whose last bit differs between the
    // compilers' constant folding and the library: the limit is met a
    // thousandth of a degree inside it.
    for (TSF32 fDegrees : {48.999f, 49.01f})
    {
        TSF32 const fRad                   = fDegrees * 3.14159265f / 180.0f;
        // The fixed normal applies to every hit, including those of the rays cast downwards, so no
        // walkable floor can be found below the steep case.
        CBoxPhysicsScene::s_bFixedNormal   = true;
        // A unit vector tilted away from straight up by the given angle, in the X-Y plane.
        CBoxPhysicsScene::s_vecFixedNormal = bCVector(std::sin(fRad), std::cos(fRad), 0.0f);
        m_pModule->UpdateTarget();
        // 48.999 degrees gives score 1 and 49.01 gives 0, so the limit lies between the two.
        EXPECT_EQ(m_pSystem->GetTargetCandidates()[0].Score, fDegrees < 49.0f ? 1.0f : 0.0f) << fDegrees;
    }
    CBoxPhysicsScene::s_bFixedNormal = false;

    // A table over the point: not free, the hit point kept with score 0.
    CBoxPhysicsScene::AddBox(bCVector(-10.0f, 120.0f, 790.0f), bCVector(10.0f, 130.0f, 810.0f));
    // The view passes under the table: at z 790, where the table begins, the ray is down to y 10,
    // and the table starts at y 120. The floor is still hit, and only the capsule standing on the
    // hit point meets the table.
    m_pModule->UpdateTarget();
    EXPECT_EQ(m_pSystem->GetTargetCandidates()[0].Score, 0.0f);
    EXPECT_TRUE(Near(m_pSystem->GetTargetCandidates()[0].Position, bCVector(0.0f, 0.0f, 800.0f)));
    bCVector vecPoint;
    // The answer is false, yet the point is the rejected hit: as long as the list holds a
    // candidate its position is given, and the player's position serves only for an empty list.
    EXPECT_FALSE(m_pModule->GetTargetPoint(vecPoint));
    EXPECT_TRUE(Near(vecPoint, bCVector(0.0f, 0.0f, 800.0f)));
}

TEST_F(FocusSystem, TheGroundCollectorTakesTheFloorBelowASteepWallAndReplacesTheList)
{
    // Level view at a wall 300 ahead; the floor lies 40 below the eye.
    Place(m_pCamera, bCVector(0.0f, 40.0f, 0.0f));
    // The wall's front faces the camera with the normal (0, 0, -1), which is too steep to walk on
    // and makes the collector look downwards.
    CBoxPhysicsScene::AddBox(bCVector(-500.0f, -100.0f, 300.0f), bCVector(500.0f, 500.0f, 400.0f));
    CBoxPhysicsScene::AddBox(bCVector(-5000.0f, -100.0f, -5000.0f), bCVector(5000.0f, 0.0f, 5000.0f));
    auto * pGround = Make<gCFocusGroundCollector2>("ground");
    // Leaves out the capsule, which would meet the wall at this point and hide the result of the
    // downward rays.
    pGround->SetTestForFreeSpace(false);
    Load({pGround}, {"ground"});
    m_pModule->UpdateTarget();
    ASSERT_EQ(m_pSystem->GetTargetCandidates().GetCount(), 1);
    gSTargetCandidate const & Wall = m_pSystem->GetTargetCandidates()[0];
    EXPECT_EQ(Wall.Score, 1.0f);
    EXPECT_TRUE(Near(Wall.Position, bCVector(0.0f, 40.0f, 300.0f))) << "the wall's point";
    EXPECT_TRUE(Near(Wall.Normal, bCVector(0.0f, 1.0f, 0.0f))) << "the floor's normal";
    ASSERT_EQ(CBoxPhysicsScene::s_arrRays.size(), 2u);
    // The search starts 5 in front of the wall at the height of the hit and goes 65 down. From y
    // 40 that reaches y -25, past the floor at 0, so the first of the downward rays is enough.
    EXPECT_TRUE(Near(CBoxPhysicsScene::s_arrRays[1].m_vecOrigin, bCVector(0.0f, 40.0f, 295.0f)));
    EXPECT_TRUE(Near(CBoxPhysicsScene::s_arrRays[1].m_vecRay, bCVector(0.0f, -65.0f, 0.0f)));

    // The floor out of reach: both rays below miss, nothing valid.
    Place(m_pCamera, bCVector(0.0f, 100.0f, 0.0f));
    // Cleared so that the count below is that of one update: the view's ray and two downward ones.
    CBoxPhysicsScene::s_arrRays.clear();
    m_pModule->UpdateTarget();
    EXPECT_EQ(m_pSystem->GetTargetCandidates()[0].Score, 0.0f);
    // From y 100 a ray of 65 ends at y 35, above the floor. No floor normal replaces the wall's,
    // so the candidate keeps the wall's normal and is not valid.
    EXPECT_TRUE(Near(m_pSystem->GetTargetCandidates()[0].Normal, bCVector(0.0f, 0.0f, -1.0f)));
    ASSERT_EQ(CBoxPhysicsScene::s_arrRays.size(), 3u);
    // The second downward ray starts further back, 20 in front of the wall at 300.
    EXPECT_TRUE(Near(CBoxPhysicsScene::s_arrRays[2].m_vecOrigin, bCVector(0.0f, 100.0f, 280.0f)));

    // Without a player: one invalid candidate at the origin, no ray.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    CBoxPhysicsScene::s_arrRays.clear();
    m_pModule->UpdateTarget();
    // The ground collector still leaves one candidate without a player, whereas the look-at
    // collector leaves none.
    ASSERT_EQ(m_pSystem->GetTargetCandidates().GetCount(), 1);
    EXPECT_EQ(m_pSystem->GetTargetCandidates()[0].Score, 0.0f);
    EXPECT_TRUE(Near(m_pSystem->GetTargetCandidates()[0].Position, bCVector(0.0f)));
    EXPECT_TRUE(CBoxPhysicsScene::s_arrRays.empty());
}

TEST_F(FocusSystem, TheLookAtTargetLiesBeyondTheFirstSurfaceAndTheLastTargetCollectorWins)
{
    CBoxPhysicsScene::AddBox(bCVector(-500.0f, -500.0f, 300.0f), bCVector(500.0f, 500.0f, 400.0f));
    // The player's own box is passed over.
    CBoxPhysicsScene::AddBox(bCVector(-50.0f, 150.0f, 50.0f), bCVector(50.0f, 250.0f, 100.0f), m_pPlayer);
    // Both collectors write a target in the same update, and the list must end up with the later
    // one's candidate alone.
    auto * pLook   = Make<gCFocusLookAtCollector2>("look");
    auto * pGround = Make<gCFocusGroundCollector2>("ground");
    // The documents are given in the one order and named in the other. The names count, so the
    // look-at collector runs last.
    Load({pLook, pGround}, {"ground", "look"});
    m_pModule->UpdateTarget();
    ASSERT_EQ(m_pSystem->GetTargetCandidates().GetCount(), 1);
    gSTargetCandidate const & Target = m_pSystem->GetTargetCandidates()[0];
    // The surface is at z 300 and the target 200 further on. Had the player's box at z 50 stopped
    // the ray, the point would lie nearer.
    EXPECT_TRUE(Near(Target.Position, bCVector(0.0f, 200.0f, 500.0f)));
    // The look-at target carries the upward default and not the wall's normal (0, 0, -1).
    EXPECT_TRUE(Near(Target.Normal, bCVector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Target.Score, 1.0f);
    // The look-at collector ran last, so the newest ray is its own. The reference is used up
    // before the next update adds rays to the vector.
    CBoxPhysicsScene::SRay const & Ray = CBoxPhysicsScene::s_arrRays.back();
    EXPECT_EQ(Ray.m_u32Flags, 0x1083u);
    EXPECT_EQ(Ray.m_pIgnore, m_pPlayer);
    EXPECT_EQ(Ray.m_pPair, m_pPlayer);

    // Jitter with radius X 0 changes nothing; smoothness 5 keeps the zero
    // offset, so the direction stays the view.
    for (bool bSmooth : {false, true})
    {
        // The first round has radius 0 and no smoothing, the second a radius of 1 with smoothness
        // 5. Both leave the direction at (0, 0, 1), which is also the ray's full length here.
        pLook->SetJitterEnabled(true);
        pLook->SetJitterStrength(0.5f);
        pLook->SetJitterRadiusX(bSmooth ? 1.0f : 0.0f);
        pLook->SetJitterSmoothness(bSmooth ? 5 : 0);
        m_pModule->UpdateTarget();
        EXPECT_TRUE(Near(CBoxPhysicsScene::s_arrRays.back().m_vecRay, bCVector(0.0f, 0.0f, 1.0f), 1e-5f)) << bSmooth;
        EXPECT_TRUE(Near(pLook->GetJitterOffset(), bCVector(0.0f))) << bSmooth;
    }
    // Jitter on: the offset is r1 along Y and r2 along X of the camera.
    pLook->SetJitterSmoothness(0);
    bCMersenneTwister::SetSeed(1234);
    m_pModule->UpdateTarget();
    // Seeding again with the same number replays the sequence the collector has just used. This
    // works only as long as nothing else draws a number in the update before it, and that includes
    // the ground collector, which runs first.
    bCMersenneTwister::SetSeed(1234);
    // The order of the draws counts: the first number belongs to Y and the second to X. Swapping
    // these two lines would swap the axes.
    TSF32 const fR1 = bCMersenneTwister::GetInstance().RandF();
    TSF32 const fR2 = bCMersenneTwister::GetInstance().RandF();
    // The strength of 0.5 scales both numbers; the radius X is still 1 from the loop. With r1 =
    // 0.4 and r2 = 0.2 the offset is (0.1, 0.2, 0) and the ray runs along (0.1, 0.2, 1), brought
    // to length 1.
    EXPECT_TRUE(Near(pLook->GetJitterOffset(), bCVector(fR2 * 0.5f, fR1 * 0.5f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(CBoxPhysicsScene::s_arrRays.back().m_vecRay,
                     bCVector(fR2 * 0.5f, fR1 * 0.5f, 1.0f).GetNormalized(), 1e-5f));
    pLook->SetJitterEnabled(false);

    // In the other order the ground collector's candidate stays.
    gCFocusMode2 * pMode = m_pSystem->GetModeMap().FindDoc(bCString("m"));
    ASSERT_NE(pMode, nullptr);
    // The entries are swapped inside the live mode, and the next update follows the new order
    // without a reload.
    std::swap(pMode->GetCollectors()[0], pMode->GetCollectors()[1]);
    m_pModule->UpdateTarget();
    // The ground collector keeps the hit itself at z 300, so the two collectors can be told apart
    // by the 200 between their points.
    EXPECT_TRUE(Near(m_pSystem->GetTargetCandidates()[0].Position, bCVector(0.0f, 200.0f, 300.0f)));

    // Without a player the look-at collector empties the list.
    std::swap(pMode->GetCollectors()[0], pMode->GetCollectors()[1]);
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    m_pModule->UpdateTarget();
    // The ground collector has put its invalid candidate into the list before, so an empty list
    // shows that the look-at collector clears what it finds there.
    EXPECT_EQ(m_pSystem->GetTargetCandidates().GetCount(), 0);
}

// The filter is called directly, without a collector or a world; the running game is all it needs.
TEST(FocusFilters, TheBaseAppliesEnabledFactorAndExclusiveAroundItsTest)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    auto * pFilter = Make<CTableFilter>("f");
    pFilter->PostInitializeProperties();
    EXPECT_EQ(pFilter->GetFactor(), 1.0f);
    EXPECT_TRUE(pFilter->IsEnabled());
    EXPECT_TRUE(pFilter->IsExclusive());
    EXPECT_EQ(pFilter->GetSource(), gEFocusSource_Player);
    EXPECT_EQ(pFilter->GetUseType(), gEInteractionUseType_None);
    EXPECT_EQ(std::string(pFilter->GetRawExt().GetText()), ".xfocfil");

    // Two addresses that belong to no object. This works because the base filter passes the
    // candidate on unread and CTableFilter only compares pointers; a base that looked into the
    // candidate would crash here.
    eCGeometryEntity * const pPass = reinterpret_cast<eCGeometryEntity *>(std::uintptr_t{0x1000});
    eCGeometryEntity * const pFail = reinterpret_cast<eCGeometryEntity *>(std::uintptr_t{0x2000});
    pFilter->m_arrPass             = {{pPass, 0.5f}};
    // m_bKeep is the filter's answer, m_fScore the score it must write, and m_iCalls whether the
    // test itself ran.
    struct SCase
    {
        bool               m_bEnabled;
        bool               m_bExclusive;
        TSF32              m_fFactor;
        eCGeometryEntity * m_pCandidate;
        bool               m_bKeep;
        TSF32              m_fScore;
        int                m_iCalls;
    } const arrCases[] = {
        {false, true, 2.0f, pPass, true, 0.0f, 0}, // disabled: no test
        {true, true, 2.0f, pPass, true, 1.0f, 1},  // 2 x 0.5
        {true, true, 0.0f, pPass, true, 0.0f, 1},  // factor 0
        {true, true, 0.0f, pFail, false, 0.0f, 1}, // failed exclusive
        {true, false, 2.0f, pFail, true, 0.0f, 1}, // failed, not exclusive
    };
    for (SCase const & Case : arrCases)
    {
        pFilter->SetEnabled(Case.m_bEnabled);
        pFilter->SetExclusive(Case.m_bExclusive);
        pFilter->SetFactor(Case.m_fFactor);
        // One filter serves all cases, so the count starts anew for each.
        pFilter->m_iCalls = 0;
        // Starts at a value no case expects, so a score of 0 below has really been written and is
        // not left over.
        TSF32 fScore      = -1.0f;
        // The failing test writes 0.5, which a factor of 2 would turn into 1. The expected 0 shows
        // that the base throws away the score of a failed test, and the exclusive setting only
        // decides whether the candidate is kept.
        EXPECT_EQ(pFilter->Filter(nullptr, nullptr, Case.m_pCandidate, &fScore, nullptr), Case.m_bKeep);
        EXPECT_EQ(fScore, Case.m_fScore);
        EXPECT_EQ(pFilter->m_iCalls, Case.m_iCalls);
    }

    // The use type None on a filter accepts any candidate. Once a type is set only that type is
    // accepted, and a candidate of type None is refused too.
    EXPECT_TRUE(pFilter->IsUseTypeAccepted(gEInteractionUseType_NPC));
    pFilter->SetUseType(gEInteractionUseType_Item);
    EXPECT_TRUE(pFilter->IsUseTypeAccepted(gEInteractionUseType_Item));
    EXPECT_FALSE(pFilter->IsUseTypeAccepted(gEInteractionUseType_NPC));
    EXPECT_FALSE(pFilter->IsUseTypeAccepted(gEInteractionUseType_None));
    // This filter was never handed to a collector, so the reference from Make is given back here.
    pFilter->ReleaseReference();

    // The stored names of the classes and of their property types.
    EXPECT_EQ(std::string(gCFocusGroundCollector2::GetThisType().GetClassName().GetText()), "gCFocusGroundCollector2");
    // The type names are compared letter for letter, with the words "class" and "enum" inside
    // them.
    struct SName
    {
        bCPropertyObjectTypeBase * m_pType;
        char const *               m_pcProperty;
        char const *               m_pcTypeName;
    } const arrNames[] = {
        {&gCFocusInteractCollector2::GetThisType(), "Filters", "bTRefPropertyArray<class gCFocusInteractFilter2 *>"},
        {&gCFocusMode2::GetThisType(), "Collectors", "bTObjArray<class gCFocusCollectorProxy2>"},
        {&gCFocusInteractFilter2::GetThisType(), "Source", "bTPropertyContainer<enum gEFocusSource>"},
    };
    for (SName const & Name : arrNames)
    {
        bCPropertyTypeBase const * pProperty = Name.m_pType->FindPropertyTemplate(bCString(Name.m_pcProperty));
        ASSERT_NE(pProperty, nullptr) << Name.m_pcProperty;
        EXPECT_EQ(std::string(pProperty->GetValueTypeName().GetText()), Name.m_pcTypeName);
    }
    // The categories the editor groups them by (none for the filters').
    struct SCategory
    {
        bCPropertyObjectTypeBase * m_pType;
        char const *               m_pcProperty;
        char const *               m_pcCategory;
    } const arrCategories[] = {
        {&gCFocusGroundCollector2::GetThisType(), "TestForFreeSpace", "FreeSpaceTest"},
        {&gCFocusGroundCollector2::GetThisType(), "TestCapsuleHeight", "FreeSpaceTest"},
        {&gCFocusGroundCollector2::GetThisType(), "OnRateTarget", "Script"},
        {&gCFocusLookAtCollector2::GetThisType(), "JitterSmoothness", "Jitter"},
        {&gCFocusFilter2::GetThisType(), "Factor", ""},
        {&gCFocusInteractFilter2::GetThisType(), "UseType", ""},
    };
    for (SCategory const & Category : arrCategories)
    {
        bCPropertyTypeBase const * pProperty = Category.m_pType->FindPropertyTemplate(bCString(Category.m_pcProperty));
        ASSERT_NE(pProperty, nullptr) << Category.m_pcProperty;
        EXPECT_EQ(std::string(pProperty->GetPropertyCategory().GetText()), Category.m_pcCategory)
            << Category.m_pcProperty;
    }
    // The filters' use type offers three kinds only.
    bCPropertyTypeBase const * pUseType =
        gCFocusInteractFilter2::GetThisType().FindPropertyTemplate(bCString("UseType"));
    ASSERT_NE(pUseType, nullptr);
    EXPECT_EQ(pUseType->GetEnumCount(), 3);
}

TEST_F(FocusSystem, TheFocusPositionIsTheBoundaryCentreOrElseTheTranslation)
{
    eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    Place(pEntity, bCVector(100.0f, 0.0f, 0.0f));
    // A bare entity may or may not have a valid boundary, so the expected position is worked out
    // by the same choice: the centre if the box is valid, else the translation.
    bCBox const &  boxWorld    = pEntity->GetWorldNodeBoundary();
    bCVector const vecExpected = boxWorld.IsValid() ? boxWorld.GetCenter() : bCVector(100.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Near(gCFocusInteractFilter2::GetFocusPosition(pEntity), vecExpected));
    // A null entity is allowed and gives the origin.
    EXPECT_TRUE(Near(gCFocusInteractFilter2::GetFocusPosition(nullptr), bCVector(0.0f)));
}

TEST_F(FocusSystem, TheInteractCollectorSumsItsFiltersAndDropsWhatCannotBeFocused)
{
    // The positions play no part in the scores, since CTableFilter rates by address.
    eCDynamicEntity * pA       = Interactive(bCVector(0.0f, 0.0f, 100.0f));
    eCDynamicEntity * pB       = Interactive(bCVector(0.0f, 0.0f, 200.0f));
    eCDynamicEntity * pC       = Interactive(bCVector(0.0f, 0.0f, 300.0f), gEInteractionUseType_NPC);
    auto *            pCollect = Make<gCFocusInteractCollector2>("interact");
    auto *            pFirst   = Make<CTableFilter>("first");
    auto *            pSecond  = Make<CTableFilter>("second");
    // Gives the filter its defaults, on which the sums below rest: factor 1, enabled, exclusive,
    // source Player and any use type.
    pFirst->PostInitializeProperties();
    pSecond->PostInitializeProperties();
    pCollect->AccessFilters().Add(pFirst);
    // An empty place between two filters: the collector must pass over it and still reach the
    // second filter.
    pCollect->AccessFilters().Add(nullptr);
    pCollect->AccessFilters().Add(pSecond);
    // The collector's array holds its own references, so the test's are released and the pointers
    // stay usable through the collector.
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    Load({pCollect}, {"interact"});

    // First passes A (2) and B (1) and C (3); Second, exclusive, passes A and
    // C with 0.5 only.
    pFirst->m_arrPass  = {{pA, 2.0f}, {pB, 1.0f}, {pC, 3.0f}};
    pSecond->m_arrPass = {{pA, 0.5f}, {pC, 0.5f}};
    m_pModule->UpdateFocus(nullptr);
    // C has 3 + 0.5 = 3.5 and A has 2 + 0.5 = 2.5. B had 1 from First, but the failed exclusive
    // Second removes it in spite of that score.
    EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pC, pA}));
    EXPECT_EQ(m_pSystem->GetFocusCandidates()[0].Score, 3.5f);
    EXPECT_EQ(pFirst->m_pLastPosition, m_pPlayer);
    EXPECT_EQ(pFirst->m_pLastDirection, m_pPlayer);

    // Not exclusive: B stays with First's score.
    pSecond->SetExclusive(false);
    // B now keeps 1 + 0 = 1 and comes last, behind 3.5 and 2.5.
    m_pModule->UpdateFocus(nullptr);
    EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pC, pA, pB}));
    // Second applies to NPCs only: A and B are rated by First alone.
    pSecond->SetUseType(gEInteractionUseType_NPC);
    // Second is exclusive again, yet A and B stay with 2 and 1: a filter whose use type does not
    // fit is passed over and cannot drop a candidate. C, an NPC, still gets 3.5.
    pSecond->SetExclusive(true);
    m_pModule->UpdateFocus(nullptr);
    EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pC, pA, pB}));
    pSecond->SetUseType(gEInteractionUseType_None);
    // Disabled, Second neither adds to a score nor drops anyone, so what follows depends on First
    // alone.
    pSecond->SetEnabled(false);

    // A raw score of 0 gives no candidate; the sources by Source.
    pFirst->m_arrPass = {{pA, 0.0f}, {pB, 1.0f}};
    // Two of the named sources expect the same pair, the player for the position and the camera
    // for the direction. The automatic source takes the camera's direction when movement is in
    // camera space and the player's otherwise.
    struct SSource
    {
        gEFocusSource m_enuSource;
        bool          m_bCameraSpace;
        eCEntity *    m_pPosition;
        eCEntity *    m_pDirection;
    } const arrSources[] = {
        {gEFocusSource_Camera, false, m_pCamera, m_pCamera},
        {gEFocusSource_PlayerPosCameraDir, false, m_pPlayer, m_pCamera},
        {gEFocusSource_CameraPosPlayerDir, false, m_pPlayer, m_pCamera},
        {gEFocusSource_Auto, false, m_pPlayer, m_pPlayer},
        {gEFocusSource_Auto, true, m_pPlayer, m_pCamera},
    };
    for (SSource const & Source : arrSources)
    {
        pFirst->SetSource(Source.m_enuSource);
        m_pCameraAdmin->m_bMoveInCameraSpace = Source.m_bCameraSpace;
        m_pModule->UpdateFocus(nullptr);
        // A passes the test with 0 and is still left out, and C fails because First's table no
        // longer holds it. Only B remains in every round.
        EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pB})) << Source.m_enuSource;
        EXPECT_EQ(pFirst->m_pLastPosition, Source.m_pPosition) << Source.m_enuSource;
        EXPECT_EQ(pFirst->m_pLastDirection, Source.m_pDirection) << Source.m_enuSource;
    }
    pFirst->SetSource(gEFocusSource_Player);

    // What cannot be focused is never rated: priority None, picking off, the
    // player itself, an invisible item and an item in a slot.
    pFirst->m_arrPass                        = {{pA, 1.0f}, {pB, 1.0f}, {pC, 1.0f}};
    // First would give each of the three a score of 1, so whoever is missing below was left out by
    // the collector: A by its priority, B by its cleared flag and C by its invisible item.
    InteractionOf(pA)->AccessFocusPriority() = gEFocusPriority_None;
    pB->GetEntityFlags().m_u32Bits &= ~0x80u;
    auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
    // Turns C into an item as well; the interaction component stays, so C is still in the admin's
    // list.
    ASSERT_TRUE(pC->AddPropertySet(pItem));
    pItem->ReleaseReference();
    pItem->SetVisible(TSFalse);
    m_pModule->UpdateFocus(nullptr);
    EXPECT_TRUE(FocusEntities().empty());
    pItem->SetVisible(TSTrue);
    m_pModule->UpdateFocus(nullptr);
    // C comes back once its item is visible, so nothing but the visibility had kept it out. The
    // slot is then tried in the same way.
    EXPECT_EQ(FocusEntities(), (std::vector<eCEntity *>{pC}));
    pItem->SetSlot(static_cast<gESlot>(1));
    m_pModule->UpdateFocus(nullptr);
    EXPECT_TRUE(FocusEntities().empty());
    pItem->SetSlot(static_cast<gESlot>(0));

    // No player and a Player-source filter: no candidate, no crash.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    // Set to 0 so that the check below covers this update alone: without a player to measure from,
    // the filter's test must not be called at all.
    pFirst->m_iCalls = 0;
    m_pModule->UpdateFocus(nullptr);
    EXPECT_TRUE(FocusEntities().empty());
    EXPECT_EQ(pFirst->m_iCalls, 0);
}

TEST(FocusModeLists, AStoredCountBeyondTheCapOrTheBytesFailsTheReadBeforeAllocating)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCFocusMode2 * pMode = Make<gCFocusMode2>("m");
    // 65537 names are really written in the first case, so it can fail only by the cap. The second
    // promises 100 entries and holds 3, and the third is in order.
    struct SCase
    {
        TSU32 m_u32Count;
        int   m_iNames;
        bool  m_bRead;
    } const arrCases[] = {{65537, 65537, false}, {100, 3, false}, {2, 2, true}};
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Stream;
        // The stored form is one leading byte, a 32-bit count and then the names. The count is
        // written as the case gives it, independently of how many names follow.
        Stream.Write(static_cast<TSU8>(1));
        Stream.Write(Case.m_u32Count);
        for (int i = 0; i < Case.m_iNames; ++i)
            Stream.Write(bCString("a"));
        // Writing leaves the stream at its end, and reading must start at the front.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(static_cast<bool>(pMode->GetCollectors().Read(Stream)), Case.m_bRead) << Case.m_u32Count;
        EXPECT_EQ(static_cast<bool>(Stream.IsFailed()), !Case.m_bRead);
        // The same mode is read into each time, so a failed read must leave an empty list and must
        // not spoil the good read that comes last.
        EXPECT_EQ(pMode->GetCollectors().GetCount(), Case.m_bRead ? 2 : 0);
    }
    pMode->ReleaseReference();
}

TEST_F(FocusSystem, TheSampleLibrarysDefaultModeFollowsTheCameraEveryFrame)
{
    // The sample project's focus library, as the program reads it.
    ASSERT_TRUE(g_WriteSampleWorldWithStory());
    // Called after the sample files are written, since the library is read from them. Load is not
    // used in this test, so the maps hold only what the sample brings.
    m_pSystem->LoadLibrary();
    EXPECT_EQ(std::string(m_pModule->GetFocusMode().GetText()), "") << "no mode until a script names one";
    gCFocusMode2 * pDefault = m_pSystem->GetModeMap().FindDoc(bCString("Default"));
    ASSERT_NE(pDefault, nullptr);
    ASSERT_EQ(pDefault->GetCollectors().GetCount(), 2);
    // The cast gives null for a collector of another class and for a name that was never bound, so
    // this checks the kind and the binding together.
    EXPECT_NE(dynamic_cast<gCFocusInteractCollector2 *>(pDefault->GetCollectors()[0].GetCollector()), nullptr);
    EXPECT_NE(dynamic_cast<gCFocusLookAtCollector2 *>(pDefault->GetCollectors()[1].GetCollector()), nullptr);
    ASSERT_TRUE(m_pModule->SetFocusMode(bCString("Default")));

    // 60 frames of the processor, the camera a step further each frame: the
    // target point follows it frame by frame.
    int iFollowed = 0;
    for (int i = 0; i < 60; ++i)
    {
        // The camera moves along X while it looks along Z, so the target's X is the number of the
        // frame.
        Place(m_pCamera, bCVector(static_cast<TSF32>(i), 200.0f, 0.0f));
        // The frames go through the processor with the module's mask and not through the module
        // directly, so this also checks that the module is registered there.
        eCProcessor::GetInstance().Process(gCFocusModule2::ms_u32ProcessingMask);
        bCVector vecPoint;
        // A target one frame late would be off by 1 in X, a hundred times the tolerance, and would
        // not be counted.
        if (m_pModule->GetTargetPoint(vecPoint) && Near(vecPoint, bCVector(static_cast<TSF32>(i), 200.0f, 10000.0f)))
            ++iFollowed;
    }
    EXPECT_EQ(iFollowed, 60);
    // The current mode's name is given in lower case, whatever the spelling it was asked for with.
    EXPECT_EQ(std::string(m_pModule->GetFocusMode().GetText()), "default");
}

TEST_F(FocusSystem, EveryModeThePlayerStatesNameIsInTheSampleLibraryAndACastGivesTheOrdinaryModeBack)
{
    ASSERT_TRUE(g_WriteSampleWorldWithStory());
    m_pSystem->LoadLibrary();
    // The game's start, the ordinary state, the states without a focus, a
    // summoning and the two object spells each name a mode; a name the
    // library lacks would leave the mode before it current.
    for (char const * pcMode : {"Default", "interact", "none", "Summon", "Telekinesis", "MagicOpen"})
    {
        EXPECT_TRUE(m_pModule->SetFocusMode(bCString(pcMode))) << pcMode;
        // MakeLower changes the string itself, so it works on a copy of the name.
        bCString strKey(pcMode);
        EXPECT_EQ(std::string(m_pModule->GetFocusMode().GetText()), strKey.MakeLower().GetText());
    }
    // A cast at an object, then the secondary key: the ordinary state's
    // mode is current again.
    ASSERT_TRUE(m_pModule->SetFocusMode(bCString("Telekinesis")));
    // Nothing returns to the earlier mode by itself: switching back takes a second call that names
    // it.
    ASSERT_TRUE(m_pModule->SetFocusMode(bCString("interact")));
    EXPECT_EQ(std::string(m_pModule->GetFocusMode().GetText()), "interact");
    gCFocusMode2 const * pNone = m_pSystem->GetModeMap().FindDoc(bCString("none"));
    ASSERT_NE(pNone, nullptr);
    // The mode without a focus is an ordinary document with empty lists, so no special case is
    // needed to turn the focus off.
    EXPECT_EQ(pNone->GetCollectors().GetCount(), 0);
    EXPECT_EQ(pNone->GetIndicators().GetCount(), 0);

    // The ordinary mode rates by its state's priority script (characters
    // and dropped items first, nothing in another's use), within the
    // default mode's reach, and finds the point the camera aims at.
    gCFocusMode2 * pInteract = m_pSystem->GetModeMap().FindDoc(bCString("interact"));
    ASSERT_NE(pInteract, nullptr);
    ASSERT_EQ(pInteract->GetCollectors().GetCount(), 2);
    auto * pCollector = dynamic_cast<gCFocusInteractCollector2 *>(pInteract->GetCollectors()[0].GetCollector());
    ASSERT_NE(pCollector, nullptr);
    EXPECT_NE(dynamic_cast<gCFocusLookAtCollector2 *>(pInteract->GetCollectors()[1].GetCollector()), nullptr);
    // The count is asserted first because the filters are then taken by position: the distance
    // filter at 0 and the priority script at 2.
    ASSERT_EQ(pCollector->GetFilters().GetCount(), 3);
    auto const * pDistance = dynamic_cast<gCFocusInteractDistanceFilter2 const *>(pCollector->GetFilters()[0]);
    ASSERT_NE(pDistance, nullptr);
    EXPECT_EQ(pDistance->GetDistance().GetMax(), 300.0f);
    auto const * pPriority =
        dynamic_cast<gCFocusInteractGlobalScriptPriorityFilter2 const *>(pCollector->GetFilters()[2]);
    ASSERT_NE(pPriority, nullptr);
    EXPECT_STREQ(pPriority->GetPriorityScript().GetScriptName().GetText(), "OnGetNormalFocusPriority");
}

namespace
{
    // An indicator that counts what a crosshair would take and give back.
    class CCountingIndicator : public gCFocusIndicator2
    {
    public:
        // Each call is logged in order and not merely counted, so a start that comes before the
        // letting go would show as "on", "on", "off".
        void                     Activate() override { m_arrLog.push_back("on"); }
        void                     Deactivate() override { m_arrLog.push_back("off"); }
        std::vector<std::string> m_arrLog;
    };
} // namespace

TEST_F(FocusSystem, AReloadOfTheCurrentModeLetsItsIndicatorsGoAndStartsThemAgain)
{
    auto * pIndicator = Make<CCountingIndicator>("cross");
    // A reference of the test's own. Load gives away the one from Make, and Clear below drops the
    // maps' hold, but the log is read after that.
    pIndicator->AddReference();
    Load({}, {}, {pIndicator}, {"cross"});
    // Making the mode current inside Load has started the indicator once.
    EXPECT_EQ(pIndicator->m_arrLog, (std::vector<std::string>{"on"}));
    gCFocusMode2 * pMode = m_pSystem->GetModeMap().FindDoc(bCString("m"));
    ASSERT_NE(pMode, nullptr);
    // Saved unchanged, so that the reload finds a file with the same indicator name to read.
    ASSERT_TRUE(pMode->SaveRawAs(bCString("m"), bCString(c_pcFocusRawPath)));

    // Reloaded in place: the same mode stays current, its indicator was let
    // go of before and started again after.
    m_pModule->GetFileChangeInterface().OnFileChanged(bCString("x/m.xfocmod"), 0);
    m_pModule->Process();
    // The comparison is by address: the reload fills the existing document, so pointers to the
    // mode stay valid through it.
    EXPECT_EQ(m_pSystem->GetModeMap().GetCurrentMode(), pMode);
    EXPECT_EQ(pIndicator->m_arrLog, (std::vector<std::string>{"on", "off", "on"}));
    ASSERT_EQ(pMode->GetIndicators().GetCount(), 1);
    // The list was read anew from the file, and its entry is bound again to the same indicator
    // object by name.
    EXPECT_EQ(pMode->GetIndicators()[0].GetIndicator(), pIndicator);

    // The library's end (the module's shut-down clears the maps): the
    // indicator is let go of once more, and its handle forgets it.
    m_pSystem->Clear();
    // Clearing must let go of the indicator before its mode is dropped; otherwise the last "off"
    // would be missing.
    EXPECT_EQ(pIndicator->m_arrLog, (std::vector<std::string>{"on", "off", "on", "off"}));
    EXPECT_EQ(m_pSystem->GetModeMap().GetCurrentMode(), nullptr);
    pIndicator->ReleaseReference();
}

TEST(FocusFilters, TheInteractCollectorsFiltersAreStoredInItsDocumentByClassName)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    auto * pCollector = static_cast<gCFocusInteractCollector2 *>(gCFocusInteractCollector2::CreateObject());
    auto * pFilter    = static_cast<gCFocusInteractFilter2 *>(gCFocusInteractFilter2::CreateObject());
    // All four values differ from the defaults of 1, exclusive, Player and None, so a copy that is
    // created but not filled in cannot pass.
    pFilter->SetFactor(2.5f);
    pFilter->SetExclusive(false);
    pFilter->SetSource(gEFocusSource_Auto);
    pFilter->SetUseType(gEInteractionUseType_NPC);
    pCollector->AccessFilters().Add(pFilter);
    pFilter->ReleaseReference();

    // The raw form and the compiled form both bring the filter back.
    bCXMLParserNode Node;
    ASSERT_TRUE(pCollector->Serialize(&Node));
    bCMemoryStream Stream;
    pCollector->Write(Stream);
    // The stream is written once here and read once, in the second round; the XML node serves the
    // first.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    for (int iForm = 0; iForm < 2; ++iForm)
    {
        // A fresh collector for each form, so that nothing read from the first can make the second
        // look right.
        auto * pCopy = static_cast<gCFocusInteractCollector2 *>(gCFocusInteractCollector2::CreateObject());
        // The two readers report success in different ways, the one by a truth value and the other
        // by an enum value, so each is brought to a bool by itself.
        ASSERT_TRUE(iForm == 0 ? static_cast<bool>(pCopy->Deserialize(&Node))
                               : pCopy->Read(Stream) == bEDoNotOverwriteMethod_True)
            << iForm;
        // Asserted before the first entry is taken, as an empty list would make the access below
        // invalid.
        ASSERT_EQ(pCopy->GetFilters().GetCount(), 1) << iForm;
        gCFocusInteractFilter2 const * pRead = pCopy->GetFilters()[0];
        ASSERT_NE(pRead, nullptr) << iForm;
        EXPECT_EQ(pRead->GetFactor(), 2.5f) << iForm;
        EXPECT_FALSE(pRead->IsExclusive()) << iForm;
        // Enabled was left at its default, so this checks that a value nobody changed also comes
        // back as it was.
        EXPECT_TRUE(pRead->IsEnabled()) << iForm;
        EXPECT_EQ(pRead->GetSource(), gEFocusSource_Auto) << iForm;
        EXPECT_EQ(pRead->GetUseType(), gEInteractionUseType_NPC) << iForm;
        pCopy->ReleaseReference();
    }
    pCollector->ReleaseReference();
}

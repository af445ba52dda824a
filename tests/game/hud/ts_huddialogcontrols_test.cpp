// The dialogue's HUD controls in a running game: the info view's sizes by
// view and content, its painting and cost colours against the recording
// device, the payloads it refuses; the choice list filled from a running
// offer, its activation, its tooltip payload and where it puts the tip.

#include "tests/game/hud/ts_hudgeometryprint.h"
#include "tests/game/hud/ts_hudinventorytesting.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gui/resources/window/ts_guitooltipctrl2.h"
#include "game/hud/controls/ts_dialoginfo.h"
#include "game/hud/controls/ts_dialoglistctrl2.h"
#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_infodropdata.h"
#include "game/hud/ts_writtendropdata.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_session.h"
#include "panelkit/ts_listctrl.h"
#include "winframe/ts_controls.h"

// A command that describes its info with the fields the test gives it.
class gCInfoCommandTestOffer : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandTestOffer, gCInfoCommand)

public:
    // Execute does no work of its own, so when an activated row runs its info, what the test
    // observes is the script call and no effect of this command.
    gEInfoCommand GetCommandType() override { return gEInfoCommand_Description; }
    bool          Execute(gCRuntimeInfo &, bool) override { return true; }
    // Fills the texts and the icon, not the costs: those are set on the info itself in AddOffer
    // and still reach the view's description. A null target is answered with false before anything
    // is written.
    bool          GetDialogDescription(SDialogDescription * a_pDescription, gCRuntimeInfo *) override
    {
        if (!a_pDescription)
            return false;
        a_pDescription->m_Icon.SetName(bCString(m_strIcon.c_str()));
        a_pDescription->m_strName        = bCString(m_strName.c_str()).GetUnicodeText();
        a_pDescription->m_strLevel       = bCString(m_strLevel.c_str()).GetUnicodeText();
        a_pDescription->m_strDescription = bCString(m_strDescription.c_str()).GetUnicodeText();
        a_pDescription->m_strNextLevel   = bCString(m_strNextLevel.c_str()).GetUnicodeText();
        return true;
    }

    // An empty string stands for a part the offer lacks; the views then leave that part out or
    // hide.
    std::string m_strIcon, m_strName, m_strLevel, m_strDescription, m_strNextLevel;
};

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoCommandTestOffer, gCInfoCommand)

namespace
{
    // A control that measures and draws on the recording device.
    template <class T> class CRecordedDialogControl : public T
    {
    public:
        // Null until the test sets it, so it has to be assigned before the view receives a payload
        // or paints. MakeView does this right after creation.
        IRKGuiDevice2 * m_pRecorder = nullptr;

    protected:
        // Measuring and drawing both go through this device, which is why expected heights can be
        // given as multiples of CRecordingDevice::LineHeight instead of depending on an installed
        // font.
        IRKGuiDevice2 * GetInfoDevice() const override { return m_pRecorder; }
    };
    typedef CRecordedDialogControl<gCDialogInfo> CDialogInfoView;

    // The list with its rows in reach.
    class CDialogList : public gCDialogListCtrl2
    {
    public:
        using eCGuiListCtrl2::GetListCtrl;
    };

    // Filled by position in the tables below, with trailing members left at their defaults: {"",
    // "", "", "", "", 5} is an offer without texts that costs 5 learning points and no gold.
    // Reordering the members would silently change those tables.
    struct SOffer
    {
        char const * m_pcIcon        = "";
        char const * m_pcName        = "";
        char const * m_pcLevel       = "";
        char const * m_pcDescription = "";
        char const * m_pcNextLevel   = "";
        TSI32        m_iLearnPoints  = 0;
        TSI32        m_iGold         = 0;
    };

    // Width and height of the client area. The border extent of a view lies inside this area, so
    // the border test expects the extents to be part of the height returned here.
    bCPoint ClientSize(eCGuiWindow2 const * a_pWindow)
    {
        bCRect const Client = a_pWindow->GetClientRect();
        return bCPoint(Client.GetRight() - Client.GetLeft(), Client.GetBottom() - Client.GetTop());
    }

    // The creation record as the control leaves it.
    class CCreatingDialogInfo : public gCDialogInfo
    {
    public:
        using gCDialogInfo::PreCreateWindowW;
    };

    // Narrows the recorded UTF-16 text so it can be compared with plain literals.
    std::string DialogText(std::u16string const & a_strText)
    {
        return bCString(bCUnicodeString(a_strText.c_str())).GetText();
    }

    class HudDialogControls : public CInventoryScreenWorld
    {
    protected:
        void SetUp() override
        {
            // The base comes first because the hero and the running game used below are its work.
            CInventoryScreenWorld::SetUp();
            gCInfoModule * pModule = gCInfoModule::GetInstance();
            ASSERT_NE(pModule, nullptr) << "the game starts it";
            m_pSystem = pModule->GetSystem();
            ASSERT_NE(m_pSystem, nullptr);
            gCSession * pSession = gCSession::GetInstance();
            ASSERT_NE(pSession, nullptr);
            // The cost views judge what can be paid by the session's player, so the hero has to be
            // set as that player; the last part of the cost test takes it away again.
            pSession->SetPlayer(eCEntityProxy(m_pHero));
            m_pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
            ASSERT_TRUE(m_pHero->AddPropertySet(m_pSkills));
            // Gives up the creation reference once the hero holds the property set. m_pSkills
            // stays usable as a borrowed pointer for as long as the hero keeps the set.
            m_pSkills->ReleaseReference();
        }
        void TearDown() override
        {
            // Still null when an assertion ended SetUp early, hence the test. The running infos
            // and the player's proxy go before the base takes down the world they refer to.
            if (m_pSystem)
                m_pSystem->DeleteRunningInfos();
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            CInventoryScreenWorld::TearDown();
        }
        // An info of the library with one describing command.
        gCInfo * AddOffer(char const * a_pcName, gEInfoType a_enuType, SOffer const & a_Offer = SOffer())
        {
            // Builds the info completely before it enters the library. The texts go into the
            // command and the two costs into the info, which is where the view's description
            // gathers them from.
            auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
            pInfo->SetName(bCString(a_pcName));
            pInfo->SetFileTitleA(bCString(a_pcName));
            pInfo->SetType(a_enuType);
            pInfo->SetLearnPointCost(a_Offer.m_iLearnPoints);
            pInfo->SetGoldCost(a_Offer.m_iGold);
            auto * pCommand            = static_cast<gCInfoCommandTestOffer *>(gCInfoCommandTestOffer::CreateObject());
            pCommand->m_strIcon        = a_Offer.m_pcIcon;
            pCommand->m_strName        = a_Offer.m_pcName;
            pCommand->m_strLevel       = a_Offer.m_pcLevel;
            pCommand->m_strDescription = a_Offer.m_pcDescription;
            pCommand->m_strNextLevel   = a_Offer.m_pcNextLevel;
            // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
            // function that returns one.
            EXPECT_GE(pInfo->InsertComSeqItem(pCommand), 0);
            pCommand->ReleaseReference();
            m_pSystem->GetAllInfos().Add(pInfo);
            // After this the library's list keeps the info alive. The returned pointer is
            // borrowed: callers compare it and pass it on but do not release it.
            pInfo->ReleaseReference();
            return pInfo;
        }
        // The infos become the runtime's offer of a running dialogue, in
        // their order: the runtime reads its own save block back with the
        // running flag set, the way a game saved during a dialogue loads.
        void RunOffer(std::vector<gCInfo *> const & a_arrInfos)
        {
            // Starts from an empty runtime, so the counts compared below cover just the infos
            // handed in.
            m_pSystem->DeleteRunningInfos();
            for (gCInfo * pInfo : a_arrInfos)
                pInfo->CreateRuntimeInfo(false);
            // Checked before saving: if an info had produced no runtime entry, the block would
            // describe another offer than the test asked for.
            ASSERT_EQ(m_pSystem->GetAvailableInfoCount(), static_cast<int>(a_arrInfos.size()));
            bCMemoryStream Block;
            ASSERT_EQ(m_pSystem->WriteSaveGame(Block), bEResult_Ok);
            // The block ends: running, end after info, in dialogue state (3
            // bools), two version bytes, no variables, unsorted, no notes.
            std::vector<TSU8> arrBytes(static_cast<std::size_t>(Block.GetSize()));
            // Writing left the stream at its end, so it has to be rewound before the bytes can be
            // read; the second stream needs the same before it is loaded.
            Block.Seek(0, bEStreamSeekMode_Begin);
            Block.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
            ASSERT_GE(arrBytes.size(), 14u);
            // Sets the running flag, counted from the end: the flag itself, 3 bools, 2 version
            // bytes and 9 bytes for the variables, the sorting and the notes make 14. The count
            // holds just while there are no variables and no notes; with either, the tail grows
            // and this would overwrite a different byte. The same goes for a change to the save
            // format, which the IsRunning check below is there to catch.
            arrBytes[arrBytes.size() - 14] = 1;
            bCMemoryStream Running;
            Running.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
            Running.Seek(0, bEStreamSeekMode_Begin);
            ASSERT_EQ(m_pSystem->ReadSaveGame(Running), bEResult_Ok);
            ASSERT_TRUE(m_pSystem->IsRunning());
            // The offer has to survive the round trip as well, since loading rebuilds it from the
            // block.
            ASSERT_EQ(m_pSystem->GetAvailableInfoCount(), static_cast<int>(a_arrInfos.size()));
        }
        CDialogInfoView * MakeView(TSI32 a_iView, bCPoint const & a_Position = bCPoint(0, 0))
        {
            auto * pView       = MakeLive<CDialogInfoView>();
            // Set before the view gets a payload, because sizing already measures text on the
            // recorder.
            pView->m_pRecorder = m_pDevice;
            pView->SetView(static_cast<gEInfoView>(a_iView));
            pView->SetAutoSize(TSTrue);
            pView->SetBorderExtent(bCRect(0, 0, 0, 0));
            // The width of 100 returns in the painting tests as the right edge: a view placed at x
            // = 10 draws its text up to 110. The height is a start value that a payload replaces
            // under AutoSize.
            pView->SetSize(bCPoint(100, 60));
            // Moves the window without resizing it: the zero extents passed here do not replace
            // the 100 by 60 set above, which the later expectations rely on.
            pView->GetHandle()->SetWindowPos(nullptr, a_Position.GetX(), a_Position.GetY(), 0, 0, 0x15);
            return pView;
        }
        // The info's payload sent as the pop-up sends it; the answer.
        static TSBool SendInfo(eCGuiWindow2 * a_pControl, gCInfo const * a_pInfo)
        {
            // A null info is allowed and gives a payload of the right kind with nothing in it,
            // which hides an AutoSize view.
            gCInfoDropData * pData   = gCInfoDropData::Spawn(a_pInfo);
            // The cast to the interface has to come before the cast to an integer. The receiver
            // turns the number back into an IRKGuiDataObject2 pointer, and the address of that
            // base need not equal the address of the whole object.
            TSBool const     bResult = a_pControl->OnGameMessage(
                    0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pData)), 0);
            // Drops the one reference Spawn gave. The view's description is still read after this,
            // so it must not depend on the sender keeping the payload.
            pData->Release();
            return bResult;
        }

        // Both are borrowed: the system belongs to the module, the skills to the hero.
        gCInfoSystem * m_pSystem = nullptr;
        gCSkills_PS *  m_pSkills = nullptr;
    };
} // namespace

TEST_F(HudDialogControls, TheInfoPayloadCopiesItsInfoAndAnswersTheDataObjectWithOneReference)
{
    gCInfo *         pFirst  = AddOffer("Info_Payload", gEInfoType_Info);
    gCInfo *         pSecond = AddOffer("Info_Other", gEInfoType_Info);
    gCInfoDropData * pData   = gCInfoDropData::Spawn(pFirst);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->GetRefCount(), 1u);
    void * pAnswer = nullptr;
    EXPECT_EQ(pData->QueryInterface(IID_IRKGuiDataObject2, &pAnswer), 0x10000000u);
    // Compared as the interface pointer, since the answer is an untyped address that the caller
    // will use as exactly that interface.
    EXPECT_EQ(pAnswer, static_cast<void *>(static_cast<IRKGuiDataObject2 *>(pData)));
    EXPECT_EQ(pData->GetRefCount(), 2u) << "exactly one reference more";
    // Returns the reference that QueryInterface added, leaving the one from Spawn.
    pData->Release();

    // Copy and Assigned live on the stack with a count of 0 and are destroyed by scope. They must
    // not be released, which is why neither may take over the count of 1 from pData.
    gCInfoDropData Copy(*pData);
    EXPECT_EQ(Copy.GetInfo(), pFirst);
    EXPECT_EQ(Copy.GetRefCount(), 0u) << "a copy inherits no references";
    gCInfoDropData Assigned(pSecond);
    Assigned = *pData;
    EXPECT_EQ(Assigned.GetInfo(), pFirst);
    EXPECT_EQ(Assigned.GetRefCount(), 0u) << "an assignment keeps the target's count";
    EXPECT_EQ(gCInfoDropData::FromDataObject(&Assigned), &Assigned);
    // Being the source of a copy and of an assignment has not changed the count either.
    EXPECT_EQ(pData->GetRefCount(), 1u);
    pData->Release();
}

TEST_F(HudDialogControls, TheInfoViewDeclaresItsViewAndStartsAtTheHeader)
{
    // The order of the names gives the view numbers 0 to 4 that the case tables below use: 0 is
    // the header, 1 the description, 2 the next level, 3 the learning points and 4 the gold.
    ExpectPropertyTable(gCDialogInfo::GetThisType(),
                        {{"View",
                          "UserConfig",
                          "bTPropertyContainer<enum gEInfoView>",
                          bEPropertyType_Default,
                          {"gEInfoView_Header", "gEInfoView_Description", "gEInfoView_NextLevel",
                           "gEInfoView_Learnpoints", "gEInfoView_GoldCosts"}}});
    CCreatingDialogInfo Made;
    // Set to another view first, so that finding the header afterwards proves that
    // PostInitializeProperties resets it.
    Made.SetView(static_cast<gEInfoView>(gCDialogInfo::ms_iViewGoldCosts));
    Made.PostInitializeProperties();
    EXPECT_EQ(static_cast<TSI32>(Made.GetView()), gCDialogInfo::ms_iViewHeader);
    tagUI_CREATESTRUCTW Record{};
    // Two bits are set, 0x20 and 0x08. The control has to clear the first and leave the second, so
    // 0x28 becomes 0x08; assigning a fixed style instead would lose bits that others set.
    Record.dwExStyle = 0x28;
    EXPECT_TRUE(Made.PreCreateWindowW(Record));
    EXPECT_EQ(Record.dwExStyle, 0x08u) << "no longer transparent to the mouse";
}

TEST_F(HudDialogControls, TheInfoViewSizesToItsPartOfTheOfferOrHides)
{
    TSI32 const h = CRecordingDevice::LineHeight;
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iView;
        SOffer       m_Offer;
        bool         m_bVisible;
        TSI32        m_iHeight; // when visible
    };
    // A header is two lines high as soon as it has an icon or both texts, and one line high with
    // the name alone. Cost views hide at 0 and below. Several hidden cases fill the fields of
    // other views, such as 7 gold in the learning point view, to show that a view looks at its own
    // part alone. View 9 lies outside the enumeration and hides even though all fields are filled.
    SCase const arrCases[] = {
        {"header: icon and two lines, two lines high", 0, {"Skill_Sword", "Sword", "Level 2"}, true, 2 * h},
        {"header: the name alone", 0, {"", "Sword"}, true, h},
        {"header: the two lines alone", 0, {"", "Sword", "Level 2"}, true, 2 * h},
        {"header: the icon alone", 0, {"Skill_Sword"}, true, 2 * h},
        {"header: nothing", 0, {}, false, 0},
        {"description of two lines", 1, {"", "", "", "One\nTwo"}, true, 2 * h},
        {"description empty", 1, {"", "Sword"}, false, 0},
        {"next level", 2, {"", "", "", "", "Better"}, true, h},
        {"next level empty", 2, {"", "", "", "Text"}, false, 0},
        {"learning points", 3, {"", "", "", "", "", 5}, true, h},
        {"learning points 0", 3, {"", "", "", "", "", 0, 7}, false, 0},
        {"learning points below 0", 3, {"", "", "", "", "", -2}, false, 0},
        {"gold", 4, {"", "", "", "", "", 0, 12}, true, h},
        {"gold 0", 4, {"", "", "", "", "", 3, 0}, false, 0},
        {"a view without a name", 9, {"Skill_Sword", "Sword", "Level", "Text", "Next", 1, 1}, false, 0},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        CDialogInfoView * pView  = MakeView(Case.m_iView, bCPoint(10, 20));
        // Taken before the payload: the width must come through unchanged, and a view that hides
        // must keep its whole size.
        bCPoint const     Before = ClientSize(pView);
        // The running number gives every case an info name of its own in the library.
        gCInfo * pInfo = AddOffer(("Info_Size" + std::to_string(iCase++)).c_str(), gEInfoType_Info, Case.m_Offer);
        EXPECT_FALSE(SendInfo(pView, pInfo)) << "the siblings see it too";
        EXPECT_EQ(pView->IsVisible() != TSFalse, Case.m_bVisible);
        if (Case.m_bVisible)
            EXPECT_EQ(ClientSize(pView), bCPoint(Before.GetX(), Case.m_iHeight)) << "the width kept";
        else
            EXPECT_EQ(ClientSize(pView), Before);
        // Resizing and hiding must both leave the top left corner where the document put it.
        EXPECT_EQ(pView->GetPosition(), bCPoint(10, 20));
    }
}

TEST_F(HudDialogControls, TheBorderIsAddedAndWithoutAutoSizeNothingChanges)
{
    CDialogInfoView * pView = MakeView(gCDialogInfo::ms_iViewHeader);
    // The extents are left 2, top 3, right 4 and bottom 5. Just top and bottom count towards the
    // height, so one line becomes LineHeight + 8.
    pView->SetBorderExtent(bCRect(2, 3, 4, 5));
    gCInfo *      pInfo  = AddOffer("Info_Border", gEInfoType_Info, {"", "Sword"});
    bCPoint const Before = ClientSize(pView);
    SendInfo(pView, pInfo);
    // The line and the top and bottom borders; the outer width kept, also
    // when the next payload comes.
    EXPECT_EQ(ClientSize(pView), bCPoint(Before.GetX(), CRecordingDevice::LineHeight + 3 + 5));
    // The same payload again: the height has to be computed from the content, not added to the
    // current size, or the view would grow by its borders with each tooltip.
    SendInfo(pView, pInfo);
    EXPECT_EQ(ClientSize(pView), bCPoint(Before.GetX(), CRecordingDevice::LineHeight + 3 + 5));

    CDialogInfoView * pFixed = MakeView(gCDialogInfo::ms_iViewHeader);
    pFixed->SetAutoSize(TSFalse);
    bCPoint const Fixed = pFixed->GetSize();
    SendInfo(pFixed, AddOffer("Info_Empty", gEInfoType_Info));
    EXPECT_TRUE(pFixed->IsVisible()) << "an empty header does not hide without AutoSize";
    EXPECT_EQ(pFixed->GetSize(), Fixed);
}

TEST_F(HudDialogControls, AnotherPayloadEmptiesTheViewAtItsSizeAndIsNotConsumed)
{
    CDialogInfoView * pView = MakeView(gCDialogInfo::ms_iViewHeader);
    // Fills texts, icon and both costs, so that the emptying below has something to remove in each
    // field it checks.
    SendInfo(pView, AddOffer("Info_Full", gEInfoType_Info, {"Skill_Sword", "Sword", "Level 2", "", "", 4, 9}));
    ASSERT_TRUE(pView->IsVisible());
    bCPoint const Sized = pView->GetSize();
    ASSERT_EQ(ClientSize(pView).GetY(), 2 * CRecordingDevice::LineHeight);
    EXPECT_EQ(pView->GetDescription().m_iLearnPointCost, 4);
    EXPECT_EQ(pView->GetDescription().m_iGoldCost, 9);

    gCWrittenDropData * pOther  = gCWrittenDropData::Spawn(bCUnicodeString(u"A note"));
    gCBaseDropData *    pItem   = gCBaseDropData::Spawn(0, nullptr, eCEntityProxy(m_pHero));
    std::intptr_t const iOthers = reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pOther));
    std::intptr_t const iItem   = reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pItem));
    // The view is not refilled between the rounds: the first foreign payload empties it and the
    // following ones must leave it empty, visible and at its size.
    for (std::intptr_t iPayload : {iItem, iOthers, std::intptr_t(0)})
    {
        SCOPED_TRACE(iPayload == iItem ? "an item payload" : iPayload ? "a written payload" : "no payload");
        EXPECT_FALSE(pView->OnGameMessage(0x8016, iPayload, 0));
        EXPECT_TRUE(pView->IsVisible());
        EXPECT_EQ(pView->GetSize(), Sized);
        SDialogDescription const & Shown = pView->GetDescription();
        EXPECT_TRUE(Shown.m_strName.IsEmpty());
        EXPECT_TRUE(Shown.m_strLevel.IsEmpty());
        EXPECT_EQ(Shown.m_Icon.GetName(), bCString(""));
        EXPECT_EQ(Shown.m_iLearnPointCost, 0);
        EXPECT_EQ(Shown.m_iGoldCost, 0);
        // Clears the earlier recordings, so the calls examined next come from this one paint.
        m_pDevice->Clear();
        pView->MsgProcW(pView->GetHandle(), 15, 0, 0);
        EXPECT_TRUE(m_pDevice->Calls("DrawImage", "bitmap").empty()) << "no icon is left to draw";
    }
    pOther->Release();
    pItem->Release();

    // A payload without an info hides every view.
    for (TSI32 iView = 0; iView <= gCDialogInfo::ms_iViewGoldCosts; ++iView)
    {
        CDialogInfoView * pEmpty = MakeView(iView);
        // Unlike the foreign payloads above, this one is of the view's own kind, so it goes
        // through sizing and the empty content hides the view.
        EXPECT_FALSE(SendInfo(pEmpty, nullptr));
        EXPECT_FALSE(pEmpty->IsVisible()) << iView;
    }
}

TEST_F(HudDialogControls, TheHeaderPaintsTheIconBesideItsTwoLines)
{
    TSI32 const       h     = CRecordingDevice::LineHeight;
    CDialogInfoView * pView = MakeView(gCDialogInfo::ms_iViewHeader, bCPoint(10, 20));
    // Two different colours, so that a name and a level drawn with swapped colours would be
    // noticed.
    pView->SetFontColorNormal(bCByteAlphaColor(1, 2, 3, 255));
    pView->SetFontColorDisabled(bCByteAlphaColor(4, 5, 6, 255));
    SendInfo(pView, AddOffer("Info_Header", gEInfoType_Info, {"Skill_Sword", "Sword", "Level 2"}));
    m_pDevice->Clear();
    EXPECT_EQ(pView->MsgProcW(pView->GetHandle(), 15, 0, 0), 0);
    auto const arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    ASSERT_EQ(arrImages.size(), 1u);
    // The icon is a square of two line heights at the view's corner. The rectangle begins at (10,
    // 20), not at (0, 0), because drawing uses the parent's coordinates.
    EXPECT_EQ(arrImages[0].m_Rect, bCRect(10, 20, 10 + 2 * h, 20 + 2 * h));
    EXPECT_EQ(arrImages[0].m_u32Flags, 27u);
    EXPECT_EQ(arrImages[0].m_u32Colour, 0xFFFFFFFFu);
    auto const arrTexts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrTexts.size(), 2u);
    EXPECT_EQ(DialogText(arrTexts[0].m_strText), "Sword");
    // The text starts three line heights in: two for the icon and one as a gap. It ends at 110,
    // the position 10 plus the width 100.
    EXPECT_EQ(arrTexts[0].m_Rect, bCRect(10 + 3 * h, 20, 110, 20 + 2 * h));
    EXPECT_EQ(arrTexts[0].m_u32Flags, 0x20u);
    EXPECT_EQ(arrTexts[0].m_u32Colour, pView->GetFontColorNormal().GetColor_ARGB_8888());
    EXPECT_EQ(DialogText(arrTexts[1].m_strText), "Level 2");
    // Both lines get the same rectangle. Their flags differ in the bit 0x08 alone, so it is the
    // flags and not the rectangle that keep the level apart from the name.
    EXPECT_EQ(arrTexts[1].m_Rect, arrTexts[0].m_Rect);
    EXPECT_EQ(arrTexts[1].m_u32Flags, 0x28u);
    EXPECT_EQ(arrTexts[1].m_u32Colour, pView->GetFontColorDisabled().GetColor_ARGB_8888());

    // Without an icon the lines take the whole box.
    SendInfo(pView, AddOffer("Info_NoIcon", gEInfoType_Info, {"", "Axe", "Level 1"}));
    m_pDevice->Clear();
    pView->MsgProcW(pView->GetHandle(), 15, 0, 0);
    EXPECT_TRUE(m_pDevice->Calls("DrawImage", "bitmap").empty());
    ASSERT_EQ(m_pDevice->Calls("DrawTextW").size(), 2u);
    // The left edge falls back to the view's own 10, with neither the icon's width nor the gap
    // reserved.
    EXPECT_EQ(m_pDevice->Calls("DrawTextW")[0].m_Rect.GetLeft(), 10);
}

TEST_F(HudDialogControls, ACostIsShownInTheColourOfWhetherThePlayerCanPay)
{
    // The cases below put costs of 4, 5 and 6 around this value: the player can pay up to and
    // including what he has, so 5 is still payable and 6 is not.
    m_pSkills->SetSkillBaseValue(gESkill_Stat_LP, 5);
    // The view compares with the effective value, so this makes sure that nothing modifies the
    // base value of 5.
    ASSERT_EQ(m_pSkills->GetSkillValue(gESkill_Stat_LP), 5);
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iView;
        TSI32        m_iLearnPoints;
        TSI32        m_iGold;
        bool         m_bCanPay;
        char const * m_pcAmount;
    };
    SCase const arrCases[] = {
        {"learning points below the player's", 3, 4, 0, true, "4"},
        {"learning points equal to the player's", 3, 5, 0, true, "5"},
        {"learning points above the player's", 3, 6, 0, false, "6"},
        {"gold the player has not", 4, 0, 1, false, "1"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        CDialogInfoView * pView = MakeView(Case.m_iView, bCPoint(0, 30));
        // The font colours for button states serve as the verdict here: pushed for a cost that can
        // be paid, hot for one that cannot.
        pView->SetFontColorPushed(bCByteAlphaColor(0, 200, 0, 255));
        pView->SetFontColorHot(bCByteAlphaColor(200, 0, 0, 255));
        SendInfo(pView, AddOffer(("Info_Cost" + std::to_string(iCase++)).c_str(), gEInfoType_Info,
                                 {"", "", "", "", "", Case.m_iLearnPoints, Case.m_iGold}));
        ASSERT_TRUE(pView->IsVisible());
        m_pDevice->Clear();
        pView->MsgProcW(pView->GetHandle(), 15, 0, 0);
        auto const arrTexts = m_pDevice->Calls("DrawTextW");
        // The label is drawn first and the amount second; the checks below depend on that order.
        ASSERT_EQ(arrTexts.size(), 2u);
        TSU32 const u32Expected = Case.m_bCanPay ? pView->GetFontColorPushed().GetColor_ARGB_8888()
                                                 : pView->GetFontColorHot().GetColor_ARGB_8888();
        EXPECT_EQ(arrTexts[0].m_u32Flags, 0x24u) << "the label";
        EXPECT_EQ(arrTexts[1].m_u32Flags, 0x26u) << "the amount, right-aligned";
        EXPECT_EQ(DialogText(arrTexts[1].m_strText), Case.m_pcAmount);
        EXPECT_EQ(arrTexts[0].m_u32Colour, u32Expected);
        EXPECT_EQ(arrTexts[1].m_u32Colour, u32Expected);
        // The amount gets the full width of 100 and not the space behind the label, so its right
        // alignment ends at the view's edge.
        EXPECT_EQ(arrTexts[1].m_Rect, bCRect(0, 30, 100, 30 + CRecordingDevice::LineHeight));
    }

    // Without a player nothing can be paid.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    CDialogInfoView * pView = MakeView(gCDialogInfo::ms_iViewLearnpoints);
    // A cost of 1 would be well within the hero's 5 points, so the hot colour here can come just
    // from the missing player.
    SendInfo(pView, AddOffer("Info_NoPlayer", gEInfoType_Info, {"", "", "", "", "", 1}));
    m_pDevice->Clear();
    pView->MsgProcW(pView->GetHandle(), 15, 0, 0);
    ASSERT_FALSE(m_pDevice->Calls("DrawTextW").empty());
    EXPECT_EQ(m_pDevice->Calls("DrawTextW")[0].m_u32Colour, pView->GetFontColorHot().GetColor_ARGB_8888());
}

// --- the choice list -----------------------------------------------------------------------

TEST_F(HudDialogControls, TheListOffersOnlyTheChoicesInTheRuntimesOrder)
{
    // Three types are mixed so that both important infos stand between choices. The list has to
    // skip them and still keep the others in order: first, parent, last.
    gCInfo * pFirst  = AddOffer("Info_First", gEInfoType_Info, {"", "", "", "", "", 0, 5});
    gCInfo * pUrgent = AddOffer("Info_Urgent", gEInfoType_Important);
    gCInfo * pParent = AddOffer("Info_Parent", gEInfoType_Parent);
    gCInfo * pAlso   = AddOffer("Info_Also", gEInfoType_Important);
    gCInfo * pLast   = AddOffer("Info_Last", gEInfoType_Info, {"", "", "", "", "", 2, 0});
    RunOffer({pFirst, pUrgent, pParent, pAlso, pLast});

    auto *        pList = MakeLive<CDialogList>();
    CFXListCtrl * pRows = pList->GetListCtrl();
    ASSERT_NE(pRows, nullptr);
    EXPECT_EQ(pRows->GetItemCount(), 0);
    EXPECT_EQ(pRows->GetStyle() & 0x4001u, 0x4001u) << "a report list without a header";
    // Set before the filling, which has to leave no row marked; the mark is compared with -1
    // below.
    pRows->SetSelectionMark(1);
    EXPECT_FALSE(pList->OnGameMessage(0x8039, 0, 0)) << "never consumed";
    ASSERT_EQ(pRows->GetItemCount(), 3);
    gCInfo * const arrExpected[] = {pFirst, pParent, pLast};
    for (TSI32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // The row carries the address of its info as item data. This is the link that activation
        // relies on.
        EXPECT_EQ(pRows->GetItemData(i, 0), reinterpret_cast<LPARAM>(arrExpected[i]));
        EXPECT_TRUE(pRows->GetItemText(i, 0) == arrExpected[i]->GetDialogDescription(nullptr));
    }
    // The info has no text of its own but costs 5 gold, so what the row shows comes from the cost.
    EXPECT_FALSE(pRows->GetItemText(0, 0).IsEmpty()) << "the gold cost is part of the line";
    EXPECT_EQ(pRows->GetSelectionMark(), -1);
    tagUI_SCROLLINFO Scroll{};
    // The scroll query needs the structure's size filled in before the call, as Windows structures
    // with a size member do.
    Scroll.cbSize = sizeof(Scroll);
    Scroll.fMask  = 0x17;
    ASSERT_TRUE(pRows->GetScrollInfo(1, &Scroll));
    EXPECT_EQ(Scroll.nPos, 0) << "scrolled to the top";

    // Other messages are left alone and not consumed.
    EXPECT_FALSE(pList->OnGameMessage(0x803A, 0, 0));
    EXPECT_EQ(pRows->GetItemCount(), 3);

    // A dialogue that ended leaves the list empty on the next showing.
    m_pSystem->DeleteRunningInfos();
    // The list is rebuilt from the runtime at each of these messages, so the old rows with their
    // info pointers do not outlive the dialogue.
    pList->OnGameMessage(0x8039, 0, 0);
    EXPECT_EQ(pRows->GetItemCount(), 0);
}

TEST_F(HudDialogControls, TheRowsSpanTheListAsItsDocumentSizedIt)
{
    gCInfo * pFirst = AddOffer("Info_First", gEInfoType_Info);
    RunOffer({pFirst});
    auto *        pList = MakeLive<CDialogList>();
    CFXListCtrl * pRows = pList->GetListCtrl();
    ASSERT_NE(pRows, nullptr);
    // A window document sizes the list after its elements were made at
    // the control's first size.
    pList->SetSize(bCPoint(600, 160));
    // The filling comes after the resize on purpose: the column has to take the width the list has
    // now.
    EXPECT_FALSE(pList->OnGameMessage(0x8039, 0, 0));
    ASSERT_EQ(pRows->GetItemCount(), 1);
    bCRect Client;
    pRows->GetClientRect(Client);
    TSI32 const iWidth = Client.GetRight() - Client.GetLeft();
    // Guards the comparison below: with the old, smaller width the column could match without
    // having followed the resize.
    ASSERT_GT(iWidth, 400) << "the list has its new size";
    // The one column holds the whole width (at least the client area the
    // window reports, at most the list's size), not the margins of an
    // empty list (the rows' text would be cut to nothing) nor its first
    // size.
    EXPECT_GE(pRows->GetColumnWidth(0), iWidth);
    EXPECT_LE(pRows->GetColumnWidth(0), 600);
}

TEST_F(HudDialogControls, AnActivatedRowExecutesItsInfoAndARowWithoutOneIsIgnored)
{
    gCInfo * pBuy  = AddOffer("Info_Buy", gEInfoType_Info);
    gCInfo * pSell = AddOffer("Info_Sell", gEInfoType_Info);
    RunOffer({pBuy, pSell});
    std::vector<std::string> arrChosen;
    m_Scripts.Bind("OnInfo",
                   [&arrChosen](std::intptr_t a_iParam) -> std::intptr_t
                   {
                       // The script's parameter is the address of a bCString with the info's name.
                       // Recording names shows both how many infos ran and which.
                       arrChosen.push_back(reinterpret_cast<bCString const *>(a_iParam)->GetText());
                       return 0;
                   });
    auto * pList = MakeLive<CDialogList>();
    pList->OnGameMessage(0x8039, 0, 0);
    ASSERT_EQ(pList->GetListCtrl()->GetItemCount(), 2);

    tagUI_NMLISTVIEW Record{};
    Record.hdr.hwndFrom = pList->GetHandle();
    Record.hdr.code     = -114;
    Record.iItem        = 1;
    // The notification carries the item data itself, as the real list control reports it for the
    // row.
    Record.lParam       = pList->GetListCtrl()->GetItemData(1, 0);
    LRESULT iResult     = 0;
    EXPECT_TRUE(pList->OnWndNotify(&Record.hdr, &iResult)) << "the base's answer";
    EXPECT_EQ(arrChosen, std::vector<std::string>{"Info_Sell"});

    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iCode;
        LPARAM       m_lParam;
    };
    // Each case changes one condition. The first keeps row 1 but has no data, so the row number
    // alone must not start an info; the second has a valid info but another code. The return value
    // stays the base's in both.
    SCase const arrIgnored[] = {
        {"an activation without item data", -114, 0},
        {"another notification with an info", -101, reinterpret_cast<LPARAM>(pBuy)},
    };
    for (SCase const & Case : arrIgnored)
    {
        SCOPED_TRACE(Case.m_pcName);
        Record.hdr.code = Case.m_iCode;
        Record.lParam   = Case.m_lParam;
        EXPECT_TRUE(pList->OnWndNotify(&Record.hdr, &iResult));
        EXPECT_EQ(arrChosen.size(), 1u);
    }
}

TEST_F(HudDialogControls, TheHotRowIsTheTooltipsInfoAndTheTipStandsCentredAboveTheList)
{
    gCInfo * pAsk = AddOffer("Info_Ask", gEInfoType_Info, {"", "Ask"});
    RunOffer({pAsk});
    auto * pList = MakeLive<CDialogList>();
    pList->OnGameMessage(0x8039, 0, 0);
    CFXListCtrl * pRows = pList->GetListCtrl();
    ASSERT_EQ(pRows->GetHotItem(), -1);
    // Without a hot row there is no payload at all, which differs from a payload without an info.
    EXPECT_EQ(pList->CreateToolTipData(), nullptr) << "the mouse over no row";
    // Selecting a row makes it the hot one, as the mouse over it does.
    pRows->SetSelectionMark(0);
    ASSERT_EQ(pRows->GetHotItem(), 0);
    IRKGuiDataObject2 * pData = pList->CreateToolTipData();
    ASSERT_NE(pData, nullptr);
    gCInfoDropData * pInfoData = gCInfoDropData::FromDataObject(pData);
    ASSERT_NE(pInfoData, nullptr);
    EXPECT_EQ(pInfoData->GetInfo(), pAsk);
    EXPECT_EQ(pInfoData->GetRefCount(), 1u) << "the caller's one reference";
    // CreateToolTipData hands its reference to the caller, who has to release it once the payload
    // has been delivered.
    pData->Release();

    // The list at (100, 200)-(300, 400), the tip 50 x 20.
    pList->GetHandle()->SetWindowPos(nullptr, 100, 200, 200, 200, 0x14);
    auto * pTip = MakeLive<eCGuiToolTipCtrl2>();
    // Starts away from the expected place, so the check cannot pass unless the tip is moved.
    pTip->GetHandle()->SetWindowPos(nullptr, 7, 9, 50, 20, 0x14);
    // Two distant mouse positions must give the same place, since the tip is aligned to the list
    // alone.
    for (bCPoint const & Mouse : {bCPoint(0, 0), bCPoint(500, 500)})
    {
        SCOPED_TRACE(Mouse.GetX());
        m_pModule->SetCursorPos(Mouse.GetX(), Mouse.GetY());
        // Starts as true, so that false afterwards shows that the list wrote it.
        TSBool bFollow = TSTrue;
        pList->OnTrackToolTip(pTip, bFollow);
        EXPECT_FALSE(bFollow) << "the tip does not follow the mouse";
        tagRECT Placed{0, 0, 0, 0};
        pTip->GetHandle()->GetWindowRect(Placed);
        // The list's middle is (100 + 300) / 2 = 200, and half the tip's width is 25, which gives
        // 175 to 225. The bottom edge at 196 leaves 4 above the list's top at 200, and the height
        // of 20 puts the top edge at 176.
        EXPECT_EQ(bCRect(Placed), bCRect(175, 176, 225, 196));
    }
}

TEST_F(HudDialogControls, OnARealPageTheListFillsWhenShownAndTheInfoViewsShareOnePayload)
{
    gCInfo * pLesson = AddOffer("Info_Lesson", gEInfoType_Info, {"Skill_Sword", "Sword", "Level 1", "", "", 3, 0});
    gCInfo * pBye    = AddOffer("Info_Bye", gEInfoType_Info);
    RunOffer({pLesson, pBye});
    auto * pPage = new gCHudPage2;
    // Handed to the fixture's list before anything can fail, so an assertion that leaves the test
    // early does not lose the window. The list and the views below follow the same order.
    m_arrOwned.push_back(pPage);
    pPage->PostInitializeProperties();
    ASSERT_TRUE(pPage->Create("Dialog", bCPoint(0, 0), m_pParent->GetHandle()));
    pPage->SetVisible(TSTrue);
    auto * pList = new CDialogList;
    m_arrOwned.push_back(pList);
    pList->PostInitializeProperties();
    ASSERT_TRUE(pList->Create("", bCPoint(0, 300), pPage->GetHandle()));
    std::vector<CDialogInfoView *> arrViews;
    for (TSI32 iView :
         {gCDialogInfo::ms_iViewHeader, gCDialogInfo::ms_iViewLearnpoints, gCDialogInfo::ms_iViewGoldCosts})
    {
        auto * pView = new CDialogInfoView;
        m_arrOwned.push_back(pView);
        pView->PostInitializeProperties();
        ASSERT_TRUE(pView->Create("", bCPoint(0, 0), pPage->GetHandle()));
        pView->m_pRecorder = m_pDevice;
        // The view is chosen after PostInitializeProperties, which would set it back to the
        // header.
        pView->SetView(static_cast<gEInfoView>(iView));
        pView->SetAutoSize(TSTrue);
        arrViews.push_back(pView);
    }

    // Sent to the page alone: the list fills because the page passes the message on to its
    // children.
    EXPECT_FALSE(pPage->SendGameMessage(0x8039, 0, 0));
    ASSERT_EQ(pList->GetListCtrl()->GetItemCount(), 2);
    // Makes the first row hot, so the tooltip payload carries the lesson.
    pList->GetListCtrl()->SetSelectionMark(0);
    IRKGuiDataObject2 * pData = pList->CreateToolTipData();
    ASSERT_NE(pData, nullptr);
    // The same payload object goes to all three views in turn. If one of them answered true, the
    // views after it could miss it and would keep their old state.
    EXPECT_FALSE(pPage->SendGameMessage(0x8016, reinterpret_cast<std::intptr_t>(pData), 0))
        << "no view consumes it: every one got it";
    pData->Release();
    EXPECT_TRUE(arrViews[0]->IsVisible());
    EXPECT_TRUE(arrViews[1]->IsVisible()) << "the lesson costs learning points";
    EXPECT_FALSE(arrViews[2]->IsVisible()) << "and no gold";
}

// The machine-preset dialog on the running view (the link up without a
// worker, so that every frame stays queued for the test) and its name
// entry: set-up and texts, every trigger in every mode, invalid rows, the
// keys, the name rules, the delete question, and the menu commands.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "globals/PopupMenus.h"
#include "app/ProgramDlg.h"
#include "app/SaveDlg.h"
#include "controls/ChEnEdit.h"
#include "controls/grid/ComboGridCtrl.h"
#include "model/ParameterSetLock.h"
#include "model/WindowMessages.h"
#include "platform/core/SystemMessages.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/WindowAttributes.h"
#include "tests/app/TransferViewFixture.h"
#include "tests/controls/GridTestSupport.h"

namespace {

// Checks the machine-preset dialog and its name entry against the running view, with shared
// machine presets, the live image, the current preset number and the sync flag as the state every
// case sets and reads back. The fixture refills the six slot names before each case, answers the
// name entry through a modal hook, and opens a fresh dialog per case with Open. A case makes the
// dialog act, calls Settle, and then calls Collect, which sorts the queued frames into loads,
// saves and name frames. It also gathers the entry's slots and the delete questions that the
// message-box spy saw. Each case then compares these with what the mode, the trigger and the name
// rules should produce.
const char* const kSlotNames[MACHINE_PRESET_COUNT] = {"KTV Room A", "Party", "Lounge", "ABCDEFGHIJKLMNO", "   ",
                                                      "Bar"};

// Writes the six slot names (zero-padded) into the machine presets.
void SetSlotNames(const std::vector<QByteArray>& names)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    for (int slot = 0; slot < MACHINE_PRESET_COUNT; ++slot) {
        // The whole field is zeroed first so that a short name leaves zero padding behind it, not
        // the bytes of the previous name. The copy takes at most 16 bytes, and names must hold at
        // least six entries.
        std::memset(g_MachinePresets[slot].bytes, 0, PRESET_NAME_SIZE);
        const QByteArray& name = names[size_t(slot)];
        std::memcpy(g_MachinePresets[slot].bytes, name.constData(), size_t(std::min<int>(name.size(), 16)));
    }
}

// Slots are numbered from 1, as in the grid's rows, so slot n reads preset n-1. The full field,
// padding included, is returned so that it can be compared byte for byte with Padded.
QByteArray SlotNameBytes(int slot)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    return QByteArray(reinterpret_cast<const char*>(g_MachinePresets[slot - 1].bytes), PRESET_NAME_SIZE);
}

// The name field of the live image, which a load or an accepted save overwrites with the slot's
// name.
QByteArray LiveNameBytes()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    return QByteArray(reinterpret_cast<const char*>(g_CurrentImage.bytes), PRESET_NAME_SIZE);
}

// Pads with zero bytes to the field size, so that Padded("Bar") compares equal to a stored "Bar"
// followed by its zeros. A longer name would be cut to that size.
QByteArray Padded(const QByteArray& name)
{
    QByteArray field = name;
    field.resize(PRESET_NAME_SIZE, '\0');
    return field;
}

// Every read and write of the presets, the live image and the preset number holds the
// parameter-set lock, as the code under check does.
int CurrentPreset()
{
    ParameterSetGuard guard(g_ParameterSetLock);
    return g_byCurrentPreset;
}

void SetCurrentPreset(int slot)
{
    ParameterSetGuard guard(g_ParameterSetLock);
    g_byCurrentPreset = BYTE(slot);
}

// The fixture behind both test names: the transfer view's set-up with the names of kSlotNames,
// preset 1 current and the device marked as synced.
class ProgramDlgTest : public TransferViewTest {
public:
    void SetUp() override
    {
        TransferViewTest::SetUp();
        std::vector<QByteArray> names;
        for (const char* name : kSlotNames)
            names.emplace_back(name);
        SetSlotNames(names);
        SetCurrentPreset(1);
        g_bDeviceSynced = true;
        // The name entry answers as the test says; every other dialog is
        // counted and cancelled.
        SetModalDialogHook([this](QDialog& dialog) {
            // The entry dialog is answered in place of a user: its slot is recorded, and when no
            // name is given it is cancelled before any name is checked.
            if (auto* entry = dynamic_cast<CSaveDlg*>(&dialog)) {
                m_entrySlots.push_back(entry->m_nSlot);
                if (m_entryName == nullptr)
                    return int(IDCANCEL);
                entry->NameEdit()->setText(QString::fromUtf8(m_entryName));
                // OnOK applies the name rules itself, so the returned result is accept only when
                // the typed name passes them.
                entry->OnOK();
                return entry->result();
            }
            // Any other modal dialog is counted, so a case can show that no unexpected dialog
            // opened.
            ++m_otherDialogs;
            return int(IDCANCEL);
        });
    }

    void TearDown() override
    {
        // The dialog goes first, while the hooks and the view it was built with are still set up,
        // and the hooks are cleared so none reaches into the next test.
        m_pDlg.reset();
        SetModalDialogHook({});
        SetPopupMenuHandler(nullptr);
        TransferViewTest::TearDown();
    }

    CProgramDlg& Open(int mode)
    {
        // The old dialog is destroyed before the new one is made, so at most one exists and
        // g_pProgramDlg never points at a dialog already gone.
        m_pDlg.reset();
        m_pDlg = std::make_unique<CProgramDlg>(View(), View()->IsConnected(), mode);
        // OnInitDialog is called directly, and the events are processed after show so that the
        // grid and buttons have their layout before a case clicks cells.
        m_pDlg->OnInitDialog();
        m_pDlg->show();
        QApplication::processEvents();
        return *m_pDlg;
    }
    CComboGridCtrl& Grid() { return *m_pDlg->Grid(); }

    // Lets the posted messages and any transfer popup go; the dialog takes
    // input again.
    void Settle()
    {
        // The dialog's posted messages are handed over, and the transfer popup and the busy flag
        // are cleared so that the next trigger is not refused while a transfer appears to run.
        m_pDlg->DeliverPosted();
        if (g_pDisplayDlg != nullptr)
            g_pDisplayDlg->HidePopup();
        g_bTransferBusy = false;
    }

    // The slots the queued frames loaded (a recall's last request), saved
    // (a packed write's last block) and blanked (a slot's name alone).
    struct Acts {
        // Slot numbers per kind of act, in queue order, with asked holding the slots the name
        // entry was opened for.
        std::vector<int> loads, saves, names, asked;
        std::vector<int> deleteQuestions;
    };
    // Drains the queue, so each call sees only the frames queued since the last drain. A frame
    // that is neither a recall's last request nor a write's last block counts as a name only if it
    // is an uncounted system command for item 0.
    Acts Collect(const CMessageBoxSpy& spy)
    {
        Acts acts;
        for (const QueuedFrame& f : DrainQueue()) {
            if (f.lastRequest)
                acts.loads.push_back(f.Slot());
            else if (f.lastWrite)
                acts.saves.push_back(f.Slot());
            else if (!f.counted && f.IsSystemCommand(0))
                acts.names.push_back(f.Slot());
        }
        // The entry slots are moved out and cleared, so that the next case starts with none.
        acts.asked = m_entrySlots;
        m_entrySlots.clear();
        for (const CMessageBoxSpy::Shown& shown : spy.shown) {
            // "Are you delete No." is 18 characters long, so mid(18, 1) reads the slot digit,
            // which is enough for slots 1 to 6; Chinese questions do not match this prefix and are
            // not counted.
            if (shown.text.startsWith(QStringLiteral("Are you delete No.")))
                acts.deleteQuestions.push_back(shown.text.mid(18, 1).toInt());
        }
        return acts;
    }

    std::unique_ptr<CProgramDlg> m_pDlg;
    std::vector<int> m_entrySlots;
    // The text the entry hook types; null makes every entry cancel, so each case that sets it
    // clears it at the end.
    const char* m_entryName = nullptr;
    int m_otherDialogs = 0;
};

using ProgramDlg = ProgramDlgTest;
using SaveDlg = ProgramDlgTest;

// Runs three modes in two languages, checking the caption, the buttons, the headers and the names;
// the grid's fixed layout is checked once on the last dialog opened.
TEST_F(ProgramDlg, SetsUpTheListWithTheSlotNamesAndTheModesTexts)
{
    struct Case {
        bool chinese;
        int mode;
        const char* caption;
        const char* action;
        const char* no;
        const char* name;
        const char* quit;
    };
    const Case cases[] = {
        {false, 0, "Load Machine Preset", "Load", "No.", "Preset", "Quit"},
        {false, 1, "Save As Machine Preset", "Save", "No.", "Preset", "Quit"},
        {false, 2, "Delete Machine Preset", "Delete", "No.", "Preset", "Quit"},
        {true, 0, "加载 机器预置场景", "加载", "序号", "场景名", "退出"},
        {true, 1, "另存为 机器预置场景", "保存", "序号", "场景名", "退出"},
        {true, 2, "删除 机器预置场景", "删除", "序号", "场景名", "退出"},
    };
    // A Chinese name read from the device, and one of fifteen bytes.
    SetSlotNames({"KTV Room A", "\xd6\xd0\xce\xc4 Bar", "", "ABCDEFGHIJKLMNO", "  Lead", "Bar"});
    // Slot 2 holds the device's byte form of a Chinese name and is shown converted; slot 5's
    // leading spaces are not shown, and an empty slot shows nothing.
    const char* const shown[] = {"KTV Room A", "中文 Bar", "", "ABCDEFGHIJKLMNO", "Lead", "Bar"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        g_bChinese = c.chinese;
        CProgramDlg& dlg = Open(c.mode);
        EXPECT_EQ(g_pProgramDlg, &dlg);
        // The selection starts on row 1, which matches the current preset that SetUp set to 1.
        EXPECT_EQ(dlg.m_nSelSlot, 1);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dlg.Button(CProgramDlg::IDC_ACTION)->text(), QString::fromUtf8(c.action));
        EXPECT_EQ(dlg.Button(IDCANCEL)->text(), QString::fromUtf8(c.quit));
        CComboGridCtrl& grid = Grid();
        EXPECT_EQ(grid.GetItemText(0, 0), QString::fromUtf8(c.no));
        EXPECT_EQ(grid.GetItemText(0, 1), QString::fromUtf8(c.name));
        for (int slot = 1; slot <= MACHINE_PRESET_COUNT; ++slot) {
            EXPECT_EQ(grid.GetItemText(slot, 0), QString::number(slot));
            EXPECT_EQ(grid.GetItemText(slot, 1), QString::fromUtf8(shown[slot - 1]));
        }
    }
    // This is the grid of the last dialog opened by the loop, the Chinese one in Delete mode; the
    // layout checks do not depend on language.
    CComboGridCtrl& grid = Grid();
    EXPECT_EQ(GetDlgCtrlID(&grid), CProgramDlg::IDC_GRID);
    EXPECT_EQ(grid.GetRowCount(), 7);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(grid.GetColumnWidth(1), 262);
    EXPECT_FALSE(grid.IsEditable());
    EXPECT_TRUE(grid.GetSingleRowSelect());
    EXPECT_FALSE(grid.GetListMode());
    EXPECT_EQ(grid.GetGridLineColor(), COLORREF(16750899));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    EXPECT_TRUE(grid.GetItemState(1, 0) & GCS_SELECTED);
    EXPECT_TRUE(grid.GetItemState(1, 1) & GCS_SELECTED);
    EXPECT_FALSE(grid.GetItemState(2, 1) & GCS_SELECTED);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(grid.GetItemFormat(row, 1), UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS));
    // All seven rows show, without a scroll bar, and the buttons under them.
    EXPECT_FALSE(grid.verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(grid.IsCellVisible(6, 1));
    EXPECT_GT(m_pDlg->Button(IDCANCEL)->geometry().top(), grid.geometry().bottom());
    EXPECT_LE(m_pDlg->Button(IDCANCEL)->geometry().right(), m_pDlg->width());

    // Destroying the dialog clears the global pointer, so nothing else is left holding a dead
    // dialog.
    m_pDlg.reset();
    EXPECT_EQ(g_pProgramDlg, nullptr);
}

// With the spy answering No and the entry cancelling, each trigger leaves only its first act: a
// load, an entry opened for the slot, or a delete question, every one aimed at row 4.
TEST_F(ProgramDlg, EachTriggerActsOnceByTheMode)
{
    ConnectWithoutDevice();
    struct Case {
        const char* name;
        int mode;
        std::function<void(ProgramDlgTest&)> trigger;
        std::vector<int> loads, asked, deleteQuestions;
    };
    const auto button = [](ProgramDlgTest& t) {
        t.Grid().SetFocusCell(4, 1);
        QTest::mouseClick(t.m_pDlg->Button(CProgramDlg::IDC_ACTION), Qt::LeftButton);
    };
    const auto doubleClick = [](ProgramDlgTest& t) { GridDoubleClick(&t.Grid(), CellPoint(&t.Grid(), 4, 1)); };
    const auto deleteKey = [](ProgramDlgTest& t) {
        t.Grid().setFocus();
        t.Grid().SetFocusCell(4, 1);
        QTest::keyClick(&t.Grid(), Qt::Key_Delete);
    };
    // The popup handler returns the command as if the user had chosen it, and the right press and
    // release are sent at row 4's name cell.
    const auto menu = [](UINT command) {
        return [command](ProgramDlgTest& t) {
            SetPopupMenuHandler([command](QMenu&, const QPoint&, QWidget*) { return command; });
            GridMouse(&t.Grid(), QEvent::MouseButtonPress, CellPoint(&t.Grid(), 4, 1), Qt::RightButton);
            GridMouse(&t.Grid(), QEvent::MouseButtonRelease, CellPoint(&t.Grid(), 4, 1), Qt::RightButton);
        };
    };
    const auto posted = [](UINT message) {
        return [message](ProgramDlgTest& t) {
            // All three stored cells are set because each message handler reads its own one; the
            // mode chosen for each posted case differs from the act, which shows that the message
            // alone decides.
            t.m_pDlg->m_cellLoad = t.m_pDlg->m_cellSave = t.m_pDlg->m_cellDelete = CCellID(4, 1);
            PostMessage(t.m_pDlg.get(), message, 0, 0);
        };
    };
    // The button and a double click follow the mode; the Delete key always deletes; the menu and
    // the posted messages act by their command in any mode.
    const Case cases[] = {
        {"button, Load", 0, button, {4}, {}, {}},
        {"button, Save As", 1, button, {}, {4}, {}},
        {"button, Delete", 2, button, {}, {}, {4}},
        {"double click, Load", 0, doubleClick, {4}, {}, {}},
        {"double click, Save As", 1, doubleClick, {}, {4}, {}},
        {"double click, Delete", 2, doubleClick, {}, {}, {4}},
        {"Delete key, Load", 0, deleteKey, {}, {}, {4}},
        {"Delete key, Save As", 1, deleteKey, {}, {}, {4}},
        {"Delete key, Delete", 2, deleteKey, {}, {}, {4}},
        // The context menu's three actions in every mode.
        {"menu save, Load", 0, menu(ID_GRID_SAVE_PRESET), {}, {4}, {}},
        {"menu save, Save As", 1, menu(ID_GRID_SAVE_PRESET), {}, {4}, {}},
        {"menu save, Delete", 2, menu(ID_GRID_SAVE_PRESET), {}, {4}, {}},
        {"menu load, Load", 0, menu(ID_GRID_LOAD_PRESET), {4}, {}, {}},
        {"menu load, Save As", 1, menu(ID_GRID_LOAD_PRESET), {4}, {}, {}},
        {"menu load, Delete", 2, menu(ID_GRID_LOAD_PRESET), {4}, {}, {}},
        {"menu delete, Load", 0, menu(ID_GRID_DELETE_PRESET), {}, {}, {4}},
        {"menu delete, Save As", 1, menu(ID_GRID_DELETE_PRESET), {}, {}, {4}},
        {"menu delete, Delete", 2, menu(ID_GRID_DELETE_PRESET), {}, {}, {4}},
        {"posted save", 0, posted(WM_PRESET_GRID_SAVE), {}, {4}, {}},
        {"posted load", 2, posted(WM_PRESET_GRID_LOAD), {4}, {}, {}},
        {"posted delete", 1, posted(WM_PRESET_GRID_DELETE), {}, {}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is set again for every case so that each starts synced, whatever the case
        // before it left.
        g_bDeviceSynced = true;
        CMessageBoxSpy spy(IDNO);
        Open(c.mode);
        c.trigger(*this);
        Settle();
        const Acts acts = Collect(spy);
        EXPECT_EQ(acts.loads, c.loads);
        EXPECT_EQ(acts.asked, c.asked);
        EXPECT_EQ(acts.deleteQuestions, c.deleteQuestions);
        // No case blanks a slot: a No answer stops the delete, and the cancelled entry stops the
        // save.
        EXPECT_TRUE(acts.names.empty());
        // The counter runs across all cases, so a zero here means no other dialog opened in any of
        // them.
        EXPECT_EQ(m_otherDialogs, 0);
        // Only a load changes the live name and the preset, copying slot 4's name and making 4
        // current.
        if (!c.loads.empty()) {
            EXPECT_EQ(LiveNameBytes(), SlotNameBytes(4));
            EXPECT_EQ(CurrentPreset(), 4);
        }
        EXPECT_TRUE(m_pDlg->isVisible());
    }
}

// With the spy answering Yes, any delete that got as far as its question would go ahead, so the
// empty spy shows that no row outside 1 to 6 reached any act.
TEST_F(ProgramDlg, RowsOutsideTheSlotsAreIgnored)
{
    ConnectWithoutDevice();
    CMessageBoxSpy spy(IDYES);
    for (int mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(mode);
        CProgramDlg& dlg = Open(mode);
        // Nothing focused, the header row.
        for (const CCellID& cell : {CCellID(-1, -1), CCellID(0, 1)}) {
            // (-1, -1) means no focused cell and row 0 is the header; the action button must do
            // nothing on either.
            Grid().SetFocusCell(cell);
            dlg.OnActionButton();
        }
        GridDoubleClick(&Grid(), CellPoint(&Grid(), 0, 1));
        // Row 7 is one past the last slot, and SendMessage delivers each message at once instead
        // of queueing it.
        dlg.m_cellLoad = dlg.m_cellSave = dlg.m_cellDelete = CCellID(7, 1);
        for (UINT message : {WM_PRESET_GRID_SAVE, WM_PRESET_GRID_LOAD, WM_PRESET_GRID_DELETE})
            SendMessage(&dlg, message, 0, 0);
        // A right press on the header with Delete chosen from the menu; the names checked below
        // stay as kSlotNames.
        SetPopupMenuHandler([](QMenu&, const QPoint&, QWidget*) { return UINT(ID_GRID_DELETE_PRESET); });
        GridMouse(&Grid(), QEvent::MouseButtonPress, CellPoint(&Grid(), 0, 1), Qt::RightButton);
        Settle();
        const Acts acts = Collect(spy);
        EXPECT_TRUE(acts.loads.empty());
        EXPECT_TRUE(acts.asked.empty());
        EXPECT_TRUE(acts.names.empty());
        EXPECT_TRUE(spy.shown.empty());
        for (int slot = 1; slot <= MACHINE_PRESET_COUNT; ++slot)
            EXPECT_EQ(SlotNameBytes(slot), Padded(kSlotNames[slot - 1]));
    }
}

// The keys that close a dialog and the keys that move focus are both held in place, so only Cancel
// ends it, with IDCANCEL.
TEST_F(ProgramDlg, NoKeyClosesTheDialogOrMovesTheFocusBetweenItsControls)
{
    CProgramDlg& dlg = Open(0);
    bool closed = false;
    QObject::connect(&dlg, &QDialog::finished, [&closed] { closed = true; });
    QWidget* const controls[] = {&Grid(), dlg.Button(CProgramDlg::IDC_ACTION), dlg.Button(IDCANCEL)};
    for (QWidget* control : controls) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            control->setFocus();
            QTest::keyClick(control, key);
            // Return, Enter and Escape leave the focus on the dialog itself, and the finished
            // signal is not sent.
            EXPECT_EQ(QApplication::focusWidget(), &dlg);
        }
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Right}) {
            control->setFocus();
            QTest::keyClick(control, key);
            // Tab, Backtab and the arrows keep the focus on the control that had it.
            EXPECT_EQ(QApplication::focusWidget(), control);
        }
    }
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dlg.isVisible());
    // The grid takes Tab and the arrows as its own keys.
    Grid().setFocus();
    Grid().SetFocusCell(1, 1);
    QTest::keyClick(&Grid(), Qt::Key_Tab);
    // The grid has one column that is not fixed, so Tab goes down a row, from (1, 1) to (2, 1),
    // just as Down goes on to (3, 1).
    EXPECT_EQ(Grid().GetFocusCell(), CCellID(2, 1));
    QTest::keyClick(&Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid().GetFocusCell(), CCellID(3, 1));
    EXPECT_EQ(m_otherDialogs, 0);
    // The Cancel button and the close box do close it.
    QTest::mouseClick(dlg.Button(IDCANCEL), Qt::LeftButton);
    EXPECT_TRUE(closed);
    EXPECT_EQ(dlg.result(), int(IDCANCEL));
}

// Runs each typed name through Save As in both languages: a refused name shows one box and leaves
// everything as it was; an accepted one is stored, made live and current, and saved to its slot.
TEST_F(ProgramDlg, TheNameRulesDecideWhatIsSavedAndSent)
{
    ConnectWithoutDevice();
    struct Case {
        const char* typed;
        int slot;
        const char* boxEn;
        const char* boxCn;
        const char* stored;  // null: nothing stored
        const char* shown;
    };
    // For example, "Party" into slot 3 clashes with slot 2: the box shows, slot 3 keeps "Lounge",
    // the live name stays "Live name" and preset 1 stays current.
    const Case cases[] = {
        {"", 2, "The machine preset name can not be empty!", "机器预置场景名不能为空!", nullptr, nullptr},
        {" ", 2, "The machine preset name can not be all spaces!", "机器预置场景名不能全为空格!", nullptr, nullptr},
        {"Party", 3, "Have been the same machine preset name!", "已有相同的机器预置场景名!", nullptr, nullptr},
        // Thirteen characters equal to the start of slot 4's longer name.
        {"ABCDEFGHIJKLM", 2, "Have been the same machine preset name!", "已有相同的机器预置场景名!", nullptr, nullptr},
        // Only the beginning of another slot's name; the slot's own name;
        // leading spaces kept; the spaces of slot 5 equal no typed name.
        {"Par", 3, nullptr, nullptr, "Par", "Par"},
        {"Party", 2, nullptr, nullptr, "Party", "Party"},
        {"  Lead", 6, nullptr, nullptr, "  Lead", "Lead"},
        {"   ", 1, "The machine preset name can not be all spaces!", "机器预置场景名不能全为空格!", nullptr, nullptr},
        {"Room 5", 5, nullptr, nullptr, "Room 5", "Room 5"},
    };
    for (const bool chinese : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (chinese ? " cn" : " en"));
            g_bChinese = chinese;
            std::vector<QByteArray> names;
            for (const char* name : kSlotNames)
                names.emplace_back(name);
            SetSlotNames(names);
            // The names, the current preset and the live name are reset for every case, so a
            // refused case can show that none of them changed.
            SetCurrentPreset(1);
            {
                ParameterSetGuard guard(g_ParameterSetLock);
                std::memcpy(g_CurrentImage.bytes, "Live name\0\0\0\0\0\0\0", PRESET_NAME_SIZE);
            }
            // The spy with its default answer records every box, so a refused name gives exactly
            // one recorded box.
            CMessageBoxSpy spy;
            CProgramDlg& dlg = Open(1);
            m_entryName = c.typed;
            Grid().SetFocusCell(c.slot, 1);
            dlg.OnActionButton();
            Settle();
            const Acts acts = Collect(spy);
            // The entry is opened for the focused slot whether the name is then taken or refused.
            EXPECT_EQ(acts.asked, std::vector<int>{c.slot});
            if (c.boxEn != nullptr) {
                ASSERT_EQ(spy.shown.size(), 1u);
                EXPECT_EQ(spy.shown[0].text, QString::fromUtf8(chinese ? c.boxCn : c.boxEn));
                EXPECT_EQ(spy.shown[0].helpId, chinese ? -2 : -3);
            } else {
                EXPECT_TRUE(spy.shown.empty());
            }
            // A refused name queues no write and keeps the old slot name, the live name and preset
            // 1.
            if (c.stored == nullptr) {
                EXPECT_EQ(SlotNameBytes(c.slot), Padded(kSlotNames[c.slot - 1]));
                EXPECT_EQ(LiveNameBytes(), Padded("Live name"));
                EXPECT_TRUE(acts.saves.empty());
                EXPECT_EQ(CurrentPreset(), 1);
                continue;
            }
            // An accepted name is stored with its leading spaces and shown without them, in both
            // the grid and the view's name edit; one packed write goes to the slot, which becomes
            // current.
            EXPECT_EQ(SlotNameBytes(c.slot), Padded(c.stored));
            EXPECT_EQ(LiveNameBytes(), Padded(c.stored));
            EXPECT_EQ(Grid().GetItemText(c.slot, 1), QString::fromUtf8(c.shown));
            EXPECT_EQ(View()->m_editPresetName.text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(acts.saves, std::vector<int>{c.slot});
            EXPECT_EQ(CurrentPreset(), c.slot);
        }
    }
    m_entryName = nullptr;
}

// Drains the queue without calling Settle, so the frame order can be read and the popup's hold on
// the dialog is still in place.
TEST_F(ProgramDlg, TheSavedNameAndTheSlotsFramesGoOut)
{
    ConnectWithoutDevice();
    CMessageBoxSpy spy;
    CProgramDlg& dlg = Open(1);
    m_entryName = "Party 3";
    Grid().SetFocusCell(3, 1);
    dlg.OnActionButton();
    // 19 frames, that is three single frames followed by the slot's 16 blocks.
    const std::vector<QueuedFrame> frames = DrainQueue();
    // The slot's name, the live name, the preset number, 16 blocks.
    ASSERT_EQ(frames.size(), 19u);
    // The first frame is item 0 for slot 3, carrying the padded name straight after the frame
    // header.
    EXPECT_TRUE(frames[0].IsSystemCommand(0));
    EXPECT_EQ(frames[0].Slot(), 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frames[0].bytes.data()) + FRAME_HEADER_SIZE, 16),
              Padded("Party 3"));
    // The same name also goes as item 0 with slot 0, which is the live name.
    EXPECT_TRUE(frames[1].IsSystemCommand(0));
    EXPECT_EQ(frames[1].Slot(), 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frames[1].bytes.data()) + FRAME_HEADER_SIZE, 16),
              Padded("Party 3"));
    // Item 52 is the preset-number frame named in the comment above.
    EXPECT_TRUE(frames[2].IsSystemCommand(52));
    // Frames 3 to 18 are the slot's blocks, all numbered 3, and the last one ends the write.
    for (size_t i = 3; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].Slot(), 3);
    EXPECT_TRUE(frames.back().lastWrite);
    // The popup disables the dialog while the save runs.
    EXPECT_FALSE(dlg.isEnabled());
    m_entryName = nullptr;
}

TEST_F(ProgramDlg, ASaveWhileNotConnectedRenamesLocallyAndSaysSo)
{
    // The view has no connection here, so the name still reaches the slot and the grid, but the
    // box says the connection failed and no frame is queued.
    CMessageBoxSpy spy;
    CProgramDlg& dlg = Open(1);
    m_entryName = "Offline";
    Grid().SetFocusCell(2, 1);
    dlg.OnActionButton();
    EXPECT_EQ(SlotNameBytes(2), Padded("Offline"));
    EXPECT_EQ(Grid().GetItemText(2, 1), QStringLiteral("Offline"));
    ASSERT_EQ(spy.shown.size(), 1u);
    EXPECT_TRUE(spy.shown[0].text.contains(QStringLiteral("Connection failure"))) << spy.shown[0].text.toStdString();
    EXPECT_TRUE(DrainQueue().empty());
    m_entryName = nullptr;
}

TEST_F(ProgramDlg, DeletingAsksFirstAndBlanksTheSlot)
{
    ConnectWithoutDevice();
    struct Case {
        const char* name;
        bool chinese;
        int answer;
        bool synced;
        int current;
        int slot;
        bool blanked;
        std::vector<int> items;  // system items queued
    };
    // A No answer or a device that is not synced keeps the slot; a yes blanks it, and item 52 is
    // sent too only when the slot is the current preset.
    const Case cases[] = {
        {"No", false, IDNO, true, 2, 2, false, {}},
        {"not synced", false, IDYES, false, 2, 2, false, {}},
        {"the current slot", false, IDYES, true, 2, 2, true, {0, 52}},
        {"another slot", true, IDYES, true, 2, 5, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bChinese = c.chinese;
        // The question is asked in every case, even when the device is not synced, as the single
        // box shows.
        g_bDeviceSynced = c.synced;
        SetCurrentPreset(c.current);
        CMessageBoxSpy spy(c.answer);
        CProgramDlg& dlg = Open(2);
        Grid().SetFocusCell(c.slot, 1);
        dlg.OnActionButton();
        ASSERT_EQ(spy.shown.size(), 1u);
        const QString number = QString::number(c.slot);
        EXPECT_EQ(spy.shown[0].text, c.chinese ? QStringLiteral("是否删除第%1组场景?").arg(number)
                                               : QStringLiteral("Are you delete No.%1 preset?").arg(number));
        EXPECT_EQ(spy.shown[0].type, unsigned(MB_YESNO));
        EXPECT_EQ(spy.shown[0].helpId, c.chinese ? -2 : -3);
        // Blanking writes zeros over all 16 bytes of the slot's name.
        EXPECT_EQ(SlotNameBytes(c.slot), c.blanked ? QByteArray(16, '\0') : Padded(kSlotNames[c.slot - 1]));
        EXPECT_EQ(Grid().GetItemText(c.slot, 1).isEmpty(), c.blanked);
        std::vector<int> items;
        for (const QueuedFrame& f : DrainQueue()) {
            items.push_back(f.Item());
            // A name frame carries the deleted slot and 16 zero bytes; every other frame carries
            // slot 0.
            EXPECT_EQ(f.Slot(), f.Item() == 0 ? c.slot : 0);
            if (f.Item() == 0) {
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.bytes.data()) + FRAME_HEADER_SIZE, 16),
                          QByteArray(16, '\0'));
            }
        }
        EXPECT_EQ(items, c.items);
        // Blanking the current slot makes the current preset 0; a delete of another slot keeps it.
        EXPECT_EQ(CurrentPreset(), c.blanked && c.slot == c.current ? 0 : c.current);
        // The names are restored because the blanked cases change a slot that later cases read.
        SetSlotNames({kSlotNames[0], kSlotNames[1], kSlotNames[2], kSlotNames[3], kSlotNames[4], kSlotNames[5]});
    }
}

// The grid clears the focus cell when Delete is pressed, before the dialog
// asks: a slot that keeps its preset shows its name again.
TEST_F(ProgramDlg, TheDeleteKeyLeavesAKeptSlotShowingItsName)
{
    ConnectWithoutDevice();
    struct Case {
        const char* name;
        int answer;
        bool synced;
        int column;
        const char* shown;
    };
    // Load mode is used because the Delete key deletes in any mode; only a confirmed delete on a
    // synced device leaves the name cell empty.
    const Case cases[] = {
        {"No", IDNO, true, 1, "Lounge"},
        {"not synced", IDYES, false, 1, "Lounge"},
        {"the number cell, No", IDNO, true, 0, "Lounge"},
        {"Yes", IDYES, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bDeviceSynced = c.synced;
        CMessageBoxSpy spy(c.answer);
        Open(0);
        Grid().setFocus();
        // Column 0 is the number cell: the name cell of the row is still cleared and restored, and
        // the number "3" stays in every case.
        Grid().SetFocusCell(3, c.column);
        QTest::keyClick(&Grid(), Qt::Key_Delete);
        EXPECT_EQ(spy.shown.size(), 1u);
        EXPECT_EQ(Grid().GetItemText(3, 0), QStringLiteral("3"));
        EXPECT_EQ(Grid().GetItemText(3, 1), QString::fromUtf8(c.shown));
        // The queue is drained so that no frame of a blanked slot is left for the next case.
        DrainQueue();
    }
}

// A name read from the device with Chinese characters, lengthened past the
// field's fifteen bytes: refused with its box, nothing saved or sent.
TEST_F(ProgramDlg, ANameTheFieldCannotHoldIsNotSaved)
{
    ConnectWithoutDevice();
    CMessageBoxSpy spy;
    CProgramDlg& dlg = Open(1);
    // Six Chinese characters (12 bytes) and four letters: 16 bytes.
    m_entryName = "中文中文中文ABCD";
    // The hook's setText goes past the edit's filter for double-byte input, so the 16-byte name
    // reaches the rules in OnOK.
    Grid().SetFocusCell(2, 1);
    dlg.OnActionButton();
    ASSERT_EQ(spy.shown.size(), 1u);
    EXPECT_TRUE(spy.shown[0].text.contains(QStringLiteral("Char len error!")));
    // The slot, the grid and the queue are all unchanged after the length box.
    EXPECT_EQ(SlotNameBytes(2), Padded("Party"));
    EXPECT_EQ(Grid().GetItemText(2, 1), QStringLiteral("Party"));
    EXPECT_TRUE(DrainQueue().empty());
    m_entryName = nullptr;
}

// A save started on the number cell (a double click or a right click on
// it) writes the name column of the row; the number stays.
TEST_F(ProgramDlg, ASaveFromTheNumberCellWritesTheNameColumn)
{
    ConnectWithoutDevice();
    CMessageBoxSpy spy;
    CProgramDlg& dlg = Open(1);
    m_entryName = "Karaoke";
    // The stored save cell is on the number column, and the message is sent directly, as a double
    // click or right click on that cell would do.
    dlg.m_cellSave = CCellID(4, 0);
    SendMessage(&dlg, WM_PRESET_GRID_SAVE, 0, 0);
    EXPECT_EQ(Grid().GetItemText(4, 0), QStringLiteral("4"));
    EXPECT_EQ(Grid().GetItemText(4, 1), QStringLiteral("Karaoke"));
    EXPECT_EQ(SlotNameBytes(4), Padded("Karaoke"));
    DrainQueue();
    m_entryName = nullptr;
}

// Each menu command opens the dialog modally in its own mode; g_pProgramDlg points at it while it
// is open and is null once it returns.
TEST_F(ProgramDlg, TheMenuCommandsOpenItInTheirModeAndLetGoOfItAfter)
{
    struct Seen {
        int mode = -1;
        bool pointed = false;
        bool connected = true;
    };
    std::vector<Seen> seen;
    // This hook replaces the one from SetUp, and any dialog that is not the preset dialog fails
    // the check below.
    SetModalDialogHook([&seen](QDialog& dialog) {
        auto* program = dynamic_cast<CProgramDlg*>(&dialog);
        EXPECT_NE(program, nullptr);
        if (program != nullptr)
            seen.push_back({program->m_nMode, g_pProgramDlg == program, program->m_bConnected});
        return int(IDCANCEL);
    });
    for (const int id : {ID_LOAD_MACHINE_PRESET, ID_SAVE_MACHINE_PRESET, ID_DELETE_MACHINE_PRESET}) {
        // The commands go through the view's window procedure; the view has no connection, so
        // every dialog is opened with it unconnected.
        View()->WindowProc(WM_COMMAND, WPARAM(id), 0);
        EXPECT_EQ(g_pProgramDlg, nullptr);
    }
    ASSERT_EQ(seen.size(), 3u);
    for (int mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(seen[size_t(mode)].mode, mode);
        EXPECT_TRUE(seen[size_t(mode)].pointed);
        // The ids run load, save, delete, so entry n must be in mode n.
        EXPECT_FALSE(seen[size_t(mode)].connected);
    }
}

// Ctrl+A, Ctrl+C in the list puts the six names on the clipboard for any
// program (an empty name as one space, Chinese intact); Ctrl+V and Ctrl+X
// change nothing, and the dialog stays open.
TEST_F(ProgramDlg, SelectAllAndCopyPutTheNamesOnTheClipboard)
{
    // Slot 4 holds a name in the device's byte form, which the clipboard should hold converted.
    SetSlotNames({"KTV Room A", "Party", "", "\xd6\xd0\xce\xc4 \xb3\xa1\xbe\xb0", "ABCDEFGHIJKLMNO", "Bar"});
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        CMessageBoxSpy spy;
        CProgramDlg& dlg = Open(mode);
        Grid().setFocus();
        // Clearing first means the check below sees only what the grid copied.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&Grid(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
        // The names are joined by newlines, and the empty slot 3 appears as a single space.
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QStringLiteral("KTV Room A\nParty\n \n中文 场景\nABCDEFGHIJKLMNO\nBar"));

        // After Ctrl+V and Ctrl+X, a clipboard still holding "Pasted" shows that nothing was cut
        // into it and nothing was pasted.
        QGuiApplication::clipboard()->setText(QStringLiteral("Pasted"));
        Grid().SetFocusCell(2, 1);
        QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&Grid(), Qt::Key_X, Qt::ControlModifier);
        // Posted messages are delivered so that a paste or cut acted on through a message would
        // show in the checks below.
        dlg.DeliverPosted();
        EXPECT_EQ(Grid().GetItemText(2, 1), QStringLiteral("Party"));
        EXPECT_EQ(Grid().GetItemText(4, 1), QStringLiteral("中文 场景"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Pasted"));
        EXPECT_EQ(SlotNameBytes(2), Padded("Party"));
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(spy.shown.empty());
        EXPECT_TRUE(m_entrySlots.empty());
    }
}

TEST_F(SaveDlg, StartsWithTheSlotsWholeNameAndTakesSingleByteCharactersOnly)
{
    struct Case {
        bool chinese;
        int slot;
        const char* label;
        const char* caption;
        const char* ok;
        const char* cancel;
        const char* name;
    };
    // Slot 5's name has spaces at both ends, and the entry shows it without them.
    SetSlotNames({"KTV Room A", "Party", "Lounge", "ABCDEFGHIJKLMNO", "  Lead  ", "Bar"});
    const Case cases[] = {
        {false, 4, "No.4", "Please enter the preset name", "OK", "Cancel", "ABCDEFGHIJKLMNO"},
        {true, 5, "序号:5", "请输入场景名", "确定", "取消", "Lead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_bChinese = c.chinese;
        CSaveDlg entry;
        entry.m_nSlot = c.slot;
        entry.show();
        entry.OnInitDialog();
        QApplication::processEvents();
        EXPECT_EQ(entry.LabelControl()->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(entry.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(entry.Button(IDOK)->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(entry.Button(IDCANCEL)->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(entry.NameEdit()->text(), QString::fromUtf8(c.name));
        // The edit takes at most 13 characters and refuses double-byte input.
        EXPECT_EQ(entry.NameEdit()->GetLimitText(), 13);
        EXPECT_FALSE(entry.NameEdit()->GetAllowDoubleByte());
        EXPECT_TRUE(entry.NameEdit()->hasFocus());
    }
    // Slot 4's fifteen characters stay whole: typing adds nothing, OK
    // returns them all.
    CSaveDlg entry;
    entry.m_nSlot = 4;
    entry.show();
    entry.OnInitDialog();
    // The cursor goes to the end of slot 4's fifteen characters, already past the limit, so the
    // typed "XY" is refused and the name stays whole.
    entry.NameEdit()->end(false);
    QTest::keyClicks(entry.NameEdit(), QStringLiteral("XY"));
    QTest::keyClick(entry.NameEdit(), Qt::Key_Return);
    // Return accepts, and m_strName holds all fifteen characters.
    EXPECT_EQ(entry.result(), int(IDOK));
    EXPECT_EQ(entry.m_strName, QStringLiteral("ABCDEFGHIJKLMNO"));

    // Typed afresh: thirteen characters at most, nothing Chinese.
    CSaveDlg typed;
    typed.m_nSlot = 1;
    typed.show();
    typed.OnInitDialog();
    typed.NameEdit()->clear();
    QTest::keyClicks(typed.NameEdit(), QStringLiteral("Room"));
    // A key event whose text is a Chinese character is sent to the edit, which does not take it.
    QKeyEvent chinese(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("中"));
    QApplication::sendEvent(typed.NameEdit(), &chinese);
    QTest::keyClicks(typed.NameEdit(), QStringLiteral("1234567890123"));
    // "Room" uses 4 of the 13 places, so only "123456789" of the thirteen typed digits fit.
    EXPECT_EQ(typed.NameEdit()->text(), QStringLiteral("Room123456789"));
    QTest::keyClick(typed.NameEdit(), Qt::Key_Escape);
    // Escape cancels, and m_strName stays empty.
    EXPECT_EQ(typed.result(), int(IDCANCEL));
    EXPECT_TRUE(typed.m_strName.isEmpty());
}

}  // namespace

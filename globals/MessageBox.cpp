/*
 * A fixed-layout message dialog used in place of the standard message box. Its helpId serves both
 * as the auto-close timer value and as a caption selector. DoModal resets the result, and
 * OnInitDialog sets the text, caption, button labels and timer from the type and the language
 * flag. OK, Cancel, Escape, Enter and the timer all end the box through paths that set m_nResult
 * and m_bEnded. RunForCall and InstallAsMessageBoxHandler route the application's message-box
 * calls to this class.
 */
#include "globals/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "model/SharedTexts.h"
#include "platform/core/Language.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/ResourceStore.h"
#include "platform/gui/SysColors.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// The application's name in the string table.
constexpr UINT AFX_IDS_APP_TITLE = 57344;

// Dialog 115, in dialog units of Arial 9 point.
constexpr CRect kDialog(0, 0, 183, 78);
// These are dialog units, turned into pixels by MapDialogRect with the dialog's Arial 9 font in
// CreateControls.
constexpr CRect kOk(37, 56, 37 + 50, 56 + 14);
constexpr CRect kCancel(101, 56, 101 + 50, 56 + 14);
constexpr CRect kText(-1, 25, -1 + 184, 25 + 27);
}  // namespace

// helpId is stored as m_nTimeout. OnInitDialog reads it both as a timer value and as a caption
// code.
CMessageBox::CMessageBox(const QString& text, UINT type, const QString& caption, int helpId)
    : QDialog(nullptr), m_strText(text), m_nType(type), m_nTimeout(helpId), m_strCaption(caption),
      m_timers(this, [this](UINT id) { OnTimer(id); })
{
    CreateControls();
}

CMessageBox::CMessageBox(QWidget* parent) : QDialog(parent), m_timers(this, [this](UINT id) { OnTimer(id); })
{
    CreateControls();
}

// The caption argument is ignored; the title becomes g_strMainTitle. It must come before DoModal,
// since OnInitDialog applies these fields.
void CMessageBox::SetMessage(const QString& text, UINT type, const QString&, int helpId)
{
    m_strText = text;
    m_nType = type;
    m_nTimeout = helpId;
    m_strCaption = g_strMainTitle;
}

void CMessageBox::CreateControls()
{
    setWindowTitle(QStringLiteral("AfxMessageBox"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, GetSysColor(COLOR_BTNFACE));
    palette.setColor(QPalette::WindowText, GetSysColor(COLOR_BTNTEXT));
    palette.setColor(QPalette::Button, GetSysColor(COLOR_BTNFACE));
    palette.setColor(QPalette::ButtonText, GetSysColor(COLOR_BTNTEXT));
    setPalette(palette);
    const QFont font = DialogFont(QStringLiteral("Arial"), 9);
    setFont(font);
    setFixedSize(MapDialogRect(kDialog, font).Size());

    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnOK->setGeometry(MapDialogRect(kOk, font).ToQRect());
    m_btnOK->setDefault(true);
    SetDlgCtrlID(m_btnOK, IDOK);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnCancel->setGeometry(MapDialogRect(kCancel, font).ToQRect());
    SetDlgCtrlID(m_btnCancel, IDCANCEL);
    m_stText = new QLabel(this);
    m_stText->setGeometry(MapDialogRect(kText, font).ToQRect());
    m_stText->setWordWrap(true);
    SetDlgCtrlID(m_stText, IDC_TEXT);

    connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

QPushButton* CMessageBox::Button(int id) const
{
    return id == IDOK ? m_btnOK : id == IDCANCEL ? m_btnCancel : nullptr;
}

int CMessageBox::DoModal()
{
    // The result starts as IDCANCEL, and the box counts as unanswered until one of the ending
    // paths runs.
    m_nResult = IDCANCEL;
    m_bEnded = false;
    OnInitDialog();
    // A window that stays on top (the transfer popup) would hide the box's
    // OK: while one shows, the box stands above it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
            break;
        }
    }
    // Returns RunModalDialog's value. RunForCall reads m_nResult instead.
    return RunModalDialog(*this);
}

void CMessageBox::OnInitDialog()
{
    m_stText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_stText->setText(m_strText);
    setWindowTitle(m_strCaption);

    const bool chinese = g_bChinese;
    // A positive value starts the close timer with that value. 2000 and 2001 also pick the prompt
    // or warning caption in the current language.
    if (m_nTimeout > 0) {
        if (m_nTimeout == 2000)
            setWindowTitle(chinese ? g_strPromptCaptionCn : g_strPromptCaptionEn);
        else if (m_nTimeout == 2001)
            setWindowTitle(chinese ? g_strWarningCaptionCn : g_strWarningCaptionEn);
        m_timers.SetTimer(TIMER_CLOSE, m_nTimeout);
    }
    // Negative codes -2 to -5 only pick a fixed-language caption, with no timer. Zero changes
    // nothing.
    switch (m_nTimeout) {
    case -2: setWindowTitle(g_strPromptCaptionCn); break;
    case -3: setWindowTitle(g_strPromptCaptionEn); break;
    case -4: setWindowTitle(g_strWarningCaptionCn); break;
    case -5: setWindowTitle(g_strWarningCaptionEn); break;
    default: break;
    }

    m_btnOK->show();
    m_btnCancel->show();
    // Labels and hides buttons only when HasIcon() is false. Otherwise both buttons show with
    // their plain OK and Cancel labels.
    if (!HasIcon()) {
        switch (ButtonSet()) {
        case MB_OK:
            m_btnOK->setText(chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
            m_btnCancel->hide();
            CentreButton(m_btnOK);
            break;
        case MB_OKCANCEL:
            m_btnOK->setText(chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
            m_btnCancel->setText(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
            break;
        case MB_YESNO:
            m_btnOK->setText(chinese ? QStringLiteral("是") : QStringLiteral("YES"));
            m_btnCancel->setText(chinese ? QStringLiteral("否") : QStringLiteral("NO"));
            break;
        // Button set 6 shows Quit alone, centred, on the Cancel button.
        case 6:
            m_btnCancel->setText(chinese ? QStringLiteral("退出") : QStringLiteral("Quit"));
            m_btnOK->hide();
            CentreButton(m_btnCancel);
            break;
        default:
            break;
        }
    }
    // The first button shown takes the focus.
    (m_btnOK->isHidden() ? m_btnCancel : m_btnOK)->setFocus();
}

void CMessageBox::CentreButton(QPushButton* button)
{
    // Centres horizontally and keeps y. For example, width 300 and button width 80 give x 110.
    button->move((width() - button->width()) / 2, button->y());
}

int CMessageBox::CancelResult() const
{
    // Without an icon, the result of an unanswered box comes from UnansweredResult for the type;
    // with one, it is always IDCANCEL.
    return HasIcon() ? int(IDCANCEL) : UnansweredResult(m_nType);
}

void CMessageBox::OnOK()
{
    if (HasIcon()) {
        m_nResult = IDOK;
    } else {
        switch (ButtonSet()) {
        case MB_YESNO: m_nResult = IDYES; break;
        // Not reached from a click, because OK is hidden for this set. An Enter with no visible
        // focused button still lands here.
        case 6: m_nResult = IDCANCEL; break;  // its only button is Quit
        default: m_nResult = IDOK; break;
        }
    }
    m_bEnded = true;
    QDialog::accept();
}

void CMessageBox::OnCancel()
{
    m_nResult = CancelResult();
    m_bEnded = true;
    QDialog::reject();
}

// Overridden so Escape and the close box set the result through OnCancel instead of ending the
// dialog bare.
void CMessageBox::reject()
{
    // Escape and the close box.
    OnCancel();
}

void CMessageBox::OnTimer(UINT id)
{
    // m_bEnded stops a late tick from overriding an answer already given.
    if (id != TIMER_CLOSE || m_bEnded)
        return;
    m_timers.KillTimer(TIMER_CLOSE);
    // An unanswered box answers as Cancel would (a Yes/No question: No).
    m_nResult = CancelResult();
    m_bEnded = true;
    // Ends through accept, but the result is the cancel answer set above.
    QDialog::accept();
}

void CMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the focused button, else it is OK.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        // A hidden or disabled focused button is not pressed; OK is used instead.
        if (focused != nullptr && focused->isVisible() && focused->isEnabled())
            focused->click();
        else
            OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

int CMessageBox::RunForCall(const QString& text, UINT type, int helpId)
{
    // The caption is the string-table application name, or g_strMainTitle when the table has none.
    QString name = CResourceStore::Text(AFX_IDS_APP_TITLE);
    if (name.isEmpty())
        name = g_strMainTitle;
    CMessageBox box(text, type, name, helpId);
    box.DoModal();
    return box.m_nResult;
}

void CMessageBox::InstallAsMessageBoxHandler()
{
    // After this, each message-box request through the hook opens a CMessageBox and returns its
    // m_nResult.
    SetMessageBoxHandler([](const QString& text, unsigned type, int helpId) { return RunForCall(text, type, helpId); });
}

int ShowAppMessageBox(QWidget*, const QString& text, const QString&, UINT type, int, int helpId)
{
    // Forwards only the text, type and helpId. The parent, caption and fifth argument are unused.
    return AppMessageBox(text, type, helpId);
}

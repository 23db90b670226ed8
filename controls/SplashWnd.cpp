/*
 * A frameless splash window that shows one BMP image, with at most one open at a time through the
 * static s_pCurrent and only after EnableSplash(true). ShowSplash reads the file, centres the
 * window over its owner or screen and shows it. It then filters every application event, so any
 * key press or click hides it, and starts a timer that hides it after nElapse milliseconds.
 * HideSplash clears the static, stops the filter and timer, and schedules the window's deletion.
 */
#include "controls/SplashWnd.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QtGlobal>

#include "platform/core/FileIO.h"

namespace {
// Far above any screen's bitmap (an 8K screen at 32 bits is 133 MB).
constexpr qint64 kMaxBitmapFileSize = qint64(256) << 20;
}  // namespace

bool CSplashWnd::s_bEnabled = false;
CSplashWnd* CSplashWnd::s_pCurrent = nullptr;

void CSplashWnd::EnableSplash(bool enable)
{
    s_bEnabled = enable;
}

bool CSplashWnd::IsSplashEnabled()
{
    return s_bEnabled;
}

CSplashWnd* CSplashWnd::Current()
{
    return s_pCurrent;
}

QImage CSplashWnd::ReadBitmapFile(const QString& file)
{
    // The file is read whole first: a name that is no regular file (a FIFO
    // that nobody writes, a device) is refused at once instead of holding
    // the window.
    QByteArray bytes;
    // An empty name, or a read that does not succeed (including a file over 256 MiB), gives a null
    // image.
    if (file.isEmpty() || ReadWholeFile(file, kMaxBitmapFileSize, bytes) != FileReadResult::Ok)
        return QImage();
    // Bitmaps only, whatever the name or the content claims.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "bmp");
    // With detection off, the reader tries only the BMP format.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

bool CSplashWnd::ShowSplash(UINT nElapse, const QString& bitmapFile, QWidget* parent)
{
    // A zero time is only warned about; the splash still opens and its timer fires at once.
    if (nElapse == 0)
        qWarning("CSplashWnd::ShowSplash: no time given; the splash goes at once");
    // Refused when splashes are off, one is already open, or no file is named.
    if (!s_bEnabled || s_pCurrent != nullptr || bitmapFile.isEmpty())
        return false;
    const QImage bitmap = ReadBitmapFile(bitmapFile);
    if (bitmap.isNull())
        return false;
    // The splash belongs to the owner's top-level window.
    auto* splash = new CSplashWnd(parent ? parent->window() : nullptr);
    s_pCurrent = splash;
    splash->m_bitmap = bitmap;
    splash->resize(bitmap.size());
    splash->CentreWindow();
    splash->show();
    // Painted at once so the image shows before ShowSplash returns.
    splash->repaint();
    qApp->installEventFilter(splash);
    splash->m_bFiltering = true;
    splash->m_timers.SetTimer(TIMER_HIDE, int(nElapse));
    return true;
}

bool CSplashWnd::LoadBitmapFile(const QString& file)
{
    // Loads only into an open splash that has no image yet.
    if (s_pCurrent == nullptr || !s_pCurrent->m_bitmap.isNull())
        return false;
    s_pCurrent->m_bitmap = ReadBitmapFile(file);
    return !s_pCurrent->m_bitmap.isNull();
}

CSplashWnd::CSplashWnd(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_pOwner(owner),
      m_timers(this, [this](UINT) { HideSplash(); })
{
    // Closing does not delete the splash; HideSplash deletes it instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CSplashWnd::~CSplashWnd()
{
    if (m_bFiltering)
        qApp->removeEventFilter(this);
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CSplashWnd::CentreWindow()
{
    QRect area;
    // Example: with no visible owner and a work area of 1920×1040, a 400×300 splash goes to (760,
    // 370).
    if (m_pOwner && m_pOwner->isVisible()) {
        area = m_pOwner->frameGeometry();
    } else {
        QScreen* screen = m_pOwner ? m_pOwner->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr)
            area = screen->availableGeometry();
    }
    if (area.isValid())
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void CSplashWnd::HideSplash()
{
    // The static is cleared first, so a new splash can be shown at once.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    if (m_bFiltering) {
        qApp->removeEventFilter(this);
        m_bFiltering = false;
    }
    m_timers.KillTimer(TIMER_HIDE);
    hide();
    // What the splash covered is drawn again, when there is an owner.
    if (m_pOwner)
        m_pOwner->window()->update();
    // Deleted later because HideSplash runs inside this object's own event filter and timer
    // callback.
    deleteLater();
}

bool CSplashWnd::FilterAppMessage(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        HideSplash();
        // Returning true swallows the key or click that closed the splash.
        return true;
    default:
        return false;
    }
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (m_bFiltering && FilterAppMessage(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
}

/*
 * Finds the HID interfaces that match the device's vendor, product and release, picks one no live
 * copy of the program claims, claims it and only then opens it, and runs report I/O through the
 * open handle. ConnectUsb drives the order: ChooseUsbDevice, then OpenHidDevice (claim, open,
 * identity check, purge, g_bUsbActive). The mutex covers the found paths, the device path, the
 * claims and the handle, and is let go before enumeration, the open and every read or write.
 * Handle() hands out a copy of the shared pointer, so a close on another thread only drops the
 * stored one.
 */
#include "link/UsbLink.h"

#include <cstring>

#include "link/HidBus.h"
#include "link/HidHandle.h"
#include "model/LinkState.h"
#include "model/WorkingStrings.h"

BYTE g_byHidOutReport[HID_REPORT_SIZE];
BYTE g_byHidInReport[HID_REPORT_SIZE];

CUsbLink::CUsbLink(IHidBus& bus) : m_bus(bus) {}

CUsbLink::~CUsbLink()
{
    // The claims this object holds are let go afterwards by m_claims' own destructor.
    CloseHidDevice();
}

// ---- Claims ---------------------------------------------------------------------

void CUsbLink::CreateUsbInUseKey()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_claims.CreateUsbInUseKey();
}

bool CUsbLink::IsUsbPathFree(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_claims.IsUsbPathFree(path);
}

void CUsbLink::ReleaseUsbPath()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty path was never claimed, so there is nothing to release.
    if (!g_strUsbDevicePath.isEmpty())
        m_claims.Release(g_strUsbDevicePath);
}

void CUsbLink::ResetUsbInUseKey()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_claims.ResetUsbInUseKey();
}

// ---- Discovery and choice ----------------------------------------------------------

bool CUsbLink::FindHidDevices()
{
    // The system is asked without the mutex: enumeration takes its time.
    QStringList found;
    for (const HidDeviceInfo& info : m_bus.Enumerate(USB_VENDOR_ID, USB_PRODUCT_ID)) {
        // The release is checked here as well: an interface with the right ids but another release
        // is not listed.
        if (info.vendorId == USB_VENDOR_ID && info.productId == USB_PRODUCT_ID && info.release == USB_RELEASE)
            found.append(info.path);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    g_astrHidPaths = found;
    if (!found.isEmpty())
        return true;
    // No device present: no claim of one can be valid.
    m_claims.ResetUsbInUseKey();
    g_bUsbActive = false;
    return false;
}

bool CUsbLink::ChooseUsbDevice()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A path this copy already holds does not count as free, so the remembered path is kept
        // only while no claim at all is on it.
        if (!g_strUsbDevicePath.isEmpty() && m_claims.IsUsbPathFree(g_strUsbDevicePath))
            return true;
    }
    if (!FindHidDevices())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first free path in enumeration order wins: with paths A and B, and A held by another
    // copy, B is chosen.
    for (const QString& path : g_astrHidPaths) {
        if (m_claims.IsUsbPathFree(path)) {
            g_strUsbDevicePath = path;
            return true;
        }
    }
    g_strUsbDevicePath.clear();
    return false;
}

QString CUsbLink::DevicePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return g_strUsbDevicePath;
}

void CUsbLink::SetDevicePath(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    g_strUsbDevicePath = path;
}

QStringList CUsbLink::FoundPaths() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return g_astrHidPaths;
}

// ---- Open and close ------------------------------------------------------------------

bool CUsbLink::IsTheDevice(IHidHandle& handle) const
{
    HidDeviceInfo info;
    return handle.GetInfo(&info) && info.vendorId == USB_VENDOR_ID && info.productId == USB_PRODUCT_ID &&
           info.release == USB_RELEASE;
}

bool CUsbLink::OpenHidDevice()
{
    QString path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = g_strUsbDevicePath;
        // The claim comes before the open: two copies never open one device.
        if (path.isEmpty() || !MarkUsbPathInUse(path))
            return false;
    }
    // The open runs without the mutex; the claim taken above keeps other copies off this path
    // meanwhile.
    std::unique_ptr<IHidHandle> opened = m_bus.Open(path);
    // A path may name another device by now (a hidraw number used again):
    // that one is closed again without a word.
    if (opened && !IsTheDevice(*opened))
        opened.reset();
    if (!opened) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The claim was taken by this object above, so Release removes its value and unlocks it.
        m_claims.Release(path);
        return false;
    }
    std::shared_ptr<IHidHandle> handle(std::move(opened));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pHandle = handle;
    }
    // Purge reads through Handle(), so it comes after the handle is stored; g_bUsbActive is set
    // only once stale input is gone.
    Purge();
    g_bUsbActive = true;
    return true;
}

bool CUsbLink::ConnectUsb()
{
    if (ChooseUsbDevice() && OpenHidDevice()) {
        g_nLinkType = LINK_USB;
        return true;
    }
    // The remembered device may have gone and another come: the list is
    // made afresh before the present devices are tried.
    FindHidDevices();
    // FoundPaths returns a copy, so OpenHidDevice taking the mutex inside the loop does not
    // disturb it.
    for (const QString& path : FoundPaths()) {
        if (!IsUsbPathFree(path))
            continue;
        SetDevicePath(path);
        if (OpenHidDevice()) {
            g_nLinkType = LINK_USB;
            return true;
        }
    }
    SetDevicePath(QString());
    return false;
}

bool CUsbLink::ReopenUsb()
{
    CloseHidDevice();
    return ConnectUsb();
}

void CUsbLink::CloseHidDevice()
{
    std::shared_ptr<IHidHandle> closing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        closing.swap(m_pHandle);
    }
    // The handle is dropped outside the mutex; a copy the worker took through Handle() keeps it
    // alive until that copy goes.
    closing.reset();
    std::memset(g_byHidOutReport, 0, sizeof g_byHidOutReport);
    std::memset(g_byHidInReport, 0, sizeof g_byHidInReport);
}

bool CUsbLink::IsOpen() const
{
    return Handle() != nullptr;
}

std::shared_ptr<IHidHandle> CUsbLink::Handle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pHandle;
}

// ---- Report I/O ----------------------------------------------------------------------

int CUsbLink::Write(const BYTE (&report)[HID_REPORT_SIZE])
{
    const std::shared_ptr<IHidHandle> handle = Handle();
    return handle ? handle->Write(report, HID_REPORT_SIZE) : -1;
}

int CUsbLink::Read(BYTE (&report)[HID_REPORT_SIZE], int timeoutMs)
{
    const std::shared_ptr<IHidHandle> handle = Handle();
    if (!handle)
        return -1;
    // Byte 0 holds the report id, and the payload is read into the bytes after it.
    report[0] = 0;
    return handle->Read(report + 1, HID_REPORT_PAYLOAD, timeoutMs);
}

int CUsbLink::Purge()
{
    const std::shared_ptr<IHidHandle> handle = Handle();
    if (!handle)
        return 0;
    BYTE scratch[HID_REPORT_PAYLOAD];
    int dropped = 0;
    // Each read uses a zero time-out, so the loop ends as soon as no report is waiting. The cap
    // stops a device that keeps sending from holding it.
    while (dropped < USB_PURGE_MAX_REPORTS && handle->Read(scratch, HID_REPORT_PAYLOAD, 0) > 0)
        ++dropped;
    return dropped;
}

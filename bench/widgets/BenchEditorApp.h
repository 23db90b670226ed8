#pragma once
// The whole program for a widget benchmark: its own settings folder with
// the device address 127.0.0.1, the simulated device serving there (and as
// a simulated HID device), boxes answered at once and file dialogs answered
// with the path AnswerFile names. The start-up connect is dropped; the
// benchmark links the way it measures.
#include <functional>

#include <QString>
#include <QTemporaryDir>

#include "platform/core/MessageBoxHook.h"
#include "tests/link/FakeHidBus.h"
#include "tests/link/FakeNetwork.h"
#include "tools/simulator/SimDevice.h"
#include "tools/simulator/SimTcpServer.h"

class CBrelinView;

// Runs the UI thread until done holds, for 30 s at most.
bool BenchPump(const std::function<bool()>& done);

class CBenchEditorApp {
public:
    CBenchEditorApp();
    ~CBenchEditorApp();
    CBenchEditorApp(const CBenchEditorApp&) = delete;
    CBenchEditorApp& operator=(const CBenchEditorApp&) = delete;

    // The simulator listens and the program started with its main view.
    bool Started() const { return m_pView != nullptr; }
    CBrelinView& View() { return *m_pView; }
    int Port() const { return m_server.Port(); }
    // A folder of the benchmark's own for its files.
    QString FilesFolder() const { return m_files.path(); }
    // The path the next file dialog answers.
    void AnswerFile(const QString& path) { m_strFile = path; }

    // Links over the network, or over a plugged simulated HID device paced
    // paceMs per report, and waits until the device's data were read back.
    bool ConnectNetwork();
    bool ConnectUsb(int paceMs);

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_files;
    QString m_strFile;
    MessageBoxHandler m_previousBox;
    CSimDevice m_device;
    CSimTcpServer m_server{m_device};
    FakeNetwork m_net;
    CFakeHidBus m_bus{m_device};
    CBrelinView* m_pView = nullptr;
};

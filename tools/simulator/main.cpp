// orvane-devsim: a simulated processor on 127.0.0.1 for tests, demos and a
// first run without hardware. Starts as a device fresh from its factory
// set-up (or, with --raw-image, from the program's raw default image) and
// answers every frame as the device does; fault knobs make it misbehave on
// purpose.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include "model/DataDefine.h"
#include "tools/simulator/SimDevice.h"
#include "tools/simulator/SimTcpServer.h"

namespace {
const long long kMaxLifetimeSeconds = 7 * 24 * 3600;

int Usage(QCommandLineParser& parser, const QString& error)
{
    std::fprintf(stderr, "orvane-devsim: %s\n\n%s", error.toUtf8().constData(),
                 parser.helpText().toUtf8().constData());
    return 2;
}

// "--log" with no file after it logs to standard output, as it always has.
std::vector<char*> WithLogTarget(int argc, char** argv)
{
    // Static so that the pointer inserted into the list stays valid for as long as
    // QCoreApplication keeps its argument list.
    static char standardOutput[] = "-";
    std::vector<char*> args(argv, argv + argc);
    for (size_t k = 1; k < args.size(); ++k) {
        // The next argument counts as an option when it starts with '-' and is more than "-"
        // alone, so "--log -" keeps "-" as its file.
        const bool optionNext = k + 1 < args.size() && args[k + 1][0] == '-' && args[k + 1][1] != '\0';
        // Only the exact word "--log" is matched, so "--log=FILE" passes untouched. Example:
        // "--log --hex" becomes "--log - --hex", and a trailing "--log" becomes "--log -", so the
        // parser always finds a value for the option.
        if (std::strcmp(args[k], "--log") == 0 && (k + 1 == args.size() || optionNext)) {
            args.insert(args.begin() + long(k) + 1, standardOutput);
            // Steps over the inserted "-" so that it is not examined as an argument itself.
            ++k;
        }
    }
    // Ends the list with a null pointer, as argv is ended; the count handed to Qt leaves it out.
    args.push_back(nullptr);
    return args;
}
}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args = WithLogTarget(argc, argv);
    // Kept in a variable that lives through main, since QCoreApplication takes the count by
    // reference; args is declared before app and so also outlives it.
    int argCount = int(args.size()) - 1;
    QCoreApplication app(argCount, args.data());
    QCoreApplication::setApplicationName("orvane-devsim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Simulated Orvane 7734 processor on 127.0.0.1 (TCP, one frame per write).\n"
        "Fault kinds for --fault kind@k[:arg] (k = received frame number from 1, 0 = every frame):\n"
        "  delay@k:ms  noreply@k  resend@k  badxor@k  wrongversion@k[:tag]  emptystatus@k  close@k  refuse@k");
    parser.addHelpOption();
    QCommandLineOption port("port", "TCP port on 127.0.0.1 (default 8899, 0 = any free port).", "N", "8899");
    QCommandLineOption lifetime("lifetime", "Stop by itself after this many seconds (default 3600).", "S", "3600");
    QCommandLineOption fault("fault", "A fault knob; may be given more than once.", "SPEC");
    QCommandLineOption restart("restart-after-apply", "Reset the connection after answering HEXApply.");
    QCommandLineOption tag("version-tag", "The version tag (default KRVA-BV1.00).", "TAG",
                           CSimDevice::kDefaultVersionTag);
    QCommandLineOption status("status-length", "Bytes in a status reply, 1 to 35 (default 35).", "N", "35");
    QCommandLineOption log("log", "Write every received frame to FILE (- or nothing: standard output).", "FILE");
    QCommandLineOption hex("hex", "With --log, write the frame bytes too.");
    QCommandLineOption raw("raw-image",
                           "Start from the raw default image (out-of-range values) instead of the state of a device\n"
                           "after its factory set-up.");
    parser.addOptions({port, lifetime, fault, restart, tag, status, log, hex, raw});
    parser.process(app);

    bool ok = false;
    // A non-number sets ok to false; 0 is accepted and leaves the choice of port to the server.
    const int portNumber = parser.value(port).toInt(&ok);
    if (!ok || portNumber < 0 || portNumber > 65535)
        return Usage(parser, "--port takes 0 to 65535");
    const long long seconds = parser.value(lifetime).toLongLong(&ok);
    // The upper bound is kMaxLifetimeSeconds, 7 * 24 * 3600 = 604800, the figure the message
    // quotes.
    if (!ok || seconds < 1 || seconds > kMaxLifetimeSeconds)
        return Usage(parser, "--lifetime takes 1 to 604800 seconds");
    const int statusLength = parser.value(status).toInt(&ok);
    if (!ok || statusLength < 1 || statusLength > DEVICE_STATUS_COUNT)
        return Usage(parser, "--status-length takes 1 to 35");
    const QByteArray versionTag = parser.value(tag).toLatin1();
    // Rejects an empty tag and one longer than CSimDevice::kVersionSize bytes.
    if (versionTag.isEmpty() || versionTag.size() > CSimDevice::kVersionSize)
        return Usage(parser, "--version-tag takes 1 to 11 characters");
    std::vector<CSimFault> faults;
    // Each --fault is parsed in the order given; the first one that fails ends the program with
    // the parser's own message.
    for (const QString& spec : parser.values(fault)) {
        CSimFault f;
        std::string error;
        if (!CSimFault::Parse(spec.toStdString(), &f, &error))
            return Usage(parser, QString::fromStdString(error));
        faults.push_back(f);
    }

    FILE* logFile = nullptr;
    if (parser.isSet(log)) {
        const QString target = parser.value(log);
        // An empty value or "-", including the "-" that WithLogTarget inserts, selects standard
        // output.
        if (target.isEmpty() || target == QLatin1String("-")) {
            logFile = stdout;
        } else {
            // Opened for writing, which truncates an existing file of that name.
            logFile = std::fopen(QFile::encodeName(target).constData(), "w");
            if (logFile == nullptr) {
                std::fprintf(stderr, "orvane-devsim: cannot write the log %s: %s\n", qPrintable(target),
                             std::strerror(errno));
                return 1;
            }
        }
    }

    CSimState factory;
    // With --raw-image the model's globals are first reset to the raw default image and then
    // copied; otherwise FactoryFresh builds the factory state itself.
    if (parser.isSet(raw)) {
        InitDefaultDeviceData();
        factory = CSimState::FromModelGlobals();
    } else {
        factory = CSimState::FactoryFresh();
    }
    // Set on the state before the device is built from it.
    factory.statusLength = statusLength;
    CSimDevice device(factory);
    device.SetFaults(faults);
    device.SetRestartAfterApply(parser.isSet(restart));
    device.SetVersionTag(versionTag.toStdString());
    device.SetLogLimit(logFile != nullptr ? 1 : 0);
    if (logFile != nullptr) {
        const bool withBytes = parser.isSet(hex);
        // The sink captures the flag and the FILE pointer by value and flushes after every line,
        // so the log can be followed while the simulator runs.
        device.SetLogSink([withBytes, logFile](const CSimLogEntry& e) {
            std::fprintf(logFile, "%s\n", e.Describe(withBytes).c_str());
            std::fflush(logFile);
        });
    }

    // Signals are taken by the main thread only, so block them before any
    // server thread exists.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads created after this inherit the mask, so SIGINT and SIGTERM stay pending until
    // sigtimedwait below takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CSimTcpServer server(device);
    std::string error;
    // Start takes the lifetime in milliseconds; at most 604800 * 1000, well within long long.
    if (!server.Start(portNumber, seconds * 1000, &error)) {
        std::fprintf(stderr, "orvane-devsim: %s\n", error.c_str());
        return 1;
    }
    // Prints the port the server reports rather than portNumber, so with --port 0 the line names
    // the port in use.
    std::printf("orvane-devsim: listening on 127.0.0.1:%d for at most %lld s\n", server.Port(), seconds);
    std::fflush(stdout);

    // sigtimedwait returns the signal number on SIGINT or SIGTERM and -1 when the 200 ms tick runs
    // out, so the loop also notices within one tick when the server stops by itself.
    const timespec tick = {0, 200 * 1000 * 1000};
    while (server.IsRunning()) {
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0)
            break;
    }
    server.Stop();
    // The sink is removed before the file it writes to is closed.
    device.SetLogSink(nullptr);
    if (logFile != nullptr && logFile != stdout)
        std::fclose(logFile);
    // Read after Stop, so the count includes every frame received.
    std::printf("orvane-devsim: stopped after %lld frames\n", device.FrameCount());
    return 0;
}

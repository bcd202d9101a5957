/*
 * Keeps recent breadcrumbs in a fixed ring and writes them with a reason to a report file, on
 * demand or when the process is dying. Log fills the ring and raises g_written; Breadcrumbs and
 * the fatal writer work out from that counter which slots to read. Switching reporting on prepares
 * the path first and then hooks std::terminate and the fatal signals, so the handlers find
 * everything ready. The first handler to run claims g_reportWritten and writes; control then
 * passes to the handler that was installed before.
 */
#include "platform/firebase/Crashlytics.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace engine::standin::firebase {

namespace {

constexpr std::size_t kSlots = Crashlytics::MaxBreadcrumbs;
constexpr std::size_t kSlotBytes = Crashlytics::MaxBreadcrumbBytes;
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);

// Fixed storage, so the signal handler reads without allocating.
char g_slots[kSlots][kSlotBytes];
std::atomic<std::size_t> g_slotLength[kSlots];
std::atomic<std::size_t> g_written{0};  // breadcrumbs ever logged

char g_reportPath[4096];
std::atomic<bool> g_enabled{false};
// Set by the first handler to run. An uncaught exception normally ends in abort, and the SIGABRT
// that follows must not replace the report that names the exception.
std::atomic<bool> g_reportWritten{false};
std::terminate_handler g_previousTerminate = nullptr;
struct sigaction g_previousActions[kSignalCount];
alignas(16) char g_altStack[64 * 1024];

// With a limit of 1024, a two-byte character at bytes 1023 and 1024 makes the cut step back from
// 1024 to 1023, which drops the whole character.
std::size_t CutAtCharacter(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t cut = limit;
    // Step back over continuation bytes so a character is never split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped and
        // gives up on an error.
        ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

// Async-signal-safe: fixed buffers and system calls only.
void WriteReportTo(const char* path, const char* reason, std::size_t reasonLength) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    WriteText(fd, "Reefshot crash report\nreason: ");
    WriteAll(fd, reason, reasonLength);
    WriteText(fd, "\nbreadcrumbs (oldest first):\n");
    // Acquire pairs with the release in Log, so the slots counted here are filled. With 130
    // logged, the range is 2 to 129, which reads slots 2 to 127 and then 0 and 1.
    std::size_t total = g_written.load(std::memory_order_acquire);
    std::size_t first = total > kSlots ? total - kSlots : 0;
    for (std::size_t i = first; i < total; ++i) {
        std::size_t slot = i % kSlots;
        std::size_t length = g_slotLength[slot].load(std::memory_order_relaxed);
        if (length > kSlotBytes) length = kSlotBytes;
        WriteAll(fd, g_slots[slot], length);
        WriteText(fd, "\n");
    }
    ::fsync(fd);
    ::close(fd);
}

// Builds the text by hand because printf-style formatting is not async-signal-safe. Digits come
// out last first and are copied back in reverse: 15 is stored as 5, 1 and written as "15". The
// 13-character prefix and at most 11 digits fit the caller's 32 bytes; no terminator is added, so
// the length must travel along.
void FormatSignalReason(int signal, char* out, std::size_t& length) {
    const char prefix[] = "fatal signal ";
    std::memcpy(out, prefix, sizeof prefix - 1);
    length = sizeof prefix - 1;
    char digits[12];
    int count = 0;
    unsigned value = signal < 0 ? 0u : static_cast<unsigned>(signal);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 11);
    while (count > 0) out[length++] = digits[--count];
}

// The signal is blocked while its handler runs, so the raise at the end takes effect on return,
// when the earlier action is back in place.
void OnFatalSignal(int signal) {
    if (!g_reportWritten.exchange(true)) {
        char reason[32];
        std::size_t length = 0;
        FormatSignalReason(signal, reason, length);
        WriteReportTo(g_reportPath, reason, length);
    }
    // Hand the signal on to whoever had it before (the default action kills the process).
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kFatalSignals[i] == signal) {
            ::sigaction(signal, &g_previousActions[i], nullptr);
            break;
        }
    }
    ::raise(signal);
}

// Runs as a terminate handler, where the reason may be built in a std::string. The active
// exception is rethrown to get at its type and message.
void OnTerminate() {
    if (!g_reportWritten.exchange(true)) {
        std::string reason = "uncaught exception";
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                reason += ": ";
                reason += error.what();
            } catch (...) {
                reason += " of a type that is not std::exception";
            }
        } else {
            reason = "std::terminate called";
        }
        WriteReportTo(g_reportPath, reason.data(), reason.size());
    }
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

void PreparePath() {
    std::string path = Crashlytics::CrashReportPath();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // The terminating null needs room too: 4095 bytes fit, 4096 do not. With an empty path, open
    // fails and the handlers just pass control on.
    if (path.size() >= sizeof g_reportPath) {
        engine::Log::Warning("[Crashlytics] crash report path too long: {}", path);
        g_reportPath[0] = '\0';
        return;
    }
    std::memcpy(g_reportPath, path.c_str(), path.size() + 1);
}

void Install() {
    PreparePath();
    g_reportWritten.store(false);
    g_previousTerminate = std::set_terminate(&OnTerminate);
    stack_t altStack{};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = sizeof g_altStack;
    ::sigaltstack(&altStack, nullptr);  // lets a stack overflow still be reported
    struct sigaction action{};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i], &action, &g_previousActions[i]);
}

void Uninstall() {
    std::set_terminate(g_previousTerminate);
    g_previousTerminate = nullptr;
    for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i], &g_previousActions[i], nullptr);
}

}  // namespace

void Crashlytics::Log(std::string_view message) {
    std::size_t index = g_written.load(std::memory_order_relaxed);
    std::size_t slot = index % kSlots;
    std::size_t length = CutAtCharacter(message, kSlotBytes);
    // Once the ring is full, this slot still counts as the oldest breadcrumb, so its length is
    // zero while the text is being replaced.
    g_slotLength[slot].store(0, std::memory_order_relaxed);
    std::memcpy(g_slots[slot], message.data(), length);
    g_slotLength[slot].store(length, std::memory_order_relaxed);
    // Published last, so a reader does not count a new breadcrumb before its slot is filled. A
    // plain load and store are enough for a single writing thread.
    g_written.store(index + 1, std::memory_order_release);
}

std::vector<std::string> Crashlytics::Breadcrumbs() {
    std::vector<std::string> out;
    std::size_t total = g_written.load(std::memory_order_acquire);
    std::size_t first = total > kSlots ? total - kSlots : 0;
    for (std::size_t i = first; i < total; ++i) {
        std::size_t slot = i % kSlots;
        out.emplace_back(g_slots[slot], g_slotLength[slot].load(std::memory_order_relaxed));
    }
    return out;
}

void Crashlytics::SetReportUncaughtExceptionsAsFatal(bool enabled) {
    // A second Install would save our own handlers as the previous ones, and OnTerminate would
    // then call itself.
    if (enabled == g_enabled.load()) return;
    g_enabled.store(enabled);
    if (enabled) {
        Install();
    } else {
        Uninstall();
    }
}

bool Crashlytics::ReportUncaughtExceptionsAsFatal() { return g_enabled.load(); }

std::string Crashlytics::CrashReportPath() {
    return (std::filesystem::path(engine::Application::statePath()) / "crash_report.txt").string();
}

bool Crashlytics::WriteCrashReport(std::string_view reason) {
    std::string path = CrashReportPath();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        engine::Log::Error("[Crashlytics] cannot write the crash report {}", path);
        return false;
    }
    file << "Reefshot crash report\nreason: " << reason << "\nbreadcrumbs (oldest first):\n";
    for (const std::string& line : Breadcrumbs()) file << line << '\n';
    // Flushing before the check brings late write errors into the stream state.
    file.flush();
    if (!file) {
        engine::Log::Error("[Crashlytics] cannot write the crash report {}", path);
        return false;
    }
    return true;
}

void Crashlytics::Reset() {
    SetReportUncaughtExceptionsAsFatal(false);
    g_written.store(0);
    for (auto& length : g_slotLength) length.store(0);
    g_reportWritten.store(false);
}

}  // namespace engine::standin::firebase

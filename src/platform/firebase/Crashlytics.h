#pragma once
// Stand-in for the crash-report logging SDK: breadcrumbs of the current run are kept in memory
// (the last MaxBreadcrumbs lines) and, once fatal reporting is switched on, written to
// crash_report.txt in the state folder when the program dies of an uncaught exception
// (std::terminate) or a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS).
//
// The signal path only uses async-signal-safe calls (open, write, close, sigaction, raise) on
// buffers prepared in advance: the breadcrumbs live in fixed slots and the report's file name is
// formatted when reporting is switched on. After writing, the previous handler (or the default
// action) runs, so the process still dies as it would have.
//
// Log is for the main thread; the crash handlers may run on any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::standin::firebase {

class Crashlytics {
public:
    /// Breadcrumbs kept; older ones are overwritten.
    static constexpr std::size_t MaxBreadcrumbs = 128;
    /// Longest breadcrumb in bytes; longer lines are cut (at a character boundary).
    static constexpr std::size_t MaxBreadcrumbBytes = 1024;

    /// Adds `message` to the breadcrumbs of this run.
    static void Log(std::string_view message);
    /// The breadcrumbs kept, oldest first.
    static std::vector<std::string> Breadcrumbs();

    /// Switches fatal reports of uncaught errors on (installs the terminate and signal handlers,
    /// fixing the report's file name from the current state folder) or off (restores the
    /// previous handlers).
    static void SetReportUncaughtExceptionsAsFatal(bool enabled);
    /// Whether fatal reports are on.
    static bool ReportUncaughtExceptionsAsFatal();

    /// `<Application::statePath()>/crash_report.txt`.
    static std::string CrashReportPath();
    /// Writes the report now with `reason` and the breadcrumbs to CrashReportPath(), creating
    /// the folder. False (logged) when the file cannot be written.
    static bool WriteCrashReport(std::string_view reason);

    /// Clears the breadcrumbs and switches reporting off (tests).
    static void Reset();
};

}  // namespace engine::standin::firebase

/*
 * Turns the Input events it hears into text lines that ParseInputScript can read back. Open writes
 * the header and registers the listener; from then on an event is stamped with the time last given
 * to SetFrameTime. A move is held in m_pendingMove rather than written at once, and goes out ahead
 * of the next line written. Finish writes the held move and the 'end' line, then closes the file.
 */
#include "engine/app/InputRecorder.h"

#include "engine/app/InputScript.h"
#include "engine/app/IsoDateTime.h"

#include <algorithm>

namespace engine {

InputRecorder::~InputRecorder() {
    // The listener captures this, so it must be removed before the object goes. Without Finish, a
    // held move and the 'end' line are not written.
    if (m_out.is_open()) Input::SetListener(nullptr);
}

std::string InputRecorder::Open(const std::string& path, const RecordingHeader& header) {
    m_out.open(path, std::ios::out | std::ios::trunc);
    if (!m_out) return "cannot write the recording " + path;
    m_path = path;
    m_out << "# Reefshot input recording: play it again with --input and this file\n"
          << "# seed " << header.seed << "\n"
          << "# clock " << FormatIsoDateTime(header.clock) << "\n";
    // Plain words only: a header line is one value.
    auto word = [](const std::string& v) { return !v.empty() && v.find_first_of(" \t\r\n#") == std::string::npos; };
    if (word(header.language)) m_out << "# lang " << header.language << "\n";
    if (word(header.ads)) m_out << "# ads " << header.ads << "\n";
    if (word(header.scene)) m_out << "# scene " << header.scene << "\n";
    Input::SetListener([this](const InputEvent& e) { OnInput(e); });
    return {};
}

// Divides by 1.5 and clamps: design (960, 540) is written as 640 360, and x = -30 becomes 0,
// because the parser refuses points outside the screen.
void InputRecorder::Write(double time, const char* verb, Vector2 design) {
    // Doubles, so that x / 1.5 * 1.5 gives back the very float that was pressed.
    const double x = std::clamp(static_cast<double>(design.x) / (1920.0 / InputScript::kScreenWidth), 0.0,
                                static_cast<double>(InputScript::kScreenWidth));
    const double y = std::clamp(static_cast<double>(design.y) / (1080.0 / InputScript::kScreenHeight), 0.0,
                                static_cast<double>(InputScript::kScreenHeight));
    m_out << FormatScriptTime(time) << ' ' << verb << ' ' << FormatScriptCoordinate(x) << ' '
          << FormatScriptCoordinate(y) << '\n';
}

void InputRecorder::WritePendingMove() {
    if (!m_pendingMove) return;
    Write(m_pendingMove->first, "move", m_pendingMove->second);
    m_pendingMove.reset();
}

void InputRecorder::OnInput(const InputEvent& e) {
    if (!m_out.is_open()) return;
    switch (e.type) {
        case InputEvent::Type::PointerMove:
            // A move held from an earlier frame is written with its own time before the new one
            // replaces it.
            if (m_pendingMove && m_pendingMove->first != m_frameTime) WritePendingMove();
            m_pendingMove = std::make_pair(m_frameTime, e.position);
            return;
        case InputEvent::Type::PointerDown:
            WritePendingMove();
            Write(m_frameTime, "down", e.position);
            return;
        case InputEvent::Type::PointerUp:
            WritePendingMove();
            Write(m_frameTime, "up", e.position);
            return;
        case InputEvent::Type::KeyDown: {
            const std::string name = ScriptKeyName(e.key);
            if (name.empty()) return;  // a key the script has no name for
            WritePendingMove();
            m_out << FormatScriptTime(m_frameTime) << " key " << name << '\n';
            return;
        }
        case InputEvent::Type::KeyUp: return;
    }
}

bool InputRecorder::Finish(double lastFrameTime) {
    if (!m_out.is_open()) return true;
    Input::SetListener(nullptr);
    // The parser accepts nothing after 'end', so the held move has to go first.
    WritePendingMove();
    m_out << FormatScriptTime(lastFrameTime) << " end\n";
    // Pushes buffered text out now, so that a failed write shows in the stream state read next.
    m_out.flush();
    const bool ok = static_cast<bool>(m_out);
    m_out.close();
    return ok;
}

}  // namespace engine

/*
 * Feeds a parsed script into Input, one Deliver call per frame. m_next marks the first event not
 * yet delivered, and m_releases holds the taps and keys whose release is owed to the next call.
 */
#include "engine/app/InputScriptPlayer.h"

#include "engine/app/Input.h"

#include <filesystem>

namespace engine {

InputScriptPlayer::InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}

InputScriptPlayer::AfterFrame InputScriptPlayer::Deliver(double frameTime) {
    AfterFrame after;
    // Releases go first, so that a tap due in this frame finds the pointer up again. The list is
    // emptied before the loop below refills it.
    for (const ScriptEvent& e : m_releases) {
        if (e.verb == ScriptVerb::Tap) Input::PointerUp(e.design);
        else Input::KeyUp(e.key);
    }
    m_releases.clear();
    // At frame time 1.49995 an event at 1.5 is already due. A long frame takes several events at
    // once.
    while (m_next < m_script.events.size() && m_script.events[m_next].time <= frameTime + kTimeTolerance) {
        const ScriptEvent& e = m_script.events[m_next++];
        switch (e.verb) {
            case ScriptVerb::Tap:
                Input::PointerDown(e.design);
                m_releases.push_back(e);
                break;
            case ScriptVerb::Down: Input::PointerDown(e.design); break;
            case ScriptVerb::Move: Input::PointerMove(e.design); break;
            case ScriptVerb::Up: Input::PointerUp(e.design); break;
            case ScriptVerb::Key:
                Input::KeyDown(e.key);
                m_releases.push_back(e);
                break;
            case ScriptVerb::Shot:
                after.shots.push_back(m_script.folder.empty()
                                          ? e.argument
                                          : (std::filesystem::path(m_script.folder) / e.argument).string());
                break;
            case ScriptVerb::End: after.end = true; break;
        }
    }
    return after;
}

}  // namespace engine
